// Tests of the stage editor's drawing rules without a window: chip check, pen, line, rectangle, fill, pick and enemy stamps.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageTools.h"
#include "model/Stage.h"

namespace stage_tools_test {

namespace {

// Drives the drawing functions directly on a small in-memory stage and compares the resulting
// cells, counts and selection with worked-out expectations. Stage tests share a fixture whose
// selection block feeds the stamp, line, rectangle and fill calls, while the pick calls write that
// block back from the stage. CHIPS is passed to the chip-drawing calls as the terrain count, so 10
// is the smallest chip number they must refuse. The line geometry is also checked alone from a
// case table, and the layer switching works on the global edit state instead of the fixture's own.
constexpr int CHIPS = 10;  // terrain records 0..9 are valid chips

using CELL = std::pair<int, int>;

// A working stage of one chip everywhere and a fresh selection of 1 x 1.
class StageToolsTest : public ::testing::Test
{
protected:
    // The selected chip is 1 while the cleared stage holds 0, so a drawn cell can be told from an
    // untouched one.
    void SetUp() override
    {
        m_Stage.Resize(20, 15);
        m_Stage.ClearLayer();
        m_State.m_nSelWidth = 1;
        m_State.m_nSelHeight = 1;
        m_State.SelChip(0, 0) = 1;
    }
    // Fills the block row by row: with nWidth 2, k = 2 gives row 2 / 2 = 1 and column 2 % 2 = 0.
    // SelChip takes the row first, whereas Chip takes x first. The list should hold nWidth x
    // nHeight chips; entries left out keep their earlier value.
    void SelectBlock(int nWidth, int nHeight, std::initializer_list<int> chips)
    {
        m_State.m_nSelWidth = nWidth;
        m_State.m_nSelHeight = nHeight;
        int k = 0;
        for (int nChip : chips) {
            m_State.SelChip(k / nWidth, k % nWidth) = nChip;
            ++k;
        }
    }
    // The cells whose chip is no longer 0.
    std::set<CELL> Changed()
    {
        // Stamping chip 0 leaves no trace here, so tests that count cells draw with other chips.
        // The set also drops the order of drawing.
        std::set<CELL> cells;
        for (int y = 0; y < m_Stage.m_nHeight; ++y)
            for (int x = 0; x < m_Stage.m_nWidth; ++x)
                if (m_Stage.Chip(x, y) != 0)
                    cells.insert({x, y});
        return cells;
    }
    cStage m_Stage;
    cStageEditState m_State;
};

// ---------------------------------------------------------------------------
// Chip check and pen
// ---------------------------------------------------------------------------

TEST_F(StageToolsTest, ToolsStartOnlyWithAFirstChipBelowTheTerrainCount)
{
    struct CASE { int nChip; bool bValid; };
    // CHIPS - 1 and CHIPS sit on both sides of the upper limit, and -1 shows that the check has a
    // lower limit too.
    for (const CASE& c : {CASE{0, true}, CASE{CHIPS - 1, true}, CASE{CHIPS, false}, CASE{200, false}, CASE{-1, false}}) {
        m_State.SelChip(0, 0) = c.nChip;
        EXPECT_EQ(IsSelectionChipValid(m_State, CHIPS), c.bValid) << c.nChip;
    }
}

TEST_F(StageToolsTest, PenStampsTheBlockAndSkipsCellsPastTheEdgesAndInvalidChips)
{
    SelectBlock(2, 2, {1, 2, CHIPS, 4});
    // The stage is 20 x 15, so from (19, 13) the block's second column would land on x = 20 and is
    // dropped. Its first column reaches rows 13 and 14, but the lower entry is CHIPS, which leaves
    // one changed cell.
    StampChips(m_Stage, m_State, 19, 13, CHIPS);
    EXPECT_EQ(m_Stage.Chip(19, 13), 1);
    EXPECT_EQ(m_Stage.Chip(19, 14), 0);  // entry (1, 0) is no terrain: the cell keeps its chip
    EXPECT_EQ((Changed()), (std::set<CELL>{{19, 13}}));
    // Away from the edges the three valid entries all land, so one invalid entry skips its own
    // cell and not the rest of the block.
    StampChips(m_Stage, m_State, 3, 4, CHIPS);
    EXPECT_EQ(m_Stage.Chip(3, 4), 1);
    EXPECT_EQ(m_Stage.Chip(4, 4), 2);
    EXPECT_EQ(m_Stage.Chip(4, 5), 4);
}

TEST_F(StageToolsTest, EnemyStampUnplacesTheEnemiesOnItsCellsAndMovesItsOwn)
{
    // Enemies 0 and 1 stand on the two cells about to be stamped, and enemy 2 stands elsewhere. A
    // selection entry is an index into this vector.
    m_Stage.m_vecPutEnemy.resize(3);
    m_Stage.m_vecPutEnemy[0].m_nX = 5, m_Stage.m_vecPutEnemy[0].m_nY = 5;
    m_Stage.m_vecPutEnemy[1].m_nX = 6, m_Stage.m_vecPutEnemy[1].m_nY = 5;
    m_Stage.m_vecPutEnemy[2].m_nX = 9, m_Stage.m_vecPutEnemy[2].m_nY = 9;
    m_State.m_nSelWidth = 2;
    m_State.m_nSelHeight = 1;
    m_State.SelEnemy(0, 0) = 2;
    // -1 selects no enemy, yet its cell (6, 5) is still part of the stamp, so enemy 1 loses its
    // place there.
    m_State.SelEnemy(0, 1) = -1;
    EXPECT_EQ(StampEnemies(m_Stage, m_State, 5, 5), 1);
    EXPECT_FALSE(m_Stage.m_vecPutEnemy[0].IsPlaced());
    EXPECT_FALSE(m_Stage.m_vecPutEnemy[1].IsPlaced());
    // The stamp moves the existing enemy 2 from (9, 9) to (5, 5) and adds no copy.
    EXPECT_EQ(m_Stage.m_vecPutEnemy[2].m_nX, 5);
    EXPECT_EQ(m_Stage.m_vecPutEnemy[2].m_nY, 5);
}

TEST_F(StageToolsTest, AnEmptySelectionStampsNothing)
{
    // The enemy stands on the very cell that is stamped, so it would lose its place if a 0 x 0
    // selection still covered that cell.
    m_Stage.m_vecPutEnemy.resize(1);
    m_Stage.m_vecPutEnemy[0].m_nX = 2, m_Stage.m_vecPutEnemy[0].m_nY = 2;
    m_State.m_nSelWidth = 0;
    m_State.m_nSelHeight = 0;
    EXPECT_EQ(StampEnemies(m_Stage, m_State, 2, 2), 0);
    EXPECT_TRUE(m_Stage.m_vecPutEnemy[0].IsPlaced());
}

// ---------------------------------------------------------------------------
// Line
// ---------------------------------------------------------------------------

struct LINE_CASE
{
    // Also becomes the test's name suffix, so it must be unique in the table and use only
    // characters that GoogleTest accepts in names.
    const char* szName;
    int x0, y0, x1, y1;
    std::vector<CELL> cells;
};

class LineCases : public ::testing::TestWithParam<LINE_CASE>
{
};

TEST_P(LineCases, TheLineCrossesExactlyTheseCellsInOrder)
{
    const LINE_CASE& c = GetParam();
    POINT aCells[LINE_MAX_CELLS];
    // Only the first nCount entries of the array are read, since the rest of it is never
    // initialised here.
    const int nCount = LineCells(c.x0, c.y0, c.x1, c.y1, aCells);
    std::vector<CELL> cells;
    for (int i = 0; i < nCount; ++i)
        cells.push_back({aCells[i].x, aCells[i].y});
    // Comparing vectors checks order and repeats as well, which the OneCell case needs: it expects
    // (4, 4) twice.
    EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineCases,
    ::testing::Values(
        // The first step already arrives: the start cell is written again.
        LINE_CASE{"OneCell", 4, 4, 4, 4, {{4, 4}, {4, 4}}},
        LINE_CASE{"Right", 1, 2, 4, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        LINE_CASE{"Up", 3, 5, 3, 2, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
        LINE_CASE{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LINE_CASE{"DiagonalBack", 5, 5, 2, 2, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}}),
    [](const ::testing::TestParamInfo<LINE_CASE>& info) { return std::string(info.param.szName); });

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LINE_CASE. A failing case then prints its name instead of its raw bytes.
void PrintTo(const LINE_CASE& c, std::ostream* os) { *os << c.szName; }

TEST_F(StageToolsTest, ALineIsAConnectedRunOfCellsFromStartToTarget)
{
    POINT aCells[LINE_MAX_CELLS];
    const int nCount = LineCells(1, 1, 9, 4, aCells);
    // From x = 1 to x = 9 takes at least 9 cells. ASSERT ends the test here on a smaller count, so
    // aCells[nCount - 1] below can't index before the array.
    ASSERT_GE(nCount, 9);
    EXPECT_EQ(aCells[0].x, 1);
    EXPECT_EQ(aCells[0].y, 1);
    EXPECT_EQ(aCells[nCount - 1].x, 9);
    EXPECT_EQ(aCells[nCount - 1].y, 4);
    for (int i = 1; i < nCount; ++i) {
        EXPECT_LE(std::abs(aCells[i].x - aCells[i - 1].x), 1) << i;
        EXPECT_LE(std::abs(aCells[i].y - aCells[i - 1].y), 1) << i;
        // x spans 8 cells and y only 3, so x is the major axis. It must advance by exactly 1 each
        // time, while y may stay or move by one.
        EXPECT_EQ(aCells[i].x - aCells[i - 1].x, 1) << "the major axis moves one cell per step, " << i;
    }
}

TEST_F(StageToolsTest, ALineStopsAfter200Cells)
{
    m_Stage.Resize(400, 2);
    m_Stage.ClearLayer();
    // The line's start is kept in the edit state, and DrawLine is given only the target.
    m_State.m_nLineX = 0;
    m_State.m_nLineY = 0;
    // Reaching x = 399 would take 400 cells. The run is cut after 200, so x = 199 is the last cell
    // drawn.
    DrawLine(m_Stage, m_State, 399, 0, CHIPS);
    EXPECT_EQ(m_Stage.Chip(199, 0), 1);
    EXPECT_EQ(m_Stage.Chip(200, 0), 0);
    EXPECT_EQ(Changed().size(), 200u);
}

TEST_F(StageToolsTest, ALineRepeatsTheSelectionsFirstRow)
{
    SelectBlock(2, 2, {1, 2, 3, 4});
    m_State.m_nLineX = 0;
    m_State.m_nLineY = 0;
    DrawLine(m_Stage, m_State, 4, 0, CHIPS);
    // Cells 0 to 4 take 1, 2, 1, 2, 1. Chips 3 and 4 of the second row are not used, and the line
    // stays one cell thick.
    for (int x = 0; x <= 4; ++x)
        EXPECT_EQ(m_Stage.Chip(x, 0), x % 2 == 0 ? 1 : 2) << x;
    EXPECT_EQ(m_Stage.Chip(0, 1), 0);
}

// ---------------------------------------------------------------------------
// Rectangle
// ---------------------------------------------------------------------------

TEST_F(StageToolsTest, RectangleTilingRunsTheColumnOnAcrossRows)
{
    // 2 x 2 selection [1 2 / 3 4], a 3 x 2 rectangle dragged from its bottom-right corner:
    // row 0 takes columns 0, 1, 0; row 1 goes on with columns 1, 0, 1 of selection row 1.
    SelectBlock(2, 2, {1, 2, 3, 4});
    // The odd width 3 matters: row 0 uses three columns, so row 1 starts at 3 % 2 = 1 and its
    // first cell gets 4. Restarting the column in each row would give 3 there, and with an even
    // width both ways would look alike.
    DrawRectangle(m_Stage, m_State, 6, 4, 4, 3, CHIPS);
    EXPECT_EQ(m_Stage.Chip(4, 3), 1);
    EXPECT_EQ(m_Stage.Chip(5, 3), 2);
    EXPECT_EQ(m_Stage.Chip(6, 3), 1);
    EXPECT_EQ(m_Stage.Chip(4, 4), 4);
    EXPECT_EQ(m_Stage.Chip(5, 4), 3);
    EXPECT_EQ(m_Stage.Chip(6, 4), 4);
    EXPECT_EQ(Changed().size(), 6u);
}

TEST_F(StageToolsTest, RectangleStopsAtTheStagesEdges)
{
    // Columns 18 to 25 are cut to 18 and 19, and rows 13 to 30 to 13 and 14, which gives 2 x 2.
    const RECT_TILING rc = RectangleBetween(m_Stage, 18, 13, 25, 30);
    EXPECT_EQ(rc.nLeft, 18);
    EXPECT_EQ(rc.nTop, 13);
    EXPECT_EQ(rc.nWidth, 2);
    EXPECT_EQ(rc.nHeight, 2);
}

// ---------------------------------------------------------------------------
// Fill
// ---------------------------------------------------------------------------

TEST_F(StageToolsTest, FillTilesAPickedBlockFromTheClickedCellInsideTheRegion)
{
    // A wall of chip 5 in column 10 bounds the region x < 10.
    for (int y = 0; y < 15; ++y)
        m_Stage.Chip(10, y) = 5;
    SelectBlock(2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(FloodFill(m_Stage, m_State, 3, 3, CHIPS));
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The clicked cell (3, 3) is the origin of the tiling. In C++ the remainder of a
            // negative number is not positive, so 2 is added before the second % 2: for x = 0, (0
            // - 3) % 2 is -1, and (-1 + 2) % 2 is column 1.
            const int nExpected = m_State.SelChip(((y - 3) % 2 + 2) % 2, ((x - 3) % 2 + 2) % 2);
            ASSERT_EQ(m_Stage.Chip(x, y), nExpected) << x << "," << y;
        }
        // The wall spans the full height, so the fill has no way round to column 11.
        EXPECT_EQ(m_Stage.Chip(10, y), 5);
        EXPECT_EQ(m_Stage.Chip(11, y), 0) << "past the wall";
    }
}

TEST_F(StageToolsTest, FillReachesEveryCellOfAWholeLargeMap)
{
    // Far more cells than a recursion 5000 deep could reach.
    m_Stage.Resize(1024, 1024);
    m_Stage.ClearLayer();
    m_State.SelChip(0, 0) = 7;
    // 1024 x 1024 is 1,048,576 cells, all one region, and the click in the middle has to spread to
    // all four edges.
    ASSERT_TRUE(FloodFill(m_Stage, m_State, 512, 512, CHIPS));
    int nUnfilled = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            nUnfilled += m_Stage.Chip(x, y) != 7;
    // Counting first gives one failure with a total instead of up to a million messages.
    EXPECT_EQ(nUnfilled, 0);
}

TEST_F(StageToolsTest, FillWithTheChipAlreadyThereEnds)
{
    // The drawn chip equals the region's chip, so a filled cell looks just like an unfilled one. A
    // fill that told visited cells only by their changed chip would not end; the call must still
    // return true.
    m_State.SelChip(0, 0) = 0;
    ASSERT_TRUE(FloodFill(m_Stage, m_State, 0, 0, CHIPS));
    EXPECT_TRUE(Changed().empty());
}

// ---------------------------------------------------------------------------
// Pick
// ---------------------------------------------------------------------------

TEST_F(StageToolsTest, PickTakesTheChipsBetweenAnchorAndCursorFromTheSmallerCorner)
{
    m_Stage.Chip(2, 3) = 1, m_Stage.Chip(3, 3) = 2, m_Stage.Chip(2, 4) = 3, m_Stage.Chip(3, 4) = 4;
    // The anchor (3, 4) is the lower right corner and the cursor (2, 3) the upper left, so the
    // block has to start at the smaller x and y and not at the anchor.
    PickBlock(m_Stage, m_State, STAGE_LAYER_CHIP, 3, 4, 2, 3);
    EXPECT_EQ(m_State.m_nSelWidth, 2);
    EXPECT_EQ(m_State.m_nSelHeight, 2);
    EXPECT_EQ(m_State.SelChip(0, 0), 1);
    // Entry (0, 1) is row 0, column 1, which is stage cell (3, 3).
    EXPECT_EQ(m_State.SelChip(0, 1), 2);
    EXPECT_EQ(m_State.SelChip(1, 0), 3);
    EXPECT_EQ(m_State.SelChip(1, 1), 4);
}

TEST_F(StageToolsTest, PickOfMoreThan64CellsKeepsToTheBlock)
{
    m_Stage.Resize(100, 100);
    m_Stage.ClearLayer();
    // Cell (63, 63) is the last one a block of 64 x 64 can take, and (64, 64) is the first on the
    // diagonal beyond it.
    m_Stage.Chip(63, 63) = 9;
    m_Stage.Chip(64, 64) = 8;
    PickBlock(m_Stage, m_State, STAGE_LAYER_CHIP, 0, 0, 99, 99);
    EXPECT_EQ(m_State.m_nSelWidth, SELECTION_SIDE);
    EXPECT_EQ(m_State.m_nSelHeight, SELECTION_SIDE);
    EXPECT_EQ(m_State.SelChip(63, 63), 9);
    // The enemy block behind the chip block is untouched.
    EXPECT_EQ(m_State.SelEnemy(0, 0), 0);
}

TEST_F(StageToolsTest, EnemyPickTakesTheFirstEnemyOfEachCellOrNone)
{
    m_Stage.m_vecPutEnemy.resize(3);
    // Enemies 1 and 2 share cell (4, 4), and the lower index is picked. Cell (5, 4) has no enemy
    // and gives -1, the same value the enemy stamp reads as none.
    m_Stage.m_vecPutEnemy[1].m_nX = 4, m_Stage.m_vecPutEnemy[1].m_nY = 4;
    m_Stage.m_vecPutEnemy[2].m_nX = 4, m_Stage.m_vecPutEnemy[2].m_nY = 4;
    PickBlock(m_Stage, m_State, STAGE_LAYER_ENEMY, 4, 4, 5, 4);
    EXPECT_EQ(m_State.SelEnemy(0, 0), 1);
    EXPECT_EQ(m_State.SelEnemy(0, 1), -1);
}

// ---------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------

TEST(StageLayerTest, EachLayerKeepsItsToolAndSelectionAcrossSwitches)
{
    // The switching functions work on this global object, so the test resets it before and after
    // to leave nothing for other tests.
    cStageEditState& state = StageEditState;
    ASSERT_EQ(lpDlgMain, nullptr);
    state.Reset();
    state.m_bStageOpen = 1;
    // These values belong to the chip layer, which is current after Reset, and must come back when
    // that layer is selected again.
    state.SetPenMode(PEN_MODE_FILL);
    state.m_nPltNum = 6;
    state.m_nSelWidth = 3;
    state.m_nSelHeight = 2;
    SwitchEditLayer(STAGE_LAYER_EVENT);
    EXPECT_EQ(state.m_nLayer, STAGE_LAYER_EVENT);
    // The event layer gets its own 0 x 0 selection. It must not overwrite the chip layer's 3 x 2,
    // and it is found again after a full round.
    state.m_nSelWidth = 0;
    state.m_nSelHeight = 0;
    // The cycle runs event, chip, enemy and back to event.
    state.CycleLayer();
    EXPECT_EQ(state.m_nLayer, STAGE_LAYER_CHIP);
    EXPECT_EQ(state.m_nPenMode, PEN_MODE_FILL);
    EXPECT_EQ(state.m_nPltNum, 6);
    EXPECT_EQ(state.m_nSelWidth, 3);
    EXPECT_EQ(state.m_nSelHeight, 2);
    state.CycleLayer();
    EXPECT_EQ(state.m_nLayer, STAGE_LAYER_ENEMY);
    state.CycleLayer();
    EXPECT_EQ(state.m_nLayer, STAGE_LAYER_EVENT);
    EXPECT_EQ(state.m_nSelWidth, 0);
    // Without a stage nothing switches.
    state.m_bStageOpen = 0;
    SelectEditLayerIfOpen(STAGE_LAYER_CHIP);
    EXPECT_EQ(state.m_nLayer, STAGE_LAYER_EVENT);
    state.Reset();
}

}  // namespace

}  // namespace stage_tools_test
