// Window tests of the record list: rows and numbers, selection and edit buffer, commands through keys, menus and buttons with the lists' limits, two lists of one record type, the record count, right clicks and scrolling.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/KeyHook.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "editor/ui/tests/list_test_record.h"
#include "resources/generated/ids_test_ctrllist.h"

namespace ctrllist_test {

namespace {

// The second list's ids, as a second list of one dialog takes them.
const WORD s_wAccelB[LIST_COMMAND_COUNT] = {40040, 40035, 40038, 0, 40071, 0, 40039};
// Slots run parallel to those of the accelerator ids: slot 0 is cut, the one
// PopupMenuComesFromTheOwnersResourcesOrItsMaker reads back as 40075. A zero leaves that command
// without an id in this list.
const WORD s_wMenuB[LIST_COMMAND_COUNT] = {40075, 40076, 40077, 0, 40078, 0, 40079};
// A table of records: append and clear instead of insert and delete.
const WORD s_wAccelTable[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 40082, 0, 40083, 0};

// The pointer has to exist before the class body, because the constructor uses its address as a
// template argument of DlgStaticProc.
class DLG_TEST_LISTS;
// The one dialog under test. It must be set before the window is created, since the static dialog
// procedure is bound to this pointer. TearDown deletes the dialog through it.
DLG_TEST_LISTS* g_lpTestListsDlg = nullptr;

// List A edits a working copy of a table with an edit buffer; list B edits its vector directly.
class DLG_TEST_LISTS : public DLG_CLASS
{
public:
    // Each letter becomes one record, so "ABC" gives list A three records. No window exists yet;
    // the setups only take effect when OnInitDialog installs them, which lets a test change
    // m_SetupA in between.
    DLG_TEST_LISTS(WND_LIST_CLASS* lpWndList, const char* szA, const char* szB)
        : DLG_CLASS(IDD_TEST_CTRLLIST, nullptr, WND_KIND_DIALOG, lpWndList), m_vSourceA(MakeListItems(szA)),
          m_vB(MakeListItems(szB))
    {
        m_lpfnStaticProc = &DlgStaticProc<DLG_TEST_LISTS, &g_lpTestListsDlg>;
        SetLayout(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // List A has both a source table and a working copy, so commands change m_vWorkA while
        // m_vSourceA waits for StoreAll. It takes one to nine records: a delete at one and an
        // append at nine are refused with a beep.
        m_SetupA = {IDC_TEST_LIST_A, 1, 1, &m_vSourceA, nullptr, &m_vWorkA, nullptr, &m_EditA, 1, 1, 9, 0, 1, 0,
                    &ListItemRowText};
        // With no source table and no edit buffer, each change lands in m_vB at once and needs no
        // StoreAll. The limit is five records.
        m_SetupB = {IDC_TEST_LIST_B, 1, 1, nullptr, nullptr, &m_vB, nullptr, nullptr, 1, 0, 5, 0, 1, 0,
                    &ListItemRowText};
        m_vButton.resize(3);
        m_vButton[0].m_Setup.wId = IDC_TEST_LIST_NEW;
        m_vButton[1].m_Setup.wId = IDC_TEST_LIST_CLEAR;
        m_vButton[2].m_Setup.wId = IDC_TEST_LIST_COUNT;
    }
    ~DLG_TEST_LISTS() override
    {
        // Only the dialog the pointer refers to may clear it; otherwise destroying an older dialog
        // would wipe the pointer to a newer one.
        if (g_lpTestListsDlg == this)
            g_lpTestListsDlg = nullptr;
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        // The base class runs first, then the lists are installed, then their ids are set, and the
        // data is loaded last, when all controls are in place.
        DLG_CLASS::OnInitDialog(wParam, lParam);
        m_ListA.Install(this, m_SetupA);
        AddCtrl(&m_ListA);
        m_ListB.Install(this, m_SetupB);
        AddCtrl(&m_ListB);
        // List A keeps the default ids. List B needs its own, so that one command id cannot mean
        // something in both lists.
        m_ListB.SetAccelIds(s_wAccelB);
        m_ListB.SetMenuIds(s_wMenuB);
        AttachCtrls(m_vButton);
        LoadAll();
    }
    // Every command of the dialog passes here: first the base handling and OK or Cancel, then the
    // buttons and selection changes, then both lists, and last the redraw. Results are kept in
    // members because a test that sends a message cannot see what the list method returned.
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        ReturnTrue(wParam, lParam);
        OnOkCancel(wParam, lParam);
        WORD wId = LOWORD(wParam);
        WORD wCode = HIWORD(wParam);
        switch (wId) {
        case IDC_TEST_LIST_NEW:
            m_nLastResult = m_ListA.Append();
            break;
        case IDC_TEST_LIST_CLEAR:
            m_nLastResult = m_ListA.Clear();
            break;
        case IDC_TEST_LIST_COUNT:
            m_nLastResult = m_ListA.AskDataCount();
            break;
        case IDC_TEST_LIST_A:
            // A list box sends other notifications under the same id, such as LBN_KILLFOCUS. Only
            // a selection change may load the edit buffer.
            if (wCode == LBN_SELCHANGE)
                m_nLastResult = m_ListA.OnSelChange();
            break;
        case IDC_TEST_LIST_B:
            if (wCode == LBN_SELCHANGE)
                m_nLastResult = m_ListB.OnSelChange();
            break;
        }
        // Both lists are offered every id and each decides by its own ids and the focus. The
        // results are added, not joined with a logical or, so that the second list is asked even
        // when the first has acted.
        m_nAccelRuns += m_ListA.OnAccelCommand(wId) + m_ListB.OnAccelCommand(wId);
        m_nMenuRuns += m_ListA.OnMenuCommand(wId) + m_ListB.OnMenuCommand(wId);
        // Recorded for every id, handled or not, so a test can tell from the growth of this vector
        // that a notification reached the owner.
        m_vCommands.push_back(wId);
        RedrawList();
    }

    VECTOR_CLASS<cListTestItem> m_vSourceA;
    VECTOR_CLASS<cListTestItem> m_vWorkA;
    cListTestItem m_EditA;
    VECTOR_CLASS<cListTestItem> m_vB;
    LIST_SETUP<cListTestItem> m_SetupA{};
    LIST_SETUP<cListTestItem> m_SetupB{};
    CTRL_LIST_CLASS<cListTestItem> m_ListA;
    CTRL_LIST_CLASS<cListTestItem> m_ListB;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    // Starts at -1 so that a command that never ran differs from a refusal (0) and a success (1).
    int m_nLastResult = -1;
    int m_nAccelRuns = 0;
    int m_nMenuRuns = 0;
    VECTOR_CLASS<WORD> m_vCommands;
};

// Sets the global pointer as well as returning the dialog, because the static procedure looks the
// object up there.
DLG_CLASS* MakeTestListsDlg(WND_LIST_CLASS* lpWndList)
{
    g_lpTestListsDlg = new DLG_TEST_LISTS(lpWndList, "ABC", "XY");
    return g_lpTestListsDlg;
}
DLG_CATALOG_ENTRY g_TestListsEntry(IDD_TEST_CTRLLIST, "DLG_TEST_LISTS", &MakeTestListsDlg);

// Counts refusals: a command that would break a list's limits beeps instead of changing the
// records. SetUp sets it back to zero for each test.
int g_nBeeps = 0;
void CountBeep()
{
    ++g_nBeeps;
}

// The answer of the record-count question.
int g_nCountAnswer = 0;
int g_nCountAsked = -1;
// Stands in for the question dialog. The list passes its current count in *lpnValue; an answer
// within the limits replaces it and returns 1. For list A, whose limits are 1 to 9, the answer 5
// is taken, while 0 returns 0 and leaves *lpnValue untouched.
int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char* szCaption)
{
    g_nCountAsked = *lpnValue;
    EXPECT_STREQ(szCaption, "データ数");
    if (g_nCountAnswer < nMin || g_nCountAnswer > nMax)
        return 0;  // the dialog holds the value to its limits; here it stands for Cancel
    *lpnValue = g_nCountAnswer;
    return 1;
}

// LB_GETTEXT is given no buffer size, so a row has to fit in 256 bytes with its terminator; the
// longest fixed row here is the 64 dashes. The zeroed buffer gives an empty string when the row
// does not exist.
std::string RowText(HWND hList, int nRow)
{
    char szText[256] = {};
    SendMessageA(hList, LB_GETTEXT, nRow, reinterpret_cast<LPARAM>(szText));
    return szText;
}

// Joins all rows with '|', including the extra row at the end, so one comparison checks text,
// order and count together.
std::string Rows(HWND hList)
{
    std::string str;
    int n = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        if (i)
            str += '|';
        str += RowText(hList, i);
    }
    return str;
}

// Gives one character per selected row in ascending order, so rows 0 and 2 read "02". Row numbers
// are single digits, which limits this to the first ten rows.
std::string SelectedRows(HWND hList)
{
    std::string str;
    int n = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETSEL gives a negative value on error, so the test is for greater than zero, not for
        // nonzero.
        if (SendMessageA(hList, LB_GETSEL, i, 0) > 0)
            str += static_cast<char>('0' + i);
    }
    return str;
}

class CtrlListTest : public testing::Test
{
protected:
    // The beep hook, the count asker and the Ctrl state are shared by the whole process. The old
    // hooks are kept here and put back in TearDown, so one test cannot affect the next.
    void SetUp() override
    {
        g_nBeeps = 0;
        m_pfnOldBeep = SetListBeepHook(&CountBeep);
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        cHook::SetCtrlState(0);
    }
    void TearDown() override
    {
        // The dialog goes first, while the hooks and m_List, which it was built with, are still
        // there.
        DeleteWnd(&g_lpTestListsDlg);
        SetListBeepHook(m_pfnOldBeep);
        SetListCountAsker(m_pfnOldAsker);
        cHook::SetCtrlState(0);
    }
    // A modeless dialog over the letters, shown and active when asked.
    DLG_TEST_LISTS* Open(const char* szA, const char* szB, int bShow = 0)
    {
        // A test may call Open more than once; the earlier dialog is removed before its pointer is
        // overwritten.
        DeleteWnd(&g_lpTestListsDlg);
        g_lpTestListsDlg = new DLG_TEST_LISTS(&m_List, szA, szB);
        EXPECT_EQ(g_lpTestListsDlg->Create(0, bShow), 1);
        // Focus and right-click tests need an active dialog. The others leave it hidden and call
        // the list or send messages directly.
        if (bShow) {
            SetForegroundWindow(g_lpTestListsDlg->m_hWnd);
            SetActiveWindow(g_lpTestListsDlg->m_hWnd);
        }
        return g_lpTestListsDlg;
    }
    // Selects rows as the user would: the list box first, then its notification.
    static void UserSelects(DLG_CLASS* lpDlg, WORD wList, const char* szRows, int nCaret)
    {
        // Windows sends no LBN_SELCHANGE when a program changes the selection by message, so the
        // notification is sent by hand at the end. By then both selection and caret must be final,
        // because the owner reads them in OnSelChange.
        HWND hList = GetDlgItem(lpDlg->m_hWnd, wList);
        SendMessageA(hList, LB_SETSEL, FALSE, -1);
        for (const char* lp = szRows; *lp; ++lp)
            SendMessageA(hList, LB_SETSEL, TRUE, *lp - '0');
        // The caret is set apart from the selection, so a test can put it on an unselected row, as
        // with the rows "2" and caret 0.
        SendMessageA(hList, LB_SETCARETINDEX, nCaret, 0);
        SendCommand(lpDlg->m_hWnd, wList, LBN_SELCHANGE);
    }

    WND_LIST_CLASS m_List;
    LIST_BEEP_HOOK m_pfnOldBeep = nullptr;
    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

TEST_F(CtrlListTest, RowsAreNumberedToTheDigitsOfTheShownCountAndEndWithTheExtraRow)
{
    DLG_TEST_LISTS* lpDlg = Open("ABCDEFGHI", "XY");
    HWND hA = lpDlg->m_ListA.m_hWnd;
    std::string strDashes(64, '-');
    EXPECT_EQ(Rows(hA), "1 A|2 B|3 C|4 D|5 E|6 F|7 G|8 H|9 I|" + strDashes);
    // List A's setup stops at nine, so the limit is raised to let a tenth record in. Nine records
    // need one digit, giving "1 A"; ten need two, giving "01 A". The extra row is not counted:
    // with nine records there are already ten rows, yet the numbers keep one digit.
    lpDlg->m_ListA.m_nMaxNum = 99;
    ASSERT_EQ(lpDlg->m_ListA.Append(), 1);
    EXPECT_EQ(RowText(hA, 0), "01 A");
    EXPECT_EQ(RowText(hA, 9), "10 ");
    EXPECT_EQ(RowText(hA, 10), strDashes);
    // The rows keep the records' order even when the template asked for sorting.
    EXPECT_EQ(GetWindowLongPtrA(hA, GWL_STYLE) & LBS_SORT, 0);
}

TEST_F(CtrlListTest, AHiddenFirstRecordIsNeitherShownNorCounted)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY");
    // Five elements, but only four are shown: Z at element 0 is the hidden one, so shown row n is
    // element n + 1.
    VECTOR_CLASS<cListTestItem> vTable = MakeListItems("ZABCD");
    cListTestItem edit;
    LIST_SETUP<cListTestItem> setup{IDC_TEST_LIST_B, 1, 1, nullptr, nullptr, &vTable, nullptr, &edit, 1, 1, 99, 1, 1, 0,
                                    &ListItemRowText};
    lpDlg->m_ListB.Install(lpDlg, setup);
    EXPECT_EQ(Rows(lpDlg->m_ListB.m_hWnd), "1 A|2 B|3 C|4 D|" + std::string(64, '-'));
    EXPECT_EQ(ListItemLetter(edit), 'A');  // row 0 edits element 1
    // An empty table shows the extra row alone, and choosing it blanks the buffer.
    vTable.resize(1);
    // The vector was changed behind the list's back, so the list has to load it again before its
    // rows and current index can be right. Only the hidden element is left, which counts as no
    // record.
    lpDlg->m_ListB.Load();
    lpDlg->RedrawList();
    EXPECT_EQ(lpDlg->m_ListB.GetListCount(), 1);
    EXPECT_EQ(lpDlg->m_ListB.GetCurDataIndex(), -1);
    // A letter other than blank goes in first, so that the '.' read afterwards proves the buffer
    // was really wiped by choosing the extra row.
    edit = cListTestItem('Q');
    UserSelects(lpDlg, IDC_TEST_LIST_B, "0", 0);
    EXPECT_EQ(lpDlg->m_nLastResult, 0);
    EXPECT_EQ(ListItemLetter(edit), '.');
}

// ---------------------------------------------------------------------------
// Selection and the edit buffer
// ---------------------------------------------------------------------------

TEST_F(CtrlListTest, SelectionChangeLoadsTheEditBufferAndChangesGoBack)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY");
    UserSelects(lpDlg, IDC_TEST_LIST_A, "1", 1);
    EXPECT_EQ(lpDlg->m_nLastResult, 1);
    EXPECT_EQ(ListItemLetter(lpDlg->m_EditA), 'B');
    // Only the buffer changes here. ApplyCurrent then writes it to the current record of the
    // working copy and refreshes the row; StoreAll later carries it on to the source table.
    lpDlg->m_EditA.m_szName = "Q";
    ASSERT_EQ(lpDlg->m_ListA.ApplyCurrent(), 1);
    EXPECT_EQ(RowText(lpDlg->m_ListA.m_hWnd, 1), "2 Q");
    // The working copy goes back to the table on OK only.
    EXPECT_EQ(lpDlg->m_vSourceA[1].m_szName, "B");
    lpDlg->StoreAll();
    EXPECT_EQ(lpDlg->m_vSourceA[1].m_szName, "Q");
    // An unselected caret row gives way to the first selected row.
    UserSelects(lpDlg, IDC_TEST_LIST_A, "2", 0);
    EXPECT_EQ(lpDlg->m_ListA.GetCurIndex(), 2);
    EXPECT_EQ(ListItemLetter(lpDlg->m_EditA), 'C');
}

TEST_F(CtrlListTest, MultiSelectionSurvivesTheRefillOfACommand)
{
    DLG_TEST_LISTS* lpDlg = Open("ABCD", "XY");
    UserSelects(lpDlg, IDC_TEST_LIST_A, "02", 2);
    EXPECT_EQ(SelectedRows(lpDlg->m_ListA.m_hWnd), "02");
    ASSERT_EQ(lpDlg->m_ListA.Copy(), 1);
    // The clear goes through the owner's button, so the rows are refilled by way of OnCommand.
    // Rows 0 and 2 of "ABCD" become blank, giving ".B.D", while the clipboard still holds the
    // records copied before, "AC".
    SendCommand(lpDlg->m_hWnd, IDC_TEST_LIST_CLEAR, BN_CLICKED);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vWorkA), ".B.D");
    EXPECT_EQ(SelectedRows(lpDlg->m_ListA.m_hWnd), "02");
    EXPECT_EQ(ListItemLetters(lpDlg->m_ListA.GetClipboard()), "AC");
}

// ---------------------------------------------------------------------------
// Commands through keys, menu and buttons
// ---------------------------------------------------------------------------

enum HOW
{
    BY_KEY,     // WM_KEYDOWN to a modal dialog
    BY_MENU,    // the popup menu's WM_COMMAND
    BY_BUTTON,  // a click of the owner's button
};

// One command sent to list A by one route: the records and selection before it, the records after
// it, and the number of refusals.
struct ROUTE_CASE
{
    const char* szName;
    HOW how;
    // A virtual key code for BY_KEY, otherwise a command id or button id.
    WORD wKeyOrId;
    int bCtrl;
    const char* szItems;
    int nMin;
    const WORD* lpAccelIds;  // null: the defaults
    // Digits of the selected rows. The string must not be empty, since its first digit is also
    // used as the caret row.
    const char* szRows;      // selected rows, the first the caret row
    const char* szAfter;
    int nBeeps;
};

const ROUTE_CASE s_Routes[] = {
    {"CtrlXCuts", BY_KEY, 'X', 1, "ABC", 1, nullptr, "1", "AC", 0},
    {"CtrlIAppendsAndInsertsWithBothIds", BY_KEY, 'I', 1, "AB", 1, nullptr, "0", "AB..", 0},
    {"CtrlIAppendsToATable", BY_KEY, 'I', 1, "AB", 1, s_wAccelTable, "0", "AB.", 0},
    {"DeleteKeyDeletes", BY_KEY, VK_DELETE, 0, "ABC", 1, nullptr, "0", "BC", 0},
    {"DeleteKeyAtTheMinimumWipesNothing", BY_KEY, VK_DELETE, 0, "A", 1, nullptr, "0", "A", 1},
    {"DeleteKeyClearsATable", BY_KEY, VK_DELETE, 0, "AB", 1, s_wAccelTable, "1", "A.", 0},
    {"KeyWithoutCtrlDoesNothing", BY_KEY, 'V', 0, "AB", 1, nullptr, "0", "AB", 0},
    {"MenuDeletes", BY_MENU, 40029, 0, "ABC", 1, nullptr, "2", "AB", 0},
    {"MenuInserts", BY_MENU, 40070, 0, "ABC", 1, nullptr, "1", "A.BC", 0},
    {"MenuClears", BY_MENU, 40081, 0, "ABC", 1, nullptr, "1", "A.C", 0},
    {"MenuDeleteAtTheMinimumIsRefused", BY_MENU, 40029, 0, "A", 1, nullptr, "0", "A", 1},
    {"NewButtonAppends", BY_BUTTON, IDC_TEST_LIST_NEW, 0, "AB", 1, nullptr, "0", "AB.", 0},
    {"ClearButtonResets", BY_BUTTON, IDC_TEST_LIST_CLEAR, 0, "AB", 1, nullptr, "01", "..", 0},
    {"NewButtonAtTheMaximumIsRefused", BY_BUTTON, IDC_TEST_LIST_NEW, 0, "ABCDEFGHI", 1, nullptr, "0", "ABCDEFGHI", 1},
};

class CtrlListRoute : public CtrlListTest, public testing::WithParamInterface<ROUTE_CASE>
{
};

// Lets GoogleTest print the case's name in a failure message instead of the raw bytes of the
// struct.
void PrintTo(const ROUTE_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

// The dialog runs modally, because only there do keys reach the list as WM_KEYDOWN. The first
// lambda runs the dialog, the second works on it while it is open and has to close it, or DoModal
// would not return.
TEST_P(CtrlListRoute, ReachesTheListWithItsFocus)
{
    const ROUTE_CASE& c = GetParam();
    DLG_TEST_LISTS* lpDlg = new DLG_TEST_LISTS(&m_List, c.szItems, "XY");
    // Must come before DoModal, since OnInitDialog installs the list from this setup.
    lpDlg->m_SetupA.nMinNum = c.nMin;
    g_lpTestListsDlg = lpDlg;
    std::string strAfter;
    RunModal([&] { return lpDlg->DoModal(0); },
             [&] {
                 CTRL_LIST_CLASS<cListTestItem>& list = lpDlg->m_ListA;
                 if (c.lpAccelIds)
                     list.SetAccelIds(c.lpAccelIds);
                 // Select before focusing: the command needs both a current row and the focus on
                 // list A.
                 UserSelects(lpDlg, IDC_TEST_LIST_A, c.szRows, c.szRows[0] - '0');
                 SetFocus(list.m_hWnd);
                 switch (c.how) {
                 case BY_KEY:
                     // Ctrl is simulated through the hook's state, not a real key press, and
                     // released right after the message so that it cannot colour later input.
                     cHook::SetCtrlState(c.bCtrl);
                     SendMessageA(lpDlg->m_hWnd, WM_KEYDOWN, c.wKeyOrId, 0);
                     cHook::SetCtrlState(0);
                     break;
                 case BY_MENU:
                     SendMessageA(lpDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(c.wKeyOrId, 0), 0);
                     break;
                 case BY_BUTTON:
                     SendCommand(lpDlg->m_hWnd, c.wKeyOrId, BN_CLICKED);
                     break;
                 }
                 // Read before Close, while the dialog and its working copy are still in use.
                 strAfter = ListItemLetters(lpDlg->m_vWorkA);
                 lpDlg->Close(0);
             });
    EXPECT_EQ(strAfter, c.szAfter);
    EXPECT_EQ(g_nBeeps, c.nBeeps);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vB), "XY");  // the other list never reacts
}

// The case names become part of the test names, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CtrlListRoute, testing::ValuesIn(s_Routes),
                         [](const testing::TestParamInfo<ROUTE_CASE>& info) { return std::string(info.param.szName); });

TEST_F(CtrlListTest, CommandsNeedTheListFocus)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY", 1);
    UserSelects(lpDlg, IDC_TEST_LIST_A, "0", 0);
    SetFocus(lpDlg->m_ListB.m_hWnd);
    // 40034 is list A's delete id and its row 0 is selected, so the focus on list B is the only
    // thing that stops the command.
    SendMessageA(lpDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(40034, 0), 0);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vWorkA), "ABC");
    EXPECT_EQ(lpDlg->m_nAccelRuns, 0);
    // Each list answers only its own ids: 40039 deletes in list B.
    UserSelects(lpDlg, IDC_TEST_LIST_B, "1", 1);
    SetFocus(lpDlg->m_ListB.m_hWnd);
    SendMessageA(lpDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(40039, 0), 0);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vB), "X");
    EXPECT_EQ(lpDlg->m_nAccelRuns, 1);
    // Keys of a modeless dialog come through accelerators, not through the controls.
    cHook::SetCtrlState(1);
    // List B has the focus, a selected row and room for more records, so an unchanged "X" shows
    // that this route is closed to a modeless dialog.
    SendMessageA(lpDlg->m_hWnd, WM_KEYDOWN, 'I', 0);
    cHook::SetCtrlState(0);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vB), "X");
}

TEST_F(CtrlListTest, ModelessDeleteKeyGoesThroughTheAcceleratorTable)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY", 1);
    ACCEL accel[] = {{FVIRTKEY, VK_DELETE, 40034}};
    HACCEL hAccel = CreateAcceleratorTableA(accel, 1);
    // The table is registered for list A's window and turns the Delete key into 40034, the id the
    // list already answers as a command.
    lpDlg->AddAcceleratorTable(lpDlg->m_ListA.m_hWnd, hAccel);
    UserSelects(lpDlg, IDC_TEST_LIST_A, "1", 1);
    SetFocus(lpDlg->m_ListA.m_hWnd);
    ASSERT_EQ(GetActiveWindow(), lpDlg->m_hWnd);
    MSG msg{lpDlg->m_ListA.m_hWnd, WM_KEYDOWN, VK_DELETE, 0x00530001, 0, {0, 0}};
    // Works like a message loop: a nonzero result means the message was consumed as an
    // accelerator, and only an unconsumed one is translated and dispatched. Doing both could
    // handle the key twice.
    if (!m_List.PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(ListItemLetters(lpDlg->m_vWorkA), "AC");
    DestroyAcceleratorTable(hAccel);
}

TEST_F(CtrlListTest, PopupMenuComesFromTheOwnersResourcesOrItsMaker)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY");
    // This program has no menu 170: nothing to show.
    EXPECT_EQ(lpDlg->m_ListA.SetPopupMenu(170, LIST_DEFAULT_MENU_IDS), 0);
    EXPECT_EQ(lpDlg->m_ListA.GetPopupMenu(), nullptr);
    HMENU hPopup = CreatePopupMenu();
    AppendMenuA(hPopup, MF_STRING, 40075, "切り取り");
    lpDlg->m_ListB.SetPopupMenuHandle(hPopup, s_wMenuB);
    EXPECT_EQ(lpDlg->m_ListB.GetPopupMenu(), hPopup);
    EXPECT_EQ(lpDlg->m_ListB.m_wMenuId[LIST_OP_CUT], 40075);
    DestroyMenu(hPopup);
}

// ---------------------------------------------------------------------------
// Two lists of one record type
// ---------------------------------------------------------------------------

TEST_F(CtrlListTest, CopyInOneListAndPasteIntoTheOtherKeepsEveryField)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY", 1);
    // Selected in the order 2, 0, yet the clipboard reads "AC": records are copied in row order,
    // not in the order of selection.
    UserSelects(lpDlg, IDC_TEST_LIST_A, "20", 2);
    SetFocus(lpDlg->m_ListA.m_hWnd);
    SendMessageA(lpDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(40031, 0), 0);  // Ctrl+C of list A
    ASSERT_EQ(ListItemLetters(lpDlg->m_ListA.GetClipboard()), "AC");
    // List B's own paste has nothing: each list keeps its own clipboard.
    UserSelects(lpDlg, IDC_TEST_LIST_B, "1", 1);
    SetFocus(lpDlg->m_ListB.m_hWnd);
    SendMessageA(lpDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(40038, 0), 0);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vB), "XY");
    // The owner hands list A's records to list B.
    ASSERT_EQ(lpDlg->m_ListB.Paste(&lpDlg->m_ListA.GetClipboard()), 1);
    ASSERT_EQ(ListItemLetters(lpDlg->m_vB), "XACY");
    EXPECT_EQ(lpDlg->m_vB[2].m_szName, "C");
    // Power and level are not part of the row text, so they are checked on the record itself to
    // show that the paste carried the whole of it.
    EXPECT_EQ(lpDlg->m_vB[2].m_nPower, 30);
    EXPECT_EQ(lpDlg->m_vB[2].m_nLevel, 2);
    EXPECT_EQ(Rows(lpDlg->m_ListB.m_hWnd), "1 X|2 A|3 C|4 Y|" + std::string(64, '-'));
    // List B holds at most 5: a paste of two more is refused whole.
    EXPECT_EQ(lpDlg->m_ListB.Paste(&lpDlg->m_ListA.GetClipboard()), 0);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vB), "XACY");
    // The single beep belongs to the refused paste, where 4 + 2 records would exceed 5. List B's
    // paste from its own empty clipboard therefore made no sound.
    EXPECT_EQ(g_nBeeps, 1);
}

TEST_F(CtrlListTest, CutThenPasteElsewhereByKeysOfAModalDialog)
{
    DLG_TEST_LISTS* lpDlg = new DLG_TEST_LISTS(&m_List, "ABCD", "XY");
    g_lpTestListsDlg = lpDlg;
    std::string strAfterCut, strAfterPaste, strRows;
    INT_PTR nResult = RunModal([&] { return lpDlg->DoModal(0); },
                               [&] {
                                   UserSelects(lpDlg, IDC_TEST_LIST_A, "0", 0);
                                   SetFocus(lpDlg->m_ListA.m_hWnd);
                                   // Ctrl stays down over both keys, X and V, and is released only
                                   // after the paste.
                                   cHook::SetCtrlState(1);
                                   SendMessageA(lpDlg->m_hWnd, WM_KEYDOWN, 'X', 0);
                                   strAfterCut = ListItemLetters(lpDlg->m_vWorkA);
                                   // The cut left three records, so row 3 is the extra row.
                                   // Pasting there adds at the end and turns "BCD" into "BCDA".
                                   UserSelects(lpDlg, IDC_TEST_LIST_A, "3", 3);  // the extra row
                                   SetFocus(lpDlg->m_ListA.m_hWnd);
                                   SendMessageA(lpDlg->m_hWnd, WM_KEYDOWN, 'V', 0);
                                   cHook::SetCtrlState(0);
                                   strAfterPaste = ListItemLetters(lpDlg->m_vWorkA);
                                   strRows = Rows(lpDlg->m_ListA.m_hWnd);
                                   SendCommand(lpDlg->m_hWnd, IDC_OK, BN_CLICKED);
                               });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(strAfterCut, "BCD");
    EXPECT_EQ(strAfterPaste, "BCDA");
    EXPECT_EQ(strRows, "1 B|2 C|3 D|4 A|" + std::string(64, '-'));
    EXPECT_EQ(ListItemLetters(lpDlg->m_vSourceA), "BCDA");  // OK stored the working copy
    EXPECT_EQ(lpDlg->m_vSourceA[3].m_nPower, 10);
}

// ---------------------------------------------------------------------------
// The record count
// ---------------------------------------------------------------------------

TEST_F(CtrlListTest, CountButtonAsksAndResizesUpAndDown)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY");
    UserSelects(lpDlg, IDC_TEST_LIST_A, "2", 2);
    g_nCountAnswer = 5;
    SendCommand(lpDlg->m_hWnd, IDC_TEST_LIST_COUNT, BN_CLICKED);
    EXPECT_EQ(g_nCountAsked, 3);
    EXPECT_EQ(lpDlg->m_nLastResult, 1);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vWorkA), "ABC..");
    // Five records and the extra row.
    EXPECT_EQ(lpDlg->m_ListA.GetListCount(), 6);
    g_nCountAnswer = 1;
    SendCommand(lpDlg->m_hWnd, IDC_TEST_LIST_COUNT, BN_CLICKED);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vWorkA), "A");
    // Only record 0 is left, so the selection has to move to it and the edit buffer has to be
    // loaded again from it.
    EXPECT_EQ(SelectedRows(lpDlg->m_ListA.m_hWnd), "0");
    EXPECT_EQ(ListItemLetter(lpDlg->m_EditA), 'A');
    // A cancelled question changes nothing.
    g_nCountAnswer = 0;
    SendCommand(lpDlg->m_hWnd, IDC_TEST_LIST_COUNT, BN_CLICKED);
    EXPECT_EQ(lpDlg->m_nLastResult, 0);
    EXPECT_EQ(ListItemLetters(lpDlg->m_vWorkA), "A");
    EXPECT_EQ(g_nBeeps, 0);
}

// ---------------------------------------------------------------------------
// Right clicks and scrolling
// ---------------------------------------------------------------------------

POINT PointOnRow(HWND hList, int nOffsetY)
{
    RECT rc{};
    GetWindowRect(hList, &rc);
    return POINT{rc.left + 10, rc.top + nOffsetY};
}

TEST_F(CtrlListTest, RightClickSelectsTheRowUnderThePoint)
{
    DLG_TEST_LISTS* lpDlg = Open("ABCD", "XY", 1);
    ASSERT_EQ(GetActiveWindow(), lpDlg->m_hWnd);
    CTRL_LIST_CLASS<cListTestItem>& list = lpDlg->m_ListA;
    UserSelects(lpDlg, IDC_TEST_LIST_A, "0", 0);
    size_t nCommands = lpDlg->m_vCommands.size();
    // Rows are taken as 12 pixels high, 2 pixels below the window's top.
    ASSERT_EQ(list.SelectAtPoint(PointOnRow(list.m_hWnd, 2 + 12 * 2 + 5)), 1);
    EXPECT_EQ(list.GetCurIndex(), 2);
    EXPECT_EQ(SelectedRows(list.m_hWnd), "2");
    EXPECT_EQ(ListItemLetter(lpDlg->m_EditA), 'C');
    EXPECT_EQ(GetFocus(), list.m_hWnd);
    EXPECT_EQ(lpDlg->m_vCommands.size(), nCommands + 1);  // the owner's selection change ran
    // A click on a row of the multi-selection keeps it.
    UserSelects(lpDlg, IDC_TEST_LIST_A, "13", 1);
    // Offset 39 gives 37 / 12, row 3. That row is already selected, so the selection "13" stays
    // and only the current row moves to 3.
    ASSERT_EQ(list.SelectAtPoint(PointOnRow(list.m_hWnd, 2 + 12 * 3 + 1)), 1);
    EXPECT_EQ(SelectedRows(list.m_hWnd), "13");
    EXPECT_EQ(list.GetCurIndex(), 3);
    // The top border counts as the first visible row.
    ASSERT_EQ(list.SelectAtPoint(PointOnRow(list.m_hWnd, 1)), 1);
    EXPECT_EQ(SelectedRows(list.m_hWnd), "0");
    // Below the last row (the extra row is row 4): nothing.
    EXPECT_EQ(list.SelectAtPoint(PointOnRow(list.m_hWnd, 2 + 12 * 5 + 2)), 0);
    EXPECT_EQ(SelectedRows(list.m_hWnd), "0");
    // Outside the list: nothing.
    RECT rc{};
    GetWindowRect(list.m_hWnd, &rc);
    EXPECT_EQ(list.SelectAtPoint(POINT{rc.right + 5, rc.top + 5}), 0);
}

TEST_F(CtrlListTest, RightClickNeedsTheOwnerActive)
{
    DLG_TEST_LISTS* lpDlg = Open("ABCD", "XY", 0);
    EXPECT_NE(GetActiveWindow(), lpDlg->m_hWnd);
    // Offset 19 points at row 1, a valid row, so the refusal comes from the inactive owner alone.
    EXPECT_EQ(lpDlg->m_ListA.SelectAtPoint(PointOnRow(lpDlg->m_ListA.m_hWnd, 2 + 12 + 5)), 0);
}

TEST_F(CtrlListTest, ScrolledListKeepsItsFirstVisibleRowThroughCommands)
{
    DLG_TEST_LISTS* lpDlg = Open("ABCDEFGHI", "XY", 1);
    CTRL_LIST_CLASS<cListTestItem>& list = lpDlg->m_ListA;
    list.m_nMaxNum = 99;
    // Nine records and twenty more make 29, enough rows to scroll. Each append makes its new
    // record current, so the current row ends far below the top.
    for (int i = 0; i < 20; ++i)
        list.Append();
    HWND hList = list.m_hWnd;
    SendMessageA(hList, LB_SETTOPINDEX, 0, 0);
    // Scrolling by WM_VSCROLL passes through the list's own message handling, which is how
    // m_nTopIndex follows the visible top row.
    SendMessageA(hList, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageA(hList, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageA(hList, WM_VSCROLL, SB_LINEDOWN, 0);
    int nTop = static_cast<int>(SendMessageA(hList, LB_GETTOPINDEX, 0, 0));
    ASSERT_GT(nTop, 0);
    EXPECT_EQ(list.m_nTopIndex, nTop);
    // The current row is the last one: the insert must not scroll to it for good.
    SetFocus(hList);
    SendMessageA(lpDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(40070, 0), 0);  // menu insert
    EXPECT_EQ(list.Count(), 30);
    EXPECT_EQ(static_cast<int>(SendMessageA(hList, LB_GETTOPINDEX, 0, 0)), nTop);
}

TEST_F(CtrlListTest, LosingTheFocusKeepsTheRowMarked)
{
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY", 1);
    UserSelects(lpDlg, IDC_TEST_LIST_A, "1", 1);
    SetFocus(lpDlg->m_ListA.m_hWnd);
    // Deselecting by message sends no notification, so the list still takes row 1 as current and
    // can mark it again when the focus is lost.
    SendMessageA(lpDlg->m_ListA.m_hWnd, LB_SETSEL, FALSE, -1);
    SetFocus(lpDlg->m_ListB.m_hWnd);  // LBN_KILLFOCUS reaches the list through the dialog
    SendCommand(lpDlg->m_hWnd, IDC_TEST_LIST_A, LBN_KILLFOCUS);
    EXPECT_EQ(SelectedRows(lpDlg->m_ListA.m_hWnd), "1");
}

TEST_F(CtrlListTest, ByteEditsAndListsAreFoundByTheirId)
{
    // The controls have no windows here; the search looks only at the id in their setup.
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<unsigned char>> vEdit(2);
    vEdit[0].m_Setup.wId = 2001;
    vEdit[1].m_Setup.wId = 2002;
    EXPECT_EQ(FindEditControlById<unsigned char>(vEdit, 2002), &vEdit[1]);
    // A missing id is reported and found nothing (no main window to end in a test).
    EXPECT_EQ(FindEditControlById<unsigned char>(vEdit, 2003), nullptr);
    VECTOR_CLASS<CTRL_LIST_CLASS<cListTestItem>> vList(2);
    vList[1].m_Setup.wId = IDC_TEST_LIST_B;
    EXPECT_EQ(FindCtrlById(vList, IDC_TEST_LIST_B), &vList[1]);
}

TEST_F(CtrlListTest, AListBoxDestroyedFirstUnhooksItself)
{
    // Covers the order in which the windows go before the C++ objects: destroying the dialog
    // destroys its child list box while the list object still exists, and the object is deleted
    // afterwards.
    DLG_TEST_LISTS* lpDlg = Open("ABC", "XY");
    HWND hList = lpDlg->m_ListA.m_hWnd;
    // The window property shows that the list is hooked to its box, so there really is something
    // to undo.
    EXPECT_NE(GetPropA(hList, "CTRL_LIST_CLASS"), nullptr);
    DestroyWindow(lpDlg->m_hWnd);
    EXPECT_FALSE(IsWindow(hList));
    DeleteWnd(&g_lpTestListsDlg);
    SUCCEED();
}

}  // namespace

}  // namespace ctrllist_test
