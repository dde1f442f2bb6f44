// The editor program's start-up, message loop with its idle step, and shutdown.
#include "editor/stage/App.h"

#include <commctrl.h>
#include <mmsystem.h>

#include "editor/stage/ViewMain.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/KeyHook.h"
#include "foundation/BgmManager.h"
#include "foundation/Containers.h"
#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/MciPlayer.h"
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

HINSTANCE hAppInstance = nullptr;
HANDLE hEditorMutex = nullptr;
int bTestPlay = 0;
int bAppActive = 0;
int bRestoreFocus = 0;
int nEditorMode = EDITOR_MODE_STAGE;
uint8_t bAppInitialised = 0;
WND_LIST_CLASS WndList;
std::vector<std::string> RandomNameSets;

const char* const EDITOR_MUTEX_NAME = "Vantrel2_Editor";
const char* const EDITOR_WINDOW_CLASS = "Orrimade2_Editor";
const char* const EDITOR_TITLE = "ヴァントレル2";

namespace {

EDITOR_IDLE_HOOKS s_IdleHooks{};

// The music manager keeps pointers into its tables for the whole run.
BGM_TABLES s_BgmTables;

// Passes of the idle step while an animated preview is shown.
constexpr int IDLE_PREVIEW_FPS = 20;

// Folders made at every start, in this order.
const char* const PROJECT_FOLDERS[] = {
    "e_data", "e_image", "user_data", "data", "data\\database", "data\\stg", "data\\random_name",
    "csv", "image", "image\\back", "image\\picture", "wave", "bgm",
};

const char* const LOAD_FAILED_TOO_NEW = "プロジェクトのロードに失敗しました！";
const char* const LOAD_FAILED = "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";

const char* PathOf(PROJECT_PATH nPath) { return ProjectPathTable[nPath].c_str(); }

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

EDITOR_IDLE_HOOKS SetEditorIdleHooks(const EDITOR_IDLE_HOOKS& hooks)
{
    EDITOR_IDLE_HOOKS old = s_IdleHooks;
    s_IdleHooks = hooks;
    return old;
}

// ---------------------------------------------------------------------------
// The program
// ---------------------------------------------------------------------------

int RunEditor(HINSTANCE hInstance)
{
    SetDlgScrollBarIds(IDC_HSCROLL, IDC_VSCROLL);
    if (!StartProgramLogs(LOG_EDITOR))
        return 0;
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

bool RegisterEditorClass(HINSTANCE hInstance)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    wc.lpfnWndProc = &VIEW_MAIN::ForwardProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_EDITOR));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_EDITOR_MAIN);
    wc.lpszClassName = EDITOR_WINDOW_CLASS;
    return RegisterClassExA(&wc) != 0;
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

    int bCreated = 0;
    if (!CreateDefaultDataIfMissing(nullptr, &bCreated))
        return false;
    CreateProjectFolders();
    ListRandomNameFiles(RandomNameSets);
    LoadEditConfig();
    if (!LoadProject(0)) {
        OnProjectLoadFailed();
        return false;
    }
    LoadLastStage(EditConfig.m_szLastStage);
    ReadEditorSystemIni();
    // The main window does not exist yet: the question has no owner.
    if (bCreated && BattleModeDialog(GetEndWindow()) <= 0)
        return false;
    InitEditorSound();
    InitCommonControls();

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

void CreateProjectFolders()
{
    for (const char* szFolder : PROJECT_FOLDERS)
        CreateDirectoryA(szFolder, nullptr);
}

void LoadEditConfig()
{
    EditConfig.LoadFromProject();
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
// Message loop and idle step
// ---------------------------------------------------------------------------

int RunMessageLoop()
{
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            if (!WndList.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            continue;
        }
        // While the game plays or another program is in front, the editor only waits.
        if (bTestPlay || !bAppActive)
            WaitMessage();
        else
            IdleStep();
    }
}

int IdleStep()
{
    if (!lpDlgMain)
        return 1;
    if (s_IdleHooks.pfnIsPreviewAnimated && s_IdleHooks.pfnIsPreviewAnimated()) {
        while (!IsFrameDue(IDLE_PREVIEW_FPS))
            Sleep(1);
    } else {
        WaitMessage();
    }
    if (bRestoreFocus) {
        bRestoreFocus = 0;
        if (nEditorMode == EDITOR_MODE_STAGE && lpDlgMain && lpDlgMain->m_hWnd)
            SetFocus(lpDlgMain->m_hWnd);
        else if (nEditorMode == EDITOR_MODE_WORLDMAP && s_IdleHooks.pfnGetWorldMapWindow) {
            if (HWND hWorldMap = s_IdleHooks.pfnGetWorldMapWindow())
                SetFocus(hWorldMap);
        }
    }
    WndList.CallIdle();
    if (s_IdleHooks.pfnTickSheets)
        s_IdleHooks.pfnTickSheets();
    return 1;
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
        EditConfig.SaveToProject();
    }
    SaveGValInfo();
    ReleaseEditorSound();
    cHook::RemoveHook();
    // The objects go last: nothing of theirs is needed by the saves above.
    delete lpViewMain;
    lpViewMain = nullptr;
}
