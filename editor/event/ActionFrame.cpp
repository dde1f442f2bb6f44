// The action frame: the kind table as the chooser offers it, the chooser DLG_EVENTACT, the editors' base DLG_EACT_BASE, EditSelected and the action row texts.
#include "editor/event/ActionFrame.h"

#include <new>

#include "editor/event/ActionKinds.h"
#include "editor/event/EventSettings.h"
#include "editor/event/MapChipActions.h"
#include "editor/event/MessageActions.h"
#include "editor/event/PartyActions.h"
#include "editor/event/StageActions.h"
#include "editor/event/VariableActions.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/WndList.h"
#include "foundation/Log.h"
#include "foundation/TextUtil.h"
#include "editor/ui/NameList.h"
#include "model/Labels.h"
#include "model/Stage.h"
#include "resources/generated/ids_eact_changebgm.h"
#include "resources/generated/ids_eact_changeeventpic.h"
#include "resources/generated/ids_eact_playsound.h"
#include "resources/generated/ids_eact_copyenemy.h"
#include "resources/generated/ids_eact_enemygroup.h"
#include "resources/generated/ids_eact_mapcursor.h"
#include "resources/generated/ids_eact_message.h"
#include "resources/generated/ids_eact_picture.h"
#include "resources/generated/ids_eact_putfriend.h"
#include "resources/generated/ids_eact_startpos.h"
#include "resources/generated/ids_eact_wait.h"
#include "resources/generated/ids_eact_acquireskill.h"
#include "resources/generated/ids_eact_eventval.h"
#include "resources/generated/ids_eact_friendshop.h"
#include "resources/generated/ids_eact_gval.h"
#include "resources/generated/ids_eact_mapchip.h"
#include "resources/generated/ids_eact_party.h"
#include "resources/generated/ids_eact_randomskill.h"
#include "resources/generated/ids_eact_salt.h"
#include "resources/generated/ids_eact_shopskill.h"
#include "resources/generated/ids_eact_status.h"
#include "resources/generated/ids_eact_stock.h"
#include "resources/generated/ids_eact_warp.h"

// Leads from one row of an action list to the editor of that action's kind, and turns stored
// actions into row text. EditSelected runs the chooser modally; its OnCommand looks the pressed
// button up in s_KindTable and runs that kind's launcher. Chooser and editor hold a pointer to the
// same action, so nothing is copied back and just the OK or cancel result travels up. Both tables
// here are indexed by kind and must stay in step with EventActKindTable, which supplies names,
// parameter counts and start event flags.
DLG_EVENTACT* lpDlgEventAct = nullptr;

namespace {

// Indexed by kind.
const EACT_KIND_ENTRY s_KindTable[EVENTACT_KIND_NUM] = {
    {0, 0, nullptr},
    {IDC_EVENTACT_MESSAGE, IDD_EACT_MESSAGE, &RunEActDialog<DLG_EACT_MESSAGE>},
    {IDC_EVENTACT_PICTURE, IDD_EACT_PICTURE, &RunEActDialog<DLG_EACT_PICTURE>},
    {IDC_EVENTACT_WAIT, IDD_EACT_WAIT, &RunEActDialog<DLG_EACT_WAIT>},
    {IDC_EVENTACT_MAPCURSOR, IDD_EACT_SETMAPCURSOR, &RunEActDialog<DLG_EACT_SETMAPCURSOR>},
    {IDC_EVENTACT_WARP, IDD_EACT_WARP, &RunEActDialog<DLG_EACT_WARP>},
    {IDC_EVENTACT_ENEMYGROUP, IDD_EACT_CREASEENEMYGROUP, &RunEActDialog<DLG_EACT_CREASEENEMYGROUP>},
    {IDC_EVENTACT_COPYENEMY, IDD_EACT_COPYENEMY, &RunEActDialog<DLG_EACT_COPYENEMY>},
    {IDC_EVENTACT_PUTFRIEND, IDD_EACT_PUTFRIEND, &RunEActDialog<DLG_EACT_PUTFRIEND>},
    {IDC_EVENTACT_STARTPOS, IDD_EACT_CHANGESTARTPOS, &RunEActDialog<DLG_EACT_CHANGESTARTPOS>},
    {IDC_EVENTACT_EVENTVAL, IDD_EACT_CREASEEVENTVAL, &RunEActDialog<DLG_EACT_CREASEEVENTVAL>},
    {IDC_EVENTACT_GVAL, IDD_EACT_CREASEGVAL, &RunEActDialog<DLG_EACT_CREASEGVAL>},
    {IDC_EVENTACT_MAPCHIP, IDD_EACT_CHANGEMAPCHIP, &RunEActDialog<DLG_EACT_CHANGEMAPCHIP>},
    {IDC_EVENTACT_EVENTPIC, IDD_EACT_CHANGEEVENTPIC, &RunEActDialog<DLG_EACT_CHANGEEVENTPIC>},
    {IDC_EVENTACT_SOUND, IDD_EACT_PLAYSOUND, &RunEActDialog<DLG_EACT_PLAYSOUND>},
    {IDC_EVENTACT_BGM, IDD_EACT_CHANGEBGM, &RunEActDialog<DLG_EACT_CHANGEBGM>},
    {IDC_EVENTACT_STATUS, IDD_EACT_STATUS, &RunEActDialog<DLG_EACT_STATUS>},
    {IDC_EVENTACT_SALT, IDD_EACT_CREASESALT, &RunEActDialog<DLG_EACT_CREASESALT>},
    {IDC_EVENTACT_SKILL, IDD_EACT_ACQUIRESKILL, &RunEActDialog<DLG_EACT_ACQUIRESKILL>},
    {IDC_EVENTACT_STOCK, IDD_EACT_CREASESTOCK, &RunEActDialog<DLG_EACT_CREASESTOCK>},
    {IDC_EVENTACT_SHOPSKILL, IDD_EACT_ADDSHOPSKILL, &RunEActDialog<DLG_EACT_ADDSHOPSKILL>},
    {IDC_EVENTACT_RANDOMSKILL, IDD_EACT_GETRANDOMSKILL, &RunEActDialog<DLG_EACT_GETRANDOMSKILL>},
    {IDC_EVENTACT_FRIENDSHOP, IDD_EACT_CHANGEFRIENDSHOP, &RunEActDialog<DLG_EACT_CHANGEFRIENDSHOP>},
    {IDC_EVENTACT_PARTY, IDD_EACT_CHANGEPARTY, &RunEActDialog<DLG_EACT_CHANGEPARTY>},
    {IDC_EVENTACT_STAGECLEAR, 0, nullptr},
    {IDC_EVENTACT_GAMEOVER, 0, nullptr},
    {0, 0, nullptr},
};

// Indexed by kind; none where a kind has no text of its own.
const EACT_TEXT_FORMATTER s_Formatters[EVENTACT_KIND_NUM] = {
    nullptr,
    &EventActText_MESSAGE,
    &EventActText_PICTURE,
    &EventActText_WAIT,
    &EventActText_SETMAPCURSOR,
    &EventActText_WARP,
    &EventActText_CREASEENEMYGROUP,
    &EventActText_COPYENEMY,
    &EventActText_PUTFRIEND,
    nullptr,  // the start position has no text of its own
    &EventActText_CREASEEVENTVAL,
    &EventActText_CREASEGVAL,
    &EventActText_CHANGEMAPCHIP,
    &EventActText_CHANGEEVENTPIC,
    &EventActText_PLAYSOUND,
    &EventActText_CHANGEBGM,
    &EventActText_STATUS,
    &EventActText_CREASESALT,
    &EventActText_ACQUIRESKILL,
    &EventActText_CREASESTOCK,
    &EventActText_ADDSHOPSKILL,
    &EventActText_GETRANDOMSKILL,
    &EventActText_CHANGEFRIENDSHOP,
    &EventActText_CHANGEFRIENDSHOP,  // the party shares the recruit shop's text
    nullptr, nullptr, nullptr,       // stage clear, game over and going back: the name alone
};

DLG_CLASS* MakeEventActChooser(WND_LIST_CLASS* lpWndList)
{
    return new DLG_EVENTACT(nullptr, lpWndList, nullptr);
}

DLG_CATALOG_ENTRY s_ActionFrameEntry(IDD_EVENTACT, "DLG_EVENTACT", &MakeEventActChooser);

}  // namespace

// A number that IsEventActKind refuses falls back to entry 0, which has no button, dialog or
// launcher, so the returned reference is valid for any input.
const EACT_KIND_ENTRY& GetEActKindEntry(int nKind)
{
    return s_KindTable[IsEventActKind(nKind) ? nKind : 0];
}

bool IsEActKindOffered(int nKind, int bStartEvent)
{
    // Has to come first, because both tables are indexed with nKind below.
    if (!IsEventActKind(nKind))
        return false;
    const EACT_KIND_ENTRY& entry = s_KindTable[nKind];
    // Stage clear and game over pass: they have a button and dialog 0, so their missing launcher
    // does not count. Kinds 0 and 26 fail on the missing button.
    if (!entry.wButtonId || (entry.wDialogId && !entry.pfnLaunch))
        return false;
    return !bStartEvent || EventActKindTable[nKind].bStartEvent;
}

// Null is an ordinary result, both for a kind without text and for a number outside the table, so
// callers test it before calling.
EACT_TEXT_FORMATTER GetEActTextFormatter(int nKind)
{
    return IsEventActKind(nKind) ? s_Formatters[nKind] : nullptr;
}

std::string LabelOrMark(const std::string* lpLabels, int32_t nIndex)
{
    // With three labels the indices 0 to 2 give a label, while -1 and 3 give the mark.
    if (nIndex < 0 || nIndex >= CountLabels(lpLabels))
        return OutOfTableMark(nIndex);
    return lpLabels[nIndex];
}

int32_t ActionInt(const cEventAct& act, size_t i)
{
    // A row can show an action that no editor has sized yet. With two stored ints, i = 1 reads the
    // second and i = 2 gives 0.
    return i < act.m_vecInt.size() ? act.m_vecInt[i] : 0;
}

void BuildStageGroupItems(CTRL_STRINGS& vItems)
{
    MakeNumberedNames(&vItems, &Stage.m_vecGroupPos, nullptr, 1, 1, 2, 0);
}

std::string SignedText(int32_t nValue)
{
    std::string str;
    IntToText(str, nValue, 0, 0, 1);
    return str;
}

void ActionRowText(std::string& strText, int32_t, const cEventAct& act)
{
    // Guards both table lookups below; an unknown kind still gets a readable row that shows its
    // number.
    if (!IsEventActKind(act.m_nKind)) {
        FormatString(strText, "【不明なアクション %d】", static_cast<int>(act.m_nKind));
        return;
    }
    // Assigned, not appended, so old content of strText is dropped; the formatter then adds its
    // part. Kind 13 with int 42 reads as the kind's name followed by " : 42 番に変更".
    strText = EventActKindTable[act.m_nKind].szName;
    if (EACT_TEXT_FORMATTER pfn = s_Formatters[act.m_nKind])
        pfn(strText, act);
}

// ---------------------------------------------------------------------------
// DLG_EVENTACT
// ---------------------------------------------------------------------------

DLG_EVENTACT::DLG_EVENTACT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor)
    : DLG_CLASS(IDD_EVENTACT, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, 1)
{
    // Set before the window exists, because the static dialog procedure below is tied to this
    // global and reaches the object through it.
    lpDlgEventAct = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EVENTACT, &lpDlgEventAct>;
    SetWindowName("DLG_EVENTACT");
    // A pointer to the settings' own action, not a copy: edits land there directly, and the action
    // must stay in place while the chooser runs.
    m_lpAction = lpDlgEventSet ? lpDlgEventSet->CurrentAction() : nullptr;
    if (!m_lpAction)
        m_lpAction = &m_Scratch;
    // Without event settings the member defaults hold: not the start event, and a new action.
    if (lpDlgEventSet) {
        m_bStartEvent = lpDlgEventSet->m_bStartEvent;
        m_bNewAction = lpDlgEventSet->m_bNewAction;
    }
    // Makes buttons for kinds 1 to 25. The vector is complete before OnInitDialog attaches it.
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        if (s_KindTable[nKind].wButtonId) {
            m_vButton.push_back(CTRL_BUTTON_CLASS());
            m_vButton.back().m_Setup.wId = s_KindTable[nKind].wButtonId;
        }
    }
}

DLG_EVENTACT::~DLG_EVENTACT()
{
    // The window goes while the global still points here, so messages sent during its destruction
    // find the object. The global is cleared just when it still names this object, as a newer
    // chooser may have taken it over.
    DestroyEditorWindow(this);
    if (lpDlgEventAct == this)
        lpDlgEventAct = nullptr;
}

void DLG_EVENTACT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vButton);
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        const WORD wButton = s_KindTable[nKind].wButtonId;
        if (!wButton)
            continue;
        // The constructor made a button for each id in this same table, so the result is used
        // without a test.
        CTRL_BUTTON_CLASS* lpButton = FindCtrlById(m_vButton, wButton);
        lpButton->SetWindowText(EventActKindTable[nKind].szName);
        lpButton->Enable(IsEActKindOffered(nKind, m_bStartEvent) ? 1 : 0);
    }
    LoadAll();
    // An existing action goes straight to its kind's editor; the chooser is never seen.
    if (!m_bNewAction && IsEActKindOffered(m_lpAction->m_nKind, m_bStartEvent))
        SendMessageA(m_hWnd, WM_COMMAND, GetEActKindEntry(m_lpAction->m_nKind).wButtonId, 0);
    // For an existing action this runs late: SendMessageA returns after the whole edit in the
    // kind's editor is over.
    m_bInitialized = 1;
}

void DLG_EVENTACT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    // Table entries 0 and 26 carry button id 0, so a command with id 0 would match kind 0 in the
    // loop.
    if (!wId)
        return;
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        const EACT_KIND_ENTRY& entry = s_KindTable[nKind];
        if (entry.wButtonId != wId)
            continue;
        // A disabled button does not stop a WM_COMMAND sent as a message, so the kind is tested
        // again here.
        if (!IsEActKindOffered(nKind, m_bStartEvent))
            return;
        // The kind and the editor's sizing take effect at once; Cancel puts
        // an existing action back as it was, whatever kind it had (a new one
        // is taken out again by its opener).
        const cEventAct before = *m_lpAction;
        // Must precede the launch: the editor's base constructor reads this kind to decide how
        // many ints and texts the action holds.
        m_lpAction->m_nKind = nKind;
        // Kinds without a dialog count as confirmed, so stage clear closes the chooser with IDOK
        // at once.
        int nResult = 1;
        if (entry.wDialogId) {
            // Disabled while the editor runs, so that no second kind can be chosen meanwhile, and
            // enabled again before Close.
            SetEnabled(0);
            nResult = entry.pfnLaunch(this, entry.wDialogId);
            SetEnabled(1);
        }
        if (!nResult && !m_bNewAction)
            *m_lpAction = before;
        // Cancelling the editor closes the chooser as well; the user does not return to the kind
        // buttons.
        Close(nResult ? IDOK : 0);
        return;
    }
}

INT_PTR DLG_EVENTACT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// The settings' lists stay drawn while the chooser covers them.
void DLG_EVENTACT::OnPaint()
{
    DLG_CLASS::OnPaint();
    // A chooser without a parent has no list to redraw, which is reported through ECMSP.
    if (m_lpParentClass)
        m_lpParentClass->RedrawList();
    else
        ECMSP("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u", 0u);
}

// ---------------------------------------------------------------------------
// DLG_EACT_BASE
// ---------------------------------------------------------------------------

cEventAct* ChooserAction(DLG_EVENTACT* lpChooser)
{
    return lpChooser ? lpChooser->m_lpAction : nullptr;
}

// Sizing belongs here, ahead of the derived constructors, because they bind their controls to
// elements of m_vecInt by address. Resizing the vector after that could leave those addresses
// dangling.
DLG_EACT_BASE::DLG_EACT_BASE(WORD wTemplateId, int nKind, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, lpChooser, WND_KIND_DIALOG, lpWndList, lpDlgEventSet, 1), m_lpChooser(lpChooser)
{
    m_lpAction = ChooserAction(lpChooser);
    if (!m_lpAction) {
        // nKind matters just for the scratch action; a chooser's action already has its kind. It
        // is set before the sizing below reads it.
        m_Scratch.m_nKind = nKind;
        m_lpAction = &m_Scratch;
    }
    if (IsEventActKind(m_lpAction->m_nKind)) {
        const EVENTACT_KIND& kind = EventActKindTable[m_lpAction->m_nKind];
        // This can also shorten: an action with five ints turned into a kind with two keeps the
        // first two as starting values and loses the other three.
        m_lpAction->m_vecInt.resize(static_cast<size_t>(kind.nIntNum));
        m_lpAction->m_vecText.resize(static_cast<size_t>(kind.nTextNum));
    }
}

bool DLG_EACT_BASE::IsNewAction() const
{
    // Without a chooser the action counts as new, so an editor opened on its own starts with its
    // defaults.
    return m_lpChooser ? m_lpChooser->m_bNewAction != 0 : true;
}

void DLG_EACT_BASE::EnableIds(std::initializer_list<WORD> ids, int bEnable)
{
    for (WORD wId : ids) {
        bool bBound = false;
        // A bound control is switched through its own Enable, which takes its spin along; an id
        // not found in m_vCtrl is switched by its window handle below.
        for (CTRL_CLASS* lpCtrl : m_vCtrl) {
            if (lpCtrl->m_wId == wId) {
                lpCtrl->Enable(bEnable);
                bBound = true;
                break;
            }
        }
        if (!bBound)
            EnableWindow(GetDlgItem(m_hWnd, wId), bEnable ? TRUE : FALSE);
    }
}

int DLG_EACT_BASE::IsChecked(WORD wId) const
{
    // Reads the window, not the stored value; a box in the indeterminate state counts as
    // unchecked.
    return IsDlgButtonChecked(m_hWnd, wId) == BST_CHECKED ? 1 : 0;
}

int DLG_EACT_BASE::ComboSel(WORD wId) const
{
    // The zero-based position in the list, or CB_ERR (-1) when nothing is selected, so test it
    // before using it as an index.
    return static_cast<int>(SendDlgItemMessageA(m_hWnd, wId, CB_GETCURSEL, 0, 0));
}

void DLG_EACT_BASE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The page rows show the action counts as they are now.
    if (lpDlgEventSet) {
        lpDlgEventSet->m_PageList.FillRows();
        lpDlgEventSet->m_PageList.Redraw();
    }
    DLG_CLASS::OnInitDialog(wParam, lParam);
}

// The last step of a derived OnInitDialog, since LoadAll can fill just the controls attached by
// then and UpdateCtrlStates may read what they show. The flag is set at the end, so notifications
// caused by the loading do not reach UpdateCtrlStates through OnCommand.
void DLG_EACT_BASE::FinishInit()
{
    LoadAll();
    UpdateCtrlStates();
    m_bInitialized = 1;
}

void DLG_EACT_BASE::UpdateCtrlStates() {}

void DLG_EACT_BASE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    OnOkCancel(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    // OK and Cancel are left out because OnOkCancel has already dealt with them and the dialog may
    // be closing.
    if (wId != IDC_OK && wId != IDC_CANCEL && m_bInitialized && FindChangedCtrl(wParam))
        UpdateCtrlStates();
}

INT_PTR DLG_EACT_BASE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = CloseOnWmClose(hWnd, uMsg, wParam, lParam);
    // m_hWnd is tested after the handling, as the message may have closed the window. WM_PAINT is
    // left to OnPaint, where an editor with a preview draws it itself.
    if (nResult && m_bInitialized && m_hWnd && uMsg != WM_PAINT)
        DrawPreview();
    return nResult;
}

void DLG_EACT_BASE::DrawPreview() {}

// ---------------------------------------------------------------------------
// EditSelected
// ---------------------------------------------------------------------------

int EditSelected(CTRL_LIST_CLASS<cEventAct>& list, DLG_EVENTACT** lplpChooser, WND_LIST_CLASS* lpWndList,
                 int nWindowMode, int bParentList)
{
    // Leaves before any window is hidden or disabled, so this return has nothing to undo.
    if (list.GetCurDataIndex() < 0 || !lplpChooser)
        return 0;
    if (lpWndList && nWindowMode == 1)
        lpWndList->ShowAll(0);
    if (lpWndList && nWindowMode == 2)
        lpWndList->EnableAll(0);
    // Clears a chooser left over from an earlier run before the pointer is overwritten.
    DeleteWnd(lplpChooser);
    *lplpChooser = new (std::nothrow)
        DLG_EVENTACT(list.m_lpOwner, lpWndList, bParentList ? static_cast<WND_CLASS*>(list.m_lpOwner) : nullptr);
    INT_PTR nResult = 0;
    if (!*lplpChooser)
        NotifyOutOfMemory();
    else
        nResult = (*lplpChooser)->DoModal(0);
    DeleteWnd(lplpChooser);
    // After a cancel the rows are not rebuilt: the chooser has restored an existing action, and a
    // new one is for the caller to remove.
    if (nResult == IDOK) {
        list.FillRows();
        list.Redraw();
    }
    // Undoes the mode chosen above. A failed allocation comes through here too, so the windows do
    // not stay hidden or disabled.
    if (lpWndList && nWindowMode == 1)
        lpWndList->ShowAll(1);
    if (lpWndList && nWindowMode == 2)
        lpWndList->EnableAll(1);
    return nResult == IDOK ? 1 : 0;
}
