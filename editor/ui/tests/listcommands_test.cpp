// Tests of the record list commands without a window: a table of commands on small lists, cut and paste, two lists of one record type, insert with an editor, load and store, and the key mapping.
#include "editor/ui/ListCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ui/tests/list_test_record.h"

namespace listcommands_test {

namespace {

// Raised by CountBeep, which SetUp installs as the beep hook, and set back to zero for each test.
// The tests read it to tell a command that was refused with a beep from one that returned 0
// silently.
int g_nBeeps = 0;
void CountBeep()
{
    ++g_nBeeps;
}

// A list over its own data vector and edit buffer.
struct TEST_LIST
{
    // The list is bound to the addresses of this object's own vData and edit, so a copied
    // TEST_LIST would have a list that still works on the original's records. The letters are
    // turned into records before the body runs, so BindData already sees the full vector.
    TEST_LIST(const char* szItems, int nMin, int nMax, int nStart = 0, int bMulti = 1, bool bEdit = true)
        : vData(MakeListItems(szItems))
    {
        // No source vector is set, so the commands change vData directly and the tests can read
        // their effect there without a store.
        LIST_SETUP<cListTestItem> setup{};
        setup.nKind = 1;
        setup.bMultiSel = bMulti;
        setup.lpData = &vData;
        setup.lpEditData = bEdit ? &edit : nullptr;
        setup.bNumbering = 1;
        setup.nMinNum = nMin;
        setup.nMaxNum = nMax;
        // The element that row 0 shows. With "ZAB" and nStart 1, row 0 is A and row 1 is B, while
        // Z stays in vData without a row.
        setup.nStartIdx = nStart;
        setup.bExtraRow = 1;
        list.BindData(setup);
    }
    // Current row nCur as the owner's selection change leaves it; in
    // multi-selection the rows of szRows ("02") are flagged too.
    void Select(int nCur, const char* szRows = "")
    {
        // The order matters: SelectOnly drops the flags of an earlier call, then the further rows
        // are flagged, and TakeCurrentRow comes last so that edit holds the record of nCur. Each
        // character of szRows is one digit, so only rows 0 to 9 can be flagged, and they are row
        // numbers, not element indices.
        list.SelectOnly(nCur, 0);
        for (const char* lp = szRows; *lp; ++lp)
            list.m_vSelFlag.At(*lp - '0') = 1;
        list.TakeCurrentRow();
    }
    // Since ListItemLetter gives '?' for a record whose name, power and level do not match,
    // comparing this string also checks that no field was lost on the way.
    std::string Letters() const { return ListItemLetters(vData); }

    VECTOR_CLASS<cListTestItem> vData;
    cListTestItem edit;
    LIST_DATA_CLASS<cListTestItem> list;
};

// Base of the tests that run list commands. It swaps the beep for a counter during the test and
// puts the previous hook back afterwards, so tests outside this fixture keep their own hook.
class ListCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is cleared once per test, not per list, so a test that loops over several
        // lists sees the sum of their beeps.
        g_nBeeps = 0;
        m_pfnOldBeep = SetListBeepHook(&CountBeep);
    }
    void TearDown() override { SetListBeepHook(m_pfnOldBeep); }
    LIST_BEEP_HOOK m_pfnOldBeep = nullptr;
};

// ---------------------------------------------------------------------------
// The table: one command on a small list with the extra row
// ---------------------------------------------------------------------------

constexpr int OP_SETCOUNT = 100;

// One row of the table below. The rows are filled by position, so the order of the fields here is
// the order of the columns; a field added in the middle shifts the meaning of all values behind
// it.
struct COMMAND_CASE
{
    const char* szName;
    const char* szItems;  // letters; '.' a default record
    int nMin, nMax, nStart, bMulti;
    int nCur;             // current row
    const char* szFlags;  // further flagged rows (multi-selection)
    const char* szClip;   // the list's clipboard before the command
    int nOp;              // LIST_OP, or OP_SETCOUNT with nArg
    int nArg;
    int nResult;
    const char* szAfter;  // the data afterwards
    int nBeeps;
    int nCurAfter;        // GetCurIndex afterwards
    char cEdit;           // the edit buffer's letter afterwards
    const char* szClipAfter;
};

// Rows count from nStart, and so do the limits: "ZA" with start 1 and maximum 2 shows one record
// and may append, "ZAB" shows two and may not. A paste is taken whole or not at all: 3 + 2 records
// fit a maximum of 5, 3 + 3 do not fit 4 and nothing is inserted. Deleting rows 0 and 3 of "ABCDE"
// leaves "BCE", and the current row becomes 3 - 1 = 2, still E's neighbourhood.
const COMMAND_CASE s_Commands[] = {
    // paste
    {"PasteOnRow0InsertsBeforeTheFirst", "ABC", 0, 9, 0, 1, 0, "", "XY", LIST_OP_PASTE, 0, 1, "XYABC", 0, 0, 'X', "XY"},
    {"PasteOnTheExtraRowAppends", "ABC", 0, 9, 0, 1, 3, "", "XY", LIST_OP_PASTE, 0, 1, "ABCXY", 0, 3, 'X', "XY"},
    {"PasteBetweenRows", "ABC", 0, 9, 0, 1, 2, "", "XY", LIST_OP_PASTE, 0, 1, "ABXYC", 0, 2, 'X', "XY"},
    {"PasteThatFillsTheListExactly", "ABC", 0, 5, 0, 1, 0, "", "XY", LIST_OP_PASTE, 0, 1, "XYABC", 0, 0, 'X', "XY"},
    {"PastePastTheMaximumIsRefused", "ABC", 0, 4, 0, 1, 0, "", "XYZ", LIST_OP_PASTE, 0, 0, "ABC", 1, 0, 'A', "XYZ"},
    {"PasteAtTheMaximumIsRefused", "ABC", 0, 3, 0, 1, 1, "", "", LIST_OP_PASTE, 0, 0, "ABC", 1, 1, 'B', ""},
    {"PasteOfAnEmptyClipboardInsertsNothing", "ABC", 0, 9, 0, 1, 1, "", "", LIST_OP_PASTE, 0, 1, "ABC", 0, 1, 'B',
     ""},
    {"PasteSingleSelection", "ABC", 0, 9, 0, 0, 1, "", "X", LIST_OP_PASTE, 0, 1, "AXBC", 0, 1, 'X', "X"},
    // copy
    {"CopyTakesTheFlaggedRowsInOrder", "ABCD", 0, 9, 0, 1, 3, "1", "Z", LIST_OP_COPY, 0, 1, "ABCD", 0, 3, 'D', "BD"},
    {"CopyOfTheExtraRowEmptiesTheClipboard", "ABC", 0, 9, 0, 1, 3, "", "Z", LIST_OP_COPY, 0, 1, "ABC", 0, 3, '.',
     ""},
    {"CopySingleSelectionOnTheExtraRowIsRefused", "ABC", 0, 9, 0, 0, 3, "", "Z", LIST_OP_COPY, 0, 0, "ABC", 1, 3, '.',
     "Z"},
    // cut
    {"CutCopiesAndDeletes", "ABCD", 0, 9, 0, 1, 2, "0", "Z", LIST_OP_CUT, 0, 1, "BD", 0, 1, 'D', "AC"},
    {"CutAtTheMinimumKeepsTheRecords", "AB", 2, 9, 0, 1, 0, "", "Z", LIST_OP_CUT, 0, 0, "AB", 1, 0, 'A', "A"},
    // insert and append
    {"InsertBeforeTheCurrentRow", "ABC", 0, 9, 0, 1, 1, "", "", LIST_OP_INSERT, 0, 1, "A.BC", 0, 1, '.', ""},
    {"InsertOnTheExtraRowAddsAtTheEnd", "AB", 0, 9, 0, 1, 2, "", "", LIST_OP_INSERT, 0, 1, "AB.", 0, 2, '.', ""},
    {"InsertAtTheMaximumIsRefused", "ABC", 0, 3, 0, 1, 0, "", "", LIST_OP_INSERT, 0, 0, "ABC", 1, 0, 'A', ""},
    {"AppendAddsAtTheEndAndSelectsIt", "AB", 0, 9, 0, 1, 0, "1", "", LIST_OP_APPEND, 0, 1, "AB.", 0, 2, '.', ""},
    {"AppendAtTheMaximumIsRefused", "AB", 0, 2, 0, 1, 0, "", "", LIST_OP_APPEND, 0, 0, "AB", 1, 0, 'A', ""},
    {"AppendBehindAHiddenFirstRecord", "ZA", 1, 2, 1, 1, 0, "", "", LIST_OP_APPEND, 0, 1, "ZA.", 0, 1, '.', ""},
    {"AppendCountsOnlyShownRecords", "ZAB", 1, 2, 1, 1, 0, "", "", LIST_OP_APPEND, 0, 0, "ZAB", 1, 0, 'A', ""},
    // clear
    {"ClearResetsEveryFlaggedRecord", "ABC", 0, 9, 0, 1, 2, "0", "", LIST_OP_CLEAR, 0, 1, ".B.", 0, 2, '.', ""},
    {"ClearOfTheExtraRowChangesNothing", "AB", 0, 9, 0, 1, 2, "", "", LIST_OP_CLEAR, 0, 1, "AB", 0, 2, '.', ""},
    {"ClearSingleSelection", "AB", 0, 9, 0, 0, 1, "", "", LIST_OP_CLEAR, 0, 1, "A.", 0, 1, '.', ""},
    // delete
    {"DeleteFlaggedRowsKeepsTheCurrentRecord", "ABCDE", 0, 9, 0, 1, 3, "0", "", LIST_OP_DELETE, 0, 1, "BCE", 0, 2,
     'E', ""},
    {"DeleteAllStopsAtTheMinimum", "ABC", 1, 9, 0, 1, 0, "12", "", LIST_OP_DELETE, 0, 1, "C", 0, 0, 'C', ""},
    {"DeleteAtTheMinimumIsRefused", "AB", 2, 9, 0, 1, 0, "", "", LIST_OP_DELETE, 0, 0, "AB", 1, 0, 'A', ""},
    {"DeleteOfTheExtraRowAloneIsRefused", "AB", 0, 9, 0, 1, 2, "", "", LIST_OP_DELETE, 0, 0, "AB", 1, 2, '.', ""},
    {"DeleteOfTheLastRecordEmptiesTheEditBuffer", "A", 0, 9, 0, 1, 0, "", "", LIST_OP_DELETE, 0, 1, "", 0, 0, '.',
     ""},
    {"DeleteOfTheLastRowMovesToTheExtraRow", "ABC", 0, 9, 0, 1, 2, "", "", LIST_OP_DELETE, 0, 1, "AB", 0, 2, '.', ""},
    {"DeleteSingleLastRowSelectsTheRowAbove", "ABC", 0, 9, 0, 0, 2, "", "", LIST_OP_DELETE, 0, 1, "AB", 0, 1, 'B', ""},
    {"DeleteSingleOnlyRecordResetsTheBuffer", "A", 0, 9, 0, 0, 0, "", "", LIST_OP_DELETE, 0, 1, "", 0, 0, '.', ""},
    {"DeleteSingleExtraRowIsNotRefused", "AB", 0, 9, 0, 0, 2, "", "", LIST_OP_DELETE, 0, 1, "AB", 0, 2, '.', ""},
    {"DeleteBehindAHiddenFirstRecord", "ZABC", 1, 9, 1, 1, 0, "", "", LIST_OP_DELETE, 0, 1, "ZBC", 0, 0, 'B', ""},
    // the record count
    {"CountUpAddsDefaultRecords", "AB", 1, 9, 0, 1, 1, "", "", OP_SETCOUNT, 4, 1, "AB..", 0, 1, 'B', ""},
    {"CountDownPastTheCurrentRowSelectsRow0", "ABCD", 1, 9, 0, 1, 3, "", "", OP_SETCOUNT, 2, 1, "AB", 0, 0, 'A', ""},
    {"CountDownKeepsAnEarlierCurrentRow", "ABCD", 1, 9, 0, 1, 1, "", "", OP_SETCOUNT, 2, 1, "AB", 0, 1, 'B', ""},
    {"CountBelowTheMinimumIsRefused", "AB", 1, 9, 0, 1, 0, "", "", OP_SETCOUNT, 0, 0, "AB", 1, 0, 'A', ""},
    {"CountAboveTheMaximumIsRefused", "AB", 1, 5, 0, 1, 0, "", "", OP_SETCOUNT, 6, 0, "AB", 1, 0, 'A', ""},
    {"CountKeepsAHiddenFirstRecord", "ZABC", 1, 9, 1, 1, 2, "", "", OP_SETCOUNT, 1, 1, "ZA", 0, 0, 'A', ""},
    {"CountSingleSelection", "ABC", 0, 9, 0, 0, 2, "", "", OP_SETCOUNT, 1, 1, "A", 0, 0, 'A', ""},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ListCommandsTest.
class ListCommandTable : public ListCommandsTest, public testing::WithParamInterface<COMMAND_CASE>
{
};

// GoogleTest finds this overload by the namespace of the argument, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const COMMAND_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

TEST_P(ListCommandTable, ChangesTheRecordsAsTheLimitsAllow)
{
    const COMMAND_CASE& c = GetParam();
    TEST_LIST t(c.szItems, c.nMin, c.nMax, c.nStart, c.bMulti);
    t.Select(c.nCur, c.szFlags);
    // The clipboard is filled directly, without Copy, so that a case can start with records that
    // are not in the list and the last check can tell whether the command replaced them.
    t.list.m_vClipData = MakeListItems(c.szClip);
    VECTOR_CLASS<cListTestItem> vBefore = t.vData;
    // OP_SETCOUNT is a marker of this table and never reaches RunCommand; the count change needs
    // an argument, which goes to SetDataCount.
    int nResult = c.nOp == OP_SETCOUNT ? t.list.SetDataCount(c.nArg) : t.list.RunCommand(c.nOp);
    EXPECT_EQ(nResult, c.nResult);
    EXPECT_EQ(t.Letters(), c.szAfter);
    EXPECT_EQ(g_nBeeps, c.nBeeps);
    EXPECT_EQ(t.list.GetCurIndex(), c.nCurAfter);
    // The edit buffer must follow the current row after the command: the first pasted record after
    // a paste, the record that moved up after a delete, a default record on the extra row.
    EXPECT_EQ(ListItemLetter(t.edit), c.cEdit);
    EXPECT_EQ(ListItemLetters(t.list.m_vClipData), c.szClipAfter);
    // A result of 0 must leave the number of records alone. Cut is left out here; its refusal at
    // the minimum still replaces the clipboard, "Z" becoming "A", while szAfter checks that the
    // records stay.
    if (!nResult && c.nOp != LIST_OP_CUT) {
        EXPECT_EQ(t.vData.size(), vBefore.size());
    }
}

// The case name becomes part of the test name, so each szName must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, ListCommandTable, testing::ValuesIn(s_Commands),
                         [](const testing::TestParamInfo<COMMAND_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

TEST_F(ListCommandsTest, CutThenPasteElsewhereMovesTheRecordWithEveryField)
{
    // B is cut from row 1, leaving "ACD". Pasting at row 2 puts it before D, giving "ACBD", and
    // the current row stays 2, now on the pasted B. The second paste therefore goes before that B
    // and gives "ACBBD".
    TEST_LIST t("ABCD", 1, 9);
    t.Select(1);
    ASSERT_EQ(t.list.Cut(), 1);
    EXPECT_EQ(t.list.m_nLastOp, LIST_OP_CUT);
    EXPECT_EQ(t.Letters(), "ACD");
    t.Select(2);  // D
    ASSERT_EQ(t.list.RunCommand(LIST_OP_PASTE), 1);
    EXPECT_EQ(t.list.m_nLastOp, LIST_OP_PASTE);
    ASSERT_EQ(t.Letters(), "ACBD");
    EXPECT_EQ(t.vData[2].m_szName, "B");
    // B stands for power ('B' - 'A' + 1) * 10 = 20 and level 2. The fields are compared one by one
    // so that a failure names the one that was not carried over.
    EXPECT_EQ(t.vData[2].m_nPower, 20);
    EXPECT_EQ(t.vData[2].m_nLevel, 2);
    // The clipboard stays for another paste.
    ASSERT_EQ(t.list.RunCommand(LIST_OP_PASTE), 1);
    EXPECT_EQ(t.Letters(), "ACBBD");
}

TEST_F(ListCommandsTest, RecordsCopiedInOneListPasteIntoAnotherOfTheSameType)
{
    TEST_LIST first("ABC", 0, 9);
    TEST_LIST second("XY", 0, 9);
    first.Select(2, "0");
    ASSERT_EQ(first.list.Copy(), 1);
    // Each list keeps its own clipboard: the second one has nothing to paste.
    second.Select(1);
    // Pasting an empty clipboard counts as success, so a result of 1 does not mean that the list
    // changed.
    ASSERT_EQ(second.list.RunCommand(LIST_OP_PASTE), 1);
    EXPECT_EQ(second.Letters(), "XY");
    // The owner hands the first list's records over.
    ASSERT_EQ(second.list.Paste(&first.list.GetClipboard()), 1);
    // Rows 0 and 2 of the first list, A and C, arrive in list order before row 1 of the second
    // one. The current row stays 1, so its edit buffer holds A.
    ASSERT_EQ(second.Letters(), "XACY");
    EXPECT_EQ(second.vData[1].m_nPower, 10);
    EXPECT_EQ(second.vData[2].m_nPower, 30);
    EXPECT_EQ(second.vData[2].m_nLevel, 2);
    EXPECT_EQ(ListItemLetter(second.edit), 'A');
    // The records are copies: changing them leaves the first list alone.
    second.vData[1].m_nPower = 99;
    EXPECT_EQ(first.vData[0].m_nPower, 10);
    // Owners can also fill a list's clipboard with one record.
    second.list.SetClipboard(first.vData[1]);
    EXPECT_EQ(ListItemLetters(second.list.GetClipboard()), "B");
    EXPECT_EQ(second.list.HasClipboard(), 1);
}

TEST_F(ListCommandsTest, PasteOfTheListIntoItselfDoublesIt)
{
    // The pasted vector is the very one that grows. A paste that read it while inserting could
    // meet its own additions or records that had moved; "ABAB" needs the two original records. Row
    // 2 is the extra row, so they go to the end.
    TEST_LIST t("AB", 0, 9);
    t.Select(2);
    ASSERT_EQ(t.list.Paste(&t.vData), 1);
    EXPECT_EQ(t.Letters(), "ABAB");
}

TEST_F(ListCommandsTest, CountChangesUpThenDown)
{
    // The maximum itself is allowed, so 5 of 5 succeeds and C on row 2 stays current. Going down
    // to 1 removes that row, and the selection falls back to row 0 with A loaded. Only the last
    // call, 6 of 5, beeps.
    TEST_LIST t("ABC", 1, 5);
    t.Select(2);
    ASSERT_EQ(t.list.SetDataCount(5), 1);
    EXPECT_EQ(t.Letters(), "ABC..");
    EXPECT_EQ(ListItemLetter(t.edit), 'C');
    ASSERT_EQ(t.list.SetDataCount(1), 1);
    EXPECT_EQ(t.Letters(), "A");
    EXPECT_EQ(t.list.GetCurIndex(), 0);
    EXPECT_EQ(ListItemLetter(t.edit), 'A');
    EXPECT_EQ(t.list.SetDataCount(6), 0);
    EXPECT_EQ(g_nBeeps, 1);
    EXPECT_EQ(t.Letters(), "A");
}

TEST_F(ListCommandsTest, InsertAndEditRefusedAtTheMaximumReportsFailure)
{
    // The list is full with 2 of 2 records. The limit must be checked before the editor is called,
    // or the user would fill in a record that cannot be stored; nEdits staying 0 proves that
    // order.
    TEST_LIST t("AB", 0, 2);
    int nEdits = 0;
    EXPECT_EQ(t.list.InsertAndEdit([&](cListTestItem&) { return ++nEdits; }), 0);
    EXPECT_EQ(nEdits, 0);
    EXPECT_EQ(g_nBeeps, 1);
    EXPECT_EQ(t.Letters(), "AB");
}

TEST_F(ListCommandsTest, InsertAndEditCancelledLeavesTheListAsItWas)
{
    // An editor that returns 0 cancels. The record it had already renamed must not show up in the
    // list, and no beep sounds, which sets a cancel apart from a refusal at the maximum. The last
    // operation is still recorded as an insert.
    for (int bMulti = 0; bMulti <= 1; ++bMulti) {
        SCOPED_TRACE(bMulti ? "multi-selection" : "single selection");
        TEST_LIST t("AB", 0, 9, 0, bMulti);
        t.Select(1);
        EXPECT_EQ(t.list.InsertAndEdit([](cListTestItem& rec) {
            rec.m_szName = "N";
            return 0;
        }),
                  0);
        EXPECT_EQ(t.Letters(), "AB");
        EXPECT_EQ(t.list.m_nLastOp, LIST_OP_INSERT);
        EXPECT_EQ(g_nBeeps, 0);
    }
}

TEST_F(ListCommandsTest, InsertAndEditConfirmedSelectsTheRowAfterTheNewRecord)
{
    // N goes in before row 1 and the current row moves to 2, which is B again. A plain insert
    // command stays on the new record instead. Because of that step the next record O lands at row
    // 2, between N and B, so records entered one after another keep their order.
    TEST_LIST t("AB", 0, 9);
    t.Select(1);
    ASSERT_EQ(t.list.InsertAndEdit([](cListTestItem& rec) {
        rec = cListTestItem('N');
        return 1;
    }),
              1);
    EXPECT_EQ(t.Letters(), "ANB");
    EXPECT_EQ(t.list.GetCurIndex(), 2);
    EXPECT_EQ(ListItemLetter(t.edit), 'B');
    // The next insert goes after the new record.
    ASSERT_EQ(t.list.InsertAndEdit([](cListTestItem& rec) {
        rec = cListTestItem('O');
        return 1;
    }),
              1);
    EXPECT_EQ(t.Letters(), "ANOB");
}

TEST_F(ListCommandsTest, GetSelectedCopiesWithoutTouchingTheClipboard)
{
    TEST_LIST t("ABC", 0, 9);
    t.list.m_vClipData = MakeListItems("Z");
    t.Select(2, "0");
    // The target starts with a record of its own to show that GetSelected replaces the contents.
    // This also holds when it returns 0: with the extra row alone the vector is emptied, not left
    // with the earlier "AC".
    VECTOR_CLASS<cListTestItem> v = MakeListItems("Q");
    ASSERT_EQ(t.list.GetSelected(&v), 1);
    EXPECT_EQ(ListItemLetters(v), "AC");
    EXPECT_EQ(ListItemLetters(t.list.m_vClipData), "Z");
    t.Select(3);  // the extra row alone
    EXPECT_EQ(t.list.GetSelected(&v), 0);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(g_nBeeps, 0);
}

// A multi-selection list over a working copy of vSource, at least one record and at most nMax.
LIST_SETUP<cListTestItem> SourceSetup(VECTOR_CLASS<cListTestItem>& vSource, VECTOR_CLASS<cListTestItem>& vWork,
                                      cListTestItem& edit, int nMax)
{
    // The setup holds addresses of the caller's objects, so they have to outlive the list bound to
    // it. The callers declare the list after them, which destroys it first.
    LIST_SETUP<cListTestItem> setup{};
    setup.nKind = 1;
    setup.bMultiSel = 1;
    setup.lpSrcData = &vSource;
    setup.lpData = &vWork;
    setup.lpEditData = &edit;
    setup.nMinNum = 1;
    setup.nMaxNum = nMax;
    setup.bExtraRow = 1;
    return setup;
}

TEST_F(ListCommandsTest, WorkingCopyIsWrittenBackOnlyByStore)
{
    VECTOR_CLASS<cListTestItem> vSource = MakeListItems("ABCD");
    VECTOR_CLASS<cListTestItem> vWork;
    cListTestItem edit;
    LIST_DATA_CLASS<cListTestItem> list;
    ASSERT_EQ(list.BindData(SourceSetup(vSource, vWork, edit, 9)), 1);
    EXPECT_EQ(ListItemLetters(vWork), "ABCD");
    EXPECT_EQ(ListItemLetter(edit), 'A');
    list.SelectOnly(3, 1);
    // The delete shortens only vWork, to "ABC"; vSource keeps all four records until WriteToSource
    // copies the result back.
    ASSERT_EQ(list.Delete(-1, 0), 1);
    EXPECT_EQ(ListItemLetters(vSource), "ABCD");
    list.WriteToSource();
    EXPECT_EQ(ListItemLetters(vSource), "ABC");
    // A shorter source moves the current row onto the last record and loads it.
    vSource = MakeListItems("XY");
    // Row 2 is C in the working copy. After the reload to "XY" row 2 would be the extra row, yet
    // the current row goes to 1, so that a real record is in the edit buffer.
    list.SelectOnly(2, 1);
    list.ReloadFromSource();
    EXPECT_EQ(ListItemLetters(vWork), "XY");
    EXPECT_EQ(list.GetCurIndex(), 1);
    EXPECT_EQ(ListItemLetter(edit), 'Y');
}

// A list that reads its source in place until the first change.
struct SHARED_LIST
{
    // Sharing is switched on before BindData, since it is the binding that either fills vWork with
    // a copy or empties it. The old "Z" makes sure that an empty vWork afterwards comes from the
    // binding.
    SHARED_LIST() : vSource(MakeListItems("ABCD"))
    {
        vWork = MakeListItems("Z");  // what an earlier binding left
        list.ShareSourceUntilChanged();
        // The maximum of 5 leaves room for exactly one more record beside "ABCD", enough for the
        // append, insert and paste cases.
        list.BindData(SourceSetup(vSource, vWork, edit, 5));
    }
    VECTOR_CLASS<cListTestItem> vSource;
    VECTOR_CLASS<cListTestItem> vWork;
    cListTestItem edit;
    LIST_DATA_CLASS<cListTestItem> list;
};

// One way to change a shared list, together with its outcome. pfnChange is a plain function
// pointer, so the lambdas assigned to it cannot capture anything; they get the list and the edit
// buffer as arguments.
struct SHARE_CASE
{
    const char* szName;
    void (*pfnChange)(LIST_DATA_CLASS<cListTestItem>& list, cListTestItem& edit);
    const char* szWork;  // the working copy after the change
};

// Each change runs with row 0 current, so edit, clear, delete and cut hit A, and insert goes
// before it. For paste, Copy first takes A and Paste then puts it before row 0, giving "AABCD".
const SHARE_CASE SHARE_CASES[] = {
    {"edit", [](auto& l, auto& e) { e = cListTestItem('X'), l.ApplyCurrent(); }, "XBCD"},
    {"append", [](auto& l, auto&) { l.Append(); }, "ABCD."},
    {"insert", [](auto& l, auto&) { l.Insert(); }, ".ABCD"},
    {"clear", [](auto& l, auto&) { l.Clear(); }, ".BCD"},
    {"delete", [](auto& l, auto&) { l.Delete(-1, 0); }, "BCD"},
    {"cut", [](auto& l, auto&) { l.Cut(); }, "BCD"},
    {"paste", [](auto& l, auto&) { l.Copy(), l.Paste(&l.m_vClipData); }, "AABCD"},
    {"count", [](auto& l, auto&) { l.SetDataCount(2); }, "AB"},
};

TEST_F(ListCommandsTest, ASharedSourceIsCopiedAtTheFirstChangeOnly)
{
    for (const SHARE_CASE& c : SHARE_CASES) {
        SCOPED_TRACE(c.szName);
        // A new list for each case, because one change ends the sharing and would spoil the next
        // case.
        SHARED_LIST t;
        // Shown and selected, the records are the source's; the working copy was dropped.
        EXPECT_TRUE(t.list.IsSharingSource());
        EXPECT_TRUE(t.vWork.empty());
        EXPECT_EQ(t.list.Count(), 4);
        EXPECT_EQ(ListItemLetter(t.edit), 'A');
        // Moving the selection loads records into the edit buffer but changes none, so the list
        // must still read the source afterwards.
        t.list.SelectOnly(1, 1);
        t.list.SelectOnly(0, 1);
        EXPECT_TRUE(t.list.IsSharingSource());
        c.pfnChange(t.list, t.edit);
        EXPECT_FALSE(t.list.IsSharingSource());
        EXPECT_EQ(ListItemLetters(t.vWork), c.szWork);
        // The change went into the copy alone. If the list had changed the records before copying
        // them, the source would already differ here, ahead of WriteToSource.
        EXPECT_EQ(ListItemLetters(t.vSource), "ABCD");
        t.list.WriteToSource();
        EXPECT_EQ(ListItemLetters(t.vSource), c.szWork);
    }
}

TEST_F(ListCommandsTest, ARefusedCommandLeavesTheSourceShared)
{
    // Copying the source has to wait until a command is certain to change something. Each call
    // here ends without a change, through the extra row, a null clipboard or a limit, so vWork
    // must stay empty.
    SHARED_LIST t;
    t.list.SelectOnly(4, 1);  // the extra row: nothing to edit or delete
    EXPECT_EQ(t.list.ApplyCurrent(), 0);
    EXPECT_EQ(t.list.Delete(-1, 0), 0);
    EXPECT_EQ(t.list.Paste(nullptr), 1);  // nothing pasted
    EXPECT_EQ(t.list.SetDataCount(0), 0);  // below the minimum
    EXPECT_EQ(t.list.SetDataCount(9), 0);  // above it
    EXPECT_TRUE(t.list.IsSharingSource());
    EXPECT_TRUE(t.vWork.empty());
    EXPECT_EQ(ListItemLetters(t.vSource), "ABCD");
}

TEST_F(ListCommandsTest, AReloadSharesTheSourceAgainAndAnotherVectorIsCopied)
{
    SHARED_LIST t;
    // Row 0 is current after the binding, so A goes and the source becomes "BCD". The change ended
    // the sharing; the reload starts it again and drops the working copy.
    t.list.Delete(-1, 0);
    t.list.WriteToSource();
    t.list.ReloadFromSource();
    EXPECT_TRUE(t.list.IsSharingSource());
    EXPECT_TRUE(t.vWork.empty());
    EXPECT_EQ(t.list.Count(), 3);
    EXPECT_EQ(ListItemLetter(t.edit), 'B');
    // Another vector becomes the working copy; the source stays as it is.
    const VECTOR_CLASS<cListTestItem> vOther = MakeListItems("PQ");
    // Sharing applies only to the bound source. Records from any other vector are copied into
    // vWork, and a later WriteToSource replaces the source with them.
    t.list.ReloadFrom(&vOther);
    EXPECT_FALSE(t.list.IsSharingSource());
    EXPECT_EQ(ListItemLetters(t.vWork), "PQ");
    EXPECT_EQ(ListItemLetters(t.vSource), "BCD");
    t.list.WriteToSource();
    EXPECT_EQ(ListItemLetters(t.vSource), "PQ");
}

TEST_F(ListCommandsTest, AnotherVectorIsTakenLikeTheSource)
{
    VECTOR_CLASS<cListTestItem> vSource = MakeListItems("ABCD");
    VECTOR_CLASS<cListTestItem> vWork;
    cListTestItem edit;
    LIST_DATA_CLASS<cListTestItem> list;
    ASSERT_EQ(list.BindData(SourceSetup(vSource, vWork, edit, 9)), 1);
    // Row 1 stays current across the reload, so the edit buffer goes from B to Q, the record now
    // at that place. With row 3 current and only "XY" loaded, the row drops to 1, the last record.
    list.SelectOnly(1, 1);
    // The current row keeps its place and loads what the new vector holds there.
    const VECTOR_CLASS<cListTestItem> vOther = MakeListItems("PQRS");
    list.ReloadFrom(&vOther);
    EXPECT_EQ(ListItemLetters(vWork), "PQRS");
    EXPECT_EQ(ListItemLetters(vSource), "ABCD");
    EXPECT_EQ(ListItemLetter(edit), 'Q');
    // A shorter one moves the current row onto its last record.
    list.SelectOnly(3, 1);
    const VECTOR_CLASS<cListTestItem> vShort = MakeListItems("XY");
    list.ReloadFrom(&vShort);
    EXPECT_EQ(ListItemLetters(vWork), "XY");
    EXPECT_EQ(list.GetCurIndex(), 1);
    EXPECT_EQ(ListItemLetter(edit), 'Y');
}

TEST_F(ListCommandsTest, EditBufferGoesBackIntoTheCurrentRecord)
{
    TEST_LIST t("AB", 0, 9);
    t.Select(1);
    t.edit.m_szName = "Q";
    ASSERT_EQ(t.list.ApplyCurrent(), 1);
    // The name is compared on its own because the record now has the name Q with B's power of 20;
    // ListItemLetter would return '?' for it.
    EXPECT_EQ(t.vData[1].m_szName, "Q");
    t.Select(2);
    // On the extra row there is no record to load: the call returns 0 and the buffer becomes a
    // default record. ApplyCurrent then refuses to write, so typing there does not add a record.
    EXPECT_EQ(t.list.TakeCurrentRow(), 0);
    EXPECT_EQ(ListItemLetter(t.edit), '.');
    t.edit.m_szName = "R";
    EXPECT_EQ(t.list.ApplyCurrent(), 0);
    EXPECT_EQ(t.vData.size(), 2u);
}

TEST_F(ListCommandsTest, RowsAndIndicesWithAHiddenFirstRecord)
{
    // Five elements from start 1 give rows 0 to 3 for A to D and row 4 as the extra row. An
    // element index is the row plus 1, so row 1 is element 2, while the extra row has no element
    // and gives -1.
    TEST_LIST t("ZABCD", 1, 9, 1);
    EXPECT_EQ(t.list.RowCount(), 5);  // 4 data rows and the extra row
    EXPECT_EQ(t.list.IsExtraRow(4), 1);
    EXPECT_EQ(t.list.IsExtraRow(3), 0);
    EXPECT_EQ(ListItemLetter(t.edit), 'A');  // row 0 edits element 1
    t.Select(4);
    EXPECT_EQ(t.list.GetCurIndex(), 4);
    EXPECT_EQ(t.list.GetCurDataIndex(), -1);
    t.Select(1);
    EXPECT_EQ(t.list.GetCurDataIndex(), 2);
}

TEST_F(ListCommandsTest, NeighbourSelectionStopsAtTheEnds)
{
    TEST_LIST t("AB", 0, 9);
    // Both rows are flagged. SelectPrev at the top leaves everything as it is, including the flag
    // of row 1, but a real step to row 1 leaves just one row flagged. The extra row, 2, is the
    // lower end.
    t.Select(0, "1");
    t.list.SelectPrev(1);
    EXPECT_EQ(t.list.GetCurIndex(), 0);
    EXPECT_EQ(t.list.m_vSelFlag.At(1), 1);  // nothing moved, nothing cleared
    t.list.SelectNext(1);
    EXPECT_EQ(t.list.GetCurIndex(), 1);
    EXPECT_EQ(LIST_SELECTION::CountSelected(t.list.m_vSelFlag), 1);
    EXPECT_EQ(ListItemLetter(t.edit), 'B');
    t.list.SelectNext(0);  // the extra row
    EXPECT_EQ(t.list.GetCurIndex(), 2);
    t.list.SelectNext(0);
    EXPECT_EQ(t.list.GetCurIndex(), 2);
}

TEST_F(ListCommandsTest, SelectionIsDroppedOnlyWhereTheListAllowsIt)
{
    TEST_LIST t("AB", 1, 9);
    t.Select(1);
    t.list.ClearSelection();
    EXPECT_EQ(t.list.GetCurIndex(), 1);
    // While m_bNoSel is 0, ClearSelection has no effect and row 1 stays current. Once it is set,
    // the current row becomes -1 and no flag remains.
    t.list.m_bNoSel = 1;
    t.list.ClearSelection();
    EXPECT_EQ(t.list.GetCurIndex(), -1);
    EXPECT_EQ(LIST_SELECTION::CountSelected(t.list.m_vSelFlag), 0);
    // Without a current row paste is refused and insert goes to the top.
    t.list.m_vClipData = MakeListItems("X");
    // The refusal comes from the missing current row, not from a limit, as 2 + 1 records are well
    // below 9.
    EXPECT_EQ(t.list.RunCommand(LIST_OP_PASTE), 0);
    EXPECT_EQ(g_nBeeps, 1);
    EXPECT_EQ(t.list.Insert(), 1);
    EXPECT_EQ(t.Letters(), ".AB");
}

TEST_F(ListCommandsTest, NoCurrentRowIsForcedWithoutMinimumAndExtraRow)
{
    VECTOR_CLASS<cListTestItem> v;
    LIST_SETUP<cListTestItem> setup{};
    setup.nKind = 1;
    setup.bMultiSel = 1;
    setup.lpData = &v;
    setup.nMaxNum = 9;
    LIST_DATA_CLASS<cListTestItem> list;
    list.BindData(setup);
    // With a minimum of 0 and no extra row the list may have no row at all, so having no selection
    // must be allowed. The value is worked out at each binding: a minimum of 1 sets it back to 0.
    EXPECT_EQ(list.m_bNoSel, 1);
    setup.nMinNum = 1;
    list.BindData(setup);
    EXPECT_EQ(list.m_bNoSel, 0);
}

TEST_F(ListCommandsTest, AListOfAnotherContainerKindChangesNothing)
{
    VECTOR_CLASS<cListTestItem> v = MakeListItems("AB");
    LIST_SETUP<cListTestItem> setup{};
    setup.nKind = 0;
    setup.bMultiSel = 1;
    setup.lpData = &v;
    setup.nMaxNum = 9;
    setup.bExtraRow = 1;
    LIST_DATA_CLASS<cListTestItem> list;
    EXPECT_EQ(list.BindData(setup), 0);
    // The loop relies on the operation values being consecutive from cut to delete. The operation
    // is added to the message, as otherwise a failure would not tell which one it was.
    for (int nOp = LIST_OP_CUT; nOp <= LIST_OP_DELETE; ++nOp)
        EXPECT_EQ(list.RunCommand(nOp), 0) << nOp;
    EXPECT_EQ(list.SetDataCount(1), 0);
    EXPECT_EQ(ListItemLetters(v), "AB");
}

TEST_F(ListCommandsTest, ClearOfAnIntListSetsZero)
{
    VECTOR_CLASS<int> v = {0, 5, 6};
    LIST_SETUP<int> setup{};
    setup.nKind = 1;
    setup.bMultiSel = 1;
    setup.lpData = &v;
    setup.nMaxNum = 9;
    // Row 1 is element 2 here, so clearing it turns the 6 into 0 and leaves the 5 alone. For a
    // plain int the cleared value is zero, while a cleared record gets its default level of 1.
    setup.nStartIdx = 1;
    setup.bExtraRow = 1;
    LIST_DATA_CLASS<int> list;
    list.BindData(setup);
    list.SelectOnly(1, 0);
    ASSERT_EQ(list.Clear(), 1);
    EXPECT_EQ(v, (VECTOR_CLASS<int>{0, 5, 0}));
}

// ---------------------------------------------------------------------------
// Keys and command ids
// ---------------------------------------------------------------------------

struct KEY_CASE
{
    const char* szName;
    bool bDefaults;     // the default ids, else the table-of-records ids (no insert, no delete)
    WPARAM wKey;
    int bCtrl;
    std::vector<WORD> vSent;
};

const WORD s_TableIds[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 40082, 0, 40083, 0};

const KEY_CASE s_Keys[] = {
    {"CtrlXCuts", true, 'X', 1, {40030}},
    {"CtrlCCopies", true, 'C', 1, {40031}},
    {"CtrlVPastes", true, 'V', 1, {40032}},
    {"XWithoutCtrlSendsNothing", true, 'X', 0, {}},
    {"CtrlIAppendsThenInserts", true, 'I', 1, {40082, 40069}},
    {"DeleteOnlyDeletesWhenTheListDeletes", true, VK_DELETE, 0, {40034}},
    {"CtrlDeleteDeletesToo", true, VK_DELETE, 1, {40034}},
    {"DeleteClearsATable", false, VK_DELETE, 0, {40083}},
    {"CtrlIAppendsToATable", false, 'I', 1, {40082}},
    {"OtherKeysSendNothing", true, 'A', 1, {}},
};

// Only the key mapping is called, without a list, so the fixture does not need the beep counter.
class ListKeys : public testing::TestWithParam<KEY_CASE>
{
};

void PrintTo(const KEY_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

TEST_P(ListKeys, SendTheCommandsOfTheList)
{
    const KEY_CASE& c = GetParam();
    WORD wOut[LIST_COMMAND_COUNT] = {};
    // The function fills wOut and returns how many ids it wrote. Building the vector from that
    // count checks both the number and the order; n = 0 gives an empty vector.
    int n = GetListKeyCommands(c.bDefaults ? LIST_DEFAULT_ACCEL_IDS : s_TableIds, c.wKey, c.bCtrl, wOut);
    EXPECT_EQ(std::vector<WORD>(wOut, wOut + n), c.vSent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListKeys, testing::ValuesIn(s_Keys),
                         [](const testing::TestParamInfo<KEY_CASE>& info) { return std::string(info.param.szName); });

TEST(ListCommandIds, FindTheFirstEntryAndNeverZero)
{
    EXPECT_EQ(FindListCommand(LIST_DEFAULT_MENU_IDS, 40029), LIST_OP_DELETE);
    EXPECT_EQ(FindListCommand(LIST_DEFAULT_MENU_IDS, 40027), LIST_OP_CUT);
    // An operation missing from a table has the id 0 there. The search must not match that slot,
    // or a command id of 0 would run the append.
    EXPECT_EQ(FindListCommand(LIST_DEFAULT_MENU_IDS, 0), -1);  // the menu has no append
    // Menu and accelerator ids are separate sets: cut is 40027 in the menu but 40030 as an
    // accelerator, so each id must be looked up in its own table.
    EXPECT_EQ(FindListCommand(LIST_DEFAULT_ACCEL_IDS, 40027), -1);
    EXPECT_EQ(std::string(LIST_EXTRA_ROW_TEXT), std::string(64, '-'));
}

}  // namespace

}  // namespace listcommands_test
