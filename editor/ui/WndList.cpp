// The window registry: registered windows and sheets, the idle pass and the main loop's message filter.
#include "editor/ui/WndList.h"

#include <prsht.h>

#include <algorithm>

#include "editor/ui/Wnd.h"

namespace {

// A window of this program that still exists. The registry hides, shows,
// enables and activates only such windows: never one of another program,
// nor a handle whose window has gone.
bool IsOwnWindow(HWND hWnd)
{
    DWORD dwProcess = 0;
    return hWnd && IsWindow(hWnd) && GetWindowThreadProcessId(hWnd, &dwProcess) &&
           dwProcess == GetCurrentProcessId();
}

// Ctrl+Tab and Ctrl+PageDown (forward), Ctrl+Shift+Tab and Ctrl+PageUp
// (back): the keys with which a property sheet switches its pages.
bool IsPageSwitchKey(const MSG* lpMsg)
{
    if (lpMsg->message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000))
        return false;
    return lpMsg->wParam == VK_TAB || lpMsg->wParam == VK_NEXT || lpMsg->wParam == VK_PRIOR;
}

}  // namespace

void WND_LIST_CLASS::AddWindow(WND_CLASS* lpWnd)
{
    if (lpWnd && !HasWindow(lpWnd))
        m_lWnd.push_back(lpWnd);
}

int WND_LIST_CLASS::RemoveWindow(WND_CLASS* lpWnd)
{
    return m_lWnd.Remove(lpWnd);
}

bool WND_LIST_CLASS::HasWindow(const WND_CLASS* lpWnd) const
{
    return std::find(m_lWnd.begin(), m_lWnd.end(), lpWnd) != m_lWnd.end();
}

void WND_LIST_CLASS::AddSheetEntry(const SHEET_ENTRY& entry)
{
    if (entry.lpSheet && !HasSheet(entry.lpSheet))
        m_lSheet.push_back(entry);
}

int WND_LIST_CLASS::RemoveSheet(void* lpSheet)
{
    return m_lSheet.Remove(SHEET_ENTRY{lpSheet, nullptr, nullptr});
}

bool WND_LIST_CLASS::HasSheet(const void* lpSheet) const
{
    return std::any_of(m_lSheet.begin(), m_lSheet.end(),
                       [lpSheet](const SHEET_ENTRY& e) { return e.lpSheet == lpSheet; });
}

VECTOR_CLASS<WND_CLASS*> WND_LIST_CLASS::SnapshotWindows() const
{
    return VECTOR_CLASS<WND_CLASS*>(m_lWnd.begin(), m_lWnd.end());
}

VECTOR_CLASS<SHEET_ENTRY> WND_LIST_CLASS::SnapshotSheets() const
{
    return VECTOR_CLASS<SHEET_ENTRY>(m_lSheet.begin(), m_lSheet.end());
}

// The loop takes every message in its Unicode form. A character typed in
// Japanese is then one WM_CHAR all the way to the control; taken in the ANSI
// form it would come as a lead byte and a trail byte, which the system's edit
// controls store as two characters of their own. Our ANSI window procedures
// still get the two bytes, one after the other, from the dispatch.
int WND_LIST_CLASS::PumpMessage(MSG* lpMsg)
{
    if (!PeekMessageW(lpMsg, nullptr, 0, 0, PM_REMOVE))
        return 0;
    if (lpMsg->message == WM_QUIT)
        return -1;
    if (!PreTranslateMessage(lpMsg)) {
        TranslateMessage(lpMsg);
        DispatchMessageW(lpMsg);
    }
    // The message may have ended a sheet (its OK or Cancel): it closes now.
    // The next message may be long in coming, and until it comes the sheet
    // would stand there finished.
    CloseFinishedSheet();
    return 1;
}

int WND_LIST_CLASS::PreTranslateMessage(MSG* lpMsg)
{
    HWND hActive = GetActiveWindow();
    if (TranslateAccelerators(lpMsg, hActive))
        return 1;
    if (CloseFinishedSheet())
        return 1;
    return DialogMessage(lpMsg);
}

// The active registered window's tables; a table bound to a control needs that control's focus.
int WND_LIST_CLASS::TranslateAccelerators(MSG* lpMsg, HWND hActive)
{
    for (WND_CLASS* lpWnd : SnapshotWindows()) {
        if (!HasWindow(lpWnd) || !lpWnd->m_hWnd)
            continue;
        if (lpWnd->GetActiveCompareWindow(hActive) != lpWnd->m_hWnd)
            continue;
        for (const WND_ACCEL& accel : lpWnd->m_vAccel) {
            if (!accel.hAccel)
                continue;
            if (accel.hTarget != lpWnd->m_hWnd && GetFocus() != accel.hTarget)
                continue;
            if (TranslateAcceleratorW(lpWnd->m_hWnd, accel.hAccel, lpMsg))
                return 1;
        }
    }
    return 0;
}

// A sheet closed with OK or Cancel has no current page: its window goes and
// the sheet is deleted. So is a sheet left without a window (one that could
// not be made, or whose window was destroyed): nothing else would free it.
int WND_LIST_CLASS::CloseFinishedSheet()
{
    for (const SHEET_ENTRY& entry : SnapshotSheets()) {
        if (!HasSheet(entry.lpSheet))
            continue;
        HWND hSheet = entry.lpOps->pfnGetWindow(entry.lpSheet);
        if (hSheet && SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0) != 0)
            continue;
        entry.lpOps->pfnClose(entry.lpSheet, entry.lplpOwner);
        // The sheet's destructor normally leaves the list itself.
        RemoveSheet(entry.lpSheet);
        return 1;
    }
    return 0;
}

int WND_LIST_CLASS::DialogMessage(MSG* lpMsg)
{
    // A sheet's pages are registered windows too: their dialog handling
    // would take Ctrl+Tab for Tab, so the sheet sees its own keys first.
    if (IsPageSwitchKey(lpMsg) && SheetDialogMessage(lpMsg))
        return 1;
    for (WND_CLASS* lpWnd : SnapshotWindows()) {
        if (HasWindow(lpWnd) && lpWnd->m_hWnd && IsDialogMessageW(lpWnd->m_hWnd, lpMsg))
            return 1;
    }
    return SheetDialogMessage(lpMsg);
}

// The dialog handling of the sheet the message is for, if any.
int WND_LIST_CLASS::SheetDialogMessage(MSG* lpMsg)
{
    for (const SHEET_ENTRY& entry : SnapshotSheets()) {
        if (!HasSheet(entry.lpSheet))
            continue;
        HWND hSheet = entry.lpOps->pfnGetWindow(entry.lpSheet);
        if (hSheet && SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(lpMsg)))
            return 1;
    }
    return 0;
}

void WND_LIST_CLASS::CallIdle()
{
    for (WND_CLASS* lpWnd : SnapshotWindows()) {
        if (HasWindow(lpWnd))
            lpWnd->OnIdle();
    }
}

void WND_LIST_CLASS::ShowAll(int bShow)
{
    for (WND_CLASS* lpWnd : SnapshotWindows()) {
        if (HasWindow(lpWnd) && IsOwnWindow(lpWnd->m_hWnd))
            ShowWindow(lpWnd->m_hWnd, bShow ? SW_SHOW : SW_HIDE);
    }
    for (const SHEET_ENTRY& entry : SnapshotSheets()) {
        HWND hSheet = HasSheet(entry.lpSheet) ? entry.lpOps->pfnGetWindow(entry.lpSheet) : nullptr;
        if (IsOwnWindow(hSheet))
            ShowWindow(hSheet, bShow ? SW_SHOW : SW_HIDE);
    }
}

void WND_LIST_CLASS::EnableAll(int bEnable)
{
    for (WND_CLASS* lpWnd : SnapshotWindows()) {
        // A window not made yet only notes the style.
        if (!HasWindow(lpWnd) || (lpWnd->m_hWnd && !IsOwnWindow(lpWnd->m_hWnd)))
            continue;
        if (bEnable)
            lpWnd->RemoveStyle(WS_DISABLED);
        else
            lpWnd->AddStyle(WS_DISABLED);
    }
    for (const SHEET_ENTRY& entry : SnapshotSheets()) {
        if (HasSheet(entry.lpSheet) && IsOwnWindow(entry.lpOps->pfnGetWindow(entry.lpSheet)))
            entry.lpOps->pfnChangeStyle(entry.lpSheet, WS_DISABLED, !bEnable);
    }
}

void WND_LIST_CLASS::RestoreAll(int bShow, int bEnable, HWND hOpener)
{
    if (bShow)
        ShowAll(1);
    if (bEnable)
        EnableAll(1);
    HWND hTop = IsOwnWindow(hOpener) ? GetAncestor(hOpener, GA_ROOT) : nullptr;
    if (!IsOwnWindow(hTop) || !IsWindowVisible(hTop) || !IsWindowEnabled(hTop))
        return;
    SetWindowPos(hTop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(hTop);
}
