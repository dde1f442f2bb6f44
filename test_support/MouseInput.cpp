// The mouse by real input, and the click held and handled step by step.
#include "test_support/MouseInput.h"

#include "test_support/Progress.h"

namespace {

// Longer than Wine's 50 ms between refreshes of a program's button state.
constexpr DWORD CLICK_HOLD_MS = 100;
constexpr UINT CLICK_TICK_MS = 10;

enum CLICK_STEP
{
    STEP_MOVED,     // the pointer sent there
    // The move handled; one more round asked for: the display reports the
    // pointer's move back a moment later, and a move handled while the
    // button is down makes a scroll bar repeat after 50 ms instead of 200.
    STEP_SETTLED,
    STEP_PRESSED,   // the button sent down
    STEP_HOLDING,   // the press handled, the button held
    STEP_HELD,      // held long enough; one more message asked for
    STEP_RELEASED,  // the button sent up
    STEP_DONE,
};

struct CLICK
{
    DWORD dwDown = 0;
    DWORD dwUp = 0;
    CLICK_HOLD nHold = CLICK_HELD;
    HWND hTarget = nullptr;
    HWND hPaint = nullptr;  // the window whose paint shows the step handled
    CLICK_STEP nStep = STEP_DONE;
    DWORD dwHeld = 0;
    UINT_PTR nTimer = 0;
};

CLICK& Click()
{
    static CLICK s_Click;
    return s_Click;
}

void EndClick()
{
    CLICK& click = Click();
    if (click.nTimer)
        KillTimer(nullptr, click.nTimer);
    click.nTimer = 0;
    click.nStep = STEP_DONE;
}

// Both in one call: the second is queued before the program can handle the first.
void SendMouseButtons(DWORD dwFirst, DWORD dwSecond)
{
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = dwFirst;
    in[1].mi.dwFlags = dwSecond;
    SendInput(2, in, sizeof(INPUT));
}

// The next step begins once the target shows it has handled what came so far.
void AwaitHandled(CLICK& click, CLICK_STEP nNext)
{
    click.hPaint = AskInputHandled(click.hTarget);
    click.nStep = nNext;
}

void CALLBACK ClickTick(HWND, UINT, UINT_PTR, DWORD)
{
    CLICK& click = Click();
    if (click.nStep == STEP_DONE || !InputHandled(click.hPaint))
        return;
    switch (click.nStep) {
    case STEP_MOVED:
        AwaitHandled(click, STEP_SETTLED);
        break;
    case STEP_SETTLED:
        if (click.nHold == CLICK_TAPPED) {
            SendMouseButtons(click.dwDown, click.dwUp);
            AwaitHandled(click, STEP_RELEASED);
            break;
        }
        SendMouseButton(click.dwDown);
        AwaitHandled(click, STEP_PRESSED);
        break;
    case STEP_PRESSED:
        click.dwHeld = GetTickCount();
        click.nStep = STEP_HOLDING;
        break;
    case STEP_HOLDING:
        if (GetTickCount() - click.dwHeld >= CLICK_HOLD_MS)
            AwaitHandled(click, STEP_HELD);
        break;
    case STEP_HELD:
        SendMouseButton(click.dwUp);
        AwaitHandled(click, STEP_RELEASED);
        break;
    default:
        EndClick();
        break;
    }
}

}  // namespace

HWND TopWindowAt(POINT ptScreen)
{
    HWND hWnd = WindowFromPoint(ptScreen);
    return hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
}

// By the input alone: SetCursorPos beside it moves the display's pointer a
// second time, and its late report comes while the button is held.
void SendPointerTo(POINT ptScreen)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(ptScreen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(ptScreen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}

void SendMouseButton(DWORD dwFlag)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlag;
    SendInput(1, &in, sizeof(in));
}

bool StartClick(POINT ptScreen, DWORD dwDown, DWORD dwUp, CLICK_HOLD nHold)
{
    CLICK& click = Click();
    if (ClickRunning())
        return false;
    click.dwDown = dwDown;
    click.dwUp = dwUp;
    click.nHold = nHold;
    click.hTarget = TopWindowAt(ptScreen);
    SendPointerTo(ptScreen);
    AwaitHandled(click, STEP_MOVED);
    click.nTimer = SetTimer(nullptr, 0, CLICK_TICK_MS, &ClickTick);
    return true;
}

bool ClickRunning()
{
    return Click().nStep != STEP_DONE;
}

bool ClickWith(POINT ptScreen, DWORD dwDown, DWORD dwUp, CLICK_HOLD nHold)
{
    if (!StartClick(ptScreen, dwDown, dwUp, nHold))
        return false;
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(Click().hTarget, &dwProcessId);
    // No limit on the work: a program that handles its input works, only a stall ends the wait.
    PROGRESS progress;
    progress.vProcessIds = {dwProcessId};
    if (WaitWhileProgressing([] { return !ClickRunning(); }, progress))
        return true;
    const CLICK_STEP nStep = Click().nStep;
    if (nStep == STEP_PRESSED || nStep == STEP_HOLDING || nStep == STEP_HELD)
        SendMouseButton(dwUp);
    EndClick();
    return false;
}
