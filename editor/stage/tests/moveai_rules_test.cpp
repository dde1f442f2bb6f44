// Tests of the movement-rule editor's rules without a window: the rule's row text, the enabled controls and the skill and destination items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/stage/MoveAIEditor.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "resources/generated/ids_moveai.h"

namespace moveai_rules_test {

namespace {

cMoveAI MakeRule(int32_t nArea, int32_t nTarget, int32_t nAction)
{
    cMoveAI rule;
    rule.m_nArea = nArea;
    rule.m_nTarget = nTarget;
    rule.m_nAction = nAction;
    return rule;
}

// List 1 holds the empty skill, a healing skill, an attack and a second healing skill.
class MoveAIRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_vOldLists = SkillListTable;
        SkillListTable.assign(2, cSkillList());
        VECTOR_CLASS<cSkill>& v = SkillListTable[1].m_vecSkill;
        v.resize(4);
        v[0].m_nKind = SKILL_KIND_RECOVERY;
        v[1].m_szName = "Heal";
        v[1].m_nKind = SKILL_KIND_RECOVERY;
        v[2].m_szName = "Slash";
        v[2].m_nKind = SKILL_KIND_PHYSICAL;
        v[3].m_szName = "Cure";
        v[3].m_nKind = SKILL_KIND_RECOVERY;
    }
    void TearDown() override { SkillListTable = m_vOldLists; }

    VECTOR_CLASS<cSkillList> m_vOldLists;
};

TEST_F(MoveAIRulesTest, RowTextReadsRangeTargetActionAndTheConditionMark)
{
    cMoveAI heal = MakeRule(2, 9, 2);
    heal.m_nSkillList = 1;
    heal.m_nSkill = 3;
    cMoveAI statusOnly = MakeRule(0, 0, 0);
    statusOnly.m_bStatusCond = 1;  // "条件あり" itself stays off
    cMoveAI switchOnly = MakeRule(0, 0, 0);
    switchOnly.m_bCondition = 1;
    cMoveAI acted = MakeRule(1, 10, 1);
    acted.m_bActedCond = 1;
    // A skill list or skill the database no longer has (a table shrunk, an older template).
    cMoveAI lostList = heal;
    lostList.m_nSkillList = 5;
    cMoveAI lostSkill = heal;
    lostSkill.m_nSkill = 7;
    const struct
    {
        cMoveAI rule;
        const char* szText;
    } cases[] = {
        {cMoveAI(), "マップ全範囲内 で 最も近い味方 に 待機"},
        {MakeRule(1, 7, 1), "行動範囲内 で 最も近い敵 に 戦闘"},
        {heal, "自分＋隣4マス内 で 自分自身 に 回復(Cure)"},
        {statusOnly, "マップ全範囲内 で 最も近い味方 に 待機   ※条件あり"},
        {switchOnly, "マップ全範囲内 で 最も近い味方 に 待機"},
        {acted, "行動範囲内 で 最も近い目的地 に 戦闘   ※条件あり"},
        {lostList, "自分＋隣4マス内 で 自分自身 に 回復(【範囲外 5】)"},
        {lostSkill, "自分＋隣4マス内 で 自分自身 に 回復(【範囲外 7】)"},
    };
    for (const auto& c : cases) {
        std::string strText;
        MoveAIRuleRowText(strText, 0, c.rule);
        EXPECT_EQ(strText, c.szText);
    }
}

TEST(MoveAIEnablesTest, EachControlFollowsItsSwitches)
{
    struct Case
    {
        MOVEAI_SHOWN shown;
        std::vector<WORD> vEnabled;
    };
    const std::vector<WORD> vCondOnly = {IDC_MOVEAI_ACTEDCOND, IDC_MOVEAI_GROUPCOND, IDC_MOVEAI_STATUSCOND,
                                         IDC_MOVEAI_GVALCOND,  IDC_MOVEAI_JUDGE,     IDC_MOVEAI_LATCH};
    std::vector<WORD> vStatus = vCondOnly;
    vStatus.insert(vStatus.end(), {IDC_MOVEAI_STATUS, IDC_MOVEAI_STATUSVALUE, IDC_MOVEAI_STATUSOP, IDC_MOVEAI_PERCENT});
    std::vector<WORD> vGVal = vCondOnly;
    vGVal.insert(vGVal.end(), {IDC_MOVEAI_GVAL, IDC_MOVEAI_RENAME, IDC_MOVEAI_GVALVALUE, IDC_MOVEAI_GVALOP});
    const Case cases[] = {
        // A new rule: nothing but the three sentence combos.
        {{0, 0, 0, 0, 0}, {}},
        {{10, 0, 0, 0, 0}, {IDC_MOVEAI_DEST}},
        {{9, 2, 0, 0, 0}, {IDC_MOVEAI_SKILLLIST, IDC_MOVEAI_SKILL}},
        // No choice shown counts as neither a destination nor healing.
        {{-1, -1, 0, 0, 0}, {}},
        // Ticked conditions stay disabled while "条件あり" is off.
        {{0, 0, 0, 1, 1}, {}},
        {{0, 0, 1, 0, 0}, vCondOnly},
        {{0, 0, 1, 1, 0}, vStatus},
        {{0, 0, 1, 0, 1}, vGVal},
    };
    for (const Case& c : cases) {
        for (const std::pair<WORD, int>& one : MoveAIEnables(c.shown)) {
            const bool bExpected =
                std::find(c.vEnabled.begin(), c.vEnabled.end(), one.first) != c.vEnabled.end();
            EXPECT_EQ(one.second != 0, bExpected) << "control " << one.first << " target " << c.shown.nTarget
                                                  << " action " << c.shown.nAction << " cond " << c.shown.bCondition;
        }
    }
}

TEST_F(MoveAIRulesTest, SkillItemsOfferOnlyTheListsHealingSkillsAfterSkillZero)
{
    CTRL_STRINGS vItems;
    CTRL_VALUE_MAP vMap;
    BuildMoveAISkillItems(&vItems, &vMap, 1, SKILL_KIND_RECOVERY);
    EXPECT_EQ(vItems, (CTRL_STRINGS{"1 Heal", "3 Cure"}));
    EXPECT_EQ(vMap, (CTRL_VALUE_MAP{1, 3}));
    // A list without skills, or none at all, offers nothing.
    for (int nList : {0, 2, -1}) {
        BuildMoveAISkillItems(&vItems, &vMap, nList, SKILL_KIND_RECOVERY);
        EXPECT_TRUE(vItems.empty()) << nList;
        EXPECT_TRUE(vMap.empty()) << nList;
    }
}

// Groups 0 to 4 of 1, 4, 5, 0 and 9 cells.
VECTOR_CLASS<cGroupPos> DestinationGroups()
{
    VECTOR_CLASS<cGroupPos> vGroups(5);
    const size_t nCells[] = {1, 4, 5, 0, 9};
    const char* const szNames[] = {"zero", "gate", "wall", "tower", "field"};
    for (size_t i = 0; i < vGroups.size(); ++i) {
        vGroups[i].m_szName = szNames[i];
        vGroups[i].m_vecPos.assign(nCells[i], std::make_pair(0, 0));
    }
    return vGroups;
}

TEST(MoveAIDestinationTest, GroupsOfFiveCellsOrMoreAndGroupZeroAreNeverOffered)
{
    const VECTOR_CLASS<cGroupPos> vGroups = DestinationGroups();
    CTRL_STRINGS vItems;
    CTRL_VALUE_MAP vMap;
    BuildDestinationItems(&vItems, &vMap, vGroups);
    EXPECT_EQ(vItems, (CTRL_STRINGS{"1 gate", "3 tower"}));
    EXPECT_EQ(vMap, (CTRL_VALUE_MAP{1, 3}));
}

// A rule keeps the group it heads for when the group has grown: the group is
// listed in its place, marked as one that cannot be set. No other group
// joins the list.
TEST(MoveAIDestinationTest, AGroupThatGrewIsListedOnlyForTheRuleThatHeadsForItMarked)
{
    const VECTOR_CLASS<cGroupPos> vGroups = DestinationGroups();
    struct KEPT_CASE
    {
        int32_t nKept;
        CTRL_STRINGS vItems;
        CTRL_VALUE_MAP vMap;
    };
    const KEPT_CASE cases[] = {
        {2, {"1 gate", "2 wall ※5点以上", "3 tower"}, {1, 2, 3}},
        {4, {"1 gate", "3 tower", "4 field ※5点以上"}, {1, 3, 4}},
        {1, {"1 gate", "3 tower"}, {1, 3}},
        {0, {"1 gate", "3 tower"}, {1, 3}},
        {-1, {"1 gate", "3 tower"}, {1, 3}},
        {7, {"1 gate", "3 tower"}, {1, 3}},
    };
    for (const KEPT_CASE& c : cases) {
        CTRL_STRINGS vItems;
        CTRL_VALUE_MAP vMap;
        BuildDestinationItems(&vItems, &vMap, vGroups, c.nKept);
        EXPECT_EQ(vItems, c.vItems) << c.nKept;
        EXPECT_EQ(vMap, c.vMap) << c.nKept;
    }
}

}  // namespace

}  // namespace moveai_rules_test
