// Window test of the whole-program tests' box answering: a box answered a moment ago that its program has not taken down yet is never taken for the next one.
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace program_runner_test {

namespace {

const char* const CAPTION = "Runner test box";

// A loaded program takes its time over an answer: the first button press
// a box receives waits a moment, the box still shown meanwhile.
HHOOK g_hHook = nullptr;
bool g_bHeld = false;

LRESULT CALLBACK HoldFirstAnswer(int nCode, WPARAM wParam, LPARAM lParam)
{
    const auto* lpMsg = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && lpMsg->message == WM_COMMAND && !g_bHeld) {
        g_bHeld = true;
        Sleep(1500);
    }
    return CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

} // namespace

TEST(ProgramRunnerBoxes, ABoxAnsweredAMomentAgoIsNotTakenForTheNextOne)
{
    std::atomic<int> nSecondAnswer{0};
    std::atomic<bool> bDone{false};
    std::thread boxes([&] {
        g_hHook = SetWindowsHookExA(WH_GETMESSAGE, &HoldFirstAnswer, nullptr, GetCurrentThreadId());
        MessageBoxA(nullptr, "first", CAPTION, MB_OK);
        nSecondAnswer = MessageBoxA(nullptr, "second", CAPTION, MB_OKCANCEL);
        UnhookWindowsHookEx(g_hHook);
        bDone = true;
    });
    ProgramRunner runner;
    ASSERT_TRUE(runner.Watch(GetCurrentProcessId()));

    EXPECT_EQ(runner.AnswerBox(CAPTION, IDOK, 10000), "first");
    EXPECT_EQ(runner.AnswerBox(CAPTION, IDCANCEL, 10000), "second");
    // A box left open by a wrong answer is closed, so that the thread ends.
    PumpUntil([&] {
        runner.AnswerBoxes(IDOK);
        return bDone.load();
    }, 10000);
    boxes.join();
    EXPECT_EQ(nSecondAnswer, IDCANCEL);
}

} // namespace program_runner_test
