// Window subclassing: our procedure in front of a window's own, installed once, taken out when the window goes.
#include "editor/ui/Subclass.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Every subclassing of this process's windows, beside the window properties
// that carry it: a message finds its owner and previous procedure here
// without asking the system. (Under Wine each property read is a round trip
// to the server, and a list box asks twice for every row it is filled with.)
// Entries come and go with the properties, in InstallSubclass and
// RemoveSubclass, and a window's last message takes them out.
struct SUBCLASS_ENTRY
{
    const char* szOwnerProp;
    void* lpOwner;
    WNDPROC lpfnPrev;
};

std::mutex s_Mutex;
std::unordered_map<HWND, std::vector<SUBCLASS_ENTRY>>& Entries()
{
    static std::unordered_map<HWND, std::vector<SUBCLASS_ENTRY>> s_Entries;
    return s_Entries;
}

// The window's entry of this kind, or none; the caller holds the lock.
SUBCLASS_ENTRY* FindEntry(HWND hWnd, const WND_SUBCLASS& sub)
{
    auto it = Entries().find(hWnd);
    if (it == Entries().end())
        return nullptr;
    for (SUBCLASS_ENTRY& entry : it->second) {
        if (std::strcmp(entry.szOwnerProp, sub.szOwnerProp) == 0)
            return &entry;
    }
    return nullptr;
}

void EraseEntry(HWND hWnd, const WND_SUBCLASS& sub)
{
    auto it = Entries().find(hWnd);
    if (it == Entries().end())
        return;
    std::vector<SUBCLASS_ENTRY>& v = it->second;
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::strcmp(v[i].szOwnerProp, sub.szOwnerProp) == 0) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (v.empty())
        Entries().erase(it);
}

}  // namespace

WNDPROC InstallSubclass(HWND hWnd, const WND_SUBCLASS& sub, void* lpOwner)
{
    if (!hWnd)
        return nullptr;
    SetPropA(hWnd, sub.szOwnerProp, lpOwner);
    // The previous procedure lives in a property, so a copy of the owner or a
    // second binding never loses it.
    if (WNDPROC lpfnPrev = GetSubclassPrev(hWnd, sub)) {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (SUBCLASS_ENTRY* lpEntry = FindEntry(hWnd, sub))
            lpEntry->lpOwner = lpOwner;
        return lpfnPrev;
    }
    auto lpfnPrev = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub.lpfnProc)));
    SetPropA(hWnd, sub.szPrevProp, reinterpret_cast<HANDLE>(lpfnPrev));
    std::lock_guard<std::mutex> lock(s_Mutex);
    Entries()[hWnd].push_back({sub.szOwnerProp, lpOwner, lpfnPrev});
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
    std::lock_guard<std::mutex> lock(s_Mutex);
    EraseEntry(hWnd, sub);
}

WNDPROC GetSubclassPrev(HWND hWnd, const WND_SUBCLASS& sub)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const SUBCLASS_ENTRY* lpEntry = FindEntry(hWnd, sub);
    return lpEntry ? lpEntry->lpfnPrev : nullptr;
}

void* GetSubclassOwner(HWND hWnd, const WND_SUBCLASS& sub)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const SUBCLASS_ENTRY* lpEntry = FindEntry(hWnd, sub);
    return lpEntry ? lpEntry->lpOwner : nullptr;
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
