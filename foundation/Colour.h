// Conversion between 8-bit RGB and the hue (0..359), saturation and value (0..255) model.
#pragma once

#include <cstdint>

// Value = the largest channel (1 for black); saturation = delta * 255 / value;
// hue from the channel differences over delta (delta 1 for greys, which get
// hue 0 and a small saturation).
void RgbToHsv(uint8_t byR, uint8_t byG, uint8_t byB, uint16_t& wH, uint16_t& wS, uint16_t& wV);

// Six-sector conversion back; saturation 0 gives grey. A hue of 360 or more
// leaves the outputs unchanged.
void HsvToRgb(uint16_t wH, uint16_t wS, uint16_t wV, uint8_t& byR, uint8_t& byG, uint8_t& byB);
