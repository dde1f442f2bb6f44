// Window tests of the compatibility-type page: rows, the table guard, the type count, the influences inserted, edited and deleted with their dialog or by key, and Apply into CompatiType.dat.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbSkillTypePage.h"
#include "editor/ui/CtrlList.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_infl.h"

namespace dbskilltype_gui_test {

using namespace dbunit_test;

namespace {

// Drives the page through window messages and compares three copies of the data: the project table
// in Database, the page's working copy in m_vecWork, and the file that Apply writes. The fixture
// fills Database before OpenPage, because the page edits a copy of that table and the edits stay
// there until Apply. Dialogs are answered by steps queued in g_DialogSteps ahead of the command
// that opens them, and the count prompt by AnswerCount through two globals.
constexpr int PAGE_SKILLTYPE = 4;
// The row that closes both lists, so a list of n entries reads as n + 1 rows.
const std::string SEPARATOR(64, '-');

// Globals, because the asker is a plain function pointer and cannot capture the fixture. SetUp
// resets only the offered count, so a test sets g_nCountAnswer before it presses the count button.
int g_nCountOffered = 0;
int g_nCountAnswer = 0;
// Replaces the number prompt: records the value the page proposes, checks the allowed range, then
// overwrites the value with the test's answer. Returning 1 stands for OK.
int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char*)
{
    g_nCountOffered = *lpnValue;
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 999);
    *lpnValue = g_nCountAnswer;
    return 1;
}

int ComboCount(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCOUNT, 0, 0)); }
int ComboSel(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0)); }
// An index without an item makes CB_GETLBTEXT fail and leaves the buffer empty, so the result is
// "". The message takes no buffer size, so item texts have to stay under 256 characters.
std::string ComboText(HWND hDlg, int nId, int nItem)
{
    char sz[256] = "";
    SendDlgItemMessageA(hDlg, nId, CB_GETLBTEXT, nItem, reinterpret_cast<LPARAM>(sz));
    return sz;
}

// Types 1 "炎" (one influence: against 水, damage × 2) and 2 "水" (none).
class DbSkillTypeWindowTest : public DbUnitWindowTest
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        // The previous asker is kept so that TearDown can put it back; otherwise later tests in
        // the same process would still get AnswerCount.
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        g_nCountOffered = 0;
        VECTOR_CLASS<cCompatiType>& v = Database.m_vecCompatiType;
        v.clear();
        // Three entries hold two types: entry 0 is never shown, so type numbers equal table
        // indexes and list row 0 is type 1.
        v.resize(3);
        v[1].m_szName = "炎";
        v[1].m_vecInfl.resize(1);
        v[1].m_vecInfl[0].m_nTargetType = 2;
        v[1].m_vecInfl[0].m_nAspect = 2;
        v[1].m_vecInfl[0].m_nOperator = 3;
        v[1].m_vecInfl[0].m_nValue = 2;
        v[2].m_szName = "水";
    }
    void TearDown() override
    {
        DbUnitWindowTest::TearDown();
        SetListCountAsker(m_pfnOldAsker);
    }
    // A failed ASSERT returns only from this helper, not from the test that called it.
    void OpenPage()
    {
        Open(PAGE_SKILLTYPE);
        ASSERT_NE(lpDbSkillTypePage, nullptr);
        ASSERT_EQ(m_hPage, lpDbSkillTypePage->m_hWnd);
    }
    // Reads the table back from disk, so the checks see what Apply saved rather than what is in
    // memory. EXPECT is used because ASSERT cannot return from a function with a result.
    static VECTOR_CLASS<cCompatiType> ReadFile()
    {
        VECTOR_CLASS<cCompatiType> v;
        EXPECT_EQ(LoadTableFile(v, "data\\database\\CompatiType.dat"), 1);
        return v;
    }
    // A key of table 130 while the influence list has the focus.
    void InflKey(WORD wCommand)
    {
        SetFocus(Item(IDC_DBSKILLTYPE_INFL));
        // A high word of 1 with a zero lParam is how Windows reports an accelerator key, as
        // opposed to a button click or menu choice.
        SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(wCommand, 1), 0);
        Pump();
    }
    // nType is the table index, so the first list row is WorkInfl(1). The reference points into
    // the working copy and should not be held across edits that resize it.
    const VECTOR_CLASS<cInfl>& WorkInfl(int nType) const { return lpDbSkillTypePage->m_vecWork[nType].m_vecInfl; }

    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbSkillTypeWindowTest, TypesAreNumberedFromEntryOneAndInfluencesAreNot)
{
    OpenPage();
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_LIST), (std::vector<std::string>{"1 炎", "2 水", SEPARATOR}));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBSKILLTYPE_NAME), "炎");
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL), (std::vector<std::string>{"水 に対して ダメージ × 2", SEPARATOR}));
    SelectRow(IDC_DBSKILLTYPE_LIST, 1);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBSKILLTYPE_NAME), "水");
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL), (std::vector<std::string>{SEPARATOR}));
}

TEST_F(DbSkillTypeWindowTest, ATableOfFewerThanTwoTypesGetsTwoAndShowsOne)
{
    for (size_t nSize : {0u, 1u}) {
        Database.m_vecCompatiType.clear();
        Database.m_vecCompatiType.resize(nSize);
        // The sheet and the main window go before each pass, so that the page opens anew on the
        // table size just set.
        DeleteWnd(&lpDatabase);
        delete m_lpMain;
        m_lpMain = nullptr;
        Pump();
        OpenPage();
        // The guard enlarges the project table itself, not just the working copy; the added type
        // has no name, hence the row "1 ".
        EXPECT_EQ(Database.m_vecCompatiType.size(), 2u) << nSize;
        EXPECT_EQ(Rows(IDC_DBSKILLTYPE_LIST), (std::vector<std::string>{"1 ", SEPARATOR})) << nSize;
    }
}

TEST_F(DbSkillTypeWindowTest, TheCountOffersTheShownTypesAndSetsTheTableToOneMore)
{
    OpenPage();
    g_nCountAnswer = 4;
    Command(IDC_DBSKILLTYPE_COUNT, BN_CLICKED);
    // The prompt leaves out entry 0: a table of 3 offers 2. The answer 4 then gives 5 entries,
    // shown as 4 types and the separator.
    EXPECT_EQ(g_nCountOffered, 2);
    EXPECT_EQ(lpDbSkillTypePage->m_vecWork.size(), 5u);
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_LIST).size(), 5u);
    g_nCountAnswer = 1;
    Command(IDC_DBSKILLTYPE_COUNT, BN_CLICKED);
    EXPECT_EQ(g_nCountOffered, 4);
    Apply();
    VECTOR_CLASS<cCompatiType> v = ReadFile();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].m_szName, "炎");
    // Its influence aimed at type 2, which the table no longer holds: saving dropped it.
    EXPECT_TRUE(v[1].m_vecInfl.empty());
}

TEST_F(DbSkillTypeWindowTest, InsertThenCancelLeavesTheInfluencesAsTheyWere)
{
    OpenPage();
    const std::vector<std::string> before = Rows(IDC_DBSKILLTYPE_INFL);
    g_DialogSteps.push_back([](HWND hDlg) {
        PickCombo(hDlg, IDC_INFL_TARGET, 1);
        PressCancel(hDlg);
    });
    Command(IDC_DBSKILLTYPE_INSERT, BN_CLICKED);
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_INFL}));
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL), before);
    EXPECT_EQ(WorkInfl(1).size(), 1u);
    // The list records the insert as its last operation even though the dialog was cancelled.
    EXPECT_EQ(lpDbSkillTypePage->m_InflList.m_nLastOp, LIST_OP_INSERT);
}

TEST_F(DbSkillTypeWindowTest, InsertThenOkPlacesTheInfluenceAndTheNextInsertAfterIt)
{
    OpenPage();
    SelectRow(IDC_DBSKILLTYPE_INFL, 0);
    g_DialogSteps.push_back([](HWND hDlg) {
        // A new influence: type 1, hit rate, "＝", 0.
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_TARGET), 0);
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_ASPECT), 0);
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_OPERATOR), 0);
        EXPECT_EQ(ItemText(hDlg, IDC_INFL_VALUE), "0");
        // The target combo counts from 0 and types from 1, so item 1 is stored as type 2. Aspect
        // and operator are stored as their item index, here 1 and 6.
        PickCombo(hDlg, IDC_INFL_TARGET, 1);
        PickCombo(hDlg, IDC_INFL_ASPECT, 1);
        PickCombo(hDlg, IDC_INFL_OPERATOR, 6);
        SetDlgItemTextA(hDlg, IDC_INFL_VALUE, "150");
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        // Target and aspect stay at their defaults, which is why the second row reads "炎 に対して
        // 命中率".
        SetDlgItemTextA(hDlg, IDC_INFL_VALUE, "-5");
        PickCombo(hDlg, IDC_INFL_OPERATOR, 2);
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLTYPE_INSERT, BN_CLICKED);
    Command(IDC_DBSKILLTYPE_INSERT, BN_CLICKED);
    // The first insert lands at the selected row 0 and the second at row 1, which pushes the
    // original influence down to row 2.
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL),
              (std::vector<std::string>{"水 に対して 必殺率 X ％ 150", "炎 に対して 命中率 － -5",
                                        "水 に対して ダメージ × 2", SEPARATOR}));
    EXPECT_EQ(WorkInfl(1).size(), 3u);
    Apply();
    VECTOR_CLASS<cCompatiType> v = ReadFile();
    ASSERT_EQ(v[1].m_vecInfl.size(), 3u);
    const cInfl& infl = v[1].m_vecInfl[0];
    EXPECT_EQ(infl.m_nTargetType, 2);
    EXPECT_EQ(infl.m_nAspect, 1);
    EXPECT_EQ(infl.m_nOperator, 6);
    EXPECT_EQ(infl.m_nValue, 150);
}

TEST_F(DbSkillTypeWindowTest, CtrlIInsertsADefaultInfluenceWithoutTheDialog)
{
    OpenPage();
    InflKey(40071);
    EXPECT_TRUE(g_DialogTemplates.empty());
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL),
              (std::vector<std::string>{"炎 に対して 命中率 ＝ 0", "水 に対して ダメージ × 2", SEPARATOR}));
    ASSERT_EQ(WorkInfl(1).size(), 2u);
    EXPECT_EQ(WorkInfl(1)[0].m_nTargetType, 1);
    // Delete of table 130 takes the selected influence out again.
    InflKey(40039);
    EXPECT_EQ(WorkInfl(1).size(), 1u);
}

TEST_F(DbSkillTypeWindowTest, EditByDoubleClickAndCancelLeavesTheInfluence)
{
    OpenPage();
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_TARGET), 1);
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_ASPECT), 2);
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_OPERATOR), 3);
        PickCombo(hDlg, IDC_INFL_ASPECT, 0);
        // Closing the dialog by its window counts as Cancel, so the aspect picked above is
        // dropped.
        SendMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_INFL_VALUE, "3");
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLTYPE_INFL, LBN_DBLCLK);
    EXPECT_EQ(ListRow(Item(IDC_DBSKILLTYPE_INFL), 0), "水 に対して ダメージ × 2");
    EXPECT_EQ(lpDbSkillTypePage->m_InflList.m_nLastOp, LIST_OP_EDIT);
    Command(IDC_DBSKILLTYPE_EDIT, BN_CLICKED);
    EXPECT_EQ(ListRow(Item(IDC_DBSKILLTYPE_INFL), 0), "水 に対して ダメージ × 3");
    EXPECT_EQ(WorkInfl(1)[0].m_nValue, 3);
    // The separator row opens nothing.
    SelectRow(IDC_DBSKILLTYPE_INFL, 1);
    Command(IDC_DBSKILLTYPE_EDIT, BN_CLICKED);
    // Two dialogs were opened before, by the double click and by the button; an unchanged count
    // shows that the separator opened none.
    EXPECT_EQ(g_DialogTemplates.size(), 2u);
}

TEST_F(DbSkillTypeWindowTest, TheDialogOffersOnlyTheTypesTheProjectTableHolds)
{
    OpenPage();
    // The new type exists only in the working copy until Apply. The list shows 3 types at once,
    // while the dialog, which fills its targets from the project table, still offers 2.
    Command(IDC_DBSKILLTYPE_NEW, BN_CLICKED);
    TypeText(IDC_DBSKILLTYPE_NAME, "風");
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_LIST).size(), 4u);
    SelectRow(IDC_DBSKILLTYPE_LIST, 0);
    int nOffered = 0;
    std::string strLast;
    // Captures locals by reference, which holds because both queued steps run inside Command,
    // before the test returns.
    auto fnLook = [&](HWND hDlg) {
        nOffered = ComboCount(hDlg, IDC_INFL_TARGET);
        strLast = ComboText(hDlg, IDC_INFL_TARGET, nOffered - 1);
        PressCancel(hDlg);
    };
    g_DialogSteps.push_back(fnLook);
    Command(IDC_DBSKILLTYPE_EDIT, BN_CLICKED);
    EXPECT_EQ(nOffered, 2);
    EXPECT_EQ(strLast, "002 水");
    Apply();
    g_DialogSteps.push_back(fnLook);
    Command(IDC_DBSKILLTYPE_EDIT, BN_CLICKED);
    EXPECT_EQ(nOffered, 3);
    EXPECT_EQ(strLast, "003 風");
}

TEST_F(DbSkillTypeWindowTest, TypesRemovedAndAppliedTakeTheInfluencesOnThemAlong)
{
    OpenPage();
    g_nCountAnswer = 1;
    Command(IDC_DBSKILLTYPE_COUNT, BN_CLICKED);
    Apply();
    // Apply also removes the influence on the dropped type 2 from the working copy and the open
    // list, not just from the file.
    EXPECT_TRUE(WorkInfl(1).empty());
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL), (std::vector<std::string>{SEPARATOR}));
}

// The project's table shorter than the working copy expects: the row shows
// no name, and the dialog shows no target and keeps it rather than making it type 0.
TEST_F(DbSkillTypeWindowTest, AnInfluenceAimedPastTheProjectTableReadsWithoutAName)
{
    OpenPage();
    // Shrinks the project table behind the open page: it now holds type 1 alone, while the working
    // copy still has type 2 and an influence aimed at it.
    Database.m_vecCompatiType.resize(2);
    SelectRow(IDC_DBSKILLTYPE_LIST, 0);
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL), (std::vector<std::string>{" に対して ダメージ × 2", SEPARATOR}));
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ComboCount(hDlg, IDC_INFL_TARGET), 1);
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_TARGET), -1);
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLTYPE_EDIT, BN_CLICKED);
    EXPECT_EQ(WorkInfl(1)[0].m_nTargetType, 2);
}

TEST_F(DbSkillTypeWindowTest, CodesWithoutAnItemAreKeptByTheDialog)
{
    cInfl infl;
    infl.m_nAspect = 7;
    infl.m_nOperator = 9;
    infl.m_nValue = 4;
    // Set before OpenPage, so that the working copy takes over the codes.
    Database.m_vecCompatiType[2].m_vecInfl.assign(1, infl);
    OpenPage();
    SelectRow(IDC_DBSKILLTYPE_LIST, 1);
    // Both names come out empty and only the spaces around them remain, three in a row before the
    // 4.
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_INFL), (std::vector<std::string>{"炎 に対して   4", SEPARATOR}));
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_ASPECT), -1);
        EXPECT_EQ(ComboSel(hDlg, IDC_INFL_OPERATOR), -1);
        SetDlgItemTextA(hDlg, IDC_INFL_VALUE, "6");
        PressOk(hDlg);
    });
    Command(IDC_DBSKILLTYPE_EDIT, BN_CLICKED);
    const cInfl& edited = WorkInfl(2)[0];
    // A combo without a selection leaves the stored code alone on OK, so changing the value does
    // not reset the other fields.
    EXPECT_EQ(edited.m_nAspect, 7);
    EXPECT_EQ(edited.m_nOperator, 9);
    EXPECT_EQ(edited.m_nValue, 6);
}

TEST_F(DbSkillTypeWindowTest, ANameAndAClearReachTheFileAtApply)
{
    OpenPage();
    TypeText(IDC_DBSKILLTYPE_NAME, "火炎");
    EXPECT_EQ(Rows(IDC_DBSKILLTYPE_LIST)[0], "1 火炎");
    // Typing renames the list row at once, but the project table keeps the old name until Apply.
    EXPECT_EQ(Database.m_vecCompatiType[1].m_szName, "炎");
    SelectRow(IDC_DBSKILLTYPE_LIST, 1);
    Command(IDC_DBSKILLTYPE_CLEAR, BN_CLICKED);
    Apply();
    VECTOR_CLASS<cCompatiType> v = ReadFile();
    // Clear empties type 2 but keeps its entry, so the table stays at 3 and no later type would be
    // renumbered.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].m_szName, "火炎");
    EXPECT_EQ(v[1].m_vecInfl.size(), 1u);
    EXPECT_EQ(v[2].m_szName, "");
}

}  // namespace

}  // namespace dbskilltype_gui_test
