// Window tests of the test play's start road in the stage editor (refusals, saving first, the running mark, the game's process) and of the settings dialog DLG_TESTPLAY.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/stage/TestPlay.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "foundation/DataFile.h"
#include "model/Event.h"
#include "model/TestPlay.h"
#include "test_support/Bytes.h"
#include "test_support/FileTree.h"
#include "test_support/SjisNames.h"

namespace testplay_test {

using namespace stage_gui_test;

namespace {

const char* const NOT_FOUND = "ゲームプログラムが見つかりません！";
const char* const NEVER_SAVED =
    "ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！";
const char* const DOUBLE_START =
    "二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが"
    "合っていない可能性があります。";

// The stage editor in a project folder; the game program is a configured
// file that is no program, so that a start gets as far as the shell.
class TestPlayTest : public MainDialogFixture
{
protected:
    // Leaves the editor with an unsaved chip change, one undo step and a changed palette, so each
    // test can tell a save from a refusal by these marks. The stage gets no path here; a test that
    // wants saving to go ahead sets m_szStagePath itself.
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        MakeProjectFolders();
        // Settings and palette are globals, so they are copied before the lines below change them,
        // and TearDown writes them back.
        m_OldSettings = ::TestPlay;
        m_OldPalette = EventPltTable;
        ::TestPlay.m_bAutoSearch = 0;
        ::TestPlay.m_szGamePath = "notagame.exe";
        ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("notagame.exe"), "no program"));
        bTestPlay = 0;
        // Gives the one undo step that tests later look for: a count of 1 means no save went
        // through, an empty history means one did.
        Main()->PushUndo();
        Stage.Chip(1, 1) = 4;
        StageEditState.m_bStageModified = 1;
        StageEditState.m_bEventPltModified = 1;
    }
    void TearDown() override
    {
        ReleaseGameProcess();
        // The mark is global too. Left at 1, it would make a later F5 be ignored or refused
        // instead of starting a game.
        bTestPlay = 0;
        ::TestPlay = m_OldSettings;
        EventPltTable = m_OldPalette;
        MainDialogFixture::TearDown();
    }
    void PressF5()
    {
        // The key goes straight to the window, so the test needs no keyboard focus. SendMessage
        // returns once the key is handled, and the pumping after it lets posted messages run.
        SendMessageA(Main()->m_hWnd, WM_KEYDOWN, VK_F5, 0);
        PumpFor(50);
    }

    cTestPlay m_OldSettings;
    VECTOR_CLASS<cEvent> m_OldPalette;
};

TEST_F(TestPlayTest, NoGameProgramNoStart)
{
    ::TestPlay.m_szGamePath = "missing\\game.exe";
    PressF5();
    // The stage has no path here either, yet only this box comes up: the game program is looked
    // for before the stage's path is checked.
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{NOT_FOUND});
    EXPECT_EQ(bTestPlay, 0);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
}

TEST_F(TestPlayTest, AStageThatWasNeverSavedStartsNothing)
{
    for (WORD wId : {CMD_TESTPLAY, CMD_TESTPLAY_BUTTON, CMD_TESTPLAY_KEY}) {
        // Cleared in each pass, so the comparison below proves that this one command showed
        // exactly one box.
        m_Boxes.Clear();
        SendMessageA(Main()->m_hWnd, WM_COMMAND, wId, 0);
        EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{NEVER_SAVED}) << wId;
        EXPECT_EQ(bTestPlay, 0);
    }
    // The refusal comes before any saving: both marks of unsaved work stay and no palette file
    // appears.
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    EXPECT_FALSE(FileExists(m_Folder.File("data\\EventPlt.dat")));
}

TEST_F(TestPlayTest, StageAndPaletteAreSavedBeforeTheShellStartAndAFailedStartClearsTheMark)
{
    StageEditState.m_szStagePath = "data\\stg\\play.stg2";
    PressF5();
    // Everything the game reads was written; the "game" then could not be started.
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "ゲームプログラムが呼び出せません！");
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_EQ(m_Boxes.Boxes()[0].hOwner, m_hWnd);
    // A failed start has to take the mark back, or the next request would be refused as a double
    // start.
    EXPECT_EQ(bTestPlay, 0);
    cStage saved;
    ASSERT_TRUE(saved.LoadFile(m_Folder.File("data\\stg\\play.stg2").c_str()));
    // The 4 that SetUp put in the cell shows that the file was written from the edited stage.
    EXPECT_EQ(saved.Chip(1, 1), 4);
    EXPECT_TRUE(FileExists(m_Folder.File("data\\EventPlt.dat")));
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_TRUE(IsWindowEnabled(Main()->m_hWnd));
}

TEST_F(TestPlayTest, AnUnwritablePaletteStopsTheTestPlayBeforeTheGameStarts)
{
    StageEditState.m_szStagePath = "data\\stg\\play.stg2";
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("data\\EventPlt.dat"), "old"));
    // The attribute makes the palette's save fail while the stage's path is good, so the box must
    // name the palette.
    ASSERT_TRUE(SetFileAttributesA(m_Folder.File("data\\EventPlt.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    PressF5();
    EXPECT_EQ(m_Boxes.Texts(),
              std::vector<std::string>{"data\\EventPlt.dat の保存に失敗しました！\ndata\\EventPlt.dat：読み取り専用のため書き込めません。"});
    EXPECT_EQ(bTestPlay, 0);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
}

TEST_F(TestPlayTest, AnUnwritableStageStopsTheTestPlay)
{
    // A path is set, so this gets past the check for a stage that was never saved. The save itself
    // then fails on the missing folder, and the box adds the file and the reason.
    StageEditState.m_szStagePath = "no folder\\play.stg2";
    PressF5();
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！\n"
                                                        "no folder\\play.stg2：フォルダがありません。"});
    EXPECT_EQ(bTestPlay, 0);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
}

// How one file the game reads fails to be saved before a test play.
enum PLAY_SAVE_FAILURE
{
    // The order counts: the test below uses these values as indexes into szWhy, so PLAY_READ_ONLY,
    // 0, takes the first text and PLAY_HELD, 3, the fourth.
    PLAY_READ_ONLY,
    PLAY_DISK_FULL,
    PLAY_NOT_PLACED,
    PLAY_HELD,  // another program has the file open and shares it with none
};

struct PLAY_SAVE_CASE
{
    // Ends the name of the generated test, so it must be unique in the list and hold only letters,
    // digits or underscores, as GoogleTest demands.
    const char* pszName;
    bool bStage;  // the stage fails, else the palette
    PLAY_SAVE_FAILURE nFailure;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the struct's raw bytes.
void PrintTo(const PLAY_SAVE_CASE& c, std::ostream* os) { *os << c.pszName; }

// Both paths are relative. The tests hand them to Windows calls as they are, which works only
// while the project folder is the current folder, and the expected box texts repeat them letter
// for letter.
const char* const PLAY_STAGE = "data\\stg\\play.stg2";
const char* const PLAY_PALETTE = "data\\EventPlt.dat";

class TestPlaySaveFailure : public TestPlayTest, public ::testing::WithParamInterface<PLAY_SAVE_CASE>
{
protected:
    const char* File() const { return GetParam().bStage ? PLAY_STAGE : PLAY_PALETTE; }
    void TearDown() override
    {
        // Runs even when an ASSERT left the test early. The attribute goes first because Windows
        // does not delete a read-only file, and the two failure settings live outside this object,
        // so they would carry over into later tests.
        SetFileAttributesA(File(), FILE_ATTRIBUTE_NORMAL);
        SetDataFileWriteLimit(-1);
        SetDataFileRenameFailure(nullptr);
        TestPlayTest::TearDown();
    }
};

// The stage and the palette are saved together before the game starts:
// whichever fails, and however, both files keep their bytes, the marks and
// the undo history stay, the game does not start and one box says so, with
// the file and why below: the lines a save of the stage (Ctrl+S) shows in
// the same state, never the lines for a stage that has no file yet.
TEST_P(TestPlaySaveFailure, LeavesBothFilesAndStartsNothing)
{
    // A fresh stage and a text that is no palette: both differ from what the editor holds, so a
    // save that slipped through would change the bytes.
    cStage old;
    ASSERT_TRUE(old.SaveFile(m_Folder.File(PLAY_STAGE).c_str()));
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File(PLAY_PALETTE), "old palette"));
    StageEditState.m_szStagePath = PLAY_STAGE;
    // Taking the whole folder also catches an extra file left behind by a failed save, besides
    // changed bytes.
    const std::map<std::string, std::string> before = ReadTree(m_Folder.File("data"));
    HANDLE hHeld = INVALID_HANDLE_VALUE;
    if (GetParam().nFailure == PLAY_READ_ONLY)
        ASSERT_TRUE(SetFileAttributesA(File(), FILE_ATTRIBUTE_READONLY));
    else if (GetParam().nFailure == PLAY_DISK_FULL)
        SetDataFileWriteLimit(4, File());  // the version word and nothing more
    else if (GetParam().nFailure == PLAY_NOT_PLACED)
        SetDataFileRenameFailure(File());
    else
        hHeld = CreateFileA(File(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Share mode 0 is what blocks the save. If the open had failed, the file would be free and the
    // save would simply succeed.
    if (GetParam().nFailure == PLAY_HELD) {
        ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    }
    PressF5();
    // Copied before the clearing, so that the boxes of F5 and of the save command can be compared
    // one by one.
    const std::vector<std::string> vF5 = m_Boxes.Texts();
    m_Boxes.Clear();
    // Sent while the failure is still in force. The failed F5 has left the marks set, so this save
    // has the same work to do and must give the same box.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_SAVE, 0);
    PumpFor(50);
    // The handle has to be closed before the folder is read again, since it shares the file with
    // no other open, not even one for reading.
    if (hHeld != INVALID_HANDLE_VALUE)
        CloseHandle(hHeld);
    SetFileAttributesA(File(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadTree(m_Folder.File("data")), before);
    const char* const szWhy[] = {"読み取り専用のため書き込めません。", "ディスクの空きが足りません。",
                                 "別のプログラムが使用しているか、書き込みが禁止されています。",
                                 "別のプログラムが使用しています。"};
    // For PaletteHeld this gives "data\EventPlt.dat の保存に失敗しました！" and, on the next line,
    // "data\EventPlt.dat：別のプログラムが使用しています。".
    const std::vector<std::string> vExpected{File() + std::string(" の保存に失敗しました！\n") + File() + "：" +
                                             szWhy[GetParam().nFailure]};
    EXPECT_EQ(vF5, vExpected);
    EXPECT_EQ(m_Boxes.Texts(), vExpected);
    EXPECT_EQ(bTestPlay, 0);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
}

// Each of the two files meets each of the four failures. A new failure value needs two rows here,
// a branch in the test and a text in szWhy.
INSTANTIATE_TEST_SUITE_P(EachFile, TestPlaySaveFailure,
                         ::testing::Values(PLAY_SAVE_CASE{"StageReadOnly", true, PLAY_READ_ONLY},
                                           PLAY_SAVE_CASE{"StageDiskFull", true, PLAY_DISK_FULL},
                                           PLAY_SAVE_CASE{"StageNotPlaced", true, PLAY_NOT_PLACED},
                                           PLAY_SAVE_CASE{"StageHeld", true, PLAY_HELD},
                                           PLAY_SAVE_CASE{"PaletteReadOnly", false, PLAY_READ_ONLY},
                                           PLAY_SAVE_CASE{"PaletteDiskFull", false, PLAY_DISK_FULL},
                                           PLAY_SAVE_CASE{"PaletteNotPlaced", false, PLAY_NOT_PLACED},
                                           PLAY_SAVE_CASE{"PaletteHeld", false, PLAY_HELD}),
                         [](const ::testing::TestParamInfo<PLAY_SAVE_CASE>& info) {
                             return std::string(info.param.pszName);
                         });

// The stage editor in a project folder of the table of names, inside the
// fixture's folder; the stand-in program stays outside it.
class TestPlayNamesTest : public TestPlayTest, public ::testing::WithParamInterface<sjis_names::SJIS_NAME_CASE>
{
protected:
    void SetUp() override
    {
        // Must come first: it writes notagame.exe into the fixture's folder. The project entered
        // next lies inside that folder, which is why the game path then starts with "..\" and
        // pszFolder may name one level only.
        TestPlayTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            sjis_names::EnterProjectFolder(m_Project, m_Folder.File(GetParam().pszFolder), {"data", "data\\stg"}));
        ::TestPlay.m_szGamePath = "..\\notagame.exe";
        StageEditState.m_szStagePath = GetParam().StagePath();
    }
    void TearDown() override
    {
        SetDataFileSetStop(0);
        // Leaves the project folder before the base class cleans up, because Windows does not
        // remove a folder that is a process's current one.
        m_Project.Leave();
        TestPlayTest::TearDown();
    }

    CurrentFolder m_Project;
};

// Every test play saves the stage and the palette before the game starts
// (the stand-in then does not start), and a save cut short is finished.
TEST_P(TestPlayNamesTest, EveryTestPlaySavesTheStageAndACutSaveIsFinished)
{
    // The lambda is one save attempt. It reports back what went wrong, and the helper decides how
    // often to call it and when to cut a save short.
    ASSERT_NO_FATAL_FAILURE(sjis_names::SaveThriceAndRecoverACutSave([&] {
        m_Boxes.Clear();
        // A successful save clears this mark, so it is set again for each call. Otherwise the
        // check of the mark below would prove nothing from the second call on.
        StageEditState.m_bStageModified = 1;
        PressF5();
        // Saved, the stand-in is asked to start, which it cannot.
        std::vector<std::string> vSaid = m_Boxes.Texts();
        // The box about the failed start comes after the saving, so finding it last shows that the
        // road got past both files. It is expected and taken out, which leaves just the complaints
        // about saving.
        const bool bStartAsked = !vSaid.empty() && vSaid.back() == "ゲームプログラムが呼び出せません！";
        if (bStartAsked)
            vSaid.pop_back();
        // Two things count as failure: the start was not asked for, or the stage is still marked.
        // After a good save vSaid is empty and the flag is false.
        return sjis_names::SaveFailure(vSaid, !bStartAsked || StageEditState.m_bStageModified != 0,
                                       "the game was never asked to start, or the stage is still marked modified");
    }));
    cStage saved;
    ASSERT_TRUE(saved.LoadFile(GetParam().StagePath().c_str()));
    EXPECT_EQ(saved.Chip(1, 1), 4);
}

INSTANTIATE_TEST_SUITE_P(Names, TestPlayNamesTest, ::testing::ValuesIn(sjis_names::SjisNameCases),
                         sjis_names::SjisNameCaseName);

TEST_F(TestPlayTest, WhileAGameRunsARepeatIsIgnoredAndALaterRequestRefused)
{
    StageEditState.m_szStagePath = "data\\stg\\play.stg2";
    bTestPlay = 1;
    // No game runs here; the mark and the start time alone decide. With the start set to now,
    // almost no time has passed and F5 counts as a repeat of the same request, so it stays silent.
    SetTestPlayStartTime(timeGetTime());
    PressF5();
    EXPECT_TRUE(m_Boxes.Texts().empty());
    EXPECT_EQ(bTestPlay, 1);
    // Puts the start 100 ms beyond the repeat time, so the same key is now a new request and gets
    // the refusal.
    SetTestPlayStartTime(timeGetTime() - TESTPLAY_REPEAT_MS - 100);
    PressF5();
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{DOUBLE_START});
    EXPECT_EQ(bTestPlay, 1);
    // Nothing was saved for either.
    EXPECT_FALSE(FileExists(m_Folder.File("data\\stg\\play.stg2")));
}

TEST_F(TestPlayTest, WithoutAStageTheGameStartsWithoutSaving)
{
    StageEditState.m_bStageOpen = 0;
    PressF5();
    // The stage still has no path, but with no stage open that is not checked. The one box is from
    // the failed start, and the palette stays unsaved and marked as well.
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"ゲームプログラムが呼び出せません！"});
    EXPECT_FALSE(FileExists(m_Folder.File("data\\EventPlt.dat")));
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
}

TEST_F(TestPlayTest, TheEndNoticeAndTheEndOfTheProcessBothClearTheMark)
{
    bTestPlay = 1;
    int32_t nNormal = 1;
    // The fields are dwData, cbData and lpData. Both notices carry the same int, and dwData alone
    // tells them apart: 1 leaves the mark, 0 clears it. WM_COPYDATA must be sent, not posted, as
    // the pointer is good only during the call.
    COPYDATASTRUCT cds{1, 4, &nNormal};
    SendMessageA(m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    EXPECT_EQ(bTestPlay, 1);
    cds.dwData = 0;
    SendMessageA(m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    EXPECT_EQ(bTestPlay, 0);

    // A game that goes without a word: its process's end clears the mark.
    char szSystem[MAX_PATH] = "";
    GetSystemDirectoryA(szSystem, sizeof(szSystem));
    // A Windows console program that ends by itself and knows nothing of the editor, so no end
    // notice can be what clears the mark.
    const std::string szProgram = std::string(szSystem) + "\\hostname.exe";
    bTestPlay = 1;
    ASSERT_TRUE(StartGameProcess(m_hWnd, szProgram.c_str()));
    // The mark is cleared while messages are pumped; a plain wait on the process would not let the
    // editor learn of its end.
    EXPECT_TRUE(PumpUntil([] { return bTestPlay == 0; }, 20000, 20));
    // The end of an earlier run does not touch a later one.
    bTestPlay = 1;
    EXPECT_FALSE(OnGameProcessEnded(12345));
    EXPECT_EQ(bTestPlay, 1);
}

// ---------------------------------------------------------------------------
// DLG_TESTPLAY
// ---------------------------------------------------------------------------

// Runs the steps on the dialog while its modal loop runs, one per timer tick.
std::vector<std::function<void(HWND)>> g_vSteps;
// Index of the next step. Steps and index are globals because a timer callback gets no pointer to
// the test.
size_t g_nStep = 0;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    // Ticks that come before the dialog is visible, or after the last step, do nothing.
    if (!lpDlgTestPlay || !lpDlgTestPlay->m_hWnd || !IsWindowVisible(lpDlgTestPlay->m_hWnd) ||
        g_nStep >= g_vSteps.size())
        return;
    // The index moves on before the step runs, so a tick that arrives while a step pumps messages
    // does not start the same step again.
    g_vSteps[g_nStep++](lpDlgTestPlay->m_hWnd);
}

bool IsItemEnabled(HWND hDlg, int nId) { return IsWindowEnabled(GetDlgItem(hDlg, nId)) != FALSE; }

class TestPlayDialogTest : public TestPlayTest
{
protected:
    // Opens the dialog through the editor's own command and drives it from a timer. The last step
    // has to close the dialog, or this call does not return.
    void Run(std::vector<std::function<void(HWND)>> vSteps)
    {
        g_vSteps = std::move(vSteps);
        g_nStep = 0;
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &RunStep);
        // Blocks until the dialog closes. The dialog's modal loop dispatches the timer's ticks
        // meanwhile, so the timer must be set before this line.
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_TESTPLAY_SETTINGS, 0);
        KillTimer(nullptr, nTimer);
        // Fewer steps run than given would mean that the dialog closed too early and that later
        // checks inside the steps were skipped.
        EXPECT_EQ(g_nStep, g_vSteps.size());
        EXPECT_EQ(lpDlgTestPlay, nullptr);
    }
};

TEST_F(TestPlayDialogTest, OkStoresEveryControlAndWritesTheFile)
{
    ::TestPlay.SetDefaults();
    // Both start as the opposite of what is expected, so a step that did not run cannot pass.
    bool bPictureShown = true, bPathEnabledAtStart = true;
    std::string szItems;
    Run({[&](HWND hDlg) {
             bPictureShown = IsWindowVisible(GetDlgItem(hDlg, IDC_TESTPLAY_PICTURE)) != FALSE;
             bPathEnabledAtStart = IsItemEnabled(hDlg, IDC_TESTPLAY_PATH);
             char sz[128] = "";
             SendDlgItemMessageA(hDlg, IDC_TESTPLAY_TRAINING, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(sz));
             szItems = sz;
             EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_TESTPLAY_TRAINING, CB_GETCURSEL, 0, 0), 2);
             EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_TESTPLAY_LEARN_LEVEL, CB_GETCOUNT, 0, 0), 4);
             // The defaults have the automatic search on. This click turns it off, which opens the
             // path field for the next step.
             SendDlgItemMessageA(hDlg, IDC_TESTPLAY_AUTO, BM_CLICK, 0, 0);
         },
         [&](HWND hDlg) {
             EXPECT_TRUE(IsItemEnabled(hDlg, IDC_TESTPLAY_PATH));
             SetDlgItemTextA(hDlg, IDC_TESTPLAY_PATH, "bin\\game.exe");
             SendDlgItemMessageA(hDlg, IDC_TESTPLAY_NO_SENSE, BM_CLICK, 0, 0);
             SendDlgItemMessageA(hDlg, IDC_TESTPLAY_RANDOM_SKILL, CB_SETCURSEL, 1, 0);
             SendDlgItemMessageA(hDlg, IDC_TESTPLAY_LEARN_LEVEL, CB_SETCURSEL, 3, 0);
             SendDlgItemMessageA(hDlg, IDC_TESTPLAY_TRAINING, CB_SETCURSEL, 0, 0);
             // Posted, so that the step returns before the dialog handles OK and goes away.
             PostMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
         }});
    EXPECT_FALSE(bPictureShown);
    EXPECT_FALSE(bPathEnabledAtStart);
    EXPECT_EQ(szItems, "全ての敵と闘える");
    EXPECT_EQ(::TestPlay.m_bAutoSearch, 0);
    EXPECT_EQ(::TestPlay.m_szGamePath, "bin\\game.exe");
    // The record file: the data version, then the fields in their stored order.
    ByteBuilder expected;
    expected.Int(262).Int(0).Text("bin\\game.exe").Int(0).Int(1).Int(1).Int(3).Int(0);
    // Seven ints take 28 bytes. The text takes 17: four bytes ahead of it, then the 12 characters
    // and one closing byte. Together that is 45, the same as 4 * 8 + 13.
    EXPECT_EQ(expected.Size(), 4u * 8 + 13);
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File("e_data\\Testplay.dat")), expected.Bytes());
}

TEST_F(TestPlayDialogTest, CancelAndClosingKeepTheSettingsAndTheFile)
{
    ::TestPlay.SetDefaults();
    // Pass 0 leaves by the Cancel button, pass 1 by closing the window.
    for (UINT uClose : {0u, 1u}) {
        Run({[&](HWND hDlg) {
            SendDlgItemMessageA(hDlg, IDC_TESTPLAY_AUTO, BM_CLICK, 0, 0);
            SendDlgItemMessageA(hDlg, IDC_TESTPLAY_NO_GROWTH, BM_CLICK, 0, 0);
            if (uClose)
                PostMessageA(hDlg, WM_CLOSE, 0, 0);
            else
                PostMessageA(hDlg, WM_COMMAND, IDC_CANCEL, 0);
        }});
        // The clicks changed the controls only. The settings keep their defaults, which also gives
        // the second pass the same start as the first.
        EXPECT_EQ(::TestPlay.m_bAutoSearch, 1);
        EXPECT_EQ(::TestPlay.m_bNoRandomGrowth, 0);
    }
    EXPECT_FALSE(FileExists(m_Folder.File("e_data\\Testplay.dat")));
}

TEST_F(TestPlayDialogTest, BrowseSetsTheChosenProgramRelativeToTheProject)
{
    ::TestPlay.m_bAutoSearch = 0;
    // Must live through Run, since it answers the file dialog that the first step opens and
    // records its title.
    FileDialogAnswer files("notagame.exe");
    std::string szText;
    Run({[&](HWND hDlg) { SendDlgItemMessageA(hDlg, IDC_TESTPLAY_BROWSE, BM_CLICK, 0, 0); },
         [&](HWND hDlg) {
             char sz[MAX_PATH] = "";
             GetDlgItemTextA(hDlg, IDC_TESTPLAY_PATH, sz, sizeof(sz));
             szText = sz;
             PostMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
         }});
    ASSERT_EQ(files.m_vTitles.size(), 1u);
    EXPECT_EQ(files.m_vTitles[0], "ゲームプログラムの選択");
    // Compared without regard to case, as Windows file names are. The leading ".\" shows that the
    // path was made relative to the project folder.
    EXPECT_EQ(_stricmp(szText.c_str(), ".\\notagame.exe"), 0) << szText;
    EXPECT_EQ(_stricmp(::TestPlay.m_szGamePath.c_str(), ".\\notagame.exe"), 0);
}

}  // namespace

}  // namespace testplay_test
