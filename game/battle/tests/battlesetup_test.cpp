// The battle hand-over's choice of land.
#include "game/battle/BattleSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

class BattleSetupTest : public ::testing::Test
{
protected:
    cBattleSetup m_setup;
    VECTOR_CLASS<int32_t> m_vLands;

    void SetUp() override
    {
        m_vLands = {-1, 4, 6, 9};  // entry 0 marks the random choice
        m_setup.m_lpLands = &m_vLands;
        srand(1);
    }
};

TEST_F(BattleSetupTest, MapBattleKeepsItsLandNumberAndStoresTheAttacker)
{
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

}  // namespace
