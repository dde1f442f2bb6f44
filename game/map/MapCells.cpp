// Map cells, the units standing on them, placement with the nearest-free-cell search, unit predicates, held events, group areas, the map cursor and the range overlays.
#include "game/map/MapScene.h"

#include <cstdlib>

#include "game/battle/UnitParams.h"
#include "game/core/DD.h"
#include "game/core/Input.h"
#include "model/MapGrid.h"

namespace {

// Keeps m_vecCellUnit, the table of which unit holds which cell, in step with the units' own
// coordinates, and answers questions about cells, units, held events and areas. SizeCellLayers
// must run for the loaded stage first, as it sizes the tables the rest index. MapCellIndex clamps
// coordinates to the stage, so code that must tell inside from outside checks that separately.
// MoveUnitTo and PlaceUnit write through SetUnitAt, which also carries a held event along with its
// unit. The cursor keeps a fixed place on the screen while the view moves beneath it, and the
// overlays draw marked cells relative to that view.
bool IsOutsideStage(int32_t x, int32_t y)
{
    return IsCellOutside(x, y, Stage.m_nWidth, Stage.m_nHeight);
}

// Brings n into 0 to nLast: with nLast 19, -1 becomes 0 and 20 becomes 19.
int32_t ClampInto(int32_t n, int32_t nLast)
{
    return n < 0 ? 0 : (n > nLast ? nLast : n);
}

// One step of the depth-first searches: a cell and the next neighbour to try.
struct FREE_FRAME
{
    int32_t x;
    int32_t y;
    // Steps of the budget left on reaching the cell. Each step costs 1, so a larger value means a
    // shorter walk.
    int32_t r;
    // Index into DX and DY; 4 means that all four neighbours have been tried.
    int32_t nNext;
};

}  // namespace

cMapScene* GetMapScene()
{
    // The cast is not checked at run time: lpMapScene must point to a cMapScene or be null, and
    // null stays null.
    return static_cast<cMapScene*>(lpMapScene);
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

int32_t MapCellIndex(int32_t x, int32_t y)
{
    // A point past the edge gives the nearest edge cell rather than a cell of another row. On a
    // stage 20 wide with shift 5, (20, 3) becomes (19, 3), which is 19 + 3 * 32 = 115.
    return GridCellIndex(ClampInto(x, Stage.m_nWidth - 1), ClampInto(y, Stage.m_nHeight - 1), Stage.m_nShift);
}

int32_t MapCellIndexOfPos(const CURSOR_ENTRY& cursor)
{
    return MapCellIndex(cursor.nCellX, cursor.nCellY);
}

int32_t MapCellIndexOfPoint(const std::pair<int32_t, int32_t>& point)
{
    return MapCellIndex(point.first, point.second);
}

int32_t GetCellLand(int32_t x, int32_t y)
{
    return Stage.m_vecChip.At(MapCellIndex(x, y));
}

int32_t GetCellLandOfPos(const CURSOR_ENTRY& cursor)
{
    return GetCellLand(cursor.nCellX, cursor.nCellY);
}

int IsXYInList(int32_t x, int32_t y, const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list)
{
    for (const std::pair<int32_t, int32_t>& pos : list)
        if (pos.first == x && pos.second == y)
            return 1;
    return 0;
}

int IsPosInList(const std::pair<int32_t, int32_t>& point, const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list)
{
    return IsXYInList(point.first, point.second, list);
}

int IsOnMapOrNull(const cChara* lpUnit)
{
    // Null gives 0, so callers can pass a pointer straight from a list or a cell.
    return lpUnit != nullptr && IsOnMap(*lpUnit);
}

void cMapScene::SizeCellLayers()
{
    size_t nCells = Stage.m_vecChip.size();
    // Forgets the units of the previous stage; each has to be placed again to be found by cell.
    m_vecCellUnit.assign(nCells, nullptr);
    for (CELL_LAYER* lpLayer : {&m_vecPassable, &m_vecMoveRange, &m_vecThreat, &m_vecActionArea, &m_vecRoute,
                                &m_vecRouteVisited, &m_vecRouteBack, &m_vecFreeCellMark})
        lpLayer->Reset(nCells);
    // An area is sized when its group is recomputed with units on the map:
    // 101 full layers of the largest stage would take most of the memory.
    m_vecGroupArea.assign(MAP_GROUP_COUNT, VECTOR_CLASS<int32_t>());
}

// ---------------------------------------------------------------------------
// Units on cells
// ---------------------------------------------------------------------------

cChara* cMapScene::UnitAtCursor(const CURSOR_ENTRY& cursor)
{
    return m_vecCellUnit.At(MapCellIndexOfPos(cursor));
}

cChara* cMapScene::UnitAtPoint(const std::pair<int32_t, int32_t>& point)
{
    return m_vecCellUnit.At(MapCellIndexOfPoint(point));
}

// A cell whose unit fails IsOnMap counts as empty here, whereas MoveUnitTo and PlaceUnit read the
// table itself and see it as held.
cChara* cMapScene::UnitOnMapAt(int32_t nCell) const
{
    cChara* lpUnit = m_vecCellUnit.At(nCell);
    return IsOnMapOrNull(lpUnit) ? lpUnit : nullptr;
}

// Does not clear the cell the unit came from; MoveUnitTo does that before calling. The unit must
// not be null.
void cMapScene::SetUnitAt(cChara* lpUnit, int32_t x, int32_t y)
{
    lpUnit->m_nMapX = x;
    lpUnit->m_nMapY = y;
    // Follows the coordinates, because it copies them from the unit into the held event.
    StoreMapPos(lpUnit);
    m_vecCellUnit.At(MapCellIndex(x, y)) = lpUnit;
}

// Makes every test before the first change, so a result of 0 leaves unit and table as they were.
// The coordinates should lie on the stage: the table index is clamped, but the unit stores x and y
// as given.
int cMapScene::MoveUnitTo(cChara* lpUnit, int32_t x, int32_t y, const VECTOR_CLASS<int32_t>* lpRange)
{
    int32_t nCell = MapCellIndex(x, y);
    // A range value of 1 or more marks a cell that may be entered; a null range skips this test.
    if (lpRange != nullptr && lpRange->At(nCell) < 1)
        return 0;
    cChara* lpHeld = m_vecCellUnit.At(nCell);
    if (lpHeld != nullptr && lpHeld != lpUnit)
        return 0;
    // The old cell is cleared before the new one is written. In the other order, a unit that moves
    // to its own cell would vanish from the table.
    m_vecCellUnit.At(MapCellIndex(lpUnit->m_nMapX, lpUnit->m_nMapY)) = nullptr;
    SetUnitAt(lpUnit, x, y);
    return 1;
}

// A held cell means failure when bExact is set; otherwise the unit goes to the nearest free cell.
// Returns 1 as well when the unit already holds the cell.
int cMapScene::PlaceUnit(cChara* lpUnit, int32_t x, int32_t y, int bExact)
{
    if (lpUnit == nullptr || IsOutsideStage(x, y))
        return 0;
    cChara* lpHeld = m_vecCellUnit.At(MapCellIndex(x, y));
    if (lpHeld == lpUnit)
        return 1;
    if (lpHeld != nullptr) {
        if (bExact)
            return 0;
        // FindFreeCell compares against these marks and the best value, so leftovers of an earlier
        // search would stop the new one.
        m_vecFreeCellMark.Clear();
        m_nFreeBest = -1;
        m_nFreeX = -1;
        m_nFreeY = -1;
        FindFreeCell(x, y, ROUTE_BUDGET);
        // Still -1 when no free cell was found within the budget.
        if (m_nFreeX < 0)
            return 0;
        x = m_nFreeX;
        y = m_nFreeY;
    }
    SetUnitAt(lpUnit, x, y);
    return 1;
}

// Depth first, up, down, left, right, exactly as a recursive search would
// visit: the first free cell recorded among the nearest ones wins. The
// stack lives on the heap, so a search across the largest stage cannot
// exhaust the thread's stack as a recursion 999999 deep would.
//
// Before it meets a free cell that walk winds through every held cell and
// keeps finding shorter ways back to them: on a nearly full map of 300 x 300
// cells it runs for seconds. So the cells at the smallest distance D are found
// first, breadth first, and the walk only follows steps that can still end on
// one of them within D steps. Any other step could never record a nearest
// cell, nor leave a mark or a best value that stops a step that can, so the
// recorded cell is the same.
void cMapScene::FindFreeCell(int32_t x, int32_t y, int32_t nBudget)
{
    static const int32_t DX[4] = {0, 0, -1, 1};
    static const int32_t DY[4] = {-1, 1, 0, 0};
    const int32_t nWidth = Stage.m_nWidth;
    const int32_t nHeight = Stage.m_nHeight;
    const int32_t nShift = Stage.m_nShift;
    // Takes the column out of a cell index. With shift 5 the mask is 31, so cell 115 gives x = 19
    // and, shifted right by 5, y = 3.
    const int32_t nMask = (int32_t{1} << nShift) - 1;
    if (IsCellOutside(x, y, nWidth, nHeight))
        return;
    // Distances from (x, y) up to the nearest free cells.
    BeginMarks();
    m_vecQueue.clear();
    int32_t nStart = MapCellIndex(x, y);
    m_vecQueue.push_back(nStart);
    Mark(nStart, 0);
    int32_t nNearest = -1;
    std::vector<int32_t> vecNearest;
    for (size_t i = 0; i < m_vecQueue.size(); ++i) {
        int32_t nCell = m_vecQueue[i];
        int32_t nSteps = MarkValue(nCell);
        // The queue is in order of distance, so the first cell farther away than the nearest free
        // one shows that all cells at that distance have been seen.
        if (nNearest >= 0 && nSteps > nNearest)
            break;
        // A free cell is noted but not expanded, as its neighbours cannot be nearer through it.
        // The starting cell itself may qualify, at distance 0.
        if (UnitOnMapAt(nCell) == nullptr) {
            nNearest = nSteps;
            vecNearest.push_back(nCell);
            continue;
        }
        for (int nDir = 0; nDir < 4; ++nDir) {
            int32_t nx = (nCell & nMask) + DX[nDir];
            int32_t ny = (nCell >> nShift) + DY[nDir];
            // Must be tested on x and y: the index of a column past the edge could otherwise name
            // an unused column or the next row.
            if (nx < 0 || ny < 0 || nx >= nWidth || ny >= nHeight)
                continue;
            int32_t nNext = nx + (ny << nShift);
            if (!IsMarked(nNext)) {
                Mark(nNext, nSteps + 1);
                m_vecQueue.push_back(nNext);
            }
        }
    }
    // Leaves the result fields as the caller set them. vecLeft has not been touched yet, so there
    // is nothing to restore.
    if (nNearest < 0 || nNearest > nBudget)
        return;
    // Steps left to the nearest of those cells, over the cells found above.
    std::vector<int32_t>& vecLeft = m_vecWalkLeft;
    // Between calls each entry is -1. The table is filled in full only when its size changes; the
    // last loop puts back the cells this call reached.
    if (vecLeft.size() != m_vecCellUnit.size())
        vecLeft.assign(m_vecCellUnit.size(), -1);
    std::vector<int32_t> vecReached;
    // Keeps the cells of the first search for the clean-up at the end, while m_vecQueue serves the
    // second one.
    vecReached.swap(m_vecQueue);
    m_vecQueue.assign(vecNearest.begin(), vecNearest.end());
    // All the nearest cells start together at 0, so each other cell gets its distance to the
    // closest of them.
    for (int32_t nCell : vecNearest)
        vecLeft[static_cast<size_t>(nCell)] = 0;
    for (size_t i = 0; i < m_vecQueue.size(); ++i) {
        int32_t nCell = m_vecQueue[i];
        for (int nDir = 0; nDir < 4; ++nDir) {
            int32_t nx = (nCell & nMask) + DX[nDir];
            int32_t ny = (nCell >> nShift) + DY[nDir];
            if (nx < 0 || ny < 0 || nx >= nWidth || ny >= nHeight)
                continue;
            int32_t nNext = nx + (ny << nShift);
            // Staying on cells marked by the first search ensures that every entry written here is
            // in vecReached and is put back at the end.
            if (IsMarked(nNext) && vecLeft[static_cast<size_t>(nNext)] < 0) {
                vecLeft[static_cast<size_t>(nNext)] = vecLeft[static_cast<size_t>(nCell)] + 1;
                m_vecQueue.push_back(nNext);
            }
        }
    }
    auto enter = [&](int32_t cx, int32_t cy, int32_t r) {
        int32_t nCell = cx + (cy << nShift);
        int32_t nLeft = vecLeft[static_cast<size_t>(nCell)];
        // Steps taken plus steps left must fit the nearest distance. With budget 10 and nearest 3,
        // r = 8 means 2 steps taken: 1 step left gives 3 and passes, 2 give 4 and are refused. The
        // 64-bit cast keeps the sum from overflowing.
        if (nLeft < 0 || static_cast<int64_t>(nBudget) - r + nLeft > nNearest)
            return false;  // cannot end on a nearest cell
        // Marks hold r + 1, so 0 means not visited. A cell marked 9 was entered with 8 steps left:
        // coming again with 8 is refused, with 9 accepted. The second test refuses a cell no
        // nearer than the free one already recorded, so the first of equals wins.
        if (r < m_vecFreeCellMark.At(nCell) || m_nFreeBest >= r + 1)
            return false;
        m_vecFreeCellMark.Set(nCell, r + 1);
        // The walk does not go on past a free cell: its neighbours would enter with one step
        // fewer, and m_nFreeBest refuses them.
        if (UnitOnMapAt(nCell) == nullptr) {
            m_nFreeBest = r + 1;
            m_nFreeX = cx;
            m_nFreeY = cy;
        }
        return true;
    };
    std::vector<FREE_FRAME> vecStack;
    if (enter(x, y, nBudget))
        vecStack.push_back({x, y, nBudget, 0});
    while (!vecStack.empty()) {
        FREE_FRAME& frame = vecStack.back();
        if (frame.nNext == 4) {
            vecStack.pop_back();
            continue;
        }
        // Advanced before any push, because push_back may move the frames and leave the reference
        // dangling. The new position and r are copies, so the push below is safe to make.
        int nDir = frame.nNext++;
        int32_t nx = frame.x + DX[nDir];
        int32_t ny = frame.y + DY[nDir];
        int32_t r = frame.r - 1;
        if (nx < 0 || ny < 0 || nx >= nWidth || ny >= nHeight)
            continue;
        if (enter(nx, ny, r))
            vecStack.push_back({nx, ny, r, 0});
    }
    // Restores the -1 that the next call relies on, at the cost of the cells reached rather than
    // the whole map.
    for (int32_t nCell : vecReached)
        vecLeft[static_cast<size_t>(nCell)] = -1;
}

// Refuses units with m_bForcedPlace set, and returns 1 only if the unit was found in the table.
// Its coordinates keep their old values.
int cMapScene::TakeOffMap(cChara* lpUnit)
{
    if (lpUnit == nullptr || lpUnit->m_bForcedPlace)
        return 0;
    for (cChara*& lpCell : m_vecCellUnit) {
        if (lpCell == lpUnit) {
            lpUnit->m_bPlaced = 0;
            lpUnit->m_bForcedPlace = 0;
            lpCell = nullptr;
            return 1;
        }
    }
    return 0;
}

// Unlike TakeOffMap, this ignores m_bForcedPlace, clears each cell that holds the unit and leaves
// the unit's flags alone.
void cMapScene::RemoveUnitFromCells(const cChara* lpUnit)
{
    for (cChara*& lpCell : m_vecCellUnit)
        if (lpCell == lpUnit)
            lpCell = nullptr;
}

int cMapScene::PlaceAtStart(cChara* lpUnit, const std::pair<int32_t, int32_t>& point)
{
    if (m_pStartGroup == nullptr || !IsPosInList(point, m_pStartGroup->m_vecPos))
        return 0;
    int32_t nCell = MapCellIndexOfPoint(point);
    cChara* lpHeld = m_vecCellUnit.At(nCell);
    // A unit of side 0 makes room by being taken off the map. One of another side, or one
    // TakeOffMap refuses, keeps the cell.
    bool bCellFree = lpHeld == nullptr || (lpHeld->m_nSide == 0 && TakeOffMap(lpHeld));
    // A null unit means that the call just empties the cell.
    if (lpUnit == nullptr)
        return bCellFree ? 1 : 0;
    // m_bPlaced is read after the holder was taken off. If the unit itself held this cell the flag
    // is already 0, so it is not taken off twice and is simply placed again.
    if (!bCellFree || (lpUnit->m_bPlaced && !TakeOffMap(lpUnit)))
        return 0;
    lpUnit->m_bPlaced = 1;
    lpUnit->m_nMapX = point.first;
    lpUnit->m_nMapY = point.second;
    m_vecCellUnit.At(nCell) = lpUnit;
    return 1;
}

int cMapScene::PlaceAtCursor(cChara* lpUnit, const CURSOR_ENTRY& cursor)
{
    return PlaceAtStart(lpUnit, {cursor.nCellX, cursor.nCellY});
}

int32_t cMapScene::FindPlacedLeaderCell() const
{
    // Goes by cell index, so the first match is the one in the topmost row, then the leftmost. No
    // match gives -1.
    for (size_t i = 0; i < m_vecCellUnit.size(); ++i) {
        const cChara* lpUnit = m_vecCellUnit[i];
        if (lpUnit != nullptr && lpUnit->m_nSide == 0 && lpUnit->m_bLeader)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Unit predicates
// ---------------------------------------------------------------------------

int cMapScene::IsPlaced(const cChara* lpUnit) const
{
    return lpUnit != nullptr && lpUnit->m_bPlaced;
}

int cMapScene::CanActNow(const cChara* lpUnit) const
{
    if (!IsOnMapOrNull(lpUnit) || lpUnit->m_bActed)
        return 0;
    // In the player's turn side 0 may act, otherwise every other side.
    return m_bPlayerTurn ? lpUnit->m_nSide == 0 : lpUnit->m_nSide != 0;
}

int cMapScene::IsOpponentOf(const cChara* lpUnit, const cChara* lpOther) const
{
    // Only the first unit has to be on the map; the other just has to exist.
    return IsOnMapOrNull(lpUnit) && lpOther != nullptr && lpUnit->m_nSide != lpOther->m_nSide;
}

int cMapScene::IsOnEventCell(const cChara* lpUnit, const cEvent* lpEvent) const
{
    return IsOnMapOrNull(lpUnit) && lpEvent != nullptr && lpUnit->m_nMapX == lpEvent->m_nX &&
           lpUnit->m_nMapY == lpEvent->m_nY;
}

int cMapScene::IsInPosList(const cChara* lpUnit, const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list) const
{
    return IsOnMapOrNull(lpUnit) && IsXYInList(lpUnit->m_nMapX, lpUnit->m_nMapY, list);
}

int cMapScene::IsUnitInArea(const cChara* lpUnit, const VECTOR_CLASS<int32_t>& area) const
{
    // An empty area is one that is not kept, and there is no cell in it to read.
    if (lpUnit == nullptr || area.empty())
        return 0;
    return area.At(MapCellIndex(lpUnit->m_nMapX, lpUnit->m_nMapY)) != 0;
}

int cMapScene::IsUnitGroupActive(const cChara* lpUnit) const
{
    if (lpUnit == nullptr)
        return 0;
    // A unit outside any group counts as active, and its m_nGroup is then not read.
    return !lpUnit->m_bInGroup || m_vecGroupActive.At(lpUnit->m_nGroup) != 0;
}

cChara* cMapScene::FindEnemyById(LIST_CLASS<cChara*>& list, int32_t nId)
{
    for (cChara* lpUnit : list)
        if (lpUnit != nullptr && lpUnit->m_bHasId && lpUnit->m_nId == nId)
            return lpUnit;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Held events and enemy groups
// ---------------------------------------------------------------------------

// The link lives in the scene rather than in the unit, so that no roster
// unit keeps a pointer into the events of a stage that has been reloaded.
void cMapScene::BindHeldEvents()
{
    // The pairs point into Stage.m_vecEvent, so they have to be rebuilt whenever that list
    // changes.
    m_vecHeldEvents.clear();
    // Allies are bound before enemies and lookups run from the back. If one of each stands on an
    // event's cell, the enemy is reported as its holder.
    for (const LIST_CLASS<cChara*>* lpList : {&m_listAllies, &m_listEnemies}) {
        for (cEvent& event : Stage.m_vecEvent) {
            if (!event.m_bHolder)
                continue;
            for (cChara* lpUnit : *lpList) {
                if (lpUnit != nullptr && lpUnit->m_nMapX == event.m_nX && lpUnit->m_nMapY == event.m_nY) {
                    m_vecHeldEvents.emplace_back(lpUnit, &event);
                    break;
                }
            }
        }
    }
}

cEvent* cMapScene::GetHeldEvent(const cChara* lpUnit) const
{
    // From the back, so the event bound last wins for a unit that holds several.
    for (auto it = m_vecHeldEvents.rbegin(); it != m_vecHeldEvents.rend(); ++it)
        if (it->first == lpUnit)
            return it->second;
    return nullptr;
}

cChara* cMapScene::GetEventHolder(const cEvent* lpEvent) const
{
    for (auto it = m_vecHeldEvents.rbegin(); it != m_vecHeldEvents.rend(); ++it)
        if (it->second == lpEvent)
            return it->first;
    return nullptr;
}

// Makes a held event follow its unit. Returns 0 and changes nothing for a unit without one.
int cMapScene::StoreMapPos(const cChara* lpUnit)
{
    cEvent* lpEvent = GetHeldEvent(lpUnit);
    if (lpEvent == nullptr)
        return 0;
    lpEvent->m_nX = lpUnit->m_nMapX;
    lpEvent->m_nY = lpUnit->m_nMapY;
    return 1;
}

void cMapScene::RecalcGroupArea(int nGroup)
{
    if (nGroup < MIN_ENEMY_GROUP || nGroup > MAX_ENEMY_GROUP)
        return;
    VECTOR_CLASS<int32_t>& area = m_vecGroupArea.At(nGroup);
    // Stays empty if no unit of the group is on the map; readers take an empty area as having no
    // marked cell.
    area.clear();
    for (cChara* lpUnit : m_listEnemies) {
        if (lpUnit == nullptr || !lpUnit->m_bInGroup || lpUnit->m_nGroup != nGroup || !IsOnMap(*lpUnit))
            continue;
        if (area.empty())
            area.assign(Stage.m_vecChip.size(), 0);
        CalcMoveRange(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY);
        CalcThreatArea(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY);
        // m_vecThreat holds one unit's area at a time, so it is merged into the group's before the
        // next unit is computed.
        m_vecThreat.ForEachWritten([&](int32_t nCell) {
            // A noted cell may have gone back to 0 since, so its value is checked. Cells that come
            // twice do no harm, as the mark is just 1.
            if (m_vecThreat.At(nCell) != 0)
                area.At(nCell) = 1;
        });
    }
}

int32_t cMapScene::GroupAreaAt(int nGroup, int32_t nCell) const
{
    if (nGroup < 0 || nGroup >= static_cast<int>(m_vecGroupArea.size()))
        return 0;
    const VECTOR_CLASS<int32_t>& area = m_vecGroupArea[static_cast<size_t>(nGroup)];
    return area.empty() ? 0 : area.At(nCell);
}

// ---------------------------------------------------------------------------
// Cursor and view
// ---------------------------------------------------------------------------

void cMapScene::ScrollToCell(int32_t x, int32_t y)
{
    // The view is not held inside the stage: for cell (0, 0) it starts at minus the cursor's
    // column and row, so drawing has to skip cells outside.
    m_nViewX = x - MAP_CURSOR_COLUMN;
    m_nViewY = y - MAP_CURSOR_ROW;
}

void cMapScene::CursorFromView(CURSOR_ENTRY& cursor) const
{
    // The reverse of ScrollToCell: it reads the cell under the fixed cursor place and leaves the
    // view alone.
    cursor.nCellX = m_nViewX + MAP_CURSOR_COLUMN;
    cursor.nCellY = m_nViewY + MAP_CURSOR_ROW;
    cursor.nDrawX = MAP_CURSOR_COLUMN * MAP_CELL_SIZE;
    cursor.nDrawY = MAP_CURSOR_ROW * MAP_CELL_SIZE;
}

void cMapScene::SetCursorCell(CURSOR_ENTRY& cursor, int32_t x, int32_t y)
{
    cursor.nCellX = x;
    cursor.nCellY = y;
    ScrollToCell(x, y);
    cursor.nDrawX = MAP_CURSOR_COLUMN * MAP_CELL_SIZE;
    cursor.nDrawY = MAP_CURSOR_ROW * MAP_CELL_SIZE;
}

void cMapScene::MoveCursorByKeys(CURSOR_ENTRY& cursor, const cInputDevice& input)
{
    // Holding the button of bit 4 moves three cells at a time. Near the edge the step is cut
    // short: on a stage 20 wide, 18 + 3 becomes 19.
    int32_t nStep = (input.m_wButton & 4) ? 3 : 1;
    // Left wins over right and up over down. The two axes are handled apart, so a diagonal moves
    // both.
    if (input.m_wDir & CURSOR_KEY_LEFT)
        cursor.nCellX = cursor.nCellX - nStep < 0 ? 0 : cursor.nCellX - nStep;
    else if (input.m_wDir & CURSOR_KEY_RIGHT)
        cursor.nCellX = cursor.nCellX + nStep > Stage.m_nWidth - 1 ? Stage.m_nWidth - 1 : cursor.nCellX + nStep;
    if (input.m_wDir & CURSOR_KEY_UP)
        cursor.nCellY = cursor.nCellY - nStep < 0 ? 0 : cursor.nCellY - nStep;
    else if (input.m_wDir & CURSOR_KEY_DOWN)
        cursor.nCellY = cursor.nCellY + nStep > Stage.m_nHeight - 1 ? Stage.m_nHeight - 1 : cursor.nCellY + nStep;
    // Runs without a key as well, so the view stays centred on the cursor's cell.
    SetCursorCell(cursor, cursor.nCellX, cursor.nCellY);
}

namespace {

// The overlay tile of this frame: (0, 64) of the system image for the first
// 20 frames at 60 per second, (32, 64) for the next 20.
int OverlayTileX(int32_t& nCounter)
{
    // Scales the frame counts to the frame rate. At factor 1, calls 1 to 20 give 0 and 21 to 40
    // give 32, then the count restarts; at factor 2 each tile lasts 40 calls.
    double dFactor = SceneManager.m_dFrameRateFactor;
    ++nCounter;
    int nTileX = nCounter <= 20 * dFactor ? 0 : 32;
    if (nCounter >= 40 * dFactor)
        nCounter = 0;
    return nTileX;
}

void DrawOverlayTile(int32_t nViewX, int32_t nViewY, int32_t x, int32_t y, int nTileX)
{
    DDBlt(DDGetBackBuffer(), (x - nViewX) * MAP_CELL_SIZE, (y - nViewY) * MAP_CELL_SIZE, MAP_CELL_SIZE,
          MAP_CELL_SIZE, &FixedSurfaces[SD_ACCESSORY], nTileX, 64, 1);
}

}  // namespace

void cMapScene::DrawRangeOverlay(const VECTOR_CLASS<int32_t>& area)
{
    int nTileX = OverlayTileX(m_nRangeOverlayFrame);
    DDBeginDrawQueue(0);
    // An area that is not kept (a group without units) marks no cell.
    if (!area.empty()) {
        // Walks the visible window alone. The outside test is needed because MapCellIndex clamps:
        // without it a marked edge cell would be repeated beyond the border.
        for (int32_t y = m_nViewY; y < m_nViewY + MAP_VIEW_ROWS; ++y)
            for (int32_t x = m_nViewX; x < m_nViewX + MAP_VIEW_COLUMNS; ++x)
                if (!IsOutsideStage(x, y) && area.At(MapCellIndex(x, y)) != 0)
                    DrawOverlayTile(m_nViewX, m_nViewY, x, y, nTileX);
    }
    DDFlushDrawQueue();
}

void cMapScene::DrawCellListOverlay(const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list)
{
    // Has its own counter, so drawing both overlays in one frame does not make either blink
    // faster.
    int nTileX = OverlayTileX(m_nListOverlayFrame);
    DDBeginDrawQueue(0);
    for (const std::pair<int32_t, int32_t>& pos : list)
        DrawOverlayTile(m_nViewX, m_nViewY, pos.first, pos.second, nTileX);
    DDFlushDrawQueue();
}
