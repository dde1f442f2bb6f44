// A new game on the bundled project: its start event gives the party its members and leader, money, fame, stock, goods, recruits and music.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "game/battle/SkillEntry.h"
#include "game/battle/UnitCreate.h"
#include "game/core/GameTables.h"
#include "game/event/PartyActs.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "game/scenes/TitleScene.h"
#include "model/Chara.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace newgame_bundle_test {

namespace {

// The project as the generator writes it, loaded as the game loads it: the
// tables numbered, units with their class values, the game's rules and the
// party's handlers installed.
class NewGameOnTheBundle : public ::testing::Test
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
        FriendTable.At(0).m_nClass = 0;  // the empty entry, as the game's load leaves it
        InstallGameUnitRules();
        InstallPartySeams();
        PartyRoster().assign(PARTY_ROSTER_NUM, cFriend());
        PrepareGameStart();
    }

    TempFolder m_Temp;
    CurrentFolder m_Folder;
    std::string m_strProject;
    BoxRecorder m_Boxes;
};

TEST_F(NewGameOnTheBundle, TheStartEventGivesThePartyItsMembersMoneyStockGoodsAndRecruits)
{
    StartNewGame();
    const VECTOR_CLASS<cFriend>& roster = PartyRoster();
    EXPECT_EQ(roster[0].m_szName, "アレン");
    EXPECT_EQ(roster[0].m_bLeader, 1);
    EXPECT_EQ(roster[1].m_szName, "リナ");
    EXPECT_EQ(roster[1].m_bLeader, 0);
    for (size_t i = 2; i < roster.size(); ++i)
        EXPECT_EQ(roster[i].m_nClass, 0) << i;
    EXPECT_GT(roster[1].m_Param[PARAM_HP].m_nCurrent, 0);
    bool bHeals = false;  // the mage can heal on the map from the start
    for (const cAcqSkill& entry : roster[1].m_vecAcqSkill.At(1))
        bHeals = bHeals || entry.m_nSkill == 3;
    EXPECT_TRUE(bHeals);

    cParty& party = CurrentParty();
    EXPECT_EQ(party.m_vecKeyword.At(KEYWORD_LEADER), "アレン");
    EXPECT_EQ(party.GetMoney(), 1500);
    EXPECT_EQ(party.GetPartyValue(2), 10);  // fame (value 0 is the table's empty entry)
    EXPECT_EQ(party.m_vecBgm.At(1), 2);
    EXPECT_EQ(party.GetStockCount(0, 1), 2);
    EXPECT_EQ(party.GetStockCount(1, 1), 1);
    EXPECT_EQ(party.GetStockCount(1, 3), 3);  // healing items for the map
    EXPECT_EQ(HasSkill_GetCount(party.m_vecShop.At(0), 2), SKILL_COUNT_UNLIMITED);
    EXPECT_EQ(HasSkill_GetCount(party.m_vecShop.At(1), 2), 3);
    bool bMercenary = false;
    bool bApprentice = false;
    for (const cFriend& recruit : party.m_vecRecruit) {
        bMercenary |= recruit.m_nNo == 4;
        bApprentice |= recruit.m_nNo == 5;
    }
    EXPECT_TRUE(bMercenary);
    EXPECT_TRUE(bApprentice);
    EXPECT_TRUE(m_Boxes.Texts().empty());
}

TEST_F(NewGameOnTheBundle, ThePreparationOffersLimitedAndUnlimitedGoodsAndOneRenewedRecruit)
{
    StartNewGame();
    const cParty& party = CurrentParty();
    EXPECT_EQ(HasSkill_GetCount(party.m_vecShop.At(0), 3), 2);
    EXPECT_EQ(HasSkill_GetCount(party.m_vecShop.At(0), 4), SKILL_COUNT_UNLIMITED);
    EXPECT_EQ(HasSkill_GetCount(party.m_vecShop.At(1), 3), SKILL_COUNT_UNLIMITED);
    EXPECT_EQ(HasSkill_GetCount(party.m_vecShop.At(1), 4), 1);
    EXPECT_EQ(party.GetStockCount(0, 7), 1);
    EXPECT_EQ(party.GetStockCount(1, 2), 2);
    EXPECT_EQ(SkillListTable.At(0).m_vecSkill.At(7).m_nPrice, 0);
    EXPECT_GT(SkillListTable.At(1).m_vecSkill.At(2).m_nPrice, 0);
    int nRecruits = 0;
    for (const cFriend& recruit : party.m_vecRecruit) {
        if (recruit.m_nNo == 4) {
            EXPECT_EQ(recruit.m_bHireAgain, 1);
            ++nRecruits;
        } else if (recruit.m_nNo == 5) {
            EXPECT_EQ(recruit.m_bHireAgain, 0);
            EXPECT_EQ(recruit.m_bRegenerate, 1);
            ++nRecruits;
        }
    }
    EXPECT_EQ(nRecruits, 2);
    // Only those two: none of the story's allies is offered a second time.
    EXPECT_EQ(party.m_vecRecruit.size(), 2u);
}

// Runs every action of the event's first page through the map's handler
// table at the page's timing; 1 when each finished on its first call.
int RunPage(cMapScene& scene, cEvent& event)
{
    cEventPage& page = event.m_vecPage.At(0);
    scene.m_pEvent = &event;
    scene.m_pPage = &page;
    scene.m_nTiming = page.m_nTiming;
    for (cEventAct& act : page.m_vecAct) {
        scene.m_pAction = &act;
        if (!(scene.*(scene.m_EventActHandlers[act.m_nKind]))())
            return 0;
    }
    return 1;
}

cEvent* EventNamed(const char* szName)
{
    for (cEvent& event : Stage.m_vecEvent)
        if (event.m_szName == szName)
            return &event;
    return nullptr;
}

TEST_F(NewGameOnTheBundle, TheFortsGuestAndLeverDoWhatTheStageMeans)
{
    StartNewGame();
    ASSERT_EQ(Stage.LoadFile(MAIN_STAGE_PATH), 1);
    const int32_t nPrevType = SceneManager.m_nPrevType;
    SceneManager.m_nPrevType = SCENE_WORLDMAP;
    {
        cMapScene scene;
        lpMapScene = &scene;
        scene.SizeCellLayers();
        GuestAllies().clear();

        cEvent* lpGuest = EventNamed("援軍");
        ASSERT_NE(lpGuest, nullptr);
        EXPECT_EQ(RunPage(scene, *lpGuest), 1);
        ASSERT_EQ(GuestAllies().size(), 1u);
        EXPECT_EQ(GuestAllies().front().m_szName, "ガイル");
        EXPECT_EQ(GuestAllies().front().m_bJoinAfterClear, 1);
        EXPECT_EQ(scene.UnitOnMapAt(MapCellIndex(2, 14)), &GuestAllies().front());

        // The north bridge is down until the lever is pulled.
        EXPECT_EQ(Stage.Chip(13, 4), Stage.Chip(13, 5));
        cEvent* lpLever = EventNamed("橋のレバー");
        ASSERT_NE(lpLever, nullptr);
        const int32_t nRiver = Stage.Chip(13, 4);
        EXPECT_EQ(RunPage(scene, *lpLever), 1);
        EXPECT_EQ(Stage.Chip(13, 4), Stage.Chip(13, 15));  // as the road's bridge
        EXPECT_EQ(Stage.Chip(14, 4), Stage.Chip(13, 15));
        EXPECT_EQ(Stage.Chip(13, 5), nRiver);
        EXPECT_NE(lpLever->m_vecPage[0].m_nGraphic, 41);
        EXPECT_EQ(lpLever->m_nEventVal, 1);
        GuestAllies().clear();
        lpMapScene = nullptr;
    }
    SceneManager.m_nPrevType = nPrevType;
}

}  // namespace

}  // namespace newgame_bundle_test
