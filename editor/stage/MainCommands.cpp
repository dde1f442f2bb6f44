// The stage editor's commands: layers, undo and redo, clearing, saving, the map popup's event commands, and the notices of windows not built yet.
#include "editor/stage/MainDialog.h"

#include "editor/stage/App.h"
#include "editor/stage/ChipPalette.h"
#include "editor/stage/Placeholders.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/ui/FileDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "model/Event.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"

namespace {

const char STAGE_FILTER[] = "StageFile ( *.stg2 )\0*.stg2\0";

// Commands whose window comes with a later part of the editor, and the name the notice gives it.
struct MISSING_COMMAND
{
    WORD wId;
    const char* szWindow;
};
const MISSING_COMMAND s_MissingCommands[] = {
    {CMD_NEW, "新規作成"},
    {CMD_OPEN, "開く"},
    {CMD_OPEN_KEY, "開く"},
    {CMD_CLOSE, "閉じる"},
    {CMD_DEFAULT_STAGE, "デフォルトステージの選択"},
    {CMD_TESTPLAY, "テストプレイ"},
    {CMD_TESTPLAY_BUTTON, "テストプレイ"},
    {CMD_TESTPLAY_KEY, "テストプレイ"},
    {CMD_TESTPLAY_SETTINGS, "テストプレイの設定"},
    {CMD_STAGE_SETTINGS, "ステージの設定"},
    {CMD_GROUPS, "位置グループ"},
    {CMD_WORLDMAP, "ワールドマップ"},
    {CMD_START_EVENT, "スタートイベント"},
};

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

// A failed write leaves the old file as it was and says so.
bool WriteStageFile(const char* szPath)
{
    if (Stage.SaveFile(szPath))
        return true;
    ErrorBox("%s の保存に失敗しました！", szPath);
    return false;
}

bool SaveEventPalette()
{
    if (!SaveEventPaletteFile(EventPltTable, ProjectPathTable[PATH_EVENT_PLT].c_str()))
        return false;
    StageEditState.m_bEventPltModified = 0;
    return true;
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
    case CMD_SAVE_AS:
        if (!bOpen)
            return true;
        EnableAll(0);
        SaveEventPalette();
        if (SaveStage(wId == CMD_SAVE_AS ? 0 : 1))
            StageEditState.m_bStageModified = 0;
        EnableAll(1);
        UpdateTitle();
        if (wId != CMD_SAVE_AS)
            SetActiveWindow(m_hWnd);
        return true;
    case CMD_SAVE_EVENT_PALETTE:
        SaveEventPalette();
        return true;
    case CMD_DATABASE:
        OpenDatabase();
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
    for (const MISSING_COMMAND& missing : s_MissingCommands) {
        if (missing.wId == wId) {
            ShowMissingWindowNotice(m_hWnd, missing.szWindow);
            return true;
        }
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
        ShowMissingWindowNotice(m_hWnd, "データベース");
        return;
    }
    if (m_lpWndList) {
        m_lpWndList->ShowAll(0);
        m_lpWndList->EnableAll(0);
    }
    if (!pfnCreate(this) && m_lpWndList) {
        m_lpWndList->ShowAll(1);
        m_lpWndList->EnableAll(1);
    }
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
    RefreshView();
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
        RefreshView();
    } else {
        Stage.m_vecEvent.clear();
        StageEditState.m_lpCurrentEvent = nullptr;
    }
    StageEditState.m_bStageModified = 1;
}

// The map popup works on the cell stored when it opened.
void DLG_MAIN::PopupCommand(WORD wId)
{
    cStageEditState& state = StageEditState;
    const CURSOR_ENTRY cell = *MapCursor.GetCurrent();
    switch (wId) {
    case CMD_POPUP_EDIT:
    case CMD_POPUP_NEW:
        ShowMissingWindowNotice(m_hWnd, "イベントの設定");
        break;
    case CMD_POPUP_CUT:
        state.m_bEventClipboard = 1;
        if (state.m_lpCurrentEvent) {
            PushUndo();
            state.m_EventClipboard = *state.m_lpCurrentEvent;
            Stage.RemoveEvent(state.m_lpCurrentEvent);
            state.m_lpCurrentEvent = nullptr;
            state.m_bStageModified = 1;
        }
        break;
    case CMD_POPUP_COPY:
        state.m_bEventClipboard = 1;
        if (state.m_lpCurrentEvent)
            state.m_EventClipboard = *state.m_lpCurrentEvent;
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

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

bool DLG_MAIN::SaveStage(int bOver)
{
    std::string& szPath = StageEditState.m_szStagePath;
    if (bOver && !szPath.empty())
        return WriteStageFile(szPath.c_str());
    char szChosen[MAX_PATH] = {};
    if (!ChooseSaveFile(m_hWnd, szChosen, "data\\stg\\", "保存先のファイルの選択", STAGE_FILTER, "stg2", 0))
        return false;
    if (!WriteStageFile(szChosen))
        return false;
    szPath = szChosen;
    if (!MakePathRelative_String(szPath))
        ErrorBoxText("ヴァントレル2本体が存在するドライブとステージファイルが存在するドライブとが異なります！\n"
                     "全てのファイルは同一ドライブに保存することを推奨します。");
    return true;
}

bool DLG_MAIN::ConfirmSave()
{
    if (StageEditState.m_bStageOpen && StageEditState.m_bStageModified) {
        const int nAnswer = ShowMessageBoxOwner(m_hWnd, "ステージが変更された可能性があります。\n保存しますか？",
                                                "保存確認", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return false;
        if (nAnswer == IDYES) {
            // A stage that was not written keeps the window open: closing would lose it.
            if (!SaveStage(1))
                return false;
            StageEditState.m_bStageModified = 0;
            UpdateTitle();
        }
    }
    if (StageEditState.m_bEventPltModified) {
        const int nAnswer =
            ShowMessageBoxOwner(m_hWnd, "イベントパレットが変更された可能性があります。\n保存しますか？", "保存確認",
                                MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return false;
        if (nAnswer == IDYES && !SaveEventPalette()) {
            ErrorBox("%s の保存に失敗しました！", ProjectPathTable[PATH_EVENT_PLT].c_str());
            return false;
        }
    }
    return true;
}
