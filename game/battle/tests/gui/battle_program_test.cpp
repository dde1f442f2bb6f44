// Whole-program tests on a copy of the bundled project: a training match of the preparation opens the battle scene, which takes commands (manual mode) or fights by main skills with its status panels (automatic mode), and the skip key ends the training back in the preparation.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "game/battle/BattleScene.h"
#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "model/Project.h"
#include "model/System.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace battle_program_test {

namespace {

const WORD BUTTON_1 = 'Z';
const WORD BUTTON_SKIP = 'V';
constexpr DWORD BATTLE_WAIT_MS = 60000;

class BattleProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GenerateProject(m_szDir));
        for (const char* szExe : {"Vantrel2_Game.exe", "Vox.dll"})
            ASSERT_TRUE(CopyFileA(ProgramBesideTests(szExe).c_str(), File(szExe).c_str(), FALSE)) << szExe;
        ASSERT_TRUE(TempFolder::WriteAll(File("System.ini"), "WindowMode=1\r\nVSync=0\r\nFrameRate=20\r\nExit\r\n"));
    }

    // The project's battle mode, written into the copy.
    void SetBattleMode(int nMode)
    {
        char szOld[MAX_PATH];
        GetCurrentDirectoryA(sizeof(szOld), szOld);
        ASSERT_TRUE(SetCurrentDirectoryA(m_szDir.c_str()));
        ASSERT_EQ(LoadProject(0), 1);
        System.m_nBattleMode = nMode;
        EXPECT_EQ(SaveProject(), 1);
        SetCurrentDirectoryA(szOld);
    }

    std::string File(const std::string& szName) const { return m_Folder.File(szName); }
    void Press(WORD wVk, int nTimes = 1) { ASSERT_TRUE(m_Game.Press(wVk, nTimes)) << m_Game.Why(); }

    // From the title through a new game to the preparation's training
    // (tenth row, four up from the first) and its first command: the fight.
    void StartTraining()
    {
        ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_TITLE && m_Game.State() > 0; }));
        ASSERT_TRUE(m_Game.WaitFrames(1));
        Press(BUTTON_1);
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_READY && m_Game.State() > 0; }));
        ASSERT_TRUE(m_Game.WaitFrames(1));
        Press(VK_UP, 4);
        Press(BUTTON_1);
        ASSERT_TRUE(m_Game.WaitFrames(10));
        Press(BUTTON_1);
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_BATTLE && m_Game.State() > 0; },
                                     BATTLE_WAIT_MS))
            << "no battle; at " << m_Game.Scene() << "/" << m_Game.State();
    }

    // With V2_SHOT_DIR set, a picture of the game for a person to look at.
    void Shot(const char* szName) { m_Game.Shot(szName); }

    void SkipBackToPreparation()
    {
        Press(BUTTON_SKIP);
        EXPECT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == SCENE_READY && m_Game.State() > 0; },
                                     BATTLE_WAIT_MS))
            << "still at " << m_Game.Scene() << "/" << m_Game.State();
        EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
    }

    TempFolder m_Folder;
    const std::string m_szDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    GameDriver m_Game;
};

TEST_F(BattleProgram, ManualTrainingTakesTheAttackCommandAndTheSkipKey)
{
    StartTraining();
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == BATTLE_STATE_COMMAND; }, BATTLE_WAIT_MS))
        << "no command menu; at " << m_Game.Scene() << "/" << m_Game.State();
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("g9a-training-command");
    // The first row attacks: the forecast and the target cursor, then the action.
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == BATTLE_STATE_ATTACK; }));
    ASSERT_TRUE(m_Game.WaitFrames(2));
    Shot("g9a-training-target");
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() >= BATTLE_STATE_EFFECT; }, BATTLE_WAIT_MS));
    m_Game.WaitFrames(4);
    Shot("g9a-training-effect");
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() >= BATTLE_STATE_NUMBERS; }, BATTLE_WAIT_MS));
    // The blink of the hit (a third of 30 frames at 20 a second), then the digits rise.
    m_Game.WaitFrames(14);
    Shot("g9a-training-number");
    ASSERT_TRUE(m_Game.WaitUntil([&] {
        return m_Game.State() == BATTLE_STATE_COMMAND || m_Game.State() == BATTLE_STATE_STEP ||
               m_Game.State() == BATTLE_STATE_END;
    }, BATTLE_WAIT_MS));
    SkipBackToPreparation();
}

TEST_F(BattleProgram, AutomaticTrainingFightsByMainSkillsWithStatusPanels)
{
    SetBattleMode(1);
    StartTraining();
    ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.State() == BATTLE_STATE_ANNOUNCE; }, BATTLE_WAIT_MS))
        << "no action; at " << m_Game.Scene() << "/" << m_Game.State();
    ASSERT_TRUE(m_Game.WaitFrames(3));
    Shot("g9a-training-auto");
    SkipBackToPreparation();
}

}  // namespace

}  // namespace battle_program_test
