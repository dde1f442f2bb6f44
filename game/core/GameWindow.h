// The game's main window VIEW_MAIN, the worker threads THREAD_CLASS, the game-loop thread and the requests the workers send to the window thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "editor/ui/Wnd.h"
#include "foundation/Containers.h"

// Requests the workers send synchronously to the window thread.
constexpr UINT MSG_PLAY_BGM = 1026;      // wParam: music slot 0 to 4
// 1028 (MSG_PLAY_SOUND, Sound.h) and 1124 (MSG_RESTORE_DEVICE, DD.h) are the other two.

constexpr char GAME_WINDOW_CLASS[] = "Orrimade2";
constexpr char EDITOR_WINDOW_CLASS[] = "Orrimade2_Editor";
constexpr char EDITOR_WINDOW_TITLE[] = "ヴァントレル2";

// Tag of a test-play notice; its four data bytes hold 1 (normal) or 0 (start-up failed).
enum EDITOR_NOTICE
{
    NOTICE_END = 0,
    NOTICE_START = 1,
};

// ---------------------------------------------------------------------------
// Program-wide state of the game (all zero at load)
// ---------------------------------------------------------------------------
extern int bTestPlay;                 // started with show command 5
extern HWND hMainWnd;                 // the game window; cleared by WM_DESTROY
extern HWND hRequestWnd;              // target of the workers' requests; cleared by WM_DESTROY
extern std::atomic<int> bActive;      // application activation
extern uint8_t bGameLoopStarted;      // WM_CLOSE saves the placement only once the loop runs
extern int bDatabaseLoaded;           // allies read after this re-derive from the database

// Sends a request to the window thread and waits for it (0 when no window takes it).
LRESULT SendWindowRequest(UINT uMsg, WPARAM wParam);
// Test seam: null restores SendMessageA to the request window.
typedef LRESULT (*WINDOW_REQUEST_SENDER)(UINT uMsg, WPARAM wParam);
WINDOW_REQUEST_SENDER SetWindowRequestSender(WINDOW_REQUEST_SENDER pfnSender);

// ---------------------------------------------------------------------------
// THREAD_CLASS: a worker thread with a cooperative pause and stop.
//
// A worker calls PausePoint at the safe points of its loop (between frames,
// in its waits) and ends when StopRequested says so or WM_QUIT arrives. The
// window thread's Suspend waits for the worker to reach such a point, so a
// paused worker never holds a lock of the run time, the heap or the graphics
// library; while it waits it answers the requests the worker sends, so a
// worker blocked in a request reaches its point too.
// ---------------------------------------------------------------------------
typedef unsigned(__stdcall* THREAD_PROC)(void* lpArg);

// How long Stop waits for a worker to end. A worker is never terminated: it may be
// inside a graphics, sound or MIDI call, and killing it there leaves that library's
// lock taken, so every later call into it (the shutdown's releases) waits for ever.
constexpr DWORD THREAD_STOP_TIMEOUT = 5000;
// How long Suspend waits for the worker's pause point.
constexpr DWORD THREAD_PAUSE_TIMEOUT = 2000;

class THREAD_CLASS
{
public:
    THREAD_CLASS();
    ~THREAD_CLASS();
    THREAD_CLASS(const THREAD_CLASS&) = delete;
    THREAD_CLASS& operator=(const THREAD_CLASS&) = delete;

    // 1 when the thread runs, 0 when it could not be created.
    int Start(THREAD_PROC pfnProc, void* lpArg);
    // Pauses the worker at its next pause point; 1 when no thread exists or it paused.
    int Suspend();
    int Resume();
    // Asks the worker to end and waits for it, at most dwTimeout ms; see WasAbandoned.
    void Stop(DWORD dwTimeout = THREAD_STOP_TIMEOUT);

    // Worker side
    void PausePoint();
    bool StopRequested() const { return m_bStopRequested.load() != 0; }

    bool IsRunning() const { return m_hThread != nullptr; }
    // 1 when the last Stop gave up waiting: the thread may still run and may still use
    // whatever it used, so nothing it touches may be released (the program just ends).
    int WasAbandoned() const { return m_bAbandoned; }

    uint32_t m_dwThreadId = 0;
    HANDLE m_hThread = nullptr;
    LIST_CLASS<int32_t> m_lRequest;  // requests queued for the thread's owner (the event thread's)

private:
    // Waits up to dwTimeout for the handle while answering sent messages.
    bool WaitServingRequests(HANDLE hWait, DWORD dwTimeout);

    HANDLE m_hPaused = nullptr;   // set by the worker at its pause point
    HANDLE m_hResume = nullptr;   // releases a paused worker
    std::atomic<int> m_bPauseRequested{0};
    std::atomic<int> m_bStopRequested{0};
    int m_bPaused = 0;
    int m_bHardSuspended = 0;
    int m_bAbandoned = 0;
};

extern THREAD_CLASS thEvent;
extern THREAD_CLASS thGameLoop;

// Event thread first, then the game-loop thread.
void SuspendWorkerThreads();
// True when a worker did not end when it was stopped (see THREAD_CLASS::WasAbandoned).
bool AnyWorkerAbandoned();
void ResumeWorkerThreads();

// The game-loop thread: one frame per pass while the window is active.
unsigned __stdcall GameLoop(void* lpArg);

// True while WM_CLOSE stops the workers: their requests are answered at once and do nothing.
bool IsStoppingWorkers();

// ---------------------------------------------------------------------------
// Test commands (F1 to F8 in a test play). The rules they call belong to the
// party, map, battle and preparation code; until that code registers itself
// the commands find no party, units or fighters and change nothing.
// ---------------------------------------------------------------------------
struct TEST_COMMAND_HOOKS
{
    void (*pfnAddMoney)(int nAmount) = nullptr;                 // F3
    void (*pfnAddOptionalValue)(int nAmount) = nullptr;         // F4
    void (*pfnMapUnitsReady)() = nullptr;                       // F5: acted flags cleared
    void (*pfnMapUnitsRecover)() = nullptr;                     // F6 in the map
    void (*pfnMapUnitsHpOne)() = nullptr;                       // F7 in the map
    void (*pfnBattleRecover)() = nullptr;                       // F6 in a battle
    void (*pfnBattleHpOne)() = nullptr;                         // F7 in a battle
    void (*pfnStockAllSkills)() = nullptr;                      // F8
    void (*pfnLearnAllSkills)() = nullptr;                      // F8: every roster unit with a class
};
TEST_COMMAND_HOOKS& TestCommandHooks();

// The party's current music entry of a slot (1 to 3); until the party state
// registers its own, the system default of the slot.
typedef int32_t (*PARTY_BGM_READER)(int nSlot);
void SetPartyBgmReader(PARTY_BGM_READER pfnReader);

// Runs one test command key (VK_F1 to VK_F8) between the workers' pause.
void RunTestCommand(HWND hWnd, WPARAM wKey);
// Request 1026 on the window thread.
void OnBgmRequest(int nSlot);

// ---------------------------------------------------------------------------
// VIEW_MAIN: the game's main window object.
// ---------------------------------------------------------------------------
class VIEW_MAIN : public VIEW_CLASS
{
public:
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    // The test-play notices to the editor's window.
    void NotifyEditor_Start(int32_t nValue);
    void NotifyEditor_End(int32_t nValue);

    int32_t m_bFirstMessage = 0;
    int32_t m_bCreated = 0;

private:
    void OnClose();
    void OnKeyDown(WPARAM wParam);
    void SaveWindowPlacement();
    void Notify(ULONG_PTR dwTag, int32_t nValue);
};

extern VIEW_MAIN ViewMain;

// The window class's procedure: every message goes to ViewMain.
LRESULT CALLBACK GameWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
