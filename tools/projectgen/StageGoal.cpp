// The main stage's way to win by reaching a place: a beacon whose cell clears the stage when an ally ends its action there, a prayer stone that offers a special command beside it, and the end condition that points the cursor at the beacon.
#include "tools/projectgen/ProjectGen.h"

#include <utility>

#include "model/Chara.h"
#include "model/Event.h"
#include "model/Stage.h"
#include "tools/projectgen/StagePieces.h"

namespace {

// Two turns' march from where a first attempt starts (the forest's shade).
constexpr int32_t BEACON_X = 6;
constexpr int32_t BEACON_Y = 12;
constexpr int32_t STONE_X = 5;
constexpr int32_t STONE_Y = 10;
constexpr int32_t GRAPHIC_BEACON = 44;
constexpr int32_t GRAPHIC_STONE = 43;

constexpr int32_t TIMING_ALLY_ACTION_END = 2;  // "味方の行動終了後(D-1)"
constexpr int32_t TIMING_SPECIAL = 3;          // "特殊コマンド(D-2)"
constexpr int32_t AREA_EVENT_CELL = 2;
constexpr int32_t SUBJECT_ALLY = 1;
constexpr int32_t SUBJECT_THE_UNIT = 3;
constexpr int32_t STATUS_HEAL_PERCENT = 30;

cEventAct Action(int32_t nKind, VECTOR_CLASS<int32_t> vInts)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.m_vecInt = std::move(vInts);
    return act;
}

// A page of a new event on (x, y) whose condition is a unit on that cell.
cEventPage& AddCellEvent(cStage& stage, const char* szName, int32_t x, int32_t y, int32_t nTiming, int32_t nSubject,
                         int32_t nGraphic, VECTOR_CLASS<cEventAct> vActs)
{
    cEvent event;
    event.m_szName = szName;
    cEventPage& page = event.m_vecPage[0];
    page.m_nTiming = nTiming;
    page.m_nGraphic = nGraphic;
    page.m_nArea = AREA_EVENT_CELL;
    page.m_nSubject = nSubject;
    page.m_nPresence = 0;
    page.m_vecAct = std::move(vActs);
    stage.PlaceEvent(event, x, y);
    return stage.m_vecEvent.back().m_vecPage[0];
}

}  // namespace

void AddMainStageGoal(cStage& stage)
{
    // Taking the fort or reaching the beacon shows the clear banner and the reward.
    stage.m_bShowClear = 1;
    AddCellEvent(stage, "狼煙台", BEACON_X, BEACON_Y, TIMING_ALLY_ACTION_END, SUBJECT_ALLY, GRAPHIC_BEACON,
                 {Action(EACT_STAGECLEAR, {})});
    cEndCond& goal = AddEndCond(stage.m_vecWinCond, "狼煙台にたどり着く", ENDCOND_TARGET_POSITION);
    goal.m_nX = BEACON_X;
    goal.m_nY = BEACON_Y;

    // The unit standing on the stone may pray instead of fighting.
    VECTOR_CLASS<int32_t> heal(16, 0);
    heal[4] = PARAM_HP;
    heal[5] = EACT_OP_ADD;
    heal[7] = STATUS_HEAL_PERCENT;
    heal[14] = 1;
    cEventPage& prayer = AddCellEvent(stage, "祈りの石", STONE_X, STONE_Y, TIMING_SPECIAL, SUBJECT_THE_UNIT,
                                      GRAPHIC_STONE, {Action(EACT_STATUS, std::move(heal))});
    prayer.m_szSpecialCmd = "祈る";
}
