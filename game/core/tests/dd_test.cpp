// Tests of the graphics layer's device-free parts: clipping, mirrored frames, texture sizes, pacing, image files, the fixed table, report lines.
#include "game/core/DDShared.h"
#include "game/d3d/SystemReport.h"
#include "test_support/ImageBytes.h"

#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dd_test {

namespace {

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------

struct CLIP_CASE
{
    // Doubles as the test's name suffix through the generator at the end of the list, so it must
    // be unique and hold letters, digits or underscores only, or GoogleTest rejects the suite.
    const char* szName;
    // The table fills the rectangles in the order dx, dy, dw, dh, sx, sy, sw, sh.
    DD_BLTRECTS in;
    bool bDraw;
    DD_BLTRECTS out;   // compared only when drawn
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CLIP_CASE. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const CLIP_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

class ClipRects : public testing::TestWithParam<CLIP_CASE>
{
};

// Destination 640 x 480, source 100 x 50.
TEST_P(ClipRects, CutsToBothImages)
{
    const CLIP_CASE& c = GetParam();
    // DDClipRects cuts the rectangles in place, and the parameter is const, so the test works on a
    // copy.
    DD_BLTRECTS r = c.in;
    ASSERT_EQ(DDClipRects(r, 640, 480, 100, 50), c.bDraw);
    // For a copy that is not drawn the table holds empty rectangles as fillers. What the call
    // leaves in r is then not part of the contract.
    if (!c.bDraw)
        return;
    EXPECT_EQ(r.dx, c.out.dx);
    EXPECT_EQ(r.dy, c.out.dy);
    EXPECT_EQ(r.dw, c.out.dw);
    EXPECT_EQ(r.dh, c.out.dh);
    EXPECT_EQ(r.sx, c.out.sx);
    EXPECT_EQ(r.sy, c.out.sy);
    EXPECT_EQ(r.sw, c.out.sw);
    EXPECT_EQ(r.sh, c.out.sh);
}

// Worked cases: StretchCutRight reads columns 50 to 149 of a 100-wide image, so 50 of 100 remain
// and the destination shrinks from 200 to 200 x 50 / 100 = 100. MirroredCutAtRight starts at 120
// and reads 40 columns leftwards, 80 to 119; only 80 to 99 exist, so sx becomes 100 and both
// widths become 20. StretchOffScreenNotCut ends at x = 800 on a 640-wide screen and still comes
// back unchanged: scaled copies are not cut to the destination here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipRects,
    testing::Values(
        CLIP_CASE{"Inside", {10, 20, 30, 40, 5, 6, 30, 40}, true, {10, 20, 30, 40, 5, 6, 30, 40}},
        // dx = -10 starts at the source's 11th column at x = 0.
        CLIP_CASE{"LeftOfScreen", {-10, 0, 30, 20, 0, 0, 30, 20}, true, {0, 0, 20, 20, 10, 0, 20, 20}},
        CLIP_CASE{"AboveScreen", {0, -5, 30, 20, 0, 10, 30, 20}, true, {0, 0, 30, 15, 0, 15, 30, 15}},
        // A negative source position shrinks the copy; the destination stays put.
        CLIP_CASE{"SourceLeftOfImage", {50, 60, 30, 20, -8, 0, 30, 20}, true, {50, 60, 22, 20, 0, 0, 22, 20}},
        CLIP_CASE{"PastSourceRight", {0, 0, 40, 20, 80, 0, 40, 20}, true, {0, 0, 20, 20, 80, 0, 20, 20}},
        CLIP_CASE{"PastScreenCorner", {630, 470, 30, 30, 0, 0, 30, 30}, true, {630, 470, 10, 10, 0, 0, 10, 10}},
        CLIP_CASE{"OutsideSource", {0, 0, 30, 20, 100, 0, 30, 20}, false, {}},
        CLIP_CASE{"OffScreen", {640, 0, 30, 20, 0, 0, 30, 20}, false, {}},
        CLIP_CASE{"EmptyDestination", {0, 0, 0, 20, 0, 0, 0, 20}, false, {}},
        CLIP_CASE{"ZeroSourceHeight", {0, 0, 10, 20, 0, 0, 10, 0}, false, {}},
        // Scaled copies cut the source and scale the destination by what is left.
        CLIP_CASE{"StretchInside", {0, 0, 200, 100, 0, 0, 100, 50}, true, {0, 0, 200, 100, 0, 0, 100, 50}},
        CLIP_CASE{"StretchCutRight", {0, 0, 200, 100, 50, 0, 100, 50}, true, {0, 0, 100, 100, 50, 0, 50, 50}},
        CLIP_CASE{"StretchOffScreenNotCut", {600, 0, 200, 100, 0, 0, 100, 50}, true, {600, 0, 200, 100, 0, 0, 100, 50}},
        // A negative source width mirrors the columns left of sx.
        CLIP_CASE{"MirroredInside", {0, 0, 32, 20, 64, 0, -32, 20}, true, {0, 0, 32, 20, 64, 0, -32, 20}},
        CLIP_CASE{"MirroredCutAtLeft", {0, 0, 32, 20, 16, 0, -32, 20}, true, {0, 0, 16, 20, 16, 0, -16, 20}},
        CLIP_CASE{"MirroredCutAtRight", {0, 0, 40, 20, 120, 0, -40, 20}, true, {0, 0, 20, 20, 100, 0, -20, 20}},
        CLIP_CASE{"MirroredOutside", {0, 0, 32, 20, 0, 0, -32, 20}, false, {}}),
    [](const testing::TestParamInfo<CLIP_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Mirrored twins
// ---------------------------------------------------------------------------

struct MIRROR_CASE
{
    const char* szName;
    // Size of one animation frame on the sheet. Zero in a direction means that frames are not
    // turned in that direction.
    int nFrameWidth, nFrameHeight;
    // The rectangle asked for, in the coordinates of the turned sheet.
    int sx, sy, sw, sh;
    // The rectangle to read from the unturned sheet instead. A negative width or height means
    // reading leftwards or upwards from ex or ey.
    int ex, ey, ew, eh;
};

void PrintTo(const MIRROR_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

class MirrorLink : public testing::TestWithParam<MIRROR_CASE>
{
};

// The link replaces a stored mirrored sheet by a negative extent, the same form that DDClipRects
// accepts for mirrored copies above. Frames keep their places on the sheet and only their inside
// is turned.
TEST_P(MirrorLink, TurnsTheFrameRound)
{
    const MIRROR_CASE& c = GetParam();
    // The partner needs no contents, because the expected rectangles follow from the twin's frame
    // size and the request alone. It has to outlive the call, as the twin points to it.
    DD_SURFACE partner = {};
    DD_SURFACE twin = {};
    twin.lpPartner = &partner;
    twin.nMirrorWidth = c.nFrameWidth;
    twin.nMirrorHeight = c.nFrameHeight;
    int sx = c.sx, sy = c.sy, sw = c.sw, sh = c.sh;
    // The four values go in as the request and come back rewritten, which is why the case's fields
    // are copied into locals first.
    DDApplyMirrorLink(&twin, sx, sy, sw, sh);
    EXPECT_EQ(sx, c.ex);
    EXPECT_EQ(sy, c.ey);
    EXPECT_EQ(sw, c.ew);
    EXPECT_EQ(sh, c.eh);
}

// Worked cases: PartOfThirdFrame asks for x = 104, which is 8 columns into the frame starting at
// 96. Turned, it starts at the mirrored edge 96 + 48 - 8 = 136 and runs 24 columns to the left.
// FrameHeight does the same downwards: y = 40 is 8 rows into the frame starting at 32, giving 32 +
// 32 - 8 = 56 with height -8. A request wider than one frame, 96 against 48, cannot be turned
// within a frame and passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MirrorLink,
    testing::Values(MIRROR_CASE{"WholeFrame", 48, 0, 96, 48, 48, 48, 144, 48, -48, 48},
                    // Columns 8 to 31 of the turned frame are the frame's columns 16 to 39 turned.
                    MIRROR_CASE{"PartOfFrame", 48, 0, 8, 0, 24, 48, 40, 0, -24, 48},
                    MIRROR_CASE{"PartOfThirdFrame", 48, 0, 104, 0, 24, 48, 136, 0, -24, 48},
                    MIRROR_CASE{"WiderThanFrame", 48, 0, 0, 0, 96, 48, 0, 0, 96, 48},
                    MIRROR_CASE{"FrameHeight", 0, 32, 0, 40, 16, 8, 0, 56, 16, -8},
                    MIRROR_CASE{"NoFrame", 0, 0, 5, 6, 7, 8, 5, 6, 7, 8}),
    [](const testing::TestParamInfo<MIRROR_CASE>& info) { return std::string(info.param.szName); });

// The plain test may share the name MirrorLink with the parameterised suite, since that one is
// registered under its prefix as Cases/MirrorLink.
TEST(MirrorLink, RecordWithoutPartnerIsLeftAlone)
{
    DD_SURFACE own = {};
    // A frame width alone must not turn anything. With this width and a partner, the same request
    // would become sx = 40 and sw = -24, as in PartOfFrame.
    own.nMirrorWidth = 48;
    int sx = 8, sy = 0, sw = 24, sh = 48;
    DDApplyMirrorLink(&own, sx, sy, sw, sh);
    EXPECT_EQ(sx, 8);
    EXPECT_EQ(sw, 24);
}

// ---------------------------------------------------------------------------
// Texture sizes
// ---------------------------------------------------------------------------

struct SIZE_CASE
{
    const char* szName;
    int w, h;
    // The two restrictions a card may set: sides that are powers of two, and equal sides. They can
    // apply singly or together.
    bool bPow2, bSquare;
    // The texture size expected after rounding. No side is ever smaller in the table than the
    // picture's own.
    int tw, th;
};

void PrintTo(const SIZE_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

class TextureSize : public testing::TestWithParam<SIZE_CASE>
{
};

// The size comes back through the last two reference parameters. Both start at 0, so a side left
// unwritten would fail the comparison.
TEST_P(TextureSize, RoundsAsTheCardRequires)
{
    const SIZE_CASE& c = GetParam();
    int tw = 0, th = 0;
    DDRoundTextureSize(c.w, c.h, c.bPow2, c.bSquare, 0, 0, "x", tw, th);
    EXPECT_EQ(tw, c.tw);
    EXPECT_EQ(th, c.th);
}

// Worked case 100 x 30: powers of two round each side up by itself, to 128 and 32. The square rule
// then raises the shorter side to the longer, giving 128 x 128; without powers of two it gives 100
// x 100. Sides that already are powers, 64 and 512 or 1 and 1, must not be doubled.
INSTANTIATE_TEST_SUITE_P(Cases, TextureSize,
                         testing::Values(SIZE_CASE{"Free", 100, 30, false, false, 100, 30},
                                         SIZE_CASE{"PowersOfTwo", 100, 30, true, false, 128, 32},
                                         SIZE_CASE{"PowersOfTwoSquare", 100, 30, true, true, 128, 128},
                                         SIZE_CASE{"SquareOnly", 100, 30, false, true, 100, 100},
                                         SIZE_CASE{"PowerStays", 64, 512, true, false, 64, 512},
                                         SIZE_CASE{"OnePixel", 1, 1, true, true, 1, 1}),
                         [](const testing::TestParamInfo<SIZE_CASE>& info) { return std::string(info.param.szName); });

class TextureSizeReport : public LogFilesTest
{
};

// A picture over the card's limit is only reported. The returned size is still the rounded one, so
// callers must not take it as being within the limit.
TEST_F(TextureSizeReport, OversizeIsReportedAndKept)
{
    int tw = 0, th = 0;
    // With powers of two, 600 becomes 1024 and 300 becomes 512. Both are over the limits 512 and
    // 256, so this call writes a line for the width, one for the height and one closing line with
    // the file name.
    DDRoundTextureSize(600, 300, true, false, 512, 256, "image\\Big.*", tw, th);
    EXPECT_EQ(tw, 1024);
    EXPECT_EQ(th, 512);
    // Only the width is over its limit here, so the height line is missing. The null name must be
    // accepted and appears in the closing line as a placeholder.
    DDRoundTextureSize(600, 100, false, false, 512, 256, nullptr, tw, th);
    // The report collects the lines of both calls, three and then two, so their order and number
    // are checked together.
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{
                                 "このビデオカードでは横幅512を超える画像はサポートされていません！",
                                 "このビデオカードでは縦幅256を超える画像はサポートされていません！",
                                 "上記の理由でテクスチャの描画が失敗する可能性があります。(image\\Big.*)",
                                 "このビデオカードでは横幅512を超える画像はサポートされていません！",
                                 "上記の理由でテクスチャの描画が失敗する可能性があります。((空))",
                             }));
}

// ---------------------------------------------------------------------------
// Results of a surface creation
// ---------------------------------------------------------------------------

class CheckResult : public LogFilesTest
{
};

// The return value tells whether loading may go on, not whether the picture exists: results 1 and
// the Direct3D code are true although they leave a trace.
TEST_F(CheckResult, FailuresAreFalseAndLeftOutPicturesTrueWithTheirTrace)
{
    struct
    {
        // The Direct3D code has its top bit set and does not fit a positive int, hence the cast in
        // its row. It is negative as an int, yet its trace shows the eight unsigned hex digits.
        int nResult;
        bool bOk;
        // Null when the result must leave no trace line.
        const char* szTrace;
    } const cases[] = {
        {0, true, nullptr},
        {2, true, nullptr},
        {4, false, "CREATESURFACE_ERR"},
        {8, false, "LOADIMAGE_ERR"},
        {9, false, "SETCOLORKEY_ERR"},
        // A failed mirror and a texture that Direct3D refused leave the picture out; loading goes on.
        {1, true, "CREATEMIRROR_ERR"},
        {static_cast<int>(0x88760B59), true, "CREATETEXTURE_ERR 88760b59"},
    };
    // Traces are gathered in table order and compared in one go at the end, so a superfluous line
    // from a result without a trace is noticed too.
    std::vector<std::string> vExpected;
    for (const auto& c : cases) {
        EXPECT_EQ(DDCheckResult(c.nResult), c.bOk) << c.nResult;
        if (c.szTrace)
            vExpected.push_back(c.szTrace);
    }
    EXPECT_EQ(ECLines(), vExpected);
}

// ---------------------------------------------------------------------------
// Frame pacing
// ---------------------------------------------------------------------------

// The times at which a caller polling every millisecond from t = 0 is released.
std::vector<DWORD> ReleaseTimes(int nRate, int nFrames)
{
    // One pacer serves the whole run, because whether a frame is due depends on the frames it
    // released before.
    DD_FRAME_PACER pacer;
    std::vector<DWORD> v;
    // The bound of 100000 ms ends the loop if the pacer stops releasing frames. The list is then
    // too short, which the callers' comparisons catch.
    for (DWORD t = 0; static_cast<int>(v.size()) < nFrames && t < 100000; ++t) {
        if (pacer.IsDue(nRate, t))
            v.push_back(t);
    }
    return v;
}

// Frame times are counted from a common base instead of from the previous frame, so rounding to
// whole milliseconds does not add up.
TEST(FramePacing, SixtyFramesTakeFiftyNineIntervals)
{
    const std::vector<DWORD> v = ReleaseTimes(60, 62);
    // The checks below index up to v[61], so a short list has to end the test here.
    ASSERT_EQ(v.size(), 62u);
    // At 60 frames a second the interval is 16.67 ms, and a frame is released at the first whole
    // millisecond not before its time: frame 1 at 17, frame 2 at 34, frame 3 at 50.
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(v[k], static_cast<DWORD>(std::ceil(k * (1000.0 / 60)))) << k;
    // 59 x 16.67 = 983.33, rounded up to 984.
    EXPECT_EQ(v[59], 984u);
    // The group's last frame moves the base: the 61st frame follows at once.
    EXPECT_EQ(v[60], 985u);
    // This frame is one interval after the new base: 984 + 16.67 = 1000.67, released at 1001.
    // Counting from the 61st frame's 985 would give 1002.
    EXPECT_EQ(v[61], 984u + 17u);
}

// The interval is exactly 50 ms, so there is no rounding, and the first frame is released at the
// very first poll.
TEST(FramePacing, TwentyFramesAreFiftyMillisecondsApart)
{
    const std::vector<DWORD> v = ReleaseTimes(20, 5);
    EXPECT_EQ(v, (std::vector<DWORD>{0, 50, 100, 150, 200}));
}

TEST(FramePacing, RateZeroIsAlwaysDue)
{
    // The time stays at 7 for the whole loop, so the released frames are due to the zero rate and
    // not to elapsed time.
    DD_FRAME_PACER pacer;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pacer.IsDue(0, 7));
}

// DDSetFrameClock takes a plain function pointer, which cannot carry state, so the test sets the
// time through this global.
DWORD g_dwClock = 0;
DWORD TestClock()
{
    return g_dwClock;
}

// DDIsFrameDue gets no time argument and remembers the last frame between calls. The test
// therefore needs its own clock, moved by hand.
TEST(FramePacing, PresentPacingReadsTheClock)
{
    DDSetFrameClock(&TestClock);
    g_dwClock = 1000;
    EXPECT_TRUE(DDIsFrameDue(20));
    // Same millisecond as the released frame, so the next one has to wait.
    EXPECT_FALSE(DDIsFrameDue(20));
    // 49 ms after the frame, one short of the interval of 1000 / 20 = 50.
    g_dwClock = 1049;
    EXPECT_FALSE(DDIsFrameDue(20));
    g_dwClock = 1050;
    EXPECT_TRUE(DDIsFrameDue(20));
    // Takes the test's clock out again, since it would otherwise stay in use for tests run later
    // in the same process. The checks above are EXPECTs, so a failure does not skip this line.
    DDSetFrameClock(nullptr);
}

// ---------------------------------------------------------------------------
// 16-bit pixels
// ---------------------------------------------------------------------------

TEST(PackPixel, ChannelsScaleIntoTheirFields)
{
    EXPECT_EQ(DDPackPixel16(0xFFFFFFFF, DD_FORMAT_R5G6B5), 0xFFFF);
    // Channels are scaled and truncated, not shifted: 128 x 31 / 255 = 15.6 gives 15, and 128 x 63
    // / 255 = 31.6 gives 31. Shifting the bits down would give 16 and 32.
    EXPECT_EQ(DDPackPixel16(0xFF808080, DD_FORMAT_R5G6B5), (15 << 11) | (31 << 5) | 15);
    // The 5-6-5 format has no alpha field, so a fully transparent red still packs as full red.
    EXPECT_EQ(DDPackPixel16(0x00FF0000, DD_FORMAT_R5G6B5), 31 << 11);
    EXPECT_EQ(DDPackPixel16(0xFF00FF00, DD_FORMAT_A1R5G5B5), (1 << 15) | (31 << 5));
    // One bit of alpha is set only from full alpha: 128 x 1 / 255 truncates to 0, leaving just the
    // blue field.
    EXPECT_EQ(DDPackPixel16(0x800000FF, DD_FORMAT_A1R5G5B5), 31);
}

// Decoded file pixels become texture pixels: three channels are opaque, the
// key colour (magenta here) only when fully opaque turns transparent black.
TEST(KeyedArgbRow, OpaqueKeyPixelsBecomeTransparentBlack)
{
    // The bytes of a pixel lie in the order blue, green, red. So 0x30, 0x20, 0x10 becomes 0x102030
    // under the added alpha 0xFF.
    const uint8_t abRgb[] = {0x30, 0x20, 0x10, 0xFF, 0x00, 0xFF};
    uint32_t adwOut[2] = {};
    DDKeyedArgbRow(abRgb, 3, 2, 0xFFFF00FF, adwOut);
    EXPECT_EQ(adwOut[0], 0xFF102030u);
    EXPECT_EQ(adwOut[1], 0u);
    // With a fourth byte the alpha comes from the file. The key is compared as a whole 32-bit
    // value, so magenta with alpha 0x80 differs from 0xFFFF00FF and is kept.
    const uint8_t abRgba[] = {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x80, 0x00, 0xFF, 0x00, 0x40};
    uint32_t adwAlpha[3] = {};
    DDKeyedArgbRow(abRgba, 4, 3, 0xFFFF00FF, adwAlpha);
    EXPECT_EQ(adwAlpha[0], 0u);
    EXPECT_EQ(adwAlpha[1], 0x80FF00FFu);
    EXPECT_EQ(adwAlpha[2], 0x4000FF00u);
}

// A picture keyed ahead holds the texture's own pixels: the opaque key and
// the key's colour without alpha are transparent black, the rest as read;
// keying it again for the same colour changes nothing.
TEST(KeyPicture, RowsBecomeTheTexturesPixels)
{
    IMAGE_PIXELS pix;
    // 3 x 2 pixels of 4 bytes take 24 bytes, just what the array below copies in.
    ASSERT_TRUE(pix.Allocate(3, 2, 4));
    const uint8_t abPixels[] = {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x30, 0x20, 0x10, 0x80,
                                0x01, 0x02, 0x03, 0xFF, 0xFF, 0x00, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00};
    std::copy(std::begin(abPixels), std::end(abPixels), pix.vData.begin());
    DDKeyPicture(pix, 0xFFFF00FF);
    ASSERT_EQ(pix.nChannels, 4);
    // The picture remembers the colour it was keyed with.
    EXPECT_EQ(pix.dwKeyedWith, 0xFFFF00FFu);
    // Reading the bytes as 32-bit numbers relies on little-endian order: 0x30, 0x20, 0x10, 0x80 in
    // memory is the number 0x80102030.
    const auto* lpTop = reinterpret_cast<const uint32_t*>(pix.Row(0));
    const auto* lpBottom = reinterpret_cast<const uint32_t*>(pix.Row(1));
    EXPECT_EQ(lpTop[0], 0u) << "the opaque key";
    EXPECT_EQ(lpTop[1], 0u) << "the key's colour with no alpha";
    EXPECT_EQ(lpTop[2], 0x80102030u);
    EXPECT_EQ(lpBottom[0], 0xFF030201u);
    EXPECT_EQ(lpBottom[1], 0x80FF00FFu) << "half-transparent key colour stays";
    // The whole buffer is kept for the comparison, so the second keying is checked on every pixel,
    // including the last one, which has no check of its own.
    const std::vector<uint8_t> vOnce = pix.vData;
    DDKeyPicture(pix, 0xFFFF00FF);
    EXPECT_EQ(pix.vData, vOnce);

    // A picture of three channels has to grow to four, from 6 to 8 bytes for this row, so the
    // keying must also update the picture's channel count and row size.
    IMAGE_PIXELS rgb;
    ASSERT_TRUE(rgb.Allocate(2, 1, 3));
    const uint8_t abRgb[] = {0x30, 0x20, 0x10, 0xFF, 0x00, 0xFF};
    std::copy(std::begin(abRgb), std::end(abRgb), rgb.vData.begin());
    DDKeyPicture(rgb, 0xFFFF00FF);
    // Taken only after the keying, because growing the pixels can move the buffer and leave an
    // earlier pointer dangling.
    const auto* lpRgb = reinterpret_cast<const uint32_t*>(rgb.Row(0));
    EXPECT_EQ(lpRgb[0], 0xFF102030u);
    EXPECT_EQ(lpRgb[1], 0u);
    EXPECT_EQ(rgb.RowBytes(), 8u);
}

// ---------------------------------------------------------------------------
// The fixed image table
// ---------------------------------------------------------------------------

TEST(ImageTable, RowsCarryTheirFilesAndFlags)
{
    // InitImagePathTable gets only a pointer and no count, so the buffer must have room for
    // FIXED_SURFACE_COUNT entries.
    std::vector<DD_SURFACE_INFO> v(FIXED_SURFACE_COUNT);
    InitImagePathTable(v.data());
    // A sample of the rows. Neighbours such as 12 and 13 share one file: the second has bSizeOnly
    // set and a mirror width of 48. The rows named "E" carry a width and height, while the listed
    // rows with a file have 0 for both.
    struct
    {
        int n;
        const char* szName;
        int bTransparent, bSizeOnly, bOptional, nMirror, nWidth, nHeight;
    } const rows[] = {
        {0, "image\\Palette.bmp", 0, 0, 0, 0, 0, 0},
        {1, "image\\Debug.*", 1, 0, 1, 0, 0, 0},
        {5, "image\\Back_Battle.*", 1, 0, 1, 0, 0, 0},
        {7, "image\\Window.*", 0, 0, 0, 0, 0, 0},
        {12, "image\\Character1.*", 1, 0, 0, 0, 0, 0},
        {13, "image\\Character1.*", 1, 1, 0, 48, 0, 0},
        {20, "image\\Character5.*", 1, 0, 1, 0, 0, 0},
        {21, "image\\Character5.*", 1, 1, 1, 48, 0, 0},
        {28, "image\\Character1_color.*", 1, 0, 1, 0, 0, 0},
        {43, "image\\Character8_color.*", 1, 1, 1, 48, 0, 0},
        {46, "image\\WorldBack.*", 0, 0, 1, 0, 0, 0},
        {49, "E", 1, 0, 0, 0, 512, 640},
        {59, "image\\Effect8.*", 1, 0, 0, 0, 0, 0},
        {60, "E", 1, 0, 0, 0, 1024, 512},
        {64, "image\\back\\Back_Grass.*", 0, 0, 0, 0, 0, 0},
        {65, "E", 0, 0, 0, 0, 640, 480},
    };
    for (const auto& r : rows) {
        const DD_SURFACE_INFO& info = v[r.n];
        EXPECT_STREQ(info.szName, r.szName) << r.n;
        EXPECT_EQ(info.bTransparent, r.bTransparent) << r.n;
        EXPECT_EQ(info.bSizeOnly, r.bSizeOnly) << r.n;
        EXPECT_EQ(info.bOptional, r.bOptional) << r.n;
        EXPECT_EQ(info.nMirrorWidth, r.nMirror) << r.n;
        EXPECT_EQ(info.nWidth, r.nWidth) << r.n;
        EXPECT_EQ(info.nHeight, r.nHeight) << r.n;
    }
    // These fields are the same in the whole table, so they are checked for each entry and not
    // only for the sampled ones.
    for (const DD_SURFACE_INFO& info : v) {
        EXPECT_EQ(info.nMemoryType, DTMEMORYTYPE_VIDEO_RT);
        EXPECT_EQ(info.nPixelInfo, 0);
        EXPECT_EQ(info.nMirrorHeight, 0);
    }
    // The global table is the same.
    EXPECT_STREQ(ImagePathTable[63].szName, "image\\Word.*");
}

// The order is part of the check, not just the set of numbers. The list has 2 + 32 + 8 + 6 = 48
// entries, and a changed STARTUP_SURFACE_COUNT fails as well.
TEST(ImageTable, StartupListIsInItsOrder)
{
    std::vector<int> v(StartupSurfaceList, StartupSurfaceList + STARTUP_SURFACE_COUNT);
    std::vector<int> vExpected = {48, 49};
    for (int n = 12; n <= 43; ++n)
        vExpected.push_back(n);
    for (int n = 52; n <= 59; ++n)
        vExpected.push_back(n);
    for (int n : {11, 10, 6, 7, 62, 1})
        vExpected.push_back(n);
    EXPECT_EQ(v, vExpected);
}

// ---------------------------------------------------------------------------
// Image files
// ---------------------------------------------------------------------------

class ImageFile : public LogFilesTest
{
protected:
    std::string Path(const char* szName) const { return m_dir.File(szName); }
    bool HasReportLine(const std::string& strLine) const
    {
        const auto v = ReportLines();
        return std::find(v.begin(), v.end(), strLine) != v.end();
    }
    // Pixel source for the image writers. The picture's contents do not matter, since these tests
    // look at sizes, paths and messages.
    static uint32_t Grey(int, int) { return 0xFF808080; }
};

TEST_F(ImageFile, StarPrefersThePng)
{
    // The two files differ in size, so the width and height tell which of them was really read.
    ASSERT_TRUE(WritePngRgba(Path("Title.png"), 33, 17, Grey));
    ASSERT_TRUE(WriteBmp24(Path("Title.bmp"), 50, 20, Grey));
    std::string strPath;
    int w = 0, h = 0;
    ASSERT_EQ(DDReadImageFile(Path("Title.*").c_str(), strPath, w, h), DD_RESULT_OK);
    EXPECT_EQ(strPath, Path("Title.png"));
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 17);
    // With the PNG gone, the same pattern must find the BMP and return its path.
    DeleteFileA(Path("Title.png").c_str());
    ASSERT_EQ(DDReadImageFile(Path("Title.*").c_str(), strPath, w, h), DD_RESULT_OK);
    EXPECT_EQ(strPath, Path("Title.bmp"));
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 20);
    // A missing PNG is no error as long as the BMP can be read, so nothing may have been reported.
    EXPECT_TRUE(ReportLines().empty());
}

TEST_F(ImageFile, MissingFileIsReportedByName)
{
    std::string strPath;
    int w = 7, h = 7;
    // For a pattern the message is written once, with the PNG name and "(bmp)" behind it, and not
    // once for each extension tried.
    EXPECT_EQ(DDReadImageFile(Path("Title.*").c_str(), strPath, w, h), DD_RESULT_LOADIMAGE);
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"LoadImage Err " + Path("Title.png(bmp)")});
    // An empty or null name also fails, but without a message: the report still has the single
    // line from the call above.
    EXPECT_EQ(DDReadImageFile("", strPath, w, h), DD_RESULT_LOADIMAGE);
    EXPECT_EQ(DDReadImageFile(nullptr, strPath, w, h), DD_RESULT_LOADIMAGE);
    EXPECT_EQ(ReportLines().size(), 1u);
}

TEST_F(ImageFile, BrokenPngFallsBackToTheBmpAfterItsMessage)
{
    // The file exists but lacks the PNG signature. That adds one line to the report and moves on
    // to the BMP, so the result is still OK and no "LoadImage Err" line follows.
    ASSERT_TRUE(WriteBytes(Path("a.png"), "GIF89a not a png at all"));
    ASSERT_TRUE(WriteBmp24(Path("a.bmp"), 4, 3, Grey));
    std::string strPath;
    int w = 0, h = 0;
    ASSERT_EQ(DDReadImageFile(Path("a.*").c_str(), strPath, w, h), DD_RESULT_OK);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(ReportLines(), std::vector<std::string>{Path("a.png") + " はpngファイルではありません！"});
}

TEST_F(ImageFile, ReadersNameWhatIsWrong)
{
    // Signature right, header chunk cut short: libpng fails while reading the header.
    std::string strCut("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0", 20);
    // The string is built with an explicit length of 20, since its zero bytes would end it early.
    // It holds 8 bytes of signature, 4 of chunk length, 4 of chunk type and only 4 of the 13 bytes
    // that the length announces.
    ASSERT_TRUE(WriteBytes(Path("cut.png"), strCut));
    ASSERT_TRUE(WriteBytes(Path("text.bmp"), "just text"));
    // The signature is right but the header behind it is missing. This gets the same message as a
    // file that is no bitmap at all.
    ASSERT_TRUE(WriteBytes(Path("short.bmp"), "BM"));
    std::string strPath;
    int w = 0, h = 0;
    EXPECT_EQ(DDReadImageFile(Path("cut.png").c_str(), strPath, w, h), DD_RESULT_LOADIMAGE);
    EXPECT_EQ(DDReadImageFile(Path("text.bmp").c_str(), strPath, w, h), DD_RESULT_LOADIMAGE);
    EXPECT_EQ(DDReadImageFile(Path("short.bmp").c_str(), strPath, w, h), DD_RESULT_LOADIMAGE);
    // Each failed file gives its reader's own message first and then the "LoadImage Err" line.
    // That line ends in "png(bmp)" even when a .bmp was asked for.
    EXPECT_EQ(ReportLines(),
              (std::vector<std::string>{
                  Path("cut.png") + " が読み込めません！", "ファイルが不正、もしくは対応していない形式です。 -3",
                  "LoadImage Err " + Path("cut.png(bmp)"), Path("text.bmp") + " はビットマップファイルではありません！",
                  "LoadImage Err " + Path("text.png(bmp)"), Path("short.bmp") + " はビットマップファイルではありません！",
                  "LoadImage Err " + Path("short.png(bmp)")}));
}

TEST_F(ImageFile, OtherExtensionsAreReadAsBmpAndCapitalPngAsPng)
{
    // The two pictures have the same base name but different sizes, so a reader picking the wrong
    // one shows up in the width.
    ASSERT_TRUE(WriteBmp24(Path("pic.dat"), 9, 8, Grey));
    ASSERT_TRUE(WritePngRgba(Path("pic.PNG"), 6, 5, Grey));
    std::string strPath;
    int w = 0, h = 0;
    ASSERT_EQ(DDReadImageFile(Path("pic.dat").c_str(), strPath, w, h), DD_RESULT_OK);
    EXPECT_EQ(w, 9);
    ASSERT_EQ(DDReadImageFile(Path("pic.PNG").c_str(), strPath, w, h), DD_RESULT_OK);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 5);
}

TEST_F(ImageFile, TopDownBmpHasItsHeight)
{
    // Room for the two BMP headers, 14 + 40 bytes, and no pixels: reading the size must not need
    // any. Fields not set below stay zero.
    std::string strBytes(54, '\0');
    strBytes[0] = 'B';
    strBytes[1] = 'M';
    strBytes[18] = 12;                                      // width 12
    const int32_t nHeight = -7;                             // top-down
    // The height is a signed 32-bit field at offset 22, where a negative value marks rows stored
    // from the top. All four bytes are needed for -7, whereas the width 12 fits into its lowest
    // byte.
    std::memcpy(&strBytes[22], &nHeight, 4);
    ASSERT_TRUE(WriteBytes(Path("td.bmp"), strBytes));
    int w = 0, h = 0;
    // The sign is dropped on reading, so callers get a positive height for either row order.
    ASSERT_EQ(DDReadBmpSize(Path("td.bmp").c_str(), w, h), DD_RESULT_OK);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 7);
}

// ---------------------------------------------------------------------------
// Report lines
// ---------------------------------------------------------------------------

TEST(DdiVersion, LeadingDigitsOrUnknown)
{
    // Parsing stops at the first character that is no digit. Text without leading digits, a plain
    // zero, empty text and null all give 99999, so the caller never gets 0.
    EXPECT_EQ(ParseDdiVersion("11"), 11);
    EXPECT_EQ(ParseDdiVersion("9.0"), 9);
    EXPECT_EQ(ParseDdiVersion("8"), 8);
    EXPECT_EQ(ParseDdiVersion("Unknown"), 99999);
    EXPECT_EQ(ParseDdiVersion("0"), 99999);
    EXPECT_EQ(ParseDdiVersion(""), 99999);
    EXPECT_EQ(ParseDdiVersion(nullptr), 99999);
}

TEST(DxDiagText, StrayPrefixIsRemoved)
{
    // The prefix is an equals sign, a space and an opening quote. A closing quote goes with it
    // when there is one, and text without the prefix stays as it is.
    EXPECT_EQ(CleanDxDiagText("= \"DirectX 9.0c (4.09.0000.0904)"), "DirectX 9.0c (4.09.0000.0904)");
    EXPECT_EQ(CleanDxDiagText("= \"DirectX 9.0c\""), "DirectX 9.0c");
    EXPECT_EQ(CleanDxDiagText("DirectX 11"), "DirectX 11");
    EXPECT_EQ(CleanDxDiagText(""), "");
}

// Builds an adapter in which only the name and the three capability words vary; the rest is fixed
// so that the expected reports stay short.
DISPLAY_ADAPTER_INFO Adapter(const char* szName, uint32_t dwCaps3, uint32_t dwTextureCaps, uint32_t dwCaps2)
{
    DISPLAY_ADAPTER_INFO info;
    info.strDescription = szName;
    info.strDriver = "drv.dll";
    // The report prints this word as a signed number, so 0xFFFFFFFE appears as -2 behind the
    // driver name.
    info.dwDriverVersionLow = 0xFFFFFFFE;
    info.dwMaxTextureWidth = 4096;
    info.dwMaxTextureHeight = 2048;
    info.dwMaxTextureBlendStages = 8;
    info.dwMaxSimultaneousTextures = 4;
    info.dwCaps3 = dwCaps3;
    info.dwTextureCaps = dwTextureCaps;
    info.dwCaps2 = dwCaps2;
    return info;
}

TEST(DisplayReport, TwoAdaptersGetTwoNumberedBlocks)
{
    DISPLAY_REPORT report;
    report.strDirectXVersion = "DirectX 9.0c (4.09.0000.0904)";
    report.dwTextureMemMB = 256;
    // The capability words give one line for each known bit: 0x22 is 0x02 and 0x20, hence both the
    // POW2 and the SQUAREONLY line. Card B has no bits set and gets no such lines.
    report.vAdapters.push_back(Adapter("Card A", 0x20, 0x22, 0x20000000));
    report.vAdapters.push_back(Adapter("Card B", 0, 0, 0));
    // With false as the second argument the format table is left out.
    EXPECT_EQ(FormatDisplayReport(report, false),
              "DirectX 9.0c (4.09.0000.0904)\n"
              "TextureMem : 256MB\n"
              "---デバイス0\n"
              "Description : Card A\n"
              "Driver : drv.dll -2\n"
              "TextureMaxSize : (4096,2048)\n"
              "TextureMaxBlend : (8,4)\n"
              "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n"
              "D3DPTEXTURECAPS_POW2\n"
              "D3DPTEXTURECAPS_SQUAREONLY\n"
              "D3DCAPS2_DYNAMICTEXTURES\n"
              "---デバイス1\n"
              "Description : Card B\n"
              "Driver : drv.dll -2\n"
              "TextureMaxSize : (4096,2048)\n"
              "TextureMaxBlend : (8,4)\n");
}

TEST(DisplayReport, FormatTableMarksEachTest)
{
    DISPLAY_REPORT report;
    DISPLAY_ADAPTER_INFO info = Adapter("Card", 0, 0, 0);
    // Each row of checks has two results, printed as the SU and the TE column. All start as
    // supported, so only the three changed below show another mark.
    for (auto& checks : info.aChecks)
        checks[0] = checks[1] = FORMAT_SUPPORTED;
    // First row, second column: the mark behind AU-TE. The next two changes reach DE-SU and WR-TE,
    // so the first and last rows are both covered.
    info.aChecks[0][1] = FORMAT_NOT_AVAILABLE;
    info.aChecks[1][0] = FORMAT_INVALID_CALL;
    info.aChecks[10][1] = FORMAT_OTHER;
    report.vAdapters.push_back(info);
    const std::string str = FormatDisplayReport(report, true);
    // No DirectX line without a version text.
    EXPECT_EQ(str.rfind("TextureMem : 0MB\n---デバイス0\n", 0), 0u);
    // 24 is the length of the searched line with its line feed, so the table starts right behind
    // it. If the fixed blend numbers in Adapter change, this text has to change too.
    const std::string strTable = str.substr(str.find("TextureMaxBlend : (8,4)\n") + 24);
    EXPECT_EQ(strTable,
              "AU-SU○ AU-TE× \n"
              "DE-SU？ DE-TE○ \n"
              "DM-SU○ DM-TE○ \n"
              "DO-SU○ DO-TE○ \n"
              "DY-SU○ DY-TE○ \n"
              "NP-SU○ NP-TE○ \n"
              "PO-SU○ PO-TE○ \n"
              "RT-SU○ RT-TE○ \n"
              "RE-SU○ RE-TE○ \n"
              "SO-SU○ SO-TE○ \n"
              "WR-SU○ WR-TE－ \n");
}

TEST(DisplayReport, WithoutDeviceNothingIsWritten)
{
    EXPECT_EQ(ReportDxDiag(stdout, 1), 0);
}

} // namespace

}  // namespace dd_test
