// Window tests of the enemy page: rows, the corrected stat preview, control states, new and cleared enemies, the hidden training setting, the symbol browser, the battle-AI entries with both nested dialogs, and Apply.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbBattleAIDialog.h"
#include "editor/database/DbEnemyPage.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "foundation/DataFile.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_battleai.h"
#include "resources/generated/ids_db_battleai_cond.h"
#include "resources/generated/ids_db_enemy.h"

namespace dbenemy_gui_test {

using namespace dbunit_test;
using namespace graphic_test;

namespace {

constexpr int PAGE_ENEMY = 2;
// Expected text of the closing row of the page's lists, 64 hyphens.
const std::string SEPARATOR(64, '-');

// Index of the chosen combo item, or CB_ERR, which is -1, when none is chosen. Tests with codes
// that have no item rely on that -1.
int CurSel(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0)); }
int ItemCount(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCOUNT, 0, 0)); }
bool Enabled(HWND hDlg, int nId) { return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0; }

// Holds the enemies and readers shared by the tests below. The page is not opened in SetUp, so a
// test can shape the tables first, either through OpenWithEnemies or by itself.
class DbEnemyWindowTest : public DbUnitWindowTest
{
protected:
    // The symbol picture is global, and some tests fill it with a made-up sheet. Releasing it
    // keeps that sheet out of the next test.
    void TearDown() override
    {
        EditorPicture[EPIC_SYMBOL].Release();
        DbUnitWindowTest::TearDown();
    }

    // Enemy 1 "スライム": class 1 at level 5, own HP 7, training setting 2,
    // battle AI: an attack, a skill 剣技 払い with one condition, and a
    // quick skill 魔法 氷. Enemy 2 "ゴースト":
    // no class, training setting 9 (no item of the hidden combo).
    // Class-derived enemy values are corrected by 200 %.
    void OpenWithEnemies()
    {
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            System.m_anEnemyClassRate[k] = 200;
        // Record 0 is not listed on the page, so three records give two enemies, and list row r
        // stands for record r + 1.
        EnemyTable.resize(3);
        cEnemy& e = EnemyTable[1];
        e.m_szName = "スライム";
        e.m_nClass = 1;
        e.m_nLevel = 5;
        e.m_anInitParam[0] = 7;
        e.m_nTraining = 2;
        // Starts from an empty list so that the three entries below are exactly the ones shown.
        e.m_vecBattleAI.clear();
        // The arguments are action, skill list, skill, priority level and priority value. Skill
        // lists count from 0 but skills from 1: (1, 0, 2, 3, 40) is skill 2 of list 0 with
        // priority 3-40.
        e.m_vecBattleAI.push_back(MakeBattleAIRule(0, 0, 1, 1, 10));
        e.m_vecBattleAI.push_back(MakeBattleAIRule(1, 0, 2, 3, 40));
        // The arguments are subject, parameter, value, operator and the percent switch, which read
        // here as "相手 の HP が 30％ 以下".
        e.m_vecBattleAI[1].m_vecCond.push_back(MakeBattleAICond(1, 0, 30, 3, 1));
        e.m_vecBattleAI.push_back(MakeBattleAIRule(2, 1, 1, 2, 5));
        EnemyTable[2].m_szName = "ゴースト";
        EnemyTable[2].m_nClass = 0;
        EnemyTable[2].m_nTraining = 9;
        Open(PAGE_ENEMY);
        ASSERT_NE(lpDbEnemyPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbEnemyPage->m_hWnd);
    }
    // Takes the record number, not the list row: Work(1) is the enemy in row 0. It reads the
    // page's working records, so edits show before Apply.
    const cEnemy& Work(int i) const { return lpDbEnemyPage->Records()[static_cast<size_t>(i)]; }
    std::string Game(int k) const { return ItemText(m_hPage, STAT_GAME_IDS[k]); }
    std::string Reference(int k) const { return ItemText(m_hPage, STAT_REF_IDS[k]); }
    // A key command of a list, sent as its accelerator with the list focused.
    void ListKey(int nListId, int nCommand)
    {
        SetFocus(Item(nListId));
        Command(nCommand, 0);
    }

    // Index k is the parameter number, with HP at 0, so one loop can check both preview columns.
    static constexpr WORD STAT_GAME_IDS[9] = {IDC_DBUNIT_GAME1, IDC_DBUNIT_GAME2, IDC_DBUNIT_GAME3,
                                              IDC_DBUNIT_GAME4, IDC_DBUNIT_GAME5, IDC_DBUNIT_GAME6,
                                              IDC_DBUNIT_GAME7, IDC_DBUNIT_GAME8, IDC_DBUNIT_GAME9};
    static constexpr WORD STAT_REF_IDS[9] = {IDC_DBUNIT_REF1, IDC_DBUNIT_REF2, IDC_DBUNIT_REF3,
                                             IDC_DBUNIT_REF4, IDC_DBUNIT_REF5, IDC_DBUNIT_REF6,
                                             IDC_DBUNIT_REF7, IDC_DBUNIT_REF8, IDC_DBUNIT_REF9};
};

// No row is selected first: the page opens on enemy 1, and both lists and the preview must already
// be filled for it.
TEST_F(DbEnemyWindowTest, ThePageShowsTheEnemiesTheirBattleAIAndTheCorrectedPreview)
{
    OpenWithEnemies();
    EXPECT_EQ(Rows(IDC_DBENEMY_LIST), (std::vector<std::string>{"1 スライム", "2 ゴースト", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBENEMY_AI), (std::vector<std::string>{"攻撃 (優先1-10)", "スキル 斬-払い (優先3-40)",
                                                             "クイック 水-氷 (優先2-5)", SEPARATOR}));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_NAME), "スライム");
    // Class 1 at level 5, even growth: 10 + 4 x 10 = 50. Own HP 7 stays
    // uncorrected in the game column; every class-derived value doubles to
    // 100; the reference column corrects all nine (its HP is the class's 50).
    EXPECT_EQ(Game(0), "  7");
    EXPECT_EQ(Reference(0), "100");
    for (int k = 1; k < 9; ++k) {
        EXPECT_EQ(Game(k), "100") << k;
        EXPECT_EQ(Reference(k), "100") << k;
    }
}

TEST_F(DbEnemyWindowTest, ARowNamingARemovedSkillListShowsNoNamesAndReadsNothingOutside)
{
    OpenWithEnemies();
    // As after the skill list was removed and applied on another page.
    SkillListTable.resize(1);
    // Selecting the enemy again fills its battle-AI rows anew, now with skill list 1 gone.
    SelectRow(IDC_DBENEMY_LIST, 0);
    // Only the entry that names list 1 loses its names and keeps a bare hyphen; the one from list
    // 0 reads as before.
    EXPECT_EQ(Rows(IDC_DBENEMY_AI), (std::vector<std::string>{"攻撃 (優先1-10)", "スキル 斬-払い (優先3-40)",
                                                             "クイック - (優先2-5)", SEPARATOR}));
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ItemCount(hDlg, IDC_BATTLEAI_LIST), 1);
        // The entry still holds list index 1, for which the list combo has no item, so there are
        // no skills to offer.
        EXPECT_EQ(ItemCount(hDlg, IDC_BATTLEAI_SKILL), 0);
        PressCancel(hDlg);
    });
    SelectRow(IDC_DBENEMY_AI, 2);
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    // Showing and cancelling must not repair the stale index; the record keeps what it had.
    EXPECT_EQ(Work(1).m_vecBattleAI[2].m_nSkillList, 1);
}

TEST_F(DbEnemyWindowTest, ThePreviewFollowsTheEditsAndARecordWithoutClassLeavesIt)
{
    OpenWithEnemies();
    // Level 10 is class 1's limit: its final values, 100, doubled.
    TypeText(IDC_DBUNIT_LEVEL, "10");
    EXPECT_EQ(Game(1), "200");
    EXPECT_EQ(Game(0), "  7");
    // Enemy 2 has class 0, which gives nothing to compute from, so the 200 of enemy 1 stays in the
    // preview.
    SelectRow(IDC_DBENEMY_LIST, 1);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_NAME), "ゴースト");
    EXPECT_EQ(Game(1), "200");
    // Class 2 (limit 1): 40 everywhere, doubled.
    PickCombo(m_hPage, IDC_DBUNIT_CLASS, 1);
    Pump();
    // Enemy 2 has no HP of its own, so HP comes from the class as well: 40 at 200 % is 80. The
    // texts are padded to three places, hence the leading space.
    EXPECT_EQ(Game(0), " 80");
    EXPECT_EQ(Reference(8), " 80");
}

TEST_F(DbEnemyWindowTest, TheExperienceTheNameListAndTheGrowthTimingFollowTheirChecks)
{
    OpenWithEnemies();
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBENEMY_EXP)));
    TypeText(IDC_DBENEMY_EXP, "120");
    Check(IDC_DBENEMY_FIXEXP, 1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBENEMY_EXP)));
    TypeText(IDC_DBENEMY_EXP, "250");
    // Clearing the check greys the box but keeps its number: 250 stays in the box and in
    // m_nFixedExp, while m_bFixedExp becomes 0.
    Check(IDC_DBENEMY_FIXEXP, 0);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBENEMY_EXP)));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBENEMY_EXP), "250");
    EXPECT_EQ(Work(1).m_nFixedExp, 250);
    EXPECT_EQ(Work(1).m_bFixedExp, 0);

    Check(IDC_DBUNIT_RANDOMNAME, 0);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBENEMY_NAMELIST)));
    Check(IDC_DBUNIT_RANDOMNAME, 1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBENEMY_NAMELIST)));
    // This check works the other way round from the name list: random growth on disables the
    // timing, off enables it.
    Check(IDC_DBUNIT_RANDOMGROWTH, 1);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBENEMY_GROWTH)));
    Check(IDC_DBUNIT_RANDOMGROWTH, 0);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBENEMY_GROWTH)));
}

TEST_F(DbEnemyWindowTest, NewAndClearedEnemiesAreTheEnemyDefaultsWithOneAttackInManualBattle)
{
    OpenWithEnemies();
    Command(IDC_DBUNIT_NEW, BN_CLICKED);
    // Three records become four, and the new enemy is the current one, as the battle-AI rows
    // checked below are its own.
    ASSERT_EQ(lpDbEnemyPage->Records().size(), 4u);
    const cEnemy& added = Work(3);
    EXPECT_EQ(added.m_nClass, 1);
    EXPECT_EQ(added.m_nLevel, 1);
    EXPECT_EQ(added.m_nTraining, 0);
    ASSERT_EQ(added.m_vecBattleAI.size(), 1u);
    EXPECT_EQ(added.m_vecBattleAI[0].m_nAction, BATTLEAI_ACTION_ATTACK);
    EXPECT_EQ(Rows(IDC_DBENEMY_AI), (std::vector<std::string>{"攻撃 (優先1-10)", SEPARATOR}));

    SelectRow(IDC_DBENEMY_LIST, 0);
    Command(IDC_DBUNIT_CLEAR, BN_CLICKED);
    // Clearing resets record 1 in place: its name, own HP, training setting and three entries give
    // way to the defaults, including one attack without conditions.
    const cEnemy& cleared = Work(1);
    EXPECT_EQ(cleared.m_szName, "");
    EXPECT_EQ(cleared.m_anInitParam[0], 0);
    EXPECT_EQ(cleared.m_nTraining, 0);
    ASSERT_EQ(cleared.m_vecBattleAI.size(), 1u);
    EXPECT_TRUE(cleared.m_vecBattleAI[0].m_vecCond.empty());

    // In auto battle the enemies fight with their equipped skill: no entry.
    System.m_nBattleMode = 1;
    Command(IDC_DBUNIT_NEW, BN_CLICKED);
    // The second New made record 4. With the battle mode at 1 its entry list starts empty instead
    // of with an attack.
    EXPECT_TRUE(Work(4).m_vecBattleAI.empty());
}

// Makes edits of several kinds, to text, a check, the entry list and a number, and verifies after
// them that the training value has not been replaced by what the hidden combo shows.
TEST_F(DbEnemyWindowTest, TheHiddenTrainingSettingSurvivesEveryOtherEdit)
{
    OpenWithEnemies();
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DBENEMY_TRAINING)));
    TypeText(IDC_DBUNIT_NAME, "キングスライム");
    TypeText(IDC_DBENEMY_TEXT, "王冠の#P3");
    Check(IDC_DBUNIT_RANDOMGROWTH, 1);
    SelectRow(IDC_DBENEMY_AI, 0);
    Command(IDC_DBENEMY_AI_DELETE, BN_CLICKED);
    EXPECT_EQ(Work(1).m_nTraining, 2);
    // A setting none of the hidden combo's items stands for is kept too.
    SelectRow(IDC_DBENEMY_LIST, 1);
    TypeText(IDC_DBUNIT_LEVEL, "3");
    // Setting 9 matches no combo item, so storing the combo's selection along with the level would
    // lose it.
    EXPECT_EQ(Work(2).m_nTraining, 9);
    EXPECT_EQ(Work(2).m_nLevel, 3);
    // Enemy 1's texts were typed before the selection moved on, and they must be in its record
    // after the move.
    EXPECT_EQ(Work(1).m_szName, "キングスライム");
    EXPECT_EQ(Work(1).m_szText, "王冠の#P3");
}

TEST_F(DbEnemyWindowTest, TheSymbolBrowserOffersTheCellsAndDrawsTheChosenOneEnlarged)
{
    // The sheet is made before the page opens because the combo is filled from its size: 64 / 16 =
    // 4 columns and 48 / 16 = 3 rows give 12 symbols.
    MakeSheet(EditorPicture[EPIC_SYMBOL], 64, 48);
    OpenWithEnemies();
    EXPECT_EQ(ItemCount(m_hPage, IDC_DBENEMY_SYMBOL), 12);
    PickCombo(m_hPage, IDC_DBENEMY_SYMBOL, 5);
    Pump();
    // The picture is read after a tick, which draws the chosen symbol.
    lpDatabase->Tick(1);
    const cDibSurface& view = lpDbEnemyPage->m_vPicture[0].m_DrawSurface;
    // Symbol 5: column 1, row 1 of four 16-pixel cells to a row, twice as large.
    EXPECT_EQ(PixelAt(view, 0, 0), SourceColour(16, 16));
    // At double size view pixel 31 comes from cell pixel 15, and 16 + 15 = 31 in the sheet.
    EXPECT_EQ(PixelAt(view, 31, 31), SourceColour(31, 31));
    // Looking a symbol up is no edit of the enemy.
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
}

TEST_F(DbEnemyWindowTest, ASymbolPictureNarrowerThanACellShowsNothing)
{
    MakeSheet(EditorPicture[EPIC_SYMBOL], 8, 48);
    OpenWithEnemies();
    // Eight pixels hold no whole 16-pixel column, so there are no cells, although the height would
    // give three rows.
    EXPECT_EQ(ItemCount(m_hPage, IDC_DBENEMY_SYMBOL), 0);
    lpDatabase->Tick(1);
    EXPECT_TRUE(IsAll(lpDbEnemyPage->m_vPicture[0].m_DrawSurface, RGB(0, 0, 0)));
}

TEST_F(DbEnemyWindowTest, InsertThenCancelLeavesTheBattleAIAsItWas)
{
    OpenWithEnemies();
    const std::vector<std::string> before = Rows(IDC_DBENEMY_AI);
    g_DialogSteps.push_back([](HWND hDlg) {
        PickCombo(hDlg, IDC_BATTLEAI_ACTION, 1);
        PressCancel(hDlg);
    });
    Command(IDC_DBENEMY_AI_INSERT, BN_CLICKED);
    // An empty queue proves that the dialog opened and its step ran; without this, a button that
    // did nothing would pass too.
    EXPECT_TRUE(g_DialogSteps.empty());
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_BATTLEAI}));
    EXPECT_EQ(Rows(IDC_DBENEMY_AI), before);
    EXPECT_EQ(Work(1).m_vecBattleAI.size(), 3u);
}

TEST_F(DbEnemyWindowTest, InsertThenOkKeepsTheEntryWithItsSkillAndMakesTheRowAfterItCurrent)
{
    OpenWithEnemies();
    // The insertion goes before the selected row: the new entry takes index 1 and the old one
    // moves to index 2, which becomes current.
    SelectRow(IDC_DBENEMY_AI, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        // A new entry: an attack, so the skill combos are off until スキル is chosen.
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_ACTION), 0);
        EXPECT_FALSE(Enabled(hDlg, IDC_BATTLEAI_LIST));
        EXPECT_FALSE(Enabled(hDlg, IDC_BATTLEAI_SKILL));
        EXPECT_EQ(ItemText(hDlg, IDC_BATTLEAI_LEVEL), "1");
        EXPECT_EQ(ItemText(hDlg, IDC_BATTLEAI_VALUE), "10");
        PickCombo(hDlg, IDC_BATTLEAI_ACTION, 1);
        EXPECT_TRUE(Enabled(hDlg, IDC_BATTLEAI_LIST));
        EXPECT_TRUE(Enabled(hDlg, IDC_BATTLEAI_SKILL));
        EXPECT_EQ(ItemText(hDlg, IDC_BATTLEAI_LIST), "01 剣技");
        PickCombo(hDlg, IDC_BATTLEAI_LIST, 1);
        // Changing the list refills the skill combo and picks its first skill, numbered from 1.
        EXPECT_EQ(ItemText(hDlg, IDC_BATTLEAI_SKILL), "001 水-氷");
        PressOk(hDlg);
    });
    Command(IDC_DBENEMY_AI_INSERT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBENEMY_AI), (std::vector<std::string>{"攻撃 (優先1-10)", "スキル 水-氷 (優先1-10)",
                                                             "スキル 斬-払い (優先3-40)", "クイック 水-氷 (優先2-5)",
                                                             SEPARATOR}));
    EXPECT_EQ(lpDbEnemyPage->m_AIList.GetCurIndex(), 2);
    ASSERT_EQ(Work(1).m_vecBattleAI.size(), 4u);
    EXPECT_EQ(Work(1).m_vecBattleAI[1].m_nSkillList, 1);
    // The combo's index 0 is stored as skill 1, while the list index is stored as it is.
    EXPECT_EQ(Work(1).m_vecBattleAI[1].m_nSkill, 1);
}

TEST_F(DbEnemyWindowTest, AnotherSkillListWithFewerSkillsFallsBackToItsFirstSkill)
{
    EnemyTable.resize(2);
    // Skill 3 of list 0 stands at combo index 2. List 1 has a single skill, so that index cannot
    // be carried over and the choice falls back to 0.
    EnemyTable[1].m_vecBattleAI.assign(1, MakeBattleAIRule(1, 0, 3, 1, 10));
    Open(PAGE_ENEMY);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_SKILL), 2);
        PickCombo(hDlg, IDC_BATTLEAI_LIST, 1);
        EXPECT_EQ(ItemCount(hDlg, IDC_BATTLEAI_SKILL), 1);
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_SKILL), 0);
        // Back to an attack: the skill combos go off, their values stay.
        PickCombo(hDlg, IDC_BATTLEAI_ACTION, 0);
        EXPECT_FALSE(Enabled(hDlg, IDC_BATTLEAI_SKILL));
        PressOk(hDlg);
    });
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    const cBattleAI& ai = lpDbEnemyPage->Records()[1].m_vecBattleAI[0];
    EXPECT_EQ(ai.m_nAction, BATTLEAI_ACTION_ATTACK);
    // The entry is an attack by now, yet the list and skill chosen before are stored with it.
    EXPECT_EQ(ai.m_nSkillList, 1);
    EXPECT_EQ(ai.m_nSkill, 1);
}

TEST_F(DbEnemyWindowTest, PrioritiesTypedOutsideTheirRangesAreHeldToTheLimits)
{
    OpenWithEnemies();
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_BATTLEAI_LEVEL, "15");
        SetDlgItemTextA(hDlg, IDC_BATTLEAI_VALUE, "250");
        ClickCheck(hDlg, IDC_BATTLEAI_IGNORE, 1);
        PressOk(hDlg);
    });
    // A double click on the current row opens the same dialog as Edit.
    Command(IDC_DBENEMY_AI, LBN_DBLCLK);
    const cBattleAI& ai = Work(1).m_vecBattleAI[0];
    // The level 15 is cut to 9 and the value 250 to 100 when the dialog is confirmed.
    EXPECT_EQ(ai.m_nPriorityLevel, 9);
    EXPECT_EQ(ai.m_nPriorityValue, 100);
    EXPECT_EQ(ai.m_bIgnoreForMoveAI, 1);
    EXPECT_EQ(ListRow(Item(IDC_DBENEMY_AI), 0), "攻撃 (優先9-100)");
}

TEST_F(DbEnemyWindowTest, AConditionAddedInsideIsKeptOnlyWhenBothDialogsSayOk)
{
    OpenWithEnemies();
    SelectRow(IDC_DBENEMY_AI, 1);
    // First of three steps: the entry dialog takes this one, and its two Insert clicks take the
    // next two. Each click returns after the inner dialog has closed, so the list can be checked
    // right below it.
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ListRow(GetDlgItem(hDlg, IDC_BATTLEAI_COND), 0), "相手 の HP が 30％ 以下");
        // Insert, then Cancel in the condition dialog: the list as it was.
        SendCommand(hDlg, IDC_BATTLEAI_COND_INSERT, BN_CLICKED);
        EXPECT_EQ(lpBattleAIDlg->m_Work.m_vecCond.size(), 1u);
        // Insert, then OK: 自分 の SP が 5 より下 after the old condition.
        SendMessageA(GetDlgItem(hDlg, IDC_BATTLEAI_COND), LB_SETSEL, FALSE, -1);
        // Row 1 is the separator, so the insertion there puts the new condition behind the old
        // one.
        SendMessageA(GetDlgItem(hDlg, IDC_BATTLEAI_COND), LB_SETSEL, TRUE, 1);
        SendMessageA(GetDlgItem(hDlg, IDC_BATTLEAI_COND), LB_SETCARETINDEX, 1, 0);
        SendCommand(hDlg, IDC_BATTLEAI_COND, LBN_SELCHANGE);
        SendCommand(hDlg, IDC_BATTLEAI_COND_INSERT, BN_CLICKED);
        EXPECT_EQ(ListRow(GetDlgItem(hDlg, IDC_BATTLEAI_COND), 1), "自分 の SP が 5 より下");
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        // A new condition reads 自分 の HP が 0 である.
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_COND_SUBJECT), 0);
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_COND_PARAM), 0);
        EXPECT_EQ(ItemText(hDlg, IDC_BATTLEAI_COND_VALUE), "0");
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_COND_OP), 0);
        PickCombo(hDlg, IDC_BATTLEAI_COND_PARAM, 1);
        PressCancel(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        // Fifteen parameters and eight operators mean that codes 0 to 14 and 0 to 7 have an item;
        // CodesWithoutAnItemAreKeptByBothDialogs uses 15 and 8.
        EXPECT_EQ(ItemCount(hDlg, IDC_BATTLEAI_COND_PARAM), 15);
        EXPECT_EQ(ItemCount(hDlg, IDC_BATTLEAI_COND_OP), 8);
        PickCombo(hDlg, IDC_BATTLEAI_COND_PARAM, 1);
        SetDlgItemTextA(hDlg, IDC_BATTLEAI_COND_VALUE, "5");
        PickCombo(hDlg, IDC_BATTLEAI_COND_OP, 5);
        PressOk(hDlg);
    });
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogSteps.empty());
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_BATTLEAI, IDD_BATTLEAI_COND, IDD_BATTLEAI_COND}));
    const cBattleAI& ai = Work(1).m_vecBattleAI[1];
    // The cancelled insertion left nothing behind: the old condition and the confirmed one make
    // two.
    ASSERT_EQ(ai.m_vecCond.size(), 2u);
    EXPECT_EQ(ai.m_vecCond[1].m_nParam, 1);
    EXPECT_EQ(ai.m_vecCond[1].m_nValue, 5);
    EXPECT_EQ(ai.m_vecCond[1].m_nOperator, 5);
}

TEST_F(DbEnemyWindowTest, CancelOfTheEntryDropsEveryConditionEditMadeInside)
{
    OpenWithEnemies();
    SelectRow(IDC_DBENEMY_AI, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        for (int i = 0; i < 3; ++i)
            SendCommand(hDlg, IDC_BATTLEAI_COND_INSERT, BN_CLICKED);
        SendMessageA(GetDlgItem(hDlg, IDC_BATTLEAI_COND), LB_SETSEL, FALSE, -1);
        // Three conditions were inserted ahead of the old one, which has therefore moved from
        // index 0 to 3.
        SendMessageA(GetDlgItem(hDlg, IDC_BATTLEAI_COND), LB_SETSEL, TRUE, 3);
        SendMessageA(GetDlgItem(hDlg, IDC_BATTLEAI_COND), LB_SETCARETINDEX, 3, 0);
        SendCommand(hDlg, IDC_BATTLEAI_COND, LBN_SELCHANGE);
        SendCommand(hDlg, IDC_BATTLEAI_COND_EDIT, BN_CLICKED);
        EXPECT_EQ(lpBattleAIDlg->m_Work.m_vecCond.size(), 4u);
        // The inner OK did reach the entry dialog's working copy, so the 30 found at the end shows
        // that Cancel threw that copy away.
        EXPECT_EQ(lpBattleAIDlg->m_Work.m_vecCond[3].m_nValue, 99);
        PressCancel(hDlg);
    });
    // One OK for each of the three insertions; the step after them answers the Edit click.
    for (int i = 0; i < 3; ++i)
        g_DialogSteps.push_back([](HWND hDlg) { PressOk(hDlg); });
    g_DialogSteps.push_back([](HWND hDlg) {
        // The old condition, edited in the working copy only.
        SetDlgItemTextA(hDlg, IDC_BATTLEAI_COND_VALUE, "99");
        PressOk(hDlg);
    });
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogSteps.empty());
    const cBattleAI& ai = Work(1).m_vecBattleAI[1];
    ASSERT_EQ(ai.m_vecCond.size(), 1u);
    EXPECT_EQ(ai.m_vecCond[0].m_nValue, 30);
    EXPECT_EQ(ListRow(Item(IDC_DBENEMY_AI), 1), "スキル 斬-払い (優先3-40)");
}

TEST_F(DbEnemyWindowTest, DeleteAndTheKeysOfTheBattleAIList)
{
    OpenWithEnemies();
    SelectRow(IDC_DBENEMY_AI, 0);
    Command(IDC_DBENEMY_AI_DELETE, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBENEMY_AI),
              (std::vector<std::string>{"スキル 斬-払い (優先3-40)", "クイック 水-氷 (優先2-5)", SEPARATOR}));
    // Ctrl+I inserts a default entry without the dialog.
    ListKey(IDC_DBENEMY_AI, 40071);
    EXPECT_TRUE(g_DialogTemplates.empty());
    EXPECT_EQ(Work(1).m_vecBattleAI.size(), 3u);
    // After the deletion row 0 is current, so the default entry lands there and brings the count
    // back to three.
    EXPECT_EQ(ListRow(Item(IDC_DBENEMY_AI), 0), "攻撃 (優先1-10)");
    // Edit on the separator row opens nothing.
    SelectRow(IDC_DBENEMY_AI, 3);
    // Row 3 is the separator behind the three entries.
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogTemplates.empty());
}

TEST_F(DbEnemyWindowTest, TheRealDialogsRunModalOneInsideTheOther)
{
    OpenWithEnemies();
    // A null runner drops the scripted one, so the command below runs the real modal dialogs and
    // returns once both are closed.
    SetDbUnitDialogRunner(nullptr);
    SelectRow(IDC_DBENEMY_AI, 1);
    // The timers fire inside the modal loops: the condition dialog first, then the entry's.
    static int s_nSeen = 0;
    // A static keeps its value if the test is run again in the same process, so it is reset here.
    // It has to be static because the timer callback captures nothing.
    s_nSeen = 0;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR idEvent, DWORD) {
        // Asked first because the entry dialog is still open beneath the condition dialog, and
        // both pointers are set then.
        if (lpBattleAICondDlg && lpBattleAICondDlg->m_hWnd) {
            ++s_nSeen;
            SetDlgItemTextA(lpBattleAICondDlg->m_hWnd, IDC_BATTLEAI_COND_VALUE, "45");
            PressOk(lpBattleAICondDlg->m_hWnd);
        } else if (lpBattleAIDlg && lpBattleAIDlg->m_hWnd) {
            if (s_nSeen == 0) {
                // Posted rather than sent, so that the callback returns before the inner modal
                // loop starts. Later ticks are then handled inside that loop and find the
                // condition dialog.
                PostMessageA(lpBattleAIDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BATTLEAI_COND_EDIT, BN_CLICKED), 0);
                return;
            }
            // The timer belongs to no window and would go on firing after the dialogs close, so it
            // is stopped before the last OK.
            KillTimer(nullptr, idEvent);
            PressOk(lpBattleAIDlg->m_hWnd);
        }
    });
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    // The condition dialog was seen exactly once; the tick after it closed went on to confirm the
    // entry.
    EXPECT_EQ(s_nSeen, 1);
    EXPECT_EQ(lpBattleAIDlg, nullptr);
    EXPECT_EQ(lpBattleAICondDlg, nullptr);
    EXPECT_EQ(Work(1).m_vecBattleAI[1].m_vecCond[0].m_nValue, 45);
}

TEST_F(DbEnemyWindowTest, AppliedEnemiesAreInEnemyDatNumberedByTheirPlaces)
{
    OpenWithEnemies();
    TypeText(IDC_DBUNIT_NAME, "スライム改");
    TypeText(IDC_DBENEMY_TEXT, "ぷるぷる#P2");
    Check(IDC_DBENEMY_FIXEXP, 1);
    TypeText(IDC_DBENEMY_EXP, "75");
    TypeText(IDC_DBENEMY_MONEY, "300");
    Command(IDC_DBUNIT_NEW, BN_CLICKED);
    // New makes the added enemy current, so this name goes to record 3 and not to the renamed
    // slime.
    TypeText(IDC_DBUNIT_NAME, "ドラゴン");
    Apply();
    VECTOR_CLASS<cEnemy> vEnemy;
    ASSERT_EQ(LoadTableFile(vEnemy, "data\\database\\Enemy.dat"), 1);
    ASSERT_EQ(vEnemy.size(), 4u);
    EXPECT_EQ(vEnemy[1].m_szName, "スライム改");
    EXPECT_EQ(vEnemy[1].m_szText, "ぷるぷる#P2");
    EXPECT_EQ(vEnemy[1].m_bFixedExp, 1);
    EXPECT_EQ(vEnemy[1].m_nFixedExp, 75);
    EXPECT_EQ(vEnemy[1].m_nMoney, 300);
    EXPECT_EQ(vEnemy[1].m_nTraining, 2);
    ASSERT_EQ(vEnemy[1].m_vecBattleAI.size(), 3u);
    EXPECT_EQ(vEnemy[1].m_vecBattleAI[1].m_vecCond.size(), 1u);
    EXPECT_EQ(vEnemy[3].m_szName, "ドラゴン");
    // The loop includes record 0: each saved number equals the place in the table.
    for (size_t i = 0; i < vEnemy.size(); ++i)
        EXPECT_EQ(vEnemy[i].m_nNo, static_cast<int32_t>(i));
    EXPECT_EQ(Rows(IDC_DBENEMY_LIST)[2], "3 ドラゴン");
}

TEST_F(DbEnemyWindowTest, ATableOfOneRecordGetsASecondWhenTheSheetOpens)
{
    EnemyTable.resize(1);
    Open(PAGE_ENEMY);
    // The global table itself has grown, without an Apply: opening the sheet adds enemy 1 with one
    // battle-AI entry.
    ASSERT_EQ(EnemyTable.size(), 2u);
    EXPECT_EQ(Rows(IDC_DBENEMY_LIST), (std::vector<std::string>{"1 ", SEPARATOR}));
    EXPECT_EQ(EnemyTable[1].m_vecBattleAI.size(), 1u);
}

TEST_F(DbEnemyWindowTest, DeleteInTheEnemyListResetsTheSelectedEnemies)
{
    OpenWithEnemies();
    ListKey(IDC_DBENEMY_LIST, 40083);
    // Delete resets the selected enemy to the defaults and keeps its place, so the enemies behind
    // it keep their numbers.
    ASSERT_EQ(lpDbEnemyPage->Records().size(), 3u);
    EXPECT_EQ(Work(1).m_szName, "");
    EXPECT_EQ(Work(1).m_vecBattleAI.size(), 1u);
    EXPECT_EQ(Work(2).m_szName, "ゴースト");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_NAME), "");
}

TEST_F(DbEnemyWindowTest, APastedEnemyShowsItsOwnPreviewAtOnce)
{
    OpenWithEnemies();
    ListKey(IDC_DBENEMY_LIST, 40031);  // copy スライム
    SelectRow(IDC_DBENEMY_LIST, 1);
    // ゴースト of class 2 (limit 1): 40 doubled everywhere.
    PickCombo(m_hPage, IDC_DBUNIT_CLASS, 1);
    Pump();
    EXPECT_EQ(Game(0), " 80");
    ListKey(IDC_DBENEMY_LIST, 40032);  // paste over ゴースト
    // The paste replaces the whole record, including the class 2 just picked, so the preview must
    // return to class 1 at level 5.
    EXPECT_EQ(Work(2).m_szName, "スライム");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_NAME), "スライム");
    // スライム at its own level 5 again: 100, not the texts of before.
    EXPECT_EQ(Game(0), "  7");
    EXPECT_EQ(Game(1), "100");
    TypeText(IDC_DBUNIT_LEVEL, "10");
    // The pasted enemy goes on as a normal record: level 10 reaches class 1's limit, and 100
    // doubled is 200.
    EXPECT_EQ(Game(1), "200");
}

int g_nCountAnswer = 0;
// Stands in for the count dialog and checks what it is given: limits 1 to 999 and the present
// count of 2, which leaves out record 0. Returning 1 accepts the answer.
int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char* szCaption)
{
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 999);
    EXPECT_EQ(*lpnValue, 2);
    *lpnValue = g_nCountAnswer;
    return 1;
}

TEST_F(DbEnemyWindowTest, TheDataCountResizesTheTableWithNewEnemies)
{
    OpenWithEnemies();
    const LIST_COUNT_ASKER pfnOld = SetListCountAsker(&AnswerCount);
    g_nCountAnswer = 4;
    Command(IDC_DBUNIT_COUNT, BN_CLICKED);
    // Restored before the first ASSERT, since a failing one leaves the test and would keep this
    // asker installed.
    SetListCountAsker(pfnOld);
    ASSERT_EQ(lpDbEnemyPage->Records().size(), 5u);
    EXPECT_EQ(Work(4).m_vecBattleAI.size(), 1u);
    EXPECT_EQ(Work(4).m_nTraining, 0);
    // Four enemies and the separator make five rows; the five records above include record 0
    // instead.
    EXPECT_EQ(Rows(IDC_DBENEMY_LIST).size(), 5u);
}

TEST_F(DbEnemyWindowTest, CodesWithoutAnItemAreKeptByBothDialogs)
{
    EnemyTable.resize(2);
    // Action 3 has no combo item, and neither have subject 2, parameter 15 and operator 8 of its
    // condition.
    cBattleAI ai = MakeBattleAIRule(3, 0, 1, 1, 10);
    ai.m_vecCond.push_back(MakeBattleAICond(2, 15, 4, 8, 0));
    EnemyTable[1].m_vecBattleAI.assign(1, ai);
    Open(PAGE_ENEMY);
    EXPECT_EQ(Rows(IDC_DBENEMY_AI), (std::vector<std::string>{"", SEPARATOR}));
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_ACTION), -1);
        // No action shown: the skill combos stay on.
        EXPECT_TRUE(Enabled(hDlg, IDC_BATTLEAI_LIST));
        // The unknown codes leave gaps in the sentence, and the value 4 is still shown.
        EXPECT_EQ(ListRow(GetDlgItem(hDlg, IDC_BATTLEAI_COND), 0), " の  が 4 ");
        SendCommand(hDlg, IDC_BATTLEAI_COND_EDIT, BN_CLICKED);
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(CurSel(hDlg, IDC_BATTLEAI_COND_PARAM), -1);
        // The value is the one thing edited, so the other codes must come back from the record,
        // not from combos that show nothing.
        SetDlgItemTextA(hDlg, IDC_BATTLEAI_COND_VALUE, "6");
        PressOk(hDlg);
    });
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    const cBattleAI& edited = Work(1).m_vecBattleAI[0];
    EXPECT_EQ(edited.m_nAction, 3);
    ASSERT_EQ(edited.m_vecCond.size(), 1u);
    EXPECT_EQ(edited.m_vecCond[0].m_nSubject, 2);
    EXPECT_EQ(edited.m_vecCond[0].m_nParam, 15);
    EXPECT_EQ(edited.m_vecCond[0].m_nOperator, 8);
    EXPECT_EQ(edited.m_vecCond[0].m_nValue, 6);
}

TEST_F(DbEnemyWindowTest, TheConditionListsKeysInsertAndDeleteWithoutTheDialog)
{
    OpenWithEnemies();
    SelectRow(IDC_DBENEMY_AI, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        HWND hList = GetDlgItem(hDlg, IDC_BATTLEAI_COND);
        SetFocus(hList);
        // The command goes to the dialog itself and acts on the focused condition list, hence the
        // SetFocus before it.
        SendCommand(hDlg, 40069, 0);  // Ctrl+I
        EXPECT_EQ(ListRow(hList, 0), "自分 の HP が 0 である");
        EXPECT_EQ(ListRow(hList, 1), "相手 の HP が 30％ 以下");
        SetFocus(hList);
        SendCommand(hDlg, 40034, 0);  // Delete: the new condition is current
        EXPECT_EQ(ListRow(hList, 0), "相手 の HP が 30％ 以下");
        EXPECT_EQ(lpBattleAIDlg->m_Work.m_vecCond.size(), 1u);
        PressOk(hDlg);
    });
    Command(IDC_DBENEMY_AI_EDIT, BN_CLICKED);
    // A single template shows that neither key opened the condition dialog.
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_BATTLEAI}));
    EXPECT_EQ(Work(1).m_vecBattleAI[1].m_vecCond.size(), 1u);
}

TEST_F(DbEnemyWindowTest, InsertingAtNinetyNineEntriesIsRefusedWithABeepAndOpensNothing)
{
    EnemyTable.resize(2);
    // Ninety-nine entries fill the list, so the next Insert has to be turned down before a dialog
    // opens.
    EnemyTable[1].m_vecBattleAI.assign(99, MakeBattleAIRule(0, 0, 1, 1, 10));
    Open(PAGE_ENEMY);
    Command(IDC_DBENEMY_AI_INSERT, BN_CLICKED);
    // One beep is the whole answer; the entry count stays at 99.
    EXPECT_EQ(s_nBeeps, 1);
    EXPECT_TRUE(g_DialogTemplates.empty());
    EXPECT_EQ(Work(1).m_vecBattleAI.size(), 99u);
}

}  // namespace

}  // namespace dbenemy_gui_test
