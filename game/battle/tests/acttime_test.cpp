// The action timeline's rules without a battle: speed ratio, pruning and the simple mode's action counts.
#include "game/battle/ActTime.h"

#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class ActTimeTest : public PlayWorld
{
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        System.m_nAgiBase = 0;
        System.m_anAgiRate[0] = System.m_anAgiRate[1] = 100;
    }

    static std::vector<std::pair<int, int>> Slots(const ACTTIME_LIST& v)
    {
        std::vector<std::pair<int, int>> out;
        for (const cActTimeInfo& slot : v)
            out.emplace_back(slot.m_nTick, slot.m_bUsed);
        return out;
    }
};

TEST_F(ActTimeTest, SpeedRatioIsTheOwnShareOfTwoHundred)
{
    EXPECT_EQ(SpeedRatio(30, 10, 1), 150);
    EXPECT_EQ(SpeedRatio(10, 30, 0), 50);
    // The attacker's modifier 200 % weighs on both sides' views.
    System.m_anAgiRate[0] = 200;
    EXPECT_EQ(SpeedRatio(10, 10, 1), 133);  // 20 / 30
    EXPECT_EQ(SpeedRatio(10, 10, 0), 66);   // 10 / 30
    // Each side's speed truncates before the share: 3 x 1.5 = 4.
    System.m_anAgiRate[0] = 150;
    EXPECT_EQ(SpeedRatio(3, 4, 1), 100);
}

TEST_F(ActTimeTest, SpeedRatioEdgesWhenASideHasNoSpeed)
{
    EXPECT_EQ(SpeedRatio(5, 0, 1), 200);
    EXPECT_EQ(SpeedRatio(0, 5, 1), 0);
    EXPECT_EQ(SpeedRatio(0, 0, 1), 100);
    // Both below zero: still the own share while the sum is not 0.
    System.m_nAgiBase = -20;
    EXPECT_EQ(SpeedRatio(5, 10, 1), 120);  // -15 / -25
}

TEST_F(ActTimeTest, PruneDropsOpenSlotsAndOptionallyTheLastUsedOneOnTheTick)
{
    ACTTIME_LIST vStart;
    for (const auto& [nTick, bUsed] : std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {3, 0}, {3, 1}, {5, 0}}) {
        cActTimeInfo slot;
        slot.m_nTick = nTick;
        slot.m_bUsed = bUsed;
        vStart.push_back(slot);
    }
    ACTTIME_LIST v = vStart;
    PruneTimeline(v, 3, 0);
    EXPECT_EQ(Slots(v), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {3, 1}}));
    v = vStart;
    PruneTimeline(v, 3, 1);
    EXPECT_EQ(Slots(v), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}}));
    v = vStart;
    PruneTimeline(v, 4, 1);
    EXPECT_EQ(Slots(v), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {3, 1}}));
}

TEST_F(ActTimeTest, SimpleCountsGrowByTheAgilityDifferenceUpToTheLimit)
{
    System.m_anBaseActCount[0] = System.m_anBaseActCount[1] = 2;
    System.m_anAgiDiffPerAct[0] = System.m_anAgiDiffPerAct[1] = 10;
    System.m_anMaxActCount[0] = System.m_anMaxActCount[1] = 5;
    int nA = 0, nD = 0;
    CalcSimpleActionCounts(45, 20, &nA, &nD);
    EXPECT_EQ(nA, 4);
    EXPECT_EQ(nD, 2);
    CalcSimpleActionCounts(20, 45, &nA, &nD);
    EXPECT_EQ(nA, 2);
    EXPECT_EQ(nD, 4);
    CalcSimpleActionCounts(90, 0, &nA, &nD);
    EXPECT_EQ(nA, 5);
    // A per-action difference of 0 grants no extra actions.
    System.m_anAgiDiffPerAct[0] = 0;
    CalcSimpleActionCounts(45, 20, &nA, &nD);
    EXPECT_EQ(nA, 2);
    EXPECT_EQ(nD, 2);
}

}  // namespace
