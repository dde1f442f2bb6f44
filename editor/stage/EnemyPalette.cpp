// The enemy palette DLG_ENEMY: the open stage's placed enemies, their list commands with undo points, the entry the pen places and the window's place.
#include "editor/stage/EnemyPalette.h"

#include <new>
#include <utility>

#include "editor/stage/EnemySet.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageWindows.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/Chara.h"
#include "model/EditConfig.h"

DLG_ENEMY* lpDlgEnemy = nullptr;

namespace {

constexpr int MAX_ENTRIES = 999;
// Below the stage editor window's top edge.
constexpr int FIRST_PLACE_DROP = 10;
// Pixels a row may take before the list scrolls it: the longest row (999
// entries, group 100, cell (63,63), enemy 999 with a name of twelve wide
// characters, level 999) reaches its level within them.
constexpr int ROW_EXTENT = 400;

// The palette serves every command itself, so the list's own ids stay 0;
// the popup still needs the menu's ids to show.
const WORD s_wNoIds[LIST_COMMAND_COUNT] = {};
const WORD s_wMenuIds[LIST_COMMAND_COUNT] = {CMD_ENEMYPLT_MENU_CUT, CMD_ENEMYPLT_MENU_COPY, CMD_ENEMYPLT_MENU_PASTE, 0,
                                             CMD_ENEMYPLT_MENU_INSERT, 0, CMD_ENEMYPLT_MENU_DELETE};

DLG_CLASS* MakeEnemyPalette(WND_LIST_CLASS* lpWndList)
{
    return new DLG_ENEMY(nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_EnemyPaletteEntry(IDD_ENEMY, "DLG_ENEMY", &MakeEnemyPalette);

void RepaintStage()
{
    if (lpDlgMain && lpDlgMain->m_hWnd)
        InvalidateRect(lpDlgMain->m_hWnd, nullptr, FALSE);
}

}  // namespace

void EnemyPaletteRowText(std::string& strText, int32_t, const cPutEnemy& enemy)
{
    const bool bPlaced = enemy.m_nX != -1;
    if (enemy.m_nEnemy == 0) {
        if (bPlaced)
            FormatString(strText, "(%d,%d) 未設定", enemy.m_nX, enemy.m_nY);
        else
            strText = "(--,--) 未設定";
        return;
    }
    std::string strGroup = "-";
    if (enemy.m_bGroup)
        FormatString(strGroup, "%d", enemy.m_nGroup);
    std::string strCell = "--,--";
    if (bPlaced)
        FormatString(strCell, "%d,%d", enemy.m_nX, enemy.m_nY);
    // A stage may name an enemy the database no longer has (the table was
    // shrunk, then an undo brought back an entry from before): its row shows
    // the marked text without a level, and the editor goes on.
    if (enemy.m_nEnemy < 0 || static_cast<size_t>(enemy.m_nEnemy) >= EnemyTable.size()) {
        FormatString(strText, "グ%s (%s) %d-%-8s ", strGroup.c_str(), strCell.c_str(), enemy.m_nEnemy,
                     OutOfTableMark(enemy.m_nEnemy).c_str());
        return;
    }
    const cEnemy& data = EnemyTable[static_cast<size_t>(enemy.m_nEnemy)];
    FormatString(strText, "グ%s (%s) %d-%-8s LV%d ", strGroup.c_str(), strCell.c_str(), enemy.m_nEnemy,
                 data.m_szName.c_str(), data.m_nLevel);
}

DLG_ENEMY::DLG_ENEMY(DLG_MAIN* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(IDD_ENEMY, lpOwner, WND_KIND_DIALOG, lpWndList)
{
    lpDlgEnemy = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_ENEMY, &lpDlgEnemy>;
    SetWindowName("DLG_ENEMY");
    SetLayout(0, 0, PALETTE_MIN_SIZE, PALETTE_MIN_SIZE, PALETTE_MAX_WIDTH, PALETTE_MAX_HEIGHT, 0, 0, 0, 0, 0, 0);
    PlacePalette(this, EditConfig.m_WndPos[WNDPOS_ENEMY], lpOwner, FIRST_PLACE_DROP);
    m_vButton.resize(4);
    m_vButton[0].m_Setup.wId = IDC_ENEMY_INSERT;
    m_vButton[1].m_Setup.wId = IDC_ENEMY_EDIT;
    m_vButton[2].m_Setup.wId = IDC_ENEMY_DELETE;
    m_vButton[3].m_Setup.wId = IDC_ENEMY_COUNT;
    // Bound to the stage itself: every list edit changes the stage at once.
    m_List.m_Setup = {IDC_ENEMY_LIST, 1, 1,           nullptr, nullptr, &Stage.m_vecPutEnemy, nullptr, nullptr,
                      1,              0, MAX_ENTRIES, 0,       1,       1,                    &EnemyPaletteRowText};
}

DLG_ENEMY::~DLG_ENEMY()
{
    DeleteWnd(&lpDlgEnemySet);
    DestroyEditorWindow(this);
    if (lpDlgEnemy == this)
        lpDlgEnemy = nullptr;
}

void DLG_ENEMY::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_List.Bind(this);
    AddCtrl(&m_List);
    AttachCtrls(m_vButton);
    AddAccelerators(m_List.m_hWnd, IDA_ENEMY_LIST);
    m_List.SetAccelIds(s_wNoIds);
    m_List.SetPopupMenu(IDM_ENEMY_LIST, s_wMenuIds);
    m_List.SetMenuIds(s_wNoIds);
    // Rows are wider than the palette: they scroll sideways, so that the level at their end can be read.
    SendMessageA(m_List.m_hWnd, LB_SETHORIZONTALEXTENT, ROW_EXTENT, 0);
    if (StageEditState.m_nPltRow < 0)
        StageEditState.m_nPltRow = 0;
    m_List.SelectOnly(StageEditState.m_nPltRow, 1);
    LoadAll();
    PublishSelection();
    m_bInitialized = 1;
}

INT_PTR DLG_ENEMY::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Space and F5 belong to the stage editor; the layer switch may delete
    // this palette, so nothing of it is touched after.
    if (ForwardPaletteKey(uMsg, wParam, lParam))
        return 1;
    return PaletteMessage(this, m_List, EditConfig.m_WndPos[WNDPOS_ENEMY], hWnd, uMsg, wParam, lParam);
}

void DLG_ENEMY::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    case IDC_ENEMY_INSERT:
    case CMD_ENEMYPLT_KEY_INSERT:
    case CMD_ENEMYPLT_MENU_INSERT:
        InsertAndEdit();
        break;
    case IDC_ENEMY_EDIT:
        EditCurrent();
        break;
    case IDC_ENEMY_LIST:
        if (wCode == LBN_SELCHANGE) {
            m_List.OnSelChange();
            PublishSelection();
        } else if (wCode == LBN_DBLCLK) {
            EditCurrent();
        }
        break;
    case IDC_ENEMY_COUNT:
        AskCount();
        break;
    default:
        RunListCommand(wId);
        break;
    }
}

int DLG_ENEMY::RunListCommand(WORD wId)
{
    switch (wId) {
    case CMD_ENEMYPLT_KEY_COPY:
    case CMD_ENEMYPLT_MENU_COPY:
        // A copy changes nothing: no undo point, nothing to save.
        m_List.Copy();
        if (lpDlgMain)
            lpDlgMain->RefreshView();
        return 1;
    case IDC_ENEMY_DELETE:
    case CMD_ENEMYPLT_KEY_DELETE:
    case CMD_ENEMYPLT_MENU_DELETE:
    case CMD_ENEMYPLT_KEY_CUT:
    case CMD_ENEMYPLT_MENU_CUT: {
        if (m_List.GetCurDataIndex() < 0)
            return 1;
        if (lpDlgMain)
            lpDlgMain->PushUndo();
        const bool bCut = wId == CMD_ENEMYPLT_KEY_CUT || wId == CMD_ENEMYPLT_MENU_CUT;
        if (bCut)
            m_List.Cut();
        else
            m_List.Delete(-1, 0);
        AfterChange();
        return 1;
    }
    case CMD_ENEMYPLT_KEY_PASTE:
    case CMD_ENEMYPLT_MENU_PASTE: {
        if (m_List.GetCurIndex() < 0 || !m_List.HasClipboard())
            return 1;
        // Pasted enemies are never placed: two entries on one cell would hide each other.
        VECTOR_CLASS<cPutEnemy> vPaste = m_List.GetClipboard();
        for (cPutEnemy& enemy : vPaste) {
            enemy.m_nX = -1;
            enemy.m_nY = -1;
        }
        if (lpDlgMain)
            lpDlgMain->PushUndo();
        m_List.Paste(&vPaste);
        AfterChange();
        return 1;
    }
    default:
        return 0;
    }
}

int DLG_ENEMY::RunEnemySet(cPutEnemy* lpEntry, std::function<void()> fnUndoPoint)
{
    DeleteWnd(&lpDlgEnemySet);
    auto* lpDlg = new (std::nothrow) DLG_ENEMY_SET(this, m_lpWndList, lpEntry, &Stage.m_vecGroupPos,
                                                   std::move(fnUndoPoint));
    if (!lpDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    const INT_PTR nResult = lpDlg->DoModal(DLG_OPEN_DISABLE_OTHERS);
    DeleteWnd(&lpDlgEnemySet);
    if (nResult != IDOK)
        return 0;
    m_List.FillRows();
    m_List.Redraw();
    return 1;
}

void DLG_ENEMY::InsertAndEdit()
{
    if (m_List.GetCurIndex() < 0)
        return;
    // Undo must bring back the stage without the new entry: the point is
    // taken from the enemies as they were, and only once OK confirms them.
    VECTOR_CLASS<cPutEnemy> vBefore = Stage.m_vecPutEnemy;
    if (!m_List.Insert())
        return;
    m_List.m_nLastOp = LIST_OP_EDIT;
    const int nIndex = m_List.GetCurDataIndex();
    const bool bDone = nIndex >= 0 && RunEnemySet(&Stage.m_vecPutEnemy.At(nIndex), [&vBefore] {
        // The swap keeps the entries where the dialog's controls point.
        Stage.m_vecPutEnemy.swap(vBefore);
        if (lpDlgMain)
            lpDlgMain->PushUndo();
        Stage.m_vecPutEnemy.swap(vBefore);
    });
    if (!bDone) {
        m_List.Delete(-1, 1);
        m_List.FillRows();
        m_List.Redraw();
        return;
    }
    AfterChange();
}

void DLG_ENEMY::EditCurrent()
{
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0)
        return;
    m_List.m_nLastOp = LIST_OP_EDIT;
    RunEnemySet(&Stage.m_vecPutEnemy.At(nIndex), [] {
        if (lpDlgMain)
            lpDlgMain->PushUndo();
    });
    AfterChange();
}

// The undo point comes after the answer, so that a cancelled question leaves none.
void DLG_ENEMY::AskCount()
{
    int n = m_List.DataRowCount();
    if (!AskListCount(this, &n, 1, MAX_ENTRIES))
        return;
    if (lpDlgMain)
        lpDlgMain->PushUndo();
    m_List.SetDataCount(n);
    AfterChange();
}

void DLG_ENEMY::AfterChange()
{
    RepaintStage();
    PublishSelection();
    StageEditState.m_bStageModified = 1;
}

void DLG_ENEMY::RefillRows()
{
    m_List.FillRows();
    m_List.Redraw();
}

void DLG_ENEMY::PublishSelection()
{
    cStageEditState& state = StageEditState;
    const int nRow = m_List.GetCurIndex();
    state.m_nPltRow = nRow;
    if (nRow < 0 || m_List.GetCurDataIndex() < 0) {
        state.m_nPltNum = -1;
        state.m_nSelWidth = 0;
        state.m_nSelHeight = 0;
        return;
    }
    state.m_nPltNum = nRow;
    state.PutEnemy() = nRow;
    state.m_nSelWidth = 1;
    state.m_nSelHeight = 1;
}

DLG_ENEMY* CreateEnemyPalette(DLG_MAIN* lpOwner)
{
    return OpenPalette(new (std::nothrow) DLG_ENEMY(lpOwner, lpOwner ? lpOwner->m_lpWndList : nullptr));
}
