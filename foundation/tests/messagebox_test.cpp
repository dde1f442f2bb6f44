// Message-box family answered through the seam: texts, captions, owners, the full-screen route and the end confirmation.
#include "foundation/tests/LogTestSupport.h"

#include <string>

#include "test_support/Messages.h"

namespace messagebox_test {

namespace {

HWND CreateOwnerWindow()
{
    // A child of HWND_MESSAGE is a message-only window: it never appears on screen but is a valid
    // owner and has a message queue. The caller destroys it.
    return CreateWindowExA(0, "STATIC", "owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(MessageBoxSeam, ReturnsHookAnswerAndRestoresPreviousHook)
{
    // Setting a hook returns the one before it, so setting null and putting the result straight
    // back reads the current hook without changing it.
    MESSAGEBOX_HOOK pfnBefore = SetMessageBoxHook(nullptr);
    SetMessageBoxHook(pfnBefore);
    {
        // The inner block ends the recorder's life before the last check, which needs its hook to
        // be gone.
        BoxRecorder boxes(IDCANCEL);
        EXPECT_EQ(ShowMessageBox("text", "caption", MB_OKCANCEL), IDCANCEL);
        HWND hOwner = CreateOwnerWindow();
        boxes.Answer(IDNO);
        EXPECT_EQ(ShowMessageBoxOwner(hOwner, "owned", "c", MB_YESNO | MB_ICONQUESTION), IDNO);
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].strText, "text");
        EXPECT_EQ(boxes.Boxes()[0].strCaption, "caption");
        EXPECT_EQ(boxes.Boxes()[0].uType, static_cast<UINT>(MB_OKCANCEL));
        // A box shown without an owner gets the thread's active window, while the second box keeps
        // the owner it was given.
        EXPECT_EQ(boxes.Boxes()[0].hOwner, GetActiveWindow());
        EXPECT_EQ(boxes.Boxes()[1].hOwner, hOwner);
        EXPECT_EQ(boxes.Boxes()[1].uType, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        DestroyWindow(hOwner);
    }
    // The return value is the hook that was in place, so this proves the recorder put the earlier
    // one back.
    EXPECT_EQ(SetMessageBoxHook(pfnBefore), pfnBefore);
}

TEST(ErrorBoxes, TextIsShownAsIsWithErrorCaption)
{
    BoxRecorder boxes;
    // ErrorBoxText does no formatting, so the percent signs survive. ErrorBox formats once: the
    // "%s" inside its argument below must stay as text and not be expanded again.
    EXPECT_EQ(ErrorBoxText("100%d %s done"), IDOK);
    EXPECT_EQ(ErrorBox("%s を開けません", "image\\a%s.png"), IDOK);
    EXPECT_EQ(ErrorBox("%d件", 3), IDOK);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "100%d %s done");
    EXPECT_EQ(boxes.Boxes()[1].strText, "image\\a%s.png を開けません");
    EXPECT_EQ(boxes.Boxes()[2].strText, "3件");
    for (const SHOWN_BOX& box : boxes.Boxes()) {
        EXPECT_EQ(box.strCaption, "エラー");
        EXPECT_EQ(box.uType, static_cast<UINT>(MB_OK));
    }
}

TEST(ErrorBoxes, LongTextIsCutTo4195)
{
    BoxRecorder boxes;
    std::string strLong(5000, 'x');
    // Of the 5000 characters the first 4195 are shown and the other 805 dropped, with no mark
    // added at the cut.
    ErrorBox("%s", strLong.c_str());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, std::string(4195, 'x'));
}

TEST(ErrorBoxes, ShownWhileErrorCaptureIsOff)
{
    BoxRecorder boxes;
    SetECFile(0, "");
    ErrorBox("shown");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST(NotifyOutOfMemory, ShowsBoxThenClosesMainWindow)
{
    BoxRecorder boxes;
    HWND hWnd = CreateOwnerWindow();
    ASSERT_NE(hWnd, nullptr);
    SetEndWindow(hWnd, 1);  // even the editor closes through its normal shutdown
    NotifyOutOfMemory();
    // Reset before the checks, since a failing ASSERT leaves the test at once and later tests
    // would then find this window still registered.
    SetEndWindow(nullptr, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "メモリが不足しています！");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    MSG msg;
    ASSERT_TRUE(TakeMessage(hWnd, WM_CLOSE, &msg));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 0);
    // A WM_CLOSE sent directly would have reached the window procedure, whose default is to
    // destroy the window. It still exists, so the message was only queued.
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
}

TEST(NotifyOutOfMemory, WithoutMainWindowOnlyShowsBox)
{
    BoxRecorder boxes;
    SetEndWindow(nullptr, 0);
    NotifyOutOfMemory();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// ---------------------------------------------------------------------------
// End confirmation
// ---------------------------------------------------------------------------

struct QuitCase
{
    const char* szName;
    // 0 selects Japanese and other values English, as the row with 5 checks.
    int bEnglish;
    // What the recorder answers for the box. 0 is no button id; MessageBox returns it when it
    // fails.
    int nAnswer;
    const char* szText;
    const char* szCaption;
    bool bResult;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.szName; }

class ConfirmQuitCases : public testing::TestWithParam<QuitCase> {};

TEST_P(ConfirmQuitCases, AsksYesNoInChosenLanguage)
{
    const QuitCase& c = GetParam();
    BoxRecorder boxes(c.nAnswer);
    HWND hOwner = CreateOwnerWindow();
    // IDYES alone gives true; IDNO and 0 both count as staying in the program.
    EXPECT_EQ(ConfirmQuit(hOwner, c.bEnglish), c.bResult);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const SHOWN_BOX& box = boxes.Boxes()[0];
    EXPECT_EQ(box.strText, c.szText);
    EXPECT_EQ(box.strCaption, c.szCaption);
    EXPECT_EQ(box.uType, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(box.hOwner, hOwner);
    DestroyWindow(hOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmQuitCases, testing::Values(
    QuitCase{"JapaneseYes", 0, IDYES, "終了しますか？\n", "終了確認", true},
    QuitCase{"JapaneseNo", 0, IDNO, "終了しますか？\n", "終了確認", false},
    QuitCase{"EnglishYes", 1, IDYES, "Would you like to quit?\n", "End confirmation", true},
    QuitCase{"EnglishNo", 1, IDNO, "Would you like to quit?\n", "End confirmation", false},
    QuitCase{"AnyNonZeroFlagIsEnglish", 5, IDYES, "Would you like to quit?\n", "End confirmation", true},
    QuitCase{"ClosedBoxIsNo", 0, 0, "終了しますか？\n", "終了確認", false}),
    [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.szName); });

// The rows above compare literals with literals, so a source file saved in another encoding could
// change both sides alike. Escaped bytes pin the real encoding.
TEST(ConfirmQuitBytes, JapaneseTextsAreShiftJis)
{
    BoxRecorder boxes(IDYES);
    ConfirmQuit(nullptr, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // 終 了 し ま す か ？ in code page 932, then the line feed.
    EXPECT_EQ(boxes.Boxes()[0].strText, "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48\n");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "\x8F\x49\x97\xB9\x8A\x6D\x94\x46");
}

// ---------------------------------------------------------------------------
// Full-screen route of the graphics layer
// ---------------------------------------------------------------------------

bool g_bFullScreen = false;
// The route is a plain function pointer without a context argument, so what it saw is kept in
// globals.
int g_nRouteCalls = 0;
std::string g_strRouteText;
std::string g_strRouteCaption;

bool IsFullScreenForTest() { return g_bFullScreen; }

// Stands in for the graphics layer: shows its own box through the seam, owned
// by its window, and answers 1 whatever was pressed.
int FullScreenBoxForTest(const char* szText, const char* szCaption, UINT uType)
{
    ++g_nRouteCalls;
    g_strRouteText = szText;
    g_strRouteCaption = szCaption;
    // ShowMessageBox would not do here: in full screen it takes the route and would call this
    // function again without end.
    SystemMessageBox(nullptr, szText, szCaption, uType);
    return 1;
}

class FullScreenRoute : public testing::Test
{
protected:
    void SetUp() override
    {
        // Globals outlive a test, so they are reset each time. The saved texts need no reset, as
        // they are read only after a routed call.
        g_bFullScreen = false;
        g_nRouteCalls = 0;
        SetFullScreenBoxRoute(&FullScreenBoxForTest, &IsFullScreenForTest);
    }
    // Without this, boxes in later tests would still ask the route.
    void TearDown() override { SetFullScreenBoxRoute(nullptr, nullptr); }
};

TEST_F(FullScreenRoute, WindowedBoxesSkipTheRoute)
{
    BoxRecorder boxes(IDNO);
    // The recorder's IDNO comes back unchanged; the route would have turned it into 1.
    EXPECT_EQ(ShowMessageBox("t", "c", MB_YESNO), IDNO);
    EXPECT_EQ(g_nRouteCalls, 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(FullScreenRoute, FullScreenBoxesGoThroughGraphicsLayer)
{
    BoxRecorder boxes(IDCANCEL);
    g_bFullScreen = true;
    HWND hOwner = CreateOwnerWindow();
    // The recorder answers IDCANCEL, which is 2, but the caller receives the route's own 1.
    EXPECT_EQ(ShowMessageBoxOwner(hOwner, "owned", "cap", MB_OK), 1);
    EXPECT_EQ(ErrorBox("%s", "err%d"), 1);
    EXPECT_EQ(g_nRouteCalls, 2);
    // Holds the text of the last routed call, the ErrorBox. Its "%d" arrived unformatted, so the
    // route gets finished text.
    EXPECT_EQ(g_strRouteText, "err%d");
    EXPECT_EQ(g_strRouteCaption, "エラー");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].hOwner, nullptr);  // the given owner is not used
    DestroyWindow(hOwner);
}

TEST_F(FullScreenRoute, RemovedRouteIsNotAsked)
{
    BoxRecorder boxes;
    g_bFullScreen = true;
    // The flag still says full screen, so only the missing route can explain the box being shown
    // the normal way.
    SetFullScreenBoxRoute(nullptr, nullptr);
    ShowMessageBox("t", "c", MB_OK);
    EXPECT_EQ(g_nRouteCalls, 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

} // namespace

}  // namespace messagebox_test
