// Test helper for windows that must come back in front: where a top-level window stands among the others.
#pragma once

#include <windows.h>

#include <string>

// True when the top-level window hWnd lies above hOther in the Z order.
bool IsAbove(HWND hWnd, HWND hOther);

// The state of a window that should be the one in front: "visible enabled
// above-owner active" when it is shown, enabled, above the window that owns
// it and this thread's active window; each word missing where it is not.
std::string FrontState(HWND hWnd);
