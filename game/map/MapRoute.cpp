// Movement ranges, threat and action areas, passable regions, route fields, route scores and the choice of a destination.
//
// The walks whose result depends on their visiting order (the approach
// search, the destination choice) run depth first over a stack on the heap
// and visit cells in exactly the order of a recursive walk: the budgets go up
// to 999999, and a recursion that deep would exhaust the thread's stack on a
// large stage. The approach search is taken breadth first instead whenever
// its order cannot change what it finds. The fills whose result does not depend on the order (the
// movement range, the reverse route field, the threat area, the passable
// region and the route fills) take cells breadth first by cost, which gives
// the same cells and values at a cost that follows the cells reached.
//
// Route fields and the passable region ignore units, so the scene keeps them
// (RouteKeep.h) while the stage's land stays the same: an enemies' turn asks
// for the routes to the same few allies again and again.
#include "game/map/MapScene.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <queue>
#include <type_traits>

#include "game/battle/UnitParams.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/MapGrid.h"

namespace {

enum WALK_DIR : uint8_t
{
    DIR_UP = 0,
    DIR_DOWN = 1,
    DIR_LEFT = 2,
    DIR_RIGHT = 3,
};
const int32_t DirX[4] = {0, 0, -1, 1};
const int32_t DirY[4] = {-1, 1, 0, 0};

// A step the walk does not take.
constexpr int64_t NO_STEP = INT64_MIN;
// Above this many cost levels the cost-ordered fill keeps a heap instead of
// one bucket per level.
constexpr int32_t MAX_BUCKETS = 4096;

bool IsOutsideStage(int32_t x, int32_t y)
{
    return IsCellOutside(x, y, Stage.m_nWidth, Stage.m_nHeight);
}

// The stage's grid as the fills walk it: a cell's index is x + (y << nShift).
struct STAGE_GRID
{
    int32_t nWidth = Stage.m_nWidth;
    int32_t nHeight = Stage.m_nHeight;
    int32_t nShift = Stage.m_nShift;
    int32_t nMask = (int32_t{1} << Stage.m_nShift) - 1;
};

// Calls visit(next cell, x, y) for the neighbours of the cell inside the
// stage, up, down, left, right. A visit that answers false stops the
// neighbours, and the call answers false.
template <class VISIT>
bool ForEachNeighbour(const STAGE_GRID& grid, int32_t nCell, VISIT visit)
{
    const int32_t cx = nCell & grid.nMask;
    const int32_t cy = nCell >> grid.nShift;
    for (int nDir = 0; nDir < 4; ++nDir) {
        const int32_t nx = cx + DirX[nDir];
        const int32_t ny = cy + DirY[nDir];
        if (nx < 0 || ny < 0 || nx >= grid.nWidth || ny >= grid.nHeight)
            continue;
        const int32_t nNext = nx + (ny << grid.nShift);
        if constexpr (std::is_same_v<decltype(visit(nNext, nx, ny)), bool>) {
            if (!visit(nNext, nx, ny))
                return false;
        } else {
            visit(nNext, nx, ny);
        }
    }
    return true;
}

// The walks ask for the land of a cell several times per step; cells come
// from in-map coordinates, so only a land index outside the table takes the
// checked (reporting) path.
const cLand& LandOfCell(int32_t nCell)
{
    if (static_cast<uint32_t>(nCell) < Stage.m_vecChip.size()) {
        uint32_t nLand = static_cast<uint32_t>(Stage.m_vecChip[static_cast<size_t>(nCell)]);
        if (nLand < LandTable.size())
            return LandTable[nLand];
    }
    return LandTable.At(Stage.m_vecChip.At(nCell));
}

// A cost below 0 counts as 0: a walk that gained points by moving would never end.
int32_t MoveCostOfCell(int32_t nCell)
{
    int32_t nCost = LandOfCell(nCell).m_nMoveCost;
    return nCost < 0 ? 0 : nCost;
}

bool IsImpassableCell(int32_t nCell)
{
    return LandOfCell(nCell).m_bNoMove != 0;
}

// The next budget, kept at -1 once it is spent: every walk stops below 0.
int32_t SpendBudget(int32_t b, int32_t nCost)
{
    int64_t nNext = static_cast<int64_t>(b) - nCost;
    return nNext < -1 ? -1 : static_cast<int32_t>(nNext);
}

int32_t Distance(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return std::abs(x0 - x1) + std::abs(y0 - y1);
}

// The cost of entering a cell under one walk's rule (-1: the walk does not
// enter it), worked out once per kind of land; a cell whose land is not in
// the table takes the checked path, which reports it.
template <class RULE>
class LAND_STEP_COST
{
public:
    explicit LAND_STEP_COST(RULE rule)
        : m_Rule(rule), m_lpChip(Stage.m_vecChip.data()), m_nChips(Stage.m_vecChip.size())
    {
        m_vecCost.reserve(LandTable.size());
        for (const cLand& land : LandTable)
            m_vecCost.push_back(rule(land));
    }
    int32_t operator()(int32_t nCell) const
    {
        if (static_cast<size_t>(nCell) < m_nChips) {
            size_t nLand = static_cast<uint32_t>(m_lpChip[nCell]);
            if (nLand < m_vecCost.size())
                return m_vecCost[nLand];
        }
        return m_Rule(LandOfCell(nCell));
    }

private:
    RULE m_Rule;
    const int32_t* m_lpChip;
    size_t m_nChips;
    std::vector<int32_t> m_vecCost;
};

// The route fills' rule: impassable land and land dearer than the unit's
// move points are not entered; a flying unit pays 1 everywhere else.
auto RouteStepRule(int32_t nMove, bool bFlat)
{
    return [nMove, bFlat](const cLand& land) -> int32_t {
        if (land.m_bNoMove != 0)
            return -1;
        if (bFlat)
            return 1;
        int32_t nCost = land.m_nMoveCost < 0 ? 0 : land.m_nMoveCost;
        return nCost <= nMove ? nCost : -1;
    };
}

// Where the approach walk ends: the region cell it chose, its distance from
// the start and its cost from the target.
struct APPROACH_CHOICE
{
    int32_t nDist = ROUTE_BUDGET;
    int32_t nCost = ROUTE_BUDGET;
    int32_t x = -1;
    int32_t y = -1;
};

// The approach walk without its visiting order. While no path of the stage
// can spend its budget, the walk crosses every cell it can get to that is
// outside the reverse field's region and marks each region cell next to
// them, whatever its order; the order decides only between region cells of
// equal distance and cost. Taken breadth first, the cells cost no land
// look-ups. False when the order matters after all (a tie, a budget a path
// could spend, a land the table lacks): the marks are then to be cleared and
// the walk taken depth first.
bool ApproachByReach(CELL_LAYER& visited, const CELL_LAYER& back, int32_t sx, int32_t sy, APPROACH_CHOICE& choice)
{
    int64_t nLargest = 0;
    for (const cLand& land : LandTable)
        nLargest = std::max<int64_t>(nLargest, land.m_nMoveCost);
    const int32_t nWidth = Stage.m_nWidth;
    const int32_t nHeight = Stage.m_nHeight;
    if ((static_cast<int64_t>(nWidth) * nHeight - 1) * nLargest > INT32_MAX)
        return false;
    const STAGE_GRID grid;
    const int32_t* lpChip = Stage.m_vecChip.data();
    const size_t nChips = Stage.m_vecChip.size();
    const size_t nLands = LandTable.size();
    int nTies = 0;
    // A region cell met: the nearest to the start, then the cheapest, wins.
    auto meet = [&](int32_t cx, int32_t cy, int32_t nBack) {
        int32_t nDist = Distance(cx, cy, sx, sy);
        int32_t nCost = ROUTE_UNREACHED - nBack;
        if (nDist < choice.nDist || (nDist == choice.nDist && nCost < choice.nCost)) {
            choice = {nDist, nCost, cx, cy};
            nTies = 1;
        } else if (nDist == choice.nDist && nCost == choice.nCost) {
            ++nTies;
        }
    };
    static std::vector<int32_t> s_vecQueue;
    s_vecQueue.clear();
    int32_t nStart = MapCellIndex(sx, sy);
    visited.Set(nStart, 1);
    if (back[static_cast<size_t>(nStart)] > 0) {
        meet(sx, sy, back[static_cast<size_t>(nStart)]);
        return true;
    }
    s_vecQueue.push_back(nStart);
    for (size_t i = 0; i < s_vecQueue.size(); ++i) {
        const bool bKnownLands = ForEachNeighbour(grid, s_vecQueue[i], [&](int32_t nNext, int32_t nx, int32_t ny) {
            if (visited[static_cast<size_t>(nNext)] != 0)
                return true;
            if (static_cast<size_t>(nNext) >= nChips || static_cast<uint32_t>(lpChip[nNext]) >= nLands)
                return false;
            visited.Set(nNext, 1);
            int32_t nBack = back[static_cast<size_t>(nNext)];
            if (nBack > 0)
                meet(nx, ny, nBack);
            else
                s_vecQueue.push_back(nNext);
            return true;
        });
        if (!bKnownLands)
            return false;
    }
    return nTies <= 1;
}

}  // namespace

void cMapScene::RecordUnit(const cChara* lpUnit)
{
    const cClass& cls = ClassTable.At(lpUnit->m_nClass);
    m_Walk.lpUnit = lpUnit;
    m_Walk.nMove = cls.m_nMove;
    m_Walk.bFlat = cls.m_bFly != 0;
}

int32_t cMapScene::LargestStepCost() const
{
    if (m_Walk.bFlat)
        return 1;
    int32_t nLargest = 0;
    for (const cLand& land : LandTable)
        nLargest = land.m_nMoveCost > nLargest ? land.m_nMoveCost : nLargest;
    return nLargest < m_Walk.nMove ? nLargest : (m_Walk.nMove < 0 ? 0 : m_Walk.nMove);
}

int cMapScene::IsStopCell(int32_t nCell) const
{
    const cChara* lpOnCell = UnitOnMapAt(nCell);
    return lpOnCell == nullptr || lpOnCell == m_Walk.lpUnit;
}

void cMapScene::BeginMarks()
{
    size_t nCells = m_vecCellUnit.size();
    if (m_vecStamp.size() != nCells) {
        m_vecStamp.assign(nCells, 0);
        m_vecStampValue.assign(nCells, 0);
        m_nStamp = 0;
    }
    if (++m_nStamp == 0) {
        std::fill(m_vecStamp.begin(), m_vecStamp.end(), 0);
        m_nStamp = 1;
    }
}

// Depth first from (x, y) with budget b, exactly as the recursive walk:
// enter(x, y, cell, b) runs when the walk arrives at a cell and answers
// whether it goes on from there; step(from cell, x, y, to cell, b) gives the
// budget for the neighbour at (x, y), or NO_STEP. Neighbours are tried up,
// down, left, right, or with lpToward the vertical and the horizontal one
// on the side of that cell first.
template <class ENTER, class STEP>
void cMapScene::WalkDepthFirst(int32_t x, int32_t y, int32_t b, const int32_t* lpToward, ENTER enter, STEP step)
{
    const int32_t nWidth = Stage.m_nWidth;
    const int32_t nHeight = Stage.m_nHeight;
    const int32_t nShift = Stage.m_nShift;
    auto makeFrame = [&](int32_t cx, int32_t cy, int32_t cb) {
        WALK_FRAME frame{cx, cy, cb, 0, {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}};
        if (lpToward != nullptr) {
            frame.anOrder[0] = lpToward[1] < cy ? DIR_UP : DIR_DOWN;
            frame.anOrder[1] = lpToward[1] < cy ? DIR_DOWN : DIR_UP;
            frame.anOrder[2] = lpToward[0] < cx ? DIR_LEFT : DIR_RIGHT;
            frame.anOrder[3] = lpToward[0] < cx ? DIR_RIGHT : DIR_LEFT;
        }
        return frame;
    };
    m_vecWalkStack.clear();
    if (!enter(x, y, MapCellIndex(x, y), b))
        return;
    m_vecWalkStack.push_back(makeFrame(x, y, b));
    while (!m_vecWalkStack.empty()) {
        WALK_FRAME& frame = m_vecWalkStack.back();
        if (frame.nNext == 4) {
            m_vecWalkStack.pop_back();
            continue;
        }
        uint8_t nDir = frame.anOrder[frame.nNext++];
        int32_t nx = frame.x + DirX[nDir];
        int32_t ny = frame.y + DirY[nDir];
        if (nx < 0 || ny < 0 || nx >= nWidth || ny >= nHeight)
            continue;
        int32_t nFrom = frame.x + (frame.y << nShift);
        int32_t nCell = nx + (ny << nShift);
        int64_t nNext = step(nFrom, nx, ny, nCell, frame.b);
        if (nNext == NO_STEP)
            continue;
        int32_t nb = static_cast<int32_t>(nNext);
        if (enter(nx, ny, nCell, nb))
            m_vecWalkStack.push_back(makeFrame(nx, ny, nb));
    }
}

// The largest budget left on arriving at each cell, stored as budget + 1:
// a cell is entered while the budget stays above nFloor, admit(cell) holds
// and the cell does not hold as much already; entering costs cost(cell) (-1:
// the cell is never entered). Cells are taken in order of the cost spent, so
// each is expanded once with its final value. With nStopCell, the walk does
// not go on from that cell and ends when it is taken; the answer is the
// budget left there (nFloor when it was not reached). No step costs more
// than nLargestStep.
template <class ADMIT, class COST>
int32_t cMapScene::FillLargestBudget(CELL_LAYER& layer, int32_t x, int32_t y, int32_t nBudget, ADMIT admit, COST cost,
                                     int32_t nFloor, int32_t nStopCell, int32_t nLargestStep)
{
    int32_t nStart = MapCellIndex(x, y);
    if (nBudget <= nFloor || !admit(nStart))
        return nFloor;
    layer.Set(nStart, nBudget + 1);
    const STAGE_GRID grid;
    int64_t nCount = 0;
    // Tries the four neighbours of a cell expanded with budget b.
    auto expand = [&](int32_t nCell, int32_t b, auto push) {
        ForEachNeighbour(grid, nCell, [&](int32_t nNext, int32_t, int32_t) {
            int32_t nCost = cost(nNext);
            if (nCost < 0 || static_cast<int64_t>(b) - nCost <= nFloor ||
                layer[static_cast<size_t>(nNext)] >= b - nCost + 1 || !admit(nNext))
                return;
            layer.Set(nNext, b - nCost + 1);
            push(nNext, nCost);
            ++nCount;
        });
    };
    int32_t nLevels = nLargestStep + 1;
    if (nLevels <= MAX_BUCKETS) {
        if (static_cast<int32_t>(m_vecBuckets.size()) < nLevels)
            m_vecBuckets.resize(static_cast<size_t>(nLevels));
        for (std::vector<int32_t>& bucket : m_vecBuckets)
            bucket.clear();
        m_vecBuckets[0].push_back(nStart);
        nCount = 1;
        // nSlot is d modulo nLevels, kept without dividing.
        int32_t nSlot = 0;
        for (int64_t d = 0; nCount > 0; ++d, nSlot = nSlot + 1 == nLevels ? 0 : nSlot + 1) {
            std::vector<int32_t>& bucket = m_vecBuckets[static_cast<size_t>(nSlot)];
            while (!bucket.empty()) {
                int32_t nCell = bucket.back();
                bucket.pop_back();
                --nCount;
                int32_t b = static_cast<int32_t>(nBudget - d);
                if (layer[static_cast<size_t>(nCell)] != b + 1)
                    continue;  // reached later with more points left
                if (nCell == nStopCell)
                    return b;
                expand(nCell, b, [&](int32_t nNext, int32_t nCost) {
                    int64_t nTo = nSlot + static_cast<int64_t>(nCost);
                    if (nTo >= nLevels)
                        nTo %= nLevels;
                    m_vecBuckets[static_cast<size_t>(nTo)].push_back(nNext);
                });
            }
        }
        return nFloor;
    }
    typedef std::pair<int64_t, int32_t> SPENT_CELL;
    std::priority_queue<SPENT_CELL, std::vector<SPENT_CELL>, std::greater<SPENT_CELL>> heap;
    heap.push({0, nStart});
    while (!heap.empty()) {
        SPENT_CELL top = heap.top();
        heap.pop();
        int32_t b = static_cast<int32_t>(nBudget - top.first);
        if (layer[static_cast<size_t>(top.second)] != b + 1)
            continue;
        if (top.second == nStopCell)
            return b;
        expand(top.second, b, [&](int32_t nNext, int32_t nCost) { heap.push({top.first + nCost, nNext}); });
    }
    return nFloor;
}

// ---------------------------------------------------------------------------
// Movement range and threat area
// ---------------------------------------------------------------------------

void cMapScene::CalcMoveRange(const cChara* lpUnit, int32_t x, int32_t y)
{
    if (lpUnit == nullptr || IsOutsideStage(x, y))
        return;
    m_vecMoveRange.Clear();
    RecordUnit(lpUnit);
    const int32_t nSide = lpUnit->m_nSide;
    // Impassable land and units of the other side stop the range; allies are passed.
    auto admit = [&](int32_t nCell) {
        if (IsImpassableCell(nCell))
            return false;
        const cChara* lpOnCell = UnitOnMapAt(nCell);
        return lpOnCell == nullptr || lpOnCell->m_nSide == nSide;
    };
    if (m_Walk.bFlat)
        FillLargestBudget(m_vecMoveRange, x, y, m_Walk.nMove, admit, [](int32_t) { return 1; }, -1, -1, 1);
    else
        FillLargestBudget(m_vecMoveRange, x, y, m_Walk.nMove, admit, MoveCostOfCell, -1, -1, LargestStepCost());
}

// The start cell and every cell next to a cell where the unit may end its
// move, over the cells it reaches in at most M steps inside its range. The
// walk this replaces keeps no marks, so it would try every path of up to M
// steps (4^M of them); the cells it reaches are those at most M steps away.
void cMapScene::CalcThreatArea(const cChara* lpUnit, int32_t x, int32_t y)
{
    if (lpUnit == nullptr || IsOutsideStage(x, y))
        return;
    m_vecThreat.Clear();
    RecordUnit(lpUnit);
    int32_t nStart = MapCellIndex(x, y);
    m_vecThreat.Set(nStart, 1);
    const int32_t nMove = m_Walk.nMove;
    if (nMove < 0 || m_vecMoveRange.At(nStart) < 1)
        return;
    const STAGE_GRID grid;
    BeginMarks();
    m_vecQueue.clear();
    m_vecQueue.push_back(nStart);
    Mark(nStart, 0);
    for (size_t i = 0; i < m_vecQueue.size(); ++i) {
        int32_t nCell = m_vecQueue[i];
        int32_t nSteps = MarkValue(nCell);
        bool bStop = IsStopCell(nCell);
        ForEachNeighbour(grid, nCell, [&](int32_t nNext, int32_t, int32_t) {
            if (bStop)
                m_vecThreat.Set(nNext, 1);
            if (nSteps < nMove && !IsMarked(nNext) && m_vecMoveRange[static_cast<size_t>(nNext)] >= 1) {
                Mark(nNext, nSteps + 1);
                m_vecQueue.push_back(nNext);
            }
        });
    }
}

void cMapScene::CalcActionArea(const cChara* lpUnit, int32_t x, int32_t y, int bIncludeCentre)
{
    if (lpUnit == nullptr || IsOutsideStage(x, y))
        return;
    m_vecActionArea.Clear();
    RecordUnit(lpUnit);
    int32_t nCentre = MapCellIndex(x, y);
    m_vecActionArea.Set(nCentre, 2);
    for (int nDir = 0; nDir < 4; ++nDir)
        if (!IsOutsideStage(x + DirX[nDir], y + DirY[nDir]))
            m_vecActionArea.Set(MapCellIndex(x + DirX[nDir], y + DirY[nDir]), 1);
    if (!bIncludeCentre)
        m_vecActionArea.Set(nCentre, 0);
}

// Every cell reached from the start through cells the unit can enter, and
// the cells that border them. Units are ignored.
void cMapScene::CalcPassableRegion(const cChara* lpUnit, int32_t x, int32_t y)
{
    if (lpUnit == nullptr || IsOutsideStage(x, y))
        return;
    RecordUnit(lpUnit);
    const int32_t nMove = m_Walk.nMove;
    auto crossableLand = [nMove](const cLand& land) { return land.m_nMoveCost <= nMove && land.m_bNoMove == 0; };
    auto crossable = [&](int32_t nCell) { return crossableLand(LandOfCell(nCell)); };
    int32_t nStart = MapCellIndex(x, y);
    // Every crossable cell of a region leads to all of it: a start inside the
    // region last filled over the same lands has that region.
    const bool bKeep = m_Keep.IsUsable() && m_vecPassable.size() == Stage.m_vecChip.size();
    if (bKeep) {
        m_vecLandKey.clear();
        for (const cLand& land : LandTable)
            m_vecLandKey.push_back(crossableLand(land) ? 1 : 0);
        if (m_Keep.IsPassableKept(m_vecLandKey) && m_vecPassable[static_cast<size_t>(nStart)] != 0 &&
            crossable(nStart))
            return;
    }
    m_Keep.KeepPassable(nullptr);
    m_vecPassable.Clear();
    const STAGE_GRID grid;
    m_vecPassable.Set(nStart, 1);
    m_vecQueue.clear();
    if (crossable(nStart))
        m_vecQueue.push_back(nStart);
    for (size_t i = 0; i < m_vecQueue.size(); ++i) {
        ForEachNeighbour(grid, m_vecQueue[i], [&](int32_t nNext, int32_t, int32_t) {
            if (m_vecPassable[static_cast<size_t>(nNext)] != 0)
                return;
            m_vecPassable.Set(nNext, 1);
            if (crossable(nNext))
                m_vecQueue.push_back(nNext);
        });
    }
    if (bKeep)
        m_Keep.KeepPassable(&m_vecLandKey);
}

// ---------------------------------------------------------------------------
// Route fields and scores
// ---------------------------------------------------------------------------

// The route fill toward the recorded route target, into m_vecRoute: from
// (x, y), every cell holds the largest budget left on a route to it that does
// not pass the target, when that route is cheaper than the one to the target
// (a known cheaper route to the target cuts a route off); the target holds
// its own, and m_Walk.nBest becomes the budget left at the target.
// bEnterTargetAlways lets the target be entered whatever its cost (the route
// score's form).
//
// A depth-first walk with that cut finds the routes in an order that leaves
// some cells with the cost of a detour it met before the target, and on an
// open stage it winds through every cell before it meets the target: on
// 1024 x 1024 cells it runs for minutes. Taking cells by cost gives every cell
// its cheapest route and ends when the target is taken.
void cMapScene::RouteFill(int32_t x, int32_t y, int bEnterTargetAlways)
{
    const int32_t nTargetX = m_Walk.nTargetX;
    const int32_t nTargetY = m_Walk.nTargetY;
    const int32_t nTargetCell =
        IsOutsideStage(nTargetX, nTargetY) ? -1 : nTargetX + (nTargetY << Stage.m_nShift);
    const int32_t nMove = m_Walk.nMove;
    const bool bFlat = m_Walk.bFlat != 0;
    const int32_t nFloor = m_Walk.nBest;
    // The step cost already refuses impassable land; only the start is asked here.
    if (ROUTE_BUDGET <= nFloor || IsImpassableCell(MapCellIndex(x, y)))
        return;
    auto admit = [](int32_t) { return true; };
    const LAND_STEP_COST landCost(RouteStepRule(nMove, bFlat));
    const int32_t nTargetAlways = bEnterTargetAlways && !bFlat ? nTargetCell : -1;
    auto cost = [&](int32_t nCell) {
        if (nCell == nTargetAlways)
            return IsImpassableCell(nCell) ? -1 : MoveCostOfCell(nCell);
        return landCost(nCell);
    };
    int32_t nLargestStep = LargestStepCost();
    if (nTargetAlways >= 0 && MoveCostOfCell(nTargetCell) > nLargestStep)
        nLargestStep = MoveCostOfCell(nTargetCell);
    int32_t nAtTarget =
        FillLargestBudget(m_vecRoute, x, y, ROUTE_BUDGET, admit, cost, nFloor, nTargetCell, nLargestStep);
    if (nAtTarget == nFloor)
        return;
    m_Walk.nBest = nAtTarget;
    // Cells reached no cheaper than the target stay unreached.
    m_vecRoute.ForEachWritten([&](int32_t nCell) {
        if (nCell != nTargetCell && m_vecRoute[static_cast<size_t>(nCell)] <= nAtTarget + 1)
            m_vecRoute[static_cast<size_t>(nCell)] = 0;
    });
}

int cMapScene::CalcDistanceField(const cChara* lpUnit, int32_t ux, int32_t uy, int32_t tx, int32_t ty)
{
    if (lpUnit == nullptr || IsOutsideStage(tx, ty))
        return 0;
    RecordUnit(lpUnit);
    m_Walk.nTargetX = ux;
    m_Walk.nTargetY = uy;
    m_Walk.nBest = 0;
    const std::vector<int32_t>* lpField = IsOutsideStage(ux, uy) ? nullptr : KeptRouteField(tx, ty);
    if (lpField != nullptr) {
        // The fill that stops at the unit's cell leaves every cell no cheaper
        // than that one unreached.
        const int32_t nUnit = MapCellIndex(ux, uy);
        const int32_t nAtUnit = (*lpField)[static_cast<size_t>(nUnit)];
        std::transform(lpField->begin(), lpField->end(), m_vecRoute.begin(),
                       [nAtUnit](int32_t v) { return v < nAtUnit ? v : ROUTE_UNREACHED; });
        m_vecRoute[static_cast<size_t>(nUnit)] = nAtUnit;
        m_vecRoute.MarkWhole();
        if (nAtUnit < ROUTE_UNREACHED)
            m_Walk.nBest = ROUTE_BUDGET - nAtUnit;
        return nAtUnit < ROUTE_BUDGET;
    }
    m_vecRoute.Clear();
    RouteFill(tx, ty, 0);
    for (int32_t& nValue : m_vecRoute)
        nValue = ROUTE_UNREACHED - nValue;
    m_vecRoute.MarkWhole();
    return m_vecRoute.At(MapCellIndex(ux, uy)) < ROUTE_BUDGET;
}

bool cMapScene::KeyRouteFields()
{
    // A kept field holds every cell it reaches; the fill it stands for stops
    // short of routes that spend the whole budget, which only a stage this
    // large could hold.
    const int32_t nLargest = LargestStepCost();
    if (int64_t{Stage.m_nWidth} * Stage.m_nHeight * nLargest >= ROUTE_BUDGET || nLargest >= MAX_BUCKETS)
        return false;
    if (m_vecRoute.size() != Stage.m_vecChip.size() || !m_Keep.IsUsable())
        return false;
    const auto rule = RouteStepRule(m_Walk.nMove, m_Walk.bFlat != 0);
    m_vecLandKey.clear();
    for (const cLand& land : LandTable)
        m_vecLandKey.push_back(rule(land));
    return true;
}

const std::vector<int32_t>& cMapScene::BuildRouteField(int32_t nSource)
{
    std::vector<int32_t>& vecField = m_Keep.NewField(m_vecLandKey, nSource, Stage.m_vecChip.size());
    std::fill(vecField.begin(), vecField.end(), ROUTE_UNREACHED);
    if (IsImpassableCell(nSource))
        return vecField;
    // The route fill with no route target to stop at, cells taken by cost.
    // Every cell's land is in the table and the key holds each land's step
    // cost (the keep's conditions), so a step needs no checks.
    const int32_t* lpChip = Stage.m_vecChip.data();
    const int32_t* lpStep = m_vecLandKey.data();
    int32_t* lpCost = vecField.data();
    const int32_t nWidth = Stage.m_nWidth;
    const int32_t nHeight = Stage.m_nHeight;
    const int32_t nShift = Stage.m_nShift;
    const int32_t nPitch = int32_t{1} << nShift;
    const int32_t nLevels = LargestStepCost() + 1;
    if (static_cast<int32_t>(m_vecBuckets.size()) < nLevels)
        m_vecBuckets.resize(static_cast<size_t>(nLevels));
    for (std::vector<int32_t>& bucket : m_vecBuckets)
        bucket.clear();
    lpCost[nSource] = 0;
    m_vecBuckets[0].push_back(nSource);
    int64_t nCount = 1;
    int32_t nSlot = 0;
    for (int32_t d = 0; nCount > 0; ++d, nSlot = nSlot + 1 == nLevels ? 0 : nSlot + 1) {
        std::vector<int32_t>& bucket = m_vecBuckets[static_cast<size_t>(nSlot)];
        while (!bucket.empty()) {
            const int32_t nCell = bucket.back();
            bucket.pop_back();
            --nCount;
            if (lpCost[nCell] != d)
                continue;  // reached again more cheaply
            auto relax = [&](int32_t nNext) {
                const int32_t nStep = lpStep[lpChip[nNext]];
                if (nStep < 0 || d + nStep >= lpCost[nNext])
                    return;
                lpCost[nNext] = d + nStep;
                const int32_t nTo = nSlot + nStep >= nLevels ? nSlot + nStep - nLevels : nSlot + nStep;
                m_vecBuckets[static_cast<size_t>(nTo)].push_back(nNext);
                ++nCount;
            };
            const int32_t cx = nCell & (nPitch - 1);
            const int32_t cy = nCell >> nShift;
            if (cy > 0)
                relax(nCell - nPitch);
            if (cy + 1 < nHeight)
                relax(nCell + nPitch);
            if (cx > 0)
                relax(nCell - 1);
            if (cx + 1 < nWidth)
                relax(nCell + 1);
        }
    }
    return vecField;
}

const std::vector<int32_t>* cMapScene::KeptRouteField(int32_t tx, int32_t ty)
{
    if (!KeyRouteFields())
        return nullptr;
    const int32_t nSource = MapCellIndex(tx, ty);
    bool bAgain = false;
    if (const std::vector<int32_t>* lpField = m_Keep.FindField(m_vecLandKey, nSource, &bAgain))
        return lpField;
    return bAgain ? &BuildRouteField(nSource) : nullptr;
}

// The reverse route field around (tx, ty) into m_vecRouteBack: the cells the
// unit can cross toward it, each with the largest budget left.
void cMapScene::RouteBackFill(int32_t tx, int32_t ty)
{
    if (IsImpassableCell(MapCellIndex(tx, ty)))
        return;
    // The step cost refuses impassable land: only the start is asked above.
    FillLargestBudget(m_vecRouteBack, tx, ty, ROUTE_BUDGET, [](int32_t) { return true; },
                      LAND_STEP_COST(RouteStepRule(m_Walk.nMove, false)), -1, -1, LargestStepCost());
}

// From (sx, sy) toward (tx, ty) over any land until the reverse field's
// region is met; the region cell nearest to (sx, sy) (then the cheapest from
// the target) becomes the approach cell.
void cMapScene::Approach(int32_t sx, int32_t sy, int32_t tx, int32_t ty)
{
    const int32_t nToward[2] = {tx, ty};
    m_Walk.nBestDist = ROUTE_BUDGET;
    m_Walk.nBestCost = ROUTE_BUDGET;
    m_Walk.nApproachX = -1;
    m_Walk.nApproachY = -1;
    APPROACH_CHOICE choice;
    if (ApproachByReach(m_vecRouteVisited, m_vecRouteBack, sx, sy, choice)) {
        m_Walk.nBestDist = choice.nDist;
        m_Walk.nBestCost = choice.nCost;
        m_Walk.nApproachX = choice.x;
        m_Walk.nApproachY = choice.y;
        return;
    }
    m_vecRouteVisited.Clear();
    auto enter = [&](int32_t cx, int32_t cy, int32_t nCell, int32_t b) {
        if (m_vecRouteVisited[static_cast<size_t>(nCell)] != 0)
            return false;
        m_vecRouteVisited.Set(nCell, 1);
        if (b < 0)
            return false;
        int32_t nBack = m_vecRouteBack[static_cast<size_t>(nCell)];
        if (nBack <= 0)
            return true;
        int32_t nDist = Distance(cx, cy, sx, sy);
        int32_t nCost = ROUTE_UNREACHED - nBack;
        if (nDist < m_Walk.nBestDist || (nDist == m_Walk.nBestDist && nCost < m_Walk.nBestCost)) {
            m_Walk.nBestDist = nDist;
            m_Walk.nBestCost = nCost;
            m_Walk.nApproachX = cx;
            m_Walk.nApproachY = cy;
        }
        return false;
    };
    auto step = [](int32_t, int32_t, int32_t, int32_t nCell, int32_t b) -> int64_t {
        return SpendBudget(b, MoveCostOfCell(nCell));
    };
    // The walk winds through the stage column by column; on the largest
    // stages it spends more than 999999 before it meets the region, and the
    // region was never found although it can be reached. No stage costs
    // INT32_MAX to cross.
    WalkDepthFirst(sx, sy, INT32_MAX, nToward, enter, step);
}

int32_t cMapScene::RouteScore(const cChara* lpUnit, int32_t tx, int32_t ty, int32_t sx, int32_t sy, int32_t* lpAx,
                              int32_t* lpAy)
{
    *lpAx = -1;
    *lpAy = -1;
    if (lpUnit == nullptr || IsOutsideStage(tx, ty) || IsOutsideStage(sx, sy))
        return 0;
    RecordUnit(lpUnit);
    m_Walk.nTargetX = tx;
    m_Walk.nTargetY = ty;
    m_Walk.nBest = -1;
    // Whether the route fill from the start may reach the target. A target
    // shut in a small region (a unit on an island or behind a wall) would
    // make that fill cross every cell the unit can reach before it fails;
    // the reverse field proves it first, since a route to the target enters
    // the reverse field's region from a neighbour of the start unless the
    // start is next to the target. A region this small is left complete in
    // the reverse field, which the approach needs next; a larger one is not
    // worked out here.
    auto mayReach = [&]() {
        m_vecRouteBack.Clear();
        if (IsImpassableCell(MapCellIndex(tx, ty)))
            return false;
        if (Distance(sx, sy, tx, ty) <= 1)
            return true;
        int64_t nLeft = std::max<int64_t>(64, static_cast<int64_t>(m_vecRouteBack.size() / 32));
        bool bCut = false;
        auto admit = [&](int32_t) {
            if (--nLeft >= 0)
                return true;
            bCut = true;
            return false;
        };
        FillLargestBudget(m_vecRouteBack, tx, ty, ROUTE_BUDGET, admit,
                          LAND_STEP_COST(RouteStepRule(m_Walk.nMove, false)), -1, -1, LargestStepCost());
        bool bMay = bCut;
        for (int nDir = 0; nDir < 4 && !bMay; ++nDir) {
            int32_t nx = sx + DirX[nDir];
            int32_t ny = sy + DirY[nDir];
            bMay = !IsOutsideStage(nx, ny) && m_vecRouteBack[static_cast<size_t>(MapCellIndex(nx, ny))] > 0;
        }
        if (bMay)
            m_vecRouteBack.Clear();
        return bMay;
    };
    m_vecRoute.Clear();
    const bool bFlat = m_Walk.bFlat != 0;
    const bool bMayReach = bFlat || mayReach();
    if (bMayReach)
        RouteFill(sx, sy, 1);
    if (bFlat)
        return m_Walk.nBest < 0 ? -1 : ROUTE_UNREACHED - m_Walk.nBest;
    if (m_Walk.nBest >= 0)
        return ROUTE_UNREACHED - m_Walk.nBest;
    // The reverse field starts empty: what a fill toward another target left
    // there would stop this one and count as part of its region.
    if (bMayReach) {
        m_vecRouteBack.Clear();
        RouteBackFill(tx, ty);
    }
    m_vecRouteVisited.Clear();
    Approach(sx, sy, tx, ty);
    *lpAx = m_Walk.nApproachX;
    *lpAy = m_Walk.nApproachY;
    m_vecRoute.Clear();
    m_Walk.nBest = -1;
    m_Walk.nTargetX = tx;
    m_Walk.nTargetY = ty;
    if (!IsOutsideStage(*lpAx, *lpAy))
        RouteFill(*lpAx, *lpAy, 1);
    return ROUTE_UNREACHED + 100000 - m_Walk.nBest;
}

// ---------------------------------------------------------------------------
// Destination
// ---------------------------------------------------------------------------

int cMapScene::IsNextToTarget(int32_t x, int32_t y) const
{
    return Distance(x, y, m_Walk.nTargetX, m_Walk.nTargetY) <= 1;
}

// Follows only the best paths of the movement range. A cell arrived at again
// with the budget it was expanded with would repeat the same walk and find
// nothing better, so it is expanded once: the number of equally good paths
// grows exponentially with the move points.
void cMapScene::PickDest(cChara* lpUnit, int32_t x, int32_t y)
{
    const int32_t nTarget[2] = {m_Walk.nTargetX, m_Walk.nTargetY};
    const int32_t nMove = m_Walk.nMove;
    const bool bFlat = m_Walk.bFlat != 0;
    BeginMarks();
    auto enter = [&](int32_t cx, int32_t cy, int32_t nCell, int32_t b) {
        int32_t nRange = m_vecMoveRange[static_cast<size_t>(nCell)];
        if (nRange <= 0 || b + 1 < nRange)
            return false;
        if (IsMarked(nCell) && MarkValue(nCell) == b)
            return false;
        Mark(nCell, b);
        if (IsStopCell(nCell)) {
            int32_t nValue = IsNextToTarget(cx, cy) ? 1 : m_vecRoute[static_cast<size_t>(nCell)];
            int32_t nDist = Distance(nTarget[0], nTarget[1], cx, cy);
            if (nValue < m_Walk.nBest || (nValue == m_Walk.nBest && nDist < m_Walk.nBestDist)) {
                m_Walk.nBest = nValue;
                m_Walk.nBestDist = nDist;
                lpUnit->m_nAiDestX = cx;
                lpUnit->m_nAiDestY = cy;
            }
        }
        return true;
    };
    auto step = [&](int32_t nFrom, int32_t nx, int32_t ny, int32_t nCell, int32_t b) -> int64_t {
        if (nx == nTarget[0] && ny == nTarget[1] && !IsStopCell(nFrom))
            return NO_STEP;
        if (bFlat)
            return SpendBudget(b, 1);
        int32_t nCost = MoveCostOfCell(nCell);
        if (nCost > nMove)
            return NO_STEP;
        return SpendBudget(b, nCost);
    };
    WalkDepthFirst(x, y, nMove, nTarget, enter, step);
}

void cMapScene::CalcDestination(cChara* lpUnit, int32_t x, int32_t y, int32_t tx, int32_t ty)
{
    if (lpUnit == nullptr || IsOutsideStage(x, y))
        return;
    RecordUnit(lpUnit);
    m_Walk.nTargetX = tx;
    m_Walk.nTargetY = ty;
    m_Walk.nBest = ROUTE_BUDGET;
    m_Walk.nBestDist = ROUTE_BUDGET;
    PickDest(lpUnit, x, y);
}

// ---------------------------------------------------------------------------
// Route scores of many starts at once
// ---------------------------------------------------------------------------

// Outward from the target, each cell takes the cost of the cheapest route
// from it to the target: the costs of the cells that route enters, under the
// route fill's rules (the target entered at its own cost, any other cell only
// when the unit could enter it). That is what RouteScore's fill finds from a
// start, so one fill serves every start.
void cMapScene::RouteScoresToward(const cChara* lpUnit, int32_t tx, int32_t ty,
                                  const std::vector<int32_t>& vecStartCells, int bNearestOnly,
                                  std::vector<int32_t>& vecScores)
{
    vecScores.assign(vecStartCells.size(), -1);
    if (lpUnit == nullptr || IsOutsideStage(tx, ty) || vecStartCells.empty())
        return;
    RecordUnit(lpUnit);
    if (RouteScoresFromKept(tx, ty, vecStartCells, bNearestOnly, vecScores))
        return;
    const int32_t nTarget = MapCellIndex(tx, ty);
    if (IsImpassableCell(nTarget))
        return;
    const bool bFlat = m_Walk.bFlat != 0;
    const LAND_STEP_COST stepCost(RouteStepRule(m_Walk.nMove, bFlat));
    auto enterCost = [&](int32_t nCell) {
        if (nCell == nTarget)
            return bFlat ? 1 : MoveCostOfCell(nCell);
        return stepCost(nCell);
    };
    // The starts by cell, so that a settled cell finds its starts at once.
    std::vector<std::pair<int32_t, int32_t>> vecByCell;
    for (size_t i = 0; i < vecStartCells.size(); ++i)
        vecByCell.push_back({vecStartCells[i], static_cast<int32_t>(i)});
    std::sort(vecByCell.begin(), vecByCell.end());
    size_t nLeft = vecByCell.size();
    int64_t nFound = -1;

    const STAGE_GRID grid;
    typedef std::pair<int32_t, int32_t> COST_CELL;
    std::priority_queue<COST_CELL, std::vector<COST_CELL>, std::greater<COST_CELL>> heap;
    BeginMarks();
    Mark(nTarget, 0);
    heap.push({0, nTarget});
    while (!heap.empty() && nLeft > 0) {
        const COST_CELL top = heap.top();
        heap.pop();
        const int32_t nCell = top.second;
        const int32_t d = top.first;
        if (MarkValue(nCell) != d)
            continue;
        if (bNearestOnly && nFound >= 0 && d > nFound)
            break;
        // A start on land that cannot be crossed never sets out.
        auto it = std::lower_bound(vecByCell.begin(), vecByCell.end(), COST_CELL{nCell, -1});
        for (; it != vecByCell.end() && it->first == nCell; ++it) {
            if (IsImpassableCell(nCell))
                continue;
            vecScores[static_cast<size_t>(it->second)] = d + 1;
            --nLeft;
            if (nFound < 0)
                nFound = d;
        }
        const int32_t nCost = enterCost(nCell);
        if (nCost < 0 || static_cast<int64_t>(d) + nCost > ROUTE_BUDGET)
            continue;
        const int32_t nNext = d + nCost;
        ForEachNeighbour(grid, nCell, [&](int32_t nTo, int32_t, int32_t) {
            if (IsMarked(nTo) && MarkValue(nTo) <= nNext)
                return;
            Mark(nTo, nNext);
            heap.push({nNext, nTo});
        });
    }
}

// The same scores read from the kept fields of the starts, when every start
// has one kept or asked for before (a start asked for the first time may be
// a unit that moves next, and its field would serve nobody). A route from a
// start enters the target whatever its cost: past a target that the field
// never enters, the route comes from the cheapest neighbour.
bool cMapScene::RouteScoresFromKept(int32_t tx, int32_t ty, const std::vector<int32_t>& vecStartCells,
                                    int bNearestOnly, std::vector<int32_t>& vecScores)
{
    // Each field is a whole fill of the stage: a few pay for themselves, many do not.
    constexpr size_t MAX_NEW_FIELDS = 16;
    if (!KeyRouteFields())
        return false;
    // Starts too many to keep are not noted: fields that nobody reads again
    // would be built for them.
    const bool bFew = vecStartCells.size() <= MAX_NEW_FIELDS;
    size_t nNew = 0;
    bool bAllAsked = true;
    for (int32_t nStart : vecStartCells) {
        bool bAgain = false;
        if (m_Keep.FindField(m_vecLandKey, nStart, &bAgain, bFew) == nullptr) {
            ++nNew;
            bAllAsked = bAllAsked && bAgain;
        }
    }
    if (!bAllAsked || nNew > MAX_NEW_FIELDS || vecStartCells.size() > m_Keep.Room(Stage.m_vecChip.size()))
        return false;
    const int32_t nTarget = MapCellIndex(tx, ty);
    if (IsImpassableCell(nTarget))
        return true;
    const bool bEntered = m_Walk.bFlat || RouteStepRule(m_Walk.nMove, false)(LandOfCell(nTarget)) >= 0;
    const int32_t nTargetCost = m_Walk.bFlat ? 1 : MoveCostOfCell(nTarget);
    int64_t nNearest = ROUTE_UNREACHED;
    for (size_t i = 0; i < vecStartCells.size(); ++i) {
        const int32_t nStart = vecStartCells[i];
        if (IsImpassableCell(nStart))
            continue;
        bool bAgain = false;
        const std::vector<int32_t>* lpField = m_Keep.FindField(m_vecLandKey, nStart, &bAgain);
        const std::vector<int32_t>& field = lpField != nullptr ? *lpField : BuildRouteField(nStart);
        int64_t nCost = ROUTE_UNREACHED;
        if (nStart == nTarget) {
            nCost = 0;
        } else if (bEntered) {
            nCost = field[static_cast<size_t>(nTarget)];
        } else {
            for (int nDir = 0; nDir < 4; ++nDir) {
                const int32_t nx = tx + DirX[nDir];
                const int32_t ny = ty + DirY[nDir];
                if (!IsOutsideStage(nx, ny))
                    nCost = std::min<int64_t>(nCost, int64_t{field[static_cast<size_t>(MapCellIndex(nx, ny))]} +
                                                         nTargetCost);
            }
        }
        if (nCost < ROUTE_UNREACHED && nCost <= ROUTE_BUDGET) {
            vecScores[i] = static_cast<int32_t>(nCost + 1);
            nNearest = std::min(nNearest, nCost + 1);
        }
    }
    // The fill that ends at the cheapest starts leaves the dearer ones unscored.
    if (bNearestOnly)
        for (int32_t& nScore : vecScores)
            if (nScore > nNearest)
                nScore = -1;
    return true;
}
