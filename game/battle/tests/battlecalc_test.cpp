// The forecast of one battle action per skill kind, worked by hand from the formulas, and the parameter changes of sub-effects.
#include "game/battle/BattleCalc.h"

#include "game/battle/BattleChara.h"
#include "game/battle/BattleMath.h"
#include "game/battle/tests/BattleFighter.h"
#include "game/playtest/PlayWorld.h"
#include "model/CompatiType.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace battlecalc_test {

namespace {

// Factors: hit 2, critical 1, attack 1, defence 0.5; no spread; heal rate
// 100 %; damage limit 999. Chara A (ally, the actor unless a test says
// otherwise): attack 30, magic 20, skill 15. Chara B: defence 10,
// resistance 8, reaction 5. Every skill: damage modifier 100 %, no
// sub-effects, no compatibility type or attribute.
class BattleCalcTest : public PlayWorld
{
protected:
    // Skill n of a list carries values that follow its index: effect 10 + n, hit 80 + n, critical
    // n. That is where the later 85 and 5 for TIME and 86 for SUPPORT come from.
    static constexpr int PHYSICAL = SKILL_KIND_PHYSICAL + 1;  // effect 11, hit 81, critical 1
    static constexpr int MAGIC = SKILL_KIND_MAGIC + 1;        // effect 12, hit 82, critical 2
    static constexpr int HEAL = SKILL_KIND_RECOVERY + 1;      // effect 13, hit 83, critical 3
    static constexpr int GUARD = SKILL_KIND_GUARD + 1;
    static constexpr int TIME = SKILL_KIND_TIME + 1;
    static constexpr int SUPPORT = SKILL_KIND_SUPPORT + 1;

    // The base set-up has to run first, because everything below overwrites settings and tables it
    // leaves behind.
    void SetUp() override
    {
        PlayWorld::SetUp();
        System.m_dHitFactor = 2.0;
        System.m_dCriticalFactor = 1.0;
        System.m_dAttackFactor = 1.0;
        System.m_dDefenceFactor = 0.5;
        // Equal bounds pin the random spread to 100 %, so the tests can compare exact numbers.
        System.m_nDamageRateMin = 100;
        System.m_nDamageRateMax = 100;
        System.m_nHealRate = 100;
        System.m_nDamageLimit = 999;
        System.m_bNoEvadeUnderGuard = 0;
        SetPlainAttributes();
        // Neutral skills let a test switch on one influence at a time and work the result by hand.
        // The loop does not reset the fixed flag, the critical base or the target, so a test that
        // depends on those sets them itself.
        for (cSkillList& list : SkillListTable)
            for (cSkill& skill : list.m_vecSkill) {
                skill.m_nDamageRate = 100;
                skill.m_nCompatiType = 0;
                skill.m_nElem = 0;
                for (int k = 0; k < cChara::PARAM_NUM; ++k)
                    skill.m_anSubEffectA[k] = 0;
            }
        // ShapeFighter gives the plain fighter (HP 30, SP 10 of 20, the others 10), so it must
        // come before the single parameters below or it would overwrite them.
        ShapeFighter(m_a, 0, CLASS_FIGHTER);
        ShapeFighter(m_b, 1, CLASS_FIGHTER);
        m_a.m_Param[PARAM_ATTACK].m_nCurrent = 30;
        m_a.m_Param[PARAM_MAGIC].m_nCurrent = 20;
        m_a.m_Param[PARAM_SKILL].m_nCurrent = 15;
        m_b.m_Param[PARAM_DEFENCE].m_nCurrent = 10;
        m_b.m_Param[PARAM_RESIST].m_nCurrent = 8;
        m_b.m_Param[PARAM_REACTION].m_nCurrent = 5;
        // The record is static and outlives the fixture. Without clearing it, entries of an
        // earlier test would spoil the count of four in the sub-effect test.
        m_sunk.clear();
        ParamChangeSink = &Sink;
    }

    void TearDown() override
    {
        // The sink is a global pointer, so it is unhooked here; otherwise later tests would go on
        // recording into m_sunk.
        ParamChangeSink = nullptr;
        PlayWorld::TearDown();
    }

    // A attacks B with the action.
    void Forecast(int nActKind, int nList, int nSkill)
    {
        // The first pair names the two sides, the second the actor and its opponent. A test where
        // B acts or the land is not plain calls Setup directly.
        m_calc.Setup(&m_a, &m_b, &m_a, &m_b, LAND_PLAIN, nActKind, 0, nList, nSkill, 0, 0);
    }

    // Compatibility type 1 with one entry against type 2.
    static void OneEntry(int nAspect, int nOp, int nOperand)
    {
        // Assigning replaces the whole table, so a second call in the same test starts again with
        // one entry instead of adding to the first. Three elements make the indices 1 and 2 valid.
        Database.m_vecCompatiType.assign(3, cCompatiType());
        cInfl infl;
        infl.m_nTargetType = 2;
        // The tests here use aspect 0 for the hit rate, 1 for the critical rate and 2 for the
        // value.
        infl.m_nAspect = nAspect;
        infl.m_nOperator = nOp;
        infl.m_nValue = nOperand;
        Database.m_vecCompatiType[1].m_vecInfl.push_back(infl);
    }

    struct SUNK
    {
        cBattleChara* lpTarget;
        int nParam;
        int nChange;
    };
    // ParamChangeSink takes a plain function, which has no fixture object to write to; hence both
    // this function and its record are static.
    static void Sink(cBattleChara* lpTarget, int nParam, int nChange) { m_sunk.push_back({lpTarget, nParam, nChange}); }
    static inline std::vector<SUNK> m_sunk;

    cBattleChara m_a;
    cBattleChara m_b;
    // One calculator serves all forecasts of a test, so results that a Setup call leaves alone are
    // still there afterwards. The time and no-action tests rely on this.
    cBattleCalc m_calc;
};

// ---------------------------------------------------------------------------
// Attacks
// ---------------------------------------------------------------------------

struct AttackCase
{
    const char* szName;
    int nActKind;
    int nSkill;   // of the sword list (ignored for the normal attack)
    // Goes to m_bNoParamEffect: the parameters of both sides then drop out, leaving the effect
    // value, the modifier and the sub-effect.
    int bFixed;
    int nRate;    // damage modifier %
    // A positive amount is taken off the damage, after the percentage modifier.
    int nSubHp;   // sub-effect A HP
    int nCritical;
    // Expected results. The hit rate is not cut at 100: 81 + 20 stays 101.
    int nHit, nCrit, nValue;
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.szName; }

class AttackTable : public BattleCalcTest, public testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTable, ForecastFollowsTheFormulas)
{
    const AttackCase& c = GetParam();
    // A reference into the shared table, so the changes reach the calculator. Each case writes all
    // four fields, which keeps one case's flag or critical base from carrying over to the next.
    cSkill& skill = SkillAt(LIST_SWORD, c.nSkill);
    skill.m_bNoParamEffect = c.bFixed;
    skill.m_nDamageRate = c.nRate;
    skill.m_anSubEffectA[PARAM_HP] = c.nSubHp;
    skill.m_nCritical = c.nCritical;
    Forecast(c.nActKind, LIST_SWORD, c.nSkill);
    EXPECT_EQ(m_calc.m_nHit, c.nHit);
    EXPECT_EQ(m_calc.m_nCritical, c.nCrit);
    EXPECT_EQ(m_calc.m_nValue, c.nValue);
    EXPECT_EQ(m_calc.m_lpAffected, &m_b);
}

// Skill 15 - reaction 5 = 10: hit +20, critical +10.
const AttackCase kAttacks[] = {
    // 30 + 11 - 10 x 0.5 = 36.
    {"Physical", BATTLE_ACT_SKILL, 1, 0, 100, 0, 1, 81 + 20, 1 + 10, 36},
    // The fighter's normal attack is the same skill.
    {"NormalAttack", BATTLE_ACT_ATTACK, 1, 0, 100, 0, 1, 101, 11, 36},
    // 20 + 12 - 8 x 0.5 = 28.
    {"Magic", BATTLE_ACT_SKILL, 2, 0, 100, 0, 2, 82 + 20, 2 + 10, 28},
    // 36 x 150 % = 54, less 4.
    {"ModifierAndSubEffect", BATTLE_ACT_QUICK, 1, 0, 150, 4, 1, 101, 11, 50},
    // Fixed: 11 x 150 % = 16.5 -> 17, less 3; rates exactly the base.
    {"FixedFlag", BATTLE_ACT_SKILL, 1, 1, 150, 3, 1, 81, 1, 14},
    {"CriticalBaseZero", BATTLE_ACT_SKILL, 1, 0, 100, 0, 0, 101, 0, 36},
    {"FixedCriticalBaseZero", BATTLE_ACT_STOCK, 1, 1, 100, 0, 0, 81, 0, 11},
    // A sub-effect beyond the damage: the forecast never goes below 0.
    {"SubEffectBeyondDamage", BATTLE_ACT_SKILL, 1, 0, 100, 50, 1, 101, 11, 0},
};

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, AttackTable, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<AttackCase>& info) { return info.param.szName; });

TEST_F(BattleCalcTest, GuardedTargetIsSurelyHitWhenTheSettingSaysSo)
{
    m_b.m_bGuard = 1;
    for (int nKind : {BATTLE_ACT_ATTACK, BATTLE_ACT_SKILL}) {
        for (int nSkill : {PHYSICAL, MAGIC}) {
            // Has to be set again on each pass, since the previous pass ended with the setting on.
            System.m_bNoEvadeUnderGuard = 0;
            Forecast(nKind, LIST_SWORD, nSkill);
            EXPECT_LT(m_calc.m_nHit, 999);
            System.m_bNoEvadeUnderGuard = 1;
            Forecast(nKind, LIST_SWORD, nSkill);
            // 999 stands for a sure hit. Without the setting the guard leaves the ordinary rates,
            // which are near 100.
            EXPECT_EQ(m_calc.m_nHit, 999) << nKind << " " << nSkill;
        }
    }
}

TEST_F(BattleCalcTest, GuardAmountAndRateLowerTheForecast)
{
    m_b.m_bGuard = 1;
    m_b.m_nGuardAmount = 6;
    m_b.m_nGuardRate = 50;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    // The amount comes off before the rate is applied; the other way round would give 36 x 50 % -
    // 6 = 12.
    EXPECT_EQ(m_calc.m_nValue, 15);  // (36 - 6) x 50 %
}

TEST_F(BattleCalcTest, CompatibilityEntriesSeeTheDamageBelowZero)
{
    // No damage (attack 0, effect 0 against defence 100 gives -50, raised to
    // 0), less sub-effect 20: the entries see -20; times -1 makes 20.
    cSkill& skill = SkillAt(LIST_SWORD, PHYSICAL);
    skill.m_nEffectValue = 0;
    skill.m_anSubEffectA[PARAM_HP] = 20;
    skill.m_nCompatiType = 1;
    m_a.m_Param[PARAM_ATTACK].m_nCurrent = 0;
    m_b.m_Param[PARAM_DEFENCE].m_nCurrent = 100;
    m_b.m_nCompatiType = 2;
    OneEntry(2, VALUE_OP_MUL, -1);
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    // Shows the order of the steps: had the damage been raised to 0 again before the entries, 0 x
    // -1 would give 0 and not 20.
    EXPECT_EQ(m_calc.m_nValue, 20);
    EXPECT_EQ(m_calc.m_nCompatType, 1);

    // Adding 5 leaves -15, which the damage modifiers hold at 0.
    OneEntry(2, VALUE_OP_ADD, 5);
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    EXPECT_EQ(m_calc.m_nValue, 0);
}

TEST_F(BattleCalcTest, CompatibilityEntriesChangeHitAndCriticalOnlyAgainstTheirType)
{
    SkillAt(LIST_SWORD, PHYSICAL).m_nCompatiType = 1;
    OneEntry(0, VALUE_OP_ADD, 7);
    // The second entry starts as a copy of the first, so it keeps target type 2 and operand 7;
    // just the aspect and the operator change.
    Database.m_vecCompatiType[1].m_vecInfl.push_back(Database.m_vecCompatiType[1].m_vecInfl[0]);
    Database.m_vecCompatiType[1].m_vecInfl[1].m_nAspect = 1;
    Database.m_vecCompatiType[1].m_vecInfl[1].m_nOperator = VALUE_OP_SET;
    m_b.m_nCompatiType = 1;  // not the entries' type
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    EXPECT_EQ(m_calc.m_nHit, 101);
    EXPECT_EQ(m_calc.m_nCritical, 11);
    m_b.m_nCompatiType = 2;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    EXPECT_EQ(m_calc.m_nHit, 108);
    // SET replaces the critical rate of 11 with the operand 7, while ADD turned the hit rate of
    // 101 into 108.
    EXPECT_EQ(m_calc.m_nCritical, 7);
}

TEST_F(BattleCalcTest, AttributeGoesThroughTargetAndLandRates)
{
    SkillAt(LIST_SWORD, PHYSICAL).m_nElem = 1;
    // Both charas are fighters, yet the rate of 50 counts once, for the one who is hit; counting
    // it for the actor too would halve the value again.
    ClassTable.At(CLASS_FIGHTER).m_vecElemRate.At(1) = 50;
    LandTable.At(LAND_FOREST).m_vecElemRate.At(1) = 150;
    m_calc.Setup(&m_a, &m_b, &m_a, &m_b, LAND_FOREST, BATTLE_ACT_SKILL, 0, LIST_SWORD, PHYSICAL, 0, 0);
    EXPECT_EQ(m_calc.m_nAttribute, 1);
    EXPECT_EQ(m_calc.m_nValue, 27);  // 36 x 50 / 100 = 18, x 150 / 100 = 27
}

TEST_F(BattleCalcTest, AttackAimedAtNobodyKeepsTheRawRatesAndNoValue)
{
    // Target 2 means nobody; the tests below use 0 for the actor and 1 for the opponent.
    SkillAt(LIST_SWORD, PHYSICAL).m_nTarget = 2;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    EXPECT_EQ(m_calc.m_lpAffected, nullptr);
    // With no affected chara there is no reaction to compare the skill with, so the +20 and +10 of
    // the other attacks are absent.
    EXPECT_EQ(m_calc.m_nHit, 81);
    EXPECT_EQ(m_calc.m_nCritical, 1);
    EXPECT_EQ(m_calc.m_nValue, 0);
}

// ---------------------------------------------------------------------------
// Healing, support, time
// ---------------------------------------------------------------------------

TEST_F(BattleCalcTest, HealingIsNegativeAndLandsOnTheOwnSide)
{
    // 20 x 1 + 13 = 33.
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, HEAL);
    EXPECT_EQ(m_calc.m_lpAffected, &m_a);
    // Healing takes the skill's base rates as they are, without the +20 that an attack gets from
    // skill and reaction.
    EXPECT_EQ(m_calc.m_nHit, 83);
    EXPECT_EQ(m_calc.m_nCritical, 3);
    EXPECT_EQ(m_calc.m_nValue, -33);

    // Heal rate 50 %: -16.5 rounds away from zero.
    System.m_nHealRate = 50;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, HEAL);
    EXPECT_EQ(m_calc.m_nValue, -17);

    // Chara B healing itself lands on B.
    System.m_nHealRate = 100;
    // B is passed as the actor here, though it stays the second side.
    m_calc.Setup(&m_a, &m_b, &m_b, &m_a, LAND_PLAIN, BATTLE_ACT_SKILL, 0, LIST_SWORD, HEAL, 0, 0);
    EXPECT_EQ(m_calc.m_lpAffected, &m_b);
}

TEST_F(BattleCalcTest, HealRatesIgnoreParametersAndTheFixedFlag)
{
    SkillAt(LIST_SWORD, HEAL).m_bNoParamEffect = 1;
    // If parameters counted, this would push the hit rate far above 83. The value still includes
    // magic, 20 + 13 = 33, in spite of the fixed flag.
    m_a.m_Param[PARAM_SKILL].m_nCurrent = 500;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, HEAL);
    EXPECT_EQ(m_calc.m_nHit, 83);
    EXPECT_EQ(m_calc.m_nValue, -33);
}

TEST_F(BattleCalcTest, SupportValueIsTheSubEffectOnHpReversed)
{
    cSkill& skill = SkillAt(LIST_SWORD, SUPPORT);
    skill.m_nTarget = 1;
    skill.m_anSubEffectA[PARAM_HP] = 5;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, SUPPORT);
    EXPECT_EQ(m_calc.m_lpAffected, &m_b);
    // A positive sub-effect on HP heals, and healing is negative in m_nValue.
    EXPECT_EQ(m_calc.m_nValue, -5);
    EXPECT_EQ(m_calc.m_nHit, 86);

    // A negative sub-effect makes damage, through the damage modifiers.
    skill.m_anSubEffectA[PARAM_HP] = -8;
    m_b.m_bGuard = 1;
    m_b.m_nGuardAmount = 3;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, SUPPORT);
    // Reversed, -8 becomes damage of 8, and the guard amount takes off 3.
    EXPECT_EQ(m_calc.m_nValue, 5);

    // A damage-reduction skill forecasts alike.
    SkillAt(LIST_SWORD, GUARD).m_anSubEffectA[PARAM_HP] = 4;
    SkillAt(LIST_SWORD, GUARD).m_nTarget = 0;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, GUARD);
    EXPECT_EQ(m_calc.m_lpAffected, &m_a);
    EXPECT_EQ(m_calc.m_nValue, -4);
}

TEST_F(BattleCalcTest, TimeSkillLeavesTheValueOfTheLastForecast)
{
    SkillAt(LIST_SWORD, TIME).m_nTarget = 2;
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    // Asserted because the last check means nothing unless 36 was in place before the time skill.
    ASSERT_EQ(m_calc.m_nValue, 36);
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, TIME);
    EXPECT_EQ(m_calc.m_lpAffected, nullptr);
    EXPECT_EQ(m_calc.m_nHit, 85);
    EXPECT_EQ(m_calc.m_nCritical, 5);
    // Hit, critical and affected chara are renewed but the value is not, so this 36 belongs to the
    // attack before and not to the time skill.
    EXPECT_EQ(m_calc.m_nValue, 36);
}

TEST_F(BattleCalcTest, NoActionChangesNothing)
{
    Forecast(BATTLE_ACT_SKILL, LIST_SWORD, PHYSICAL);
    // The heal skill is passed on purpose: if the action were not looked at, the results would
    // turn into 83 and -33. The affected chara is still cleared.
    m_calc.Setup(&m_a, &m_b, &m_a, &m_b, LAND_PLAIN, BATTLE_ACT_NONE, 0, LIST_SWORD, HEAL, 0, 0);
    EXPECT_EQ(m_calc.m_nValue, 36);
    EXPECT_EQ(m_calc.m_nHit, 101);
    EXPECT_EQ(m_calc.m_lpAffected, nullptr);
}

// ---------------------------------------------------------------------------
// Sub-effects
// ---------------------------------------------------------------------------

TEST_F(BattleCalcTest, SubEffectsChangeSpToAgilityWithinBounds)
{
    cSkill& skill = SkillAt(LIST_SWORD, SUPPORT);
    skill.m_anSubEffectA[PARAM_HP] = 9;        // acts only through the value
    skill.m_anSubEffectA[PARAM_SP] = 15;       // SP 10 of 20: up to 20
    skill.m_anSubEffectA[PARAM_ATTACK] = 3;
    skill.m_anSubEffectA[PARAM_DEFENCE] = -25;  // 10: down to 0
    skill.m_anSubEffectA[PARAM_AGILITY] = 2000; // held at 999 first
    // ApplySubEffects reads the attribute kept in the calculator. No Setup ran here, so it is set
    // by hand; 0 leaves the amounts unscaled.
    m_calc.m_nAttribute = 0;
    m_calc.ApplySubEffects(skill, &m_b);
    EXPECT_EQ(m_b.m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(m_b.m_Param[PARAM_SP].m_nCurrent, 20);
    EXPECT_EQ(m_b.m_Param[PARAM_ATTACK].m_nCurrent, 13);
    EXPECT_EQ(m_b.m_Param[PARAM_DEFENCE].m_nCurrent, 0);
    // 2000 is first cut to 999, then 10 + 999 is held at the ceiling of 999, a real change of 989.
    EXPECT_EQ(m_b.m_Param[PARAM_AGILITY].m_nCurrent, 999);
    // The display hears the changes made, in parameter order.
    ASSERT_EQ(m_sunk.size(), 4u);
    EXPECT_EQ(m_sunk[0].nParam, PARAM_SP);
    // The sink gets the change that took place, not the one asked for: 10 of the 15, and below -10
    // of the -25. HP and the parameters with no sub-effect are not reported.
    EXPECT_EQ(m_sunk[0].nChange, 10);
    EXPECT_EQ(m_sunk[1].nChange, 3);
    EXPECT_EQ(m_sunk[2].nChange, -10);
    EXPECT_EQ(m_sunk[3].nParam, PARAM_AGILITY);
    EXPECT_EQ(m_sunk[3].nChange, 989);
    EXPECT_EQ(m_sunk[3].lpTarget, &m_b);
}

TEST_F(BattleCalcTest, SubEffectsFollowTheAttributeRates)
{
    cSkill& skill = SkillAt(LIST_SWORD, SUPPORT);
    skill.m_anSubEffectA[PARAM_ATTACK] = 7;
    ClassTable.At(CLASS_FIGHTER).m_vecElemRate.At(1) = 50;
    // The land rate is looked up as well once an attribute is set, so the land needs a value
    // without Setup.
    m_calc.m_nLand = LAND_PLAIN;
    m_calc.m_nAttribute = 1;
    m_calc.ApplySubEffects(skill, &m_b);
    // The scaled amount is cut, 3.5 to 3, unlike the heal rate above, which rounds away from zero.
    EXPECT_EQ(m_b.m_Param[PARAM_ATTACK].m_nCurrent, 13);  // 7 x 50 / 100 = 3
}

}  // namespace

}  // namespace battlecalc_test
