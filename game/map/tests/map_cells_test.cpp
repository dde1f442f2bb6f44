// Map cells and units on them: the clamped cell index, placement with the nearest free cell, taking off, start cells, predicates, held events, group areas, cursor and overlays.
#include <gtest/gtest.h>

#include "game/core/Input.h"
#include "game/ddstub/DDStub.h"
#include "game/map/tests/MapWorld.h"

namespace map_cells_test {

namespace {

// The fixture adds nothing to MapWorld but a suite name. The tests draw small maps as strings, put
// units on them, call the scene's methods and then read the cell table and the units' coordinates,
// which must stay in step.
class MapCells : public MapWorld
{
};

// One row holds a map size, a cell that may lie outside it, and the index expected after clamping.
struct CELL_INDEX_CASE
{
    int nWidth, nHeight;
    int x, y;
    int32_t nExpected;
};

// The index is x + y * stride, where the stride is a power of two above the width: 16 for 10, 32
// for 20, and 64 for a width of exactly 32. Coordinates are clamped first, so (25, -4) on a 20 by
// 15 map becomes (19, 0) and gives 19, while (20, 15) becomes (19, 14) and gives 19 + 448 = 467.
TEST_F(MapCells, CellIndexClampsIntoTheMapAndUsesTheStoredShift)
{
    const CELL_INDEX_CASE cases[] = {
        {20, 15, -1, 0, 0},         {20, 15, 0, -1, 0},          {20, 15, 3, 2, 3 + 2 * 32},
        {20, 15, 20, 15, 19 + 14 * 32}, {20, 15, 25, -4, 19},    {32, 4, 1, 1, 1 + 64},
        {1, 1, 5, 5, 0},            {10, 20, 9, 19, 9 + 19 * 16},
    };
    for (const CELL_INDEX_CASE& c : cases) {
        Stage.Resize(c.nWidth, c.nHeight);
        EXPECT_EQ(MapCellIndex(c.x, c.y), c.nExpected) << c.nWidth << "x" << c.nHeight << " (" << c.x << "," << c.y << ")";
    }
}

TEST_F(MapCells, LayersFollowTheStoredStride)
{
    SetMap({"....................", "...................."});  // 20 wide: stride 32
    // Two rows of stride 32 make 64 entries, not 2 * 20 = 40. Code that walks a layer by plain
    // width would read the wrong cells.
    EXPECT_EQ(m_Scene.m_vecMoveRange.size(), 64u);
    EXPECT_EQ(m_Scene.m_vecCellUnit.size(), 64u);
    // Areas are kept only for groups recomputed with units on the map.
    for (const VECTOR_CLASS<int32_t>& area : m_Scene.m_vecGroupArea)
        EXPECT_TRUE(area.empty());
    // Entries 0 to 100, so group number 100 is a valid index.
    EXPECT_EQ(m_Scene.m_vecGroupArea.size(), 101u);
}

TEST_F(MapCells, LandOfACellAndPositionLists)
{
    // Cells outside the map are answered with the nearest edge cell rather than refused.
    SetMap({"..f", ".#~"});
    EXPECT_EQ(GetCellLand(2, 0), LAND_FOREST);
    EXPECT_EQ(GetCellLand(-3, 1), LAND_PLAIN);   // clamped to (0, 1)
    EXPECT_EQ(GetCellLand(9, 9), LAND_SHALLOWS); // clamped to (2, 1)
    CURSOR_ENTRY cursor;
    cursor.nCellX = 1;
    cursor.nCellY = 1;
    EXPECT_EQ(GetCellLandOfPos(cursor), LAND_ROCK);
    VECTOR_CLASS<std::pair<int32_t, int32_t>> list = {{0, 1}, {2, 0}};
    EXPECT_EQ(IsXYInList(2, 0, list), 1);
    // The swapped form of the listed pair (2, 0), so a mix-up of x and y would show here.
    EXPECT_EQ(IsXYInList(0, 2, list), 0);
    EXPECT_EQ(IsPosInList({0, 1}, list), 1);
}

// The nearest free cell by four-neighbour steps; among equally near ones the
// first recorded in the depth-first order up, down, left, right.
struct FREE_CELL_CASE
{
    const char* szWhat;
    std::vector<std::string> vecOccupied;  // 'U' a unit on the map, 'o' one off the map
    int x, y;
    // The expected return value; on 0 the expected coordinates are -1, the value the unit starts
    // with.
    int nResult;
    int nExpectX, nExpectY;
};

TEST_F(MapCells, PlaceUnitOnAHeldCellTakesTheNearestFreeCell)
{
    // In the fourth case the search starts at (3, 1). The free cell (0, 0) is 3 + 1 = 4 steps away
    // and (4, 2) only 1 + 1 = 2, so the later find must replace the earlier one. In the first case
    // (2, 3) and (1, 2) are both one step away, and the order of directions decides for down.
    const FREE_CELL_CASE cases[] = {
        {"down before left at equal distance", {"UUUUU", "UUUUU", "U.UUU", "UU.UU", "UUUUU"}, 2, 2, 1, 2, 3},
        {"up before down", {"UUUUU", "UU.UU", "UUUUU", "UU.UU", "UUUUU"}, 2, 2, 1, 2, 1},
        {"left before right", {"UUUUU", "UUUUU", "U.U.U", "UUUUU", "UUUUU"}, 2, 2, 1, 1, 2},
        {"the nearer cell although the walk meets the far one first", {".UUUU", "UUUUU", "UUUU.", "UUUUU", "UUUUU"}, 3, 1, 1, 4, 2},
        {"a unit off the map leaves its cell free", {"UUU", "UUo", "UUU"}, 0, 0, 1, 2, 1},
        {"a full map refuses", {"UUU", "UUU"}, 1, 1, 0, -1, -1},
    };
    for (const FREE_CELL_CASE& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // The land is plain everywhere, so the units alone decide which cells are free.
        std::vector<std::string> vecLand(c.vecOccupied.size(), std::string(c.vecOccupied[0].size(), '.'));
        SetMap(vecLand);
        m_listUnits.clear();
        for (size_t y = 0; y < c.vecOccupied.size(); ++y)
            for (size_t x = 0; x < c.vecOccupied[y].size(); ++x) {
                if (c.vecOccupied[y][x] == 'U')
                    AddUnit(SIDE_ENEMY, CLASS_FIGHTER, static_cast<int>(x), static_cast<int>(y));
                else if (c.vecOccupied[y][x] == 'o')
                    AddOffMapUnit(SIDE_ENEMY, CLASS_FIGHTER, static_cast<int>(x), static_cast<int>(y));
            }
        cChara unit;
        // A marker value: a refused placement must leave the unit's coordinates untouched.
        unit.m_nMapX = -1;
        // The last argument 0 allows the search for another cell; with 1 the unit gets exactly the
        // named cell or nothing.
        ASSERT_EQ(m_Scene.PlaceUnit(&unit, c.x, c.y, 0), c.nResult);
        if (c.nResult) {
            EXPECT_EQ(unit.m_nMapX, c.nExpectX);
            EXPECT_EQ(unit.m_nMapY, c.nExpectY);
            EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(c.nExpectX, c.nExpectY)), &unit);
        } else {
            EXPECT_EQ(unit.m_nMapX, -1);
        }
    }
}

TEST_F(MapCells, PlaceUnitOnFreeImpassableLandAndItsRefusals)
{
    SetMap({".#", ".."});
    cChara unit;
    EXPECT_EQ(m_Scene.PlaceUnit(&unit, 1, 0, 1), 1);  // rock: the placement ignores land
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(1, 0)), &unit);
    // A cell held by the unit itself does not count as taken.
    EXPECT_EQ(m_Scene.PlaceUnit(&unit, 1, 0, 1), 1);  // its own cell
    cChara other;
    other.m_nMapX = 7;
    EXPECT_EQ(m_Scene.PlaceUnit(&other, 1, 0, 1), 0);  // exact: no search
    EXPECT_EQ(other.m_nMapX, 7);
    // The map is two cells wide, so x = 2 is the first column outside. Unlike the cell index,
    // placement does not clamp, and it refuses even though a search is allowed.
    EXPECT_EQ(m_Scene.PlaceUnit(&other, 2, 0, 0), 0);  // outside
    EXPECT_EQ(m_Scene.PlaceUnit(&other, 0, -1, 0), 0);
}

// A move needs a nonzero entry for the target in the range layer, unless the range is null, and a
// target no other unit holds. Success updates the old cell, the new cell and the unit's
// coordinates together.
TEST_F(MapCells, MoveUnitToChecksTheRangeAndTheCell)
{
    SetMap({"...."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    cChara* lpOther = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 3, 0);
    VECTOR_CLASS<int32_t> range(m_Scene.m_vecCellUnit.size(), 0);
    range.At(MapCellIndex(1, 0)) = 1;
    // Cell 3 is marked as reachable, so its refusal below can only come from the unit standing
    // there.
    range.At(MapCellIndex(3, 0)) = 1;
    EXPECT_EQ(m_Scene.MoveUnitTo(lpUnit, 2, 0, &range), 0);   // outside the range
    EXPECT_EQ(m_Scene.MoveUnitTo(lpUnit, 3, 0, &range), 0);   // held by another
    EXPECT_EQ(m_Scene.MoveUnitTo(lpUnit, 0, 0, nullptr), 1);  // its own cell
    EXPECT_EQ(m_Scene.MoveUnitTo(lpUnit, 1, 0, &range), 1);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(0, 0)), nullptr);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(1, 0)), lpUnit);
    EXPECT_EQ(lpUnit->m_nMapX, 1);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(3, 0)), lpOther);
}

TEST_F(MapCells, TakeOffMapRefusesEventPlacedUnitsAndClearsTheFlags)
{
    SetMap({"..."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 1, 0);
    lpUnit->m_bForcedPlace = 1;
    EXPECT_EQ(m_Scene.TakeOffMap(lpUnit), 0);
    // In row 0 the index equals x, so plain numbers stand for cells here and in the next test.
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(1), lpUnit);
    lpUnit->m_bForcedPlace = 0;
    EXPECT_EQ(m_Scene.TakeOffMap(lpUnit), 1);
    EXPECT_EQ(lpUnit->m_bPlaced, 0);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(1), nullptr);
    EXPECT_EQ(m_Scene.TakeOffMap(lpUnit), 0);  // on no cell
    EXPECT_EQ(m_Scene.TakeOffMap(nullptr), 0);
}

TEST_F(MapCells, RemoveUnitFromCellsClearsEveryReference)
{
    SetMap({"...."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 0);
    // The unit is entered in a second cell by hand. Its coordinates name only cell 0, so clearing
    // cell 2 as well takes a search of the table rather than a lookup by position.
    m_Scene.m_vecCellUnit.At(2) = lpUnit;
    cChara* lpOther = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 0);
    m_Scene.RemoveUnitFromCells(lpUnit);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(0), nullptr);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(2), nullptr);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(3), lpOther);
}

// Placing goes through the start group's positions only. A null unit means that the start cell is
// to be emptied, and the same rules about who may be taken off apply to it.
TEST_F(MapCells, PlaceAtStartUsesOnlyStartCellsAndSwapsAllies)
{
    SetMap({"....", "...."});
    // The scene keeps only a pointer to this local group, which therefore has to live as long as
    // the placements below.
    cGroupPos group;
    group.m_vecPos = {{0, 0}, {1, 0}, {2, 1}};
    m_Scene.m_pStartGroup = &group;
    cChara first;
    cChara second;
    // The cell is free and inside the map; it is refused only because the group does not list it.
    EXPECT_EQ(m_Scene.PlaceAtStart(&first, {3, 0}), 0);  // not a start cell
    EXPECT_EQ(m_Scene.PlaceAtStart(&first, {0, 0}), 1);
    EXPECT_EQ(first.m_bPlaced, 1);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(0, 0)), &first);
    // Moving a placed unit to another start cell leaves its old cell.
    EXPECT_EQ(m_Scene.PlaceAtStart(&first, {1, 0}), 1);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(0, 0)), nullptr);
    EXPECT_EQ(first.m_nMapX, 1);
    // Another ally on that cell is taken off and the new one placed.
    EXPECT_EQ(m_Scene.PlaceAtStart(&second, {1, 0}), 1);
    EXPECT_EQ(first.m_bPlaced, 0);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(1, 0)), &second);
    // An event-placed ally stays.
    second.m_bForcedPlace = 1;
    // The forced flag protects the ally both from being replaced and, in the next call, from being
    // cleared.
    EXPECT_EQ(m_Scene.PlaceAtStart(&first, {1, 0}), 0);
    EXPECT_EQ(m_Scene.PlaceAtStart(nullptr, {1, 0}), 0);
    // Clearing a start cell.
    second.m_bForcedPlace = 0;
    EXPECT_EQ(m_Scene.PlaceAtStart(nullptr, {1, 0}), 1);
    EXPECT_EQ(second.m_bPlaced, 0);
    // Emptying a start cell that nobody holds still counts as success.
    EXPECT_EQ(m_Scene.PlaceAtStart(nullptr, {2, 1}), 1);
    // An enemy on a start cell is never taken off.
    cChara* lpEnemy = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 2, 1);
    EXPECT_EQ(m_Scene.PlaceAtStart(&first, {2, 1}), 0);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(2, 1)), lpEnemy);
    CURSOR_ENTRY cursor;
    cursor.nCellX = 0;
    cursor.nCellY = 0;
    // The cell comes from the cursor; (0, 0) has been free since the first ally moved away.
    EXPECT_EQ(m_Scene.PlaceAtCursor(&first, cursor), 1);
}

TEST_F(MapCells, PredicatesOfUnits)
{
    SetMap({"....", "...."});
    cChara* lpAlly = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    cChara* lpEnemy = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 0);
    cChara* lpOff = AddOffMapUnit(SIDE_ENEMY, CLASS_FIGHTER, 2, 0);
    EXPECT_EQ(IsOnMapOrNull(lpAlly), 1);
    EXPECT_EQ(IsOnMapOrNull(lpOff), 0);
    EXPECT_EQ(IsOnMapOrNull(nullptr), 0);
    EXPECT_EQ(m_Scene.IsPlaced(nullptr), 0);
    EXPECT_EQ(m_Scene.CanActNow(lpAlly), 1);
    EXPECT_EQ(m_Scene.CanActNow(lpEnemy), 0);
    // The flag for the player's turn decides which side may act, and a unit that has acted is
    // refused even in its own side's turn.
    m_Scene.m_bPlayerTurn = 0;
    EXPECT_EQ(m_Scene.CanActNow(lpEnemy), 1);
    lpEnemy->m_bActed = 1;
    EXPECT_EQ(m_Scene.CanActNow(lpEnemy), 0);
    EXPECT_EQ(m_Scene.IsOpponentOf(lpAlly, lpEnemy), 1);
    // The two are on different sides, but a unit off the map is nobody's opponent.
    EXPECT_EQ(m_Scene.IsOpponentOf(lpOff, lpAlly), 0);
    EXPECT_EQ(m_Scene.IsOpponentOf(lpAlly, lpAlly), 0);
    cEvent event;
    event.m_nX = 1;
    event.m_nY = 0;
    EXPECT_EQ(m_Scene.IsOnEventCell(lpEnemy, &event), 1);
    EXPECT_EQ(m_Scene.IsOnEventCell(lpAlly, &event), 0);
    // The unit off the map has the coordinates (2, 0), which are listed. It still gets 0 below,
    // because being on the map is checked too.
    VECTOR_CLASS<std::pair<int32_t, int32_t>> list = {{2, 0}, {0, 0}};
    EXPECT_EQ(m_Scene.IsInPosList(lpAlly, list), 1);
    EXPECT_EQ(m_Scene.IsInPosList(lpOff, list), 0);
    VECTOR_CLASS<int32_t> area(m_Scene.m_vecCellUnit.size(), 0);
    area.At(MapCellIndex(1, 0)) = 1;
    EXPECT_EQ(m_Scene.IsUnitInArea(lpEnemy, area), 1);
    EXPECT_EQ(m_Scene.IsUnitInArea(lpAlly, area), 0);
    // An empty area has to be read as containing no cell, not indexed.
    EXPECT_EQ(m_Scene.IsUnitInArea(lpEnemy, VECTOR_CLASS<int32_t>()), 0);  // an area not kept
    lpEnemy->m_bInGroup = 1;
    lpEnemy->m_nGroup = 100;
    // Belonging to a group that is not active holds the unit back; a unit without a group counts
    // as active.
    EXPECT_EQ(m_Scene.IsUnitGroupActive(lpEnemy), 0);
    m_Scene.m_vecGroupActive.At(100) = 1;
    EXPECT_EQ(m_Scene.IsUnitGroupActive(lpEnemy), 1);
    EXPECT_EQ(m_Scene.IsUnitGroupActive(lpAlly), 1);  // in no group
    EXPECT_EQ(m_Scene.IsUnitGroupActive(nullptr), 0);
}

TEST_F(MapCells, FindEnemyByIdAndTheLeaderCell)
{
    SetMap({"....", "...."});
    cChara* lpFirst = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 0);
    cChara* lpSecond = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 0);
    cChara* lpThird = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 2, 0);
    // Three enemies share the number 5. The first is skipped for lack of the flag, and of the
    // other two the earlier in the list is returned.
    lpFirst->m_nId = 5;  // without its id flag
    lpSecond->m_bHasId = 1;
    lpSecond->m_nId = 5;
    lpThird->m_bHasId = 1;
    lpThird->m_nId = 5;
    EXPECT_EQ(m_Scene.FindEnemyById(m_Scene.m_listEnemies, 5), lpSecond);
    EXPECT_EQ(m_Scene.FindEnemyById(m_Scene.m_listEnemies, 6), nullptr);

    // With no leader placed the result is -1, which cannot be mistaken for a cell index.
    EXPECT_EQ(m_Scene.FindPlacedLeaderCell(), -1);
    cChara* lpLeader = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 3, 1);
    lpLeader->m_bLeader = 1;
    lpThird->m_bLeader = 1;  // an enemy never counts
    EXPECT_EQ(m_Scene.FindPlacedLeaderCell(), MapCellIndex(3, 1));
}

TEST_F(MapCells, HeldEventsBindToTheFirstAllyThenTheEnemiesAndFollowMoves)
{
    SetMap({"....", "...."});
    Stage.m_vecEvent.clear();
    // Clearing before resizing gives three events with default values, whatever the stage held
    // before.
    Stage.m_vecEvent.resize(3);
    Stage.m_vecEvent[0].m_bHolder = 1;  // under two allies and an enemy
    Stage.m_vecEvent[0].m_nX = 1;
    // An ally is put on this event's cell below, so its missing holder comes from the flag and not
    // from an empty cell.
    Stage.m_vecEvent[1].m_bHolder = 0;  // not to be held
    Stage.m_vecEvent[1].m_nX = 2;
    Stage.m_vecEvent[2].m_bHolder = 1;  // under nobody
    Stage.m_vecEvent[2].m_nX = 3;
    Stage.m_vecEvent[2].m_nY = 1;
    cChara* lpFirst = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 1, 0);
    // Binding goes by the units' coordinates and not by the cell table: the enemy on the next line
    // is off the map too, yet it ends up as the holder.
    cChara* lpSecond = AddOffMapUnit(SIDE_ALLY, CLASS_FIGHTER, 1, 0);
    cChara* lpEnemy = AddOffMapUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 0);
    AddUnit(SIDE_ALLY, CLASS_FIGHTER, 2, 0);
    // Three units share the coordinates (1, 0), but the cell table can name only one. It must be
    // the first ally, which is moved away from there later.
    m_Scene.m_vecCellUnit.At(1) = lpFirst;
    m_Scene.BindHeldEvents();
    cEvent* lpEvent = &Stage.m_vecEvent[0];
    EXPECT_EQ(m_Scene.GetHeldEvent(lpFirst), lpEvent);
    EXPECT_EQ(m_Scene.GetHeldEvent(lpSecond), nullptr);
    // The enemy pass runs second: the event's holder is the enemy now.
    EXPECT_EQ(m_Scene.GetHeldEvent(lpEnemy), lpEvent);
    // The links are not symmetric: the ally and the enemy both refer to the event, while the event
    // refers back to the enemy alone, bound last.
    EXPECT_EQ(m_Scene.GetEventHolder(lpEvent), lpEnemy);
    EXPECT_EQ(m_Scene.GetEventHolder(&Stage.m_vecEvent[1]), nullptr);
    EXPECT_EQ(m_Scene.GetEventHolder(&Stage.m_vecEvent[2]), nullptr);
    // A held event goes where its holder goes.
    ASSERT_EQ(m_Scene.MoveUnitTo(lpFirst, 0, 1, nullptr), 1);
    // The event follows the ally although its own holder link names the enemy, so the move goes by
    // the link on the unit's side.
    EXPECT_EQ(lpEvent->m_nX, 0);
    EXPECT_EQ(lpEvent->m_nY, 1);
    // Binding again starts from no holders.
    m_Scene.m_listEnemies.clear();
    m_Scene.BindHeldEvents();
    // The enemy is no longer in the list, so its link must have been dropped before binding and
    // not merely overwritten.
    EXPECT_EQ(m_Scene.GetHeldEvent(lpEnemy), nullptr);
}

TEST_F(MapCells, GroupAreaIsTheUnionOfTheGroupsThreatAreasOnlyForGroupsWithUnits)
{
    ClassTable.At(CLASS_FIGHTER).m_nMove = 1;
    SetMap({".......", ".......", "......."});
    cChara* lpA = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 0);
    cChara* lpB = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 6, 2);
    cChara* lpOther = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 1);
    // It belongs to group 100 but is off the map, so its own cell (3, 0) must stay 0 in the area.
    cChara* lpOff = AddOffMapUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 0);
    for (cChara* lpUnit : {lpA, lpB, lpOff}) {
        lpUnit->m_bInGroup = 1;
        lpUnit->m_nGroup = 100;
    }
    lpOther->m_bInGroup = 1;
    lpOther->m_nGroup = 2;
    // With move 1 the unit at (0, 0) can stop on (0, 0), (1, 0) and (0, 1). The cells next to
    // those bring its area to every cell within two steps: three in row 0, two in row 1, one in
    // row 2. The unit at (6, 2) gives the same shape mirrored, and the two are joined.
    m_Scene.RecalcGroupArea(100);
    // Move 1: reach one step, act on the cells next to every stopping cell.
    EXPECT_EQ(Rows(m_Scene.m_vecGroupArea.At(100)), (std::vector<std::string>{
                                                        "1 1 1 0 0 0 1",
                                                        "1 1 0 0 0 1 1",
                                                        "1 0 0 0 1 1 1",
                                                    }));
    // Group 2 has a unit on the map, but only the requested group is recomputed; the lookup for
    // the empty area then answers 0.
    EXPECT_TRUE(m_Scene.m_vecGroupArea.At(2).empty());
    EXPECT_EQ(m_Scene.GroupAreaAt(2, 0), 0);
    EXPECT_EQ(m_Scene.GroupAreaAt(100, MapCellIndex(2, 0)), 1);
    // A group whose units all left the map keeps no area.
    lpA->m_bDefeated = 1;
    lpB->m_bDefeated = 1;
    m_Scene.RecalcGroupArea(100);
    EXPECT_TRUE(m_Scene.m_vecGroupArea.At(100).empty());
    // Group 0 and group 101, one past the last entry, are only required to return without failing.
    m_Scene.RecalcGroupArea(0);
    m_Scene.RecalcGroupArea(101);
}

TEST_F(MapCells, CursorScrollsAroundScreenCellNineSeven)
{
    SetMap(std::vector<std::string>(10, std::string(30, '.')));
    CURSOR_ENTRY cursor;
    // The view is the cursor's cell minus (9, 7): 12 - 9 = 3 and 3 - 7 = -4, so it may start
    // outside the map. The cursor itself stays at 9 * 32 = 288 and 7 * 32 = 224 pixels.
    m_Scene.SetCursorCell(cursor, 12, 3);
    EXPECT_EQ(m_Scene.m_nViewX, 3);
    EXPECT_EQ(m_Scene.m_nViewY, -4);
    EXPECT_EQ(cursor.nDrawX, 288);
    EXPECT_EQ(cursor.nDrawY, 224);
    m_Scene.m_nViewX = 5;
    m_Scene.m_nViewY = 1;
    // The reverse direction: the view (5, 1) plus (9, 7) gives the cell (14, 8).
    m_Scene.CursorFromView(cursor);
    EXPECT_EQ(cursor.nCellX, 14);
    EXPECT_EQ(cursor.nCellY, 8);

    cInputDevice input;
    // The two axes are handled apart, so down still takes effect while left beats right.
    input.m_wDir = CURSOR_KEY_LEFT | CURSOR_KEY_RIGHT | CURSOR_KEY_DOWN;  // left wins
    m_Scene.MoveCursorByKeys(cursor, input);
    EXPECT_EQ(cursor.nCellX, 13);
    EXPECT_EQ(cursor.nCellY, 9);
    // From 13 the cursor goes to 16, and the view follows to 16 - 9 = 7. Row 9 is the last of the
    // ten, so the step down changes nothing.
    input.m_wButton = 4;  // third button held: three cells, not past the edge
    input.m_wDir = CURSOR_KEY_RIGHT | CURSOR_KEY_DOWN;
    m_Scene.MoveCursorByKeys(cursor, input);
    EXPECT_EQ(cursor.nCellX, 16);
    EXPECT_EQ(cursor.nCellY, 9);
    EXPECT_EQ(m_Scene.m_nViewX, 7);
    // The button is still held: 1 - 3 stops at column 0, while row 9 - 3 = 6 is a full step.
    cursor.nCellX = 1;
    input.m_wDir = CURSOR_KEY_LEFT | CURSOR_KEY_UP;
    m_Scene.MoveCursorByKeys(cursor, input);
    EXPECT_EQ(cursor.nCellX, 0);
    EXPECT_EQ(cursor.nCellY, 6);
    // 28 + 3 would be 31, so the cursor stops at 29, the last of the 30 columns.
    cursor.nCellX = 28;
    input.m_wDir = CURSOR_KEY_RIGHT;
    m_Scene.MoveCursorByKeys(cursor, input);
    EXPECT_EQ(cursor.nCellX, 29);
}

// The area is a layer with one entry per cell, and the blink phase carries over from one call to
// the next, so the test must draw frame after frame on the same scene.
TEST_F(MapCells, RangeOverlayDrawsVisibleMarkedCellsAndBlinksEveryTwentyFrames)
{
    SetMap(std::vector<std::string>(20, std::string(25, '.')));
    VECTOR_CLASS<int32_t> area(m_Scene.m_vecCellUnit.size(), 0);
    area.At(MapCellIndex(0, 0)) = 1;    // left of the view
    // A mark other than 1 is drawn as well.
    area.At(MapCellIndex(2, 3)) = 3;
    area.At(MapCellIndex(21, 16)) = 1;  // the view's last cell
    area.At(MapCellIndex(22, 3)) = 1;   // right of the view
    m_Scene.m_nViewX = 2;
    m_Scene.m_nViewY = 2;
    std::vector<std::string> vecFirst;
    // Frames 21 to 40 show the second tile and frame 41 the first again, so 41 frames cover one
    // whole blink cycle and its restart.
    for (int nFrame = 1; nFrame <= 41; ++nFrame) {
        DDStubClearCalls();
        m_Scene.DrawRangeOverlay(area);
        std::vector<DD_STUB_CALL> blts = DDStubCalls();
        ASSERT_EQ(blts.front().strName, "DDBeginDrawQueue");
        ASSERT_EQ(blts.back().strName, "DDFlushDrawQueue");
        std::vector<std::string> vecDrawn;
        // The stub records each drawing call; only those that take their picture from the
        // accessory surface are tiles of the overlay.
        for (const DD_STUB_CALL& call : blts)
            if (call.lpSrc == &FixedSurfaces[SD_ACCESSORY])
                vecDrawn.push_back(call.Describe());
        // Four cells are marked, but the two outside the view must be skipped.
        ASSERT_EQ(vecDrawn.size(), 2u);
        // The text is matched on the target size, then the source position and size: the two tiles
        // lie side by side at x 0 and 32, both at y 64.
        bool bFirstTile = vecDrawn[0].find(",32,32,0,64,32,32,") != std::string::npos;
        bool bSecondTile = vecDrawn[0].find(",32,32,32,64,32,32,") != std::string::npos;
        ASSERT_TRUE(bFirstTile || bSecondTile) << vecDrawn[0];
        // Frames 1 to 20 and again from 40 (the counter restarts) use the first tile.
        EXPECT_EQ(bFirstTile, nFrame <= 20 || nFrame == 41) << "frame " << nFrame;
        // The positions do not change with the blinking, so one frame is enough. With the view at
        // (2, 2), cell (2, 3) lands at (0, 32) and cell (21, 16) at (19 * 32, 14 * 32) = (608,
        // 448).
        if (nFrame == 1) {
            EXPECT_NE(vecDrawn[0].find("0,32,32,32"), std::string::npos) << vecDrawn[0];
            EXPECT_NE(vecDrawn[1].find("608,448,32,32"), std::string::npos) << vecDrawn[1];
        }
    }
    // A group area that is not kept draws nothing.
    DDStubClearCalls();
    m_Scene.DrawRangeOverlay(VECTOR_CLASS<int32_t>());
    // Only the calls that begin and flush the queue remain.
    EXPECT_EQ(DDStubCalls().size(), 2u);
}

TEST_F(MapCells, CellListOverlayDrawsEveryListedCellFromTheView)
{
    SetMap({"....."});
    m_Scene.m_nViewX = 1;
    m_Scene.m_nViewY = -1;
    DDStubClearCalls();
    // This overlay takes coordinate pairs instead of a layer. With the view at (1, -1), cell (1,
    // 0) lands at (0, 32) and cell (4, 0) at (3 * 32, 32) = (96, 32).
    m_Scene.DrawCellListOverlay({{1, 0}, {4, 0}});
    std::vector<std::string> vecDrawn;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_ACCESSORY])
            vecDrawn.push_back(call.Describe());
    ASSERT_EQ(vecDrawn.size(), 2u);
    EXPECT_NE(vecDrawn[0].find("0,32,32,32"), std::string::npos) << vecDrawn[0];
    EXPECT_NE(vecDrawn[1].find("96,32,32,32"), std::string::npos) << vecDrawn[1];
}

}  // namespace

}  // namespace map_cells_test
