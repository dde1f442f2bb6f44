// Runs the game program as the editor starts a test play, against a stand-in editor window, and watches it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/StartupTimes.h"

// One test-play notice (WM_COPYDATA) the game sent to the editor window.
struct GAME_NOTICE
{
    ULONG_PTR dwTag;  // 1 started, 0 ended
    int32_t nValue;   // 1 normal, 0 start-up failed
};

// The editor's window (class and title the game looks for) on the calling
// thread, and at most one game process started from it. The calling thread
// must pump (PumpUntil) for the notices to arrive.
class cGameRunner
{
public:
    cGameRunner();
    ~cGameRunner();
    cGameRunner(const cGameRunner&) = delete;
    cGameRunner& operator=(const cGameRunner&) = delete;

    // Starts the program in the folder with the show command (5: a test play).
    bool Start(const std::string& strExe, const std::string& strFolder, int nShow = 5);
    // Pumps this thread's messages, finds the game's window and presses OK on its
    // boxes (recording their texts), until the condition holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeout);
    bool Exited() const;
    DWORD ExitCode() const;
    // Ends a game that still runs and forgets it.
    void Finish();
    // True once the game has presented its first frame; then the start-up marks
    // (milliseconds after the process was created) are in lpTimes.
    bool FirstFrameShown(STARTUP_TIMES* lpTimes = nullptr) const;

    HWND GameWindow() const { return m_hGame; }
    DWORD ProcessId() const { return m_pi.dwProcessId; }
    DWORD StartTick() const { return m_dwStartTick; }
    const std::vector<GAME_NOTICE>& Notices() const { return m_vecNotices; }
    const std::vector<std::string>& BoxTexts() const { return m_vecBoxTexts; }

private:
    static LRESULT CALLBACK EditorProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void WatchGameWindows();

    HWND m_hEditor = nullptr;
    PROCESS_INFORMATION m_pi = {};
    HWND m_hGame = nullptr;
    DWORD m_dwStartTick = 0;
    std::vector<GAME_NOTICE> m_vecNotices;
    std::vector<std::string> m_vecBoxTexts;
    std::vector<HWND> m_vecAnswered;
    bool m_bActivated = false;
    HANDLE m_hTimesMap = nullptr;                 // the block the game writes its marks into
    volatile STARTUP_TIMES* m_lpTimes = nullptr;
};

// The folder of the running program, with its trailing backslash.
std::string ProgramFolder();
