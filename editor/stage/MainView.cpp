// The stage editor's map view: the cursor from a view point and the painting of chips, enemies, events, the start group, the grid and the tool frame.
#include "editor/stage/MainDialog.h"

#include <commctrl.h>

#include "editor/stage/CellDraw.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageTools.h"
#include "editor/stage/StageWindows.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/EditorPictures.h"
#include "model/Land.h"
#include "model/Stage.h"

namespace {

// Paints the stage editor's view and turns a mouse point into a map cell. OnPaint clears the draw
// surface, lays chips, enemies, events, the start group, the grid and the tool frame over one
// another in that order, and presents the finished picture once. The layers share one mapping, in
// which a stage cell minus the scroll position, times 32, is its pixel corner in the view. The
// stage, the edit state and the map cursor are only read while painting; CursorFromPoint alone
// writes, into the cursor it is given.
constexpr COLORREF FRAME_COLOUR = RGB(128, 0, 255);
constexpr COLORREF PICK_COLOUR = RGB(255, 0, 128);
constexpr COLORREF GRID_COLOUR = RGB(255, 255, 255);
constexpr COLORREF EVENT_COLOUR = RGB(255, 255, 0);

// "image\MapChara.*": 64-pixel columns of 20 rows of 32; a unit's map cell is the column's right half.
constexpr int MAPCHARA_ROWS = 20;
constexpr int MAPCHARA_COLUMN = 64;

// The character graphic of an enemy record: its class's graphic, 0 when it has none.
int EnemyGraphic(int32_t nEnemy)
{
    // Enemy 0 means none, so it is refused here, while class 0 passes the next test. Both numbers
    // come from editable data and may lie past the end of their tables, hence the check before
    // each lookup.
    if (nEnemy <= 0 || nEnemy >= static_cast<int32_t>(EnemyTable.size()))
        return 0;
    const int32_t nClass = EnemyTable[nEnemy].m_nClass;
    if (nClass < 0 || nClass >= static_cast<int32_t>(ClassTable.size()))
        return 0;
    return ClassTable[nClass].m_nGraphic;
}

void DrawMapChara(cDibSurface& view, int x, int y, int h)
{
    const cDibSurface& sheet = EditorPicture[EPIC_MAPCHARA];
    // Graphics are numbered down a column and then on to the next. For h = 23 the column is 1 and
    // the row 3, so sx = 64 + 32 = 96 and sy = 96.
    const int sx = (h / MAPCHARA_ROWS) * MAPCHARA_COLUMN + MAP_CELL;
    const int sy = (h % MAPCHARA_ROWS) * MAP_CELL;
    // A negative h gives a meaningless sx and sy above, but they are not used until this test has
    // passed. A graphic whose cell would reach beyond the sheet is left out whole rather than cut.
    if (h < 0 || sheet.IsEmpty() || sx + MAP_CELL > sheet.GetWidth() || sy + MAP_CELL > sheet.GetHeight())
        return;
    view.Blt(x, y, MAP_CELL, MAP_CELL, &sheet, sx, sy, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------

void DLG_MAIN::CursorFromPoint(CURSOR_CLASS& cursor, POINT pt) const
{
    if (CURSOR_ENTRY* lpEntry = cursor.GetCurrent())
        SetCursorFromViewPoint(*lpEntry, this, pt, m_nScrollX, m_nScrollY, Stage.m_nWidth, Stage.m_nHeight, MAP_CELL);
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void DLG_MAIN::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (!m_bInitialized || view.IsEmpty())
        return;
    view.Clear(RGB(0, 0, 0));
    // With no stage open the cleared surface is still presented, otherwise the last map would stay
    // on screen. The status text is left as it was.
    if (!StageEditState.m_bStageOpen) {
        m_ViewPicture.Present();
        return;
    }
    PaintStageMap(view, m_nScrollX, m_nScrollY, m_nViewWidth, m_nViewHeight);
    PaintGroup(view, m_nViewWidth / MAP_CELL + 1, m_nViewHeight / MAP_CELL + 1);
    PaintStageGrid(view, m_nViewWidth, m_nViewHeight);
    PaintToolFrame(view);
    m_ViewPicture.Present();
    // The coordinates are renewed only by a paint, so a cursor move shows in the status bar with
    // the next one.
    const CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent();
    std::string szText;
    FormatString(szText, "座標 (%d,%d)", lpEntry ? lpEntry->nCellX : 0, lpEntry ? lpEntry->nCellY : 0);
    SetStatusText(m_hStatusBar, szText.c_str());
}

namespace {

void PaintChipAtCell(cDibSurface& view, int x, int y, int32_t nChip)
{
    // A chip number without a terrain record draws nothing: the cell stays black on the map, and
    // in a tool preview the map beneath shows through.
    if (nChip >= 0 && nChip < static_cast<int32_t>(LandTable.size()))
        DrawMapChip(&view, x, y, LandTable[nChip].m_nGraphic);
}

void PaintStageChips(cDibSurface& view, int nScrollX, int nScrollY, int nCols, int nRows)
{
    // The end is cut at the stage's edge for a stage smaller than the view. With scroll 10, 21
    // columns and width 25 the loop covers columns 10 to 24.
    const int nLastX = ClampTo(nScrollX + nCols, 0, Stage.m_nWidth);
    const int nLastY = ClampTo(nScrollY + nRows, 0, Stage.m_nHeight);
    for (int y = nScrollY; y < nLastY; ++y) {
        for (int x = nScrollX; x < nLastX; ++x)
            PaintChipAtCell(view, (x - nScrollX) * MAP_CELL, (y - nScrollY) * MAP_CELL, Stage.Chip(x, y));
    }
}

void PaintStageEnemies(cDibSurface& view, int nScrollX, int nScrollY, int nCols, int nRows)
{
    for (const cPutEnemy& enemy : Stage.m_vecPutEnemy) {
        // The list also holds records that have no enemy or no place on the map; they have no cell
        // to paint.
        if (enemy.m_nEnemy == 0 || !enemy.IsPlaced())
            continue;
        const int x = enemy.m_nX - nScrollX;
        const int y = enemy.m_nY - nScrollY;
        if (x < 0 || y < 0 || x >= nCols || y >= nRows)
            continue;
        DrawMapChara(view, x * MAP_CELL, y * MAP_CELL, EnemyGraphic(enemy.m_nEnemy));
    }
}

void PaintStageEvents(cDibSurface& view, int nScrollX, int nScrollY, int nCols, int nRows)
{
    // One pen serves every event frame. The early return comes before anything is drawn, so
    // ReleasePen runs only after a pen was set.
    if (!view.SetPen(PS_SOLID, 1, EVENT_COLOUR))
        return;
    for (const cEvent& event : Stage.m_vecEvent) {
        const int x = event.m_nX - nScrollX;
        const int y = event.m_nY - nScrollY;
        // The test for an empty page list must stay ahead of the drawing below, which reads page 0
        // for the event's graphic.
        if (event.m_vecPage.empty() || x < 0 || y < 0 || x >= nCols || y >= nRows)
            continue;
        // The small picture and its frame start 15 pixels right and 1 down, in the cell's upper
        // right part, so the enemy or chip beneath stays recognisable.
        DrawEventGraphic(&view, x * MAP_CELL + 15, y * MAP_CELL + 1, event.m_vecPage[0].m_nGraphic, 1);
        view.DrawRect(x * MAP_CELL + 15, y * MAP_CELL + 1, 16, 16);
    }
    view.ReleasePen();
}

}  // namespace

void PaintStageMap(cDibSurface& view, int nScrollX, int nScrollY, int nViewWidth, int nViewHeight)
{
    // The extra column and row cover a cell cut by the view's edge. A view 650 pixels wide gives
    // 20 + 1 = 21 columns, the last showing 10 pixels.
    const int nCols = nViewWidth / MAP_CELL + 1;
    const int nRows = nViewHeight / MAP_CELL + 1;
    PaintStageChips(view, nScrollX, nScrollY, nCols, nRows);
    PaintStageEnemies(view, nScrollX, nScrollY, nCols, nRows);
    PaintStageEvents(view, nScrollX, nScrollY, nCols, nRows);
}

void PaintStageGrid(cDibSurface& view, int nViewWidth, int nViewHeight)
{
    view.DrawGrid(0, 0, nViewWidth, nViewHeight, MAP_CELL, MAP_CELL, GRID_COLOUR);
}

// Takes view pixels, not cells: callers convert first, as PaintToolFrame does with viewX and
// viewY.
void DLG_MAIN::PaintChipAt(cDibSurface& view, int x, int y, int32_t nChip)
{
    PaintChipAtCell(view, x, y, nChip);
}

void DLG_MAIN::PaintGroup(cDibSurface& view, int nCols, int nRows)
{
    // The start group is an index that may name no group, -1 for instance; no marks are drawn
    // then.
    const int32_t nGroup = Stage.m_nStartGroup;
    const cDibSurface& accessory = EditorPicture[EPIC_ACCESSORY];
    if (nGroup < 0 || nGroup >= static_cast<int32_t>(Stage.m_vecGroupPos.size()) || accessory.IsEmpty())
        return;
    for (const auto& pos : Stage.m_vecGroupPos[nGroup].m_vecPos) {
        const int x = pos.first - m_nScrollX;
        const int y = pos.second - m_nScrollY;
        if (x < 0 || y < 0 || x >= nCols || y >= nRows)
            continue;
        view.Blt(x * MAP_CELL, y * MAP_CELL, MAP_CELL, MAP_CELL, &accessory, 0, 2 * MAP_CELL, 0);
    }
}

// Draws one overlay: the line preview, the rectangle preview, the pick frame or the plain cursor
// frame. The choice follows m_nToolMode, not m_nPenMode, because PickTool switches the tool mode
// to picking while the right button is held and restores it afterwards.
void DLG_MAIN::PaintToolFrame(cDibSurface& view)
{
    const CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent();
    if (!lpEntry)
        return;
    const cStageEditState& state = StageEditState;
    const int nCursorX = lpEntry->nCellX;
    const int nCursorY = lpEntry->nCellY;
    const bool bChipLayer = state.m_nLayer == STAGE_LAYER_CHIP;
    const int nChipCount = GetChipCount();
    auto viewX = [&](int x) { return (x - m_nScrollX) * MAP_CELL; };
    auto viewY = [&](int y) { return (y - m_nScrollY) * MAP_CELL; };

    // The previews draw their chips first, then the frames over them.
    if (m_bLeftDrag && state.m_nToolMode == PEN_MODE_LINE) {
        POINT aCells[LINE_MAX_CELLS];
        const int nCount = LineCells(state.m_nLineX, state.m_nLineY, nCursorX, nCursorY, aCells);
        int k = 0;
        view.SetPen(PS_SOLID, 2, FRAME_COLOUR);
        for (int i = 0; i < nCount; ++i) {
            // Only the upper bound is tested here; a negative chip is turned away in
            // PaintChipAtCell. The cell's frame is drawn either way.
            if (bChipLayer && state.SelChip(0, k) < nChipCount)
                PaintChipAt(view, viewX(aCells[i].x), viewY(aCells[i].y), state.SelChip(0, k));
            view.DrawRect(viewX(aCells[i].x), viewY(aCells[i].y), MAP_CELL, MAP_CELL);
            // The line repeats the first row of the selection: with a selection 3 wide, k runs 0,
            // 1, 2, 0, 1 and so on along the cells.
            AddWrapInt(&k, 1, 0, state.m_nSelWidth - 1);
        }
        view.ReleasePen();
        return;
    }
    if (m_bLeftDrag && state.m_nToolMode == PEN_MODE_RECT) {
        // Worked out afresh from the anchor and the cursor, the same corners RectangleTool hands
        // to DrawRectangle on release, so preview and result start from the same input.
        const RECT_TILING rc = RectangleBetween(Stage, state.m_nRectX, state.m_nRectY, nCursorX, nCursorY);
        if (bChipLayer) {
            ForEachRectangleCell(rc, state, [&](int x, int y, int r, int c) {
                PaintChipAt(view, viewX(x), viewY(y), state.SelChip(r, c));
            });
        }
        view.SetPen(PS_SOLID, 2, FRAME_COLOUR);
        view.DrawRect(viewX(rc.nLeft), viewY(rc.nTop), rc.nWidth * MAP_CELL, rc.nHeight * MAP_CELL);
        view.ReleasePen();
        return;
    }
    if (state.m_nToolMode == TOOL_MODE_PICK) {
        // The drag may run in any direction, so the smaller coordinate is the corner, and the 1
        // added counts both end cells. From (7,4) to (5,6) the frame starts at (5,4) and is 3 by 3
        // cells.
        const int nLeft = state.m_nPickX < nCursorX ? state.m_nPickX : nCursorX;
        const int nTop = state.m_nPickY < nCursorY ? state.m_nPickY : nCursorY;
        const int nWidth = (state.m_nPickX < nCursorX ? nCursorX - state.m_nPickX : state.m_nPickX - nCursorX) + 1;
        const int nHeight = (state.m_nPickY < nCursorY ? nCursorY - state.m_nPickY : state.m_nPickY - nCursorY) + 1;
        view.SetPen(PS_SOLID, 2, PICK_COLOUR);
        view.DrawRect(viewX(nLeft), viewY(nTop), nWidth * MAP_CELL, nHeight * MAP_CELL);
        view.ReleasePen();
        return;
    }
    // One cell is framed unless the pen is active, which stamps the whole selection and so shows
    // its full size from the cursor cell.
    int nWidth = MAP_CELL;
    int nHeight = MAP_CELL;
    if (state.m_nToolMode == PEN_MODE_PEN) {
        nWidth = state.m_nSelWidth * MAP_CELL;
        nHeight = state.m_nSelHeight * MAP_CELL;
    }
    view.SetPen(PS_SOLID, 2, FRAME_COLOUR);
    // nDrawX and nDrawY are already view pixels, so they do not go through viewX and viewY.
    view.DrawRect(lpEntry->nDrawX, lpEntry->nDrawY, nWidth, nHeight);
    view.ReleasePen();
}
