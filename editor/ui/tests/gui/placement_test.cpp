// Window tests of where dialogs and sheets open: anchored, at a saved position or moved by the dialog itself, every one inside the work area.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "editor/ui/Dlg.h"
#include "editor/ui/Prop.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"

namespace placement_test {

namespace {

RECT WorkArea()
{
    RECT rc{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

RECT WindowRect(HWND hWnd)
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    return rc;
}

// Every edge of the window on the work area.
void ExpectInside(const RECT& rc, const RECT& rcWork)
{
    EXPECT_GE(rc.left, rcWork.left);
    EXPECT_GE(rc.top, rcWork.top);
    EXPECT_LE(rc.right, rcWork.right);
    EXPECT_LE(rc.bottom, rcWork.bottom);
}

// The record editor as a dialog that moves itself once it is set up, as
// dialogs that centre themselves on a control do.
class DLG_MOVED_RECORD : public DLG_TEST_RECORD
{
public:
    DLG_MOVED_RECORD(WND_LIST_CLASS* lpWndList, POINT ptMoveTo) : DLG_TEST_RECORD(lpWndList), m_ptMoveTo(ptMoveTo) {}
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_TEST_RECORD::OnInitDialog(wParam, lParam);
        SetWindowPos(m_hWnd, nullptr, m_ptMoveTo.x, m_ptMoveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    POINT m_ptMoveTo;
};

class PlacementTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DeleteWnd(&g_lpTestRecordDlg);
        DeleteWnd(&g_lpTestViewDlg);
    }
    // The record editor, modeless and shown; lpDlg (when given) takes its place.
    HWND OpenRecord(DLG_TEST_RECORD* lpDlg = nullptr)
    {
        DeleteWnd(&g_lpTestRecordDlg);
        g_lpTestRecordDlg = lpDlg ? lpDlg : new DLG_TEST_RECORD(&m_List);
        EXPECT_EQ(g_lpTestRecordDlg->Create(0, 1), 1);
        return g_lpTestRecordDlg->m_hWnd;
    }

    // The view dialog asking for a 600 x 400 view, more than its template:
    // it takes that size once it has been placed.
    DLG_TEST_VIEW* NewGrowingView()
    {
        DeleteWnd(&g_lpTestViewDlg);
        g_lpTestViewDlg = new DLG_TEST_VIEW(&m_List);
        g_lpTestViewDlg->SetLayout(600, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, OWN_SCROLL_HORZ | OWN_SCROLL_VERT);
        return g_lpTestViewDlg;
    }

    WND_LIST_CLASS m_List;
};

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------

// Anchored on a window in the work area's bottom-right corner, a view that
// grows to 600 x 400 after its placement (as the graphic picker does) still
// ends at the area's edges: a coordinate that puts the window past an edge
// becomes edge - size.
TEST_F(PlacementTest, AnAnchoredDialogThatGrowsNearTheCornerOpensInsideTheWorkArea)
{
    const RECT rcWork = WorkArea();
    HWND hAnchor = OpenRecord();
    SetWindowPos(hAnchor, nullptr, rcWork.right - 60, rcWork.bottom - 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    for (int bCentre = 0; bCentre < 2; ++bCentre) {
        DLG_TEST_VIEW* lpView = NewGrowingView();
        lpView->m_lpAnchor = g_lpTestRecordDlg;
        lpView->m_bCentre = bCentre;
        ASSERT_EQ(lpView->Create(0, 1), 1);
        const RECT rc = WindowRect(lpView->m_hWnd);
        ASSERT_LT(rc.right - rc.left, rcWork.right - rcWork.left);
        EXPECT_EQ(rc.right, rcWork.right) << "centred " << bCentre;
        EXPECT_EQ(rc.bottom, rcWork.bottom) << "centred " << bCentre;
        ExpectInside(rc, rcWork);
    }
}

// A saved position off the screen on either side, for a view that grows
// after its placement: the window opens on the nearer edges of the work
// area, and a position its placement moved becomes the saved one.
TEST_F(PlacementTest, ASavedPositionOffTheScreenOpensInsideTheWorkArea)
{
    const RECT rcWork = WorkArea();
    struct CASE
    {
        const char* szName;
        POINT ptSaved;
        bool bRightEdge;
        bool bBottomEdge;
    };
    const CASE cases[] = {
        {"past the bottom-right corner", {rcWork.right + 300, rcWork.bottom + 200}, true, true},
        {"near the bottom-right corner", {rcWork.right - 100, rcWork.bottom - 80}, true, true},
        {"above and left of the screen", {rcWork.left - 500, rcWork.top - 400}, false, false},
    };
    for (const CASE& c : cases) {
        DLG_TEST_VIEW* lpView = NewGrowingView();
        lpView->SetSavedPos(c.ptSaved.x, c.ptSaved.y);
        ASSERT_EQ(lpView->Create(0, 1), 1);
        const RECT rc = WindowRect(lpView->m_hWnd);
        EXPECT_EQ(rc.left, c.bRightEdge ? rcWork.right - (rc.right - rc.left) : rcWork.left) << c.szName;
        EXPECT_EQ(rc.top, c.bBottomEdge ? rcWork.bottom - (rc.bottom - rc.top) : rcWork.top) << c.szName;
        ExpectInside(rc, rcWork);
        if (!c.bRightEdge) {
            EXPECT_EQ(lpView->m_nSavedX, rcWork.left) << c.szName;
            EXPECT_EQ(lpView->m_nSavedY, rcWork.top) << c.szName;
        }
    }
}

// A dialog that moves itself off the screen while it initialises is shown
// inside the work area all the same.
TEST_F(PlacementTest, ADialogThatMovesItselfOffTheScreenIsShownInsideTheWorkArea)
{
    const RECT rcWork = WorkArea();
    const POINT corners[] = {{rcWork.right - 20, rcWork.bottom - 10}, {rcWork.left - 300, rcWork.top - 200}};
    for (const POINT& pt : corners) {
        HWND hDlg = OpenRecord(new DLG_MOVED_RECORD(&m_List, pt));
        const RECT rc = WindowRect(hDlg);
        const LONG nWidth = rc.right - rc.left;
        const LONG nHeight = rc.bottom - rc.top;
        EXPECT_EQ(rc.left, pt.x < rcWork.left ? rcWork.left : rcWork.right - nWidth);
        EXPECT_EQ(rc.top, pt.y < rcWork.top ? rcWork.top : rcWork.bottom - nHeight);
    }
}

// A dialog without a saved position inside the work area stays where it is.
TEST_F(PlacementTest, ADialogAlreadyInsideTheWorkAreaIsNotMoved)
{
    const RECT rcWork = WorkArea();
    const POINT pt{rcWork.left + 30, rcWork.top + 40};
    HWND hDlg = OpenRecord(new DLG_MOVED_RECORD(&m_List, pt));
    const RECT rc = WindowRect(hDlg);
    EXPECT_EQ(rc.left, pt.x);
    EXPECT_EQ(rc.top, pt.y);
}

// ---------------------------------------------------------------------------
// Sheets
// ---------------------------------------------------------------------------

class PAGE_DLG;
PAGE_DLG* g_lpPage = nullptr;

// The record editor's template as the one page of a sheet.
class PAGE_DLG : public DLG_CLASS
{
public:
    explicit PAGE_DLG(WND_LIST_CLASS* lpWndList) : DLG_CLASS(IDD_TEST_RECORD, nullptr, WND_KIND_PAGE, lpWndList)
    {
        m_lpfnStaticProc = &DlgStaticProc<PAGE_DLG, &g_lpPage>;
        SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    }
    ~PAGE_DLG() override
    {
        if (g_lpPage == this)
            g_lpPage = nullptr;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProc(hWnd, uMsg, wParam, lParam);
    }
};

class TEST_SHEET : public PROP_CLASS
{
public:
    TEST_SHEET(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList) : PROP_CLASS(1, lpOwner, lpWndList)
    {
        RegisterSheet(this, &m_lpSelf);
        g_lpPage = new PAGE_DLG(lpWndList);
        AddPage(g_lpPage);
    }
    ~TEST_SHEET() override
    {
        Destroy(0);
        DeleteWnd(&g_lpPage);
    }
    TEST_SHEET* m_lpSelf = nullptr;
};

// A sheet opened over an owner in the work area's bottom-right corner opens
// inside the area; centred, it lies in the middle of it.
TEST_F(PlacementTest, ASheetOpensInsideTheWorkAreaAndCentresInIt)
{
    InitCommonControls();
    const RECT rcWork = WorkArea();
    HWND hOwner = OpenRecord();
    SetWindowPos(hOwner, nullptr, rcWork.right - 40, rcWork.bottom - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    TEST_SHEET* lpSheet = new TEST_SHEET(g_lpTestRecordDlg, &m_List);
    ASSERT_EQ(lpSheet->Create(), 1);
    RECT rc = WindowRect(lpSheet->GetSheetWindow());
    ExpectInside(rc, rcWork);

    lpSheet->CentreOnWorkArea();
    rc = WindowRect(lpSheet->GetSheetWindow());
    const LONG nWidth = rc.right - rc.left;
    const LONG nHeight = rc.bottom - rc.top;
    EXPECT_EQ(rc.left, (rcWork.left + rcWork.right - nWidth) / 2);
    EXPECT_EQ(rc.top, (rcWork.top + rcWork.bottom - nHeight) / 2);
    delete lpSheet;
}

}  // namespace

}  // namespace placement_test
