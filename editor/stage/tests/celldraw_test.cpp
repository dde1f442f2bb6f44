// Tests of the cell drawers: which source cell lands where, what draws nothing, and the recoloured previews read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/stage/CellDraw.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "foundation/Colour.h"

namespace celldraw_test {

namespace {

using namespace graphic_test;

constexpr COLORREF MARK = RGB(0x12, 0x34, 0x56);

class CellDrawTest : public GraphicTableTest
{
protected:
    void SetUp() override
    {
        GraphicTableTest::SetUp();
        ASSERT_EQ(m_Target.Create(160, 120, 24, 0), 1);
        FillSurface(m_Target, MARK);
    }
    // True when the size x size block at (x, y) of the target holds the
    // sheet's block at (nSrcX, nSrcY); with bEdges the pixel left of it
    // and the pixel below it still hold the mark.
    void ExpectBlock(int x, int y, int nSize, int nSrcX, int nSrcY, bool bEdges = true)
    {
        for (int j = 0; j < nSize; ++j)
            for (int i = 0; i < nSize; ++i)
                ASSERT_EQ(PixelAt(m_Target, x + i, y + j), SourceColour(nSrcX + i, nSrcY + j)) << i << "," << j;
        if (!bEdges)
            return;
        EXPECT_EQ(PixelAt(m_Target, x - 1, y), MARK);
        EXPECT_EQ(PixelAt(m_Target, x, y + nSize), MARK);
    }
    // The 16 x 16 block at (x, y) is the sheet's 32 x 32 block at (nSrcX,
    // nSrcY) halved: each pixel one whole pixel of its 2 x 2 block, never a
    // blend; the pixels right of it and below it still hold the mark.
    void ExpectHalfBlock(int x, int y, int nSrcX, int nSrcY)
    {
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const COLORREF rgb = PixelAt(m_Target, x + i, y + j);
                const int sx = nSrcX + 2 * i, sy = nSrcY + 2 * j;
                ASSERT_TRUE(rgb == SourceColour(sx, sy) || rgb == SourceColour(sx + 1, sy) ||
                            rgb == SourceColour(sx, sy + 1) || rgb == SourceColour(sx + 1, sy + 1))
                    << i << "," << j;
            }
        EXPECT_EQ(PixelAt(m_Target, x + 16, y), MARK);
        EXPECT_EQ(PixelAt(m_Target, x, y + 16), MARK);
    }
    cDibSurface m_Target;
};

// ---------------------------------------------------------------------------
// Which cell, where
// ---------------------------------------------------------------------------

TEST_F(CellDrawTest, CharacterCellComesFromItsSheetRowAndFrameColumn)
{
    // Character 3: sheet 1, row 3; frame column 4.
    DrawCharaCell(&m_Target, 5, 7, 3, 4);
    ExpectBlock(5, 7, 48, 4 * 48, 3 * 48);
    // Character 21: sheet 2 (the short one), row 1.
    FillSurface(m_Target, MARK);
    DrawCharaCell(&m_Target, 60, 2, 21, 0);
    ExpectBlock(60, 2, 48, 0, 48);
}

TEST_F(CellDrawTest, EffectCellComesFromItsSheetRowAndFrameColumn)
{
    // Effect 17: sheet 2, row 1; frame column 7 (the last of a 512-pixel sheet).
    DrawEffectCell(&m_Target, 3, 4, 17, 7);
    ExpectBlock(3, 4, 64, 7 * 64, 64);
}

TEST_F(CellDrawTest, EventGraphicComesFromTheLeftHalfOfItsColumn)
{
    // Graphic 70: column 2 (x 128), row 6 (y 192).
    DrawEventGraphic(&m_Target, 9, 11, 70, 0);
    ExpectBlock(9, 11, 32, 128, 192);
}

TEST_F(CellDrawTest, HalfEventGraphicTakesOnePixelOfEachBlock)
{
    DrawEventGraphic(&m_Target, 9, 11, 70, 1);
    ExpectHalfBlock(9, 11, 128, 192);
}

TEST_F(CellDrawTest, EventGraphicLeavesItsTransparentPixels)
{
    cDibSurface& event = EditorPicture[EPIC_EVENT];
    SetPixelAt(event, 128 + 3, 192 + 4, TEST_KEY);
    MaskKey(event);
    DrawEventGraphic(&m_Target, 9, 11, 70, 0);
    EXPECT_EQ(PixelAt(m_Target, 9 + 3, 11 + 4), MARK);
    EXPECT_EQ(PixelAt(m_Target, 9 + 2, 11 + 4), SourceColour(128 + 2, 192 + 4));
}

TEST_F(CellDrawTest, StripPicturesGiveTheirCells)
{
    MakeSheet(EditorPicture[EPIC_WORK_STRIP48], 960, 48);
    MakeSheet(EditorPicture[EPIC_WORK_STRIP64], 1024, 64);
    DrawPicture36Cells(&m_Target, 4, 6, 2, 2);
    ExpectBlock(4, 6, 48, 96, 0);
    ExpectBlock(4 + 48, 6, 48, 144, 0, false);
    EXPECT_EQ(PixelAt(m_Target, 4 + 96, 6), MARK);

    FillSurface(m_Target, MARK);
    DrawPicture37Cell(&m_Target, 8, 5, 15);
    ExpectBlock(8, 5, 64, 15 * 64, 0);
}

TEST_F(CellDrawTest, StripCellsPastTheStripAreLeftOut)
{
    MakeSheet(EditorPicture[EPIC_WORK_STRIP48], 960, 48);
    // Cells -1 to 1 asked for: -1 is left out, 0 and 1 land where they belong.
    DrawPicture36Cells(&m_Target, 4, 6, -1, 3);
    EXPECT_EQ(PixelAt(m_Target, 4, 6), MARK);
    ExpectBlock(4 + 48, 6, 48, 0, 0);
    // Cells 19 to 21: only 19 exists.
    FillSurface(m_Target, MARK);
    DrawPicture36Cells(&m_Target, 0, 0, 19, 3);
    ExpectBlock(0, 0, 48, 19 * 48, 0, false);
    EXPECT_EQ(PixelAt(m_Target, 48, 0), MARK);
}

TEST_F(CellDrawTest, SymbolIsStretchedFromItsCellCountedRowByRow)
{
    // Symbol 6: four cells to a row, so row 1, column 2; every source pixel doubled.
    DrawSymbolEnlarged(&m_Target, 10, 12, 6, 32);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(PixelAt(m_Target, 10 + i, 12 + j), SourceColour(32 + i / 2, 16 + j / 2)) << i << "," << j;
    EXPECT_EQ(PixelAt(m_Target, 9, 12), MARK);
    EXPECT_EQ(PixelAt(m_Target, 42, 12), MARK);
    EXPECT_EQ(PixelAt(m_Target, 10, 44), MARK);
}

TEST_F(CellDrawTest, WorldChipComesFromItsCellEightToARow)
{
    DrawWorldChip(&m_Target, 3, 4, 9);
    ExpectBlock(3, 4, 32, 32, 32);
}

// A world event's mark: column 0 of the WorldEvent picture for a page that
// leads to a stage, column 1 for one that leads to none (stage number 0);
// the row is the page's graphic. The map view draws it halved, the event
// settings' preview whole.
struct WORLD_EVENT_CASE
{
    const char* szName;
    int32_t nStageNo;
    int nColumn;
};
void PrintTo(const WORLD_EVENT_CASE& c, std::ostream* os) { *os << c.szName; }

const WORLD_EVENT_CASE s_WorldEventCases[] = {
    {"NoStage", 0, 1},
    {"StageOne", 1, 0},
    {"StageTwelve", 12, 0},
};

class WorldEventCellTest : public CellDrawTest, public ::testing::WithParamInterface<WORLD_EVENT_CASE>
{
protected:
    void SetUp() override
    {
        CellDrawTest::SetUp();
        MakeSheet(EditorPicture[EPIC_WORLDEVENT], 64, 8 * 32);
    }
};

TEST_P(WorldEventCellTest, ComesFromTheColumnOfItsStageAndTheRowOfItsGraphic)
{
    const WORLD_EVENT_CASE& c = GetParam();
    ASSERT_TRUE(DrawWorldEventCell(&m_Target, 5, 7, 32, 3, c.nStageNo, 0));
    ExpectBlock(5, 7, 32, c.nColumn * 32, 3 * 32);
    FillSurface(m_Target, MARK);
    ASSERT_TRUE(DrawWorldEventCell(&m_Target, 47, 1, 16, 6, c.nStageNo, 1));
    ExpectHalfBlock(47, 1, c.nColumn * 32, 6 * 32);
}

INSTANTIATE_TEST_SUITE_P(Stages, WorldEventCellTest, ::testing::ValuesIn(s_WorldEventCases),
                         [](const ::testing::TestParamInfo<WORLD_EVENT_CASE>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(CellDrawTest, ASymbolPictureNarrowerThanOneCellDrawsNothing)
{
    MakeSheet(EditorPicture[EPIC_SYMBOL], 8, 64);
    for (int n : {0, 1, 5})
        DrawSymbolEnlarged(&m_Target, 0, 0, n, 32);
    EXPECT_TRUE(IsAll(m_Target, MARK));
}

// ---------------------------------------------------------------------------
// What draws nothing
// ---------------------------------------------------------------------------

struct NOTHING_CASE
{
    const char* szName;
    void (*pfnDraw)(cDibSurface*);
};

const NOTHING_CASE s_NothingCases[] = {
    {"CharacterZero", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, 0, 0); }},
    {"EffectZero", [](cDibSurface* s) { DrawEffectCell(s, 0, 0, 0, 0); }},
    {"EventZero", [](cDibSurface* s) { DrawEventGraphic(s, 0, 0, 0, 0); }},
    {"EventZeroHalf", [](cDibSurface* s) { DrawEventGraphic(s, 0, 0, 0, 1); }},
    {"CharacterPastTheEightSheets", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, 160, 0); }},
    {"CharacterNegative", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, -1, 0); }},
    {"CharacterOnAMissingSheet", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, 45, 0); }},
    {"CharacterBelowAShortSheet", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, 25, 0); }},
    {"CharacterColumnPastTheSheet", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, 1, 10); }},
    {"CharacterColumnNegative", [](cDibSurface* s) { DrawCharaCell(s, 0, 0, 1, -1); }},
    {"EffectPastTheEightSheets", [](cDibSurface* s) { DrawEffectCell(s, 0, 0, 128, 0); }},
    {"EffectOnAMissingSheet", [](cDibSurface* s) { DrawEffectCell(s, 0, 0, 40, 0); }},
    {"EffectColumnPastTheSheet", [](cDibSurface* s) { DrawEffectCell(s, 0, 0, 1, 8); }},
    {"EventPastThePicture", [](cDibSurface* s) { DrawEventGraphic(s, 0, 0, 512, 0); }},
    {"EventNegative", [](cDibSurface* s) { DrawEventGraphic(s, 0, 0, -33, 1); }},
    {"Strip48NothingAsked", [](cDibSurface* s) { DrawPicture36Cells(s, 0, 0, 3, 0); }},
    {"Strip48PastTheStrip", [](cDibSurface* s) { DrawPicture36Cells(s, 0, 0, 20, 2); }},
    {"Strip48HugeCount", [](cDibSurface* s) { DrawPicture36Cells(s, 0, 0, 30, 0x7FFFFFFF); }},
    {"Strip64PastTheStrip", [](cDibSurface* s) { DrawPicture37Cell(s, 0, 0, 16); }},
    {"Strip64Negative", [](cDibSurface* s) { DrawPicture37Cell(s, 0, 0, -1); }},
    {"SymbolPastThePicture", [](cDibSurface* s) { DrawSymbolEnlarged(s, 0, 0, 12, 32); }},
    {"SymbolNegative", [](cDibSurface* s) { DrawSymbolEnlarged(s, 0, 0, -1, 32); }},
    {"SymbolWithoutAPicture", [](cDibSurface* s) { EditorPicture[EPIC_SYMBOL].Release(); DrawSymbolEnlarged(s, 0, 0, 0, 32); }},
    {"WorldChipPastThePicture", [](cDibSurface* s) { DrawWorldChip(s, 0, 0, 16); }},
    {"WorldChipNegative", [](cDibSurface* s) { DrawWorldChip(s, 0, 0, -1); }},
    {"WorldChipWithoutAPicture", [](cDibSurface* s) { EditorPicture[EPIC_WORLDMAPCHIP].Release(); DrawWorldChip(s, 0, 0, 0); }},
    {"CharacterRecolouredZero", [](cDibSurface* s) { DrawCharaCell_HSV(s, 0, 30, 0, 0); }},
    {"CharacterRecolouredMissing", [](cDibSurface* s) { DrawCharaCell_HSV(s, 45, 30, 0, 0); }},
    {"EffectRecolouredZero", [](cDibSurface* s) { DrawEffectCell_HSV(s, 0, 30, 0, 0); }},
    {"EffectRecolouredPastTheSheets", [](cDibSurface* s) { DrawEffectCell_HSV(s, 200, 30, 0, 0); }},
};

class DrawsNothingTest : public CellDrawTest, public ::testing::WithParamInterface<NOTHING_CASE>
{
};

TEST_P(DrawsNothingTest, TheSurfaceStaysAsItWas)
{
    GetParam().pfnDraw(&m_Target);
    EXPECT_TRUE(IsAll(m_Target, MARK));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawsNothingTest, ::testing::ValuesIn(s_NothingCases),
                         [](const ::testing::TestParamInfo<NOTHING_CASE>& info) { return std::string(info.param.szName); });

TEST_F(CellDrawTest, ANullSurfaceIsNoFault)
{
    DrawCharaCell(nullptr, 0, 0, 1, 0);
    DrawEffectCell(nullptr, 0, 0, 1, 0);
    DrawEventGraphic(nullptr, 0, 0, 1, 1);
    DrawPicture36Cells(nullptr, 0, 0, 0, 1);
    DrawPicture37Cell(nullptr, 0, 0, 0);
    DrawCharaCell_HSV(nullptr, 1, 10, 0, 0);
    DrawEffectCell_HSV(nullptr, 1, 10, 0, 0);
}

// ---------------------------------------------------------------------------
// Recoloured previews
// ---------------------------------------------------------------------------

COLORREF Shifted(COLORREF rgb, int nHue, int nSaturation, int nValue)
{
    uint8_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    ShiftRgbHsv(r, g, b, nHue, nSaturation, nValue);
    return RGB(r, g, b);
}

class RecolourTest : public CellDrawTest
{
protected:
    void SetUp() override
    {
        CellDrawTest::SetUp();
        ASSERT_EQ(m_Strip.Create(960, 48, 24, 0), 1);
        FillSurface(m_Strip, MARK);
    }
    cDibSurface m_Strip;
};

TEST_F(RecolourTest, WithoutAColourSheetEveryPixelOfTheRowIsShifted)
{
    // Character 2's row: y 96 to 143 of Character1, all 480 columns; the rest
    // of the 960-pixel strip is the key.
    DrawCharaCell_HSV(&m_Strip, 2, -30, 10, -20);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 480; ++x)
            ASSERT_EQ(PixelAt(m_Strip, x, y), Shifted(SourceColour(x, 96 + y), -30, 10, -20)) << x << "," << y;
        for (int x = 480; x < 960; x += 37)
            ASSERT_EQ(PixelAt(m_Strip, x, y), TEST_KEY) << x << "," << y;
    }
}

TEST_F(RecolourTest, TheColourSheetChoosesAndColoursThePixels)
{
    // Character1_color: the key everywhere but two marked pixels of character 2's row.
    cDibSurface& colour = EditorPicture[EPIC_CHARACTER_COLOR1];
    ASSERT_EQ(colour.Create(480, 960, 24, 0), 1);
    FillSurface(colour, TEST_KEY);
    SetPixelAt(colour, 10, 96 + 5, RGB(240, 40, 0));  // hue 10
    SetPixelAt(colour, 300, 96 + 47, RGB(255, 0, 0));
    DrawCharaCell_HSV(&m_Strip, 2, -30, 0, 0);
    // Hue 10 shifted by -30 wraps to 340: (240, 0, 80).
    EXPECT_EQ(PixelAt(m_Strip, 10, 5), RGB(240, 0, 80));
    EXPECT_EQ(PixelAt(m_Strip, 300, 47), Shifted(RGB(255, 0, 0), -30, 0, 0));
    // Pixels the colour sheet leaves at the key keep the character's own.
    EXPECT_EQ(PixelAt(m_Strip, 11, 5), SourceColour(11, 96 + 5));
    EXPECT_EQ(PixelAt(m_Strip, 479, 0), SourceColour(479, 96));
    EXPECT_EQ(PixelAt(m_Strip, 480, 0), TEST_KEY);
}

TEST_F(RecolourTest, PureRedTurnedByAThirdOfTheCircleIsPureGreen)
{
    cDibSurface& colour = EditorPicture[EPIC_CHARACTER_COLOR1];
    ASSERT_EQ(colour.Create(480, 960, 24, 0), 1);
    FillSurface(colour, TEST_KEY);
    SetPixelAt(colour, 0, 48, RGB(255, 0, 0));
    DrawCharaCell_HSV(&m_Strip, 1, 120, 0, 0);
    EXPECT_EQ(PixelAt(m_Strip, 0, 0), RGB(0, 255, 0));
}

TEST_F(RecolourTest, ASmallerColourSheetIsReadOnlyWhereItExists)
{
    // Four columns and character 1's first ten rows: the rest keeps the character's pixels.
    cDibSurface& colour = EditorPicture[EPIC_CHARACTER_COLOR1];
    MakeSheet(colour, 4, 58);
    DrawCharaCell_HSV(&m_Strip, 1, 60, 0, 0);
    EXPECT_EQ(PixelAt(m_Strip, 3, 9), Shifted(SourceColour(3, 57), 60, 0, 0));
    EXPECT_EQ(PixelAt(m_Strip, 4, 9), SourceColour(4, 57));
    EXPECT_EQ(PixelAt(m_Strip, 3, 10), SourceColour(3, 58));
}

TEST_F(RecolourTest, ASmallerSurfaceTakesWhatFits)
{
    cDibSurface small;
    ASSERT_EQ(small.Create(100, 20, 24, 0), 1);
    DrawCharaCell_HSV(&small, 3, 45, 0, 0);
    EXPECT_EQ(PixelAt(small, 99, 19), Shifted(SourceColour(99, 3 * 48 + 19), 45, 0, 0));
    DrawEffectCell_HSV(&small, 5, 45, 0, 0);
    EXPECT_EQ(PixelAt(small, 99, 19), Shifted(SourceColour(99, 5 * 64 + 19), 45, 0, 0));
}

TEST_F(RecolourTest, EffectRowIsShiftedOverItsSixtyFourRows)
{
    cDibSurface strip;
    ASSERT_EQ(strip.Create(1024, 64, 24, 0), 1);
    // Effect 18: Effect2, row 2; the sheet is 512 wide.
    DrawEffectCell_HSV(&strip, 18, 200, -40, 30);
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 512; x += 13)
            ASSERT_EQ(PixelAt(strip, x, y), Shifted(SourceColour(x, 128 + y), 200, -40, 30)) << x << "," << y;
    EXPECT_EQ(PixelAt(strip, 512, 0), TEST_KEY);
    EXPECT_EQ(PixelAt(strip, 1023, 63), TEST_KEY);
}

TEST_F(RecolourTest, AMaskedSurfaceCopiesOnlyTheGraphic)
{
    // The preview surfaces keep masks: after the draw the key is transparent.
    cDibSurface& strip = EditorPicture[EPIC_WORK_STRIP48];
    DrawCharaCell_HSV(&strip, 1, 0, 0, 0);
    DrawPicture36Cells(&m_Target, 0, 0, 9, 2);
    EXPECT_EQ(PixelAt(m_Target, 10, 10), Shifted(SourceColour(9 * 48 + 10, 48 + 10), 0, 0, 0));
    EXPECT_EQ(PixelAt(m_Target, 48 + 10, 10), MARK);  // cell 10 lies past the 480-pixel row
}

}  // namespace

}  // namespace celldraw_test
