// The project save and the recovery of a cut save under stage and project folder names whose Shift-JIS bytes hold a backslash.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/tests/DbTestSupport.h"
#include "test_support/SjisNames.h"

namespace project_save_names_test {

namespace {

using namespace sjis_names;

// The project folder of the row inside the scratch folder (whose report log
// stays outside it), with the folders the save writes into; the working
// stage goes to the row's stage file.
class ProjectSaveNames : public ScratchProject, public ::testing::WithParamInterface<SJIS_NAME_CASE>
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            EnterProjectFolder(m_Project, GetParam().pszFolder, {"data", "data\\database", "data\\stg", "e_data"}));
        m_szOldDefaultStage = EditConfig.m_szDefaultStage;
        EditConfig.m_szDefaultStage = GetParam().StagePath();
    }
    void TearDown() override
    {
        SetDataFileSetStop(0);
        EditConfig.m_szDefaultStage = m_szOldDefaultStage;
        m_Project.Leave();
        ScratchProject::TearDown();
    }

    CurrentFolder m_Project;
    std::string m_szOldDefaultStage;
};

TEST_P(ProjectSaveNames, EverySaveSucceedsAndACutSaveIsFinished)
{
    ASSERT_NO_FATAL_FAILURE(SaveThriceAndRecoverACutSave([&] {
        m_Boxes.Clear();
        const int bSaved = SaveProject();
        return SaveFailure(m_Boxes.Texts(), bSaved != 1, "SaveProject answered 0");
    }));
    EXPECT_TRUE(FileExists(GetParam().StagePath()));
}

INSTANTIATE_TEST_SUITE_P(Names, ProjectSaveNames, ::testing::ValuesIn(SjisNameCases), SjisNameCaseName);

}  // namespace

}  // namespace project_save_names_test
