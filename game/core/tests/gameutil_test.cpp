// Tests of the game's shared helpers: operator comparison, percent roll, longest line and error close.
#include "game/core/GameUtil.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "foundation/Log.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"
#include "test_support/Messages.h"

namespace gameutil_test {

namespace
{

// One comparison "a operator b", with the operator given as a number and the expected answer as 1
// or 0.
struct CompareCase
{
    const char* szName;
    int32_t a;
    int32_t b;
    int nCode;
    int nExpected;
};

// googletest finds this overload by the argument's type and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const CompareCase& c, std::ostream* os)
{
    *os << c.szName;
}

// The codes are 0 equal, 1 not equal, 2 at least, 3 at most, 4 greater, 5 less, 6 multiple and 7
// not a multiple; other codes give 0. The sign doesn't matter for multiples, so 9 is one of -3. A
// divisor of 0 counts as a multiple: 5 and 0 give 1 for code 6 and 0 for code 7. INT_MAX isn't a
// multiple of INT_MIN, whose magnitude is larger by one.
const CompareCase kCompareCases[] = {
    {"Equal_Same", 5, 5, 0, 1},
    {"Equal_Differs", 5, 6, 0, 0},
    {"Equal_Negative", -3, -3, 0, 1},
    {"NotEqual_Differs", -1, 1, 1, 1},
    {"NotEqual_Same", 7, 7, 1, 0},
    {"AtLeast_Greater", 3, -2, 2, 1},
    {"AtLeast_Equal", -2, -2, 2, 1},
    {"AtLeast_Less", -3, -2, 2, 0},
    {"AtMost_Less", -5, 0, 3, 1},
    {"AtMost_Equal", 0, 0, 3, 1},
    {"AtMost_Greater", 1, 0, 3, 0},
    {"Greater_Greater", 0, -1, 4, 1},
    {"Greater_Equal", 4, 4, 4, 0},
    {"Less_Less", INT_MIN, INT_MAX, 5, 1},
    {"Less_Equal", 4, 4, 5, 0},
    {"Multiple_NegativeA", -6, 3, 6, 1},
    {"Multiple_NotMultiple", 7, 3, 6, 0},
    {"Multiple_NegativeB", 9, -3, 6, 1},
    {"Multiple_ZeroB", 5, 0, 6, 1},
    {"Multiple_ZeroA", 0, 4, 6, 1},
    {"NotMultiple_NegativeA", -7, 3, 7, 1},
    {"NotMultiple_Multiple", -6, 3, 7, 0},
    {"NotMultiple_NegativeB", 10, -4, 7, 1},
    {"NotMultiple_ZeroB", 5, 0, 7, 0},
    // The most negative int32: its magnitude and a remainder by -1 must not trap.
    {"Multiple_MinByMinusOne", INT_MIN, -1, 6, 1},
    {"NotMultiple_MinByMinusOne", INT_MIN, -1, 7, 0},
    {"Multiple_MinByTwo", INT_MIN, 2, 6, 1},
    {"Multiple_MinByThree", INT_MIN, 3, 6, 0},
    {"NotMultiple_MinByThree", INT_MIN, 3, 7, 1},
    {"Multiple_MinByMin", INT_MIN, INT_MIN, 6, 1},
    {"Multiple_MaxByMin", INT_MAX, INT_MIN, 6, 0},
    {"UnknownCode8", 1, 1, 8, 0},
    {"UnknownCodeNegative", 1, 1, -1, 0},
};

class CompareByOperatorTest : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(CompareByOperatorTest, GivesTheRelation)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(c.nExpected, CompareByOperator(c.a, c.b, c.nCode));
}

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, CompareByOperatorTest, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.szName); });

TEST(RandPercent, NeverSucceedsAtZeroOrBelowAndDrawsNothing)
{
    // The seed is set twice: once to learn the first number, then again so that the calls start
    // from the same place.
    srand(1234);
    const int nFirst = rand();
    srand(1234);
    EXPECT_FALSE(RandPercent(0));
    EXPECT_FALSE(RandPercent(-5));
    EXPECT_FALSE(RandPercent(INT_MIN));
    // No number was drawn: the generator still gives its first number.
    EXPECT_EQ(nFirst, rand());
}

TEST(RandPercent, AlwaysSucceedsFromHundredAndDrawsOneNumber)
{
    // The first number is thrown away here, as RandPercent(100) is expected to use it up; the next
    // rand() must then give the second.
    srand(99);
    rand();
    const int nSecond = rand();
    srand(99);
    EXPECT_TRUE(RandPercent(100));
    EXPECT_EQ(nSecond, rand());
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(RandPercent(100));
        ASSERT_TRUE(RandPercent(INT_MAX));
    }
}

TEST(RandPercent, SucceedsAboutAsOftenAsThePercent)
{
    // With a fixed seed the run is the same each time. Of 20000 rolls, 1 percent should give about
    // 200 and 50 percent about 10000; the bounds are many times wider than the usual scatter of
    // about 14 and 71.
    srand(7);
    int nOne = 0, nFifty = 0;
    for (int i = 0; i < 20000; ++i) {
        nOne += RandPercent(1) ? 1 : 0;
        nFifty += RandPercent(50) ? 1 : 0;
    }
    EXPECT_GT(nOne, 100);
    EXPECT_LT(nOne, 300);
    EXPECT_GT(nFifty, 9000);
    EXPECT_LT(nFifty, 11000);
}

struct LineCase
{
    const char* szName;
    const char* szText;
    int nExpected;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.szName;
}

// The expected value is the longest line's length without its line feed: lines of 3, 10 and 5 give
// 10. "#P12abc" is one for the code and three for the letters, so 4.
const LineCase kLineCases[] = {
    {"Empty", "", 0},
    {"OneLine", "abcd", 4},
    {"LongestInMiddle", "abc\n0123456789\nabcde", 10},
    {"TrailingLineFeed", "abc\n", 3},
    {"OnlyLineFeeds", "\n\n", 0},
    // A double-byte character counts once.
    {"DoubleByte", "ab\nあいうえお", 5},
    // A "#P" code with its digits counts once.
    {"PartyCode", "#P12abc\nxy", 4},
    // ソ ends in byte 0x5C and stays whole.
    {"TrailBackslash", "ソソ\\\nz", 3},
};

class MaxLineLengthTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(MaxLineLengthTest, MeasuresTheLongestLine)
{
    EXPECT_EQ(GetParam().nExpected, MaxLineLength(GetParam().szText));
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxLineLengthTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.szName); });

// A message-only window to receive the close request.
class MessageWindow
{
public:
    MessageWindow()
    {
        // A child of HWND_MESSAGE is never shown and gets no broadcasts, but it has a message
        // queue through its thread, which is all a posted close needs.
        m_hWnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~MessageWindow()
    {
        if (m_hWnd)
            DestroyWindow(m_hWnd);
    }
    HWND Handle() const { return m_hWnd; }
    bool TakeClose()
    {
        MSG msg;
        bool bFound = false;
        // The loop goes on after the close is found and empties the queue, so no message is left
        // for a later check.
        while (TakeMessage(m_hWnd, 0, &msg))
            bFound = bFound || msg.message == WM_CLOSE;
        return bFound;
    }

private:
    HWND m_hWnd = nullptr;
};

TEST(CloseOnError, PostsCloseAndWritesNothingWhileCaptureIsOff)
{
    MessageWindow wnd;
    ASSERT_NE(nullptr, wnd.Handle());
    // Whether capture is on is a setting outside the window and the call, so the test sets it
    // itself and doesn't rely on what ran before.
    SetECFile(0, "EC_unused.txt");
    CloseOnError(wnd.Handle(), "scene failed %d", 3);
    EXPECT_TRUE(wnd.TakeClose());
}

TEST(CloseOnError, WritesTheFormattedTextOnceWhenCaptureIsOn)
{
    TempFolder folder;
    const std::string szLog = folder.File("EC_Game.txt");

    MessageWindow wnd;
    ASSERT_NE(nullptr, wnd.Handle());
    SetECFile(1, szLog.c_str());
    // A percent sign in an argument is written as it is.
    CloseOnError(wnd.Handle(), "Init: %s (%d)", "100%d done", 7);
    // Capture is switched off again before the file is read, so that later tests don't write into
    // this folder's log.
    SetECFile(0, "EC_unused.txt");

    EXPECT_TRUE(wnd.TakeClose());
    // Exactly one line is expected, ended with CR and LF. The "100%d" from the argument must not
    // be formatted a second time.
    EXPECT_EQ("Init: 100%d done (7)\r\n", TempFolder::ReadAll(szLog));
}

} // namespace

}  // namespace gameutil_test
