// The choice of a driven chara's action (battle-AI lottery, conditions, quick rules, main skill), the usability tests of the command lists, the target cursor and the forecast window read back from the recording stand-in.
#include "game/battle/BattleScene.h"

#include "game/battle/tests/BattleFighter.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/Font.h"
#include "game/core/GameUtil.h"
#include "game/ddstub/DDStub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace battlechoice_test {

namespace {

constexpr int FONT_TEXT = 2;

// A rule whose skill the chara holds in learned entry nEntry.
cBattleAI Rule(int nAction, int nList, int nEntry, int nSkill, int nLevel, int nValue,
               std::initializer_list<cBattleAICond> conds = {})
{
    cBattleAI rule = MakeBattleAIRule(nAction, nList, nSkill, nLevel, nValue, conds);
    rule.m_nSlot = nEntry;
    return rule;
}

constexpr auto Cond = MakeBattleAICond;

// Chara B (enemy side) is driven by its battle AI against chara A. Both are
// fighters (HP 30 of 30, SP 10 of 20, others 10) holding, in the sword list,
// entry 0 skill 1 (physical, SP 1) and entry 1 skill 2 (magic, SP 2), and in
// the magic list entry 0 skill 1 (physical, uses limited, 3 left) and entry 1
// skill 3 (healing); every skill may be used by the skill command, sword
// skill 2 by the quick command as well. Manual battle mode.
class BattleChoiceTest : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        System.m_nBattleMode = 0;
        for (cSkillList& list : SkillListTable)
            for (cSkill& skill : list.m_vecSkill) {
                skill.m_bBattleSkill = 1;
                skill.m_bBattleQuick = 0;
                skill.m_bBattleStock = 1;
            }
        SkillAt(LIST_SWORD, 2).m_bBattleQuick = 1;
        ShapeFighter(A(), 0, CLASS_FIGHTER);
        ShapeFighter(B(), 1, CLASS_FIGHTER);
        for (cBattleChara* lpChara : {&A(), &B()}) {
            lpChara->m_vecAcqSkill.assign(SkillListTable.size(), VECTOR_CLASS<cAcqSkill>(2));
            Hold(*lpChara, LIST_SWORD, 0, 1, 0);
            Hold(*lpChara, LIST_SWORD, 1, 2, 0);
            Hold(*lpChara, LIST_MAGIC, 0, 1, 3);
            Hold(*lpChara, LIST_MAGIC, 1, 3, 3);
        }
        m_scene.m_nLand = LAND_PLAIN;
        m_nSavedSeed = std::rand();
    }

    void TearDown() override
    {
        std::srand(static_cast<unsigned>(m_nSavedSeed));
        GameUnitWorld::TearDown();
    }

    static void Hold(cBattleChara& chara, int nList, int nEntry, int nSkill, int nUses)
    {
        cAcqSkill& entry = chara.m_vecAcqSkill.At(nList).At(nEntry);
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
        entry.m_nUses = nUses;
    }

    // How often each rule (by its skill, -1 when none was chosen) wins
    // the lottery over seeds 1..nSeeds.
    std::map<int, int> DrawOverSeeds(int nSeeds, int bQuick = 0)
    {
        std::map<int, int> counts;
        for (int nSeed = 1; nSeed <= nSeeds; ++nSeed) {
            std::srand(static_cast<unsigned>(nSeed));
            m_scene.m_nSkill = -1;
            const int r = m_scene.ChooseAIRule(&B(), &A(), bQuick);
            ++counts[r ? m_scene.m_nSkill : -1];
        }
        return counts;
    }

    cBattleChara& A() { return m_scene.m_CharaA; }
    cBattleChara& B() { return m_scene.m_CharaB; }

    cBattleScene m_scene;
    int m_nSavedSeed = 0;
};

// ---------------------------------------------------------------------------
// The lottery
// ---------------------------------------------------------------------------

TEST_F(BattleChoiceTest, TopLevelRulesAreDrawnByTheirWeightsAndLowerLevelsNever)
{
    // Level 2 with weights 3 (sword skill 1) and 1 (sword skill 2); a
    // level-1 rule with a far greater weight (magic skill 1).
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 2, 3),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_MAGIC, 0, 1, 1, 100),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 1, 2, 2, 1)};
    std::map<int, int> counts = DrawOverSeeds(4000);
    EXPECT_EQ(counts[-1], 0);
    EXPECT_EQ(counts[1] + counts[2], 4000) << "the level-1 rule must never be chosen";
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.03);
    EXPECT_NEAR(counts[2] / 4000.0, 0.25, 0.03);
}

TEST_F(BattleChoiceTest, ChosenRuleBecomesTheActionWithTheEntryThatPays)
{
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_SKILL, LIST_MAGIC, 1, 3, 1, 10)};
    m_scene.m_nReserved = 7;
    m_scene.m_nActKind = BATTLE_ACT_NONE;
    ASSERT_EQ(m_scene.ChooseAIRule(&B(), &A(), 0), 1);
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_SKILL);
    EXPECT_EQ(m_scene.m_nSkillList, LIST_MAGIC);
    EXPECT_EQ(m_scene.m_nSkill, 3);
    EXPECT_EQ(m_scene.m_nReserved, 0);
    EXPECT_EQ(m_scene.m_lpAcqSkill, &B().m_vecAcqSkill.At(LIST_MAGIC).At(1));

    // A normal attack pays with nothing.
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_ATTACK, 0, 0, 0, 1, 10)};
    ASSERT_EQ(m_scene.ChooseAIRule(&B(), &A(), 0), 1);
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_ATTACK);
    EXPECT_EQ(m_scene.m_lpAcqSkill, nullptr);
}

TEST_F(BattleChoiceTest, WeightsOfZeroOrBelowChooseNothingOrNeverWin)
{
    // Every top-level weight 0: nothing, even with a usable lower level.
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 2, 0),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 1, 2, 2, 0),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_MAGIC, 0, 1, 1, 5)};
    EXPECT_EQ(DrawOverSeeds(50)[-1], 50);

    // In manual mode that is a normal attack without a skill.
    m_scene.m_nSkill = 9;
    m_scene.ChooseAction(&B(), &A());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_ATTACK);
    EXPECT_EQ(m_scene.m_nSkill, 0);
    EXPECT_EQ(m_scene.m_lpAcqSkill, nullptr);

    // A negative weight takes no slot but lowers the total: of 3 - 1 = 2
    // slots the other rule fills both; with 2 - 5 there is no lottery.
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 1, -1),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 1, 2, 1, 3)};
    EXPECT_EQ(DrawOverSeeds(50)[2], 50);
    B().m_vecBattleAI[0].m_nPriorityValue = -5;
    B().m_vecBattleAI[1].m_nPriorityValue = 2;
    EXPECT_EQ(DrawOverSeeds(50)[-1], 50);
}

TEST_F(BattleChoiceTest, RulesThatCannotActLeaveTheLevelToTheOthers)
{
    // Each level-2 rule fails for its own reason; the level-1 rule is
    // then the only candidate.
    SkillAt(LIST_SWORD, 3).m_bBattleSkill = 0;
    B().m_Param[PARAM_SP].m_nCurrent = 1;
    Hold(B(), LIST_MAGIC, 0, 1, 0);
    B().m_vecBattleAI = {
        Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 1, 2, 2, 10),                // SP 2 > 1
        Rule(BATTLEAI_ACTION_SKILL, LIST_MAGIC, 0, 1, 2, 10),                // no uses left
        Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 3, 2, 10),                // not a battle skill
        Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 8, 2, 10),                // a weapon never acts
        Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 5, 1, 2, 10),                // entry not held
        Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 2, 10,
             {Cond(BATTLEAI_SUBJECT_SELF, PARAM_HP, 30, CMP_LESS, 0)}),      // condition fails
        Rule(BATTLEAI_ACTION_QUICK, LIST_SWORD, 1, 2, 2, 10),                // quick, not now
        Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 1, 10)};
    EXPECT_EQ(DrawOverSeeds(20)[1], 20);
    EXPECT_EQ(m_scene.m_lpAcqSkill, &B().m_vecAcqSkill.At(LIST_SWORD).At(0));
}

TEST_F(BattleChoiceTest, QuickRuleActsOncePerTurnThenTheOthers)
{
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_QUICK, LIST_SWORD, 1, 2, 1, 10),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 1, 10)};
    // Only quick rules in the quick draw, only the others otherwise.
    EXPECT_EQ(DrawOverSeeds(20, 1)[2], 20);
    EXPECT_EQ(DrawOverSeeds(20, 0)[1], 20);

    m_scene.ChooseAction(&B(), &A());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_QUICK);
    EXPECT_EQ(m_scene.m_nSkill, 2);
    EXPECT_EQ(B().m_bQuickUsed, 1);
    // The same chara chooses again after its quick action.
    m_scene.ChooseAction(&B(), &A());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_SKILL);
    EXPECT_EQ(m_scene.m_nSkill, 1);
    // A new turn allows the quick rule again.
    m_scene.BeginTurn(&B());
    m_scene.ChooseAction(&B(), &A());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_QUICK);
}

TEST_F(BattleChoiceTest, QuickRuleWithoutTheQuickFlagNeedsTheSkillCommandFlag)
{
    // Sword skill 1 is not offered by the quick command: the quick rule
    // is judged by the skill command's flag.
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_QUICK, LIST_SWORD, 0, 1, 1, 10)};
    EXPECT_EQ(DrawOverSeeds(5, 1)[1], 5);
    SkillAt(LIST_SWORD, 1).m_bBattleSkill = 0;
    EXPECT_EQ(DrawOverSeeds(5, 1)[-1], 5);
}

// ---------------------------------------------------------------------------
// Automatic battle mode
// ---------------------------------------------------------------------------

TEST_F(BattleChoiceTest, AutomaticModeUsesTheMainSkillOrDoesNothing)
{
    System.m_nBattleMode = 1;
    B().m_vecAcqSkill.At(LIST_SWORD).At(1).m_bEquip = 1;
    m_scene.m_nReserved = 3;
    m_scene.ChooseAction(&B(), &A());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_SKILL);
    EXPECT_EQ(m_scene.m_nSkillList, LIST_SWORD);
    EXPECT_EQ(m_scene.m_nSkill, 2);
    EXPECT_EQ(m_scene.m_nReserved, 0);
    EXPECT_EQ(m_scene.m_lpAcqSkill, &B().m_vecAcqSkill.At(LIST_SWORD).At(1));

    // Main skill that cannot be paid: no action.
    B().m_Param[PARAM_SP].m_nCurrent = 1;
    m_scene.ChooseAction(&B(), &A());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_NONE);
    EXPECT_EQ(m_scene.m_nSkill, 0);

    // No main skill at all: no action either.
    B().m_vecAcqSkill.At(LIST_SWORD).At(1).m_bEquip = 0;
    m_scene.ChooseAction(&A(), &B());
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_NONE);
}

TEST_F(BattleChoiceTest, AutomaticModeLeavesNormalAttackRulesOut)
{
    System.m_nBattleMode = 1;
    B().m_vecBattleAI = {Rule(BATTLEAI_ACTION_ATTACK, 0, 0, 0, 5, 10),
                         Rule(BATTLEAI_ACTION_SKILL, LIST_SWORD, 0, 1, 1, 10)};
    EXPECT_EQ(DrawOverSeeds(20)[1], 20);
    B().m_vecBattleAI.resize(1);
    EXPECT_EQ(DrawOverSeeds(5)[-1], 5);
}

// ---------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------

struct CondCase
{
    const char* szName;
    cBattleAICond cond;
    int nExpected;
};

std::ostream& operator<<(std::ostream& os, const CondCase& c)
{
    return os << c.szName;
}

// B uses the AI: HP 15 of 30, SP 0 of 0, attack 12 from 8, class 1, unit
// level 7, two of its three slots open, in its first action (turn 2).
// A: HP 20 of 30, class 2. Tick 10 of 30 on land 1.
class BattleConditionTest : public BattleChoiceTest, public ::testing::WithParamInterface<CondCase>
{
protected:
    void SetUp() override
    {
        BattleChoiceTest::SetUp();
        B().m_Param[PARAM_HP].m_nCurrent = 15;
        B().m_Param[PARAM_SP].m_nValue = 0;
        B().m_Param[PARAM_SP].m_nCurrent = 0;
        B().m_Param[PARAM_ATTACK].m_nValue = 8;
        B().m_Param[PARAM_ATTACK].m_nCurrent = 12;
        m_unit.m_nLevel = 7;
        B().m_lpChara = &m_unit;
        B().m_vecActTime.resize(3);
        B().m_vecActTime[0].m_bUsed = 1;
        A().m_Param[PARAM_HP].m_nCurrent = 20;
        A().m_nClass = CLASS_MAGE;
        // The start of the battle is a turn of each chara, the action one more.
        m_scene.BeginTurn(&B());
        m_scene.BeginTurn(&B());
        m_scene.m_nTick = 10;
        m_scene.m_nTotalTicks = 30;
        m_scene.m_nLand = LAND_FOREST;
    }

    cEnemy m_unit;
};

TEST_P(BattleConditionTest, ConditionHoldsAsExpected)
{
    const CondCase& c = GetParam();
    EXPECT_EQ(m_scene.CheckAIConditions(&B(), {c.cond}, &A()), c.nExpected);
}

constexpr int SELF = BATTLEAI_SUBJECT_SELF;
constexpr int OTHER = BATTLEAI_SUBJECT_OPPONENT;

INSTANTIATE_TEST_SUITE_P(
    Items, BattleConditionTest,
    ::testing::Values(
        CondCase{"hp_value", Cond(SELF, PARAM_HP, 15, CMP_EQUAL, 0), 1},
        CondCase{"hp_percent", Cond(SELF, PARAM_HP, 50, CMP_EQUAL, 1), 1},
        CondCase{"opponent_hp_percent_truncated", Cond(OTHER, PARAM_HP, 66, CMP_EQUAL, 1), 1},
        CondCase{"opponent_hp_percent_not_rounded", Cond(OTHER, PARAM_HP, 67, CMP_AT_LEAST, 1), 0},
        CondCase{"attack_percent_of_start", Cond(SELF, PARAM_ATTACK, 150, CMP_EQUAL, 1), 1},
        CondCase{"sp_percent_of_zero_maximum", Cond(SELF, PARAM_SP, 0, CMP_EQUAL, 1), 1},
        CondCase{"class", Cond(OTHER, BATTLEAI_ITEM_CLASS, PlayWorld::CLASS_MAGE, CMP_EQUAL, 0), 1},
        CondCase{"unit_level", Cond(SELF, BATTLEAI_ITEM_LEVEL, 7, CMP_EQUAL, 0), 1},
        CondCase{"turn_of_first_action", Cond(SELF, BATTLEAI_ITEM_TURN, 2, CMP_EQUAL, 0), 1},
        CondCase{"turns_left_counts_open_slots",
                 Cond(SELF, BATTLEAI_ITEM_TURNS_LEFT, 2, CMP_EQUAL, 0), 1},
        CondCase{"time", Cond(SELF, BATTLEAI_ITEM_TIME, 10, CMP_EQUAL, 0), 1},
        CondCase{"time_percent", Cond(SELF, BATTLEAI_ITEM_TIME, 33, CMP_EQUAL, 1), 1},
        CondCase{"land_plus_one", Cond(SELF, BATTLEAI_ITEM_LAND, 2, CMP_EQUAL, 0), 1},
        CondCase{"operator_applies", Cond(SELF, PARAM_HP, 15, CMP_GREATER, 0), 0},
        CondCase{"unknown_subject_counts_as_met", Cond(2, PARAM_HP, 999, CMP_EQUAL, 0), 1},
        CondCase{"unknown_subject_still_reads_time", Cond(2, BATTLEAI_ITEM_TIME, 11, CMP_EQUAL, 0),
                 0}),
    [](const ::testing::TestParamInfo<CondCase>& info) { return std::string(info.param.szName); });

TEST_F(BattleConditionTest, EveryConditionMustHoldAndNoneIsEnough)
{
    EXPECT_EQ(m_scene.CheckAIConditions(&B(), {}, &A()), 1);
    const cBattleAICond hp = Cond(SELF, PARAM_HP, 15, CMP_EQUAL, 0);
    const cBattleAICond late = Cond(SELF, BATTLEAI_ITEM_TIME, 20, CMP_AT_LEAST, 0);
    EXPECT_EQ(m_scene.CheckAIConditions(&B(), {hp}, &A()), 1);
    EXPECT_EQ(m_scene.CheckAIConditions(&B(), {hp, late}, &A()), 0);
}

TEST_F(BattleConditionTest, SubjectsFollowTheCharaThatUsesTheAi)
{
    // Chara A driven by the AI: "自分" is A (HP 20), "相手" is B (HP 15).
    EXPECT_EQ(m_scene.CheckAIConditions(&A(), {Cond(SELF, PARAM_HP, 20, CMP_EQUAL, 0)}, &B()), 1);
    EXPECT_EQ(m_scene.CheckAIConditions(&A(), {Cond(OTHER, PARAM_HP, 15, CMP_EQUAL, 0)}, &B()), 1);
}

TEST_F(BattleConditionTest, PercentOfZeroTotalTicksIsZero)
{
    m_scene.m_nTotalTicks = 0;
    EXPECT_EQ(m_scene.CheckAIConditions(&B(), {Cond(SELF, BATTLEAI_ITEM_TIME, 0, CMP_EQUAL, 1)}, &A()), 1);
}

// ---------------------------------------------------------------------------
// Usability
// ---------------------------------------------------------------------------

struct EntryCase
{
    const char* szName;
    int nList, nSkill, nCount;
    int bQuick;
    int nExpected;
};

TEST_F(BattleChoiceTest, SkillUsableByCommandFlagAndCost)
{
    // SP 4 left; sword skill k costs k SP; magic skills have 5 uses, skill 5
    // unlimited; sword skill 3 is not offered by the skill command.
    B().m_Param[PARAM_SP].m_nCurrent = 4;
    SkillAt(LIST_SWORD, 3).m_bBattleSkill = 0;
    const EntryCase cases[] = {
        {"affordable", LIST_SWORD, 4, 0, 0, 1},
        {"too_dear", LIST_SWORD, 5, 0, 0, 0},
        {"not_a_skill_command_skill", LIST_SWORD, 3, 0, 0, 0},
        {"not_a_quick_skill", LIST_SWORD, 1, 0, 1, 0},
        {"quick_skill", LIST_SWORD, 2, 0, 1, 1},
        {"uses_left", LIST_MAGIC, 1, 2, 0, 1},
        {"no_uses_left", LIST_MAGIC, 1, 0, 0, 0},
        {"unlimited", LIST_MAGIC, 5, 0, 0, 1},
        {"empty_entry", LIST_SWORD, 0, 0, 0, 0},
        {"skill_past_the_list", LIST_SWORD, 99, 5, 0, 0},
        {"list_past_the_table", 7, 1, 5, 0, 0},
    };
    for (const EntryCase& c : cases) {
        cAcqSkill entry;
        entry.m_nSkillList = c.nList;
        entry.m_nSkill = c.nSkill;
        entry.m_nUses = c.nCount;
        EXPECT_EQ(m_scene.IsSkillUsable(&B(), &entry, c.bQuick), c.nExpected) << c.szName;
    }
    EXPECT_EQ(m_scene.IsSkillUsable(&B(), nullptr, 0), 0);
}

TEST_F(BattleChoiceTest, QuickSkillOnlyForSkillActions)
{
    // Sword skill 2 has the quick flag, skill 1 has not.
    EXPECT_EQ(m_scene.IsQuickSkill(BATTLE_ACT_SKILL, LIST_SWORD, 2), 1);
    EXPECT_EQ(m_scene.IsQuickSkill(BATTLE_ACT_QUICK, LIST_SWORD, 2), 1);
    EXPECT_EQ(m_scene.IsQuickSkill(BATTLE_ACT_QUICK, LIST_SWORD, 1), 0);
    EXPECT_EQ(m_scene.IsQuickSkill(BATTLE_ACT_ATTACK, LIST_SWORD, 2), 0);
    EXPECT_EQ(m_scene.IsQuickSkill(BATTLE_ACT_STOCK, LIST_SWORD, 2), 0);
    EXPECT_EQ(m_scene.IsQuickSkill(BATTLE_ACT_SKILL, LIST_SWORD, 99), 0);
}

TEST_F(BattleChoiceTest, StockUsableByFlagPiecesAndLearningCondition)
{
    cEnemy unit = MakeEnemy(CLASS_FIGHTER, "ゴブリン");
    B().m_lpChara = &unit;
    SkillAt(LIST_SWORD, 4).m_bBattleStock = 0;
    const EntryCase cases[] = {
        {"pieces_left", LIST_SWORD, 1, 2, 0, 1},
        {"no_piece", LIST_SWORD, 1, 0, 0, 0},
        {"not_a_stock_command_skill", LIST_SWORD, 4, 2, 0, 0},
        {"empty_entry", LIST_SWORD, 0, 2, 0, 0},
    };
    for (const EntryCase& c : cases) {
        cHasSkill entry;
        entry.m_nSkillList = c.nList;
        entry.m_nSkill = c.nSkill;
        entry.m_nCount = c.nCount;
        EXPECT_EQ(m_scene.IsStockUsable(&B(), &entry), c.nExpected) << c.szName;
    }

    // Magic skill 3 (no sense needed) may only be learned by mages; the
    // list asks for the learning condition when used from the stock.
    cHasSkill heal;
    heal.m_nSkillList = LIST_MAGIC;
    heal.m_nSkill = 3;
    heal.m_nCount = 1;
    SkillAt(LIST_MAGIC, 3).m_nLearnClass = CLASS_MAGE;
    ListAt(LIST_MAGIC).m_bStockAsLearn = 0;
    EXPECT_EQ(m_scene.IsStockUsable(&B(), &heal), 1) << "the list does not ask";
    ListAt(LIST_MAGIC).m_bStockAsLearn = 1;
    EXPECT_EQ(m_scene.IsStockUsable(&B(), &heal), 0) << "a fighter";
    SkillAt(LIST_MAGIC, 3).m_nLearnClass = 0;
    EXPECT_EQ(m_scene.IsStockUsable(&B(), &heal), 1) << "any class";
    B().m_lpChara = nullptr;
    EXPECT_EQ(m_scene.IsStockUsable(&B(), &heal), 0) << "no unit to meet it";
}

// ---------------------------------------------------------------------------
// Target cursor
// ---------------------------------------------------------------------------

TEST_F(BattleChoiceTest, TargetCursorStandsOverWhatTheActionLandsOn)
{
    // Hit boxes: A centred on x 124 with its top at 150; B centred on x 520
    // with its top at 20 (the cursor stops at y 2). Sword skill 3 heals its
    // own side, skill 5 aims at the time bar (70, 40) and skill 7 at the
    // land information (y 296).
    A().m_rcHit = {100, 150, 148, 200};
    B().m_rcHit = {500, 20, 540, 80};
    SkillAt(LIST_SWORD, 5).m_nTarget = 2;
    SkillAt(LIST_SWORD, 7).m_nTarget = 3;
    m_scene.m_ptLandInfo = {320, 296};
    struct
    {
        const char* szName;
        bool bActA;
        int nActKind, nSkill;
        int x, y;
    } const cases[] = {
        {"a_attacks_b", true, BATTLE_ACT_ATTACK, 0, 504, 2},
        {"b_attacks_a", false, BATTLE_ACT_ATTACK, 0, 108, 118},
        {"a_heals_itself", true, BATTLE_ACT_SKILL, 3, 108, 118},
        {"b_heals_itself", false, BATTLE_ACT_QUICK, 3, 504, 2},
        {"b_hits_a", false, BATTLE_ACT_SKILL, 1, 108, 118},
        {"time_bar", true, BATTLE_ACT_SKILL, 5, 70 + 234, 40 - 32},
        {"land", false, BATTLE_ACT_STOCK, 7, 304, 296 - 32},
    };
    for (const auto& c : cases) {
        CURSOR_CLASS cursor;
        cBattleChara* lpActor = c.bActA ? &A() : &B();
        cBattleChara* lpOther = c.bActA ? &B() : &A();
        EXPECT_EQ(m_scene.PlaceTargetCursor(cursor, lpActor, c.nActKind, LIST_SWORD, c.nSkill, lpOther), 1)
            << c.szName;
        EXPECT_EQ(cursor.GetCurrent()->nDrawX, c.x) << c.szName;
        EXPECT_EQ(cursor.GetCurrent()->nDrawY, c.y) << c.szName;
    }

    CURSOR_CLASS cursor;
    cursor.GetCurrent()->nDrawX = 11;
    cursor.GetCurrent()->nDrawY = 12;
    EXPECT_EQ(m_scene.PlaceTargetCursor(cursor, &A(), BATTLE_ACT_NONE, LIST_SWORD, 0, &B()), 0);
    EXPECT_EQ(cursor.GetCurrent()->nDrawX, 11);
    EXPECT_EQ(cursor.GetCurrent()->nDrawY, 12);
}

// ---------------------------------------------------------------------------
// Forecast window
// ---------------------------------------------------------------------------

// Labels "命中", "必殺", "ダメージ"; the first battle command "攻撃".
class ForecastPanelTest : public BattleChoiceTest
{
protected:
    void SetUp() override
    {
        BattleChoiceTest::SetUp();
        System.m_bShowForecast = 1;
        System.m_vecForecastItem.assign(4, 1);
        System.m_vecWord.At(1) = "命中";
        System.m_vecWord.At(2) = "必殺";
        System.m_vecWord.At(3) = "ダメージ";
        if (System.m_BattleCmd.empty())
            System.m_BattleCmd.resize(1);
        System.m_BattleCmd[0].m_szText = "攻撃";
        m_scene.m_Calc.m_lpAffected = &B();
        ClearDrawn();
    }

    // Windows drawn with the window image, as x, y, w, h.
    static std::vector<std::vector<int64_t>> Windows()
    {
        std::vector<std::vector<int64_t>> windows;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpSrc == &FixedSurfaces[SD_WINDOW])
                windows.push_back({call.vArgs.at(0), call.vArgs.at(1), call.vArgs.at(2), call.vArgs.at(3)});
        return windows;
    }

    void Forecast(int nActKind, int nSkill, int nHit, int nCritical, int nValue)
    {
        m_scene.m_nActKind = nActKind;
        m_scene.m_nSkillList = LIST_SWORD;
        m_scene.m_nSkill = nSkill;
        m_scene.m_Calc.m_nHit = nHit;
        m_scene.m_Calc.m_nCritical = nCritical;
        m_scene.m_Calc.m_nValue = nValue;
        m_scene.DrawForecastPanel();
    }
};

using Windows_t = std::vector<std::vector<int64_t>>;

TEST_F(ForecastPanelTest, AttackShowsEveryItemCentredOnTheScreen)
{
    // Longest line "ダメージ -12": 8 cells, so 128 wide at 320 - 64.
    Forecast(BATTLE_ACT_ATTACK, 0, 85, -5, 12);
    EXPECT_EQ(Windows(), (Windows_t{{256, 224, 128, 16 * 4}}));
    EXPECT_EQ(TextAt(FONT_TEXT, 256, 224, 0, 4), "攻撃\n命中  85%\n必殺   0%\nダメージ -12");
}

TEST_F(ForecastPanelTest, SkillHealingAndHitAboveAHundred)
{
    // Sword skill 3's name is wider than the items.
    const std::string strName = SkillAt(LIST_SWORD, 3).m_szName;
    Forecast(BATTLE_ACT_SKILL, 3, 999, 7, -20);
    const int nLongest = std::max(MaxLineLength(strName.c_str()), 8);
    EXPECT_EQ(Windows(), (Windows_t{{320 - 8 * nLongest, 224, 16 * nLongest, 16 * 4}}));
    EXPECT_EQ(TextAt(FONT_TEXT, 320 - 8 * nLongest, 224, 0, 4),
              strName + "\n命中 999%\n必殺   7%\nダメージ +20");
}

TEST_F(ForecastPanelTest, HiddenItemsAndNoAffectedCharaTakeNoLine)
{
    // Only the hit and the value are shown, and nobody is affected: the
    // text ends with the hit line's feed, which still counts as a line.
    System.m_vecForecastItem.At(1) = 0;
    m_scene.m_Calc.m_lpAffected = nullptr;
    Forecast(BATTLE_ACT_ATTACK, 0, 50, 10, 12);
    EXPECT_EQ(Windows(), (Windows_t{{320 - 8 * 7, 224, 16 * 7, 16 * 3}}));
    EXPECT_EQ(TextAt(FONT_TEXT, 320 - 8 * 7, 224, 0, 2), "攻撃\n命中  50%");
}

TEST_F(ForecastPanelTest, TheWindowIsFramedInTheForecastColour)
{
    Forecast(BATTLE_ACT_ATTACK, 0, 85, -5, 12);
    const std::vector<DD_STUB_CALL> fills = DDStubCallsNamed("DDFillRect");
    ASSERT_FALSE(fills.empty());
    for (const DD_STUB_CALL& call : fills)
        EXPECT_EQ(call.vArgs.back(), int64_t{0xFFFAFAFA}) << call.Describe();
}

TEST_F(ForecastPanelTest, NothingWithTheWindowOff)
{
    System.m_bShowForecast = 0;
    Forecast(BATTLE_ACT_ATTACK, 0, 85, 5, 12);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(TextLines(FONT_TEXT).empty());
}

}  // namespace

}  // namespace battlechoice_test
