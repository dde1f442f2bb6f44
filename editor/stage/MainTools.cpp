// The stage editor's mouse road: the map cursor, the four drawing tools, the right-button pick and the undo points before each change.
#include "editor/stage/MainDialog.h"

#include <windowsx.h>

#include "editor/stage/ChipPalette.h"
#include "editor/stage/EnemyPalette.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/StageTools.h"
#include "editor/stage/StageUndo.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"
#include "model/Stage.h"

namespace {

// On the chip layer a tool starts only with a valid chip chosen.
bool ChipCheck()
{
    return StageEditState.m_nLayer != STAGE_LAYER_CHIP || IsSelectionChipValid(StageEditState, GetChipCount());
}

const CURSOR_ENTRY& Cursor()
{
    return *MapCursor.GetCurrent();
}

}  // namespace

void DLG_MAIN::RouteMouse(UINT uMsg, LPARAM lParam)
{
    // The drag state lives here: the previews and Space read it.
    if (uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN) {
        if (uMsg == WM_LBUTTONDOWN)
            m_bLeftDrag = 1;
        else
            m_bRightDrag = 1;
        // Moves outside the view still reach the tool, clamped to the stage.
        SetCapture(m_hWnd);
    }
    if (!StageEditState.m_bStageOpen) {
        EndDrag(uMsg);
        return;
    }
    CursorFromPoint(MapCursor, ViewPointOf(this, lParam));
    if (GetActiveWindow() == m_hWnd) {
        if (uMsg == WM_LBUTTONDOWN)
            StageEditState.m_bStageModified = 1;
        const int nPen = StageEditState.m_nPenMode;
        if (nPen >= 0 && nPen < PEN_MODE_COUNT && m_apfnTool[nPen])
            (this->*m_apfnTool[nPen])(uMsg);
        if (uMsg == WM_RBUTTONDBLCLK)
            OpenEnemyAtCursor();
        else if (StageEditState.m_nLayer == STAGE_LAYER_CHIP || StageEditState.m_nLayer == STAGE_LAYER_ENEMY)
            PickTool(uMsg);
    }
    if (uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN)
        SetFocus(m_hWnd);
    EndDrag(uMsg);
}

void DLG_MAIN::EndDrag(UINT uMsg)
{
    if (uMsg == WM_LBUTTONUP)
        m_bLeftDrag = 0;
    else if (uMsg == WM_RBUTTONUP)
        m_bRightDrag = 0;
    else
        return;
    if (!m_bLeftDrag && !m_bRightDrag && GetCapture() == m_hWnd)
        ReleaseCapture();
}

void DLG_MAIN::PushUndo()
{
    RecordUndoPoint(Stage);
    UpdateUndoButtons();
    UpdateUndoMenu();
}

// ---------------------------------------------------------------------------
// Tools
// ---------------------------------------------------------------------------

void DLG_MAIN::PenTool(UINT uMsg)
{
    const bool bDown = uMsg == WM_LBUTTONDOWN;
    if (!bDown && !(uMsg == WM_MOUSEMOVE && m_bLeftDrag))
        return;
    if (!ChipCheck())
        return;
    const int x = Cursor().nCellX;
    const int y = Cursor().nCellY;
    // One undo step per drag: the point is taken when the button goes down.
    if (bDown && StageEditState.m_nLayer != STAGE_LAYER_EVENT)
        PushUndo();
    switch (StageEditState.m_nLayer) {
    case STAGE_LAYER_CHIP:
        StampChips(Stage, StageEditState, x, y, GetChipCount());
        break;
    case STAGE_LAYER_ENEMY:
        StampEnemies(Stage, StageEditState, x, y);
        // The palette's rows show the cells.
        if (lpDlgEnemy)
            lpDlgEnemy->m_List.OnSelChange();
        break;
    case STAGE_LAYER_EVENT:
        PlaceEventAt(x, y, bDown);
        break;
    }
    RefreshView();
}

// The event pen: the palette's event placed on the cell, through the event
// settings window when the palette's options ask for it. On the dialog
// roads the settings record the undo point when they end with OK.
void DLG_MAIN::PlaceEventAt(int x, int y, bool bDown)
{
    cStageEditState& state = StageEditState;
    if (state.m_nPltNum == -1 || state.m_nSelWidth <= 0 || state.m_nSelHeight <= 0)
        return;
    cEvent* lpPlaced = EditConfig.m_bEditPlacedEvent ? Stage.FindEvent(x, y) : nullptr;
    if (lpPlaced) {
        EndDragForDialog();
        state.m_nEventEditMode = 1;
        if (RunEventSettings(this, lpPlaced, 0))
            state.m_bStageModified = 1;
        state.m_lpCurrentEvent = nullptr;
        return;
    }
    m_NewEvent = state.m_PutEvent;
    m_NewEvent.m_nX = x;
    m_NewEvent.m_nY = y;
    if (EditConfig.m_bEditBeforePlacing) {
        EndDragForDialog();
        state.m_nEventEditMode = 0;
        const int bOk = RunEventSettings(this, &m_NewEvent, 0);
        state.m_lpCurrentEvent = nullptr;
        if (!bOk)
            return;
        state.m_bStageModified = 1;
    } else if (bDown) {
        PushUndo();
    }
    Stage.PlaceEvent(m_NewEvent, x, y);
}

// The dialog takes the mouse: the button's release never reaches the map,
// so the drag would go on stamping without it.
void DLG_MAIN::EndDragForDialog()
{
    m_bLeftDrag = 0;
    m_bRightDrag = 0;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
}

void DLG_MAIN::LineTool(UINT uMsg)
{
    if (uMsg == WM_LBUTTONDOWN) {
        if (!ChipCheck()) {
            m_bLeftDrag = 0;
            return;
        }
        StageEditState.m_nLineX = Cursor().nCellX;
        StageEditState.m_nLineY = Cursor().nCellY;
        PushUndo();
    } else if (uMsg == WM_LBUTTONUP && m_bLeftDrag) {
        if (StageEditState.m_nLayer == STAGE_LAYER_CHIP)
            DrawLine(Stage, StageEditState, Cursor().nCellX, Cursor().nCellY, GetChipCount());
        RefreshView();
    }
}

void DLG_MAIN::RectangleTool(UINT uMsg)
{
    cStageEditState& state = StageEditState;
    if (uMsg == WM_LBUTTONDOWN) {
        if (!ChipCheck()) {
            m_bLeftDrag = 0;
            return;
        }
        state.m_nRectX = Cursor().nCellX;
        state.m_nRectY = Cursor().nCellY;
        state.m_nRectWidth = 1;
        state.m_nRectHeight = 1;
        PushUndo();
    } else if (uMsg == WM_MOUSEMOVE && m_bLeftDrag) {
        const RECT_TILING rc = RectangleBetween(Stage, state.m_nRectX, state.m_nRectY, Cursor().nCellX, Cursor().nCellY);
        state.m_nRectWidth = rc.nWidth;
        state.m_nRectHeight = rc.nHeight;
    } else if (uMsg == WM_LBUTTONUP && m_bLeftDrag) {
        if (state.m_nLayer == STAGE_LAYER_CHIP)
            DrawRectangle(Stage, state, state.m_nRectX, state.m_nRectY, Cursor().nCellX, Cursor().nCellY,
                          GetChipCount());
        RefreshView();
    }
}

void DLG_MAIN::FillTool(UINT uMsg)
{
    if (uMsg != WM_LBUTTONDOWN || StageEditState.m_nLayer != STAGE_LAYER_CHIP || !ChipCheck())
        return;
    PushUndo();
    if (!FloodFill(Stage, StageEditState, Cursor().nCellX, Cursor().nCellY, GetChipCount())) {
        NotifyOutOfMemory();
        return;
    }
    RefreshView();
}

void DLG_MAIN::PickTool(UINT uMsg)
{
    cStageEditState& state = StageEditState;
    if (uMsg == WM_RBUTTONDOWN) {
        state.m_nPickX = Cursor().nCellX;
        state.m_nPickY = Cursor().nCellY;
        state.m_nToolMode = TOOL_MODE_PICK;
        state.m_nPltNum = -1;
    } else if (uMsg == WM_RBUTTONUP && state.m_nPickX >= 0 && state.m_nPickY >= 0) {
        PickBlock(Stage, state, state.m_nLayer, state.m_nPickX, state.m_nPickY, Cursor().nCellX, Cursor().nCellY);
        if (state.m_nLayer == STAGE_LAYER_ENEMY && lpDlgEnemy) {
            // One picked enemy becomes the palette's row; anything else leaves no row chosen.
            if (state.m_nSelWidth == 1 && state.m_nSelHeight == 1 && state.PutEnemy() >= 0)
                lpDlgEnemy->m_List.SelectOnly(state.PutEnemy(), 1);
            else
                lpDlgEnemy->m_List.ClearSelection();
        }
        state.m_nPickX = -1;
        state.m_nPickY = -1;
        state.SetPenMode(state.m_nPenMode);
        RefreshView();
    }
}

void DLG_MAIN::OpenEnemyAtCursor()
{
    const cStageEditState& state = StageEditState;
    if (state.m_nLayer != STAGE_LAYER_ENEMY || !IsCellInStage(Stage, Cursor().nCellX, Cursor().nCellY) ||
        state.m_nSelWidth != 1 || state.m_nSelHeight != 1 || state.SelEnemy(0, 0) < 0)
        return;
    // The enemy settings belong to the enemy palette.
    if (!lpDlgEnemy || !lpDlgEnemy->m_hWnd)
        return;
    lpDlgEnemy->m_List.SelectOnly(state.SelEnemy(0, 0), 1);
    SendMessageA(lpDlgEnemy->m_hWnd, WM_COMMAND, IDC_ENEMY_EDIT, 0);
}
