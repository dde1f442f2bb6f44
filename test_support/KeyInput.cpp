// Keys by real input, held long enough for a program that polls them.
#include "test_support/KeyInput.h"

#include "test_support/Messages.h"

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
