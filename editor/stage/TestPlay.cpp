// Test play from the stage editor: finding the game program, the running mark and the game's process, and the settings dialog DLG_TESTPLAY.
#include "editor/stage/TestPlay.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <new>

#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/FileDialog.h"
#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"

DLG_TESTPLAY* lpDlgTestPlay = nullptr;

namespace {

// A test play whose stage could not be saved does not start. These lines
// are for a stage that has no file yet: a stage saved before is named with
// the save's own failure line, as a save of the stage names it.
const char* const STAGE_NOT_WRITTEN = "ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！";

bool IsExistingFile(const std::string& szPath)
{
    const DWORD dwAttributes = GetFileAttributesA(szPath.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The string that marks the game program (its string 1).
const wchar_t GAME_MARK[] = L"GAME";

const char* const s_szRandomSkill[] = {"テストプレイでも変わらない", "覚える可能性のあるスキルを全て習得",
                                       "ランダムスキル習得を無効化", ""};
const char* const s_szLearnLevel[] = {"テストプレイでも変わらない",
                                      "習得レベル最小値と最大値の中間で習得（センスも影響）",
                                      "習得レベル最小値で習得（センスも影響）",
                                      "習得レベル最大値で習得（センスも影響）", ""};
const char* const s_szTraining[] = {"テストプレイでも変わらない", "トレーニングできる", "全ての敵と闘える", ""};

// The run being watched: its number, the game's process and the wait on it.
struct GAME_PROCESS_WATCH
{
    HANDLE hProcess = nullptr;
    HANDLE hWait = nullptr;
    HWND hNotify = nullptr;
    WPARAM nRun = 0;
};
GAME_PROCESS_WATCH s_Watch;
DWORD s_dwStartTime = 0;

// Runs on a pool thread: only a posted message crosses to the window's thread.
VOID CALLBACK OnProcessSignalled(PVOID lpContext, BOOLEAN)
{
    const GAME_PROCESS_WATCH* lpWatch = static_cast<const GAME_PROCESS_WATCH*>(lpContext);
    PostMessageA(lpWatch->hNotify, WM_TESTPLAY_PROCESS_ENDED, lpWatch->nRun, 0);
}

bool IsGameProgram(const std::string& szName)
{
    // Only its resources are read: no code of the candidate runs, whatever its bitness.
    const std::string szPath = ".\\" + szName;
    HMODULE hModule =
        LoadLibraryExA(szPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!hModule)
        return false;
    std::unique_ptr<wchar_t[]> lpText = LoadModuleString(hModule, 1);
    FreeLibrary(hModule);
    return lpText && wcscmp(lpText.get(), GAME_MARK) == 0;
}

bool CopyPath(char* lpBuffer, const std::string& szPath)
{
    if (szPath.size() >= MAX_PATH) {
        lpBuffer[0] = '\0';
        return false;
    }
    memcpy(lpBuffer, szPath.c_str(), szPath.size() + 1);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Finding the game program
// ---------------------------------------------------------------------------

bool ResolveGameProgram(char* lpBuffer)
{
    if (::TestPlay.m_bAutoSearch) {
        if (FindGameProgram(lpBuffer))
            return true;
    } else if (!::TestPlay.m_szGamePath.empty() && CopyPath(lpBuffer, ::TestPlay.m_szGamePath)) {
        WIN32_FIND_DATAA fd;
        HANDLE hFind = FindFirstFileA(lpBuffer, &fd);
        if (hFind != INVALID_HANDLE_VALUE) {
            FindClose(hFind);
            return true;
        }
    }
    lpBuffer[0] = '\0';
    return false;
}

bool FindGameProgram(char* lpBuffer)
{
    VECTOR_CLASS<std::string> vNames;
    if (!ListExeFiles(vNames))
        return false;
    for (const std::string& szName : vNames) {
        if (IsGameProgram(szName))
            return CopyPath(lpBuffer, szName);
    }
    return false;
}

bool ListExeFiles(VECTOR_CLASS<std::string>& vNames)
{
    std::string szPattern;
    FormatString(szPattern, "%s\\*.exe", ".");
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(szPattern.c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            vNames.push_back(fd.cFileName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return !vNames.empty();
}

std::unique_ptr<wchar_t[]> LoadModuleString(HMODULE hModule, UINT nId)
{
    LPCSTR lpBlock = MAKEINTRESOURCEA(nId / 16 + 1);
    HRSRC hRes = FindResourceExA(hModule, MAKEINTRESOURCEA(6) /* RT_STRING */, lpBlock, LANG_USER_DEFAULT);
    // A table in one language only is found under that language.
    if (!hRes)
        hRes = FindResourceA(hModule, lpBlock, MAKEINTRESOURCEA(6));
    if (!hRes)
        return nullptr;
    HGLOBAL hData = LoadResource(hModule, hRes);
    const WORD* lpWord = hData ? static_cast<const WORD*>(LockResource(hData)) : nullptr;
    if (!lpWord)
        return nullptr;
    // A block is 16 counted texts; the size bounds the walk over a damaged one.
    const WORD* lpEnd = lpWord + SizeofResource(hModule, hRes) / sizeof(WORD);
    for (UINT i = 0; i < nId % 16; ++i) {
        if (lpWord >= lpEnd)
            return nullptr;
        lpWord += 1 + *lpWord;
    }
    if (lpWord >= lpEnd || lpWord + 1 + *lpWord > lpEnd)
        return nullptr;
    const size_t nLength = *lpWord;
    std::unique_ptr<wchar_t[]> lpText(new wchar_t[nLength + 1]);
    memcpy(lpText.get(), lpWord + 1, nLength * sizeof(wchar_t));
    lpText[nLength] = L'\0';
    return lpText;
}

// ---------------------------------------------------------------------------
// The game's process
// ---------------------------------------------------------------------------

bool StartGameProcess(HWND hOwner, const char* szProgram)
{
    ReleaseGameProcess();
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = hOwner;
    info.lpVerb = "open";
    info.lpFile = szProgram;
    info.nShow = SW_SHOW;
    if (!ShellExecuteExA(&info) || reinterpret_cast<INT_PTR>(info.hInstApp) <= 32)
        return false;
    static WPARAM nRuns = 0;
    s_Watch.nRun = ++nRuns;
    s_Watch.hNotify = hOwner;
    s_Watch.hProcess = info.hProcess;
    if (s_Watch.hProcess &&
        !RegisterWaitForSingleObject(&s_Watch.hWait, s_Watch.hProcess, &OnProcessSignalled, &s_Watch, INFINITE,
                                     WT_EXECUTEONLYONCE))
        s_Watch.hWait = nullptr;
    return true;
}

bool OnGameProcessEnded(WPARAM nRun)
{
    if (nRun != s_Watch.nRun || !s_Watch.hProcess)
        return false;
    ReleaseGameProcess();
    if (bTestPlay) {
        ECSP("bTestPlay = FALSE; (ゲームのプロセスが終了)");
        bTestPlay = 0;
    }
    return true;
}

void ReleaseGameProcess()
{
    // The wait goes first (and any callback with it), then the handle it watched.
    if (s_Watch.hWait)
        UnregisterWaitEx(s_Watch.hWait, INVALID_HANDLE_VALUE);
    if (s_Watch.hProcess)
        CloseHandle(s_Watch.hProcess);
    s_Watch.hWait = nullptr;
    s_Watch.hProcess = nullptr;
}

DWORD GetTestPlayStartTime() { return s_dwStartTime; }
void SetTestPlayStartTime(DWORD dwTime) { s_dwStartTime = dwTime; }

// ---------------------------------------------------------------------------
// DLG_TESTPLAY
// ---------------------------------------------------------------------------

namespace {

DLG_CLASS* MakeTestPlayDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_TESTPLAY(nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_TestPlayEntry(IDD_TESTPLAY, "DLG_TESTPLAY", &MakeTestPlayDialog);

}  // namespace

DLG_TESTPLAY::DLG_TESTPLAY(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(IDD_TESTPLAY, lpOwner, WND_KIND_DIALOG, lpWndList), m_Work(::TestPlay)
{
    lpDlgTestPlay = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_TESTPLAY, &lpDlgTestPlay>;
    SetWindowName("DLG_TESTPLAY");
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    m_vCheck.resize(3);
    m_vCheck[0].m_Setup = {IDC_TESTPLAY_AUTO, &m_Work.m_bAutoSearch};
    m_vCheck[1].m_Setup = {IDC_TESTPLAY_NO_GROWTH, &m_Work.m_bNoRandomGrowth};
    m_vCheck[2].m_Setup = {IDC_TESTPLAY_NO_SENSE, &m_Work.m_bNoRandomSense};
    m_vEdit.resize(1);
    m_vEdit[0].m_Setup = {IDC_TESTPLAY_PATH, &m_Work.m_szGamePath, MAX_PATH, 0, 1, 0, {0, 0, 0, 0}};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_TESTPLAY_BROWSE;
    m_vCombo.resize(3);
    m_vCombo[0].m_Setup = {IDC_TESTPLAY_RANDOM_SKILL, &m_Work.m_nRandomSkill, s_szRandomSkill, nullptr, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_TESTPLAY_LEARN_LEVEL, &m_Work.m_nLearnLevel, s_szLearnLevel, nullptr, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_TESTPLAY_TRAINING, &m_Work.m_nTrainingOption, s_szTraining, nullptr, 0, nullptr};
}

DLG_TESTPLAY::~DLG_TESTPLAY()
{
    DestroyEditorWindow(this);
    if (lpDlgTestPlay == this)
        lpDlgTestPlay = nullptr;
}

INT_PTR DLG_TESTPLAY::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_TESTPLAY::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vEdit);
    AttachCtrls(m_vButton);
    AttachCtrls(m_vCombo);
    LoadAll();
    // The picture has no use here.
    ShowWindow(GetDlgItem(m_hWnd, IDC_TESTPLAY_PICTURE), SW_HIDE);
    UpdatePathEnable();
}

void DLG_TESTPLAY::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // OK also writes the settings' file.
    if (LOWORD(wParam) == IDC_OK) {
        ReturnTrue(wParam, lParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        StoreAndSave();
        Close(IDOK);
        return;
    }
    OnOkCancel(wParam, lParam);
    if (LOWORD(wParam) == IDC_TESTPLAY_BROWSE)
        Browse();
    UpdatePathEnable();
}

void DLG_TESTPLAY::UpdatePathEnable()
{
    if (CTRL_CHECK_CLASS<int32_t>* lpAuto = FindCtrlById(m_vCheck, IDC_TESTPLAY_AUTO))
        EnableCtrlById(m_vEdit, IDC_TESTPLAY_PATH, lpAuto->GetCheck() == BST_CHECKED ? 0 : 1);
}

void DLG_TESTPLAY::Browse()
{
    char szPath[MAX_PATH] = "";
    if (!ChooseOpenFile(m_hWnd, szPath, sizeof(szPath), ".\\", "ゲームプログラムの選択", "ExeFile ( *.exe )\0*.exe\0",
                        "exe", 0, nullptr))
        return;
    // A program on another drive cannot be named relative to the project: nothing is set.
    if (!MakePathRelative(szPath))
        return;
    if (CTRL_EDITSTR_CLASS* lpEdit = FindCtrlById(m_vEdit, IDC_TESTPLAY_PATH))
        lpEdit->SetText(szPath);
}

void DLG_TESTPLAY::StoreAndSave()
{
    StoreAll();
    ::TestPlay = m_Work;
    const char* szPath = ProjectPathTable[PATH_TESTPLAY].c_str();
    if (!::TestPlay.SaveFile(szPath))
        ShowSaveFailure(szPath);
}

// ---------------------------------------------------------------------------
// The stage editor's side of a test play
// ---------------------------------------------------------------------------

void DLG_MAIN::TestPlay()
{
    char szGame[MAX_PATH] = "";
    if (!ResolveGameProgram(szGame)) {
        ErrorBoxText("ゲームプログラムが見つかりません！");
        return;
    }
    if (bTestPlay) {
        // The same request again (a double click, a repeated key) passes silently.
        if (timeGetTime() - GetTestPlayStartTime() < TESTPLAY_REPEAT_MS)
            return;
        ErrorBoxText("二重起動はできません！\n"
                     "二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが合って"
                     "いない可能性があります。");
        return;
    }
    SetTestPlayStartTime(timeGetTime());
    ECSP("bTestPlay = TRUE;");
    bTestPlay = 1;
    if (StageEditState.m_bStageOpen && !SaveForTestPlay()) {
        bTestPlay = 0;
        return;
    }
    HWND hTopLevel = m_lpOwner ? m_lpOwner->m_hWnd : nullptr;
    if (!StartGameProcess(hTopLevel, szGame)) {
        EnableAll(1);
        bTestPlay = 0;
        ShowMessageBoxOwner(hTopLevel, "ゲームプログラムが呼び出せません！", "エラー", MB_OK);
        return;
    }
    // The idle work pauses until the editor is activated again.
    bAppActive = 0;
}

bool DLG_MAIN::SaveForTestPlay()
{
    if (StageEditState.m_szStagePath.empty()) {
        ErrorBoxText("ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！");
        return false;
    }
    const std::string szStage = StageEditState.m_szStagePath;
    const bool bStageHasFile = IsExistingFile(szStage);
    const char* szPalette = ProjectPathTable[PATH_EVENT_PLT].c_str();
    // The stage and the palette are saved together: a failure of either
    // leaves both files as they were and the game unstarted.
    std::string szNotSaved, szNotes;
    {
        cDataFileSet files;
        if (!Stage.SaveFile(szStage.c_str()))
            szNotSaved = szStage;
        else if (!SaveEventPaletteFile(EventPltTable, szPalette))
            szNotSaved = szPalette;
        if (!files.Commit() && szNotSaved.empty())
            szNotSaved = files.UnplacedFile().empty() ? szStage : files.UnplacedFile();
        AppendCommitNotes(szNotes, files);
    }
    if (!szNotSaved.empty()) {
        // One message says why nothing starts: the write's own message would be a second box.
        std::string szText;
        if (szNotSaved == szStage && !bStageHasFile)
            szText = STAGE_NOT_WRITTEN;
        else
            FormatString(szText, "%s の保存に失敗しました！", szNotSaved.c_str());
        if (!szNotes.empty()) {
            // Each line of the notes ends with a line end; the box's last line has none.
            szText += '\n';
            szText += szNotes;
            szText.pop_back();
        }
        ErrorBoxText(szText.c_str());
        return false;
    }
    StageEditState.m_bStageModified = 0;
    StageEditState.m_bEventPltModified = 0;
    ClearUndoHistory();
    UpdateUndoButtons();
    UpdateUndoMenu();
    return true;
}

void DLG_MAIN::TestPlaySettingsCommand()
{
    DLG_TESTPLAY* lpDlg = new (std::nothrow) DLG_TESTPLAY(this, m_lpWndList);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return;
    }
    lpDlg->DoModal(DLG_OPEN_DISABLE_OTHERS);
    DeleteWnd(&lpDlg);
}
