// Tests of the shared drawing calls and the surface table through the recording stand-in (no window, no device).
#include "game/ddstub/DDStub.h"

#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ddstub_test {

namespace {

std::vector<int64_t> Args(std::initializer_list<int64_t> l)
{
    return std::vector<int64_t>(l);
}

// Gives each test a windowed 640 x 480 device at 32 bits and a 100 x 16 source picture, with an
// empty call log at the start.
class StubTest : public LogFilesTest
{
protected:
    void SetUp() override
    {
        LogFilesTest::SetUp();
        // Comes before the table is zeroed, because a device left from an earlier test may still
        // have to release the surfaces the table points to.
        DDStubReset();
        // Other tests of this process may have linked the twins of the fixed table.
        for (DD_SURFACE& sd : FixedSurfaces)
            sd = {};
        ASSERT_TRUE(DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT));
        DDStubAddImage("digits", 100, 16);
        // The name was registered just above, so the size comes from there and no file is needed.
        ASSERT_EQ(DDCreateSurfaceFromFile(&m_src, "digits", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
        // Drops the calls of the setup itself, so a test sees its own calls from index 0 on.
        DDStubClearCalls();
    }
    void TearDown() override
    {
        // The picture is not part of the fixed table, so shutting the device down would not free
        // its record.
        DDReleaseSurface(&m_src);
        DDStubReset();
        LogFilesTest::TearDown();
    }

    // The copies recorded since the last clear, as destination x, y, w, h and source x, y, w, h, flags.
    static std::vector<std::vector<int64_t>> Copies()
    {
        std::vector<std::vector<int64_t>> v;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            v.push_back(call.vArgs);
        return v;
    }
    // The call names alone, for tests that check the order of calls and not their numbers.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> v;
        for (const DD_STUB_CALL& call : DDStubCalls())
            v.push_back(call.strName);
        return v;
    }

    DD_SURFACE m_src = {};
};

// ---------------------------------------------------------------------------
// Numbers from a digit strip
// ---------------------------------------------------------------------------

struct NUMBER_CASE
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* szName;
    int nValue;
    int nMinDigits;
    int bCentre;
    int nFirstX;                  // where the first digit lands (x = 100, digit width 10)
    std::vector<int> vDigits;     // the digits drawn, left to right
};

// GoogleTest finds this by argument lookup and prints the case name instead of raw bytes; it has
// to stay in the namespace of NUMBER_CASE.
void PrintTo(const NUMBER_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

class DrawNumber : public StubTest, public testing::WithParamInterface<NUMBER_CASE>
{
};

TEST_P(DrawNumber, DrawsEachDigitFromTheStrip)
{
    const NUMBER_CASE& c = GetParam();
    // Seven with at least 3 digits leaves two empty places of 10, so it lands at 120, or at 110
    // when centred. One empty place centres to 105.
    DDDrawNumber(DDGetBackBuffer(), 100, 50, 10, 16, &m_src, 0, 32, 1, c.nValue, c.nMinDigits, c.bCentre);
    const auto copies = Copies();
    // Stops the test on a mismatch, since the loop below indexes vDigits by the number of copies.
    ASSERT_EQ(copies.size(), c.vDigits.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        const int64_t x = c.nFirstX + static_cast<int64_t>(i) * 10;
        // Digit d is cut from column d * 10 of row 32: a 7 comes from column 70.
        EXPECT_EQ(copies[i], Args({x, 50, 10, 16, c.vDigits[i] * 10, 32, 10, 16, 1})) << "digit " << i;
    }
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch")) {
        EXPECT_EQ(call.lpDest, DDGetBackBuffer());
        EXPECT_EQ(call.lpSrc, &m_src);
    }
}

// Covers the edges: zero still draws one digit, the largest int needs ten, and a negative value
// draws none despite its minimum of 3, so its nFirstX is not used.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawNumber,
    testing::Values(NUMBER_CASE{"SevenPaddedToThree", 7, 3, 0, 120, {7}},
                    NUMBER_CASE{"SevenCentredInThree", 7, 3, 1, 110, {7}},
                    NUMBER_CASE{"ZeroIsOneDigit", 0, 0, 0, 100, {0}},
                    NUMBER_CASE{"MostSignificantFirst", 1203, 2, 0, 100, {1, 2, 0, 3}},
                    NUMBER_CASE{"CentreOfOddPadding", 5, 2, 1, 105, {5}},
                    NUMBER_CASE{"LargestValue", 2147483647, 0, 0, 100, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
                    NUMBER_CASE{"NegativeDrawsNothing", -5, 3, 0, 0, {}}),
    [](const testing::TestParamInfo<NUMBER_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Window boxes and frames
// ---------------------------------------------------------------------------

TEST_F(StubTest, WindowIsTransparentCopyThenFrameAroundIt)
{
    DDDrawWindow(DDGetBackBuffer(), 40, 30, 200, 100, &m_src, 2, 0xFF112233);
    // The copy has to come before the fills, and the four fills must sit inside one batch.
    EXPECT_EQ(Names(), (std::vector<std::string>{"DDBltStretch", "DDBeginFillBatch", "DDFillRect", "DDFillRect",
                                                 "DDFillRect", "DDFillRect", "DDFlushFillBatch"}));
    EXPECT_EQ(Copies()[0], Args({40, 30, 200, 100, 0, 0, 200, 100, 1}));
    // The frame lies outside the box: 204 x 104 from (38, 28), four bands of 2.
    const auto fills = DDStubCallsNamed("DDFillRect");
    EXPECT_EQ(fills[0].vArgs, Args({38, 28, 204, 2, 0xFF112233}));
    // The lower band starts at 30 + 100 = 130 and the right one at 40 + 200 = 240. The upright
    // bands span the full 104 rows, so they overlap the others in the corners.
    EXPECT_EQ(fills[1].vArgs, Args({38, 130, 204, 2, 0xFF112233}));
    EXPECT_EQ(fills[2].vArgs, Args({38, 28, 2, 104, 0xFF112233}));
    EXPECT_EQ(fills[3].vArgs, Args({240, 28, 2, 104, 0xFF112233}));
}

TEST_F(StubTest, FillHelpersCoverTheImageAndPackTheColour)
{
    DDFillSurface(&m_src, 0x80FF0000);
    DDFillRectRGB(DDGetBackBuffer(), 1, 2, 3, 4, 0x12, 0x34, 0x56);
    const auto fills = DDStubCallsNamed("DDFillRect");
    ASSERT_EQ(fills.size(), 2u);
    // The area comes from the size of the picture, 100 x 16, and the alpha of 0x80 is kept.
    EXPECT_EQ(fills[0].vArgs, Args({0, 0, 100, 16, 0x80FF0000}));
    // Three separate bytes are packed with an alpha of 0xFF.
    EXPECT_EQ(fills[1].vArgs, Args({1, 2, 3, 4, 0xFF123456}));
}

// ---------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------

TEST_F(StubTest, EffectCopyRunsInItsColourAndStateThenBothGoBack)
{
    const DD_EFFECT darken = {0xFF808080, DD_DEFAULT_RENDERSTATE};
    DDBltEx(DDGetBackBuffer(), 5, 6, 48, 48, &m_src, 48, 0, 0, darken);
    // A plain copy straight after the effect shows whether the draw colour went back: it must be
    // recorded with DD_WHITE and not with the effect's grey.
    DDBlt(DDGetBackBuffer(), 0, 0, 8, 8, &m_src, 0, 0, 1);
    const auto copies = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].dwColor, 0xFF808080u);
    EXPECT_EQ(copies[0].vArgs, Args({5, 6, 48, 48, 48, 0, 48, 48, 0}));
    EXPECT_EQ(copies[1].dwColor, DD_WHITE);
    // The state must be set before the first copy, or that copy would run without the effect.
    EXPECT_EQ(Names()[0], "DDSetRenderStateEntry");
}

TEST_F(StubTest, StripeShiftDrawsWholeStripesAlternatelyShifted)
{
    DDBltStripeShift(DDGetBackBuffer(), 10, 20, 100, 40, 30, 4, &m_src, 0, 0, 1, 1);
    EXPECT_EQ(Names().front(), "DDBeginDrawQueue");
    // The queue is opened with sorting off.
    EXPECT_EQ(DDStubCalls().front().vArgs, Args({0}));
    EXPECT_EQ(Names().back(), "DDFlushDrawQueue");
    // 100 / 30 = 3 stripes (90 columns); even ones lower, odd ones higher.
    EXPECT_EQ(Copies(), (std::vector<std::vector<int64_t>>{{10, 24, 30, 40, 0, 0, 30, 40, 1},
                                                           {40, 16, 30, 40, 30, 0, 30, 40, 1},
                                                           {70, 24, 30, 40, 60, 0, 30, 40, 1}}));
    DDStubClearCalls();
    // The same call in rows: 25 / 10 gives 2 stripes, shifted 3 right to 13 and 3 left to 7. The
    // source row advances from 6 to 16, and the last 5 rows are not drawn.
    DDBltStripeShift(DDGetBackBuffer(), 10, 20, 50, 25, 10, 3, &m_src, 5, 6, 0, 0);
    EXPECT_EQ(Copies(), (std::vector<std::vector<int64_t>>{{13, 20, 50, 10, 5, 6, 50, 10, 0},
                                                           {7, 30, 50, 10, 5, 16, 50, 10, 0}}));
    DDStubClearCalls();
    // A stripe size of 0 falls back to one unshifted copy without a queue.
    DDBltStripeShift(DDGetBackBuffer(), 10, 20, 50, 25, 0, 3, &m_src, 5, 6, 0, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"DDBltStretch"});
    EXPECT_EQ(Copies()[0], Args({10, 20, 50, 25, 5, 6, 50, 25, 0}));
}

TEST_F(StubTest, SineWaveMovesEachStripByTheWave)
{
    // One period over 100 columns in strips of 30: t = 108, 216, 324, 432 degrees.
    DDBltSineWave(DDGetBackBuffer(), 0, 100, 100, 40, 1, 10, 0, 30, &m_src, 0, 0, 1, 1);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 4u);
    const int anWidths[] = {30, 30, 30, 10};
    for (int k = 0; k < 4; ++k) {
        // The angle is taken at the end of each strip with the full strip size, so the last strip,
        // 10 columns wide, still counts as 30 and reaches 432 degrees.
        const double t = (k + 1) * 30 * 360.0 / 100.0;
        // The offset is cut towards zero, not rounded down: -5.88 becomes -5, which puts the third
        // strip at 95 and not 94.
        const int64_t nOffset = static_cast<int64_t>(std::trunc(10 * std::sin(t * std::numbers::pi / 180.0)));
        EXPECT_EQ(copies[k], Args({k * 30, 100 + nOffset, anWidths[k], 40, k * 30, 0, anWidths[k], 40, 1}))
            << "strip " << k;
    }
    EXPECT_EQ(copies[0][1], 109);   // 10 x sin 108 = 9.51
    EXPECT_EQ(copies[2][1], 95);    // 10 x sin 324 = -5.88
    EXPECT_EQ(Names().front(), "DDBeginDrawQueue");
    EXPECT_EQ(Names().back(), "DDFlushDrawQueue");

    DDStubClearCalls();
    DDBltSineWave(DDGetBackBuffer(), 0, 0, 100, 40, 1, 10, 0, 0, &m_src, 0, 0, 1, 1);
    // Unlike the stripe shift, a strip size of 0 draws nothing and does not even open the queue.
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(StubTest, SineWaveInRowsMovesStripsSideways)
{
    // Half a period over 20 rows in strips of 10, phase 90: t = 180 and 360.
    DDBltSineWave(DDGetBackBuffer(), 50, 0, 64, 20, 1, 8, 90, 10, &m_src, 0, 0, 0, 0);
    // With the phase added the angles are 270 and 450 degrees, so the sine is -1 and then 1: the
    // strips move from 50 to 42 and to 58.
    EXPECT_EQ(Copies(), (std::vector<std::vector<int64_t>>{{42, 0, 64, 10, 0, 0, 64, 10, 0},
                                                           {58, 10, 64, 10, 0, 10, 64, 10, 0}}));
}

// ---------------------------------------------------------------------------
// The fixed table
// ---------------------------------------------------------------------------

void AddEveryStartupImage()
{
    // Sizes are derived from the table index: entry 13 is registered as 96 + 13 = 109 wide and 48
    // * 4 = 192 high. Entries named "E" have no file and are skipped. If two entries share a name,
    // the size registered later stands.
    for (int n : StartupSurfaceList) {
        if (std::strcmp(ImagePathTable[n].szName, "E") != 0)
            DDStubAddImage(ImagePathTable[n].szName, 96 + n, 48 * (n % 5 + 1));
    }
}

TEST_F(StubTest, StartupListLoadsEveryEntryWithItsSettings)
{
    BoxRecorder boxes;
    AddEveryStartupImage();
    ASSERT_TRUE(DDReloadSurfaces(FixedSurfaces, StartupSurfaceList, STARTUP_SURFACE_COUNT));
    EXPECT_TRUE(boxes.Boxes().empty());
    // 49 is the empty 512 x 640 sheet; 13 a twin that only takes its size.
    EXPECT_EQ(FixedSurfaces[49].nWidth, 512);
    EXPECT_EQ(FixedSurfaces[49].nHeight, 640);
    EXPECT_STREQ(FixedSurfaces[49].szFileName, "E");
    EXPECT_EQ(FixedSurfaces[13].nWidth, 96 + 13);
    EXPECT_EQ(FixedSurfaces[13].nMirrorWidth, 48);
    // The twin is created size-only, which sets its width and height but gives it no pixels.
    EXPECT_FALSE(DDHasTexture(&FixedSurfaces[13]));
    EXPECT_TRUE(DDHasTexture(&FixedSurfaces[12]));
    EXPECT_STREQ(FixedSurfaces[12].szFileName, "image\\Character1.*");
    // Every listed entry was released first and created from its own descriptor, in list order.
    const auto creates = DDStubCallsNamed("DDCreateSurfaceFromFile");
    // One less than the list, because entry 49 has no file and is made by DDCreateSurface instead.
    ASSERT_EQ(creates.size(), static_cast<size_t>(STARTUP_SURFACE_COUNT - 1));
    EXPECT_EQ(creates.front().strText, "image\\MapChara.*");
    EXPECT_EQ(creates.back().strText, "image\\Debug.*");
    // The numbers are transparency, memory type, size only, pixel info, mirror width, mirror
    // height and restore. The twin differs in size only = 1 and mirror width = 48.
    EXPECT_EQ(creates[1].vArgs, Args({1, 0, 0, 0, 0, 0, 0}));   // Character1
    EXPECT_EQ(creates[2].vArgs, Args({1, 0, 1, 0, 48, 0, 0}));  // its twin
    // Loading again releases what is there first.
    DDStubClearCalls();
    const int anAgain[] = {48};
    ASSERT_TRUE(DDReloadSurfaces(FixedSurfaces, anAgain, 1));
    // The release is logged because entry 48 still holds a record from the first load; an empty
    // entry would leave no such call.
    EXPECT_EQ(Names(), (std::vector<std::string>{"DDReleaseSurface", "DDCreateSurfaceFromFile"}));
}

TEST_F(StubTest, MissingRequiredImageStopsTheListWithItsName)
{
    BoxRecorder boxes;
    DDStubAddImage("image\\MapChara.*", 512, 640);
    // Entry 48 is registered and 49 needs no file, so 12 is the first to fail; 11 stands behind it
    // to show that the list stops there.
    const int anList[] = {48, 49, 12, 11};
    EXPECT_FALSE(DDReloadSurfaces(FixedSurfaces, anList, 4));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "image\\Character1.* の読み込みに失敗！");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_FALSE(DDHasTexture(&FixedSurfaces[12]));
    EXPECT_EQ(FixedSurfaces[12].nWidth, 0);
    // Entry 11 was never reached.
    EXPECT_EQ(DDStubCallsNamed("DDCreateSurfaceFromFile").back().strText, "image\\Character1.*");
    bool bReported = false;
    // The report line spells the extension as "png(bmp)", while the box above shows the name with
    // its "*".
    for (const std::string& strLine : ReportLines())
        bReported |= strLine == "LoadImage Err image\\Character1.png(bmp)";
    EXPECT_TRUE(bReported);
}

TEST_F(StubTest, MissingOptionalImageLeavesTheEntryEmptyAndGoesOn)
{
    BoxRecorder boxes;
    DDStubAddImage("image\\Character4.*", 480, 960);
    // The missing entries come first, so the loaded width of entry 18 proves that the list went on
    // after them.
    const int anList[] = {20, 21, 18};   // Character5 and its twin (missing), Character4
    EXPECT_TRUE(DDReloadSurfaces(FixedSurfaces, anList, 3));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(DDHasTexture(&FixedSurfaces[20]));
    EXPECT_EQ(FixedSurfaces[20].nWidth, 0);
    EXPECT_EQ(FixedSurfaces[18].nWidth, 480);
}

// ---------------------------------------------------------------------------
// Surface vectors and lists
// ---------------------------------------------------------------------------

TEST_F(StubTest, RecordsAddedToAGrowingVectorAreStillFoundByTheRestore)
{
    DD_SURFACE_VECTOR vSurfaces;
    DD_SURFACE_INFO_VECTOR vInfos;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(DDAddSurface(vSurfaces, vInfos, 16 + i, 8, 1, DTMEMORYTYPE_VIDEO_RT, 0));
    ASSERT_EQ(vInfos.size(), 40u);
    // Descriptor 5 was added with a width of 16 + 5 = 21.
    EXPECT_EQ(vInfos[5].nWidth, 21);
    EXPECT_STREQ(vInfos[5].szName, "");
    DDStubSetDeviceLost(true);
    // The flip fails while the device is lost and works again after the restore, which clears the
    // flag.
    EXPECT_FALSE(DDFlip(60));
    EXPECT_TRUE(DDRestoreDevice());
    EXPECT_TRUE(DDFlip(60));
    // These surfaces have no file to come back from, so the restore marks each of them lost.
    for (DD_SURFACE& sd : vSurfaces)
        EXPECT_TRUE(DDIsSurfaceLost(&sd));
    EXPECT_FALSE(DDIsSurfaceLost(&m_src));   // a file picture comes back from its file
    DDReleaseSurfaces(vSurfaces);
    // Releasing empties the records but leaves the surfaces in the vector, so the loop can check
    // every one.
    for (DD_SURFACE& sd : vSurfaces)
        EXPECT_EQ(sd.lpDT, nullptr);
}

TEST_F(StubTest, RemovingFromAListTakesTheDescriptorAtTheSamePlace)
{
    DD_SURFACE_LIST lSurfaces;
    DD_SURFACE_INFO_LIST lInfos;
    // Widths of 10, 20 and 30 tell the descriptors apart: once the middle surface is removed, 10
    // and 30 must remain in that order.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(DDAddSurfaceToList(lSurfaces, lInfos, 10 * (i + 1), 5, 0, DTMEMORYTYPE_SYSTEM, 0));
    EXPECT_EQ(DDGetMemoryType(&lSurfaces.At(1)), DTMEMORYTYPE_SYSTEM);
    ASSERT_TRUE(DDRemoveSurfaceFromList(lSurfaces, lInfos, &lSurfaces.At(1)));
    ASSERT_EQ(lInfos.size(), 2u);
    EXPECT_EQ(lInfos.At(0).nWidth, 10);
    EXPECT_EQ(lInfos.At(1).nWidth, 30);
    // A surface that is not in the list must be refused.
    DD_SURFACE stranger = {};
    EXPECT_FALSE(DDRemoveSurfaceFromList(lSurfaces, lInfos, &stranger));
    DDReleaseSurfacesInList(lSurfaces);
}

// ---------------------------------------------------------------------------
// Presenting and boxes
// ---------------------------------------------------------------------------

TEST_F(StubTest, PresentNeverWaits)
{
    const DWORD dwStart = GetTickCount();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(DDFlip(20));
    // The unsigned difference stays right even if the tick counter wraps round during the test.
    EXPECT_LT(GetTickCount() - dwStart, 2000u);   // 200 frames at 20 per second would be 10 s
    EXPECT_EQ(DDStubFlipCount(), 200);
}

TEST_F(StubTest, BoxesGoThroughTheLayerOnlyInFullScreen)
{
    BoxRecorder boxes;
    // The fixture opened the device windowed, so this box must appear without a DDMesBox call.
    ErrorBox("%s", "窓");
    EXPECT_TRUE(DDStubCallsNamed("DDMesBox").empty());
    // Opening the device again first shuts the old one down. The new one is full screen, with
    // bWindowed 0, and its boxes take the DDMesBox route.
    ASSERT_TRUE(DDInit(nullptr, 640, 480, 32, 0, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT));
    ErrorBox("%s", "全画面");
    const auto mes = DDStubCallsNamed("DDMesBox");
    ASSERT_EQ(mes.size(), 1u);
    EXPECT_EQ(mes[0].strText, "全画面");
    // Both boxes arrive here, because DDMesBox records its call and then passes the text on to
    // SystemMessageBox.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].strText, "全画面");
    DDUnInit();
    ErrorBox("%s", "後");
    // Shutting the device down removes the route, so the third box adds no DDMesBox call and the
    // count stays at 1.
    EXPECT_EQ(DDStubCallsNamed("DDMesBox").size(), 1u);
}

} // namespace

}  // namespace ddstub_test
