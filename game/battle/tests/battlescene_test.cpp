// The battle scene's rules: executing normal attacks and skills of every kind with rates of 0 and 100 (so the rolls are certain), their costs, turns, and stepping the action timeline.
#include "game/battle/BattleScene.h"

#include "game/battle/SkillEntry.h"
#include "game/battle/tests/BattleFighter.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/DD.h"
#include "game/core/Sound.h"
#include "game/ddstub/DDStub.h"
#include "game/scenes/Party.h"
#include "model/UnitRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace battlescene_test {

namespace {

std::vector<int> g_vSounds;
void RecordSound(int nSound, int /*bDirect*/) { g_vSounds.push_back(nSound); }

// The timeline planned afresh from tick 0.
void Rebuild(cBattleScene& scene)
{
    scene.m_nTick = 0;
    scene.RebuildTimeline(0);
}

// Every skill has the fixed flag (its value is ScalePercent(effect, 100)
// less sub-effect A HP; its rates are its own), no sub-effects and no
// spread. Chara A (ally) attacks chara B; both HP 30 of 30, SP 10 of 20,
// other parameters 10. The fighter's normal attack is sword skill 1
// (effect 11).
class BattleSceneTest : public GameUnitWorld
{
protected:
    static constexpr int PHYSICAL = SKILL_KIND_PHYSICAL + 1;
    static constexpr int HEAL = SKILL_KIND_RECOVERY + 1;
    static constexpr int GUARD = SKILL_KIND_GUARD + 1;
    static constexpr int TIME = SKILL_KIND_TIME + 1;
    static constexpr int SUPPORT = SKILL_KIND_SUPPORT + 1;
    static constexpr int TERRAIN = SKILL_KIND_TERRAIN + 1;

    void SetUp() override
    {
        GameUnitWorld::SetUp();
        m_pfnOldPlayer = SetSoundEffectPlayer(RecordSound);
        g_vSounds.clear();
        System.m_nDamageRateMin = 100;
        System.m_nDamageRateMax = 100;
        System.m_nHealRate = 100;
        System.m_dAttackFactor = 1.0;
        System.m_nDamageLimit = 999;
        System.m_bMissCostsNothing = 0;
        System.m_nTurnMode = 0;
        for (cSkillList& list : SkillListTable)
            for (cSkill& skill : list.m_vecSkill) {
                skill.m_bNoParamEffect = 1;
                skill.m_nDamageRate = 100;
                skill.m_nCompatiType = 0;
                skill.m_nElem = 0;
                for (int k = 0; k < cChara::PARAM_NUM; ++k)
                    skill.m_anSubEffectA[k] = 0;
            }
        ShapeFighter(m_scene.m_CharaA, 0, CLASS_FIGHTER);
        ShapeFighter(m_scene.m_CharaB, 1, CLASS_FIGHTER);
        m_scene.m_lpAttacker = &m_scene.m_CharaA;
        m_scene.m_lpDefender = &m_scene.m_CharaB;
        m_scene.m_bActA = 1;
        m_scene.m_nLand = LAND_PLAIN;
    }

    void TearDown() override
    {
        SetSoundEffectPlayer(m_pfnOldPlayer);
        GameUnitWorld::TearDown();
    }

    static void Rates(int nList, int nSkill, int nHit, int nCritical)
    {
        SkillAt(nList, nSkill).m_nHitRate = nHit;
        SkillAt(nList, nSkill).m_nCritical = nCritical;
    }

    // The chara whose turn it is uses the skill through a learned entry.
    void UseSkill(int nList, int nSkill, int nActKind = BATTLE_ACT_SKILL)
    {
        m_entry.m_nSkillList = nList;
        m_entry.m_nSkill = nSkill;
        m_entry.m_nUses = 5;
        m_scene.m_nActKind = nActKind;
        m_scene.m_nSkillList = nList;
        m_scene.m_nSkill = nSkill;
        m_scene.m_lpAcqSkill = &m_entry;
        m_scene.ExecuteAction();
    }

    cBattleChara& A() { return m_scene.m_CharaA; }
    cBattleChara& B() { return m_scene.m_CharaB; }

    cBattleScene m_scene;
    cAcqSkill m_entry;
    SOUND_EFFECT_PLAYER m_pfnOldPlayer = nullptr;
};

// ---------------------------------------------------------------------------
// Normal attack
// ---------------------------------------------------------------------------

struct AttackCase
{
    const char* szName;
    int nHit, nCritical;
    int nHp;          // B's HP before
    int nResult;      // BATTLE_RESULT shown on B
    int nShown;
    int nHpAfter;
    int nDefeated;
    int bMark;
};

void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.szName; }

class NormalAttackTable : public BattleSceneTest, public testing::WithParamInterface<AttackCase> {};

TEST_P(NormalAttackTable, RollsDecideMissHitAndCritical)
{
    const AttackCase& c = GetParam();
    Rates(LIST_SWORD, PHYSICAL, c.nHit, c.nCritical);
    B().m_Param[PARAM_HP].m_nCurrent = c.nHp;
    m_scene.m_nActKind = BATTLE_ACT_ATTACK;
    m_scene.ExecuteAction();
    EXPECT_EQ(B().m_Number.m_bShow, 1);
    EXPECT_EQ(B().m_Number.m_nResult, c.nResult);
    EXPECT_EQ(B().m_Number.m_nValue, c.nShown);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, c.nHpAfter);
    EXPECT_EQ(B().m_nDefeated, c.nDefeated);
    EXPECT_EQ(B().m_bCriticalMark, c.bMark);
    EXPECT_TRUE(g_vSounds.empty());  // the scene plays its sound with the number
}

const AttackCase kAttacks[] = {
    {"MissShowsZero", 0, 100, 30, BATTLE_RESULT_MISS, 0, 30, 0, 0},
    {"Hit", 100, 0, 30, BATTLE_RESULT_HIT, 11, 19, 0, 0},
    {"HitAbove100", 250, 0, 30, BATTLE_RESULT_HIT, 11, 19, 0, 0},
    {"CriticalDoubles", 100, 100, 30, BATTLE_RESULT_CRITICAL, 22, 8, 0, 1},
    {"DefeatSetsTheFlag", 100, 0, 5, BATTLE_RESULT_HIT, 11, 0, BATTLE_DEFEATED, 0},
};

INSTANTIATE_TEST_SUITE_P(Rolls, NormalAttackTable, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<AttackCase>& info) { return info.param.szName; });

TEST_F(BattleSceneTest, CharaBActsWhenTheFlagIsClear)
{
    Rates(LIST_SWORD, PHYSICAL, 100, 0);
    m_scene.m_bActA = 0;
    m_scene.m_nActKind = BATTLE_ACT_ATTACK;
    m_scene.ExecuteAction();
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, 19);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(m_scene.m_Calc.m_lpActor, &B());
}

// ---------------------------------------------------------------------------
// Attack skills and their costs
// ---------------------------------------------------------------------------

TEST_F(BattleSceneTest, AttackSkillCriticalPlaysItsSoundAndDoubles)
{
    Rates(LIST_SWORD, PHYSICAL, 100, 100);
    UseSkill(LIST_SWORD, PHYSICAL);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 8);
    EXPECT_EQ(B().m_Number.m_nResult, BATTLE_RESULT_CRITICAL);
    EXPECT_EQ(g_vSounds, std::vector<int>{15});
}

struct CostCase
{
    const char* szName;
    int nHit;
    int bMissCostsNothing;
    int nSpAfter;
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.szName; }

class SkillCostTable : public BattleSceneTest, public testing::WithParamInterface<CostCase> {};

TEST_P(SkillCostTable, CostIsPaidUnlessAMissIsFree)
{
    const CostCase& c = GetParam();
    System.m_bMissCostsNothing = c.bMissCostsNothing;
    Rates(LIST_SWORD, PHYSICAL, c.nHit, 0);
    SkillAt(LIST_SWORD, PHYSICAL).m_nSP = 4;
    UseSkill(LIST_SWORD, PHYSICAL);
    EXPECT_EQ(A().m_Param[PARAM_SP].m_nCurrent, c.nSpAfter);
}

const CostCase kCosts[] = {
    {"HitPays", 100, 1, 6},
    {"MissPaysByDefault", 0, 0, 6},
    {"MissIsFreeWhenSet", 0, 1, 10},
};

INSTANTIATE_TEST_SUITE_P(Costs, SkillCostTable, testing::ValuesIn(kCosts),
                         [](const testing::TestParamInfo<CostCase>& info) { return info.param.szName; });

TEST_F(BattleSceneTest, LimitedSkillLosesAUseAndStockLosesAPiece)
{
    Rates(LIST_MAGIC, 1, 100, 0);  // a physical attack of the magic list (uses)
    UseSkill(LIST_MAGIC, 1);
    EXPECT_EQ(m_entry.m_nUses, 4);

    CurrentParty().AddStockSkill(LIST_MAGIC, 1, 3);
    VECTOR_CLASS<cHasSkill>& stock = CurrentParty().m_vecStock.At(LIST_MAGIC);
    const int nAt = HasSkill_Find(stock, 1);
    ASSERT_GE(nAt, 0);
    m_scene.m_lpAcqSkill = nullptr;
    m_scene.m_lpStock = &stock.At(nAt);
    m_scene.m_nActKind = BATTLE_ACT_STOCK;
    m_scene.ExecuteAction();
    EXPECT_EQ(HasSkill_GetCount(stock, 1), 2);
}

TEST_F(BattleSceneTest, NothingToPayFromLeavesEverythingAsItWas)
{
    Rates(LIST_SWORD, PHYSICAL, 100, 0);
    SkillAt(LIST_SWORD, PHYSICAL).m_nSP = 4;
    m_scene.m_nActKind = BATTLE_ACT_QUICK;
    m_scene.m_nSkillList = LIST_SWORD;
    m_scene.m_nSkill = PHYSICAL;
    m_scene.ExecuteAction();
    EXPECT_EQ(A().m_Param[PARAM_SP].m_nCurrent, 10);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 19);
}

// Hit or miss, the actor then carries the compatibility type of the action
// it carried out: its normal attack's skill's, or the skill's.
TEST_F(BattleSceneTest, TheActorTakesTheCompatibilityTypeOfItsAction)
{
    SkillAt(LIST_SWORD, PHYSICAL).m_nCompatiType = 2;
    SkillAt(LIST_SWORD, HEAL).m_nCompatiType = 3;
    Rates(LIST_SWORD, PHYSICAL, 0, 0);
    Rates(LIST_SWORD, HEAL, 0, 0);
    A().m_nCompatiType = 1;
    B().m_nCompatiType = 1;
    m_scene.m_nActKind = BATTLE_ACT_ATTACK;
    m_scene.ExecuteAction();
    EXPECT_EQ(A().m_nCompatiType, 2);
    UseSkill(LIST_SWORD, HEAL);
    EXPECT_EQ(A().m_nCompatiType, 3);
    EXPECT_EQ(B().m_nCompatiType, 1);
}

TEST_F(BattleSceneTest, AttackAimedAtNobodyChangesNobody)
{
    Rates(LIST_SWORD, PHYSICAL, 100, 0);
    SkillAt(LIST_SWORD, PHYSICAL).m_nTarget = 3;
    System.m_bMissCostsNothing = 1;
    SkillAt(LIST_SWORD, PHYSICAL).m_nSP = 4;
    UseSkill(LIST_SWORD, PHYSICAL);
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(A().m_Param[PARAM_SP].m_nCurrent, 10);
}

TEST_F(BattleSceneTest, AttackSkillAppliesItsSubEffectsAndReportsThem)
{
    System.m_vecParamInfo.At(PARAM_ATTACK).m_szName = "攻撃";
    System.m_vecParamInfo.At(PARAM_DEFENCE).m_szName = "守備";
    Rates(LIST_SWORD, PHYSICAL, 100, 0);
    SkillAt(LIST_SWORD, PHYSICAL).m_anSubEffectA[PARAM_ATTACK] = 3;
    SkillAt(LIST_SWORD, PHYSICAL).m_anSubEffectA[PARAM_DEFENCE] = -25;
    UseSkill(LIST_SWORD, PHYSICAL);
    EXPECT_EQ(B().m_Param[PARAM_ATTACK].m_nCurrent, 13);
    EXPECT_EQ(B().m_Param[PARAM_DEFENCE].m_nCurrent, 0);
    ASSERT_EQ(m_scene.m_ParamMsgs.m_vecText.size(), 2u);
    EXPECT_EQ(m_scene.m_ParamMsgs.m_vecText[0], "攻撃 + 3");
    EXPECT_EQ(m_scene.m_ParamMsgs.m_vecText[1], "守備 - 10");

    m_scene.BeginTurn(&A());
    EXPECT_TRUE(m_scene.m_ParamMsgs.m_vecText.empty());
}

// ---------------------------------------------------------------------------
// Healing, support and damage reduction
// ---------------------------------------------------------------------------

TEST_F(BattleSceneTest, HealingShowsItsAmountAndACriticalDoublesIt)
{
    // Fixed heal: -(sub-effect A HP) for support; 13 for the heal skill.
    A().m_Param[PARAM_HP].m_nValue = 100;
    A().m_Param[PARAM_HP].m_nCurrent = 2;
    Rates(LIST_SWORD, HEAL, 100, 0);
    SkillAt(LIST_SWORD, HEAL).m_nEffectValue = 5;
    UseSkill(LIST_SWORD, HEAL);
    // The fixed flag is not looked at: magic 10 x 1 + 5.
    const int nHeal = 15;
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, 2 + nHeal);
    EXPECT_EQ(A().m_Number.m_nResult, BATTLE_RESULT_HEAL);
    EXPECT_EQ(A().m_Number.m_nValue, nHeal);

    A().m_Param[PARAM_HP].m_nCurrent = 2;
    Rates(LIST_SWORD, HEAL, 100, 100);
    UseSkill(LIST_SWORD, HEAL);
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, 2 + 2 * nHeal);
}

TEST_F(BattleSceneTest, DamagingSupportLeavesAtLeastOneHitPoint)
{
    cSkill& skill = SkillAt(LIST_SWORD, SUPPORT);
    skill.m_nTarget = 1;
    skill.m_anSubEffectA[PARAM_HP] = -50;  // 50 damage
    Rates(LIST_SWORD, SUPPORT, 100, 0);
    B().m_Param[PARAM_HP].m_nCurrent = 12;
    UseSkill(LIST_SWORD, SUPPORT);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(B().m_nDefeated, 0);
    EXPECT_EQ(B().m_Number.m_nResult, BATTLE_RESULT_HIT);
    EXPECT_EQ(B().m_Number.m_nValue, 11);
}

TEST_F(BattleSceneTest, SupportMissShowsZeroOnItsTarget)
{
    SkillAt(LIST_SWORD, SUPPORT).m_nTarget = 0;
    Rates(LIST_SWORD, SUPPORT, 0, 0);
    UseSkill(LIST_SWORD, SUPPORT);
    EXPECT_EQ(A().m_Number.m_bShow, 1);
    EXPECT_EQ(A().m_Number.m_nResult, BATTLE_RESULT_MISS);
}

TEST_F(BattleSceneTest, ReductionGrowsByEffectTwiceOnACritical)
{
    cSkill& skill = SkillAt(LIST_SWORD, GUARD);
    skill.m_nTarget = 0;
    skill.m_nEffectValue = 7;
    skill.m_nDamageRate = 80;
    Rates(LIST_SWORD, GUARD, 100, 0);
    UseSkill(LIST_SWORD, GUARD);
    EXPECT_EQ(A().m_bGuard, 1);
    EXPECT_EQ(A().m_nGuardAmount, 7);
    EXPECT_EQ(A().m_nGuardRate, 80);

    Rates(LIST_SWORD, GUARD, 100, 100);
    UseSkill(LIST_SWORD, GUARD);
    EXPECT_EQ(A().m_nGuardAmount, 7 + 14);
    EXPECT_EQ(A().m_nGuardRate, 60);

    m_scene.BeginTurn(&A());
    EXPECT_EQ(A().m_bGuard, 0);
    EXPECT_EQ(A().m_nGuardAmount, 0);
    EXPECT_EQ(A().m_nGuardRate, 100);
    EXPECT_EQ(A().m_nTurn, 1);
}

// ---------------------------------------------------------------------------
// Terrain and time skills
// ---------------------------------------------------------------------------

TEST_F(BattleSceneTest, TerrainSkillChangesTheLandAndItsEffects)
{
    LandTable.At(LAND_FOREST).m_anParam[PARAM_ATTACK] = 4;
    LandTable.At(LAND_SHALLOWS).m_anParam[PARAM_ATTACK] = -3;
    m_scene.m_nLand = LAND_FOREST;
    A().ApplyLandEffect(LAND_FOREST, nullptr);
    B().ApplyLandEffect(LAND_FOREST, nullptr);
    System.m_nBattleTime = 20;
    Rebuild(m_scene);

    cSkill& skill = SkillAt(LIST_SWORD, TERRAIN);
    Rates(LIST_SWORD, TERRAIN, 100, 0);
    skill.m_nEffectValue = LAND_SHALLOWS + 1;
    UseSkill(LIST_SWORD, TERRAIN);
    EXPECT_EQ(m_scene.m_nLand, LAND_SHALLOWS);
    EXPECT_EQ(A().m_Param[PARAM_ATTACK].m_nCurrent, 10 - 3);
    EXPECT_EQ(B().m_Param[PARAM_ATTACK].m_nCurrent, 10 - 3);

    // 0 and past the table: success without a change.
    for (int nEffect : {0, static_cast<int>(LandTable.size()) + 1}) {
        skill.m_nEffectValue = nEffect;
        A().m_Param[PARAM_SP].m_nCurrent = 10;
        UseSkill(LIST_SWORD, TERRAIN);
        EXPECT_EQ(m_scene.m_nLand, LAND_SHALLOWS);
        EXPECT_EQ(A().m_Param[PARAM_SP].m_nCurrent, 10 - SkillAt(LIST_SWORD, TERRAIN).m_nSP);
    }
}

// Time mode, battle time 10, attacker A with slots planned from a full gauge.
class BattleTimeTest : public BattleSceneTest
{
protected:
    void SetUp() override
    {
        BattleSceneTest::SetUp();
        System.m_nBattleTime = 10;
        System.m_anAgiRate[0] = System.m_anAgiRate[1] = 100;
        System.m_nAgiBase = 0;
        System.m_bDefenderWaits = 0;
        A().m_bAttacker = 1;
    }
};

TEST_F(BattleTimeTest, TimeSkillMovesTheTickToTheActorsSlots)
{
    // Equal agility, 100 a tick each, 30 ticks: A (from 1000) on 0, 10 and
    // 20; B (from 0) on 10 and 20, each moved past A's slot to 11 and 21.
    System.m_nBattleTime = 30;
    A().m_nActionValue = 1000;
    Rebuild(m_scene);
    ASSERT_EQ(m_scene.m_nTotalTicks, 30);
    ASSERT_EQ(m_scene.StepTick(), BATTLE_STEP_A_ACTS);  // tick 0

    cSkill& skill = SkillAt(LIST_SWORD, TIME);
    skill.m_nTarget = 2;
    Rates(LIST_SWORD, TIME, 100, 0);
    skill.m_nEffectValue = 2;
    UseSkill(LIST_SWORD, TIME, BATTLE_ACT_QUICK);
    // Used slot 0 at position 0; two slots on: A's slot on tick 20.
    EXPECT_EQ(m_scene.m_nTick, 20);
    EXPECT_EQ(A().m_bQuickUsed, 0);

    // Simple mode: a time skill always fails.
    System.m_nTurnMode = 1;
    EXPECT_EQ(m_scene.ExecTimeSkill(&A(), skill, nullptr), 0);
    EXPECT_EQ(m_scene.m_nTick, 20);
}

// From the skill command (not the quick command) a time skill also fills
// the actor's gauge by another 1000: planned again from its new tick, it
// acts there at once.
TEST_F(BattleTimeTest, TimeSkillFromTheSkillCommandGivesTheActorAnotherAction)
{
    // As above: A on ticks 0, 10 and 20 of 30; B on 11 and 21.
    System.m_nBattleTime = 30;
    A().m_nActionValue = 1000;
    Rebuild(m_scene);
    ASSERT_EQ(m_scene.StepTick(), BATTLE_STEP_A_ACTS);  // tick 0 spends A's 1000
    ASSERT_EQ(A().m_nActionValue, 0);

    cSkill& skill = SkillAt(LIST_SWORD, TIME);
    skill.m_nTarget = 2;
    Rates(LIST_SWORD, TIME, 100, 0);
    skill.m_nEffectValue = 2;
    UseSkill(LIST_SWORD, TIME, BATTLE_ACT_SKILL);
    EXPECT_EQ(m_scene.m_nTick, 20);
    EXPECT_EQ(A().m_nActionValue, 1000);
    EXPECT_EQ(m_scene.StepTick(), BATTLE_STEP_A_ACTS);
    EXPECT_EQ(m_scene.m_nTick, 20);
}

TEST_F(BattleTimeTest, ShiftTimeGoesToTheStartOrTheEnd)
{
    // A's slots on 2 (used), 5 and 8 of a battle of 10.
    auto plan = [this] {
        A().m_vecActTime.assign(3, cActTimeInfo());
        const int anTick[3] = {2, 5, 8};
        for (int i = 0; i < 3; ++i)
            A().m_vecActTime[i].m_nTick = anTick[i];
        A().m_vecActTime[0].m_bUsed = 1;
        m_scene.m_nTotalTicks = 10;
        m_scene.m_nTick = 2;
    };
    plan();
    m_scene.ShiftTime(-1, &A());
    EXPECT_EQ(m_scene.m_nTick, 0);

    plan();
    m_scene.ShiftTime(3, &A());
    EXPECT_EQ(m_scene.m_nTick, 10);

    // No used slot on the tick: nothing moves.
    plan();
    m_scene.m_nTick = 5;
    m_scene.ShiftTime(1, &A());
    EXPECT_EQ(m_scene.m_nTick, 5);
}

// The ticks and results of StepTick until the battle time is over; in time
// mode the timeline is planned again after every step, as the battle does.
std::vector<std::pair<int, int>> RunSteps(cBattleScene& scene)
{
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < 100; ++i) {
        const int r = scene.StepTick();
        if (System.m_nTurnMode == 0)
            scene.RebuildTimeline(0);
        if (r != BATTLE_STEP_NOBODY)
            steps.push_back({scene.m_nTick, r});
        if (r == BATTLE_STEP_TIME_OVER)
            break;
    }
    return steps;
}

TEST_F(BattleTimeTest, StepsLetTheFasterActFirstAndTheDefenderWait)
{
    // Agility 30 against 10: A gains 30/40 x 200 = 150 a tick, B 50.
    A().m_Param[PARAM_AGILITY].m_nCurrent = 30;
    B().m_nActionValue = 900;
    Rebuild(m_scene);
    using Steps = std::vector<std::pair<int, int>>;
    // B: 950 on tick 1, 1000 on tick 2. A: 150 a tick, 1050 on tick 7.
    EXPECT_EQ(RunSteps(m_scene), (Steps{{2, 2}, {7, 1}, {10, 3}}));
    EXPECT_EQ(m_scene.m_bActA, 1);

    // Waiting: B gains nothing until A has acted on tick 7, then 50 a tick.
    System.m_bDefenderWaits = 1;
    A().m_nActionValue = 0;
    A().m_bActed = 0;
    B().m_nActionValue = 900;
    A().m_vecActTime.clear();
    B().m_vecActTime.clear();
    Rebuild(m_scene);
    EXPECT_EQ(RunSteps(m_scene), (Steps{{7, 1}, {9, 2}, {10, 3}}));
    EXPECT_EQ(m_scene.m_bActA, 0);
}

TEST_F(BattleTimeTest, AttackerActsFirstAndTheDefenderNotOnTheSameTick)
{
    A().m_nActionValue = 2000;
    B().m_nActionValue = 1000;
    m_scene.m_nTotalTicks = 10;
    EXPECT_EQ(m_scene.StepTick(), BATTLE_STEP_A_ACTS);
    EXPECT_EQ(m_scene.StepTick(), BATTLE_STEP_A_ACTS);
    EXPECT_EQ(m_scene.m_nTick, 0);
    // B waits for tick 1 (where A has gained 100 and B too).
    EXPECT_EQ(m_scene.StepTick(), BATTLE_STEP_B_ACTS);
    EXPECT_EQ(m_scene.m_nTick, 1);
    EXPECT_EQ(B().m_nActionValue, 100);
}

TEST_F(BattleSceneTest, SimpleModeActsOnThePlannedTicks)
{
    // Agility 30 against 10, one action each plus one per 10 of difference:
    // A 3, B 1; alternating: A1 B2 A3 A4, total 5.
    System.m_nTurnMode = 1;
    System.m_nActOrderType = 0;
    System.m_anBaseActCount[0] = System.m_anBaseActCount[1] = 1;
    System.m_anAgiDiffPerAct[0] = System.m_anAgiDiffPerAct[1] = 10;
    System.m_anMaxActCount[0] = System.m_anMaxActCount[1] = 5;
    A().m_bAttacker = 1;
    A().m_Param[PARAM_AGILITY].m_nCurrent = 30;
    Rebuild(m_scene);
    ASSERT_EQ(m_scene.m_nTotalTicks, 5);
    using Steps = std::vector<std::pair<int, int>>;
    EXPECT_EQ(RunSteps(m_scene), (Steps{{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 3}}));
    for (const cActTimeInfo& slot : A().m_vecActTime)
        EXPECT_EQ(slot.m_bUsed, 1);
    EXPECT_EQ(A().m_bActed, 1);
}

// ---------------------------------------------------------------------------
// Timeline bar
// ---------------------------------------------------------------------------

// The blits from the battle-system image, described.
std::vector<std::string> BarCalls()
{
    std::vector<std::string> calls;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_TIME])
            calls.push_back(call.Describe());
    return calls;
}

TEST_F(BattleSceneTest, TimelineBarMarksEverySlotAndTheBlinkingTick)
{
    using Strings = std::vector<std::string>;
    const double dSavedFactor = SceneManager.m_dFrameRateFactor;
    SceneManager.m_dFrameRateFactor = 1.0;
    m_scene.m_nTotalTicks = 10;  // 50 pixels a tick
    m_scene.m_nTick = 3;
    A().m_vecActTime.assign(2, cActTimeInfo());
    A().m_vecActTime[0].m_bUsed = 1;
    A().m_vecActTime[1].m_nTick = 4;
    B().m_vecActTime.assign(1, cActTimeInfo());
    B().m_vecActTime[0].m_nTick = 5;

    System.m_bShowActOrder = 0;
    m_scene.DrawTimelineBar(70, 40);
    EXPECT_TRUE(BarCalls().empty());

    System.m_bShowActOrder = 1;
    ClearDrawn();
    m_scene.DrawTimelineBar(70, 40);
    EXPECT_EQ(BarCalls(), (Strings{"DDBltStretch 70,40,500,32,0,0,500,32,1", "DDBltStretch 70,40,4,32,536,0,4,32,1",
                                    "DDBltStretch 270,40,4,32,528,0,4,32,1", "DDBltStretch 320,40,4,32,544,0,4,32,1",
                                    "DDBltStretch 220,40,4,32,512,0,4,32,1"}));

    // Frames 2 to 20 keep the marker; 21 to 40 take the second one; 41 is
    // the first of the next round.
    auto nowMarker = [&] {
        ClearDrawn();
        m_scene.DrawTimelineBar(70, 40);
        return BarCalls().back();
    };
    for (int nFrame = 2; nFrame <= 20; ++nFrame)
        EXPECT_EQ(nowMarker(), "DDBltStretch 220,40,4,32,512,0,4,32,1") << nFrame;
    for (int nFrame = 21; nFrame <= 40; ++nFrame)
        EXPECT_EQ(nowMarker(), "DDBltStretch 220,40,4,32,516,0,4,32,1") << nFrame;
    EXPECT_EQ(nowMarker(), "DDBltStretch 220,40,4,32,512,0,4,32,1");

    // Without a battle length only the bar is drawn.
    m_scene.m_nTotalTicks = 0;
    ClearDrawn();
    m_scene.DrawTimelineBar(70, 40);
    EXPECT_EQ(BarCalls().size(), 1u);
    SceneManager.m_dFrameRateFactor = dSavedFactor;
}

}  // namespace

}  // namespace battlescene_test
