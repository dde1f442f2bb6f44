// The unit pages' stat preview without windows: a table of records whose two columns are worked out by hand from the growth and levelling rules.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor/database/StatPreview.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "model/System.h"

namespace dbunit_preview_test {

namespace {

using PARAMS = std::array<int32_t, cChara::PARAM_NUM>;

// The classes of every case (every parameter's maximum is 999):
// class 1, limit 10: initial {100, 20, 10 x 6, 10}, final {1000, 200, 100 x 6, 0}.
//   With n = 10 the average step of a parameter is (final - initial) x 100 / 9,
//   plus 0.5, truncated: HP 90000 / 9 = 10000, SP 18000 / 9 = 2000, the six
//   others 9000 / 9 = 1000; 敏捷 has final 0 and never grows.
//   The growth factor of level lv is lv x k1 + k0 with k1 = q / 40,
//   w = -0.05 x (2 + 8 / 8) = -0.15, k0 = -4 / 8 - 10w + qw = 1 - 0.15q.
// class 2, limit 1: initial {50 x 9}, final {500 x 9}.
// class 3, limit 2: initial {30 x 9}, final {60 x 9}.
// class 4, limit 10: every value 0.
// class 5, limit 1: every value 0.
const PARAMS CLASS1_INIT = {100, 20, 10, 10, 10, 10, 10, 10, 10};
const PARAMS CLASS1_FINAL = {1000, 200, 100, 100, 100, 100, 100, 100, 0};

struct PREVIEW_CASE
{
    const char* szName;
    int32_t nClass;
    int32_t nLevel;
    int32_t nGrowthTime;
    int32_t bRandomGrowth;
    PARAMS anOwnInit;
    PARAMS anOwnFinal;
    PARAMS anGame;
    PARAMS anReference;
};

const PARAMS ZERO = {};

const PREVIEW_CASE ALLY_CASES[] = {
    // Level 1 gains no level: the initial values, for both columns.
    {"Level1ShowsTheInitialValues", 1, 1, 0, 0, ZERO, ZERO, CLASS1_INIT, CLASS1_INIT},
    // q = 0: k1 = 0, k0 = 1, every step is the average. Four level-ups to level 5,
    // remainder 50 + step each time: HP 100 + 4 x 100 = 500, SP 20 + 4 x 20 = 100,
    // the six others 10 + 4 x 10 = 50, 敏捷 stays 10.
    {"EvenGrowthInsideTheLimit", 1, 5, 0, 0, ZERO, ZERO, {500, 100, 50, 50, 50, 50, 50, 50, 10},
     {500, 100, 50, 50, 50, 50, 50, 50, 10}},
    // q = -10: k1 = -0.25, k0 = 2.5; factors 2, 1.75, 1.5, 1.25 at levels 2..5.
    // Others, remainder + step each level: 2050 -> 20 r50, 1800 -> 18 r0, 1500 -> 15 r0,
    // 1250 -> 12 r50: +65 -> 75.
    // HP: 20050 -> 200, 17550 -> 175, 15050 -> 150, 12550 -> 125: +650 -> 750.
    // SP: 4050 -> 40, 3550 -> 35, 3050 -> 30, 2550 -> 25: +130 -> 150.
    {"EarlyGrowthFrontLoads", 1, 5, -10, 0, ZERO, ZERO, {750, 150, 75, 75, 75, 75, 75, 75, 10},
     {750, 150, 75, 75, 75, 75, 75, 75, 10}},
    // q = 10: k1 = 0.25, k0 = -0.5; factors 0, 0.25, 0.5, 0.75 at levels 2..5.
    // Others: 50 -> 0 r50, 300 -> 3 r0, 500 -> 5 r0, 750 -> 7 r50: +15 -> 25.
    // HP: 50 -> 0, 2550 -> 25, 5050 -> 50, 7550 -> 75: +150 -> 250.
    // SP: 50 -> 0, 550 -> 5, 1050 -> 10, 1550 -> 15: +30 -> 50.
    {"LateGrowthBackLoads", 1, 5, 10, 0, ZERO, ZERO, {250, 50, 25, 25, 25, 25, 25, 25, 10},
     {250, 50, 25, 25, 25, 25, 25, 25, 10}},
    // At the limit every value is its final value held to the maximum: HP 1000 -> 999;
    // 敏捷 (final 0) keeps its initial value.
    {"AtTheLimitTheFinalValues", 1, 10, -10, 0, ZERO, ZERO, {999, 200, 100, 100, 100, 100, 100, 100, 10},
     {999, 200, 100, 100, 100, 100, 100, 100, 10}},
    // Above the limit the unit stops at the limit.
    {"AboveTheLimitAsAtTheLimit", 1, 15, 0, 0, ZERO, ZERO, {999, 200, 100, 100, 100, 100, 100, 100, 10},
     {999, 200, 100, 100, 100, 100, 100, 100, 10}},
    // Random growth: q is the middle of the system's range -5..0, (-5 + 0) / 2
    // truncated toward zero = -2 (the record's own 7 is not used).
    // k1 = -0.05, k0 = 1.3; factors 1.2, 1.15, 1.1, 1.05 at levels 2..5.
    // Others: 1250 -> 12 r50, 1200 -> 12 r0, 1100 -> 11 r0, 1050 -> 10 r50: +45 -> 55.
    // HP: 12050, 11550, 11050, 10550 -> 120 + 115 + 110 + 105 = +450 -> 550.
    // SP: 2450 -> 24 r50, 2350 -> 23 r50, 2250 -> 22 r50, 2150 -> 21 r50: +90 -> 110.
    {"RandomGrowthTakesTheMiddleOfTheRange", 1, 5, 7, 1, ZERO, ZERO, {550, 110, 55, 55, 55, 55, 55, 55, 10},
     {550, 110, 55, 55, 55, 55, 55, 55, 10}},
    // Limit 1: no level is ever gained; the initial values at any level.
    {"LimitOneKeepsTheInitialValues", 2, 5, 0, 0, ZERO, ZERO, {50, 50, 50, 50, 50, 50, 50, 50, 50},
     {50, 50, 50, 50, 50, 50, 50, 50, 50}},
    // Limit 2: level 1 the initial values, every higher level the final values.
    {"LimitTwoAtLevelOne", 3, 1, 0, 0, ZERO, ZERO, {30, 30, 30, 30, 30, 30, 30, 30, 30},
     {30, 30, 30, 30, 30, 30, 30, 30, 30}},
    {"LimitTwoAtLevelTwo", 3, 2, 0, 0, ZERO, ZERO, {60, 60, 60, 60, 60, 60, 60, 60, 60},
     {60, 60, 60, 60, 60, 60, 60, 60, 60}},
    {"LimitTwoAboveIt", 3, 7, 0, 0, ZERO, ZERO, {60, 60, 60, 60, 60, 60, 60, 60, 60},
     {60, 60, 60, 60, 60, 60, 60, 60, 60}},
    // Own values: HP own 300, final 0 -> no growth, 300. SP own 40 -> 400:
    // (360 x 100) / 9 = 4000 per level -> 40 + 4 x 40 = 200. 攻撃 has only an own
    // final value, which counts for nothing: the class's 50. The reference column
    // is the class alone: HP 500, SP 100.
    {"OwnValuesAgainstClassValues", 1, 5, 0, 0, {300, 40, 0, 0, 0, 0, 0, 0, 0}, {0, 400, 999, 0, 0, 0, 0, 0, 0},
     {300, 200, 50, 50, 50, 50, 50, 50, 10}, {500, 100, 50, 50, 50, 50, 50, 50, 10}},
    // Every value 0 with a limit above 1: HP (0 after levelling) is raised to 1.
    {"ZeroValuesRaiseHpToOne", 4, 3, 0, 0, ZERO, ZERO, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
    // With a limit of 1 nothing is levelled and HP stays 0.
    {"ZeroValuesAtLimitOneStayZero", 5, 3, 0, 0, ZERO, ZERO, ZERO, ZERO},
};

class StatPreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        System.SetDefaults();
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            System.m_vecParamInfo.At(k).m_nMax = 999;
        System.m_nGrowthTimeMin = -5;
        System.m_nGrowthTimeMax = 0;
        System.m_nBattleMode = 0;
        SkillListTable.clear();
        ClassTable.clear();
        ClassTable.resize(6);
        SetClass(1, 10, CLASS1_INIT, CLASS1_FINAL);
        SetClass(2, 1, Same(50), Same(500));
        SetClass(3, 2, Same(30), Same(60));
        SetClass(4, 10, ZERO, ZERO);
        SetClass(5, 1, ZERO, ZERO);
    }
    void TearDown() override
    {
        ClassTable.clear();
        System.SetDefaults();
    }

    static PARAMS Same(int32_t n)
    {
        PARAMS a;
        a.fill(n);
        return a;
    }
    static void SetClass(int i, int32_t nCap, const PARAMS& init, const PARAMS& final)
    {
        cClass& c = ClassTable[i];
        c.m_nLvCap = nCap;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            c.m_anInitParam[k] = init[k];
            c.m_anFinalParam[k] = final[k];
        }
    }
    template <class T>
    static void Fill(T& rec, const PREVIEW_CASE& c)
    {
        rec.m_nClass = c.nClass;
        rec.m_nLevel = c.nLevel;
        rec.m_nGrowthTime = c.nGrowthTime;
        rec.m_bRandomGrowth = c.bRandomGrowth;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            rec.m_anInitParam[k] = c.anOwnInit[k];
            rec.m_anFinalParam[k] = c.anOwnFinal[k];
        }
    }
    static PARAMS Column(const int32_t (&an)[cChara::PARAM_NUM])
    {
        PARAMS a;
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            a[k] = an[k];
        return a;
    }
};

TEST_F(StatPreviewTest, AllyColumnsFollowTheRules)
{
    for (const PREVIEW_CASE& c : ALLY_CASES) {
        SCOPED_TRACE(c.szName);
        cFriend rec;
        Fill(rec, c);
        STAT_PREVIEW preview;
        ASSERT_EQ(ComputeStatPreview(rec, &preview), 1);
        EXPECT_EQ(Column(preview.anGame), c.anGame);
        EXPECT_EQ(Column(preview.anReference), c.anReference);
    }
}

TEST_F(StatPreviewTest, TheSameRecordAlwaysShowsTheSameNumbers)
{
    cFriend rec;
    Fill(rec, ALLY_CASES[6]);  // random growth
    STAT_PREVIEW first;
    STAT_PREVIEW second;
    ASSERT_EQ(ComputeStatPreview(rec, &first), 1);
    ASSERT_EQ(ComputeStatPreview(rec, &second), 1);
    EXPECT_EQ(Column(first.anGame), Column(second.anGame));
    EXPECT_EQ(Column(first.anReference), Column(second.anReference));
}

TEST_F(StatPreviewTest, ARecordWithoutAValidClassLeavesTheColumns)
{
    for (int32_t nClass : {0, -1, 6, 100}) {
        SCOPED_TRACE(nClass);
        cFriend ally;
        ally.m_nClass = nClass;
        cEnemy enemy;
        enemy.m_nClass = nClass;
        STAT_PREVIEW preview;
        preview.anGame[0] = 12345;
        preview.anReference[8] = 6789;
        EXPECT_EQ(ComputeStatPreview(ally, &preview), 0);
        EXPECT_EQ(ComputeStatPreview(enemy, &preview), 0);
        EXPECT_EQ(preview.anGame[0], 12345);
        EXPECT_EQ(preview.anReference[8], 6789);
    }
}

// Enemy corrections {50, 150, 200, 0, 33, 100, 100, 100, 100} %, rounded half
// away from zero and held to 0..999. Class 1 at level 5, q = 0 (see above):
// uncorrected HP 500, SP 100, six others 50, 敏捷 10.
TEST_F(StatPreviewTest, EnemyCorrectionOnlyTouchesClassValuesInTheGameColumn)
{
    const int32_t anRate[cChara::PARAM_NUM] = {50, 150, 200, 0, 33, 100, 100, 100, 100};
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        System.m_anEnemyClassRate[k] = anRate[k];
    cEnemy rec;
    rec.m_nClass = 1;
    rec.m_nLevel = 5;
    rec.m_anInitParam[PARAM_HP] = 300;  // own HP without growth: not corrected in the game column
    STAT_PREVIEW preview;
    ASSERT_EQ(ComputeStatPreview(rec, &preview), 1);
    // Game: HP 300 (own); SP 100 x 150% = 150; 攻撃 50 x 200% = 100; 守備 0;
    // 魔力 50 x 33% = 16.5 -> 17; the rest at 100%.
    EXPECT_EQ(Column(preview.anGame), (PARAMS{300, 150, 100, 0, 17, 50, 50, 50, 10}));
    // Reference: every parameter from the class and corrected: HP 500 x 50% = 250.
    EXPECT_EQ(Column(preview.anReference), (PARAMS{250, 150, 100, 0, 17, 50, 50, 50, 10}));
}

TEST_F(StatPreviewTest, EnemyCorrectionIsHeldToTheMaximum)
{
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        System.m_anEnemyClassRate[k] = 999;
    cEnemy rec;
    rec.m_nClass = 1;
    rec.m_nLevel = 5;
    STAT_PREVIEW preview;
    ASSERT_EQ(ComputeStatPreview(rec, &preview), 1);
    // 500 x 999% and 100 x 999% are far above 999; 50 x 999% = 499.5 -> 500; 10 x 999% = 99.9 -> 100.
    EXPECT_EQ(Column(preview.anGame), (PARAMS{999, 999, 500, 500, 500, 500, 500, 500, 100}));
    EXPECT_EQ(Column(preview.anReference), Column(preview.anGame));
}

TEST_F(StatPreviewTest, AnEnemyWithoutOwnValuesShowsEqualColumns)
{
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        System.m_anEnemyClassRate[k] = 120;
    cEnemy rec;
    rec.m_nClass = 1;
    rec.m_nLevel = 3;
    STAT_PREVIEW preview;
    ASSERT_EQ(ComputeStatPreview(rec, &preview), 1);
    // Level 3, q = 0: HP 300, SP 60, others 30, 敏捷 10; x 120% = 360, 72, 36, 12.
    EXPECT_EQ(Column(preview.anGame), (PARAMS{360, 72, 36, 36, 36, 36, 36, 36, 12}));
    EXPECT_EQ(Column(preview.anReference), Column(preview.anGame));
}

}  // namespace

}  // namespace dbunit_preview_test
