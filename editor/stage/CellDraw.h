// The cell drawers of the editor's graphics: character, effect, event and map-chip cells, the two strip pictures and the recoloured previews.
#pragma once

#include "foundation/DibSurface.h"

// Cell sizes and sheet capacities of the editor's pictures.
constexpr int CHARA_CELL = 48;          // character sheets: one 48-pixel row per character
constexpr int CHARA_PER_SHEET = 20;
constexpr int EFFECT_CELL = 64;         // effect sheets: one 64-pixel row per effect
constexpr int EFFECT_PER_SHEET = 16;
constexpr int EVENT_CELL = 32;          // event graphics: 32 per 64-pixel-wide column
constexpr int EVENT_PER_COLUMN = 32;
constexpr int EVENT_COLUMN_WIDTH = 64;
constexpr int MAPCHIP_CELL = 32;        // map chips: 8 to a row
constexpr int MAPCHIP_PER_ROW = 8;
constexpr int MAPCHIP_COUNT = 256;
constexpr int SYMBOL_CELL = 16;         // symbols: width / 16 to a row, counted row by row
constexpr int WORLDCHIP_CELL = 32;      // world-map chips: 8 to a row
constexpr int WORLDCHIP_PER_ROW = 8;
constexpr int STRIP48_CELLS = 20;       // picture 36: 960 x 48
constexpr int STRIP64_CELLS = 16;       // picture 37: 1024 x 64

// Where one cell of a graphic lies: its picture and the cell's top-left corner there.
struct CELL_SOURCE
{
    const cDibSurface* lpSheet;
    int x;
    int y;
    int nSize;
};

// Each finds graphic c's cell. false for graphic 0 (none; map chip 0 is a
// chip), a number or column past the sheets, and a picture that is not
// loaded or too small to hold the whole cell: nothing is ever read outside
// a picture.
bool LocateCharaCell(int c, int nColumn, CELL_SOURCE& src);
bool LocateEffectCell(int c, int nColumn, CELL_SOURCE& src);
bool LocateEventCell(int c, CELL_SOURCE& src);
bool LocateMapChip(int c, CELL_SOURCE& src);
// Symbol n of "image\Symbol.*" and world-map chip c of "image\WorldMapChip.*".
bool LocateSymbolCell(int n, CELL_SOURCE& src);
bool LocateWorldChip(int c, CELL_SOURCE& src);

// The 48 x 48 cell of character c in frame column nColumn at (x, y); nothing when it has none.
void DrawCharaCell(cDibSurface* lpSurface, int x, int y, int c, int nColumn);
// The 64 x 64 cell of effect c in frame column nColumn at (x, y); nothing when it has none.
void DrawEffectCell(cDibSurface* lpSurface, int x, int y, int c, int nColumn);
// Event graphic c at (x, y), 32 x 32, or scaled into 16 x 16 when bHalf is set.
void DrawEventGraphic(cDibSurface* lpSurface, int x, int y, int c, int bHalf);
// Map-chip picture cell c (32 x 32, eight to a row of "image\MapChip.*") at (x, y); nothing past the picture.
void DrawMapChip(cDibSurface* lpSurface, int x, int y, int c);
// Symbol n stretched to nSize x nSize at (x, y), the symbol previews of the
// pages and dialogs. Nothing for a picture narrower than one cell, none at
// all, or a number past its cells.
void DrawSymbolEnlarged(cDibSurface* lpSurface, int x, int y, int n, int nSize);
// World-map chip c (32 x 32) at (x, y); nothing past the picture or without one.
void DrawWorldChip(cDibSurface* lpSurface, int x, int y, int c);
// nCount 48-pixel cells of picture 36 from cell nFirst on, side by side at
// (x, y); cells past the strip are left out.
void DrawPicture36Cells(cDibSurface* lpSurface, int x, int y, int nFirst, int nCount);
// The 64 x 64 cell c of picture 37 at (x, y); nothing for a cell past the strip.
void DrawPicture37Cell(cDibSurface* lpSurface, int x, int y, int c);

// Character c's whole 48-pixel row (every frame) into the top of the
// surface, over the colour key, with every pixel that its colour sheet (the
// character sheet itself when it has none) marks recoloured: the hue moved
// by nHue, saturation and value by nSaturation and nValue, through the
// foundation's one colour shift. A masked surface gets its mask from the
// key, so it copies transparently. Nothing at all for graphic 0 or a missing one.
void DrawCharaCell_HSV(cDibSurface* lpSurface, int c, int nHue, int nSaturation, int nValue);
// The same for effect c's 64-pixel row; effects have no colour sheets.
void DrawEffectCell_HSV(cDibSurface* lpSurface, int c, int nHue, int nSaturation, int nValue);
