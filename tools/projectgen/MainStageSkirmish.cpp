// The main stage's skirmish on the west bank: a wounded straggler beside where a first attempt starts, a worn goblin with a mage who heals it, and a raider that falls on any ally who comes within its reach. They give the first turns a fight, a heal and an attack of the enemies without blocking the march to the beacon or the bridge.
#include "tools/projectgen/ProjectGen.h"
#include "tools/projectgen/StagePieces.h"

#include <utility>

#include "model/Chara.h"
#include "model/Event.h"
#include "model/MoveAI.h"
#include "model/Stage.h"

namespace {

enum ENEMY { GOBLIN = 1, GOBLIN_MAGE = 3 };
constexpr int32_t GROUP_VANGUARD = 1;  // placed by the stage's first event
constexpr int32_t LIST_MAGIC = 1;
constexpr int32_t SKILL_HEAL = 3;  // "治癒"

// Cells: the straggler stands right above the leader's start cell (1, 8),
// the raider six cells east of the march's line, out of reach of every cell
// the march to the beacon or to the bridge ends a turn on.
constexpr int32_t STRAGGLER_X = 1, STRAGGLER_Y = 7;
constexpr int32_t WORN_X = 9, WORN_Y = 7;
constexpr int32_t HEALER_X = 10, HEALER_Y = 7;
constexpr int32_t RAIDER_X = 10, RAIDER_Y = 9;
constexpr int32_t STRAGGLER_HP = 1;
constexpr int32_t WORN_LOSS = 10;

constexpr int32_t TIMING_ALLY_TURN_START = 0;  // "味方のターン開始後(B-1)"
constexpr int32_t AREA_EVENT_CELL = 2;
constexpr int32_t SUBJECT_ENEMY = 2;

// At the start of the first turn the enemy on (x, y) has its HP changed by
// the operation, once (the event's own variable then stands at 1).
void Wound(cStage& stage, const char* szName, int32_t x, int32_t y, int32_t nOp, int32_t nValue)
{
    VECTOR_CLASS<int32_t> status(16, 0);
    status[4] = PARAM_HP;
    status[5] = nOp;
    status[7] = nValue;
    cEventAct hurt;
    hurt.m_nKind = EACT_STATUS;
    hurt.m_vecInt = std::move(status);
    cEventAct once;
    once.m_nKind = EACT_CREASEEVENTVAL;
    once.m_vecInt = {EACT_OP_SET, 1};

    cEvent event;
    event.m_szName = szName;
    cEventPage& page = event.m_vecPage[0];
    page.m_nTiming = TIMING_ALLY_TURN_START;
    page.m_nArea = AREA_EVENT_CELL;
    page.m_nSubject = SUBJECT_ENEMY;
    page.m_nPresence = 0;
    page.m_bEventValCond = 1;
    page.m_nEventValValue = 0;
    page.m_vecAct = {hurt, once};
    stage.PlaceEvent(event, x, y);
}

}  // namespace

void AddMainStageSkirmish(cStage& stage)
{
    const cMoveAI stay = Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT);
    cMoveAI heal = Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_WEAKEST_ENEMY, MOVEAI_ACTION_HEAL);
    heal.m_nSkillList = LIST_MAGIC;
    heal.m_nSkill = SKILL_HEAL;
    PutEnemy(stage, GOBLIN, STRAGGLER_X, STRAGGLER_Y, GROUP_VANGUARD, 5, {stay});
    PutEnemy(stage, GOBLIN, WORN_X, WORN_Y, GROUP_VANGUARD, 6, {stay});
    PutEnemy(stage, GOBLIN_MAGE, HEALER_X, HEALER_Y, GROUP_VANGUARD, 7, {heal, stay});
    PutEnemy(stage, GOBLIN, RAIDER_X, RAIDER_Y, GROUP_VANGUARD, 8,
        {Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE), stay});
    Wound(stage, "はぐれ者", STRAGGLER_X, STRAGGLER_Y, EACT_OP_SET, STRAGGLER_HP);
    Wound(stage, "手負い", WORN_X, WORN_Y, EACT_OP_SUB, WORN_LOSS);
}
