// Healing skills and stock items used on the map: whether a skill may be used here and on whom, and the recovery with its cost and rolls.
#pragma once

#include "model/Chara.h"

class cHasSkill;
class cSkill;

// A learned skill that acts (not weapon or armour) and may be used on the
// map; with bCheckCost the unit can also pay for it now.
int IsSkillUsableHere(const cChara& unit, const cAcqSkill& learned, int bCheckCost);
// A healing skill of the map's skill command that the unit can pay for now.
int IsSupportSkillUsable(const cChara& unit, const cAcqSkill& learned);
// A stock item of a healing skill that the stock command offers, with
// pieces left; where its list asks for it, the unit meets the skill's
// learning conditions.
int IsStockItemUsable(const cChara& unit, const cHasSkill& item);

// The skill may be applied to the target: a unit on the map of the side
// the skill aims at (own side or the other) that a heal would change.
int CanSupport(const cChara* lpTarget, const cChara& user, const cSkill& skill);
int CanSupportWithSkill(const cChara* lpTarget, const cChara& user, const cAcqSkill& acquired);

// Uses the skill of exactly one of learned or item on the target: 1 when
// used (paid, even when the success roll misses), 0 when refused.
int UseSupport(cChara* lpTarget, cChara& user, const cSkill& skill, cAcqSkill* lpLearned, cHasSkill* lpItem);
int UseSkillOn(cChara* lpTarget, cChara& user, cAcqSkill& learned);
int UseStockOn(cChara* lpTarget, cChara& user, cHasSkill& item);

// Rolls nSuccess %; on a hit scales by the target class's rate nRateIndex
// (0: no scaling), doubles the HP part on a roll of nDouble %, and adds
// them to HP (kept at 1 or more) and SP. 1 applied, 0 missed.
int ApplyRecovery(cChara& target, int nHp, int nSp, int nSuccess, int nDouble, int nRateIndex);

// Automatic battle mode on the map: whether the unit holds a learned skill
// usable here (without the cost); 1 in manual mode, and 1 after an error
// box outside the map scene so that callers go on.
int FindBattleSkill_OneOver(const cChara& unit);
