// The test-play runner: a stand-in editor window, the game process, its boxes and notices.
#include "game/bench/GameRunner.h"

#include "game/core/GameWindow.h"
#include "test_support/Progress.h"

namespace {

const std::vector<std::string> NO_BOXES;
// The condition is asked every POLL_MS; the game's windows and boxes are
// looked for every WATCH_INTERVAL_MS.
constexpr DWORD POLL_MS = 5;
constexpr DWORD WATCH_INTERVAL_MS = 25;

} // namespace

// The window the game sends its notices to.
cGameRunner::cGameRunner() : m_Editor(EDITOR_WINDOW_CLASS, EDITOR_WINDOW_TITLE) {}

cGameRunner::~cGameRunner()
{
    Finish();
}

bool cGameRunner::Start(const std::string& strExe, const std::string& strFolder, int nShow)
{
    Finish();
    m_Editor.ClearNotices();
    m_hGame = nullptr;
    m_bActivated = false;
    m_dwStartTick = GetTickCount();
    m_Game.reset();
    m_Game.emplace();
    if (!m_Game->Start(strExe, strFolder, nShow)) {
        m_Game.reset();
        return false;
    }
    // The game writes into it after its first frame, seconds from now.
    char szName[64];
    StartupTimesName(szName, sizeof(szName), m_Game->Id());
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

const std::vector<std::string>& cGameRunner::BoxTexts() const
{
    return m_Game ? m_Game->BoxTexts() : NO_BOXES;
}

void cGameRunner::WatchGameWindows()
{
    if (!m_Game)
        return;
    HWND hGame = m_Game->FindWindow(GAME_WINDOW_CLASS);
    if (hGame && !m_bActivated && IsWindowVisible(hGame)) {
        // As the player would click it: the game runs its frames only while active,
        // and a window of the test session may hold the foreground.
        m_bActivated = SetForegroundWindow(hGame) != 0;
    }
    if (hGame)
        m_hGame = hGame;
    m_Game->AnswerBoxes(IDOK);
}

bool cGameRunner::PumpUntil(const std::function<bool()>& done, DWORD dwTimeout)
{
    const DWORD dwStart = GetTickCount();
    DWORD dwWatched = dwStart - WATCH_INTERVAL_MS;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // Looking through every window of the desktop costs the window
        // server as much as the watched program's own calls: done every few
        // polls, it leaves the program the quiet machine it is timed on.
        const DWORD dwNow = GetTickCount();
        if (dwNow - dwWatched >= WATCH_INTERVAL_MS) {
            WatchGameWindows();
            dwWatched = dwNow;
        }
        if (done())
            return true;
        if (dwNow - dwStart >= dwTimeout)
            return false;
        // A notice the game sends waits for this thread: it wakes at once.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, POLL_MS, QS_ALLINPUT);
    }
}

bool cGameRunner::PumpWhileWorking(const std::function<bool()>& done, DWORD dwProcessorMs, std::string* lpWhy)
{
    DWORD dwWatched = GetTickCount() - WATCH_INTERVAL_MS;
    return WaitWhileProgressing([&] {
        const DWORD dwNow = GetTickCount();
        if (dwNow - dwWatched >= WATCH_INTERVAL_MS) {
            WatchGameWindows();
            dwWatched = dwNow;
        }
        return done();
    }, ProcessorProgress({ProcessId()}, dwProcessorMs), lpWhy);
}

void cGameRunner::Finish()
{
    if (m_lpTimes)
        UnmapViewOfFile(const_cast<STARTUP_TIMES*>(m_lpTimes));
    if (m_hTimesMap)
        CloseHandle(m_hTimesMap);
    m_lpTimes = nullptr;
    m_hTimesMap = nullptr;
    // A game still running is ended (exit code 1) and waited for; its box
    // texts stay readable until the next start.
    if (m_Game)
        m_Game->Terminate(1);
}
