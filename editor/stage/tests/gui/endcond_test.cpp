// Window tests of the condition-description editor DLG_ENDCOND on one entry: the enabled fields of each cursor target kind, what OK stores and what Cancel leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/stage/EndCond.h"
#include "model/Stage.h"
#include "resources/generated/ids_endcond.h"

namespace endcond_test {

namespace {

// Shared by Run, which refills them, and RunStep, which uses them up. They are globals because a
// timer callback gets no pointer of the caller's own.
std::vector<std::function<void(HWND)>> g_vSteps;
size_t g_nStep = 0;

// Called from the dialog's own message loop while DoModal blocks the test. Each tick runs at most
// one step, and ticks before the dialog is visible or after the last step do nothing.
void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (!lpDlgEndCond || !lpDlgEndCond->m_hWnd || !IsWindowVisible(lpDlgEndCond->m_hWnd) || g_nStep >= g_vSteps.size())
        return;
    // The index moves on before the step's body runs, so a tick arriving inside a step cannot run
    // that step twice.
    g_vSteps[g_nStep++](lpDlgEndCond->m_hWnd);
}

// CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand. Without
// it the dialog would not react as it does to a user's choice.
void Choose(HWND hDlg, int nId, int nItem)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, nItem, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
std::string ComboItem(HWND hDlg, int nId, int nItem)
{
    char sz[256] = "";
    SendDlgItemMessageA(hDlg, nId, CB_GETLBTEXT, nItem, reinterpret_cast<LPARAM>(sz));
    return sz;
}
bool Enabled(HWND hDlg, int nId) { return IsWindowEnabled(GetDlgItem(hDlg, nId)) != FALSE; }

class EndCondDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_vGroups.assign(3, cGroupPos());
        m_vGroups[1].m_szName = "start";
        m_vGroups[2].m_szName = "north";
    }
    // Opens the dialog on the entry and plays the steps, one per timer tick. The last step has to
    // close the dialog, or DoModal does not return.
    INT_PTR Run(cEndCond* lpCond, std::vector<std::function<void(HWND)>> vSteps)
    {
        g_vSteps = std::move(vSteps);
        g_nStep = 0;
        // A control id looked up in the wrong vector ends the program: the
        // editor's main window stands in and must survive every run.
        HWND hEnd = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        SetEndWindow(hEnd, 1);
        DLG_ENDCOND* lpDlg = new DLG_ENDCOND(nullptr, nullptr, lpCond, &m_vGroups);
        // A timer without a window belongs to the thread, so the modal loop dispatches it. It must
        // be set before DoModal blocks, and the returned id is what KillTimer needs.
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &RunStep);
        const INT_PTR nResult = lpDlg->DoModal(0);
        KillTimer(nullptr, nTimer);
        DeleteWnd(&lpDlg);
        SetEndWindow(nullptr, 0);
        EXPECT_TRUE(IsWindow(hEnd)) << "a control lookup asked for the end of the program";
        DestroyWindow(hEnd);
        // A lower count means the dialog closed before the steps were through.
        EXPECT_EQ(g_nStep, g_vSteps.size());
        EXPECT_EQ(lpDlgEndCond, nullptr);
        return nResult;
    }
    VECTOR_CLASS<cGroupPos> m_vGroups;
};

TEST_F(EndCondDialogTest, ANewEntryStoresItsLowestValuesAndTheTextTyped)
{
    cEndCond cond;
    const INT_PTR nResult = Run(&cond, {[&](HWND hDlg) {
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_ENDCOND_TARGET, CB_GETCURSEL, 0, 0), 0);
        // The new entry's group is 0, which the list lacks, so nothing is selected.
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_ENDCOND_GROUP, CB_GETCURSEL, 0, 0), -1);
        // Group 0 is never offered.
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_ENDCOND_GROUP, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ComboItem(hDlg, IDC_ENDCOND_GROUP, 0), "01 start");
        EXPECT_EQ(ComboItem(hDlg, IDC_ENDCOND_SHOW, 0), "表示しない");
        // Here item 0 means "do not show", so item 2 is group 2. In the group list above, item 0
        // is already group 1.
        EXPECT_EQ(ComboItem(hDlg, IDC_ENDCOND_SHOW, 2), "02 north");
        EXPECT_EQ(ComboItem(hDlg, IDC_ENDCOND_TARGET, 4), "座標");
        SetDlgItemTextA(hDlg, IDC_ENDCOND_TEXT, "王が倒れる");
        // Posted, not sent, so the step returns before the dialog handles OK.
        PostMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    }});
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(cond.m_szText, "王が倒れる");
    EXPECT_EQ(cond.m_nTarget, 0);
    EXPECT_EQ(cond.m_nCharaId, 1);
    EXPECT_EQ(cond.m_nGroupPos, 0);
    // With no group selected, OK stores 0.
    EXPECT_EQ(cond.m_nX, 0);
    EXPECT_EQ(cond.m_nY, 0);
    EXPECT_EQ(cond.m_nShowGroupPosNum, 0);
}

TEST_F(EndCondDialogTest, TheTargetKindEnablesExactlyItsFieldsAndDisabledValuesAreStoredToo)
{
    cEndCond cond;
    std::vector<std::vector<bool>> vStates;
    std::vector<std::function<void(HWND)>> vSteps;
    for (int nKind = 0; nKind < 5; ++nKind) {
        // nKind is captured by value because the steps run after the loop has ended. vStates
        // outlives Run, so a reference is enough.
        vSteps.push_back([&, nKind](HWND hDlg) {
            Choose(hDlg, IDC_ENDCOND_TARGET, nKind);
            vStates.push_back({Enabled(hDlg, IDC_ENDCOND_CHARA), Enabled(hDlg, IDC_ENDCOND_CHARA_SPIN),
                               Enabled(hDlg, IDC_ENDCOND_GROUP), Enabled(hDlg, IDC_ENDCOND_X),
                               Enabled(hDlg, IDC_ENDCOND_X_SPIN), Enabled(hDlg, IDC_ENDCOND_Y),
                               Enabled(hDlg, IDC_ENDCOND_TEXT), Enabled(hDlg, IDC_ENDCOND_SHOW)});
            if (nKind == 4) {
                // 70 lies above the limit and is stored as 64, while the 64 typed for Y is kept.
                SetDlgItemTextA(hDlg, IDC_ENDCOND_X, "70");
                SetDlgItemTextA(hDlg, IDC_ENDCOND_Y, "64");
                // The character field is disabled for kind 4, yet its 12 is still stored.
                SetDlgItemTextA(hDlg, IDC_ENDCOND_CHARA, "12");
                Choose(hDlg, IDC_ENDCOND_SHOW, 1);
                PostMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
            }
        });
    }
    Run(&cond, vSteps);
    // One row per kind, in the order the step reads the fields. Kinds 0 and 1 enable no target
    // field, 2 the character, 3 the group and 4 the coordinates. Text and show stay enabled
    // throughout.
    const std::vector<std::vector<bool>> expected = {
        {false, false, false, false, false, false, true, true}, {false, false, false, false, false, false, true, true},
        {true, true, false, false, false, false, true, true},   {false, false, true, false, false, false, true, true},
        {false, false, false, true, true, true, true, true}};
    EXPECT_EQ(vStates, expected);
    EXPECT_EQ(cond.m_nTarget, 4);
    EXPECT_EQ(cond.m_nCharaId, 12);
    // Any cell of the largest typed map.
    EXPECT_EQ(cond.m_nX, 64);
    EXPECT_EQ(cond.m_nY, 64);
    EXPECT_EQ(cond.m_nShowGroupPosNum, 1);
}

TEST_F(EndCondDialogTest, CancelAndClosingLeaveTheEntry)
{
    for (int bClose : {0, 1}) {
        cEndCond cond;
        cond.m_szText = "kept";
        cond.m_nTarget = 2;
        cond.m_nCharaId = 5;
        const INT_PTR nResult = Run(&cond, {[&](HWND hDlg) {
            // Kind 2 was set before opening, so the fields must already match it without a
            // selection change.
            EXPECT_TRUE(Enabled(hDlg, IDC_ENDCOND_CHARA));
            SetDlgItemTextA(hDlg, IDC_ENDCOND_TEXT, "changed");
            Choose(hDlg, IDC_ENDCOND_TARGET, 3);
            if (bClose)
                PostMessageA(hDlg, WM_CLOSE, 0, 0);
            else
                PostMessageA(hDlg, WM_COMMAND, IDC_CANCEL, 0);
        }});
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(cond.m_szText, "kept");
        EXPECT_EQ(cond.m_nTarget, 2);
        EXPECT_EQ(cond.m_nCharaId, 5);
    }
}

TEST(EndCondEnablesTest, NoSelectionChangesNothing)
{
    // -1 is what a combo box reports without a selection, and 5 is one past the last kind, 4.
    EXPECT_TRUE(EndCondEnables(-1).empty());
    EXPECT_TRUE(EndCondEnables(5).empty());
}

}  // namespace

}  // namespace endcond_test
