// The preparation's help pages: entries grouped by their exact category text, the title list beside the chosen category, paging both ways, and an empty table or an entry without pages refused.
#include "game/scenes/ReadyHelp.h"

#include <gtest/gtest.h>

#include "game/scenes/ReadyScene.h"
#include "game/scenes/tests/MenuSceneWorld.h"

namespace readyhelp_test {

namespace {

// Walks the preparation's help through its three sub-states, categories, titles and pages, by
// simulated key presses, and reads the outcome from the scene's fields, the current cursor, the
// recorded sounds and the texts drawn. The tests that open the help fill the global help table
// first, and the fixture restores it at the end. One test calls the grouping function directly on
// a table of its own. Sounds pile up until cleared, so a check on them covers the presses since
// the last clearing.
constexpr int CMD_HELP = 11;
constexpr int STEP_CATEGORY = 1;
constexpr int STEP_TITLE = 2;
constexpr int STEP_PAGE = 3;
constexpr int SE_PAGE = 13;

cEdHelp Entry(const char* szCategory, const char* szTitle, std::initializer_list<const char*> pages)
{
    cEdHelp entry;
    entry.m_szParent = szCategory;
    entry.m_szHeading = szTitle;
    // Leaves the entry with exactly the pages passed in, so {} gives an entry without pages.
    entry.m_vecText.clear();
    for (const char* szPage : pages) {
        cEdHelpText text;
        text.m_szText = szPage;
        entry.m_vecText.push_back(text);
    }
    return entry;
}

class ReadyHelpTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        // The help table is global; the copy lets each test replace it freely.
        m_savedHelp = Database.m_vecHelp;
        System.m_vecWord.resize(32);
        CurrentParty().m_vecBgm.assign(5, 0);
    }
    void TearDown() override
    {
        Database.m_vecHelp = m_savedHelp;
        MenuSceneWorld::TearDown();
    }

    // Counts its presses from the top row, so it needs a scene that has just reached the main
    // menu. The sounds of getting there are dropped, and a test starts with an empty record.
    void Open(cReadyScene& scene)
    {
        RunUntilState(scene, READY_MAIN_MENU);
        for (int i = 0; i < CMD_HELP; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nState, READY_HELP);
        ClearSounds();
    }

    // Whether a line of font 2 drawn this frame holds the text.
    static bool Shown(cReadyScene& scene, const std::string& strText)
    {
        // Without this, a page drawn in an earlier frame would still be found.
        ClearDrawn();
        RunSceneFrames(scene, {}, 1);
        for (const std::string& line : TextLines(2))
            if (line.find(strText) != std::string::npos)
                return true;
        return false;
    }

    static CURSOR_ENTRY& Cursor() { return *GameCursor().GetCurrent(); }

private:
    VECTOR_CLASS<cEdHelp> m_savedHelp;
};

TEST_F(ReadyHelpTest, EntriesGroupByExactCategoryInTableOrder)
{
    const VECTOR_CLASS<cEdHelp> table = {
        Entry("A", "a1", {"p"}),   Entry("B", "b1", {"p"}),   Entry("A", "a2", {"p"}),
        Entry("a", "x1", {"p"}),   Entry("Ａ", "w1", {"p"}),  Entry("操作", "k1", {"p"}),
        Entry("操作", "k2", {"p"}),
    };
    VECTOR_CLASS<HelpGroup> groups;
    BuildHelpGroups(table, groups);
    struct EXPECTED
    {
        const char* szName;
        std::vector<std::string> titles;
    };
    // Seven entries give five groups: "A" collects a1 and a2 although "B" lies between them, while
    // "a" and the full-width "Ａ" stay apart from it. Groups stand in the order of their first
    // entry.
    const EXPECTED expected[] = {
        {"A", {"a1", "a2"}}, {"B", {"b1"}}, {"a", {"x1"}}, {"Ａ", {"w1"}}, {"操作", {"k1", "k2"}},
    };
    // Must stop on a mismatch, because the loop indexes expected[] with the group's number.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].strName, expected[i].szName) << i;
        std::vector<std::string> titles;
        for (const HelpItem& item : groups[i].vecItems)
            titles.push_back(item.strTitle);
        EXPECT_EQ(titles, expected[i].titles) << i;
    }
}

TEST_F(ReadyHelpTest, PagesTurnBothWaysAndEndOnTheTitleList)
{
    Database.m_vecHelp = {Entry("基本", "移動", {"移動の一", "移動の二", "移動の三"}),
                          Entry("準備操作", "雇用", {"雇用の一"}), Entry("準備操作", "放出", {"放出の一", "放出の二"})};
    cReadyScene scene;
    Open(scene);
    // Three entries but two rows, as two of them share a category.
    EXPECT_EQ(scene.m_nListRows, 2);
    EXPECT_TRUE(Shown(scene, "準備操作"));

    // Second category: its titles beside the category window (widest text 4
    // cells: 80 pixels wide), level with the chosen row.
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_TITLE);
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(scene.m_nListRows2, 2);
    // Left edge 32, window width 80 and a gap of 8 give 120.
    EXPECT_EQ(Cursor().nDrawX, 32 + 80 + 8);
    // One row of 16 below the top at 32, level with the second category.
    EXPECT_EQ(Cursor().nDrawY, 32 + 16);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_PAGE);
    EXPECT_TRUE(Shown(scene, "放出の一"));
    // On a page, button 1 goes forward and button 2 goes back one; only from the first page does
    // button 2 leave.
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_TRUE(Shown(scene, "放出の二"));
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_TRUE(Shown(scene, "放出の一"));
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, 0, SCENE_BUTTON_1);     // past the last page
    EXPECT_EQ(scene.m_nSubState, STEP_TITLE);
    // The title cursor is still on the entry just read, not back at the top.
    EXPECT_EQ(Cursor().nCellY, 1);
    // Two pairs of cursor and decision lead to the first page; then forward, back and forward each
    // sound the page, and stepping past the last page sounds the decision instead.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_CURSOR, SE_DECIDE, SE_CURSOR, SE_DECIDE, SE_PAGE, SE_PAGE, SE_PAGE,
                                          SE_DECIDE}));

    // Back on page 0 of the first title, button 2 returns with sound 2.
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nSubState, STEP_CATEGORY);
    // Up to the first category; the next two presses open its titles and then the first page of
    // its only entry.
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_TRUE(Shown(scene, "移動の一"));
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_CANCEL}));
    EXPECT_EQ(scene.m_nSubState, STEP_TITLE);
    // One press from the titles to the categories, the second to the main menu.
    Press(scene, 0, SCENE_BUTTON_2);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Cursor().nCellY, CMD_HELP);
}

// Nothing to show: an empty table and an entry without pages keep the state.
TEST_F(ReadyHelpTest, EmptyTableAndEntryWithoutPagesAreRefused)
{
    Database.m_vecHelp.clear();
    cReadyScene scene;
    Open(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_CATEGORY);
    Press(scene, 0, SCENE_BUTTON_2);
    ASSERT_EQ(scene.m_nState, READY_MAIN_MENU);

    // The table is exchanged while the main menu is up. The cursor still stands on the help
    // command, so a single press opens it again with the new entry.
    Database.m_vecHelp = {Entry("基本", "白紙", {})};
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nState, READY_HELP);
    // The category itself opens; the refusal comes one step later, when the title without pages is
    // chosen.
    Press(scene, 0, SCENE_BUTTON_1);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_TITLE);
}

TEST_F(ReadyHelpTest, MoreThanTwentyCategoriesScroll)
{
    Database.m_vecHelp.clear();
    // The numbers 100 to 124 give 25 different texts, hence 25 groups.
    for (int i = 0; i < 25; ++i)
        Database.m_vecHelp.push_back(Entry(std::to_string(100 + i).c_str(), "t", {"p"}));
    cReadyScene scene;
    Open(scene);
    EXPECT_EQ(scene.m_nListRows, 20);
    // Nineteen presses reach the last visible row; the twentieth scrolls by one. Rows 1 to 20 are
    // then shown, and row 20 is drawn in the bottom place, 32 + 16 * 19 = 336.
    for (int i = 0; i < 20; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    EXPECT_EQ(Cursor().nCellY, 20);
    EXPECT_EQ(scene.m_nListTop, 1);
    EXPECT_EQ(Cursor().nDrawY, 32 + 16 * 19);
}

} // namespace

}  // namespace readyhelp_test
