// Tests of the unit rules: percent scaling, clamped adds, growth offsets, class values, level-ups with carries, levels, skill learning, passive bonuses, enemy percentages, random-name sets.
#include "model/UnitRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/Chara.h"
#include "model/RandomName.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/UnitTestSupport.h"

namespace unitrules_test {

namespace {

// ---------------------------------------------------------------------------
// ScalePercent and AddClampInt
// ---------------------------------------------------------------------------

struct ScaleCase
{
    // Becomes the suffix of the generated test name, so within a table it must be unique and
    // consist of characters that GoogleTest accepts in a name.
    const char* pszName;
    int nValue;
    int nPercent;
    int nExpected;
};

class ScalePercentCases : public ::testing::TestWithParam<ScaleCase>
{
};

// Halves must go away from zero on both sides. A plain integer division would turn -350 / 100 into
// -3, and adding 50 before dividing would be right for positive products only.
TEST_P(ScalePercentCases, RoundsHalfAwayFromZero)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScalePercent(c.nValue, c.nPercent), c.nExpected);
}

// The two huge rows pin the other end of the contract: the product needs more than 32 bits, and
// the result stops at INT_MAX or INT_MIN instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalePercentCases,
    ::testing::Values(ScaleCase{"SevenHalf", 7, 50, 4},           // 350 / 100 = 3.5 -> 4
                      ScaleCase{"MinusSevenHalf", -7, 50, -4},    // -3.5 -> -4
                      ScaleCase{"FiveTenth", 5, 10, 1},           // 0.5 -> 1
                      ScaleCase{"MinusFiveTenth", -5, 10, -1},    // -0.5 -> -1
                      ScaleCase{"ThreeHalf", 3, 50, 2},           // 1.5 -> 2
                      ScaleCase{"MinusThreeHalf", -3, 50, -2},    // -1.5 -> -2
                      ScaleCase{"OneAt49", 1, 49, 0},             // 0.49 -> 0
                      ScaleCase{"NegativePercent", 15, -10, -2},  // -1.5 -> -2
                      ScaleCase{"Exact", 200, -10, -20},          // -20.0
                      ScaleCase{"Zero", 0, 77, 0},
                      ScaleCase{"BelowHalf", 65, 50, 33},         // 32.5 -> 33
                      // 999999 * 999999 / 100 = 9999980000.01: beyond the int range, held at its end
                      ScaleCase{"HugeProduct", 999999, 999999, INT_MAX},
                      ScaleCase{"HugeNegativeProduct", -999999, 999999, INT_MIN}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.pszName); });

struct ClampCase
{
    const char* pszName;
    int32_t nStart;
    int nDelta;
    int nLow;
    int nHigh;
    int32_t nExpected;
};

class AddClampIntCases : public ::testing::TestWithParam<ClampCase>
{
};

// AddClampInt reports its result twice, as the return value and through the pointer. Both are
// compared, so a version that returned the clamped sum but stored the raw one would fail.
TEST_P(AddClampIntCases, StoresAndReturnsTheClampedSum)
{
    const ClampCase& c = GetParam();
    // A writable copy is needed because the table row is const and AddClampInt writes through the
    // pointer it gets.
    int32_t nValue = c.nStart;
    EXPECT_EQ(AddClampInt(&nValue, c.nDelta, c.nLow, c.nHigh), c.nExpected);
    EXPECT_EQ(nValue, c.nExpected);
}

// In the empty range, lo is 10 and hi is 3: the sum 5 + 0 = 5 lies below 10 and becomes 10, and it
// is not pulled down to 3 afterwards. The order of the two tests inside AddClampInt therefore
// matters.
INSTANTIATE_TEST_SUITE_P(
    Table, AddClampIntCases,
    ::testing::Values(ClampCase{"Inside", 5, 3, 0, 10, 8},
                      ClampCase{"AboveHigh", 5, 10, 0, 10, 10},
                      ClampCase{"BelowLow", 5, -10, 0, 10, 0},
                      // lo is tested first: an empty range gives lo
                      ClampCase{"EmptyRange", 5, 0, 10, 3, 10},
                      // the sum does not wrap around
                      ClampCase{"NoWrapUp", INT_MAX, 1, 0, INT_MAX, INT_MAX},
                      ClampCase{"NoWrapDown", INT_MIN, -1, INT_MIN, 0, INT_MIN}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.pszName); });

// ---------------------------------------------------------------------------
// Growth offsets
// ---------------------------------------------------------------------------

class StatRandomTest : public UnitWorld
{
protected:
    // The base fixture is set up first, and only then are the skill list and the classes added for
    // the units built in the tests.
    void SetUp() override
    {
        UnitWorld::SetUp();
        SkillListTable.push_back(MakeSkillList(1, 2, 1));
        MakeClasses(10, 10, 10);
    }

    // Checks the running carry and the saved copy side by side. Level-ups change the carry while
    // the saved copy is what a restore reads, so a fresh initialisation has to set both.
    static void ExpectAll(const cChara& unit, int32_t nCarry, int32_t nSaved)
    {
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            EXPECT_EQ(unit.m_anGrowthCarry[k], nCarry) << k;
            EXPECT_EQ(unit.m_anSavedOffset[k], nSaved) << k;
        }
    }
};

// 50 is the even offset: half a point in hundredths, so growth without chance rounds to the
// nearest point over time. Each block reaches it by another route: being an enemy, the unit's own
// flag, the first argument, or the global switch.
TEST_F(StatRandomTest, EvenOffsetsForEnemiesUnitsWithoutRandomGrowthAndOnRequest)
{
    cEnemy enemy;
    // The flag is set on purpose: an enemy gets the even offset even when its data asks for random
    // growth.
    enemy.m_bRandomGrowth = 1;
    enemy.InitStatRandom(0, 0);
    ExpectAll(enemy, 50, 50);

    cFriend ally;
    ally.m_bRandomGrowth = 0;
    ally.InitStatRandom(0, 0);
    ExpectAll(ally, 50, 50);

    ally.m_bRandomGrowth = 1;
    ally.InitStatRandom(1, 0);
    ExpectAll(ally, 50, 50);

    // A test play with random growth switched off.
    bNoRandomGrowth = 1;
    ally.InitStatRandom(0, 0);
    ExpectAll(ally, 50, 50);
}

// With the second argument set, InitStatRandom copies the saved offsets into the carries and draws
// nothing. This lets a unit be rebuilt later with the same growth.
TEST_F(StatRandomTest, RestoreTakesTheSavedOffsets)
{
    cFriend ally;
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        // Each parameter gets its own value, for example 30 for parameter 3, so a copy with
        // shifted indexes would show. The 99 in the carry must be gone afterwards.
        ally.m_anSavedOffset[k] = 10 * k;
        ally.m_anGrowthCarry[k] = 99;
    }
    ally.InitStatRandom(0, 1);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        EXPECT_EQ(ally.m_anGrowthCarry[k], 10 * k);
        EXPECT_EQ(ally.m_anSavedOffset[k], 10 * k);
    }
}

// Replays the generator: the expected numbers are drawn first, then the same seed is set again for
// the unit. It passes only if InitStatRandom calls rand() once per parameter, in ascending order,
// and reduces it with % 91, which gives 0 to 90.
TEST_F(StatRandomTest, DrawsEachOffsetFromZeroToNinetyInParameterOrder)
{
    srand(4321);
    int32_t anExpected[cChara::PARAM_NUM];
    for (int32_t& n : anExpected)
        n = rand() % 91;

    cFriend ally;
    // Seeding again after the unit is constructed keeps any draw made before this point from
    // shifting the sequence.
    srand(4321);
    ally.InitStatRandom(0, 0);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        EXPECT_EQ(ally.m_anGrowthCarry[k], anExpected[k]);
        EXPECT_EQ(ally.m_anSavedOffset[k], anExpected[k]);
    }
}

// ---------------------------------------------------------------------------
// Class values and level-1 values
// ---------------------------------------------------------------------------

class ApplyClassTest : public UnitWorld
{
protected:
    // The class has to exist before Class1() is changed, so MakeClasses runs before the final
    // values and senses are set.
    void SetUp() override
    {
        UnitWorld::SetUp();
        SkillListTable.push_back(MakeSkillList(1, 2, 2));
        MakeClasses(20, 5, 0);
        // Class: initial 5 everywhere; final 50 for parameters 1 and 3.
        Class1().m_anFinalParam[1] = 50;
        Class1().m_anFinalParam[3] = 50;
        // One row of senses for the single skill list, with one number for each of its two
        // categories.
        Class1().m_vecSense.At(0) = VECTOR_CLASS<int32_t>{3, 8};
    }
};

// For each parameter the own initial value decides the source of the pair: if it is set, both
// initial and final come from the unit, otherwise both come from the class. The two sources are
// not mixed, as parameter 2 shows: own 7 without own final gives cap 7, not a class value.
TEST_F(ApplyClassTest, OwnValuesCountOnlyWhereTheOwnInitialValueIsSet)
{
    cFriend unit;
    unit.m_anInitParam[2] = 7;   // own initial, no own final
    unit.m_anInitParam[3] = 7;   // own initial and final
    unit.m_anFinalParam[3] = 70;
    unit.m_anFinalParam[4] = 70; // own final without own initial: ignored
    unit.m_nLevel = 7;
    unit.ApplyClass(0);

    // Where the chosen final value is 0, the cap falls back to the base and the growth flag is 0,
    // as in 5 / 0 giving 5, 5, 0.
    struct Expect { int32_t nBase, nCap, nGrows; };
    const Expect expected[cChara::PARAM_NUM] = {
        {5, 5, 0},    // class 5 / 0: no growth
        {5, 50, 1},   // class 5 / 50
        {7, 7, 0},    // own 7 / 0: no growth
        {7, 70, 1},   // own 7 / 70 (the class's 50 does not count)
        {5, 5, 0},    // own final alone counts for nothing
        {5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0},
    };
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        EXPECT_EQ(unit.m_anBaseParam[k], expected[k].nBase) << k;
        EXPECT_EQ(unit.m_anCapParam[k], expected[k].nCap) << k;
        EXPECT_EQ(unit.m_anGrows[k], expected[k].nGrows) << k;
        // Level-1 values with an empty bonus table.
        EXPECT_EQ(unit.m_Param[k].m_nValue, expected[k].nBase) << k;
        EXPECT_EQ(unit.m_Param[k].m_nCurrent, expected[k].nBase) << k;
        // Both growth tables hold one entry per level up to the level cap, here 20.
        EXPECT_EQ(unit.m_vecCurveGrowth[k], VECTOR_CLASS<int32_t>(20, 0)) << k;
        EXPECT_EQ(unit.m_vecBonusGrowth[k], VECTOR_CLASS<int32_t>(20, 0)) << k;
    }
    EXPECT_EQ(unit.m_nLvCap, 20);
    EXPECT_EQ(unit.m_nLevel, 7);
    const SENSE_TABLE classSenses{VECTOR_CLASS<int32_t>{3, 8}};
    EXPECT_EQ(unit.m_vecSense, classSenses);
    EXPECT_EQ(unit.m_vecClassSense, classSenses);
    // All of the sense came from the class here, so the unit's own part is a row of zeros, not an
    // empty table.
    EXPECT_EQ(unit.m_vecOwnSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{0, 0}}));
}

// With argument 1 the own part of the senses survives the class change and the level falls back to
// 1, whereas with 0 the level 7 in the test above stayed.
TEST_F(ApplyClassTest, KeepingSensesLeavesThemAndTheUnitAtLevelOne)
{
    cFriend unit;
    unit.m_vecSense = SENSE_TABLE{VECTOR_CLASS<int32_t>{1, 1}};
    unit.m_vecOwnSense = SENSE_TABLE{VECTOR_CLASS<int32_t>{1, 1}};
    // The stamp decides which sense table is the source. With the current one the own part 1, 1 is
    // kept and the stored whole is rebuilt from it; for an older unit the own part would be worked
    // out from the whole instead.
    unit.m_nDataVersion = CURRENT_DATA_VERSION;
    unit.m_nLevel = 7;
    unit.ApplyClass(1);
    EXPECT_EQ(unit.m_nLevel, 1);
    // Senses are derived again from the class and the own part: 3 + 1, 8 + 1.
    EXPECT_EQ(unit.m_vecSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{4, 9}}));
    EXPECT_EQ(unit.m_vecOwnSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{1, 1}}));
}

// A cap below 1 is raised to 1, and the growth tables are sized with the raised cap. That leaves
// entry 0, which the level-1 values read, in place even for a class that has no levels.
TEST_F(ApplyClassTest, ClassCapOfZeroGivesCapOne)
{
    Class1().m_nLvCap = 0;
    cFriend unit;
    unit.ApplyClass(0);
    EXPECT_EQ(unit.m_nLvCap, 1);
    EXPECT_EQ(unit.m_vecCurveGrowth[0].size(), 1u);
}

// 0 means no class, 2 lies past the class table and -1 is negative. ApplyClass must return before
// it touches the unit in each of these cases, since the class number is used to pick a table
// entry.
TEST_F(ApplyClassTest, NoClassOrAClassPastTheTableChangesNothing)
{
    for (int32_t nClass : {0, 2, -1}) {
        cFriend unit;
        unit.m_nClass = nClass;
        unit.m_nLevel = 4;
        // The copy is taken after class and level are set, and the whole units are then compared
        // through cSerial, which saves listing fields here.
        cFriend before = unit;
        unit.ApplyClass(0);
        EXPECT_TRUE(cSerial::IsEqual(unit, before)) << nClass;
    }
}

// InitParams computes value = base + bonus entry 0, here 10 + 3 = 13, and splits or joins the
// senses depending on the data version. The second half reuses the same unit, so the whole sense
// 7, 9 left by the first half has to be overwritten.
TEST_F(ApplyClassTest, LevelOneValuesAddBonusEntryZeroAndSensesFollowTheStamp)
{
    cFriend unit;
    unit.m_anBaseParam[2] = 10;
    unit.m_vecBonusGrowth[2].At(0) = 3;
    // Older unit: the whole sense stays, the own part is what the class lacks: 7 - 3 = 4, 9 - 8 = 1.
    unit.m_nDataVersion = 0;
    unit.m_vecSense = SENSE_TABLE{VECTOR_CLASS<int32_t>{7, 9}};
    unit.InitParams();
    EXPECT_EQ(unit.m_Param[2].m_nValue, 13);
    EXPECT_EQ(unit.m_Param[2].m_nCurrent, 13);
    EXPECT_EQ(unit.m_vecClassSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{3, 8}}));
    EXPECT_EQ(unit.m_vecOwnSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{4, 1}}));
    EXPECT_EQ(unit.m_vecSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{7, 9}}));

    // Stamped unit: the sense is class + own: 3 + 2 = 5, 8 + 0 = 8.
    unit.m_nDataVersion = 232;
    unit.m_vecOwnSense = SENSE_TABLE{VECTOR_CLASS<int32_t>{2, 0}};
    unit.InitParams();
    EXPECT_EQ(unit.m_vecSense, (SENSE_TABLE{VECTOR_CLASS<int32_t>{5, 8}}));
}

// ---------------------------------------------------------------------------
// Level-ups
// ---------------------------------------------------------------------------

class LevelUpTest : public UnitWorld
{
protected:
    // Level-1 to level-4 tests share one skill list and one class. The growth tables are filled by
    // Unit below, not taken from the class.
    void SetUp() override
    {
        UnitWorld::SetUp();
        SkillListTable.push_back(MakeSkillList(1, 4, 1));
        MakeClasses(10, 10, 10);
    }

    // An enemy (offsets always 50) at level 1 of a cap with every base,
    // value and cap value nBase and no curve or bonus.
    static cEnemy Unit(int32_t nCap, int32_t nBase)
    {
        // Built by hand instead of through ApplyClass, so that each number that enters a level-up
        // is visible in the test.
        cEnemy unit;
        unit.m_nLvCap = nCap;
        unit.m_nLevel = 1;
        unit.m_nExp = 0;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            unit.m_anBaseParam[k] = nBase;
            unit.m_anCapParam[k] = nBase;
            unit.m_Param[k].m_nValue = nBase;
            // Entry n of a growth table is used for the step from level n to n + 1, so entry 0
            // belongs to level 1 itself and a cap of nCap needs exactly nCap entries.
            unit.m_vecCurveGrowth[k].assign(static_cast<size_t>(nCap), 0);
            unit.m_vecBonusGrowth[k].assign(static_cast<size_t>(nCap), 0);
        }
        return unit;
    }
};

// The sum carry + curve + bonus is in hundredths of a point. A sum of 0 or more adds sum / 100 and
// carries sum % 100. A negative sum adds sum / 100 - 1 and carries sum % 100 + 100. The carry
// after a step therefore lies between 0 and 100, with 100 itself possible.
struct StepCase
{
    const char* pszName;
    int32_t nCarry;
    int32_t nCurve;   // curve entry 1
    int32_t nBonus;   // bonus entry 1
    int32_t nValue;
    int32_t nMax;
    int32_t nValueAfter;
    int32_t nCarryAfter;
};

// LevelUpTest is already a complete fixture, so the parameter comes in through WithParamInterface
// instead of a second test base.
class LevelStepCases : public LevelUpTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(LevelStepCases, OneLevelUpAddsWholeHundredthsAndCarriesTheRest)
{
    const StepCase& c = GetParam();
    // The upper bound is read from the system's parameter table, so it must be in place before the
    // level-up runs.
    System.m_vecParamInfo.At(PARAM_ATTACK).m_nMax = c.nMax;
    cEnemy unit = Unit(10, 10);
    unit.m_Param[PARAM_ATTACK].m_nValue = c.nValue;
    unit.m_anGrowthCarry[PARAM_ATTACK] = c.nCarry;
    unit.m_vecCurveGrowth[PARAM_ATTACK].At(1) = c.nCurve;
    unit.m_vecBonusGrowth[PARAM_ATTACK].At(1) = c.nBonus;
    // One level costs 100 experience, so this pays for a single step and leaves 0.
    unit.m_nExp = 100;
    unit.ApplyLevelUps(0);
    EXPECT_EQ(unit.m_nLevel, 2);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, c.nValueAfter);
    EXPECT_EQ(unit.m_anGrowthCarry[PARAM_ATTACK], c.nCarryAfter);
}

// Clamping the value does not touch the carry: in HeldAtTheMaximum four of the five points are
// lost at 999, yet the 50 hundredths stay for the next level.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelStepCases,
    ::testing::Values(
        StepCase{"OffsetCompletesAHundred", 90, 10, 0, 10, 999, 11, 0},     // 90 + 10 = 100: +1, carry 0
        StepCase{"BelowAHundred", 50, 30, 0, 10, 999, 10, 80},              // 80: +0, carry 80
        StepCase{"CurveAndBonus", 0, 250, 30, 10, 999, 12, 80},             // 280: +2, carry 80
        StepCase{"MinusHundred", 50, -150, 0, 10, 999, 8, 100},             // -100: -100/100 - 1 = -2, carry 0 + 100
        StepCase{"MinusThirty", 50, -80, 0, 10, 999, 9, 70},                // -30: 0 - 1 = -1, carry -30 + 100
        StepCase{"MinusThreeHundred", 0, -250, -50, 10, 999, 6, 100},       // -300: -3 - 1 = -4, carry 100
        StepCase{"HeldAtTheMaximum", 50, 500, 0, 998, 999, 999, 50},        // 550: +5 = 1003, held at 999
        StepCase{"HeldAtZero", 0, -300, 0, 1, 999, 0, 100}),                // -300: -4 from 1, held at 0
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.pszName); });

// Shows why a carry of exactly 100 does no lasting harm. The first step takes one point too many,
// 10 to 8, and the second gives it back, 8 to 9. The net change is -1, which is what -150
// hundredths on top of an offset of 50 amounts to.
TEST_F(LevelUpTest, CarryOfAHundredComesBackAtTheNextLevel)
{
    cEnemy unit = Unit(10, 10);
    unit.m_anGrowthCarry[PARAM_ATTACK] = 50;
    unit.m_vecCurveGrowth[PARAM_ATTACK].At(1) = -150;  // 50 - 150 = -100: -2, carry 100
    unit.m_vecCurveGrowth[PARAM_ATTACK].At(2) = 0;     // 100 + 0 = 100: +1, carry 0
    // Enough for two levels, so a single ApplyLevelUps call has to loop and hand the carry of the
    // first step to the second.
    unit.m_nExp = 200;
    unit.ApplyLevelUps(0);
    EXPECT_EQ(unit.m_nLevel, 3);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 9);
    EXPECT_EQ(unit.m_anGrowthCarry[PARAM_ATTACK], 0);
}

// The floor of 1 belongs to HP; the attack value in the HeldAtZero case above is left at 0. The
// extra step runs after the ordinary clamp, so a unit cannot come out of a level-up with no HP.
TEST_F(LevelUpTest, HpDrivenToZeroBecomesOne)
{
    cEnemy unit = Unit(10, 1);
    unit.m_anGrowthCarry[PARAM_HP] = 50;
    unit.m_vecCurveGrowth[PARAM_HP].At(1) = -500;  // -450: -4 - 1 = -5 from 1, held at 0, then 1
    unit.m_nExp = 100;
    unit.ApplyLevelUps(0);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 1);
}

// Cap 3, every value 10; attack grows by the curve 100, 250 and reaches the cap value 40 on average.
class SetLevelTest : public LevelUpTest
{
protected:
    // The cap value 40 is far from what the curve yields, so a test can tell whether SetLevel took
    // the cap values or added up growth.
    static cEnemy AttackUnit()
    {
        cEnemy unit = Unit(3, 10);
        unit.m_vecCurveGrowth[PARAM_ATTACK] = VECTOR_CLASS<int32_t>{0, 100, 250};
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            unit.m_anCapParam[k] = 40;
        return unit;
    }
};

TEST_F(SetLevelTest, LevelAboveTheCapBuildsTheUnitAtTheCap)
{
    cEnemy unit = AttackUnit();
    // The arguments are level, extra experience, average mode and restore. The level is first held
    // at the cap, then turned into experience, (3 - 1) * 100 + 0 = 200, and the ordinary level-up
    // spends it.
    unit.SetLevel(5, 0, 0, 0);
    // L = 3, experience 200; 1->2: 50 + 100 = 150: +1, carry 50; 2->3: 50 + 250 = 300: +3, carry 0.
    EXPECT_EQ(unit.m_nLevel, 3);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 14);
    EXPECT_EQ(unit.m_anGrowthCarry[PARAM_ATTACK], 0);
    // Parameters without curve: 50 carried twice, no whole hundred.
    EXPECT_EQ(unit.m_Param[PARAM_DEFENCE].m_nValue, 10);
    // The current battle values follow the values.
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nCurrent, 14);
}

// Two levels use 200 of the 450 points. At the cap there is nothing left to buy, so the remaining
// 250 are set to 0 instead of being stored on the unit.
TEST_F(SetLevelTest, ExperiencePastTheCapIsDropped)
{
    cEnemy unit = AttackUnit();
    unit.SetLevel(3, 250, 0, 0);  // 200 + 250: the cap is reached with 250 to spare
    EXPECT_EQ(unit.m_nLevel, 3);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 14);
}

// At the level cap, average mode takes the cap values as they are, without summing the curve:
// attack becomes 40, not the 14 of normal mode, and defence reaches 40 without any curve. The
// parameter maximum still applies and cuts 5000 to 999.
TEST_F(SetLevelTest, AverageModeAtTheCapGivesExactlyTheCapValuesAndFullHpAndSp)
{
    cEnemy unit = AttackUnit();
    unit.m_anCapParam[PARAM_MAGIC] = 5000;  // above the maximum 999
    // HP and SP start nearly empty, so finding both at 40 afterwards proves that they were
    // refilled.
    unit.m_Param[PARAM_HP].m_nCurrent = 3;
    unit.m_Param[PARAM_SP].m_nCurrent = 0;
    unit.SetLevel(99, 0, 1, 0);
    EXPECT_EQ(unit.m_nLevel, 3);
    EXPECT_EQ(unit.m_nExp, 0);
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        EXPECT_EQ(unit.m_Param[k].m_nValue, k == PARAM_MAGIC ? 999 : 40) << k;
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nCurrent, 40);
    EXPECT_EQ(unit.m_Param[PARAM_SP].m_nCurrent, 40);
}

// For level 2 the experience is 100 - 500 = -400. A negative total buys no level and is stored as
// 0, not kept as a debt that later experience would have to pay off.
TEST_F(SetLevelTest, NegativeExperienceOrLevelLeavesTheUnitAtLevelOne)
{
    for (int nLevel : {2, 0, -5}) {
        cEnemy unit = AttackUnit();
        unit.SetLevel(nLevel, -500, 0, 0);
        EXPECT_EQ(unit.m_nLevel, 1) << nLevel;
        EXPECT_EQ(unit.m_nExp, 0) << nLevel;
        EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 10) << nLevel;
    }
}

// With a cap of 1 each growth table has only entry 0, so trying even one step would read entry 1,
// which does not exist.
TEST_F(SetLevelTest, CapOneStaysAtLevelOne)
{
    cEnemy unit = Unit(1, 10);
    unit.SetLevel(5, 0, 0, 0);
    EXPECT_EQ(unit.m_nLevel, 1);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 10);
}

// The entries are due at levels 2, 3 and 4. Reaching level 3 teaches skills 1 and 2 and removes
// them from the list, while the third stays for later. Average mode leaves both the slots and the
// list alone.
TEST_F(SetLevelTest, NormalModeLearnsTheSkillsOfEachLevelAverageModeNone)
{
    const VECTOR_CLASS<cLearnSkill> toLearn{ToLearn(0, 1, 2), ToLearn(0, 2, 3), ToLearn(0, 3, 4)};
    cEnemy unit = AttackUnit();
    // Learned skills go into slots, so the slots must be built before SetLevel is called.
    unit.BuildSkillSlots(1);
    unit.m_vecLearnSkill = toLearn;
    unit.SetLevel(3, 0, 0, 0);
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(0)), (std::vector<int32_t>{1, 2, 0}));
    ASSERT_EQ(unit.m_vecLearnSkill.size(), 1u);
    EXPECT_EQ(unit.m_vecLearnSkill[0].m_nLevel, 4);

    cEnemy average = AttackUnit();
    average.BuildSkillSlots(1);
    average.m_vecLearnSkill = toLearn;
    average.SetLevel(3, 0, 1, 0);
    EXPECT_EQ(SkillsOf(average.m_vecAcqSkill.At(0)), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(average.m_vecLearnSkill.size(), 3u);
}

// The carry starts from the saved offset of each parameter instead of a new draw, so two
// parameters with the same curve can end apart: 13 with offset 0 and 14 with offset 60.
TEST_F(SetLevelTest, RestoreUsesTheSavedOffsetsOfARandomGrowthUnit)
{
    cFriend unit;
    unit.m_bRandomGrowth = 1;
    unit.m_nLvCap = 3;
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        unit.m_anBaseParam[k] = 10;
        unit.m_anSavedOffset[k] = 0;
        unit.m_vecCurveGrowth[k] = VECTOR_CLASS<int32_t>{0, 100, 250};
        unit.m_vecBonusGrowth[k].assign(3, 0);
    }
    unit.m_anSavedOffset[PARAM_ATTACK] = 60;
    // The last argument asks for the restore. Without it a unit with random growth would draw new
    // offsets and the expected values could not be fixed.
    unit.SetLevel(3, 0, 0, 1);
    // Offset 0: 100 -> +1, 250 -> +2 (carry 50): 13. Offset 60: 160 -> +1 (60), 310 -> +3 (10): 14.
    EXPECT_EQ(unit.m_Param[PARAM_DEFENCE].m_nValue, 13);
    EXPECT_EQ(unit.m_anGrowthCarry[PARAM_DEFENCE], 50);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 14);
    EXPECT_EQ(unit.m_anGrowthCarry[PARAM_ATTACK], 10);
}

// The game's own level-up and recalculation replace the editor's.
int nHookedLevelUps = 0;
// Starts at -1, which is neither of the two flag values, so a 1 found later must have been passed
// by SetLevel.
int nHookedNoLearn = -1;
int nHookedRecalcs = 0;

// SetUnitRules swaps in two callbacks, one for the level-up and one for the recalculation. The
// lambdas capture nothing and count in the variables above, which outlive a test, so the counters
// are reset first.
TEST_F(SetLevelTest, TheProgramsLevelUpAndRecalculationRulesAreUsed)
{
    nHookedLevelUps = 0;
    nHookedRecalcs = 0;
    // Level 77 lies far above the unit's cap of 3. Finding it after SetLevel shows that the
    // callback has the last word and that its result is not clamped again.
    SetUnitRules([](cChara& chara, int bNoLearn) { ++nHookedLevelUps; nHookedNoLearn = bNoLearn; chara.m_nLevel = 77; },
                 [](cChara&) { ++nHookedRecalcs; });
    cEnemy unit = AttackUnit();
    unit.BuildSkillSlots(1);
    // Average mode teaches no skills, and this reaches the callback as bNoLearn = 1.
    unit.SetLevel(3, 0, 1, 0);
    EXPECT_EQ(nHookedLevelUps, 1);
    EXPECT_EQ(nHookedNoLearn, 1);
    EXPECT_EQ(unit.m_nLevel, 77);

    // Placing a skill can change the battle values, so a successful LearnSkill ends in a
    // recalculation. The count of 1 covers SetLevel and LearnSkill together.
    EXPECT_EQ(unit.LearnSkill(0, 1, 0), 1);
    EXPECT_EQ(nHookedRecalcs, 1);

    // Null callbacks bring back the built-in rules. The setting is not tied to a unit, so leaving
    // it would carry the counters into later tests. The checks above are EXPECT, not ASSERT, which
    // lets a failed one still reach this line.
    SetUnitRules(nullptr, nullptr);
    cEnemy plain = AttackUnit();
    plain.SetLevel(3, 0, 0, 0);
    EXPECT_EQ(plain.m_nLevel, 3);
    EXPECT_EQ(nHookedLevelUps, 1);
}

// ---------------------------------------------------------------------------
// Skill learning
// ---------------------------------------------------------------------------

// One list of slot type 0 with two categories: slot 0 takes only category
// 1, slot 1 any; a reserve of two. Skills: 1 cat 0; 2 cat 1; 3 cat 1 needs
// sense 5; 4 cat 0 only for class 2; 5 cat 0 with 7 uses. The unit's
// senses are 3 and 3.
class LearnTest : public UnitWorld
{
protected:
    // The list is changed while still a local object and enters the table finished, before any
    // unit is built against it.
    void SetUp() override
    {
        UnitWorld::SetUp();
        cSkillList list = MakeSkillList(0, 6, 2);
        list.m_vecSlot = VECTOR_CLASS<cSlot>{SlotFor({1}), cSlot()};
        list.m_bReserve = 1;
        list.m_nReserveNum = 2;
        list.m_vecSkill[2].m_nCateg = 1;
        list.m_vecSkill[3].m_nCateg = 1;
        list.m_vecSkill[3].m_nNeedSense = 5;
        list.m_vecSkill[4].m_nLearnClass = 2;
        list.m_vecSkill[5].m_nResourceType = 1;
        list.m_vecSkill[5].m_nUseLimit = 7;
        SkillListTable.push_back(list);
        MakeClasses(10, 10, 10);
    }

    // A template because the same holdings are needed for a friend, who has a reserve, and an
    // enemy, who has none.
    template <class UNIT>
    static UNIT Unit(std::vector<int32_t> vecHeld = {})
    {
        UNIT unit;
        // Slots come first, then the held skills are written straight into them by position, with
        // no learning condition tested. That makes it possible to set up full slots directly.
        unit.BuildSkillSlots(1);
        unit.m_vecSense = SENSE_TABLE{VECTOR_CLASS<int32_t>{3, 3}};
        for (size_t n = 0; n < vecHeld.size(); ++n)
            Hold(unit.m_vecAcqSkill.At(0).At(static_cast<int32_t>(n)), 0, vecHeld[n]);
        return unit;
    }
};

// One call of LearnSkill: the skills held before, the arguments, and the contents expected
// afterwards. A skill number of 0 stands for an empty entry, so {0, 1} means that the first slot
// is free and the second holds skill 1.
struct LearnCase
{
    const char* pszName;
    bool bEnemy;
    std::vector<int32_t> vecHeld;
    int32_t nList;
    int32_t nSkill;
    int bNoDuplicate;
    int nResult;
    std::vector<int32_t> vecSlots;
    // Not compared for enemies, where the reserve must simply equal what it was before the call.
    std::vector<int32_t> vecReserve;
};

class LearnCases : public LearnTest, public ::testing::WithParamInterface<LearnCase>
{
};

// LearnSkill tries the slots in order, then the reserve, and returns 1 only if the skill was put
// somewhere. On 0 both tables must be unchanged.
TEST_P(LearnCases, SkillGoesToTheFirstFittingSlotElseTheReserve)
{
    const LearnCase& c = GetParam();
    if (c.bEnemy) {
        cEnemy unit = Unit<cEnemy>(c.vecHeld);
        // Taken before the call, since the comparison is between the reserve before and after.
        VECTOR_CLASS<cAcqSkill> reserve = unit.m_vecReserve.At(0);
        EXPECT_EQ(unit.LearnSkill(c.nList, c.nSkill, c.bNoDuplicate), c.nResult);
        EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(0)), c.vecSlots);
        EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(0)), SkillsOf(reserve));
        return;
    }
    cFriend unit = Unit<cFriend>(c.vecHeld);
    EXPECT_EQ(unit.LearnSkill(c.nList, c.nSkill, c.bNoDuplicate), c.nResult);
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(0)), c.vecSlots);
    EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(0)), c.vecReserve);
}

// The NoDuplicate row holds skill 1 in a slot and asks for it again: the refusal covers the
// reserve too, although that has room. The same call without the flag, one row above, stores a
// second copy there.
INSTANTIATE_TEST_SUITE_P(
    Table, LearnCases,
    ::testing::Values(
        // slot 0 refuses category 0
        LearnCase{"CategoryZeroSkipsTheRestrictedSlot", false, {}, 0, 1, 0, 1, {0, 1}, {0, 0}},
        LearnCase{"CategoryOneTakesTheFirstSlot", false, {}, 0, 2, 0, 1, {2, 0}, {0, 0}},
        // sense 3 < 5: neither slot nor reserve
        LearnCase{"TooLittleSense", false, {}, 0, 3, 0, 0, {0, 0}, {0, 0}},
        // the slots test the class, the reserve only sense and category
        LearnCase{"OtherClassGoesToTheReserve", false, {}, 0, 4, 0, 1, {0, 0}, {4, 0}},
        LearnCase{"FullSlotsUseTheReserve", false, {2, 1}, 0, 1, 0, 1, {2, 1}, {1, 0}},
        LearnCase{"NoDuplicateRefusesAHeldSkill", false, {2, 1}, 0, 1, 1, 0, {2, 1}, {0, 0}},
        LearnCase{"EnemyHasNoReserve", true, {2, 1}, 0, 1, 0, 0, {2, 1}, {}},
        LearnCase{"SkillZero", false, {}, 0, 0, 0, 0, {0, 0}, {0, 0}},
        LearnCase{"SkillPastTheList", false, {}, 0, 9, 0, 0, {0, 0}, {0, 0}},
        LearnCase{"ListPastTheTable", false, {}, 3, 1, 0, 0, {0, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<LearnCase>& info) { return std::string(info.param.pszName); });

// Skill 5 is of category 0, so it skips the restricted slot 0 and lands in entry 1. Its remaining
// uses are filled from the skill's limit at the moment it is learned.
TEST_F(LearnTest, LimitedUsesStartAtTheUseLimit)
{
    cFriend unit = Unit<cFriend>();
    EXPECT_EQ(unit.LearnSkill(0, 5, 0), 1);
    const cAcqSkill& entry = unit.m_vecAcqSkill.At(0).At(1);
    EXPECT_EQ(entry.m_nSkillList, 0);
    EXPECT_EQ(entry.m_nSkill, 5);
    EXPECT_EQ(entry.m_nUses, 7);
}

// Both slots are full, so the reserve is next. Its first entry now takes only category 1, and
// skill 1 of category 0 has to move on to the second entry.
TEST_F(LearnTest, ReserveEntriesFollowTheirOwnRules)
{
    cFriend unit = Unit<cFriend>({2, 1});
    unit.m_vecReserve.At(0).At(0).m_Slot = SlotFor({1});
    EXPECT_EQ(unit.LearnSkill(0, 1, 0), 1);
    EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(0)), (std::vector<int32_t>{0, 1}));
}

// LearnSkillsForLevel walks the list in order, tries each entry whose level is at most the given
// one and then removes it whether or not the skill found a place. A skill that cannot be placed is
// thus lost, not tried again at the next level.
TEST_F(LearnTest, LearningByLevelDropsEveryEntryWhoseLevelCame)
{
    cFriend unit = Unit<cFriend>();
    SkillListTable.At(0).m_bSameKind = 0;
    // The last three entries all have to go and stand next to each other, so a loop that skips the
    // neighbour of a removed entry would leave one behind.
    unit.m_vecLearnSkill = VECTOR_CLASS<cLearnSkill>{
        ToLearn(0, 0, 1),  // no skill: dropped
        ToLearn(0, 2, 5),  // later level: stays
        ToLearn(0, 1, 2),  // learned into slot 1
        ToLearn(0, 3, 1),  // cannot be placed: dropped all the same
        ToLearn(0, 1, 1),  // held already and the list forbids repeats: dropped
    };
    unit.LearnSkillsForLevel(3);
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(0)), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(0)), (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(unit.m_vecLearnSkill.size(), 1u);
    EXPECT_EQ(unit.m_vecLearnSkill[0].m_nSkill, 2);
    EXPECT_EQ(unit.m_vecLearnSkill[0].m_nLevel, 5);

    // A list that allows repeats puts the second copy into the reserve.
    cFriend again = Unit<cFriend>();
    // Only this flag differs for the second unit. Slot 0 refuses category 0 and slot 1 has the
    // first copy, which leaves the reserve for the second.
    SkillListTable.At(0).m_bSameKind = 1;
    again.m_vecLearnSkill = VECTOR_CLASS<cLearnSkill>{ToLearn(0, 1, 2), ToLearn(0, 1, 1)};
    again.LearnSkillsForLevel(3);
    EXPECT_EQ(SkillsOf(again.m_vecAcqSkill.At(0)), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(SkillsOf(again.m_vecReserve.At(0)), (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(again.m_vecLearnSkill.empty());
}

// Calls the single conditions behind LearnSkill directly. The unit has sense 3 in both categories
// and skill 2 in slot 0.
TEST_F(LearnTest, LearningConditions)
{
    cFriend unit = Unit<cFriend>({2});
    EXPECT_FALSE(unit.SkillConditionMet(0, 0, 1));
    // The last argument switches the sense test. With 0, skill 3 passes although it needs 5 and
    // the unit has 3. The class condition is tested in any case, as skill 4 shows below.
    EXPECT_TRUE(unit.SkillConditionMet(0, 3, 0));   // sense not checked
    EXPECT_FALSE(unit.SkillConditionMet(0, 3, 1));  // 3 < 5
    EXPECT_FALSE(unit.SkillConditionMet(0, 4, 0));  // class 2 only
    // Even a slot that lists no category accepts skill 0, because this means leaving the entry
    // empty.
    EXPECT_TRUE(unit.CanLearnSkill(0, SlotFor({}), 0, 1, 1));  // skill 0 always fits
    EXPECT_FALSE(unit.CanLearnSkill(0, cSlot(), 2, 1, 1));     // held
    EXPECT_TRUE(unit.CanLearnSkill(0, cSlot(), 2, 1, 0));
    EXPECT_FALSE(unit.CanLearnSkillAt(0, 0, 1, 1, 0));         // slot 0: category 1 only
    EXPECT_TRUE(unit.CanLearnSkillAt(0, 1, 1, 1, 0));
    EXPECT_FALSE(unit.CanLearnSkillAt(0, 2, 1, 1, 0));         // no such entry
    // The last two arguments are a category and a needed sense, not a skill. For category 1 the
    // unit has 3, so 3 is enough and 4 is not.
    EXPECT_TRUE(unit.CanTakeSkill(0, cSlot(), 1, 3));
    EXPECT_FALSE(unit.CanTakeSkill(0, cSlot(), 1, 4));
    // A needed sense of 0 is met, so the refusal comes from the slot alone, which takes category 0
    // and is offered category 1.
    EXPECT_FALSE(unit.CanTakeSkill(0, SlotFor({0}), 1, 0));
    EXPECT_TRUE(unit.SenseAtLeast(0, 1, 3));
    // A missing category or list counts as sense 0 and does not lead to a read outside the table.
    EXPECT_FALSE(unit.SenseAtLeast(0, 2, 1));  // no such category: sense 0
    EXPECT_FALSE(unit.SenseAtLeast(5, 0, 1));  // no such list
}

// ---------------------------------------------------------------------------
// Passive and equipped skills
// ---------------------------------------------------------------------------

// Skills: 1 physical weapon (effect 20, A: attack +5, defence +3); 2 magic
// weapon (effect 30); 3 armour (A in percent: defence 10 %); 4 an action
// (A: agility +99, B: agility +7); 5 armour with B: agility +50; 6 armour
// (A in percent: attack 50 %). Every battle value 100.
class PassiveTest : public UnitWorld
{
protected:
    // Skill 4 is the only one marked as a battle skill. The others are weapons and armour, whose
    // effects apply merely by being held.
    void SetUp() override
    {
        UnitWorld::SetUp();
        cSkillList list = MakeSkillList(1, 7, 1);
        list.m_nFreeSlotNum = 4;
        VECTOR_CLASS<cSkill>& s = list.m_vecSkill;
        s[1].m_nKind = SKILL_KIND_PHYSICAL_WEAPON;
        s[1].m_nEffectValue = 20;
        s[1].m_anSubEffectA[PARAM_ATTACK] = 5;
        s[1].m_anSubEffectA[PARAM_DEFENCE] = 3;
        s[2].m_nKind = SKILL_KIND_MAGIC_WEAPON;
        s[2].m_nEffectValue = 30;
        s[3].m_nKind = SKILL_KIND_ARMOUR;
        s[3].m_bSubAPercent = 1;
        s[3].m_anSubEffectA[PARAM_DEFENCE] = 10;
        s[4].m_nKind = SKILL_KIND_PHYSICAL;
        s[4].m_bBattleSkill = 1;
        s[4].m_anSubEffectA[PARAM_AGILITY] = 99;
        s[4].m_anSubEffectB[PARAM_AGILITY] = 7;
        s[5].m_nKind = SKILL_KIND_ARMOUR;
        // Armour with only a sub effect B is there to be noticed if it is wrongly counted: agility
        // would then move by 50, which cannot be mistaken for the 7 of the action.
        s[5].m_anSubEffectB[PARAM_AGILITY] = 50;
        s[6].m_nKind = SKILL_KIND_ARMOUR;
        s[6].m_bSubAPercent = 1;
        s[6].m_anSubEffectA[PARAM_ATTACK] = 50;
        SkillListTable.push_back(list);
        MakeClasses(10, 10, 10);
    }

    // vecHeld gives skill numbers, while vecEquipped gives positions in that list: Unit({1, 2, 3,
    // 4}, {3}) marks the fourth entry, which holds skill 4.
    static cFriend Unit(std::vector<int32_t> vecHeld, std::vector<int32_t> vecEquipped = {})
    {
        cFriend unit;
        unit.BuildSkillSlots(1);
        // With every value at 100, a percentage reads directly as points, 10 % being 10. The
        // current values are left for ApplyPassiveSkills to compute.
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            unit.m_Param[k].m_nValue = 100;
        for (size_t n = 0; n < vecHeld.size(); ++n)
            Hold(unit.m_vecAcqSkill.At(0).At(static_cast<int32_t>(n)), 0, vecHeld[n]);
        for (int32_t n : vecEquipped)
            unit.m_vecAcqSkill.At(0).At(n).m_bEquip = 1;
        return unit;
    }

    static int32_t Current(const cChara& unit, int k) { return unit.m_Param[k].m_nCurrent; }
};

// ApplyPassiveSkills starts from the value and adds to the current value: the effect of a physical
// weapon goes to attack, that of a magic weapon to magic, and sub effect A to the parameter it
// names. The mark on the action has no influence in manual mode.
TEST_F(PassiveTest, WeaponsAndArmourAddTheirEffectsInManualMode)
{
    cFriend unit = Unit({1, 2, 3, 4}, {3});
    unit.ApplyPassiveSkills();
    EXPECT_EQ(Current(unit, PARAM_ATTACK), 125);   // 100 + 20 + 5
    EXPECT_EQ(Current(unit, PARAM_DEFENCE), 113);  // 100 + 3 + 10 % of 100
    EXPECT_EQ(Current(unit, PARAM_MAGIC), 130);    // 100 + 30
    EXPECT_EQ(Current(unit, PARAM_AGILITY), 100);  // action skills add nothing; B only in auto mode
    EXPECT_EQ(Current(unit, PARAM_RESIST), 100);
    EXPECT_EQ(unit.m_vecAcqSkill.At(0).At(3).m_bEquip, 1);
}

// Auto mode adds sub effect B of the marked action, 100 + 7. Its sub effect A of 99 is still left
// out, while weapons and armour count as before.
TEST_F(PassiveTest, EquippedSkillAddsSubEffectBInAutoMode)
{
    System.m_nBattleMode = 1;
    cFriend unit = Unit({1, 2, 3, 4}, {3});
    unit.ApplyPassiveSkills();
    EXPECT_EQ(Current(unit, PARAM_AGILITY), 107);
    EXPECT_EQ(Current(unit, PARAM_ATTACK), 125);
}

// In auto mode the clean-up looks for the first marked entry and drops its mark if it is empty or
// not an action, then stops. This happens before sub effect B is added, so a mark removed here no
// longer counts.
TEST_F(PassiveTest, OnlyTheFirstMarkedEntryIsCheckedForItsMark)
{
    System.m_nBattleMode = 1;
    // Armour marked first loses its mark; the action marked later keeps it and adds B.
    cFriend unit = Unit({5, 4}, {0, 1});
    unit.ApplyPassiveSkills();
    EXPECT_EQ(unit.m_vecAcqSkill.At(0).At(0).m_bEquip, 0);
    EXPECT_EQ(unit.m_vecAcqSkill.At(0).At(1).m_bEquip, 1);
    EXPECT_EQ(Current(unit, PARAM_AGILITY), 107);

    // The action marked first stays; the armour marked later is not looked at
    // and, being passive, adds no B.
    cFriend other = Unit({4, 5}, {0, 1});
    other.ApplyPassiveSkills();
    EXPECT_EQ(other.m_vecAcqSkill.At(0).At(0).m_bEquip, 1);
    EXPECT_EQ(other.m_vecAcqSkill.At(0).At(1).m_bEquip, 1);
    EXPECT_EQ(Current(other, PARAM_AGILITY), 107);

    // An empty marked entry loses its mark.
    cFriend empty = Unit({0, 4}, {0});
    empty.ClearInvalidMarkedSkill();
    EXPECT_EQ(empty.m_vecAcqSkill.At(0).At(0).m_bEquip, 0);

    // In manual mode nothing is cleared.
    System.m_nBattleMode = 0;
    cFriend manual = Unit({5}, {0});
    manual.ClearInvalidMarkedSkill();
    EXPECT_EQ(manual.m_vecAcqSkill.At(0).At(0).m_bEquip, 1);
}

// Skill 6 adds half of the unraised 100. Taken of the current 125 it would add 62 or 63, and the
// result would depend on the order of the slots.
TEST_F(PassiveTest, PercentagesAreTakenOfTheValueNotTheRaisedCurrent)
{
    cFriend unit = Unit({1, 6});
    unit.ApplyPassiveSkills();
    EXPECT_EQ(Current(unit, PARAM_ATTACK), 175);  // 100 + 20 + 5 + 50 % of 100
}

// The clamp works after each single addition, not once at the end. Defence runs 100 + 3 - 200 =
// -97 and is held at 0. For HP the stored value is brought down to the maximum as well as the
// current one.
TEST_F(PassiveTest, EveryAdditionStaysInsideZeroAndTheMaximum)
{
    System.m_vecParamInfo.At(PARAM_ATTACK).m_nMax = 120;
    // The skill is changed in the table after the fixture is built, which works because a slot
    // holds only the skill's number.
    SkillListTable.At(0).m_vecSkill[3].m_anSubEffectA[PARAM_DEFENCE] = -200;  // -200 % of 100
    cFriend unit = Unit({1, 3});
    unit.m_Param[PARAM_HP].m_nValue = 1500;
    unit.m_Param[PARAM_HP].m_nCurrent = 1200;
    unit.ApplyPassiveSkills();
    EXPECT_EQ(Current(unit, PARAM_ATTACK), 120);    // 100 + 20 = 120, + 5 held at 120
    EXPECT_EQ(Current(unit, PARAM_DEFENCE), 0);     // 100 + 3 - 200
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 999);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nCurrent, 999);
}

// ApplyLevelPercent scales value and current value, rounds halves up for positive numbers and
// holds the result at the maximum. A parameter counts as the enemy's own if its own initial value
// is set, and it is then left out unless the second argument is 1.
TEST_F(PassiveTest, ClassPercentagesScaleOnlyTheValuesThatCameFromTheClass)
{
    cEnemy enemy;
    enemy.m_anInitParam[PARAM_SP] = 5;  // SP is the enemy's own
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        enemy.m_Param[k].m_nValue = 200;
    enemy.m_Param[PARAM_MAGIC].m_nValue = 15;
    // Indexed by parameter. The 1000 on defence forces the upper limit, 200 * 1000 % = 2000, and
    // the 50 on magic forces a half, 15 * 50 % = 7.5.
    int32_t anPercent[cChara::PARAM_NUM] = {150, 150, 150, 1000, 50, 150, 150, 150, 150};
    // Copied before the first call, so both modes start from 200. Scaling the same unit twice
    // would multiply the percentages.
    cEnemy all = enemy;

    enemy.ApplyLevelPercent(anPercent, 0);
    EXPECT_EQ(enemy.m_Param[PARAM_HP].m_nValue, 300);       // 200 * 150 %
    EXPECT_EQ(enemy.m_Param[PARAM_HP].m_nCurrent, 300);
    EXPECT_EQ(enemy.m_Param[PARAM_SP].m_nValue, 200);       // own value: unchanged
    EXPECT_EQ(enemy.m_Param[PARAM_DEFENCE].m_nValue, 999);  // 2000 held at the maximum
    EXPECT_EQ(enemy.m_Param[PARAM_MAGIC].m_nValue, 8);      // 15 * 50 % = 7.5 -> 8
    EXPECT_EQ(enemy.m_Param[PARAM_MAGIC].m_nCurrent, 8);

    all.ApplyLevelPercent(anPercent, 1);
    EXPECT_EQ(all.m_Param[PARAM_SP].m_nValue, 300);
}

// ---------------------------------------------------------------------------
// Random-name sets and text helpers
// ---------------------------------------------------------------------------

class RandomNameTest : public ScratchProject
{
protected:
    // The result of creating the folder is not looked at, so a second call in the same test would
    // find it there and just add files.
    static void MakeSets(std::initializer_list<const char*> names)
    {
        CreateDirectoryA(RANDOM_NAME_FOLDER, nullptr);
        for (const char* pszName : names)
            Put(std::string(RANDOM_NAME_FOLDER) + "\\" + pszName, "名前\r\n");
    }
};

// The old entry must vanish, since the list is replaced and not extended. The second half has a
// set 001 but no 000: numbering has to start at 000, so the search ends at once and the message is
// the same as without any file.
TEST_F(RandomNameTest, WithoutSetsTheListSaysTheFilesAreBad)
{
    std::vector<std::string> vecList{"old"};
    ListRandomNameFiles(vecList);
    EXPECT_EQ(vecList, (std::vector<std::string>{"！ファイルが不正です"}));

    MakeSets({"RandomName001_地名.txt"});
    ListRandomNameFiles(vecList);
    EXPECT_EQ(vecList, (std::vector<std::string>{"！ファイルが不正です"}));
}

// The files are created out of order and still listed by number. 002 has the wrong extension and
// counts as missing, which ends the search, so 003 is not listed although it is valid. An entry is
// the three digits, a space and the text after the underscore.
TEST_F(RandomNameTest, SetsAreListedUpToTheFirstGap)
{
    MakeSets({"RandomName003_後.txt", "RandomName001_地名.txt", "RandomName000_人名.txt", "RandomName002_x.csv",
              "readme.txt"});
    std::vector<std::string> vecList;
    ListRandomNameFiles(vecList);
    EXPECT_EQ(vecList, (std::vector<std::string>{"000 人名", "001 地名"}));
}

// A negative start is allowed and describes a piece that begins before the text; only the part
// that overlaps the text is returned.
struct SubstringCase
{
    const char* pszName;
    int nStart;
    int nLength;
    const char* pszExpected;
};

class SubstringCases : public ::testing::TestWithParam<SubstringCase>
{
};

TEST_P(SubstringCases, CutsInsideTheText)
{
    const SubstringCase& c = GetParam();
    EXPECT_EQ(SubstringToGlobal("abcdef", c.nStart, c.nLength), c.pszExpected);
}

// In NegativeStartEatsAll the length becomes 3 - 10 = -7 and must give an empty text, not a huge
// length. PastTheEnd asks for 10 characters from position 4 of 6, where only 2 are left.
INSTANTIATE_TEST_SUITE_P(
    Table, SubstringCases,
    ::testing::Values(SubstringCase{"Middle", 1, 3, "bcd"},
                      SubstringCase{"NegativeStartShortens", -2, 4, "ab"},  // 4 - 2 = 2 from 0
                      SubstringCase{"NegativeStartEatsAll", -10, 3, ""},
                      SubstringCase{"StartAtTheEnd", 6, 2, ""},
                      SubstringCase{"ZeroLength", 2, 0, ""},
                      SubstringCase{"PastTheEnd", 4, 10, "ef"}),
    [](const ::testing::TestParamInfo<SubstringCase>& info) { return std::string(info.param.pszName); });

// The two texts differ in byte length, so an exchange that kept the old lengths would be noticed.
TEST(SwapStringsTest, ExchangesContents)
{
    std::string a = "甲";
    std::string b = "otsu";
    SwapStrings(a, b);
    EXPECT_EQ(a, "otsu");
    EXPECT_EQ(b, "甲");
}

}  // namespace

}  // namespace unitrules_test
