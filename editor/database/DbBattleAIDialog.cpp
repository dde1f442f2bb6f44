// The battle-AI dialogs: one entry with its condition list, one condition; nested, each writing its record only on OK.
#include "editor/database/DbBattleAIDialog.h"

#include <new>

#include "editor/database/DbPage.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/ItemBuilders.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_battleai.h"
#include "resources/generated/ids_db_battleai_cond.h"

// Each dialog copies its record into m_Work in the constructor, binds its controls to fields of
// that copy, and assigns the copy back when OK arrives. The entry dialog opens the condition
// dialog through EditCond on a condition of its own m_Work, so a confirmed condition edit reaches
// the entry only when the entry dialog is confirmed as well. The two globals hold the current
// instance for the static dialog procedures; constructors set them and destructors clear them.
// Setup is described in the constructors, while attaching and loading wait for OnInitDialog, when
// the windows exist.
DLG_BATTLEAI* lpBattleAIDlg = nullptr;
DLG_BATTLEAI_COND* lpBattleAICondDlg = nullptr;

namespace {

// Keys of table 117 and items of menu 116 of the condition list, in the
// order cut, copy, paste, append, insert, clear, delete.
const WORD COND_ACCEL_IDS[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 0, 40069, 0, 40034};
// One command has different ids by key and by menu: copy is 40031 from the key table and 40024
// from the menu. The 0 in the append and clear places of both tables leaves those two commands
// without an id here.
const WORD COND_MENU_IDS[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 40070, 0, 40029};
constexpr WORD IDA_COND_LIST = 117;
constexpr WORD IDM_COND_LIST = 116;
constexpr int COND_MAX = 99;

constexpr int PRIORITY_LEVEL_MIN = 1;
constexpr int PRIORITY_LEVEL_MAX = 9;
constexpr int PRIORITY_VALUE_MAX = 100;
constexpr int COND_VALUE_MAX = 999999;

// Items of the fixed label tables, built once.
const CTRL_STRINGS* LabelItemsOf(const std::string* lpLabels)
{
    // The combos keep pointers to these vectors, so they are static and outlive every dialog. The
    // table is recognised by its address, not its contents. BattleAICondItemLabels takes the last
    // branch; a further table needs a branch of its own, or it would share vItem, which keeps the
    // items of whichever table filled it first.
    static CTRL_STRINGS vAction, vSide, vItem, vCompare;
    CTRL_STRINGS* lpItems = lpLabels == BattleAIActionLabels  ? &vAction
                            : lpLabels == BattleAISideLabels  ? &vSide
                            : lpLabels == CompareOpLabels     ? &vCompare
                                                              : &vItem;
    if (lpItems->empty())
        BuildLabelItems(lpItems, lpLabels);
    return lpItems;
}

// The dialog catalogue opens every template with its class: stand-in records.
cBattleAI s_CatalogEntry;
cBattleAICond s_CatalogCond;
DLG_CLASS* MakeCatalogueBattleAI(WND_LIST_CLASS* lpWndList)
{
    // The constructor overwrites the global, so an earlier instance is deleted first; afterwards
    // it could no longer be reached through the pointer.
    DeleteWnd(&lpBattleAIDlg);
    return new DLG_BATTLEAI(IDD_BATTLEAI, nullptr, lpWndList, nullptr, 0, &s_CatalogEntry);
}
DLG_CLASS* MakeCatalogueBattleAICond(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&lpBattleAICondDlg);
    // The record is static because OK writes through the pointer passed here, which must stay
    // valid as long as the dialog does.
    return new DLG_BATTLEAI_COND(IDD_BATTLEAI_COND, nullptr, lpWndList, nullptr, 0, &s_CatalogCond);
}
DLG_CATALOG_ENTRY s_BattleAIEntry(IDD_BATTLEAI, "DLG_BATTLEAI", &MakeCatalogueBattleAI);
DLG_CATALOG_ENTRY s_BattleAICondEntry(IDD_BATTLEAI_COND, "DLG_BATTLEAI_COND", &MakeCatalogueBattleAICond);

}  // namespace

// ---------------------------------------------------------------------------
// DLG_BATTLEAI_COND
// ---------------------------------------------------------------------------

DLG_BATTLEAI_COND::DLG_BATTLEAI_COND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                                     WND_CLASS* lpAnchor, int bCentre, cBattleAICond* lpCond)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpCond(lpCond)
{
    lpBattleAICondDlg = this;
    // The procedure is instantiated on the address of the global, not on an object, so the class
    // works with one current instance at a time.
    m_lpfnStaticProc = &DlgStaticProc<DLG_BATTLEAI_COND, &lpBattleAICondDlg>;
    // The setups below take addresses of fields inside m_Work, so it is filled by assignment and
    // must stay in place while the controls live. With a null record it keeps its initial values
    // and OK stores nothing.
    if (m_lpCond)
        m_Work = *m_lpCond;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_BATTLEAI_COND_VALUE, &m_Work.m_nValue, 0, COND_VALUE_MAX,
                             IDC_BATTLEAI_COND_VALUE_SPIN, 1};
    m_vCombo.resize(3);
    m_vCombo[0].m_Setup = {IDC_BATTLEAI_COND_SUBJECT, &m_Work.m_nSubject, nullptr, LabelItemsOf(BattleAISideLabels),
                           0, nullptr};
    m_vCombo[1].m_Setup = {IDC_BATTLEAI_COND_PARAM, &m_Work.m_nParam, nullptr, LabelItemsOf(BattleAICondItemLabels),
                           0, nullptr};
    m_vCombo[2].m_Setup = {IDC_BATTLEAI_COND_OP, &m_Work.m_nOperator, nullptr, LabelItemsOf(CompareOpLabels), 0,
                           nullptr};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_BATTLEAI_COND_PERCENT, &m_Work.m_bPercent};
}

DLG_BATTLEAI_COND::~DLG_BATTLEAI_COND()
{
    // A newer instance may already have taken the global; clearing it unconditionally would cut
    // that one off from its messages.
    if (lpBattleAICondDlg == this)
        lpBattleAICondDlg = nullptr;
}

void DLG_BATTLEAI_COND::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    // Loading follows the attaching, since it fills the controls the dialog knows by then.
    LoadAll();
    m_bInitialised = 1;
}

void DLG_BATTLEAI_COND::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Goes before the copy below, because OK is what stores the controls' values in m_Work. The
    // members are still read after this call, so closing the window must not destroy the object.
    OnOkCancel(wParam, lParam);
    if (LOWORD(wParam) == IDC_OK && m_lpCond)
        *m_lpCond = m_Work;
}

INT_PTR DLG_BATTLEAI_COND::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// DLG_BATTLEAI
// ---------------------------------------------------------------------------

DLG_BATTLEAI::DLG_BATTLEAI(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                           int bCentre, cBattleAI* lpEntry)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpEntry(lpEntry)
{
    lpBattleAIDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_BATTLEAI, &lpBattleAIDlg>;
    if (m_lpEntry)
        m_Work = *m_lpEntry;
    m_vEditVal.resize(2);
    m_vEditVal[0].m_Setup = {IDC_BATTLEAI_LEVEL, &m_Work.m_nPriorityLevel, PRIORITY_LEVEL_MIN, PRIORITY_LEVEL_MAX,
                             IDC_BATTLEAI_LEVEL_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_BATTLEAI_VALUE, &m_Work.m_nPriorityValue, 0, PRIORITY_VALUE_MAX,
                             IDC_BATTLEAI_VALUE_SPIN, 1};
    // The action combo has a vector of its own; m_vCombo, with just list and skill, is handed
    // whole to the helpers that fill the skill items.
    m_vActionCombo.resize(1);
    m_vActionCombo[0].m_Setup = {IDC_BATTLEAI_ACTION, &m_Work.m_nAction, nullptr, LabelItemsOf(BattleAIActionLabels),
                                 0, nullptr};
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_BATTLEAI_LIST, &m_Work.m_nSkillList, nullptr, &m_vListItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_BATTLEAI_SKILL, &m_Work.m_nSkill, nullptr, &m_vSkillItems, 1, nullptr};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_BATTLEAI_IGNORE, &m_Work.m_bIgnoreForMoveAI};
    // Needs both the copied entry, for its chosen skill list, and the combo setups above, so it
    // cannot move further up.
    BuildSkillListAndSkillItems(&m_vListItems, &m_vSkillItems, m_Work.m_nSkillList, this, &m_vCombo,
                                IDC_BATTLEAI_SKILL);
    // The list works directly on the conditions inside m_Work, with no second vector. Inserted,
    // edited and deleted rows therefore travel to the entry with the one assignment on OK and
    // vanish with m_Work on Cancel. COND_MAX gives it a limit of 99.
    m_CondList.m_Setup = {IDC_BATTLEAI_COND, 1, 1, nullptr, nullptr, &m_Work.m_vecCond, nullptr, nullptr,
                          0, 0, COND_MAX, 0, 1, 0, &FormatBattleAICondRow};
}

DLG_BATTLEAI::~DLG_BATTLEAI()
{
    // The condition dialog has this dialog as its parent and edits one of its conditions, so it
    // must go before m_Work and the list are destroyed.
    DeleteWnd(&lpBattleAICondDlg);
    if (lpBattleAIDlg == this)
        lpBattleAIDlg = nullptr;
}

void DLG_BATTLEAI::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    // GetDlgItem gives null when the template has no such control, and then there is nothing to
    // hide.
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_DBPAGE_BUILTIN_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
    // Install comes first: the row height and the accelerators below are applied to the list's
    // m_hWnd.
    m_CondList.Install(this, m_CondList.m_Setup);
    SendMessageA(m_CondList.m_hWnd, LB_SETITEMHEIGHT, 0, DBPAGE_LIST_ROW_HEIGHT);
    AddCtrl(&m_CondList);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vActionCombo);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vCheck);
    AddAccelerators(m_CondList.m_hWnd, IDA_COND_LIST);
    m_CondList.SetAccelIds(COND_ACCEL_IDS);
    m_CondList.SetPopupMenu(IDM_COND_LIST, COND_MENU_IDS);
    m_CondList.SetMenuIds(COND_MENU_IDS);
    m_CondList.SetCurSel(0, 0);
    LoadAll();
    // Reads the action combo's selection, so it has to follow LoadAll.
    UpdateSkillControls();
    m_bInitialised = 1;
}

// Compares the combo's item position with an action code, which works only while the action labels
// stand in the order of the codes. A new label must therefore go at the position of its code.
void DLG_BATTLEAI::UpdateSkillControls()
{
    if (!m_hWnd)
        return;
    // The combo as it shows now, before OK stores it.
    const int bSkill = FindCtrlById(m_vActionCombo, IDC_BATTLEAI_ACTION)->GetCurSel() != BATTLEAI_ACTION_ATTACK;
    EnableCtrlById(m_vCombo, IDC_BATTLEAI_LIST, bSkill ? 1 : 0);
    EnableCtrlById(m_vCombo, IDC_BATTLEAI_SKILL, bSkill ? 1 : 0);
}

// EditSubListRow deals with the row and the result; the lambda only builds the dialog for the
// condition it is given. Since new is the nothrow form, failed memory reaches the helper as a null
// dialog, not as an exception.
int DLG_BATTLEAI::EditCond()
{
    return EditSubListRow(&lpBattleAICondDlg, m_CondList, m_Work.m_vecCond, [this](cBattleAICond* lpElem) {
        return new (std::nothrow) DLG_BATTLEAI_COND(IDD_BATTLEAI_COND, this, m_lpWndList, this, 1, lpElem);
    });
}

int DLG_BATTLEAI::RunCondListCommand(WORD wId, WORD wCode)
{
    static const DB_SUBLIST_IDS ids = {IDC_BATTLEAI_COND_INSERT, IDC_BATTLEAI_COND_EDIT, IDC_BATTLEAI_COND_DELETE,
                                       IDC_BATTLEAI_COND};
    // The shared helper does not know the condition dialog, so the edit step is passed in as a
    // lambda.
    return RunSubListCommand(m_CondList, ids, wId, wCode, [this] { return EditCond(); });
}

void DLG_BATTLEAI::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    OnOkCancel(wParam, lParam);
    if (wId == IDC_OK) {
        // The entry's fields and the conditions' working copy, together.
        if (m_lpEntry)
            *m_lpEntry = m_Work;
        return;
    }
    // Closed, or the controls' own loading: nothing more to do.
    if (wId == IDC_CANCEL || !m_hWnd || IsLoading() || !m_bInitialised)
        return;
    // The skills offered depend on the chosen list; without the refill the skill combo would go on
    // offering those of the previous list.
    if (wId == IDC_BATTLEAI_LIST && wCode == CBN_SELCHANGE)
        FillSkillCombo(&m_vSkillItems, this, &m_vCombo, IDC_BATTLEAI_LIST, IDC_BATTLEAI_SKILL);
    RunCondListCommand(wId, wCode);
    // The action combo has no branch of its own. Its change takes effect here, because the
    // enabling is worked out again after each command that gets this far.
    UpdateSkillControls();
    RedrawList();
}

INT_PTR DLG_BATTLEAI::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base procedure sees the right click first, then the condition list is asked; TRUE is
    // returned only when the list took it.
    if (uMsg == WM_CONTEXTMENU) {
        DlgProc(hWnd, uMsg, wParam, lParam);
        if (OnSubListContextMenu(this, m_CondList, wParam, lParam))
            return TRUE;
        return FALSE;
    }
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}
