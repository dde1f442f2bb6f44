// Window tests of the world-map editor's commands pressed as the author presses them: the clear commands from the menu, New, Edit and Delete from the map's popup, a pick released outside the view, the chip palette scrolled down and the map scrolled to its far corner.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/tests/gui/UserActions.h"
#include "editor/stage/tests/gui/WorldMapFixture.h"
#include "test_support/ProgramRunner.h"

namespace stage_gui_test {
namespace world_map_commands_test {
namespace {

// What the author sees of the world map: the chips and the placed events by cell.
struct WORLD_LAYERS
{
    std::vector<int32_t> vChips;
    std::vector<std::string> vEvents;
    bool operator==(const WORLD_LAYERS&) const = default;
};

WORLD_LAYERS WorldLayers()
{
    WORLD_LAYERS layers;
    for (int y = 0; y < WorldMap.m_nHeight; ++y)
        for (int x = 0; x < WorldMap.m_nWidth; ++x)
            layers.vChips.push_back(WorldMap.Chip(x, y));
    for (const cWorldEvent& event : WorldMap.m_vecEvent)
        layers.vEvents.push_back(event.m_szName + "@" + std::to_string(event.m_nX) + "," + std::to_string(event.m_nY));
    return layers;
}

void PlaceNamed(const char* szName, int x, int y)
{
    cWorldEvent event;
    event.m_szName = szName;
    WorldMap.PlaceEvent(event, x, y);
}

// The tool bar's undo button, clicked; true once the history is empty again.
bool ClickWorldUndo(DLG_WORLDMAP* lpWorld)
{
    ClickToolbarButton(lpWorld->m_hToolBar, CMD_WORLD_UNDO);
    return PumpUntil([] { return WorldMapEditState.m_Undo.Empty(); });
}

// The mouse over the centre of view cell (x, y), seen by the window's idle call.
bool IdleSeesCell(DLG_WORLDMAP* lpWorld, int x, int y)
{
    return IdlePumpUntil([&] {
        return lpWorld->m_Cursor.nX == x * MAP_CELL + MAP_CELL / 2 && lpWorld->m_Cursor.nY == y * MAP_CELL + MAP_CELL / 2;
    });
}

// ---------------------------------------------------------------------------
// Clearing from the menu
// ---------------------------------------------------------------------------

struct WORLD_CLEAR_CASE
{
    const char* szName;
    WORD wId;
    const char* szQuestion;
};

class WorldClearTest : public WorldMapWindowTest, public ::testing::WithParamInterface<WORLD_CLEAR_CASE>
{
};

TEST_P(WorldClearTest, YesEmptiesOnlyItsLayerAndOneUndoBringsItBack)
{
    const WORLD_CLEAR_CASE& c = GetParam();
    for (int x = 0; x < 5; ++x)
        WorldMap.Chip(x, 2) = x + 1;
    PlaceNamed("town", 3, 3);
    PlaceNamed("port", 8, 1);
    const WORLD_LAYERS before = WorldLayers();
    WORLD_LAYERS cleared = before;
    if (c.wId == CMD_WORLD_CLEAR_CHIPS)
        cleared.vChips.assign(cleared.vChips.size(), 0);
    else
        cleared.vEvents.clear();
    m_Boxes.Answer(IDYES);
    ActivateWorld();
    ASSERT_TRUE(ChooseFromMenuBar(World()->m_hWnd, c.wId));
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, c.szQuestion);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "データクリアの確認");
    EXPECT_TRUE(WorldLayers() == cleared);
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    EXPECT_EQ(bWorldMapModified, 1);

    ASSERT_TRUE(ClickWorldUndo(World()));
    EXPECT_TRUE(WorldLayers() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, WorldClearTest,
    ::testing::Values(WORLD_CLEAR_CASE{"Chips", CMD_WORLD_CLEAR_CHIPS, "全てのマップチップをクリアしますか？"},
                      WORLD_CLEAR_CASE{"Events", CMD_WORLD_CLEAR_EVENTS, "全てのイベントをクリアしますか？"}),
    [](const ::testing::TestParamInfo<WORLD_CLEAR_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// The map popup
// ---------------------------------------------------------------------------

// The event layer with a town at (2, 2) and a port at (5, 5).
class WorldPopupTest : public WorldEventLayerTest
{
protected:
    void SetUp() override
    {
        WorldEventLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        PlaceNamed("town", 2, 2);
        PlaceNamed("port", 5, 5);
    }
    // A right click on a cell, and the popup's item wId. The popup opens from
    // the window's idle call, which sees the button held and then released
    // before their messages come.
    bool PopupAt(int x, int y, WORD wId)
    {
        return ChooseFromPopup(
            World()->m_hPopupMenu, wId,
            [&] {
                MoveToWorldCell(x, y);
                IdleSeesCell(World(), x, y);
                SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
                IdlePumpUntil([&] { return World()->m_Cursor.bRDown != 0; });
                SendMouseButton(MOUSEEVENTF_RIGHTUP);
            },
            true);
    }
    // The world-event settings answered with a new name; "" when they did not show.
    std::string RenameInSettings(int x, int y, WORD wId, const char* szNewName)
    {
        std::string strShown;
        std::string strRefused;
        auto rename = [&](HWND hDlg) {
            char sz[64] = "";
            GetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_NAME, sz, sizeof sz);
            strShown = sz;
            SetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_NAME, szNewName);
            PostCommand(hDlg, IDC_WORLDEVENTSET_NAME, EN_CHANGE);
            if (ClickDialogButton(hDlg, IDC_OK))
                return;
            // Nobody else closes them: the case fails here instead of hanging.
            strRefused = ShownWindows();
            PressCancel(hDlg);
        };
        bool bChosen = false;
        EXPECT_EQ(WithSettings(rename, [&] { bChosen = PopupAt(x, y, wId); }), 1)
            << "the settings did not show; windows on the screen:\n" << ShownWindows();
        EXPECT_TRUE(bChosen) << "the popup's item was not clicked; windows on the screen:\n" << ShownWindows();
        EXPECT_TRUE(strRefused.empty()) << "the settings' OK was not clicked; windows on the screen then:\n"
                                        << strRefused;
        return strShown;
    }
};

TEST_F(WorldPopupTest, NewPlacesTheEventOfTheSettingsAtTheClickedCell)
{
    const WORLD_LAYERS before = WorldLayers();
    EXPECT_EQ(RenameInSettings(7, 3, CMD_WORLD_POPUP_NEW, "村"), "");
    const cWorldEvent* lpPlaced = WorldMap.FindEvent(7, 3);
    ASSERT_NE(lpPlaced, nullptr);
    EXPECT_EQ(lpPlaced->m_szName, "村");
    EXPECT_EQ(lpPlaced->m_vecPage.size(), 1u);
    EXPECT_EQ(WorldMap.m_vecEvent.size(), 3u);
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    EXPECT_EQ(bWorldMapModified, 1);
    EXPECT_EQ(MapCursor.GetMemoryCount(), 1);

    ASSERT_TRUE(ClickWorldUndo(World()));
    EXPECT_TRUE(WorldLayers() == before);
}

TEST_F(WorldPopupTest, EditOpensTheClickedEventAndOkKeepsTheChange)
{
    const WORLD_LAYERS before = WorldLayers();
    EXPECT_EQ(RenameInSettings(5, 5, CMD_WORLD_POPUP_EDIT, "港町"), "port");
    ASSERT_NE(WorldMap.FindEvent(5, 5), nullptr);
    EXPECT_EQ(WorldMap.FindEvent(5, 5)->m_szName, "港町");
    EXPECT_EQ(WorldMap.FindEvent(2, 2)->m_szName, "town");
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    EXPECT_EQ(bWorldMapModified, 1);

    ASSERT_TRUE(ClickWorldUndo(World()));
    EXPECT_TRUE(WorldLayers() == before);
}

TEST_F(WorldPopupTest, DeleteRemovesTheClickedEventWithAnUndoPoint)
{
    const WORLD_LAYERS before = WorldLayers();
    ASSERT_TRUE(PopupAt(2, 2, CMD_WORLD_POPUP_DELETE));
    EXPECT_EQ(WorldMap.FindEvent(2, 2), nullptr);
    ASSERT_NE(WorldMap.FindEvent(5, 5), nullptr);
    EXPECT_EQ(WorldMap.m_vecEvent.size(), 1u);
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    EXPECT_EQ(bWorldMapModified, 1);

    ASSERT_TRUE(ClickWorldUndo(World()));
    EXPECT_TRUE(WorldLayers() == before);
}

// ---------------------------------------------------------------------------
// The pick, the palette and scrolling
// ---------------------------------------------------------------------------

// Released below the window, the pick ends at the view's last row: the
// block spans from the press to that row and the pen stamps it.
TEST_F(WorldMapWindowTest, ARightDragReleasedOutsideTheViewEndsThePickAtTheViewsEdge)
{
    for (int y = 0; y < WorldMap.m_nHeight; ++y)
        for (int x = 0; x < WorldMap.m_nWidth; ++x)
            WorldMap.Chip(x, y) = (x + 2 * y) % 10;
    const int nLastRow = (World()->m_nViewHeight - 1) / MAP_CELL;
    ASSERT_EQ(nLastRow, WorldMap.m_nHeight - 1);
    ActivateWorld();
    MoveToWorldCell(3, 10);
    ASSERT_TRUE(IdleSeesCell(World(), 3, 10));
    SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
    ASSERT_TRUE(IdlePumpUntil([&] { return World()->m_Cursor.bRDown != 0; }));
    EXPECT_EQ(WorldMapEditState.m_bPicking, 1);
    MoveToWorldCell(5, 12);
    ASSERT_TRUE(IdleSeesCell(World(), 5, 12));
    // Below the window, in the column of cell 6.
    RECT rc{};
    GetWindowRect(World()->m_hWnd, &rc);
    POINT ptBelow{rc.left, rc.bottom + 20};
    ASSERT_LT(ptBelow.y, GetSystemMetrics(SM_CYSCREEN));
    ScreenToClient(World()->m_hWnd, &ptBelow);
    MoveMouse(World()->m_hWnd, World()->m_nViewX + 6 * MAP_CELL + MAP_CELL / 2, ptBelow.y);
    ASSERT_TRUE(IdlePumpUntil([&] { return World()->m_Cursor.nY >= World()->m_nViewHeight; }));
    SendMouseButton(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(IdlePumpUntil([] { return WorldMapEditState.m_bPicking == 0; }));
    EXPECT_EQ(WorldMapEditState.m_bBlockFromDrag, 0);
    EXPECT_EQ(WorldMapEditState.m_nBlockWidth, 4);
    EXPECT_EQ(WorldMapEditState.m_nBlockHeight, nLastRow - 10 + 1);
    EXPECT_EQ(StatusText(lpDlgWorldChip->m_hStatusBar), "");

    WORLD_LAYERS expected = WorldLayers();
    for (int i = 0; i < WorldMapEditState.m_nBlockHeight; ++i)
        for (int k = 0; k < 4; ++k)
            expected.vChips[i * WorldMap.m_nWidth + 12 + k] = WorldMap.Chip(3 + k, 10 + i);
    ActivateWorld();
    MoveToWorldCell(12, 0);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WorldLayers() == expected);
}

// Sixty rows of world chips: three clicks on the palette's down arrow show
// row 3 at the top, and a click chooses from there.
TEST_F(WorldMapWindowTest, AChipPaletteClickAfterScrollingDownChoosesFromTheRowShownAtTheTop)
{
    WorldMap.m_vecWorldChip.resize(60 * 8);
    for (size_t n = 0; n < WorldMap.m_vecWorldChip.size(); ++n)
        WorldMap.m_vecWorldChip[n].m_szName = "草原" + std::to_string(n);
    ASSERT_NE(lpDlgWorldChip, nullptr);
    lpDlgWorldChip->UpdateScrollRange();
    ASSERT_TRUE(ScrollPaletteDown(lpDlgWorldChip, 3));

    ChoosePaletteCell(lpDlgWorldChip, 5, 0);
    EXPECT_EQ(WorldMapEditState.m_nPltNum, 3 * 8 + 5);
    EXPECT_EQ(WorldMapEditState.Block(0, 0), 3 * 8 + 5);
    EXPECT_EQ(StatusText(lpDlgWorldChip->m_hStatusBar), "30 : 草原29");
    ChoosePaletteCell(lpDlgWorldChip, 2, 1);
    EXPECT_EQ(WorldMapEditState.m_nPltNum, 4 * 8 + 2);
}

// The bars stop where the map's last column and row fill the view's last
// whole cells: the pen there paints the map's far corner.
TEST_F(WorldMapWindowTest, ScrolledToTheEndTheViewShowsTheLastColumnAndRowAtItsEdge)
{
    WorldMap.Resize(60, 40);
    SendMessageA(World()->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    ScrollMapToEnd(World());
    EXPECT_EQ(World()->m_nScrollX, 60 - ViewCells(World()).cx);
    EXPECT_EQ(World()->m_nScrollY, 40 - ViewCells(World()).cy);

    ChooseWorldChip(7);
    ClickLastViewCell(World());
    WORLD_LAYERS expected;
    expected.vChips.assign(60 * 40, 0);
    expected.vChips.back() = 7;
    EXPECT_TRUE(WorldLayers() == expected);
}

}  // namespace
}  // namespace world_map_commands_test
}  // namespace stage_gui_test
