// The enemies' movement AI: the choice of a unit's rule, the searches for its target or destination with their forecasts, the map timer, and the state that plays one enemy's turn.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "game/battle/BattleCalc.h"
#include "game/battle/BattleChara.h"
#include "game/battle/BattleScene.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/UnitParams.h"
#include "game/core/DD.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"
#include "model/BattleAI.h"
#include "model/Class.h"
#include "model/MapGrid.h"
#include "model/MoveAI.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// State numbers that StateEnemyUnit writes to m_nState when an enemy's turn ends.
constexpr int STATE_BEFORE_BATTLE = 28;
constexpr int STATE_ENEMY_PHASE = 29;
// Each step of an enemy's turn stays on the screen at least this long.
constexpr uint32_t ENEMY_STEP_MS = 120;
// Scores start below every score a candidate can have.
constexpr int64_t ATTACK_SCORE_FLOOR = -100000;
constexpr int64_t OWN_SIDE_SCORE_FLOOR = -10000;
constexpr int32_t RANDOM_SCORE_MAX = 10000;
// The least score of a route that must first reach an approach cell.
constexpr int32_t APPROACH_SCORE = 100001;

// Skill classes of the forecast.
enum FORECAST_CLASS
{
    // FORECAST_ANY skips the class test altogether, while FORECAST_EITHER still refuses a skill
    // that is neither physical nor magic.
    FORECAST_ANY = 0,
    FORECAST_PHYSICAL = 1,
    FORECAST_MAGIC = 2,
    FORECAST_EITHER = 3,
};

uint32_t SystemClock()
{
    return static_cast<uint32_t>(timeGetTime());
}

// While this is null, MapTimerNow reads the system clock.
uint32_t (*MapTimerClock)() = nullptr;
// One start time serves the whole map.
uint32_t MapTimerStart = 0;

uint32_t MapTimerNow()
{
    return MapTimerClock ? MapTimerClock() : SystemClock();
}

// Every value of 0 to nMax equally likely: rand() gives 15 bits on this
// library, so draws past the last whole multiple of the width are thrown back.
int32_t UniformDraw(int32_t nMax)
{
    // nMax must not be negative, or the width would be 0 or less. For nMax 10000 the width is
    // 10001 and the limit 30003, so draws from 30003 to 32767 are repeated; without that, the low
    // results would come up more often.
    const int32_t nWidth = nMax + 1;
    constexpr int32_t SPAN = 1 << 15;
    // A width above 32768 needs more than one draw can give, so two draws are joined into 30 bits
    // and cut off by the same method.
    if (nWidth > SPAN) {
        const int64_t nBig = int64_t{1} << 30;
        const int64_t nLimit = nBig - nBig % nWidth;
        int64_t r = 0;
        do
            r = (static_cast<int64_t>(std::rand() & 0x7FFF) << 15) | (std::rand() & 0x7FFF);
        while (r >= nLimit);
        return static_cast<int32_t>(r % nWidth);
    }
    const int32_t nLimit = SPAN - SPAN % nWidth;
    int32_t r = 0;
    do
        r = std::rand() & 0x7FFF;
    while (r >= nLimit);
    return r % nWidth;
}

// Position of the first learned entry of the list that holds the skill, -1
// when none does.
int FindLearnedEntry(const ACQSKILL_TABLE& table, int32_t nList, int32_t nSkill)
{
    // Skill 0 stands for no skill. The list number is checked here because it indexes the table,
    // so callers may pass a rule's numbers unchecked and use the same list index once the result
    // is not -1.
    if (nSkill == 0 || nList < 0 || static_cast<size_t>(nList) >= table.size())
        return -1;
    const VECTOR_CLASS<cAcqSkill>& entries = table[static_cast<size_t>(nList)];
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_nSkillList == nList && entries[i].m_nSkill == nSkill)
            return static_cast<int>(i);
    return -1;
}

int32_t CellOf(const cChara& unit)
{
    return MapCellIndex(unit.m_nMapX, unit.m_nMapY);
}

// Hit or critical percent as a chance of at most 1.
double Chance(int32_t nPercent)
{
    return std::min(nPercent / 100.0, 1.0);
}

}  // namespace

// Null brings the system clock back. A start time taken from one clock means nothing on another,
// so call StartTimer after a change.
void SetMapTimerClock(uint32_t (*pfnClock)())
{
    MapTimerClock = pfnClock;
}

void cMapScene::StartTimer()
{
    MapTimerStart = MapTimerNow();
}

uint32_t cMapScene::GetElapsed() const
{
    // The unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFF0 and a
    // reading of 0x10 give 32 ms.
    return MapTimerNow() - MapTimerStart;
}

// ---------------------------------------------------------------------------
// Rule choice
// ---------------------------------------------------------------------------

namespace {

// Whether a rule's enabled conditions let it apply: in the any mode the
// first that holds, in the all mode the first that fails decides.
class RuleConditions
{
public:
    explicit RuleConditions(const cMoveAI& rule) : m_bAny(rule.m_nJudge != 0) {}

    // False once the outcome is known.
    bool Next(bool bHolds)
    {
        // In the any mode a condition that holds settles the matter, in the all mode one that
        // fails does; the other outcome leaves it open for the next condition.
        if (m_bAny ? bHolds : !bHolds) {
            m_bDecided = true;
            m_bApplies = m_bAny;
        }
        return !m_bDecided;
    }
    // With nothing decided, the all mode applies because nothing failed, and the any mode does not
    // because nothing held. A rule with conditions switched on but none enabled follows the same
    // line.
    bool Applies() const { return m_bDecided ? m_bApplies : !m_bAny; }

private:
    bool m_bAny;
    bool m_bDecided = false;
    bool m_bApplies = false;
};

bool StatusConditionHolds(const cChara& unit, const cMoveAI& rule)
{
    // Status 1 compares SP, and any other number compares HP. In percent mode the product is taken
    // in 64 bits and the share rounded down, so 1 of 3 counts as 33.
    const cParam& param = unit.m_Param[rule.m_nStatus == 1 ? PARAM_SP : PARAM_HP];
    int32_t nValue = param.m_nCurrent;
    // A maximum of 0 has no share to take; it counts as 0 %.
    if (rule.m_bStatusPercent)
        nValue = param.m_nValue > 0 ? static_cast<int32_t>(int64_t{param.m_nCurrent} * 100 / param.m_nValue) : 0;
    return CompareByOperator(nValue, rule.m_nStatusValue, rule.m_nStatusOp) != 0;
}

}  // namespace

// Tries the rules in their stored order and takes the first whose conditions hold and whose search
// succeeds. The outcome is spread out: m_nActionKind holds the action, the unit's m_nAiDestX and
// m_nAiDestY the cell to go to, and the return value the target. Null is thus no failure; it also
// comes back for a rule that only moves.
cChara* cMapScene::ChooseEnemyRule(cChara* lpUnit)
{
    cEnemy* lpEnemy = dynamic_cast<cEnemy*>(lpUnit);
    // Only a cEnemy carries movement rules, so another unit waits with its own cell as
    // destination.
    if (lpEnemy == nullptr) {
        m_nActionKind = MOVEAI_ACTION_WAIT;
        if (lpUnit != nullptr) {
            lpUnit->m_nAiDestX = lpUnit->m_nMapX;
            lpUnit->m_nAiDestY = lpUnit->m_nMapY;
        }
        return nullptr;
    }
    for (cMoveAI& rule : lpEnemy->m_vecMoveAI) {
        // A latching rule that has passed its conditions once is no longer asked for them.
        if (rule.m_bCondition && !(rule.m_bLatch && rule.m_bLatched)) {
            RuleConditions conditions(rule);
            bool bGoOn = true;
            if (rule.m_bGroupCond) {
                bool bHolds = false;
                // Group areas exist for groups 1 to 100; any other number has none.
                if (lpEnemy->m_bInGroup) {
                    // An ally counts only if the map also has it as the occupant of its cell. One
                    // ally inside the group's area is enough.
                    for (cChara* lpAlly : m_listAllies)
                        if (IsOnMapOrNull(lpAlly) && UnitOnMapAt(CellOf(*lpAlly)) == lpAlly &&
                            GroupAreaAt(lpEnemy->m_nGroup, CellOf(*lpAlly)) != 0) {
                            bHolds = true;
                            break;
                        }
                }
                // Once the outcome is known the remaining conditions are skipped.
                bGoOn = conditions.Next(bHolds);
            }
            if (bGoOn && rule.m_bActedCond)
                bGoOn = conditions.Next(lpEnemy->m_bAiActivated != 0);
            if (bGoOn && rule.m_bStatusCond)
                bGoOn = conditions.Next(StatusConditionHolds(*lpEnemy, rule));
            // This is the last condition, so nothing needs to know whether to go on; Applies gives
            // the outcome.
            if (bGoOn && rule.m_bGValCond)
                conditions.Next(CompareByOperator(CurrentParty().m_vecCommonVal.At(rule.m_nGVal), rule.m_nGValValue,
                                                  rule.m_nGValOp) != 0);
            if (!conditions.Applies())
                continue;
        }
        // Set before the skill and target are looked at, so a latching rule stays latched even if
        // its search fails this turn.
        rule.m_bLatched = 1;
        if (rule.m_nAction == MOVEAI_ACTION_HEAL) {
            const int nEntry = FindLearnedEntry(lpEnemy->m_vecAcqSkill, rule.m_nSkillList, rule.m_nSkill);
            // The entry's position is tested first because it indexes the list on the right of the
            // ||.
            if (nEntry < 0 ||
                !IsSupportSkillUsable(*lpEnemy, lpEnemy->m_vecAcqSkill[static_cast<size_t>(rule.m_nSkillList)]
                                                    [static_cast<size_t>(nEntry)]))
                continue;
        }
        cChara* lpTarget = nullptr;
        int bDone = 0;
        // The three searches are chosen by ranges of the target number, so the order of the
        // MOVEAI_TARGET values matters: attack targets come first, then own side, then
        // destinations. A new value must be placed within its group.
        if (rule.m_nTarget < MOVEAI_TARGET_NEAREST_ALLY || rule.m_nTarget > MOVEAI_TARGET_DESTINATION)
            continue;
        if (rule.m_nTarget <= MOVEAI_TARGET_RANDOM_ALLY)
            bDone = ChooseAttackTarget(lpEnemy, rule, &lpTarget);
        else if (rule.m_nTarget <= MOVEAI_TARGET_SELF)
            bDone = ChooseOwnSideTarget(lpEnemy, rule, &lpTarget);
        else
            bDone = ChooseDestination(lpEnemy, rule, &lpTarget);
        // A failed search passes the turn to the next rule.
        if (!bDone)
            continue;
        m_nActionKind = rule.m_nAction;
        // Makes the acted condition of this enemy's rules hold from its next rule choice on.
        lpEnemy->m_bAiActivated = 1;
        return lpTarget;
    }
    // A search can fail after it has already called CalcDestination, so the destination is put
    // back to the unit's own cell for the wait.
    m_nActionKind = MOVEAI_ACTION_WAIT;
    lpEnemy->m_nAiDestX = lpEnemy->m_nMapX;
    lpEnemy->m_nAiDestY = lpEnemy->m_nMapY;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Target searches
// ---------------------------------------------------------------------------

namespace {

// The range limit's filter on a candidate's cell (targets) and the one
// every candidate passes: a cell the unit could ever reach.
bool PassesRangeLimit(const cMapScene& scene, int32_t nArea, int32_t nCell, const VECTOR_CLASS<int32_t>& reach)
{
    // The caller supplies the reach map: the threat area when the candidates are units, the move
    // range when they are destination cells.
    if (nArea == MOVEAI_AREA_REACH && reach.At(nCell) == 0)
        return false;
    if (nArea == MOVEAI_AREA_ADJACENT && scene.m_vecActionArea.At(nCell) == 0)
        return false;
    return scene.m_vecPassable.At(nCell) != 0;
}

// The chosen unit stands where the rule's action reaches it.
bool IsWithinAction(const cMapScene& scene, int32_t nArea, const cChara& chosen)
{
    // An adjacent rule is measured by the action area around the unit's starting cell, any other
    // by the threat area.
    const VECTOR_CLASS<int32_t>& area = nArea == MOVEAI_AREA_ADJACENT ? scene.m_vecActionArea : scene.m_vecThreat;
    return area.At(CellOf(chosen)) != 0;
}

}  // namespace

// Picks one ally by the rule's target kind, then plans the way to it. It returns 1 with a target
// for a battle, 1 with a null target for a wait rule, which only walks, and 0 when the next rule
// should be tried. The maps from PrepareEnemyTurn must be current.
int cMapScene::ChooseAttackTarget(cChara* lpUnit, const cMoveAI& rule, cChara** lplpTarget)
{
    *lplpTarget = nullptr;
    int64_t nBest = ATTACK_SCORE_FLOOR;
    cChara* lpChosen = nullptr;
    // An automatic battle needs an attack skill to start at all.
    const bool bCannotAttack = System.m_nBattleMode == 1 && rule.m_nAction == MOVEAI_ACTION_BATTLE &&
                               !HasPhysicalAttack(*lpUnit) && !HasMagicAttack(*lpUnit);
    std::vector<cChara*> vecNearest;
    std::vector<std::pair<int32_t, int32_t>> vecNearestCells;
    for (cChara* lpAlly : m_listAllies) {
        if (!IsOnMapOrNull(lpAlly) || !PassesRangeLimit(*this, rule.m_nArea, CellOf(*lpAlly), m_vecThreat))
            continue;
        // Skips each ally in turn, so nothing is chosen and the method returns 0.
        if (bCannotAttack)
            continue;
        int64_t nScore = 0;
        switch (rule.m_nTarget) {
        case MOVEAI_TARGET_NEAREST_ALLY:
            // Only collected here; NearestByRoute compares them together after the loop, which is
            // cheaper than a route search for each.
            vecNearest.push_back(lpAlly);
            vecNearestCells.push_back({lpAlly->m_nMapX, lpAlly->m_nMapY});
            continue;
        case MOVEAI_TARGET_LOWEST_HP_ALLY:
            // Negated so that the highest score wins: 30 HP gives -30, which beats -80 from an
            // ally with 80 HP.
            nScore = -int64_t{lpAlly->m_Param[PARAM_HP].m_nCurrent};
            break;
        case MOVEAI_TARGET_LEADER:
            // Skips the score comparison, so with several leaders the last in the list is taken.
            if (lpAlly->m_bLeader)
                lpChosen = lpAlly;
            continue;
        case MOVEAI_TARGET_RANDOM_ALLY:
            // Each ally draws its own number and the highest wins.
            nScore = UniformDraw(RANDOM_SCORE_MAX);
            break;
        default:
            if (!ForecastScore(lpUnit, lpAlly, rule.m_nTarget, &nScore))
                continue;
            break;
        }
        // Strictly greater, so of equal scores the earlier ally stays chosen.
        if (nScore > nBest) {
            nBest = nScore;
            lpChosen = lpAlly;
        }
    }
    if (!vecNearest.empty()) {
        int32_t ax = -1;
        int32_t ay = -1;
        const int nAt = NearestByRoute(lpUnit, vecNearestCells, ATTACK_SCORE_FLOOR, &ax, &ay);
        lpChosen = nAt < 0 ? nullptr : vecNearest[static_cast<size_t>(nAt)];
    }
    if (lpChosen == nullptr)
        return 0;
    // No way to the target ends the search. The field comes before CalcDestination for the same
    // start and goal.
    if (!CalcDistanceField(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, lpChosen->m_nMapX, lpChosen->m_nMapY))
        return 0;
    CalcDestination(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, lpChosen->m_nMapX, lpChosen->m_nMapY);
    if (rule.m_nAction == MOVEAI_ACTION_WAIT)
        return 1;
    // A battle needs the target within the action's reach this turn. A target that is too far away
    // makes the rule fail, even though a destination was worked out.
    if (rule.m_nAction != MOVEAI_ACTION_BATTLE || !IsWithinAction(*this, rule.m_nArea, *lpChosen))
        return 0;
    *lplpTarget = lpChosen;
    return 1;
}

// The counterpart of ChooseAttackTarget for the unit's own side, with healing in place of battle.
// It also walks toward an approach cell when the route to the chosen unit needs one.
int cMapScene::ChooseOwnSideTarget(cChara* lpUnit, const cMoveAI& rule, cChara** lplpTarget)
{
    *lplpTarget = nullptr;
    int64_t nBest = OWN_SIDE_SCORE_FLOOR;
    cChara* lpChosen = nullptr;
    int32_t nApproachX = -1;
    int32_t nApproachY = -1;
    std::vector<cChara*> vecNearest;
    std::vector<std::pair<int32_t, int32_t>> vecNearestCells;
    for (cChara* lpFellow : m_listEnemies) {
        if (!IsOnMapOrNull(lpFellow) || !PassesRangeLimit(*this, rule.m_nArea, CellOf(*lpFellow), m_vecThreat))
            continue;
        switch (rule.m_nTarget) {
        case MOVEAI_TARGET_NEAREST_ENEMY:
            // The unit would be nearest to itself at no cost, so it is left out.
            if (lpFellow != lpUnit) {
                vecNearest.push_back(lpFellow);
                vecNearestCells.push_back({lpFellow->m_nMapX, lpFellow->m_nMapY});
            }
            break;
        case MOVEAI_TARGET_WEAKEST_ENEMY: {
            const cParam& hp = lpFellow->m_Param[PARAM_HP];
            const int64_t nMissing = int64_t{hp.m_nValue} - hp.m_nCurrent;
            // Weakest means the most HP lost, not the fewest left: 40 of 100 scores 60 and beats
            // 10 of 30, which scores 20. Units at full HP are passed over, and the unit may choose
            // itself.
            if (nMissing > 0 && nMissing > nBest) {
                nBest = nMissing;
                lpChosen = lpFellow;
            }
            break;
        }
        default:
            // The unit finds itself through the loop, so the range limit applies to it as well.
            if (lpFellow == lpUnit)
                lpChosen = lpFellow;
            break;
        }
    }
    if (!vecNearest.empty()) {
        const int nAt = NearestByRoute(lpUnit, vecNearestCells, nBest, &nApproachX, &nApproachY);
        lpChosen = nAt < 0 ? nullptr : vecNearest[static_cast<size_t>(nAt)];
    }
    if (lpChosen == nullptr)
        return 0;
    int32_t gx = lpChosen->m_nMapX;
    int32_t gy = lpChosen->m_nMapY;
    // With m_bAiDirectAim set, the goal stays the chosen unit's own cell. Otherwise the approach
    // cell takes its place; for the nearest target NearestByRoute has already supplied it, so only
    // the other kinds ask RouteScore.
    if (!m_bAiDirectAim) {
        if (rule.m_nTarget != MOVEAI_TARGET_NEAREST_ENEMY)
            RouteScore(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, gx, gy, &nApproachX, &nApproachY);
        // Both at -1 means that the route needs no approach cell.
        if (nApproachX != -1 || nApproachY != -1) {
            gx = nApproachX;
            gy = nApproachY;
        }
    }
    if (!CalcDistanceField(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, gx, gy))
        return 0;
    CalcDestination(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, gx, gy);
    if (rule.m_nAction == MOVEAI_ACTION_WAIT)
        return 1;
    if (rule.m_nAction != MOVEAI_ACTION_HEAL || !IsWithinAction(*this, rule.m_nArea, *lpChosen))
        return 0;
    const cSkill* lpSkill = FindSkill(rule.m_nSkillList, rule.m_nSkill);
    // Being within reach is not enough: the skill must exist and be able to support this unit, or
    // the rule fails.
    if (lpSkill == nullptr || !CanSupport(lpChosen, *lpUnit, *lpSkill))
        return 0;
    *lplpTarget = lpChosen;
    m_nSkillList = rule.m_nSkillList;
    // Holds the entry's position in the learned list, not the skill's number. ChooseEnemyRule has
    // already made sure that a heal rule's skill is found there.
    m_nSkill = FindLearnedEntry(lpUnit->m_vecAcqSkill, rule.m_nSkillList, rule.m_nSkill);
    return 1;
}

// Heads for the nearest cell of one of the stage's position groups. It sets no target, so the turn
// ends in a walk at most.
int cMapScene::ChooseDestination(cChara* lpUnit, const cMoveAI& rule, cChara** lplpTarget)
{
    *lplpTarget = nullptr;
    if (rule.m_nDestination < 0 || static_cast<size_t>(rule.m_nDestination) >= Stage.m_vecGroupPos.size())
        return 0;
    const cGroupPos& group = Stage.m_vecGroupPos[static_cast<size_t>(rule.m_nDestination)];
    std::vector<std::pair<int32_t, int32_t>> vecCells;
    for (const std::pair<int32_t, int32_t>& pos : group.m_vecPos) {
        // The bounds test must come before MapCellIndex turns the position into an index for the
        // maps.
        if (IsCellOutside(pos.first, pos.second, Stage.m_nWidth, Stage.m_nHeight))
            continue;
        if (PassesRangeLimit(*this, rule.m_nArea, MapCellIndex(pos.first, pos.second), m_vecMoveRange))
            vecCells.push_back(pos);
    }
    int32_t nApproachX = -1;
    int32_t nApproachY = -1;
    const int nAt = vecCells.empty() ? -1 : NearestByRoute(lpUnit, vecCells, OWN_SIDE_SCORE_FLOOR, &nApproachX,
                                                              &nApproachY);
    if (nAt < 0)
        return 0;
    int32_t gx = vecCells[static_cast<size_t>(nAt)].first;
    int32_t gy = vecCells[static_cast<size_t>(nAt)].second;
    if (!m_bAiDirectAim && (nApproachX != -1 || nApproachY != -1)) {
        gx = nApproachX;
        gy = nApproachY;
    }
    if (!CalcDistanceField(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, gx, gy))
        return 0;
    CalcDestination(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, gx, gy);
    // Only a wait rule can use a bare cell. A battle or heal rule fails here, and ChooseEnemyRule
    // goes on to the next one.
    return rule.m_nAction == MOVEAI_ACTION_WAIT ? 1 : 0;
}

int cMapScene::NearestByRoute(cChara* lpUnit, const std::vector<std::pair<int32_t, int32_t>>& vecCells, int64_t nFloor,
                              int32_t* lpAx, int32_t* lpAy)
{
    *lpAx = -1;
    *lpAy = -1;
    // One fill from the unit scores the nearest cells. A route that reaches
    // the unit beats every one that must approach first while it costs less
    // than the approach's surcharge; past that, each cell is scored alone.
    std::vector<int32_t> vecStarts;
    // Keeps the order of vecCells, so a position in vecScores also names the cell and can be
    // returned as it is.
    for (const std::pair<int32_t, int32_t>& cell : vecCells)
        vecStarts.push_back(MapCellIndex(cell.first, cell.second));
    std::vector<int32_t> vecScores;
    RouteScoresToward(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, vecStarts, 1, vecScores);
    int nAt = -1;
    // A score of -1 marks a cell without a route. Lower is better here, and of equal costs the
    // first cell is kept.
    for (size_t i = 0; i < vecScores.size(); ++i)
        if (vecScores[i] != -1 && (nAt < 0 || vecScores[i] < vecScores[static_cast<size_t>(nAt)]))
            nAt = static_cast<int>(i);
    // Leaves the approach cell at -1, as this route needs none. The cost is turned into a score by
    // taking it from the budget, so that a cheaper route scores higher and can be held against
    // nFloor.
    if (nAt >= 0 && vecScores[static_cast<size_t>(nAt)] < APPROACH_SCORE &&
        ROUTE_BUDGET - int64_t{vecScores[static_cast<size_t>(nAt)]} > nFloor)
        return nAt;
    int64_t nBest = nFloor;
    nAt = -1;
    for (size_t i = 0; i < vecCells.size(); ++i) {
        int32_t ax = -1;
        int32_t ay = -1;
        const int32_t r =
            RouteScore(lpUnit, lpUnit->m_nMapX, lpUnit->m_nMapY, vecCells[i].first, vecCells[i].second, &ax, &ay);
        // The approach cell is stored together with the winner, so the two belong to the same
        // route. If no cell beats the floor, the result is -1 and the approach stays unset.
        if (r != -1 && ROUTE_BUDGET - int64_t{r} > nBest) {
            nBest = ROUTE_BUDGET - int64_t{r};
            nAt = static_cast<int>(i);
            *lpAx = ax;
            *lpAy = ay;
        }
    }
    return nAt;
}

// ---------------------------------------------------------------------------
// Forecast
// ---------------------------------------------------------------------------

int cMapScene::Forecast(cBattleCalc& calc, cBattleChara* lpAttacker, cBattleChara* lpDefender, int nLand,
                        const cBattleAI* lpEntry, int nClass)
{
    // A result of 0 means that no forecast is possible, and calc has not been set up then; callers
    // read its numbers only after a 1.
    if (lpAttacker == nullptr || lpDefender == nullptr)
        return 0;
    const int32_t nSP = lpAttacker->m_Param[PARAM_SP].m_nCurrent;
    int nActKind = BATTLE_ACT_SKILL;
    int32_t nList = 0;
    int32_t nSkill = 0;
    // Mode 1 forecasts the attacker's main skill and ignores lpEntry and nClass. The other branch
    // takes the action from the battle AI entry.
    if (System.m_nBattleMode == 1) {
        const cAcqSkill* lpMain = lpAttacker->GetMainSkill();
        if (lpMain == nullptr || !cSkillEntry(*lpMain).IsUsable(nSP))
            return 0;
        nList = lpMain->m_nSkillList;
        nSkill = lpMain->m_nSkill;
    } else {
        if (lpEntry == nullptr)
            return 0;
        // A plain attack has no skill of its own in the entry, so the class supplies it.
        if (lpEntry->m_nAction == BATTLEAI_ACTION_ATTACK) {
            const cClass* lpClass = FindClass(lpAttacker->m_nClass);
            if (lpClass == nullptr)
                return 0;
            nActKind = BATTLE_ACT_ATTACK;
            nList = lpClass->m_nAttackSkillList;
            nSkill = lpClass->m_nAttackSkill;
        } else if (lpEntry->m_nAction == BATTLEAI_ACTION_SKILL || lpEntry->m_nAction == BATTLEAI_ACTION_QUICK) {
            nActKind = lpEntry->m_nAction == BATTLEAI_ACTION_SKILL ? BATTLE_ACT_SKILL : BATTLE_ACT_QUICK;
            nList = lpEntry->m_nSkillList;
            nSkill = lpEntry->m_nSkill;
        } else {
            return 0;
        }
    }
    // Applies to the class's attack skill too: if the attacker has not learned it, there is no
    // forecast.
    const int nEntry = FindLearnedEntry(lpAttacker->m_vecAcqSkill, nList, nSkill);
    if (nEntry < 0)
        return 0;
    if (System.m_nBattleMode == 0) {
        const cAcqSkill& learned = lpAttacker->m_vecAcqSkill[static_cast<size_t>(nList)][static_cast<size_t>(nEntry)];
        // A plain attack is let through without the test of SP and use. In mode 1 the main skill
        // was tested above.
        if (nActKind != BATTLE_ACT_ATTACK && !cSkillEntry(learned).IsUsable(nSP))
            return 0;
        const cSkill* lpSkill = FindSkill(nList, nSkill);
        if (lpSkill == nullptr)
            return 0;
        const bool bPhysical = lpSkill->m_nKind == SKILL_KIND_PHYSICAL;
        const bool bMagic = lpSkill->m_nKind == SKILL_KIND_MAGIC;
        if ((nClass == FORECAST_PHYSICAL && !bPhysical) || (nClass == FORECAST_MAGIC && !bMagic) ||
            (nClass == FORECAST_EITHER && !bPhysical && !bMagic))
            return 0;
    }
    // Setup wants the pair twice, first by side with side 0 in front, then by role. ForecastScore
    // sets the sides before it comes here.
    cBattleChara* lpA = lpAttacker->m_nSide == 0 ? lpAttacker : lpDefender;
    cBattleChara* lpB = lpA == lpAttacker ? lpDefender : lpAttacker;
    calc.Setup(lpA, lpB, lpAttacker, lpDefender, nLand, nActKind, 0, nList, nSkill, 0, 0);
    return 1;
}

int cMapScene::ForecastEntry(cBattleCalc& calc, cBattleChara* lpAttacker, cBattleChara* lpDefender, int nLand,
                             const cBattleAI& entry, int nClass)
{
    return Forecast(calc, lpAttacker, lpDefender, nLand, &entry, nClass);
}

// Passing no entry is allowed because mode 1 does not look at it; in the other modes the result
// would be 0.
int cMapScene::ForecastMain(cBattleCalc& calc, cBattleChara* lpAttacker, cBattleChara* lpDefender, int nLand)
{
    return Forecast(calc, lpAttacker, lpDefender, nLand, nullptr, FORECAST_ANY);
}

// Rates an attack on the candidate as expected damage over the whole exchange minus its current
// HP, so a score above 0 means that the blow is expected to exceed what the candidate has left. It
// works on local battle copies made from the two units.
int cMapScene::ForecastScore(cChara* lpUnit, cChara* lpCandidate, int nKind, int64_t* lpScore)
{
    // Both copies stand on the candidate's land, whatever cell the attacker would strike from.
    const int nLand = GetCellLand(lpCandidate->m_nMapX, lpCandidate->m_nMapY);
    cBattleChara defender;
    cBattleChara attacker;
    defender.SetFromChara(lpCandidate);
    defender.m_nSide = 0;
    defender.ApplyLandEffect(nLand, nullptr);
    attacker.SetFromChara(lpUnit);
    attacker.m_nSide = 1;
    attacker.ApplyLandEffect(nLand, nullptr);

    double h = 0.0;
    double c = 0.0;
    int64_t d = 0;
    if (System.m_nBattleMode == 1) {
        cBattleCalc calc;
        // The only way to return 0: without a usable main skill the candidate gets no score in
        // mode 1.
        if (!ForecastMain(calc, &attacker, &defender, nLand))
            return 0;
        h = Chance(calc.m_nHit);
        c = Chance(calc.m_nCritical);
        d = calc.m_nValue;
    } else {
        // The second pass is a fallback, run only if the first counted no entry: the physical kind
        // turns to magic and the magic kind to physical. A -1 ends the row. The index needs the
        // three target kinds to be consecutive numbers, and any other kind would read outside the
        // table.
        static const int PASSES[3][2] = {
            {FORECAST_PHYSICAL, FORECAST_MAGIC},
            {FORECAST_MAGIC, FORECAST_PHYSICAL},
            {FORECAST_EITHER, -1},
        };
        const int* lpPasses = PASSES[nKind - MOVEAI_TARGET_EFFECTIVE_PHYSICAL];
        const cEnemy* lpEnemy = dynamic_cast<const cEnemy*>(lpUnit);
        int nCount = 0;
        for (int nPass = 0; nPass < 2 && lpPasses[nPass] >= 0 && nCount == 0 && lpEnemy != nullptr; ++nPass) {
            double dHit = 0.0;
            double dCritical = 0.0;
            int64_t nDamage = 0;
            for (const cBattleAI& entry : lpEnemy->m_vecBattleAI) {
                if (entry.m_bIgnoreForMoveAI)
                    continue;
                cBattleCalc calc;
                if (!ForecastEntry(calc, &attacker, &defender, nLand, entry, lpPasses[nPass]))
                    continue;
                ++nCount;
                dHit += Chance(calc.m_nHit);
                dCritical += Chance(calc.m_nCritical);
                nDamage += calc.m_nValue;
            }
            // Takes the mean of the counted entries: hits of 80 % and 40 % give 0.6, and damages
            // of 25 and 30 give 27, as the whole-number division drops the rest.
            if (nCount > 0) {
                h = dHit / nCount;
                c = dCritical / nCount;
                d = nDamage / nCount;
            }
        }
        // With no entry to go by, a plain attack is tried. If that cannot be forecast either, the
        // values stay 0 and the score is minus the HP, so the candidate with the fewest HP still
        // ranks first.
        if (nCount == 0) {
            cBattleAI plain;
            plain.m_nAction = BATTLEAI_ACTION_ATTACK;
            cBattleCalc calc;
            if (ForecastEntry(calc, &attacker, &defender, nLand, plain, FORECAST_EITHER)) {
                h = Chance(calc.m_nHit);
                c = Chance(calc.m_nCritical);
                d = calc.m_nValue;
            }
        }
    }
    int nTotal = 0;
    BuildActionTimeline(&attacker, &defender, 0, &nTotal, nLand, 0);
    // The number of the attacker's entries in the timeline is how many times it acts.
    const int64_t n = static_cast<int64_t>(attacker.m_vecActTime.size());
    const int64_t nHp = lpCandidate->m_Param[PARAM_HP].m_nCurrent;
    // Damage 20, hit 0.5, critical 0.5 and 2 actions against 25 HP give 20 * 0.5 * 1.5 * 2 - 25 =
    // 5. Negative damage is left unscaled, because a low hit chance would bring it nearer to 0 and
    // so raise the score.
    if (d < 0)
        *lpScore = d - nHp;
    else
        *lpScore = static_cast<int64_t>(static_cast<double>(d) * h * (c + 1.0) * static_cast<double>(n) -
                                        static_cast<double>(nHp));
    return 1;
}

// ---------------------------------------------------------------------------
// One enemy's turn
// ---------------------------------------------------------------------------

void cMapScene::PrepareEnemyTurn(cChara* lpEnemy, int32_t x, int32_t y)
{
    // Done before the maps, so that they and the later forecast work with the current main skill.
    if (System.m_nBattleMode == 1)
        RefreshMainSkill(*lpEnemy);
    // The target searches read the maps that belong to these calls: passable cells, move range,
    // threat and action area. They must be rebuilt for each enemy before DecideEnemyMove.
    CalcPassableRegion(lpEnemy, x, y);
    CalcMoveRange(lpEnemy, x, y);
    CalcThreatArea(lpEnemy, x, y);
    CalcActionArea(lpEnemy, x, y, 1);
}

// Chooses the rule and moves the unit at once; the returned target is for the action that follows.
// The move range limits the step, so a distant destination cannot be reached beyond it.
cChara* cMapScene::DecideEnemyMove(cChara* lpEnemy)
{
    cChara* lpTarget = ChooseEnemyRule(lpEnemy);
    // A refused move leaves the enemy where it stands.
    MoveUnitTo(lpEnemy, lpEnemy->m_nAiDestX, lpEnemy->m_nAiDestY, &m_vecMoveRange);
    return lpTarget;
}

// Plays the turn over many calls, with m_nSubState as the step: 0 prepares the maps, 1 shows the
// range and then moves, 2 turns the cursor to the target, 3 shows the action area, and the last
// starts the action. m_pTarget and m_nActionKind carry the decision from one step to the next.
void cMapScene::StateEnemyUnit()
{
    cChara* lpEnemy = m_pActingEnemy;
    CURSOR_ENTRY& cursor = *GameCursor().GetCurrent();
    if (lpEnemy == nullptr) {
        m_nState = STATE_ENEMY_PHASE;
        m_nSubState = 0;
        return;
    }
    // Every step shows its picture for a while before its work is done.
    const bool bWaiting = m_nSubState != 0 && GetElapsed() < ENEMY_STEP_MS;
    switch (m_nSubState) {
    case 0:
        m_pTarget = nullptr;
        // The maps are built around the cursor's cell and not from the unit's own position, so the
        // view must already be on the acting enemy.
        CursorFromView(cursor);
        PrepareEnemyTurn(lpEnemy, cursor.nCellX, cursor.nCellY);
        // Started after the maps are built, so their calculation does not eat into the time the
        // range is shown.
        StartTimer();
        m_nSubState = 1;
        DrawMap();
        DrawRangeOverlay(m_vecMoveRange);
        break;
    case 1:
        if (bWaiting) {
            DrawMap();
            DrawRangeOverlay(m_vecMoveRange);
            break;
        }
        // Runs once, since the step number changes right after it; a repeat would choose and move
        // again.
        m_pTarget = DecideEnemyMove(lpEnemy);
        SetCursorCell(cursor, lpEnemy->m_nMapX, lpEnemy->m_nMapY);
        StartTimer();
        m_nSubState = 2;
        DrawMap();
        break;
    case 2:
        if (!bWaiting) {
            if (m_pTarget != nullptr) {
                SetCursorCell(cursor, m_pTarget->m_nMapX, m_pTarget->m_nMapY);
                // Replaces the area around the enemy with one around the target, for display in
                // step 3. It has to wait until the rule is chosen, because the searches read the
                // old one.
                CalcActionArea(lpEnemy, m_pTarget->m_nMapX, m_pTarget->m_nMapY,
                               m_nActionKind == MOVEAI_ACTION_BATTLE);
            }
            StartTimer();
            m_nSubState = 3;
        }
        DrawMap();
        break;
    case 3:
        DrawMap();
        if (m_pTarget != nullptr)
            DrawRangeOverlay(m_vecActionArea);
        if (!bWaiting) {
            StartTimer();
            m_nSubState = 4;
        }
        break;
    default:
        DrawMap();
        if (bWaiting)
            break;
        // Reset before any of the exits below, so the next enemy starts at step 0.
        m_nSubState = 0;
        if (StartAction(lpEnemy, m_pTarget)) {
            m_nState = STATE_BEFORE_BATTLE;
            return;
        }
        // A nonzero result leaves at once, with m_nState not set here and the cursor's memory
        // kept.
        if (RunAfterActionEvents(lpEnemy) != 0)
            return;
        GameCursor().ResetMemory();
        m_nState = STATE_ENEMY_PHASE;
        return;
    }
    // Reached by the steps that break; the exits that end the turn return before it.
    DrawCursorFrame(cursor.nDrawX, cursor.nDrawY, 0);
}
