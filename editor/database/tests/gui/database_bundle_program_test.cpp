// Whole-program tests of the database sheet on a copy of the bundled project: an Apply that cannot write one file writes none, and Cancel then leaves the project as it was.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "resources/generated/ids_db_class.h"
#include "test_support/FileTree.h"

namespace database_bundle_program_test {

using namespace bundled_program_test;

namespace {

// The database sheet's first page, the classes.
constexpr int PAGE_CLASS = 0;

// The names of the files that are not in both trees with the same bytes.
std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after)
{
    std::vector<std::string> vChanged;
    for (const auto& [szName, szBytes] : before) {
        auto it = after.find(szName);
        if (it == after.end() || it->second != szBytes)
            vChanged.push_back(szName);
    }
    for (const auto& one : after) {
        if (!before.count(one.first))
            vChanged.push_back(one.first);
    }
    return vChanged;
}

class DatabaseOnTheBundle : public BundledProgramFixture
{
protected:
    void TearDown() override
    {
        SetFileAttributesA(File("data\\database\\Friend.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
        BundledProgramFixture::TearDown();
    }
    // Every file of the project but the editor's logs, with its bytes.
    std::map<std::string, std::string> ProjectFiles() const
    {
        std::map<std::string, std::string> files = ReadTree(m_szDir);
        files.erase("Report_Editor.txt");
        files.erase("EC_Editor.txt");
        return files;
    }
};

// The reporter's road: class 1 renamed, Friend.dat read-only, 適用: the box
// names Friend.dat and no file of the project changed (Class.dat keeps the
// name the game reads); Cancel and Yes leave it so.
TEST_F(DatabaseOnTheBundle, AFailedApplyWithAReadOnlyFriendFileLeavesEveryFileAsItWas)
{
    StartEditor();
    const std::map<std::string, std::string> before = ProjectFiles();
    ASSERT_FALSE(before.empty());
    HWND hSheet = nullptr;
    HWND hPage = OpenDatabasePage(PAGE_CLASS, &hSheet);
    ASSERT_TRUE(hPage);
    SetWindowTextA(GetDlgItem(hPage, IDC_DBCLASS_NAME), "騎士");
    ASSERT_TRUE(SetFileAttributesA(File("data\\database\\Friend.dat").c_str(), FILE_ATTRIBUTE_READONLY));

    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    EXPECT_EQ(Editor().AnswerBox("エラー", IDOK, WAIT_MS),
              "data\\database\\Friend.dat の保存に失敗しました！\ndata\\database\\Friend.dat：読み取り専用のため書き込めません。");
    SetFileAttributesA(File("data\\database\\Friend.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()), std::vector<std::string>{});

    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_NE(Editor().AnswerBox("変更の破棄", IDYES, WAIT_MS), "");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()), std::vector<std::string>{});
}

}  // namespace

}  // namespace database_bundle_program_test
