// Pieces the stage editor's windows share: tool-bar buttons, the status bar, the view that fills the client, and the end of a window.
#include "editor/stage/StageWindows.h"

#include "editor/ui/WndList.h"
#include "foundation/MessageBox.h"

TBBUTTON ToolbarButton(int nImage, WORD wId, BYTE fsStyle)
{
    // Zeroing the record first gives the fields not set here, such as the string and the user
    // data, a defined value.
    TBBUTTON tb{};
    tb.iBitmap = nImage;
    tb.idCommand = wId;
    tb.fsState = TBSTATE_ENABLED;
    tb.fsStyle = fsStyle;
    return tb;
}

TBBUTTON ToolbarSeparator()
{
    TBBUTTON tb{};
    // A separator sends no command, so its id can stay zero.
    tb.fsStyle = TBSTYLE_SEP;
    return tb;
}

HWND CreateSimpleStatusBar(DLG_CLASS* lpDlg, const char* szText)
{
    HWND hBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, szText, lpDlg->m_hWnd, 1);
    // Simple mode shows one text across the whole bar instead of parts; SetStatusText relies on
    // it.
    if (hBar)
        SendMessageA(hBar, SB_SIMPLE, TRUE, 0);
    return hBar;
}

void SetStatusText(HWND hStatusBar, const char* szText)
{
    // SB_SIMPLEID addresses the simple mode text, so the message must match the mode chosen at
    // creation. A missing bar is ignored.
    if (hStatusBar)
        SendMessageA(hStatusBar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(szText));
}

void FitViewToClient(DLG_CLASS* lpDlg)
{
    CTRL_PICTURE_CLASS& picture = lpDlg->m_ViewPicture;
    // An empty view area, or a picture without a window, leaves the old size and surface in place.
    if (!picture.m_hWnd || lpDlg->m_nViewWidth <= 0 || lpDlg->m_nViewHeight <= 0)
        return;
    SetWindowPos(picture.m_hWnd, nullptr, lpDlg->m_nViewX, lpDlg->m_nViewY, lpDlg->m_nViewWidth,
                 lpDlg->m_nViewHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    cDibSurface& view = picture.m_DrawSurface;
    // The surface is created again only when its size differs, so repeated calls at one size cost
    // no new surface.
    if (view.GetWidth() != lpDlg->m_nViewWidth || view.GetHeight() != lpDlg->m_nViewHeight)
        view.Create(lpDlg->m_nViewWidth, lpDlg->m_nViewHeight, 32, 0);
}

void SetCursorFromViewPoint(CURSOR_ENTRY& entry, const DLG_CLASS* lpDlg, POINT pt, int nScrollX, int nScrollY,
                            int nMapWidth, int nMapHeight, int nCell)
{
    const int nViewWidth = lpDlg->m_nViewWidth;
    const int nViewHeight = lpDlg->m_nViewHeight;
    if (nViewWidth <= 0 || nViewHeight <= 0 || nMapWidth <= 0 || nMapHeight <= 0)
        return;
    // Must be taken before the clamping below, after which every point would seem to be in the
    // view.
    const bool bInView = pt.x >= 0 && pt.x < nViewWidth && pt.y >= 0 && pt.y < nViewHeight;
    // A point dragged out of the view sticks to the edge cell. With cells of 32, a view 320 wide
    // and scroll 5, x = 400 becomes 319, which gives cell 5 + 9 = 14. nCell must not be zero.
    pt.x = ClampTo(pt.x, 0, nViewWidth - 1);
    pt.y = ClampTo(pt.y, 0, nViewHeight - 1);
    const int x = nScrollX + pt.x / nCell;
    const int y = nScrollY + pt.y / nCell;
    const bool bOnMap = x >= 0 && x < nMapWidth && y >= 0 && y < nMapHeight;
    // A point inside the view but beyond the map keeps the previous cell; one outside the view
    // always moves the cursor.
    if (!bInView || bOnMap) {
        entry.nCellX = x;
        entry.nCellY = y;
    }
    // Brings back an edge cell beyond the map, and also a kept cell that no longer fits a smaller
    // map.
    entry.nCellX = ClampTo(entry.nCellX, 0, nMapWidth - 1);
    entry.nCellY = ClampTo(entry.nCellY, 0, nMapHeight - 1);
    // Relative to the scroll position: cell 14 at scroll 5 is drawn at 9 * 32 = 288. A kept cell
    // left of the scroll position gives a negative value.
    entry.nDrawX = (entry.nCellX - nScrollX) * nCell;
    entry.nDrawY = (entry.nCellY - nScrollY) * nCell;
}

void DestroyEditorWindow(DLG_CLASS* lpDlg)
{
    // The window goes while the whole object still answers its messages.
    if (lpDlg->m_hWnd && IsWindow(lpDlg->m_hWnd))
        DestroyWindow(lpDlg->m_hWnd);
    WND_LIST_CLASS* lpList = lpDlg->m_lpWndList;
    // DestroyWindow has already run the window's own handlers here. An object no longer listed is
    // therefore not an error; only a refused removal is reported.
    if (lpList && lpList->HasWindow(lpDlg) && !lpList->RemoveWindow(lpDlg))
        ErrorBoxText("ウインドウの破棄に失敗！");
}

void PlacePalette(DLG_CLASS* lpDlg, const cWndPosInfo& pos, const DLG_CLASS* lpOwner, int nDrop)
{
    // A stored place wins; without one or an owner window, the dialog's position is left
    // untouched.
    if (pos.m_bStored) {
        lpDlg->SetSavedPos(pos.m_nX, pos.m_nY);
    } else if (lpOwner && lpOwner->m_hWnd) {
        RECT rc{};
        GetWindowRect(lpOwner->m_hWnd, &rc);
        // The right edge from GetWindowRect is exclusive, so the palette starts directly beside
        // the owner, nDrop pixels below its top.
        lpDlg->SetSavedPos(rc.right, rc.top + nDrop);
    }
}

void StorePalettePlace(HWND hWnd, cWndPosInfo& pos)
{
    RECT rc{};
    // On failure the previously stored place survives.
    if (!GetWindowRect(hWnd, &rc))
        return;
    pos.Set(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1);
}

void EnableBoundCtrl(DLG_CLASS* lpDlg, WORD wId, int bEnable)
{
    // The first bound control with the id handles the change through its own Enable; only ids
    // without one reach the plain window call below.
    for (CTRL_CLASS* lpCtrl : lpDlg->m_vCtrl) {
        if (lpCtrl->m_wId == wId) {
            lpCtrl->Enable(bEnable);
            return;
        }
    }
    EnableWindow(GetDlgItem(lpDlg->m_hWnd, wId), bEnable ? TRUE : FALSE);
}

void SetMapScrollRanges(DLG_CLASS* lpDlg, int nWidth, int nHeight, int nCell)
{
    if (lpDlg->m_HScroll.m_hWnd) {
        lpDlg->m_HScroll.SetRange(0, nWidth - 1);
        // Positions count cells, and the page holds whole cells only: a view of 330 with cells of
        // 32 gives 10.
        lpDlg->m_HScroll.SetPage(lpDlg->m_nViewWidth / nCell);
    }
    if (lpDlg->m_VScroll.m_hWnd) {
        lpDlg->m_VScroll.SetRange(0, nHeight - 1);
        lpDlg->m_VScroll.SetPage(lpDlg->m_nViewHeight / nCell);
    }
}

void ReadScrollBars(const DLG_CLASS* lpDlg, int32_t& nX, int32_t& nY)
{
    // A map without a scroll bar counts as unscrolled.
    nX = lpDlg->m_HScroll.m_hWnd ? lpDlg->m_HScroll.GetPos() : 0;
    nY = lpDlg->m_VScroll.m_hWnd ? lpDlg->m_VScroll.GetPos() : 0;
}

void LoadViewPopup(DLG_CLASS* lpDlg, WORD wMenuId, HMENU& hRoot, HMENU& hPopup)
{
    // The caller owns hRoot and must destroy it after use; hPopup is part of it and goes with it.
    // Both are null when loading fails.
    hRoot = LoadMenuA(lpDlg->m_hInstance, MAKEINTRESOURCEA(wMenuId));
    hPopup = hRoot ? GetSubMenu(hRoot, 0) : nullptr;
}

HWND CreateEditorToolbar(DLG_CLASS* lpDlg, WORD wId)
{
    // The bar starts with no bitmaps and no buttons, so both must be added later. The structure
    // size tells the control which TBBUTTON layout to expect.
    return CreateToolbarEx(lpDlg->m_hWnd, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, wId, 0, nullptr, 0, nullptr, 0, 16,
                           15, 16, 15, sizeof(TBBUTTON));
}

HMENU AttachMenu(DLG_CLASS* lpDlg, WORD wMenuId)
{
    HMENU hMenu = LoadMenuA(lpDlg->m_hInstance, MAKEINTRESOURCEA(wMenuId));
    // If loading fails the window keeps its present menu and null is returned. An attached menu is
    // destroyed by Windows together with its window.
    if (hMenu)
        SetMenu(lpDlg->m_hWnd, hMenu);
    return hMenu;
}
