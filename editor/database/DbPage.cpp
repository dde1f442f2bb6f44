// The base of every database page: layout, the notifications every page answers alike, the change notice to the sheet.
#include "editor/database/DbPage.h"

#include <commctrl.h>

#include "editor/database/DbSheet.h"
#include "editor/ui/InputDialog.h"

const WORD DBPAGE_LIST_ACCEL_IDS[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 40082, 0, 40083, 0};
const WORD DBPAGE_LIST_MENU_IDS[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 0, 40081, 0};

int AskDbPageNumber(DLG_CLASS* lpOwner, WND_CLASS* lpAnchor, int* lpValue, int nMin, int nMax, const char* szCaption)
{
    return AskNumber(lpOwner, lpOwner ? lpOwner->m_lpWndList : nullptr, lpValue, nMin, nMax, szCaption, lpAnchor, 1);
}

DBPAGE_NUMBER_ASKER ReplaceNumberAsker(DBPAGE_NUMBER_ASKER& rSlot, DBPAGE_NUMBER_ASKER pfnAsker)
{
    DBPAGE_NUMBER_ASKER pfnOld = rSlot;
    rSlot = pfnAsker ? pfnAsker : &AskDbPageNumber;
    return pfnOld;
}

DLG_DBPAGE::DLG_DBPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_PAGE, lpWndList)
{
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}

INT_PTR DLG_DBPAGE::OnPageNotify(HWND hWnd, UINT uMsg, LPARAM lParam)
{
    if (uMsg != WM_NOTIFY)
        return -1;
    const NMHDR* lpHdr = reinterpret_cast<const NMHDR*>(lParam);
    LONG_PTR nResult = 0;  // 0 lets the sheet go on: the page is left, applied or activated as asked
    if (lpHdr && lpHdr->code == static_cast<UINT>(PSN_SETACTIVE))
        OnSetActive();
    // Cancel and the close box ask first when edits would be lost.
    if (lpHdr && lpHdr->code == static_cast<UINT>(PSN_QUERYCANCEL) && m_lpSheet &&
        !static_cast<PROP_DATABASE*>(m_lpSheet)->ConfirmDiscard(hWnd))
        nResult = TRUE;
    SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, nResult);
    return TRUE;
}

void DLG_DBPAGE::SendChanged()
{
    if (m_hSheetWnd && m_hWnd)
        SendMessageA(m_hSheetWnd, PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void DLG_DBPAGE::HideBuiltInPicture()
{
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_DBPAGE_BUILTIN_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
}

void DLG_DBPAGE::StoreAllButLists()
{
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_nType != CTRL_TYPE_LIST)
            lpCtrl->Store();
    }
}

void DLG_DBPAGE::SetListRowHeight(HWND hList)
{
    if (hList)
        SendMessageA(hList, LB_SETITEMHEIGHT, 0, DBPAGE_LIST_ROW_HEIGHT);
}
