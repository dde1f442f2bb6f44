// Decimal text, text assignment, clamping, wrapping counters and percentage rolls.
#include "foundation/TextUtil.h"

#include <cmath>
#include <cstdlib>

namespace
{

// Widths beyond this are not meaningful for any display and would only
// allocate; the formatting helpers cut their texts well below it.
const int kMaxTextWidth = 4095;

// A percentage such as 2.3 is stored as 2.29999...; its integer part after
// scaling must still be 23, so the scaled value gets this much slack.
const double kScaleSlack = 1e-6;

// Beyond this many places the scaled threshold and the modulus leave the
// range that the 30-bit roll can cover.
const int kMaxPlaces = 7;

unsigned int Magnitude(int nValue)
{
    return nValue < 0 ? 0u - static_cast<unsigned int>(nValue) : static_cast<unsigned int>(nValue);
}

// One rand() (15 bits) while it covers the modulus, so short rolls draw the
// same numbers they always did; two combined rand() calls (30 bits) beyond.
long long RollBelow(long long nModulus)
{
    long long nRoll = std::rand();
    if (nModulus > RAND_MAX + 1LL)
        nRoll = (nRoll << 15) | std::rand();
    return nRoll % nModulus;
}

} // namespace

int CountDigits(unsigned int uValue)
{
    int nDigits = 1;
    while (uValue >= 10)
    {
        uValue /= 10;
        ++nDigits;
    }
    return nDigits;
}

int CountDigits_Signed(int nValue)
{
    return CountDigits(Magnitude(nValue));
}

void IntToText(std::string& strOut, int nValue, int nWidth, int bKeepZeros, int bPlus)
{
    int nDigits = CountDigits_Signed(nValue);
    if (nWidth != 0 && nWidth >= nDigits)
        nDigits = nWidth < kMaxTextWidth ? nWidth : kMaxTextWidth;

    std::string strDigits(static_cast<size_t>(nDigits), '0');
    unsigned int uRest = Magnitude(nValue);
    for (int i = nDigits - 1; i >= 0 && uRest != 0; --i)
    {
        strDigits[i] = static_cast<char>('0' + uRest % 10);
        uRest /= 10;
    }
    if (!bKeepZeros)
    {
        for (int i = 0; i < nDigits - 1 && strDigits[i] == '0'; ++i)
            strDigits[i] = ' ';
    }
    if (nValue < 0)
        strDigits.insert(0, 1, '-');
    else if (bPlus)
        strDigits.insert(0, 1, '+');
    strOut = strDigits;
}

void IntToText_ZeroPad(std::string& strOut, int nValue, int nWidth)
{
    IntToText(strOut, nValue, nWidth, 1, 0);
}

int CountLineChars(const char* pszText)
{
    int nCount = 0;
    while (pszText[nCount] != '\0' && pszText[nCount] != '\n')
        ++nCount;
    return nCount;
}

const char* SetString(std::string& strText, const char* pszSource)
{
    if (pszSource == nullptr)
    {
        strText.clear();
        return nullptr;
    }
    strText = pszSource;
    return strText.c_str();
}

int32_t ClampInt(int32_t* pnValue, int32_t nLow, int32_t nHigh)
{
    if (*pnValue < nLow)
        *pnValue = nLow;
    else if (*pnValue > nHigh)
        *pnValue = nHigh;
    return *pnValue;
}

int AddWrapInt(int* pnValue, int nDelta, int nLow, int nHigh)
{
    // Summed wide so that a step past the int range still wraps.
    const long long nSum = static_cast<long long>(*pnValue) + nDelta;
    if (nSum < nLow)
        *pnValue = nHigh;
    else if (nSum > nHigh)
        *pnValue = nLow;
    else
        *pnValue = static_cast<int>(nSum);
    return *pnValue;
}

bool PercentChance(double dPercent, int nPlaces)
{
    if (!(dPercent > 0.0))
        return false;
    if (nPlaces > kMaxPlaces)
        nPlaces = kMaxPlaces;
    long long nScale = 1;
    for (int i = 0; i < nPlaces; ++i)
        nScale *= 10;
    const long long nModulus = 100 * nScale;

    // Anything at or above 100 % always wins; capped so the cast stays exact.
    double dScaled = dPercent * static_cast<double>(nScale) + kScaleSlack;
    if (dScaled > static_cast<double>(nModulus))
        dScaled = static_cast<double>(nModulus);
    const long long nThreshold = static_cast<long long>(std::floor(dScaled));
    return nThreshold >= RollBelow(nModulus) + 1;
}
