// Decimal text, text assignment, clamping, wrapping counters and percentage rolls.
#include "foundation/TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace textutil_test {

namespace
{

TEST(TextUtil, CountDigits)
{
    struct CASE { int nValue; int nDigits; };
    const CASE signedCases[] = {
        {0, 1}, {9, 1}, {-1, 1}, {10, 2}, {-10, 2}, {99999, 5},
        {INT_MAX, 10}, {INT_MIN, 10},
    };
    for (const CASE& c : signedCases)
    {
        SCOPED_TRACE(c.nValue);
        EXPECT_EQ(CountDigits_Signed(c.nValue), c.nDigits);
    }
    struct UCASE { unsigned int uValue; int nDigits; };
    const UCASE unsignedCases[] = {
        {0u, 1}, {9u, 1}, {10u, 2}, {999999999u, 9}, {1000000000u, 10}, {4294967295u, 10},
    };
    for (const UCASE& c : unsignedCases)
    {
        SCOPED_TRACE(c.uValue);
        EXPECT_EQ(CountDigits(c.uValue), c.nDigits);
    }
}

TEST(TextUtil, IntToText)
{
    struct CASE { int nValue; int nWidth; int bKeepZeros; int bPlus; const char* pszText; };
    const CASE cases[] = {
        {-5, 3, 0, 0, "-  5"},   // the sign goes in front of the blanks
        {7, 3, 1, 0, "007"},
        {1234, 2, 0, 0, "1234"}, // a smaller width never cuts digits
        {0, 0, 0, 1, "+0"},
        {5, 3, 0, 0, "  5"},
        {0, 3, 0, 0, "  0"},     // the last digit stays
        {0, 3, 1, 0, "000"},
        {-5, 3, 1, 0, "-005"},
        {100, 5, 0, 0, "  100"}, // only leading zeros become blanks
        {7, 3, 0, 1, "+  7"},
        {12, 0, 0, 1, "+12"},
        {-12, 0, 0, 1, "-12"},   // no plus before a negative value
        {5, -3, 1, 0, "5"},
        {INT_MIN, 0, 0, 0, "-2147483648"},
        {INT_MAX, 12, 1, 1, "+002147483647"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        std::string strOut = "old";
        IntToText(strOut, c.nValue, c.nWidth, c.bKeepZeros, c.bPlus);
        EXPECT_EQ(strOut, c.pszText);
    }
}

TEST(TextUtil, IntToTextZeroPad)
{
    std::string strOut;
    IntToText_ZeroPad(strOut, 7, 3);
    EXPECT_EQ(strOut, "007");
    IntToText_ZeroPad(strOut, 1234, 2);
    EXPECT_EQ(strOut, "1234");
    IntToText_ZeroPad(strOut, 0, 1);
    EXPECT_EQ(strOut, "0");
    IntToText_ZeroPad(strOut, -7, 3);
    EXPECT_EQ(strOut, "-007");
}

TEST(TextUtil, CountLineChars)
{
    EXPECT_EQ(CountLineChars(""), 0);
    EXPECT_EQ(CountLineChars("abc"), 3);
    EXPECT_EQ(CountLineChars("abc\ndef"), 3);
    EXPECT_EQ(CountLineChars("\nabc"), 0);
    EXPECT_EQ(CountLineChars("ソ表\n"), 4);
    EXPECT_EQ(CountLineChars("ab\r\n"), 3);
}

TEST(TextUtil, SetString)
{
    std::string strText = "old";
    EXPECT_EQ(SetString(strText, nullptr), nullptr);
    EXPECT_EQ(strText, "");

    const char* pszSource = "ソ表";
    const char* pszResult = SetString(strText, pszSource);
    EXPECT_EQ(strText, "ソ表");
    EXPECT_EQ(pszResult, strText.c_str());  // the copy, not the argument
    EXPECT_NE(pszResult, pszSource);
}

TEST(TextUtil, ClampInt)
{
    struct CASE { int32_t nValue, nLow, nHigh, nResult; };
    const CASE cases[] = {
        {-3, 0, 10, 0},
        {12, 0, 10, 10},
        {7, 0, 10, 7},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        {1, 5, 2, 5},   // low is tested first
        {9, 5, 2, 2},
        {3, 5, 2, 5},
        {INT_MIN, -1, 1, -1},
        {INT_MAX, -1, 1, 1},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nValue << " in " << c.nLow << ".." << c.nHigh);
        int32_t nValue = c.nValue;
        EXPECT_EQ(ClampInt(&nValue, c.nLow, c.nHigh), c.nResult);
        EXPECT_EQ(nValue, c.nResult);
    }
}

TEST(TextUtil, AddWrapInt)
{
    struct CASE { int nValue, nDelta, nLow, nHigh, nResult; };
    const CASE cases[] = {
        {5, 1, 0, 5, 0},
        {0, -1, 0, 5, 5},
        {2, 1, 0, 5, 3},
        {3, 3, 0, 5, 0},      // any sum above high becomes low
        {0, -7, 0, 5, 5},
        {4, 1, 0, 5, 5},
        {0, 0, 0, 0, 0},
        {INT_MAX, 1, 0, INT_MAX, 0},        // no overflow on the way
        {INT_MIN, -1, INT_MIN, 0, 0},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nValue << " + " << c.nDelta << " in " << c.nLow << ".." << c.nHigh);
        int nValue = c.nValue;
        EXPECT_EQ(AddWrapInt(&nValue, c.nDelta, c.nLow, c.nHigh), c.nResult);
        EXPECT_EQ(nValue, c.nResult);
    }
}

// The rolls of the C generator after srand(seed).
struct ROLLS
{
    explicit ROLLS(unsigned int uSeed)
    {
        std::srand(uSeed);
        for (int& n : anRand)
            n = std::rand();
        std::srand(uSeed);
    }
    int anRand[3];
};

TEST(TextUtil, PercentChanceOfNothingIsFalseWithoutARoll)
{
    for (double d : {0.0, -1.0, -0.001})
    {
        ROLLS rolls(7);
        EXPECT_FALSE(PercentChance(d, 1));
        EXPECT_EQ(std::rand(), rolls.anRand[0]);
    }
}

TEST(TextUtil, PercentChanceOneDecimalPlace)
{
    // 0.5 % with one place: 5 >= rand() % 1000 + 1, one rand() per roll.
    int nWins = 0;
    for (unsigned int uSeed = 1; uSeed <= 3000; ++uSeed)
    {
        ROLLS rolls(uSeed);
        const bool bExpected = 5 >= rolls.anRand[0] % 1000 + 1;
        ASSERT_EQ(PercentChance(0.5, 1), bExpected) << "seed " << uSeed;
        ASSERT_EQ(std::rand(), rolls.anRand[1]) << "seed " << uSeed;
        nWins += bExpected ? 1 : 0;
    }
    EXPECT_GT(nWins, 0);
}

// A chance of 3 senses x 0.7 % is 2.0999... as a double; its scaled integer
// part must still be 21, not 20.
TEST(TextUtil, PercentChanceTakesTheIntendedDecimals)
{
    const double dChance = 3 * 0.7;
    ASSERT_LT(dChance * 10, 21.0);  // the double product falls just short
    int nFound = 0;
    for (unsigned int uSeed = 1; uSeed <= 200000 && nFound < 3; ++uSeed)
    {
        ROLLS rolls(uSeed);
        if (rolls.anRand[0] % 1000 + 1 != 21)
            continue;
        ++nFound;
        EXPECT_TRUE(PercentChance(dChance, 1)) << "seed " << uSeed;
        std::srand(uSeed);
        EXPECT_FALSE(PercentChance(2.0, 1)) << "seed " << uSeed;
    }
    EXPECT_EQ(nFound, 3);
}

TEST(TextUtil, PercentChanceNoPlacesAndWholePercents)
{
    for (unsigned int uSeed = 1; uSeed <= 500; ++uSeed)
    {
        ROLLS rolls(uSeed);
        ASSERT_EQ(PercentChance(50, -2), 50 >= rolls.anRand[0] % 100 + 1) << "seed " << uSeed;
        std::srand(uSeed);
        ASSERT_EQ(PercentChance(37.9, 0), 37 >= rolls.anRand[0] % 100 + 1) << "seed " << uSeed;
        std::srand(uSeed);
        ASSERT_TRUE(PercentChance(100, 0));
        std::srand(uSeed);
        ASSERT_TRUE(PercentChance(250, 5));
        std::srand(uSeed);
        ASSERT_EQ(PercentChance(12.34, 2), 1234 >= rolls.anRand[0] % 10000 + 1) << "seed " << uSeed;
    }
}

// From three places on, the roll is built from two rand() calls (30 bits) so
// that it covers the whole modulus 100 * 10^n.
TEST(TextUtil, PercentChanceThreePlacesUsesAWideRoll)
{
    int nAboveRandMax = 0;
    for (unsigned int uSeed = 1; uSeed <= 3000; ++uSeed)
    {
        ROLLS rolls(uSeed);
        const long long nWide = (static_cast<long long>(rolls.anRand[0]) << 15) | rolls.anRand[1];
        const long long nRoll = nWide % 100000 + 1;
        nAboveRandMax += nRoll > RAND_MAX + 1 ? 1 : 0;
        ASSERT_EQ(PercentChance(50.0, 3), 50000 >= nRoll) << "seed " << uSeed;
        ASSERT_EQ(std::rand(), rolls.anRand[2]) << "seed " << uSeed;
        std::srand(uSeed);
        ASSERT_EQ(PercentChance(0.001, 3), nRoll == 1) << "seed " << uSeed;
    }
    // Rolls of the upper two thirds of the range do occur.
    EXPECT_GT(nAboveRandMax, 1000);
}

TEST(TextUtil, PercentChanceWideRollIsFair)
{
    std::srand(12345);
    int nWins = 0;
    const int nTries = 20000;
    for (int i = 0; i < nTries; ++i)
        nWins += PercentChance(25.0, 4) ? 1 : 0;
    // 25 % of 20000 is 5000; a 15-bit roll (at most 32768 of 1000000) would
    // win every time.
    EXPECT_NEAR(nWins, 5000, 300);
}

} // namespace

}  // namespace textutil_test
