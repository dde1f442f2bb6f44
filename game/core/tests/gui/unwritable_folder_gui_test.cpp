// The whole game program started in a folder it may not write (a disc, a share the player may only read).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/Log.h"
#include "test_support/ProgramRunner.h"
#include "test_support/ReadOnlyFolder.h"

namespace unwritable_folder_gui_test {

namespace {

// Limits of the waits, as the processor time the game may use without getting there.
constexpr DWORD BOX_TIMEOUT_MS = 20000;
constexpr DWORD EXIT_TIMEOUT_MS = 20000;

// The game cannot make its report log in the folder: one box says that it
// cannot start because it cannot write there, names the folder and asks for
// the game to be moved to one it may write; then it ends with a failure's
// exit code, not the normal end's 0.
TEST(UnwritableFolderGame, SaysItCannotWriteItsFolderAndEndsWithAFailure)
{
    ReadOnlyFolder folder;
    if (!folder.IsReadOnly())
        GTEST_SKIP() << "no read-only folder here: " << folder.Why();
    const std::string szFolder = folder.Path().substr(0, folder.Path().size() - 1);
    ProgramRunner game;
    ASSERT_TRUE(game.Start(ProgramBesideTests("Vantrel2_Game.exe"), folder.Path())) << "error " << game.StartError();
    EXPECT_EQ(game.AnswerBox("エラー", IDOK, BOX_TIMEOUT_MS),
              "「" + szFolder + "」フォルダに書き込めないため、ゲームを起動できません！\n"
              "ゲームを書き込みのできるフォルダへ移動して下さい。");
    EXPECT_EQ(game.WaitExit(EXIT_TIMEOUT_MS), PROGRAM_EXIT_UNWRITABLE_FOLDER);
    EXPECT_NE(PROGRAM_EXIT_UNWRITABLE_FOLDER, 0);
    EXPECT_EQ(game.BoxTexts().size(), 1u);
}

}  // namespace

}  // namespace unwritable_folder_gui_test
