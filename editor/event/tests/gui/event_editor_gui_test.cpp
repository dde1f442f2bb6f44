// Window tests of the event editor: the palette, the event settings, the action chooser and the kind editors of graphics, sounds and music, driven through their modal chain; the start event; the pen's placing options.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/event/tests/gui/EventFixture.h"
#include "foundation/DataFile.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/ui/InputDialog.h"
#include "model/ProjectPaths.h"
#include "model/TestPlay.h"
#include "resources/generated/ids_eact_changebgm.h"
#include "resources/generated/ids_eact_changeeventpic.h"
#include "resources/generated/ids_eact_playsound.h"
#include "resources/generated/ids_select_graphic.h"

namespace event_editor_gui_test {

using namespace event_gui_test;

namespace {

// Drives the event editor's dialogs and checks what they leave in the palette, the stage, the
// start event and their files. A dialog test hands RunScript a list of steps, each a window lookup
// with an action, and a trigger that sends the command opening the first dialog; the count it
// returns tells whether the whole chain was walked. Values seen inside a step are copied into
// locals and checked after the dialogs have closed. The tests work on shared globals such as
// EventPltTable, Stage, StageEditState and StartEvent, and they count on the fixture's palette of
// three events, with "看板" second and "扉" third.
const char* const LOAD_FAILED = "読み込み失敗！";

// ---------------------------------------------------------------------------
// The whole chain: palette, settings, chooser, kind editor
// ---------------------------------------------------------------------------

TEST_F(EventWindowFixture, InsertSetAndAddASoundActionThenOkTwiceAndSaveThePalette)
{
    // The insert goes in at the selected row, so with row 1 chosen "看板" moves from index 1 to 2
    // and "扉" from 2 to 3.
    SelectPaletteRow(1);
    std::vector<std::string> vChooserOff;
    std::string szActionRow, szPageRow;
    // -2 differs from the -1 (CB_ERR) that CB_GETCURSEL gives for an empty selection, so a failure
    // shows whether the step did not run or the list had nothing chosen.
    int nSoundSelAtStart = -2;
    size_t nBoxesAtPreview = 0;
    const size_t nRan = RunScript(
        {{EventSetWindow,
          [&](HWND hDlg) {
              SetDlgItemTextA(hDlg, IDC_EVENTSET_NAME, "隠し通路");
              Click(hDlg, IDC_EVENTSET_TURNA);
              ChooseItem(hDlg, IDC_EVENTSET_TIMING, 21);
              ChooseItem(hDlg, IDC_EVENTSET_AREA, 3);
              // Comes last in the step because it opens the chooser, the window the next step's
              // lookup waits for; the name and conditions are in place by then.
              Post(hDlg, IDC_EVENTSET_ACT_INSERT);
          }},
         {ChooserWindow,
          [&](HWND hDlg) {
              // The button of each kind is looked up through GetEActKindEntry, so the loop follows
              // the kind table and needs no second list of button ids here.
              for (int nKind = 1; nKind <= 25; ++nKind) {
                  const WORD wButton = GetEActKindEntry(nKind).wButtonId;
                  if (!Enabled(hDlg, wButton))
                      vChooserOff.push_back(ItemText(hDlg, wButton));
              }
              Post(hDlg, IDC_EVENTACT_SOUND, BN_CLICKED);
          }},
         {SoundWindow,
          [&](HWND hDlg) {
              // CB_GETCURSEL counts from 0, so index 0 here is sound record 1.
              nSoundSelAtStart = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EACT_SOUND, CB_GETCURSEL, 0, 0));
              // This list has no entry for "none": the stored number is the index plus one. Index
              // 1 is therefore stored as 2 and shown as "効果音2" in the action row.
              ChooseItem(hDlg, IDC_EACT_SOUND, 1);  // record 2; its file is missing
          }},
         {SoundWindow,
          [&](HWND hDlg) {
              // Counted in a step of its own, before OK is pressed, so that the box is known to
              // come from the choice and not from closing the editor.
              nBoxesAtPreview = m_Boxes.Boxes().size();
              Post(hDlg, IDC_OK);
          }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); },
          [&](HWND hDlg) {
              // This step's lookup gives null while lpDlgEventAct is set. The rows are therefore
              // read only after the chooser and the sound editor are gone and the action has
              // reached the list.
              szActionRow = ListRow(hDlg, IDC_EVENTSET_ACTIONS, 0);
              szPageRow = ListRow(hDlg, IDC_EVENTSET_PAGES, 0);
              Post(hDlg, IDC_OK);
          }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_INSERT, 0); });
    // A smaller count means that some step did not run. The captured values would then still be
    // their start values, so the test stops here instead of reporting them one by one.
    ASSERT_EQ(nRan, 5u);
    EXPECT_EQ(nSoundSelAtStart, 0);  // a new action starts on sound record 1
    EXPECT_EQ(nBoxesAtPreview, 1u);  // choosing played it at once: its file is missing
    ASSERT_FALSE(m_Boxes.Boxes().empty());
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, LOAD_FAILED);
    EXPECT_EQ(szActionRow, "効果音の再生 : 効果音2");
    // The page row gives the page's number and then how many actions it holds: page 1 with one
    // action.
    EXPECT_EQ(szPageRow, "1 ｱｸｼｮﾝ×1");
    // Outside the start event every kind can be chosen.
    EXPECT_EQ(vChooserOff, std::vector<std::string>{});

    // The new event stands at the selected row; the palette is marked and its event is the pen's.
    ASSERT_EQ(EventPltTable.size(), 4u);
    // Bound only after the dialogs have closed, because inserting into the table can move its
    // elements and leave an earlier reference dangling.
    const cEvent& added = EventPltTable[1];
    EXPECT_EQ(added.m_szName, "隠し通路");
    EXPECT_EQ(EventPltTable[2].m_szName, "看板");
    ASSERT_EQ(added.m_vecPage.size(), 1u);
    EXPECT_EQ(added.m_vecPage[0].m_bTurnA, 1);
    // Timing and area are stored as the list index that was chosen, 21 and 3, with no offset,
    // unlike the sound number below.
    EXPECT_EQ(added.m_vecPage[0].m_nTiming, 21);
    EXPECT_EQ(added.m_vecPage[0].m_nArea, 3);
    ASSERT_EQ(added.m_vecPage[0].m_vecAct.size(), 1u);
    EXPECT_EQ(added.m_vecPage[0].m_vecAct[0].m_nKind, EACT_PLAYSOUND);
    EXPECT_EQ(added.m_vecPage[0].m_vecAct[0].m_vecInt, VECTOR_CLASS<int32_t>{2});
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    EXPECT_EQ(StageEditState.m_nPltNum, 1);
    EXPECT_EQ(StageEditState.m_PutEvent.m_szName, "隠し通路");
    // OK took a stage undo point, though the palette is no part of the stage.
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);

    // 40134 writes data\EventPlt.dat; read back field by field.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_SAVE_EVENT_PALETTE, 0);
    // The save takes back the mark that the insert set, so a second save prompt would have nothing
    // to ask about.
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    VECTOR_CLASS<cEvent> saved;
    // Read into a fresh table, so that the checks below see what the file holds and not what is
    // still in EventPltTable.
    ASSERT_TRUE(LoadTableFile(saved, m_Folder.File("data\\EventPlt.dat").c_str()));
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1].m_szName, "隠し通路");
    ASSERT_EQ(saved[1].m_vecPage.size(), 1u);
    EXPECT_EQ(saved[1].m_vecPage[0].m_bTurnA, 1);
    EXPECT_EQ(saved[1].m_vecPage[0].m_nTiming, 21);
    ASSERT_EQ(saved[1].m_vecPage[0].m_vecAct.size(), 1u);
    EXPECT_EQ(saved[1].m_vecPage[0].m_vecAct[0].m_nKind, EACT_PLAYSOUND);
    EXPECT_EQ(saved[1].m_vecPage[0].m_vecAct[0].m_vecInt, VECTOR_CLASS<int32_t>{2});
    // The last of the old events, now at index 3: the insert shifted it and the file carries all
    // four.
    EXPECT_EQ(saved[3].m_szName, "扉");
}

// Cancel at any level of the chain: the palette keeps its bytes and its mark.
struct CancelCase
{
    // Also becomes the end of the test's name, so it has to be unique in the suite and hold only
    // letters, digits or underscores, or GoogleTest rejects it.
    const char* szName;
    int nLevel;  // 0 the settings, 1 the chooser (closed), 2 the kind editor
};
// GoogleTest finds this function through the type's namespace and prints the case's name in its
// output, where it would otherwise dump the struct's bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.szName; }

class CancelTest : public EventWindowFixture, public ::testing::WithParamInterface<CancelCase> {};

// Builds the script to fit the level: 1 step when the settings are cancelled, 3 when the chooser
// is closed, 4 when the kind editor is cancelled. In the two deeper cases control comes back to
// the settings, which are then cancelled as well.
TEST_P(CancelTest, LeavesThePaletteByteIdenticalAndUnmarked)
{
    // Taken as bytes before anything opens, so one comparison at the end covers the whole palette
    // and not just the fields a check would name.
    const std::string szBefore = PaletteBytes(EventPltTable, m_Folder);
    const int nLevel = GetParam().nLevel;
    std::string szActionRows = "?";
    std::vector<SCRIPT_STEP> vSteps = {
        {EventSetWindow, [&](HWND hDlg) {
             // Gives Cancel something to throw away: if the name leaked into the palette, the
             // bytes would differ.
             SetDlgItemTextA(hDlg, IDC_EVENTSET_NAME, "消える");
             Post(hDlg, nLevel == 0 ? IDC_CANCEL : IDC_EVENTSET_ACT_INSERT);
         }}};
    // The chooser is left by closing its window and not by a button, so no kind has been picked at
    // this level.
    if (nLevel == 1)
        vSteps.push_back({ChooserWindow, [](HWND hDlg) { PostMessageA(hDlg, WM_CLOSE, 0, 0); }});
    if (nLevel == 2) {
        vSteps.push_back({ChooserWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTACT_BGM, BN_CLICKED); }});
        vSteps.push_back({BgmWindow, [](HWND hDlg) { Post(hDlg, IDC_CANCEL); }});
    }
    if (nLevel > 0) {
        // Waits until lpDlgEventAct is null again. Before that the settings window exists too, but
        // the action chain above it has not finished and the row might still be the new action's.
        vSteps.push_back({[] { return lpDlgEventAct ? nullptr : EventSetWindow(); }, [&](HWND hDlg) {
                              szActionRows = ListRow(hDlg, IDC_EVENTSET_ACTIONS, 0);
                              Post(hDlg, IDC_CANCEL);
                          }});
    }
    // Counted before the list is moved into RunScript, since the size of a moved-from vector
    // cannot be relied on.
    const size_t nSteps = vSteps.size();
    EXPECT_EQ(RunScript(std::move(vSteps), [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_INSERT, 0); }),
              nSteps);
    if (nLevel > 0) {
        // The 64 dashes are the extra row after the last action. Seeing them in row 0 means the
        // list holds no action at all.
        EXPECT_EQ(szActionRows, std::string(64, '-'));  // the new action went again
    }
    EXPECT_EQ(PaletteBytes(EventPltTable, m_Folder), szBefore);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    // Both pointers to the settings dialog have to be cleared on the way out, or a later test or
    // command would find a dialog that is gone.
    EXPECT_EQ(lpDlgEventSet, nullptr);
    EXPECT_EQ(Main()->m_lpEventSetDlg, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, CancelTest,
                         ::testing::Values(CancelCase{"Settings", 0}, CancelCase{"Chooser", 1},
                                           CancelCase{"KindEditor", 2}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.szName); });

// OK changes only what the author changed. A fresh page's enemy group and ID
// are 0, which their number boxes (1 to 100, 1 to 999) show as 1; a special
// command name longer than its box takes and a turn number stay behind
// conditions that are off.
struct ROUND_TRIP_CASE
{
    const char* szName;
    // Decides two things: which event is tested, StartEvent or palette row 1, and which command
    // opens it.
    int bStartEvent;
    int bTickEnemyGroup;  // the author ticks the enemy-group condition first
};
void PrintTo(const ROUND_TRIP_CASE& c, std::ostream* os) { *os << c.szName; }

class RoundTripTest : public EventWindowFixture, public ::testing::WithParamInterface<ROUND_TRIP_CASE>
{
protected:
    // Turns one event into bytes by saving it through SaveStartEventFile, whichever event it is.
    // Both sides of the comparison go through here, so they share one format. The file is read
    // before it is deleted, and the deletion lets the next call start without an old one.
    std::string EventBytes(cEvent& event)
    {
        const std::string szPath = m_Folder.File("event_bytes.dat");
        EXPECT_EQ(SaveStartEventFile(event, szPath.c_str()), 1);
        std::string szBytes = TempFolder::ReadAll(szPath);
        DeleteFileA(szPath.c_str());
        return szBytes;
    }
};

// Compares two byte strings: one from a copy of the event with the single permitted change
// applied, the other from the event after the dialog's OK. A field that the dialog rewrites on its
// own shows up as a difference even if no check names it.
TEST_P(RoundTripTest, OkChangesOnlyWhatTheAuthorChanged)
{
    const ROUND_TRIP_CASE& c = GetParam();
    // Held by reference, so the last comparison reads what the dialog wrote into the live event.
    cEvent& event = c.bStartEvent ? StartEvent : EventPltTable[1];
    ASSERT_FALSE(event.m_vecPage.empty());
    cEventPage& page = event.m_vecPage[0];
    page.m_nArea = 1;     // the whole map ...
    page.m_nSubject = 2;  // ... and an enemy: the enemy conditions can be ticked
    page.m_szSpecialCmd = "ABCDEFG";
    page.m_nTurnAValue = 5;
    // The test only means something if the stored number differs from the shown one. With a stored
    // 1, a dialog that writes its box back could not be told from one that leaves the value alone.
    ASSERT_EQ(page.m_nEnemyGroup, 0);
    ASSERT_EQ(page.m_nEnemyID, 0);
    // Copied after the fields above are set, so that they count as part of the original and not as
    // changes.
    cEvent expected = event;
    if (c.bTickEnemyGroup) {
        // What the box shows is what the ticked condition now uses.
        expected.m_vecPage[0].m_bEnemyGroup = 1;
        // With the condition ticked the stored 0 becomes the shown 1. In the other two cases the
        // box shows 1 as well, yet 0 has to stay stored.
        expected.m_vecPage[0].m_nEnemyGroup = 1;
    }
    const std::string szExpected = EventBytes(expected);
    std::string szGroupShown;
    const size_t nRan = RunScript({{EventSetWindow,
                                    [&](HWND hDlg) {
                                        // Read before the tick, so it is the text the box opened
                                        // with.
                                        szGroupShown = ItemText(hDlg, IDC_EVENTSET_ENEMYGROUP_NO);
                                        if (c.bTickEnemyGroup)
                                            Click(hDlg, IDC_EVENTSET_ENEMYGROUP);
                                        Post(hDlg, IDC_OK);
                                    }}},
                                  [&] {
                                      if (c.bStartEvent) {
                                          SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_START_EVENT, 0);
                                      } else {
                                          // The palette's edit command works on the selected row,
                                          // so the row has to be chosen first. The start event has
                                          // a command of its own on the main window and needs no
                                          // selection.
                                          SelectPaletteRow(1);
                                          SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0);
                                      }
                                  });
    ASSERT_EQ(nRan, 1u);
    EXPECT_EQ(szGroupShown, "1");
    // For "PaletteEvent" this means group 0 stays 0 although the box showed 1, "ABCDEFG" stays
    // whole, and the turn number stays 5.
    EXPECT_EQ(EventBytes(event), szExpected);
    if (c.bStartEvent) {
        // For the start event the settings' OK also writes its file, so the file has to agree with
        // the event in memory byte for byte.
        EXPECT_EQ(TempFolder::ReadAll(m_Folder.File("data\\database\\StartEvent.dat")), szExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, RoundTripTest,
                         ::testing::Values(ROUND_TRIP_CASE{"PaletteEvent", 0, 0},
                                           ROUND_TRIP_CASE{"PaletteEventWithTheGroupTicked", 0, 1},
                                           ROUND_TRIP_CASE{"StartEvent", 1, 0}),
                         [](const ::testing::TestParamInfo<ROUND_TRIP_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// Editing an existing action goes straight to its kind's editor.
TEST_F(EventWindowFixture, EditingAnActionOpensItsEditorAtOnceAndCancelKeepsIt)
{
    cEventAct act;
    act.m_nKind = EACT_CHANGEBGM;
    // Scene 2 and music 1. Both differ from the 0 that a new music action starts on, so the lists
    // show whether the stored values were loaded.
    act.m_vecInt = {2, 1};
    EventPltTable[0].m_vecPage[0].m_vecAct.push_back(act);
    SelectPaletteRow(0);
    bool bChooserSeen = false;
    int nScene = -1, nBgm = -1;
    const size_t nRan = RunScript(
        {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_EDIT); }},
         {BgmWindow,
          [&](HWND hDlg) {
              // Passes if there is no chooser window or if there is one that stays hidden; only a
              // visible chooser counts as seen.
              bChooserSeen = ChooserWindow() && IsWindowVisible(ChooserWindow());
              nScene = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EACT_BGM_SCENE, CB_GETCURSEL, 0, 0));
              nBgm = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EACT_BGM, CB_GETCURSEL, 0, 0));
              // Changes the music before Cancel, so that there is an edit to be dropped.
              ChooseItem(hDlg, IDC_EACT_BGM, 0);
              Post(hDlg, IDC_CANCEL);
          }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); }, [](HWND hDlg) { Post(hDlg, IDC_OK); }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 3u);
    EXPECT_FALSE(bChooserSeen);
    EXPECT_EQ(nScene, 2);
    EXPECT_EQ(nBgm, 1);
    // The settings themselves were closed with OK. The values are kept because the kind editor's
    // Cancel dropped the change, not because the whole edit was thrown away.
    EXPECT_EQ(EventPltTable[0].m_vecPage[0].m_vecAct[0].m_vecInt, (VECTOR_CLASS<int32_t>{2, 1}));
}

// The script has no step for a kind editor: after each choice the next lookup is already the
// settings with the chooser gone. Two inserts of two steps each and the final OK make five.
TEST_F(EventWindowFixture, StageClearAndGameOverAreAddedAtOnceWithoutAnEditor)
{
    SelectPaletteRow(0);
    std::vector<std::string> vRows;
    const size_t nRan = RunScript(
        {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_INSERT); }},
         {ChooserWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTACT_STAGECLEAR, BN_CLICKED); }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); },
          [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_INSERT); }},
         {ChooserWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTACT_GAMEOVER, BN_CLICKED); }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); },
          [&](HWND hDlg) {
              // Three rows for two actions, since the last one is the extra row of dashes.
              for (int i = 0; i < 3; ++i)
                  vRows.push_back(ListRow(hDlg, IDC_EVENTSET_ACTIONS, i));
              Post(hDlg, IDC_OK);
          }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 5u);
    // Each insert follows the action added before it.
    EXPECT_EQ(vRows, (std::vector<std::string>{"ステージクリア", "ゲームオーバー", std::string(64, '-')}));
    const VECTOR_CLASS<cEventAct>& vAct = EventPltTable[0].m_vecPage[0].m_vecAct;
    ASSERT_EQ(vAct.size(), 2u);
    EXPECT_EQ(vAct[0].m_nKind, EACT_STAGECLEAR);
    EXPECT_EQ(vAct[1].m_nKind, EACT_GAMEOVER);
}

TEST_F(EventWindowFixture, AnActionOfNoKindOpensTheChooserAndTakesTheKindChosen)
{
    // A default-made action has no kind yet, so the edit command has no editor to open for it and
    // falls to the chooser.
    EventPltTable[0].m_vecPage[0].m_vecAct.push_back(cEventAct());
    SelectPaletteRow(0);
    const size_t nRan = RunScript(
        {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_EDIT); }},
         {ChooserWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTACT_GAMEOVER, BN_CLICKED); }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); }, [](HWND hDlg) { Post(hDlg, IDC_OK); }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 3u);
    // Still one action: the chosen kind went into the action that was there and did not add a
    // second one beside it.
    ASSERT_EQ(EventPltTable[0].m_vecPage[0].m_vecAct.size(), 1u);
    EXPECT_EQ(EventPltTable[0].m_vecPage[0].m_vecAct[0].m_nKind, EACT_GAMEOVER);
}

// The chooser shows for an existing action whose kind it cannot open straight
// away; a kind picked there and its editor cancelled leave the action as it
// was, also after OK on the settings.
struct CANCEL_KIND_CASE
{
    const char* szName;
    // Picks the event, StartEvent or palette event 0, and with it the command that opens the
    // settings.
    int bStartEvent;
    int32_t nKind;
    WORD wButton;  // the kind picked in the chooser
};
void PrintTo(const CANCEL_KIND_CASE& c, std::ostream* os) { *os << c.szName; }

// In each row the picked button belongs to another kind than the action's own, so a kind that
// slipped through after Cancel would be noticed. The start event's row picks variables because
// that kind is offered there.
const CANCEL_KIND_CASE kCancelKindCases[] = {
    {"NoKind", 0, 0, IDC_EVENTACT_MESSAGE},
    {"GoingBack", 0, EACT_GOBACK, IDC_EVENTACT_GVAL},
    {"MessageInTheStartEvent", 1, EACT_MESSAGE, IDC_EVENTACT_GVAL},
};

class CancelledKindTest : public EventWindowFixture, public ::testing::WithParamInterface<CANCEL_KIND_CASE>
{
};

TEST_P(CancelledKindTest, LeavesTheActionAsItWas)
{
    const CANCEL_KIND_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    if (c.nKind == EACT_MESSAGE) {
        // A message carries 26 numbers and a text. Filling all the numbers with 7 makes values
        // reset by the chooser or an editor stand out.
        act.m_vecInt.assign(26, 7);
        act.m_vecText.push_back("はじまり");
    }
    cEvent& event = c.bStartEvent ? StartEvent : EventPltTable[0];
    event.m_vecPage[0].m_vecAct.push_back(act);
    // A copy and not a reference: it has to keep the old values while the dialogs work on the live
    // action.
    const cEventAct before = event.m_vecPage[0].m_vecAct[0];
    if (!c.bStartEvent)
        SelectPaletteRow(0);
    // The third step finds the kind editor through lpDlgEventAct->m_lpKindDlg, whichever editor
    // the picked button opened, so one script serves all rows. The fourth waits until the chooser
    // has gone too before it presses OK.
    const size_t nRan = RunScript(
        {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_EDIT); }},
         {ChooserWindow, [&](HWND hDlg) { Post(hDlg, c.wButton, BN_CLICKED); }},
         {[] { return lpDlgEventAct && lpDlgEventAct->m_lpKindDlg ? lpDlgEventAct->m_lpKindDlg->m_hWnd : nullptr; },
          [](HWND hDlg) { Post(hDlg, IDC_CANCEL); }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); }, [](HWND hDlg) { Post(hDlg, IDC_OK); }}},
        [&] {
            if (c.bStartEvent)
                SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_START_EVENT, 0);
            else
                SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0);
        });
    ASSERT_EQ(nRan, 4u);
    // The settings were closed with OK, so whatever the chooser or the cancelled editor had put
    // into the working event would have arrived here.
    ASSERT_EQ(event.m_vecPage[0].m_vecAct.size(), 1u);
    const cEventAct& after = event.m_vecPage[0].m_vecAct[0];
    EXPECT_EQ(after.m_nKind, before.m_nKind);
    EXPECT_EQ(after.m_vecInt, before.m_vecInt);
    EXPECT_EQ(after.m_vecText, before.m_vecText);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CancelledKindTest, ::testing::ValuesIn(kCancelKindCases),
                         [](const ::testing::TestParamInfo<CANCEL_KIND_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// Pages inserted and deleted and conditions changed, then Cancel: the event
// is as it was; a common variable renamed on the way keeps its new name.
TEST_F(EventWindowFixture, CancelAfterPageEditsKeepsTheEventButARenamedVariableStays)
{
    // Gives the page some content, so that losing or mixing up actions during the page edits would
    // change the bytes compared at the end.
    cEventAct act;
    act.m_nKind = EACT_GAMEOVER;
    EventPltTable[0].m_vecPage[0].m_vecAct.push_back(act);
    SelectPaletteRow(0);
    const std::string szBefore = PaletteBytes(EventPltTable, m_Folder);
    int nPagesShown = 0;
    std::string szRenamed;
    const size_t nRan = RunScript(
        {{EventSetWindow,
          [](HWND hDlg) {
              // The event starts with one page, and both inserts are handled before the next step
              // counts the rows: 1 + 2 pages and the extra row give 4.
              Post(hDlg, IDC_EVENTSET_PAGE_INSERT);
              Post(hDlg, IDC_EVENTSET_PAGE_INSERT);
          }},
         {EventSetWindow,
          [&](HWND hDlg) {
              nPagesShown = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EVENTSET_PAGES, LB_GETCOUNT, 0, 0));
              Click(hDlg, IDC_EVENTSET_EVAL);
              // Chosen before the rename, which works on the variable shown in the list; this is
              // why the new name ends up in GValInfoTable[1].
              ChooseItem(hDlg, IDC_EVENTSET_GVAL, 1);
              Post(hDlg, IDC_EVENTSET_GVAL_RENAME, BN_CLICKED);
          }},
         {[] { return g_lpInputStrDlg ? g_lpInputStrDlg->m_hWnd : nullptr; },
          [](HWND hInput) {
              SetDlgItemTextA(hInput, 1077, "扉の鍵");
              Post(hInput, IDC_OK);
          }},
         {[] { return g_lpInputStrDlg ? nullptr : EventSetWindow(); },
          [&](HWND hDlg) {
              // The lookup waits for the input box to be gone. By then the list has to show the
              // new name behind its three-digit number without the settings being opened again.
              szRenamed = ItemText(hDlg, IDC_EVENTSET_GVAL);
              Post(hDlg, IDC_CANCEL);
          }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 4u);
    EXPECT_EQ(nPagesShown, 4);  // three pages and the extra row
    EXPECT_EQ(szRenamed, "001 扉の鍵");
    // The name lives in GValInfoTable and not in the event, so cancelling the event's settings
    // does not take it back.
    EXPECT_EQ(GValInfoTable[1].m_szName, "扉の鍵");
    EXPECT_EQ(PaletteBytes(EventPltTable, m_Folder), szBefore);
}

TEST_F(EventWindowFixture, GroupConditionOffersTheStagesGroupsFromTheSecondOn)
{
    // One group gives an empty list, 1 - 1 = 0 items. Three give two items, and the last is
    // m_vecGroupPos[2], shown as "02 出口": the first group is left out, but the numbers still count
    // from it.
    for (int nGroups : {1, 3}) {
        Stage.m_vecGroupPos.resize(static_cast<size_t>(nGroups));
        if (nGroups == 3)
            Stage.m_vecGroupPos[2].m_szName = "出口";
        // The start values here are ones the checks below reject, which matters because this test
        // does not look at RunScript's count.
        int nItems = -1;
        std::string szLast;
        bool bGroupOn = true;
        RunScript({{EventSetWindow,
                    [&](HWND hDlg) {
                        nItems = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EVENTSET_GROUPPOS, CB_GETCOUNT, 0, 0));
                        // With one group nItems is 0 and the index asked for is -1, which the
                        // combo box refuses. The buffer then stays empty, and the line after the
                        // call does not use it anyway.
                        char sz[64] = "";
                        SendDlgItemMessageA(hDlg, IDC_EVENTSET_GROUPPOS, CB_GETLBTEXT, nItems - 1,
                                            reinterpret_cast<LPARAM>(sz));
                        szLast = nItems > 0 ? sz : "";
                        bGroupOn = Enabled(hDlg, IDC_EVENTSET_GROUPPOS);
                        Post(hDlg, IDC_CANCEL);
                    }}},
                  [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
        EXPECT_EQ(nItems, nGroups - 1) << nGroups;
        EXPECT_FALSE(bGroupOn);  // no target range yet
        if (nGroups == 3) {
            EXPECT_EQ(szLast, "02 出口");
        }
    }
}

// The dialog applies the enabled rules as the author changes the values.
TEST_F(EventWindowFixture, ControlsFollowTheTimingTheTargetAndTheirChecks)
{
    SelectPaletteRow(0);
    std::vector<int> vStates;
    // Adds the enabled states of six controls in a fixed order: special command, target, group,
    // friend, enemy group, enemy group number. Three calls give the 18 values, laid out below as
    // one row per call, so changing this list means changing all three rows.
    auto note = [&](HWND hDlg) {
        for (WORD wId : {IDC_EVENTSET_SPECIAL, IDC_EVENTSET_SUBJECT, IDC_EVENTSET_GROUPPOS, IDC_EVENTSET_FRIEND,
                         IDC_EVENTSET_ENEMYGROUP, IDC_EVENTSET_ENEMYGROUP_NO})
            vStates.push_back(Enabled(hDlg, wId) ? 1 : 0);
    };
    const size_t nRan = RunScript(
        {{EventSetWindow,
          [&](HWND hDlg) {
              note(hDlg);
              // The states are noted in the next step and not here, so that the dialog has dealt
              // with these three choices first.
              ChooseItem(hDlg, IDC_EVENTSET_TIMING, 16);
              ChooseItem(hDlg, IDC_EVENTSET_AREA, 3);
              ChooseItem(hDlg, IDC_EVENTSET_SUBJECT, 2);
          }},
         {EventSetWindow,
          [&](HWND hDlg) {
              // Timing 16, area 3 and target 2 are set by now. Two controls remain off: the friend
              // condition, and the group number, which waits for its check.
              note(hDlg);
              Click(hDlg, IDC_EVENTSET_ENEMYGROUP);
          }},
         {EventSetWindow,
          [&](HWND hDlg) {
              note(hDlg);
              // Typed only now, because the box was disabled when the dialog opened and became
              // usable through the timing chosen in the first step.
              SetDlgItemTextA(hDlg, IDC_EVENTSET_SPECIAL, "調べる");
              Post(hDlg, IDC_OK);
          }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 3u);
    EXPECT_EQ(vStates, (std::vector<int>{0, 0, 0, 0, 0, 0,    // nothing chosen
                                         1, 1, 1, 0, 1, 0,    // holder's command, a group, enemies
                                         1, 1, 1, 0, 1, 1}));  // the group number follows its check
    // The choices of all three steps arrive with the single OK.
    const cEventPage& page = EventPltTable[0].m_vecPage[0];
    EXPECT_EQ(page.m_nTiming, 16);
    EXPECT_EQ(page.m_nArea, 3);
    EXPECT_EQ(page.m_nSubject, 2);
    EXPECT_EQ(page.m_bEnemyGroup, 1);
    EXPECT_EQ(page.m_szSpecialCmd, "調べる");
}

TEST_F(EventWindowFixture, ThePickerWritesTheGraphicIntoTheNumberBox)
{
    SelectPaletteRow(0);
    // Any number but 0 would do: the 0 expected afterwards can then only have come from the
    // picker.
    EventPltTable[0].m_vecPage[0].m_nGraphic = 9;
    std::string szShown;
    const size_t nRan = RunScript(
        {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_GRAPHIC_LIST, BN_CLICKED); }},
         {[] { return g_lpSelectGraphicDlg ? g_lpSelectGraphicDlg->m_hWnd : nullptr; },
          [](HWND hPicker) { PostMessageA(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)); }},
         {[] { return g_lpSelectGraphicDlg ? nullptr : EventSetWindow(); },
          [&](HWND hDlg) {
              // Reached once g_lpSelectGraphicDlg is null again, which shows that one click in the
              // sheet both chose the graphic and closed the picker.
              szShown = ItemText(hDlg, IDC_EVENTSET_GRAPHIC);
              Post(hDlg, IDC_OK);
          }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 3u);
    EXPECT_EQ(szShown, "0");
    EXPECT_EQ(EventPltTable[0].m_vecPage[0].m_nGraphic, 0);
}

// ---------------------------------------------------------------------------
// The kind editors
// ---------------------------------------------------------------------------

// A new action of kind 13 through the chooser, with the steps given on its editor.
class EventPicTest : public EventWindowFixture
{
protected:
    // Puts the caller's steps between the two that open the editor and the one that confirms the
    // settings, so a test describes only the editor and its picker. Returns the stored graphic
    // number, or -1 unless the page holds exactly one action of this kind with exactly one number.
    // The page has to be empty at the start.
    int32_t AddEventPic(std::vector<SCRIPT_STEP> vEditorSteps)
    {
        SelectPaletteRow(0);
        std::vector<SCRIPT_STEP> vSteps = {
            {EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_INSERT); }},
            {ChooserWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTACT_EVENTPIC, BN_CLICKED); }}};
        vSteps.insert(vSteps.end(), vEditorSteps.begin(), vEditorSteps.end());
        vSteps.push_back({[] { return lpDlgEventAct ? nullptr : EventSetWindow(); },
                          [](HWND hDlg) { Post(hDlg, IDC_OK); }});
        // The caller's steps plus three: 4 for a single editor step, 8 for the five steps of the
        // picker test.
        const size_t nSteps = vSteps.size();
        EXPECT_EQ(RunScript(std::move(vSteps), [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); }),
                  nSteps);
        const VECTOR_CLASS<cEventAct>& vAct = EventPltTable[0].m_vecPage[0].m_vecAct;
        // The size is tested first, so vAct[0] is not touched when no action was added.
        if (vAct.size() != 1 || vAct[0].m_nKind != EACT_CHANGEEVENTPIC || vAct[0].m_vecInt.size() != 1)
            return -1;
        return vAct[0].m_vecInt[0];
    }
};

TEST_F(EventPicTest, ANewActionStartsAtZeroAndATypedNumberPastTheEndStoresTheLast)
{
    std::string szStart = "?";
    EXPECT_EQ(AddEventPic({{EventPicWindow, [&](HWND hDlg) {
                               szStart = ItemText(hDlg, IDC_EACT_EVENTPIC_NO);
                               // 600 is past the last graphic; OK does not refuse it but stores
                               // the highest number, 511.
                               SetDlgItemTextA(hDlg, IDC_EACT_EVENTPIC_NO, "600");
                               Post(hDlg, IDC_OK);
                           }}}),
              511);
    EXPECT_EQ(szStart, "0");
}

TEST_F(EventPicTest, ACancelledPickerLeavesTheNumberAndAChoiceShowsInTheBox)
{
    std::string szAfterCancel = "?", szAfterChoice = "?";
    EXPECT_EQ(AddEventPic({{EventPicWindow, [](HWND hDlg) {
                                // 7 is neither the 0 a new action starts on nor the 0 picked
                                // later, so the box tells a kept number from a reset one after the
                                // cancelled picker and a new choice after the second.
                                SetDlgItemTextA(hDlg, IDC_EACT_EVENTPIC_NO, "7");
                                Post(hDlg, IDC_EACT_EVENTPIC_LIST, BN_CLICKED);
                            }},
                           {[] { return g_lpSelectGraphicDlg ? g_lpSelectGraphicDlg->m_hWnd : nullptr; },
                            [](HWND hPicker) { PostMessageA(hPicker, WM_CLOSE, 0, 0); }},
                           {[] { return g_lpSelectGraphicDlg ? nullptr : EventPicWindow(); },
                            [&](HWND hDlg) {
                                // Read before the picker is opened again, since the second visit
                                // replaces the number.
                                szAfterCancel = ItemText(hDlg, IDC_EACT_EVENTPIC_NO);
                                Post(hDlg, IDC_EACT_EVENTPIC_LIST, BN_CLICKED);
                            }},
                           {[] { return g_lpSelectGraphicDlg ? g_lpSelectGraphicDlg->m_hWnd : nullptr; },
                            [](HWND hPicker) {
                                // Graphic 0 (none) can always be chosen: the first cell of the sheet.
                                PostMessageA(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                            }},
                           {[] { return g_lpSelectGraphicDlg ? nullptr : EventPicWindow(); },
                            [&](HWND hDlg) {
                                szAfterChoice = ItemText(hDlg, IDC_EACT_EVENTPIC_NO);
                                Post(hDlg, IDC_OK);
                            }}}),
              0);
    EXPECT_EQ(szAfterCancel, "7");
    EXPECT_EQ(szAfterChoice, "0");
}

TEST_F(EventWindowFixture, MusicPreviewPlaysTheChosenRecordAndANewActionStartsOnTitleAndNone)
{
    SelectPaletteRow(0);
    int nScene = -1, nBgm = -1;
    // Neither start value is the one expected later (0 and 1), so a step that did not run cannot
    // pass for a correct count.
    size_t nBoxesAfterNone = 99, nBoxesAfterPlay = 0;
    const size_t nRan = RunScript(
        {{EventSetWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTSET_ACT_INSERT); }},
         {ChooserWindow, [](HWND hDlg) { Post(hDlg, IDC_EVENTACT_BGM, BN_CLICKED); }},
         {BgmWindow,
          [&](HWND hDlg) {
              nScene = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EACT_BGM_SCENE, CB_GETCURSEL, 0, 0));
              nBgm = static_cast<int>(SendDlgItemMessageA(hDlg, IDC_EACT_BGM, CB_GETCURSEL, 0, 0));
              Post(hDlg, IDC_EACT_BGM_PLAY, BN_CLICKED);  // "なし": nothing to play
          }},
         {BgmWindow,
          [&](HWND hDlg) {
              // Looked at in the step after the play button, when the preview of "なし" has been
              // handled and would have shown its box.
              nBoxesAfterNone = m_Boxes.Boxes().size();
              // Here the index is the record number, as "なし" takes index 0: index 2 is record 2.
              // The sound list has no such entry, so there index 1 is record 2.
              ChooseItem(hDlg, IDC_EACT_BGM, 2);
              Post(hDlg, IDC_EACT_BGM_PLAY, BN_CLICKED);
          }},
         {BgmWindow,
          [&](HWND hDlg) {
              nBoxesAfterPlay = m_Boxes.Boxes().size();
              // Goes back to "なし" before OK, so the action is stored with music 0 and not with the
              // record that was only tried out.
              ChooseItem(hDlg, IDC_EACT_BGM, 0);
              Post(hDlg, IDC_OK);
          }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); }, [](HWND hDlg) { Post(hDlg, IDC_OK); }}},
        [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); });
    ASSERT_EQ(nRan, 6u);
    EXPECT_EQ(nScene, 0);
    EXPECT_EQ(nBgm, 0);
    EXPECT_EQ(nBoxesAfterNone, 0u);
    ASSERT_EQ(nBoxesAfterPlay, 1u);  // record 2's file is missing: the player says so
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, LOAD_FAILED);
    const VECTOR_CLASS<cEventAct>& vAct = EventPltTable[0].m_vecPage[0].m_vecAct;
    ASSERT_EQ(vAct.size(), 1u);
    // "なし" is stored as music 0 and stays so through the file.
    EXPECT_EQ(vAct[0].m_vecInt, (VECTOR_CLASS<int32_t>{0, 0}));
    // Saved and loaded again through a separate file, which shows that a music number of 0 is
    // neither dropped nor replaced on the way.
    ASSERT_EQ(SaveEventPaletteFile(EventPltTable, m_Folder.File("p.dat").c_str()), 1);
    VECTOR_CLASS<cEvent> back;
    ASSERT_TRUE(LoadTableFile(back, m_Folder.File("p.dat").c_str()));
    EXPECT_EQ(back[0].m_vecPage[0].m_vecAct[0].m_vecInt, (VECTOR_CLASS<int32_t>{0, 0}));
}

// ---------------------------------------------------------------------------
// The start event
// ---------------------------------------------------------------------------

TEST_F(EventWindowFixture, StartEventEditsOnlyActionsOffersOnlyItsKindsAndWritesItsFile)
{
    StartEvent.m_vecPage[0].m_bTurnA = 1;  // a condition the start event keeps as stored
    // Each flag starts as the opposite of what is expected, so a script that stops early cannot
    // pass by chance.
    bool bPagesOn = true, bNameOn = true, bTurnOn = true, bActionsOn = false;
    std::vector<int> vOffered;
    const size_t nRan = RunScript(
        {{EventSetWindow,
          [&](HWND hDlg) {
              bPagesOn = Enabled(hDlg, IDC_EVENTSET_PAGES);
              bNameOn = Enabled(hDlg, IDC_EVENTSET_NAME);
              bTurnOn = Enabled(hDlg, IDC_EVENTSET_TURNA_BASE);
              bActionsOn = Enabled(hDlg, IDC_EVENTSET_ACTIONS) && Enabled(hDlg, IDC_EVENTSET_ACT_INSERT);
              Post(hDlg, IDC_EVENTSET_ACT_INSERT);
          }},
         {ChooserWindow,
          [&](HWND hDlg) {
              // The kinds are gathered in rising order, so the expected list further down has to
              // be in the order of the kind numbers too.
              for (int nKind = 1; nKind <= 25; ++nKind) {
                  if (Enabled(hDlg, GetEActKindEntry(nKind).wButtonId))
                      vOffered.push_back(nKind);
              }
              Post(hDlg, IDC_EVENTACT_BGM, BN_CLICKED);
          }},
         {BgmWindow,
          [](HWND hDlg) {
              // Scene 1 and music 2 are different numbers, so a mix-up of the two in m_vecInt
              // would be seen.
              ChooseItem(hDlg, IDC_EACT_BGM_SCENE, 1);
              ChooseItem(hDlg, IDC_EACT_BGM, 2);
              Post(hDlg, IDC_OK);
          }},
         {[] { return lpDlgEventAct ? nullptr : EventSetWindow(); }, [](HWND hDlg) { Post(hDlg, IDC_OK); }}},
        [&] { SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_START_EVENT, 0); });
    ASSERT_EQ(nRan, 4u);
    EXPECT_FALSE(bPagesOn);
    EXPECT_FALSE(bNameOn);
    EXPECT_FALSE(bTurnOn);
    EXPECT_TRUE(bActionsOn);
    // The kinds that may start a new game: variables, music, status, money, stock, shop and party.
    EXPECT_EQ(vOffered, (std::vector<int>{EACT_CREASEGVAL, EACT_CHANGEBGM, EACT_STATUS, EACT_CREASESALT, EACT_CREASESTOCK,
                                          EACT_ADDSHOPSKILL, EACT_GETRANDOMSKILL, EACT_CHANGEFRIENDSHOP,
                                          EACT_CHANGEPARTY}));
    ASSERT_EQ(StartEvent.m_vecPage[0].m_vecAct.size(), 1u);
    EXPECT_EQ(StartEvent.m_vecPage[0].m_vecAct[0].m_vecInt, (VECTOR_CLASS<int32_t>{1, 2}));
    // The condition could not be reached in the dialog, and its OK has not cleared it either.
    EXPECT_EQ(StartEvent.m_vecPage[0].m_bTurnA, 1);
    cEvent saved;
    // No save command was sent: the file comes from the settings' OK alone. It is read into a
    // separate event, so the checks below do not look at StartEvent again.
    ASSERT_TRUE(saved.LoadFile(m_Folder.File("data\\database\\StartEvent.dat").c_str()));
    ASSERT_EQ(saved.m_vecPage[0].m_vecAct.size(), 1u);
    EXPECT_EQ(saved.m_vecPage[0].m_vecAct[0].m_nKind, EACT_CHANGEBGM);
    EXPECT_EQ(saved.m_vecPage[0].m_vecAct[0].m_vecInt, (VECTOR_CLASS<int32_t>{1, 2}));
    // The stage's history is not touched by the start event.
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
}

TEST_F(EventWindowFixture, AnUnwritableStartEventFileSaysSoAndTheDialogStaysOpen)
{
    const std::string szFile = m_Folder.File("data\\database\\StartEvent.dat");
    // A known content, so that the last check can tell an untouched file from one that was emptied
    // or half written by the failed save.
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "old"));
    // Makes the write fail. The file has to exist first, because the attribute belongs to it and
    // not to the folder.
    ASSERT_TRUE(SetFileAttributesA(szFile.c_str(), FILE_ATTRIBUTE_READONLY));
    bool bStillOpen = false;
    const size_t nRan = RunScript(
        {{EventSetWindow,
          [](HWND hDlg) {
              SendDlgItemMessageA(hDlg, IDC_EVENTSET_ACTIONS, LB_SETSEL, TRUE, 0);
              Post(hDlg, IDC_OK);
          }},
         {[&]() -> HWND { return m_Boxes.Boxes().empty() ? nullptr : EventSetWindow(); },
          [&](HWND hDlg) {
              // The lookup gives the settings window only after a message box has been recorded,
              // so getting here at all proves that the dialog outlived the failed save.
              bStillOpen = true;
              Post(hDlg, IDC_CANCEL);
          }}},
        [&] { SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_START_EVENT, 0); });
    // Done before the first ASSERT, which may leave the test: a read-only file cannot be deleted
    // and would stay behind in the test's folder.
    SetFileAttributesA(szFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(nRan, 2u);
    EXPECT_TRUE(bStillOpen);
    // The first line names the file that was not saved and the second gives the reason, both in a
    // single box.
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"data\\database\\StartEvent.dat の保存に失敗しました！\n"
                                                        "data\\database\\StartEvent.dat：読み取り専用のため書き込めません。"});
    EXPECT_EQ(TempFolder::ReadAll(szFile), "old");
}

// ---------------------------------------------------------------------------
// The palette's own commands
// ---------------------------------------------------------------------------

TEST_F(EventWindowFixture, ShortcutEditsMarkThePaletteAndCopyFillsTheMapClipboard)
{
    SelectPaletteRow(2);
    SetFocus(GetDlgItem(Palette(), IDC_EVENT_LIST));
    SendMessageA(Palette(), WM_COMMAND, CMD_EVENTPLT_KEY_COPY, 0);
    // Copying only reads the palette, so it must not mark it as changed.
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    // The palette copies into the same clipboard that the map's popup commands use, so an event
    // can go from one to the other.
    EXPECT_EQ(StageEditState.m_bEventClipboard, 1);
    EXPECT_EQ(StageEditState.m_EventClipboard.m_szName, "扉");
    // Another row than the copied one, so the paste is seen to go in at the selection and not
    // beside its source.
    SelectPaletteRow(0);
    SetFocus(GetDlgItem(Palette(), IDC_EVENT_LIST));
    SendMessageA(Palette(), WM_COMMAND, CMD_EVENTPLT_MENU_PASTE, 0);
    ASSERT_EQ(EventPltTable.size(), 4u);
    EXPECT_EQ(EventPltTable[0].m_szName, "扉");
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    // Cleared by hand, because the paste has set it already and the delete's own marking could not
    // be seen otherwise.
    StageEditState.m_bEventPltModified = 0;
    SetFocus(GetDlgItem(Palette(), IDC_EVENT_LIST));
    SendMessageA(Palette(), WM_COMMAND, CMD_EVENTPLT_KEY_DELETE, 0);
    EXPECT_EQ(EventPltTable.size(), 3u);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
}

TEST_F(EventWindowFixture, SpaceInThePaletteSwitchesTheStageEditorsLayer)
{
    SelectPaletteRow(0);
    // A key goes to the window that holds the focus. The palette is brought to the front and its
    // list focused, and the messages this causes are handled, before the key is tapped.
    SetForegroundWindow(Palette());
    SetActiveWindow(Palette());
    SetFocus(GetDlgItem(Palette(), IDC_EVENT_LIST));
    PumpFor(50);
    TapKey(VK_SPACE);
    // The test starts on the event layer. Space moves to the chip layer, which closes the event
    // palette and opens the chip palette in its place.
    EXPECT_EQ(StageEditState.m_nLayer, STAGE_LAYER_CHIP);
    EXPECT_EQ(lpDlgEvent, nullptr);
    EXPECT_NE(lpDlgChip, nullptr);
}

TEST_F(EventWindowFixture, F5InThePaletteAsksForATestPlay)
{
    // A copy of the shared settings, put back at the end, so that later tests do not run with the
    // missing game path set here.
    const cTestPlay old = ::TestPlay;
    ::TestPlay.m_bAutoSearch = 0;
    ::TestPlay.m_szGamePath = "missing\\game.exe";
    SetForegroundWindow(Palette());
    SetActiveWindow(Palette());
    SetFocus(GetDlgItem(Palette(), IDC_EVENT_LIST));
    PumpFor(50);
    TapKey(VK_F5);
    // The path leads to no program, so nothing is started, and this box is the sign that the key
    // reached the test play from the palette.
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"ゲームプログラムが見つかりません！"});
    ::TestPlay = old;
}

// Answers the question for the number of entries in place of a dialog: it ignores the title and
// limits, writes 5 and returns 1, on which the palette is resized.
int AskFive(DLG_CLASS*, int* lpnValue, int, int, const char*)
{
    *lpnValue = 5;
    return 1;
}

TEST_F(EventWindowFixture, DataCountResizesThePaletteAndMarksIt)
{
    // The former asker has to be put back after the command. The setting is shared, so later tests
    // would otherwise get 5 as their answer without being asked.
    const LIST_COUNT_ASKER pfnOld = SetListCountAsker(&AskFive);
    SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_COUNT, 0);
    SetListCountAsker(pfnOld);
    ASSERT_EQ(EventPltTable.size(), 5u);
    // Growing from three entries to five keeps the old ones where they were; only indices 3 and 4
    // are new.
    EXPECT_EQ(EventPltTable[2].m_szName, "扉");
    // A new entry comes with one page and not with an empty list, so code that reads page 0 can
    // work with it.
    EXPECT_EQ(EventPltTable[4].m_vecPage.size(), 1u);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
}

TEST_F(EventWindowFixture, ThePaletteReturnsToItsPlaceAndRow)
{
    SelectPaletteRow(2);
    // SWP_NOSIZE makes the two zeros for the size count for nothing; only the position changes.
    SetWindowPos(Palette(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpFor(50);
    // Leaving the event layer destroys the palette, and this is the moment its position goes into
    // EditConfig.
    SwitchEditLayer(STAGE_LAYER_CHIP);
    EXPECT_EQ(lpDlgEvent, nullptr);
    EXPECT_EQ(EditConfig.m_WndPos[WNDPOS_EVENT].m_bStored, 1);
    EXPECT_EQ(EditConfig.m_WndPos[WNDPOS_EVENT].m_nX, 40);
    EXPECT_EQ(EditConfig.m_WndPos[WNDPOS_EVENT].m_nY, 50);
    SwitchEditLayer(STAGE_LAYER_EVENT);
    ASSERT_NE(lpDlgEvent, nullptr);
    // The palette is a new window by now, so everything from here on asks Palette() again and
    // keeps no handle from before the switch.
    RECT rc{};
    GetWindowRect(Palette(), &rc);
    EXPECT_EQ(rc.left, 40);
    EXPECT_EQ(rc.top, 50);
    EXPECT_EQ(SendDlgItemMessageA(Palette(), IDC_EVENT_LIST, LB_GETCARETINDEX, 0, 0), 2);
    // Not only the list's caret comes back: the pen also takes up the same palette event again.
    EXPECT_EQ(StageEditState.m_nPltNum, 2);
}

TEST_F(EventWindowFixture, TheExtraRowPlacesNothingAndEditAndDeleteDoNothing)
{
    // Index 3 is one past the three events. The pen then gets no palette number (-1) and a width
    // of 0, so a click on the map has nothing to place.
    SelectPaletteRow(3);
    EXPECT_EQ(StageEditState.m_nPltNum, -1);
    EXPECT_EQ(StageEditState.m_nSelWidth, 0);
    // Sent without a script: if a settings dialog opened here, nothing would answer it and the
    // call would not return.
    SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0);
    SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_DELETE, 0);
    EXPECT_EQ(EventPltTable.size(), 3u);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    // Going back to a real row restores the number, the width of 1 and the event to be placed, so
    // the extra row leaves no lasting state behind.
    SelectPaletteRow(1);
    EXPECT_EQ(StageEditState.m_nPltNum, 1);
    EXPECT_EQ(StageEditState.m_nSelWidth, 1);
    EXPECT_EQ(StageEditState.m_PutEvent.m_szName, "看板");
}

// ---------------------------------------------------------------------------
// The map popup's event commands
// ---------------------------------------------------------------------------

class PopupTest : public EventWindowFixture
{
protected:
    // The popup as opened on cell (x, y): the cursor's cell kept, the event under it current.
    void PopupAt(int x, int y)
    {
        // The cell is written into the cursor's current record before PushMemory keeps it; the
        // other way round, the command would work on the old cell.
        MapCursor.GetCurrent()->nCellX = x;
        MapCursor.GetCurrent()->nCellY = y;
        // Null on a cell without an event, which is the case for the new command; edit and copy
        // need an event placed there first.
        StageEditState.m_lpCurrentEvent = Stage.FindEvent(x, y);
        MapCursor.PushMemory(1);
    }
    // Runs a popup command whose settings dialog gets the name and the answer.
    void RunSettingsCommand(WORD wId, const char* szName, WORD wAnswer)
    {
        // The answer is posted after the name is set, so the same call tests both outcomes: with
        // IDC_CANCEL the typed name has to vanish, with IDC_OK it has to arrive.
        const size_t nRan = RunScript({{EventSetWindow, [&](HWND hDlg) {
                                            SetDlgItemTextA(hDlg, IDC_EVENTSET_NAME, szName);
                                            Post(hDlg, wAnswer);
                                        }}},
                                      [&] { SendMessageA(Main()->m_hWnd, WM_COMMAND, wId, 0); });
        EXPECT_EQ(nRan, 1u);
    }
};

TEST_F(PopupTest, NewPlacesTheEventOnOkAndOneUndoTakesItAway)
{
    PopupAt(4, 5);
    RunSettingsCommand(CMD_POPUP_NEW, "宿屋", IDC_CANCEL);
    // Cancel leaves no event, no undo step and no change mark. The checks after OK therefore start
    // from an untouched stage.
    EXPECT_TRUE(Stage.m_vecEvent.empty());
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    PopupAt(4, 5);
    RunSettingsCommand(CMD_POPUP_NEW, "宿屋", IDC_OK);
    ASSERT_NE(Stage.FindEvent(4, 5), nullptr);
    EXPECT_EQ(Stage.FindEvent(4, 5)->m_szName, "宿屋");
    EXPECT_EQ(Stage.FindEvent(4, 5)->m_vecPage.size(), 1u);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    // One undo has to remove the event completely, although it was both placed and named.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO, 0);
    EXPECT_TRUE(Stage.m_vecEvent.empty());
}

TEST_F(PopupTest, EditChangesThePlacedEventAndOneUndoRevertsIt)
{
    cEvent old;
    old.m_szName = "古い";
    // Put straight into the stage and not through a command, so the one undo below has only the
    // edit to take back.
    Stage.PlaceEvent(old, 2, 2);
    PopupAt(2, 2);
    RunSettingsCommand(CMD_POPUP_EDIT, "新しい", IDC_OK);
    ASSERT_NE(Stage.FindEvent(2, 2), nullptr);
    EXPECT_EQ(Stage.FindEvent(2, 2)->m_szName, "新しい");
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO, 0);
    ASSERT_NE(Stage.FindEvent(2, 2), nullptr);
    // The event stays on its cell with its old name: the undo reverts the edit and not the
    // placing.
    EXPECT_EQ(Stage.FindEvent(2, 2)->m_szName, "古い");
}

TEST_F(PopupTest, CopyOnTheMapGoesToThePalettesOwnPaste)
{
    cEvent old;
    old.m_szName = "地図から";
    Stage.PlaceEvent(old, 1, 1);
    PopupAt(1, 1);
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_POPUP_COPY, 0);
    SelectPaletteRow(0);
    SetFocus(GetDlgItem(Palette(), IDC_EVENT_LIST));
    SendMessageA(Palette(), WM_COMMAND, CMD_EVENTPLT_KEY_PASTE, 0);
    // The palette was given nothing to copy, so the fourth entry can only come from the clipboard
    // that the map's command filled.
    ASSERT_EQ(EventPltTable.size(), 4u);
    EXPECT_EQ(EventPltTable[0].m_szName, "地図から");
}

// ---------------------------------------------------------------------------
// The pen on the event layer, by real mouse input
// ---------------------------------------------------------------------------

struct PenCase
{
    const char* szName;
    // The option to open the settings of an event that already stands on the clicked cell; on an
    // empty cell the pen places as usual.
    int bEditPlaced;
    // The option to show the settings before the new event is placed, so that Cancel leaves the
    // cell empty.
    int bEditFirst;
    bool bOccupied;       // an event stands on the cell already
    int nAnswer;          // the settings' answer when they open (IDOK / IDCANCEL)
    bool bDialog;         // the settings open
    const char* szAfter;  // the name of the event on the cell afterwards ("" none)
};
void PrintTo(const PenCase& c, std::ostream* os) { *os << c.szName; }

// Rows with bDialog false do not use nAnswer. The last row has both options on and an occupied
// cell: the settings are those of the placed event, and after Cancel "古い" is still there.
const PenCase kPenCases[] = {
    {"PlainEmpty", 0, 0, false, IDOK, false, "看板"},
    {"PlainOccupiedReplaces", 0, 0, true, IDOK, false, "看板"},
    {"EditFirstOk", 0, 1, false, IDOK, true, "編集済み"},
    {"EditFirstCancel", 0, 1, false, IDCANCEL, true, ""},
    {"EditPlacedOnEmptyPlaces", 1, 0, false, IDOK, false, "看板"},
    {"EditPlacedOk", 1, 0, true, IDOK, true, "編集済み"},
    {"EditPlacedCancel", 1, 1, true, IDCANCEL, true, "古い"},
};

class PenTest : public EventWindowFixture, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenTest, PlacesOrEditsAsTheOptionsSayAndOneUndoTakesItBack)
{
    const PenCase& c = GetParam();
    if (c.bOccupied) {
        cEvent old;
        old.m_szName = "古い";
        Stage.PlaceEvent(old, 3, 2);
    }
    EditConfig.m_bEditPlacedEvent = c.bEditPlaced;
    EditConfig.m_bEditBeforePlacing = c.bEditFirst;
    SelectPaletteRow(1);
    // Copied after the old event is in place, so an occupied cell is part of the state that the
    // undo has to restore.
    const VECTOR_CLASS<cEvent> vBefore = Stage.m_vecEvent;
    Activate();
    bool bDialog = false;
    // The count is not checked, because in the cases without a dialog the step finds no window and
    // does not run; bDialog tells the two apart.
    RunScript({{EventSetWindow, [&](HWND hDlg) {
                    bDialog = true;
                    SetDlgItemTextA(hDlg, IDC_EVENTSET_NAME, "編集済み");
                    Post(hDlg, static_cast<WORD>(c.nAnswer == IDOK ? IDC_OK : IDC_CANCEL));
                }}},
              [&] {
                  // The cursor is moved first and the button pressed after, so the press lands on
                  // cell (3, 2). The wait that follows lets the input be handled while the script
                  // is still there to answer a dialog.
                  MoveToCell(3, 2);
                  MouseButton(MOUSEEVENTF_LEFTDOWN);
                  MouseButton(MOUSEEVENTF_LEFTUP);
                  PumpFor(100);
              });
    EXPECT_EQ(bDialog, c.bDialog);
    const cEvent* lpEvent = Stage.FindEvent(3, 2);
    // A cell without an event is read as an empty name, which matches the "" in the table.
    EXPECT_EQ(lpEvent ? lpEvent->m_szName : std::string(), c.szAfter);
    // A drag that ran into a dialog goes no further.
    MoveToCell(5, 2);
    EXPECT_EQ(Stage.FindEvent(5, 2), nullptr);
    // At most one event stood on the stage before, so the count and the first name are enough to
    // see a change. The empty case is tested before index 0 is read. "PlainOccupiedReplaces" keeps
    // the count at 1 but differs by name, so it counts as changed.
    const bool bChanged = !(Stage.m_vecEvent.size() == vBefore.size() &&
                            (vBefore.empty() || Stage.m_vecEvent[0].m_szName == vBefore[0].m_szName));
    if (!bChanged) {
        // The two cancelled cases end here: a click that changed nothing must not leave an undo
        // step that would appear to do nothing.
        EXPECT_TRUE(StageEditState.m_Undo.Empty());
        return;
    }
    // One click is one undo step, also when the settings were confirmed on the way.
    ASSERT_EQ(StageEditState.m_Undo.Count(), 1);
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO, 0);
    ASSERT_EQ(Stage.m_vecEvent.size(), vBefore.size());
    if (!vBefore.empty()) {
        EXPECT_EQ(Stage.m_vecEvent[0].m_szName, vBefore[0].m_szName);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PenTest, ::testing::ValuesIn(kPenCases),
                         [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.szName); });

}  // namespace

}  // namespace event_editor_gui_test
