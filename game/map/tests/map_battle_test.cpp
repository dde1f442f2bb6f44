// A battle of the map played to its end: the ally's attack fells the enemy, which leaves the map's cells; the party's register of defeated enemies and the ally's experience reach the next save.
#include <windows.h>

#include <string>

#include "game/battle/BattleScene.h"
#include "game/battle/BattleSetup.h"
#include "game/core/GameTables.h"
#include "game/core/Input.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/Party.h"
#include "game/scenes/SaveData.h"
#include "model/Class.h"

namespace map_battle_test {

namespace {

// The fixture sets up a 4 by 2 plain map with an ally at (1, 0) beside an enemy at (2, 0), and
// points the global BattleSetup at both. The test then drives the battle scene state by state and
// reads the outcome back from the map scene, the party and a save file.
class MapBattleTest : public MapWorld
{
protected:
    void SetUp() override
    {
        MapWorld::SetUp();
        // BattleSetup is a global. It is copied here and put back in TearDown because SetUp stores
        // a pointer to m_enemy in it, and that member dies with the fixture.
        m_savedSetup = BattleSetup;
        DDStubAddImage("image\\Time.*", 640, 32);
        DDStubAddImage("image\\Number.*", 160, 128);
        SetMap({"....", "...."});
        // The map is the scene the battle returns to.
        lpMapScene = &m_Scene;
        // A sure hit of 12 on an enemy with 5 HP; fixed experience 30 at 100 %.
        cSkill& attack = SkillAt(LIST_SWORD, 1);
        attack.m_nHitRate = 100;
        attack.m_nCritical = 0;
        attack.m_bNoParamEffect = 1;
        attack.m_nEffectValue = 12;
        attack.m_nDamageRate = 100;
        // Equal minimum and maximum leave the damage no random spread, and the limit of 999 lies
        // far above the 12 expected.
        System.m_nDamageRateMin = 100;
        System.m_nDamageRateMax = 100;
        System.m_nDamageLimit = 999;
        System.m_nBattleMode = 0;
        System.m_dExpFinishRate = 1.0;
        System.m_nExpMin = 0;
        System.m_nExpMax = 999;
        for (cClass& cls : ClassTable)
            cls.m_nExpRate = 100;
        // The rates for a cleared and an uncleared stage are equal, so the result does not depend
        // on which pair applies.
        Stage.m_nExpRate = 100;
        Stage.m_nExpRateCleared = 100;
        Stage.m_nMoneyRate = 100;
        Stage.m_nMoneyRateCleared = 100;

        cFriend& ally = PartyRoster().At(0);
        ally = MakeAlly(CLASS_FIGHTER, "アレン");
        ally.m_nExp = 0;
        ally.m_nLvCap = 20;
        Place(&ally, 1, 0, m_Scene.m_listAllies);
        m_enemy = MakeEnemy(CLASS_FIGHTER, "ゴブリン");
        // This number is the index into the party's register, which the test reads back with
        // At(1).
        m_enemy.m_nNo = 1;
        m_enemy.m_bFixedExp = 1;
        m_enemy.m_nFixedExp = 30;
        m_enemy.m_nMoney = 0;
        m_enemy.m_Param[PARAM_HP].m_nCurrent = 5;
        Place(&m_enemy, 2, 0, m_Scene.m_listEnemies);
        // One zeroed entry per row of the enemy table, so a 1 found later at index 1 was written
        // after this point.
        CurrentParty().m_vecEnemyMet.assign(EnemyTable.size(), 0);

        BattleSetup = cBattleSetup();
        BattleSetup.m_lpUnitA = &ally;
        BattleSetup.m_lpEnemyB = &m_enemy;
        BattleSetup.m_nLand = LAND_PLAIN;
        BattleSetup.m_bAttackerIsA = 1;
    }

    void TearDown() override
    {
        BattleSetup = m_savedSetup;
        MapWorld::TearDown();
    }

    void Place(cChara* lpUnit, int x, int y, LIST_CLASS<cChara*>& list)
    {
        // A placement has to agree in four places: the flag, the unit's own coordinates, the cell
        // table and the side's list.
        lpUnit->m_bPlaced = 1;
        lpUnit->m_nMapX = x;
        lpUnit->m_nMapY = y;
        m_Scene.m_vecCellUnit.At(MapCellIndex(x, y)) = lpUnit;
        list.push_back(lpUnit);
    }

    cEnemy m_enemy;
    cBattleSetup m_savedSetup;
};

TEST_F(MapBattleTest, TheFallenEnemyLeavesTheCellsAndTheSaveKeepsItsDefeatAndTheExperience)
{
    cBattleScene battle;
    battle.Init();
    // A's attack, announced: everything after it runs by itself until the
    // result texts, which button 1 pages through.
    battle.m_lpActor = &battle.m_CharaA;
    battle.m_lpOpponent = &battle.m_CharaB;
    battle.m_bActA = 1;
    battle.m_nActKind = BATTLE_ACT_ATTACK;
    battle.m_nSkillList = LIST_SWORD;
    battle.m_nSkill = 1;
    battle.m_nState = BATTLE_STATE_ANNOUNCE;
    battle.m_nSubState = 0;
    cInputDevice& input = InputDevices().At(0);
    // The cap of 2000 frames turns a battle that never ends into a failed assertion below instead
    // of a hang.
    for (int nFrame = 0; nFrame < 2000 && battle.m_nState != BATTLE_STATE_FADE_OUT; ++nFrame) {
        // On the result texts the button is down on even frames and up on odd ones, so each page
        // gets a fresh press.
        input.m_wButton = battle.m_nState == BATTLE_STATE_END && nFrame % 2 == 0 ? 1 : 0;
        (battle.*battle.m_vecState[static_cast<size_t>(battle.m_nState)])();
    }
    input.m_wButton = 0;
    ASSERT_EQ(battle.m_nState, BATTLE_STATE_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_MAP);
    ASSERT_EQ(battle.m_ResultMsgs.m_vecText.size(), 2u);

    cFriend& ally = PartyRoster().At(0);
    EXPECT_EQ(m_enemy.m_bDefeated, BATTLE_GONE);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(2, 0)), nullptr);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(1, 0)), &ally);
    EXPECT_EQ(CurrentParty().m_vecEnemyMet.At(1), 1);
    EXPECT_EQ(ally.m_nExp, 30);

    char szTemp[MAX_PATH];
    GetTempPathA(sizeof(szTemp), szTemp);
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const std::string strSave = std::string(szTemp) + "v2_map_battle_save_" + std::to_string(GetCurrentProcessId()) +
                                ".dat";
    ASSERT_EQ(SaveGameFile(strSave.c_str()), 1);
    // Both values are wiped in memory first; otherwise the checks after loading would pass even if
    // nothing had been read.
    CurrentParty().m_vecEnemyMet.assign(EnemyTable.size(), 0);
    ally.m_nExp = 0;
    ASSERT_EQ(LoadGameFile(strSave.c_str()), 1);
    DeleteFileA(strSave.c_str());
    EXPECT_EQ(CurrentParty().m_vecEnemyMet.At(1), 1);
    EXPECT_EQ(PartyRoster().At(0).m_nExp, 30);
}

}  // namespace

}  // namespace map_battle_test
