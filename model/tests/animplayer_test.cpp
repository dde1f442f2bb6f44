// Tests of the animation player: frame sequences over durations, restart, hold and switch codes, locks, an empty list.
#include "model/AnimPlayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace animplayer_test {

namespace {

// A step reads {frame, ticks, lock}. A negative first number is a code: -2 goes back to the first
// step, -1 holds the last frame, and -3 switches to the animation whose index is the second
// number.
ANIM_STEPS Steps(std::initializer_list<cAnimStep> steps)
{
    return ANIM_STEPS(steps);
}

struct SequenceCase {
    std::string szName;
    ANIM_LIST vAnims;
    std::vector<int> vExpected;  // the values of the Step calls after Reset
};
// Found by GoogleTest through argument lookup, so it has to stay in the namespace of SequenceCase;
// a failure then prints the case name.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.szName; }

class AnimPlayerSequence : public testing::TestWithParam<SequenceCase>
{
};

TEST_P(AnimPlayerSequence, StepsReturnTheFramesInTurn)
{
    ANIM_PLAYER_CLASS player;
    player.Reset(GetParam().vAnims);
    std::vector<int> vGot;
    // The length of vExpected sets the number of ticks, so a case must list enough values to pass
    // its loop, hold or switch.
    for (size_t i = 0; i < GetParam().vExpected.size(); ++i)
        vGot.push_back(player.Step());
    EXPECT_EQ(vGot, GetParam().vExpected);
}

// In the last case {-3, 2, 0} names index 2, so frame 9 of index 1 must not appear. Frame 7 lasts
// 2 ticks but shows three times on entry, then twice after the loop. The names become test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimPlayerSequence,
    testing::Values(
        SequenceCase{"OneFrameShowsOnEveryTick", {Steps({{4, 3, 0}, {-2, 0, 0}})}, {4, 4, 4, 4, 4, 4, 4}},
        SequenceCase{"DurationsOneAndTwoLoop",
                     {Steps({{10, 1, 0}, {11, 2, 0}, {-2, 0, 0}})},
                     {10, 11, 11, 10, 11, 11, 10, 11, 11}},
        SequenceCase{"DurationsThreeAndOneLoop", {Steps({{2, 3, 0}, {5, 1, 0}, {-2, 0, 0}})}, {2, 2, 2, 5, 2, 2, 2, 5}},
        // A duration of 0 acts as 1, but the first call after a reset passes it over.
        SequenceCase{"DurationZeroPassedOverFirst", {Steps({{5, 0, 0}, {6, 1, 0}, {-2, 0, 0}})}, {6, 5, 6, 5, 6}},
        SequenceCase{"HoldKeepsTheLastFrame", {Steps({{1, 1, 0}, {2, 1, 0}, {-1, 0, 0}})}, {1, 2, 2, 2, 2, 2}},
        // The switched-to animation's first frame stays one tick longer: its tick starts at 0.
        SequenceCase{"SwitchRunsTheNamedAnimation",
                     {Steps({{1, 1, 0}, {-3, 2, 0}}), Steps({{9, 1, 0}, {-2, 0, 0}}),
                      Steps({{7, 2, 0}, {8, 1, 0}, {-2, 0, 0}})},
                     {1, 7, 7, 7, 8, 7, 7, 8}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.szName; });

TEST(AnimPlayer, ConstructedPlayerIsEmptyAndStepsNothing)
{
    ANIM_PLAYER_CLASS player;
    EXPECT_EQ(player.HasAnims(), 0);
    EXPECT_EQ(player.Step(), 0);
    EXPECT_EQ(player.m_nCurAnim, 0);
    EXPECT_EQ(player.m_nCurStep, 0);
    EXPECT_EQ(player.m_nTick, 0);
}

TEST(AnimPlayer, ResetDropsTheOldListAndCounters)
{
    ANIM_PLAYER_CLASS player;
    player.Reset({Steps({{1, 1, 0}, {2, 5, 0}, {-2, 0, 0}}), Steps({{3, 1, 0}, {-2, 0, 0}})});
    // Leaves animation 1 current, an index the one-entry list of the second Reset doesn't have; a
    // Reset that kept it would point past the list.
    player.Start(1, 1);
    player.Step();
    player.Step();
    player.Reset({Steps({{8, 2, 0}, {-2, 0, 0}})});
    EXPECT_EQ(player.m_vecAnim.size(), 1u);
    EXPECT_EQ(player.m_nCurAnim, 0);
    EXPECT_EQ(player.m_nCurStep, 0);
    EXPECT_EQ(player.m_nTick, 0);
    EXPECT_EQ(player.GetFrame(), 8);
}

TEST(AnimPlayer, LockedStepRefusesStartWithoutForce)
{
    ANIM_PLAYER_CLASS player;
    player.Reset({Steps({{1, 1, 0}, {2, 4, 1}, {-2, 0, 0}}), Steps({{3, 1, 0}, {-2, 0, 0}})});
    player.Step();
    EXPECT_EQ(player.Step(), 2);  // the locked step
    // A second tick inside the locked step, so the refused Start has a non-zero step and tick (1
    // and 2) to leave untouched.
    player.Step();
    EXPECT_EQ(player.Start(1, 0), 0);
    EXPECT_EQ(player.m_nCurAnim, 0);
    EXPECT_EQ(player.m_nCurStep, 1);
    EXPECT_EQ(player.m_nTick, 2);
    EXPECT_EQ(player.Start(1, 1), 1);
    EXPECT_EQ(player.m_nCurAnim, 1);
    EXPECT_EQ(player.m_nCurStep, 0);
    EXPECT_EQ(player.m_nTick, 0);
    EXPECT_EQ(player.GetFrame(), 3);
}

TEST(AnimPlayer, UnlockedStepAllowsStartWithoutForce)
{
    ANIM_PLAYER_CLASS player;
    // Frame 1 lasts 3 ticks and one has passed, so Start cuts in mid-step: without a lock an
    // unfinished duration is no obstacle.
    player.Reset({Steps({{1, 3, 0}, {-2, 0, 0}}), Steps({{3, 1, 0}, {-2, 0, 0}})});
    player.Step();
    EXPECT_EQ(player.Start(1, 0), 1);
    EXPECT_EQ(player.Step(), 3);
}

}  // namespace

}  // namespace animplayer_test
