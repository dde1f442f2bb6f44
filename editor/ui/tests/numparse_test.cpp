// Numeric edit input: cleaning, parsing with saturated digits, the shown text and the stored value for each value type.
#include "editor/ui/CtrlEdit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace numparse_test {

namespace {

// A table of typed texts is pushed through the numeric edit's pipeline: the text is parsed into a
// value, a pending flag and a display string, the value is clamped to the control's range, and the
// text to show is built from both results. A parameterized test runs that chain once per row,
// since each step uses the previous one's output. The plain tests after it check the helpers
// separately: character cleaning, key filtering, full-width conversion, decimal counting, type
// ranges and clamping.
struct NUM_CASE
{
    const char* szName;
    int nType;
    const char* szText;
    double dMin, dMax;
    // For real types this limits the parsed value, so "1.234" with 2 reads as 1.23, and it also
    // sets the digits of a clamped text, so 10 is shown as "10.00".
    int nDecimals;
    double dValue;         // what the text stands for
    int bPending;
    // In the integer rows this is filled just for a lone minus or a negative zero, with "-00"
    // reduced to "-0". Real rows carry the cleaned text.
    const char* szDisplay;
    double dStored;        // the bound variable after Store
    const char* szShown;   // what the edit shows while typing; null: it keeps its text
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NUM_CASE. Without it a failure would print the raw bytes of the struct.
void PrintTo(const NUM_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

// 400 nines exceed the largest double, about 1.8e308, so the text parses to infinity. It must be
// defined before s_Cases, which takes its c_str() during initialization and keeps the pointer.
const std::string s_strNines(400, '9');

// Two limits apply in turn: parsing saturates at the value type, then the clamp applies dMin and
// dMax. Short_AboveType reads "40000" as 32767 and stores 100. Int_LoneMinus reads 0 and stores 1,
// yet still shows "-", because a filled display string wins over the clamped number for integers.
const NUM_CASE s_Cases[] = {
    {"Int_AboveMax", VALUE_TYPE_INT, "150", 1, 99, 0, 150, 0, "", 99, "99"},
    {"Int_LoneMinus", VALUE_TYPE_INT, "-", 1, 99, 0, 0, 0, "-", 1, "-"},
    {"Int_Empty", VALUE_TYPE_INT, "", 1, 99, 0, 1, 1, "", 1, nullptr},
    {"Int_EmptyNegativeRange", VALUE_TYPE_INT, "", -10, 10, 0, 0, 1, "", 0, nullptr},
    {"Int_LeadingZeros", VALUE_TYPE_INT, "007", 1, 99, 0, 7, 0, "", 7, "7"},
    {"Int_TrailingPoint", VALUE_TYPE_INT, "1.", 1, 99, 0, 1, 0, "", 1, "1"},
    {"Int_DecimalsDropped", VALUE_TYPE_INT, "3.9", 0, 99, 0, 3, 0, "", 3, "3"},
    {"Int_DigitsBeyondType", VALUE_TYPE_INT, "99999999999999999999", 1, 99, 0, 2147483647.0, 0, "", 99, "99"},
    {"Int_NegativeBeyondType", VALUE_TYPE_INT, "-99999999999999999999", -10, 10, 0, -2147483648.0, 0, "", -10, "-10"},
    {"Int_OneAboveTypeMax", VALUE_TYPE_INT, "2147483648", INT_MIN, INT_MAX, 0, 2147483647.0, 0, "", 2147483647.0,
     "2147483647"},
    {"Int_TypeMin", VALUE_TYPE_INT, "-2147483648", INT_MIN, INT_MAX, 0, -2147483648.0, 0, "", -2147483648.0,
     "-2147483648"},
    {"Int_NegativeZero", VALUE_TYPE_INT, "-0", -10, 10, 0, 0, 0, "-0", 0, "-0"},
    {"Int_NegativeZeros", VALUE_TYPE_INT, "-00", -10, 10, 0, 0, 0, "-0", 0, "-0"},
    {"Int_Negative", VALUE_TYPE_INT, "-7", -10, 10, 0, -7, 0, "", -7, "-7"},
    {"Int_LettersDeleted", VALUE_TYPE_INT, "1a2b", 0, 99, 0, 12, 0, "", 12, "12"},
    {"Int_InnerMinusDeleted", VALUE_TYPE_INT, "1-2", 0, 99, 0, 12, 0, "", 12, "12"},
    {"Int_FullWidthDigitsDeleted", VALUE_TYPE_INT, "１２", 0, 99, 0, 0, 1, "", 0, nullptr},
    {"Int_FullWidthAmongDigits", VALUE_TYPE_INT, "3４5", 0, 99, 0, 35, 0, "", 35, "35"},
    {"UChar_AboveType", VALUE_TYPE_UCHAR, "300", 0, 255, 0, 255, 0, "", 255, "255"},
    {"UChar_Negative", VALUE_TYPE_UCHAR, "-5", 0, 255, 0, 0, 0, "", 0, "0"},
    {"UChar_EmptyReadsMinimum", VALUE_TYPE_UCHAR, "", 10, 200, 0, 10, 1, "", 10, nullptr},
    {"Short_AboveType", VALUE_TYPE_SHORT, "40000", -100, 100, 0, 32767, 0, "", 100, "100"},
    {"Short_BelowType", VALUE_TYPE_SHORT, "-40000", -100, 100, 0, -32768, 0, "", -100, "-100"},
    {"Double_MoreDecimalsThanStep", VALUE_TYPE_DOUBLE, "1.234", 0, 10, 2, 1.23, 0, "1.234", 1.23, "1.234"},
    {"Double_AboveMax", VALUE_TYPE_DOUBLE, "12.5", 0, 10, 2, 12.5, 0, "12.5", 10, "10.00"},
    {"Double_Negative", VALUE_TYPE_DOUBLE, "-0.5", -1, 1, 1, -0.5, 0, "-0.5", -0.5, "-0.5"},
    {"Double_ExponentDeleted", VALUE_TYPE_DOUBLE, "1e2", 0, 1000, 0, 12, 0, "12", 12, "12"},
    {"Double_EmptyReadsMinimum", VALUE_TYPE_DOUBLE, "", 0.5, 2, 1, 0.5, 1, "", 0.5, nullptr},
    {"Double_BeyondEveryRange", VALUE_TYPE_DOUBLE, s_strNines.c_str(), 0, 10, 2, HUGE_VAL, 0, s_strNines.c_str(), 10,
     "10.00"},
};

class NumberInput : public testing::TestWithParam<NUM_CASE>
{
};

TEST_P(NumberInput, ValueDisplayStoredAndShown)
{
    const NUM_CASE& c = GetParam();
    // An empty edit reads as the minimum if that is positive, otherwise as 0: range 1 to 99 gives
    // 1, range -10 to 10 gives 0.
    double dEmpty = c.dMin > 0 ? c.dMin : 0;
    NUMBER_PARSE parse = ParseNumberText(c.szText, c.nType, c.nDecimals, dEmpty);
    EXPECT_DOUBLE_EQ(parse.dValue, c.dValue);
    EXPECT_EQ(parse.bPending, c.bPending);
    EXPECT_EQ(parse.strDisplay, c.szDisplay);

    // The clamp works in place, so it gets a copy. The unclamped parse.dValue is needed below to
    // tell whether the range changed the number.
    double dStored = parse.dValue;
    ClampValue(dStored, c.dMin, c.dMax);
    EXPECT_DOUBLE_EQ(dStored, c.dStored);

    std::string strShown;
    // Pending input short-circuits the call, so the edit keeps its text. For "12.5" with maximum
    // 10 the changed flag is true and "10.00" replaces the text; "1.234" is within range and stays
    // as typed.
    bool bShown = !parse.bPending && MakeShownNumberText(dStored, dStored != parse.dValue, 0, c.nType, c.nDecimals,
                                                         parse.strDisplay, strShown);
    if (c.szShown) {
        ASSERT_TRUE(bShown);
        EXPECT_EQ(strShown, c.szShown);
    } else {
        EXPECT_FALSE(bShown);
    }
}

// The row names become part of the test names, so they must be unique and use just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NumberInput, testing::ValuesIn(s_Cases),
                         [](const testing::TestParamInfo<NUM_CASE>& info) { return std::string(info.param.szName); });

TEST(NumberInputText, CleaningKeepsDigitsPointAndLeadingMinus)
{
    struct
    {
        const char* szIn;
        // A minus counts as leading when no kept character precedes it, whatever was deleted
        // before it: "a-1" gives "-1" and "１-" gives "-". A second minus is dropped.
        const char* szOut;
    } cases[] = {{"-12.5", "-12.5"}, {"--1", "-1"}, {"a-1", "-1"}, {"1 2", "12"}, {"あ-1", "-1"},
                 {"表5", "5"}, {"１-", "-"}, {"+3", "3"}, {"", ""}};
    for (const auto& c : cases) {
        std::string str = c.szIn;
        CleanNumberText(str);
        EXPECT_EQ(str, c.szOut) << c.szIn;
    }
}

TEST(NumberInputText, ForcedRealValuesShowTheStepsDecimals)
{
    std::string str;
    // The third argument forces formatting, so the two decimals win over the display string "1.5".
    ASSERT_TRUE(MakeShownNumberText(1.5, 0, 1, VALUE_TYPE_DOUBLE, 2, "1.5", str));
    EXPECT_EQ(str, "1.50");
    // An unchanged, unforced real value with no display string yields no text, while the integer
    // below is still formatted from its number.
    EXPECT_FALSE(MakeShownNumberText(1.5, 0, 0, VALUE_TYPE_DOUBLE, 2, "", str));
    ASSERT_TRUE(MakeShownNumberText(-3, 0, 0, VALUE_TYPE_INT, 0, "", str));
    EXPECT_EQ(str, "-3");
}

TEST(NumberInputKeys, FilterLetsThroughNumberCharactersAndControlCodes)
{
    // Passing the filter doesn't mean a character survives: a space gets through here, but
    // CleanNumberText deletes it. Codes 8 and 1 are backspace and Ctrl+A.
    for (WPARAM w : {WPARAM('0'), WPARAM('9'), WPARAM('-'), WPARAM('.'), WPARAM(8), WPARAM(1), WPARAM(' '),
                     WPARAM('\'')})
        EXPECT_TRUE(IsNumberEditChar(w)) << w;
    // The rejected codes include close neighbours of accepted ones: '(' follows the apostrophe,
    // and '/' lies between '.' and '0'.
    for (WPARAM w : {WPARAM('('), WPARAM('+'), WPARAM('/'), WPARAM('a'), WPARAM('e'), WPARAM(0), WPARAM(127),
                     WPARAM(0x82)})
        EXPECT_FALSE(IsNumberEditChar(w)) << w;
}

// This conversion is the counterpart of CleanNumberText, which keeps ASCII digits and deletes
// full-width ones. Full-width minus and point are converted too.
TEST(NumberInputKeys, InputMethodFullWidthDigitsBecomeAscii)
{
    EXPECT_EQ(ConvertFullWidthNumber("１２"), "12");
    EXPECT_EQ(ConvertFullWidthNumber("－３．５"), "-3.5");
    EXPECT_EQ(ConvertFullWidthNumber("０９"), "09");
    // Everything else of the result is dropped, ASCII included.
    EXPECT_EQ(ConvertFullWidthNumber("あ1２x"), "2");
    EXPECT_EQ(ConvertFullWidthNumber(""), "");
    // A lone lead byte at the end is not a character.
    EXPECT_EQ(ConvertFullWidthNumber("２\x82"), "2");
}

TEST(NumberSteps, DecimalsFollowTheStep)
{
    struct
    {
        double dStep;
        // Steps such as 0.1 and 0.05 have no exact binary form, so the count must follow the short
        // decimal form and not the stored expansion. Whole steps and 0 give 0.
        int nDecimals;
    } cases[] = {{0.25, 2}, {0.1, 1}, {1, 0}, {0.05, 2}, {10, 0}, {0.125, 3}, {0, 0}, {12.5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CountDecimals(c.dStep), c.nDecimals) << c.dStep;
}

TEST(NumberSteps, TypeRanges)
{
    struct
    {
        int nCode;
        // The maximum comes first here, the reverse of NUM_CASE. VALUE_TYPE_OTHER returns -1 for
        // both, which is a marker and not a range to clamp with.
        double dMax, dMin;
    } cases[] = {{VALUE_TYPE_CHAR, 127, -128},          {VALUE_TYPE_UCHAR, 255, 0},
                 {VALUE_TYPE_SHORT, 32767, -32768},     {VALUE_TYPE_USHORT, 65535, 0},
                 {VALUE_TYPE_INT, 2147483647.0, -2147483648.0}, {VALUE_TYPE_UINT, 4294967295.0, 0},
                 {VALUE_TYPE_OTHER, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetTypeMax(c.nCode), c.dMax) << c.nCode;
        EXPECT_EQ(GetTypeMin(c.nCode), c.dMin) << c.nCode;
    }
    EXPECT_EQ(GetValueTypeName<int>(), VALUE_TYPE_INT);
    EXPECT_EQ(GetValueTypeName<unsigned char>(), VALUE_TYPE_UCHAR);
    EXPECT_EQ(GetValueTypeName<short>(), VALUE_TYPE_SHORT);
    EXPECT_EQ(GetValueTypeName<double>(), VALUE_TYPE_DOUBLE);
    // A type without its own code, such as long long, falls back to VALUE_TYPE_OTHER.
    EXPECT_EQ(GetValueTypeName<long long>(), VALUE_TYPE_OTHER);
}

TEST(NumberSteps, UpDownLimitsOfRealValuesSaturate)
{
    // Fractions are cut toward zero, so -3.5 gives -3. Values outside int, infinity included, must
    // be limited before the cast, because converting them directly is undefined in C++.
    EXPECT_EQ(ToWholeInt(12.9), 12);
    EXPECT_EQ(ToWholeInt(-3.5), -3);
    EXPECT_EQ(ToWholeInt(1e12), INT_MAX);
    EXPECT_EQ(ToWholeInt(-1e12), INT_MIN);
    EXPECT_EQ(ToWholeInt(HUGE_VAL), INT_MAX);
}

TEST(NumberSteps, ClampValueChangesTheVariableInPlace)
{
    unsigned char by = 250;
    // The result is delivered twice, as the return value and in the variable itself: 250 becomes
    // 200 in both.
    EXPECT_EQ(ClampValue<unsigned char>(by, 0, 200), 200);
    EXPECT_EQ(by, 200);
    short s = -5;
    ClampValue<short>(s, 1, 10);
    EXPECT_EQ(s, 1);
}

}  // namespace

}  // namespace numparse_test
