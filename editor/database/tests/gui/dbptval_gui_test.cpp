// Window tests of the party-variable page: rows and fields, the table guard, the common-variable combo and its renaming, and Apply into PartyVal.dat.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbPtValPage.h"
#include "foundation/DataFile.h"
#include "model/GValInfo.h"
#include "resources/generated/ids_db_ptval.h"

namespace dbptval_gui_test {

using namespace dbunit_test;

namespace {

// Drives the party-variable page through its real window and compares its controls, the tables in
// memory and the saved file. The fixture swaps in its own variable tables and a scripted answer
// for the rename prompt, then puts the old common variables and prompt back. Two paths are kept
// apart: field edits stay in the page until Apply writes them, while a rename goes straight into
// GValInfoTable and outlives Cancel.
constexpr int PAGE_PTVAL = 6;
const std::string SEPARATOR(64, '-');

// SetUp resets the count and g_bAnswerOk but not g_strAnswer, so a test that renames sets its own
// answer first.
int g_nAsked = 0;
int g_bAnswerOk = 1;
std::string g_strAnswer;
// Counts the call before anything else, so a cancelled prompt counts too; on cancel it returns 0
// and leaves *lpText untouched.
int AnswerText(DLG_CLASS*, std::string* lpText, int nMaxLength, const char* szCaption)
{
    ++g_nAsked;
    EXPECT_EQ(nMaxLength, 12);
    EXPECT_STREQ(szCaption, "変数名の入力");
    if (!g_bAnswerOk)
        return 0;
    *lpText = g_strAnswer;
    return 1;
}

// Party variables 1 "所持金" (variable 3, unit "G", 0 to 9999999 shown in
// the party window) and 2 "名声" (variable 5); 1000 common variables, 3 and
// 5 named.
class DbPtValWindowTest : public DbUnitWindowTest
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        m_vOldGVal = GValInfoTable;
        m_pfnOldAsker = SetDbPtValTextAsker(&AnswerText);
        g_nAsked = 0;
        g_bAnswerOk = 1;
        GValInfoTable.clear();
        GValInfoTable.resize(1000);
        GValInfoTable[3].m_szName = "お金";
        GValInfoTable[5].m_szName = "評判";
        VECTOR_CLASS<cPtVal>& v = Database.m_vecPtVal;
        v.clear();
        v.resize(3);
        v[1].m_szName = "所持金";
        v[1].m_szUnit = "G";
        v[1].m_nGValNo = 3;
        v[1].m_nMax = 999999;
        v[1].m_bShowStatus = 1;
        v[2].m_szName = "名声";
        v[2].m_nGValNo = 5;
    }
    void TearDown() override
    {
        // The base tears down first, while the scripted prompt and the test's variables are still
        // in place.
        DbUnitWindowTest::TearDown();
        SetDbPtValTextAsker(m_pfnOldAsker);
        GValInfoTable = m_vOldGVal;
    }
    void OpenPage()
    {
        Open(PAGE_PTVAL);
        // A failed ASSERT here leaves only OpenPage, not the calling test; it keeps the next line
        // from dereferencing null.
        ASSERT_NE(lpDbPtValPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbPtValPage->m_hWnd);
    }
    std::string ComboItem(int nId, int nItem) const
    {
        char sz[256] = "";
        // CB_GETLBTEXT takes no buffer size, so item texts must fit in 256 bytes with their
        // terminator.
        SendDlgItemMessageA(m_hPage, nId, CB_GETLBTEXT, nItem, reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    // Gives CB_ERR (-1) when nothing is selected.
    int ComboSel(int nId) const { return static_cast<int>(SendDlgItemMessageA(m_hPage, nId, CB_GETCURSEL, 0, 0)); }
    static VECTOR_CLASS<cPtVal> ReadFile()
    {
        VECTOR_CLASS<cPtVal> v;
        // Reads the file back from disk, so the checks see what Apply wrote rather than the table
        // in memory.
        EXPECT_EQ(LoadTableFile(v, "data\\database\\PartyVal.dat"), 1);
        return v;
    }

    VECTOR_CLASS<cGValInfo> m_vOldGVal;
    DBPTVAL_TEXT_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbPtValWindowTest, ThePageShowsTheVariablesFromRecordOneAndTheCommonVariables)
{
    OpenPage();
    EXPECT_EQ(Rows(IDC_DBPTVAL_LIST), (std::vector<std::string>{"1 所持金", "2 名声", SEPARATOR}));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_NAME), "所持金");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_UNIT), "G");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_MAX), "999999");
    EXPECT_EQ(SendMessageA(Item(IDC_DBPTVAL_STATUS), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Variables 1 to 999: variable 0 is never offered.
    EXPECT_EQ(SendMessageA(Item(IDC_DBPTVAL_GVAL), CB_GETCOUNT, 0, 0), 999);
    // Item i stands for variable i + 1, padded to three digits; an unnamed variable keeps the
    // space after its number. Variable 3 is therefore item 2 below.
    EXPECT_EQ(ComboItem(IDC_DBPTVAL_GVAL, 0), "001 ");
    EXPECT_EQ(ComboSel(IDC_DBPTVAL_GVAL), 2);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_GVAL), "003 お金");
    SelectRow(IDC_DBPTVAL_LIST, 1);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_GVAL), "005 評判");
}

TEST_F(DbPtValWindowTest, EditedFieldsReachPartyValDatWithBoundsAsEntered)
{
    OpenPage();
    TypeText(IDC_DBPTVAL_NAME, "ゴールド");
    TypeText(IDC_DBPTVAL_MIN, "500");
    TypeText(IDC_DBPTVAL_MAX, "-20");
    Check(IDC_DBPTVAL_SAVEDATA, 1);
    // Item 9 is common variable 10, the number expected in the file.
    PickCombo(m_hPage, IDC_DBPTVAL_GVAL, 9);
    Pump();
    EXPECT_EQ(Rows(IDC_DBPTVAL_LIST)[0], "1 ゴールド");
    // The row already shows the new name, but the table keeps the old one until Apply.
    EXPECT_EQ(Database.m_vecPtVal[1].m_szName, "所持金");
    // Appends record 3 and selects it, so the file holds four records, the unused record 0
    // included.
    Command(IDC_DBPTVAL_NEW, BN_CLICKED);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_GVAL), "001 ");
    Apply();
    VECTOR_CLASS<cPtVal> v = ReadFile();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].m_szName, "ゴールド");
    EXPECT_EQ(v[1].m_szUnit, "G");
    // A lower bound above the upper one is kept as entered.
    EXPECT_EQ(v[1].m_nMin, 500);
    EXPECT_EQ(v[1].m_nMax, -20);
    EXPECT_EQ(v[1].m_bShowSaveData, 1);
    EXPECT_EQ(v[1].m_nGValNo, 10);
    // A new variable: common variable 1, bounds 0 and 999999, both switches off.
    EXPECT_EQ(v[3].m_nGValNo, 1);
    EXPECT_EQ(v[3].m_nMin, 0);
    EXPECT_EQ(v[3].m_nMax, 999999);
    EXPECT_EQ(v[3].m_bShowStatus, 0);
}

TEST_F(DbPtValWindowTest, ATableOfFewerThanTwoRecordsIsFilledAndTheTabOpens)
{
    for (size_t nSize : {0u, 1u}) {
        Database.m_vecPtVal.clear();
        Database.m_vecPtVal.resize(nSize);
        // Each pass needs a newly opened page to meet the short table, so the sheet goes first,
        // then the stage editor, whose pointer is cleared after the delete.
        DeleteWnd(&lpDatabase);
        delete m_lpMain;
        m_lpMain = nullptr;
        Pump();
        OpenPage();
        // Both sizes end at two: record 0, which is not listed, and one blank record to show.
        EXPECT_EQ(Database.m_vecPtVal.size(), 2u) << nSize;
        EXPECT_EQ(Rows(IDC_DBPTVAL_LIST), (std::vector<std::string>{"1 ", SEPARATOR})) << nSize;
        EXPECT_EQ(ItemText(m_hPage, IDC_DBPTVAL_GVAL), "001 ") << nSize;
    }
}

TEST_F(DbPtValWindowTest, ARenamedCommonVariableShowsAtOnceAndSurvivesCancelOfTheSheet)
{
    OpenPage();
    // Row 1 is record 2, which uses variable 5, hence combo item 4 below.
    SelectRow(IDC_DBPTVAL_LIST, 1);
    g_strAnswer = "人気";
    Command(IDC_DBPTVAL_RENAME, BN_CLICKED);
    EXPECT_EQ(g_nAsked, 1);
    EXPECT_EQ(GValInfoTable[5].m_szName, "人気");
    EXPECT_EQ(ComboItem(IDC_DBPTVAL_GVAL, 4), "005 人気");
    EXPECT_EQ(ComboSel(IDC_DBPTVAL_GVAL), 4);
    // The rename is no edit of the records.
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    Pump();
    EXPECT_EQ(lpDatabase, nullptr);
    EXPECT_EQ(GValInfoTable[5].m_szName, "人気");
}

TEST_F(DbPtValWindowTest, ACancelledRenameChangesNothingAndNoChosenVariableBeeps)
{
    Database.m_vecPtVal[2].m_nGValNo = 0;  // no item stands for it
    OpenPage();
    g_bAnswerOk = 0;
    g_strAnswer = "人気";
    Command(IDC_DBPTVAL_RENAME, BN_CLICKED);
    EXPECT_EQ(GValInfoTable[3].m_szName, "お金");
    EXPECT_EQ(ComboItem(IDC_DBPTVAL_GVAL, 2), "003 お金");
    SelectRow(IDC_DBPTVAL_LIST, 1);
    EXPECT_EQ(ComboSel(IDC_DBPTVAL_GVAL), -1);
    // Zeroed here so that only the rename without a chosen variable is counted.
    s_nBeeps = 0;
    Command(IDC_DBPTVAL_RENAME, BN_CLICKED);
    // Still 1 from the cancelled rename: without a chosen variable the page beeps and never asks.
    EXPECT_EQ(g_nAsked, 1);
    EXPECT_EQ(s_nBeeps, 1);
}

}  // namespace

}  // namespace dbptval_gui_test
