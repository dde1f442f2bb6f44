// Whole-program tests on a copy of the bundled project: the sample stage's settings, one victory description and one position group changed in the editor's dialogs, saved with Ctrl+S and read back from the stage file; the window a dialog was opened from in front again after it.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "model/Stage.h"
#include "test_support/WindowState.h"

namespace stage_settings_program_test {

using namespace bundled_program_test;

namespace {

constexpr WORD CMD_STAGE_SETTINGS = 40115;
constexpr WORD CMD_GROUPS = 40116;
// Stage settings.
constexpr WORD IDC_STAGE_NAME = 1044;
constexpr WORD IDC_STAGE_WIDTH = 1210;
constexpr WORD IDC_STAGE_REWARD = 1218;
constexpr WORD IDC_STAGE_EXP = 1232;
constexpr WORD IDC_STAGE_WIN_INSERT = 1219;
// The description editor.
constexpr WORD IDC_ENDCOND_TEXT = 1223;
constexpr WORD IDC_ENDCOND_TARGET = 1226;
constexpr WORD IDC_ENDCOND_X = 1297;
constexpr WORD IDC_ENDCOND_Y = 1201;
// The group list and the group editor.
constexpr WORD IDC_GROUPPOS_EDIT = 1226;
constexpr WORD IDC_GROUPPOS_SET_VIEW = 1075;
constexpr WORD IDC_GROUPPOS_SET_NAME = 1044;
constexpr WORD IDC_GROUPPOS_SET_X = 1227;
constexpr WORD IDC_GROUPPOS_SET_Y = 1229;
constexpr WORD IDC_OK = 1006;
constexpr WORD IDC_CANCEL = 1007;
constexpr WORD CMD_DATABASE = 40118;

void PostCommand(HWND hDlg, WORD wId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}

void ChooseItem(HWND hDlg, WORD wId, int nItem)
{
    HWND hCombo = GetDlgItem(hDlg, wId);
    SendMessageA(hCombo, CB_SETCURSEL, nItem, 0);
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    WaitInputHandled(hDlg);
}

class StageSettingsProgram : public BundledProgramFixture
{
protected:
    // A dialog of the editor with that caption, once it shows.
    HWND WaitForDialog(const char* szCaption)
    {
        HWND hDlg = Editor().WaitForShownWindow("#32770", szCaption, WAIT_MS);
        EXPECT_TRUE(hDlg) << szCaption;
        return hDlg;
    }
    bool WaitGone(HWND hDlg) { return WaitUntil([&] { return !IsWindow(hDlg); }); }
};

TEST_F(StageSettingsProgram, SettingsADescriptionAndAGroupReachTheStageFile)
{
    cStage original;
    ASSERT_TRUE(original.LoadFile(File(STAGE_FILE).c_str()));
    ASSERT_GE(original.m_vecGroupPos.size(), 2u);
    ASSERT_LT(original.m_vecWinCond.size(), 4u);
    const std::string szStageBefore = TempFolder::ReadAll(File(STAGE_FILE));

    StartEditor();
    BringStageEditorToFront();

    // The settings, with a victory description inserted through its editor.
    Command(CMD_STAGE_SETTINGS);
    HWND hSettings = WaitForDialog("ステージの設定");
    ASSERT_TRUE(hSettings);
    SetDlgItemTextA(hSettings, IDC_STAGE_NAME, "決戦の谷");
    SetDlgItemTextA(hSettings, IDC_STAGE_WIDTH, "22");
    SetDlgItemTextA(hSettings, IDC_STAGE_REWARD, "1500");
    SetDlgItemTextA(hSettings, IDC_STAGE_EXP, "120");
    PostCommand(hSettings, IDC_STAGE_WIN_INSERT);
    HWND hCond = WaitForDialog("説明");
    ASSERT_TRUE(hCond);
    SetDlgItemTextA(hCond, IDC_ENDCOND_TEXT, "橋を守り抜く");
    ChooseItem(hCond, IDC_ENDCOND_TARGET, 4);  // "座標"
    SetDlgItemTextA(hCond, IDC_ENDCOND_X, "11");
    SetDlgItemTextA(hCond, IDC_ENDCOND_Y, "9");
    PostCommand(hCond, IDC_OK);
    ASSERT_TRUE(WaitGone(hCond));
    PostCommand(hSettings, IDC_OK);
    ASSERT_TRUE(WaitGone(hSettings));

    // Group 1: two cells clicked on the map, a name and a centre.
    Command(CMD_GROUPS);
    HWND hList = WaitForDialog("位置グループの設定");
    ASSERT_TRUE(hList);
    PostCommand(hList, IDC_GROUPPOS_EDIT);
    HWND hGroup = WaitForDialog("位置グループの編集");
    ASSERT_TRUE(hGroup);
    ASSERT_TRUE(BringToFront(hGroup));
    const std::pair<int, int> aClicked[] = {{12, 9}, {13, 9}};
    for (const auto& cell : aClicked) {
        POINT pt{cell.first * 32 + 16, cell.second * 32 + 16};
        ClientToScreen(GetDlgItem(hGroup, IDC_GROUPPOS_SET_VIEW), &pt);
        ClickAt(pt);
    }
    SetDlgItemTextA(hGroup, IDC_GROUPPOS_SET_NAME, "橋");
    SetDlgItemTextA(hGroup, IDC_GROUPPOS_SET_X, "12");
    SetDlgItemTextA(hGroup, IDC_GROUPPOS_SET_Y, "9");
    PostCommand(hGroup, IDC_OK);
    ASSERT_TRUE(WaitGone(hGroup));
    PostCommand(hList, IDC_OK);
    ASSERT_TRUE(WaitGone(hList));

    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(File(STAGE_FILE)) != szStageBefore; }));
    QuitEditor();

    cStage saved;
    ASSERT_TRUE(saved.LoadFile(File(STAGE_FILE).c_str()));
    EXPECT_EQ(saved.m_szName, "決戦の谷");
    EXPECT_EQ(saved.m_nWidth, 22);
    EXPECT_EQ(saved.m_nHeight, original.m_nHeight);
    EXPECT_EQ(saved.m_nReward, 1500);
    EXPECT_EQ(saved.m_nExpRate, 120);
    EXPECT_EQ(saved.m_nMoneyRate, original.m_nMoneyRate);

    // Inserted at the first row, before the descriptions the stage had.
    ASSERT_EQ(saved.m_vecWinCond.size(), original.m_vecWinCond.size() + 1);
    const cEndCond& cond = saved.m_vecWinCond[0];
    EXPECT_EQ(cond.m_szText, "橋を守り抜く");
    EXPECT_EQ(cond.m_nTarget, ENDCOND_TARGET_POSITION);
    EXPECT_EQ(cond.m_nX, 11);
    EXPECT_EQ(cond.m_nY, 9);
    EXPECT_EQ(cond.m_nCharaId, 1);
    EXPECT_EQ(cond.m_nShowGroupPosNum, 0);
    for (size_t i = 0; i < original.m_vecWinCond.size(); ++i)
        EXPECT_EQ(saved.m_vecWinCond[i + 1].m_szText, original.m_vecWinCond[i].m_szText);
    EXPECT_EQ(saved.m_vecLoseCond.size(), original.m_vecLoseCond.size());

    // A clicked cell that was a member leaves the group; any other joins at the end.
    VECTOR_CLASS<std::pair<int32_t, int32_t>> vExpected = original.m_vecGroupPos[1].m_vecPos;
    for (const auto& cell : aClicked) {
        auto it = std::find(vExpected.begin(), vExpected.end(), std::pair<int32_t, int32_t>(cell.first, cell.second));
        if (it != vExpected.end())
            vExpected.erase(it);
        else
            vExpected.push_back({cell.first, cell.second});
    }
    ASSERT_EQ(saved.m_vecGroupPos.size(), original.m_vecGroupPos.size());
    const cGroupPos& group = saved.m_vecGroupPos[1];
    EXPECT_EQ(group.m_szName, "橋");
    EXPECT_EQ(group.m_nCenterX, 12);
    EXPECT_EQ(group.m_nCenterY, 9);
    EXPECT_EQ(group.m_vecPos, vExpected);
    EXPECT_EQ(saved.m_vecGroupPos[0].m_vecPos, original.m_vecGroupPos[0].m_vecPos);
}

// The group editor hides the stage editor and its palette; after it the
// group list, which blocks them, is in front and takes a real click, and
// after the list and the database sheet the stage editor is in front.
TEST_F(StageSettingsProgram, AfterEachDialogTheWindowItWasOpenedFromIsInFrontAndAnswers)
{
    StartEditor();
    BringStageEditorToFront();
    Command(CMD_GROUPS);
    HWND hList = WaitForDialog("位置グループの設定");
    ASSERT_TRUE(hList);
    PostCommand(hList, IDC_GROUPPOS_EDIT);
    HWND hGroup = WaitForDialog("位置グループの編集");
    ASSERT_TRUE(hGroup);
    PostCommand(hGroup, IDC_OK);
    ASSERT_TRUE(WaitGone(hGroup));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == hList; }));
    // The editor is another process: its windows' order settles as its
    // window events are handled, as the foreground does.
    EXPECT_TRUE(WaitUntil([&] { return IsAbove(hList, m_hStage); }));
    RECT rc{};
    GetWindowRect(GetDlgItem(hList, IDC_CANCEL), &rc);
    ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ASSERT_TRUE(WaitGone(hList));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_hStage; }));

    Command(CMD_DATABASE);
    HWND hSheet = WaitForDialog("データベースの設定");
    ASSERT_TRUE(hSheet);
    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(WaitGone(hSheet));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) && GetForegroundWindow() == m_hStage; }));
    QuitEditor();
}

}  // namespace

}  // namespace stage_settings_program_test
