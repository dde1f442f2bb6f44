// The game's unit instances: creation with its random draws at fixed seeds, set-up of allies and enemies, experience, level-ups and the rebuild of an ally read back.
#include "game/battle/UnitCreate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <ostream>

#include "foundation/DataFile.h"
#include "game/battle/UnitParams.h"
#include "game/battle/tests/GameUnitWorld.h"

namespace unitcreate_test {

namespace {

// Checks how a unit gets its numbers: growth curve, bonus growth, senses and skills at creation,
// then experience and level-ups, and at last a save read back. Rules and records are global
// tables, so a test writes its settings first, calls PrepareTables after changing class or enemy
// figures, and only then copies a record into a unit. That copy goes through CreateForGame,
// SetupForGame or UpdateLevel_Game, and the test reads its fields. Growth is counted in hundredths
// of a point, with the part below a whole point held in a carry per parameter. Draws are checked
// by their range over several seeds, or pinned by setting minimum and maximum alike.
class UnitCreateTest : public GameUnitWorld
{
protected:
    // Class senses of 3 in every category, so that random skills can come.
    static void GiveClassSenses(int nSense)
    {
        // Each class gets one sense vector per skill list, with two categories in each. A test
        // that reads a category of 2 or more needs a longer vector here.
        for (cClass& cls : ClassTable) {
            cls.m_vecSense.assign(SkillListTable.size(), VECTOR_CLASS<int32_t>(2, nSense));
        }
        // Runs after the class records have changed, as in the other tests that alter class or
        // enemy figures.
        PrepareTables();
    }

    // The start value 0LL makes accumulate add in long long; a plain 0 would add in int.
    static long long Sum(const VECTOR_CLASS<int32_t>& vec) { return std::accumulate(vec.begin(), vec.end(), 0LL); }

    // Adds the bonus hundredths over all parameters and level steps. How the points fall on the
    // parameters is random, so the tests bound this total and not the single shares.
    static long long BonusTotal(const cChara& unit)
    {
        long long n = 0;
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            n += Sum(unit.m_vecBonusGrowth[k]);
        return n;
    }

    // Copies a record and turns its four random switches off, so that a test turns on just what it
    // examines. Changes to FriendTable meant for the unit's own fields must come before this call,
    // since the copy does not follow the record.
    static cFriend NewAlly(int nNo = 0)
    {
        cFriend unit = FriendTable.At(nNo);
        unit.m_bRandomName = 0;
        unit.m_bRandomGrowth = 0;
        unit.m_bRandomSense = 0;
        unit.m_bRandomSkill = 0;
        return unit;
    }

    // Makes one growth point worth 100 hundredths in whichever parameter it lands. Without equal
    // rates the bonus total would depend on the draw, and bounds such as 500 to 1500 could not be
    // stated.
    static void AllRatesOne()
    {
        System.m_bRandomChange = 0;
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            System.m_adStatRate[k] = 1.0;
    }
};

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

// HP 30 to 90 over 19 level steps: 6000 hundredths, 316 a step on average;
// every timing spreads the same total (up to the truncation of each step).
TEST_F(UnitCreateTest, CurveTotalIsTheSameForEveryTiming)
{
    // The timings cover both ends, -10 and 10, the even curve at 0 and values in between.
    for (int q : {-10, -7, -1, 0, 3, 10}) {
        // With minimum and maximum alike the draw has one possible result, so the test needs no
        // seed.
        System.m_nGrowthTimeMin = System.m_nGrowthTimeMax = q;
        cFriend unit = NewAlly();
        unit.m_bRandomGrowth = 1;
        CreateForGame(unit, 0, 0, 0, FriendTable.At(0));
        EXPECT_EQ(unit.m_nGrowthTime, q);
        // One entry per level up to the cap of 20. Entry i is the growth of the step from level i
        // to i + 1, so entry 0 belongs to no step and stays 0. The size is asserted because the
        // lines below index up to 19.
        ASSERT_EQ(unit.m_vecCurveGrowth[PARAM_HP].size(), 20u);
        EXPECT_EQ(unit.m_vecCurveGrowth[PARAM_HP][0], 0);
        const long long nTotal = Sum(unit.m_vecCurveGrowth[PARAM_HP]);
        EXPECT_LE(nTotal, 316 * 19) << q;
        // Truncation takes less than one hundredth from each of the 19 steps, so the sum lies
        // above 6004 - 19 = 5985.
        EXPECT_GT(nTotal, 316 * 19 - 19) << q;
        if (q == 0) {
            // At timing 0 each step has factor 1 and nothing is cut off: 19 x 316 = 6004. That is
            // 4 more than the 6000 between 30 and 90, because 315.8 was rounded to 316 first.
            EXPECT_EQ(nTotal, 316 * 19);
        }
        if (q == -10) {
            EXPECT_EQ(unit.m_vecCurveGrowth[PARAM_HP][1], 632);  // factor 2 at level 2
            EXPECT_EQ(unit.m_vecCurveGrowth[PARAM_HP][19], 0);   // factor 0 at the cap
        }
    }
}

// The setting would draw 10 and the record says -4, so the result shows which of the two was used.
TEST_F(UnitCreateTest, WithoutRandomGrowthTheRecordsTimingCounts)
{
    System.m_nGrowthTimeMin = System.m_nGrowthTimeMax = 10;
    // Set in the table before NewAlly, so that the copied unit and the record passed to
    // CreateForGame agree.
    FriendTable.At(0).m_nGrowthTime = -4;
    cFriend unit = NewAlly();
    CreateForGame(unit, 0, 0, 0, FriendTable.At(0));
    EXPECT_EQ(unit.m_nGrowthTime, -4);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        // The carry starts at half a point, which turns the later truncation to whole points into
        // rounding to the nearest.
        EXPECT_EQ(unit.m_anGrowthCarry[k], 50);
        EXPECT_EQ(BonusTotal(unit), 0);
    }
    EXPECT_EQ(unit.m_nDataVersion, CURRENT_DATA_VERSION);
    EXPECT_EQ(unit.m_nLevel, 1);
    // At level 1 no step has been taken, so HP is the record's starting 30.
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 30);
}

// Growth points 5..15 at rate 1 make 500..1500 bonus hundredths, spread over
// the level steps 1 .. cap - 1 of the parameters that grow.
TEST_F(UnitCreateTest, BonusGrowthStaysInsideItsRangeAtEverySeed)
{
    AllRatesOne();
    System.m_nGrowthTotalMin = 5;
    System.m_nGrowthTotalMax = 15;
    // Points are handed out in portions of 2. For a total of 15 the last portion has to be cut
    // short, or 16 points would give 1600 and pass the upper bound.
    System.m_nGrowthUnit = 2;
    ClassTable.At(CLASS_FIGHTER).m_anFinalParam[PARAM_AGILITY] = 0;  // agility does not grow
    // Needed after the class's final value has changed; the unit is created from the prepared
    // figures.
    PrepareTables();
    for (unsigned nSeed = 1; nSeed <= 20; ++nSeed) {
        // A fixed seed makes a failing draw repeatable, and the seed is printed with the bounds
        // that fail.
        std::srand(nSeed);
        cFriend unit = NewAlly();
        unit.m_bRandomGrowth = 1;
        // The 1 passed second asks for bonus growth; with 0 there,
        // WithoutRandomGrowthTheRecordsTimingCounts finds none.
        CreateForGame(unit, 1, 0, 0, FriendTable.At(0));
        const long long nTotal = BonusTotal(unit);
        EXPECT_GE(nTotal, 500) << nSeed;
        EXPECT_LE(nTotal, 1500) << nSeed;
        EXPECT_EQ(Sum(unit.m_vecBonusGrowth[PARAM_AGILITY]), 0) << nSeed;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            // Entry 0 belongs to no level step, so a bonus placed there would be lost.
            EXPECT_EQ(unit.m_vecBonusGrowth[k].At(0), 0);
            EXPECT_GE(unit.m_anGrowthCarry[k], 0);
            EXPECT_LE(unit.m_anGrowthCarry[k], 90);
            // The starting carry is also kept as the saved offset. Level-ups use up the carry,
            // while a later recomputation from the record needs the value the unit began with.
            EXPECT_EQ(unit.m_anGrowthCarry[k], unit.m_anSavedOffset[k]);
        }
    }
}

// Settings a file may hold that the draws cannot use as they are: a range
// upside down and a distribution unit of 0. The draws still end in range.
TEST_F(UnitCreateTest, UpsideDownRangesAndUnitsOfZeroStillEnd)
{
    AllRatesOne();
    // The totals 15 to 5 must act like 5 to 15, and the portion of 0 must not leave the
    // handing-out loop without progress.
    System.m_nGrowthTotalMin = 15;
    System.m_nGrowthTotalMax = 5;
    System.m_nGrowthUnit = 0;
    System.m_nGrowthTimeMin = 4;
    System.m_nGrowthTimeMax = -4;
    System.m_nSenseTotalMin = 9;
    System.m_nSenseTotalMax = 3;
    System.m_nSenseUnit = 0;
    SkillListTable.At(LIST_MAGIC).m_vecCateg.clear();  // a list without categories
    // One category has rate 1 and the other 0, and the magic list has none. The whole sense total
    // of 3 to 9 therefore lands in this category, where it can be read.
    SkillListTable.At(LIST_SWORD).m_vecCateg.At(0).m_dRate = 1.0;
    SkillListTable.At(LIST_SWORD).m_vecCateg.At(1).m_dRate = 0.0;
    for (unsigned nSeed = 1; nSeed <= 5; ++nSeed) {
        std::srand(nSeed);
        cFriend unit = NewAlly();
        unit.m_bRandomGrowth = 1;
        unit.m_bRandomSense = 1;
        CreateForGame(unit, 1, 0, 0, FriendTable.At(0));
        EXPECT_GE(BonusTotal(unit), 500);
        EXPECT_LE(BonusTotal(unit), 1500);
        // The timing limits were given as 4 to -4 and still bound the result from both sides.
        EXPECT_GE(unit.m_nGrowthTime, -4);
        EXPECT_LE(unit.m_nGrowthTime, 4);
        const int32_t nOwn = unit.m_vecOwnSense.At(LIST_SWORD).At(0);
        EXPECT_GE(nOwn, 3);
        EXPECT_LE(nOwn, 9);
    }
}

// Sense points 10..20 at rate 1: the category gains exactly the points; the
// cap of 99 holds while skills are drawn, the stored sense is class + own.
TEST_F(UnitCreateTest, RandomSensesStayInsideTheirRange)
{
    // A class sense of 95 with at least 10 own points passes 99, so the stored sum shows whether
    // the cap has leaked into it.
    GiveClassSenses(95);
    System.m_nSenseTotalMin = 10;
    System.m_nSenseTotalMax = 20;
    // A portion of 3 does not divide 20: handing out whole portions would reach 21 and break the
    // upper bound.
    System.m_nSenseUnit = 3;
    for (cSkillList& list : SkillListTable)
        for (cCateg& categ : list.m_vecCateg)
            categ.m_dRate = 0.0;
    // The one category with a rate takes all the points, so its own sense equals the drawn total.
    SkillListTable.At(LIST_MAGIC).m_vecCateg.At(1).m_dRate = 1.0;
    for (unsigned nSeed = 1; nSeed <= 10; ++nSeed) {
        std::srand(nSeed);
        cFriend unit = NewAlly();
        unit.m_bRandomSense = 1;
        CreateForGame(unit, 0, 0, 0, FriendTable.At(0));
        const int32_t nOwn = unit.m_vecOwnSense.At(LIST_MAGIC).At(1);
        EXPECT_GE(nOwn, 10) << nSeed;
        EXPECT_LE(nOwn, 20) << nSeed;
        EXPECT_EQ(unit.m_vecOwnSense.At(LIST_SWORD).At(0), 0);
        // The sum is stored uncut, here between 105 and 115, although the cap of 99 holds during
        // the skill draw.
        EXPECT_EQ(unit.m_vecSense.At(LIST_MAGIC).At(1), 95 + nOwn);
    }
}

// Scout power adds its share of points; the no-exceed switch holds the total
// at the maximum.
TEST_F(UnitCreateTest, ScoutPowerAddsGrowthPointsUpToTheMaximumWhenCapped)
{
    AllRatesOne();
    System.m_bScoutPower = 1;
    System.m_bGrowthScoutCapped = 0;
    System.m_nGrowthTotalMin = System.m_nGrowthTotalMax = 10;
    // Scout power 8 at rate 0.5 adds 4 points to the fixed 10, which makes 14 points or 1400
    // hundredths. Capped at the maximum of 10 it is 1000.
    System.m_dGrowthScoutRate = 0.5;
    cFriend unit = NewAlly();
    // NewAlly left the unit's random-growth switch off, so the 1 passed second is enough to bring
    // bonus growth.
    CreateForGame(unit, 1, 8, 0, FriendTable.At(0));
    EXPECT_EQ(BonusTotal(unit), 1400);
    System.m_bGrowthScoutCapped = 1;
    // Each round starts from a fresh copy, so that no bonus of the round before is left in the
    // unit.
    unit = NewAlly();
    CreateForGame(unit, 1, 8, 0, FriendTable.At(0));
    EXPECT_EQ(BonusTotal(unit), 1000);
    System.m_bScoutPower = 0;  // the switch off: no scout power at all
    System.m_bGrowthScoutCapped = 0;
    unit = NewAlly();
    CreateForGame(unit, 1, 8, 0, FriendTable.At(0));
    EXPECT_EQ(BonusTotal(unit), 1000);
}

// One row of the learn table. The chance in percent is the learn rate plus sense 3 x 1.0. The
// level is taken from the range, lowered by the truncated product of sense and dLvSense, and
// raised to 2 if it falls below.
struct LearnCase
{
    const char* szName;
    int bTestPlay;
    // Mode 0 rolls against the chance, 1 takes each skill whose chance is above 0, and 2 draws
    // none. It counts only during a test play.
    int nSkillMode;
    // Mode 0 draws a level from the range; 1, 2 and 3 take its middle, minimum and maximum. It
    // counts only during a test play.
    int nLevelMode;
    int nLearnRate;
    int nLvMin, nLvMax;
    double dLvSense;  // levels earlier per sense point (the sense is 3)
    int nExpectedCount;   // entries of the learn list (of 20 skills)
    // Bounds for the level of each learned skill. Rows that expect no skills give 0 and 0, which
    // are not looked at.
    int nLevelLow, nLevelHigh;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LearnCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LearnCase& c, std::ostream* os) { *os << c.szName; }

class RandomSkillTable : public UnitCreateTest, public testing::WithParamInterface<LearnCase> {};

TEST_P(RandomSkillTable, LearnListFollowsChanceAndLevelRange)
{
    const LearnCase& c = GetParam();
    GiveClassSenses(3);
    for (cSkillList& list : SkillListTable) {
        // Entry 0 is passed over and keeps its values; the 20 expected skills are the entries from
        // 1 up.
        for (size_t j = 1; j < list.m_vecSkill.size(); ++j) {
            cSkill& skill = list.m_vecSkill[j];
            skill.m_nLearnRate = c.nLearnRate;
            skill.m_dLearnRateSense = 1.0;
            skill.m_nLearnLvMin = c.nLvMin;
            skill.m_nLearnLvMax = c.nLvMax;
            skill.m_dLearnLvSense = c.dLvSense;
        }
    }
    bTestPlay = c.bTestPlay;
    // The modes are set even when the test play switch is 0, so that a row can show them without
    // effect.
    TestPlay.m_nRandomSkill = c.nSkillMode;
    TestPlay.m_nLearnLevel = c.nLevelMode;
    for (unsigned nSeed = 1; nSeed <= 3; ++nSeed) {
        std::srand(nSeed);
        cFriend unit = NewAlly();
        unit.m_bRandomSkill = 1;
        // Skills the record itself teaches are removed, so that the count covers the random ones
        // alone.
        unit.m_vecLearnSkill.clear();
        CreateForGame(unit, 0, 0, 0, FriendTable.At(0));
        // Level-1 learning drops nothing here: every level is 2 or more.
        EXPECT_EQ(static_cast<int>(unit.m_vecLearnSkill.size()), c.nExpectedCount);
        for (const cLearnSkill& learn : unit.m_vecLearnSkill) {
            EXPECT_GE(learn.m_nLevel, c.nLevelLow);
            EXPECT_LE(learn.m_nLevel, c.nLevelHigh);
        }
    }
}

// The test-play level rows use 5 to 10 less 3, that is 2 to 7: minimum 2, maximum 7, middle 4
// after truncation. TestPlayEveryChanceAboveZero has chance -2 + 3 = 1, which would fail nearly
// every roll, so 20 skills can hardly come from rolling. The names become part of the test names
// and must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomSkillTable,
    testing::Values(
        // chance 3 x 1 + 100: every skill, level 5..9 less trunc(3 x 1.0) = 2..6
        LearnCase{"EveryChanceDrawnRange", 0, 0, 0, 100, 5, 9, 1.0, 20, 2, 6},
        // a computed level of 1 or less becomes 2
        LearnCase{"LevelBelowTwoBecomesTwo", 0, 0, 0, 100, 1, 1, 0.0, 20, 2, 2},
        // chance -3 + 3 = 0: never (a roll of 0 percent)
        LearnCase{"ChanceZeroNever", 0, 0, 0, -3, 5, 9, 0.0, 0, 0, 0},
        // outside a test play the test play's modes do nothing
        LearnCase{"ModesOutsideTestPlay", 0, 2, 3, 100, 5, 9, 0.0, 20, 5, 9},
        // test play: mode 2 draws no random skills
        LearnCase{"TestPlayNone", 1, 2, 0, 100, 5, 9, 0.0, 0, 0, 0},
        // test play: mode 1 takes every skill with a chance above 0 without a roll
        LearnCase{"TestPlayEveryChanceAboveZero", 1, 1, 0, -2, 5, 9, 0.0, 20, 5, 9},
        LearnCase{"TestPlayMiddle", 1, 0, 1, 100, 5, 10, 1.0, 20, 4, 4},
        LearnCase{"TestPlayMinimum", 1, 0, 2, 100, 5, 10, 1.0, 20, 2, 2},
        LearnCase{"TestPlayMaximum", 1, 0, 3, 100, 5, 10, 1.0, 20, 7, 7}),
    [](const testing::TestParamInfo<LearnCase>& info) { return std::string(info.param.szName); });

// Senses, rates, point totals and both switches are all set as they would be for an ally that
// draws, so nothing but the unit being an enemy can keep the results empty.
TEST_F(UnitCreateTest, EnemiesDrawNoSensesOrSkills)
{
    GiveClassSenses(3);
    for (cSkillList& list : SkillListTable)
        for (cSkill& skill : list.m_vecSkill)
            skill.m_nLearnRate = 100;
    System.m_nSenseTotalMin = System.m_nSenseTotalMax = 10;
    cEnemy enemy = EnemyTable.At(0);
    enemy.m_bRandomSense = 1;
    enemy.m_bRandomSkill = 1;
    CreateForGame(enemy, 0, 0, 0, EnemyTable.At(0));
    EXPECT_TRUE(enemy.m_vecLearnSkill.empty());
    EXPECT_EQ(enemy.m_vecOwnSense.At(0).At(0), 0);
}

// Automatic battle: the class's normal attack takes the first slot, a level-1
// skill the next; the level-1 skill is equipped, the normal attack passed over.
TEST_F(UnitCreateTest, AutomaticModeEquipsTheFirstLearnedSkillOtherThanTheNormalAttack)
{
    GiveClassSenses(3);
    System.m_nBattleMode = 1;
    cLearnSkill learn;
    learn.m_nSkillList = LIST_SWORD;
    learn.m_nSkill = SkillOfKind(SKILL_KIND_MAGIC);
    learn.m_nLevel = 1;
    // Written to the record before NewAlly copies it, so that unit and record teach the same
    // skill.
    FriendTable.At(0).m_vecLearnSkill.assign(1, learn);
    cFriend unit = NewAlly();
    CreateForGame(unit, 0, 0, 0, FriendTable.At(0));
    const auto& slots = unit.m_vecAcqSkill.At(LIST_SWORD);
    EXPECT_EQ(slots.At(0).m_nSkill, SkillOfKind(SKILL_KIND_PHYSICAL));
    EXPECT_EQ(slots.At(1).m_nSkill, SkillOfKind(SKILL_KIND_MAGIC));
    EXPECT_EQ(slots.At(0).m_bEquip, 0);
    EXPECT_EQ(slots.At(1).m_bEquip, 1);
    // A skill leaves the learn list once it is learned, and level 1 is reached at creation.
    EXPECT_TRUE(unit.m_vecLearnSkill.empty());

    // Nothing else learned: the normal attack itself.
    FriendTable.At(0).m_vecLearnSkill.clear();
    // A fresh copy is needed because the old unit already holds the magic skill.
    unit = NewAlly();
    CreateForGame(unit, 0, 0, 0, FriendTable.At(0));
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_bEquip, 1);
}

// Restoring keeps every random result and rebuilds the curve from the record.
TEST_F(UnitCreateTest, RestoringKeepsTheRandomResults)
{
    AllRatesOne();
    GiveClassSenses(3);
    // Totals are fixed but their distribution is still random, so a second draw would be likely to
    // differ from the first.
    System.m_nGrowthTotalMin = System.m_nGrowthTotalMax = 30;
    System.m_nSenseTotalMin = System.m_nSenseTotalMax = 6;
    SkillListTable.At(LIST_SWORD).m_vecCateg.At(0).m_dRate = 1.0;
    SkillListTable.At(LIST_SWORD).m_vecSkill.At(3).m_nLearnRate = 100;
    // Level 8 keeps the skill on the learn list at creation, so there is an entry for restoring to
    // keep.
    SkillListTable.At(LIST_SWORD).m_vecSkill.At(3).m_nLearnLvMin = 8;
    SkillListTable.At(LIST_SWORD).m_vecSkill.At(3).m_nLearnLvMax = 8;
    cFriend unit = NewAlly();
    unit.m_bRandomGrowth = unit.m_bRandomSense = unit.m_bRandomSkill = 1;
    CreateForGame(unit, 1, 0, 0, FriendTable.At(0));
    const cFriend drawn = unit;

    FriendTable.At(0).m_anCapParam[PARAM_HP] = 210;  // the author changed the record
    // The 1 passed fourth asks for restoring: the draws in the unit are kept, and what follows
    // from the record is worked out again.
    CreateForGame(unit, 1, 0, 1, FriendTable.At(0));
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        EXPECT_EQ(unit.m_vecBonusGrowth[k], drawn.m_vecBonusGrowth[k]);
        EXPECT_EQ(unit.m_anSavedOffset[k], drawn.m_anSavedOffset[k]);
    }
    EXPECT_EQ(unit.m_nGrowthTime, drawn.m_nGrowthTime);
    EXPECT_EQ(unit.m_vecOwnSense, drawn.m_vecOwnSense);
    ASSERT_EQ(unit.m_vecLearnSkill.size(), drawn.m_vecLearnSkill.size());
    EXPECT_TRUE(cSerial::IsEqual(unit.m_vecAcqSkill.At(0).At(0), drawn.m_vecAcqSkill.At(0).At(0)));
    // The final HP rises from 90 to 210, so the curve covers 180 points instead of 60 while the
    // bonus stays as drawn.
    EXPECT_GT(Sum(unit.m_vecCurveGrowth[PARAM_HP]), Sum(drawn.m_vecCurveGrowth[PARAM_HP]));
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

TEST_F(UnitCreateTest, AllySetupKeepsLevelAndExperienceAndRecovers)
{
    // The set has two names and either may come, so the check accepts both and needs no seed.
    RandomNameLists() = {{"ガイ", "ミナ"}};
    cFriend unit = NewAlly();
    unit.m_bRandomName = 1;
    unit.m_nRandomNameSet = 0;
    unit.m_nLevel = 5;
    unit.m_nExp = 30;
    SetupForGame(unit);
    EXPECT_EQ(unit.m_nLevel, 5);
    EXPECT_EQ(unit.m_nExp, 30);
    EXPECT_TRUE(unit.m_szName == "ガイ" || unit.m_szName == "ミナ") << unit.m_szName;
    // HP 30 to 90 in 19 steps of 316 hundredths, 4 steps, offset 50: 30 + 13.
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 43);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nCurrent, 43);
}

// The changes go into the record and the tables first, since the enemy is a copy and SetupForGame
// works on that copy.
TEST_F(UnitCreateTest, EnemySetupLearnsItsBattleSkillsAndTakesTheDifficulty)
{
    cEnemy& record = EnemyTable.At(0);
    cBattleAI ai;
    ai.m_nAction = BATTLEAI_ACTION_SKILL;
    ai.m_nSkillList = LIST_MAGIC;
    ai.m_nSkill = SkillOfKind(SKILL_KIND_RECOVERY);  // needs no sense
    record.m_vecBattleAI.assign(1, ai);
    record.m_anInitParam[PARAM_DEFENCE] = 40;  // its own value: no class percentage
    PrepareTables();
    System.m_anEnemyClassRate[PARAM_ATTACK] = 50;
    System.m_bEnemyRiseInPercent = 0;
    System.m_anEnemyRise[PARAM_ATTACK] = 3;
    System.m_anEnemyRise[PARAM_DEFENCE] = 3;
    SetPartyValue(VAL_DIFFICULTY, 2);

    cEnemy enemy = EnemyTable.At(0);
    SetupForGame(enemy);
    EXPECT_EQ(enemy.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, SkillOfKind(SKILL_KIND_RECOVERY));
    // The rule named a skill without a slot; set-up fills in the entry where the skill was
    // learned.
    EXPECT_EQ(enemy.m_vecBattleAI.At(0).m_nSlot, 0);
    EXPECT_EQ(enemy.m_Param[PARAM_ATTACK].m_nValue, 5 + 6);     // 10 at 50 %, then 2 x 3
    // The 50 % applies to class figures and not to the record's own 40, so the defence is 40 + 2 x
    // 3 = 46.
    EXPECT_EQ(enemy.m_Param[PARAM_DEFENCE].m_nValue, 40 + 6);
    EXPECT_EQ(enemy.m_Param[PARAM_HP].m_nCurrent, enemy.m_Param[PARAM_HP].m_nValue);

    System.m_bEnemyRiseInPercent = 1;
    System.m_anEnemyRise[PARAM_DEFENCE] = 25;  // 2 x 25 % of 40
    // Starts from the record's 40 again. Reusing the enemy above would start from a defence
    // already raised to 46.
    enemy = EnemyTable.At(0);
    SetupForGame(enemy);
    EXPECT_EQ(enemy.m_Param[PARAM_DEFENCE].m_nValue, 60);
}

// ---------------------------------------------------------------------------
// Experience
// ---------------------------------------------------------------------------

struct ExpCase
{
    const char* szName;
    // A row with bFixed set replaces base, levels and difficulty by nFixed; finishing blow, class
    // rate and range still apply to it.
    int nOwnLevel, nOpponentLevel, nDifficulty, bFinish, bFixed, nFixed, nClassRate;
    int nExpected;
};

void PrintTo(const ExpCase& c, std::ostream* os) { *os << c.szName; }

class CalcExpTable : public UnitCreateTest, public testing::WithParamInterface<ExpCase> {};

// Base 10, 2 per level of difference, difficulty x 0.5, finishing blow x 1.5, range 1..100.
TEST_P(CalcExpTable, Rule)
{
    const ExpCase& c = GetParam();
    System.m_nExpBase = 10;
    System.m_dExpLevelRate = 2.0;
    System.m_dExpDifficultyRate = 0.5;
    System.m_dExpFinishRate = 1.5;
    System.m_nExpMin = 1;
    System.m_nExpMax = 100;
    ClassTable.At(CLASS_FIGHTER).m_nExpRate = c.nClassRate;
    SetPartyValue(VAL_DIFFICULTY, c.nDifficulty);
    cFriend unit = NewAlly();
    unit.m_nLevel = c.nOwnLevel;
    EXPECT_EQ(CalcExp(unit, c.nOpponentLevel, c.bFinish, c.bFixed, c.nFixed), c.nExpected);
}

// DifficultyAndLevels: (10 + 3 x 2) x (1 + 3 x 0.5) = 40. FixedStillTakesFinishAndRate: 40 x 1.5 x
// 50 / 100 = 30. FarBelowClampsToMinimum: 10 - 19 x 2 = -28, raised to 1. ClampsToMaximum: 10 + 59
// x 2 = 128, cut to 100. The range comes last, so even a class rate of 0 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcExpTable,
    testing::Values(ExpCase{"SameLevel", 5, 5, 0, 0, 0, 0, 100, 10},
                    ExpCase{"FiveLevelsAbove", 5, 10, 0, 0, 0, 0, 100, 20},
                    ExpCase{"Difficulty", 5, 5, 2, 0, 0, 0, 100, 20},
                    ExpCase{"DifficultyAndLevels", 5, 8, 3, 0, 0, 0, 100, 40},  // 2.5 x 16
                    ExpCase{"FinishingBlow", 5, 5, 0, 1, 0, 0, 100, 15},
                    ExpCase{"FixedIgnoresLevelsAndDifficulty", 5, 50, 5, 0, 1, 40, 100, 40},
                    ExpCase{"FixedStillTakesFinishAndRate", 5, 5, 0, 1, 1, 40, 50, 30},
                    ExpCase{"ClassRateTruncates", 5, 5, 0, 1, 0, 0, 90, 13},  // 15 x 90 / 100
                    ExpCase{"FarBelowClampsToMinimum", 20, 1, 0, 0, 0, 0, 100, 1},
                    ExpCase{"RateZeroGivesMinimum", 5, 5, 0, 0, 0, 0, 0, 1},
                    ExpCase{"ClampsToMaximum", 1, 60, 0, 0, 0, 0, 100, 100}),
    [](const testing::TestParamInfo<ExpCase>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Level-ups
// ---------------------------------------------------------------------------

class UpdateLevelTest : public UnitCreateTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because GiveClassSenses writes into the class and skill
        // list tables.
        UnitCreateTest::SetUp();
        GiveClassSenses(3);
    }

    // A unit with level cap 10, no curve or bonus, every carry 0, attack 50.
    static cFriend FlatUnit()
    {
        cFriend unit = NewAlly();
        unit.m_nLvCap = 10;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            // The vectors have one entry per level up to the cap of 10. A test sets entry 1 for
            // the step to level 2, entry 2 for the step to level 3, and so on.
            unit.m_vecCurveGrowth[k].assign(10, 0);
            unit.m_vecBonusGrowth[k].assign(10, 0);
            unit.m_anGrowthCarry[k] = 0;
            // All parameters start at 50, so a change in any of them comes from the growth a test
            // put in.
            unit.m_Param[k].m_nValue = 50;
        }
        unit.m_nLevel = 1;
        unit.m_nExp = 0;
        unit.m_vecLearnSkill.clear();
        return unit;
    }

    // Skills go into the magic list; the tests then look for them in that list's slots, in the
    // order they were added.
    static void AddLearn(cChara& unit, int nSkill, int nLevel)
    {
        cLearnSkill learn;
        learn.m_nSkillList = LIST_MAGIC;
        learn.m_nSkill = nSkill;
        learn.m_nLevel = nLevel;
        unit.m_vecLearnSkill.push_back(learn);
    }
};

struct RemainderCase
{
    int nHundredths;  // growth of the first level step
    int nValue;       // attack after it
    int nCarry;
};

class RemainderTable : public UpdateLevelTest, public testing::WithParamInterface<RemainderCase> {};

TEST_P(RemainderTable, NegativeRemaindersBorrowAHundred)
{
    const RemainderCase& c = GetParam();
    cFriend unit = FlatUnit();
    unit.m_vecCurveGrowth[PARAM_ATTACK][1] = c.nHundredths;
    // A level costs 100 experience, so this is exactly one step with nothing left over.
    unit.m_nExp = 100;
    UpdateLevel_Game(unit, 1);
    EXPECT_EQ(unit.m_nLevel, 2);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, c.nValue);
    EXPECT_EQ(unit.m_anGrowthCarry[PARAM_ATTACK], c.nCarry);
}

// The change starts from value 50 and carry 0. For -30 the value drops to 49 and the carry becomes
// 70, since 49.70 is 50 - 0.30. For -100 a further hundred is borrowed, giving 48 and 100, which
// adds up to the same 49.
INSTANTIATE_TEST_SUITE_P(Cases, RemainderTable,
                         testing::Values(RemainderCase{250, 52, 50}, RemainderCase{-30, 49, 70},
                                         RemainderCase{-100, 48, 100}, RemainderCase{-150, 48, 50},
                                         RemainderCase{99, 50, 99}));

// Level 5 of cap 10 with 1000 experience reaches the cap at once: the
// record's final values plus every bonus; the skills of levels 6 to 15 are
// learned (the levels count past the cap), later ones stay.
TEST_F(UpdateLevelTest, ReachingTheCapAtOnce)
{
    cFriend unit = FlatUnit();
    unit.m_nLevel = 5;
    unit.m_nExp = 1000;
    unit.m_vecBonusGrowth[PARAM_ATTACK][3] = 150;
    // Entries 3 and 9 lie on both sides of the starting level 5, so the sum shows that all bonuses
    // count, not just those of the steps still to come.
    unit.m_vecBonusGrowth[PARAM_ATTACK][9] = 70;
    unit.m_anSavedOffset[PARAM_ATTACK] = 50;
    AddLearn(unit, 2, 6);
    AddLearn(unit, 3, 15);
    AddLearn(unit, 4, 16);
    // A 0 passed second lets the unit learn on the way; 1 leaves the learn list alone.
    UpdateLevel_Game(unit, 0);
    EXPECT_EQ(unit.m_nLevel, 10);
    EXPECT_EQ(unit.m_nExp, 0);
    // Record: attack 10 to 30; offset 50 + 150 + 70 = 270 hundredths.
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 32);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 90);
    ASSERT_EQ(unit.m_vecLearnSkill.size(), 1u);
    // Level 5 and 1000 experience count to 15, so the skill of level 16 is the one that stays.
    EXPECT_EQ(unit.m_vecLearnSkill[0].m_nSkill, 4);
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, 2);
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_MAGIC).At(1).m_nSkill, 3);

    // Without learning, nothing is learned and the list stays.
    cFriend quiet = FlatUnit();
    quiet.m_nLevel = 5;
    quiet.m_nExp = 1000;
    AddLearn(quiet, 2, 6);
    UpdateLevel_Game(quiet, 1);
    EXPECT_EQ(quiet.m_nLevel, 10);
    EXPECT_EQ(quiet.m_vecLearnSkill.size(), 1u);
}

TEST_F(UpdateLevelTest, LevelsStepByStepLearnOnTheirWay)
{
    cFriend unit = FlatUnit();
    unit.m_vecCurveGrowth[PARAM_HP][1] = 300;
    unit.m_vecCurveGrowth[PARAM_HP][2] = 300;
    unit.m_vecBonusGrowth[PARAM_HP][2] = 100;
    // Two levels are paid with 200 and 50 remains. HP grows by 300 + 300 + 100 = 700 hundredths,
    // from 50 to 57.
    unit.m_nExp = 250;
    AddLearn(unit, 2, 3);
    AddLearn(unit, 3, 4);
    UpdateLevel_Game(unit, 0);
    EXPECT_EQ(unit.m_nLevel, 3);
    EXPECT_EQ(unit.m_nExp, 50);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 57);
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, 2);
    EXPECT_EQ(unit.m_vecLearnSkill.size(), 1u);
}

TEST_F(UpdateLevelTest, AtTheCapNothingChangesButTheExperience)
{
    cFriend unit = FlatUnit();
    unit.m_nLevel = 10;
    unit.m_nExp = 500;
    // A value of 0 serves as a marker: a recomputation from the record would overwrite it.
    unit.m_Param[PARAM_HP].m_nValue = 0;
    UpdateLevel_Game(unit, 0);
    EXPECT_EQ(unit.m_nLevel, 10);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 0);  // no recomputation at all
}

TEST_F(UpdateLevelTest, HpDrivenToZeroBecomesOne)
{
    cFriend unit = FlatUnit();
    unit.m_Param[PARAM_HP].m_nValue = 2;
    // Five points are taken from an HP of 2, which would leave -3.
    unit.m_vecCurveGrowth[PARAM_HP][1] = -500;
    unit.m_nExp = 100;
    UpdateLevel_Game(unit, 1);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 1);
}

TEST_F(UpdateLevelTest, InstalledAsTheLevelUpRuleOfSetLevel)
{
    cFriend unit = FlatUnit();
    // Fill also sets entry 0. From level 1 to 4 the steps 1, 2 and 3 count, giving 53; counting
    // entry 0 as well would give 54.
    unit.m_vecCurveGrowth[PARAM_ATTACK].Fill(100);
    unit.m_anBaseParam[PARAM_ATTACK] = 50;
    unit.SetLevel(4, 20, 0, 0);
    EXPECT_EQ(unit.m_nLevel, 4);
    EXPECT_EQ(unit.m_nExp, 20);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, 53);
}

// ---------------------------------------------------------------------------
// An ally read back
// ---------------------------------------------------------------------------

TEST_F(UnitCreateTest, AnAllyReadAfterStartUpIsRebuiltKeepingItsDraws)
{
    AllRatesOne();
    System.m_nGrowthTotalMin = System.m_nGrowthTotalMax = 40;
    cFriend unit = NewAlly();
    unit.m_bRandomGrowth = 1;
    unit.m_nLevel = 6;
    unit.m_nExp = 40;
    SetupForGame(unit);
    // A skill parked in the reserve survives the save and the load.
    unit.m_vecReserve.At(LIST_SWORD).At(1).m_nSkillList = LIST_SWORD;
    unit.m_vecReserve.At(LIST_SWORD).At(1).m_nSkill = 3;
    unit.m_Param[PARAM_HP].m_nCurrent = 1;
    // Taken before the save, as the reference for what the loaded unit must keep and what may
    // change.
    const cFriend saved = unit;

    cDataFile out;
    out.OpenMemoryWrite(CURRENT_DATA_VERSION, false);
    unit.Save(&out);
    FriendTable.At(0).m_anCapParam[PARAM_ATTACK] = 200;  // a changed record
    // Marks the database as loaded, the state in which this test expects Load to rebuild the ally
    // from the changed record.
    bDatabaseLoaded = 1;
    cDataFile in;
    in.OpenMemoryRead(out.MemoryBytes(), CURRENT_DATA_VERSION, false);
    cFriend loaded;
    // The file version is a global, so it is put back after the load and does not reach later
    // tests.
    const int32_t nOldVersion = nFileVersion;
    nFileVersion = CURRENT_DATA_VERSION;
    loaded.Load(&in);
    nFileVersion = nOldVersion;
    EXPECT_FALSE(in.IsDamaged());

    EXPECT_EQ(loaded.m_nLevel, 6);
    EXPECT_EQ(loaded.m_nExp, 40);
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        EXPECT_EQ(loaded.m_vecBonusGrowth[k], saved.m_vecBonusGrowth[k]) << k;
        EXPECT_EQ(loaded.m_anSavedOffset[k], saved.m_anSavedOffset[k]) << k;
    }
    EXPECT_EQ(loaded.m_Param[PARAM_HP].m_nValue, saved.m_Param[PARAM_HP].m_nValue);
    // HP was saved at 1, so a full value here shows that the rebuild also recovers the unit.
    EXPECT_EQ(loaded.m_Param[PARAM_HP].m_nCurrent, loaded.m_Param[PARAM_HP].m_nValue);
    // The record's attack now rises from 10 to 200 instead of 30, so level 6 gives more with the
    // same draws.
    EXPECT_GT(loaded.m_Param[PARAM_ATTACK].m_nValue, saved.m_Param[PARAM_ATTACK].m_nValue);
    EXPECT_EQ(loaded.m_vecReserve.At(LIST_SWORD).At(1).m_nSkill, 3);
}

}  // namespace

}  // namespace unitcreate_test
