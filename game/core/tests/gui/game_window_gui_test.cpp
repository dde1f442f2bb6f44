// The game window's keys: Escape and the end confirmation, and the test commands of a test play.
#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "foundation/MessageBox.h"
#include "game/core/GameWindow.h"
#include "game/core/Scene.h"
#include "model/SystemIni.h"
#include "test_support/Messages.h"
#include "test_support/BoxRecorder.h"

namespace game_window_gui_test {

namespace {

// Drives the game's real window procedure with keys and close requests sent straight to a plain
// window, then checks which boxes came up and whether the window survived. The fixture makes a new
// window for each test, while BoxRecorder answers the boxes and keeps their texts in order. What a
// key does depends on shared globals (IniSettings, bTestPlay and the current scene type), so tests
// set those before pressing and TearDown puts them back. Scene factories and test command hooks
// are outside TearDown's reach; the tests that set them clear them.
class GameWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldMode = IniSettings.WindowMode;
        m_nOldEnglish = IniSettings.English;
        // Windowed and Japanese is the starting point for each test, whatever settings the process
        // held; the expected box texts rely on it.
        IniSettings.WindowMode = 1;
        IniSettings.English = 0;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &GameWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GameWindowTestClass";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        hMainWnd = m_hWnd;
    }
    void TearDown() override
    {
        // A test that closed the window has already destroyed it, so the handle is checked first.
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        // Takes a WM_QUIT left by the destruction, which would otherwise stay in this thread's
        // queue for the next test. The class can only be unregistered once its window is gone.
        Pump();
        UnregisterClassA("GameWindowTestClass", GetModuleHandleA(nullptr));
        IniSettings.WindowMode = m_nOldMode;
        IniSettings.English = m_nOldEnglish;
        bTestPlay = 0;
        SceneManager.m_nCurrentType = SCENE_TITLE;
        SceneManager.DeleteAll();
        // A remembered creation failure holds back further attempts, so it must not reach the next
        // test.
        SceneManager.ClearCreateFailure();
    }
    // Runs the posted messages; the window's WM_QUIT is taken here.
    void Pump() { PumpMessages(); }
    // SendMessageA returns only after the window procedure has handled the key, boxes included;
    // the pump then runs whatever that handling posted.
    void PressKey(WPARAM wKey)
    {
        SendMessageA(m_hWnd, WM_KEYDOWN, wKey, 0);
        Pump();
    }

    HWND m_hWnd = nullptr;
    BoxRecorder m_Boxes{IDNO};
    int32_t m_nOldMode = 0;
    int32_t m_nOldEnglish = 0;
};

struct ESCAPE_CASE
{
    const char* szName;
    int bTestPlay;
    int32_t nWindowMode;
    int32_t nScene;
    // Has no effect in rows where nBoxes is 0.
    int nAnswer;
    size_t nBoxes;      // end confirmations asked
    bool bClosed;
};

class EscapeTest : public GameWindowTest, public ::testing::WithParamInterface<ESCAPE_CASE>
{
};

TEST_P(EscapeTest, ClosesAskingOnlyWhereTheGameAsks)
{
    const ESCAPE_CASE& c = GetParam();
    bTestPlay = c.bTestPlay;
    IniSettings.WindowMode = c.nWindowMode;
    SceneManager.m_nCurrentType = c.nScene;
    m_Boxes.Answer(c.nAnswer);
    PressKey(VK_ESCAPE);
    ASSERT_EQ(m_Boxes.Boxes().size(), c.nBoxes);
    // With no box expected the list is empty, so its first entry may not be read.
    if (c.nBoxes) {
        EXPECT_EQ(m_Boxes.Boxes()[0].strText, "終了しますか？\n");
        EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "終了確認");
    }
    EXPECT_EQ(!IsWindow(m_hWnd), c.bClosed);
}

// The rows that close without a box carry IDNO, so a confirmation asked by mistake would be
// declined and leave the window open. On the world map the same key gives one box, and the answer
// alone decides bClosed.
const ESCAPE_CASE EscapeCases[] = {
    {"TitleInAWindow", 0, 1, SCENE_TITLE, IDNO, 0, true},
    {"WorldMapAnswerNo", 0, 1, SCENE_WORLDMAP, IDNO, 1, false},
    {"WorldMapAnswerYes", 0, 1, SCENE_WORLDMAP, IDYES, 1, true},
    {"FullScreen", 0, 0, SCENE_MAP, IDNO, 0, true},
    {"TestPlay", 1, 1, SCENE_MAP, IDNO, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, EscapeTest, ::testing::ValuesIn(EscapeCases),
                         [](const ::testing::TestParamInfo<ESCAPE_CASE>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(GameWindowTest, TheEnglishConfirmationIsAskedWithItsCaption)
{
    IniSettings.English = 1;
    SceneManager.m_nCurrentType = SCENE_BATTLE;
    m_Boxes.Answer(IDNO);
    PressKey(VK_ESCAPE);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "Would you like to quit?\n");
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "End confirmation");
}

TEST_F(GameWindowTest, TestCommandsDoNothingOnTheTitle)
{
    bTestPlay = 1;
    SceneManager.m_nCurrentType = SCENE_TITLE;
    // The virtual key codes of F1 to F9 are consecutive, so the loop presses all nine.
    for (WPARAM wKey = VK_F1; wKey <= VK_F9; ++wKey)
        PressKey(wKey);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
    EXPECT_TRUE(IsWindow(m_hWnd));
}

TEST_F(GameWindowTest, F8OutsideThePreparationMenuOnlyExplains)
{
    bTestPlay = 1;
    SceneManager.m_nCurrentType = SCENE_WORLDMAP;
    PressKey(VK_F8);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "テストコマンド");
    // rfind with position 0 matches only at the start, so the rest of the explanation may change
    // freely.
    EXPECT_EQ(m_Boxes.Boxes()[0].strText.rfind("テストプレイ用のF8キー（全てのスキルを入手＆習得）は、", 0), 0u);
}

int g_nRecovered = 0;
void CountRecover()
{
    ++g_nRecovered;
}

class StateOne : public cScene
{
public:
    StateOne() { m_nState = 1; }
};
cScene* MakeMapScene()
{
    return new StateOne();
}

TEST_F(GameWindowTest, F6InTheMapAsksAndRecoversOnYes)
{
    bTestPlay = 1;
    SetSceneFactory(SCENE_MAP, &MakeMapScene);
    SceneManager.Switch(SCENE_MAP);
    SceneManager.m_nCurrentType = SCENE_MAP;
    // The hook takes a function without arguments, hence the global counter: it stays 0 after IDNO
    // and becomes 1 after IDYES, with a box asked both times.
    TestCommandHooks().pfnMapUnitsRecover = &CountRecover;
    g_nRecovered = 0;
    m_Boxes.Answer(IDNO);
    PressKey(VK_F6);
    EXPECT_EQ(g_nRecovered, 0);
    m_Boxes.Answer(IDYES);
    PressKey(VK_F6);
    EXPECT_EQ(g_nRecovered, 1);
    ASSERT_EQ(m_Boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "味方全員を全回復させますか？");
    TestCommandHooks().pfnMapUnitsRecover = nullptr;
    SetSceneFactory(SCENE_MAP, nullptr);
}

int g_nWorldMapTries = 0;
cScene* FailFirstWorldMap()
{
    // The count goes up before the throw: the first call sees 0, leaves 1 and fails, and later
    // calls succeed. The counter therefore shows attempts, not scenes made.
    if (g_nWorldMapTries++ == 0)
        throw std::bad_alloc();
    return new StateOne();
}

// Staying on after a scene could not be created: the next frame tries it again
// instead of showing the last picture for good.
TEST_F(GameWindowTest, NoToTheCloseAfterAFailedSceneTriesItAgain)
{
    g_nWorldMapTries = 0;
    SetSceneFactory(SCENE_WORLDMAP, &FailFirstWorldMap);
    SceneManager.m_nCurrentType = SCENE_WORLDMAP;
    SceneManager.Switch(SCENE_WORLDMAP);
    ASSERT_EQ(SceneManager.GetScene(SCENE_WORLDMAP), nullptr);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "メモリが不足しています！");
    // Until the close request is answered the frames do not try again.
    SceneManager.Switch(SCENE_WORLDMAP);
    // Still 1, so the second Switch never reached the factory.
    EXPECT_EQ(g_nWorldMapTries, 1);
    // Declining the close ends the wait; the next Switch calls the factory again, bringing the
    // count to 2 and producing the scene.
    m_Boxes.Answer(IDNO);
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_TRUE(IsWindow(m_hWnd));
    ASSERT_EQ(m_Boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_Boxes.Boxes()[1].strText, "終了しますか？\n");
    SceneManager.Switch(SCENE_WORLDMAP);
    EXPECT_EQ(g_nWorldMapTries, 2);
    EXPECT_NE(SceneManager.GetScene(SCENE_WORLDMAP), nullptr);
    SetSceneFactory(SCENE_WORLDMAP, nullptr);
}

} // namespace

}  // namespace game_window_gui_test
