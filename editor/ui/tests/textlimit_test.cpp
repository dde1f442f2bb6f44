// Text edit limits over Shift-JIS text: byte cuts, line measures, line breaking with the caret, refused changes.
#include "editor/ui/CtrlEdit.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/Sjis.h"

namespace textlimit_test {

namespace {

// True when no double-byte character of the text is cut off at its end.
bool EndsOnCharBoundary(const std::string& str)
{
    size_t i = 0;
    while (i < str.size())
        i += IsDoubleByteAt(str.c_str() + i) ? 2 : 1;
    return i == str.size() && (str.empty() || !IsDBCSLeadByteEx(932, static_cast<BYTE>(str.back())) ||
                               (str.size() >= 2 && IsDoubleByteAt(str.c_str() + str.size() - 2)));
}

TEST(TextCut, NeverEndsInHalfADoubleByteCharacter)
{
    const std::string strText = "aあい表b";  // 1 + 2 + 2 + 2 + 1 bytes
    struct
    {
        size_t nMax;
        const char* szExpected;
    } cases[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "aあ"}, {4, "aあ"}, {5, "aあい"}, {6, "aあい"},
                 {7, "aあい表"}, {8, "aあい表b"}, {100, "aあい表b"}};
    for (const auto& c : cases) {
        std::string str = strText;
        CutTextToBytes(str, c.nMax);
        EXPECT_EQ(str, c.szExpected) << c.nMax;
        EXPECT_TRUE(EndsOnCharBoundary(str)) << c.nMax;
    }
}

TEST(TextMeasure, DisplayCharactersMatchTheMessageTextCount)
{
    const char* texts[] = {"#P12.abcd", "あいう", "ab\r\ncd", "#p3x", "#P", "#Pあ", "表示#P1.", "a\nb"};
    for (const char* sz : texts) {
        std::string str = sz;
        EXPECT_EQ(MeasureText(str, 0, str.size(), 1), CountMessageTextLength(sz)) << sz;
        EXPECT_EQ(MeasureText(str, 0, str.size(), 0), static_cast<int>(str.size())) << sz;
    }
    // A party code with two digits and its point, then four letters: 5 display characters.
    EXPECT_EQ(MeasureText("#P12.abcd", 0, 9, 1), 5);
    // A double-byte character counts once in message-text mode and twice in bytes.
    EXPECT_EQ(MeasureText("あ", 0, 2, 1), 1);
    EXPECT_EQ(MeasureText("あ", 0, 2, 0), 2);
}

TEST(TextMeasure, UnitsKeepCodesAndCharactersWhole)
{
    std::string str = "#P12.aあ";
    EXPECT_EQ(TextUnitLength(str, 0, 1), 5u);
    EXPECT_EQ(TextUnitLength(str, 0, 0), 1u);
    EXPECT_EQ(TextUnitLength(str, 6, 0), 2u);
    EXPECT_EQ(SnapToCharBoundary(str, 7), 8u);
    EXPECT_EQ(SnapToCharBoundary(str, 6), 6u);
    EXPECT_EQ(SnapToCharBoundary(str, 99), 8u);
}

struct LIMIT_CASE
{
    const char* szName;
    TEXT_LIMITS limits;
    const char* szPrev;
    const char* szText;
    int nSelStart, nSelEnd;
    int bBackspace, bByProgram;
    const char* szExpected;
    int nExpStart, nExpEnd;
};

void PrintTo(const LIMIT_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

const LIMIT_CASE s_LimitCases[] = {
    // Line length 4, line count 3.
    {"FifthCharacterMovesToANewLine", {4, 3, 0}, "abcd", "abcde", 5, 5, 0, 0, "abcd\r\ne", 7, 7},
    {"OverflowJoinsTheNextLineAndTheCaretFollows", {4, 3, 0}, "abcd\r\nef", "abcdX\r\nef", 5, 5, 0, 0,
     "abcd\r\nXef", 7, 7},
    {"SelectionBehindTheRemovedBreakStays", {4, 3, 0}, "abcd\r\nef", "abcdX\r\nef", 5, 9, 0, 0, "abcd\r\nXef", 7, 9},
    {"CaretBeforeTheBreakStays", {4, 3, 0}, "abcd", "abXcd", 3, 3, 0, 0, "abXc\r\nd", 3, 3},
    {"ShortLinesUnchanged", {4, 3, 0}, "ab", "abc", 3, 3, 0, 0, "abc", 3, 3},
    {"EnterBeyondTheLineCountIsUndone", {4, 2, 0}, "ab\r\ncd", "ab\r\n\r\ncd", 4, 4, 0, 0, "ab\r\ncd", 4, 4},
    {"BackspaceOntoAFullLineIsUndone", {4, 3, 0}, "abcd\r\nef", "abcdef", 4, 4, 1, 0, "abcd\r\nef", 4, 4},
    {"BackspaceOntoAShorterLineJoins", {4, 3, 0}, "abc\r\nde", "abcde", 3, 3, 1, 0, "abcd\r\ne", 3, 3},
    {"BackspaceOntoASecondFullLineIsUndone", {4, 3, 0}, "x\r\nabcd\r\nef", "x\r\nabcdef", 7, 7, 1, 0,
     "x\r\nabcd\r\nef", 7, 7},
    {"LineBrokenByBackspaceWithoutTheKey", {4, 3, 0}, "abcd\r\nef", "abcdef", 4, 4, 0, 0, "abcd\r\nef", 6, 6},
    // Double-byte characters in byte mode: breaks fall between characters.
    {"DoubleByteLineBreaksBetweenCharacters", {4, 3, 0}, "あい", "あいう", 6, 6, 0, 0, "あい\r\nう", 8, 8},
    {"OddLineLengthLeavesTheCharacterWhole", {3, 3, 0}, "あ", "あい", 4, 4, 0, 0, "あ\r\nい", 6, 6},
    {"CharacterWiderThanTheLineStaysWhole", {1, 0, 0}, "", "あい", 4, 4, 0, 0, "あ\r\nい", 6, 6},
    // Message-text mode: display characters, codes kept whole.
    {"MessageModeCountsCharacters", {4, 3, 1}, "あいうえ", "あいうえお", 10, 10, 0, 0, "あいうえ\r\nお", 12, 12},
    {"MessageModePartyCodeCountsOnce", {4, 3, 1}, "#P12.abc", "#P12.abcd", 9, 9, 0, 0, "#P12.abc\r\nd", 11, 11},
    {"MessageModePartyCodeIsNeverSplit", {2, 3, 1}, "ab", "ab#P1.", 6, 6, 0, 0, "ab\r\n#P1.", 8, 8},
    // Every broken line is examined, so a pasted long line is laid out whole or refused.
    {"PastedLineBrokenIntoSeveral", {4, 0, 0}, "", "abcdefghij", 10, 10, 0, 0, "abcd\r\nefgh\r\nij", 14, 14},
    {"PasteBeyondTheLineCountIsUndone", {4, 2, 0}, "ab", "abcdefghij", 10, 10, 0, 0, "ab", 2, 2},
    // A refused change keeps the reported caret, moved out of a character and past a line feed.
    {"RefusedCaretLeavesTheCharacter", {4, 1, 0}, "あい", "xあい", 1, 1, 0, 0, "あい", 2, 2},
    {"RefusedCaretPassesTheLineFeed", {4, 2, 0}, "ab\r\ncd", "ab\r\ncd\r\nef", 3, 3, 0, 0, "ab\r\ncd", 4, 4},
    {"CaretBeyondTheEndMovesToTheEnd", {4, 2, 0}, "ab\r\ncd", "ab\r\ncd\r\nef", 10, 10, 0, 0, "ab\r\ncd", 6, 6},
    // A text set by the program is cut to the line length instead of refused.
    {"ProgramTextCutToTheLength", {8, 1, 0}, "abcdefghij", "abcdefghij", 0, 0, 0, 1, "abcdefgh", 0, 0},
    {"ProgramTextCutBetweenCharacters", {8, 1, 1}, "あいうえおかきくけこ", "あいうえおかきくけこ", 0, 0, 0, 1,
     "あいうえおかきく", 0, 0},
    {"ProgramTextCutInBytesBetweenCharacters", {7, 1, 0}, "あいうえお", "あいうえお", 0, 0, 0, 1, "あいう", 0, 0},
    // A stored text of more lines than the edit holds keeps its allowed lines whole.
    {"ProgramTextKeepsItsAllowedLines", {4, 2, 0}, "ab\r\ncd\r\nef", "ab\r\ncd\r\nef", 0, 0, 0, 1, "ab\r\ncd", 0, 0},
    {"ProgramTextBrokenThenCutAfterTheLastLine", {4, 2, 1}, "abcdefghij", "abcdefghij", 0, 0, 0, 1, "abcd\r\nefgh",
     0, 0},
    {"NoLimitsNoChange", {0, 0, 0}, "", "abcdefghij\r\n\r\n\r\n", 3, 3, 0, 0, "abcdefghij\r\n\r\n\r\n", 3, 3},
};

class TextLimits : public testing::TestWithParam<LIMIT_CASE>
{
};

TEST_P(TextLimits, TextAndCaretAfterTheChange)
{
    const LIMIT_CASE& c = GetParam();
    TEXT_EDIT_STATE state{c.szText, c.nSelStart, c.nSelEnd};
    ApplyTextLimits(c.limits, c.szPrev, c.bBackspace, c.bByProgram, state);
    EXPECT_EQ(state.strText, c.szExpected);
    EXPECT_EQ(state.nSelStart, c.nExpStart);
    EXPECT_EQ(state.nSelEnd, c.nExpEnd);
    EXPECT_TRUE(EndsOnCharBoundary(state.strText));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLimits, testing::ValuesIn(s_LimitCases),
                         [](const testing::TestParamInfo<LIMIT_CASE>& info) { return std::string(info.param.szName); });

}  // namespace

}  // namespace textlimit_test
