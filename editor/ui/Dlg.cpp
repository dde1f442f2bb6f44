// Dialog base class: creation from templates, registration of modeless dialogs, message and command routing, value transfer.
#include "editor/ui/Dlg.h"

#include <cstdio>
#include <cstdlib>

#include "editor/ui/Subclass.h"
#include "editor/ui/WndList.h"
#include "foundation/MessageBox.h"

namespace {

// Read when a dialog installs its own bars, so a change through SetDlgScrollBarIds reaches only
// bars installed afterwards.
WORD s_wHScrollId = IDC_HSCROLL;
WORD s_wVScrollId = IDC_VSCROLL;

// The dialog's subclassing; its procedure is DLG_CLASS::SubclassProc.
WND_SUBCLASS DlgSubclass(WNDPROC lpfnProc)
{
    return {"DLG_CLASS", "DLG_CLASS_PREV", lpfnProc};
}

// Calls since the last step of the four view edges (left, right, top, bottom).
int s_nEdgeCount[4] = {0, 0, 0, 0};

// A drag this far outside an edge scrolls on every call; nearer, on every 8th.
constexpr int EDGE_FAR = 32;
constexpr int EDGE_SLOW_CALLS = 8;

VECTOR_CLASS<const DLG_CATALOG_ENTRY*>& Catalog()
{
    // Built on first use, because catalogue entries add themselves from their constructors, which
    // for global entries may run before this file's own globals are set up.
    static VECTOR_CLASS<const DLG_CATALOG_ENTRY*> s_vCatalog;
    return s_vCatalog;
}

// Counts a call for one edge; true when the bar steps now.
bool EdgeStepDue(int nEdge, int nDistance)
{
    // Far outside, the count also restarts, so a drag that comes nearer again waits the full
    // number of calls.
    if (nDistance > EDGE_FAR) {
        s_nEdgeCount[nEdge] = 0;
        return true;
    }
    // At a distance of 10, seven calls return false and the eighth returns true and starts the
    // count again.
    if (++s_nEdgeCount[nEdge] < EDGE_SLOW_CALLS)
        return false;
    s_nEdgeCount[nEdge] = 0;
    return true;
}

// -1, 0 or +1 for a coordinate against [0, nSize), with the edge it passed.
int EdgeDirection(int nCoord, int nSize, int nLowEdge, int* lpEdge, int* lpDistance)
{
    // For a size of 320, coordinate -5 gives -1 with distance 5, and 320 gives +1 with distance 1.
    // The low edge is 0 for the horizontal pair and 2 for the vertical one, the high edge one
    // more.
    if (nCoord < 0) {
        *lpEdge = nLowEdge;
        *lpDistance = -nCoord;
        return -1;
    }
    if (nCoord >= nSize) {
        *lpEdge = nLowEdge + 1;
        *lpDistance = nCoord - nSize + 1;
        return 1;
    }
    // Inside the view, edge and distance are left unwritten, so callers test the direction first.
    return 0;
}

}  // namespace

void SetDlgScrollBarIds(WORD wHorz, WORD wVert)
{
    s_wHScrollId = wHorz;
    s_wVScrollId = wVert;
}

WORD GetDlgScrollBarId(int bVertical)
{
    return bVertical ? s_wVScrollId : s_wHScrollId;
}

void ReportNoResources()
{
    ECMSP("システムリソース不足です！");
    MessageBeep(MB_OK);
    // Posted, not sent, so the code that ran into the shortage can return before the main window
    // closes.
    if (HWND hMain = GetEndWindow())
        PostMessageA(hMain, WM_CLOSE, 0, 0);
}

void ReportMissingCtrlId(WORD wId)
{
    ECMSP("コントロールID 【%u】 が見つかりません！", static_cast<unsigned>(wId));
    RequestProgramEnd();
}

// ---------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------

DLG_CATALOG_ENTRY::DLG_CATALOG_ENTRY(WORD wTemplate, const char* szClassName, DLG_MAKER pfn)
    : wTemplateId(wTemplate), szName(szClassName), pfnMake(pfn)
{
    // Only the address is stored, so an entry must live as long as the catalogue is searched.
    Catalog().push_back(this);
}

const DLG_CATALOG_ENTRY* FindDlgClass(WORD wTemplateId)
{
    // Entries are searched in the order they registered; if two share a template id, the earlier
    // one is found.
    for (const DLG_CATALOG_ENTRY* lpEntry : Catalog()) {
        if (lpEntry->wTemplateId == wTemplateId)
            return lpEntry;
    }
    return nullptr;
}

int GetDlgClassCount()
{
    return static_cast<int>(Catalog().size());
}

const DLG_CATALOG_ENTRY* GetDlgClass(int nIndex)
{
    // The index counts in order of registration, from 0 up to GetDlgClassCount() - 1.
    return Catalog().At(nIndex);
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

DLG_CLASS::DLG_CLASS(WORD wTemplateId, DLG_CLASS* lpParent, int nKind, WND_LIST_CLASS* lpWndList)
{
    Construct(wTemplateId, lpParent, nKind, lpWndList);
}

DLG_CLASS::DLG_CLASS(WORD wTemplateId, DLG_CLASS* lpParent, int nKind, WND_LIST_CLASS* lpWndList,
                     WND_CLASS* lpAnchor, int bCentre)
    : WND_CLASS(lpAnchor, bCentre)
{
    Construct(wTemplateId, lpParent, nKind, lpWndList);
}

void DLG_CLASS::Construct(WORD wTemplateId, DLG_CLASS* lpParent, int nKind, WND_LIST_CLASS* lpWndList)
{
    m_nKind = nKind;
    m_bModeless = 0;
    m_nOpenFlags = 0;
    m_lpfnPrevProc = nullptr;
    m_nResult = 0;
    m_lpParentClass = lpParent;
    m_lpSheet = nullptr;
    m_nDlgFlag = 0;
    m_bLoading = 0;
    m_bMouseTrack = 0;
    m_VScroll.m_Setup.nBar = SB_VERT;
    // The parent's window handle is read at this moment, so the parent should already have its
    // window when the child object is constructed.
    SetCreateParams(wTemplateId, lpParent ? lpParent->m_hWnd : nullptr, lpWndList);
}

DLG_CLASS::~DLG_CLASS()
{
    // A window left without its object would call into freed memory.
    if (m_hWnd && IsWindow(m_hWnd)) {
        // The subclassing goes and m_hWnd is cleared before the window is destroyed, so nothing
        // that runs during destruction finds this object through them.
        Unsubclass();
        HWND hWnd = m_hWnd;
        m_hWnd = nullptr;
        if (m_bModeless)
            DestroyWindow(hWnd);
        // A modal window is not destroyed here and so brings no WM_DESTROY; the other windows are
        // given back directly.
        SetOthers(m_nOpenFlags, 1);
    }
    m_vCtrl.clear();
}

// ---------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------

// Open flag 2 hides (bOn 0) or shows again every registered window, flag 4
// disables or enables them; once they are back, the window this dialog was
// opened from is in front again.
void DLG_CLASS::SetOthers(int nFlags, int bOn)
{
    // Without a window list, or with neither flag set, the other windows are left alone.
    if (!m_lpWndList || !(nFlags & (DLG_OPEN_HIDE_OTHERS | DLG_OPEN_DISABLE_OTHERS)))
        return;
    if (bOn) {
        m_lpWndList->RestoreAll(nFlags & DLG_OPEN_HIDE_OTHERS, nFlags & DLG_OPEN_DISABLE_OTHERS, m_hParentWnd);
        return;
    }
    // The two flags are independent: with both set, the windows are hidden and disabled.
    if (nFlags & DLG_OPEN_HIDE_OTHERS)
        m_lpWndList->ShowAll(0);
    if (nFlags & DLG_OPEN_DISABLE_OTHERS)
        m_lpWndList->EnableAll(0);
}

INT_PTR DLG_CLASS::DoModal(int nFlags)
{
    // A second call while the window is open returns 0, the same value a cancelled dialog gives.
    if (m_hWnd)
        return 0;
    // With no window open, this only resets the result and drops bindings left from an earlier
    // opening.
    Close(0);
    m_bModeless = 0;
    m_nOpenFlags = nFlags;
    // The others go before the dialog exists, since the next call returns only once it is closed.
    // Create does this after creation instead.
    SetOthers(nFlags, 0);
    INT_PTR nResult = DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplateId), m_hParentWnd, m_lpfnStaticProc, 0);
    m_hWnd = nullptr;
    // Also runs when the dialog could not be created, so the other windows do not stay hidden or
    // disabled.
    SetOthers(nFlags, 1);
    return nResult;
}

int DLG_CLASS::Create(int nFlags, int bShow)
{
    Close(0);
    // Close does not clear m_hWnd itself; if the handle is still set after it, no second window is
    // made.
    if (m_hWnd)
        return 0;
    // Keep what a failed creation must give back untouched.
    int32_t bOldModeless = m_bModeless;
    int32_t nOldFlags = m_nOpenFlags;
    HWND hOldFocus = GetFocus();
    // Mode and flags must be set before the call below: WM_INITDIALOG arrives inside it, and
    // OnInitDialog registers the dialog only when m_bModeless is set.
    m_bModeless = 1;
    m_nOpenFlags = nFlags;
    HWND hWnd = CreateDialogParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplateId), m_hParentWnd, m_lpfnStaticProc, 0);
    if (!hWnd) {
        // Nothing was hidden or disabled yet; the dialog never joined the registry.
        m_bModeless = bOldModeless;
        m_nOpenFlags = nOldFlags;
        m_hWnd = nullptr;
        // OnInitDialog may have bound controls before creation failed; their window handles are of
        // no use now.
        m_vCtrl.clear();
        if (hOldFocus && IsWindow(hOldFocus) && GetFocus() != hOldFocus)
            SetFocus(hOldFocus);
        ECMSP("システムリソース不足です！");
        Report("ダイアログ %u を作成できません", static_cast<unsigned>(m_wTemplateId));
        MessageBeep(MB_OK);
        return 0;
    }
    m_hWnd = hWnd;
    // The others go once this dialog stands; it has joined the registry itself, so it stays as it is.
    SetOthers(nFlags, 0);
    // This dialog is registered by now and was disabled along with the rest, so it is enabled
    // again.
    if (nFlags & DLG_OPEN_DISABLE_OTHERS)
        SetEnabled(1);
    Show(bShow);
    return 1;
}

void DLG_CLASS::Close(INT_PTR nResult)
{
    m_nResult = nResult;
    // Bindings go first, so messages that arrive while the window is being destroyed reach no
    // control. Anything that needs the controls, such as StoreAll, has to run before Close.
    m_vCtrl.clear();
    m_vOffAtChange.clear();
    if (!m_hWnd)
        return;
    // A modal dialog must end through EndDialog, which hands nResult to DoModal; its window goes
    // only after the running handler returns. For a modeless one the result is found in m_nResult.
    if (m_bModeless)
        DestroyWindow(m_hWnd);
    else
        EndDialog(m_hWnd, nResult);
}

void DLG_CLASS::RestoreOtherWindows()
{
    SetOthers(m_nOpenFlags, 1);
}

// ---------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------

void DLG_CLASS::OnInitDialog(WPARAM, LPARAM)
{
    // One object can be opened several times, and AddCtrl only appends, so each opening starts
    // with empty lists.
    m_vCtrl.clear();
    m_vOffAtChange.clear();
    m_vBindFault.clear();
    if (m_bModeless)
        Register();
    Subclass();
    RefreshStyle();
    if (m_nOwnScroll & OWN_SCROLL_HORZ)
        InstallOwnScrollBar(m_HScroll, 0);
    if (m_nOwnScroll & OWN_SCROLL_VERT)
        InstallOwnScrollBar(m_VScroll, 1);
    m_bShownOnce = 0;
    PlaceWindow();
    // A failed hook is reported, but the dialog still opens.
    if (!m_Hook.Install(m_hWnd, m_bModeless, 0))
        ErrorBox("KeyboardHookに失敗!");
    TrackCursor(0, MOUSE_SAMPLE_ALL);
    // Previous and current position start out equal, so the first comparison sees no movement.
    m_PrevCursor = m_Cursor;
    // The high bit means the button is down now. A right button still held from before the dialog
    // opened leaves the click unarmed.
    m_bRClickArmed = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? 0 : 1;
    // A zero width means no size was requested, and the template's size is kept.
    if (m_rcRequest.right) {
        ResizeClient(m_rcRequest.right, m_rcRequest.bottom);
        // Grown to its own size, it may reach past the work area where it was placed.
        KeepInWorkArea();
    }
}

// Every window of the object carries the property; the subclassing only passes messages on.
void DLG_CLASS::Subclass()
{
    if (m_hWnd)
        m_lpfnPrevProc = InstallSubclass(m_hWnd, DlgSubclass(&SubclassProc), this);
}

void DLG_CLASS::Unsubclass()
{
    RemoveSubclass(m_hWnd, DlgSubclass(&SubclassProc));
}

LRESULT CALLBACK DLG_CLASS::SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CallSubclassPrev(hWnd, DlgSubclass(&SubclassProc), uMsg, wParam, lParam);
}

void DLG_CLASS::InstallOwnScrollBar(CTRL_SCROLL_CLASS& bar, int bVertical)
{
    CTRL_SCROLL_SETUP setup{};
    setup.wId = GetDlgScrollBarId(bVertical);
    setup.nBar = bVertical ? SB_VERT : SB_HORZ;
    bar.m_Setup = setup;
    // Install comes before AddCtrl and the placing, because both look at the bar's window handle.
    bar.Install(this, setup);
    AddCtrl(&bar);
    PlaceOwnScrollBars();
    bar.SetPos(0);
}

void DLG_CLASS::PlaceOwnScrollBars()
{
    // For a view at (10, 10) of 320 by 240, the horizontal bar starts at (10, 250) and is 320
    // wide; the vertical one starts at (330, 10) and is 240 high. A bar with no window yet is
    // skipped.
    if (m_HScroll.m_hWnd && (m_nOwnScroll & OWN_SCROLL_HORZ))
        SetWindowPos(m_HScroll.m_hWnd, nullptr, m_nViewX, m_nViewY + m_nViewHeight, m_nViewWidth,
                     GetSystemMetrics(SM_CYHSCROLL), SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_VScroll.m_hWnd && (m_nOwnScroll & OWN_SCROLL_VERT))
        SetWindowPos(m_VScroll.m_hWnd, nullptr, m_nViewX + m_nViewWidth, m_nViewY, GetSystemMetrics(SM_CXVSCROLL),
                     m_nViewHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------

void DLG_CLASS::AddCtrl(CTRL_CLASS* lpCtrl)
{
    // The list holds a plain pointer and does not own the control, which must outlive its entry. A
    // control that fails the check below stays in the list.
    m_vCtrl.push_back(lpCtrl);
    CheckBinding(lpCtrl);
}

HWND DLG_CLASS::GetItem(WORD wId) const
{
    // Bound controls are asked first; an id that is not bound, or bound without a window, is
    // looked up in the dialog itself.
    for (const CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_wId == wId && lpCtrl->m_hWnd)
            return lpCtrl->m_hWnd;
    }
    return m_hWnd ? GetDlgItem(m_hWnd, wId) : nullptr;
}

// A bound id missing from the template (or on another kind of item) would otherwise fail silently.
void DLG_CLASS::CheckBinding(const CTRL_CLASS* lpCtrl)
{
    if (!m_hWnd)
        return;
    // Zeroed, so szClass stays empty when the control has no window, and the log line then says
    // "missing".
    DLG_BIND_FAULT fault{};
    fault.wId = lpCtrl->m_wId;
    fault.nType = lpCtrl->m_nType;
    if (lpCtrl->m_hWnd) {
        GetClassNameA(lpCtrl->m_hWnd, fault.szClass, sizeof(fault.szClass));
        if (IsCtrlWindowClass(lpCtrl->m_nType, fault.szClass))
            return;
    }
    // A fault is recorded and logged, but the dialog goes on.
    m_vBindFault.push_back(fault);
    ECSP("dialog %u: control %u (type %d) %s", static_cast<unsigned>(m_wTemplateId), static_cast<unsigned>(fault.wId),
         static_cast<int>(fault.nType), fault.szClass[0] ? fault.szClass : "missing");
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

INT_PTR DLG_CLASS::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The disabled controls must be noted before the base class handles the command;
    // EndAuthorChange afterwards finds those that it enabled.
    const bool bAuthorChange = uMsg == WM_COMMAND && BeginAuthorChange(wParam);
    INT_PTR nResult = WND_CLASS::WndProc(hWnd, uMsg, wParam, lParam);
    if (bAuthorChange)
        EndAuthorChange();
    // While the mouse is tracked, focus that landed on one of the dialog's own scroll bars is
    // passed on to the view picture after the message.
    if (m_bMouseTrack && m_ViewPicture.m_hWnd) {
        HWND hFocus = GetFocus();
        if (hFocus && (hFocus == m_HScroll.m_hWnd || hFocus == m_VScroll.m_hWnd))
            SetFocus(m_ViewPicture.m_hWnd);
    }
    switch (uMsg) {
    case WM_DESTROY:
        RestoreOtherWindows();
        break;
    case WM_COMMAND:
        // Every command begins by turning the lists' drawing off; a handler
        // that returned before redrawing them must not leave them blank.
        // (A command refused while another runs leaves that one's lists be.)
        if (!m_bInCommand) {
            // Loops over a copy: a control's handler may close the dialog, and Close empties
            // m_vCtrl. The other loops over a copied list below have the same need.
            for (CTRL_CLASS* lpCtrl : VECTOR_CLASS<CTRL_CLASS*>(m_vCtrl))
                lpCtrl->EndFrozen();
        }
        break;
    case WM_SIZE:
        PlaceOwnScrollBars();
        break;
    case WM_SHOWWINDOW:
        // Whatever moved or sized the dialog after its placement, it opens inside the work area.
        if (wParam && !m_bShownOnce) {
            m_bShownOnce = 1;
            KeepInWorkArea();
        }
        break;
    case WM_NOTIFY:
        // The first control that takes the notification ends the search.
        for (CTRL_CLASS* lpCtrl : VECTOR_CLASS<CTRL_CLASS*>(m_vCtrl)) {
            if (lpCtrl->OnNotify(wParam, lParam))
                break;
        }
        break;
    case WM_KEYDOWN:
        OnDlgKeyDown(wParam, lParam);
        break;
    case WM_INITDIALOG:
        // Set here because the creating call has not returned yet, and OnInitDialog already needs
        // the handle.
        m_hWnd = hWnd;
        // OnInitDialog samples the cursor itself, once.
        ++m_nOwnWrites;
        OnInitDialog(wParam, lParam);
        --m_nOwnWrites;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnDlgScroll(uMsg, wParam, lParam);
        break;
    case WM_HOOK_DIALOGKEY:
        // Sent back in as WM_KEYDOWN, so a key caught by the hook takes the same path to
        // OnDlgKeyDown as an ordinary one.
        SendMessageA(hWnd, WM_KEYDOWN, wParam, lParam);
        break;
    }
    return nResult;
}

void DLG_CLASS::OnDlgKeyDown(WPARAM wParam, LPARAM lParam)
{
    struct KEY_SCROLL
    {
        WPARAM wKey;
        UINT uMsg;
        WPARAM wCode;
    };
    // End and Home move the horizontal bar by a page; only Page Up, Page Down and the up and down
    // arrows move the vertical one.
    static const KEY_SCROLL s_Keys[] = {
        {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},     {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
        {VK_END, WM_HSCROLL, SB_PAGERIGHT},    {VK_HOME, WM_HSCROLL, SB_PAGELEFT},
        {VK_LEFT, WM_HSCROLL, SB_LINELEFT},    {VK_UP, WM_VSCROLL, SB_LINEUP},
        {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT},  {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    };
    for (const KEY_SCROLL& k : s_Keys) {
        if (k.wKey != wParam)
            continue;
        HWND hBar = k.uMsg == WM_HSCROLL ? m_HScroll.m_hWnd : m_VScroll.m_hWnd;
        // Posted, so the scrolling happens after this key has been handled in full.
        PostMessageA(m_hWnd, k.uMsg, k.wCode, reinterpret_cast<LPARAM>(hBar));
        break;
    }
    // Modeless dialogs get their keys through accelerators.
    if (m_bModeless)
        return;
    int bCtrl = cHook::GetCtrlState();
    for (CTRL_CLASS* lpCtrl : VECTOR_CLASS<CTRL_CLASS*>(m_vCtrl))
        lpCtrl->OnKeyDown(wParam, lParam, bCtrl);
}

void DLG_CLASS::OnDlgScroll(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CTRL_SCROLL_CLASS& bar = uMsg == WM_HSCROLL ? m_HScroll : m_VScroll;
    // The view is painted again only when the bar reports that the code applied to it.
    if (bar.m_hWnd && bar.ApplyScrollCode(wParam, lParam))
        OnPaint();
    for (CTRL_CLASS* lpCtrl : VECTOR_CLASS<CTRL_CLASS*>(m_vCtrl)) {
        if (lpCtrl->OnScroll(wParam, lParam))
            break;
    }
}

void DLG_CLASS::OnCommand(WPARAM wParam, LPARAM lParam)
{
    WORD wId = LOWORD(wParam);
    WORD wCode = HIWORD(wParam);
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        // A control with the right id but no use for this notification does not end the loop, so a
        // later one with the same id can still take it.
        if (lpCtrl->m_wId != wId)
            continue;
        int nType = lpCtrl->m_nType;
        bool bEdit = nType == CTRL_TYPE_EDITVAL || nType == CTRL_TYPE_EDITSTR;
        // EN_UPDATE comes with every edit of the text, so a bound edit follows the typing and does
        // not wait until the focus leaves.
        if ((bEdit && wCode == EN_UPDATE) || (nType == CTRL_TYPE_COMBO && wCode == CBN_SELCHANGE) ||
            (nType == CTRL_TYPE_LIST && wCode == LBN_SELCHANGE)) {
            lpCtrl->OnChange();
            break;
        }
        if ((bEdit && wCode == EN_KILLFOCUS) || (nType == CTRL_TYPE_LIST && wCode == LBN_KILLFOCUS)) {
            lpCtrl->OnKillFocus();
            break;
        }
    }
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_nType != CTRL_TYPE_LIST)
            continue;
        // Runs for every command, after the control's own handler. A derived handler can then
        // refill its lists unseen and call RedrawList; WndProc turns drawing on for any list still
        // frozen.
        SendMessageA(lpCtrl->m_hWnd, WM_SETREDRAW, FALSE, 0);
        lpCtrl->OnFrozen();
    }
}

// Gives the id when the command means the author changed or pressed a bound control, else 0. Lists
// are not among the cases, so choosing a row does not count as a change.
WORD DLG_CLASS::FindChangedCtrl(WPARAM wParam) const
{
    WORD wId = LOWORD(wParam);
    WORD wCode = HIWORD(wParam);
    for (const CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_wId != wId)
            continue;
        switch (lpCtrl->m_nType) {
        case CTRL_TYPE_BUTTON:
            if (wCode == BN_CLICKED)
                return wId;
            break;
        case CTRL_TYPE_EDITVAL:
        case CTRL_TYPE_EDITSTR:
            if (wCode == EN_UPDATE)
                return wId;
            break;
        case CTRL_TYPE_CHECK:
        case CTRL_TYPE_SLIDER:
            // Check boxes and sliders count with any notification code.
            return wId;
        case CTRL_TYPE_COMBO:
            if (wCode == CBN_SELCHANGE)
                return wId;
            break;
        }
    }
    return 0;
}

void DLG_CLASS::RedrawList()
{
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_nType == CTRL_TYPE_LIST)
            lpCtrl->Redraw();
    }
}

// ---------------------------------------------------------------------------
// Value transfer
// ---------------------------------------------------------------------------

int DLG_CLASS::LoadAll()
{
    return LoadAllExcept(nullptr);
}

int DLG_CLASS::LoadAllExcept(const CTRL_CLASS* lpExcept)
{
    for (CTRL_CLASS* lpCtrl : VECTOR_CLASS<CTRL_CLASS*>(m_vCtrl)) {
        // Compared by id, not by address, so every control with that id is left out.
        if (lpExcept && lpCtrl->m_wId == lpExcept->m_wId)
            continue;
        // What it shows now is the program's value, not one the author's change brought.
        ForgetOffAtChange(lpCtrl);
        // Writing a value can make the control notify the dialog at once; the flag tells
        // BeginAuthorChange that this is not the author's doing. It is set for each control in
        // turn.
        m_bLoading = 1;
        ++m_nOwnWrites;
        lpCtrl->Load();
        --m_nOwnWrites;
        m_bLoading = 0;
    }
    // Counts all bound controls, the one left out included.
    return static_cast<int>(m_vCtrl.size());
}

void DLG_CLASS::StoreAll()
{
    // Each control decides in its own Store whether it writes; a list, for one, does nothing while
    // its owner is loading.
    for (CTRL_CLASS* lpCtrl : VECTOR_CLASS<CTRL_CLASS*>(m_vCtrl))
        lpCtrl->Store();
}

// A command refused while another runs leaves that one's controls be; the
// program's own loading is no change of the author's.
bool DLG_CLASS::BeginAuthorChange(WPARAM wParam)
{
    if (m_bInCommand)
        return false;
    // Happens after the test for a running command, so a nested command cannot wipe the list that
    // the outer one still needs.
    m_vOffAtChange.clear();
    if (m_bLoading || !FindChangedCtrl(wParam))
        return false;
    // If ticking a box enables an edit field, the field is listed here while still disabled, and
    // EndAuthorChange then finds it enabled.
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_hWnd && !IsWindowEnabled(lpCtrl->m_hWnd))
            m_vOffAtChange.push_back(lpCtrl);
    }
    return true;
}

// A dialog that stores only on OK, or stored before its rules ran, finds the
// controls taken up when it stores next.
void DLG_CLASS::EndAuthorChange()
{
    // If the command closed the dialog, Close has emptied this list and nothing is noted.
    for (CTRL_CLASS* lpCtrl : m_vOffAtChange) {
        if (IsBroughtIntoUse(lpCtrl))
            lpCtrl->NoteBroughtIntoUse();
    }
    m_vOffAtChange.clear();
}

void DLG_CLASS::ForgetOffAtChange(const CTRL_CLASS* lpCtrl)
{
    for (size_t i = 0; i < m_vOffAtChange.size(); ++i) {
        if (m_vOffAtChange[i] == lpCtrl) {
            // Returning right after the erase matters, since the index and size no longer fit the
            // shortened list.
            m_vOffAtChange.erase(m_vOffAtChange.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool DLG_CLASS::IsBroughtIntoUse(const CTRL_CLASS* lpCtrl) const
{
    if (!lpCtrl->m_hWnd || !IsWindowEnabled(lpCtrl->m_hWnd))
        return false;
    // An enabled combo box with nothing selected returns -1 and does not count as taken up, as it
    // shows no choice yet.
    if (lpCtrl->m_nType == CTRL_TYPE_COMBO && SendMessageA(lpCtrl->m_hWnd, CB_GETCURSEL, 0, 0) < 0)
        return false;
    for (const CTRL_CLASS* lpOff : m_vOffAtChange) {
        if (lpOff == lpCtrl)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Helpers for derived dialogs
// ---------------------------------------------------------------------------

void DLG_CLASS::EdgeScroll(int* lpHorzPos, int* lpVertPos)
{
    // Both coordinates before any step: a step's messages sample the cursor again.
    int x = m_Cursor.nX;
    int y = m_Cursor.nY;
    int nEdge = 0, nDistance = 0;
    // With a view 320 wide, x = 360 lies 41 pixels outside and steps on every call, while x = 330
    // lies 11 outside and steps on every eighth.
    int nStep = EdgeDirection(x, m_nViewWidth, 0, &nEdge, &nDistance);
    if (nStep && EdgeStepDue(nEdge, nDistance)) {
        int nPos = m_HScroll.StepBy(nStep);
        // Written only when the bar steps, so the caller's variable keeps its value on all other
        // calls.
        if (lpHorzPos)
            *lpHorzPos = nPos;
    }
    // The 2 selects the counters for top and bottom, so both directions keep their own pace when
    // the cursor is past a corner.
    nStep = EdgeDirection(y, m_nViewHeight, 2, &nEdge, &nDistance);
    if (nStep && EdgeStepDue(nEdge, nDistance)) {
        int nPos = m_VScroll.StepBy(nStep);
        if (lpVertPos)
            *lpVertPos = nPos;
    }
}

void DLG_CLASS::SetZOrder(const WORD* lpIds)
{
    // The ids end with a 0, so an empty list is one that starts with 0.
    if (!lpIds || !*lpIds)
        return;
    HWND hPrev = GetDlgItem(m_hWnd, lpIds[0]);
    for (const WORD* lp = lpIds + 1; *lp; ++lp) {
        HWND hItem = GetDlgItem(m_hWnd, *lp);
        // Each item goes directly behind the one before it, so the ids run from front to back,
        // which is also the order of the Tab key.
        if (hItem && hPrev)
            SetWindowPos(hItem, hPrev, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // An id without an item breaks the chain: the next item stays where it is, and the ones
        // after it line up behind that one.
        hPrev = hItem;
    }
}

void DLG_CLASS::OnOkCancel(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    // Named with its class, so a derived OnCommand that calls OnOkCancel is not entered again.
    DLG_CLASS::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        // Must come before Close, which empties the list of controls that StoreAll goes through.
        StoreAll();
        Close(IDOK);
        break;
    case IDC_CANCEL:
        // Cancel closes without storing, and DoModal returns 0.
        Close(0);
        break;
    }
}

INT_PTR DLG_CLASS::CloseOnWmClose(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The message takes its normal way first; WM_CLOSE then closes the dialog with result 0, like
    // Cancel, whatever the handler returned.
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE) {
        Close(0);
        return 1;
    }
    // Any nonzero result becomes 1, the dialog procedure's sign that the message was handled.
    return nResult ? 1 : 0;
}
