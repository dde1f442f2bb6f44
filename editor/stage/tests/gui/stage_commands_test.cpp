// Window tests of the stage editor's commands pressed as the author presses them: the clear commands from the menu, Delete from the map's popup, the enemy palette's count button, the chip palette scrolled down and the map scrolled to its far corner.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/EnemyPalette.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "editor/stage/tests/gui/UserActions.h"
#include "editor/ui/InputDialog.h"
#include "model/Chara.h"
#include "model/Event.h"
#include "resources/generated/ids_input.h"

namespace stage_commands_test {

using namespace stage_gui_test;

namespace {

cEvent Named(const char* szName)
{
    cEvent event;
    event.m_szName = szName;
    return event;
}

// What the author sees of the three layers: painted chips, placed enemies and
// events by cell.
struct LAYERS
{
    std::vector<int32_t> vChips;
    std::vector<std::string> vEnemies;
    std::vector<std::string> vEvents;
    bool operator==(const LAYERS&) const = default;
};

LAYERS Layers()
{
    LAYERS layers;
    for (int y = 0; y < Stage.m_nHeight; ++y)
        for (int x = 0; x < Stage.m_nWidth; ++x)
            layers.vChips.push_back(Stage.Chip(x, y));
    for (const cPutEnemy& put : Stage.m_vecPutEnemy)
        layers.vEnemies.push_back(std::to_string(put.m_nEnemy) + "@" + std::to_string(put.m_nX) + "," +
                                  std::to_string(put.m_nY));
    for (const cEvent& event : Stage.m_vecEvent)
        layers.vEvents.push_back(event.m_szName + "@" + std::to_string(event.m_nX) + "," + std::to_string(event.m_nY));
    return layers;
}

// The stage editor on a stage holding something on every layer: chips in the
// top row, two placed enemies and two events.
class StageCommandsTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        // The palette's rows name the placed enemies' records.
        m_OldEnemies = EnemyTable;
        EnemyTable.assign(3, cEnemy());
        MainDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int x = 0; x < 6; ++x)
            Stage.Chip(x, 0) = x + 1;
        Stage.m_vecPutEnemy = {MakePut(1, 2, 3), MakePut(2, 5, 5)};
        cEvent sign = Named("看板");
        cEvent chest = Named("宝箱");
        Stage.PlaceEvent(sign, 3, 3);
        Stage.PlaceEvent(chest, 6, 4);
    }
    void TearDown() override
    {
        MainDialogFixture::TearDown();
        EnemyTable = m_OldEnemies;
    }
    // The tool bar's undo button, clicked; true once the history is empty again.
    bool ClickUndoButton()
    {
        ClickToolbarButton(Main()->m_hToolBar, CMD_UNDO);
        return PumpUntil([] { return StageEditState.m_Undo.Empty(); });
    }
    // A right click on a cell of the event layer, and the popup's item wId.
    bool PopupAt(int x, int y, WORD wId)
    {
        return ChooseFromPopup(Main()->m_hPopupMenu, wId, [&] {
            MoveToCell(x, y);
            MouseButton(MOUSEEVENTF_RIGHTDOWN);
            MouseButton(MOUSEEVENTF_RIGHTUP);
        });
    }

    VECTOR_CLASS<cEnemy> m_OldEnemies;
};

// ---------------------------------------------------------------------------
// Clearing a layer from the menu
// ---------------------------------------------------------------------------

struct CLEAR_CASE
{
    const char* szName;
    WORD wId;
    const char* szQuestion;
};

class ClearCommandTest : public StageCommandsTest, public ::testing::WithParamInterface<CLEAR_CASE>
{
};

TEST_P(ClearCommandTest, YesEmptiesOnlyItsLayerAndOneUndoBringsItBack)
{
    const CLEAR_CASE& c = GetParam();
    const LAYERS before = Layers();
    LAYERS cleared = before;
    if (c.wId == CMD_CLEAR_CHIPS)
        cleared.vChips.assign(cleared.vChips.size(), 0);
    else if (c.wId == CMD_CLEAR_ENEMIES)
        cleared.vEnemies.clear();
    else
        cleared.vEvents.clear();
    m_Boxes.Answer(IDYES);
    Activate();
    ASSERT_TRUE(ChooseFromMenuBar(Main()->m_hWnd, c.wId));
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, c.szQuestion);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "データクリアの確認");
    EXPECT_TRUE(Layers() == cleared);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_TRUE(IsWindowEnabled(Main()->m_hWnd));

    ASSERT_TRUE(ClickUndoButton());
    EXPECT_TRUE(Layers() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, ClearCommandTest,
    ::testing::Values(CLEAR_CASE{"Chips", CMD_CLEAR_CHIPS, "全てのマップチップをクリアしますか？"},
                      CLEAR_CASE{"Enemies", CMD_CLEAR_ENEMIES, "全ての敵をクリアしますか？"},
                      CLEAR_CASE{"Events", CMD_CLEAR_EVENTS, "全てのイベントをクリアしますか？"}),
    [](const ::testing::TestParamInfo<CLEAR_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// The map popup's Delete
// ---------------------------------------------------------------------------

TEST_F(StageCommandsTest, PopupDeleteRemovesTheClickedEventWithAnUndoPoint)
{
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_LAYER_EVENT, 0);
    Activate();
    const LAYERS before = Layers();
    ASSERT_TRUE(PopupAt(3, 3, CMD_POPUP_DELETE));
    EXPECT_EQ(Stage.FindEvent(3, 3), nullptr);
    ASSERT_NE(Stage.FindEvent(6, 4), nullptr);
    EXPECT_EQ(Stage.m_vecEvent.size(), 1u);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(MapCursor.GetMemoryCount(), 1);

    ASSERT_TRUE(ClickUndoButton());
    EXPECT_TRUE(Layers() == before);
}

// ---------------------------------------------------------------------------
// The enemy palette's count button
// ---------------------------------------------------------------------------

struct COUNT_CASE
{
    const char* szName;
    const char* szTyped;  // null: the question is cancelled
    size_t nEntries;
    std::vector<std::string> vEnemies;  // the placed-enemy entries afterwards
};

class EnemyCountTest : public StageCommandsTest, public ::testing::WithParamInterface<COUNT_CASE>
{
};

// The question offers the present count; new entries are unset and unplaced,
// a smaller count drops entries from the end.
TEST_P(EnemyCountTest, TheAnsweredCountIsOneUndoStep)
{
    const COUNT_CASE& c = GetParam();
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_LAYER_ENEMY, 0);
    ASSERT_NE(lpDlgEnemy, nullptr);
    const LAYERS before = Layers();
    std::string strCaption, strOffered;
    auto answer = [&](HWND hAsk) {
        char sz[64] = "";
        GetWindowTextA(hAsk, sz, sizeof sz);
        strCaption = sz;
        GetDlgItemTextA(hAsk, IDC_INPUT_EDIT, sz, sizeof sz);
        strOffered = sz;
        if (c.szTyped)
            SetDlgItemTextA(hAsk, IDC_INPUT_EDIT, c.szTyped);
        return ClickDialogButton(hAsk, c.szTyped ? IDC_OK : IDC_CANCEL);
    };
    const bool bAsked = ActWhenShown([] { return g_lpInputDlg ? g_lpInputDlg->m_hWnd : nullptr; }, answer,
                                     [] { ClickDialogButton(lpDlgEnemy->m_hWnd, IDC_ENEMY_COUNT); });
    ASSERT_TRUE(bAsked) << "the count was not asked, or its answer not clicked";
    EXPECT_EQ(strCaption, "データ数");
    EXPECT_EQ(strOffered, "2");
    EXPECT_EQ(Stage.m_vecPutEnemy.size(), c.nEntries);
    EXPECT_EQ(Layers().vEnemies, c.vEnemies);
    EXPECT_EQ(StageEditState.m_Undo.Count(), c.szTyped ? 1 : 0);
    EXPECT_EQ(StageEditState.m_bStageModified, c.szTyped ? 1 : 0);
    if (!c.szTyped)
        return;
    ASSERT_TRUE(ClickUndoButton());
    EXPECT_TRUE(Layers() == before);
}

INSTANTIATE_TEST_SUITE_P(Answers, EnemyCountTest,
                         ::testing::Values(COUNT_CASE{"More", "4", 4, {"1@2,3", "2@5,5", "0@-1,-1", "0@-1,-1"}},
                                           COUNT_CASE{"Fewer", "1", 1, {"1@2,3"}},
                                           COUNT_CASE{"Cancelled", nullptr, 2, {"1@2,3", "2@5,5"}}),
                         [](const ::testing::TestParamInfo<COUNT_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------

// Sixty rows of chips: three clicks on the palette's down arrow show row 3
// at the top, and a click chooses from there.
TEST_F(StageCommandsTest, AChipPaletteClickAfterScrollingDownChoosesFromTheRowShownAtTheTop)
{
    LandTable.assign(60 * 8, cLand());
    for (size_t n = 0; n < LandTable.size(); ++n)
        LandTable[n].m_szName = "地形" + std::to_string(n);
    ASSERT_NE(lpDlgChip, nullptr);
    lpDlgChip->UpdateScrollRange();
    ASSERT_TRUE(ScrollPaletteDown(lpDlgChip, 3));

    ChoosePaletteCell(lpDlgChip, 5, 0);
    EXPECT_EQ(StageEditState.m_nPltNum, 3 * 8 + 5);
    EXPECT_EQ(StageEditState.SelChip(0, 0), 3 * 8 + 5);
    EXPECT_EQ(StatusText(lpDlgChip->m_hStatusBar), "30 : 地形29");
    ChoosePaletteCell(lpDlgChip, 2, 1);
    EXPECT_EQ(StageEditState.m_nPltNum, 4 * 8 + 2);
}

// The bars stop where the stage's last column and row fill the view's last
// whole cells: the pen there paints the stage's far corner.
TEST_F(StageCommandsTest, ScrolledToTheEndTheViewShowsTheLastColumnAndRowAtItsEdge)
{
    Stage.Resize(60, 40);
    Stage.ClearLayer();
    SendMessageA(Main()->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    ScrollMapToEnd(Main());
    EXPECT_EQ(Main()->m_nScrollX, 60 - ViewCells(Main()).cx);
    EXPECT_EQ(Main()->m_nScrollY, 40 - ViewCells(Main()).cy);

    ChooseChip(7);
    Activate();
    ClickLastViewCell(Main());
    EXPECT_EQ(Stage.Chip(59, 39), 7);
    EXPECT_EQ(ChangedCells(), 1);
}

}  // namespace

}  // namespace stage_commands_test
