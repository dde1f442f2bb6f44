// Window base classes of both programs: the window object WND_CLASS with its layout, placement, mouse sampling, accelerators and tool bar, and the top-level VIEW_CLASS.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/DibSurface.h"

class WND_LIST_CLASS;

// ---------------------------------------------------------------------------
// Small records
// ---------------------------------------------------------------------------

// A tool-bar button and the text of its tooltip (the text must outlive the tool bar).
struct TOOLBAR_BUTTON
{
    TBBUTTON tb;
    const char* lpszTip;
};
void ClearToolbarButton(TOOLBAR_BUTTON* lpButton);

// Rectangle helpers; the contains test counts the edges as inside.
RECT& RectClear(RECT& rc);
void RectSet(RECT& rc, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom);
RECT& RectCopy(RECT& rcDest, const RECT& rcSrc);
bool RectContains(const RECT& rc, int32_t x, int32_t y);
void ClearPair(int32_t* lpPair);

// Name of a standard window message ("WM_TIMER"), or its decimal number in a
// static buffer that the next unknown message overwrites.
const char* GetMessageName(UINT uMsg);
// Fills empty handler slots.
void NoOperation();
// The check that dialog command handlers run first; always passes.
int ReturnTrue(...);

// Reads a key's state as GetAsyncKeyState does; tests put their own reader in.
typedef SHORT(WINAPI* KEYSTATE_READER)(int nVirtKey);
// Sets the reader of the mouse buttons (null restores GetAsyncKeyState); returns the previous one.
KEYSTATE_READER SetKeyStateReader(KEYSTATE_READER pfnReader);

// ---------------------------------------------------------------------------
// WND_CLASS
// ---------------------------------------------------------------------------

enum WND_KIND
{
    WND_KIND_VIEW = 0,   // top-level window of a registered class
    WND_KIND_DIALOG = 1,
    WND_KIND_PAGE = 2    // page of a property sheet
};

// Bits of the own scroll-bar flags: the dialog's own scroll-bar controls.
constexpr int OWN_SCROLL_HORZ = 1;
constexpr int OWN_SCROLL_VERT = 2;

// Bits of a mouse sampling mask.
constexpr int MOUSE_SAMPLE_DOWN = 1;
constexpr int MOUSE_SAMPLE_PRESSED = 2;
constexpr int MOUSE_SAMPLE_RELEASED = 4;
constexpr int MOUSE_SAMPLE_ALL = 7;

// "None" of a saved window position.
constexpr int32_t WND_POS_NONE = -1000;

// The cursor in view coordinates and the mouse buttons as last sampled.
struct WND_CURSOR
{
    int32_t nX;
    int32_t nY;
    int32_t nMask;
    int32_t bLDown;
    int32_t bRDown;
    int32_t bLPress;
    int32_t bRPress;
    int32_t bLRelease;
    int32_t bRRelease;
};

// Widths between two rectangles, with the horizontal and vertical totals.
struct WND_MARGINS
{
    int32_t nLeft;
    int32_t nRight;
    int32_t nTop;
    int32_t nBottom;
    int32_t nHorz;  // left + right
    int32_t nVert;  // top + bottom
};

// An accelerator table and the window whose focus it needs (or the window itself).
struct WND_ACCEL
{
    HACCEL hAccel;
    HWND hTarget;
};

class WND_CLASS
{
public:
    WND_CLASS();
    // Placed on (or centred on) the anchor's window when it is placed.
    WND_CLASS(WND_CLASS* lpAnchor, int bCentre);
    virtual ~WND_CLASS();
    WND_CLASS(const WND_CLASS&) = delete;
    WND_CLASS& operator=(const WND_CLASS&) = delete;

    // Handlers; the base ones do nothing.
    virtual void OnIdle();
    virtual void OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnMouseMove(WPARAM wParam, LPARAM lParam);
    virtual void OnLButtonDown(WPARAM wParam, LPARAM lParam);
    virtual void OnRButtonDown(WPARAM wParam, LPARAM lParam);
    virtual void OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    virtual void OnRButtonDblClk(WPARAM wParam, LPARAM lParam);
    virtual void OnLButtonUp(WPARAM wParam, LPARAM lParam);
    virtual void OnRButtonUp(WPARAM wParam, LPARAM lParam);
    // The class's own message procedure, entered from its static procedure;
    // an override calls WndProc first. 0 = not handled.
    virtual INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The framework's handling: 1 = handled, 0 = not handled.
    virtual INT_PTR WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Redraws the record lists of a dialog; nothing here.
    virtual void RedrawList();
    // Draws between BeginPaint and EndPaint; nothing here.
    virtual void OnPaint();

    // Every member back to its construction state.
    void Reset();
    // Stores the template, the parent and the registry (any may be none) and
    // takes the instance handle of the program's main window.
    void SetCreateParams(WORD wTemplateId, HWND hParent, WND_LIST_CLASS* lpWndList);
    void SetLayout(int nWidth, int nHeight, int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight,
                   DWORD dwStyle, int bMenu, int bToolBar, int bStatusBar, int nReserved, int nOwnScroll);
    void SetWindowName(const char* szName);
    void SetTrace(int bTrace) { m_bTrace = bTrace; }
    void SetSavedPos(int32_t x, int32_t y);

    // Layout
    int ComputeFrame();  // returns the view width
    void RefreshStyle();
    void AddStyle(DWORD dwBits);
    void RemoveStyle(DWORD dwBits);
    void SetEnabled(int bEnable);
    void Show(int bShow);
    bool IsTopLevel() const;
    void MoveTo(int x, int y);
    void SetClientRect(int x, int y, int nViewWidth, int nViewHeight);
    void ResizeClient(int nViewWidth, int nViewHeight);
    void GetClientRect(RECT* lpRect) const;
    POINT& GetWindowPos(POINT& pt) const;
    int GetToolBarHeight() const;
    int GetStatusBarHeight() const;
    int GetMaxTrackWidth() const;
    int GetMaxTrackHeight() const;
    void OnGetMinMaxInfo(MINMAXINFO* lpInfo);
    // Initial placement on the anchor, at the saved position or where the
    // system put the window; a top-level window ends up inside the work area.
    void PlaceWindow();
    // Moves a top-level window whose rectangle leaves the work area back
    // inside it, keeping its size: 1 when it moved.
    int KeepInWorkArea();

    // Placement rules on plain numbers. A coordinate that would put the size
    // at or past the high edge becomes edge - size; one below the low edge
    // (0 in the first form) becomes that edge, so that a window larger than
    // the area keeps its top-left corner on the screen.
    static int ClampToEdge(int nCoord, int nSize, int nEdge);
    static int ClampToEdge(int nCoord, int nSize, int nLow, int nHigh);
    // The top-left corner that puts rcWindow inside rcArea.
    static POINT ClampIntoArea(const RECT& rcWindow, const RECT& rcArea);
    // The work area of the monitor that holds the most of rc (the nearest
    // one when none does); the primary work area without monitor support.
    static RECT GetWorkArea(const RECT& rc);
    // Moves the top-level window hWnd inside the work area that holds it,
    // keeping its size: 1 when it moved.
    static int KeepWindowInWorkArea(HWND hWnd);
    // Top-left corner that centres a client of nWidth x nHeight on an anchor.
    static POINT CentreOn(const RECT& rcAnchorWindow, int nAnchorClientWidth, int nAnchorClientHeight, int nWidth,
                          int nHeight);

    // Mouse
    int TrackCursor(int bNoCheck, int nMask);
    void UpdateMouseButtons(int nMask);
    int CheckReactivated();
    int ShowPopupMenu(HMENU hMenu);

    // Keyboard, tool bar and drawing
    void AddAccelerators(HWND hTarget, WORD wAccelId);
    void AddAcceleratorTable(HWND hTarget, HACCEL hAccel);
    // The buttons' image numbers count from the added bitmap; the table itself is not changed.
    void AddStdToolbarButtons(const TOOLBAR_BUTTON* lpButtons, int nCount);
    void AddToolbarButtonsFromFile(const TOOLBAR_BUTTON* lpButtons, int nCount, const char* szFile);
    void AddToolbarTooltip(const TOOLBAR_BUTTON* lpButton, int nIndex);
    void BlitView();
    void ClearCommandGuard() { m_bInCommand = 0; }

    // Joins the registry's window list (modeless dialogs when they initialise).
    void Register();
    // The window this registered window compares with the active one: itself,
    // or for a page the sheet's current page; none when the page's sheet is not active.
    HWND GetActiveCompareWindow(HWND hActive) const;

    // Fields
    int32_t m_nKind;                // WND_KIND
    HWND m_hWnd;                    // from every message; none after WM_DESTROY
    HINSTANCE m_hInstance;
    WORD m_wTemplateId;             // dialog template
    HWND m_hParentWnd;              // owner of a dialog
    HWND m_hSheetWnd;               // the property sheet of a page
    DLGPROC m_lpfnStaticProc;       // set by each derived constructor
    WND_CLASS* m_lpRegistered = nullptr;  // this, while in the registry's window list
    WND_LIST_CLASS* m_lpWndList = nullptr;
    cDibSurface m_WndSurface;
    cDibSurface m_BackSurface;
    POINT m_ptWindow;               // window corner, kept on WM_MOVE
    int32_t m_nViewX;               // drawing view inside the client area
    int32_t m_nViewY;               // (below the tool bar)
    int32_t m_nViewWidth;
    int32_t m_nViewHeight;
    WND_CURSOR m_Cursor;
    POINT m_ptPopup;                // screen position of ShowPopupMenu
    WND_CURSOR m_PrevCursor;        // taken when a dialog initialises
    int32_t m_bRClickArmed;         // CheckReactivated
    RECT m_rcRequest;               // client size asked of SetLayout
    RECT m_rcClient;
    RECT m_rcMin;                   // right and bottom: smallest client size
    RECT m_rcMax;                   // right and bottom: largest client size
    RECT m_rcOuter;                 // right and bottom: window size
    DWORD m_dwStyle;                // last known window style
    int32_t m_bMenu;
    int32_t m_bToolBar;
    int32_t m_bStatusBar;           // counts only when 1
    int32_t m_nReserved;
    int32_t m_nOwnScroll;           // OWN_SCROLL_HORZ | OWN_SCROLL_VERT
    HWND m_hToolBar;                // made by the derived window
    HWND m_hStatusBar;
    WND_MARGINS m_Frame;            // window rectangle to client area
    WND_MARGINS m_Inner;            // client area to view: bars and own scroll bars
    VECTOR_CLASS<WND_ACCEL> m_vAccel;
    int32_t m_bMouseTrack;          // right clicks and focus kept off the own scroll bars
    int32_t m_bLayoutDone;          // the first message after the bars exist has laid them out
    int32_t m_bInCommand;           // a WM_COMMAND is being handled
    // Above 0 while the window's own code initialises it or writes values
    // into its controls: the notices those send back take no cursor sample.
    int32_t m_nOwnWrites = 0;
    std::string m_strName;          // for the message trace
    int32_t m_bTrace;
    int32_t m_nSavedX;              // WND_POS_NONE: no saved position
    int32_t m_nSavedY;
    WND_CLASS* m_lpAnchor;          // placed on this window, or none
    int32_t m_bCentre;

private:
    void ComputeInnerMargins();
    void TraceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) const;
    void CompleteFirstLayout();
    void OnSize(WPARAM wParam, LPARAM lParam);
    void StoreWindowPos();
    int MenuHeight() const;
    void ChangeStyle(DWORD dwBits, bool bAdd);
    void AddToolbarButtons(const TOOLBAR_BUTTON* lpButtons, int nCount, int nBase, bool bSkipSeparators);
    void LeaveRegistry();
};

// ---------------------------------------------------------------------------
// VIEW_CLASS: a top-level window created from a registered window class.
// ---------------------------------------------------------------------------
class VIEW_CLASS : public WND_CLASS
{
public:
    VIEW_CLASS() = default;
    VIEW_CLASS(WND_CLASS* lpAnchor, int bCentre) : WND_CLASS(lpAnchor, bCentre) {}
    ~VIEW_CLASS() override;

    INT_PTR WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    virtual void OnCreate(WPARAM wParam, LPARAM lParam);

    // A window procedure for classes whose windows carry their object: pass
    // the object as the creation parameter of CreateWindowExA; it is kept in
    // GWLP_USERDATA until WM_NCDESTROY. Messages the object leaves unhandled
    // go to DefWindowProcA.
    static LRESULT CALLBACK StaticProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static VIEW_CLASS* FromWindow(HWND hWnd);
};
