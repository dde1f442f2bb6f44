// Runs the game program as the editor starts a test play, against a stand-in editor window, and watches it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/StartupTimes.h"
#include "test_support/EditorStandIn.h"
#include "test_support/ProgramRunner.h"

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
    // The same, for as long as the game works (test_support/Progress.h): false
    // once it stood still, or used dwProcessorMs of processor time without the
    // condition; lpWhy then says which. A loaded machine makes it slower only.
    bool PumpWhileWorking(const std::function<bool()>& done, DWORD dwProcessorMs, std::string* lpWhy = nullptr);
    bool Exited() const { return m_Game && m_Game->Exited(); }
    DWORD ExitCode() const { return m_Game ? m_Game->ExitCode() : STILL_ACTIVE; }
    // Ends a game that still runs and forgets it.
    void Finish();
    // True once the game has presented its first frame; then the start-up marks
    // (milliseconds after the process was created) are in lpTimes.
    bool FirstFrameShown(STARTUP_TIMES* lpTimes = nullptr) const;

    HWND GameWindow() const { return m_hGame; }
    DWORD ProcessId() const { return m_Game ? m_Game->Id() : 0; }
    DWORD StartTick() const { return m_dwStartTick; }
    const std::vector<TEST_PLAY_NOTICE>& Notices() const { return m_Editor.Notices(); }
    const std::vector<std::string>& BoxTexts() const;

private:
    void WatchGameWindows();

    EditorStandIn m_Editor;
    std::optional<ProgramRunner> m_Game;
    HWND m_hGame = nullptr;
    DWORD m_dwStartTick = 0;
    bool m_bActivated = false;
    HANDLE m_hTimesMap = nullptr;                 // the block the game writes its marks into
    volatile STARTUP_TIMES* m_lpTimes = nullptr;
};
