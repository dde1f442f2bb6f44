// Window tests of the position groups run by the stage editor's command 40116: the list of groups, the group editor with real clicks on its view, OK and Cancel at both levels, and the group count.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/stage/GroupPos.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "resources/generated/ids_grouppos.h"
#include "resources/generated/ids_grouppos_set.h"
#include "test_support/WindowState.h"

namespace grouppos_test {

using namespace stage_gui_test;

namespace {

std::vector<std::function<void(HWND)>> g_vSteps;
size_t g_nStep = 0;
bool g_bInStep = false;

// One step on the innermost open dialog: the group editor while it runs, else
// the list. A step that pumps messages itself is never entered twice.
void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    DLG_CLASS* lpDlg = lpDlgGroupPosSet ? static_cast<DLG_CLASS*>(lpDlgGroupPosSet) : lpDlgGroupPos;
    if (g_bInStep || !lpDlg || !lpDlg->m_hWnd || !IsWindowVisible(lpDlg->m_hWnd) || g_nStep >= g_vSteps.size())
        return;
    g_bInStep = true;
    g_vSteps[g_nStep++](lpDlg->m_hWnd);
    g_bInStep = false;
}

void Press(HWND hDlg, int nId) { PostMessageA(hDlg, WM_COMMAND, nId, 0); }

std::string Row(HWND hDlg, int nRow)
{
    char sz[256] = "";
    SendDlgItemMessageA(hDlg, IDC_GROUPPOS_LIST, LB_GETTEXT, nRow, reinterpret_cast<LPARAM>(sz));
    return sz;
}
int Rows(HWND hDlg) { return static_cast<int>(SendDlgItemMessageA(hDlg, IDC_GROUPPOS_LIST, LB_GETCOUNT, 0, 0)); }

// A real click on a cell of the group editor's view (scrolled to the top-left corner).
void ClickCell(HWND hDlg, int x, int y)
{
    SetForegroundWindow(hDlg);
    MoveMouse(hDlg, x * MAP_CELL + MAP_CELL / 2, y * MAP_CELL + MAP_CELL / 2);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

VECTOR_CLASS<GROUP_CELL> Cells(std::vector<GROUP_CELL> v)
{
    return VECTOR_CLASS<GROUP_CELL>(v.begin(), v.end());
}

int s_nAnswer = 0;
int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char* szCaption)
{
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 99);
    EXPECT_STREQ(szCaption, "データ数");
    *lpnValue = s_nAnswer;
    return 1;
}

// A 10 x 8 stage with groups 0 to 2; group 1 holds two cells.
class GroupPosTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        Stage.Resize(10, 8);
        Stage.m_vecGroupPos.assign(3, cGroupPos());
        Stage.m_vecGroupPos[1].m_szName = "start";
        Stage.m_vecGroupPos[1].m_nCenterX = 2;
        Stage.m_vecGroupPos[1].m_nCenterY = 3;
        Stage.m_vecGroupPos[1].m_vecPos = Cells({{2, 3}, {4, 5}});
        Stage.m_vecGroupPos[2].m_szName = "north";
        StageEditState.m_bStageModified = 0;
    }
    void Run(std::vector<std::function<void(HWND)>> vSteps)
    {
        g_vSteps = std::move(vSteps);
        g_nStep = 0;
        g_bInStep = false;
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &RunStep);
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_GROUPS, 0);
        KillTimer(nullptr, nTimer);
        EXPECT_EQ(g_nStep, g_vSteps.size());
        EXPECT_EQ(lpDlgGroupPos, nullptr);
        EXPECT_EQ(lpDlgGroupPosSet, nullptr);
        EXPECT_EQ(Main()->m_lpGroupPosDlg, nullptr);
    }
    // Presses "ﾃﾞｰﾀ数" answered with n, then OK: the rows the list showed.
    int CountTo(int n)
    {
        const LIST_COUNT_ASKER pfnOld = SetListCountAsker(&AnswerCount);
        s_nAnswer = n;
        int nRows = -1;
        Run({[&](HWND hDlg) { Press(hDlg, IDC_GROUPPOS_COUNT); },
             [&](HWND hDlg) {
                 nRows = Rows(hDlg);
                 Press(hDlg, IDC_OK);
             }});
        SetListCountAsker(pfnOld);
        return nRows;
    }
};

TEST_F(GroupPosTest, AStageWithoutGroupsGetsTwoEvenWhenTheListIsCancelled)
{
    Stage.m_vecGroupPos.clear();
    int nRows = -1;
    std::string strRow;
    Run({[&](HWND hDlg) {
        nRows = Rows(hDlg);
        strRow = Row(hDlg, 0);
        Press(hDlg, IDC_CANCEL);
    }});
    EXPECT_EQ(Stage.m_vecGroupPos.size(), 2u);
    // Group 1 and the extra row; group 0 is never shown. Name padded to 8.
    EXPECT_EQ(nRows, 2);
    EXPECT_EQ(strRow, "1          中心座標(0,0)");
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
}

// Clicks toggle cells; a cell past the map joins the group and is dropped by
// the fix-up after the list's OK; the centre cannot leave the map.
TEST_F(GroupPosTest, ClicksToggleCellsAndBothOksWriteTheGroup)
{
    std::string strRowAfterEdit;
    VECTOR_CLASS<GROUP_CELL> vInEditor;
    Run({[&](HWND hDlg) { Press(hDlg, IDC_GROUPPOS_EDIT); },
         [&](HWND hSet) {
             ClickCell(hSet, 2, 3);   // a member: goes
             ClickCell(hSet, 12, 3);  // past the right edge: joins
             ClickCell(hSet, 2, 3);   // comes back at the end
             vInEditor = lpDlgGroupPosSet->m_vecPos;
             SetDlgItemTextA(hSet, IDC_GROUPPOS_SET_NAME, "北の砦");
             SetDlgItemTextA(hSet, IDC_GROUPPOS_SET_X, "30");
             SetDlgItemTextA(hSet, IDC_GROUPPOS_SET_Y, "7");
             Press(hSet, IDC_OK);
         },
         [&](HWND hDlg) {
             strRowAfterEdit = Row(hDlg, 0);
             // Nothing reaches the stage before the list's OK.
             EXPECT_EQ(Stage.m_vecGroupPos[1].m_szName, "start");
             Press(hDlg, IDC_OK);
         }});
    EXPECT_EQ(vInEditor, Cells({{4, 5}, {12, 3}, {2, 3}}));
    EXPECT_EQ(strRowAfterEdit, "1 北の砦   中心座標(9,7)");
    const cGroupPos& group = Stage.m_vecGroupPos[1];
    EXPECT_EQ(group.m_szName, "北の砦");
    EXPECT_EQ(group.m_nCenterX, 9);
    EXPECT_EQ(group.m_nCenterY, 7);
    EXPECT_EQ(group.m_vecPos, Cells({{4, 5}, {2, 3}}));
    EXPECT_EQ(Stage.m_vecGroupPos[2].m_szName, "north");
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
}

TEST_F(GroupPosTest, CancelAtEitherLevelLeavesTheStage)
{
    const cStage before = Stage;
    const int nUndo = StageEditState.m_Undo.Count();
    std::string strRow;
    // The editor's Cancel keeps the group in the list; its OK followed by the list's Cancel keeps the stage.
    Run({[&](HWND hDlg) { Press(hDlg, IDC_GROUPPOS_EDIT); },
         [&](HWND hSet) {
             ClickCell(hSet, 0, 0);
             SetDlgItemTextA(hSet, IDC_GROUPPOS_SET_NAME, "gone");
             Press(hSet, IDC_CANCEL);
         },
         [&](HWND hDlg) {
             strRow = Row(hDlg, 0);
             Press(hDlg, IDC_GROUPPOS_EDIT);
         },
         [&](HWND hSet) {
             EXPECT_EQ(lpDlgGroupPosSet->m_vecPos, Cells({{2, 3}, {4, 5}}));
             ClickCell(hSet, 1, 1);
             SetDlgItemTextA(hSet, IDC_GROUPPOS_SET_NAME, "kept?");
             Press(hSet, IDC_OK);
         },
         [&](HWND hDlg) { Press(hDlg, IDC_CANCEL); }});
    EXPECT_EQ(strRow, "1 start    中心座標(2,3)");
    EXPECT_TRUE(cSerial::IsEqual(Stage, before));
    EXPECT_EQ(StageEditState.m_Undo.Count(), nUndo);
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
}

// The group editor hides the stage editor and its palette while it runs;
// when it closes they come back behind the list, which blocks them: the list
// is in front again, enabled and active, so the editor still answers.
TEST_F(GroupPosTest, TheListIsInFrontAndActiveAgainAfterTheGroupEditor)
{
    for (const int nButton : {IDC_OK, IDC_CANCEL}) {
        std::string strState;
        BOOL bMainShown = FALSE;
        Run({[&](HWND hDlg) { Press(hDlg, IDC_GROUPPOS_EDIT); },
             [&](HWND hSet) {
                 ClickCell(hSet, 1, 1);
                 Press(hSet, nButton);
             },
             [&](HWND hDlg) {
                 strState = FrontState(hDlg);
                 bMainShown = IsWindowVisible(Main()->m_hWnd);
                 Press(hDlg, IDC_CANCEL);
             }});
        EXPECT_EQ(strState, "visible enabled above-owner active") << nButton;
        EXPECT_TRUE(bMainShown) << nButton;
    }
}

// "ﾃﾞｰﾀ数": the number of shown groups asked for; group 0 stays besides them.
TEST_F(GroupPosTest, TheCountButtonAddsDefaultGroups)
{
    EXPECT_EQ(CountTo(4), 5);
    EXPECT_EQ(Stage.m_vecGroupPos.size(), 5u);
    EXPECT_EQ(Stage.m_vecGroupPos[1].m_szName, "start");
    EXPECT_EQ(Stage.m_vecGroupPos[4].m_szName, "");
}

TEST_F(GroupPosTest, TheCountButtonAtOneKeepsGroupsZeroAndOne)
{
    EXPECT_EQ(CountTo(1), 2);
    ASSERT_EQ(Stage.m_vecGroupPos.size(), 2u);
    EXPECT_EQ(Stage.m_vecGroupPos[1].m_szName, "start");
}

void TapKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> vIn;
    for (WORD wVk : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = wVk;
        vIn.push_back(in);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        vIn.push_back(in);
    }
    SendInput(static_cast<UINT>(vIn.size()), vIn.data(), sizeof(INPUT));
    PumpFor(150);
}

void SelectGroupRow(HWND hDlg, int nRow)
{
    HWND hList = GetDlgItem(hDlg, IDC_GROUPPOS_LIST);
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, nRow);
    SendMessageA(hList, LB_SETCARETINDEX, nRow, FALSE);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_GROUPPOS_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    SetForegroundWindow(hDlg);
    SetFocus(hList);
}

std::vector<std::string> GroupNames()
{
    std::vector<std::string> v;
    for (const cGroupPos& group : Stage.m_vecGroupPos)
        v.push_back(group.m_szName);
    return v;
}

// The list's keys: Ctrl+X cuts a group and Ctrl+V puts it back before the
// current one; Delete resets a group (the list has no delete) and never
// removes it; group 0 stays out of reach.
TEST_F(GroupPosTest, KeysCutPasteAndClearGroups)
{
    Stage.m_vecGroupPos.resize(4);
    Stage.m_vecGroupPos[0].m_szName = "zero";
    Stage.m_vecGroupPos[3].m_szName = "east";
    std::vector<std::string> vAfterCut;
    Run({[&](HWND hDlg) {
        SelectGroupRow(hDlg, 1);  // group 2 "north"
        TapKeys({VK_CONTROL, 'X'});
        for (const cGroupPos& group : lpDlgGroupPos->m_vecGroup)
            vAfterCut.push_back(group.m_szName);
        SelectGroupRow(hDlg, 0);
        TapKeys({VK_CONTROL, 'V'});
        SelectGroupRow(hDlg, 2);  // "east" after the paste
        TapKeys({VK_DELETE});
        Press(hDlg, IDC_OK);
    }});
    EXPECT_EQ(vAfterCut, (std::vector<std::string>{"zero", "start", "east"}));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"zero", "north", "start", ""}));
}

}  // namespace

}  // namespace grouppos_test
