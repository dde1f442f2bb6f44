// Window tests of the top-level window: the end question, Escape, activation, test-play notices, system commands and the stage editor window it owns.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/ViewMain.h"
#include "foundation/Containers.h"
#include "foundation/MessageBox.h"
#include "test_support/Messages.h"
#include "test_support/BoxRecorder.h"

namespace view_main_test {

namespace {

// Takes every waiting message of the thread away; true when one of them was uMsg for hWnd.
bool DrainFor(HWND hWnd, UINT uMsg)
{
    // Stays true once a match was seen; the pump runs on to the end of the queue, so later
    // messages cannot clear it.
    bool bSeen = false;
    PumpMessages([&](MSG& msg) {
        const bool bMatch = msg.hwnd == hWnd && msg.message == uMsg;
        bSeen = bSeen || bMatch;
        return bMatch;
    });
    return bSeen;
}

// The quit code waiting in the queue, or -1 without a quit message.
int TakeQuit()
{
    MSG msg;
    // A quit code can itself be 0, so -1 stands for "no quit message". WM_QUIT belongs to no
    // window, hence the null window.
    return TakeMessage(nullptr, WM_QUIT, &msg) ? static_cast<int>(msg.wParam) : -1;
}

// The top-level window as the start-up makes it, in this process.
class ViewMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hAppInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(RegisterEditorClass(hAppInstance));
        // The object and its layout come before the window, because CreateWindowExA already sends
        // messages to the window procedure before it returns.
        lpViewMain = new VIEW_MAIN();
        lpViewMain->SetLayout(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 0,
                              0, 0);
        m_hWnd = CreateWindowExA(0, EDITOR_WINDOW_CLASS, EDITOR_TITLE, 0, 9999, 9999, 300, 200, nullptr, nullptr,
                                 hAppInstance, nullptr);
        ASSERT_TRUE(m_hWnd);
        SetEndWindow(m_hWnd, 1);
        ShowWindow(m_hWnd, SW_SHOW);
        lpViewMain->Create(&WndList);
        // Cleared only after ShowWindow: showing a window can activate and move it, and either one
        // sets bAppActive.
        bTestPlay = 0;
        bAppActive = 0;
        bRestoreFocus = 0;
        nEditorMode = EDITOR_MODE_STAGE;
    }

    void TearDown() override
    {
        // Tests that end the program have destroyed the window already. Otherwise it goes here,
        // before the object behind it is deleted.
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        // The tests share one thread and so one queue: a message or quit code left here would turn
        // up in the next test's DrainFor or TakeQuit. The result of the drain does not matter.
        DrainFor(nullptr, 0);
        TakeQuit();
        delete lpViewMain;
        lpViewMain = nullptr;
        SetEndWindow(nullptr, 0);
        // Works only once no window of the class is left; the next SetUp registers the class again
        // and asserts that this succeeds.
        UnregisterClassA(EDITOR_WINDOW_CLASS, hAppInstance);
        bTestPlay = 0;
        bAppActive = 0;
        bRestoreFocus = 0;
    }

    // Read through lpViewMain on every call, so it follows a rebuild; not to be called once a test
    // has deleted lpViewMain.
    DLG_MAIN* MainDlg() const { return lpViewMain->m_lpMainDlg; }

    HWND m_hWnd = nullptr;
    // Questions are answered with No unless a test calls Answer, so an unexpected end question
    // shows up as a recorded box and a surviving window.
    BoxRecorder m_Boxes{IDNO};
};

TEST_F(ViewMainTest, CloseAsksAndOnlyYesEndsTheProgram)
{
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].hOwner, m_hWnd);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "終了しますか？\n");
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "終了確認");
    EXPECT_TRUE(IsWindow(m_hWnd));
    EXPECT_EQ(TakeQuit(), -1);

    m_Boxes.Answer(IDYES);
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_EQ(TakeQuit(), 0);
    // A bad index afterwards must not reach the window that is gone.
    EXPECT_EQ(GetEndWindow(), nullptr);
}

TEST_F(ViewMainTest, EscapeAsksThroughClose)
{
    SendMessageA(m_hWnd, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(DrainFor(m_hWnd, WM_CLOSE));
    // The close request is posted, not sent: it waits in the queue, where DrainFor finds it. The
    // letter key before it shows that other keys post none.
    SendMessageA(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(DrainFor(m_hWnd, WM_CLOSE));
}

TEST_F(ViewMainTest, ActivationSetsTheActiveFlag)
{
    SendMessageA(m_hWnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(bAppActive, 1);
    SendMessageA(m_hWnd, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(bAppActive, 0);
    // A window that moves counts as active.
    SetWindowPos(m_hWnd, nullptr, 9990, 9990, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The flag was 0 just before, and SWP_NOACTIVATE keeps activation out of it, so the 1 comes
    // from the move.
    EXPECT_EQ(bAppActive, 1);
}

struct COPYDATA_CASE
{
    const char* szName;
    bool bData;
    ULONG_PTR nTag;
    // bTestPlay starts at 1 in each case: 0 means the notice cleared it, 1 that it was ignored.
    int nTestPlayAfter;
};

void PrintTo(const COPYDATA_CASE& c, std::ostream* os) { *os << c.szName; }

class ViewMainCopyData : public ViewMainTest, public ::testing::WithParamInterface<COPYDATA_CASE>
{
};

TEST_P(ViewMainCopyData, OnlyTheEndNoticeClearsTheTestPlay)
{
    const COPYDATA_CASE& c = GetParam();
    bTestPlay = 1;
    // The payload is the same for every case, so only the tag, or a null lParam in "NoData",
    // decides the outcome.
    int32_t nNormal = 1;
    COPYDATASTRUCT cds{};
    cds.dwData = c.nTag;
    cds.cbData = sizeof(nNormal);
    cds.lpData = &nNormal;
    SendMessageA(m_hWnd, WM_COPYDATA, 0, c.bData ? reinterpret_cast<LPARAM>(&cds) : 0);
    EXPECT_EQ(bTestPlay, c.nTestPlayAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewMainCopyData,
                         ::testing::Values(COPYDATA_CASE{"EndNotice", true, 0, 0}, COPYDATA_CASE{"StartNotice", true, 1, 1},
                                           COPYDATA_CASE{"OtherTag", true, 7, 1}, COPYDATA_CASE{"NoData", false, 0, 1}),
                         [](const ::testing::TestParamInfo<COPYDATA_CASE>& info) { return info.param.szName; });

TEST_F(ViewMainTest, SystemCommandsOtherThanRestoreAreSwallowed)
{
    SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(IsIconic(m_hWnd));
    SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(m_hWnd));
    // A surviving window alone would prove little, as the recorder answers No; the empty list
    // shows that SC_CLOSE never got as far as the question.
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

// ---------------------------------------------------------------------------
// The stage editor window it owns
// ---------------------------------------------------------------------------

TEST_F(ViewMainTest, StageEditorWindowIsShownInsideAndRegistered)
{
    ASSERT_EQ(lpViewMain->CreateMainDialog(), 1);
    DLG_MAIN* lpDlg = MainDlg();
    ASSERT_TRUE(lpDlg && lpDlg->m_hWnd);
    EXPECT_EQ(lpDlgMain, lpDlg);
    EXPECT_TRUE(IsWindowVisible(lpDlg->m_hWnd));
    EXPECT_EQ(GetWindow(lpDlg->m_hWnd, GW_OWNER), m_hWnd);
    EXPECT_TRUE(WndList.HasWindow(lpDlg));
    EXPECT_EQ(lpDlg->m_bInitialized, 1);
}

TEST_F(ViewMainTest, RebuildReplacesTheStageEditorWindowAndTheRegistryKeepsOnlyTheNewOne)
{
    ASSERT_EQ(lpViewMain->CreateMainDialog(), 1);
    // Handle and count are taken before the rebuild, since the old dialog cannot be asked
    // afterwards.
    HWND hOld = MainDlg()->m_hWnd;
    int nBefore = WndList.GetWindowCount();
    SendMessageA(m_hWnd, WM_USER, 1, 0);
    ASSERT_TRUE(MainDlg() && MainDlg()->m_hWnd);
    EXPECT_FALSE(IsWindow(hOld));
    EXPECT_EQ(lpDlgMain, MainDlg());
    // An equal count means one window left the registry and one entered; a stale entry would make
    // it one higher.
    EXPECT_EQ(WndList.GetWindowCount(), nBefore);

    // Without the flag the stage editor goes and nothing replaces it.
    SendMessageA(m_hWnd, WM_USER, 0, 0);
    EXPECT_EQ(MainDlg(), nullptr);
    EXPECT_EQ(lpDlgMain, nullptr);
    EXPECT_EQ(WndList.GetWindowCount(), nBefore - 1);
}

TEST_F(ViewMainTest, MinimisedStageEditorComesBackWithTheRestore)
{
    ASSERT_EQ(lpViewMain->CreateMainDialog(), 1);
    DLG_MAIN* lpDlg = MainDlg();
    SendMessageA(lpDlg->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(IsWindowVisible(lpDlg->m_hWnd));
    EXPECT_EQ(lpDlg->m_bMinimized, 1);
    // Minimising the stage editor hides it and turns the top-level window into the icon, although
    // that window swallows an SC_MINIMIZE sent to it directly.
    EXPECT_TRUE(IsIconic(m_hWnd));

    // Another program in front keeps it hidden; coming back shows it.
    SendMessageA(m_hWnd, WM_ACTIVATEAPP, 0, 1);
    EXPECT_FALSE(IsWindowVisible(lpDlg->m_hWnd));
    SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsWindowVisible(lpDlg->m_hWnd));
    EXPECT_EQ(lpDlg->m_bMinimized, 0);
    EXPECT_EQ(bRestoreFocus, 1);
    EXPECT_FALSE(IsIconic(m_hWnd));
}

TEST_F(ViewMainTest, ClosingTheStageEditorWindowWithNothingUnsavedEndsTheProgram)
{
    ASSERT_EQ(lpViewMain->CreateMainDialog(), 1);
    // Escape is no close request.
    SendMessageA(MainDlg()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(m_hWnd));
    SendMessageA(MainDlg()->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hWnd));
    // No question was asked: with the recorder's No, the window would still be there.
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

TEST_F(ViewMainTest, DeletingTheTopLevelObjectDeletesTheStageEditor)
{
    ASSERT_EQ(lpViewMain->CreateMainDialog(), 1);
    HWND hDlg = MainDlg()->m_hWnd;
    int nBefore = WndList.GetWindowCount();
    delete lpViewMain;
    // TearDown deletes this pointer too; without the null it would delete the object twice.
    lpViewMain = nullptr;
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_EQ(lpDlgMain, nullptr);
    EXPECT_EQ(WndList.GetWindowCount(), nBefore - 1);
}

}  // namespace

}  // namespace view_main_test
