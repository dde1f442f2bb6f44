// The map scene object: retry backups, Init through the stand-in, the button latch, the fade-out's hand-over, and the two event-page tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/GameTables.h"
#include "game/core/Input.h"
#include "game/ddstub/DDStub.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/MenuCmd.h"
#include "model/Database.h"
#include "model/WorldMap.h"
#include "test_support/TestFiles.h"

namespace map_scene_test {

namespace {

// Checks the map scene in three ways: event page tests called directly, whole scenes built to see
// what construction keeps or restores, and single frames of Run and FadeOut. Pages and events are
// filled in by hand and passed to the scene, while the stage, party, roster and scene manager are
// shared globals that tests set before they build a scene. The previous scene type matters most:
// coming from the world map a new scene takes backups, and coming from the map it restores them,
// so SetUp chooses the world map for every test.
class MapScene : public MapWorld
{
protected:
    void SetUp() override
    {
        MapWorld::SetUp();
        SceneManager.m_nPrevType = SCENE_WORLDMAP;
    }
    // An event page with no conditions switched on.
    static cEventPage Page()
    {
        cEventPage page;
        page.m_nGroupPos = 0;
        return page;
    }
};

// One page with turn condition A (switch, value, divisor) and turn condition B (switch, first,
// last). The string lists each turn the page passes on, so one comparison covers all eight.
struct TURN_CASE
{
    int bA, nA, nDivisor;
    int bB, nFirst, nLast;
    const char* szPassingTurns;  // of turns 1 to 8
};

TEST_F(MapScene, TurnConditionsOfAPage)
{
    // Divisor 0 asks for exactly turn nA, and divisor 1 for any turn from nA on. A larger divisor
    // compares the remainder: 1 with divisor 2 gives the odd turns, 0 with divisor 3 gives 3 and
    // 6, and 3 with divisor 2 cannot match since the remainder is at most 1. Condition B includes
    // both ends, and when A and B are both on, both must hold.
    const TURN_CASE cases[] = {
        {1, 3, 0, 0, 0, 0, "3"},        {1, 3, 1, 0, 0, 0, "345678"},  {1, 1, 2, 0, 0, 0, "1357"},
        {1, 3, 2, 0, 0, 0, ""},         {1, 0, 3, 0, 0, 0, "36"},      {0, 0, 0, 1, 2, 4, "234"},
        {1, 2, 1, 1, 1, 3, "23"},       {0, 0, 0, 0, 0, 0, "12345678"},
    };
    cEvent event;
    for (const TURN_CASE& c : cases) {
        cEventPage page = Page();
        page.m_bTurnA = c.bA;
        page.m_nTurnAValue = c.nA;
        page.m_nTurnADivisor = c.nDivisor;
        page.m_bTurnB = c.bB;
        page.m_nTurnBFirst = c.nFirst;
        page.m_nTurnBLast = c.nLast;
        std::string strPassing;
        for (int nTurn = 1; nTurn <= 8; ++nTurn) {
            m_Scene.m_nTurn = nTurn;
            if (m_Scene.CheckPageCondition(&page, &event))
                strPassing += std::to_string(nTurn);
        }
        EXPECT_EQ(strPassing, c.szPassingTurns) << "A " << c.bA << "/" << c.nA << "/" << c.nDivisor << " B " << c.bB;
    }
}

TEST_F(MapScene, VariableConditionsCompareByTheirOperatorsAndFirstClearOnlyPages)
{
    // The event's variable is 6 and common variable 5 is 10; the cases below compare these two
    // with their values.
    cEvent event;
    event.m_nEventVal = 6;
    CurrentParty().m_vecCommonVal.At(5) = 10;
    struct VAR_CASE
    {
        int bEventVal, nEventValue, nEventOp, nGVal, nGValue, nGOp, nExpected;
    };
    // Operator 0 passes on equal numbers and operator 1 fails on them. A switched-off event
    // condition is skipped, as in the seventh case, where its operator 1 does no harm. In the
    // tenth case the event part holds with 6 equal to 6, but 10 against 11 under operator 2 fails,
    // so the page fails.
    const VAR_CASE cases[] = {
        {1, 6, 0, 0, 0, 0, 1}, {1, 6, 1, 0, 0, 0, 0}, {1, 7, 2, 0, 0, 0, 0}, {1, 7, 3, 0, 0, 0, 1},
        {1, 3, 6, 0, 0, 0, 1}, {1, 4, 7, 0, 0, 0, 1}, {0, 0, 1, 5, 10, 0, 1}, {0, 0, 0, 5, 9, 4, 1},
        {0, 0, 0, 5, 10, 5, 0}, {1, 6, 0, 5, 11, 2, 0},
        // A common-variable index of 0 means no condition.
        {0, 0, 0, 0, 99, 0, 1},
    };
    for (const VAR_CASE& c : cases) {
        cEventPage page = Page();
        page.m_bEventValCond = c.bEventVal;
        page.m_nEventValValue = c.nEventValue;
        page.m_nEventValOp = c.nEventOp;
        page.m_nGVal = c.nGVal;
        page.m_nGValValue = c.nGValue;
        page.m_nGValOp = c.nGOp;
        EXPECT_EQ(m_Scene.CheckPageCondition(&page, &event), c.nExpected)
            << c.bEventVal << " " << c.nEventValue << " op " << c.nEventOp << " / " << c.nGVal << " " << c.nGValue
            << " op " << c.nGOp;
    }
    cEventPage page = Page();
    page.m_bFirstTryOnly = 1;
    // The flag says that the stage was cleared before; the same page must pass again as soon as it
    // is off.
    m_Scene.m_bClearedBefore = 1;
    EXPECT_EQ(m_Scene.CheckPageCondition(&page, &event), 0);
    m_Scene.m_bClearedBefore = 0;
    EXPECT_EQ(m_Scene.CheckPageCondition(&page, &event), 1);
}

TEST_F(MapScene, UnitConditionsMatchByWhoAreaGroupAndId)
{
    SetMap({".....", ".....", "....."});
    Stage.m_vecGroupPos.resize(2);
    // The position group holds the cells of lpFirst and lpAlly, listed in the opposite order to
    // the result expected from it.
    Stage.m_vecGroupPos[1].m_vecPos = {{4, 2}, {0, 0}};
    cChara* lpAlly = AddUnit(SIDE_ALLY, CLASS_FIGHTER, 0, 0);
    lpAlly->m_nNo = 1;
    cChara* lpLeader = AddUnit(SIDE_ALLY, CLASS_MAGE, 2, 1);
    lpLeader->m_nNo = 0;
    cChara* lpFirst = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 4, 2);
    lpFirst->m_nGroup = 3;
    lpFirst->m_nId = 7;
    cChara* lpSecond = AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 1);
    lpSecond->m_nGroup = 3;
    lpSecond->m_nId = 8;
    cChara* lpOff = AddOffMapUnit(SIDE_ENEMY, CLASS_FIGHTER, 3, 0);
    lpOff->m_nGroup = 3;
    cEvent event;
    event.m_nX = 1;
    event.m_nY = 1;
    // The scene's own list is used, so each call with it must replace what the call before left
    // there.
    LIST_CLASS<cChara*>& list = m_Scene.m_listMatched;
    auto matched = [&]() { return std::vector<cChara*>(list.begin(), list.end()); };

    // Every unit anywhere: allies first, then enemies; the off-map one never.
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 1, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(matched(), (std::vector<cChara*>{lpAlly, lpLeader, lpFirst, lpSecond}));
    // Allies named by the ally filter.
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 1, 1, 0, 1, 0, 0, 0, 0), 1);
    // The filter value 1 is compared with m_nNo. The call before passed 0 and got both allies, so
    // 0 means no filter.
    EXPECT_EQ(matched(), (std::vector<cChara*>{lpAlly}));
    // Enemies of a group, then of an id, on the event's cell, in a position group.
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 1, 2, 0, 0, 1, 3, 1, 8), 1);
    // lpFirst is in group 3 as well; the id test for 8 is what leaves it out.
    EXPECT_EQ(matched(), (std::vector<cChara*>{lpSecond}));
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 2, 2, 0, 0, 0, 0, 0, 0), 1);
    // Area 2 is the event's own cell, (1, 1), where only lpSecond stands.
    EXPECT_EQ(matched(), (std::vector<cChara*>{lpSecond}));
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 3, 0, 1, 0, 0, 0, 0, 0), 1);
    // The order follows the units, allies before enemies, and not the order of cells in the
    // position group.
    EXPECT_EQ(matched(), (std::vector<cChara*>{lpAlly, lpFirst}));
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 1, 2, 0, 0, 1, 4, 0, 0), 0);
    // A search that finds nobody also empties the list, so no unit of an earlier match remains in
    // it.
    EXPECT_TRUE(list.empty());
    // The given unit with the enemy tests; the leader; the event's holder.
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, lpFirst, &event, 1, 3, 0, 0, 0, 0, 1, 7), 1);
    // Subject 3 tests the unit passed in. The group test applies to it too, and the ally is not in
    // group 3; without a unit the answer is 0.
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, lpAlly, &event, 1, 3, 0, 0, 1, 3, 0, 0), 0);
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 1, 3, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 1, 4, 0, 0, 0, 0, 0, 0), 0);  // no leader
    m_Scene.m_pLeader = lpLeader;
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 1, 4, 0, 0, 1, 3, 1, 7), 1);  // tests off
    // The leader stands on (2, 1) and the event on (1, 1), so the area still counts for the leader
    // although the group and id tests do not.
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 2, 4, 0, 0, 0, 0, 0, 0), 0);  // not on the cell
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 1, 5, 0, 0, 0, 0, 0, 0), 0);
    // Subject 5 looks up the unit paired with this event among the held events. The same subject
    // failed just above because nobody held it.
    m_Scene.m_vecHeldEvents.emplace_back(lpSecond, &event);
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 2, 5, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(matched(), (std::vector<cChara*>{lpSecond}));
    // A subject or an area outside the known values matches nobody, but area 0 returns 1 before
    // the subject is looked at.
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 1, 6, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_Scene.MatchUnits(nullptr, nullptr, &event, 4, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_Scene.MatchUnits(&list, nullptr, &event, 0, 6, 0, 0, 0, 0, 0, 0), 1);  // no area: always
}

TEST_F(MapScene, AbsentModeFailsWithAMatchAndLeavesTheListEmpty)
{
    SetMap({"...."});
    AddUnit(SIDE_ENEMY, CLASS_FIGHTER, 1, 0);
    cEvent event;
    cEventPage page = Page();
    page.m_nArea = 1;
    page.m_nSubject = 2;
    // Presence 1 turns the test round: the page holds when nobody matches. The list must then be
    // empty on failure too, or a caller could act on the enemy that was found.
    page.m_nPresence = 1;
    LIST_CLASS<cChara*>& list = m_Scene.m_listMatched;
    EXPECT_EQ(m_Scene.CheckPageVariable(nullptr, &event, &page, &list), 0);
    EXPECT_TRUE(list.empty());
    page.m_nSubject = 1;  // no ally on the map: absent holds
    EXPECT_EQ(m_Scene.CheckPageVariable(nullptr, &event, &page, &list), 1);
    page.m_nPresence = 0;
    page.m_nSubject = 2;
    EXPECT_EQ(m_Scene.CheckPageVariable(nullptr, &event, &page, &list), 1);
    EXPECT_EQ(list.size(), 1u);
    // Without an area the list is not touched.
    page.m_nArea = 0;
    EXPECT_EQ(m_Scene.CheckPageVariable(nullptr, &event, &page, &list), 1);
    // The entry is left from the call before. After a page without an area the list says nothing
    // about that page.
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(MapScene, RetryRestoresRosterPartyAndSystemAsAtTheFirstEntry)
{
    TempFolder folder;
    // The stage is saved under its first name because the retry reads it back from this file; the
    // name shows which shape is loaded.
    const std::string strStage = folder.File("retry.stg2");
    Stage.m_szName = "最初の形";
    ASSERT_EQ(Stage.SaveFile(strStage.c_str()), 1);
    cWorldEventPage page;
    page.m_szStageFile = strStage;
    CurrentParty().m_lpStagePage = &page;
    PartyRoster().At(3).m_nClass = CLASS_MAGE;
    PartyRoster().At(3).m_szName = "リナ";
    PartyRoster().At(3).m_nLevel = 4;
    CurrentParty().m_nRound = 2;
    System.m_nBattleMode = 1;
    // These copies are taken before the first scene is built, so they hold the state that its
    // backups must give back.
    const VECTOR_CLASS<cFriend> roster = PartyRoster();
    const cParty party = CurrentParty();
    cSystem system;
    system.CopyFrom(System);

    SceneManager.m_nPrevType = SCENE_WORLDMAP;
    { cMapScene first; }
    // The play changes everything the backups hold, and the stage.
    PartyRoster().At(3).m_nLevel = 9;
    PartyRoster().At(5).m_nClass = CLASS_FIGHTER;
    CurrentParty().m_nRound = 5;
    CurrentParty().m_vecKeyword.At(0) = "changed";
    System.m_nBattleMode = 0;
    Stage.m_szName = "変わった形";

    // Coming from the map itself marks a retry. The first scene is already destroyed here, so the
    // backups have to outlive the scene that took them.
    SceneManager.m_nPrevType = SCENE_MAP;
    cMapScene retry;
    ASSERT_EQ(PartyRoster().size(), roster.size());
    for (size_t i = 0; i < roster.size(); ++i)
        EXPECT_TRUE(cSerial::IsEqual(PartyRoster()[i], roster[i])) << "roster entry " << i;
    // The pointer is set by hand so that the comparison is about the party's data and not about
    // whether a retry keeps the pointer.
    CurrentParty().m_lpStagePage = party.m_lpStagePage;
    EXPECT_TRUE(cSerial::IsEqual(CurrentParty(), party));
    EXPECT_EQ(CurrentParty().m_nRound, 2);
    EXPECT_TRUE(cSerial::IsEqual(System, system));
    EXPECT_EQ(Stage.m_szName, "最初の形");
    // The page is a local of this test; the global party must not point to it afterwards.
    CurrentParty().m_lpStagePage = nullptr;
}

TEST_F(MapScene, ConstructionStartsAtTurnOneWithOnlyGroupZeroActive)
{
    // The state is -1 until the scene has run its first frame. Group flags run from 0 to 100, so
    // group numbers index them directly.
    cMapScene scene;
    EXPECT_EQ(scene.m_nState, -1);
    EXPECT_EQ(scene.m_nTurn, 1);
    EXPECT_EQ(scene.m_bPlayerTurn, 1);
    ASSERT_EQ(scene.m_vecGroupActive.size(), 101u);
    EXPECT_EQ(scene.m_vecGroupActive[0], 1);
    EXPECT_EQ(scene.m_vecGroupActive[100], 0);
    EXPECT_EQ(scene.m_vecState.size(), 37u);
    EXPECT_EQ(scene.m_bClearedBefore, 1);  // no stage number: counts as cleared
    // The clear flag is read during construction, so a second scene is built after the stage
    // number is set.
    CurrentParty().m_nStageNo = 2;
    CurrentParty().m_vecClearFlag.At(2) = 0;
    cMapScene numbered;
    EXPECT_EQ(numbered.m_bClearedBefore, 0);
}

class MapSceneInit : public MapScene
{
protected:
    void SetUp() override
    {
        MapScene::SetUp();
        for (const char* szImage : {"image\\MapChip.*", "image\\Event.*", "image\\Word.*"})
            DDStubAddImage(szImage, 256, 256);
        SetMap({"........", "........", "........", "........", "........", "........"});
        Stage.m_nBack = 0;
        Stage.m_nBgm = 0;
        Stage.m_vecGroupPos.resize(2);
        Stage.m_vecGroupPos[1].m_nCenterX = 6;
        Stage.m_vecGroupPos[1].m_nCenterY = 4;
        Stage.m_vecGroupPos[1].m_vecPos = {{6, 4}, {7, 4}};
        Stage.m_nStartGroup = 1;
        Stage.m_bAllGroups = 0;
        Stage.m_vecPutEnemy.clear();
        AddPlacement(1, 2, 1, 0);   // in no group: placed
        AddPlacement(1, 3, 1, 5);   // group 5, not active: off the map
        AddPlacement(0, 4, 1, 0);   // enemy 0: nothing
        AddPlacement(1, 9, 1, 0);   // outside: off the map
        AddPlacement(1, 2, 1, 0);   // on a held cell: the nearest free one
        for (cFriend& unit : PartyRoster())
            unit.m_nClass = 0;
        PartyRoster().At(1).m_nClass = CLASS_FIGHTER;
        PartyRoster().At(1).m_bLeader = 1;
        // Set on purpose, to show that Init clears what an earlier stage left.
        PartyRoster().At(1).m_bPlaced = 1;
        PartyRoster().At(4).m_bLeader = 1;  // no class: never the leader
    }
    // Adds one placement to the stage. Group 0 means no group and leaves the group switch off, so
    // the enemy does not depend on an active group.
    void AddPlacement(int nEnemy, int x, int y, int nGroup)
    {
        cPutEnemy& put = Stage.m_vecPutEnemy.emplace_back();
        put.m_nEnemy = nEnemy;
        put.m_nX = x;
        put.m_nY = y;
        put.m_bGroup = nGroup != 0;
        put.m_nGroup = nGroup;
    }
};

TEST_F(MapSceneInit, InitSizesTheLayersFindsTheLeaderPlacesEnemiesAndPutsTheCursorOnTheStart)
{
    cMapScene scene;
    // The global points to a local scene, so it is set back to null at the end of the test, before
    // that scene is destroyed.
    lpMapScene = &scene;
    DDStubClearCalls();
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(scene.m_nState, 0);
    EXPECT_EQ(scene.m_vecMoveRange.size(), Stage.m_vecChip.size());
    EXPECT_EQ(scene.m_vecCellUnit.size(), 6u * 16u);  // stride 16 for 8 columns
    EXPECT_EQ(scene.m_pLeader, &PartyRoster().At(1));
    EXPECT_EQ(PartyRoster().At(1).m_bPlaced, 0);  // the stage state starts clear
    // Five placements give four enemies: enemy number 0 creates none, while those outside the map
    // or in an inactive group are still listed, just not placed.
    ASSERT_EQ(scene.m_listEnemies.size(), 4u);
    ASSERT_EQ(scene.m_listEnemyObjects.size(), 4u);
    std::vector<std::pair<int, int>> cells;
    std::vector<int> placed;
    for (cChara* lpUnit : scene.m_listEnemies) {
        cells.push_back({lpUnit->m_nMapX, lpUnit->m_nMapY});
        placed.push_back(lpUnit->m_bPlaced);
    }
    EXPECT_EQ(placed, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(cells[0], std::make_pair(2, 1));
    // The first enemy already holds (2, 1), so the last one moves to the free cell above it.
    EXPECT_EQ(cells[3], std::make_pair(2, 0));  // up first
    // The waiting enemy of group 5 must not occupy its cell, or it would block units before it
    // appears.
    EXPECT_EQ(scene.m_vecCellUnit.At(MapCellIndex(3, 1)), nullptr);
    EXPECT_EQ(scene.m_pStartGroup, &Stage.m_vecGroupPos[1]);
    const CURSOR_ENTRY* lpCursor = GameCursor().GetCurrent();
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
    EXPECT_EQ(lpCursor->nCellX, 6);
    EXPECT_EQ(lpCursor->nCellY, 4);
    // The view starts 9 columns and 7 rows before the cursor, which gives -3 and -3 here. Init
    // does not hold the view inside the map.
    EXPECT_EQ(scene.m_nViewX, 6 - 9);
    EXPECT_EQ(scene.m_nViewY, 4 - 7);
    EXPECT_EQ(CurrentParty().m_vecBgm.At(BGM_SLOT_MAP), 0);
    EXPECT_FALSE(DDStubCallsNamed("DDCreateSurfaceFromFile").empty());
    lpMapScene = nullptr;
}

// The stage's own background picture is the one loaded beside the map.
TEST_F(MapSceneInit, InitLoadsTheStagesBackgroundPicture)
{
    // Entry 2 is the one the stage names, so the vector needs three entries.
    Database.m_vecBack.resize(3);
    Database.m_vecBack[2].m_nDrawType = 1;  // a picture
    Database.m_vecBack[2].m_szPath = "image\\back\\Stage_Ground.png";
    Stage.m_nBack = 2;
    cMapScene scene;
    DDStubClearCalls();
    scene.Init();
    const std::vector<std::string> vLoaded = DDStubLoadedPictures();
    EXPECT_NE(std::find(vLoaded.begin(), vLoaded.end(), "image\\back\\Stage_Ground.png"), vLoaded.end())
        << testing::PrintToString(vLoaded);
}

TEST_F(MapSceneInit, AllGroupsFromTheStartPlacesGroupedEnemies)
{
    // With this switch group 5 is active from the start, so the enemy at index 1, which stays off
    // the map in the test above, is placed. Group 0 becomes inactive in exchange.
    Stage.m_bAllGroups = 1;
    cMapScene scene;
    scene.Init();
    EXPECT_EQ(scene.m_vecGroupActive.At(0), 0);
    EXPECT_EQ(scene.m_vecGroupActive.At(5), 1);
    EXPECT_EQ(scene.m_listEnemies.At(1)->m_bPlaced, 1);
}

TEST_F(MapSceneInit, InitSetsTheCommonVariableOfTheWorldMapPagesVariation)
{
    cWorldEventPage page;
    page.m_bVariation = 1;
    page.m_nVarGVal = 4;
    page.m_nVarValue = 77;
    CurrentParty().m_lpStagePage = &page;
    cMapScene scene;
    scene.Init();
    EXPECT_EQ(CurrentParty().m_vecCommonVal.At(4), 77);
    // The value changes along with the switch: had the second Init written it regardless, the
    // variable would hold 5.
    page.m_bVariation = 0;
    page.m_nVarValue = 5;
    scene.Init();
    EXPECT_EQ(CurrentParty().m_vecCommonVal.At(4), 77);
    CurrentParty().m_lpStagePage = nullptr;
}

TEST_F(MapScene, RunLatchesTheThirdButtonOnlyAfterARequest)
{
    m_Scene.m_nState = 32;  // a state that does nothing
    cInputDevice& input = InputDevices().At(0);
    std::vector<uint16_t> reported;
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        // Run rewrites the button word, so the held buttons are set again before each frame.
        // Buttons are bits, 1, 4 and 8 for the first, third and fourth: 13 is all three and 12 is
        // the last two.
        input.m_wButton = 1 | 4 | 8;  // buttons 1, 3 and 4 held
        m_Scene.Run();
        reported.push_back(input.m_wButton);
    }
    // Button 1 reports once; buttons 3 and 4 every frame.
    EXPECT_EQ(reported, (std::vector<uint16_t>{13, 12, 12}));
    input = cInputDevice();
    reported.clear();
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        // A request lasts for one Run, which clears it, so it has to be made again every frame. In
        // the second frame the held third button is removed, and 12 becomes 8.
        m_Scene.m_bLatchThirdButton = 1;
        input.m_wButton = 4 | 8;
        m_Scene.Run();
        reported.push_back(input.m_wButton);
        EXPECT_EQ(m_Scene.m_bLatchThirdButton, 0);
    }
    // Latched: the third reports once while it stays held; the fourth every frame.
    EXPECT_EQ(reported, (std::vector<uint16_t>{12, 8, 8}));
    input = cInputDevice();
}

TEST_F(MapScene, FadeOutHandsOverByTheRequestedScene)
{
    // The scene asked for, and what the fade must leave behind: the map scene's own state and the
    // manager's keep and recreate flags.
    struct FADE_CASE
    {
        int nNext;
        int nState, bKeep, bRecreate;
    };
    // The world map and the title leave the scene at -1, as it was before its first frame. Battle
    // keeps it, at state 0. Going from map to map asks for a new scene and leaves the state at 36.
    const FADE_CASE cases[] = {
        {SCENE_WORLDMAP, -1, 0, 0}, {SCENE_TITLE, -1, 0, 0}, {SCENE_MAP, 36, 0, 1}, {SCENE_BATTLE, 0, 1, 0},
    };
    for (const FADE_CASE& c : cases) {
        // The fade changes all of these, so every case sets them afresh.
        m_Scene.m_nState = 36;
        SceneManager.m_nCurrentType = SCENE_MAP;
        SceneManager.m_nPrevType = SCENE_WORLDMAP;
        SceneManager.m_nNextType = c.nNext;
        SceneManager.m_bKeep = 0;
        SceneManager.m_bRecreate = 0;
        int nFrames = 0;
        // The current type shows when the hand-over is done, except from map to map, where it does
        // not change; the loop below watches the previous type instead. The limit of 200 frames
        // ends a fade that never hands over.
        while (SceneManager.m_nCurrentType == SCENE_MAP && nFrames < 200 && c.nNext != SCENE_MAP) {
            m_Scene.FadeOut();
            ++nFrames;
        }
        if (c.nNext == SCENE_MAP)
            while (SceneManager.m_nPrevType != SCENE_MAP && nFrames++ < 200)
                m_Scene.FadeOut();
        ASSERT_LT(nFrames, 200) << c.nNext;
        EXPECT_EQ(SceneManager.m_nCurrentType, c.nNext);
        EXPECT_EQ(SceneManager.m_nPrevType, SCENE_MAP);
        EXPECT_EQ(m_Scene.m_nState, c.nState) << c.nNext;
        EXPECT_EQ(SceneManager.m_bKeep, c.bKeep);
        EXPECT_EQ(SceneManager.m_bRecreate, c.bRecreate);
    }
}

}  // namespace

}  // namespace map_scene_test
