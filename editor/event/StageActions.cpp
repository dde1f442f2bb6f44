// The wait, map-cursor, warp, enemy-group, enemy-copy, ally-placement and start-position editors and their row texts.
#include "editor/event/StageActions.h"

#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/TextUtil.h"
#include "model/Chara.h"
#include "model/Labels.h"
#include "model/Stage.h"
#include "resources/generated/ids_eact_copyenemy.h"
#include "resources/generated/ids_eact_enemygroup.h"
#include "resources/generated/ids_eact_mapcursor.h"
#include "resources/generated/ids_eact_putfriend.h"
#include "resources/generated/ids_eact_startpos.h"
#include "resources/generated/ids_eact_wait.h"
#include "resources/generated/ids_eact_warp.h"

// Lets an author edit seven kinds of stage action, from a wait to a new start position, as
// integers in the action's vector. Each constructor writes the defaults of a new action and ties
// every control to one integer; OnInitDialog attaches the controls after the base has run and
// closes with FinishInit. Where one choice makes other fields pointless, UpdateCtrlStates opens or
// closes them from the current state of the controls. The row text functions read the integers by
// the same positions, so moving one means changing both sides. Each editor is reachable through
// one global pointer while it exists.
DLG_EACT_WAIT* lpDlgEActWait = nullptr;
DLG_EACT_SETMAPCURSOR* lpDlgEActSetMapCursor = nullptr;
DLG_EACT_WARP* lpDlgEActWarp = nullptr;
DLG_EACT_CREASEENEMYGROUP* lpDlgEActCreaseEnemyGroup = nullptr;
DLG_EACT_COPYENEMY* lpDlgEActCopyEnemy = nullptr;
DLG_EACT_PUTFRIEND* lpDlgEActPutFriend = nullptr;
DLG_EACT_CHANGESTARTPOS* lpDlgEActChangeStartPos = nullptr;

namespace {

// The editors allow any cell of the largest stage; loading fits them to the stage.
constexpr int CELL_LAST = 64;
// Both enemy group fields use this range. It leaves out 0, which is why both constructors give a
// new action group 1.
constexpr int ENEMY_GROUP_FIRST = 1;
constexpr int ENEMY_GROUP_LAST = 100;
// Positions in MapCursorTargetLabels counted from 0, as the target combo stores them. They must
// follow the order of that table, or UpdateCtrlStates would open the wrong fields.
constexpr int CURSOR_TARGET_GROUP = 2;
constexpr int CURSOR_TARGET_CELL = 3;

// The return type is spelled out because the lambda would otherwise return DLG_EACT_WAIT*, and a
// lambda of that type does not convert to a plain function pointer returning DLG_CLASS*. The
// editor is created with a null chooser, and only when the lambda is called.
DLG_CATALOG_ENTRY s_WaitEntry(IDD_EACT_WAIT, "DLG_EACT_WAIT", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_WAIT(IDD_EACT_WAIT, nullptr, lpList);
});
DLG_CATALOG_ENTRY s_CursorEntry(IDD_EACT_SETMAPCURSOR, "DLG_EACT_SETMAPCURSOR",
                                [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
                                    return new DLG_EACT_SETMAPCURSOR(IDD_EACT_SETMAPCURSOR, nullptr, lpList);
                                });
DLG_CATALOG_ENTRY s_WarpEntry(IDD_EACT_WARP, "DLG_EACT_WARP", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_WARP(IDD_EACT_WARP, nullptr, lpList);
});
DLG_CATALOG_ENTRY s_EnemyGroupEntry(IDD_EACT_CREASEENEMYGROUP, "DLG_EACT_CREASEENEMYGROUP",
                                    [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
                                        return new DLG_EACT_CREASEENEMYGROUP(IDD_EACT_CREASEENEMYGROUP, nullptr, lpList);
                                    });
DLG_CATALOG_ENTRY s_CopyEnemyEntry(IDD_EACT_COPYENEMY, "DLG_EACT_COPYENEMY", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_COPYENEMY(IDD_EACT_COPYENEMY, nullptr, lpList);
});
DLG_CATALOG_ENTRY s_PutFriendEntry(IDD_EACT_PUTFRIEND, "DLG_EACT_PUTFRIEND", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_PUTFRIEND(IDD_EACT_PUTFRIEND, nullptr, lpList);
});
DLG_CATALOG_ENTRY s_StartPosEntry(IDD_EACT_CHANGESTARTPOS, "DLG_EACT_CHANGESTARTPOS",
                                  [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
                                      return new DLG_EACT_CHANGESTARTPOS(IDD_EACT_CHANGESTARTPOS, nullptr, lpList);
                                  });

}  // namespace

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void EventActText_WAIT(std::string& strText, const cEventAct& act)
{
    // FormatString gets a local string to work in, so strText is only added to and keeps what the
    // caller put there.
    std::string strOwn;
    strText += FormatString(strOwn, " : %d", static_cast<int>(ActionInt(act, 0)));
}

// A target past the four labels can only come from a damaged file: marked.
void EventActText_SETMAPCURSOR(std::string& strText, const cEventAct& act)
{
    strText += " : " + LabelOrMark(MapCursorTargetLabels, ActionInt(act, 0));
}

// Shows the cell alone, from ints 1 and 2; the target in int 0 and the check box in int 3 do not
// appear. Ints 0, 5, 7, 1 give (5,7).
void EventActText_WARP(std::string& strText, const cEventAct& act)
{
    std::string strOwn;
    strText += FormatString(strOwn, " : (%d,%d)", static_cast<int>(ActionInt(act, 1)),
                            static_cast<int>(ActionInt(act, 2)));
}

// Only the value 1 reads as ON, and every other value reads as OFF. Ints 3, 1, 0 give グループ 3 を ON.
// The check box in int 2 is not shown.
void EventActText_CREASEENEMYGROUP(std::string& strText, const cEventAct& act)
{
    std::string strOwn;
    // Both format strings must keep exactly one %d, because the same single argument is passed
    // whichever of them is chosen.
    strText += FormatString(strOwn, ActionInt(act, 1) == 1 ? " : グループ %d を ON" : " : グループ %d を OFF",
                            static_cast<int>(ActionInt(act, 0)));
}

// Only the group number is printed, so two actions that differ just in their check boxes have the
// same row text.
void EventActText_COPYENEMY(std::string& strText, const cEventAct& act)
{
    std::string strOwn;
    strText += FormatString(strOwn, " : グループ %d", static_cast<int>(ActionInt(act, 0)));
}

void EventActText_PUTFRIEND(std::string& strText, const cEventAct& act)
{
    strText += " : " + RecordNameOrMark(FriendTable, ActionInt(act, 0));
    // Int 2 is the IDC_EACT_PUTFRIEND_HERE box, and the cell counts only while it is 0, as in the
    // editor. Ints 2, 1, 0, 5, 7 add (5,7) after the ally's name; 2, 1, 1, 5, 7 add nothing.
    if (ActionInt(act, 2) == 0) {
        std::string strOwn;
        strText += FormatString(strOwn, " (%d,%d)", static_cast<int>(ActionInt(act, 3)),
                                static_cast<int>(ActionInt(act, 4)));
    }
}

// ---------------------------------------------------------------------------
// Kind 3
// ---------------------------------------------------------------------------

DLG_EACT_WAIT::DLG_EACT_WAIT(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_WAIT, lpChooser, lpWndList)
{
    // The base constructor has already run, so m_lpAction can be used in this body. The static
    // procedure is tied to this class and to the address of this pointer, so a copied editor must
    // change both.
    lpDlgEActWait = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_WAIT, &lpDlgEActWait>;
    SetWindowName("DLG_EACT_WAIT");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // Only a new action is given 10. A stored time stays as it is, including 0, which the field's
    // range of 0 to 999 allows.
    if (IsNewAction())
        v.At(0) = 10;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_WAIT_TIME, &v.At(0), 0, 999, IDC_EACT_WAIT_SPIN, 1};
}

// The window goes first and the pointer last, so messages that Windows sends during the
// destruction can still find the editor through lpDlgEActWait. The comparison avoids clearing a
// pointer that already belongs to a newer editor.
DLG_EACT_WAIT::~DLG_EACT_WAIT()
{
    DestroyEditorWindow(this);
    if (lpDlgEActWait == this)
        lpDlgEActWait = nullptr;
}

void DLG_EACT_WAIT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kind 4
// ---------------------------------------------------------------------------

DLG_EACT_SETMAPCURSOR::DLG_EACT_SETMAPCURSOR(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_SETMAPCURSOR, lpChooser, lpWndList)
{
    lpDlgEActSetMapCursor = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_SETMAPCURSOR, &lpDlgEActSetMapCursor>;
    SetWindowName("DLG_EACT_SETMAPCURSOR");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // Groups are counted from 1, so int 1 cannot be left at 0. The target and the cell keep the
    // values the new action came with.
    if (IsNewAction())
        v.At(1) = 1;
    m_vEditVal.resize(2);
    m_vEditVal[0].m_Setup = {IDC_EACT_CURSOR_X, &v.At(2), 0, CELL_LAST, IDC_EACT_CURSOR_X_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_CURSOR_Y, &v.At(3), 0, CELL_LAST, IDC_EACT_CURSOR_Y_SPIN, 1};
    // The combos are given the addresses of the item lists, which is why the lists are members: a
    // local list would be gone before the dialog opens.
    BuildStageGroupItems(m_vGroupItems);
    MakeLabelItems(m_vTargetItems, MapCursorTargetLabels);
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_EACT_CURSOR_TARGET, &v.At(0), nullptr, &m_vTargetItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_CURSOR_GROUP, &v.At(1), nullptr, &m_vGroupItems, 1, nullptr};
}

DLG_EACT_SETMAPCURSOR::~DLG_EACT_SETMAPCURSOR()
{
    DestroyEditorWindow(this);
    if (lpDlgEActSetMapCursor == this)
        lpDlgEActSetMapCursor = nullptr;
}

void DLG_EACT_SETMAPCURSOR::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// Target 2 opens the group, target 3 opens the coordinates, and any other choice closes both. The
// target is read from the combo, not from int 0, so the fields follow what is selected in the
// dialog.
void DLG_EACT_SETMAPCURSOR::UpdateCtrlStates()
{
    const int nTarget = ComboSel(IDC_EACT_CURSOR_TARGET);
    EnableIds({IDC_EACT_CURSOR_GROUP}, nTarget == CURSOR_TARGET_GROUP ? 1 : 0);
    EnableIds({IDC_EACT_CURSOR_X, IDC_EACT_CURSOR_Y}, nTarget == CURSOR_TARGET_CELL ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Kind 5
// ---------------------------------------------------------------------------

DLG_EACT_WARP::DLG_EACT_WARP(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_WARP, lpChooser, lpWndList)
{
    lpDlgEActWarp = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_WARP, &lpDlgEActWarp>;
    SetWindowName("DLG_EACT_WARP");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // A new action starts with the check box set. The target and the cell are not written here and
    // keep what the action holds.
    if (IsNewAction())
        v.At(3) = 1;
    m_vEditVal.resize(2);
    // The limit is that of the largest stage and the current stage is not consulted, so on a
    // smaller stage a cell outside the map can be entered.
    m_vEditVal[0].m_Setup = {IDC_EACT_WARP_X, &v.At(1), 0, CELL_LAST, IDC_EACT_WARP_X_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_WARP_Y, &v.At(2), 0, CELL_LAST, IDC_EACT_WARP_Y_SPIN, 1};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_EACT_WARP_FAIL, &v.At(3)};
    // Int 0 is a position in WarpTargetLabels counted from 0, so reordering those labels would
    // change the target that stored actions name.
    MakeLabelItems(m_vTargetItems, WarpTargetLabels);
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_EACT_WARP_TARGET, &v.At(0), nullptr, &m_vTargetItems, 0, nullptr};
}

DLG_EACT_WARP::~DLG_EACT_WARP()
{
    DestroyEditorWindow(this);
    if (lpDlgEActWarp == this)
        lpDlgEActWarp = nullptr;
}

// The base must run before the controls are attached, and each of the three groups set up in the
// constructor needs its own AttachCtrls call ahead of FinishInit.
void DLG_EACT_WARP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kind 6
// ---------------------------------------------------------------------------

DLG_EACT_CREASEENEMYGROUP::DLG_EACT_CREASEENEMYGROUP(WORD wTemplateId, DLG_EVENTACT* lpChooser,
                                                     WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CREASEENEMYGROUP, lpChooser, lpWndList)
{
    lpDlgEActCreaseEnemyGroup = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CREASEENEMYGROUP, &lpDlgEActCreaseEnemyGroup>;
    SetWindowName("DLG_EACT_CREASEENEMYGROUP");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // A new action is 1, 1, 0, which means group 1, ON, with the check box clear.
    if (IsNewAction()) {
        v.At(0) = 1;
        v.At(1) = 1;
        v.At(2) = 0;
    }
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_EGROUP_NO, &v.At(0), ENEMY_GROUP_FIRST, ENEMY_GROUP_LAST,
                             IDC_EACT_EGROUP_NO_SPIN, 1};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_EACT_EGROUP_NOTONUNIT, &v.At(2)};
    // The order of the two words matters: the combo counts from 0, so OFF is stored as 0 and ON as
    // 1, the value that EventActText_CREASEENEMYGROUP tests for.
    m_vSwitchItems = {"OFF", "ON"};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_EACT_EGROUP_SWITCH, &v.At(1), nullptr, &m_vSwitchItems, 0, nullptr};
}

DLG_EACT_CREASEENEMYGROUP::~DLG_EACT_CREASEENEMYGROUP()
{
    DestroyEditorWindow(this);
    if (lpDlgEActCreaseEnemyGroup == this)
        lpDlgEActCreaseEnemyGroup = nullptr;
}

void DLG_EACT_CREASEENEMYGROUP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kind 7
// ---------------------------------------------------------------------------

DLG_EACT_COPYENEMY::DLG_EACT_COPYENEMY(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_COPYENEMY, lpChooser, lpWndList)
{
    lpDlgEActCopyEnemy = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_COPYENEMY, &lpDlgEActCopyEnemy>;
    SetWindowName("DLG_EACT_COPYENEMY");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // Group 1 with the first box set. The second box is bound to int 2, which gets no default here
    // and shows what the new action already holds.
    if (IsNewAction()) {
        v.At(0) = 1;
        v.At(1) = 1;
    }
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_ECOPY_NO, &v.At(0), ENEMY_GROUP_FIRST, ENEMY_GROUP_LAST, IDC_EACT_ECOPY_NO_SPIN,
                             1};
    m_vCheck.resize(2);
    m_vCheck[0].m_Setup = {IDC_EACT_ECOPY_FAIL, &v.At(1)};
    m_vCheck[1].m_Setup = {IDC_EACT_ECOPY_REMAIN, &v.At(2)};
}

// The edit and check controls are members of this class and end with it, so the window that uses
// them has to be destroyed here, before the members are.
DLG_EACT_COPYENEMY::~DLG_EACT_COPYENEMY()
{
    DestroyEditorWindow(this);
    if (lpDlgEActCopyEnemy == this)
        lpDlgEActCopyEnemy = nullptr;
}

void DLG_EACT_COPYENEMY::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kind 8
// ---------------------------------------------------------------------------

DLG_EACT_PUTFRIEND::DLG_EACT_PUTFRIEND(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_PUTFRIEND, lpChooser, lpWndList)
{
    lpDlgEActPutFriend = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_PUTFRIEND, &lpDlgEActPutFriend>;
    SetWindowName("DLG_EACT_PUTFRIEND");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // A new action names ally 1 and has the party and here boxes set. By the rules in
    // UpdateCtrlStates this closes the join box and both coordinates, whose ints 3 to 5 are left
    // untouched.
    if (IsNewAction()) {
        v.At(0) = 1;
        v.At(1) = 1;
        v.At(2) = 1;
    }
    m_vEditVal.resize(2);
    // Control order and integer order differ in this editor: the coordinates are ints 3 and 4, the
    // boxes ints 1, 2 and 5, and the ally int 0. The index in a control vector must not be taken
    // for the integer's position.
    m_vEditVal[0].m_Setup = {IDC_EACT_PUTFRIEND_X, &v.At(3), 0, CELL_LAST, IDC_EACT_PUTFRIEND_X_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_PUTFRIEND_Y, &v.At(4), 0, CELL_LAST, IDC_EACT_PUTFRIEND_Y_SPIN, 1};
    m_vCheck.resize(3);
    m_vCheck[0].m_Setup = {IDC_EACT_PUTFRIEND_PARTY, &v.At(1)};
    m_vCheck[1].m_Setup = {IDC_EACT_PUTFRIEND_HERE, &v.At(2)};
    m_vCheck[2].m_Setup = {IDC_EACT_PUTFRIEND_JOIN, &v.At(5)};
    MakeNumberedNames(&m_vAllyItems, &FriendTable);
    m_vCombo.resize(1);
    // Allies count from 1, hence the 1 in the setup and the default of 1. The names come from
    // FriendTable, where the row text looks the ally up as well.
    m_vCombo[0].m_Setup = {IDC_EACT_PUTFRIEND_ALLY, &v.At(0), nullptr, &m_vAllyItems, 1, nullptr};
}

DLG_EACT_PUTFRIEND::~DLG_EACT_PUTFRIEND()
{
    DestroyEditorWindow(this);
    if (lpDlgEActPutFriend == this)
        lpDlgEActPutFriend = nullptr;
}

void DLG_EACT_PUTFRIEND::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// The two rules do not depend on each other: the join box is open only while the party box is
// clear, and the coordinates only while the here box is clear. With just the here box set, the
// join box is open and the cell closed.
void DLG_EACT_PUTFRIEND::UpdateCtrlStates()
{
    EnableIds({IDC_EACT_PUTFRIEND_JOIN}, IsChecked(IDC_EACT_PUTFRIEND_PARTY) ? 0 : 1);
    EnableIds({IDC_EACT_PUTFRIEND_X, IDC_EACT_PUTFRIEND_Y}, IsChecked(IDC_EACT_PUTFRIEND_HERE) ? 0 : 1);
}

// ---------------------------------------------------------------------------
// Kind 9
// ---------------------------------------------------------------------------

DLG_EACT_CHANGESTARTPOS::DLG_EACT_CHANGESTARTPOS(WORD wTemplateId, DLG_EVENTACT* lpChooser,
                                                 WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CHANGESTARTPOS, lpChooser, lpWndList)
{
    lpDlgEActChangeStartPos = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CHANGESTARTPOS, &lpDlgEActChangeStartPos>;
    SetWindowName("DLG_EACT_CHANGESTARTPOS");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // The group combo counts from 1, so a new action needs a real group number; 0 would match none
    // of its items.
    if (IsNewAction())
        v.At(0) = 1;
    // The same builder supplies the map-cursor editor, so both offer the stage's groups under the
    // same numbers. The list must be a member, because the combo setup keeps its address.
    BuildStageGroupItems(m_vGroupItems);
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_EACT_STARTPOS_GROUP, &v.At(0), nullptr, &m_vGroupItems, 1, nullptr};
}

// The combo and its group list are still alive in this body, so the window is taken down here and
// not left to the base destructor, which runs after they are gone.
DLG_EACT_CHANGESTARTPOS::~DLG_EACT_CHANGESTARTPOS()
{
    DestroyEditorWindow(this);
    if (lpDlgEActChangeStartPos == this)
        lpDlgEActChangeStartPos = nullptr;
}

void DLG_EACT_CHANGESTARTPOS::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vCombo);
    FinishInit();
}
