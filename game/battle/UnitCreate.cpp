// The game's unit instances: creation from a database record, set-up when a unit joins play, the rebuild of an ally read from a save, experience and level-ups.
#include "game/battle/UnitCreate.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/TextUtil.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/RandomNames.h"
#include "game/battle/UnitParams.h"
#include "game/core/GameWindow.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/UnitRules.h"

namespace {

// Turns database records into playable units and moves them through levels. SetupForGame remembers
// level and experience, lets CreateForGame reset the unit to level 1 with its growth curve,
// bonuses and skills, then hands both numbers to SetLevel and refills the unit. LoadFriend_Game
// takes the same path in restore mode, which keeps the stored random results. UpdateLevel_Game
// spends experience using the curve and bonus arrays that CreateForGame filled, so a unit has to
// be created before it can level. The shared state is the System, TestPlay and party settings, and
// the two install functions at the end connect these rules to the model.
bool IsAutoBattle() { return System.m_nBattleMode == 1; }
bool IsEnemyUnit(const cChara& unit) { return unit.m_nSide == 1; }

// The test play's settings count only in a test play.
bool TestPlaySays(int32_t nSetting) { return bTestPlay && nSetting != 0; }

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t ClampToInt(long long n)
{
    return static_cast<int32_t>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

// The database record of a unit: its entry of the ally or enemy table; a
// unit whose entry the table no longer holds stands for itself.
const cChara& RecordOf(const cChara& unit)
{
    // The result refers to a table entry or to the unit itself, so a caller that changes the unit
    // must not count on it staying constant.
    if (IsEnemyUnit(unit))
        return IsIndexPastEnd(unit.m_nNo, EnemyTable.size()) ? unit : EnemyTable[static_cast<size_t>(unit.m_nNo)];
    return IsIndexPastEnd(unit.m_nNo, FriendTable.size()) ? unit : FriendTable[static_cast<size_t>(unit.m_nNo)];
}

// Automatic battle mode: the first learned skill that may be equipped, the
// class's normal attack passed over; the normal attack when none may.
void EquipFirstLearnedSkill(cChara& unit)
{
    // Walks list by list and entry by entry, and relies on SetMainSkill returning 0 without
    // changes for a skill that may not be equipped, which lets the search go on.
    const cClass* lpClass = FindClass(unit.m_nClass);
    const bool bHasAttack = lpClass && !lpClass->m_bNoAttack;
    for (size_t i = 0; i < unit.m_vecAcqSkill.size(); ++i) {
        for (size_t n = 0; n < unit.m_vecAcqSkill[i].size(); ++n) {
            const cAcqSkill& entry = unit.m_vecAcqSkill[i][n];
            if (entry.m_nSkill == 0)
                continue;
            // List and number are compared together, because the same skill number in another list
            // is a different skill.
            if (bHasAttack && static_cast<int32_t>(i) == lpClass->m_nAttackSkillList &&
                entry.m_nSkill == lpClass->m_nAttackSkill)
                continue;
            if (SetMainSkill(unit, static_cast<int>(i), static_cast<int>(n)))
                return;
        }
    }
    EquipNormalAttack(unit);
}

void SetupCommon(cChara& unit)
{
    // Saved first, because CreateForGame sets the level to 1.
    const int32_t nLevel = unit.m_nLevel;
    const int32_t nExp = unit.m_nExp;
    if (unit.m_bRandomName)
        PickRandomName(unit);
    // Enemies get no scout value, so the party's bonus cannot influence their growth draw.
    const int32_t nScout = IsEnemyUnit(unit) ? 0 : CurrentParty().GetOptionalValue();
    // The record is copied first: the unit may be that very record's copy in the table.
    if (IsEnemyUnit(unit)) {
        const cEnemy record = EnemyTable.At(unit.m_nNo);
        CreateForGame(unit, unit.m_bRandomGrowth, nScout, 0, record);
    } else {
        const cFriend record = FriendTable.At(unit.m_nNo);
        CreateForGame(unit, unit.m_bRandomGrowth, nScout, 0, record);
    }
    // The unit stands at level 1 here. Recovery comes last because it copies the full HP and SP,
    // which have to be final by then.
    unit.m_nLevel = nLevel;
    unit.m_nExp = nExp;
    unit.SetLevel(nLevel, nExp, 0, 0);
    FullRecover(unit);
}

}  // namespace

// The unit's base, cap and growth values are overwritten from the record in both modes, so a
// changed database also reaches an ally read from a save. Callers must put the real level back
// afterwards.
void CreateForGame(cChara& unit, int bRandomGrowth, int32_t nScout, int bRestore, const cChara& record)
{
    if (!bRestore)
        unit.m_nDataVersion = CURRENT_DATA_VERSION;
    // Zeroed once here, so that the growth, sense and skill draws below all see the same value.
    if (!System.m_bScoutPower)
        nScout = 0;

    unit.m_nLevel = 1;
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        unit.m_anBaseParam[k] = record.m_anBaseParam[k];
        unit.m_anCapParam[k] = record.m_anCapParam[k];
        unit.m_anGrows[k] = record.m_anGrows[k];
    }
    // At least 1, since this number sizes the bonus arrays and is passed on to the curve builder.
    const int32_t nLvCap = std::max<int32_t>(record.m_nLvCap, 1);
    unit.m_nLvCap = nLvCap;

    // Three cases: without random timing the record decides, a new random unit draws from the
    // system's range, and a restored random unit keeps the timing it already has.
    if (!unit.m_bRandomGrowth)
        unit.m_nGrowthTime = record.m_nGrowthTime;
    else if (!bRestore)
        unit.m_nGrowthTime = DrawInRange(System.m_nGrowthTimeMin, System.m_nGrowthTimeMax);
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        BuildGrowthCurve(unit.m_vecCurveGrowth[k], unit.m_anBaseParam[k], unit.m_anCapParam[k], nLvCap,
                         unit.m_nGrowthTime);

    if (!bRestore) {
        unit.InitStatRandom(0, 0);
        // Index n holds the bonus for leaving level n. With a cap of 20 the level-up code reads
        // indexes 1 to 19. The zeros remain when the draw below is skipped.
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            unit.m_vecBonusGrowth[k].assign(static_cast<size_t>(nLvCap), 0);
        if (bRandomGrowth && !TestPlaySays(TestPlay.m_bNoRandomGrowth))
            DrawBonusGrowth(unit, nScout);

        // Copied before the random draw, since copying later would overwrite the drawn senses.
        unit.m_vecClassSense = record.m_vecSense;
        const bool bAlly = !IsEnemyUnit(unit);
        if (bAlly && unit.m_bRandomSense && !TestPlaySays(TestPlay.m_bNoRandomSense))
            DrawRandomSenses(unit, nScout);
        // Outside a test play both modes take the constants that follow the game, whatever the
        // settings hold.
        const int nSkillMode = bTestPlay ? TestPlay.m_nRandomSkill : TESTPLAY_RANDOM_SKILL_AS_GAME;
        const int nLevelMode = bTestPlay ? TestPlay.m_nLearnLevel : TESTPLAY_LEARN_LEVEL_AS_GAME;
        if (bAlly && unit.m_bRandomSkill && nSkillMode != TESTPLAY_RANDOM_SKILL_NONE)
            DrawRandomSkills(unit, nSkillMode, nLevelMode);

        // Slots first, so that the normal attack is the first skill learned.
        unit.BuildSkillSlots(1);
        const cClass* lpClass = FindClass(unit.m_nClass);
        if (IsAutoBattle() && lpClass && !lpClass->m_bNoAttack)
            unit.LearnSkill(lpClass->m_nAttackSkillList, lpClass->m_nAttackSkill, 0);
        unit.LearnSkillsForLevel(1);
        // Has to follow the learning steps, because it searches the learned-skill table.
        if (IsAutoBattle())
            EquipFirstLearnedSkill(unit);
    }
    // The recalculation closes the build, after InitParams, and also covers units for which no
    // skill was equipped.
    unit.InitParams();
    RecalcParams(unit);
}

void SetupForGame(cChara& unit)
{
    // Chosen by the object's real type. Anything that is not a cEnemy gets the common set-up,
    // which is also all the cFriend form does.
    if (cEnemy* lpEnemy = dynamic_cast<cEnemy*>(&unit))
        SetupForGame(*lpEnemy);
    else
        SetupCommon(unit);
}

void SetupForGame(cFriend& unit)
{
    SetupCommon(unit);
}

// The order matters: the common set-up rebuilds the unit, so percentages, AI skills and difficulty
// can only be added after it.
void SetupForGame(cEnemy& unit)
{
    SetupCommon(unit);
    unit.ApplyLevelPercent(System.m_anEnemyClassRate, 0);
    for (cBattleAI& ai : unit.m_vecBattleAI) {
        if (ai.m_nAction != BATTLEAI_ACTION_SKILL && ai.m_nAction != BATTLEAI_ACTION_QUICK)
            continue;
        // The position is looked up after learning and kept in the rule, because the attack checks
        // and the main-skill refresh read m_nSlot rather than search again.
        unit.LearnSkill(ai.m_nSkillList, ai.m_nSkill, 1);
        ai.m_nSlot = FindLearnedSkill(unit, ai.m_nSkillList, ai.m_nSkill);
    }
    if (IsAutoBattle()) {
        // The first battle skill among the rules replaces the one CreateForGame equipped. When no
        // rule qualifies, that earlier choice stays.
        for (const cBattleAI& ai : unit.m_vecBattleAI) {
            const cSkill* lpSkill = FindSkill(ai.m_nSkillList, ai.m_nSkill);
            if (ai.m_nAction != BATTLEAI_ACTION_SKILL || ai.m_nSkill == 0 || !lpSkill || !lpSkill->m_bBattleSkill)
                continue;
            SetMainSkill(unit, ai.m_nSkillList, ai.m_nSlot);
            break;
        }
    }
    const int32_t nDifficulty = CurrentParty().GetExpFactorValue();
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        int32_t& nValue = unit.m_Param[k].m_nValue;
        // Multiplied in 64 bits, then clamped. With difficulty 3 and a rise of 10 the product is
        // 30: a flat rise turns 50 into 80, while in percent mode 30 is the rate given to
        // ScalePercent.
        const long long nRise = static_cast<long long>(nDifficulty) * System.m_anEnemyRise[k];
        if (System.m_bEnemyRiseInPercent)
            nValue = ClampToInt(static_cast<long long>(nValue) + ScalePercent(nValue, ClampToInt(nRise)));
        else
            nValue = ClampToInt(nValue + nRise);
    }
    // The difficulty changed the values after the common set-up had recalculated and recovered, so
    // both are done again.
    RecalcParams(unit);
    FullRecover(unit);
}

// Example without fixed experience: difficulty 0, base 30, level rate 5, unit level 4 and opponent
// level 6 give 1 * (2 * 5 + 30) = 40. A finishing rate of 1.5 makes 60, a class rate of 50 makes
// 30, and the system's range is applied last.
int CalcExp(const cChara& unit, int nOpponentLevel, int bFinishingBlow, int bFixed, int nFixedExp)
{
    long long nExp = nFixedExp;
    if (!bFixed) {
        const double dDifficulty = CurrentParty().GetExpFactorValue();
        const double dExp = (dDifficulty * System.m_dExpDifficultyRate + 1.0) *
                            ((nOpponentLevel - unit.m_nLevel) * System.m_dExpLevelRate + System.m_nExpBase);
        // Clamped while still a double, because converting an out-of-range double to an integer is
        // undefined in C++.
        nExp = static_cast<long long>(std::trunc(std::clamp<double>(dExp, INT32_MIN, INT32_MAX)));
    }
    if (bFinishingBlow)
        nExp = static_cast<long long>(std::clamp<double>(nExp * System.m_dExpFinishRate, INT32_MIN, INT32_MAX));
    const cClass* lpClass = FindClass(unit.m_nClass);
    // An unknown class counts as rate 0, so the result is then whatever the range makes of 0. The
    // division drops fractions: 33 at rate 50 gives 16.
    nExp = nExp * (lpClass ? lpClass->m_nExpRate : 0) / 100;
    // A range given upside down is taken between the same two ends.
    const int32_t nLow = std::min(System.m_nExpMin, System.m_nExpMax);
    const int32_t nHigh = std::max(System.m_nExpMin, System.m_nExpMax);
    return static_cast<int>(std::clamp<long long>(nExp, nLow, nHigh));
}

void UpdateLevel_Game(cChara& unit, int bNoLearn)
{
    const int32_t nLvCap = std::max<int32_t>(unit.m_nLvCap, 1);
    // At the cap surplus experience is discarded and the parameters are left as they are.
    if (unit.m_nLevel >= nLvCap) {
        unit.m_nLevel = nLvCap;
        unit.m_nExp = 0;
        return;
    }
    // With cap 10 and level 8, 250 experience gives 8 + 2 = 10 and takes this branch, while 150
    // gives 9 and goes level by level.
    if (static_cast<long long>(unit.m_nLevel) + unit.m_nExp / EXP_PER_LEVEL >= nLvCap) {
        // The cap at once: the record's final values plus every bonus.
        unit.InitStatRandom(bNoLearn, 1);
        int32_t anFinal[cChara::PARAM_NUM];
        std::copy(std::begin(RecordOf(unit).m_anCapParam), std::end(RecordOf(unit).m_anCapParam), anFinal);
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            // The value is replaced, not raised, so the bonuses of levels already gained must be
            // applied again as well. Index 0 is skipped, since no level-up starts from level 0.
            unit.m_Param[k].m_nValue = anFinal[k];
            const VECTOR_CLASS<int32_t>& bonus = unit.m_vecBonusGrowth[k];
            for (int32_t j = 1; j < nLvCap && static_cast<size_t>(j) < bonus.size(); ++j)
                ApplyGrowthHundredths(unit, k, bonus[static_cast<size_t>(j)]);
        }
        // The skills of every level the experience reaches, past the cap too.
        while (unit.m_nExp >= EXP_PER_LEVEL) {
            // Level 8 with 350 experience and cap 10 learns the skills of levels 9, 10 and 11
            // before the level is set back to 10.
            ++unit.m_nLevel;
            unit.m_nExp -= EXP_PER_LEVEL;
            if (!bNoLearn)
                unit.LearnSkillsForLevel(unit.m_nLevel);
        }
        unit.m_nLevel = nLvCap;
        unit.m_nExp = 0;
    } else {
        while (unit.m_nExp >= EXP_PER_LEVEL) {
            // The level being left is the index: going from 1 to 2 uses entry 1. Entries beyond an
            // array's end count as 0.
            const size_t nLevel = static_cast<size_t>(unit.m_nLevel);
            for (int k = 0; k < cChara::PARAM_NUM; ++k) {
                const VECTOR_CLASS<int32_t>& curve = unit.m_vecCurveGrowth[k];
                const VECTOR_CLASS<int32_t>& bonus = unit.m_vecBonusGrowth[k];
                const long long nAdd = static_cast<long long>(nLevel < curve.size() ? curve[nLevel] : 0) +
                                       (nLevel < bonus.size() ? bonus[nLevel] : 0);
                ApplyGrowthHundredths(unit, k, nAdd);
            }
            ++unit.m_nLevel;
            unit.m_nExp -= EXP_PER_LEVEL;
            if (!bNoLearn) {
                unit.LearnSkillsForLevel(unit.m_nLevel);
            } else if (unit.m_nLevel >= nLvCap) {
                unit.m_nLevel = nLvCap;
                unit.m_nExp = 0;
                for (int k = 0; k < cChara::PARAM_NUM; ++k) {
                    unit.m_Param[k].m_nValue = unit.m_anCapParam[k];
                    ClampInt(&unit.m_Param[k].m_nValue, 0, GetParamMax(k));
                }
                break;
            }
        }
    }
    // A unit keeps at least 1 HP even when its growth is negative, and this is settled before the
    // recalculation.
    if (unit.m_Param[PARAM_HP].m_nValue <= 0)
        unit.m_Param[PARAM_HP].m_nValue = 1;
    RecalcParams(unit);
}

void LoadFriend_Game(cFriend& unit)
{
    // The save-slot scan only checks the file; the units it reads are dropped
    // (the party's own fix-up checks its recruits and fallen).
    if (bScanningSaveSlots)
        return;
    CheckLearnedSkills(unit);
    // Without a loaded database, a class or a record there is nothing to rebuild from, and the
    // unit keeps what was read.
    if (!bDatabaseLoaded || unit.m_nClass == 0 || IsIndexPastEnd(unit.m_nNo, FriendTable.size()))
        return;
    const int32_t nLevel = unit.m_nLevel;
    const int32_t nExp = unit.m_nExp;
    const cFriend record = FriendTable.At(unit.m_nNo);
    // The scout value of 0 has no effect, since restoring skips every draw that would use it.
    CreateForGame(unit, unit.m_bRandomGrowth, 0, 1, record);
    unit.m_nLevel = nLevel;
    unit.m_nExp = nExp;
    unit.SetLevel(nLevel, nExp, 0, 1);
    FullRecover(unit);
}

// Until this has run, the model does not reach the level-up and load functions of this code
// through its rule hooks.
void InstallGameUnitRules()
{
    SetUnitRules(&UpdateLevel_Game, &RecalcParams);
    SetFriendLoadRule(&LoadFriend_Game);
}

void PrepareGameUnits()
{
    // Goes through TestPlaySays, so a setting left on has no effect in a normal game.
    bNoRandomGrowth = TestPlaySays(TestPlay.m_bNoRandomGrowth) ? 1 : 0;
    LoadRandomNames(RandomNameLists());
}
