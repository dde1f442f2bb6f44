// The stage editor window DLG_MAIN: construction, bars, messages, palettes, layers and command states.
#include "editor/stage/MainDialog.h"

#include <windowsx.h>
#include <commctrl.h>

#include <iterator>
#include <new>

#include "editor/stage/App.h"
#include "editor/stage/ChipPalette.h"
#include "editor/stage/EnemyPalette.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/stage/StageWindows.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"
#include "model/Land.h"
#include "model/Stage.h"

// Runs the stage editor's main window and keeps its palettes, menu and tool bar in step with the
// shared StageEditState. Messages enter at OnMessage, which lets the base dialog act first, then
// turns keys, wheel, scrolling and mouse input into layer changes, scroll positions or tool calls,
// mostly followed by a repaint. A layer change goes through SwitchEditLayer, which swaps the
// stored views and opens that layer's palette after deleting the others, so at most one palette is
// open. The free functions reach the window through lpDlgMain, which the constructor sets and the
// window's destruction clears, so they test it for null first.
DLG_MAIN* lpDlgMain = nullptr;
CURSOR_CLASS MapCursor;

namespace {

// The size of the view when no place is stored, and its limits.
constexpr int MAIN_VIEW_WIDTH = 640;
constexpr int MAIN_VIEW_HEIGHT = 480;
constexpr int MAIN_MIN_WIDTH = 384;
constexpr int MAIN_MIN_HEIGHT = 160;
constexpr int MAIN_DEFAULT_X = 50;
constexpr int MAIN_DEFAULT_Y = 50;

// The tool bar: standard images, the layer buttons and the test play.
const TOOLBAR_BUTTON s_StdButtons[] = {
    {ToolbarButton(STD_FILENEW, CMD_NEW, TBSTYLE_BUTTON), "新規作成"},
    {ToolbarButton(STD_FILEOPEN, CMD_OPEN, TBSTYLE_BUTTON), "開く"},
    {ToolbarButton(STD_FILESAVE, CMD_SAVE, TBSTYLE_BUTTON), "上書き保存"},
    {ToolbarSeparator(), nullptr},
    {ToolbarButton(STD_UNDO, CMD_UNDO, TBSTYLE_BUTTON), "元に戻す"},
    {ToolbarButton(STD_REDOW, CMD_REDO, TBSTYLE_BUTTON), "やり直し"},
    {ToolbarSeparator(), nullptr},
};
// TBSTYLE_CHECKGROUP keeps one button of the group pressed at a time; the separators on both sides
// in CreateBars bound the group. The image numbers start at 0 here and again in the test play
// table, since each table comes with its own bitmap file.
const TOOLBAR_BUTTON s_LayerButtons[] = {
    {ToolbarButton(0, CMD_LAYER_CHIP_BUTTON, TBSTYLE_CHECKGROUP), "マップチップパレット"},
    {ToolbarButton(1, CMD_LAYER_ENEMY_BUTTON, TBSTYLE_CHECKGROUP), "敵パレット"},
    {ToolbarButton(2, CMD_LAYER_EVENT_BUTTON, TBSTYLE_CHECKGROUP), "イベントパレット"},
};
const TOOLBAR_BUTTON s_SeparatorButton[] = {{ToolbarSeparator(), nullptr}};
const TOOLBAR_BUTTON s_TestPlayButton[] = {
    {ToolbarButton(0, CMD_TESTPLAY_BUTTON, TBSTYLE_BUTTON), "テストプレイ"},
};

// Menu items by their state rule.
const WORD s_AlwaysMenu[] = {CMD_NEW, CMD_OPEN, CMD_DEFAULT_STAGE, CMD_DATABASE, CMD_START_EVENT, CMD_WORLDMAP,
                             CMD_TESTPLAY};
// Undo and redo are listed here although they also depend on their stacks: this rule only follows
// the open stage, and UpdateUndoMenu narrows it afterwards.
const WORD s_StageMenu[] = {CMD_CLOSE,       CMD_SAVE_AS,       CMD_SAVE,          CMD_UNDO,
                            CMD_REDO,        CMD_LAYER_CHIP,    CMD_LAYER_ENEMY,   CMD_LAYER_EVENT,
                            CMD_CLEAR_CHIPS, CMD_CLEAR_ENEMIES, CMD_CLEAR_EVENTS,  CMD_STAGE_SETTINGS,
                            CMD_GROUPS};
const WORD s_AlwaysButtons[] = {CMD_NEW, CMD_OPEN, CMD_TESTPLAY_BUTTON};
const WORD s_StageButtons[] = {CMD_SAVE, CMD_UNDO, CMD_REDO, CMD_LAYER_CHIP_BUTTON, CMD_LAYER_ENEMY_BUTTON,
                               CMD_LAYER_EVENT_BUTTON};
// Indexed by layer number: the update loops compare the index with m_nLayer, so the order here and
// in s_LayerButtonIds must follow the STAGE_LAYER values.
const WORD s_LayerMenu[STAGE_LAYER_COUNT] = {CMD_LAYER_CHIP, CMD_LAYER_ENEMY, CMD_LAYER_EVENT};
const WORD s_LayerButtonIds[STAGE_LAYER_COUNT] = {CMD_LAYER_CHIP_BUTTON, CMD_LAYER_ENEMY_BUTTON,
                                                  CMD_LAYER_EVENT_BUTTON};

DLG_CLASS* MakeMainDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_MAIN(IDD_MAIN, nullptr, nullptr, WND_KIND_DIALOG, lpWndList);
}

// Ties the template id to its factory during static initialisation; MakeMainDialog is reached only
// through the pointer stored here. The factory passes no owner, so a window made this way skips
// the steps on m_lpOwner.
DLG_CATALOG_ENTRY s_MainDialogEntry(IDD_MAIN, "DLG_MAIN", &MakeMainDialog);

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

DLG_MAIN::DLG_MAIN(WORD wTemplateId, HWND hParent, WND_CLASS* lpOwner, int nKind, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, nullptr, nKind, lpWndList), m_lpOwner(lpOwner)
{
    SetCreateParams(wTemplateId, hParent, lpWndList);
    SetWindowName("DLG_MAIN");
    m_lpfnStaticProc = &DlgStaticProc<DLG_MAIN, &lpDlgMain>;
    // The tools are stored by pen mode, so a new mode needs an entry here before it can be chosen.
    m_apfnTool[PEN_MODE_PEN] = &DLG_MAIN::PenTool;
    m_apfnTool[PEN_MODE_LINE] = &DLG_MAIN::LineTool;
    m_apfnTool[PEN_MODE_RECT] = &DLG_MAIN::RectangleTool;
    m_apfnTool[PEN_MODE_FILL] = &DLG_MAIN::FillTool;
    nEditorMode = EDITOR_MODE_STAGE;
    lpDlgMain = this;

    // A stored place supplies both size and position; without one, the size falls back to 640 x
    // 480 and the position to 50, 50.
    const cWndPosInfo& pos = EditConfig.m_WndPos[WNDPOS_MAIN];
    const int nWidth = pos.m_bStored ? pos.m_nWidth : MAIN_VIEW_WIDTH;
    const int nHeight = pos.m_bStored ? pos.m_nHeight : MAIN_VIEW_HEIGHT;
    SetLayout(nWidth, nHeight, MAIN_MIN_WIDTH, MAIN_MIN_HEIGHT, MAIN_VIEW_WIDTH, MAIN_VIEW_HEIGHT, 0, 1, 1, 1, 0,
              OWN_SCROLL_HORZ | OWN_SCROLL_VERT);
    if (pos.m_bStored)
        SetSavedPos(pos.m_nX, pos.m_nY);
    else
        SetSavedPos(MAIN_DEFAULT_X, MAIN_DEFAULT_Y);
    m_bMouseTrack = 1;
    m_ViewPicture.m_Setup = {IDC_MAIN_VIEW, 0, 0, -1, -1};
}

DLG_MAIN::~DLG_MAIN()
{
    // The palettes were created with this window as their parent object, so they go while it is
    // still whole.
    DeletePalettes();
    DeleteWnd(&m_lpEventSetDlg);
    // DestroyMenu also destroys submenus, so only the root is freed and m_hPopupMenu needs no call
    // of its own.
    if (m_hPopupMenuRoot)
        DestroyMenu(m_hPopupMenuRoot);
    DestroyEditorWindow(this);
    // Cleared only if it still points here, so that a newer main window that has taken over the
    // pointer keeps it.
    if (lpDlgMain == this)
        lpDlgMain = nullptr;
}

// The order matters: the bars come before UpdateCommandStates, which silently skips a menu or tool
// bar that has no handle, and the view is bound before SizeView fits it between the bars.
void DLG_MAIN::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    // LoadIconA returns a shared icon, so nobody has to destroy it; when it fails, the window
    // keeps its default icon.
    if (HICON hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_MAIN_ICON)))
        SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    UpdateTitle();
    CreateBars();
    UpdateCommandStates();
    m_ViewPicture.Bind(this);
    AddCtrl(&m_ViewPicture);
    RefreshStyle();
    SizeView();
    AddAccelerators(m_hWnd, IDR_MAIN_ACCEL);
    LoadViewPopup(this, IDR_MAP_POPUP, m_hPopupMenuRoot, m_hPopupMenu);
    LoadAll();
    // Set last, because OnMessage opens the map popup only once this flag is up, and setup itself
    // already causes messages.
    m_bInitialized = 1;
}

// Status bar, menu and tool bar; the frame is laid out around them at the next message.
void DLG_MAIN::CreateBars()
{
    m_hStatusBar = CreateSimpleStatusBar(this, "DLG_MAIN");
    m_hMenu = AttachMenu(this, IDR_MAIN_MENU);
    m_hToolBar = CreateEditorToolbar(this, IDR_MAIN_TOOLBAR);
    AddStdToolbarButtons(s_StdButtons, static_cast<int>(std::size(s_StdButtons)));
    AddToolbarButtonsFromFile(s_LayerButtons, static_cast<int>(std::size(s_LayerButtons)),
                              "e_image\\ToolBar_Palette.bmp");
    AddStdToolbarButtons(s_SeparatorButton, 1);
    AddToolbarButtonsFromFile(s_TestPlayButton, 1, "e_image\\ToolBar_TestPlay.bmp");
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

INT_PTR DLG_MAIN::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The view is owner-drawn: it shows the back surface whenever the system repaints it.
    if (uMsg == WM_DRAWITEM && wParam == IDC_MAIN_VIEW) {
        m_ViewPicture.Present();
        return TRUE;
    }
    // The base runs first for every message except the view's draw request; its result is returned
    // as it is for messages that are not handled below.
    const INT_PTR nBase = DlgProc(hWnd, uMsg, wParam, lParam);
    // A message for another window ends here. While m_hWnd is null the test lets it pass, so
    // messages that come without a stored handle still reach the switch.
    if (hWnd != m_hWnd && m_hWnd)
        return nBase;
    // Tested on each message of this window, whatever its kind. CheckReactivated comes last, so it
    // is called only with the event layer active and a stage open.
    if (StageEditState.m_nLayer == STAGE_LAYER_EVENT && m_bInitialized && StageEditState.m_bStageOpen &&
        CheckReactivated())
        ShowMapPopup();
    switch (uMsg) {
    case WM_DESTROY: {
        POINT pt{0, 0};
        GetWindowPos(pt);
        // The next start asks for the largest size; the window keeps it within its limits.
        EditConfig.m_WndPos[WNDPOS_MAIN].Set(pt.x, pt.y, GetMaxTrackWidth(), GetMaxTrackHeight());
        EditConfig.m_nLastLayer = StageEditState.m_nLayer;
        // From here on, messages that still arrive during the teardown can no longer open the map
        // popup.
        m_bInitialized = 0;
        // The window can go before the object does, so the pointer is cleared here as well as in
        // the destructor.
        if (lpDlgMain == this)
            lpDlgMain = nullptr;
        return 1;
    }
    case WM_SIZE:
        // A minimised window has no client area to fit the view into, so layout and scroll ranges
        // stay as they were.
        if (wParam == SIZE_MINIMIZED)
            return 1;
        SizeView();
        break;
    case WM_CLOSE:
        // A refused confirmation leaves everything open. Both outcomes return 1, so the message
        // counts as handled and nothing else closes the window.
        if (ConfirmSave()) {
            Close(0);
            if (m_lpOwner && m_lpOwner->m_hWnd)
                DestroyWindow(m_lpOwner->m_hWnd);
        }
        return 1;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // the comparison.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            Minimize();
            return 1;
        }
        // Other system commands, such as moving or sizing, are reported as not handled and get no
        // repaint from here.
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ReadScrollPos();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        RouteMouse(uMsg, lParam);
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam);
        break;
    // RunCommand holds the work for each command id; only the repaint below is left to do here.
    case WM_COMMAND:
        break;
    // Leaves without the repaint, so that unrelated messages, among them those that painting
    // itself brings about, do not each redraw the map.
    default:
        return nBase;
    }
    OnPaint();
    return 1;
}

// Space moves to the next layer and F5 starts the test play. ForwardPaletteKey sends the same two
// keys here from other windows.
void DLG_MAIN::OnKeyDown(WPARAM wParam)
{
    if (wParam == VK_SPACE) {
        // With a mouse button held the key does nothing, so the layer cannot change in the middle
        // of a drag.
        if (!IsButtonDown(VK_LBUTTON) && !IsButtonDown(VK_RBUTTON)) {
            StageEditState.CycleLayer();
            if (m_hWnd)
                SetFocus(m_hWnd);
        }
    } else if (wParam == VK_F5) {
        // Sent as a command, so the key takes the same path through RunCommand as the menu and the
        // button.
        SendMessageA(m_hWnd, WM_COMMAND, CMD_TESTPLAY_KEY, 0);
    }
}

bool DLG_MAIN::IsButtonDown(int nVirtKey) const
{
    // The high bit tells that the key is down at this moment; the low bit, a press since an
    // earlier call, is masked off.
    return (GetAsyncKeyState(nVirtKey) & 0x8000) != 0;
}

// Turns the wheel word into scroll steps: the number of whole notches forward up to 9, and a
// single -1 for a backward turn however far it went.
int WheelNotches(WPARAM wParam)
{
    // The signed distance is read as unsigned here. One notch forward is 120 / 120 = 1; one notch
    // back, -120, reads as 65416 and gives 545, which is above 9 and so becomes -1.
    const int n = static_cast<int>(static_cast<unsigned>(HIWORD(wParam)) / WHEEL_DELTA);
    return n >= 0 && n <= 9 ? n : -1;
}

void DLG_MAIN::OnMouseWheel(WPARAM wParam)
{
    const int n = WheelNotches(wParam);
    // The wheel scrolls sideways by default and vertically with Ctrl, which is taken from the
    // message or from the key state.
    const bool bVertical = (LOWORD(wParam) & MK_CONTROL) != 0 || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    CTRL_SCROLL_CLASS& bar = bVertical ? m_VScroll : m_HScroll;
    // The sign is turned round: a forward notch steps the bar by -1, towards its start, and a
    // backward one by +1.
    if (bar.m_hWnd)
        bar.StepBy(-n);
    ReadScrollPos();
}

void DLG_MAIN::ReadScrollPos()
{
    ReadScrollBars(this, m_nScrollX, m_nScrollY);
}

// The view fills the area between the bars; the scroll ranges follow the stage.
void DLG_MAIN::SizeView()
{
    // The view is fitted before the ranges are set, and the positions are read last, because a new
    // range can move a bar whose old position no longer fits.
    FitViewToClient(this);
    SetMapScrollRanges(this, Stage.m_nWidth, Stage.m_nHeight, MAP_CELL);
    ReadScrollPos();
}

// ---------------------------------------------------------------------------
// Palettes and the windows around
// ---------------------------------------------------------------------------

DLG_CLASS* DLG_MAIN::CurrentPalette() const
{
    // Since opening a palette deletes the others, the order of the tests does not matter. The
    // result is null when none is open, which the callers test for.
    if (m_lpChipDlg)
        return m_lpChipDlg;
    return m_lpEnemyDlg ? m_lpEnemyDlg : m_lpEventDlg;
}

void DLG_MAIN::DeletePalettes()
{
    // A non-null member is taken for an open palette by CurrentPalette and by the Open methods, so
    // no member may keep a pointer to a deleted window.
    DeleteWnd(&m_lpChipDlg);
    DeleteWnd(&m_lpEnemyDlg);
    DeleteWnd(&m_lpEventDlg);
}

void DLG_MAIN::OpenChipPalette()
{
    // Nothing happens without an open stage, and a palette that is already open is kept with its
    // state instead of being made again.
    if (!StageEditState.m_bStageOpen || m_lpChipDlg)
        return;
    DeletePalettes();
    m_lpChipDlg = new (std::nothrow) DLG_CHIP(IDD_CHIP, this, WND_KIND_DIALOG, m_lpWndList);
    if (!m_lpChipDlg) {
        NotifyOutOfMemory();
        return;
    }
    // A palette whose window could not be made is deleted at once; otherwise the test above would
    // take it for open and it could not be tried again.
    if (!m_lpChipDlg->Create(0, 1))
        DeleteWnd(&m_lpChipDlg);
}

void DLG_MAIN::OpenEnemyPalette()
{
    if (!StageEditState.m_bStageOpen || m_lpEnemyDlg)
        return;
    DeletePalettes();
    m_lpEnemyDlg = CreateEnemyPalette(this);
}

void DLG_MAIN::OpenEventPalette()
{
    if (!StageEditState.m_bStageOpen || m_lpEventDlg)
        return;
    DeletePalettes();
    // The palette is the event editor's; a program without it has none.
    if (GetEditorWindowHooks().pfnCreateEventPalette)
        m_lpEventDlg = GetEditorWindowHooks().pfnCreateEventPalette(this);
}

void DLG_MAIN::OpenLayerPalette()
{
    // Passes the current layer, so SwitchEditLayer neither saves nor restores a view and only
    // refreshes the marks and opens the palette if it is absent.
    SelectEditLayerIfOpen(StageEditState.m_nLayer);
}

void DLG_MAIN::ShowAll(int bShow)
{
    Show(bShow);
    // Without a stage only the main window follows; HideAll has no such test and hides whichever
    // palette exists.
    if (!StageEditState.m_bStageOpen)
        return;
    if (DLG_CLASS* lpPalette = CurrentPalette())
        lpPalette->Show(bShow);
}

void DLG_MAIN::HideAll()
{
    Show(0);
    if (DLG_CLASS* lpPalette = CurrentPalette())
        lpPalette->Show(0);
}

void DLG_MAIN::EnableAll(int bEnable)
{
    SetEnabled(bEnable);
    if (DLG_CLASS* lpPalette = CurrentPalette())
        lpPalette->SetEnabled(bEnable);
}

void DLG_MAIN::Minimize()
{
    // This window and its palette are hidden, and the owner, when it has a window, is the one that
    // gets minimised.
    HideAll();
    m_bMinimized = 1;
    if (m_lpOwner && m_lpOwner->m_hWnd)
        ShowWindow(m_lpOwner->m_hWnd, SW_MINIMIZE);
}

// Refreshes the palette of the active layer only; the event layer has nothing to refresh here.
void DLG_MAIN::RefreshView()
{
    if (!StageEditState.m_bStageOpen)
        return;
    if (StageEditState.m_nLayer == STAGE_LAYER_ENEMY && m_lpEnemyDlg) {
        m_lpEnemyDlg->RefillRows();
        // Brings the activation back to the map window after the rows were refilled.
        if (m_hWnd)
            SetActiveWindow(m_hWnd);
    } else if (StageEditState.m_nLayer == STAGE_LAYER_CHIP && m_lpChipDlg) {
        m_lpChipDlg->OnPaint();
    }
}

void DLG_MAIN::RefreshViewAndPen()
{
    RefreshView();
    // Only here: a tool's own refresh keeps a picked block the list cannot show.
    if (StageEditState.m_bStageOpen && StageEditState.m_nLayer == STAGE_LAYER_ENEMY && m_lpEnemyDlg)
        m_lpEnemyDlg->PublishSelection();
}

void DLG_MAIN::OnDatabaseClosed()
{
    // The stage's references are fixed before any window returns or paints, since the tables they
    // point into may have changed in the database sheet.
    if (StageEditState.m_bStageOpen)
        Stage.FixReferences();
    if (m_lpWndList)
        m_lpWndList->RestoreAll(1, 1, m_hWnd);
    if (!StageEditState.m_bStageOpen)
        return;
    if (m_lpChipDlg)
        m_lpChipDlg->UpdateScrollRange();
    RefreshView();
    OnPaint();
}

void DLG_MAIN::LeaveWorldMap(int bFlag)
{
    // Any flag other than 1 leaves the mode and the windows untouched.
    if (bFlag != 1)
        return;
    nEditorMode = EDITOR_MODE_STAGE;
    if (m_lpWndList)
        m_lpWndList->RestoreAll(1, 1, m_hWnd);
}

void DLG_MAIN::UpdateTitle()
{
    if (!m_hWnd)
        return;
    std::string szTitle;
    if (StageEditState.m_szStagePath.empty())
        FormatString(szTitle, "%s", EDITOR_TITLE);
    else
        FormatString(szTitle, "%s  %s", EDITOR_TITLE, StageEditState.m_szStagePath.c_str());
    SetWindowTextA(m_hWnd, szTitle.c_str());
}

// ---------------------------------------------------------------------------
// Command states
// ---------------------------------------------------------------------------

namespace {

// MF_BYCOMMAND also finds items inside submenus, so the top menu handle is enough for a whole id
// list. A null menu, as before CreateBars, is skipped.
void EnableMenuItems(HMENU hMenu, const WORD* lpIds, size_t nCount, bool bEnable)
{
    if (!hMenu)
        return;
    for (size_t i = 0; i < nCount; ++i)
        EnableMenuItem(hMenu, lpIds[i], MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

void EnableButtons(HWND hToolBar, const WORD* lpIds, size_t nCount, bool bEnable)
{
    if (!hToolBar)
        return;
    for (size_t i = 0; i < nCount; ++i)
        SendMessageA(hToolBar, TB_ENABLEBUTTON, lpIds[i], MAKELPARAM(bEnable ? TRUE : FALSE, 0));
}

}  // namespace

void DLG_MAIN::UpdateMenuEnable()
{
    const bool bOpen = StageEditState.m_bStageOpen != 0;
    EnableMenuItems(m_hMenu, s_AlwaysMenu, std::size(s_AlwaysMenu), true);
    EnableMenuItems(m_hMenu, s_StageMenu, std::size(s_StageMenu), bOpen);
}

void DLG_MAIN::UpdateToolbarEnable()
{
    const bool bOpen = StageEditState.m_bStageOpen != 0;
    EnableButtons(m_hToolBar, s_AlwaysButtons, std::size(s_AlwaysButtons), true);
    EnableButtons(m_hToolBar, s_StageButtons, std::size(s_StageButtons), bOpen);
}

void DLG_MAIN::UpdateLayerMenuChecks()
{
    // The check mark shows the current layer even when no stage is open, unlike the pressed button
    // in UpdateLayerButtons.
    if (!m_hMenu)
        return;
    for (int i = 0; i < STAGE_LAYER_COUNT; ++i)
        CheckMenuItem(m_hMenu, s_LayerMenu[i],
                      MF_BYCOMMAND | (i == StageEditState.m_nLayer ? MF_CHECKED : MF_UNCHECKED));
}

void DLG_MAIN::UpdateLayerButtons()
{
    if (!m_hToolBar)
        return;
    const bool bOpen = StageEditState.m_bStageOpen != 0;
    for (int i = 0; i < STAGE_LAYER_COUNT; ++i) {
        SendMessageA(m_hToolBar, TB_ENABLEBUTTON, s_LayerButtonIds[i], MAKELPARAM(bOpen ? TRUE : FALSE, 0));
        // With no stage open every layer button is released, so none looks active while they are
        // all disabled.
        SendMessageA(m_hToolBar, TB_CHECKBUTTON, s_LayerButtonIds[i],
                     MAKELPARAM(bOpen && i == StageEditState.m_nLayer ? TRUE : FALSE, 0));
    }
}

void DLG_MAIN::UpdateUndoButtons()
{
    const bool bOpen = StageEditState.m_bStageOpen != 0;
    // The helper takes a list of ids, so the constant is put in a variable to have an address and
    // is passed as a list of one.
    const WORD wUndo = CMD_UNDO;
    const WORD wRedo = CMD_REDO;
    EnableButtons(m_hToolBar, &wUndo, 1, bOpen && !StageEditState.m_Undo.Empty());
    EnableButtons(m_hToolBar, &wRedo, 1, bOpen && !StageEditState.m_Redo.Empty());
}

void DLG_MAIN::UpdateUndoMenu()
{
    const bool bOpen = StageEditState.m_bStageOpen != 0;
    const WORD wUndo = CMD_UNDO;
    const WORD wRedo = CMD_REDO;
    EnableMenuItems(m_hMenu, &wUndo, 1, bOpen && !StageEditState.m_Undo.Empty());
    EnableMenuItems(m_hMenu, &wRedo, 1, bOpen && !StageEditState.m_Redo.Empty());
}

// The undo updates must follow the general ones. With a stage open and an empty undo stack,
// UpdateMenuEnable first enables undo and UpdateUndoMenu then greys it; in the reverse order it
// would stay enabled.
void DLG_MAIN::UpdateCommandStates()
{
    UpdateMenuEnable();
    UpdateToolbarEnable();
    UpdateLayerMenuChecks();
    UpdateLayerButtons();
    UpdateUndoMenu();
    UpdateUndoButtons();
}

// ---------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------

void SwitchEditLayer(int nLayer)
{
    // The number is clamped before use, so a caller may pass a stored layer that is out of range.
    nLayer = ClampEditLayer(nLayer);
    if (nLayer != StageEditState.m_nLayer) {
        // The old layer's view is saved while m_nLayer still names it. Choosing the same layer
        // again skips both steps, so the current view is not replaced by a stored one.
        StageEditState.SaveLayerView(StageEditState.m_nLayer);
        StageEditState.RestoreLayerView(nLayer);
    }
    StageEditState.m_nLayer = nLayer;
    // The layer is already recorded at this point, so a switch without a main window still takes
    // effect and only the marks and the palette are left out.
    if (!lpDlgMain)
        return;
    lpDlgMain->UpdateLayerMenuChecks();
    lpDlgMain->UpdateLayerButtons();
    switch (nLayer) {
    case STAGE_LAYER_CHIP:
        lpDlgMain->OpenChipPalette();
        break;
    case STAGE_LAYER_ENEMY:
        lpDlgMain->OpenEnemyPalette();
        break;
    case STAGE_LAYER_EVENT:
        lpDlgMain->OpenEventPalette();
        break;
    }
}

void SelectEditLayerIfOpen(int nLayer)
{
    if (StageEditState.m_bStageOpen)
        SwitchEditLayer(nLayer);
}

void cStageEditState::CycleLayer()
{
    // Past the last layer it starts again at the chip layer.
    SwitchEditLayer(m_nLayer + 1 < STAGE_LAYER_COUNT ? m_nLayer + 1 : STAGE_LAYER_CHIP);
}

// Returns true when the key was passed on, and false for other keys or without a main window,
// which leaves the key to the caller.
bool ForwardPaletteKey(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if ((uMsg != WM_KEYDOWN && uMsg != WM_HOOK_DIALOGKEY) || (wParam != VK_SPACE && wParam != VK_F5))
        return false;
    if (!lpDlgMain || !lpDlgMain->m_hWnd)
        return false;
    // SendMessageA returns only after the layer switch, which can delete the palette the key came
    // from, so a palette must not touch its own members after a true result.
    if (wParam == VK_SPACE)
        SendMessageA(lpDlgMain->m_hWnd, WM_KEYDOWN, wParam, lParam);
    else
        SendMessageA(lpDlgMain->m_hWnd, WM_COMMAND, CMD_TESTPLAY_KEY, 0);
    return true;
}

// Read from LandTable at each call and not kept, so the count follows a table that grows or
// shrinks.
int GetChipCount()
{
    return static_cast<int>(LandTable.size());
}
