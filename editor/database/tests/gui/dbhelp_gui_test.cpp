// Window tests of the help page and its text dialog: the table guard, the body list's insert, edit, delete and keys, the dialog's line and character limits, the symbol reference on a narrow or missing picture, and Apply into Help.dat.
#include "editor/database/tests/gui/DbPageFixture.h"
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbHelpPage.h"
#include "editor/database/DbTextDialog.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "foundation/DataFile.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_text.h"

namespace dbhelp_gui_test {

using namespace dbunit_test;

namespace {

// Page index handed to ShowPage; it has to match the help page's place in the sheet.
constexpr int PAGE_HELP = 13;
// Last row of the page's lists, so a list of n entries has n + 1 rows.
const std::string SEPARATOR(64, '-');

// Lines of n characters joined by line breaks.
std::string Lines(int nLines, const std::string& strLine)
{
    // The break goes in front of every line but the first: two lines of "ab" give "ab\r\nab", with
    // none at the end.
    std::string str;
    for (int i = 0; i < nLines; ++i)
        str += (i ? "\r\n" : "") + strLine;
    return str;
}

// The whole text of the dialog's body edit.
std::string BodyText(HWND hDlg)
{
    // The longest body tested, 29 lines of 39 characters with 28 breaks, takes 1187 bytes, so it
    // is read without being cut.
    char sz[8192] = "";
    GetDlgItemTextA(hDlg, IDC_TEXT_BODY, sz, sizeof(sz));
    return sz;
}

// Entries "基本" / "移動" (texts "歩く", "走る") and "基本" / "攻撃"
// (text "殴る"); a symbol picture of 64 x 32 pixels (eight symbols).
class DbHelpPageTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        // Runner and beep hook are global; the old ones are kept so that TearDown can put them
        // back for other tests.
        m_pfnOldRunner = SetDbUnitDialogRunner(&RunQueuedStep);
        m_pfnOldBeep = SetListBeepHook(&CountBeep);
        // The counter and the two queues outlive a single test, so each test starts by emptying
        // them.
        s_nBeeps = 0;
        g_DialogSteps.clear();
        g_DialogTemplates.clear();
        VECTOR_CLASS<cEdHelp>& v = Database.m_vecHelp;
        v.clear();
        v.resize(2);
        v[0].m_szParent = "基本";
        v[0].m_szHeading = "移動";
        v[0].m_vecText.resize(2);
        v[0].m_vecText[0].m_szText = "歩く";
        v[0].m_vecText[1].m_szText = "走る";
        v[1].m_szParent = "基本";
        v[1].m_szHeading = "攻撃";
        // Written without a resize because a new entry already holds one text.
        v[1].m_vecText[0].m_szText = "殴る";
        // Symbols are cells of 16 x 16, so 64 x 32 gives four in a row and two rows.
        graphic_test::MakeSheet(EditorPicture[EPIC_SYMBOL], 64, 32);
    }
    void TearDown() override
    {
        DbPageWindowTest::TearDown();
        // The picture is global as well and would otherwise stay loaded for later tests.
        EditorPicture[EPIC_SYMBOL].Release();
        SetDbUnitDialogRunner(m_pfnOldRunner);
        SetListBeepHook(m_pfnOldBeep);
    }
    void OpenPage()
    {
        SaveFiles();
        OpenSheet();
        ShowPage(PAGE_HELP);
        ASSERT_NE(lpDbHelpPage, nullptr);
    }
    std::vector<std::string> Texts() const
    {
        // Includes the separator row, so expected lists end with SEPARATOR.
        std::vector<std::string> v;
        // Rows gives a count in this fixture, not the row texts as in the ally tests.
        for (int i = 0; i < Rows(IDC_DBHELP_TEXTS); ++i)
            v.push_back(Row(IDC_DBHELP_TEXTS, i));
        return v;
    }
    // Static, because the hook is a plain function pointer and has no object to call.
    static void CountBeep() { ++s_nBeeps; }
    static inline int s_nBeeps = 0;

    DBUNIT_DIALOG_RUNNER m_pfnOldRunner = nullptr;
    LIST_BEEP_HOOK m_pfnOldBeep = nullptr;
};

TEST_F(DbHelpPageTest, AnEmptyHelpTableShowsOneEntryWithOneEmptyText)
{
    Database.m_vecHelp.clear();
    SaveFiles();
    OpenSheet();
    // The entry is added when the sheet opens, before the help page is shown, so the page never
    // meets an empty table.
    ASSERT_EQ(Database.m_vecHelp.size(), 1u);
    ShowPage(PAGE_HELP);
    EXPECT_EQ(Rows(IDC_DBHELP_LIST), 2);
    // Number and blank, with an empty heading behind them.
    EXPECT_EQ(Row(IDC_DBHELP_LIST, 0), "1 ");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 ", SEPARATOR}));
}

TEST_F(DbHelpPageTest, EntriesShowTheirHeadingsAndTheirTexts)
{
    OpenPage();
    // Entry 0 is shown as number 1; unlike the ally table, this one has no hidden first record.
    EXPECT_EQ(Row(IDC_DBHELP_LIST, 0), "1 移動");
    EXPECT_EQ(Row(IDC_DBHELP_LIST, 1), "2 攻撃");
    EXPECT_EQ(Text(IDC_DBHELP_PARENT), "基本");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 歩く", "2 走る", SEPARATOR}));
    SelectRow(IDC_DBHELP_LIST, 1);
    EXPECT_EQ(Text(IDC_DBHELP_HEADING), "攻撃");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 殴る", SEPARATOR}));
}

TEST_F(DbHelpPageTest, InsertThenCancelLeavesTheTextsAndOkKeepsTheNewOne)
{
    OpenPage();
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_TEXT_BODY, "消えるはず");
        PressCancel(hDlg);
    });
    Command(IDC_DBHELP_INSERT, BN_CLICKED);
    EXPECT_EQ(g_DialogTemplates.size(), 1u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 歩く", "2 走る", SEPARATOR}));
    // The page's working copy is checked besides the rows, as a cancelled text could linger there
    // unseen.
    EXPECT_EQ(lpDbHelpPage->m_vecWork[0].m_vecText.size(), 2u);
    // The new text goes in front of the selected row, here between the two.
    SelectRow(IDC_DBHELP_TEXTS, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ItemText(hDlg, IDC_TEXT_BODY), "");
        SetDlgItemTextA(hDlg, IDC_TEXT_BODY, "跳ぶ");
        PressOk(hDlg);
    });
    Command(IDC_DBHELP_INSERT, BN_CLICKED);
    // The text behind the new one is renumbered from 2 to 3.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 歩く", "2 跳ぶ", "3 走る", SEPARATOR}));
    // The row below the new text is the current one.
    EXPECT_EQ(lpDbHelpPage->m_TextList.GetCurDataIndex(), 2);
    EXPECT_EQ(lpDbHelpPage->m_vecWork[0].m_vecText[1].m_szText, "跳ぶ");
}

TEST_F(DbHelpPageTest, DoubleClickEditsATextAndTheSeparatorRowOpensNothing)
{
    OpenPage();
    SelectRow(IDC_DBHELP_TEXTS, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ItemText(hDlg, IDC_TEXT_BODY), "走る");
        // Typed text reaches the body only with OK.
        SetDlgItemTextA(hDlg, IDC_TEXT_BODY, "駆ける");
        EXPECT_EQ(lpDbHelpPage->m_EditData.m_vecText[1].m_szText, "走る");
        PressOk(hDlg);
    });
    Command(IDC_DBHELP_TEXTS, LBN_DBLCLK);
    EXPECT_EQ(Row(IDC_DBHELP_TEXTS, 1), "2 駆ける");
    // After OK the text is in the working copy too, not only in the entry being edited.
    EXPECT_EQ(lpDbHelpPage->m_vecWork[0].m_vecText[1].m_szText, "駆ける");
    SelectRow(IDC_DBHELP_TEXTS, 2);
    Command(IDC_DBHELP_TEXTS, LBN_DBLCLK);
    // Still the one dialog from before: the separator has no text to edit.
    EXPECT_EQ(g_DialogTemplates.size(), 1u);
}

TEST_F(DbHelpPageTest, CtrlIInsertsWithoutTheDialogAndTheLastTextIsNeverDeleted)
{
    OpenPage();
    // The command acts on the list that has the focus, so the text list needs it first.
    SetFocus(Item(IDC_DBHELP_TEXTS));
    Command(40069, 0);
    EXPECT_TRUE(g_DialogTemplates.empty());
    // Row 0 was current, so the empty text comes first and the others move down.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 ", "2 歩く", "3 走る", SEPARATOR}));
    EXPECT_EQ(lpDbHelpPage->m_vecWork[0].m_vecText.size(), 3u);
    SelectRow(IDC_DBHELP_LIST, 1);
    // Entry 2 has a single text. An entry must keep at least one, so Delete beeps and changes
    // nothing.
    Command(IDC_DBHELP_DELETE, BN_CLICKED);
    EXPECT_EQ(s_nBeeps, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 殴る", SEPARATOR}));
    SelectRow(IDC_DBHELP_LIST, 0);
    SelectRow(IDC_DBHELP_TEXTS, 0);
    // Here three texts are present, so the empty one can go.
    Command(IDC_DBHELP_DELETE, BN_CLICKED);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 歩く", "2 走る", SEPARATOR}));
}

TEST_F(DbHelpPageTest, TheTextDialogHoldsTwentyNineLinesOfThirtyNineCharacters)
{
    OpenPage();
    const std::string strLine39(39, 'a');
    const std::string strFull = Lines(29, strLine39);
    // Capturing by reference is fine because the step runs inside the Command call below, while
    // the locals still exist.
    g_DialogSteps.push_back([&](HWND hDlg) {
        ASSERT_NE(lpTextDlg, nullptr);
        lpTextDlg->m_vEditStr[0].SetText(strFull.c_str());
        EXPECT_EQ(BodyText(hDlg), strFull);
        // A thirtieth line, or a fortieth character that would make one, is refused.
        HWND hEdit = GetDlgItem(hDlg, IDC_TEXT_BODY);
        for (WPARAM wChar : {WPARAM('\r'), WPARAM('b')}) {
            SendMessageA(hEdit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
            SendMessageA(hEdit, WM_CHAR, wChar, 1);
            EXPECT_EQ(BodyText(hDlg), strFull) << wChar;
        }
        PressOk(hDlg);
    });
    Command(IDC_DBHELP_EDIT, BN_CLICKED);
    // The text is stored with its line breaks as shown in the edit.
    EXPECT_EQ(lpDbHelpPage->m_vecWork[0].m_vecText[0].m_szText, strFull);
    // Double-byte characters count once.
    const std::string strWide = Lines(2, "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよら");
    g_DialogSteps.push_back([&](HWND hDlg) {
        lpTextDlg->m_vEditStr[0].SetText(strWide.c_str());
        // Each line has 39 kana, which is 78 bytes; a limit counted in bytes would have broken it
        // after 19.
        EXPECT_EQ(BodyText(hDlg), strWide);
        PressOk(hDlg);
    });
    Command(IDC_DBHELP_EDIT, BN_CLICKED);
    EXPECT_EQ(lpDbHelpPage->m_vecWork[0].m_vecText[0].m_szText, strWide);
}

TEST_F(DbHelpPageTest, TheSymbolReferenceShowsTheChosenCell)
{
    OpenPage();
    // 64 / 16 = 4 across times 32 / 16 = 2 down.
    EXPECT_EQ(Items(IDC_DBHELP_SYMBOL), 8);
    Choose(IDC_DBHELP_SYMBOL, 5);
    const cDibSurface& preview = lpDbHelpPage->m_vPicture[0].m_DrawSurface;
    ASSERT_FALSE(preview.IsEmpty());
    // Symbol 5 of four to a row: the cell at (16, 16), stretched to 32 x 32.
    EXPECT_EQ(graphic_test::PixelAt(preview, 0, 0), graphic_test::SourceColour(16, 16));
    // Stretched to double size, preview pixel 31 comes from cell pixel 31 / 2 = 15, which is 16 +
    // 15 = 31 in the picture.
    EXPECT_EQ(graphic_test::PixelAt(preview, 31, 31), graphic_test::SourceColour(31, 31));
    // The symbol box is only for looking up; a choice in it must not mark the database as changed.
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
}

TEST_F(DbHelpPageTest, ANarrowOrMissingSymbolPictureShowsBlack)
{
    // 8 pixels are less than one 16-pixel cell, so no symbol fits in a row; 0 stands for no
    // picture at all.
    for (int nWidth : {8, 0}) {
        // Drops the picture made by SetUp, or that of the previous round.
        EditorPicture[EPIC_SYMBOL].Release();
        if (nWidth)
            graphic_test::MakeSheet(EditorPicture[EPIC_SYMBOL], nWidth, 32);
        OpenPage();
        EXPECT_EQ(Items(IDC_DBHELP_SYMBOL), 0) << nWidth;
        lpDatabase->Tick(1);
        const cDibSurface& preview = lpDbHelpPage->m_vPicture[0].m_DrawSurface;
        // The surface exists even without symbols; it is filled with black and not left out.
        ASSERT_FALSE(preview.IsEmpty());
        EXPECT_EQ(graphic_test::PixelAt(preview, 16, 16), RGB(0, 0, 0)) << nWidth;
        // The text dialog draws its reference the same way.
        g_DialogSteps.push_back([](HWND hDlg) {
            ASSERT_NE(lpTextDlg, nullptr);
            // Called directly so that the picture is drawn before its pixel is read, without
            // waiting for a paint message.
            lpTextDlg->OnPaint();
            EXPECT_EQ(graphic_test::PixelAt(lpTextDlg->m_vPicture[0].m_DrawSurface, 16, 16), RGB(0, 0, 0));
            PressCancel(hDlg);
        });
        Command(IDC_DBHELP_EDIT, BN_CLICKED);
    }
}

TEST_F(DbHelpPageTest, EditedEntriesReachHelpDat)
{
    OpenPage();
    Type(IDC_DBHELP_HEADING, "歩行");
    Type(IDC_DBHELP_PARENT, "操作");
    // Adds a third entry after the two edited or untouched ones.
    Command(IDC_DBHELP_NEW, BN_CLICKED);
    Apply();
    VECTOR_CLASS<cEdHelp> v;
    ASSERT_EQ(LoadTableFile(v, "data\\database\\Help.dat"), 1);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].m_szHeading, "歩行");
    EXPECT_EQ(v[0].m_szParent, "操作");
    ASSERT_EQ(v[0].m_vecText.size(), 2u);
    // The second text was not touched and must survive the change of heading and parent.
    EXPECT_EQ(v[0].m_vecText[1].m_szText, "走る");
    EXPECT_EQ(v[1].m_szHeading, "攻撃");
    // The new entry is saved with the one text it starts with.
    EXPECT_EQ(v[2].m_vecText.size(), 1u);
}

}  // namespace

}  // namespace dbhelp_gui_test
