// Where a top-level window stands among the others.
#include "test_support/WindowState.h"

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
