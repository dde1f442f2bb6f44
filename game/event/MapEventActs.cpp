// The map scene's event actions on units, the map and the stage's course (warp, enemy groups, copies, allies placed, start position, event variable, map chips, event graphic, status, learned skills, stage end), and its party actions, which run the common handlers.
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "foundation/Containers.h"
#include "foundation/Cursor.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/battle/BattleMath.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/UnitCreate.h"
#include "game/battle/UnitParams.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/event/PartyActs.h"
#include "game/event/StatusOp.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/UnitRules.h"

namespace {

// The timing of the events that run before the stage starts.
constexpr int32_t TIMING_BEFORE_STAGE = 21;

constexpr char PUT_FRIEND_TIMING_TEXT[] = "イベントエラー！\n「味方の強制配置」は「ステージ開始前」のみ有効です。";
constexpr char START_POS_TIMING_TEXT[] = "イベントエラー！\n「初期位置の変更」は「ステージ開始前」のみ有効です。";
constexpr char GO_BACK_TIMING_TEXT[] = "イベントエラー！\n「引き返す」は「ステージ開始前」のみ有効です。";
constexpr char STATUS_FAILED_TEXT[] =
    "ステータスの操作に失敗しました。\n式の右辺が「キャラ」の場合、キャラが複数だと必ず失敗します。";

// Stop codes the page leaves for the scene.
enum
{
    // RunEvents switches on these values as plain numbers, so both places have to change together.
    STOP_STAGE_CLEAR = 1,
    STOP_GAME_OVER = 2,
    STOP_GO_BACK = 3,
};

// Warp targets.
enum
{
    WARP_EVENT_TARGET = 0,
    WARP_LEADER = 1,
};

// Map-chip areas.
enum
{
    // The values 1 to 5 must stay consecutive and in this order: EAct_ChangeMapChip uses the area
    // minus 1 as an index into its offset tables.
    CHIP_WHOLE_MAP = 0,
    CHIP_EVENT_CELL = 1,
    CHIP_ABOVE = 2,
    CHIP_BELOW = 3,
    CHIP_LEFT = 4,
    CHIP_RIGHT = 5,
    CHIP_GROUP = 6,
};

// The upper bounds are exclusive: on a map 20 wide, x runs from 0 to 19.
bool IsInsideMap(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight;
}

// Errors an author can cause are shown only in a test play.
void TestPlayError(const char* szText)
{
    if (bTestPlay)
        ErrorBoxText(szText);
}

// The enemy object a reference of the enemy list points at, or null.
cEnemy* EnemyObjectOf(cMapScene& scene, const cChara* lpUnit)
{
    for (cEnemy& enemy : scene.m_listEnemyObjects)
        if (&enemy == lpUnit)
            return &enemy;
    return nullptr;
}

// Counts from 0 to the first match; a unit that is not in the list gives -1.
int32_t PositionIn(const LIST_CLASS<cChara*>& list, const cChara* lpUnit)
{
    int32_t n = 0;
    for (const cChara* lpEntry : list) {
        if (lpEntry == lpUnit)
            return n;
        ++n;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Units
// ---------------------------------------------------------------------------

int cMapScene::EAct_Warp()
{
    // Parameter 0 picks the unit, 1 and 2 are the cell. Like the other handlers here it returns 1
    // on each path, which tells EventLoop to go on to the next action; 0 would call it again in
    // the next frame.
    const cEventAct& act = *m_pAction;
    cChara* lpUnit = nullptr;
    if (act.m_vecInt.At(0) == WARP_EVENT_TARGET) {
        // Only the first matched unit can be warped, however many matched, and it has to be on the
        // map already.
        if (!m_listMatched.empty() && m_listMatched.front() && IsOnMap(*m_listMatched.front()))
            lpUnit = m_listMatched.front();
    } else if (act.m_vecInt.At(0) == WARP_LEADER) {
        if (m_pLeader && IsOnMap(*m_pLeader))
            lpUnit = m_pLeader;
    }
    const int32_t x = act.m_vecInt.At(1);
    const int32_t y = act.m_vecInt.At(2);
    // A target cell outside the map leaves the unit where it is.
    if (lpUnit && IsInsideMap(x, y))
        MoveUnitTo(lpUnit, x, y, nullptr);
    return 1;
}

int cMapScene::EAct_CreaseEnemyGroup()
{
    const cEventAct& act = *m_pAction;
    const int32_t nGroup = act.m_vecInt.At(0);
    // A group number the map keeps no flag for (a damaged file) changes nothing.
    if (IsIndexPastEnd(nGroup, m_vecGroupActive.size()))
        return 1;
    // Just the value 1 switches the group on; any other value switches it off.
    const int32_t bOn = act.m_vecInt.At(1) == 1 ? 1 : 0;
    int32_t& active = m_vecGroupActive[static_cast<size_t>(nGroup)];
    // A group already in the wanted state is left alone, so its units are not placed a second time
    // and its area is not computed again.
    if (active == bOn)
        return 1;
    active = bOn;
    for (cChara* lpUnit : m_listEnemies) {
        // Passes over units that are defeated, in no group, in another group, or whose stored cell
        // lies outside the map.
        if (!lpUnit || lpUnit->m_bDefeated || !lpUnit->m_bInGroup || lpUnit->m_nGroup != nGroup ||
            !IsInsideMap(lpUnit->m_nMapX, lpUnit->m_nMapY))
            continue;
        if (bOn && !lpUnit->m_bPlaced) {
            // A unit for which PlaceUnit finds no cell stays unplaced although its group now
            // counts as active.
            if (PlaceUnit(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, act.m_vecInt.At(2)))
                lpUnit->m_bPlaced = 1;
        } else if (!bOn && lpUnit->m_bPlaced) {
            lpUnit->m_bPlaced = 0;
            lpUnit->m_bForcedPlace = 0;
            RemoveUnitFromCells(lpUnit);
        }
    }
    // Before the stage starts the areas are computed once for every group afterwards.
    if (m_nTiming != TIMING_BEFORE_STAGE)
        RecalcGroupArea(nGroup);
    return 1;
}

// A set copy flag copies what the source has left; a clear one makes a
// fresh unit of the same enemy.
int cMapScene::EAct_CopyEnemy()
{
    // Parameter 0 is the group to copy, 1 is handed on to the function that adds the unit, and 2
    // chooses between a copy of the present state and a fresh unit.
    const cEventAct& act = *m_pAction;
    const int32_t nGroup = act.m_vecInt.At(0);
    const int32_t bExact = act.m_vecInt.At(1);
    const int32_t bCopyState = act.m_vecInt.At(2);
    std::vector<cChara*> sources;
    for (cChara* lpUnit : m_listEnemies)
        if (lpUnit && !lpUnit->m_bDefeated && lpUnit->m_bInGroup && lpUnit->m_nGroup == nGroup &&
            IsInsideMap(lpUnit->m_nMapX, lpUnit->m_nMapY))
            sources.push_back(lpUnit);
    // The new unit stands right after its source, and the walk over the
    // sources taken beforehand never meets it.
    for (cChara* lpSource : sources) {
        // Both ways of adding read from the enemy object, so a unit of the list that has none is
        // skipped.
        const cEnemy* lpEnemy = EnemyObjectOf(*this, lpSource);
        if (!lpEnemy)
            continue;
        // A source at index 2 gets its copy at index 3. The place is looked up anew for each
        // source because earlier copies have shifted the list.
        const int32_t nPos = PositionIn(m_listEnemies, lpSource) + 1;
        // Tells a failure after the insertion from one before it. If the list has not grown, there
        // is nothing to take back, and erasing at nPos would hit another enemy.
        const size_t nBefore = m_listEnemies.size();
        const int nMade = bCopyState ? AddEnemyUnitCopy(*this, nPos, *lpEnemy, bExact)
                                     : AddEnemyUnitFromValues(*this, nPos, lpEnemy->m_nNo, lpEnemy->m_nMapX,
                                                              lpEnemy->m_nMapY, lpEnemy->m_vecMoveAI, bExact);
        if (nMade) {
            lpSource->m_bActed = 1;
        } else if (m_listEnemies.size() > nBefore) {
            // A copy that found no cell would stay off the map for the rest
            // of the stage, counted among the enemies still standing.
            m_listEnemies.erase(std::next(m_listEnemies.begin(), nPos));
            // The object goes after the reference to it, so the list of units does not point at a
            // destroyed enemy. Both lists use the same index and must stay in step.
            m_listEnemyObjects.erase(std::next(m_listEnemyObjects.begin(), nPos));
        }
    }
    return 1;
}

int cMapScene::EAct_PutFriend()
{
    // Parameter 0 names the ally and 1 tells whether it is looked up by id among the unplaced
    // units or made as a guest from FriendTable. Parameter 2 takes the event's cell in place of
    // the one in 3 and 4, and 5 lets a guest join after the clear.
    const cEventAct& act = *m_pAction;
    if (m_nTiming != TIMING_BEFORE_STAGE) {
        TestPlayError(PUT_FRIEND_TIMING_TEXT);
        return 1;
    }
    int32_t x = act.m_vecInt.At(3);
    int32_t y = act.m_vecInt.At(4);
    if (act.m_vecInt.At(2)) {
        if (!m_pEvent)
            return 1;
        x = m_pEvent->m_nX;
        y = m_pEvent->m_nY;
    }
    // The cell is tested before a guest is made, so a bad cell leaves no guest behind.
    if (!IsInsideMap(x, y))
        return 1;

    const int32_t nAlly = act.m_vecInt.At(0);
    cFriend* lpUnit = nullptr;
    if (act.m_vecInt.At(1)) {
        lpUnit = FindUnplacedUnitById(nAlly);
    } else if (!IsIndexPastEnd(nAlly, FriendTable.size())) {
        // The guest is a new entry made from the table's record, and the setup below works on that
        // entry. m_listAllies later holds its address, so the entry must stay in place while the
        // unit is in play.
        lpUnit = &GuestAllies().emplace_back(FriendTable[static_cast<size_t>(nAlly)]);
        SetupForGame(*lpUnit);
        lpUnit->m_bGuest = 1;
        lpUnit->m_bJoinAfterClear = act.m_vecInt.At(5);
    }
    // An id that finds no unit and a table index past the end both arrive here as null and end the
    // action quietly.
    if (!lpUnit)
        return 1;
    if (!PlaceUnit(lpUnit, x, y, 0)) {
        // A guest that found no cell never took part: it must not join the
        // party when the stage is cleared.
        if (lpUnit->m_bGuest && !GuestAllies().empty() && &GuestAllies().back() == lpUnit)
            GuestAllies().pop_back();
        return 1;
    }
    lpUnit->m_bPlaced = 1;
    lpUnit->m_bForcedPlace = 1;
    // The unit enters the list of allies only once it has a cell and both flags are set.
    m_listAllies.push_back(lpUnit);
    SetPartyKeyword(KEYWORD_CHARA, lpUnit->m_szName);
    return 1;
}

int cMapScene::EAct_ChangeStartPos()
{
    if (m_nTiming != TIMING_BEFORE_STAGE) {
        TestPlayError(START_POS_TIMING_TEXT);
        return 1;
    }
    const int32_t nGroup = m_pAction->m_vecInt.At(0);
    // The index is checked before anything changes, so a bad group keeps the old start position
    // and cursor.
    if (IsIndexPastEnd(nGroup, Stage.m_vecGroupPos.size()))
        return 1;
    Stage.m_nStartGroup = nGroup;
    // The pointer and m_nStartGroup describe the same group and change together. It points into
    // the stage's vector, so it holds only until that vector is resized or replaced.
    m_pStartGroup = &Stage.m_vecGroupPos[static_cast<size_t>(nGroup)];
    SetCursorCell(*GameCursor().GetCurrent(), m_pStartGroup->m_nCenterX, m_pStartGroup->m_nCenterY);
    return 1;
}

// ---------------------------------------------------------------------------
// Event and map
// ---------------------------------------------------------------------------

int cMapScene::EAct_CreaseEventVal()
{
    // The value belongs to the event and not to one page, so all pages of the event share it.
    // Without a current event nothing changes.
    if (m_pEvent)
        ApplyValueOp(&m_pEvent->m_nEventVal, m_pAction->m_vecInt.At(1), m_pAction->m_vecInt.At(0), EVENT_VARIABLE_MIN,
                     EVENT_VARIABLE_MAX);
    return 1;
}

// First collects the cells of the chosen area, then changes them in one loop, so the edge test and
// the filter on the old chip hold for each kind of area.
int cMapScene::EAct_ChangeMapChip()
{
    const cEventAct& act = *m_pAction;
    std::vector<std::pair<int32_t, int32_t>> cells;
    const int32_t nArea = act.m_vecInt.At(0);
    switch (nArea) {
    case CHIP_WHOLE_MAP:
        for (int32_t y = 0; y < Stage.m_nHeight; ++y)
            for (int32_t x = 0; x < Stage.m_nWidth; ++x)
                cells.emplace_back(x, y);
        break;
    case CHIP_EVENT_CELL:
    case CHIP_ABOVE:
    case CHIP_BELOW:
    case CHIP_LEFT:
    case CHIP_RIGHT: {
        if (!m_pEvent)
            return 1;
        // Indexed by the area minus 1: cell itself, above, below, left, right. For an event at (5,
        // 3), area 4 reads index 3, the offset (-1, 0), and gives (4, 3).
        static const int32_t anDx[] = {0, 0, 0, -1, 1};
        static const int32_t anDy[] = {0, -1, 1, 0, 0};
        cells.emplace_back(m_pEvent->m_nX + anDx[nArea - CHIP_EVENT_CELL], m_pEvent->m_nY + anDy[nArea - CHIP_EVENT_CELL]);
        break;
    }
    case CHIP_GROUP: {
        const int32_t nGroup = act.m_vecInt.At(4);
        // The return leaves the map unchanged when the group does not exist.
        if (IsIndexPastEnd(nGroup, Stage.m_vecGroupPos.size()))
            return 1;
        for (const std::pair<int32_t, int32_t>& pos : Stage.m_vecGroupPos[static_cast<size_t>(nGroup)].m_vecPos)
            cells.push_back(pos);
        break;
    }
    default:
        return 1;
    }
    for (const std::pair<int32_t, int32_t>& cell : cells) {
        // A neighbour past the map's edge is no cell of it.
        if (!IsInsideMap(cell.first, cell.second))
            continue;
        int32_t& nChip = Stage.m_vecChip.At(MapCellIndex(cell.first, cell.second));
        // With parameter 1 set, only cells that hold chip 2's value are replaced by parameter 3:
        // with 7 and 12 there, each 7 becomes 12 and other chips stay. With it clear, each
        // collected cell is replaced.
        if (act.m_vecInt.At(1) && nChip != act.m_vecInt.At(2))
            continue;
        nChip = act.m_vecInt.At(3);
    }
    return 1;
}

int cMapScene::EAct_ChangeEventPic()
{
    // The page belongs to the stage's event, so the new graphic remains after the page has ended.
    if (m_pPage)
        m_pPage->m_nGraphic = m_pAction->m_vecInt.At(0);
    return 1;
}

// ---------------------------------------------------------------------------
// Status and learned skills
// ---------------------------------------------------------------------------

int cMapScene::EAct_Status()
{
    const cEventAct& act = *m_pAction;
    std::vector<cChara*> targets;
    // Units are taken from the matched list only when the side and the unit on the left are both
    // 0.
    if (act.m_vecInt.At(STATUS_LEFT_SIDE) == 0 && act.m_vecInt.At(STATUS_LEFT_UNIT) == 0)
        targets.assign(m_listMatched.begin(), m_listMatched.end());
    // Reached for any other left side, and also when nobody matched. The operation then runs once
    // without a unit, and its result is not looked at.
    if (targets.empty()) {
        ApplyStatusOperation(nullptr, act, 0);
        return 1;
    }
    // Counted before the loop over the whole list, null entries included, so each unit's operation
    // gets the same flag.
    const int bSeveral = targets.size() > 1;
    for (cChara* lpUnit : targets) {
        if (!lpUnit)
            continue;
        // Kept from before the operation, because only a fall in SP calls for the main skill to be
        // refreshed: from 10 to 6 does, from 6 to 10 does not.
        const int32_t nSp = lpUnit->m_Param[PARAM_SP].m_nCurrent;
        if (!ApplyStatusOperation(lpUnit, act, bSeveral)) {
            // A test play stops at the first failure and shows one message; units handled before
            // it keep their changes. Otherwise the failed unit is skipped and the next one is
            // tried.
            if (bTestPlay) {
                ErrorBoxText(STATUS_FAILED_TEXT);
                return 1;
            }
            continue;
        }
        if (lpUnit->m_Param[PARAM_SP].m_nCurrent < nSp) {
            ECMSP("SP減った");
            RefreshMainSkill(*lpUnit);
        }
    }
    return 1;
}

// Enemies do not learn.
int cMapScene::EAct_AcquireSkill()
{
    const int32_t nList = m_pAction->m_vecInt.At(0);
    const int32_t nSkill = m_pAction->m_vecInt.At(1);
    const cSkillList* lpList = FindSkillList(nList);
    // The loop walks over a copy, so it does not depend on m_listMatched staying unchanged
    // meanwhile.
    const std::vector<cChara*> targets(m_listMatched.begin(), m_listMatched.end());
    for (cChara* lpUnit : targets) {
        if (!lpUnit || lpUnit->m_nSide != 0)
            continue;
        // The last argument is 0 only for a list that was found and has m_bSameKind set; an
        // unknown list gives 1.
        lpUnit->LearnSkill(nList, nSkill, lpList && lpList->m_bSameKind ? 0 : 1);
        // Set for each ally that got this far, whatever LearnSkill did; if no ally matched, the
        // keyword keeps its old text.
        SetPartyKeyword(KEYWORD_SKILL, SkillKeywordText(nList, nSkill));
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Party actions: the common handlers do the work
// ---------------------------------------------------------------------------

int cMapScene::EAct_CreaseGVal()
{
    // The common handler gets the action alone, with no unit or scene, and the action counts as
    // done after one call. The other party actions below work the same way.
    Act_CreaseGVal(*m_pAction);
    return 1;
}

int cMapScene::EAct_CreaseSalt()
{
    Act_CreaseSalt(*m_pAction);
    return 1;
}

int cMapScene::EAct_CreaseStock()
{
    Act_CreaseStock(*m_pAction);
    return 1;
}

int cMapScene::EAct_AddShopSkill()
{
    Act_AddShopSkill(*m_pAction);
    return 1;
}

int cMapScene::EAct_GetRandomSkill()
{
    Act_GetRandomSkill(*m_pAction);
    return 1;
}

int cMapScene::EAct_ChangeFriendShop()
{
    Act_ChangeFriendShop(*m_pAction);
    return 1;
}

int cMapScene::EAct_ChangeParty()
{
    Act_ChangeParty(*m_pAction);
    return 1;
}

// ---------------------------------------------------------------------------
// Stage end
// ---------------------------------------------------------------------------

int cMapScene::EAct_StageClear()
{
    // Any code but 0 makes EventLoop leave the page after this action, so actions placed after it
    // do not run. RunEvents then switches to the clear state, except at the timing before the
    // clear.
    m_nStopCode = STOP_STAGE_CLEAR;
    return 1;
}

int cMapScene::EAct_GameOver()
{
    // Unlike the stage clear, this code changes the scene's state at every timing, the one before
    // the clear included.
    m_nStopCode = STOP_GAME_OVER;
    return 1;
}

int cMapScene::EAct_GoBack()
{
    // At a wrong timing the code stays 0, and the page goes on with its next action.
    if (m_nTiming != TIMING_BEFORE_STAGE) {
        TestPlayError(GO_BACK_TIMING_TEXT);
        return 1;
    }
    m_nStopCode = STOP_GO_BACK;
    // The flag is kept in the party besides the stop code, which by itself makes RunEvents fade
    // out to the world map.
    CurrentParty().m_bBackFromStage = 1;
    return 1;
}
