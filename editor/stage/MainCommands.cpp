// The stage editor's commands: dispatch, layers, undo and redo, clearing, the map popup's event commands.
#include "editor/stage/MainDialog.h"

#include "editor/stage/App.h"
#include "editor/stage/ChipPalette.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/stage/WorldMapDialog.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/Event.h"
#include "model/Stage.h"

namespace {

// The layer commands of the menu and the tool bar.
int LayerOfCommand(WORD wId)
{
    switch (wId) {
    case CMD_LAYER_CHIP:
    case CMD_LAYER_CHIP_BUTTON:
        return STAGE_LAYER_CHIP;
    case CMD_LAYER_ENEMY:
    case CMD_LAYER_ENEMY_BUTTON:
        return STAGE_LAYER_ENEMY;
    case CMD_LAYER_EVENT:
    case CMD_LAYER_EVENT_BUTTON:
        return STAGE_LAYER_EVENT;
    }
    return -1;
}

}  // namespace

void DLG_MAIN::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue();
    DLG_CLASS::OnCommand(wParam, lParam);
    RunCommand(LOWORD(wParam));
}

bool DLG_MAIN::RunCommand(WORD wId)
{
    const bool bOpen = StageEditState.m_bStageOpen != 0;
    const int nLayer = LayerOfCommand(wId);
    if (nLayer >= 0) {
        if (bOpen) {
            SwitchEditLayer(nLayer);
            SetFocus(m_hWnd);
        }
        return true;
    }
    switch (wId) {
    case CMD_UNDO:
    case CMD_UNDO_KEY:
        UndoRedoCommand(false);
        return true;
    case CMD_REDO:
    case CMD_REDO_KEY:
        UndoRedoCommand(true);
        return true;
    case CMD_CLEAR_CHIPS:
    case CMD_CLEAR_ENEMIES:
    case CMD_CLEAR_EVENTS:
        ClearLayerCommand(wId);
        return true;
    case CMD_SAVE:
    case CMD_SAVE_KEY:
        SaveCommand(1);
        return true;
    case CMD_SAVE_AS:
        SaveCommand(0);
        return true;
    case CMD_SAVE_EVENT_PALETTE:
        WriteEventPalette();
        return true;
    case CMD_NEW:
        NewCommand();
        return true;
    case CMD_OPEN:
    case CMD_OPEN_KEY:
        OpenCommand();
        return true;
    case CMD_CLOSE:
        CloseCommand();
        return true;
    case CMD_DEFAULT_STAGE:
        DefaultStageCommand();
        return true;
    case CMD_TESTPLAY:
    case CMD_TESTPLAY_BUTTON:
    case CMD_TESTPLAY_KEY:
        TestPlay();
        return true;
    case CMD_TESTPLAY_SETTINGS:
        TestPlaySettingsCommand();
        return true;
    case CMD_STAGE_SETTINGS:
        StageSettingsCommand();
        return true;
    case CMD_GROUPS:
        GroupPosCommand();
        return true;
    case CMD_DATABASE:
        OpenDatabase();
        return true;
    case CMD_START_EVENT:
        StartEventCommand();
        return true;
    case CMD_WORLDMAP:
        OpenWorldMapWindow(this);
        return true;
    case CMD_POPUP_EDIT:
    case CMD_POPUP_CUT:
    case CMD_POPUP_COPY:
    case CMD_POPUP_PASTE:
    case CMD_POPUP_NEW:
    case CMD_POPUP_DELETE:
        if (bOpen)
            PopupCommand(wId);
        return true;
    }
    return false;
}

// The database sheet hides and disables every registered window while it is
// open; the registry ends it when it is finished, and OnDatabaseClosed
// brings the windows back.
void DLG_MAIN::OpenDatabase()
{
    auto pfnCreate = GetEditorWindowHooks().pfnCreateDatabase;
    if (!pfnCreate) {
        Report("The database editor is not part of this program.");
        return;
    }
    // The opening hides and disables the windows itself, and brings them
    // back when the sheet cannot be made.
    pfnCreate(this);
}

void DLG_MAIN::UndoRedoCommand(bool bRedo)
{
    if (!StageEditState.m_bStageOpen)
        return;
    if (bRedo)
        Redo(Stage.m_vecChip, Stage.m_vecPutEnemy, Stage.m_vecEvent);
    else
        Undo(Stage.m_vecChip, Stage.m_vecPutEnemy, Stage.m_vecEvent);
    // The events were replaced: no pointer into the old ones may stay.
    StageEditState.m_lpCurrentEvent = nullptr;
    UpdateUndoButtons();
    UpdateUndoMenu();
    RefreshViewAndPen();
    StageEditState.m_bStageModified = 1;
}

void DLG_MAIN::ClearLayerCommand(WORD wId)
{
    if (!StageEditState.m_bStageOpen)
        return;
    const char* szQuestion = wId == CMD_CLEAR_CHIPS     ? "全てのマップチップをクリアしますか？"
                             : wId == CMD_CLEAR_ENEMIES ? "全ての敵をクリアしますか？"
                                                        : "全てのイベントをクリアしますか？";
    if (m_lpWndList)
        m_lpWndList->EnableAll(0);
    const int nAnswer = ShowMessageBoxOwner(m_hWnd, szQuestion, "データクリアの確認", MB_YESNO | MB_ICONQUESTION);
    if (m_lpWndList)
        m_lpWndList->EnableAll(1);
    if (nAnswer != IDYES)
        return;
    PushUndo();
    if (wId == CMD_CLEAR_CHIPS) {
        Stage.ClearLayer();
    } else if (wId == CMD_CLEAR_ENEMIES) {
        Stage.m_vecPutEnemy.clear();
        RefreshViewAndPen();
    } else {
        Stage.m_vecEvent.clear();
        StageEditState.m_lpCurrentEvent = nullptr;
    }
    StageEditState.m_bStageModified = 1;
}

// The map popup works on the cell stored when it opened: the entry below the
// cursor's top, which went on following the mouse to the chosen item.
void DLG_MAIN::PopupCommand(WORD wId)
{
    cStageEditState& state = StageEditState;
    const CURSOR_ENTRY* lpClicked = MapCursor.GetPrevious();
    const CURSOR_ENTRY cell = lpClicked ? *lpClicked : *MapCursor.GetCurrent();
    auto pfnToPalette = GetEditorWindowHooks().pfnSetEventPaletteClipboard;
    switch (wId) {
    case CMD_POPUP_EDIT:
        state.m_nEventEditMode = 1;
        if (state.m_lpCurrentEvent && RunEventSettings(this, state.m_lpCurrentEvent, 0))
            state.m_bStageModified = 1;
        break;
    case CMD_POPUP_NEW:
        state.m_nEventEditMode = 0;
        m_NewEvent.Init();
        m_NewEvent.m_nX = cell.nCellX;
        m_NewEvent.m_nY = cell.nCellY;
        // The settings record the undo point on OK, before the event is placed.
        if (RunEventSettings(this, &m_NewEvent, 0)) {
            Stage.PlaceEvent(m_NewEvent, cell.nCellX, cell.nCellY);
            state.m_lpCurrentEvent = nullptr;
            state.m_bStageModified = 1;
        }
        break;
    case CMD_POPUP_CUT:
        state.m_bEventClipboard = 1;
        if (state.m_lpCurrentEvent) {
            PushUndo();
            state.m_EventClipboard = *state.m_lpCurrentEvent;
            if (pfnToPalette)
                pfnToPalette(state.m_EventClipboard);
            Stage.RemoveEvent(state.m_lpCurrentEvent);
            state.m_lpCurrentEvent = nullptr;
            state.m_bStageModified = 1;
        }
        break;
    case CMD_POPUP_COPY:
        state.m_bEventClipboard = 1;
        if (state.m_lpCurrentEvent) {
            state.m_EventClipboard = *state.m_lpCurrentEvent;
            if (pfnToPalette)
                pfnToPalette(state.m_EventClipboard);
        }
        break;
    case CMD_POPUP_PASTE:
        if (state.m_bEventClipboard) {
            PushUndo();
            Stage.PlaceEvent(state.m_EventClipboard, cell.nCellX, cell.nCellY);
            state.m_lpCurrentEvent = nullptr;
            state.m_bStageModified = 1;
        }
        break;
    case CMD_POPUP_DELETE:
        if (state.m_lpCurrentEvent) {
            PushUndo();
            Stage.RemoveEventsAt(cell.nCellX, cell.nCellY);
            state.m_lpCurrentEvent = nullptr;
            state.m_bStageModified = 1;
        }
        break;
    }
    MapCursor.PopMemory(2);
}

// The start event: edited alone (only its actions), written by the settings on OK.
void DLG_MAIN::StartEventCommand()
{
    StageEditState.m_nEventEditMode = 1;
    RunEventSettings(this, &StartEvent, 1);
}

int DLG_MAIN::RunEventSettings(DLG_CLASS* lpParent, cEvent* lpEvent, int bStartEvent)
{
    auto pfnCreate = GetEditorWindowHooks().pfnCreateEventSettings;
    if (!pfnCreate) {
        Report("The event editor is not part of this program.");
        return 0;
    }
    m_bStartEventEdit = bStartEvent;
    StageEditState.m_lpCurrentEvent = lpEvent;
    DeleteWnd(&m_lpEventSetDlg);
    m_lpEventSetDlg = pfnCreate(lpParent ? lpParent : this, lpEvent, bStartEvent);
    if (!m_lpEventSetDlg)
        return 0;
    const INT_PTR nResult = m_lpEventSetDlg->DoModal(DLG_OPEN_DISABLE_OTHERS);
    DeleteWnd(&m_lpEventSetDlg);
    return nResult == IDOK ? 1 : 0;
}

// The popup of the event layer: the commands that need an event under the
// cursor only when there is one, Paste only with a filled clipboard.
void DLG_MAIN::ShowMapPopup()
{
    if (!m_hPopupMenu)
        return;
    const CURSOR_ENTRY& cell = *MapCursor.GetCurrent();
    StageEditState.m_lpCurrentEvent = Stage.FindEvent(cell.nCellX, cell.nCellY);
    const UINT uEvent = MF_BYCOMMAND | (StageEditState.m_lpCurrentEvent ? MF_ENABLED : MF_GRAYED);
    for (WORD wId : {CMD_POPUP_EDIT, CMD_POPUP_CUT, CMD_POPUP_COPY, CMD_POPUP_DELETE})
        EnableMenuItem(m_hPopupMenu, wId, uEvent);
    EnableMenuItem(m_hPopupMenu, CMD_POPUP_PASTE,
                   MF_BYCOMMAND | (StageEditState.m_bEventClipboard ? MF_ENABLED : MF_GRAYED));
    MapCursor.PushMemory(1);
    ShowPopupMenu(m_hPopupMenu);
}
