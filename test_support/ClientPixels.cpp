// Reads what a window shows on the screen.
#include "test_support/ClientPixels.h"

#include <cstdint>

// Copies the window's client area from its device context into a 32-bit memory bitmap and turns
// each pixel into a COLORREF. Nothing is pumped or repainted here, so a pending paint must be
// handled before the call. When the bitmap can't be made, the result is empty although both sizes
// are set.
std::vector<COLORREF> ClientPixels(HWND hWnd, int& nWidth, int& nHeight)
{
    RECT rc{};
    GetClientRect(hWnd, &rc);
    nWidth = rc.right;
    nHeight = rc.bottom;
    std::vector<COLORREF> v;
    if (nWidth <= 0 || nHeight <= 0)
        return v;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = nWidth;
    // A negative height makes the rows top-down, so pixel (x, y) is at index y * nWidth + x.
    bi.bmiHeader.biHeight = -nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* lpBits = nullptr;
    HDC hWndDC = GetDC(hWnd);
    HDC hMem = CreateCompatibleDC(hWndDC);
    HBITMAP hBitmap = CreateDIBSection(hWndDC, &bi, DIB_RGB_COLORS, &lpBits, nullptr, 0);
    if (hBitmap && lpBits) {
        HGDIOBJ hOld = SelectObject(hMem, hBitmap);
        BitBlt(hMem, 0, 0, nWidth, nHeight, hWndDC, 0, 0, SRCCOPY);
        // GDI may batch the copy, so it is flushed before the bits are read directly.
        GdiFlush();
        // 32 bits each: blue, green, red, unused.
        const uint32_t* lpPixels = static_cast<const uint32_t*>(lpBits);
        v.reserve(static_cast<size_t>(nWidth) * nHeight);
        for (int i = 0; i < nWidth * nHeight; ++i)
            v.push_back(RGB((lpPixels[i] >> 16) & 0xFF, (lpPixels[i] >> 8) & 0xFF, lpPixels[i] & 0xFF));
        // The bitmap must be out of the DC before it is deleted.
        SelectObject(hMem, hOld);
    }
    if (hBitmap)
        DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(hWnd, hWndDC);
    return v;
}
