// Finding the game program for a test play: the configured path, the automatic search over the folder's programs and their string 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/stage/TestPlay.h"
#include "model/TestPlay.h"
#include "test_support/ProgramRunner.h"
#include "test_support/TestFiles.h"

namespace testplay_test {

namespace {

// A folder of candidate programs as the current folder; the settings are put back at the end.
class GameSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Old = ::TestPlay;
        ASSERT_TRUE(m_Current.Enter(m_Folder.Path()));
    }
    void TearDown() override
    {
        m_Current.Leave();
        ::TestPlay = m_Old;
    }
    // A copy of a program built beside the tests, under a name of its own.
    void CopyProgram(const char* szBuilt, const char* szName)
    {
        ASSERT_TRUE(CopyFileA(ProgramBesideTests(szBuilt).c_str(), m_Folder.File(szName).c_str(), FALSE))
            << szBuilt << " must be built beside the tests";
    }
    std::string Resolve()
    {
        char szBuffer[MAX_PATH];
        memset(szBuffer, 'x', sizeof(szBuffer));
        const bool bFound = ResolveGameProgram(szBuffer);
        EXPECT_EQ(bFound, szBuffer[0] != '\0');
        return szBuffer;
    }

    TempFolder m_Folder;
    CurrentFolder m_Current;
    cTestPlay m_Old;
};

TEST_F(GameSearchTest, TheBuiltGameReadsGameAsItsStringOne)
{
    HMODULE hGame = LoadLibraryExA(ProgramBesideTests("Vantrel2_Game.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(hGame);
    std::unique_ptr<wchar_t[]> lpText = LoadModuleString(hGame, 1);
    ASSERT_TRUE(lpText);
    EXPECT_EQ(std::wstring(lpText.get()), L"GAME");
    // No other string of its table.
    EXPECT_FALSE(LoadModuleString(hGame, 2) && LoadModuleString(hGame, 2)[0]);
    EXPECT_FALSE(LoadModuleString(hGame, 17));
    FreeLibrary(hGame);
}

TEST_F(GameSearchTest, AutomaticSearchTakesAProgramMarkedGameAndSkipsTheOthers)
{
    ::TestPlay.m_bAutoSearch = 1;
    // Nothing to find in an empty folder.
    EXPECT_EQ(Resolve(), "");
    VECTOR_CLASS<std::string> vNames;
    EXPECT_FALSE(ListExeFiles(vNames));

    // The editor has no string 1; a text file named .exe is no program at all.
    CopyProgram("Vantrel2.exe", "editor.exe");
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("broken.exe"), "not a program"));
    EXPECT_EQ(Resolve(), "");

    CopyProgram("Vantrel2_Game.exe", "mygame.exe");
    EXPECT_EQ(Resolve(), "mygame.exe");
    ASSERT_TRUE(ListExeFiles(vNames));
    std::sort(vNames.begin(), vNames.end());
    EXPECT_EQ(vNames, (VECTOR_CLASS<std::string>{"broken.exe", "editor.exe", "mygame.exe"}));
}

TEST_F(GameSearchTest, OfTwoGamesTheFirstTheFolderListsIsTaken)
{
    ::TestPlay.m_bAutoSearch = 1;
    CopyProgram("Vantrel2_Game.exe", "b_game.exe");
    CopyProgram("Vantrel2.exe", "a_editor.exe");
    CopyProgram("Vantrel2_Game.exe", "c_game.exe");
    VECTOR_CLASS<std::string> vNames;
    ASSERT_TRUE(ListExeFiles(vNames));
    ASSERT_EQ(vNames.size(), 3u);
    // The system's order: the first game in it.
    std::string szFirstGame;
    for (const std::string& szName : vNames) {
        if (szName != "a_editor.exe") {
            szFirstGame = szName;
            break;
        }
    }
    EXPECT_EQ(Resolve(), szFirstGame);
}

TEST_F(GameSearchTest, AConfiguredPathCountsOnlyWhenAFileIsThere)
{
    ::TestPlay.m_bAutoSearch = 0;
    ::TestPlay.m_szGamePath = "bin\\play.exe";
    EXPECT_EQ(Resolve(), "");
    ASSERT_TRUE(CreateDirectoryA(m_Folder.File("bin").c_str(), nullptr));
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("bin\\play.exe"), "anything"));
    // Without the automatic search the file is not looked into.
    EXPECT_EQ(Resolve(), "bin\\play.exe");
    ::TestPlay.m_szGamePath.clear();
    EXPECT_EQ(Resolve(), "");
    // A path too long for the buffer is not cut to another file's name.
    ::TestPlay.m_szGamePath = std::string(MAX_PATH + 10, 'a');
    EXPECT_EQ(Resolve(), "");
}

}  // namespace

}  // namespace testplay_test
