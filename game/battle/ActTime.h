// The action timeline's planning rules that need no battle chara: speed ratio, pruning and the simple mode's action counts.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "game/core/GameRecords.h"

using ACTTIME_LIST = VECTOR_CLASS<cActTimeInfo>;

// Gauge growth per tick (0..200) of a chara with nAgility against an
// opponent with nOtherAgility; bAttacker picks the speed modifiers' roles.
int SpeedRatio(int nAgility, int nOtherAgility, int bAttacker);

// Drops every open slot; with bRemoveCurrent first the last used slot on
// nTime. Used slots keep their order.
void PruneTimeline(ACTTIME_LIST& vTimeline, int nTime, int bRemoveCurrent);

// Simple mode: the actions of attacker and defender from the agility
// difference, each at most its limit. A per-action difference of 0 gives no
// extra actions.
void CalcSimpleActionCounts(int nAttackerAgility, int nDefenderAgility, int* lpAttacker, int* lpDefender);

// What the planning reads of a battle chara and the timeline it fills.
struct TIMELINE_CHARA
{
    int32_t nActionValue = 0;  // the gauge; the planning leaves it unchanged
    int32_t nAgility = 0;      // current agility
    int32_t bActed = 0;        // has consumed a slot in this battle
    ACTTIME_LIST* lpTimeline = nullptr;
};

// Plans both charas' slots from nStart on by the turn-switch mode and sets
// *lpTotal to the battle's ticks. Time mode: open slots are dropped and the
// gauges run forward; a defender slot on a tick the attacker holds moves
// past it, and is lost at the total. Simple mode plans once (nStart <= 0)
// and leaves later calls without effect.
void PlanTimeline(TIMELINE_CHARA& attacker, TIMELINE_CHARA& defender, int nStart, int* lpTotal, int nLand,
                  int bRemoveCurrent);

// Moves the current tick by nAmount of the actor's own slots, counted from
// its last used slot on the current tick: before its first slot to tick 0,
// past its last to nTotal. Used slots of attacker and defender at or after
// the new tick are dropped. 0 (and nothing changed) when the actor has no
// used slot on the current tick.
int ShiftTimeline(const ACTTIME_LIST& vActor, ACTTIME_LIST& vAttacker, ACTTIME_LIST& vDefender, int* lpTick,
                  int nTotal, int nAmount);

// One action of a chara whose gauge is full: the gauge loses 1000, its first
// open slot on nTick (if any) becomes used and *lpActed is set. 0 and
// nothing changed while the gauge is below 1000.
int ConsumeSlot(int* lpActionValue, ACTTIME_LIST& vTimeline, int nTick, int* lpActed);
