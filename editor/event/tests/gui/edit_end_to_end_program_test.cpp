// Whole-program test on a copy of the bundled project: a chip painted with the pen and an event with a typed message added through the map popup opened by a right click, saved with Ctrl+S, opened again and saved again unchanged.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "model/Stage.h"
#include "test_support/Progress.h"

namespace edit_end_to_end_program_test {

using namespace bundled_program_test;

namespace {

constexpr WORD CMD_LAYER_EVENT = 40050;
constexpr WORD IDC_EVENTSET_ACT_INSERT = 1068;
constexpr WORD IDC_EVENTACT_MESSAGE = 1267;
constexpr WORD IDC_EACT_MSG_TEXT = 1268;
const char* const PALETTE_FILE = "data\\EventPlt.dat";

// Each character typed once the one before it was handled.
void TypeText(const wchar_t* szText)
{
    for (const wchar_t* lp = szText; *lp; ++lp) {
        INPUT in[2] = {};
        for (INPUT& one : in) {
            one.type = INPUT_KEYBOARD;
            one.ki.wScan = *lp;
            one.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        HWND hTarget = GetForegroundWindow();
        SendInput(2, in, sizeof(INPUT));
        WaitInputHandled(hTarget);
    }
}

void PostCommand(HWND hDlg, WORD wId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}

POINT CentreOf(HWND hWnd)
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

class EditEndToEnd : public BundledProgramFixture
{
protected:
    // The event layer's popup opened on a cell as a person opens it, by a
    // right click there, and its item "新規作成" chosen with the keys: the
    // fifth item, the separators passed over.
    void NewEventFromThePopupAt(POINT ptCell)
    {
        BringStageEditorToFront();
        RightClickAt(ptCell);
        ASSERT_TRUE(Editor().WaitForShownWindow("#32768", nullptr, WAIT_MS)) << "no popup";
        for (int i = 0; i < 5; ++i)
            PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    }
};

TEST_F(EditEndToEnd, AChipAndAnEventWithATypedMessageAreSavedAndOpenedAgain)
{
    cStage original;
    ASSERT_TRUE(original.LoadFile(File(STAGE_FILE).c_str()));
    ASSERT_EQ(original.Chip(1, 1), 1);  // forest; the pen paints grass (0)
    ASSERT_EQ(original.FindEvent(6, 6), nullptr);
    const std::string szStageBefore = TempFolder::ReadAll(File(STAGE_FILE));
    const std::string szPaletteBefore = TempFolder::ReadAll(File(PALETTE_FILE));

    StartEditor();
    BringStageEditorToFront();
    ClickAt(CellOnScreen(1, 1));
    Command(CMD_LAYER_EVENT);
    ASSERT_TRUE(WaitInputHandled(m_hStage));
    ASSERT_NO_FATAL_FAILURE(NewEventFromThePopupAt(CellOnScreen(6, 6)));

    HWND hSettings = Editor().WaitForWindow("#32770", "イベント", WAIT_MS);
    ASSERT_TRUE(hSettings);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hSettings) != 0; }));
    PostCommand(hSettings, IDC_EVENTSET_ACT_INSERT);
    HWND hChooser = Editor().WaitForWindow("#32770", "イベントのアクション", WAIT_MS);
    ASSERT_TRUE(hChooser);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hChooser) != 0; }));
    PostCommand(hChooser, IDC_EVENTACT_MESSAGE);
    HWND hMessage = Editor().WaitForWindow("#32770", "メッセージの表示", WAIT_MS);
    ASSERT_TRUE(hMessage);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hMessage) != 0; }));
    SetForegroundWindow(hMessage);
    ClickAt(CentreOf(GetDlgItem(hMessage, IDC_EACT_MSG_TEXT)));
    TypeText(L"Hello valley");
    // The keys reach the editor's queue at its own pace: wait until all are in.
    char szTyped[64] = "";
    EXPECT_TRUE(WaitUntil([&] {
        GetDlgItemTextA(hMessage, IDC_EACT_MSG_TEXT, szTyped, sizeof(szTyped));
        return std::string(szTyped) == "Hello valley";
    })) << szTyped;
    PostCommand(hMessage, 1006);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hMessage) && !IsWindow(hChooser); }));
    PostCommand(hSettings, 1006);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hSettings); }));

    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(File(STAGE_FILE)) != szStageBefore; }));
    QuitEditor();

    cStage saved;
    ASSERT_TRUE(saved.LoadFile(File(STAGE_FILE).c_str()));
    EXPECT_EQ(saved.Chip(1, 1), 0);
    const cEvent* lpEvent = saved.FindEvent(6, 6);
    ASSERT_NE(lpEvent, nullptr);
    ASSERT_EQ(lpEvent->m_vecPage[0].m_vecAct.size(), 1u);
    const cEventAct& act = lpEvent->m_vecPage[0].m_vecAct[0];
    EXPECT_EQ(act.m_nKind, EACT_MESSAGE);
    ASSERT_EQ(act.m_vecText.size(), 1u);
    EXPECT_EQ(act.m_vecText[0], "Hello valley");
    ASSERT_EQ(act.m_vecInt.size(), 26u);
    EXPECT_EQ(act.m_vecInt[0], 3);    // a new message sits at the bottom
    EXPECT_EQ(act.m_vecInt[25], 100);

    // The generated stage with the chip and the event alone gives the same bytes.
    original.Chip(1, 1) = 0;
    cEvent placed = *lpEvent;
    original.PlaceEvent(placed, 6, 6);
    ASSERT_TRUE(original.SaveFile(File("expected.stg2").c_str()));
    const std::string szStageAfter = TempFolder::ReadAll(File(STAGE_FILE));
    // For looking at the edited stage in the editor afterwards.
    if (const char* szKeep = getenv("V2_KEEP_STAGE"))
        CopyFileA(File(STAGE_FILE).c_str(), szKeep, FALSE);
    EXPECT_TRUE(TempFolder::ReadAll(File("expected.stg2")) == szStageAfter);

    // Opened again, it is there; saved again without an edit, nothing changes.
    const std::string szPaletteAfter = TempFolder::ReadAll(File(PALETTE_FILE));
    NewEditorRun();
    StartEditor();
    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    QuitEditor();
    EXPECT_TRUE(TempFolder::ReadAll(File(STAGE_FILE)) == szStageAfter);
    EXPECT_TRUE(TempFolder::ReadAll(File(PALETTE_FILE)) == szPaletteAfter);
    EXPECT_TRUE(szPaletteAfter == szPaletteBefore);
}

}  // namespace

}  // namespace edit_end_to_end_program_test
