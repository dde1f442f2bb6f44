// The editor program's start-up and shutdown: logs, the single-instance mutex, the project load, sound, the windows.
#include "editor/main/Startup.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdlib>

#include "editor/database/CsvColumn.h"
#include "editor/database/DbSheet.h"
#include "editor/database/DbSkillPage.h"
#include "editor/event/EventPalette.h"
#include "editor/event/EventSettings.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/ViewMain.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/KeyHook.h"
#include "editor/ui/PreviewPlayer.h"
#include "foundation/BgmManager.h"
#include "foundation/Containers.h"
#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Serial.h"
#include "foundation/Timing.h"
#include "model/EditConfig.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/RandomName.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/SystemIni.h"
#include "resources/generated/ids_battle_mode.h"

HANDLE hEditorMutex = nullptr;

namespace {

// The music manager keeps pointers into its tables for the whole run.
BGM_TABLES s_BgmTables;

// Folders made at every start, in this order.
const char* const PROJECT_FOLDERS[] = {
    "e_data", "e_image", "user_data", "data", "data\\database", "data\\stg", "data\\random_name",
    "csv", "image", "image\\back", "image\\picture", "wave", "bgm",
};

const char* const LOAD_FAILED_TOO_NEW = "プロジェクトのロードに失敗しました！";
const char* const LOAD_FAILED = "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";

const char* PathOf(PROJECT_PATH nPath) { return ProjectPathTable[nPath].c_str(); }

// Test seam of the whole-program tests: V2_TEST_HANG_AFTER_PLACING=N in the
// environment stops the editor for good inside a save, right after the Nth
// file of a set was put in place, so that a test can end it there.
void TakeTestSaveStop()
{
    char szValue[16] = "";
    const DWORD nLength = GetEnvironmentVariableA("V2_TEST_HANG_AFTER_PLACING", szValue, sizeof(szValue));
    if (nLength > 0 && nLength < sizeof(szValue) && std::atoi(szValue) > 0)
        SetDataFileSetStop(std::atoi(szValue), true);
}

// A failed project load: the message, and a configuration that will not try the same stage again.
void OnProjectLoadFailed()
{
    ErrorBoxText(bFileTooNew ? LOAD_FAILED_TOO_NEW : LOAD_FAILED);
    EditConfig.m_szLastStage.clear();
    EditConfig.SaveToProject();
}

// The top-level window, off the screen: false after the out-of-memory message.
bool CreateTopLevelWindow()
{
    lpViewMain->SetLayout(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                          0, 0, 0, 0, 0);
    const RECT& rc = lpViewMain->m_rcOuter;
    HWND hWnd = CreateWindowExA(0, EDITOR_WINDOW_CLASS, EDITOR_TITLE, 0, 9999, 9999, rc.right - rc.left,
                                rc.bottom - rc.top, nullptr, nullptr, hAppInstance, nullptr);
    if (!hWnd) {
        NotifyOutOfMemory();
        return false;
    }
    lpViewMain->m_hWnd = hWnd;
    SetEndWindow(hWnd, 1);
    ShowWindow(hWnd, SW_SHOW);
    UpdateWindow(hWnd);
    return true;
}

INT_PTR CALLBACK BattleModeProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_INITDIALOG: {
        RECT rcDlg, rcDesk;
        GetWindowRect(hDlg, &rcDlg);
        GetWindowRect(GetDesktopWindow(), &rcDesk);
        int nWidth = rcDlg.right - rcDlg.left;
        int nHeight = rcDlg.bottom - rcDlg.top;
        int x = (rcDesk.right - rcDesk.left - nWidth) / 2;
        int y = (rcDesk.bottom - rcDesk.top - nHeight) / 2;
        SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The pointer starts on the OK button.
        SetCursorPos(x + 181, y + 198);
        HWND hCombo = GetDlgItem(hDlg, IDC_BATTLEMODE_COMBO);
        for (int i = 0; !BattleCommandModeLabels[i].empty(); ++i)
            SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(BattleCommandModeLabels[i].c_str()));
        int nMode = System.m_nBattleMode == 1 ? 1 : 0;
        SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nMode), 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_OK) {
            LRESULT nSel = SendDlgItemMessageA(hDlg, IDC_BATTLEMODE_COMBO, CB_GETCURSEL, 0, 0);
            ApplyBattleMode(nSel == 1 ? 1 : 0);
            EndDialog(hDlg, IDOK);
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONDOWN:
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// ---------------------------------------------------------------------------
// The program
// ---------------------------------------------------------------------------

int RunEditor(HINSTANCE hInstance)
{
    SetDlgScrollBarIds(IDC_HSCROLL, IDC_VSCROLL);
    if (!StartProgramLogs(LOG_EDITOR))
        return PROGRAM_EXIT_UNWRITABLE_FOLDER;
    TakeTestSaveStop();
    if (!TakeSingleInstanceMutex())
        return 0;
    hAppInstance = hInstance;
    if (!RegisterEditorClass(hInstance))
        return 0;
    if (!InitApplication())
        return 0;
    int nExitCode = RunMessageLoop();
    ExitApplication();
    ReleaseEditorMutex();
    return nExitCode;
}

void ReleaseEditorMutex()
{
    if (!hEditorMutex)
        return;
    ReleaseMutex(hEditorMutex);
    CloseHandle(hEditorMutex);
    hEditorMutex = nullptr;
}

bool TakeSingleInstanceMutex()
{
    hEditorMutex = CreateMutexA(nullptr, FALSE, EDITOR_MUTEX_NAME);
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    if (ShowMessageBoxOwner(nullptr, "既に起動しています。\n二重起動しますか？  ※非推奨。データの上書き保存に注意！\n", "二重起動",
                            MB_YESNO) == IDYES)
        return true;
    ReleaseEditorMutex();
    return false;
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

bool InitApplication()
{
    timeBeginPeriod(1);
    nDataVersion = CURRENT_DATA_VERSION;
    bNormalizeOnLoad = 0;
    bFileTooNew = 0;
    // A save the last run did not end is finished before anything is read;
    // while it cannot be, nothing is (the author retries or ends).
    if (!RecoverDataFileSetAtStart(nullptr))
        return false;

    int bCreated = 0;
    if (!CreateDefaultDataIfMissing(nullptr, &bCreated))
        return false;
    CreateProjectFolders();
    ListRandomNameFiles(RandomNameSets);
    InitSkillCsvColumns(SkillCsvColumns);
    LoadEditConfig();
    if (!LoadProject(0)) {
        OnProjectLoadFailed();
        return false;
    }
    ReportUnreadFiles();
    LoadLastStage(EditConfig.m_szLastStage);
    StageEditState.m_nLayer = ClampEditLayer(EditConfig.m_nLastLayer);
    ReadEditorSystemIni();
    // The main window does not exist yet: the question has no owner.
    if (bCreated && BattleModeDialog(GetEndWindow()) <= 0)
        return false;
    InitEditorSound();
    InitCommonControls();
    InstallEditorHooks();

    if (!lpViewMain)
        lpViewMain = new VIEW_MAIN();
    if (!CreateTopLevelWindow())
        return false;
    lpViewMain->Create(&WndList);
    if (!lpViewMain->CreateMainDialog()) {
        NotifyOutOfMemory();
        return false;
    }
    SetFocus(lpViewMain->m_lpMainDlg->m_hWnd);
    bAppInitialised = 1;
    return true;
}

// The event editor's windows and the database sheet are plugged in.
void InstallEditorHooks()
{
    EDITOR_WINDOW_HOOKS windows{};
    windows.pfnCreateEventPalette = &CreateEventPalette;
    windows.pfnCreateEventSettings = &CreateEventSettings;
    windows.pfnSetEventPaletteClipboard = &SetEventPaletteClipboard;
    windows.pfnCreateDatabase = &CreateDatabaseSheet;
    SetEditorWindowHooks(windows);
    EDITOR_IDLE_HOOKS idle{};
    idle.pfnIsPreviewAnimated = &IsDatabaseIdlePaced;
    idle.pfnTickSheets = &TickDatabaseSheets;
    idle.pfnGetWorldMapWindow = &GetWorldMapWindow;
    SetEditorIdleHooks(idle);
}

void CreateProjectFolders()
{
    for (const char* szFolder : PROJECT_FOLDERS)
        CreateDirectoryA(szFolder, nullptr);
}

void LoadEditConfig()
{
    if (!EditConfig.LoadFromProject())
        NoteUnreadProjectFile(PathOf(PATH_EDIT_CONFIG));
}

void ReportUnreadFiles()
{
    const std::string szText = UnreadProjectFilesText();
    if (szText.empty())
        return;
    Report("%s", szText.c_str());
    // The main window does not exist yet: the box has no owner.
    ShowMessageBoxOwner(nullptr, szText.c_str(), "警告", MB_OK | MB_ICONWARNING);
}

bool LoadLastStage(const std::string& szPath)
{
    if (!szPath.empty() && Stage.LoadFile(szPath.c_str())) {
        bStageOpen = 1;
        szStagePath = szPath;
        return true;
    }
    if (!szPath.empty())
        ResetStage(Stage);
    bStageOpen = 0;
    szStagePath.clear();
    return false;
}

void ReadEditorSystemIni()
{
    LoadSystemIni("System.ini", IniSettings, System.m_vecIni, false);
}

void InitEditorSound()
{
    s_BgmTables = MakeEditorBgmTables();
    g_BgmManager.Init(1, s_BgmTables.vOgg.data(), s_BgmTables.vMidi.data(), static_cast<int>(s_BgmTables.vOgg.size()),
                      IniSettings.Midi_DirectMusic);
    g_MciPlayer.Open("waveaudio", EDITOR_WAVE_FILES);
}

void ReleaseEditorSound()
{
    g_MciPlayer.CloseAll();
    g_BgmManager.Release();
}

INT_PTR BattleModeDialog(HWND hOwner)
{
    return DialogBoxParamA(hAppInstance, MAKEINTRESOURCEA(IDD_BATTLEMODE), hOwner, &BattleModeProc, 0);
}

bool ApplyBattleMode(int nMode)
{
    System.m_nBattleMode = nMode;
    System.m_nTurnMode = nMode != 0 ? 1 : 0;
    return System.SaveFile(PathOf(PATH_SYSTEM)) != 0;
}

// ---------------------------------------------------------------------------
// Shutdown
// ---------------------------------------------------------------------------

bool SaveGValInfo()
{
    return SaveTableFile(GValInfoTable, PathOf(PATH_GVALINFO)) != 0;
}

void ExitApplication()
{
    timeEndPeriod(1);
    if (bAppInitialised) {
        EditConfig.m_szLastStage = bStageOpen ? szStagePath : std::string();
        EditConfig.m_nLastLayer = StageEditState.m_nLayer;
        EditConfig.SaveToProject();
    }
    SaveGValInfo();
    ReleaseEditorSound();
    cHook::RemoveHook();
    // The objects go last: nothing of theirs is needed by the saves above.
    delete lpViewMain;
    lpViewMain = nullptr;
}
