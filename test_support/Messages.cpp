// Pumping and inspecting this thread's message queue.
#include "test_support/Messages.h"

// Empties the calling thread's message queue, and the waiting functions repeat that in a loop.
// PumpUntil pumps, tests the condition and only then the time, so the condition is tested at least
// once even with a timeout of 0. PumpFor runs the same loop with a condition that never holds.
bool PumpMessages(const std::function<bool(MSG&)>& fnFilter)
{
    bool bNoQuit = true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            bNoQuit = false;
            continue;
        }
        if (fnFilter && fnFilter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return bNoQuit;
}

bool PumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs, DWORD dwStepMs)
{
    const DWORD dwStart = GetTickCount();
    for (;;) {
        PumpMessages();
        if (fnDone())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32 ms.
        if (GetTickCount() - dwStart >= dwTimeoutMs)
            return false;
        Sleep(dwStepMs);
    }
}

void PumpFor(DWORD dwMs)
{
    PumpUntil([] { return false; }, dwMs, 1);
}

bool TakeMessage(HWND hWnd, UINT uMsg, MSG* lpMsg)
{
    MSG msg;
    if (!PeekMessageA(&msg, hWnd, uMsg, uMsg, PM_REMOVE))
        return false;
    if (lpMsg)
        *lpMsg = msg;
    return true;
}
