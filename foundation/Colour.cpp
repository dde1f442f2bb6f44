// Conversion between 8-bit RGB and the hue (0..359), saturation and value (0..255) model, the one colour shift, and the images' key colour.
#include "foundation/Colour.h"

#include <algorithm>

// The formulas are fractions of small integers; they are evaluated exactly in
// integer arithmetic, so a component that is a whole number in real
// arithmetic is never lost to floating-point rounding before truncation.

namespace
{

// The transparent key colour, red, green, blue.
uint8_t byKeyRed = 0;
uint8_t byKeyGreen = 0;
uint8_t byKeyBlue = 0;

uint8_t ToByte(long long nValue)
{
    return static_cast<uint8_t>(std::clamp<long long>(nValue, 0, 255));
}

} // namespace

void RgbToHsv(uint8_t byR, uint8_t byG, uint8_t byB, uint16_t& wH, uint16_t& wS, uint16_t& wV)
{
    const int nLargest = std::max({byR, byG, byB});
    const int nMin = std::min({byR, byG, byB});
    const int nMax = nLargest == 0 ? 1 : nLargest;
    const int nDelta = nMax == nMin ? 1 : nMax - nMin;

    // Hue in sixths of the circle: (G - B) / D from red, 2 + (B - R) / D from
    // green, 4 + (R - G) / D from blue; times 60, truncated toward zero.
    int nHue;
    if (byR == nLargest)
        nHue = 60 * (byG - byB) / nDelta;
    else if (byG >= byB)
        nHue = (120 * nDelta + 60 * (byB - byR)) / nDelta;
    else
        nHue = (240 * nDelta + 60 * (byR - byG)) / nDelta;
    if (nHue < 0)
        nHue += 360;

    wH = static_cast<uint16_t>(nHue);
    wS = static_cast<uint16_t>(nDelta * 255 / nMax);
    wV = static_cast<uint16_t>(nMax);
}

void HsvToRgb(uint16_t wH, uint16_t wS, uint16_t wV, uint8_t& byR, uint8_t& byG, uint8_t& byB)
{
    if (wH >= 360)
        return;
    const long long nS = std::min<int>(wS, 255);
    const long long nV = std::min<int>(wV, 255);
    if (nS == 0)
    {
        byR = byG = byB = ToByte(nV);
        return;
    }
    // f = k / 60 within the sector; the products share the denominator 60 * 255.
    const int nSector = wH / 60;
    const long long k = wH % 60;
    const long long nDen = 60 * 255;
    const uint8_t v = ToByte(nV);
    const uint8_t p = ToByte(nV * (255 - nS) / 255);
    const uint8_t q = ToByte(nV * (nDen - k * nS) / nDen);
    const uint8_t t = ToByte(nV * (nDen - (60 - k) * nS) / nDen);
    switch (nSector)
    {
    case 0: byR = v; byG = t; byB = p; break;
    case 1: byR = q; byG = v; byB = p; break;
    case 2: byR = p; byG = v; byB = t; break;
    case 3: byR = p; byG = q; byB = v; break;
    case 4: byR = t; byG = p; byB = v; break;
    default: byR = v; byG = p; byB = q; break;
    }
}

void ShiftRgbHsv(uint8_t& byR, uint8_t& byG, uint8_t& byB, int nHue, int nSaturation, int nValue)
{
    uint16_t wH = 0;
    uint16_t wS = 0;
    uint16_t wV = 0;
    RgbToHsv(byR, byG, byB, wH, wS, wV);
    // A shift outside -360..359 (a stored value gone wrong) is brought into
    // range first, so the hue always lands in 0..359.
    int nNewHue = wH + nHue % 360;
    if (nNewHue < 0)
        nNewHue += 360;
    else if (nNewHue >= 360)
        nNewHue -= 360;
    const int nNewSat = std::clamp(wS + nSaturation, 0, 255);
    const int nNewVal = std::clamp(wV + nValue, 0, 255);
    HsvToRgb(static_cast<uint16_t>(nNewHue), static_cast<uint16_t>(nNewSat), static_cast<uint16_t>(nNewVal), byR, byG,
             byB);
}

void SetImageKeyColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    byKeyRed = byRed;
    byKeyGreen = byGreen;
    byKeyBlue = byBlue;
}

void GetImageKeyColor(uint8_t& byRed, uint8_t& byGreen, uint8_t& byBlue)
{
    byRed = byKeyRed;
    byGreen = byKeyGreen;
    byBlue = byKeyBlue;
}
