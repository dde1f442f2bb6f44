// Conversion between 8-bit RGB and the hue (0..359), saturation and value (0..255) model, the one colour shift, and the images' key colour.
#pragma once

#include <cstdint>

// Value = the largest channel (1 for black); saturation = delta * 255 / value;
// hue from the channel differences over delta (delta 1 for greys, which get
// hue 0 and a small saturation).
void RgbToHsv(uint8_t byR, uint8_t byG, uint8_t byB, uint16_t& wH, uint16_t& wS, uint16_t& wV);

// Six-sector conversion back; saturation 0 gives grey. A hue of 360 or more
// leaves the outputs unchanged.
void HsvToRgb(uint16_t wH, uint16_t wS, uint16_t wV, uint8_t& byR, uint8_t& byG, uint8_t& byB);

// The one colour shift of both programs: the hue moves by nHue degrees and
// wraps into 0..359, saturation and value move by their deltas and are held
// in 0..255. The game's shifted pictures and the editor's recoloured previews
// go through it, so they agree pixel for pixel.
void ShiftRgbHsv(uint8_t& byR, uint8_t& byG, uint8_t& byB, int nHue, int nSaturation, int nValue);

// The process-wide transparent colour of images (the image loaders mask
// it): set at project load, read by everything that draws with it.
void SetImageKeyColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue);
void GetImageKeyColor(uint8_t& byRed, uint8_t& byGreen, uint8_t& byBlue);
