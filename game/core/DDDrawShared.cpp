// Drawing calls built on the back-end's copy and fill: effects, window boxes, numbers and the two screen effects.
#include "game/core/DDShared.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Builds its drawing calls from the back-end's copy, fill, draw queue and render-state calls. A
// plain copy is the stretch call with equal source and destination sizes, so scaled and unscaled
// drawing share one route. The effect versions set colour and render state around that route and
// put defaults back afterwards. The sine wave and the stripe shift cut a picture into strips, give
// each strip its own offset and hold the copies between the begin and flush calls of the draw
// queue.
void DDBlt(DD_SURFACE* lpDest, int dx, int dy, int w, int h, DD_SURFACE* lpSrc, int sx, int sy, int nFlags)
{
    DDBltStretch(lpDest, dx, dy, w, h, lpSrc, sx, sy, w, h, nFlags);
}

void DDBltStretchEx(DD_SURFACE* lpDest, int dx, int dy, int dw, int dh, DD_SURFACE* lpSrc, int sx, int sy, int sw,
                    int sh, int nFlags, const DD_EFFECT& effect)
{
    DDSetDrawColour(effect.dwColor);
    DDSetRenderStateEntry(effect.rs);
    DDBltStretch(lpDest, dx, dy, dw, dh, lpSrc, sx, sy, sw, sh, nFlags);
    // The colour goes back to white, not to what it was before the call, so a colour set by the
    // caller does not survive.
    DDSetDrawColour(DD_WHITE);
    DDResetRenderStates();
}

void DDBltEx(DD_SURFACE* lpDest, int dx, int dy, int w, int h, DD_SURFACE* lpSrc, int sx, int sy, int nFlags,
             const DD_EFFECT& effect)
{
    DDBltStretchEx(lpDest, dx, dy, w, h, lpSrc, sx, sy, w, h, nFlags, effect);
}

void DDResetStateCache()
{
    DDSetDrawColour(DD_WHITE);
}

void DDFillSurface(DD_SURFACE* lpSD, uint32_t dwColor)
{
    const DD_SURFACE* lpImage = DDResolve(lpSD);
    if (lpImage)
        DDFillRect(lpSD, 0, 0, lpImage->nWidth, lpImage->nHeight, dwColor);
}

void DDFillRectRGB(DD_SURFACE* lpSD, int x, int y, int w, int h, uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    // Alpha is forced to opaque: red 255, green 128, blue 0 gives 0xFFFF8000.
    DDFillRect(lpSD, x, y, w, h, 0xFF000000u | uint32_t(byRed) << 16 | uint32_t(byGreen) << 8 | byBlue);
}

void DDDrawFrame(DD_SURFACE* lpDest, int x, int y, int w, int h, int nBorder, uint32_t dwColor)
{
    DDBeginFillBatch();
    DDFillRect(lpDest, x, y, w, nBorder, dwColor);
    // The bars lie inside the rectangle: with h 100 and a border of 2, the bottom bar starts at y
    // + 98. The side bars run the full height, so the corners are filled twice.
    DDFillRect(lpDest, x, y + h - nBorder, w, nBorder, dwColor);
    DDFillRect(lpDest, x, y, nBorder, h, dwColor);
    DDFillRect(lpDest, x + w - nBorder, y, nBorder, h, dwColor);
    DDFlushFillBatch();
}

void DDDrawWindow(DD_SURFACE* lpDest, int x, int y, int w, int h, DD_SURFACE* lpWindow, int nBorder,
                  uint32_t dwColor)
{
    DDBlt(lpDest, x, y, w, h, lpWindow, 0, 0, 1);
    // The frame is grown outward so that it surrounds the picture: w 100 with a border of 4 gives
    // a frame 108 wide, starting at x - 4.
    DDDrawFrame(lpDest, x - nBorder, y - nBorder, w + 2 * nBorder, h + 2 * nBorder, nBorder, dwColor);
}

void DDDrawNumber(DD_SURFACE* lpDest, int x, int y, int nDigitWidth, int nDigitHeight, DD_SURFACE* lpDigits,
                  int sx, int sy, int nFlags, int nValue, int nMinDigits, int bCentre)
{
    // A negative value has no picture in the digit strip.
    if (nValue < 0)
        return;
    int anDigits[10];
    int nCount = 0;
    // Digits come out lowest first, and testing at the end of the loop gives zero its one digit.
    // Ten places hold the largest 32-bit int, 2147483647.
    do {
        anDigits[nCount++] = nValue % 10;
        nValue /= 10;
    } while (nValue > 0 && nCount < 10);
    if (nValue > 0)
        return;
    int nShift = 0;
    if (nCount < nMinDigits) {
        // Missing digits become blank space, not zeros: value 42 with nMinDigits 5 and width 8
        // shifts by 24, or by 12 when centred.
        nShift = (nMinDigits - nCount) * nDigitWidth;
        if (bCentre)
            nShift /= 2;
    }
    for (int i = 0; i < nCount; ++i) {
        const int d = anDigits[nCount - 1 - i];
        DDBlt(lpDest, x + nShift + i * nDigitWidth, y, nDigitWidth, nDigitHeight, lpDigits, sx + d * nDigitWidth, sy,
              nFlags);
    }
}

namespace {

int SineOffset(int nAmplitude, int nWaves, int nPhase, int k, int nStrip, int nLength)
{
    // The angle is taken at the far end of the strip, hence k + 1. With strips of 10 on a length
    // of 40, strip 0 stands at 90 degrees, so one wave of amplitude 8 and phase 0 moves it by 8.
    // The phase is added before the multiplication, so nWaves scales it too.
    const double t = static_cast<double>(k + 1) * nStrip * 360.0 / nLength;
    return static_cast<int>(std::trunc(nAmplitude * std::sin((t + nPhase) * nWaves * std::numbers::pi / 180.0)));
}

} // namespace

void DDBltSineWave(DD_SURFACE* lpDest, int x, int y, int w, int h, int nWaves, int nAmplitude, int nPhase,
                   int nStrip, DD_SURFACE* lpSrc, int sx, int sy, int nFlags, int bColumns)
{
    if (nStrip <= 0)
        return;
    DDBeginDrawQueue(0);
    const int nLength = bColumns ? w : h;
    for (int k = 0; k * nStrip < nLength; ++k) {
        const int nAt = k * nStrip;
        // The last strip is shortened to stay inside the picture: a length of 25 in strips of 10
        // gives 10, 10 and 5.
        const int nPart = std::min(nStrip, nLength - nAt);
        const int nOffset = SineOffset(nAmplitude, nWaves, nPhase, k, nStrip, nLength);
        if (bColumns)
            DDBlt(lpDest, x + nAt, y + nOffset, nPart, h, lpSrc, sx + nAt, sy, nFlags);
        else
            DDBlt(lpDest, x + nOffset, y + nAt, w, nPart, lpSrc, sx, sy + nAt, nFlags);
    }
    DDFlushDrawQueue();
}

void DDBltStripeShift(DD_SURFACE* lpDest, int x, int y, int w, int h, int nStripe, int nShift, DD_SURFACE* lpSrc,
                      int sx, int sy, int nFlags, int bColumns)
{
    if (nStripe == 0) {
        DDBlt(lpDest, x, y, w, h, lpSrc, sx, sy, nFlags);
        return;
    }
    if (nStripe < 0)
        return;
    DDBeginDrawQueue(0);
    const int nStripes = (bColumns ? w : h) / nStripe;
    for (int k = 0; k < nStripes; ++k) {
        const int nAt = k * nStripe;
        // Even stripes move by nShift and odd ones by the same amount the other way.
        const int nOffset = (k % 2 == 0) ? nShift : -nShift;
        if (bColumns)
            DDBlt(lpDest, x + nAt, y + nOffset, nStripe, h, lpSrc, sx + nAt, sy, nFlags);
        else
            DDBlt(lpDest, x + nOffset, y + nAt, w, nStripe, lpSrc, sx, sy + nAt, nFlags);
    }
    DDFlushDrawQueue();
}
