// Control base and the simple controls: attaching to dialog items, placement, pictures and scroll bars.
#include "editor/ui/Ctrl.h"

#include <cstring>

#include "editor/ui/Dlg.h"
#include "editor/ui/Subclass.h"

namespace {

// Binds control objects to dialog items and wraps the Win32 calls that place, show, draw and
// scroll them. Attach looks up the item's window and records where it sits; methods called later
// work on the stored m_hWnd or on the owner window and id. Pictures add an off-screen surface that
// Present copies to the item. Scroll bars keep their range and page here but leave the position to
// Windows, so moves write a position and read it back. The table below lists the window classes
// each control type may sit on.
struct CTRL_WINDOW_CLASSES
{
    int nType;
    const char* szClasses;
};

// Labels are often group boxes and buttons are bound like labels to be retitled.
const CTRL_WINDOW_CLASSES s_CtrlClasses[] = {
    {CTRL_TYPE_LABEL, "Static|Button"},
    {CTRL_TYPE_BUTTON, "Button|Static"},
    {CTRL_TYPE_EDITVAL, "Edit"},
    {CTRL_TYPE_EDITSTR, "Edit"},
    {CTRL_TYPE_PICTURE, "Static"},
    {CTRL_TYPE_CHECK, "Button"},
    {CTRL_TYPE_COMBO, "ComboBox"},
    {CTRL_TYPE_LIST, "ListBox"},
    {CTRL_TYPE_SPIN, "msctls_updown32"},
    {CTRL_TYPE_SLIDER, "msctls_trackbar32"},
    {CTRL_TYPE_SCROLL, "ScrollBar"},
};

// The scroll bar's subclassing; its procedure is CTRL_SCROLL_CLASS::SubclassProc.
WND_SUBCLASS ScrollSubclass(WNDPROC lpfnProc)
{
    // Install and SubclassProc both get their description here, so the two name the same
    // subclassing.
    return {"CTRL_SCROLL_CLASS", "CTRL_SCROLL_CLASS_PREV", lpfnProc};
}

}  // namespace

const char* GetCtrlWindowClasses(int nType)
{
    for (const CTRL_WINDOW_CLASSES& c : s_CtrlClasses) {
        if (c.nType == nType)
            return c.szClasses;
    }
    // Not null, so IsCtrlWindowClass can walk the result unchecked: its loop ends at once and no
    // class is accepted.
    return "";
}

// Compares whole parts of the list, ignoring case. For a label and "button", "Static" has the
// right length but differs, then "Button" matches; "Edit" does not match a longer name that merely
// starts with it.
bool IsCtrlWindowClass(int nType, const char* szClass)
{
    const char* lp = GetCtrlWindowClasses(nType);
    size_t nLen = strlen(szClass);
    while (*lp) {
        const char* lpEnd = strchr(lp, '|');
        size_t nPart = lpEnd ? static_cast<size_t>(lpEnd - lp) : strlen(lp);
        if (nPart == nLen && _strnicmp(lp, szClass, nLen) == 0)
            return true;
        if (!lpEnd)
            break;
        lp = lpEnd + 1;
    }
    return false;
}

// ---------------------------------------------------------------------------
// CTRL_CLASS
// ---------------------------------------------------------------------------

CTRL_CLASS::CTRL_CLASS() : CTRL_CLASS(CTRL_TYPE_LABEL) {}

CTRL_CLASS::CTRL_CLASS(int nType)
    : m_hWnd(nullptr), m_lpfnPrevProc(nullptr), m_lpOwner(nullptr), m_hOwnerWnd(nullptr), m_nType(nType), m_wId(0),
      m_ptScreen{0, 0}, m_ptOwner{0, 0}, m_bBusy(0), m_bKeepUnshown(1), m_bUnshown(0)
{
}

CTRL_CLASS::~CTRL_CLASS() = default;

void CTRL_CLASS::Enable(int bEnable)
{
    EnableWindow(m_hWnd, bEnable ? TRUE : FALSE);
}

void CTRL_CLASS::Load() {}
void CTRL_CLASS::Store() {}
void CTRL_CLASS::OnChange() {}
bool CTRL_CLASS::OnNotify(WPARAM, LPARAM)
{
    return false;
}
bool CTRL_CLASS::OnScroll(WPARAM, LPARAM)
{
    return false;
}
void CTRL_CLASS::Unused1() {}
void CTRL_CLASS::Redraw() {}
void CTRL_CLASS::OnKillFocus() {}
void CTRL_CLASS::OnFrozen() {}
void CTRL_CLASS::EndFrozen() {}
void CTRL_CLASS::OnKeyDown(WPARAM, LPARAM, int) {}

// The owner, the positions and the unshown-value state stay as they were, so SetText still goes
// through this control's own m_hOwnerWnd.
void CTRL_CLASS::Assign(const CTRL_CLASS& other)
{
    m_hWnd = other.m_hWnd;
    m_wId = other.m_wId;
    m_strTip = other.m_strTip;
}

// A null dialog, one without a window or an id it lacks leaves m_hWnd null, and the recorded
// positions then keep their old values. The tip text is cleared, so it has to be set after
// attaching.
void CTRL_CLASS::Attach(DLG_CLASS* lpDlg, WORD wId)
{
    m_lpOwner = lpDlg;
    m_hOwnerWnd = lpDlg ? lpDlg->m_hWnd : nullptr;
    m_wId = wId;
    m_strTip.clear();
    m_hWnd = m_hOwnerWnd ? GetDlgItem(m_hOwnerWnd, wId) : nullptr;
    UpdatePos();
}

void CTRL_CLASS::UpdatePos()
{
    RECT rc{};
    if (!m_hWnd || !GetWindowRect(m_hWnd, &rc))
        return;
    m_ptScreen = POINT{rc.left, rc.top};
    if (!m_hOwnerWnd || !m_lpOwner)
        return;
    RECT rcOwner{};
    GetWindowRect(m_hOwnerWnd, &rcOwner);
    // Distance from the owner's inner corner, which is the form SetWindowPos takes for a child. An
    // item at screen x 130 in a dialog at 100 with nLeft 8 gets 130 - 8 - 100 = 22.
    m_ptOwner.x = rc.left - m_lpOwner->m_Frame.nLeft - rcOwner.left;
    m_ptOwner.y = rc.top - m_lpOwner->m_Frame.nTop - rcOwner.top;
}

void CTRL_CLASS::MoveTo(int x, int y)
{
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdatePos();
}

void CTRL_CLASS::Resize(int nWidth, int nHeight)
{
    if (!m_hWnd)
        return;
    // The call below passes a position as well as a size, so a stale m_ptOwner would move the item
    // while resizing it.
    UpdatePos();
    SetWindowPos(m_hWnd, nullptr, m_ptOwner.x, m_ptOwner.y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Points on all four edges count as inside, and a hidden item is hit like a visible one.
bool CTRL_CLASS::HitTest(POINT ptScreen) const
{
    RECT rc{};
    if (!m_hWnd || !GetWindowRect(m_hWnd, &rc))
        return false;
    return rc.left <= ptScreen.x && ptScreen.x <= rc.right && rc.top <= ptScreen.y && ptScreen.y <= rc.bottom;
}

void CTRL_CLASS::Show(int bShow)
{
    ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

// Clears only the given bits. The window is not told to recalculate its frame, so a change of
// border styles does not show by this call alone.
void CTRL_CLASS::RemoveStyle(DWORD dwBits)
{
    if (!m_hWnd)
        return;
    LONG_PTR lStyle = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, lStyle & ~static_cast<LONG_PTR>(dwBits));
}

void CTRL_CLASS::SetText(const char* szText)
{
    SetDlgItemTextA(m_hOwnerWnd, m_wId, szText);
}

void CTRL_CLASS::SetWindowText(const char* szText)
{
    ::SetWindowTextA(m_hWnd, szText);
}

// Sends a list-box message, so the count means something only for a control on a ListBox.
int CTRL_CLASS::GetListCount() const
{
    return static_cast<int>(SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0));
}

// Asks the owner only while the value is unshown and no such note exists. Once noted, the answer
// holds until NoteUnshown resets it, so later calls do not ask again.
void CTRL_CLASS::TakeUpIfBroughtIntoUse()
{
    if (m_bUnshown && !m_bBroughtIn && m_lpOwner && m_lpOwner->IsBroughtIntoUse(this))
        NoteBroughtIntoUse();
}

bool CTRL_CLASS::IsOwnerLoading() const
{
    return m_lpOwner && m_lpOwner->IsLoading();
}

// ---------------------------------------------------------------------------
// CTRL_PICTURE_CLASS
// ---------------------------------------------------------------------------

CTRL_PICTURE_CLASS& CTRL_PICTURE_CLASS::operator=(const CTRL_PICTURE_CLASS& other)
{
    // Without this test, assigning a picture to itself would destroy its own surfaces. Otherwise
    // they go because they belong to the window held before; Present does nothing until Attach
    // makes new ones.
    if (this != &other) {
        CTRL_CLASS::operator=(other);
        m_Setup = other.m_Setup;
        m_WndSurface.Destroy();
        m_DrawSurface.Destroy();
    }
    return *this;
}

CTRL_PICTURE_CLASS::~CTRL_PICTURE_CLASS()
{
    m_WndSurface.Destroy();
    m_DrawSurface.Destroy();
}

void CTRL_PICTURE_CLASS::Attach(DLG_CLASS* lpDlg, const CTRL_PICTURE_SETUP& setup)
{
    CTRL_CLASS::Attach(lpDlg, setup.wId);
    // Released before the window test, so a failed attach leaves nothing that Present could draw
    // to the former item.
    m_WndSurface.Destroy();
    m_DrawSurface.Destroy();
    if (!m_hWnd)
        return;
    m_WndSurface.AttachWindowDC(m_hWnd);
    int nWidth = setup.nWidth;
    int nHeight = setup.nHeight;
    // Both sizes are needed: if either is zero, the item keeps its size and the surface takes its
    // client area.
    if (nWidth && nHeight) {
        // Only the size changes: a position taken from the dialog's window
        // rectangle would shift the item by the caption and the frame.
        SetWindowPos(m_hWnd, nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        RECT rc{};
        ::GetClientRect(m_hWnd, &rc);
        nWidth = rc.right;
        nHeight = rc.bottom;
    }
    if (setup.x != -1 && setup.y != -1) {
        // A box of 4 by 8 dialog units maps to the dialog's base size in pixels. With a base width
        // of 6, x = 10 becomes 10 * 6 / 4 = 15 pixels.
        RECT rcUnits{0, 0, 4, 8};
        MapDialogRect(m_hOwnerWnd, &rcUnits);
        MoveTo(setup.x * rcUnits.right / 4, setup.y * rcUnits.bottom / 8);
    }
    m_DrawSurface.Create(nWidth, nHeight, 32, 0);
}

void CTRL_PICTURE_CLASS::Present()
{
    if (m_WndSurface.IsEmpty() || m_DrawSurface.IsEmpty())
        return;
    BitBlt(m_WndSurface.GetHDC(), 0, 0, m_DrawSurface.GetWidth(), m_DrawSurface.GetHeight(),
           m_DrawSurface.GetHDC(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// CTRL_SCROLL_CLASS
// ---------------------------------------------------------------------------

HWND CTRL_SCROLL_CLASS::BarWindow() const
{
    // The handle is read through the pointer at each call, so the owner window may be created or
    // replaced later; the variable itself must outlive its use here.
    return m_lphBarOwner ? *m_lphBarOwner : m_hWnd;
}

int CTRL_SCROLL_CLASS::BarKind() const
{
    return m_lphBarOwner ? m_nBar : SB_CTL;
}

void CTRL_SCROLL_CLASS::Install(DLG_CLASS* lpDlg, const CTRL_SCROLL_SETUP& setup)
{
    Attach(lpDlg, setup.wId);
    m_lphBarOwner = setup.lphBarOwner;
    m_nBar = setup.nBar;
    m_nMin = setup.nMin;
    m_nMax = setup.nMax;
    m_nPage = setup.nPage;
    m_bRedraw = setup.bRedraw;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // The position is not in the mask, so binding again leaves the thumb where it is unless the
    // new range forces it inside.
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nMin = m_nMin;
    si.nMax = m_nMax;
    si.nPage = static_cast<UINT>(m_nPage);
    SetScrollInfo(BarWindow(), BarKind(), &si, m_bRedraw ? TRUE : FALSE);
    if (!m_hWnd)
        return;
    // Once per item window: a bar bound again keeps its first subclassing.
    m_lpfnPrevProc = InstallSubclass(m_hWnd, ScrollSubclass(&SubclassProc), this);
}

LRESULT CALLBACK CTRL_SCROLL_CLASS::SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const WND_SUBCLASS sub = ScrollSubclass(&SubclassProc);
    if (uMsg == WM_RBUTTONUP && GetSubclassPrev(hWnd, sub))
        return 0;  // no context menu on the bar
    return CallSubclassPrev(hWnd, sub, uMsg, wParam, lParam);
}

// Fills in every field but changes only those named in fMask, which is why SetRange and SetPage
// can pass 0 as the position without moving the thumb there.
void CTRL_SCROLL_CLASS::SetInfo(UINT fMask, int nPos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = fMask;
    si.nMin = m_nMin;
    si.nMax = m_nMax;
    si.nPage = static_cast<UINT>(m_nPage);
    si.nPos = nPos;
    SetScrollInfo(BarWindow(), BarKind(), &si, TRUE);
}

void CTRL_SCROLL_CLASS::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    SetInfo(SIF_RANGE, 0);
}

void CTRL_SCROLL_CLASS::SetPage(int nPage)
{
    m_nPage = nPage;
    SetInfo(SIF_PAGE, 0);
}

void CTRL_SCROLL_CLASS::SetPos(int nPos)
{
    SetInfo(SIF_POS, nPos);
}

int CTRL_SCROLL_CLASS::GetPos() const
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    if (!GetScrollInfo(BarWindow(), BarKind(), &si))
        return 0;
    return si.nPos;
}

// Returns the position Windows accepted, not the one asked for. With range 0 to 100 and page 10
// the last position is 91, so a step of 5 from 90 gives 91.
int CTRL_SCROLL_CLASS::StepBy(int nDelta)
{
    SetPos(GetPos() + nDelta);
    return GetPos();
}

// Works on the item's own bar even when m_lphBarOwner is set, and returns 1 only if the position
// really changed after Windows limited it.
int CTRL_SCROLL_CLASS::ScrollBy(int nDelta)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(m_hWnd, SB_CTL, &si);
    int nOld = si.nPos;
    si.nPos = nOld + nDelta;
    SetScrollInfo(m_hWnd, SB_CTL, &si, TRUE);
    GetScrollInfo(m_hWnd, SB_CTL, &si);
    return si.nPos != nOld ? 1 : 0;
}

int CTRL_SCROLL_CLASS::ApplyScrollCode(WPARAM wCode, LPARAM lParam)
{
    // Scroll messages reach several controls; one from another bar is ignored and reported as no
    // movement.
    if (!m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd)
        return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(BarWindow(), BarKind(), &si);
    int nOld = si.nPos;
    int nPos = nOld;
    switch (LOWORD(wCode)) {
    case SB_LINEUP:
        nPos -= 1;
        break;
    case SB_LINEDOWN:
        nPos += 1;
        break;
    case SB_PAGEUP:
        nPos -= m_nPage;
        break;
    case SB_PAGEDOWN:
        nPos += m_nPage;
        break;
    case SB_THUMBTRACK:
        // Taken from the scroll info because the message itself carries only 16 bits of the thumb
        // position.
        nPos = si.nTrackPos;
        break;
    case SB_TOP:
        nPos = m_nMin;
        break;
    case SB_BOTTOM:
        // May lie past the last reachable position; SetPos leaves the limiting to Windows, and the
        // comparison below uses what it kept.
        nPos = m_nMax;
        break;
    default:
        break;
    }
    SetPos(nPos);
    return GetPos() != nOld ? 1 : 0;
}
