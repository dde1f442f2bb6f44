// PLACEHOLDER of the stage editor window DLG_MAIN: an empty modeless dialog standing in its place.
#include "editor/stage/PlaceholderMainDialog.h"

#include "editor/stage/App.h"


// Runs an empty main window that leaves every decision about quitting to its owner. The
// constructor publishes the object in lpDlgMain, and either WM_DESTROY or the destructor withdraws
// it, whichever comes first. Close and Escape are passed to the owner as WM_CLOSE, while
// minimising hides this window and minimises the owner instead.
DLG_MAIN* lpDlgMain = nullptr;

PLACEHOLDER_DLG_MAIN::PLACEHOLDER_DLG_MAIN(WORD wTemplateId, HWND hParent, WND_CLASS* lpOwner, int nKind,
                                           WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, nullptr, nKind, lpWndList), m_lpOwner(lpOwner)
{
    // The base class gets no parent dialog, so the parent window is handed over here as a plain
    // handle.
    SetCreateParams(wTemplateId, hParent, lpWndList);
    SetWindowName("DLG_MAIN");
    m_lpfnStaticProc = &DlgStaticProc<DLG_MAIN, &lpDlgMain>;
    lpDlgMain = this;
}

PLACEHOLDER_DLG_MAIN::~PLACEHOLDER_DLG_MAIN()
{
    // The window goes while the whole object still answers its messages.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    if (lpDlgMain == this)
        lpDlgMain = nullptr;
}

INT_PTR PLACEHOLDER_DLG_MAIN::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base handling runs first for every message, but its result is returned only for messages
    // the switch does not list.
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_DESTROY:
        m_bInitialized = 0;
        if (lpDlgMain == this)
            lpDlgMain = nullptr;
        return 1;
    case WM_CLOSE:
        AskToQuit();
        return 1;
    case WM_COMMAND:
        // Escape arrives as Cancel.
        if (LOWORD(wParam) == IDCANCEL)
            AskToQuit();
        return 1;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam internally, so they are masked off: 0xF022
        // still counts as SC_MINIMIZE, 0xF020.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            Minimize();
            return 1;
        }
        return 0;
    }
    return nResult;
}

void PLACEHOLDER_DLG_MAIN::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    if (HICON hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_EDITOR)))
        SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    m_bInitialized = 1;
}

void PLACEHOLDER_DLG_MAIN::ShowAll(int bShow)
{
    if (m_hWnd)
        ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

void PLACEHOLDER_DLG_MAIN::HideAll()
{
    ShowAll(0);
}

void PLACEHOLDER_DLG_MAIN::Minimize()
{
    HideAll();
    m_bMinimized = 1;
    if (HWND hOwner = OwnerWindow())
        ShowWindow(hOwner, SW_MINIMIZE);
}

void PLACEHOLDER_DLG_MAIN::AskToQuit()
{
    // Posted, not sent, so this window's handler returns before the owner deals with the close.
    // Without an owner window nothing happens.
    if (HWND hOwner = OwnerWindow())
        PostMessageA(hOwner, WM_CLOSE, 0, 0);
}

HWND PLACEHOLDER_DLG_MAIN::OwnerWindow() const
{
    return m_lpOwner ? m_lpOwner->m_hWnd : nullptr;
}
