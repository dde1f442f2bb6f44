// The file manager's parameters: the file named by its whole path, so that the file manager opens at the file's folder with the file selected.
#include "editor/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/TestFiles.h"

namespace explorer_params_test {

namespace {

TEST(ExplorerSelect, ARelativePathIsNamedWholeFromTheProjectFolder)
{
    TempFolder folder;
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(folder.Path()));
    // A bare "Skill01.csv" opened the file manager at the desktop.
    EXPECT_EQ(ExplorerSelectParameters("csv\\Skill01.csv"), "/select,\"" + folder.Path() + "csv\\Skill01.csv\"");
    ASSERT_TRUE(current.Leave());
}

TEST(ExplorerSelect, AWholePathStaysAsItIsInQuotesForItsBlanksAndCommas)
{
    EXPECT_EQ(ExplorerSelectParameters("C:\\my games\\a,b\\csv\\Skill01.csv"),
              "/select,\"C:\\my games\\a,b\\csv\\Skill01.csv\"");
}

TEST(ExplorerSelect, APathTooLongForTheSystemGivesNoParameters)
{
    EXPECT_EQ(ExplorerSelectParameters(("C:\\" + std::string(MAX_PATH, 'a')).c_str()), "");
    EXPECT_EQ(ExplorerSelectParameters(nullptr), "");
}

}  // namespace

}  // namespace explorer_params_test
