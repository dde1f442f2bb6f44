// Tests of the world-event settings' enabled states: the condition value follows the variable, a road or a wall drops the stage controls.
#include <gtest/gtest.h>

#include <map>

#include "editor/stage/WorldEventSettings.h"

namespace world_event_rules_test {

namespace {

// Checks which dialog controls are switched on or off for a world event's settings, without
// opening a dialog. WorldPageEnables returns a list of control and state pairs plus a flag for
// clearing the stage number. This helper turns the list into a map, so tests can look a control up
// by its ID whatever the list's order; if an ID occurred twice, the later state would win.
std::map<WORD, int> AsMap(const WORLD_PAGE_ENABLES& enables)
{
    std::map<WORD, int> m;
    for (const auto& one : enables.vEnable)
        m[one.first] = one.second;
    return m;
}

TEST(WorldPageEnablesTest, AStageWithAVariationEnablesEverything)
{
    const WORLD_PAGE_ENABLES out = WorldPageEnables({0, 3, 1});
    EXPECT_FALSE(out.bClearStageNo);
    for (const auto& one : AsMap(out))
        EXPECT_EQ(one.second, 1) << one.first;
    // The count proves that the loop above really checked twelve controls and did not pass on an
    // empty list.
    EXPECT_EQ(AsMap(out).size(), 12u);
}

TEST(WorldPageEnablesTest, AStageWithoutVariationKeepsItsValueControlsOff)
{
    // Not const, because operator[] may insert into a map.
    std::map<WORD, int> m = AsMap(WorldPageEnables({0, 0, 0}));
    EXPECT_EQ(m[IDC_WORLDEVENTSET_GVAL_VALUE], 0);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_GVAL_OP], 0);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_STAGENO], 1);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_VARIATION], 1);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_VAR_GVAL], 0);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_VAR_RENAME], 0);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_VAR_VALUE], 0);
    EXPECT_EQ(m[IDC_WORLDEVENTSET_GAMECLEAR], 1);
}

TEST(WorldPageEnablesTest, RoadsAndWallsDropTheStageControlsAndTheNumber)
{
    // The type is the first value passed in; 1 and 2 must behave alike.
    for (int nType : {1, 2}) {
        const WORLD_PAGE_ENABLES out = WorldPageEnables({nType, 0, 1});
        EXPECT_TRUE(out.bClearStageNo) << nType;
        std::map<WORD, int> m = AsMap(out);
        for (WORD wId : {IDC_WORLDEVENTSET_STAGENO, IDC_WORLDEVENTSET_STAGENAME, IDC_WORLDEVENTSET_STAGEFILE,
                         IDC_WORLDEVENTSET_VARIATION, IDC_WORLDEVENTSET_VAR_GVAL, IDC_WORLDEVENTSET_PASSABLE,
                         IDC_WORLDEVENTSET_REPLAY, IDC_WORLDEVENTSET_GAMECLEAR})
            EXPECT_EQ(m[wId], 0) << nType << " " << wId;
    }
}

TEST(WorldPageEnablesTest, AnUnknownTypeOnlyFollowsTheVariable)
{
    const WORLD_PAGE_ENABLES out = WorldPageEnables({7, 2, 1});
    EXPECT_FALSE(out.bClearStageNo);
    // Type 7 gets two entries, against twelve for a stage, so the stage controls are left as they
    // are.
    EXPECT_EQ(out.vEnable.size(), 2u);
}

}  // namespace

}  // namespace world_event_rules_test
