// Test helpers for windows that must come back in front: where a top-level window stands among the others, and bringing one to the front.
#pragma once

#include <windows.h>

#include <string>

// True when the top-level window hWnd lies above hOther in the Z order.
bool IsAbove(HWND hWnd, HWND hOther);

// The state of a window that should be the one in front: "visible enabled
// above-owner active" when it is shown, enabled, above the window that owns
// it and this thread's active window; each word missing where it is not.
std::string FrontState(HWND hWnd);

// Makes hWnd (of this or another program) the foreground window and true
// once it has stayed there for a moment and its program has handled what
// waited for it. A loaded program may handle an earlier click only after the
// ask and take the foreground back, as a person sees a window jump back and
// clicks it again: asked again while another window is in front. False when
// it never stayed while its program worked (dwTimeoutMs of its processor
// time, test_support/Progress.h), or hWnd is no window.
bool BringToFront(HWND hWnd, DWORD dwTimeoutMs = 5000);
