// Window tests of the number and text input dialogs, driven from a timer inside their modal loops.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/ui/InputDialog.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "resources/generated/ids_input.h"
#include "resources/generated/ids_input_str.h"

namespace inputdialog_test {

namespace {

// A text longer than 1023 bytes is cut, and a null window gives an empty string.
std::string WindowText(HWND hWnd)
{
    char sz[1024] = "";
    GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

// Selecting from 0 to -1 covers the whole text, so the new text replaces it. The edit notifies its
// dialog of the change as it does for a user's input.
void Paste(HWND hDlg, int nId, const char* szText)
{
    SendDlgItemMessageA(hDlg, nId, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(hDlg, nId, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(szText));
}

// Sends one WM_CHAR per byte straight to the control, so neither focus nor the real keyboard
// matters. Without the cast to unsigned char a byte such as 0x82 would be sign-extended into a
// different character code.
void Type(HWND hDlg, int nId, const char* szKeys)
{
    for (const char* lp = szKeys; *lp; ++lp)
        SendDlgItemMessageA(hDlg, nId, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*lp)), 1);
}

// Gives null while no dialog object exists, so a driver's ASSERT_NE fails cleanly instead of
// reading through a null pointer.
HWND NumberDlg()
{
    return g_lpInputDlg ? g_lpInputDlg->m_hWnd : nullptr;
}

HWND TextDlg()
{
    return g_lpInputStrDlg ? g_lpInputStrDlg->m_hWnd : nullptr;
}

class InputDialogTest : public ::testing::Test
{
protected:
    WND_LIST_CLASS m_List;
};

// RunModal blocks in the first lambda until the dialog closes; its timer runs the second one
// inside that modal loop. The driver therefore saves what it sees in locals captured by reference,
// and these are checked once the loop has ended.
TEST_F(InputDialogTest, NumberAboveTheRangeIsStoredClamped)
{
    int nValue = 3;
    std::string strCaption, strShown;
    DWORD dwSelEnd = 0;
    INT_PTR nResult = RunModal(
        [&] { return static_cast<INT_PTR>(AskNumber(nullptr, &m_List, &nValue, 1, 10, "個数", nullptr, 0)); },
        [&] {
            HWND hDlg = NumberDlg();
            ASSERT_NE(hDlg, nullptr);
            strCaption = WindowText(hDlg);
            strShown = WindowText(GetDlgItem(hDlg, IDC_INPUT_EDIT));
            // Has to be read before Paste, which changes the selection.
            SendDlgItemMessageA(hDlg, IDC_INPUT_EDIT, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&dwSelEnd));
            Paste(hDlg, IDC_INPUT_EDIT, "50");
            SendCommand(hDlg, IDC_OK, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(nValue, 10);
    EXPECT_EQ(strCaption, "個数");
    EXPECT_EQ(strShown, "3");
    EXPECT_EQ(dwSelEnd, 1u);  // the shown value is selected, so typing replaces it
    EXPECT_EQ(g_lpInputDlg, nullptr);
}

TEST_F(InputDialogTest, CancelAndTheCloseBoxLeaveTheNumberAlone)
{
    // 0 leaves by the Cancel button, 1 by the close box.
    for (UINT uClose : {0u, 1u}) {
        int nValue = 4;
        INT_PTR nResult = RunModal(
            [&] { return static_cast<INT_PTR>(AskNumber(nullptr, &m_List, &nValue, 1, 10, nullptr, nullptr, 1)); },
            [&] {
                HWND hDlg = NumberDlg();
                ASSERT_NE(hDlg, nullptr);
                EXPECT_EQ(WindowText(hDlg), "");
                // 7 lies inside 1 to 10, so a value still at 4 afterwards proves that the entry
                // was dropped and not merely clamped.
                Paste(hDlg, IDC_INPUT_EDIT, "7");
                if (uClose)
                    SendMessageA(hDlg, WM_CLOSE, 0, 0);
                else
                    SendCommand(hDlg, IDC_CANCEL, BN_CLICKED);
            });
        EXPECT_EQ(nResult, 0) << uClose;
        EXPECT_EQ(nValue, 4) << uClose;
        EXPECT_EQ(g_lpInputDlg, nullptr);
    }
}

TEST_F(InputDialogTest, NumberStepsWithItsUpDown)
{
    int nValue = 9;
    INT_PTR nResult = RunModal(
        [&] { return static_cast<INT_PTR>(AskNumber(nullptr, &m_List, &nValue, 1, 10, "値", nullptr, 0)); },
        [&] {
            HWND hDlg = NumberDlg();
            ASSERT_NE(hDlg, nullptr);
            HWND hSpin = GetDlgItem(hDlg, IDC_INPUT_SPIN);
            RECT rc{};
            GetClientRect(hSpin, &rc);
            // A quarter of the way down lies in the upper half of the control, which is its up
            // arrow.
            LPARAM lUpper = MAKELPARAM(rc.right / 2, rc.bottom / 4);
            // The first click takes 9 to 10, and the two others must stop at the upper limit. Each
            // press needs its release, because a held button keeps the up-down stepping.
            for (int i = 0; i < 3; ++i) {
                SendMessageA(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, lUpper);
                SendMessageA(hSpin, WM_LBUTTONUP, 0, lUpper);
            }
            SendCommand(hDlg, IDC_OK, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(nValue, 10);
}

// The limit of 8 counts bytes here, as the argument after it is 0. The next test passes 1 there
// and the same 8 counts characters.
TEST_F(InputDialogTest, TextKeepsAtMostTheMaximumBytes)
{
    std::string strText = "元";
    std::string strShown;
    INT_PTR nResult = RunModal(
        [&] {
            return static_cast<INT_PTR>(AskText(nullptr, &m_List, &strText, 8, 0, "名前", nullptr, 0));
        },
        [&] {
            HWND hDlg = TextDlg();
            ASSERT_NE(hDlg, nullptr);
            // Read before the paste, to check that the caller's text was offered.
            strShown = WindowText(GetDlgItem(hDlg, IDC_INPUT_STR_EDIT));
            Paste(hDlg, IDC_INPUT_STR_EDIT, "abcdefgあい");
            SendCommand(hDlg, IDC_OK, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(strShown, "元");
    // Eight bytes would end inside "あ": the text stops before it.
    EXPECT_EQ(strText, "abcdefg");
    EXPECT_EQ(g_lpInputStrDlg, nullptr);
}

TEST_F(InputDialogTest, MessageTextCountsDisplayCharacters)
{
    std::string strText;
    std::string strAfterNinth;
    INT_PTR nResult = RunModal(
        [&] { return static_cast<INT_PTR>(AskText(nullptr, &m_List, &strText, 8, 1, "台詞", nullptr, 0)); },
        [&] {
            HWND hDlg = TextDlg();
            ASSERT_NE(hDlg, nullptr);
            // The first eight letters fill the box and the ninth, "i", is refused.
            Type(hDlg, IDC_INPUT_STR_EDIT, "abcdefghi");
            strAfterNinth = WindowText(GetDlgItem(hDlg, IDC_INPUT_STR_EDIT));
            // Eight double-byte characters are eight display characters: 16 bytes are kept.
            Paste(hDlg, IDC_INPUT_STR_EDIT, "あいうえおかきく");
            SendCommand(hDlg, IDC_OK, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(strAfterNinth, "abcdefgh");
    EXPECT_EQ(strText, "あいうえおかきく");
}

TEST_F(InputDialogTest, CancelledTextIsUnchangedEvenWhenItWasTooLong)
{
    std::string strText = "0123456789";
    std::string strShown;
    INT_PTR nResult = RunModal(
        [&] { return static_cast<INT_PTR>(AskText(nullptr, &m_List, &strText, 4, 0, nullptr, nullptr, 0)); },
        [&] {
            HWND hDlg = TextDlg();
            ASSERT_NE(hDlg, nullptr);
            // The box shows the first 4 of 10 bytes, while the caller's string keeps its full
            // length.
            strShown = WindowText(GetDlgItem(hDlg, IDC_INPUT_STR_EDIT));
            SendCommand(hDlg, IDC_CANCEL, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(strShown, "0123");
    EXPECT_EQ(strText, "0123456789");
}

// A number offered outside the range comes back inside it (callers count
// on it); a text offered longer than the box comes back whole.
TEST_F(InputDialogTest, OkWithNothingTypedClampsAnOfferedNumberAndKeepsAnOfferedText)
{
    // The dialog already shows 50 as 10, and OK stores that 10 although nobody edited the field.
    int nValue = 50;
    INT_PTR nResult = RunModal(
        [&] { return static_cast<INT_PTR>(AskNumber(nullptr, &m_List, &nValue, 1, 10, nullptr, nullptr, 0)); },
        [&] {
            HWND hDlg = NumberDlg();
            ASSERT_NE(hDlg, nullptr);
            EXPECT_EQ(WindowText(GetDlgItem(hDlg, IDC_INPUT_EDIT)), "10");
            SendCommand(hDlg, IDC_OK, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(nValue, 10);

    // Unlike the number, the cut text on show is not written back: with the field untouched, OK
    // reports 1 and the string keeps its ten characters. Storing what the box shows would silently
    // shorten data that the user merely looked at.
    std::string strText = "0123456789";
    nResult = RunModal(
        [&] { return static_cast<INT_PTR>(AskText(nullptr, &m_List, &strText, 4, 0, nullptr, nullptr, 0)); },
        [&] {
            HWND hDlg = TextDlg();
            ASSERT_NE(hDlg, nullptr);
            EXPECT_EQ(WindowText(GetDlgItem(hDlg, IDC_INPUT_STR_EDIT)), "0123");
            SendCommand(hDlg, IDC_OK, BN_CLICKED);
        });
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(strText, "0123456789");
}

}  // namespace

}  // namespace inputdialog_test
