// Window tests of the stage settings dialog DLG_STAGE run by the stage editor's command 40115: defaults, every binding through OK, Cancel, the size limits and the follow-up of a resize.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/stage/EndCond.h"
#include "editor/stage/StageSettings.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "model/Database.h"
#include "model/Event.h"
#include "resources/generated/ids_endcond.h"
#include "resources/generated/ids_stage_settings.h"
#include "test_support/KeyInput.h"

namespace stage_settings_test {

using namespace stage_gui_test;

namespace {

// The script of the dialog run in progress. RunStep is a plain timer callback with no user
// pointer, so Run hands it the steps through these two globals, filled before the timer starts.
std::vector<std::function<void(HWND)>> g_vSteps;
// Index of the next step to run. It equals the size of g_vSteps once the script is finished, which
// Run checks at the end.
size_t g_nStep = 0;

// The innermost open dialog: the description editor while it runs, else the settings.
void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    DLG_CLASS* lpDlg = lpDlgEndCond ? static_cast<DLG_CLASS*>(lpDlgEndCond) : lpDlgStage;
    // A tick that comes before the dialog is visible, or after the last step, returns without
    // using up a step, so the timer can go on ticking until Run kills it.
    if (!lpDlg || !lpDlg->m_hWnd || !IsWindowVisible(lpDlg->m_hWnd) || g_nStep >= g_vSteps.size())
        return;
    // The index moves on before the step's body runs. A step that pumps messages, as TapCtrlKey
    // does, lets the timer fire again inside it, and that inner tick must not start the same step
    // a second time.
    g_vSteps[g_nStep++](lpDlg->m_hWnd);
}

// Holds up to 255 bytes of the control's text; a longer text comes back cut, a missing control
// gives an empty string.
std::string ItemText(HWND hDlg, int nId)
{
    char sz[256] = "";
    GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return sz;
}
// Returns -1 (CB_ERR) when the combo has no selection, a result the tests expect for group 0.
int Sel(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0)); }
int Checked(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, BM_GETCHECK, 0, 0)); }
// CB_GETLBTEXT takes no buffer size, so the item's text must fit in 255 bytes. An index past the
// last item leaves the string empty.
std::string ComboItem(HWND hDlg, int nId, int nItem)
{
    char sz[256] = "";
    SendDlgItemMessageA(hDlg, nId, CB_GETLBTEXT, nItem, reinterpret_cast<LPARAM>(sz));
    return sz;
}
// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would cause
// is sent by hand; the dialog has reacted to it when this returns.
void Choose(HWND hDlg, int nId, int nItem)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, nItem, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
// Posted, not sent: the step returns to the timer first, and the dialog then closes or opens the
// description editor from its own message loop.
void Press(HWND hDlg, int nId) { PostMessageA(hDlg, WM_COMMAND, nId, 0); }

// Two records of each table the combos list (record 0 is never chosen).
class StageSettingsTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        // The base setup comes first and TearDown undoes things in the reverse order, so the
        // tables are swapped only between the two base calls.
        MainDialogFixture::SetUp();
        m_OldBack = Database.m_vecBack;
        m_OldBgm = Database.m_vecBgm;
        m_OldPtVal = Database.m_vecPtVal;
        Database.m_vecBack.assign(3, cEdBack());
        Database.m_vecBgm.assign(3, cEdBgm());
        Database.m_vecPtVal.assign(3, cPtVal());
        // Each table gets its own word before the number, so a combo filled from the wrong table
        // shows up in the item texts.
        const char* const aszNames[] = {"zero", "one", "two"};
        for (size_t i = 0; i < 3; ++i) {
            Database.m_vecBack[i].m_szName = std::string("back ") + aszNames[i];
            Database.m_vecBgm[i].m_szName = std::string("music ") + aszNames[i];
            Database.m_vecPtVal[i].m_szName = std::string("value ") + aszNames[i];
        }
        // Group 0 keeps its default name; the combos start at group 1, "start".
        Stage.m_vecGroupPos.assign(3, cGroupPos());
        Stage.m_vecGroupPos[1].m_szName = "start";
        Stage.m_vecGroupPos[2].m_szName = "north";
    }
    void TearDown() override
    {
        // Database is a global that outlives the test, so the saved tables have to go back for
        // whichever test runs next.
        Database.m_vecBack = m_OldBack;
        Database.m_vecBgm = m_OldBgm;
        Database.m_vecPtVal = m_OldPtVal;
        MainDialogFixture::TearDown();
    }
    // Opens the settings dialog through the main window's command and plays the steps in it, one
    // per timer tick. A step gets the window of the innermost dialog at that moment, so the order
    // of the steps must match the order in which dialogs open and close.
    void Run(std::vector<std::function<void(HWND)>> vSteps)
    {
        g_vSteps = std::move(vSteps);
        g_nStep = 0;
        // A timer without a window is dispatched by whatever message loop the thread is running,
        // so it keeps ticking inside the dialogs' own loops.
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &RunStep);
        // The dialog runs inside this call. Steps may therefore capture the test's locals by
        // reference, since they are done before Run returns.
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_STAGE_SETTINGS, 0);
        KillTimer(nullptr, nTimer);
        // A dialog that closed too early leaves steps unplayed, and their expectations would be
        // skipped silently without this check.
        EXPECT_EQ(g_nStep, g_vSteps.size());
        EXPECT_EQ(lpDlgStage, nullptr);
    }
    // Sets the size fields and presses OK.
    void ResizeTo(const char* szWidth, const char* szHeight)
    {
        Run({[&](HWND hDlg) {
            SetDlgItemTextA(hDlg, IDC_STAGE_WIDTH, szWidth);
            SetDlgItemTextA(hDlg, IDC_STAGE_HEIGHT, szHeight);
            Press(hDlg, IDC_OK);
        }});
    }

    // The tables as they were before the test, put back by TearDown.
    VECTOR_CLASS<cEdBack> m_OldBack;
    VECTOR_CLASS<cEdBgm> m_OldBgm;
    VECTOR_CLASS<cPtVal> m_OldPtVal;
};

// Reads the controls of an untouched stage and cancels. Note the two kinds of combo: some start at
// record 1, others have an entry for 0.
TEST_F(StageSettingsTest, ANewStageShowsItsDefaults)
{
    Run({[&](HWND hDlg) {
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_NAME), "ステージ");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_WIDTH), "20");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_HEIGHT), "15");
        // Start group 0 has no item; background 1 and reward value 1 are the first items.
        EXPECT_EQ(Sel(hDlg, IDC_STAGE_STARTGROUP), -1);
        EXPECT_EQ(Sel(hDlg, IDC_STAGE_BACK), 0);
        EXPECT_EQ(Sel(hDlg, IDC_STAGE_BGM), 0);
        EXPECT_EQ(Sel(hDlg, IDC_STAGE_REWARDVAL), 0);
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_REWARD), "0");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_TURNDEC), "0");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_REPEAT), "50");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_EXP), "100");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_EXPCLEARED), "50");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_MONEY), "100");
        EXPECT_EQ(ItemText(hDlg, IDC_STAGE_MONEYCLEARED), "50");
        for (int nId : {IDC_STAGE_ALLGROUPS, IDC_STAGE_TURNPERCENT, IDC_STAGE_SHOWCLEAR, IDC_STAGE_SHOWGAMEOVER})
            EXPECT_EQ(Checked(hDlg, nId), BST_CHECKED) << nId;
        // The item texts.
        EXPECT_EQ(ComboItem(hDlg, IDC_STAGE_STARTGROUP, 0), "01 start");
        // The list starts at record 1, so item 1 is record 2.
        EXPECT_EQ(ComboItem(hDlg, IDC_STAGE_BACK, 1), "002 back two");
        // Music has a "none" entry in place of record 0, so here the item index and the record
        // number agree: item 2 is record 2.
        EXPECT_EQ(ComboItem(hDlg, IDC_STAGE_BGM, 0), "なし");
        EXPECT_EQ(ComboItem(hDlg, IDC_STAGE_BGM, 2), "002 music two");
        EXPECT_EQ(ComboItem(hDlg, IDC_STAGE_REWARDVAL, 0), "001 value one");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(hDlg, IDC_STAGE_HIDDEN_EDIT)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(hDlg, IDC_STAGE_HIDDEN_LABEL)));
        Press(hDlg, IDC_CANCEL);
    }});
}

// Changes each setting but the size to a value other than its default, presses OK and compares the
// stage field by field.
TEST_F(StageSettingsTest, OkStoresEveryControlIntoTheStage)
{
    // Puts an entry into the history, so that the check for an empty history at the end proves
    // that OK cleared it.
    Main()->PushUndo();
    Run({[&](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_STAGE_NAME, "決戦");
        // Item 1 of a list that starts at 1 is stored as 2. Background and reward value work the
        // same way, while music item 2 is stored as 2.
        Choose(hDlg, IDC_STAGE_STARTGROUP, 1);
        Choose(hDlg, IDC_STAGE_BACK, 1);
        Choose(hDlg, IDC_STAGE_BGM, 2);
        Choose(hDlg, IDC_STAGE_REWARDVAL, 1);
        // Seven different numbers, so a value that landed in a neighbouring field would be
        // noticed.
        const std::pair<int, const char*> aValues[] = {{IDC_STAGE_REWARD, "1234"},  {IDC_STAGE_TURNDEC, "7"},
                                                       {IDC_STAGE_REPEAT, "11"},    {IDC_STAGE_EXP, "12"},
                                                       {IDC_STAGE_EXPCLEARED, "13"}, {IDC_STAGE_MONEY, "14"},
                                                       {IDC_STAGE_MONEYCLEARED, "15"}};
        for (const auto& value : aValues)
            SetDlgItemTextA(hDlg, value.first, value.second);
        // The four boxes start checked, so one click each must store 0.
        for (int nId : {IDC_STAGE_ALLGROUPS, IDC_STAGE_TURNPERCENT, IDC_STAGE_SHOWCLEAR, IDC_STAGE_SHOWGAMEOVER})
            SendDlgItemMessageA(hDlg, nId, BM_CLICK, 0, 0);
        Press(hDlg, IDC_OK);
    }});
    EXPECT_EQ(Stage.m_szName, "決戦");
    EXPECT_EQ(Stage.m_nStartGroup, 2);
    EXPECT_EQ(Stage.m_nBack, 2);
    EXPECT_EQ(Stage.m_nBgm, 2);
    EXPECT_EQ(Stage.m_nRewardVal, 2);
    EXPECT_EQ(Stage.m_nReward, 1234);
    EXPECT_EQ(Stage.m_nRewardTurnDec, 7);
    EXPECT_EQ(Stage.m_nRepeatRate, 11);
    EXPECT_EQ(Stage.m_nExpRate, 12);
    EXPECT_EQ(Stage.m_nExpRateCleared, 13);
    EXPECT_EQ(Stage.m_nMoneyRate, 14);
    EXPECT_EQ(Stage.m_nMoneyRateCleared, 15);
    EXPECT_EQ(Stage.m_bAllGroups, 0);
    EXPECT_EQ(Stage.m_bRewardTurnPercent, 0);
    EXPECT_EQ(Stage.m_bShowClear, 0);
    EXPECT_EQ(Stage.m_bShowGameOver, 0);
    // The size was left alone, yet the history below is empty: OK clears it even without a resize.
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(Stage.m_nHeight, 15);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
}

// Japanese typed into the stage's name, as a keyboard gives it and as an
// input method gives it, comes out whole in Shift-JIS: the database sheets'
// edits take typed text the same way.
TEST_F(StageSettingsTest, AJapaneseNameTypedEitherWayIsStoredInShiftJis)
{
    // Written as bytes so that the expected value is exact. The second byte of the first character
    // is 0x5C, the code of a backslash, which makes it a good probe for code that handles single
    // bytes.
    const std::string strName = "\x83\x5c\x81\x5b\x83\x68";  // "ソード"
    std::string strByKeyboard;
    Run({[&](HWND hDlg) {
             SetDlgItemTextA(hDlg, IDC_STAGE_NAME, "");
             // The characters are only posted here; the edit takes them in after this step has
             // returned, so the next step reads the result.
             PostUnicodeChars(GetDlgItem(hDlg, IDC_STAGE_NAME), L"\u30bd\u30fc\u30c9");
         },
         [&](HWND hDlg) {
             // Kept aside before the field is emptied for the second way of typing.
             strByKeyboard = ItemText(hDlg, IDC_STAGE_NAME);
             SetDlgItemTextA(hDlg, IDC_STAGE_NAME, "");
             PostAnsiChars(GetDlgItem(hDlg, IDC_STAGE_NAME), strName.c_str());
         },
         [&](HWND hDlg) { Press(hDlg, IDC_OK); }});
    EXPECT_EQ(strByKeyboard, strName);
    EXPECT_EQ(Stage.m_szName, strName);
}

// Fills in changes and leaves the dialog once by the Cancel button and once by WM_CLOSE. The
// second round starts from the same stage, as the first must have left it unchanged.
TEST_F(StageSettingsTest, CancelAndClosingLeaveTheStageAndTheHistoryAsTheyWere)
{
    Stage.Chip(3, 4) = 5;
    // One entry in the history; the count must still be 1 after each round, neither cleared nor
    // added to.
    Main()->PushUndo();
    const cStage before = Stage;
    for (int bClose : {0, 1}) {
        Run({[&](HWND hDlg) {
            SetDlgItemTextA(hDlg, IDC_STAGE_NAME, "changed");
            SetDlgItemTextA(hDlg, IDC_STAGE_WIDTH, "5");
            SetDlgItemTextA(hDlg, IDC_STAGE_REWARD, "99");
            Choose(hDlg, IDC_STAGE_BGM, 1);
            SendDlgItemMessageA(hDlg, IDC_STAGE_SHOWCLEAR, BM_CLICK, 0, 0);
            if (bClose)
                PostMessageA(hDlg, WM_CLOSE, 0, 0);
            else
                Press(hDlg, IDC_CANCEL);
        }});
        EXPECT_TRUE(cSerial::IsEqual(Stage, before)) << bClose;
        EXPECT_EQ(Stage.m_vecChip, before.m_vecChip);
        EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
        EXPECT_EQ(StageEditState.m_bStageModified, 0);
    }
}

// Both fields are held to 1 to 64. Typing 0 and 65 and then swapping them tries each limit on each
// side.
TEST_F(StageSettingsTest, SizesTypedOutOfRangeAreClamped)
{
    ResizeTo("0", "65");
    EXPECT_EQ(Stage.m_nWidth, 1);
    EXPECT_EQ(Stage.m_nHeight, 64);
    ResizeTo("65", "0");
    EXPECT_EQ(Stage.m_nWidth, 64);
    EXPECT_EQ(Stage.m_nHeight, 1);
}

// Cuts a 20 by 15 stage to 10 by 10 and checks cells, enemies, events and history.
TEST_F(StageSettingsTest, ShrinkingKeepsTheUpperLeftCellsAndDropsWhatLiesOutside)
{
    // The pattern shows whether rows were moved properly. Cell (0,1) must still be 1; had the old
    // cells merely been cut off row after row, it would hold the old (10,0), which is 0.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            Stage.Chip(x, y) = (x + y) % 10;
    Stage.m_vecPutEnemy.assign(2, cPutEnemy());
    // Enemy 0 stands on (9,9), the last cell that stays; enemy 1 at (15,2) is outside by its
    // column alone.
    Stage.m_vecPutEnemy[0].m_nX = 9;
    Stage.m_vecPutEnemy[0].m_nY = 9;
    Stage.m_vecPutEnemy[1].m_nX = 15;
    Stage.m_vecPutEnemy[1].m_nY = 2;
    Stage.m_vecEvent.assign(2, cEvent());
    // Event 0 at (2,3) stays inside; event 1 at (4,12) is outside by its row alone.
    Stage.m_vecEvent[0].m_nX = 2;
    Stage.m_vecEvent[0].m_nY = 3;
    Stage.m_vecEvent[1].m_nX = 4;
    Stage.m_vecEvent[1].m_nY = 12;
    Main()->PushUndo();
    ResizeTo("10", "10");
    ASSERT_EQ(Stage.m_nWidth, 10);
    ASSERT_EQ(Stage.m_nHeight, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(Stage.Chip(x, y), (x + y) % 10) << x << "," << y;
    // Enemies and events differ here: an enemy outside keeps its record and merely loses its
    // place, so indices into the list stay valid, while an event outside is removed.
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 2u);
    EXPECT_TRUE(Stage.m_vecPutEnemy[0].IsPlaced());
    EXPECT_FALSE(Stage.m_vecPutEnemy[1].IsPlaced());
    ASSERT_EQ(Stage.m_vecEvent.size(), 1u);
    EXPECT_EQ(Stage.m_vecEvent[0].m_nY, 3);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
}

// The limit for a side is the larger of 64 and the stage's present size, so opening the dialog and
// pressing OK does not cut a big stage.
TEST_F(StageSettingsTest, AStageLargerThanTheTypedLimitKeepsItsSize)
{
    // Resized directly, since the dialog would not accept these numbers for a stage of the default
    // size.
    Stage.Resize(100, 80);
    // Marks the last cell, the first to go if either side were cut.
    Stage.Chip(99, 79) = 3;
    ResizeTo("100", "80");
    EXPECT_EQ(Stage.m_nWidth, 100);
    EXPECT_EQ(Stage.m_nHeight, 80);
    EXPECT_EQ(Stage.Chip(99, 79), 3);
    // Past its own size it stops at that size.
    ResizeTo("500", "81");
    // 500 stops at 100 and 81 stops at 80.
    EXPECT_EQ(Stage.m_nWidth, 100);
    EXPECT_EQ(Stage.m_nHeight, 80);
}

// ---------------------------------------------------------------------------
// Description lists and DLG_ENDCOND
// ---------------------------------------------------------------------------

int ListCount(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, LB_GETCOUNT, 0, 0)); }

// Three steps: the insert button in the settings, the editor it opens, then the settings again.
// Both dialogs must be confirmed before the stage changes.
TEST_F(StageSettingsTest, AnInsertedDescriptionGoesThroughBothOksIntoTheStage)
{
    Run({[&](HWND hDlg) { Press(hDlg, IDC_STAGE_LOSE_INSERT); },
         [&](HWND hCond) {
             // A new entry: no target, chara ID shown as its minimum once stored.
             EXPECT_EQ(Sel(hCond, IDC_ENDCOND_TARGET), 0);
             EXPECT_EQ(Sel(hCond, IDC_ENDCOND_GROUP), -1);
             EXPECT_EQ(ComboItem(hCond, IDC_ENDCOND_GROUP, 0), "01 start");
             EXPECT_EQ(ComboItem(hCond, IDC_ENDCOND_SHOW, 0), "表示しない");
             // This combo has a "do not show" entry at 0, so item 2 is group 2. The group combo
             // above has no such entry and its item 0 is group 1.
             EXPECT_EQ(ComboItem(hCond, IDC_ENDCOND_SHOW, 2), "02 north");
             SetDlgItemTextA(hCond, IDC_ENDCOND_TEXT, "王が倒れる");
             Choose(hCond, IDC_ENDCOND_SHOW, 2);
             Press(hCond, IDC_OK);
         },
         [&](HWND hDlg) {
             // One numbered row and the extra row.
             EXPECT_EQ(ListCount(hDlg, IDC_STAGE_LOSE_LIST), 2);
             EXPECT_EQ(ListCount(hDlg, IDC_STAGE_WIN_LIST), 1);
             // The editor's OK has stored the entry in the settings dialog's own lists; the stage
             // gets it with the outer OK.
             EXPECT_TRUE(Stage.m_vecLoseCond.empty());
             Press(hDlg, IDC_OK);
         }});
    ASSERT_EQ(Stage.m_vecLoseCond.size(), 1u);
    const cEndCond& cond = Stage.m_vecLoseCond[0];
    EXPECT_EQ(cond.m_szText, "王が倒れる");
    EXPECT_EQ(cond.m_nTarget, 0);
    // The character ID is stored as 1 although the target kind makes no use of it.
    EXPECT_EQ(cond.m_nCharaId, 1);
    EXPECT_EQ(cond.m_nGroupPos, 0);
    EXPECT_EQ(cond.m_nX, 0);
    EXPECT_EQ(cond.m_nY, 0);
    EXPECT_EQ(cond.m_nShowGroupPosNum, 2);
    EXPECT_TRUE(Stage.m_vecWinCond.empty());
    EXPECT_TRUE(Stage.m_vecOtherCond.empty());
}

// Cancelling the editor takes the newly inserted row back out, even when the settings are then
// confirmed.
TEST_F(StageSettingsTest, InsertThenCancelLeavesTheListEmpty)
{
    // Starts at a value no list can report, so a step that did not run cannot pass for a result.
    int nRows = -1;
    Run({[&](HWND hDlg) { Press(hDlg, IDC_STAGE_WIN_INSERT); },
         [&](HWND hCond) {
             SetDlgItemTextA(hCond, IDC_ENDCOND_TEXT, "dropped");
             Press(hCond, IDC_CANCEL);
         },
         [&](HWND hDlg) {
             nRows = ListCount(hDlg, IDC_STAGE_WIN_LIST);
             Press(hDlg, IDC_OK);
         }});
    // The one row is the extra row that the list shows after its descriptions.
    EXPECT_EQ(nRows, 1);
    EXPECT_TRUE(Stage.m_vecWinCond.empty());
}

TEST_F(StageSettingsTest, AFullListRefusesAnInsertWithoutOpeningTheEditor)
{
    Stage.m_vecOtherCond.assign(END_COND_MAX, cEndCond());
    int nResult = -1;
    Run({[&](HWND hDlg) {
        // Called directly because the button gives no return value. Lists are numbered victory 0,
        // defeat 1, other 2; a full list must answer 0.
        nResult = lpDlgStage->InsertAndEdit(2);
        EXPECT_EQ(lpDlgEndCond, nullptr);
        EXPECT_EQ(ListCount(hDlg, IDC_STAGE_OTHER_LIST), END_COND_MAX + 1);
        Press(hDlg, IDC_OK);
    }});
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Stage.m_vecOtherCond.size(), static_cast<size_t>(END_COND_MAX));
}

// Edits one description, deletes it and cancels: the stage must not see any of it, as the dialog
// works on copies.
TEST_F(StageSettingsTest, CancelDropsChangesToTheDescriptionLists)
{
    Stage.m_vecWinCond.assign(2, cEndCond());
    Stage.m_vecWinCond[0].m_szText = "first";
    Stage.m_vecWinCond[1].m_szText = "second";
    const cStage before = Stage;
    Run({[&](HWND hDlg) {
             // Selecting by message sends no notification, so the dialog is told of the selection
             // in the next statement.
             SendDlgItemMessageA(hDlg, IDC_STAGE_WIN_LIST, LB_SETSEL, TRUE, 0);
             SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_STAGE_WIN_LIST, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_STAGE_WIN_LIST)));
             Press(hDlg, IDC_STAGE_WIN_EDIT);
         },
         [&](HWND hCond) {
             EXPECT_EQ(ItemText(hCond, IDC_ENDCOND_TEXT), "first");
             SetDlgItemTextA(hCond, IDC_ENDCOND_TEXT, "edited");
             Press(hCond, IDC_OK);
         },
         [&](HWND hDlg) {
             Press(hDlg, IDC_STAGE_WIN_DELETE);
         },
         [&](HWND hDlg) {
             // Of two descriptions one is left, plus the extra row. The count has its own step
             // because the delete command was only posted.
             EXPECT_EQ(ListCount(hDlg, IDC_STAGE_WIN_LIST), 2);
             Press(hDlg, IDC_CANCEL);
         }});
    EXPECT_TRUE(cSerial::IsEqual(Stage, before));
    EXPECT_EQ(Stage.m_vecWinCond[0].m_szText, "first");
}

// Goes through the five target kinds in one open editor and records which fields each enables.
TEST_F(StageSettingsTest, TheTargetKindEnablesExactlyItsFields)
{
    Stage.m_vecWinCond.assign(1, cEndCond());
    std::vector<std::vector<bool>> vStates;
    auto record = [&](HWND hCond) {
        // Order of the columns: character, its spin, group, X, Y, text, shown group. The expected
        // table below uses the same order.
        vStates.push_back({IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_CHARA)) != FALSE,
                           IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_CHARA_SPIN)) != FALSE,
                           IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_GROUP)) != FALSE,
                           IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_X)) != FALSE,
                           IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_Y)) != FALSE,
                           IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_TEXT)) != FALSE,
                           IsWindowEnabled(GetDlgItem(hCond, IDC_ENDCOND_SHOW)) != FALSE});
    };
    std::vector<std::function<void(HWND)>> vSteps{[&](HWND hDlg) { Press(hDlg, IDC_STAGE_WIN_EDIT); }};
    for (int nKind = 0; nKind < 5; ++nKind) {
        // nKind is captured by value: the steps run after this loop has ended. The rest is
        // captured by reference and lives until Run returns.
        vSteps.push_back([&, nKind](HWND hCond) {
            Choose(hCond, IDC_ENDCOND_TARGET, nKind);
            record(hCond);
            // Kind 4 is the last, with X enabled and the character disabled, so both a live and a
            // disabled field are filled before OK.
            if (nKind == 4) {
                SetDlgItemTextA(hCond, IDC_ENDCOND_X, "70");
                SetDlgItemTextA(hCond, IDC_ENDCOND_CHARA, "12");
                Press(hCond, IDC_OK);
            }
        });
    }
    vSteps.push_back([&](HWND hDlg) { Press(hDlg, IDC_OK); });
    Run(vSteps);
    // Kinds 0 and 1 enable no target field, 2 the character and its spin, 3 the group, 4 X and Y.
    // Text and shown group stay enabled throughout.
    const std::vector<std::vector<bool>> expected = {
        {false, false, false, false, false, true, true}, {false, false, false, false, false, true, true},
        {true, true, false, false, false, true, true},   {false, false, true, false, false, true, true},
        {false, false, false, true, true, true, true}};
    EXPECT_EQ(vStates, expected);
    // The value of a disabled field is stored too; X stops at 64 and the fix-up pulls it into the map.
    ASSERT_EQ(Stage.m_vecWinCond.size(), 1u);
    EXPECT_EQ(Stage.m_vecWinCond[0].m_nTarget, 4);
    EXPECT_EQ(Stage.m_vecWinCond[0].m_nCharaId, 12);
    // 70 is held to 64, and on a map 20 columns wide that becomes the last column, 19.
    EXPECT_EQ(Stage.m_vecWinCond[0].m_nX, 19);
}

// Counts refusals through the beep hook, so the test needs no sound.
int s_nBeeps = 0;
void CountBeep() { ++s_nBeeps; }

// Ctrl held around one letter key, through the keyboard hook as a user types it.
void TapCtrlKey(WORD wVk)
{
    INPUT in[4]{};
    for (INPUT& one : in)
        one.type = INPUT_KEYBOARD;
    // Ctrl down, letter down, letter up, Ctrl up. The input goes to whichever window has the
    // keyboard focus, so the caller must bring the dialog to the front and focus the list first.
    in[0].ki.wVk = in[3].ki.wVk = VK_CONTROL;
    in[1].ki.wVk = in[2].ki.wVk = wVk;
    in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof(INPUT));
    // SendInput only queues the keys; pumping here lets the list handle them before the caller
    // reads the result.
    PumpFor(120);
}

// Makes nRow the single selected row of a multiple-selection list, moves the caret there and
// notifies the dialog as a click would.
void SelectRow(HWND hDlg, int nId, int nRow)
{
    HWND hList = GetDlgItem(hDlg, nId);
    // Row -1 stands for all rows, so earlier selections are cleared first.
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, nRow);
    SendMessageA(hList, LB_SETCARETINDEX, nRow, FALSE);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

std::vector<std::string> Texts(const VECTOR_CLASS<cEndCond>& vCond)
{
    std::vector<std::string> v;
    for (const cEndCond& cond : vCond)
        v.push_back(cond.m_szText);
    return v;
}

VECTOR_CLASS<cEndCond> Conds(std::vector<std::string> vText)
{
    VECTOR_CLASS<cEndCond> v;
    for (const std::string& str : vText) {
        v.push_back(cEndCond());
        v.back().m_szText = str;
    }
    return v;
}

// The keys of the defeat list act on the defeat list alone, though the
// victory list holds a selection too; a paste into a full list is refused.
TEST_F(StageSettingsTest, CtrlKeysCutCopyAndPasteOnlyInTheFocusedList)
{
    Stage.m_vecWinCond = Conds({"win"});
    // Four rows fill the list, so the first paste has to be refused.
    Stage.m_vecLoseCond = Conds({"a", "b", "c", "d"});
    // The previous hook is kept and put back after the run.
    const LIST_BEEP_HOOK pfnOld = SetListBeepHook(&CountBeep);
    s_nBeeps = 0;
    int nAfterFullPaste = -1, nAfterCut = -1, nWinAfterCut = -1, nBeepsAfterFullPaste = -1;
    Run({[&](HWND hDlg) {
        SetForegroundWindow(hDlg);
        // A selected victory row is the trap: a key handled for the wrong list would change it.
        SelectRow(hDlg, IDC_STAGE_WIN_LIST, 0);
        SelectRow(hDlg, IDC_STAGE_LOSE_LIST, 1);
        SetFocus(GetDlgItem(hDlg, IDC_STAGE_LOSE_LIST));
        // Copies "b". The paste is refused with one beep and four rows, the cut leaves three, and
        // the last paste brings "b" back to make four.
        TapCtrlKey('C');
        TapCtrlKey('V');
        nAfterFullPaste = static_cast<int>(lpDlgStage->m_avecCond[1].size());
        nBeepsAfterFullPaste = s_nBeeps;
        TapCtrlKey('X');
        // Read from the dialog's working lists, as the stage changes only on OK and lpDlgStage is
        // null after the run.
        nAfterCut = static_cast<int>(lpDlgStage->m_avecCond[1].size());
        nWinAfterCut = static_cast<int>(lpDlgStage->m_avecCond[0].size());
        TapCtrlKey('V');
        Press(hDlg, IDC_OK);
    }});
    SetListBeepHook(pfnOld);
    EXPECT_EQ(nAfterFullPaste, 4);
    EXPECT_EQ(nBeepsAfterFullPaste, 1);
    EXPECT_EQ(nAfterCut, 3);
    EXPECT_EQ(nWinAfterCut, 1);
    EXPECT_EQ(Texts(Stage.m_vecWinCond), std::vector<std::string>{"win"});
    std::vector<std::string> vLose = Texts(Stage.m_vecLoseCond);
    // Sorted because the test does not fix the position at which a pasted row lands.
    std::sort(vLose.begin(), vLose.end());
    EXPECT_EQ(vLose, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Ticks spent without a menu to answer; they limit the wait.
int s_nMenuTicks = 0;
bool s_bMenuSeen = false;

// While the popup menu runs its own loop: Up picks its last item ("削除"), Return chooses it.
void CALLBACK AnswerPopupMenu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hMenu = FindWindowA("#32768", nullptr);
    // The keys are sent once. Later ticks, while the menu is still closing, fall through to the
    // counter.
    if (hMenu && IsWindowVisible(hMenu) && !s_bMenuSeen) {
        s_bMenuSeen = true;
        INPUT in[4]{};
        for (INPUT& one : in)
            one.type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = VK_UP;
        in[2].ki.wVk = in[3].ki.wVk = VK_RETURN;
        in[1].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, in, sizeof(INPUT));
    } else if (++s_nMenuTicks > 40) {
        EndMenu();  // never leave a test hanging in a menu
    }
}

// A right click on a row of the defeat list selects that row alone and shows
// the list's own menu, whose delete acts on the defeat list only.
TEST_F(StageSettingsTest, RightClickMenuDeletesTheClickedRowOfItsList)
{
    Stage.m_vecWinCond = Conds({"win"});
    Stage.m_vecLoseCond = Conds({"a", "b", "c"});
    // Statics keep their values between runs, so they are reset here.
    s_nMenuTicks = 0;
    s_bMenuSeen = false;
    Run({[&](HWND hDlg) {
        SetForegroundWindow(hDlg);
        SelectRow(hDlg, IDC_STAGE_WIN_LIST, 0);
        // Row 0 is selected beforehand and row 1 clicked. If the click did not move the selection,
        // "a" would be deleted and "b" kept.
        SelectRow(hDlg, IDC_STAGE_LOSE_LIST, 0);
        HWND hList = GetDlgItem(hDlg, IDC_STAGE_LOSE_LIST);
        RECT rc{};
        SendMessageA(hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
        // Started before the click, because the menu holds the thread in its own loop and the
        // timer still fires there.
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 100, &AnswerPopupMenu);
        MoveMouse(hList, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        MouseButton(MOUSEEVENTF_RIGHTDOWN);
        MouseButton(MOUSEEVENTF_RIGHTUP);
        PumpFor(300);
        KillTimer(nullptr, nTimer);
        Press(hDlg, IDC_OK);
    }});
    EXPECT_TRUE(s_bMenuSeen);
    EXPECT_EQ(Texts(Stage.m_vecLoseCond), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Texts(Stage.m_vecWinCond), std::vector<std::string>{"win"});
}

}  // namespace

}  // namespace stage_settings_test
