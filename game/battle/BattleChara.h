// A battle's working copy of a unit (cBattleChara): its values for the fight, the fight's own state, the queries the computation asks of it, and the write-back to the unit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "game/battle/ActTime.h"
#include "game/core/GameRecords.h"
#include "model/AnimPlayer.h"
#include "model/BattleAI.h"
#include "model/Chara.h"

class cLand;
class cSkill;

// Defeated states of a battle chara.
enum BATTLE_DEFEATED
{
    BATTLE_STANDING = 0,
    BATTLE_DEFEATED = 1,  // hit points reached 0
    BATTLE_GONE = 2,      // vanished from the screen
};

// Result kinds written to the affected chara; also the row of its digits.
enum BATTLE_RESULT
{
    BATTLE_RESULT_MISS = 0,
    BATTLE_RESULT_HIT = 1,
    BATTLE_RESULT_CRITICAL = 2,
    BATTLE_RESULT_HEAL = 3,
};

constexpr int BATTLE_NUMBER_DIGITS = 6;

// The number shown over a chara after an action.
class cBattleNumber : public cSerial
{
public:
    int32_t m_bShow = 0;
    int32_t m_nValue = 0;
    int32_t m_anDigit[BATTLE_NUMBER_DIGITS] = {};
    int32_t m_nDigits = 0;
    int32_t m_nFrame = 0;
    int32_t m_anOffset[BATTLE_NUMBER_DIGITS] = {};
    int32_t m_nResult = 0;  // BATTLE_RESULT, the colour row

    cBattleNumber();
    cBattleNumber(const cBattleNumber&) = default;
    cBattleNumber& operator=(const cBattleNumber& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// Never stored: the field list serves reset and copy.
class cBattleChara : public cSerial
{
public:
    static constexpr int PARAM_NUM = CHARA_PARAM_NUM;

    cChara* m_lpChara = nullptr;     // the unit copied (kept as a pointer, never in a stored form)
    std::string m_szName;
    int32_t m_bEnemy = 0;            // 1: its actions are chosen by the battle AI
    int32_t m_nSide = 0;             // 0 chara A (ally side), 1 chara B (enemy side)
    int32_t m_bMarker = 0;           // the unit's leader mark
    int32_t m_nClass = 0;            // 0: no chara, nothing is drawn
    cParam m_Param[PARAM_NUM];       // HP, SP: maximum and current; others: start and current
    cHasItem m_HasItem[2];
    ACQSKILL_TABLE m_vecAcqSkill;    // copy of the unit's learned skills
    VECTOR_CLASS<cBattleAI> m_vecBattleAI;
    int32_t m_nTurn = 0;             // turns begun in this battle
    int32_t m_nActionValue = 0;      // gauge of the action timeline
    ACTTIME_LIST m_vecActTime;       // planned action slots
    int32_t m_bAttacker = 0;
    int32_t m_bActed = 0;            // has consumed a slot
    int32_t m_bQuickUsed = 0;        // a quick command was used this turn
    int32_t m_bGuard = 0;            // a damage-reduction skill protects the chara
    int32_t m_nGuardAmount = 0;      // flat reduction of incoming damage
    int32_t m_nGuardRate = 0;        // percent kept after the reduction
    int32_t m_nDefeated = 0;         // BATTLE_DEFEATED
    int32_t m_nCompatiType = 0;      // type its actions carry
    RECT m_rcHit = {};               // the box shrunk for numbers and effects
    RECT m_rcBox = {};               // where the figure is drawn
    int32_t m_nReserved1 = 0;
    int32_t m_nReserved2 = 0;
    double m_dScale = 0.0;           // class scale % / 100
    ANIM_PLAYER_CLASS m_Motion;      // figure animation
    double m_dMotionX = 0.0;
    double m_dMotionY = 0.0;
    double m_dMotionStepX = 0.0;
    double m_dMotionStepY = 0.0;
    int32_t m_nMotionPattern = 0;    // chara-animation pattern being played
    int32_t m_nHitStep = 0;          // motion step on which the action takes effect
    cBattleNumber m_Number;
    int32_t m_nNumberTimer = 0;      // frames left of the blink after a hit
    int32_t m_bCriticalMark = 0;     // a normal attack landed a critical hit

    cBattleChara();
    cBattleChara(const cBattleChara&);
    cBattleChara& operator=(const cBattleChara& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Every field to its default: reduction rate 100, the motion on the idle
    // track.
    void Reset();

    // Fills from a map unit after recomputing its parameters; in automatic
    // battle mode the battle AI becomes the one rule of the main skill.
    void SetFromChara(cChara* lpUnit);
    // Fills from an enemy as it stands, with a copy of its battle AI.
    void SetFromEnemy(cEnemy* lpEnemy);

    // Takes off the old land's parameter modifiers (when given), then puts on
    // those of land nLand; each current value stays inside its maximum.
    void ApplyLandEffect(int nLand, const cLand* lpOld);

    // Weapon-derived values of a skill for this chara.
    int GetBaseHitRate(const cSkill& skill) const;
    int GetBaseCriticalRate(const cSkill& skill) const;
    int GetCompatType(const cSkill& skill) const;
    int GetAttribute(const cSkill& skill) const;
    // 100 for attribute 0; else the class's rate plus held armour, in [0, 999].
    int GetAttributeRate(int nAttribute) const;
    // Against a target: hit and critical % of the skill with the base given.
    int GetHitRate(const cBattleChara& target, const cSkill& skill, int nBase) const;
    int GetCriticalRate(const cBattleChara& target, const cSkill& skill, int nBase) const;

    // Gauge growth per tick against an opponent's agility.
    int SpeedRatio(int nOtherAgility) const;
    // Figure and hit boxes at nPercent scale in the cell at (x, y).
    void SetPlace(int nPercent, int x, int y);
    int CenterX() const;
    int CenterY() const;

    // A hit: damage through the spread onto HP, the number shown (and its
    // blink when above 0). Returns the damage.
    int ApplyDamage(int nValue);
    // Healing (a negative value) onto HP, the number shown when not 0.
    // Returns the value applied.
    int ApplyHeal(int nValue);

    void FullRecover();
    cAcqSkill* GetMainSkill();
    int GetMainSkillList() const;
    int GetMainSkillIndex() const;

    // What the timeline planning reads of this chara.
    TIMELINE_CHARA TimelineView();

    // Writes the battle's results back to the unit (nothing in training):
    // HP, SP, defeat, uses of skills the unit still holds in the same entry;
    // a defeated ally leaves the map and, unless allies revive after a
    // clear, joins the fallen units.
    void RenewMapChara();

    // The idle track: frame 0 held with its lock, then back to the start.
    static ANIM_LIST IdleTrack();

private:
    // Fields both SetFrom forms take from the unit.
    void CopyUnitValues(cChara& unit);
};
