// The bundled main stage played on the map scene: an ally that ends its action on the beacon clears the stage, and the prayer stone's special command is offered only to the unit standing on it.
#include <gtest/gtest.h>

#include <atomic>

#include "game/battle/UnitCreate.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/event/EventThread.h"
#include "game/event/PartyActs.h"
#include "game/event/TextItem.h"
#include "game/map/MapScene.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/Party.h"
#include "game/scenes/TitleScene.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace map_goal_bundle_test {

namespace {

class MainStageGoal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strProject = m_Temp.Path() + "bundle";
        ASSERT_TRUE(GenerateProject(m_strProject));
        ASSERT_TRUE(m_Folder.Enter(m_strProject));
        EditConfig.SetDefaults();
        ASSERT_EQ(LoadProject(0), 1);
        for (size_t i = 0; i < FriendTable.size(); ++i) {
            FriendTable[i].m_nNo = static_cast<int32_t>(i);
            FriendTable[i].ApplyClass(0);
        }
        InstallGameUnitRules();
        InstallPartySeams();
        PartyRoster().assign(PARTY_ROSTER_NUM, cFriend());
        PrepareGameStart();
        StartNewGame();
        ASSERT_EQ(Stage.LoadFile(MAIN_STAGE_PATH), 1);
        m_bActive = bActive.load();
        bActive = 1;
        RequestList_Clear();
        m_nPrevType = SceneManager.m_nPrevType;
        SceneManager.m_nPrevType = SCENE_WORLDMAP;
    }
    void TearDown() override
    {
        lpMapScene = nullptr;
        GuestAllies().clear();
        RequestList_Clear();
        SceneManager.m_nPrevType = m_nPrevType;
        bActive = m_bActive;
    }
    cEvent* EventNamed(const char* szName)
    {
        for (cEvent& event : Stage.m_vecEvent)
            if (event.m_szName == szName)
                return &event;
        return nullptr;
    }
    // The first roster ally standing on (x, y) as a unit of the stage.
    cChara* Stand(cMapScene& scene, int x, int y)
    {
        cFriend& unit = PartyRoster().At(0);
        unit.m_bPlaced = 1;
        scene.SetUnitAt(&unit, x, y);
        scene.m_listAllies.push_back(&unit);
        return &unit;
    }

    MapGlobalsSaver m_Saved;
    TempFolder m_Temp;
    CurrentFolder m_Folder;
    std::string m_strProject;
    BoxRecorder m_Boxes;
    int m_bActive = 0;
    int32_t m_nPrevType = 0;
};

TEST_F(MainStageGoal, AnAllyEndingItsActionOnTheBeaconClearsTheStage)
{
    cEvent* lpBeacon = EventNamed("狼煙台");
    ASSERT_NE(lpBeacon, nullptr);
    bool bPointed = false;
    for (const cEndCond& cond : Stage.m_vecWinCond)
        bPointed = bPointed || (cond.m_nTarget == ENDCOND_TARGET_POSITION && cond.m_nX == lpBeacon->m_nX &&
                                cond.m_nY == lpBeacon->m_nY);
    EXPECT_TRUE(bPointed);
    EXPECT_EQ(Stage.m_bShowClear, 1);  // the clear banner and the reward are shown
    cMapScene scene;
    lpMapScene = &scene;
    scene.SizeCellLayers();
    cChara* lpAlly = Stand(scene, lpBeacon->m_nX - 1, lpBeacon->m_nY);
    scene.m_nState = 13;
    EXPECT_EQ(scene.RunAfterActionEvents(lpAlly), 0);  // next to it is not there
    EXPECT_EQ(scene.m_nState, 13);
    scene.MoveUnitTo(lpAlly, lpBeacon->m_nX, lpBeacon->m_nY, nullptr);
    EXPECT_EQ(scene.RunAfterActionEvents(lpAlly), 1);
    EXPECT_EQ(scene.m_nState, 34);
}

TEST_F(MainStageGoal, ThePrayerIsASpecialCommandOfTheUnitOnTheStone)
{
    cEvent* lpStone = EventNamed("祈りの石");
    ASSERT_NE(lpStone, nullptr);
    cEventPage& page = lpStone->m_vecPage.At(0);
    EXPECT_EQ(page.m_nTiming, 3);
    EXPECT_EQ(page.m_szSpecialCmd, "祈る");
    cMapScene scene;
    lpMapScene = &scene;
    scene.SizeCellLayers();
    cChara* lpAlly = Stand(scene, lpStone->m_nX, lpStone->m_nY + 1);
    EXPECT_EQ(scene.CheckPageVariable(lpAlly, lpStone, &page, nullptr), 0);
    scene.MoveUnitTo(lpAlly, lpStone->m_nX, lpStone->m_nY, nullptr);
    ASSERT_EQ(scene.CheckPageVariable(lpAlly, lpStone, &page, nullptr), 1);
    // Chosen, it heals the praying unit by 30 % of its HP.
    const int32_t nMax = lpAlly->m_Param[PARAM_HP].m_nValue;
    lpAlly->m_Param[PARAM_HP].m_nCurrent = 1;
    scene.m_pSelected = lpAlly;
    scene.m_pSpecialPage = &page;
    scene.m_nState = 11;
    scene.StateAfterSpecial();
    EXPECT_EQ(lpAlly->m_Param[PARAM_HP].m_nCurrent, 1 + (nMax * 30 + 50) / 100);
    EXPECT_EQ(scene.m_nState, 13);
}

// On either stage a battle that the ally side won counts one defeat in the
// party value the save list shows, a lost or drawn one none, and the main
// stage's turn banner shows the count.
TEST_F(MainStageGoal, AWonBattleCountsOneDefeatWhichTheTurnBannerShows)
{
    constexpr int32_t TIMING_BATTLE_END = 11;
    constexpr int32_t TIMING_ENEMY_DEFEATED = 12;
    constexpr int32_t TIMING_ALLY_DEFEATED = 13;
    int32_t nDefeats = 0;
    for (const cPtVal& val : Database.m_vecPtVal)
        if (val.m_szName == "討伐数" && val.m_bShowSaveData)
            nDefeats = val.m_nGValNo;
    ASSERT_GT(nDefeats, 0);
    int32_t& nCount = CurrentParty().m_vecCommonVal.At(static_cast<size_t>(nDefeats));
    ASSERT_EQ(nCount, 0);
    for (const char* szPath : {SECOND_STAGE_PATH, MAIN_STAGE_PATH}) {
        ASSERT_EQ(Stage.LoadFile(szPath), 1) << szPath;
        cMapScene scene;
        lpMapScene = &scene;
        scene.SizeCellLayers();
        cChara* lpAlly = Stand(scene, 1, 5);
        const int32_t nBefore = nCount;
        EXPECT_EQ(scene.RunEvents(lpAlly, TIMING_BATTLE_END), 0);
        EXPECT_EQ(scene.RunEvents(lpAlly, TIMING_ENEMY_DEFEATED), 0);
        EXPECT_EQ(nCount, nBefore + 1) << szPath;
        EXPECT_EQ(scene.RunEvents(lpAlly, TIMING_ALLY_DEFEATED), 0);
        EXPECT_EQ(nCount, nBefore + 1) << szPath;
        lpMapScene = nullptr;
    }
    cEvent* lpBanner = EventNamed("戦況");
    ASSERT_NE(lpBanner, nullptr);
    // The second turn, as the end of the enemies' turn numbers it.
    CurrentParty().m_vecKeyword.At(KEYWORD_TURN) = "2";
    std::string strBanner = lpBanner->m_vecPage.At(0).m_vecAct.At(0).m_vecText.At(0);
    ExpandTextCodes(strBanner);
    EXPECT_EQ(strBanner, "ターン 2 ／ 討伐数  2");
    EXPECT_TRUE(m_Boxes.Texts().empty());
}

}  // namespace

}  // namespace map_goal_bundle_test
