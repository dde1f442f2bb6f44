// Window tests of the action palette: its menus in the action list's popup, paste (filtered in the start event), overwrite, a new entry named in the list dialog, and the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/event/ActionPalette.h"
#include "editor/event/tests/gui/EventFixture.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_event_set.h"
#include "resources/generated/ids_eventactplt.h"

namespace action_palette_test {

using namespace event_gui_test;

namespace {

// Drives the real event settings and action palette dialogs and checks the menus, the table in
// memory and the bytes of its file. A test hands a list of steps to RunScript, whose timer plays
// each one when its window is shown and enabled. Steps post a command that opens or closes a
// dialog, so that they can return, and send one whose result they read at once. The fixture starts
// with one palette entry, "fanfare", and two actions on the first event. Tests first compare the
// number of steps played, because a chain that ended early would leave the later checks without
// meaning.
const char* const kPaletteFile = "data\\EventActionPlt.dat";

// Makes an action with a single parameter, enough to tell two actions of the same kind apart after
// a paste or a save.
cEventAct Act(int32_t nKind, int32_t nValue = 0)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.m_vecInt = {nValue};
    return act;
}

cEventActPlt Entry(const std::string& strName, std::vector<cEventAct> vActs)
{
    cEventActPlt entry;
    entry.m_szName = strName;
    entry.m_vecAct.assign(vActs.begin(), vActs.end());
    return entry;
}

// Reads the item by position, not by command id, so it also works when the id isn't known yet. If
// there is no such item the buffer stays empty and so does the result.
std::string MenuText(HMENU hMenu, int nPos)
{
    char sz[256] = "";
    GetMenuStringA(hMenu, nPos, sz, sizeof sz, MF_BYPOSITION);
    return sz;
}

// Null until the list dialog exists, which makes the script wait for it instead of acting on the
// settings window below.
HWND PaletteWindow() { return lpDlgEventActPlt ? lpDlgEventActPlt->m_hWnd : nullptr; }
// Null as long as the list dialog's object exists. A step using it therefore runs only after that
// dialog has ended and its result has been taken over.
HWND SettingsOnTop() { return lpDlgEventActPlt ? nullptr : EventSetWindow(); }

// Action rows nFirst .. nLast become the selection, as a shift click makes it.
void SelectActions(HWND hDlg, int nFirst, int nLast)
{
    // The list box sends no LBN_SELCHANGE for a selection set by message, so the notice is sent by
    // hand at the end. The -1 clears every row first, and the caret goes to nFirst because pasting
    // inserts before the current row.
    HWND hList = GetDlgItem(hDlg, IDC_EVENTSET_ACTIONS);
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SELITEMRANGE, TRUE, MAKELPARAM(nFirst, nLast));
    SendMessageA(hList, LB_SETCARETINDEX, nFirst, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_EVENTSET_ACTIONS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

class ActionPaletteTest : public EventWindowFixture
{
protected:
    void SetUp() override
    {
        // Saved and replaced before the base SetUp, so the palette holds its entry by the time the
        // editor's windows are made. TearDown goes the opposite way and restores the table last.
        m_OldTable = EventActPltTable;
        EventActPltTable = {Entry("fanfare", {Act(EACT_WAIT, 5), Act(EACT_CHANGEBGM, 2)})};
        EventWindowFixture::SetUp();
        // Must follow the base SetUp, which fills EventPltTable anew. Row 0 is selected so that
        // the edit command opens this event.
        EventPltTable[0].m_vecPage[0].m_vecAct = {Act(EACT_WAIT, 1), Act(EACT_PLAYSOUND, 2)};
        SelectPaletteRow(0);
    }
    void TearDown() override
    {
        EventWindowFixture::TearDown();
        EventActPltTable = m_OldTable;
    }
    // The bytes the table's file holds for a table.
    std::string TableBytes(VECTOR_CLASS<cEventActPlt> table)
    {
        // Gives the expected bytes by saving the table to a scratch file and reading it back, so
        // tests compare whole entries without knowing the format. The table is passed by value,
        // which lets callers hand over const tables and keeps theirs unchanged.
        const std::string szPath = m_Folder.File("expected.dat");
        EXPECT_EQ(SaveEventActPaletteFile(table, szPath.c_str()), 1);
        return TempFolder::ReadAll(szPath);
    }
    // Sends the edit command for the selected event. The call returns only when the settings
    // dialog has closed, and the result is the number of steps played.
    size_t EditPaletteEvent(std::vector<SCRIPT_STEP> vSteps)
    {
        return RunScript(std::move(vSteps), [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    }

    VECTOR_CLASS<cEventActPlt> m_OldTable;
};

TEST_F(ActionPaletteTest, MenusNumberEveryEntryAndAnEntryPastTheHundredthPastes)
{
    // Entries 1 to 99 are left without names, which is why the tenth menu item is expected as "10
    // " with nothing after the blank.
    EventActPltTable.resize(101);
    EventActPltTable[100] = Entry("last", {Act(EACT_CHANGEBGM, 7)});
    std::vector<std::string> vPaste, vOverwrite;
    WORD wPasteLast = 0, wOverwriteLast = 0;
    const size_t nRan = EditPaletteEvent(
        {{EventSetWindow,
          [&](HWND hDlg) {
              // Finds the submenus by position: paste is item 8 of the popup, and overwrite is the
              // second item inside item 9. Inserting a menu item above them changes these numbers.
              HMENU hPopup = lpDlgEventSet->m_ActList.GetPopupMenu();
              HMENU hPaste = GetSubMenu(hPopup, 8);
              HMENU hOverwrite = GetSubMenu(GetSubMenu(hPopup, 9), 1);
              ASSERT_EQ(GetMenuItemCount(hPaste), 101);
              ASSERT_EQ(GetMenuItemCount(hOverwrite), 101);
              vPaste = {MenuText(hPaste, 0), MenuText(hPaste, 9), MenuText(hPaste, 100)};
              vOverwrite = {MenuText(hOverwrite, 0), MenuText(hOverwrite, 100)};
              // The first hundred entries have consecutive ids: paste starts at 35500, and the
              // hundredth overwrite item, index 99, has 35099. The ids of entry 101 are read from
              // the menu instead, as they lie outside that scheme.
              EXPECT_EQ(GetMenuItemID(hPaste, 0), 35500u);
              EXPECT_EQ(GetMenuItemID(hOverwrite, 99), 35099u);
              wPasteLast = static_cast<WORD>(GetMenuItemID(hPaste, 100));
              wOverwriteLast = static_cast<WORD>(GetMenuItemID(hOverwrite, 100));
              // Makes row 1 current, so the entry's action goes between the two existing ones:
              // wait, music change with value 7, sound.
              SelectActions(hDlg, 1, 1);
              PostMessageA(hDlg, WM_COMMAND, wPasteLast, 0);
          }},
         {EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_OK); }}});
    ASSERT_EQ(nRan, 2u);
    EXPECT_EQ(vPaste, (std::vector<std::string>{"01 fanfare", "10 ", "101 last"}));
    EXPECT_EQ(vOverwrite, (std::vector<std::string>{"01 fanfare", "101 last"}));
    // The later entries have ids of their own: none is another command's.
    EXPECT_NE(wPasteLast, wOverwriteLast);
    int bPaste = 0;
    // Turns a command id back into the entry's index counted from 0, so the item shown as 101
    // gives 100. The flag tells paste, 1, from overwrite, 0.
    EXPECT_EQ(ActionPaletteEntryOf(wPasteLast, &bPaste), 100);
    EXPECT_EQ(bPaste, 1);
    EXPECT_EQ(ActionPaletteEntryOf(wOverwriteLast, &bPaste), 100);
    EXPECT_EQ(bPaste, 0);
    // Pasted before the current row, and kept by OK.
    const VECTOR_CLASS<cEventAct>& vActs = EventPltTable[0].m_vecPage[0].m_vecAct;
    ASSERT_EQ(vActs.size(), 3u);
    EXPECT_EQ(vActs[1].m_nKind, EACT_CHANGEBGM);
    EXPECT_EQ(vActs[1].m_vecInt, (VECTOR_CLASS<int32_t>{7}));
    EXPECT_EQ(vActs[2].m_nKind, EACT_PLAYSOUND);
}

TEST_F(ActionPaletteTest, PastingIntoTheStartEventKeepsOnlyTheKindsItMayUse)
{
    // Opens the start event's settings through the main window's command, since that event isn't
    // in the palette list. Its action list has no actions yet, so row 0 is the extra row at the
    // end.
    const size_t nRan = RunScript({{EventSetWindow,
                                    [](HWND hDlg) {
                                        SelectActions(hDlg, 0, 0);
                                        PostMessageA(hDlg, WM_COMMAND, ActionPalettePasteId(0), 0);
                                    }},
                                   {EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_OK); }}},
                                  [&] { SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_START_EVENT, 0); });
    ASSERT_EQ(nRan, 2u);
    ASSERT_EQ(StartEvent.m_vecPage[0].m_vecAct.size(), 1u);
    // The entry holds a wait and a music change. The wait is dropped and the other action still
    // goes in, so the paste is filtered, not refused as a whole.
    EXPECT_EQ(StartEvent.m_vecPage[0].m_vecAct[0].m_nKind, EACT_CHANGEBGM);
}

TEST_F(ActionPaletteTest, OverwriteAnsweredYesIsWrittenAtOnceEvenWhenTheSettingsAreCancelled)
{
    // A copy, needed because the overwrite changes the table in place and the answer No is checked
    // against the earlier contents.
    const VECTOR_CLASS<cEventActPlt> before = EventActPltTable;
    const size_t nRan = EditPaletteEvent({{EventSetWindow, [&](HWND hDlg) {
                                               SelectActions(hDlg, 0, 1);
                                               // No keeps the entry as it was.
                                               m_Boxes.Answer(IDNO);
                                               // Sent, not posted: the call comes back after the
                                               // question has been answered, so the next line can
                                               // already compare the table.
                                               SendMessageA(hDlg, WM_COMMAND, ActionPaletteOverwriteId(0), 0);
                                               EXPECT_EQ(TableBytes(EventActPltTable), TableBytes(before));
                                               m_Boxes.Answer(IDYES);
                                               SendMessageA(hDlg, WM_COMMAND, ActionPaletteOverwriteId(0), 0);
                                               // Cancel discards the changes to the event, but the
                                               // overwritten palette entry was written when Yes was
                                               // answered and must stay.
                                               Post(hDlg, IDC_CANCEL);
                                           }}});
    ASSERT_EQ(nRan, 1u);
    // One question for No and one for Yes. The second is the one whose text and caption are
    // checked.
    ASSERT_EQ(m_Boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_Boxes.Boxes()[1].strText, "「fanfare」を上書きします。\nよろしいですか？\n");
    EXPECT_EQ(m_Boxes.Boxes()[1].strCaption, "アクションパレットの上書き保存");
    const VECTOR_CLASS<cEventActPlt> expected = {
        Entry("fanfare", {Act(EACT_WAIT, 1), Act(EACT_PLAYSOUND, 2)})};
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kPaletteFile)), TableBytes(expected));
    ASSERT_EQ(EventActPltTable.size(), 1u);
    ASSERT_EQ(EventActPltTable[0].m_vecAct.size(), 2u);
    EXPECT_EQ(EventActPltTable[0].m_vecAct[1].m_nKind, EACT_PLAYSOUND);
}

TEST_F(ActionPaletteTest, ANewEntryIsNamedInTheListDialogAndWrittenOnOk)
{
    std::string strContent;
    int nRows = 0;
    std::string strPasteItem;
    const size_t nRan = EditPaletteEvent(
        {{EventSetWindow,
          [](HWND hDlg) {
              SelectActions(hDlg, 1, 1);
              // Row 1, the sound action, is the only one selected, so it alone becomes the new
              // entry. The command is posted because it opens the list dialog, which the next step
              // handles.
              PostMessageA(hDlg, WM_COMMAND, CMD_ACTPLT_SAVE_NEW, 0);
          }},
         {PaletteWindow,
          [&](HWND hDlg) {
              // Three rows for a table that ends with two entries: "fanfare", the new one and an
              // extra row.
              nRows = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_ACTPLT_LIST, LB_GETCOUNT, 0, 0));
              // The new entry is already selected, so the name typed below goes to it.
              EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_ACTPLT_LIST, LB_GETSEL, 1, 0), 1);
              strContent = ItemText(hDlg, IDC_ACTPLT_CONTENT);
              SendDlgItemMessageA(hDlg, IDC_ACTPLT_NAME, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("chime"));
              // Typing the name updates the row at once, before OK. The list numbers its rows
              // without padding, "2 chime", while the menu pads to two digits, "02 chime".
              EXPECT_EQ(ListRow(hDlg, IDC_ACTPLT_LIST, 1), "2 chime");
              Post(hDlg, IDC_OK);
          }},
         {SettingsOnTop,
          [&](HWND hDlg) {
              // Read from the settings window's popup after the list dialog has closed, to show
              // that the menu is rebuilt with the new entry while the settings stay open.
              strPasteItem = MenuText(GetSubMenu(lpDlgEventSet->m_ActList.GetPopupMenu(), 8), 1);
              Post(hDlg, IDC_CANCEL);
          }}});
    ASSERT_EQ(nRan, 3u);
    EXPECT_EQ(nRows, 3);
    EXPECT_EQ(strContent, std::string("内容： ") + EventActKindTable[EACT_PLAYSOUND].szName);
    EXPECT_EQ(strPasteItem, "02 chime");
    ASSERT_EQ(EventActPltTable.size(), 2u);
    EXPECT_EQ(EventActPltTable[1].m_szName, "chime");
    // The settings were cancelled, yet the file holds both entries: OK in the list dialog is what
    // saves the palette.
    const VECTOR_CLASS<cEventActPlt> expected = {Entry("fanfare", {Act(EACT_WAIT, 5), Act(EACT_CHANGEBGM, 2)}),
                                                 Entry("chime", {Act(EACT_PLAYSOUND, 2)})};
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kPaletteFile)), TableBytes(expected));
}

TEST_F(ActionPaletteTest, ACancelledNewEntryIsLostAndNothingSelectedSavesNothing)
{
    const size_t nRan = EditPaletteEvent(
        {{EventSetWindow,
          [](HWND hDlg) {
              // The extra row alone: nothing to save, no dialog.
              SelectActions(hDlg, 2, 2);
              // The event has two actions, so row 2 is the extra row and holds none. The command
              // is sent so that a dialog wrongly opened would be seen on the next line.
              SendMessageA(hDlg, WM_COMMAND, CMD_ACTPLT_SAVE_NEW, 0);
              EXPECT_EQ(lpDlgEventActPlt, nullptr);
              SelectActions(hDlg, 0, 1);
              PostMessageA(hDlg, WM_COMMAND, CMD_ACTPLT_SAVE_NEW, 0);
          }},
         {PaletteWindow, [](HWND hDlg) {
              // With several actions the content line joins their kind names by arrows in list
              // order, here wait and then sound.
              EXPECT_EQ(ItemText(hDlg, IDC_ACTPLT_CONTENT),
                        std::string("内容： ") + EventActKindTable[EACT_WAIT].szName + " → " +
                            EventActKindTable[EACT_PLAYSOUND].szName);
              Post(hDlg, IDC_CANCEL);
          }},
         {SettingsOnTop, [](HWND hDlg) { Post(hDlg, IDC_CANCEL); }}});
    ASSERT_EQ(nRan, 3u);
    EXPECT_EQ(EventActPltTable.size(), 1u);
    // No palette file existed before the test, so its absence shows that cancelling wrote nothing,
    // not even the old table.
    EXPECT_EQ(GetFileAttributesA(m_Folder.File(kPaletteFile).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ActionPaletteTest, ReorderingInTheListDialogMovesWholeEntries)
{
    // Added after SetUp, making "chime" the second entry with one action against the two of
    // "fanfare".
    EventActPltTable.push_back(Entry("chime", {Act(EACT_PLAYSOUND, 3)}));
    const size_t nRan = EditPaletteEvent(
        {{EventSetWindow, [](HWND hDlg) { PostMessageA(hDlg, WM_COMMAND, CMD_ACTPLT_SORT, 0); }},
         {PaletteWindow,
          [](HWND hDlg) {
              // "↑" on the first entry changes nothing.
              Post(hDlg, IDC_ACTPLT_UP, BN_CLICKED);
              Post(hDlg, IDC_ACTPLT_DOWN, BN_CLICKED);
              Post(hDlg, IDC_OK);
          }},
         {SettingsOnTop, [](HWND hDlg) { Post(hDlg, IDC_CANCEL); }}});
    ASSERT_EQ(nRan, 3u);
    ASSERT_EQ(EventActPltTable.size(), 2u);
    // The first entry was selected when the dialog opened, so a single step down swaps the two.
    // The count of two actions shows that they moved together with their name.
    EXPECT_EQ(EventActPltTable[0].m_szName, "chime");
    EXPECT_EQ(EventActPltTable[1].m_szName, "fanfare");
    EXPECT_EQ(EventActPltTable[1].m_vecAct.size(), 2u);
}

// 削除 leaves the deleted entry's row number to the entry after it: the
// content line shows that entry's actions.
TEST_F(ActionPaletteTest, DeletingAnEntryShowsTheContentOfTheEntryThatTakesItsRow)
{
    EventActPltTable.push_back(Entry("chime", {Act(EACT_PLAYSOUND, 3)}));
    std::string szBefore, szAfter;
    const size_t nRan = EditPaletteEvent(
        {{EventSetWindow, [](HWND hDlg) { PostMessageA(hDlg, WM_COMMAND, CMD_ACTPLT_SORT, 0); }},
         {PaletteWindow,
          [&](HWND hDlg) {
              szBefore = ItemText(hDlg, IDC_ACTPLT_CONTENT);
              // The delete command is sent so that the content line is already renewed when it is
              // read next. A posted command would be handled only after this step had returned.
              SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_ACTPLT_DELETE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_ACTPLT_DELETE)));
              szAfter = ItemText(hDlg, IDC_ACTPLT_CONTENT);
              Post(hDlg, IDC_CANCEL);
          }},
         {SettingsOnTop, [](HWND hDlg) { Post(hDlg, IDC_CANCEL); }}});
    ASSERT_EQ(nRan, 3u);
    // Before the delete the line shows the two actions of "fanfare", the entry in row 0;
    // afterwards "chime" has taken that row and its single action is shown.
    EXPECT_EQ(szBefore, std::string("内容： ") + EventActKindTable[EACT_WAIT].szName + " → " +
                            EventActKindTable[EACT_CHANGEBGM].szName);
    EXPECT_EQ(szAfter, std::string("内容： ") + EventActKindTable[EACT_PLAYSOUND].szName);
}

}  // namespace

}  // namespace action_palette_test
