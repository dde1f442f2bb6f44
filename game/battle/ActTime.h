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
