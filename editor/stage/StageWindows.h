// Pieces the stage editor's windows share: tool-bar buttons, menus, the status bar, the view that fills the client and its scroll bars, palettes, list popups, bound controls and the end of a window.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <cstdint>

#include "editor/ui/Dlg.h"
#include "foundation/Cursor.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"

// A tool-bar button of an image, a command and a style, enabled.
TBBUTTON ToolbarButton(int nImage, WORD wId, BYTE fsStyle);
// A tool-bar separator.
TBBUTTON ToolbarSeparator();
// An empty tool bar of 16x15 buttons with tool tips at the window's top.
HWND CreateEditorToolbar(DLG_CLASS* lpDlg, WORD wId);
// Loads a menu resource and makes it the window's menu; none when missing.
HMENU AttachMenu(DLG_CLASS* lpDlg, WORD wMenuId);
// The window's status bar (id 1) showing one simple part with the text; none when it cannot be made.
HWND CreateSimpleStatusBar(DLG_CLASS* lpDlg, const char* szText);
// Shows the text in the simple part of a status bar.
void SetStatusText(HWND hStatusBar, const char* szText);
// The view picture takes the view's place and size, its back surface too.
void FitViewToClient(DLG_CLASS* lpDlg);
// The size range of the resizable palettes and settings windows.
constexpr int PALETTE_MIN_SIZE = 100;
constexpr int PALETTE_MAX_WIDTH = 640;
constexpr int PALETTE_MAX_HEIGHT = 480;
// n limited to nLow .. nHigh.
inline int ClampTo(int n, int nLow, int nHigh)
{
    return n < nLow ? nLow : (n > nHigh ? nHigh : n);
}
// The map cursor's cell from a point in the dialog's view (view pixels), the
// view showing the map from cell (nScrollX, nScrollY). A point in the view
// over a cell off the map leaves the cell as it was; a point outside the view
// (a drag beyond it) is clamped to the view. Either way the cell ends on the
// map, also one kept from before the map shrank, so that nothing is ever
// placed beside it. The draw position is the cell's place in the view.
void SetCursorFromViewPoint(CURSOR_ENTRY& entry, const DLG_CLASS* lpDlg, POINT pt, int nScrollX, int nScrollY,
                            int nMapWidth, int nMapHeight, int nCell);
// The view point (view pixels) of a mouse message to the dialog: the point the
// message carries, not where the pointer stands by the time it is handled, so
// that a quick stroke starts at the cell that was pressed.
inline POINT ViewPointOf(const DLG_CLASS* lpDlg, LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam) - lpDlg->m_nViewX, GET_Y_LPARAM(lParam) - lpDlg->m_nViewY};
}
// The scroll bars follow a map of nWidth x nHeight cells of nCell pixels
// shown in the dialog's view.
void SetMapScrollRanges(DLG_CLASS* lpDlg, int nWidth, int nHeight, int nCell);
// The scroll bars' positions: the map's cell at the view's top-left (0 for a missing bar).
void ReadScrollBars(const DLG_CLASS* lpDlg, int32_t& nX, int32_t& nY);
// Loads a menu resource for the view's right click: hRoot is kept to be
// destroyed, hPopup is its first submenu (none when the resource is missing).
void LoadViewPopup(DLG_CLASS* lpDlg, WORD wMenuId, HMENU& hRoot, HMENU& hPopup);
// Destroys the window of a dialog object that goes; a window that cannot
// leave the registry says so.
void DestroyEditorWindow(DLG_CLASS* lpDlg);

// A palette's first place: where it was last left, else beside the owner's
// right edge, nDrop pixels below its top; with neither the system places it.
void PlacePalette(DLG_CLASS* lpDlg, const cWndPosInfo& pos, const DLG_CLASS* lpOwner, int nDrop);
// Keeps the place and size of a palette that goes, for the next start.
void StorePalettePlace(HWND hWnd, cWndPosInfo& pos);
// Creates a palette's modeless window: on failure the object is deleted
// (no memory: said so) and none is returned.
template <class D>
D* OpenPalette(D* lpDlg)
{
    if (!lpDlg) {
        NotifyOutOfMemory();
        return nullptr;
    }
    if (!lpDlg->Create(0, 1)) {
        delete lpDlg;
        return nullptr;
    }
    return lpDlg;
}

// A right click on the list (WM_CONTEXTMENU): the row under it is chosen
// and the list's popup menu shown. 1 when the click was the list's.
template <class L>
int ShowListPopup(DLG_CLASS* lpDlg, L& list, WPARAM wParam, LPARAM lParam)
{
    if (!list.m_hWnd || reinterpret_cast<HWND>(wParam) != list.m_hWnd)
        return 0;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (list.SelectAtPoint(pt)) {
        lpDlg->m_ptPopup = pt;
        lpDlg->ShowPopupMenu(list.GetPopupMenu());
    }
    return 1;
}

// Enables or disables the control bound to wId, or else the template's own
// item of that id (labels that no control binds).
void EnableBoundCtrl(DLG_CLASS* lpDlg, WORD wId, int bEnable);
// Every control but the lists into the dialog's buffer, then the buffer into
// the list's current element. With bEnabledOnly a disabled control stores
// nothing: the author cannot have changed it, and its field keeps its value
// even where the control cannot show it.
template <class L>
void StoreIntoCurrentRow(DLG_CLASS* lpDlg, L& list, bool bEnabledOnly = false)
{
    for (CTRL_CLASS* lpCtrl : lpDlg->m_vCtrl) {
        if (lpCtrl->m_nType == CTRL_TYPE_LIST || (bEnabledOnly && !IsWindowEnabled(lpCtrl->m_hWnd)))
            continue;
        lpCtrl->Store();
    }
    list.ApplyCurrent();
}

// What every palette's window does alike once the stage editor's keys are
// passed on: the place is kept in pos when the window goes, a right click on
// the list shows its popup, and the palette never closes by itself (it goes
// with its layer).
template <class L>
INT_PTR PaletteMessage(DLG_CLASS* lpDlg, L& list, cWndPosInfo& pos, HWND hWnd, UINT uMsg, WPARAM wParam,
                       LPARAM lParam)
{
    // The place is kept before the framework lets go of the window.
    if (uMsg == WM_DESTROY)
        StorePalettePlace(hWnd, pos);
    const INT_PTR nResult = lpDlg->DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CONTEXTMENU && ShowListPopup(lpDlg, list, wParam, lParam))
        return 1;
    if (uMsg == WM_CLOSE)
        return 1;
    return nResult;
}
