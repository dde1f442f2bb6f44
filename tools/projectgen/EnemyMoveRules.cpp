// The main stage's enemies move by rules of many kinds: the mage heals its fellows, the wyvern hunts the leader and flees to the fort once badly hurt, the garrison sallies when an ally comes near.
#include "tools/projectgen/ProjectGen.h"
#include "tools/projectgen/StagePieces.h"

#include "model/Chara.h"
#include "model/MoveAI.h"
#include "model/Stage.h"

namespace {

constexpr int32_t ENEMY_GOBLIN_MAGE = 3;
constexpr int32_t ENEMY_WYVERN = 2;
constexpr int32_t LIST_MAGIC = 1;
constexpr int32_t SKILL_HEAL = 3;  // "治癒"
constexpr int32_t GROUP_FORT = 1;  // the main stage's position group inside the fort
constexpr int32_t ENEMY_GROUP_GARRISON = 2;
constexpr int32_t OP_AT_MOST = 3;

}  // namespace

void GiveEnemyHealing()
{
    cLearnSkill learn;
    learn.m_nSkillList = LIST_MAGIC;
    learn.m_nSkill = SKILL_HEAL;
    learn.m_nLevel = 1;
    EnemyTable.At(ENEMY_GOBLIN_MAGE).m_vecLearnSkill.push_back(learn);
}

void AddEnemyMoveRules(cStage& stage)
{
    // Once down to half its HP the wyvern keeps to the fort, even when healed.
    cMoveAI flee = Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_DESTINATION, MOVEAI_ACTION_WAIT);
    flee.m_nDestination = GROUP_FORT;
    flee.m_bCondition = 1;
    flee.m_bStatusCond = 1;
    flee.m_nStatus = 0;
    flee.m_bStatusPercent = 1;
    flee.m_nStatusValue = 50;
    flee.m_nStatusOp = OP_AT_MOST;
    flee.m_bLatch = 1;
    // The garrison leaves the fort when an ally comes within its reach.
    cMoveAI sally = Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE);
    sally.m_bCondition = 1;
    sally.m_bGroupCond = 1;
    sally.m_nJudge = 1;
    // Within its reach only: a mage never leaves its post for a fellow far away.
    cMoveAI heal = Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_WEAKEST_ENEMY, MOVEAI_ACTION_HEAL);
    heal.m_nSkillList = LIST_MAGIC;
    heal.m_nSkill = SKILL_HEAL;
    for (cPutEnemy& put : stage.m_vecPutEnemy) {
        VECTOR_CLASS<cMoveAI>& rules = put.m_vecMoveAI;
        if (put.m_nEnemy == ENEMY_GOBLIN_MAGE)
            rules.insert(rules.begin(), heal);
        if (put.m_nEnemy == ENEMY_WYVERN)
            rules = {flee, Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_LEADER, MOVEAI_ACTION_BATTLE),
                     Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE)};
        if (put.m_nGroup == ENEMY_GROUP_GARRISON && put.m_nEnemy != ENEMY_GOBLIN_MAGE)
            rules.insert(rules.begin(), sally);
    }
}
