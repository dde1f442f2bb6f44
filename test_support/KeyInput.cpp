// Keys by real input, held long enough for a program that polls them.
#include "test_support/KeyInput.h"

#include "test_support/Messages.h"

// Gives keyboard input in two ways. HoldKey sends real key events and pumps this thread's queue
// during the hold and the gap, while the other two post WM_CHAR to one window and return at once.
void HoldKey(WORD wVk, DWORD dwHoldMs, DWORD dwGapMs)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = wVk;
    SendInput(1, &in, sizeof(INPUT));
    PumpFor(dwHoldMs);
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof(INPUT));
    PumpFor(dwGapMs);
}

void PostUnicodeChars(HWND hWnd, const wchar_t* szText)
{
    for (const wchar_t* p = szText; *p; ++p)
        PostMessageW(hWnd, WM_CHAR, static_cast<WPARAM>(*p), 1);
}

void PostAnsiChars(HWND hWnd, const char* szText)
{
    // Without the cast a signed char would be sign-extended: byte 0x83 would not arrive as 0x83.
    for (const char* p = szText; *p; ++p)
        PostMessageA(hWnd, WM_CHAR, static_cast<unsigned char>(*p), 1);
}
