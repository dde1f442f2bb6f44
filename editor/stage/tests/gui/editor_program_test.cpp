// Whole-program tests: the editor started on a fixture project, its windows, its questions and the files it leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "editor/stage/tests/ProjectFixture.h"
#include "foundation/Log.h"
#include "model/EditConfig.h"
#include "model/GValInfo.h"
#include "model/System.h"
#include "test_support/FileTree.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"
#include "test_support/Progress.h"
#include "test_support/ReadOnlyFolder.h"

namespace editor_program_test {

using namespace stage_test;

namespace {

// Limits of the waits, as the processor time the editor may use without
// getting there (test_support/Progress.h). Start-up writes the system
// report, which measures the processor for a second.
constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD BOX_TIMEOUT_MS = 20000;
constexpr DWORD EXIT_TIMEOUT_MS = 20000;

std::string EditorExePath() { return ProgramBesideTests("Vantrel2.exe"); }

// Starts the editor with the folder as its working folder.
bool StartEditorIn(ProgramRunner& editor, const std::string& szFolder) { return editor.Start(EditorExePath(), szFolder); }

HWND WaitForMainWindow(const ProgramRunner& editor)
{
    return editor.WaitForWindow("Orrimade2_Editor", "ヴァントレル2", START_TIMEOUT_MS);
}

// A message box (or dialog) of the process with that caption.
HWND WaitForBox(const ProgramRunner& editor, const char* szCaption)
{
    return editor.WaitForWindow("#32770", szCaption, BOX_TIMEOUT_MS);
}

// Waits for the box, reads its text and presses the button.
std::string AnswerBox(ProgramRunner& editor, const char* szCaption, int nButton)
{
    return editor.AnswerBox(szCaption, nButton, BOX_TIMEOUT_MS);
}

// Waits for the condition while the editors this test started work.
bool WaitUntil(const std::function<bool()>& fnCondition)
{
    PROGRESS progress = StartedProgramsProgress(BOX_TIMEOUT_MS);
    progress.dwLookMs = 50;
    return WaitWhileProgressing(fnCondition, progress);
}

const char* const QUIT_TEXT = "終了しますか？\n";

class EditorProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Exists(EditorExePath())) << "build the editor (Vantrel2) beside the tests";
        WriteProject(m_Folder.Path());
    }

    std::string File(const std::string& szPath) const { return m_Folder.File(szPath); }

    // Starts the editor on the fixture and waits for its top-level window (none when it never came).
    HWND StartEditor(ProgramRunner& editor)
    {
        return StartEditorIn(editor, m_Folder.Path()) ? WaitForMainWindow(editor) : nullptr;
    }

    // The last stage of the configuration in e_data\.
    std::string SavedLastStage() const
    {
        cEditConfig config;
        if (!ReadEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", config))
            return "(no configuration)";
        return config.m_szLastStage;
    }

    // Closes a running editor the way the user does: WM_CLOSE and Yes.
    void CloseEditor(ProgramRunner& editor, HWND hMain)
    {
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerBox(editor, "終了確認", IDYES), QUIT_TEXT);
        EXPECT_EQ(editor.WaitExit(EXIT_TIMEOUT_MS), 0);
    }

    TempFolder m_Folder;
};

// ---------------------------------------------------------------------------

TEST_F(EditorProgram, StartsOnProjectAsksBeforeQuittingAndSavesAtTheEnd)
{
    WriteEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", "data\\stg\\test.stg2");
    ProgramRunner editor;
    HWND hMain = StartEditor(editor);
    ASSERT_TRUE(hMain);

    std::string szReport = TempFolder::ReadAll(File("Report_Editor.txt"));
    EXPECT_EQ(szReport.substr(0, szReport.find_first_of("\r\n")), "App : ver 262");
    // The stage editor stand-in is the visible window, owned by the off-screen top-level window.
    HWND hStageEditor = editor.WaitForWindow("#32770", "ヴァントレル2  data\\stg\\test.stg2", BOX_TIMEOUT_MS);
    ASSERT_TRUE(hStageEditor);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(hStageEditor) != 0; }));
    EXPECT_EQ(GetWindow(hStageEditor, GW_OWNER), hMain);
    RECT rc;
    GetWindowRect(hMain, &rc);
    EXPECT_EQ(rc.left, 9999);

    // No keeps the editor; Escape asks again.
    PostMessageA(hMain, WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerBox(editor, "終了確認", IDNO), QUIT_TEXT);
    EXPECT_TRUE(WaitUntil([&] { return editor.WaitForWindow("#32770", "終了確認", 0) == nullptr; }));
    EXPECT_TRUE(editor.IsRunning());
    EXPECT_TRUE(IsWindow(hMain));
    PostMessageA(hMain, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(AnswerBox(editor, "終了確認", IDYES), QUIT_TEXT);
    EXPECT_EQ(editor.WaitExit(EXIT_TIMEOUT_MS), 0);

    EXPECT_EQ(SavedLastStage(), "data\\stg\\test.stg2");
    VECTOR_CLASS<cGValInfo> table;
    ASSERT_TRUE(LoadTableFile(table, File("data\\GValInfo.dat").c_str()));
    ASSERT_EQ(table.size(), size_t(GVALINFO_NUM));
    EXPECT_EQ(table[2].m_szName, CommonVariableName(2));
}

TEST_F(EditorProgram, ForgetsALastStageThatNoLongerLoads)
{
    WriteEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", "data\\stg\\gone.stg2");
    std::string szBefore = TempFolder::ReadAll(File("data\\GValInfo.dat"));

    ProgramRunner editor;
    HWND hMain = StartEditor(editor);
    ASSERT_TRUE(hMain);
    // Written again while the editor runs: the shutdown's own table replaces it.
    ASSERT_TRUE(TempFolder::WriteAll(File("data\\GValInfo.dat"), "damaged"));
    CloseEditor(editor, hMain);

    EXPECT_EQ(SavedLastStage(), "");
    EXPECT_EQ(TempFolder::ReadAll(File("data\\GValInfo.dat")), szBefore);
}

TEST_F(EditorProgram, MovesTheOldConfigurationToItsNewPlace)
{
    WriteEditConfig(m_Folder.Path(), "data\\EditConfig.dat", "data\\stg\\test.stg2");
    ProgramRunner editor;
    HWND hMain = StartEditor(editor);
    ASSERT_TRUE(hMain);
    EXPECT_FALSE(Exists(File("data\\EditConfig.dat")));
    EXPECT_TRUE(Exists(File("e_data\\EditConfig.dat")));
    CloseEditor(editor, hMain);

    EXPECT_EQ(SavedLastStage(), "data\\stg\\test.stg2");
}

TEST_F(EditorProgram, SecondStartAsksAndEndsOnNo)
{
    ProgramRunner first;
    HWND hMain = StartEditor(first);
    ASSERT_TRUE(hMain);

    ProgramRunner second;
    ASSERT_TRUE(StartEditorIn(second, m_Folder.Path()));
    EXPECT_EQ(AnswerBox(second, "二重起動", IDNO),
              "既に起動しています。\n二重起動しますか？  ※非推奨。データの上書き保存に注意！\n");
    EXPECT_EQ(second.WaitExit(EXIT_TIMEOUT_MS), 0);
    EXPECT_TRUE(first.IsRunning());
    CloseEditor(first, hMain);
}

// A folder the editor may not write (a disc, a share the author may only
// read): it cannot make its report log there. One box says that it cannot
// start because it cannot write there, names the folder and asks for the
// project to be moved to one it may write; then it ends with a failure's
// exit code, not the normal end's 0.
TEST(UnwritableFolderEditor, SaysItCannotWriteItsFolderAndEndsWithAFailure)
{
    ReadOnlyFolder folder;
    if (!folder.IsReadOnly())
        GTEST_SKIP() << "no read-only folder here: " << folder.Why();
    const std::string szFolder = folder.Path().substr(0, folder.Path().size() - 1);
    ProgramRunner editor;
    ASSERT_TRUE(StartEditorIn(editor, folder.Path())) << "error " << editor.StartError();
    EXPECT_EQ(AnswerBox(editor, "エラー", IDOK), "「" + szFolder +
                                                    "」フォルダに書き込めないため、エディターを起動できません！\n"
                                                    "プロジェクトを書き込みのできるフォルダへ移動して下さい。");
    EXPECT_EQ(editor.WaitExit(EXIT_TIMEOUT_MS), PROGRAM_EXIT_UNWRITABLE_FOLDER);
    EXPECT_NE(PROGRAM_EXIT_UNWRITABLE_FOLDER, 0);
    EXPECT_EQ(editor.BoxTexts().size(), 1u);
}

TEST_F(EditorProgram, DamagedTableEndsWithTheMessageAndChangesNoData)
{
    WriteEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", "data\\stg\\test.stg2");
    // A count of five lands and nothing after it.
    ASSERT_TRUE(TempFolder::WriteAll(File("data\\database\\Land.dat"), std::string("\x06\x01\0\0\x05\0\0\0", 8)));
    const std::map<std::string, std::string> before = ReadTree(m_Folder.Path() + "data");

    ProgramRunner editor;
    ASSERT_TRUE(StartEditorIn(editor, m_Folder.Path()));
    std::string szFileText = AnswerBox(editor, "エラー", IDOK);
    EXPECT_EQ(szFileText.find("data\\database\\Land.dat の読み込みに失敗しました！"), 0u) << szFileText;
    // The first box must be gone before the second one is looked for.
    EXPECT_TRUE(WaitUntil([&] {
        HWND hBox = editor.WaitForWindow("#32770", "エラー", 0);
        return !hBox || BoxText(hBox) != szFileText;
    }));
    EXPECT_EQ(AnswerBox(editor, "エラー", IDOK),
              "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！");
    EXPECT_EQ(editor.WaitExit(EXIT_TIMEOUT_MS), 0);

    EXPECT_EQ(ReadTree(m_Folder.Path() + "data"), before);
    EXPECT_EQ(SavedLastStage(), "");
}

TEST_F(EditorProgram, FreshProjectFromDefaultAsksForTheBattleMode)
{
    // The project's data go to default\; data\ is missing.
    ASSERT_TRUE(MoveFileA(File("data").c_str(), File("default").c_str()));
    ProgramRunner editor;
    ASSERT_TRUE(StartEditorIn(editor, m_Folder.Path()));
    EXPECT_EQ(AnswerBox(editor, "デフォルトデータ作成の確認", IDYES),
              "データが存在しません！デフォルトデータを作成しますか？\n");
    HWND hDlg = WaitForBox(editor, "戦闘モードの選択");
    ASSERT_TRUE(hDlg);
    // The window is there before its controls: a dialog is shown once they are.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hDlg) != 0; }));
    HWND hCombo = GetDlgItem(hDlg, 1382);
    ASSERT_TRUE(hCombo);
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 0);
    SendMessageA(hCombo, CB_SETCURSEL, 1, 0);
    PostMessageA(hDlg, WM_COMMAND, 1006, 0);
    HWND hMain = WaitForMainWindow(editor);
    ASSERT_TRUE(hMain);
    CloseEditor(editor, hMain);

    cSystem system;
    ASSERT_TRUE(system.LoadFile(File("data\\database\\System.dat").c_str()));
    EXPECT_EQ(system.m_nBattleMode, 1);
    EXPECT_EQ(system.m_nTurnMode, 1);
    EXPECT_TRUE(Exists(File("default\\database\\System.dat")));
}

}  // namespace

}  // namespace editor_program_test
