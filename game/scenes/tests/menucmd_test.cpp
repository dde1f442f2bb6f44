// Command windows, their centring, skill icons and the game's cursor, read back from the recording stand-in; the play-test runner over a scene.
#include "game/scenes/MenuCmd.h"

#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/playtest/PlayWorld.h"
#include "game/core/Fade.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace menucmd_test {

namespace {

using Strings = std::vector<std::string>;

VECTOR_CLASS<cCmd> Menu(std::initializer_list<std::pair<const char*, int>> entries)
{
    VECTOR_CLASS<cCmd> menu;
    for (const auto& [szText, bEnable] : entries) {
        cCmd cmd(szText);
        cmd.m_bEnable = bEnable;
        menu.push_back(cmd);
    }
    return menu;
}

class MenuCmdTest : public PlayWorld {};

TEST_F(MenuCmdTest, CommandWindowShowsOnlyEnabledEntriesInAFramedBox)
{
    const auto menu = Menu({{"セーブ", 1}, {"移動", 0}, {"コンフィグ", 1}});
    DrawCmdWindow(Screen(), 100, 200, menu, 1);
    // Frame: (longest 5 + 1) x 16 wide, 2 rows x 16 high; the window image
    // copy plus a frame of the border width (1) around it.
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 100,200,96,32,0,0,96,32,1");
    EXPECT_EQ(TextAt(2, 116, 200, 0, 0), "セーブ\nコンフィグ");
    EXPECT_EQ(TextLines(2), (Strings{"116,200:セーブ", "116,216:コンフィグ"}));
}

TEST_F(MenuCmdTest, WithoutFrameOnlyTheTexts)
{
    DrawCmdWindow(Screen(), 10, 20, Menu({{"はい", 1}, {"いいえ", 1}}), 0);
    EXPECT_TRUE(CallsNamed("DDBltStretch").empty());
    EXPECT_TRUE(CallsNamed("DDFillRect").empty());
    EXPECT_EQ(TextAt(2, 26, 20, 0, 0), "はい\nいいえ");
}

TEST_F(MenuCmdTest, NothingForAnEmptyOrAllDisabledMenu)
{
    DrawCmdWindow(Screen(), 10, 20, VECTOR_CLASS<cCmd>{}, 1);
    DrawCmdWindow(Screen(), 10, 20, Menu({{"A", 0}, {"B", 0}}), 1);
    EXPECT_TRUE(DDStubCalls().empty());
    EXPECT_TRUE(TextLines(2).empty());
}

TEST_F(MenuCmdTest, WindowLeftCentresTheWindowOnX)
{
    // Longest enabled text 4 cells: (4 + 1) x 16 / 2 = 40 to the left.
    EXPECT_EQ(GetCmdWindowLeft(320, Menu({{"ショップ", 1}, {"ゲーム終了する", 0}, {"A", 1}})), 280);
    EXPECT_EQ(GetCmdWindowLeft(320, Menu({{"ab", 1}})), 296);
    EXPECT_EQ(GetCmdWindowLeft(320, Menu({{"A", 0}})), 320);
    EXPECT_EQ(MeasureString("#P12.あ"), 2);
    EXPECT_EQ(MeasureString(std::string("ｱｲ")), 2);
}

TEST_F(MenuCmdTest, SkillIconsComeFromThirtyTwoCellsARow)
{
    DrawSkillIconCell(Screen(), 40, 60, 0);
    DrawSkillIconCell(Screen(), 40, 60, 33);
    DrawSkillIconCell(Screen(), 40, 60, 31);
    EXPECT_EQ(CallsNamed("DDBltStretch"), (Strings{"DDBltStretch 40,60,16,16,0,0,16,16,1",
                                                  "DDBltStretch 40,60,16,16,16,16,16,16,1",
                                                  "DDBltStretch 40,60,16,16,496,0,16,16,1"}));
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
        EXPECT_EQ(call.lpSrc, &FixedSurfaces[SD_SYMBOL]);
}

TEST(GameCursorTest, OneCursorForEveryScene)
{
    CURSOR_CLASS& cursor = GameCursor();
    EXPECT_EQ(&cursor, &GameCursor());
    cursor.PushPos(2, 3);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 3);
    cursor.ResetMemory();
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

// A scene that fades in, waits for button 1 and fades out.
class WaitingScene : public cScene
{
public:
    WaitingScene() { SetStates({SceneState(&WaitingScene::Wait)}); }
    void Run() override { RunStates(0x03); }
    void FadeIn() override
    {
        if (DDFadeIn(6.0))
            m_nState = 1;
    }
    void Wait()
    {
        if (InputDevices().At(0).m_wButton & 1)
            m_nState = LastState();
    }
};

// The runner drives a scene through its states with scripted buttons.
TEST_F(MenuCmdTest, RunnerDrivesASceneWithScriptedButtons)
{
    WaitingScene scene;
    std::vector<int> states = RunSceneFrames(scene, {}, 120);
    ASSERT_EQ(states.back(), 1);  // faded in, waiting
    std::vector<SCRIPT_FRAME> script = PressButtons({2, 1});
    states = RunSceneFrames(scene, script, 2);
    EXPECT_EQ(states, (std::vector<int>{1, 1}));  // button 2 does nothing
    states = RunSceneFrames(scene, {{0, 1}}, 1);
    EXPECT_EQ(states, (std::vector<int>{2}));
}

}  // namespace

}  // namespace menucmd_test
