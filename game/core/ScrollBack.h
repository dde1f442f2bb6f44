// Full-screen backgrounds of the scenes: a tiled map chip, a tiled scrolling picture or a plain colour.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/DD.h"
#include "model/Media.h"

// Puts a picture background's file into a fixed surface slot (released
// first); any other entry leaves the slot empty. false when the slot is not
// one of the table or the picture could not be loaded.
bool LoadBackSurface(int nSlot, const cEdBack& back);

// value + delta; below low it jumps to high, above high to low.
double AddWrapDouble(double dValue, double dDelta, double dLow, double dHigh);

// One tile of a background: where it goes and what part of the source it shows.
struct BACK_TILE
{
    int dx, dy, w, h;
    int sx, sy;
};

// Tiles of map-chip cells chip width x chip height over the screen from the offsets.
void PlanChipTiles(double dX, double dY, int nChipWidth, int nChipHeight, std::vector<BACK_TILE>& vecTiles);
// Tiles of a W x H picture over the screen starting at a source column and row.
void PlanPictureTiles(int nStartColumn, int nStartRow, int nWidth, int nHeight, std::vector<BACK_TILE>& vecTiles);

// The scroll position of one drawn background.
class cBackView
{
public:
    int32_t m_bStarted = 0;
    double m_dX = 0.0;
    double m_dY = 0.0;

    // Draws one frame of the background over the whole target.
    void DrawEx(DD_SURFACE* lpTarget, DD_SURFACE* lpPicture, const cEdBack& back, int nLand);
    void Draw(DD_SURFACE* lpTarget, DD_SURFACE* lpPicture, const cEdBack& back);

    // The steps of a frame (no drawing): the start offsets, and one frame of
    // scroll of a map-chip or picture background at a frame-time factor.
    void Start(const cEdBack& back);
    void ScrollChip(const cEdBack& back, double dFrameTimeFactor);
    void ScrollPicture(const cEdBack& back, int nWidth, int nHeight, double dFrameTimeFactor);
    // Source column and row the picture starts at (rounded while it stands still).
    int StartColumn(const cEdBack& back) const;
    int StartRow(const cEdBack& back) const;
};
