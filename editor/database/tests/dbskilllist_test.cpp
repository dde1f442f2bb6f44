// Rules of the skill-list page without a window: slot rows with their category fix-up, what a cleared list, category or slot holds against a new one, the fixed entries, and the slot type's enabling rule.
#include <gtest/gtest.h>

#include <string>

#include "editor/database/DbCategSlotDialogs.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/ui/ListCommands.h"
#include "model/Skill.h"

namespace dbskilllist_test {

namespace {

// Checks the skill-list page's rules by calling its formatting, fix-up, reset and key-lookup
// functions directly on small records built in memory. Two helpers build categories and slots,
// which table-driven cases turn into row texts and compare with the expected strings. The reset
// and fitting tests start from lists of deliberately wrong sizes and look at what remains. The
// category fixture instead binds a list object to its own vector, runs the list's commands and
// reads the results back from that vector, while a hook counts beeps.
VECTOR_CLASS<cCateg> Categs(std::initializer_list<const char*> names)
{
    VECTOR_CLASS<cCateg> v;
    for (const char* sz : names) {
        v.push_back(cCateg());
        v.back().m_szName = sz;
    }
    return v;
}

// Conditions are appended in argument order, which the row text must keep. Only the category
// number is set; a condition's other fields keep their defaults.
cSlot Slot(int32_t bAny, std::initializer_list<int32_t> categs)
{
    cSlot slot;
    slot.m_bAnyCateg = bAny;
    for (int32_t n : categs) {
        slot.m_vecAcqCond.push_back(cAcqCond());
        slot.m_vecAcqCond.back().m_nCateg = n;
    }
    return slot;
}

// One row of the table below. szWhat is printed on a mismatch, so a failing row can be told from
// the others.
struct SLOT_ROW_CASE
{
    const char* szWhat;
    cSlot slot;
    VECTOR_CLASS<cCateg> vCateg;
    std::string strRow;
};

TEST(DbSkillListRowsTest, SlotRows)
{
    // A blank follows each name, the last one too. With categories A and B, conditions {0, 2} give
    // "A A ": 0 is A, and 2 lies outside 0..1, so it falls back to category 0.
    const SLOT_ROW_CASE cases[] = {
        {"accepts every category", Slot(1, {0, 2}), Categs({"剣", "魔", "盾"}), "無制限"},
        {"several conditions in their order", Slot(0, {2, 0, 1}), Categs({"剣", "魔", "盾"}), "盾 剣 魔 "},
        {"no conditions", Slot(0, {}), Categs({"剣"}), ""},
        {"a condition past the categories reads as category 0", Slot(0, {0, 2}), Categs({"A", "B"}), "A A "},
        {"a negative category reads as category 0", Slot(0, {-1}), Categs({"A", "B"}), "A "},
        {"an empty category name leaves its blank", Slot(0, {1, 0}), Categs({"剣", ""}), " 剣 "},
        {"a list without categories", Slot(0, {0, 3}), Categs({}), "  "},
    };
    for (const SLOT_ROW_CASE& c : cases) {
        // The old text must be replaced, not appended to; the row without conditions would
        // otherwise still read "old".
        std::string strRow = "old";
        FormatSlotConditions(strRow, c.slot, c.vCateg);
        EXPECT_EQ(strRow, c.strRow) << c.szWhat;
    }
}

TEST(DbSkillListRowsTest, TheFixUpWritesCategoryZeroOnlyIntoSlotsWithConditions)
{
    VECTOR_CLASS<cSlot> vSlot;
    vSlot.push_back(Slot(0, {0, 2, 1, 7}));
    vSlot.push_back(Slot(1, {5}));  // accepts every category: its numbers stay for the list's own fix-up
    vSlot.push_back(Slot(0, {-3}));
    // The result counts changed conditions, not slots. With two categories the valid numbers are 0
    // and 1, so 2, 7 and -3 change, giving 3; the 0 that was already there is not counted.
    EXPECT_EQ(FixSlotCategories(vSlot, 2), 3);
    EXPECT_EQ(vSlot[0].m_vecAcqCond[0].m_nCateg, 0);
    EXPECT_EQ(vSlot[0].m_vecAcqCond[1].m_nCateg, 0);
    EXPECT_EQ(vSlot[0].m_vecAcqCond[2].m_nCateg, 1);
    EXPECT_EQ(vSlot[0].m_vecAcqCond[3].m_nCateg, 0);
    EXPECT_EQ(vSlot[1].m_vecAcqCond[0].m_nCateg, 5);
    EXPECT_EQ(vSlot[2].m_vecAcqCond[0].m_nCateg, 0);
    // Nothing left to change.
    EXPECT_EQ(FixSlotCategories(vSlot, 2), 0);
}

TEST(DbSkillListRowsTest, SkillListAndCategoryRowsAreTheirNames)
{
    std::string strRow;
    cSkillList list;
    list.m_szName = "剣技";
    FormatSkillListRow(strRow, 3, list);
    EXPECT_EQ(strRow, "剣技");
    cCateg categ;
    // strRow still holds the previous name, so an empty result also shows that an empty name
    // overwrites it.
    FormatCategRow(strRow, 0, categ);
    EXPECT_EQ(strRow, "");
}

TEST(DbSkillListRulesTest, SlotTypeEnablesTheSlotControls)
{
    // Type 0 enables the controls, 1 and 2 disable them, and numbers on either side of that range
    // give -1 rather than a yes or no.
    const struct
    {
        int nType;
        int nEnabled;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {-1, -1}, {3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(SlotControlsEnabledFor(c.nType), c.nEnabled) << c.nType;
}

// A failed ASSERT leaves only this helper, so the calling test still goes on to its next command
// list.
void ExpectBlankCmds(const VECTOR_CLASS<cCmd>& vCmd, size_t nCount, const char* szWhat)
{
    ASSERT_EQ(vCmd.size(), nCount) << szWhat;
    for (const cCmd& cmd : vCmd) {
        EXPECT_EQ(cmd.m_szText, "") << szWhat;
        EXPECT_EQ(cmd.m_bEnable, 0) << szWhat;
    }
}

TEST(DbSkillListRulesTest, AClearedListKeepsItsFixedEntriesEmptyAndOneEmptiedCategory)
{
    cSkillList list;
    list.m_szName = "剣技";
    list.m_vecCateg.resize(3);
    list.m_vecSlot.resize(4);
    list.m_vecSkill.resize(6);
    LIST_RECORD_RESET<cSkillList>::Reset(list);

    EXPECT_EQ(list.m_szName, "");
    EXPECT_EQ(list.m_szWord, "");
    EXPECT_EQ(list.m_nSlotType, 0);
    EXPECT_EQ(list.m_nReserveNum, 0);
    EXPECT_EQ(list.m_nTradeVal, 0);
    EXPECT_EQ(list.m_bConfirmLearn, 0);
    EXPECT_TRUE(list.m_vecSlot.empty());
    EXPECT_TRUE(list.m_vecSkill.empty());
    ASSERT_EQ(list.m_vecCateg.size(), 1u);
    EXPECT_EQ(list.m_vecCateg[0].m_szName, "");
    EXPECT_EQ(list.m_vecCateg[0].m_nSymbol, 0);
    EXPECT_EQ(list.m_vecCateg[0].m_dRate, 0.0);
    // The size is asserted first because the loop below would pass on an empty vector without
    // checking anything.
    ASSERT_EQ(list.m_vecScene.size(), static_cast<size_t>(SKILL_SCENE_NUM));
    for (int32_t bScene : list.m_vecScene)
        EXPECT_EQ(bScene, 0);
    ExpectBlankCmds(list.m_vecOrgCmd, SKILLLIST_CMD_NUM, "menu");
    ExpectBlankCmds(list.m_vecLearnCmd, SKILLLIST_WORD_NUM, "learning");
    ExpectBlankCmds(list.m_vecSellCmd, SKILLLIST_WORD_NUM, "selling");
    ExpectBlankCmds(list.m_vecForgetCmd, SKILLLIST_WORD_NUM, "forgetting");
}

TEST(DbSkillListRulesTest, FittingGrowsShortEntriesAndKeepsLongerOnes)
{
    cSkillList list;
    list.m_vecOrgCmd.resize(3);
    list.m_vecOrgCmd[2].m_szText = "装備";
    list.m_vecLearnCmd.clear();
    // Thirteen entries must survive the fitting, which may lengthen a list but not cut it.
    list.m_vecScene.resize(13, 1);
    FitSkillListEntries(list);
    ASSERT_EQ(list.m_vecOrgCmd.size(), 7u);
    EXPECT_EQ(list.m_vecOrgCmd[2].m_szText, "装備");
    EXPECT_EQ(list.m_vecOrgCmd[3].m_szText, "");
    EXPECT_EQ(list.m_vecOrgCmd[3].m_bEnable, 0);
    EXPECT_EQ(list.m_vecLearnCmd.size(), 2u);
    EXPECT_EQ(list.m_vecScene.size(), 13u);
}

// A list over categories as the page configures it: numbered, 1 to 99, a separator row.
class CategListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Two categories exist before binding, so the first appended one lands at index 2.
        m_vCateg.resize(2);
        m_List.BindData({0, 1, 1, nullptr, nullptr, &m_vCateg, nullptr, nullptr, 1, 1, 99, 0, 1, 0, nullptr});
        m_pfnOldBeep = SetListBeepHook(&CountBeep);
        s_nBeeps = 0;
    }
    void TearDown() override { SetListBeepHook(m_pfnOldBeep); }
    // The hook is a plain function pointer without an object, so the function and its counter are
    // static; SetUp zeroes the counter for each test.
    static void CountBeep() { ++s_nBeeps; }
    static inline int s_nBeeps = 0;

    // Declared before m_List, which is bound to its address, so it is destroyed after the list.
    VECTOR_CLASS<cCateg> m_vCateg;
    LIST_DATA_CLASS<cCateg> m_List;
    LIST_BEEP_HOOK m_pfnOldBeep = nullptr;
};

TEST_F(CategListTest, NewAndCountedCategoriesHaveRateOneAndClearedOnesRateZero)
{
    ASSERT_EQ(m_List.Append(), 1);
    EXPECT_EQ(m_vCateg[2].m_dRate, 1.0);
    m_vCateg[0].m_szName = "剣";
    m_vCateg[0].m_nSymbol = 4;
    // Clear works on the selection, so category 0 is selected first; it is emptied in place and
    // not removed.
    m_List.SelectOnly(0, 0);
    ASSERT_EQ(m_List.Clear(), 1);
    EXPECT_EQ(m_vCateg[0].m_szName, "");
    EXPECT_EQ(m_vCateg[0].m_nSymbol, 0);
    EXPECT_EQ(m_vCateg[0].m_dRate, 0.0);
    // The count goes from 3 to 5, so index 4 is a category made by the count change and not by
    // Append.
    ASSERT_EQ(m_List.SetDataCount(5), 1);
    EXPECT_EQ(m_vCateg[4].m_dRate, 1.0);
    EXPECT_EQ(s_nBeeps, 0);
}

// In the slot dialog's condition list one key runs one command.
TEST(DbSkillListRulesTest, ConditionKeysRunOneCommandEach)
{
    const struct
    {
        // Letter keys have the code of their capital letter, hence 'I' and not 'i'.
        WPARAM wKey;
        int bCtrl;
        WORD wCommand;
    } cases[] = {{'I', 1, 40082}, {VK_DELETE, 0, 40034}, {'X', 1, 40030}, {'C', 1, 40031}, {'V', 1, 40032}};
    for (const auto& c : cases) {
        WORD wOut[LIST_COMMAND_COUNT] = {};
        // Exactly one command must be reported before wOut[0] is read; the zeroed array has room
        // for every list command.
        ASSERT_EQ(GetListKeyCommands(SLOT_COND_ACCEL_IDS, c.wKey, c.bCtrl, wOut), 1) << c.wKey;
        EXPECT_EQ(wOut[0], c.wCommand) << c.wKey;
    }
}

}  // namespace

}  // namespace dbskilllist_test
