// Window tests of the database sheet's change state over every page: one edit enables 適用 and makes Cancel ask; a page only looked at leaves Cancel without a question.
#include "editor/database/tests/gui/DbPageFixture.h"

#include <ostream>
#include <string>

#include "model/Database.h"
#include "model/System.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_bgm.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_friend.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_picture.h"
#include "resources/generated/ids_db_ptval.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_sound.h"
#include "resources/generated/ids_db_system1.h"
#include "resources/generated/ids_db_system2.h"
#include "resources/generated/ids_db_system3.h"
#include "resources/generated/ids_db_system4.h"
#include "resources/generated/ids_db_system5.h"
#include "resources/generated/ids_db_system6.h"
#include "resources/generated/ids_db_system7.h"
#include "resources/generated/ids_db_system8.h"
#include "resources/generated/ids_db_system9.h"
#include "resources/generated/ids_db_worldchip.h"
#include "test_support/BoxRecorder.h"

namespace dbsheet_changes_gui_test {

namespace {

// The property sheet's own Apply button.
constexpr int IDC_SHEET_APPLY = 0x3021;
const char* const DISCARD_QUESTION = "データベースに保存されていない変更があります。\n変更を破棄して閉じますか？";

// One edit of one page as the author makes it: a text typed into an edit
// box, or (no text) a check box ticked or cleared with its click's command.
struct PAGE_EDIT
{
    const char* szName;
    int nPage;
    int nId;
    const char* szText;
};

void PrintTo(const PAGE_EDIT& c, std::ostream* lpOut)
{
    *lpOut << c.szName;
}

// Every page that has a control; the last system page has none.
const PAGE_EDIT PAGE_EDITS[] = {
    {"Classes", 0, IDC_DBCLASS_NAME, "槍兵"},
    {"Allies", 1, IDC_DBUNIT_NAME, "勇者"},
    {"Enemies", 2, IDC_DBUNIT_NAME, "魔王"},
    {"SkillLists", 3, IDC_DBSKILLLIST_NAME, "剣技"},
    {"CompatibilityTypes", 4, IDC_DBSKILLTYPE_NAME, "重装"},
    {"Terrain", 5, IDC_DBLAND_NAME, "湿原"},
    {"PartyVariables", 6, IDC_DBPTVAL_NAME, "名声"},
    {"CharacterAnimations", 7, IDC_DBANIM_NAME, "歩行"},
    {"EffectAnimations", 8, IDC_DBANIM_NAME, "爆発"},
    {"Pictures", 9, IDC_DBPICTURE_NAME, "地図"},
    {"Backgrounds", 10, IDC_DBBACK_NAME, "草原"},
    {"SoundEffects", 11, IDC_DBSOUND_NAME, "剣戟"},
    {"Music", 12, IDC_DBBGM_NAME, "行進"},
    {"Help", 13, IDC_DBHELP_HEADING, "操作"},
    {"WorldChips", 14, IDC_DBWORLDCHIP_NAME, "森"},
    {"System1", 15, IDC_DBSYS1_NAME, "試験の旅"},
    {"System2", 16, IDC_DBSYS2_RATE1, "123"},
    {"System3", 17, IDC_DBSYS3_SHOWORDER, nullptr},
    {"System4", 18, IDC_DBSYS4_TRANSR, "77"},
    {"System5", 19, IDC_DBSYS5_NAME0, "体力"},
    {"System6", 20, IDC_DBSYS6_READY0, nullptr},
    {"System7", 21, IDC_DBSYS7_TRAIN0, nullptr},
    {"System8", 22, IDC_DBSYS8_MAP0, nullptr},
    {"System9", 23, IDC_DBSYS9_UNIT0, nullptr},
};

// A project with two records in every table (the first of the pages that
// start at 1 is record 0, which no page shows) and three attributes, written
// to its files.
class DbSheetChangeTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        System.SetDefaults();
        System.m_vecElem.resize(3);
        ClassTable.resize(3);
        FriendTable.resize(2);
        EnemyTable.resize(2);
        SkillListTable.resize(2);
        LandTable.resize(2);
        WorldMap.m_vecWorldChip.resize(2);
        Database = cDatabase();
        Database.m_vecCompatiType.resize(2);
        Database.m_vecPtVal.resize(2);
        Database.m_vecCharaAnim.resize(2);
        Database.m_vecEffectAnim.resize(2);
        Database.m_vecPicture.resize(2);
        Database.m_vecBack.resize(2);
        Database.m_vecSound.resize(2);
        Database.m_vecBgm.resize(2);
        Database.m_vecHelp.resize(1);
        ASSERT_NO_FATAL_FAILURE(SaveFiles());
        ASSERT_NO_FATAL_FAILURE(OpenSheet());
    }
    void TearDown() override
    {
        DbPageWindowTest::TearDown();
        Database = cDatabase();
        System.SetDefaults();
    }

    bool ApplyEnabled() const { return IsWindowEnabled(GetDlgItem(m_hSheet, IDC_SHEET_APPLY)) != 0; }
    // Every page that told the sheet of a change takes it back: Apply grey.
    void TakeBackChangeNotices()
    {
        for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
            if (lpDatabase->GetPage(i)->HasWindow())
                SendMessageA(m_hSheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(lpDatabase->GetPage(i)->m_hWnd), 0);
        }
        Pump();
    }
    // Cancel, the question answered No; the texts of the boxes shown.
    std::vector<std::string> PressCancel()
    {
        BoxRecorder boxes(IDNO);
        PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
        Pump();
        return boxes.Texts();
    }
};

class PageEditTest : public DbSheetChangeTest, public testing::WithParamInterface<PAGE_EDIT>
{
};

TEST_P(PageEditTest, OneEditEnablesApplyAndMakesCancelAsk)
{
    const PAGE_EDIT& c = GetParam();
    ShowPage(c.nPage);
    TakeBackChangeNotices();
    ASSERT_FALSE(ApplyEnabled());
    if (c.szText)
        Type(c.nId, c.szText);
    else
        Check(c.nId, SendMessageA(Item(c.nId), BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(PressCancel(), std::vector<std::string>{DISCARD_QUESTION});
    // Answered No: the sheet stays with the edit.
    ASSERT_NE(lpDatabase, nullptr);
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageEditTest, testing::ValuesIn(PAGE_EDITS),
                         [](const testing::TestParamInfo<PAGE_EDIT>& info) { return std::string(info.param.szName); });

// The file each page's table is written to, by the page's index.
const char* const PAGE_FILES[DATABASE_PAGE_COUNT] = {
    "Class.dat",   "Friend.dat",   "Enemy.dat",     "Skill.dat",      "CompatiType.dat", "Land.dat",
    "PartyVal.dat", "CharaAnim.dat", "EffectAnim.dat", "Picture.dat",   "Back.dat",        "Sound.dat",
    "Bgm.dat",     "Help.dat",     "WorldMap.dat",  "System.dat",     "System.dat",      "System.dat",
    "System.dat",  "System.dat",   "System.dat",    "System.dat",     "System.dat",      "System.dat",
    "System.dat",
};

// An Apply, then one edit and a second Apply on the same sheet: the second
// one writes the edited page's file, though the first has written every file
// (an Apply weighs again only the tables a page may have changed).
TEST_P(PageEditTest, TheApplyAfterAnEditWritesThePagesFile)
{
    const PAGE_EDIT& c = GetParam();
    ShowPage(c.nPage);
    Apply();
    const std::string szPath = std::string("data\\database\\") + PAGE_FILES[c.nPage];
    const std::string szBefore = Get(szPath);
    ASSERT_FALSE(szBefore.empty());
    if (c.szText)
        Type(c.nId, c.szText);
    else
        Check(c.nId, SendMessageA(Item(c.nId), BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1);
    Apply();
    EXPECT_NE(Get(szPath), szBefore) << szPath;
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
}

class PageLookTest : public DbSheetChangeTest, public testing::WithParamInterface<int>
{
};

// The page is shown and its first control takes the focus, then leaves it
// for the tabs: nothing a page does by itself is a change.
TEST_P(PageLookTest, APageOnlyLookedAtLeavesCancelWithoutAQuestion)
{
    ShowPage(GetParam());
    if (HWND hFirst = GetNextDlgTabItem(m_hPage, nullptr, FALSE))
        SetFocus(hFirst);
    Pump();
    SetFocus(reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETTABCONTROL, 0, 0)));
    Pump();
    EXPECT_EQ(PressCancel(), std::vector<std::string>{});
    EXPECT_EQ(lpDatabase, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLookTest, testing::Range(0, DATABASE_PAGE_COUNT));

}  // namespace

}  // namespace dbsheet_changes_gui_test
