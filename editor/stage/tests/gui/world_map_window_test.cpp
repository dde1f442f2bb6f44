// Window tests of the world-map editor: opening over the stage editor, painting with a chosen chip, undo, the file commands and the save question.
#include <functional>
#include <string>
#include <vector>

#include "editor/stage/WorldMapSettings.h"
#include "editor/stage/tests/gui/WorldMapFixture.h"
#include "model/GValInfo.h"
#include "test_support/Bytes.h"
#include "test_support/WindowState.h"

namespace stage_gui_test {
namespace world_map_window_test {
namespace {

// The fixture has already opened the world map when the body runs, so the checks read the state
// that opening left behind.
TEST_F(WorldMapWindowTest, OpeningHidesAndDisablesTheStageEditorInModeTwo)
{
    EXPECT_EQ(nEditorMode, EDITOR_MODE_WORLDMAP);
    EXPECT_FALSE(IsWindowVisible(Main()->m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(Main()->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(World()->m_hWnd));
    ASSERT_NE(lpDlgWorldChip, nullptr);
    EXPECT_TRUE(IsWindowVisible(lpDlgWorldChip->m_hWnd));
    EXPECT_EQ(GetWorldMapWindow(), World()->m_hWnd);
    // Opening has to be silent: a message box here would mean the window asked or complained on a
    // map nobody has touched.
    EXPECT_TRUE(m_Boxes.Texts().empty());
}

// The stroke goes through three cells, (2, 1) to (4, 1), by real mouse input; undo and redo then
// go in as commands. These are sent rather than posted, so the map can be read straight after each
// one.
TEST_F(WorldMapWindowTest, ThePenPaintsTheChosenChipAndADragIsOneUndoStep)
{
    ChooseWorldChip(3);
    EXPECT_EQ(WorldMapEditState.m_nPltNum, 3);
    MoveToWorldCell(2, 1);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MoveToWorldCell(3, 1);
    MoveToWorldCell(4, 1);
    MouseButton(MOUSEEVENTF_LEFTUP);
    for (int x = 2; x <= 4; ++x)
        EXPECT_EQ(WorldMap.Chip(x, 1), 3) << x;
    // The neighbour past the release stays 0, so the stroke ends where the button came up.
    EXPECT_EQ(WorldMap.Chip(5, 1), 0);
    // Three cells were painted, yet the history holds one entry: the undo point belongs to the
    // press, not to each cell. The single undo below must therefore clear both ends of the stroke.
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    EXPECT_EQ(bWorldMapModified, 1);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_UNDO, 0);
    EXPECT_EQ(WorldMap.Chip(2, 1), 0);
    EXPECT_EQ(WorldMap.Chip(4, 1), 0);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_REDO, 0);
    EXPECT_EQ(WorldMap.Chip(4, 1), 3);
}

// A press handled after the pointer went on paints the pressed cell.
TEST_F(WorldMapWindowTest, ThePenPaintsTheCellOfThePressNotWhereThePointerIsBy)
{
    ChooseWorldChip(3);
    MoveToWorldCell(6, 4);
    // The client point at the centre of cell (1, 4): the view's origin, one cell across and four
    // down, then half a cell. The real pointer stays over cell (6, 4), five columns to the right.
    const POINT pt{World()->m_nViewX + 1 * MAP_CELL + MAP_CELL / 2, World()->m_nViewY + 4 * MAP_CELL + MAP_CELL / 2};
    // Posted by hand so that the message's own position and the pointer's position disagree. A
    // handler that asked for the current pointer would paint (6, 4) instead of (1, 4).
    PostMessageA(World()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageA(World()->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpFor(100);
    EXPECT_EQ(WorldMap.Chip(1, 4), 3);
    EXPECT_EQ(WorldMap.Chip(6, 4), 0);
}

TEST_F(WorldMapWindowTest, ARightDragPicksTheBlockThatThePenStampsAgain)
{
    // Two different chips side by side, so that the stamp below shows both the size of the block
    // and its left-to-right order.
    WorldMap.Chip(1, 1) = 2;
    WorldMap.Chip(2, 1) = 5;
    MoveToWorldCell(1, 1);
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MoveToWorldCell(2, 1);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(WorldMapEditState.m_nBlockWidth, 2);
    EXPECT_EQ(WorldMapEditState.m_nBlockHeight, 1);
    // -1 stands for no single palette chip: from here on the pen takes its chips from the picked
    // block.
    EXPECT_EQ(WorldMapEditState.m_nPltNum, -1);
    MoveToWorldCell(6, 4);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    // The block's left cell lands on the pressed cell: 2 at (6, 4), and 5 one column on at (7, 4).
    EXPECT_EQ(WorldMap.Chip(6, 4), 2);
    EXPECT_EQ(WorldMap.Chip(7, 4), 5);
}

// Fills the map with small, mostly distinct values, saves it by command and compares the whole
// file with bytes built by hand. A field added, dropped, reordered or resized fails here, so a
// change of the file format has to be made in the expected bytes as well.
TEST_F(WorldMapWindowTest, SaveWritesTheMapFieldByField)
{
    // The save does not create the folder; without this call the file could not be written and a
    // message box would come instead.
    MakeDatabaseFolder();
    WorldMap.Resize(3, 2);
    WorldMap.m_nCursorX = 1;
    WorldMap.m_nCursorY = 1;
    WorldMap.m_szName = "W";
    WorldMap.m_vecWorldChip.resize(1);
    WorldMap.m_vecWorldChip[0].m_nGraphic = 5;
    WorldMap.m_vecWorldChip[0].m_szName = "grass";
    WorldMap.m_vecTemplate.resize(1);
    WorldMap.m_vecTemplate[0] = cWorldEvent();
    WorldMap.m_vecTemplate[0].m_szName = "T";
    cWorldEvent event;
    event.m_szName = "E";
    // A newly made event already has one page, so index 0 is valid without a resize. The template
    // above relies on the same default.
    event.m_vecPage[0].m_nGraphic = 2;
    event.m_vecPage[0].m_nStageNo = 3;
    event.m_vecPage[0].m_szStageFile = "a.stg2";
    WorldMap.PlaceEvent(event, 1, 0);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE, 0);
    EXPECT_TRUE(m_Boxes.Texts().empty());

    // One page: type, graphic, stage number, then ten more int32 fields
    // (variation variable 1), then the stage name and the stage file.
    auto page = [](int nGraphic, int nStageNo, const char* szFile) {
        ByteBuilder b;
        // The ten fields after the stage number are the eight zeros, the 1 and the last zero. The
        // stage name is written as an empty text in front of the file name.
        b.Int(0).Int(nGraphic).Int(nStageNo).Ints(8, 0).Int(1).Int(0).Text("").Text(szFile);
        return b;
    };
    ByteBuilder expected;
    // The version comes first, then the width 3 and the height 2 set above. The map's name "W" is
    // followed by an empty text.
    expected.Int(CURRENT_DATA_VERSION).Int(3).Int(2).Int(4).Int(2).Int(1).Int(1).Int(1).Int(0).Text("W").Text("");
    expected.Int(1).Int(0).Int(0).Int(5).Text("grass").Text("");
    // Eight values follow their count of 8. That is the 4 times 2 found in the header, not the 6
    // cells of a 3 x 2 map.
    expected.Int(8).Ints(8, 0);
    // One placed event: its cell (1, 0), its name, a page count of 1 and the page with graphic 2
    // and stage number 3. The template below has the same layout, with the cell (0, 0) and an
    // untouched page.
    expected.Int(1).Int(1).Int(0).Text("E").Int(1).Append(page(2, 3, "a.stg2"));
    expected.Int(1).Int(0).Int(0).Text("T").Int(1).Append(page(0, 0, ""));
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(WORLDMAP_FILE)), expected.Bytes());
    // A successful save clears the modified flag, which is what lets the window close later
    // without the save question.
    EXPECT_EQ(bWorldMapModified, 0);
}

TEST_F(WorldMapWindowTest, SaveAndCloseBringsTheStageEditorBackWithoutAQuestion)
{
    MakeDatabaseFolder();
    // Set by hand in place of an edit. With the flag at 0 the missing question would prove
    // nothing, as there would be nothing to ask about.
    bWorldMapModified = 1;
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE_CLOSE, 0);
    // Gives the messages left in the queue time to be handled before the windows are looked at.
    PumpFor(100);
    EXPECT_TRUE(m_Boxes.Texts().empty());
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(nEditorMode, EDITOR_MODE_STAGE);
    EXPECT_EQ(FrontState(Main()->m_hWnd), "visible enabled above-owner active");
    EXPECT_EQ(GetFileAttributesA(m_Folder.File(WORLDMAP_FILE).c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

TEST_F(WorldMapWindowTest, AFailedSaveSaysSoAndNeitherSaveAndCloseNorTheQuestionCloses)
{
    // No data\database folder: the file cannot be written.
    bWorldMapModified = 1;
    // First way out: save and close. The failed write brings one message naming the file, and both
    // the window and the modified flag stay, so the author's work is not lost.
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE_CLOSE, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_NE(m_Boxes.Texts()[0].find(WORLDMAP_FILE), std::string::npos);
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(bWorldMapModified, 1);
    // Empties the recorded boxes, so the indexes below count from the closing: box 0 is the save
    // question answered with Yes, box 1 the message of the failed save.
    m_Boxes.Clear();
    m_Boxes.Answer(IDYES);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 2u);
    EXPECT_NE(m_Boxes.Texts()[1].find(WORLDMAP_FILE), std::string::npos);
    EXPECT_TRUE(WindowOpen());
}

TEST_F(WorldMapWindowTest, ClosingWithChangesAsksAndCancelKeepsNoRestoresTheFile)
{
    MakeDatabaseFolder();
    // Puts a file on disk in which cell (3, 3) is still 0. The answer No needs it further down,
    // since it reads the map back from this file.
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE, 0);
    // The map is written directly, past the editor's own commands, so the modified flag has to be
    // raised by hand as well.
    WorldMap.Chip(3, 3) = 7;
    bWorldMapModified = 1;
    m_Boxes.Answer(IDCANCEL);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "ワールドマップが変更された可能性があります。\n保存しますか？");
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(WorldMap.Chip(3, 3), 7);
    // The second closing, on the same changed map. Cancel left the 7 and the flag in place, so the
    // question comes again and this time gets No.
    m_Boxes.Answer(IDNO);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    EXPECT_FALSE(WindowOpen());
    // The 7 is gone although the window is closed: No put the saved map back in memory, not just
    // skipped the save.
    EXPECT_EQ(WorldMap.Chip(3, 3), 0);
    EXPECT_TRUE(IsWindowEnabled(Main()->m_hWnd));
}

TEST_F(WorldMapWindowTest, NoWithADamagedFileKeepsTheWindowTheMapAndTheFlag)
{
    MakeDatabaseFolder();
    // The file breaks off after the version and the first size field, so loading it must fail.
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File(WORLDMAP_FILE), Le32(CURRENT_DATA_VERSION) + Le32(3)));
    WorldMap.Chip(3, 3) = 7;
    bWorldMapModified = 1;
    m_Boxes.Answer(IDNO);
    SendMessageA(World()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(100);
    // The save question comes first, then the message that the file could not be read. A failed
    // reload must neither close the window nor leave a half-read map: the 7 and the flag are
    // checked below.
    ASSERT_EQ(m_Boxes.Texts().size(), 2u);
    EXPECT_NE(m_Boxes.Texts()[1].find(WORLDMAP_FILE), std::string::npos);
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(WorldMap.Chip(3, 3), 7);
    EXPECT_EQ(bWorldMapModified, 1);
}

// Space switches the layer wherever it is pressed: in the map and in either palette.
TEST_F(WorldMapWindowTest, SpaceInTheMapOrAPaletteSwitchesTheLayer)
{
    // Brings the given window to the front and waits before the key is tapped, because a real key
    // goes to whichever window holds the focus. The second wait lets the layer switch finish,
    // since it destroys one palette and creates the other.
    auto pressSpaceIn = [&](HWND hWnd) {
        SetForegroundWindow(hWnd);
        SetActiveWindow(hWnd);
        PumpFor(50);
        TapKey(VK_SPACE);
        PumpFor(100);
    };
    ASSERT_NE(lpDlgWorldChip, nullptr);
    pressSpaceIn(lpDlgWorldChip->m_hWnd);
    EXPECT_EQ(WorldMapEditState.m_nLayer, WORLD_LAYER_EVENT);
    // The palettes replace each other, so the pointer must be checked before its window is used
    // for the next press.
    ASSERT_NE(lpDlgWorldEvent, nullptr);
    EXPECT_EQ(lpDlgWorldChip, nullptr);
    pressSpaceIn(lpDlgWorldEvent->m_hWnd);
    EXPECT_EQ(WorldMapEditState.m_nLayer, WORLD_LAYER_CHIP);
    EXPECT_EQ(lpDlgWorldEvent, nullptr);
    pressSpaceIn(World()->m_hWnd);
    EXPECT_EQ(WorldMapEditState.m_nLayer, WORLD_LAYER_EVENT);
}

TEST_F(WorldMapWindowTest, MinimisingIsRefused)
{
    // The system command that the minimise button and the window menu send.
    SendMessageA(World()->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(50);
    EXPECT_FALSE(IsIconic(World()->m_hWnd));
}

// ---------------------------------------------------------------------------
// The event layer
// ---------------------------------------------------------------------------


TEST_F(WorldEventLayerTest, TheEventLayerReplacesTheChipPaletteWithTheTemplateList)
{
    // The fixture has switched to the event layer and supplied the templates "town" and "road".
    // The first one is chosen from the start, so a click in the tests below places "town" unless
    // another row is selected.
    EXPECT_EQ(lpDlgWorldChip, nullptr);
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_EQ(WorldMapEditState.m_nLayer, WORLD_LAYER_EVENT);
    EXPECT_EQ(WorldMapEditState.m_nPltNum, 0);
    EXPECT_EQ(WorldMapEditState.m_CurrentTemplate.m_szName, "town");
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_LAYER_CHIP, 0);
    EXPECT_EQ(lpDlgWorldEvent, nullptr);
    EXPECT_NE(lpDlgWorldChip, nullptr);
}

TEST_F(WorldEventLayerTest, WithoutOptionsAClickPlacesTheChosenTemplateAsOneUndoStep)
{
    // With two templates, rows 0 and 1 are "town" and "road", and row 2 is the append row.
    SelectRow(1);
    EXPECT_EQ(WorldMapEditState.m_CurrentTemplate.m_szName, "road");
    ClickCell(3, 2);
    ASSERT_NE(WorldMap.FindEvent(3, 2), nullptr);
    EXPECT_EQ(WorldMap.FindEvent(3, 2)->m_szName, "road");
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    // The append row chooses nothing: the pen places nothing.
    SelectRow(2);
    // The -1 also has to stop the pen from placing the template chosen before, which the empty
    // cell below confirms.
    EXPECT_EQ(WorldMapEditState.m_nPltNum, -1);
    ClickCell(5, 2);
    EXPECT_EQ(WorldMap.FindEvent(5, 2), nullptr);
}

TEST_F(WorldEventLayerTest, AutomaticNumbersCountOnFromTheOtherEvents)
{
    // Three clicks on two cells: the first event gets 1, the second counts on to 2, and the third
    // click replaces the first event. Counting on from the 2 would make that one 3, so its own
    // number must be kept.
    EditConfig.m_bWorldAutoStageNo = 1;
    ClickCell(1, 1);
    ClickCell(2, 1);
    ClickCell(1, 1);
    ASSERT_EQ(WorldMap.m_vecEvent.size(), 2u);
    EXPECT_EQ(WorldMap.FindEvent(2, 1)->m_vecPage[0].m_nStageNo, 2);
    // Placed again over itself, the first event keeps its own number.
    EXPECT_EQ(WorldMap.FindEvent(1, 1)->m_vecPage[0].m_nStageNo, 1);
}

// The click's release goes to the dialog: the drag must end with it, or the
// next move would open the settings again.
TEST_F(WorldEventLayerTest, EditBeforePlacingPlacesOnlyAfterOkWithTheSettingsUndoPoint)
{
    EditConfig.m_bWorldEditBeforePlacing = 1;
    // WithSettings returns how often the dialog showed. Cancel must show it once and leave neither
    // an event nor an undo point, or the count of 1 checked after OK would be wrong.
    EXPECT_EQ(WithSettings(&PressCancel, [&] { ClickCell(4, 4); }), 1);
    EXPECT_EQ(WorldMap.FindEvent(4, 4), nullptr);
    EXPECT_TRUE(WorldMapEditState.m_Undo.Empty());
    auto rename = [](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_NAME, "castle");
        PostCommand(hDlg, IDC_WORLDEVENTSET_NAME, EN_CHANGE);
        PressOk(hDlg);
    };
    EXPECT_EQ(WithSettings(rename, [&] { ClickCell(4, 4); }), 1);
    ASSERT_NE(WorldMap.FindEvent(4, 4), nullptr);
    EXPECT_EQ(WorldMap.FindEvent(4, 4)->m_szName, "castle");
    // The settings and the placing share one undo point; a second one would make the author press
    // undo twice for one click.
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
    // The stroke ended with the dialog: moving on opens nothing, places nothing.
    EXPECT_EQ(WithSettings(&PressCancel, [&] {
                  MoveToWorldCell(5, 4);
                  MoveToWorldCell(6, 4);
              }),
              0);
    EXPECT_EQ(WorldMap.FindEvent(6, 4), nullptr);
}

TEST_F(WorldEventLayerTest, EditPlacedOpensThePlacedEventInsteadOfPlacingOverIt)
{
    // Placed while the option is still off, so the click puts "town" down without a dialog.
    ClickCell(6, 3);
    ASSERT_NE(WorldMap.FindEvent(6, 3), nullptr);
    EditConfig.m_bWorldEditPlaced = 1;
    // The chosen template is now "road", so the name left on the cell tells the two outcomes
    // apart: "town" if the event was opened, "road" if it was placed over.
    SelectRow(1);
    EXPECT_EQ(WithSettings(&PressOk, [&] { ClickCell(6, 3); }), 1);
    EXPECT_EQ(WorldMap.FindEvent(6, 3)->m_szName, "town");
    // On an empty cell the option places at once.
    EXPECT_EQ(WithSettings(&PressOk, [&] { ClickCell(7, 3); }), 0);
    EXPECT_EQ(WorldMap.FindEvent(7, 3)->m_szName, "road");
}

TEST_F(WorldEventLayerTest, PopupCutAndPasteMoveAnEvent)
{
    ClickCell(2, 2);
    ASSERT_NE(WorldMap.FindEvent(2, 2), nullptr);
    // The popup's commands act on the cell the cursor memory keeps below its top.
    MapCursor.GetCurrent()->nCellX = 2;
    MapCursor.GetCurrent()->nCellY = 2;
    // The popup normally notes the event under the cursor when it opens. The test sends the
    // command without a popup, so it fills in this state itself.
    WorldMapEditState.m_lpEventAtCursor = WorldMap.FindEvent(2, 2);
    MapCursor.PushMemory(1);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_POPUP_CUT, 0);
    EXPECT_EQ(WorldMap.FindEvent(2, 2), nullptr);
    EXPECT_EQ(WorldMapEditState.m_bClipboardValid, 1);
    // The command took the pushed cursor entry off again. That is why the paste below needs a push
    // of its own, after the cell has been changed to (8, 5).
    EXPECT_EQ(MapCursor.GetMemoryCount(), 1);
    MapCursor.GetCurrent()->nCellX = 8;
    MapCursor.GetCurrent()->nCellY = 5;
    MapCursor.PushMemory(1);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_POPUP_PASTE, 0);
    ASSERT_NE(WorldMap.FindEvent(8, 5), nullptr);
    EXPECT_EQ(WorldMap.FindEvent(8, 5)->m_szName, "town");
    // The list's clipboard got the cut event too: it pastes in as a template.
    EXPECT_TRUE(lpDlgWorldEvent->m_List.HasClipboard());
    // One step each for the placing click, the cut and the paste.
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 3);
}

// A 4 x 3 map in a view of 20 x 15 cells: the cursor never leaves the map,
// so the popup's Paste cannot put an event beside it for the save to drop.
TEST_F(WorldEventLayerTest, BesideASmallMapTheCursorStaysOnTheMapAndPasteKeepsTheEvent)
{
    MakeDatabaseFolder();
    // Leaves the cursor on column 10, which the shrink to four columns then puts outside the map.
    MoveToWorldCell(10, 1);
    WorldMap.Resize(4, 3);
    // The map was resized behind the window's back; the size message makes the window take up the
    // new extent.
    SendMessageA(World()->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    // A cell kept from the larger map is pulled onto the map.
    MoveToWorldCell(12, 2);
    // The kept cell (10, 1) becomes (3, 1), column 3 being the last of four. Row 1 shows that it
    // is the old cell that was pulled in, not the pointer's cell (12, 2).
    EXPECT_EQ(MapCursor.GetCurrent()->nCellX, 3);
    EXPECT_EQ(MapCursor.GetCurrent()->nCellY, 1);
    // Over no cell of the map the cursor stays on the last one it had.
    MoveToWorldCell(2, 1);
    MoveToWorldCell(9, 2);
    EXPECT_EQ(MapCursor.GetCurrent()->nCellX, 2);
    // Row 2 exists on the map, but column 9 does not, so the pointer is over no cell and neither
    // coordinate follows it: the row stays 1.
    EXPECT_EQ(MapCursor.GetCurrent()->nCellY, 1);
    EXPECT_EQ(MapCursor.GetCurrent()->nDrawX, 2 * MAP_CELL);

    WorldMapEditState.m_ClipboardEvent = WorldMap.m_vecTemplate[0];
    WorldMapEditState.m_bClipboardValid = 1;
    MapCursor.PushMemory(1);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_POPUP_PASTE, 0);
    ASSERT_EQ(WorldMap.m_vecEvent.size(), 1u);
    EXPECT_EQ(WorldMap.m_vecEvent[0].m_nX, 2);
    EXPECT_EQ(WorldMap.m_vecEvent[0].m_nY, 1);
    SendMessageA(World()->m_hWnd, WM_COMMAND, CMD_WORLD_SAVE, 0);
    cWorldMap saved;
    // Reading the file back shows that the pasted event survived the save, which drops events
    // outside the map.
    ASSERT_TRUE(saved.LoadFile(m_Folder.File("data\\database\\WorldMap.dat").c_str()));
    ASSERT_EQ(saved.m_vecEvent.size(), 1u);
    EXPECT_EQ(saved.m_vecEvent[0].m_szName, "town");
}

TEST_F(WorldEventLayerTest, InsertingATemplateAndCancellingLeavesTheList)
{
    // Cancel must add no row, so the list still has its two templates; the same command with OK
    // then makes three.
    EXPECT_EQ(WithSettings(&PressCancel, [&] { SendMessageA(List(), WM_COMMAND, IDC_WORLDEVENT_INSERT, 0); }), 1);
    // The list the settings were opened from is in front again.
    EXPECT_EQ(FrontState(List()), "visible enabled above-owner active");
    EXPECT_EQ(WorldMap.m_vecTemplate.size(), 2u);
    EXPECT_EQ(WithSettings(&PressOk, [&] { SendMessageA(List(), WM_COMMAND, IDC_WORLDEVENT_INSERT, 0); }), 1);
    EXPECT_EQ(WorldMap.m_vecTemplate.size(), 3u);
    WorldMap.m_vecTemplate.resize(WORLD_TEMPLATE_MAX);
    // The vector was filled up directly, so the list's rows have to be rebuilt before the next
    // insert.
    lpDlgWorldEvent->m_List.FillRows();
    // At the limit the insert is refused before the settings open, so the dialog count is 0 and
    // not merely the size unchanged.
    EXPECT_EQ(WithSettings(&PressOk, [&] { SendMessageA(List(), WM_COMMAND, IDC_WORLDEVENT_INSERT, 0); }), 0);
    EXPECT_EQ(WorldMap.m_vecTemplate.size(), static_cast<size_t>(WORLD_TEMPLATE_MAX));
}

// ---------------------------------------------------------------------------
// The world-event settings on their own
// ---------------------------------------------------------------------------

TEST_F(WorldEventLayerTest, ARoadDropsTheStageNumberAndTheStageControls)
{
    cWorldEvent event;
    event.m_vecPage[0].m_nStageNo = 12;
    bool bChecked = false;
    auto act = [&](HWND hDlg) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WORLDEVENTSET_STAGENO)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WORLDEVENTSET_GVAL_VALUE)));
        // Selecting by message does not make a combo box notify its parent, so the notification is
        // sent separately; without it the dialog would not learn of the new type.
        SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_TYPE, CB_SETCURSEL, 1, 0);
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_WORLDEVENTSET_TYPE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_WORLDEVENTSET_TYPE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WORLDEVENTSET_STAGENO)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WORLDEVENTSET_GAMECLEAR)));
        char sz[16] = "";
        GetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_STAGENO, sz, sizeof(sz));
        EXPECT_STREQ(sz, "0");
        bChecked = true;
        PressOk(hDlg);
    };
    EXPECT_EQ(WithSettings(act, [&] { World()->RunEventSettings(&event); }), 1);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(event.m_vecPage[0].m_nType, 1);
    // The 12 is really dropped from the event, not just hidden behind the disabled box.
    EXPECT_EQ(event.m_vecPage[0].m_nStageNo, 0);
    // The event is a local one that is not on the map, so this undo point comes from the settings'
    // OK itself and not from placing.
    EXPECT_EQ(WorldMapEditState.m_Undo.Count(), 1);
}

// A first page as an older or hand-made file may hold it: its kind with
// stage number 12; the second page is a stage with number 7.
struct HELD_NUMBER_CASE
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* szName;
    int32_t nType;
    const char* szShown;   // the stage-number box on opening
    int32_t nStored;       // the first page's number after OK
};
// Found by googletest when it prints a parameter; failures then show the case's name instead of
// the raw bytes of the struct.
void PrintTo(const HELD_NUMBER_CASE& c, std::ostream* os) { *os << c.szName; }

const HELD_NUMBER_CASE kHeldNumbers[] = {
    {"Road", WORLD_EVENT_ROAD, "0", 0},
    {"Wall", WORLD_EVENT_WALL, "0", 0},
    // Only a road or a wall holds no stage: a kind the editor does not know keeps its number.
    {"UnknownKind", 3, "12", 12},
};

// Reuses the event-layer fixture, as the settings are run from an open world-map window, and adds
// the case as the parameter.
class HeldStageNumberTest : public WorldEventLayerTest, public ::testing::WithParamInterface<HELD_NUMBER_CASE>
{
};

// The author opens the event, moves to the second page and presses OK: the
// first page keeps what the box showed for it.
TEST_P(HeldStageNumberTest, LeavingTheFirstPageKeepsTheNumberTheBoxShowedForIt)
{
    const HELD_NUMBER_CASE& c = GetParam();
    cWorldEvent event;
    event.m_vecPage.resize(2);
    event.m_vecPage[0].m_nType = c.nType;
    // Both kinds of number are set directly, which the dialog would not allow for a road or a
    // wall. 12 and 7 differ, so it shows which page the box is on.
    event.m_vecPage[0].m_nStageNo = 12;
    event.m_vecPage[1].m_nStageNo = 7;
    std::string strShown;
    auto act = [&](HWND hDlg) {
        char sz[16] = "";
        GetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_STAGENO, sz, sizeof(sz));
        strShown = sz;
        // The second row, as the list reports the author's pick.
        SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_PAGES, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_PAGES, LB_SETSEL, TRUE, 1);
        SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_PAGES, LB_SETCARETINDEX, 1, 0);
        // Changing the selection by message raises no notification either. This one makes the
        // dialog store the first page and load the second.
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_WORLDEVENTSET_PAGES, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_WORLDEVENTSET_PAGES)));
        GetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_STAGENO, sz, sizeof(sz));
        // If the switch had not happened, OK would store the page still shown and the test would
        // pass without leaving the first page.
        EXPECT_STREQ(sz, "7") << "the second page is not shown";
        PressOk(hDlg);
    };
    EXPECT_EQ(WithSettings(act, [&] { World()->RunEventSettings(&event); }), 1);
    EXPECT_EQ(strShown, c.szShown);
    ASSERT_EQ(event.m_vecPage.size(), 2u);
    EXPECT_EQ(event.m_vecPage[0].m_nType, c.nType);
    EXPECT_EQ(event.m_vecPage[0].m_nStageNo, c.nStored);
    // The second page was never given a type, so this is the default, and it must not pick up the
    // first page's kind.
    EXPECT_EQ(event.m_vecPage[1].m_nType, WORLD_EVENT_STAGE);
    EXPECT_EQ(event.m_vecPage[1].m_nStageNo, 7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeldStageNumberTest, ::testing::ValuesIn(kHeldNumbers),
                         [](const ::testing::TestParamInfo<HELD_NUMBER_CASE>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(WorldEventLayerTest, PagesStopAtNinetyNineAndTheLastOneStays)
{
    cWorldEvent event;
    event.m_vecPage.resize(98);
    auto act = [&](HWND hDlg) {
        SendMessageA(hDlg, WM_COMMAND, IDC_WORLDEVENTSET_INSERT, 0);
        SendMessageA(hDlg, WM_COMMAND, IDC_WORLDEVENTSET_INSERT, 0);
        // The first insert makes 99 pages and the second is refused. The list shows 100 rows
        // because the append row comes after the 99 pages.
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_PAGES, LB_GETCOUNT, 0, 0), 100);
        PressOk(hDlg);
    };
    EXPECT_EQ(WithSettings(act, [&] { World()->RunEventSettings(&event); }), 1);
    EXPECT_EQ(event.m_vecPage.size(), 99u);
    cWorldEvent single;
    auto remove = [&](HWND hDlg) {
        SendMessageA(hDlg, WM_COMMAND, IDC_WORLDEVENTSET_DELETE, 0);
        PressOk(hDlg);
    };
    EXPECT_EQ(WithSettings(remove, [&] { World()->RunEventSettings(&single); }), 1);
    // Deleting the only page is refused, which keeps the rule that an event has at least one page;
    // other code reads page 0 without asking.
    EXPECT_EQ(single.m_vecPage.size(), 1u);
}

TEST_F(WorldEventLayerTest, CancelLeavesTheEventAsItWas)
{
    cWorldEvent event;
    event.m_szName = "keep";
    auto act = [&](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_WORLDEVENTSET_NAME, "changed");
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_WORLDEVENTSET_NAME, EN_CHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_WORLDEVENTSET_NAME)));
        // A second kind of change besides the name, so that Cancel has to drop an added page as
        // well as an edited text.
        SendMessageA(hDlg, WM_COMMAND, IDC_WORLDEVENTSET_INSERT, 0);
        PressCancel(hDlg);
    };
    EXPECT_EQ(WithSettings(act, [&] { World()->RunEventSettings(&event); }), 1);
    EXPECT_EQ(FrontState(World()->m_hWnd), "visible enabled above-owner active");
    EXPECT_EQ(event.m_szName, "keep");
    EXPECT_EQ(event.m_vecPage.size(), 1u);
    EXPECT_TRUE(WorldMapEditState.m_Undo.Empty());
}

// The comparison of a variable condition shows the page's operator and
// stores the one picked.
TEST_F(WorldEventLayerTest, TheComparisonComboShowsThePagesOperatorAndStoresThePickedOne)
{
    const VECTOR_CLASS<cGValInfo> oldGVal = GValInfoTable;
    // The condition below uses variable 1, so the global table needs an entry for it. The old
    // table is kept above, as other tests share it.
    GValInfoTable.assign(GVALINFO_NUM, cGValInfo());
    cWorldEvent event;
    event.m_vecPage.resize(1);
    event.m_vecPage[0].m_nGVal = 1;
    event.m_vecPage[0].m_nGValOp = 2;
    // Also the value a combo box reports when nothing is selected, so a dialog that never ran and
    // an empty combo both fail the check for 2.
    LRESULT nShown = -1;
    auto act = [&](HWND hDlg) {
        nShown = SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_GVAL_OP, CB_GETCURSEL, 0, 0);
        SendDlgItemMessageA(hDlg, IDC_WORLDEVENTSET_GVAL_OP, CB_SETCURSEL, 0, 0);
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_WORLDEVENTSET_GVAL_OP, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_WORLDEVENTSET_GVAL_OP)));
        PressOk(hDlg);
    };
    EXPECT_EQ(WithSettings(act, [&] { World()->RunEventSettings(&event); }), 1);
    // Put back before the assertions: a failing ASSERT leaves the test at once and would skip the
    // restore.
    GValInfoTable = oldGVal;
    EXPECT_EQ(nShown, 2);
    ASSERT_EQ(event.m_vecPage.size(), 1u);
    EXPECT_EQ(event.m_vecPage[0].m_nGValOp, 0);
}

// ---------------------------------------------------------------------------
// The world-map settings
// ---------------------------------------------------------------------------

// Plays fnAct on the modal world-map settings while the command runs; 1 when they showed.
int WithMapSettings(HWND hWorld, const std::function<void(HWND)>& fnAct)
{
    // Static because a timer callback is a plain function pointer and can capture nothing. Each
    // call resets both, so nothing carries over from an earlier one.
    static std::function<void(HWND)> s_fnAct;
    static int s_nSeen = 0;
    s_fnAct = fnAct;
    s_nSeen = 0;
    // The command below does not return while the dialog is open. The dialog's own message loop
    // dispatches this timer, and so the action gets its turn.
    const UINT_PTR nTimer = SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR, DWORD) {
        if (!s_fnAct || !lpDlgWorldMapSet || !lpDlgWorldMapSet->m_hWnd || !IsWindowVisible(lpDlgWorldMapSet->m_hWnd))
            return;
        ++s_nSeen;
        std::function<void(HWND)> fn = s_fnAct;
        // Cleared before the action runs: if the action pumps messages, a further tick finds
        // nothing to play and cannot act twice.
        s_fnAct = nullptr;
        fn(lpDlgWorldMapSet->m_hWnd);
    });
    // Returns when the dialog has closed, so the action must end it with OK or Cancel, or the test
    // hangs here.
    SendMessageA(hWorld, WM_COMMAND, CMD_WORLD_SETTINGS, 0);
    PumpFor(50);
    KillTimer(nullptr, nTimer);
    // Drops an action that was never played; it may refer to locals of the calling test.
    s_fnAct = nullptr;
    return s_nSeen;
}

void TypeNumber(HWND hDlg, WORD wId, int n)
{
    SetDlgItemTextA(hDlg, wId, std::to_string(n).c_str());
}

TEST_F(WorldMapWindowTest, ShrinkingRemovesEventsOutsideAndPullsTheStartInside)
{
    cWorldEvent event;
    // One event on each side of the new width of 8: column 15 is cut off, column 2 stays.
    WorldMap.PlaceEvent(event, 15, 3);
    WorldMap.PlaceEvent(event, 2, 3);
    WorldMap.Chip(3, 3) = 4;
    WorldMap.m_nCursorX = 9;
    // A click with the pen, there to make an undo point. Without it the empty history checked at
    // the end would prove nothing.
    MoveToWorldCell(1, 1);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_FALSE(WorldMapEditState.m_Undo.Empty());
    auto act = [](HWND hDlg) {
        TypeNumber(hDlg, IDC_WORLDMAPSET_WIDTH, 8);
        TypeNumber(hDlg, IDC_WORLDMAPSET_CURSORX, 199);
        // Posted, so that the action returns to the timer before the dialog closes.
        PostMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    };
    EXPECT_EQ(WithMapSettings(World()->m_hWnd, act), 1);
    EXPECT_EQ(WorldMap.m_nWidth, 8);
    // The typed 199 is beyond the new map and is pulled to its last column, 8 - 1 = 7.
    EXPECT_EQ(WorldMap.m_nCursorX, 7);
    ASSERT_EQ(WorldMap.m_vecEvent.size(), 1u);
    EXPECT_EQ(WorldMap.m_vecEvent[0].m_nX, 2);
    EXPECT_EQ(WorldMap.Chip(3, 3), 4);
    // The resize empties the history: its steps belong to the old size.
    EXPECT_TRUE(WorldMapEditState.m_Undo.Empty());
    EXPECT_EQ(bWorldMapModified, 1);
    EXPECT_TRUE(IsWindowVisible(World()->m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(World()->m_hWnd));
}

TEST_F(WorldMapWindowTest, AMapLargerThanTheFieldsOfferKeepsItsSizeOnOk)
{
    WorldMap.Resize(260, 180);
    auto act = [](HWND hDlg) { PostMessageA(hDlg, WM_COMMAND, IDC_OK, 0); };
    EXPECT_EQ(WithMapSettings(World()->m_hWnd, act), 1);
    EXPECT_EQ(WorldMap.m_nWidth, 260);
    EXPECT_EQ(WorldMap.m_nHeight, 180);
    // The fields offer at most 200 and 150 here, both below the map's 260 and 180. OK without an
    // edit must not cut the map down to them.
    EXPECT_EQ(WorldSettingsMaxWidth(20), 200);
    EXPECT_EQ(WorldSettingsMaxHeight(15), 150);
}

TEST_F(WorldMapWindowTest, TheSettingsOpenShowingTheMapAsItIs)
{
    WorldMap.m_nCursorX = 9;
    WorldMap.m_bUseBackImage = 1;
    std::vector<int> vShown;
    auto act = [&vShown](HWND hDlg) {
        for (WORD wId : {IDC_WORLDMAPSET_WIDTH, IDC_WORLDMAPSET_HEIGHT, IDC_WORLDMAPSET_CURSORX, IDC_WORLDMAPSET_CURSORY})
            vShown.push_back(static_cast<int>(GetDlgItemInt(hDlg, wId, nullptr, TRUE)));
        vShown.push_back(static_cast<int>(SendDlgItemMessageA(hDlg, IDC_WORLDMAPSET_USEBACK, BM_GETCHECK, 0, 0)));
        PostMessageA(hDlg, WM_COMMAND, IDC_CANCEL, 0);
    };
    EXPECT_EQ(WithMapSettings(World()->m_hWnd, act), 1);
    // Same order as the values were collected. The 9 is written out, so a dialog that altered the
    // start column would not match itself.
    const std::vector<int> vMap = {WorldMap.m_nWidth, WorldMap.m_nHeight, 9, WorldMap.m_nCursorY, BST_CHECKED};
    EXPECT_EQ(vShown, vMap);
}

TEST_F(WorldMapWindowTest, CancelChangesNothingOfTheMap)
{
    const int nOldBack = WorldMap.m_nBack;
    auto act = [](HWND hDlg) {
        TypeNumber(hDlg, IDC_WORLDMAPSET_WIDTH, 5);
        TypeNumber(hDlg, IDC_WORLDMAPSET_CURSORY, 1);
        SendDlgItemMessageA(hDlg, IDC_WORLDMAPSET_USEBACK, BM_SETCHECK, BST_CHECKED, 0);
        PostMessageA(hDlg, WM_COMMAND, IDC_CANCEL, 0);
    };
    EXPECT_EQ(WithMapSettings(World()->m_hWnd, act), 1);
    // The width of 20 and the start row of 7 are the fixture's own values; the 5 and the 1 typed
    // above must not arrive.
    EXPECT_EQ(WorldMap.m_nWidth, 20);
    EXPECT_EQ(WorldMap.m_nCursorY, 7);
    EXPECT_EQ(WorldMap.m_bUseBackImage, 0);
    EXPECT_EQ(WorldMap.m_nBack, nOldBack);
    EXPECT_EQ(bWorldMapModified, 0);
}

}  // namespace
}  // namespace world_map_window_test
}  // namespace stage_gui_test
