// Window test of the whole-program tests' way of bringing a window to the front while its program handles an earlier click late.
#include "test_support/Messages.h"
#include "test_support/WindowState.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

namespace bring_to_front_test {

namespace {

// A second thread plays another program: it owns windows A and B, and A's window procedure hands
// the foreground back to B about 100 ms after A is first activated. The tests run on the main
// thread, wait until B is in front and then call BringToFront, which has to outlast that one theft
// or report failure in time. The constructor returns once both windows exist; the destructor ends
// the message loop and joins the thread.
const char* const WINDOW_CLASS = "BringToFrontTestWindow";
constexpr UINT_PTR STEAL_TIMER = 1;

// Two top-level windows of another thread, as another program's are. The
// first time A becomes active, B takes the foreground back a moment later,
// as a click on B handled late would.
class TwoWindows
{
public:
    TwoWindows()
    {
        // Started in the body, not the initialiser list: m_Thread is declared before the members
        // whose initial values Run would otherwise race with.
        m_Thread = std::thread([this] { Run(); });
        while (!m_bReady)
            Sleep(10);
    }
    ~TwoWindows()
    {
        PostThreadMessageA(m_dwThread, WM_QUIT, 0, 0);
        m_Thread.join();
    }

    HWND m_hA = nullptr;
    HWND m_hB = nullptr;
    std::atomic<bool> m_bStolen{false};

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        // Null until Make has stored the pointer, so an activation during creation does not use up
        // the one theft.
        auto* lpThis = reinterpret_cast<TwoWindows*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (lpThis && hWnd == lpThis->m_hA) {
            if (uMsg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && !lpThis->m_bArmed) {
                lpThis->m_bArmed = true;
                SetTimer(hWnd, STEAL_TIMER, 100, nullptr);
            } else if (uMsg == WM_TIMER && wParam == STEAL_TIMER) {
                // A timer repeats until killed; without this B would take the front every 100 ms.
                KillTimer(hWnd, STEAL_TIMER);
                SetForegroundWindow(lpThis->m_hB);
                lpThis->m_bStolen = true;
            }
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    HWND Make(const char* szTitle, int x)
    {
        HWND hWnd = CreateWindowExA(0, WINDOW_CLASS, szTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 40, 200, 150,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return hWnd;
    }
    void Run()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = WINDOW_CLASS;
        RegisterClassA(&wc);
        m_dwThread = GetCurrentThreadId();
        m_hB = Make("B", 260);
        m_hA = Make("A", 20);
        SetForegroundWindow(m_hB);
        // Set last: the constructor then reads the handles, and the destructor the thread id.
        m_bReady = true;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        // DestroyWindow works only on the thread that made the window, and the class can be
        // unregistered only once its windows are gone.
        DestroyWindow(m_hA);
        DestroyWindow(m_hB);
        UnregisterClassA(WINDOW_CLASS, GetModuleHandleA(nullptr));
    }

    std::thread m_Thread;
    DWORD m_dwThread = 0;
    std::atomic<bool> m_bReady{false};
    bool m_bArmed = false;
};

} // namespace

TEST(BringToFront, AWindowThatLosesTheFrontRightAfterTheAskIsAskedAgainAndStays)
{
    TwoWindows windows;
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == windows.m_hB; }, 5000));
    EXPECT_TRUE(BringToFront(windows.m_hA));
    EXPECT_TRUE(windows.m_bStolen);
    // Longer than the 100 ms delay, so a second theft would show.
    PumpFor(300);
    EXPECT_EQ(GetForegroundWindow(), windows.m_hA);
}

TEST(BringToFront, NoWindowInFrontWithinTheTimeIsReported)
{
    TwoWindows windows;
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == windows.m_hB; }, 5000));
    const DWORD dwStart = GetTickCount();
    EXPECT_FALSE(BringToFront(nullptr, 600));
    // The unsigned difference stays right when the tick count wraps.
    EXPECT_LT(GetTickCount() - dwStart, 3000u);
}

} // namespace bring_to_front_test
