// The arithmetic of battle actions: value operation, clamped delta, damage and healing formulas, compatibility entries, attribute and land rates, random spread.
#include "game/battle/BattleMath.h"

#include "game/core/Sound.h"
#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace battlemath_test {

namespace {

// One row of the operation table: nLow and nHigh are the inclusive bounds that the result is held
// to, and nExpected is what must come out after that clamping.
struct ValueOpCase
{
    const char* szName;
    int nValue;
    int nOperand;
    int nOp;
    int nLow;
    int nHigh;
    int nExpected;
};

// GoogleTest finds this operator when it prints a parameter, so a failing row shows its name
// instead of a raw byte dump of the struct.
std::ostream& operator<<(std::ostream& os, const ValueOpCase& c)
{
    return os << c.szName;
}

class ValueOpTest : public ::testing::TestWithParam<ValueOpCase>
{
};

// ApplyValueOp both stores its result through the pointer and returns it, so each row is checked
// twice against the same number.
TEST_P(ValueOpTest, GivesTheClampedResult)
{
    const ValueOpCase& c = GetParam();
    int n = c.nValue;
    EXPECT_EQ(ApplyValueOp(&n, c.nOperand, c.nOp, c.nLow, c.nHigh), c.nExpected);
    EXPECT_EQ(n, c.nExpected);
}

const ValueOpCase kValueOps[] = {
    {"Set", 5, 7, VALUE_OP_SET, -10, 10, 7},
    {"SetClampedHigh", 5, 70, VALUE_OP_SET, -10, 10, 10},
    {"SetClampedLow", 5, -70, VALUE_OP_SET, -10, 10, -10},
    {"Add", 5, 7, VALUE_OP_ADD, -100, 100, 12},
    {"Subtract", 5, 7, VALUE_OP_SUB, -100, 100, -2},
    {"Multiply", 6, -7, VALUE_OP_MUL, -100, 100, -42},
    // 10^10 wraps in 32 bits; the product ends at the bound on its side.
    {"MultiplyPastRangeEndsHigh", 100000, 100000, VALUE_OP_MUL, -999999, 999999, 999999},
    {"MultiplyPastRangeEndsLow", -100000, 100000, VALUE_OP_MUL, -999999, 999999, -999999},
    // 2^32 wraps to exactly 0 in 32 bits, which a sign test cannot see.
    {"MultiplyWrappingToZero", 65536, 65536, VALUE_OP_MUL, INT_MIN, INT_MAX, INT_MAX},
    {"MultiplyWrappingNegative", -65536, 65536, VALUE_OP_MUL, INT_MIN, INT_MAX, INT_MIN},
    {"AddPastIntMax", INT_MAX, 1, VALUE_OP_ADD, INT_MIN, INT_MAX, INT_MAX},
    {"DivideTruncatesTowardZero", -7, 2, VALUE_OP_DIV, -100, 100, -3},
    {"DivideByZeroLeavesThenClamps", 7, 0, VALUE_OP_DIV, -5, 5, 5},
    {"RemainderTakesDividendSign", -7, 3, VALUE_OP_MOD, -100, 100, -1},
    {"RemainderByZeroLeaves", 7, 0, VALUE_OP_MOD, -100, 100, 7},
    {"PercentRoundsHalfAway", 7, 50, VALUE_OP_PERCENT, -100, 100, 4},
    {"PercentNegative", -7, 50, VALUE_OP_PERCENT, -100, 100, -4},
    {"UnknownOperationOnlyClamps", 7, 3, 9, 0, 5, 5},
};

// The lambda turns szName into the test's suffix. GoogleTest accepts only letters, digits and
// underscores there, and rejects duplicates within the suite.
INSTANTIATE_TEST_SUITE_P(Table, ValueOpTest, ::testing::ValuesIn(kValueOps),
                         [](const ::testing::TestParamInfo<ValueOpCase>& info) { return info.param.szName; });

TEST(ValueOpPercentTest, LowByteOfTheFlagTakesTheOperandAsPercentOfTheBase)
{
    int n = 10;
    // The operand is 50 and the base is 30, so the amount added is 50 % of 30 = 15.
    EXPECT_EQ(ApplyValueOp_Percent(&n, 50, VALUE_OP_ADD, 1, 30, -100, 100), 25);  // 10 + 15
    n = 10;
    // 0x100 is nonzero as an int but its low byte is 0, so the percent path is not taken and the
    // plain operand is added: 10 + 50 = 60.
    EXPECT_EQ(ApplyValueOp_Percent(&n, 50, VALUE_OP_ADD, 0x100, 30, -100, 100), 60);
}

TEST(AddClampDeltaTest, StoresTheClampedSumAndReportsTheChange)
{
    int n = 10;
    int nChange = 0;
    // 10 - 15 = -5 is raised to 1. The reported change is what really happened to the value, 1 -
    // 10 = -9, and not the requested -15.
    EXPECT_EQ(AddClampDelta(&n, -15, 1, 20, &nChange), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(nChange, -9);
    EXPECT_EQ(AddClampDelta(&n, 30, 0, 12, &nChange), 12);
    EXPECT_EQ(nChange, 11);
    // The change pointer is optional. The value carries on from the previous call: 12 + 1 = 13.
    EXPECT_EQ(AddClampDelta(&n, 1, 0, 20, nullptr), 13);
}

// Fixture for the formulas that read the global settings and tables. Tests set further factors
// themselves, on top of the two fixed here.
class BattleMathTest : public PlayWorld
{
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        // Set after the base SetUp so that these values stand. Both 1.5 and 0.5 are exact in
        // binary, so the halves that the tests expect to be truncated come from the formula and
        // not from rounding noise.
        System.m_dAttackFactor = 1.5;
        System.m_dDefenceFactor = 0.5;
    }

    // Builds a skill from just the four fields the damage tests vary. The HP sub-effect lives in
    // slot 0 of m_anSubEffectA, and bFixed switches off the share of the attack and defence
    // parameters.
    static cSkill Skill(int nEffect, int nRate, int nSubHp, int bFixed)
    {
        cSkill skill;
        skill.m_nEffectValue = nEffect;
        skill.m_nDamageRate = nRate;
        skill.m_anSubEffectA[0] = nSubHp;
        skill.m_bNoParamEffect = bFixed;
        return skill;
    }
};

TEST_F(BattleMathTest, DamageScalesTheFormulaByTheModifierLessSubEffectHp)
{
    // 20 x 1.5 + 10 - 15 x 0.5 = 32.5 -> 32; 150 % -> 48; less 5.
    EXPECT_EQ(CalcDamage(20, 15, Skill(10, 150, 5, 0), 0), 43);
    EXPECT_EQ(CalcDamage(20, 15, Skill(10, 100, 0, 0), 0), 32);
}

TEST_F(BattleMathTest, FixedDamageIgnoresTheParameters)
{
    // 10 at 150 % = 15, less 5.
    EXPECT_EQ(CalcDamage(20, 15, Skill(10, 150, 5, 1), 0), 10);
    // Attack 900 against defence 0 gives the same 10 as 20 against 15, since neither parameter
    // enters a fixed skill.
    EXPECT_EQ(CalcDamage(900, 0, Skill(10, 150, 5, 1), 0), 10);
}

// The floor at zero sits between the formula and the sub-effect subtraction, so even the clamped
// result can be negative: -50 becomes 0, then 0 - 20 = -20. With the last argument set, the floor
// is skipped: -50 - 20 = -70.
TEST_F(BattleMathTest, NegativeDamageIsRaisedToZeroBeforeSubEffectHpUnlessAllowed)
{
    // 0 x 1.5 + 0 - 100 x 0.5 = -50.
    EXPECT_EQ(CalcDamageClamped(0, 100, Skill(0, 100, 20, 0)), -20);
    EXPECT_EQ(CalcDamage(0, 100, Skill(0, 100, 20, 0), 1), -70);
    // 1 x 1.5 - 4 x 0.5 = -0.5 truncates toward zero.
    EXPECT_EQ(CalcDamage(1, 4, Skill(0, 100, 0, 0), 1), 0);
}

TEST_F(BattleMathTest, HealingAddsTheScaledMagicToSubEffectHp)
{
    // 10 x 1.5 + 5 = 20; 150 % -> 30; plus 4.
    EXPECT_EQ(CalcHealValue(10, 5, 150, 4), 34);
    // 3 x 1.5 = 4.5 truncates to 4.
    EXPECT_EQ(CalcHealValue(3, 0, 100, 0), 4);
    // A negative healing part counts as nothing.
    EXPECT_EQ(CalcHealValue(0, -10, 100, 4), 4);
}

TEST_F(BattleMathTest, CompatibilityEntriesOfTheOpposingTypeApplyInListOrder)
{
    // Appends to the list of type 1, the acting type in the calls below. The append order matters
    // because the entries are applied one after another.
    auto add = [](int nTarget, int nAspect, int nOp, int nValue) {
        cInfl infl;
        infl.m_nTargetType = nTarget;
        infl.m_nAspect = nAspect;
        infl.m_nOperator = nOp;
        infl.m_nValue = nValue;
        Database.m_vecCompatiType.At(1).m_vecInfl.push_back(infl);
    };
    // The aspect picks the number to change: 0 is the hit rate, 1 the critical rate, 2 the value.
    // Hit becomes 80 + 10 = 90, and critical 10 + 2000000 is held at 999999.
    add(2, 0, VALUE_OP_ADD, 10);
    add(2, 2, VALUE_OP_MUL, 2);
    add(3, 1, VALUE_OP_SET, 0);  // another opposing type
    add(2, 2, VALUE_OP_SUB, 5);
    add(2, 1, VALUE_OP_ADD, 2000000);

    int nHit = 80, nCritical = 10, nValue = 20;
    ApplyCompatModifiers(&nHit, &nCritical, &nValue, 1, 2);
    EXPECT_EQ(nHit, 90);
    EXPECT_EQ(nCritical, 999999);
    EXPECT_EQ(nValue, 35);  // 20 x 2 - 5, not (20 - 5) x 2

    // A null pointer skips the entries for that aspect, while the value entries still apply in
    // full.
    nValue = 20;
    ApplyCompatModifiers(nullptr, nullptr, &nValue, 1, 2);
    EXPECT_EQ(nValue, 35);
}

// The stored entry targets type 0 and would turn 20 into 77 if type 0 were matched like an
// ordinary type. The table size is used as the first index past the end, once on each side of the
// pairing.
TEST_F(BattleMathTest, CompatibilityTypeZeroOrOutsideTheTableChangesNothing)
{
    cInfl infl;
    infl.m_nTargetType = 0;
    infl.m_nAspect = 2;
    infl.m_nOperator = VALUE_OP_SET;
    infl.m_nValue = 77;
    Database.m_vecCompatiType.At(1).m_vecInfl.push_back(infl);
    const int nTypes = static_cast<int>(Database.m_vecCompatiType.size());
    int nValue = 20;
    ApplyCompatModifiers(nullptr, nullptr, &nValue, 1, 0);
    ApplyCompatModifiers(nullptr, nullptr, &nValue, 0, 1);
    ApplyCompatModifiers(nullptr, nullptr, &nValue, nTypes, 1);
    ApplyCompatModifiers(nullptr, nullptr, &nValue, 1, nTypes);
    EXPECT_EQ(nValue, 20);
}

TEST_F(BattleMathTest, AttributeRatesDivideTwiceTowardZero)
{
    // One rate for each of the attributes 0 to 2, in percent. Only attribute 2 differs from the
    // neutral 100.
    LandTable.At(LAND_FOREST).m_vecElemRate.assign(3, 100);
    LandTable.At(LAND_FOREST).m_vecElemRate.At(2) = 150;
    // 55 x 50 / 100 = 27, 27 x 150 / 100 = 40.
    EXPECT_EQ(ApplyAttributeRates(55, 2, 50, LAND_FOREST), 40);
    // Truncation is symmetric: -27.5 becomes -27 and -40.5 becomes -40. A single division at the
    // end would give 55 x 50 x 150 / 10000 = 41, so the two steps must not be merged.
    EXPECT_EQ(ApplyAttributeRates(-55, 2, 50, LAND_FOREST), -40);
    // Attribute 0 bypasses both rates; otherwise the rate of 0 would wipe out the 55.
    EXPECT_EQ(ApplyAttributeRates(55, 0, 0, LAND_FOREST), 55);
}

// With an input of 100 the result equals the percentage drawn, so the extremes seen are the
// settings themselves. The fixed seed makes the run repeatable, and 2000 draws over 21 possible
// values leave ample room to hit both ends.
TEST_F(BattleMathTest, SpreadStaysInsideTheSettingsAndReachesBothEnds)
{
    System.m_nDamageRateMin = 90;
    System.m_nDamageRateMax = 110;
    srand(7);
    int nLow = INT_MAX, nHigh = INT_MIN;
    for (int i = 0; i < 2000; ++i) {
        const int n = RandomSpread(100);
        nLow = std::min(nLow, n);
        nHigh = std::max(nHigh, n);
    }
    EXPECT_EQ(nLow, 90);
    EXPECT_EQ(nHigh, 110);
}

// A minimum above the maximum must give the same inclusive range, 90 to 110, as the settings in
// the right order.
TEST_F(BattleMathTest, SpreadSettingsUpsideDownDrawBetweenTheEnds)
{
    System.m_nDamageRateMin = 110;
    System.m_nDamageRateMax = 90;
    srand(3);
    int nLow = INT_MAX, nHigh = INT_MIN;
    for (int i = 0; i < 2000; ++i) {
        const int n = RandomSpread(100);
        nLow = std::min(nLow, n);
        nHigh = std::max(nHigh, n);
    }
    EXPECT_EQ(nLow, 90);
    EXPECT_EQ(nHigh, 110);

    // Equal ends leave a range of one value, so the result no longer depends on the generator.
    System.m_nDamageRateMin = System.m_nDamageRateMax = 100;
    EXPECT_EQ(RandomSpread(37), 37);
}

struct SideCase
{
    int nActionKind;
    int nActorSide;
    int nTargetKind;
    int nExpected;
};

// Kind 0 ignores the target kind and returns the other side. Kinds 1 to 3 read it: 0 is the
// actor's side, 1 the opposite one, 2 and 3 are returned as they are, and anything else falls back
// to 0. Any other action kind tested comes back unchanged.
TEST(TargetSideTest, NormalAttacksHitTheOpponentAndSkillsFollowTheirTargetKind)
{
    const SideCase aCases[] = {
        {0, 0, 0, 1}, {0, 1, 0, 0},                 // normal attack
        {1, 0, 0, 0}, {1, 1, 0, 1},                 // own side
        {2, 0, 1, 1}, {3, 1, 1, 0},                 // opponent
        {1, 0, 2, 2}, {1, 1, 3, 3},                 // time, land
        {1, 1, 7, 0}, {1, 0, 7, 0}, {3, 1, -1, 0},  // unknown target: side A
        {4, 0, 1, 4}, {5, 1, 0, 5}, {-1, 0, 1, -1}, // other action kinds
    };
    // The streamed inputs identify the failing row, since all rows share one test and the loop
    // carries on after a mismatch.
    for (const SideCase& c : aCases)
        EXPECT_EQ(GetTargetSide(c.nActionKind, c.nActorSide, c.nTargetKind), c.nExpected)
            << c.nActionKind << " " << c.nActorSide << " " << c.nTargetKind;
}

// The rate is the base plus the difference times the factor: 50 + (30 - 20) x 2 = 70, and with the
// sides swapped 50 - 20 = 30. There is no floor at zero, so the result may be negative. The
// guarded case wins over the fixed one.
TEST_F(BattleMathTest, HitRateScalesTheSkillReactionDifference)
{
    System.m_dHitFactor = 2.0;
    EXPECT_EQ(CalcHitRate(30, 20, 50, 0, 0), 70);
    EXPECT_EQ(CalcHitRate(20, 30, 50, 0, 0), 30);
    System.m_dHitFactor = 1.5;
    EXPECT_EQ(CalcHitRate(20, 21, 0, 0, 0), -1);  // -1.5 truncates toward zero
    EXPECT_EQ(CalcHitRate(90, 0, 42, 1, 0), 42);  // fixed: the base alone
    EXPECT_EQ(CalcHitRate(0, 90, 42, 1, 1), 999); // a guarded target cannot evade
}

// A base of 0 switches criticals off before the difference counts; otherwise 500 x 0.5 would add
// 250. With a nonzero base the difference is added: 5 + (40 - 20) x 0.5 = 15.
TEST_F(BattleMathTest, CriticalRateOfBaseZeroStaysZero)
{
    System.m_dCriticalFactor = 0.5;
    EXPECT_EQ(CalcCriticalRate(500, 0, 0, 0), 0);
    EXPECT_EQ(CalcCriticalRate(500, 0, 0, 1), 0);
    EXPECT_EQ(CalcCriticalRate(500, 0, 7, 1), 7);
    EXPECT_EQ(CalcCriticalRate(40, 20, 5, 0), 15);
    EXPECT_EQ(CalcCriticalRate(21, 20, 5, 0), 5);  // 5.5 truncates
}

// Global because the sound hook is a plain function and cannot carry state of its own.
std::vector<int> g_vPlayed;

// The sign records bDirect, so one int holds both arguments: a direct sound is logged as negative.
void RecordSound(int nSound, int bDirect)
{
    g_vPlayed.push_back(bDirect ? -nSound : nSound);
}

TEST(BattleSoundTest, DatabaseSoundsFollowTheSystemSounds)
{
    g_vPlayed.clear();
    // The hook is process-wide. The previous player is kept and put back below, so later tests do
    // not write into this log.
    const SOUND_EFFECT_PLAYER pfnOld = SetSoundEffectPlayer(RecordSound);
    PlaySoundEffectBattle(0);
    PlaySoundEffectBattle(3);
    SetSoundEffectPlayer(pfnOld);
    // Sound 0 plays nothing, and sound 3 arrives as 20 and not direct. The braces make a list with
    // the single element 20, not twenty elements.
    EXPECT_EQ(g_vPlayed, std::vector<int>{20});
}

// Adds the damage limit, heal rate and land rates needed by the steps that follow the raw
// formulas.
class ModifierTest : public BattleMathTest
{
protected:
    void SetUp() override
    {
        BattleMathTest::SetUp();
        // High enough not to affect the results here, so a test that wants the limit to act lowers
        // it itself.
        System.m_nDamageLimit = 9999;
        System.m_nHealRate = 50;
        LandTable.At(LAND_FOREST).m_vecElemRate.assign(3, 100);
        LandTable.At(LAND_FOREST).m_vecElemRate.At(2) = 150;
    }
};

TEST_F(ModifierTest, GuardTakesItsAmountThenItsRateBeforeTheRates)
{
    // (100 - 30) x 50 % = 35. Taking the rate first would give 50 - 30 = 20.
    EXPECT_EQ(ApplyDamageModifiers(100, 1, 30, 50, 0, 100, LAND_FOREST), 35);
    // 20 - 30 falls below zero and ends at 0, so guarding never turns damage into healing.
    EXPECT_EQ(ApplyDamageModifiers(20, 1, 30, 50, 0, 100, LAND_FOREST), 0);
    EXPECT_EQ(ApplyDamageModifiers(100, 0, 30, 50, 0, 100, LAND_FOREST), 100);
    // 100 x 200 % x 150 % = 300, then the damage limit.
    EXPECT_EQ(ApplyDamageModifiers(100, 0, 0, 100, 2, 200, LAND_FOREST), 300);
    System.m_nDamageLimit = 250;
    EXPECT_EQ(ApplyDamageModifiers(100, 0, 0, 100, 2, 200, LAND_FOREST), 250);
    EXPECT_EQ(ApplyDamageModifiers(-5, 0, 0, 100, 0, 100, LAND_FOREST), 0);
}

// Healing is carried as a negative number, so a positive input counts as no healing and gives 0.
TEST_F(ModifierTest, HealingGoesThroughTheRatesAndTheHealRate)
{
    EXPECT_EQ(ApplyHealModifiers(-100, 0, 100, LAND_FOREST), -50);
    EXPECT_EQ(ApplyHealModifiers(30, 0, 100, LAND_FOREST), 0);
    // -100 x 200 % x 150 % = -300, at 50 % -150.
    EXPECT_EQ(ApplyHealModifiers(-100, 2, 200, LAND_FOREST), -150);
    System.m_nDamageLimit = 40;
    // The limit bounds the size of the healing and comes after the heal rate: -100 at 50 % is -50,
    // held at -40. Limiting first would give -20.
    EXPECT_EQ(ApplyHealModifiers(-100, 0, 100, LAND_FOREST), -40);
}

// The maximum bounds both directions: 10 x 200 % x 150 % = 30 is held at 25, and -30 at -25.
// Attribute 0 leaves the change unscaled.
TEST_F(ModifierTest, SubEffectChangesStayWithinTheParameterMaximum)
{
    EXPECT_EQ(ScaleSubEffect(10, 2, 200, LAND_FOREST, 999), 30);
    EXPECT_EQ(ScaleSubEffect(10, 2, 200, LAND_FOREST, 25), 25);
    EXPECT_EQ(ScaleSubEffect(-10, 2, 200, LAND_FOREST, 25), -25);
    EXPECT_EQ(ScaleSubEffect(-10, 0, 0, LAND_FOREST, 25), -10);
}

TEST_F(ModifierTest, DamageIsSpreadLimitedAndDefeatsAtZero)
{
    // Equal ends make the spread a fixed halving, so the damage can be predicted without a seed.
    System.m_nDamageRateMin = System.m_nDamageRateMax = 50;
    System.m_nDamageLimit = 30;
    int nHp = 40, bDefeated = 0;
    EXPECT_EQ(TakeDamage(&nHp, 60, 10, &bDefeated), 5);  // 10 at 50 %
    EXPECT_EQ(nHp, 35);
    EXPECT_EQ(bDefeated, 0);
    // Negative damage counts as 0 here and does not heal.
    EXPECT_EQ(TakeDamage(&nHp, 60, -8, &bDefeated), 0);
    EXPECT_EQ(nHp, 35);
    EXPECT_EQ(TakeDamage(&nHp, 60, 200, &bDefeated), 30);  // 100 held at the limit
    EXPECT_EQ(nHp, 5);
    // The return value is the damage dealt, 30, although only 5 HP were left to lose. HP stops at
    // 0, and that raises the defeat flag.
    EXPECT_EQ(TakeDamage(&nHp, 60, 200, &bDefeated), 30);
    EXPECT_EQ(nHp, 0);
    EXPECT_EQ(bDefeated, 1);
}

TEST_F(ModifierTest, HealingRaisesHpUpToTheMaximum)
{
    System.m_nDamageLimit = 100;
    int nHp = 10, bDefeated = 0;
    // As with damage, the full amount is returned even though HP rises only from 10 to the maximum
    // of 25.
    EXPECT_EQ(TakeHeal(&nHp, 25, -30, &bDefeated), -30);
    EXPECT_EQ(nHp, 25);
    EXPECT_EQ(TakeHeal(&nHp, 25, 10, &bDefeated), 0);
    EXPECT_EQ(nHp, 25);
    nHp = 0;
    EXPECT_EQ(TakeHeal(&nHp, 25, -500, &bDefeated), -100);
    EXPECT_EQ(nHp, 25);
    EXPECT_EQ(bDefeated, 0);
    nHp = 0;
    // Defeat follows from the HP left after the healing: a target at 0 that receives nothing is
    // reported as defeated, while the one raised from 0 to 25 above is not.
    EXPECT_EQ(TakeHeal(&nHp, 25, 0, &bDefeated), 0);
    EXPECT_EQ(bDefeated, 1);
}

}  // namespace

}  // namespace battlemath_test
