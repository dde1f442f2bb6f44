// Movement ranges, threat and action areas, passable regions, route fields, route scores and destinations on small maps worked by hand.
#include <gtest/gtest.h>

#include "game/map/tests/MapWorld.h"
#include "model/Class.h"
#include "model/MapGrid.h"

namespace map_route_test {

namespace {

using ROWS = std::vector<std::string>;

// Runs the scene's movement calculations on small drawn maps and compares whole layers as rows of
// numbers. In the usual test SetMap lays the land, AddUnit puts units on it, and a Calc call fills
// a layer that Rows turns into text; RouteScore and CalcDestination are judged by the score or
// cell they give. A walker pays 1 for '.', 2 for 'f', 3 for '~' and 7 for '^' unless a test
// changes the land table, and cannot enter '#'. The destination tests depend on order: move range
// first, then distance field, then CalcDestination.
class MapRoute : public MapWorld
{
};

// Fighter: move 5, pays each entered cell's cost. Flyer: move 6, 1 per step.
TEST_F(MapRoute, RangeHoldsThePointsLeftPlusOne)
{
    // The start holds 5 + 1 = 6, entering 'f' leaves 4 and '~' leaves 1. One more plain cell would
    // bring it to 0, which is the mark of a cell not reached, so the range ends there.
    SetMap({".f~.."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"6 4 1 0 0"}));

    // With move 0 the start still holds 1, which tells a unit that can only stay from a cell that
    // is out of reach.
    ClassTable.At(CLASS_FIGHTER).m_nMove = 0;
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"1 0 0 0 0"}));
}

TEST_F(MapRoute, ImpassableStartGivesAnEmptyRange)
{
    SetMap({"#.."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"0 0 0"}));
}

TEST_F(MapRoute, AlliesArePassedAndEnemiesBlockACorridor)
{
    // Rock above and below leaves a single way, so the unit on cell 2 must be passed or ends the
    // range.
    const ROWS corridor = {"#######", ".......", "#######"};
    SetMap(corridor);
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 1);
    AddUnit(SIDE_ALLY, CLASS_MAGE, 2, 1);
    m_Scene.CalcMoveRange(lpUnit, 0, 1);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange)[1], "6 5 4 3 2 1 0");

    SetMap(corridor);
    lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 1);
    AddUnit(SIDE_ENEMY, CLASS_MAGE, 2, 1);
    m_Scene.CalcMoveRange(lpUnit, 0, 1);
    // The enemy's own cell holds 0 too: it can be neither entered nor crossed.
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange)[1], "6 5 0 0 0 0 0");

    // An enemy that is not on the map blocks nothing.
    SetMap(corridor);
    lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 1);
    AddOffMapUnit(SIDE_ENEMY, CLASS_MAGE, 2, 1);
    m_Scene.CalcMoveRange(lpUnit, 0, 1);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange)[1], "6 5 4 3 2 1 0");
}

TEST_F(MapRoute, FlatCostCrossesCostlyLandAtOneAStepButNotRock)
{
    // The flyer cannot cross the rock at (3, 0), so (4, 0) is reached from below: 2 at (4, 1) less
    // 1 gives 1, its last cell.
    SetMap({"~~~#~", "~~~~~"});
    cChara* lpFlyer = AddUnit(SIDE_ENEMY, CLASS_FLYER, 0, 0);
    m_Scene.CalcMoveRange(lpFlyer, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"7 6 5 0 1", "6 5 4 3 2"}));
    cChara* lpWalker = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 1);
    // The range starts at the cell passed in, not where the unit stands: the walker is on (0, 1).
    // From 6 one '~' leaves 3, and a second would leave 0.
    m_Scene.CalcMoveRange(lpWalker, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"6 3 0 0 0", "3 0 0 0 0"}));
}

TEST_F(MapRoute, AStartOutsideTheMapLeavesTheLayersAsTheyWere)
{
    SetMap({"..."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    m_Scene.CalcThreatArea(lpUnit, 0, 0);
    // Column 3 is the first one past a map three cells wide. The rejected calls must return before
    // they clear anything, or the results of the two calls above would be lost.
    m_Scene.CalcMoveRange(lpUnit, 3, 0);
    m_Scene.CalcThreatArea(lpUnit, -1, 0);
    m_Scene.CalcPassableRegion(lpUnit, 0, 1);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"6 5 4"}));
    EXPECT_EQ(Rows(m_Scene.m_vecThreat), (ROWS{"1 1 1"}));
    EXPECT_EQ(Rows(m_Scene.m_vecPassable), (ROWS{"0 0 0"}));
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 0, 0, 5, 0), 0);
    // Values other than -1 show that RouteScore writes the approach cell even when it gives up at
    // once.
    int32_t ax = 0, ay = 0;
    EXPECT_EQ(m_Scene.RouteScore(lpUnit, 0, 9, 0, 0, &ax, &ay), 0);
    EXPECT_EQ(ax, -1);
    EXPECT_EQ(ay, -1);
}

TEST_F(MapRoute, ThreatAreaOfAUnitAmongAlliesIsItsCellAndItsNeighbours)
{
    SetMap({"...", "...", "..."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 1, 1);
    // Allies can be walked through but not stopped on, so the centre is the one cell to act from,
    // although the move range covers more.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1)
                AddUnit(SIDE_ALLY, CLASS_MAGE, x, y);
    m_Scene.CalcMoveRange(lpUnit, 1, 1);
    m_Scene.CalcThreatArea(lpUnit, 1, 1);
    EXPECT_EQ(Rows(m_Scene.m_vecThreat), (ROWS{"0 1 0", "1 1 1", "0 1 0"}));
}

TEST_F(MapRoute, ThreatAreaReachesAnEnemyAndSkipsCellsNextOnlyToAllies)
{
    ClassTable.At(CLASS_FIGHTER).m_nMove = 2;
    SetMap({"....."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    AddUnit(SIDE_ENEMY, CLASS_MAGE, 2, 0);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    m_Scene.CalcThreatArea(lpUnit, 0, 0);
    // The unit can stop on cells 0 and 1. From cell 1 it reaches the enemy on 2, while cell 3 is
    // next to no cell it can stop on.
    EXPECT_EQ(Rows(m_Scene.m_vecThreat), (ROWS{"1 1 1 0 0"}));

    // Through an ally: it may stop on cell 2 but acts only next to where it stops.
    SetMap({"....."});
    lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    AddUnit(SIDE_ALLY, CLASS_MAGE, 1, 0);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"3 2 1 0 0"}));
    m_Scene.CalcThreatArea(lpUnit, 0, 0);
    // Stops are cells 0 and 2, which mark 1 and 3. Cell 0 counts as the unit's own start; cell 2
    // stays 0 because its neighbours are the ally's cell and one out of range.
    EXPECT_EQ(Rows(m_Scene.m_vecThreat), (ROWS{"1 1 0 1 0"}));
}

TEST_F(MapRoute, ActionAreaIsACellAndItsFourNeighbours)
{
    SetMap({"...", "..."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    // With 1 as the last argument the centre is marked 2, apart from its neighbours; the neighbour
    // above the map is dropped.
    m_Scene.CalcActionArea(lpUnit, 1, 0, 1);
    EXPECT_EQ(Rows(m_Scene.m_vecActionArea), (ROWS{"1 2 1", "0 1 0"}));
    // With 0 the centre stays unmarked, and the marks of the call before are gone.
    m_Scene.CalcActionArea(lpUnit, 0, 1, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecActionArea), (ROWS{"1 0 0", "0 1 0"}));
}

TEST_F(MapRoute, PassableRegionMarksBorderCellsItCannotEnter)
{
    // Move 2 makes '~' at cost 3 impossible to enter in a single move, so it bounds the region
    // just as rock does.
    ClassTable.At(CLASS_FIGHTER).m_nMove = 2;
    SetMap({"..~..", ".#...", "....."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 2);  // units are ignored
    m_Scene.CalcPassableRegion(lpUnit, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecPassable), (ROWS{"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"}));
    // Rock at (0, 2) now closes the way round that the enemy's cell left open. The region shrinks
    // to three cells, and the marks at (2, 0), (1, 1) and (0, 2) are its border.
    SetMap({"..~..", ".#...", "#...."});
    lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    m_Scene.CalcPassableRegion(lpUnit, 0, 0);
    EXPECT_EQ(Rows(m_Scene.m_vecPassable), (ROWS{"1 1 1 0 0", "1 1 0 0 0", "1 0 0 0 0"}));
}

TEST_F(MapRoute, DistanceFieldHoldsRouteCostsFromTheTargetAndStopsAtTheUnit)
{
    SetMap({"....."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 2, 0);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 2, 0, 0, 0), 1);
    // 1000000 stands for a cell without a known route. The fill runs outward from the target and
    // ends once the unit at cell 2 has its cost.
    EXPECT_EQ(Rows(m_Scene.m_vecRoute), (ROWS{"0 1 2 1000000 1000000"}));

    SetMap({".f.."});
    lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 0);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 3, 0, 0, 0), 1);
    // Each cell adds its own cost as the fill enters it: 'f' gives 2, then 3 and 4. The target's
    // own cell adds nothing.
    EXPECT_EQ(Rows(m_Scene.m_vecRoute), (ROWS{"0 2 3 4"}));
    // Cells past the unit are not filled once a route to it is known.
    SetMap({".f..."});
    lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 0);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 1, 0, 4, 0), 1);
    EXPECT_EQ(Rows(m_Scene.m_vecRoute), (ROWS{"1000000 4 2 1 0"}));
}

TEST_F(MapRoute, DistanceFieldMissesUnitsBehindRockOrLandCostingMoreThanAMove)
{
    SetMap({".#.."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 0);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 3, 0, 0, 0), 0);
    EXPECT_EQ(Rows(m_Scene.m_vecRoute), (ROWS{"0 1000000 1000000 1000000"}));
    // Entering '^' costs 7, more than the fighter's move of 5, so no number of turns would carry
    // it across.
    SetMap({".^.."});
    lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 0);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 3, 0, 0, 0), 0);
    // The flyer pays 1 a step wherever it goes.
    cChara* lpFlyer = AddUnit(SIDE_ENEMY, CLASS_FLYER, 2, 0);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpFlyer, 3, 0, 0, 0), 1);
    EXPECT_EQ(Rows(m_Scene.m_vecRoute), (ROWS{"0 1 2 3"}));
}

// One RouteScore call: target (tx, ty), start (sx, sy), the expected score and the approach cell,
// which is (-1, -1) where none is used.
struct SCORE_CASE
{
    const char* szWhat;
    ROWS vecMap;
    int nClass;
    int tx, ty, sx, sy;
    int32_t nScore;
    int32_t ax, ay;
};

TEST_F(MapRoute, RouteScoreIsTheCostPlusOneOrGoesByTheApproachCell)
{
    // A direct route scores its cost plus 1, as 3 + 1 = 4. Without one, a walker gets 100001 plus
    // the cost from the target to the approach cell. In the fourth case (2, 0) and (2, 2) are
    // equally near the start but cost 4 and 3, so (2, 2) wins with 100004.
    const SCORE_CASE cases[] = {
        {"direct route", {"....."}, CLASS_FIGHTER, 0, 0, 3, 0, 4, -1, -1},
        {"a costly target may be entered", {".^"}, CLASS_FIGHTER, 1, 0, 0, 0, 8, -1, -1},
        {"rock between: the nearest cell of the target's region", {"..#.."}, CLASS_FIGHTER, 0, 0, 4, 0, 100002, 1, 0},
        {"equally near approach cells: the cheaper from the target",
         {"..f#.", ".###.", "...#."}, CLASS_FIGHTER, 0, 1, 4, 1, 100004, 2, 2},
        {"flat cost without a route", {".#."}, CLASS_FLYER, 0, 0, 2, 0, -1, -1, -1},
        {"flat cost", {".~~"}, CLASS_FLYER, 0, 0, 2, 0, 3, -1, -1},
        {"target outside", {"..."}, CLASS_FIGHTER, 3, 0, 0, 0, 0, -1, -1},
    };
    for (const SCORE_CASE& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SetMap(c.vecMap);
        cChara* lpUnit = AddUnit(SIDE_ENEMY, c.nClass, c.sx < Stage.m_nWidth ? c.sx : 0, 0);
        // 7 is neither a cell of an expected answer nor -1, so an output left unwritten shows up.
        int32_t ax = 7, ay = 7;
        EXPECT_EQ(m_Scene.RouteScore(lpUnit, c.tx, c.ty, c.sx, c.sy, &ax, &ay), c.nScore);
        EXPECT_EQ(ax, c.ax);
        EXPECT_EQ(ay, c.ay);
    }
}

// A hand-made land table may give a land a cost past anything the editor
// offers: the target may still be entered, and the cheapest of the routes
// around the costly shallows wins. Along row 0 or row 2: five plain cells
// and the target, 5 + 5000; straight on: 3 + 3 + 3 + 5000.
TEST_F(MapRoute, RouteScoreIntoATargetCostingThousandsTakesTheCheapestRoute)
{
    // The limit of one move per cell does not hold for the target itself, so even 5000 against a
    // move of 5 gives a direct route.
    LandTable.At(LAND_CRAG).m_nMoveCost = 5000;
    SetMap({".....", ".~~~^", "....."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 1);
    int32_t ax = 7, ay = 7;
    EXPECT_EQ(m_Scene.RouteScore(lpUnit, 4, 1, 0, 1, &ax, &ay), 5 + 5000 + 1);
    EXPECT_EQ(ax, -1);
    EXPECT_EQ(ay, -1);
}

TEST_F(MapRoute, RouteScoreStartsEachReverseFieldAfresh)
{
    // Two islands: the field of the first target must not leak into the second.
    SetMap({"...#...#..."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 10, 0);
    int32_t ax = 0, ay = 0;
    // The target's region is cells 0 to 2. Cell 2 is nearest the start at 10 and costs 2 from the
    // target.
    EXPECT_EQ(m_Scene.RouteScore(lpUnit, 0, 0, 10, 0, &ax, &ay), 100001 + 2);
    EXPECT_EQ(ax, 2);
    EXPECT_EQ(m_Scene.RouteScore(lpUnit, 5, 0, 10, 0, &ax, &ay), 100001 + 1);
    EXPECT_EQ(ax, 6);
    // The first three cells belong to the first target's island; the second fill must have set
    // them back to 0.
    EXPECT_EQ(Rows(m_Scene.m_vecRouteBack)[0].substr(0, 6), "0 0 0 ");
}

TEST_F(MapRoute, DestinationPrefersCellsNextToTheTargetThenTheNearerOne)
{
    SetMap({".f..."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 0);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    ASSERT_EQ(Rows(m_Scene.m_vecMoveRange), (ROWS{"6 4 3 2 1"}));
    m_Scene.CalcDistanceField(lpUnit, 0, 0, 2, 0);
    // Cells 3 and 4 lie beyond the target but are nearer to it than the unit is, so they are
    // filled before the unit's cost of 3 ends the fill.
    ASSERT_EQ(Rows(m_Scene.m_vecRoute), (ROWS{"3 2 0 1 2"}));
    m_Scene.CalcDestination(lpUnit, 0, 0, 2, 0);
    // Nobody stands on the target cell and it is in range, so it is chosen itself, at distance 0.
    EXPECT_EQ(lpUnit->m_nAiDestX, 2);
    EXPECT_EQ(lpUnit->m_nAiDestY, 0);
    EXPECT_EQ(m_Scene.IsNextToTarget(3, 0), 1);
    EXPECT_EQ(m_Scene.IsNextToTarget(3, 1), 0);
}

TEST_F(MapRoute, DestinationFullTieGoesToTheFirstFound)
{
    // All four cells next to the enemy are as good; the walk from (0, 0)
    // toward it tries down first.
    SetMap({"...", "...", "..."});
    cChara* lpUnit = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 1);
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    m_Scene.CalcDistanceField(lpUnit, 0, 0, 1, 1);
    m_Scene.CalcDestination(lpUnit, 0, 0, 1, 1);
    // (1, 0) is as near to both units as (0, 1), so only the search order decides. Changing that
    // order would change where units go.
    EXPECT_EQ(lpUnit->m_nAiDestX, 0);
    EXPECT_EQ(lpUnit->m_nAiDestY, 1);
}

TEST_F(MapRoute, DestinationStaysWhenNoCellQualifies)
{
    SetMap({"#.."});
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 0, 0);
    // The unit stands on rock, so its range is empty. The old destination must survive, which
    // means a caller sees no sign of failure in these fields.
    lpUnit->m_nAiDestX = 9;
    lpUnit->m_nAiDestY = 8;
    m_Scene.CalcMoveRange(lpUnit, 0, 0);
    m_Scene.CalcDistanceField(lpUnit, 0, 0, 2, 0);
    m_Scene.CalcDestination(lpUnit, 0, 0, 2, 0);
    EXPECT_EQ(lpUnit->m_nAiDestX, 9);
    EXPECT_EQ(lpUnit->m_nAiDestY, 8);
}

TEST_F(MapRoute, FillsOnTheLargestStageNeedNoDeepStack)
{
    // 1024 x 1024 cells, stride 2048: a walk a million cells deep runs on
    // the heap, and a second fill clears only what the first one touched.
    Stage.Resize(MAX_GRID_SIDE, MAX_GRID_SIDE);
    Stage.ClearLayer();
    m_Scene.SizeCellLayers();
    ASSERT_EQ(m_Scene.m_vecRoute.size(), size_t{2048} * 1024);
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1023, 1023);
    EXPECT_EQ(m_Scene.CalcDistanceField(lpUnit, 1023, 1023, 0, 0), 1);
    EXPECT_EQ(At(m_Scene.m_vecRoute, 1023, 1023), 2046);
    cChara newcomer;
    // The corner cell is held by lpUnit, so the newcomer goes to the nearest free cell, with up
    // tried first.
    EXPECT_EQ(m_Scene.PlaceUnit(&newcomer, 1023, 1023, 0), 1);
    EXPECT_EQ(newcomer.m_nMapX, 1023);
    EXPECT_EQ(newcomer.m_nMapY, 1022);
    m_Scene.CalcMoveRange(lpUnit, 500, 500);
    m_Scene.CalcMoveRange(lpUnit, 10, 10);
    EXPECT_EQ(At(m_Scene.m_vecMoveRange, 500, 500), 0);
    EXPECT_EQ(At(m_Scene.m_vecMoveRange, 10, 10), 6);
}

TEST_F(MapRoute, ApproachCellIsFoundAcrossTheLargestStage)
{
    // The target stands in a ring of rock at the far side: the walk toward
    // it crosses about a million cells before it meets the ring's inside.
    Stage.Resize(MAX_GRID_SIDE, MAX_GRID_SIDE);
    Stage.ClearLayer();
    // Rock at distance 2 on all four sides leaves a closed block of 3 x 3 cells around the target
    // at (1015, 512).
    for (int d = -2; d <= 2; ++d) {
        Stage.Chip(1015 + d, 510) = LAND_ROCK;
        Stage.Chip(1015 + d, 514) = LAND_ROCK;
        Stage.Chip(1013, 512 + d) = LAND_ROCK;
        Stage.Chip(1017, 512 + d) = LAND_ROCK;
    }
    m_Scene.SizeCellLayers();
    cChara* lpUnit = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 5, 512);
    int32_t ax = -1, ay = -1;
    int32_t nScore = m_Scene.RouteScore(lpUnit, 1015, 512, 5, 512, &ax, &ay);
    // The nearest inside cell is the one west of the target: cost 1.
    EXPECT_EQ(ax, 1014);
    EXPECT_EQ(ay, 512);
    EXPECT_EQ(nScore, 100001 + 1);
}

}  // namespace

}  // namespace map_route_test
