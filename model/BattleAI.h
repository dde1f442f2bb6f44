// An enemy's battle-AI entries with their conditions, and the skill-reference check they share with movement rules.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// Resets a (skill list, skill) pair that points past the skill-list table or
// past the skills of its list: the list becomes 0, then the skill 0 when it
// is past the end of that list's skills (or when there is no skill list).
void FixSkillRef(int32_t* lpSkillList, int32_t* lpSkill);

// Subjects of a battle-AI condition.
enum BATTLEAI_SUBJECT
{
    BATTLEAI_SUBJECT_SELF = 0,      // "自分"
    BATTLEAI_SUBJECT_OPPONENT = 1,  // "相手"
};

// Items of a battle-AI condition after the nine parameters 0..8.
enum BATTLEAI_ITEM
{
    BATTLEAI_ITEM_CLASS = 9,         // "クラス"
    BATTLEAI_ITEM_LEVEL = 10,        // "レベル"
    BATTLEAI_ITEM_TURN = 11,         // "ターン"
    BATTLEAI_ITEM_TURNS_LEFT = 12,   // "残りターン数"
    BATTLEAI_ITEM_TIME = 13,         // "時間"
    BATTLEAI_ITEM_LAND = 14,         // "地形"
};

// One condition of a battle-AI entry: subject "の" parameter "が" value operator.
class cBattleAICond : public cSerial
{
public:
    int32_t m_nSubject = 0;  // BATTLEAI_SUBJECT
    int32_t m_nParam = 0;    // parameter 0..8 or BATTLEAI_ITEM
    int32_t m_nValue = 0;
    int32_t m_nOperator = 0; // comparison operator code
    int32_t m_bPercent = 0;  // the value is a percentage

    cBattleAICond();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Every field 0.
    void Reset();
};

// Actions of a battle-AI entry.
enum BATTLEAI_ACTION
{
    BATTLEAI_ACTION_ATTACK = 0,  // "攻撃"
    BATTLEAI_ACTION_SKILL = 1,   // "スキル"
    BATTLEAI_ACTION_QUICK = 2,   // "クイック"
};

// One battle-AI entry of an enemy: an action that is a candidate while all its conditions hold.
class cBattleAI : public cSerial
{
public:
    int32_t m_nAction = 0;          // BATTLEAI_ACTION
    int32_t m_nSkillList = 0;       // index into the skill-list table
    int32_t m_nSlot = 0;            // the game's set-up: the enemy's slot that holds the skill
    int32_t m_nSkill = 0;           // skill within the list
    int32_t m_nPriorityLevel = 0;
    int32_t m_nPriorityValue = 0;   // weight of the draw
    int32_t m_bIgnoreForMoveAI = 0; // left out when the movement AI weighs the most effective target
    VECTOR_CLASS<cBattleAICond> m_vecCond;  // all must hold

    cBattleAI();  // Reset
    cBattleAI(const cBattleAI&) = default;
    cBattleAI& operator=(const cBattleAI& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Skill 1, priority level 1, priority value 10, no conditions.
    void Reset();
    // The skill of a skill or quick action stays inside the skill tables;
    // the slot and the conditions are not checked.
    void FixReferences();
};

// A condition and a rule built in one call, as generated data and tests write
// them; the rule's slot is left to the game's set-up.
cBattleAICond MakeBattleAICond(int nSubject, int nParam, int nValue, int nOperator, int bPercent);
cBattleAI MakeBattleAIRule(int nAction, int nSkillList, int nSkill, int nLevel, int nValue,
                           std::initializer_list<cBattleAICond> conds = {});
