// Scene fades to and from black, colour shifts in hue, saturation and value, and the window colour.
#include "game/core/Fade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Colour.h"

namespace {

// Darkens or uncovers the screen, recolours surface pixels and keeps the window picture in the
// player's colour. DDFadeOut and DDFadeIn draw a black cover for a shared static angle and then
// step that angle, so they are called once a frame until they return true. The colour shifts lock
// a texture, clip the rectangle to the image and pass its pixels through ShiftPixelHSV. The window
// functions use the copying shift from SD_WINDOW_SOURCE to SD_WINDOW, so a new colour starts from
// the unshifted picture.
cPartyWindowColor UnchangedWindowColor() { return cPartyWindowColor(); }

// Holds a valid function at all times because the setter replaces null, so CurrentWindowColor
// calls it without a check.
PARTY_WINDOW_COLOR_READER pfnWindowColorReader = &UnchangedWindowColor;

} // namespace

cPartyWindowColor CurrentWindowColor()
{
    return pfnWindowColorReader();
}

void SetPartyWindowColorReader(PARTY_WINDOW_COLOR_READER pfnReader)
{
    pfnWindowColorReader = pfnReader ? pfnReader : &UnchangedWindowColor;
}

// ---------------------------------------------------------------------------
// Fades
// ---------------------------------------------------------------------------

double& FadeOutAngle()
{
    static double dAngle = FADE_OUT_START;
    return dAngle;
}

double& FadeInAngle()
{
    static double dAngle = FADE_IN_START;
    return dAngle;
}

// Expects 0 to 90 degrees, where the sine lies between 0 and 1; a negative sine would push the
// value past 255 and wrap the byte. At 30 degrees it gives 255 - 127 = 128, about half covered.
uint8_t FadeCoverAlpha(double dAngle)
{
    const double s = std::sin(dAngle * std::numbers::pi / 180.0);
    return static_cast<uint8_t>(255 - static_cast<int>(s * 255.0));
}

// With a step of 40 the angle goes 90, 50, 10, 0, and the fourth call returns true and resets it
// to 90. The clamp makes the end value exact, so a fully black frame is drawn. The step must be
// positive or the end isn't reached.
bool StepFadeOutAngle(double& dAngle, double dStep)
{
    if (dAngle > 0.0) {
        dAngle = std::max(dAngle - dStep, 0.0);
        return false;
    }
    dAngle = FADE_OUT_START;
    return true;
}

// Mirror of the fade-out: a step of 30 goes 0, 30, 60, 90, and the fourth call returns true and
// resets the angle to 0.
bool StepFadeInAngle(double& dAngle, double dStep)
{
    if (dAngle < 90.0) {
        dAngle = std::min(dAngle + dStep, 90.0);
        return false;
    }
    dAngle = FADE_IN_START;
    return true;
}

namespace
{

// The black cover of one fade frame over the whole back buffer.
bool DrawFadeCover(double dAngle)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    if (!DDBeginScene() || !DDSetRenderTarget(lpBack))
        return false;
    // The alpha goes into the top byte and the colour bytes stay zero, so 128 becomes 0x80000000,
    // half-opaque black.
    DDFillRect(lpBack, 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, uint32_t(FadeCoverAlpha(dAngle)) << 24);
    // The cover goes onto the real back buffer; later drawing expects the virtual one as its
    // target again.
    DDSetRenderTarget(DDGetVirBackBuffer());
    return true;
}

} // namespace

bool DDFadeOut(double dStep)
{
    // Drawing comes before stepping, so true is returned on the frame that has just shown the end
    // value.
    if (!DrawFadeCover(FadeOutAngle()))
        return false;
    return StepFadeOutAngle(FadeOutAngle(), dStep);
}

bool DDFadeIn(double dStep)
{
    if (!DrawFadeCover(FadeInAngle()))
        return false;
    return StepFadeInAngle(FadeInAngle(), dStep);
}

// ---------------------------------------------------------------------------
// Colour shifts
// ---------------------------------------------------------------------------

uint32_t ShiftPixelHSV(uint32_t dwPixel, int nHue, int nSaturation, int nValue)
{
    uint8_t byR = static_cast<uint8_t>(dwPixel >> 16);
    uint8_t byG = static_cast<uint8_t>(dwPixel >> 8);
    uint8_t byB = static_cast<uint8_t>(dwPixel);
    ShiftRgbHsv(byR, byG, byB, nHue, nSaturation, nValue);
    return (dwPixel & 0xFF000000u) | uint32_t(byR) << 16 | uint32_t(byG) << 8 | byB;
}

uint8_t ScaleAlpha(uint8_t byAlpha, uint8_t byOpacity)
{
    // Opacity 128 on alpha 200 gives 100.39, cut to 100; opacity 255 leaves the alpha as it is.
    return static_cast<uint8_t>(static_cast<int>(byOpacity / 255.0 * byAlpha));
}

namespace
{

// The pixel shifts work only on 32-bit pixels while the screen runs at 16 or 32 bits.
bool CanShiftPixels(const DD_LOCK& lock)
{
    const int nBpp = DDGetSettings().nBpp;
    // The m_lpSD test also protects ClipToImage, which callers run after this check and which
    // reads the image size.
    return (nBpp == 16 || nBpp == 32) && lock.m_nBytes == 4 && lock.m_lpBits && lock.m_lpSD;
}

uint32_t* PixelRow(const DD_LOCK& lock, int y)
{
    // The pitch counts 32-bit pixels, not bytes, because it is added to a uint32_t pointer.
    return static_cast<uint32_t*>(lock.m_lpBits) + static_cast<ptrdiff_t>(y) * lock.m_nPitch;
}

// The part of a rectangle that lies inside an image.
bool ClipToImage(int& x0, int& y0, int& x1, int& y1, int x, int y, int w, int h, const DD_SURFACE* lpImage)
{
    x0 = std::max(x, 0);
    y0 = std::max(y, 0);
    // The sum is made in 64 bits so that a large x + w can't overflow. For x = -10, w = 50 and an
    // image 32 wide, the range becomes 0 to 32.
    x1 = std::min<int64_t>(int64_t(x) + w, lpImage->nWidth);
    y1 = std::min<int64_t>(int64_t(y) + h, lpImage->nHeight);
    return x0 < x1 && y0 < y1;
}

} // namespace

// Works in place, so repeated calls add up: two hue shifts of 10 move the hue by about 20.
void DDShiftHSV(DD_SURFACE* lpSD, int x, int y, int w, int h, int nHue, int nSaturation, int nValue, int nOpacity)
{
    DD_LOCK lock = {};
    if (!lpSD || !DDLockTexture(lpSD, &lock))
        return;
    int x0, y0, x1, y1;
    if (CanShiftPixels(lock) && ClipToImage(x0, y0, x1, y1, x, y, w, h, lock.m_lpSD)) {
        const uint8_t byOpacity = static_cast<uint8_t>(nOpacity);
        for (int py = y0; py < y1; ++py) {
            uint32_t* lpRow = PixelRow(lock, py);
            for (int px = x0; px < x1; ++px) {
                const uint32_t dwPixel = lpRow[px];
                // Keyed pixels are transparent black; a brightness shift would otherwise give them
                // a colour.
                if ((dwPixel >> 24) == 0)
                    continue;
                uint32_t dwShifted = ShiftPixelHSV(dwPixel, nHue, nSaturation, nValue);
                if (nOpacity != 255)
                    dwShifted = (dwShifted & 0x00FFFFFFu) | uint32_t(ScaleAlpha(dwPixel >> 24, byOpacity)) << 24;
                lpRow[px] = dwShifted;
            }
        }
    }
    DDUnlockTexture(&lock);
}

void DDCopyShiftHSV(DD_SURFACE* lpDest, int x, int y, int w, int h, DD_SURFACE* lpSrc, int nHue, int nSaturation,
                    int nValue, int nOpacity)
{
    DD_LOCK destLock = {};
    DD_LOCK srcLock = {};
    if (!lpDest || !lpSrc || !DDLockTexture(lpDest, &destLock))
        return;
    if (!DDLockTexture(lpSrc, &srcLock)) {
        // The destination is already locked here and must be released before leaving.
        DDUnlockTexture(&destLock);
        return;
    }
    const DD_SURFACE* lpSrcImage = srcLock.m_lpSD;
    const DD_SURFACE* lpDestImage = destLock.m_lpSD;
    // A destination of another size or row length would be written past its end.
    const bool bSameShape = lpSrcImage && lpDestImage && lpSrcImage->nWidth == lpDestImage->nWidth &&
                            lpSrcImage->nHeight == lpDestImage->nHeight && srcLock.m_nPitch == destLock.m_nPitch;
    int x0, y0, x1, y1;
    // bSameShape comes first because it proves both images exist; with equal sizes, clipping
    // against the source also covers the destination.
    if (bSameShape && CanShiftPixels(srcLock) && CanShiftPixels(destLock) &&
        ClipToImage(x0, y0, x1, y1, x, y, w, h, lpSrcImage)) {
        const uint8_t byOpacity = static_cast<uint8_t>(nOpacity);
        for (int py = y0; py < y1; ++py) {
            const uint32_t* lpSrcRow = PixelRow(srcLock, py);
            uint32_t* lpDestRow = PixelRow(destLock, py);
            for (int px = x0; px < x1; ++px) {
                const uint32_t dwPixel = lpSrcRow[px];
                const uint32_t dwShifted = ShiftPixelHSV(dwPixel, nHue, nSaturation, nValue);
                // Transparent pixels are written too, unlike in DDShiftHSV, so nothing of the
                // destination's earlier content remains in the rectangle.
                lpDestRow[px] = (dwShifted & 0x00FFFFFFu) | uint32_t(ScaleAlpha(dwPixel >> 24, byOpacity)) << 24;
            }
        }
    }
    DDUnlockTexture(&srcLock);
    DDUnlockTexture(&destLock);
}

// ---------------------------------------------------------------------------
// Window colour
// ---------------------------------------------------------------------------

void ShiftWindowColor(const cPartyWindowColor& color, int nHeight)
{
    DD_SURFACE* lpWindow = &FixedSurfaces[SD_WINDOW];
    DDCopyShiftHSV(lpWindow, 0, 0, lpWindow->nWidth, nHeight, &FixedSurfaces[SD_WINDOW_SOURCE], color.HueShift(), 0,
                   color.BrightShift(), color.Opacity());
}

void ApplyWindowColor(const cPartyWindowColor& color)
{
    ShiftWindowColor(color, FixedSurfaces[SD_WINDOW_SOURCE].nHeight);
}

bool RestoreWindowColorIfLost(const cPartyWindowColor& color)
{
    DD_SURFACE* lpWindow = &FixedSurfaces[SD_WINDOW];
    if (!DDIsSurfaceLost(lpWindow))
        return false;
    ApplyWindowColor(color);
    // Cleared after the rebuild, so later calls return at the flag test and don't shift the whole
    // picture again.
    DDSetSurfaceLost(lpWindow, false);
    return true;
}
