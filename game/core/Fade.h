// Scene fades to and from black, colour shifts in hue, saturation and value, and the window colour.
#pragma once

#include <cstdint>

#include "game/core/DD.h"

// ---------------------------------------------------------------------------
// Fades
// ---------------------------------------------------------------------------

constexpr double FADE_OUT_START = 90.0;
constexpr double FADE_IN_START = 0.0;

// Alpha of the black cover at an angle in degrees: 255 - trunc(sin x 255)
// (0 degrees opaque black, 90 degrees nothing covered).
uint8_t FadeCoverAlpha(double dAngle);

// One step of an angle: the fade-out runs 90 down to 0, the fade-in 0 up to
// 90; on the frame at the end value the angle goes back to its start and
// the result is true.
bool StepFadeOutAngle(double& dAngle, double dStep);
bool StepFadeInAngle(double& dAngle, double dStep);

// Draws one fade frame over the back buffer and advances its angle; true on
// the last frame (all black, or all uncovered). A frame that cannot be drawn
// returns false and keeps the angle, so the scene waits.
bool DDFadeOut(double dStep);
bool DDFadeIn(double dStep);

// The process-wide angles (they carry a half-done fade over to the next fade
// of the same kind).
double& FadeOutAngle();
double& FadeInAngle();

// ---------------------------------------------------------------------------
// Colour shifts
// ---------------------------------------------------------------------------

// Shifted colour of one A8R8G8B8 pixel: hue + shift wrapped into 0..359,
// saturation and value + shift clamped to 0..255; the alpha byte is kept.
uint32_t ShiftPixelHSV(uint32_t dwPixel, int nHue, int nSaturation, int nValue);
// trunc(opacity / 255 x alpha).
uint8_t ScaleAlpha(uint8_t byAlpha, uint8_t byOpacity);

// Shifts the colours of a rectangle of a surface in place; pixels of alpha 0
// are skipped. An opacity other than 255 scales their alpha.
void DDShiftHSV(DD_SURFACE* lpSD, int x, int y, int w, int h, int nHue, int nSaturation, int nValue,
                int nOpacity);
// Writes the shifted colours of the source rectangle into the same rectangle
// of a destination of the same size; every pixel's alpha becomes the scaled
// source alpha. Surfaces of different sizes are left alone.
void DDCopyShiftHSV(DD_SURFACE* lpDest, int x, int y, int w, int h, DD_SURFACE* lpSrc, int nHue, int nSaturation,
                    int nValue, int nOpacity);

// ---------------------------------------------------------------------------
// Window colour
// ---------------------------------------------------------------------------

// The party's window colour (stored with the party from data version 63 on).
struct cPartyWindowColor
{
    int32_t m_nWindowHue = 0;      // low 16 bits: signed hue shift
    int32_t m_nWindowBright = 0;   // low 16 bits: signed brightness shift
    int32_t m_nWindowAlpha = 255;  // low 8 bits: opacity, 255 = unchanged

    int HueShift() const { return static_cast<int16_t>(m_nWindowHue & 0xFFFF); }
    int BrightShift() const { return static_cast<int16_t>(m_nWindowBright & 0xFFFF); }
    int Opacity() const { return m_nWindowAlpha & 0xFF; }
};

// The player's window colour as the party state holds it; until the party
// registers its reader, the unchanged colour.
cPartyWindowColor CurrentWindowColor();
typedef cPartyWindowColor (*PARTY_WINDOW_COLOR_READER)();
// Null restores the unchanged colour.
void SetPartyWindowColorReader(PARTY_WINDOW_COLOR_READER pfnReader);

// Rebuilds the top nHeight rows of the window copy (fixed surface 6) from the
// window image (fixed surface 7) in the window colour; saturation stays.
void ShiftWindowColor(const cPartyWindowColor& color, int nHeight);
// The same over the whole height of the window image.
void ApplyWindowColor(const cPartyWindowColor& color);
// After a device restore emptied the window copy: rebuilds it and clears its
// lost flag; true when it rebuilt it.
bool RestoreWindowColorIfLost(const cPartyWindowColor& color);
