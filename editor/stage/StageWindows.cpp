// Pieces the stage editor's windows share: tool-bar buttons, the status bar, the view that fills the client, and the end of a window.
#include "editor/stage/StageWindows.h"

#include "editor/ui/WndList.h"
#include "foundation/MessageBox.h"

TBBUTTON ToolbarButton(int nImage, WORD wId, BYTE fsStyle)
{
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
    tb.fsStyle = TBSTYLE_SEP;
    return tb;
}

HWND CreateSimpleStatusBar(DLG_CLASS* lpDlg, const char* szText)
{
    HWND hBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, szText, lpDlg->m_hWnd, 1);
    if (hBar)
        SendMessageA(hBar, SB_SIMPLE, TRUE, 0);
    return hBar;
}

void SetStatusText(HWND hStatusBar, const char* szText)
{
    if (hStatusBar)
        SendMessageA(hStatusBar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(szText));
}

void FitViewToClient(DLG_CLASS* lpDlg)
{
    CTRL_PICTURE_CLASS& picture = lpDlg->m_ViewPicture;
    if (!picture.m_hWnd || lpDlg->m_nViewWidth <= 0 || lpDlg->m_nViewHeight <= 0)
        return;
    SetWindowPos(picture.m_hWnd, nullptr, lpDlg->m_nViewX, lpDlg->m_nViewY, lpDlg->m_nViewWidth,
                 lpDlg->m_nViewHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    cDibSurface& view = picture.m_DrawSurface;
    if (view.GetWidth() != lpDlg->m_nViewWidth || view.GetHeight() != lpDlg->m_nViewHeight)
        view.Create(lpDlg->m_nViewWidth, lpDlg->m_nViewHeight, 32, 0);
}

void DestroyEditorWindow(DLG_CLASS* lpDlg)
{
    // The window goes while the whole object still answers its messages.
    if (lpDlg->m_hWnd && IsWindow(lpDlg->m_hWnd))
        DestroyWindow(lpDlg->m_hWnd);
    WND_LIST_CLASS* lpList = lpDlg->m_lpWndList;
    if (lpList && lpList->HasWindow(lpDlg) && !lpList->RemoveWindow(lpDlg))
        ErrorBoxText("ウインドウの破棄に失敗！");
}
