// Page 1 of the database sheet, the allies: bound fields, learned skills and their dialog, control states and the stat preview.
#include "editor/database/DbFriendPage.h"

#include <new>

#include "editor/database/DbUnitCommon.h"
#include "editor/database/StatPreview.h"
#include "editor/stage/ItemBuilders.h"
#include "resources/generated/ids_db_friend.h"
#include "resources/generated/ids_db_learnskill.h"

// Edits one ally at a time on the working copy m_EditData, with the learned skills as a sub-list
// inside that record. The page's constructor binds controls to the copy, OnInitDialog attaches and
// loads them, and OnCommand then passes user input through the list commands, the control states,
// the store and the preview. A learned skill is edited in a dialog of its own, which holds a
// second copy and writes it back on OK.
DLG_DBFRIEND* lpDbFriendPage = nullptr;
DLG_LEARNSKILL* lpLearnSkillDlg = nullptr;

namespace {

// Keys of table 130 and items of menu 169 of the learned-skill list, in the
// order cut, copy, paste, append, insert, clear, delete.
const WORD LEARN_ACCEL_IDS[LIST_COMMAND_COUNT] = {40040, 40035, 40038, 0, 40071, 0, 40039};
// Append and clear, the entries at index 3 and 5, have 0 in place of a menu item.
const WORD LEARN_MENU_IDS[LIST_COMMAND_COUNT] = {40075, 40076, 40077, 0, 40078, 0, 40079};
constexpr WORD IDA_LEARN_LIST = 130;
constexpr WORD IDM_LEARN_LIST = 169;

constexpr int LEARN_LEVEL_MAX = 99;
constexpr int LEARN_SKILL_MAX = 999;

// The dialog catalogue opens every template with its class: a stand-in entry.
cLearnSkill s_CatalogEntry;
// The global pointer can name one dialog, so an open one is deleted first. The new one has no
// parent and edits the static entry, which stays valid for as long as the dialog may write to it
// on OK.
DLG_CLASS* MakeCatalogueLearnSkill(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&lpLearnSkillDlg);
    return new DLG_LEARNSKILL(IDD_LEARNSKILL, nullptr, lpWndList, nullptr, 0, &s_CatalogEntry);
}
// A namespace-scope object: its constructor runs during static initialisation, without a call from
// the page.
DLG_CATALOG_ENTRY s_LearnSkillEntry(IDD_LEARNSKILL, "DLG_LEARNSKILL", &MakeCatalogueLearnSkill);

}  // namespace

void LIST_RECORD_RESET<cFriend>::Reset(cFriend& rec)
{
    // Assigns a default-constructed ally and then forces six flags to 0, whatever the constructor
    // gave them. The flags m_bNoRelease and m_bRandomSense are not among them and keep their
    // constructed values.
    rec = cFriend();
    rec.m_bRandomName = 0;
    rec.m_bRandomGrowth = 0;
    rec.m_bRandomSkill = 0;
    rec.m_bRegistered = 0;
    rec.m_bHireAgain = 0;
    rec.m_bRegenerate = 0;
}

// ---------------------------------------------------------------------------
// DLG_LEARNSKILL
// ---------------------------------------------------------------------------

DLG_LEARNSKILL::DLG_LEARNSKILL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                               WND_CLASS* lpAnchor, int bCentre, cLearnSkill* lpEntry)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpEntry(lpEntry)
{
    lpLearnSkillDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_LEARNSKILL, &lpLearnSkillDlg>;
    // Without an entry the dialog works on a default-constructed m_Work, and OK then writes
    // nothing back.
    if (m_lpEntry)
        m_Work = *m_lpEntry;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_LEARNSKILL_LEVEL, &m_Work.m_nLevel, 1, LEARN_LEVEL_MAX, IDC_LEARNSKILL_LEVEL_SPIN, 1};
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_LEARNSKILL_LIST, &m_Work.m_nSkillList, nullptr, &m_vListItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_LEARNSKILL_SKILL, &m_Work.m_nSkill, nullptr, &m_vSkillItems, 1, nullptr};
    // Runs after the copy and after the combos are bound, since the skill items depend on the
    // skill list named in m_Work and the call is given the combo vector.
    BuildSkillListAndSkillItems(&m_vListItems, &m_vSkillItems, m_Work.m_nSkillList, this, &m_vCombo,
                                IDC_LEARNSKILL_SKILL);
}

DLG_LEARNSKILL::~DLG_LEARNSKILL()
{
    if (lpLearnSkillDlg == this)
        lpLearnSkillDlg = nullptr;
}

void DLG_LEARNSKILL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    LoadAll();
    // Set last, so that a selection change reported while the controls load does not refill the
    // skill combo.
    m_bInitialised = 1;
}

void DLG_LEARNSKILL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    // Runs before the copy back, and this object must still exist when it returns, because
    // m_lpEntry and m_Work are read below.
    OnOkCancel(wParam, lParam);
    // The entry is replaced as a whole on OK. After Cancel it still holds what it had when the
    // dialog opened, as the controls are bound to m_Work.
    if (wId == IDC_OK && m_lpEntry)
        *m_lpEntry = m_Work;
    else if (wId == IDC_LEARNSKILL_LIST && wCode == CBN_SELCHANGE && m_bInitialised)
        FillSkillCombo(&m_vSkillItems, this, &m_vCombo, IDC_LEARNSKILL_LIST, IDC_LEARNSKILL_SKILL);
}

INT_PTR DLG_LEARNSKILL::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbFriendPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Gives null when memory runs out, so the caller has to check the result.
    return new (std::nothrow) DLG_DBFRIEND(IDD_DB_FRIEND, lpParent, lpWndList);
}

DLG_DBFRIEND::DLG_DBFRIEND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cFriend>(wTemplateId, lpParent, lpWndList, &FriendTable, &cFriend::m_nNo)
{
    lpDbFriendPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBFRIEND, &lpDbFriendPage>;
    // Record 0 is never shown: the table always has one ally to show.
    if (FriendTable.size() < 2)
        FriendTable.resize(2);
    // Taken after the table has its minimum size: an empty table has grown to indices 0 and 1 by
    // now, and index 1 is the first ally shown.
    TakeWorkingCopy();
    ShareTableUntilChanged();
    SetupList(IDC_DBFRIEND_LIST, 1, 1, 999, &FormatUnitRow<cFriend>);
    // Bound to the vector inside the edit record, so the list's commands change the working copy
    // and not FriendTable.
    m_LearnList.m_Setup = {IDC_DBFRIEND_LEARN, 1, 1, nullptr, nullptr, &m_EditData.m_vecLearnSkill, nullptr, nullptr,
                           0, 0, LEARN_SKILL_MAX, 0, 1, 0, &FormatLearnSkillRow};
    SetupControls();
}

DLG_DBFRIEND::~DLG_DBFRIEND()
{
    // The learned-skill dialog has this page as its parent, so it is deleted before the page's
    // members go.
    DeleteWnd(&lpLearnSkillDlg);
    if (lpDbFriendPage == this)
        lpDbFriendPage = nullptr;
}

void DLG_DBFRIEND::SetupControls()
{
    cFriend& r = m_EditData;
    // Adds the value edits that allies share with enemies; only the growth control ids differ from
    // page to page.
    AddUnitValueEdits(m_vEditVal, r, IDC_DBFRIEND_GROWTH, IDC_DBFRIEND_GROWTH_SPIN);

    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_DBUNIT_NAME, &r.m_szName, 13, 12, 1, 1, {0, 0, 0, 0}};

    m_vCheck.resize(8);
    m_vCheck[0].m_Setup = {IDC_DBUNIT_RANDOMNAME, &r.m_bRandomName};
    m_vCheck[1].m_Setup = {IDC_DBFRIEND_REGISTERED, &r.m_bRegistered};
    m_vCheck[2].m_Setup = {IDC_DBFRIEND_HIREAGAIN, &r.m_bHireAgain};
    m_vCheck[3].m_Setup = {IDC_DBFRIEND_NORELEASE, &r.m_bNoRelease};
    m_vCheck[4].m_Setup = {IDC_DBUNIT_RANDOMGROWTH, &r.m_bRandomGrowth};
    m_vCheck[5].m_Setup = {IDC_DBFRIEND_RANDOMSENSE, &r.m_bRandomSense};
    m_vCheck[6].m_Setup = {IDC_DBFRIEND_RANDOMSKILL, &r.m_bRandomSkill};
    m_vCheck[7].m_Setup = {IDC_DBFRIEND_REGENERATE, &r.m_bRegenerate};

    BuildClassItems();
    BuildRandomNameItems(&m_vNameItems);
    m_vNameCombo.resize(1);
    // Item offset 0 here against 1 for the class combo below. The combo keeps the pointer to
    // m_vNameItems, so OnReloaded can refill that vector in place.
    m_vNameCombo[0].m_Setup = {IDC_DBFRIEND_NAMELIST, &r.m_nRandomNameSet, nullptr, &m_vNameItems, 0, nullptr};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_DBUNIT_CLASS, &r.m_nClass, nullptr, &m_vClassItems, 1, nullptr};

    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_DBUNIT_COUNT;
}

void DLG_DBFRIEND::BuildClassItems()
{
    BuildUnitClassItems(&m_vClassItems);
}

void DLG_DBFRIEND::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    InstallList(m_LearnList);
    AttachFrameCtrls();
    AttachCtrls(m_vNameCombo);
    // Needs the list's window, so it has to follow InstallList.
    AddAccelerators(m_LearnList.m_hWnd, IDA_LEARN_LIST);
    m_LearnList.SetAccelIds(LEARN_ACCEL_IDS);
    m_LearnList.SetPopupMenu(IDM_LEARN_LIST, LEARN_MENU_IDS);
    m_LearnList.SetMenuIds(LEARN_MENU_IDS);
    // The base version is named explicitly: the page's own override would add a preview, which is
    // shown once at the end of this method instead.
    DLG_DBRECORDPAGE<cFriend>::OnSetActive();
    m_List.SetCurSel(0, 1);
    m_LearnList.SetCurSel(0, 0);
    LoadAllAfterInstall();
    UpdateControlStates();
    // Until this is set OnCommand ignores notifications, so the selecting and loading above cannot
    // be taken for edits by the user.
    m_bInitialised = 1;
    ShowStatusPreview();
}

void DLG_DBFRIEND::OnSetActive()
{
    // The preview depends on the ally's class, which may have changed on another page in the
    // meantime, so it is renewed each time this page is shown.
    DLG_DBRECORDPAGE<cFriend>::OnSetActive();
    if (m_bInitialised)
        ShowStatusPreview();
}

void DLG_DBFRIEND::OnReloaded()
{
    // Refills the vectors first; the loops then hand the same vectors to the combos again and
    // reload the record's values, so that names changed elsewhere appear. The control states come
    // last.
    BuildClassItems();
    BuildRandomNameItems(&m_vNameItems);
    for (CTRL_COMBO_CLASS<int>& combo : m_vCombo) {
        combo.SetItems(combo.m_Setup.lpStrings, nullptr);
        combo.Load();
    }
    for (CTRL_COMBO_CLASS<int>& combo : m_vNameCombo) {
        combo.SetItems(combo.m_Setup.lpStrings, nullptr);
        combo.Load();
    }
    UpdateControlStates();
}

void DLG_DBFRIEND::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    // Read from the check boxes because OnCommand calls this before StoreChange. With random name
    // ticked and random growth clear, both the name list and the growth edit are enabled.
    const int bRandomName = FindCtrlById(m_vCheck, IDC_DBUNIT_RANDOMNAME)->GetCheck();
    const int bRandomGrowth = FindCtrlById(m_vCheck, IDC_DBUNIT_RANDOMGROWTH)->GetCheck();
    EnableCtrlById(m_vNameCombo, IDC_DBFRIEND_NAMELIST, bRandomName ? 1 : 0);
    EnableCtrlById(m_vEditVal, IDC_DBFRIEND_GROWTH, bRandomGrowth ? 0 : 1);
}

void DLG_DBFRIEND::ShowStatusPreview()
{
    if (m_hWnd)
        ShowStatPreviewOf(m_hWnd, m_EditData);
}

int DLG_DBFRIEND::EditLearnSkill()
{
    // The helper supplies the entry to edit and the lambda makes the dialog for it, with this page
    // as parent. The allocation may give null.
    return EditSubListRow(&lpLearnSkillDlg, m_LearnList, m_EditData.m_vecLearnSkill, [this](cLearnSkill* lpElem) {
        return new (std::nothrow) DLG_LEARNSKILL(IDD_LEARNSKILL, this, m_lpWndList, this, 1, lpElem);
    });
}

int DLG_DBFRIEND::RunLearnListCommand(WORD wId, WORD wCode)
{
    static const DB_SUBLIST_IDS ids = {IDC_DBFRIEND_LEARN_INSERT, IDC_DBFRIEND_LEARN_EDIT, IDC_DBFRIEND_LEARN_DELETE,
                                       IDC_DBFRIEND_LEARN};
    // The edit command comes back through the lambda, so an OK in the dialog counts as a change
    // just as an insert or delete does.
    return RunSubListCommand(m_LearnList, ids, wId, wCode, [this] { return EditLearnSkill(); });
}

void DLG_DBFRIEND::ReloadForRecord()
{
    RefreshExcept(0, &m_List);
    ShowStatusPreview();
}

void DLG_DBFRIEND::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    // At most one of the two lists acts on a command. A record-list command changes the edit
    // record, so the controls are loaded again; a learned-skill command changes a part of that
    // record.
    if (RunListCommand(wId, wCode)) {
        ReloadForRecord();
    } else if (RunLearnListCommand(wId, wCode)) {
        // Applies the changed skills as a change of the current ally, since they are stored inside
        // the edit record.
        m_List.ApplyCurrent();
    }
    UpdateControlStates();
    // The preview is worked out again only when the command really altered the record, and after
    // the new value is in it.
    if (StoreChange(wParam))
        ShowStatusPreview();
    RedrawList();
    SendChanged();
}

INT_PTR DLG_DBFRIEND::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Runs for every message before the page looks at it; the result is passed on to the record
    // page unless the learned-skill list claims a context menu.
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CONTEXTMENU && OnSubListContextMenu(this, m_LearnList, wParam, lParam))
        return TRUE;
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
