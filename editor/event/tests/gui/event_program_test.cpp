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

constexpr WORD IDC_EVENT_LIST = 1241;

class EventProgram : public BundledProgramFixture
{
protected:
    void SetUp() override
    {
        BundledProgramFixture::SetUp();
        // The editor starts on the event layer, both placing options on.
        cEditConfig config;
        ASSERT_TRUE(config.LoadFile(File("e_data\\EditConfig.dat").c_str()));
        config.m_nLastLayer = 2;
        config.m_bEditPlacedEvent = 1;
        config.m_bEditBeforePlacing = 1;
        ASSERT_TRUE(config.SaveFile(File("e_data\\EditConfig.dat").c_str()));
    }
};

TEST_F(EventProgram, AnEventWithASoundActionIsPlacedSavedAndOpenedAgain)
{
    StartEditor();
    HWND hPalette = Editor().WaitForShownWindow("#32770", "イベントパレット", WAIT_MS);
    ASSERT_TRUE(hPalette);
    // The second template of the bundled palette: a chest that plays a sound.
    // Chosen once the palette holds its templates: a choice made before is lost.
    HWND hList = GetDlgItem(hPalette, IDC_EVENT_LIST);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(hList, LB_GETCOUNT, 0, 0) > 1; }));
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, 1);
    SendMessageA(hList, LB_SETCARETINDEX, 1, 0);
    SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_EVENT_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));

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
