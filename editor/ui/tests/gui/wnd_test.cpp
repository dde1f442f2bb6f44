// Window tests of the window base classes and the registry: routing, layout, moving, styles, bars, accelerators, the idle pass and sheets.
#include "editor/ui/Wnd.h"
#include "editor/ui/WndList.h"
#include "foundation/Log.h"
#include "test_support/Messages.h"
#include "test_support/Progress.h"
#include "test_support/ProgramRunner.h"
#include "test_support/TestFiles.h"

#include <gtest/gtest.h>

#include <prsht.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wnd_test {

namespace {

const char* const TEST_VIEW_CLASS = "WndTestView";

// A view that counts what reached each handler.
class TestView : public VIEW_CLASS
{
public:
    int nCreate = 0, nIdle = 0, nCommand = 0, nPaint = 0;
    int nMouseMove = 0, nLDown = 0, nRDown = 0, nLDbl = 0, nRDbl = 0, nLUp = 0, nRUp = 0;
    WPARAM wLastCommand = 0;
    // Keeps the whole wParam, because the high word tells an accelerator (1) from a menu command
    // (0).
    std::vector<WPARAM> vCommands;
    // Sent to the window itself from inside the command handler.
    WPARAM wNestedCommand = 0;
    // Starts at -1, so that the 0 of a refused command differs from a command that was never sent.
    INT_PTR nNestedResult = -1;
    // Deleted from inside the idle call.
    TestView** lplpDeleteOnIdle = nullptr;

    // Sends everything through the base WndProc, which picks the virtual handler. The counters
    // below therefore measure its routing and not that of the test class.
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return WndProc(hWnd, uMsg, wParam, lParam);
    }
    void OnCreate(WPARAM, LPARAM) override { ++nCreate; }
    void OnIdle() override
    {
        ++nIdle;
        // Works once: the variable is emptied after the delete, so a later idle call finds nothing
        // to delete.
        if (lplpDeleteOnIdle && *lplpDeleteOnIdle) {
            delete *lplpDeleteOnIdle;
            *lplpDeleteOnIdle = nullptr;
        }
    }
    void OnCommand(WPARAM wParam, LPARAM) override
    {
        ++nCommand;
        wLastCommand = wParam;
        vCommands.push_back(wParam);
        if (wNestedCommand) {
            // The field is cleared before the send, so a nested command that did reach this
            // handler would be counted once and not send itself again.
            WPARAM w = wNestedCommand;
            wNestedCommand = 0;
            nNestedResult = SendMessageA(m_hWnd, WM_COMMAND, w, 0);
        }
    }
    void OnPaint() override { ++nPaint; }
    void OnMouseMove(WPARAM, LPARAM) override { ++nMouseMove; }
    void OnLButtonDown(WPARAM, LPARAM) override { ++nLDown; }
    void OnRButtonDown(WPARAM, LPARAM) override { ++nRDown; }
    void OnLButtonDblClk(WPARAM, LPARAM) override { ++nLDbl; }
    void OnRButtonDblClk(WPARAM, LPARAM) override { ++nRDbl; }
    void OnLButtonUp(WPARAM, LPARAM) override { ++nLUp; }
    void OnRButtonUp(WPARAM, LPARAM) override { ++nRUp; }
};

// The class stays registered for the whole run. The flag is set only after the assertion has
// passed, so a failed registration is tried again by the next caller.
void RegisterTestClass()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    WNDCLASSA wc{};
    // Without this style the system would never turn two quick clicks into a double-click message.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &VIEW_CLASS::StaticProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour can stand in for a brush handle when 1 is added to it, as 0 would mean no
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = TEST_VIEW_CLASS;
    ASSERT_NE(RegisterClassA(&wc), 0);
    s_bDone = true;
}

// Lays the view out and creates its window with the computed outer size.
HWND CreateView(TestView* lpView, int nWidth, int nHeight, DWORD dwStyle, HMENU hMenu = nullptr,
                WND_LIST_CLASS* lpList = nullptr, int nOwnScroll = 0)
{
    RegisterTestClass();
    // The object has to know its list and its layout before the window exists, because
    // CreateWindowExA already sends messages to it.
    lpView->SetCreateParams(0, nullptr, lpList);
    // The first two numbers are the wanted client size, followed by the limits 50 x 40 and 800 x
    // 600. The call also fills m_rcOuter, whose right and bottom serve as the window's width and
    // height.
    lpView->SetLayout(nWidth, nHeight, 50, 40, 800, 600, dwStyle, hMenu != nullptr, 0, 0, 0, nOwnScroll);
    // Each view starts at 40, 30, which the placement and popup checks rely on. The last argument
    // hands the object to StaticProc during creation.
    return CreateWindowExA(0, TEST_VIEW_CLASS, "", dwStyle, 40, 30, lpView->m_rcOuter.right,
                           lpView->m_rcOuter.bottom, nullptr, hMenu, GetModuleHandleA(nullptr), lpView);
}

// Makes a shown window the active one (no window manager runs under the test display).
void Activate(HWND hWnd)
{
    ShowWindow(hWnd, SW_SHOW);
    SetForegroundWindow(hWnd);
    SetActiveWindow(hWnd);
}

// A client rectangle starts at 0, 0, so its right and bottom are already the width and height.
SIZE ClientSize(HWND hWnd)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    return SIZE{rc.right, rc.bottom};
}

// Compares the outer corner in screen coordinates, frame included.
void ExpectWindowAt(HWND hWnd, int x, int y)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, x);
    EXPECT_EQ(rc.top, y);
}

// The two styles differ in the sizing border and the minimise box, so a test can pick a window
// with the wide or the narrow frame.
const DWORD STYLE_RESIZABLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
const DWORD STYLE_FIXED = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// ---------------------------------------------------------------------------
// Routing
// ---------------------------------------------------------------------------

struct ROUTE_CASE
{
    UINT uMsg;
    // A pointer to member lets one loop check a different counter for each message.
    int TestView::*pnCount;
};

TEST(WndRouting, MessagesReachTheirHandlers)
{
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(view.nCreate, 1);
    EXPECT_EQ(view.m_hWnd, hWnd);

    const ROUTE_CASE cases[] = {
        {WM_MOUSEMOVE, &TestView::nMouseMove},   {WM_LBUTTONDOWN, &TestView::nLDown},
        {WM_RBUTTONDOWN, &TestView::nRDown},     {WM_LBUTTONDBLCLK, &TestView::nLDbl},
        {WM_RBUTTONDBLCLK, &TestView::nRDbl},    {WM_LBUTTONUP, &TestView::nLUp},
        {WM_RBUTTONUP, &TestView::nRUp},         {WM_COMMAND, &TestView::nCommand},
    };
    for (const ROUTE_CASE& c : cases) {
        // Comparing with the count just before keeps messages the system sent on its own, such as
        // an earlier mouse move, out of the result.
        int nBefore = view.*c.pnCount;
        SendMessageA(hWnd, c.uMsg, 0, 0);
        EXPECT_EQ(view.*c.pnCount, nBefore + 1) << GetMessageName(c.uMsg);
    }
    // Each message reached exactly one handler.
    EXPECT_EQ(view.nMouseMove + view.nLDown + view.nRDown + view.nLDbl + view.nRDbl + view.nLUp + view.nRUp +
                  view.nCommand,
              8);

    // Showing makes the client area invalid, and UpdateWindow then sends WM_PAINT at once. At
    // least one is asked for because the system may paint more often.
    ShowWindow(hWnd, SW_SHOW);
    UpdateWindow(hWnd);
    EXPECT_GE(view.nPaint, 1);

    EXPECT_TRUE(DestroyWindow(hWnd));
    // The view lives on the stack and outlasts its window, so it has to forget the handle when the
    // window goes.
    EXPECT_EQ(view.m_hWnd, nullptr);
    // The window no longer points at its object.
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST(WndRouting, CommandSentFromACommandHandlerIsRefused)
{
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    view.wNestedCommand = 4002;
    // While 4001 is being handled the view sends itself 4002. That call must return 0 and leave no
    // trace, so the list holds 4001 alone.
    SendMessageA(hWnd, WM_COMMAND, 4001, 0);
    EXPECT_EQ(view.nNestedResult, 0);
    ASSERT_EQ(view.vCommands.size(), 1u);
    EXPECT_EQ(view.vCommands[0], 4001u);
    // After the handler returned, commands are handled again.
    SendMessageA(hWnd, WM_COMMAND, 4003, 0);
    EXPECT_EQ(view.nCommand, 2);
    EXPECT_EQ(view.wLastCommand, 4003u);
    DestroyWindow(hWnd);
}

// A window deleted before its window keeps no pointer in the window.
TEST(WndRouting, DeletedViewIsNoLongerReachedThroughItsWindow)
{
    // On the heap, so that it can be deleted while its window is still open.
    TestView* lpView = new TestView;
    HWND hWnd = CreateView(lpView, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(VIEW_CLASS::FromWindow(hWnd), lpView);
    delete lpView;
    EXPECT_EQ(VIEW_CLASS::FromWindow(hWnd), nullptr);
    // The window still gets messages after the delete, and this one must end in default handling
    // without reaching the old object.
    SendMessageA(hWnd, WM_COMMAND, 1, 0);
    EXPECT_TRUE(DestroyWindow(hWnd));
}

TEST(WndRouting, TraceWritesOneLinePerMessageToTheErrorCaptureLog)
{
    char szDir[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    // The process id keeps two test runs on one machine from writing to the same file.
    std::string strPath = std::string(szDir) + "wnd_trace_" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(strPath.c_str());
    SetECFile(1, strPath.c_str());

    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    view.SetWindowName("TraceView");
    view.SetTrace(1);
    // The line must show each parameter whole and split into words: 0x00020003 is 2 * 65536 + 3 =
    // 131075, written with (2,3), and 0x00050006 is 327686, written with (5,6).
    SendMessageA(hWnd, WM_TIMER, 0x00020003, static_cast<LPARAM>(0x00050006));
    // Sent with tracing on, to show that this message is left out of the log.
    SendMessageA(hWnd, WM_GETTEXT, 0, 0);
    view.SetTrace(0);
    DestroyWindow(hWnd);
    // The log setting is shared by the whole program, so it is turned off and given another name
    // before the file is read and deleted.
    SetECFile(0, "EC_Editor.txt");

    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    DeleteFileA(strPath.c_str());
    EXPECT_NE(ss.str().find("TraceView | msg:WM_TIMER | wp:131075(2,3) | lp:327686(5,6)"), std::string::npos)
        << ss.str();
    EXPECT_EQ(ss.str().find("WM_GETTEXT"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

struct LAYOUT_CASE
{
    const char* szName;
    DWORD dwStyle;
    bool bMenu;
};

// The instances run as Styles/WndLayout, so the plain tests that also use the name WndLayout form
// a suite of their own.
class WndLayout : public testing::TestWithParam<LAYOUT_CASE>
{
};

TEST_P(WndLayout, OuterSizeGivesTheRequestedClientSize)
{
    const LAYOUT_CASE& c = GetParam();
    HMENU hMenu = nullptr;
    if (c.bMenu) {
        // CreateView derives the menu flag of the layout from this handle being set. Once
        // attached, the menu is destroyed together with the window.
        hMenu = CreateMenu();
        AppendMenuA(hMenu, MF_STRING, 100, "File");
    }
    TestView view;
    HWND hWnd = CreateView(&view, 320, 200, c.dwStyle, hMenu);
    ASSERT_NE(hWnd, nullptr);
    SIZE sz = ClientSize(hWnd);
    EXPECT_EQ(sz.cx, 320);
    EXPECT_EQ(sz.cy, 200);
    RECT rcWnd;
    GetWindowRect(hWnd, &rcWnd);
    // Frame.nHorz and nVert hold all that lies between the client and the outer size. For the case
    // with scroll bars that includes the bars, since the client area leaves them out.
    EXPECT_EQ(rcWnd.right - rcWnd.left, 320 + view.m_Frame.nHorz);
    EXPECT_EQ(rcWnd.bottom - rcWnd.top, 200 + view.m_Frame.nVert);
    // The object's own client rectangle agrees.
    RECT rc{};
    view.GetClientRect(&rc);
    EXPECT_EQ(rc.right, 320);
    EXPECT_EQ(view.m_rcClient.bottom, 200);
    DestroyWindow(hWnd);
}

// The cases vary what surrounds the client area: wide border, narrow border, menu, scroll bars and
// nothing at all. In the last one the outer size is the client size, 320 x 200.
INSTANTIATE_TEST_SUITE_P(Styles, WndLayout,
                         testing::Values(LAYOUT_CASE{"Resizable", STYLE_RESIZABLE, false},
                                         LAYOUT_CASE{"Fixed", STYLE_FIXED, false},
                                         LAYOUT_CASE{"ResizableWithMenu", STYLE_RESIZABLE, true},
                                         LAYOUT_CASE{"FixedWithScrollBars", STYLE_FIXED | WS_HSCROLL | WS_VSCROLL,
                                                     false},
                                         LAYOUT_CASE{"NoFrame", WS_POPUP, false}),
                         [](const testing::TestParamInfo<LAYOUT_CASE>& info) { return std::string(info.param.szName); });

TEST(WndLayout, MoveToKeepsTheSizeAndResizeClientKeepsThePosition)
{
    TestView view;
    HWND hWnd = CreateView(&view, 320, 200, STYLE_RESIZABLE);
    ASSERT_NE(hWnd, nullptr);

    // Window coordinates are meant here, so the corner lands on 50, 60 whatever the frame is.
    view.MoveTo(50, 60);
    ExpectWindowAt(hWnd, 50, 60);
    EXPECT_EQ(ClientSize(hWnd).cx, 320);
    EXPECT_EQ(ClientSize(hWnd).cy, 200);
    POINT pt;
    view.GetWindowPos(pt);
    EXPECT_EQ(pt.x, 50);
    EXPECT_EQ(pt.y, 60);
    // GetWindowPos fills its argument and returns a reference to that same variable, so a call can
    // be used inside an expression.
    EXPECT_EQ(&view.GetWindowPos(pt), &pt);

    view.ResizeClient(250, 150);
    ExpectWindowAt(hWnd, 50, 60);
    EXPECT_EQ(ClientSize(hWnd).cx, 250);
    EXPECT_EQ(ClientSize(hWnd).cy, 150);
    // The stored view size has to follow the window, because the view has no bars here and fills
    // the whole client area.
    EXPECT_EQ(view.m_nViewWidth, 250);
    EXPECT_EQ(view.m_nViewHeight, 150);
    DestroyWindow(hWnd);
}

// The sizes given are those of the view: the dialog's own scroll bars come on top.
TEST(WndLayout, ResizeClientAddsTheOwnScrollBars)
{
    TestView view;
    HWND hWnd = CreateView(&view, 320, 200, STYLE_FIXED, nullptr, nullptr, OWN_SCROLL_HORZ | OWN_SCROLL_VERT);
    ASSERT_NE(hWnd, nullptr);
    view.ResizeClient(200, 100);
    // The vertical bar costs width and the horizontal one costs height, which is why each size is
    // paired with the metric of the other direction.
    EXPECT_EQ(ClientSize(hWnd).cx, 200 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(ClientSize(hWnd).cy, 100 + GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(view.m_nViewWidth, 200);
    EXPECT_EQ(view.m_nViewHeight, 100);
    DestroyWindow(hWnd);
}

TEST(WndLayout, AddingAndRemovingAFrameStyleKeepsTheClientArea)
{
    TestView view;
    HWND hWnd = CreateView(&view, 640, 480, STYLE_FIXED | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    ASSERT_NE(hWnd, nullptr);
    // Kept so that the removal below can be checked to restore exactly the narrow frame.
    int nFixedHorz = view.m_Frame.nHorz;

    // The new border must be added outside: the frame grows to twice SM_CXFRAME, one border per
    // side, and the window grows with it while the client stays 640 x 480.
    view.AddStyle(WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_TRUE(view.m_dwStyle & WS_THICKFRAME);
    EXPECT_EQ(view.m_Frame.nHorz, 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_GE(view.m_Frame.nHorz, nFixedHorz);
    EXPECT_EQ(ClientSize(hWnd).cx, 640);
    EXPECT_EQ(ClientSize(hWnd).cy, 480);

    // The way back has to shrink the window by the same amount, otherwise the client would gain
    // the pixels of the border.
    view.RemoveStyle(WS_THICKFRAME);
    EXPECT_FALSE(GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_EQ(view.m_Frame.nHorz, nFixedHorz);
    EXPECT_EQ(ClientSize(hWnd).cx, 640);
    EXPECT_EQ(ClientSize(hWnd).cy, 480);

    view.SetEnabled(0);
    EXPECT_FALSE(IsWindowEnabled(hWnd));
    view.SetEnabled(1);
    EXPECT_TRUE(IsWindowEnabled(hWnd));
    DestroyWindow(hWnd);
}

TEST(WndLayout, MinMaxTrackingSizesIncludeTheFrame)
{
    TestView view;
    HWND hWnd = CreateView(&view, 320, 200, STYLE_RESIZABLE);
    ASSERT_NE(hWnd, nullptr);
    MINMAXINFO mmi{};
    SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The system wants outer sizes here, while the limits given to SetLayout are client sizes. A
    // minimum width of 50 therefore becomes 50 plus the frame.
    EXPECT_EQ(mmi.ptMinTrackSize.x, 50 + view.m_Frame.nHorz);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 40 + view.m_Frame.nVert);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 800 + view.m_Frame.nHorz);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 600 + view.m_Frame.nVert);
    DestroyWindow(hWnd);
}

// A view whose bars are made in WM_CREATE, as the editor's windows do.
class BarView : public TestView
{
public:
    bool bToolBar = false, bStatusBar = false;
    void OnCreate(WPARAM, LPARAM) override
    {
        // The window handle is already set when OnCreate runs, so the bars can be made as
        // children. Their real height is known only from here on.
        if (bToolBar)
            m_hToolBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | CCS_TOP, 0, 0, 0, 0,
                                         m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (bStatusBar)
            m_hStatusBar = CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                                           nullptr, GetModuleHandleA(nullptr), nullptr);
    }
};

// Announces the bars to SetLayout although they do not exist yet, so the outer size passed to
// CreateWindowExA cannot hold their measured heights.
HWND CreateBarView(BarView* lpView, bool bToolBar, bool bStatusBar)
{
    RegisterTestClass();
    InitCommonControls();
    lpView->bToolBar = bToolBar;
    lpView->bStatusBar = bStatusBar;
    lpView->SetCreateParams(0, nullptr, nullptr);
    lpView->SetLayout(300, 200, 50, 40, 800, 600, STYLE_RESIZABLE, 0, bToolBar, bStatusBar, 0, 0);
    return CreateWindowExA(0, TEST_VIEW_CLASS, "", STYLE_RESIZABLE, 70, 80, lpView->m_rcOuter.right,
                           lpView->m_rcOuter.bottom, nullptr, nullptr, GetModuleHandleA(nullptr), lpView);
}

TEST(WndBars, FirstMessageAfterTheBarsExistMakesRoomForThem)
{
    BarView view;
    HWND hWnd = CreateBarView(&view, true, true);
    ASSERT_NE(hWnd, nullptr);
    // WM_NULL asks for nothing itself. It only gives the window procedure a first message after
    // creation, in which the postponed layout is done.
    SendMessageA(hWnd, WM_NULL, 0, 0);
    EXPECT_EQ(view.m_bLayoutDone, 1);
    int nTool = view.GetToolBarHeight(), nStatus = view.GetStatusBarHeight();
    ASSERT_GT(nTool, 0);
    ASSERT_GT(nStatus, 0);
    // The requested size is the view's; the client adds both bars.
    EXPECT_EQ(ClientSize(hWnd).cx, 300);
    // From top to bottom the client holds the tool bar, 200 pixels of view and the status bar, so
    // the view begins at nTool.
    EXPECT_EQ(ClientSize(hWnd).cy, 200 + nTool + nStatus);
    EXPECT_EQ(view.m_nViewY, nTool);
    EXPECT_EQ(view.m_nViewWidth, 300);
    EXPECT_EQ(view.m_nViewHeight, 200);
    // The window stayed where it was created.
    ExpectWindowAt(hWnd, 70, 80);
    DestroyWindow(hWnd);
}

TEST(WndBars, StatusBarStaysAtTheBottomAfterEverySize)
{
    BarView view;
    HWND hWnd = CreateBarView(&view, false, true);
    ASSERT_NE(hWnd, nullptr);
    SendMessageA(hWnd, WM_NULL, 0, 0);
    // The heights go up, down and up again, starting from 200, so the bar has to follow the edge
    // in both directions.
    for (int nHeight : {260, 180, 330}) {
        view.ResizeClient(300, nHeight);
        RECT rcStatus;
        GetWindowRect(view.m_hStatusBar, &rcStatus);
        // With null as the source the points are taken as screen coordinates. The count of 2
        // treats the rectangle as its two corner points.
        MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rcStatus), 2);
        EXPECT_EQ(rcStatus.bottom, ClientSize(hWnd).cy) << nHeight;
        EXPECT_EQ(rcStatus.left, 0);
    }
    DestroyWindow(hWnd);
}

// Finds the tooltips by class name and owner among the thread's top-level windows, since tooltips
// are popups and not children of the window.
std::vector<HWND> OwnedTooltips(HWND hOwner)
{
    struct FIND
    {
        HWND hOwner;
        std::vector<HWND> vFound;
    } find{hOwner, {}};
    // The callback is a lambda without captures, as a Windows callback must be, so the owner and
    // the result list travel through lParam.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            FIND* lpFind = reinterpret_cast<FIND*>(lParam);
            char szClass[64] = "";
            GetClassNameA(hWnd, szClass, sizeof(szClass));
            if (lstrcmpiA(szClass, TOOLTIPS_CLASSA) == 0 && GetWindow(hWnd, GW_OWNER) == lpFind->hOwner)
                lpFind->vFound.push_back(hWnd);
            // TRUE keeps the enumeration going, so that every match is collected and not just the
            // first.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.vFound;
}

TEST(WndBars, ToolBarButtonsCountImagesFromTheAddedBitmapAndKeepTheTable)
{
    BarView view;
    HWND hWnd = CreateBarView(&view, true, false);
    ASSERT_NE(hWnd, nullptr);
    TOOLBAR_BUTTON buttons[3];
    // Puts each entry into a defined state first. The separator gets no text afterwards and so
    // must not carry a stray pointer.
    for (TOOLBAR_BUTTON& b : buttons)
        ClearToolbarButton(&b);
    buttons[0].tb = TBBUTTON{STD_FILENEW, 40001, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    buttons[0].lpszTip = "新規";
    buttons[1].tb = TBBUTTON{0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0};
    buttons[2].tb = TBBUTTON{STD_FILESAVE, 40002, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    buttons[2].lpszTip = "保存";

    // Something else first, so the standard images do not start at 0.
    view.AddStdToolbarButtons(buttons, 1);
    // Adds the first entry again together with the other two, so the bar holds 1 + 3 = 4 buttons
    // and the full table begins at index 1.
    view.AddStdToolbarButtons(buttons, 3);
    ASSERT_EQ(SendMessageA(view.m_hToolBar, TB_BUTTONCOUNT, 0, 0), 4);
    TBBUTTON first{}, tb{};
    // The same standard bitmap twice: the tool bar gives both additions the same base.
    SendMessageA(view.m_hToolBar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageA(view.m_hToolBar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&tb));
    EXPECT_EQ(tb.idCommand, 40001);
    EXPECT_EQ(first.iBitmap, tb.iBitmap);
    // The control numbers images across all bitmaps added to it. Taking off the index within the
    // standard bitmap leaves the base, which must also lead to the image of the save button.
    int nBase = tb.iBitmap - STD_FILENEW;
    // A separator keeps its own number.
    SendMessageA(view.m_hToolBar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&tb));
    // For a separator this field is a width and no image number, so the base must not be added to
    // it.
    EXPECT_EQ(tb.iBitmap, 0);
    SendMessageA(view.m_hToolBar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&tb));
    EXPECT_EQ(tb.idCommand, 40002);
    EXPECT_EQ(tb.iBitmap, nBase + STD_FILESAVE);
    // The caller's table is unchanged for the next tool bar.
    EXPECT_EQ(buttons[0].tb.iBitmap, STD_FILENEW);
    EXPECT_EQ(buttons[2].tb.iBitmap, STD_FILESAVE);

    // A bitmap file that cannot be loaded adds nothing.
    view.AddToolbarButtonsFromFile(buttons, 3, "no_such_folder\\missing.bmp");
    EXPECT_EQ(SendMessageA(view.m_hToolBar, TB_BUTTONCOUNT, 0, 0), 4);

    // One tooltip window per button with a text, each over its own button.
    std::vector<HWND> vTips = OwnedTooltips(hWnd);
    // The first call made one text tooltip and the second call two. The separators have no text
    // and so get none: 1 + 2 = 3.
    ASSERT_EQ(vTips.size(), 3u);
    RECT rcLast;
    SendMessageA(view.m_hToolBar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rcLast));
    bool bLastCovered = false;
    for (HWND hTip : vTips) {
        EXPECT_EQ(SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
        TOOLINFOA ti{};
        // The control tells from cbSize which layout of the structure it was given; this size
        // leaves out the members added later.
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ASSERT_TRUE(SendMessageA(hTip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti)));
        EXPECT_EQ(ti.hwnd, view.m_hToolBar);
        // The tool id is the address of the text, so the tooltip of the save button is found by
        // comparing pointers. Its area must equal the rectangle of button 3.
        if (ti.uId == reinterpret_cast<UINT_PTR>(buttons[2].lpszTip))
            bLastCovered = EqualRect(&ti.rect, &rcLast) != 0;
    }
    EXPECT_TRUE(bLastCovered);
    DestroyWindow(hWnd);
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

TEST(WndPlace, WithoutASavedPositionTheWindowStaysWhereItIs)
{
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    // The view must treat this pair as no saved position, although its second value would be a
    // usable one.
    view.SetSavedPos(-1000, 50);
    view.PlaceWindow();
    ExpectWindowAt(hWnd, 40, 30);
    DestroyWindow(hWnd);
}

TEST(WndPlace, SavedPositionIsPulledIntoTheWorkArea)
{
    RECT rcWork;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    // Lies outside on both axes: most of the window would be past the right edge and its top above
    // the screen.
    view.SetSavedPos(rcWork.right - 20, -30);
    view.PlaceWindow();
    // The right edge of the window has to meet that of the work area. With a work area 1024 wide
    // and an outer width of 206, the saved 1004 becomes 818.
    ExpectWindowAt(hWnd, rcWork.right - view.m_rcOuter.right, 0);
    // The corrected position is written back, so the view keeps the place where the window really
    // is.
    EXPECT_EQ(view.m_nSavedX, rcWork.right - view.m_rcOuter.right);
    EXPECT_EQ(view.m_nSavedY, 0);
    DestroyWindow(hWnd);
}

TEST(WndPlace, CentredOnTheAnchorsClientArea)
{
    TestView anchor;
    HWND hAnchor = CreateView(&anchor, 400, 300, STYLE_FIXED);
    ASSERT_NE(hAnchor, nullptr);
    anchor.MoveTo(10, 20);
    TestView view;
    // Placement reads the anchor from the object, and nothing moves before PlaceWindow is called.
    view.m_lpAnchor = &anchor;
    view.m_bCentre = 1;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    view.PlaceWindow();
    // Both windows have the same frame, so it cancels out and the client sizes are enough: 10 +
    // 200 - 100 = 110 and 20 + 150 - 50 = 120.
    ExpectWindowAt(hWnd, 10 + 200 - 100, 20 + 150 - 50);

    // Without centring it takes the anchor's corner.
    view.m_bCentre = 0;
    view.PlaceWindow();
    ExpectWindowAt(hWnd, 10, 20);
    // The anchored window goes first, while the view it points to still has its own.
    DestroyWindow(hWnd);
    DestroyWindow(hAnchor);
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

SHORT g_nLeftState = 0, g_nRightState = 0;
// Answers in place of the real keyboard state, so that the tests decide which mouse button is
// down. Other keys always read as up.
SHORT WINAPI FakeKeyState(int nVirtKey)
{
    return nVirtKey == VK_LBUTTON ? g_nLeftState : nVirtKey == VK_RBUTTON ? g_nRightState : 0;
}

// Installs the fake reader for one test and puts the previous one back at the end of the scope,
// also when an assertion leaves the test early. Both buttons start as released.
struct KeyStateScope
{
    KEYSTATE_READER pfnOld;
    KeyStateScope() : pfnOld(SetKeyStateReader(&FakeKeyState)) { g_nLeftState = g_nRightState = 0; }
    ~KeyStateScope() { SetKeyStateReader(pfnOld); }
};

// Takes one sample with the given buttons held. A held button is shown by the top bit, 0x8000, as
// in the result of GetKeyState.
void Sample(WND_CLASS& wnd, bool bLeft, bool bRight)
{
    g_nLeftState = bLeft ? SHORT(0x8000) : 0;
    g_nRightState = bRight ? SHORT(0x8000) : 0;
    wnd.UpdateMouseButtons(MOUSE_SAMPLE_ALL);
}

TEST(WndMouse, PressedAndReleasedEdgesComeOncePerClick)
{
    KeyStateScope keys;
    // Sampling needs no window, so a bare WND_CLASS is enough here.
    WND_CLASS wnd;
    Sample(wnd, false, false);
    // An edge is the difference between two samples in a row. The sequence up, down, down, up, up
    // gives one press at the second sample and one release at the fourth.
    Sample(wnd, true, false);
    EXPECT_EQ(wnd.m_Cursor.bLDown, 1);
    EXPECT_EQ(wnd.m_Cursor.bLPress, 1);
    Sample(wnd, true, false);
    EXPECT_EQ(wnd.m_Cursor.bLPress, 0);
    EXPECT_EQ(wnd.m_Cursor.bLRelease, 0);
    Sample(wnd, false, false);
    EXPECT_EQ(wnd.m_Cursor.bLRelease, 1);
    Sample(wnd, false, false);
    EXPECT_EQ(wnd.m_Cursor.bLRelease, 0);
}

TEST(WndMouse, CompletedRightClickInTheActiveWindowReportsOnce)
{
    KeyStateScope keys;
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    Activate(hWnd);
    // Stops the test here if the window could not be made active, as the click is reported for an
    // active window only.
    ASSERT_EQ(GetActiveWindow(), hWnd);
    view.m_bMouseTrack = 1;

    Sample(view, false, false);
    // Arming takes a call of its own: the first call with both buttons up only sets
    // m_bRClickArmed, and no report can come before that.
    EXPECT_EQ(view.CheckReactivated(), 0);  // arms
    EXPECT_EQ(view.m_bRClickArmed, 1);
    Sample(view, false, true);
    EXPECT_EQ(view.CheckReactivated(), 0);
    Sample(view, false, false);
    // The release after the armed state completes the click and is reported by this call alone;
    // the next one returns 0 again.
    EXPECT_EQ(view.CheckReactivated(), 1);
    Sample(view, false, false);
    EXPECT_EQ(view.CheckReactivated(), 0);

    // A release while the left button is held does not count and stays armed.
    EXPECT_EQ(view.CheckReactivated(), 0);
    ASSERT_EQ(view.m_bRClickArmed, 1);
    // Both buttons go down and only the right one comes up, so a right release takes place while
    // the left is still held.
    Sample(view, true, true);
    Sample(view, true, false);
    EXPECT_EQ(view.CheckReactivated(), 0);
    EXPECT_EQ(view.m_bRClickArmed, 1);

    // Without mouse tracking nothing is reported.
    view.m_bMouseTrack = 0;
    // A complete right click, which was reported above and must now stay silent.
    Sample(view, false, true);
    Sample(view, false, false);
    EXPECT_EQ(view.CheckReactivated(), 0);
    DestroyWindow(hWnd);
}

TEST(WndMouse, TrackCursorGivesViewCoordinatesInsideTheView)
{
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    Activate(hWnd);
    // A point in the view, turned into screen coordinates because the real pointer is moved there.
    POINT pt{20, 30};
    ClientToScreen(hWnd, &pt);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    EXPECT_EQ(view.TrackCursor(0, MOUSE_SAMPLE_ALL), 1);
    EXPECT_EQ(view.m_Cursor.nX, 20);
    EXPECT_EQ(view.m_Cursor.nY, 30);
    // The popup opens below the caption, from the window's corner.
    EXPECT_EQ(view.m_ptPopup.x, 40 + 20);
    // The height adds the window's top at 30, the frame above the client area and the cursor's 30.
    // The horizontal position adds no left border.
    EXPECT_EQ(view.m_ptPopup.y, 30 + view.m_Frame.nTop + 30);

    // The view is 200 wide, so x = 250 lies outside it to the right.
    pt = POINT{250, 30};
    ClientToScreen(hWnd, &pt);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    EXPECT_EQ(view.TrackCursor(0, MOUSE_SAMPLE_ALL), 0);
    // A refused position leaves the last good one in place. Only with 1 as the first argument is
    // the outside point taken over.
    EXPECT_EQ(view.m_Cursor.nX, 20);
    EXPECT_EQ(view.TrackCursor(1, MOUSE_SAMPLE_ALL), 1);
    EXPECT_EQ(view.m_Cursor.nX, 250);
    DestroyWindow(hWnd);
}

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

// An accelerator table of F5 -> 4001 made in code.
struct AccelTable
{
    HACCEL hAccel;
    AccelTable()
    {
        // FVIRTKEY alone means the bare key by its virtual code, so the entry does not match while
        // Shift, Ctrl or Alt is held.
        ACCEL a{FVIRTKEY, VK_F5, 4001};
        hAccel = CreateAcceleratorTableA(&a, 1);
    }
    ~AccelTable() { DestroyAcceleratorTable(hAccel); }
};

// Builds a key press that never enters the queue. Handing it straight to the filter makes the
// outcome depend on that one message; an lParam of 1 is a repeat count of one.
MSG KeyMessage(HWND hWnd, WPARAM wKey)
{
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = wKey;
    msg.lParam = 1;
    return msg;
}

// bTargetIsChild says which window the table is attached to and bFocusOnChild which one gets the
// key; bTranslated is true where a command must come out.
struct ACCEL_CASE
{
    const char* szName;
    bool bTargetIsChild;
    bool bFocusOnChild;
    bool bRegistered;
    bool bTranslated;
};

class WndAccel : public testing::TestWithParam<ACCEL_CASE>
{
};

TEST_P(WndAccel, FilterGivesTheActiveWindowsAcceleratorsTheKey)
{
    const ACCEL_CASE& c = GetParam();
    // Declared before the view, so the list is still there when the view's destructor runs.
    WND_LIST_CLASS list;
    AccelTable table;
    ASSERT_NE(table.hAccel, nullptr);
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED, nullptr, &list);
    ASSERT_NE(hWnd, nullptr);
    HWND hEdit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, hWnd, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    if (c.bRegistered)
        view.Register();
    // The target handle given with the table decides for which focus window the keys are tried.
    view.AddAcceleratorTable(c.bTargetIsChild ? hEdit : hWnd, table.hAccel);
    Activate(hWnd);
    ASSERT_EQ(GetActiveWindow(), hWnd);
    // The focus sets the window the key is addressed to, since the message below is built with
    // GetFocus.
    SetFocus(c.bFocusOnChild ? hEdit : hWnd);

    // A registered window's keys are consumed either way: what its accelerators
    // miss, its dialog navigation takes.
    MSG msg = KeyMessage(GetFocus(), VK_F5);
    EXPECT_EQ(list.PreTranslateMessage(&msg), c.bRegistered ? 1 : 0);
    int nAccelCommands = 0;
    // The edit control also reports to its parent through WM_COMMAND, for example on gaining the
    // focus, so only the id 4001 is counted.
    for (WPARAM w : view.vCommands) {
        if (LOWORD(w) == 4001) {
            ++nAccelCommands;
            EXPECT_EQ(HIWORD(w), 1);
        }
    }
    EXPECT_EQ(nAccelCommands, c.bTranslated ? 1 : 0);
    DestroyWindow(hWnd);
}

// A table of the window also serves a focused child, while a table of the child works only when
// that child has the focus. Without registration the filter returns 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WndAccel,
    testing::Values(ACCEL_CASE{"TargetSelfFocusSelf", false, false, true, true},
                    ACCEL_CASE{"TargetSelfFocusChild", false, true, true, true},
                    ACCEL_CASE{"TargetChildFocusChild", true, true, true, true},
                    ACCEL_CASE{"TargetChildFocusSelf", true, false, true, false},
                    ACCEL_CASE{"NotRegistered", false, false, false, false}),
    [](const testing::TestParamInfo<ACCEL_CASE>& info) { return std::string(info.param.szName); });

TEST(WndRegistry, AcceleratorsOfAnInactiveWindowAreNotUsed)
{
    WND_LIST_CLASS list;
    AccelTable table;
    TestView view, other;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED, nullptr, &list);
    // Made without the list, so the registry does not know this window and has only the inactive
    // one to choose from.
    HWND hOther = CreateView(&other, 200, 100, STYLE_FIXED);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(hOther, nullptr);
    view.Register();
    view.AddAcceleratorTable(hWnd, table.hAccel);
    Activate(hWnd);
    Activate(hOther);
    ASSERT_EQ(GetActiveWindow(), hOther);
    MSG msg = KeyMessage(hOther, VK_F5);
    // The key is left for normal dispatch: a result of 0 together with no command shows that the
    // table was not even tried.
    EXPECT_EQ(list.PreTranslateMessage(&msg), 0);
    EXPECT_EQ(view.nCommand, 0);
    // Back in front, its table works.
    Activate(hWnd);
    ASSERT_EQ(GetActiveWindow(), hWnd);
    msg = KeyMessage(hWnd, VK_F5);
    EXPECT_EQ(list.PreTranslateMessage(&msg), 1);
    EXPECT_EQ(view.nCommand, 1);
    DestroyWindow(hOther);
    DestroyWindow(hWnd);
}

TEST(WndRegistry, DestroyedModelessWindowLeavesTheRegistryAndGetsNoIdleCall)
{
    WND_LIST_CLASS list;
    TestView view;
    HWND hWnd = CreateView(&view, 200, 100, STYLE_FIXED, nullptr, &list);
    ASSERT_NE(hWnd, nullptr);
    view.Register();
    ASSERT_TRUE(list.HasWindow(&view));
    // The idle counts of this test run 1, 1, 2: one call while registered, none after the window
    // has gone, and one more after joining again.
    list.CallIdle();
    EXPECT_EQ(view.nIdle, 1);

    EXPECT_TRUE(DestroyWindow(hWnd));
    EXPECT_FALSE(list.HasWindow(&view));
    // The object drops its own link to the registry too, without which a later Register could take
    // it for already registered.
    EXPECT_EQ(view.m_lpRegistered, nullptr);
    list.CallIdle();
    EXPECT_EQ(view.nIdle, 1);

    // Created again, it joins again, once.
    hWnd = CreateView(&view, 200, 100, STYLE_FIXED, nullptr, &list);
    ASSERT_NE(hWnd, nullptr);
    view.Register();
    view.Register();
    // Calling Register twice must leave one entry, otherwise each idle pass would call the view
    // twice.
    EXPECT_EQ(list.GetWindowCount(), 1);
    list.CallIdle();
    EXPECT_EQ(view.nIdle, 2);
    DestroyWindow(hWnd);
}

TEST(WndRegistry, WindowDeletedDuringTheIdlePassIsNotCalled)
{
    WND_LIST_CLASS list;
    TestView first;
    TestView* lpSecond = new TestView;
    HWND hFirst = CreateView(&first, 200, 100, STYLE_FIXED, nullptr, &list);
    HWND hSecond = CreateView(lpSecond, 200, 100, STYLE_FIXED, nullptr, &list);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    first.Register();
    lpSecond->Register();
    // The delete happens inside OnIdle while CallIdle is still working through its windows, so the
    // pass has to cope with an entry that vanishes under it.
    first.lplpDeleteOnIdle = &lpSecond;
    list.CallIdle();
    EXPECT_EQ(first.nIdle, 1);
    EXPECT_EQ(lpSecond, nullptr);
    EXPECT_EQ(list.GetWindowCount(), 1);
    // Deleting the object left its window open, so the window is destroyed here by its handle.
    DestroyWindow(hSecond);
    DestroyWindow(hFirst);
}

TEST(WndRegistry, ShowAllAndEnableAllReachEveryRegisteredWindow)
{
    WND_LIST_CLASS list;
    TestView a, b;
    HWND hA = CreateView(&a, 200, 100, STYLE_FIXED, nullptr, &list);
    HWND hB = CreateView(&b, 200, 100, STYLE_FIXED, nullptr, &list);
    ASSERT_NE(hA, nullptr);
    ASSERT_NE(hB, nullptr);
    a.Register();
    b.Register();
    list.ShowAll(1);
    EXPECT_TRUE(IsWindowVisible(hA));
    EXPECT_TRUE(IsWindowVisible(hB));
    // EnableAll and ShowAll act on separate states, so the windows are disabled while visible and
    // hidden while enabled.
    list.EnableAll(0);
    EXPECT_FALSE(IsWindowEnabled(hA));
    EXPECT_FALSE(IsWindowEnabled(hB));
    list.EnableAll(1);
    EXPECT_TRUE(IsWindowEnabled(hA));
    list.ShowAll(0);
    EXPECT_FALSE(IsWindowVisible(hA));
    EXPECT_FALSE(IsWindowVisible(hB));
    DestroyWindow(hA);
    DestroyWindow(hB);
}

// A registered window object that holds another program's window (its
// hidden, enabled window) never hides, shows, disables or activates it.
TEST(WndRegistry, AnotherProgramsWindowIsNeverShownDisabledOrActivated)
{
    TempFolder folder;
    ProgramRunner other;
    ASSERT_TRUE(other.Start(ProgramBesideTests("desktop_keepalive.exe"), folder.Path()));
    HWND hOther = other.WaitForWindow(nullptr, "desktop-keepalive", 20000);
    ASSERT_NE(hOther, nullptr);
    // The window must start out hidden, otherwise the checks below could not tell whether ShowAll
    // had shown it.
    ASSERT_FALSE(IsWindowVisible(hOther));
    WND_LIST_CLASS list;
    TestView a;
    // Filled in by hand and not through CreateView, because the window belongs to another process
    // and was never created for this object.
    a.m_lpWndList = &list;
    a.m_hWnd = hOther;
    a.Register();
    // Remembered to show that RestoreAll changes nothing in front, even when it is given the
    // foreign window as the one to activate.
    HWND hBefore = GetForegroundWindow();
    list.ShowAll(1);
    EXPECT_FALSE(IsWindowVisible(hOther));
    list.EnableAll(0);
    EXPECT_TRUE(IsWindowEnabled(hOther));
    list.RestoreAll(1, 1, hOther);
    EXPECT_FALSE(IsWindowVisible(hOther));
    EXPECT_NE(GetForegroundWindow(), hOther);
    EXPECT_EQ(GetForegroundWindow(), hBefore);
    // The object never owned the window.
    a.m_hWnd = nullptr;
}

// An in-memory dialog template: the given style and size, an edit (1077) and a button (1006).
std::vector<WORD> DialogTemplate(DWORD dwStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME, short cx = 120,
                                 short cy = 60)
{
    // Writes the standard DLGTEMPLATE layout word by word. No font data follows the title, so the
    // style passed in must not contain DS_SETFONT.
    std::vector<WORD> v;
    // Template values of 32 bits are stored with the low word first, as they lie in memory.
    auto dword = [&v](DWORD d) {
        v.push_back(LOWORD(d));
        v.push_back(HIWORD(d));
    };
    dword(dwStyle);
    dword(0);
    for (WORD w : {WORD(2), WORD(0), WORD(0), WORD(cx), WORD(cy), WORD(0), WORD(0), WORD(0)})
        v.push_back(w);  // items, x, y, cx, cy, no menu, class or title
    auto item = [&](DWORD dwItemStyle, WORD wId, WORD wClass, short y) {
        // Each item has to start on a 32-bit boundary. The header is 12 words, so the first item
        // needs no filler; it takes 13 words and ends at 25, so one word is added before the
        // second.
        if (v.size() % 2)
            v.push_back(0);
        dword(dwItemStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        dword(0);
        for (WORD w : {WORD(5), WORD(y), WORD(80), WORD(12), wId, WORD(0xFFFF), wClass, WORD(0), WORD(0)})
            v.push_back(w);  // x, y, cx, cy, id, class atom, no text or creation data
    };
    item(ES_AUTOHSCROLL | WS_BORDER, 1077, 0x0081, 5);
    item(BS_PUSHBUTTON, 1006, 0x0080, 25);
    return v;
}

// A modeless dialog or page that joins the registry when it initialises.
class TestDialog : public WND_CLASS
{
public:
    TestDialog(int nKind, WND_LIST_CLASS* lpList)
    {
        m_nKind = nKind;
        // Set before the window exists, as Register needs the list already during WM_INITDIALOG.
        SetCreateParams(0, nullptr, lpList);
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The base procedure sees WM_INITDIALOG first, so that the object is tied to its window
        // before it joins the registry.
        INT_PTR nResult = WndProc(hWnd, uMsg, wParam, lParam);
        if (uMsg == WM_INITDIALOG) {
            Register();
            return 1;
        }
        return nResult;
    }
};

TestDialog* g_lpTestDialog = nullptr;

// Reaches the one dialog in g_lpTestDialog, so only a single dialog can use it at a time. With the
// variable empty it returns 0, which leaves the message to the system.
INT_PTR CALLBACK TestDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return g_lpTestDialog ? g_lpTestDialog->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

TEST(WndRegistry, RegisteredDialogGetsItsKeyboardNavigation)
{
    WND_LIST_CLASS list;
    // Assigned before the dialog is created, because WM_INITDIALOG arrives inside the creating
    // call and is found through this variable.
    g_lpTestDialog = new TestDialog(WND_KIND_DIALOG, &list);
    std::vector<WORD> tmpl = DialogTemplate();
    HWND hDlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()),
                                           nullptr, &TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_TRUE(list.HasWindow(g_lpTestDialog));
    Activate(hDlg);
    HWND hEdit = GetDlgItem(hDlg, 1077);
    SetFocus(hEdit);
    ASSERT_EQ(GetFocus(), hEdit);
    // Tab moves from the edit to the button, the next control in the template, and does so only
    // because the filter hands the key to the dialog's navigation.
    MSG msg = KeyMessage(hEdit, VK_TAB);
    EXPECT_EQ(list.PreTranslateMessage(&msg), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 1006));

    // Deleting the object (its window still open) leaves no registered pointer behind.
    TestDialog* lpDlg = g_lpTestDialog;
    // The variable is emptied before the delete, so messages for the still open window no longer
    // lead to the object.
    g_lpTestDialog = nullptr;
    delete lpDlg;
    EXPECT_EQ(list.GetWindowCount(), 0);
    EXPECT_EQ(list.PreTranslateMessage(&msg), 0);
    DestroyWindow(hDlg);
}

// A dialog's menu bar is measured from its window, so the outer size matches the window.
TEST(WndLayout, DialogMenuHeightIsMeasuredFromItsWindow)
{
    TestDialog dlg(WND_KIND_DIALOG, nullptr);
    g_lpTestDialog = &dlg;
    std::vector<WORD> tmpl = DialogTemplate();
    HWND hDlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()),
                                           nullptr, &TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    HMENU hMenu = CreateMenu();
    AppendMenuA(hMenu, MF_STRING, 100, "File");
    ASSERT_TRUE(SetMenu(hDlg, hMenu));
    // The only non-zero argument is the menu flag. With sizes and style left at 0, the outer size
    // compared below has to come from the window itself.
    dlg.SetLayout(0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    dlg.RefreshStyle();
    RECT rcWnd;
    GetWindowRect(hDlg, &rcWnd);
    EXPECT_EQ(dlg.m_rcOuter.right, rcWnd.right - rcWnd.left);
    EXPECT_EQ(dlg.m_rcOuter.bottom, rcWnd.bottom - rcWnd.top);
    // Caption and border alone would give the right side, so a larger value shows that the menu
    // bar was counted.
    EXPECT_GT(dlg.m_Frame.nTop, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME));
    // Destroyed while the variable is still set, so that the object sees its last messages; the
    // variable is emptied before dlg leaves the scope.
    DestroyWindow(hDlg);
    g_lpTestDialog = nullptr;
}

// What the registry needs of a sheet: its window, its destruction and its style.
class SheetStandIn
{
public:
    static inline int s_nDeleted = 0;
    WND_LIST_CLASS* m_lpWndList;
    HWND m_hSheetWnd = nullptr;

    explicit SheetStandIn(WND_LIST_CLASS* lpList) : m_lpWndList(lpList) {}
    // Signs off from the registry, which holds a bare pointer and would otherwise go on using a
    // deleted sheet.
    ~SheetStandIn()
    {
        m_lpWndList->RemoveSheet(this);
        ++s_nDeleted;
    }
    // Not copyable, as two objects would then stand for one window and one registry entry.
    SheetStandIn(const SheetStandIn&) = delete;
    SheetStandIn& operator=(const SheetStandIn&) = delete;
    HWND GetSheetWindow() const { return m_hSheetWnd; }
    // Returns 0 when there is no window, and forgets the handle so that a second call does
    // nothing.
    int Destroy(int)
    {
        int nResult = m_hSheetWnd ? DestroyWindow(m_hSheetWnd) : 0;
        m_hSheetWnd = nullptr;
        return nResult;
    }
    void AddStyle(DWORD dwBits)
    {
        // The old bits are read back and combined, so the other styles of the window stay as they
        // are.
        SetWindowLongPtrA(m_hSheetWnd, GWL_STYLE, GetWindowLongPtrA(m_hSheetWnd, GWL_STYLE) | dwBits);
    }
    void RemoveStyle(DWORD dwBits)
    {
        SetWindowLongPtrA(m_hSheetWnd, GWL_STYLE, GetWindowLongPtrA(m_hSheetWnd, GWL_STYLE) & ~LONG_PTR(dwBits));
    }
};

// A plain window answers no current page, as a closed sheet does.
class FakeSheet : public SheetStandIn
{
public:
    FakeSheet(WND_LIST_CLASS* lpList, FakeSheet** lplpOwner) : SheetStandIn(lpList)
    {
        // The window is made before AddSheet, so the registry never sees this sheet without one.
        m_hSheetWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        lpList->AddSheet(this, lplpOwner);
    }
};

TEST(WndRegistry, ClosedSheetIsDestroyedAndDeletedThroughItsOwner)
{
    WND_LIST_CLASS list;
    FakeSheet* lpSheet = nullptr;
    lpSheet = new FakeSheet(&list, &lpSheet);
    ASSERT_NE(lpSheet->m_hSheetWnd, nullptr);
    HWND hSheet = lpSheet->m_hSheetWnd;
    EXPECT_EQ(list.GetSheetCount(), 1);

    list.EnableAll(0);
    EXPECT_FALSE(IsWindowEnabled(hSheet));
    list.EnableAll(1);
    EXPECT_TRUE(IsWindowEnabled(hSheet));

    SheetStandIn::s_nDeleted = 0;
    MSG msg = KeyMessage(nullptr, VK_F5);
    // Any message will do, here a key press for no window. The filter first asks the sheet for its
    // page, finds none and answers 1 after deleting it.
    EXPECT_EQ(list.PreTranslateMessage(&msg), 1);
    EXPECT_EQ(lpSheet, nullptr);
    EXPECT_EQ(SheetStandIn::s_nDeleted, 1);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_EQ(list.GetSheetCount(), 0);
    // The same message again gets 0, as no sheet is left to deal with.
    EXPECT_EQ(list.PreTranslateMessage(&msg), 0);
    EXPECT_EQ(list.RemoveSheet(hSheet), 0);
}

// A page of a real modeless property sheet.
class TestPage : public TestDialog
{
public:
    std::vector<WPARAM> vCommands;
    explicit TestPage(WND_LIST_CLASS* lpList) : TestDialog(WND_KIND_PAGE, lpList) {}
    void OnCommand(WPARAM wParam, LPARAM) override { vCommands.push_back(wParam); }
    // Compares the low word only, so a command counts whether it came from an accelerator or from
    // a control.
    int CountCommand(WORD wId) const
    {
        int n = 0;
        for (WPARAM w : vCommands)
            n += LOWORD(w) == wId;
        return n;
    }
};

// Both pages share this procedure, so the object is looked up for each window. Messages that come
// before WM_INITDIALOG find no object yet and get 0.
INT_PTR CALLBACK TestPageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        // For a page, lParam of WM_INITDIALOG points to its PROPSHEETPAGE, whose own lParam
        // carries the object set in TestSheet::Create.
        const PROPSHEETPAGEA* lpPage = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, lpPage->lParam);
    }
    TestPage* lpPage = reinterpret_cast<TestPage*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    return lpPage ? lpPage->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

// The sheet as the registry sees it: two pages in a modeless sheet.
class TestSheet : public SheetStandIn
{
public:
    // The pages refer to this memory and do not own it. Page 2 is built only when it is first
    // shown, so the template has to live as long as the sheet.
    std::vector<WORD> m_vTemplate = DialogTemplate(WS_CHILD | WS_CAPTION | DS_CONTROL, 150, 80);
    TestPage m_Page1, m_Page2;

    TestSheet(WND_LIST_CLASS* lpList, TestSheet** lplpOwner) : SheetStandIn(lpList), m_Page1(lpList), m_Page2(lpList)
    {
        lpList->AddSheet(this, lplpOwner);
    }
    bool Create()
    {
        HPROPSHEETPAGE hPages[2];
        TestPage* lpPages[2] = {&m_Page1, &m_Page2};
        for (int i = 0; i < 2; ++i) {
            PROPSHEETPAGEA psp{};
            psp.dwSize = sizeof(psp);
            // The template comes from memory through pResource and not from a resource id.
            psp.dwFlags = PSP_DLGINDIRECT;
            psp.hInstance = GetModuleHandleA(nullptr);
            psp.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(m_vTemplate.data());
            psp.pfnDlgProc = &TestPageProc;
            psp.lParam = reinterpret_cast<LPARAM>(lpPages[i]);
            hPages[i] = CreatePropertySheetPageA(&psp);
        }
        PROPSHEETHEADERA psh{};
        psh.dwSize = sizeof(psh);
        // Without PSH_PROPSHEETPAGE the header expects an array of page handles in phpage. The
        // modeless flag makes PropertySheetA return the sheet's window at once.
        psh.dwFlags = PSH_MODELESS;
        psh.hInstance = GetModuleHandleA(nullptr);
        psh.pszCaption = "Sheet";
        psh.nPages = 2;
        psh.phpage = hPages;
        m_hSheetWnd = reinterpret_cast<HWND>(PropertySheetA(&psh));
        // Known only after PropertySheetA has returned, when page 1 is already initialised and
        // registered.
        m_Page1.m_hSheetWnd = m_Page2.m_hSheetWnd = m_hSheetWnd;
        return m_hSheetWnd != nullptr;
    }
};

TEST(WndSheet, PageAcceleratorsWorkWhileThePageIsCurrentAndAClosedSheetIsDeleted)
{
    InitCommonControls();
    WND_LIST_CLASS list;
    AccelTable table;
    TestSheet* lpSheet = nullptr;
    lpSheet = new TestSheet(&list, &lpSheet);
    ASSERT_TRUE(lpSheet->Create());
    HWND hSheet = lpSheet->m_hSheetWnd;
    TestPage& page1 = lpSheet->m_Page1;
    ASSERT_NE(page1.m_hWnd, nullptr);
    EXPECT_TRUE(list.HasWindow(&page1));
    // The table is attached to the page, although the active window is the sheet around it, so the
    // filter has to get from the active sheet to its current page.
    page1.AddAcceleratorTable(page1.m_hWnd, table.hAccel);
    Activate(hSheet);
    ASSERT_EQ(GetActiveWindow(), hSheet);

    MSG msg = KeyMessage(GetFocus(), VK_F5);
    EXPECT_EQ(list.PreTranslateMessage(&msg), 1);
    EXPECT_EQ(page1.CountCommand(4001), 1);

    // Another page shown: the first page's table rests.
    PropSheet_SetCurSel(hSheet, nullptr, 1);
    // Makes sure page 2 really is in front, as the check that follows would prove nothing
    // otherwise.
    ASSERT_EQ(reinterpret_cast<HWND>(SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0)), lpSheet->m_Page2.m_hWnd);
    msg = KeyMessage(GetFocus(), VK_F5);
    // The result is ignored, because only the command count matters: it has to stay at 1 from the
    // earlier key.
    list.PreTranslateMessage(&msg);
    EXPECT_EQ(page1.CountCommand(4001), 1);
    EXPECT_EQ(list.GetWindowCount(), 2);

    // Cancel ends the sheet: the next message deletes it through its owner variable.
    SheetStandIn::s_nDeleted = 0;
    PropSheet_PressButton(hSheet, PSBTN_CANCEL);
    // The button press may come through the queue.
    PumpUntil([&] { return SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0) == 0; }, PROGRESS_STALL_MS, 1);
    // A modeless sheet that has ended answers this query with 0 but keeps its window. Destroying
    // it is left to the program, which is what the filter does next.
    ASSERT_EQ(SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
    // An empty message for no window is enough, as the sheets are checked whatever message comes
    // by.
    MSG idle{};
    EXPECT_EQ(list.PreTranslateMessage(&idle), 1);
    EXPECT_EQ(lpSheet, nullptr);
    EXPECT_EQ(SheetStandIn::s_nDeleted, 1);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_EQ(list.GetSheetCount(), 0);
    // The pages went with the sheet window.
    EXPECT_EQ(list.GetWindowCount(), 0);
}

} // namespace

}  // namespace wnd_test
