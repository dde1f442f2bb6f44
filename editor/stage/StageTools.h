// The stage editor's drawing rules without a window: chip check, pen stamps, the line stepper, rectangle tiling, the flood fill and the pick.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/stage/StageEditState.h"
#include "foundation/TextUtil.h"
#include "model/Stage.h"

// A line is at most this many cells long.
constexpr int LINE_MAX_CELLS = 200;

// A cell is inside the stage.
bool IsCellInStage(const cStage& stage, int x, int y);
// The selection's first chip is a terrain record: every chip tool refuses
// to start otherwise.
bool IsSelectionChipValid(const cStageEditState& state, int nChipCount);

// The pen on the chip layer: the selection block stamped with its top-left
// corner at (x, y); rows and columns past the edges and invalid chips are skipped.
void StampChips(cStage& stage, const cStageEditState& state, int x, int y, int nChipCount);
// The pen on the enemy layer: every placed enemy on a cell of the block is
// unplaced, then the block's enemy on that cell (an index of a placed enemy)
// moves there. Returns the number of enemies moved.
int StampEnemies(cStage& stage, const cStageEditState& state, int x, int y);

// One step of the line: moves (x, y) by up to ten tenths of speed towards
// the target cell, the minor axis by Bresenham's rule; true as soon as the
// point's cell is the target.
bool StepTowards(double& x, double& y, int tx, int ty, int nSpeed);
// The cells of a line from (x0, y0) to (x1, y1) in drawing order, at most
// LINE_MAX_CELLS of them, into lpCells; returns the count.
int LineCells(int x0, int y0, int x1, int y1, POINT* lpCells);
// Draws the line from the line start to (x, y) on the chip layer: the
// selection's first row repeats along it.
void DrawLine(cStage& stage, const cStageEditState& state, int x, int y, int nChipCount);

// The chip that cell (column c, row r) of a w x h rectangle would get: the
// selection column index runs on from row to row (it is not restarted), the
// row index steps after each row; columns past the stage's right edge do
// not count. -1 outside the tiling.
struct RECT_TILING
{
    int32_t nLeft;
    int32_t nTop;
    int32_t nWidth;   // clipped to the stage
    int32_t nHeight;  // clipped to the stage
};
// The rectangle between the anchor and (x, y), clipped to the stage.
RECT_TILING RectangleBetween(const cStage& stage, int ax, int ay, int x, int y);
// Calls fn(cell x, cell y, selection row, selection column) for every cell of the rectangle in tiling order.
template <class FN>
void ForEachRectangleCell(const RECT_TILING& rc, const cStageEditState& state, FN fn)
{
    int r = 0;
    int c = 0;
    const int nSelW = state.m_nSelWidth > 0 ? state.m_nSelWidth : 1;
    const int nSelH = state.m_nSelHeight > 0 ? state.m_nSelHeight : 1;
    for (int y = 0; y < rc.nHeight; ++y) {
        for (int x = 0; x < rc.nWidth; ++x) {
            fn(rc.nLeft + x, rc.nTop + y, r, c);
            AddWrapInt(&c, 1, 0, nSelW - 1);
        }
        AddWrapInt(&r, 1, 0, nSelH - 1);
    }
}
// Fills the rectangle between the anchor and (x, y) with the tiled selection.
void DrawRectangle(cStage& stage, const cStageEditState& state, int ax, int ay, int x, int y, int nChipCount);

// Flood fill from (x, y) over the 4-connected cells holding the same chip;
// the selection tiles from the start cell. Iterative: no region is too big.
// false when the work buffers cannot be allocated (nothing changed).
bool FloodFill(cStage& stage, const cStageEditState& state, int x, int y, int nChipCount);
// Frees the fill's work buffers, which it otherwise keeps for the next fill.
void ReleaseFillWork();

// The pick: the block between the anchor and (x, y) becomes the selection
// (at most SELECTION_SIDE on each side): chips on the chip layer, on the
// enemy layer the first placed enemy of each cell (or -1).
void PickBlock(cStage& stage, cStageEditState& state, int nLayer, int ax, int ay, int x, int y);
