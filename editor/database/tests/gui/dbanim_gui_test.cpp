// Window tests of the animation pages: pattern and frame lists, the frame dialogs with their limits and cell preview, the running preview on idle calls and the sheet's tick, an old effect file, and Apply.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/AnimPreview.h"
#include "editor/database/DbAnimFrameDialog.h"
#include "editor/database/DbCharaAnimPage.h"
#include "editor/database/DbEffectAnimPage.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_charaanim_anim.h"
#include "resources/generated/ids_db_effectanim.h"
#include "resources/generated/ids_db_effectanim_anim.h"

namespace dbanim_gui_test {

using namespace dbunit_test;
using namespace graphic_test;

namespace {

// Index handed to Open. OpenChara asserts that the page shown under it is the character animation
// page, so a changed page order fails there and not in some later check.
constexpr int PAGE_CHARAANIM = 7;
constexpr int PAGE_EFFECTANIM = 8;
// Closing row of the pattern and frame lists, 64 dashes long. It can be selected like an entry, so
// with three frames row 3 is a valid selection that stands for no frame.
const std::string SEPARATOR(64, '-');

// Commands of the frame list (table 117) and of the pattern list (table 132).
constexpr int CMD_FRAME_INSERT = 40069;
constexpr int CMD_FRAME_DELETE = 40034;
constexpr int CMD_PATTERN_CLEAR = 40083;

// Works for both tables because cCharaAnim and cEffectAnim share these four fields. The argument
// order follows the row text: Frame(2, 3, 0, -4) is listed as "2-3 Y-4". Flags keep the type's
// defaults, so a test that needs one sets it afterwards.
template <class TFrame>
TFrame Frame(int32_t nCell, int32_t nTime, int32_t nMoveX = 0, int32_t nMoveY = 0)
{
    TFrame f;
    f.m_nFrame = nCell;
    f.m_nTime = nTime;
    f.m_nMoveX = nMoveX;
    f.m_nMoveY = nMoveY;
    return f;
}

// Fixture for both animation pages. A test fills the global tables first and opens the page after
// that; edits are then checked in the page's own m_vecWork, and dialogs are driven by steps queued
// in g_DialogSteps before the command that opens them.
class DbAnimWindowTest : public DbUnitWindowTest
{
protected:
    // The tables, the preview player and the pictures are globals that outlive a test. They are
    // emptied after the base class has finished, so that a pattern or sheet of one test can't show
    // up in the next.
    void TearDown() override
    {
        DbUnitWindowTest::TearDown();
        Database.m_vecCharaAnim.clear();
        Database.m_vecEffectAnim.clear();
        // The player keeps its own step and tick counters, so it is restarted with an empty
        // pattern as well.
        AnimPreviewPlayer.Reset({});
        for (int i = 0; i < EDITOR_CHARACTER_SHEETS; ++i)
            EditorPicture[EPIC_CHARACTER1 + i].Release();
        for (int i = 0; i < EDITOR_EFFECT_SHEETS; ++i)
            EditorPicture[EPIC_EFFECT1 + i].Release();
    }

    // Pattern 1 "歩き" (graphic 2): frames 0-2, 1-1 X+8, 2-3 Y-4 with the
    // effect-start mark; pattern 2 "倒れ" (graphic 0): one frame 5-1.
    void OpenChara()
    {
        auto& table = Database.m_vecCharaAnim;
        // Three records give two patterns: record 0 has no row in the list. List row r therefore
        // belongs to record r + 1, so row 1 is "2 倒れ", table[2].
        table.resize(3);
        table[1].m_szName = "歩き";
        table[1].m_nPreviewImage = 2;
        table[1].m_vecAnim = {Frame<cCharaAnim>(0, 2), Frame<cCharaAnim>(1, 1, 8), Frame<cCharaAnim>(2, 3, 0, -4)};
        table[1].m_vecAnim[2].m_bEffectStart = 1;
        table[2].m_szName = "倒れ";
        // The graphic number stays at its default 0;
        // AStoredGraphicZeroShowsAsOneAndThePreviewDrawsGraphicOne depends on that.
        table[2].m_vecAnim = {Frame<cCharaAnim>(5, 1)};
        Open(PAGE_CHARAANIM);
        ASSERT_NE(lpDbCharaAnimPage, nullptr);
        ASSERT_EQ(m_hPage, lpDbCharaAnimPage->m_hWnd);
    }
    // Takes a record number, not a list row: the pattern in row 0 is CharaWork(1). The result
    // refers into the page's working table, so it shows edits before any Apply.
    const cCharaAnimPat& CharaWork(int i) const { return lpDbCharaAnimPage->m_vecWork[static_cast<size_t>(i)]; }
    const cEffectAnimPat& EffectWork(int i) const { return lpDbEffectAnimPage->m_vecWork[static_cast<size_t>(i)]; }
    // Puts the focus on the list before sending the command, so that the page receives it as a key
    // pressed while working in that list.
    void ListKey(int nListId, int nCommand)
    {
        SetFocus(Item(nListId));
        Command(nCommand, 0);
    }
    // Reads only the top left pixel. Compared with SourceColour at a cell's top left corner in the
    // sheet, it tells which cell was drawn.
    COLORREF CharaPreview() const { return PixelAt(lpDbCharaAnimPage->m_vPicture[0].m_DrawSurface, 0, 0); }
    COLORREF EffectPreview() const { return PixelAt(lpDbEffectAnimPage->m_vPicture[0].m_DrawSurface, 0, 0); }
    // 20 by 20 cells, so columns 0 to 19 exist. The column is the frame's cell number and the row
    // is the pattern's graphic number.
    static void MakeCharacterSheet() { MakeSheet(EditorPicture[EPIC_CHARACTER1], 20 * CHARA_CELL, 20 * CHARA_CELL); }
};

// Opening the page on an empty table makes records 0 and 1. Record 1 gives the row "1 ", which is
// its number, a space and an empty name, and it starts with one frame of cell 0 and time 1.
TEST_F(DbAnimWindowTest, AnEmptyTableGrowsToTwoDefaultPatternsAndApplyWritesThem)
{
    Database.m_vecCharaAnim.clear();
    Open(PAGE_CHARAANIM);
    EXPECT_EQ(Rows(IDC_DBCHARAANIM_LIST), (std::vector<std::string>{"1 ", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"0-1", SEPARATOR}));
    // A stored graphic 0 shows as the box's minimum.
    EXPECT_EQ(ItemText(m_hPage, IDC_DBANIM_GRAPHIC), "1");
    SendMessageA(m_hSheet, PSM_APPLY, 0, 0);
    Pump();
    // Emptied so that the checks below can pass only on what is read back from the file.
    Database.m_vecCharaAnim.clear();
    ASSERT_EQ(Database.ReadCharaAnims(Database.m_vecCharaAnim, "data\\database\\CharaAnim.dat"), 1);
    ASSERT_EQ(Database.m_vecCharaAnim.size(), 2u);
    // The box showed 1, yet 0 is written: displaying a pattern must not store the box's value.
    EXPECT_EQ(Database.m_vecCharaAnim[1].m_nPreviewImage, 0);
    ASSERT_EQ(Database.m_vecCharaAnim[1].m_vecAnim.size(), 1u);
    EXPECT_EQ(Database.m_vecCharaAnim[1].m_vecAnim[0].m_nTime, 1);
}

// The idle step keeps the box in step with the pattern; a stored 0 that
// the box shows as its 1 is no difference to act on.
TEST_F(DbAnimWindowTest, IdleStepsAloneChangeNoPatternAndMarkNothing)
{
    Database.m_vecCharaAnim.clear();
    Open(PAGE_CHARAANIM);
    // Taken literally, the box's 1 and the stored 0 differ. An idle step that acted on this would
    // write 1 into the pattern and mark the database as edited, which the last two checks rule
    // out.
    for (int i = 0; i < 5; ++i) {
        m_List.CallIdle();
        Pump();
    }
    EXPECT_EQ(ItemText(m_hPage, IDC_DBANIM_GRAPHIC), "1");
    EXPECT_EQ(CharaWork(1).m_nPreviewImage, 0);
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
}

TEST_F(DbAnimWindowTest, ThePagesShowPatternsAndFrameRows)
{
    OpenChara();
    EXPECT_EQ(Rows(IDC_DBCHARAANIM_LIST), (std::vector<std::string>{"1 歩き", "2 倒れ", SEPARATOR}));
    // A row is the cell, a dash and the time, then each move that isn't 0 with its sign, then the
    // effect-start mark. Cell 1, time 1 and X 8 give "1-1 X+8".
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"0-2", "1-1 X+8", "2-3 Y-4 エフェクト開始", SEPARATOR}));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBANIM_NAME), "歩き");
    EXPECT_EQ(ItemText(m_hPage, IDC_DBANIM_GRAPHIC), "2");
    // Row 1 is record 2. The frame list and the name box have to be refilled from it.
    SelectRow(IDC_DBCHARAANIM_LIST, 1);
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"5-1", SEPARATOR}));
    EXPECT_EQ(ItemText(m_hPage, IDC_DBANIM_NAME), "倒れ");
}

TEST_F(DbAnimWindowTest, InsertThenCancelLeavesTheFramesThenOkKeepsItAndTheNextGoesAfterIt)
{
    OpenChara();
    SelectRow(IDC_DBANIM_FRAMES, 3);  // the separator: insert at the end
    // Each dialog that opens uses up one queued step, in order. The step has to press OK or Cancel
    // itself, because the command that opened the dialog returns only after it closes.
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "9");
        PressCancel(hDlg);
    });
    Command(IDC_DBANIM_INSERT, BN_CLICKED);
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"0-2", "1-1 X+8", "2-3 Y-4 エフェクト開始", SEPARATOR}));
    EXPECT_EQ(CharaWork(1).m_vecAnim.size(), 3u);

    g_DialogSteps.push_back([](HWND hDlg) {
        // A new frame: the defaults.
        EXPECT_EQ(ItemText(hDlg, IDC_ANIMFRAME_CELL), "0");
        EXPECT_EQ(ItemText(hDlg, IDC_ANIMFRAME_TIME), "1");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "3");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_TIME, "8");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_MOVEX, "-16");
        ClickCheck(hDlg, IDC_ANIMFRAME_EFFECTSTART, 1);
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "4");
        ClickCheck(hDlg, IDC_ANIMFRAME_INSTANT, 1);
        PressOk(hDlg);
    });
    // The first insert starts from the separator and puts its frame at index 3. The second must
    // land behind that frame, at index 4, without the test selecting a row in between.
    Command(IDC_DBANIM_INSERT, BN_CLICKED);
    Command(IDC_DBANIM_INSERT, BN_CLICKED);
    EXPECT_TRUE(g_DialogSteps.empty());
    // Three dialogs for two new frames, since the cancelled one is logged too.
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_DB_CHARAANIM_ANIM, IDD_DB_CHARAANIM_ANIM, IDD_DB_CHARAANIM_ANIM}));
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"0-2", "1-1 X+8", "2-3 Y-4 エフェクト開始",
                                                                "3-8 X-16 エフェクト開始", "4-1", SEPARATOR}));
    const cCharaAnimPat& pat = CharaWork(1);
    ASSERT_EQ(pat.m_vecAnim.size(), 5u);
    // The instant-move flag has no text in the row, which reads just "4-1", so it is checked in
    // the record.
    EXPECT_EQ(pat.m_vecAnim[4].m_bInstantMove, 1);
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 1);
}

// The three steps belong to the three commands below, in order: Edit with Cancel, a double-click
// with OK, and Edit with OK. The limits seen are 640 for the cell, -640 for the X move, -480 and
// 480 for the Y move, and 0 to 999 for the time.
TEST_F(DbAnimWindowTest, TheFrameDialogHoldsValuesToItsLimitsAndCancelLeavesTheFrame)
{
    OpenChara();
    SelectRow(IDC_DBANIM_FRAMES, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(ItemText(hDlg, IDC_ANIMFRAME_MOVEX), "8");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "700");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_MOVEX, "999");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_MOVEY, "-1000");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_TIME, "1200");
        PressCancel(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "700");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_MOVEX, "-999");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_MOVEY, "-1000");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_TIME, "1200");
        PressOk(hDlg);
    });
    g_DialogSteps.push_back([](HWND hDlg) {
        // A display time of 0 is allowed.
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_TIME, "0");
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_MOVEY, "900");
        PressOk(hDlg);
    });
    Command(IDC_DBANIM_EDIT, BN_CLICKED);
    // The typed 700 and 999 are gone after Cancel; cell 1 and X 8 from OpenChara remain.
    EXPECT_EQ(CharaWork(1).m_vecAnim[1].m_nFrame, 1);
    EXPECT_EQ(CharaWork(1).m_vecAnim[1].m_nMoveX, 8);
    // A double-click on a frame opens the same dialog as the edit button.
    Command(IDC_DBANIM_FRAMES, LBN_DBLCLK);
    // Refers into the working table. It is used only up to the next edit, after which the frame is
    // fetched again.
    const cCharaAnim& f = CharaWork(1).m_vecAnim[1];
    EXPECT_EQ(f.m_nFrame, 640);
    EXPECT_EQ(f.m_nMoveX, -640);
    EXPECT_EQ(f.m_nMoveY, -480);
    EXPECT_EQ(f.m_nTime, 999);
    Command(IDC_DBANIM_EDIT, BN_CLICKED);
    EXPECT_EQ(CharaWork(1).m_vecAnim[1].m_nTime, 0);
    EXPECT_EQ(CharaWork(1).m_vecAnim[1].m_nMoveY, 480);
    // The last step typed only the time and the Y move. Cell 640 and X -640 come from the OK
    // before it, and 900 was held to 480.
    EXPECT_EQ(ListRow(Item(IDC_DBANIM_FRAMES), 1), "640-0 X-640 Y+480");
}

TEST_F(DbAnimWindowTest, EditWithoutACurrentFrameOpensNothing)
{
    OpenChara();
    // Frames fill rows 0 to 2, so row 3 is the separator and no frame is current.
    SelectRow(IDC_DBANIM_FRAMES, 3);
    Command(IDC_DBANIM_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogTemplates.empty());
}

TEST_F(DbAnimWindowTest, CtrlIInsertsWithoutTheDialogAndDeleteKeepsTheLastFrame)
{
    OpenChara();
    SelectRow(IDC_DBANIM_FRAMES, 1);
    // The key inserts a default frame in front of the selected one: with row 1 selected, "0-1"
    // becomes row 1 and "1-1 X+8" moves down to row 2.
    ListKey(IDC_DBANIM_FRAMES, CMD_FRAME_INSERT);
    EXPECT_TRUE(g_DialogTemplates.empty());
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES),
              (std::vector<std::string>{"0-2", "0-1", "1-1 X+8", "2-3 Y-4 エフェクト開始", SEPARATOR}));
    EXPECT_EQ(CharaWork(1).m_vecAnim.size(), 4u);

    SelectRow(IDC_DBANIM_FRAMES, 0);
    ListKey(IDC_DBANIM_FRAMES, CMD_FRAME_DELETE);
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"0-1", "1-1 X+8", "2-3 Y-4 エフェクト開始", SEPARATOR}));
    EXPECT_EQ(CharaWork(1).m_vecAnim.size(), 3u);

    // Pattern 2 has one frame: the button deletes nothing and beeps.
    SelectRow(IDC_DBCHARAANIM_LIST, 1);
    SelectRow(IDC_DBANIM_FRAMES, 0);
    // Earlier actions may have beeped already, so only the increase is checked.
    const int nBeeps = s_nBeeps;
    Command(IDC_DBANIM_DELETE, BN_CLICKED);
    EXPECT_EQ(s_nBeeps, nBeeps + 1);
    EXPECT_EQ(CharaWork(2).m_vecAnim.size(), 1u);
}

// Clearing resets the record but does not remove it, so pattern 2 keeps its number. The cleared
// pattern still has one frame, "0-1", in line with the rule that the last frame can't be deleted.
TEST_F(DbAnimWindowTest, DeleteInThePatternListClearsThePatternInPlace)
{
    OpenChara();
    SelectRow(IDC_DBCHARAANIM_LIST, 0);
    ListKey(IDC_DBCHARAANIM_LIST, CMD_PATTERN_CLEAR);
    EXPECT_EQ(Rows(IDC_DBCHARAANIM_LIST), (std::vector<std::string>{"1 ", "2 倒れ", SEPARATOR}));
    EXPECT_EQ(CharaWork(1).m_vecAnim.size(), 1u);
    EXPECT_EQ(CharaWork(1).m_nPreviewImage, 0);
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"0-1", SEPARATOR}));
}

TEST_F(DbAnimWindowTest, ThePreviewStepsOncePerIdleCallAndOnceMoreThroughTheSheetsTick)
{
    MakeCharacterSheet();
    OpenChara();
    // Any handled command restarts the preview with the edit record.
    SelectRow(IDC_DBCHARAANIM_LIST, 0);
    // Frames 0 (2 ticks), 1, 2 (3 ticks) of graphic 2.
    const auto Cell = [](int nColumn) { return SourceColour(nColumn * CHARA_CELL, 2 * CHARA_CELL); };
    // Idle calls and sheet ticks advance the same player. Cell 0 has time 2 and fills the first
    // two calls, cell 1 has time 1 and fills the third, and the fourth shows cell 2 with one of
    // its three ticks used.
    m_List.CallIdle();
    EXPECT_EQ(CharaPreview(), Cell(0));
    lpDatabase->Tick(1);
    EXPECT_EQ(CharaPreview(), Cell(0));
    m_List.CallIdle();
    EXPECT_EQ(CharaPreview(), Cell(1));
    lpDatabase->Tick(1);
    EXPECT_EQ(CharaPreview(), Cell(2));
    // A repaint shows the current frame without stepping.
    lpDbCharaAnimPage->StepPreview(0);
    EXPECT_EQ(CharaPreview(), Cell(2));
    // Had the repaint counted as a step, the tick would be 2 while cell 2 was still on view. The
    // pixel alone would not reveal that, so the counters are checked too.
    EXPECT_EQ(AnimPreviewPlayer.m_nCurStep, 2);
    EXPECT_EQ(AnimPreviewPlayer.m_nTick, 1);
}

TEST_F(DbAnimWindowTest, AStoredGraphicZeroShowsAsOneAndThePreviewDrawsGraphicOne)
{
    MakeCharacterSheet();
    OpenChara();
    SelectRow(IDC_DBCHARAANIM_LIST, 1);
    EXPECT_EQ(ItemText(m_hPage, IDC_DBANIM_GRAPHIC), "1");
    EXPECT_EQ(CharaWork(2).m_nPreviewImage, 0);
    lpDatabase->Tick(1);
    // Column 5 is the frame's cell. Row 1 comes from the value in the box, as the record still
    // holds 0.
    EXPECT_EQ(CharaPreview(), SourceColour(5 * CHARA_CELL, 1 * CHARA_CELL));
    // The frame dialog's cell preview uses the stored 0: nothing.
    g_DialogSteps.push_back([](HWND hDlg) {
        // An all-black view means that no cell was drawn.
        EXPECT_TRUE(IsAll(lpDbCharaAnimFrameDlg->m_vPicture[0].m_DrawSurface, RGB(0, 0, 0)));
        PressCancel(hDlg);
    });
    Command(IDC_DBANIM_EDIT, BN_CLICKED);
    // The first value change stores the box's 1.
    TypeText(IDC_DBANIM_NAME, "倒れる");
    EXPECT_EQ(CharaWork(2).m_nPreviewImage, 1);
}

TEST_F(DbAnimWindowTest, TheFrameDialogsCellPreviewFollowsTheTypedCell)
{
    MakeCharacterSheet();
    OpenChara();
    // No row is selected here: after opening, the first frame is current, so the dialog starts on
    // cell 0 of graphic 2.
    g_DialogSteps.push_back([](HWND hDlg) {
        const cDibSurface& view = lpDbCharaAnimFrameDlg->m_vPicture[0].m_DrawSurface;
        EXPECT_EQ(view.GetWidth(), CHARA_CELL);
        EXPECT_EQ(PixelAt(view, 0, 0), SourceColour(0, 2 * CHARA_CELL));
        // Setting the text notifies the dialog before the call returns, so the view can be checked
        // on the next line without handling further messages.
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "7");
        EXPECT_EQ(PixelAt(view, 0, 0), SourceColour(7 * CHARA_CELL, 2 * CHARA_CELL));
        // A column past the sheet draws nothing.
        SetDlgItemTextA(hDlg, IDC_ANIMFRAME_CELL, "25");
        // Cell 25 is within the dialog's limit of 640 but beyond the sheet's columns 0 to 19. The
        // view must also lose the cell 7 drawn before it.
        EXPECT_TRUE(IsAll(view, RGB(0, 0, 0)));
        PressCancel(hDlg);
    });
    Command(IDC_DBANIM_EDIT, BN_CLICKED);
    EXPECT_TRUE(g_DialogSteps.empty());
}

TEST_F(DbAnimWindowTest, AnOldEffectFileLoadsWithInstantMoveSetAndTheDialogShowsIt)
{
    // Data version 200: frames of cell, time and moves, no instant-move field.
    const ByteBuilder pat0 = ByteBuilder().Text("").Short(0).Int(1).Int(0).Int(1).Int(0).Int(0);
    // The order is name, graphic number as a short, frame count, then cell, time, X and Y for each
    // frame. Here graphic 3 has two frames: 1, 4, 0, 0 and 2, 2, 6, -3, which are listed as "1-4"
    // and "2-2 X+6 Y-3".
    const ByteBuilder pat1 = ByteBuilder().Text("炎").Short(3).Int(2).Int(1).Int(4).Int(0).Int(0).Int(2).Int(2).Int(6).Int(-3);
    Put("old.dat", TableFile(200, 2, ByteBuilder(pat0).Append(pat1)));
    ASSERT_EQ(Database.ReadEffectAnims(Database.m_vecEffectAnim, "old.dat"), 1);
    Open(PAGE_EFFECTANIM);
    ASSERT_NE(lpDbEffectAnimPage, nullptr);
    EXPECT_EQ(Rows(IDC_DBEFFECTANIM_LIST), (std::vector<std::string>{"1 炎", SEPARATOR}));
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{"1-4", "2-2 X+6 Y-3", SEPARATOR}));
    SelectRow(IDC_DBANIM_FRAMES, 1);
    g_DialogSteps.push_back([](HWND hDlg) {
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_ANIMFRAME_INSTANT, BM_GETCHECK, 0, 0), BST_CHECKED);
        // The effect frames have no effect-start mark.
        EXPECT_EQ(GetDlgItem(hDlg, 1508), nullptr);
        ClickCheck(hDlg, IDC_ANIMFRAME_INSTANT, 0);
        PressOk(hDlg);
    });
    Command(IDC_DBANIM_EDIT, BN_CLICKED);
    EXPECT_EQ(g_DialogTemplates, (std::deque<WORD>{IDD_DB_EFFECTANIM_ANIM}));
    // Only the edited frame loses the flag; the other keeps the 1 it was given on loading.
    EXPECT_EQ(EffectWork(1).m_vecAnim[1].m_bInstantMove, 0);
    EXPECT_EQ(EffectWork(1).m_vecAnim[0].m_bInstantMove, 1);
}

TEST_F(DbAnimWindowTest, TheEffectPreviewHoldsTheGraphicTo127AndDrawsRow15OfTheLastSheet)
{
    // Graphic 127 is 7 * 16 + 15, so it lies in row 15 of the sheet with index 7. Only that sheet
    // is made, so a wrong sheet or row can't give the expected colours.
    MakeSheet(EditorPicture[EPIC_EFFECT1 + 7], 8 * EFFECT_CELL, 16 * EFFECT_CELL);
    auto& table = Database.m_vecEffectAnim;
    table.resize(2);
    table[1].m_vecAnim = {Frame<cEffectAnim>(3, 1), Frame<cEffectAnim>(5, 1)};
    Open(PAGE_EFFECTANIM);
    TypeText(IDC_DBANIM_GRAPHIC, "200");
    EXPECT_EQ(EffectWork(1).m_nPreviewImage, 127);
    EXPECT_EQ(lpDbEffectAnimPage->m_vPicture[0].m_DrawSurface.GetWidth(), EFFECT_CELL);
    // Both frames have time 1, so each tick moves on by one frame: cell 3, then cell 5.
    lpDatabase->Tick(1);
    EXPECT_EQ(EffectPreview(), SourceColour(3 * EFFECT_CELL, 15 * EFFECT_CELL));
    lpDatabase->Tick(1);
    EXPECT_EQ(EffectPreview(), SourceColour(5 * EFFECT_CELL, 15 * EFFECT_CELL));
}

TEST_F(DbAnimWindowTest, APatternWithoutFramesPreviewsNothing)
{
    // The sheet is there and graphic 1 lies on it, so an empty view can come only from the missing
    // frames.
    MakeSheet(EditorPicture[EPIC_EFFECT1], 8 * EFFECT_CELL, 16 * EFFECT_CELL);
    auto& table = Database.m_vecEffectAnim;
    table.resize(2);
    table[1].m_nPreviewImage = 1;
    // Cleared explicitly, so that the test doesn't depend on the frames a new record starts with.
    table[1].m_vecAnim.clear();
    Open(PAGE_EFFECTANIM);
    EXPECT_EQ(Rows(IDC_DBANIM_FRAMES), (std::vector<std::string>{SEPARATOR}));
    // A handled edit restarts the preview, now with the record that has no frames.
    TypeText(IDC_DBANIM_NAME, "空");
    // Repeated ticks check that stepping never reaches for a first frame that isn't there.
    for (int i = 0; i < 4; ++i) {
        lpDatabase->Tick(1);
        EXPECT_TRUE(IsAll(lpDbEffectAnimPage->m_vPicture[0].m_DrawSurface, RGB(0, 0, 0))) << i;
    }
}

}  // namespace

}  // namespace dbanim_gui_test
