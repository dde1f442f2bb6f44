// The enemies' movement AI on small stages worked by hand: rule conditions and the latch, every target kind, range limits, the direct aim and the forecast passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <set>

#include "game/battle/BattleSetup.h"
#include "game/core/GameUtil.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/MenuCmd.h"
#include "model/Class.h"
#include "model/MoveAI.h"

namespace map_enemyai_test {

namespace {

using ROWS = std::vector<std::string>;

constexpr int SKILL_HEAL = 3;  // magic list: recovery on the own side

class MapEnemyAI : public MapWorld
{
protected:
    cEnemy* AddEnemy(int nClass, int x, int y)
    {
        cEnemy& unit = m_listEnemyUnits.emplace_back(MakeEnemy(nClass, "敵"));
        Stand(unit, x, y);
        m_Scene.m_listEnemies.push_back(&unit);
        return &unit;
    }
    cFriend* AddAlly(int nClass, int x, int y)
    {
        cFriend& unit = m_listAllyUnits.emplace_back(MakeAlly(nClass, "味方"));
        Stand(unit, x, y);
        m_Scene.m_listAllies.push_back(&unit);
        return &unit;
    }
    // The four areas of the unit's turn, as its turn computes them.
    void Areas(const cChara* lpUnit)
    {
        m_Scene.CalcPassableRegion(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY);
        m_Scene.CalcMoveRange(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY);
        m_Scene.CalcThreatArea(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY);
        m_Scene.CalcActionArea(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, 1);
    }
    static cMoveAI Rule(int nTarget, int nAction, int nArea)
    {
        cMoveAI rule;
        rule.m_nTarget = nTarget;
        rule.m_nAction = nAction;
        rule.m_nArea = nArea;
        return rule;
    }
    // The unit's only rule, its areas, then the choice.
    cChara* Choose(cEnemy* lpUnit, const cMoveAI& rule)
    {
        lpUnit->m_vecMoveAI = {rule};
        Areas(lpUnit);
        return m_Scene.ChooseEnemyRule(lpUnit);
    }
    static std::pair<int, int> Dest(const cChara* lpUnit) { return {lpUnit->m_nAiDestX, lpUnit->m_nAiDestY}; }
    static void SetParam(cChara& unit, int nParam, int nValue)
    {
        unit.m_Param[nParam].m_nValue = nValue;
        unit.m_Param[nParam].m_nCurrent = nValue;
    }

    std::list<cEnemy> m_listEnemyUnits;
    std::list<cFriend> m_listAllyUnits;

private:
    void Stand(cChara& unit, int x, int y)
    {
        unit.m_bPlaced = 1;
        unit.m_nMapX = x;
        unit.m_nMapY = y;
        m_Scene.m_vecCellUnit.At(MapCellIndex(x, y)) = &unit;
    }
};

// ---------------------------------------------------------------------------
// Rules and conditions
// ---------------------------------------------------------------------------

TEST_F(MapEnemyAI, UnitWithoutRulesStaysAndDoesNothing)
{
    SetMap({"......"});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 2, 0);
    AddAlly(CLASS_FIGHTER, 4, 0);
    lpEnemy->m_nAiDestX = 5;
    m_Scene.m_nActionKind = MOVEAI_ACTION_BATTLE;
    Areas(lpEnemy);
    EXPECT_EQ(m_Scene.ChooseEnemyRule(lpEnemy), nullptr);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);
    EXPECT_EQ(Dest(lpEnemy), std::make_pair(2, 0));
    EXPECT_EQ(lpEnemy->m_bAiActivated, 0);
}

// One rule on the unit itself (always carried out once it applies) with the
// conditions of the case: off, holding or failing. The latch state tells
// whether the rule applied.
TEST_F(MapEnemyAI, AnyAndAllModesDecideOnTheEnabledConditions)
{
    enum COND
    {
        OFF,
        HOLDS,
        FAILS
    };
    struct CASE
    {
        int nJudge;  // 1 any, 0 all
        COND group, activated, status, variable;
        int bApplies;
    };
    const CASE cases[] = {
        {0, OFF, OFF, OFF, OFF, 1},          // all of none
        {1, OFF, OFF, OFF, OFF, 0},          // any of none
        {0, HOLDS, HOLDS, HOLDS, HOLDS, 1},
        {0, HOLDS, HOLDS, HOLDS, FAILS, 0},
        {0, FAILS, OFF, OFF, OFF, 0},
        {1, FAILS, FAILS, FAILS, HOLDS, 1},
        {1, FAILS, FAILS, FAILS, FAILS, 0},
        {1, OFF, HOLDS, OFF, OFF, 1},
        {0, OFF, OFF, HOLDS, OFF, 1},
        {1, OFF, OFF, FAILS, OFF, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CASE& c = cases[i];
        SetMap({"..........", ".........."});
        m_Scene.m_listEnemies.clear();
        m_Scene.m_listAllies.clear();
        // Group 100: its area is the last one the map keeps.
        cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 0, 0);
        lpEnemy->m_bInGroup = 1;
        lpEnemy->m_nGroup = 100;
        // Move 5: the threat reaches x 6 on the top row, not x 9.
        AddAlly(CLASS_FIGHTER, c.group == HOLDS ? 6 : 9, 0);
        m_Scene.RecalcGroupArea(100);
        lpEnemy->m_bAiActivated = c.activated == HOLDS;
        CurrentParty().m_vecCommonVal.At(7) = 5;

        cMoveAI rule = Rule(MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP);
        rule.m_bCondition = 1;
        rule.m_nJudge = c.nJudge;
        rule.m_bGroupCond = c.group != OFF;
        rule.m_bActedCond = c.activated != OFF;
        rule.m_bStatusCond = c.status != OFF;
        rule.m_nStatus = 0;  // HP 30 of 30
        rule.m_nStatusValue = 30;
        rule.m_nStatusOp = c.status == HOLDS ? CMP_AT_LEAST : CMP_LESS;
        rule.m_bGValCond = c.variable != OFF;
        rule.m_nGVal = 7;
        rule.m_nGValValue = 5;
        rule.m_nGValOp = c.variable == HOLDS ? CMP_AT_MOST : CMP_GREATER;
        Choose(lpEnemy, rule);
        EXPECT_EQ(lpEnemy->m_vecMoveAI[0].m_bLatched, c.bApplies) << "case " << i;
        EXPECT_EQ(lpEnemy->m_bAiActivated, c.bApplies || c.activated == HOLDS) << "case " << i;
    }
}

TEST_F(MapEnemyAI, LatchedRuleAppliesAfterItsConditionFails)
{
    SetMap({"......"});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 0, 0);
    cFriend* lpAlly = AddAlly(CLASS_FIGHTER, 3, 0);
    // Attack once HP is at most 50 %; otherwise the second rule only waits.
    cMoveAI attack = Rule(MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP);
    attack.m_bCondition = 1;
    attack.m_bStatusCond = 1;
    attack.m_bStatusPercent = 1;
    attack.m_nStatusValue = 50;
    attack.m_nStatusOp = CMP_AT_MOST;
    lpEnemy->m_vecMoveAI = {attack, Rule(MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP)};
    Areas(lpEnemy);
    EXPECT_EQ(m_Scene.ChooseEnemyRule(lpEnemy), nullptr);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);

    lpEnemy->m_Param[PARAM_HP].m_nCurrent = 15;  // 50 % of 30
    EXPECT_EQ(m_Scene.ChooseEnemyRule(lpEnemy), lpAlly);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_BATTLE);

    lpEnemy->m_Param[PARAM_HP].m_nCurrent = 30;
    EXPECT_EQ(m_Scene.ChooseEnemyRule(lpEnemy), nullptr) << "no latch option: the condition is tested again";
    lpEnemy->m_vecMoveAI[0].m_bLatch = 1;
    EXPECT_EQ(m_Scene.ChooseEnemyRule(lpEnemy), lpAlly);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_BATTLE);
}

// A maximum of 0 would divide by zero: it reads as 0 %.
TEST_F(MapEnemyAI, PercentOfAZeroMaximumReadsAsZero)
{
    SetMap({"...."});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 0, 0);
    lpEnemy->m_Param[PARAM_SP].m_nValue = 0;
    lpEnemy->m_Param[PARAM_SP].m_nCurrent = 0;
    cMoveAI rule = Rule(MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP);
    rule.m_bCondition = 1;
    rule.m_bStatusCond = 1;
    rule.m_nStatus = 1;
    rule.m_bStatusPercent = 1;
    rule.m_nStatusOp = CMP_EQUAL;
    Choose(lpEnemy, rule);
    EXPECT_EQ(lpEnemy->m_vecMoveAI[0].m_bLatched, 1);
}

// ---------------------------------------------------------------------------
// Attack targets
// ---------------------------------------------------------------------------

// Fighter: move 5, threat reaches x 6 on an open row.
TEST_F(MapEnemyAI, RangeLimitsDecideAboutAnUnreachableBestTarget)
{
    SetMap({"............"});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 0, 0);
    cFriend* lpNear = AddAlly(CLASS_FIGHTER, 3, 0);
    cFriend* lpFar = AddAlly(CLASS_FIGHTER, 11, 0);
    lpNear->m_Param[PARAM_HP].m_nCurrent = 20;
    lpFar->m_Param[PARAM_HP].m_nCurrent = 5;

    EXPECT_EQ(Choose(lpEnemy, Rule(MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)), nullptr);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);
    EXPECT_EQ(Dest(lpEnemy), std::make_pair(0, 0));

    EXPECT_EQ(Choose(lpEnemy, Rule(MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_REACH)), lpNear);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_BATTLE);
    EXPECT_EQ(Dest(lpEnemy), std::make_pair(2, 0));

    // Only the cells next to the unit: nobody.
    EXPECT_EQ(Choose(lpEnemy, Rule(MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_ADJACENT)), nullptr);

    // Moving toward the weakest needs no reach: the unit heads for it.
    EXPECT_EQ(Choose(lpEnemy, Rule(MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP)), nullptr);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);
    EXPECT_NE(Dest(lpEnemy), std::make_pair(0, 0));
}

// The ally at (2, 0) stands 2 steps away, the one at (0, 3) 3 steps behind
// the wall's end, the leader at (4, 2) 6 steps; all within reach.
TEST_F(MapEnemyAI, AttackKindsPickTheirAlly)
{
    const ROWS rows = {".....", ".....", ".....", ".###.", "#...."};
    struct CASE
    {
        int nTarget;
        int nExpected;  // index of the ally
    };
    const CASE cases[] = {
        {MOVEAI_TARGET_NEAREST_ALLY, 0},
        {MOVEAI_TARGET_LOWEST_HP_ALLY, 1},
        {MOVEAI_TARGET_LEADER, 2},
    };
    for (const CASE& c : cases) {
        SetMap(rows);
        m_Scene.m_listAllies.clear();
        m_Scene.m_listEnemies.clear();
        cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 0, 0);
        cFriend* apAlly[3] = {AddAlly(CLASS_FIGHTER, 2, 0), AddAlly(CLASS_FIGHTER, 0, 3), AddAlly(CLASS_FIGHTER, 4, 2)};
        apAlly[1]->m_Param[PARAM_HP].m_nCurrent = 10;
        apAlly[2]->m_bLeader = 1;
        EXPECT_EQ(Choose(lpEnemy, Rule(c.nTarget, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)), apAlly[c.nExpected])
            << "kind " << c.nTarget;
    }
}

TEST_F(MapEnemyAI, EqualScoresGoToTheFirstInListOrder)
{
    SetMap({".....", ".....", "....."});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 2, 1);
    cFriend* lpFirst = AddAlly(CLASS_FIGHTER, 4, 1);
    AddAlly(CLASS_FIGHTER, 0, 1);
    for (int nTarget : {MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_TARGET_EFFECTIVE_BOTH})
        EXPECT_EQ(Choose(lpEnemy, Rule(nTarget, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)), lpFirst) << "kind " << nTarget;
}

TEST_F(MapEnemyAI, RandomKindDrawsEveryAllyInTurn)
{
    SetMap({".......", "......."});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 3, 0);
    AddAlly(CLASS_FIGHTER, 0, 1);
    AddAlly(CLASS_FIGHTER, 3, 1);
    AddAlly(CLASS_FIGHTER, 6, 1);
    std::set<cChara*> drawn;
    for (int i = 0; i < 60; ++i)
        drawn.insert(Choose(lpEnemy, Rule(MOVEAI_TARGET_RANDOM_ALLY, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)));
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn.count(nullptr), 0u);
}

// ---------------------------------------------------------------------------
// Forecast scores: one ally without defence, one without resistance
// ---------------------------------------------------------------------------

class MapEnemyForecast : public MapEnemyAI
{
protected:
    void SetUp() override
    {
        MapEnemyAI::SetUp();
        SetMap({"......."});
        m_lpEnemy = AddEnemy(CLASS_FIGHTER, 3, 0);
        SetParam(*m_lpEnemy, PARAM_ATTACK, 100);
        SetParam(*m_lpEnemy, PARAM_MAGIC, 100);
        m_nSword = Give(*m_lpEnemy, LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL));
        m_nMagic = Give(*m_lpEnemy, LIST_MAGIC, SkillOfKind(SKILL_KIND_MAGIC));
        // The first stands on the left, so it wins a tie.
        m_lpSoftToMagic = AddAlly(CLASS_FIGHTER, 1, 0);
        SetParam(*m_lpSoftToMagic, PARAM_DEFENCE, 300);
        SetParam(*m_lpSoftToMagic, PARAM_RESIST, 0);
        m_lpSoftToBlows = AddAlly(CLASS_FIGHTER, 5, 0);
        SetParam(*m_lpSoftToBlows, PARAM_DEFENCE, 0);
        SetParam(*m_lpSoftToBlows, PARAM_RESIST, 300);
    }
    cBattleAI Entry(int nAction, int nList, int nSkill, int nSlot)
    {
        cBattleAI entry;
        entry.m_nAction = nAction;
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
        entry.m_nSlot = nSlot;
        return entry;
    }
    cBattleAI Blow() { return Entry(BATTLEAI_ACTION_SKILL, LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL), m_nSword); }
    cBattleAI Spell() { return Entry(BATTLEAI_ACTION_SKILL, LIST_MAGIC, SkillOfKind(SKILL_KIND_MAGIC), m_nMagic); }
    cChara* Attack(int nTarget) { return Choose(m_lpEnemy, Rule(nTarget, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)); }

    cEnemy* m_lpEnemy = nullptr;
    cFriend* m_lpSoftToMagic = nullptr;
    cFriend* m_lpSoftToBlows = nullptr;
    int m_nSword = 0;
    int m_nMagic = 0;
};

TEST_F(MapEnemyForecast, PhysicalAndMagicPassesComeInTheirKindsOrder)
{
    m_lpEnemy->m_vecBattleAI = {Blow(), Spell()};
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_PHYSICAL), m_lpSoftToBlows);
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_MAGIC), m_lpSoftToMagic);
}

TEST_F(MapEnemyForecast, SecondPassServesWhenTheFirstForecastsNothing)
{
    m_lpEnemy->m_vecBattleAI = {Spell()};
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_PHYSICAL), m_lpSoftToMagic);
    m_lpEnemy->m_vecBattleAI = {Blow()};
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_MAGIC), m_lpSoftToBlows);
}

TEST_F(MapEnemyForecast, EntriesLeftOutFallBackToThePlainAttack)
{
    // The class's attack is the physical blow.
    cBattleAI spell = Spell();
    spell.m_bIgnoreForMoveAI = 1;
    m_lpEnemy->m_vecBattleAI = {spell};
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_MAGIC), m_lpSoftToBlows);
    m_lpEnemy->m_vecBattleAI.clear();
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_BOTH), m_lpSoftToBlows);
    // A skill that cannot be paid gives no forecast either.
    m_lpEnemy->m_vecBattleAI = {Spell()};
    m_lpEnemy->m_vecAcqSkill.At(LIST_MAGIC).At(m_nMagic).m_nUses = 0;
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_MAGIC), m_lpSoftToBlows);
}

TEST_F(MapEnemyForecast, AutomaticModeWeighsTheMainSkill)
{
    // The entries would pick the other ally; the main skill is the blow.
    m_lpEnemy->m_vecBattleAI = {Spell()};
    System.m_nBattleMode = 1;
    m_lpEnemy->m_vecAcqSkill.At(LIST_SWORD).At(m_nSword).m_bEquip = 1;
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_MAGIC), m_lpSoftToBlows);
    // A main skill it cannot pay for leaves no candidate at all.
    m_lpEnemy->m_Param[PARAM_SP].m_nCurrent = 0;
    EXPECT_EQ(Attack(MOVEAI_TARGET_EFFECTIVE_MAGIC), nullptr);
    System.m_nBattleMode = 0;
}

// The score multiplies the damage by the attacker's number of actions and
// takes off the defender's HP. Simple turn mode: one action each, and one
// more for every 10 points of agility the attacker has over its defender.
// The two allies take the same damage; the first in the list wins a tie.
TEST_F(MapEnemyAI, EffectiveTargetWeighsTheAttackersActionsAndTheDefendersHp)
{
    System.m_nTurnMode = 1;
    System.m_nActOrderType = 0;
    for (int i = 0; i < 2; ++i) {
        System.m_anBaseActCount[i] = 1;
        System.m_anAgiDiffPerAct[i] = 10;
        System.m_anMaxActCount[i] = 9;
    }
    struct CASE
    {
        const char* szWhat;
        int anAgility[2];
        int anHp[2];
        int nExpected;
    };
    const CASE cases[] = {
        {"five actions against the slower", {50, 10}, {30, 30}, 1},
        {"the one with less HP", {50, 50}, {60, 20}, 1},
        {"the one with less HP, first", {50, 50}, {20, 60}, 0},
    };
    for (const CASE& c : cases) {
        SetMap({"......."});
        m_Scene.m_listAllies.clear();
        m_Scene.m_listEnemies.clear();
        cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 3, 0);
        SetParam(*lpEnemy, PARAM_ATTACK, 100);
        SetParam(*lpEnemy, PARAM_AGILITY, 50);
        Give(*lpEnemy, LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL));  // its class's attack
        cFriend* apAlly[2] = {AddAlly(CLASS_FIGHTER, 1, 0), AddAlly(CLASS_FIGHTER, 5, 0)};
        for (int i = 0; i < 2; ++i) {
            SetParam(*apAlly[i], PARAM_DEFENCE, 0);
            SetParam(*apAlly[i], PARAM_AGILITY, c.anAgility[i]);
            SetParam(*apAlly[i], PARAM_HP, c.anHp[i]);
        }
        EXPECT_EQ(Choose(lpEnemy, Rule(MOVEAI_TARGET_EFFECTIVE_BOTH, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)),
                  apAlly[c.nExpected])
            << c.szWhat;
    }
}

// ---------------------------------------------------------------------------
// The unit's own side and destinations
// ---------------------------------------------------------------------------

TEST_F(MapEnemyAI, HealerTakesTheFellowMissingMostHp)
{
    SetMap({"........"});
    cEnemy* lpHealer = AddEnemy(CLASS_MAGE, 0, 0);
    const int nEntry = Give(*lpHealer, LIST_MAGIC, SKILL_HEAL);
    cEnemy* lpScratched = AddEnemy(CLASS_FIGHTER, 2, 0);
    cEnemy* lpWounded = AddEnemy(CLASS_FIGHTER, 4, 0);
    lpScratched->m_Param[PARAM_HP].m_nCurrent = 25;
    lpWounded->m_Param[PARAM_HP].m_nCurrent = 10;
    cMoveAI heal = Rule(MOVEAI_TARGET_WEAKEST_ENEMY, MOVEAI_ACTION_HEAL, MOVEAI_AREA_MAP);
    heal.m_nSkillList = LIST_MAGIC;
    heal.m_nSkill = SKILL_HEAL;
    m_Scene.m_nSkill = -1;
    EXPECT_EQ(Choose(lpHealer, heal), lpWounded);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_HEAL);
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_MAGIC);
    EXPECT_EQ(m_Scene.m_nSkill, nEntry);
    EXPECT_EQ(Dest(lpHealer), std::make_pair(3, 0));

    // Nobody wounded: no target, the rule fails.
    lpScratched->m_Param[PARAM_HP].m_nCurrent = 30;
    lpWounded->m_Param[PARAM_HP].m_nCurrent = 30;
    EXPECT_EQ(Choose(lpHealer, heal), nullptr);
    EXPECT_EQ(lpHealer->m_bAiActivated, 1) << "set by the first success";
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);

    // The skill unlearned: the rule is not tried.
    lpWounded->m_Param[PARAM_HP].m_nCurrent = 10;
    lpHealer->m_vecAcqSkill.At(LIST_MAGIC).At(nEntry).m_nSkill = 0;
    EXPECT_EQ(Choose(lpHealer, heal), nullptr);
}

TEST_F(MapEnemyAI, OwnSideKindsHeadForTheirFellow)
{
    SetMap({"........"});
    cEnemy* lpUnit = AddEnemy(CLASS_MAGE, 3, 0);
    const int nEntry = Give(*lpUnit, LIST_MAGIC, SKILL_HEAL);
    AddEnemy(CLASS_FIGHTER, 7, 0);
    cEnemy* lpNear = AddEnemy(CLASS_FIGHTER, 0, 0);
    // Nearest fellow, moving only: the unit ends next to it.
    EXPECT_EQ(Choose(lpUnit, Rule(MOVEAI_TARGET_NEAREST_ENEMY, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP)), nullptr);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);
    EXPECT_EQ(Dest(lpUnit), std::make_pair(1, 0));
    (void)lpNear;

    // Itself: healing itself where it stands.
    lpUnit->m_Param[PARAM_HP].m_nCurrent = 5;
    cMoveAI self = Rule(MOVEAI_TARGET_SELF, MOVEAI_ACTION_HEAL, MOVEAI_AREA_ADJACENT);
    self.m_nSkillList = LIST_MAGIC;
    self.m_nSkill = SKILL_HEAL;
    EXPECT_EQ(Choose(lpUnit, self), lpUnit);
    EXPECT_EQ(m_Scene.m_nSkill, nEntry);
    EXPECT_EQ(Dest(lpUnit), std::make_pair(3, 0));
    // An attack on the own side is never carried out.
    EXPECT_EQ(Choose(lpUnit, Rule(MOVEAI_TARGET_SELF, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_MAP)), nullptr);
    EXPECT_EQ(lpUnit->m_vecMoveAI[0].m_bLatched, 1) << "the rule applied, its search failed";
}

// Group 0 holds a cell of rock at (5, 0), whose only open neighbour is
// (4, 0), and the cell (0, 2); the mage moves 4.
TEST_F(MapEnemyAI, DestinationsAndTheDirectAim)
{
    SetMap({".....#", ".....#", "......"});
    cEnemy* lpUnit = AddEnemy(CLASS_MAGE, 1, 1);
    Stage.m_vecGroupPos.resize(1);
    Stage.m_vecGroupPos[0].m_vecPos = {{5, 0}, {0, 2}};
    cMoveAI go = Rule(MOVEAI_TARGET_DESTINATION, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP);
    go.m_nDestination = 0;
    // (0, 2) costs 2, the rock at least 100001: the near cell.
    EXPECT_EQ(Choose(lpUnit, go), nullptr);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);
    EXPECT_EQ(lpUnit->m_vecMoveAI[0].m_bLatched, 1);
    EXPECT_EQ(Dest(lpUnit), std::make_pair(0, 2));

    // Only the rock: the unit approaches it, next to it.
    Stage.m_vecGroupPos[0].m_vecPos = {{5, 0}};
    lpUnit->m_vecMoveAI[0].m_bLatched = 0;
    Choose(lpUnit, go);
    EXPECT_EQ(lpUnit->m_vecMoveAI[0].m_bLatched, 1);
    EXPECT_EQ(m_Scene.m_nActionKind, MOVEAI_ACTION_WAIT);
    EXPECT_EQ(Dest(lpUnit), std::make_pair(4, 0));
    EXPECT_EQ(m_Scene.m_bAiDirectAim, 0);

    // Aimed directly at the rock, it gives up and stays.
    m_Scene.m_bAiDirectAim = 1;
    lpUnit->m_nAiDestX = -1;
    EXPECT_EQ(Choose(lpUnit, go), nullptr);
    EXPECT_EQ(Dest(lpUnit), std::make_pair(1, 1));

    // With an action, a destination never succeeds; nor does a missing group.
    m_Scene.m_bAiDirectAim = 0;
    Stage.m_vecGroupPos[0].m_vecPos = {{0, 2}};
    cMoveAI attack = go;
    attack.m_nAction = MOVEAI_ACTION_BATTLE;
    lpUnit->m_vecMoveAI = {attack, Rule(MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT, MOVEAI_AREA_MAP)};
    m_Scene.ChooseEnemyRule(lpUnit);
    EXPECT_EQ(lpUnit->m_vecMoveAI[1].m_bLatched, 1) << "the second rule was taken";
    go.m_nDestination = 1;
    lpUnit->m_nAiDestX = -1;
    EXPECT_EQ(Choose(lpUnit, go), nullptr);
    EXPECT_EQ(Dest(lpUnit), std::make_pair(1, 1));
}

}  // namespace

namespace {

// One fill from the target gives every start the score RouteScore gives it
// when its route reaches the target; the others are left to RouteScore's
// approach (or, flying, have no route at all).
TEST_F(MapEnemyAI, ScoresOfManyStartsMatchRouteScore)
{
    const char kLands[] = {'.', '.', '.', 'f', '~', '#', '^'};
    std::srand(7);
    for (int nMap = 0; nMap < 12; ++nMap) {
        ROWS rows(9, std::string(11, '.'));
        for (std::string& row : rows)
            for (char& c : row)
                c = kLands[std::rand() % std::size(kLands)];
        SetMap(rows);
        m_Scene.m_listEnemies.clear();
        const int nClass = nMap % 3 == 0 ? CLASS_FLYER : (nMap % 3 == 1 ? CLASS_FIGHTER : CLASS_MAGE);
        cEnemy* lpUnit = AddEnemy(nClass, std::rand() % 11, std::rand() % 9);
        std::vector<int32_t> vecStarts;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x)
                vecStarts.push_back(MapCellIndex(x, y));
        std::vector<int32_t> vecScores;
        m_Scene.RouteScoresToward(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, vecStarts, 0, vecScores);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x) {
                int32_t ax = 0;
                int32_t ay = 0;
                const int32_t nAlone = m_Scene.RouteScore(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, x, y, &ax, &ay);
                const int32_t nTogether = vecScores[static_cast<size_t>(x + y * 11)];
                if (nTogether != -1)
                    EXPECT_EQ(nTogether, nAlone) << "map " << nMap << " start " << x << "," << y;
                else
                    EXPECT_TRUE(nAlone == -1 || nAlone >= 100001) << "map " << nMap << " start " << x << "," << y;
            }
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// One enemy's turn, frame by frame on a clock the test sets
// ---------------------------------------------------------------------------

uint32_t FakeNow = 0;
uint32_t FakeClock()
{
    return FakeNow;
}

class MapEnemyTurn : public MapEnemyAI
{
protected:
    void SetUp() override
    {
        MapEnemyAI::SetUp();
        m_SavedSetup = BattleSetup;
        SetMapTimerClock(&FakeClock);
        FakeNow = 1000;
        m_Scene.m_bPlayerTurn = 0;
    }
    void TearDown() override
    {
        SetMapTimerClock(nullptr);
        BattleSetup = m_SavedSetup;
        MapEnemyAI::TearDown();
    }
    // State 30 entered for the enemy as the enemies' phase enters it.
    void Enter(cChara* lpEnemy)
    {
        m_Scene.m_pActingEnemy = lpEnemy;
        m_Scene.m_pSelected = lpEnemy;
        m_Scene.SetCursorCell(*GameCursor().GetCurrent(), lpEnemy->m_nMapX, lpEnemy->m_nMapY);
        m_Scene.m_nState = 30;
        m_Scene.m_nSubState = 0;
    }
    // One frame at the clock's time (milliseconds after entering).
    void FrameAt(uint32_t nMs)
    {
        FakeNow = 1000 + nMs;
        m_Scene.StateEnemyUnit();
    }

    cBattleSetup m_SavedSetup;
};

TEST_F(MapEnemyTurn, EnemyWaitsEachStepThenWalksUpAndRequestsTheBattle)
{
    SetMap({"f.......", "........"});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 6, 0);
    cFriend* lpAlly = AddAlly(CLASS_FIGHTER, 0, 0);
    lpEnemy->m_vecMoveAI = {Rule(MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE, MOVEAI_AREA_REACH)};
    Enter(lpEnemy);
    FrameAt(0);
    FrameAt(119);
    EXPECT_EQ(m_Scene.m_nSubState, 1);
    EXPECT_EQ(lpEnemy->m_nMapX, 6) << "no move before 120 ms";
    FrameAt(120);
    EXPECT_EQ(m_Scene.m_nSubState, 2);
    EXPECT_EQ(std::make_pair(lpEnemy->m_nMapX, lpEnemy->m_nMapY), std::make_pair(1, 0));
    EXPECT_EQ(m_Scene.UnitOnMapAt(MapCellIndex(1, 0)), lpEnemy);
    EXPECT_EQ(m_Scene.UnitOnMapAt(MapCellIndex(6, 0)), nullptr);
    EXPECT_EQ(m_Scene.m_pTarget, lpAlly);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 1);
    FrameAt(239);
    EXPECT_EQ(m_Scene.m_nSubState, 2);
    FrameAt(240);
    EXPECT_EQ(m_Scene.m_nSubState, 3);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 0) << "the cursor shows the target";
    EXPECT_EQ(At(m_Scene.m_vecActionArea, 0, 0), 2) << "with its centre for an attack";
    FrameAt(360);
    EXPECT_EQ(m_Scene.m_nSubState, 4);
    FrameAt(479);
    EXPECT_EQ(m_Scene.m_nState, 30);
    FrameAt(480);
    EXPECT_EQ(m_Scene.m_nState, 28);
    EXPECT_EQ(m_Scene.m_nSubState, 0);
    EXPECT_EQ(BattleSetup.m_lpUnitA, lpAlly);
    EXPECT_EQ(BattleSetup.m_lpEnemyB, lpEnemy);
    EXPECT_EQ(BattleSetup.m_nLand, LAND_FOREST);
    EXPECT_EQ(BattleSetup.m_bAttackerIsA, 0);
}

TEST_F(MapEnemyTurn, HealerHealsItsFellowAndTheTurnGoesOn)
{
    SetMap({"......"});
    cEnemy* lpHealer = AddEnemy(CLASS_MAGE, 0, 0);
    Give(*lpHealer, LIST_MAGIC, SKILL_HEAL);
    SkillAt(LIST_MAGIC, SKILL_HEAL).m_nHitRate = 100;
    cEnemy* lpFellow = AddEnemy(CLASS_FIGHTER, 5, 0);
    lpFellow->m_Param[PARAM_HP].m_nCurrent = 5;
    cMoveAI heal = Rule(MOVEAI_TARGET_WEAKEST_ENEMY, MOVEAI_ACTION_HEAL, MOVEAI_AREA_MAP);
    heal.m_nSkillList = LIST_MAGIC;
    heal.m_nSkill = SKILL_HEAL;
    lpHealer->m_vecMoveAI = {heal};
    SoundRecorder sounds;
    Enter(lpHealer);
    for (uint32_t t : {0u, 120u, 240u, 360u})
        FrameAt(t);
    EXPECT_EQ(At(m_Scene.m_vecActionArea, 5, 0), 0) << "without its centre for a heal";
    EXPECT_EQ(At(m_Scene.m_vecActionArea, 4, 0), 1);
    FrameAt(480);
    EXPECT_EQ(lpHealer->m_nMapX, 4);
    EXPECT_GT(lpFellow->m_Param[PARAM_HP].m_nCurrent, 5);
    EXPECT_EQ(sounds.Numbers(), std::vector<int>{16});
    EXPECT_EQ(m_Scene.m_nState, 29);
    EXPECT_EQ(lpHealer->m_bActed, 1);
}

TEST_F(MapEnemyTurn, UnitWithoutRulesStaysAndEndsItsAction)
{
    SetMap({"......"});
    cEnemy* lpEnemy = AddEnemy(CLASS_FIGHTER, 3, 0);
    AddAlly(CLASS_FIGHTER, 0, 0);
    Enter(lpEnemy);
    for (uint32_t t : {0u, 120u, 240u, 360u, 480u})
        FrameAt(t);
    EXPECT_EQ(lpEnemy->m_nMapX, 3);
    EXPECT_EQ(m_Scene.m_pTarget, nullptr);
    EXPECT_EQ(m_Scene.m_nState, 29);
    EXPECT_EQ(lpEnemy->m_bActed, 1) << "its after-action events ran";
    EXPECT_EQ(CurrentParty().m_vecKeyword.At(KEYWORD_ACTCHARA), lpEnemy->m_szName);
}

}  // namespace

}  // namespace map_enemyai_test
