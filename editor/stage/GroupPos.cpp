// The position-group list, the group editor on the map and the stage editor's command that opens them.
#include "editor/stage/GroupPos.h"

#include <algorithm>
#include <new>

#include <windowsx.h>

#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageWindows.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtil.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_grouppos.h"
#include "resources/generated/ids_grouppos_set.h"

// Edits the stage's position groups through two nested modal dialogs. GroupPosCommand opens the
// list, which works on m_vecGroup; EditCurrent opens the map editor on one element of that vector.
// The map editor in turn keeps the picked cells in its own m_vecPos until its OK. A change
// therefore passes from the map editor to the list's copy, and reaches the stage just when the
// list is closed with OK too. After that GroupPosCommand repairs references, redraws and marks the
// stage as modified.
DLG_GROUPPOS* lpDlgGroupPos = nullptr;
DLG_GROUPPOS_SET* lpDlgGroupPosSet = nullptr;

namespace {

// Accelerator table 132 and popup menu 170, in list-command order (cut, copy,
// paste, append, insert, clear, delete): no insert and no delete here.
constexpr WORD GROUPPOS_ACCEL = 132;
constexpr WORD GROUPPOS_MENU = 170;
// Has a name because DLG_GROUPPOS::OnCommand gives this ID a case of its own besides its place in
// the key table.
constexpr WORD GROUPPOS_CUT_KEY = 40030;
const WORD s_awAccelIds[LIST_COMMAND_COUNT] = {GROUPPOS_CUT_KEY, 40031, 40032, 40082, 0, 40083, 0};
// The menu has no append item either: index 3 is 0 here, where the key table has 40082.
const WORD s_awMenuIds[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 0, 40081, 0};

// The group mark: one tile of the editor's accessory picture.
constexpr int MARK_TILE_X = 64;
constexpr int MARK_TILE_Y = 64;

// This one works on the real Stage, and its constructor may already add groups to it; the group
// editor below gets a separate group instead.
DLG_CLASS* MakeGroupPosDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_GROUPPOS(nullptr, lpWndList, &Stage);
}

cGroupPos s_CatalogGroup;

DLG_CLASS* MakeGroupPosSetDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_GROUPPOS_SET(nullptr, lpWndList, &s_CatalogGroup, &Stage, nullptr);
}

DLG_CATALOG_ENTRY s_ListEntry(IDD_GROUPPOS, "DLG_GROUPPOS", &MakeGroupPosDialog);
DLG_CATALOG_ENTRY s_SetEntry(IDD_GROUPPOS_SET, "DLG_GROUPPOS_SET", &MakeGroupPosSetDialog);

}  // namespace

// The %-8s pads but does not cut: a name of 3 bytes gets five spaces, while one longer than 8
// bytes pushes the centre to the right.
void GroupPosRowText(std::string& strText, int32_t, const cGroupPos& group)
{
    FormatString(strText, "%-8s 中心座標(%d,%d)", group.m_szName.c_str(), static_cast<int>(group.m_nCenterX),
                 static_cast<int>(group.m_nCenterY));
}

int ScaleLayoutX(int n)
{
    // Multiplies before dividing to keep the fraction as long as possible: 15 gives 105 / 4 = 26,
    // whereas 7 / 4 taken first would be 1 and leave 15.
    return n * 7 / 4;
}

bool GroupCellAtPoint(POINT pt, int nWidth, int nHeight, int nScrollX, int nScrollY, GROUP_CELL* lpCell)
{
    // The bounds are half-open, so x equal to nWidth is already outside. Negative values need
    // their own test because integer division rounds toward zero and would put -1 into the first
    // column. On false, lpCell is left untouched. With a scroll position of 5, a point in the
    // third visible column gives 5 + 2 = 7; the result is not limited to the map.
    if (pt.x < 0 || pt.x >= nWidth || pt.y < 0 || pt.y >= nHeight)
        return false;
    *lpCell = GROUP_CELL(nScrollX + pt.x / MAP_CELL, nScrollY + pt.y / MAP_CELL);
    return true;
}

// The order of the cells can change: toggling A twice in {A, B} first leaves {B}, then gives {B,
// A}.
void ToggleGroupCell(VECTOR_CLASS<GROUP_CELL>& vCells, GROUP_CELL cell)
{
    auto it = std::find(vCells.begin(), vCells.end(), cell);
    if (it != vCells.end())
        vCells.erase(it);
    else
        vCells.push_back(cell);
}

// ---------------------------------------------------------------------------
// DLG_GROUPPOS
// ---------------------------------------------------------------------------

DLG_GROUPPOS::DLG_GROUPPOS(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cStage* lpStage)
    : DLG_CLASS(IDD_GROUPPOS, lpOwner, WND_KIND_DIALOG, lpWndList), m_lpStage(lpStage)
{
    lpDlgGroupPos = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_GROUPPOS, &lpDlgGroupPos>;
    SetWindowName("DLG_GROUPPOS");
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    // Group 0 is never shown: the list needs group 1 at least, even when cancelled.
    if (lpStage->m_vecGroupPos.size() < 2)
        lpStage->m_vecGroupPos.resize(2);
    // The setup holds the address of the stage's own vector, so the stage has to outlive the
    // dialog. CurrentGroup and EditCurrent touch just the working copy m_vecGroup.
    m_List.m_Setup = {IDC_GROUPPOS_LIST, 1, 1, &lpStage->m_vecGroupPos, nullptr, &m_vecGroup, nullptr, nullptr,
                      1, 1, GROUPPOS_MAX, 1, 1, 0, &GroupPosRowText};
}

DLG_GROUPPOS::~DLG_GROUPPOS()
{
    // The group editor points into m_vecGroup, so it goes first, while that vector still exists.
    DeleteWnd(&m_lpSetDlg);
    DestroyEditorWindow(this);
    if (lpDlgGroupPos == this)
        lpDlgGroupPos = nullptr;
}

void DLG_GROUPPOS::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_List.Bind(this);
    AddCtrl(&m_List);
    AddAccelerators(m_List.m_hWnd, GROUPPOS_ACCEL);
    m_List.SetAccelIds(s_awAccelIds);
    m_List.SetPopupMenu(GROUPPOS_MENU, s_awMenuIds);
    m_List.SetMenuIds(s_awMenuIds);
    LoadAll();
    m_List.SelectOnly(0, 0);
    m_List.Redraw();
    m_bInitialized = 1;
}

INT_PTR DLG_GROUPPOS::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A context menu that ShowListPopup declines still goes on to the common handling below.
    if (uMsg == WM_CONTEXTMENU && ShowListPopup(this, m_List, wParam, lParam))
        return 1;
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_GROUPPOS::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    OnOkCancel(wParam, lParam);
    // After OK or Cancel the list commands and the redraw below are skipped, as the dialog is
    // finished.
    if (wId == IDC_OK || wId == IDC_CANCEL)
        return;
    switch (wId) {
    case IDC_GROUPPOS_NEW:
        m_List.Append();
        break;
    case IDC_GROUPPOS_CLEAR:
        m_List.Clear();
        break;
    case IDC_GROUPPOS_EDIT:
        EditCurrent();
        break;
    case IDC_GROUPPOS_LIST:
        if (wCode == LBN_SELCHANGE)
            m_List.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditCurrent();
        break;
    case IDC_GROUPPOS_COUNT:
        m_List.AskDataCount();
        break;
    // The message does not replace the cut: the break leads on to OnAccelCommand, which knows the
    // same ID from s_awAccelIds.
    case GROUPPOS_CUT_KEY:
        ECMSP("モーダルだと出ない？ IDA_CLIP");
        break;
    }
    if (!m_List.OnAccelCommand(wId))
        m_List.OnMenuCommand(wId);
    m_List.Redraw();
}

// The pointer leads into m_vecGroup and is good just until the list adds, removes or reloads
// groups, so fetch it again after such a command.
cGroupPos* DLG_GROUPPOS::CurrentGroup()
{
    const int nIndex = m_List.GetCurDataIndex();
    return nIndex < 0 ? nullptr : &m_vecGroup.At(nIndex);
}

int DLG_GROUPPOS::EditCurrent()
{
    m_List.m_nLastOp = LIST_OP_EDIT;
    cGroupPos* lpGroup = CurrentGroup();
    if (!lpGroup)
        return 0;
    // The editor keeps lpGroup until DoModal returns, so m_vecGroup must not change size
    // meanwhile. Holding the dialog in m_lpSetDlg lets the destructor delete it as well.
    m_lpSetDlg = new (std::nothrow) DLG_GROUPPOS_SET(this, m_lpWndList, lpGroup, m_lpStage, lpDlgMain);
    if (!m_lpSetDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    // The map takes the screen: every registered window hides meanwhile.
    const INT_PTR nResult = m_lpSetDlg->DoModal(DLG_OPEN_HIDE_OTHERS);
    DeleteWnd(&m_lpSetDlg);
    // The rows show name and centre, which the editor changes just on OK; after a cancel the old
    // texts still hold.
    if (nResult == IDOK) {
        m_List.FillRows();
        m_List.Redraw();
    }
    return nResult == IDOK ? 1 : 0;
}

// ---------------------------------------------------------------------------
// DLG_GROUPPOS_SET
// ---------------------------------------------------------------------------

DLG_GROUPPOS_SET::DLG_GROUPPOS_SET(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cGroupPos* lpGroup,
                                   const cStage* lpStage, WND_CLASS* lpAnchor)
    : DLG_CLASS(IDD_GROUPPOS_SET, lpOwner, WND_KIND_DIALOG, lpWndList, lpAnchor, 0),
      m_lpGroup(lpGroup),
      m_lpStage(lpStage),
      m_vecPos(lpGroup->m_vecPos)
{
    lpDlgGroupPosSet = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_GROUPPOS_SET, &lpDlgGroupPosSet>;
    SetWindowName("DLG_GROUPPOS_SET");
    SetLayout(GROUPPOS_SET_CLIENT_WIDTH, GROUPPOS_SET_CLIENT_HEIGHT, GROUPPOS_SET_CLIENT_WIDTH,
              GROUPPOS_SET_CLIENT_HEIGHT, GROUPPOS_SET_CLIENT_WIDTH, GROUPPOS_SET_CLIENT_HEIGHT, 0, 0, 0, 1, 0, 0);
    m_bMouseTrack = 1;
    m_ViewPicture.m_Setup = {IDC_GROUPPOS_SET_VIEW, 0, 0, -1, -1};
    // The centre stays on the map; the name and the centre reach the group only by OK.
    const int32_t nLastX = std::max(0, lpStage->m_nWidth - 1);
    const int32_t nLastY = std::max(0, lpStage->m_nHeight - 1);
    m_vEditVal.resize(2);
    // These controls point straight at the group's fields, unlike the cells, which are edited in
    // the copy m_vecPos and need a step of their own in OnCommand.
    m_vEditVal[0].m_Setup = {IDC_GROUPPOS_SET_X, &lpGroup->m_nCenterX, 0, nLastX, IDC_GROUPPOS_SET_X_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_GROUPPOS_SET_Y, &lpGroup->m_nCenterY, 0, nLastY, IDC_GROUPPOS_SET_Y_SPIN, 1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_GROUPPOS_SET_NAME, &lpGroup->m_szName, 9, 8, 1, 1, {0, 0, 0, 0}};
}

DLG_GROUPPOS_SET::~DLG_GROUPPOS_SET()
{
    DestroyEditorWindow(this);
    if (lpDlgGroupPosSet == this)
        lpDlgGroupPosSet = nullptr;
}

void DLG_GROUPPOS_SET::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_hStatusBar = CreateSimpleStatusBar(this, "DLG_GROUPPOS_SET");
    m_ViewPicture.Bind(this);
    AddCtrl(&m_ViewPicture);
    // Comes after the view is bound, because it also creates the view's draw surface; until that
    // exists OnPaint draws nothing.
    LayOutControls();
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    // The view's own scroll bars: one cell a step, a view's width or height a page.
    const int nPageX = GROUPPOS_SET_CLIENT_WIDTH / MAP_CELL;
    // The height without the strip is 510 - 30 = 480 pixels, counted in whole cells.
    const int nPageY = (GROUPPOS_SET_CLIENT_HEIGHT - GROUPPOS_SET_STRIP) / MAP_CELL;
    m_HScroll.m_Setup = {IDC_HSCROLL, nullptr, SB_HORZ, 0, std::max(0, m_lpStage->m_nWidth - 1), nPageX, 1};
    m_VScroll.m_Setup = {IDC_VSCROLL, nullptr, SB_VERT, 0, std::max(0, m_lpStage->m_nHeight - 1), nPageY, 1};
    m_HScroll.Bind(this);
    AddCtrl(&m_HScroll);
    m_VScroll.Bind(this);
    AddCtrl(&m_VScroll);
    m_HScroll.SetPos(0);
    m_VScroll.SetPos(0);
    static const WORD s_awTabOrder[] = {IDC_GROUPPOS_SET_NAME, IDC_GROUPPOS_SET_X, IDC_GROUPPOS_SET_Y, IDC_OK,
                                        IDC_CANCEL, 0};
    SetZOrder(s_awTabOrder);
    LoadAll();
    // OnPaint returns at once until this is set, so messages arriving during the set-up do not
    // draw a half-built view.
    m_bInitialized = 1;
}

// The view fills the client above the strip, its scroll bars along its right
// and bottom edges; the strip's controls stand where a wider font put them.
void DLG_GROUPPOS_SET::LayOutControls()
{
    const int nBarX = GetSystemMetrics(SM_CXVSCROLL);
    const int nBarY = GetSystemMetrics(SM_CYHSCROLL);
    // The scroll bars take their room from the view, not from the strip: with bars 17 pixels thick
    // the view is 640 - 17 = 623 wide and 510 - 30 - 17 = 463 high.
    const int nViewWidth = GROUPPOS_SET_CLIENT_WIDTH - nBarX;
    const int nViewHeight = GROUPPOS_SET_CLIENT_HEIGHT - GROUPPOS_SET_STRIP - nBarY;
    const int nTop = GetToolBarHeight();
    // A control the dialog lacks is passed over. SWP_NOZORDER makes the null second argument count
    // for nothing, so moving a control does not change its place in the tab order.
    auto place = [this](WORD wId, int x, int y, int nWidth, int nHeight) {
        if (HWND hItem = GetDlgItem(m_hWnd, wId))
            SetWindowPos(hItem, nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(IDC_GROUPPOS_SET_VIEW, 0, nTop, nViewWidth, nViewHeight);
    place(IDC_VSCROLL, nViewWidth, nTop, nBarX, nViewHeight);
    place(IDC_HSCROLL, 0, nTop + nViewHeight, nViewWidth, nBarY);
    // The surface has exactly the view's size, and CellAtPoint uses that size as its bounds;
    // change one and the other has to follow.
    m_ViewPicture.m_DrawSurface.Create(nViewWidth, nViewHeight, 32, 0);

    // The strip covers y 480 to 510: labels start at 485, edit fields three pixels higher at 482,
    // and the buttons run from 486 to 508.
    const int y = GROUPPOS_SET_CLIENT_HEIGHT - 25;
    const int yButton = GROUPPOS_SET_CLIENT_HEIGHT - 24;
    place(IDC_GROUPPOS_SET_NAME_LABEL, ScaleLayoutX(10), y, ScaleLayoutX(50), 16);
    place(IDC_GROUPPOS_SET_NAME, ScaleLayoutX(60), y - 3, ScaleLayoutX(60), 20);
    place(IDC_GROUPPOS_SET_X_LABEL, ScaleLayoutX(130), y, ScaleLayoutX(40), 16);
    // Each spin stands at its edit's right end, as its buddy.
    place(IDC_GROUPPOS_SET_X, ScaleLayoutX(170), y - 3, ScaleLayoutX(15), 20);
    // The x edit starts at 297 and is 26 wide, so its spin begins at 323, right where the edit
    // ends.
    place(IDC_GROUPPOS_SET_X_SPIN, ScaleLayoutX(185), y - 3, ScaleLayoutX(9), 20);
    place(IDC_GROUPPOS_SET_Y_LABEL, ScaleLayoutX(197), y, ScaleLayoutX(8), 16);
    place(IDC_GROUPPOS_SET_Y, ScaleLayoutX(205), y - 3, ScaleLayoutX(15), 20);
    place(IDC_GROUPPOS_SET_Y_SPIN, ScaleLayoutX(220), y - 3, ScaleLayoutX(9), 20);
    place(IDC_OK, ScaleLayoutX(250), yButton, ScaleLayoutX(50), 22);
    place(IDC_CANCEL, ScaleLayoutX(310), yButton, ScaleLayoutX(50), 22);
}

INT_PTR DLG_GROUPPOS_SET::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The view is owner-drawn: it shows the back surface whenever the system repaints it.
    if (uMsg == WM_DRAWITEM && wParam == IDC_GROUPPOS_SET_VIEW) {
        // The surface already holds the last drawing, so it is just shown again, without going
        // through DlgProc or painting the map anew.
        m_ViewPicture.Present();
        return TRUE;
    }
    const INT_PTR nBase = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Both positions are read for either message, after DlgProc has had it. A bar that has no
        // window yet counts as 0.
        m_nScrollX = m_HScroll.m_hWnd ? m_HScroll.GetPos() : 0;
        m_nScrollY = m_VScroll.m_hWnd ? m_VScroll.GetPos() : 0;
        OnPaint();
        return 1;
    case WM_CLOSE:
        Close(0);
        return 1;
    // These must not reach the OnPaint at the end: the paint message has already been through
    // DlgProc, and in the other two the window is going away.
    case WM_PAINT:
    case WM_DESTROY:
    case WM_NCDESTROY:
        return nBase ? 1 : 0;
    }
    // Whatever DlgProc reports as handled is followed by a repaint. OnMouseMove relies on this, as
    // it updates the cursor entry but draws nothing itself.
    if (!nBase)
        return 0;
    OnPaint();
    return 1;
}

void DLG_GROUPPOS_SET::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // No control stores the cells, so OK copies them here, before OnOkCancel deals with the
    // closing. Cancel skips the copy and the group keeps its old cells.
    if (LOWORD(wParam) == IDC_OK)
        m_lpGroup->m_vecPos = m_vecPos;
    OnOkCancel(wParam, lParam);
}

bool DLG_GROUPPOS_SET::CellAtPoint(POINT pt, GROUP_CELL* lpCell) const
{
    const cDibSurface& view = m_ViewPicture.m_DrawSurface;
    return GroupCellAtPoint(pt, view.GetWidth(), view.GetHeight(), m_nScrollX, m_nScrollY, lpCell);
}

void DLG_GROUPPOS_SET::OnMouseMove(WPARAM, LPARAM lParam)
{
    GROUP_CELL cell;
    CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent();
    // Outside the view the cursor entry keeps its last cell.
    if (!lpEntry || !CellAtPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &cell))
        return;
    lpEntry->nCellX = cell.first;
    lpEntry->nCellY = cell.second;
    // The cell is a map position, the draw position a pixel in the view: cell 7 at scroll 5 is
    // drawn at 2 * MAP_CELL, on the cell's corner.
    lpEntry->nDrawX = (cell.first - m_nScrollX) * MAP_CELL;
    lpEntry->nDrawY = (cell.second - m_nScrollY) * MAP_CELL;
}

void DLG_GROUPPOS_SET::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // Cells past the map's edges may join here; the fix-up after the list's OK drops them.
    GROUP_CELL cell;
    if (!CellAtPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &cell))
        return;
    // Moves the cursor entry to the clicked cell first, so that the OnPaint below shows its
    // coordinates even if no mouse move came before.
    OnMouseMove(wParam, lParam);
    ToggleGroupCell(m_vecPos, cell);
    OnPaint();
}

void DLG_GROUPPOS_SET::DrawGroupCells(cDibSurface& view) const
{
    const cDibSurface& accessory = EditorPicture[EPIC_ACCESSORY];
    // Without the accessory picture just the marks are missing; the map and grid are still shown.
    if (accessory.IsEmpty())
        return;
    for (const GROUP_CELL& cell : m_vecPos) {
        const int x = (cell.first - m_nScrollX) * MAP_CELL;
        const int y = (cell.second - m_nScrollY) * MAP_CELL;
        // Skips cells wholly outside the view. One column left of it, x is -MAP_CELL and the sum
        // is 0, so <= drops it; a cell cut by the right or bottom edge is still drawn.
        if (x + MAP_CELL <= 0 || y + MAP_CELL <= 0 || x >= view.GetWidth() || y >= view.GetHeight())
            continue;
        view.Blt(x, y, MAP_CELL, MAP_CELL, &accessory, MARK_TILE_X, MARK_TILE_Y, 0);
    }
}

void DLG_GROUPPOS_SET::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (!m_bInitialized || view.IsEmpty())
        return;
    // Drawn from back to front: black, map, grid, then the marks over all of them. Present comes
    // last so that the screen gets just the finished picture.
    view.Clear(RGB(0, 0, 0));
    PaintStageMap(view, m_nScrollX, m_nScrollY, view.GetWidth(), view.GetHeight());
    PaintStageGrid(view, view.GetWidth(), view.GetHeight());
    DrawGroupCells(view);
    m_ViewPicture.Present();
    const CURSOR_ENTRY* lpEntry = MapCursor.GetCurrent();
    std::string strText;
    // Without a current cursor entry the status bar shows (0,0).
    FormatString(strText, "座標 (%d,%d)", lpEntry ? lpEntry->nCellX : 0, lpEntry ? lpEntry->nCellY : 0);
    SetStatusText(m_hStatusBar, strText.c_str());
}

// ---------------------------------------------------------------------------
// The stage editor's side
// ---------------------------------------------------------------------------

void DLG_MAIN::GroupPosCommand()
{
    // The dialog works on the global Stage, so without an open stage the command does nothing.
    if (!StageEditState.m_bStageOpen)
        return;
    m_lpGroupPosDlg = new (std::nothrow) DLG_GROUPPOS(this, m_lpWndList, &Stage);
    if (!m_lpGroupPosDlg) {
        NotifyOutOfMemory();
        return;
    }
    if (m_lpGroupPosDlg->DoModal(DLG_OPEN_DISABLE_OTHERS) == IDOK) {
        // Cells and centres past the map's edges go.
        Stage.FixReferences();
        // Follows the repair, so the view is built from groups that no longer reach past the map.
        RefreshView();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        StageEditState.m_bStageModified = 1;
        UpdateTitle();
    }
    // Runs after OK and Cancel alike; the result was already read in the test above.
    DeleteWnd(&m_lpGroupPosDlg);
}
