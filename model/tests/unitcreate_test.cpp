// Tests of unit creation from a template (growth curves, average mode, bonus points, random senses and skills, normal attack, keep) and of the skill-slot rebuild.
#include "model/UnitRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/Chara.h"
#include "model/tests/UnitTestSupport.h"

namespace unitcreate_test {

namespace {

// ---------------------------------------------------------------------------
// Growth curves
// ---------------------------------------------------------------------------

struct CurveCase
{
    // This becomes part of the test name, so it must be unique in the table and hold only letters
    // and digits.
    const char* pszName;
    int32_t nBase;
    int32_t nCap;
    // The curve has this many entries, one for each level.
    int32_t nLvCap;
    // Negative values move growth to the early levels, positive ones to the late levels, and 0
    // spreads it evenly.
    int32_t nGrowthTime;
    // Entry n is the growth gained on reaching level n + 1, so entry 1 belongs to level 2 and
    // entry 29 to level 30.
    std::vector<std::pair<int, int32_t>> vecEntries;  // entry, hundredths
};

class GrowthCurveCases : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(GrowthCurveCases, EntriesFollowTheStraightLineOfTheGrowthTiming)
{
    const CurveCase& c = GetParam();
    // Old contents of another length, with a first entry that is not 0, prove that the build
    // replaces the vector instead of adding to it.
    VECTOR_CLASS<int32_t> curve{1, 2, 3};
    BuildGrowthCurve(curve, c.nBase, c.nCap, c.nLvCap, c.nGrowthTime);
    // This has to stop the test on failure, since the checks below index into the curve.
    ASSERT_EQ(curve.size(), static_cast<size_t>(c.nLvCap));
    EXPECT_EQ(curve[0], 0);
    for (const auto& [nEntry, nHundredths] : c.vecEntries)
        EXPECT_EQ(curve.At(nEntry), nHundredths) << "entry " << nEntry;
}

// Every entry from 1 to 29 of a cap-30 curve.
std::vector<std::pair<int, int32_t>> AllSteps(int32_t nHundredths)
{
    std::vector<std::pair<int, int32_t>> out;
    // Entry 0 is left out because no step leads to level 1; the test itself checks that it is 0.
    for (int n = 1; n <= 29; ++n)
        out.emplace_back(n, nHundredths);
    return out;
}

// The even step is (cap - base) * 100 / (levels - 1) + 0.5, cut toward zero, and the timing then
// scales each step. In a cap-30 curve level 16 is the pivot: (16 - 2) / 140 is 0.1, so its factor
// is 1 whatever the timing. NoGrowth gives trunc(0 / 29 + 0.5) = 0, which leaves the timing
// nothing to bend.
INSTANTIATE_TEST_SUITE_P(
    Table, GrowthCurveCases,
    ::testing::Values(
        // per = trunc(9000 / 29 + 0.5) = trunc(310.84) = 310; factor 1 throughout
        CurveCase{"EvenGrowth", 10, 100, 30, 0, AllSteps(310)},
        // factor 1 + q * ((lv - 2) / 140 - 0.1): lv 2: 2.0 -> 620; lv 3: 1.92857 -> 597.86 -> 597; lv 30: 0
        CurveCase{"EarlyGrowth", 10, 100, 30, -10, {{1, 620}, {2, 597}, {29, 0}}},
        // lv 2: 0; lv 3: 10 / 140 = 0.0714 -> 22.14 -> 22; lv 30: 2.0 -> 620
        CurveCase{"LateGrowth", 10, 100, 30, 10, {{1, 0}, {2, 22}, {29, 620}}},
        // per = trunc(-9000 / 29 + 0.5) = trunc(-309.84) = -309
        CurveCase{"ShrinkingValue", 100, 10, 30, 0, AllSteps(-309)},
        CurveCase{"NoGrowth", 50, 50, 30, -10, AllSteps(0)},
        // caps of 2 or less have no curve at all
        CurveCase{"CapTwo", 10, 100, 2, 0, {{1, 0}}},
        CurveCase{"CapOne", 10, 100, 1, 0, {}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.pszName); });

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

// One skill list of slot type 1 (three slots) with two categories and
// skills 0..6; class 1 with cap 30 and every value from 10 to 100.
class CreateTest : public UnitWorld
{
protected:
    void SetUp() override
    {
        UnitWorld::SetUp();
        // The list goes into the table before the classes are made; a derived fixture that adds
        // another list has to call MakeClasses again.
        SkillListTable.push_back(MakeSkillList(1, 7, 2));
        MakeClasses(30, 10, 100);
        // With equal ends and zero totals there is nothing to draw. Each derived fixture or test
        // opens just the ranges it is about.
        System.m_nGrowthTimeMin = 0;
        System.m_nGrowthTimeMax = 0;
        System.m_bScoutPower = 0;
        System.m_bRandomChange = 0;
        System.m_nGrowthTotalMin = 0;
        System.m_nGrowthTotalMax = 0;
        System.m_nSenseTotalMin = 0;
        System.m_nSenseTotalMax = 0;
    }

    // A template with its class values resolved, random elements off.
    template <class UNIT>
    static UNIT Template()
    {
        UNIT tmpl;
        // The flags are cleared in the template, and tests copy the template into the unit, so a
        // test that wants a random element must set its flag on the copy.
        tmpl.m_bRandomGrowth = 0;
        tmpl.m_bRandomSense = 0;
        tmpl.m_bRandomSkill = 0;
        tmpl.ApplyClass(0);
        return tmpl;
    }
};

// A step is stored as 310, not 310.34, so 29 steps make 8990 hundredths, ten short of the full 90
// points. The enemy's starting carry of 50 makes up for this; an offset of 0 does not.
TEST_F(CreateTest, AnEnemyReachesTheCapValueAndAnAllyWithOffsetZeroOneLess)
{
    // 50 + 29 * 310 = 9040 hundredths: +90 from 10.
    cEnemy tmpl = Template<cEnemy>();
    cEnemy enemy = tmpl;
    enemy.CreateFromTemplate(0, 0, 1, 0, tmpl);
    enemy.SetLevel(30, 0, 0, 0);
    EXPECT_EQ(enemy.m_nLevel, 30);
    EXPECT_EQ(enemy.m_Param[PARAM_ATTACK].m_nValue, 100);

    // 0 + 8990 hundredths: +89.
    cFriend allyTmpl = Template<cFriend>();
    cFriend ally = allyTmpl;
    ally.CreateFromTemplate(0, 0, 1, 0, allyTmpl);
    // The flag is raised only after creation, so creation itself ran without random growth. The
    // zeros below then replace whatever offsets it left.
    ally.m_bRandomGrowth = 1;
    for (int32_t& n : ally.m_anSavedOffset)
        n = 0;
    ally.SetLevel(30, 0, 0, 1);
    EXPECT_EQ(ally.m_Param[PARAM_ATTACK].m_nValue, 99);
}

TEST_F(CreateTest, ShrinkingValueStepsDownWithItsCarry)
{
    // The class values must be turned round before Template runs, because ApplyClass resolves them
    // into the unit there.
    for (cClass& cls : ClassTable) {
        for (int k = 0; k < cClass::PARAM_NUM; ++k) {
            cls.m_anInitParam[k] = 100;
            cls.m_anFinalParam[k] = 10;
        }
    }
    cEnemy tmpl = Template<cEnemy>();
    cEnemy enemy = tmpl;
    enemy.CreateFromTemplate(0, 0, 1, 0, tmpl);

    // 50 - 309 = -259: -259 / 100 - 1 = -3, carry -59 + 100 = 41.
    enemy.SetLevel(2, 0, 0, 0);
    EXPECT_EQ(enemy.m_Param[PARAM_ATTACK].m_nValue, 97);
    // The value steps down one further than plain division would take it, which keeps the carry
    // positive: 97 points and 41 hundredths are the same as 100 points less 259 hundredths.
    EXPECT_EQ(enemy.m_anGrowthCarry[PARAM_ATTACK], 41);

    // 50 - 29 * 309 = -8911 hundredths: -90 in all, carry 89.
    enemy.SetLevel(30, 0, 0, 0);
    // Counting on from level 2 gives the same result: 41 - 28 * 309 = -8611, which is 87 points
    // down from 97 with a carry of 89.
    EXPECT_EQ(enemy.m_Param[PARAM_ATTACK].m_nValue, 10);
    EXPECT_EQ(enemy.m_anGrowthCarry[PARAM_ATTACK], 89);
}

// The third argument of CreateFromTemplate selects average mode. Ranges, totals and all three
// random flags are set here so that any draw still made would have something to work on.
TEST_F(CreateTest, AverageModeDrawsNothingAndLeavesSlotsAndSkillsToLearn)
{
    System.m_nGrowthTimeMin = -4;
    System.m_nGrowthTimeMax = 1;
    System.m_nGrowthTotalMin = 5;
    System.m_nGrowthTotalMax = 5;
    System.m_nSenseTotalMin = 5;
    System.m_nSenseTotalMax = 5;
    cFriend tmpl = Template<cFriend>();
    cFriend unit = tmpl;
    unit.m_bRandomGrowth = 1;
    unit.m_bRandomSense = 1;
    unit.m_bRandomSkill = 1;
    // An old version number shows that average mode leaves it alone, whereas normal creation sets
    // it to CURRENT_DATA_VERSION.
    unit.m_nDataVersion = 100;
    // A held skill and one to learn at level 1 are planted here. Normal creation would empty the
    // slot and move the level-1 skill into it; average mode must do neither.
    Hold(unit.m_vecAcqSkill.At(0).At(0), 0, 2);
    unit.m_vecLearnSkill = VECTOR_CLASS<cLearnSkill>{ToLearn(0, 1, 1)};
    // A leftover bonus that creation has to wipe, otherwise the preview would exceed the class
    // values.
    unit.m_vecBonusGrowth[3].At(5) = 40;

    // The first number after seeding is noted and the seed set again. If creation calls rand even
    // once, the next rand gives the second number of the sequence and the check below fails.
    srand(99);
    const int nNext = rand();
    srand(99);
    unit.CreateFromTemplate(1, 50, 1, 0, tmpl);
    EXPECT_EQ(rand(), nNext);

    // (-4 + 1) / 2 = -1.5, truncated toward zero: -1.
    EXPECT_EQ(unit.m_nGrowthTime, -1);
    VECTOR_CLASS<int32_t> curve;
    BuildGrowthCurve(curve, 10, 100, 30, -1);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        // Half a point of starting carry offsets the loss from cutting each step. The steps for
        // timing -1 add up to slightly less than 8990, and the extra 50 takes the sum past 9000,
        // which is the full 90 points.
        EXPECT_EQ(unit.m_anGrowthCarry[k], 50);
        EXPECT_EQ(unit.m_vecCurveGrowth[k], curve);
        EXPECT_EQ(unit.m_vecBonusGrowth[k], VECTOR_CLASS<int32_t>(30, 0));
        EXPECT_EQ(unit.m_Param[k].m_nValue, 10);
    }
    EXPECT_EQ(unit.m_nLevel, 1);
    EXPECT_EQ(unit.m_nDataVersion, 100);
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(0)), (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(unit.m_vecLearnSkill.size(), 1u);

    // The preview then shows exactly the cap values with full HP and SP.
    unit.SetLevel(30, 0, 1, 0);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 100);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nCurrent, 100);
}

TEST_F(CreateTest, EnemyPreviewScalesTheClassValuesAtItsLevel)
{
    // Class values 10 -> 100; the enemy's own attack 20 -> 40.
    cEnemy record;
    // Own values are set before ApplyClass, which fills in only what the record leaves open;
    // attack therefore keeps 20 and 40.
    record.m_anInitParam[PARAM_ATTACK] = 20;
    record.m_anFinalParam[PARAM_ATTACK] = 40;
    cEnemy tmpl = record;
    tmpl.ApplyClass(0);
    cEnemy preview = tmpl;
    preview.CreateFromTemplate(0, 0, 1, 0, tmpl);
    preview.SetLevel(30, 0, 1, 0);
    // Nine values are written out for PARAM_NUM. If that number grew, the missing ones would
    // silently become 0 percent.
    const int32_t anPercent[cChara::PARAM_NUM] = {150, 150, 150, 150, 150, 150, 150, 150, 150};
    preview.ApplyLevelPercent(anPercent, 0);
    EXPECT_EQ(preview.m_Param[PARAM_HP].m_nValue, 150);       // 100 * 150 %
    EXPECT_EQ(preview.m_Param[PARAM_HP].m_nCurrent, 150);
    // The step is trunc(2000 / 29 + 0.5) = 69, and 50 + 29 * 69 = 2051 hundredths adds 20 to the
    // starting 20.
    EXPECT_EQ(preview.m_Param[PARAM_ATTACK].m_nValue, 40);    // own value: not scaled
    EXPECT_EQ(preview.m_Param[PARAM_DEFENCE].m_nCurrent, 150);
}

TEST_F(CreateTest, WithoutRandomGrowthTheTemplatesTimingIsUsed)
{
    cFriend tmpl = Template<cFriend>();
    // The unit starts with a different timing, so 7 can only have come from the template.
    tmpl.m_nGrowthTime = 7;
    cFriend unit = tmpl;
    unit.m_nGrowthTime = 0;
    unit.CreateFromTemplate(0, 0, 1, 0, tmpl);
    EXPECT_EQ(unit.m_nGrowthTime, 7);
}

// Bonus points on attack alone (the only parameter that grows), five points
// drawn, rates 1.0.
class BonusTest : public CreateTest
{
protected:
    void SetUp() override
    {
        CreateTest::SetUp();
        // The other parameters fall from 10 to 0. A parameter that does not rise takes no bonus
        // points, so the whole draw lands on attack and the sums can be predicted.
        for (cClass& cls : ClassTable)
            for (int k = 0; k < cClass::PARAM_NUM; ++k)
                cls.m_anFinalParam[k] = k == PARAM_ATTACK ? 100 : 0;
        for (double& dRate : System.m_adStatRate)
            dRate = 1.0;
        // Equal ends fix the draw at five points; only the levels they fall on remain random.
        System.m_nGrowthTotalMin = 5;
        System.m_nGrowthTotalMax = 5;
        System.m_nGrowthUnit = 1;
        System.m_bGrowthScoutCapped = 0;
        System.m_dGrowthScoutRate = 0.5;
    }

    static cFriend Create(int32_t nScout = 0)
    {
        cFriend tmpl = Template<cFriend>();
        cFriend unit = tmpl;
        // Seeding makes the spread over the levels repeatable. The random-growth flag stays off in
        // the copy, yet points are still given, so bonus points do not depend on it.
        srand(17);
        unit.CreateFromTemplate(1, nScout, 0, 0, tmpl);
        return unit;
    }

    // The bonus hundredths of a parameter, each entry between levels 1 and cap - 1.
    static int64_t Bonus(const cChara& unit, int k)
    {
        // Only for units with cap 30. EXPECT is used because ASSERT cannot stand in a function
        // that returns a value. Entry 0 must stay empty, since no step leads to level 1.
        EXPECT_EQ(unit.m_vecBonusGrowth[k].size(), 30u);
        EXPECT_EQ(unit.m_vecBonusGrowth[k].At(0), 0);
        return Sum(unit.m_vecBonusGrowth[k]);
    }
};

struct BonusCase
{
    const char* pszName;
    // Points taken at a time; the rate is applied and the result cut to whole hundredths for each
    // take, not for the total.
    int32_t nUnit;
    double dRate;
    int bScoutSwitch;
    // When set, the scout bonus cannot lift the points above the maximum of the range.
    int bScoutCapped;
    int32_t nScout;
    int64_t nExpected;
};

class BonusCases : public BonusTest, public ::testing::WithParamInterface<BonusCase>
{
};

TEST_P(BonusCases, PointsBecomeHundredthsSpreadOverTheLevels)
{
    const BonusCase& c = GetParam();
    System.m_nGrowthUnit = c.nUnit;
    System.m_adStatRate[PARAM_ATTACK] = c.dRate;
    System.m_bScoutPower = c.bScoutSwitch;
    System.m_bGrowthScoutCapped = c.bScoutCapped;
    cFriend unit = Create(c.nScout);
    EXPECT_EQ(Bonus(unit, PARAM_ATTACK), c.nExpected);
    // The parameters that do not rise must come out with nothing at all.
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        if (k != PARAM_ATTACK) {
            EXPECT_EQ(Bonus(unit, k), 0) << k;
        }
    }
    // The sum alone could hide a negative entry balanced by a positive one; without random changes
    // no entry may go below 0.
    for (int32_t n : unit.m_vecBonusGrowth[PARAM_ATTACK])
        EXPECT_GE(n, 0);
}

// The two tiny rates show the cut for each take. Five single points give trunc(0.5) = 0 each,
// while takes of 3 and 2 give trunc(1.5) + trunc(1.0) = 2. With the scout cap, min(10, 5) leaves 5
// points, or 500.
INSTANTIATE_TEST_SUITE_P(
    Table, BonusCases,
    ::testing::Values(
        BonusCase{"FivePoints", 1, 1.0, 0, 0, 0, 500},          // 5 * trunc(1 * 100 * 1.0)
        BonusCase{"HalfRate", 1, 0.5, 0, 0, 0, 250},            // 5 * trunc(50.0)
        BonusCase{"TinyRateUnitOne", 1, 0.005, 0, 0, 0, 0},     // 5 * trunc(0.5)
        BonusCase{"TinyRateUnitThree", 3, 0.005, 0, 0, 0, 2},   // trunc(300 * 0.005) + trunc(200 * 0.005) = 1 + 1
        BonusCase{"UnitZeroCountsAsOne", 0, 1.0, 0, 0, 0, 500},
        BonusCase{"Scout", 1, 1.0, 1, 0, 10, 1000},             // trunc(5 + 10 * 0.5) = 10 points
        BonusCase{"ScoutCappedAtMaximum", 1, 1.0, 1, 1, 10, 500},
        BonusCase{"ScoutSwitchedOff", 1, 1.0, 0, 0, 10, 500}),
    [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.pszName); });

TEST_F(BonusTest, ChangesMovePointsBetweenGrowingParameters)
{
    // A second rising parameter is needed for points to move between, and with the totals at 0 the
    // change is the only source of bonus.
    for (cClass& cls : ClassTable)
        cls.m_anFinalParam[PARAM_DEFENCE] = 100;
    System.m_nGrowthTotalMin = 0;
    System.m_nGrowthTotalMax = 0;
    System.m_bRandomChange = 1;
    System.m_nRandomChangeAmount = 2;
    System.m_nRandomChangeCount = 1;
    // Several seeds are tried because a single one might pick the same parameter for both sides,
    // where the net result is 0.
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
        cFriend tmpl = Template<cFriend>();
        cFriend unit = tmpl;
        srand(nSeed);
        unit.CreateFromTemplate(1, 0, 0, 0, tmpl);
        // +200 on one, -200 on the other (or both on one parameter).
        const int64_t nAttack = Bonus(unit, PARAM_ATTACK);
        const int64_t nDefence = Bonus(unit, PARAM_DEFENCE);
        EXPECT_EQ(nAttack + nDefence, 0) << nSeed;
        EXPECT_TRUE(nAttack == 0 || nAttack == 200 || nAttack == -200) << nSeed;
    }
}

TEST_F(BonusTest, UpsideDownRangeIsDrawnBetweenItsEnds)
{
    // The minimum lies above the maximum. The draw must still give 3, 4 or 5 points, which at rate
    // 1.0 are 300 to 500 hundredths.
    System.m_nGrowthTotalMin = 5;
    System.m_nGrowthTotalMax = 3;
    const int64_t nBonus = Bonus(Create(), PARAM_ATTACK);
    EXPECT_TRUE(nBonus == 300 || nBonus == 400 || nBonus == 500) << nBonus;
}

TEST_F(BonusTest, CapOneHasNoLevelStepsToSpreadOver)
{
    // Bonus points go to entries 1 to cap - 1, a range that is empty here. The five points are
    // dropped and each vector keeps its single zero.
    for (cClass& cls : ClassTable)
        cls.m_nLvCap = 1;
    cFriend tmpl = Template<cFriend>();
    cFriend unit = tmpl;
    unit.CreateFromTemplate(1, 0, 0, 0, tmpl);
    EXPECT_EQ(unit.m_vecBonusGrowth[PARAM_ATTACK], VECTOR_CLASS<int32_t>(1, 0));
    EXPECT_EQ(unit.m_vecCurveGrowth[PARAM_ATTACK], VECTOR_CLASS<int32_t>(1, 0));
}

// Random senses: seven points in steps of two into category 0 (rate 1.0;
// category 1 has rate 0); the class gives senses 95 and 4.
class SenseTest : public CreateTest
{
protected:
    void SetUp() override
    {
        CreateTest::SetUp();
        // With category 1 at rate 0, every take has just one possible target, so the outcome does
        // not depend on the seed.
        SkillListTable.At(0).m_vecCateg.At(1).m_dRate = 0.0;
        // A second list without categories must not stop the spreading.
        SkillListTable.push_back(MakeSkillList(1, 2, 0));
        // Called again because the list table has grown since the base SetUp; the class senses are
        // set afterwards so that they are not overwritten.
        MakeClasses(30, 10, 100);
        Class1().m_vecSense.At(0) = VECTOR_CLASS<int32_t>{95, 4};
        System.m_nSenseTotalMin = 7;
        // Seven is odd on purpose: with steps of two the last take must shrink to the one point
        // left.
        System.m_nSenseTotalMax = 7;
        System.m_nSenseUnit = 2;
    }

    template <class UNIT>
    static UNIT Create()
    {
        UNIT tmpl = Template<UNIT>();
        UNIT unit = tmpl;
        // Raised on the copy, as the template has it off. It is raised for enemies too, which
        // shows that they are left out because of their kind and not because of the flag.
        unit.m_bRandomSense = 1;
        unit.CreateFromTemplate(0, 0, 0, 0, tmpl);
        return unit;
    }
};

TEST_F(SenseTest, PointsGoToCategoriesByRateAndTheSenseIsCappedWhileSkillsAreDrawn)
{
    // A skill that is always drawn at level 200 - the sense.
    cSkill& skill = SkillListTable.At(0).m_vecSkill.At(1);
    // A rate of 100 and equal level ends take all chance out of this skill, so its level depends
    // on the sense alone.
    skill.m_nLearnRate = 100;
    skill.m_nLearnLvMin = 200;
    skill.m_nLearnLvMax = 200;
    skill.m_dLearnLvSense = 1.0;
    cFriend tmpl = Template<cFriend>();
    cFriend unit = tmpl;
    unit.m_bRandomSense = 1;
    unit.m_bRandomSkill = 1;
    unit.CreateFromTemplate(0, 0, 0, 0, tmpl);

    // Takes 2, 2, 2, 1 all land in category 0.
    EXPECT_EQ(unit.m_vecOwnSense.At(0), (VECTOR_CLASS<int32_t>{7, 0}));
    EXPECT_EQ(unit.m_vecClassSense.At(0), (VECTOR_CLASS<int32_t>{95, 4}));
    // 95 + 7 = 102 was lowered to 99 for the draw: level 200 - 99.
    ASSERT_EQ(unit.m_vecLearnSkill.size(), 1u);
    // Without the limit the level would be 200 - 102 = 98, and without the drawn points 200 - 95 =
    // 105. So 101 proves both the limit and that senses are drawn before skills.
    EXPECT_EQ(unit.m_vecLearnSkill[0].m_nLevel, 101);
    // The level-1 values derive the sense again as class + own.
    EXPECT_EQ(unit.m_vecSense.At(0), (VECTOR_CLASS<int32_t>{102, 4}));
}

TEST_F(SenseTest, EnemiesAndUnitsWithoutRandomSenseGetNone)
{
    cEnemy enemy = Create<cEnemy>();
    EXPECT_EQ(enemy.m_vecOwnSense.At(0), (VECTOR_CLASS<int32_t>{0, 0}));
    EXPECT_EQ(enemy.m_vecSense.At(0), (VECTOR_CLASS<int32_t>{95, 4}));

    cFriend tmpl = Template<cFriend>();
    cFriend ally = tmpl;
    ally.m_bRandomSense = 0;
    ally.CreateFromTemplate(0, 0, 0, 0, tmpl);
    EXPECT_EQ(ally.m_vecOwnSense.At(0), (VECTOR_CLASS<int32_t>{0, 0}));
}

TEST_F(SenseTest, SenseUnitZeroCountsAsOne)
{
    // A step of 0 is treated as 1, so all seven points are still given out.
    System.m_nSenseUnit = 0;
    cFriend ally = Create<cFriend>();
    EXPECT_EQ(ally.m_vecOwnSense.At(0), (VECTOR_CLASS<int32_t>{7, 0}));
}

TEST_F(SenseTest, NoCategoryWithARateMeansNoSpreading)
{
    // Both categories now have rate 0. With none to choose, the points are dropped instead of
    // going to the first category.
    SkillListTable.At(0).m_vecCateg.At(0).m_dRate = 0.0;
    cFriend ally = Create<cFriend>();
    EXPECT_EQ(ally.m_vecOwnSense.At(0), (VECTOR_CLASS<int32_t>{0, 0}));
}

// Random skills with senses 10 (category 0) and 0 (category 1).
class RandomSkillTest : public CreateTest
{
protected:
    void SetUp() override
    {
        CreateTest::SetUp();
        Class1().m_vecSense.At(0) = VECTOR_CLASS<int32_t>{10, 0};
        VECTOR_CLASS<cSkill>& s = SkillListTable.At(0).m_vecSkill;
        // The level ends are equal, so only the chance is left to rand, and each chance here is 0
        // or at least 100. The chance is sense * rate factor + base rate; the level is the drawn
        // level less trunc(sense * level factor).
        auto set = [&s](int j, int32_t nRate, double dRateSense, int32_t nLevel, double dLvSense) {
            s[j].m_nLearnRate = nRate;
            s[j].m_dLearnRateSense = dRateSense;
            s[j].m_nLearnLvMin = nLevel;
            s[j].m_nLearnLvMax = nLevel;
            s[j].m_dLearnLvSense = dLvSense;
        };
        set(1, 100, 0.0, 5, 0.25);  // level 5 - trunc(10 * 0.25) = 3
        set(2, 100, 0.0, 3, 1.0);   // level 3 - 10 = -7: at least 2
        set(3, 100, 0.0, 4, 0.0);   // not in use
        // Its rate of 100 would otherwise add it at level 4.
        s[3].m_bNotUsed = 1;
        set(4, 0, 10.0, 8, 0.0);    // chance 10 * 10.0 + 0 = 100 %: level 8
        set(5, 100, 0.0, 4, 0.0);   // category 1: sense 0
        // Although its rate is 100, this skill is missing from the expected result: a sense of 0
        // in its category rules a skill out altogether.
        s[5].m_nCateg = 1;
        set(6, 0, 0.0, 4, 0.0);     // chance 0
    }

    template <class UNIT>
    static UNIT Create()
    {
        UNIT tmpl = Template<UNIT>();
        // The unit's own skill to learn. Drawn skills are added behind it and must not replace it.
        tmpl.m_vecLearnSkill = VECTOR_CLASS<cLearnSkill>{ToLearn(0, 1, 9)};
        UNIT unit = tmpl;
        unit.m_bRandomSkill = 1;
        unit.CreateFromTemplate(0, 0, 0, 0, tmpl);
        return unit;
    }

    static std::vector<std::vector<int32_t>> Entries(const cChara& unit)
    {
        std::vector<std::vector<int32_t>> out;
        for (const cLearnSkill& learn : unit.m_vecLearnSkill)
            out.push_back({learn.m_nSkillList, learn.m_nSkill, learn.m_nLevel});
        return out;
    }
};

TEST_F(RandomSkillTest, SkillsAreDrawnBySenseAndChanceAfterTheOwnOnes)
{
    cFriend ally = Create<cFriend>();
    // Skill 1 appears twice, at level 9 from the template and at level 3 from the draw, so
    // duplicates are kept. Drawn levels stop at 2, which keeps them out of the skills taken into
    // slots at level 1.
    EXPECT_EQ(Entries(ally), (std::vector<std::vector<int32_t>>{{0, 1, 9}, {0, 1, 3}, {0, 2, 2}, {0, 4, 8}}));
    EXPECT_EQ(ally.m_nDataVersion, CURRENT_DATA_VERSION);

    cEnemy enemy = Create<cEnemy>();
    // The flag was set for the enemy too, yet it keeps only the template's entry.
    EXPECT_EQ(Entries(enemy), (std::vector<std::vector<int32_t>>{{0, 1, 9}}));
}

// Slots are rebuilt empty, then the normal attack, then the skills of level 1.
class NormalAttackTest : public CreateTest
{
protected:
    void SetUp() override
    {
        CreateTest::SetUp();
        // The class names skill 3 of list 0 as its normal attack; whether it is given depends on
        // the battle mode and on the class's no-attack switch.
        Class1().m_nAttackSkillList = 0;
        Class1().m_nAttackSkill = 3;
    }

    static std::vector<int32_t> CreatedSlots()
    {
        cFriend tmpl = Template<cFriend>();
        tmpl.m_vecLearnSkill = VECTOR_CLASS<cLearnSkill>{ToLearn(0, 1, 1)};
        cFriend unit = tmpl;
        // A skill in the last slot before creation. It must be gone afterwards, which shows that
        // the slots are emptied before anything is put in.
        Hold(unit.m_vecAcqSkill.At(0).At(2), 0, 5);
        unit.CreateFromTemplate(0, 0, 0, 0, tmpl);
        // A skill learned at level 1 moves from the list to a slot and must not remain to be
        // learned again.
        EXPECT_TRUE(unit.m_vecLearnSkill.empty());
        return SkillsOf(unit.m_vecAcqSkill.At(0));
    }
};

TEST_F(NormalAttackTest, AutoModeGivesTheNormalAttackTheFirstSlot)
{
    System.m_nBattleMode = 1;
    // The normal attack is placed before the level-1 skill, which then takes the next free slot.
    EXPECT_EQ(CreatedSlots(), (std::vector<int32_t>{3, 1, 0}));
}

TEST_F(NormalAttackTest, NoNormalAttackInManualModeOrForAClassWithout)
{
    EXPECT_EQ(CreatedSlots(), (std::vector<int32_t>{1, 0, 0}));
    System.m_nBattleMode = 1;
    // Auto mode alone is not enough: the class's switch still prevents the attack, and skill 1
    // moves up to the first slot.
    Class1().m_bNoAttack = 1;
    EXPECT_EQ(CreatedSlots(), (std::vector<int32_t>{1, 0, 0}));
}

// Everything random on: growth timing, offsets, bonus points with changes,
// senses and skills.
class FullRandomTest : public RandomSkillTest
{
protected:
    void SetUp() override
    {
        RandomSkillTest::SetUp();
        System.m_nGrowthTimeMin = -10;
        System.m_nGrowthTimeMax = 10;
        System.m_nGrowthTotalMin = 3;
        System.m_nGrowthTotalMax = 9;
        System.m_nGrowthUnit = 2;
        for (double& dRate : System.m_adStatRate)
            dRate = 1.5;
        System.m_bRandomChange = 1;
        System.m_nRandomChangeAmount = 1;
        System.m_nRandomChangeCount = 3;
        System.m_nSenseTotalMin = 2;
        System.m_nSenseTotalMax = 12;
        System.m_nSenseUnit = 1;
        System.m_bScoutPower = 1;
        System.m_dGrowthScoutRate = 0.5;
        System.m_dSenseScoutRate = 0.5;
        // At 50 the base rates leave most of the outcome to rand, so the fixed-seed test also
        // covers the skill draws.
        for (int j = 1; j <= 6; ++j)
            SkillListTable.At(0).m_vecSkill[static_cast<size_t>(j)].m_nLearnRate = 50;
    }

    static cFriend Create(unsigned nSeed)
    {
        cFriend tmpl = Template<cFriend>();
        cFriend unit = tmpl;
        unit.m_bRandomGrowth = 1;
        unit.m_bRandomSense = 1;
        unit.m_bRandomSkill = 1;
        // Seeded directly before creation, so the unit depends on nothing but the seed and the
        // settings.
        srand(nSeed);
        unit.CreateFromTemplate(1, 4, 0, 0, tmpl);
        return unit;
    }
};

TEST_F(FullRandomTest, FixedSeedGivesTheSameUnitTwice)
{
    const cFriend first = Create(2024);
    const cFriend second = Create(2024);
    EXPECT_TRUE(cSerial::IsEqual(first, second));
    EXPECT_GE(first.m_nGrowthTime, -10);
    EXPECT_LE(first.m_nGrowthTime, 10);
    // Offsets range from 0 to 90 hundredths, and at level 1 the carry is the offset itself because
    // no step has been added yet.
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        EXPECT_GE(first.m_anSavedOffset[k], 0);
        EXPECT_LE(first.m_anSavedOffset[k], 90);
        EXPECT_EQ(first.m_anGrowthCarry[k], first.m_anSavedOffset[k]);
    }
}

// The fourth argument of CreateFromTemplate selects keep. Everything drawn earlier stays, and only
// the curve is worked out again from the unit's own growth timing.
TEST_F(FullRandomTest, KeepRebuildsOnlyTheCurve)
{
    cFriend unit = Create(77);
    const cFriend before = unit;
    cFriend tmpl = Template<cFriend>();
    // The curves are spoiled with a value the formula would not give, so only a real rebuild can
    // restore them.
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        unit.m_vecCurveGrowth[k].assign(30, 1234);

    // The same check as in average mode: the next number must still be the first after seeding, so
    // keep makes no draws.
    srand(5);
    const int nNext = rand();
    srand(5);
    unit.CreateFromTemplate(1, 4, 0, 1, tmpl);
    EXPECT_EQ(rand(), nNext);

    EXPECT_EQ(unit.m_nGrowthTime, before.m_nGrowthTime);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        VECTOR_CLASS<int32_t> curve;
        // The base and cap are those of the class, but the timing is the one the unit had, not the
        // template's.
        BuildGrowthCurve(curve, 10, 100, 30, before.m_nGrowthTime);
        EXPECT_EQ(unit.m_vecCurveGrowth[k], curve);
        EXPECT_EQ(unit.m_vecBonusGrowth[k], before.m_vecBonusGrowth[k]);
        EXPECT_EQ(unit.m_anSavedOffset[k], before.m_anSavedOffset[k]);
    }
    EXPECT_EQ(unit.m_vecOwnSense, before.m_vecOwnSense);
    // Compares the units as a whole, which also covers what is not listed above, such as the
    // skills to learn.
    EXPECT_TRUE(cSerial::IsEqual(unit, before));
}

// ---------------------------------------------------------------------------
// Skill-slot building
// ---------------------------------------------------------------------------

// Lists: 0 no slots; 1 no limits (3 slots) with a reserve of 2; 2 limited
// with three default slots; 3 limited with two own class slots; 4 limited
// with own class slots but none given; 5 an unknown slot type. Every list
// of the unit starts with four held entries and three reserve entries.
class SlotTest : public UnitWorld
{
protected:
    void SetUp() override
    {
        UnitWorld::SetUp();
        // The position in this loop is the list number used throughout these tests. Type 2 has no
        // slots, 1 has no limits, 0 is limited by slot rules, and 7 stands for a type the code
        // does not know.
        for (int nType : {2, 1, 0, 0, 0, 7})
            SkillListTable.push_back(MakeSkillList(nType, 4, 2));
        SkillListTable.At(1).m_bReserve = 1;
        SkillListTable.At(1).m_nReserveNum = 2;
        // A default cSlot accepts any category, so the third slot is open while the first two are
        // restricted.
        SkillListTable.At(2).m_vecSlot = VECTOR_CLASS<cSlot>{SlotFor({0}, 1), SlotFor({1}, 2), cSlot()};
        MakeClasses(10, 10, 10);
        Class1().m_vecOrgSlot.At(3).m_bOwnSlot = 1;
        Class1().m_vecOrgSlot.At(3).m_vecSlot = VECTOR_CLASS<cSlot>{SlotFor({1}, 5), SlotFor({0, 1}, 6)};
        Class1().m_vecOrgSlot.At(4).m_bOwnSlot = 1;
        // The switch for own slots stays on without any slots behind it. That is a different case
        // from a class that uses the list's defaults.
        Class1().m_vecOrgSlot.At(4).m_vecSlot.clear();
    }

    // Entries holding 1, 2, 3, 1 with rules for category 1 only.
    static VECTOR_CLASS<cAcqSkill> Held(std::vector<int32_t> vecSkills)
    {
        VECTOR_CLASS<cAcqSkill> entries(vecSkills.size());
        for (size_t n = 0; n < entries.size(); ++n) {
            Hold(entries[n], 0, vecSkills[n]);
            // No list or class uses the value 9, so an entry that still carries this rule was not
            // rebuilt.
            entries[n].m_Slot = SlotFor({1}, 9);
            entries[n].m_nUses = 3;
        }
        return entries;
    }

    template <class UNIT>
    static UNIT Filled()
    {
        UNIT unit;
        // Six lists, to match the table. Four held entries are more than any list offers, so every
        // rebuild that works has to cut some off.
        unit.m_vecAcqSkill.assign(6, Held({1, 2, 3, 1}));
        unit.m_vecReserve.assign(6, Held({1, 2, 3}));
        return unit;
    }

    static void ExpectRules(const VECTOR_CLASS<cAcqSkill>& entries, const std::vector<cSlot>& vecRules)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(entries.size(), vecRules.size());
        for (size_t n = 0; n < entries.size(); ++n)
            EXPECT_TRUE(cSerial::IsEqual(entries[n].m_Slot, vecRules[n])) << n;
    }

    static void ExpectAllEmpty(const VECTOR_CLASS<cAcqSkill>& entries)
    {
        // An empty vector passes this check, so callers have to check the size themselves.
        const cAcqSkill empty;
        for (const cAcqSkill& entry : entries)
            EXPECT_TRUE(cSerial::IsEqual(entry, empty));
    }
};

TEST_F(SlotTest, RebuildWithoutClearingKeepsHeldSkillsWhereTheListHasSlots)
{
    cFriend unit = Filled<cFriend>();
    unit.BuildSkillSlots(0);

    // No slots: one entry, always empty.
    ASSERT_EQ(unit.m_vecAcqSkill.At(0).size(), 1u);
    ExpectAllEmpty(unit.m_vecAcqSkill.At(0));
    // No limits: three entries keep their skills and accept anything.
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(1)), (std::vector<int32_t>{1, 2, 3}));
    ExpectRules(unit.m_vecAcqSkill.At(1), {cSlot(), cSlot(), cSlot()});
    // The whole entry survives, including its use count; only the slot rule is replaced.
    EXPECT_EQ(unit.m_vecAcqSkill.At(1).At(0).m_nUses, 3);
    // Limited, default slots of the list.
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(2)), (std::vector<int32_t>{1, 2, 3}));
    ExpectRules(unit.m_vecAcqSkill.At(2), {SlotFor({0}, 1), SlotFor({1}, 2), cSlot()});
    // Limited, the class's own slots.
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(3)), (std::vector<int32_t>{1, 2}));
    ExpectRules(unit.m_vecAcqSkill.At(3), {SlotFor({1}, 5), SlotFor({0, 1}, 6)});
    // Own slots without any, and an unknown type: as they were.
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(4)), (std::vector<int32_t>{1, 2, 3, 1}));
    ExpectRules(unit.m_vecAcqSkill.At(4), std::vector<cSlot>(4, SlotFor({1}, 9)));
    EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill.At(5)), (std::vector<int32_t>{1, 2, 3, 1}));

    // Without clearing the reserve keeps its parked skills (one that shrank
    // below them keeps them all), each entry accepting any category; lists
    // without a reserve keep theirs as they were.
    EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(1)), (std::vector<int32_t>{1, 2, 3}));
    ExpectRules(unit.m_vecReserve.At(1), {cSlot(), cSlot(), cSlot()});
    // Clearing is off here, but the next test shows that lists without a reserve are left alone
    // even when it is on.
    for (int32_t i : {0, 2, 3, 4, 5})
        EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(i)), (std::vector<int32_t>{1, 2, 3})) << i;
}

TEST_F(SlotTest, RebuildWithClearingEmptiesEverySlot)
{
    cFriend unit = Filled<cFriend>();
    unit.BuildSkillSlots(1);
    // Lists 4 and 5 end with no entries at all, whereas without clearing they kept all four. List
    // 0 keeps its single empty entry either way.
    const std::vector<size_t> counts{1, 3, 3, 2, 0, 0};
    for (size_t i = 0; i < counts.size(); ++i) {
        ASSERT_EQ(unit.m_vecAcqSkill[i].size(), counts[i]) << i;
        EXPECT_EQ(SkillsOf(unit.m_vecAcqSkill[i]), std::vector<int32_t>(counts[i], 0)) << i;
    }
    ExpectRules(unit.m_vecAcqSkill.At(2), {SlotFor({0}, 1), SlotFor({1}, 2), cSlot()});
    ExpectRules(unit.m_vecAcqSkill.At(3), {SlotFor({1}, 5), SlotFor({0, 1}, 6)});
    // Clearing brings the reserve down to its set size of 2; without clearing it stayed at 3 to
    // save the parked skills.
    ASSERT_EQ(unit.m_vecReserve.At(1).size(), 2u);
    ExpectAllEmpty(unit.m_vecReserve.At(1));
    EXPECT_EQ(SkillsOf(unit.m_vecReserve.At(2)), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(SlotTest, AnEnemysReserveIsLeftAlone)
{
    // List 1 has a reserve, so an ally's would be rebuilt or emptied; an enemy's keeps all three
    // entries in both modes.
    for (int bClear : {0, 1}) {
        cEnemy enemy = Filled<cEnemy>();
        enemy.BuildSkillSlots(bClear);
        EXPECT_EQ(SkillsOf(enemy.m_vecReserve.At(1)), (std::vector<int32_t>{1, 2, 3})) << bClear;
    }
}

TEST_F(SlotTest, ListsFollowTheSkillListTable)
{
    cFriend more = Filled<cFriend>();
    // Two lists more than the table has: the surplus must be cut off, and in the second half
    // missing lists must be added.
    more.m_vecAcqSkill.resize(8);
    more.m_vecReserve.resize(8);
    more.BuildSkillSlots(0);
    EXPECT_EQ(more.m_vecAcqSkill.size(), 6u);
    EXPECT_EQ(more.m_vecReserve.size(), 6u);

    cFriend none;
    none.m_vecAcqSkill.clear();
    none.m_vecReserve.clear();
    none.BuildSkillSlots(0);
    EXPECT_EQ(none.m_vecAcqSkill.size(), 6u);
    // A list that did not exist before gets its slots as well, here the two from the class, both
    // empty.
    EXPECT_EQ(SkillsOf(none.m_vecAcqSkill.At(3)), (std::vector<int32_t>{0, 0}));

    // With no skill lists left, the unit must not keep any list of its own.
    SkillListTable.clear();
    none.BuildSkillSlots(1);
    EXPECT_TRUE(none.m_vecAcqSkill.empty());
    EXPECT_TRUE(none.m_vecReserve.empty());
}

TEST_F(SlotTest, ListWithoutDefaultSlotsAndAClassPastTheTable)
{
    SkillListTable.At(2).m_vecSlot.clear();
    cFriend unit = Filled<cFriend>();
    unit.BuildSkillSlots(0);
    // A limited list without default slots gives no entries and drops the held skills even without
    // clearing, unlike list 4, whose class has own slots switched on but empty.
    EXPECT_TRUE(unit.m_vecAcqSkill.At(2).empty());

    // Without a class in the table the list's own default slots serve.
    cFriend lost = Filled<cFriend>();
    // This index is past the class table. The rebuild must not read a class there, so list 3 gets
    // the one open slot of the list instead of the class's two.
    lost.m_nClass = 9;
    lost.BuildSkillSlots(1);
    EXPECT_EQ(lost.m_vecAcqSkill.At(3).size(), 1u);
    ExpectRules(lost.m_vecAcqSkill.At(3), {cSlot()});
}

}  // namespace

}  // namespace unitcreate_test
