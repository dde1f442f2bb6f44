// Window tests of the enemy palette: its rows, the entry the pen places, and its list commands with their undo points and the modified flag.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/EnemyPalette.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "model/Chara.h"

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

TEST_F(EnemyPaletteTest, DeleteTakesAnUndoPointAndMarksTheStage)
{
    SelectRow(0);
    Command(IDC_ENEMY_DELETE);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 2u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, 5);
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);

    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO_KEY, 0);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nGroup, 7);
}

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

TEST_F(EnemyPaletteTest, CutRemovesTheEntryWithAnUndoPointAndPasteBringsItBackUnplaced)
{
    SelectRow(1);
    Command(CMD_ENEMYPLT_KEY_CUT);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 2u);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    SelectRow(2);
    Command(CMD_ENEMYPLT_KEY_PASTE);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nEnemy, 2);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nX, -1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 2);
}

TEST_F(EnemyPaletteTest, NothingToDeleteOnTheExtraRowTakesNoUndoPoint)
{
    SelectRow(3);
    Command(CMD_ENEMYPLT_KEY_DELETE);
    Command(CMD_ENEMYPLT_MENU_CUT);
    EXPECT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
}

}  // namespace
