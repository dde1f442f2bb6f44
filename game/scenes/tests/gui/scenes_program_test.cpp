// Whole-program test on a copy of the bundled project: the real game played by held keys from its title through the options, a new game, the preparation and the world map, a save, the end of the game and the title's exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/GameWindow.h"
#include "game/scenes/Party.h"
#include "game/scenes/SaveData.h"
#include "test_support/Bytes.h"
#include "test_support/KeyInput.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD WAIT_MS = 20000;
// Long enough for a scene's fade-out and the next one's fade-in, during
// which keys are not read.
constexpr DWORD SCENE_CHANGE_MS = 3000;
// The game reads the keys once a frame and repeats a direction held for six
// frames (set for 20 frames a second; it may draw up to about 30): a key held
// this long is read once from about seven frames a second upwards. Below
// that, keys are lost and the run fails at the next file it waits for.
constexpr DWORD KEY_HOLD_MS = 150;
constexpr DWORD KEY_GAP_MS = 300;

const WORD BUTTON_1 = 'Z';
const WORD BUTTON_2 = 'X';

class ScenesProgram : public ::testing::Test
{
protected:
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
    void TearDown() override
    {
        if (m_Game.IsRunning())
            m_Game.Terminate();
    }

    std::string File(const std::string& szName) const { return m_Folder.File(szName); }
    // Waits for the condition while the game runs; a box it shows is answered and recorded.
    bool WaitUntil(const std::function<bool()>& fnCondition)
    {
        return PumpUntil([&] {
            m_Game.AnswerBoxes(IDOK);
            return fnCondition() || !m_Game.IsRunning();
        }, WAIT_MS, 50) && m_Game.IsRunning();
    }
    // Presses a key nTimes and lets the scene take the last one in.
    void Press(WORD wVk, int nTimes = 1)
    {
        SetForegroundWindow(m_hGame);
        for (int i = 0; i < nTimes; ++i)
            HoldKey(wVk, KEY_HOLD_MS, KEY_GAP_MS);
    }
    // Button 1 on a command that changes the scene, and the change's time.
    void ChooseAndWait(WORD wVk = BUTTON_1)
    {
        Press(wVk);
        PumpFor(SCENE_CHANGE_MS);
    }

    TempFolder m_Folder;
    const std::string m_szDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    ProgramRunner m_Game;
    HWND m_hGame = nullptr;
};

TEST_F(ScenesProgram, TitleOptionsNewGamePreparationWorldMapSaveEndAndExit)
{
    ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir));
    m_hGame = m_Game.WaitForWindow(GAME_WINDOW_CLASS, nullptr, START_TIMEOUT_MS);
    ASSERT_TRUE(m_hGame);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hGame) != 0; }));
    SetForegroundWindow(m_hGame);
    PumpFor(SCENE_CHANGE_MS);

    // Title: the third row opens the options. The sound-effect volume, one
    // step up from the start value 7, is written when they are left.
    Press(VK_DOWN, 2);
    ChooseAndWait();
    Press(VK_DOWN);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    ChooseAndWait(BUTTON_2);
    const std::string szOption = File("user_data\\Option.dat");
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(szOption).size() == 12; })) << "no Option.dat";
    EXPECT_EQ(TempFolder::ReadAll(szOption), Le32(262) + Le32(1) + Le32(8));

    // Back on the title with the cursor on the options: up to a new game,
    // which opens the preparation; button 2 there leads to the world map.
    Press(VK_UP, 2);
    ChooseAndWait();
    ChooseAndWait(BUTTON_2);
    // The world map's cursor starts at the crossing (9, 7); three cells west
    // stands the gate, a wall, which stops every further step.
    Press(VK_LEFT, 5);
    ChooseAndWait(BUTTON_2);

    // The preparation's eighth row saves: the slot list opens on slot 1, the
    // question on its second answer.
    Press(VK_DOWN, 7);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    EXPECT_STREQ(szSave, "user_data\\SaveData01.dat");
    ASSERT_TRUE(WaitUntil([&] { return FileExists(File(szSave)); })) << "no save";
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    EXPECT_EQ(CurrentParty().m_nWorldX, 6);
    EXPECT_EQ(CurrentParty().m_nWorldY, 7);
    EXPECT_EQ(CurrentParty().m_nLastSlot, 0);

    // Back in the menu, its last row ends the game: to the title, whose
    // fourth row ends the program.
    Press(BUTTON_2);
    Press(VK_DOWN, 5);
    Press(BUTTON_1);
    Press(VK_UP);
    ChooseAndWait();
    Press(VK_DOWN, 3);
    Press(BUTTON_1);
    EXPECT_EQ(m_Game.WaitExit(WAIT_MS), 0);
    EXPECT_TRUE(m_Game.BoxTexts().empty()) << m_Game.BoxTexts()[0];
}

}  // namespace
