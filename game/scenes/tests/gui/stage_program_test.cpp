// Whole-program test on a copy of the bundled project: a new game walks from the preparation over the world map into the fort, the stage's opening events run, the party is placed on the start cells by the placement menu, the rules are looked at, two turns are played and an ally reaching the beacon clears the stage back to the world map.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "test_support/ProgramRunner.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

const WORD BUTTON_1 = 'Z';
const WORD BUTTON_2 = 'X';

enum
{
    MAP_PLACEMENT_MENU = 1,
    MAP_PLACE = 2,
    MAP_RULES = 6,
    MAP_START_CONFIRM = 7,
    MAP_PLAYER_CURSOR = 9,
    MAP_MOVE_UNIT = 10,
    MAP_TURN_MENU = 17,
    MAP_TURN_END_CONFIRM = 21,
    MAP_STAGE_CLEAR = 34,
};

class StageProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GenerateProject(m_szDir));
        for (const char* szExe : {"Vantrel2_Game.exe", "Vox.dll"}) {
            ASSERT_TRUE(CopyFileA(ProgramBesideTests(szExe).c_str(), File(szExe).c_str(), FALSE))
                << szExe << " must be built beside the tests";
        }
        ASSERT_TRUE(TempFolder::WriteAll(File("System.ini"), "WindowMode=1\r\nVSync=0\r\nFrameRate=20\r\nExit\r\n"));
    }

    std::string File(const std::string& szName) const { return m_Folder.File(szName); }
    void Press(WORD wVk, int nTimes = 1) { ASSERT_TRUE(m_Game.Press(wVk, nTimes)) << "the game ended"; }
    void WaitForState(int nType, int nState)
    {
        ASSERT_TRUE(m_Game.WaitFor(nType, nState))
            << "scene " << nType << "/" << nState << " did not come; at " << m_Game.Scene() << "/" << m_Game.State();
    }
    // While an event page runs, the game loop waits for it and counts no
    // frames: the key is held for a while by the clock instead.
    void TapWhileEventsRun(WORD wVk)
    {
        SetForegroundWindow(m_Game.Window());
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = wVk;
        SendInput(1, &in, sizeof(INPUT));
        Sleep(300);
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &in, sizeof(INPUT));
        Sleep(300);
    }
    // The map cursor onto (x, y): against the top-left corner first (the
    // cursor stands at most 12 cells from the left edge in these runs, but
    // anywhere between the top and the bottom row).
    void CursorTo(int x, int y)
    {
        Press(VK_LEFT, 12);
        Press(VK_UP, 19);
        Press(VK_RIGHT, x);
        Press(VK_DOWN, y);
    }

    // From the free cursor: the unit on (x, y) moves dx right and dy down,
    // then its action menu's first entry (wait; no enemy stands beside it).
    void MoveAndWait(int x, int y, int dx, int dy)
    {
        CursorTo(x, y);
        m_Game.WaitFrames(2);
        m_Game.Shot(("stage-cursor-" + std::to_string(x) + "-" + std::to_string(y)).c_str());
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_MOVE_UNIT);
        Press(VK_RIGHT, dx);
        Press(VK_DOWN, dy);
        Press(BUTTON_1);
        Press(BUTTON_1);
    }

    // A new game into the fort: the opening events, two roster allies placed
    // beside the guest, the rules looked at, and the first turn started.
    void IntoTheFortAndStart()
    {
        ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir));
        WaitForState(SCENE_TITLE, -1);
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() > 0; }));
        Press(BUTTON_1);
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_READY && m_Game.State() > 0; }));
        Press(BUTTON_2);
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_WORLDMAP && m_Game.State() > 0; }));
        m_Game.WaitFrames(1);
        // East along the road to the fort; stepping on it asks, on its second line.
        Press(VK_RIGHT, 3);
        Press(VK_UP);
        Press(BUTTON_1);

        // The opening events: the greeting waits for the advance key.
        auto inMenus = [&] { return m_Game.Scene() == SCENE_MAP && m_Game.State() >= MAP_PLACEMENT_MENU; };
        for (int i = 0; i < 20 && !inMenus(); ++i) {
            if (i == 3)
                m_Game.Shot("stage-stage-opening");
            TapWhileEventsRun(BUTTON_1);
        }
        // The last tap may have reached the menu as well.
        ASSERT_TRUE(m_Game.WaitUntil(inMenus)) << m_Game.Scene() << "/" << m_Game.State();
        m_Game.WaitFrames(2);
        if (m_Game.State() == MAP_PLACE)
            Press(BUTTON_2);
        WaitForState(SCENE_MAP, MAP_PLACEMENT_MENU);
        m_Game.Shot("stage-placement-menu");

        // "配置": the roster's first two units onto the start cells of a first
        // attempt, the shade of the forest at (0, 8) to (3, 9).
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_PLACE);
        m_Game.Shot("stage-placement-roster");
        Press(BUTTON_1);
        CursorTo(1, 8);
        Press(BUTTON_1);
        Press(BUTTON_2);
        Press(VK_RIGHT);
        Press(BUTTON_1);
        CursorTo(2, 9);
        Press(BUTTON_1);
        m_Game.Shot("stage-placement-placed");
        Press(BUTTON_2);
        Press(BUTTON_2);
        WaitForState(SCENE_MAP, MAP_PLACEMENT_MENU);

        // "ルール" shows the end conditions; button 2 returns to the menu.
        Press(VK_DOWN, 4);
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_RULES);
        m_Game.Shot("stage-rules");
        Press(BUTTON_2);
        WaitForState(SCENE_MAP, MAP_PLACEMENT_MENU);

        // "攻略開始" asks on its second line; the first starts the turn.
        Press(VK_DOWN);
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_START_CONFIRM);
        m_Game.Shot("stage-start-confirm");
        Press(VK_UP);
        Press(BUTTON_1);
        // The turn's first events show the turn number for a second and a half.
        ASSERT_TRUE(m_Game.WaitFor(SCENE_MAP, MAP_PLAYER_CURSOR, 30000)) << m_Game.State();
        m_Game.Shot("stage-first-turn");
    }
    // From the free cursor: the map menu on an empty cell ends the turn.
    void EndTheTurn()
    {
        CursorTo(0, 0);
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_TURN_MENU);
        Press(VK_DOWN, 3);
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_TURN_END_CONFIRM);
        Press(VK_UP);
        Press(BUTTON_1);
    }

    TempFolder m_Folder;
    const std::string m_szDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    GameDriver m_Game;
};

TEST_F(StageProgram, NewGameIntoTheFortPlacedPlayedForTwoTurnsAndClearedAtTheBeacon)
{
    IntoTheFortAndStart();

    // Turn 1: the leader (move 5) marches to (3, 11) and waits.
    MoveAndWait(1, 8, 2, 3);
    m_Game.Shot("stage-turn1-moved");
    EndTheTurn();
    // The enemies' turn, then turn 2 with its portrait and turn number.
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR; },
                                 60000))
        << m_Game.Scene() << "/" << m_Game.State();
    m_Game.WaitFrames(2);
    m_Game.Shot("stage-turn2");

    // Turn 2: on to the beacon at (6, 12); the wait there clears the stage.
    MoveAndWait(3, 11, 3, 1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == MAP_STAGE_CLEAR; }, 30000)) << m_Game.State();
    m_Game.WaitFrames(10);
    m_Game.Shot("stage-clear-banner");
    Press(BUTTON_1);  // the banner cut short: the reward stays
    m_Game.WaitFrames(2);
    m_Game.Shot("stage-clear-reward");
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_WORLDMAP && m_Game.State() > 0; }, 30000));
    m_Game.WaitFrames(5);
    m_Game.Shot("stage-worldmap-after-clear");
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

TEST_F(StageProgram, TheLeaderMarchesToTheBridgeAndTheFirstFightThereOpensTheBattle)
{
    IntoTheFortAndStart();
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
        m_Game.Shot(("stage-march-" + std::to_string(nTurn)).c_str());
    }
    ASSERT_TRUE(bBattle) << "no fight in six turns";
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() > 0; }));
    m_Game.WaitFrames(20);
    m_Game.Shot("stage-battle-from-the-map");
    // How the battle goes on is the battle's own tests' business.
}

}  // namespace
