// The goblin's battle AI: a plain mix of attack and slash, a harder push late in the battle, and a quick dash on its first action.
#include <initializer_list>

#include "model/BattleAI.h"
#include "model/Chara.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

constexpr int ENEMY_GOBLIN = 1;
constexpr int LIST_SWORD = 0;
constexpr int SKILL_SLASH = 1;         // "斬撃"
constexpr int SKILL_DOUBLE_SLASH = 2;  // "二段斬り"
constexpr int SKILL_DASH = 4;          // "疾風", a time skill of the quick command

// Comparison codes as the editor lists them.
constexpr int OP_EQUAL = 0;
constexpr int OP_AT_LEAST = 2;

cBattleAICond AICond(int nSubject, int nItem, int nValue, int nOperator, int bPercent)
{
    cBattleAICond cond;
    cond.m_nSubject = nSubject;
    cond.m_nParam = nItem;
    cond.m_nValue = nValue;
    cond.m_nOperator = nOperator;
    cond.m_bPercent = bPercent;
    return cond;
}

cBattleAI AIRule(int nAction, int nSkill, int nLevel, int nValue, std::initializer_list<cBattleAICond> conds)
{
    cBattleAI rule;
    rule.m_nAction = nAction;
    rule.m_nSkillList = LIST_SWORD;
    rule.m_nSkill = nSkill;
    rule.m_nPriorityLevel = nLevel;
    rule.m_nPriorityValue = nValue;
    for (const cBattleAICond& cond : conds)
        rule.m_vecCond.push_back(cond);
    return rule;
}

}  // namespace

void FillEnemyBattleAI()
{
    // From half of the battle's time on, the goblin presses with the double
    // slash three times in four; before that it attacks or slashes alike.
    // On its first action (the start of the battle counts as its first
    // turn) it dashes ahead while it still has two actions to come.
    const cBattleAICond late = AICond(BATTLEAI_SUBJECT_SELF, BATTLEAI_ITEM_TIME, 50, OP_AT_LEAST, 1);
    cEnemy& goblin = EnemyTable.At(ENEMY_GOBLIN);
    goblin.m_vecBattleAI.clear();
    goblin.m_vecBattleAI.push_back(AIRule(BATTLEAI_ACTION_ATTACK, SKILL_SLASH, 1, 10, {}));
    goblin.m_vecBattleAI.push_back(AIRule(BATTLEAI_ACTION_SKILL, SKILL_SLASH, 1, 10, {}));
    goblin.m_vecBattleAI.push_back(AIRule(BATTLEAI_ACTION_SKILL, SKILL_DOUBLE_SLASH, 2, 3, {late}));
    goblin.m_vecBattleAI.push_back(AIRule(BATTLEAI_ACTION_SKILL, SKILL_SLASH, 2, 1, {late}));
    goblin.m_vecBattleAI.push_back(
        AIRule(BATTLEAI_ACTION_QUICK, SKILL_DASH, 1, 10,
               {AICond(BATTLEAI_SUBJECT_SELF, BATTLEAI_ITEM_TURN, 2, OP_EQUAL, 0),
                AICond(BATTLEAI_SUBJECT_SELF, BATTLEAI_ITEM_TURNS_LEFT, 2, OP_AT_LEAST, 0)}));
}
