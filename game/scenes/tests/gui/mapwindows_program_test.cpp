// Whole-program test on a copy of the bundled project: in the fort's first turn the mage opens her skill window and aims her healing spell, the party's stock window shows the healing items, and the sub-menu's last page ends the game at the title.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/tests/gui/StageRoad.h"
#include "model/Event.h"
#include "model/Stage.h"

namespace mapwindows_program_test {

namespace {

using namespace stage_road;

const WORD BUTTON_8 = 'F';

enum
{
    MAP_MOVE = 10,
    MAP_MAP_SKILL = 15,
    MAP_STOCK = 16,
    MAP_SUB_MENU = 22,
    MAP_QUIT = 27,
};

constexpr int32_t TIMING_STAGE_START = 21;

class MapWindowsProgram : public StageRoad
{
protected:
    MapWindowsProgram() : StageRoad("mapwindows-") {}

    // A new game into the fort: the leader at (1, 8), the mage at (2, 9),
    // and the first turn started.
    void IntoTheFirstTurn() { ASSERT_NO_FATAL_FAILURE(IntoTheFortAndStart()); }
};

TEST_F(MapWindowsProgram, MageAimsHerHealTheStockShowsHealsAndTheSubMenuEndsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(IntoTheFirstTurn());
    // The mage stays where she stands; the action menu without an enemy
    // beside her reads wait, equip, skill, stock.
    CursorTo(2, 9);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_MOVE);
    Press(BUTTON_1);
    Press(VK_DOWN, 2);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_MAP_SKILL);
    m_Game.Shot("g10b-map-skill-window");
    // The magic list holds the heal; on it, button 1 aims at the leader.
    Press(BUTTON_3);
    m_Game.Shot("g10b-map-skill-magic");
    Press(VK_DOWN);
    Press(BUTTON_1);
    Press(VK_LEFT);
    Press(VK_UP);
    m_Game.Shot("g10b-map-skill-target");
    EXPECT_EQ(m_Game.State(), MAP_MAP_SKILL);
    Press(BUTTON_2);
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == MAP_MOVE; }));
    Press(VK_DOWN);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_STOCK);
    m_Game.Shot("g10b-stock-window");
    Press(BUTTON_3);
    m_Game.Shot("g10b-stock-magic");
    Press(BUTTON_2);
    Press(BUTTON_2);
    Press(BUTTON_2);
    WaitForState(SCENE_MAP, MAP_PLAYER_CURSOR);

    // Outside a test play the sub-menu offers retry and the end of the game.
    Press(BUTTON_8);
    WaitForState(SCENE_MAP, MAP_SUB_MENU);
    Press(VK_DOWN);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_QUIT);
    m_Game.Shot("g10b-quit-question");
    Press(VK_UP);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_TITLE && m_Game.State() > 0; }))
        << m_Game.Scene() << "/" << m_Game.State();
    m_Game.Shot("g10b-title-after-quit");
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

TEST_F(MapWindowsProgram, AStageLostAtOnceShowsTheGameOverPictureThenTheTitle)
{
    // The fort loses as soon as it is entered: one event, before the stage starts.
    const std::string szStage = File(MAIN_STAGE_PATH);
    ASSERT_EQ(Stage.LoadFile(szStage.c_str()), 1);
    Stage.m_vecEvent.clear();
    cEvent lose;
    lose.m_szName = "敗北";
    lose.m_vecPage[0].m_nTiming = TIMING_STAGE_START;
    lose.m_vecPage[0].m_vecAct.resize(1);
    lose.m_vecPage[0].m_vecAct[0].m_nKind = EACT_GAMEOVER;
    Stage.PlaceEvent(lose, 0, 0);
    ASSERT_EQ(Stage.SaveFile(szStage.c_str()), 1);
    ASSERT_EQ(Stage.m_bShowGameOver, 1);

    ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_TITLE && m_Game.State() > 0; }));
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_READY && m_Game.State() > 0; }));
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_WORLDMAP && m_Game.State() > 0; }));
    m_Game.WaitFrames(1);
    Press(VK_RIGHT, 3);
    Press(VK_UP);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_MAP, MAP_GAME_OVER, 30000)) << m_Game.Scene() << "/" << m_Game.State();
    const LONG nWaveStart = m_Game.Frames();
    ASSERT_TRUE(m_Game.WaitFrames(6)) << m_Game.Why();
    m_Game.Shot("g10b-game-over-wave");
    // The wave dies out by itself within two seconds' worth of frames (40 at
    // this folder's 20 frames a second); the picture then waits. Counted in
    // frames, not time: on a loaded machine a press during a wave that still
    // runs only ends the wave.
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Frames() >= nWaveStart + 40; }, 60000)) << m_Game.Why();
    // A second's worth of frames later it still waits.
    ASSERT_TRUE(m_Game.WaitFrames(20)) << m_Game.Why();
    EXPECT_EQ(m_Game.State(), MAP_GAME_OVER);
    m_Game.Shot("g10b-game-over-still");
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_TITLE && m_Game.State() > 0; }))
        << m_Game.Scene() << "/" << m_Game.State();
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

}  // namespace

}  // namespace mapwindows_program_test
