// The bundled project's enemies in battle: every battle-AI rule names a skill the enemy holds and can use, and the goblin dashes on its first action and presses with the double slash late in the battle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "game/battle/BattleScene.h"
#include "game/battle/UnitCreate.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/scenes/Party.h"
#include "model/Chara.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/System.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace battlechoice_bundle_test {

namespace {

constexpr int ENEMY_GOBLIN = 1;
constexpr int ALLY_ALLEN = 1;
constexpr int LIST_SWORD = 0;
constexpr int SKILL_SLASH = 1;
constexpr int SKILL_DOUBLE_SLASH = 2;
constexpr int SKILL_DASH = 4;

// The project as the generator writes it, loaded over the test project as
// the game loads it; the test project's holders come back afterwards.
class BattleChoiceOnTheBundle : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        m_strProject = m_Temp.Path() + "bundle";
        ASSERT_TRUE(GenerateProject(m_strProject));
        ASSERT_TRUE(m_Folder.Enter(m_strProject));
        EditConfig.SetDefaults();
        ASSERT_EQ(LoadProject(0), 1);
        PrepareTables();
        PrepareGameStart();
        m_nSavedSeed = std::rand();
    }

    void TearDown() override
    {
        std::srand(static_cast<unsigned>(m_nSavedSeed));
        GameUnitWorld::TearDown();
    }

    // An enemy of the table as the map makes it.
    static cEnemy PlacedEnemy(int nEnemy)
    {
        cEnemy unit = EnemyTable.At(nEnemy);
        SetupForGame(unit);
        return unit;
    }

    TempFolder m_Temp;
    CurrentFolder m_Folder;
    std::string m_strProject;
    BoxRecorder m_Boxes;
    int m_nSavedSeed = 0;
};

TEST_F(BattleChoiceOnTheBundle, EverySkillRuleNamesAHeldSkillItsCommandOffers)
{
    cBattleScene scene;
    bool bLevels = false, bQuick = false, bPercent = false, bValue = false;
    for (int nEnemy = 1; nEnemy < static_cast<int>(EnemyTable.size()); ++nEnemy) {
        cEnemy unit = PlacedEnemy(nEnemy);
        cBattleChara chara;
        chara.SetFromEnemy(&unit);
        for (const cBattleAI& rule : chara.m_vecBattleAI) {
            bLevels |= rule.m_nPriorityLevel > 1;
            for (const cBattleAICond& cond : rule.m_vecCond)
                (cond.m_bPercent ? bPercent : bValue) = true;
            if (rule.m_nAction == BATTLEAI_ACTION_ATTACK)
                continue;
            bQuick |= rule.m_nAction == BATTLEAI_ACTION_QUICK;
            const std::string strWhat = unit.m_szName + " skill " + std::to_string(rule.m_nSkill);
            ASSERT_GE(rule.m_nSlot, 0) << strWhat;
            const cAcqSkill& entry = chara.m_vecAcqSkill.At(rule.m_nSkillList).At(rule.m_nSlot);
            EXPECT_EQ(entry.m_nSkill, rule.m_nSkill) << strWhat;
            const int q = rule.m_nAction == BATTLEAI_ACTION_QUICK
                              ? scene.IsQuickSkill(rule.m_nAction, rule.m_nSkillList, rule.m_nSkill)
                              : 0;
            EXPECT_EQ(q, rule.m_nAction == BATTLEAI_ACTION_QUICK ? 1 : 0) << strWhat;
            EXPECT_EQ(scene.IsSkillUsable(&chara, &entry, q), 1) << strWhat;
        }
    }
    EXPECT_TRUE(bLevels);
    EXPECT_TRUE(bQuick);
    EXPECT_TRUE(bPercent);
    EXPECT_TRUE(bValue);
}

TEST_F(BattleChoiceOnTheBundle, GoblinDashesFirstThenPressesLateInTheBattle)
{
    cFriend ally = FriendTable.At(ALLY_ALLEN);
    SetupForGame(ally);
    cEnemy goblin = PlacedEnemy(ENEMY_GOBLIN);
    cBattleScene scene;
    cBattleChara& a = scene.m_CharaA;
    cBattleChara& b = scene.m_CharaB;
    a.SetFromChara(&ally);
    b.SetFromEnemy(&goblin);
    b.m_nSide = 1;
    b.m_bEnemy = 1;
    // Its first action: the start of the battle and this action are two
    // turns, and three slots are still open.
    b.m_nTurn = 2;
    b.m_vecActTime.resize(3);
    scene.m_nTotalTicks = 100;
    scene.m_nTick = 5;
    scene.ChooseAction(&b, &a);
    EXPECT_EQ(scene.m_nActKind, BATTLE_ACT_QUICK);
    EXPECT_EQ(scene.m_nSkill, SKILL_DASH);
    EXPECT_EQ(scene.m_lpAcqSkill->m_nSkill, SKILL_DASH);

    // Late in the battle, three double slashes to one slash; the attack and
    // the plain level go quiet.
    b.m_nTurn = 5;
    b.m_bQuickUsed = 0;
    scene.m_nTick = 50;
    std::map<int, int> counts;
    for (int nSeed = 1; nSeed <= 2000; ++nSeed) {
        std::srand(static_cast<unsigned>(nSeed));
        scene.ChooseAction(&b, &a);
        ++counts[scene.m_nActKind == BATTLE_ACT_SKILL && scene.m_nSkillList == LIST_SWORD ? scene.m_nSkill : -1];
    }
    EXPECT_EQ(counts[-1], 0);
    EXPECT_NEAR(counts[SKILL_DOUBLE_SLASH] / 2000.0, 0.75, 0.04);
    EXPECT_NEAR(counts[SKILL_SLASH] / 2000.0, 0.25, 0.04);
}

}  // namespace

}  // namespace battlechoice_bundle_test
