// The world-map editor window DLG_WORLDMAP: opening, bars, messages, palettes, layers, the file commands and the command states.
#include "editor/stage/WorldMapDialog.h"

#include <commctrl.h>

#include <iterator>
#include <new>

#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldChipPalette.h"
#include "editor/stage/WorldEventList.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/ui/KeyHook.h"
#include "foundation/MessageBox.h"
#include "foundation/Serial.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"

// Runs the world-map editor window from opening to closing and keeps its palettes, menus and tool
// bar in step with the shared WorldMapEditState. OpenWorldMapWindow resets that state, constructs
// the window and creates it; OnInitDialog then builds the bars, the view and the first palette.
// Messages go through DlgProc first, then through the switch in OnMessage, which ends in a repaint
// for those that change the picture. SwitchWorldLayer exchanges the stored settings of the two
// layers and replaces the palette. Closing passes through ConfirmSave, which saves the global
// WorldMap or reads it back from its file.
DLG_WORLDMAP* lpDlgWorldMap = nullptr;
// Raised by the edit commands and lowered by a successful save, by the reload in ConfirmSave and
// by constructing the window. ConfirmSave asks its question only while it is nonzero.
int32_t bWorldMapModified = 0;

namespace {

// The view size used when EditConfig holds no stored position for this window.
constexpr int WORLDMAP_VIEW_WIDTH = 640;
constexpr int WORLDMAP_VIEW_HEIGHT = 480;
constexpr int WORLDMAP_MIN_WIDTH = 192;
constexpr int WORLDMAP_MIN_HEIGHT = 160;

const TOOLBAR_BUTTON s_StdButtons[] = {
    {ToolbarButton(STD_FILESAVE, CMD_WORLD_SAVE, TBSTYLE_BUTTON), "上書き保存"},
    {ToolbarSeparator(), nullptr},
    {ToolbarButton(STD_UNDO, CMD_WORLD_UNDO, TBSTYLE_BUTTON), "元に戻す"},
    {ToolbarButton(STD_REDOW, CMD_WORLD_REDO, TBSTYLE_BUTTON), "やり直し"},
    {ToolbarSeparator(), nullptr},
};
const TOOLBAR_BUTTON s_LayerButtons[] = {
    {ToolbarButton(0, CMD_WORLD_LAYER_CHIP_BUTTON, TBSTYLE_CHECKGROUP), "マップチップパレット"},
    {ToolbarButton(1, CMD_WORLD_LAYER_EVENT_BUTTON, TBSTYLE_CHECKGROUP), "イベントパレット"},
};
// This table and the next are indexed by layer number: the update functions compare the index with
// m_nLayer, so the order must follow the WORLD_LAYER values.
const WORD s_LayerButtonIds[WORLD_LAYER_COUNT] = {CMD_WORLD_LAYER_CHIP_BUTTON, CMD_WORLD_LAYER_EVENT_BUTTON};
const WORD s_LayerMenuIds[WORLD_LAYER_COUNT] = {CMD_WORLD_LAYER_CHIP, CMD_WORLD_LAYER_EVENT};

// Makes the window without an owner, so m_lpMainDlg can be null and its uses need their checks.
DLG_CLASS* MakeWorldMapDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_WORLDMAP(IDD_WORLDMAP, nullptr, lpWndList);
}

// Constructed during static initialisation, which hands the template id, the name and the factory
// above to the catalog entry.
DLG_CATALOG_ENTRY s_WorldMapDialogEntry(IDD_WORLDMAP, "DLG_WORLDMAP", &MakeWorldMapDialog);

const char* WorldMapPath()
{
    return ProjectPathTable[PATH_WORLDMAP].c_str();
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

bool OpenWorldMapWindow(DLG_MAIN* lpOwner)
{
    // Must come before the window is created: OnInitDialog reads the layer and the undo histories
    // to set the menu and the buttons, and it opens the chip palette, which fits the chip layer
    // chosen by the reset.
    WorldMapEditState.Reset(WorldMap);
    DeleteWnd(&lpDlgWorldMap);
    DLG_WORLDMAP* lpDlg = new (std::nothrow) DLG_WORLDMAP(IDD_WORLDMAP, lpOwner, lpOwner ? lpOwner->m_lpWndList : nullptr);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return false;
    }
    // Set before Create; if that fails, LeaveWorldMap is called on the owner below.
    nEditorMode = EDITOR_MODE_WORLDMAP;
    if (!lpDlg->Create(DLG_OPEN_HIDE_OTHERS | DLG_OPEN_DISABLE_OTHERS, 1)) {
        delete lpDlg;
        if (lpOwner)
            lpOwner->LeaveWorldMap(1);
        return false;
    }
    // The palette opened while the window was made; hiding the others took it along.
    lpDlg->ShowWindows(true);
    lpDlg->EnableWindows(true);
    return true;
}

// The tests run from left to right and stop at the first that settles it, so the question appears
// only in world-map mode with a live window.
bool ConfirmWorldMapSave()
{
    return nEditorMode != EDITOR_MODE_WORLDMAP || !lpDlgWorldMap || !lpDlgWorldMap->m_hWnd ||
           lpDlgWorldMap->ConfirmSave();
}

HWND GetWorldMapWindow()
{
    return lpDlgWorldMap && lpDlgWorldMap->m_hWnd ? lpDlgWorldMap->m_hWnd : nullptr;
}

// Prepares the layout before any window handle exists. The stored position and size win; without
// them the window takes the owner's top left corner and the default size.
DLG_WORLDMAP::DLG_WORLDMAP(WORD wTemplateId, DLG_MAIN* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, lpOwner, WND_KIND_DIALOG, lpWndList), m_lpMainDlg(lpOwner)
{
    SetWindowName("DLG_WORLDMAP");
    m_lpfnStaticProc = &DlgStaticProc<DLG_WORLDMAP, &lpDlgWorldMap>;
    m_apfnTool[0] = &DLG_WORLDMAP::PenTool;
    // Set here and not by the opener, because code that runs during Create, such as the layer
    // functions, already looks for the window through this pointer.
    lpDlgWorldMap = this;
    const cWndPosInfo& pos = EditConfig.m_WndPos[WNDPOS_WORLDMAP];
    int nWidth = WORLDMAP_VIEW_WIDTH;
    int nHeight = WORLDMAP_VIEW_HEIGHT;
    if (pos.m_bStored) {
        nWidth = pos.m_nWidth;
        nHeight = pos.m_nHeight;
        SetSavedPos(pos.m_nX, pos.m_nY);
    } else if (lpOwner && lpOwner->m_hWnd) {
        RECT rc{};
        GetWindowRect(lpOwner->m_hWnd, &rc);
        SetSavedPos(rc.left, rc.top);
    }
    SetLayout(nWidth, nHeight, WORLDMAP_MIN_WIDTH, WORLDMAP_MIN_HEIGHT, WORLDMAP_VIEW_WIDTH, WORLDMAP_VIEW_HEIGHT, 0, 1,
              1, 1, 0, OWN_SCROLL_HORZ | OWN_SCROLL_VERT);
    m_bMouseTrack = 1;
    m_ViewPicture.m_Setup = {IDC_WORLDMAP_VIEW, 0, 0, -1, -1};
    bWorldMapModified = 0;
}

// The palettes and dialogs were made with this window as their parent object, so they go before it
// does.
DLG_WORLDMAP::~DLG_WORLDMAP()
{
    DeletePalettes();
    DeleteWnd(&m_lpSetDlg);
    DeleteWnd(&m_lpEventSetDlg);
    // DestroyMenu is recursive, so submenus of the root need no call of their own.
    if (m_hPopupMenuRoot)
        DestroyMenu(m_hPopupMenuRoot);
    DestroyEditorWindow(this);
    // Cleared only while it still names this object, so that a window constructed in the meantime
    // keeps its registration.
    if (lpDlgWorldMap == this)
        lpDlgWorldMap = nullptr;
}

// The order matters. The bars come first because the four update calls do nothing while the menu
// and tool bar handles are null, and the view is bound before SizeView fits it.
void DLG_WORLDMAP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    CreateBars();
    UpdateLayerMenu();
    UpdateLayerButtons();
    UpdateUndoMenu();
    UpdateUndoButtons();
    m_ViewPicture.Bind(this);
    AddCtrl(&m_ViewPicture);
    RefreshStyle();
    SizeView();
    // A new window always starts on the chip layer.
    OpenChipPalette();
    AddAccelerators(m_hWnd, IDR_MAIN_ACCEL);
    LoadViewPopup(this, IDR_WORLDMAP_POPUP, m_hPopupMenuRoot, m_hPopupMenu);
    LoadAll();
    // Set last: OnIdle returns at once while this is 0, so no idle step meets a half-built window.
    m_bInitialized = 1;
}

void DLG_WORLDMAP::CreateBars()
{
    m_hStatusBar = CreateSimpleStatusBar(this, "");
    m_hMenu = AttachMenu(this, IDR_WORLDMAP_MENU);
    m_hToolBar = CreateEditorToolbar(this, IDR_WORLDMAP_TOOLBAR);
    AddStdToolbarButtons(s_StdButtons, static_cast<int>(std::size(s_StdButtons)));
    AddToolbarButtonsFromFile(s_LayerButtons, static_cast<int>(std::size(s_LayerButtons)),
                              "e_image\\ToolBar_WorldPalette.bmp");
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

INT_PTR DLG_WORLDMAP::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The owner-drawn view is answered before DlgProc sees the message; presenting the finished
    // picture is enough and nothing is drawn anew.
    if (uMsg == WM_DRAWITEM && wParam == IDC_WORLDMAP_VIEW) {
        m_ViewPicture.Present();
        return TRUE;
    }
    const INT_PTR nBase = DlgProc(hWnd, uMsg, wParam, lParam);
    // A message for another window handle gets only the base result. While m_hWnd is still null
    // the test does not apply.
    if (hWnd != m_hWnd && m_hWnd)
        return nBase;
    switch (uMsg) {
    // The last point at which the window's position can still be read, so it is stored in the
    // project here. Clearing m_bInitialized stops the idle step before the owner is told that the
    // editor was left.
    case WM_DESTROY: {
        POINT pt{0, 0};
        GetWindowPos(pt);
        EditConfig.m_WndPos[WNDPOS_WORLDMAP].Set(pt.x, pt.y, m_nViewWidth, m_nViewHeight);
        EditConfig.SaveToProject();
        WorldMapEditState.ClearUndoHistory();
        m_bInitialized = 0;
        if (m_lpMainDlg)
            m_lpMainDlg->LeaveWorldMap(1);
        return 1;
    }
    case WM_SIZE:
        // A minimised window has no useful client area to fit the view and the scroll ranges to.
        if (wParam == SIZE_MINIMIZED)
            return 1;
        SizeView();
        break;
    case WM_CLOSE:
        if (ConfirmSave())
            Close(0);
        return 1;
    case WM_KEYDOWN:
        // Keys other than space keep the base result and cause no repaint.
        if (wParam != VK_SPACE)
            return nBase;
        CycleWorldLayer();
        if (m_hWnd)
            SetFocus(m_hWnd);
        break;
    // Windows uses the low four bits of wParam internally, so they are masked off first: 0xF023
    // becomes 0xF020, which is SC_MINIMIZE. Returning 1 marks that command as handled, while 0
    // lets the others take their usual course.
    case WM_SYSCOMMAND:
        // The window cannot be minimised.
        return (wParam & 0xFFF0) == SC_MINIMIZE ? 1 : 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ReadScrollPos();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        OnMouse(uMsg, lParam);
        break;
    // Nothing is left to do here except the repaint below, which shows the result of a command on
    // the map.
    case WM_COMMAND:
        break;
    default:
        // A message that neither the base nor this switch handled returns 0 without a repaint.
        if (!nBase)
            return 0;
        break;
    }
    OnPaint();
    return 1;
}

void DLG_WORLDMAP::ReadScrollPos()
{
    ReadScrollBars(this, m_nScrollX, m_nScrollY);
}

// The steps depend on each other: the ranges are set for the fitted view, and new ranges can move
// the scroll position, so it is read last.
void DLG_WORLDMAP::SizeView()
{
    FitViewToClient(this);
    SetMapScrollRanges(this, WorldMap.m_nWidth, WorldMap.m_nHeight, MAP_CELL);
    ReadScrollPos();
}

// Polls the cursor for what window messages do not deliver: the popup request on the event layer,
// and a pick that was dragged out of the view. With the cursor inside the view, or with no pick
// running, it stops early and OnMouse does the work.
void DLG_WORLDMAP::OnIdle()
{
    if (!m_bInitialized || !m_hWnd)
        return;
    TrackCursor(1, MOUSE_SAMPLE_ALL);
    cWorldMapEditState& state = WorldMapEditState;
    if (state.m_nLayer == WORLD_LAYER_EVENT && CheckReactivated())
        ShowMapPopup();
    const bool bOutside =
        m_Cursor.nX < 0 || m_Cursor.nY < 0 || m_Cursor.nX >= m_nViewWidth || m_Cursor.nY >= m_nViewHeight;
    if (!bOutside || !state.m_bPicking)
        return;
    SetCursorCell(POINT{m_Cursor.nX, m_Cursor.nY});
    // Outside the view a new right press abandons the pick, while a release finishes it through
    // PickTool, just as a WM_RBUTTONUP would.
    if (state.m_bBlockFromDrag == 1) {
        if (m_Cursor.bRPress)
            state.m_bPicking = 0;
        else if (m_Cursor.bRRelease)
            PickTool(WM_RBUTTONUP);
    }
    // While the button is held outside, the map scrolls under the cursor; the offsets are read
    // back before painting so that the picture matches the bars.
    if (m_Cursor.bRDown) {
        EdgeScroll(nullptr, nullptr);
        ReadScrollPos();
    }
    OnPaint();
}

// ---------------------------------------------------------------------------
// Palettes and the windows around
// ---------------------------------------------------------------------------

int DLG_WORLDMAP::OpenChipPalette()
{
    // An open palette is kept as it is, so calling this again for the same layer does not rebuild
    // it.
    if (m_lpChipDlg)
        return 0;
    DeletePalettes();
    m_lpChipDlg = new (std::nothrow) DLG_WORLDCHIP(IDD_WORLDCHIP, this, m_lpWndList);
    if (!m_lpChipDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    // A palette that could not be created is deleted at once; the map window itself stays open
    // without one.
    if (!m_lpChipDlg->Create(0, 1)) {
        DeleteWnd(&m_lpChipDlg);
        return 0;
    }
    return 1;
}

int DLG_WORLDMAP::OpenEventPalette()
{
    if (m_lpEventDlg)
        return 0;
    DeletePalettes();
    DLG_WORLDEVENT* lpList = new (std::nothrow) DLG_WORLDEVENT(this, m_lpWndList);
    if (!lpList) {
        NotifyOutOfMemory();
        return 0;
    }
    m_lpEventDlg = lpList;
    if (!lpList->Create(0, 1)) {
        DeleteWnd(&m_lpEventDlg);
        return 0;
    }
    return 1;
}

void DLG_WORLDMAP::DeletePalettes()
{
    DeleteWnd(&m_lpChipDlg);
    DeleteWnd(&m_lpEventDlg);
}

// Renews the palette of the current layer, not the map view. The map is repainted by OnPaint at
// the end of OnMessage.
void DLG_WORLDMAP::RefreshView()
{
    if (WorldMapEditState.m_nLayer == WORLD_LAYER_CHIP) {
        if (m_lpChipDlg)
            m_lpChipDlg->OnPaint();
    } else if (lpDlgWorldEvent && m_lpEventDlg == lpDlgWorldEvent) {
        // The rows are filled again before drawing, since the command may have changed what they
        // show.
        lpDlgWorldEvent->m_List.FillRows();
        lpDlgWorldEvent->RedrawList();
    }
}

// Covers the map and whichever palette is open; the null and handle tests let it run while either
// is missing.
void DLG_WORLDMAP::ShowWindows(bool bShow)
{
    for (WND_CLASS* lpWnd : {static_cast<WND_CLASS*>(this), static_cast<WND_CLASS*>(m_lpChipDlg),
                             static_cast<WND_CLASS*>(m_lpEventDlg)}) {
        if (lpWnd && lpWnd->m_hWnd)
            ShowWindow(lpWnd->m_hWnd, bShow ? SW_SHOW : SW_HIDE);
    }
}

void DLG_WORLDMAP::EnableWindows(bool bEnable)
{
    for (WND_CLASS* lpWnd : {static_cast<WND_CLASS*>(this), static_cast<WND_CLASS*>(m_lpChipDlg),
                             static_cast<WND_CLASS*>(m_lpEventDlg)}) {
        if (lpWnd && lpWnd->m_hWnd)
            EnableWindow(lpWnd->m_hWnd, bEnable ? TRUE : FALSE);
    }
}

// ---------------------------------------------------------------------------
// Layers and command states
// ---------------------------------------------------------------------------

void SwitchWorldLayer(int nLayer)
{
    if (nLayer != WORLD_LAYER_CHIP && nLayer != WORLD_LAYER_EVENT)
        return;
    cWorldMapEditState& state = WorldMapEditState;
    // The order is essential: SaveLayerView files the current settings under m_nLayer, so it must
    // run before the number changes, and RestoreLayerView after. The other way round the old
    // layer's pen and block would overwrite those of the new one.
    if (nLayer != state.m_nLayer) {
        state.SaveLayerView();
        state.m_nLayer = nLayer;
        state.RestoreLayerView();
    }
    if (!lpDlgWorldMap)
        return;
    // Done even when the layer stays the same, which puts the clicked button's check back in step
    // and opens the palette if it is missing.
    lpDlgWorldMap->UpdateLayerMenu();
    lpDlgWorldMap->UpdateLayerButtons();
    if (nLayer == WORLD_LAYER_CHIP)
        lpDlgWorldMap->OpenChipPalette();
    else
        lpDlgWorldMap->OpenEventPalette();
}

// Steps to the next layer and wraps after the last: from the chip layer to the event layer, and
// from there back to the chip layer.
void CycleWorldLayer()
{
    const int nNext = WorldMapEditState.m_nLayer + 1;
    SwitchWorldLayer(nNext > WORLD_LAYER_EVENT ? WORLD_LAYER_CHIP : nNext);
}

bool ForwardWorldPaletteKey(UINT uMsg, WPARAM wParam)
{
    if ((uMsg != WM_KEYDOWN && uMsg != WM_HOOK_DIALOGKEY) || wParam != VK_SPACE)
        return false;
    if (!lpDlgWorldMap || !lpDlgWorldMap->m_hWnd)
        return false;
    // Posted: the switch closes the palette that got the key.
    PostMessageA(lpDlgWorldMap->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    return true;
}

void DLG_WORLDMAP::UpdateLayerButtons()
{
    if (!m_hToolBar)
        return;
    for (int i = 0; i < WORLD_LAYER_COUNT; ++i) {
        const bool bCurrent = i == WorldMapEditState.m_nLayer;
        // TB_SETSTATE replaces the whole state, so TBSTATE_ENABLED has to be given along with the
        // check or the button would turn grey.
        SendMessageA(m_hToolBar, TB_SETSTATE, s_LayerButtonIds[i],
                     MAKELPARAM(bCurrent ? TBSTATE_CHECKED | TBSTATE_ENABLED : TBSTATE_ENABLED, 0));
    }
}

void DLG_WORLDMAP::UpdateLayerMenu()
{
    if (!m_hMenu)
        return;
    for (int i = 0; i < WORLD_LAYER_COUNT; ++i)
        CheckMenuItem(m_hMenu, s_LayerMenuIds[i],
                      MF_BYCOMMAND | (i == WorldMapEditState.m_nLayer ? MF_CHECKED : MF_UNCHECKED));
}

// Each button follows its own history and is enabled only while that holds at least one entry.
// UpdateUndoMenu applies the same rule to the menu.
void DLG_WORLDMAP::UpdateUndoButtons()
{
    if (!m_hToolBar)
        return;
    SendMessageA(m_hToolBar, TB_ENABLEBUTTON, CMD_WORLD_UNDO, MAKELPARAM(!WorldMapEditState.m_Undo.Empty(), 0));
    SendMessageA(m_hToolBar, TB_ENABLEBUTTON, CMD_WORLD_REDO, MAKELPARAM(!WorldMapEditState.m_Redo.Empty(), 0));
}

void DLG_WORLDMAP::UpdateUndoMenu()
{
    if (!m_hMenu)
        return;
    EnableMenuItem(m_hMenu, CMD_WORLD_UNDO, MF_BYCOMMAND | (WorldMapEditState.m_Undo.Empty() ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(m_hMenu, CMD_WORLD_REDO, MF_BYCOMMAND | (WorldMapEditState.m_Redo.Empty() ? MF_GRAYED : MF_ENABLED));
}

// To be called before the map is changed, since it copies the contents as they are now. The
// controls are renewed because recording also empties the redo history.
void DLG_WORLDMAP::PushUndo()
{
    WorldMapEditState.RecordUndoPoint(WorldMap);
    UpdateUndoButtons();
    UpdateUndoMenu();
}

// ---------------------------------------------------------------------------
// File commands
// ---------------------------------------------------------------------------

bool DLG_WORLDMAP::Save()
{
    if (!WorldMap.SaveFile(WorldMapPath())) {
        ShowSaveFailure(WorldMapPath());
        return false;
    }
    bWorldMapModified = 0;
    return true;
}

// Answering no must also discard the edits in memory, because WorldMap is global and outlives the
// window. The map is therefore read from its file again, and the window closes only if that works.
bool DLG_WORLDMAP::ConfirmSave()
{
    if (!bWorldMapModified)
        return true;
    const int nAnswer = ShowMessageBoxOwner(m_hWnd, "ワールドマップが変更された可能性があります。\n保存しますか？",
                                            "保存確認", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL)
        return false;
    if (nAnswer == IDYES)
        return Save();
    // The file's map is read into a map of its own: a damaged file leaves the edits in place.
    cWorldMap fresh;
    bFileTooNew = 0;  // a missing file leaves it as an earlier file set it
    if (!fresh.LoadFile(WorldMapPath())) {
        if (bFileTooNew)
            ErrorBox("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。",
                     WorldMapPath());
        else
            ErrorBox("%s の読み込みに失敗しました！\nファイルが壊れているか、ワールドマップのファイルではありません。",
                     WorldMapPath());
        return false;
    }
    // Reached only after a complete load, so map and file agree and the flag can be lowered.
    WorldMap = fresh;
    bWorldMapModified = 0;
    return true;
}
