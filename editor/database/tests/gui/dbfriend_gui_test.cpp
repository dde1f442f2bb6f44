// Window tests of the ally page: rows, the stat preview texts, control states, new and cleared allies, the learned skills with their dialog, and Apply.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbFriendPage.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_db_friend.h"
#include "resources/generated/ids_db_learnskill.h"

namespace dbfriend_gui_test {

using namespace dbunit_test;

namespace {

class DbFriendWindowTest : public DbUnitWindowTest
{
protected:
    // Ally 1 "アレス": class 1 at level 5 with two learned skills; ally 2
    // "ベラ" without a class.
    void OpenWithAllies()
    {
        // Three records give two allies: record 0 gets no row in the list, so row r of the page
        // stands for record r + 1.
        FriendTable.resize(3);
        cFriend& a = FriendTable[1];
        a.m_szName = "アレス";
        a.m_nClass = 1;
        a.m_nLevel = 5;
        // Random growth is off so that the previewed numbers follow from the level alone and can
        // be compared exactly.
        a.m_bRandomGrowth = 0;
        a.m_vecLearnSkill.resize(2);
        // The skill list number counts from 0 but the skill number counts from 1, so list 0 with
        // skill 2 is the second skill of the first list, shown as "斬-払い".
        a.m_vecLearnSkill[0].m_nSkillList = 0;
        a.m_vecLearnSkill[0].m_nSkill = 2;
        a.m_vecLearnSkill[0].m_nLevel = 3;
        a.m_vecLearnSkill[1].m_nSkillList = 1;
        a.m_vecLearnSkill[1].m_nSkill = 1;
        a.m_vecLearnSkill[1].m_nLevel = 12;
        FriendTable[2].m_szName = "ベラ";
        FriendTable[2].m_nClass = 0;
        Open(1);
        // ASSERT_ macros return from the enclosing function without a value, so a helper that uses
        // them has to be void.
        ASSERT_NE(lpDbFriendPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbFriendPage->m_hWnd);
    }
    // Text of the preview field for parameter k, 0 to 8. Numbers are padded on the left to three
    // characters, so expected values read "  7", " 50" and "100".
    std::string Game(int k) const { return ItemText(m_hPage, STAT_GAME_IDS[k]); }
    std::string Reference(int k) const { return ItemText(m_hPage, STAT_REF_IDS[k]); }

    // Index k names the same parameter here and in STAT_REF_IDS, so both arrays must keep the same
    // order. Listing the ids one by one avoids relying on consecutive resource numbers.
    static constexpr WORD STAT_GAME_IDS[9] = {IDC_DBUNIT_GAME1, IDC_DBUNIT_GAME2, IDC_DBUNIT_GAME3,
                                              IDC_DBUNIT_GAME4, IDC_DBUNIT_GAME5, IDC_DBUNIT_GAME6,
                                              IDC_DBUNIT_GAME7, IDC_DBUNIT_GAME8, IDC_DBUNIT_GAME9};
    static constexpr WORD STAT_REF_IDS[9] = {IDC_DBUNIT_REF1, IDC_DBUNIT_REF2, IDC_DBUNIT_REF3,
                                             IDC_DBUNIT_REF4, IDC_DBUNIT_REF5, IDC_DBUNIT_REF6,
                                             IDC_DBUNIT_REF7, IDC_DBUNIT_REF8, IDC_DBUNIT_REF9};
};

TEST_F(DbFriendWindowTest, ThePageShowsTheAlliesTheLearnedSkillsAndThePreview)
{
    OpenWithAllies();
    // The list has one row more than there are allies: a separator of 64 dashes closes it. The
    // number before each name is the record's index in the table.
    EXPECT_EQ(Rows(IDC_DBFRIEND_LIST), (std::vector<std::string>{"1 アレス", "2 ベラ", std::string(64, '-')}));
    // A row is made of the level, then the skill list's short text and the skill's name: list 0,
    // skill 2, level 3 gives "LV3 斬-払い".
    EXPECT_EQ(Rows(IDC_DBFRIEND_LEARN),
              (std::vector<std::string>{"LV3 斬-払い", "LV12 水-氷", std::string(64, '-')}));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_NAME), "アレス");
    // Class 1 at level 5, even growth: 10 + 4 x 10 = 50 in every parameter, both columns.
    for (int k = 0; k < 9; ++k) {
        // The streamed k tells which of the nine parameters failed.
        EXPECT_EQ(Game(k), " 50") << k;
        EXPECT_EQ(Reference(k), " 50") << k;
    }
}

TEST_F(DbFriendWindowTest, ThePreviewFollowsTheEditsAndARecordWithoutClassLeavesIt)
{
    OpenWithAllies();
    // Class 1 gains 10 a level from 10, so level 10 gives 10 + 9 x 10 = 100, which fills all three
    // places of the field.
    TypeText(IDC_DBUNIT_LEVEL, "10");
    EXPECT_EQ(Game(0), "100");
    // Own HP 7 without a final value: 7 at every level; the reference stays the class's.
    TypeText(IDC_DBUNIT_INIT1, "7");
    EXPECT_EQ(Game(0), "  7");
    EXPECT_EQ(Reference(0), "100");
    // The ally without a class keeps the texts of the last preview.
    SelectRow(IDC_DBFRIEND_LIST, 1);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_NAME), "ベラ");
    EXPECT_EQ(Game(0), "  7");
    // Parameter 1 had no value of its own, so its 100 is still the class's figure for ally 1 at
    // level 10, left standing after the change of row.
    EXPECT_EQ(Reference(1), "100");
    // Choosing a class (item 1 = class 2, limit 1) previews at once: 40 everywhere.
    PickCombo(m_hPage, IDC_DBUNIT_CLASS, 1);
    Pump();
    EXPECT_EQ(Game(0), " 40");
    EXPECT_EQ(Reference(8), " 40");
}

// Choosing another ally previews that ally, not the one shown before.
TEST_F(DbFriendWindowTest, AnotherAllyChosenInTheListIsPreviewed)
{
    // Both allies have a class here, unlike in OpenWithAllies, and their expected values differ
    // (50 and 40), so a preview of the wrong ally can't pass.
    FriendTable.resize(3);
    FriendTable[1].m_nClass = 1;
    FriendTable[1].m_nLevel = 5;
    FriendTable[1].m_bRandomGrowth = 0;
    FriendTable[2].m_nClass = 2;
    FriendTable[2].m_nLevel = 1;
    Open(1);
    // Class 1 at level 5, even growth: 10 + 4 x 10 = 50.
    EXPECT_EQ(Game(0), " 50");
    // Row 1 is record 2.
    SelectRow(IDC_DBFRIEND_LIST, 1);
    // Class 2 (limit 1) at level 1: its initial 40 in both columns.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(Game(k), " 40") << k;
        EXPECT_EQ(Reference(k), " 40") << k;
    }
    // Going back checks that the first ally is previewed anew and that the 40s of the second do
    // not stay.
    SelectRow(IDC_DBFRIEND_LIST, 0);
    EXPECT_EQ(Game(8), " 50");
}

TEST_F(DbFriendWindowTest, APageFirstShownOnARecordWithoutClassKeepsTheTemplateTexts)
{
    // Class 0 means no class, so opening on this record runs no preview at all.
    FriendTable[1].m_nClass = 0;
    Open(1);
    // "999999" is the text the controls have in the dialog template; seeing it proves that nothing
    // has been written to them yet. The first game field and the last reference field stand for
    // both columns.
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_GAME1), "999999");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBUNIT_REF9), "999999");
}

TEST_F(DbFriendWindowTest, TheRandomNameListAndTheGrowthTimingFollowTheirChecks)
{
    OpenWithAllies();
    // The check is set to both states, so the test does not depend on the state the ally was
    // opened with.
    Check(IDC_DBUNIT_RANDOMNAME, 0);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBFRIEND_NAMELIST)));
    Check(IDC_DBUNIT_RANDOMNAME, 1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBFRIEND_NAMELIST)));
    // The combo box holds the two name lists found here; the number chosen in a record need not be
    // one of them.
    EXPECT_EQ(SendMessageA(Item(IDC_DBFRIEND_NAMELIST), CB_GETCOUNT, 0, 0), 2);
    Check(IDC_DBUNIT_RANDOMGROWTH, 1);
    // The growth timing works the opposite way to the name list: it is enabled while its check is
    // off.
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBFRIEND_GROWTH)));
    Check(IDC_DBUNIT_RANDOMGROWTH, 0);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_DBFRIEND_GROWTH)));
    // The checks also write to the record, which holds the last state given to each: name on,
    // growth off.
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_bRandomName, 1);
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_bRandomGrowth, 0);
}

TEST_F(DbFriendWindowTest, ANewAllyHasItsSwitchesOnAndAClearedOneHasThemOff)
{
    OpenWithAllies();
    // New appends behind the last record, so with records 0 to 2 present the new ally gets index
    // 3.
    Command(IDC_DBUNIT_NEW, BN_CLICKED);
    ASSERT_EQ(lpDbFriendPage->Records().size(), 4u);
    // The reference is taken after New because a growing vector may move its records and leave
    // earlier references dangling.
    const cFriend& added = lpDbFriendPage->Records()[3];
    EXPECT_EQ(added.m_nClass, 1);
    EXPECT_EQ(added.m_nLevel, 1);
    for (int32_t bSwitch : {added.m_bRandomName, added.m_bRandomGrowth, added.m_bRandomSkill, added.m_bRegistered,
                            added.m_bHireAgain, added.m_bRegenerate})
        EXPECT_EQ(bSwitch, 1);
    // The one switch a new ally starts without, which is why it is missing from the loop above.
    EXPECT_EQ(added.m_bNoRelease, 0);

    // New has made the added ally current; without this selection Clear would act on record 3
    // instead of record 1.
    SelectRow(IDC_DBFRIEND_LIST, 0);
    Command(IDC_DBUNIT_CLEAR, BN_CLICKED);
    const cFriend& cleared = lpDbFriendPage->Records()[1];
    EXPECT_EQ(cleared.m_szName, "");
    // Clearing gives class 1, the same as a new ally, and not the 0 of a record without class.
    EXPECT_EQ(cleared.m_nClass, 1);
    EXPECT_TRUE(cleared.m_vecLearnSkill.empty());
    for (int32_t bSwitch : {cleared.m_bRandomName, cleared.m_bRandomGrowth, cleared.m_bRandomSkill,
                            cleared.m_bRegistered, cleared.m_bHireAgain, cleared.m_bRegenerate, cleared.m_bNoRelease})
        EXPECT_EQ(bSwitch, 0);
    // With no learned skills left, the separator is the only row.
    EXPECT_EQ(Rows(IDC_DBFRIEND_LEARN), (std::vector<std::string>{std::string(64, '-')}));
}

TEST_F(DbFriendWindowTest, InsertThenCancelLeavesTheLearnedSkillsAsTheyWere)
{
    OpenWithAllies();
    const std::vector<std::string> before = Rows(IDC_DBFRIEND_LEARN);
    // Queued before the command: the step runs while Command is still inside the dialog call, and
    // a step pushed afterwards would come too late.
    g_DialogSteps.push_back([](HWND hDlg) {
        PickCombo(hDlg, IDC_LEARNSKILL_SKILL, 2);
        PressCancel(hDlg);
    });
    Command(IDC_DBFRIEND_LEARN_INSERT, BN_CLICKED);
    // An empty queue shows that the step did run, so unchanged rows below mean a cancelled insert
    // and not a dialog that never opened.
    EXPECT_TRUE(g_DialogSteps.empty());
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_LEARNSKILL}));
    EXPECT_EQ(Rows(IDC_DBFRIEND_LEARN), before);
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill.size(), 2u);
}

TEST_F(DbFriendWindowTest, InsertThenOkKeepsTheEntryAndMakesTheRowAfterItCurrent)
{
    OpenWithAllies();
    // Insert puts the new entry in front of the selected row, so choosing row 1 places it between
    // the two existing skills.
    SelectRow(IDC_DBFRIEND_LEARN, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        // A new entry: skill list 0, skill 1, shown as the first items.
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_LEARNSKILL_LIST, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_LEARNSKILL_SKILL, CB_GETCURSEL, 0, 0), 0);
        // Item 2 is the third skill; the record counts skills from 1 and therefore gets 3.
        PickCombo(hDlg, IDC_LEARNSKILL_SKILL, 2);
        SetDlgItemTextA(hDlg, IDC_LEARNSKILL_LEVEL, "7");
        PressOk(hDlg);
    });
    Command(IDC_DBFRIEND_LEARN_INSERT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBFRIEND_LEARN),
              (std::vector<std::string>{"LV3 斬-払い", "LV7 斬-薙ぎ", "LV12 水-氷", std::string(64, '-')}));
    // The new entry took index 1 and pushed "LV12 水-氷" to 2, so the current row is still the skill
    // selected before the insert.
    EXPECT_EQ(lpDbFriendPage->m_LearnList.GetCurIndex(), 2);
    ASSERT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill.size(), 3u);
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill[1].m_nSkill, 3);
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill[1].m_nLevel, 7);
}

TEST_F(DbFriendWindowTest, AnotherSkillListRefillsTheSkillsAndFallsBackToTheFirst)
{
    OpenWithAllies();
    // Entry 0 is 剣技 skill 2; 魔法 has one skill only.
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_LEARNSKILL_SKILL, CB_GETCOUNT, 0, 0), 3);
        // Skill 2 is shown as item 1, the combo box counting from 0.
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_LEARNSKILL_SKILL, CB_GETCURSEL, 0, 0), 1);
        PickCombo(hDlg, IDC_LEARNSKILL_LIST, 1);
        // Picking another list must refill the skill box at once, while the dialog is open. Skill
        // 2 does not exist in a list of one, so the choice falls back to item 0, skill 1.
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_LEARNSKILL_SKILL, CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_LEARNSKILL_SKILL, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ItemText(hDlg, IDC_LEARNSKILL_SKILL), "001 水-氷");
        PressOk(hDlg);
    });
    Command(IDC_DBFRIEND_LEARN_EDIT, BN_CLICKED);
    // The level 3 is kept: changing the list affects only the list and the skill.
    EXPECT_EQ(ListRow(Item(IDC_DBFRIEND_LEARN), 0), "LV3 水-氷");
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill[0].m_nSkillList, 1);
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill[0].m_nSkill, 1);
}

TEST_F(DbFriendWindowTest, CancelInTheDialogLeavesTheEntryUnchanged)
{
    OpenWithAllies();
    g_DialogSteps.push_back([](HWND hDlg) {
        PickCombo(hDlg, IDC_LEARNSKILL_LIST, 1);
        SetDlgItemTextA(hDlg, IDC_LEARNSKILL_LEVEL, "50");
        // Closing the window counts as Cancel, although a list and a level have been changed by
        // then.
        SendMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    // A double click on a row opens the same dialog as the Edit button.
    Command(IDC_DBFRIEND_LEARN, LBN_DBLCLK);
    EXPECT_EQ(g_DialogTemplates.size(), 1u);
    EXPECT_EQ(ListRow(Item(IDC_DBFRIEND_LEARN), 0), "LV3 斬-払い");
    const cLearnSkill& learn = lpDbFriendPage->Records()[1].m_vecLearnSkill[0];
    EXPECT_EQ(learn.m_nSkillList, 0);
    EXPECT_EQ(learn.m_nLevel, 3);
}

TEST_F(DbFriendWindowTest, EditOnTheSeparatorRowOpensNothing)
{
    OpenWithAllies();
    // Two learned skills fill rows 0 and 1, so row 2 is the separator and has no entry behind it.
    SelectRow(IDC_DBFRIEND_LEARN, 2);
    Command(IDC_DBFRIEND_LEARN_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogTemplates.empty());
}

TEST_F(DbFriendWindowTest, DeleteRemovesTheSelectedLearnedSkills)
{
    OpenWithAllies();
    SelectRow(IDC_DBFRIEND_LEARN, 0);
    Command(IDC_DBFRIEND_LEARN_DELETE, BN_CLICKED);
    // The second skill moves up to row 0 and the separator stays last.
    EXPECT_EQ(Rows(IDC_DBFRIEND_LEARN), (std::vector<std::string>{"LV12 水-氷", std::string(64, '-')}));
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_vecLearnSkill.size(), 1u);
}

TEST_F(DbFriendWindowTest, TheRealDialogRunsModalAndOkStoresTheEntry)
{
    OpenWithAllies();
    // Takes out the runner that plays queued steps, so the command opens the real modal dialog.
    SetDbUnitDialogRunner(nullptr);
    // The timer fires inside the dialog's modal loop.
    static HWND s_hSeen = nullptr;
    // The variable is static because a lambda passed as a timer callback can't capture locals. It
    // would keep its value if the test were repeated in the same process, hence the reset.
    s_hSeen = nullptr;
    // A timer without a window is delivered through the message loop of its thread, and the
    // dialog's own modal loop dispatches it. That lets code run while Command is blocked.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR idEvent, DWORD) {
        // Timers repeat until killed; ending it first makes the callback run once.
        KillTimer(nullptr, idEvent);
        if (!lpLearnSkillDlg || !lpLearnSkillDlg->m_hWnd)
            return;
        s_hSeen = lpLearnSkillDlg->m_hWnd;
        SetDlgItemTextA(s_hSeen, IDC_LEARNSKILL_LEVEL, "9");
        // OK ends the modal loop, which lets Command return to the test.
        PressOk(s_hSeen);
    });
    Command(IDC_DBFRIEND_LEARN_EDIT, BN_CLICKED);
    EXPECT_NE(s_hSeen, nullptr);
    // The global pointer is set only while the dialog exists.
    EXPECT_EQ(lpLearnSkillDlg, nullptr);
    EXPECT_EQ(ListRow(Item(IDC_DBFRIEND_LEARN), 0), "LV9 斬-払い");
}

TEST_F(DbFriendWindowTest, AppliedAlliesAreInFriendDatNumberedByTheirPlaces)
{
    OpenWithAllies();
    TypeText(IDC_DBUNIT_NAME, "アレス改");
    Check(IDC_DBFRIEND_NORELEASE, 1);
    Command(IDC_DBUNIT_NEW, BN_CLICKED);
    // Goes to the added ally, since New has made it current.
    TypeText(IDC_DBUNIT_NAME, "新人");
    Apply();
    VECTOR_CLASS<cFriend> vFriend;
    ASSERT_EQ(LoadTableFile(vFriend, "data\\database\\Friend.dat"), 1);
    // Record 0 is saved too: three records and the new one make four.
    ASSERT_EQ(vFriend.size(), 4u);
    EXPECT_EQ(vFriend[1].m_szName, "アレス改");
    EXPECT_EQ(vFriend[1].m_bNoRelease, 1);
    EXPECT_EQ(vFriend[1].m_vecLearnSkill.size(), 2u);
    EXPECT_EQ(vFriend[3].m_szName, "新人");
    // The file numbers each record by its index, record 0 included.
    for (size_t i = 0; i < vFriend.size(); ++i)
        EXPECT_EQ(vFriend[i].m_nNo, static_cast<int32_t>(i));
    // After Apply the page reloads from the saved table.
    EXPECT_EQ(Rows(IDC_DBFRIEND_LIST)[2], "3 新人");
}

// Typed the way a keyboard or an input method gives it, a Japanese name
// reaches the row, the record and Friend.dat in Shift-JIS, a double-byte
// character being one character, not its two bytes apart.
TEST_F(DbFriendWindowTest, AJapaneseNameTypedEitherWayIsStoredInShiftJis)
{
    OpenWithAllies();
    // Written as bytes so that the expected value does not depend on the encoding of this source:
    // 82 A0 and 82 A2 are the two characters in Shift-JIS.
    const std::string strName = "\x82\xa0\x82\xa2";  // "あい"
    // One result for each way of typing; both must give the same four bytes.
    EXPECT_EQ(TypeBothWays(IDC_DBUNIT_NAME, L"\u3042\u3044", strName.c_str()),
              (std::vector<std::string>{strName, strName}));
    EXPECT_EQ(Rows(IDC_DBFRIEND_LIST)[0], "1 " + strName);
    Apply();
    VECTOR_CLASS<cFriend> vFriend;
    ASSERT_EQ(LoadTableFile(vFriend, "data\\database\\Friend.dat"), 1);
    ASSERT_EQ(vFriend.size(), 3u);
    EXPECT_EQ(vFriend[1].m_szName, strName);
}

TEST_F(DbFriendWindowTest, ARandomNameListNotFoundHereIsKeptThroughEdits)
{
    // List 5 of the machine the ally was made on; two lists were found here.
    FriendTable.resize(2);
    // The value has no matching item in the combo box, which holds two lists here.
    FriendTable[1].m_nRandomNameSet = 5;
    Open(1);
    // -1 is CB_ERR, no item selected.
    EXPECT_EQ(SendMessageA(Item(IDC_DBFRIEND_NAMELIST), CB_GETCURSEL, 0, 0), -1);
    TypeText(IDC_DBUNIT_NAME, "名無し");
    Check(IDC_DBFRIEND_NORELEASE, 1);
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_szName, "名無し");
    // Both edits above store the ally again. The empty selection must not be written over the 5,
    // or the ally would lose its list merely by being edited on this machine.
    EXPECT_EQ(lpDbFriendPage->Records()[1].m_nRandomNameSet, 5);
}

}  // namespace

}  // namespace dbfriend_gui_test
