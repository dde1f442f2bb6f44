// Window tests of the skill sheet: opening from the skill-list page with every other window disabled, rows and fields, OK and Cancel, the enabling rules on the controls, the effect preview, the sound preview, and the CSV export and import commands.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include <fstream>
#include <sstream>

#include "editor/database/CsvColumn.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbSkillPage.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/ui/CtrlList.h"
#include "foundation/DataFile.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_skill.h"
#include "test_support/ClientPixels.h"
#include "editor/database/tests/CsvTestSupport.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "resources/generated/ids_db_skilllist.h"
#include "test_support/BoxRecorder.h"
#include "test_support/FileTree.h"
#include "test_support/WindowState.h"

namespace dbskill_gui_test {

using namespace dbunit_test;

namespace {

const std::string SEPARATOR(64, '-');
const char* const FIRST_QUESTION =
    "このコマンドを実行するには現在の設定（データベース全体）を保存する必要があります。\n\n保存しますか？";

std::string ReadFileText(const char* szPath)
{
    std::ifstream in(szPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileText(const char* szPath, const std::string& strText)
{
    std::ofstream out(szPath, std::ios::binary);
    out << strText;
}

// The data line of a skill that holds its defaults but its name, as the CSV
// format writes it (memo empty).
std::string DefaultSkillLine(int nNo, const std::string& strName)
{
    std::string s = std::to_string(nNo) + "," + strName + ",,0,99,0,50,1,0,0.0,0,0,0.0,0.00,0,0,0,0,100,0,100,0,";
    for (int i = 0; i < 18; ++i)
        s += "0,";
    return s + "200,255,\r\n";
}

// The skill lists of the unit fixture ("剣技": 突き, 払い, 薙ぎ in category 斬;
// "魔法": 氷 in 水), the skill sheet opened from the skill-list page.
class DbSkillSheetTest : public DbUnitWindowTest
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        if (SkillCsvColumns.empty())
            InitSkillCsvColumns(SkillCsvColumns);
        m_pfnOldShower = SetSkillCsvFileShower(&RecordShown);
        s_vShown.clear();
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
    }
    void TearDown() override
    {
        SetListCountAsker(m_pfnOldAsker);
        SetSkillCsvFileShower(m_pfnOldShower);
        Database.m_vecSound.clear();
        Database.m_vecCharaAnim.clear();
        Database.m_vecEffectAnim.clear();
        EditorPicture[EPIC_SYMBOL].Release();
        DbUnitWindowTest::TearDown();
    }

    // The database sheet on the skill-list page, row nList current, then its skill sheet.
    void OpenSkills(int nList)
    {
        Open(3);
        m_hListPage = m_hPage;
        SelectRow(IDC_DBSKILLLIST_LIST, nList);
        Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
        ASSERT_NE(lpDbSkillListPage->m_lpSkillSheet, nullptr);
        ASSERT_NE(lpDbSkillPage, nullptr);
        m_hSkillSheet = lpDbSkillListPage->m_lpSkillSheet->GetSheetWindow();
        ASSERT_NE(m_hSkillSheet, nullptr);
        m_hPage = lpDbSkillPage->m_hWnd;
        ASSERT_NE(m_hPage, nullptr);
    }
    // OK, Cancel or Apply of the skill sheet; afterwards commands go to the skill-list page again.
    void PressSkillSheet(int nButton)
    {
        SendMessageA(m_hSkillSheet, PSM_PRESSBUTTON, nButton, 0);
        Pump();
        if (nButton != PSBTN_APPLYNOW)
            m_hPage = m_hListPage;
    }
    bool Ticked(int nId) const { return SendMessageA(Item(nId), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Enabled(int nId) const { return IsWindowEnabled(Item(nId)) != 0; }
    void Choose(int nId, int nItem)
    {
        PickCombo(m_hPage, nId, nItem);
        Pump();
    }
    std::string Text(int nId) const { return ItemText(m_hPage, nId); }
    const cSkill& Work(int n) const { return lpDbSkillPage->m_vecWork.At(n); }
    const VECTOR_CLASS<cSkill>& ListPageSkills(int nList) const
    {
        return lpDbSkillListPage->m_vecWork.At(nList).m_vecSkill;
    }

    static BOOL RecordShown(const char* szPath, HWND)
    {
        s_vShown.push_back(szPath);
        return TRUE;
    }
    static int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char*)
    {
        s_nCountOffered = *lpnValue;
        s_nCountMin = nMin;
        s_nCountMax = nMax;
        *lpnValue = s_nCountAnswer;
        return 1;
    }
    static inline std::vector<std::string> s_vShown;
    static inline int s_nCountAnswer = 0;
    static inline int s_nCountOffered = 0, s_nCountMin = 0, s_nCountMax = 0;

    BoxRecorder m_Boxes{IDYES};  // no box of a test without its own recorder waits for a click
    HWND m_hListPage = nullptr;
    HWND m_hSkillSheet = nullptr;
    SKILL_CSV_FILE_SHOWER m_pfnOldShower = nullptr;
    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbSkillSheetTest, TheButtonOpensTheSheetOnTheCurrentListAndDisablesTheDatabaseUntilItCloses)
{
    OpenSkills(0);
    char szTitle[64] = "";
    GetWindowTextA(m_hSkillSheet, szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "スキルの設定");
    EXPECT_FALSE(IsWindowEnabled(m_hSheet));
    EXPECT_TRUE(IsWindowEnabled(m_hSkillSheet));
    EXPECT_TRUE(IsSkillSheetOpen());
    EXPECT_TRUE(IsDatabaseIdlePaced());
    EXPECT_EQ(Rows(IDC_DBSKILL_LIST), (std::vector<std::string>{"1 斬-突き", "2 斬-払い", "3 斬-薙ぎ", SEPARATOR}));
    EXPECT_EQ(Text(IDC_DBSKILL_NAME), "突き");
    EXPECT_EQ(Text(IDC_DBSKILL_CATEG), "斬");
    EXPECT_EQ(Text(IDC_DBSKILL_KIND), "物理攻撃");
    EXPECT_EQ(Text(IDC_DBSKILL_TARGET), "相手");
    EXPECT_EQ(Text(IDC_DBSKILL_LEARNCLASS), "全クラス習得可");
    EXPECT_EQ(Text(IDC_DBSKILL_STOCKMAX), "99");
    EXPECT_EQ(Text(IDC_DBSKILL_SORTNO), "0.00");
    EXPECT_EQ(Text(IDC_DBSKILL_RATESENSE), "0.0");
    EXPECT_EQ(Text(IDC_DBSKILL_ALPHA), "255");
    EXPECT_EQ(Text(IDC_DBSKILL_SCALE), "200");
    EXPECT_FALSE(Enabled(IDC_DBSKILL_TARGET));
    // The class combo: "全クラス習得可", then the numbered classes.
    EXPECT_EQ(SendMessageA(Item(IDC_DBSKILL_LEARNCLASS), CB_GETCOUNT, 0, 0), 3);
    char szItem[64] = "";
    SendMessageA(Item(IDC_DBSKILL_LEARNCLASS), CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(szItem));
    EXPECT_STREQ(szItem, "002 魔術師");
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DBSKILL_SPECIAL)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DBSKILL_SPECIALVALUE)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_DBSKILL_SPECIALVALUE_SPIN)));

    PressSkillSheet(PSBTN_CANCEL);
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_EQ(lpDbSkillPage, nullptr);
    // The database sheet is the window in front again.
    EXPECT_EQ(FrontState(m_hSheet), "visible enabled above-owner active");
    EXPECT_FALSE(IsSkillSheetOpen());
}

// A skill sheet whose window cannot be made (the skill-list page's module
// has no skill page template here) is given up with a message that names it;
// the database sheet is enabled again and goes on.
TEST_F(DbSkillSheetTest, ASkillSheetWhoseWindowCannotBeMadeGivesTheDatabaseBackAndSaysWhy)
{
    Open(3);
    const LONG_PTR nInstance = GetWindowLongPtrA(m_hPage, GWLP_HINSTANCE);
    SetWindowLongPtrA(m_hPage, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(GetModuleHandleA("ntdll.dll")));
    m_Boxes.Clear();
    Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
    SetWindowLongPtrA(m_hPage, GWLP_HINSTANCE, nInstance);
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_EQ(lpDbSkillPage, nullptr);
    EXPECT_EQ(m_Boxes.Texts(),
              std::vector<std::string>{"ウインドウの生成に失敗！\nスキルの設定（ページのテンプレート 124 がありません）"});
    EXPECT_TRUE(IsWindowEnabled(m_hSheet));
    ASSERT_NE(lpDatabase, nullptr);
    TypeText(IDC_DBSKILLLIST_NAME, "剣術");
    EXPECT_EQ(lpDbSkillListPage->m_vecWork[0].m_szName, "剣術");
}

TEST_F(DbSkillSheetTest, ListsOfFewerThanTwoSkillsGrowToTwo)
{
    for (size_t nSkills : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(nSkills);
        SkillListTable[1].m_vecSkill.resize(nSkills);
        OpenSkills(1);
        EXPECT_EQ(Rows(IDC_DBSKILL_LIST), (std::vector<std::string>{"1 火-", SEPARATOR}));
        EXPECT_EQ(lpDbSkillListPage->m_EditData.m_vecSkill.size(), 2u);
        PressSkillSheet(PSBTN_CANCEL);
        DeleteWnd(&lpDatabase);
        Pump();
        delete m_lpMain;
        m_lpMain = nullptr;
        Pump();
        MakeTables();
    }
}

TEST_F(DbSkillSheetTest, OkReturnsTheEditedSkillsAndCancelDropsThem)
{
    BoxRecorder boxes(IDYES);
    OpenSkills(0);
    SelectRow(IDC_DBSKILL_LIST, 1);
    TypeText(IDC_DBSKILL_NAME, "突撃");
    EXPECT_EQ(Rows(IDC_DBSKILL_LIST)[1], "2 斬-突撃");
    // Nothing reaches the skill-list page before the sheet is confirmed.
    EXPECT_EQ(ListPageSkills(0)[2].m_szName, "払い");
    PressSkillSheet(PSBTN_OK);
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_EQ(ListPageSkills(0)[2].m_szName, "突撃");
    EXPECT_EQ(lpDbSkillListPage->m_EditData.m_vecSkill[2].m_szName, "突撃");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ListPageSkills(0)[static_cast<size_t>(i)].m_nNo, i);
    EXPECT_TRUE(lpDatabase->HasUnsavedEdits());

    // Cancel asks first and then leaves the skills as they were.
    Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
    m_hSkillSheet = lpDbSkillListPage->m_lpSkillSheet->GetSheetWindow();
    m_hPage = lpDbSkillPage->m_hWnd;
    TypeText(IDC_DBSKILL_NAME, "消える");
    boxes.Clear();
    PressSkillSheet(PSBTN_CANCEL);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"スキルの設定に確定されていない変更があります。\n変更を破棄して閉じますか？"}));
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "突き");

    // The database sheet's Apply writes them with their numbers.
    Apply();
    VECTOR_CLASS<cSkillList> vRead;
    ASSERT_EQ(LoadTableFile(vRead, "data\\database\\Skill.dat"), 1);
    ASSERT_EQ(vRead[0].m_vecSkill.size(), 4u);
    EXPECT_EQ(vRead[0].m_vecSkill[2].m_szName, "突撃");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vRead[0].m_vecSkill[static_cast<size_t>(i)].m_nNo, i);
}

// The skill sheet closed with OK untouched gives the skill list back what it
// held: the database sheet then closes on Cancel without a question. The
// skills are numbered by their places, as a project read from its files has
// them.
TEST_F(DbSkillSheetTest, OkUntouchedLeavesTheDatabaseSheetNothingToAskAbout)
{
    for (cSkillList& list : SkillListTable) {
        for (size_t i = 0; i < list.m_vecSkill.size(); ++i)
            list.m_vecSkill[i].m_nNo = static_cast<int32_t>(i);
    }
    OpenSkills(0);
    SelectRow(IDC_DBSKILL_LIST, 1);
    PressSkillSheet(PSBTN_OK);
    ASSERT_EQ(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    BoxRecorder boxes(IDNO);
    SendMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    Pump();
    EXPECT_TRUE(boxes.Boxes().empty()) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(lpDatabase, nullptr);
}

// The skill sheet takes typed Japanese as the database sheet does: each
// double-byte character whole, whichever way it was typed.
TEST_F(DbSkillSheetTest, AJapaneseSkillNameTypedEitherWayReachesTheSkillInShiftJis)
{
    OpenSkills(0);
    // "ソード": a trail byte can look like a backslash.
    const std::string strName = "\x83\x5c\x81\x5b\x83\x68";
    EXPECT_EQ(TypeBothWays(IDC_DBSKILL_NAME, L"\u30bd\u30fc\u30c9", strName.c_str()),
              (std::vector<std::string>{strName, strName}));
    EXPECT_EQ(Work(1).m_szName, strName);
}

TEST_F(DbSkillSheetTest, ApplyReturnsTheSkillsAndKeepsTheSheetOpen)
{
    OpenSkills(0);
    TypeText(IDC_DBSKILL_NAME, "刺突");
    Command(IDC_DBSKILL_NEW, BN_CLICKED);
    PressSkillSheet(PSBTN_APPLYNOW);
    ASSERT_NE(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_FALSE(IsWindowEnabled(m_hSheet));
    ASSERT_EQ(ListPageSkills(0).size(), 5u);
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "刺突");
    EXPECT_EQ(ListPageSkills(0)[4].m_nNo, 4);
    // Nothing is left to lose: Cancel closes without a question.
    BoxRecorder boxes(IDNO);
    PressSkillSheet(PSBTN_CANCEL);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet, nullptr);
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "刺突");
}

TEST_F(DbSkillSheetTest, ListCommandsCountAndClear)
{
    OpenSkills(0);
    s_nCountAnswer = 5;
    Command(IDC_DBSKILL_COUNT, BN_CLICKED);
    // It offers the shown skills, skill 0 not counted.
    EXPECT_EQ(s_nCountOffered, 3);
    EXPECT_EQ(s_nCountMin, 1);
    EXPECT_EQ(s_nCountMax, 999);
    EXPECT_EQ(lpDbSkillPage->m_vecWork.size(), 6u);
    EXPECT_EQ(Rows(IDC_DBSKILL_LIST).size(), 6u);
    // Clearing resets the skill to the defaults; the row stays.
    SelectRow(IDC_DBSKILL_LIST, 0);
    Command(IDC_DBSKILL_CLEAR, BN_CLICKED);
    EXPECT_EQ(Work(1).m_szName, "");
    EXPECT_EQ(Work(1).m_nStockMax, 99);
    EXPECT_EQ(Work(1).m_nEffectAnim, 1);
    EXPECT_EQ(Rows(IDC_DBSKILL_LIST)[0], "1 斬-");
    Command(IDC_DBSKILL_NEW, BN_CLICKED);
    EXPECT_EQ(lpDbSkillPage->m_vecWork.size(), 7u);
}

// Closes the effect picker without a choice as soon as it shows.
void CALLBACK CloseThePicker(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_lpSelectGraphicDlg && g_lpSelectGraphicDlg->m_hWnd && IsWindowVisible(g_lpSelectGraphicDlg->m_hWnd))
        PostMessageA(g_lpSelectGraphicDlg->m_hWnd, WM_CLOSE, 0, 0);
}

// Pressing a button is no edit by itself: the effect picker closed without
// a choice leaves nothing for the sheet to ask about when it closes.
TEST_F(DbSkillSheetTest, TheEffectPickerClosedWithoutAChoiceIsNoEdit)
{
    OpenSkills(0);
    const int32_t nEffect = Work(1).m_nEffectGraphic;
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &CloseThePicker);
    Command(IDC_DBSKILL_EFFECTLIST, BN_CLICKED);
    KillTimer(nullptr, nTimer);
    EXPECT_NE(g_lpSelectGraphicTarget, nullptr);  // the picker did open
    EXPECT_EQ(Work(1).m_nEffectGraphic, nEffect);
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet->m_bEdited, 0);
}

// Where the effect picker showed; it closes without a choice once noted.
RECT g_rcPickerShown{};
void CALLBACK NoteThePickerAndClose(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_lpSelectGraphicDlg && g_lpSelectGraphicDlg->m_hWnd && IsWindowVisible(g_lpSelectGraphicDlg->m_hWnd)) {
        GetWindowRect(g_lpSelectGraphicDlg->m_hWnd, &g_rcPickerShown);
        PostMessageA(g_lpSelectGraphicDlg->m_hWnd, WM_CLOSE, 0, 0);
    }
}

// The effect picker shows the 1024-pixel effect sheet, wider than the skill
// page it opens over: it opens inside the work area, and where the area is
// narrower than the picker, on its left edge.
TEST_F(DbSkillSheetTest, TheEffectPickerOpensInsideTheWorkArea)
{
    OpenSkills(0);
    g_rcPickerShown = RECT{};
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &NoteThePickerAndClose);
    Command(IDC_DBSKILL_EFFECTLIST, BN_CLICKED);
    KillTimer(nullptr, nTimer);
    RECT rcWork{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    const RECT& rc = g_rcPickerShown;
    ASSERT_GT(rc.right - rc.left, 1024) << "the picker did not open at its size";
    EXPECT_GE(rc.top, rcWork.top);
    EXPECT_LE(rc.bottom, rcWork.bottom);
    if (rc.right - rc.left <= rcWork.right - rcWork.left) {
        EXPECT_GE(rc.left, rcWork.left);
        EXPECT_LE(rc.right, rcWork.right);
    } else {
        EXPECT_EQ(rc.left, rcWork.left);
    }
}

// Clicks the effect picker's cell of effect 15 (the first sheet's last) as soon as it shows.
void CALLBACK PickEffect15(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_lpSelectGraphicDlg && g_lpSelectGraphicDlg->m_hWnd && IsWindowVisible(g_lpSelectGraphicDlg->m_hWnd))
        PostMessageA(g_lpSelectGraphicDlg->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(127, 511));
}

// An effect chosen in the picker is an edit like a typed one: the skill
// holds it, and Cancel asks before it is dropped.
TEST_F(DbSkillSheetTest, AnEffectChosenInThePickerIsAnEditTheSheetAsksAbout)
{
    using namespace graphic_test;
    MakeSheet(EditorPicture[EPIC_EFFECT1], 512, 1024);
    ComposeEditorPictures();
    OpenSkills(0);
    ASSERT_NE(Work(1).m_nEffectGraphic, 15);
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &PickEffect15);
    Command(IDC_DBSKILL_EFFECTLIST, BN_CLICKED);
    KillTimer(nullptr, nTimer);
    EditorPicture[EPIC_EFFECT1].Release();
    EXPECT_EQ(Text(IDC_DBSKILL_EFFECT), "15");
    EXPECT_EQ(Work(1).m_nEffectGraphic, 15);
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet->m_bEdited, 1);
}

TEST_F(DbSkillSheetTest, TheDeleteKeyClearsTheSelectedSkillsAndKeepsTheRows)
{
    OpenSkills(0);
    SelectRow(IDC_DBSKILL_LIST, 2);
    SetFocus(Item(IDC_DBSKILL_LIST));
    Command(DBPAGE_LIST_ACCEL_IDS[LIST_OP_CLEAR], 0);
    EXPECT_EQ(Rows(IDC_DBSKILL_LIST), (std::vector<std::string>{"1 斬-突き", "2 斬-払い", "3 斬-", SEPARATOR}));
    EXPECT_EQ(Work(3).m_nHitRate, 100);
    EXPECT_EQ(Text(IDC_DBSKILL_NAME), "");
}

TEST_F(DbSkillSheetTest, AnimationPatternZeroShowsNoSelection)
{
    Database.m_vecCharaAnim.resize(3);
    Database.m_vecEffectAnim.resize(3);
    SkillListTable[0].m_vecSkill[1].m_nCharaAnim = 0;
    SkillListTable[0].m_vecSkill[1].m_nEffectAnim = 0;
    SkillListTable[0].m_vecSkill[2].m_nEffectAnim = 2;
    OpenSkills(0);
    EXPECT_EQ(SendMessageA(Item(IDC_DBSKILL_CHARAANIM), CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessageA(Item(IDC_DBSKILL_EFFECTANIM), CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessageA(Item(IDC_DBSKILL_EFFECTANIM), CB_GETCOUNT, 0, 0), 2);
    SelectRow(IDC_DBSKILL_LIST, 1);
    // Item i stands for pattern i + 1.
    EXPECT_EQ(SendMessageA(Item(IDC_DBSKILL_EFFECTANIM), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Work(1).m_nEffectAnim, 0);
}

// Values no item stands for (a sound past a sound table that was shortened,
// codes of a newer file) stay in the skill through the edits of other
// fields, all the way to Skill.dat; picking an item stores it.
TEST_F(DbSkillSheetTest, ValuesNoItemStandsForStayInTheSkillUntilAnItemIsPicked)
{
    Database.m_vecSound.resize(2);
    cSkill& stored = SkillListTable[0].m_vecSkill[1];
    stored.m_nSound = 5;
    stored.m_nKind = 12;
    stored.m_nResourceType = 4;
    stored.m_nWeaponKind = 6;
    stored.m_nSpecialEffect = 2;
    OpenSkills(0);
    const int COMBOS[] = {IDC_DBSKILL_SOUND, IDC_DBSKILL_KIND, IDC_DBSKILL_RESOURCE, IDC_DBSKILL_WEAPON,
                          IDC_DBSKILL_SPECIAL};
    for (int nId : COMBOS)
        EXPECT_EQ(SendMessageA(Item(nId), CB_GETCURSEL, 0, 0), -1) << nId;
    TypeText(IDC_DBSKILL_NAME, "突貫");
    Check(IDC_DBSKILL_NOTUSED, 1);
    PressSkillSheet(PSBTN_OK);
    Apply();
    VECTOR_CLASS<cSkillList> vRead;
    ASSERT_EQ(LoadTableFile(vRead, "data\\database\\Skill.dat"), 1);
    const cSkill& saved = vRead[0].m_vecSkill[1];
    EXPECT_EQ(saved.m_szName, "突貫");
    EXPECT_EQ(saved.m_bNotUsed, 1);
    EXPECT_EQ(saved.m_nSound, 5);
    EXPECT_EQ(saved.m_nKind, 12);
    EXPECT_EQ(saved.m_nResourceType, 4);
    EXPECT_EQ(saved.m_nWeaponKind, 6);
    EXPECT_EQ(saved.m_nSpecialEffect, 2);

    Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
    m_hSkillSheet = lpDbSkillListPage->m_lpSkillSheet->GetSheetWindow();
    m_hPage = lpDbSkillPage->m_hWnd;
    Choose(IDC_DBSKILL_SOUND, 1);
    Choose(IDC_DBSKILL_RESOURCE, 1);
    EXPECT_EQ(Work(1).m_nSound, 1);
    EXPECT_EQ(Work(1).m_nResourceType, 1);
    EXPECT_EQ(Work(1).m_nWeaponKind, 6);
}

TEST_F(DbSkillSheetTest, TheIconShowsTheChosenSymbolAndNothingFromANarrowPicture)
{
    using namespace graphic_test;
    MakeSheet(EditorPicture[EPIC_SYMBOL], 64, 48);
    OpenSkills(0);
    Choose(IDC_DBSKILL_SYMBOL, 5);
    const cDibSurface& icon = lpDbSkillPage->m_vPicture[0].m_DrawSurface;
    ASSERT_EQ(icon.GetWidth(), 32);
    // Symbol 5: column 1, row 1 of four cells to a row, twice as large.
    EXPECT_EQ(PixelAt(icon, 0, 0), SourceColour(16, 16));
    EXPECT_EQ(PixelAt(icon, 31, 31), SourceColour(31, 31));
    // The symbol is looked at only: choosing one is no edit.
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet->m_bEdited, 0);

    EditorPicture[EPIC_SYMBOL].Release();
    MakeSheet(EditorPicture[EPIC_SYMBOL], 8, 48);
    lpDbSkillPage->DrawIcons(0);
    EXPECT_TRUE(IsAll(icon, RGB(0, 0, 0)));
}

TEST_F(DbSkillSheetTest, KindsOfEquipmentClearTheUsageChecksAndTheyStayClearedAfterwards)
{
    OpenSkills(0);
    Choose(IDC_DBSKILL_KIND, 2);  // healing: the map parts may be ticked
    Check(IDC_DBSKILL_MAPSKILL, 1);
    Check(IDC_DBSKILL_BATTLEQUICK, 1);
    Check(IDC_DBSKILL_WEAPONEFFECT, 1);
    EXPECT_TRUE(Ticked(IDC_DBSKILL_MAPSKILL));
    EXPECT_EQ(Work(1).m_bMapSkill, 1);
    EXPECT_FALSE(Enabled(IDC_DBSKILL_EFFECT));
    EXPECT_FALSE(Enabled(IDC_DBSKILL_EFFECT_SPIN));
    EXPECT_FALSE(Enabled(IDC_DBSKILL_HUE));

    Choose(IDC_DBSKILL_KIND, 8);
    for (int nId : {IDC_DBSKILL_MAPSKILL, IDC_DBSKILL_MAPSTOCK, IDC_DBSKILL_BATTLESKILL, IDC_DBSKILL_BATTLEQUICK,
                    IDC_DBSKILL_BATTLESTOCK, IDC_DBSKILL_WEAPONEFFECT}) {
        EXPECT_FALSE(Ticked(nId)) << nId;
        EXPECT_FALSE(Enabled(nId)) << nId;
    }
    EXPECT_EQ(Text(IDC_DBSKILL_TARGET), "自分");
    EXPECT_FALSE(Enabled(IDC_DBSKILL_RESOURCE));
    EXPECT_TRUE(Enabled(IDC_DBSKILL_EFFECT));

    Choose(IDC_DBSKILL_KIND, 2);
    EXPECT_FALSE(Ticked(IDC_DBSKILL_MAPSKILL));
    EXPECT_FALSE(Ticked(IDC_DBSKILL_BATTLESKILL));
    EXPECT_TRUE(Enabled(IDC_DBSKILL_MAPSKILL));
    EXPECT_EQ(Work(1).m_bMapSkill, 0);
    EXPECT_EQ(Work(1).m_bBattleSkill, 0);
    EXPECT_EQ(Work(1).m_nTarget, 0);

    Choose(IDC_DBSKILL_KIND, 4);
    EXPECT_EQ(Text(IDC_DBSKILL_TARGET), "時間");
    EXPECT_FALSE(Enabled(IDC_DBSKILL_MAPSKILL));
    EXPECT_FALSE(Enabled(IDC_DBSKILL_BATTLEQUICK));
    EXPECT_EQ(Work(1).m_nTarget, 2);
}

TEST_F(DbSkillSheetTest, ResourceTypeUnlimitedAndSortNumberFollowTheControls)
{
    OpenSkills(0);
    EXPECT_TRUE(Enabled(IDC_DBSKILL_SP));
    EXPECT_FALSE(Enabled(IDC_DBSKILL_USELIMIT));
    Choose(IDC_DBSKILL_RESOURCE, 1);
    EXPECT_FALSE(Enabled(IDC_DBSKILL_SP));
    EXPECT_TRUE(Enabled(IDC_DBSKILL_USELIMIT));
    Check(IDC_DBSKILL_UNLIMITED, 1);
    EXPECT_FALSE(Enabled(IDC_DBSKILL_USELIMIT));
    EXPECT_FALSE(Enabled(IDC_DBSKILL_USELIMIT_SPIN));

    EXPECT_FALSE(Enabled(IDC_DBSKILL_SORTNO));
    Check(IDC_DBSKILL_SORTON, 1);
    ASSERT_TRUE(Enabled(IDC_DBSKILL_SORTNO));
    TypeText(IDC_DBSKILL_SORTNO, "12.34");
    Check(IDC_DBSKILL_SORTON, 0);
    EXPECT_FALSE(Enabled(IDC_DBSKILL_SORTNO));
    EXPECT_DOUBLE_EQ(Work(1).m_dSortNo, 12.34);
    EXPECT_EQ(Work(1).m_bSortNoOn, 0);
}

TEST_F(DbSkillSheetTest, TheEffectIsRecolouredOnlyWhenItsNumberOrAShiftChanged)
{
    OpenSkills(0);
    const int nStart = lpDbSkillPage->m_nRecolourCount;
    EXPECT_GE(nStart, 1);
    Check(IDC_DBSKILL_NOTUSED, 1);
    TypeText(IDC_DBSKILL_PRICE, "300");
    lpDbSkillPage->OnIdle();
    lpDbSkillListPage->m_lpSkillSheet->Tick(1);
    EXPECT_EQ(lpDbSkillPage->m_nRecolourCount, nStart);
    TypeText(IDC_DBSKILL_EFFECT, "5");
    EXPECT_EQ(lpDbSkillPage->m_nRecolourCount, nStart + 1);
    // A track bar moved there and back recolours each time.
    for (int nPos : {30, 0}) {
        SendMessageA(Item(IDC_DBSKILL_HUE), TBM_SETPOS, TRUE, nPos);
        SendMessageA(m_hPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, nPos),
                     reinterpret_cast<LPARAM>(Item(IDC_DBSKILL_HUE)));
        Pump();
    }
    EXPECT_EQ(lpDbSkillPage->m_nRecolourCount, nStart + 3);
    EXPECT_EQ(Text(IDC_DBSKILL_HUE_EDIT), "0");
}

TEST_F(DbSkillSheetTest, TheSoundComboPlaysTheChosenSound)
{
    Database.m_vecSound.resize(2);
    Database.m_vecSound[1].m_szName = "斬撃";
    Database.m_vecSound[1].m_szPath = "sound\\missing.wav";
    BoxRecorder boxes(IDOK);
    OpenSkills(0);
    Choose(IDC_DBSKILL_SOUND, 0);  // "なし"
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(Work(1).m_nSound, 0);
    Choose(IDC_DBSKILL_SOUND, 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"読み込み失敗！"}));
    EXPECT_EQ(Work(1).m_nSound, 1);
}

TEST_F(DbSkillSheetTest, ExportWritesTheListUnderItsPlaceAndNeverWritesOverAFile)
{
    BoxRecorder boxes(IDYES);
    // Stored numbers that are not the places: the file follows the place.
    SkillListTable[0].m_nNo = 5;
    SkillListTable[1].m_nNo = 0;
    OpenSkills(0);
    TypeText(IDC_DBSKILL_NAME, "突");

    // Without the folder csv the write fails and says so.
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].strText, FIRST_QUESTION);
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "CSVファイルの保存");
    EXPECT_EQ(boxes.Boxes()[1].strText,
              "剣技データをCSV形式のファイル「csv\\Skill01.csv」（相対パス）に保存します。\n\n※CSV形式のファイルは"
              "Excelで編集してください。\n\n「csv\\Skill01.csv」に保存しますか？");
    EXPECT_EQ(boxes.Boxes()[2].strText, "「csv\\Skill01.csv」の保存に失敗しました。\nExcelなどで使用中の可能性があります。");
    // The command committed the page first.
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "突");

    ASSERT_TRUE(CreateDirectoryA("csv", nullptr));
    boxes.Clear();
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].strText, "保存完了！");
    const std::string strExpected = SkillCsvHeaderText("スキル01") + DefaultSkillLine(1, "突") +
                                    DefaultSkillLine(2, "払い") + DefaultSkillLine(3, "薙ぎ");
    EXPECT_EQ(ReadFileText("csv\\Skill01.csv"), strExpected);
    ASSERT_FALSE(s_vShown.empty());
    EXPECT_NE(s_vShown.back().find("csv\\Skill01.csv"), std::string::npos);

    // A second export is refused and leaves the file as it is.
    TypeText(IDC_DBSKILL_NAME, "別名");
    boxes.Clear();
    s_vShown.clear();
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].strText,
              "保存に失敗しました。\n「csv\\Skill01.csv」は既に存在します。\n新しいCSVファイルを保存するために既存ファイル"
              "を削除するかファイル名を変更してから、再度このコマンドを実行して下さい。");
    EXPECT_EQ(ReadFileText("csv\\Skill01.csv"), strExpected);
    EXPECT_EQ(s_vShown.size(), 1u);

    // No to the first question stops before the commit.
    boxes.Answer(IDNO);
    boxes.Clear();
    TypeText(IDC_DBSKILL_NAME, "止め");
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{FIRST_QUESTION, "中止しました。"}));
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "別名");
}

// Yes to the first question of a CSV command, No to the second.
int AnswerNoToTheFileQuestion(HWND, const char* szText, const char*, UINT)
{
    return std::string(szText) == FIRST_QUESTION ? IDYES : IDNO;
}

TEST_F(DbSkillSheetTest, BothCommandsCommitBeforeTheyAskForTheFile)
{
    OpenSkills(0);
    const MESSAGEBOX_HOOK pfnOld = SetMessageBoxHook(&AnswerNoToTheFileQuestion);
    TypeText(IDC_DBSKILL_NAME, "一");
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "一");
    TypeText(IDC_DBSKILL_NAME, "二");
    Command(IDC_DBSKILL_CSVLOAD, BN_CLICKED);
    EXPECT_EQ(ListPageSkills(0)[1].m_szName, "二");
    SetMessageBoxHook(pfnOld);
    EXPECT_EQ(GetFileAttributesA("csv\\Skill01.csv"), INVALID_FILE_ATTRIBUTES);
}

// Yes to "保存しますか？" saves the whole database as Apply does before the
// file is asked for: the skills are in Skill.dat and nothing is left unsaved.
TEST_F(DbSkillSheetTest, YesToTheSaveQuestionWritesTheDatabase)
{
    OpenSkills(0);
    const MESSAGEBOX_HOOK pfnOld = SetMessageBoxHook(&AnswerNoToTheFileQuestion);
    TypeText(IDC_DBSKILL_NAME, "保存");
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    SetMessageBoxHook(pfnOld);
    VECTOR_CLASS<cSkillList> vRead;
    ASSERT_EQ(LoadTableFile(vRead, "data\\database\\Skill.dat"), 1);
    ASSERT_GE(vRead[0].m_vecSkill.size(), 2u);
    EXPECT_EQ(vRead[0].m_vecSkill[1].m_szName, "保存");
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
    EXPECT_EQ(lpDbSkillListPage->m_lpSkillSheet->m_bEdited, 0);
}

// A database file that cannot be written is named, and the command ends
// there: no question about the CSV file, no file, no file manager, and no
// database file written (the save is Apply's, all or none).
TEST_F(DbSkillSheetTest, ASaveThatFailsNamesTheFileAndRunsNoCsvStep)
{
    BoxRecorder boxes(IDYES);
    OpenSkills(0);
    ASSERT_TRUE(CreateDirectoryA("csv", nullptr));
    TypeText(IDC_DBSKILL_NAME, "保存");
    s_vShown.clear();
    const std::map<std::string, std::string> before = ReadTree("data");
    SetFileAttributesA("data\\database\\Skill.dat", FILE_ATTRIBUTE_READONLY);
    Command(IDC_DBSKILL_CSVSAVE, BN_CLICKED);
    SetFileAttributesA("data\\database\\Skill.dat", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadTree("data"), before);
    ASSERT_EQ(boxes.Boxes().size(), 2u) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.Boxes()[0].strText, FIRST_QUESTION);
    EXPECT_NE(boxes.Boxes()[1].strText.find("data\\database\\Skill.dat"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA("csv\\Skill01.csv"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(s_vShown.empty());
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 1);
}

TEST_F(DbSkillSheetTest, ImportReadsTheFileIntoTheSheetAndCancelRestoresTheList)
{
    BoxRecorder boxes(IDYES);
    OpenSkills(1);  // the second list: its file is Skill02 and its data type スキル02
    ASSERT_TRUE(CreateDirectoryA("csv", nullptr));

    // A missing file.
    Command(IDC_DBSKILL_CSVLOAD, BN_CLICKED);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "CSVファイルの読込");
    EXPECT_EQ(boxes.Boxes()[1].strText,
              "CSV形式のファイル「csv\\Skill02.csv」（相対パス）から魔法データを読み込んで更新します。\n\n※CSV形式の"
              "ファイルはExcelで編集してください。\n※現在（読み込む前）のデータ数とCSVファイルのデータ数が一致しないと読"
              "み込みに失敗します。\n\n「csv\\Skill02.csv」を読み込みますか？");
    EXPECT_EQ(boxes.Boxes()[2].strText,
              "「csv\\Skill02.csv」の読み込みに失敗しました。\nファイルが存在しない、またはExcelなどで使用中の可能性があ"
              "ります。");

    // An unchanged file changes nothing.
    const std::string strSame = SkillCsvHeaderText("スキル02") + DefaultSkillLine(1, "氷");
    WriteFileText("csv\\Skill02.csv", strSame);
    const VECTOR_CLASS<cSkill> vBefore = lpDbSkillPage->m_vecWork;
    boxes.Clear();
    Command(IDC_DBSKILL_CSVLOAD, BN_CLICKED);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].strCaption, "csv\\Skill02.csv");
    ASSERT_EQ(lpDbSkillPage->m_vecWork.size(), vBefore.size());
    EXPECT_TRUE(cSerial::IsEqual(lpDbSkillPage->m_vecWork[1], vBefore[1]));

    // A file of another list's data type is refused and leaves the skills.
    WriteFileText("csv\\Skill02.csv", SkillCsvHeaderText("スキル01") + DefaultSkillLine(1, "炎"));
    boxes.Clear();
    Command(IDC_DBSKILL_CSVLOAD, BN_CLICKED);
    EXPECT_EQ(Work(1).m_szName, "氷");
    EXPECT_NE(boxes.Texts().back(), "");

    // A changed file: the separator row is current and the controls show no skill.
    std::string strChanged = DefaultSkillLine(1, "吹雪");
    WriteFileText("csv\\Skill02.csv", SkillCsvHeaderText("スキル02") + strChanged);
    boxes.Clear();
    Command(IDC_DBSKILL_CSVLOAD, BN_CLICKED);
    EXPECT_EQ(Work(1).m_szName, "吹雪");
    EXPECT_EQ(Rows(IDC_DBSKILL_LIST), (std::vector<std::string>{"1 水-吹雪", SEPARATOR}));
    EXPECT_EQ(lpDbSkillPage->m_List.GetCurIndex(), 1);
    EXPECT_EQ(Text(IDC_DBSKILL_NAME), "");
    EXPECT_EQ(ListPageSkills(1)[1].m_szName, "氷");

    // Cancel returns the list to what it was when the import committed it.
    PressSkillSheet(PSBTN_CANCEL);
    EXPECT_EQ(ListPageSkills(1)[1].m_szName, "氷");
    EXPECT_EQ(lpDbSkillListPage->m_EditData.m_vecSkill[1].m_szName, "氷");
}

// What the page showed while the import's closing box was up.
struct IMPORT_BOX_MOMENT
{
    bool bSeen = false;
    std::vector<std::string> vRows;
    std::vector<bool> vHighlighted;  // rows drawn in the selection colour
    std::string strName;             // the name field
};

HWND g_hImportPage = nullptr;
IMPORT_BOX_MOMENT g_ImportMoment;

// Whether each row of the list is drawn selected, as it shows on the screen
// after every pending paint was done (a real box's message loop does them).
std::vector<bool> HighlightedRows(HWND hList)
{
    RedrawWindow(GetAncestor(hList, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    int nWidth = 0, nHeight = 0;
    const std::vector<COLORREF> vPixels = ClientPixels(hList, nWidth, nHeight);
    const COLORREF crSelected = GetSysColor(COLOR_HIGHLIGHT);
    const RECT rcClient{0, 0, nWidth, nHeight};

    // A row drawn selected is mostly the selection colour (its text covers
    // little of it); any other row holds none of it.
    std::vector<bool> vRows;
    const int nCount = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        RECT rc{};
        SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        IntersectRect(&rc, &rc, &rcClient);
        int nSelected = 0, nAll = 0;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x, ++nAll)
                nSelected += vPixels[y * nWidth + x] == crSelected;
        }
        vRows.push_back(nAll > 0 && nSelected * 2 > nAll);
    }
    return vRows;
}

int LookAtTheImportBox(HWND, const char* szText, const char*, UINT)
{
    if (std::string(szText).rfind("読み込み完了！", 0) == 0) {
        HWND hList = GetDlgItem(g_hImportPage, IDC_DBSKILL_LIST);
        g_ImportMoment.bSeen = true;
        g_ImportMoment.vHighlighted = HighlightedRows(hList);
        const int nCount = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i) {
            char sz[256] = "";
            SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            g_ImportMoment.vRows.push_back(sz);
        }
        char szName[64] = "";
        GetDlgItemTextA(g_hImportPage, IDC_DBSKILL_NAME, szName, sizeof(szName));
        g_ImportMoment.strName = szName;
    }
    return IDYES;
}

// The closing box of an import waits over the page as it is after the
// import: the list shows the imported skill and the extra row selected, the
// fields no skill (not the rows from before with skill 1 still selected).
TEST_F(DbSkillSheetTest, TheImportsClosingBoxShowsOverTheImportedList)
{
    OpenSkills(1);
    ASSERT_TRUE(CreateDirectoryA("csv", nullptr));
    WriteFileText("csv\\Skill02.csv", SkillCsvHeaderText("スキル02") + DefaultSkillLine(1, "吹雪"));
    EXPECT_EQ(HighlightedRows(Item(IDC_DBSKILL_LIST)), (std::vector<bool>{true, false}));
    g_hImportPage = m_hPage;
    g_ImportMoment = IMPORT_BOX_MOMENT();
    const MESSAGEBOX_HOOK pfnOld = SetMessageBoxHook(&LookAtTheImportBox);
    Command(IDC_DBSKILL_CSVLOAD, BN_CLICKED);
    SetMessageBoxHook(pfnOld);
    ASSERT_TRUE(g_ImportMoment.bSeen);
    EXPECT_EQ(g_ImportMoment.vRows, (std::vector<std::string>{"1 水-吹雪", SEPARATOR}));
    EXPECT_EQ(g_ImportMoment.vHighlighted, (std::vector<bool>{false, true}));
    EXPECT_EQ(g_ImportMoment.strName, "");
}

}  // namespace

}  // namespace dbskill_gui_test
