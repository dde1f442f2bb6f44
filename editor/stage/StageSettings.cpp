// The stage settings dialog and the stage editor's command that runs it.
#include "editor/stage/StageSettings.h"

#include <algorithm>
#include <new>

#include <windowsx.h>

#include "editor/stage/ChipPalette.h"
#include "editor/stage/ComboPreview.h"
#include "editor/stage/EndCond.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/BgmManager.h"
#include "foundation/MessageBox.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "resources/generated/ids_stage_settings.h"

// Runs the modal stage settings dialog and applies its result to the stage editor. The dialog
// binds its controls to fields of the cStage it is given, but edits width and height in copies of
// its own and the three condition lists in its own vectors. OK stores the controls first and then
// resizes the stage. StageSettingsCommand sees IDOK and brings the rest of the editor into line:
// references, views, undo history and the modified mark.
DLG_STAGE* lpDlgStage = nullptr;

namespace {

DLG_CLASS* MakeStageDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_STAGE(nullptr, lpWndList, &Stage);
}

DLG_CATALOG_ENTRY s_StageSettingsEntry(IDD_STAGE, "DLG_STAGE", &MakeStageDialog);

// Per list: box, buttons (insert, edit, delete), accelerator table, popup menu,
// and the list command ids of the keys and of the menu (cut, copy, paste, add,
// insert, clear, delete).
struct END_COND_LIST_IDS
{
    WORD wList;
    WORD wInsert;
    WORD wEdit;
    WORD wDelete;
    WORD wAccel;
    WORD wMenu;
    WORD awAccelIds[LIST_COMMAND_COUNT];
    WORD awMenuIds[LIST_COMMAND_COUNT];
};
// Rows stand in the order win, lose, other. The constructor's apSource and the m_aCondList and
// m_avecCond arrays are indexed by the same n, so a reordering here must be made there too.
const END_COND_LIST_IDS s_ListIds[END_COND_LIST_COUNT] = {
    {IDC_STAGE_WIN_LIST, IDC_STAGE_WIN_INSERT, IDC_STAGE_WIN_EDIT, IDC_STAGE_WIN_DELETE, 117, 116,
     {40030, 40031, 40032, 0, 40069, 0, 40034}, {40027, 40024, 40025, 0, 40070, 0, 40029}},
    {IDC_STAGE_LOSE_LIST, IDC_STAGE_LOSE_INSERT, IDC_STAGE_LOSE_EDIT, IDC_STAGE_LOSE_DELETE, 130, 169,
     {40040, 40035, 40038, 0, 40071, 0, 40039}, {40075, 40076, 40077, 0, 40078, 0, 40079}},
    {IDC_STAGE_OTHER_LIST, IDC_STAGE_OTHER_INSERT, IDC_STAGE_OTHER_EDIT, IDC_STAGE_OTHER_DELETE, 131, 174,
     {40101, 40093, 40098, 0, 40094, 0, 40099}, {40088, 40089, 40090, 0, 40091, 0, 40092}},
};

}  // namespace

void EndCondRowText(std::string& strText, int32_t, const cEndCond& cond)
{
    strText = cond.m_szText;
}

// A side already over STAGE_TYPED_SIDE_MAX becomes its own limit, so opening the settings of a
// larger stage does not force it smaller. A side 20 over the maximum may stay or shrink, but not
// grow; a side under it may grow up to the maximum.
int32_t StageSideLimit(int32_t nSide)
{
    return std::max(STAGE_TYPED_SIDE_MAX, nSide);
}

// lpStage must not be null, since its size is read in the initialiser list. The controls keep
// pointers into the stage, so it must outlive the dialog.
DLG_STAGE::DLG_STAGE(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cStage* lpStage)
    : DLG_CLASS(IDD_STAGE, lpOwner, WND_KIND_DIALOG, lpWndList),
      m_lpStage(lpStage),
      m_nWidth(lpStage->m_nWidth),
      m_nHeight(lpStage->m_nHeight)
{
    lpDlgStage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_STAGE, &lpDlgStage>;
    SetWindowName("DLG_STAGE");
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    cStage& s = *lpStage;
    m_vEditVal.resize(9);
    // Width and height point at the dialog's copies, not at the stage: the stage learns the new
    // size through Resize, which can then rebuild the map layer to match. The remaining fields
    // point straight into the stage.
    m_vEditVal[0].m_Setup = {IDC_STAGE_WIDTH, &m_nWidth, 1, StageSideLimit(s.m_nWidth), IDC_STAGE_WIDTH_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_STAGE_HEIGHT, &m_nHeight, 1, StageSideLimit(s.m_nHeight), IDC_STAGE_HEIGHT_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_STAGE_REWARD, &s.m_nReward, 0, 999999, IDC_STAGE_REWARD_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_STAGE_TURNDEC, &s.m_nRewardTurnDec, 0, 99999, IDC_STAGE_TURNDEC_SPIN, 1};
    m_vEditVal[4].m_Setup = {IDC_STAGE_REPEAT, &s.m_nRepeatRate, 0, 999, IDC_STAGE_REPEAT_SPIN, 1};
    m_vEditVal[5].m_Setup = {IDC_STAGE_EXP, &s.m_nExpRate, 0, 999, IDC_STAGE_EXP_SPIN, 1};
    m_vEditVal[6].m_Setup = {IDC_STAGE_EXPCLEARED, &s.m_nExpRateCleared, 0, 999, IDC_STAGE_EXPCLEARED_SPIN, 1};
    m_vEditVal[7].m_Setup = {IDC_STAGE_MONEY, &s.m_nMoneyRate, 0, 999, IDC_STAGE_MONEY_SPIN, 1};
    m_vEditVal[8].m_Setup = {IDC_STAGE_MONEYCLEARED, &s.m_nMoneyRateCleared, 0, 999, IDC_STAGE_MONEYCLEARED_SPIN, 1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_STAGE_NAME, &s.m_szName, 31, 30, 1, 1, {0, 0, 0, 0}};
    m_vCheck.resize(4);
    m_vCheck[0].m_Setup = {IDC_STAGE_ALLGROUPS, &s.m_bAllGroups};
    m_vCheck[1].m_Setup = {IDC_STAGE_TURNPERCENT, &s.m_bRewardTurnPercent};
    m_vCheck[2].m_Setup = {IDC_STAGE_SHOWCLEAR, &s.m_bShowClear};
    m_vCheck[3].m_Setup = {IDC_STAGE_SHOWGAMEOVER, &s.m_bShowGameOver};
    // Each list gets the stage's vector as its source and m_avecCond[n] as its working vector;
    // EditCurrent edits entries of the latter.
    VECTOR_CLASS<cEndCond>* apSource[END_COND_LIST_COUNT] = {&s.m_vecWinCond, &s.m_vecLoseCond, &s.m_vecOtherCond};
    for (int n = 0; n < END_COND_LIST_COUNT; ++n)
        m_aCondList[n].m_Setup = {s_ListIds[n].wList, 1, 1, apSource[n], nullptr, &m_avecCond[n], nullptr, nullptr,
                                  1, 0, END_COND_MAX, 0, 1, 0, &EndCondRowText};
    // The combos below hold pointers to these item vectors, which are members and so live as long
    // as the dialog.
    BuildItems();
    m_vCombo.resize(4);
    m_vCombo[0].m_Setup = {IDC_STAGE_STARTGROUP, &s.m_nStartGroup, nullptr, &m_vStartGroupItems, 1, nullptr};
    m_vCombo[1].m_Setup = {IDC_STAGE_BACK, &s.m_nBack, nullptr, &m_vBackItems, 1, nullptr};
    m_vCombo[2].m_Setup = {IDC_STAGE_BGM, &s.m_nBgm, nullptr, &m_vBgmItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_STAGE_REWARDVAL, &s.m_nRewardVal, nullptr, &m_vPtValItems, 1, nullptr};
}

DLG_STAGE::~DLG_STAGE()
{
    // The window goes while this destructor still runs: after it, virtual calls no longer reach
    // DLG_STAGE::OnMessage, which stops the music preview on WM_DESTROY.
    DestroyEditorWindow(this);
    // A newer dialog may have taken over the global pointer, so it is cleared only when it still
    // names this one.
    if (lpDlgStage == this)
        lpDlgStage = nullptr;
}

void DLG_STAGE::BuildItems()
{
    // Start groups come from the edited stage itself; the other three lists come from the shared
    // Database.
    MakeNumberedNames(&m_vStartGroupItems, &m_lpStage->m_vecGroupPos, nullptr, 1, 1, 2, 0);
    MakeNumberedNames(&m_vBgmItems, &Database.m_vecBgm, "なし", 0, 1, 3, 0);
    BuildPartyValueItems(&m_vPtValItems, &Database.m_vecPtVal);
    BuildBackItemTexts(&m_vBackItems, &Database.m_vecBack, nullptr, 1, 1, 3, 0);
}

INT_PTR DLG_STAGE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The preview runs from "再生" until the dialog goes.
    if (uMsg == WM_DESTROY)
        StopBgmPreview();
    // A context menu request that no list takes goes on to the ordinary handling below.
    if (uMsg == WM_CONTEXTMENU && OnListContextMenu(wParam, lParam))
        return 1;
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_STAGE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    for (int n = 0; n < END_COND_LIST_COUNT; ++n) {
        CTRL_LIST_CLASS<cEndCond>& list = m_aCondList[n];
        // Bind comes before AddAccelerators, which needs the list's window handle.
        list.Bind(this);
        AddCtrl(&list);
        AddAccelerators(list.m_hWnd, s_ListIds[n].wAccel);
        list.SetAccelIds(s_ListIds[n].awAccelIds);
        list.SetPopupMenu(s_ListIds[n].wMenu, s_ListIds[n].awMenuIds);
        list.SetMenuIds(s_ListIds[n].awMenuIds);
        list.SelectOnly(0, 0);
    }
    // Loading waits until every control and list has been attached, so that none is left out.
    LoadAll();
    ShowWindow(GetDlgItem(m_hWnd, IDC_STAGE_HIDDEN_EDIT), SW_HIDE);
    ShowWindow(GetDlgItem(m_hWnd, IDC_STAGE_HIDDEN_LABEL), SW_HIDE);
}

void DLG_STAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    if (wId == IDC_OK) {
        ReturnTrue(wParam, lParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        // Must come before Resize: it brings the typed width and height into m_nWidth and
        // m_nHeight, which Resize reads.
        StoreAll();
        // Also when the size did not change: the map layer is rebuilt alike.
        m_lpStage->Resize(m_nWidth, m_nHeight);
        Close(IDOK);
        return;
    }
    OnOkCancel(wParam, lParam);
    // After a cancel the dialog is done, so no list command or redraw follows.
    if (wId == IDC_OK || wId == IDC_CANCEL)
        return;
    if (wId == IDC_STAGE_PLAY && HIWORD(wParam) == BN_CLICKED)
        PlayBgmOfCombo(&m_vCombo, IDC_STAGE_BGM);
    RunListCommand(wId, HIWORD(wParam));
    // Every command froze the lists (any control's, the name edit's too): all draw again.
    for (CTRL_LIST_CLASS<cEndCond>& list : m_aCondList)
        list.Redraw();
}

// Returns the index of the list that took the command, or -1 when none did. Buttons and box
// notifications are matched by id first. The lose list's edit button, for example, passes n = 0
// through continue, runs EditCurrent(1) and returns 1.
int DLG_STAGE::RunListCommand(WORD wId, WORD wCode)
{
    for (int n = 0; n < END_COND_LIST_COUNT; ++n) {
        const END_COND_LIST_IDS& ids = s_ListIds[n];
        CTRL_LIST_CLASS<cEndCond>& list = m_aCondList[n];
        if (wId == ids.wInsert) {
            InsertAndEdit(n);
        } else if (wId == ids.wEdit || (wId == ids.wList && wCode == LBN_DBLCLK)) {
            EditCurrent(n);
        } else if (wId == ids.wDelete) {
            list.Delete(-1, 0);
        } else if (wId == ids.wList) {
            // Other notifications from the box do nothing, but still count as taken.
            if (wCode == LBN_SELCHANGE)
                list.OnSelChange();
        } else {
            continue;
        }
        return n;
    }
    // Keys and menu: each list runs its own ids only, and only while it has the focus.
    for (int n = 0; n < END_COND_LIST_COUNT; ++n) {
        // The menu ids are tried only when the accelerator ids did not match, so one command runs
        // at most once.
        if (m_aCondList[n].OnAccelCommand(wId) || m_aCondList[n].OnMenuCommand(wId))
            return n;
    }
    return -1;
}

// Returns 1 only when the condition editor closed with IDOK, and 0 for no current row, no memory
// or a cancel. InsertAndEdit hands this answer on to the list.
int DLG_STAGE::EditCurrent(int n)
{
    CTRL_LIST_CLASS<cEndCond>& list = m_aCondList[n];
    m_nEditList = n;
    const int nIndex = list.GetCurDataIndex();
    if (nIndex < 0)
        return 0;
    // The editor gets a pointer to the entry inside the working vector, so that vector must not
    // grow or shrink while the editor is open.
    m_lpEndCondDlg = new (std::nothrow)
        DLG_ENDCOND(this, m_lpWndList, &m_avecCond[n].At(nIndex), &m_lpStage->m_vecGroupPos);
    if (!m_lpEndCondDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    const INT_PTR nResult = m_lpEndCondDlg->DoModal(0);
    DeleteWnd(&m_lpEndCondDlg);
    if (nResult == IDOK) {
        // The condition's text may have changed, so the rows are filled again before drawing.
        list.FillRows();
        list.Redraw();
    }
    return nResult == IDOK ? 1 : 0;
}

int DLG_STAGE::InsertAndEdit(int n)
{
    m_nEditList = n;
    // A full list refuses before any editor opens, and answers 0 as every list does.
    return m_aCondList[n].InsertAndEdit([this, n](cEndCond&) { return EditCurrent(n); });
}

int DLG_STAGE::OnListContextMenu(WPARAM wParam, LPARAM lParam)
{
    // The first list that shows its popup ends the search.
    for (CTRL_LIST_CLASS<cEndCond>& list : m_aCondList) {
        if (ShowListPopup(this, list, wParam, lParam))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The stage editor's side
// ---------------------------------------------------------------------------

void DLG_MAIN::StageSettingsCommand()
{
    if (!StageEditState.m_bStageOpen)
        return;
    DLG_STAGE* lpDlg = new (std::nothrow) DLG_STAGE(this, m_lpWndList, &Stage);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return;
    }
    // The dialog worked on the shared Stage itself, so by IDOK the new values and size are already
    // in it. Any other result skips all the follow-up work.
    if (lpDlg->DoModal(DLG_OPEN_DISABLE_OTHERS) == IDOK) {
        // Enemies and events now outside the map are unplaced or dropped.
        Stage.FixReferences();
        // FixReferences may have dropped the event this pointed to.
        StageEditState.m_lpCurrentEvent = nullptr;
        SizeView();
        // The chip window may not exist, and its scroll range depends on the map size.
        if (m_lpChipDlg)
            m_lpChipDlg->UpdateScrollRange();
        RefreshViewAndPen();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        // The history holds stages of the old size: it cannot come back.
        ClearUndoHistory();
        // Both updates follow the clearing, so that they show an empty history.
        UpdateUndoButtons();
        UpdateUndoMenu();
        // With this mark set, ConfirmSaveStage asks before the stage is replaced or closed.
        StageEditState.m_bStageModified = 1;
        UpdateTitle();
    }
    // Reached after OK and cancel alike, since the dialog object belongs to this command.
    DeleteWnd(&lpDlg);
}
