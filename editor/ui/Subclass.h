// Window subclassing: our procedure in front of a window's own, installed once, taken out when the window goes.
#pragma once

#include <windows.h>

// One kind of subclassing: the two window properties that carry the owning
// object and the window's previous procedure, and our procedure.
struct WND_SUBCLASS
{
    const char* szOwnerProp;
    const char* szPrevProp;
    WNDPROC lpfnProc;
};

// Puts the procedure in front of the window once; a later call only hands the
// window to the new owner. Returns the previous procedure (none without a window).
WNDPROC InstallSubclass(HWND hWnd, const WND_SUBCLASS& sub, void* lpOwner);
// Gives the window back its previous procedure and removes both properties.
void RemoveSubclass(HWND hWnd, const WND_SUBCLASS& sub);
// The previous procedure, or none when the window is not subclassed.
WNDPROC GetSubclassPrev(HWND hWnd, const WND_SUBCLASS& sub);
// The object that owns the window, or none.
void* GetSubclassOwner(HWND hWnd, const WND_SUBCLASS& sub);
// Passes a message on to the previous procedure (DefWindowProcA when there is
// none). WM_NCDESTROY, the last message a window gets, first takes the
// subclassing out, so that the window leaves as it came.
LRESULT CallSubclassPrev(HWND hWnd, const WND_SUBCLASS& sub, UINT uMsg, WPARAM wParam, LPARAM lParam);
