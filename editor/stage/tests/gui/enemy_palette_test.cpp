// Window tests of the enemy palette: its rows, the entry the pen places, and its list commands with their undo points and the modified flag.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/EnemyPalette.h"
#include "editor/stage/StageSettings.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "model/Chara.h"
#include "resources/generated/ids_stage_settings.h"

namespace enemy_palette_test {

using namespace stage_gui_test;

namespace {

// Three enemies in the database (0 is "none"), two placed and one unplaced
// on the stage, and the palette opened by the layer switch.
class EnemyPaletteTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        m_OldEnemies = EnemyTable;
        EnemyTable.assign(3, cEnemy());
        EnemyTable[1].m_szName = "ゴブリン";
        EnemyTable[1].m_nLevel = 3;
        EnemyTable[2].m_szName = "Orc";
        EnemyTable[2].m_nLevel = 12;
        MainDialogFixture::SetUp();
        Stage.m_vecPutEnemy = {MakePut(1, 2, 3, 1, 7), MakePut(2, 5, 5), MakePut(2, -1, -1)};
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_LAYER_ENEMY, 0);
        PumpFor(50);
    }
    void TearDown() override
    {
        MainDialogFixture::TearDown();
        EnemyTable = m_OldEnemies;
    }
    HWND List() const { return GetDlgItem(lpDlgEnemy->m_hWnd, IDC_ENEMY_LIST); }
    int Rows() const { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
    void SelectRow(int nRow)
    {
        SendMessageA(List(), LB_SETSEL, FALSE, -1);
        SendMessageA(List(), LB_SETSEL, TRUE, nRow);
        SendMessageA(List(), LB_SETCARETINDEX, nRow, 0);
        SendMessageA(lpDlgEnemy->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ENEMY_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(List()));
    }
    void Command(WORD wId) { SendMessageA(lpDlgEnemy->m_hWnd, WM_COMMAND, wId, 0); }
    std::string Row(int nRow) const
    {
        char sz[256] = "";
        SendMessageA(List(), LB_GETTEXT, nRow, reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    std::vector<std::string> AllRows() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < Rows(); ++i)
            v.push_back(Row(i));
        return v;
    }

    VECTOR_CLASS<cEnemy> m_OldEnemies;
};

TEST(EnemyPaletteRowTextTest, RowsNameGroupCellEnemyAndLevel)
{
    VECTOR_CLASS<cEnemy> vOld = EnemyTable;
    EnemyTable.assign(2, cEnemy());
    EnemyTable[1].m_szName = "Bat";
    EnemyTable[1].m_nLevel = 4;
    const struct
    {
        cPutEnemy put;
        const char* szText;
    } cases[] = {
        {MakePut(0, -1, -1), "(--,--) 未設定"},
        {MakePut(0, 4, 9), "(4,9) 未設定"},
        {MakePut(1, -1, -1), "グ- (--,--) 1-Bat      LV4 "},
        {MakePut(1, 10, 2, 1, 25), "グ25 (10,2) 1-Bat      LV4 "},
        // The group number shows only while the flag is set.
        {MakePut(1, 0, 0, 0, 25), "グ- (0,0) 1-Bat      LV4 "},
        // An enemy the database no longer has: a marked text, no level.
        {MakePut(2, -1, -1), "グ- (--,--) 2-【範囲外 2】 "},
        {MakePut(9, 3, 4, 1, 2), "グ2 (3,4) 9-【範囲外 9】 "},
        {MakePut(-1, -1, -1), "グ- (--,--) -1-【範囲外 -1】 "},
    };
    for (const auto& c : cases) {
        std::string strText;
        EnemyPaletteRowText(strText, 0, c.put);
        EXPECT_EQ(strText, c.szText);
    }
    EnemyTable = vOld;
}

TEST_F(EnemyPaletteTest, TheEnemyLayerShowsThePlacedEnemiesNumberedWithAnExtraRow)
{
    ASSERT_NE(lpDlgEnemy, nullptr);
    EXPECT_EQ(Main()->m_lpEnemyDlg, lpDlgEnemy);
    char szCaption[64] = {};
    GetWindowTextA(lpDlgEnemy->m_hWnd, szCaption, sizeof szCaption);
    EXPECT_STREQ(szCaption, "\x93\x47\x83\x70\x83\x8C\x83\x62\x83\x67");  // 敵パレット
    EXPECT_EQ(Rows(), 4);
    // The remembered row 0 is chosen at once: the pen moves entry 0.
    EXPECT_EQ(StageEditState.m_nPltNum, 0);
    EXPECT_EQ(StageEditState.PutEnemy(), 0);
    EXPECT_EQ(StageEditState.m_nSelWidth, 1);
    EXPECT_EQ(StageEditState.m_nSelHeight, 1);
}

// The palette is narrower than its rows: the longest row the limits allow
// (999 entries, group 100, cell (63,63), enemy 999 named with twelve wide
// characters, level 999) scrolls sideways far enough to read its level.
TEST_F(EnemyPaletteTest, RowsWiderThanThePaletteScrollSidewaysToTheirLevel)
{
    EXPECT_NE(GetWindowLongA(List(), GWL_STYLE) & WS_HSCROLL, 0);
    const std::string szLongest = "999 グ100 (63,63) 999-ＷＷＷＷＷＷＷＷＷＷＷＷ LV999 ";
    HDC hDC = GetDC(List());
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HGDIOBJ>(SendMessageA(List(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(hDC, szLongest.c_str(), static_cast<int>(szLongest.size()), &size);
    SelectObject(hDC, hOld);
    ReleaseDC(List(), hDC);
    RECT rc{};
    GetClientRect(List(), &rc);
    ASSERT_GT(size.cx, rc.right);  // wider than the list shows
    EXPECT_GE(SendMessageA(List(), LB_GETHORIZONTALEXTENT, 0, 0), size.cx);
}

TEST_F(EnemyPaletteTest, ChoosingARowHandsItToThePenAndTheExtraRowChoosesNothing)
{
    SelectRow(2);
    EXPECT_EQ(StageEditState.m_nPltRow, 2);
    EXPECT_EQ(StageEditState.m_nPltNum, 2);
    EXPECT_EQ(StageEditState.PutEnemy(), 2);
    EXPECT_EQ(StageEditState.m_nSelWidth, 1);

    SelectRow(3);
    EXPECT_EQ(StageEditState.m_nPltRow, 3);
    EXPECT_EQ(StageEditState.m_nPltNum, -1);
    EXPECT_EQ(StageEditState.m_nSelWidth, 0);
    EXPECT_EQ(StageEditState.m_nSelHeight, 0);
}

TEST_F(EnemyPaletteTest, ThePenMovesTheChosenEntryToTheClickedCell)
{
    SelectRow(2);
    Activate();
    MoveToCell(8, 1);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nX, 8);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nY, 1);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, 2);
}

// The button, the key and the menu item delete alike; none of them puts the
// deleted entry on the clipboard.
class EnemyPaletteDeleteTest : public EnemyPaletteTest, public ::testing::WithParamInterface<WORD>
{
};

TEST_P(EnemyPaletteDeleteTest, DeleteTakesAnUndoPointMarksTheStageAndLeavesTheClipboard)
{
    SelectRow(0);
    Command(GetParam());
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 2u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, 5);
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);

    // Nothing was cut: a paste adds nothing.
    Command(CMD_ENEMYPLT_KEY_PASTE);
    EXPECT_EQ(Stage.m_vecPutEnemy.size(), 2u);

    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO_KEY, 0);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nGroup, 7);
}

INSTANTIATE_TEST_SUITE_P(Commands, EnemyPaletteDeleteTest,
                         ::testing::Values(WORD{IDC_ENEMY_DELETE}, WORD{CMD_ENEMYPLT_KEY_DELETE},
                                           WORD{CMD_ENEMYPLT_MENU_DELETE}),
                         [](const ::testing::TestParamInfo<WORD>& info) {
                             return std::string(info.index == 0 ? "Button" : info.index == 1 ? "Key" : "Menu");
                         });

TEST_F(EnemyPaletteTest, CopyChangesNothingAndPasteGivesUnplacedEntries)
{
    SelectRow(1);
    Command(CMD_ENEMYPLT_KEY_COPY);
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());

    SelectRow(0);
    Command(CMD_ENEMYPLT_MENU_PASTE);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 4u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nEnemy, 2);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, -1);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nY, -1);
    // The copied entry itself stays where it stands.
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nX, 5);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
}

// The key and the menu item cut alike.
class EnemyPaletteCutTest : public EnemyPaletteTest, public ::testing::WithParamInterface<WORD>
{
};

TEST_P(EnemyPaletteCutTest, CutRemovesTheEntryWithAnUndoPointAndPasteBringsItBackUnplaced)
{
    SelectRow(1);
    Command(GetParam());
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 2u);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    SelectRow(2);
    Command(CMD_ENEMYPLT_KEY_PASTE);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nEnemy, 2);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nX, -1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Commands, EnemyPaletteCutTest,
                         ::testing::Values(WORD{CMD_ENEMYPLT_KEY_CUT}, WORD{CMD_ENEMYPLT_MENU_CUT}),
                         [](const ::testing::TestParamInfo<WORD>& info) {
                             return std::string(info.index == 0 ? "Key" : "Menu");
                         });

TEST_F(EnemyPaletteTest, NothingToDeleteOnTheExtraRowTakesNoUndoPoint)
{
    SelectRow(3);
    Command(CMD_ENEMYPLT_KEY_DELETE);
    Command(CMD_ENEMYPLT_MENU_CUT);
    EXPECT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
}

// ---------------------------------------------------------------------------
// The rows and the pen after the stage's enemies were replaced as a whole
// ---------------------------------------------------------------------------

const std::string EXTRA_ROW(64, '-');
const char* const GOBLIN_ROW = "1 グ7 (2,3) 1-ゴブリン LV3 ";
const char* const ORC_ROW = "2 グ- (5,5) 2-Orc      LV12 ";
const char* const SPARE_ORC_ROW = "3 グ- (--,--) 2-Orc      LV12 ";

enum REFILL_ROAD
{
    ROAD_UNDO,
    ROAD_REDO,
    ROAD_CLEAR,
    ROAD_SETTINGS,
};

struct REFILL_CASE
{
    const char* szName;
    REFILL_ROAD nRoad;
    std::vector<std::string> vRows;
    int32_t nPltNum;  // the pen's entry; -1 none (and a 0 x 0 selection)
};

class EnemyPaletteRefillTest : public EnemyPaletteTest, public ::testing::WithParamInterface<REFILL_CASE>
{
};

// Presses OK on the stage settings with a 4 x 4 map.
void CALLBACK ShrinkToFour(HWND, UINT, UINT_PTR, DWORD)
{
    if (!lpDlgStage || !lpDlgStage->m_hWnd || !IsWindowVisible(lpDlgStage->m_hWnd))
        return;
    SetDlgItemTextA(lpDlgStage->m_hWnd, IDC_STAGE_WIDTH, "4");
    SetDlgItemTextA(lpDlgStage->m_hWnd, IDC_STAGE_HEIGHT, "4");
    PostMessageA(lpDlgStage->m_hWnd, WM_COMMAND, IDC_OK, 0);
}

TEST_P(EnemyPaletteRefillTest, TheRowsShowTheStageAgainAndThePenTakesTheListsEntry)
{
    const REFILL_CASE& c = GetParam();
    switch (c.nRoad) {
    case ROAD_UNDO:
    case ROAD_REDO:
        // The last entry goes; the list's row is now the extra row and the pen holds nothing.
        SelectRow(2);
        Command(IDC_ENEMY_DELETE);
        ASSERT_EQ(StageEditState.m_nPltNum, -1);
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO, 0);
        if (c.nRoad == ROAD_REDO) {
            // The entry is back and chosen again; the redo takes it away once more.
            SelectRow(2);
            ASSERT_EQ(StageEditState.m_nPltNum, 2);
            SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_REDO, 0);
        }
        break;
    case ROAD_CLEAR:
        SelectRow(1);
        m_Boxes.Answer(IDYES);
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_CLEAR_ENEMIES, 0);
        break;
    case ROAD_SETTINGS: {
        SelectRow(1);
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &ShrinkToFour);
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_STAGE_SETTINGS, 0);
        KillTimer(nullptr, nTimer);
        ASSERT_EQ(Stage.m_nWidth, 4);
        break;
    }
    }
    PumpFor(50);
    EXPECT_EQ(AllRows(), c.vRows);
    EXPECT_EQ(StageEditState.m_nPltNum, c.nPltNum);
    if (c.nPltNum >= 0) {
        EXPECT_EQ(StageEditState.PutEnemy(), c.nPltNum);
        EXPECT_EQ(StageEditState.m_nSelWidth, 1);
        EXPECT_EQ(StageEditState.m_nSelHeight, 1);
    } else {
        EXPECT_EQ(StageEditState.m_nSelWidth, 0);
        EXPECT_EQ(StageEditState.m_nSelHeight, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EnemyPaletteRefillTest,
    ::testing::Values(REFILL_CASE{"Undo", ROAD_UNDO, {GOBLIN_ROW, ORC_ROW, SPARE_ORC_ROW, EXTRA_ROW}, 2},
                      REFILL_CASE{"Redo", ROAD_REDO, {GOBLIN_ROW, ORC_ROW, EXTRA_ROW}, -1},
                      REFILL_CASE{"ClearAllEnemies", ROAD_CLEAR, {EXTRA_ROW}, -1},
                      // The enemy at (5,5) is outside a 4 x 4 map: it stays, unplaced.
                      REFILL_CASE{"StageSettings",
                                  ROAD_SETTINGS,
                                  {GOBLIN_ROW, "2 グ- (--,--) 2-Orc      LV12 ", SPARE_ORC_ROW, EXTRA_ROW},
                                  1}),
    [](const ::testing::TestParamInfo<REFILL_CASE>& info) { return std::string(info.param.szName); });

// The database lost the Orc after the undo point was taken: the undo brings
// the entries back with an enemy number past the table. Their rows say so
// and the editor goes on.
TEST_F(EnemyPaletteTest, AnUndoBringingBackAnEnemyTheDatabaseLostShowsItMarkedAndTheEditorGoesOn)
{
    SelectRow(1);
    Command(IDC_ENEMY_DELETE);
    EnemyTable.resize(2);
    Main()->OnDatabaseClosed();
    ASSERT_EQ(Stage.m_vecPutEnemy[1].m_nEnemy, 0);
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO, 0);
    PumpFor(50);
    ASSERT_TRUE(IsWindow(m_hWnd));
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{GOBLIN_ROW, "2 グ- (5,5) 2-【範囲外 2】 ",
                                                   "3 グ- (--,--) 2-【範囲外 2】 ", EXTRA_ROW}));
}

}  // namespace

}  // namespace enemy_palette_test
