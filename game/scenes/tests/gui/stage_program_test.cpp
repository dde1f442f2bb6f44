// Whole-program test on a copy of the bundled project: a new game walks from the preparation over the world map into the fort, the stage's opening events run, the party is placed on the start cells by the placement menu, the rules are looked at, two turns are played and an ally reaching the beacon clears the stage back to the world map.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/tests/gui/StageRoad.h"

namespace stage_program_test {

namespace {

using namespace stage_road;

class StageProgram : public StageRoad
{
};

TEST_F(StageProgram, NewGameIntoTheFortPlacedPlayedForTwoTurnsAndClearedAtTheBeacon)
{
    ASSERT_NO_FATAL_FAILURE(IntoTheFortAndStart(true));

    // Turn 1: the leader (move 5) marches to (3, 11) and waits.
    MoveAndWait(1, 8, 2, 3);
    Shot("turn1-moved");
    EndTheTurn();
    // The enemies' turn, then turn 2 with its portrait and turn number.
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR; },
                                 60000))
        << m_Game.Scene() << "/" << m_Game.State();
    m_Game.WaitFrames(2);
    Shot("turn2");

    // Turn 2: on to the beacon at (6, 12); the wait there clears the stage.
    MoveAndWait(3, 11, 3, 1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == MAP_STAGE_CLEAR; }, 30000)) << m_Game.State();
    m_Game.WaitFrames(10);
    Shot("clear-banner");
    Press(BUTTON_1);  // the banner cut short: the reward stays
    m_Game.WaitFrames(2);
    Shot("clear-reward");
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_WORLDMAP && m_Game.State() > 0; }, 30000));
    m_Game.WaitFrames(5);
    Shot("worldmap-after-clear");
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

TEST_F(StageProgram, TheLeaderMarchesToTheBridgeAndTheFirstFightThereOpensTheBattle)
{
    ASSERT_NO_FATAL_FAILURE(IntoTheFortAndStart());
    // The leader marches toward the bridge, five cells a turn (clear of the
    // beacon); the vanguard holding it meets him there, and whoever strikes
    // first, the fight opens the battle scene.
    const int aMarch[][4] = {{1, 8, 2, 3}, {3, 11, 2, 3}, {5, 14, 4, 1}};
    bool bBattle = false;
    for (int nTurn = 0; nTurn < 6 && !bBattle; ++nTurn) {
        if (nTurn < 3)
            MoveAndWait(aMarch[nTurn][0], aMarch[nTurn][1], aMarch[nTurn][2], aMarch[nTurn][3]);
        EndTheTurn();
        ASSERT_TRUE(m_Game.WaitUntil([&] {
            bBattle = bBattle || m_Game.Scene() == SCENE_BATTLE;
            return bBattle || (m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR);
        }, 60000)) << m_Game.Scene() << "/" << m_Game.State();
        Shot("march-" + std::to_string(nTurn));
    }
    ASSERT_TRUE(bBattle) << "no fight in six turns";
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() > 0; }));
    m_Game.WaitFrames(20);
    Shot("battle-from-the-map");
    // How the battle goes on is the battle's own tests' business.
}

}  // namespace

}  // namespace stage_program_test
