// Test support of the stage editor's window tests: menu commands, popup items, buttons, palette cells and scroll bars pressed by real clicks, modal windows answered while they run, and a pump that gives the windows their idle calls as the editor's loop does.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "editor/ui/WndList.h"
#include "test_support/Messages.h"
#include "test_support/MouseInput.h"

namespace stage_gui_test {

inline POINT RectCentre(const RECT& rc)
{
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Runs this thread's messages as the editor's loop does until fnDone holds
// (false after dwTimeoutMs): the loop, with its queue empty, waits for the
// next message and gives every registered window its idle call before it
// takes that message; each message passes the registry's filter and is
// dispatched. So an idle call sees the mouse buttons as they are before the
// messages that report them are handled.
inline bool IdlePumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs = 10000)
{
    const DWORD dwStart = GetTickCount();
    for (;;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        WndList.CallIdle();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT || WndList.PreTranslateMessage(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (fnDone())
            return true;
        if (GetTickCount() - dwStart >= dwTimeoutMs)
            return false;
    }
}

// One click of a menu walk: the item at nPos of hMenu.
struct MENU_STEP
{
    HMENU hMenu;
    int nPos;
};

// The items to click from hMenu down to the command wId: each submenu on
// the way, then the command. False when the menu does not hold it.
inline bool FindMenuPath(HMENU hMenu, WORD wId, std::vector<MENU_STEP>& vPath)
{
    const int nCount = GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        vPath.push_back(MENU_STEP{hMenu, i});
        if (HMENU hSub = GetSubMenu(hMenu, i)) {
            if (FindMenuPath(hSub, wId, vPath))
                return true;
        } else if (GetMenuItemID(hMenu, i) == wId) {
            return true;
        }
        vPath.pop_back();
    }
    return false;
}

// Clicks its way through menus while they run their own loop: at every tick
// of a thread timer, once the popup that holds the next item shows, it clicks
// that item. Menus that never show are closed after ten seconds, so that a
// test never hangs in one.
class MenuWalk
{
public:
    explicit MenuWalk(std::vector<MENU_STEP> vSteps)
    {
        State() = WALK{std::move(vSteps), 0, 0, false};
        m_nTimer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~MenuWalk()
    {
        KillTimer(nullptr, m_nTimer);
        State() = WALK{};
    }
    MenuWalk(const MenuWalk&) = delete;
    MenuWalk& operator=(const MenuWalk&) = delete;

    // Every item clicked (or the walk given up) and no menu left open.
    static bool Done() { return (State().bGaveUp || AllClicked()) && !ClickRunning() && !AnyMenuShown(); }
    static bool AllClicked() { return !State().bGaveUp && State().nNext >= State().vSteps.size(); }

private:
    struct WALK
    {
        std::vector<MENU_STEP> vSteps;
        size_t nNext;
        int nTicks;
        bool bGaveUp;
    };
    static WALK& State()
    {
        static WALK s_Walk;
        return s_Walk;
    }
    static HWND ShownMenuWindow(HMENU hMenu)
    {
        constexpr UINT MN_GETHMENU_MSG = 0x01E1;
        for (HWND hWnd = FindWindowExA(nullptr, nullptr, "#32768", nullptr); hWnd;
             hWnd = FindWindowExA(nullptr, hWnd, "#32768", nullptr)) {
            if (IsWindowVisible(hWnd) &&
                (hMenu == nullptr || reinterpret_cast<HMENU>(SendMessageA(hWnd, MN_GETHMENU_MSG, 0, 0)) == hMenu))
                return hWnd;
        }
        return nullptr;
    }
    static bool AnyMenuShown() { return ShownMenuWindow(nullptr) != nullptr; }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        WALK& walk = State();
        // One click at a time: the next item shows once the last is handled.
        if (walk.bGaveUp || walk.nNext >= walk.vSteps.size() || ClickRunning())
            return;
        if (++walk.nTicks > 200) {
            walk.bGaveUp = true;
            EndMenu();
            return;
        }
        const MENU_STEP& step = walk.vSteps[walk.nNext];
        HWND hShown = ShownMenuWindow(step.hMenu);
        RECT rc{};
        if (!hShown || !GetMenuItemRect(hShown, step.hMenu, step.nPos, &rc))
            return;
        // Inside the menu's loop: the click goes on from its own timer.
        if (StartClick(RectCentre(rc), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP))
            ++walk.nNext;
    }

    UINT_PTR m_nTimer = 0;
};

// Chooses the command wId from the window's menu bar as the user does: a
// click on the bar's title, then on each submenu on the way, then on the
// command. The command has run when this returns; true when every click was made.
inline bool ChooseFromMenuBar(HWND hWnd, WORD wId)
{
    std::vector<MENU_STEP> vPath;
    RECT rc{};
    if (!FindMenuPath(GetMenu(hWnd), wId, vPath) || !GetMenuItemRect(hWnd, vPath[0].hMenu, vPath[0].nPos, &rc))
        return false;
    MenuWalk walk(std::vector<MENU_STEP>(vPath.begin() + 1, vPath.end()));
    ClickAt(RectCentre(rc));
    const bool bClicked = PumpUntil(&MenuWalk::Done, 20000) && MenuWalk::AllClicked();
    PumpMessages();  // the command the menu posted
    return bClicked;
}

// Chooses the command wId from the popup menu hPopup that fnOpen shows (a
// right click). With bIdle the windows get their idle calls meanwhile: a
// window that opens its popup from its idle call needs them. The command has
// run when this returns; true when the item was clicked.
inline bool ChooseFromPopup(HMENU hPopup, WORD wId, const std::function<void()>& fnOpen, bool bIdle = false)
{
    std::vector<MENU_STEP> vPath;
    if (!FindMenuPath(hPopup, wId, vPath))
        return false;
    MenuWalk walk(vPath);
    fnOpen();
    const bool bClicked =
        (bIdle ? IdlePumpUntil(&MenuWalk::Done, 20000) : PumpUntil(&MenuWalk::Done, 20000)) && MenuWalk::AllClicked();
    PumpMessages();
    return bClicked;
}

// A button of a dialog, clicked; true when the click was handled.
inline bool ClickDialogButton(HWND hDlg, WORD wId)
{
    RECT rc{};
    GetWindowRect(GetDlgItem(hDlg, wId), &rc);
    return ClickAt(RectCentre(rc));
}

// A tool-bar button, clicked.
inline void ClickToolbarButton(HWND hToolBar, WORD wId)
{
    RECT rc{};
    const LRESULT nIndex = SendMessageA(hToolBar, TB_COMMANDTOINDEX, wId, 0);
    SendMessageA(hToolBar, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc));
    MapWindowPoints(hToolBar, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ClickAt(RectCentre(rc));
}

// The simple part of a status bar (read as part 0: the system answers
// nothing for the simple part's own id).
inline std::string StatusText(HWND hStatusBar)
{
    char sz[256] = "";
    SendMessageA(hStatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(sz));
    return sz;
}

// Acts on a modal window while fnStart opens it: once fnFind gives a shown
// window, a thread timer runs fnAct on it, once. The act waits for the click
// that opened the window (fnStart's): one click runs at a time, and the
// window shows while that click still ends. Pumps until that window has
// gone; true when it showed and fnAct did what it was to do. A window whose
// act failed is closed, so that the caller reports instead of waiting.
inline bool ActWhenShown(const std::function<HWND()>& fnFind, const std::function<bool(HWND)>& fnAct,
                         const std::function<void()>& fnStart)
{
    struct ACT
    {
        std::function<HWND()> fnFind;
        std::function<bool(HWND)> fnAct;
        HWND hShown;
        bool bActed;
    };
    static ACT* s_lpAct = nullptr;
    ACT act{fnFind, fnAct, nullptr, false};
    ACT* lpOuter = s_lpAct;
    s_lpAct = &act;
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR, DWORD) {
        ACT* lpAct = s_lpAct;
        if (!lpAct || lpAct->hShown || ClickRunning())
            return;
        HWND hWnd = lpAct->fnFind();
        if (!hWnd || !IsWindowVisible(hWnd))
            return;
        lpAct->hShown = hWnd;
        lpAct->bActed = lpAct->fnAct(hWnd);
        if (!lpAct->bActed && IsWindow(hWnd))
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
    });
    fnStart();
    PumpUntil([&] { return act.hShown && !IsWindowVisible(act.hShown); });
    KillTimer(nullptr, nTimer);
    s_lpAct = lpOuter;
    return act.hShown != nullptr && act.bActed;
}

// One click on a scroll bar control's down (or right) arrow, or with bBack
// its up (or left) arrow: returns the position once it has moved.
inline int ScrollBarStep(HWND hBar, bool bVertical, bool bBack = false)
{
    RECT rc{};
    GetWindowRect(hBar, &rc);
    const int nHalfArrow = (bVertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL)) / 2;
    const int nBefore = GetScrollPos(hBar, SB_CTL);
    const int nAcross = bVertical ? (rc.left + rc.right) / 2 : (rc.top + rc.bottom) / 2;
    const int nAlong = bVertical ? (bBack ? rc.top + nHalfArrow : rc.bottom - nHalfArrow)
                                 : (bBack ? rc.left + nHalfArrow : rc.right - nHalfArrow);
    ClickArrowAt(bVertical ? POINT{nAcross, nAlong} : POINT{nAlong, nAcross});
    PumpUntil([&] { return GetScrollPos(hBar, SB_CTL) != nBefore; });
    return GetScrollPos(hBar, SB_CTL);
}

// Pages a scroll bar control to its end as the user does: clicks in the
// trough just before its far arrow until the thumb stands at the end.
// Returns the position reached.
inline int ScrollBarToEnd(HWND hBar, bool bVertical)
{
    auto info = [&] {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        GetScrollInfo(hBar, SB_CTL, &si);
        return si;
    };
    RECT rc{};
    GetWindowRect(hBar, &rc);
    const int nArrow = bVertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    const POINT ptEnd = bVertical ? POINT{(rc.left + rc.right) / 2, rc.bottom - nArrow - 2}
                                  : POINT{rc.right - nArrow - 2, (rc.top + rc.bottom) / 2};
    for (int i = 0; i < 100; ++i) {
        const SCROLLINFO si = info();
        const int nPage = si.nPage > 0 ? static_cast<int>(si.nPage) : 1;
        if (si.nPos >= si.nMax - nPage + 1)
            break;
        ClickAt(ptEnd);
        if (!PumpUntil([&] { return info().nPos != si.nPos; }))
            break;
    }
    return info().nPos;
}

// Scrolls a chip palette down by nRows as the user does, by clicks on its
// down arrow: true when each click stepped it one row.
inline bool ScrollPaletteDown(const DLG_CLASS* lpPalette, int nRows)
{
    HWND hBar = lpPalette->m_VScroll.m_hWnd;
    const int nFirst = GetScrollPos(hBar, SB_CTL);
    for (int i = 1; i <= nRows; ++i) {
        if (ScrollBarStep(hBar, true) != nFirst + i)
            return false;
    }
    return true;
}

// The whole cells a map window's view shows across and down.
inline SIZE ViewCells(const DLG_CLASS* lpMap)
{
    return SIZE{lpMap->m_nViewWidth / MAP_CELL, lpMap->m_nViewHeight / MAP_CELL};
}

// Pages both scroll bars of a map window to their ends.
inline void ScrollMapToEnd(const DLG_CLASS* lpMap)
{
    ScrollBarToEnd(lpMap->m_HScroll.m_hWnd, false);
    ScrollBarToEnd(lpMap->m_VScroll.m_hWnd, true);
}

// A left click on the last whole cell of a map window's view, bottom right.
inline void ClickLastViewCell(const DLG_CLASS* lpMap)
{
    const SIZE cells = ViewCells(lpMap);
    POINT pt{lpMap->m_nViewX + (cells.cx - 1) * MAP_CELL + MAP_CELL / 2,
             lpMap->m_nViewY + (cells.cy - 1) * MAP_CELL + MAP_CELL / 2};
    ClientToScreen(lpMap->m_hWnd, &pt);
    ClickAt(pt);
}

}  // namespace stage_gui_test
