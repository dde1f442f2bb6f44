// The placement menu and the map menu with their pages, driven by scripted buttons: placing on start cells only, swapping, taking off, the rules window's rows, going back, and menus whose entries are all switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Input.h"
#include "game/event/tests/EventWorld.h"
#include "game/scenes/ReadyScene.h"

namespace map_menus_test {

namespace {

// Drives a map scene frame by frame with scripted input and checks where it ends up: state and
// sub-state, cursor memory, units on cells, drawn text and sounds. A test writes a state number
// straight into the scene, so the values here must match the scene's own; sub-state 0 then opens
// the page on the next frame. Scene, stage, roster, cursor and system settings are shared objects,
// so the fixture prepares them before a test and puts the cursor and the settings back afterwards.
enum
{
    STATE_PLACEMENT_MENU = 1,
    STATE_PLACE = 2,
    STATE_SWAP = 3,
    STATE_REMOVE = 4,
    STATE_RULES = 6,
    STATE_GO_BACK = 8,
    STATE_TURN_MENU = 17,
    STATE_RULES_FROM_TURN_MENU = 19,
    STATE_FADE_OUT = 36,
};

// Button values are bits, not ordinals: button 3 is 4, as the stock view test uses it.
constexpr uint16_t B1 = 1;
constexpr uint16_t B2 = 2;

class MapMenus : public EventWorld
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the cursor and the settings are saved, so the copies hold
        // the state it left; TearDown mirrors this and restores them before the base tears down.
        EventWorld::SetUp();
        m_Cursor = GameCursor();
        m_System.CopyFrom(System);
        GameCursor().ResetMemory();
        for (cFriend& unit : PartyRoster())
            unit.m_nClass = 0;
        // Start cells (1, 1) to (4, 1); (0, 0) is no start cell.
        Stage.m_vecGroupPos.resize(3);
        Stage.m_vecGroupPos[1].m_vecPos = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
        Stage.m_vecGroupPos[2].m_nCenterX = 6;
        Stage.m_vecGroupPos[2].m_nCenterY = 5;
        Stage.m_vecGroupPos[2].m_vecPos = {{6, 5}};
        // Taken after the resize above. Growing the group list later could move its elements and
        // leave this pointer stale.
        Scene().m_pStartGroup = &Stage.m_vecGroupPos[1];
        // The rules window builds its rows from these three lists, so a test must start with them
        // empty for its row numbers to hold.
        Stage.m_vecWinCond.clear();
        Stage.m_vecLoseCond.clear();
        Stage.m_vecOtherCond.clear();
    }
    void TearDown() override
    {
        Stage.m_vecWinCond.clear();
        Stage.m_vecLoseCond.clear();
        Stage.m_vecOtherCond.clear();
        System.CopyFrom(m_System);
        GameCursor() = m_Cursor;
        EventWorld::TearDown();
    }

    // A roster ally in slot nSlot that stands nowhere yet.
    cFriend* RosterAlly(int nSlot, int nAlly)
    {
        cFriend& unit = PartyRoster().At(nSlot);
        // The assignment overwrites the whole slot, so the set-up and the cleared placement flag
        // have to follow it.
        unit = FriendTable.At(nAlly);
        SetupForGame(unit);
        unit.m_bPlaced = 0;
        return &unit;
    }
    // Skips whatever a menu does on the way into a page. A test that needs a cursor entry beneath
    // the page, or a return state, must supply it itself.
    void Enter(int nState, int nStep = 0)
    {
        Scene().m_nState = nState;
        Scene().m_nSubState = nStep;
    }
    void Frames(const std::vector<SCRIPT_FRAME>& script) { RunSceneFrames(Scene(), script, static_cast<int>(script.size())); }
    // Button presses with a released frame after each.
    void Press(std::initializer_list<uint16_t> buttons) { Frames(PressButtons(buttons)); }
    // A script frame holds the direction first and the buttons second. The released frame lets the
    // next key count as a new press.
    void Key(uint16_t wDir) { Frames({{wDir, 0}, {0, 0}}); }
    // Sets the cell without a key press, so no cursor sound (0) enters the recorded list.
    void CursorTo(int x, int y) { Scene().SetCursorCell(*GameCursor().GetCurrent(), x, y); }
    int Row() const { return GameCursor().GetCurrent()->nCellY; }
    // The reference points into the list, and a further AddCond on the same list may move its
    // elements; fill in the fields before adding the next one.
    cEndCond& AddCond(VECTOR_CLASS<cEndCond>& list, int nTarget, const char* szText)
    {
        cEndCond& cond = list.emplace_back();
        cond.m_nTarget = nTarget;
        cond.m_szText = szText;
        return cond;
    }

    // Lives as long as the fixture, so the sequences compared at the end of a test cover the test
    // from its beginning.
    SoundRecorder m_Sounds;
    CURSOR_CLASS m_Cursor;
    cSystem m_System;
};

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

TEST_F(MapMenus, PlacingTakesStartCellsOnlyAndAnAllyOnTheCellMakesWay)
{
    cFriend* lpFirst = RosterAlly(0, 0);
    cFriend* lpSecond = RosterAlly(1, 1);
    // Stands for the entry of the menu that would have led here; the page puts its own cursor on
    // top.
    GameCursor().PushMemory(0);
    Enter(STATE_PLACE);
    // No opening frame is needed: this one press both opens the page and chooses the unit, leading
    // to sub-state 2, the choice of a cell.
    Press({B1});  // roster slot 0
    EXPECT_EQ(Scene().m_nSubState, 2);
    EXPECT_EQ(Scene().m_pRosterUnit, lpFirst);

    CursorTo(0, 0);
    Press({B1});
    EXPECT_EQ(lpFirst->m_bPlaced, 0);
    CursorTo(1, 1);
    Press({B1});
    EXPECT_EQ(lpFirst->m_bPlaced, 1);
    EXPECT_EQ(UnitAt(1, 1), lpFirst);

    Press({B2});  // back to the roster, on to slot 1
    EXPECT_EQ(Scene().m_nSubState, 1);
    Key(CURSOR_KEY_RIGHT);
    Press({B1});
    ASSERT_EQ(Scene().m_pRosterUnit, lpSecond);
    CursorTo(1, 1);
    Press({B1});
    EXPECT_EQ(UnitAt(1, 1), lpSecond);
    EXPECT_EQ(lpFirst->m_bPlaced, 0);
    // The same unit chosen again for another start cell moves there.
    CursorTo(3, 1);
    // Placing leaves the page in the choice of a cell with the unit still chosen, so a further
    // press moves it without a return to the roster.
    Press({B1});
    EXPECT_EQ(UnitAt(3, 1), lpSecond);
    EXPECT_EQ(UnitAt(1, 1), nullptr);
    // In order: choose 1, refused cell 3, place 1, back 2, cursor right 0, choose 1, place 1, move
    // 1.
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{1, 3, 1, 2, 0, 1, 1, 1}));
}

TEST_F(MapMenus, AUnitPlacedByAnEventCanNeitherBeChosenSwappedNorTakenOff)
{
    cFriend* lpForced = AddAlly(0, 0, 2, 1);
    lpForced->m_bForcedPlace = 1;
    cFriend* lpFree = AddAlly(1, 1, 1, 1);
    GameCursor().PushMemory(0);
    Enter(STATE_PLACE);
    Press({B1});
    EXPECT_EQ(Scene().m_nSubState, 1);

    Enter(STATE_REMOVE);
    // Lets the page open before CursorTo, so that the cell is set on the cursor the page works
    // with.
    Frames({{0, 0}});
    CursorTo(2, 1);
    Press({B1});
    EXPECT_EQ(UnitAt(2, 1), lpForced);
    CursorTo(1, 1);
    Press({B1});
    EXPECT_EQ(UnitAt(1, 1), nullptr);
    EXPECT_EQ(lpFree->m_bPlaced, 0);

    Enter(STATE_SWAP);
    Frames({{0, 0}});
    CursorTo(2, 1);
    Press({B1});
    EXPECT_EQ(Scene().m_nSubState, 1);
    // Refused in the roster 3, refused when taking off 3, the free ally taken off 1, refused as
    // the first cell of a swap 3.
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{3, 3, 1, 3}));
}

TEST_F(MapMenus, SwappingExchangesTwoStartCellsAndRefusesOthers)
{
    cFriend* a = AddAlly(0, 0, 1, 1);
    cFriend* b = AddAlly(1, 1, 2, 1);
    cEnemy* lpEnemy = AddEnemy(0, 0, 4, 1, 1);
    GameCursor().PushMemory(0);
    Enter(STATE_SWAP);
    Frames({{0, 0}});
    CursorTo(1, 1);
    Press({B1});
    ASSERT_EQ(Scene().m_nSubState, 2);
    CursorTo(4, 1);  // an enemy's start cell is no place for a swap
    Press({B1});
    // A refused second cell keeps the first one chosen, which is why (2, 1) can still complete the
    // swap below.
    EXPECT_EQ(Scene().m_nSubState, 2);
    CursorTo(0, 0);  // nor is a cell outside the start group
    Press({B1});
    CursorTo(2, 1);
    Press({B1});
    EXPECT_EQ(Scene().m_nSubState, 1);
    EXPECT_EQ(UnitAt(1, 1), b);
    EXPECT_EQ(UnitAt(2, 1), a);
    // Cell and unit refer to each other; both sides must change in a swap, so the unit's own
    // coordinates are checked besides the map.
    EXPECT_EQ(a->m_nMapX, 2);
    EXPECT_EQ(b->m_nMapX, 1);
    // The cursor stays on the second cell.
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 2);
    EXPECT_EQ(UnitAt(4, 1), lpEnemy);

    // A swap onto an empty start cell moves the ally; onto itself changes nothing.
    Press({B1});
    CursorTo(3, 1);
    Press({B1});
    EXPECT_EQ(UnitAt(3, 1), a);
    EXPECT_EQ(UnitAt(2, 1), nullptr);
    // The first press picks (3, 1), the second swaps it with itself. An exchange that cleared the
    // old cell after filling the new one would lose the ally here.
    Press({B1, B1});
    EXPECT_EQ(UnitAt(3, 1), a);
    EXPECT_EQ(a->m_bPlaced, 1);
}

// ---------------------------------------------------------------------------
// The party values under the menus
// ---------------------------------------------------------------------------

// Each value marked to be shown, in table order, two blanks apart, in a
// window at (16, 460): the placement menu, its place page and the map menu.
TEST_F(MapMenus, TheValuesMarkedToBeShownAreDrawnAtTheFootOfTheMenus)
{
    Database.m_vecPtVal[VAL_MONEY].m_szName = "資金";
    Database.m_vecPtVal[VAL_MONEY].m_bShowStatus = 1;
    Database.m_vecPtVal[VAL_SCOUT].m_bShowStatus = 0;  // "名声" is not shown
    Database.m_vecPtVal[VAL_DIFFICULTY].m_bShowStatus = 1;
    SetPartyValue(VAL_MONEY, 1500);
    // Given a value although it is hidden, so that ignoring the flag would show up in the drawn
    // text.
    SetPartyValue(VAL_SCOUT, 40);
    SetPartyValue(VAL_DIFFICULTY, 3);
    RosterAlly(0, 0);
    struct PAGE
    {
        const char* szName;
        int nState;
    };
    for (const PAGE& page : {PAGE{"placement menu", STATE_PLACEMENT_MENU}, PAGE{"place page", STATE_PLACE},
                             PAGE{"map menu", STATE_TURN_MENU}}) {
        GameCursor().ResetMemory();
        GameCursor().PushMemory(0);
        Enter(page.nState);
        // Drops what the previous page drew; otherwise its line would be counted again.
        ClearDrawn();
        Frames({{0, 0}});
        ASSERT_EQ(Scene().m_nState, page.nState) << page.szName;
        std::vector<std::string> shown;
        for (const std::string& strLine : TextLines(FONT_TEXT))
            if (strLine.find("資金") != std::string::npos || strLine.find("名声") != std::string::npos)
                shown.push_back(strLine);
        // Checked before shown[0] is read, which would be out of range on an empty list.
        // Continuing instead of asserting lets the remaining pages still be tested.
        if (shown.size() != 1u) {
            ADD_FAILURE() << page.szName << ": " << shown.size() << " lines of party values in "
                          << ::testing::PrintToString(TextLines(FONT_TEXT));
            continue;
        }
        // A recorded line begins with x, a comma and y, and its text follows the first colon.
        // std::stoi stops at the first character that is no digit, so "20,464:" would give 20, and
        // 464 from behind the comma.
        const std::string strText = shown[0].substr(shown[0].find(':') + 1);
        EXPECT_EQ(strText, "資金 1500G  難易度 3") << page.szName;
        // In the window at (16, 460): its text a little inside it.
        const int x = std::stoi(shown[0]);
        const int y = std::stoi(shown[0].substr(shown[0].find(',') + 1));
        EXPECT_GE(x, 16) << page.szName;
        EXPECT_LT(x, 40) << page.szName;
        EXPECT_GE(y, 440) << page.szName;
        EXPECT_LT(y, 480) << page.szName;
    }
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

TEST_F(MapMenus, AMenuChoiceCountsOnlyTheEnabledEntriesAndTheRulesRememberWhereTheyOpened)
{
    System.m_PlaceCmd.At(0).m_bEnable = 0;
    Enter(STATE_PLACEMENT_MENU);
    Press({B1});  // row 0 is the swap entry now
    EXPECT_EQ(Scene().m_nState, STATE_SWAP);
    // One entry for the menu, pushed when it opened, and one for the swap page.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 2);
    GameCursor().ResetMemory();
    Enter(STATE_PLACEMENT_MENU);
    for (int i = 0; i < 3; ++i)
        Key(CURSOR_KEY_DOWN);
    Press({B1});  // row 3: the rules
    EXPECT_EQ(Scene().m_nState, STATE_RULES);
    EXPECT_EQ(Scene().m_nReturnState, STATE_PLACEMENT_MENU);
    // Step 1 instead of 0 resumes the menu without opening it a second time.
    EXPECT_EQ(Scene().m_nReturnStep, 1);

    GameCursor().ResetMemory();
    Enter(STATE_TURN_MENU);
    Key(CURSOR_KEY_DOWN);
    Press({B1});
    EXPECT_EQ(Scene().m_nState, STATE_RULES_FROM_TURN_MENU);
    EXPECT_EQ(Scene().m_nReturnState, STATE_TURN_MENU);
    Press({B2});  // the rules window goes back to the map menu
    EXPECT_EQ(Scene().m_nState, STATE_TURN_MENU);
    EXPECT_EQ(Scene().m_nSubState, 1);
}

TEST_F(MapMenus, AMenuWithEveryEntrySwitchedOffIgnoresButtonOne)
{
    // Both menus are emptied in the shared settings; TearDown brings the entries back from the
    // saved copy.
    for (cCmd& cmd : System.m_PlaceCmd)
        cmd.m_bEnable = 0;
    for (cCmd& cmd : System.m_MapCmd)
        cmd.m_bEnable = 0;
    Enter(STATE_PLACEMENT_MENU);
    Press({B1});
    EXPECT_EQ(Scene().m_nState, STATE_PLACEMENT_MENU);
    Enter(STATE_TURN_MENU);
    Press({B1});
    EXPECT_EQ(Scene().m_nState, STATE_TURN_MENU);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
    // Not even the refusal sound (3) is played: with no entry to choose, the press is ignored
    // rather than refused.
    EXPECT_TRUE(m_Sounds.Numbers().empty());
}

// ---------------------------------------------------------------------------
// Rules window
// ---------------------------------------------------------------------------

TEST_F(MapMenus, TheRulesCursorPassesOverRowsWithoutATextBothWays)
{
    // The window has rows 0 to 17, and the texts of the three lists start six rows apart, at 1, 7
    // and 13. Two win texts and one lose text therefore fill rows 1, 2 and 7.
    AddCond(Stage.m_vecWinCond, 0, "全滅させる");
    AddCond(Stage.m_vecWinCond, 4, "城に着く");
    AddCond(Stage.m_vecLoseCond, 0, "主人公の死亡");
    Scene().m_nReturnState = STATE_PLACEMENT_MENU;
    Enter(STATE_RULES);
    Frames({{0, 0}});
    EXPECT_EQ(Row(), 1);  // row 0 is a heading
    Key(CURSOR_KEY_UP);   // up past row 0, round through 17 .. 8
    EXPECT_EQ(Row(), 7);
    Key(CURSOR_KEY_DOWN);  // down past 8 .. 17 and 0
    EXPECT_EQ(Row(), 1);
    Key(CURSOR_KEY_DOWN);
    EXPECT_EQ(Row(), 2);
    Key(CURSOR_KEY_DOWN);
    EXPECT_EQ(Row(), 7);
    // The drawn position must follow the row even after a jump: 104 + 16 * 7 = 216.
    EXPECT_EQ(GameCursor().GetCurrent()->nDrawY, 104 + 16 * 7);
}

TEST_F(MapMenus, ARuleWithATargetShowsItOnTheMapAndOneWithoutIsRefused)
{
    AddCond(Stage.m_vecWinCond, 0, "全滅させる");
    cEndCond& cell = AddCond(Stage.m_vecWinCond, 4, "城に着く");
    cell.m_nX = 6;
    cell.m_nY = 4;
    // The rule has both a cell and a group. The cursor is expected on the cell (6, 4), not on the
    // group's anchor (6, 5), so the differing y tells which one was used.
    cell.m_nShowGroupPosNum = 2;
    AddCond(Stage.m_vecOtherCond, 3, "砦").m_nGroupPos = 2;
    Scene().m_nReturnState = STATE_PLACEMENT_MENU;
    GameCursor().PushMemory(0);
    Enter(STATE_RULES);
    Frames({{0, 0}});
    Press({B1});  // row 1: no target, no group
    EXPECT_EQ(Scene().m_nSubState, 1);
    Key(CURSOR_KEY_DOWN);
    Press({B1});
    EXPECT_EQ(Scene().m_nSubState, 3);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 6);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 4);
    Press({B2});
    EXPECT_EQ(Scene().m_nSubState, 1);
    EXPECT_EQ(Row(), 2);
    // The lose list is empty here, so the cursor jumps from row 2 over its whole block.
    Key(CURSOR_KEY_DOWN);  // on to the other texts' first row
    EXPECT_EQ(Row(), 13);
    Press({B1});
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 6);  // the group's anchor cell
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 5);
    // The first press closes the map view, the second leaves the rules window and drops its cursor
    // entry, so the one pushed at the start remains.
    Press({B2, B2});
    EXPECT_EQ(Scene().m_nState, STATE_PLACEMENT_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
    // Refused 3, down 0, show 1, back 2, down 0, show 1, back 2, leave 2.
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{3, 0, 1, 2, 0, 1, 2, 2}));
}

TEST_F(MapMenus, WithoutAnyRuleTheCursorRestsAnywhereAndButtonOneDoesNothing)
{
    Enter(STATE_RULES);
    Frames({{0, 0}});
    EXPECT_EQ(Row(), 0);
    // With no text in the window there is no row to skip to; the cursor must still move by one row
    // rather than search without end.
    Key(CURSOR_KEY_DOWN);
    EXPECT_EQ(Row(), 1);
    Press({B1});
    EXPECT_EQ(Scene().m_nSubState, 1);
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{0}));
}

// ---------------------------------------------------------------------------
// Going back
// ---------------------------------------------------------------------------

TEST_F(MapMenus, GoingBackOpensOnStayingAndLeavesForTheWorldMapOnTheFirstLine)
{
    CurrentParty().m_bBackFromStage = 0;
    GameCursor().PushMemory(0);
    Enter(STATE_GO_BACK);
    Press({B1});  // the second line: stay
    EXPECT_EQ(Scene().m_nState, STATE_PLACEMENT_MENU);
    EXPECT_EQ(CurrentParty().m_bBackFromStage, 0);
    GameCursor().PushMemory(0);
    Enter(STATE_GO_BACK);
    // The page opens on the second line, so it needs a frame of its own before the cursor can go
    // up to the first.
    Frames({{0, 0}});
    Key(CURSOR_KEY_UP);
    Press({B1});
    // The scene is not changed at once: the fade runs first, with the next scene type already set.
    EXPECT_EQ(Scene().m_nState, STATE_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_WORLDMAP);
    EXPECT_EQ(CurrentParty().m_bBackFromStage, 1);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Stock view
// ---------------------------------------------------------------------------

TEST_F(MapMenus, TheStockViewShowsTwentyRowsSwitchesListsAndReturnsToTheMapMenu)
{
    for (int nList : {LIST_SWORD, LIST_MAGIC}) {
        ListAt(nList).m_vecScene.assign(11, 0);
        ListAt(nList).m_vecScene[7] = 1;
    }
    SKILL_STOCK& stock = CurrentParty().m_vecStock;
    // These 25 slots hold no skill, so the list counts as empty when the view picks its first
    // list, though it comes up when switching.
    stock.At(LIST_SWORD).assign(25, cHasSkill());
    stock.At(LIST_MAGIC).assign(6, cHasSkill());
    stock.At(LIST_MAGIC).At(0).m_nSkill = 1;
    stock.At(LIST_MAGIC).At(0).m_nCount = 2;
    GameCursor().PushMemory(0);
    // 20 is the state of the stock view, reached here without the map menu.
    Enter(20);
    Frames({{0, 0}});
    // The first list that holds a piece.
    EXPECT_EQ(Scene().m_nSkillList, LIST_MAGIC);
    EXPECT_EQ(Scene().m_nSkillRows, 6);
    Press({4});  // button 3: the next shown list
    EXPECT_EQ(Scene().m_nSkillList, LIST_SWORD);
    // The row count is the number of slots, capped at 20: 6 slots give 6 rows, 25 give 20.
    EXPECT_EQ(Scene().m_nSkillRows, 20);
    EXPECT_EQ(Scene().m_bLatchThirdButton, 1);
    Press({B2});
    EXPECT_EQ(Scene().m_nState, STATE_TURN_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{5, 2}));
}

}  // namespace

}  // namespace map_menus_test
