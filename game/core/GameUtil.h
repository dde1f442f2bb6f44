// Small helpers shared by the game's scenes, battle rules, AI and events: operator comparison, percent roll, line width, error close.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/Log.h"

// Operator codes of AI rules, event conditions and turn conditions.
enum COMPARE_OP
{
    CMP_EQUAL = 0,         // a == b
    CMP_NOT_EQUAL = 1,     // a != b
    CMP_AT_LEAST = 2,      // a >= b
    CMP_AT_MOST = 3,       // a <= b
    CMP_GREATER = 4,       // a > b
    CMP_LESS = 5,          // a < b
    CMP_MULTIPLE = 6,      // b == 0, or |a| is a multiple of b
    CMP_NOT_MULTIPLE = 7,  // b != 0 and |a| is not a multiple of b
};

// 1 when a and b stand in the relation of the operator code, else 0 (also for unknown codes).
int CompareByOperator(int32_t a, int32_t b, int nCode);

// One roll of rand() % 100 + 1 against p: false for p <= 0 (no number drawn), always true for p >= 100.
bool RandPercent(int32_t p);

// Display length of the longest line of a Shift-JIS text (lines end at a line feed); 0 for an empty text.
int MaxLineLength(const char* pszText);

// Writes the formatted text to the error-capture log (when enabled) and posts WM_CLOSE to the window.
void CloseOnError(HWND hWnd, const char* szFormat, ...) V2_PRINTF(2, 3);
