// Whole-program test of the skill sheet: the skill-list page's button opens it with the database sheet disabled until it closes; a confirmed edit reaches Skill.dat through the database sheet's OK, a cancelled one does not.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/database/tests/gui/DbProgramFixture.h"
#include "editor/stage/tests/ProjectFixture.h"
#include "model/Skill.h"
#include "resources/generated/ids_db_skill.h"
#include "resources/generated/ids_db_skilllist.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

namespace skill_program_test {

using namespace stage_test;
using namespace db_program_test;

namespace {

constexpr int PAGE_SKILLLIST = 3;

void SendCommandTo(HWND hDlg, int nId, int nCode)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// Skill lists "剣技" (category 斬, skills 突き and 払い; stored number 5) and "魔法".
void WriteSkillProject(const std::string& szFolder)
{
    const VECTOR_CLASS<cSkillList> vSaved = SkillListTable;
    SkillListTable.clear();
    SkillListTable.resize(2);
    SkillListTable[0].m_szName = "剣技";
    SkillListTable[0].m_nNo = 5;
    SkillListTable[0].m_vecCateg.resize(1);
    SkillListTable[0].m_vecCateg[0].m_szName = "斬";
    SkillListTable[0].m_vecSkill.resize(3);
    SkillListTable[0].m_vecSkill[1].m_szName = "突き";
    SkillListTable[0].m_vecSkill[2].m_szName = "払い";
    SkillListTable[1].m_szName = "魔法";
    WriteProject(szFolder);
    SkillListTable = vSaved;
}

class SkillSheetProgram : public DbProgramTest
{
protected:
    void WriteFiles(const std::string& szFolder) override { WriteSkillProject(szFolder); }
    void SetUp() override
    {
        DbProgramTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        OpenDatabase();
        ASSERT_FALSE(HasFatalFailure());
        ShowPage(PAGE_SKILLLIST);
        m_hListPage = m_hPage;
    }
    // The button of the skill-list page; the skill sheet and its page.
    void OpenSkillSheet()
    {
        PostMessageA(m_hListPage, WM_COMMAND, MAKEWPARAM(IDC_DBSKILLLIST_SKILLS, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_hListPage, IDC_DBSKILLLIST_SKILLS)));
        m_hSkillSheet = m_Editor.WaitForShownWindow("#32770", "スキルの設定", WAIT_MS);
        ASSERT_TRUE(m_hSkillSheet);
        m_hSkillPage = reinterpret_cast<HWND>(SendMessageA(m_hSkillSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        ASSERT_TRUE(m_hSkillPage);
    }
    HWND m_hListPage = nullptr;
    HWND m_hSkillSheet = nullptr;
    HWND m_hSkillPage = nullptr;
};

TEST_F(SkillSheetProgram, TheSheetHoldsTheEditorUntilItClosesAndOnlyConfirmedEditsReachSkillDat)
{
    OpenSkillSheet();
    EXPECT_FALSE(IsWindowEnabled(m_hSheet));

    // The first skill renamed and made a healing skill, then OK.
    SetDlgItemTextA(m_hSkillPage, IDC_DBSKILL_NAME, "突撃");
    SendDlgItemMessageA(m_hSkillPage, IDC_DBSKILL_KIND, CB_SETCURSEL, 2, 0);
    SendCommandTo(m_hSkillPage, IDC_DBSKILL_KIND, CBN_SELCHANGE);
    PostMessageA(m_hSkillSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(m_hSkillSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(m_hSheet) != 0; }));

    // A second edit, cancelled after the question.
    OpenSkillSheet();
    SetDlgItemTextA(m_hSkillPage, IDC_DBSKILL_NAME, "消える");
    PostMessageA(m_hSkillSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_EQ(m_Editor.AnswerBox("変更の破棄", IDYES, WAIT_MS),
              "スキルの設定に確定されていない変更があります。\n変更を破棄して閉じますか？");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(m_hSkillSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(m_hSheet) != 0; }));

    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cSkillList> vList;
    ASSERT_EQ(LoadTableFile(vList, m_Folder.File("data\\database\\Skill.dat").c_str()), 1);
    ASSERT_EQ(vList.size(), 2u);
    EXPECT_EQ(vList[0].m_nNo, 0);
    ASSERT_EQ(vList[0].m_vecSkill.size(), 3u);
    EXPECT_EQ(vList[0].m_vecSkill[1].m_szName, "突撃");
    EXPECT_EQ(vList[0].m_vecSkill[1].m_nKind, 2);
    EXPECT_EQ(vList[0].m_vecSkill[1].m_nTarget, 0);
    EXPECT_EQ(vList[0].m_vecSkill[2].m_szName, "払い");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vList[0].m_vecSkill[static_cast<size_t>(i)].m_nNo, i);
}

}  // namespace

}  // namespace skill_program_test
