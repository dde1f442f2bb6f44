// The stage editor's drawing rules without a window: stamps, lines, rectangles, the iterative flood fill and the pick.
#include "editor/stage/StageTools.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The chip of selection entry (i, j) is written only when it names a terrain record.
void PutChip(cStage& stage, int x, int y, int32_t nChip, int nChipCount)
{
    // Entries outside 0 to nChipCount - 1 leave the cell's old chip, so a selection may have
    // holes. The write itself has no bounds check, so callers test the cell first.
    if (nChip >= 0 && nChip < nChipCount)
        stage.Chip(x, y) = nChip;
}

int Clamp(int n, int nLow, int nHigh)
{
    return n < nLow ? nLow : (n > nHigh ? nHigh : n);
}

}  // namespace

// The limit is m_nWidth, not the storage row length of 1 << m_nShift cells, so padding cells to
// the right of the stage count as outside.
bool IsCellInStage(const cStage& stage, int x, int y)
{
    return x >= 0 && y >= 0 && x < stage.m_nWidth && y < stage.m_nHeight;
}

bool IsSelectionChipValid(const cStageEditState& state, int nChipCount)
{
    // Only the top-left entry decides; other invalid entries are skipped one by one when they
    // would be written.
    const int32_t nChip = state.SelChip(0, 0);
    return nChip >= 0 && nChip < nChipCount;
}

void StampChips(cStage& stage, const cStageEditState& state, int x, int y, int nChipCount)
{
    for (int i = 0; i < state.m_nSelHeight; ++i) {
        for (int j = 0; j < state.m_nSelWidth; ++j) {
            // Testing each cell lets a block that hangs over the left or top edge keep its inner
            // part: with x = -1 and a block 3 wide, columns 1 and 2 land on cells 0 and 1.
            if (IsCellInStage(stage, x + j, y + i))
                PutChip(stage, x + j, y + i, state.SelChip(i, j), nChipCount);
        }
    }
}

// Only coordinates change, so list order and indices stay valid; (-1, -1) marks an unplaced enemy.
// An index that occurs twice in the block ends on the later cell but counts twice in the result.
int StampEnemies(cStage& stage, const cStageEditState& state, int x, int y)
{
    int nMoved = 0;
    const int nCount = static_cast<int>(stage.m_vecPutEnemy.size());
    for (int i = 0; i < state.m_nSelHeight; ++i) {
        for (int j = 0; j < state.m_nSelWidth; ++j) {
            const int cx = x + j;
            const int cy = y + i;
            if (!IsCellInStage(stage, cx, cy))
                continue;
            // There is no early exit because several enemies may share the cell. This runs before
            // the move, so the arriving enemy is not cleared again.
            for (cPutEnemy& enemy : stage.m_vecPutEnemy) {
                if (enemy.m_nX == cx && enemy.m_nY == cy) {
                    enemy.m_nX = -1;
                    enemy.m_nY = -1;
                }
            }
            const int32_t d = state.SelEnemy(i, j);
            // An entry of -1 places nothing, so stamping it just empties the cell.
            if (d >= 0 && d < nCount) {
                stage.m_vecPutEnemy[d].m_nX = cx;
                stage.m_vecPutEnemy[d].m_nY = cy;
                ++nMoved;
            }
        }
    }
    return nMoved;
}

// ---------------------------------------------------------------------------
// Line
// ---------------------------------------------------------------------------

bool StepTowards(double& x, double& y, int tx, int ty, int nSpeed)
{
    // Distances are whole cells, measured once on entry and kept for all ten substeps.
    const int dx = std::abs(tx - static_cast<int>(x));
    const int dy = std::abs(ty - static_cast<int>(y));
    // At speed 1 the ten substeps add up to one cell on the major axis.
    const double dStepX = (tx < static_cast<int>(x) ? -0.1 : 0.1) * nSpeed;
    const double dStepY = (ty < static_cast<int>(y) ? -0.1 : 0.1) * nSpeed;
    const bool bMajorX = dx > dy;
    const int nMajor = bMajorX ? dx : dy;
    const int nMinor = bMajorX ? dy : dx;
    // Starting at half the major distance centres the minor steps. With dx = 4 and dy = 2 the
    // error starts at 2, and y moves on substeps 1, 3, 5, 7 and 9 while x moves on all ten.
    int nError = nMajor / 2;
    for (int i = 0; i < 10; ++i) {
        nError += nMinor;
        // With both distances zero the error test alone would pass; the check on nMajor keeps the
        // minor axis still then.
        if (nError >= nMajor && nMajor > 0) {
            (bMajorX ? y : x) += bMajorX ? dStepY : dStepX;
            nError -= nMajor;
        }
        (bMajorX ? x : y) += bMajorX ? dStepX : dStepY;
        // Testing after each substep stops the point on entering the target cell, not at its
        // centre.
        if (static_cast<int>(x) == tx && static_cast<int>(y) == ty)
            return true;
    }
    return false;
}

int LineCells(int x0, int y0, int x1, int y1, POINT* lpCells)
{
    // Starting at the cell's centre leaves half a cell of room in either direction before
    // truncation gives another cell.
    double x = x0 + 0.5;
    double y = y0 + 0.5;
    bool bArrived = false;
    int nCount = 0;
    // The bound also protects lpCells, which must have room for LINE_MAX_CELLS entries; a longer
    // line ends short of its target.
    for (int nRound = 0; nRound < LINE_MAX_CELLS; ++nRound) {
        lpCells[nCount++] = POINT{static_cast<int>(x), static_cast<int>(y)};
        // The arrival test follows the store, so the target cell is listed too: (0, 0) to (3, 0)
        // gives 4 cells. Equal start and end list the one cell twice.
        if (bArrived)
            break;
        bArrived = StepTowards(x, y, x1, y1, 1);
    }
    return nCount;
}

void DrawLine(cStage& stage, const cStageEditState& state, int x, int y, int nChipCount)
{
    POINT aCells[LINE_MAX_CELLS];
    const int nCount = LineCells(state.m_nLineX, state.m_nLineY, x, y, aCells);
    int k = 0;
    for (int i = 0; i < nCount; ++i) {
        if (IsCellInStage(stage, aCells[i].x, aCells[i].y))
            PutChip(stage, aCells[i].x, aCells[i].y, state.SelChip(0, k), nChipCount);
        // The column advances for cells outside the stage as well, so the pattern stays tied to
        // the line's start.
        AddWrapInt(&k, 1, 0, state.m_nSelWidth - 1);
    }
}

// ---------------------------------------------------------------------------
// Rectangle
// ---------------------------------------------------------------------------

RECT_TILING RectangleBetween(const cStage& stage, int ax, int ay, int x, int y)
{
    RECT_TILING rc{};
    rc.nLeft = ax < x ? ax : x;
    rc.nTop = ay < y ? ay : y;
    const int nWidth = std::abs(x - ax) + 1;
    const int nHeight = std::abs(y - ay) + 1;
    // Only the right and bottom are clipped; nLeft and nTop may stay negative. On a stage 20 wide,
    // dragging from 18 to 22 gives width 5, cut to 2. A left edge beyond the stage gives 0, so
    // nothing is visited.
    rc.nWidth = Clamp(stage.m_nWidth - rc.nLeft, 0, nWidth);
    rc.nHeight = Clamp(stage.m_nHeight - rc.nTop, 0, nHeight);
    return rc;
}

void DrawRectangle(cStage& stage, const cStageEditState& state, int ax, int ay, int x, int y, int nChipCount)
{
    const RECT_TILING rc = RectangleBetween(stage, ax, ay, x, y);
    // With a selection 3 wide and a rectangle 4 wide, the first row takes columns 0, 1, 2, 0 and
    // the second starts at column 1.
    ForEachRectangleCell(rc, state, [&](int cx, int cy, int r, int c) {
        // Still needed after clipping, because a drag that began left of or above the stage yields
        // negative cells.
        if (IsCellInStage(stage, cx, cy))
            PutChip(stage, cx, cy, state.SelChip(r, c), nChipCount);
    });
}

// ---------------------------------------------------------------------------
// Flood fill
// ---------------------------------------------------------------------------

namespace {

// The fill's work buffers stay between fills: fresh memory costs far more
// than the fill itself on a large map.
struct FILL_WORK
{
    std::unique_ptr<uint8_t[]> pVisited;
    std::unique_ptr<int32_t[]> pStack;
    size_t nVisited = 0;
    size_t nStack = 0;

    // Buffers only grow, and the sizes record their capacity, not the current stage. False means
    // at least one buffer is missing.
    bool Reserve(size_t nCells, size_t nStackCells)
    {
        if (nVisited < nCells) {
            pVisited.reset(new (std::nothrow) uint8_t[nCells]);
            // A failed allocation records size 0, so the next fill tries again instead of trusting
            // a null buffer.
            nVisited = pVisited ? nCells : 0;
        }
        if (nStack < nStackCells) {
            pStack.reset(new (std::nothrow) int32_t[nStackCells]);
            nStack = pStack ? nStackCells : 0;
        }
        if (!pVisited || !pStack)
            return false;
        // The flags must start at zero for each fill; the stack needs no clearing, since entries
        // are written before they are read.
        std::memset(pVisited.get(), 0, nCells);
        return true;
    }
};
// One set of buffers serves every fill, so two fills must not run at the same time.
FILL_WORK s_FillWork;

}  // namespace

void ReleaseFillWork()
{
    // Assigning an empty object frees both arrays and resets their sizes together, so the next
    // Reserve allocates anew.
    s_FillWork = FILL_WORK();
}

// The tiling depends only on a cell's offset from the start cell, so the
// cells can be visited in any order: a work stack replaces the recursion,
// which gave up past 5000 levels and left parts of larger regions unfilled.
bool FloodFill(cStage& stage, const cStageEditState& state, int x, int y, int nChipCount)
{
    // A start outside the stage is no failure: false is kept for missing memory.
    if (!IsCellInStage(stage, x, y))
        return true;
    const int nShift = stage.m_nShift;
    // Rows lie 1 << nShift cells apart, so indices can exceed width times height. With shift 5,
    // cell (3, 2) is 3 + 64 = 67, and 67 & 31 and 67 >> 5 give 3 and 2 back.
    const size_t nCells = static_cast<size_t>(stage.m_nHeight) << nShift;
    // The fill uses raw pointers below, so a chip layer too short for the stage is left alone.
    if (stage.m_vecChip.size() < nCells)
        return true;
    // Every cell is pushed at most once: it is marked when it is pushed.
    if (!s_FillWork.Reserve(nCells, static_cast<size_t>(stage.m_nWidth) * stage.m_nHeight))
        return false;
    uint8_t* lpVisited = s_FillWork.pVisited.get();
    int32_t* lpStack = s_FillWork.pStack.get();
    int32_t* lpChip = stage.m_vecChip.data();
    // Read before the first write, since the start cell itself gets repainted.
    const int32_t nOld = lpChip[x + (y << nShift)];
    const int nSelW = state.m_nSelWidth > 0 ? state.m_nSelWidth : 1;
    const int nSelH = state.m_nSelHeight > 0 ? state.m_nSelHeight : 1;
    const int nMask = (1 << nShift) - 1;
    const int nRow = 1 << nShift;
    // Offsets that keep the selection's column and row indices non-negative.
    const int nBaseX = nSelW - x % nSelW;
    // With a selection 3 high and y = 7 the base is 2: row 7 gives 9 % 3 = 0, row 6 gives 2 and
    // row 8 gives 1.
    const int nBaseY = nSelH - y % nSelH;

    size_t nTop = 0;
    const int32_t nStart = x + (y << nShift);
    lpVisited[nStart] = 1;
    lpStack[nTop++] = nStart;
    auto visit = [&](int32_t nCell) {
        // The chip test alone would not end the loop: a cell can still hold nOld after its turn,
        // when the selection contains that chip or an invalid entry.
        if (!lpVisited[nCell] && lpChip[nCell] == nOld) {
            lpVisited[nCell] = 1;
            lpStack[nTop++] = nCell;
        }
    };
    while (nTop > 0) {
        const int32_t nCell = lpStack[--nTop];
        const int cx = nCell & nMask;
        const int cy = nCell >> nShift;
        // Column a and row b of the selection, counted from the start cell and wrapped.
        const int a = (cx + nBaseX) % nSelW;
        const int b = (cy + nBaseY) % nSelH;
        const int32_t nNew = state.SelChip(b, a);
        // An invalid entry leaves this cell unchanged, yet the fill still spreads through it.
        if (nNew >= 0 && nNew < nChipCount)
            lpChip[nCell] = nNew;
        // These edge tests keep the index steps from running into the neighbouring row, the
        // padding or memory outside the layer.
        if (cx > 0)
            visit(nCell - 1);
        if (cx + 1 < stage.m_nWidth)
            visit(nCell + 1);
        if (cy > 0)
            visit(nCell - nRow);
        if (cy + 1 < stage.m_nHeight)
            visit(nCell + nRow);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pick
// ---------------------------------------------------------------------------

void PickBlock(cStage& stage, cStageEditState& state, int nLayer, int ax, int ay, int x, int y)
{
    // The block holds 64 x 64 entries: a larger drag keeps its top-left part.
    state.m_nSelWidth = Clamp(std::abs(x - ax) + 1, 1, SELECTION_SIDE);
    state.m_nSelHeight = Clamp(std::abs(y - ay) + 1, 1, SELECTION_SIDE);
    const int nLeft = ax < x ? ax : x;
    const int nTop = ay < y ? ay : y;
    for (int i = 0; i < state.m_nSelHeight; ++i) {
        for (int j = 0; j < state.m_nSelWidth; ++j) {
            const int cx = nLeft + j;
            const int cy = nTop + i;
            // Entries for cells outside the stage keep what the selection held before.
            if (!IsCellInStage(stage, cx, cy))
                continue;
            if (nLayer == STAGE_LAYER_CHIP) {
                state.SelChip(i, j) = stage.Chip(cx, cy);
            } else if (nLayer == STAGE_LAYER_ENEMY && !stage.m_vecPutEnemy.empty()) {
                // The search starts at -1 for each cell, so an empty cell overwrites the older
                // entry; StampEnemies later clears a cell with it.
                int32_t nFound = -1;
                for (size_t k = 0; k < stage.m_vecPutEnemy.size(); ++k) {
                    if (stage.m_vecPutEnemy[k].m_nX == cx && stage.m_vecPutEnemy[k].m_nY == cy) {
                        nFound = static_cast<int32_t>(k);
                        break;
                    }
                }
                state.SelEnemy(i, j) = nFound;
            }
        }
    }
}
