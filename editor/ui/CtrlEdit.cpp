// Numeric edits, the slider and the limited text edit: number parsing, Shift-JIS-safe text limits and the edit windows' subclassing.
#include "editor/ui/CtrlEdit.h"

#include <imm.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/ui/Dlg.h"
#include "editor/ui/Subclass.h"
#include "editor/ui/KeyHook.h"
#include "foundation/Sjis.h"

namespace {

// Filters and parses typed numbers, keeps edited text within byte and line limits, and runs the
// slider and text-edit controls. Keys and IME results pass NumberEditProc; ParseNumberText cleans
// and limits the text, and MakeShownNumberText picks what a box shows. For text,
// CTRL_EDITSTR_CLASS::OnChange reads the box and selection, lets ApplyTextLimits correct them
// against m_strPrev, writes them back and keeps the result as the next m_strPrev. Offsets are
// bytes of Shift-JIS text, so GetEditSelBytes and SetEditSelBytes translate for edits that count
// characters.
LRESULT CALLBACK NumberEditProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
const WND_SUBCLASS EDITVAL_SUBCLASS = {"CTRL_EDITVAL_CLASS", "CTRL_EDITVAL_CLASS_PREV", &NumberEditProc};

// Longer digit runs only need to be known as "beyond every type".
constexpr long long SATURATED_DIGITS = 100000000000LL;

// Work buffer of the dialog-item text reads.
constexpr int ITEM_TEXT_MAX = 4195;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits up to the first other character, saturating instead of wrapping.
long long ReadDigitsSaturated(const char* lp)
{
    long long nValue = 0;
    for (; IsDigit(*lp); ++lp) {
        // Once the value reaches the bound, further digits are read but not added. The result
        // stays below ten times the bound, which fits a long long and exceeds the largest type
        // limit of 4294967295.
        if (nValue < SATURATED_DIGITS)
            nValue = nValue * 10 + (*lp - '0');
    }
    return nValue;
}

// atoi's reading of a cleaned text, without its overflow.
long long ReadIntegerSaturated(const char* lp)
{
    if (*lp == '-')
        return -ReadDigitsSaturated(lp + 1);
    return ReadDigitsSaturated(lp);
}

// Builds the format first, "%.3lf" for three decimals, then prints with it. snprintf returns the
// full length needed, so a text that does not fit is printed again into a buffer of that size plus
// the terminator.
std::string FormatReal(double dValue, int nDecimals)
{
    char szFormat[32];
    snprintf(szFormat, sizeof(szFormat), "%%.%dlf", nDecimals);
    std::vector<char> vBuf(1024);
    int nLen = snprintf(vBuf.data(), vBuf.size(), szFormat, dValue);
    if (nLen >= static_cast<int>(vBuf.size())) {
        vBuf.resize(static_cast<size_t>(nLen) + 1);
        snprintf(vBuf.data(), vBuf.size(), szFormat, dValue);
    }
    return std::string(vBuf.data());
}

LRESULT CALLBACK NumberEditProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Without a stored previous procedure there is nothing to pass messages on to, so the system
    // default handles them.
    if (!GetSubclassPrev(hWnd, EDITVAL_SUBCLASS))
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CHAR:
        if (!IsNumberEditChar(wParam))
            return 0;
        break;
    case WM_IME_COMPOSITION:
        // A finished composition is taken over here instead of going to the edit, which would
        // insert its full-width characters unfiltered.
        if (lParam & GCS_RESULTSTR) {
            const IME_FUNCS& ime = GetImeFuncs();
            char szResult[1025] = "";
            if (HIMC hImc = ime.pfnGetContext(hWnd)) {
                LONG nLen = ime.pfnGetCompositionString(hImc, GCS_RESULTSTR, szResult, 1024);
                // The string comes back without a terminator. An error or an odd length ends the
                // buffer at 0, so nothing is typed.
                szResult[nLen > 0 && nLen <= 1024 ? nLen : 0] = '\0';
                ime.pfnReleaseContext(hWnd, hImc);
            }
            for (char c : ConvertFullWidthNumber(szResult))
                SendMessageA(hWnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
            return 0;
        }
        break;
    }
    return CallSubclassPrev(hWnd, EDITVAL_SUBCLASS, uMsg, wParam, lParam);
}

// -1 not known yet, 0 the system's edits count bytes, 1 characters.
int s_nEditCountsChars = -1;

// Stepping by single bytes is enough: the scan stops at the first lead byte, so it never starts on
// a trail byte.
bool HasDoubleByte(const std::string& strText)
{
    for (size_t i = 0; i < strText.size(); ++i) {
        if (IsDoubleByteAt(strText.c_str() + i))
            return true;
    }
    return false;
}

// An offset in the middle of a double-byte character counts that character in full. CharsToBytes
// goes the other way.
size_t CountChars(const std::string& strText, size_t nBytes)
{
    size_t nChars = 0;
    for (size_t i = 0; i < nBytes && i < strText.size(); i += TextUnitLength(strText, i, 0))
        ++nChars;
    return nChars;
}

size_t CharsToBytes(const std::string& strText, size_t nChars)
{
    size_t i = 0;
    for (size_t n = 0; n < nChars && i < strText.size(); ++n)
        i += TextUnitLength(strText, i, 0);
    return i;
}

// Whether this system's edits give positions in characters: the whole
// selection of a text with double-byte characters tells it.
bool EditCountsChars(HWND hEdit, const std::string& strText)
{
    if (s_nEditCountsChars >= 0)
        return s_nEditCountsChars == 1;
    // Without double-byte characters the two ways of counting agree, so the answer does not matter
    // yet and is not stored. The first text that can tell settles it for all edits.
    if (!HasDoubleByte(strText))
        return false;
    DWORD dwStart = 0, dwEnd = 0, dwAllStart = 0, dwAllEnd = 0;
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    // Selects everything, reads where the selection ends and puts the old one back. For a text of
    // one double-byte character and one digit, an end of 3 means bytes and 2 means characters.
    // strText must therefore be exactly what the edit holds.
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwAllStart), reinterpret_cast<LPARAM>(&dwAllEnd));
    SendMessageA(hEdit, EM_SETSEL, dwStart, dwEnd);
    s_nEditCountsChars = dwAllEnd == strText.size() ? 0 : 1;
    return s_nEditCountsChars == 1;
}

// Longest start of the line [nBegin, nEnd) that is not longer than nLength;
// at least one character, so a break always moves on.
size_t FitLine(const std::string& strText, size_t nBegin, size_t nEnd, int nLength, int bMessageText)
{
    size_t nPos = nBegin;
    int nWidth = 0;
    while (nPos < nEnd) {
        size_t nUnit = TextUnitLength(strText, nPos, bMessageText);
        // A unit must not reach past the line's end, or the width would include part of what
        // follows.
        if (nPos + nUnit > nEnd)
            nUnit = nEnd - nPos;
        int nUnitWidth = MeasureText(strText, nPos, nPos + nUnit, bMessageText);
        if (nWidth + nUnitWidth > nLength)
            break;
        nWidth += nUnitWidth;
        nPos += nUnit;
    }
    // Even when the first character is wider than the limit it is taken; a fit of zero would make
    // BreakLongLines insert breaks at the same place forever.
    if (nPos == nBegin && nBegin < nEnd)
        nPos += TextUnitLength(strText, nBegin, bMessageText);
    return nPos < nEnd ? nPos : nEnd;
}

// Cuts the text before the line break that ends line nLines.
void CutAfterLines(std::string& strText, int nLines)
{
    size_t nPos = 0;
    for (int n = 0; n < nLines; ++n) {
        nPos = strText.find('\n', nPos);
        if (nPos == std::string::npos)
            return;
        ++nPos;
    }
    size_t nEnd = nPos - 1;
    if (nEnd > 0 && strText[nEnd - 1] == '\r')
        --nEnd;
    strText.erase(nEnd);
}

// A position exactly at the insertion moves too, so a caret at the break ends up at the front of
// the new line.
void ShiftForInsert(int32_t& nPos, size_t nAt, int nBytes)
{
    if (nPos >= static_cast<int32_t>(nAt))
        nPos += nBytes;
}

// Positions behind the erased bytes move back by their number; one inside them falls to where they
// began.
void ShiftForErase(int32_t& nPos, size_t nAt, int nBytes)
{
    if (nPos >= static_cast<int32_t>(nAt + nBytes))
        nPos -= nBytes;
    else if (nPos > static_cast<int32_t>(nAt))
        nPos = static_cast<int32_t>(nAt);
}

// A line break inside a line that is too long; the line's own break goes,
// so that the overflow joins the front of the next line. Returns the start
// of the next line.
size_t BreakLine(TEXT_EDIT_STATE& state, size_t nFit, size_t nEnd, bool bLast)
{
    // With a limit of 3, "abcd\r\nef" first becomes "abc\r\nd\r\nef". The old break now lies 2
    // bytes further on, at 6, and is erased, giving "abc\r\ndef"; the next line starts at 5. The
    // selection is shifted after each of the two changes, so it stays with its characters.
    state.strText.insert(nFit, "\r\n");
    ShiftForInsert(state.nSelStart, nFit, 2);
    ShiftForInsert(state.nSelEnd, nFit, 2);
    if (!bLast) {
        size_t nOld = nEnd + 2;
        int nBreak = state.strText.compare(nOld, 2, "\r\n") == 0 ? 2 : 1;
        state.strText.erase(nOld, static_cast<size_t>(nBreak));
        ShiftForErase(state.nSelStart, nOld, nBreak);
        ShiftForErase(state.nSelEnd, nOld, nBreak);
    }
    return nFit + 2;
}

void BreakLongLines(const TEXT_LIMITS& limits, TEXT_EDIT_STATE& state)
{
    std::string& str = state.strText;
    size_t nBegin = 0;
    // With a line limit, no more lines than that are examined. This is enough for the caller: a
    // break made in the last permitted line already takes the text over the limit.
    for (int nLine = 0; limits.nLineCount <= 0 || nLine < limits.nLineCount; ++nLine) {
        size_t nEnd = str.find('\r', nBegin);
        bool bLast = nEnd == std::string::npos;
        if (bLast)
            nEnd = str.size();
        size_t nFit = FitLine(str, nBegin, nEnd, limits.nLineLength, limits.bMessageText);
        if (nFit < nEnd) {
            // A broken last line goes on being examined on its new line.
            nBegin = BreakLine(state, nFit, nEnd, bLast);
            continue;
        }
        if (bLast)
            break;
        nBegin = nEnd + 1;
        // A '\r' ends the line; the '\n' after it is skipped if present, so that it does not count
        // as the start of the next line.
        if (nBegin < str.size() && str[nBegin] == '\n')
            ++nBegin;
    }
}

// Backspace that joined a line onto one that is already full.
bool IsJoinOntoFullLine(const TEXT_LIMITS& limits, const std::string& strPrev, const TEXT_EDIT_STATE& state)
{
    // The new text must be exactly one "\r\n" shorter, have fewer lines and show a bare caret;
    // other deletions are not a join.
    if (limits.nLineLength <= 0 || state.nSelStart != state.nSelEnd || state.strText.size() + 2 != strPrev.size() ||
        CountLines(state.strText) >= CountLines(strPrev))
        return false;
    size_t nCaret = state.nSelStart < 0 ? 0 : static_cast<size_t>(state.nSelStart);
    std::string strBefore = strPrev.substr(0, nCaret < strPrev.size() ? nCaret : strPrev.size());
    size_t nBreak = strBefore.rfind('\n');
    size_t nLineStart = nBreak == std::string::npos ? 0 : nBreak + 1;
    // The text before the caret is the same in both versions, so the upper line can be measured in
    // the old one. With a limit of 3, joining "abc" and "d" finds width 3 and counts as full.
    // Otherwise BreakLongLines would split the line again and pull the line below up behind "d".
    return MeasureText(strBefore, nLineStart, strBefore.size(), limits.bMessageText) >= limits.nLineLength;
}

void PlaceCaret(const std::string& strText, int32_t& nPos)
{
    if (nPos < 0)
        nPos = 0;
    if (nPos > static_cast<int32_t>(strText.size()))
        nPos = static_cast<int32_t>(strText.size());
    // Between '\r' and '\n' is no place for a caret, so it goes behind the pair.
    if (nPos < static_cast<int32_t>(strText.size()) && strText[static_cast<size_t>(nPos)] == '\n')
        ++nPos;
    nPos = static_cast<int32_t>(SnapToCharBoundary(strText, static_cast<size_t>(nPos)));
}

}  // namespace

std::string ReadWindowText(HWND hWnd)
{
    int nLen = hWnd ? GetWindowTextLengthA(hWnd) : 0;
    if (nLen <= 0)
        return std::string();
    std::vector<char> vBuf(static_cast<size_t>(nLen) + 1);
    GetWindowTextA(hWnd, vBuf.data(), nLen + 1);
    // Built up to the terminator, because the length asked for beforehand may be larger than the
    // text that arrives.
    return std::string(vBuf.data());
}

// ===========================================================================
// Numbers
// ===========================================================================

double GetTypeMax(int nCode)
{
    // Doubles hold each of these limits exactly, the unsigned 32-bit one included. An unknown code
    // gives -1 here and in GetTypeMin, so ParseNumberText would turn each whole number into -1.
    switch (nCode) {
    case VALUE_TYPE_CHAR: return 127;
    case VALUE_TYPE_UCHAR: return 255;
    case VALUE_TYPE_SHORT: return 32767;
    case VALUE_TYPE_USHORT: return 65535;
    case VALUE_TYPE_INT: return 2147483647.0;
    case VALUE_TYPE_UINT: return 4294967295.0;
    default: return -1;
    }
}

double GetTypeMin(int nCode)
{
    switch (nCode) {
    case VALUE_TYPE_CHAR: return -128;
    case VALUE_TYPE_UCHAR: return 0;
    case VALUE_TYPE_SHORT: return -32768;
    case VALUE_TYPE_USHORT: return 0;
    case VALUE_TYPE_INT: return -2147483648.0;
    case VALUE_TYPE_UINT: return 0;
    default: return -1;
    }
}

// Counts the decimals needed to show a step, up to ten. 0.25 prints as "0.2500000000": 12
// characters less 8 trailing zeros, 1 whole digit and the point leave 2.
int CountDecimals(double dStep)
{
    char szText[1024];
    snprintf(szText, sizeof(szText), "%.10lf", dStep);
    int nLen = static_cast<int>(strlen(szText));
    int nZeros = 0;
    // Stopping at ten zeros keeps the count within the decimals: a step of 10 ends in eleven zeros
    // apart from the point, and its whole part must not be eaten.
    while (nZeros < 10 && nZeros < nLen && szText[nLen - 1 - nZeros] == '0')
        ++nZeros;
    const char* lp = szText[0] == '-' ? szText + 1 : szText;
    int nWholeDigits = 0;
    while (IsDigit(lp[nWholeDigits]))
        ++nWholeDigits;
    int nSign = lp != szText ? 1 : 0;
    int nDecimals = nLen - nSign - nZeros - nWholeDigits - 1;
    return nDecimals < 0 ? 0 : nDecimals;
}

bool IsNumberEditChar(WPARAM wChar)
{
    // The range from 1 to 39 lets control codes such as Ctrl+C (3) and Ctrl+V (22) reach the edit.
    // It also admits a space and some punctuation, which CleanNumberText drops when the text is
    // parsed.
    return wChar == '-' || wChar == '.' || (wChar >= '0' && wChar <= '9') || wChar == 8 ||
           (wChar >= 1 && wChar <= 39);
}

std::string ConvertFullWidthNumber(const char* szResult)
{
    static const struct
    {
        const char* szWide;
        char cAscii;
    } s_Map[] = {{"０", '0'}, {"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'}, {"５", '5'},
                 {"６", '6'}, {"７", '7'}, {"８", '8'}, {"９", '9'}, {"－", '-'}, {"．", '.'}};
    std::string strOut;
    for (const char* lp = szResult; lp && *lp;) {
        // Single-byte characters are skipped, so only full-width digits, minus and point come
        // through; other double-byte characters are passed over as a pair.
        if (!IsDoubleByteAt(lp)) {
            ++lp;
            continue;
        }
        for (const auto& m : s_Map) {
            // Two bytes are compared, so the literals above must be compiled to the same
            // double-byte encoding as the input.
            if (lp[0] == m.szWide[0] && lp[1] == m.szWide[1])
                strOut += m.cAscii;
        }
        lp += 2;
    }
    return strOut;
}

void CleanNumberText(std::string& strText)
{
    std::string strOut;
    for (size_t i = 0; i < strText.size();) {
        if (IsDoubleByteAt(strText.c_str() + i)) {
            i += 2;
            continue;
        }
        char c = strText[i++];
        // A minus counts only before anything else was kept: "a-1 2-3" becomes "-123". Several
        // points may remain; the number readers stop at the one they cannot use.
        if (IsDigit(c) || c == '.' || (c == '-' && strOut.empty()))
            strOut += c;
    }
    strText.swap(strOut);
}

NUMBER_PARSE ParseNumberText(const char* szText, int nTypeCode, int nDecimals, double dEmptyValue)
{
    NUMBER_PARSE parse;
    std::string strText = szText ? szText : "";
    if (!strText.empty())
        CleanNumberText(strText);
    if (strText.empty()) {
        // Nothing usable is left, as after clearing the box. The caller gets the value for an
        // empty box, with a mark that no number has been typed yet.
        parse.bPending = 1;
        parse.dValue = dEmptyValue;
        return parse;
    }
    if (IsRealTypeCode(nTypeCode)) {
        double dValue = strtod(strText.c_str(), nullptr);
        // Rounded to the shown decimals as the text would read back.
        if (std::isfinite(dValue))
            dValue = strtod(FormatReal(dValue, nDecimals).c_str(), nullptr);
        parse.dValue = dValue;
        // The typed text is handed back for display, so an unfinished "1." is not rewritten under
        // the caret.
        parse.strDisplay = strText;
        return parse;
    }
    // Reading ends at the first point, so "12.7" in a whole-number box gives 12.
    long long nValue = ReadIntegerSaturated(strText.c_str());
    static const std::string s_strMinus("-"), s_strMinusZero("-0");
    if (strText == s_strMinus)
        parse.strDisplay = s_strMinus;
    else if (strText[0] == '-' && ReadDigitsSaturated(strText.c_str() + 1) == nValue)
        parse.strDisplay = s_strMinusZero;  // a negative zero stays while typing
    double dValue = static_cast<double>(nValue);
    // Clamped to the type, not to the control's own range: 300 in an unsigned char box becomes
    // 255. The display text is dropped so that the limit itself is shown.
    if (dValue > GetTypeMax(nTypeCode)) {
        dValue = GetTypeMax(nTypeCode);
        parse.strDisplay.clear();
    } else if (dValue < GetTypeMin(nTypeCode)) {
        dValue = GetTypeMin(nTypeCode);
        parse.strDisplay.clear();
    }
    parse.dValue = dValue;
    return parse;
}

bool MakeShownNumberText(double dValue, int bClamped, int bForce, int nTypeCode, int nDecimals,
                         const std::string& strDisplay, std::string& strOut)
{
    if (!IsRealTypeCode(nTypeCode)) {
        // Holds only an unfinished minus or "-0" from ParseNumberText; otherwise the number is
        // printed.
        if (!strDisplay.empty()) {
            strOut = strDisplay;
        } else {
            char szText[32];
            snprintf(szText, sizeof(szText), "%d", static_cast<int>(dValue));
            strOut = szText;
        }
        return true;
    }
    // A forced or clamped value has to replace what was typed, so it is written with its full
    // decimals.
    if (bForce || bClamped) {
        strOut = FormatReal(dValue, nDecimals);
        return true;
    }
    // False leaves strOut untouched and tells the caller that there is nothing new to show.
    if (strDisplay.empty())
        return false;
    strOut = strDisplay;
    return true;
}

int ToWholeInt(double dValue)
{
    // Written as a negated comparison so that NaN, which fails every comparison, enters this
    // branch and gives 0. The limits are checked before the cast because converting a double
    // outside the int range is undefined; values within it are cut toward zero.
    if (!(dValue >= -2147483648.0))
        return dValue != dValue ? 0 : INT_MIN;
    if (dValue >= 2147483647.0)
        return INT_MAX;
    return static_cast<int>(dValue);
}

// ===========================================================================
// Text limits
// ===========================================================================

void CutTextToBytes(std::string& strText, size_t nMaxBytes)
{
    if (strText.size() <= nMaxBytes)
        return;
    // Walks from the start, since a byte alone does not tell whether it is the second half of a
    // character. Cutting two double-byte characters to 3 bytes leaves the first one, 2 bytes long.
    size_t nPos = 0;
    while (nPos < strText.size()) {
        size_t nUnit = TextUnitLength(strText, nPos, 0);
        if (nPos + nUnit > nMaxBytes)
            break;
        nPos += nUnit;
    }
    strText.erase(nPos);
}

// Gives the bytes that must stay together at nPos, which has to be the start of a unit. Past the
// end it gives 1 rather than 0, so loops adding the result keep moving.
size_t TextUnitLength(const std::string& strText, size_t nPos, int bMessageText)
{
    if (nPos >= strText.size())
        return 1;
    const char* lp = strText.c_str() + nPos;
    if (IsDoubleByteAt(lp))
        return 2;
    // In message text "#P" with digits and an optional point is one unit: "#P12." has length 5.
    // Without a digit the '#' stands alone. The terminator stops the look ahead at the end of the
    // text.
    if (bMessageText && lp[0] == '#' && (lp[1] == 'P' || lp[1] == 'p') && IsDigit(lp[2])) {
        size_t n = 2;
        while (IsDigit(lp[n]))
            ++n;
        if (lp[n] == '.')
            ++n;
        return n;
    }
    return 1;
}

int MeasureText(const std::string& strText, size_t nBegin, size_t nEnd, int bMessageText)
{
    if (nEnd > strText.size())
        nEnd = strText.size();
    if (nBegin >= nEnd)
        return 0;
    // Plain text is as wide as its bytes, while message text counts units. A double-byte
    // character, "#P3." and "a" measure 7 plain and 3 as message text.
    if (!bMessageText)
        return static_cast<int>(nEnd - nBegin);
    int nWidth = 0;
    for (size_t i = nBegin; i < nEnd; i += TextUnitLength(strText, i, 1)) {
        if (strText[i] != '\n')
            ++nWidth;
    }
    return nWidth;
}

// Moves forward, not back: offset 1 within a leading double-byte character becomes 2.
size_t SnapToCharBoundary(const std::string& strText, size_t nPos)
{
    size_t i = 0;
    while (i < nPos && i < strText.size())
        i += TextUnitLength(strText, i, 0);
    return i < strText.size() ? i : strText.size();
}

void ApplyTextLimits(const TEXT_LIMITS& limits, const std::string& strPrev, int bBackspaceDown, int bSetByProgram,
                     TEXT_EDIT_STATE& state)
{
    // BreakLongLines shifts the selection as it goes, so the positions are kept in case its work
    // is thrown away.
    const int32_t nSavedStart = state.nSelStart;
    const int32_t nSavedEnd = state.nSelEnd;
    if (limits.nLineCount <= 0 && limits.nLineLength <= 0)
        return;
    if (bBackspaceDown && IsJoinOntoFullLine(limits, strPrev, state)) {
        // Only the text goes back; the caret stays at the join, which is the end of the full upper
        // line.
        state.strText = strPrev;
        return;
    }
    // Long lines are broken before lines are counted, since each break in the last line adds one.
    // With 2 lines of 3 bytes, "abcdefg" grows to three lines and is refused.
    if (limits.nLineLength > 0)
        BreakLongLines(limits, state);
    if (limits.nLineCount > 0 && CountLines(state.strText) > limits.nLineCount) {
        if (bSetByProgram) {
            // A stored text longer than the edit allows keeps every line it may
            // hold; only what lies past the last one is cut.
            CutAfterLines(state.strText, limits.nLineCount);
        } else {
            // The author's change is refused as a whole. The saved positions belong to the refused
            // text and may lie past the end of the old one; PlaceCaret brings them back inside.
            state.strText = strPrev;
            state.nSelStart = nSavedStart;
            state.nSelEnd = nSavedEnd;
        }
    }
    PlaceCaret(state.strText, state.nSelStart);
    PlaceCaret(state.strText, state.nSelEnd);
}

// ===========================================================================
// Dialog-item text
// ===========================================================================

void GetDlgItemString(HWND hDlg, int nId, std::string& strText, int nLength)
{
    GetItemString(GetDlgItem(hDlg, nId), strText, nLength);
}

// nLength includes a terminator, so at most nLength - 1 bytes are kept, and no more than
// ITEM_TEXT_MAX; a length of 1 or less gives an empty text. The whole text is read first and cut
// afterwards, so the cut cannot split a character.
void GetItemString(HWND hItem, std::string& strText, int nLength)
{
    std::string strRead = ReadWindowText(hItem);
    int nMax = nLength - 1;
    if (nMax > ITEM_TEXT_MAX)
        nMax = ITEM_TEXT_MAX;
    CutTextToBytes(strRead, nMax > 0 ? static_cast<size_t>(nMax) : 0);
    strText.swap(strRead);
}

void SetDlgItemString(HWND hDlg, int nId, const std::string& strText)
{
    SetDlgItemTextA(hDlg, nId, strText.c_str());
}

void GetEditSelBytes(HWND hEdit, int32_t* lpnStart, int32_t* lpnEnd)
{
    DWORD dwStart = 0, dwEnd = 0;
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    std::string strText = ReadWindowText(hEdit);
    size_t nStart = dwStart, nEnd = dwEnd;
    // The selection was read before this call, which may select the whole text for a moment to
    // find out how the edit counts.
    if (EditCountsChars(hEdit, strText)) {
        nStart = CharsToBytes(strText, nStart);
        nEnd = CharsToBytes(strText, nEnd);
    }
    *lpnStart = static_cast<int32_t>(nStart);
    *lpnEnd = static_cast<int32_t>(nEnd);
}

// strText must be the text now in the edit: the offsets are converted along it, and
// EditCountsChars compares its size with the edit's answer. Negative offsets count as 0.
void SetEditSelBytes(HWND hEdit, const std::string& strText, int32_t nStart, int32_t nEnd)
{
    size_t nS = nStart < 0 ? 0 : static_cast<size_t>(nStart);
    size_t nE = nEnd < 0 ? 0 : static_cast<size_t>(nEnd);
    if (EditCountsChars(hEdit, strText)) {
        nS = CountChars(strText, nS);
        nE = CountChars(strText, nE);
    }
    SendMessageA(hEdit, EM_SETSEL, nS, nE);
}

void SubclassNumberEdit(HWND hEdit, void* lpCtrl)
{
    // Once per window: a control bound again keeps the first subclassing.
    InstallSubclass(hEdit, EDITVAL_SUBCLASS, lpCtrl);
}

// ===========================================================================
// CTRL_SLIDER_BASE
// ===========================================================================

void CTRL_SLIDER_BASE::InstallWindow(DLG_CLASS* lpDlg, WORD wId, int nMin, int nMax, int nPage, int nLine,
                                     WORD wEditId)
{
    Attach(lpDlg, wId);
    if (m_hWnd) {
        SendMessageA(m_hWnd, TBM_SETRANGEMIN, FALSE, nMin);
        SendMessageA(m_hWnd, TBM_SETRANGEMAX, TRUE, nMax);
        // Zero or less leaves the trackbar's own page or line step.
        if (nPage > 0)
            SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, nPage);
        if (nLine > 0)
            SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, nLine);
    }
    // Starts from a fresh edit, so a slider bound again without wEditId does not go on writing to
    // its former box; Enable and ShowPos test m_Edit.m_hWnd.
    m_Edit = CTRL_EDITVAL_CLASS<int>();
    if (wEditId) {
        // The companion only shows the position; the slider stores it.
        m_Edit.m_Setup = {wEditId, nullptr, nMin, nMax, 0, 1};
        m_Edit.Install(lpDlg, m_Edit.m_Setup);
    }
}

void CTRL_SLIDER_BASE::Enable(int bEnable)
{
    EnableWindow(m_hWnd, bEnable ? TRUE : FALSE);
    if (m_Edit.m_hWnd)
        m_Edit.Enable(bEnable);
}

int CTRL_SLIDER_BASE::GetPos() const
{
    return m_hWnd ? static_cast<int>(SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)) : 0;
}

// Brings the companion box up to date first, then sends the owner a command with the slider's id,
// so a handler already finds the new number shown. The command is sent, not posted: it is handled
// before this returns.
void CTRL_SLIDER_BASE::ShowPos(int nPos)
{
    if (m_Edit.m_hWnd) {
        m_Edit.m_bPending = 0;
        m_Edit.ShowValue(nPos, 1);
    }
    if (m_hOwnerWnd)
        SendMessageA(m_hOwnerWnd, WM_COMMAND, MAKEWPARAM(m_wId, 0), 0);
}

// The trackbar limits the position to its range, and reading it back reveals that. For 15 in a
// range of 0 to 10 the thumb stands at 10, the value is noted as unshown, and storing keeps 15
// until the thumb is moved.
void CTRL_SLIDER_BASE::LoadPos(int nValue)
{
    SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nValue);
    // Noted before the change command goes to the owner.
    NoteLoadedNumber(GetPos(), nValue);
    ShowPos(nValue);
}

bool CTRL_SLIDER_BASE::OnScroll(WPARAM, LPARAM lParam)
{
    // A trackbar reports through scroll messages, with its window in lParam; those of other bars
    // are passed over.
    if (m_hWnd && reinterpret_cast<HWND>(lParam) == m_hWnd)
        ShowPos(GetPos());
    // The dialog's other controls see the scroll message too.
    return false;
}

// ===========================================================================
// CTRL_EDITSTR_CLASS
// ===========================================================================

void CTRL_EDITSTR_CLASS::Install(DLG_CLASS* lpDlg, const CTRL_EDITSTR_SETUP& setup)
{
    m_nEditKind = EDIT_KIND_STRING;
    Attach(lpDlg, setup.wId);
    m_lpString = setup.lpString;
    // Zero in the set-up selects a default, so it cannot be used to switch a limit off.
    m_nByteLimit = setup.nByteLimit ? setup.nByteLimit : 4096;
    m_nLineLength = setup.nLineLength ? setup.nLineLength : 1024;
    m_nLineCount = setup.nLineCount ? setup.nLineCount : 32;
    m_bMessageText = setup.bMessageText;
    for (int i = 0; i < 4; ++i)
        m_nExtra[i] = setup.nExtra[i];
    // Comes last because it runs OnChange, which reads the limits set above.
    SetText(m_lpString ? m_lpString->c_str() : "");
}

void CTRL_EDITSTR_CLASS::SetText(const char* szText)
{
    m_bProgramText = 1;
    PutText(szText ? szText : "");
    // The new text becomes its own predecessor, so OnChange does not judge it against what the box
    // held before.
    m_strPrev = szText ? szText : "";
    // Makes ApplyTextLimits cut surplus lines instead of going back to m_strPrev, and leaves the
    // selection alone.
    m_bSetByProgram = 1;
    OnChange();
    m_bSetByProgram = 0;
    m_bProgramText = 0;
}

void CTRL_EDITSTR_CLASS::Load()
{
    if (!m_lpString)
        return;
    // A box that shows the text already, as its last change left it, keeps
    // it: writing it again would only send change notices (see
    // CTRL_EDITVAL_CLASS::ShowBoundValue).
    if (!m_hWnd || m_strPrev != *m_lpString || ReadWindowText(m_hWnd) != *m_lpString)
        PutText(m_lpString->c_str());
    // The limits may have cut what the box shows.
    ReadText(m_strLoaded);
    NoteUnshown(m_hWnd && m_strLoaded != *m_lpString);
    // The full bound text is kept beside the shortened one in the box, so that Store can put it
    // back after having written the shown text.
    m_strUnshown = m_bUnshown ? *m_lpString : std::string();
}

void CTRL_EDITSTR_CLASS::Store()
{
    // The loading test precedes KeepsLoadedValue because that call can itself write to the bound
    // string.
    if (m_lpString && !IsOwnerLoading() && !KeepsLoadedValue(*m_lpString, m_strUnshown))
        ReadText(*m_lpString);
}

// The bound item itself: a look-up of the item by its id costs a round trip
// to the server under Wine.
void CTRL_EDITSTR_CLASS::PutText(const char* szText)
{
    if (m_hWnd)
        ::SetWindowTextA(m_hWnd, szText);
    else
        SetDlgItemTextA(m_hOwnerWnd, m_wId, szText);
}

void CTRL_EDITSTR_CLASS::ReadText(std::string& strText) const
{
    GetItemString(m_hWnd ? m_hWnd : GetDlgItem(m_hOwnerWnd, m_wId), strText, GetReadLength());
}

int CTRL_EDITSTR_CLASS::GetReadLength() const
{
    // GetItemString keeps one byte less than this. For a limit of 100, plain text may hold 99
    // bytes and message text 198, subject to ITEM_TEXT_MAX.
    return m_bMessageText ? 2 * m_nByteLimit - 1 : m_nByteLimit;
}

void CTRL_EDITSTR_CLASS::OnChange()
{
    // Writing the text below can send another change notice, which would start this method again
    // in the middle of its work.
    if (m_bBusy || !m_hWnd)
        return;
    m_bBusy = 1;
    TEXT_EDIT_STATE state;
    ReadText(state.strText);
    GetEditSelBytes(m_hWnd, &state.nSelStart, &state.nSelEnd);
    // Records the selection as it was before the limits moved it.
    m_nSelStart = state.nSelStart;
    m_nSelEnd = state.nSelEnd;
    TEXT_LIMITS limits{m_nLineLength, m_nLineCount, m_bMessageText};
    // The change notice does not say which key caused it, so the key's present state is asked. It
    // matters only for joining onto a full line.
    int bBackspace = (GetAsyncKeyState(VK_BACK) & 0x8000) ? 1 : 0;
    ApplyTextLimits(limits, m_strPrev, bBackspace, m_bSetByProgram, state);
    // The program's own text that the limits leave whole is in the box already.
    const bool bProgram = m_bSetByProgram || m_bProgramText || IsOwnerLoading();
    if (!bProgram || ReadWindowText(m_hWnd) != state.strText)
        PutText(state.strText.c_str());
    // Setting the window text puts the caret at the start, so the corrected selection has to be
    // written after it.
    if (!m_bSetByProgram)
        SetEditSelBytes(m_hWnd, state.strText, state.nSelStart, state.nSelEnd);
    // Becomes the text to return to when the next change breaks a limit, so it must be the
    // corrected one.
    m_strPrev = state.strText;
    // The author's typing is a change, also when it gives back the text the
    // box cut; a text the program sets counts when it is another.
    const bool bAuthor = !m_bSetByProgram && !m_bProgramText;
    if (m_bUnshown && !IsOwnerLoading() && (bAuthor || state.strText != m_strLoaded))
        m_bUnshown = 0;
    m_bBusy = 0;
}
