// Window tests of the class page's sense and organisation-slot dialogs: their rows, the values they ask for, OK and Cancel (slot-dialog edits inside included), the own-slot switch, and Apply writing Class.dat.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include <algorithm>

#include "editor/database/DbClassPage.h"
#include "editor/ui/CtrlList.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_orgslot.h"
#include "resources/generated/ids_db_sense.h"
#include "resources/generated/ids_db_slot.h"

namespace dbclassdialogs_gui_test {

using namespace dbunit_test;

namespace {

// The list boxes end in a row of 64 hyphens. Comparisons of whole lists include it, so two entries
// give three rows.
const std::string SEPARATOR(64, '-');

// Reads the rows of a dialog's list box from top to bottom. LB_ERR is -1, so a failed count gives
// an empty vector instead of a bad loop.
std::vector<std::string> DialogRows(HWND hDlg, int nId)
{
    std::vector<std::string> v;
    HWND hList = GetDlgItem(hDlg, nId);
    const int nCount = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
        v.push_back(ListRow(hList, i));
    return v;
}
// Makes nRow the one selected row of a multiple-selection list and the caret row, then tells the
// dialog about it.
void SelectDialogRow(HWND hDlg, int nId, int nRow)
{
    // Index -1 addresses all rows, so the old selection is gone before the new row is set.
    SendDlgItemMessageA(hDlg, nId, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(hDlg, nId, LB_SETSEL, TRUE, nRow);
    SendDlgItemMessageA(hDlg, nId, LB_SETCARETINDEX, nRow, 0);
    // Windows sends no LBN_SELCHANGE for a selection made by message, so the dialog would not
    // notice the new row without this.
    SendCommand(hDlg, nId, LBN_SELCHANGE);
}
bool ItemEnabled(HWND hDlg, int nId) { return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0; }

// Class 1 "剣士" of the unit fixture on the class page; skill list 1 "魔法"
// has the categories 火 and 水. The number dialog answers from a queue, held
// to the limits it is given as the real one holds them.
class DbClassDialogTest : public DbUnitWindowTest
{
protected:
    // The previous askers are kept for TearDown. The queue and the log are static and outlive the
    // fixture object, so what an earlier test left in them has to be cleared here.
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        m_pfnOldAsker = SetDbClassNumberAsker(&AnswerNumber);
        m_pfnOldCount = SetListCountAsker(&AnswerCount);
        s_Answers.clear();
        s_Asked.clear();
    }
    // Puts the askers back in both places, since they are set program-wide and a later test would
    // otherwise be answered from this queue.
    void TearDown() override
    {
        SetDbClassNumberAsker(m_pfnOldAsker);
        SetListCountAsker(m_pfnOldCount);
        DbUnitWindowTest::TearDown();
    }
    // Kept apart from SetUp so that a test can change the tables before the page opens. An ASSERT
    // failing in here leaves only this helper, not the calling test.
    void OpenPage()
    {
        Open(0);
        ASSERT_NE(lpDbClassPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbClassPage->m_hWnd);
    }
    // Class n of the page's working table, which shows the result of a dialog's OK before Apply
    // has written anything.
    const cClass& Work(int n) const { return lpDbClassPage->m_vecWork.At(n); }

    struct ASKED
    {
        int nMin;
        int nMax;
        std::string strCaption;
    };
    // Logs the question, then answers it with the front of the queue. With an empty queue it
    // returns 0 and leaves *lpValue alone. An answer of 150 for the limits 0 to 99 becomes 99.
    static int AnswerNumber(DLG_CLASS*, WND_CLASS*, int* lpValue, int nMin, int nMax, const char* szCaption)
    {
        s_Asked.push_back({nMin, nMax, szCaption});
        if (s_Answers.empty())
            return 0;
        *lpValue = std::clamp(s_Answers.front(), nMin, nMax);
        // Popping must follow the assignment, because std::clamp may return a reference to the
        // front element itself.
        s_Answers.pop_front();
        return 1;
    }
    // Fits the list count question to AnswerNumber, so both kinds of question share one queue and
    // one log in the order they are asked.
    static int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char* szCaption)
    {
        WND_CLASS* lpNone = nullptr;
        return AnswerNumber(nullptr, lpNone, lpnValue, nMin, nMax, szCaption);
    }
    // Static because the askers are plain function pointers and have no fixture object to reach.
    static inline std::deque<int> s_Answers;
    static inline std::vector<ASKED> s_Asked;
    DBCLASS_NUMBER_ASKER m_pfnOldAsker = nullptr;
    LIST_COUNT_ASKER m_pfnOldCount = nullptr;
};

TEST_F(DbClassDialogTest, TheSenseDialogAsksForValuesAndOkReachesTheClass)
{
    OpenPage();
    // Row 1 is skill list 1, "魔法", and the same index is used for m_vecSense below.
    SelectRow(IDC_DBCLASS_SENSE, 1);
    s_Answers = {150, 7};
    // Steps are queued before the command that opens the dialog, because they run while that
    // command is still being handled.
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(DialogRows(hDlg, IDC_SENSE_LIST), (std::vector<std::string>{"1 火 0", "2 水 0", SEPARATOR}));
        // No row has been picked yet, so this edits the first one, and the queued 150 is cut to
        // 99.
        SendCommand(hDlg, IDC_SENSE_EDIT, BN_CLICKED);
        SelectDialogRow(hDlg, IDC_SENSE_LIST, 1);
        SendCommand(hDlg, IDC_SENSE_LIST, LBN_DBLCLK);
        EXPECT_EQ(DialogRows(hDlg, IDC_SENSE_LIST), (std::vector<std::string>{"1 火 99", "2 水 7", SEPARATOR}));
        // Nothing reaches the class before OK.
        EXPECT_EQ(lpDbClassPage->m_EditData.m_vecSense[1][0], 0);
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SENSE_EDIT, BN_CLICKED);
    ASSERT_EQ(s_Asked.size(), 2u);
    EXPECT_EQ(s_Asked[0].nMin, 0);
    EXPECT_EQ(s_Asked[0].nMax, 99);
    EXPECT_EQ(s_Asked[0].strCaption, "センス");
    EXPECT_EQ(Rows(IDC_DBCLASS_SENSE)[1], "魔法 - 火99 水7 ");
    EXPECT_EQ(Work(1).m_vecSense[1][0], 99);
    EXPECT_EQ(Work(1).m_vecSense[1][1], 7);
}

TEST_F(DbClassDialogTest, CancellingTheSenseDialogLeavesTheClassAsItWas)
{
    OpenPage();
    s_Answers = {3, 4};
    g_DialogSteps.push_back([](HWND hDlg) {
        SendCommand(hDlg, IDC_SENSE_EDIT, BN_CLICKED);
        SendCommand(hDlg, IDC_SENSE_EDIT, BN_CLICKED);
        EXPECT_EQ(DialogRows(hDlg, IDC_SENSE_LIST)[0], "1 斬 4");
        PressCancel(hDlg);
    });
    // No row was selected, so the double click opens row 0, "剣技". Both answers go to the same
    // category, and the later one, 4, is what the dialog shows.
    Command(IDC_DBCLASS_SENSE, LBN_DBLCLK);
    EXPECT_EQ(Rows(IDC_DBCLASS_SENSE)[0], "剣技 - 斬0 ");
    EXPECT_EQ(Work(1).m_vecSense[0][0], 0);
    // The separator row opens nothing.
    SelectRow(IDC_DBCLASS_SENSE, 2);
    Command(IDC_DBCLASS_SENSE_EDIT, BN_CLICKED);
    // The one template is that of the cancelled dialog above; an opened second dialog would make
    // it two.
    EXPECT_EQ(g_DialogTemplates.size(), 1u);
}

TEST_F(DbClassDialogTest, TheOwnSlotSwitchEnablesTheSlotsAndACountAddsDefaultSlots)
{
    OpenPage();
    SelectRow(IDC_DBCLASS_SLOT, 1);
    // The answer is the new total, not an addition: one slot becomes three.
    s_Answers = {3};
    g_DialogSteps.push_back([](HWND hDlg) {
        const int SLOT_CTRLS[] = {IDC_ORGSLOT_LIST, IDC_ORGSLOT_NEW, IDC_ORGSLOT_EDIT, IDC_ORGSLOT_CLEAR,
                                  IDC_ORGSLOT_COUNT};
        EXPECT_EQ(DialogRows(hDlg, IDC_ORGSLOT_LIST), (std::vector<std::string>{"1 無制限", SEPARATOR}));
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_ORGSLOT_OWN, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        for (int nId : SLOT_CTRLS)
            EXPECT_FALSE(ItemEnabled(hDlg, nId)) << nId;
        ClickCheck(hDlg, IDC_ORGSLOT_OWN, 1);
        for (int nId : SLOT_CTRLS)
            EXPECT_TRUE(ItemEnabled(hDlg, nId)) << nId;
        SendCommand(hDlg, IDC_ORGSLOT_COUNT, BN_CLICKED);
        EXPECT_EQ(DialogRows(hDlg, IDC_ORGSLOT_LIST),
                  (std::vector<std::string>{"1 無制限", "2 無制限", "3 無制限", SEPARATOR}));
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SLOT_EDIT, BN_CLICKED);
    ASSERT_EQ(s_Asked.size(), 1u);
    // The lower limit of 1 means that a count cannot empty the slot list.
    EXPECT_EQ(s_Asked[0].nMin, 1);
    EXPECT_EQ(s_Asked[0].nMax, 99);
    EXPECT_EQ(Rows(IDC_DBCLASS_SLOT)[1], "魔法 - 無制限 無制限 無制限 ");
    EXPECT_EQ(Work(1).m_vecOrgSlot[1].m_bOwnSlot, 1);
    EXPECT_EQ(Work(1).m_vecOrgSlot[1].m_vecSlot.size(), 3u);

    // Clearing the switch disables the slots again; OK stores 0 and keeps them.
    g_DialogSteps.push_back([](HWND hDlg) {
        ClickCheck(hDlg, IDC_ORGSLOT_OWN, 0);
        EXPECT_FALSE(ItemEnabled(hDlg, IDC_ORGSLOT_LIST));
        EXPECT_FALSE(ItemEnabled(hDlg, IDC_ORGSLOT_COUNT));
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SLOT, LBN_DBLCLK);
    EXPECT_EQ(Work(1).m_vecOrgSlot[1].m_bOwnSlot, 0);
    // The flag and the slots are stored separately, so switching off loses none of the three.
    EXPECT_EQ(Work(1).m_vecOrgSlot[1].m_vecSlot.size(), 3u);
}

TEST_F(DbClassDialogTest, CancelUndoesTheSlotDialogsEditsMadeInsideIt)
{
    OpenPage();
    SelectRow(IDC_DBCLASS_SLOT, 1);
    // Steps are taken in the order the dialogs open: this one belongs to the outer dialog, the
    // next to the slot dialog that its Edit button opens. The row is read after the inner dialog
    // has closed.
    g_DialogSteps.push_back([](HWND hDlg) {
        ClickCheck(hDlg, IDC_ORGSLOT_OWN, 1);
        SelectDialogRow(hDlg, IDC_ORGSLOT_LIST, 0);
        SendCommand(hDlg, IDC_ORGSLOT_EDIT, BN_CLICKED);
        EXPECT_EQ(DialogRows(hDlg, IDC_ORGSLOT_LIST)[0], "1 水 ");
        PressCancel(hDlg);
    });
    // The slot dialog inside: the categories of 魔法, OK.
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_SLOT_CATEG, CB_GETCOUNT, 0, 0), 2);
        ClickCheck(hDlg, IDC_SLOT_ANYCATEG, 0);
        // Index 1 is "水", which gives the row text "1 水 " in the outer dialog.
        PickCombo(hDlg, IDC_SLOT_CATEG, 1);
        SendCommand(hDlg, IDC_SLOT_INSERT, BN_CLICKED);
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SLOT_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogSteps.empty());
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_ORGSLOT, IDD_SLOT}));
    EXPECT_EQ(Rows(IDC_DBCLASS_SLOT)[1], "魔法 - 無制限 ");
    const cOrgSlotList& slots = Work(1).m_vecOrgSlot[1];
    EXPECT_EQ(slots.m_bOwnSlot, 0);
    ASSERT_EQ(slots.m_vecSlot.size(), 1u);
    // The slot is the default again, with the category switch back on and no condition, although
    // the inner dialog was closed with OK.
    EXPECT_EQ(slots.m_vecSlot[0].m_bAnyCateg, 1);
    EXPECT_TRUE(slots.m_vecSlot[0].m_vecAcqCond.empty());
}

TEST_F(DbClassDialogTest, ConditionsPastTheCategoriesReadAsTheFirstCategory)
{
    const char* NAMES[] = {"A", "B", "C"};
    SkillListTable[1].m_vecCateg.resize(3);
    for (int i = 0; i < 3; ++i)
        SkillListTable[1].m_vecCateg[i].m_szName = NAMES[i];
    cSlot slot;
    slot.m_bAnyCateg = 0;
    slot.m_vecAcqCond.resize(2);
    // The first condition stays at category 0 and the second names category 2, so with three
    // categories the row reads "A C".
    slot.m_vecAcqCond[1].m_nCateg = 2;
    for (int nClass = 1; nClass < 3; ++nClass) {
        ClassTable[nClass].FixReferences();
        ClassTable[nClass].m_vecOrgSlot[1].m_vecSlot.assign(1, slot);
    }
    OpenPage();
    SelectRow(IDC_DBCLASS_SLOT, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(DialogRows(hDlg, IDC_ORGSLOT_LIST)[0], "1 A C ");
        PressCancel(hDlg);
    });
    // This dialog is cancelled, so index 2 is still in the working class when the categories
    // shrink and the dialog opens again.
    Command(IDC_DBCLASS_SLOT_EDIT, BN_CLICKED);
    // With two categories the second condition becomes category 0 in the dialog's copy.
    SkillListTable[1].m_vecCateg.resize(2);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(DialogRows(hDlg, IDC_ORGSLOT_LIST)[0], "1 A A ");
        EXPECT_EQ(lpOrgSlotDlg->m_vecSlot[0].m_vecAcqCond[1].m_nCateg, 0);
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SLOT_EDIT, BN_CLICKED);
    // OK carries the corrected index from the dialog's copy into the class.
    EXPECT_EQ(Work(1).m_vecOrgSlot[1].m_vecSlot[0].m_vecAcqCond[1].m_nCateg, 0);
}

TEST_F(DbClassDialogTest, SensesAndOwnSlotsFromTheDialogsReachClassDat)
{
    OpenPage();
    s_Answers = {5};
    g_DialogSteps.push_back([](HWND hDlg) {
        SendCommand(hDlg, IDC_SENSE_EDIT, BN_CLICKED);
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SENSE_EDIT, BN_CLICKED);
    SelectRow(IDC_DBCLASS_SLOT, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        ClickCheck(hDlg, IDC_ORGSLOT_OWN, 1);
        // New adds one slot to the default one, which makes the two found in the saved table.
        SendCommand(hDlg, IDC_ORGSLOT_NEW, BN_CLICKED);
        PressOk(hDlg);
    });
    Command(IDC_DBCLASS_SLOT_EDIT, BN_CLICKED);
    Apply();
    VECTOR_CLASS<cClass> vClass;
    ASSERT_EQ(LoadTableFile(vClass, "data\\database\\Class.dat"), 1);
    // Record 0 is saved as well, so classes 1 and 2 make three records.
    ASSERT_EQ(vClass.size(), 3u);
    EXPECT_EQ(vClass[1].m_vecSense[0][0], 5);
    EXPECT_EQ(vClass[1].m_vecOrgSlot[1].m_bOwnSlot, 1);
    EXPECT_EQ(vClass[1].m_vecOrgSlot[1].m_vecSlot.size(), 2u);
    // Class 2 was not edited and must keep its switch off.
    EXPECT_EQ(vClass[2].m_vecOrgSlot[1].m_bOwnSlot, 0);
}

}  // namespace

}  // namespace dbclassdialogs_gui_test
