// Window tests of the property sheet: pages built from templates, apply and cancel, closing through the registry, failures.
#include "editor/ui/Prop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/ui/Dlg.h"
#include "editor/ui/WndList.h"
#include "foundation/MessageBox.h"
#include "resources/generated/ids_test_prop_owner.h"
#include "resources/generated/ids_test_prop_page1.h"
#include "resources/generated/ids_test_prop_page2.h"
#include "test_support/Messages.h"
#include "test_support/BoxRecorder.h"

namespace prop_test {

namespace {

// A template id that no resource has.
const WORD MISSING_TEMPLATE = 2999;

// What each page saw; kept outside the pages, which go with the sheet.
struct PAGE_LOG
{
    int nInit = 0;
    int nApply = 0;
    int nReset = 0;
};
// Indexed by the number each page gets in its constructor, which is also its place in the sheet: 0
// for the first page, 1 for the second. SetUp clears both entries, so the counts of one test never
// reach the next.
PAGE_LOG g_PageLog[2];

// Passes every message to the base DlgProc first and then counts the three events the tests look
// at. The counts go to g_PageLog because the page object is already deleted when most of them are
// checked.
class TestPage : public DLG_CLASS
{
public:
    TestPage(WORD wTemplateId, int nIndex, DLGPROC pfnProc, WND_LIST_CLASS* lpWndList)
        : DLG_CLASS(wTemplateId, nullptr, WND_KIND_PAGE, lpWndList), m_nIndex(nIndex)
    {
        // The procedure is an instance of DlgStaticProc made for one global pointer, so each page
        // has to be given the instance that belongs to its own variable.
        m_lpfnStaticProc = pfnProc;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
        PAGE_LOG& log = g_PageLog[m_nIndex];
        if (uMsg == WM_INITDIALOG) {
            ++log.nInit;
            return TRUE;
        }
        if (uMsg == WM_NOTIFY) {
            const NMHDR* lpHdr = reinterpret_cast<const NMHDR*>(lParam);
            // NMHDR::code is unsigned and the notification codes lie at the top of that range, so
            // the cast keeps both sides of the comparison unsigned.
            if (lpHdr->code == static_cast<UINT>(PSN_APPLY)) {
                ++log.nApply;
                // A dialog procedure answers WM_NOTIFY through DWLP_MSGRESULT and then returns
                // TRUE, otherwise the answer is not read. PSNRET_NOERROR lets the sheet go on and
                // close.
                SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, PSNRET_NOERROR);
                return TRUE;
            }
            if (lpHdr->code == static_cast<UINT>(PSN_RESET))
                ++log.nReset;
        }
        return nResult;
    }

private:
    int m_nIndex;
};

// The addresses of these two are template arguments of DlgStaticProc, so they must be variables
// with static storage. TestSheet fills and deletes them, which allows one TestSheet at a time.
TestPage* g_lpPage1 = nullptr;
TestPage* g_lpPage2 = nullptr;

// A sheet of two pages, as the editor's sheets build theirs.
class TestSheet : public PROP_CLASS
{
public:
    static int s_nDeleted;

    // A null lplpOwner leaves the sheet out of the registry. Another wPage2 replaces the second
    // page's template, which is how a page that cannot be built is made.
    TestSheet(int bModeless, DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, TestSheet** lplpOwner,
              WORD wPage2 = IDD_TEST_PROP_PAGE2)
        : PROP_CLASS(bModeless, lpOwner, lpWndList)
    {
        g_lpPage1 = new TestPage(IDD_TEST_PROP_PAGE1, 0, &DlgStaticProc<TestPage, &g_lpPage1>, lpWndList);
        g_lpPage2 = new TestPage(wPage2, 1, &DlgStaticProc<TestPage, &g_lpPage2>, lpWndList);
        // The order of the two calls gives the page indexes, and it has to match the index passed
        // to each TestPage.
        AddPage(g_lpPage1);
        AddPage(g_lpPage2);
        if (lplpOwner)
            RegisterSheet(this, lplpOwner);
    }
    // The page objects go here, before the base destructor runs, so by then no page object is left
    // to use.
    ~TestSheet() override
    {
        ++s_nDeleted;
        DeleteWnd(&g_lpPage1);
        DeleteWnd(&g_lpPage2);
    }
};
int TestSheet::s_nDeleted = 0;

// The sheet's owner: counts the WM_CLOSE a failed sheet sends it.
class OwnerDlg : public DLG_CLASS
{
public:
    int nClose = 0;
    OwnerDlg(DLGPROC pfnProc, WND_LIST_CLASS* lpWndList)
        : DLG_CLASS(IDD_TEST_PROP_OWNER, nullptr, WND_KIND_DIALOG, lpWndList)
    {
        m_lpfnStaticProc = pfnProc;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
        if (uMsg == WM_CLOSE) {
            ++nClose;
            return TRUE;
        }
        return nResult;
    }
};
// Stays null unless MakeOwner ran. CreateSheet passes it on in either case, so a test without
// MakeOwner gets a sheet without an owner.
OwnerDlg* g_lpOwner = nullptr;

class PropSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitCommonControls();
        g_PageLog[0] = PAGE_LOG{};
        g_PageLog[1] = PAGE_LOG{};
        TestSheet::s_nDeleted = 0;
    }
    // The sheet goes before the dialog that owns it. Either variable may already be empty here,
    // since many tests end with the sheet deleted by the registry.
    void TearDown() override
    {
        DeleteWnd(&m_lpSheet);
        DeleteWnd(&g_lpOwner);
        Pump();
    }

    // The main loop: every message passes the registry's filter first.
    void Pump()
    {
        // Puts at least one message in the queue, so the filter runs even when nothing else is
        // waiting. A finished sheet is deleted from inside that filter.
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        MSG msg;
        while (m_List.PumpMessage(&msg) != 0) {
        }
    }
    // Must run before CreateSheet, which reads g_lpOwner when it builds the sheet.
    void MakeOwner()
    {
        g_lpOwner = new OwnerDlg(&DlgStaticProc<OwnerDlg, &g_lpOwner>, &m_List);
        ASSERT_EQ(g_lpOwner->Create(0, 1), 1);
    }
    // On failure it returns null but leaves m_lpSheet set, so the object can still be examined and
    // is deleted later by the filter or by TearDown.
    HWND CreateSheet(int bModeless = 1)
    {
        // The constructor receives the address of m_lpSheet before the new pointer is stored
        // there, so the registry may keep that address but cannot yet find the sheet through it.
        m_lpSheet = new TestSheet(bModeless, g_lpOwner, &m_List, &m_lpSheet);
        if (!m_lpSheet->Create())
            return nullptr;
        return m_lpSheet->GetSheetWindow();
    }

    WND_LIST_CLASS m_List;
    TestSheet* m_lpSheet = nullptr;
    BoxRecorder m_Boxes;
};

// ---------------------------------------------------------------------------
// Ending the sheet
// ---------------------------------------------------------------------------
enum SHEET_END
{
    END_OK,
    END_CANCEL,
    END_CLOSE_BOX
};

// The two arrays are indexed by page and hold the exact number of notifications expected, so a
// page notified twice fails as well.
struct END_CASE
{
    const char* szName;
    bool bShowPage2;
    SHEET_END end;
    int nApply[2];
    int nReset[2];
};

// GoogleTest finds this by the argument's namespace and uses it for messages. Without it a failing
// case would be printed as raw bytes.
void PrintTo(const END_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

// In the second case page 2 is never shown, so it has no window that could get PSN_APPLY, and the
// expected counts are 1 and 0.
const END_CASE END_CASES[] = {
    {"OkAppliesBothPages", true, END_OK, {1, 1}, {0, 0}},
    {"OkAppliesOnlyCreatedPages", false, END_OK, {1, 0}, {0, 0}},
    {"CancelResetsWithoutApply", true, END_CANCEL, {0, 0}, {1, 1}},
    {"CloseBoxResetsWithoutApply", true, END_CLOSE_BOX, {0, 0}, {1, 1}},
};

class PropSheetEnd : public PropSheetTest, public ::testing::WithParamInterface<END_CASE>
{
};

TEST_P(PropSheetEnd, EndsOnceAndTheFilterDeletesTheSheet)
{
    const END_CASE& c = GetParam();
    HWND hSheet = CreateSheet();
    ASSERT_NE(hSheet, nullptr);
    EXPECT_TRUE(IsWindowVisible(hSheet));
    EXPECT_EQ(g_PageLog[0].nInit, 1);
    EXPECT_EQ(g_PageLog[1].nInit, 0) << "a page is built when it is first shown";
    EXPECT_EQ(m_lpSheet->GetCurPageIndex(), 0);
    if (c.bShowPage2) {
        // The macro sends its message and does not post it, so page 2 has been initialised by the
        // time the next line reads its count.
        PropSheet_SetCurSel(hSheet, nullptr, 1);
        EXPECT_EQ(g_PageLog[1].nInit, 1);
        EXPECT_EQ(m_lpSheet->GetCurPageIndex(), 1);
        // Modeless pages join the registry when they initialise.
        EXPECT_TRUE(m_List.HasWindow(g_lpPage2));
    }
    EXPECT_TRUE(m_List.HasWindow(g_lpPage1));
    // A run of the filter over an open sheet must change nothing; the deletion checked below has
    // to come from the end of the sheet alone.
    Pump();
    ASSERT_NE(m_lpSheet, nullptr) << "an open sheet stays";

    // The two button presses are posted and take effect in the following Pump, while the close
    // command is sent and handled at once.
    switch (c.end) {
    case END_OK:
        PropSheet_PressButton(hSheet, PSBTN_OK);
        break;
    case END_CANCEL:
        PropSheet_PressButton(hSheet, PSBTN_CANCEL);
        break;
    case END_CLOSE_BOX:
        SendMessageA(hSheet, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    Pump();

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_PageLog[i].nApply, c.nApply[i]) << "page " << i;
        EXPECT_EQ(g_PageLog[i].nReset, c.nReset[i]) << "page " << i;
    }
    EXPECT_EQ(m_lpSheet, nullptr) << "the owner variable is emptied";
    EXPECT_EQ(TestSheet::s_nDeleted, 1);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_EQ(m_List.GetSheetCount(), 0);
    EXPECT_EQ(m_List.GetWindowCount(), 0) << "the pages left the registry";
    EXPECT_TRUE(m_Boxes.Texts().empty());

    // A second sheet can be made afterwards.
    HWND hSecond = CreateSheet();
    ASSERT_NE(hSecond, nullptr);
    // The log is not cleared within a test, so the first page of the second sheet brings the count
    // from 1 to 2.
    EXPECT_EQ(g_PageLog[0].nInit, 2);
    PropSheet_PressButton(hSecond, PSBTN_CANCEL);
    Pump();
    EXPECT_EQ(m_lpSheet, nullptr);
    EXPECT_EQ(TestSheet::s_nDeleted, 2);
}

INSTANTIATE_TEST_SUITE_P(Ends, PropSheetEnd, ::testing::ValuesIn(END_CASES),
                         [](const ::testing::TestParamInfo<END_CASE>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

TEST_F(PropSheetTest, CaptionHasNoHelpButton)
{
    HWND hSheet = CreateSheet();
    ASSERT_NE(hSheet, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(hSheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);

    // This system's sheets come without the button anyway: the callback itself takes it off.
    HWND hWnd = CreateWindowExA(WS_EX_CONTEXTHELP | WS_EX_DLGMODALFRAME, "STATIC", "", WS_POPUP | WS_CAPTION, 0, 0,
                                100, 50, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    // Only PSCB_INITIALIZED may change the window. The earlier PSCB_PRECREATE call has to leave
    // the style as it is, which the next check shows.
    EXPECT_EQ(PROP_CLASS::SheetCallback(hWnd, PSCB_PRECREATE, 0), 0);
    EXPECT_NE(GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
    EXPECT_EQ(PROP_CLASS::SheetCallback(hWnd, PSCB_INITIALIZED, 0), 0);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
    // The second extended style was set only to prove that the callback clears one bit and keeps
    // the rest.
    EXPECT_NE(GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    DestroyWindow(hWnd);
}

TEST_F(PropSheetTest, SheetWithModelessFlagZeroIsStillModeless)
{
    MakeOwner();
    HWND hSheet = CreateSheet(0);
    // A modal sheet would not have come back here.
    ASSERT_NE(hSheet, nullptr);
    EXPECT_EQ(m_lpSheet->m_bModeless, 1);
    EXPECT_EQ(m_lpSheet->m_hOwnerWnd, g_lpOwner->m_hWnd);
    EXPECT_EQ(GetWindow(hSheet, GW_OWNER), g_lpOwner->m_hWnd);
    // Shows page 2 once, since a page has no window before that and the loop needs m_hWnd of both
    // pages.
    PropSheet_SetCurSel(hSheet, nullptr, 1);
    for (TestPage* lpPage : {g_lpPage1, g_lpPage2}) {
        EXPECT_EQ(lpPage->m_bModeless, 1);
        EXPECT_EQ(lpPage->m_lpSheet, m_lpSheet);
        EXPECT_EQ(lpPage->m_lpParentClass, g_lpOwner);
        EXPECT_EQ(lpPage->m_hSheetWnd, hSheet);
        ASSERT_NE(lpPage->m_hWnd, nullptr);
        EXPECT_EQ(GetParent(lpPage->m_hWnd), hSheet);
    }
    // The pages' texts come from their own templates.
    char szText[64] = {};
    GetDlgItemTextA(g_lpPage1->m_hWnd, IDC_TEST_PROP_CHECK, szText, sizeof(szText));
    EXPECT_STREQ(szText, "有効にする");
    EXPECT_NE(GetDlgItem(g_lpPage2->m_hWnd, IDC_TEST_PROP_EDIT), nullptr);
}

// Only the sheet is lost: its owner stays open, and the message names the
// sheet and what was missing.
TEST_F(PropSheetTest, MissingPageTemplateFailsNamingTheSheetAndLeavesTheOwnerOpen)
{
    MakeOwner();
    m_lpSheet = new TestSheet(1, g_lpOwner, &m_List, &m_lpSheet, MISSING_TEMPLATE);
    // Set before Create, because the failure text is put together there and starts with this
    // title.
    m_lpSheet->m_szTitle = "テストの設定";
    EXPECT_EQ(m_lpSheet->Create(), 0);
    EXPECT_EQ(m_lpSheet->GetSheetWindow(), nullptr);
    EXPECT_EQ(m_lpSheet->GetCurPageIndex(), -1);
    EXPECT_EQ(m_Boxes.Texts(),
              std::vector<std::string>{"ウインドウの生成に失敗！\nテストの設定（ページのテンプレート 2999 がありません）"});
    // A sheet without a window is closed with the next message, without a further box.
    Pump();
    EXPECT_EQ(g_lpOwner->nClose, 0);
    EXPECT_TRUE(IsWindowEnabled(g_lpOwner->m_hWnd));
    EXPECT_EQ(m_lpSheet, nullptr);
    EXPECT_EQ(TestSheet::s_nDeleted, 1);
    EXPECT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_List.GetSheetCount(), 0);
}

// ---------------------------------------------------------------------------
// Destruction and styles
// ---------------------------------------------------------------------------

TEST_F(PropSheetTest, SheetDeletedWithoutRegistryEntryReportsAndGoes)
{
    // The null last argument keeps this sheet out of the registry, so it has to be deleted by hand
    // and is held in a local variable.
    TestSheet* lpSheet = new TestSheet(1, nullptr, &m_List, nullptr);
    ASSERT_TRUE(lpSheet->Create());
    HWND hSheet = lpSheet->GetSheetWindow();
    delete lpSheet;
    EXPECT_EQ(TestSheet::s_nDeleted, 1);
    // The failure is reported in one box, yet the window is gone all the same.
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"ウインドウの破棄に失敗！"});
    EXPECT_FALSE(IsWindow(hSheet));
}

TEST_F(PropSheetTest, SheetDeletedWhileOpenTakesItsWindow)
{
    HWND hSheet = CreateSheet();
    ASSERT_NE(hSheet, nullptr);
    PropSheet_SetCurSel(hSheet, nullptr, 1);
    // In contrast to the unregistered sheet, this deletion of an open sheet must raise no box and
    // must take both page entries out of the registry.
    DeleteWnd(&m_lpSheet);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_TRUE(m_Boxes.Texts().empty());
    EXPECT_EQ(m_List.GetSheetCount(), 0);
    EXPECT_EQ(m_List.GetWindowCount(), 0);
    // Messages still queued for the deleted sheet now pass the filter, which must not reach the
    // object any more.
    Pump();
}

TEST_F(PropSheetTest, DestroyTakesTheWindowOnce)
{
    HWND hSheet = CreateSheet();
    ASSERT_NE(hSheet, nullptr);
    // Destroy takes only the window; the object stays readable until the filter deletes it. The
    // second call finds no window and answers 0.
    EXPECT_NE(m_lpSheet->Destroy(-1), 0);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_EQ(m_lpSheet->GetSheetWindow(), nullptr);
    EXPECT_EQ(m_lpSheet->Destroy(-1), 0);
    EXPECT_EQ(m_lpSheet->GetCurPageIndex(), -1);
    // A sheet left without a window is finished: the filter deletes it.
    Pump();
    EXPECT_EQ(m_lpSheet, nullptr);
    EXPECT_EQ(TestSheet::s_nDeleted, 1);
}

TEST_F(PropSheetTest, RegistryDisablesAndEnablesTheSheet)
{
    HWND hSheet = CreateSheet();
    ASSERT_NE(hSheet, nullptr);
    // WS_DISABLED is the bit IsWindowEnabled reads, so changing the style is enough to block the
    // sheet. EnableAll must have the same effect on it.
    m_lpSheet->AddStyle(WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(hSheet));
    m_lpSheet->RemoveStyle(WS_DISABLED);
    EXPECT_TRUE(IsWindowEnabled(hSheet));
    m_List.EnableAll(0);
    EXPECT_FALSE(IsWindowEnabled(hSheet));
    m_List.EnableAll(1);
    EXPECT_TRUE(IsWindowEnabled(hSheet));
}

}  // namespace

}  // namespace prop_test
