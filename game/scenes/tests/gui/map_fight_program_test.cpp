// Whole-program tests of fights on the map, on a copy of the bundled project: the leader's attack opens a battle that fells the straggler beside the start, which leaves its cell, while the enemies' mage heals its worn fellow and the next save keeps the defeat and the leader's experience; and, in the automatic battle mode, a raider walks up to the worn leader and fells him, and the lost stage ends at the title.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/GameTables.h"
#include "game/scenes/Party.h"
#include "game/scenes/SaveData.h"
#include "game/scenes/tests/gui/StageRoad.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Event.h"
#include "model/Project.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/UnitRules.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

namespace map_fight_program_test {

namespace {

using namespace stage_road;

constexpr int32_t ENEMY_GOBLIN = 1;
// The west bank: the straggler right above the leader's start cell (1, 8),
// the worn goblin and its healer in the north-east, the raider below them.
constexpr int STRAGGLER_X = 1, STRAGGLER_Y = 7;
constexpr int WORN_X = 9, WORN_Y = 7;
constexpr int RAIDER_X = 10, RAIDER_Y = 9;
constexpr DWORD TURN_WAIT_MS = 60000;

class MapFightProgram : public StageRoad
{
protected:
    MapFightProgram() : StageRoad("fight-") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StageRoad::SetUp());
        // Music off, as the options set it: this machine has no MIDI device,
        // and a tune that cannot be opened is reported in the log.
        ASSERT_TRUE(CreateDirectoryA(File("user_data").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(TempFolder::WriteAll(File("user_data\\Option.dat"), Le32(262) + Le32(0) + Le32(7)));
    }

    // Waits through the enemies' turn for the next player's turn (or
    // whatever else the condition takes).
    void WaitForThePlayersTurn()
    {
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR; },
                                     TURN_WAIT_MS))
            << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
        ASSERT_TRUE(m_Game.WaitFrames(2));
    }
};

TEST_F(MapFightProgram, TheLeaderFellsTheStragglerTheMageHealsAFellowAndTheSaveKeepsTheFight)
{
    // The leader's first blow fells the straggler.
    ASSERT_NO_FATAL_FAILURE(LoadTheCopy(&EveryBlowHitsAndNoneStrikesHard));
    ASSERT_NO_FATAL_FAILURE(IntoTheFortAndStart());
    // The straggler stands at 1 HP above the leader, who attacks it from
    // where he stands: the action menu beside an enemy opens on the attack.
    CursorTo(STRAGGLER_X, STRAGGLER_Y);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("straggler");
    CursorTo(1, 8);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_MOVE_UNIT);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("action-menu");
    Press(BUTTON_1);
    Press(VK_UP);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("attack-target");
    Press(BUTTON_1);
    ASSERT_NO_FATAL_FAILURE(WaitForScene(SCENE_BATTLE, TURN_WAIT_MS));
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == BATTLE_STATE_COMMAND; }, TURN_WAIT_MS))
        << "no command menu; at " << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("battle-from-the-map");
    ASSERT_NO_FATAL_FAILURE(FightTheBattle());
    WaitForThePlayersTurn();

    // The straggler's cell holds no unit: button 1 there opens the map menu.
    CursorTo(STRAGGLER_X, STRAGGLER_Y);
    Press(BUTTON_1);
    WaitForState(SCENE_MAP, MAP_TURN_MENU);
    Shot("straggler-gone");
    Press(BUTTON_2);
    WaitForState(SCENE_MAP, MAP_PLAYER_CURSOR);

    // The worn goblin is 10 HP down; in the enemies' turn its mage heals it.
    CursorTo(WORN_X, WORN_Y);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("worn-goblin");
    EndTheTurn();
    // Pictures of the second turn's opening events, which run from the
    // enemies' phase once no enemy is left to act (on the event thread's
    // frames, while the game loop counts none): the banner shows the turn
    // and the defeat. One look every six frames of either.
    for (int nShot = 0, nLook = 0; nShot < 16 && nLook < 600 && m_Game.State() != MAP_PLAYER_CURSOR; ++nLook) {
        const LONG nFrames = m_Game.Frames();
        ASSERT_TRUE(m_Game.WaitSteps(6)) << m_Game.Why();
        if (m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_ENEMY_PHASE && m_Game.Frames() == nFrames)
            Shot("turn-2-events-" + std::to_string(nShot++));
    }
    WaitForThePlayersTurn();
    CursorTo(WORN_X, WORN_Y);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("worn-goblin-healed");

    // Turn 2: the flying guest reaches the beacon and clears the stage.
    MoveAndWait(2, 14, 4, -2);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == MAP_STAGE_CLEAR; }, TURN_WAIT_MS))
        << m_Game.State() << ": " << m_Game.Why();
    Press(BUTTON_1);
    Press(BUTTON_1);
    ASSERT_NO_FATAL_FAILURE(WaitForScene(SCENE_WORLDMAP, TURN_WAIT_MS));
    // The preparation's eighth row saves into slot 1, on the question's first answer.
    Press(BUTTON_2);
    ASSERT_NO_FATAL_FAILURE(WaitForScene(SCENE_READY));
    Press(VK_DOWN, 7);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return FileExists(File(szSave)); })) << "no save: " << m_Game.Why();
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("save-list");
    m_Game.Program().Terminate();
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
    EXPECT_EQ(ReportErrors(), "");

    ASSERT_NO_FATAL_FAILURE(LoadTheCopy());
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    EXPECT_EQ(CurrentParty().m_vecEnemyMet.At(ENEMY_GOBLIN), 1);
    // The straggler was the one foe felled: the save counts one defeat.
    int32_t nDefeats = 0;
    for (const cPtVal& val : Database.m_vecPtVal)
        if (val.m_szName == "討伐数" && val.m_bShowSaveData)
            nDefeats = val.m_nGValNo;
    ASSERT_GT(nDefeats, 0);
    EXPECT_EQ(CurrentParty().m_vecCommonVal.At(static_cast<size_t>(nDefeats)), 1);
    // The leader's one battle: the experience of a finishing blow on the
    // level-1 goblin, by the project's own rates.
    const cFriend* lpLeader = nullptr;
    for (const cFriend& ally : PartyRoster())
        if (ally.m_szName == "アレン")
            lpLeader = &ally;
    ASSERT_NE(lpLeader, nullptr);
    const cEnemy& goblin = EnemyTable.At(ENEMY_GOBLIN);
    const double dLevels = (goblin.m_nLevel - lpLeader->m_nLevel) * System.m_dExpLevelRate + System.m_nExpBase;
    int nExp = static_cast<int>((CurrentParty().GetExpFactorValue() * System.m_dExpDifficultyRate + 1.0) * dLevels);
    nExp = static_cast<int>(nExp * System.m_dExpFinishRate);
    nExp = nExp * ClassTable.At(lpLeader->m_nClass).m_nExpRate / 100;
    nExp = std::clamp(nExp, System.m_nExpMin, System.m_nExpMax);
    nExp = ScalePercent(nExp, Stage.m_nExpRate);
    ASSERT_GT(nExp, 0);
    EXPECT_EQ(lpLeader->m_nLevel, 1);
    EXPECT_EQ(lpLeader->m_nExp, nExp);
}

TEST_F(MapFightProgram, TheRaiderFallsOnTheWornLeaderAndTheLostStageEndsAtTheTitle)
{
    // On this copy battles are fought in the automatic mode and the party
    // starts the first turn worn down to 1 HP.
    ASSERT_NO_FATAL_FAILURE(LoadTheCopy([] {
        System.m_nBattleMode = 1;
        cEventAct worn;
        worn.m_nKind = EACT_STATUS;
        worn.m_vecInt.assign(16, 0);
        worn.m_vecInt[4] = PARAM_HP;
        worn.m_vecInt[5] = EACT_OP_SET;
        worn.m_vecInt[7] = 1;
        cEvent event;
        event.m_szName = "消耗";
        cEventPage& page = event.m_vecPage[0];
        page.m_nTiming = 0;  // the allies' turn start
        page.m_bTurnA = 1;
        page.m_nTurnAValue = 1;
        page.m_nArea = 1;     // the whole map
        page.m_nSubject = 1;  // every ally
        page.m_nPresence = 0;
        page.m_vecAct = {worn};
        Stage.PlaceEvent(event, 29, 19);
    }));

    ASSERT_NO_FATAL_FAILURE(IntoTheFortAndStart());
    // The leader marches east into the raider's reach and waits there.
    MoveAndWait(1, 8, 4, 0);
    EndTheTurn();
    bool bBattle = false;
    for (int nTurn = 0; nTurn < 3 && m_Game.State() != MAP_GAME_OVER; ++nTurn) {
        ASSERT_TRUE(m_Game.WaitUntil([&] {
            return m_Game.Scene() == SCENE_BATTLE || m_Game.State() == MAP_GAME_OVER ||
                   (m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR);
        }, TURN_WAIT_MS)) << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
        if (m_Game.Scene() == SCENE_BATTLE) {
            if (!bBattle) {
                // Both main skills announced in the status panels of the automatic mode.
                ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == BATTLE_STATE_ANNOUNCE; }, TURN_WAIT_MS))
                    << "no action; at " << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
                ASSERT_TRUE(m_Game.WaitFrames(3));
                Shot("raider-battle");
            }
            bBattle = true;
            ASSERT_NO_FATAL_FAILURE(FightTheBattle());
            ASSERT_TRUE(m_Game.WaitUntil([&] {
                return m_Game.State() == MAP_GAME_OVER ||
                       (m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR);
            }, TURN_WAIT_MS)) << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
        }
        // The raider missed every blow: the leader waits for it once more.
        if (m_Game.State() == MAP_PLAYER_CURSOR)
            EndTheTurn();
    }
    ASSERT_TRUE(bBattle) << "the raider never attacked";
    WaitForState(SCENE_MAP, MAP_GAME_OVER);
    ASSERT_TRUE(m_Game.WaitFrames(5));
    Shot("game-over-wave");
    // Button 1 cuts the wave short; the still picture then waits for it again.
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("game-over-still");
    Press(BUTTON_1);
    ASSERT_NO_FATAL_FAILURE(WaitForScene(SCENE_TITLE));
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
    m_Game.Program().Terminate();
    EXPECT_EQ(ReportErrors(), "");
}

}  // namespace

}  // namespace map_fight_program_test
