// Whole-program test on a copy of the bundled project: the real game played by held keys from its title through the options, a new game, the preparation and the world map, a save, the end of the game and the title's exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/GameTables.h"
#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/SaveData.h"
#include "model/Chara.h"
#include "model/System.h"
#include "test_support/Bytes.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace scenes_program_test {

namespace {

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

    std::string File(const std::string& szName) const { return m_Folder.File(szName); }
    // Presses keys and stops the case when the game no longer runs.
    void Press(WORD wVk, int nTimes = 1) { ASSERT_TRUE(m_Game.Press(wVk, nTimes)) << m_Game.Why(); }
    // A picture of the game once the frames after the last key have been drawn.
    void Look(const char* szName)
    {
        ASSERT_TRUE(m_Game.WaitFrames(2));
        m_Game.Shot(szName);
    }
    // The scene shown after its fade-in (any state past it).
    void WaitForScene(int nType)
    {
        ASSERT_TRUE(m_Game.WaitUntil([&] { return m_Game.Scene() == nType && m_Game.State() > 0; }))
            << "scene " << nType << " did not come; at " << m_Game.Scene() << "/" << m_Game.State() << ": "
            << m_Game.Why();
        ASSERT_TRUE(m_Game.WaitFrames(1));
    }

    TempFolder m_Folder;
    const std::string m_szDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    GameDriver m_Game;
};

TEST_F(ScenesProgram, TitleOptionsNewGamePreparationWorldMapSaveEndAndExit)
{
    ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
    WaitForScene(SCENE_TITLE);

    // Title: the third row opens the options. The sound-effect volume, one
    // step up from the start value 7, is written when they are left.
    Press(VK_DOWN, 2);
    Press(BUTTON_1);
    WaitForScene(SCENE_OPTION);
    Press(VK_DOWN);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    Press(BUTTON_2);
    WaitForScene(SCENE_TITLE);
    const std::string szOption = File("user_data\\Option.dat");
    ASSERT_TRUE(m_Game.WaitUntil([&] { return TempFolder::ReadAll(szOption).size() == 12; })) << "no Option.dat: " << m_Game.Why();
    EXPECT_EQ(TempFolder::ReadAll(szOption), Le32(262) + Le32(1) + Le32(8));

    // Back on the title with the cursor on the options: up to a new game,
    // which opens the preparation; button 2 there leads to the world map.
    Press(VK_UP, 2);
    Press(BUTTON_1);
    WaitForScene(SCENE_READY);
    Press(BUTTON_2);
    WaitForScene(SCENE_WORLDMAP);
    // The world map's cursor starts at the crossing (9, 7); three cells west
    // stands the gate, a wall, which stops every further step.
    Press(VK_LEFT, 5);
    Press(BUTTON_2);
    WaitForScene(SCENE_READY);

    // The preparation's eighth row saves: the slot list opens on slot 1, the
    // question on its second answer.
    Press(VK_DOWN, 7);
    m_Game.Shot("preparation-save-row");
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    EXPECT_STREQ(szSave, "user_data\\SaveData01.dat");
    ASSERT_TRUE(m_Game.WaitUntil([&] { return FileExists(File(szSave)); })) << "no save: " << m_Game.Why();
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
    Press(BUTTON_1);
    WaitForScene(SCENE_TITLE);
    Press(VK_DOWN, 3);
    m_Game.Press(BUTTON_1);
    EXPECT_EQ(m_Game.Program().WaitExit(GameDriver::WAIT_MS), 0);
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

// A training battle of a new game: side 2 set to the goblin of the enemy
// list, the battle ended by its skip key, the preparation found again in
// its training menu (the scene kept over the battle), and the training
// record saved with the entry chosen.
TEST_F(ScenesProgram, TrainingBattleAgainstAnEnemyAndBackToTheTrainingMenu)
{
    const WORD BUTTON_4 = 'V';
    ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
    WaitForScene(SCENE_TITLE);
    Press(BUTTON_1);
    WaitForScene(SCENE_READY);
    Press(VK_DOWN, READY_CMD_TRAINING);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_TRAINING));
    Look("training-menu");

    // "エントリー２", "敵", the goblin (the one enemy always offered), "エントリー".
    Press(VK_DOWN, 2);
    Press(BUTTON_1);
    Look("training-entry");
    Press(VK_DOWN);
    Press(BUTTON_1);
    Look("training-enemies");
    Press(BUTTON_1);
    Look("training-confirm");
    Press(BUTTON_1);
    // Back on the menu's row "エントリー２": the goblin's skills, then the
    // land one step down from random (the last land), put back with button 2.
    Press(BUTTON_1);
    Press(VK_DOWN, 2);
    Press(BUTTON_1);
    Look("training-skills");
    Press(BUTTON_2);
    Press(BUTTON_2);
    Press(VK_DOWN);
    Press(BUTTON_1);
    Press(VK_DOWN);
    Look("training-land");
    Press(BUTTON_2);
    // "戦闘開始" three rows up.
    Press(VK_UP, 3);
    Press(BUTTON_1);
    WaitForScene(SCENE_BATTLE);
    ASSERT_TRUE(m_Game.WaitFrames(30));
    Look("training-battle");
    Press(BUTTON_4);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_TRAINING)) << "at " << m_Game.Scene() << "/" << m_Game.State();
    // The fade-in of the way back takes its frames before the menu reads keys.
    ASSERT_TRUE(m_Game.WaitFrames(60));
    Look("training-back");
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_MAIN_MENU));

    // The main menu stands on "トレーニング"; "セーブ" is two rows up.
    Press(VK_UP, 2);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return FileExists(File(szSave)); })) << "no save: " << m_Game.Why();
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    const cTraining& rec = CurrentParty().m_Training;
    EXPECT_EQ(rec.m_bTrainEnemy[0], 0);
    EXPECT_EQ(rec.m_nTrainSide[0], 0);
    EXPECT_EQ(rec.m_bTrainEnemy[1], 1);
    EXPECT_EQ(rec.m_nTrainSide[1], 0);
    m_Game.Program().Terminate();
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

// What a player keeps across a restart: a sword skill bought in the shop
// and set into the first unit's first slot, the stock it left and the money.
// The continued game is saved into the second slot and compared.
TEST_F(ScenesProgram, ShopSkillSetIntoASlotSurvivesSaveRestartAndContinue)
{
    constexpr int SWORD = 0;
    constexpr int DOUBLE_CUT = 2;   // the first goods row, 150 a piece
    constexpr int START_MONEY = 1500;
    ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
    WaitForScene(SCENE_TITLE);
    Press(BUTTON_1);
    WaitForScene(SCENE_READY);

    // The third menu row is the shop: buy one of the first goods, leave.
    Press(VK_DOWN, 2);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_SHOP));
    Press(BUTTON_1);
    Press(BUTTON_1);
    Look("shop-quantity");
    Press(BUTTON_1);
    Press(BUTTON_2);
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_MAIN_MENU));
    // The first row sets skills: the first unit, its first sword slot, learn,
    // the third stock row (the start gave two sword skills before the bought one).
    Press(VK_UP, 2);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_SKILL_SETTING));
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_DOWN, 2);
    Look("skill-stock");
    Press(BUTTON_1);
    Look("skill-set");
    Press(BUTTON_2);
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_MAIN_MENU));

    // Saved into slot 1 (the list opens on it, the question on its second answer).
    Press(VK_DOWN, 7);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return FileExists(File(szSave)); })) << "no save: " << m_Game.Why();
    ASSERT_TRUE(m_Game.WaitFrames(2));
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    const cFriend first = PartyRoster()[0];
    const cParty saved = CurrentParty();
    const int nMoney = CurrentParty().GetMoney();   // read while its values are bound
    EXPECT_EQ(first.m_szName, "アレン");
    EXPECT_EQ(first.m_vecAcqSkill.At(SWORD).At(0).m_nSkill, DOUBLE_CUT);
    EXPECT_EQ(nMoney, START_MONEY - 150);
    EXPECT_EQ(saved.GetStockCount(SWORD, DOUBLE_CUT), 0);
    m_Game.Program().Terminate();
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];

    // Started again: the title's second row continues the newest save, into
    // the preparation, which saves what it holds into slot 2.
    GameDriver again;
    ASSERT_TRUE(again.Start(File("Vantrel2_Game.exe"), m_szDir)) << again.Why();
    ASSERT_TRUE(again.WaitUntil([&] { return again.Scene() == SCENE_TITLE && again.State() > 0; }));
    ASSERT_TRUE(again.WaitFrames(1));
    for (WORD wVk : {WORD(VK_DOWN), BUTTON_1, BUTTON_1})
        ASSERT_TRUE(again.Press(wVk));
    ASSERT_TRUE(again.WaitUntil([&] { return again.Scene() == SCENE_READY && again.State() > 0; }));
    ASSERT_TRUE(again.WaitFrames(1));
    ASSERT_TRUE(again.Press(VK_DOWN, 7));
    for (WORD wVk : {BUTTON_1, WORD(VK_DOWN), BUTTON_1, WORD(VK_UP), BUTTON_1})
        ASSERT_TRUE(again.Press(wVk));
    GetSaveFileName(szSave, 1);
    ASSERT_TRUE(again.WaitUntil([&] { return FileExists(File(szSave)); })) << "no second save: " << again.Why();
    ASSERT_TRUE(again.WaitFrames(2));
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    EXPECT_EQ(PartyRoster()[0].m_szName, first.m_szName);
    EXPECT_EQ(PartyRoster()[0].m_vecAcqSkill.At(SWORD).At(0).m_nSkill, DOUBLE_CUT);
    const cParty& continued = CurrentParty();
    EXPECT_EQ(continued.GetMoney(), nMoney);
    ASSERT_EQ(continued.m_vecStock.size(), saved.m_vecStock.size());
    for (size_t nList = 0; nList < saved.m_vecStock.size(); ++nList) {
        const VECTOR_CLASS<cHasSkill>& was = saved.m_vecStock[nList];
        const VECTOR_CLASS<cHasSkill>& is = continued.m_vecStock[nList];
        ASSERT_EQ(is.size(), was.size()) << nList;
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_EQ(is[i].m_nSkill, was[i].m_nSkill) << nList << " " << i;
            EXPECT_EQ(is[i].m_nCount, was[i].m_nCount) << nList << " " << i;
        }
    }
    again.Program().Terminate();
    EXPECT_TRUE(again.Program().BoxTexts().empty()) << again.Program().BoxTexts()[0];
}

// The paid unit commands and the help of a new game: the mercenary hired
// (he stays on offer), reviving refused with nobody fallen, the mercenary
// released again, the help read page by page (the moves, then the end of a
// turn); the save holds the money after the price and the release value,
// and the emptied slot.
TEST_F(ScenesProgram, ScoutReleaseAndHelpInThePreparation)
{
    constexpr int MERCENARY = 4;
    constexpr int START_MONEY = 1500;
    const int nLevel = FriendTable.At(MERCENARY).m_nLevel;
    const int nPrice = System.m_nScoutCost + System.m_nScoutCostPerLevel * nLevel;
    const int nValue = System.m_nReleasePrice + System.m_nReleasePricePerLevel * nLevel;
    ASSERT_TRUE(m_Game.Start(File("Vantrel2_Game.exe"), m_szDir)) << m_Game.Why();
    WaitForScene(SCENE_TITLE);
    Press(BUTTON_1);
    WaitForScene(SCENE_READY);

    Press(VK_DOWN, READY_CMD_SCOUT);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_SCOUT));
    Look("scout-list");
    Press(BUTTON_1);
    Look("scout-confirm");
    Press(VK_UP, 2);
    Press(BUTTON_1);
    Look("scout-skills");
    Press(BUTTON_2);
    Press(VK_DOWN);
    Press(BUTTON_1);
    Look("scout-hired");
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_MAIN_MENU));
    Press(VK_DOWN);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFrames(2));
    EXPECT_EQ(m_Game.State(), READY_MAIN_MENU);

    // Release: the third roster cell holds the mercenary.
    Press(VK_DOWN);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_RELEASE));
    Press(VK_RIGHT, 2);
    Press(BUTTON_1);
    Press(VK_UP);
    Look("release-confirm");
    Press(BUTTON_1);
    Look("release-done");
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_MAIN_MENU));

    // Help: the first category, its first title, both of its pages.
    Press(VK_DOWN, 5);
    Press(BUTTON_1);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_HELP));
    Look("help-categories");
    Press(BUTTON_1);
    Look("help-titles");
    Press(BUTTON_1);
    Look("help-page-1");
    Press(BUTTON_1);
    Look("help-page-2");
    Press(BUTTON_1);
    // The third title tells how a turn ends, on two pages.
    Press(VK_DOWN, 2);
    Press(BUTTON_1);
    Look("help-turn-end");
    Press(BUTTON_1);
    Look("help-turn-end-2");
    Press(BUTTON_1);
    Press(BUTTON_2);
    Press(BUTTON_2);
    ASSERT_TRUE(m_Game.WaitFor(SCENE_READY, READY_MAIN_MENU));

    // "セーブ" four rows up.
    Press(VK_UP, 4);
    Press(BUTTON_1);
    Press(BUTTON_1);
    Press(VK_UP);
    Press(BUTTON_1);
    char szSave[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szSave, 0);
    ASSERT_TRUE(m_Game.WaitUntil([&] { return FileExists(File(szSave)); })) << "no save: " << m_Game.Why();
    ASSERT_TRUE(m_Game.WaitFrames(2));
    ASSERT_EQ(LoadGameFile(File(szSave).c_str()), 1);
    EXPECT_EQ(CurrentParty().GetMoney(), START_MONEY - nPrice + nValue);
    EXPECT_EQ(PartyRoster()[2].m_nClass, 0);
    EXPECT_NE(PartyRoster()[0].m_nClass, 0);
    EXPECT_NE(PartyRoster()[1].m_nClass, 0);
    bool bOffered = false;
    for (const cFriend& recruit : CurrentParty().m_vecRecruit) {
        bOffered |= recruit.m_nNo == MERCENARY;
        // Each recruit bears a name drawn for it, none of the starting units'.
        EXPECT_NE(recruit.m_szName, FriendTable.At(static_cast<size_t>(recruit.m_nNo)).m_szName);
        EXPECT_NE(recruit.m_szName.rfind("エラー", 0), 0u) << recruit.m_szName;
        for (const cFriend& unit : PartyRoster())
            EXPECT_TRUE(unit.m_nClass == 0 || unit.m_szName != recruit.m_szName) << recruit.m_szName;
    }
    EXPECT_TRUE(bOffered);
    m_Game.Program().Terminate();
    EXPECT_TRUE(m_Game.Program().BoxTexts().empty()) << m_Game.Program().BoxTexts()[0];
}

}  // namespace

}  // namespace scenes_program_test
