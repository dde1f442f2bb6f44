// Every fill and search of the map against a literal recursive walk written from the rules, on many random small maps with units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "game/battle/UnitParams.h"
#include "game/map/tests/MapWorld.h"
#include "model/Class.h"
#include "model/Land.h"

namespace map_walk_differential_test {

namespace {

// The rules of the walks, word for word: recursive, with the stated visiting
// orders, stop rules and tie-breaks, on whole arrays cleared before each fill
// (the route fill's cut as mended: see RouteFill).
class LiteralWalks
{
public:
    explicit LiteralWalks(const cMapScene& scene) : m_Scene(scene) {}

    // Each fill stores the budget left plus one, so 0 means a cell was never reached.
    // CalcDistanceField then turns route into distances, where smaller is nearer, while RouteScore
    // leaves it in the raw form, where larger is nearer.
    std::vector<int32_t> range, threat, passable, route, back, visited, freeMark;

    // The budget starts at the class's move points. For a flying class each step costs 1; for the
    // others a step costs the move cost of the land entered, so the start cell's own cost is not
    // paid.
    void CalcMoveRange(const cChara* lpUnit, int x, int y)
    {
        Record(lpUnit);
        range.assign(Cells(), 0);
        if (m_bFlat)
            FillMove(x, y, m_nMove, true);
        else
            FillMove(x, y, m_nMove, false);
    }
    // Reads range, so CalcMoveRange must have run for the same unit and cell before this. The
    // start cell is marked up front, because Spread marks only neighbours and does nothing at all
    // where range is 0.
    void CalcThreatArea(const cChara* lpUnit, int x, int y)
    {
        Record(lpUnit);
        threat.assign(Cells(), 0);
        threat[Cell(x, y)] = 1;
        Spread(x, y, m_nMove);
    }
    // Marks the connected land the unit could cross given any number of turns: no budget runs
    // down, and units and flying are not looked at.
    void CalcPassableRegion(const cChara* lpUnit, int x, int y)
    {
        Record(lpUnit);
        passable.assign(Cells(), 0);
        Cross(x, y);
    }
    // Fills outward from (tx, ty) and treats the unit's cell as the goal, so route ends up holding
    // the distance to (tx, ty) for the cells nearer to it than the unit, and for the unit's cell
    // itself.
    int CalcDistanceField(const cChara* lpUnit, int ux, int uy, int tx, int ty)
    {
        Record(lpUnit);
        route.assign(Cells(), 0);
        m_nTx = ux;
        m_nTy = uy;
        // A floor of 0 makes RouteFillAll stop when the budget is down to 0. RouteScore starts
        // from -1 instead, which still lets a cell with budget 0 be marked.
        m_nBest = 0;
        RouteFill(tx, ty, ROUTE_BUDGET, false);
        // Turns budget left into distance. A cell that was not reached, or was cleared by the cut
        // in RouteFill, holds 0 and so becomes ROUTE_UNREACHED.
        for (int32_t& v : route)
            v = ROUTE_UNREACHED - v;
        return route[Cell(ux, uy)] < ROUTE_BUDGET;
    }
    // Scores the way from (sx, sy) to (tx, ty) in up to three stages: a direct fill; if that fails
    // for a walking class, a search for the best cell of the region around the target; then a fill
    // from that cell. The outputs ax and ay stay at -1 unless the second stage finds a cell.
    int RouteScore(const cChara* lpUnit, int tx, int ty, int sx, int sy, int* ax, int* ay)
    {
        *ax = -1;
        *ay = -1;
        Record(lpUnit);
        m_nTx = tx;
        m_nTy = ty;
        m_nBest = -1;
        route.assign(Cells(), 0);
        RouteFill(sx, sy, ROUTE_BUDGET, true);
        // m_nBest is still -1 only when the fill did not reach the target. A flying class has no
        // approach stage, so it reports -1 at once.
        if (m_bFlat)
            return m_nBest == -1 ? -1 : ROUTE_UNREACHED - m_nBest;
        if (m_nBest != -1)
            return ROUTE_UNREACHED - m_nBest;
        // back holds the region from which the target can be reached on land this class can enter.
        // It must be complete before Approach runs, since Approach stops on its cells and compares
        // their costs.
        back.assign(Cells(), 0);
        m_nSx = sx;
        m_nSy = sy;
        RouteBackFill(tx, ty, ROUTE_BUDGET);
        visited.assign(Cells(), 0);
        m_nBestDist = ROUTE_BUDGET;
        m_nBestCost = ROUTE_BUDGET;
        m_nAx = -1;
        m_nAy = -1;
        Approach(sx, sy, ROUTE_BUDGET);
        *ax = m_nAx;
        *ay = m_nAy;
        // The direct fill left its marks in route. They must go before the second fill, or their
        // higher budgets would block it, and m_nBest must be -1 again so that a failure shows.
        route.assign(Cells(), 0);
        m_nBest = -1;
        m_nTx = tx;
        m_nTy = ty;
        if (Inside(m_nAx, m_nAy))
            RouteFill(m_nAx, m_nAy, ROUTE_BUDGET, true);
        // Approach scores sit on a scale of their own, far above direct ones. If no region cell
        // was found or the second fill failed, m_nBest is -1 and the result is 1100001.
        return 1100000 - m_nBest;
    }
    // Needs range and route filled for the unit.
    void CalcDestination(const cChara* lpUnit, int x, int y, int tx, int ty, int* lpDestX, int* lpDestY)
    {
        Record(lpUnit);
        m_nTx = tx;
        m_nTy = ty;
        // PickDest keeps the lowest value, so both bests start high. The outputs are written only
        // when a cell beats them; otherwise the caller's values stay as they were.
        m_nBestValue = ROUTE_BUDGET;
        m_nBestDist = ROUTE_BUDGET;
        m_lpDestX = lpDestX;
        m_lpDestY = lpDestY;
        PickDest(x, y, m_nMove);
    }
    // The free cell PlaceUnit would choose, (-1, -1) when none.
    void FindFreeCell(int x, int y, int* lpX, int* lpY)
    {
        freeMark.assign(Cells(), 0);
        // Lower than any mark the search can make on these maps, so the first free cell met is
        // taken and later ones must be strictly nearer.
        m_nFreeBest = -1;
        *lpX = -1;
        *lpY = -1;
        m_lpDestX = lpX;
        m_lpDestY = lpY;
        FreeCell(x, y, 999999);
    }

private:
    // Held by reference and read live: a unit placed or removed between two calls is seen by the
    // next walk. The scene must outlive this object.
    const cMapScene& m_Scene;
    const cChara* m_lpUnit = nullptr;
    int m_nMove = 0;
    bool m_bFlat = false;
    int m_nTx = -1, m_nTy = -1, m_nSx = -1, m_nSy = -1;
    // m_nFloor is the value of m_nBest when a route fill begins. It stays fixed during the fill,
    // while m_nBest is set only after the fill is complete.
    int m_nBest = 0, m_nFloor = 0, m_nBestValue = 0, m_nBestDist = 0, m_nBestCost = 0;
    int m_nAx = -1, m_nAy = -1;
    int m_nFreeBest = -1;
    // Shared by CalcDestination and FindFreeCell; each sets both pointers before its walk, and
    // they are not valid after the call returns.
    int32_t* m_lpDestX = nullptr;
    int32_t* m_lpDestY = nullptr;

    static size_t Cells() { return Stage.m_vecChip.size(); }
    static size_t Cell(int x, int y) { return static_cast<size_t>(MapCellIndex(x, y)); }
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight; }
    static int Cost(int x, int y) { return LandTable.At(Stage.Chip(x, y)).m_nMoveCost; }
    static bool Impassable(int x, int y) { return LandTable.At(Stage.Chip(x, y)).m_bNoMove != 0; }
    // A cell may still refer to a unit that is not on the map; such a cell counts as empty for
    // every walk here.
    const cChara* OnMap(int x, int y) const
    {
        const cChara* lpUnit = m_Scene.m_vecCellUnit.At(MapCellIndex(x, y));
        return lpUnit != nullptr && IsOnMap(*lpUnit) ? lpUnit : nullptr;
    }
    bool MayStop(int x, int y) const { return OnMap(x, y) == nullptr || OnMap(x, y) == m_lpUnit; }
    // Looks the class up again on each call, so a change of move points in ClassTable takes effect
    // with the next walk.
    void Record(const cChara* lpUnit)
    {
        m_lpUnit = lpUnit;
        m_nMove = ClassTable.At(lpUnit->m_nClass).m_nMove;
        m_bFlat = ClassTable.At(lpUnit->m_nClass).m_bFly != 0;
    }
    // Up, down, left, right; or toward (x, y) of the target: the vertical
    // and then the horizontal neighbour on its side first.
    static std::vector<std::pair<int, int>> Order(int x, int y, const int* lpToward)
    {
        std::vector<std::pair<int, int>> v = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
        if (lpToward != nullptr) {
            if (!(lpToward[1] < y))
                std::swap(v[0], v[1]);
            if (!(lpToward[0] < x))
                std::swap(v[2], v[3]);
        }
        // Cells outside the map are dropped only after the ordering, so callers can index arrays
        // with every entry without a check of their own.
        std::vector<std::pair<int, int>> vecInside;
        for (const auto& p : v)
            if (Inside(p.first, p.second))
                vecInside.push_back(p);
        return vecInside;
    }

    void FillMove(int x, int y, int b, bool bFlat)
    {
        // Marks are budget plus one, so b < mark also stops a second visit with an equal budget;
        // only a strictly better one goes on. With 2 move points on land of cost 1 the marks run
        // 3, 2, 1, and a cell of cost 2 beside the start gets 1.
        if (b < 0 || b < range[Cell(x, y)] || Impassable(x, y))
            return;
        // A unit of the other side blocks the cell, while one of the same side can be walked
        // through. Whether the mover may end its move there is left to MayStop.
        const cChara* lpOn = OnMap(x, y);
        if (lpOn != nullptr && lpOn->m_nSide != m_lpUnit->m_nSide)
            return;
        range[Cell(x, y)] = b + 1;
        for (const auto& n : Order(x, y, nullptr))
            FillMove(n.first, n.second, b - (bFlat ? 1 : Cost(n.first, n.second)), bFlat);
    }
    // Walks steps, not land costs, and stays on cells that range holds. Without a visited mark it
    // enters cells again, but b falls by one per step, so the recursion ends.
    void Spread(int x, int y, int b)
    {
        if (b < 0 || range[Cell(x, y)] < 1)
            return;
        // Threat comes only from cells where the unit could stand, but it reaches all their
        // neighbours, even impassable ones or those outside range.
        if (MayStop(x, y))
            for (const auto& n : Order(x, y, nullptr))
                threat[Cell(n.first, n.second)] = 1;
        for (const auto& n : Order(x, y, nullptr))
            Spread(n.first, n.second, b - 1);
    }
    void Cross(int x, int y)
    {
        // The mark comes before the test, so land that cannot be crossed is marked as the border
        // of the region but not walked beyond. The start is treated alike: on land costing more
        // than the unit's move points, only that one cell is marked.
        passable[Cell(x, y)] = 1;
        if (Cost(x, y) > m_nMove || Impassable(x, y))
            return;
        for (const auto& n : Order(x, y, nullptr))
            if (passable[Cell(n.first, n.second)] == 0)
                Cross(n.first, n.second);
    }
    // The route fill with its cut mended: every cell whose cheapest route
    // (not through the target) is cheaper than the target's, and the target.
    void RouteFill(int x, int y, int b, bool bTargetAlways)
    {
        // A target that is outside the map or not reached leaves m_nBest as the caller set it,
        // which is how RouteScore recognises failure.
        m_nFloor = m_nBest;
        RouteFillAll(x, y, b, bTargetAlways);
        if (!Inside(m_nTx, m_nTy) || route[Cell(m_nTx, m_nTy)] == 0)
            return;
        m_nBest = route[Cell(m_nTx, m_nTy)] - 1;
        // Clears the cells that are no nearer to the start than the target is. If the target's
        // mark is 95, a cell marked 95 or less goes back to 0 and one marked 96 stays.
        for (size_t i = 0; i < route.size(); ++i)
            if (i != Cell(m_nTx, m_nTy) && route[i] <= m_nBest + 1)
                route[i] = 0;
    }
    void RouteFillAll(int x, int y, int b, bool bTargetAlways)
    {
        if (m_nFloor >= b || b < 0 || b < route[Cell(x, y)] || Impassable(x, y))
            return;
        route[Cell(x, y)] = b + 1;
        // Routes end at the target: cells behind it get a mark only by a way around it.
        if (x == m_nTx && y == m_nTy)
            return;
        const int anTarget[2] = {m_nTx, m_nTy};
        for (const auto& n : Order(x, y, anTarget)) {
            if (m_bFlat) {
                RouteFillAll(n.first, n.second, b - 1, bTargetAlways);
                continue;
            }
            int nCost = Cost(n.first, n.second);
            // Land dearer than the class's full move points can never be entered, however much
            // budget is left. With bTargetAlways the target's own cell is exempt from this, but
            // impassable land there still stops the fill.
            if (nCost <= m_nMove || (bTargetAlways && n.first == m_nTx && n.second == m_nTy))
                RouteFillAll(n.first, n.second, b - nCost, bTargetAlways);
        }
    }
    // Like the route fill but without a floor or an end cell, so it covers the whole region joined
    // to the target. The target's own cell is entered without a cost check.
    void RouteBackFill(int x, int y, int b)
    {
        if (b < 0 || b < back[Cell(x, y)] || Impassable(x, y))
            return;
        back[Cell(x, y)] = b + 1;
        const int anToward[2] = {m_nSx, m_nSy};
        for (const auto& n : Order(x, y, anToward))
            if (Cost(n.first, n.second) <= m_nMove)
                RouteBackFill(n.first, n.second, b - Cost(n.first, n.second));
    }
    // A depth-first walk from the start over land of every kind, impassable included, that ends
    // each branch at the first region cell. The nearest such cell to the start wins, then the one
    // cheapest from the target, then the one met first.
    void Approach(int x, int y, int b)
    {
        if (visited[Cell(x, y)])
            return;
        // Marked before the budget test, so a cell reached with the budget gone still shows as
        // visited. The tests compare this array too, so the order matters.
        visited[Cell(x, y)] = 1;
        if (b < 0)
            return;
        if (back[Cell(x, y)] > 0) {
            int d = std::abs(x - m_nSx) + std::abs(y - m_nSy);
            int nCost = ROUTE_UNREACHED - back[Cell(x, y)];
            if (d < m_nBestDist || (d == m_nBestDist && nCost < m_nBestCost)) {
                m_nBestDist = d;
                m_nBestCost = nCost;
                m_nAx = x;
                m_nAy = y;
            }
            return;
        }
        const int anTarget[2] = {m_nTx, m_nTy};
        // Costs only drain the budget here; they do not bar a cell. Since each cell is entered
        // once, the visiting order decides which way, and so which budget, reaches it.
        for (const auto& n : Order(x, y, anTarget))
            Approach(n.first, n.second, b - Cost(n.first, n.second));
    }
    void PickDest(int x, int y, int b)
    {
        int r = range[Cell(x, y)];
        // Follows only ways that arrive with the budget range recorded, so detours are dropped. A
        // cell can still be met along several equally good ways; the strict comparison below keeps
        // the first choice.
        if (r <= 0 || b + 1 < r)
            return;
        if (MayStop(x, y)) {
            bool bNext = std::abs(x - m_nTx) + std::abs(y - m_nTy) <= 1;
            // A cell on or beside the target counts as distance 1, whatever route says, so such
            // cells tie and the straight distance d decides between them.
            int v = bNext ? 1 : route[Cell(x, y)];
            int d = std::abs(m_nTx - x) + std::abs(m_nTy - y);
            if (v < m_nBestValue || (v == m_nBestValue && d < m_nBestDist)) {
                m_nBestValue = v;
                m_nBestDist = d;
                *m_lpDestX = x;
                *m_lpDestY = y;
            }
        }
        const int anTarget[2] = {m_nTx, m_nTy};
        for (const auto& n : Order(x, y, anTarget)) {
            // The step into the target's cell is not taken from a cell where another unit stands.
            if (!MayStop(x, y) && n.first == m_nTx && n.second == m_nTy)
                continue;
            if (m_bFlat)
                PickDest(n.first, n.second, b - 1);
            else if (Cost(n.first, n.second) <= m_nMove)
                PickDest(n.first, n.second, b - Cost(n.first, n.second));
        }
    }
    void FreeCell(int x, int y, int r)
    {
        // Stops on a mark at least as good, and on any cell no nearer than the best free one. From
        // 999999, a free neighbour sets the best to 999999; a second neighbour offers 999998 + 1,
        // which is not more, so the first in the order up, down, left, right wins.
        if (r < freeMark[Cell(x, y)] || m_nFreeBest >= r + 1)
            return;
        freeMark[Cell(x, y)] = r + 1;
        if (OnMap(x, y) == nullptr) {
            m_nFreeBest = r + 1;
            *m_lpDestX = x;
            *m_lpDestY = y;
        }
        if (y - 1 >= 0)
            FreeCell(x, y - 1, r - 1);
        if (y + 1 < Stage.m_nHeight)
            FreeCell(x, y + 1, r - 1);
        if (x > 0)
            FreeCell(x - 1, y, r - 1);
        if (x + 1 < Stage.m_nWidth)
            FreeCell(x + 1, y, r - 1);
    }
};

// Gives the scene's array as a plain vector, so that ASSERT_EQ can compare size and elements with
// the literal one. It is a reference and must not outlive the layer.
const std::vector<int32_t>& Values(const VECTOR_CLASS<int32_t>& layer)
{
    return layer;
}

class MapWalkDifferential : public MapWorld
{
protected:
    // A random map of up to 9 x 7 cells (land without cost 0, which the
    // stored data never holds), with up to eight units of both sides, some of
    // them referred to by their cell but off the map.
    void MakeRandomMap(std::mt19937& rng)
    {
        static const char Lands[] = "....f~#^";
        // Half of the eight characters are plain land, so maps stay open enough to walk. Widths
        // run from 1 to 9 and heights from 1 to 7, which includes single rows and single cells.
        int nWidth = 1 + static_cast<int>(rng() % 9);
        int nHeight = 1 + static_cast<int>(rng() % 7);
        std::vector<std::string> vecRows(static_cast<size_t>(nHeight));
        for (std::string& strRow : vecRows)
            for (int x = 0; x < nWidth; ++x)
                strRow += Lands[rng() % 8];
        SetMap(vecRows);
        m_Scene.m_listAllies.clear();
        m_Scene.m_listEnemies.clear();
        m_listUnits.clear();
        // Move points may be 0, where a unit reaches no cell but its own.
        ClassTable.At(CLASS_FIGHTER).m_nMove = static_cast<int32_t>(rng() % 6);
        ClassTable.At(CLASS_MAGE).m_nMove = static_cast<int32_t>(rng() % 8);
        ClassTable.At(CLASS_FLYER).m_nMove = static_cast<int32_t>(rng() % 7);
        int nUnits = static_cast<int>(rng() % 9);
        for (int k = 0; k < nUnits; ++k) {
            int x = static_cast<int>(rng() % static_cast<unsigned>(nWidth));
            int y = static_cast<int>(rng() % static_cast<unsigned>(nHeight));
            // One unit per cell: a drawn cell that is taken is skipped, so a map can have fewer
            // units than nUnits.
            if (m_Scene.m_vecCellUnit.At(MapCellIndex(x, y)) != nullptr)
                continue;
            int nSide = static_cast<int>(rng() % 2);
            int nClass = 1 + static_cast<int>(rng() % 3);
            cChara* lpUnit = rng() % 5 == 0 ? AddOffMapUnit(nSide, nClass, x, y) : AddUnit(nSide, nClass, x, y);
            lpUnit->m_bDefeated = rng() % 9 == 0;
        }
        // Every map has at least one mover on it.
        if (m_listUnits.empty())
            AddUnit(SIDE_ENEMY, 1 + static_cast<int>(rng() % 3), 0, 0);
    }
    std::pair<int, int> RandomCell(std::mt19937& rng, bool bMayLeave)
    {
        // With bMayLeave the range grows by one cell on each side: for a width of 9, x is drawn
        // from 11 values, -1 to 9.
        int nSlack = bMayLeave ? 1 : 0;
        int x = static_cast<int>(rng() % static_cast<unsigned>(Stage.m_nWidth + 2 * nSlack)) - nSlack;
        int y = static_cast<int>(rng() % static_cast<unsigned>(Stage.m_nHeight + 2 * nSlack)) - nSlack;
        return {x, y};
    }
};

TEST_F(MapWalkDifferential, EveryFillGivesTheLiteralWalksArraysAndCells)
{
    // A fixed seed repeats the same maps on every run, so a failure can be found again by its map
    // number. The minimum counts at the end depend on this sequence too.
    std::mt19937 rng(20261214);
    LiteralWalks literal(m_Scene);
    int nApproaches = 0;
    int nDestinations = 0;
    for (int nMap = 0; nMap < 400; ++nMap) {
        MakeRandomMap(rng);
        SCOPED_TRACE("map " + std::to_string(nMap));
        for (cChara& unit : m_listUnits) {
            int x = unit.m_nMapX;
            int y = unit.m_nMapY;
            // The order of calls matters: the threat area reads the move range just filled, and
            // the destination search reads both the range and the distance field. Each pair runs
            // on the same unit and cell.
            m_Scene.CalcMoveRange(&unit, x, y);
            literal.CalcMoveRange(&unit, x, y);
            ASSERT_EQ(Values(m_Scene.m_vecMoveRange), literal.range);
            m_Scene.CalcThreatArea(&unit, x, y);
            literal.CalcThreatArea(&unit, x, y);
            ASSERT_EQ(Values(m_Scene.m_vecThreat), literal.threat);
            m_Scene.CalcPassableRegion(&unit, x, y);
            literal.CalcPassableRegion(&unit, x, y);
            ASSERT_EQ(Values(m_Scene.m_vecPassable), literal.passable);

            std::pair<int, int> target = RandomCell(rng, false);
            int nField = m_Scene.CalcDistanceField(&unit, x, y, target.first, target.second);
            ASSERT_EQ(nField, literal.CalcDistanceField(&unit, x, y, target.first, target.second));
            ASSERT_EQ(Values(m_Scene.m_vecRoute), literal.route);

            // -7 is not a cell of any map, so it shows when no destination was written, and the
            // scene must leave its fields alone in just the same cases.
            int32_t nDestX = -7, nDestY = -7;
            unit.m_nAiDestX = -7;
            unit.m_nAiDestY = -7;
            m_Scene.CalcDestination(&unit, x, y, target.first, target.second);
            literal.CalcDestination(&unit, x, y, target.first, target.second, &nDestX, &nDestY);
            ASSERT_EQ(unit.m_nAiDestX, nDestX);
            ASSERT_EQ(unit.m_nAiDestY, nDestY);
            nDestinations += nDestX != -7;

            // The route score comes after the destination, because it overwrites the route array
            // that CalcDestination reads.
            std::pair<int, int> from = RandomCell(rng, false);
            std::pair<int, int> to = RandomCell(rng, false);
            int32_t ax = 0, ay = 0;
            int lax = 0, lay = 0;
            int32_t nScore = m_Scene.RouteScore(&unit, to.first, to.second, from.first, from.second, &ax, &ay);
            ASSERT_EQ(nScore, literal.RouteScore(&unit, to.first, to.second, from.first, from.second, &lax, &lay));
            ASSERT_EQ(ax, lax);
            ASSERT_EQ(ay, lay);
            ASSERT_EQ(Values(m_Scene.m_vecRoute), literal.route);
            // Only an approach scores above 100000. The literal back and visited arrays are filled
            // only then; after a direct route they still hold an earlier call's values.
            if (nScore > 100000) {
                ++nApproaches;
                ASSERT_EQ(Values(m_Scene.m_vecRouteBack), literal.back);
                ASSERT_EQ(Values(m_Scene.m_vecRouteVisited), literal.visited);
            }

            std::pair<int, int> place = RandomCell(rng, false);
            int fx = 0, fy = 0;
            // Must run before PlaceUnit, which changes the cells this search reads.
            literal.FindFreeCell(place.first, place.second, &fx, &fy);
            cChara newcomer;
            newcomer.m_bPlaced = 1;
            bool bHeld = m_Scene.m_vecCellUnit.At(MapCellIndex(place.first, place.second)) != nullptr;
            int nPlaced = m_Scene.PlaceUnit(&newcomer, place.first, place.second, 0);
            if (!bHeld) {
                fx = place.first;
                fy = place.second;
            }
            ASSERT_EQ(nPlaced, fx >= 0 ? 1 : 0);
            if (nPlaced) {
                ASSERT_EQ(newcomer.m_nMapX, fx);
                ASSERT_EQ(newcomer.m_nMapY, fy);
                // The newcomer is a local, so its cell must not refer to it once it is gone, nor
                // may it stand in the way of later units.
                m_Scene.RemoveUnitFromCells(&newcomer);
            }
        }
    }
    // The maps must exercise the rarer branches, not just pass.
    EXPECT_GT(nApproaches, 50);
    EXPECT_GT(nDestinations, 200);
}

TEST_F(MapWalkDifferential, FreeCellSearchChoosesTheLiteralCellOnCrowdedMaps)
{
    std::mt19937 rng(7);
    LiteralWalks literal(m_Scene);
    int nSearches = 0;
    for (int nMap = 0; nMap < 150; ++nMap) {
        SCOPED_TRACE("map " + std::to_string(nMap));
        int nWidth = 1 + static_cast<int>(rng() % 12);
        int nHeight = 1 + static_cast<int>(rng() % 10);
        SetMap(std::vector<std::string>(static_cast<size_t>(nHeight), std::string(static_cast<size_t>(nWidth), '.')));
        m_listUnits.clear();
        // With nFree at 1 about nine cells in ten are taken, with 4 about six. One in six of those
        // holds an off-map unit, which the search must treat as free.
        unsigned nFree = 1 + rng() % 4;  // in tenths of the cells
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                if (rng() % 10 >= nFree)
                    (rng() % 6 ? AddUnit(SIDE_ENEMY, CLASS_FIGHTER, x, y) : AddOffMapUnit(SIDE_ALLY, CLASS_FIGHTER, x, y));
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                if (m_Scene.m_vecCellUnit.At(MapCellIndex(x, y)) == nullptr)
                    continue;
                int fx = 0, fy = 0;
                literal.FindFreeCell(x, y, &fx, &fy);
                cChara newcomer;
                ASSERT_EQ(m_Scene.PlaceUnit(&newcomer, x, y, 0), fx >= 0 ? 1 : 0) << x << "," << y;
                if (fx >= 0) {
                    ASSERT_EQ(newcomer.m_nMapX, fx) << x << "," << y;
                    ASSERT_EQ(newcomer.m_nMapY, fy) << x << "," << y;
                    // The newcomer goes out of scope here, so the reference is cleared by hand. A
                    // cell that held an off-map unit is then left empty for the later searches on
                    // this map.
                    m_Scene.m_vecCellUnit.At(MapCellIndex(fx, fy)) = nullptr;
                }
                ++nSearches;
            }
        }
    }
    EXPECT_GT(nSearches, 3000);
}

// Larger maps where targets stand inside rings of rock or crag, some with a
// gap: the route score then fails or succeeds through small and large
// regions, and the approach meets region cells of equal distance and cost.
TEST_F(MapWalkDifferential, RouteScoresAroundWalledTargetsGiveTheLiteralResults)
{
    std::mt19937 rng(1215);
    LiteralWalks literal(m_Scene);
    int nSmallRegions = 0;
    int nLargeRegions = 0;
    int nTies = 0;
    int nReached = 0;
    for (int nMap = 0; nMap < 120; ++nMap) {
        SCOPED_TRACE("map " + std::to_string(nMap));
        int nWidth = 10 + static_cast<int>(rng() % 15);
        int nHeight = 8 + static_cast<int>(rng() % 9);
        std::vector<std::string> vecRows(static_cast<size_t>(nHeight), std::string(static_cast<size_t>(nWidth), '.'));
        for (std::string& strRow : vecRows)
            for (char& c : strRow)
                c = "......f~"[rng() % 8];
        int tx = static_cast<int>(rng() % static_cast<unsigned>(nWidth));
        int ty = static_cast<int>(rng() % static_cast<unsigned>(nHeight));
        int nRadius = 1 + static_cast<int>(rng() % 5);
        char cWall = rng() % 3 ? '#' : '^';
        // Draws the outline of a square around the target, cut off at the map's edge. A radius of
        // 2 gives a ring 5 cells wide; the corners are simply written twice.
        for (int d = -nRadius; d <= nRadius; ++d) {
            for (auto [x, y] : {std::pair{tx + d, ty - nRadius}, std::pair{tx + d, ty + nRadius},
                                std::pair{tx - nRadius, ty + d}, std::pair{tx + nRadius, ty + d}}) {
                if (x >= 0 && y >= 0 && x < nWidth && y < nHeight)
                    vecRows[static_cast<size_t>(y)][static_cast<size_t>(x)] = cWall;
            }
        }
        // A plain inside, sometimes with its corners walled: two cells then
        // lie as near to a start on the diagonal and as cheap to cross.
        bool bCutCorners = rng() % 2 == 0;
        // The inside always includes the target, so its cell is plain on every map. With a radius
        // of 1 it is the only inside cell.
        for (int dy = 1 - nRadius; dy < nRadius; ++dy) {
            for (int dx = 1 - nRadius; dx < nRadius; ++dx) {
                int x = tx + dx;
                int y = ty + dy;
                if (x < 0 || y < 0 || x >= nWidth || y >= nHeight)
                    continue;
                // With radius 3, target (10, 5) and start (14, 9), the corner (12, 7) is walled.
                // Cells (12, 6) and (11, 7) are then both 5 away from the start and 3 plain steps
                // from the target, so only the visiting order decides.
                bool bCorner = nRadius > 2 && std::abs(dx) == nRadius - 1 && std::abs(dy) == nRadius - 1;
                vecRows[static_cast<size_t>(y)][static_cast<size_t>(x)] = bCorner && bCutCorners ? cWall : '.';
            }
        }
        // In about one map in three the middle of the ring's upper side is opened, if it lies on
        // the map.
        if (rng() % 3 == 0 && ty - nRadius >= 0)
            vecRows[static_cast<size_t>(ty - nRadius)][static_cast<size_t>(tx)] = '.';
        SetMap(vecRows);
        m_listUnits.clear();
        ClassTable.At(CLASS_FIGHTER).m_nMove = 1 + static_cast<int32_t>(rng() % 6);
        for (int k = 0; k < 3; ++k) {
            // Half the starts lie on a diagonal of the target, where region cells tie.
            std::pair<int, int> from = RandomCell(rng, false);
            if (k > 0) {
                // One to three cells outside the ring, below the target to the right for k 1 and
                // to the left for k 2. Clamping to the map can move the start off the diagonal.
                int nOff = nRadius + 1 + static_cast<int>(rng() % 3);
                from = {std::clamp(tx + (k == 1 ? nOff : -nOff), 0, nWidth - 1), std::clamp(ty + nOff, 0, nHeight - 1)};
            }
            if (m_Scene.m_vecCellUnit.At(MapCellIndex(from.first, from.second)) != nullptr)
                continue;
            cChara& unit = *AddUnit(SIDE_ENEMY, CLASS_FIGHTER, from.first, from.second);
            int32_t ax = 0, ay = 0;
            int lax = 0, lay = 0;
            int32_t nScore = m_Scene.RouteScore(&unit, tx, ty, from.first, from.second, &ax, &ay);
            ASSERT_EQ(nScore, literal.RouteScore(&unit, tx, ty, from.first, from.second, &lax, &lay));
            ASSERT_EQ(ax, lax);
            ASSERT_EQ(ay, lay);
            ASSERT_EQ(Values(m_Scene.m_vecRoute), literal.route);
            if (nScore <= 100000) {
                ++nReached;
                continue;
            }
            ASSERT_EQ(Values(m_Scene.m_vecRouteBack), literal.back);
            ASSERT_EQ(Values(m_Scene.m_vecRouteVisited), literal.visited);
            // The region cells the walk met, and how many share the best distance and cost.
            int nRegion = 0;
            // Holds distance to the start and then cost from the target, the same order Approach
            // compares by, so the smallest pair is the winning rank and more than one of it is a
            // real tie.
            std::vector<std::pair<int, int>> vecMet;
            for (int y = 0; y < nHeight; ++y) {
                for (int x = 0; x < nWidth; ++x) {
                    size_t nCell = static_cast<size_t>(MapCellIndex(x, y));
                    if (literal.back[nCell] <= 0)
                        continue;
                    ++nRegion;
                    if (literal.visited[nCell])
                        vecMet.push_back({std::abs(x - from.first) + std::abs(y - from.second),
                                          ROUTE_UNREACHED - literal.back[nCell]});
                }
            }
            (nRegion < 64 ? nSmallRegions : nLargeRegions) += 1;
            // The check for an empty list comes first, since there would be no smallest element to
            // read.
            if (!vecMet.empty() && std::count(vecMet.begin(), vecMet.end(), *std::min_element(vecMet.begin(), vecMet.end())) > 1)
                ++nTies;
        }
    }
    // The maps must exercise every branch, not just pass.
    EXPECT_GT(nSmallRegions, 100);
    EXPECT_GT(nLargeRegions, 8);
    EXPECT_GT(nTies, 20);
    EXPECT_GT(nReached, 50);
}

// Many units asking for the routes to the same few cells, round after round,
// as an enemies' turn does: the fills kept from earlier calls must answer as
// fresh ones would, also after a cell's land, a land's cost or a class's move
// points changed between rounds.
TEST_F(MapWalkDifferential, RepeatedFillsAnswerAsFreshOnesWhileTheLandChanges)
{
    std::mt19937 rng(1216);
    LiteralWalks literal(m_Scene);
    int nScored = 0;
    for (int nMap = 0; nMap < 40; ++nMap) {
        SCOPED_TRACE("map " + std::to_string(nMap));
        int nWidth = 6 + static_cast<int>(rng() % 7);
        int nHeight = 5 + static_cast<int>(rng() % 5);
        std::vector<std::string> vecRows(static_cast<size_t>(nHeight), std::string(static_cast<size_t>(nWidth), '.'));
        for (std::string& strRow : vecRows)
            for (char& c : strRow)
                c = ".....f~#^"[rng() % 9];
        SetMap(vecRows);
        m_Scene.m_listAllies.clear();
        m_Scene.m_listEnemies.clear();
        m_listUnits.clear();
        // At least 1 move point, drawn anew for each map.
        for (int nClass : {CLASS_FIGHTER, CLASS_MAGE, CLASS_FLYER})
            ClassTable.At(nClass).m_nMove = 1 + static_cast<int32_t>(rng() % 6);
        for (int k = 0; k < 6; ++k) {
            std::pair<int, int> cell = RandomCell(rng, false);
            if (m_Scene.m_vecCellUnit.At(MapCellIndex(cell.first, cell.second)) == nullptr)
                AddUnit(static_cast<int>(rng() % 2), 1 + static_cast<int>(rng() % 3), cell.first, cell.second);
        }
        // The targets stay the same for all five rounds, so the same fills are asked for again and
        // again. Two of them may be the same cell.
        std::vector<std::pair<int, int>> vecTargets = {RandomCell(rng, false), RandomCell(rng, false),
                                                       RandomCell(rng, false)};
        std::vector<int32_t> vecTargetCells;
        for (const std::pair<int, int>& cell : vecTargets)
            vecTargetCells.push_back(MapCellIndex(cell.first, cell.second));
        for (int nRound = 0; nRound < 5; ++nRound) {
            SCOPED_TRACE("round " + std::to_string(nRound));
            // Rounds 0 and 1 run on unchanged data. Each later round changes one thing and keeps
            // the earlier changes.
            if (nRound == 2) {
                std::pair<int, int> cell = RandomCell(rng, false);
                // Written straight into the stage, with no call to tell the scene, so a kept fill
                // has to be found out of date from the data itself.
                Stage.Chip(cell.first, cell.second) = static_cast<int32_t>(rng() % LandTable.size());
            } else if (nRound == 3) {
                LandTable.At(LAND_FOREST).m_nMoveCost = 1 + static_cast<int32_t>(rng() % 4);
            } else if (nRound == 4) {
                ClassTable.At(CLASS_FIGHTER).m_nMove = 1 + static_cast<int32_t>(rng() % 6);
            }
            for (cChara& unit : m_listUnits) {
                int x = unit.m_nMapX;
                int y = unit.m_nMapY;
                m_Scene.CalcPassableRegion(&unit, x, y);
                literal.CalcPassableRegion(&unit, x, y);
                ASSERT_EQ(Values(m_Scene.m_vecPassable), literal.passable);

                const std::pair<int, int>& target = vecTargets[rng() % vecTargets.size()];
                int nField = m_Scene.CalcDistanceField(&unit, x, y, target.first, target.second);
                ASSERT_EQ(nField, literal.CalcDistanceField(&unit, x, y, target.first, target.second));
                ASSERT_EQ(Values(m_Scene.m_vecRoute), literal.route);

                // Scored together: a route that reaches the unit scores as
                // alone; one that must approach, or has no way, is left at -1.
                int bNearestOnly = static_cast<int>(rng() % 2);
                std::vector<int32_t> vecScores;
                // Here the unit's cell is the goal and the targets are the starts, so each
                // expected score is a literal RouteScore from one target to the unit.
                m_Scene.RouteScoresToward(&unit, x, y, vecTargetCells, bNearestOnly, vecScores);
                std::vector<int32_t> vecExpected;
                for (const std::pair<int, int>& from : vecTargets) {
                    int ax = 0, ay = 0;
                    int32_t r = literal.RouteScore(&unit, x, y, from.first, from.second, &ax, &ay);
                    vecExpected.push_back(r == -1 || r > 100000 ? -1 : r);
                }
                // Stays at INT32_MAX when nothing reaches the unit, and then no score is dropped.
                // With bNearestOnly, scores of 5, 5 and 8 become 5, 5 and -1: ties for the nearest
                // are kept.
                int32_t nNearest = INT32_MAX;
                for (int32_t r : vecExpected)
                    if (r != -1)
                        nNearest = std::min(nNearest, r);
                for (int32_t& r : vecExpected)
                    if (bNearestOnly && r > nNearest)
                        r = -1;
                ASSERT_EQ(vecScores, vecExpected);
                // Counts only real scores, so the final check fails if nearly all results were -1
                // and the comparison proved little.
                nScored += static_cast<int>(std::count_if(vecScores.begin(), vecScores.end(), [](int32_t r) { return r > 0; }));
            }
        }
    }
    EXPECT_GT(nScored, 1000);
}

}  // namespace

}  // namespace map_walk_differential_test
