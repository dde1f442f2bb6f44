// The world-map window's view: the cursor cell, the mouse tools (pen and pick) and the painting of background, chips, events, grid and frame.
#include "editor/stage/WorldMapDialog.h"

#include <algorithm>
#include <string>

#include "editor/stage/CellDraw.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldChipPalette.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/EditConfig.h"
#include "model/EditorPictures.h"

namespace {

// Turns mouse messages into edits of the world map and paints the result. OnMouse first moves the
// shared MapCursor, then runs the tools, which read their cell from it and keep the block and pick
// state in WorldMapEditState. Painting reads the same state and builds the picture in an
// off-screen surface, layer over layer, before presenting it. Coordinates are map cells until
// drawing, where the scroll position is subtracted and the result multiplied by MAP_CELL.
constexpr COLORREF FRAME_COLOUR = RGB(128, 0, 255);
constexpr COLORREF PICK_COLOUR = RGB(255, 0, 128);
constexpr COLORREF GRID_COLOUR = RGB(255, 255, 255);
constexpr COLORREF EVENT_COLOUR = RGB(255, 255, 0);
constexpr int EVENT_MARK = 16;

// The x offset of a stage number inside its cell, by its digits; -1 for four and more.
int NumberOffset(int32_t nNumber)
{
    if (nNumber < 10)
        return 19;
    if (nNumber < 100)
        return 15;
    // Stage 250 gets 7; for 1000 and above the -1 tells the caller to write no number.
    return nNumber < 1000 ? 7 : -1;
}

}  // namespace

// Draws one cell of the event sheet at the wanted size and returns false, drawing nothing, when
// the cell does not lie wholly on the sheet. With 32-pixel cells, graphic 3 of a stage event
// starts at (0, 96), so the sheet must be at least 128 pixels high.
bool DrawWorldEventCell(cDibSurface* lpSurface, int x, int y, int nSize, int32_t nGraphic, int32_t nStageNo,
                        int bNoMask)
{
    const cDibSurface& sheet = EditorPicture[EPIC_WORLDEVENT];
    const int sx = nStageNo != 0 ? 0 : MAP_CELL;
    const int sy = nGraphic * MAP_CELL;
    if (!lpSurface || nGraphic < 0 || sheet.IsEmpty() || sx + MAP_CELL > sheet.GetWidth() ||
        sy + MAP_CELL > sheet.GetHeight())
        return false;
    if (nSize == MAP_CELL)
        return lpSurface->Blt(x, y, MAP_CELL, MAP_CELL, &sheet, sx, sy, bNoMask) != 0;
    // COLORONCOLOR drops pixels instead of blending them, so a halved mark keeps exact sheet
    // colours. The call returns 0 on failure, and then there is no old mode to restore.
    const int nOldMode = SetStretchBltMode(lpSurface->GetHDC(), COLORONCOLOR);
    lpSurface->StretchBlt(x, y, nSize, nSize, &sheet, sx, sy, MAP_CELL, MAP_CELL, bNoMask);
    if (nOldMode)
        SetStretchBltMode(lpSurface->GetHDC(), nOldMode);
    return true;
}

// ---------------------------------------------------------------------------
// Cursor and mouse
// ---------------------------------------------------------------------------

// The cursor stays on the map: a view wider than a small map would otherwise
// let Paste or New put an event beside it, which the next save drops.
void DLG_WORLDMAP::SetCursorCell(POINT pt)
{
    if (CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent())
        SetCursorFromViewPoint(*lpEntry, this, pt, m_nScrollX, m_nScrollY, WorldMap.m_nWidth, WorldMap.m_nHeight,
                               MAP_CELL);
}

void DLG_WORLDMAP::OnMouse(UINT uMsg, LPARAM lParam)
{
    const bool bPress = uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN;
    if (bPress) {
        (uMsg == WM_LBUTTONDOWN ? m_bLeftDrag : m_bRightDrag) = 1;
        // Moves outside the view still reach the tools, clamped to the view.
        SetCapture(m_hWnd);
    }
    // The tools take their cell from the cursor, so it has to move before they run.
    SetCursorCell(ViewPointOf(this, lParam));
    if (bPress)
        bWorldMapModified = 1;
    if (GetActiveWindow() == m_hWnd) {
        if (m_apfnTool[0])
            (this->*m_apfnTool[0])(uMsg);
        if (WorldMapEditState.m_nLayer == WORLD_LAYER_CHIP)
            PickTool(uMsg);
    }
    if (bPress)
        SetFocus(m_hWnd);
    // The drag flags fall only after the tools have seen the release. Capture is kept while the
    // other button is still down, so that its drag goes on outside the view.
    if (uMsg == WM_LBUTTONUP)
        m_bLeftDrag = 0;
    else if (uMsg == WM_RBUTTONUP)
        m_bRightDrag = 0;
    if ((uMsg == WM_LBUTTONUP || uMsg == WM_RBUTTONUP) && !m_bLeftDrag && !m_bRightDrag && GetCapture() == m_hWnd)
        ReleaseCapture();
}

void DLG_WORLDMAP::PenTool(UINT uMsg)
{
    if (uMsg != WM_MOUSEMOVE && uMsg != WM_LBUTTONDOWN)
        return;
    cWorldMapEditState& state = WorldMapEditState;
    const CURSOR_ENTRY& cell = *MapCursor.GetCurrent();
    const bool bEventLayer = state.m_nLayer == WORLD_LAYER_EVENT;
    // The point is recorded on the press and not on the moves, so one undo takes back a whole
    // stroke of chips.
    if (uMsg == WM_LBUTTONDOWN) {
        // The event settings record their own point when they are confirmed.
        const bool bSettingsRecord =
            bEventLayer && ((EditConfig.m_bWorldEditPlaced && WorldMap.HasEventAt(cell.nCellX, cell.nCellY)) ||
                            EditConfig.m_bWorldEditBeforePlacing);
        if (!bSettingsRecord)
            PushUndo();
    }
    // OnMouse raises the flag before calling the tool, so the press itself already draws, while
    // moves without the left button stop here.
    if (!m_bLeftDrag)
        return;
    if (!bEventLayer) {
        StampWorldChips(WorldMap, state, cell.nCellX, cell.nCellY);
    } else if (state.m_nPltNum != -1) {
        // Every cell of the block gets the event, clipped at the right and bottom edges: a block 3
        // wide at column 198 of a 200-wide map fills 198 and 199.
        for (int i = 0; i < state.m_nBlockHeight && cell.nCellY + i < WorldMap.m_nHeight; ++i) {
            for (int k = 0; k < state.m_nBlockWidth && cell.nCellX + k < WorldMap.m_nWidth; ++k)
                PlaceEventWithPen(cell.nCellX + k, cell.nCellY + i);
        }
    }
    RefreshView();
}

// Handles one cell in one of three ways: the settings open on the event already there, the
// template is placed directly, or a copy of it goes through the settings first.
void DLG_WORLDMAP::PlaceEventWithPen(int x, int y)
{
    if (cWorldEvent* lpPlaced = EditConfig.m_bWorldEditPlaced ? WorldMap.FindEvent(x, y) : nullptr) {
        RunEventSettings(lpPlaced);
        return;
    }
    if (!EditConfig.m_bWorldEditBeforePlacing) {
        PlaceWorldTemplate(WorldMap, WorldMapEditState, x, y, EditConfig.m_bWorldAutoStageNo);
        return;
    }
    // The settings work on a copy, so cancelling leaves both the template and the map untouched.
    // Numbering comes first, so the settings open with the numbers filled in; the event standing
    // on the cell is passed along because it is about to be replaced.
    m_ScratchEvent = WorldMapEditState.m_CurrentTemplate;
    if (EditConfig.m_bWorldAutoStageNo)
        WorldMap.NumberEventPages(m_ScratchEvent, WorldMap.FindEvent(x, y));
    if (RunEventSettings(&m_ScratchEvent))
        WorldMap.PlaceEvent(m_ScratchEvent, x, y);
}

void DLG_WORLDMAP::PickTool(UINT uMsg)
{
    cWorldMapEditState& state = WorldMapEditState;
    const CURSOR_ENTRY& cell = *MapCursor.GetCurrent();
    // The press fixes one corner and the release gives the other; in between, DrawSelection frames
    // the rectangle up to the cursor. Setting m_nPltNum to -1 drops the palette choice, since the
    // block now comes from the map.
    if (uMsg == WM_RBUTTONDOWN) {
        state.m_nPickX = cell.nCellX;
        state.m_nPickY = cell.nCellY;
        state.m_bBlockFromDrag = 1;
        state.m_nPltNum = -1;
        state.m_bPicking = 1;
    } else if (uMsg == WM_RBUTTONUP && state.m_bPicking) {
        PickWorldChips(WorldMap, state, state.m_nPickX, state.m_nPickY, cell.nCellX, cell.nCellY);
        if (m_lpChipDlg)
            m_lpChipDlg->OnPaint();
        state.SetPenMode(state.m_nPenMode);
        state.m_bPicking = 0;
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void DLG_WORLDMAP::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (!m_bInitialized || view.IsEmpty())
        return;
    // Cells past the map's edges show black, not what the buffer held before.
    view.Clear(RGB(0, 0, 0));
    // The order is the stacking: each step paints over the ones before it, so the grid and the
    // selection stay visible above chips and events.
    DrawWorldBack(view);
    DrawWorldChips(view);
    DrawWorldEvents(view);
    view.DrawGrid(0, 0, m_nViewWidth, m_nViewHeight, MAP_CELL, MAP_CELL, GRID_COLOUR);
    DrawSelection(view);
    m_ViewPicture.Present();
    const CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent();
    std::string szText;
    FormatString(szText, "座標 (%d,%d)", lpEntry ? lpEntry->nCellX : 0, lpEntry ? lpEntry->nCellY : 0);
    SetStatusText(m_hStatusBar, szText.c_str());
}

void DLG_WORLDMAP::DrawWorldBack(cDibSurface& view)
{
    const cDibSurface& back = EditorPicture[EPIC_WORLDBACK];
    // The source offset follows the scroll, so the picture moves with the map: scrolled by 3 cells
    // of 32 pixels, it is read from pixel 96.
    if (WorldMap.m_bUseBackImage && !back.IsEmpty())
        view.Blt(0, 0, m_nViewWidth, m_nViewHeight, &back, m_nScrollX * MAP_CELL, m_nScrollY * MAP_CELL, 0);
}

void DLG_WORLDMAP::DrawWorldChips(cDibSurface& view)
{
    const int nChips = GetWorldChipCount();
    // The extra cell covers one cut by the view's edge: 330 pixels hold 10 whole cells of 32 and
    // part of an eleventh. The map's size caps the range, so Chip is not asked for cells past the
    // edges.
    const int nLastX = std::min(m_nScrollX + m_nViewWidth / MAP_CELL + 1, WorldMap.m_nWidth);
    const int nLastY = std::min(m_nScrollY + m_nViewHeight / MAP_CELL + 1, WorldMap.m_nHeight);
    for (int y = m_nScrollY; y < nLastY; ++y) {
        for (int x = m_nScrollX; x < nLastX; ++x) {
            const int32_t nChip = WorldMap.Chip(x, y);
            // A value that names no world chip is skipped, and the background shows through.
            if (nChip >= 0 && nChip < nChips)
                DrawWorldChip(&view, (x - m_nScrollX) * MAP_CELL, (y - m_nScrollY) * MAP_CELL,
                              WorldMap.m_vecWorldChip[nChip].m_nGraphic);
        }
    }
}

void DLG_WORLDMAP::DrawWorldEvents(cDibSurface& view)
{
    if (!view.SetPen(PS_SOLID, 1, EVENT_COLOUR))
        return;
    const int nCols = m_nViewWidth / MAP_CELL + 1;
    const int nRows = m_nViewHeight / MAP_CELL + 1;
    for (const cWorldEvent& event : WorldMap.m_vecEvent) {
        const int x = event.m_nX - m_nScrollX;
        const int y = event.m_nY - m_nScrollY;
        if (event.m_vecPage.empty() || x < 0 || y < 0 || x >= nCols || y >= nRows)
            continue;
        // The first page stands for the whole event on the map; events without pages were skipped
        // above.
        const cWorldEventPage& page = event.m_vecPage[0];
        // In a 32-pixel cell the 16-pixel mark covers columns 15 to 30 and rows 1 to 16, the upper
        // right part, leaving the rest of the chip visible.
        const int px = x * MAP_CELL + 15;
        const int py = y * MAP_CELL + 1;
        DrawWorldEventCell(&view, px, py, EVENT_MARK, page.m_nGraphic, page.m_nStageNo, 1);
        view.DrawRect(px, py, EVENT_MARK, EVENT_MARK);
        const int nOffset = NumberOffset(page.m_nStageNo);
        // Written after the mark so that the digits lie on top; stage 42 starts 15 pixels into the
        // cell.
        if (page.m_nType == WORLD_EVENT_STAGE && page.m_nStageNo > 0 && nOffset >= 0)
            view.TextOutF(x * MAP_CELL + nOffset, py, "%d", page.m_nStageNo);
    }
    view.ReleasePen();
}

void DLG_WORLDMAP::DrawSelection(cDibSurface& view)
{
    const cWorldMapEditState& state = WorldMapEditState;
    const CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent();
    if (!lpEntry)
        return;
    view.SetPen(PS_SOLID, 2, state.m_bBlockFromDrag == 1 ? PICK_COLOUR : FRAME_COLOUR);
    // A block from the palette is framed at the cursor, a pick only while the button is held. Once
    // a pick is finished, neither branch applies and no frame is drawn.
    if (state.m_bBlockFromDrag == 0) {
        view.DrawRect((lpEntry->nCellX - m_nScrollX) * MAP_CELL, (lpEntry->nCellY - m_nScrollY) * MAP_CELL,
                      state.m_nBlockWidth * MAP_CELL, state.m_nBlockHeight * MAP_CELL);
    } else if (state.m_bPicking) {
        // The drag may run in any direction, and both corner cells count: from (7, 5) to (4, 6)
        // gives left 4, top 5, width 4 and height 2.
        const int nLeft = std::min(state.m_nPickX, lpEntry->nCellX);
        const int nTop = std::min(state.m_nPickY, lpEntry->nCellY);
        const int nWidth = std::abs(state.m_nPickX - lpEntry->nCellX) + 1;
        const int nHeight = std::abs(state.m_nPickY - lpEntry->nCellY) + 1;
        view.DrawRect((nLeft - m_nScrollX) * MAP_CELL, (nTop - m_nScrollY) * MAP_CELL, nWidth * MAP_CELL,
                      nHeight * MAP_CELL);
    }
    view.ReleasePen();
}
