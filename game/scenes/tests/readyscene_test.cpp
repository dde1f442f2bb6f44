// The battle-preparation scene: main menu rows and refusals, the way to the world map, the roster operations, the party-value line, saving with its refusals, the configuration's wrapping edits and the end of the game.
#include "game/scenes/ReadyScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "game/ddstub/DDStub.h"
#include "game/scenes/tests/MenuSceneWorld.h"
#include "model/Database.h"
#include "model/TestPlay.h"
#include "test_support/Bytes.h"

namespace readyscene_test {

namespace {

// Runs the preparation scene frame by frame from its opening and follows its main menu into
// saving, the configuration, the end question and the change to another scene. The menu's commands
// come from the global settings, and the party, save files and SceneManager are shared too, so the
// tests set what they need before opening a scene and check these globals afterwards. The roster
// functions and the party-value text are called directly, without a scene. The configuration cases
// reuse the same fixture with a table of start values and keys.
class ReadySceneTest : public MenuSceneWorld
{
protected:
    // The words must be sized before entries 17 to 20 are written. 17 and 18 are the two answers
    // of the save question, 19 and 20 those of the end question.
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        System.m_vecWord.resize(32);
        System.m_vecWord[17] = "セーブする";
        System.m_vecWord[18] = "やっぱりやめる";
        System.m_vecWord[19] = "終了する";
        System.m_vecWord[20] = "やっぱりやめる";
        CurrentParty().m_vecBgm.assign(5, 0);
    }

    void TearDown() override
    {
        // The write limit outlives a test, so it is lifted here as well; a test that stops early
        // must not make later tests fail to write.
        SetDataFileWriteLimit(-1);
        MenuSceneWorld::TearDown();
    }

    // Message boxes and sounds from the opening are dropped, so that a test counts only what its
    // own presses cause.
    void Open(cReadyScene& scene)
    {
        RunUntilState(scene, READY_MAIN_MENU);
        Boxes().Clear();
        ClearSounds();
    }

    // Moves the main-menu cursor to the row of command k (all commands enabled) and confirms.
    static void Choose(cReadyScene& scene, int k)
    {
        for (int i = 0; i < k; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
    }

    static int Row() { return GameCursor().GetCurrent()->nCellY; }
};

TEST_F(ReadySceneTest, OnlyTheMoveCommandLeadsToTheWorldMap)
{
    // With one command left enabled the menu has a single row, and moving down stays on row 0
    // although the command's number is 8.
    for (size_t i = 0; i < System.m_ReadyCmd.size(); ++i)
        System.m_ReadyCmd[i].m_bEnable = i == 8;
    cReadyScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    EXPECT_EQ(Row(), 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, READY_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_WORLDMAP);
    // Choosing only notes the next scene; the manager's current type changes once the fade-out has
    // run to its end at state -1.
    RunUntilState(scene, -1);
    EXPECT_EQ(SceneManager.m_nCurrentType, SCENE_WORLDMAP);
    EXPECT_EQ(SceneManager.m_nPrevType, SCENE_READY);

    // Button 2 in the main menu leaves too, but with the cancel sound.
    cReadyScene again;
    Open(again);
    Press(again, 0, SCENE_BUTTON_2);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_CANCEL}));
    EXPECT_EQ(again.m_nState, READY_FADE_OUT);
}

TEST_F(ReadySceneTest, TestPlayOptionEnablesTraining)
{
    // Switched off in the settings, so only the test-play option can turn the command on; 1 and 2
    // both do, 0 does not.
    System.m_ReadyCmd[READY_CMD_TRAINING].m_bEnable = 0;
    bTestPlay = 1;
    for (int nOption : {0, 1, 2}) {
        TestPlay.m_nTrainingOption = nOption;
        // A new scene for each option, because one frame after its start is where the command's
        // flag is read.
        cReadyScene scene;
        RunSceneFrames(scene, {}, 1);
        EXPECT_EQ(scene.m_Cmd[READY_CMD_TRAINING].m_bEnable, nOption != 0) << nOption;
    }
}

TEST_F(ReadySceneTest, EmptyRecruitAndFallenListsAreRefused)
{
    cReadyScene scene;
    Open(scene);
    // The cursor is reset before each command, since Choose counts from the top row; after the
    // first refusal it would still stand further down.
    for (int k : {READY_CMD_SCOUT, READY_CMD_REVIVE}) {
        ClearSounds();
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        Choose(scene, k);
        EXPECT_EQ(Sounds().back(), SE_BUZZER) << k;
        EXPECT_EQ(scene.m_nState, READY_MAIN_MENU) << k;
    }
}

TEST_F(ReadySceneTest, OpeningLoadsThePreparationsBackgroundPicture)
{
    const VECTOR_CLASS<cEdBack> vOldBack = Database.m_vecBack;
    // Three entries make the index 2 set as the scene's background valid.
    Database.m_vecBack.resize(3);
    Database.m_vecBack[2].m_nDrawType = 1;  // a picture
    Database.m_vecBack[2].m_szPath = "image\\back\\Ready_Room.png";
    System.m_nReadyBack = 2;
    // Forgets pictures loaded earlier, so that the path can only come from this opening.
    DDStubClearCalls();
    cReadyScene scene;
    Open(scene);
    const std::vector<std::string> vLoaded = DDStubLoadedPictures();
    EXPECT_NE(std::find(vLoaded.begin(), vLoaded.end(), "image\\back\\Ready_Room.png"), vLoaded.end())
        << testing::PrintToString(vLoaded);
    Database.m_vecBack = vOldBack;
}

TEST_F(ReadySceneTest, EveryCommandTakenSoundsTheDecision)
{
    for (int k = 0; k < static_cast<int>(System.m_ReadyCmd.size()); ++k) {
        if (k == READY_CMD_SCOUT || k == READY_CMD_REVIVE)
            continue;  // refused above while their lists are empty
        // Each command leaves the main menu, so the next one needs a new scene.
        cReadyScene scene;
        Open(scene);
        Choose(scene, k);
        ASSERT_FALSE(Sounds().empty()) << k;
        // Only the last sound matters, as moving down the menu sounds before it.
        EXPECT_EQ(Sounds().back(), SE_DECIDE) << k;
        EXPECT_NE(scene.m_nState, READY_MAIN_MENU) << k;
    }
}

TEST_F(ReadySceneTest, RosterOperations)
{
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    roster[0] = MakeAlly(CLASS_FIGHTER, "アレン");
    roster[0].m_nNo = 0;
    roster[0].m_bPlaced = 1;
    roster[9] = MakeAlly(CLASS_MAGE, "リナ");
    roster[9].m_nNo = 0;
    roster[12] = MakeAlly(CLASS_MAGE, "リナ");
    roster[12].m_nNo = 1;
    EXPECT_EQ(FindLeaderIndex(), -1);
    roster[12].m_bLeader = 1;
    EXPECT_EQ(FindLeaderIndex(), 12);
    // roster[0] has the number 0 as well, but it is placed, so the search passes over it to slot
    // 9.
    EXPECT_EQ(FindUnplacedUnitById(0), &roster[9]);
    EXPECT_EQ(FindUnplacedUnitById(3), nullptr);
    // The roster has 8 cells to a row, so cell (1, 1) is slot 1 * 8 + 1 = 9. A cell over an empty
    // slot gives null.
    EXPECT_EQ(GetRosterUnitAtCursor(CURSOR_ENTRY{1, 1, 0, 0}), &roster[9]);
    EXPECT_EQ(GetRosterUnitAtCursor(CURSOR_ENTRY{2, 1, 0, 0}), nullptr);

    ClearDrawn();
    DrawLeaderPanel(Screen(), 208, 192, 0);
    EXPECT_EQ(CurrentParty().m_bShowSkillIcon, 0);  // manual battle mode
}

TEST_F(ReadySceneTest, PartyValueLineTakesTheShownValues)
{
    Database.m_vecPtVal[0].m_szName = "所持金";
    Database.m_vecPtVal[0].m_szUnit = "G";
    Database.m_vecPtVal[0].m_bShowStatus = 1;
    Database.m_vecPtVal[2].m_bShowStatus = 1;
    SetPartyValue(VAL_MONEY, 120);
    SetPartyValue(VAL_DIFFICULTY, 3);
    // Only values flagged for display appear, each with its name, number and unit text, and two
    // spaces between them. The difficulty has no unit after its 3.
    EXPECT_EQ(PartyValuesText(), "所持金 120G  難易度 3");
}

TEST_F(ReadySceneTest, SaveListOpensOnTheLastSlotAndSavesAfterTheQuestion)
{
    // Slots count from 0 and file names from 1, so slot 30 is SaveData31.dat and slot 31 is
    // SaveData32.dat.
    CurrentParty().m_nLastSlot = 30;
    cReadyScene scene;
    Open(scene);
    Choose(scene, 7);
    ASSERT_EQ(scene.m_nState, READY_SAVE);
    EXPECT_EQ(Row(), 30);
    // The list must have scrolled so that row 30 lies within the rows shown.
    EXPECT_LE(scene.m_nListTop, 30);
    EXPECT_GT(scene.m_nListTop + scene.m_nListRows, 30);
    // "やっぱりやめる" writes nothing.
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, 2);
    // The question opens on its second answer, so confirming at once writes nothing.
    EXPECT_EQ(Row(), 1);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(GetFileAttributesA("user_data\\SaveData31.dat"), INVALID_FILE_ATTRIBUTES);
    // Down to slot 31, then "セーブする".
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds().back(), SE_SAVE);
    EXPECT_NE(GetFileAttributesA("user_data\\SaveData32.dat"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CurrentParty().m_nLastSlot, 31);
    EXPECT_EQ(SaveFileInfoTable()[31].m_bExist, 1);
    EXPECT_EQ(scene.m_nSubState, 1);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Row(), 7);
}

TEST_F(ReadySceneTest, NewerSaveIsKeptAndAFailedSaveSaysSo)
{
    ASSERT_EQ(SaveGame(0), 1);
    std::string strNewer = TempFolder::ReadAll("user_data\\SaveData01.dat");
    // Overwrites the first four bytes with 300 in little-endian order, which marks the file as a
    // newer save, and keeps the rest as written.
    strNewer.replace(0, 4, Le32(300));
    ASSERT_TRUE(TempFolder::WriteAll("user_data\\SaveData01.dat", strNewer));
    CurrentParty().m_nLastSlot = 0;
    cReadyScene scene;
    Open(scene);
    Choose(scene, 7);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    ASSERT_EQ(Boxes().Texts().size(), 1u);
    // Compares the whole file, so even a partly overwritten save would be noticed.
    EXPECT_EQ(TempFolder::ReadAll("user_data\\SaveData01.dat"), strNewer);

    // Slot 2 with the disk full: a message, no save sound, the slot stays empty.
    Boxes().Clear();
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    // Set only around the confirming press, so that the limit meets this save and no other write
    // of the test.
    SetDataFileWriteLimit(16);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    SetDataFileWriteLimit(-1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    ASSERT_EQ(Boxes().Texts().size(), 1u);
    EXPECT_EQ(GetFileAttributesA("user_data\\SaveData02.dat"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(SaveFileInfoTable()[1].m_bExist, 0);
    // The failed save must not move the remembered slot from 0 to 1.
    EXPECT_EQ(CurrentParty().m_nLastSlot, 0);
}

struct CONFIG_CASE
{
    const char* szName;
    int nItem;
    int nStart;
    uint16_t wDir;
    int nResult;
};

class ConfigWrapTest : public ReadySceneTest, public ::testing::WithParamInterface<CONFIG_CASE> {};

TEST_P(ConfigWrapTest, EditsWrapWithinTheItemsRange)
{
    const CONFIG_CASE& c = GetParam();
    cParty& party = CurrentParty();
    // In the order of the configuration's rows, so nItem serves both as index here and as the
    // number of presses down to the item.
    int32_t* apValue[4] = {party.GetExpFactorRef(), &party.m_nWindowHue, &party.m_nWindowSat, &party.m_nWindowVal};
    *apValue[c.nItem] = c.nStart;
    cReadyScene scene;
    Open(scene);
    Choose(scene, 10);
    ASSERT_EQ(scene.m_nState, READY_CONFIG);
    for (int i = 0; i < c.nItem; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    // Sub-state 3 is the editing of one item; the cursor keys now change its value instead of the
    // row.
    ASSERT_EQ(scene.m_nSubState, 3);
    Press(scene, c.wDir, 0);
    // The edit shows in the party at once, before it is confirmed, which is why button 2 has to
    // put the start value back.
    EXPECT_EQ(*apValue[c.nItem], c.nResult);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(*apValue[c.nItem], c.nStart);  // cancel restores
    EXPECT_EQ(scene.m_nSubState, 1);
    EXPECT_EQ(Row(), c.nItem);
}

// Up and down change a value by 1, left and right by 10. A step past one end lands exactly on the
// other end and carries no remainder: hue 355 + 10 gives 0 and not 5, hue 5 - 10 gives 359, and
// saturation -250 - 10 gives 255.
const CONFIG_CASE ConfigCases[] = {
    {"HueUpFromTop", 1, 359, CURSOR_KEY_UP, 0},       {"HueRightPastTop", 1, 355, CURSOR_KEY_RIGHT, 0},
    {"HueLeftPastZero", 1, 5, CURSOR_KEY_LEFT, 359},  {"SatLeftFromZero", 2, 0, CURSOR_KEY_LEFT, -10},
    {"SatLeftPastBottom", 2, -250, CURSOR_KEY_LEFT, 255}, {"DifficultyUpFromMax", 0, 10, CURSOR_KEY_UP, 0},
    {"OpacityDown", 3, 200, CURSOR_KEY_DOWN, 199},
};
INSTANTIATE_TEST_SUITE_P(Cases, ConfigWrapTest, ::testing::ValuesIn(ConfigCases),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(ReadySceneTest, ConfirmedColourStays)
{
    cReadyScene scene;
    Open(scene);
    Choose(scene, 10);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_RIGHT, 0);
    // Button 1 ends the edit and keeps the value; the button 2 pressed later only leaves the item
    // list.
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(CurrentParty().m_nWindowHue, 10);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Row(), 10);
}

TEST_F(ReadySceneTest, EndQuestionOpensOnItsSecondLine)
{
    cReadyScene scene;
    Open(scene);
    Choose(scene, 12);
    ASSERT_EQ(scene.m_nState, READY_END_GAME);
    // Confirming at once takes the second line, which returns to the main menu with the cursor
    // still on the command.
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Row(), 12);
    Press(scene, 0, SCENE_BUTTON_1);
    // One row up is the answer that ends the game, which fades out to the title scene.
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, READY_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_TITLE);
    RunUntilState(scene, -1);
    EXPECT_EQ(SceneManager.m_nCurrentType, SCENE_TITLE);
}

}  // namespace

}  // namespace readyscene_test
