// The goblin's battle AI: a plain mix of attack and slash, a harder push late in the battle, and a quick dash on its first action.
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

}  // namespace

void FillEnemyBattleAI()
{
    // From half of the battle's time on, the goblin presses with the double
    // slash three times in four; before that it attacks or slashes alike.
    // On its first action (the start of the battle counts as its first
    // turn) it dashes ahead while it still has two actions to come.
    const cBattleAICond late = MakeBattleAICond(BATTLEAI_SUBJECT_SELF, BATTLEAI_ITEM_TIME, 50, OP_AT_LEAST, 1);
    const cBattleAICond first = MakeBattleAICond(BATTLEAI_SUBJECT_SELF, BATTLEAI_ITEM_TURN, 2, OP_EQUAL, 0);
    const cBattleAICond more = MakeBattleAICond(BATTLEAI_SUBJECT_SELF, BATTLEAI_ITEM_TURNS_LEFT, 2, OP_AT_LEAST, 0);
    EnemyTable.At(ENEMY_GOBLIN).m_vecBattleAI = {
        MakeBattleAIRule(BATTLEAI_ACTION_ATTACK, LIST_SWORD, SKILL_SLASH, 1, 10),
        MakeBattleAIRule(BATTLEAI_ACTION_SKILL, LIST_SWORD, SKILL_SLASH, 1, 10),
        MakeBattleAIRule(BATTLEAI_ACTION_SKILL, LIST_SWORD, SKILL_DOUBLE_SLASH, 2, 3, {late}),
        MakeBattleAIRule(BATTLEAI_ACTION_SKILL, LIST_SWORD, SKILL_SLASH, 2, 1, {late}),
        MakeBattleAIRule(BATTLEAI_ACTION_QUICK, LIST_SWORD, SKILL_DASH, 1, 10, {first, more}),
    };
}
