// The cell drawers of the editor's graphics: character, effect, event and map-chip cells, the two strip pictures and the recoloured previews.
#include "editor/stage/CellDraw.h"

#include <algorithm>
#include <cstdint>

#include "foundation/Colour.h"
#include "model/EditorPictures.h"

namespace {

// Cell (nCol, nRow) of nSize pixels on the sheet, when the sheet is loaded and holds all of it.
bool LocateOnSheet(const cDibSurface& sheet, int nCol, int nRow, int nSize, CELL_SOURCE& src)
{
    if (sheet.IsEmpty() || nCol < 0 || nRow < 0)
        return false;
    if (nCol >= sheet.GetWidth() / nSize || nRow >= sheet.GetHeight() / nSize)
        return false;
    src = CELL_SOURCE{&sheet, nCol * nSize, nRow * nSize, nSize};
    return true;
}

void DrawCell(cDibSurface* lpSurface, int x, int y, const CELL_SOURCE& src)
{
    lpSurface->Blt(x, y, src.nSize, src.nSize, src.lpSheet, src.x, src.y, 0);
}

// The byte offset of pixel x in a row, for the 24- and 32-bit surfaces the editor uses.
int PixelBytes(const cDibSurface& surface)
{
    const int nBits = surface.GetBitCount();
    return nBits == 24 || nBits == 32 ? nBits / 8 : 0;
}

COLORREF KeyColour()
{
    uint8_t byRed, byGreen, byBlue;
    GetImageKeyColor(byRed, byGreen, byBlue);
    return RGB(byRed, byGreen, byBlue);
}

// Recolours, into the surface, every pixel of the colour source's rows
// nSrcY .. nSrcY + nRows - 1 that is not the key; the rest keeps what the
// row copy put there. Stays inside the surface and the colour source.
void RecolourRows(cDibSurface& surface, const cDibSurface& colour, int nSrcY, int nRows, int nHue, int nSaturation,
                  int nValue)
{
    const int nDstBytes = PixelBytes(surface);
    const int nSrcBytes = PixelBytes(colour);
    if (!nDstBytes || !nSrcBytes)
        return;
    const COLORREF rgbKey = KeyColour();
    const int nWidth = std::min(surface.GetWidth(), colour.GetWidth());
    nRows = std::min({nRows, surface.GetHeight(), colour.GetHeight() - nSrcY});
    GdiFlush();
    for (int y = 0; y < nRows; ++y) {
        const uint8_t* s = colour.GetRow(nSrcY + y);
        uint8_t* d = surface.GetRow(y);
        if (!s || !d)
            return;
        for (int x = 0; x < nWidth; ++x, s += nSrcBytes, d += nDstBytes) {
            uint8_t byR = s[2];
            uint8_t byG = s[1];
            uint8_t byB = s[0];
            if (RGB(byR, byG, byB) == rgbKey)
                continue;
            ShiftRgbHsv(byR, byG, byB, nHue, nSaturation, nValue);
            d[0] = byB;
            d[1] = byG;
            d[2] = byR;
        }
    }
}

// A masked preview surface gets its mask from its key-coloured pixels, which
// turn black, as a loaded picture's do: it then copies transparently.
void MaskKeyPixels(cDibSurface& surface)
{
    const int nBytes = PixelBytes(surface);
    if (!surface.HasMask() || !nBytes)
        return;
    const COLORREF rgbKey = KeyColour();
    GdiFlush();
    for (int y = 0; y < surface.GetHeight(); ++y) {
        uint8_t* p = surface.GetRow(y);
        uint8_t* m = surface.GetMaskRow(y);
        if (!p || !m)
            return;
        for (int x = 0; x < surface.GetWidth(); ++x, p += nBytes, m += nBytes) {
            const bool bClear = RGB(p[2], p[1], p[0]) == rgbKey;
            m[0] = m[1] = m[2] = bClear ? 0xFF : 0x00;
            if (bClear)
                p[0] = p[1] = p[2] = 0;
        }
    }
}

// The shared steps of the recoloured previews: the key everywhere, the
// graphic's whole row (every frame) at the top, then the recolouring.
void DrawRowRecoloured(cDibSurface* lpSurface, const CELL_SOURCE& row, const cDibSurface& colour, int nHue,
                       int nSaturation, int nValue)
{
    if (!lpSurface || lpSurface->IsEmpty() || !PixelBytes(*lpSurface))
        return;
    const cDibSurface& sheet = *row.lpSheet;
    lpSurface->Clear(KeyColour());
    lpSurface->Blt(0, 0, sheet.GetWidth(), row.nSize, &sheet, 0, row.y, 1);
    RecolourRows(*lpSurface, colour, row.y, row.nSize, nHue, nSaturation, nValue);
    MaskKeyPixels(*lpSurface);
}

}  // namespace

bool LocateCharaCell(int c, int nColumn, CELL_SOURCE& src)
{
    if (c <= 0 || c >= CHARA_PER_SHEET * EDITOR_CHARACTER_SHEETS)
        return false;
    return LocateOnSheet(EditorPicture[EPIC_CHARACTER1 + c / CHARA_PER_SHEET], nColumn, c % CHARA_PER_SHEET,
                         CHARA_CELL, src);
}

bool LocateEffectCell(int c, int nColumn, CELL_SOURCE& src)
{
    if (c <= 0 || c >= EFFECT_PER_SHEET * EDITOR_EFFECT_SHEETS)
        return false;
    return LocateOnSheet(EditorPicture[EPIC_EFFECT1 + c / EFFECT_PER_SHEET], nColumn, c % EFFECT_PER_SHEET,
                         EFFECT_CELL, src);
}

bool LocateEventCell(int c, CELL_SOURCE& src)
{
    if (c <= 0)
        return false;
    // Each 64-pixel column holds its graphics in its left 32 pixels.
    const int nCol = (c / EVENT_PER_COLUMN) * (EVENT_COLUMN_WIDTH / EVENT_CELL);
    return LocateOnSheet(EditorPicture[EPIC_EVENT], nCol, c % EVENT_PER_COLUMN, EVENT_CELL, src);
}

bool LocateMapChip(int c, CELL_SOURCE& src)
{
    if (c < 0 || c >= MAPCHIP_COUNT)
        return false;
    return LocateOnSheet(EditorPicture[EPIC_MAPCHIP], c % MAPCHIP_PER_ROW, c / MAPCHIP_PER_ROW, MAPCHIP_CELL, src);
}

bool LocateSymbolCell(int n, CELL_SOURCE& src)
{
    const cDibSurface& sheet = EditorPicture[EPIC_SYMBOL];
    const int nPerRow = sheet.GetWidth() / SYMBOL_CELL;
    if (n < 0 || nPerRow <= 0)
        return false;
    return LocateOnSheet(sheet, n % nPerRow, n / nPerRow, SYMBOL_CELL, src);
}

bool LocateWorldChip(int c, CELL_SOURCE& src)
{
    if (c < 0)
        return false;
    return LocateOnSheet(EditorPicture[EPIC_WORLDMAPCHIP], c % WORLDCHIP_PER_ROW, c / WORLDCHIP_PER_ROW,
                         WORLDCHIP_CELL, src);
}

void DrawCharaCell(cDibSurface* lpSurface, int x, int y, int c, int nColumn)
{
    CELL_SOURCE src;
    if (lpSurface && LocateCharaCell(c, nColumn, src))
        DrawCell(lpSurface, x, y, src);
}

void DrawMapChip(cDibSurface* lpSurface, int x, int y, int c)
{
    CELL_SOURCE src;
    if (lpSurface && LocateMapChip(c, src))
        DrawCell(lpSurface, x, y, src);
}

void DrawSymbolEnlarged(cDibSurface* lpSurface, int x, int y, int n, int nSize)
{
    CELL_SOURCE src;
    if (lpSurface && LocateSymbolCell(n, src))
        lpSurface->StretchBlt(x, y, nSize, nSize, src.lpSheet, src.x, src.y, src.nSize, src.nSize, 0);
}

void DrawWorldChip(cDibSurface* lpSurface, int x, int y, int c)
{
    CELL_SOURCE src;
    if (lpSurface && LocateWorldChip(c, src))
        DrawCell(lpSurface, x, y, src);
}

void DrawEffectCell(cDibSurface* lpSurface, int x, int y, int c, int nColumn)
{
    CELL_SOURCE src;
    if (lpSurface && LocateEffectCell(c, nColumn, src))
        DrawCell(lpSurface, x, y, src);
}

void DrawEventGraphic(cDibSurface* lpSurface, int x, int y, int c, int bHalf)
{
    CELL_SOURCE src;
    if (!lpSurface || !LocateEventCell(c, src))
        return;
    if (!bHalf) {
        DrawCell(lpSurface, x, y, src);
        return;
    }
    // Whole source pixels, never blends: the mask and the image must shrink alike.
    const int nOldMode = SetStretchBltMode(lpSurface->GetHDC(), COLORONCOLOR);
    lpSurface->StretchBlt(x, y, EVENT_CELL / 2, EVENT_CELL / 2, src.lpSheet, src.x, src.y, EVENT_CELL, EVENT_CELL, 0);
    if (nOldMode)
        SetStretchBltMode(lpSurface->GetHDC(), nOldMode);
}

void DrawPicture36Cells(cDibSurface* lpSurface, int x, int y, int nFirst, int nCount)
{
    const cDibSurface& strip = EditorPicture[EPIC_WORK_STRIP48];
    const int nFrom = std::max(nFirst, 0);
    const int nTo = std::min<long long>(static_cast<long long>(nFirst) + std::max(nCount, 0), strip.GetWidth() / CHARA_CELL);
    if (!lpSurface || nFrom >= nTo)
        return;
    lpSurface->Blt(x + (nFrom - nFirst) * CHARA_CELL, y, (nTo - nFrom) * CHARA_CELL, CHARA_CELL, &strip,
                   nFrom * CHARA_CELL, 0, 0);
}

void DrawPicture37Cell(cDibSurface* lpSurface, int x, int y, int c)
{
    CELL_SOURCE src;
    if (lpSurface && LocateOnSheet(EditorPicture[EPIC_WORK_STRIP64], c, 0, EFFECT_CELL, src))
        DrawCell(lpSurface, x, y, src);
}

void DrawCharaCell_HSV(cDibSurface* lpSurface, int c, int nHue, int nSaturation, int nValue)
{
    CELL_SOURCE row;
    if (!LocateCharaCell(c, 0, row))
        return;
    const cDibSurface& colour = EditorPicture[EPIC_CHARACTER_COLOR1 + c / CHARA_PER_SHEET];
    DrawRowRecoloured(lpSurface, row, colour.IsEmpty() ? *row.lpSheet : colour, nHue, nSaturation, nValue);
}

void DrawEffectCell_HSV(cDibSurface* lpSurface, int c, int nHue, int nSaturation, int nValue)
{
    CELL_SOURCE row;
    if (LocateEffectCell(c, 0, row))
        DrawRowRecoloured(lpSurface, row, *row.lpSheet, nHue, nSaturation, nValue);
}
