// The cursor's movements over grids and scrolling lists, its position pushes, keep-current reset and depth look-ups.
#include "foundation/Cursor.h"

#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace cursor_move_test {

namespace {

using Entry = std::vector<int>;  // cell x, cell y, draw x, draw y

// Turns an entry into a vector so that one EXPECT_EQ compares all four fields and prints both
// sides on a mismatch. A null pointer gives an empty vector, which equals no four-value entry, so
// a missing entry fails the comparison instead of crashing the test.
Entry Values(const CURSOR_ENTRY* p)
{
    if (!p)
        return {};
    return {p->nCellX, p->nCellY, p->nDrawX, p->nDrawY};
}

// Short int forms of the key bits, which a case can join, as in L | R.
constexpr int L = CURSOR_KEY_LEFT;
constexpr int R = CURSOR_KEY_RIGHT;
constexpr int U = CURSOR_KEY_UP;
constexpr int D = CURSOR_KEY_DOWN;

// ---------------------------------------------------------------------------
// MoveGrid
// ---------------------------------------------------------------------------

struct GridCase
{
    const char* szName;
    int nCols, nRows;
    int nX, nY;   // start cell
    int nKeys;
    // The mark's place follows from the cell after the move: cell (2, 1) gives 100 + 2 * 32 = 164
    // and 50 + 1 * 16 = 66.
    Entry after;  // with x0 = 100, y0 = 50, dx = 32, dy = 16
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of GridCase;
// without it a failure shows the struct as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.szName; }

class CursorGrid : public testing::TestWithParam<GridCase> {};

TEST_P(CursorGrid, MovesWrapsAndPlacesTheMark)
{
    const GridCase& c = GetParam();
    CURSOR_CLASS cursor;
    cursor.GetCurrent()->nCellX = c.nX;
    cursor.GetCurrent()->nCellY = c.nY;
    // Only the cell was set above, so the draw position in the expected entry has to come from
    // this call.
    cursor.MoveGrid(c.nKeys, 100, 50, 32, 16, c.nCols, c.nRows);
    EXPECT_EQ(Values(cursor.GetCurrent()), c.after);
}

// The two "wins" cases start on the middle cell of the tested axis where they can: from column 1
// of 3, left gives 0, right would give 2 and cancelling keys would leave 1, so each rule has its
// own result. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, CursorGrid, testing::Values(
    GridCase{"DownFromTheLastRowWrapsToTheFirst", 1, 2, 0, 1, D, {0, 0, 100, 50}},
    GridCase{"UpFromTheFirstRowWrapsToTheLast", 1, 2, 0, 0, U, {0, 1, 100, 66}},
    GridCase{"LeftFromTheFirstColumnWrapsToTheLast", 3, 2, 0, 1, L, {2, 1, 164, 66}},
    GridCase{"RightFromTheLastColumnWrapsToTheFirst", 3, 2, 2, 0, R, {0, 0, 100, 50}},
    GridCase{"LeftWinsOverRight", 3, 2, 1, 0, L | R, {0, 0, 100, 50}},
    GridCase{"UpWinsOverDown", 3, 3, 0, 1, U | D, {0, 0, 100, 50}},
    GridCase{"BothAxesMoveInOneCall", 3, 3, 1, 1, R | D, {2, 2, 164, 82}},
    GridCase{"NoKeysOnlyPlacesTheMark", 3, 3, 2, 1, 0, {2, 1, 164, 66}}),
    [](const testing::TestParamInfo<GridCase>& info) { return info.param.szName; });

TEST(CursorGrid, NegativeSizeChangesNothing)
{
    CURSOR_CLASS cursor;
    *cursor.GetCurrent() = {1, 1, 7, 9};
    // Down is held and the draw position (7, 9) is off the grid's places, where cell (1, 1) would
    // be drawn at (132, 66). A move or a mere placing would therefore both show.
    cursor.MoveGrid(D, 100, 50, 32, 16, -1, 3);
    cursor.MoveGrid(D, 100, 50, 32, 16, 3, -1);
    EXPECT_EQ(Values(cursor.GetCurrent()), (Entry{1, 1, 7, 9}));
}

// ---------------------------------------------------------------------------
// MoveList: x0 = 40, step 16, fixed 8
// ---------------------------------------------------------------------------

struct ListCase
{
    const char* szName;
    // Nonzero makes cell y and draw y the moving pair; zero makes it cell x and draw x.
    int bVertical;
    int nTotal, nPageRows, bPaging;
    // The index counts from the start of the list, not of the page. With top 2 and index 4 the
    // mark stands two steps down, at 40 + (4 - 2) * 16 = 72.
    int nTop, nIdx;  // before
    int nKeys;
    int nTopAfter, nIdxAfter;
    int nDrawAfter;  // the moving coordinate; the other one is 8
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.szName; }

class CursorList : public testing::TestWithParam<ListCase> {};

TEST_P(CursorList, StepsScrollsAndPages)
{
    const ListCase& c = GetParam();
    CURSOR_CLASS cursor;
    CURSOR_ENTRY& e = *cursor.GetCurrent();
    (c.bVertical ? e.nCellY : e.nCellX) = c.nIdx;
    // MoveList writes the scrolled top back through a pointer, and the case itself is const.
    int nTop = c.nTop;
    cursor.MoveList(c.nKeys, c.bVertical, &nTop, 40, 16, 8, c.nPageRows, c.nTotal, c.bPaging, nullptr);
    EXPECT_EQ(nTop, c.nTopAfter);
    EXPECT_EQ(c.bVertical ? e.nCellY : e.nCellX, c.nIdxAfter);
    EXPECT_EQ(c.bVertical ? e.nDrawY : e.nDrawX, c.nDrawAfter);
    EXPECT_EQ(c.bVertical ? e.nDrawX : e.nDrawY, 8);
}

// A page turn moves top and index by one row less than the page: with 4 rows, top 0 and index 1
// become 3 and 4, so the mark stays at the same height. The top is held at total minus page: 5 + 3
// would be 8, but 10 - 4 = 6 is the limit, while index 6 still goes to 9. When the top cannot move
// further, the index jumps to the last row, or to the first going back. A list shorter than its
// page keeps top 0, not 2 - 5 = -3.
INSTANTIATE_TEST_SUITE_P(Cases, CursorList, testing::Values(
    ListCase{"DownAtThePageBottomScrolls", 1, 5, 3, 0, 0, 2, D, 1, 3, 40 + 2 * 16},
    ListCase{"DownInsideThePageOnlyMoves", 1, 5, 3, 0, 0, 0, D, 0, 1, 40 + 16},
    ListCase{"DownOnTheLastRowStays", 1, 5, 3, 0, 2, 4, D, 2, 4, 40 + 2 * 16},
    ListCase{"UpOnTheFirstRowStaysWithoutWrap", 1, 5, 3, 0, 0, 0, U, 0, 0, 40},
    ListCase{"UpAtThePageTopScrollsBack", 1, 5, 3, 0, 2, 2, U, 1, 1, 40},
    ListCase{"RightOnTheLastPageJumpsToTheLastRow", 1, 5, 3, 1, 2, 2, R, 2, 4, 40 + 2 * 16},
    ListCase{"RightTurnsAPageKeepingOneRow", 1, 10, 4, 1, 0, 1, R, 3, 4, 40 + 16},
    ListCase{"RightPastTheEndHoldsTheLastPage", 1, 10, 4, 1, 5, 6, R, 6, 9, 40 + 3 * 16},
    ListCase{"LeftTurnsAPageBack", 1, 10, 4, 1, 3, 4, L, 0, 1, 40 + 16},
    ListCase{"LeftOnTheFirstPageGoesToTheFirstRow", 1, 10, 4, 1, 0, 2, L, 0, 0, 40},
    ListCase{"SidewaysKeysDoNothingWithoutPaging", 1, 10, 4, 0, 3, 4, R, 3, 4, 40 + 16},
    ListCase{"ShortListKeepsTheTopAtZero", 1, 2, 5, 0, 0, 1, D, 0, 1, 40 + 16},
    ListCase{"ShortListPagesToItsLastRow", 1, 2, 5, 1, 0, 0, R, 0, 1, 40 + 16},
    ListCase{"HorizontalListMovesWithUpAndDown", 0, 5, 3, 0, 0, 1, D, 0, 2, 40 + 2 * 16},
    ListCase{"HorizontalListIgnoresLeftAndRight", 0, 5, 3, 0, 0, 1, L, 0, 1, 40 + 16}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.szName; });

TEST(CursorList, SecondEntryIsPlacedOnItsRowOrHidden)
{
    CURSOR_CLASS cursor;
    cursor.GetCurrent()->nCellY = 4;
    CURSOR_ENTRY other{0, 5, 0, 0};
    int nTop = 3;
    // No key is held, so the call only places both entries. Top 3 with 4 rows shows rows 3 to 6,
    // and row 5 is drawn two steps down.
    cursor.MoveList(0, 1, &nTop, 40, 16, 8, 4, 10, 0, &other);
    EXPECT_EQ(Values(&other), (Entry{0, 5, 8, 40 + 2 * 16}));

    other.nCellY = 1;  // above the page
    cursor.MoveList(0, 1, &nTop, 40, 16, 8, 4, 10, 0, &other);
    // Hiding replaces the moving coordinate alone; the fixed one is still written as 8.
    EXPECT_EQ(Values(&other), (Entry{0, 1, 8, CURSOR_HIDDEN}));

    other.nCellY = 7;  // the row after the page
    cursor.MoveList(0, 1, &nTop, 40, 16, 8, 4, 10, 0, &other);
    EXPECT_EQ(other.nDrawY, CURSOR_HIDDEN);

    CURSOR_ENTRY across{2, 0, 0, 0};  // a horizontal list reads cell x
    int nLeft = 0;
    cursor.MoveList(0, 0, &nLeft, 40, 16, 8, 4, 10, 0, &across);
    EXPECT_EQ(Values(&across), (Entry{2, 0, 40 + 2 * 16, 8}));
}

// ---------------------------------------------------------------------------
// PushPos, ResetKeepCurrent, GetMemory and the entry helpers
// ---------------------------------------------------------------------------

TEST(CursorClass, PushPosOpensAZeroedLevelOnTheGivenCell)
{
    CURSOR_CLASS cursor;
    *cursor.GetCurrent() = {1, 2, 32, 64};
    CURSOR_ENTRY* p = cursor.PushPos(3, 4);
    EXPECT_EQ(p, cursor.GetCurrent());
    // The draw position starts at zero and is not taken from the level below, which keeps its own
    // (32, 64).
    EXPECT_EQ(Values(p), (Entry{3, 4, 0, 0}));
    EXPECT_EQ(Values(cursor.GetPrevious()), (Entry{1, 2, 32, 64}));
}

TEST(CursorClass, ResetKeepCurrentLeavesOneLevelWhereTheCursorStands)
{
    CURSOR_CLASS cursor;
    // With the first entry and the push below, this makes three levels, so the reset has two to
    // drop.
    cursor.PushPos(1, 1);
    *cursor.PushMemory(0) = {5, 6, 160, 192};
    CURSOR_ENTRY* p = cursor.ResetKeepCurrent();
    EXPECT_EQ(cursor.GetMemoryCount(), 1);
    EXPECT_EQ(p, cursor.GetCurrent());
    EXPECT_EQ(cursor.GetPrevious(), nullptr);
    EXPECT_EQ(Values(p), (Entry{5, 6, 160, 192}));
}

// An empty subclass that gives these tests their own suite name on top of the shared log fixture.
class CursorMemoryLog : public LogFilesTest {};

TEST_F(CursorMemoryLog, GetMemoryCountsFromTheNewestAndLogsADepthPastTheStack)
{
    CURSOR_CLASS cursor;
    *cursor.GetCurrent() = {1, 0, 0, 0};
    *cursor.PushMemory(0) = {2, 0, 0, 0};
    *cursor.PushMemory(0) = {3, 0, 0, 0};
    EXPECT_EQ(cursor.GetMemory(0), cursor.GetCurrent());
    EXPECT_EQ(cursor.GetMemory(1), cursor.GetPrevious());
    // Three entries make 0 to 2 the valid depths; depth 2 is the oldest entry and 3 is the first
    // one past the stack.
    EXPECT_EQ(cursor.GetMemory(2)->nCellX, 1);
    EXPECT_EQ(cursor.GetMemory(3), nullptr);
    // The whole log is compared, so the look-ups at valid depths must not have written a line. The
    // number at the end is the depth asked for.
    EXPECT_EQ(ECLines(), (std::vector<std::string>{"CURSOR_CLASS::GetMemory Err 3"}));
}

TEST(CursorEntry, GridIndexAndCellComparison)
{
    // 19 is 2 * 8 + 3, eight cells to a row; the draw position of 99 has no part in it.
    EXPECT_EQ(GridIndexOfEntry({3, 2, 99, 99}), 19);
    EXPECT_EQ(GridIndexOfEntry({0, 0, 0, 0}), 0);
    EXPECT_TRUE(CursorCellEquals({3, 2, 0, 0}, {3, 2, 100, 200}));
    // The same two numbers swapped: x and y must each match, while the case above shows that draw
    // positions are ignored.
    EXPECT_FALSE(CursorCellEquals({3, 2, 0, 0}, {2, 3, 0, 0}));
}

}  // namespace

}  // namespace cursor_move_test
