// The generator's own path helpers under names whose Shift-JIS bytes hold a backslash: the folders it makes and the titles of the files it names.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace genpaths_test {

namespace {

// The names of the entries of a folder (without "." and "..").
std::set<std::string> Entries(const std::string& szFolder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((szFolder + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string szName = fd.cFileName;
        if (szName != "." && szName != "..")
            names.insert(szName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return names;
}

bool IsFolder(const std::string& szPath)
{
    const DWORD dwAttr = GetFileAttributesA(szPath.c_str());
    return dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// "表ソ" is 95 5C 83 5C: both second bytes are backslashes, and neither
// separates folders.
TEST(GenPaths, MakeFoldersMakesEachFolderOfTheNameAndNoOther)
{
    TempFolder folder;
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(folder.Path()));
    EXPECT_TRUE(MakeFolders("表ソ\\ソード\\data"));
    EXPECT_TRUE(MakeFolders(folder.File("十字路\\予告")));
    EXPECT_TRUE(IsFolder("表ソ\\ソード\\data"));
    EXPECT_TRUE(IsFolder(folder.File("十字路\\予告")));
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"表ソ", "十字路"}));
    EXPECT_EQ(Entries(folder.File("表ソ\\")), std::set<std::string>{"ソード"});
}

TEST(GenPaths, FileTitleIsTheFileNameWithoutItsFolderAndExtension)
{
    struct CASE { const char* pszPath; const char* pszTitle; };
    const CASE cases[] = {
        {"wave\\Slash.wav", "Slash"},
        {"Battle.ogg", "Battle"},
        {"wave\\ソード.wav", "ソード"},
        {"image\\表ソ\\能力.png", "能力"},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(FileTitle(c.pszPath), c.pszTitle) << c.pszPath;
}

}  // namespace

}  // namespace genpaths_test
