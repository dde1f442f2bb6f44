// The editor's top-level window VIEW_MAIN: activation, test-play end notices, rebuilding of the stage editor window, the end question.
#include "editor/stage/ViewMain.h"

#include "editor/stage/App.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/TestPlay.h"
#include "editor/stage/WorldMapDialog.h"
#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"

VIEW_MAIN* lpViewMain = nullptr;

VIEW_MAIN::~VIEW_MAIN()
{
    ReleaseGameProcess();
    DeleteWnd(&m_lpMainDlg);
}

LRESULT CALLBACK VIEW_MAIN::ForwardProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (!lpViewMain)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    return lpViewMain->OnMessage(hWnd, uMsg, wParam, lParam);
}

INT_PTR VIEW_MAIN::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nHandled = WndProc(hWnd, uMsg, wParam, lParam);
    m_bFirstMessage = 1;
    switch (uMsg) {
    case WM_DESTROY:
        // Bad indices must not reach a window that is gone.
        if (GetEndWindow() == hWnd)
            SetEndWindow(nullptr, 0);
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_CLOSE:
        // Every road out (Escape, out of memory, no resources) asks about unsaved work too.
        if (ConfirmQuit(hWnd, 0) && ConfirmWorldMapSave() && (!LiveMainDialog() || LiveMainDialog()->ConfirmSave()))
            DestroyWindow(hWnd);
        return 0;
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam, lParam);
        return 0;
    case WM_WINDOWPOSCHANGING:
        SendMessageA(hWnd, WM_ACTIVATEAPP, 1, 0);
        return 0;
    case WM_COPYDATA:
        OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE && LiveMainDialog())
            RestoreEditorWindows();
        return 0;
    case WM_USER:
        RebuildMainDialog(wParam);
        return 0;
    case WM_TESTPLAY_PROCESS_ENDED:
        OnGameEnded(wParam);
        return 0;
    }
    return nHandled ? 0 : DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void VIEW_MAIN::OnCreate(WPARAM wParam, LPARAM lParam)
{
    VIEW_CLASS::OnCreate(wParam, lParam);
    m_bCreated = 1;
}

void VIEW_MAIN::Create(WND_LIST_CLASS* lpWndList)
{
    SetCreateParams(0, nullptr, lpWndList);
    if (m_hWnd && GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&ForwardProc))
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForwardProc));
}

int VIEW_MAIN::CreateMainDialog()
{
    DeleteWnd(&m_lpMainDlg);
    m_lpMainDlg = new DLG_MAIN(IDD_MAIN, m_hWnd, this, WND_KIND_DIALOG, m_lpWndList);
    if (m_lpMainDlg->Create(0, 1)) {
        // The palette of the current layer stands beside the new window.
        SelectEditLayerIfOpen(StageEditState.m_nLayer);
        return 1;
    }
    DeleteWnd(&m_lpMainDlg);
    return 0;
}

DLG_MAIN* VIEW_MAIN::LiveMainDialog() const
{
    return m_lpMainDlg && m_lpMainDlg->m_hWnd ? m_lpMainDlg : nullptr;
}

void VIEW_MAIN::OnActivateApp(WPARAM bActive, LPARAM dwThread)
{
    bAppActive = static_cast<int>(bActive);
    DLG_MAIN* lpDlg = LiveMainDialog();
    if (!lpDlg || dwThread == 0)
        return;
    if (bActive) {
        RestoreEditorWindows();
        return;
    }
    // The world-map window and its palette stay out of sight while another program is used.
    if (nEditorMode == EDITOR_MODE_WORLDMAP && lpDlgWorldMap && lpDlgWorldMap->m_bInitialized) {
        lpDlgWorldMap->ShowWindows(false);
        lpDlgWorldMap->m_bHiddenOnDeactivation = 1;
    }
    // A minimised editor stays out of sight while another program is used.
    if (nEditorMode == EDITOR_MODE_STAGE && lpDlg->m_bInitialized && lpDlg->m_bMinimized) {
        lpDlg->HideAll();
        lpDlg->m_bMinimized = 1;
        ShowWindow(m_hWnd, SW_MINIMIZE);
    }
}

void VIEW_MAIN::RestoreEditorWindows()
{
    ShowWindow(m_hWnd, SW_RESTORE);
    bRestoreFocus = 1;
    if (lpDlgWorldMap && lpDlgWorldMap->m_bInitialized && lpDlgWorldMap->m_bHiddenOnDeactivation) {
        lpDlgWorldMap->ShowWindows(true);
        lpDlgWorldMap->m_bHiddenOnDeactivation = 0;
    }
    DLG_MAIN* lpDlg = LiveMainDialog();
    if (nEditorMode == EDITOR_MODE_STAGE && lpDlg && lpDlg->m_bInitialized && lpDlg->m_bMinimized) {
        lpDlg->ShowAll(1);
        lpDlg->m_bMinimized = 0;
    }
}

void VIEW_MAIN::OnCopyData(HWND, const COPYDATASTRUCT* lpData)
{
    if (!lpData)
        return;
    if (lpData->dwData != 0) {
        if (lpData->dwData == 1)
            ReportText("テストプレイ: ゲームの開始通知");
        return;
    }
    ReportText("テストプレイ: ゲームの終了通知");
    // The game's window was in front: activating the stage editor within
    // this process alone would leave no window in front once the game's
    // window is gone. Brought to the foreground, it is also the active one.
    if (DLG_MAIN* lpDlg = LiveMainDialog())
        SetForegroundWindow(lpDlg->m_hWnd);
    ECSP("bTestPlay = FALSE;");
    bTestPlay = 0;
}

void VIEW_MAIN::OnGameEnded(WPARAM nRun)
{
    DLG_MAIN* lpDlg = LiveMainDialog();
    if (!OnGameProcessEnded(nRun) || !lpDlg)
        return;
    // A game that crashed or was killed sent no end notice, and a window
    // that goes without its program activating another leaves nothing in
    // front (also after the end notice, when the game's window went later):
    // then the stage editor takes the front. Another program the author
    // went to meanwhile keeps it.
    const HWND hFront = GetForegroundWindow();
    if (!hFront || hFront == GetDesktopWindow())
        SetForegroundWindow(lpDlg->m_hWnd);
    else
        SetActiveWindow(lpDlg->m_hWnd);
}

void VIEW_MAIN::RebuildMainDialog(WPARAM nFlag)
{
    Sleep(100);
    DeleteWnd(&m_lpMainDlg);
    if (nFlag != 1)
        return;
    // A new, opened or closed stage starts on the chip layer with a fresh cursor.
    StageEditState.ResetKeepingStage();
    MapCursor.ResetMemory();
    if (!CreateMainDialog()) {
        NotifyOutOfMemory();
        return;
    }
    SetFocus(m_lpMainDlg->m_hWnd);
}
