// Worker threads against a window thread: stopping a worker that waits on the window or sits in a long call, giving up on a stuck one, and the pause.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

#include "game/core/GameWindow.h"
#include "test_support/Messages.h"
#include "test_support/Progress.h"

namespace thread_gui_test {

namespace {

constexpr UINT MSG_TEST_REQUEST = WM_APP + 7;
// Only a guard against a hang: a loaded machine may start a thread late.
constexpr DWORD HANG_GUARD_MS = PROGRESS_STALL_MS;

// A worker's message waiting in this thread's queue: the worker sits in its
// SendMessage until this thread pumps.
bool RequestWaits()
{
    return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
}

// A message-only window on the test thread that answers the workers' requests.
class RequestWindow
{
public:
    RequestWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ThreadTestRequestWindow";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr);
    }
    ~RequestWindow() { DestroyWindow(m_hWnd); }
    static std::atomic<int> s_nAnswered;
    HWND m_hWnd;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        if (uMsg == MSG_TEST_REQUEST) {
            ++s_nAnswered;
            return 1;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
};
std::atomic<int> RequestWindow::s_nAnswered{0};

// What a worker shares with the test.
struct WORKER_STATE
{
    THREAD_CLASS* lpThread = nullptr;
    HWND hRequest = nullptr;
    CRITICAL_SECTION cs;
    std::atomic<int> nPasses{0};
    std::atomic<int> bInRequest{0};
    HANDLE hReady = nullptr;
};

// Sends a request while holding a lock, as a frame holds the graphics or heap locks.
unsigned __stdcall RequestingWorker(void* lpArg)
{
    WORKER_STATE* lpState = static_cast<WORKER_STATE*>(lpArg);
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT)
            break;
        if (lpState->lpThread->StopRequested())
            break;
        lpState->lpThread->PausePoint();
        EnterCriticalSection(&lpState->cs);
        lpState->bInRequest = 1;
        SetEvent(lpState->hReady);
        SendMessageA(lpState->hRequest, MSG_TEST_REQUEST, 0, 0);
        lpState->bInRequest = 0;
        ++lpState->nPasses;
        LeaveCriticalSection(&lpState->cs);
        Sleep(1);
    }
    return 1;
}

// Ignores every way of being asked to end until the test lets it go.
std::atomic<int> g_bLetStuckWorkerGo{0};
unsigned __stdcall StuckWorker(void* lpArg)
{
    WORKER_STATE* lpState = static_cast<WORKER_STATE*>(lpArg);
    SetEvent(lpState->hReady);
    while (!g_bLetStuckWorkerGo.load()) {
        ++lpState->nPasses;
        Sleep(1);
    }
    return 1;
}

// One long call inside a library lock, as a frame's Direct3D call on a busy machine.
unsigned __stdcall SlowCallWorker(void* lpArg)
{
    WORKER_STATE* lpState = static_cast<WORKER_STATE*>(lpArg);
    MSG msg;
    while (!lpState->lpThread->StopRequested()) {
        EnterCriticalSection(&lpState->cs);
        SetEvent(lpState->hReady);
        Sleep(600);
        ++lpState->nPasses;
        LeaveCriticalSection(&lpState->cs);
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT)
            break;
    }
    return 1;
}

class WorkerThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeCriticalSection(&state.cs);
        state.hReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        state.lpThread = &thread;
        state.hRequest = window.m_hWnd;
    }
    void TearDown() override
    {
        thread.Stop();
        DeleteCriticalSection(&state.cs);
        CloseHandle(state.hReady);
    }
    // The worker is blocked in its request (the window thread has not pumped).
    void WaitUntilInRequest()
    {
        ASSERT_EQ(WaitForSingleObject(state.hReady, HANG_GUARD_MS), WAIT_OBJECT_0);
        const DWORD dwStart = GetTickCount();
        while (!RequestWaits() && GetTickCount() - dwStart < HANG_GUARD_MS)
            Sleep(1);
        ASSERT_TRUE(RequestWaits());
        ASSERT_EQ(state.bInRequest.load(), 1);
    }

    RequestWindow window;
    WORKER_STATE state;
    THREAD_CLASS thread;
};

TEST_F(WorkerThreadTest, AWorkerWaitingOnTheWindowEndsByItselfAndLeavesItsLock)
{
    ASSERT_EQ(thread.Start(&RequestingWorker, &state), 1);
    HANDLE hThread = nullptr;
    DuplicateHandle(GetCurrentProcess(), thread.m_hThread, GetCurrentProcess(), &hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    WaitUntilInRequest();
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.WasAbandoned(), 0);
    DWORD dwExit = 0;
    GetExitCodeThread(hThread, &dwExit);
    CloseHandle(hThread);
    EXPECT_EQ(dwExit, 1u);
    // A terminated holder would have left the lock taken for ever.
    ASSERT_TRUE(TryEnterCriticalSection(&state.cs));
    LeaveCriticalSection(&state.cs);
}

// The shutdown hang: a worker killed inside a long library call left that
// library's lock taken. It is waited for instead, and the lock comes free.
TEST_F(WorkerThreadTest, AWorkerInALongCallIsWaitedForAndLeavesItsLock)
{
    ASSERT_EQ(thread.Start(&SlowCallWorker, &state), 1);
    ASSERT_EQ(WaitForSingleObject(state.hReady, HANG_GUARD_MS), WAIT_OBJECT_0);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.WasAbandoned(), 0);
    EXPECT_GE(state.nPasses.load(), 1);
    ASSERT_TRUE(TryEnterCriticalSection(&state.cs));
    LeaveCriticalSection(&state.cs);
}

// A worker that never ends is given up on after the limit, never terminated.
TEST_F(WorkerThreadTest, AStuckWorkerIsLeftRunningAfterTheLimit)
{
    g_bLetStuckWorkerGo = 0;
    ASSERT_EQ(thread.Start(&StuckWorker, &state), 1);
    HANDLE hThread = nullptr;
    DuplicateHandle(GetCurrentProcess(), thread.m_hThread, GetCurrentProcess(), &hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    ASSERT_EQ(WaitForSingleObject(state.hReady, HANG_GUARD_MS), WAIT_OBJECT_0);
    const DWORD dwStart = GetTickCount();
    thread.Stop(300);
    EXPECT_GE(GetTickCount() - dwStart, 250u);
    EXPECT_EQ(thread.WasAbandoned(), 1);
    EXPECT_FALSE(thread.IsRunning());
    // It goes on by itself.
    const int nPasses = state.nPasses.load();
    EXPECT_TRUE(PumpUntil([&] { return state.nPasses.load() > nPasses; }, HANG_GUARD_MS, 1));
    g_bLetStuckWorkerGo = 1;
    EXPECT_EQ(WaitForSingleObject(hThread, HANG_GUARD_MS), WAIT_OBJECT_0);
    CloseHandle(hThread);
}

TEST_F(WorkerThreadTest, APausedWorkerMakesNoProgressAndHoldsNoLock)
{
    ASSERT_EQ(thread.Start(&RequestingWorker, &state), 1);
    // Blocked in a request when the pause comes: the pause answers it first.
    WaitUntilInRequest();
    ASSERT_EQ(thread.Suspend(), 1);
    const int nPasses = state.nPasses.load();
    Sleep(50);
    EXPECT_EQ(state.nPasses.load(), nPasses);
    ASSERT_TRUE(TryEnterCriticalSection(&state.cs));
    LeaveCriticalSection(&state.cs);
    ASSERT_EQ(thread.Resume(), 1);
    // Running again: its requests need this thread's pump.
    PumpUntil([&] { return state.nPasses.load() > nPasses + 2; }, HANG_GUARD_MS, 1);
    EXPECT_GT(state.nPasses.load(), nPasses + 2);
}

TEST_F(WorkerThreadTest, NoThreadMeansNothingToDo)
{
    EXPECT_EQ(thread.Suspend(), 1);
    EXPECT_EQ(thread.Resume(), 1);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
}

} // namespace

}  // namespace thread_gui_test
