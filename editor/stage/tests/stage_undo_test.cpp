// Tests of the stage undo and redo histories: depth, the memory rule, the estimate, and the swaps with the working stage.
#include <gtest/gtest.h>

#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "model/EditConfig.h"
#include "model/Stage.h"

namespace stage_undo_test {

namespace {

// Runs undo and redo on a tiny stage, with the amount of free memory set by the test. The history
// code asks a replaceable reader function, and the one below returns this variable, so a test can
// make a snapshot fit or fail at will. The histories live in the global StageEditState, while the
// stage belongs to the fixture. An edit records the old state first and then changes one cell,
// whose value shows which state is current after each undo or redo.
uint64_t s_nAvailable = 0;
uint64_t ReadTestMemory() { return s_nAvailable; }

// A 4 x 2 working stage whose first cell counts the edits; empty histories; plenty of memory.
class StageUndoTest : public ::testing::Test
{
protected:
    // The old depth and reader are kept for TearDown, because both are global. The cast to
    // uint64_t is needed: shifting a 32-bit int by 32 is undefined.
    void SetUp() override
    {
        m_nOldDepth = EditConfig.m_nUndoDepth;
        EditConfig.m_nUndoDepth = 3;
        s_nAvailable = uint64_t{1} << 32;
        m_pfnOld = SetAvailableMemoryReader(&ReadTestMemory);
        ClearUndoHistory();
        m_Stage.Resize(4, 2);
        m_Stage.ClearLayer();
    }
    // Puts the previous reader back, so that later tests do not go on reading s_nAvailable.
    void TearDown() override
    {
        SetAvailableMemoryReader(m_pfnOld);
        EditConfig.m_nUndoDepth = m_nOldDepth;
        ClearUndoHistory();
    }
    // One edit: an undo point, then the first cell takes the value.
    void Edit(int nValue)
    {
        // The snapshot must be taken before the write, or undo would bring back the new value.
        RecordUndoPoint(m_Stage);
        m_Stage.Chip(0, 0) = nValue;
    }
    bool UndoOnce() { return Undo(m_Stage.m_vecChip, m_Stage.m_vecPutEnemy, m_Stage.m_vecEvent); }
    bool RedoOnce() { return Redo(m_Stage.m_vecChip, m_Stage.m_vecPutEnemy, m_Stage.m_vecEvent); }
    int Value() { return m_Stage.Chip(0, 0); }

    cStage m_Stage;
    int32_t m_nOldDepth = 0;
    AVAILABLE_MEMORY_READER m_pfnOld = nullptr;
};

TEST_F(StageUndoTest, WithDepthThreeFourEditsLeaveThreeStepsAndTheOldestStateIsGone)
{
    // The four snapshots hold 0, 1, 2 and 3. Depth 3 drops the one with 0, so the undos give 3, 2,
    // 1 and then fail without touching the stage.
    for (int i = 1; i <= 4; ++i)
        Edit(i);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 3);
    EXPECT_TRUE(UndoOnce());
    EXPECT_EQ(Value(), 3);
    EXPECT_TRUE(UndoOnce());
    EXPECT_EQ(Value(), 2);
    EXPECT_TRUE(UndoOnce());
    EXPECT_EQ(Value(), 1);
    EXPECT_FALSE(UndoOnce());
    EXPECT_EQ(Value(), 1);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
}

TEST_F(StageUndoTest, RedoGoesForwardAgainAndANewEditEmptiesIt)
{
    Edit(1);
    Edit(2);
    ASSERT_TRUE(UndoOnce());
    ASSERT_TRUE(UndoOnce());
    EXPECT_EQ(Value(), 0);
    EXPECT_TRUE(RedoOnce());
    EXPECT_EQ(Value(), 1);
    // The state with value 2 is still waiting for redo, so the next edit has something to discard.
    EXPECT_EQ(StageEditState.m_Redo.Count(), 1);
    Edit(5);
    EXPECT_TRUE(StageEditState.m_Redo.Empty());
    EXPECT_FALSE(RedoOnce());
    EXPECT_EQ(Value(), 5);
}

TEST_F(StageUndoTest, UndoRestoresEnemiesAndEventsWithTheChips)
{
    Edit(1);
    m_Stage.m_vecPutEnemy.resize(2);
    m_Stage.m_vecPutEnemy[1].m_vecMoveAI.resize(3);
    cEvent event;
    m_Stage.PlaceEvent(event, 1, 1);
    // This second undo point holds two enemies, three rules and one event; the vectors are cleared
    // only afterwards.
    Edit(2);
    m_Stage.m_vecPutEnemy.clear();
    m_Stage.m_vecEvent.clear();
    ASSERT_TRUE(UndoOnce());
    ASSERT_EQ(m_Stage.m_vecPutEnemy.size(), 2u);
    EXPECT_EQ(m_Stage.m_vecPutEnemy[1].m_vecMoveAI.size(), 3u);
    ASSERT_EQ(m_Stage.m_vecEvent.size(), 1u);
    EXPECT_EQ(m_Stage.m_vecEvent[0].m_nX, 1);
}

TEST_F(StageUndoTest, ARefusedSnapshotEmptiesTheHistoryAndTheEditStillHappens)
{
    Edit(1);
    Edit(2);
    // Leaves one step in each history, so the refusal below has both to empty.
    ASSERT_TRUE(UndoOnce());
    // Memory no larger than the estimate: refused.
    s_nAvailable = EstimateSnapshotBytes(m_Stage.m_vecChip, m_Stage.m_vecPutEnemy, m_Stage.m_vecEvent);
    Edit(7);
    EXPECT_EQ(Value(), 7);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_TRUE(StageEditState.m_Redo.Empty());
}

TEST_F(StageUndoTest, UndoWhoseRedoSnapshotIsRefusedStopsWithEverythingEmpty)
{
    Edit(1);
    Edit(2);
    s_nAvailable = 0;
    // Undo has to save the current state for redo first. As that is refused, the stage keeps its 2
    // and the waiting undo steps are dropped as well.
    EXPECT_FALSE(UndoOnce());
    EXPECT_EQ(Value(), 2);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_TRUE(StageEditState.m_Redo.Empty());
}

TEST_F(StageUndoTest, AStoredDepthBelowOneCountsAsOne)
{
    // Both depths act as 1, so the second edit pushes out the first one's step. The history is
    // cleared in each round to count from zero.
    for (int nDepth : {0, -5}) {
        EditConfig.m_nUndoDepth = nDepth;
        ClearUndoHistory();
        Edit(1);
        Edit(2);
        EXPECT_EQ(GetUndoDepth(), 1);
        EXPECT_EQ(StageEditState.m_Undo.Count(), 1) << nDepth;
    }
}

TEST_F(StageUndoTest, TheEstimateCountsCellsEnemiesRulesEventsAndPages)
{
    VECTOR_CLASS<int32_t> vChip(10);
    VECTOR_CLASS<cPutEnemy> vEnemy(2);
    vEnemy[0].m_vecMoveAI.resize(3);
    VECTOR_CLASS<cEvent> vEvent(1);
    vEvent[0].m_vecPage.resize(2);
    // 10 x 4 + (56 + 3 x 24) + 56 + (80 + 2 x 24)
    EXPECT_EQ(EstimateSnapshotBytes(vChip, vEnemy, vEvent), 40u + 128u + 56u + 128u);
}

}  // namespace

}  // namespace stage_undo_test
