// Tests of the project path table and the load-failure report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/ProjectPaths.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"
#include "test_support/BoxRecorder.h"

namespace projectpaths_test {

namespace {

// Checks each path by position, so an entry that is inserted, dropped or moved fails here even
// when its text is right.
TEST(ProjectPathTable, HoldsTheThirtySevenPathsInOrder)
{
    const char* expected[] = {
        "data\\",
        "default\\",
        "data\\stg\\Default.stg2",
        "data\\EditConfig.dat",
        "e_data\\EditConfig.dat",
        "e_data\\Testplay.dat",
        "data\\GValInfo.dat",
        "data\\MoveAITemplate.dat",
        "data\\EventPlt.dat",
        "data\\EventActionPlt.dat",
        "data\\database\\WorldMap.dat",
        "data\\database\\StartEvent.dat",
        "data\\database\\Class.dat",
        "data\\database\\Friend.dat",
        "data\\database\\Enemy.dat",
        "data\\database\\Skill.dat",
        "data\\database\\CompatiType.dat",
        "data\\database\\Land.dat",
        "data\\database\\PartyVal.dat",
        "data\\database\\Picture.dat",
        "data\\database\\Back.dat",
        "data\\database\\Sound.dat",
        "data\\database\\Bgm.dat",
        "data\\database\\CharaAnim.dat",
        "data\\database\\EffectAnim.dat",
        "data\\database\\Help.dat",
        "data\\database\\System.dat",
        "csv\\Class.csv",
        "csv\\Friend.csv",
        "csv\\Enemy.csv",
        "csv\\Skill",
        "csv\\Land.csv",
        "user_data\\",
        "user_data\\KeyConfig.dat",
        "user_data\\Boot.dat",
        "user_data\\Window.dat",
        "user_data\\Option.dat",
    };
    // Both size checks are fatal because the loop uses the count to index the table and the
    // expected list alike; with unequal sizes it would read past the end of one.
    ASSERT_EQ(PROJECT_PATH_COUNT, 37);
    ASSERT_EQ(std::size(expected), static_cast<size_t>(PROJECT_PATH_COUNT));
    for (int i = 0; i < PROJECT_PATH_COUNT; ++i)
        EXPECT_EQ(ProjectPathTable[i], expected[i]) << "entry " << i;
    // The loop proves only the positions. These two lines tie the named indexes to them: PATH_LAND
    // must be 17 and PATH_OPTION 36, the last entry.
    EXPECT_EQ(ProjectPathTable[PATH_LAND], "data\\database\\Land.dat");
    EXPECT_EQ(ProjectPathTable[PATH_OPTION], "user_data\\Option.dat");
}

// Gives each test its own temporary folder, log file and box recorder, and puts the global
// bFileTooNew back afterwards so that one test's load result does not leak into the next.
class LoadFailureReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertion because TearDown runs even when SetUp fails, and would
        // otherwise write back the initial 0.
        m_nSavedTooNew = bFileTooNew;
        ASSERT_EQ(CreateReportFile(m_folder.File("Report.txt").c_str()), 1);
    }
    void TearDown() override
    {
        bFileTooNew = m_nSavedTooNew;
    }

    std::string ReportLog()
    {
        std::string sz = TempFolder::ReadAll(m_folder.File("Report.txt"));
        // The log is a text file: its line ends are CR LF.
        for (size_t nPos; (nPos = sz.find("\r\n")) != std::string::npos;)
            sz.erase(nPos, 1);
        return sz;
    }

    TempFolder m_folder;
    int m_nSavedTooNew = 0;
    BoxRecorder m_Boxes;  // boxes shown while a test runs, answered with OK
};

// Both texts start with the table's path for PATH_LAND, since the tests pass that entry to the
// report and not the name of the temporary file they loaded.
const char* const TOO_NEW_TEXT =
    "data\\database\\Land.dat の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。";
const char* const MISSING_TEXT =
    "data\\database\\Land.dat の読み込みに失敗しました！\n"
    "このファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";

// Smallest record that can be loaded: one 32-bit field, matching the single Int(1) that the tests
// write after the leading version number.
class cProbe : public cSerial
{
public:
    int32_t m_n = 0;
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override
    {
        cFieldList<cProbe> f(this, nOp, lpOther, lpFile, nVersion);
        return f.Field(&cProbe::m_n).Result();
    }
};

TEST_F(LoadFailureReport, NewerFileIsReportedAsComingFromANewerProgram)
{
    std::string szFile = m_folder.File("Land.dat");
    // The leading 263 is one above the 262 that loads in the last test, so the load is refused
    // because of the version.
    ASSERT_TRUE(TempFolder::WriteAll(szFile, ByteBuilder().Int(263).Int(1).Bytes()));
    cProbe probe;
    ASSERT_EQ(probe.LoadFile(szFile.c_str()), 0);
    ReportLoadFailure(ProjectPathTable[PATH_LAND]);
    // Fatal, because the lines below index the first box.
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, TOO_NEW_TEXT);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_NE(ReportLog().find(TOO_NEW_TEXT), std::string::npos);
}

TEST_F(LoadFailureReport, MissingFileIsReportedWithTheAdviceToCopyTheDefault)
{
    // Cleared so that a value left by an earlier load cannot select the newer-version text.
    bFileTooNew = 0;
    cProbe probe;
    ASSERT_EQ(probe.LoadFile(m_folder.File("Missing.dat").c_str()), 0);
    ReportLoadFailure(ProjectPathTable[PATH_LAND]);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, MISSING_TEXT);
    EXPECT_NE(ReportLog().find(MISSING_TEXT), std::string::npos);
}

TEST_F(LoadFailureReport, ALaterGoodFileTurnsTheReasonBackToTheMissingText)
{
    std::string szNew = m_folder.File("New.dat");
    std::string szGood = m_folder.File("Good.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szNew, ByteBuilder().Int(263).Int(1).Bytes()));
    ASSERT_TRUE(TempFolder::WriteAll(szGood, ByteBuilder().Int(262).Int(1).Bytes()));
    cProbe probe;
    ASSERT_EQ(probe.LoadFile(szNew.c_str()), 0);
    // The order matters: the refused 263 file comes first, then the 262 file loads. The report
    // must follow the latest load, so the reason left by the first one has to be gone.
    ASSERT_EQ(probe.LoadFile(szGood.c_str()), 1);
    ReportLoadFailure(ProjectPathTable[PATH_LAND]);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, MISSING_TEXT);
}

}  // namespace

}  // namespace projectpaths_test
