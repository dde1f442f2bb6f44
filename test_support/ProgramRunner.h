// Test helper for whole-program tests: starts a program in a folder, finds its windows, answers its boxes, waits for its end.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

// The path of a program built beside the running test executable.
std::string ProgramBesideTests(const char* szExe);

// The text of a message box (its static text control).
std::string BoxText(HWND hBox);

// The shown top-level windows of the desktop, one line each: the process,
// the class, the title in quotes, "disabled" when it takes no input, and a
// message box's text; "(no window shown)" when there is none. A wait that
// fails says with it what stood in the program's way.
std::string ShownWindows();

// One started program; ended by force when the runner goes while it still runs.
class ProgramRunner
{
public:
    ProgramRunner() = default;
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    // Starts szExe with szFolder as its current folder; nShow (an SW_ value)
    // is the show command it receives, -1 for the default. True when it started.
    bool Start(const std::string& szExe, const std::string& szFolder, int nShow = -1);
    // The system's error code of the last refused start.
    DWORD StartError() const { return m_dwStartError; }
    // Watches a running process this runner did not start (the test's own
    // for tests of the runner); it is never ended by force.
    bool Watch(DWORD dwProcessId);
    // Ends a process this runner started that still runs and forgets it, so
    // that Start may run another; what was recorded of its boxes stays.
    void Close();

    bool IsStarted() const { return m_pi.hProcess != nullptr; }
    DWORD Id() const { return m_pi.dwProcessId; }
    HANDLE Process() const { return m_pi.hProcess; }
    bool IsRunning() const;

    // The process's top-level windows, those of a class (null: any) and a
    // title (null: any).
    std::vector<HWND> Windows(const char* szClass = nullptr, const char* szTitle = nullptr) const;
    HWND FindWindow(const char* szClass, const char* szTitle = nullptr) const;
    // The waits below go on while the program works (test_support/Progress.h):
    // dwTimeoutMs is the processor time it may use without getting there, and
    // a program that stands still for PROGRESS_STALL_MS is given up on; 0:
    // one look.
    // Waits for such a window; null when it did not come or once the program ended.
    HWND WaitForWindow(const char* szClass, const char* szTitle, DWORD dwTimeoutMs) const;
    // Waits for such a window to show. A dialog shows only once its
    // initialisation has run: what a test sets in it then is not overwritten.
    HWND WaitForShownWindow(const char* szClass, const char* szTitle, DWORD dwTimeoutMs) const;

    // Every visible message box of the process not answered yet: its text is
    // recorded (BoxTexts) and the button nButton pressed. Returns how many.
    int AnswerBoxes(int nButton);
    // Waits for a shown box with the caption not answered yet, presses the
    // button and returns its text; "(no box \"caption\")" when none came.
    // (A box answered a moment ago may still be there, textless, while
    // a loaded program takes it down.)
    std::string AnswerBox(const char* szCaption, int nButton, DWORD dwTimeoutMs);
    const std::vector<std::string>& BoxTexts() const { return m_vecBoxTexts; }

    // Waits for the end: the exit code, or -1 when it did not end.
    long WaitExit(DWORD dwTimeoutMs);
    bool Exited() const;
    // The exit code; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    // Ends a program still running (exit code nCode) and waits for it.
    void Terminate(UINT nCode = 99);

private:
    // The first such window (shown ones only with bShown; none of lpSkip), waited for.
    HWND WaitForMatch(const char* szClass, const char* szTitle, DWORD dwTimeoutMs, bool bShown,
                      const std::set<HWND>* lpSkip = nullptr) const;

    PROCESS_INFORMATION m_pi{};
    DWORD m_dwStartError = 0;
    bool m_bWatched = false;
    std::set<HWND> m_setAnswered;
    std::vector<std::string> m_vecBoxTexts;
};
