// Small helpers shared by the game's scenes, battle rules, AI and events.
#include "game/core/GameUtil.h"

#include <cstdarg>
#include <cstdlib>
#include <string>

#include "foundation/Sjis.h"

namespace
{

// Whether |a| is a multiple of b (b != 0). Done in 64 bits: the magnitude of
// the most negative int32 and its remainder by -1 do not fit in 32.
bool IsMultipleOf(int32_t a, int32_t b)
{
    const int64_t nMagnitude = a < 0 ? -static_cast<int64_t>(a) : static_cast<int64_t>(a);
    return nMagnitude % static_cast<int64_t>(b) == 0;
}

} // namespace

int CompareByOperator(int32_t a, int32_t b, int nCode)
{
    switch (nCode) {
    case CMP_EQUAL:
        return a == b;
    case CMP_NOT_EQUAL:
        return a != b;
    case CMP_AT_LEAST:
        return a >= b;
    case CMP_AT_MOST:
        return a <= b;
    case CMP_GREATER:
        return a > b;
    case CMP_LESS:
        return a < b;
    case CMP_MULTIPLE:
        return b == 0 || IsMultipleOf(a, b);
    case CMP_NOT_MULTIPLE:
        return b != 0 && !IsMultipleOf(a, b);
    default:
        return 0;
    }
}

bool RandPercent(int32_t p)
{
    if (p <= 0)
        return false;
    return rand() % 100 + 1 <= p;
}

int MaxLineLength(const char* pszText)
{
    int nLongest = 0;
    std::string strLine;
    const char* p = pszText;
    for (;;) {
        if (*p == '\0' || *p == '\n') {
            const int nLength = CountMessageTextLength(strLine);
            if (nLength > nLongest)
                nLongest = nLength;
            if (*p == '\0')
                break;
            strLine.clear();
            ++p;
        } else if (IsDoubleByteAt(p)) {
            // A pair stays whole, whatever its second byte is.
            strLine.append(p, 2);
            p += 2;
        } else {
            strLine += *p++;
        }
    }
    return nLongest;
}

void CloseOnError(HWND hWnd, const char* szFormat, ...)
{
    if (IsECEnabled()) {
        std::string strText;
        va_list args;
        va_start(args, szFormat);
        FormatLimited(strText, FORMAT_BUFFER_SIZE - 1, szFormat, args);
        va_end(args);
        ECWriteLine(strText.c_str());
    }
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
}
