// Whole-program test on a copy of the bundled project: Enter typed by real keys in the editor's multi-line edits (a message, a help page's text, an enemy's notes) starts a new line, the window stays open and the two lines reach the file.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/EditConfig.h"
#include "model/Event.h"
#include "model/Media.h"
#include "resources/generated/ids_db_enemy.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_text.h"
#include "resources/generated/ids_eact_message.h"
#include "resources/generated/ids_event_palette.h"
#include "resources/generated/ids_event_set.h"
#include "resources/generated/ids_eventact.h"

namespace line_break_program_test {

using namespace bundled_program_test;

namespace {

constexpr int PAGE_ENEMY = 2;
constexpr int PAGE_HELP = 13;
// "a", Enter, "b" as the keyboard types them.
const char* const TWO_LINES = "a\r\nb";

// The text of a control of the editor (GetWindowText gives another program's
// controls their creation text only).
std::string Text(HWND hWnd)
{
    char sz[512] = "";
    SendMessageA(hWnd, WM_GETTEXT, sizeof(sz), reinterpret_cast<LPARAM>(sz));
    return sz;
}

POINT Centre(HWND hWnd)
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void Post(HWND hDlg, WORD wId, WORD wCode = 0)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, wCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}

// The editor starts on the event layer.
class LineBreakProgram : public BundledProgramFixture
{
protected:
    void SetUp() override
    {
        BundledProgramFixture::SetUp();
        ChangeEditConfig([](cEditConfig& config) { config.m_nLastLayer = 2; });
    }

    // The edit emptied, then clicked and typed into by real input: "a",
    // Enter, "b". The edit's text once both lines are there (or as it stands
    // after the wait).
    std::string TypeTwoLines(HWND hWindow, HWND hEdit)
    {
        SendMessageA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        EXPECT_TRUE(BringToFront(hWindow));
        ClickAt(Centre(hEdit));
        PressKey('A');
        PressKey(VK_RETURN);
        PressKey('B');
        WaitUntil([&] { return !IsWindow(hEdit) || Text(hEdit) == TWO_LINES; }, 5000);
        return IsWindow(hEdit) ? Text(hEdit) : std::string("(the window closed)");
    }
    // A modal window with a multi-line edit: the two lines typed, the window
    // still there, then closed by a real click on its OK.
    void TypeTwoLinesAndConfirm(HWND hDlg, WORD wEditId)
    {
        EXPECT_EQ(TypeTwoLines(hDlg, GetDlgItem(hDlg, wEditId)), TWO_LINES);
        ASSERT_TRUE(IsWindowVisible(hDlg)) << "Enter closed the window";
        ClickAt(Centre(GetDlgItem(hDlg, IDC_OK)));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hDlg); }));
    }
    // OK of the sheet writes the database; the sheet goes.
    void ApplyAndCloseSheet(HWND hSheet)
    {
        PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hSheet); }));
    }
};

TEST_F(LineBreakProgram, EnterInAMessageStartsALineAndBothLinesAreSaved)
{
    StartEditor();
    HWND hPalette = ChooseEventPaletteRow(0);
    ASSERT_TRUE(hPalette);
    Post(hPalette, IDC_EVENT_EDIT, BN_CLICKED);
    HWND hSettings = Editor().WaitForShownWindow("#32770", "イベント", WAIT_MS);
    ASSERT_TRUE(hSettings);
    Post(hSettings, IDC_EVENTSET_ACT_INSERT, BN_CLICKED);
    HWND hChooser = Editor().WaitForShownWindow("#32770", "イベントのアクション", WAIT_MS);
    ASSERT_TRUE(hChooser);
    Post(hChooser, IDC_EVENTACT_MESSAGE, BN_CLICKED);
    HWND hMessage = Editor().WaitForShownWindow("#32770", "メッセージの表示", WAIT_MS);
    ASSERT_TRUE(hMessage);

    ASSERT_NO_FATAL_FAILURE(TypeTwoLinesAndConfirm(hMessage, IDC_EACT_MSG_TEXT));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(hSettings) != 0; }));
    Post(hSettings, IDC_OK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hSettings); }));

    const std::string szBefore = TempFolder::ReadAll(File("data\\EventPlt.dat"));
    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(File("data\\EventPlt.dat")) != szBefore; }));
    QuitEditor();

    VECTOR_CLASS<cEvent> palette;
    ASSERT_TRUE(LoadTableFile(palette, File("data\\EventPlt.dat").c_str()));
    ASSERT_FALSE(palette.empty());
    const VECTOR_CLASS<cEventAct>& vAct = palette[0].m_vecPage.At(0).m_vecAct;
    ASSERT_FALSE(vAct.empty());
    EXPECT_EQ(vAct[0].m_nKind, EACT_MESSAGE);
    ASSERT_EQ(vAct[0].m_vecText.size(), 1u);
    EXPECT_EQ(vAct[0].m_vecText[0], TWO_LINES);
}

TEST_F(LineBreakProgram, EnterInAHelpTextStartsALineAndBothLinesAreSaved)
{
    StartEditor();
    HWND hSheet = nullptr;
    HWND hPage = OpenDatabasePage(PAGE_HELP, &hSheet);
    ASSERT_TRUE(hPage);
    // The first text of the first help entry.
    Post(hPage, IDC_DBHELP_EDIT, BN_CLICKED);
    HWND hText = Editor().WaitForShownWindow("#32770", "本文", WAIT_MS);
    ASSERT_TRUE(hText);

    ASSERT_NO_FATAL_FAILURE(TypeTwoLinesAndConfirm(hText, IDC_TEXT_BODY));
    ApplyAndCloseSheet(hSheet);
    QuitEditor();

    VECTOR_CLASS<cEdHelp> vHelp;
    ASSERT_TRUE(LoadTableFile(vHelp, File("data\\database\\Help.dat").c_str()));
    ASSERT_FALSE(vHelp.empty());
    ASSERT_FALSE(vHelp[0].m_vecText.empty());
    EXPECT_EQ(vHelp[0].m_vecText[0].m_szText, TWO_LINES);
}

TEST_F(LineBreakProgram, EnterInAnEnemysNotesStartsALineAndBothLinesAreSaved)
{
    StartEditor();
    HWND hSheet = nullptr;
    HWND hPage = OpenDatabasePage(PAGE_ENEMY, &hSheet);
    ASSERT_TRUE(hPage);

    EXPECT_EQ(TypeTwoLines(hSheet, GetDlgItem(hPage, IDC_DBENEMY_TEXT)), TWO_LINES);
    ASSERT_TRUE(IsWindowVisible(hSheet)) << "Enter closed the sheet";
    ApplyAndCloseSheet(hSheet);
    QuitEditor();

    // The page's first row is enemy 1.
    VECTOR_CLASS<cEnemy> vEnemy;
    ASSERT_TRUE(LoadTableFile(vEnemy, File("data\\database\\Enemy.dat").c_str()));
    ASSERT_GT(vEnemy.size(), 1u);
    EXPECT_EQ(vEnemy[1].m_szText, TWO_LINES);
}

}  // namespace

}  // namespace line_break_program_test
