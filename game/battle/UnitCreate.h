// The game's unit instances: creation from a database record, set-up when a unit joins play, the rebuild of an ally read from a save, experience and level-ups.
#pragma once

#include <cstdint>

#include "model/Chara.h"

// Builds the unit (a copy of the record, or a unit read back from a save)
// from its database record, which is not changed: growth curve at the unit's
// growth timing, then, unless restoring, new growth offsets, random bonus
// growth, random senses and random skills (allies only), fresh skill slots
// with the level-1 skills and, in automatic battle mode, the equipped skill.
// Restoring keeps every stored random result and rebuilds only the curve and
// the parameters at level 1.
void CreateForGame(cChara& unit, int bRandomGrowth, int32_t nScout, int bRestore, const cChara& record);

// The set-up when a unit enters play (joins, is hired, is placed): a random
// name when asked for, a new instance from the unit's database record, then
// the unit's level and experience again, full recovery. The enemy form adds
// the class percentages, its battle-AI skills, its equipped skill in
// automatic battle mode and the difficulty's increase. The cChara form
// dispatches on the unit's kind.
void SetupForGame(cChara& unit);
void SetupForGame(cFriend& unit);
void SetupForGame(cEnemy& unit);

// Experience the unit gains from a fight with an opponent of that level:
// the fixed value or the level difference and difficulty rule, the finishing
// blow's factor, the class's rate, then the system's range.
int CalcExp(const cChara& unit, int nOpponentLevel, int bFinishingBlow, int bFixed, int nFixedExp);

// The game's level-up rule (installed through SetUnitRules): 100 experience
// make a level; reaching the cap at once gives the record's final values
// plus every bonus; bNoLearn suppresses the skills of the reached levels.
void UpdateLevel_Game(cChara& unit, int bNoLearn);

// The game's rule after an ally record was read: the learned-skill check,
// then, once start-up has prepared the ally table, the rebuild from the
// database keeping the unit's random results, level and experience.
void LoadFriend_Game(cFriend& unit);

// Installs the game's level-up, recalculation and ally-load rules.
void InstallGameUnitRules();

// Start-up after the project data is loaded: the test play's switches for
// random growth and the random-name lists.
void PrepareGameUnits();
