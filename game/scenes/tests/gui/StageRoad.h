// Test support for whole-program runs on a copy of the bundled project: the road from the title over the world map into the fort, the placement of the party, moves on the map and the end of a turn, taken by real key presses through GameDriver.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "game/battle/BattleScene.h"
#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "test_support/ProgramRunner.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace stage_road {

inline constexpr WORD BUTTON_1 = 'Z';
inline constexpr WORD BUTTON_2 = 'X';
inline constexpr WORD BUTTON_3 = 'C';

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
    MAP_ENEMY_PHASE = 29,
    MAP_ENEMY_UNIT = 30,
    MAP_STAGE_CLEAR = 34,
    MAP_GAME_OVER = 35,
};

// A change of the copy's project for LoadTheCopy: every blow hits and none
// strikes hard, so that a fight goes as its hit points say. By the project's
// own rates the leader hits the straggler beside the fort's start 86 times
// in 100 and strikes hard 3, the goblin him 94 and 7, 13 HP of his 30 a
// blow: now and then the goblin fells him first.
inline void EveryBlowHitsAndNoneStrikesHard()
{
    for (cSkillList& list : SkillListTable)
        for (cSkill& skill : list.m_vecSkill) {
            skill.m_bWeaponHitRate = 0;
            skill.m_nHitRate = 200;
            skill.m_bAddWeaponCritical = 0;
            skill.m_nCritical = 0;
        }
}

// A fixture over a copy of the bundled project in a scratch folder; the
// pictures it takes on the road are named with the prefix given.
class StageRoad : public ::testing::Test
{
protected:
    explicit StageRoad(const char* szShotPrefix = "stage-") : m_szShotPrefix(szShotPrefix) {}

    void SetUp() override
    {
        ASSERT_TRUE(GenerateProject(m_szDir));
        for (const char* szExe : {"Vantrel2_Game.exe", "Vox.dll"}) {
            ASSERT_TRUE(CopyFileA(ProgramBesideTests(szExe).c_str(), File(szExe).c_str(), FALSE))
                << szExe << " must be built beside the tests";
        }
        // A plain window at the lowest frame rate: the fewest frames to draw.
        ASSERT_TRUE(TempFolder::WriteAll(File("System.ini"), "WindowMode=1\r\nVSync=0\r\nFrameRate=20\r\nExit\r\n"));
    }

    std::string File(const std::string& szName) const { return m_Folder.File(szName); }
    // Reads the copy's project and main stage into the holders; with
    // fnChange, writes both back once it has changed them.
    void LoadTheCopy(const std::function<void()>& fnChange = nullptr)
    {
        char szOld[MAX_PATH];
        GetCurrentDirectoryA(sizeof(szOld), szOld);
        ASSERT_TRUE(SetCurrentDirectoryA(m_szDir.c_str()));
        EditConfig.SetDefaults();
        const int nProject = LoadProject(0);
        const int nStage = Stage.LoadFile(MAIN_STAGE_PATH);
        int nSaved = 1;
        if (fnChange && nProject == 1 && nStage == 1) {
            fnChange();
            nSaved = SaveProject() == 1 && Stage.SaveFile(MAIN_STAGE_PATH) == 1;
        }
        SetCurrentDirectoryA(szOld);
        ASSERT_EQ(nProject, 1);
        ASSERT_EQ(nStage, 1);
        ASSERT_EQ(nSaved, 1);
    }
    void Shot(const std::string& szName) { m_Game.Shot((m_szShotPrefix + szName).c_str()); }
    // Presses keys and stops the case when the game no longer runs.
    void Press(WORD wVk, int nTimes = 1) { ASSERT_TRUE(m_Game.Press(wVk, nTimes)) << m_Game.Why(); }
    void WaitForState(int nType, int nState)
    {
        ASSERT_TRUE(m_Game.WaitFor(nType, nState)) << "scene " << nType << "/" << nState << " did not come; at "
                                                   << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
    }
    // The scene shown after its fade-in (any state past it).
    void WaitForScene(int nType, DWORD dwTimeoutMs = GameDriver::WAIT_MS)
    {
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == nType && m_Game.State() > 0; }, dwTimeoutMs))
            << "scene " << nType << " did not come; at " << m_Game.Scene() << "/" << m_Game.State() << ": "
            << m_Game.Why();
        ASSERT_TRUE(m_Game.WaitFrames(1));
    }
    // One press while an event page may run: the event thread's frames read
    // the key then, the game loop's otherwise. The page shows what it shows
    // for some frames before it reads the next key.
    void TapWhileEventsRun(WORD wVk)
    {
        Press(wVk);
        ASSERT_TRUE(m_Game.WaitSteps(6)) << m_Game.Why();
    }
    // The map cursor onto (x, y). On the free cursor the game tells where
    // its cursor stands, so the fewest presses take it there; elsewhere it
    // goes against the top-left corner first (the cursor stands at most 12
    // cells from the left edge there, but anywhere between the top and the
    // bottom row).
    void CursorTo(int x, int y)
    {
        auto onFreeCursor = [&] {
            return m_Game.Scene() == SCENE_MAP && m_Game.State() == MAP_PLAYER_CURSOR && m_Game.CellX() >= 0;
        };
        auto onTarget = [&] { return onFreeCursor() && m_Game.CellX() == x && m_Game.CellY() == y; };
        if (onFreeCursor()) {
            // The end of an action may set the cursor anew a few frames after
            // the free cursor showed: the cell is checked again once settled.
            for (int nTry = 0; nTry < 3; ++nTry) {
                const int dx = x - m_Game.CellX();
                const int dy = y - m_Game.CellY();
                Press(dx < 0 ? VK_LEFT : VK_RIGHT, dx < 0 ? -dx : dx);
                Press(dy < 0 ? VK_UP : VK_DOWN, dy < 0 ? -dy : dy);
                ASSERT_TRUE(m_Game.WaitFrames(2));
                if (onTarget())
                    return;
            }
            FAIL() << "the cursor stands on (" << m_Game.CellX() << ", " << m_Game.CellY() << "), not on (" << x
                   << ", " << y << ") at state " << m_Game.State();
        }
        Press(VK_LEFT, 12);
        Press(VK_UP, 19);
        Press(VK_RIGHT, x);
        Press(VK_DOWN, y);
    }

    // From the free cursor: the unit on (x, y) moves dx right and dy down
    // (left and up when negative), and its action menu opens there.
    void MoveUnit(int x, int y, int dx, int dy)
    {
        // The end of the last action takes frames before the cursor is free.
        WaitForState(SCENE_MAP, MAP_PLAYER_CURSOR);
        CursorTo(x, y);
        m_Game.WaitFrames(2);
        Shot("cursor-" + std::to_string(x) + "-" + std::to_string(y));
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_MOVE_UNIT);
        Press(dx < 0 ? VK_LEFT : VK_RIGHT, dx < 0 ? -dx : dx);
        Press(dy < 0 ? VK_UP : VK_DOWN, dy < 0 ? -dy : dy);
        Press(BUTTON_1);
    }
    // As MoveUnit, then the action menu's first entry (wait; no enemy stands
    // beside the unit there).
    void MoveAndWait(int x, int y, int dx, int dy)
    {
        MoveUnit(x, y, dx, dy);
        Press(BUTTON_1);
    }

    // A new game from the title, its preparation left for the world map, and
    // the fort entered: east along the road, stepping on it asks, on its
    // second line. Ends when the stage's opening events have led to its
    // placement menu.
    void IntoTheFort()
    {
        ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
        WaitForScene(SCENE_TITLE);
        Press(BUTTON_1);
        WaitForScene(SCENE_READY);
        Press(BUTTON_2);
        WaitForScene(SCENE_WORLDMAP);
        Press(VK_RIGHT, 3);
        Press(VK_UP);
        Press(BUTTON_1);

        // The opening events: the greeting waits for the advance key.
        auto inMenus = [&] { return m_Game.Scene() == SCENE_MAP && m_Game.State() >= MAP_PLACEMENT_MENU; };
        for (int i = 0; i < 20 && !inMenus(); ++i) {
            if (i == 3)
                Shot("stage-opening");
            TapWhileEventsRun(BUTTON_1);
        }
        // The last tap may have reached the menu as well.
        ASSERT_TRUE(m_Game.WaitUntil(inMenus)) << m_Game.Scene() << "/" << m_Game.State() << ": " << m_Game.Why();
        m_Game.WaitFrames(2);
        if (m_Game.State() == MAP_PLACE)
            Press(BUTTON_2);
        WaitForState(SCENE_MAP, MAP_PLACEMENT_MENU);
    }

    // "配置": the roster's first two units onto the start cells of a first
    // attempt, the leader to (1, 8) and the mage to (2, 9), the shade of the
    // forest; back in the placement menu.
    void PlaceTheParty()
    {
        Shot("placement-menu");
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_PLACE);
        Shot("placement-roster");
        Press(BUTTON_1);
        CursorTo(1, 8);
        Press(BUTTON_1);
        Press(BUTTON_2);
        Press(VK_RIGHT);
        Press(BUTTON_1);
        CursorTo(2, 9);
        Press(BUTTON_1);
        Shot("placement-placed");
        Press(BUTTON_2);
        Press(BUTTON_2);
        WaitForState(SCENE_MAP, MAP_PLACEMENT_MENU);
    }

    // "攻略開始" from the placement menu asks on its second line; the first
    // starts the turn, whose first events show the turn number for a second
    // and a half.
    void StartTheStage(bool bLookAtTheRules = false)
    {
        if (bLookAtTheRules) {
            // "ルール" shows the end conditions; button 2 returns to the menu.
            Press(VK_DOWN, 4);
            Press(BUTTON_1);
            WaitForState(SCENE_MAP, MAP_RULES);
            Shot("rules");
            Press(BUTTON_2);
            WaitForState(SCENE_MAP, MAP_PLACEMENT_MENU);
            Press(VK_DOWN);
        } else {
            Press(VK_DOWN, 5);
        }
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_START_CONFIRM);
        Shot("start-confirm");
        Press(VK_UP);
        Press(BUTTON_1);
        ASSERT_TRUE(m_Game.WaitFor(SCENE_MAP, MAP_PLAYER_CURSOR, 30000)) << m_Game.State() << ": " << m_Game.Why();
        Shot("first-turn");
    }

    // A new game into the fort: the opening events, two roster allies placed
    // beside the guest, and the first turn started.
    void IntoTheFortAndStart(bool bLookAtTheRules = false)
    {
        ASSERT_NO_FATAL_FAILURE(IntoTheFort());
        ASSERT_NO_FATAL_FAILURE(PlaceTheParty());
        ASSERT_NO_FATAL_FAILURE(StartTheStage(bLookAtTheRules));
    }

    // From the free cursor: the map menu on an empty cell ends the turn.
    void EndTheTurn()
    {
        WaitForState(SCENE_MAP, MAP_PLAYER_CURSOR);
        CursorTo(0, 0);
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_TURN_MENU);
        Press(VK_DOWN, 3);
        Press(BUTTON_1);
        WaitForState(SCENE_MAP, MAP_TURN_END_CONFIRM);
        Press(VK_UP);
        Press(BUTTON_1);
    }

    // Plays the battle on the screen to its end: the ally's every command is
    // the attack on its opponent, and every result text is read on. Ends
    // once the battle scene has gone; pictures of the first actions'
    // animations (as they start, and as their numbers show) are taken on the
    // way. The battle may last the frames of dwTimeoutMs (GameDriver::FramesIn).
    void FightTheBattle(DWORD dwTimeoutMs = 120000)
    {
        const LONG nStart = m_Game.Steps();
        int nShots = 0;
        for (int nLast = -1; m_Game.Scene() == SCENE_BATTLE;) {
            ASSERT_LT(m_Game.Steps() - nStart, m_Game.FramesIn(dwTimeoutMs)) << "the battle goes on at state "
                                                                              << m_Game.State();
            const int nState = m_Game.State();
            if ((nState == BATTLE_STATE_EFFECT || nState == BATTLE_STATE_NUMBERS) && nLast != nState && nShots < 4)
                Shot("battle-action-" + std::to_string(++nShots));
            nLast = nState;
            if (nState == BATTLE_STATE_COMMAND || nState == BATTLE_STATE_ATTACK || nState == BATTLE_STATE_END)
                Press(BUTTON_1);
            else
                ASSERT_TRUE(m_Game.WaitFrames(1)) << "in the battle at state " << m_Game.State() << ": " << m_Game.Why();
        }
    }

    // The lines of the game's report log that are not of its start-up
    // report (the system and the display): what went wrong in the run.
    std::string ReportErrors() const
    {
        static const char* const STARTUP[] = {
            "App : ",       "OS : ",      "CPU : ",    "Mem Total : ",   "Mem Free : ",       "Vir Total : ",
            "Vir Free : ",  "HD Free : ", "Device ",   "Mode : ",        "Bpp : ",            "DirectX ",
            "TextureMem : ", "---",       "Driver : ", "Description : ", "TextureMaxSize : ", "TextureMaxBlend : ",
            "D3DCAPS",      "D3DPTEXTURECAPS"};
        auto isStartupLine = [](const std::string& strLine) {
            for (const char* szPrefix : STARTUP)
                if (strLine.rfind(szPrefix, 0) == 0)
                    return true;
            // The back buffer's format name, and a row of the format table ("AU-SU○ AU-TE○").
            if (strLine.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos)
                return true;
            return strLine.size() > 5 && strLine.compare(2, 3, "-SU") == 0 && strLine.find("-TE") != std::string::npos;
        };
        std::string strLog = TempFolder::ReadAll(File("Report_Game.txt"));
        std::erase(strLog, '\r');
        std::istringstream log(strLog);
        std::string strErrors, strLine;
        while (std::getline(log, strLine))
            if (!strLine.empty() && !isStartupLine(strLine))
                strErrors += strLine + "\n";
        return strErrors;
    }

    TempFolder m_Folder;
    const std::string m_szDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    GameDriver m_Game;
    std::string m_szShotPrefix;
};

}  // namespace stage_road
