// The map scene's event actions on units, the map and the stage's course, run through the scene's handler table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "foundation/Cursor.h"
#include "game/battle/UnitParams.h"
#include "game/event/StatusOp.h"
#include "game/event/tests/EventWorld.h"
#include "game/scenes/MenuCmd.h"

namespace mapeventacts_test {

namespace {

// Runs single event actions and checks what they do to units, map cells, the party and the stage's
// course. A test places units, names the ones the event matched with Match, sets the scene's
// timing where it matters, calls Run with the action's integers and then compares the cell table,
// the unit flags, the keywords and the message boxes. Several actions work only while the timing
// is TIMING_BEFORE_STAGE, so that has to be set before Run. A refused action also returns 1, which
// is why the tests look at the state and not just at the result.
class MapEventActs : public EventWorld
{
protected:
    // Copies the scene's enemy list into a vector so that tests can check the order by index. It
    // holds the pointers as they are at the time of the call, so it has to be fetched again after
    // an action that adds enemies.
    std::vector<cChara*> Enemies() const
    {
        return std::vector<cChara*>(m_lpScene->m_listEnemies.begin(), m_lpScene->m_listEnemies.end());
    }
};

// ---------------------------------------------------------------------------
// Warp
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, WarpMovesTheFirstMatchedUnitOrTheLeaderToAFreeCell)
{
    cFriend* lpAllen = AddAlly(0, 0, 1, 1);
    cFriend* lpRina = AddAlly(1, 1, 2, 1);
    Scene().m_pLeader = lpRina;
    // Two units match, yet only the first in this order is moved when the action's first value is
    // 0. The value 1 chooses the scene's leader instead, whoever matched.
    Match({lpAllen, lpRina});
    EXPECT_EQ(Run(EACT_WARP, {0, 6, 4}), 1);
    EXPECT_EQ(UnitAt(6, 4), lpAllen);
    EXPECT_EQ(UnitAt(1, 1), nullptr);
    EXPECT_EQ(lpAllen->m_nMapX, 6);

    Run(EACT_WARP, {1, 0, 5});
    EXPECT_EQ(UnitAt(0, 5), lpRina);
    // A held destination: nobody moves.
    Run(EACT_WARP, {1, 6, 4});
    // The leader was sent to (6, 4), where the other ally stands. It keeps its old cell and is not
    // moved to a neighbouring one.
    EXPECT_EQ(UnitAt(0, 5), lpRina);
    EXPECT_EQ(UnitAt(6, 4), lpAllen);
}

TEST_F(MapEventActs, WarpOfAUnitNotOnTheMapOrWithNoTargetDoesNothing)
{
    cFriend* lpAllen = AddAlly(0, 0, 1, 1);
    // The unit still has its coordinates, but a defeated unit must not come back onto the map
    // through a warp.
    lpAllen->m_bDefeated = 1;
    Match({lpAllen});
    Run(EACT_WARP, {0, 5, 5});
    EXPECT_EQ(UnitAt(5, 5), nullptr);
    // With no matched unit and no leader both choices have nothing to move. The action must then
    // finish with 1 and not use a null unit.
    Match({});
    Scene().m_pLeader = nullptr;
    EXPECT_EQ(Run(EACT_WARP, {0, 5, 5}), 1);
    EXPECT_EQ(Run(EACT_WARP, {1, 5, 5}), 1);
    EXPECT_EQ(UnitAt(5, 5), nullptr);
}

// ---------------------------------------------------------------------------
// Enemy groups
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, AGroupSwitchedOnLaterIsPlacedAndItsAreaComputed)
{
    // The last argument 0 leaves the enemy off the map, so being placed later can only come from
    // the action. The third enemy belongs to group 3 and must stay away when group 2 is switched
    // on.
    cEnemy* lpA = AddEnemy(0, 2, 5, 1, 0);
    cEnemy* lpB = AddEnemy(0, 2, 6, 1, 0);
    cEnemy* lpOther = AddEnemy(0, 3, 6, 3, 0);
    EXPECT_EQ(Run(EACT_CREASEENEMYGROUP, {2, 1, 0}), 1);
    EXPECT_EQ(Scene().m_vecGroupActive.At(2), 1);
    EXPECT_EQ(UnitAt(5, 1), lpA);
    EXPECT_EQ(UnitAt(6, 1), lpB);
    EXPECT_EQ(lpA->m_bPlaced, 1);
    EXPECT_EQ(lpOther->m_bPlaced, 0);
    EXPECT_FALSE(Scene().m_vecGroupArea.At(2).empty());
    // (5, 2) is the cell next to the first enemy at (5, 1), so it has to lie in the computed area.
    EXPECT_EQ(Scene().GroupAreaAt(2, MapCellIndex(5, 2)), 1);
}

TEST_F(MapEventActs, SwitchingAGroupOnTwiceDoesNothingTheSecondTime)
{
    cEnemy* lpA = AddEnemy(0, 2, 5, 1, 0);
    Run(EACT_CREASEENEMYGROUP, {2, 1, 0});
    ASSERT_EQ(UnitAt(5, 1), lpA);
    // Taken off by other means: the second switch finds the flag as it is.
    Scene().RemoveUnitFromCells(lpA);
    // The cell and the flag are cleared together, so the unit counts as off the map in both
    // places. The group's flag is still 1, and therefore the second switch places nobody.
    lpA->m_bPlaced = 0;
    Run(EACT_CREASEENEMYGROUP, {2, 1, 0});
    EXPECT_EQ(UnitAt(5, 1), nullptr);
    EXPECT_EQ(lpA->m_bPlaced, 0);
}

TEST_F(MapEventActs, AGroupSwitchedOnBeforeTheStageIsPlacedWithoutItsArea)
{
    // With this timing the units are put on their cells, but the group's area stays empty, unlike
    // the same switch during the stage.
    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    cEnemy* lpA = AddEnemy(0, 4, 2, 2, 0);
    Run(EACT_CREASEENEMYGROUP, {4, 1, 0});
    EXPECT_EQ(UnitAt(2, 2), lpA);
    EXPECT_TRUE(Scene().m_vecGroupArea.At(4).empty());
}

TEST_F(MapEventActs, AGroupSwitchedOffLeavesTheCellsAndItsArea)
{
    cEnemy* lpA = AddEnemy(0, 2, 5, 1, 0);
    cEnemy* lpB = AddEnemy(0, 2, 6, 1, 0);
    Run(EACT_CREASEENEMYGROUP, {2, 1, 0});
    // Set by hand to show that switching off clears this flag too, along with the unit's
    // placement.
    lpB->m_bForcedPlace = 1;
    // Any value but 1 switches off.
    Run(EACT_CREASEENEMYGROUP, {2, 7, 0});
    EXPECT_EQ(Scene().m_vecGroupActive.At(2), 0);
    EXPECT_EQ(UnitAt(5, 1), nullptr);
    EXPECT_EQ(UnitAt(6, 1), nullptr);
    EXPECT_EQ(lpA->m_bPlaced, 0);
    EXPECT_EQ(lpB->m_bForcedPlace, 0);
    EXPECT_TRUE(Scene().m_vecGroupArea.At(2).empty());
}

TEST_F(MapEventActs, ExactAppearanceFailsOnAHeldCellAndOtherwiseTakesTheNearestFreeOne)
{
    // The ally holds the enemy's cell beforehand. The action's third value then decides: 1 insists
    // on that very cell and fails, 0 accepts the nearest free one.
    cFriend* lpAllen = AddAlly(0, 0, 5, 1);
    cEnemy* lpA = AddEnemy(0, 2, 5, 1, 0);
    Run(EACT_CREASEENEMYGROUP, {2, 1, 1});
    EXPECT_EQ(lpA->m_bPlaced, 0);
    EXPECT_EQ(UnitAt(5, 1), lpAllen);

    cEnemy* lpB = AddEnemy(0, 3, 5, 1, 0);
    Run(EACT_CREASEENEMYGROUP, {3, 1, 0});
    EXPECT_EQ(lpB->m_bPlaced, 1);
    EXPECT_EQ(UnitAt(5, 1), lpAllen);
    EXPECT_EQ(UnitAt(lpB->m_nMapX, lpB->m_nMapY), lpB);
    // The distance is counted in steps along rows and columns. 1 means a direct neighbour of (5,
    // 1), the nearest cell that can be free.
    EXPECT_EQ(std::abs(lpB->m_nMapX - 5) + std::abs(lpB->m_nMapY - 1), 1);
}

TEST_F(MapEventActs, DefeatedUnitsAndUnitsOffTheMapStayAwayAndGroupNumbersAreChecked)
{
    // 100 is the highest group number the action accepts; 101 and -1 are tried below. Of the three
    // enemies one is defeated and one has column 9 on a map 8 cells wide, so only the third can
    // appear.
    cEnemy* lpDefeated = AddEnemy(0, 100, 1, 1, 0);
    lpDefeated->m_bDefeated = 1;
    cEnemy* lpOutside = AddEnemy(0, 100, 9, 1, 0);
    cEnemy* lpInside = AddEnemy(0, 100, 2, 4, 0);
    Run(EACT_CREASEENEMYGROUP, {100, 1, 0});
    EXPECT_EQ(lpDefeated->m_bPlaced, 0);
    EXPECT_EQ(lpOutside->m_bPlaced, 0);
    EXPECT_EQ(UnitAt(2, 4), lpInside);
    EXPECT_FALSE(Scene().m_vecGroupArea.At(100).empty());
    // A full copy of the flags, so that a refused number which changed some other group's flag
    // would be noticed as well.
    const VECTOR_CLASS<int32_t> before = Scene().m_vecGroupActive;
    EXPECT_EQ(Run(EACT_CREASEENEMYGROUP, {101, 1, 0}), 1);
    EXPECT_EQ(Run(EACT_CREASEENEMYGROUP, {-1, 1, 0}), 1);
    EXPECT_EQ(Scene().m_vecGroupActive, before);
}

// ---------------------------------------------------------------------------
// Copies of enemies
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, ACopyTakesOverWhatTheSourceHasLeftAndStandsAfterIt)
{
    cEnemy* lpSource = AddEnemy(1, 5, 3, 3, 1);
    cEnemy* lpLast = AddEnemy(0, 0, 0, 0, 1);
    // Values below the full ones, so that a copy taking over the current state can be told from a
    // newly made one.
    lpSource->m_Param[PARAM_HP].m_nCurrent = 7;
    lpSource->m_Param[PARAM_SP].m_nCurrent = 2;
    EXPECT_EQ(Run(EACT_COPYENEMY, {5, 0, 1}), 1);
    const std::vector<cChara*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    // The copy is inserted directly behind its source and not at the end: the order is source,
    // copy, last enemy.
    EXPECT_EQ(enemies[0], lpSource);
    EXPECT_EQ(enemies[2], lpLast);
    cChara* lpCopy = enemies[1];
    EXPECT_EQ(lpCopy->m_nNo, 1);
    EXPECT_EQ(lpCopy->m_Param[PARAM_HP].m_nCurrent, 7);
    EXPECT_EQ(lpCopy->m_Param[PARAM_SP].m_nCurrent, 2);
    EXPECT_EQ(lpCopy->m_bPlaced, 1);
    EXPECT_EQ(UnitAt(lpCopy->m_nMapX, lpCopy->m_nMapY), lpCopy);
    EXPECT_EQ(std::abs(lpCopy->m_nMapX - 3) + std::abs(lpCopy->m_nMapY - 3), 1);
    // Making a copy uses up the source's turn. The enemy of another group keeps its own.
    EXPECT_EQ(lpSource->m_bActed, 1);
    EXPECT_EQ(lpLast->m_bActed, 0);
}

TEST_F(MapEventActs, AFreshCopyStartsWithItsOwnFullValues)
{
    cEnemy* lpSource = AddEnemy(1, 5, 3, 3, 1);
    const int32_t nFull = lpSource->m_Param[PARAM_HP].m_nValue;
    lpSource->m_Param[PARAM_HP].m_nCurrent = 7;
    // The third value 0 asks for a fresh copy, which starts at its full HP and not at the 7 the
    // source has left.
    Run(EACT_COPYENEMY, {5, 0, 0});
    const std::vector<cChara*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[1]->m_nNo, 1);
    EXPECT_EQ(enemies[1]->m_Param[PARAM_HP].m_nCurrent, nFull);
    EXPECT_EQ(lpSource->m_bActed, 1);
}

TEST_F(MapEventActs, ACopyThatMustStandOnTheSourcesCellFailsAndTheSourceKeepsItsTurn)
{
    cEnemy* lpSource = AddEnemy(1, 5, 3, 3, 1);
    // Two sources, each copied once: the copies are not copied again.
    cEnemy* lpSecond = AddEnemy(1, 5, 6, 4, 1);
    // The second value 1 demands the source's own cell, which the source itself occupies, so no
    // copy can be placed.
    Run(EACT_COPYENEMY, {5, 1, 1});
    // A copy that could not stand anywhere is not kept off the map either.
    EXPECT_EQ(Enemies(), (std::vector<cChara*>{lpSource, lpSecond}));
    // This second list must not grow either; a failed copy has to disappear from both.
    EXPECT_EQ(Scene().m_listEnemyObjects.size(), 2u);
    EXPECT_EQ(lpSource->m_bActed, 0);
    Run(EACT_COPYENEMY, {5, 0, 1});
    const std::vector<cChara*> enemies = Enemies();
    // Two sources and one copy each make four units, in the order source, copy, source, copy.
    ASSERT_EQ(enemies.size(), 4u);
    EXPECT_EQ(enemies[0], lpSource);
    EXPECT_EQ(enemies[2], lpSecond);
    // The coordinates in the unit and the cell table must name the same place, for the sources and
    // the copies alike.
    for (cChara* lpUnit : enemies)
        EXPECT_EQ(UnitAt(lpUnit->m_nMapX, lpUnit->m_nMapY), lpUnit);
    EXPECT_EQ(lpSecond->m_bActed, 1);
}

// ---------------------------------------------------------------------------
// Allies placed by events
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, AnAllyIsPlacedOnlyBeforeTheStageAndATestPlaySaysSo)
{
    // The ally is in the party, so its absence cannot be the reason for the refusal; the timing
    // is.
    PartyRoster().At(0) = FriendTable.At(0);
    for (int bTest : {0, 1}) {
        // Test play changes only whether a message box appears. The ally stays off the map both
        // times.
        bTestPlay = bTest;
        m_Boxes.Clear();
        EXPECT_EQ(Run(EACT_PUTFRIEND, {0, 1, 0, 4, 4, 0}), 1);
        EXPECT_EQ(UnitAt(4, 4), nullptr);
        EXPECT_EQ(PartyRoster()[0].m_bPlaced, 0);
        if (bTest) {
            ASSERT_EQ(m_Boxes.Texts().size(), 1u);
            EXPECT_EQ(m_Boxes.Texts()[0], "イベントエラー！\n「味方の強制配置」は「ステージ開始前」のみ有効です。");
        } else {
            EXPECT_TRUE(m_Boxes.Texts().empty());
        }
    }
}

TEST_F(MapEventActs, AnAllyFromThePartyIsPlacedOnceAndHeldThere)
{
    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    // The ally sits in slot 2 while its record is number 1, so the action has to find it by what
    // it is and not by its slot.
    cFriend& rina = PartyRoster().At(2);
    rina = FriendTable.At(1);
    EXPECT_EQ(Run(EACT_PUTFRIEND, {1, 1, 0, 4, 4, 0}), 1);
    EXPECT_EQ(UnitAt(4, 4), &rina);
    EXPECT_EQ(rina.m_bPlaced, 1);
    EXPECT_EQ(rina.m_bForcedPlace, 1);
    EXPECT_EQ(rina.m_bGuest, 0);
    // The list holds the party's own object and not a copy: the pointer is the address of the
    // roster entry.
    EXPECT_EQ(Scene().m_listAllies.back(), &rina);
    EXPECT_EQ(Keyword(KEYWORD_CHARA), "リナ");
    // Every such unit is placed already: nothing more.
    Run(EACT_PUTFRIEND, {1, 1, 0, 6, 4, 0});
    EXPECT_EQ(UnitAt(6, 4), nullptr);
    // The second call neither adds the ally again nor makes a guest to stand in for it.
    EXPECT_EQ(Scene().m_listAllies.size(), 1u);
    EXPECT_TRUE(GuestAllies().empty());
}

TEST_F(MapEventActs, AGuestIsMadeFromTheRecordAndPlacedAtTheEventOrTheNearestFreeCell)
{
    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    // The second value 0 asks for a guest instead of a party member. The third value 1 takes the
    // event's cell (3, 2), so the two zeros after it are not used, and the last value says whether
    // the guest joins after the clear.
    Run(EACT_PUTFRIEND, {0, 0, 1, 0, 0, 1});
    ASSERT_EQ(GuestAllies().size(), 1u);
    cFriend& guest = GuestAllies().front();
    EXPECT_EQ(UnitAt(3, 2), &guest);
    EXPECT_EQ(guest.m_bGuest, 1);
    EXPECT_EQ(guest.m_bJoinAfterClear, 1);
    EXPECT_EQ(guest.m_bPlaced, 1);
    EXPECT_EQ(guest.m_bForcedPlace, 1);
    // The values must be computed before HP is filled up. The check for more than 0 that follows
    // keeps two untouched zeros from passing as equal.
    EXPECT_EQ(guest.m_Param[PARAM_HP].m_nCurrent, guest.m_Param[PARAM_HP].m_nValue);
    EXPECT_GT(guest.m_Param[PARAM_HP].m_nValue, 0);
    // The party is not touched.
    for (const cFriend& unit : PartyRoster())
        EXPECT_EQ(unit.m_nClass, 0);

    Run(EACT_PUTFRIEND, {1, 0, 1, 0, 0, 0});
    ASSERT_EQ(GuestAllies().size(), 2u);
    cFriend& second = GuestAllies().back();
    EXPECT_EQ(second.m_bJoinAfterClear, 0);
    EXPECT_EQ(UnitAt(second.m_nMapX, second.m_nMapY), &second);
    // The first guest holds the event's cell (3, 2), so the second has to stand one step beside
    // it.
    EXPECT_EQ(std::abs(second.m_nMapX - 3) + std::abs(second.m_nMapY - 2), 1);
    // The first guest is still where it was: the list kept it in place.
    EXPECT_EQ(UnitAt(3, 2), &guest);
    EXPECT_EQ(Scene().m_listAllies.size(), 2u);
}

TEST_F(MapEventActs, AnAllyOutsideTheMapIsNotMade)
{
    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    // The map is 8 cells wide with columns 0 to 7, so 8 is the first column outside it. The next
    // call tries the row above the map.
    EXPECT_EQ(Run(EACT_PUTFRIEND, {0, 0, 0, 8, 1, 0}), 1);
    EXPECT_EQ(Run(EACT_PUTFRIEND, {0, 0, 0, 1, -1, 0}), 1);
    EXPECT_TRUE(GuestAllies().empty());
    EXPECT_TRUE(Scene().m_listAllies.empty());
}

TEST_F(MapEventActs, AGuestWithNoFreeCellIsNotKept)
{
    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    // Four cells for four allies leave no room anywhere, so even the search for the nearest free
    // cell fails. The guest made for the attempt must then be gone from the guest list, and the
    // scene's allies stay at four.
    SetMap({"..", ".."});
    AddAlly(0, 0, 0, 0);
    AddAlly(1, 1, 1, 0);
    AddAlly(2, 0, 0, 1);
    AddAlly(3, 1, 1, 1);
    EXPECT_EQ(Run(EACT_PUTFRIEND, {0, 0, 0, 1, 1, 1}), 1);
    EXPECT_TRUE(GuestAllies().empty());
    EXPECT_EQ(Scene().m_listAllies.size(), 4u);
}

TEST_F(MapEventActs, TheMapSceneStartsWithNoGuests)
{
    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    // A guest must exist first, or the empty list after Init would prove nothing.
    Run(EACT_PUTFRIEND, {0, 0, 1, 0, 0, 1});
    ASSERT_EQ(GuestAllies().size(), 1u);
    for (const char* szImage : {"image\\MapChip.*", "image\\Event.*", "image\\Word.*"})
        DDStubAddImage(szImage, 256, 256);
    Stage.m_nBack = 0;
    Stage.m_nBgm = 0;
    // Two entries are needed so that start group 1 names an existing one.
    Stage.m_vecGroupPos.resize(2);
    Stage.m_nStartGroup = 1;
    Stage.m_vecPutEnemy.clear();
    Scene().Init();
    EXPECT_TRUE(GuestAllies().empty());
}

// ---------------------------------------------------------------------------
// Start position
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, TheStartPositionChangesOnlyBeforeTheStage)
{
    Stage.m_vecGroupPos.resize(3);
    Stage.m_vecGroupPos[2].m_nCenterX = 6;
    Stage.m_vecGroupPos[2].m_nCenterY = 4;
    Stage.m_vecGroupPos[2].m_vecPos = {{6, 4}, {6, 5}};
    Stage.m_nStartGroup = 1;
    // Points into the vector, so it is taken after the resize, which may move the elements.
    Scene().m_pStartGroup = &Stage.m_vecGroupPos[1];

    // The timing is not yet the one before the stage. The request is refused, the index and the
    // pointer both stay at group 1, and test play shows the message.
    bTestPlay = 1;
    Run(EACT_CHANGESTARTPOS, {2});
    EXPECT_EQ(Stage.m_nStartGroup, 1);
    EXPECT_EQ(Scene().m_pStartGroup, &Stage.m_vecGroupPos[1]);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "イベントエラー！\n「初期位置の変更」は「ステージ開始前」のみ有効です。");

    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    // The index and the pointer have to change together, and the cursor goes to the new group's
    // centre.
    EXPECT_EQ(Run(EACT_CHANGESTARTPOS, {2}), 1);
    EXPECT_EQ(Stage.m_nStartGroup, 2);
    EXPECT_EQ(Scene().m_pStartGroup, &Stage.m_vecGroupPos[2]);
    const CURSOR_ENTRY& cursor = *GameCursor().GetCurrent();
    EXPECT_EQ(cursor.nCellX, 6);
    EXPECT_EQ(cursor.nCellY, 4);
    // The box list was not cleared, so still 1 means that the successful call showed nothing.
    EXPECT_EQ(m_Boxes.Texts().size(), 1u);
    // A group the stage does not hold is refused quietly.
    Run(EACT_CHANGESTARTPOS, {3});
    // The stage has the groups 0 to 2, so 3 is one past the end and the earlier choice remains.
    EXPECT_EQ(Stage.m_nStartGroup, 2);
}

// ---------------------------------------------------------------------------
// Event variable, map chips, event graphic
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, TheEventsVariableTakesTheOperationAndItsBounds)
{
    struct CASE
    {
        int32_t nStart;
        int32_t nOp;
        int32_t nOperand;
        int32_t nAfter;
    };
    // Division by 0 leaves the value as it was, and 250 percent of 10 is 25. Results are held
    // between -999999 and 999999: 999000 * 2 = 1998000 becomes 999999, and -999000 - 5000 =
    // -1004000 becomes -999999.
    const CASE cases[] = {
        {4, EACT_OP_ADD, 3, 7},
        {4, EACT_OP_SET, -9, -9},
        {10, EACT_OP_DIV, 0, 10},
        {10, EACT_OP_MOD, 4, 2},
        {10, EACT_OP_PERCENT, 250, 25},
        {999000, EACT_OP_MUL, 2, 999999},
        {-999000, EACT_OP_SUB, 5000, -999999},
    };
    // A marker text, which must survive: changing the event's own variable does not write this
    // keyword.
    SetPartyKeyword(KEYWORD_AFTER, "前");
    for (const CASE& c : cases) {
        m_Event.m_nEventVal = c.nStart;
        EXPECT_EQ(Run(EACT_CREASEEVENTVAL, {c.nOp, c.nOperand}), 1);
        EXPECT_EQ(m_Event.m_nEventVal, c.nAfter) << c.nStart << " op " << c.nOp;
    }
    EXPECT_EQ(Keyword(KEYWORD_AFTER), "前");
}

// One row: the event's cell, the action's integers and the map expected afterwards. The integers
// are the area, whether only one land is replaced, that land, the new land and, for area 6, the
// group.
struct CHIP_CASE
{
    int32_t nEventX;
    int32_t nEventY;
    std::vector<int32_t> values;
    std::vector<std::string> rows;
};

TEST_F(MapEventActs, MapChipsChangeInTheirAreaAndNeighboursPastTheEdgeAreNoCells)
{
    const std::vector<std::string> start = {"..f.", "f..f", "...."};
    const CHIP_CASE cases[] = {
        {1, 1, {0, 0, 0, 3}, {"~~~~", "~~~~", "~~~~"}},
        {1, 1, {0, 1, 1, 3}, {"..~.", "~..~", "...."}},  // only the forest
        {1, 1, {1, 0, 0, 2}, {"..f.", "f#.f", "...."}},
        {1, 1, {2, 0, 0, 2}, {".#f.", "f..f", "...."}},
        {1, 1, {3, 0, 0, 2}, {"..f.", "f..f", ".#.."}},
        {1, 1, {4, 0, 0, 2}, {"..f.", "#..f", "...."}},
        {1, 1, {5, 0, 0, 2}, {"..f.", "f.#f", "...."}},
        {2, 1, {5, 1, 0, 2}, {"..f.", "f..f", "...."}},  // the right neighbour is forest, not plain
        {2, 0, {2, 0, 0, 2}, {"..f.", "f..f", "...."}},  // above row 0
        {2, 2, {3, 0, 0, 2}, {"..f.", "f..f", "...."}},  // below the last row
        {0, 1, {4, 0, 0, 2}, {"..f.", "f..f", "...."}},  // left of column 0
        {3, 1, {5, 0, 0, 2}, {"..f.", "f..f", "...."}},  // right of the last column
        {3, 0, {2, 0, 0, 2}, {"..f.", "f..f", "...."}},
        {0, 2, {3, 0, 0, 2}, {"..f.", "f..f", "...."}},
        {1, 1, {6, 0, 0, 3, 1}, {"..f.", "f..f", "~~.."}},
        {1, 1, {7, 0, 0, 3}, {"..f.", "f..f", "...."}},
    };
    Stage.m_vecGroupPos.resize(2);
    // The third position lies outside the map of 4 by 3 cells and has to be skipped while the two
    // before it are changed.
    Stage.m_vecGroupPos[1].m_vecPos = {{0, 2}, {1, 2}, {9, 9}};
    for (const CHIP_CASE& c : cases) {
        // Each row starts from the same map, because the action before it may have changed the
        // chips.
        SetMap(start);
        m_Event.m_nX = c.nEventX;
        m_Event.m_nY = c.nEventY;
        EXPECT_EQ(Run(EACT_CHANGEMAPCHIP, c.values), 1);
        // Areas 1 to 5 are the event's cell and those above, below, left and right of it. Columns
        // need their own check: right of (3, 1) the running index would be 1 * 4 + 4 = 8, which is
        // cell (0, 2) and must not change.
        EXPECT_EQ(ChipRows(), c.rows) << "area " << c.values[0] << " at " << c.nEventX << "," << c.nEventY;
    }
}

TEST_F(MapEventActs, TheRunningPageTakesTheNewGraphic)
{
    m_Event.m_vecPage.resize(2);
    // Taken after the resize, since the pointer refers to an element of the page list. Only the
    // page it names may get the new graphic.
    Scene().m_pPage = &m_Event.m_vecPage[1];
    Run(EACT_CHANGEEVENTPIC, {42});
    EXPECT_EQ(m_Event.m_vecPage[1].m_nGraphic, 42);
    EXPECT_EQ(m_Event.m_vecPage[0].m_nGraphic, 0);
}

// ---------------------------------------------------------------------------
// Status through the map
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, StatusChangesEveryMatchedUnit)
{
    cFriend* lpAllen = AddAlly(0, 0, 1, 1);
    cEnemy* lpGoblin = AddEnemy(0, 0, 2, 1, 1);
    lpAllen->m_Param[PARAM_HP].m_nCurrent = 5;
    lpGoblin->m_Param[PARAM_HP].m_nCurrent = 6;
    Match({lpAllen, lpGoblin});
    // Everything left at 0 means that the action works on HP of the matched units with the
    // constant as its operand. The additions are 5 + 3 = 8 for the ally and 6 + 3 = 9 for the
    // enemy.
    std::vector<int32_t> values(16, 0);
    values[STATUS_OPERATOR] = EACT_OP_ADD;
    values[STATUS_CONSTANT] = 3;
    EXPECT_EQ(Run(EACT_STATUS, values), 1);
    EXPECT_EQ(lpAllen->m_Param[PARAM_HP].m_nCurrent, 8);
    EXPECT_EQ(lpGoblin->m_Param[PARAM_HP].m_nCurrent, 9);
}

TEST_F(MapEventActs, AUnitOperandWithTwoUnitsChangesNoneAndATestPlaySaysSoOnce)
{
    cFriend* lpAllen = AddAlly(0, 0, 1, 1);
    cFriend* lpRina = AddAlly(1, 1, 2, 1);
    lpAllen->m_Param[PARAM_HP].m_nCurrent = 5;
    lpRina->m_Param[PARAM_HP].m_nCurrent = 6;
    Match({lpAllen, lpRina});
    std::vector<int32_t> values(16, 0);
    // Kind 2 takes the right side from a unit's parameter. With two matched units it is not clear
    // whose value is meant, so neither is changed.
    values[STATUS_OPERAND_KIND] = 2;
    values[STATUS_OPERAND_PARAM] = PARAM_SP;
    for (int bTest : {0, 1}) {
        bTestPlay = bTest;
        m_Boxes.Clear();
        EXPECT_EQ(Run(EACT_STATUS, values), 1);
        EXPECT_EQ(lpAllen->m_Param[PARAM_HP].m_nCurrent, 5);
        EXPECT_EQ(lpRina->m_Param[PARAM_HP].m_nCurrent, 6);
        // One box for the whole action, although two units matched, and none outside test play.
        ASSERT_EQ(m_Boxes.Texts().size(), bTest ? 1u : 0u);
        if (bTest) {
            EXPECT_EQ(m_Boxes.Texts()[0],
                      "ステータスの操作に失敗しました。\n式の右辺が「キャラ」の場合、キャラが複数だと必ず失敗します。");
        }
    }
}

TEST_F(MapEventActs, AUnitLeftWithTooLittleSpForItsMainSkillFallsBackToItsNormalAttack)
{
    const int32_t nSavedMode = System.m_nBattleMode;
    System.m_nBattleMode = 1;
    cFriend* lpAllen = AddAlly(0, 0, 1, 1);
    const int nAttack = Give(*lpAllen, LIST_SWORD, 1);
    const int nCostly = Give(*lpAllen, LIST_SWORD, 5);  // costs 5 SP
    // The costly skill becomes the main one, so that a later fallback to the normal attack is a
    // visible change.
    ASSERT_EQ(SetMainSkill(*lpAllen, LIST_SWORD, nCostly), 1);
    lpAllen->m_Param[PARAM_SP].m_nValue = 20;
    lpAllen->m_Param[PARAM_SP].m_nCurrent = 6;
    Match({lpAllen});
    std::vector<int32_t> values(16, 0);
    values[STATUS_LEFT_PARAM] = PARAM_SP;
    values[STATUS_OPERATOR] = EACT_OP_ADD;
    values[STATUS_CONSTANT] = 4;
    // 6 + 4 = 10 SP still pays for the skill's 5, so the main skill stays.
    Run(EACT_STATUS, values);
    ASSERT_NE(GetMainSkill(*lpAllen), nullptr);
    EXPECT_EQ(GetMainSkill(*lpAllen)->m_nSkill, 5);
    values[STATUS_OPERATOR] = EACT_OP_SUB;
    values[STATUS_CONSTANT] = 7;
    // 10 - 7 = 3 SP no longer covers the cost of 5, and the main skill changes back to the normal
    // attack within the same action.
    Run(EACT_STATUS, values);
    EXPECT_EQ(lpAllen->m_Param[PARAM_SP].m_nCurrent, 3);
    ASSERT_NE(GetMainSkill(*lpAllen), nullptr);
    EXPECT_EQ(GetMainSkill(*lpAllen)->m_nSkill, 1);
    EXPECT_EQ(GetMainSkillIndex(*lpAllen), nAttack);
    System.m_nBattleMode = nSavedMode;
}

TEST_F(MapEventActs, AVariableStatusRunsOnceWhateverTheEventMatched)
{
    // Two units match, but the left side is a variable. Running once gives 1 + 5 = 6; once per
    // unit would give 11.
    Match({AddAlly(0, 0, 1, 1), AddAlly(1, 1, 2, 1)});
    CurrentParty().m_vecCommonVal.At(3) = 1;
    std::vector<int32_t> values(16, 0);
    values[STATUS_LEFT_SIDE] = 1;
    values[STATUS_LEFT_VAR] = 3;
    values[STATUS_OPERATOR] = EACT_OP_ADD;
    values[STATUS_CONSTANT] = 5;
    Run(EACT_STATUS, values);
    EXPECT_EQ(CurrentParty().m_vecCommonVal.At(3), 6);
}

// ---------------------------------------------------------------------------
// Learned skills
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, OnlyMatchedAlliesLearnAndSkillNamesTheSkill)
{
    cFriend* lpAllen = AddAlly(0, 0, 1, 1);
    cEnemy* lpGoblin = AddEnemy(0, 0, 2, 1, 1);
    // The enemy comes first, so the action must pass over it and go on to the ally.
    Match({lpGoblin, lpAllen});
    const int nSkill = 3;  // "応急手当", category 1 (symbol 2), needs no sense
    EXPECT_EQ(Run(EACT_ACQUIRESKILL, {LIST_SWORD, nSkill}), 1);
    auto holds = [nSkill](const cChara& unit) {
        for (const cAcqSkill& entry : unit.m_vecAcqSkill.At(LIST_SWORD))
            if (entry.m_nSkill == nSkill)
                return true;
        return false;
    };
    EXPECT_TRUE(holds(*lpAllen));
    EXPECT_FALSE(holds(*lpGoblin));
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "#P2応急手当");

    // Emptied so that a name written by the second call would show. With only an enemy matched
    // nobody learns, and the keyword must stay empty.
    SetPartyKeyword(KEYWORD_SKILL, "");
    Match({lpGoblin});
    Run(EACT_ACQUIRESKILL, {LIST_SWORD, nSkill});
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "");
}

// The action taught twice: a list that forbids a second copy of a skill
// keeps one, a list that allows several takes the second too.
TEST_F(MapEventActs, ASecondCopyIsLearnedOnlyWhereTheListAllowsIt)
{
    const int nSkill = 3;
    for (int bSeveral : {0, 1}) {
        // The switch belongs to the list and not to the unit. Each round uses another ally on
        // another cell, so that nothing learned in the first round counts in the second.
        ListAt(LIST_SWORD).m_bSameKind = bSeveral;
        cFriend* lpUnit = AddAlly(bSeveral, 0, 1 + bSeveral, 1);
        // Counts the skill in the acquired list and in the reserve together, so the total does not
        // depend on which of the two received it.
        auto copies = [lpUnit, nSkill] {
            int n = 0;
            for (const VECTOR_CLASS<cAcqSkill>* lpEntries :
                 {&lpUnit->m_vecAcqSkill.At(LIST_SWORD), &lpUnit->m_vecReserve.At(LIST_SWORD)})
                for (const cAcqSkill& entry : *lpEntries)
                    n += entry.m_nSkill == nSkill ? 1 : 0;
            return n;
        };
        ASSERT_EQ(copies(), 0);
        Match({lpUnit});
        Run(EACT_ACQUIRESKILL, {LIST_SWORD, nSkill});
        Run(EACT_ACQUIRESKILL, {LIST_SWORD, nSkill});
        EXPECT_EQ(copies(), bSeveral ? 2 : 1) << "several allowed: " << bSeveral;
    }
}

// ---------------------------------------------------------------------------
// Party actions and the stage's end
// ---------------------------------------------------------------------------

TEST_F(MapEventActs, PartyKindsRunTheCommonHandlersAndFinish)
{
    // A known starting amount, so the action's 25 has to give 35.
    SetPartyValue(VAL_MONEY, 10);
    EXPECT_EQ(Run(EACT_CREASESALT, {25}), 1);
    EXPECT_EQ(CurrentParty().GetMoney(), 35);
    EXPECT_EQ(Run(EACT_CREASEGVAL, {4, EACT_OP_SET, 8}), 1);
    EXPECT_EQ(CurrentParty().m_vecCommonVal.At(4), 8);
    EXPECT_EQ(Run(EACT_CREASESTOCK, {LIST_MAGIC, 3, 1}), 1);
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_MAGIC, 3), 1);
    EXPECT_EQ(Run(EACT_ADDSHOPSKILL, {LIST_MAGIC, 3, 1, 0}), 1);
    EXPECT_EQ(Run(EACT_GETRANDOMSKILL, {LIST_MAGIC, 50, 60, 0, 1}), 1);
    EXPECT_EQ(Run(EACT_CHANGEFRIENDSHOP, {1, 1}), 1);
    EXPECT_EQ(CurrentParty().m_vecRecruit.size(), 1u);
    EXPECT_EQ(Run(EACT_CHANGEPARTY, {1, 1}), 1);
    EXPECT_EQ(PartyRoster()[0].m_szName, "リナ");
}

TEST_F(MapEventActs, AMemberLeavingThePartyLeavesItsCell)
{
    cFriend* lpLeader = AddAlly(0, 0, 1, 1);
    lpLeader->m_bLeader = 1;
    cFriend* lpSecond = AddAlly(1, 0, 2, 1);
    // Asks for five members to leave, more than there are. The second ally loses its class and its
    // cell, while the one marked as leader stays in the party and on the map.
    Run(EACT_CHANGEPARTY, {0, -5});
    EXPECT_EQ(UnitAt(2, 1), nullptr);
    EXPECT_EQ(lpSecond->m_nClass, 0);
    EXPECT_EQ(UnitAt(1, 1), lpLeader);
    EXPECT_EQ(lpLeader->m_nClass, CLASS_FIGHTER);
}

TEST_F(MapEventActs, StageEndActionsLeaveTheirStopCodes)
{
    EXPECT_EQ(Run(EACT_STAGECLEAR, {}), 1);
    EXPECT_EQ(Scene().m_nStopCode, 1);
    EXPECT_EQ(Run(EACT_GAMEOVER, {}), 1);
    EXPECT_EQ(Scene().m_nStopCode, 2);

    // Back to 0, so that the refused action below can be seen to leave no code of its own.
    Scene().m_nStopCode = 0;
    bTestPlay = 1;
    EXPECT_EQ(Run(EACT_GOBACK, {}), 1);
    EXPECT_EQ(Scene().m_nStopCode, 0);
    EXPECT_EQ(CurrentParty().m_bBackFromStage, 0);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "イベントエラー！\n「引き返す」は「ステージ開始前」のみ有効です。");

    Scene().m_nTiming = TIMING_BEFORE_STAGE;
    EXPECT_EQ(Run(EACT_GOBACK, {}), 1);
    EXPECT_EQ(Scene().m_nStopCode, 3);
    // The party flag is set together with stop code 3; the refused attempt before left it at 0.
    EXPECT_EQ(CurrentParty().m_bBackFromStage, 1);
}

}  // namespace

}  // namespace mapeventacts_test
