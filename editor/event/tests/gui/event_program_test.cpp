// Whole-program test on a copy of the bundled project: an event with a sound-effect action placed by the pen through the event settings, saved with Ctrl+S and opened again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "model/EditConfig.h"
#include "model/Stage.h"

namespace event_program_test {

using namespace bundled_program_test;

namespace {

class EventProgram : public BundledProgramFixture
{
protected:
    void SetUp() override
    {
        BundledProgramFixture::SetUp();
        // The editor starts on the event layer, both placing options on.
        ChangeEditConfig([](cEditConfig& config) {
            config.m_nLastLayer = 2;
            config.m_bEditPlacedEvent = 1;
            config.m_bEditBeforePlacing = 1;
        });
    }
};

TEST_F(EventProgram, AnEventWithASoundActionIsPlacedSavedAndOpenedAgain)
{
    StartEditor();
    // The second template of the bundled palette: a chest that plays a sound.
    ASSERT_TRUE(ChooseEventPaletteRow(1));

    BringStageEditorToFront();
    ClickAt(CellOnScreen(5, 5));
    // Edit before placing: the settings open on the event to place.
    HWND hSettings = Editor().WaitForWindow("#32770", "イベント", WAIT_MS);
    ASSERT_TRUE(hSettings);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hSettings) != 0; }));
    char szName[64] = "";
    GetDlgItemTextA(hSettings, 1044, szName, sizeof(szName));
    EXPECT_STREQ(szName, "宝箱");
    PostMessageA(hSettings, WM_COMMAND, 1006, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hSettings); }));

    const std::string szBefore = TempFolder::ReadAll(File(STAGE_FILE));
    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(File(STAGE_FILE)) != szBefore; }));
    QuitEditor();

    cStage saved;
    ASSERT_TRUE(saved.LoadFile(File(STAGE_FILE).c_str()));
    const cEvent* lpEvent = saved.FindEvent(5, 5);
    ASSERT_NE(lpEvent, nullptr);
    EXPECT_EQ(lpEvent->m_szName, "宝箱");
    ASSERT_EQ(lpEvent->m_vecPage.size(), 1u);
    ASSERT_EQ(lpEvent->m_vecPage[0].m_vecAct.size(), 2u);
    EXPECT_EQ(lpEvent->m_vecPage[0].m_vecAct[0].m_nKind, EACT_PLAYSOUND);
    EXPECT_EQ(lpEvent->m_vecPage[0].m_vecAct[0].m_vecInt, VECTOR_CLASS<int32_t>{1});

    // Opened again it is there, and quitting unchanged writes nothing.
    const std::string szAfter = TempFolder::ReadAll(File(STAGE_FILE));
    NewEditorRun();
    StartEditor();
    QuitEditor();
    EXPECT_EQ(TempFolder::ReadAll(File(STAGE_FILE)), szAfter);
}

}  // namespace

}  // namespace event_program_test
