// The bundled game's training match: which enemies can be fought and on which lands, and the skill lists its skill view shows.
#include "tools/projectgen/ProjectGen.h"

#include "model/Chara.h"
#include "model/Land.h"
#include "model/Skill.h"

namespace {

// Enemy training settings: 0 once defeated, 1 always, anything else never.
struct ENEMY_TRAINING
{
    const char* szName;
    int32_t nTraining;
};

const ENEMY_TRAINING EnemyTraining[] = {
    {"ゴブリン", 1},
    {"ワイバーン", 0},
    {"ゴブリン術士", 2},
};

} // namespace

void FillTrainingSettings()
{
    for (cEnemy& enemy : EnemyTable)
        for (const ENEMY_TRAINING& def : EnemyTraining)
            if (enemy.m_szName == def.szName)
                enemy.m_nTraining = def.nTraining;
    // Only ground a unit can stand on is fought on.
    for (cLand& land : LandTable)
        land.m_bTraining = land.m_bNoMove ? 0 : 1;
    for (cSkillList& list : SkillListTable)
        list.m_vecScene.At(SKILL_SCENE_UNEDITED) = 1;
}
