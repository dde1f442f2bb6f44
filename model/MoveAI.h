// Movement-AI rules of placed enemies and the named rule sets of the template palette.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// Movement rules name position groups of the stage held in memory as their
// destinations. The stage module installs a counter of its position groups;
// without one there is no stage and so no group. Returns the previous counter.
using STAGE_GROUP_COUNTER = uint32_t (*)();
STAGE_GROUP_COUNTER SetStageGroupCounter(STAGE_GROUP_COUNTER pfnCounter);
uint32_t CountStageGroups();

// Where a rule looks for its target.
enum MOVEAI_AREA
{
    MOVEAI_AREA_MAP = 0,       // "マップ全範囲内"
    MOVEAI_AREA_REACH = 1,     // "行動範囲内"
    MOVEAI_AREA_ADJACENT = 2,  // "自分＋隣4マス内"
};

// Targets of a rule ("味方" is the player's side, "敵" the enemies' side).
enum MOVEAI_TARGET
{
    MOVEAI_TARGET_NEAREST_ALLY = 0,       // "最も近い味方"
    MOVEAI_TARGET_EFFECTIVE_PHYSICAL = 1, // "最も効果的な味方（物理攻撃計算）"
    MOVEAI_TARGET_EFFECTIVE_MAGIC = 2,    // "最も効果的な味方（魔法攻撃計算）"
    MOVEAI_TARGET_EFFECTIVE_BOTH = 3,     // "最も効果的な味方（物理と魔法）"
    MOVEAI_TARGET_LOWEST_HP_ALLY = 4,     // "最もHPが低い味方"
    MOVEAI_TARGET_LEADER = 5,             // "リーダーの味方"
    MOVEAI_TARGET_RANDOM_ALLY = 6,        // "味方の誰か（ランダム）"
    MOVEAI_TARGET_NEAREST_ENEMY = 7,      // "最も近い敵"
    MOVEAI_TARGET_WEAKEST_ENEMY = 8,      // "最も弱っている敵"
    MOVEAI_TARGET_SELF = 9,               // "自分自身"
    MOVEAI_TARGET_DESTINATION = 10,       // "最も近い目的地"
};

// What a rule does at its target.
enum MOVEAI_ACTION
{
    MOVEAI_ACTION_WAIT = 0,    // "待機"
    MOVEAI_ACTION_BATTLE = 1,  // "戦闘"
    MOVEAI_ACTION_HEAL = 2,    // "回復"
};

// One movement rule: area "で" target "に" action; an enemy tries its rules in order.
class cMoveAI : public cSerial
{
public:
    int32_t m_nArea = 0;          // MOVEAI_AREA
    int32_t m_nTarget = 0;        // MOVEAI_TARGET
    int32_t m_nAction = 0;        // MOVEAI_ACTION
    int32_t m_nSkillList = 0;     // skill of the heal action
    int32_t m_nSkill = 0;
    int32_t m_nDestination = 0;   // position group of the stage
    int32_t m_bCondition = 0;     // off: the rule applies without conditions
    int32_t m_bGroupCond = 0;     // an ally stands in the reach of the enemy's group
    int32_t m_bLatch = 0;         // once the conditions held, the rule applies from then on
    int32_t m_bStatusCond = 0;
    int32_t m_nStatus = 0;        // 0 HP, 1 SP
    int32_t m_nStatusValue = 0;
    int32_t m_bStatusPercent = 0; // the value is a percentage of the maximum
    int32_t m_nStatusOp = 0;      // comparison operator code
    int32_t m_bGValCond = 0;      // common-variable condition
    int32_t m_nGVal = 0;          // index into the global-variable table
    int32_t m_nGValValue = 0;
    int32_t m_nGValOp = 0;        // comparison operator code
    int32_t m_bActedCond = 0;     // holds once the enemy has moved or acted
    int32_t m_nJudge = 0;         // 0 all conditions, 1 any condition
    int32_t m_bLatched = 0;       // the game's mark that the rule applied once; the editor leaves it 0

    cMoveAI();  // Reset
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, brings an older rule up to date, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // Every field 0 but the common variable 1.
    void Reset();
    // Skill inside the skill tables, destination inside the stage's position groups.
    void FixReferences();
    // Any of the condition options is set.
    bool HasOption() const;
};

// A named set of movement rules of the template palette (data\MoveAITemplate.dat).
class cMoveAITemplate : public cSerial
{
public:
    std::string m_szName;
    std::string m_szText;  // description
    VECTOR_CLASS<cMoveAI> m_vecMoveAI;

    cMoveAITemplate();
    cMoveAITemplate(const cMoveAITemplate&) = default;
    cMoveAITemplate& operator=(const cMoveAITemplate& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// The template palette of the editor.
extern VECTOR_CLASS<cMoveAITemplate> MoveAITemplateTable;

// Templates belong to no stage: they are read and written without checking
// their destination groups against the stage that happens to be open.
// 1 when the file was read (written) in full.
int LoadMoveAITemplateFile(VECTOR_CLASS<cMoveAITemplate>& table, const char* szPath);
int SaveMoveAITemplateFile(VECTOR_CLASS<cMoveAITemplate>& table, const char* szPath);
