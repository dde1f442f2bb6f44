// Where a top-level window stands among the others, and bringing one to the front.
#include "test_support/WindowState.h"

#include "test_support/Messages.h"

bool IsAbove(HWND hWnd, HWND hOther)
{
    for (HWND h = GetWindow(hWnd, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == hOther)
            return true;
    }
    return false;
}

std::string FrontState(HWND hWnd)
{
    std::string s;
    auto add = [&s](bool bHolds, const char* szWord) {
        if (!bHolds)
            return;
        if (!s.empty())
            s += ' ';
        s += szWord;
    };
    HWND hOwner = GetWindow(hWnd, GW_OWNER);
    add(IsWindowVisible(hWnd) != 0, "visible");
    add(IsWindowEnabled(hWnd) != 0, "enabled");
    add(!hOwner || IsAbove(hWnd, hOwner), "above-owner");
    add(GetActiveWindow() == hWnd, "active");
    return s;
}

bool BringToFront(HWND hWnd, DWORD dwTimeoutMs)
{
    constexpr DWORD ASK_AGAIN_MS = 500;
    constexpr DWORD STAYED_MS = 250;
    const DWORD dwStart = GetTickCount();
    SetForegroundWindow(hWnd);
    DWORD dwAsked = dwStart;
    bool bInFront = false;
    DWORD dwInFront = 0;
    for (;;) {
        const DWORD dwNow = GetTickCount();
        if (GetForegroundWindow() != hWnd) {
            bInFront = false;
            if (dwNow - dwAsked >= ASK_AGAIN_MS) {
                SetForegroundWindow(hWnd);
                dwAsked = dwNow;
            }
        } else if (!bInFront) {
            bInFront = true;
            dwInFront = dwNow;
        } else if (dwNow - dwInFront >= STAYED_MS) {
            return true;
        }
        if (dwNow - dwStart >= dwTimeoutMs)
            return false;
        PumpFor(20);
    }
}
