// The movement-rule editor of a placed enemy and the rule's row text.
#include "editor/stage/MoveAIEditor.h"

#include <map>

#include "editor/stage/ItemBuilders.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "resources/generated/ids_moveai.h"

// Edits one movement rule of a placed enemy in a dialog and builds the text that shows a rule as a
// list row. The constructor ties each control to a field of the caller's rule, OnInitDialog
// attaches and loads the controls, and OnCommand answers changes once OK and Cancel have been
// dealt with. Lists that leave entries out are built together with a value map that leads from the
// row back to the table index. Which controls are usable is decided in MoveAIEnables from what the
// dialog shows at the moment, not from the stored rule, and UpdateEnables applies the answer.
DLG_MOVEAI* lpDlgMoveAI = nullptr;

namespace {

// A destination group is walked cell by cell; five or more cells are refused.
constexpr size_t DESTINATION_CELL_LIMIT = 5;
constexpr int32_t STATUS_VALUE_MAX = 999999;
constexpr int32_t GVAL_VALUE_LIMIT = 999999;
constexpr int GVAL_NAME_LIMIT = 12;

// The items of a fixed label table, built once per table.
const CTRL_STRINGS* LabelStrings(const std::string* lpLabels)
{
    // Keyed by the table's address. The combos keep pointers to these items, and a std::map does
    // not move its elements when others are added, so the pointers stay valid. An empty list
    // doubles as the sign that the table was not built yet.
    static std::map<const std::string*, CTRL_STRINGS> s_Items;
    CTRL_STRINGS& vItems = s_Items[lpLabels];
    if (vItems.empty())
        MakeLabelItems(vItems, lpLabels);
    return &vItems;
}

const std::string& LabelAt(const std::string* lpLabels, int32_t nCode)
{
    // Static because the function returns a reference, which must outlive the call. A code outside
    // the table, such as -1, reads as this empty text.
    static const std::string s_strNone;
    if (nCode < 0 || nCode >= CountLabels(lpLabels))
        return s_strNone;
    return lpLabels[nCode];
}

// The constructor dereferences its rule, so a dialog made through the catalogue needs one to edit;
// all dialogs made that way share this rule.
cMoveAI s_CatalogRule;

DLG_CLASS* MakeMoveAIDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_MOVEAI(nullptr, lpWndList, nullptr, &s_CatalogRule, &Stage.m_vecGroupPos);
}

DLG_CATALOG_ENTRY s_MoveAIEditorEntry(IDD_MOVEAI, "DLG_MOVEAI", &MakeMoveAIDialog);

}  // namespace

// Joins range, target and action into one phrase, with the skill in brackets for healing. A code
// outside its label table leaves that word blank and the row still appears. The unnamed number is
// not used.
void MoveAIRuleRowText(std::string& strText, int32_t, const cMoveAI& rule)
{
    const std::string& strRange = LabelAt(MoveAIRangeLabels, rule.m_nArea);
    const std::string& strTarget = LabelAt(MoveAITargetLabels, rule.m_nTarget);
    const std::string& strAction = LabelAt(MoveAIActionLabels, rule.m_nAction);
    if (rule.m_nAction == MOVEAI_ACTION_HEAL) {
        // A rule may name a skill the database no longer has (an older
        // template, a skill table shrunk since): the row shows the marked
        // text and the editor goes on.
        FormatString(strText, "%s で %s に %s(%s)", strRange.c_str(), strTarget.c_str(), strAction.c_str(),
                     SkillNameOrMark(rule.m_nSkillList, rule.m_nSkill).c_str());
    } else {
        FormatString(strText, "%s で %s に %s", strRange.c_str(), strTarget.c_str(), strAction.c_str());
    }
    // Set options count even while the rule's conditions are switched off.
    if (rule.HasOption())
        strText += "   ※条件あり";
}

// Works from the shown state alone and touches no window. The status and variable controls need
// both the main condition switch and their own check: with the main switch off and the status
// check set, bStatus is 0, so they are disabled while the check itself keeps its mark. Destination
// and skill depend only on target and action.
std::vector<std::pair<WORD, int>> MoveAIEnables(const MOVEAI_SHOWN& shown)
{
    const int bDest = shown.nTarget == MOVEAI_TARGET_DESTINATION;
    const int bHeal = shown.nAction == MOVEAI_ACTION_HEAL;
    const int bCond = shown.bCondition ? 1 : 0;
    const int bStatus = bCond && shown.bStatusCond;
    const int bGVal = bCond && shown.bGValCond;
    return {{IDC_MOVEAI_DEST, bDest},          {IDC_MOVEAI_SKILLLIST, bHeal},     {IDC_MOVEAI_SKILL, bHeal},
            {IDC_MOVEAI_ACTEDCOND, bCond},     {IDC_MOVEAI_GROUPCOND, bCond},     {IDC_MOVEAI_STATUSCOND, bCond},
            {IDC_MOVEAI_GVALCOND, bCond},      {IDC_MOVEAI_STATUS, bStatus},      {IDC_MOVEAI_STATUSVALUE, bStatus},
            {IDC_MOVEAI_STATUSOP, bStatus},    {IDC_MOVEAI_PERCENT, bStatus},     {IDC_MOVEAI_GVAL, bGVal},
            {IDC_MOVEAI_RENAME, bGVal},        {IDC_MOVEAI_GVALVALUE, bGVal},     {IDC_MOVEAI_GVALOP, bGVal},
            {IDC_MOVEAI_JUDGE, bCond},         {IDC_MOVEAI_LATCH, bCond}};
}

// Fills the items and the map in step, one entry each per skill of the wanted kind. If skills 2
// and 5 match, rows 0 and 1 map to 2 and 5. Both are cleared first, so a list number out of range
// gives an empty choice and not the previous one. Entry 0 is not offered.
void BuildMoveAISkillItems(CTRL_STRINGS* lpItems, CTRL_VALUE_MAP* lpMap, int nList, int nKind)
{
    lpItems->clear();
    lpMap->clear();
    if (nList < 0 || nList >= static_cast<int>(SkillListTable.size()))
        return;
    const VECTOR_CLASS<cSkill>& vSkill = SkillListTable[static_cast<size_t>(nList)].m_vecSkill;
    std::string strItem;
    for (size_t i = 1; i < vSkill.size(); ++i) {
        if (vSkill[i].m_nKind != nKind)
            continue;
        lpItems->push_back(FormatString(strItem, "%d %s", static_cast<int>(i), vSkill[i].m_szName.c_str()));
        lpMap->push_back(static_cast<int>(i));
    }
}

// Offers the groups from 1 on, since 0 is the allies' start. A group of five or more cells is left
// out unless it is nKept, the rule's present destination, which stays with a mark. With 6 cells in
// group 3, it appears only when nKept is 3; dropping it then would leave the rule's own
// destination without a row, and the combo would show none. An nKept of -1 matches no group.
void BuildDestinationItems(CTRL_STRINGS* lpItems, CTRL_VALUE_MAP* lpMap, const VECTOR_CLASS<cGroupPos>& vGroups,
                           int32_t nKept)
{
    lpItems->clear();
    lpMap->clear();
    std::string strItem;
    for (size_t i = 1; i < vGroups.size(); ++i) {
        const bool bGrown = vGroups[i].m_vecPos.size() >= DESTINATION_CELL_LIMIT;
        if (bGrown && static_cast<int32_t>(i) != nKept)
            continue;
        FormatString(strItem, bGrown ? "%d %s ※5点以上" : "%d %s", static_cast<int>(i),
                     vGroups[i].m_szName.c_str());
        lpItems->push_back(strItem);
        lpMap->push_back(static_cast<int>(i));
    }
}

// Binds controls to the rule by address, so lpRule must not be null and must outlive the dialog.
// lpGroups may be null, which leaves the destination list empty.
DLG_MOVEAI::DLG_MOVEAI(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, cMoveAI* lpRule,
                       const VECTOR_CLASS<cGroupPos>* lpGroups)
    : DLG_CLASS(IDD_MOVEAI, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, lpAnchor ? 1 : 0), m_lpRule(lpRule)
{
    // The static window procedure is built around the address of this pointer, so the pointer has
    // to name this dialog before messages arrive.
    lpDlgMoveAI = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_MOVEAI, &lpDlgMoveAI>;
    SetWindowName("DLG_MOVEAI");
    // Reads m_lpRule for the skill list and the destination to keep, so it relies on the
    // initializer list having set it.
    BuildItems(lpGroups);
    cMoveAI& r = *lpRule;
    m_vEditVal.resize(2);
    // A status value runs from 0 to 999999, while a variable's value below may also be negative,
    // down to -999999.
    m_vEditVal[0].m_Setup = {IDC_MOVEAI_STATUSVALUE, &r.m_nStatusValue, 0, STATUS_VALUE_MAX,
                             IDC_MOVEAI_STATUSVALUE_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_MOVEAI_GVALVALUE, &r.m_nGValValue, -GVAL_VALUE_LIMIT, GVAL_VALUE_LIMIT,
                             IDC_MOVEAI_GVALVALUE_SPIN, 1};
    m_vCheck.resize(7);
    m_vCheck[0].m_Setup = {IDC_MOVEAI_COND_ON, &r.m_bCondition};
    m_vCheck[1].m_Setup = {IDC_MOVEAI_GROUPCOND, &r.m_bGroupCond};
    m_vCheck[2].m_Setup = {IDC_MOVEAI_STATUSCOND, &r.m_bStatusCond};
    m_vCheck[3].m_Setup = {IDC_MOVEAI_PERCENT, &r.m_bStatusPercent};
    m_vCheck[4].m_Setup = {IDC_MOVEAI_GVALCOND, &r.m_bGValCond};
    m_vCheck[5].m_Setup = {IDC_MOVEAI_ACTEDCOND, &r.m_bActedCond};
    m_vCheck[6].m_Setup = {IDC_MOVEAI_LATCH, &r.m_bLatch};
    m_vCombo.resize(11);
    m_vCombo[0].m_Setup = {IDC_MOVEAI_RANGE, &r.m_nArea, nullptr, LabelStrings(MoveAIRangeLabels), 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_MOVEAI_TARGET, &r.m_nTarget, nullptr, LabelStrings(MoveAITargetLabels), 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_MOVEAI_ACTION, &r.m_nAction, nullptr, LabelStrings(MoveAIActionLabels), 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_MOVEAI_SKILLLIST, &r.m_nSkillList, nullptr, &m_vSkillListItems, 0, nullptr};
    // The rows skip skills of other kinds, so the row number is not the skill number; the map
    // turns one into the other. The destination combo below needs its map for the same reason.
    m_vCombo[4].m_Setup = {IDC_MOVEAI_SKILL, &r.m_nSkill, nullptr, &m_vSkillItems, 0, &m_vSkillMap};
    m_vCombo[5].m_Setup = {IDC_MOVEAI_DEST, &r.m_nDestination, nullptr, &m_vDestItems, 0, &m_vDestMap};
    // Every group of the rule has its item: a destination shown as none names
    // no group (0 is the allies' start) and is stored as none, -1.
    m_vCombo[5].StoreAsShown();
    m_vCombo[6].m_Setup = {IDC_MOVEAI_STATUS, &r.m_nStatus, nullptr, LabelStrings(MoveAIValueLabels), 0, nullptr};
    m_vCombo[7].m_Setup = {IDC_MOVEAI_STATUSOP, &r.m_nStatusOp, nullptr, LabelStrings(CompareOpLabels), 0, nullptr};
    m_vCombo[8].m_Setup = {IDC_MOVEAI_GVAL, &r.m_nGVal, nullptr, &m_vGValItems, 1, nullptr};
    m_vCombo[9].m_Setup = {IDC_MOVEAI_GVALOP, &r.m_nGValOp, nullptr, LabelStrings(CompareOpLabels), 0, nullptr};
    m_vCombo[10].m_Setup = {IDC_MOVEAI_JUDGE, &r.m_nJudge, nullptr, LabelStrings(MoveAICombineLabels), 0, nullptr};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_MOVEAI_RENAME;
}

DLG_MOVEAI::~DLG_MOVEAI()
{
    // A dialog created later may have taken the pointer over, and it must not be cleared under
    // that one.
    if (lpDlgMoveAI == this)
        lpDlgMoveAI = nullptr;
}

void DLG_MOVEAI::BuildItems(const VECTOR_CLASS<cGroupPos>* lpGroups)
{
    MakeNumberedNames(&m_vSkillListItems, &SkillListTable, nullptr, 0, 1, 2, 1);
    // The first fill uses the list stored in the rule. Once the user picks another list,
    // OnSkillListChange fills again from the combo.
    BuildMoveAISkillItems(&m_vSkillItems, &m_vSkillMap, m_lpRule ? m_lpRule->m_nSkillList : 0, SKILL_KIND_RECOVERY);
    if (lpGroups)
        BuildDestinationItems(&m_vDestItems, &m_vDestMap, *lpGroups, m_lpRule ? m_lpRule->m_nDestination : -1);
    MakeNumberedNames(&m_vGValItems, &GValInfoTable);
}

INT_PTR DLG_MOVEAI::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_MOVEAI::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    // The controls exist only after the base class has run, and LoadAll can show values only in
    // attached controls.
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vButton);
    LoadAll();
    // A skill the list does not offer shows nothing and stays: the combo
    // starts at its first item once the author chooses healing.
    UpdateEnables();
    // Set last: until then OnCommand goes no further than OK and Cancel, so notifications the
    // controls send while being loaded change nothing.
    m_bInitialized = 1;
}

// Takes the first row only when none is selected, so an existing choice is kept. An empty list
// stays without a selection.
void DLG_MOVEAI::SelectFirstSkillWhenNone()
{
    CTRL_COMBO_CLASS<int>* lpSkill = FindCtrlById(m_vCombo, IDC_MOVEAI_SKILL);
    if (lpSkill && lpSkill->GetCurSel() < 0 && lpSkill->GetCount() > 0)
        lpSkill->SetCurSel(0);
}

void DLG_MOVEAI::OnCommand(WPARAM wParam, LPARAM lParam)
{
    OnOkCancel(wParam, lParam);
    // OK or Cancel may have closed the window just above, so the handle is tested before any
    // control is used. It is tested again before UpdateEnables because a handler has run in
    // between.
    if (!m_bInitialized || !m_hWnd)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    if (wId == IDC_MOVEAI_SKILLLIST && wCode == CBN_SELCHANGE)
        OnSkillListChange();
    else if (wId == IDC_MOVEAI_ACTION && wCode == CBN_SELCHANGE)
        OnActionChange();
    else if (wId == IDC_MOVEAI_RENAME && wCode == BN_CLICKED)
        RenameVariable();
    if (m_hWnd)
        UpdateEnables();
}

// Only choosing healing fills in a skill. Other actions leave the combo alone, so a stored skill
// that the list does not offer is not replaced in passing.
void DLG_MOVEAI::OnActionChange()
{
    CTRL_COMBO_CLASS<int>* lpAction = FindCtrlById(m_vCombo, IDC_MOVEAI_ACTION);
    if (lpAction && lpAction->GetCurValue() == MOVEAI_ACTION_HEAL)
        SelectFirstSkillWhenNone();
}

void DLG_MOVEAI::OnSkillListChange()
{
    CTRL_COMBO_CLASS<int>* lpList = FindCtrlById(m_vCombo, IDC_MOVEAI_SKILLLIST);
    CTRL_COMBO_CLASS<int>* lpSkill = FindCtrlById(m_vCombo, IDC_MOVEAI_SKILL);
    if (!lpList || !lpSkill)
        return;
    // The list number comes from the combo, as the rule may still hold the earlier one. Items and
    // map must be rebuilt before SetItems, which receives both.
    BuildMoveAISkillItems(&m_vSkillItems, &m_vSkillMap, lpList->GetCurValue(), SKILL_KIND_RECOVERY);
    lpSkill->SetItems(&m_vSkillItems, &m_vSkillMap);
    SelectFirstSkillWhenNone();
}

void DLG_MOVEAI::RenameVariable()
{
    CTRL_COMBO_CLASS<int>* lpVar = FindCtrlById(m_vCombo, IDC_MOVEAI_GVAL);
    if (!lpVar)
        return;
    const int nVar = lpVar->GetCurValue();
    // Zero or less names no variable that could be renamed, so the table is not touched and a beep
    // answers.
    if (nVar <= 0) {
        MessageBeep(MB_OK);
        return;
    }
    // The input gets the address of the name inside the table, so there is no separate step that
    // stores it. When it reports failure the shown items need no renewal.
    if (!AskText(this, m_lpWndList, &GValInfoTable.At(nVar).m_szName, GVAL_NAME_LIMIT, 1, "変数名の入力", nullptr, 1))
        return;
    // Every editor reads the same table: the new name shows everywhere at once.
    MakeNumberedNames(&m_vGValItems, &GValInfoTable);
    // The selection is read before the refill and put back after it. A rename changes neither the
    // number nor the order of the variables, so the same row still means the same one.
    const int nSel = lpVar->GetCurSel();
    lpVar->SetItems(&m_vGValItems, nullptr);
    lpVar->SetCurSel(nSel);
}

void DLG_MOVEAI::UpdateEnables()
{
    CTRL_COMBO_CLASS<int>* lpTarget = FindCtrlById(m_vCombo, IDC_MOVEAI_TARGET);
    CTRL_COMBO_CLASS<int>* lpAction = FindCtrlById(m_vCombo, IDC_MOVEAI_ACTION);
    CTRL_CHECK_CLASS<int32_t>* lpCond = FindCtrlById(m_vCheck, IDC_MOVEAI_COND_ON);
    CTRL_CHECK_CLASS<int32_t>* lpStatus = FindCtrlById(m_vCheck, IDC_MOVEAI_STATUSCOND);
    CTRL_CHECK_CLASS<int32_t>* lpGVal = FindCtrlById(m_vCheck, IDC_MOVEAI_GVALCOND);
    // All five controls are read below, so if one is missing the enabled states stay as they are.
    if (!lpTarget || !lpAction || !lpCond || !lpStatus || !lpGVal)
        return;
    // The target and action combos were set up without a value map, so their row number serves
    // directly as the code MoveAIEnables compares. With nothing selected it matches neither
    // destination nor healing.
    const MOVEAI_SHOWN shown{lpTarget->GetCurSel(), lpAction->GetCurSel(), lpCond->GetCheck() == BST_CHECKED,
                             lpStatus->GetCheck() == BST_CHECKED, lpGVal->GetCheck() == BST_CHECKED};
    // The numeric edits take their spins with them.
    for (const std::pair<WORD, int>& one : MoveAIEnables(shown)) {
        if (HWND hCtrl = GetDlgItem(m_hWnd, one.first))
            EnableWindow(hCtrl, one.second ? TRUE : FALSE);
    }
    // These two conditions repeat bStatus and bGVal of MoveAIEnables for the edit objects; a
    // change to the rule there has to be made here as well.
    EnableCtrlById(m_vEditVal, IDC_MOVEAI_STATUSVALUE, shown.bCondition && shown.bStatusCond);
    EnableCtrlById(m_vEditVal, IDC_MOVEAI_GVALVALUE, shown.bCondition && shown.bGValCond);
}
