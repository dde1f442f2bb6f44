// Window tests of system page 4 of the database sheet: what each control stores, the attribute list and its dialog, the font preview, the hidden music row, short lists and the music preview's end.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <string>

#include "editor/database/DbSystem4Page.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/database/tests/gui/DbPageFixture.h"
#include "editor/database/tests/gui/DbUnitWindowTest.h"
#include "editor/ui/FileDialog.h"
#include "model/Database.h"
#include "model/System.h"
#include "resources/generated/ids_db_elem.h"
#include "resources/generated/ids_db_system4.h"

namespace dbsystem4_gui_test {

using namespace dbunit_test;

namespace {

// The index ShowPage takes: system page n stands at 14 + n, so the index before this one is page
// 3.
constexpr int PAGE_SYSTEM4 = 18;
const std::string SEPARATOR(64, '-');

// Music 1 "Title", 2 "Battle"; backgrounds 1 "草原", 2 "洞窟"; two classes.
class DbSystem4Test : public DbPageWindowTest
{
protected:
    // The runner that answers dialogs from g_DialogSteps goes in before any sheet is opened. The
    // two queues are globals, so they are emptied here, or steps and template ids of an earlier
    // test would leak into this one.
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        m_pfnOldRunner = SetDbUnitDialogRunner(&RunQueuedStep);
        g_DialogSteps.clear();
        g_DialogTemplates.clear();
        System.SetDefaults();
        // Entry 0 of these tables gets no item, so three entries give two pieces of music and two
        // backgrounds, numbered from 1.
        Database.m_vecBgm.resize(3);
        Database.m_vecBgm[1].m_szName = "Title";
        Database.m_vecBgm[2].m_szName = "Battle";
        Database.m_vecBack.resize(3);
        Database.m_vecBack[1].m_szName = "草原";
        Database.m_vecBack[2].m_szName = "洞窟";
        ClassTable.resize(2);
        System.m_vecBgm[2] = 2;
        System.m_BgmKeep[2] = 0;
        SaveFiles();
    }
    // The old runner goes back first. System is a global that outlives the fixture, so it returns
    // to its defaults for the next test.
    void TearDown() override
    {
        SetDbUnitDialogRunner(m_pfnOldRunner);
        DbPageWindowTest::TearDown();
        System.SetDefaults();
    }
    // Tests change System before this call, because the page shows the values it finds when it
    // opens. A second call starts again from the record as it is by then.
    void Open()
    {
        OpenSheet();
        ShowPage(PAGE_SYSTEM4);
    }
    static cSystem ReadSystemFile()
    {
        cSystem sys;
        EXPECT_EQ(sys.LoadFile("data\\database\\System.dat"), 1);
        return sys;
    }
    // Takes a copy because saving recomputes derived fields of the record. The bytes pass through
    // a scratch file, so they are in the very form SaveFile writes.
    static std::string SavedBytes(cSystem sys)
    {
        EXPECT_EQ(sys.SaveFile("expected.dat"), 1);
        return Get("expected.dat");
    }
    std::vector<std::string> ListRows()
    {
        std::vector<std::string> v;
        for (int i = 0; i < Rows(IDC_DBSYS4_ELEMLIST); ++i)
            v.push_back(Row(IDC_DBSYS4_ELEMLIST, i));
        return v;
    }

private:
    DBUNIT_DIALOG_RUNNER m_pfnOldRunner = nullptr;
};

// The table's lambdas work on a reference to this class, while the test body belongs to a class
// derived from it. Protected members cannot be called that way, so these public wrappers pass the
// calls on.
class DbSystem4BindTest : public DbSystem4Test
{
public:
    void DoType(int nId, const char* sz) { Type(nId, sz); }
    void DoChoose(int nId, int n) { Choose(nId, n); }
    void DoCheck(int nId, int b) { Check(nId, b); }
};

// Each change is made twice, once through the window and once on a copy of the record, and the two
// saved files must match byte for byte. A control that also changed another saved field would
// fail.
TEST_F(DbSystem4BindTest, EachControlStoresExactlyItsFieldAtApply)
{
    using T = DbSystem4BindTest;
    // An entry holds a label, the edit in the window and the field it must change. Typed 300 is
    // stored as 255, the top of a byte. Background item 1 stores 2 because that combo has no
    // "none", while music item 2 stores 2 because item 0 is "none".
    const std::pair<const char*, std::pair<std::function<void(T&)>, std::function<void(cSystem&)>>> CASES[] = {
        {"red", {[](T& t) { t.DoType(IDC_DBSYS4_TRANSR, "12"); }, [](cSystem& s) { s.m_byTransR = 12; }}},
        {"green", {[](T& t) { t.DoType(IDC_DBSYS4_TRANSG, "300"); }, [](cSystem& s) { s.m_byTransG = 255; }}},
        {"blue", {[](T& t) { t.DoType(IDC_DBSYS4_TRANSB, "7"); }, [](cSystem& s) { s.m_byTransB = 7; }}},
        {"background", {[](T& t) { t.DoChoose(IDC_DBSYS4_READYBACK, 1); }, [](cSystem& s) { s.m_nReadyBack = 2; }}},
        {"font", {[](T& t) { t.DoChoose(IDC_DBSYS4_FONT, 60); }, [](cSystem& s) { s.m_nFont = 60; }}},
        {"spacing", {[](T& t) { t.DoCheck(IDC_DBSYS4_EVENSPACING, 1); }, [](cSystem& s) { s.m_bEvenSpacing = 1; }}},
        {"sound 0", {[](T& t) { t.DoType(IDC_DBSYS4_SE0, "wave\\a.wav"); }, [](cSystem& s) { s.m_vecSe[0] = "wave\\a.wav"; }}},
        {"sound 17", {[](T& t) { t.DoType(IDC_DBSYS4_SE17, "b.wav"); }, [](cSystem& s) { s.m_vecSe[17] = "b.wav"; }}},
        {"title music", {[](T& t) { t.DoChoose(IDC_DBSYS4_BGM0, 2); }, [](cSystem& s) { s.m_vecBgm[0] = 2; }}},
        {"option music", {[](T& t) { t.DoChoose(IDC_DBSYS4_BGM4, 1); }, [](cSystem& s) { s.m_vecBgm[4] = 1; }}},
        {"battle loop", {[](T& t) { t.DoCheck(IDC_DBSYS4_BGMLOOP3, 0); }, [](cSystem& s) { s.m_BgmKeep[3] = 0; }}},
    };
    for (const auto& c : CASES) {
        Open();
        // Copied after the earlier cases were applied, so their changes add up: the green case
        // expects red 12 as well as green 255.
        cSystem expected = System;
        c.second.first(*this);
        c.second.second(expected);
        Apply();
        EXPECT_EQ(Get("data\\database\\System.dat"), SavedBytes(expected)) << c.first;
    }
}

TEST_F(DbSystem4Test, TheHiddenMusicRowKeepsItsValuesThroughApply)
{
    Open();
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DBSYS4_BGM2)));
    EXPECT_EQ(Selected(IDC_DBSYS4_BGM2), 2);
    Choose(IDC_DBSYS4_BGM0, 1);
    Apply();
    EXPECT_EQ(ReadSystemFile().m_vecBgm[2], 2);
    EXPECT_EQ(ReadSystemFile().m_BgmKeep[2], 0);
}

TEST_F(DbSystem4Test, MusicItemsStartWithNoneAndFollowTheMusicTable)
{
    Open();
    ASSERT_EQ(Items(IDC_DBSYS4_BGM0), 3);
    EXPECT_EQ(ComboItem(IDC_DBSYS4_BGM0, 0), "なし");
    EXPECT_EQ(ComboItem(IDC_DBSYS4_BGM0, 2), "002 Battle");
    EXPECT_EQ(ComboItem(IDC_DBSYS4_READYBACK, 0), "001 草原");
    // A piece added elsewhere is offered after the next Apply.
    Database.m_vecBgm.resize(4);
    Database.m_vecBgm[3].m_szName = "Boss";
    Apply();
    // Leaving for page 3 and coming back gives the page a new showing, at which its combos take up
    // the longer table.
    ShowPage(PAGE_SYSTEM4 - 1);
    ShowPage(PAGE_SYSTEM4);
    EXPECT_EQ(Items(IDC_DBSYS4_BGM3), 4);
    EXPECT_EQ(ComboItem(IDC_DBSYS4_BGM3, 3), "003 Boss");
}

// A font index no item stands for shows nothing, keeps its value and
// previews with the default face.
TEST_F(DbSystem4Test, AFontIndexPastTheTableIsKeptAndPreviewsWithTheDefaultFace)
{
    System.m_nFont = 500;
    Open();
    // With nothing selected there is no index to take from the combo, and Apply must leave 500 in
    // the field instead of storing -1.
    EXPECT_EQ(Selected(IDC_DBSYS4_FONT), -1);
    Apply();
    EXPECT_EQ(ReadSystemFile().m_nFont, 500);
    EXPECT_STREQ(PreviewFaceOf(500), "");
    EXPECT_STREQ(PreviewFaceOf(-1), "");
    EXPECT_STREQ(PreviewFaceOf(60), "ＭＳ Ｐゴシック");
    EXPECT_STREQ(PreviewFaceOf(0), "System");
}

TEST_F(DbSystem4Test, ThePreviewDrawsTheFaceOfTheChosenItemBeforeApply)
{
    Open();
    lpDbSystem4Page->OnPaint();
    EXPECT_EQ(lpDbSystem4Page->m_strPreviewFace, "System");
    Choose(IDC_DBSYS4_FONT, 24);  // "Courier New"
    lpDbSystem4Page->OnPaint();
    EXPECT_EQ(lpDbSystem4Page->m_strPreviewFace, "Courier New");
    EXPECT_EQ(System.m_nFont, 0);
    // Something white was drawn on the black surface.
    HDC hDC = lpDbSystem4Page->m_vPicture[1].m_DrawSurface.GetHDC();
    // Counts the pixels that are not black in the top left 60 by 19 of the surface. One is enough,
    // so the check does not depend on the shapes of the letters.
    int nLit = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 19; ++y)
            nLit += GetPixel(hDC, x, y) != RGB(0, 0, 0);
    EXPECT_GT(nLit, 0);
}

// ---------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------

TEST_F(DbSystem4Test, AFreshRecordShowsOneUnnamedAttributeAndTheSeparator)
{
    Open();
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"1 ", SEPARATOR}));
}

TEST_F(DbSystem4Test, ANameTypedInTheDialogShowsAtOnceAndReachesTheRecordAtApply)
{
    System.m_vecElem.resize(3);
    System.m_vecElem[1].m_szName = "炎";
    SaveFiles();
    Open();
    SelectRow(IDC_DBSYS4_ELEMLIST, 1);
    // Queued before the button is pressed, because the dialog runs inside that command and its
    // step must be waiting.
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_ELEM_NAME, "氷");
        PressOk(hDlg);
    });
    Command(IDC_DBSYS4_ELEMEDIT, BN_CLICKED);
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_ELEM}));
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"1 炎", "2 氷", SEPARATOR}));
    // The list already shows the new name while the record still has none: the page holds its
    // edits apart until Apply.
    EXPECT_EQ(System.m_vecElem[2].m_szName, "");
    EXPECT_TRUE(lpDatabase->HasUnsavedEdits());
    Apply();
    EXPECT_EQ(ReadSystemFile().m_vecElem[2].m_szName, "氷");
}

TEST_F(DbSystem4Test, CancelInTheDialogAndTheSeparatorRowChangeNothing)
{
    System.m_vecElem[1].m_szName = "炎";
    SaveFiles();
    Open();
    SelectRow(IDC_DBSYS4_ELEMLIST, 0);
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_ELEM_NAME, "雷");
        PressCancel(hDlg);
    });
    Command(IDC_DBSYS4_ELEMEDIT, BN_CLICKED);
    SelectRow(IDC_DBSYS4_ELEMLIST, 1);  // the separator: no dialog
    Command(IDC_DBSYS4_ELEMLIST, LBN_DBLCLK);
    // One logged template means that only the first command opened a dialog; the double click on
    // the separator added none.
    EXPECT_EQ(g_DialogTemplates.size(), 1u);
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"1 炎", SEPARATOR}));
}

TEST_F(DbSystem4Test, SelectingAnAttributeIsNoEdit)
{
    System.m_vecElem.resize(3);
    SaveFiles();
    Open();
    SelectRow(IDC_DBSYS4_ELEMLIST, 1);
    SelectRow(IDC_DBSYS4_ELEMLIST, 0);
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    Command(IDC_DBSYS4_ELEMNEW, BN_CLICKED);
    EXPECT_TRUE(lpDatabase->HasUnsavedEdits());
}

TEST_F(DbSystem4Test, AnAttributeAddedAndAppliedResizesTheClassesRatesAtTheirSave)
{
    Open();
    Type(IDC_DBSYS4_TRANSR, "9");
    Command(IDC_DBSYS4_ELEMNEW, BN_CLICKED);
    Command(IDC_DBSYS4_ELEMNEW, BN_CLICKED);
    // One attribute, two new ones and the separator make four rows. The record reaches four
    // entries by another count: entry 0, which has no row, and three attributes.
    EXPECT_EQ(Rows(IDC_DBSYS4_ELEMLIST), 4);
    // The list's commands leave the other controls as typed.
    EXPECT_EQ(Text(IDC_DBSYS4_TRANSR), "9");
    EXPECT_EQ(System.m_vecElem.size(), 2u);
    Apply();
    EXPECT_EQ(ReadSystemFile().m_vecElem.size(), 4u);
    EXPECT_EQ(ReadSystemFile().m_byTransR, 9);
    // Apply brings the class's rates to the same four entries as the attributes, and the newest
    // one, entry 3, starts at 100.
    EXPECT_EQ(ClassTable[1].m_vecElemRate.size(), 4u);
    EXPECT_EQ(ClassTable[1].m_vecElemRate[3], 100);
}

// ---------------------------------------------------------------------------
// Short lists, previews
// ---------------------------------------------------------------------------

// Lists shorter than the rows come only from files the editor did not write:
// the rows past them are disabled, bind nothing, and the rest still works.
TEST_F(DbSystem4Test, RowsPastShortSoundAndMusicListsAreDisabledAndStoreNothing)
{
    // Three sounds serve rows 0 to 2, so row 2 is the last enabled one and row 3 the first
    // disabled one. One piece of music serves row 0 only.
    System.m_vecSe.resize(3);
    System.m_vecBgm.resize(1);
    System.m_BgmKeep.resize(1);
    Open();
    EXPECT_TRUE(Enabled(IDC_DBSYS4_SE2));
    EXPECT_FALSE(Enabled(IDC_DBSYS4_SE3));
    EXPECT_FALSE(Enabled(IDC_DBSYS4_SEBROWSE17));
    EXPECT_FALSE(Enabled(IDC_DBSYS4_BGM1));
    EXPECT_FALSE(Enabled(IDC_DBSYS4_BGMLOOP4));
    Type(IDC_DBSYS4_SE1, "x.wav");
    Apply();
    EXPECT_EQ(System.m_vecSe.size(), 3u);
    EXPECT_EQ(System.m_vecSe[1], "x.wav");
}

TEST_F(DbSystem4Test, PlayWithNothingOrNoneChosenPlaysNothingAndShowsNoBox)
{
    int nBoxes = 0;
    static int* s_lpnBoxes = nullptr;
    // The hook is a lambda without captures, so it reaches the local counter through a static
    // pointer. It answers IDOK at once, so no box waits for a click.
    s_lpnBoxes = &nBoxes;
    MESSAGEBOX_HOOK pfnOld = SetMessageBoxHook([](HWND, const char*, const char*, UINT) {
        ++*s_lpnBoxes;
        return IDOK;
    });
    Open();
    Choose(IDC_DBSYS4_BGM0, 0);
    Command(IDC_DBSYS4_BGMPLAY0, BN_CLICKED);
    Command(IDC_DBSYS4_SEPLAY5, BN_CLICKED);  // an empty sound edit
    EXPECT_EQ(nBoxes, 0);
    // A file that is not there says so.
    Type(IDC_DBSYS4_SE5, "wave\\missing.wav");
    Command(IDC_DBSYS4_SEPLAY5, BN_CLICKED);
    EXPECT_EQ(nBoxes, 1);
    SetMessageBoxHook(pfnOld);
}

// The open-file dialog, answered with the name in g_szChosen (none: Cancel).
const char* g_szChosen = nullptr;
UINT_PTR CALLBACK AnswerFileDialog(HWND hChild, UINT uMsg, WPARAM, LPARAM lParam)
{
    // lParam is a notification header only for WM_NOTIFY, so the message is tested first.
    // CDN_INITDONE comes when the dialog has arranged its controls, and the name is filled in only
    // then.
    if (uMsg != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != static_cast<UINT>(CDN_INITDONE))
        return 0;
    // An Explorer-style hook gets a child window; the name box and the buttons belong to its
    // parent.
    HWND hDlg = GetParent(hChild);
    if (g_szChosen)
        SetDlgItemTextA(hDlg, cmb13, g_szChosen);
    // Posted, not sent, so the button press is handled after this notification has returned.
    PostMessageA(hDlg, WM_COMMAND, g_szChosen ? IDOK : IDCANCEL, 0);
    return 0;
}

TEST_F(DbSystem4Test, AChosenSoundFileBecomesTheRowsPathRelativeToTheProject)
{
    CreateDirectoryA("wave", nullptr);
    CreateDirectoryA("wave\\se", nullptr);
    Put("wave\\se\\ok.wav", "RIFF");
    char szFull[MAX_PATH] = "";
    GetFullPathNameA("wave\\se\\ok.wav", sizeof(szFull), szFull, nullptr);
    LPOFNHOOKPROC pfnOld = SetFileDialogHook(&AnswerFileDialog);
    Open();
    // A known text in the row shows that Cancel, the first answer, leaves it alone.
    Type(IDC_DBSYS4_SE2, "old.wav");
    g_szChosen = nullptr;
    Command(IDC_DBSYS4_SEBROWSE2, BN_CLICKED);
    EXPECT_EQ(Text(IDC_DBSYS4_SE2), "old.wav");
    g_szChosen = szFull;
    Command(IDC_DBSYS4_SEBROWSE2, BN_CLICKED);
    SetFileDialogHook(pfnOld);
    EXPECT_EQ(Text(IDC_DBSYS4_SE2), ".\\wave\\se\\ok.wav");
    EXPECT_EQ(Text(IDC_DBSYS4_SE1), System.m_vecSe[1]);
    Apply();
    EXPECT_EQ(ReadSystemFile().m_vecSe[2], ".\\wave\\se\\ok.wav");
}

}  // namespace

}  // namespace dbsystem4_gui_test
