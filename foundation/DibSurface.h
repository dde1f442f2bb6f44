// The editor's GDI image surface: a DIB section in a memory DC with an optional transparency mask.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/Log.h"

struct IMAGE_PIXELS;

// What cDibSurface::LoadImage loads. The editor keeps a table of these.
struct DIB_SURFACE_INFO
{
    char szName[MAX_PATH];  // file relative to the project folder, or "E" for an empty surface
    int32_t nBitCount;      // 24 for every loaded picture (Create also takes 8 and 32)
    int32_t bMask;          // 1: build the transparency mask
    int32_t nTileWidth;     // 0, or the width of the tiles to mirror
    int32_t nTileHeight;    // 0, or the height of the tiles to mirror
    int32_t nWidth;         // size of an empty surface ("E")
    int32_t nHeight;
    int32_t bOptional;      // 1: a "*" name whose files are both missing is no error
};

// Process-wide transparent colour: pixels whose red, green and blue bytes
// equal these become transparent when a mask is built.
void SetImageKeyColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue);

// Line spacing of cDibSurface::TextOutLines.
constexpr int DIB_TEXT_LINE_HEIGHT = 20;

// Pixel memory: 24-bit and 8-bit surfaces run top-down, 32-bit surfaces
// bottom-up; rows are padded to 4 bytes. GetRow hides the direction.
// Black is the transparent colour of an image, white that of its mask.
//
// Note: <windows.h> turns LoadImage and CreateFont into LoadImageA and
// CreateFontA; every user includes it first, so the names agree.
class cDibSurface
{
public:
    cDibSurface() = default;
    ~cDibSurface();
    cDibSurface(const cDibSurface&) = delete;
    cDibSurface& operator=(const cDibSurface&) = delete;
    cDibSurface(cDibSurface&& other) noexcept;
    cDibSurface& operator=(cDibSurface&& other) noexcept;

    // New DIB section(s) of this size and depth (8, 24 or 32), filled white.
    // 0 when the size is refused or GDI cannot create them; the surface then
    // keeps what it held.
    int Create(int nWidth, int nHeight, int nBitCount, int bMask);
    // Frees the image and the mask (and a pen still selected); the surface is empty.
    void Release();
    // Release, and also the font.
    void Destroy();
    // Draws straight into a window: the surface takes the window's DC (given
    // back on Release) and its client size, and holds no pixel memory.
    int AttachWindowDC(HWND hWnd);

    // Loads a picture as the descriptor says; 1 on success (also for an
    // optional "*" picture whose files are both missing), 0 after a box.
    int LoadImage(const DIB_SURFACE_INFO& info);
    int LoadImageFile(const char* szName, int nBitCount, int bMask, int nTileWidth, int nTileHeight);
    // One file into the surface with the descriptor's depth and mask flag.
    // With bReportMissing 0 a file that cannot be opened fails silently.
    // A failed load leaves the surface as it was.
    int LoadPng(const char* szFile, const DIB_SURFACE_INFO& info, int bReportMissing);
    int LoadBmp(const char* szFile, const DIB_SURFACE_INFO& info, int bReportMissing);

    // Copies from lpSrc; a source with a mask (and bNoMask 0) is drawn
    // transparently: its mask with SRCAND, then its image with SRCPAINT.
    int Blt(int x, int y, int nWidth, int nHeight, const cDibSurface* lpSrc, int nSrcX, int nSrcY, int bNoMask);
    int StretchBlt(int x, int y, int nWidth, int nHeight, const cDibSurface* lpSrc, int nSrcX, int nSrcY,
                   int nSrcWidth, int nSrcHeight, int bNoMask);

    // Normal-weight Shift-JIS font; it replaces the surface's previous font.
    HFONT CreateFont(const char* szFace, int nCharWidth, int nCharHeight);
    // Lines split at line feeds, each DIB_TEXT_LINE_HEIGHT pixels below the last.
    int TextOutLines(int x, int y, const char* szText, COLORREF rgbText, int nBkMode);
    // Formatted (cut at 1023 characters), white on a transparent background.
    int TextOutF(int x, int y, const char* szFormat, ...) V2_PRINTF(4, 5);

    int SetPen(int nStyle, int nWidth, COLORREF rgb);
    void ReleasePen();
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int nWidth, int nHeight);
    void DrawGrid(int x, int y, int nWidth, int nHeight, int nCellWidth, int nCellHeight, COLORREF rgb);
    // One 1-pixel line from nLeft to nRight on every row 0 to nRows - 1; the pen stays selected.
    void FillByLines(int nLeft, int nRight, int nRows, COLORREF rgb);
    void Clear(COLORREF rgb);
    // Clear with the colour of the bytes blue, green, red (a pixel's memory order).
    void ClearRGB(uint8_t byBlue, uint8_t byGreen, uint8_t byRed);

    HDC GetHDC() const { return m_Image.hDC; }
    HDC GetMaskHDC() const { return m_Mask.hDC; }
    bool IsEmpty() const { return m_Image.hDC == nullptr; }
    bool HasMask() const { return m_Mask.hDC != nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_nBitCount; }
    int IsAlpha() const { return m_bAlpha; }
    const BITMAP& GetBitmapInfo() const { return m_bmInfo; }
    // Row y (0 = top) of the image or the mask; null without pixel memory or
    // outside the surface. Call GdiFlush first after drawing with GDI.
    uint8_t* GetRow(int y) const { return RowOf(m_Image, y); }
    uint8_t* GetMaskRow(int y) const { return RowOf(m_Mask, y); }

private:
    // One DIB section with the memory DC that holds it.
    struct DIB_PART
    {
        HDC hDC = nullptr;
        HBITMAP hBitmap = nullptr;
        HBITMAP hOldBitmap = nullptr;
        uint8_t* lpBits = nullptr;

        bool Make(const BITMAPINFO* lpInfo);
        void Free();
    };

    uint8_t* RowOf(const DIB_PART& part, int y) const;
    int BytesPerPixel() const { return m_nBitCount / 8; }
    int CopyFrom(int x, int y, int nWidth, int nHeight, const cDibSurface* lpSrc, int nSrcX, int nSrcY,
                 int nSrcWidth, int nSrcHeight, int bNoMask, bool bStretch);
    int LoadFile(const DIB_SURFACE_INFO& info);
    void SetPixels(const IMAGE_PIXELS& pix);
    void MirrorTiles(int nTileWidth, int nTileHeight);
    void MirrorBlock(int x0, int y0, int nWidth, int nHeight, bool bHorizontal, bool bVertical);
    int BuildMask(const char* szName);
    void CleanUpTransparent(int bMask);

    DIB_PART m_Image;
    DIB_PART m_Mask;
    HWND m_hDCWnd = nullptr;        // window whose DC is held (AttachWindowDC)
    BITMAP m_bmInfo{};
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 0;
    HFONT m_hFont = nullptr;
    int m_bAlpha = 0;               // the last png had an alpha channel
    HPEN m_hPen = nullptr;
    HPEN m_hOldPen = nullptr;
};
