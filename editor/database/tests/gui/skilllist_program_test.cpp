// Whole-program test of the skill-list page and the class page's dialogs: skill lists, categories and slots edited by messages and in their dialogs, the class's senses and own slots in theirs; OK writes Skill.dat and Class.dat as edited.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/database/tests/gui/DbProgramFixture.h"
#include "editor/stage/tests/ProjectFixture.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "resources/generated/ids_db_categ.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_orgslot.h"
#include "resources/generated/ids_db_sense.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_slot.h"
#include "resources/generated/ids_input.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

namespace skilllist_program_test {

using namespace stage_test;
using namespace db_program_test;

namespace {

constexpr int PAGE_CLASS = 0;
constexpr int PAGE_SKILLLIST = 3;

void Click(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
void SendClick(HWND hDlg, int nId)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
void SetCheck(HWND hDlg, int nId, int bOn)
{
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, bOn ? BST_CHECKED : BST_UNCHECKED, 0);
    SendClick(hDlg, nId);
}
void SelectRow(HWND hDlg, int nId, int nRow)
{
    SendDlgItemMessageA(hDlg, nId, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(hDlg, nId, LB_SETSEL, TRUE, nRow);
    SendDlgItemMessageA(hDlg, nId, LB_SETCARETINDEX, nRow, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
void Choose(HWND hDlg, int nId, int nItem)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, nItem, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// Skill lists "剣技" (categories 斬, 突) and "魔法" stored with numbers that
// are not their places; two classes sized to them.
void WriteSkillProject(const std::string& szFolder)
{
    const VECTOR_CLASS<cSkillList> vSkills = SkillListTable;
    const VECTOR_CLASS<cClass> vClasses = ClassTable;
    SkillListTable.clear();
    SkillListTable.resize(2);
    SkillListTable[0].m_szName = "剣技";
    SkillListTable[0].m_nNo = 5;
    SkillListTable[0].m_vecCateg.resize(2);
    SkillListTable[0].m_vecCateg[0].m_szName = "斬";
    SkillListTable[0].m_vecCateg[1].m_szName = "突";
    SkillListTable[1].m_szName = "魔法";
    SkillListTable[1].m_nNo = 9;
    ClassTable.clear();
    ClassTable.resize(2);
    ClassTable[1].m_szName = "剣士";
    for (cClass& rec : ClassTable)
        rec.FixReferences();
    WriteProject(szFolder);
    SkillListTable = vSkills;
    ClassTable = vClasses;
}

class SkillListProgram : public DbProgramTest
{
protected:
    void WriteFiles(const std::string& szFolder) override { WriteSkillProject(szFolder); }
    // A modal dialog of the editor with the caption that holds the item nId
    // (the number dialog and the slot dialogs share captions with others).
    HWND WaitForDialog(const char* szCaption, int nId) const
    {
        HWND hFound = nullptr;
        WaitUntil([&] {
            for (HWND hWnd : m_Editor.Windows("#32770", szCaption)) {
                if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, nId))
                    hFound = hWnd;
            }
            return hFound != nullptr;
        });
        return hFound;
    }
    // OK of a modal dialog, then its end.
    void PressOk(HWND hDlg)
    {
        Click(hDlg, IDC_OK);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hDlg); }));
    }
    // The number dialog that a command opened, answered with a number.
    void AnswerNumber(const char* szCaption, const char* szValue)
    {
        HWND hAsk = WaitForDialog(szCaption, IDC_INPUT_EDIT);
        ASSERT_TRUE(hAsk);
        SetDlgItemTextA(hAsk, IDC_INPUT_EDIT, szValue);
        PressOk(hAsk);
    }
};

TEST_F(SkillListProgram, SkillListsCategoriesSlotsSensesAndOwnSlotsReachTheirFiles)
{
    OpenDatabase();
    ShowPage(PAGE_SKILLLIST);
    // List 1 "剣技": renamed, limited slots, category 突 renamed in its dialog.
    SetDlgItemTextA(m_hPage, IDC_DBSKILLLIST_NAME, "剣術");
    Choose(m_hPage, IDC_DBSKILLLIST_SLOTTYPE, 0);
    SelectRow(m_hPage, IDC_DBSKILLLIST_CATEG, 1);
    Click(m_hPage, IDC_DBSKILLLIST_CATEG_EDIT);
    HWND hCateg = WaitForDialog("カテゴリー", IDC_CATEG_RATE);
    ASSERT_TRUE(hCateg);
    SetDlgItemTextA(hCateg, IDC_CATEG_NAME, "槍");
    SetDlgItemTextA(hCateg, IDC_CATEG_RATE, "2.5");
    PressOk(hCateg);
    // Slot 1 takes categories 槍 and 斬.
    SelectRow(m_hPage, IDC_DBSKILLLIST_SLOT, 0);
    Click(m_hPage, IDC_DBSKILLLIST_SLOT_EDIT);
    HWND hSlot = WaitForDialog("スロット", IDC_SLOT_ANYCATEG);
    ASSERT_TRUE(hSlot);
    SetCheck(hSlot, IDC_SLOT_ANYCATEG, 0);
    Choose(hSlot, IDC_SLOT_CATEG, 1);
    SendClick(hSlot, IDC_SLOT_INSERT);
    Choose(hSlot, IDC_SLOT_CATEG, 0);
    SelectRow(hSlot, IDC_SLOT_CONDS, 1);
    SendClick(hSlot, IDC_SLOT_INSERT);
    PressOk(hSlot);
    // Two slots.
    Click(m_hPage, IDC_DBSKILLLIST_SLOT_COUNT);
    AnswerNumber("データ数", "2");
    // A third list.
    SendClick(m_hPage, IDC_DBSKILLLIST_NEW);
    SetDlgItemTextA(m_hPage, IDC_DBSKILLLIST_NAME, "盾技");

    // The class's sense of 剣術's second category, and its own slots for 魔法.
    ShowPage(PAGE_CLASS);
    SelectRow(m_hPage, IDC_DBCLASS_SENSE, 0);
    Click(m_hPage, IDC_DBCLASS_SENSE_EDIT);
    HWND hSense = WaitForDialog("センス", IDC_SENSE_LIST);
    ASSERT_TRUE(hSense);
    SelectRow(hSense, IDC_SENSE_LIST, 1);
    Click(hSense, IDC_SENSE_EDIT);
    AnswerNumber("センス", "12");
    PressOk(hSense);
    SelectRow(m_hPage, IDC_DBCLASS_SLOT, 1);
    Click(m_hPage, IDC_DBCLASS_SLOT_EDIT);
    HWND hOrg = WaitForDialog("スロット", IDC_ORGSLOT_OWN);
    ASSERT_TRUE(hOrg);
    SetCheck(hOrg, IDC_ORGSLOT_OWN, 1);
    SendClick(hOrg, IDC_ORGSLOT_NEW);
    PressOk(hOrg);

    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cSkillList> vList;
    ASSERT_EQ(LoadTableFile(vList, m_Folder.File("data\\database\\Skill.dat").c_str()), 1);
    ASSERT_EQ(vList.size(), 3u);
    const char* NAMES[] = {"剣術", "魔法", "盾技"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vList[i].m_szName, NAMES[i]);
        EXPECT_EQ(vList[i].m_nNo, i);
    }
    const cSkillList& sword = vList[0];
    EXPECT_EQ(sword.m_nSlotType, 0);
    ASSERT_EQ(sword.m_vecCateg.size(), 2u);
    EXPECT_EQ(sword.m_vecCateg[1].m_szName, "槍");
    EXPECT_DOUBLE_EQ(sword.m_vecCateg[1].m_dRate, 2.5);
    ASSERT_EQ(sword.m_vecSlot.size(), 2u);
    EXPECT_EQ(sword.m_vecSlot[0].m_bAnyCateg, 0);
    ASSERT_EQ(sword.m_vecSlot[0].m_vecAcqCond.size(), 2u);
    EXPECT_EQ(sword.m_vecSlot[0].m_vecAcqCond[0].m_nCateg, 1);
    EXPECT_EQ(sword.m_vecSlot[0].m_vecAcqCond[1].m_nCateg, 0);
    EXPECT_EQ(sword.m_vecSlot[1].m_bAnyCateg, 1);
    EXPECT_EQ(vList[2].m_vecOrgCmd.size(), 7u);

    // Classes fit their vectors to the skill lists loaded before them.
    const VECTOR_CLASS<cSkillList> vSaved = SkillListTable;
    SkillListTable = vList;
    VECTOR_CLASS<cClass> vClass;
    const int bLoaded = LoadTableFile(vClass, m_Folder.File("data\\database\\Class.dat").c_str());
    SkillListTable = vSaved;
    ASSERT_EQ(bLoaded, 1);
    ASSERT_EQ(vClass.size(), 2u);
    EXPECT_EQ(vClass[1].m_vecSense[0][1], 12);
    EXPECT_EQ(vClass[1].m_vecOrgSlot[1].m_bOwnSlot, 1);
    EXPECT_EQ(vClass[1].m_vecOrgSlot[1].m_vecSlot.size(), 2u);
}

}  // namespace

}  // namespace skilllist_program_test
