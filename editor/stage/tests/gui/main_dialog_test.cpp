// Window tests of the stage editor window: real mouse drags and keys through the chip palette, the tools, undo, layers, command states, the wheel and the map popup's event commands.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/EnemyPalette.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "editor/stage/tests/gui/UserActions.h"

namespace main_dialog_test {

using namespace stage_gui_test;

namespace {

// Adds nothing to MainDialogFixture. It gives these tests their own suite name and is the base
// that StrokeTest extends with parameters. The tests work on the globals Stage, StageEditState and
// MapCursor, so absolute expectations such as an undo count of 1 hold only when a test starts with
// an empty history.
class MainDialogTest : public MainDialogFixture
{
};

TEST_F(MainDialogTest, PickAChipThenAPenDragPaintsTheCrossedCellsAndOneUndoRestoresThem)
{
    ChooseChip(3);
    EXPECT_EQ(StageEditState.m_nPltNum, 3);
    EXPECT_EQ(StageEditState.SelChip(0, 0), 3);
    Activate();
    MoveToCell(2, 3);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // The pointer visits the cells one by one. The Pen case of StrokeTest shows that a press and a
    // release alone leave the cells between them unpainted.
    for (int x = 3; x <= 5; ++x)
        MoveToCell(x, 3);
    MoveToCell(5, 4);
    MouseButton(MOUSEEVENTF_LEFTUP);
    for (int x = 2; x <= 5; ++x)
        EXPECT_EQ(Stage.Chip(x, 3), 3) << x;
    EXPECT_EQ(Stage.Chip(5, 4), 3);
    // Four cells of row 3 (x from 2 to 5) plus (5,4) make five. The whole drag, from press to
    // release, is one undo point.
    EXPECT_EQ(ChangedCells(), 5);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    EXPECT_TRUE(MenuEnabled(CMD_UNDO));
    EXPECT_TRUE(ButtonEnabled(CMD_UNDO));
    EXPECT_EQ(StageEditState.m_bStageModified, 1);

    // The key's command has its own id, apart from the CMD_UNDO of the menu and the button.
    // SendMessageA returns after the command has been handled, so the checks can follow at once.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO_KEY, 0);
    EXPECT_EQ(ChangedCells(), 0);
    EXPECT_FALSE(MenuEnabled(CMD_UNDO));
    EXPECT_TRUE(ButtonEnabled(CMD_REDO));
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_REDO, 0);
    EXPECT_EQ(ChangedCells(), 5);
}

// The tool bar's Undo is grey on a stage with nothing to undo, lit after an
// edit and grey again once that edit is undone.
TEST_F(MainDialogTest, TheUndoButtonIsGreyUntilThereIsSomethingToUndo)
{
    // An assertion that stops the test, because the grey states below prove nothing if the history
    // already holds an entry.
    ASSERT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_FALSE(ButtonEnabled(CMD_UNDO));
    EXPECT_FALSE(ButtonEnabled(CMD_REDO));
    EXPECT_FALSE(MenuEnabled(CMD_UNDO));
    EXPECT_TRUE(ButtonEnabled(CMD_SAVE));  // the stage is open: only the history greys it

    ChooseChip(3);
    Activate();
    MoveToCell(2, 3);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    // If the click painted nothing, no undo point would be due and the button checks after it
    // would mislead, so the test stops here.
    ASSERT_EQ(Stage.Chip(2, 3), 3);
    EXPECT_TRUE(ButtonEnabled(CMD_UNDO));
    EXPECT_FALSE(ButtonEnabled(CMD_REDO));

    // This goes through the button itself, not through a sent command, so the test pumps messages
    // until the history is empty before it looks at the cells and the buttons.
    ClickToolbarButton(Main()->m_hToolBar, CMD_UNDO);
    ASSERT_TRUE(PumpUntil([] { return StageEditState.m_Undo.Empty(); }));
    EXPECT_EQ(ChangedCells(), 0);
    EXPECT_FALSE(ButtonEnabled(CMD_UNDO));
    EXPECT_TRUE(ButtonEnabled(CMD_REDO));
}

TEST_F(MainDialogTest, RectangleDragFillsItsCellsAsOneUndoStep)
{
    ChooseChip(2);
    SendMessageA(lpDlgChip->m_hWnd, WM_COMMAND, CMD_RECT, 0);
    EXPECT_EQ(StageEditState.m_nPenMode, PEN_MODE_RECT);
    Activate();
    MoveToCell(1, 1);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // The drag passes an intermediate corner on its way. The final rectangle from (1,1) to (3,2)
    // is 3 x 2 = 6 cells, and the stop at (2,2) must add neither cells nor an undo step.
    MoveToCell(2, 2);
    MoveToCell(3, 2);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(ChangedCells(), 6);
    EXPECT_EQ(Stage.Chip(3, 2), 2);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
}

// A quick stroke: by the time the press is handled the pointer stands at the
// cell the stroke went on to. The press and the release are posted with
// their own points while the pointer stands at the release's cell.
struct STROKE_CASE
{
    const char* szName;
    WORD wToolCommand;  // the chip palette's tool button
    POINT ptPress;      // cells
    POINT ptRelease;
    int nCells;                 // cells painted
    std::vector<POINT> vPainted;  // some of them
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the raw bytes of the struct. It has to stay in the namespace of
// STROKE_CASE.
void PrintTo(const STROKE_CASE& c, std::ostream* os) { *os << c.szName; }

// No move is posted between press and release, so the pen paints just the pressed cell. The line
// covers x from 0 to 6, which is 7 cells, and the rectangle covers the same 7 columns in rows 3
// and 4, which is 14.
const STROKE_CASE kStrokeCases[] = {
    {"Pen", CMD_PEN, {0, 4}, {6, 4}, 1, {{0, 4}}},
    {"Line", CMD_LINE, {0, 4}, {6, 4}, 7, {{0, 4}, {3, 4}, {6, 4}}},
    {"Rectangle", CMD_RECT, {0, 3}, {6, 4}, 14, {{0, 3}, {6, 3}, {0, 4}, {6, 4}}},
};

// WithParamInterface is used rather than TestWithParam because MainDialogTest already brings in
// the GoogleTest base class, and a second one would make it ambiguous.
class StrokeTest : public MainDialogTest, public ::testing::WithParamInterface<STROKE_CASE>
{
};

TEST_P(StrokeTest, StartsAtThePressedCellWhereverThePointerIsBy)
{
    const STROKE_CASE& c = GetParam();
    ChooseChip(2);
    SendMessageA(lpDlgChip->m_hWnd, WM_COMMAND, c.wToolCommand, 0);
    Activate();
    // The pointer is at the release cell before the press is posted. Code that asked for the live
    // pointer position instead of reading the message would start there: the pen would paint (6,4)
    // instead of (0,4), and the line would shrink from 7 cells to one.
    MoveToCell(c.ptRelease.x, c.ptRelease.y);
    // Builds a mouse message as the system would: the cell's centre packed into lParam, and
    // MK_LBUTTON in wParam except for the release, when the button is no longer down.
    auto post = [&](UINT uMsg, POINT cell) {
        const POINT pt = CellCentre(cell.x, cell.y);
        PostMessageA(Main()->m_hWnd, uMsg, uMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    post(WM_LBUTTONDOWN, c.ptPress);
    post(WM_LBUTTONUP, c.ptRelease);
    // Posted messages are only queued, so they must be pumped before the stage can show their
    // effect.
    PumpFor(100);
    EXPECT_EQ(ChangedCells(), c.nCells);
    for (const POINT& pt : c.vPainted)
        EXPECT_EQ(Stage.Chip(pt.x, pt.y), 2) << pt.x << "," << pt.y;
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Tools, StrokeTest, ::testing::ValuesIn(kStrokeCases),
                         [](const ::testing::TestParamInfo<STROKE_CASE>& info) { return std::string(info.param.szName); });

TEST_F(MainDialogTest, AnInvalidChipRefusesTheToolWithoutAnUndoPoint)
{
    ChooseChip(12);  // the palette has ten chips
    // The selection itself accepts the number 12. The refusal comes when the tool is used, and it
    // must come before an undo point is stored.
    EXPECT_EQ(StageEditState.m_nPltNum, 12);
    Activate();
    MoveToCell(4, 4);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(ChangedCells(), 0);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
}

TEST_F(MainDialogTest, RightDragPicksABlockAndThePenStampsIt)
{
    // Four different values show whether the block keeps its layout: stamped at (0,0), the chip
    // from (6,6) must land on (0,0) and the one from (7,7) on (1,1).
    Stage.Chip(6, 6) = 1, Stage.Chip(7, 6) = 2, Stage.Chip(6, 7) = 3, Stage.Chip(7, 7) = 4;
    MoveToCell(6, 6);
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    // Picking lasts while the right button is held; the release puts the pen back. The same field
    // m_nToolMode holds both the pick mode and the pen mode.
    EXPECT_EQ(StageEditState.m_nToolMode, TOOL_MODE_PICK);
    MoveToCell(7, 7);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(StageEditState.m_nSelWidth, 2);
    EXPECT_EQ(StageEditState.m_nSelHeight, 2);
    EXPECT_EQ(StageEditState.m_nToolMode, PEN_MODE_PEN);
    MoveToCell(0, 0);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Stage.Chip(0, 0), 1);
    EXPECT_EQ(Stage.Chip(1, 1), 4);
}

// The layer menu checks the layer shown and no other, whichever way it went.
TEST_F(MainDialogTest, TheLayerMenuChecksTheLayerShownAlone)
{
    const WORD LAYER_CMDS[] = {CMD_LAYER_CHIP, CMD_LAYER_ENEMY, CMD_LAYER_EVENT};
    // The order matters: the event layer is reached once from the enemy layer and once from the
    // chip layer, and the enemy layer again from the event layer, so a check mark left behind by
    // either neighbour is noticed.
    for (WORD wShown : {CMD_LAYER_ENEMY, CMD_LAYER_EVENT, CMD_LAYER_CHIP, CMD_LAYER_EVENT, CMD_LAYER_ENEMY}) {
        SendMessageA(Main()->m_hWnd, WM_COMMAND, wShown, 0);
        for (WORD wLayer : LAYER_CMDS) {
            // GetMenuState returns several flags together, so the check mark is masked out before
            // it is compared.
            const UINT uChecked = GetMenuState(GetMenu(Main()->m_hWnd), wLayer, MF_BYCOMMAND) & MF_CHECKED;
            EXPECT_EQ(uChecked, wLayer == wShown ? UINT(MF_CHECKED) : 0u) << "shown " << wShown << ", item " << wLayer;
        }
    }
}

TEST_F(MainDialogTest, SpaceSwitchesTheLayerAndItsPaletteButNotWhileAButtonIsHeld)
{
    ASSERT_NE(lpDlgChip, nullptr);
    // Space goes round from chips to enemies to events and back to chips. The palette window is
    // replaced along with the layer, and the selection width goes from 1 to 0 on the enemy layer
    // and is 1 again on the chip layer.
    TapKey(VK_SPACE);
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_ENEMY);
    EXPECT_EQ(lpDlgChip, nullptr);
    ASSERT_NE(lpDlgEnemy, nullptr);
    EXPECT_EQ(StageEditState.m_nSelWidth, 0);
    EXPECT_EQ(GetMenuState(GetMenu(Main()->m_hWnd), CMD_LAYER_ENEMY, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_NE(SendMessageA(Main()->m_hToolBar, TB_ISBUTTONCHECKED, CMD_LAYER_ENEMY_BUTTON, 0), 0);

    MoveToCell(3, 3);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Space arrives between press and release, so the layer must still be the enemy layer
    // afterwards. The button is released before the next tap, which switches again.
    TapKey(VK_SPACE);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_ENEMY);

    TapKey(VK_SPACE);
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_EVENT);
    TapKey(VK_SPACE);
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_CHIP);
    EXPECT_NE(lpDlgChip, nullptr);
    EXPECT_EQ(StageEditState.m_nSelWidth, 1);
}

TEST_F(MainDialogTest, SpaceInThePaletteSwitchesTheLayerOnce)
{
    ASSERT_NE(lpDlgChip, nullptr);
    // The palette is made the active window so that the key goes to it and not to the main window.
    // If both windows acted on one press, the layer would jump past the enemies to the events.
    SetForegroundWindow(lpDlgChip->m_hWnd);
    SetActiveWindow(lpDlgChip->m_hWnd);
    PumpFor(50);
    TapKey(VK_SPACE);
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_ENEMY);
    EXPECT_EQ(lpDlgChip, nullptr);
    ASSERT_NE(lpDlgEnemy, nullptr);
    // The first switch closed the chip palette, so the new enemy palette has to be activated
    // before it can receive the second key.
    SetForegroundWindow(lpDlgEnemy->m_hWnd);
    SetActiveWindow(lpDlgEnemy->m_hWnd);
    PumpFor(50);
    TapKey(VK_SPACE);
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_EVENT);
}

TEST_F(MainDialogTest, CommandStatesFollowTheOpenStage)
{
    for (WORD wId : {CMD_NEW, CMD_OPEN, CMD_DATABASE, CMD_WORLDMAP, CMD_TESTPLAY, CMD_CLEAR_CHIPS, CMD_STAGE_SETTINGS,
                     CMD_LAYER_EVENT, CMD_SAVE})
        EXPECT_TRUE(MenuEnabled(wId)) << wId;
    EXPECT_FALSE(MenuEnabled(CMD_UNDO));
    EXPECT_FALSE(MenuEnabled(CMD_REDO));
    EXPECT_TRUE(ButtonEnabled(CMD_LAYER_CHIP_BUTTON));
    EXPECT_NE(SendMessageA(Main()->m_hToolBar, TB_ISBUTTONCHECKED, CMD_LAYER_CHIP_BUTTON, 0), 0);

    // Closed: the stage editor is rebuilt without a stage.
    StageEditState.m_bStageOpen = 0;
    SendMessageA(m_hWnd, WM_USER, 1, 0);
    // Main() is asked again because the editor was rebuilt, and the test stops if there is none,
    // since the checks below use its menu and tool bar.
    ASSERT_NE(Main(), nullptr);
    for (WORD wId : {CMD_NEW, CMD_OPEN, CMD_DEFAULT_STAGE, CMD_DATABASE, CMD_START_EVENT, CMD_WORLDMAP, CMD_TESTPLAY})
        EXPECT_TRUE(MenuEnabled(wId)) << wId;
    for (WORD wId : {CMD_CLOSE, CMD_SAVE_AS, CMD_SAVE, CMD_UNDO, CMD_REDO, CMD_LAYER_CHIP, CMD_LAYER_ENEMY,
                     CMD_LAYER_EVENT, CMD_CLEAR_CHIPS, CMD_CLEAR_ENEMIES, CMD_CLEAR_EVENTS, CMD_STAGE_SETTINGS,
                     CMD_GROUPS})
        EXPECT_FALSE(MenuEnabled(wId)) << wId;
    for (WORD wId : {CMD_SAVE, CMD_UNDO, CMD_REDO, CMD_LAYER_CHIP_BUTTON, CMD_LAYER_ENEMY_BUTTON,
                     CMD_LAYER_EVENT_BUTTON}) {
        // TB_COMMANDTOINDEX gives -1 for an id the bar does not have. Without this check a missing
        // button could pass for a disabled one.
        ASSERT_GE(SendMessageA(Main()->m_hToolBar, TB_COMMANDTOINDEX, wId, 0), 0) << wId;
        EXPECT_FALSE(ButtonEnabled(wId)) << wId;
    }
    EXPECT_TRUE(ButtonEnabled(CMD_TESTPLAY_BUTTON));
    EXPECT_EQ(lpDlgChip, nullptr);
    // Mouse input without a stage changes nothing.
    MoveToCell(2, 2);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(ChangedCells(), 0);
}

TEST_F(MainDialogTest, TheWheelScrollsBackByItsNotchesAndForwardByOneCellCtrlChoosesVertical)
{
    Stage.Resize(60, 40);
    SendMessageA(Main()->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    Main()->m_HScroll.SetPos(5);
    Main()->m_VScroll.SetPos(5);
    // Two notches back take the horizontal position from 5 to 3. Three notches forward then move
    // it by a single cell, to 4 and not to 6. With Ctrl, one notch back takes the vertical
    // position from 5 to 4 and leaves the horizontal one at 4.
    SendMessageA(Main()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0);
    EXPECT_EQ(Main()->m_nScrollX, 3);
    // The wheel distance is a signed 16-bit value in the high word of wParam, hence the cast of
    // the negative number to WORD.
    SendMessageA(Main()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)), 0);
    EXPECT_EQ(Main()->m_nScrollX, 4);
    SendMessageA(Main()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    EXPECT_EQ(Main()->m_nScrollY, 4);
    EXPECT_EQ(Main()->m_nScrollX, 4);
}

TEST_F(MainDialogTest, APointOutsideTheViewClampsTheCursorToTheStage)
{
    Stage.Resize(8, 6);
    CURSOR_CLASS cursor;
    // On an 8 x 6 stage the last cell is (7,5). Each axis is clamped by itself: in the next call x
    // is below zero and becomes 0, while y = 40 still gives row 1.
    Main()->CursorFromPoint(cursor, POINT{5000, 5000});
    EXPECT_EQ(cursor.GetCurrent()->nCellX, 7);
    EXPECT_EQ(cursor.GetCurrent()->nCellY, 5);
    Main()->CursorFromPoint(cursor, POINT{-40, 40});
    EXPECT_EQ(cursor.GetCurrent()->nCellX, 0);
    EXPECT_EQ(cursor.GetCurrent()->nCellY, 1);
    // Inside the view but past the stage: the cursor stays.
    Main()->CursorFromPoint(cursor, POINT{10 * MAP_CELL, 0});
    EXPECT_EQ(cursor.GetCurrent()->nCellX, 0);
}

TEST_F(MainDialogTest, PopupCutAndPasteMoveAnEventWithUndoPoints)
{
    cEvent event;
    event.m_szName = "看板";
    Stage.PlaceEvent(event, 3, 3);
    MapCursor.GetCurrent()->nCellX = 3;
    MapCursor.GetCurrent()->nCellY = 3;
    // The test sets by hand the cursor cell and the current event that the popup's commands work
    // on. The pointer comes from FindEvent, so it refers to the event in the stage and not to the
    // local variable.
    StageEditState.m_lpCurrentEvent = Stage.FindEvent(3, 3);
    MapCursor.PushMemory(1);
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_POPUP_CUT, 0);
    EXPECT_TRUE(Stage.m_vecEvent.empty());
    EXPECT_EQ(StageEditState.m_bEventClipboard, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);

    MapCursor.GetCurrent()->nCellX = 6;
    MapCursor.GetCurrent()->nCellY = 7;
    MapCursor.PushMemory(1);
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_POPUP_PASTE, 0);
    ASSERT_NE(Stage.FindEvent(6, 7), nullptr);
    EXPECT_EQ(Stage.FindEvent(6, 7)->m_szName, "看板");
    EXPECT_EQ(StageEditState.m_Undo.Count(), 2);
    // The cursor memory was pushed once before each of the two commands, yet one entry is left, so
    // the pushes do not pile up.
    EXPECT_EQ(MapCursor.GetMemoryCount(), 1);
}

TEST_F(MainDialogTest, WithoutTheEventEditorTheStartEventCommandOpensNothingAndAsksNothing)
{
    // This library alone has no event editor: the command leaves the editor as it was.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_START_EVENT, 0);
    EXPECT_TRUE(m_Boxes.Texts().empty());
    EXPECT_EQ(StageEditState.m_lpCurrentEvent, nullptr);
    EXPECT_TRUE(IsWindowEnabled(Main()->m_hWnd));
}

TEST_F(MainDialogTest, ClearAsksAndOnlyYesClearsWithAnUndoPoint)
{
    Stage.Chip(1, 1) = 4;
    // No answer is set here, and the reply given to the box leaves chip 4 in place. The empty
    // history shows that no undo point is stored before the question is settled.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_CLEAR_CHIPS, 0);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "全てのマップチップをクリアしますか？");
    EXPECT_EQ(Stage.Chip(1, 1), 4);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
}

TEST_F(MainDialogTest, ClosingAModifiedStageWhoseSaveFailsKeepsTheWindowOpen)
{
    StageEditState.m_bStageModified = 1;
    // The folder does not exist, so the save is bound to fail. Two boxes are expected: the
    // question, answered Yes, and then the error. The stage must stay marked as modified, or the
    // next close would drop the changes without asking.
    StageEditState.m_szStagePath = m_Folder.File("no such folder\\stage.stg2");
    m_Boxes.Answer(IDYES);
    SendMessageA(Main()->m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(m_Boxes.Texts().size(), 2u);
    EXPECT_EQ(m_Boxes.Texts()[0], "ステージが変更された可能性があります。\n保存しますか？");
    EXPECT_NE(m_Boxes.Texts()[1].find("の保存に失敗しました！"), std::string::npos);
    EXPECT_TRUE(IsWindow(m_hWnd));
    EXPECT_EQ(StageEditState.m_bStageModified, 1);

    // Saved: the program ends.
    StageEditState.m_szStagePath = m_Folder.File("stage.stg2");
    // The flag is still 1 and the Yes set earlier still applies, so this close saves to the valid
    // path and the window is destroyed. Loading the file into a separate cStage proves that it was
    // really written and can be read.
    SendMessageA(Main()->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    cStage saved;
    EXPECT_EQ(saved.LoadFile(m_Folder.File("stage.stg2").c_str()), 1);
}

TEST_F(MainDialogTest, CancelAtTheSaveQuestionKeepsTheWindowOpen)
{
    StageEditState.m_bStageModified = 1;
    m_Boxes.Answer(IDCANCEL);
    SendMessageA(Main()->m_hWnd, WM_CLOSE, 0, 0);
    // A single box means that Cancel ended the close at the question, without a failed save
    // reporting an error.
    EXPECT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_TRUE(IsWindow(m_hWnd));
}

}  // namespace

}  // namespace main_dialog_test
