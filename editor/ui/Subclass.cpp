// Window subclassing: our procedure in front of a window's own, installed once, taken out when the window goes.
#include "editor/ui/Subclass.h"

WNDPROC InstallSubclass(HWND hWnd, const WND_SUBCLASS& sub, void* lpOwner)
{
    if (!hWnd)
        return nullptr;
    SetPropA(hWnd, sub.szOwnerProp, lpOwner);
    // The previous procedure lives in a property, so a copy of the owner or a
    // second binding never loses it.
    if (WNDPROC lpfnPrev = GetSubclassPrev(hWnd, sub))
        return lpfnPrev;
    auto lpfnPrev = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub.lpfnProc)));
    SetPropA(hWnd, sub.szPrevProp, reinterpret_cast<HANDLE>(lpfnPrev));
    return lpfnPrev;
}

void RemoveSubclass(HWND hWnd, const WND_SUBCLASS& sub)
{
    if (!hWnd)
        return;
    if (WNDPROC lpfnPrev = GetSubclassPrev(hWnd, sub))
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(lpfnPrev));
    RemovePropA(hWnd, sub.szOwnerProp);
    RemovePropA(hWnd, sub.szPrevProp);
}

WNDPROC GetSubclassPrev(HWND hWnd, const WND_SUBCLASS& sub)
{
    return reinterpret_cast<WNDPROC>(GetPropA(hWnd, sub.szPrevProp));
}

void* GetSubclassOwner(HWND hWnd, const WND_SUBCLASS& sub)
{
    return GetPropA(hWnd, sub.szOwnerProp);
}

LRESULT CallSubclassPrev(HWND hWnd, const WND_SUBCLASS& sub, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC lpfnPrev = GetSubclassPrev(hWnd, sub);
    if (!lpfnPrev)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY)
        RemoveSubclass(hWnd, sub);
    return CallWindowProcA(lpfnPrev, hWnd, uMsg, wParam, lParam);
}
