// Window tests of the database sheet: opening from the stage editor, the class page's controls, rows, previews and combos, Apply, Cancel and closing.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "editor/database/DbClassPage.h"
#include "editor/database/DbSheet.h"
#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/ui/WndList.h"
#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/WorldMap.h"
#include "model/tests/DbTestSupport.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_main.h"
#include "test_support/FileTree.h"
#include "test_support/WindowState.h"

namespace dbsheet_gui_test {

namespace {

const char* const TAB_CAPTIONS[DATABASE_PAGE_COUNT] = {
    "　　クラス　　", "　味方キャラ　", "　敵キャラ　", "　　スキル　　", "相性タイプ", "　　地形　　",
    "パーティー変数", "キャラアニメ",   "エフェクトアニメ", "ピクチャー", "　バック　", "　効果音　",
    "　BGM　",       "　ヘルプ　",     "ワールドチップ",   "システム1",  "システム2", "システム3",
    "システム4",     "システム5",      "システム6",        "システム7",  "システム8", "システム9",
    "システム10",
};

int g_nBoxAnswer = IDOK;
std::vector<std::string> g_Boxes;
int AnswerBox(HWND, const char* szText, const char*, UINT)
{
    g_Boxes.push_back(szText);
    return g_nBoxAnswer;
}

int g_nNumberAnswer = 0;
int AnswerNumber(DLG_CLASS*, WND_CLASS*, int* lpValue, int nMin, int nMax, const char* szCaption)
{
    EXPECT_STREQ(szCaption, "属性耐性");
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 999);
    *lpValue = g_nNumberAnswer;
    return 1;
}

std::string ItemText(HWND hDlg, int nId)
{
    char sz[512] = "";
    GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return sz;
}

std::string ListRow(HWND hList, int nRow)
{
    char sz[512] = "";
    SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(sz));
    return sz;
}

// The stage editor with a project of named classes, skill
// lists and attributes in a scratch folder, and the sheet opened from it.
class DbSheetWindowTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        InitCommonControls();
        m_pfnOldBox = SetMessageBoxHook(&AnswerBox);
        m_pfnOldAsker = SetDbClassNumberAsker(&AnswerNumber);
        g_Boxes.clear();
        g_nBoxAnswer = IDOK;
        // The stage editor opens the sheet through the hook the start-up plugs in.
        EDITOR_WINDOW_HOOKS hooks{};
        hooks.pfnCreateDatabase = &CreateDatabaseSheet;
        m_OldHooks = SetEditorWindowHooks(hooks);
        MakeTables();
        SaveFiles();
        m_lpMain = new DLG_MAIN(IDD_MAIN, nullptr, nullptr, WND_KIND_DIALOG, &m_List);
        ASSERT_EQ(m_lpMain->Create(0, 1), 1);
    }
    void TearDown() override
    {
        DeleteWnd(&lpDatabase);
        Pump();
        delete m_lpMain;
        Pump();
        SetEditorWindowHooks(m_OldHooks);
        SetDbClassNumberAsker(m_pfnOldAsker);
        SetMessageBoxHook(m_pfnOldBox);
        ClassTable.clear();
        SkillListTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
        LandTable.clear();
        ScratchProject::TearDown();
    }

    static void MakeTables()
    {
        SkillListTable.clear();
        SkillListTable.resize(2);
        SkillListTable[0].m_szName = "剣技";
        SkillListTable[0].m_vecCateg.resize(1);
        SkillListTable[0].m_vecCateg[0].m_szName = "斬";
        SkillListTable[0].m_vecSkill.resize(4);
        SkillListTable[1].m_szName = "魔法";
        SkillListTable[1].m_vecCateg.resize(2);
        SkillListTable[1].m_vecCateg[0].m_szName = "火";
        SkillListTable[1].m_vecCateg[1].m_szName = "水";
        SkillListTable[1].m_vecSkill.resize(2);
        System.SetDefaults();
        System.m_vecElem.resize(3);
        System.m_vecElem[1].m_szName = "炎";
        System.m_vecElem[2].m_szName = "氷";
        ClassTable.clear();
        ClassTable.resize(3);
        ClassTable[1].m_szName = "剣士";
        ClassTable[2].m_szName = "魔術師";
        for (int i = 0; i < 3; ++i) {
            ClassTable[i].m_nNo = i;
            ClassTable[i].FixReferences();
        }
        FriendTable.clear();
        FriendTable.resize(2);
        EnemyTable.clear();
        EnemyTable.resize(2);
        LandTable.clear();
        LandTable.resize(2);
        WorldMap = cWorldMap();
    }
    void SaveFiles()
    {
        PROP_DATABASE sheet(1, nullptr, nullptr, nullptr);
        ASSERT_EQ(sheet.SaveAll(), 1);
    }

    // The main loop: every message passes the registry's filter first.
    void Pump()
    {
        MSG msg;
        for (int nRound = 0; nRound < 3; ++nRound) {
            // The filter closes a finished sheet when the next message comes.
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
            while (m_List.PumpMessage(&msg) != 0) {
            }
        }
    }
    void Open()
    {
        SendMessageA(m_lpMain->m_hWnd, WM_COMMAND, CMD_DATABASE, 0);
        Pump();
        ASSERT_NE(lpDatabase, nullptr);
        ASSERT_NE(lpDbClassPage, nullptr);
        m_hSheet = lpDatabase->GetSheetWindow();
        m_hPage = lpDbClassPage->m_hWnd;
        ASSERT_NE(m_hPage, nullptr);
    }
    HWND Item(int nId) const { return GetDlgItem(m_hPage, nId); }
    // A command as the control sends it to the page.
    void Command(int nId, int nCode)
    {
        SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(Item(nId)));
        Pump();
    }
    void TypeText(int nId, const char* szText)
    {
        SetDlgItemTextA(m_hPage, nId, szText);
        Pump();
    }
    void SelectClassRow(int nRow)
    {
        SendMessageA(Item(IDC_DBCLASS_LIST), LB_SETSEL, FALSE, -1);
        SendMessageA(Item(IDC_DBCLASS_LIST), LB_SETSEL, TRUE, nRow);
        SendMessageA(Item(IDC_DBCLASS_LIST), LB_SETCARETINDEX, nRow, 0);
        Command(IDC_DBCLASS_LIST, LBN_SELCHANGE);
    }
    void MoveSlider(int nId, int nPos)
    {
        SendMessageA(Item(nId), TBM_SETPOS, TRUE, nPos);
        SendMessageA(m_hPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, nPos), reinterpret_cast<LPARAM>(Item(nId)));
        Pump();
    }
    void Apply()
    {
        SendMessageA(m_hSheet, PSM_APPLY, 0, 0);
        Pump();
    }
    VECTOR_CLASS<cClass> ReadClassFile()
    {
        VECTOR_CLASS<cClass> vClass;
        EXPECT_EQ(LoadTableFile(vClass, "data\\database\\Class.dat"), 1);
        return vClass;
    }

    WND_LIST_CLASS m_List;
    DLG_MAIN* m_lpMain = nullptr;
    HWND m_hSheet = nullptr;
    HWND m_hPage = nullptr;
    MESSAGEBOX_HOOK m_pfnOldBox = nullptr;
    DBCLASS_NUMBER_ASKER m_pfnOldAsker = nullptr;
    EDITOR_WINDOW_HOOKS m_OldHooks{};
};

TEST_F(DbSheetWindowTest, TheDatabaseCommandOpensTheSheetWithItsTitleAndCaptionsAndHidesTheStageEditor)
{
    Open();
    char szTitle[128] = "";
    GetWindowTextA(m_hSheet, szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "データベースの設定");
    HWND hTab = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETTABCONTROL, 0, 0));
    ASSERT_EQ(SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0), DATABASE_PAGE_COUNT);
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
        char szText[64] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        SendMessageA(hTab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(szText, TAB_CAPTIONS[i]) << i;
    }
    EXPECT_FALSE(IsWindowVisible(m_lpMain->m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(m_lpMain->m_hWnd));
}

TEST_F(DbSheetWindowTest, ClosingTheSheetShowsAndEnablesTheStageEditorAgain)
{
    for (const int nButton : {PSBTN_CANCEL, PSBTN_OK}) {
        Open();
        PropSheet_PressButton(m_hSheet, nButton);
        Pump();
        EXPECT_EQ(lpDatabase, nullptr) << nButton;
        // The stage editor is the window in front again, not a palette.
        EXPECT_EQ(FrontState(m_lpMain->m_hWnd), "visible enabled above-owner active") << nButton;
    }
}

// Cancel closes the sheet with the message that carried it: an editor that
// then waits gets no further message (no mouse moves over it), and the sheet
// must not stand there finished until one comes.
TEST_F(DbSheetWindowTest, CancelClosesTheSheetWithoutWaitingForAnotherMessage)
{
    Open();
    Pump();
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    MSG msg;
    while (m_List.PumpMessage(&msg) > 0) {
    }
    EXPECT_EQ(lpDatabase, nullptr);
    EXPECT_FALSE(IsWindow(m_hSheet));
}

// A sheet whose window cannot be made (here the stage editor's module is
// one without the pages' templates) is given up: the stage editor comes back
// shown and enabled and keeps running, and the message names what failed.
TEST_F(DbSheetWindowTest, ASheetWhoseWindowCannotBeMadeGivesTheStageEditorBackAndSaysWhy)
{
    HWND hMain = m_lpMain->m_hWnd;
    const LONG_PTR nInstance = GetWindowLongPtrA(hMain, GWLP_HINSTANCE);
    SetWindowLongPtrA(hMain, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(GetModuleHandleA("ntdll.dll")));
    SendMessageA(hMain, WM_COMMAND, CMD_DATABASE, 0);
    Pump();
    SetWindowLongPtrA(hMain, GWLP_HINSTANCE, nInstance);
    EXPECT_EQ(lpDatabase, nullptr);
    EXPECT_EQ(m_List.GetSheetCount(), 0);
    EXPECT_EQ(g_Boxes,
              std::vector<std::string>{"ウインドウの生成に失敗！\nデータベースの設定（ページのテンプレート 111 がありません）"});
    ASSERT_TRUE(IsWindow(hMain));
    EXPECT_TRUE(IsWindowVisible(hMain));
    EXPECT_TRUE(IsWindowEnabled(hMain));
    // The next try, with the templates there, opens the sheet.
    Open();
    EXPECT_FALSE(IsWindowVisible(hMain));
}

TEST_F(DbSheetWindowTest, EveryListOfTheClassPageHasRowsTwelvePixelsHigh)
{
    Open();
    for (int nId : {IDC_DBCLASS_LIST, IDC_DBCLASS_SENSE, IDC_DBCLASS_RESIST, IDC_DBCLASS_SLOT})
        EXPECT_EQ(SendMessageA(Item(nId), LB_GETITEMHEIGHT, 0, 0), 12) << nId;
}

TEST_F(DbSheetWindowTest, TheClassPageShowsTheRecordsAndTheSubListRows)
{
    Open();
    HWND hList = Item(IDC_DBCLASS_LIST);
    ASSERT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ListRow(hList, 0), "1 剣士");
    EXPECT_EQ(ListRow(hList, 1), "2 魔術師");
    EXPECT_EQ(ListRow(hList, 2), std::string(64, '-'));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBCLASS_NAME), "剣士");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_SENSE), 0), "剣技 - 斬0 ");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_SENSE), 1), "魔法 - 火0 水0 ");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_RESIST), 0), "炎 100");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_RESIST), 1), "氷 100");
}

TEST_F(DbSheetWindowTest, RowNumbersAreAsWideAsTheShownCount)
{
    ClassTable.resize(10);
    Open();
    HWND hList = Item(IDC_DBCLASS_LIST);
    EXPECT_EQ(ListRow(hList, 0), "1 剣士");
    EXPECT_EQ(ListRow(hList, 8), "9 ");
    Command(IDC_DBCLASS_NEW, BN_CLICKED);
    EXPECT_EQ(ListRow(hList, 0), "01 剣士");
    EXPECT_EQ(ListRow(hList, 9), "10 ");
}

TEST_F(DbSheetWindowTest, AnEditedNameShowsInItsRowAtOnceAndReachesTheTableOnlyAtApply)
{
    Open();
    TypeText(IDC_DBCLASS_NAME, "騎士");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_LIST), 0), "1 騎士");
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_hSheet, 0x3021)));  // Apply
    Apply();
    EXPECT_EQ(ClassTable[1].m_szName, "騎士");
    EXPECT_EQ(ReadClassFile()[1].m_szName, "騎士");
}

// A class added and the first one cut: Apply numbers every record by its place.
TEST_F(DbSheetWindowTest, AppliedClassesAreNumberedByTheirPlaces)
{
    Open();
    Command(IDC_DBCLASS_NEW, BN_CLICKED);
    TypeText(IDC_DBCLASS_NAME, "弓兵");
    SelectClassRow(0);
    SetFocus(Item(IDC_DBCLASS_LIST));
    Command(40030, 0);  // Ctrl+X on the list
    Apply();
    VECTOR_CLASS<cClass> vClass = ReadClassFile();
    ASSERT_EQ(vClass.size(), 3u);
    EXPECT_EQ(vClass[1].m_szName, "魔術師");
    EXPECT_EQ(vClass[2].m_szName, "弓兵");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vClass[i].m_nNo, i);
    // The page shows the saved table at once, renumbered rows included.
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_LIST), 1), "2 弓兵");
}

TEST_F(DbSheetWindowTest, ASliderStoresItsShiftAndTheRecolouringRunsOnlyOnAChange)
{
    Open();
    const int nBefore = lpDbClassPage->GetRecolourCount();
    MoveSlider(IDC_DBCLASS_SATURATION, -255);
    EXPECT_EQ(lpDbClassPage->m_EditData.m_sSaturation, -255);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBCLASS_SATURATION_EDIT), "-255");
    EXPECT_EQ(lpDbClassPage->GetRecolourCount(), nBefore + 1);
    // Ticks and commands that change nothing draw the cell already made.
    lpDatabase->Tick(1);
    Command(IDC_DBCLASS_MOVE, EN_KILLFOCUS);
    EXPECT_EQ(lpDbClassPage->GetRecolourCount(), nBefore + 1);
    MoveSlider(IDC_DBCLASS_HUE, 120);
    EXPECT_EQ(lpDbClassPage->m_EditData.m_sHue, 120);
    EXPECT_EQ(lpDbClassPage->GetRecolourCount(), nBefore + 2);
    TypeText(IDC_DBCLASS_GRAPHIC, "5");
    EXPECT_EQ(lpDbClassPage->m_EditData.m_nGraphic, 5);
    EXPECT_EQ(lpDbClassPage->GetRecolourCount(), nBefore + 3);
    Apply();
    EXPECT_EQ(ReadClassFile()[1].m_sSaturation, -255);
}

TEST_F(DbSheetWindowTest, NoNormalAttackDisablesBothCombosAndKeepsTheirValues)
{
    Open();
    ASSERT_TRUE(IsWindowEnabled(Item(IDC_DBCLASS_ATTACKLIST)));
    SendMessageA(Item(IDC_DBCLASS_NOATTACK), BM_SETCHECK, BST_CHECKED, 0);
    Command(IDC_DBCLASS_NOATTACK, BN_CLICKED);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBCLASS_ATTACKLIST)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_DBCLASS_ATTACKSKILL)));
    EXPECT_EQ(lpDbClassPage->m_EditData.m_bNoAttack, 1);
    EXPECT_EQ(lpDbClassPage->m_EditData.m_nAttackSkill, 1);
}

// Skill list 0 has skills 1 to 3; list 1 only skill 1: choosing it moves the skill combo to its first item.
TEST_F(DbSheetWindowTest, ChoosingASkillListWithFewerSkillsMovesTheSkillComboToItsFirstItem)
{
    Open();
    HWND hSkill = Item(IDC_DBCLASS_ATTACKSKILL);
    ASSERT_EQ(SendMessageA(hSkill, CB_GETCOUNT, 0, 0), 3);
    SendMessageA(hSkill, CB_SETCURSEL, 2, 0);
    Command(IDC_DBCLASS_ATTACKSKILL, CBN_SELCHANGE);
    EXPECT_EQ(lpDbClassPage->m_EditData.m_nAttackSkill, 3);
    SendMessageA(Item(IDC_DBCLASS_ATTACKLIST), CB_SETCURSEL, 1, 0);
    Command(IDC_DBCLASS_ATTACKLIST, CBN_SELCHANGE);
    EXPECT_EQ(SendMessageA(hSkill, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(hSkill, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(lpDbClassPage->m_EditData.m_nAttackSkillList, 1);
    EXPECT_EQ(lpDbClassPage->m_EditData.m_nAttackSkill, 1);
}

// The skill combo follows the skill list of the class shown, not the one shown before it.
TEST_F(DbSheetWindowTest, TheSkillComboFollowsTheSkillListOfTheSelectedClass)
{
    ClassTable[2].m_nAttackSkillList = 1;
    ClassTable[2].m_nAttackSkill = 1;
    Open();
    SelectClassRow(1);
    EXPECT_EQ(SendMessageA(Item(IDC_DBCLASS_ATTACKSKILL), CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(Item(IDC_DBCLASS_ATTACKSKILL), CB_GETCURSEL, 0, 0), 0);
    TypeText(IDC_DBCLASS_NAME, "大魔術師");
    Apply();
    EXPECT_EQ(ReadClassFile()[2].m_nAttackSkill, 1);
    EXPECT_EQ(ReadClassFile()[2].m_nAttackSkillList, 1);
}

TEST_F(DbSheetWindowTest, AResistanceIsEditedWithTheNumberDialog)
{
    Open();
    SendMessageA(Item(IDC_DBCLASS_RESIST), LB_SETSEL, FALSE, -1);
    SendMessageA(Item(IDC_DBCLASS_RESIST), LB_SETSEL, TRUE, 1);
    SendMessageA(Item(IDC_DBCLASS_RESIST), LB_SETCARETINDEX, 1, 0);
    Command(IDC_DBCLASS_RESIST, LBN_SELCHANGE);
    g_nNumberAnswer = 250;
    Command(IDC_DBCLASS_RESIST_EDIT, BN_CLICKED);
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_RESIST), 1), "氷 250");
    Apply();
    EXPECT_EQ(ReadClassFile()[1].m_vecElemRate[2], 250);
}

TEST_F(DbSheetWindowTest, CancelAfterAnEditAsksAndDiscardingLeavesEveryFileAsItWas)
{
    std::vector<std::string> vBefore;
    for (const char* szPath : DatabaseSheetFiles)
        vBefore.push_back(Get(szPath));
    Open();
    SelectClassRow(1);  // a selection is no edit
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_EQ(lpDatabase, nullptr);

    Open();
    TypeText(IDC_DBCLASS_NAME, "賢者");
    g_nBoxAnswer = IDNO;
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    ASSERT_EQ(g_Boxes.size(), 1u);
    ASSERT_NE(lpDatabase, nullptr);
    g_nBoxAnswer = IDYES;
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    EXPECT_EQ(g_Boxes.size(), 2u);
    EXPECT_EQ(lpDatabase, nullptr);
    for (size_t i = 0; i < vBefore.size(); ++i)
        EXPECT_EQ(Get(DatabaseSheetFiles[i]), vBefore[i]) << DatabaseSheetFiles[i];
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");
}

TEST_F(DbSheetWindowTest, AFailedApplyKeepsTheSheetOpenOnOk)
{
    Open();
    TypeText(IDC_DBCLASS_NAME, "騎士");
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_READONLY);
    PropSheet_PressButton(m_hSheet, PSBTN_OK);
    Pump();
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(lpDatabase, nullptr);
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_NE(g_Boxes[0].find("Class.dat"), std::string::npos);
    EXPECT_EQ(ReadClassFile()[1].m_szName, "剣士");
}

// A failed Apply gives the tables back what the files hold, and the page
// keeps what was typed: Cancel then drops it after its question, and no
// later save writes it.
TEST_F(DbSheetWindowTest, AfterAFailedApplyCancelReallyDropsTheEdit)
{
    Open();
    TypeText(IDC_DBCLASS_NAME, "騎士");
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_READONLY);
    Apply();
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");
    EXPECT_EQ(lpDbClassPage->m_vecWork[1].m_szName, "騎士");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_LIST), 0), "1 騎士");
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 1);
    g_nBoxAnswer = IDYES;
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    ASSERT_EQ(g_Boxes.size(), 2u);
    EXPECT_EQ(lpDatabase, nullptr);
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");
    Open();
    Apply();
    EXPECT_EQ(ReadClassFile()[1].m_szName, "剣士");
}

// After a failed Apply the pages are not reloaded from the tables: the edit
// survives a change of tabs and a second Apply writes it.
TEST_F(DbSheetWindowTest, AfterAFailedApplyTheNextApplyWritesTheEdit)
{
    Open();
    TypeText(IDC_DBCLASS_NAME, "騎士");
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_READONLY);
    Apply();
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_NORMAL);
    SendMessageA(m_hSheet, PSM_SETCURSEL, 1, 0);
    Pump();
    SendMessageA(m_hSheet, PSM_SETCURSEL, 0, 0);
    Pump();
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_LIST), 0), "1 騎士");
    Apply();
    EXPECT_EQ(ReadClassFile()[1].m_szName, "騎士");
    EXPECT_EQ(ClassTable[1].m_szName, "騎士");
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
}

// Apply cannot put Class.dat in place, and the journal that would give the
// files placed so far their old bytes back cannot be written: the set is
// left for the next start or save to finish. The sheet keeps what it
// applied, since that is what the files will hold, and says so; Cancel has
// nothing to drop; the next save (a stage's) places Class.dat: the tables
// and the files agree.
TEST_F(DbSheetWindowTest, AnApplyLeftToFinishKeepsWhatItAppliedAndTheFilesFollow)
{
    const char* const szClass = "data\\database\\Class.dat";
    Open();
    TypeText(IDC_DBCLASS_NAME, "騎士");
    SetDataFileRenameFailure(szClass);
    SetDataFileJournalFailure(1);
    Apply();
    SetDataFileRenameFailure(nullptr);
    SetDataFileJournalFailure(-1);
    EXPECT_EQ(g_Boxes, std::vector<std::string>{"data\\database\\Class.dat の保存に失敗しました！\n"
                                                "保存の記録 DataFileSet.jnl を書き直せなかったため、元に戻さずに残しました。"
                                                "次の起動で保存を完了します。\n"
                                                "data\\database\\Class.dat：別のプログラムが使用しているか、"
                                                "書き込みが禁止されています。\n"
                                                "データベースの設定は適用した内容のままです。"});
    EXPECT_EQ(ClassTable[1].m_szName, "騎士");
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_LIST), 0), "1 騎士");
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
    g_nBoxAnswer = IDYES;
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    EXPECT_EQ(g_Boxes.size(), 1u);
    EXPECT_EQ(lpDatabase, nullptr);
    EXPECT_EQ(ClassTable[1].m_szName, "騎士");

    {
        cDataFileSet files;
        ASSERT_TRUE(cStage().SaveFile("data\\other.stg2"));
        ASSERT_EQ(files.Commit(), 1) << files.FailureReason();
    }
    EXPECT_EQ(ReadClassFile()[1].m_szName, "騎士");
    Open();
    EXPECT_EQ(ItemText(m_hPage, IDC_DBCLASS_NAME), "騎士");
}

// How Friend.dat fails while Apply writes the database.
enum FRIEND_FAILURE
{
    FRIEND_READ_ONLY,
    FRIEND_DISK_FULL,
    FRIEND_NOT_PLACED,
};

const char* const FRIEND_FAILURE_NAMES[] = {"ReadOnly", "DiskFull", "NotPlaced"};

class FailedApplyTest : public DbSheetWindowTest, public ::testing::WithParamInterface<FRIEND_FAILURE>
{
protected:
    void TearDown() override
    {
        SetFileAttributesA("data\\database\\Friend.dat", FILE_ATTRIBUTE_NORMAL);
        SetDataFileWriteLimit(-1);
        SetDataFileRenameFailure(nullptr);
        DbSheetWindowTest::TearDown();
    }
};

// Class 1 renamed, Friend.dat cannot be written, 適用: the box names
// Friend.dat and no file changes (Class.dat keeps the old name, which the
// game would otherwise read); Cancel and Yes then leave the old name in the
// tables and the pages, and a later Apply writes the old name.
TEST_P(FailedApplyTest, WritesNoFileAndCancelShowsTheOldValues)
{
    const char* const szFriend = "data\\database\\Friend.dat";
    Open();
    TypeText(IDC_DBCLASS_NAME, "騎士");
    // Only a file whose bytes change is written: Friend.dat holds a byte
    // more than Apply writes, so that Apply writes it.
    Put(szFriend, Get(szFriend) + "x");
    const std::map<std::string, std::string> before = ReadTree("data");
    if (GetParam() == FRIEND_READ_ONLY)
        ASSERT_TRUE(SetFileAttributesA(szFriend, FILE_ATTRIBUTE_READONLY));
    else if (GetParam() == FRIEND_DISK_FULL)
        SetDataFileWriteLimit(8, szFriend);
    else
        SetDataFileRenameFailure(szFriend);
    PropSheet_PressButton(m_hSheet, PSBTN_APPLYNOW);
    Pump();
    SetFileAttributesA(szFriend, FILE_ATTRIBUTE_NORMAL);
    SetDataFileWriteLimit(-1);
    SetDataFileRenameFailure(nullptr);
    const char* const szWhy[] = {"読み取り専用のため書き込めません。", "ディスクの空きが足りません。",
                                 "別のプログラムが使用しているか、書き込みが禁止されています。"};
    EXPECT_EQ(g_Boxes, std::vector<std::string>{std::string("data\\database\\Friend.dat の保存に失敗しました！\n"
                                                            "data\\database\\Friend.dat：") +
                                                szWhy[GetParam()]});
    EXPECT_EQ(ReadTree("data"), before);
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");

    g_nBoxAnswer = IDYES;
    PropSheet_PressButton(m_hSheet, PSBTN_CANCEL);
    Pump();
    ASSERT_EQ(lpDatabase, nullptr);
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");
    Open();
    EXPECT_EQ(ListRow(Item(IDC_DBCLASS_LIST), 0), "1 剣士");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBCLASS_NAME), "剣士");
    Apply();
    EXPECT_EQ(ReadClassFile()[1].m_szName, "剣士");
}

INSTANTIATE_TEST_SUITE_P(FriendFile, FailedApplyTest,
                         ::testing::Values(FRIEND_READ_ONLY, FRIEND_DISK_FULL, FRIEND_NOT_PLACED),
                         [](const ::testing::TestParamInfo<FRIEND_FAILURE>& info) {
                             return std::string(FRIEND_FAILURE_NAMES[info.param]);
                         });

TEST_F(DbSheetWindowTest, EveryPageShowsWithoutItsBuiltInPictureAndAnUneditedApplySaysNothing)
{
    Open();
    for (int i = 1; i < DATABASE_PAGE_COUNT; ++i) {
        SendMessageA(m_hSheet, PSM_SETCURSEL, i, 0);
        Pump();
        EXPECT_EQ(lpDatabase->GetCurPageIndex(), i);
        DLG_DBPAGE* lpPage = lpDatabase->GetPage(i);
        ASSERT_TRUE(lpPage->HasWindow()) << i;
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(lpPage->m_hWnd, IDC_DBPAGE_BUILTIN_PICTURE))) << i;
    }
    Apply();
    EXPECT_TRUE(g_Boxes.empty());
}

// One key typed on the keyboard, with Ctrl (and Shift) held around it.
void TypeKey(WORD wVk, bool bCtrl, bool bShift)
{
    std::vector<WORD> vHeld;
    if (bCtrl)
        vHeld.push_back(VK_CONTROL);
    if (bShift)
        vHeld.push_back(VK_SHIFT);
    std::vector<INPUT> vInput;
    auto add = [&](WORD wKey, DWORD dwFlags) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = wKey;
        in.ki.dwFlags = dwFlags;
        vInput.push_back(in);
    };
    for (WORD wKey : vHeld)
        add(wKey, 0);
    add(wVk, 0);
    add(wVk, KEYEVENTF_KEYUP);
    for (auto it = vHeld.rbegin(); it != vHeld.rend(); ++it)
        add(*it, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(vInput.size()), vInput.data(), sizeof(INPUT));
}

// The keys every property sheet switches its pages with, typed while a
// control of a page has the focus: forward Ctrl+Tab and Ctrl+PageDown,
// back Ctrl+Shift+Tab and Ctrl+PageUp, round from the last page to the
// first and back. Tab alone stays on the page and moves the focus.
TEST_F(DbSheetWindowTest, CtrlTabAndCtrlPageKeysSwitchThePages)
{
    Open();
    SetForegroundWindow(m_hSheet);
    SetFocus(Item(IDC_DBCLASS_LIST));
    Pump();
    ASSERT_EQ(GetForegroundWindow(), m_hSheet);
    ASSERT_EQ(GetFocus(), Item(IDC_DBCLASS_LIST));

    TypeKey(VK_TAB, false, false);
    Pump();
    EXPECT_EQ(lpDatabase->GetCurPageIndex(), 0);
    EXPECT_NE(GetFocus(), Item(IDC_DBCLASS_LIST));
    EXPECT_TRUE(IsChild(m_hPage, GetFocus()));

    struct STEP
    {
        const char* szKeys;
        WORD wVk;
        bool bShift;
        int nPage;
    };
    const STEP steps[] = {
        {"Ctrl+Tab", VK_TAB, false, 1},       {"Ctrl+PageDown", VK_NEXT, false, 2},
        {"Ctrl+Shift+Tab", VK_TAB, true, 1},  {"Ctrl+PageUp", VK_PRIOR, false, 0},
        {"Ctrl+PageUp", VK_PRIOR, false, DATABASE_PAGE_COUNT - 1},
        {"Ctrl+Tab", VK_TAB, false, 0},
    };
    for (const STEP& step : steps) {
        TypeKey(step.wVk, true, step.bShift);
        Pump();
        EXPECT_EQ(lpDatabase->GetCurPageIndex(), step.nPage) << step.szKeys;
    }
}

}  // namespace

}  // namespace dbsheet_gui_test
