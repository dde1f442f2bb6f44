// Window tests of the whole-program tests' waits: a wait goes on while the program progresses and gives up on one that stands still or never gets there, and a step given after input waits until the program has handled it.
#include "test_support/Messages.h"
#include "test_support/MouseInput.h"
#include "test_support/Progress.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace progress_wait_test {

namespace {

// ---------------------------------------------------------------------------
// The wait and its guards
// ---------------------------------------------------------------------------

// A program's count as a wait reads it: it grows by one at every read, or never.
struct GUARD_CASE
{
    const char* szName;
    bool bProgresses;
    uint64_t nLimit;
    int nReadsToDone;   // the condition holds once the count was read so often; 0: never
    bool bDone;
    const char* szWhy;  // part of the reason given when it gives up
};

const GUARD_CASE GuardCases[] = {
    // Read every 100 ms, it reaches its goal long after the stall limit.
    {"AProgressingProgramIsWaitedForPastTheStallLimit", true, UINT64_MAX, 12, true, ""},
    {"AProgramStandingStillIsGivenUpOn", false, UINT64_MAX, 0, false, "stood still"},
    {"AProgramThatNeverGetsThereIsGivenUpOnAtItsLimit", true, 5, 0, false, "limit 5"},
    {"ALimitOfNoneLooksOnce", true, 0, 0, false, "limit 0"},
};

class ProgressGuard : public ::testing::TestWithParam<GUARD_CASE>
{
};

TEST_P(ProgressGuard, EndsAsTheProgramProgresses)
{
    const GUARD_CASE& c = GetParam();
    int nReads = 0;
    PROGRESS progress;
    progress.fnCount = [&] {
        ++nReads;
        return static_cast<uint64_t>(c.bProgresses ? nReads : 0);
    };
    progress.nLimit = c.nLimit;
    progress.dwStallMs = 300;
    std::string strWhy;
    const bool bDone = WaitWhileProgressing([&] { return c.nReadsToDone > 0 && nReads >= c.nReadsToDone; },
                                            progress, &strWhy);
    EXPECT_EQ(bDone, c.bDone) << strWhy;
    EXPECT_NE(strWhy.find(c.szWhy), std::string::npos) << strWhy;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressGuard, ::testing::ValuesIn(GuardCases),
                         [](const ::testing::TestParamInfo<GUARD_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Input handled
// ---------------------------------------------------------------------------

const char* const WINDOW_CLASS = "InputHandledTestWindow";
constexpr UINT MSG_HOLD = WM_APP + 1;
constexpr UINT CMD_AFTER_MOVE = 1001;

// A window of another thread, as another program's: a loaded program, it
// handles nothing for a while after MSG_HOLD; a command records where the
// last pointer move it handled went.
class BusyWindow
{
public:
    BusyWindow()
    {
        m_hHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hGoOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_Thread = std::thread([this] { Run(); });
        while (!m_bReady)
            Sleep(10);
    }
    ~BusyWindow()
    {
        SetEvent(m_hGoOn);
        PostThreadMessageA(m_dwThread, WM_QUIT, 0, 0);
        m_Thread.join();
        if (m_Release.joinable())
            m_Release.join();
        CloseHandle(m_hHeld);
        CloseHandle(m_hGoOn);
    }

    // Holds the window's thread until a moment after the call.
    void HoldForAMoment()
    {
        ResetEvent(m_hHeld);
        ResetEvent(m_hGoOn);
        PostMessageA(m_hWnd, MSG_HOLD, 0, 0);
        WaitForSingleObject(m_hHeld, PROGRESS_STALL_MS);
        m_Release = std::thread([this] {
            Sleep(300);
            SetEvent(m_hGoOn);
        });
    }

    HWND m_hWnd = nullptr;
    std::atomic<LONG> m_nMoveX{-1};
    std::atomic<LONG> m_nSeenAtCommand{-2};

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* lpThis = reinterpret_cast<BusyWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (lpThis && uMsg == MSG_HOLD) {
            SetEvent(lpThis->m_hHeld);
            WaitForSingleObject(lpThis->m_hGoOn, PROGRESS_STALL_MS);
            return 0;
        }
        if (lpThis && uMsg == WM_MOUSEMOVE)
            lpThis->m_nMoveX = static_cast<short>(LOWORD(lParam));
        if (lpThis && uMsg == WM_COMMAND && LOWORD(wParam) == CMD_AFTER_MOVE)
            lpThis->m_nSeenAtCommand = lpThis->m_nMoveX.load();
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    void Run()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = WINDOW_CLASS;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        m_dwThread = GetCurrentThreadId();
        m_hWnd = CreateWindowExA(WS_EX_TOPMOST, WINDOW_CLASS, "busy", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_bReady = true;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        DestroyWindow(m_hWnd);
        UnregisterClassA(WINDOW_CLASS, GetModuleHandleA(nullptr));
    }

    std::thread m_Thread;
    std::thread m_Release;
    DWORD m_dwThread = 0;
    std::atomic<bool> m_bReady{false};
    HANDLE m_hHeld = nullptr;
    HANDLE m_hGoOn = nullptr;
};

void MovePointerTo(POINT pt)
{
    SetCursorPos(pt.x, pt.y);
    SendPointerTo(pt);
}

} // namespace

// A program handles what was posted to it before the input that came first:
// a command posted at once after a pointer move, while the program is busy,
// would find the pointer where it was.
TEST(InputHandled, ACommandGivenOnceTheMoveWasHandledFindsThePointerMoved)
{
    // The pointer stands off the window when it appears: a window shown
    // under the pointer gets a move of its own from the display, which a
    // loaded machine may hand over after the case's first move.
    MovePointerTo(POINT{600, 500});
    BusyWindow window;
    ASSERT_TRUE(window.m_hWnd);
    // Away from where the case moves it, and handled there.
    MovePointerTo(POINT{20, 20});
    ASSERT_TRUE(WaitInputHandled(window.m_hWnd));
    ASSERT_EQ(window.m_nMoveX.load(), 20);

    window.HoldForAMoment();
    MovePointerTo(POINT{150, 100});
    EXPECT_TRUE(WaitInputHandled(window.m_hWnd));
    PostMessageA(window.m_hWnd, WM_COMMAND, CMD_AFTER_MOVE, 0);
    ASSERT_TRUE(PumpUntil([&] { return window.m_nSeenAtCommand.load() != -2; }, PROGRESS_STALL_MS));
    EXPECT_EQ(window.m_nSeenAtCommand.load(), 150);
}

TEST(InputHandled, AWindowThatIsGoneIsNoneToWaitFor)
{
    EXPECT_FALSE(WaitInputHandled(nullptr));
}

} // namespace progress_wait_test
