// Unit rules shared by the editor's stat previews and the game: percentages, clamped adds, growth curves, range draws and the program's level-up and recalculation rules.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"

class cChara;
class cFriend;
class cClass;
class cSkill;
class cSkillList;

// Table look-ups that give null for an index outside the table.
const cClass* FindClass(int32_t nClass);
const cSkillList* FindSkillList(int32_t nList);
const cSkill* FindSkill(int32_t nList, int32_t nSkill);

// Kinds 7 to 9 (weapons and armour): they act only on their holder's parameters.
bool IsPassiveKind(int32_t nKind);

// Adds a skill's sub-effect (nine values, or percentages of each parameter's
// own value) to the current values of the battle parameters 2 to 8, each
// addition clamped into [0, the parameter's maximum]; HP and SP get nothing
// and only have their maximum and current value kept inside that range.
void AddSubEffect(cChara& chara, const int32_t anEffect[9], int32_t bPercent);

// Experience that makes one level.
constexpr int32_t EXP_PER_LEVEL = 100;

// nValue * nPercent / 100, rounded half away from zero (7 * 50 % = 4,
// -7 * 50 % = -4). The product is formed exactly; a result outside the int
// range is held at its end.
int ScalePercent(int nValue, int nPercent);

// Adds nDelta to *lpValue, clamps the sum to [nLow, nHigh] (low tested first),
// stores and returns it. The sum is formed wide, so it never wraps.
int AddClampInt(int32_t* lpValue, int nDelta, int nLow, int nHigh);

// Maximum of unit parameter k from the system settings' parameter
// descriptions (the description default when the settings lack one).
int32_t GetParamMax(int k);

// A draw of nMin + rand() % (nMax - nMin + 1); a range given upside down is
// drawn between the same two ends.
int32_t DrawInRange(int32_t nMin, int32_t nMax);

// The straight-line growth curve of one parameter: exactly nLvCap entries of
// hundredths, entry lv - 1 gained on the level-up into level lv, entry 0 = 0.
// The slope follows the growth timing (-10 early .. 10 late); caps of 2 or
// less have no curve.
void BuildGrowthCurve(VECTOR_CLASS<int32_t>& vecCurve, int32_t nBase, int32_t nCapValue, int32_t nLvCap,
                      int32_t nGrowthTime);

// The editor turns experience into levels with cChara::ApplyLevelUps and
// recomputes parameters with cChara::ApplyPassiveSkills; the game installs
// its own two rules at start-up. nullptr restores the editor's rule.
using UNIT_LEVELUP_RULE = void (*)(cChara& chara, int bNoLearn);
using UNIT_RECALC_RULE = void (*)(cChara& chara);
void SetUnitRules(UNIT_LEVELUP_RULE pfnLevelUp, UNIT_RECALC_RULE pfnRecalc);
// Installs only the recalculation (the level-up rule stays); the previous
// recalculation is returned.
UNIT_RECALC_RULE SetUnitRecalcRule(UNIT_RECALC_RULE pfnRecalc);
// Recomputes the current parameter values with the program's rule.
void RecalcUnitParams(cChara& chara);

// Adds hundredths of growth to parameter k through its carry: the whole
// hundreds change the value (clamped into [0, the maximum]); a negative sum
// borrows a hundred, so the carry stays in 0..100.
void ApplyGrowthHundredths(cChara& chara, int k, long long nHundredths);

// The random draws of a new unit instance (the caller checks the unit's
// switches). Bonus growth points spread over the parameters that grow and
// have a rate, the random changes, then one hundredth at a time over the
// level steps; nothing when no parameter takes points.
void DrawBonusGrowth(cChara& chara, int32_t nScout);
// Random sense points over the categories with a rate; every sense at most 99.
void DrawRandomSenses(cChara& chara, int32_t nScout);
// Random skills to learn by sense and chance, at a level of at least 2. The
// modes are the test play's (TESTPLAY_RANDOM_SKILL, TESTPLAY_LEARN_LEVEL);
// 0 and 0 draw as in play.
void DrawRandomSkills(cChara& chara, int nSkillMode, int nLevelMode);

// The game rebuilds an ally read from a save from the database; the editor
// only fixes it up. nullptr restores the fix-up.
using FRIEND_LOAD_RULE = void (*)(cFriend& unit);
void SetFriendLoadRule(FRIEND_LOAD_RULE pfnRule);
// The program's rule after an ally record was read and brought up to date.
void RunFriendLoadRule(cFriend& unit);

// Set by the game in a test play whose settings switch random growth off:
// every growth offset is then 50.
extern int bNoRandomGrowth;

// Cuts nLength bytes from nStart: a negative start shortens the length by as
// much and starts at 0; a start past the end or a length of 0 or less gives
// the empty text; a length past the end takes the rest.
std::string SubstringToGlobal(const std::string& str, int nStart, int nLength);
// Exchanges the two texts.
void SwapStrings(std::string& strA, std::string& strB);
