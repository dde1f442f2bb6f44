// Window tests of the record lists' right-click menus on the database pages: every item of menus 170, 116 and 169 sent as the menu sends it, and what it does to the records.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include <ostream>

#include "editor/database/DbCharaAnimPage.h"
#include "editor/database/DbFriendPage.h"
#include "editor/ui/CtrlList.h"
#include "model/Database.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_friend.h"
#include "resources/generated/ids_db_land.h"

namespace dblistmenu_gui_test {

using namespace dbunit_test;

namespace {

const std::string SEPARATOR(64, '-');

// One record list and the menu it shows. Its first two rows are A and B;
// strNew is the row of a new record (and of a cleared one).
struct MENU_CASE
{
    const char* szName;
    int nPage;
    int nListId;
    bool bNumbered;  // rows begin with their number, which moves with the rows
    const char* szA;
    const char* szB;
    const char* szNew;
    // The third item of the menu's lower part: "データのクリア" clears the
    // current record; "新規挿入" or "新規作成" inserts a new one before it,
    // and "削除" then removes it again.
    const char* szAdd;
    void (*pfnFill)();
};

void PrintTo(const MENU_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

const MENU_CASE MENU_CASES[] = {
    // Menu 170: the class page installs its list itself, the terrain page through the page frame.
    {"ClassList", 0, IDC_DBCLASS_LIST, true, "剣士", "魔術師", "", "データのクリア", [] {}},
    {"TerrainList", 5, IDC_DBLAND_LIST, true, "草原", "森", "", "データのクリア",
     [] {
         LandTable[0].m_szName = "草原";
         LandTable[1].m_szName = "森";
     }},
    // Menu 116: the frames of a character animation; a new frame shows cell 0 for 1 tick.
    {"AnimationFrames", 7, IDC_DBANIM_FRAMES, false, "3-2", "4-1 X+8", "0-1", "新規挿入",
     [] {
         Database.m_vecCharaAnim.resize(2);
         Database.m_vecCharaAnim[1].m_vecAnim.resize(2);
         cCharaAnim& a = Database.m_vecCharaAnim[1].m_vecAnim[0];
         a.m_nFrame = 3;
         a.m_nTime = 2;
         cCharaAnim& b = Database.m_vecCharaAnim[1].m_vecAnim[1];
         b.m_nFrame = 4;
         b.m_nTime = 1;
         b.m_nMoveX = 8;
     }},
    // Menu 169: the learned skills of an ally; a new entry is skill 1 of list 0 at level 0.
    {"LearnedSkills", 1, IDC_DBFRIEND_LEARN, false, "LV3 斬-払い", "LV12 水-氷", "LV0 斬-突き", "新規作成",
     [] {
         FriendTable[1].m_vecLearnSkill.resize(2);
         cLearnSkill& a = FriendTable[1].m_vecLearnSkill[0];
         a.m_nSkillList = 0;
         a.m_nSkill = 2;
         a.m_nLevel = 3;
         cLearnSkill& b = FriendTable[1].m_vecLearnSkill[1];
         b.m_nSkillList = 1;
         b.m_nSkill = 1;
         b.m_nLevel = 12;
     }},
};

class DbListMenuTest : public DbUnitWindowTest, public ::testing::WithParamInterface<MENU_CASE>
{
protected:
    void TearDown() override
    {
        DbUnitWindowTest::TearDown();
        Database.m_vecCharaAnim.clear();
    }

    // The rows without their numbers and without the separator.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> v;
        for (std::string strRow : Rows(GetParam().nListId)) {
            if (strRow == SEPARATOR)
                continue;
            if (GetParam().bNumbered)
                strRow.erase(0, strRow.find(' ') + 1);
            v.push_back(strRow);
        }
        return v;
    }
    // The item of the list's own menu that shows the text; 0 when there is none.
    WORD MenuItem(const char* szText) const
    {
        HMENU hMenu = ListMenu();
        for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
            char sz[64] = "";
            GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
            if (std::string(sz) == szText)
                return static_cast<WORD>(GetMenuItemID(hMenu, i));
        }
        return 0;
    }
    HMENU ListMenu() const
    {
        DLG_DBPAGE* lpPage = lpDatabase->GetPage(GetParam().nPage);
        for (int i = 0; i < lpPage->GetCtrlCount(); ++i) {
            CTRL_CLASS* lpCtrl = lpPage->GetCtrl(i);
            if (lpCtrl->m_wId == GetParam().nListId && lpCtrl->m_nType == CTRL_TYPE_LIST)
                return static_cast<CTRL_LISTBOX_CLASS*>(lpCtrl)->GetPopupMenu();
        }
        return nullptr;
    }
    // Row nRow chosen, then the menu item picked while the list has the focus.
    void Pick(int nRow, const char* szItem)
    {
        SelectRow(GetParam().nListId, nRow);
        const WORD wId = MenuItem(szItem);
        ASSERT_NE(wId, 0) << szItem;
        SetFocus(Item(GetParam().nListId));
        Command(wId, 0);
    }
};

TEST_P(DbListMenuTest, EveryItemOfTheListsMenuActsOnTheRecords)
{
    const MENU_CASE& c = GetParam();
    c.pfnFill();
    Open(c.nPage);
    ASSERT_NE(ListMenu(), nullptr);
    const std::string A = c.szA, B = c.szB, New = c.szNew;
    ASSERT_EQ(Records().size(), 2u);
    ASSERT_EQ(Records(), (std::vector<std::string>{A, B}));

    Pick(0, "コピー");
    EXPECT_EQ(Records(), (std::vector<std::string>{A, B}));
    Pick(1, "貼り付け");
    EXPECT_EQ(Records(), (std::vector<std::string>{A, A, B}));
    Pick(0, "切り取り");
    EXPECT_EQ(Records(), (std::vector<std::string>{A, B}));
    Pick(1, "貼り付け");
    EXPECT_EQ(Records(), (std::vector<std::string>{A, A, B}));

    Pick(0, c.szAdd);
    if (std::string(c.szAdd) == "データのクリア") {
        EXPECT_EQ(Records(), (std::vector<std::string>{New, A, B}));
    } else {
        EXPECT_EQ(Records(), (std::vector<std::string>{New, A, A, B}));
        Pick(0, "削除");
        EXPECT_EQ(Records(), (std::vector<std::string>{A, A, B}));
    }
    EXPECT_TRUE(lpDatabase->HasUnsavedEdits());
}

INSTANTIATE_TEST_SUITE_P(Menus, DbListMenuTest, ::testing::ValuesIn(MENU_CASES),
                         [](const ::testing::TestParamInfo<MENU_CASE>& info) { return info.param.szName; });

}  // namespace

}  // namespace dblistmenu_gui_test
