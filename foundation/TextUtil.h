// Decimal text, text assignment, clamping, wrapping counters and percentage rolls.
#pragma once

#include <cstdint>
#include <string>

// Number of decimal digits of the value's magnitude, 1 to 10 (0 has one).
int CountDigits_Signed(int nValue);
int CountDigits(unsigned int uValue);

// Writes the magnitude with at least nWidth digits (never fewer than it has).
// Without bKeepZeros, leading zeros before the last digit become blanks
// ("  5"); a negative value gets "-" in front ("-  5"); with bPlus a value of
// 0 or more gets "+" in front.
void IntToText(std::string& strOut, int nValue, int nWidth, int bKeepZeros, int bPlus);
void IntToText_ZeroPad(std::string& strOut, int nValue, int nWidth);

// Number of bytes before the first line feed or the end of the text.
int CountLineChars(const char* pszText);

// With NULL the text becomes empty and NULL is returned; otherwise the text
// becomes a copy and its own characters are returned.
const char* SetString(std::string& strText, const char* pszSource);

// Replaces a value below nLow by nLow, else one above nHigh by nHigh, and
// returns the stored value (low tested first).
int32_t ClampInt(int32_t* pnValue, int32_t nLow, int32_t nHigh);

// Adds nDelta; a sum below nLow becomes nHigh, one above nHigh becomes nLow.
// Returns the stored value.
int AddWrapInt(int* pnValue, int nDelta, int nLow, int nHigh);

// Percentage roll with nPlaces decimal places (p = 10^nPlaces): true when
// the integer part of dPercent * p is at least roll % (100 * p) + 1. The roll
// is one rand() up to two places and two rand() calls (30 bits) beyond.
bool PercentChance(double dPercent, int nPlaces);
