// Window tests of the skill-list page: rows and fields, the enabling rules, the count limits, the cleared list, categories and slots with the category fix-up, Apply numbering the lists, and the category and slot dialogs.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbCategSlotDialogs.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbSkillPage.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/KeyHook.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_db_categ.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_ptval.h"
#include "resources/generated/ids_db_slot.h"

namespace dbskilllist_gui_test {

using namespace dbunit_test;
using namespace graphic_test;

namespace {

// Text of the row that closes the lists here. It comes after the records, so a list with n records
// has n + 1 rows; it holds no record but can be selected, and the paste and insert tests use it as
// the place for adding at the end.
const std::string SEPARATOR(64, '-');

// Skill lists "剣技" (category 斬) and "魔法" (categories 火 and 水, and a
// second slot on 火 and 水) of the unit fixture, party values 1 "資金" and 2 "名声".
class DbSkillListWindowTest : public DbUnitWindowTest
{
protected:
    // The base set-up has to run first: the lines below write into SkillListTable[1], which must
    // already be there. The tables are filled before the page opens, so the page takes them in
    // with its first load.
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        // Puts a canned answer in place of the count prompt, so the count buttons never wait for a
        // user. The old asker is kept for TearDown.
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        s_nCountAnswer = 0;
        // Entry 0 gets no name here. The combo's first item is value 1, shown as "001 資金", so
        // combo item n stands for value n + 1.
        Database.m_vecPtVal.resize(3);
        Database.m_vecPtVal[1].m_szName = "資金";
        Database.m_vecPtVal[2].m_szName = "名声";
        cSlot slot;
        // With the any-category switch off, the slot's row lists its conditions instead of 無制限.
        // The first condition keeps its default category 0 and the second names 1, which gives the
        // row "2 火 水 ".
        slot.m_bAnyCateg = 0;
        slot.m_vecAcqCond.resize(2);
        slot.m_vecAcqCond[1].m_nCateg = 1;
        SkillListTable[1].m_vecSlot.push_back(slot);
    }
    // Undoes SetUp in reverse order, so the replaced asker does not outlive the test.
    void TearDown() override
    {
        SetListCountAsker(m_pfnOldAsker);
        DbUnitWindowTest::TearDown();
    }
    // Opens the database sheet at page 3 and checks that the window shown is the skill-list page.
    // A failed ASSERT leaves just this helper, not the calling test. Tests that need other table
    // contents set them before this call, because the page edits its own copy, m_vecWork, from
    // then on.
    void OpenPage()
    {
        Open(3);
        ASSERT_NE(lpDbSkillListPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbSkillListPage->m_hWnd);
    }
    // A key or menu command of a list, sent while the list has the focus.
    void ListCommand(int nListId, WORD wCommand)
    {
        // The command carries no list id, so the focus is what ties it to a list.
        SetFocus(Item(nListId));
        Command(wCommand, 0);
    }
    // Reads the page's working copy, not SkillListTable; the two differ between an edit and Apply.
    // The reference points into m_vecWork, so take it again after a step that may resize or reload
    // that vector.
    const cSkillList& Work(int n) const { return lpDbSkillListPage->m_vecWork.At(n); }
    std::string Text(int nId) const { return ItemText(m_hPage, nId); }
    bool Ticked(int nId) const { return SendMessageA(Item(nId), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // Stands in for the count prompt: hands back s_nCountAnswer and returns 1 for a confirmed
    // answer. It ignores the limits it is passed, so a number out of range reaches the page's own
    // check.
    static int AnswerCount(DLG_CLASS*, int* lpnValue, int, int, const char*)
    {
        *lpnValue = s_nCountAnswer;
        return 1;
    }
    // Static because the asker is a plain function pointer with no fixture object behind it. It is
    // shared between tests, so SetUp sets it back to 0.
    static inline int s_nCountAnswer = 0;
    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

// Checks the first list, which is selected on opening, then picks the second to see that the name,
// categories and slots all follow the selection.
TEST_F(DbSkillListWindowTest, ThePageShowsTheListsTheirCategoriesSlotsAndFields)
{
    OpenPage();
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST), (std::vector<std::string>{"1 剣技", "2 魔法", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 斬", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{"1 無制限", SEPARATOR}));
    EXPECT_EQ(Text(IDC_DBSKILLLIST_NAME), "剣技");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_WORD), "スキル");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_CMD1), "覚える");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_CMD7), "戻る");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_LEARNYES), "習得する");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_SELLNO), "やっぱりやめる");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_RESERVENUM), "200");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_SLOTTYPE), "スロット数とカテゴリーの制限無し");
    EXPECT_EQ(Text(IDC_DBSKILLLIST_TRADEVAL), "001 資金");
    EXPECT_TRUE(Ticked(IDC_DBSKILLLIST_CMD1_ON));
    EXPECT_TRUE(Ticked(IDC_DBSKILLLIST_SCENE10));

    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    EXPECT_EQ(Text(IDC_DBSKILLLIST_NAME), "魔法");
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 火", "2 水", SEPARATOR}));
    // A slot row puts a space after each category name, so the expected text ends in a space.
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{"1 無制限", "2 火 水 ", SEPARATOR}));
}

// Walks a table of check boxes and the controls they govern. The selling words have no check box
// of their own, so they must stay enabled through all the steps.
TEST_F(DbSkillListWindowTest, EachCheckBoxEnablesItsEditsAndTheSellingWordsStayEnabled)
{
    OpenPage();
    const struct
    {
        int nCheck;
        std::vector<int> vTargets;
    } rules[] = {
        {IDC_DBSKILLLIST_RESERVE, {IDC_DBSKILLLIST_RESERVENUM, IDC_DBSKILLLIST_RESERVENUM_SPIN}},
        {IDC_DBSKILLLIST_SENSESTATUS, {IDC_DBSKILLLIST_WORD}},
        {IDC_DBSKILLLIST_CMD1_ON, {IDC_DBSKILLLIST_CMD1}},
        {IDC_DBSKILLLIST_CMD2_ON, {IDC_DBSKILLLIST_CMD2}},
        {IDC_DBSKILLLIST_CMD3_ON, {IDC_DBSKILLLIST_CMD3}},
        {IDC_DBSKILLLIST_CMD4_ON, {IDC_DBSKILLLIST_CMD4}},
        {IDC_DBSKILLLIST_CMD5_ON, {IDC_DBSKILLLIST_CMD5}},
        {IDC_DBSKILLLIST_CMD6_ON, {IDC_DBSKILLLIST_CMD6}},
        {IDC_DBSKILLLIST_CMD7_ON, {IDC_DBSKILLLIST_CMD7}},
        {IDC_DBSKILLLIST_CONFIRMLEARN, {IDC_DBSKILLLIST_LEARNYES, IDC_DBSKILLLIST_LEARNNO}},
        {IDC_DBSKILLLIST_CONFIRMFORGET, {IDC_DBSKILLLIST_FORGETYES, IDC_DBSKILLLIST_FORGETNO}},
    };
    for (const auto& rule : rules) {
        // Off, on, off covers both directions whatever the starting state, and leaves the box off.
        // The checks after the loop rely on that last 0.
        for (int bOn : {0, 1, 0}) {
            Check(rule.nCheck, bOn);
            for (int nTarget : rule.vTargets)
                EXPECT_EQ(IsWindowEnabled(Item(nTarget)) != 0, bOn != 0) << rule.nCheck << " -> " << nTarget;
            EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBSKILLLIST_SELLYES)));
            EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBSKILLLIST_SELLNO)));
        }
    }
    // The values behind disabled edits stay in the record.
    EXPECT_EQ(Work(0).m_bReserve, 0);
    // The number was behind a disabled edit at the end, yet still reads 200: switching a feature
    // off changes its flag and leaves its value for when it is switched on again.
    EXPECT_EQ(Work(0).m_nReserveNum, 200);
    EXPECT_EQ(Work(0).m_vecOrgCmd[0].m_bEnable, 0);
    EXPECT_EQ(Work(0).m_vecOrgCmd[0].m_szText, "覚える");
}

// Of the three slot types, item 0 alone enables the slot controls. The changes of type must not
// touch the stored slots.
TEST_F(DbSkillListWindowTest, TheSlotTypeEnablesTheSlotListAndItsButtonsAndKeepsTheSlots)
{
    OpenPage();
    const int SLOT_CTRLS[] = {IDC_DBSKILLLIST_SLOT, IDC_DBSKILLLIST_SLOT_NEW, IDC_DBSKILLLIST_SLOT_EDIT,
                              IDC_DBSKILLLIST_SLOT_CLEAR, IDC_DBSKILLLIST_SLOT_COUNT};
    // Item 0 comes twice, so the controls are seen to come back after type 1 has disabled them,
    // not just to start enabled.
    const struct
    {
        int nItem;
        bool bEnabled;
    } steps[] = {{0, true}, {1, false}, {0, true}, {2, false}};
    for (const auto& step : steps) {
        PickCombo(m_hPage, IDC_DBSKILLLIST_SLOTTYPE, step.nItem);
        Pump();
        EXPECT_EQ(Work(0).m_nSlotType, step.nItem);
        for (int nId : SLOT_CTRLS)
            EXPECT_EQ(IsWindowEnabled(Item(nId)) != 0, step.bEnabled) << step.nItem << " " << nId;
    }
    // The type is now 2 and the slot controls are disabled, but the slot the list started with is
    // still there.
    EXPECT_EQ(Work(0).m_vecSlot.size(), 1u);
}

// The limits are 1 to 16 lists, 1 to 99 categories and, through the count button, 1 to 99 slots.
// The first list starts at the upper limits and the second at one category and one slot. A refusal
// beeps once and leaves the data alone, so the running beep total shows that each attempt was
// refused.
TEST_F(DbSkillListWindowTest, CountsAreRefusedAtTheirLimitsAndTheDataStays)
{
    SkillListTable.resize(16);
    SkillListTable[0].m_vecCateg.resize(99);
    SkillListTable[0].m_vecSlot.resize(99);
    SkillListTable[1].m_vecCateg.resize(1);
    SkillListTable[1].m_vecSlot.resize(1);
    SkillListTable[1].m_nSlotType = 0;  // a disabled slot list takes no keys
    OpenPage();
    // Counting starts after the page is open, so beeps from the opening cannot shift the totals.
    s_nBeeps = 0;

    Command(IDC_DBSKILLLIST_NEW, BN_CLICKED);
    // 17 is one above the upper limit and 0 one below the lower. With the refused New before them
    // that makes three beeps.
    for (int n : {17, 0}) {
        s_nCountAnswer = n;
        Command(IDC_DBSKILLLIST_COUNT, BN_CLICKED);
    }
    EXPECT_EQ(s_nBeeps, 3);
    EXPECT_EQ(lpDbSkillListPage->m_vecWork.size(), 16u);

    Command(IDC_DBSKILLLIST_CATEG_NEW, BN_CLICKED);
    Command(IDC_DBSKILLLIST_SLOT_NEW, BN_CLICKED);
    // The two New buttons bring the total from 3 to 5; two out-of-range numbers on two count
    // buttons add four more, which gives 9.
    for (int n : {100, 0}) {
        s_nCountAnswer = n;
        Command(IDC_DBSKILLLIST_CATEG_COUNT, BN_CLICKED);
        Command(IDC_DBSKILLLIST_SLOT_COUNT, BN_CLICKED);
    }
    EXPECT_EQ(s_nBeeps, 9);
    EXPECT_EQ(Work(0).m_vecCateg.size(), 99u);
    EXPECT_EQ(Work(0).m_vecSlot.size(), 99u);

    // The last category and the last slot cannot be cut.
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    // A real row is selected first, so the refusal comes from the one-entry limit and not from the
    // separator row.
    SelectRow(IDC_DBSKILLLIST_CATEG, 0);
    ListCommand(IDC_DBSKILLLIST_CATEG, 40040);
    EXPECT_EQ(s_nBeeps, 10);
    SelectRow(IDC_DBSKILLLIST_SLOT, 0);
    // The slot list has its own cut command, different from the 40040 of the category list and the
    // 40030 of the skill lists.
    ListCommand(IDC_DBSKILLLIST_SLOT, 40101);
    EXPECT_EQ(s_nBeeps, 11);
    EXPECT_EQ(Work(1).m_vecCateg.size(), 1u);
    EXPECT_EQ(Work(1).m_vecCateg[0].m_szName, "火");
    EXPECT_EQ(Work(1).m_vecSlot.size(), 1u);
}

// Clear empties a list's contents but not its shape: seven commands, eleven scenes and one
// category remain. The controls are tied to these entries by position, so later edits need them to
// exist.
TEST_F(DbSkillListWindowTest, AClearedListKeepsItsFixedEntriesAndTakesEditsIntoThem)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    Command(IDC_DBSKILLLIST_CLEAR, BN_CLICKED);
    const cSkillList& cleared = Work(1);
    EXPECT_EQ(cleared.m_szName, "");
    EXPECT_EQ(cleared.m_vecOrgCmd.size(), 7u);
    EXPECT_EQ(cleared.m_vecScene.size(), 11u);
    ASSERT_EQ(cleared.m_vecCateg.size(), 1u);
    // A cleared category has rate 0.0, unlike a new one, which starts at 1.0.
    EXPECT_EQ(cleared.m_vecCateg[0].m_dRate, 0.0);
    // Clear removes the slots altogether, although the count button refuses 0. The slot list then
    // shows just its separator.
    EXPECT_TRUE(cleared.m_vecSlot.empty());
    EXPECT_TRUE(cleared.m_vecSkill.empty());
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST)[1], "2 ");
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 ", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{SEPARATOR}));
    EXPECT_EQ(Text(IDC_DBSKILLLIST_CMD1), "");
    EXPECT_FALSE(Ticked(IDC_DBSKILLLIST_CMD1_ON));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBSKILLLIST_CMD1)));
    EXPECT_FALSE(Ticked(IDC_DBSKILLLIST_SCENE0));

    // Edits after the clear go into the kept entries.
    Check(IDC_DBSKILLLIST_CMD3_ON, 1);
    // Clear had unticked the commands, and an unticked command's edit is disabled, so the box is
    // ticked before the text is typed.
    TypeText(IDC_DBSKILLLIST_CMD3, "装備");
    Check(IDC_DBSKILLLIST_SCENE10, 1);
    TypeText(IDC_DBSKILLLIST_SELLNO, "やめる");
    TypeText(IDC_DBSKILLLIST_NAME, "空");
    // Command controls are numbered from 1 and the vector from 0, so CMD3 lands in entry 2. Scene
    // controls are numbered from 0, so SCENE10 is entry 10.
    EXPECT_EQ(Work(1).m_vecOrgCmd[2].m_szText, "装備");
    EXPECT_EQ(Work(1).m_vecOrgCmd[2].m_bEnable, 1);
    EXPECT_EQ(Work(1).m_vecScene[10], 1);
    // In the pairs of answers the yes text is entry 0 and the no text entry 1.
    EXPECT_EQ(Work(1).m_vecSellCmd[1].m_szText, "やめる");

    Apply();
    // Reads the file back into a separate vector, so the checks see what was written to disk and
    // not what the page holds in memory.
    VECTOR_CLASS<cSkillList> vList;
    ASSERT_EQ(LoadTableFile(vList, "data\\database\\Skill.dat"), 1);
    ASSERT_EQ(vList.size(), 2u);
    EXPECT_EQ(vList[1].m_szName, "空");
    EXPECT_EQ(vList[1].m_vecOrgCmd[2].m_szText, "装備");
    EXPECT_EQ(vList[1].m_vecCateg.size(), 1u);
    // After Apply the page reloads from the saved table and shows the list again.
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    EXPECT_EQ(Text(IDC_DBSKILLLIST_CMD3), "装備");
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST)[1], "2 空");
}

// Cuts the first of three lists and pastes it at the end, then checks that Apply gives m_nNo from
// the final order.
TEST_F(DbSkillListWindowTest, ApplyNumbersTheListsByTheirPlacesAfterCutAndPaste)
{
    SkillListTable.resize(3);
    SkillListTable[2].m_szName = "盾技";
    // All three start with the same wrong number, so a number that Apply failed to set would show
    // up as 7.
    for (int i = 0; i < 3; ++i)
        SkillListTable[i].m_nNo = 7;
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 0);
    // After the cut two lists are left, at rows 0 and 1, so row 2 in the next step is the
    // separator.
    ListCommand(IDC_DBSKILLLIST_LIST, 40030);
    SelectRow(IDC_DBSKILLLIST_LIST, 2);  // the separator row: paste at the end
    ListCommand(IDC_DBSKILLLIST_LIST, 40032);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST), (std::vector<std::string>{"1 魔法", "2 盾技", "3 剣技", SEPARATOR}));
    Apply();
    VECTOR_CLASS<cSkillList> vList;
    ASSERT_EQ(LoadTableFile(vList, "data\\database\\Skill.dat"), 1);
    ASSERT_EQ(vList.size(), 3u);
    const char* NAMES[] = {"魔法", "盾技", "剣技"};
    // The stored number counts from 0 while the rows on the page count from 1: 魔法 is shown as 1
    // and saved with m_nNo 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vList[i].m_szName, NAMES[i]);
        EXPECT_EQ(vList[i].m_nNo, i);
    }
}

// Slot conditions hold category indexes, so shrinking the category list can leave them pointing
// past its end. The page then sets such an index to 0 instead of dropping the condition.
TEST_F(DbSkillListWindowTest, NewCategoriesHaveRateOneAndFewerCategoriesMoveSlotConditionsToTheFirst)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    Command(IDC_DBSKILLLIST_CATEG_NEW, BN_CLICKED);
    ASSERT_EQ(Work(1).m_vecCateg.size(), 3u);
    EXPECT_EQ(Work(1).m_vecCateg[2].m_dRate, 1.0);
    // Clear hits entry 2, the one just added, so New leaves its row selected.
    Command(IDC_DBSKILLLIST_CATEG_CLEAR, BN_CLICKED);
    EXPECT_EQ(Work(1).m_vecCateg[2].m_dRate, 0.0);

    // Slot 2 names 火 and 水; with 火 alone it names 火 twice.
    s_nCountAnswer = 1;
    // Going from three categories to one leaves index 0 as the last valid one. The second
    // condition held 1 and becomes 0, so the row reads 火 twice and still has two conditions.
    Command(IDC_DBSKILLLIST_CATEG_COUNT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 火", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{"1 無制限", "2 火 火 ", SEPARATOR}));
    EXPECT_EQ(Work(1).m_vecSlot[1].m_vecAcqCond[1].m_nCateg, 0);
    // Growing the list again adds categories with rate 1.0 but does not bring the old condition
    // back: the index was rewritten, not hidden.
    s_nCountAnswer = 3;
    Command(IDC_DBSKILLLIST_CATEG_COUNT, BN_CLICKED);
    EXPECT_EQ(Work(1).m_vecCateg[2].m_dRate, 1.0);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 火 火 ");
}

// New, Clear and Count have to agree on what a default slot is: any category accepted, every
// symbol shown, no conditions. The row text 無制限 comes from the first of these.
TEST_F(DbSkillListWindowTest, SlotsAreAddedClearedAndCountedAsDefaultSlots)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    SelectRow(IDC_DBSKILLLIST_SLOT, 1);
    Command(IDC_DBSKILLLIST_SLOT_CLEAR, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{"1 無制限", "2 無制限", SEPARATOR}));
    const cSlot& cleared = Work(1).m_vecSlot[1];
    EXPECT_EQ(cleared.m_bAnyCateg, 1);
    EXPECT_EQ(cleared.m_bShowAllSymbol, 1);
    EXPECT_TRUE(cleared.m_vecAcqCond.empty());
    Command(IDC_DBSKILLLIST_SLOT_NEW, BN_CLICKED);
    // New has made three slots; the count of 5 then adds two more at the end.
    s_nCountAnswer = 5;
    Command(IDC_DBSKILLLIST_SLOT_COUNT, BN_CLICKED);
    EXPECT_EQ(Work(1).m_vecSlot.size(), 5u);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[4], "5 無制限");
}

TEST_F(DbSkillListWindowTest, EditedFieldsReachSkillDatAtApply)
{
    OpenPage();
    TypeText(IDC_DBSKILLLIST_NAME, "剣術");
    TypeText(IDC_DBSKILLLIST_WORD, "技");
    TypeText(IDC_DBSKILLLIST_RESERVENUM, "12");
    // Item 1 is the second party value, so the saved m_nTradeVal is 2: the record stores the
    // value's number and not the combo's index.
    PickCombo(m_hPage, IDC_DBSKILLLIST_TRADEVAL, 1);
    Check(IDC_DBSKILLLIST_SCENE4, 0);
    Check(IDC_DBSKILLLIST_TESTOBTAIN, 1);
    TypeText(IDC_DBSKILLLIST_FORGETYES, "捨てる");
    // The row follows the typed name at once, while SkillListTable keeps the old name until Apply.
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST)[0], "1 剣術");
    EXPECT_EQ(SkillListTable[0].m_szName, "剣技");
    Apply();
    VECTOR_CLASS<cSkillList> vList;
    ASSERT_EQ(LoadTableFile(vList, "data\\database\\Skill.dat"), 1);
    const cSkillList& list = vList[0];
    EXPECT_EQ(list.m_szName, "剣術");
    EXPECT_EQ(list.m_szWord, "技");
    EXPECT_EQ(list.m_nReserveNum, 12);
    EXPECT_EQ(list.m_nTradeVal, 2);
    EXPECT_EQ(list.m_vecScene[SKILL_SCENE_MAP], 0);
    // No step touches this scene entry, so its 1 has to pass unchanged through the page and the
    // file.
    EXPECT_EQ(list.m_vecScene[SKILL_SCENE_UNEDITED], 1);
    EXPECT_EQ(list.m_bTestObtainAll, 1);
    EXPECT_EQ(list.m_vecForgetCmd[0].m_szText, "捨てる");
}

// ---------------------------------------------------------------------------
// The category and slot dialogs
// ---------------------------------------------------------------------------

std::vector<std::string> DialogRows(HWND hDlg, int nId)
{
    std::vector<std::string> v;
    HWND hList = GetDlgItem(hDlg, nId);
    // Both a missing control and an LB_ERR answer of -1 end in an empty vector, so a wrong id
    // shows up as a mismatch in the comparison.
    const int nCount = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
        v.push_back(ListRow(hList, i));
    return v;
}
// Makes nRow the sole selected row of a multiple-selection list box, which is the kind LB_SETSEL
// works on. The old selection is cleared first, through index -1, because selecting a row does not
// deselect the others.
void SelectDialogRow(HWND hDlg, int nId, int nRow)
{
    SendDlgItemMessageA(hDlg, nId, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(hDlg, nId, LB_SETSEL, TRUE, nRow);
    SendDlgItemMessageA(hDlg, nId, LB_SETCARETINDEX, nRow, 0);
    // A list box does not send LBN_SELCHANGE when its selection is set by message, so the dialog
    // is told by hand.
    SendCommand(hDlg, nId, LBN_SELCHANGE);
}
// IsWindowEnabled also returns 0 for a null handle, so a missing control reads as disabled here.
bool ItemEnabled(HWND hDlg, int nId) { return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0; }

// The steps queue up, and each dialog that opens takes the next one. The order of the four pushes
// must therefore match the four openings below: button, double click, button, button.
TEST_F(DbSkillListWindowTest, TheCategoryDialogStoresOnOkOnly)
{
    // Symbols are cells of 16 by 16, so a 64 by 48 sheet has 4 columns and 3 rows: the 12 items
    // the symbol combo must offer.
    MakeSheet(EditorPicture[EPIC_SYMBOL], 64, 48);
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    SelectRow(IDC_DBSKILLLIST_CATEG, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ItemText(hDlg, IDC_CATEG_NAME), "水");
        EXPECT_EQ(ItemText(hDlg, IDC_CATEG_RATE), "1.0");
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_CATEG_SYMBOL, CB_GETCOUNT, 0, 0), 12);
        SetDlgItemTextA(hDlg, IDC_CATEG_NAME, "氷");
        PickCombo(hDlg, IDC_CATEG_SYMBOL, 5);
        // The rate keeps one decimal, so 12.34 is stored as 12.3.
        SetDlgItemTextA(hDlg, IDC_CATEG_RATE, "12.34");
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_CATEG_NAME, "雷");
        SetDlgItemTextA(hDlg, IDC_CATEG_RATE, "3");
        PressCancel(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_CATEG_RATE, "150");
        // Closing the window counts as Cancel: the 150 typed here is dropped and the rate stays
        // 12.3.
        SendMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        // The same 150, now with OK, is held to the upper limit and stored as 99.9.
        SetDlgItemTextA(hDlg, IDC_CATEG_RATE, "150");
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLLIST_CATEG_EDIT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 火", "2 氷", SEPARATOR}));
    // Slot rows spell out category names, so renaming a category must redraw the slot list too.
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 火 氷 ");
    EXPECT_EQ(Work(1).m_vecCateg[1].m_szName, "氷");
    EXPECT_EQ(Work(1).m_vecCateg[1].m_nSymbol, 5);
    EXPECT_DOUBLE_EQ(Work(1).m_vecCateg[1].m_dRate, 12.3);
    Command(IDC_DBSKILLLIST_CATEG, LBN_DBLCLK);
    Command(IDC_DBSKILLLIST_CATEG_EDIT, BN_CLICKED);
    EXPECT_EQ(Work(1).m_vecCateg[1].m_szName, "氷");
    EXPECT_DOUBLE_EQ(Work(1).m_vecCateg[1].m_dRate, 12.3);
    Command(IDC_DBSKILLLIST_CATEG_EDIT, BN_CLICKED);
    EXPECT_DOUBLE_EQ(Work(1).m_vecCateg[1].m_dRate, 99.9);
    EXPECT_TRUE(g_DialogSteps.empty());
    // The separator row opens nothing.
    SelectRow(IDC_DBSKILLLIST_CATEG, 2);
    Command(IDC_DBSKILLLIST_CATEG_EDIT, BN_CLICKED);
    // Four dialogs were expected and four opened, so the click on the separator row added none.
    EXPECT_EQ(g_DialogTemplates.size(), 4u);
    // The symbol sheet is global and would otherwise still be loaded for the next test.
    EditorPicture[EPIC_SYMBOL].Release();
}

TEST_F(DbSkillListWindowTest, TheCategoryNameHoldsOneCharacter)
{
    OpenPage();
    g_DialogSteps.push_back([](HWND hDlg) {
        // An edit control's own length limit does not apply to text set by SetDlgItemTextA, so
        // this checks that the dialog itself cuts the text, and does so before OK.
        SetDlgItemTextA(hDlg, IDC_CATEG_NAME, "剣魔");
        EXPECT_EQ(ItemText(hDlg, IDC_CATEG_NAME), "剣");
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLLIST_CATEG_EDIT, BN_CLICKED);
    EXPECT_EQ(Work(0).m_vecCateg[0].m_szName, "剣");
}

// The symbol previews draw the chosen cell enlarged, and nothing from a
// picture narrower than one cell.
TEST_F(DbSkillListWindowTest, TheSymbolPreviewsDrawTheCellAndNothingFromANarrowPicture)
{
    OpenPage();
    // 64 pixels hold four cells of 16 side by side, while 8 is less than one cell, so no symbol
    // can be taken from the second sheet.
    for (int nWidth : {64, 8}) {
        EditorPicture[EPIC_SYMBOL].Release();
        MakeSheet(EditorPicture[EPIC_SYMBOL], nWidth, 48);
        cCateg categ;
        categ.m_nSymbol = 5;
        // The dialog is built directly and opened without a modal loop, so its preview surface can
        // be read while it is open. It must be closed by hand.
        DLG_CATEG dlg(IDD_CATEG, nullptr, &m_List, nullptr, 0, &categ);
        ASSERT_EQ(dlg.Create(0, 1), 1);
        const cDibSurface& view = dlg.m_vPicture[0].m_DrawSurface;
        ASSERT_EQ(view.GetWidth(), 32);
        if (nWidth == 64) {
            // Symbol 5: column 1, row 1 of four cells to a row, twice as large.
            EXPECT_EQ(PixelAt(view, 0, 0), SourceColour(16, 16));
            // The preview is 32 pixels wide for a 16-pixel cell, so its pixel 31 comes from cell
            // pixel 15, and 16 + 15 = 31 in the sheet.
            EXPECT_EQ(PixelAt(view, 31, 31), SourceColour(31, 31));
        } else {
            EXPECT_TRUE(IsAll(view, RGB(0, 0, 0)));
        }
        dlg.Close(0);

        cSlot slot;
        slot.m_nEmptySymbol = 5;
        VECTOR_CLASS<cCateg> vCateg(1);
        DLG_SLOT slotDlg(IDD_SLOT, nullptr, &m_List, nullptr, 0, &slot, &vCateg);
        ASSERT_EQ(slotDlg.Create(0, 1), 1);
        const cDibSurface& small = slotDlg.m_vPicture[0].m_DrawSurface;
        // The slot dialog's preview is as large as the cell, so its pixel 15 maps straight to
        // sheet pixel 16 + 15 = 31.
        ASSERT_EQ(small.GetWidth(), 16);
        if (nWidth == 64)
            EXPECT_EQ(PixelAt(small, 15, 15), SourceColour(31, 31));
        else
            EXPECT_TRUE(IsAll(small, RGB(0, 0, 0)));
        slotDlg.Close(0);
    }
    EditorPicture[EPIC_SYMBOL].Release();
}

// The dialog works on its own condition list, m_vecCond, and hands it over at OK. The first step
// edits and accepts; the second makes similar edits and cancels, so they must leave no trace.
TEST_F(DbSkillListWindowTest, TheSlotDialogInsertsAndDeletesConditionsAndStoresOnOk)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    SelectRow(IDC_DBSKILLLIST_SLOT, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(DialogRows(hDlg, IDC_SLOT_CONDS), (std::vector<std::string>{"1 火", "2 水", SEPARATOR}));
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_SLOT_CATEG, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_SLOT_CATEG, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ItemText(hDlg, IDC_SLOT_CATEG), "1 火");
        // "水" before row 1, then "火" at the end (the separator row).
        PickCombo(hDlg, IDC_SLOT_CATEG, 1);
        // Insert goes before the selected row, so choosing row 0 turns 火 水 into 水 火 水. The
        // separator is then row 3, and inserting there appends.
        SelectDialogRow(hDlg, IDC_SLOT_CONDS, 0);
        SendCommand(hDlg, IDC_SLOT_INSERT, BN_CLICKED);
        PickCombo(hDlg, IDC_SLOT_CATEG, 0);
        SelectDialogRow(hDlg, IDC_SLOT_CONDS, 3);
        SendCommand(hDlg, IDC_SLOT_INSERT, BN_CLICKED);
        EXPECT_EQ(DialogRows(hDlg, IDC_SLOT_CONDS),
                  (std::vector<std::string>{"1 水", "2 火", "3 水", "4 火", SEPARATOR}));
        // Deletes the 火 in the middle, which leaves 水 水 火 with the rows numbered afresh.
        SelectDialogRow(hDlg, IDC_SLOT_CONDS, 1);
        SendCommand(hDlg, IDC_SLOT_DELETE, BN_CLICKED);
        EXPECT_EQ(DialogRows(hDlg, IDC_SLOT_CONDS), (std::vector<std::string>{"1 水", "2 水", "3 火", SEPARATOR}));
        // Nothing reaches the page before OK.
        EXPECT_EQ(lpDbSkillListPage->m_EditData.m_vecSlot[1].m_vecAcqCond.size(), 2u);
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        SendCommand(hDlg, IDC_SLOT_INSERT, BN_CLICKED);
        SelectDialogRow(hDlg, IDC_SLOT_CONDS, 0);
        SendCommand(hDlg, IDC_SLOT_DELETE, BN_CLICKED);
        ClickCheck(hDlg, IDC_SLOT_SHOWALL, 0);
        PressCancel(hDlg);
    });
    Command(IDC_DBSKILLLIST_SLOT_EDIT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 水 水 火 ");
    const cSlot& slot = Work(1).m_vecSlot[1];
    ASSERT_EQ(slot.m_vecAcqCond.size(), 3u);
    // The accepted order 水 水 火 is stored as the category indexes 1, 1, 0.
    EXPECT_EQ(slot.m_vecAcqCond[0].m_nCateg, 1);
    EXPECT_EQ(slot.m_vecAcqCond[2].m_nCateg, 0);
    Command(IDC_DBSKILLLIST_SLOT, LBN_DBLCLK);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 水 水 火 ");
    // The cancelled step had unticked this switch, so a 1 shows that Cancel drops the switches as
    // well as the conditions.
    EXPECT_EQ(Work(1).m_vecSlot[1].m_bShowAllSymbol, 1);
    EXPECT_TRUE(g_DialogSteps.empty());
}

// The two switches work in the same way: ticked, each one disables the controls it makes
// pointless. Any category covers the condition controls, show all covers the empty-slot symbol.
TEST_F(DbSkillListWindowTest, TickingTheSlotsChecksDisablesTheirControlsAndKeepsTheValues)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    SelectRow(IDC_DBSKILLLIST_SLOT, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        const int CONDITION_CTRLS[] = {IDC_SLOT_CONDS, IDC_SLOT_CATEG, IDC_SLOT_INSERT, IDC_SLOT_DELETE};
        for (int nId : CONDITION_CTRLS)
            EXPECT_TRUE(ItemEnabled(hDlg, nId)) << nId;
        EXPECT_FALSE(ItemEnabled(hDlg, IDC_SLOT_SYMBOL));  // a new slot shows every symbol
        ClickCheck(hDlg, IDC_SLOT_ANYCATEG, 1);
        ClickCheck(hDlg, IDC_SLOT_SHOWALL, 0);
        for (int nId : CONDITION_CTRLS)
            EXPECT_FALSE(ItemEnabled(hDlg, nId)) << nId;
        EXPECT_TRUE(ItemEnabled(hDlg, IDC_SLOT_SYMBOL));
        // The symbol is picked while its combo is enabled, before show all is ticked again.
        PickCombo(hDlg, IDC_SLOT_SYMBOL, 3);
        ClickCheck(hDlg, IDC_SLOT_SHOWALL, 1);
        EXPECT_FALSE(ItemEnabled(hDlg, IDC_SLOT_SYMBOL));
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLLIST_SLOT_EDIT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 無制限");
    const cSlot& slot = Work(1).m_vecSlot[1];
    EXPECT_EQ(slot.m_bAnyCateg, 1);
    EXPECT_EQ(slot.m_bShowAllSymbol, 1);
    // The row now reads 無制限, yet both conditions are still stored, so unticking the switch later
    // can bring them back into use.
    EXPECT_EQ(slot.m_vecAcqCond.size(), 2u);
}

// The page refuses a category count of 0, so the dialog is built here directly with an empty
// category vector.
TEST_F(DbSkillListWindowTest, WithoutCategoriesInsertBeepsAndAddsNothing)
{
    OpenPage();
    cSlot slot;
    slot.m_bAnyCateg = 0;
    // The condition's default index 0 is already past the end of an empty category list, so the
    // dialog must show a blank name without reading a category.
    slot.m_vecAcqCond.resize(1);
    VECTOR_CLASS<cCateg> vNone;
    DLG_SLOT dlg(IDD_SLOT, nullptr, &m_List, nullptr, 0, &slot, &vNone);
    ASSERT_EQ(dlg.Create(0, 1), 1);
    EXPECT_EQ(SendDlgItemMessageA(dlg.m_hWnd, IDC_SLOT_CATEG, CB_GETCOUNT, 0, 0), 0);
    // The condition past the categories reads empty and keeps its number.
    EXPECT_EQ(DialogRows(dlg.m_hWnd, IDC_SLOT_CONDS), (std::vector<std::string>{"1 ", SEPARATOR}));
    s_nBeeps = 0;
    SendCommand(dlg.m_hWnd, IDC_SLOT_INSERT, BN_CLICKED);
    EXPECT_EQ(s_nBeeps, 1);
    EXPECT_EQ(dlg.m_vecCond.size(), 1u);
    dlg.Close(0);
}

// Ctrl+I in the condition list of the real modal dialog adds one condition.
TEST_F(DbSkillListWindowTest, CtrlIAddsOneCondition)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    SelectRow(IDC_DBSKILLLIST_SLOT, 1);
    // Without a runner the page opens the real modal dialog. The queued steps play no part then,
    // so something must press OK from inside its message loop; the timer below does that.
    SetDbUnitDialogRunner(nullptr);
    // A timer callback is a plain function pointer, so the lambda cannot capture and reports
    // through a static. The separate assignment clears it again if the test runs more than once in
    // the same process.
    static size_t s_nAfterKey = 0;
    s_nAfterKey = 0;
    // The timer is set before the command, since the command does not return until the dialog
    // closes. With no window of its own, it is dispatched by the dialog's message loop.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR idEvent, DWORD) {
        // Stopped first, so the key press is sent once however long the rest takes.
        KillTimer(nullptr, idEvent);
        if (!lpSlotDlg || !lpSlotDlg->m_hWnd)
            return;
        SetFocus(lpSlotDlg->m_CondList.m_hWnd);
        // A sent WM_KEYDOWN does not change the keyboard state, so the hook is told that Ctrl is
        // down. It is set back right afterwards, or later keys would count as Ctrl combinations.
        cHook::SetCtrlState(1);
        SendMessageA(lpSlotDlg->m_hWnd, WM_KEYDOWN, 'I', 0);
        cHook::SetCtrlState(0);
        s_nAfterKey = lpSlotDlg->m_vecCond.size();
        PressOk(lpSlotDlg->m_hWnd);
    });
    Command(IDC_DBSKILLLIST_SLOT_EDIT, BN_CLICKED);
    // The slot starts with two conditions, so 3 means one insertion; a key handled twice would
    // give 4.
    EXPECT_EQ(s_nAfterKey, 3u);
    ASSERT_EQ(Work(1).m_vecSlot[1].m_vecAcqCond.size(), 3u);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 火 水 火 ");
}

// Only what changed a record asks before Cancel drops it: a cancelled dialog,
// a refused count, the skill button or a dialog closed with OK untouched
// change nothing; a switch flipped in the slot dialog does.
TEST_F(DbSkillListWindowTest, OnlyRealChangesCountAsUnsavedEdits)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    SelectRow(IDC_DBSKILLLIST_CATEG, 1);
    g_DialogSteps.push_back([](HWND hDlg) { PressCancel(hDlg); });
    Command(IDC_DBSKILLLIST_CATEG_EDIT, BN_CLICKED);
    // 100 is above the limit of 99, so the count is refused and must not mark the record as
    // edited.
    s_nCountAnswer = 100;
    Command(IDC_DBSKILLLIST_CATEG_COUNT, BN_CLICKED);
    Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    // The skill sheet holds the input until it closes; opening and cancelling it edits nothing.
    ASSERT_NE(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_FALSE(IsWindowEnabled(m_hSheet));
    // Cancel is pressed on the skill sheet itself. Once the messages have been handled, the page
    // has let go of its pointer and both the main sheet and the page take input again.
    SendMessageA(lpDbSkillListPage->m_lpSkillSheet->GetSheetWindow(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    Pump();
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    EXPECT_TRUE(IsWindowEnabled(m_hSheet));
    EXPECT_TRUE(IsWindowEnabled(m_hPage));
    g_DialogSteps.push_back([](HWND hDlg) { PressOk(hDlg); });
    Command(IDC_DBSKILLLIST_SLOT_EDIT, BN_CLICKED);
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    g_DialogSteps.push_back([](HWND hDlg) {
        // Flips the box from whatever state it has, so this step is a real change whatever the
        // slot held before.
        ClickCheck(hDlg, IDC_SLOT_SHOWALL, IsDlgButtonChecked(hDlg, IDC_SLOT_SHOWALL) == BST_CHECKED ? 0 : 1);
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLLIST_SLOT_EDIT, BN_CLICKED);
    EXPECT_TRUE(lpDatabase->HasUnsavedEdits());
}

// After an Apply the page takes the tables again, the party values' names included.
TEST_F(DbSkillListWindowTest, AfterApplyThePartyValueItemsFollowTheirNewNames)
{
    constexpr int PAGE_PTVAL = 6;
    OpenPage();
    SendMessageA(m_hSheet, PSM_SETCURSEL, PAGE_PTVAL, 0);
    Pump();
    // The handle is fetched after the switch, when the party-value page is the current one.
    HWND hValues = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(hValues, nullptr);
    SetDlgItemTextA(hValues, IDC_DBPTVAL_NAME, "金貨");
    Pump();
    Apply();
    SendMessageA(m_hSheet, PSM_SETCURSEL, 3, 0);
    Pump();
    EXPECT_EQ(Text(IDC_DBSKILLLIST_TRADEVAL), "001 金貨");
    // The first list is still the one shown, so the reload did not lose the page's contents.
    EXPECT_EQ(Text(IDC_DBSKILLLIST_NAME), "剣技");
}

// The new list goes into SkillListTable itself as well as into the working copy, so the page has a
// record to show. Unlike a cleared list it has the default command words, though its name and its
// one category are blank.
TEST_F(DbSkillListWindowTest, AnEmptySkillTableGetsOneNewList)
{
    SkillListTable.clear();
    OpenPage();
    ASSERT_EQ(SkillListTable.size(), 1u);
    EXPECT_EQ(lpDbSkillListPage->m_vecWork.size(), 1u);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST), (std::vector<std::string>{"1 ", SEPARATOR}));
    EXPECT_EQ(Text(IDC_DBSKILLLIST_CMD1), "覚える");
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 ", SEPARATOR}));
}

}  // namespace

}  // namespace dbskilllist_gui_test
