// Where a top-level window stands among the others, and bringing one to the front.
#include "test_support/WindowState.h"

#include "test_support/Messages.h"
#include "test_support/Progress.h"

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
    if (!IsWindow(hWnd))
        return false;
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    SetForegroundWindow(hWnd);
    DWORD dwAsked = GetTickCount();
    bool bInFront = false;
    DWORD dwInFront = 0;
    return WaitWhileProgressing([&] {
        const DWORD dwNow = GetTickCount();
        if (GetForegroundWindow() != hWnd) {
            bInFront = false;
            if (dwNow - dwAsked >= ASK_AGAIN_MS) {
                SetForegroundWindow(hWnd);
                dwAsked = dwNow;
            }
            return false;
        }
        if (!bInFront) {
            bInFront = true;
            dwInFront = dwNow;
        }
        // It stays in front once its program has handled what waited for it
        // (a click elsewhere handled late takes the front away), and for a moment.
        return dwNow - dwInFront >= STAYED_MS && WaitInputHandled(hWnd) && GetForegroundWindow() == hWnd;
    }, ProcessorProgress({dwProcessId}, dwTimeoutMs));
}
