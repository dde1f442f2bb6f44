// Window side of the record list: subclassing, popup menu, rows and selection in the list box, right clicks, keys and the record-count question.
#include "editor/ui/CtrlList.h"

#include <cstring>

#include "editor/ui/InputDialog.h"
#include "editor/ui/Subclass.h"

namespace {

// The list box's subclassing; its procedure is CTRL_LISTBOX_CLASS::SubclassProc.
WND_SUBCLASS ListSubclass(WNDPROC lpfnProc)
{
    // Installing, looking up the owner and removing all pass this same description, so the two
    // names have to stay the same for every call on a list box.
    return {"CTRL_LIST_CLASS", "CTRL_LIST_CLASS_PREV", lpfnProc};
}

// Rows are taken as this many pixels high, whatever the font.
constexpr int LIST_ROW_HEIGHT = 12;
// RowAtPoint takes this off the distance from the window's top edge before it divides by the row
// height.
constexpr int LIST_ROW_TOP = 2;

int AskWithNumberDialog(DLG_CLASS* lpOwner, int* lpnValue, int nMin, int nMax, const char* szCaption)
{
    return AskNumber(lpOwner, lpOwner ? lpOwner->m_lpWndList : nullptr, lpnValue, nMin, nMax, szCaption, lpOwner, 0);
}

// Never null: SetListCountAsker puts the dialog version in place of a null, so AskListCount calls
// it unchecked.
LIST_COUNT_ASKER s_pfnCountAsker = &AskWithNumberDialog;

}  // namespace

LIST_COUNT_ASKER SetListCountAsker(LIST_COUNT_ASKER pfnAsker)
{
    // The previous asker goes back to the caller, who can hand it in again later to undo the
    // change.
    LIST_COUNT_ASKER pfnOld = s_pfnCountAsker;
    s_pfnCountAsker = pfnAsker ? pfnAsker : &AskWithNumberDialog;
    return pfnOld;
}

int AskListCount(DLG_CLASS* lpOwner, int* lpnValue, int nMin, int nMax)
{
    return s_pfnCountAsker(lpOwner, lpnValue, nMin, nMax, "データ数");
}

// ---------------------------------------------------------------------------
// CTRL_LISTBOX_CLASS
// ---------------------------------------------------------------------------

CTRL_LISTBOX_CLASS::CTRL_LISTBOX_CLASS()
    : CTRL_CLASS(CTRL_TYPE_LIST), m_nTopIndex(0), m_strExtraRow(LIST_EXTRA_ROW_TEXT), m_hPopupMenu(nullptr),
      m_hMenuRes(nullptr)
{
    memcpy(m_wAccelId, LIST_DEFAULT_ACCEL_IDS, sizeof(m_wAccelId));
    memcpy(m_wMenuId, LIST_DEFAULT_MENU_IDS, sizeof(m_wMenuId));
}

// Both menu handles start empty in a copy. With a shared m_hMenuRes, two destructors would destroy
// the same menu.
CTRL_LISTBOX_CLASS::CTRL_LISTBOX_CLASS(const CTRL_LISTBOX_CLASS& other)
    : CTRL_CLASS(other), m_nTopIndex(other.m_nTopIndex), m_strExtraRow(other.m_strExtraRow), m_hPopupMenu(nullptr),
      m_hMenuRes(nullptr)
{
    memcpy(m_wAccelId, other.m_wAccelId, sizeof(m_wAccelId));
    memcpy(m_wMenuId, other.m_wMenuId, sizeof(m_wMenuId));
}

CTRL_LISTBOX_CLASS& CTRL_LISTBOX_CLASS::operator=(const CTRL_LISTBOX_CLASS& other)
{
    if (this != &other) {
        // Has to come before the base assignment: Unhook works on this object's present m_hWnd,
        // and FreeMenu destroys a menu this object loaded itself.
        Unhook();
        FreeMenu();
        CTRL_CLASS::operator=(other);
        m_nTopIndex = other.m_nTopIndex;
        m_strExtraRow = other.m_strExtraRow;
        memcpy(m_wAccelId, other.m_wAccelId, sizeof(m_wAccelId));
        memcpy(m_wMenuId, other.m_wMenuId, sizeof(m_wMenuId));
    }
    return *this;
}

CTRL_LISTBOX_CLASS::~CTRL_LISTBOX_CLASS()
{
    Unhook();
    FreeMenu();
}

void CTRL_LISTBOX_CLASS::SetAccelIds(const WORD* lpIds)
{
    // Reads LIST_COMMAND_COUNT words without a null check, so the caller's array must be at least
    // that long. SetMenuIds has the same rule.
    memcpy(m_wAccelId, lpIds, sizeof(m_wAccelId));
}

void CTRL_LISTBOX_CLASS::SetMenuIds(const WORD* lpIds)
{
    memcpy(m_wMenuId, lpIds, sizeof(m_wMenuId));
}

int CTRL_LISTBOX_CLASS::SetPopupMenu(WORD wMenuId, const WORD* lpIds)
{
    FreeMenu();
    HINSTANCE hInstance = m_lpOwner ? m_lpOwner->m_hInstance : GetModuleHandleA(nullptr);
    m_hMenuRes = LoadMenuA(hInstance, MAKEINTRESOURCEA(wMenuId));
    // The sub-menu belongs to the loaded menu, so m_hMenuRes has to live as long as the popup is
    // in use. The ids below are taken even when nothing was found.
    m_hPopupMenu = m_hMenuRes ? GetSubMenu(m_hMenuRes, 0) : nullptr;
    SetMenuIds(lpIds);
    return m_hPopupMenu ? 1 : 0;
}

void CTRL_LISTBOX_CLASS::SetPopupMenuHandle(HMENU hPopup, const WORD* lpIds)
{
    FreeMenu();
    // m_hMenuRes stays null here, which is how FreeMenu knows to forget this handle without
    // destroying it.
    m_hPopupMenu = hPopup;
    SetMenuIds(lpIds);
}

void CTRL_LISTBOX_CLASS::FreeMenu()
{
    // Destroying the loaded menu destroys its sub-menus too, so m_hPopupMenu is only cleared
    // afterwards.
    if (m_hMenuRes)
        DestroyMenu(m_hMenuRes);
    m_hMenuRes = nullptr;
    m_hPopupMenu = nullptr;
}

bool CTRL_LISTBOX_CLASS::HasFocus() const
{
    return m_hWnd && GetFocus() == m_hWnd;
}

void CTRL_LISTBOX_CLASS::HookListBox()
{
    if (!m_hWnd)
        return;
    RemoveStyle(LBS_SORT);
    // A list box that is already ours only changes hands.
    m_lpfnPrevProc = InstallSubclass(m_hWnd, ListSubclass(&SubclassProc), this);
}

// A list box that outlives its control is given back its own procedure.
void CTRL_LISTBOX_CLASS::Unhook()
{
    const WND_SUBCLASS sub = ListSubclass(&SubclassProc);
    // Another control object may have taken the list box over since, and its subclassing must
    // stay. IsWindow covers a handle whose window is already gone.
    if (!m_hWnd || !IsWindow(m_hWnd) || GetSubclassOwner(m_hWnd, sub) != this)
        return;
    RemoveSubclass(m_hWnd, sub);
}

LRESULT CALLBACK CTRL_LISTBOX_CLASS::SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const WND_SUBCLASS sub = ListSubclass(&SubclassProc);
    auto* lpCtrl = static_cast<CTRL_LISTBOX_CLASS*>(GetSubclassOwner(hWnd, sub));
    // The list box handles the message first, so the top row read below is the one after
    // scrolling.
    LRESULT lResult = CallSubclassPrev(hWnd, sub, uMsg, wParam, lParam);
    // The first visible row after the user scrolled comes back after every refill.
    if (lpCtrl && (uMsg == WM_VSCROLL || uMsg == WM_MOUSEWHEEL))
        lpCtrl->m_nTopIndex = static_cast<int32_t>(SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0));
    return lResult;
}

void CTRL_LISTBOX_CLASS::ResetRows()
{
    SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
}

void CTRL_LISTBOX_CLASS::AddRow(const std::string& strText)
{
    SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

void CTRL_LISTBOX_CLASS::WriteSelection(const LIST_SELECTION& sel)
{
    if (!m_hWnd)
        return;
    if (sel.m_bMultiSel) {
        int nRows = GetListCount();
        // Row -1 addresses every row: the old selection is wiped before the flagged rows are set
        // one by one.
        SendMessageA(m_hWnd, LB_SETSEL, FALSE, -1);
        // The flags may be more or fewer than the rows, for instance after the data shrank, so the
        // loop ends at the shorter of the two.
        for (int i = 0; i < static_cast<int>(sel.m_vSelFlag.size()) && i < nRows; ++i) {
            if (sel.m_vSelFlag[i])
                SendMessageA(m_hWnd, LB_SETSEL, TRUE, i);
        }
        SendMessageA(m_hWnd, LB_SETANCHORINDEX, sel.m_nAnchor < nRows ? sel.m_nAnchor : -1, 0);
        if (sel.m_nCurSel >= 0 && sel.m_nCurSel < nRows)
            SendMessageA(m_hWnd, LB_SETCARETINDEX, sel.m_nCurSel, 0);
    } else {
        SendMessageA(m_hWnd, LB_SETCURSEL, sel.m_nCurSel, 0);
    }
    // Comes last because setting the selection or the caret can scroll the list to show that row.
    SendMessageA(m_hWnd, LB_SETTOPINDEX, m_nTopIndex, 0);
}

void CTRL_LISTBOX_CLASS::ReadSelection(LIST_SELECTION& sel, bool bPreferSelected)
{
    if (!sel.m_bMultiSel) {
        // LB_GETCURSEL gives -1 when no row is selected, and that value is kept as the current
        // row.
        sel.m_nCurSel = static_cast<int32_t>(SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0));
        return;
    }
    int nRows = GetListCount();
    sel.FitFlags(nRows);
    for (int i = 0; i < nRows; ++i)
        sel.m_vSelFlag[i] = SendMessageA(m_hWnd, LB_GETSEL, i, 0) > 0 ? 1 : 0;
    sel.m_nCurSel = static_cast<int32_t>(SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0));
    sel.m_nAnchor = static_cast<int32_t>(SendMessageA(m_hWnd, LB_GETANCHORINDEX, 0, 0));
    // The edit buffer shows a selected row, never an unselected caret row.
    if (bPreferSelected && !sel.IsFlagged(sel.m_nCurSel)) {
        // With the caret on unflagged row 5 and 2 as the first flagged row, current row, anchor
        // and caret all move to 2. With no row flagged, the caret row stays current.
        int nFirst = sel.FirstFlagged();
        if (nFirst >= 0) {
            sel.m_nCurSel = sel.m_nAnchor = nFirst;
            SendMessageA(m_hWnd, LB_SETCARETINDEX, nFirst, 0);
            SendMessageA(m_hWnd, LB_SETANCHORINDEX, nFirst, 0);
        }
    }
}

int CTRL_LISTBOX_CLASS::RowAtPoint(POINT ptScreen)
{
    if (!m_hWnd || !m_lpOwner)
        return -1;
    if (m_lpOwner->GetActiveCompareWindow(GetActiveWindow()) != m_hOwnerWnd || !m_hOwnerWnd)
        return -1;
    if (!HitTest(ptScreen))
        return -1;
    // Read again because SubclassProc notes only scroll bar and wheel movement; the keyboard can
    // scroll the list as well.
    m_nTopIndex = static_cast<int32_t>(SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0));
    RECT rc{};
    GetWindowRect(m_hWnd, &rc);
    // With top row 10 and a click 40 pixels below the window's top edge, (40 - 2) / 12 gives 3, so
    // the row is 13.
    int nRow = m_nTopIndex + (ptScreen.y - rc.top - LIST_ROW_TOP) / LIST_ROW_HEIGHT;
    if (nRow < 0 || nRow >= GetListCount())
        return -1;
    return nRow;
}

void CTRL_LISTBOX_CLASS::MarkClickedRow(LIST_SELECTION& sel, int nRow)
{
    if (sel.m_bMultiSel) {
        sel.FitFlags(GetListCount());
        // A click on a flagged row keeps all flags, so a command that follows applies to the whole
        // selection. nRow must be an existing row, as RowAtPoint ensures.
        if (!sel.IsFlagged(nRow)) {
            sel.ClearFlags();
            sel.m_vSelFlag[nRow] = 1;
        }
        sel.m_nAnchor = nRow;
    }
    sel.m_nCurSel = nRow;
    WriteSelection(sel);
}

void CTRL_LISTBOX_CLASS::NotifySelChange()
{
    // A list box sends no LBN_SELCHANGE for a selection set by messages, so the owner is told
    // here. The owner has handled it by the time this returns.
    SendMessageA(m_hOwnerWnd, WM_COMMAND, MAKEWPARAM(m_wId, LBN_SELCHANGE), 0);
}

void CTRL_LISTBOX_CLASS::SendKeyCommands(WPARAM wVirtKey, int bCtrl)
{
    WORD wIds[LIST_COMMAND_COUNT];
    // One key may stand for several commands; they are sent in the order found, each finished
    // before the next.
    int n = GetListKeyCommands(m_wAccelId, wVirtKey, bCtrl, wIds);
    for (int i = 0; i < n; ++i)
        SendMessageA(m_hOwnerWnd, WM_COMMAND, MAKEWPARAM(wIds[i], 0), 0);
}

bool CTRL_LISTBOX_CLASS::HoldDrawing()
{
    // False tells the caller not to end the freeze either: whoever turned drawing off turns it on
    // again.
    if (m_bFrozen || !m_hWnd)
        return false;
    SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    m_bFrozen = true;
    return true;
}

void CTRL_LISTBOX_CLASS::OnFrozen()
{
    // Only the flag is set, since the dialog has already sent WM_SETREDRAW by itself.
    m_bFrozen = true;
}

void CTRL_LISTBOX_CLASS::EndFrozen()
{
    if (m_bFrozen && m_hWnd)
        EndRedraw();
}

void CTRL_LISTBOX_CLASS::EndRedraw()
{
    m_bFrozen = false;
    SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    // Changes made while drawing was off were not painted, so the whole list box is repainted.
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTRL_LISTBOX_CLASS::KeepMarkedRow(const LIST_SELECTION& sel)
{
    if (!m_hWnd)
        return;
    if (!sel.m_bMultiSel)
        SendMessageA(m_hWnd, LB_SETCURSEL, sel.m_nCurSel, 0);
    else if (sel.IsFlagged(sel.m_nCurSel))
        SendMessageA(m_hWnd, LB_SETSEL, TRUE, sel.m_nCurSel);
}
