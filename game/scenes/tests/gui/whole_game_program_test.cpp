// Whole-program test on a copy of the bundled project: the game played from its title to the second stage by real key presses. A new game takes the fort in two turns (the leader wins a battle, a raider attacks the mage in the enemies' turn, the guest reaches the beacon), comes back to the preparation, trains, reads the help and saves; the program is ended and started again, the save continued and written again unchanged, and the mountain path beyond the fort is entered.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "foundation/DataFile.h"
#include "game/core/GameTables.h"
#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/SaveData.h"
#include "game/scenes/tests/gui/StageRoad.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

namespace whole_game_program_test {

namespace {

using namespace stage_road;

const WORD BUTTON_4 = 'V';

// Preparation menu rows (the command index) and the title's rows.
constexpr int ROW_SAVE = 7;
constexpr int ROW_HELP = 11;
constexpr int ROW_END_GAME = 12;
constexpr int TITLE_ROW_END = 3;
// Stage numbers of the world map's entrances.
constexpr int FORT_STAGE = 1;
constexpr int PASS_STAGE = 2;
// Waits through an enemies' turn or a battle.
constexpr DWORD TURN_WAIT_MS = 60000;

// Where a save file holds its save time: after the version word and the
// party's fields, before the roster, as the party's writer puts it.
size_t SaveTimeOffset(const cParty& party)
{
    cParty copy = party;
    cDataFile out;
    out.OpenMemoryWrite(nDataVersion, false);
    copy.Save(&out);
    return sizeof(int32_t) + out.MemoryBytes().size() - sizeof(SYSTEMTIME);
}

class WholeGameProgram : public StageRoad
{
protected:
    WholeGameProgram() : StageRoad("whole-") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StageRoad::SetUp());
        // The game's own frame rate: a key is read within a frame, and the
        // road presses some three hundred of them.
        ASSERT_TRUE(TempFolder::WriteAll(File("System.ini"), "WindowMode=1\r\nVSync=0\r\nFrameRate=60\r\nExit\r\n"));
        // Music off, as the options set it: this machine has no MIDI device,
        // and a tune that cannot be opened is reported in the log.
        ASSERT_TRUE(CreateDirectoryA(File("user_data").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(TempFolder::WriteAll(File("user_data\\Option.dat"), Le32(262) + Le32(0) + Le32(7)));
    }

    // A picture once the frames after the last key have been drawn.
    static void Look(GameDriver& game, const std::string& szName)
    {
        ASSERT_TRUE(game.WaitFrames(2));
        game.Shot(("whole-" + szName).c_str());
    }
    // Keys pressed one after the other on a driver.
    static void PressEach(GameDriver& game, std::initializer_list<WORD> keys)
    {
        for (WORD wVk : keys)
            ASSERT_TRUE(game.Press(wVk)) << game.Why();
    }
    static void WaitForSceneOn(GameDriver& game, int nType, DWORD dwTimeoutMs = GameDriver::WAIT_MS)
    {
        ASSERT_TRUE(game.WaitUntil([&] { return game.Scene() == nType && game.State() > 0; }, dwTimeoutMs))
            << "scene " << nType << " did not come; at " << game.Scene() << "/" << game.State() << ": " << game.Why();
        ASSERT_TRUE(game.WaitFrames(1));
    }
    // The preparation's save row from the menu row nRow: the slot list opens
    // on the last slot used, the question on its second answer.
    static void SaveFromMenuRow(GameDriver& game, int nRow, const char* szShot)
    {
        ASSERT_TRUE(nRow < ROW_SAVE ? game.Press(VK_DOWN, ROW_SAVE - nRow) : game.Press(VK_UP, nRow - ROW_SAVE));
        PressEach(game, {BUTTON_1, BUTTON_1, VK_UP});
        Look(game, szShot);
        PressEach(game, {BUTTON_1});
    }
};

TEST_F(WholeGameProgram, NewGameToTheFortClearedSavedQuitContinuedAndTheSecondStageEntered)
{
    // Turn 1: the leader attacks the wounded straggler above him from where
    // he stands (the action menu beside an enemy opens on the attack) and
    // wins the battle: on this copy every blow hits and none strikes hard,
    // so his first blow fells it whatever it did first. A lost fight fails.
    ASSERT_NO_FATAL_FAILURE(LoadTheCopy(&EveryBlowHitsAndNoneStrikesHard));
    ASSERT_NO_FATAL_FAILURE(IntoTheFortAndStart(true));
    CursorTo(1, 8);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_MOVE_UNIT);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Look(m_Game, "11-attack-target");
    Press(BUTTON_1);
    ASSERT_NO_FATAL_FAILURE(WaitForScene(SCENE_BATTLE, TURN_WAIT_MS));
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == BATTLE_STATE_COMMAND; }, TURN_WAIT_MS))
        << "no command menu; at " << m_Game.Scene() << "/" << m_Game.State();
    Look(m_Game, "12-battle-won");
    ASSERT_NO_FATAL_FAILURE(FightTheBattle());
    const auto lost = [&] {
        return (m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_GAME_OVER) || m_Game.Scene() == SCENE_TITLE;
    };
    ASSERT_TRUE(m_Game.WaitUntil(
        [&] { return lost() || (m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR); },
        TURN_WAIT_MS))
        << m_Game.Scene() << "/" << m_Game.State();
    ASSERT_FALSE(lost()) << "the leader lost the first fight";
    ASSERT_TRUE(m_Game.WaitFor(SCENE_MAP, MAP_PLAYER_CURSOR, TURN_WAIT_MS)) << m_Game.Scene() << "/" << m_Game.State();
    // The mage walks into the raider's reach and waits; in the enemies'
    // turn the raider falls on her (she may fall; the road goes on without her).
    MoveAndWait(2, 9, 4, 0);
    Look(m_Game, "13-mage-in-reach");
    EndTheTurn();
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_BATTLE && m_Game.State() >= BATTLE_STATE_STEP; },
                                 TURN_WAIT_MS))
        << "the raider did not attack; at " << m_Game.Scene() << "/" << m_Game.State();
    ASSERT_TRUE(m_Game.WaitFrames(20));
    Look(m_Game, "14-enemy-attack");
    ASSERT_NO_FATAL_FAILURE(FightTheBattle());
    ASSERT_TRUE(m_Game.WaitFor(SCENE_MAP, MAP_PLAYER_CURSOR, TURN_WAIT_MS)) << m_Game.Scene() << "/" << m_Game.State();
    Look(m_Game, "15-turn-2");

    // Turn 2: the flying guest reaches the beacon at (6, 12), whose wait
    // clears the stage.
    MoveAndWait(2, 14, 4, -2);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == MAP_STAGE_CLEAR; }, 30000)) << m_Game.State();
    ASSERT_TRUE(m_Game.WaitFrames(30));
    Shot("20-stage-clear");
    // The banner's stripes meet within 120 frames; the reward shows under
    // it until button 1 leads on.
    ASSERT_TRUE(m_Game.WaitFrames(100));
    Shot("20-stage-clear-reward");
    Press(BUTTON_1);
    WaitForScene(SCENE_WORLDMAP, 30000);
    Look(m_Game, "21-world-map-after-clear");
    Press(BUTTON_2);
    WaitForScene(SCENE_READY);
    Look(m_Game, "22-preparation-after-clear");

    // The raider's blow mostly fells the mage: then she is revived (the
    // confirmation opens on its last command, one up revives) and the list
    // left empty. With nobody fallen the command only sounds the buzzer.
    Press(VK_DOWN, READY_CMD_REVIVE);
    Press(BUTTON_1);
    const bool bRevived = m_Game.State() == READY_REVIVE;
    if (bRevived) {
        Look(m_Game, "22-revive-list");
        Press(BUTTON_1);
        Press(VK_UP);
        Look(m_Game, "22-revive-confirm");
        Press(BUTTON_1);
        Look(m_Game, "22-revived");
        Press(BUTTON_2);
        WaitForState(SCENE_READY, READY_MAIN_MENU);
    }

    // A training match of the first two allies: one attack, then the skip
    // key; the preparation comes back in its training menu.
    Press(VK_DOWN, READY_CMD_TRAINING - READY_CMD_REVIVE);
    Press(BUTTON_1);
    WaitForState(SCENE_READY, READY_TRAINING);
    Look(m_Game, "23-training-menu");
    Press(BUTTON_1);
    WaitForState(SCENE_BATTLE, BATTLE_STATE_COMMAND);
    Press(BUTTON_1);
    Look(m_Game, "24-training-target");
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() >= BATTLE_STATE_NUMBERS; })) << m_Game.State();
    ASSERT_TRUE(m_Game.WaitFrames(6));
    Look(m_Game, "25-training-attack");
    Press(BUTTON_4);
    WaitForState(SCENE_READY, READY_TRAINING);
    // The fade-in of the way back takes its frames before the menu reads keys.
    ASSERT_TRUE(m_Game.WaitFrames(60));
    Press(BUTTON_2);
    WaitForState(SCENE_READY, READY_MAIN_MENU);

    // The help: the first category, its first title, page by page until the
    // page after the last leads back to the titles.
    Press(VK_DOWN, ROW_HELP - READY_CMD_TRAINING);
    Press(BUTTON_1);
    WaitForState(SCENE_READY, READY_HELP);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Look(m_Game, "26-help-page-1");
    Press(BUTTON_1);
    Look(m_Game, "27-help-page-2");
    Press(BUTTON_1);
    Look(m_Game, "28-help-titles-again");
    Press(BUTTON_2);
    Press(BUTTON_2);
    WaitForState(SCENE_READY, READY_MAIN_MENU);

    // Saved into the first slot.
    SaveFromMenuRow(m_Game, ROW_HELP, "29-save-question");
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return FileExists(File(szSave)); })) << "no save";
    ASSERT_TRUE(m_Game.WaitFrames(2));
    const std::string strFirst = TempFolder::ReadAll(File(szSave));
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    EXPECT_NE(CurrentParty().m_vecClearFlag.At(FORT_STAGE), 0);
    EXPECT_EQ(CurrentParty().m_vecClearFlag.At(PASS_STAGE), 0);
    ASSERT_GT(PartyRoster().size(), 0u);
    EXPECT_GT(PartyRoster()[0].m_nExp, 0) << "the leader won no battle";
    if (bRevived) {
        EXPECT_TRUE(CurrentParty().m_vecFallen.empty()) << "the mage was not revived";
    }
    const size_t nTimeAt = SaveTimeOffset(CurrentParty());
    ASSERT_LE(nTimeAt + sizeof(SYSTEMTIME), strFirst.size());
    EXPECT_EQ(std::memcmp(strFirst.data() + nTimeAt, &CurrentParty().m_stSaveTime, sizeof(SYSTEMTIME)), 0)
        << "the save time is not where the party's writer puts it";

    // The menu's last row ends the game into the title, whose last row ends
    // the program.
    Press(BUTTON_2);
    Press(VK_DOWN, ROW_END_GAME - ROW_SAVE);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    WaitForScene(SCENE_TITLE);
    Press(VK_DOWN, TITLE_ROW_END);
    m_Game.Press(BUTTON_1);
    EXPECT_EQ(m_Game.Program().WaitExit(GameDriver::WAIT_MS), 0);
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
    EXPECT_EQ(ReportErrors(), "");

    // Started again: the title's second row continues the newest save.
    GameDriver again;
    ASSERT_TRUE(again.Start(File("Vantrel2_Game.exe"), m_szDir)) << again.Why();
    WaitForSceneOn(again, SCENE_TITLE);
    PressEach(again, {VK_DOWN, BUTTON_1});
    Look(again, "30-continue-list");
    PressEach(again, {BUTTON_1});
    WaitForSceneOn(again, SCENE_READY);
    Look(again, "31-preparation-continued");

    // Written again at once, the save is the first one but for its time.
    SaveFromMenuRow(again, 0, "32-save-again");
    ASSERT_TRUE(again.WaitUntil([&] {
        const std::string str = TempFolder::ReadAll(File(szSave));
        return !str.empty() && str != strFirst;
    })) << "the save was not written again";
    ASSERT_TRUE(again.WaitFrames(2));
    const std::string strAgain = TempFolder::ReadAll(File(szSave));
    ASSERT_EQ(strAgain.size(), strFirst.size());
    EXPECT_TRUE(strAgain.compare(0, nTimeAt, strFirst, 0, nTimeAt) == 0) << "the party differs";
    const size_t nAfter = nTimeAt + sizeof(SYSTEMTIME);
    EXPECT_TRUE(strAgain.compare(nAfter, std::string::npos, strFirst, nAfter) == 0) << "the roster differs";
    EXPECT_NE(strAgain.substr(nTimeAt, sizeof(SYSTEMTIME)), strFirst.substr(nTimeAt, sizeof(SYSTEMTIME)));

    // On the world map the cursor stands on the cleared fort; three cells
    // east the mountain path has appeared, and stepping on it asks.
    PressEach(again, {BUTTON_2, BUTTON_2});
    WaitForSceneOn(again, SCENE_WORLDMAP);
    Look(again, "33-world-map-continued");
    ASSERT_TRUE(again.Press(VK_RIGHT, 3));
    Look(again, "34-pass-question");
    PressEach(again, {VK_UP, BUTTON_1});
    ASSERT_TRUE(again.WaitFor(SCENE_MAP, MAP_PLACEMENT_MENU, 30000))
        << again.Scene() << "/" << again.State() << ": " << again.Why();
    ASSERT_TRUE(again.WaitFrames(10));
    again.Shot("whole-35-second-stage");
    EXPECT_TRUE(again.Program().BoxTexts().empty()) << again.Program().BoxTexts()[0];
    EXPECT_EQ(ReportErrors(), "");
    again.Program().Terminate();
}

}  // namespace

}  // namespace whole_game_program_test
