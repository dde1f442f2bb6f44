// Whole-program test of the unit pages: the editor's database sheet, an ally and an enemy edited by messages, their preview texts read back, OK, then Friend.dat and Enemy.dat.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/database/tests/gui/DbProgramFixture.h"
#include "editor/stage/tests/ProjectFixture.h"
#include "resources/generated/ids_db_enemy.h"
#include "resources/generated/ids_db_friend.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

namespace dbunit_program_test {

using namespace stage_test;
using namespace db_program_test;

namespace {

constexpr int PAGE_FRIEND = 1;
constexpr int PAGE_ENEMY = 2;

// Class 1 "剣士": limit 10, initial 10 and final 100 in every parameter;
// ally 1 "アレス" and enemy 1 "スライム" of class 1 at level 5; class-derived
// enemy values corrected by 200 %.
class DbUnitProgram : public DbProgramTest
{
protected:
    void WriteFiles(const std::string& szFolder) override
    {
        System.SetDefaults();
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            System.m_vecParamInfo.At(k).m_nMax = 999;
            System.m_anEnemyClassRate[k] = 200;
        }
        ClassTable.clear();
        ClassTable.resize(2);
        ClassTable[1].m_szName = "剣士";
        ClassTable[1].m_nLvCap = 10;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            ClassTable[1].m_anInitParam[k] = 10;
            ClassTable[1].m_anFinalParam[k] = 100;
        }
        FriendTable.clear();
        FriendTable.resize(2);
        FriendTable[1].m_szName = "アレス";
        FriendTable[1].m_nClass = 1;
        FriendTable[1].m_nLevel = 5;
        EnemyTable.clear();
        EnemyTable.resize(2);
        EnemyTable[1].m_szName = "スライム";
        EnemyTable[1].m_nClass = 1;
        EnemyTable[1].m_nLevel = 5;
        WriteProject(szFolder);
        ClassTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
        System.SetDefaults();
    }
    void SetUp() override
    {
        DbProgramTest::SetUp();
        if (!HasFatalFailure())
            OpenDatabase();
    }

    void Type(int nId, const char* szText) { SetWindowTextA(Item(nId), szText); }
    // The preview text of parameter 0 (HP) or 1 (SP), once it reads szExpected.
    testing::AssertionResult PreviewReads(int nId, const char* szExpected)
    {
        return WaitUntil([&] { return WindowText(Item(nId)) == szExpected; });
    }
};

TEST_F(DbUnitProgram, AnAllyAndAnEnemyEditedThereShowTheirPreviewsAndReachTheirFiles)
{
    ShowPage(PAGE_FRIEND);
    // Class 1 at level 5, even growth: 10 + 4 x 10 = 50.
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_GAME1, " 50"));
    Type(IDC_DBUNIT_NAME, "アレス改");
    Type(IDC_DBUNIT_LEVEL, "10");
    // Level 10 is the class's limit: the final values.
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_GAME1, "100"));
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_REF9, "100"));

    ShowPage(PAGE_ENEMY);
    // Class-derived values doubled: 50 x 200 % in both columns.
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_GAME2, "100"));
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_REF2, "100"));
    Type(IDC_DBUNIT_NAME, "キングスライム");
    // Own HP 7 without growth is not corrected; the reference stays the class's.
    Type(IDC_DBUNIT_INIT1, "7");
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_GAME1, "  7"));
    EXPECT_TRUE(PreviewReads(IDC_DBUNIT_REF1, "100"));
    SendMessageA(Item(IDC_DBENEMY_FIXEXP), BM_CLICK, 0, 0);
    Type(IDC_DBENEMY_EXP, "75");
    Type(IDC_DBENEMY_MONEY, "300");

    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cFriend> vFriend;
    ASSERT_EQ(LoadTableFile(vFriend, m_Folder.File("data\\database\\Friend.dat").c_str()), 1);
    ASSERT_EQ(vFriend.size(), 2u);
    EXPECT_EQ(vFriend[1].m_szName, "アレス改");
    EXPECT_EQ(vFriend[1].m_nLevel, 10);
    for (size_t i = 0; i < vFriend.size(); ++i)
        EXPECT_EQ(vFriend[i].m_nNo, static_cast<int32_t>(i));

    VECTOR_CLASS<cEnemy> vEnemy;
    ASSERT_EQ(LoadTableFile(vEnemy, m_Folder.File("data\\database\\Enemy.dat").c_str()), 1);
    ASSERT_EQ(vEnemy.size(), 2u);
    EXPECT_EQ(vEnemy[1].m_szName, "キングスライム");
    EXPECT_EQ(vEnemy[1].m_anInitParam[0], 7);
    EXPECT_EQ(vEnemy[1].m_bFixedExp, 1);
    EXPECT_EQ(vEnemy[1].m_nFixedExp, 75);
    EXPECT_EQ(vEnemy[1].m_nMoney, 300);
    for (size_t i = 0; i < vEnemy.size(); ++i)
        EXPECT_EQ(vEnemy[i].m_nNo, static_cast<int32_t>(i));
}

}  // namespace

}  // namespace dbunit_program_test
