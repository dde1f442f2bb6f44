// Window tests of the dialog class: modal editing with OK and Cancel, modeless registration, open flags, routing, value transfer and failures.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "editor/ui/Dlg.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "test_support/BoxRecorder.h"
#include "test_support/Messages.h"

namespace dlg_test {

namespace {

// Pumps the thread's queue (posted keys and scroll messages) for a moment.
void Pump() { PumpFor(20); }

// Both test dialogs live in globals that the whole test program shares, so the fixture creates
// them through its two New functions and frees them after each test. Each dialog gets a pointer to
// m_List, the registry that the tests query for open windows.
class DlgTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so dialogs still open here go
        // while m_List exists. An ASSERT that leaves a test early is covered too, because TearDown
        // still runs.
        DeleteWnd(&g_lpTestRecordDlg);
        DeleteWnd(&g_lpTestViewDlg);
        // Undoes the redirection made by the test of a failed lookup, even when that test stops
        // half way.
        SetECFile(0, "EC_Editor.txt");
    }
    DLG_TEST_RECORD* NewRecordDlg(const TEST_RECORD& rec)
    {
        // The earlier dialog goes first, with its window if it is open, so a pointer from a
        // previous call is dead after this one. DeleteWnd accepts an empty variable, which is the
        // case on the first call.
        DeleteWnd(&g_lpTestRecordDlg);
        g_lpTestRecordDlg = new DLG_TEST_RECORD(&m_List, rec);
        return g_lpTestRecordDlg;
    }
    DLG_TEST_VIEW* NewViewDlg()
    {
        DeleteWnd(&g_lpTestViewDlg);
        g_lpTestViewDlg = new DLG_TEST_VIEW(&m_List);
        return g_lpTestViewDlg;
    }

    WND_LIST_CLASS m_List;
    // Collects the texts of message boxes, so a test can check which box was raised.
    BoxRecorder m_Boxes;
};

// Sets every control of the record editor to new values.
void ChangeEveryControl(HWND hDlg)
{
    // On a default record these choices give bFlag 1, byFlag 1, nKind 3 and nMapped 40. The tests
    // below rely on these numbers, so a different item here changes their expectations as well.
    ClickCheck(hDlg, IDC_TEST_CHECK, 1);
    ClickCheck(hDlg, IDC_TEST_CHECK8, 1);
    PickComboItem(hDlg, IDC_TEST_COMBO, 2);
    PickComboItem(hDlg, IDC_TEST_MAPCOMBO, 2);
}

TEST_F(DlgTest, ModalOkStoresEveryControlIntoTheRecord)
{
    TEST_RECORD rec;
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(rec);
    std::vector<int> vSeen;
    // The second lambda runs while the first is inside DoModal. It has to end the dialog itself,
    // here with the OK command, or DoModal would not return.
    INT_PTR nResult = RunModal([&] { return lpDlg->DoModal(0); },
                               [&] {
                                   HWND hDlg = lpDlg->m_hWnd;
                                   ASSERT_NE(hDlg, nullptr);
                                   // What the editor showed first: the record's values.
                                   vSeen.push_back(static_cast<int>(IsDlgButtonChecked(hDlg, IDC_TEST_CHECK)));
                                   vSeen.push_back(static_cast<int>(
                                       SendDlgItemMessageA(hDlg, IDC_TEST_COMBO, CB_GETCURSEL, 0, 0)));
                                   vSeen.push_back(static_cast<int>(
                                       SendDlgItemMessageA(hDlg, IDC_TEST_MAPCOMBO, CB_GETCURSEL, 0, 0)));
                                   // Must come after the readings above, which are meant to show
                                   // the values loaded from the record.
                                   ChangeEveryControl(hDlg);
                                   SendCommand(hDlg, IDC_OK, BN_CLICKED);
                               });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(vSeen, (std::vector<int>{0, 0, 0}));  // kind 1 is item 0, value 10 is map item 0
    // The window is gone once DoModal returns, but the dialog object lives on, so its working copy
    // can still be read.
    EXPECT_EQ(lpDlg->m_hWnd, nullptr);
    // The dialog edits m_Work, not the caller's record. Copying it back on IDOK is the caller's
    // part, and the test plays that caller.
    if (nResult == IDOK)
        rec = lpDlg->m_Work;
    EXPECT_EQ(rec.bFlag, 1);
    EXPECT_EQ(rec.byFlag, 1);
    EXPECT_EQ(rec.nKind, 3);     // item 2 + offset 1
    EXPECT_EQ(rec.nMapped, 40);  // map entry 2
}

TEST_F(DlgTest, CancelAndTheCloseBoxLeaveTheRecordUnchanged)
{
    // Zero stands for the close box: that pass sends WM_CLOSE instead of a button command. Both
    // ways out must give the same result.
    for (WORD wClose : {IDC_CANCEL, WORD(0)}) {
        TEST_RECORD rec;
        // These values differ from the 3 and 40 that ChangeEveryControl picks, so a change that
        // leaked into the record would show.
        rec.nKind = 2;
        rec.nMapped = 20;
        DLG_TEST_RECORD* lpDlg = NewRecordDlg(rec);
        INT_PTR nResult = RunModal([&] { return lpDlg->DoModal(0); },
                                   [&] {
                                       HWND hDlg = lpDlg->m_hWnd;
                                       ChangeEveryControl(hDlg);
                                       if (wClose)
                                           SendCommand(hDlg, wClose, BN_CLICKED);
                                       else
                                           SendMessageA(hDlg, WM_CLOSE, 0, 0);
                                   });
        EXPECT_EQ(nResult, 0);
        // The working copy took the changes; the record never sees them.
        EXPECT_EQ(lpDlg->m_Work.nKind, 3);
        if (nResult == IDOK)
            rec = lpDlg->m_Work;
        EXPECT_EQ(rec.bFlag, 0);
        EXPECT_EQ(rec.nKind, 2);
        EXPECT_EQ(rec.nMapped, 20);
    }
}

TEST_F(DlgTest, DoModalOnADialogWithAWindowReturnsZero)
{
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    // Starts at a value DoModal is not expected to return, so the zero checked below must come
    // from the inner call.
    INT_PTR nInner = -5;
    int nInits = 0;
    RunModal([&] { return lpDlg->DoModal(0); },
             [&] {
                 // The dialog already has its window at this point. The inner call must return at
                 // once without initialising it a second time, which the count of 1 proves.
                 nInner = lpDlg->DoModal(0);
                 nInits = lpDlg->m_nInits;
                 SendCommand(lpDlg->m_hWnd, IDC_CANCEL, BN_CLICKED);
             });
    EXPECT_EQ(nInner, 0);
    EXPECT_EQ(nInits, 1);
}

TEST_F(DlgTest, OpenFlagsHideAndDisableRegisteredWindowsWhileTheModalDialogRuns)
{
    DLG_TEST_VIEW* lpView = NewViewDlg();
    // The second argument shows the window. The view has to be visible, enabled and registered
    // first, or hiding and disabling it would prove nothing.
    ASSERT_EQ(lpView->Create(0, 1), 1);
    HWND hView = lpView->m_hWnd;
    ASSERT_TRUE(m_List.HasWindow(lpView));
    struct CASE
    {
        int nFlags;
        BOOL bVisible;
        BOOL bEnabled;
    };
    // Flag 2 hides the other windows and flag 4 disables them, so 6 does both and 0 neither. The
    // last case also shows that nothing lingers from the earlier ones.
    for (const CASE& c : {CASE{2, FALSE, TRUE}, CASE{4, TRUE, FALSE}, CASE{6, FALSE, FALSE}, CASE{0, TRUE, TRUE}}) {
        DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
        // Minus one matches neither expected value, so the test fails if the inner lambda never
        // ran.
        BOOL bVisible = -1, bEnabled = -1;
        RunModal([&] { return lpDlg->DoModal(c.nFlags); },
                 [&] {
                     bVisible = IsWindowVisible(hView);
                     bEnabled = IsWindowEnabled(hView);
                     SendCommand(lpDlg->m_hWnd, IDC_CANCEL, BN_CLICKED);
                 });
        EXPECT_EQ(bVisible, c.bVisible) << "flags " << c.nFlags;
        EXPECT_EQ(bEnabled, c.bEnabled) << "flags " << c.nFlags;
        // Whatever the flags did must be undone by the time DoModal returns.
        EXPECT_TRUE(IsWindowVisible(hView)) << "flags " << c.nFlags;
        EXPECT_TRUE(IsWindowEnabled(hView)) << "flags " << c.nFlags;
    }
}

TEST_F(DlgTest, ModelessDialogJoinsTheRegistryOnceAndLeavesItWhenDestroyed)
{
    DLG_TEST_VIEW* lpView = NewViewDlg();
    ASSERT_EQ(lpView->Create(0, 1), 1);
    // Kept aside because the second Create replaces m_hWnd, and the old handle is needed to prove
    // that the first window was destroyed.
    HWND hFirst = lpView->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(hFirst));
    EXPECT_EQ(lpView->IsModeless(), 1);
    EXPECT_EQ(m_List.GetWindowCount(), 1);
    // Create again: the open window goes and a fresh one is initialised.
    ASSERT_EQ(lpView->Create(0, 0), 1);
    EXPECT_FALSE(IsWindow(hFirst));
    EXPECT_NE(lpView->m_hWnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(lpView->m_hWnd));
    EXPECT_EQ(lpView->m_nInits, 2);
    // The dialog was opened twice, yet it holds a single entry: the registry must not collect
    // duplicates.
    EXPECT_EQ(m_List.GetWindowCount(), 1);
    lpView->Close(0);
    EXPECT_EQ(lpView->m_hWnd, nullptr);
    EXPECT_EQ(m_List.GetWindowCount(), 0);
    // Deleting an open dialog takes its window and its registry entry along.
    ASSERT_EQ(lpView->Create(0, 1), 1);
    HWND hLast = lpView->m_hWnd;
    DeleteWnd(&g_lpTestViewDlg);
    EXPECT_FALSE(IsWindow(hLast));
    EXPECT_EQ(m_List.GetWindowCount(), 0);
}

TEST_F(DlgTest, ModelessFlagsHideAndDisableTheOthersButNotTheNewDialog)
{
    DLG_TEST_RECORD* lpOther = NewRecordDlg(TEST_RECORD());
    ASSERT_EQ(lpOther->Create(0, 1), 1);
    DLG_TEST_VIEW* lpView = NewViewDlg();
    // Unlike a modal call, Create returns while the dialog stays open, so the effect of flags 6
    // lasts until Close and can be checked directly. The new dialog must exempt itself.
    ASSERT_EQ(lpView->Create(6, 1), 1);
    EXPECT_FALSE(IsWindowVisible(lpOther->m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(lpOther->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(lpView->m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(lpView->m_hWnd));
    lpView->Close(0);
    EXPECT_TRUE(IsWindowVisible(lpOther->m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(lpOther->m_hWnd));
}

// A modeless dialog whose window cannot be made leaves everything as it was.
TEST_F(DlgTest, FailedModelessCreationLeavesTheOtherWindowsAsTheyWere)
{
    HWND hEnd = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Registers a stand-alone window as the one that is closed when the editor ends, so the test
    // can tell whether the failure tried to end the program.
    SetEndWindow(hEnd, 1);
    DLG_TEST_VIEW* lpView = NewViewDlg();
    ASSERT_EQ(lpView->Create(0, 1), 1);
    SetForegroundWindow(lpView->m_hWnd);
    SetFocus(lpView->m_ViewPicture.m_hWnd ? lpView->m_ViewPicture.m_hWnd : lpView->m_hWnd);
    // Read back rather than assumed, so the later comparison holds wherever the focus really
    // landed.
    HWND hFocus = GetFocus();
    int nCount = m_List.GetWindowCount();

    DLG_TEST_RECORD* lpBroken = NewRecordDlg(TEST_RECORD());
    lpBroken->m_wTemplateId = 2999;  // no such template
    // With flags 6 a successful call would hide and disable the view. The failure must leave no
    // trace of them, neither on the view nor in the dialog's own m_nOpenFlags.
    EXPECT_EQ(lpBroken->Create(6, 1), 0);

    EXPECT_EQ(lpBroken->m_hWnd, nullptr);
    EXPECT_EQ(lpBroken->IsModeless(), 0);
    EXPECT_EQ(lpBroken->m_nOpenFlags, 0);
    EXPECT_FALSE(m_List.HasWindow(lpBroken));
    EXPECT_EQ(m_List.GetWindowCount(), nCount);
    EXPECT_TRUE(IsWindowVisible(lpView->m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(lpView->m_hWnd));
    EXPECT_EQ(GetFocus(), hFocus);
    // The editor goes on: its main window is neither closed nor destroyed.
    EXPECT_FALSE(TakeMessage(hEnd, WM_CLOSE));
    EXPECT_TRUE(IsWindow(hEnd));
    // Unregistered before it is destroyed, so no stale handle stays behind for later tests.
    SetEndWindow(nullptr, 0);
    DestroyWindow(hEnd);
}

TEST_F(DlgTest, ModalDialogPassesKeysToItsControlsAndModelessDoesNot)
{
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    int nModalKeys = 0;
    WPARAM wKey = 0;
    int bCtrlSeen = -1;
    RunModal([&] { return lpDlg->DoModal(0); },
             [&] {
                 // The Ctrl state the hook keeps goes along with the key.
                 cHook::SetCtrlState(1);
                 SendMessageA(lpDlg->m_hWnd, WM_KEYDOWN, VK_F2, 0);
                 // Taken before the next key arrives, since bLastCtrl tells of the latest key.
                 // SendMessageA returns after the key was handled, so the value is ready here.
                 bCtrlSeen = lpDlg->m_vEdit[0].bLastCtrl;
                 cHook::SetCtrlState(0);
                 // The hook's copy of a dialog key arrives as WM_KEYDOWN too.
                 SendMessageA(lpDlg->m_hWnd, WM_HOOK_DIALOGKEY, VK_SPACE, 0);
                 nModalKeys = lpDlg->m_vEdit[0].nKeys;
                 wKey = lpDlg->m_vEdit[0].wLastKey;
                 SendCommand(lpDlg->m_hWnd, IDC_CANCEL, BN_CLICKED);
             });
    // One key came as WM_KEYDOWN and one as WM_HOOK_DIALOGKEY; both must count.
    EXPECT_EQ(nModalKeys, 2);
    EXPECT_EQ(wKey, static_cast<WPARAM>(VK_SPACE));
    EXPECT_EQ(bCtrlSeen, 1);

    lpDlg = NewRecordDlg(TEST_RECORD());
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    // The same two messages as in the modal part, on a fresh dialog whose count starts at zero.
    SendMessageA(lpDlg->m_hWnd, WM_KEYDOWN, VK_F2, 0);
    SendMessageA(lpDlg->m_hWnd, WM_HOOK_DIALOGKEY, VK_SPACE, 0);
    EXPECT_EQ(lpDlg->m_vEdit[0].nKeys, 0);
}

TEST_F(DlgTest, ArrowAndPageKeysScrollTheDialogsOwnBars)
{
    DLG_TEST_VIEW* lpView = NewViewDlg();
    ASSERT_EQ(lpView->Create(0, 1), 1);
    ASSERT_NE(lpView->m_HScroll.m_hWnd, nullptr);
    ASSERT_NE(lpView->m_VScroll.m_hWnd, nullptr);
    struct CASE
    {
        WPARAM wKey;
        int nH;
        int nV;
    };
    // Each key from the last position: right +1, down +1, page down +5, end +5, left -1, up -1, page up -5, home -5.
    const CASE cases[] = {{VK_RIGHT, 1, 0}, {VK_DOWN, 1, 1}, {VK_NEXT, 1, 6}, {VK_END, 6, 6},
                          {VK_LEFT, 5, 6},  {VK_UP, 5, 5},   {VK_PRIOR, 5, 0}, {VK_HOME, 0, 0}};
    // Paints from opening the window are left out of the count.
    int nPaints = lpView->m_nPaints;
    for (const CASE& c : cases) {
        SendMessageA(lpView->m_hWnd, WM_KEYDOWN, c.wKey, 0);
        // The key leads to posted scroll messages, so the positions are right only after the queue
        // has run. Pumping after each key also keeps Windows from merging several pending repaints
        // into one.
        Pump();
        EXPECT_EQ(lpView->m_HScroll.GetPos(), c.nH) << "key " << c.wKey;
        EXPECT_EQ(lpView->m_VScroll.GetPos(), c.nV) << "key " << c.wKey;
    }
    // Every step repainted the view.
    EXPECT_GE(lpView->m_nPaints - nPaints, 8);
}

TEST_F(DlgTest, OwnScrollBarsFrameTheView)
{
    DLG_TEST_VIEW* lpView = NewViewDlg();
    ASSERT_EQ(lpView->Create(0, 1), 1);
    RECT rcClient{};
    ::GetClientRect(lpView->m_hWnd, &rcClient);
    // The client area is the 200 x 150 view plus the thickness of the bars. With bars 17 pixels
    // thick it is 217 x 167, and the bars start exactly where the view ends.
    EXPECT_EQ(rcClient.right, 200 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(rcClient.bottom, 150 + GetSystemMetrics(SM_CYHSCROLL));
    RECT rcBar{};
    GetWindowRect(lpView->m_HScroll.m_hWnd, &rcBar);
    // Converts from screen to client coordinates. The count of 2 treats the rectangle as its two
    // corner points.
    MapWindowPoints(nullptr, lpView->m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
    EXPECT_EQ(rcBar.left, 0);
    EXPECT_EQ(rcBar.top, 150);
    EXPECT_EQ(rcBar.right - rcBar.left, 200);
    GetWindowRect(lpView->m_VScroll.m_hWnd, &rcBar);
    MapWindowPoints(nullptr, lpView->m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
    EXPECT_EQ(rcBar.left, 200);
    EXPECT_EQ(rcBar.top, 0);
    EXPECT_EQ(rcBar.bottom - rcBar.top, 150);
    // With mouse tracking the focus never stays on an own bar.
    SetForegroundWindow(lpView->m_hWnd);
    SetFocus(lpView->m_HScroll.m_hWnd);
    // WM_NULL asks for nothing, but it gives the dialog's procedure a turn before the focus is
    // read.
    SendMessageA(lpView->m_hWnd, WM_NULL, 0, 0);
    EXPECT_EQ(GetFocus(), lpView->m_ViewPicture.m_hWnd);
}

TEST_F(DlgTest, CommandsReachTheControlThatHandlesTheirCode)
{
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    TEST_EDIT_CTRL& edit = lpDlg->m_vEdit[0];
    // A baseline is needed because loading the edit has already raised updates. From here
    // EN_UPDATE must count and EN_CHANGE must not, or one keystroke would be taken as two changes.
    int nChanges = edit.nChanges;
    lpDlg->OnCommand(MAKEWPARAM(IDC_TEST_EDIT, EN_CHANGE), 0);
    EXPECT_EQ(edit.nChanges, nChanges);
    lpDlg->OnCommand(MAKEWPARAM(IDC_TEST_EDIT, EN_UPDATE), 0);
    EXPECT_EQ(edit.nChanges, nChanges + 1);
    lpDlg->OnCommand(MAKEWPARAM(IDC_TEST_EDIT, EN_KILLFOCUS), 0);
    EXPECT_EQ(edit.nKillFocus, 1);

    struct CASE
    {
        WORD wId;
        WORD wCode;
        WORD wChanged;
    };
    // A zero in the last column means that no bound control takes this code as a change. The check
    // box accepts BN_SETFOCUS while the push button does not, and OK is never reported as a
    // change.
    const CASE cases[] = {
        {IDC_TEST_BUTTON, BN_CLICKED, IDC_TEST_BUTTON}, {IDC_TEST_BUTTON, BN_SETFOCUS, 0},
        {IDC_TEST_EDIT, EN_UPDATE, IDC_TEST_EDIT},      {IDC_TEST_EDIT, EN_CHANGE, 0},
        {IDC_TEST_CHECK, BN_CLICKED, IDC_TEST_CHECK},   {IDC_TEST_CHECK, BN_SETFOCUS, IDC_TEST_CHECK},
        {IDC_TEST_COMBO, CBN_SELCHANGE, IDC_TEST_COMBO}, {IDC_TEST_COMBO, CBN_DROPDOWN, 0},
        {IDC_OK, BN_CLICKED, 0},                        {2999, BN_CLICKED, 0},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(lpDlg->FindChangedCtrl(MAKEWPARAM(c.wId, c.wCode)), c.wChanged) << c.wId << "/" << c.wCode;
}

TEST_F(DlgTest, NotificationsAndScrollMessagesReachTheBoundControls)
{
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    NMHDR nm{lpDlg->m_vEdit[0].m_hWnd, IDC_TEST_EDIT, 0};
    SendMessageA(lpDlg->m_hWnd, WM_NOTIFY, IDC_TEST_EDIT, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(lpDlg->m_vEdit[0].nNotifies, 1);
    HWND hBar = lpDlg->m_vScroll[0].m_hWnd;
    SendMessageA(lpDlg->m_hWnd, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(hBar));
    // The message carries the handle of the bar in m_vScroll[0], yet the edit counts it: a scroll
    // also reaches controls other than the bar that sent it.
    EXPECT_EQ(lpDlg->m_vEdit[0].nScrolls, 1);
}

TEST_F(DlgTest, LoadingNeverStoresBack)
{
    TEST_RECORD rec;
    // Both values differ from the defaults of 0 and 1, so a store made from half-loaded controls
    // would be noticed.
    rec.bFlag = 1;
    rec.nKind = 4;
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(rec);
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    TEST_EDIT_CTRL& edit = lpDlg->m_vEdit[0];
    // The edit's load raised EN_UPDATE, which our handler answers with StoreAll.
    EXPECT_GE(edit.nChanges, 1);
    EXPECT_EQ(edit.nStores, 0);
    EXPECT_EQ(lpDlg->m_Work.bFlag, 1);
    EXPECT_EQ(lpDlg->m_Work.nKind, 4);
    // The return value is the number of controls loaded, which must be all of them.
    EXPECT_EQ(lpDlg->LoadAll(), lpDlg->GetCtrlCount());
    EXPECT_EQ(edit.nStores, 0);
    EXPECT_EQ(lpDlg->IsLoading(), 0);
    // A load that spares one control.
    int nLoads = edit.nLoads;
    lpDlg->LoadAllExcept(&edit);
    EXPECT_EQ(edit.nLoads, nLoads);
    // The edit spared just before is loaded again here, exactly once.
    lpDlg->Refresh(-1);
    EXPECT_EQ(edit.nLoads, nLoads + 1);
}

TEST_F(DlgTest, LookingUpAnIdNeverBoundEndsTheEditor)
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    // The process id keeps test programs running at the same time from sharing the file.
    std::string strEC = std::string(szTemp) + "b13a_ec_" + std::to_string(GetCurrentProcessId()) + ".txt";
    SetECFile(1, strEC.c_str());
    HWND hEnd = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetEndWindow(hEnd, 1);
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    EXPECT_EQ(FindCtrlById(lpDlg->m_vCheck, IDC_TEST_CHECK), &lpDlg->m_vCheck[0]);
    // A lookup that succeeds must leave the main window alone, so its loss further down can be
    // blamed on the failed one.
    EXPECT_TRUE(IsWindow(hEnd));
    // The dialog does have this item, and its click reaches byFlag in the modal test, but m_vCheck
    // does not hold it. The lookup searches just the vector it is given.
    EXPECT_EQ(FindCtrlById(lpDlg->m_vCheck, IDC_TEST_CHECK8), nullptr);
    // Stops the test when no box was raised, since the next line reads the first text.
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "コントロールID 【2905】 が見つかりません！");
    // Nothing pumped the queue in between, so the window was destroyed before the lookup returned.
    // That is why the end window is only unregistered below.
    EXPECT_FALSE(IsWindow(hEnd));
    SetEndWindow(nullptr, 0);
    DeleteFileA(strEC.c_str());
}

TEST_F(DlgTest, EnableAndShowByIdReachTheItems)
{
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    // The dialog must be shown, because IsWindowVisible is false for any item of a hidden parent.
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    HWND hButton = GetDlgItem(lpDlg->m_hWnd, IDC_TEST_BUTTON);
    HWND hCombo = GetDlgItem(lpDlg->m_hWnd, IDC_TEST_COMBO);
    EnableCtrlById(lpDlg->m_vCombo, IDC_TEST_COMBO, 0);
    ShowCtrlById(lpDlg->m_vButton, IDC_TEST_BUTTON, 0);
    EXPECT_FALSE(IsWindowEnabled(hCombo));
    EXPECT_FALSE(IsWindowVisible(hButton));
    EnableCtrlById(lpDlg->m_vCombo, IDC_TEST_COMBO, 1);
    ShowCtrlById(lpDlg->m_vButton, IDC_TEST_BUTTON, 1);
    EXPECT_TRUE(IsWindowEnabled(hCombo));
    EXPECT_TRUE(IsWindowVisible(hButton));
}

TEST_F(DlgTest, EdgeScrollStepsSlowlyNearTheEdgeAndAtOnceFarOutside)
{
    DLG_TEST_VIEW* lpView = NewViewDlg();
    ASSERT_EQ(lpView->Create(0, 1), 1);
    // Leaves room to scroll left; from position 0 no step could be seen.
    lpView->m_HScroll.SetPos(10);
    std::vector<int> vStepCalls;
    int nLast = 10;
    for (int i = 1; i <= 16; ++i) {
        lpView->m_Cursor.nX = -10;
        lpView->m_Cursor.nY = 5;
        // Minus one is also what EdgeScroll leaves in a direction that does not scroll.
        int nH = -1, nV = -1;
        lpView->EdgeScroll(&nH, &nV);
        EXPECT_EQ(nV, -1);
        if (nH != -1) {
            EXPECT_EQ(nH, nLast - 1);
            nLast = nH;
            vStepCalls.push_back(i);
        }
    }
    // Ten pixels outside, only every eighth call steps: the position goes from 10 to 9 on call 8
    // and to 8 on call 16.
    EXPECT_EQ(vStepCalls, (std::vector<int>{8, 16}));
    for (int i = 0; i < 3; ++i) {
        lpView->m_Cursor.nX = 5;
        // Forty pixels below the view there is no waiting: three calls give 1, 2 and 3. The
        // horizontal position 5 lies inside the view, so that direction stays still.
        lpView->m_Cursor.nY = lpView->m_nViewHeight + 40;
        int nH = -1, nV = -1;
        lpView->EdgeScroll(&nH, &nV);
        EXPECT_EQ(nH, -1);
        EXPECT_EQ(nV, i + 1);
    }
}

TEST_F(DlgTest, SetZOrderPutsEachItemBehindTheOneBefore)
{
    DLG_TEST_RECORD* lpDlg = NewRecordDlg(TEST_RECORD());
    ASSERT_EQ(lpDlg->Create(0, 1), 1);
    // The zero ends the list.
    const WORD ids[] = {IDC_OK, IDC_TEST_CHECK, IDC_TEST_LABEL, 0};
    lpDlg->SetZOrder(ids);
    HWND hOk = GetDlgItem(lpDlg->m_hWnd, IDC_OK);
    // GW_HWNDNEXT gives the sibling directly below. In a dialog this order is also the order in
    // which Tab visits the controls.
    EXPECT_EQ(GetWindow(hOk, GW_HWNDNEXT), GetDlgItem(lpDlg->m_hWnd, IDC_TEST_CHECK));
    EXPECT_EQ(GetWindow(GetDlgItem(lpDlg->m_hWnd, IDC_TEST_CHECK), GW_HWNDNEXT),
              GetDlgItem(lpDlg->m_hWnd, IDC_TEST_LABEL));
}

TEST_F(DlgTest, DeleteWndEmptiesTheVariable)
{
    DLG_TEST_RECORD* lpNone = nullptr;
    // An empty variable is no error; zero just tells that there was nothing to delete.
    EXPECT_EQ(DeleteWnd(&lpNone), 0);
    NewRecordDlg(TEST_RECORD());
    EXPECT_EQ(DeleteWnd(&g_lpTestRecordDlg), 1);
    EXPECT_EQ(g_lpTestRecordDlg, nullptr);
}

}  // namespace

}  // namespace dlg_test
