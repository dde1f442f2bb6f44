// The stage editor's file commands: save, save as, new, open, close, the default stage, the event palette's file and the save question.
#include "editor/stage/MainDialog.h"

#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/ui/FileDialog.h"
#include "editor/ui/WndList.h"
#include "foundation/DataFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "foundation/Serial.h"
#include "model/EditConfig.h"
#include "model/Event.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"

namespace {

const char STAGE_FILTER[] = "StageFile ( *.stg2 )\0*.stg2\0";
const char OTHER_DRIVE_WARNING[] =
    "ヴァントレル2本体が存在するドライブとステージファイルが存在するドライブとが異なります！\n"
    "全てのファイルは同一ドライブに保存することを推奨します。";

// A failed write leaves the old file as it was and says so.
bool WriteStageFile(const char* szPath)
{
    if (Stage.SaveFile(szPath))
        return true;
    ShowSaveFailure(szPath);
    return false;
}

// A stage file is read into a stage of its own: the working stage changes
// only once the whole file has been read.
bool ReadStageFile(const char* szPath, cStage& stage)
{
    // A missing file leaves the newer-version flag as an earlier file set it.
    bFileTooNew = 0;
    if (stage.LoadFile(szPath))
        return true;
    if (bFileTooNew)
        ErrorBox("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。", szPath);
    else
        ErrorBox("%s の読み込みに失敗しました！\nファイルが壊れているか、ステージファイルではありません。", szPath);
    return false;
}

int AskSave(HWND hOwner, const char* szQuestion)
{
    return ShowMessageBoxOwner(hOwner, szQuestion, "保存確認", MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace

bool WriteEventPalette()
{
    const char* szPath = ProjectPathTable[PATH_EVENT_PLT].c_str();
    if (!SaveEventPaletteFile(EventPltTable, szPath)) {
        ShowSaveFailure(szPath);
        return false;
    }
    StageEditState.m_bEventPltModified = 0;
    return true;
}

void DLG_MAIN::EnableRegistered(int bEnable)
{
    if (m_lpWndList)
        m_lpWndList->EnableAll(bEnable);
    else
        EnableAll(bEnable);
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

void DLG_MAIN::SaveCommand(int bOver)
{
    if (!StageEditState.m_bStageOpen)
        return;
    EnableRegistered(0);
    // One save writes the event palette and the stage: both files, or after
    // a failure of either neither, with both marks kept.
    std::string szFailed, szTarget;
    int bChosen = 0;
    // The name is asked first: nothing else may join the two files while the dialog runs.
    // A cancelled dialog saves the palette alone.
    const bool bStage = ChooseStageFile(bOver, szTarget, &bChosen);
    {
        cDataFileSet files;
        const char* szPalette = ProjectPathTable[PATH_EVENT_PLT].c_str();
        if (!SaveEventPaletteFile(EventPltTable, szPalette))
            AppendSaveFailure(szFailed, szPalette);
        if (bStage && !Stage.SaveFile(szTarget.c_str()))
            AppendSaveFailure(szFailed, szTarget.c_str());
        if (CommitSaveFiles(files, szFailed) && szFailed.empty()) {
            StageEditState.m_bEventPltModified = 0;
            if (bStage) {
                if (bChosen)
                    AdoptStagePath(szTarget);
                StageEditState.m_bStageModified = 0;
            }
        }
    }
    ReportSaveFailures(szFailed);
    EnableRegistered(1);
    UpdateTitle();
    if (bOver)
        SetActiveWindow(m_hWnd);
}

bool DLG_MAIN::ChooseStageFile(int bOver, std::string& szTarget, int* lpChosen)
{
    *lpChosen = 0;
    if (bOver && !StageEditState.m_szStagePath.empty()) {
        szTarget = StageEditState.m_szStagePath;
        return true;
    }
    char szChosen[MAX_PATH] = {};
    if (!ChooseSaveFile(m_hWnd, szChosen, "data\\stg\\", "保存先のファイルの選択", STAGE_FILTER, "stg2", 0))
        return false;
    szTarget = szChosen;
    *lpChosen = 1;
    return true;
}

void DLG_MAIN::AdoptStagePath(const std::string& szChosen)
{
    std::string& szPath = StageEditState.m_szStagePath;
    szPath = szChosen;
    if (!MakePathRelative_String(szPath))
        ErrorBoxText(OTHER_DRIVE_WARNING);
}

bool DLG_MAIN::SaveStage(int bOver)
{
    std::string szTarget;
    int bChosen = 0;
    if (!ChooseStageFile(bOver, szTarget, &bChosen) || !WriteStageFile(szTarget.c_str()))
        return false;
    if (bChosen)
        AdoptStagePath(szTarget);
    return true;
}

bool DLG_MAIN::ConfirmSaveStage()
{
    if (!StageEditState.m_bStageOpen || !StageEditState.m_bStageModified)
        return true;
    const int nAnswer = AskSave(m_hWnd, "ステージが変更された可能性があります。\n保存しますか？");
    if (nAnswer == IDCANCEL)
        return false;
    if (nAnswer == IDYES) {
        // A stage that was not written stays: dropping it would lose it.
        if (!SaveStage(1))
            return false;
        StageEditState.m_bStageModified = 0;
        UpdateTitle();
    }
    return true;
}

bool DLG_MAIN::ConfirmSave()
{
    if (!ConfirmSaveStage())
        return false;
    if (!StageEditState.m_bEventPltModified)
        return true;
    const int nAnswer = AskSave(m_hWnd, "イベントパレットが変更された可能性があります。\n保存しますか？");
    if (nAnswer == IDCANCEL)
        return false;
    return nAnswer != IDYES || WriteEventPalette();
}

// ---------------------------------------------------------------------------
// New, open, close
// ---------------------------------------------------------------------------

void DLG_MAIN::AfterStageReplaced()
{
    ClearUndoHistory();
    // The events were replaced: no pointer into the old ones may stay.
    StageEditState.m_lpCurrentEvent = nullptr;
    UpdateUndoButtons();
    UpdateUndoMenu();
    if (m_lpOwner && m_lpOwner->m_hWnd)
        PostMessageA(m_lpOwner->m_hWnd, WM_USER, 1, 0);
    StageEditState.m_bStageModified = 0;
}

void DLG_MAIN::NewCommand()
{
    if (!ConfirmSaveStage())
        return;
    if (StageEditState.m_bStageOpen &&
        ShowMessageBoxOwner(m_hWnd, "現在のステージは破棄されます。\n新規作成しますか？\n", "新規作成の確認",
                            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EnableRegistered(0);
    if (NewStage())
        AfterStageReplaced();
    EnableRegistered(1);
}

bool DLG_MAIN::NewStage()
{
    cStage stage;
    const std::string& szDefault = EditConfig.m_szDefaultStage;
    if (!szDefault.empty() && stage.LoadFile(szDefault.c_str())) {
        Stage = stage;
    } else {
        ResetStage(Stage);
        Stage.FixReferences();
        ErrorBox("デフォルトステージ %s の読み込みに失敗しました！", szDefault.c_str());
    }
    StageEditState.m_bStageOpen = 1;
    StageEditState.m_szStagePath.clear();
    return true;
}

void DLG_MAIN::OpenCommand()
{
    if (!ConfirmSaveStage())
        return;
    EnableRegistered(0);
    if (OpenStage())
        AfterStageReplaced();
    EnableRegistered(1);
}

bool DLG_MAIN::OpenStage()
{
    char szPath[MAX_PATH] = {};
    if (!ChooseOpenFile(m_hWnd, szPath, sizeof(szPath), "data\\stg", "読み込むファイルの選択", STAGE_FILTER, "stg2", 0,
                        nullptr))
        return false;
    if (!MakePathRelative(szPath))
        ErrorBoxText(OTHER_DRIVE_WARNING);
    cStage stage;
    if (!ReadStageFile(szPath, stage))
        return false;
    Stage = stage;
    StageEditState.m_bStageOpen = 1;
    StageEditState.m_szStagePath = szPath;
    return true;
}

void DLG_MAIN::CloseCommand()
{
    if (!ConfirmSaveStage())
        return;
    SetWaitCursor();
    StageEditState.m_bStageOpen = 0;
    StageEditState.m_szStagePath.clear();
    ResetStage(Stage);
    AfterStageReplaced();
    SetArrowCursor();
}

// ---------------------------------------------------------------------------
// The default stage
// ---------------------------------------------------------------------------

void DLG_MAIN::DefaultStageCommand()
{
    EnableRegistered(0);
    SelectDefaultStage();
    EnableRegistered(1);
}

bool DLG_MAIN::SelectDefaultStage()
{
    char szPath[MAX_PATH] = {};
    if (!ChooseOpenFile(m_hWnd, szPath, sizeof(szPath), "data\\stg", "デフォルトステージの選択", STAGE_FILTER, "stg2",
                        0, nullptr))
        return false;
    // New stages are made from it wherever the project goes: a path on another drive is refused.
    if (!MakePathRelative(szPath))
        return false;
    EditConfig.m_szDefaultStage = szPath;
    if (!EditConfig.SaveToProject())
        ShowSaveFailure(ProjectPathTable[PATH_EDIT_CONFIG].c_str());
    return true;
}
