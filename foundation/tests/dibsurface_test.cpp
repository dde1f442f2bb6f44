// Tests of the image surface: layouts, loading rules and boxes, masks, mirroring, copies, pens and text.
#include "foundation/DibSurface.h"

#include "foundation/tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

namespace dibsurface_test {

namespace {

// Key colour of these tests: red 255, green 0, blue 255.
const BGR KEY{255, 0, 255};
const BGR BLACK{0, 0, 0};
const BGR WHITE{255, 255, 255};

// Steps by whole bytes per pixel, so x = 2 starts at byte 6 in a 24-bit row and at byte 8 in a
// 32-bit row, whose fourth byte is ignored. It does not suit 8-bit rows, where it would read three
// neighbouring pixels as one colour.
BGR PixelOf(const uint8_t* lpRow, int x, int nBitCount)
{
    const uint8_t* p = lpRow + x * (nBitCount / 8);
    return BGR{p[0], p[1], p[2]};
}

BGR PixelAt(const cDibSurface& s, int x, int y)
{
    // GDI may still hold drawing calls in its batch. Without the flush, reading the bits directly
    // could give the picture from before the last drawing. The row pointer is used unchecked, so y
    // must lie inside the surface.
    GdiFlush();
    return PixelOf(s.GetRow(y), x, s.GetBitCount());
}

BGR MaskAt(const cDibSurface& s, int x, int y)
{
    // Flushed for the same reason as in PixelAt. The surface must have a mask here, and white in
    // it means transparent.
    GdiFlush();
    return PixelOf(s.GetMaskRow(y), x, s.GetBitCount());
}

// One row of colours as a bmp file (one pixel row).
std::string BmpRow(std::vector<BGR> v)
{
    // The lambda holds its own copy of the colours, and the x it is given indexes that copy; y is
    // ignored because there is just one row.
    return Bmp24(int(v.size()), 1, [v](int x, int) { return v[x]; });
}

// A grey png of one row.
std::string GreyRowPng(const std::string& strRow)
{
    PNG_FIELDS f;
    // Each byte of the string is the grey level of one pixel, so "\x05\x06" makes a picture two
    // pixels wide.
    f.nWidth = int(strRow.size());
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    f.vRows = {strRow};
    return WritePngBytes(f);
}

// Blue depends on x alone, green on y alone and red on both, so swapped axes, swapped channels or
// a shifted pixel show up. Pattern(2, 1) is {41, 32, 28}. The casts let larger coordinates wrap
// around at 256.
BGR Pattern(int x, int y) { return BGR{uint8_t(x * 20 + 1), uint8_t(y * 30 + 2), uint8_t(x * 7 + y * 11 + 3)}; }

// Gives the surface tests a folder for image files, a fixed key colour and a record of the message
// boxes shown, which many of them compare with the exact texts expected.
class DibSurfaceTest : public ImageFolderTest
{
protected:
    void SetUp() override
    {
        ImageFolderTest::SetUp();
        // Turns error capture off, which the expected box lists rely on: a box meant for debugging
        // must not appear among them.
        SetECFile(0, "");
        // The setter takes red, green, blue, while BGR lists blue first, so the fields are passed
        // by name.
        SetImageKeyColor(KEY.r, KEY.g, KEY.b);
    }
    void TearDown() override
    {
        // The key colour outlives a surface, so it is put back to black here and does not reach
        // tests that run later.
        SetImageKeyColor(0, 0, 0);
        ImageFolderTest::TearDown();
    }

    // Reading does not clear the record: a later call in the same test returns the earlier boxes
    // again, followed by the new ones. The caption of each box is checked on the way.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> v;
        for (const SHOWN_BOX& b : m_boxes.Boxes()) {
            EXPECT_EQ(b.strCaption, "エラー");
            v.push_back(b.strText);
        }
        return v;
    }

    // Compares the whole picture with a function of x and y. A wrong size ends this helper before
    // a pixel outside the surface is read, but the calling test goes on, since ASSERT returns from
    // the current function only.
    void ExpectImage(const cDibSurface& s, int nWidth, int nHeight, const std::function<BGR(int, int)>& expected)
    {
        ASSERT_EQ(s.GetWidth(), nWidth);
        ASSERT_EQ(s.GetHeight(), nHeight);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                EXPECT_EQ(PixelAt(s, x, y), expected(x, y)) << "at " << x << "," << y;
    }

    BoxRecorder m_boxes;
};

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Creating
// ---------------------------------------------------------------------------

struct CREATE_CASE
{
    int nBitCount;
    int bMask;
    // Rows are padded to a multiple of four bytes: 5 bytes become 8 at 8 bits, 15 become 16 at 24
    // bits, and 20 stay 20 at 32 bits.
    int nStride;  // for width 5
};

// Lets a failure message name the case, such as "24Mask", instead of dumping its bytes.
void PrintTo(const CREATE_CASE& c, std::ostream* os) { *os << c.nBitCount << (c.bMask ? "Mask" : ""); }

class DibCreateTest : public DibSurfaceTest, public testing::WithParamInterface<CREATE_CASE>
{
};

// Checks a new surface through its bitmap data, its row pointers and its pixels, then checks that
// Release returns it to the empty state.
TEST_P(DibCreateTest, LayoutAndWhiteFill)
{
    const CREATE_CASE& c = GetParam();
    cDibSurface s;
    EXPECT_TRUE(s.IsEmpty());
    ASSERT_EQ(s.Create(5, 3, c.nBitCount, c.bMask), 1);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(s.HasMask(), c.bMask != 0);
    EXPECT_EQ(s.GetBitCount(), c.nBitCount);
    const BITMAP& bm = s.GetBitmapInfo();
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, c.nBitCount);
    // 32-bit rows run bottom-up, the others top-down.
    uint8_t* lpBase = static_cast<uint8_t*>(bm.bmBits);
    // With three rows, row 0 of a bottom-up surface is the last one in memory, 2 * 20 = 40 bytes
    // after the base, and each next row lies 20 bytes lower.
    EXPECT_EQ(s.GetRow(0), c.nBitCount == 32 ? lpBase + 2 * c.nStride : lpBase);
    EXPECT_EQ(s.GetRow(1) - s.GetRow(0), c.nBitCount == 32 ? -c.nStride : c.nStride);
    // A row index equal to the height or below zero gives null rather than a pointer outside the
    // bits.
    EXPECT_EQ(s.GetRow(3), nullptr);
    EXPECT_EQ(s.GetRow(-1), nullptr);
    GdiFlush();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // An 8-bit pixel is a palette index, so the byte itself is compared: white is index
            // 255.
            if (c.nBitCount == 8)
                EXPECT_EQ(s.GetRow(y)[x], 255);
            else
                EXPECT_EQ(PixelAt(s, x, y), WHITE);
        }
    // The three channels add up to 765 only if each is 255, and to 0 only if each is 0. Entry 255
    // must be white, while entries 0 and 254 must be black.
    if (c.nBitCount == 8) {
        RGBQUAD colours[256];
        ASSERT_EQ(GetDIBColorTable(s.GetHDC(), 0, 256, colours), 256u);
        EXPECT_EQ(colours[255].rgbRed + colours[255].rgbGreen + colours[255].rgbBlue, 3 * 255);
        EXPECT_EQ(colours[0].rgbRed + colours[0].rgbGreen + colours[0].rgbBlue, 0);
        EXPECT_EQ(colours[254].rgbRed + colours[254].rgbGreen + colours[254].rgbBlue, 0);
    }
    s.Release();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.HasMask());
    EXPECT_EQ(s.GetRow(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Depths, DibCreateTest,
                         testing::Values(CREATE_CASE{8, 0, 8}, CREATE_CASE{24, 0, 16}, CREATE_CASE{24, 1, 16},
                                         CREATE_CASE{32, 0, 20}, CREATE_CASE{32, 1, 20}),
                         [](const testing::TestParamInfo<CREATE_CASE>& i) {
                             // The test framework needs unique names of letters and digits, so the
                             // mask has to be part of the name: "24Bits" and "24BitsMask".
                             return std::to_string(i.param.nBitCount) + (i.param.bMask ? "BitsMask" : "Bits");
                         });

// A refused Create must leave size, pixels and mask as they were. The surface starts with a mask
// and the refused calls ask for none, so a partial replacement would show.
TEST_F(DibSurfaceTest, RefusedSizesAndDepthsKeepTheSurface)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(3, 3, 24, 1), 1);
    s.ClearRGB(9, 8, 7);
    // The list covers zero and negative sizes, depths of 16 and 0, and sizes that are too large.
    // 100000 x 100000 would need about 30 billion bytes, but 20000 x 1 only 60000, so a great
    // width is refused even when the memory would be small.
    const int aBad[][3] = {{0, 5, 24}, {-3, 5, 24}, {5, 0, 24}, {5, -1, 24}, {5, 5, 16}, {5, 5, 0}, {100000, 100000, 24}, {20000, 1, 24}};
    for (const auto& bad : aBad) {
        EXPECT_EQ(s.Create(bad[0], bad[1], bad[2], 0), 0) << bad[0] << "x" << bad[1] << "x" << bad[2];
        EXPECT_TRUE(s.HasMask());
        ExpectImage(s, 3, 3, [](int, int) { return BGR{9, 8, 7}; });
    }
}

// Covers both move construction and move assignment. The target of the assignment already holds a
// 1 x 1 surface, which has to give way, and the source is empty with width 0 afterwards.
TEST_F(DibSurfaceTest, MoveHandsTheSurfaceOver)
{
    cDibSurface a;
    ASSERT_EQ(a.Create(4, 2, 24, 1), 1);
    cDibSurface b(std::move(a));
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetWidth(), 0);
    EXPECT_TRUE(b.HasMask());
    EXPECT_EQ(b.GetWidth(), 4);
    cDibSurface c;
    ASSERT_EQ(c.Create(1, 1, 24, 0), 1);
    c = std::move(b);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(c.GetWidth(), 4);
    EXPECT_EQ(PixelAt(c, 3, 1), WHITE);
}

// ---------------------------------------------------------------------------
// Loading rules and their boxes
// ---------------------------------------------------------------------------

TEST_F(DibSurfaceTest, StarNamePrefersThePng)
{
    // The two files differ in width and colour, so the two grey pixels 5 and 6 can only have come
    // from the png.
    Put("image\\X.png", GreyRowPng("\x05\x06"));
    Put("image\\X.bmp", BmpRow({BGR{1, 2, 3}}));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.*", 24, 0, 0, 0), 1);
    ExpectImage(s, 2, 1, [](int x, int) { uint8_t g = uint8_t(5 + x); return BGR{g, g, g}; });
    EXPECT_EQ(BoxTexts(), Strings());
}

TEST_F(DibSurfaceTest, StarNameFallsBackToTheBmp)
{
    // With no png present, the bmp is loaded and the missing png is not reported.
    Put("image\\X.bmp", Bmp24(30, 3, Pattern));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.*", 24, 0, 0, 0), 1);
    ExpectImage(s, 30, 3, Pattern);
    EXPECT_EQ(BoxTexts(), Strings());
}

TEST_F(DibSurfaceTest, StarNameWithNeitherFileNamesBothInOneBox)
{
    cDibSurface s;
    EXPECT_EQ(s.LoadImageFile("image\\X.*", 24, 0, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), Strings{"image\\X.png(または.bmp) が見つかりません！"});
    EXPECT_TRUE(s.IsEmpty());
}

// With bOptional set, finding neither file counts as success. The descriptor also asks for a mask
// and for mirroring, and neither may be applied to the picture already held.
TEST_F(DibSurfaceTest, OptionalStarNameWithNeitherFileIsDoneAndLeavesTheSurface)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(7, 7, 24, 0), 1);
    s.ClearRGB(4, 5, 6);
    DIB_SURFACE_INFO info{};
    std::strcpy(info.szName, "image\\X.*");
    info.nBitCount = 24;
    info.bMask = 1;
    info.nTileWidth = 2;
    info.bOptional = 1;
    EXPECT_EQ(s.LoadImage(info), 1);
    EXPECT_EQ(BoxTexts(), Strings());
    EXPECT_FALSE(s.HasMask());
    ExpectImage(s, 7, 7, [](int, int) { return BGR{4, 5, 6}; });

    // The same call on a surface that was never created also succeeds and does not create one.
    cDibSurface never;
    EXPECT_EQ(never.LoadImage(info), 1);
    EXPECT_TRUE(never.IsEmpty());
}

TEST_F(DibSurfaceTest, DamagedPngNextToAGoodBmpShowsItsBoxThenTheBmpLoads)
{
    std::string png = GreyRowPng("\x05\x06");
    // Half of the file keeps the png signature at its start, so it is reported as damaged rather
    // than as another kind of file. The bmp is still tried after that box.
    Put("image\\X.png", png.substr(0, png.size() / 2));
    Put("image\\X.bmp", Bmp24(30, 3, Pattern));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.*", 24, 0, 0, 0), 1);
    EXPECT_EQ(BoxTexts(), Strings{"image\\X.png が読み込めません！\nファイルが不正、もしくは対応していない形式です。"});
    ExpectImage(s, 30, 3, Pattern);
}

TEST_F(DibSurfaceTest, WrongFileKindsNameTheirFile)
{
    // Neither file starts with its format's signature. Each is reported under its own name, and
    // the box naming both follows, so one failed load gives three boxes in this order.
    Put("image\\X.png", "not a png");
    Put("image\\X.bmp", "not a bmp either");
    cDibSurface s;
    EXPECT_EQ(s.LoadImageFile("image\\X.*", 24, 0, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), (Strings{"image\\X.png はpngファイルではありません！", "image\\X.bmp はビットマップファイルではありません！",
                                   "image\\X.png(または.bmp) が見つかりません！"}));
}

// A depth that cannot be read has its own message with the bit count in it, here 16, unlike the
// message for a damaged file.
TEST_F(DibSurfaceTest, UnsupportedBmpDepthNamesTheBitCount)
{
    BMP_FIELDS f;
    f.nBitCount = 16;
    f.strPixels = std::string(4, 0);
    Put("image\\X.bmp", BmpFile(f));
    cDibSurface s;
    EXPECT_EQ(s.LoadImageFile("image\\X.bmp", 24, 0, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), Strings{"image\\X.bmp (16bit)の読み込みに失敗しました！\n8bit,24bit,32bit以外のカラーには対応していません。"});
}

TEST_F(DibSurfaceTest, ExplicitExtensionsChooseTheReaderAndReportMissingFiles)
{
    // The upper-case extension still selects the png reader, while an extension such as .dat is
    // read as a bmp. With an explicit extension the other format is not tried, so a missing file
    // is reported under the one name given.
    Put("image\\A.PNG", GreyRowPng("\x09"));
    Put("image\\B.dat", BmpRow({BGR{1, 2, 3}}));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\A.PNG", 24, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(s, 0, 0), (BGR{9, 9, 9}));
    ASSERT_EQ(s.LoadImageFile("image\\B.dat", 24, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(s, 0, 0), (BGR{1, 2, 3}));
    EXPECT_EQ(BoxTexts(), Strings());

    EXPECT_EQ(s.LoadImageFile("image\\C.png", 24, 0, 0, 0), 0);
    EXPECT_EQ(s.LoadImageFile("image\\C.bmp", 24, 0, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), (Strings{"image\\C.png が読み込めません！", "image\\C.bmp が読み込めません！"}));
    // A failed load keeps the picture the surface held.
    EXPECT_EQ(PixelAt(s, 0, 0), (BGR{1, 2, 3}));
}

TEST_F(DibSurfaceTest, FailedLoadKeepsThePreviousPicture)
{
    Put("image\\good.bmp", Bmp24(3, 2, Pattern));
    std::string bad = Bmp24(3, 2, Pattern);
    // In the bmp format three 24-bit pixels take 9 bytes, padded to 12. Just two bytes missing at
    // the end make the file refused.
    Put("image\\bad.bmp", bad.substr(0, bad.size() - 2));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\good.bmp", 24, 1, 0, 0), 1);
    // This load asks for no mask while the surface has one, so the checks below show that the mask
    // is kept together with the picture.
    EXPECT_EQ(s.LoadImageFile("image\\bad.bmp", 24, 0, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), Strings{"image\\bad.bmp が読み込めません！\nファイルが不正、もしくは対応していない形式です。"});
    EXPECT_TRUE(s.HasMask());
    ExpectImage(s, 3, 2, Pattern);
}

// No file is put in the folder: nWidth and nHeight alone make a white surface, and the name is
// used in the error box. With the width set to 0 the same call fails.
TEST_F(DibSurfaceTest, EmptySurfaceTakesTheDescriptorSize)
{
    DIB_SURFACE_INFO info{};
    std::strcpy(info.szName, "E");
    info.nBitCount = 24;
    info.bMask = 1;
    info.nWidth = 30;
    info.nHeight = 20;
    cDibSurface s;
    ASSERT_EQ(s.LoadImage(info), 1);
    EXPECT_EQ(s.GetWidth(), 30);
    EXPECT_EQ(s.GetHeight(), 20);
    EXPECT_TRUE(s.HasMask());
    EXPECT_EQ(PixelAt(s, 29, 19), WHITE);
    EXPECT_EQ(MaskAt(s, 29, 19), BLACK);  // white is opaque

    info.nWidth = 0;
    EXPECT_EQ(s.LoadImage(info), 0);
    EXPECT_EQ(BoxTexts(), Strings{"E が読み込めません！"});
}

TEST_F(DibSurfaceTest, OverlongNameIsRefused)
{
    // The prefix, MAX_PATH letters and the extension make 270 characters, more than the 260 of
    // MAX_PATH. The load has to fail with one box.
    std::string strName = "image\\" + std::string(MAX_PATH, 'a') + ".bmp";
    cDibSurface s;
    EXPECT_EQ(s.LoadImageFile(strName.c_str(), 24, 0, 0, 0), 0);
    ASSERT_EQ(BoxTexts().size(), 1u);
}

TEST_F(DibSurfaceTest, ThirtyTwoBitDescriptorGetsAWhiteSurfaceFromABmpAndNothingFromAPng)
{
    Put("image\\X.bmp", Bmp24(3, 2, Pattern));
    Put("image\\Y.png", GreyRowPng("\x09"));
    cDibSurface s;
    // The bmp load succeeds and gives the surface its size, but the pixels are not copied: a box
    // is shown and the surface stays white.
    ASSERT_EQ(s.LoadImageFile("image\\X.bmp", 32, 0, 0, 0), 1);
    EXPECT_EQ(BoxTexts(), Strings{"24bitDIB以外には未対応！ image\\X.bmp"});
    EXPECT_EQ(s.GetBitCount(), 32);
    ExpectImage(s, 3, 2, [](int, int) { return WHITE; });

    // The png reader's refusal is a debugging box only (error capture is off).
    EXPECT_EQ(s.LoadImageFile("image\\Y.png", 32, 0, 0, 0), 0);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(s.GetWidth(), 3);
}

TEST_F(DibSurfaceTest, EightBitDescriptorCannotHaveAMask)
{
    Put("image\\X.bmp", Bmp24(3, 2, Pattern));
    cDibSurface s;
    // The message appears twice and the load fails, unlike the 32-bit load without a mask, which
    // shows it once and succeeds.
    EXPECT_EQ(s.LoadImageFile("image\\X.bmp", 8, 1, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), (Strings{"24bitDIB以外には未対応！ image\\X.bmp", "24bitDIB以外には未対応！ image\\X.bmp"}));
}

// ---------------------------------------------------------------------------
// Transparency
// ---------------------------------------------------------------------------

TEST_F(DibSurfaceTest, KeyColourBecomesBlackInTheImageAndWhiteInTheMask)
{
    const BGR other{1, 2, 3};
    Put("image\\X.bmp", BmpRow({KEY, BLACK, WHITE, other}));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.bmp", 24, 1, 0, 0), 1);
    EXPECT_EQ(s.IsAlpha(), 0);
    // Transparent and opaque black look alike in the image. The mask tells them apart: white at
    // pixel 0, which held the key colour, and black at pixel 1, which was black in the file.
    const BGR aImage[4] = {BLACK, BLACK, WHITE, other};
    const BGR aMask[4] = {WHITE, BLACK, BLACK, BLACK};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(PixelAt(s, x, 0), aImage[x]) << x;
        EXPECT_EQ(MaskAt(s, x, 0), aMask[x]) << x;
    }
    // Without the mask flag the key colour stays as it is.
    ASSERT_EQ(s.LoadImageFile("image\\X.bmp", 24, 0, 0, 0), 1);
    EXPECT_FALSE(s.HasMask());
    EXPECT_EQ(PixelAt(s, 0, 0), KEY);
}

// The usual key colour has equal red and blue, so it cannot reveal swapped channels. Here red is
// 10 and blue 30, which matches BGR{30, 20, 10} and not its mirror image BGR{10, 20, 30}.
TEST_F(DibSurfaceTest, KeyColourMatchesRedToRedAndBlueToBlue)
{
    SetImageKeyColor(10, 20, 30);
    Put("image\\X.bmp", BmpRow({BGR{30, 20, 10}, BGR{10, 20, 30}}));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.bmp", 24, 1, 0, 0), 1);
    EXPECT_EQ(MaskAt(s, 0, 0), WHITE);
    EXPECT_EQ(PixelAt(s, 0, 0), BLACK);
    EXPECT_EQ(MaskAt(s, 1, 0), BLACK);
    EXPECT_EQ(PixelAt(s, 1, 0), (BGR{10, 20, 30}));
}

// Palette png: transparent red, opaque black, half-transparent colour,
// half-transparent black, opaque key colour.
std::string AlphaPalettePng()
{
    PNG_FIELDS f;
    f.nWidth = 5;
    f.nColorType = PNG_COLOR_TYPE_PALETTE;
    f.vPalette = {{255, 0, 0}, {0, 0, 0}, {10, 20, 30}, {0, 0, 0}, {KEY.r, KEY.g, KEY.b}};
    // The lengths are given because the strings contain zero bytes and would otherwise end at the
    // first one. Only four alpha values are listed; by the png format the fifth palette entry is
    // then fully opaque.
    f.strTrans = std::string("\x00\xFF\x80\x80", 4);
    f.vRows = {std::string("\x00\x01\x02\x03\x04", 5)};
    return WritePngBytes(f);
}

TEST_F(DibSurfaceTest, PngAlphaDecidesTransparencyAndOpaqueBlackTurnsBlueOne)
{
    Put("image\\X.png", AlphaPalettePng());
    // Alpha 0 becomes black in the image and white in the mask, while alpha 0x80 counts as opaque
    // and its colour is not blended. Visible black becomes {1, 0, 0}, apart from the transparent
    // black. The key colour stays visible, since alpha decides here.
    const BGR aImage[5] = {BLACK, BGR{1, 0, 0}, BGR{30, 20, 10}, BGR{1, 0, 0}, KEY};
    const BGR aMask[5] = {WHITE, BLACK, BLACK, BLACK, BLACK};
    // Without a mask the image pixels come out the same, and IsAlpha still reports the alpha.
    for (int bMask : {1, 0}) {
        cDibSurface s;
        ASSERT_EQ(s.LoadImageFile("image\\X.*", 24, bMask, 0, 0), 1);
        EXPECT_EQ(s.IsAlpha(), 1);
        EXPECT_EQ(s.HasMask(), bMask != 0);
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelAt(s, x, 0), aImage[x]) << x;
            if (bMask) {
                EXPECT_EQ(MaskAt(s, x, 0), aMask[x]) << x;
            }
        }
    }
}

// The same surface is loaded twice, so the alpha state of the first picture must not carry over.
// Otherwise the key colour in the bmp would stay visible.
TEST_F(DibSurfaceTest, BmpAfterAnAlphaPngUsesTheKeyColourAgain)
{
    Put("image\\A.png", AlphaPalettePng());
    Put("image\\B.bmp", BmpRow({KEY, BLACK}));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\A.png", 24, 1, 0, 0), 1);
    ASSERT_EQ(s.IsAlpha(), 1);
    ASSERT_EQ(s.LoadImageFile("image\\B.bmp", 24, 1, 0, 0), 1);
    EXPECT_EQ(s.IsAlpha(), 0);
    EXPECT_EQ(MaskAt(s, 0, 0), WHITE);
    EXPECT_EQ(MaskAt(s, 1, 0), BLACK);
    EXPECT_EQ(PixelAt(s, 0, 0), BLACK);
}

// ---------------------------------------------------------------------------
// Mirroring
// ---------------------------------------------------------------------------

struct MIRROR_CASE
{
    const char* szName;
    // A tile size of 0 or less leaves that axis unmirrored. Pixels beyond the last whole tile are
    // not moved.
    int nWidth, nHeight, nTileWidth, nTileHeight;
};

void PrintTo(const MIRROR_CASE& c, std::ostream* os) { *os << c.szName; }

class DibMirrorTest : public DibSurfaceTest, public testing::WithParamInterface<MIRROR_CASE>
{
};

TEST_P(DibMirrorTest, TilesAreMirroredInPlace)
{
    const MIRROR_CASE& c = GetParam();
    Put("image\\X.bmp", Bmp24(c.nWidth, c.nHeight, Pattern));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.bmp", 24, 0, c.nTileWidth, c.nTileHeight), 1);
    // A pixel inside a whole tile comes from the mirrored place in its tile;
    // pixels outside every whole tile stay.
    auto inTiles = [](int v, int nTile, int nSize) { return nTile <= 0 || v < nSize / nTile * nTile; };
    // Counts from the far end of the tile that holds v. With tiles of 3, position 3 takes its
    // pixel from 3 + (2 - 0) = 5, and the middle position 4 takes it from itself.
    auto from = [](int v, int nTile) { return nTile <= 0 ? v : v / nTile * nTile + (nTile - 1 - v % nTile); };
    ExpectImage(s, c.nWidth, c.nHeight, [&](int x, int y) {
        // Being left over on one axis is enough for a pixel to stay put on both. In the 7 x 5
        // picture with 3 x 2 tiles, column 6 and row 4 do not change at all.
        if (!inTiles(x, c.nTileWidth, c.nWidth) || !inTiles(y, c.nTileHeight, c.nHeight))
            return Pattern(x, y);
        return Pattern(from(x, c.nTileWidth), from(y, c.nTileHeight));
    });
}

INSTANTIATE_TEST_SUITE_P(Tiles, DibMirrorTest,
                         testing::Values(MIRROR_CASE{"Turned3x2Tiles", 6, 4, 3, 2},
                                         MIRROR_CASE{"TurnedWithLeftovers", 7, 5, 3, 2},
                                         MIRROR_CASE{"ColumnBands", 5, 3, 2, 0},
                                         MIRROR_CASE{"RowBands", 3, 4, 0, 3},
                                         MIRROR_CASE{"None", 4, 3, 0, 0}),
                         [](const testing::TestParamInfo<MIRROR_CASE>& i) { return std::string(i.param.szName); });

// The key colour starts at pixel 0 and is mirrored to pixel 1. The white mask pixel must be there
// too, or the mask would no longer fit the picture.
TEST_F(DibSurfaceTest, MirroringComesBeforeTheMask)
{
    Put("image\\X.bmp", BmpRow({KEY, BGR{1, 2, 3}}));
    cDibSurface s;
    ASSERT_EQ(s.LoadImageFile("image\\X.bmp", 24, 1, 2, 0), 1);
    EXPECT_EQ(PixelAt(s, 0, 0), (BGR{1, 2, 3}));
    EXPECT_EQ(MaskAt(s, 0, 0), BLACK);
    EXPECT_EQ(PixelAt(s, 1, 0), BLACK);
    EXPECT_EQ(MaskAt(s, 1, 0), WHITE);
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

TEST_F(DibSurfaceTest, BltWithMaskKeepsTheDestinationUnderTransparentPixels)
{
    const BGR red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0};
    Put("image\\S.bmp", BmpRow({KEY, red, BLACK, green}));
    cDibSurface src, dst;
    ASSERT_EQ(src.LoadImageFile("image\\S.bmp", 24, 1, 0, 0), 1);
    ASSERT_EQ(dst.Create(6, 2, 24, 0), 1);

    dst.ClearRGB(blue.b, blue.g, blue.r);
    // The last argument 0 applies the source's mask. Source pixels 0 to 3 land on columns 1 to 4,
    // so column 1 keeps its blue under the transparent pixel while the opaque black at column 3 is
    // drawn. Row 0 lies outside the copy and stays blue.
    ASSERT_EQ(dst.Blt(1, 1, 4, 1, &src, 0, 0, 0), 1);
    const BGR aMasked[6] = {blue, blue, red, BLACK, green, blue};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(PixelAt(dst, x, 1), aMasked[x]) << x;
        EXPECT_EQ(PixelAt(dst, x, 0), blue) << x;
    }

    dst.ClearRGB(blue.b, blue.g, blue.r);
    // With the last argument 1 the mask is ignored. Column 1 then turns black, not the key colour,
    // because loading with a mask had already blackened that pixel.
    ASSERT_EQ(dst.Blt(1, 1, 4, 1, &src, 0, 0, 1), 1);
    const BGR aPlain[6] = {blue, BLACK, red, BLACK, green, blue};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(PixelAt(dst, x, 1), aPlain[x]) << x;

    // A source without a mask is a plain copy.
    Put("image\\K.bmp", BmpRow({KEY}));
    cDibSurface keyed;
    ASSERT_EQ(keyed.LoadImageFile("image\\K.bmp", 24, 0, 0, 0), 1);
    ASSERT_EQ(dst.Blt(0, 0, 1, 1, &keyed, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(dst, 0, 0), KEY);
}

// Two source pixels are stretched to four columns, so each covers two: the transparent one leaves
// columns 0 and 1 blue, the red one fills 2 and 3. The copy also goes from a 24-bit source to a
// 32-bit destination.
TEST_F(DibSurfaceTest, StretchBltScalesWithTheSameMaskRule)
{
    const BGR red{0, 0, 255}, blue{255, 0, 0};
    Put("image\\S.bmp", BmpRow({KEY, red}));
    cDibSurface src, dst;
    ASSERT_EQ(src.LoadImageFile("image\\S.bmp", 24, 1, 0, 0), 1);
    ASSERT_EQ(dst.Create(4, 2, 32, 0), 1);
    dst.ClearRGB(blue.b, blue.g, blue.r);
    ASSERT_EQ(dst.StretchBlt(0, 0, 4, 2, &src, 0, 0, 2, 1, 0), 1);
    ExpectImage(dst, 4, 2, [&](int x, int) { return x < 2 ? blue : red; });
}

// A null source, an empty source and an empty destination each return 0, and the valid surface
// keeps its white pixels.
TEST_F(DibSurfaceTest, CopiesFromOrIntoAnEmptySurfaceDoNothing)
{
    cDibSurface empty, dst;
    ASSERT_EQ(dst.Create(2, 2, 24, 0), 1);
    EXPECT_EQ(dst.Blt(0, 0, 2, 2, &empty, 0, 0, 0), 0);
    EXPECT_EQ(dst.Blt(0, 0, 2, 2, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(dst.StretchBlt(0, 0, 2, 2, &empty, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(empty.Blt(0, 0, 2, 2, &dst, 0, 0, 0), 0);
    ExpectImage(dst, 2, 2, [](int, int) { return WHITE; });
}

// ---------------------------------------------------------------------------
// Pens, lines and fills
// ---------------------------------------------------------------------------

TEST_F(DibSurfaceTest, ClearRgbTakesBlueGreenRedBytes)
{
    for (int nBits : {24, 32}) {
        cDibSurface s;
        ASSERT_EQ(s.Create(3, 2, nBits, 0), 1);
        s.ClearRGB(1, 2, 3);
        ExpectImage(s, 3, 2, [](int, int) { return BGR{1, 2, 3}; });
        // Clear takes a COLORREF, built from red, green, blue, so RGB(7, 8, 9) is stored as blue
        // 9, green 8, red 7. ClearRGB takes its bytes in the stored order.
        s.Clear(RGB(7, 8, 9));
        ExpectImage(s, 3, 2, [](int, int) { return BGR{9, 8, 7}; });
    }
}

TEST_F(DibSurfaceTest, FillByLinesCoversTheRowsFromLeftToBeforeRight)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(8, 5, 24, 0), 1);
    s.Clear(0);
    // The arguments are left, right, the number of rows from the top, and the colour. Columns 2 to
    // 4 of rows 0 to 2 are filled; the right edge 5 is left out.
    s.FillByLines(2, 5, 3, RGB(0, 0, 200));
    ExpectImage(s, 8, 5, [](int x, int y) { return x >= 2 && x < 5 && y < 3 ? BGR{200, 0, 0} : BLACK; });
}

TEST_F(DibSurfaceTest, DrawRectOutlinesBothCorners)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(8, 8, 24, 0), 1);
    s.Clear(0);
    ASSERT_EQ(s.SetPen(PS_SOLID, 1, RGB(255, 0, 0)), 1);
    // The last two arguments are added to the start corner and the far edges are drawn too:
    // columns 1 and 5, rows 1 and 4. The outline is therefore 5 x 4 pixels, and its inside stays
    // black.
    s.DrawRect(1, 1, 4, 3);
    s.ReleasePen();
    ExpectImage(s, 8, 8, [](int x, int y) {
        bool bEdge = ((y == 1 || y == 4) && x >= 1 && x <= 5) || ((x == 1 || x == 5) && y >= 1 && y <= 4);
        return bEdge ? BGR{0, 0, 255} : BLACK;
    });
}

TEST_F(DibSurfaceTest, DrawLineUsesTheLatestPen)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(6, 2, 24, 0), 1);
    s.Clear(0);
    ASSERT_EQ(s.SetPen(PS_SOLID, 1, RGB(255, 0, 0)), 1);
    // The second pen takes the place of the first without a release in between. The line must come
    // out green, with no red left.
    ASSERT_EQ(s.SetPen(PS_SOLID, 1, RGB(0, 255, 0)), 1);
    s.DrawLine(0, 1, 6, 1);
    s.ReleasePen();
    ExpectImage(s, 6, 2, [](int, int y) { return y == 1 ? BGR{0, 255, 0} : BLACK; });
    cDibSurface empty;
    EXPECT_EQ(empty.SetPen(PS_SOLID, 1, 0), 0);
}

struct GRID_CASE
{
    const char* szName;
    int nWidth, nHeight, nCellWidth, nCellHeight;
};

void PrintTo(const GRID_CASE& c, std::ostream* os) { *os << c.szName; }

class DibGridTest : public DibSurfaceTest, public testing::WithParamInterface<GRID_CASE>
{
};

// The surface is two pixels larger than the grid in each direction, which leaves a one-pixel
// border where a line running too far would show.
TEST_P(DibGridTest, LinesEveryCellAndOnTheLastPixel)
{
    const GRID_CASE& c = GetParam();
    cDibSurface s;
    ASSERT_EQ(s.Create(c.nWidth + 2, c.nHeight + 2, 24, 0), 1);
    s.Clear(0);
    s.DrawGrid(1, 1, c.nWidth, c.nHeight, c.nCellWidth, c.nCellHeight, RGB(255, 255, 255));
    // A line lies at each multiple of the cell size and on the last pixel. For a width of 20 with
    // cells of 10 that is 0, 10 and 19, not 20.
    auto onLine = [](int v, int nSize, int nCell) { return v >= 0 && v < nSize && (v % nCell == 0 || v == nSize - 1); };
    auto inside = [](int v, int nSize) { return v >= 0 && v < nSize; };
    ExpectImage(s, c.nWidth + 2, c.nHeight + 2, [&](int x, int y) {
        // A zero cell size draws nothing. Returning here also keeps onLine from taking a remainder
        // by zero.
        if (c.nCellWidth == 0 || c.nCellHeight == 0)
            return BLACK;
        int gx = x - 1, gy = y - 1;
        bool bLine = (onLine(gx, c.nWidth, c.nCellWidth) && inside(gy, c.nHeight)) ||
                     (onLine(gy, c.nHeight, c.nCellHeight) && inside(gx, c.nWidth));
        return bLine ? WHITE : BLACK;
    });
}

INSTANTIATE_TEST_SUITE_P(Cells, DibGridTest,
                         testing::Values(GRID_CASE{"Chips64", 64, 64, 32, 32}, GRID_CASE{"Unequal", 20, 12, 10, 4},
                                         GRID_CASE{"ZeroCell", 8, 8, 0, 4}),
                         [](const testing::TestParamInfo<GRID_CASE>& i) { return std::string(i.param.szName); });

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// Whether any pixel of rows [y0, y1) is lit, and whether one is pure white.
void InkInRows(const cDibSurface& s, int y0, int y1, bool* pbAny, bool* pbWhite)
{
    *pbAny = *pbWhite = false;
    // Row y1 itself is not examined, so neighbouring ranges such as 2 to 22 and 22 to 42 share no
    // row. Both rows must fit the surface, because PixelAt does not check them.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s.GetWidth(); ++x) {
            BGR p = PixelAt(s, x, y);
            *pbAny = *pbAny || !(p == BLACK);
            *pbWhite = *pbWhite || p == WHITE;
        }
}

TEST_F(DibSurfaceTest, TextOutFDrawsWhiteLinesTwentyPixelsApart)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(64, 64, 24, 0), 1);
    s.Clear(0);
    ASSERT_NE(s.CreateFont("ＭＳ ゴシック", 0, 16), nullptr);
    ASSERT_EQ(s.TextOutF(2, 2, "%s\n%d", "HH", 88), 1);
    bool bAny = false, bWhite = false;
    InkInRows(s, 2, 22, &bAny, &bWhite);
    EXPECT_TRUE(bAny && bWhite) << "first line";
    InkInRows(s, 22, 42, &bAny, &bWhite);
    EXPECT_TRUE(bAny && bWhite) << "second line";
    InkInRows(s, 42, 64, &bAny, &bWhite);
    EXPECT_FALSE(bAny) << "nothing below";
    InkInRows(s, 0, 2, &bAny, &bWhite);
    EXPECT_FALSE(bAny) << "nothing above";
}

TEST_F(DibSurfaceTest, TextOutLinesUsesTheColourAndTheBackgroundMode)
{
    cDibSurface s;
    ASSERT_EQ(s.Create(40, 20, 24, 0), 1);
    s.Clear(RGB(0, 0, 255));
    // The background colour is taken from the device context, so it is set there before the text
    // is drawn. The surface is cleared to blue, so red can only come from the letter and green
    // only from the filled cell.
    SetBkColor(s.GetHDC(), RGB(0, 255, 0));
    ASSERT_EQ(s.TextOutLines(0, 0, "I", RGB(255, 0, 0), OPAQUE), 1);
    bool bRed = false, bGreen = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            BGR p = PixelAt(s, x, y);
            bRed = bRed || p == BGR{0, 0, 255};
            bGreen = bGreen || p == BGR{0, 255, 0};
        }
    EXPECT_TRUE(bRed);
    EXPECT_TRUE(bGreen);  // opaque mode fills the character cell
    cDibSurface empty;
    EXPECT_EQ(empty.TextOutF(0, 0, "x"), 0);
}

} // namespace

}  // namespace dibsurface_test
