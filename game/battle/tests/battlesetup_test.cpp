// The battle hand-over's choice of land.
#include "game/battle/BattleSetup.h"

#include "model/Chara.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace battlesetup_test {

namespace {

// Checks how a battle setup settles its land and its attacker. The fixture points the setup at a
// four-entry land list whose entry 0 is only a marker. Outside training the land number is used as
// it stands; in training it is an index into that list, and 0 asks for a random draw. The training
// forms store the two sides and the list, and return the land picked.
class BattleSetupTest : public ::testing::Test
{
protected:
    cBattleSetup m_setup;
    VECTOR_CLASS<int32_t> m_vLands;

    void SetUp() override
    {
        m_vLands = {-1, 4, 6, 9};  // entry 0 marks the random choice
        // The setup holds the address of this list, so a test that assigns new contents to
        // m_vLands changes what PickLand sees.
        m_setup.m_lpLands = &m_vLands;
        srand(1);
    }
};

TEST_F(BattleSetupTest, MapBattleKeepsItsLandNumberAndStoresTheAttacker)
{
    // Training is not switched on, so 3 is the land itself; read as a list index it would give 9.
    m_setup.m_nLandNo = 3;
    EXPECT_EQ(m_setup.PickLand(1), 3);
    EXPECT_EQ(m_setup.m_nLand, 3);
    EXPECT_EQ(m_setup.m_bAttackerIsA, 1);
    EXPECT_EQ(m_setup.PickLand(0), 3);
    EXPECT_EQ(m_setup.m_bAttackerIsA, 0);
}

TEST_F(BattleSetupTest, TrainingTakesTheListEntryOrDrawsPastTheMarker)
{
    m_setup.m_bTraining = 1;
    m_setup.m_nLandNo = 2;
    EXPECT_EQ(m_setup.PickLand(1), 6);
    EXPECT_EQ(m_setup.m_nLand, 6);

    m_setup.m_nLandNo = 0;
    std::set<int> seen;
    // With 200 draws over three lands each one is practically certain to turn up.
    for (int i = 0; i < 200; ++i)
        seen.insert(m_setup.PickLand(1));
    EXPECT_EQ(seen, (std::set<int>{4, 6, 9}));
}

TEST_F(BattleSetupTest, TrainingWithOnlyTheMarkerTakesLandZero)
{
    m_setup.m_bTraining = 1;
    m_vLands = {-1};
    EXPECT_EQ(m_setup.PickLand(0), 0);
    EXPECT_EQ(m_setup.m_nLand, 0);
}

TEST_F(BattleSetupTest, TrainingFormsFillTheirTwoSidesAndClearTheOthers)
{
    cChara unitA, unitB;
    cEnemy enemyA, enemyB;
    m_setup.m_lpUnitA = &unitA;
    m_setup.m_lpEnemyB = &enemyB;
    // Old wins and sides of the wrong kind are left in the setup, so the checks for 0 and nullptr
    // show that the form resets them.
    m_setup.m_nWinsA = 2;
    m_setup.m_nWinsB = 1;

    EXPECT_EQ(m_setup.SetTrainingEnemyUnit(&enemyA, &unitB, &m_vLands, 3, 5, 1), 9);
    EXPECT_EQ(m_setup.m_bTraining, 1);
    EXPECT_EQ(m_setup.m_lpUnitA, nullptr);
    EXPECT_EQ(m_setup.m_lpUnitB, &unitB);
    EXPECT_EQ(m_setup.m_lpEnemyA, &enemyA);
    EXPECT_EQ(m_setup.m_lpEnemyB, nullptr);
    EXPECT_EQ(m_setup.m_lpLands, &m_vLands);
    EXPECT_EQ(m_setup.m_nLandNo, 3);
    EXPECT_EQ(m_setup.m_nLand, 9);
    EXPECT_EQ(m_setup.m_nWinsNeeded, 5);
    EXPECT_EQ(m_setup.m_bAttackerIsA, 1);
    EXPECT_EQ(m_setup.m_nWinsA, 0);
    EXPECT_EQ(m_setup.m_nWinsB, 0);

    // The same setup again: enemyA from the call before must be gone.
    m_setup.SetTrainingUnitUnit(&unitA, &unitB, &m_vLands, 1, 0, 0);
    EXPECT_EQ(m_setup.m_lpUnitA, &unitA);
    EXPECT_EQ(m_setup.m_lpUnitB, &unitB);
    EXPECT_EQ(m_setup.m_lpEnemyA, nullptr);
    EXPECT_EQ(m_setup.m_nLand, 4);
    EXPECT_EQ(m_setup.m_bAttackerIsA, 0);

    m_setup.SetTrainingUnitEnemy(&unitA, &enemyB, &m_vLands, 2, 0, 0);
    EXPECT_EQ(m_setup.m_lpUnitA, &unitA);
    EXPECT_EQ(m_setup.m_lpUnitB, nullptr);
    EXPECT_EQ(m_setup.m_lpEnemyB, &enemyB);

    m_setup.SetTrainingEnemyEnemy(&enemyA, &enemyB, &m_vLands, 0, 0, 0);
    EXPECT_EQ(m_setup.m_lpUnitA, nullptr);
    EXPECT_EQ(m_setup.m_lpEnemyA, &enemyA);
    EXPECT_EQ(m_setup.m_lpEnemyB, &enemyB);
    EXPECT_NE(m_setup.m_nLand, -1);  // the marker is never drawn
}

TEST_F(BattleSetupTest, TrainingFormWithOnlyTheMarkerTakesLandZero)
{
    cChara unitA, unitB;
    m_vLands = {-1};
    EXPECT_EQ(m_setup.SetTrainingUnitUnit(&unitA, &unitB, &m_vLands, 0, 0, 1), 0);
}

}  // namespace

}  // namespace battlesetup_test
