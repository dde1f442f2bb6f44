// Window tests of the world-map editor: opening over the stage editor, painting with a chosen chip, undo, the file commands and the save question.
#include "MainDialogFixture.h"

#include "editor/stage/WorldChipPalette.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/WorldMap.h"
#include "test_support/Bytes.h"

namespace stage_gui_test {
namespace {

const char* const WORLDMAP_FILE = "data\\database\\WorldMap.dat";

// The stage editor with the world-map window open on a 20 x 15 map of ten world chips.
class WorldMapWindowTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("e_image\\ToolBar_WorldPalette.bmp"),
                                         PlainBmp(8, 8, BGR{0x60, 0x50, 0x40})));
        m_OldMap = WorldMap;
        WorldMap = cWorldMap();
        WorldMap.m_vecWorldChip.resize(10);
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_WORLDMAP, 0);
        PumpFor(100);
        ASSERT_NE(World(), nullptr);
        ActivateWorld();
    }
    void TearDown() override
    {
        ReleaseCapture();
        DeleteWnd(&lpDlgWorldMap);
        PumpMessages();
        nEditorMode = EDITOR_MODE_STAGE;
        WorldMapEditState.Reset(WorldMap);
        bWorldMapModified = 0;
        WorldMap = m_OldMap;
        MainDialogFixture::TearDown();
    }
    DLG_WORLDMAP* World() const { return lpDlgWorldMap; }
    void ActivateWorld()
    {
        SetForegroundWindow(World()->m_hWnd);
        SetActiveWindow(World()->m_hWnd);
        SetFocus(World()->m_hWnd);
        PumpFor(50);
    }
    void MoveToWorldCell(int x, int y)
    {
        MoveMouse(World()->m_hWnd, World()->m_nViewX + x * MAP_CELL + MAP_CELL / 2,
                  World()->m_nViewY + y * MAP_CELL + MAP_CELL / 2);
    }
    void ChooseWorldChip(int n)
    {
        ASSERT_NE(lpDlgWorldChip, nullptr);
        MoveMouse(lpDlgWorldChip->m_hWnd, lpDlgWorldChip->m_nViewX + (n % 8) * MAP_CELL + 16,
                  lpDlgWorldChip->m_nViewY + (n / 8) * MAP_CELL + 16);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        ActivateWorld();
    }
    bool WindowOpen() const { return World() && World()->m_hWnd && IsWindow(World()->m_hWnd); }
    void MakeDatabaseFolder()
    {
        MakeProjectFolders();
        ASSERT_TRUE(CreateDirectoryA(m_Folder.File("data\\database").c_str(), nullptr));
    }

    cWorldMap m_OldMap;
};

TEST_F(WorldMapWindowTest, OpeningHidesAndDisablesTheStageEditorInModeTwo)
{
    EXPECT_EQ(nEditorMode, EDITOR_MODE_WORLDMAP);
    EXPECT_FALSE(IsWindowVisible(Main()->m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(Main()->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(World()->m_hWnd));
    ASSERT_NE(lpDlgWorldChip, nullptr);
    EXPECT_TRUE(IsWindowVisible(lpDlgWorldChip->m_hWnd));
    EXPECT_EQ(GetWorldMapWindow(), World()->m_hWnd);
    EXPECT_TRUE(m_Boxes.Texts().empty());
}

TEST_F(WorldMapWindowTest, ThePenPaintsTheChosenChipAndADragIsOneUndoStep)
{
    ChooseWorldChip(3);
    EXPECT_EQ(WorldMapEditState.m_nPltNum, 3);
    MoveToWorldCell(2, 1);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MoveToWorldCell(3, 1);
    MoveToWorldCell(4, 1);
    MouseButton(MOUSEEVENTF_LEFTUP);
    for (int x = 2; x <= 4; ++x)
        EXPECT_EQ(WorldMap.Chip(x, 1), 3) << x;
    EXPECT_EQ(WorldMap.Chip(5, 1), 0);
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    EXPECT_EQ(bWorldMapModified, 1);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_UNDO, 0);
    EXPECT_EQ(WorldMap.Chip(2, 1), 0);
    EXPECT_EQ(WorldMap.Chip(4, 1), 0);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_REDO, 0);
    EXPECT_EQ(WorldMap.Chip(4, 1), 3);
}

TEST_F(WorldMapWindowTest, ARightDragPicksTheBlockThatThePenStampsAgain)
{
    WorldMap.Chip(1, 1) = 2;
    WorldMap.Chip(2, 1) = 5;
    MoveToWorldCell(1, 1);
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MoveToWorldCell(2, 1);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(WorldMapEditState.m_nBlockWidth, 2);
    EXPECT_EQ(WorldMapEditState.m_nBlockHeight, 1);
    EXPECT_EQ(WorldMapEditState.m_nPltNum, -1);
    MoveToWorldCell(6, 4);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(WorldMap.Chip(6, 4), 2);
    EXPECT_EQ(WorldMap.Chip(7, 4), 5);
}

TEST_F(WorldMapWindowTest, SaveWritesTheMapFieldByField)
{
    MakeDatabaseFolder();
    WorldMap.Resize(3, 2);
    WorldMap.m_nCursorX = 1;
    WorldMap.m_nCursorY = 1;
    WorldMap.m_szName = "W";
    WorldMap.m_vecWorldChip.resize(1);
    WorldMap.m_vecWorldChip[0].m_nGraphic = 5;
    WorldMap.m_vecWorldChip[0].m_szName = "grass";
    WorldMap.m_vecTemplate.resize(1);
    WorldMap.m_vecTemplate[0] = cWorldEvent();
    WorldMap.m_vecTemplate[0].m_szName = "T";
    cWorldEvent event;
    event.m_szName = "E";
    event.m_vecPage[0].m_nGraphic = 2;
    event.m_vecPage[0].m_nStageNo = 3;
    event.m_vecPage[0].m_szStageFile = "a.stg2";
    WorldMap.PlaceEvent(event, 1, 0);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE, 0);
    EXPECT_TRUE(m_Boxes.Texts().empty());

    // One page: type, graphic, stage number, then ten more int32 fields
    // (variation variable 1), then the stage name and the stage file.
    auto page = [](int nGraphic, int nStageNo, const char* szFile) {
        ByteBuilder b;
        b.Int(0).Int(nGraphic).Int(nStageNo).Ints(8, 0).Int(1).Int(0).Text("").Text(szFile);
        return b;
    };
    ByteBuilder expected;
    expected.Int(CURRENT_DATA_VERSION).Int(3).Int(2).Int(4).Int(2).Int(1).Int(1).Int(1).Int(0).Text("W").Text("");
    expected.Int(1).Int(0).Int(0).Int(5).Text("grass").Text("");
    expected.Int(8).Ints(8, 0);
    expected.Int(1).Int(1).Int(0).Text("E").Int(1).Append(page(2, 3, "a.stg2"));
    expected.Int(1).Int(0).Int(0).Text("T").Int(1).Append(page(0, 0, ""));
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(WORLDMAP_FILE)), expected.Bytes());
    EXPECT_EQ(bWorldMapModified, 0);
}

TEST_F(WorldMapWindowTest, SaveAndCloseBringsTheStageEditorBackWithoutAQuestion)
{
    MakeDatabaseFolder();
    bWorldMapModified = 1;
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE_CLOSE, 0);
    PumpFor(100);
    EXPECT_TRUE(m_Boxes.Texts().empty());
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(nEditorMode, EDITOR_MODE_STAGE);
    EXPECT_TRUE(IsWindowVisible(Main()->m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(Main()->m_hWnd));
    EXPECT_EQ(GetFileAttributesA(m_Folder.File(WORLDMAP_FILE).c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

TEST_F(WorldMapWindowTest, AFailedSaveSaysSoAndNeitherSaveAndCloseNorTheQuestionCloses)
{
    // No data\database folder: the file cannot be written.
    bWorldMapModified = 1;
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE_CLOSE, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_NE(m_Boxes.Texts()[0].find(WORLDMAP_FILE), std::string::npos);
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(bWorldMapModified, 1);
    m_Boxes.Clear();
    m_Boxes.Answer(IDYES);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 2u);
    EXPECT_NE(m_Boxes.Texts()[1].find(WORLDMAP_FILE), std::string::npos);
    EXPECT_TRUE(WindowOpen());
}

TEST_F(WorldMapWindowTest, ClosingWithChangesAsksAndCancelKeepsNoRestoresTheFile)
{
    MakeDatabaseFolder();
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE, 0);
    WorldMap.Chip(3, 3) = 7;
    bWorldMapModified = 1;
    m_Boxes.Answer(IDCANCEL);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "ワールドマップが変更された可能性があります。\n保存しますか？");
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(WorldMap.Chip(3, 3), 7);
    m_Boxes.Answer(IDNO);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(WorldMap.Chip(3, 3), 0);
    EXPECT_TRUE(IsWindowEnabled(Main()->m_hWnd));
}

TEST_F(WorldMapWindowTest, NoWithADamagedFileKeepsTheWindowTheMapAndTheFlag)
{
    MakeDatabaseFolder();
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File(WORLDMAP_FILE), Le32(CURRENT_DATA_VERSION) + Le32(3)));
    WorldMap.Chip(3, 3) = 7;
    bWorldMapModified = 1;
    m_Boxes.Answer(IDNO);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 2u);
    EXPECT_NE(m_Boxes.Texts()[1].find(WORLDMAP_FILE), std::string::npos);
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(WorldMap.Chip(3, 3), 7);
    EXPECT_EQ(bWorldMapModified, 1);
}

TEST_F(WorldMapWindowTest, MinimisingIsRefused)
{
    SendMessageA(World()->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(50);
    EXPECT_FALSE(IsIconic(World()->m_hWnd));
}

}  // namespace
}  // namespace stage_gui_test
