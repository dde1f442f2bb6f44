// Preparation states: the stock arranged by swapping two entries, and the leader chosen on the roster panel.
#include "game/scenes/ReadyScene.h"

#include <gtest/gtest.h>

#include "game/scenes/tests/MenuSceneWorld.h"

namespace readystates_test {

namespace {

// Drives a real ready scene with simulated key presses and checks its stock and leader states
// through the scene's members, the shared cursor, the recorded sounds and the drawn text. The
// fixture fills in the global tables, and its opener walks from the main menu to the command a
// test needs. The tests then press keys and compare the results with the current party. Party,
// tables, cursor and sound record are globals, so a test has to prepare its stock, list flags or
// roster before it opens the scene.
constexpr int LIST = PlayWorld::LIST_SWORD;
constexpr int FONT_TEXT = 2;

class ReadyStatesTest : public MenuSceneWorld
{
protected:
    // The base set-up has to run first, because the sizes set here are written over the tables it
    // leaves behind.
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        System.m_vecWord.resize(32);
        CurrentParty().m_vecBgm.assign(5, 0);
    }

    // Reaches a command by its row: nCmd presses down from row 0, then button 1. The state
    // expected is the row plus 2, so command 1 must give state 3. An ASSERT in a helper leaves
    // only the helper, so after a failure here the test body still runs on.
    void Open(cReadyScene& scene, int nCmd)
    {
        RunUntilState(scene, READY_MAIN_MENU);
        for (int i = 0; i < nCmd; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nState, nCmd + 2);
        // The opening makes cursor and decide sounds of its own. They are dropped here so that a
        // test can compare the whole sound list with its own presses.
        ClearSounds();
    }

    // Gives a reference to the live stock of the party, so the tests can read a swap through it at
    // once or write entries into it.
    static VECTOR_CLASS<cHasSkill>& Stock() { return CurrentParty().m_vecStock.At(LIST); }
    static CURSOR_ENTRY& Cursor() { return *GameCursor().GetCurrent(); }
};

TEST_F(ReadyStatesTest, StockEntriesSwapTheirValuesAndAnEntryWithItselfStays)
{
    ASSERT_TRUE(CurrentParty().AddStockSkill(LIST, 2, 3));
    ASSERT_TRUE(CurrentParty().AddStockSkill(LIST, 4, 1));
    const int nA = HasSkill_Find(Stock(), 2);
    const int nB = HasSkill_Find(Stock(), 4);
    // The presses further down only move the cursor down from nA to nB, so the entry of skill 2
    // has to stand above the entry of skill 4.
    ASSERT_LT(nA, nB);
    cReadyScene scene;
    Open(scene, 1);
    ASSERT_EQ(scene.m_nSkillList, LIST);
    // A copy, not a reference: the stock changes below and the old values and size are still
    // needed for comparison.
    const VECTOR_CLASS<cHasSkill> before = Stock();

    // The same row twice: nothing changes.
    for (int i = 0; i < nA; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    // The first press marks the row as first choice, the second picks the same row as its partner.
    // This ends the exchange, so the next press can start a new one.
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, 0, SCENE_BUTTON_1);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Stock()[i].m_nSkill, before[i].m_nSkill) << i;
        EXPECT_EQ(Stock()[i].m_nCount, before[i].m_nCount) << i;
    }

    // First row nA, second row nB (exchange key): the values change places.
    Press(scene, 0, SCENE_BUTTON_8);
    for (int i = nA; i < nB; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Stock()[static_cast<size_t>(nA)].m_nSkill, 4);
    EXPECT_EQ(Stock()[static_cast<size_t>(nA)].m_nCount, 1);
    EXPECT_EQ(Stock()[static_cast<size_t>(nB)].m_nSkill, 2);
    EXPECT_EQ(Stock()[static_cast<size_t>(nB)].m_nCount, 3);
    // The exchange moves skill and count together and neither adds nor drops an entry: (2, 3) and
    // (4, 1) have only changed rows.
    EXPECT_EQ(Stock().size(), before.size());
    EXPECT_EQ(scene.m_nSubState, 1);
    EXPECT_EQ(Cursor().nCellY, nB);     // the cursor stays on the second choice
    // The sounds in order of the presses: nA steps down, two decides for the same row, one decide
    // for the exchange key, the steps from nA to nB, and the last decide. With nA = 1 and nB = 3
    // that is one cursor sound, three decides, two cursor sounds, one decide.
    std::vector<int> expected(static_cast<size_t>(nA), SE_CURSOR);
    expected.insert(expected.end(), {SE_DECIDE, SE_DECIDE, SE_DECIDE});
    expected.insert(expected.end(), static_cast<size_t>(nB - nA), SE_CURSOR);
    expected.push_back(SE_DECIDE);
    EXPECT_EQ(Sounds(), expected);

    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Cursor().nCellY, 1);
}

TEST_F(ReadyStatesTest, LongStockScrollsAndHidesTheFirstChoiceWhileOutOfView)
{
    // The stock follows the size of the list's skill table, so growing the table and fixing the
    // references gives 30 entries, more than the 20 rows shown at a time.
    ListAt(LIST).m_vecSkill.resize(30);
    CurrentParty().FixReferences();
    ASSERT_EQ(Stock().size(), 30u);
    cReadyScene scene;
    Open(scene, 1);
    EXPECT_EQ(scene.m_nListRows, 20);
    Press(scene, 0, SCENE_BUTTON_1);           // first choice: row 0
    for (int i = 0; i < 20; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    // Row 20 is the 21st entry. With 20 rows in view the list has to scroll by one, so rows 1 to
    // 20 are shown and row 0, the first choice, is out of view.
    EXPECT_EQ(Cursor().nCellY, 20);
    EXPECT_EQ(scene.m_nListTop, 1);
    EXPECT_EQ(GameCursor().GetPrevious()->nDrawY, -9999);
    // 19 steps up lead from row 20 to row 1, which is the top row in view, so nothing scrolls yet
    // and the mark stays hidden.
    for (int i = 0; i < 19; ++i)
        Press(scene, CURSOR_KEY_UP, 0);
    EXPECT_EQ(scene.m_nListTop, 1);
    EXPECT_EQ(GameCursor().GetPrevious()->nDrawY, -9999);
    Press(scene, CURSOR_KEY_UP, 0);            // scrolls back: row 0 in view again
    EXPECT_EQ(scene.m_nListTop, 0);
    EXPECT_EQ(GameCursor().GetPrevious()->nDrawY, 48 + 16);
}

// A list whose stock holds no entry at all (its skill list has no skills)
// shows no skill's description for the row under the cursor.
TEST_F(ReadyStatesTest, AnEmptyStockListShowsNoDescription)
{
    // A text that can be recognised: should the scene read the entry behind the end of the list,
    // this description would turn up among the drawn lines.
    SkillAt(LIST, 4).m_szText = "古い説明";
    cHasSkill stale;
    stale.m_nSkillList = LIST;
    stale.m_nSkill = 4;
    stale.m_nCount = 1;
    // Emptied in place: a skill's entry stays behind the end of the list.
    Stock().assign(1, stale);
    Stock().clear();
    cReadyScene scene;
    Open(scene, 1);
    ASSERT_EQ(scene.m_nSkillList, LIST);
    // Drops what was drawn while opening, so that the lines checked below come from one frame of
    // the open stock state.
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(scene.m_nListRows, 0);
    for (const std::string& line : TextLines(FONT_TEXT))
        EXPECT_EQ(line.find("古い説明"), std::string::npos) << line;
}

TEST_F(ReadyStatesTest, ListSwitchWithOneShownListKeepsListAndRow)
{
    // With the magic list's flag off, the sword list is the only one left to switch to. Button 3
    // must then keep row 1 and not start the list again from the top.
    ListAt(PlayWorld::LIST_MAGIC).m_vecScene[SKILL_SCENE_READY_STOCK] = 0;
    cReadyScene scene;
    Open(scene, 1);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_3);
    EXPECT_EQ(scene.m_nSkillList, LIST);
    EXPECT_EQ(Cursor().nCellY, 1);

    // The flag is changed while the scene is open, and the next press already counts it. A real
    // change of list starts on row 0 with the scroll position at 0.
    ListAt(PlayWorld::LIST_MAGIC).m_vecScene[SKILL_SCENE_READY_STOCK] = 1;
    Press(scene, 0, SCENE_BUTTON_3);
    EXPECT_EQ(scene.m_nSkillList, PlayWorld::LIST_MAGIC);
    EXPECT_EQ(Cursor().nCellY, 0);
    EXPECT_EQ(scene.m_nListTop, 0);
}

TEST_F(ReadyStatesTest, LeaderIsChangedAndAnEmptySlotIsRefused)
{
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    roster[0] = MakeAlly(CLASS_FIGHTER, "アレン");
    roster[9] = MakeAlly(CLASS_MAGE, "リナ");
    // Slot 0 starts as leader, so the refused choice and the later change can both be told from
    // the result.
    CurrentParty().SetLeader(0);
    cReadyScene scene;
    Open(scene, 3);
    Press(scene, CURSOR_KEY_RIGHT, 0);         // slot 1 is free
    Press(scene, 0, SCENE_BUTTON_1);
    // The refused press gives two sounds, decide for the button and then the buzzer for the free
    // slot.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_CURSOR, SE_DECIDE, SE_BUZZER}));
    EXPECT_EQ(scene.m_nState, READY_LEADER);
    EXPECT_EQ(FindLeaderIndex(), 0);

    Press(scene, CURSOR_KEY_DOWN, 0);          // slot 9
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(FindLeaderIndex(), 9);
    // Choosing a new leader also has to take the flag from the old one, so that the party does not
    // end up with two.
    EXPECT_EQ(roster[0].m_bLeader, 0);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Cursor().nCellY, 3);
}

} // namespace

}  // namespace readystates_test
