// Page 3 of the database sheet, the skill lists: bound options, menu and question words, scenes, the category and slot lists, and the reset that keeps a cleared list whole.
#include "editor/database/DbSkillListPage.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "editor/database/DbCategSlotDialogs.h"
#include "editor/database/DbSkillPage.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/ItemBuilders.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_categ.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_slot.h"

// Edits the skill list records of SkillListTable on a working copy, one selected record at a time
// in m_EditData, with nested lists for that record's categories and slots. Controls point straight
// into m_EditData, so whatever replaces the record must be followed by BindFixedEntries, because
// entries held in vectors may have moved. A command runs through OnCommand, which offers it to the
// record list, then the category list, then the slot list, and afterwards refreshes rows, enabled
// states and the stored change. Slots refer to categories by index, so category changes are
// followed by a repair of those numbers before the record is applied.
DLG_DBSKILLLIST* lpDbSkillListPage = nullptr;

namespace {

constexpr int SKILLLIST_MAX = 16;
constexpr int CATEG_MAX = 99;
constexpr int SLOT_MAX = 99;

// Keys of table 133 and items of menu 171 of the category list, and of
// table 134 and menu 177 of the slot list, in the order cut, copy, paste,
// append, insert, clear, delete.
constexpr WORD IDA_CATEG_LIST = 133;
constexpr WORD IDM_CATEG_LIST = 171;
// Position in the array selects the list command, so the entries must stay in the order given
// above. A 0 means that the command has no id here: insert and delete have neither a key nor a
// menu item, and append has a key but no menu item.
const WORD CATEG_ACCEL_IDS[LIST_COMMAND_COUNT] = {40040, 40035, 40038, 40084, 0, 40085, 0};
const WORD CATEG_MENU_IDS[LIST_COMMAND_COUNT] = {40075, 40076, 40077, 0, 0, 40086, 0};
constexpr WORD IDA_SLOT_LIST = 134;
constexpr WORD IDM_SLOT_LIST = 177;
const WORD SLOT_ACCEL_IDS[LIST_COMMAND_COUNT] = {40101, 40093, 40098, 40104, 0, 40100, 0};
const WORD SLOT_MENU_IDS[LIST_COMMAND_COUNT] = {40088, 40089, 40090, 0, 0, 40133, 0};

// The menu commands: enabled flag and text, command 0 to 6.
const WORD CMD_CHECK_IDS[SKILLLIST_CMD_NUM] = {IDC_DBSKILLLIST_CMD1_ON, IDC_DBSKILLLIST_CMD2_ON,
                                               IDC_DBSKILLLIST_CMD3_ON, IDC_DBSKILLLIST_CMD4_ON,
                                               IDC_DBSKILLLIST_CMD5_ON, IDC_DBSKILLLIST_CMD6_ON,
                                               IDC_DBSKILLLIST_CMD7_ON};
const WORD CMD_TEXT_IDS[SKILLLIST_CMD_NUM] = {IDC_DBSKILLLIST_CMD1, IDC_DBSKILLLIST_CMD2, IDC_DBSKILLLIST_CMD3,
                                              IDC_DBSKILLLIST_CMD4, IDC_DBSKILLLIST_CMD5, IDC_DBSKILLLIST_CMD6,
                                              IDC_DBSKILLLIST_CMD7};
// The two words of the learning, selling and forgetting questions.
const WORD LEARN_WORD_IDS[SKILLLIST_WORD_NUM] = {IDC_DBSKILLLIST_LEARNYES, IDC_DBSKILLLIST_LEARNNO};
const WORD SELL_WORD_IDS[SKILLLIST_WORD_NUM] = {IDC_DBSKILLLIST_SELLYES, IDC_DBSKILLLIST_SELLNO};
const WORD FORGET_WORD_IDS[SKILLLIST_WORD_NUM] = {IDC_DBSKILLLIST_FORGETYES, IDC_DBSKILLLIST_FORGETNO};
// Scene flag k's check box; flag 3 has none.
const WORD SCENE_IDS[SKILL_SCENE_NUM] = {IDC_DBSKILLLIST_SCENE0, IDC_DBSKILLLIST_SCENE1, IDC_DBSKILLLIST_SCENE2, 0,
                                         IDC_DBSKILLLIST_SCENE4, IDC_DBSKILLLIST_SCENE5, IDC_DBSKILLLIST_SCENE6,
                                         IDC_DBSKILLLIST_SCENE7, IDC_DBSKILLLIST_SCENE8, IDC_DBSKILLLIST_SCENE9,
                                         IDC_DBSKILLLIST_SCENE10};

// Check boxes that enable one text or numeric edit each.
struct ENABLE_RULE
{
    WORD wCheck;
    WORD wTarget;
};
// UpdateEnables looks the targets up among the text edits only, which is why the reserve count, a
// numeric edit, is handled there on its own. A check box that governs two edits takes two rows, as
// the learning and forgetting questions do.
const ENABLE_RULE ENABLE_RULES[] = {
    {IDC_DBSKILLLIST_SENSESTATUS, IDC_DBSKILLLIST_WORD},
    {IDC_DBSKILLLIST_CMD1_ON, IDC_DBSKILLLIST_CMD1},
    {IDC_DBSKILLLIST_CMD2_ON, IDC_DBSKILLLIST_CMD2},
    {IDC_DBSKILLLIST_CMD3_ON, IDC_DBSKILLLIST_CMD3},
    {IDC_DBSKILLLIST_CMD4_ON, IDC_DBSKILLLIST_CMD4},
    {IDC_DBSKILLLIST_CMD5_ON, IDC_DBSKILLLIST_CMD5},
    {IDC_DBSKILLLIST_CMD6_ON, IDC_DBSKILLLIST_CMD6},
    {IDC_DBSKILLLIST_CMD7_ON, IDC_DBSKILLLIST_CMD7},
    {IDC_DBSKILLLIST_CONFIRMLEARN, IDC_DBSKILLLIST_LEARNYES},
    {IDC_DBSKILLLIST_CONFIRMLEARN, IDC_DBSKILLLIST_LEARNNO},
    {IDC_DBSKILLLIST_CONFIRMFORGET, IDC_DBSKILLLIST_FORGETYES},
    {IDC_DBSKILLLIST_CONFIRMFORGET, IDC_DBSKILLLIST_FORGETNO},
};
// The slot buttons that follow the slot type, with the slot list.
const WORD SLOT_BUTTON_IDS[] = {IDC_DBSKILLLIST_SLOT_NEW, IDC_DBSKILLLIST_SLOT_EDIT, IDC_DBSKILLLIST_SLOT_CLEAR,
                                IDC_DBSKILLLIST_SLOT_COUNT};

// Only ever grows the vector: entries already there keep their text and flag, and a vector longer
// than nCount is left alone. With 3 entries and nCount 7, four blank ones are added at the end.
// Growing may move the elements, so pointers taken earlier must be set again.
void ResizeCmds(VECTOR_CLASS<cCmd>& vCmd, int nCount)
{
    if (static_cast<int>(vCmd.size()) >= nCount)
        return;
    cCmd blank;
    blank.Reset();
    vCmd.resize(static_cast<size_t>(nCount), blank);
}

}  // namespace

// ---------------------------------------------------------------------------
// Resets and fixed entries
// ---------------------------------------------------------------------------

void LIST_RECORD_RESET<cSkillList>::Reset(cSkillList& rec)
{
    // The plain reset comes first because the later steps build on its result: the fixed entries
    // are filled up, a single blank category is put in, and only then are the references fixed,
    // against the final contents. The one category gives index 0, the fallback of
    // FixSlotCategories, a record to name.
    rec.Reset();
    FitSkillListEntries(rec);
    cCateg categ;
    categ.Reset();
    rec.m_vecCateg.assign(1, categ);
    rec.FixReferences();
}

void LIST_RECORD_RESET<cCateg>::Reset(cCateg& rec)
{
    rec.Reset();
}

// Guarantees the minimum sizes that BindFixedEntries relies on when it takes the address of each
// command, word and scene flag by index. Missing scene flags are added as 0; a record with 4 flags
// gets 7 more to reach 11. Existing entries are kept, so calling this again on a fitted record
// changes nothing.
void FitSkillListEntries(cSkillList& rec)
{
    if (static_cast<int>(rec.m_vecScene.size()) < SKILL_SCENE_NUM)
        rec.m_vecScene.resize(SKILL_SCENE_NUM, 0);
    ResizeCmds(rec.m_vecOrgCmd, SKILLLIST_CMD_NUM);
    ResizeCmds(rec.m_vecLearnCmd, SKILLLIST_WORD_NUM);
    ResizeCmds(rec.m_vecSellCmd, SKILLLIST_WORD_NUM);
    ResizeCmds(rec.m_vecForgetCmd, SKILLLIST_WORD_NUM);
}

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void FormatSlotConditions(std::string& strText, const cSlot& slot, const VECTOR_CLASS<cCateg>& vCateg)
{
    if (slot.m_bAnyCateg) {
        strText = "無制限";
        return;
    }
    // Each condition adds its category's name and a space, so the text ends in a space. With
    // categories A and B, conditions 1 and 5 give "B A ", since 5 is out of range and falls back
    // to category 0.
    strText.clear();
    const int nCategs = static_cast<int>(vCateg.size());
    for (const cAcqCond& cond : slot.m_vecAcqCond) {
        const int nCateg = cond.m_nCateg >= 0 && cond.m_nCateg < nCategs ? cond.m_nCateg : 0;
        // False only when there are no categories, as then even the fallback index 0 names
        // nothing; the condition then adds just its space.
        if (nCateg < nCategs)
            strText += vCateg.At(nCateg).m_szName;
        strText += " ";
    }
}

// Moves category numbers outside 0 to nCategs - 1 to 0 and returns how many were altered. With 2
// categories, conditions 1, 2 and -1 become 1, 0 and 0, and the result is 2. This agrees with the
// fallback in FormatSlotConditions, so a repair does not change what a row shows.
int FixSlotCategories(VECTOR_CLASS<cSlot>& vSlot, int nCategs)
{
    int nChanged = 0;
    for (cSlot& slot : vSlot) {
        // A slot that accepts every category keeps its numbers until the list's own fix-up removes them.
        if (slot.m_bAnyCateg)
            continue;
        for (cAcqCond& cond : slot.m_vecAcqCond) {
            if (cond.m_nCateg >= 0 && cond.m_nCateg < nCategs)
                continue;
            // Reached with a number of 0 only when there are no categories at all; it already
            // holds the fallback and is not counted as a change.
            if (cond.m_nCateg != 0) {
                cond.m_nCateg = 0;
                ++nChanged;
            }
        }
    }
    return nChanged;
}

void FormatSkillListRow(std::string& strText, int32_t, const cSkillList& rec)
{
    strText = rec.m_szName;
}

void FormatCategRow(std::string& strText, int32_t, const cCateg& categ)
{
    strText = categ.m_szName;
}

void FormatSkillSlotRow(std::string& strText, int32_t, const cSlot& slot)
{
    // The row callback gets only the slot, so the category names come from the current page's edit
    // record, including names not yet applied to the table. Without a page the empty list stands
    // in and no names are shown.
    static const VECTOR_CLASS<cCateg> s_vNone;
    FormatSlotConditions(strText, slot, lpDbSkillListPage ? lpDbSkillListPage->m_EditData.m_vecCateg : s_vNone);
}

// Gives 1 to enable, 0 to disable and -1 for a slot type outside 0 to 2, which UpdateEnables takes
// as leaving the slot controls in their present state.
int SlotControlsEnabledFor(int nSlotType)
{
    if (nSlotType == 0)
        return 1;
    if (nSlotType == 1 || nSlotType == 2)
        return 0;
    return -1;
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbSkillListPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // A failed allocation gives a null pointer instead of an exception; the sheet's MakePages
    // checks its makers' results for null and then makes no sheet.
    return new (std::nothrow) DLG_DBSKILLLIST(IDD_DB_SKILLLIST, lpParent, lpWndList);
}

DLG_DBSKILLLIST::DLG_DBSKILLLIST(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cSkillList>(wTemplateId, lpParent, lpWndList, &SkillListTable, &cSkillList::m_nNo)
{
    lpDbSkillListPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSKILLLIST, &lpDbSkillListPage>;
    // The page never shows an empty skill table.
    if (SkillListTable.empty())
        SkillListTable.push_back(cSkillList());
    // Taken after the table has been given its first record, so that the working copy is not empty
    // either.
    TakeWorkingCopy();
    SetupList(IDC_DBSKILLLIST_LIST, 0, 1, SKILLLIST_MAX, &FormatSkillListRow);
    cSkillList& r = m_EditData;
    // The nested lists are bound to the vectors themselves, which are members of m_EditData and
    // keep their address when another record is assigned to it. Only pointers to elements inside
    // the vectors need setting again, and BindFixedEntries does that.
    m_CategList.m_Setup = {IDC_DBSKILLLIST_CATEG, 1, 1, nullptr, nullptr, &r.m_vecCateg, nullptr, nullptr, 1, 1,
                           CATEG_MAX, 0, 1, 0, &FormatCategRow};
    m_SlotList.m_Setup = {IDC_DBSKILLLIST_SLOT, 1, 1, nullptr, nullptr, &r.m_vecSlot, nullptr, nullptr, 1, 1,
                          SLOT_MAX, 0, 1, 0, &FormatSkillSlotRow};
    SetupControls();
    BuildLabelItems(&m_vSlotTypeItems, SkillSlotModeLabels);
    BuildPartyValueItems(&m_vTradeItems);
}

DLG_DBSKILLLIST::~DLG_DBSKILLLIST()
{
    // The dialogs go first, while m_EditData still exists: the category and slot dialogs were
    // given pointers to records inside it.
    DeleteWnd(&lpCategDlg);
    DeleteWnd(&lpSlotDlg);
    DeleteWnd(&m_lpSkillSheet);
    // Cleared only if it still names this page, so that destroying an older page does not take the
    // pointer away from one constructed later.
    if (lpDbSkillListPage == this)
        lpDbSkillListPage = nullptr;
}

// Describes every control of the page once, from the constructor. Fields that lie directly in
// m_EditData get their final address here; entries inside its vectors start with a null pointer,
// which the closing call of BindFixedEntries fills in.
void DLG_DBSKILLLIST::SetupControls()
{
    cSkillList& r = m_EditData;
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_DBSKILLLIST_RESERVENUM, &r.m_nReserveNum, 1, 999, IDC_DBSKILLLIST_RESERVENUM_SPIN, 1};

    // The fixed entries' pointers are set by BindFixedEntries.
    m_vEditStr.resize(2 + SKILLLIST_CMD_NUM + 3 * SKILLLIST_WORD_NUM);
    m_vEditStr[0].m_Setup = {IDC_DBSKILLLIST_NAME, &r.m_szName, 13, 12, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBSKILLLIST_WORD, &r.m_szWord, 7, 6, 1, 1, {0, 0, 0, 0}};
    // Continues after the name and the word at 0 and 1. The commands take the next 7 places and
    // the three questions 2 each, 15 in all, matching the resize above; a new group of edits must
    // be added to both.
    int n = 2;
    for (int i = 0; i < SKILLLIST_CMD_NUM; ++i)
        m_vEditStr[n++].m_Setup = {CMD_TEXT_IDS[i], nullptr, 13, 12, 1, 1, {0, 0, 0, 0}};
    for (const WORD* lpIds : {LEARN_WORD_IDS, SELL_WORD_IDS, FORGET_WORD_IDS}) {
        for (int i = 0; i < SKILLLIST_WORD_NUM; ++i)
            m_vEditStr[n++].m_Setup = {lpIds[i], nullptr, 9, 8, 1, 1, {0, 0, 0, 0}};
    }

    const struct
    {
        WORD wId;
        int32_t* lpValue;
    } FLAGS[] = {
        {IDC_DBSKILLLIST_RESERVE, &r.m_bReserve},
        {IDC_DBSKILLLIST_SHOWSP, &r.m_bShowSP},
        {IDC_DBSKILLLIST_SENSESYMBOL, &r.m_bSenseOnSymbol},
        {IDC_DBSKILLLIST_SENSESTATUS, &r.m_bSenseInStatus},
        {IDC_DBSKILLLIST_SAMEKIND, &r.m_bSameKind},
        {IDC_DBSKILLLIST_RESTOREUSES, &r.m_bRestoreUses},
        {IDC_DBSKILLLIST_STOCKASLEARN, &r.m_bStockAsLearn},
        {IDC_DBSKILLLIST_FORGETDEATH, &r.m_bForgetOnDeath},
        {IDC_DBSKILLLIST_FORGETRELEASE, &r.m_bForgetOnRelease},
        {IDC_DBSKILLLIST_TESTLEARN, &r.m_bTestLearnAll},
        {IDC_DBSKILLLIST_TESTOBTAIN, &r.m_bTestObtainAll},
        {IDC_DBSKILLLIST_FORGETTOSTOCK, &r.m_bForgetToStock},
        {IDC_DBSKILLLIST_CONFIRMLEARN, &r.m_bConfirmLearn},
        {IDC_DBSKILLLIST_CONFIRMFORGET, &r.m_bConfirmForget},
    };
    for (const auto& flag : FLAGS) {
        m_vCheck.push_back(CTRL_CHECK_CLASS<int>());
        m_vCheck.back().m_Setup = {flag.wId, flag.lpValue};
    }
    for (WORD wId : CMD_CHECK_IDS) {
        m_vCheck.push_back(CTRL_CHECK_CLASS<int>());
        // The null value pointer is a placeholder until BindFixedEntries finds the check box by
        // its id; the order in m_vCheck therefore does not matter.
        m_vCheck.back().m_Setup = {wId, nullptr};
    }
    for (WORD wId : SCENE_IDS) {
        if (!wId)
            continue;
        m_vCheck.push_back(CTRL_CHECK_CLASS<int>());
        m_vCheck.back().m_Setup = {wId, nullptr};
    }

    // The combos are given the addresses of the item vectors, which are still empty at this point;
    // the constructor fills them after this method returns.
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_DBSKILLLIST_SLOTTYPE, &r.m_nSlotType, nullptr, &m_vSlotTypeItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_DBSKILLLIST_TRADEVAL, &r.m_nTradeVal, nullptr, &m_vTradeItems, 1, nullptr};

    const WORD BUTTONS[] = {IDC_DBSKILLLIST_COUNT,       IDC_DBSKILLLIST_CATEG_NEW,   IDC_DBSKILLLIST_CATEG_EDIT,
                            IDC_DBSKILLLIST_CATEG_CLEAR, IDC_DBSKILLLIST_CATEG_COUNT, IDC_DBSKILLLIST_SLOT_NEW,
                            IDC_DBSKILLLIST_SLOT_EDIT,   IDC_DBSKILLLIST_SLOT_CLEAR,  IDC_DBSKILLLIST_SLOT_COUNT,
                            IDC_DBSKILLLIST_SKILLS};
    m_vButton.resize(std::size(BUTTONS));
    for (size_t i = 0; i < std::size(BUTTONS); ++i)
        m_vButton[i].m_Setup.wId = BUTTONS[i];
    BindFixedEntries();
}

// Points the edits and check boxes of the commands, words and scenes at the elements of the
// current edit record. It has to run again after each assignment to m_EditData or resize of these
// vectors, since the elements may then lie elsewhere and the controls would read and write through
// stale pointers. Calling it more often than needed does no harm.
void DLG_DBSKILLLIST::BindFixedEntries()
{
    cSkillList& r = m_EditData;
    // Must come before the lookups below, which index up to the fixed counts without checking the
    // sizes.
    FitSkillListEntries(r);
    auto bindText = [this](WORD wId, std::string* lpText) {
        CTRL_EDITSTR_CLASS* lpEdit = FindCtrlById(m_vEditStr, wId);
        if (!lpEdit)
            return;
        // Both the set-up and the control's own pointer are replaced, so that neither keeps the
        // address of an element that has moved.
        lpEdit->m_Setup.lpString = lpText;
        lpEdit->m_lpString = lpText;
    };
    auto bindFlag = [this](WORD wId, int32_t* lpFlag) {
        CTRL_CHECK_CLASS<int>* lpCheck = FindCtrlById(m_vCheck, wId);
        if (!lpCheck)
            return;
        lpCheck->m_Setup.lpValue = lpFlag;
        lpCheck->m_lpValue = lpFlag;
    };
    for (int i = 0; i < SKILLLIST_CMD_NUM; ++i) {
        bindText(CMD_TEXT_IDS[i], &r.m_vecOrgCmd.At(i).m_szText);
        bindFlag(CMD_CHECK_IDS[i], &r.m_vecOrgCmd.At(i).m_bEnable);
    }
    for (int i = 0; i < SKILLLIST_WORD_NUM; ++i) {
        bindText(LEARN_WORD_IDS[i], &r.m_vecLearnCmd.At(i).m_szText);
        bindText(SELL_WORD_IDS[i], &r.m_vecSellCmd.At(i).m_szText);
        bindText(FORGET_WORD_IDS[i], &r.m_vecForgetCmd.At(i).m_szText);
    }
    for (int k = 0; k < SKILL_SCENE_NUM; ++k) {
        // Scene 3 has no check box and its id is 0; its flag stays in the record without being
        // bound to a control.
        if (SCENE_IDS[k])
            bindFlag(SCENE_IDS[k], &r.m_vecScene.At(k));
    }
}

void DLG_DBSKILLLIST::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    // The record list loaded the edit record: the fixed entries' controls point into it again.
    BindFixedEntries();
    InstallList(m_CategList);
    InstallList(m_SlotList);
    AttachFrameCtrls();
    // The nested lists must be installed by now, because their window handles are used for the
    // keys.
    AddAccelerators(m_CategList.m_hWnd, IDA_CATEG_LIST);
    m_CategList.SetAccelIds(CATEG_ACCEL_IDS);
    m_CategList.SetPopupMenu(IDM_CATEG_LIST, CATEG_MENU_IDS);
    m_CategList.SetMenuIds(CATEG_MENU_IDS);
    AddAccelerators(m_SlotList.m_hWnd, IDA_SLOT_LIST);
    m_SlotList.SetAccelIds(SLOT_ACCEL_IDS);
    m_SlotList.SetPopupMenu(IDM_SLOT_LIST, SLOT_MENU_IDS);
    m_SlotList.SetMenuIds(SLOT_MENU_IDS);
    OnSetActive();
    // Selecting the first record may load it into m_EditData, so the fixed entries are bound and
    // the slots' category numbers repaired again below, before the controls are loaded.
    m_List.SetCurSel(0, 1);
    m_CategList.SetCurSel(0, 0);
    m_SlotList.SetCurSel(0, 0);
    BindFixedEntries();
    FixSlotCategories(m_EditData.m_vecSlot, static_cast<int>(m_EditData.m_vecCateg.size()));
    LoadAllAfterInstall();
    UpdateEnables();
    // Set last: until then OnCommand drops the notifications that filling the controls sends, and
    // the sheet's SaveAll does not reload the page.
    m_bInitialised = 1;
}

void DLG_DBSKILLLIST::OnSetActive()
{
    // The current record is copied from the working copy again on every activation, with record 0
    // taken when nothing is selected. The binding below must follow even when no reload is due,
    // because the copy may have moved the vectors' elements.
    int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex < static_cast<int>(m_vecWork.size()))
        m_EditData = m_vecWork.At(nIndex);
    BindFixedEntries();
    if (!m_bReload)
        return;
    // A reload is marked for every page by Apply, after the other pages have committed too. The
    // trade values are therefore rebuilt below along with the record, as their source may have
    // changed outside this page.
    m_bReload = 0;
    // The list first: it takes the table into the working copy and the edit record.
    m_List.Load();
    ReloadForRecord();
    BuildPartyValueItems(&m_vTradeItems);
    CTRL_COMBO_CLASS<int>* lpTrade = FindCtrlById(m_vCombo, IDC_DBSKILLLIST_TRADEVAL);
    if (lpTrade) {
        lpTrade->SetItems(&m_vTradeItems, nullptr);
        lpTrade->Load();
    }
    UpdateEnables();
}

void DLG_DBSKILLLIST::ReloadForRecord()
{
    // Binding and repair come before the refresh, so that the controls read from the present
    // record and the slot rows are built from valid category numbers. The record list is left out
    // of the refresh, as it is what selected or loaded the record.
    BindFixedEntries();
    FixSlotCategories(m_EditData.m_vecSlot, static_cast<int>(m_EditData.m_vecCateg.size()));
    RefreshExcept(0, &m_List);
}

void DLG_DBSKILLLIST::RebuildSlotRows()
{
    // Slot rows are made of category names, so they go out of date when a category is renamed,
    // added or removed, even if no slot was touched. The numbers are repaired first, so the record
    // and its rows agree.
    FixSlotCategories(m_EditData.m_vecSlot, static_cast<int>(m_EditData.m_vecCateg.size()));
    m_SlotList.FillRows();
    m_SlotList.Redraw();
}

void DLG_DBSKILLLIST::ApplyEdit()
{
    m_List.ApplyCurrent();
}

void DLG_DBSKILLLIST::UpdateEnables()
{
    if (!m_hWnd)
        return;
    auto checked = [this](WORD wId) {
        CTRL_CHECK_CLASS<int>* lpCheck = FindCtrlById(m_vCheck, wId);
        // A check box that is not found counts as unchecked, which disables the edits that depend
        // on it.
        return lpCheck && lpCheck->GetCheck() ? 1 : 0;
    };
    EnableCtrlById(m_vEditVal, IDC_DBSKILLLIST_RESERVENUM, checked(IDC_DBSKILLLIST_RESERVE));
    for (const ENABLE_RULE& rule : ENABLE_RULES)
        EnableCtrlById(m_vEditStr, rule.wTarget, checked(rule.wCheck));
    const int bSlots = SlotControlsEnabledFor(FindCtrlById(m_vCombo, IDC_DBSKILLLIST_SLOTTYPE)->GetCurValue());
    if (bSlots >= 0) {
        for (WORD wId : SLOT_BUTTON_IDS)
            EnableCtrlById(m_vButton, wId, bSlots);
        m_SlotList.Enable(bSlots);
    }
}

int DLG_DBSKILLLIST::EditCateg()
{
    m_CategList.m_nLastOp = LIST_OP_EDIT;
    const int nIndex = m_CategList.GetCurDataIndex();
    int nResult = 0;
    if (nIndex >= 0 && nIndex < static_cast<int>(m_EditData.m_vecCateg.size())) {
        // An earlier dialog is dropped before a new one is made, as only one pointer is kept for
        // it. The new one works on the element inside m_vecCateg, so that vector must not be
        // resized while the dialog is open.
        DeleteWnd(&lpCategDlg);
        lpCategDlg = new (std::nothrow)
            DLG_CATEG(IDD_CATEG, this, m_lpWndList, this, 1, &m_EditData.m_vecCateg.At(nIndex));
        nResult = RunDbUnitDialog(&lpCategDlg);
        if (nResult) {
            m_CategList.FillRows();
            m_CategList.Redraw();
        }
    }
    // Runs whatever the dialog's outcome, even when no category was selected.
    RebuildSlotRows();
    return nResult;
}

int DLG_DBSKILLLIST::EditSlot()
{
    m_SlotList.m_nLastOp = LIST_OP_EDIT;
    const int nIndex = m_SlotList.GetCurDataIndex();
    // Without a valid slot the dialog is not opened, and the 0 tells OnCommand that there is
    // nothing to apply. The rows are not refreshed here after an edit; OnCommand does that when
    // the result is not 0.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_EditData.m_vecSlot.size()))
        return 0;
    DeleteWnd(&lpSlotDlg);
    lpSlotDlg = new (std::nothrow) DLG_SLOT(IDD_SLOT, this, m_lpWndList, this, 1, &m_EditData.m_vecSlot.At(nIndex),
                                            &m_EditData.m_vecCateg);
    return RunDbUnitDialog(&lpSlotDlg);
}

// The result decides what OnCommand does next: nonzero makes it rebuild the rows and apply the
// record. A mere change of selection therefore returns 0, while a double click counts as the edit
// button and passes on its result.
int DLG_DBSKILLLIST::RunCategCommand(WORD wId, WORD wCode)
{
    switch (wId) {
    case IDC_DBSKILLLIST_CATEG_NEW:
        return m_CategList.Append();
    case IDC_DBSKILLLIST_CATEG_CLEAR:
        return m_CategList.Clear();
    case IDC_DBSKILLLIST_CATEG_COUNT:
        return m_CategList.AskDataCount();
    case IDC_DBSKILLLIST_CATEG_EDIT:
        return EditCateg();
    case IDC_DBSKILLLIST_CATEG:
        if (wCode == LBN_SELCHANGE)
            m_CategList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            return EditCateg();
        return 0;
    }
    // Other ids, including those of unrelated controls, end up here and are offered to the list as
    // a key command, then as a menu command.
    return m_CategList.OnAccelCommand(wId) || m_CategList.OnMenuCommand(wId) ? 1 : 0;
}

// Mirrors RunCategCommand for the slot list. OnCommand asks it only after the record list and the
// category list have declined the command.
int DLG_DBSKILLLIST::RunSlotCommand(WORD wId, WORD wCode)
{
    switch (wId) {
    case IDC_DBSKILLLIST_SLOT_NEW:
        return m_SlotList.Append();
    case IDC_DBSKILLLIST_SLOT_CLEAR:
        return m_SlotList.Clear();
    case IDC_DBSKILLLIST_SLOT_COUNT:
        return m_SlotList.AskDataCount();
    case IDC_DBSKILLLIST_SLOT_EDIT:
        return EditSlot();
    case IDC_DBSKILLLIST_SLOT:
        if (wCode == LBN_SELCHANGE)
            m_SlotList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            return EditSlot();
        return 0;
    }
    return m_SlotList.OnAccelCommand(wId) || m_SlotList.OnMenuCommand(wId) ? 1 : 0;
}

void DLG_DBSKILLLIST::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    if (wId == IDC_DBSKILLLIST_SKILLS && wCode == BN_CLICKED)
        OpenSkillSheet(this);
    // The three lists are tried in turn and the first nonzero result ends the search. After a
    // record list command the edit record may be a different one, so everything bound to it is
    // loaded again.
    if (RunListCommand(wId, wCode)) {
        ReloadForRecord();
    } else if (RunCategCommand(wId, wCode)) {
        m_CategList.FillRows();
        // The slots are repaired before ApplyEdit, so that the applied record holds no number of a
        // removed category. If 3 categories become 2, a condition on category 2 is set to 0 here
        // and stored that way.
        RebuildSlotRows();
        ApplyEdit();
    } else if (RunSlotCommand(wId, wCode)) {
        RebuildSlotRows();
        ApplyEdit();
    }
    // Runs for each command that gets this far, since any check box or the slot type may have
    // changed what should be enabled.
    UpdateEnables();
    StoreChange(wParam);
    RedrawList();
    SendChanged();
}

INT_PTR DLG_DBSKILLLIST::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    // The category list is asked first and the slot list only if it declines. When either has
    // shown its menu the message ends here, and the record page's own handling does not see it.
    if (uMsg == WM_CONTEXTMENU && (OnSubListContextMenu(this, m_CategList, wParam, lParam) ||
                                   OnSubListContextMenu(this, m_SlotList, wParam, lParam)))
        return TRUE;
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
