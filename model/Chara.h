// Units: the unit record cChara with its parameters, skill slots and skills to learn, and its kinds ally and enemy.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "model/BattleAI.h"
#include "model/Class.h"
#include "model/MoveAI.h"

// Parameter numbers of every unit.
enum CHARA_PARAM
{
    PARAM_HP = 0,       // "HP"
    PARAM_SP = 1,       // "SP"
    PARAM_ATTACK = 2,   // "攻撃"
    PARAM_DEFENCE = 3,  // "守備"
    PARAM_MAGIC = 4,    // "魔力"
    PARAM_RESIST = 5,   // "抵抗"
    PARAM_SKILL = 6,    // "技能"
    PARAM_REACTION = 7, // "反応"
    PARAM_AGILITY = 8,  // "敏捷"
    CHARA_PARAM_NUM = 9,
};

// One parameter of a unit.
class cParam : public cSerial
{
public:
    int32_t m_nNo = 0;       // CHARA_PARAM
    int32_t m_nValue = 0;    // value at the unit's level (HP, SP: the maximum)
    int32_t m_nCurrent = 0;  // HP, SP: what is left; others: the value with held passive skills

    cParam();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A skill the unit learns when it reaches a level.
class cLearnSkill : public cSerial
{
public:
    int32_t m_nSkillList = 0;  // index into the skill-list table
    int32_t m_nSkill = 0;      // skill within that list; 0 = none
    int32_t m_nLevel = 0;

    cLearnSkill();  // skill 1
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // The ally page's line "LV%d %s-%s" (level, skill-list name, skill name);
    // a name that the tables do not hold is left empty.
    std::string GetText() const;
};

// One skill slot of a unit and the skill it holds.
class cAcqSkill : public cSerial
{
public:
    int32_t m_nSkillList = 0;
    int32_t m_nSkill = 0;   // 0 = the slot is empty
    int32_t m_nUses = 0;    // uses left of a skill with limited uses
    int32_t m_bEquip = 0;   // the unit's equipped skill (auto battle mode)
    cSlot m_Slot;           // what the slot accepts

    cAcqSkill();  // empty; the slot accepts every category and shows every symbol
    cAcqSkill(const cAcqSkill&) = default;
    cAcqSkill& operator=(const cAcqSkill& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// Per skill list, one vector of slot entries.
using ACQSKILL_TABLE = VECTOR_CLASS<VECTOR_CLASS<cAcqSkill>>;
// Per skill list, per category of that list.
using SENSE_TABLE = VECTOR_CLASS<VECTOR_CLASS<int32_t>>;

// A unit: the author's database entry and, as an instance, its derived state.
class cChara : public cSerial
{
public:
    static constexpr int PARAM_NUM = CHARA_PARAM_NUM;

    int32_t m_nNo = 0;               // position in its table
    int32_t m_bRandomName = 0;       // the name is drawn from a random-name set
    int32_t m_nRandomNameSet = 0;
    int32_t m_nSide = 0;             // 1 for enemies: no reserve, no random offsets
    int32_t m_bLeader = 0;           // game: the party's leader
    int32_t m_nClass = 0;            // index into the class table; 0 = no class
    int32_t m_nLevel = 0;
    int32_t m_nLvCap = 0;            // derived from the class, at least 1
    int32_t m_nExp = 0;              // 100 points make one level
    int32_t m_anInitParam[PARAM_NUM] = {};   // author's values at level 1; 0 = the class's
    int32_t m_anFinalParam[PARAM_NUM] = {};  // author's values at the cap; 0 = no growth
    int32_t m_anBaseParam[PARAM_NUM] = {};   // derived: values at level 1 in use
    int32_t m_anCapParam[PARAM_NUM] = {};    // derived: values at the cap in use
    int32_t m_anGrowthCarry[PARAM_NUM] = {}; // hundredths carried between level-ups
    int32_t m_anSavedOffset[PARAM_NUM] = {}; // random offsets as drawn
    int32_t m_anGrows[PARAM_NUM] = {};       // derived: the parameter grows
    int32_t m_bRandomGrowth = 0;
    int32_t m_bRandomSense = 0;
    int32_t m_bRandomSkill = 0;
    int32_t m_nGrowthTime = 0;       // -10 early .. 10 late; 0 even
    int32_t m_nDataVersion = 0;      // data version the instance was built at
    cParam m_Param[PARAM_NUM];
    int32_t m_bPlaced = 0;           // game: stands on a map cell
    int32_t m_bForcedPlace = 0;      // game: its place cannot be changed in the preparation
    int32_t m_bGuest = 0;            // game: put on the map by an event, not from the party
    int32_t m_bJoinAfterClear = 0;   // game: the option of that event action
    int32_t m_bActed = 0;            // game: has acted this turn
    int32_t m_bDefeated = 0;         // game
    int32_t m_nMapX = 0;             // game: the unit's cell
    int32_t m_nMapY = 0;
    int32_t m_bInGroup = 0;          // game: copied from the enemy's placement
    int32_t m_nGroup = 0;
    int32_t m_bHasId = 0;
    int32_t m_nId = 0;
    int32_t m_nAiTarget = 0;         // game: enemy AI
    int32_t m_nAiDestX = 0;
    int32_t m_nAiDestY = 0;
    int32_t m_nCompatiType = 0;      // index into the compatibility types
    int32_t m_bFixedExp = 0;         // defeating the unit gives m_nFixedExp
    int32_t m_nFixedExp = 0;
    int32_t m_nMoneyVal = 0;         // party variable that receives m_nMoney on defeat
    int32_t m_nMoney = 0;
    int32_t m_nMapSkillList = 0;     // game: last entries chosen in the skill menus
    int32_t m_nMapSkillEntry = 0;
    int32_t m_nBattleSkillList = 0;
    int32_t m_nBattleSkillEntry = 0;
    int32_t m_nQuickSkillList = 0;
    int32_t m_nQuickSkillEntry = 0;
    std::string m_szName;
    std::string m_szText;            // description
    VECTOR_CLASS<int32_t> m_vecCurveGrowth[PARAM_NUM];  // per level: hundredths of the level-up
    VECTOR_CLASS<int32_t> m_vecBonusGrowth[PARAM_NUM];  // per level: random bonus hundredths
    SENSE_TABLE m_vecSense;          // = class senses + own senses
    SENSE_TABLE m_vecClassSense;
    SENSE_TABLE m_vecOwnSense;
    ACQSKILL_TABLE m_vecAcqSkill;    // skill slots
    ACQSKILL_TABLE m_vecReserve;
    VECTOR_CLASS<cLearnSkill> m_vecLearnSkill;  // skills still to learn

    cChara();  // every field at its reset value
    cChara(const cChara&) = default;
    cChara& operator=(const cChara& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Class 1, level 1, money variable 1, numbered parameters, no senses,
    // slots or skills to learn; the kinds call it after a reset.
    virtual void SetDefaults();

    // Makes the unit consistent with the current tables (every kind's fix-up
    // starts with it).
    void FixReferences();

    // Unit rules used by the fix-ups; their bodies belong to the unit rules.
    // Rebuilds slot and reserve entries from the skill lists and the class.
    void BuildSkillSlots(int bClear);
    // Current values of the battle parameters from held passive and equipped skills.
    void ApplyPassiveSkills();

    // Unit rules (model/UnitRules.cpp).
    // Growth carries and saved offsets: 50 each, the saved ones, or drawn 0..90.
    void InitStatRandom(int bAllFifty, int bRestore);
    // Base and cap values, level cap and senses from the class.
    void ApplyClass(int bKeepSenses);
    // Every parameter at its level-1 value; senses from the class.
    void InitParams();
    // Rebuilds the unit at a level (at most the cap) plus extra experience.
    void SetLevel(int nLevel, int nExtraExp, int bAverage, int bRestore);
    // Turns experience into levels with the program's level-up rule.
    void UpdateLevel(int bNoLearn);
    // The editor's level-up rule; in average mode no skills are learned and
    // the cap gives exactly the cap values.
    void ApplyLevelUps(int bAverage);
    // Learns (and drops) the skills to learn up to the level.
    void LearnSkillsForLevel(int nLevel);
    // Into the first fitting empty slot, else the reserve: 1 placed, 0 not.
    int LearnSkill(int nSkillList, int nSkill, int bNoDuplicate);
    bool SkillConditionMet(int nSkillList, int nSkill, int bCheckSense) const;
    bool CanLearnSkill(int nSkillList, const cSlot& slot, int nSkill, int bCheckSense, int bNoDuplicate) const;
    bool CanLearnSkillAt(int nSkillList, int nEntry, int nSkill, int bCheckSense, int bNoDuplicate) const;
    // The reserve's acceptance test.
    bool CanTakeSkill(int nSkillList, const cSlot& slot, int nCateg, int nNeedSense) const;
    bool SenseAtLeast(int nSkillList, int nCateg, int nAmount) const;
    // Drops the equipped mark of a skill that may not be equipped (auto battle mode).
    void ClearInvalidMarkedSkill();
    // Builds this unit (a copy of tmpl) from the template's resolved values.
    void CreateFromTemplate(int bRandomGrowth, int nScout, int bAverage, int bKeep, const cChara& tmpl);

protected:
    // The last-chosen skill menu entries stay inside the slot entries.
    void FixLastSkillRefs();
};

// An ally.
class cFriend : public cChara
{
public:
    int32_t m_nWord1 = 0;      // stored for the party rules
    int32_t m_nWord2 = 0;
    int32_t m_bRegistered = 0; // offered by the recruit shop from the start
    int32_t m_bHireAgain = 0;  // can be hired any number of times
    int32_t m_bNoRelease = 0;  // cannot be released from the party
    int32_t m_bRegenerate = 0; // rebuilt in the recruit shop at each stage clear

    cFriend();
    cFriend(const cFriend&) = default;
    cFriend& operator=(const cFriend& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, brings an older ally up to date, then the ally fix-up.
    void Load(cDataFile* lpFile) override;
    // The ally fix-up, then writes.
    void Save(cDataFile* lpFile) override;
    void SetDefaults() override;
    // FixReferences, then ApplyPassiveSkills.
    void FixFriend();
};

// An enemy with its movement and battle AI.
class cEnemy : public cChara
{
public:
    int32_t m_nAiState = 0;  // game: enemy AI state 0..3
    int32_t m_nTraining = 0; // training match: 0 once defeated, 1 always, else never
    int32_t m_bAiActivated = 0;  // game, never stored: a movement rule has been carried out
    VECTOR_CLASS<cMoveAI> m_vecMoveAI;
    VECTOR_CLASS<cBattleAI> m_vecBattleAI;

    cEnemy();
    cEnemy(const cEnemy&) = default;
    cEnemy& operator=(const cEnemy& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, brings an older enemy up to date, then the enemy fix-up.
    void Load(cDataFile* lpFile) override;
    // The enemy fix-up, then writes.
    void Save(cDataFile* lpFile) override;
    // In manual battle mode a new enemy has one attack entry of battle AI.
    void SetDefaults() override;
    // FixReferences, every battle-AI entry's check, then ApplyPassiveSkills.
    void FixEnemy();
    // Scales the values that come from the class (or all) by percentages (unit rules).
    void ApplyLevelPercent(const int32_t anPercent[PARAM_NUM], int bAll);
};

// The ally and enemy tables (data\database\Friend.dat, Enemy.dat).
extern VECTOR_CLASS<cFriend> FriendTable;
extern VECTOR_CLASS<cEnemy> EnemyTable;
