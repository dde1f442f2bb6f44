// Window base classes: message routing, frame and client layout, placement, mouse sampling, accelerators and tool-bar buttons.
#include "editor/ui/Wnd.h"

#include <prsht.h>

#include <cstdio>

#include "editor/ui/WndList.h"
#include "foundation/Log.h"

// ---------------------------------------------------------------------------
// Small records and free functions
// ---------------------------------------------------------------------------

void ClearToolbarButton(TOOLBAR_BUTTON* lpButton)
{
    *lpButton = TOOLBAR_BUTTON{};
}

RECT& RectClear(RECT& rc)
{
    rc = RECT{0, 0, 0, 0};
    return rc;
}

void RectSet(RECT& rc, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom)
{
    rc = RECT{nLeft, nTop, nRight, nBottom};
}

RECT& RectCopy(RECT& rcDest, const RECT& rcSrc)
{
    rcDest = rcSrc;
    return rcDest;
}

// All four edges count as inside, unlike PtInRect: the point 10,10 lies in the rectangle
// 0,0,10,10.
bool RectContains(const RECT& rc, int32_t x, int32_t y)
{
    return rc.left <= x && x <= rc.right && rc.top <= y && y <= rc.bottom;
}

void ClearPair(int32_t* lpPair)
{
    lpPair[0] = 0;
    lpPair[1] = 0;
}

namespace {

struct MESSAGE_NAME
{
    UINT uMsg;
    const char* szName;
};

// The standard messages up to WM_USER, and WM_APP.
const MESSAGE_NAME s_MessageNames[] = {
    {0x0000, "WM_NULL"}, {0x0001, "WM_CREATE"}, {0x0002, "WM_DESTROY"}, {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"}, {0x0006, "WM_ACTIVATE"}, {0x0007, "WM_SETFOCUS"}, {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"}, {0x000B, "WM_SETREDRAW"}, {0x000C, "WM_SETTEXT"}, {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"}, {0x000F, "WM_PAINT"}, {0x0010, "WM_CLOSE"}, {0x0011, "WM_QUERYENDSESSION"},
    {0x0012, "WM_QUIT"}, {0x0013, "WM_QUERYOPEN"}, {0x0014, "WM_ERASEBKGND"}, {0x0015, "WM_SYSCOLORCHANGE"},
    {0x0016, "WM_ENDSESSION"}, {0x0018, "WM_SHOWWINDOW"}, {0x001A, "WM_WININICHANGE"},
    {0x001B, "WM_DEVMODECHANGE"}, {0x001C, "WM_ACTIVATEAPP"}, {0x001D, "WM_FONTCHANGE"},
    {0x001E, "WM_TIMECHANGE"}, {0x001F, "WM_CANCELMODE"}, {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"}, {0x0022, "WM_CHILDACTIVATE"}, {0x0023, "WM_QUEUESYNC"},
    {0x0024, "WM_GETMINMAXINFO"}, {0x0026, "WM_PAINTICON"}, {0x0027, "WM_ICONERASEBKGND"},
    {0x0028, "WM_NEXTDLGCTL"}, {0x002A, "WM_SPOOLERSTATUS"}, {0x002B, "WM_DRAWITEM"},
    {0x002C, "WM_MEASUREITEM"}, {0x002D, "WM_DELETEITEM"}, {0x002E, "WM_VKEYTOITEM"},
    {0x002F, "WM_CHARTOITEM"}, {0x0030, "WM_SETFONT"}, {0x0031, "WM_GETFONT"}, {0x0032, "WM_SETHOTKEY"},
    {0x0033, "WM_GETHOTKEY"}, {0x0037, "WM_QUERYDRAGICON"}, {0x0039, "WM_COMPAREITEM"},
    {0x003D, "WM_GETOBJECT"}, {0x0041, "WM_COMPACTING"}, {0x0044, "WM_COMMNOTIFY"},
    {0x0046, "WM_WINDOWPOSCHANGING"}, {0x0047, "WM_WINDOWPOSCHANGED"}, {0x0048, "WM_POWER"},
    {0x004A, "WM_COPYDATA"}, {0x004B, "WM_CANCELJOURNAL"}, {0x004E, "WM_NOTIFY"},
    {0x0050, "WM_INPUTLANGCHANGEREQUEST"}, {0x0051, "WM_INPUTLANGCHANGE"}, {0x0052, "WM_TCARD"},
    {0x0053, "WM_HELP"}, {0x0054, "WM_USERCHANGED"}, {0x0055, "WM_NOTIFYFORMAT"}, {0x007B, "WM_CONTEXTMENU"},
    {0x007C, "WM_STYLECHANGING"}, {0x007D, "WM_STYLECHANGED"}, {0x007E, "WM_DISPLAYCHANGE"},
    {0x007F, "WM_GETICON"}, {0x0080, "WM_SETICON"}, {0x0081, "WM_NCCREATE"}, {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"}, {0x0084, "WM_NCHITTEST"}, {0x0085, "WM_NCPAINT"}, {0x0086, "WM_NCACTIVATE"},
    {0x0087, "WM_GETDLGCODE"}, {0x0088, "WM_SYNCPAINT"}, {0x00A0, "WM_NCMOUSEMOVE"},
    {0x00A1, "WM_NCLBUTTONDOWN"}, {0x00A2, "WM_NCLBUTTONUP"}, {0x00A3, "WM_NCLBUTTONDBLCLK"},
    {0x00A4, "WM_NCRBUTTONDOWN"}, {0x00A5, "WM_NCRBUTTONUP"}, {0x00A6, "WM_NCRBUTTONDBLCLK"},
    {0x00A7, "WM_NCMBUTTONDOWN"}, {0x00A8, "WM_NCMBUTTONUP"}, {0x00A9, "WM_NCMBUTTONDBLCLK"},
    {0x00AB, "WM_NCXBUTTONDOWN"}, {0x00AC, "WM_NCXBUTTONUP"}, {0x00AD, "WM_NCXBUTTONDBLCLK"},
    {0x00FE, "WM_INPUT_DEVICE_CHANGE"}, {0x00FF, "WM_INPUT"}, {0x0100, "WM_KEYDOWN"}, {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"}, {0x0103, "WM_DEADCHAR"}, {0x0104, "WM_SYSKEYDOWN"}, {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"}, {0x0107, "WM_SYSDEADCHAR"}, {0x0108, "WM_KEYLAST"}, {0x0109, "WM_UNICHAR"},
    {0x010D, "WM_IME_STARTCOMPOSITION"}, {0x010E, "WM_IME_ENDCOMPOSITION"}, {0x010F, "WM_IME_COMPOSITION"},
    {0x0110, "WM_INITDIALOG"}, {0x0111, "WM_COMMAND"}, {0x0112, "WM_SYSCOMMAND"}, {0x0113, "WM_TIMER"},
    {0x0114, "WM_HSCROLL"}, {0x0115, "WM_VSCROLL"}, {0x0116, "WM_INITMENU"}, {0x0117, "WM_INITMENUPOPUP"},
    {0x0119, "WM_GESTURE"}, {0x011A, "WM_GESTURENOTIFY"}, {0x011F, "WM_MENUSELECT"}, {0x0120, "WM_MENUCHAR"},
    {0x0121, "WM_ENTERIDLE"}, {0x0122, "WM_MENURBUTTONUP"}, {0x0123, "WM_MENUDRAG"},
    {0x0124, "WM_MENUGETOBJECT"}, {0x0125, "WM_UNINITMENUPOPUP"}, {0x0126, "WM_MENUCOMMAND"},
    {0x0127, "WM_CHANGEUISTATE"}, {0x0128, "WM_UPDATEUISTATE"}, {0x0129, "WM_QUERYUISTATE"},
    {0x0132, "WM_CTLCOLORMSGBOX"}, {0x0133, "WM_CTLCOLOREDIT"}, {0x0134, "WM_CTLCOLORLISTBOX"},
    {0x0135, "WM_CTLCOLORBTN"}, {0x0136, "WM_CTLCOLORDLG"}, {0x0137, "WM_CTLCOLORSCROLLBAR"},
    {0x0138, "WM_CTLCOLORSTATIC"}, {0x0200, "WM_MOUSEMOVE"}, {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"}, {0x0203, "WM_LBUTTONDBLCLK"}, {0x0204, "WM_RBUTTONDOWN"},
    {0x0205, "WM_RBUTTONUP"}, {0x0206, "WM_RBUTTONDBLCLK"}, {0x0207, "WM_MBUTTONDOWN"},
    {0x0208, "WM_MBUTTONUP"}, {0x0209, "WM_MBUTTONDBLCLK"}, {0x020A, "WM_MOUSEWHEEL"},
    {0x020B, "WM_XBUTTONDOWN"}, {0x020C, "WM_XBUTTONUP"}, {0x020D, "WM_XBUTTONDBLCLK"},
    {0x020E, "WM_MOUSEHWHEEL"}, {0x0210, "WM_PARENTNOTIFY"}, {0x0211, "WM_ENTERMENULOOP"},
    {0x0212, "WM_EXITMENULOOP"}, {0x0213, "WM_NEXTMENU"}, {0x0214, "WM_SIZING"},
    {0x0215, "WM_CAPTURECHANGED"}, {0x0216, "WM_MOVING"}, {0x0218, "WM_POWERBROADCAST"},
    {0x0219, "WM_DEVICECHANGE"}, {0x0220, "WM_MDICREATE"}, {0x0221, "WM_MDIDESTROY"},
    {0x0222, "WM_MDIACTIVATE"}, {0x0223, "WM_MDIRESTORE"}, {0x0224, "WM_MDINEXT"}, {0x0225, "WM_MDIMAXIMIZE"},
    {0x0226, "WM_MDITILE"}, {0x0227, "WM_MDICASCADE"}, {0x0228, "WM_MDIICONARRANGE"},
    {0x0229, "WM_MDIGETACTIVE"}, {0x0230, "WM_MDISETMENU"}, {0x0231, "WM_ENTERSIZEMOVE"},
    {0x0232, "WM_EXITSIZEMOVE"}, {0x0233, "WM_DROPFILES"}, {0x0234, "WM_MDIREFRESHMENU"},
    {0x0238, "WM_POINTERDEVICECHANGE"}, {0x0239, "WM_POINTERDEVICEINRANGE"},
    {0x023A, "WM_POINTERDEVICEOUTOFRANGE"}, {0x0240, "WM_TOUCH"}, {0x0241, "WM_NCPOINTERUPDATE"},
    {0x0242, "WM_NCPOINTERDOWN"}, {0x0243, "WM_NCPOINTERUP"}, {0x0245, "WM_POINTERUPDATE"},
    {0x0246, "WM_POINTERDOWN"}, {0x0247, "WM_POINTERUP"}, {0x0249, "WM_POINTERENTER"},
    {0x024A, "WM_POINTERLEAVE"}, {0x024B, "WM_POINTERACTIVATE"}, {0x024C, "WM_POINTERCAPTURECHANGED"},
    {0x024D, "WM_TOUCHHITTESTING"}, {0x024E, "WM_POINTERWHEEL"}, {0x024F, "WM_POINTERHWHEEL"},
    {0x0251, "WM_POINTERROUTEDTO"}, {0x0252, "WM_POINTERROUTEDAWAY"}, {0x0253, "WM_POINTERROUTEDRELEASED"},
    {0x0281, "WM_IME_SETCONTEXT"}, {0x0282, "WM_IME_NOTIFY"}, {0x0283, "WM_IME_CONTROL"},
    {0x0284, "WM_IME_COMPOSITIONFULL"}, {0x0285, "WM_IME_SELECT"}, {0x0286, "WM_IME_CHAR"},
    {0x0288, "WM_IME_REQUEST"}, {0x0290, "WM_IME_KEYDOWN"}, {0x0291, "WM_IME_KEYUP"},
    {0x02A0, "WM_NCMOUSEHOVER"}, {0x02A1, "WM_MOUSEHOVER"}, {0x02A2, "WM_NCMOUSELEAVE"},
    {0x02A3, "WM_MOUSELEAVE"}, {0x02B1, "WM_WTSSESSION_CHANGE"}, {0x02C0, "WM_TABLET_FIRST"},
    {0x02DF, "WM_TABLET_LAST"}, {0x02E0, "WM_DPICHANGED"}, {0x02E2, "WM_DPICHANGED_BEFOREPARENT"},
    {0x02E3, "WM_DPICHANGED_AFTERPARENT"}, {0x02E4, "WM_GETDPISCALEDSIZE"}, {0x0300, "WM_CUT"},
    {0x0301, "WM_COPY"}, {0x0302, "WM_PASTE"}, {0x0303, "WM_CLEAR"}, {0x0304, "WM_UNDO"},
    {0x0305, "WM_RENDERFORMAT"}, {0x0306, "WM_RENDERALLFORMATS"}, {0x0307, "WM_DESTROYCLIPBOARD"},
    {0x0308, "WM_DRAWCLIPBOARD"}, {0x0309, "WM_PAINTCLIPBOARD"}, {0x030A, "WM_VSCROLLCLIPBOARD"},
    {0x030B, "WM_SIZECLIPBOARD"}, {0x030C, "WM_ASKCBFORMATNAME"}, {0x030D, "WM_CHANGECBCHAIN"},
    {0x030E, "WM_HSCROLLCLIPBOARD"}, {0x030F, "WM_QUERYNEWPALETTE"}, {0x0310, "WM_PALETTEISCHANGING"},
    {0x0311, "WM_PALETTECHANGED"}, {0x0312, "WM_HOTKEY"}, {0x0317, "WM_PRINT"}, {0x0318, "WM_PRINTCLIENT"},
    {0x0319, "WM_APPCOMMAND"}, {0x031A, "WM_THEMECHANGED"}, {0x031D, "WM_CLIPBOARDUPDATE"},
    {0x031E, "WM_DWMCOMPOSITIONCHANGED"}, {0x031F, "WM_DWMNCRENDERINGCHANGED"},
    {0x0320, "WM_DWMCOLORIZATIONCOLORCHANGED"}, {0x0321, "WM_DWMWINDOWMAXIMIZEDCHANGE"},
    {0x0323, "WM_DWMSENDICONICTHUMBNAIL"}, {0x0326, "WM_DWMSENDICONICLIVEPREVIEWBITMAP"},
    {0x033F, "WM_GETTITLEBARINFOEX"}, {0x0358, "WM_HANDHELDFIRST"}, {0x035F, "WM_HANDHELDLAST"},
    {0x0360, "WM_AFXFIRST"}, {0x037F, "WM_AFXLAST"}, {0x0380, "WM_PENWINFIRST"}, {0x038F, "WM_PENWINLAST"},
    {0x0400, "WM_USER"}, {0x8000, "WM_APP"},
};

// Read by IsKeyDown without a null check; SetKeyStateReader keeps it valid by turning null into
// GetAsyncKeyState.
KEYSTATE_READER s_pfnKeyState = &GetAsyncKeyState;

// Button-seen-down latches behind the pressed edges, shared by all windows.
int32_t s_bLatchLeft = 0;
int32_t s_bLatchRight = 0;

// Only the top bit means "down now"; the low bit of GetAsyncKeyState, pressed since an earlier
// call, is ignored.
bool IsKeyDown(int nVirtKey)
{
    return (s_pfnKeyState(nVirtKey) & 0x8000) != 0;
}

// Style bits that change the frame around the client area.
constexpr DWORD FRAME_STYLE_BITS = WS_CAPTION | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;

}  // namespace

// Searches the table from the start and writes an unlisted message as a decimal number, so WM_USER
// + 1 gives "1025". That text lies in one static buffer, which the next unlisted message
// overwrites: use it before calling again.
const char* GetMessageName(UINT uMsg)
{
    for (const MESSAGE_NAME& m : s_MessageNames) {
        if (m.uMsg == uMsg)
            return m.szName;
    }
    static char s_szNumber[16];
    snprintf(s_szNumber, sizeof(s_szNumber), "%u", uMsg);
    return s_szNumber;
}

void NoOperation() {}

// The ellipsis takes any arguments, and none of them is read.
int ReturnTrue(...)
{
    return 1;
}

// Returns the reader in use so far, so that a caller can put it back afterwards. Null selects
// GetAsyncKeyState.
KEYSTATE_READER SetKeyStateReader(KEYSTATE_READER pfnReader)
{
    KEYSTATE_READER pfnOld = s_pfnKeyState;
    s_pfnKeyState = pfnReader ? pfnReader : &GetAsyncKeyState;
    return pfnOld;
}

// ---------------------------------------------------------------------------
// Construction and set-up
// ---------------------------------------------------------------------------

WND_CLASS::WND_CLASS()
{
    Reset();
}

WND_CLASS::WND_CLASS(WND_CLASS* lpAnchor, int bCentre)
{
    Reset();
    // Set after Reset, which clears both fields.
    m_lpAnchor = lpAnchor;
    m_bCentre = bCentre;
}

WND_CLASS::~WND_CLASS()
{
    // A deleted window must never be reached by the idle step or the message filter.
    LeaveRegistry();
    m_strName.clear();
    m_vAccel.clear();
    m_WndSurface.Destroy();
    m_BackSurface.Destroy();
}

void WND_CLASS::Reset()
{
    // Comes first because it needs m_lpWndList, which is cleared below.
    LeaveRegistry();
    m_nKind = WND_KIND_VIEW;
    m_hWnd = nullptr;
    m_hInstance = nullptr;
    m_wTemplateId = 0;
    m_hParentWnd = nullptr;
    m_hSheetWnd = nullptr;
    m_lpfnStaticProc = nullptr;
    m_lpRegistered = nullptr;
    m_lpWndList = nullptr;
    m_WndSurface.Destroy();
    m_BackSurface.Destroy();
    m_ptWindow = POINT{0, 0};
    m_nViewX = m_nViewY = m_nViewWidth = m_nViewHeight = 0;
    m_Cursor = WND_CURSOR{};
    m_ptPopup = POINT{0, 0};
    m_PrevCursor = WND_CURSOR{};
    m_bRClickArmed = 0;
    RectClear(m_rcRequest);
    RectClear(m_rcClient);
    RectClear(m_rcMin);
    RectClear(m_rcMax);
    RectClear(m_rcOuter);
    m_dwStyle = 0;
    m_bMenu = m_bToolBar = m_bStatusBar = m_nReserved = m_nOwnScroll = 0;
    m_hToolBar = nullptr;
    m_hStatusBar = nullptr;
    m_Frame = WND_MARGINS{};
    m_Inner = WND_MARGINS{};
    m_vAccel.clear();
    m_bMouseTrack = 0;
    m_bLayoutDone = 0;
    m_bInCommand = 0;
    m_strName.clear();
    m_bTrace = 0;
    // WND_POS_NONE marks a position that was never saved; PlaceWindow then starts from where the
    // system put the window.
    m_nSavedX = WND_POS_NONE;
    m_nSavedY = WND_POS_NONE;
    m_lpAnchor = nullptr;
    m_bCentre = 0;
}

void WND_CLASS::SetCreateParams(WORD wTemplateId, HWND hParent, WND_LIST_CLASS* lpWndList)
{
    // The old registry can only be left while m_lpWndList still points to it.
    if (lpWndList != m_lpWndList)
        LeaveRegistry();
    m_wTemplateId = wTemplateId;
    m_hParentWnd = hParent;
    m_lpWndList = lpWndList;
    // The game has no registered main window yet: its own module then.
    HWND hMain = GetEndWindow();
    m_hInstance = hMain ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hMain, GWLP_HINSTANCE))
                        : GetModuleHandleA(nullptr);
}

void WND_CLASS::SetLayout(int nWidth, int nHeight, int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight,
                          DWORD dwStyle, int bMenu, int bToolBar, int bStatusBar, int nReserved, int nOwnScroll)
{
    // Sizes are kept as rectangles from 0,0, so right and bottom are width and height.
    RectSet(m_rcMin, 0, 0, nMinWidth, nMinHeight);
    RectSet(m_rcMax, 0, 0, nMaxWidth, nMaxHeight);
    m_dwStyle = dwStyle;
    m_bMenu = bMenu;
    m_bToolBar = bToolBar;
    m_bStatusBar = bStatusBar;
    m_nReserved = nReserved;
    m_nOwnScroll = nOwnScroll;
    // Uses the bar and scroll flags stored just above, so it has to follow them.
    ComputeInnerMargins();
    RectSet(m_rcClient, 0, 0, nWidth, nHeight);
    // Kept apart from m_rcClient, which RefreshStyle overwrites with the real size;
    // CompleteFirstLayout still needs the requested one.
    RectSet(m_rcRequest, 0, 0, nWidth, nHeight);
    m_nViewX = 0;
    m_nViewY = GetToolBarHeight();
    // The other kinds measure their menu from the window itself, and MenuHeight answers 0 before
    // that window exists.
    if (m_nKind == WND_KIND_VIEW)
        ComputeFrame();
}

void WND_CLASS::SetWindowName(const char* szName)
{
    m_strName = szName ? szName : "";
}

// PlaceWindow uses the position only when both values are set and no anchor window exists.
void WND_CLASS::SetSavedPos(int32_t x, int32_t y)
{
    m_nSavedX = x;
    m_nSavedY = y;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void WND_CLASS::OnIdle() {}
// The base handlers are empty, yet WndProc still answers 1 for the messages it routes to them.
void WND_CLASS::OnCommand(WPARAM, LPARAM) {}
void WND_CLASS::OnMouseMove(WPARAM, LPARAM) {}
void WND_CLASS::OnLButtonDown(WPARAM, LPARAM) {}
void WND_CLASS::OnRButtonDown(WPARAM, LPARAM) {}
void WND_CLASS::OnLButtonDblClk(WPARAM, LPARAM) {}
void WND_CLASS::OnRButtonDblClk(WPARAM, LPARAM) {}
void WND_CLASS::OnLButtonUp(WPARAM, LPARAM) {}
void WND_CLASS::OnRButtonUp(WPARAM, LPARAM) {}
void WND_CLASS::RedrawList() {}
void WND_CLASS::OnPaint() {}

// 0 means not handled; StaticProc then leaves the message to DefWindowProcA.
INT_PTR WND_CLASS::OnMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

namespace {

// The mouse messages and their handlers.
struct MOUSE_ROUTE
{
    UINT uMsg;
    void (WND_CLASS::*pfnHandler)(WPARAM, LPARAM);
};
// Searched only when the switch in WndProc has not returned; a message found in neither place gets
// 0.
const MOUSE_ROUTE s_MouseRoutes[] = {
    {WM_MOUSEMOVE, &WND_CLASS::OnMouseMove},         {WM_LBUTTONDOWN, &WND_CLASS::OnLButtonDown},
    {WM_LBUTTONUP, &WND_CLASS::OnLButtonUp},         {WM_LBUTTONDBLCLK, &WND_CLASS::OnLButtonDblClk},
    {WM_RBUTTONDOWN, &WND_CLASS::OnRButtonDown},     {WM_RBUTTONUP, &WND_CLASS::OnRButtonUp},
    {WM_RBUTTONDBLCLK, &WND_CLASS::OnRButtonDblClk},
};

}  // namespace

// The shared steps come first: window handle, command lock, trace, first layout and mouse sample.
// The switch and the mouse routes follow and can rely on them. 1 means handled, 0 leaves the
// message to the caller.
INT_PTR WND_CLASS::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The last message of a window must not bring back the handle that WM_DESTROY cleared.
    if (uMsg == WM_NCDESTROY) {
        m_hWnd = nullptr;
        LeaveRegistry();
        return 0;
    }
    // Taken from the message, so handlers that run inside CreateWindowEx, before it has returned a
    // handle, already find m_hWnd set.
    m_hWnd = hWnd;
    if (uMsg == WM_COMMAND) {
        // A command sent while another is handled (say, from its modal dialog) is refused.
        if (m_bInCommand)
            return 0;
        // Released only after OnCommand in the switch below. A return added between the two would
        // leave the lock set and refuse all later commands.
        m_bInCommand = 1;
    }
    if (m_bTrace && uMsg != WM_GETTEXT)
        TraceMessage(uMsg, wParam, lParam);
    if (!m_bLayoutDone)
        CompleteFirstLayout();
    // The notices of the window's own writes and the colour questions of its
    // controls while they draw are no input: the sample taken before them
    // stands. (Under Wine each sample is several round trips to the server,
    // and a page of fifty edits gets a hundred notices and as many questions.)
    if (!m_nOwnWrites && !(uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC))
        TrackCursor(0, MOUSE_SAMPLE_ALL);

    switch (uMsg) {
    case WM_DESTROY:
        m_hWnd = nullptr;
        // A destroyed modeless window leaves the registry; it joins again when it is created again.
        LeaveRegistry();
        return 1;
    case WM_MOVE:
        StoreWindowPos();
        return 1;
    case WM_SIZE:
        OnSize(wParam, lParam);
        return 1;
    case WM_ACTIVATEAPP:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region even when OnPaint draws nothing; without it
        // Windows would keep sending WM_PAINT.
        BeginPaint(hWnd, &ps);
        OnPaint();
        EndPaint(hWnd, &ps);
        return 1;
    }
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 1;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        // The object is written to after the handler has returned, so OnCommand must not delete
        // it.
        m_bInCommand = 0;
        return 1;
    }
    for (const MOUSE_ROUTE& route : s_MouseRoutes) {
        if (route.uMsg == uMsg) {
            (this->*route.pfnHandler)(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

// Prints each parameter whole, then its high and low word: lParam 0x00200010 appears as
// "lp:2097168(32,16)". The words are unsigned, so a coordinate of -1 shows as 65535, and the casts
// drop the upper half of a 64-bit parameter.
void WND_CLASS::TraceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) const
{
    ECSP("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strName.c_str(), GetMessageName(uMsg),
         static_cast<unsigned>(wParam), static_cast<unsigned>(HIWORD(wParam)), static_cast<unsigned>(LOWORD(wParam)),
         static_cast<int>(lParam), static_cast<int>(HIWORD(lParam)), static_cast<int>(LOWORD(lParam)));
}

// The bars are made by the derived window; once they exist the frame is laid out around them.
void WND_CLASS::CompleteFirstLayout()
{
    // Only the value 1 makes the layout reserve room for a status bar; ComputeInnerMargins and
    // OnSize test it the same way.
    bool bWantStatus = m_bStatusBar == 1;
    // While a wanted bar is missing, m_bLayoutDone stays 0 and the next message tries again.
    if ((m_bToolBar && !m_hToolBar) || (bWantStatus && !m_hStatusBar))
        return;
    // Set before the window is moved: SetWindowPos sends messages back into WndProc, which would
    // otherwise start this layout again.
    m_bLayoutDone = 1;
    if (!m_bToolBar && !bWantStatus)
        return;
    ComputeFrame();
    StoreWindowPos();
    MoveTo(m_ptWindow.x, m_ptWindow.y);
    // The requested size is now applied to the view, and the bars are added to it. A request of
    // 640 x 480 with a tool bar of 28 and a status bar of 20 makes a client area of 640 x 528.
    if (m_rcRequest.right)
        ResizeClient(m_rcRequest.right, m_rcRequest.bottom);
}

void WND_CLASS::OnSize(WPARAM wParam, LPARAM lParam)
{
    // Must come first: the status bar below is placed by the new m_rcClient and m_nViewWidth.
    RefreshStyle();
    if (m_hToolBar)
        SendMessageA(m_hToolBar, WM_SIZE, wParam, lParam);
    if (m_bStatusBar == 1 && m_hStatusBar) {
        int nHeight = GetStatusBarHeight();
        // Sits on the bottom edge of the client area: height 528 and a bar of 20 put it at y =
        // 508.
        SetWindowPos(m_hStatusBar, nullptr, 0, m_rcClient.bottom - nHeight, m_nViewWidth, nHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(m_hStatusBar, WM_SIZE, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

void WND_CLASS::ComputeInnerMargins()
{
    // Starts from zero on each call, so repeated calls do not add up. These margins lie inside the
    // client area, while those in m_Frame lie around it.
    m_Inner = WND_MARGINS{};
    if (m_nOwnScroll & OWN_SCROLL_HORZ)
        m_Inner.nBottom += GetSystemMetrics(SM_CYHSCROLL);
    if (m_nOwnScroll & OWN_SCROLL_VERT)
        m_Inner.nRight += GetSystemMetrics(SM_CXVSCROLL);
    if (m_bStatusBar == 1)
        m_Inner.nBottom += GetStatusBarHeight();
    if (m_bToolBar)
        m_Inner.nTop += GetToolBarHeight();
    m_Inner.nHorz = m_Inner.nLeft + m_Inner.nRight;
    m_Inner.nVert = m_Inner.nTop + m_Inner.nBottom;
}

// Height of a dialog's menu bar, measured from its window.
int WND_CLASS::MenuHeight() const
{
    if (!m_hWnd)
        return 0;
    RECT rcWnd, rcClient;
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::GetClientRect(m_hWnd, &rcClient);
    // What remains of the window height is the menu: 400 less a client area of 340, a caption of
    // 22 and two borders of 4 leaves 30. A menu that wraps onto two rows is measured too. A
    // negative remainder counts as 0.
    int nHeight = (rcWnd.bottom - rcWnd.top) - rcClient.bottom - GetSystemMetrics(SM_CYCAPTION);
    if (m_dwStyle & WS_THICKFRAME)
        nHeight -= 2 * GetSystemMetrics(SM_CXFRAME);
    else if (m_dwStyle & WS_DLGFRAME)
        nHeight -= 2 * GetSystemMetrics(SM_CXDLGFRAME);
    return nHeight > 0 ? nHeight : 0;
}

namespace {

// Adds to the margins instead of setting them, so a caption already counted in nTop is kept.
void AddBorder(WND_MARGINS& margins, int cx, int cy)
{
    margins.nLeft += cx;
    margins.nRight += cx;
    margins.nTop += cy;
    margins.nBottom += cy;
}

}  // namespace

// Derives the frame margins, the outer size and the view area from m_rcClient and m_dwStyle, so it
// must run again after either changes. A client area of 640 x 528 with a caption of 22, borders of
// 4 and bars of 48 in all gives an outer size of 648 x 558 and a view of 640 x 480. Returns the
// view width.
int WND_CLASS::ComputeFrame()
{
    m_rcOuter = m_rcClient;
    m_Frame = WND_MARGINS{};
    if (m_dwStyle & WS_CAPTION)
        m_Frame.nTop += GetSystemMetrics(SM_CYCAPTION);
    // Tested before WS_DLGFRAME, because WS_CAPTION contains that bit: a sizable window with a
    // caption has both and must get only the thick border.
    if (m_dwStyle & WS_THICKFRAME)
        AddBorder(m_Frame, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    else if (m_dwStyle & WS_DLGFRAME)
        AddBorder(m_Frame, GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    if (m_dwStyle & WS_HSCROLL)
        m_Frame.nBottom += GetSystemMetrics(SM_CYHSCROLL);
    if (m_dwStyle & WS_VSCROLL)
        m_Frame.nRight += GetSystemMetrics(SM_CXVSCROLL);
    ComputeInnerMargins();
    // A view takes the system's height of a one-row menu, which is known before the window exists;
    // other kinds measure theirs.
    if (m_bMenu)
        m_Frame.nTop += m_nKind == WND_KIND_VIEW ? GetSystemMetrics(SM_CYMENU) : MenuHeight();

    m_Frame.nHorz = m_Frame.nLeft + m_Frame.nRight;
    m_Frame.nVert = m_Frame.nTop + m_Frame.nBottom;
    m_rcOuter.right += m_Frame.nHorz;
    m_rcOuter.bottom += m_Frame.nVert;

    m_nViewX = 0;
    // The view starts below the tool bar, so view coordinates are client coordinates less this
    // offset.
    m_nViewY = GetToolBarHeight();
    m_nViewWidth = m_rcClient.right - m_Inner.nHorz;
    m_nViewHeight = m_rcClient.bottom - m_Inner.nVert;
    return m_nViewWidth;
}

void WND_CLASS::RefreshStyle()
{
    if (m_hWnd) {
        // The live window decides. Without one, the stored style and client size stay, and only
        // the values derived from them are renewed.
        m_dwStyle = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
        ::GetClientRect(m_hWnd, &m_rcClient);
    }
    ComputeFrame();
}

void WND_CLASS::AddStyle(DWORD dwBits)
{
    ChangeStyle(dwBits, true);
}

void WND_CLASS::RemoveStyle(DWORD dwBits)
{
    ChangeStyle(dwBits, false);
}

void WND_CLASS::ChangeStyle(DWORD dwBits, bool bAdd)
{
    if (!m_hWnd) {
        // Before creation the bits are only remembered in m_dwStyle and the layout is computed for
        // them.
        m_dwStyle = bAdd ? (m_dwStyle | dwBits) : (m_dwStyle & ~dwBits);
        ComputeFrame();
        return;
    }
    DWORD dwStyle = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
    dwStyle = bAdd ? (dwStyle | dwBits) : (dwStyle & ~dwBits);
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwStyle));
    if (dwBits & FRAME_STYLE_BITS) {
        // A new frame is drawn around the same client area.
        ::GetClientRect(m_hWnd, &m_rcClient);
        // ComputeFrame reads the style from here, so the new bits must be in place before it works
        // out the outer size.
        m_dwStyle = dwStyle;
        ComputeFrame();
        SetWindowPos(m_hWnd, nullptr, 0, 0, m_rcOuter.right, m_rcOuter.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Reads style and client size back, since the system may not have granted exactly what was
    // asked.
    RefreshStyle();
}

void WND_CLASS::SetEnabled(int bEnable)
{
    // WS_DISABLED is no frame bit, so ChangeStyle leaves the size of the window alone.
    if (bEnable)
        RemoveStyle(WS_DISABLED);
    else
        AddStyle(WS_DISABLED);
}

void WND_CLASS::Show(int bShow)
{
    if (m_hWnd)
        ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

bool WND_CLASS::IsTopLevel() const
{
    // Reads the stored style, so it answers before the window exists too.
    return (m_dwStyle & WS_CHILD) == 0;
}

void WND_CLASS::MoveTo(int x, int y)
{
    // The size goes along with the position, so a frame worked out by ComputeFrame but not yet
    // applied takes effect here.
    if (m_hWnd)
        SetWindowPos(m_hWnd, nullptr, x, y, m_rcOuter.right, m_rcOuter.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    // Also stored without a window, so that a position given early is remembered.
    m_ptWindow = POINT{x, y};
    ComputeFrame();
}

void WND_CLASS::SetClientRect(int x, int y, int nViewWidth, int nViewHeight)
{
    ComputeInnerMargins();
    // The caller gives the view size; bars and own scroll bars are added to get the client area.
    RectSet(m_rcClient, 0, 0, nViewWidth + m_Inner.nHorz, nViewHeight + m_Inner.nVert);
    // Needed before SetWindowPos, which takes the outer size worked out here.
    ComputeFrame();
    if (m_hWnd)
        SetWindowPos(m_hWnd, nullptr, x, y, m_rcOuter.right, m_rcOuter.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    m_ptWindow = POINT{x, y};
    // SetWindowPos may have sent WM_SIZE, and OnSize then stored the real client size, so the
    // derived values are computed again.
    ComputeFrame();
}

void WND_CLASS::ResizeClient(int nViewWidth, int nViewHeight)
{
    // The real position is read first, so that resizing does not throw the window back to an older
    // one.
    StoreWindowPos();
    SetClientRect(m_ptWindow.x, m_ptWindow.y, nViewWidth, nViewHeight);
}

void WND_CLASS::GetClientRect(RECT* lpRect) const
{
    // Without a window the caller's rectangle stays as it was.
    if (m_hWnd)
        ::GetClientRect(m_hWnd, lpRect);
}

POINT& WND_CLASS::GetWindowPos(POINT& pt) const
{
    pt = m_ptWindow;
    if (m_hWnd) {
        RECT rc;
        // Screen coordinates, for a child window too, whereas m_ptWindow holds a child's position
        // within its parent. The stored value is returned when there is no window or the query
        // fails.
        if (::GetWindowRect(m_hWnd, &rc))
            pt = POINT{rc.left, rc.top};
    }
    return pt;
}

// Where MoveTo puts the window back: screen coordinates, or the parent's client
// coordinates for a child window.
void WND_CLASS::StoreWindowPos()
{
    if (!m_hWnd)
        return;
    RECT rc;
    if (!::GetWindowRect(m_hWnd, &rc))
        return;
    POINT pt{rc.left, rc.top};
    HWND hParent = GetParent(m_hWnd);
    // GetParent also returns the owner of a popup window, whose position is in screen coordinates,
    // so the style has to be checked as well.
    if ((GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_CHILD) && hParent)
        ScreenToClient(hParent, &pt);
    m_ptWindow = pt;
}

int WND_CLASS::GetToolBarHeight() const
{
    // A missing bar counts as 0, so the margin and view calculations can call this before the bar
    // is made.
    RECT rc;
    if (!m_hToolBar || !::GetWindowRect(m_hToolBar, &rc))
        return 0;
    return rc.bottom - rc.top;
}

int WND_CLASS::GetStatusBarHeight() const
{
    RECT rc;
    if (!m_hStatusBar || !::GetWindowRect(m_hStatusBar, &rc))
        return 0;
    return rc.bottom - rc.top;
}

int WND_CLASS::GetMaxTrackWidth() const
{
    // The largest client width with bars included; the frame is not part of it, and
    // OnGetMinMaxInfo adds that.
    return m_rcMax.right + m_Inner.nHorz;
}

int WND_CLASS::GetMaxTrackHeight() const
{
    return m_rcMax.bottom + m_Inner.nVert;
}

void WND_CLASS::OnGetMinMaxInfo(MINMAXINFO* lpInfo)
{
    // Windows limits the size of the whole window, while m_rcMin holds a view size. A minimum of
    // 320 with 8 of frame and a scroll bar of 17 gives 345.
    lpInfo->ptMinTrackSize.x = m_rcMin.right + m_Frame.nHorz + m_Inner.nHorz;
    lpInfo->ptMinTrackSize.y = m_rcMin.bottom + m_Frame.nVert + m_Inner.nVert;
    // A window that sets no maximum keeps the system's.
    if (m_rcMax.right > 0 && m_rcMax.bottom > 0) {
        // Both maximum sizes must be set; one alone leaves the system's limits in both directions.
        lpInfo->ptMaxTrackSize.x = m_rcMax.right + m_Frame.nHorz + m_Inner.nHorz;
        lpInfo->ptMaxTrackSize.y = m_rcMax.bottom + m_Frame.nVert + m_Inner.nVert;
    }
}

int WND_CLASS::ClampToEdge(int nCoord, int nSize, int nEdge)
{
    return ClampToEdge(nCoord, nSize, 0, nEdge);
}

// Between 0 and 1000, size 300 at 900 moves to 700. Size 1200 at 900 first moves to -200 and then
// to 0, so its far end hangs over.
int WND_CLASS::ClampToEdge(int nCoord, int nSize, int nLow, int nHigh)
{
    if (nCoord + nSize >= nHigh)
        nCoord = nHigh - nSize;
    // The low edge last: a window larger than the area keeps its caption on it.
    if (nCoord < nLow)
        nCoord = nLow;
    return nCoord;
}

POINT WND_CLASS::ClampIntoArea(const RECT& rcWindow, const RECT& rcArea)
{
    return POINT{ClampToEdge(rcWindow.left, rcWindow.right - rcWindow.left, rcArea.left, rcArea.right),
                 ClampToEdge(rcWindow.top, rcWindow.bottom - rcWindow.top, rcArea.top, rcArea.bottom)};
}

RECT WND_CLASS::GetWorkArea(const RECT& rc)
{
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // The nearest monitor is taken, so a rectangle that lies off every screen still gets a usable
    // area.
    HMONITOR hMonitor = MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    if (hMonitor && GetMonitorInfoA(hMonitor, &mi))
        return mi.rcWork;
    // Filled with the whole primary screen beforehand, so there is a usable result even if the
    // work area query fails.
    RECT rcWork{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    return rcWork;
}

// Returns 1 only when the window was really moved; KeepInWorkArea relies on that. It needs no
// WND_CLASS object, which lets PROP_CLASS use it for its sheet.
int WND_CLASS::KeepWindowInWorkArea(HWND hWnd)
{
    RECT rc;
    if (!hWnd || !::GetWindowRect(hWnd, &rc))
        return 0;
    const POINT pt = ClampIntoArea(rc, GetWorkArea(rc));
    if (pt.x == rc.left && pt.y == rc.top)
        return 0;
    SetWindowPos(hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

int WND_CLASS::KeepInWorkArea()
{
    // A child lies in its parent's client area, which is no part of the screen's layout.
    if (!m_hWnd || (GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_CHILD) || !KeepWindowInWorkArea(m_hWnd))
        return 0;
    // The static function moves the window without knowing this object, so the stored position is
    // renewed here.
    StoreWindowPos();
    return 1;
}

// Starts from the anchor's window corner but uses client sizes. An anchor at x = 100 with a client
// width of 800 and a window of width 300 gives 100 + 400 - 150 = 350.
POINT WND_CLASS::CentreOn(const RECT& rcAnchorWindow, int nAnchorClientWidth, int nAnchorClientHeight, int nWidth,
                          int nHeight)
{
    return POINT{rcAnchorWindow.left + nAnchorClientWidth / 2 - nWidth / 2,
                 rcAnchorWindow.top + nAnchorClientHeight / 2 - nHeight / 2};
}

// An anchor window wins over a saved position, and with neither the window stays where the system
// put it, moved only if it leaves the work area. m_rcOuter must be up to date, because both the
// clamp and MoveTo use it.
void WND_CLASS::PlaceWindow()
{
    const int nWidth = m_rcOuter.right - m_rcOuter.left;
    const int nHeight = m_rcOuter.bottom - m_rcOuter.top;
    POINT pt{m_nSavedX, m_nSavedY};
    RECT rcAnchor;
    const bool bAnchored = m_lpAnchor && m_lpAnchor->m_hWnd && ::GetWindowRect(m_lpAnchor->m_hWnd, &rcAnchor);
    if (bAnchored) {
        pt = POINT{rcAnchor.left, rcAnchor.top};
        if (m_bCentre) {
            RECT rcAnchorClient{0, 0, 0, 0};
            ::GetClientRect(m_lpAnchor->m_hWnd, &rcAnchorClient);
            // Overrides the anchor's corner, which is otherwise used as it is.
            pt = CentreOn(rcAnchor, rcAnchorClient.right, rcAnchorClient.bottom, m_rcClient.right,
                          m_rcClient.bottom);
        }
    } else if (m_nSavedX == WND_POS_NONE || m_nSavedY == WND_POS_NONE) {
        // Where the system put it, as far as the work area allows.
        KeepInWorkArea();
        return;
    }
    // The clamp takes the outer size, so that the frame stays on the screen as well.
    const RECT rcWindow{pt.x, pt.y, pt.x + nWidth, pt.y + nHeight};
    pt = ClampIntoArea(rcWindow, GetWorkArea(rcWindow));
    if (!bAnchored) {
        // The corrected position replaces the saved one. An anchored window leaves it alone, as
        // its place came from the anchor.
        m_nSavedX = pt.x;
        m_nSavedY = pt.y;
    }
    MoveTo(pt.x, pt.y);
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

int WND_CLASS::TrackCursor(int bNoCheck, int nMask)
{
    POINT pt{0, 0};
    if (!GetCursorPos(&pt))
        ECSP("GetCursorPos失敗！");
    if (m_hWnd)
        ScreenToClient(m_hWnd, &pt);
    // From client to view coordinates: with a tool bar of 28, client y = 100 becomes 72.
    pt.x -= m_nViewX;
    pt.y -= m_nViewY;
    // Outside the view the whole last sample stays, buttons included, unless bNoCheck is set. The
    // far edges are excluded: in a view of width 640 the last valid x is 639.
    if (!bNoCheck && (pt.x < 0 || pt.x >= m_nViewWidth || pt.y < 0 || pt.y >= m_nViewHeight))
        return 0;
    m_Cursor.nX = pt.x;
    m_Cursor.nY = pt.y;
    // Kept for ShowPopupMenu, so a menu opens at the last sampled point even if the mouse has
    // moved on.
    m_ptPopup = POINT{m_ptWindow.x + pt.x, m_ptWindow.y + m_Frame.nTop + GetToolBarHeight() + pt.y};
    HWND hActive = GetActiveWindow();
    // The button state is global to the system, so it is sampled only while this window or its
    // sheet is active; clicks meant for another window are not taken.
    if (hActive && (hActive == m_hWnd || hActive == m_hSheetWnd))
        UpdateMouseButtons(nMask);
    return 1;
}

void WND_CLASS::UpdateMouseButtons(int nMask)
{
    // The previous state has to be read before the MOUSE_SAMPLE_DOWN step overwrites it, or no
    // release would be noticed.
    int32_t bPrevLeft = m_Cursor.bLDown;
    int32_t bPrevRight = m_Cursor.bRDown;
    int32_t bLeft = IsKeyDown(VK_LBUTTON) ? 1 : 0;
    int32_t bRight = IsKeyDown(VK_RBUTTON) ? 1 : 0;
    m_Cursor.nMask = nMask;
    if (nMask & MOUSE_SAMPLE_DOWN) {
        m_Cursor.bLDown = bLeft;
        m_Cursor.bRDown = bRight;
    }
    if (nMask & MOUSE_SAMPLE_PRESSED) {
        // True only on the change from up to down: a button held over three samples gives 1, 0, 0.
        // As the latches are shared, a press is reported to the first window that samples it and
        // not again to the next.
        m_Cursor.bLPress = bLeft && !s_bLatchLeft;
        m_Cursor.bRPress = bRight && !s_bLatchRight;
        s_bLatchLeft = bLeft;
        s_bLatchRight = bRight;
    }
    if (nMask & MOUSE_SAMPLE_RELEASED) {
        // Compares with the state stored by the last sample that had MOUSE_SAMPLE_DOWN; a sample
        // without that bit leaves the older state in place for the next comparison.
        m_Cursor.bLRelease = bPrevLeft && !bLeft;
        m_Cursor.bRRelease = bPrevRight && !bRight;
    }
}

// A page is a child of its sheet and never the active window itself. When its sheet is active, the
// sheet is asked for the page it shows, so a hidden page does not match.
HWND WND_CLASS::GetActiveCompareWindow(HWND hActive) const
{
    if (m_nKind != WND_KIND_PAGE)
        return hActive;
    if (!m_hSheetWnd || m_hSheetWnd != hActive)
        return nullptr;
    return reinterpret_cast<HWND>(SendMessageA(m_hSheetWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int WND_CLASS::CheckReactivated()
{
    if (!m_bMouseTrack)
        return 0;
    // The first step only waits until the right button is seen up. A button already held when
    // tracking begins therefore does not count at once.
    if (!m_bRClickArmed) {
        if (!m_Cursor.bRDown)
            m_bRClickArmed = 1;
        return 0;
    }
    // The second step wants a right release with the left button up.
    if (m_Cursor.bLDown || !m_Cursor.bRRelease)
        return 0;
    // Active window and m_hWnd are compared last; if they differ, the window stays armed.
    if (!m_hWnd || GetActiveCompareWindow(GetActiveWindow()) != m_hWnd)
        return 0;
    // Disarmed after a hit, so the next one has to pass through the waiting step again.
    m_bRClickArmed = 0;
    return 1;
}

int WND_CLASS::ShowPopupMenu(HMENU hMenu)
{
    // Without TPM_RETURNCMD the chosen item arrives as WM_COMMAND at m_hWnd; the result only tells
    // whether the menu could be shown.
    return TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, m_ptPopup.x, m_ptPopup.y, 0, m_hWnd, nullptr);
}

// ---------------------------------------------------------------------------
// Keyboard, tool bar and drawing
// ---------------------------------------------------------------------------

void WND_CLASS::AddAccelerators(HWND hTarget, WORD wAccelId)
{
    // Loads from m_hInstance, so SetCreateParams has to come first.
    AddAcceleratorTable(hTarget, LoadAcceleratorsA(m_hInstance, MAKEINTRESOURCEA(wAccelId)));
}

void WND_CLASS::AddAcceleratorTable(HWND hTarget, HACCEL hAccel)
{
    m_vAccel.push_back(WND_ACCEL{hAccel, hTarget});
}

void WND_CLASS::AddStdToolbarButtons(const TOOLBAR_BUTTON* lpButtons, int nCount)
{
    if (!m_hToolBar)
        return;
    TBADDBITMAP ab{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    // TB_ADDBITMAP returns the index of the first image added, and the image numbers of the
    // buttons count from there.
    int nBase = static_cast<int>(SendMessageA(m_hToolBar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab)));
    AddToolbarButtons(lpButtons, nCount, nBase, true);
}

void WND_CLASS::AddToolbarButtonsFromFile(const TOOLBAR_BUTTON* lpButtons, int nCount, const char* szFile)
{
    if (!m_hToolBar)
        return;
    // The file is one strip of images, each 16 wide and 15 high: four buttons need 64 x 15.
    HANDLE hImage = LoadImageA(nullptr, szFile, IMAGE_BITMAP, nCount * 16, 15, LR_SHARED | LR_LOADFROMFILE);
    // Without the picture no buttons are added at all.
    if (!hImage)
        return;
    // With a null instance, the second field is a bitmap handle and not a resource number.
    TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(hImage)};
    int nBase = static_cast<int>(SendMessageA(m_hToolBar, TB_ADDBITMAP, nCount, reinterpret_cast<LPARAM>(&ab)));
    AddToolbarButtons(lpButtons, nCount, nBase, false);
}

// The caller's table keeps its own image numbers, so it can fill a tool bar again.
void WND_CLASS::AddToolbarButtons(const TOOLBAR_BUTTON* lpButtons, int nCount, int nBase, bool bSkipSeparators)
{
    // Tells the control which TBBUTTON layout the program uses; it has to be sent before the first
    // button is added.
    SendMessageA(m_hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON tb = lpButtons[i].tb;
        // A separator's iBitmap is its width, not an image number. With base 15, image 6 becomes
        // 21, while a separator of 8 stays 8 when bSkipSeparators is set.
        if (!(bSkipSeparators && (tb.fsStyle & TBSTYLE_SEP)))
            tb.iBitmap += nBase;
        SendMessageA(m_hToolBar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&tb));
        // -1 stands for the last button, which is the one just added.
        AddToolbarTooltip(&lpButtons[i], -1);
    }
}

void WND_CLASS::AddToolbarTooltip(const TOOLBAR_BUTTON* lpButton, int nIndex)
{
    if (!m_hToolBar || !lpButton->lpszTip)
        return;
    // Each tip gets a tooltip window of its own. It is owned by m_hWnd, so the system destroys it
    // together with that window.
    HWND hTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, m_hInstance, nullptr);
    if (!hTip)
        return;
    if (nIndex == -1)
        nIndex = static_cast<int>(SendMessageA(m_hToolBar, TB_BUTTONCOUNT, 0, 0)) - 1;
    TOOLINFOA ti{};
    // The size every common-control version accepts.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    // The tooltip watches the tool bar's mouse messages by itself, so no message has to be passed
    // on to it.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_hToolBar;
    ti.uId = reinterpret_cast<UINT_PTR>(lpButton->lpszTip);
    ti.lpszText = const_cast<LPSTR>(lpButton->lpszTip);
    // The button's rectangle is taken once, so the button must already be on the bar; moving it
    // later does not move the tip's area.
    SendMessageA(m_hToolBar, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ti.rect));
    SendMessageA(hTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void WND_CLASS::BlitView()
{
    // Copies the whole back surface to the view's origin, which leaves the tool bar above it
    // untouched.
    m_WndSurface.Blt(m_nViewX, m_nViewY, m_BackSurface.GetWidth(), m_BackSurface.GetHeight(), &m_BackSurface, 0, 0,
                     1);
}

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

void WND_CLASS::Register()
{
    // SetCreateParams supplies the list; without one the window stays unregistered.
    if (!m_lpWndList)
        return;
    m_lpRegistered = this;
    m_lpWndList->AddWindow(this);
}

void WND_CLASS::LeaveRegistry()
{
    // Runs several times in a window's life, on WM_DESTROY, on WM_NCDESTROY and in the destructor,
    // so RemoveWindow must accept a window that is no longer listed. m_lpWndList is kept, so that
    // the window can register again.
    if (m_lpWndList)
        m_lpWndList->RemoveWindow(this);
    m_lpRegistered = nullptr;
}

// ---------------------------------------------------------------------------
// VIEW_CLASS
// ---------------------------------------------------------------------------

VIEW_CLASS::~VIEW_CLASS()
{
    // The window may outlive its object: it must not keep a pointer to it.
    if (m_hWnd && FromWindow(m_hWnd) == this)
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
}

INT_PTR VIEW_CLASS::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base runs first, so OnCreate finds m_hWnd set. OnCreate returns nothing and therefore
    // cannot stop the creation.
    INT_PTR nResult = WND_CLASS::WndProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CREATE)
        OnCreate(wParam, lParam);
    return nResult;
}

void VIEW_CLASS::OnCreate(WPARAM, LPARAM) {}

// Null before WM_NCCREATE has stored the object and after WM_NCDESTROY or the destructor has
// cleared it.
VIEW_CLASS* VIEW_CLASS::FromWindow(HWND hWnd)
{
    return reinterpret_cast<VIEW_CLASS*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

LRESULT CALLBACK VIEW_CLASS::StaticProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_NCCREATE) {
        const CREATESTRUCTA* lpCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The last argument of CreateWindowExA must be the object as a VIEW_CLASS pointer, because
        // FromWindow casts the stored number straight back to that type.
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(lpCreate->lpCreateParams));
    }
    // A message that comes before WM_NCCREATE, as WM_GETMINMAXINFO does for an overlapped window,
    // finds no object and gets the default answer.
    VIEW_CLASS* lpView = FromWindow(hWnd);
    bool bHandled = lpView && lpView->OnMessage(hWnd, uMsg, wParam, lParam) != 0;
    // Cleared after the object has seen its last message. From here on only hWnd and bHandled are
    // used, not lpView.
    if (uMsg == WM_NCDESTROY)
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    // Creation always needs the default answer.
    if (bHandled && uMsg != WM_NCCREATE)
        return 0;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
