// The event-variable, common-variable and status action editors: bindings, defaults of a new action, the status editor's rules, the renames and the row texts.
#include "editor/event/VariableActions.h"

#include "editor/stage/StageWindows.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "foundation/TextUtil.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "resources/generated/ids_eact_eventval.h"
#include "resources/generated/ids_eact_gval.h"
#include "resources/generated/ids_eact_status.h"

// Three dialogs edit the event actions that change a variable or a status value, and three text
// functions turn such actions into readable rows. Each constructor binds its controls to numbered
// integer slots of the action, and its OnInitDialog attaches those controls to the created window
// and loads them. The text functions read the same slots by the same numbers, so a slot that moves
// in a constructor must move in the matching text function too. The status editor also lets its
// combos decide which controls are enabled, which ranges the number boxes have and whether a start
// event may be confirmed. The dialogs for common variables share one table of names, which a
// rename changes in place.
DLG_EACT_CREASEEVENTVAL* lpDlgEActCreaseEventVal = nullptr;
DLG_EACT_CREASEGVAL* lpDlgEActCreaseGVal = nullptr;
DLG_EACT_STATUS* lpDlgEActStatus = nullptr;

namespace {

// Bound on both sides of zero, so the number boxes start with -999999 to 999999. In the status
// editor OnParamChange can replace that range with the one of the chosen status value.
constexpr int OPERAND_LAST = 999999;
constexpr int GVAL_NAME_LENGTH = 12;

// Choices of the status editor's combos (item positions).
constexpr int SIDE_STATUS = 0;
// With an offset of 0 a combo position is also the number stored in the action. Reordering the
// label tables without these constants would change what the rules test and what the row texts
// say.
constexpr int SIDE_VARIABLE = 1;
constexpr int VAR_COMMON = 0;
constexpr int VAR_EVENT = 1;
// Position of the target character in both character combos, the choice a start event refuses.
constexpr int CHARA_TARGET = 0;
constexpr int OPERAND_CONST = 0;
constexpr int OPERAND_RANDOM = 1;
constexpr int OPERAND_STATUS = 2;
constexpr int OPERAND_VARIABLE = 3;
// Must agree with the number of entries in StatusValueItems. The combos list each entry of that
// table, but a position at or past this number gets the out-of-table mark in the row text and no
// range in OnParamChange.
constexpr int STATUS_PARAM_NUM = 2;

// The status value last chosen on the left side, kept for the whole run and
// shared by every status editor: a change of it re-clamps the number boxes.
int s_nRememberedParam = -1;

// The factory passes a null chooser, so an editor made through the catalog has no event behind it.
// Code that reads m_lpChooser has to allow for that, as IsStartEvent does.
DLG_CATALOG_ENTRY s_EventValEntry(IDD_EACT_CREASEEVENTVAL, "DLG_EACT_CREASEEVENTVAL",
                                  [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
                                      return new DLG_EACT_CREASEEVENTVAL(IDD_EACT_CREASEEVENTVAL, nullptr, lpList);
                                  });
DLG_CATALOG_ENTRY s_GValEntry(IDD_EACT_CREASEGVAL, "DLG_EACT_CREASEGVAL", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_CREASEGVAL(IDD_EACT_CREASEGVAL, nullptr, lpList);
});
DLG_CATALOG_ENTRY s_StatusEntry(IDD_EACT_STATUS, "DLG_EACT_STATUS", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_STATUS(IDD_EACT_STATUS, nullptr, lpList);
});

// "005 name" of common variable n, or the marked text outside the table.
std::string NumberedGValOrMark(int32_t nVar)
{
    // Number 0 passes this test and shows row 0 of the table, although RenameCommonVariable
    // accepts numbers from 1 up only.
    if (nVar < 0 || static_cast<size_t>(nVar) >= GValInfoTable.size())
        return OutOfTableMark(nVar);
    return MakeNumberedName(nVar, GValInfoTable[static_cast<size_t>(nVar)].m_szName, 1, 3);
}

// Applies the same bound as OnParamChange, so an action holding 2 or -1 here yields a marked text
// and does not index past the table.
std::string StatusParamOrMark(int32_t nParam)
{
    if (nParam < 0 || nParam >= STATUS_PARAM_NUM)
        return OutOfTableMark(nParam);
    return StatusValueItems[nParam].m_szName;
}

}  // namespace

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void EventActText_CREASEEVENTVAL(std::string& strText, const cEventAct& act)
{
    // Slot 0 holds the operation and slot 1 the amount, as bound in the constructor of this kind.
    // The text is added to strText, so what the caller has already put there stays in front.
    std::string strOwn;
    strText += FormatString(strOwn, " : イベント変数 %s %d", LabelOrMark(ValueOpLabels, ActionInt(act, 0)).c_str(),
                            static_cast<int>(ActionInt(act, 1)));
}

void EventActText_CREASEGVAL(std::string& strText, const cEventAct& act)
{
    // Slot 0 is the variable, slot 1 the operation and slot 2 the amount. The variable appears by
    // name without its number, unlike in the status text.
    std::string strOwn;
    strText += FormatString(strOwn, " : コモン変数「%s」%s %d", RecordNameOrMark(GValInfoTable, ActionInt(act, 0)).c_str(),
                            LabelOrMark(ValueOpLabels, ActionInt(act, 1)).c_str(), static_cast<int>(ActionInt(act, 2)));
}

// Unlike the other kinds the text follows the kind's name with "：" alone.
void EventActText_STATUS(std::string& strText, const cEventAct& act)
{
    // Built in the order left side, operator, operand, percent sign. With slots 0=1, 1=0, 2=5,
    // 6=1, 8=1, 9=6 and 14=1 the pieces are "：", " 「005 name」を", the operator's label, " 1～6" and
    // "％". Slots belonging to choices not taken are ignored, whatever they still hold.
    std::string strOwn = "：";
    std::string strPart;
    const int32_t nSide = ActionInt(act, 0);
    if (nSide == SIDE_STATUS) {
        strOwn += FormatString(strPart, " %s の %s を", LabelOrMark(StatusTargetLabels, ActionInt(act, 3)).c_str(),
                               StatusParamOrMark(ActionInt(act, 4)).c_str());
    } else if (nSide == SIDE_VARIABLE) {
        // Slot 1 counts only when the left side is a variable. An event variable has no number of
        // its own in the action, so slot 2 is read for a common variable alone.
        const int32_t nVarKind = ActionInt(act, 1);
        if (nVarKind == VAR_COMMON)
            strOwn += FormatString(strPart, " 「%s」を", NumberedGValOrMark(ActionInt(act, 2)).c_str());
        else if (nVarKind == VAR_EVENT)
            strOwn += " イベント変数 を";
        else
            strOwn += FormatString(strPart, " %s を", OutOfTableMark(nVarKind).c_str());
    } else {
        // An unknown side still yields a readable row: its number is shown marked, and the
        // operator and operand follow as usual.
        strOwn += FormatString(strPart, " %s を", OutOfTableMark(nSide).c_str());
    }
    AppendAfterBlank(strOwn, LabelOrMark(ValueOpLabels, ActionInt(act, 5)));
    // The operand kind selects which of slots 7 to 13 are read: 7 for a constant, 8 and 9 for a
    // random range, 12 and 13 for a status value, 10 and 11 for a variable.
    switch (const int32_t nOperand = ActionInt(act, 6)) {
    case OPERAND_CONST:
        strOwn += FormatString(strPart, " %d", static_cast<int>(ActionInt(act, 7)));
        break;
    case OPERAND_RANDOM:
        strOwn += FormatString(strPart, " %d～%d", static_cast<int>(ActionInt(act, 8)),
                               static_cast<int>(ActionInt(act, 9)));
        break;
    case OPERAND_STATUS:
        strOwn += FormatString(strPart, " %s の %s", LabelOrMark(StatusTargetLabels, ActionInt(act, 12)).c_str(),
                               StatusParamOrMark(ActionInt(act, 13)).c_str());
        break;
    case OPERAND_VARIABLE:
        if (ActionInt(act, 10) == VAR_COMMON)
            strOwn += FormatString(strPart, " 「%s」", NumberedGValOrMark(ActionInt(act, 11)).c_str());
        else if (ActionInt(act, 10) == VAR_EVENT)
            strOwn += " イベント変数";
        else
            AppendAfterBlank(strOwn, OutOfTableMark(ActionInt(act, 10)));
        break;
    default:
        AppendAfterBlank(strOwn, OutOfTableMark(nOperand));
        break;
    }
    // The percent flag is independent of the operand kind, so the sign can follow any of the
    // operands above, a marked one included.
    if (ActionInt(act, 14) != 0)
        strOwn += "％";
    strText += strOwn;
}

// ---------------------------------------------------------------------------
// The rename shared by the common-variable combos
// ---------------------------------------------------------------------------

int RenameCommonVariable(DLG_EACT_BASE* lpDlg, CTRL_COMBO_CLASS<int>* lpCombo, CTRL_STRINGS& vItems, int bMessageText)
{
    // A null combo counts as nothing chosen and leaves through the beep below, which is why
    // lpCombo can be used unchecked after that.
    const int nVar = lpCombo ? lpCombo->GetCurValue() : 0;
    // Row 0 is not open to renaming. With a table of 10 rows, numbers 1 to 9 pass.
    if (nVar <= 0 || nVar >= static_cast<int>(GValInfoTable.size())) {
        MessageBeep(MB_OK);
        return 0;
    }
    // The dialog gets the address of the name inside the table, so the table must not be resized
    // while the input is open. A zero result leaves the item list and the combo as they were.
    if (!AskText(lpDlg, lpDlg->m_lpWndList, &GValInfoTable.At(nVar).m_szName, GVAL_NAME_LENGTH, bMessageText,
                 "変数名の入力", nullptr, 0))
        return 0;
    // vItems must be rebuilt before the combo is refilled from it, or the combo would go on
    // showing the old name.
    MakeNumberedNames(&vItems, &GValInfoTable);
    lpCombo->SetItems(&vItems, nullptr);
    // The items begin with variable 1, so variable 5 sits at position 4.
    lpCombo->SelectOrClear(nVar - 1);
    return 1;
}

// ---------------------------------------------------------------------------
// Kind 10
// ---------------------------------------------------------------------------

DLG_EACT_CREASEEVENTVAL::DLG_EACT_CREASEEVENTVAL(WORD wTemplateId, DLG_EVENTACT* lpChooser,
                                                 WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CREASEEVENTVAL, lpChooser, lpWndList)
{
    // The static procedure below is instantiated with the address of this global pointer, so the
    // pointer has to name this editor before messages arrive. It holds one editor of the kind at a
    // time.
    lpDlgEActCreaseEventVal = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CREASEEVENTVAL, &lpDlgEActCreaseEventVal>;
    SetWindowName("DLG_EACT_CREASEEVENTVAL");
    // The controls keep the addresses of elements of this vector. Anything that reallocates it
    // while the editor exists would leave them pointing at freed memory.
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_EVAL_VALUE, &v.At(1), -OPERAND_LAST, OPERAND_LAST, IDC_EACT_EVAL_SPIN, 1};
    // The combo receives the address of this list, so the list is a member and lives as long as
    // the control.
    MakeLabelItems(m_vOpItems, ValueOpLabels);
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_EACT_EVAL_OP, &v.At(0), nullptr, &m_vOpItems, 0, nullptr};
}

// The window goes first, while the global pointer still leads its messages here. The pointer is
// then cleared only if it still names this object, so a newer editor of the same kind keeps its
// own registration.
DLG_EACT_CREASEEVENTVAL::~DLG_EACT_CREASEEVENTVAL()
{
    DestroyEditorWindow(this);
    if (lpDlgEActCreaseEventVal == this)
        lpDlgEActCreaseEventVal = nullptr;
}

// The base runs first, and the controls are attached before FinishInit completes the setup.
void DLG_EACT_CREASEEVENTVAL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kind 11
// ---------------------------------------------------------------------------

DLG_EACT_CREASEGVAL::DLG_EACT_CREASEGVAL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CREASEGVAL, lpChooser, lpWndList)
{
    lpDlgEActCreaseGVal = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CREASEGVAL, &lpDlgEActCreaseGVal>;
    SetWindowName("DLG_EACT_CREASEGVAL");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // The variable combo has an offset of 1, so a stored 0 would mean position -1, no item at all.
    // A new action therefore starts at variable 1; an existing one keeps its number.
    if (IsNewAction())
        v.At(0) = 1;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_GVAL_VALUE, &v.At(2), -OPERAND_LAST, OPERAND_LAST, IDC_EACT_GVAL_SPIN, 1};
    MakeNumberedNames(&m_vGValItems, &GValInfoTable);
    MakeLabelItems(m_vOpItems, ValueOpLabels);
    m_vCombo.resize(2);
    // The 1 is the difference between the stored number and the item position: position 4 stores
    // variable 5. The operation combo next to it stores its position unchanged.
    m_vCombo[0].m_Setup = {IDC_EACT_GVAL_VAR, &v.At(0), nullptr, &m_vGValItems, 1, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_GVAL_OP, &v.At(1), nullptr, &m_vOpItems, 0, nullptr};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_EACT_GVAL_RENAME;
}

DLG_EACT_CREASEGVAL::~DLG_EACT_CREASEGVAL()
{
    DestroyEditorWindow(this);
    if (lpDlgEActCreaseGVal == this)
        lpDlgEActCreaseGVal = nullptr;
}

void DLG_EACT_CREASEGVAL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vButton);
    FinishInit();
}

// The base handles each command first, and the rename follows only for a click on its button.
// m_hWnd is tested after the base call because the rename needs a living window.
void DLG_EACT_CREASEGVAL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDC_EACT_GVAL_RENAME && HIWORD(wParam) == BN_CLICKED && m_hWnd)
        RenameCommonVariable(this, FindCtrlById(m_vCombo, IDC_EACT_GVAL_VAR), m_vGValItems, 1);
}

// ---------------------------------------------------------------------------
// Kind 16
// ---------------------------------------------------------------------------

DLG_EACT_STATUS::DLG_EACT_STATUS(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_STATUS, lpChooser, lpWndList)
{
    lpDlgEActStatus = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_STATUS, &lpDlgEActStatus>;
    SetWindowName("DLG_EACT_STATUS");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // Slots 2 and 11 are the left and right variable numbers, whose combos count from 1. Both get
    // a valid start even though only one side, or neither, may end up using a variable.
    if (IsNewAction()) {
        v.At(2) = 1;
        v.At(11) = 1;
    }
    MakeNumberedNames(&m_vGValItems, &GValInfoTable);
    m_vParamItems.clear();
    // Takes the whole table, so the item position equals the index that OnParamChange and
    // StatusParamOrMark use.
    for (const StatusValueItem& item : StatusValueItems)
        m_vParamItems.push_back(item.m_szName);
    MakeLabelItems(m_vSideItems, StatusKindLabels);
    MakeLabelItems(m_vVarKindItems, VariableKindLabels);
    MakeLabelItems(m_vCharaItems, StatusTargetLabels);
    MakeLabelItems(m_vOpItems, ValueOpLabels);
    MakeLabelItems(m_vOperandItems, OperandKindLabels);
    m_vEditVal.resize(3);
    m_vEditVal[0].m_Setup = {IDC_EACT_STATUS_CONST, &v.At(7), -OPERAND_LAST, OPERAND_LAST,
                             IDC_EACT_STATUS_CONST_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_STATUS_RANDMIN, &v.At(8), -OPERAND_LAST, OPERAND_LAST,
                             IDC_EACT_STATUS_RANDMIN_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_EACT_STATUS_RANDMAX, &v.At(9), -OPERAND_LAST, OPERAND_LAST,
                             IDC_EACT_STATUS_RANDMAX_SPIN, 1};
    // One row ties a combo to its action slot, its item list and the amount added to the item
    // position to get the stored number.
    struct COMBO_BINDING
    {
        WORD wId;
        size_t nSlot;
        const CTRL_STRINGS* lpItems;
        int32_t nOffset;
    };
    // The slots jump from 6 to 10 because 7 to 9 belong to the number boxes, and 14 to the percent
    // box. Left and right combos of the same sort share one item list. The row count appears again
    // in the resize and the loop below, so a new combo changes all three.
    const COMBO_BINDING aCombo[11] = {
        {IDC_EACT_STATUS_LKIND, 0, &m_vSideItems, 0},      {IDC_EACT_STATUS_LVARKIND, 1, &m_vVarKindItems, 0},
        {IDC_EACT_STATUS_LVAR, 2, &m_vGValItems, 1},       {IDC_EACT_STATUS_LCHARA, 3, &m_vCharaItems, 0},
        {IDC_EACT_STATUS_LPARAM, 4, &m_vParamItems, 0},    {IDC_EACT_STATUS_OP, 5, &m_vOpItems, 0},
        {IDC_EACT_STATUS_RKIND, 6, &m_vOperandItems, 0},   {IDC_EACT_STATUS_RVARKIND, 10, &m_vVarKindItems, 0},
        {IDC_EACT_STATUS_RVAR, 11, &m_vGValItems, 1},      {IDC_EACT_STATUS_RCHARA, 12, &m_vCharaItems, 0},
        {IDC_EACT_STATUS_RPARAM, 13, &m_vParamItems, 0},
    };
    m_vCombo.resize(11);
    for (size_t i = 0; i < 11; ++i)
        m_vCombo[i].m_Setup = {aCombo[i].wId, &v.At(aCombo[i].nSlot), nullptr, aCombo[i].lpItems, aCombo[i].nOffset,
                               nullptr};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_EACT_STATUS_PERCENT, &v.At(14)};
    m_vButton.resize(2);
    m_vButton[0].m_Setup.wId = IDC_EACT_STATUS_LRENAME;
    m_vButton[1].m_Setup.wId = IDC_EACT_STATUS_RRENAME;
    m_vLabel.resize(1);
    m_vLabel[0].m_Setup.wId = IDC_EACT_STATUS_STARTNOTE;
}

DLG_EACT_STATUS::~DLG_EACT_STATUS()
{
    DestroyEditorWindow(this);
    if (lpDlgEActStatus == this)
        lpDlgEActStatus = nullptr;
}

// Without a chooser the answer is no, so the start event's restrictions and its note do not apply.
int DLG_EACT_STATUS::IsStartEvent() const
{
    return m_lpChooser && m_lpChooser->m_bStartEvent ? 1 : 0;
}

void DLG_EACT_STATUS::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vButton);
    AttachCtrls(m_vLabel);
    // Loading has to come before the calls below, since they decide by what the combos show.
    LoadAll();
    // The left call sets the ranges of the number boxes for the loaded status value, while the
    // right one only refreshes its variable combo.
    OnParamChange(IDC_EACT_STATUS_LPARAM);
    OnParamChange(IDC_EACT_STATUS_RPARAM);
    UpdateCtrlStates();
    // Set last, so the OnParamChange calls above stop after setting ranges: they neither rewrite
    // the loaded numbers nor change the remembered status value.
    m_bInitialized = 1;
}

// A combo's choice counts only when its side's kind makes use of it. With the left kind at 1
// (variable), a character combo still at 0 does not cause a refusal. A constant or random operand
// never does, so then the left side alone decides. If both rules are broken, the status message is
// the one returned.
const char* DLG_EACT_STATUS::StartEventRefusal() const
{
    const int nLeft = ComboSel(IDC_EACT_STATUS_LKIND);
    const int nRight = ComboSel(IDC_EACT_STATUS_RKIND);
    if ((nLeft == SIDE_STATUS && ComboSel(IDC_EACT_STATUS_LCHARA) == CHARA_TARGET) ||
        (nRight == OPERAND_STATUS && ComboSel(IDC_EACT_STATUS_RCHARA) == CHARA_TARGET))
        return "初期イベントではキャラのステータスは利用できません！";
    if ((nLeft == SIDE_VARIABLE && ComboSel(IDC_EACT_STATUS_LVARKIND) == VAR_EVENT) ||
        (nRight == OPERAND_VARIABLE && ComboSel(IDC_EACT_STATUS_RVARKIND) == VAR_EVENT))
        return "初期イベントではイベント変数は利用できません！";
    return nullptr;
}

// Handles three cases itself: a refused confirmation, the status value combos and the rename
// buttons. These call DLG_CLASS::OnCommand directly and skip the handling of DLG_EACT_BASE;
// whatever remains goes to DLG_EACT_BASE.
void DLG_EACT_STATUS::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    if (!m_hWnd) {
        DLG_EACT_BASE::OnCommand(wParam, lParam);
        return;
    }
    // The start event runs before any unit or event exists: the dialog stays open, every choice kept.
    if (wId == IDC_OK && IsStartEvent()) {
        // A null result falls through to the ordinary OK handling at the end. A refusal returns
        // before reaching it.
        if (const char* szRefusal = StartEventRefusal()) {
            ReturnTrue(wParam, lParam);
            DLG_CLASS::OnCommand(wParam, lParam);
            ErrorBox("%s", szRefusal);
            return;
        }
    }
    // The notification code is not checked, so OnParamChange also runs for notifications that
    // leave the choice alone and has to cope with repeated calls for the same value.
    if (wId == IDC_EACT_STATUS_LPARAM || wId == IDC_EACT_STATUS_RPARAM) {
        ReturnTrue(wParam, lParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        OnParamChange(wId);
        return;
    }
    if ((wId == IDC_EACT_STATUS_LRENAME || wId == IDC_EACT_STATUS_RRENAME) && HIWORD(wParam) == BN_CLICKED) {
        ReturnTrue(wParam, lParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        if (wId == IDC_EACT_STATUS_LRENAME)
            RenameSide(IDC_EACT_STATUS_LKIND, SIDE_VARIABLE, IDC_EACT_STATUS_LVARKIND, IDC_EACT_STATUS_LVAR);
        else
            RenameSide(IDC_EACT_STATUS_RKIND, OPERAND_VARIABLE, IDC_EACT_STATUS_RVARKIND, IDC_EACT_STATUS_RVAR);
        return;
    }
    DLG_EACT_BASE::OnCommand(wParam, lParam);
}

// Each group of controls is enabled only while its kind is chosen, for example with the right kind
// at 1 the two random boxes are on and the constant box is off.
void DLG_EACT_STATUS::UpdateCtrlStates()
{
    m_vLabel[0].Show(IsStartEvent());
    const int nLeft = ComboSel(IDC_EACT_STATUS_LKIND);
    // With no valid kind selected, the enabled states stay as they are.
    if (nLeft == SIDE_STATUS || nLeft == SIDE_VARIABLE) {
        EnableIds({IDC_EACT_STATUS_LCHARA, IDC_EACT_STATUS_LPARAM}, nLeft == SIDE_STATUS ? 1 : 0);
        EnableIds({IDC_EACT_STATUS_LVARKIND}, nLeft == SIDE_VARIABLE ? 1 : 0);
    }
    // The variable number and its rename button depend on two combos, the side's kind and its
    // variable kind, so they are handled apart from the controls above.
    RefreshLeftVariable();
    if (nLeft == SIDE_STATUS && ComboSel(IDC_EACT_STATUS_LCHARA) == CHARA_TARGET)
        FindCtrlById(m_vCombo, IDC_EACT_STATUS_LPARAM)->SetItems(&m_vParamItems, nullptr);
    const int nRight = ComboSel(IDC_EACT_STATUS_RKIND);
    if (nRight == OPERAND_STATUS && ComboSel(IDC_EACT_STATUS_RCHARA) == CHARA_TARGET)
        FindCtrlById(m_vCombo, IDC_EACT_STATUS_RPARAM)->SetItems(&m_vParamItems, nullptr);
    if (nRight >= OPERAND_CONST && nRight <= OPERAND_VARIABLE) {
        EnableIds({IDC_EACT_STATUS_CONST}, nRight == OPERAND_CONST ? 1 : 0);
        EnableIds({IDC_EACT_STATUS_RANDMIN, IDC_EACT_STATUS_RANDMAX}, nRight == OPERAND_RANDOM ? 1 : 0);
        EnableIds({IDC_EACT_STATUS_RCHARA, IDC_EACT_STATUS_RPARAM}, nRight == OPERAND_STATUS ? 1 : 0);
        EnableIds({IDC_EACT_STATUS_RVARKIND}, nRight == OPERAND_VARIABLE ? 1 : 0);
    }
    RefreshRightVariable();
}

// Serves both sides; nVarKindSel is the position that means "variable" in the kind combo, 1 on the
// left and 3 on the right. The number combo and rename button are on only for a common variable.
// An event variable or any other chosen kind turns them off, and a missing choice changes nothing.
void DLG_EACT_STATUS::RefreshVariable(WORD wKind, int nVarKindSel, WORD wVarKind, WORD wVar, WORD wRename)
{
    const int nKind = ComboSel(wKind);
    if (nKind == nVarKindSel && ComboSel(wVarKind) == VAR_COMMON) {
        EnableIds({wVar, wRename}, 1);
        FindCtrlById(m_vCombo, wVar)->SetItems(&m_vGValItems, nullptr);
    } else if ((nKind == nVarKindSel && ComboSel(wVarKind) == VAR_EVENT) || (nKind >= 0 && nKind != nVarKindSel)) {
        EnableIds({wVar, wRename}, 0);
    }
}

void DLG_EACT_STATUS::RefreshLeftVariable()
{
    RefreshVariable(IDC_EACT_STATUS_LKIND, SIDE_VARIABLE, IDC_EACT_STATUS_LVARKIND, IDC_EACT_STATUS_LVAR,
                    IDC_EACT_STATUS_LRENAME);
}

void DLG_EACT_STATUS::RefreshRightVariable()
{
    RefreshVariable(IDC_EACT_STATUS_RKIND, OPERAND_VARIABLE, IDC_EACT_STATUS_RVARKIND, IDC_EACT_STATUS_RVAR,
                    IDC_EACT_STATUS_RRENAME);
}

// Only the left status value governs the ranges; a change on the right merely refreshes the right
// variable controls. Nothing happens while the combo's side is not set to a status value.
void DLG_EACT_STATUS::OnParamChange(WORD wId)
{
    const bool bLeft = wId == IDC_EACT_STATUS_LPARAM;
    if (bLeft ? ComboSel(IDC_EACT_STATUS_LKIND) != SIDE_STATUS : ComboSel(IDC_EACT_STATUS_RKIND) != OPERAND_STATUS)
        return;
    const int nParam = ComboSel(wId);
    if (!bLeft) {
        RefreshRightVariable();
        return;
    }
    RefreshLeftVariable();
    // No choice, or one past the table, keeps the previous ranges and the remembered value.
    if (nParam < 0 || nParam >= STATUS_PARAM_NUM)
        return;
    const StatusValueItem& item = StatusValueItems[nParam];
    const int nRight = ComboSel(IDC_EACT_STATUS_RKIND);
    // Only the boxes of the current operand kind get the new range. With a status value or a
    // variable as operand no range changes.
    if (nRight == OPERAND_CONST)
        FindCtrlById(m_vEditVal, IDC_EACT_STATUS_CONST)->SetRange(item.m_nMin, item.m_nMax);
    else if (nRight == OPERAND_RANDOM) {
        FindCtrlById(m_vEditVal, IDC_EACT_STATUS_RANDMIN)->SetRange(item.m_nMin, item.m_nMax);
        FindCtrlById(m_vEditVal, IDC_EACT_STATUS_RANDMAX)->SetRange(item.m_nMin, item.m_nMax);
    }
    if (!m_bInitialized)
        return;
    // The first choice of a run finds -1 here and is only recorded. Later, going from 0 to 1 reads
    // each box's text and writes it back so that it passes through the box's range, while 1
    // followed by 1 leaves the text alone.
    if (s_nRememberedParam >= 0 && s_nRememberedParam != nParam) {
        for (CTRL_EDITVAL_CLASS<int32_t>& edit : m_vEditVal)
            edit.SetValueText(edit.ParseText());
    }
    s_nRememberedParam = nParam;
}

// Beeps when the combo has no variable chosen, but returns silently when the side is not set to a
// common variable. The list it passes on is the one both variable combos use.
void DLG_EACT_STATUS::RenameSide(WORD wKind, int nVarKindSel, WORD wVarKind, WORD wVar)
{
    CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, wVar);
    if (!lpCombo || lpCombo->GetCurValue() <= 0) {
        MessageBeep(MB_OK);
        return;
    }
    if (ComboSel(wKind) != nVarKindSel || ComboSel(wVarKind) != VAR_COMMON)
        return;
    RenameCommonVariable(this, lpCombo, m_vGValItems, 0);
}
