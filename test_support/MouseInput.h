// Test helpers for the mouse by real input: the pointer moved, a button pressed or released, and the one click the tests make, held as a person holds it (tapped on an arrow that repeats) and handled step by step.
#pragma once

#include <windows.h>

// The top-level window at a screen point: the one a click there goes to.
HWND TopWindowAt(POINT ptScreen);

// The pointer moved to a screen point by real input; nothing is waited for.
void SendPointerTo(POINT ptScreen);

// A mouse button (MOUSEEVENTF_LEFTDOWN, ...) pressed or released where the
// pointer stands, by real input; nothing is waited for.
void SendMouseButton(DWORD dwFlag);

// How a click holds its button.
enum CLICK_HOLD
{
    // Down for a click's length, and one more message handled while down: a
    // program that reads the buttons from the system's state while it
    // handles a message sees them as Wine last refreshed them, at most every
    // 50 ms, so a button pressed and let go sooner reads as up.
    CLICK_HELD,
    // Up right behind the press, both given at once: for an arrow that
    // repeats while it is held (a spin's, a scroll bar's). Its program
    // handles the release before the repeat timer it set at the press,
    // however late it gets to either; a click held for its length may, on a
    // loaded machine, be handled past the repeat delay and step twice.
    CLICK_TAPPED,
};

// A click at a screen point by real input, as a person clicks: the pointer
// goes there, the button goes down and (nHold) up; each step handled by the
// window there before the next.
// The steps follow from a timer of this thread, so a press that runs a loop
// of its own in this thread (a menu, a scroll bar) gets its release there.
// True when every step was handled; false when the window's program stood
// still (the button is let go then too), or another click still runs.
bool ClickWith(POINT ptScreen, DWORD dwDown, DWORD dwUp, CLICK_HOLD nHold = CLICK_HELD);

inline bool ClickAt(POINT ptScreen)
{
    return ClickWith(ptScreen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

inline bool RightClickAt(POINT ptScreen)
{
    return ClickWith(ptScreen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

// A left click on an arrow that repeats while it is held: it steps once.
inline bool ClickArrowAt(POINT ptScreen)
{
    return ClickWith(ptScreen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, CLICK_TAPPED);
}

// The same click for a caller that cannot wait where it is (a timer inside
// a menu's loop): it starts the steps and returns; ClickRunning tells when
// they have ended. One click runs at a time: a start while one runs does
// nothing and returns false.
bool StartClick(POINT ptScreen, DWORD dwDown, DWORD dwUp, CLICK_HOLD nHold = CLICK_HELD);
bool ClickRunning();
