// Tests of the world-map editor's document state: the undo history (depth, memory rule, redo), the pen's stamp and the pick at the map's edges, and event numbering.
#include <gtest/gtest.h>

#include "editor/stage/StageUndo.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/MapGrid.h"
#include "model/WorldMap.h"

namespace world_map_edit_test {

namespace {

uint64_t s_nAvailable = 0;
uint64_t ReadTestMemory() { return s_nAvailable; }

// A fresh edit state over a 5 x 4 map with four world chips; plenty of memory.
class WorldMapEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_nAvailable = uint64_t{1} << 32;
        m_pfnOld = SetAvailableMemoryReader(&ReadTestMemory);
        m_Map.Resize(5, 4);
        m_Map.ClearLayer();
        m_Map.m_vecWorldChip.resize(4);
        m_State.Reset(m_Map);
    }
    void TearDown() override { SetAvailableMemoryReader(m_pfnOld); }

    // One edit: an undo point, then cell (0, 0) takes the value.
    void Edit(int nValue)
    {
        m_State.RecordUndoPoint(m_Map);
        m_Map.Chip(0, 0) = nValue;
    }
    bool UndoOnce() { return m_State.Undo(m_Map.m_vecChip, m_Map.m_vecEvent); }
    bool RedoOnce() { return m_State.Redo(m_Map.m_vecChip, m_Map.m_vecEvent); }
    // A stage event at (x, y) whose one page has the stage number.
    void PlaceStage(int x, int y, int nStageNo)
    {
        cWorldEvent event;
        event.m_vecPage[0].m_nStageNo = nStageNo;
        m_Map.PlaceEvent(event, x, y);
    }

    cWorldMap m_Map;
    cWorldMapEditState m_State;
    AVAILABLE_MEMORY_READER m_pfnOld = nullptr;
};

TEST_F(WorldMapEditTest, FourEditsKeepThreeUndoPointsAndTheOldestStateIsGone)
{
    for (int i = 1; i <= 4; ++i)
        Edit(i);
    EXPECT_EQ(m_State.m_Undo.Count(), 3);
    for (int nExpected : {3, 2, 1}) {
        EXPECT_TRUE(UndoOnce());
        EXPECT_EQ(m_Map.Chip(0, 0), nExpected);
    }
    EXPECT_FALSE(UndoOnce());
    EXPECT_EQ(m_Map.Chip(0, 0), 1);
}

TEST_F(WorldMapEditTest, RedoGoesForwardAndAnEditEmptiesIt)
{
    Edit(1);
    Edit(2);
    ASSERT_TRUE(UndoOnce());
    ASSERT_TRUE(UndoOnce());
    EXPECT_EQ(m_Map.Chip(0, 0), 0);
    EXPECT_TRUE(RedoOnce());
    EXPECT_EQ(m_Map.Chip(0, 0), 1);
    Edit(3);
    EXPECT_TRUE(m_State.m_Redo.Empty());
    EXPECT_FALSE(RedoOnce());
    EXPECT_EQ(m_Map.Chip(0, 0), 3);
}

TEST_F(WorldMapEditTest, UndoBringsBackThePlacedEventsWithTheChips)
{
    m_State.RecordUndoPoint(m_Map);
    PlaceStage(2, 1, 5);
    m_Map.Chip(4, 3) = 2;
    ASSERT_TRUE(UndoOnce());
    EXPECT_TRUE(m_Map.m_vecEvent.empty());
    EXPECT_EQ(m_Map.Chip(4, 3), 0);
    ASSERT_TRUE(RedoOnce());
    ASSERT_EQ(m_Map.m_vecEvent.size(), 1u);
    EXPECT_EQ(m_Map.m_vecEvent[0].m_vecPage[0].m_nStageNo, 5);
}

// Two edits back and forth: each step brings the events of its own point.
TEST_F(WorldMapEditTest, EachUndoAndRedoStepsTheEventsOnePointAtATime)
{
    m_State.RecordUndoPoint(m_Map);
    PlaceStage(1, 1, 5);
    m_State.RecordUndoPoint(m_Map);
    PlaceStage(3, 2, 6);
    for (size_t nEvents : {1u, 0u}) {
        ASSERT_TRUE(UndoOnce());
        EXPECT_EQ(m_Map.m_vecEvent.size(), nEvents);
    }
    for (size_t nEvents : {1u, 2u}) {
        ASSERT_TRUE(RedoOnce());
        EXPECT_EQ(m_Map.m_vecEvent.size(), nEvents);
    }
}

TEST_F(WorldMapEditTest, SnapshotSizeCountsFourBytesACellAndEventsWithTheirPages)
{
    PlaceStage(0, 0, 1);
    cWorldEvent twoPages;
    twoPages.m_vecPage.resize(2);
    m_Map.PlaceEvent(twoPages, 1, 0);
    // 4 rows of stride 8 (the smallest power of two at least 5): 32 cells.
    EXPECT_EQ(cWorldMapEditState::UndoSnapshotSize(m_Map.m_vecChip, m_Map.m_vecEvent),
              32u * 4 + (64 + 24) + (64 + 2 * 24));
}

TEST_F(WorldMapEditTest, ShortMemoryEmptiesTheWholeHistoryAndTheEditGoesAhead)
{
    Edit(1);
    Edit(2);
    ASSERT_TRUE(UndoOnce());
    s_nAvailable = cWorldMapEditState::UndoSnapshotSize(m_Map.m_vecChip, m_Map.m_vecEvent);
    EXPECT_EQ(m_State.PushUndo(m_State.m_Undo, m_Map.m_vecChip, m_Map.m_vecEvent), 0);
    EXPECT_TRUE(m_State.m_Undo.Empty());
    EXPECT_TRUE(m_State.m_Redo.Empty());
    s_nAvailable += 1;
    EXPECT_EQ(m_State.PushUndo(m_State.m_Undo, m_Map.m_vecChip, m_Map.m_vecEvent), 1);
}

TEST_F(WorldMapEditTest, UndoWithShortMemoryLeavesTheMapAndEmptiesTheHistory)
{
    Edit(7);
    s_nAvailable = 0;
    EXPECT_FALSE(UndoOnce());
    EXPECT_EQ(m_Map.Chip(0, 0), 7);
    EXPECT_TRUE(m_State.m_Undo.Empty());
}

TEST_F(WorldMapEditTest, StampWritesOnlyCellsInsideTheMapAndKnownChips)
{
    m_State.m_nBlockWidth = 3;
    m_State.m_nBlockHeight = 2;
    const int aBlock[2][3] = {{1, 2, 4}, {3, 9, 1}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            m_State.Block(i, k) = aBlock[i][k];
    StampWorldChips(m_Map, m_State, 3, 2);
    EXPECT_EQ(m_Map.Chip(3, 2), 1);
    EXPECT_EQ(m_Map.Chip(4, 2), 2);
    EXPECT_EQ(m_Map.Chip(3, 3), 3);
    // 9 names no chip: the cell keeps its 0.
    EXPECT_EQ(m_Map.Chip(4, 3), 0);
    // Column 5 lies past the right edge: the row's padding cell stays untouched.
    EXPECT_EQ(m_Map.m_vecChip.At(GridCellIndex(5, 2, m_Map.m_nShift)), 0);
}

TEST_F(WorldMapEditTest, PickCopiesTheRectangleFromItsTopLeftCornerClippedAtTheEdges)
{
    m_Map.Chip(3, 2) = 1;
    m_Map.Chip(4, 2) = 2;
    m_Map.Chip(3, 3) = 3;
    m_State.Block(0, 2) = 77;
    m_State.Block(2, 0) = 88;
    // From the lower right corner past the map to (3, 2): 3 x 3 cells, one column and one row outside.
    PickWorldChips(m_Map, m_State, 5, 4, 3, 2);
    EXPECT_EQ(m_State.m_nBlockWidth, 3);
    EXPECT_EQ(m_State.m_nBlockHeight, 3);
    EXPECT_EQ(m_State.Block(0, 0), 1);
    EXPECT_EQ(m_State.Block(0, 1), 2);
    EXPECT_EQ(m_State.Block(1, 0), 3);
    EXPECT_EQ(m_State.Block(0, 2), 77);
    EXPECT_EQ(m_State.Block(2, 0), 88);
}

TEST_F(WorldMapEditTest, PickOverAMapLargerThanTheBlockKeepsToTheBlock)
{
    m_Map.Resize(260, 180);
    m_Map.Chip(199, 149) = 3;
    m_Map.Chip(200, 0) = 2;
    PickWorldChips(m_Map, m_State, 0, 0, 259, 179);
    EXPECT_EQ(m_State.m_nBlockWidth, WORLD_BLOCK_COLUMNS);
    EXPECT_EQ(m_State.m_nBlockHeight, WORLD_BLOCK_ROWS);
    EXPECT_EQ(m_State.Block(149, 199), 3);
    // The next row of the block starts at column 0 of the next map row, not at column 200.
    EXPECT_EQ(m_State.Block(1, 0), 0);
}

TEST_F(WorldMapEditTest, PlacedTemplateTakesTheNextFreeNumberNotCountingTheEventItReplaces)
{
    PlaceStage(0, 0, 1);
    PlaceStage(1, 0, 2);
    m_State.m_CurrentTemplate = cWorldEvent();
    m_State.m_CurrentTemplate.m_vecPage[0].m_nStageNo = 50;
    // The event at (1, 0) is replaced: its number 2 is free again.
    PlaceWorldTemplate(m_Map, m_State, 1, 0, 1);
    ASSERT_EQ(m_Map.m_vecEvent.size(), 2u);
    const cWorldEvent* lpPlaced = m_Map.FindEvent(1, 0);
    ASSERT_NE(lpPlaced, nullptr);
    EXPECT_EQ(lpPlaced->m_vecPage[0].m_nStageNo, 2);
    // Without the option the template's own number stays.
    PlaceWorldTemplate(m_Map, m_State, 2, 0, 0);
    EXPECT_EQ(m_Map.FindEvent(2, 0)->m_vecPage[0].m_nStageNo, 50);
}

TEST_F(WorldMapEditTest, ResetChoosesTheFirstTemplateOrNoneWithAnEmptyList)
{
    m_Map.m_vecTemplate.resize(2);
    m_Map.m_vecTemplate[0].m_szName = "first";
    m_State.m_bClipboardValid = 1;
    Edit(1);
    m_State.Reset(m_Map);
    EXPECT_EQ(m_State.m_CurrentTemplate.m_szName, "first");
    EXPECT_EQ(m_State.m_LayerView[WORLD_LAYER_EVENT].nPltNum, 0);
    EXPECT_EQ(m_State.m_bClipboardValid, 0);
    EXPECT_TRUE(m_State.m_Undo.Empty());
    m_Map.m_vecTemplate.clear();
    m_State.Reset(m_Map);
    const WORLD_LAYER_VIEW& events = m_State.m_LayerView[WORLD_LAYER_EVENT];
    EXPECT_EQ(events.nPltNum, -1);
    EXPECT_EQ(events.nListRow, -1);
    EXPECT_EQ(events.nBlockWidth, 0);
    EXPECT_EQ(events.nBlockHeight, 0);
    EXPECT_EQ(m_State.m_CurrentTemplate.m_szName, "first");
}

}  // namespace

}  // namespace world_map_edit_test
