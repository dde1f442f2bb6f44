// Numbered name lists of project tables, and a combo box that picks a record by number and name.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "editor/ui/Ctrl.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/NameList.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "model/Chara.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/Media.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "resources/generated/ids_test_ctrledit.h"

namespace namelist_test {

namespace {

// Checks the texts MakeNumberedNames builds from project tables, and a combo box filled from such
// a list. Table gives each record a name ending in its index, so an expected text like "002 T1"
// shows both the number given and the record it came from. The last test hands a list to a dialog,
// which loads its record number into the combo on initialising and stores it back when the combo
// changes.
template <class T>
VECTOR_CLASS<T> Table(int nCount, const char* szPrefix)
{
    VECTOR_CLASS<T> v(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        char szName[64];
        snprintf(szName, sizeof(szName), "%s%d", szPrefix, i);
        v[static_cast<size_t>(i)].m_szName = szName;
    }
    return v;
}

TEST(NumberedNames, TypicalTablesStartAsTheirCallersExpect)
{
    VECTOR_CLASS<std::string> v;
    VECTOR_CLASS<cEnemy> vEnemy = Table<cEnemy>(3, "敵");
    // The given text stands in for record 0, so 敵0 is missing; the others are numbered by index,
    // padded to three digits.
    MakeNumberedNames(&v, &vEnemy, "未設定", 0, 1, 3, 0);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"未設定", "001 敵1", "002 敵2"}));

    VECTOR_CLASS<cSkillList> vSkill = Table<cSkillList>(2, "L");
    // With no such text record 0 keeps its own name, and the last argument is added to the index:
    // record 0 becomes 01.
    MakeNumberedNames(&v, &vSkill, nullptr, 0, 1, 2, 1);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"01 L0", "02 L1"}));

    VECTOR_CLASS<cLand> vLand = Table<cLand>(2, "T");
    MakeNumberedNames(&v, &vLand, nullptr, 0, 1, 3, 1);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"001 T0", "002 T1"}));

    VECTOR_CLASS<cEdSound> vSound = Table<cEdSound>(3, "S");
    // Starting at index 1 drops record 0 without putting anything in its place.
    MakeNumberedNames(&v, &vSound, nullptr, 1, 1, 3, 0);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"001 S1", "002 S2"}));

    VECTOR_CLASS<cEdBgm> vBgm = Table<cEdBgm>(2, "B");
    MakeNumberedNames(&v, &vBgm, "なし", 0, 1, 3, 0);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"なし", "001 B1"}));

    VECTOR_CLASS<cGroupPos> vGroup = Table<cGroupPos>(3, "G");
    MakeNumberedNames(&v, &vGroup, "表示しない", 0, 1, 2, 0);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"表示しない", "01 G1", "02 G2"}));

    VECTOR_CLASS<cGValInfo> vVar = Table<cGValInfo>(3, "V");
    MakeNumberedNames(&v, &vVar);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"001 V1", "002 V2"}));

    VECTOR_CLASS<cFriend> vAlly = Table<cFriend>(2, "A");
    // A 0 as fifth argument leaves the numbers out, so the width of 3 has no effect.
    MakeNumberedNames(&v, &vAlly, nullptr, 0, 0, 3, 0);
    EXPECT_EQ(v, (VECTOR_CLASS<std::string>{"A0", "A1"}));
}

TEST(NumberedNames, EdgesOfTheTable)
{
    VECTOR_CLASS<std::string> v = {"old"};
    VECTOR_CLASS<cEdPicture> vOnlyZero = Table<cEdPicture>(1, "P");
    // The only record lies before the first index; the old entry must go as well, since the output
    // is replaced, not appended to.
    MakeNumberedNames(&v, &vOnlyZero, nullptr, 1, 1, 3, 0);
    EXPECT_TRUE(v.empty());

    // A first index past the table lists nothing.
    v = {"old"};
    // Not even the text for record 0 is listed here.
    MakeNumberedNames(&v, &vOnlyZero, "なし", 5, 1, 3, 0);
    EXPECT_TRUE(v.empty());

    VECTOR_CLASS<cGValInfo> vVar = Table<cGValInfo>(1000, "v");
    MakeNumberedNames(&v, &vVar, "なし", 0, 1, 3, 0);
    ASSERT_EQ(v.size(), 1000u);
    EXPECT_EQ(v[0], "なし");
    EXPECT_EQ(v[999], "999 v999");

    // A number wider than the width keeps all its digits.
    VECTOR_CLASS<cLand> vLand = Table<cLand>(100, "t");
    // Record 99 plus 1 gives 100, three digits in a width of 2, while record 8 is padded to 09.
    MakeNumberedNames(&v, &vLand, nullptr, 0, 1, 2, 1);
    EXPECT_EQ(v[99], "100 t99");
    EXPECT_EQ(v[8], "09 t8");
}

class DLG_TEST_NAMECOMBO;
DLG_TEST_NAMECOMBO* g_lpNameComboDlg = nullptr;

// The record picked in a combo filled with numbered names (item i is record i + 1).
class DLG_TEST_NAMECOMBO : public DLG_CLASS
{
public:
    DLG_TEST_NAMECOMBO(WND_LIST_CLASS* lpWndList, const VECTOR_CLASS<std::string>* lpNames)
        : DLG_CLASS(IDD_TEST_CTRLEDIT, nullptr, WND_KIND_DIALOG, lpWndList)
    {
        m_lpfnStaticProc = &DlgStaticProc<DLG_TEST_NAMECOMBO, &g_lpNameComboDlg>;
        m_vCombo.resize(1);
        // The 1 is the value of the first item, so m_nEnemy 2 selects item 1. The setup points at
        // the member and at the caller's list, which must outlive its use.
        m_vCombo[0].m_Setup = {IDC_TCE_COMBO, &m_nEnemy, nullptr, lpNames, 1, nullptr};
    }
    ~DLG_TEST_NAMECOMBO() override
    {
        // Another instance may already be registered here, so only its own pointer is cleared.
        if (g_lpNameComboDlg == this)
            g_lpNameComboDlg = nullptr;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProc(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        // The combo has to be attached before LoadAll can show m_nEnemy in it.
        AttachCtrls(m_vCombo);
        LoadAll();
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (FindChangedCtrl(wParam))
            StoreAll();
        OnOkCancel(wParam, lParam);
    }
    int32_t m_nEnemy = 2;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int32_t>> m_vCombo;
};

TEST(NumberedNameCombo, PicksTheRecordByNumberAndName)
{
    WND_LIST_CLASS list;
    VECTOR_CLASS<cEnemy> vEnemy = Table<cEnemy>(4, "スライム");
    VECTOR_CLASS<std::string> vNames;
    // The defaults skip record 0, so four enemies give three items.
    MakeNumberedNames(&vNames, &vEnemy);
    DeleteWnd(&g_lpNameComboDlg);
    // The static dialog procedure is bound to this global, so it is set before Create.
    g_lpNameComboDlg = new DLG_TEST_NAMECOMBO(&list, &vNames);
    ASSERT_EQ(g_lpNameComboDlg->Create(0, 1), 1);
    HWND hDlg = g_lpNameComboDlg->m_hWnd;
    HWND hCombo = GetDlgItem(hDlg, IDC_TCE_COMBO);
    ASSERT_EQ(SendMessageA(hCombo, CB_GETCOUNT, 0, 0), 3);
    char sz[64] = "";
    SendMessageA(hCombo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(sz));
    EXPECT_STREQ(sz, "001 スライム1");
    // Enemy 2 is the second item.
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 1);
    // Item 2 is the third one, record 3.
    PickComboItem(hDlg, IDC_TCE_COMBO, 2);
    EXPECT_EQ(g_lpNameComboDlg->m_nEnemy, 3);
    // The dialog holds pointers to list and vNames, so it goes before they do.
    DeleteWnd(&g_lpNameComboDlg);
}

}  // namespace

}  // namespace namelist_test
