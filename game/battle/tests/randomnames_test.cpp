// Random names: the name files of a project folder as the game reads them, and the draw of a unit's name.
#include "game/battle/RandomNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/PathUtil.h"
#include "test_support/TestFiles.h"

namespace randomnames_test {

namespace {

class RandomNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = RandomNameLists();
        ASSERT_TRUE(m_folder.Enter(m_temp.Path()));
        CreateDirectoryA("data", nullptr);
        CreateDirectoryA("data\\random_name", nullptr);
    }

    void TearDown() override
    {
        m_folder.Leave();
        RandomNameLists() = m_saved;
    }

    static void Write(const std::string& szName, const std::string& szBytes)
    {
        ASSERT_TRUE(TempFolder::WriteAll("data\\random_name\\" + szName, szBytes));
    }

    static RANDOM_NAME_LISTS Load()
    {
        RANDOM_NAME_LISTS lists = {{"stale"}};
        LoadRandomNames(lists);
        return lists;
    }

private:
    TempFolder m_temp;
    CurrentFolder m_folder;
    RANDOM_NAME_LISTS m_saved;
};

using Names = std::vector<std::string>;

TEST_F(RandomNamesTest, ThreeNamesEndedByCrLf)
{
    Write("RandomName000_Knights.txt", "Arn\r\nBea\r\nCid\r\n");
    EXPECT_EQ(Load(), (RANDOM_NAME_LISTS{Names{"Arn", "Bea", "Cid"}}));
}

TEST_F(RandomNamesTest, LinesAsTheBufferTakesThem)
{
    // Empty lines are skipped; a NUL ends a line; 16 bytes are a name, a
    // line of 20 bytes leaves its last 3; the last name without its line
    // break is not read.
    const std::string szBytes = std::string("\n\nAb") + '\0' + "Cd\n" + std::string(16, 'x') + "\n" + std::string(17, 'y') + "abc\n" +
              std::string(17, 'z') + "\nLast";
    Write("RandomName000_Mixed.txt", szBytes);
    EXPECT_EQ(Load(), (RANDOM_NAME_LISTS{Names{"Ab", "Cd", std::string(16, 'x'), "abc"}}));
}

TEST_F(RandomNamesTest, PrefixIsCaseSensitiveAndNumbersRunWithoutGaps)
{
    Write("RandomName000_A.txt", "a\n");
    Write("randomname001_B.txt", "b\n");  // not a name file
    Write("RandomName001_C.txt", "c\n");
    Write("RandomName003_D.txt", "d\n");  // after the gap
    Write("Other.txt", "o\n");
    EXPECT_EQ(Load(), (RANDOM_NAME_LISTS{Names{"a"}, Names{"c"}}));
}

// Titles and names are Shift-JIS, as an author's editor writes them.
TEST_F(RandomNamesTest, JapaneseTitlesAndNames)
{
    Write("RandomName000_男性.txt", "アルド\r\nベルン\r\n");
    Write("RandomName001_女性.txt", "アイナ\n");
    EXPECT_EQ(Load(), (RANDOM_NAME_LISTS{Names{"アルド", "ベルン"}, Names{"アイナ"}}));
}

// The system's files, listed last name first, as a folder may list them.
FILE_LISTER g_pfnSystemLister = nullptr;
int ListFilesBackwards(std::vector<std::string>& vList, const char* pszFolder, const char* pszExt)
{
    std::vector<std::string> files;
    const int nFound = g_pfnSystemLister(files, pszFolder, pszExt);
    std::sort(files.begin(), files.end(), std::greater<>());
    vList.insert(vList.end(), files.begin(), files.end());
    return nFound;
}

TEST_F(RandomNamesTest, ListsFollowTheFileNumbersWhateverOrderTheFolderListsThemIn)
{
    Write("RandomName000_A.txt", "a\n");
    Write("RandomName001_B.txt", "b\n");
    Write("RandomName002_C.txt", "c\n");
    g_pfnSystemLister = SetFileLister(&ListFilesBackwards);
    const RANDOM_NAME_LISTS lists = Load();
    SetFileLister(g_pfnSystemLister);
    EXPECT_EQ(lists, (RANDOM_NAME_LISTS{Names{"a"}, Names{"b"}, Names{"c"}}));
}

TEST_F(RandomNamesTest, NoFilesNoLists)
{
    EXPECT_TRUE(Load().empty());
}

TEST_F(RandomNamesTest, PickTakesANameOrWritesTheError)
{
    RandomNameLists() = {Names{"Arn", "Bea"}, Names{}};
    cFriend unit;
    std::srand(3);
    unit.m_nRandomNameSet = 0;
    EXPECT_EQ(PickRandomName(unit), 1);
    EXPECT_TRUE(unit.m_szName == "Arn" || unit.m_szName == "Bea");

    unit.m_nRandomNameSet = 1;
    EXPECT_EQ(PickRandomName(unit), 0);
    EXPECT_EQ(unit.m_szName, "エラー(RandomNameファイルが不正)");
    for (int nSet : {2, -1}) {
        unit.m_nRandomNameSet = nSet;
        EXPECT_EQ(PickRandomName(unit), 0);
        EXPECT_EQ(unit.m_szName, "エラー(RandomNameファイル名が不正)");
    }
}

}  // namespace

}  // namespace randomnames_test
