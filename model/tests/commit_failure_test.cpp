// Tests of the lines that report a command's files which could not be put in place: old contents that could not go back are named with the copy that holds them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Land.h"
#include "model/Project.h"
#include "model/System.h"
#include "model/tests/DbTestSupport.h"

namespace commit_failure_test {

namespace {

const char* const LAND = "data\\database\\Land.dat";
const char* const SYSTEM = "data\\database\\System.dat";
// Why a file another program holds could not be replaced.
const char* const HELD = "別のプログラムが使用しているか、書き込みが禁止されています。";

class CommitFailure : public ScratchProject
{
protected:
    void TearDown() override
    {
        SetDataFileRenameFailure(nullptr);
        SetDataFilePutBackFailure(nullptr);
        ScratchProject::TearDown();
    }
};

// Land.dat was placed, System.dat could not be, and Land.dat's old contents
// could not go back: the report says where they are, and that the next
// start puts them back.
TEST_F(CommitFailure, OldContentsThatCannotGoBackAreNamedWithTheirCopy)
{
    Put(LAND, "old land");
    Put(SYSTEM, "old system");
    SetDataFilePutBackFailure(LAND);
    SetDataFileRenameFailure(SYSTEM);
    std::string szFailed;
    cDataFileSet files;
    ASSERT_EQ(SaveTableFile(LandTable, LAND), 1);
    ASSERT_EQ(System.SaveFile(SYSTEM), 1);
    EXPECT_EQ(CommitSaveFiles(files, szFailed), 0);
    ASSERT_EQ(files.OldCopiesLeft().size(), 1u);
    const std::string szCopy = files.OldCopiesLeft()[0].szOldCopy;
    EXPECT_EQ(Get(szCopy), "old land");
    EXPECT_EQ(Get(SYSTEM), "old system");
    const std::string szLines = std::string(SYSTEM) + " の保存に失敗しました！\n" +
                                "元の内容に戻せなかったファイルがあるため、保存の記録 DataFileSet.jnl を残しました。"
                                "次の起動で元に戻します。\n" +
                                SYSTEM + "：" + HELD + "\n" + LAND + " の元の内容は " + szCopy + " に残っています。";
    EXPECT_EQ(szFailed, szLines + "\n");
    ReportSaveFailures(szFailed);
    EXPECT_EQ(Boxes(), std::vector<std::string>{szLines});
    SetDataFilePutBackFailure(nullptr);
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_PUT_BACK);
    EXPECT_EQ(Get(LAND), "old land");
}

// Every old file back: only the file that could not be placed is named.
TEST_F(CommitFailure, OldContentsBackNameOnlyTheUnplacedFile)
{
    Put(LAND, "old land");
    SetDataFileRenameFailure(SYSTEM);
    std::string szFailed;
    cDataFileSet files;
    ASSERT_EQ(SaveTableFile(LandTable, LAND), 1);
    ASSERT_EQ(System.SaveFile(SYSTEM), 1);
    EXPECT_EQ(CommitSaveFiles(files, szFailed), 0);
    EXPECT_TRUE(files.OldCopiesLeft().empty());
    EXPECT_EQ(Get(LAND), "old land");
    EXPECT_EQ(szFailed, std::string(SYSTEM) + " の保存に失敗しました！\n" + SYSTEM + "：" + HELD + "\n");
}

}  // namespace

}  // namespace commit_failure_test
