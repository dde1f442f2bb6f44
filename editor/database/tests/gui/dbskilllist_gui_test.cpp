// Window tests of the skill-list page: rows and fields, the enabling rules, the count limits, the cleared list, categories and slots with the category fix-up, and Apply numbering the lists.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbSkillListPage.h"
#include "editor/ui/CtrlList.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_db_skilllist.h"

using namespace dbunit_test;

namespace {

const std::string SEPARATOR(64, '-');

// Skill lists "剣技" (category 斬) and "魔法" (categories 火 and 水, and a
// second slot on 火 and 水) of the unit fixture, party values 1 "資金" and 2 "名声".
class DbSkillListWindowTest : public DbUnitWindowTest
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        s_nCountAnswer = 0;
        Database.m_vecPtVal.resize(3);
        Database.m_vecPtVal[1].m_szName = "資金";
        Database.m_vecPtVal[2].m_szName = "名声";
        cSlot slot;
        slot.m_bAnyCateg = 0;
        slot.m_vecAcqCond.resize(2);
        slot.m_vecAcqCond[1].m_nCateg = 1;
        SkillListTable[1].m_vecSlot.push_back(slot);
    }
    void TearDown() override
    {
        SetListCountAsker(m_pfnOldAsker);
        DbUnitWindowTest::TearDown();
    }
    void OpenPage()
    {
        Open(3);
        ASSERT_NE(lpDbSkillListPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbSkillListPage->m_hWnd);
    }
    // A key or menu command of a list, sent while the list has the focus.
    void ListCommand(int nListId, WORD wCommand)
    {
        SetFocus(Item(nListId));
        Command(wCommand, 0);
    }
    const cSkillList& Work(int n) const { return lpDbSkillListPage->m_vecWork.At(n); }
    std::string Text(int nId) const { return ItemText(m_hPage, nId); }
    bool Ticked(int nId) const { return SendMessageA(Item(nId), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    static int AnswerCount(DLG_CLASS*, int* lpnValue, int, int, const char*)
    {
        *lpnValue = s_nCountAnswer;
        return 1;
    }
    static inline int s_nCountAnswer = 0;
    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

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
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{"1 無制限", "2 火 水 ", SEPARATOR}));
}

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
    EXPECT_EQ(Work(0).m_nReserveNum, 200);
    EXPECT_EQ(Work(0).m_vecOrgCmd[0].m_bEnable, 0);
    EXPECT_EQ(Work(0).m_vecOrgCmd[0].m_szText, "覚える");
}

TEST_F(DbSkillListWindowTest, TheSlotTypeEnablesTheSlotListAndItsButtonsAndKeepsTheSlots)
{
    OpenPage();
    const int SLOT_CTRLS[] = {IDC_DBSKILLLIST_SLOT, IDC_DBSKILLLIST_SLOT_NEW, IDC_DBSKILLLIST_SLOT_EDIT,
                              IDC_DBSKILLLIST_SLOT_CLEAR, IDC_DBSKILLLIST_SLOT_COUNT};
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
    EXPECT_EQ(Work(0).m_vecSlot.size(), 1u);
}

TEST_F(DbSkillListWindowTest, CountsAreRefusedAtTheirLimitsAndTheDataStays)
{
    SkillListTable.resize(16);
    SkillListTable[0].m_vecCateg.resize(99);
    SkillListTable[0].m_vecSlot.resize(99);
    SkillListTable[1].m_vecCateg.resize(1);
    SkillListTable[1].m_vecSlot.resize(1);
    SkillListTable[1].m_nSlotType = 0;  // a disabled slot list takes no keys
    OpenPage();
    s_nBeeps = 0;

    Command(IDC_DBSKILLLIST_NEW, BN_CLICKED);
    for (int n : {17, 0}) {
        s_nCountAnswer = n;
        Command(IDC_DBSKILLLIST_COUNT, BN_CLICKED);
    }
    EXPECT_EQ(s_nBeeps, 3);
    EXPECT_EQ(lpDbSkillListPage->m_vecWork.size(), 16u);

    Command(IDC_DBSKILLLIST_CATEG_NEW, BN_CLICKED);
    Command(IDC_DBSKILLLIST_SLOT_NEW, BN_CLICKED);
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
    SelectRow(IDC_DBSKILLLIST_CATEG, 0);
    ListCommand(IDC_DBSKILLLIST_CATEG, 40040);
    EXPECT_EQ(s_nBeeps, 10);
    SelectRow(IDC_DBSKILLLIST_SLOT, 0);
    ListCommand(IDC_DBSKILLLIST_SLOT, 40101);
    EXPECT_EQ(s_nBeeps, 11);
    EXPECT_EQ(Work(1).m_vecCateg.size(), 1u);
    EXPECT_EQ(Work(1).m_vecCateg[0].m_szName, "火");
    EXPECT_EQ(Work(1).m_vecSlot.size(), 1u);
}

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
    EXPECT_EQ(cleared.m_vecCateg[0].m_dRate, 0.0);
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
    TypeText(IDC_DBSKILLLIST_CMD3, "装備");
    Check(IDC_DBSKILLLIST_SCENE10, 1);
    TypeText(IDC_DBSKILLLIST_SELLNO, "やめる");
    TypeText(IDC_DBSKILLLIST_NAME, "空");
    EXPECT_EQ(Work(1).m_vecOrgCmd[2].m_szText, "装備");
    EXPECT_EQ(Work(1).m_vecOrgCmd[2].m_bEnable, 1);
    EXPECT_EQ(Work(1).m_vecScene[10], 1);
    EXPECT_EQ(Work(1).m_vecSellCmd[1].m_szText, "やめる");

    Apply();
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

TEST_F(DbSkillListWindowTest, ApplyNumbersTheListsByTheirPlacesAfterCutAndPaste)
{
    SkillListTable.resize(3);
    SkillListTable[2].m_szName = "盾技";
    for (int i = 0; i < 3; ++i)
        SkillListTable[i].m_nNo = 7;
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 0);
    ListCommand(IDC_DBSKILLLIST_LIST, 40030);
    SelectRow(IDC_DBSKILLLIST_LIST, 2);  // the separator row: paste at the end
    ListCommand(IDC_DBSKILLLIST_LIST, 40032);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_LIST), (std::vector<std::string>{"1 魔法", "2 盾技", "3 剣技", SEPARATOR}));
    Apply();
    VECTOR_CLASS<cSkillList> vList;
    ASSERT_EQ(LoadTableFile(vList, "data\\database\\Skill.dat"), 1);
    ASSERT_EQ(vList.size(), 3u);
    const char* NAMES[] = {"魔法", "盾技", "剣技"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vList[i].m_szName, NAMES[i]);
        EXPECT_EQ(vList[i].m_nNo, i);
    }
}

TEST_F(DbSkillListWindowTest, NewCategoriesHaveRateOneAndFewerCategoriesMoveSlotConditionsToTheFirst)
{
    OpenPage();
    SelectRow(IDC_DBSKILLLIST_LIST, 1);
    Command(IDC_DBSKILLLIST_CATEG_NEW, BN_CLICKED);
    ASSERT_EQ(Work(1).m_vecCateg.size(), 3u);
    EXPECT_EQ(Work(1).m_vecCateg[2].m_dRate, 1.0);
    Command(IDC_DBSKILLLIST_CATEG_CLEAR, BN_CLICKED);
    EXPECT_EQ(Work(1).m_vecCateg[2].m_dRate, 0.0);

    // Slot 2 names 火 and 水; with 火 alone it names 火 twice.
    s_nCountAnswer = 1;
    Command(IDC_DBSKILLLIST_CATEG_COUNT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_CATEG), (std::vector<std::string>{"1 火", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT), (std::vector<std::string>{"1 無制限", "2 火 火 ", SEPARATOR}));
    EXPECT_EQ(Work(1).m_vecSlot[1].m_vecAcqCond[1].m_nCateg, 0);
    s_nCountAnswer = 3;
    Command(IDC_DBSKILLLIST_CATEG_COUNT, BN_CLICKED);
    EXPECT_EQ(Work(1).m_vecCateg[2].m_dRate, 1.0);
    EXPECT_EQ(Rows(IDC_DBSKILLLIST_SLOT)[1], "2 火 火 ");
}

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
    PickCombo(m_hPage, IDC_DBSKILLLIST_TRADEVAL, 1);
    Check(IDC_DBSKILLLIST_SCENE4, 0);
    Check(IDC_DBSKILLLIST_TESTOBTAIN, 1);
    TypeText(IDC_DBSKILLLIST_FORGETYES, "捨てる");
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
    EXPECT_EQ(list.m_vecScene[SKILL_SCENE_UNEDITED], 1);
    EXPECT_EQ(list.m_bTestObtainAll, 1);
    EXPECT_EQ(list.m_vecForgetCmd[0].m_szText, "捨てる");
}

}  // namespace
