// The event settings dialog DLG_EVENT_SET: controls bound to the working copy, the page and action lists, the enabled states, OK with its undo point or the start event's file.
#include "editor/event/EventSettings.h"

#include <new>

#include "editor/event/ActionFrame.h"
#include "editor/event/ActionPalette.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/NameList.h"
#include "foundation/BgmManager.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtil.h"
#include "model/Chara.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"

// Edits a copy of one event and writes it back only on OK. m_Work holds the event, m_vPage the
// pages being edited, and m_PageBuf the current page, to which the page controls and the action
// list are bound. Input goes from the controls into m_PageBuf and from there into the current page
// row; Ok then gathers the pages into m_Work and assigns that to the event. Code that changes
// m_PageBuf must therefore apply it to the page list before another page is selected, or the
// change is lost. For the start event only the actions can be edited, and OK writes its file
// first.
DLG_EVENT_SET* lpDlgEventSet = nullptr;

namespace {

constexpr int MIN_SIZE = 100;
constexpr int MAX_WIDTH = 640;
constexpr int MAX_HEIGHT = 480;
constexpr int PREVIEW_SIZE = 32;
constexpr int GRAPHIC_LAST = 511;
constexpr int VALUE_LIMIT = 999999;
// Pixels an action row may take before the list scrolls it.
constexpr int ACTION_ROW_EXTENT = 480;

// The slots follow LIST_OP: cut, copy, paste, append, insert, clear, delete. A 0 marks a slot
// without a command.
const WORD s_wPageAccelIds[LIST_COMMAND_COUNT] = {CMD_PAGE_KEY_CUT, CMD_PAGE_KEY_COPY, CMD_PAGE_KEY_PASTE, 0,
                                                  CMD_PAGE_KEY_INSERT, 0, CMD_PAGE_KEY_DELETE};
const WORD s_wPageMenuIds[LIST_COMMAND_COUNT] = {CMD_PAGE_MENU_CUT, CMD_PAGE_MENU_COPY, CMD_PAGE_MENU_PASTE, 0,
                                                 CMD_PAGE_MENU_INSERT, 0, CMD_PAGE_MENU_DELETE};
// The insert slot is 0 because a new action has to go through the chooser; CMD_ACT_MENU_NEW leads
// to InsertAction instead.
const WORD s_wActAccelIds[LIST_COMMAND_COUNT] = {CMD_ACT_KEY_CUT, CMD_ACT_KEY_COPY, CMD_ACT_KEY_PASTE, 0, 0, 0,
                                                 CMD_ACT_KEY_DELETE};
const WORD s_wActMenuIds[LIST_COMMAND_COUNT] = {CMD_ACT_MENU_CUT, CMD_ACT_MENU_COPY, CMD_ACT_MENU_PASTE, 0, 0, 0,
                                                CMD_ACT_MENU_DELETE};

bool IsListCommand(const WORD* lpIds, WORD wId)
{
    return FindListCommand(lpIds, wId) >= 0;
}

// With no event given, the dialog works on a default m_Work, and Ok has nothing to assign it to.
DLG_CLASS* MakeEventSettings(WND_LIST_CLASS* lpWndList)
{
    return new DLG_EVENT_SET(nullptr, lpWndList, nullptr, 0);
}

DLG_CATALOG_ENTRY s_EventSettingsEntry(IDD_EVENTSET, "DLG_EVENT_SET", &MakeEventSettings);

}  // namespace

// Timings 3 and 16 are the two that open the special command box; with timing 4, for example, it
// stays disabled.
bool IsSpecialCommandTiming(int nTiming)
{
    return nTiming == 3 || nTiming == 16;
}

// Works from the switches alone and touches no window. Each dependent control gets an entry
// whether it is on or off, so applying the whole result is right whatever the earlier states were.
VECTOR_CLASS<std::pair<WORD, int>> EventPageEnables(const EVENT_PAGE_SWITCHES& sw)
{
    VECTOR_CLASS<std::pair<WORD, int>> v;
    auto set = [&v](std::initializer_list<WORD> ids, bool bOn) {
        for (WORD wId : ids)
            v.push_back({wId, bOn ? 1 : 0});
    };
    set({IDC_EVENTSET_TURNA_BASE, IDC_EVENTSET_TURNA_STEP, IDC_EVENTSET_TURNA_PLUS, IDC_EVENTSET_TURNA_TIMES},
        sw.bTurnA != 0);
    set({IDC_EVENTSET_TURNB_FIRST, IDC_EVENTSET_TURNB_LAST, IDC_EVENTSET_TURNB_TILDE}, sw.bTurnB != 0);
    set({IDC_EVENTSET_EVAL_VALUE, IDC_EVENTSET_EVAL_OP}, sw.bEventVal != 0);
    set({IDC_EVENTSET_GVAL_VALUE, IDC_EVENTSET_GVAL_OP}, sw.nGVal != 0);
    set({IDC_EVENTSET_SPECIAL}, IsSpecialCommandTiming(sw.nTiming));
    // Area 0 closes all the subject controls below, whatever subject is still selected.
    const bool bTarget = sw.nArea != 0;
    set({IDC_EVENTSET_SUBJECT, IDC_EVENTSET_PRESENCE}, bTarget);
    set({IDC_EVENTSET_GROUPPOS}, bTarget && sw.nArea == 3);
    // Subjects 1 and 4 open the friend box, 2 the enemy boxes, 3 and 5 both. For example, area 3
    // with subject 4 opens the group position and the friend, and keeps the enemy controls closed.
    const bool bFriend = bTarget && (sw.nSubject == 1 || sw.nSubject == 3 || sw.nSubject == 4 || sw.nSubject == 5);
    // The enemy number boxes also need their own check box: with area 1, subject 2 and bEnemyGroup
    // 0, the check box can be ticked but its number stays disabled.
    const bool bEnemy = bTarget && (sw.nSubject == 2 || sw.nSubject == 3 || sw.nSubject == 5);
    set({IDC_EVENTSET_FRIEND}, bFriend);
    set({IDC_EVENTSET_ENEMYGROUP, IDC_EVENTSET_ENEMYID}, bEnemy);
    set({IDC_EVENTSET_ENEMYGROUP_NO}, bEnemy && sw.bEnemyGroup);
    set({IDC_EVENTSET_ENEMYID_NO}, bEnemy && sw.bEnemyID);
    return v;
}

void EventPageRowText(std::string& strText, int32_t, const cEventPage& page)
{
    // A page with three actions reads "ｱｸｼｮﾝ×3". The cast gives %d the int it expects.
    FormatString(strText, "ｱｸｼｮﾝ×%d", static_cast<int>(page.m_vecAct.size()));
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

DLG_EVENT_SET::DLG_EVENT_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cEvent* lpEvent, int bStartEvent)
    : DLG_CLASS(IDD_EVENTSET, lpParent, WND_KIND_DIALOG, lpWndList), m_lpEvent(lpEvent),
      m_bStartEvent(bStartEvent ? 1 : 0)
{
    lpDlgEventSet = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EVENT_SET, &lpDlgEventSet>;
    SetWindowName("DLG_EVENT_SET");
    SetLayout(0, 0, MIN_SIZE, MIN_SIZE, MAX_WIDTH, MAX_HEIGHT, 0, 0, 0, 0, 0, 0);
    // The caller's event stays untouched until Ok, which is what lets Cancel simply close the
    // window.
    if (lpEvent)
        m_Work = *lpEvent;
    // Must precede SetUpControls, whose combo boxes take the addresses of these item lists.
    BuildItemLists();
    SetUpControls();
}

DLG_EVENT_SET::~DLG_EVENT_SET()
{
    // The chooser goes before this dialog's window and members, since it edits an action inside
    // m_PageBuf.
    DeleteWnd(&m_lpChooser);
    DestroyEditorWindow(this);
    // Left alone when another instance has already taken the pointer over.
    if (lpDlgEventSet == this)
        lpDlgEventSet = nullptr;
}

void DLG_EVENT_SET::BuildItemLists()
{
    BuildCommonVarItems();
    // Group 0 is every stage's own; the offer starts at group 1.
    MakeNumberedNames(&m_vGroupItems, &Stage.m_vecGroupPos, nullptr, 1, 1, 2, 0);
    MakeNumberedNames(&m_vFriendItems, &FriendTable, "条件なし", 0, 1, 3, 0);
    MakeLabelItems(m_vCompareItems, CompareOpLabels);
    MakeLabelItems(m_vTimingItems, EventTimingLabels);
    MakeLabelItems(m_vAreaItems, EventAreaLabels);
    MakeLabelItems(m_vSubjectItems, EventSubjectLabels);
    MakeLabelItems(m_vPresenceItems, EventPresenceLabels);
}

// Kept apart from the other lists because RenameCommonVar has to rebuild this one while the dialog
// is open. Entry 0 means no condition, which matches EventPageEnables closing the value and
// operator boxes for variable 0.
void DLG_EVENT_SET::BuildCommonVarItems()
{
    MakeNumberedNames(&m_vGValItems, &GValInfoTable, "コモン変数条件なし", 0, 1, 3, 0);
}

void DLG_EVENT_SET::SetUpControls()
{
    // The controls are bound to the buffer, not to a page of m_Work, so one set of controls serves
    // whichever page is current.
    cEventPage& p = m_PageBuf;
    m_vEditVal.resize(9);
    // DrawGraphicPreview reads the graphic number from element 0, so this box has to stay first.
    m_vEditVal[0].m_Setup = {IDC_EVENTSET_GRAPHIC, &p.m_nGraphic, 0, GRAPHIC_LAST, IDC_EVENTSET_GRAPHIC_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EVENTSET_TURNA_BASE, &p.m_nTurnAValue, 0, 999, IDC_EVENTSET_TURNA_BASE_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_EVENTSET_TURNA_STEP, &p.m_nTurnADivisor, 0, 999, IDC_EVENTSET_TURNA_STEP_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_EVENTSET_TURNB_FIRST, &p.m_nTurnBFirst, 0, 999, IDC_EVENTSET_TURNB_FIRST_SPIN, 1};
    m_vEditVal[4].m_Setup = {IDC_EVENTSET_TURNB_LAST, &p.m_nTurnBLast, 0, 999, IDC_EVENTSET_TURNB_LAST_SPIN, 1};
    m_vEditVal[5].m_Setup = {IDC_EVENTSET_EVAL_VALUE, &p.m_nEventValValue, -VALUE_LIMIT, VALUE_LIMIT,
                             IDC_EVENTSET_EVAL_SPIN, 1};
    m_vEditVal[6].m_Setup = {IDC_EVENTSET_GVAL_VALUE, &p.m_nGValValue, -VALUE_LIMIT, VALUE_LIMIT,
                             IDC_EVENTSET_GVAL_SPIN, 1};
    // The enemy group and ID boxes start at 1, unlike the boxes above, so a stored 0 cannot be
    // shown as it is; StoreChange deals with that case.
    m_vEditVal[7].m_Setup = {IDC_EVENTSET_ENEMYGROUP_NO, &p.m_nEnemyGroup, 1, 100, IDC_EVENTSET_ENEMYGROUP_SPIN, 1};
    m_vEditVal[8].m_Setup = {IDC_EVENTSET_ENEMYID_NO, &p.m_nEnemyID, 1, 999, IDC_EVENTSET_ENEMYID_SPIN, 1};

    m_vEditStr.resize(2);
    // The name belongs to the whole event and is bound to m_Work; the special command belongs to
    // the page and is bound to the buffer.
    m_vEditStr[0].m_Setup = {IDC_EVENTSET_NAME, &m_Work.m_szName, 41, 40, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_EVENTSET_SPECIAL, &p.m_szSpecialCmd, 5, 4, 1, 1, {0, 0, 0, 0}};

    m_vCheck.resize(8);
    // The holder flag is the only check box bound to the event; the others change with the
    // selected page.
    m_vCheck[0].m_Setup = {IDC_EVENTSET_HOLDER, &m_Work.m_bHolder};
    m_vCheck[1].m_Setup = {IDC_EVENTSET_TURNA, &p.m_bTurnA};
    m_vCheck[2].m_Setup = {IDC_EVENTSET_TURNB, &p.m_bTurnB};
    m_vCheck[3].m_Setup = {IDC_EVENTSET_EVAL, &p.m_bEventValCond};
    m_vCheck[4].m_Setup = {IDC_EVENTSET_FIRSTTRY, &p.m_bFirstTryOnly};
    m_vCheck[5].m_Setup = {IDC_EVENTSET_ENEMYGROUP, &p.m_bEnemyGroup};
    m_vCheck[6].m_Setup = {IDC_EVENTSET_ENEMYID, &p.m_bEnemyID};
    m_vCheck[7].m_Setup = {IDC_EVENTSET_CONTINUE, &p.m_bContinue};

    m_vCombo.resize(9);
    m_vCombo[0].m_Setup = {IDC_EVENTSET_EVAL_OP, &p.m_nEventValOp, nullptr, &m_vCompareItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_EVENTSET_GVAL, &p.m_nGVal, nullptr, &m_vGValItems, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_EVENTSET_GVAL_OP, &p.m_nGValOp, nullptr, &m_vCompareItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_EVENTSET_AREA, &p.m_nArea, nullptr, &m_vAreaItems, 0, nullptr};
    m_vCombo[4].m_Setup = {IDC_EVENTSET_SUBJECT, &p.m_nSubject, nullptr, &m_vSubjectItems, 0, nullptr};
    m_vCombo[5].m_Setup = {IDC_EVENTSET_PRESENCE, &p.m_nPresence, nullptr, &m_vPresenceItems, 0, nullptr};
    m_vCombo[6].m_Setup = {IDC_EVENTSET_FRIEND, &p.m_nFriend, nullptr, &m_vFriendItems, 0, nullptr};
    // This combo has 1 where the others have 0, in step with an item list that starts at group 1:
    // its first entry stands for value 1.
    m_vCombo[7].m_Setup = {IDC_EVENTSET_GROUPPOS, &p.m_nGroupPos, nullptr, &m_vGroupItems, 1, nullptr};
    m_vCombo[8].m_Setup = {IDC_EVENTSET_TIMING, &p.m_nTiming, nullptr, &m_vTimingItems, 0, nullptr};

    m_vButton.resize(4);
    m_vButton[0].m_Setup.wId = IDC_EVENTSET_PAGE_INSERT;
    m_vButton[1].m_Setup.wId = IDC_EVENTSET_PAGE_DELETE;
    m_vButton[2].m_Setup.wId = IDC_EVENTSET_GRAPHIC_LIST;
    m_vButton[3].m_Setup.wId = IDC_EVENTSET_GVAL_RENAME;
    // These labels are controls only so that EventPageEnables can grey them together with the
    // boxes they stand between.
    m_vLabel.resize(3);
    m_vLabel[0].m_Setup.wId = IDC_EVENTSET_TURNA_PLUS;
    m_vLabel[1].m_Setup.wId = IDC_EVENTSET_TURNA_TIMES;
    m_vLabel[2].m_Setup.wId = IDC_EVENTSET_TURNB_TILDE;
    m_Picture.m_Setup = {IDC_EVENTSET_GRAPHIC_VIEW, PREVIEW_SIZE, PREVIEW_SIZE, -1, -1};

    // Page edits collect in m_vPage. m_Work.m_vecPage keeps its old content until Ok calls
    // WriteToSource, so it must not be read for the current state before that.
    m_PageList.m_Setup = {IDC_EVENTSET_PAGES, 1, 1, &m_Work.m_vecPage, nullptr, &m_vPage, nullptr, &m_PageBuf,
                          1,                  1, 999, 0, 1, 0, &EventPageRowText};
    // The list edits the buffer's actions directly and has no source of its own. A changed action
    // reaches the page only through m_PageList.ApplyCurrent.
    m_ActList.m_Setup = {IDC_EVENTSET_ACTIONS, 1, 1, nullptr, nullptr, &m_PageBuf.m_vecAct, nullptr, nullptr,
                         0,                    0, 999, 0, 1, 0, &ActionRowText};
}

void DLG_EVENT_SET::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_PageList.Bind(this);
    AddCtrl(&m_PageList);
    m_ActList.Bind(this);
    AddCtrl(&m_ActList);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    m_Picture.Bind(this);
    AddCtrl(&m_Picture);
    AttachCtrls(m_vButton);
    AttachCtrls(m_vLabel);
    // Placed after the last attachment, since the loop reaches only controls already in m_vCtrl.
    // The action buttons, OK and Cancel are not attached here and so keep working.
    if (m_bStartEvent) {
        // The start event runs its actions only: nothing else of it is edited.
        for (CTRL_CLASS* lpCtrl : m_vCtrl) {
            if (lpCtrl != &m_ActList)
                lpCtrl->Enable(0);
        }
    }
    // Each key table is tied to its own list's window, which keeps the page and action commands
    // apart.
    AddAccelerators(m_PageList.m_hWnd, IDA_PAGE_LIST);
    AddAccelerators(m_ActList.m_hWnd, IDA_ACTION_LIST);
    m_PageList.SetAccelIds(s_wPageAccelIds);
    m_ActList.SetAccelIds(s_wActAccelIds);
    m_PageList.SetPopupMenu(IDM_PAGE_LIST, s_wPageMenuIds);
    m_PageList.SetMenuIds(s_wPageMenuIds);
    m_ActList.SetPopupMenu(IDM_ACTION_LIST, s_wActMenuIds);
    m_ActList.SetMenuIds(s_wActMenuIds);
    // Extends the popup that SetPopupMenu has just given the action list, so it cannot come
    // earlier.
    BuildActionPaletteMenu(m_ActList.GetPopupMenu());
    // Action rows run long (a kind's name and its own text): they scroll sideways.
    SendMessageA(m_ActList.m_hWnd, LB_SETHORIZONTALEXTENT, ACTION_ROW_EXTENT, 0);
    // The page comes first: the action list shows the actions of the buffer that the selected page
    // fills.
    m_PageList.SelectOnly(0, 1);
    m_ActList.SelectOnly(0, 0);
    LoadAll();
    // For the start event this would switch controls back on that were disabled above, for
    // instance the subject box when the area is not 0.
    if (!m_bStartEvent)
        UpdateCtrlStates();
    // Set last, so that notifications sent while the controls are being filled do not store
    // half-loaded values through OnCommand.
    m_bInitialized = 1;
}

// ---------------------------------------------------------------------------
// Enabled states and preview
// ---------------------------------------------------------------------------

void DLG_EVENT_SET::EnableBound(WORD wId, int bEnable)
{
    EnableBoundCtrl(this, wId, bEnable);
}

void DLG_EVENT_SET::UpdateCtrlStates()
{
    // Without a window there are no control states to read.
    if (!m_hWnd)
        return;
    // Reads the controls themselves, because OnCommand calls this before StoreChange, when
    // m_PageBuf still holds the previous values. Both lookups need an id that is present in
    // m_vCheck or m_vCombo.
    auto check = [this](WORD wId) { return FindCtrlById(m_vCheck, wId)->GetCheck() == BST_CHECKED ? 1 : 0; };
    auto value = [this](WORD wId) { return FindCtrlById(m_vCombo, wId)->GetCurValue(); };
    EVENT_PAGE_SWITCHES sw{};
    sw.bTurnA = check(IDC_EVENTSET_TURNA);
    sw.bTurnB = check(IDC_EVENTSET_TURNB);
    sw.bEventVal = check(IDC_EVENTSET_EVAL);
    sw.nGVal = value(IDC_EVENTSET_GVAL);
    sw.nTiming = value(IDC_EVENTSET_TIMING);
    sw.nArea = value(IDC_EVENTSET_AREA);
    sw.nSubject = value(IDC_EVENTSET_SUBJECT);
    sw.bEnemyGroup = check(IDC_EVENTSET_ENEMYGROUP);
    sw.bEnemyID = check(IDC_EVENTSET_ENEMYID);
    for (const std::pair<WORD, int>& one : EventPageEnables(sw))
        EnableBound(one.first, one.second);
}

void DLG_EVENT_SET::OnPaint()
{
    DLG_CLASS::OnPaint();
    // Drawn after the base class has painted, so that the preview ends up on top.
    DrawGraphicPreview();
}

void DLG_EVENT_SET::DrawGraphicPreview()
{
    // Messages can lead here before the picture or the graphic box has a window; drawing then has
    // to wait.
    if (!m_Picture.m_hWnd || m_Picture.m_DrawSurface.IsEmpty() || m_vEditVal.empty() || !m_vEditVal[0].m_hWnd)
        return;
    m_Picture.m_DrawSurface.Clear(RGB(0, 0, 0));
    // Takes the number from the box's text, so the preview follows typing even before the value is
    // stored.
    DrawEventGraphic(&m_Picture.m_DrawSurface, 0, 0, m_vEditVal[0].ParseText(), 0);
    m_Picture.Present();
}

// ---------------------------------------------------------------------------
// Messages and commands
// ---------------------------------------------------------------------------

INT_PTR DLG_EVENT_SET::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        if (OnListContextMenu(wParam, lParam))
            return 1;
        break;
    // The close box acts like Cancel: the working copy is dropped.
    case WM_CLOSE:
        Close(0);
        return 1;
    }
    // WM_PAINT is left out because OnPaint has already drawn the preview for it.
    if (nResult && m_bInitialized && uMsg != WM_PAINT)
        DrawGraphicPreview();
    return nResult;
}

int DLG_EVENT_SET::OnListContextMenu(WPARAM wParam, LPARAM lParam)
{
    // The action list is asked only when the page list did not take the click.
    return ShowListPopup(this, m_PageList, wParam, lParam) || ShowListPopup(this, m_ActList, wParam, lParam);
}

void DLG_EVENT_SET::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    case IDC_OK:
        Ok();
        // Leaves at once, because the dialog may be closed and the steps after the switch read its
        // controls.
        return;
    case IDC_CANCEL:
        Close(0);
        return;
    case IDC_EVENTSET_GVAL_RENAME:
        RenameCommonVar();
        break;
    case IDC_EVENTSET_GRAPHIC_LIST:
        ChooseGraphic();
        break;
    default:
        // The id is offered to the palette, the page and the action commands in turn; a nonzero
        // result stops the search.
        if (RunActionPaletteCommand(this, wId))
            break;
        if (!RunPageCommand(wId, wCode))
            RunActionCommand(wId, wCode);
        break;
    }
    // A command run above may have closed the window; its controls must not be read after that.
    if (!m_hWnd)
        return;
    // Done before StoreChange, which skips conditions that are off: a box just ticked has its
    // number box enabled first, so the number is stored in the same pass.
    if (m_bInitialized && !m_bStartEvent)
        UpdateCtrlStates();
    // Limited to changes of bound controls. Page and action commands update the page list
    // themselves.
    if (m_bInitialized && FindChangedCtrl(wParam))
        StoreChange();
    RedrawList();
}

// Only what the author can change is stored: a condition that is off, and
// everything but the actions of the start event, keep the page's values, also
// an enemy group or ID 0 that its number box shows as 1.
void DLG_EVENT_SET::StoreChange()
{
    StoreIntoCurrentRow(this, m_PageList, true);
}

void DLG_EVENT_SET::ReloadPage()
{
    // The page list is left out since it is the source of the change; the other controls take the
    // values of the page now in the buffer.
    RefreshExcept(0, &m_PageList);
    if (m_bInitialized && !m_bStartEvent)
        UpdateCtrlStates();
}

int DLG_EVENT_SET::RunPageCommand(WORD wId, WORD wCode)
{
    if (wId == IDC_EVENTSET_PAGES) {
        // Other notifications of the page list are claimed without a reload, so they are not
        // offered to RunActionCommand either.
        if (wCode != LBN_SELCHANGE)
            return 1;
        m_PageList.OnSelChange();
        // Back to the first action, as the new page may have fewer: row 4 of a five-action page
        // does not exist on a page with two.
        m_ActList.SelectOnly(0, 0);
    } else if (wId == IDC_EVENTSET_PAGE_INSERT) {
        m_PageList.Insert();
    } else if (wId == IDC_EVENTSET_PAGE_DELETE) {
        m_PageList.Delete(-1, 0);
    } else if (IsListCommand(s_wPageAccelIds, wId) || IsListCommand(s_wPageMenuIds, wId)) {
        // The menu form is tried only when the id was not a key command that took effect.
        if (!m_PageList.OnAccelCommand(wId))
            m_PageList.OnMenuCommand(wId);
    } else {
        // Tells OnCommand to try the action commands next.
        return 0;
    }
    ReloadPage();
    return 1;
}

int DLG_EVENT_SET::RunActionCommand(WORD wId, WORD wCode)
{
    switch (wId) {
    case IDC_EVENTSET_ACT_INSERT:
    case CMD_ACT_MENU_NEW:
        InsertAction();
        return 1;
    case IDC_EVENTSET_ACT_EDIT:
        EditAction();
        return 1;
    case IDC_EVENTSET_ACTIONS:
        if (wCode == LBN_SELCHANGE)
            m_ActList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditAction();
        return 1;
    case IDC_EVENTSET_ACT_DELETE:
        // The deletion has changed only m_PageBuf; applying it to the page row keeps the action
        // from returning when the page is selected again.
        if (m_ActList.Delete(-1, 0))
            m_PageList.ApplyCurrent();
        return 1;
    }
    if (!IsListCommand(s_wActAccelIds, wId) && !IsListCommand(s_wActMenuIds, wId))
        return 0;
    if (!m_ActList.OnAccelCommand(wId))
        m_ActList.OnMenuCommand(wId);
    // Cut, paste and delete change the number of rows, so they are refilled before the buffer goes
    // back to the page.
    m_ActList.FillRows();
    m_PageList.ApplyCurrent();
    return 1;
}

// The pointer leads into m_PageBuf and holds only until the action list changes or another page is
// loaded. Null means that no action is current.
cEventAct* DLG_EVENT_SET::CurrentAction()
{
    const int nIndex = m_ActList.GetCurDataIndex();
    return nIndex < 0 ? nullptr : &m_PageBuf.m_vecAct.At(nIndex);
}

// The chooser is kept in m_lpChooser, where the destructor can find and delete it. A nonzero
// result means the action was accepted.
int DLG_EVENT_SET::RunChooser()
{
    return EditSelected(m_ActList, &m_lpChooser, m_lpWndList, 0, 1);
}

void DLG_EVENT_SET::InsertAction()
{
    // Set before the chooser runs, 1 here and 0 in EditAction, so that a value left by the
    // previous run does not apply.
    m_bNewAction = 1;
    // The callback ignores the action it is given, because RunChooser finds it through the list's
    // selection.
    m_ActList.InsertAndEdit([this](cEventAct&) { return RunChooser(); });
    m_PageList.ApplyCurrent();
    // A kind editor may have started the music preview.
    StopBgmPreview();
}

void DLG_EVENT_SET::EditAction()
{
    m_bNewAction = 0;
    m_ActList.m_nLastOp = LIST_OP_EDIT;
    // Without a current action the chooser does not open, and a cancelled one leaves the page row
    // as it was.
    if (m_ActList.GetCurDataIndex() >= 0 && RunChooser())
        m_PageList.ApplyCurrent();
    // Also runs after a cancel, since the preview may be playing whichever way the chooser was
    // closed.
    StopBgmPreview();
}

void DLG_EVENT_SET::RenameCommonVar()
{
    CTRL_COMBO_CLASS<int32_t>* lpCombo = FindCtrlById(m_vCombo, IDC_EVENTSET_GVAL);
    const int nVar = lpCombo ? lpCombo->GetCurValue() : 0;
    // Variable 0 is the entry for no condition and has no name to change; it gets a beep, as does
    // a number past the end of the table.
    if (nVar <= 0 || nVar >= static_cast<int>(GValInfoTable.size())) {
        MessageBeep(MB_OK);
        return;
    }
    // Writes into GValInfoTable, not into the working copy, so cancelling this dialog does not
    // undo the new name. That is why the palette marks itself modified even after a cancelled
    // edit.
    if (!AskText(this, m_lpWndList, &GValInfoTable.At(nVar).m_szName, 12, 1, "変数名の入力", nullptr, 1))
        return;
    BuildCommonVarItems();
    // The combo has to be given the rebuilt list, or it would go on offering the old name.
    lpCombo->SetItems(&m_vGValItems, nullptr);
}

void DLG_EVENT_SET::ChooseGraphic()
{
    int nGraphic = 0;
    if (!SelectEventGraphic(&nGraphic, this, nullptr))
        return;
    if (CTRL_EDITVAL_CLASS<int32_t>* lpEdit = FindCtrlById(m_vEditVal, IDC_EVENTSET_GRAPHIC)) {
        // The number passes through each stage in turn: the box's text, then m_PageBuf by Store,
        // then the page row by ApplyCurrent. Leaving one out would show a graphic that the page
        // does not hold.
        lpEdit->SetValueText(nGraphic);
        lpEdit->Store();
        m_PageList.ApplyCurrent();
    }
    DrawGraphicPreview();
}

// The working copy goes back to the event. The stage's undo point is taken
// first, so that one undo brings back the event as it was before. The start
// event is written at once; when that fails nothing changes and the dialog stays.
void DLG_EVENT_SET::Ok()
{
    // Catches input not yet stored. It has to come before WriteToSource, which gathers the page
    // rows into m_Work for both branches below.
    StoreChange();
    m_PageList.WriteToSource();
    if (m_bStartEvent) {
        cEvent start = m_Work;
        const char* szPath = ProjectPathTable[PATH_START_EVENT].c_str();
        if (!SaveStartEventFile(start, szPath)) {
            ShowSaveFailure(szPath);
            // Returns without Close, so the edits stay in the dialog and OK can be tried again.
            return;
        }
        // The event in memory changes only after the file is written, which keeps the two from
        // differing after a failure.
        if (m_lpEvent)
            *m_lpEvent = start;
        Close(IDOK);
        return;
    }
    if (lpDlgMain)
        lpDlgMain->PushUndo();
    if (m_lpEvent)
        *m_lpEvent = m_Work;
    Close(IDOK);
}

// lpEvent has to stay valid until the dialog closes, because Ok assigns through it. Null is
// returned when memory runs out, after the user has been told.
DLG_CLASS* CreateEventSettings(DLG_CLASS* lpOwner, cEvent* lpEvent, int bStartEvent)
{
    auto* lpDlg = new (std::nothrow)
        DLG_EVENT_SET(lpOwner, lpOwner ? lpOwner->m_lpWndList : nullptr, lpEvent, bStartEvent);
    if (!lpDlg)
        NotifyOutOfMemory();
    return lpDlg;
}
