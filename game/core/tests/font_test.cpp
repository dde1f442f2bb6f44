// Font layout, symbol codes, character placement and measuring of mixed half- and full-width text.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/Font.h"

namespace font_test {

namespace
{

// One expected drawn cell: a character (its bytes) or a symbol (its number).
struct ExpectedCell
{
    const char* szChar;  // null for a symbol
    // Compared only when szChar is null; character rows hold 0 here as a filler.
    int32_t nSymbol;
    int x;
    int y;
};

struct LayoutCase
{
    const char* szName;
    const char* szText;
    int nPitch;
    // Passed to the layout only. MeasureFontText has no such setting, so shifted brackets do not
    // change the measured size.
    bool bBracketShift;
    std::vector<ExpectedCell> cells;
    // Includes the spaces, which take up room without giving a cell.
    int nWidth;   // measured
    int nHeight;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.szName;
}

class FontLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(FontLayout, CellsAndMeasure)
{
    const LayoutCase& c = GetParam();
    std::vector<FONT_CELL> cells;
    LayoutFontText(c.szText, c.nPitch, c.nPitch, c.bBracketShift, cells);
    // The loop below indexes the expected cells by the same number, so a different count has to
    // stop the test here.
    ASSERT_EQ(cells.size(), c.cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const ExpectedCell& e = c.cells[i];
        if (e.szChar) {
            EXPECT_EQ(cells[i].nKind, FONT_CELL_CHAR);
            // Wrapped in a string so that the characters are compared and not the pointers.
            EXPECT_EQ(std::string(cells[i].szChar), e.szChar);
        } else {
            EXPECT_EQ(cells[i].nKind, FONT_CELL_SYMBOL);
            EXPECT_EQ(cells[i].nSymbol, e.nSymbol);
        }
        EXPECT_EQ(cells[i].x, e.x);
        EXPECT_EQ(cells[i].y, e.y);
    }
    // Starting from -1 shows that both results are written even for empty text, which measures 0 x
    // 0.
    int nWidth = -1;
    int nHeight = -1;
    MeasureFontText(c.szText, c.nPitch, c.nPitch, nWidth, nHeight);
    EXPECT_EQ(nWidth, c.nWidth);
    EXPECT_EQ(nHeight, c.nHeight);
}

// Every character takes one pitch, whether half or full width, and a symbol code takes one pitch
// as a whole: "ab#P12 " is 4 x 16 = 64 wide but gives three cells. The height counts a line after
// each line feed, so a text ending in one has an empty last line: 3 x 16 = 48. The bracket shift
// moves only the bracket, by 4 at pitch 16; the next character stays on its grid position.
const LayoutCase kLayoutCases[] = {
    {"FullWidthPair", "漢字", 16, false, {{"漢", 0, 0, 0}, {"字", 0, 16, 0}}, 32, 16},
    {"HalfWidthPair", "ab", 16, false, {{"a", 0, 0, 0}, {"b", 0, 16, 0}}, 32, 16},
    {"MixedWidths", "Aあｱ1", 10, false, {{"A", 0, 0, 0}, {"あ", 0, 10, 0}, {"ｱ", 0, 20, 0}, {"1", 0, 30, 0}}, 40, 10},
    // Two letters, symbol 12 and a space: four cells.
    {"LettersSymbolSpace", "ab#P12 ", 16, false, {{"a", 0, 0, 0}, {"b", 0, 16, 0}, {nullptr, 12, 32, 0}}, 64, 16},
    {"LowerCaseCodeWithDot", "#p5.x", 16, false, {{nullptr, 5, 0, 0}, {"x", 0, 16, 0}}, 32, 16},
    {"HashWithoutDigitsIsText", "#Px", 10, false, {{"#", 0, 0, 0}, {"P", 0, 10, 0}, {"x", 0, 20, 0}}, 30, 10},
    // The number is the digits right after "#P"; the rest after the dot is text.
    {"DotInsideDigits", "#P1.2", 10, false, {{nullptr, 1, 0, 0}, {"2", 0, 10, 0}}, 20, 10},
    {"SpacesKeepTheirCells", "あ　い b", 16, false, {{"あ", 0, 0, 0}, {"い", 0, 32, 0}, {"b", 0, 64, 0}}, 80, 16},
    {"LineFeeds", "a\nbcd", 10, false, {{"a", 0, 0, 0}, {"b", 0, 0, 10}, {"c", 0, 10, 10}, {"d", 0, 20, 10}}, 30, 20},
    {"LongestLineWins", "あいう\n#P3x\n", 16, false, {{"あ", 0, 0, 0}, {"い", 0, 16, 0}, {"う", 0, 32, 0},
                                                     {nullptr, 3, 0, 16}, {"x", 0, 16, 16}}, 48, 48},
    {"BracketsShifted", "（a)", 16, true, {{"（", 0, 4, 0}, {"a", 0, 16, 0}, {")", 0, 36, 0}}, 48, 16},
    {"BracketsUnshifted", "｛{", 16, false, {{"｛", 0, 0, 0}, {"{", 0, 16, 0}}, 32, 16},
    // Second bytes in the ASCII range ('[' in the long-vowel mark, the backslash in ソ and 表)
    // stay with their first bytes.
    {"TrailBytesInTheAsciiRange", "ステータスソ表", 16, false,
     {{"ス", 0, 0, 0}, {"テ", 0, 16, 0}, {"ー", 0, 32, 0}, {"タ", 0, 48, 0}, {"ス", 0, 64, 0}, {"ソ", 0, 80, 0},
      {"表", 0, 96, 0}},
     112, 16},
    {"Empty", "", 16, false, {}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, FontLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.szName; });

// The result is the number of characters used up, 0 when there is no code. "#p0.." gives 4, since
// one dot belongs to the code and the second is left as text.
TEST(FontSymbolCode, ReadsDigitsAndOneDot)
{
    int32_t n = -1;
    EXPECT_EQ(ParseSymbolCode("#P12", n), 4);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(ParseSymbolCode("#p0..", n), 4);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ParseSymbolCode("#P", n), 0);
    EXPECT_EQ(ParseSymbolCode("#Q1", n), 0);
    EXPECT_EQ(ParseSymbolCode("P1", n), 0);
}

TEST(FontSymbolCode, HugeNumberSaturatesAndHasNoCell)
{
    int32_t n = 0;
    // All 14 digits are used up together with "#P", even though the number no longer fits. The
    // value stops at INT32_MAX instead of overflowing.
    EXPECT_EQ(ParseSymbolCode("#P99999999999999", n), 16);
    EXPECT_EQ(n, INT32_MAX);
    int sx = -1;
    int sy = -1;
    // A 160 x 160 sheet has 100 cells of 16 x 16, far fewer than this number.
    EXPECT_FALSE(GetSymbolCell(n, 16, 16, 160, 160, sx, sy));
}

TEST(FontSymbolCell, RowsAndColumnsOfTheSheet)
{
    int sx = -1;
    int sy = -1;
    // The sheet has 160 / 16 = 10 columns and 4 rows. Symbol 12 is in row 1, column 2, so its cell
    // starts at 32, 16; symbol 40 would start at y = 64, just below the sheet.
    ASSERT_TRUE(GetSymbolCell(12, 16, 16, 160, 64, sx, sy));
    EXPECT_EQ(sx, 32);
    EXPECT_EQ(sy, 16);
    ASSERT_TRUE(GetSymbolCell(9, 16, 16, 160, 64, sx, sy));
    EXPECT_EQ(sx, 144);
    EXPECT_EQ(sy, 0);
    // A sheet narrower than one cell has no symbols; a symbol below the sheet none either.
    EXPECT_FALSE(GetSymbolCell(0, 16, 16, 15, 64, sx, sy));
    EXPECT_FALSE(GetSymbolCell(40, 16, 16, 160, 64, sx, sy));
}

TEST(FontPlacement, FixedOffsetsAndCentring)
{
    int x = 0;
    int y = 0;
    // Half-width: pitch / 8 right, vertical pitch / 16 - 1 down.
    PlaceFontChar(100, 50, false, 16, 16, false, 0, 0, x, y);
    EXPECT_EQ(x, 102);
    EXPECT_EQ(y, 50);
    PlaceFontChar(0, 0, false, 32, 32, false, 0, 0, x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 1);
    // Integer division: 10 / 8 = 1 to the right, and 10 / 16 - 1 = -1, so small fonts move up by
    // one pixel.
    PlaceFontChar(0, 0, false, 10, 10, false, 0, 0, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);
    // Full-width: at the cell.
    PlaceFontChar(16, 0, true, 16, 16, false, 0, 0, x, y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 0);
    // Centred by the measured box, for both widths.
    PlaceFontChar(16, 0, false, 16, 16, true, 7, 13, x, y);
    // The middle of the cell less half the box, both halves truncated: 16 + 8 - 7 / 2 = 21, and 8
    // - 13 / 2 = 2 for y. A box as large as the pitch ends up at the cell's corner.
    EXPECT_EQ(x, 16 + 8 - 3);
    EXPECT_EQ(y, 8 - 6);
    PlaceFontChar(0, 0, true, 16, 16, true, 16, 16, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(FontDescriptors, FiveFontsOfTheGame)
{
    const int anHeight[FONT_COUNT] = {10, 10, 16, 16, 30};
    // Pitch and height are separate values: the last font is 30 high in cells of 32.
    const int anPitch[FONT_COUNT] = {10, 10, 16, 16, 32};
    const uint32_t adwColor[FONT_COUNT] = {0xFFFAFAFA, 0xFF5A5AA0, 0xFFFAFAFA, 0xFF5A5AA0, 0xFFFAFAFA};
    for (int i = 0; i < FONT_COUNT; ++i) {
        SCOPED_TRACE(i);
        const FONT_DESCRIPTOR& d = InitFontDescriptors[i];
        EXPECT_EQ(d.nCharWidth, 0);
        EXPECT_EQ(d.nCharHeight, anHeight[i]);
        EXPECT_EQ(d.nPitchX, anPitch[i]);
        EXPECT_EQ(d.nPitchY, anPitch[i]);
        EXPECT_EQ(d.dwColor, adwColor[i]);
        EXPECT_EQ(d.nWindow, SD_WINDOW);
        EXPECT_EQ(d.nBorder, 1);
        EXPECT_EQ(d.dwFrameColor, 0xFFFAFAFAu);
        EXPECT_EQ(d.nSymbol, SD_SYMBOL);
        EXPECT_EQ(d.nReserved, 0);
    }
}

TEST(FontMeasure, WindowTextMeasureMatchesTextMeasure)
{
    // Measuring needs only the two pitches, so the font is used here without being created first.
    Font font;
    font.m_nPitchX = 16;
    font.m_nPitchY = 16;
    const FONT_SIZE a = font.Measure("42");
    // Null is passed for the window, and the result must still equal Measure: two characters of
    // 16, so 32 x 16.
    const FONT_SIZE b = font.MeasureText(nullptr, "42");
    EXPECT_EQ(a.nWidth, 32);
    EXPECT_EQ(a.nHeight, 16);
    EXPECT_EQ(b.nWidth, a.nWidth);
    EXPECT_EQ(b.nHeight, a.nHeight);
}

} // namespace

}  // namespace font_test
