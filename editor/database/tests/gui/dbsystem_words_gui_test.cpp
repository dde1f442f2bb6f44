// Window tests of system pages 5 to 9 of the database sheet: every bound control reaches exactly its field, the enabling rules, clamps, independent words, short lists from foreign files and a renamed System.ini key.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/database/DbSystemWordPages.h"
#include "editor/database/tests/gui/DbPageFixture.h"
#include "model/System.h"
#include "model/SystemIni.h"
#include "resources/generated/ids_db_system5.h"
#include "resources/generated/ids_db_system6.h"
#include "resources/generated/ids_db_system7.h"
#include "resources/generated/ids_db_system8.h"
#include "resources/generated/ids_db_system9.h"

namespace dbsystem_words_gui_test {

namespace {

// Positions of system pages 5 to 9 in the sheet, as ShowPage takes them: system page n sits at n +
// 14, so page 5 is 19 and page 9 is 23.
constexpr int PAGE_SYSTEM5 = 19;
constexpr int PAGE_SYSTEM6 = 20;
constexpr int PAGE_SYSTEM7 = 21;
constexpr int PAGE_SYSTEM8 = 22;
constexpr int PAGE_SYSTEM9 = 23;

using MENU = VECTOR_CLASS<cCmd> cSystem::*;

// The bindings of a page as the page's tables of the design give them: a
// text edit on a string, a check box on a flag, a numeric edit on a number.
struct BINDING
{
    // The kind decides which member of the record nIndex points into. MENU_TEXT and MENU_FLAG also
    // need pMenu. FLAG needs pFlag and ignores nIndex.
    enum KIND { WORD_TEXT, MENU_TEXT, MENU_FLAG, PARAM_NAME, PARAM_SHOWN, PARAM_MAX, FLAG, FORECAST, INI_KEY, INI_VALUE };
    // Written as a plain number in the tables below, so a renumbered dialog needs these tables
    // changed too. Numbers repeat between pages: 1430 is a parameter's check box on system page 5
    // and a menu row's on page 6. A binding therefore means something only while its own page is
    // in m_hPage.
    int nId;
    KIND kind;
    int nIndex;          // word, entry, parameter or System.ini element
    MENU pMenu = nullptr;
    int32_t cSystem::*pFlag = nullptr;
};

// The two member pointers stay null through their default initializers; SetEveryBinding does not
// touch them for a word.
BINDING Word(int nId, int nWord) { return {nId, BINDING::WORD_TEXT, nWord}; }
// The 0 only fills the index's place, since a flag is reached through pFlag alone.
BINDING Flag(int nId, int32_t cSystem::*pFlag) { return {nId, BINDING::FLAG, 0, nullptr, pFlag}; }
// A menu row: its check box and its edit.
void Row(std::vector<BINDING>& v, MENU pMenu, int nEntry, int nCheck, int nEdit)
{
    // The check box goes in before the edit, so SetEveryBinding flips the row first. A row that
    // starts on is already off when its text is typed, and the expected record takes both changes.
    v.push_back({nCheck, BINDING::MENU_FLAG, nEntry, pMenu});
    v.push_back({nEdit, BINDING::MENU_TEXT, nEntry, pMenu});
}

// Binds words 0 to 7 and 13. Together with the tables of the next four pages, each word from 0 to
// 54 is bound exactly once, so a word moved to another page has to move between these tables as
// well.
std::vector<BINDING> Page5Bindings()
{
    std::vector<BINDING> v;
    // The check box of each parameter. Its name edit has the next number, and for the first nine
    // the maximum has the one after: parameter 8 uses 1458, 1459 and 1460, parameter 9 only 1462
    // and 1463.
    const int SHOW[] = {1426, 1430, 1434, 1438, 1442, 1446, 1450, 1454, 1458, 1462, 1464, 1466};
    for (int i = 0; i < 12; ++i) {
        v.push_back({SHOW[i], BINDING::PARAM_SHOWN, i});
        v.push_back({SHOW[i] + 1, BINDING::PARAM_NAME, i});
        // Parameters 9 to 11 have no maximum on the page.
        if (i < 9)
            v.push_back({SHOW[i] + 2, BINDING::PARAM_MAX, i});
    }
    v.push_back(Flag(1470, &cSystem::m_bShowForecast));
    v.push_back(Word(1490, 0));
    // Pairs of switch and word edit. The numbers follow no fixed step, hence the table; switch i
    // goes with word i + 1, so 1501 is switch 3 and 1495 is word 4.
    const int FORE[][2] = {{1497, 1471}, {1499, 1498}, {1500, 1472}, {1501, 1495}};
    for (int i = 0; i < 4; ++i) {
        v.push_back({FORE[i][0], BINDING::FORECAST, i});
        v.push_back(Word(FORE[i][1], i + 1));
    }
    v.push_back(Flag(1496, &cSystem::m_bTwoSkillLists));
    v.push_back(Word(1491, 5));
    // Word 13 holds a single character, which SetEveryBinding allows for.
    v.push_back(Word(1508, 13));
    v.push_back(Word(1492, 6));
    const int TITLE[][2] = {{1473, 1474}, {1476, 1477}, {1478, 1479}, {1480, 1481}};
    for (int i = 0; i < 4; ++i)
        Row(v, &cSystem::m_TitleCmd, i, TITLE[i][0], TITLE[i][1]);
    v.push_back(Flag(1482, &cSystem::m_bTitleImage));
    v.push_back(Word(1493, 7));
    // Check box and edit alternate here: option 0 is 1484 and 1485, option 2 is 1488 and 1489.
    for (int i = 0; i < 3; ++i)
        Row(v, &cSystem::m_OptionCmd, i, 1484 + 2 * i, 1485 + 2 * i);
    return v;
}

// Binds words 8 to 12 and 14 to 23, and the six menus of the page. Word 13, missing from that run,
// belongs to system page 5.
std::vector<BINDING> Page6Bindings()
{
    std::vector<BINDING> v;
    // The first twelve rows run in step, but the thirteenth has numbers far from the others (1458
    // and 1519), so the rows are listed instead of computed.
    const int READY[][2] = {{1430, 1476}, {1431, 1477}, {1432, 1478}, {1433, 1479}, {1434, 1480},
                            {1435, 1481}, {1436, 1482}, {1437, 1483}, {1438, 1484}, {1439, 1485},
                            {1440, 1486}, {1441, 1487}, {1458, 1519}};
    for (int i = 0; i < 13; ++i)
        Row(v, &cSystem::m_ReadyCmd, i, READY[i][0], READY[i][1]);
    // From here the check boxes run on without a gap from 1442 to 1457 over five menus, while the
    // edits jump at the shop and configuration rows. When a menu gets longer, the start numbers of
    // those after it must be checked.
    for (int i = 0; i < 3; ++i)
        Row(v, &cSystem::m_ScoutCmd, i, 1442 + i, 1488 + i);
    for (int i = 0; i < 3; ++i)
        Row(v, &cSystem::m_ReviveCmd, i, 1445 + i, 1491 + i);
    for (int i = 0; i < 2; ++i)
        Row(v, &cSystem::m_ReleaseCmd, i, 1448 + i, 1494 + i);
    const int SHOP[][2] = {{1450, 1496}, {1451, 1504}, {1452, 1505}};
    for (int i = 0; i < 3; ++i)
        Row(v, &cSystem::m_ShopCmd, i, SHOP[i][0], SHOP[i][1]);
    for (int i = 0; i < 5; ++i)
        Row(v, &cSystem::m_ConfigCmd, i, 1453 + i, 1513 + i);
    // Control number, then word index. The order is free, as each pair stands alone.
    const int WORDS[][2] = {{1497, 17}, {1498, 18}, {1499, 19}, {1500, 20}, {1512, 23}, {1507, 21}, {1506, 22},
                            {1501, 8},  {1502, 9},  {1503, 10}, {1509, 11}, {1518, 12}, {1508, 14}, {1510, 15},
                            {1511, 16}};
    for (const auto& w : WORDS)
        v.push_back(Word(w[0], w[1]));
    return v;
}

// Four menus whose check boxes run on from 1453 to 1472 and whose edits run from 1508 to 1520 and
// from 1528 to 1534, plus words 24 to 31 and 37 to 40. Words 32 to 36 are on system page 8.
std::vector<BINDING> Page7Bindings()
{
    std::vector<BINDING> v;
    for (int i = 0; i < 6; ++i)
        Row(v, &cSystem::m_TrainingCmd, i, 1453 + i, 1508 + i);
    for (int i = 0; i < 4; ++i)
        Row(v, &cSystem::m_TrainingEntryCmd, i, 1459 + i, 1514 + i);
    for (int i = 0; i < 3; ++i)
        Row(v, &cSystem::m_TrainingConfirmCmd, i, 1463 + i, 1518 + i);
    for (int i = 0; i < 7; ++i)
        Row(v, &cSystem::m_PlaceCmd, i, 1466 + i, 1528 + i);
    const int WORDS[][2] = {{1521, 24}, {1539, 25}, {1522, 26}, {1523, 27}, {1524, 28}, {1525, 29},
                            {1526, 30}, {1527, 31}, {1535, 37}, {1536, 38}, {1537, 39}, {1538, 40}};
    for (const auto& w : WORDS)
        v.push_back(Word(w[0], w[1]));
    return v;
}

// Two menus with listed control numbers, plus words 32 to 36 and 41 to 51.
std::vector<BINDING> Page8Bindings()
{
    std::vector<BINDING> v;
    const int MAP[][2] = {{1477, 1478}, {1481, 1482}, {1483, 1484}, {1485, 1486}};
    for (int i = 0; i < 4; ++i)
        Row(v, &cSystem::m_MapCmd, i, MAP[i][0], MAP[i][1]);
    const int TEST[][2] = {{1512, 1513}, {1514, 1515}, {1516, 1517}, {1518, 1519}, {1525, 1526}};
    for (int i = 0; i < 5; ++i)
        Row(v, &cSystem::m_MapTestCmd, i, TEST[i][0], TEST[i][1]);
    const int WORDS[][2] = {{1497, 41}, {1498, 42}, {1539, 32}, {1540, 33}, {1541, 34}, {1542, 35},
                            {1543, 36}, {1507, 50}, {1508, 51}, {1520, 43}, {1521, 44}, {1522, 45},
                            {1523, 46}, {1524, 47}, {1527, 48}, {1528, 49}};
    for (const auto& w : WORDS)
        v.push_back(Word(w[0], w[1]));
    return v;
}

// Two menus, words 52 to 54 and the seven System.ini entries.
std::vector<BINDING> Page9Bindings()
{
    std::vector<BINDING> v;
    const int UNIT[][2] = {{1479, 1480}, {1487, 1488}, {1489, 1490}, {1491, 1492}, {1493, 1494}, {1495, 1496}};
    for (int i = 0; i < 6; ++i)
        Row(v, &cSystem::m_UnitCmd, i, UNIT[i][0], UNIT[i][1]);
    // Check box and edit alternate: battle command 3 is 1505 and 1506.
    for (int i = 0; i < 4; ++i)
        Row(v, &cSystem::m_BattleCmd, i, 1499 + 2 * i, 1500 + 2 * i);
    for (int i = 0; i < 3; ++i)
        v.push_back(Word(1509 + i, 52 + i));
    // Each entry takes up three numbers, of which the first is the key and the second the value:
    // entry 6 is 1647 and 1648.
    for (int i = 0; i < 7; ++i) {
        v.push_back({1629 + 3 * i, BINDING::INI_KEY, i});
        v.push_back({1630 + 3 * i, BINDING::INI_VALUE, i});
    }
    return v;
}

// Starts each test from the default System record, saved to the project's files and open in the
// sheet. Tests that need another stored state change System and call OpenSheet again.
class DbSystemWordsTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        System.SetDefaults();
        SaveFiles();
        OpenSheet();
    }
    void TearDown() override
    {
        DbPageWindowTest::TearDown();
        // System outlives the test, and some tests shorten its lists or clear its flags, so the
        // defaults are put back for whatever runs next.
        System.SetDefaults();
    }
    // Loads into a record of its own, so that a test sees what Apply wrote to disk and not what
    // System holds in memory. The check is an EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value; after a failed load the test goes on and its later
    // checks may fail too.
    static cSystem ReadSystemFile()
    {
        cSystem sys;
        EXPECT_EQ(sys.LoadFile("data\\database\\System.dat"), 1);
        return sys;
    }
    // The bytes cSystem writes for a record, for comparison with the stored file. The record comes
    // by value, so saving cannot alter the caller's copy.
    static std::string SavedBytes(cSystem sys)
    {
        EXPECT_EQ(sys.SaveFile("expected.dat"), 1);
        return Get("expected.dat");
    }

    // Sets every bound control of the shown page to a value of its own and
    // makes the same change in the expected record.
    void SetEveryBinding(const std::vector<BINDING>& bindings, cSystem& expected)
    {
        // Goes up for each binding, whether or not it takes text, so no two edits of a page share
        // a text: binding 0 gets "aa", binding 30 gets "be". Two letters last for 676 bindings;
        // the longest table, system page 6, has 73.
        int nText = 0;
        for (const BINDING& b : bindings) {
            // Short distinct texts; the one-character words take one character.
            std::string strText = {char('a' + nText / 26), char('a' + nText % 26)};
            ++nText;
            // The two words need different characters, or a mix-up between them would not show.
            if (b.kind == BINDING::WORD_TEXT && (b.nIndex == 13 || b.nIndex == 23))
                strText = b.nIndex == 13 ? "個" : "庫";
            // Check boxes are set to the opposite of what they show, so a box that reaches no
            // field leaves the old value and fails the comparison. For edits the value is read but
            // not used.
            const int bWasOn = IsDlgButtonChecked(m_hPage, b.nId) == BST_CHECKED;
            switch (b.kind) {
            case BINDING::WORD_TEXT:
                Type(b.nId, strText.c_str());
                expected.m_vecWord[b.nIndex] = strText;
                break;
            // The parentheses in the assignment below are needed: [] binds tighter than .*, so
            // without them the index would apply to pMenu itself.
            case BINDING::MENU_TEXT:
                Type(b.nId, strText.c_str());
                (expected.*b.pMenu)[b.nIndex].m_szText = strText;
                break;
            case BINDING::PARAM_NAME:
                Type(b.nId, strText.c_str());
                expected.m_vecParamInfo[b.nIndex].m_szName = strText;
                break;
            case BINDING::INI_KEY:
                Type(b.nId, strText.c_str());
                expected.m_vecIni[b.nIndex].m_szKey = strText;
                break;
            case BINDING::MENU_FLAG:
                Check(b.nId, !bWasOn);
                (expected.*b.pMenu)[b.nIndex].m_bEnable = !bWasOn;
                break;
            case BINDING::PARAM_SHOWN:
                Check(b.nId, !bWasOn);
                expected.m_vecParamInfo[b.nIndex].m_bShow = !bWasOn;
                break;
            case BINDING::FLAG:
                Check(b.nId, !bWasOn);
                // No parentheses are needed here, as b.pFlag is taken before .* is applied.
                expected.*b.pFlag = !bWasOn;
                break;
            case BINDING::FORECAST:
                Check(b.nId, !bWasOn);
                expected.m_vecForecastItem[b.nIndex] = !bWasOn;
                break;
            case BINDING::PARAM_MAX:
                // Gives 100 to 108, a different number per row and inside the limits of 1 and
                // 999999, so no clamp changes what is expected.
                Type(b.nId, std::to_string(100 + b.nIndex).c_str());
                expected.m_vecParamInfo[b.nIndex].m_nMax = 100 + b.nIndex;
                break;
            case BINDING::INI_VALUE:
                // Gives 10 to 16, under the upper limit of 99.
                Type(b.nId, std::to_string(10 + b.nIndex).c_str());
                expected.m_vecIni[b.nIndex].m_nValue = 10 + b.nIndex;
                break;
            }
        }
    }
};

// One run of the binding test: a page and the function that builds its table.
struct PAGE_CASE
{
    int nPage;
    std::vector<BINDING> (*pfnBindings)();
};
const PAGE_CASE PAGE_CASES[] = {{PAGE_SYSTEM5, &Page5Bindings},
                                {PAGE_SYSTEM6, &Page6Bindings},
                                {PAGE_SYSTEM7, &Page7Bindings},
                                {PAGE_SYSTEM8, &Page8Bindings},
                                {PAGE_SYSTEM9, &Page9Bindings}};

// Adds the page parameter to the plain fixture, which the TEST_F tests below go on using without
// one.
class DbSystemWordsBindingTest : public DbSystemWordsTest, public ::testing::WithParamInterface<PAGE_CASE>
{
};

// With only this page shown, Apply changes exactly the fields its controls
// are bound to, each to the value set in its own control.
TEST_P(DbSystemWordsBindingTest, EveryControlReachesExactlyItsFieldAtApply)
{
    // Copied before any control is touched, so it differs from the defaults only by what
    // SetEveryBinding puts in.
    cSystem expected = System;
    ShowPage(GetParam().nPage);
    SetEveryBinding(GetParam().pfnBindings(), expected);
    // Word 0 has its edit on system page 5, so that is the run in which this line can catch a
    // change stored too early.
    EXPECT_EQ(System.m_vecWord[0], "威力");  // nothing before Apply
    Apply();
    const cSystem stored = ReadSystemFile();
    // Comparing whole files also covers fields no control of the page is bound to, so a stray
    // write to one of them fails here.
    EXPECT_EQ(Get("data\\database\\System.dat"), SavedBytes(expected));
    // Spot checks in words, for a readable failure.
    EXPECT_EQ(stored.m_vecWord, expected.m_vecWord);
    EXPECT_EQ(stored.m_vecParamInfo[0].m_nMax, expected.m_vecParamInfo[0].m_nMax);
}

// gtest numbers the runs by position in the table: the one ending in /0 is system page 5, /4 is
// system page 9.
INSTANTIATE_TEST_SUITE_P(Pages, DbSystemWordsBindingTest, ::testing::ValuesIn(PAGE_CASES));

// ---------------------------------------------------------------------------
// Enabling rules
// ---------------------------------------------------------------------------

struct ENABLE_STEP
{
    // Steps of one page stand together, because the test shows a page only when this value
    // changes.
    int nPage;
    int nClick;  // the check box set
    int bOn;
    // May be the clicked box itself, to check that a switch does not disable itself.
    int nControl;
    bool bEnabled;
};

// In order: each step sets one check box, then one control's state is looked at.
const ENABLE_STEP ENABLE_STEPS[] = {
    // Page 19: a parameter's name follows its "表示".
    {PAGE_SYSTEM5, IDC_DBSYS5_SHOW2, 0, IDC_DBSYS5_NAME2, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_SHOW2, 0, IDC_DBSYS5_MAX2, true},
    {PAGE_SYSTEM5, IDC_DBSYS5_SHOW2, 1, IDC_DBSYS5_NAME2, true},
    // The prediction window takes its four switches and words with it.
    {PAGE_SYSTEM5, IDC_DBSYS5_FORECAST, 0, IDC_DBSYS5_FORE0, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_FORECAST, 0, IDC_DBSYS5_FOREWORD3, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_FORECAST, 0, IDC_DBSYS5_POWER, true},
    {PAGE_SYSTEM5, IDC_DBSYS5_FORECAST, 1, IDC_DBSYS5_FORE3, true},
    {PAGE_SYSTEM5, IDC_DBSYS5_FORE1, 0, IDC_DBSYS5_FOREWORD1, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_FORE1, 0, IDC_DBSYS5_FORE1, true},
    {PAGE_SYSTEM5, IDC_DBSYS5_FORE1, 1, IDC_DBSYS5_FOREWORD1, true},
    // The title picture replaces every title text.
    {PAGE_SYSTEM5, IDC_DBSYS5_TITLEIMAGE, 1, IDC_DBSYS5_TITLEEDIT0, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_TITLEIMAGE, 1, IDC_DBSYS5_TITLE0, true},
    {PAGE_SYSTEM5, IDC_DBSYS5_TITLEIMAGE, 0, IDC_DBSYS5_TITLEEDIT0, true},
    {PAGE_SYSTEM5, IDC_DBSYS5_TITLE1, 0, IDC_DBSYS5_TITLEEDIT1, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_TITLEIMAGE, 1, IDC_DBSYS5_TITLEEDIT2, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_OPTION2, 0, IDC_DBSYS5_OPTIONEDIT2, false},
    {PAGE_SYSTEM5, IDC_DBSYS5_OPTION2, 0, IDC_DBSYS5_SAVEDATA, true},
    // Page 20: the configuration's texts stay editable.
    {PAGE_SYSTEM6, IDC_DBSYS6_CONFIG0, 0, IDC_DBSYS6_CONFIGEDIT0, true},
    {PAGE_SYSTEM6, IDC_DBSYS6_READY3, 0, IDC_DBSYS6_READYEDIT3, false},
    {PAGE_SYSTEM6, IDC_DBSYS6_READY12, 0, IDC_DBSYS6_READYEDIT12, false},
    {PAGE_SYSTEM6, IDC_DBSYS6_SCOUT1, 0, IDC_DBSYS6_SCOUTEDIT1, false},
    {PAGE_SYSTEM6, IDC_DBSYS6_REVIVE2, 0, IDC_DBSYS6_REVIVEEDIT2, false},
    {PAGE_SYSTEM6, IDC_DBSYS6_RELEASE0, 0, IDC_DBSYS6_RELEASEEDIT0, false},
    {PAGE_SYSTEM6, IDC_DBSYS6_SHOP2, 0, IDC_DBSYS6_SHOPEDIT2, false},
    {PAGE_SYSTEM6, IDC_DBSYS6_SHOP2, 1, IDC_DBSYS6_SHOPEDIT2, true},
    // Pages 21 to 23: every menu row.
    {PAGE_SYSTEM7, IDC_DBSYS7_TRAIN5, 0, IDC_DBSYS7_TRAINEDIT5, false},
    {PAGE_SYSTEM7, IDC_DBSYS7_ENTRY0, 0, IDC_DBSYS7_ENTRYEDIT0, false},
    {PAGE_SYSTEM7, IDC_DBSYS7_SIDE2, 0, IDC_DBSYS7_SIDEEDIT2, false},
    {PAGE_SYSTEM7, IDC_DBSYS7_PLACE6, 0, IDC_DBSYS7_PLACEEDIT6, false},
    {PAGE_SYSTEM7, IDC_DBSYS7_PLACE6, 1, IDC_DBSYS7_PLACEEDIT6, true},
    {PAGE_SYSTEM8, IDC_DBSYS8_MAP2, 0, IDC_DBSYS8_MAPEDIT2, false},
    {PAGE_SYSTEM8, IDC_DBSYS8_TEST4, 0, IDC_DBSYS8_TESTEDIT4, false},
    {PAGE_SYSTEM9, IDC_DBSYS9_UNIT1, 0, IDC_DBSYS9_UNITEDIT1, false},
    {PAGE_SYSTEM9, IDC_DBSYS9_BATTLE3, 0, IDC_DBSYS9_BATTLEEDIT3, false},
    {PAGE_SYSTEM9, IDC_DBSYS9_BATTLE3, 0, IDC_DBSYS9_INIKEY0, true},
};

// The steps build on each other, as nothing is reset between them. The prediction window, for
// example, is turned on again before the steps on its second switch; left off, it would keep that
// switch's word disabled whatever the switch says.
TEST_F(DbSystemWordsTest, EachPageEnablesItsControlsByItsRules)
{
    // No page has this number, so the first step shows its page.
    int nShown = -1;
    for (const ENABLE_STEP& s : ENABLE_STEPS) {
        if (s.nPage != nShown)
            ShowPage(nShown = s.nPage);
        Check(s.nClick, s.bOn);
        // An EXPECT lets the remaining steps run, and the message names the step by page, click
        // and control.
        EXPECT_EQ(Enabled(s.nControl), s.bEnabled) << s.nPage << ": " << s.nClick << "=" << s.bOn << " -> " << s.nControl;
    }
}

TEST_F(DbSystemWordsTest, AStoredStateShowsItsEnablingWhenThePageOpens)
{
    // Changed in memory and opened again with no click, so the checks see the enabling done when a
    // page is first shown, not the reaction to a check box.
    System.m_bTitleImage = 0;
    System.m_bShowForecast = 0;
    System.m_vecParamInfo[4].m_bShow = 0;
    // Only entry 1 is turned off; entry 0 stays on as the counterpart checked below.
    System.m_MapCmd[1].m_bEnable = 0;
    OpenSheet();
    ShowPage(PAGE_SYSTEM5);
    EXPECT_TRUE(Enabled(IDC_DBSYS5_TITLEEDIT3));
    EXPECT_FALSE(Enabled(IDC_DBSYS5_FORE2));
    EXPECT_FALSE(Enabled(IDC_DBSYS5_NAME4));
    ShowPage(PAGE_SYSTEM8);
    EXPECT_FALSE(Enabled(IDC_DBSYS8_MAPEDIT1));
    EXPECT_TRUE(Enabled(IDC_DBSYS8_MAPEDIT0));
}

// Switches that disable others keep the others' values.
TEST_F(DbSystemWordsTest, AShownFlagTurnedOffKeepsTheNameAndThePredictionKeepsItsSwitches)
{
    ShowPage(PAGE_SYSTEM5);
    Check(IDC_DBSYS5_SHOW2, 0);
    // Has to come before the prediction window is turned off, which disables this switch.
    Check(IDC_DBSYS5_FORE1, 0);
    Check(IDC_DBSYS5_FORECAST, 0);
    Apply();
    const cSystem stored = ReadSystemFile();
    EXPECT_EQ(stored.m_vecParamInfo[2].m_bShow, 0);
    EXPECT_EQ(stored.m_vecParamInfo[2].m_szName, "攻撃");
    EXPECT_EQ(stored.m_bShowForecast, 0);
    // Only the switch clicked at index 1 is 0. The others stay 1 although the window they belong
    // to is off.
    EXPECT_EQ(stored.m_vecForecastItem, (VECTOR_CLASS<int32_t>{1, 0, 1, 1}));
}

// ---------------------------------------------------------------------------
// Clamps, words, foreign files, System.ini
// ---------------------------------------------------------------------------

TEST_F(DbSystemWordsTest, NumbersAreHeldToTheirRangesWhenStored)
{
    ShowPage(PAGE_SYSTEM6);
    // Held at the upper end, 359, and not wrapped round the circle to 40.
    Type(IDC_DBSYS6_HUE, "400");
    Type(IDC_DBSYS6_BRIGHT, "-300");
    // Negative but within range, so it must come back unchanged.
    Type(IDC_DBSYS6_ALPHA, "-12");
    ShowPage(PAGE_SYSTEM5);
    Type(IDC_DBSYS5_MAX0, "1234567");
    // The lower end: a maximum of 0 is stored as 1.
    Type(IDC_DBSYS5_MAX8, "0");
    ShowPage(PAGE_SYSTEM9);
    Type(IDC_DBSYS9_INIVAL3, "150");
    // One Apply stores all three pages, including the two no longer shown.
    Apply();
    const cSystem stored = ReadSystemFile();
    EXPECT_EQ(stored.m_nWindowHue, 359);
    EXPECT_EQ(stored.m_nWindowBright, -255);
    EXPECT_EQ(stored.m_nWindowAlpha, -12);
    EXPECT_EQ(stored.m_vecParamInfo[0].m_nMax, 999999);
    EXPECT_EQ(stored.m_vecParamInfo[8].m_nMax, 1);
    EXPECT_EQ(stored.m_vecIni[3].m_nValue, 99);
    // The damage limit follows the maximum of HP.
    EXPECT_EQ(stored.m_nDamageLimit, 999999);
}

TEST_F(DbSystemWordsTest, WordsWithTheSameDefaultTextStayIndependent)
{
    ShowPage(PAGE_SYSTEM6);
    // Edits word 18 alone. The words listed below share default texts and must keep them, which
    // fails if two edits reach the same word.
    Type(IDC_DBSYS6_SAVENO, "いいえ");
    Apply();
    const cSystem stored = ReadSystemFile();
    EXPECT_EQ(stored.m_vecWord[18], "いいえ");
    for (int n : {20, 30, 38, 40, 42, 44, 46, 49})
        EXPECT_EQ(stored.m_vecWord[n], "やっぱりやめる") << n;
    for (int n : {19, 41, 48})
        EXPECT_EQ(stored.m_vecWord[n], "終了する") << n;
}

// Lists shorter than the rows come only from files the editor did not
// write: the rows past them are disabled and bind nothing, entries past the
// rows are kept, and the rest of the page still works.
TEST_F(DbSystemWordsTest, RowsPastShortListsAreDisabledAndEntriesPastTheRowsAreKept)
{
    // Leaves words 0 to 19, so word 19 is the last with a working edit and word 20 the first
    // without.
    System.m_vecWord.resize(20);
    System.m_MapCmd.resize(2);
    System.m_vecIni.resize(3);
    // Two more than the three option rows on the page. Entry 4 gets a text of its own below, so
    // that its survival can be checked.
    System.m_OptionCmd.resize(5);
    System.m_OptionCmd[4].m_szText = "追加";
    System.m_vecParamInfo.resize(10);
    // SetUp opened the sheet on full lists; it has to be opened again to build its rows from the
    // short ones.
    OpenSheet();
    ShowPage(PAGE_SYSTEM6);
    EXPECT_TRUE(Enabled(IDC_DBSYS6_QUITYES));    // word 19
    EXPECT_FALSE(Enabled(IDC_DBSYS6_QUITNO));    // word 20
    EXPECT_FALSE(Enabled(IDC_DBSYS6_INSTOCK));   // word 23
    Type(IDC_DBSYS6_QUITYES, "やめる");
    ShowPage(PAGE_SYSTEM8);
    EXPECT_TRUE(Enabled(IDC_DBSYS8_MAPEDIT1));
    EXPECT_FALSE(Enabled(IDC_DBSYS8_MAP2));
    EXPECT_FALSE(Enabled(IDC_DBSYS8_MAPEDIT3));
    Check(IDC_DBSYS8_MAP3, 0);  // a click on a disabled row changes nothing
    EXPECT_FALSE(Enabled(IDC_DBSYS8_MAPEDIT3));
    ShowPage(PAGE_SYSTEM9);
    EXPECT_TRUE(Enabled(IDC_DBSYS9_INIKEY2));
    EXPECT_FALSE(Enabled(IDC_DBSYS9_INIKEY3));
    // The spin button of a missing entry is disabled along with its edits.
    EXPECT_FALSE(Enabled(IDC_DBSYS9_INIVAL6_SPIN));
    ShowPage(PAGE_SYSTEM5);
    EXPECT_FALSE(Enabled(IDC_DBSYS5_SHOW10));
    EXPECT_FALSE(Enabled(IDC_DBSYS5_NAME11));
    Apply();
    // Apply must neither lengthen the short lists to the number of rows nor cut the long one.
    // These checks read System, which Apply updates as well as the file.
    EXPECT_EQ(System.m_vecWord.size(), 20u);
    EXPECT_EQ(System.m_vecWord[19], "やめる");
    EXPECT_EQ(System.m_MapCmd.size(), 2u);
    EXPECT_EQ(System.m_vecIni.size(), 3u);
    EXPECT_EQ(System.m_OptionCmd.size(), 5u);
    EXPECT_EQ(System.m_OptionCmd[4].m_szText, "追加");
}

TEST_F(DbSystemWordsTest, AMenuWithEveryCommandOffIsAccepted)
{
    ShowPage(PAGE_SYSTEM8);
    for (int nId : {IDC_DBSYS8_MAP0, IDC_DBSYS8_MAP1, IDC_DBSYS8_MAP2, IDC_DBSYS8_MAP3})
        Check(nId, 0);
    Apply();
    // The loop binds to a data member of the returned record, which keeps the whole temporary
    // alive until the loop ends. An accessor returning a reference would not do so before C++23.
    for (const cCmd& cmd : ReadSystemFile().m_MapCmd)
        EXPECT_EQ(cmd.m_bEnable, 0);
}

// The renamed key is the one the programs' reader looks for; without it
// the entry's default is used.
TEST_F(DbSystemWordsTest, ARenamedSystemIniKeyIsTheOneTheReaderTakes)
{
    ShowPage(PAGE_SYSTEM9);
    EXPECT_EQ(Text(IDC_DBSYS9_INIKEY3), "FrameRate");
    Type(IDC_DBSYS9_INIKEY3, "FPS");
    Apply();
    const cSystem stored = ReadSystemFile();
    ASSERT_EQ(stored.m_vecIni[3].m_szKey, "FPS");
    // Holds both the old and the new key with different values, so the result tells which one was
    // read: 30 for the new, 20 for the old.
    Put("System.ini", "FrameRate=20\r\nFPS=30\r\nExit\r\n");
    cSystemIni settings;
    ASSERT_TRUE(LoadSystemIni("System.ini", settings, stored.m_vecIni, false));
    EXPECT_EQ(settings.FrameRate, 30);
    // Now only the old key is there. The same settings object is used again, so 60 shows that
    // neither the old key's 20 nor the 30 of the first load is kept.
    Put("System.ini", "FrameRate=20\r\nExit\r\n");
    ASSERT_TRUE(LoadSystemIni("System.ini", settings, stored.m_vecIni, false));
    EXPECT_EQ(settings.FrameRate, 60);
}

}  // namespace

}  // namespace dbsystem_words_gui_test
