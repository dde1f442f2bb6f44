// The world-map window's commands: dispatch, undo and redo, clearing, the map popup and the event settings.
#include "editor/stage/WorldMapDialog.h"

#include <new>

#include "editor/stage/MainDialog.h"
#include "editor/stage/WorldChipPalette.h"
#include "editor/stage/WorldEventSettings.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/stage/WorldMapSettings.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"

// Turns the window's menu, tool bar, key and popup command ids into edits of the global WorldMap.
// OnCommand gives the base class the message first, then passes the low word of wParam to
// RunCommand, which picks a helper. Clear, cut, paste and delete take their undo snapshot before
// they touch the map, because the snapshot is a copy of the current chips and events. The popup
// works in two steps that share state: ShowMapPopup stores the event under the cursor and pushes a
// cursor entry, and PopupCommand later reads both and drops them.
void DLG_WORLDMAP::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue();
    DLG_CLASS::OnCommand(wParam, lParam);
    RunCommand(LOWORD(wParam));
}

// Returns true for an id it handles and false for any other; OnCommand ignores the result. Ids
// ending in _KEY or _BUTTON share the case of their menu id, so each route runs the same code.
bool DLG_WORLDMAP::RunCommand(WORD wId)
{
    switch (wId) {
    case CMD_WORLD_SAVE:
    case CMD_WORLD_SAVE_KEY:
        Save();
        return true;
    // After a successful Save the modified flag is 0, so the posted WM_CLOSE passes ConfirmSave
    // without a question.
    case CMD_WORLD_SAVE_CLOSE:
        // A failed write keeps the window and its edits.
        if (Save())
            PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    case CMD_WORLD_CLOSE:
        PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    case CMD_WORLD_UNDO:
    case CMD_WORLD_UNDO_KEY:
        UndoRedoCommand(false);
        return true;
    case CMD_WORLD_REDO:
    case CMD_WORLD_REDO_KEY:
        UndoRedoCommand(true);
        return true;
    case CMD_WORLD_LAYER_CHIP:
    case CMD_WORLD_LAYER_CHIP_BUTTON:
        SwitchWorldLayer(WORLD_LAYER_CHIP);
        // Switching layers may have just created a palette window; taking the focus back lets the
        // map go on receiving the keys.
        SetFocus(m_hWnd);
        return true;
    case CMD_WORLD_LAYER_EVENT:
    case CMD_WORLD_LAYER_EVENT_BUTTON:
        SwitchWorldLayer(WORLD_LAYER_EVENT);
        SetFocus(m_hWnd);
        return true;
    case CMD_WORLD_CLEAR_CHIPS:
    case CMD_WORLD_CLEAR_EVENTS:
        ClearCommand(wId);
        return true;
    case CMD_WORLD_SETTINGS:
        SettingsCommand();
        return true;
    case CMD_WORLD_POPUP_EDIT:
    case CMD_WORLD_POPUP_CUT:
    case CMD_WORLD_POPUP_COPY:
    case CMD_WORLD_POPUP_PASTE:
    case CMD_WORLD_POPUP_NEW:
    case CMD_WORLD_POPUP_DELETE:
        PopupCommand(wId);
        return true;
    }
    return false;
}

// Runs the map settings modally with the editor's windows hidden and disabled. The failed
// allocation, the cancel and the OK path all reach the last two calls; a return before them would
// leave the window hidden and unusable.
void DLG_WORLDMAP::SettingsCommand()
{
    ShowWindows(false);
    EnableWindows(false);
    DeleteWnd(&m_lpSetDlg);
    DLG_WORLDMAP_SET* lpDlg = new (std::nothrow) DLG_WORLDMAP_SET(this, m_lpWndList);
    if (!lpDlg) {
        NotifyOutOfMemory();
    } else {
        m_lpSetDlg = lpDlg;
        if (lpDlg->DoModal(0) == IDOK) {
            WorldMap.FixReferences();
            // Sent, not posted: SizeView must set the scroll ranges from the new map size before
            // anything below continues.
            SendMessageA(m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
            RefreshView();
            // The map's size may have changed: no undo point fits it any more.
            WorldMapEditState.ClearUndoHistory();
            WorldMapEditState.m_lpEventAtCursor = nullptr;
            UpdateUndoButtons();
            UpdateUndoMenu();
            bWorldMapModified = 1;
        }
        DeleteWnd(&m_lpSetDlg);
    }
    ShowWindows(true);
    EnableWindows(true);
}

// Swaps the map's chips and events with the top of one history, while the state object moves the
// present contents to the other. Both histories change, so the button and the menu item of each
// direction are renewed.
void DLG_WORLDMAP::UndoRedoCommand(bool bRedo)
{
    cWorldMapEditState& state = WorldMapEditState;
    if (bRedo)
        state.Redo(WorldMap.m_vecChip, WorldMap.m_vecEvent);
    else
        state.Undo(WorldMap.m_vecChip, WorldMap.m_vecEvent);
    // The placed events were replaced: no pointer into them stays.
    state.m_lpEventAtCursor = nullptr;
    UpdateUndoButtons();
    UpdateUndoMenu();
    bWorldMapModified = 1;
    RefreshView();
}

void DLG_WORLDMAP::ClearCommand(WORD wId)
{
    const bool bChips = wId == CMD_WORLD_CLEAR_CHIPS;
    const char* szQuestion = bChips ? "全てのマップチップをクリアしますか？" : "全てのイベントをクリアしますか？";
    if (ShowMessageBoxOwner(m_hWnd, szQuestion, "データクリアの確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Taken only after the user agreed, so a refused question adds no undo point and does not
    // discard the redo history.
    PushUndo();
    if (bChips) {
        WorldMap.ClearLayer();
    } else {
        WorldMap.m_vecEvent.clear();
        WorldMapEditState.m_lpEventAtCursor = nullptr;
    }
    bWorldMapModified = 1;
    RefreshView();
}

// Prepares and shows the popup for the current cursor cell. Edit, cut, copy and delete need an
// event on that cell, paste needs a filled clipboard, and new is left as it is.
void DLG_WORLDMAP::ShowMapPopup()
{
    if (!m_hPopupMenu)
        return;
    cWorldMapEditState& state = WorldMapEditState;
    const CURSOR_ENTRY& cell = *MapCursor.GetCurrent();
    state.m_lpEventAtCursor = WorldMap.FindEvent(cell.nCellX, cell.nCellY);
    const UINT uEvent = MF_BYCOMMAND | (state.m_lpEventAtCursor ? MF_ENABLED : MF_GRAYED);
    for (WORD wId : {CMD_WORLD_POPUP_EDIT, CMD_WORLD_POPUP_CUT, CMD_WORLD_POPUP_COPY, CMD_WORLD_POPUP_DELETE})
        EnableMenuItem(m_hPopupMenu, wId, uEvent);
    EnableMenuItem(m_hPopupMenu, CMD_WORLD_POPUP_PASTE, MF_BYCOMMAND | (state.m_bClipboardValid ? MF_ENABLED : MF_GRAYED));
    // A popup closed without a command left its level behind.
    while (MapCursor.GetMemoryCount() > 1)
        MapCursor.PopMemory(2);
    MapCursor.PushMemory(1);
    ShowPopupMenu(m_hPopupMenu);
}

// Runs one popup command on the cell where the popup was opened. Commands that lack their event or
// clipboard break out of the switch instead of returning, because the cleanup below it must run in
// those cases too.
void DLG_WORLDMAP::PopupCommand(WORD wId)
{
    cWorldMapEditState& state = WorldMapEditState;
    // The cell of the right click: the entry below the cursor's top.
    const CURSOR_ENTRY* lpOuter = MapCursor.GetPrevious();
    // Held by value, so the coordinates stay usable whatever happens to the cursor's entries while
    // a settings dialog runs.
    const CURSOR_ENTRY cell = lpOuter ? *lpOuter : *MapCursor.GetCurrent();
    cWorldEvent* lpEvent = state.m_lpEventAtCursor;
    const int bAutoNumber = EditConfig.m_bWorldAutoStageNo;
    switch (wId) {
    case CMD_WORLD_POPUP_EDIT:
        if (lpEvent)
            RunEventSettings(lpEvent);
        break;
    case CMD_WORLD_POPUP_CUT:
    case CMD_WORLD_POPUP_COPY:
        if (!lpEvent)
            break;
        state.m_bClipboardValid = 1;
        state.m_ClipboardEvent = *lpEvent;
        ShareWorldEventClipboard(state.m_ClipboardEvent);
        if (wId == CMD_WORLD_POPUP_CUT) {
            PushUndo();
            // The clipboard copy above is complete before the removal, since lpEvent points at the
            // event that goes away here.
            WorldMap.RemoveEvent(WorldMap.FindEvent(cell.nCellX, cell.nCellY));
            bWorldMapModified = 1;
        }
        break;
    case CMD_WORLD_POPUP_PASTE:
        if (!state.m_bClipboardValid)
            break;
        PushUndo();
        // Page numbering changes the event it is given, so it works on the scratch copy and the
        // clipboard keeps its own numbers for the next paste.
        m_ScratchEvent = state.m_ClipboardEvent;
        if (bAutoNumber)
            WorldMap.NumberEventPages(m_ScratchEvent, WorldMap.FindEvent(cell.nCellX, cell.nCellY));
        WorldMap.PlaceEvent(m_ScratchEvent, cell.nCellX, cell.nCellY);
        bWorldMapModified = 1;
        break;
    case CMD_WORLD_POPUP_NEW:
        m_ScratchEvent = cWorldEvent();
        m_ScratchEvent.m_nX = cell.nCellX;
        m_ScratchEvent.m_nY = cell.nCellY;
        if (bAutoNumber)
            WorldMap.NumberEventPages(m_ScratchEvent, WorldMap.FindEvent(cell.nCellX, cell.nCellY));
        // The new event lives only in m_ScratchEvent until OK, so a cancel leaves the map
        // untouched. No PushUndo stands here because the settings dialog records the undo point
        // itself.
        if (RunEventSettings(&m_ScratchEvent)) {
            WorldMap.PlaceEvent(m_ScratchEvent, cell.nCellX, cell.nCellY);
            bWorldMapModified = 1;
        }
        break;
    case CMD_WORLD_POPUP_DELETE:
        if (!lpEvent)
            break;
        PushUndo();
        // Works by cell, not through lpEvent, which served only to tell that there is something to
        // delete.
        WorldMap.RemoveEventsAt(cell.nCellX, cell.nCellY);
        bWorldMapModified = 1;
        break;
    }
    // Any pointer into the placed events may be stale now.
    state.m_lpEventAtCursor = nullptr;
    MapCursor.PopMemory(2);
    RefreshView();
}

int DLG_WORLDMAP::RunEventSettings(cWorldEvent* lpEvent)
{
    // The dialog interrupts a drag: the button's release goes to the dialog,
    // so a drag left on would open the settings again at the next move.
    m_bLeftDrag = 0;
    m_bRightDrag = 0;
    ReleaseCapture();
    return RunWorldEventSettings(this, &m_lpEventSetDlg, lpEvent, DLG_OPEN_DISABLE_OTHERS);
}
