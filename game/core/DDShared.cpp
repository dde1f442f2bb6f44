// Shared parts of the graphics layer: settings, the box route, rectangles, texture sizes, frame pacing, pixels.
#include "game/core/DDShared.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps the settings record and the frame pacer of the graphics layer, and does its arithmetic on
// rectangles, texture sizes and pixels. Storing settings clears the initialized flag, which a
// separate call sets; the box route consults that flag and the windowed flag to tell whether full
// screen is running. Mirroring expresses a turned picture as a negative source size, and clipping
// accepts such sizes. Keyed pixels become zero on their way into 32-bit rows.
DD_SETTINGS g_Settings = {};

DD_FRAME_PACER g_Pacer;
// Null means timeGetTime is used.
DWORD (*g_pfnFrameClock)() = nullptr;

int RouteBox(const char* szText, const char* szCaption, UINT uType)
{
    return DDMesBox(szText, szCaption, uType);
}

bool IsFullScreenRunning()
{
    return g_Settings.bInitialized && !g_Settings.bWindowed;
}

// One axis of the mirrored rectangle: a whole frame turns round; a part of a
// frame takes the same part of the turned frame.
void MirrorAxis(int nFrame, int& s, int& n)
{
    // A frame size of zero or less leaves this axis unmirrored and keeps zero out of the modulo
    // below.
    if (nFrame <= 0)
        return;
    if (n == nFrame) {
        // The span now starts at its far edge and runs backwards: s 64 with a frame of 32 becomes
        // s 96, n -32.
        s += nFrame;
        n = -nFrame;
    } else if (n > 0 && n < nFrame) {
        // Adding the frame before the second modulo keeps the offset non-negative when s is
        // negative. For s 40, n 10 and a frame of 32 the offset is 8, so s becomes 56 and n -10,
        // covering 56 down to 46.
        int nInFrame = ((s % nFrame) + nFrame) % nFrame;
        s = s + nFrame - 2 * nInFrame;
        n = -n;
    }
}

// Equal sizes: the source is cut to its image (the destination stays where
// it is), then a negative destination position moves the source edge, then
// the destination image cuts the rest.
void ClipUnscaled(int& d, int& s, int& n, int nDestSize, int nSrcSize)
{
    // With s -5 and n 20, the span becomes s 0, n 15.
    if (s < 0) {
        n += s;
        s = 0;
    }
    if (s + n > nSrcSize)
        n = nSrcSize - s;
    // d is negative here, so subtracting it moves s forward. The sum s + n stays the same, so the
    // source cut above still holds.
    if (d < 0) {
        s -= d;
        n += d;
        d = 0;
    }
    // The length can end up zero or negative when nothing overlaps; DDClipRects rejects that.
    if (d + n > nDestSize)
        n = nDestSize - d;
}

// Scaled: the source span (either direction) is cut to its image and the
// destination length shrinks by the same fraction; the device clips the rest.
void ClipScaled(int& s, int& n, int& nDest, int nSrcSize)
{
    // With a negative n, s is the high edge, so the span is first put into low-to-high order.
    const int nLo = std::min(s, s + n);
    const int nHi = std::max(s, s + n);
    const int nCutLo = std::max(nLo, 0);
    const int nCutHi = std::min(nHi, nSrcSize);
    if (nCutHi <= nCutLo) {
        n = 0;
        return;
    }
    const int nLen = nCutHi - nCutLo;
    // The 64-bit product avoids overflow. For s -10, n 40 and a destination of 200, 30 of 40
    // source pixels remain and the destination becomes 150.
    nDest = static_cast<int>(static_cast<int64_t>(nDest) * nLen / (nHi - nLo));
    if (n > 0) {
        s = nCutLo;
        n = nLen;
    } else {
        // A backward span starts at its high edge, so the direction survives the cut.
        s = nCutHi;
        n = -nLen;
    }
}

int RoundUpPow2(int n)
{
    int p = 1;
    // 100 becomes 128 and 128 stays; anything below 1 gives 1. The limit stops the shift before it
    // overflows.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

} // namespace

const DD_SETTINGS& DDGetSettings()
{
    return g_Settings;
}

void DDStoreSettings(HWND hWnd, int nWidth, int nHeight, int nBpp, int bWindowed, int bVSync,
                     DD_SURFACE* lpSurfaces, DD_SURFACE_INFO* lpInfos, int nCount)
{
    // This also clears bInitialized, so DDSetInitialized has to come after this call.
    g_Settings = {};
    g_Settings.hWnd = hWnd;
    g_Settings.nWidth = nWidth;
    g_Settings.nHeight = nHeight;
    g_Settings.nBpp = nBpp;
    g_Settings.nBytesPerPixel = nBpp / 8;
    g_Settings.bWindowed = bWindowed ? 1 : 0;
    g_Settings.bVSync = bVSync ? 1 : 0;
    g_Settings.lpSurfaces = lpSurfaces;
    g_Settings.lpInfos = lpInfos;
    g_Settings.nCount = nCount;
}

void DDSetInitialized(bool bInitialized)
{
    g_Settings.bInitialized = bInitialized ? 1 : 0;
}

void DDClearVSync()
{
    g_Settings.bVSync = 0;
}

void DDClearSettings()
{
    g_Settings = {};
}

void DDRegisterBoxRoute()
{
    SetFullScreenBoxRoute(&RouteBox, &IsFullScreenRunning);
}

void DDRemoveBoxRoute()
{
    SetFullScreenBoxRoute(nullptr, nullptr);
}

void DDStartRecord(DD_SURFACE* lpSD, const char* szType, const char* szFileName)
{
    // A null string is stored as empty, and text too long for the field is cut.
    std::snprintf(lpSD->szSurfaceType, sizeof(lpSD->szSurfaceType), "%s", szType ? szType : "");
    std::snprintf(lpSD->szFileName, sizeof(lpSD->szFileName), "%s", szFileName ? szFileName : "");
    lpSD->nWidth = lpSD->nHeight = lpSD->nTexWidth = lpSD->nTexHeight = 0;
}

void DDApplyMirrorLink(const DD_SURFACE* lpSrc, int& sx, int& sy, int& sw, int& sh)
{
    if (!lpSrc || !lpSrc->lpPartner)
        return;
    MirrorAxis(lpSrc->nMirrorWidth, sx, sw);
    MirrorAxis(lpSrc->nMirrorHeight, sy, sh);
}

bool DDClipRects(DD_BLTRECTS& r, int nDestWidth, int nDestHeight, int nSrcWidth, int nSrcHeight)
{
    if (r.dw <= 0 || r.dh <= 0 || r.sw == 0 || r.sh == 0)
        return false;
    // The signs are kept because a length that changes sign during clipping means nothing is left
    // to draw.
    const bool bWidthPositive = r.sw > 0;
    const bool bHeightPositive = r.sh > 0;
    // A mirrored source has a negative size and cannot equal the positive destination, so it takes
    // the scaled branch even at equal magnitude.
    if (r.dw == r.sw && r.dh == r.sh) {
        ClipUnscaled(r.dx, r.sx, r.dw, nDestWidth, nSrcWidth);
        ClipUnscaled(r.dy, r.sy, r.dh, nDestHeight, nSrcHeight);
        r.sw = r.dw;
        r.sh = r.dh;
    } else {
        ClipScaled(r.sx, r.sw, r.dw, nSrcWidth);
        ClipScaled(r.sy, r.sh, r.dh, nSrcHeight);
    }
    return r.sw != 0 && r.sh != 0 && (r.sw > 0) == bWidthPositive && (r.sh > 0) == bHeightPositive && r.dw > 0 &&
           r.dh > 0;
}

void DDRoundTextureSize(int nWidth, int nHeight, bool bPow2, bool bSquare, int nMaxWidth, int nMaxHeight,
                        const char* szName, int& nTexWidth, int& nTexHeight)
{
    nTexWidth = nWidth;
    nTexHeight = nHeight;
    if (bPow2) {
        nTexWidth = RoundUpPow2(nTexWidth);
        nTexHeight = RoundUpPow2(nTexHeight);
    }
    // Squaring after the rounding keeps the side a power of two: 100 by 30 becomes 128 by 32, then
    // 128 by 128.
    if (bSquare)
        nTexWidth = nTexHeight = std::max(nTexWidth, nTexHeight);
    bool bTooLarge = false;
    // Limits of zero or less are not checked. Exceeding a limit is only reported; the computed
    // size stays as it is.
    if (nMaxWidth > 0 && nTexWidth > nMaxWidth) {
        ReportAndEC("このビデオカードでは横幅%dを超える画像はサポートされていません！", nMaxWidth);
        bTooLarge = true;
    }
    if (nMaxHeight > 0 && nTexHeight > nMaxHeight) {
        ReportAndEC("このビデオカードでは縦幅%dを超える画像はサポートされていません！", nMaxHeight);
        bTooLarge = true;
    }
    if (bTooLarge)
        ReportAndEC("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", szName ? szName : "(空)");
}

bool DD_FRAME_PACER::IsDue(int nFrameRate, DWORD dwNow)
{
    if (!bStarted) {
        bStarted = true;
        dwBase = dwNow;
        nCount = 0;
    }
    // A rate of zero or less means no pacing, and leaving here keeps it out of the division.
    if (nFrameRate <= 0)
        return true;
    // Due times are counted from the base in fractions of a millisecond, so rounding does not
    // build up: at 60 frames they fall at 0, 16.67, 33.33 and so on.
    if (static_cast<double>(dwNow) < static_cast<double>(dwBase) + nCount * (1000.0 / nFrameRate))
        return false;
    if (++nCount >= nFrameRate) {
        nCount = 0;
        dwBase = dwNow;
    }
    return true;
}

void DDSetFrameClock(DWORD (*pfnClock)())
{
    g_pfnFrameClock = pfnClock;
    // The pacer starts afresh because its base time was read from the previous clock.
    g_Pacer = DD_FRAME_PACER();
}

bool DDIsFrameDue(int nFrameRate)
{
    return g_Pacer.IsDue(nFrameRate, g_pfnFrameClock ? g_pfnFrameClock() : timeGetTime());
}

uint16_t DDPackPixel16(uint32_t dwArgb, int nFormat)
{
    const uint32_t a = dwArgb >> 24, r = (dwArgb >> 16) & 0xFF, g = (dwArgb >> 8) & 0xFF, b = dwArgb & 0xFF;
    if (nFormat == DD_FORMAT_R5G6B5)
        return static_cast<uint16_t>((r * 31 / 255) << 11 | (g * 63 / 255) << 5 | (b * 31 / 255));
    // Other formats get one alpha bit and five bits per colour. Integer division sets the alpha
    // bit only for a full 255, and a red of 128 becomes 15.
    return static_cast<uint16_t>((a * 1 / 255) << 15 | (r * 31 / 255) << 10 | (g * 31 / 255) << 5 | (b * 31 / 255));
}

void DDKeyedArgbRow(const uint8_t* lpSrc, int nChannels, int nCount, uint32_t dwKey, uint32_t* lpDest)
{
    for (int x = 0; x < nCount; ++x, lpSrc += nChannels) {
        // Source bytes run blue, green, red and then alpha if there are four channels;
        // three-channel pixels count as opaque. The key is compared with alpha included.
        const uint32_t a = nChannels == 4 ? lpSrc[3] : 0xFFu;
        const uint32_t dwArgb = a << 24 | uint32_t(lpSrc[2]) << 16 | uint32_t(lpSrc[1]) << 8 | lpSrc[0];
        lpDest[x] = dwArgb == dwKey ? 0 : dwArgb;
    }
}

void DDTextureRow(const uint8_t* lpSrc, int nChannels, int nCount, uint32_t dwKey, uint32_t* lpDest)
{
    DDKeyedArgbRow(lpSrc, nChannels, nCount, dwKey, lpDest);
    // A second pass clears pixels that have the key's colour but zero alpha: key 0xFFFF00FF also
    // removes 0x00FF00FF.
    std::replace(lpDest, lpDest + nCount, dwKey & 0x00FFFFFFu, 0u);
}

void DDKeyPicture(IMAGE_PIXELS& pix, uint32_t dwKey)
{
    // A picture already keyed with this key is left alone, except for key zero, which is converted
    // again.
    if (pix.dwKeyedWith == dwKey && dwKey != 0)
        return;
    // The result needs four bytes per pixel whatever the source has, so it goes to a new buffer
    // while the old rows are still being read. The channel count changes together with the swap.
    std::vector<uint8_t> vRows(size_t(pix.nWidth) * size_t(pix.nHeight) * 4);
    for (int y = 0; y < pix.nHeight; ++y)
        DDTextureRow(pix.Row(y), pix.nChannels, pix.nWidth, dwKey,
                     reinterpret_cast<uint32_t*>(vRows.data() + size_t(y) * size_t(pix.nWidth) * 4));
    pix.vData.swap(vRows);
    pix.nChannels = 4;
    pix.dwKeyedWith = dwKey;
}
