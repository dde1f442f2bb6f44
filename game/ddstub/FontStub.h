// The recording stand-in of the device font: fixed glyph metrics and a log of the characters drawn.
#pragma once

#include <string>
#include <vector>

#include "game/core/Font.h"

// One character drawn by a font.
struct FONT_STUB_GLYPH
{
    int nFontId;
    DD_SURFACE* lpTarget;
    int x;
    int y;
    std::string strChar;
    uint32_t dwColor;
};

// Characters drawn since the last clear, in order.
const std::vector<FONT_STUB_GLYPH>& FontStubGlyphs();
void FontStubClear();
// The stand-in's box of a character: half the character height wide for a
// single byte, the full height for a double-byte character; the height is
// the character height.
void FontStubGlyphBox(int nCharHeight, const char* szChar, int& nWidth, int& nHeight);

// The text drawn on one target, read as lines of nPitchX x nPitchY cells
// from (x, y): a glyph fills the cell it starts in, sitting up to two pixels
// left of or above the cell's corner and less than two below it; a cell
// without a glyph reads as a blank, trailing blanks are cut, lines are
// joined with "\n" up to the last line with a glyph. Glyphs off the grid or
// on other targets are left out.
std::string FontStubTextOn(const DD_SURFACE* lpTarget, int x, int y, int nPitchX, int nPitchY);
