// Test helpers for waits that stand for "until the program has done X": the wait goes on while the program makes progress, so that a loaded machine only makes a run slower, and gives up on a program that stands still or works on without ever getting there; and a wait until a program has handled the input it was given.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The longest time a wait lets a program stand still: no frame drawn, no
// step taken and (PROGRESS::vProcessIds) no processor time used. A program
// that works, however slowly, uses some within it.
constexpr DWORD PROGRESS_STALL_MS = 60000;

// A program's progress as a wait watches it.
struct PROGRESS
{
    // A count that grows while the program works (frames drawn, steps run);
    // null: the processor time of vProcessIds, in milliseconds.
    std::function<uint64_t()> fnCount;
    // How far the count may grow without the condition: a program that works
    // on but never gets there. 0: the condition is looked at once.
    uint64_t nLimit = UINT64_MAX;
    // The processes whose use of the processor shows that the program still
    // works while the count stands (loading, starting, ending), with the
    // processes they started.
    std::vector<DWORD> vProcessIds;
    // With a count: the processor time (ms) the processes may use while the
    // count stands (a program that spins without a step is no better than
    // one that hangs).
    uint64_t nProcessorPerStepMs = UINT64_MAX;
    // The wall time without any progress after which the program is taken
    // for hung.
    DWORD dwStallMs = PROGRESS_STALL_MS;
    // How often the condition is looked at.
    DWORD dwLookMs = 10;
};

// Waits, pumping this thread's messages, until fnDone holds: true. False once
// the program stood still for dwStallMs or its count grew by nLimit without
// the condition; lpWhy (when given) then says which and how far it came.
bool WaitWhileProgressing(const std::function<bool()>& fnDone, const PROGRESS& progress,
                          std::string* lpWhy = nullptr);

// The processor time, in milliseconds, the threads of the processes and of
// the processes they started use and used so far (those still running: the
// sum may fall when one ends); those of this process are never counted.
uint64_t ProcessorMs(const std::vector<DWORD>& vProcessIds);

// The progress of programs that show no count of their own: their processor
// time, which may grow by dwLimitMs (the time the same work takes them on a
// machine of their own) without the condition. dwLimitMs 0: one look at the
// condition.
PROGRESS ProcessorProgress(std::vector<DWORD> vProcessIds, DWORD dwLimitMs);

// As ProcessorProgress, for every program this test started.
PROGRESS StartedProgramsProgress(DWORD dwLimitMs);

// Waits until the thread of hWnd (of this or another program) has handled
// every input and posted message that was waiting for it: a paint of the
// window is asked for, and a thread paints only once nothing else waits in
// its queue. True once it painted; false when it stood still for the stall
// limit, or hWnd is gone or hidden.
bool WaitInputHandled(HWND hWnd);

// WaitInputHandled in two halves, for a caller that cannot wait where it is
// (a timer inside a loop of the program's own, such as a menu's): the first
// asks the thread of hWnd for that paint and gives the window to look at
// (null: none shows, nothing to wait for); the second tells whether it has
// painted (or is gone).
HWND AskInputHandled(HWND hWnd);
bool InputHandled(HWND hPaint);
