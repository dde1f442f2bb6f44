// The test-play runner: a stand-in editor window, the game process, its boxes and notices.
#include "game/bench/GameRunner.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char EDITOR_CLASS[] = "Orrimade2_Editor";
constexpr char EDITOR_TITLE[] = "ヴァントレル2";
constexpr char GAME_CLASS[] = "Orrimade2";
constexpr char BOX_CLASS[] = "#32770";

struct FIND_WINDOWS
{
    DWORD dwProcessId;
    HWND hGame = nullptr;
    std::vector<HWND> vecBoxes;
};

BOOL CALLBACK CollectWindows(HWND hWnd, LPARAM lParam)
{
    FIND_WINDOWS* lpFind = reinterpret_cast<FIND_WINDOWS*>(lParam);
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    if (dwPid != lpFind->dwProcessId)
        return TRUE;
    char szClass[64] = {};
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::strcmp(szClass, BOX_CLASS) == 0)
        lpFind->vecBoxes.push_back(hWnd);
    else if (std::strcmp(szClass, GAME_CLASS) == 0)
        lpFind->hGame = hWnd;
    return TRUE;
}

} // namespace

std::string ProgramFolder()
{
    char szExe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, szExe, MAX_PATH);
    std::string str = szExe;
    return str.substr(0, str.find_last_of('\\') + 1);
}

cGameRunner::cGameRunner()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &cGameRunner::EditorProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = EDITOR_CLASS;
    RegisterClassA(&wc);
    m_hEditor = CreateWindowExA(0, EDITOR_CLASS, EDITOR_TITLE, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
    SetWindowLongPtrA(m_hEditor, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

cGameRunner::~cGameRunner()
{
    Finish();
    DestroyWindow(m_hEditor);
    UnregisterClassA(EDITOR_CLASS, GetModuleHandleA(nullptr));
}

LRESULT CALLBACK cGameRunner::EditorProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cGameRunner* lpThis = reinterpret_cast<cGameRunner*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (uMsg == WM_COPYDATA && lpThis) {
        const COPYDATASTRUCT* lpCds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        int32_t nValue = -1;
        if (lpCds->cbData == 4)
            std::memcpy(&nValue, lpCds->lpData, 4);
        lpThis->m_vecNotices.push_back({lpCds->dwData, nValue});
        return 1;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

bool cGameRunner::Start(const std::string& strExe, const std::string& strFolder, int nShow)
{
    Finish();
    m_vecNotices.clear();
    m_vecBoxTexts.clear();
    m_vecAnswered.clear();
    m_hGame = nullptr;
    m_bActivated = false;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(nShow);
    m_dwStartTick = GetTickCount();
    if (!CreateProcessA(strExe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, strFolder.c_str(), &si, &m_pi))
        return false;
    // The game writes into it after its first frame, seconds from now.
    char szName[64];
    StartupTimesName(szName, sizeof(szName), m_pi.dwProcessId);
    m_hTimesMap = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(STARTUP_TIMES), szName);
    if (m_hTimesMap)
        m_lpTimes = static_cast<STARTUP_TIMES*>(MapViewOfFile(m_hTimesMap, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    return true;
}

bool cGameRunner::FirstFrameShown(STARTUP_TIMES* lpTimes) const
{
    if (!m_lpTimes || m_lpTimes->nDone != 1)
        return false;
    if (lpTimes) {
        lpTimes->nDone = 1;
        for (int i = 0; i < STARTUP_MARK_NUM; ++i)
            lpTimes->anMs[i] = m_lpTimes->anMs[i];
    }
    return true;
}

void cGameRunner::WatchGameWindows()
{
    if (!m_pi.hProcess)
        return;
    FIND_WINDOWS find;
    find.dwProcessId = m_pi.dwProcessId;
    EnumWindows(&CollectWindows, reinterpret_cast<LPARAM>(&find));
    if (find.hGame && !m_bActivated && IsWindowVisible(find.hGame)) {
        // As the player would click it: the game runs its frames only while active,
        // and a window of the test session may hold the foreground.
        m_bActivated = SetForegroundWindow(find.hGame) != 0;
    }
    if (find.hGame)
        m_hGame = find.hGame;
    for (HWND hBox : find.vecBoxes) {
        if (!IsWindowVisible(hBox) || std::find(m_vecAnswered.begin(), m_vecAnswered.end(), hBox) != m_vecAnswered.end())
            continue;
        m_vecAnswered.push_back(hBox);
        char szText[1024] = {};
        GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof(szText));
        m_vecBoxTexts.push_back(szText);
        PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    }
}

bool cGameRunner::PumpUntil(const std::function<bool()>& done, DWORD dwTimeout)
{
    const DWORD dwStart = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        WatchGameWindows();
        if (done())
            return true;
        if (GetTickCount() - dwStart >= dwTimeout)
            return false;
        Sleep(5);
    }
}

bool cGameRunner::Exited() const
{
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD cGameRunner::ExitCode() const
{
    DWORD dwCode = STILL_ACTIVE;
    if (m_pi.hProcess)
        GetExitCodeProcess(m_pi.hProcess, &dwCode);
    return dwCode;
}

void cGameRunner::Finish()
{
    if (m_lpTimes)
        UnmapViewOfFile(const_cast<STARTUP_TIMES*>(m_lpTimes));
    if (m_hTimesMap)
        CloseHandle(m_hTimesMap);
    m_lpTimes = nullptr;
    m_hTimesMap = nullptr;
    if (!m_pi.hProcess)
        return;
    if (!Exited())
        TerminateProcess(m_pi.hProcess, 1);
    WaitForSingleObject(m_pi.hProcess, 5000);
    CloseHandle(m_pi.hProcess);
    CloseHandle(m_pi.hThread);
    m_pi = {};
}
