// Font layout, measuring, text and window-box drawing over the device font and the DD calls.
#include "game/core/Font.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/Sjis.h"

// Sets text on a grid of equal cells and draws it with window boxes and inline "#P" symbols. Draw
// passes through RenderText, which has LayoutFontText turn the string into cells, draws the
// characters with the device font and then copies the symbols from a sheet. Measuring walks the
// string by the same rules without building cells, so the two walks must change together. The
// window functions settle size and position first, then draw the box and the text over it.
// CreateFonts has to run before the fonts draw, and ReleaseFonts gives their resources back.
const char* const FONT_BRACKET_SHIFT_FACE = "ＭＳ Ｐゴシック";

// The first two entries differ just in their first colour, and so do the next two. Window and
// symbol columns are indices into FixedSurfaces, which CreateFonts turns into pointers.
FONT_DESCRIPTOR InitFontDescriptors[FONT_COUNT] = {
    {"", 0, 10, 10, 10, 0xFFFAFAFA, SD_WINDOW, 1, 0xFFFAFAFA, SD_SYMBOL, 0},
    {"", 0, 10, 10, 10, 0xFF5A5AA0, SD_WINDOW, 1, 0xFFFAFAFA, SD_SYMBOL, 0},
    {"", 0, 16, 16, 16, 0xFFFAFAFA, SD_WINDOW, 1, 0xFFFAFAFA, SD_SYMBOL, 0},
    {"", 0, 16, 16, 16, 0xFF5A5AA0, SD_WINDOW, 1, 0xFFFAFAFA, SD_SYMBOL, 0},
    {"", 0, 30, 32, 32, 0xFFFAFAFA, SD_WINDOW, 1, 0xFFFAFAFA, SD_SYMBOL, 0},
};

Font Fonts[FONT_COUNT];

namespace
{

// A plain range test stays correct for negative char values, which the bytes of double-byte text
// can have, and doesn't depend on the locale.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Expects one whole character as a terminated string, so the full-width brackets compare as two
// bytes.
bool IsBracket(const char* szChar)
{
    static const char* const aszBrackets[] = {"(", ")", "{", "}", "（", "）", "｛", "｝"};
    for (const char* szBracket : aszBrackets) {
        if (std::strcmp(szChar, szBracket) == 0)
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

int ParseSymbolCode(const char* p, int32_t& nNumber)
{
    // The tests run left to right and stop at the first mismatch, so a text ending in "#" or "#P"
    // isn't read past its terminator.
    if (p[0] != '#' || (p[1] != 'P' && p[1] != 'p') || !IsDigit(p[2]))
        return 0;
    // Only the digits right after "#P" make the number, so the number and
    // the bytes the code spans always agree.
    int64_t nValue = 0;
    int nLength = 2;
    while (IsDigit(p[nLength])) {
        // Capping at each digit keeps the 64-bit value small however long the digit run is; all
        // digits are still consumed.
        nValue = std::min<int64_t>(nValue * 10 + (p[nLength] - '0'), INT32_MAX);
        ++nLength;
    }
    // One dot belongs to the code and lets a digit follow a symbol: "#P12.5" is symbol 12 with
    // length 5, then the character 5.
    if (p[nLength] == '.')
        ++nLength;
    nNumber = static_cast<int32_t>(nValue);
    return nLength;
}

// Positions are relative to the text's origin. With a pitch of 10, "A#P3B" gives A at 0, symbol 3
// at 10 and B at 20.
void LayoutFontText(const char* szText, int nPitchX, int nPitchY, bool bBracketShift,
                    std::vector<FONT_CELL>& vecCells)
{
    vecCells.clear();
    int cx = 0;
    int cy = 0;
    const char* p = szText;
    while (*p != '\0') {
        // Zeroing leaves a terminator after the one or two bytes copied into szChar, which the
        // strcmp and strlen calls on it rely on.
        FONT_CELL cell = {};
        int32_t nSymbol = 0;
        int nCodeLength = 0;
        int nBytes = 1;
        // Taking both bytes at once keeps the second byte of a double-byte character from being
        // read as a character of its own.
        if (IsDoubleByteAt(p)) {
            nBytes = 2;
        } else if (*p == '\n') {
            cx = 0;
            cy += nPitchY;
            ++p;
            continue;
        } else if ((nCodeLength = ParseSymbolCode(p, nSymbol)) > 0) {
            cell.nKind = FONT_CELL_SYMBOL;
            cell.x = cx;
            cell.y = cy;
            cell.nSymbol = nSymbol;
            vecCells.push_back(cell);
            cx += nPitchX;
            p += nCodeLength;
            continue;
        }
        std::memcpy(cell.szChar, p, nBytes);
        p += nBytes;
        // The spaces of both widths keep their cell empty.
        if (std::strcmp(cell.szChar, " ") != 0 && std::strcmp(cell.szChar, "　") != 0) {
            cell.nKind = FONT_CELL_CHAR;
            // The shift moves the bracket inside its cell, by 4 for a pitch of 16, and doesn't
            // affect where the next cell starts.
            cell.x = cx + ((bBracketShift && IsBracket(cell.szChar)) ? nPitchX / 4 : 0);
            cell.y = cy;
            vecCells.push_back(cell);
        }
        // Runs for spaces as well, so the text after them keeps its column. Single-byte and
        // double-byte characters both advance one full pitch.
        cx += nPitchX;
    }
}

// The width comes from the longest line: "AB\nC" at a pitch of 10 by 10 measures 20 by 20. A
// newline at the end adds a line to the height, and an empty text measures 0 by 0.
void MeasureFontText(const char* szText, int nPitchX, int nPitchY, int& nWidth, int& nHeight)
{
    int nMostCells = 0;
    int nCells = 0;
    int nLines = *szText != '\0' ? 1 : 0;
    const char* p = szText;
    while (*p != '\0') {
        int32_t nSymbol = 0;
        int nCodeLength = 0;
        if (*p == '\n') {
            nMostCells = std::max(nMostCells, nCells);
            nCells = 0;
            ++nLines;
            ++p;
            continue;
        }
        if (IsDoubleByteAt(p))
            p += 2;
        else if ((nCodeLength = ParseSymbolCode(p, nSymbol)) > 0)
            p += nCodeLength;
        else
            ++p;
        ++nCells;
    }
    // The last line has no newline to close it, so its count is compared here.
    nMostCells = std::max(nMostCells, nCells);
    nWidth = nMostCells * nPitchX;
    nHeight = nLines * nPitchY;
}

void PlaceFontChar(int x, int y, bool bFullWidth, int nPitchX, int nPitchY, bool bCentre, int nBoxWidth,
                   int nBoxHeight, int& nDrawX, int& nDrawY)
{
    if (bCentre) {
        // Centres the glyph's box in the cell: a pitch of 16 and a box 10 wide give x + 8 - 5, or
        // x + 3.
        nDrawX = x + nPitchX / 2 - nBoxWidth / 2;
        nDrawY = y + nPitchY / 2 - nBoxHeight / 2;
    } else if (bFullWidth) {
        nDrawX = x;
        nDrawY = y;
    } else {
        // Nudges single-byte characters in their wide cell. A pitch of 16 gives +2 and 0, a pitch
        // of 32 gives +4 and +1, and a pitch of 10 gives +1 and -1.
        nDrawX = x + nPitchX / 8;
        nDrawY = y + nPitchY / 16 - 1;
    }
}

// Symbols are numbered row by row from 0. On a sheet 160 wide with a pitch of 16 there are 10
// columns, so symbol 23 lies in row 2, column 3, at 48, 32. Numbers beyond the sheet give false
// and leave sx and sy unset.
bool GetSymbolCell(int32_t nSymbol, int nPitchX, int nPitchY, int nSheetWidth, int nSheetHeight, int& sx, int& sy)
{
    if (nPitchX <= 0 || nPitchY <= 0 || nSymbol < 0)
        return false;
    const int nColumns = nSheetWidth / nPitchX;
    if (nColumns <= 0)
        return false;
    // The parser lets numbers up to INT32_MAX through, so the row offset is multiplied in 64 bits
    // before it is compared with the sheet.
    const int64_t nRowY = int64_t(nSymbol / nColumns) * nPitchY;
    if (nRowY >= nSheetHeight)
        return false;
    sx = (nSymbol % nColumns) * nPitchX;
    sy = static_cast<int>(nRowY);
    return true;
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

bool Font::Create(const char* szFaceName, int nCharWidth, int nCharHeight, int nPitchX, int nPitchY,
                  uint32_t dwColor, DD_SURFACE* lpWindow, int nBorder, uint32_t dwFrameColor, DD_SURFACE* lpSymbol)
{
    // The face name is copied, but the window and symbol surfaces are kept as pointers and must
    // outlive the font.
    std::snprintf(m_szFaceName, sizeof(m_szFaceName), "%s", szFaceName);
    m_nCharWidth = nCharWidth;
    m_nCharHeight = nCharHeight;
    m_nPitchX = nPitchX;
    m_nPitchY = nPitchY;
    m_dwColor = dwColor;
    m_lpWindow = lpWindow;
    m_nBorder = nBorder;
    m_dwFrameColor = dwFrameColor;
    m_lpSymbol = lpSymbol;
    m_bSymbol = lpSymbol != nullptr;
    CreateDeviceFont();
    // Calling Create again keeps a work surface that already has its texture.
    if (!DDHasTexture(&m_sdWork))
        DDCreateSurface(&m_sdWork, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    return true;
}

bool Font::ShiftsBrackets() const
{
    return !m_bCenter && std::strcmp(m_szFaceName, FONT_BRACKET_SHIFT_FACE) == 0;
}

void Font::Draw(DD_SURFACE* lpTarget, int x, int y, const char* szText)
{
    // Resolved once here, so the memory-type test and the drawing concern the same surface.
    DD_SURFACE* lpDest = (lpTarget && lpTarget->lpPartner) ? lpTarget->lpPartner : lpTarget;
    if (!lpDest || !szText || !DDHasTexture(lpDest))
        return;
    if (DDGetMemoryType(lpDest) == DTMEMORYTYPE_VIDEO_RT) {
        RenderText(lpDest, x, y, szText);
        return;
    }
    // A system-memory texture cannot be rendered into: the text goes through
    // the work surface, cleared with the transparent colour so that only the
    // characters and symbols reach the target whatever that colour is.
    const FONT_SIZE size = Measure(szText);
    // Without an area there is nothing to clear or copy; an empty text ends here.
    if (size.nWidth <= 0 || size.nHeight <= 0)
        return;
    // Clears just the measured area, which is also all that is copied to the target afterwards.
    DDFillRect(&m_sdWork, 0, 0, size.nWidth, size.nHeight, DDGetKeyColor());
    RenderText(&m_sdWork, 0, 0, szText);
    DDBlt(lpDest, x, y, size.nWidth, size.nHeight, &m_sdWork, 0, 0, 1);
}

void Font::RenderText(DD_SURFACE* lpTarget, int x, int y, const char* szText)
{
    std::vector<FONT_CELL> vecCells;
    LayoutFontText(szText, m_nPitchX, m_nPitchY, ShiftsBrackets(), vecCells);
    // When text drawing can't begin, the symbols are left out as well and the render target isn't
    // touched here.
    if (!BeginText(lpTarget))
        return;
    DrawChars(x, y, vecCells);
    EndText();
    // Symbols are surface copies, not glyphs, so they come after EndText has closed the character
    // drawing.
    DrawSymbols(lpTarget, x, y, vecCells);
    DDSetRenderTarget(DDGetVirBackBuffer());
}

void Font::DrawChars(int x, int y, const std::vector<FONT_CELL>& vecCells)
{
    for (const FONT_CELL& cell : vecCells) {
        if (cell.nKind == FONT_CELL_CHAR)
            DrawChar(x + cell.x, y + cell.y, cell.szChar);
    }
}

void Font::DrawChar(int x, int y, const char* szChar)
{
    int nBoxWidth = 0;
    int nBoxHeight = 0;
    // PlaceFontChar reads the box just when centring, so the measuring is saved otherwise.
    if (m_bCenter)
        MeasureGlyph(szChar, nBoxWidth, nBoxHeight);
    int nDrawX = 0;
    int nDrawY = 0;
    PlaceFontChar(x, y, std::strlen(szChar) == 2, m_nPitchX, m_nPitchY, m_bCenter != 0, nBoxWidth, nBoxHeight,
                  nDrawX, nDrawY);
    DrawGlyph(nDrawX, nDrawY, szChar);
}

void Font::DrawSymbols(DD_SURFACE* lpTarget, int x, int y, const std::vector<FONT_CELL>& vecCells)
{
    if (!m_bSymbol || !DDHasTexture(m_lpSymbol) || m_nPitchX == 0)
        return;
    // The sheet's real size is needed to find the columns, and a linked record's picture lies in
    // its partner.
    const DD_SURFACE* lpSheet = m_lpSymbol->lpPartner ? m_lpSymbol->lpPartner : m_lpSymbol;
    DDBeginDrawQueue(0);
    for (const FONT_CELL& cell : vecCells) {
        int sx = 0;
        int sy = 0;
        if (cell.nKind == FONT_CELL_SYMBOL &&
            GetSymbolCell(cell.nSymbol, m_nPitchX, m_nPitchY, lpSheet->nWidth, lpSheet->nHeight, sx, sy))
            DDBlt(lpTarget, x + cell.x, y + cell.y, m_nPitchX, m_nPitchY, m_lpSymbol, sx, sy, 1);
    }
    // Pairs with DDBeginDrawQueue; the loop has no early exit that would leave the queue open.
    DDFlushDrawQueue();
}

// Text beyond FONT_FORMAT_BUFFER - 1 bytes is cut off, and vsnprintf terminates what remains.
void Font::DrawF(DD_SURFACE* lpTarget, int x, int y, const char* szFormat, ...)
{
    char szText[FONT_FORMAT_BUFFER];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    Draw(lpTarget, x, y, szText);
}

FONT_SIZE Font::Measure(const char* szText) const
{
    FONT_SIZE size = {0, 0};
    if (szText)
        MeasureFontText(szText, m_nPitchX, m_nPitchY, size.nWidth, size.nHeight);
    return size;
}

FONT_SIZE Font::MeasureText(const DD_SURFACE* lpTarget, const char* szText) const
{
    return Measure(szText);
}

// Replaces FONT_CENTRE separately for each axis, so one can be centred while the other stays
// fixed. The size comes from the window image, or the screen without one: 640 wide with w = 200
// gives x = 220.
void Font::CentreBox(int& x, int& y, int w, int h) const
{
    const DD_SURFACE* lpImage = (m_lpWindow && m_lpWindow->lpPartner) ? m_lpWindow->lpPartner : m_lpWindow;
    const int nImageWidth = lpImage ? lpImage->nWidth : DD_SCREEN_WIDTH;
    const int nImageHeight = lpImage ? lpImage->nHeight : DD_SCREEN_HEIGHT;
    if (x == FONT_CENTRE)
        x = nImageWidth / 2 - w / 2;
    if (y == FONT_CENTRE)
        y = nImageHeight / 2 - h / 2;
}

void Font::DrawWindow(DD_SURFACE* lpTarget, int x, int y, int w, int h)
{
    CentreBox(x, y, w, h);
    DDDrawWindow(lpTarget, x, y, w, h, m_lpWindow, m_nBorder, m_dwFrameColor);
}

void Font::DrawWindowTextEx(DD_SURFACE* lpTarget, int x, int y, int w, int h, const char* szText, int nOffset)
{
    const FONT_SIZE size = Measure(szText);
    // Zero asks for a fitted size. This must happen before CentreBox, which needs the final width
    // and height; the offset widens the box so that the shifted text still fits.
    if (w == 0)
        w = nOffset + size.nWidth;
    if (h == 0)
        h = size.nHeight;
    CentreBox(x, y, w, h);
    DDDrawWindow(lpTarget, x, y, w, h, m_lpWindow, m_nBorder, m_dwFrameColor);
    Draw(lpTarget, x + nOffset, y, szText);
}

void Font::DrawWindowText(DD_SURFACE* lpTarget, int x, int y, int w, int h, const char* szText, int nOffset)
{
    DrawWindowTextEx(lpTarget, x, y, w, h, szText, nOffset);
}

void Font::DrawWindowText_Auto(DD_SURFACE* lpTarget, int x, int y, const char* szText)
{
    DrawWindowTextEx(lpTarget, x, y, 0, 0, szText, 0);
}

void Font::DrawWindowF(DD_SURFACE* lpTarget, int x, int y, int w, int h, const char* szFormat, ...)
{
    char szText[FONT_FORMAT_BUFFER];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    DrawWindowTextEx(lpTarget, x, y, w, h, szText, 0);
}

// Frees what the font made itself. The window and symbol surfaces were handed in and are left
// alone.
void Font::Release()
{
    ReleaseDeviceFont();
    DDReleaseSurface(&m_sdWork);
}

bool CreateFonts(Font* lpFonts, const FONT_DESCRIPTOR* lpDescriptors, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const FONT_DESCRIPTOR& desc = lpDescriptors[i];
        // An index outside the table, such as -1, means no surface. Pointing into the fixed array
        // keeps the pointer valid when the picture is reloaded, since the record is rebuilt in
        // place.
        DD_SURFACE* lpWindow =
            (desc.nWindow >= 0 && desc.nWindow < FIXED_SURFACE_COUNT) ? &FixedSurfaces[desc.nWindow] : nullptr;
        DD_SURFACE* lpSymbol =
            (desc.nSymbol >= 0 && desc.nSymbol < FIXED_SURFACE_COUNT) ? &FixedSurfaces[desc.nSymbol] : nullptr;
        lpFonts[i].Create(desc.szFaceName, desc.nCharWidth, desc.nCharHeight, desc.nPitchX, desc.nPitchY,
                          desc.dwColor, lpWindow, desc.nBorder, desc.dwFrameColor, lpSymbol);
    }
    return true;
}

void ReleaseFonts(Font* lpFonts, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        lpFonts[i].Release();
}
