// The action timeline's rules without a battle: speed ratio, pruning and the simple mode's action counts.
#include "game/battle/ActTime.h"

#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace acttime_test {

namespace {

// With a base of 0 and both rates at 100 %, a side's speed equals its agility, so the expected
// numbers can be worked out from the arguments alone.
class ActTimeTest : public PlayWorld
{
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        System.m_nAgiBase = 0;
        System.m_anAgiRate[0] = System.m_anAgiRate[1] = 100;
    }

    // Plain pairs let one comparison check ticks, used flags and order together.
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
    // The own share is 30 of 40, and 200 * 30 / 40 = 150.
    EXPECT_EQ(SpeedRatio(30, 10, 1), 150);
    EXPECT_EQ(SpeedRatio(10, 30, 0), 50);
    // The attacker's modifier 200 % weighs on both sides' views.
    System.m_anAgiRate[0] = 200;
    // The last argument tells whether the first speed is the attacker's. With 1 the 200 % rate
    // doubles the own 10 to 20; with 0 it doubles the opponent's. Both results are cut down, from
    // 133.3 and 66.6.
    EXPECT_EQ(SpeedRatio(10, 10, 1), 133);  // 20 / 30
    EXPECT_EQ(SpeedRatio(10, 10, 0), 66);   // 10 / 30
    // Each side's speed truncates before the share: 3 x 1.5 = 4.
    System.m_anAgiRate[0] = 150;
    // Speeds 4 and 4 share equally. Keeping 4.5 would give 105 instead.
    EXPECT_EQ(SpeedRatio(3, 4, 1), 100);
}

TEST_F(ActTimeTest, SpeedRatioEdgesWhenASideHasNoSpeed)
{
    EXPECT_EQ(SpeedRatio(5, 0, 1), 200);
    EXPECT_EQ(SpeedRatio(0, 5, 1), 0);
    // A sum of 0 has no share to compute and counts as even.
    EXPECT_EQ(SpeedRatio(0, 0, 1), 100);
    // Both below zero: still the own share while the sum is not 0.
    System.m_nAgiBase = -20;
    // The base is added to each agility, giving -15 and -10; the signs cancel and 200 * 15 / 25 =
    // 120.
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
    // Open slots go wherever they stand, while used ones stay.
    EXPECT_EQ(Slots(v), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {3, 1}}));
    v = vStart;
    PruneTimeline(v, 3, 1);
    // The flag takes away just one of the two used slots on tick 3.
    EXPECT_EQ(Slots(v), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}}));
    v = vStart;
    PruneTimeline(v, 4, 1);
    // No used slot lies on tick 4, so the flag has nothing to remove, yet the open slots before
    // and after it still go.
    EXPECT_EQ(Slots(v), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {3, 1}}));
}

TEST_F(ActTimeTest, SimpleCountsGrowByTheAgilityDifferenceUpToTheLimit)
{
    System.m_anBaseActCount[0] = System.m_anBaseActCount[1] = 2;
    System.m_anAgiDiffPerAct[0] = System.m_anAgiDiffPerAct[1] = 10;
    System.m_anMaxActCount[0] = System.m_anMaxActCount[1] = 5;
    int nA = 0, nD = 0;
    CalcSimpleActionCounts(45, 20, &nA, &nD);
    // The difference of 25 holds two full steps of 10, so 2 + 2 = 4; the slower side keeps its
    // base count.
    EXPECT_EQ(nA, 4);
    EXPECT_EQ(nD, 2);
    CalcSimpleActionCounts(20, 45, &nA, &nD);
    EXPECT_EQ(nA, 2);
    EXPECT_EQ(nD, 4);
    CalcSimpleActionCounts(90, 0, &nA, &nD);
    // Nine steps would make 11 actions, which the limit cuts to 5.
    EXPECT_EQ(nA, 5);
    // A per-action difference of 0 grants no extra actions.
    System.m_anAgiDiffPerAct[0] = 0;
    CalcSimpleActionCounts(45, 20, &nA, &nD);
    EXPECT_EQ(nA, 2);
    EXPECT_EQ(nD, 2);
}

// Both sides have agility 10, which fills their gauges by 100 a tick, and a slot costs 1000. From
// an empty gauge a side therefore acts every 10 ticks. The timeline structs point at the fixture's
// own lists, so a plan is read from m_vA and m_vD.
class PlanTest : public ActTimeTest
{
protected:
    ACTTIME_LIST m_vA, m_vD;
    TIMELINE_CHARA m_A, m_D;
    int m_nTotal = -1;

    void SetUp() override
    {
        ActTimeTest::SetUp();
        System.m_nTurnMode = 0;
        System.m_nBattleTime = 30;
        System.m_bDefenderWaits = 0;
        m_A = {0, 10, 0, &m_vA};
        m_D = {0, 10, 0, &m_vD};
    }

    static std::vector<int> Ticks(const ACTTIME_LIST& v)
    {
        std::vector<int> out;
        for (const cActTimeInfo& slot : v)
            out.push_back(slot.m_nTick);
        return out;
    }

    void Plan(int nStart, int bRemoveCurrent = 0)
    {
        PlanTimeline(m_A, m_D, nStart, &m_nTotal, LAND_PLAIN, bRemoveCurrent);
    }
};

TEST_F(PlanTest, AGaugeOverTwoThousandGivesTwoSlotsOnTheStartTick)
{
    m_A.nActionValue = 2500;
    Plan(0);
    EXPECT_EQ(m_nTotal, 30);
    // 2500 pays for two slots at once and leaves 500, which is full again 5 ticks later and then
    // every 10. A slot on tick 30 would be at the total and is not planned.
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{0, 0, 5, 15, 25}));
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{10, 20}));
    // Planning does not spend the caller's gauge.
    EXPECT_EQ(m_A.nActionValue, 2500);
}

TEST_F(PlanTest, DefenderSlotMovesPastTheAttackersTicksOrIsLostAtTheTotal)
{
    m_A.nActionValue = 1900;  // slots on 5 and 6
    m_D.nActionValue = 1000;  // wants 5
    Plan(5);
    // After the slot on 5 the gauge holds 900 and needs one more tick.
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{5, 6, 16, 26}));
    // The first slot is pushed from 5 over 6 to 7, but the later ones still count from 5 and fall
    // on 15 and 25.
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{7, 15, 25}));

    m_vA.clear();
    m_vD.clear();
    // The pushed slot would now land on 7, the total itself, and is dropped.
    System.m_nBattleTime = 7;
    Plan(5);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{5, 6}));
    EXPECT_TRUE(m_vD.empty());
}

TEST_F(PlanTest, WaitingDefenderGainsNothingUpToTheAttackersFirstSlot)
{
    System.m_bDefenderWaits = 1;
    Plan(0);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{10, 20}));
    // The defender starts filling at tick 10, is full on 20 and has to give way by one tick.
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{21}));  // 20 is the attacker's

    // Once the attacker has acted there is no waiting: the defender is full on 10 and 20, and both
    // ticks are taken.
    m_A.bActed = 1;
    Plan(0);
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{11, 21}));
}

TEST_F(PlanTest, ReplanningKeepsUsedSlotsAndTheLandScalesTheTime)
{
    LandTable.At(LAND_FOREST).m_nSpecial = LAND_SPECIAL_BATTLE_TIME;
    LandTable.At(LAND_FOREST).m_nSpecialValue = 50;
    Plan(0);
    m_vA[0].m_bUsed = 1;      // acted on tick 10
    m_D.nActionValue = 1000;  // the defender's gauge is full on tick 10
    PlanTimeline(m_A, m_D, 10, &m_nTotal, LAND_FOREST, 0);
    // The land's 50 % halves the battle time of 30.
    EXPECT_EQ(m_nTotal, 15);
    // The used slot survives; the attacker's next would be tick 20, past the new total.
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{10}));
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{11}));  // 10 is held
}

TEST_F(PlanTest, SimpleModeAlternatesOrRunsConsecutivelyOnce)
{
    System.m_nTurnMode = 1;
    System.m_anBaseActCount[0] = System.m_anBaseActCount[1] = 2;
    System.m_anAgiDiffPerAct[0] = System.m_anAgiDiffPerAct[1] = 10;
    System.m_anMaxActCount[0] = System.m_anMaxActCount[1] = 5;
    m_A.nAgility = 45;
    m_D.nAgility = 20;
    System.m_nActOrderType = 0;
    Plan(0);
    // The attacker has 4 actions and the defender 2. They take turns until the defender runs out,
    // then the attacker's rest follow. The total is one past the last tick.
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{2, 4}));
    EXPECT_EQ(m_nTotal, 7);

    m_vA.clear();
    m_vD.clear();
    System.m_nActOrderType = 1;
    Plan(0);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{5, 6}));

    m_nTotal = 99;
    // Only a plan from tick 0 lays out the simple mode; a later start leaves slots and total as
    // they were.
    Plan(3);
    EXPECT_EQ(m_nTotal, 99);
    EXPECT_EQ(m_vA.size(), 4u);
}

class ShiftTest : public PlanTest
{
protected:
    static ACTTIME_LIST Make(const std::vector<std::pair<int, int>>& vSlots)
    {
        ACTTIME_LIST v;
        for (const auto& [nTick, bUsed] : vSlots) {
            cActTimeInfo slot;
            slot.m_nTick = nTick;
            slot.m_bUsed = bUsed;
            v.push_back(slot);
        }
        return v;
    }

    void Reset()
    {
        m_vA = Make({{2, 1}, {5, 1}, {9, 0}, {12, 0}});
        m_vD = Make({{3, 1}, {7, 0}});
    }

    // Every call begins from the same timeline, so the cases do not depend on each other. The
    // attacker is the actor here, hence m_vA twice, and the battle's total is 20.
    int Shift(int nTick, int nAmount)
    {
        Reset();
        m_nTick = nTick;
        return ShiftTimeline(m_vA, m_vA, m_vD, &m_nTick, 20, nAmount);
    }

    int m_nTick = 0;
};

TEST_F(ShiftTest, MovesByTheActorsSlotsAndDropsUsedSlotsFromTheNewTick)
{
    // One slot back from 5 is tick 2. Used slots from there on, 2 and 5 as well as the defender's
    // 3, are dropped so they can be planned anew; open ones stay.
    EXPECT_EQ(Shift(5, -1), 1);
    EXPECT_EQ(m_nTick, 2);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{9, 12}));
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{7}));

    // Going forward to 9 leaves every used slot before the new tick, so none is dropped.
    EXPECT_EQ(Shift(5, 1), 1);
    EXPECT_EQ(m_nTick, 9);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{2, 5, 9, 12}));
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{3, 7}));
}

TEST_F(ShiftTest, BeforeTheFirstSlotIsTickZeroAndPastTheLastIsTheTotal)
{
    EXPECT_EQ(Shift(2, -1), 1);
    EXPECT_EQ(m_nTick, 0);
    EXPECT_EQ(Ticks(m_vD), (std::vector<int>{7}));
    EXPECT_EQ(Shift(5, -100), 1);
    EXPECT_EQ(m_nTick, 0);
    // The largest int must end at the total like any other step past the last slot, without
    // overflowing the slot index.
    EXPECT_EQ(Shift(5, 2147483647), 1);
    EXPECT_EQ(m_nTick, 20);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{2, 5, 9, 12}));
}

TEST_F(ShiftTest, NoUsedSlotOnTheCurrentTickChangesNothing)
{
    // Returning 0 goes with an untouched tick and untouched lists.
    EXPECT_EQ(Shift(4, -1), 0);
    EXPECT_EQ(m_nTick, 4);
    EXPECT_EQ(Ticks(m_vA), (std::vector<int>{2, 5, 9, 12}));
    EXPECT_EQ(Shift(9, -1), 0);  // 9 is open, not used
    EXPECT_EQ(m_nTick, 9);
}

TEST_F(ShiftTest, AFullGaugeUsesTheFirstOpenSlotOnTheTick)
{
    ACTTIME_LIST v = Make({{3, 1}, {4, 0}, {4, 0}});
    int nValue = 2100, bActed = 0;
    // Each call spends 1000 and marks one slot, the first open one on the tick, so the second slot
    // waits for the next call.
    EXPECT_EQ(ConsumeSlot(&nValue, v, 4, &bActed), 1);
    EXPECT_EQ(nValue, 1100);
    EXPECT_EQ(bActed, 1);
    EXPECT_EQ(v[1].m_bUsed, 1);
    EXPECT_EQ(v[2].m_bUsed, 0);
    EXPECT_EQ(ConsumeSlot(&nValue, v, 4, &bActed), 1);
    EXPECT_EQ(v[2].m_bUsed, 1);
    // With 100 left and no open slot on the tick the call fails and spends nothing.
    EXPECT_EQ(ConsumeSlot(&nValue, v, 4, &bActed), 0);
    EXPECT_EQ(nValue, 100);
}

}  // namespace

}  // namespace acttime_test
