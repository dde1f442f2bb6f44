// Shift-JIS character tests and the display length of message texts.
#include "foundation/Sjis.h"

#include <windows.h>

#include <array>
#include <cstring>

namespace
{

const UINT kCodePage = 932;

// Lead bytes of code page 932, read once from the system's tables.
const std::array<bool, 256>& LeadByteTable()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int b = 1; b < 256; ++b)
            t[b] = IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(b)) != FALSE;
        return t;
    }();
    return table;
}

bool IsTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

bool IsPartyCodeStart(const char* p)
{
    return p[0] == '#' && (p[1] == 'P' || p[1] == 'p');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool IsDoubleByteAt(const char* pszPos)
{
    const unsigned char byLead = static_cast<unsigned char>(pszPos[0]);
    if (byLead == 0 || !LeadByteTable()[byLead])
        return false;
    return IsTrailByte(static_cast<unsigned char>(pszPos[1]));
}

int ParsePartyTextCode(const char* pszPos, std::string& strDigits)
{
    if (!IsPartyCodeStart(pszPos))
        return 0;
    bool bAny = false;
    // Lead bytes are passed one byte at a time: the trail byte after one is
    // looked at again and ends the code unless it starts a pair itself.
    for (const char* p = pszPos + 2; *p != '\0'; ++p)
    {
        if (IsDoubleByteAt(p) || *p == '.')
            continue;
        if (!IsDigit(*p))
            break;
        strDigits += *p;
        bAny = true;
    }
    return bAny ? 1 : 0;
}

int MessageTextCharAt(const char* pszPos, int* pnCells)
{
    std::string strDigits;
    if (IsDoubleByteAt(pszPos))
    {
        *pnCells = 1;
        return 2;
    }
    if (ParsePartyTextCode(pszPos, strDigits))
    {
        // The code spans "#P" and as many bytes as it has digits, then
        // one closing '.'; this is how the text drawing steps over it.
        int nBytes = 2 + static_cast<int>(strDigits.size());
        if (pszPos[nBytes] == '.')
            ++nBytes;
        *pnCells = 1;
        return nBytes;
    }
    *pnCells = *pszPos == '\n' ? 0 : 1;
    return 1;
}

int CountMessageTextLength(const char* pszText)
{
    int nCells = 0;
    for (const char* p = pszText; *p != '\0';)
    {
        int nCharCells = 0;
        p += MessageTextCharAt(p, &nCharCells);
        nCells += nCharCells;
    }
    return nCells;
}

std::string SubstringToGlobalMbcs(const std::string& strText, int nStart, int nLength)
{
    if (nStart < 0)
    {
        nLength += nStart;
        nStart = 0;
    }
    const char* p = strText.c_str();
    const char* pEnd = p + std::strlen(p);
    // Cells before the start are stepped over whole characters at a time.
    for (int nCells = 0; p < pEnd && nCells < nStart;)
    {
        int nCharCells = 0;
        p += MessageTextCharAt(p, &nCharCells);
        nCells += nCharCells;
    }
    const char* pFirst = p;
    for (int nCells = 0; p < pEnd && nCells < nLength;)
    {
        int nCharCells = 0;
        const int nBytes = MessageTextCharAt(p, &nCharCells);
        if (nCells + nCharCells > nLength)
            break;
        p += nBytes;
        nCells += nCharCells;
    }
    return std::string(pFirst, p);
}

int CountLines(const char* pszText)
{
    if (*pszText == '\0')
        return 0;
    // A trail byte is never 0x0A, so every line feed byte ends a line.
    int nLines = 1;
    for (const char* p = pszText; *p != '\0'; ++p)
    {
        if (*p == '\n')
            ++nLines;
    }
    return nLines;
}
