// Both programs started from the release archive unpacked into a fresh folder, as an author starts them, and the game alone from the files a finished game ships with: the game's title and the editor's main window come up with no box, each reports the archive's version, and each ends as a person ends it.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "test_support/KeyInput.h"
#include "test_support/ProgramRunner.h"
#include "test_support/Progress.h"
#include "test_support/TestFiles.h"
#include "test_support/WindowState.h"

namespace unpacked_programs_test {

namespace {

// Limits of the editor's waits, as the processor time it may use without
// getting there (test_support/Progress.h); its start writes the system
// report, which measures the processor for a second.
constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD WAIT_MS = 20000;

// The sample stage the bundled project's editor opens first.
const char* const STAGE_TITLE = "ヴァントレル2  data\\stg\\Sample.stg2";

// Set by release/tests/archive_test.py, which unpacks the archive and runs
// this program: the unpacked folder and the version in the archive's name.
std::string FromEnvironment(const char* szName)
{
    char szValue[MAX_PATH] = "";
    const DWORD dwLen = GetEnvironmentVariableA(szName, szValue, sizeof(szValue));
    return dwLen > 0 && dwLen < sizeof(szValue) ? szValue : "";
}

// A message box of the system (not one of the program's own dialogs, which
// number their buttons from 1006): its text control and a standard button.
bool IsMessageBox(HWND hWnd)
{
    if (!GetDlgItem(hWnd, 0xFFFF))
        return false;
    for (int nId : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
        if (GetDlgItem(hWnd, nId))
            return true;
    return false;
}

// The texts of the message boxes the program shows now.
std::vector<std::string> ShownBoxes(const ProgramRunner& program)
{
    std::vector<std::string> vTexts;
    for (HWND hWnd : program.Windows("#32770"))
        if (IsWindowVisible(hWnd) && IsMessageBox(hWnd))
            vTexts.push_back(BoxText(hWnd));
    return vTexts;
}

// The version in the archive's name, which both report logs must begin with.
const std::string VERSION = FromEnvironment("V2_RELEASE_VERSION");

// The first line of a report log (written in text mode).
std::string FirstLine(const std::string& szLog)
{
    const std::string szText = TempFolder::ReadAll(szLog);
    return szText.substr(0, szText.find_first_of("\r\n"));
}

// A folder the programs start from, named by a variable of the environment.
struct RELEASE_FOLDER
{
    const char* szName;
    const char* szVariable;
};
void PrintTo(const RELEASE_FOLDER& folder, std::ostream* lpOut) { *lpOut << folder.szName; }

// The unpacked archive, and the files of it the read-me says a finished game
// ships with (the game, Vox.dll, System.ini, data\ without the editor's
// palettes, image\, wave\, bgm\).
const RELEASE_FOLDER UNPACKED = {"Unpacked", "V2_RELEASE_FOLDER"};
const RELEASE_FOLDER FINISHED_GAME = {"AsAFinishedGameShips", "V2_FINISHED_GAME_FOLDER"};

class ReleaseFolder : public ::testing::TestWithParam<RELEASE_FOLDER>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_szFolder.empty() || VERSION.empty())
            << "run by release/tests/archive_test.py, which unpacks the archive for it";
    }

    std::string File(const char* szName) const { return m_szFolder + "\\" + szName; }

    const std::string m_szFolder = FromEnvironment(GetParam().szVariable);
};

using GameFromRelease = ReleaseFolder;
using EditorFromRelease = ReleaseFolder;

// Started as by a double-click: the title comes, no box, and Escape on the
// title ends the game without a question.
TEST_P(GameFromRelease, ShowsItsTitleWithoutABoxAndEndsOnEscape)
{
    GameDriver game;
    ASSERT_TRUE(game.Start(File("Vantrel2_Game.exe"), m_szFolder))
        << game.Why() << (game.Program().BoxTexts().empty() ? "" : "; box: " + game.Program().BoxTexts()[0]);
    ASSERT_TRUE(game.WaitUntil([&] { return game.Scene() == SCENE_TITLE && game.State() > 0; }))
        << "no title; at " << game.Scene() << "/" << game.State() << ": " << game.Why();
    ASSERT_TRUE(game.WaitFrames(2)) << game.Why();
    game.Shot((std::string("game-title-") + GetParam().szName).c_str());
    EXPECT_TRUE(game.Program().BoxTexts().empty()) << game.Program().BoxTexts()[0];
    EXPECT_TRUE(ShownBoxes(game.Program()).empty()) << ShownBoxes(game.Program())[0];
    EXPECT_EQ(FirstLine(File("Report_Game.txt")), "App : ver " + VERSION);

    ASSERT_TRUE(BringToFront(game.Window()));
    HoldKey(VK_ESCAPE, 100, 0);
    EXPECT_EQ(game.Program().WaitExit(WAIT_MS), 0);
    EXPECT_TRUE(game.Program().BoxTexts().empty()) << game.Program().BoxTexts()[0];
}

INSTANTIATE_TEST_SUITE_P(Folders, GameFromRelease, ::testing::Values(UNPACKED, FINISHED_GAME),
                         [](const auto& info) { return std::string(info.param.szName); });

// The top-level window and the stage editor on the sample stage come, no box;
// closing asks "終了確認", and Yes ends the editor.
TEST_P(EditorFromRelease, OpensTheSampleStageWithoutABoxAndEndsOnItsQuitQuestion)
{
    ProgramRunner editor;
    ASSERT_TRUE(editor.Start(File("Vantrel2.exe"), m_szFolder)) << "error " << editor.StartError();
    // The stage editor shown, or a box in its place: an editor waiting on a
    // box would use too little processor time to be given up on.
    HWND hTop = nullptr, hStage = nullptr;
    std::vector<std::string> vBoxes;
    WaitWhileProgressing([&] {
        hTop = editor.FindWindow("Orrimade2_Editor", "ヴァントレル2");
        hStage = editor.FindWindow("#32770", STAGE_TITLE);
        vBoxes = ShownBoxes(editor);
        return (hTop && hStage && IsWindowVisible(hStage)) || !vBoxes.empty() || !editor.IsRunning();
    }, ProcessorProgress({editor.Id()}, START_TIMEOUT_MS));
    ASSERT_TRUE(vBoxes.empty()) << vBoxes[0];
    ASSERT_TRUE(hTop && hStage && IsWindowVisible(hStage)) << "no stage editor on the sample stage";
    EXPECT_TRUE(WaitInputHandled(hStage));
    EXPECT_TRUE(ShownBoxes(editor).empty()) << ShownBoxes(editor)[0];
    EXPECT_EQ(FirstLine(File("Report_Editor.txt")), "App : ver " + VERSION);

    PostMessageA(hTop, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.AnswerBox("終了確認", IDYES, WAIT_MS), "終了しますか？\n");
    EXPECT_EQ(editor.WaitExit(WAIT_MS), 0);
    EXPECT_EQ(editor.BoxTexts().size(), 1u);  // the quit question only
}

INSTANTIATE_TEST_SUITE_P(Folders, EditorFromRelease, ::testing::Values(UNPACKED),
                         [](const auto& info) { return std::string(info.param.szName); });

}  // namespace

}  // namespace unpacked_programs_test
