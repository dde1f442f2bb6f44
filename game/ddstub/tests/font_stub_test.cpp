// Text drawing through the recording stand-in: character positions, symbols, window boxes, the work-surface path and the text read back from one target.
#include "game/ddstub/DDStub.h"
#include "game/ddstub/FontStub.h"

#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace font_stub_test {

namespace {

// Every test draws with one font of 16-pixel cells that has a window image and a symbol sheet to
// take from. Text is recorded in the glyph log of FontStub and copies and fills in the call log of
// DDStub, so a test usually checks both.
class FontStubTest : public LogFilesTest
{
protected:
    void SetUp() override
    {
        LogFilesTest::SetUp();
        DDStubReset();
        ASSERT_TRUE(DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT));
        ASSERT_TRUE(DDCreateSurface(&FixedSurfaces[SD_WINDOW], 640, 480, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        // With 16-pixel cells a sheet of 160 x 64 has ten columns and four rows.
        DDStubAddImage("symbols", 160, 64);
        ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[SD_SYMBOL], "symbols", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0,
                                          0, 0),
                  0);
        ASSERT_TRUE(DDCreateSurface(&m_target, 640, 480, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        // Comes last because it also empties both logs, which drops the surface calls made above.
        CreateFont("ＭＳ ゴシック", 0);
    }
    void TearDown() override
    {
        // The font owns a work surface, so it is released while the device still exists.
        m_font.Release();
        DDReleaseSurface(&m_target);
        DDStubReset();
        FontStubClear();
        LogFilesTest::TearDown();
    }

    void CreateFont(const char* szFace, int bCentre)
    {
        // Tests call this again to change the face or the centring, so the font from SetUp has to
        // be let go first.
        m_font.Release();
        m_font.m_bCenter = bCentre;
        // The pitch is 16 both ways. The first colour is that of the text and the second that of
        // the window frame, and the tests look for both values in the logs.
        ASSERT_TRUE(m_font.Create(szFace, 0, 16, 16, 16, 0xFFFAFAFA, &FixedSurfaces[SD_WINDOW], 1, 0xFF102030,
                                  &FixedSurfaces[SD_SYMBOL]));
        // Creating the font makes surface calls of its own, which would spoil the counts in the
        // tests.
        DDStubClearCalls();
        FontStubClear();
    }

    // The glyphs drawn since the last clear as "text@x,y".
    static std::vector<std::string> Glyphs()
    {
        // Plain strings make a failed comparison print the character and its position.
        std::vector<std::string> v;
        for (const FONT_STUB_GLYPH& g : FontStubGlyphs())
            v.push_back(g.strChar + "@" + std::to_string(g.x) + "," + std::to_string(g.y));
        return v;
    }
    static std::vector<std::string> Copies()
    {
        std::vector<std::string> v;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            v.push_back(call.Describe());
        return v;
    }

    Font m_font;
    DD_SURFACE m_target = {};
};

using Strings = std::vector<std::string>;

TEST_F(FontStubTest, FullAndHalfWidthCharactersSitOnTheGrid)
{
    m_font.Draw(&m_target, 100, 50, "漢字");
    // Half-width characters also move on by a full cell: b stands at 100 + 16 + 2 = 118.
    m_font.Draw(&m_target, 100, 50, "ab");
    // Half-width: 16 / 8 = 2 right, 16 / 16 - 1 = 0 down.
    EXPECT_EQ(Glyphs(), (Strings{"漢@100,50", "字@116,50", "a@102,50", "b@118,50"}));
    EXPECT_TRUE(Copies().empty());
    for (const FONT_STUB_GLYPH& g : FontStubGlyphs()) {
        EXPECT_EQ(g.lpTarget, &m_target);
        EXPECT_EQ(g.dwColor, 0xFFFAFAFAu);
    }
}

TEST_F(FontStubTest, BracketsOfTheProportionalGothicMoveAQuarterCell)
{
    CreateFont("ＭＳ Ｐゴシック", 0);
    m_font.Draw(&m_target, 0, 0, "（(}x");
    // A quarter cell is 16 / 4 = 4. The half-width bracket in the second cell lands at 16 + 2 + 4
    // = 22, while x in the fourth gets no shift: 48 + 2 = 50.
    EXPECT_EQ(Glyphs(), (Strings{"（@4,0", "(@22,0", "}@38,0", "x@50,0"}));
    // Centred characters are not shifted.
    CreateFont("ＭＳ Ｐゴシック", 1);
    m_font.Draw(&m_target, 0, 0, "（a");
    // Stand-in boxes: 16 x 16 for "（", 8 x 16 for "a".
    EXPECT_EQ(Glyphs(), (Strings{"（@0,0", "a@20,0"}));
}

TEST_F(FontStubTest, SymbolCodeDrawsFromTheSheetInItsCell)
{
    m_font.Draw(&m_target, 10, 20, "ab#P12 ");
    EXPECT_EQ(Glyphs(), (Strings{"a@12,20", "b@28,20"}));
    // Symbol 12 of a 160-wide sheet with 16-pixel cells: (32, 16).
    const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].lpDest, &m_target);
    EXPECT_EQ(copies[0].lpSrc, &FixedSurfaces[SD_SYMBOL]);
    // The symbol is in the third cell, at 10 + 2 x 16 = 42. It gets none of the 2-pixel offset of
    // half-width characters.
    EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{42, 20, 16, 16, 32, 16, 16, 16, 1}));
    // Four cells: a, b, the symbol and the space. The code counts as one cell however many digits
    // it has, and the space that ends the number is still part of the text.
    EXPECT_EQ(m_font.Measure("ab#P12 ").nWidth, 64);
}

TEST_F(FontStubTest, MissingSymbolSheetDrawsTheTextAlone)
{
    DDReleaseSurface(&FixedSurfaces[SD_SYMBOL]);
    m_font.Draw(&m_target, 0, 0, "#P3a");
    // The symbol's cell stays reserved without the sheet, so a stands at 16 + 2 = 18 and the
    // layout does not depend on the image.
    EXPECT_EQ(Glyphs(), (Strings{"a@18,0"}));
    EXPECT_TRUE(Copies().empty());
}

TEST_F(FontStubTest, NothingIsDrawnOntoARecordWithoutTexture)
{
    DD_SURFACE empty = {};
    m_font.Draw(&empty, 0, 0, "abc");
    m_font.Draw(nullptr, 0, 0, "abc");
    EXPECT_TRUE(Glyphs().empty());
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(FontStubTest, CentredNumberWindow)
{
    // A position of 10000 asks for centring on that axis, and a size of 0 is taken from the text.
    // Two digits make 32 x 16, so x = (640 - 32) / 2 = 304 and y = (480 - 16) / 2 = 232.
    m_font.DrawWindowF(&m_target, 10000, 10000, 0, 0, "%d", 42);
    // A 32 x 16 box centred on the 640 x 480 window image: (304, 232).
    const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].lpSrc, &FixedSurfaces[SD_WINDOW]);
    EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{304, 232, 32, 16, 0, 0, 32, 16, 1}));
    // The 1-pixel frame around it.
    const std::vector<DD_STUB_CALL> fills = DDStubCallsNamed("DDFillRect");
    ASSERT_EQ(fills.size(), 4u);
    // The frame lies outside the box: it starts one pixel up and left and is 32 + 2 = 34 long. The
    // right side is at 304 + 32 = 336 and 16 + 2 = 18 high.
    EXPECT_EQ(fills[0].vArgs, (std::vector<int64_t>{303, 231, 34, 1, 0xFF102030}));
    EXPECT_EQ(fills[3].vArgs, (std::vector<int64_t>{336, 231, 1, 18, 0xFF102030}));
    EXPECT_EQ(Glyphs(), (Strings{"4@306,232", "2@322,232"}));
}

TEST_F(FontStubTest, WindowTextSizesFromTheTextAndTheOffset)
{
    m_font.DrawWindowTextEx(&m_target, 40, 60, 0, 0, "あ\nbc", 8);
    const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(copies.size(), 1u);
    // Width 8 + 2 cells, height 2 lines; the text starts at the offset.
    EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{40, 60, 40, 32, 0, 0, 40, 32, 1}));
    // The offset of 8 moves every line to the right but not down: b is at 40 + 8 + 2 = 50.
    EXPECT_EQ(Glyphs(), (Strings{"あ@48,60", "b@50,76", "c@66,76"}));

    DDStubClearCalls();
    FontStubClear();
    // A given size is kept whatever the text needs, and only x is centred: (640 - 100) / 2 = 270.
    m_font.DrawWindowText(&m_target, 10000, 5, 100, 50, "x", 0);
    EXPECT_EQ(DDStubCallsNamed("DDBltStretch")[0].vArgs, (std::vector<int64_t>{270, 5, 100, 50, 0, 0, 100, 50, 1}));
    DDStubClearCalls();
    m_font.DrawWindow(&m_target, 1, 10000, 20, 21);
    // Screen and box are halved separately, so an odd height rounds upwards here: 240 - 21 / 2 =
    // 240 - 10 = 230.
    EXPECT_EQ(DDStubCallsNamed("DDBltStretch")[0].vArgs, (std::vector<int64_t>{1, 230, 20, 21, 0, 0, 20, 21, 1}));
    DDStubClearCalls();
    m_font.DrawWindowText_Auto(&m_target, 3, 4, "abc");
    EXPECT_EQ(DDStubCallsNamed("DDBltStretch")[0].vArgs, (std::vector<int64_t>{3, 4, 48, 16, 0, 0, 48, 16, 1}));
}

TEST_F(FontStubTest, SystemMemoryTargetGoesThroughTheWorkSurface)
{
    // A key colour other than black: the work surface is still cleared to transparent.
    DDSetTransmit(255, 0, 255);
    DD_SURFACE system = {};
    ASSERT_TRUE(DDCreateSurface(&system, 64, 64, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    DDStubClearCalls();
    m_font.Draw(&system, 10, 20, "a#P1");
    const std::vector<DD_STUB_CALL> fills = DDStubCallsNamed("DDFillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].lpDest, &m_font.m_sdWork);
    // Only the area of the text is cleared, two cells of 16, and it is filled with the key colour
    // so that the transparent copy at the end leaves out the background.
    EXPECT_EQ(fills[0].vArgs, (std::vector<int64_t>{0, 0, 32, 16, 0xFFFF00FF}));
    // Inside the work surface the text starts at (0, 0); the target position of (10, 20) comes in
    // with the last copy.
    EXPECT_EQ(Glyphs(), (Strings{"a@2,0"}));
    EXPECT_EQ(FontStubGlyphs()[0].lpTarget, &m_font.m_sdWork);
    const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(copies.size(), 2u);
    // The symbol into the work surface, then the work surface onto the target, transparent.
    EXPECT_EQ(copies[0].lpDest, &m_font.m_sdWork);
    EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{16, 0, 16, 16, 16, 0, 16, 16, 1}));
    EXPECT_EQ(copies[1].lpDest, &system);
    EXPECT_EQ(copies[1].lpSrc, &m_font.m_sdWork);
    EXPECT_EQ(copies[1].vArgs, (std::vector<int64_t>{10, 20, 32, 16, 0, 0, 32, 16, 1}));
    DDReleaseSurface(&system);
}

// The reader of one target's text: blanks where no glyph is, lines by the
// pitch, nothing of other targets or off the grid.
TEST_F(FontStubTest, TextOnATargetIsReadCellByCell)
{
    DD_SURFACE other = {};
    ASSERT_TRUE(DDCreateSurface(&other, 64, 64, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    m_font.Draw(&m_target, 10, 20, "a 漢\n\nb");
    m_font.Draw(&other, 10, 20, "zz");
    m_font.Draw(&m_target, 18, 28, "q");  // half a cell off
    EXPECT_EQ(FontStubTextOn(&m_target, 10, 20, 16, 16), "a 漢\n\nb");
    EXPECT_EQ(FontStubTextOn(&other, 10, 20, 16, 16), "zz");
    // Read from the second cell on; the text half a cell off only from its own corner.
    EXPECT_EQ(FontStubTextOn(&m_target, 26, 20, 16, 16), " 漢");
    EXPECT_EQ(FontStubTextOn(&m_target, 10, 28, 16, 16), "q");
    EXPECT_EQ(FontStubTextOn(nullptr, 10, 20, 16, 16), "");
    DDReleaseSurface(&other);
}

TEST_F(FontStubTest, FormattedTextIsCutToItsBuffer)
{
    const std::string strLong(3000, 'x');
    m_font.DrawF(&m_target, 0, 0, "%s", strLong.c_str());
    // One place of the buffer goes to the closing zero, and each remaining x gives one glyph.
    EXPECT_EQ(FontStubGlyphs().size(), static_cast<size_t>(FONT_FORMAT_BUFFER - 1));
}

TEST_F(FontStubTest, CreateFontsTakesTheFixedSurfacesOfTheDescriptors)
{
    Font fonts[FONT_COUNT];
    FONT_DESCRIPTOR desc[FONT_COUNT];
    for (int i = 0; i < FONT_COUNT; ++i) {
        // The descriptors are copied so that the face can be replaced without touching the shared
        // table.
        desc[i] = InitFontDescriptors[i];
        std::snprintf(desc[i].szFaceName, sizeof(desc[i].szFaceName), "%s", "ＭＳ ゴシック");
    }
    ASSERT_TRUE(CreateFonts(fonts, desc, FONT_COUNT));
    for (int i = 0; i < FONT_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(fonts[i].m_szFaceName, "ＭＳ ゴシック");
        EXPECT_EQ(fonts[i].m_lpWindow, &FixedSurfaces[SD_WINDOW]);
        EXPECT_EQ(fonts[i].m_lpSymbol, &FixedSurfaces[SD_SYMBOL]);
        EXPECT_EQ(fonts[i].m_bSymbol, 1);
        EXPECT_EQ(fonts[i].m_nPitchX, InitFontDescriptors[i].nPitchX);
        EXPECT_TRUE(DDHasTexture(&fonts[i].m_sdWork));
        EXPECT_EQ(fonts[i].m_sdWork.nWidth, 640);
        EXPECT_EQ(fonts[i].m_sdWork.nHeight, 480);
        // The ids are compared with each other, not with a fixed number, because SetUp has already
        // created a font.
        if (i > 0) {
            EXPECT_EQ(fonts[i].m_nId, fonts[i - 1].m_nId + 1);
        }
    }
    fonts[4].Draw(&m_target, 0, 0, "a");
    // Font 4: pitch 32, half-width at 32 / 8 = 4 and 32 / 16 - 1 = 1.
    EXPECT_EQ(Glyphs(), (Strings{"a@4,1"}));
    // These fonts are local to the test, so TearDown does not know them and their work surfaces
    // have to be released here.
    ReleaseFonts(fonts, FONT_COUNT);
    EXPECT_FALSE(DDHasTexture(&fonts[0].m_sdWork));
}

} // namespace

}  // namespace font_stub_test
