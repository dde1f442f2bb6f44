// Tests of the test-play settings: stored bytes, files before the game-program fields, old settings, damaged files.
#include "model/TestPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/EditConfig.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace testplay_test {

namespace {

// The path is relative, so it resolves against the working directory of the moment; every test
// here writes or reads this one file, and each Put replaces what was there.
const char* const kPath = "e_data\\Testplay.dat";

// The rows stand in file order. After name and type comes the first version that stores the field
// (0 means from the start); the fifth column is the value in new settings, and the last one is the
// sample value that the load tests expect back.
const std::vector<StoredField>& TestPlayFields()
{
    static const std::vector<StoredField> fields = {
        {"autoSearch", 'i', 221, 0, 1, 0},
        {"gamePath", 't', 221, 0, 0, 0, "game\\ゲーム.exe"},
        {"noRandomGrowth", 'i', 0, 0, 0, 1},
        {"noRandomSense", 'i', 0, 0, 0, 1},
        {"randomSkill", 'i', 0, 0, 0, 2},
        {"learnLevel", 'i', 0, 0, 0, 3},
        {"training", 'i', 0, 0, 2, 1},
    };
    return fields;
}

class TestPlayTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        // Windows does not create missing folders when a file is opened for writing, so this must
        // come before the first save or Put to kPath.
        CreateDirectoryA("e_data", nullptr);
    }
};

TEST_F(TestPlayTest, NewSettingsAreStoredByteForByte)
{
    cTestPlay settings;
    ASSERT_TRUE(settings.SaveFile(kPath));
    // Auto search 1, empty path, four options 0, training 2.
    EXPECT_EQ(Get(kPath), VersionedFile(262, ByteBuilder().Int(1).Text("").Ints(4, 0).Int(2)));
    // The second comparison ties the field table to the hand-written layout above. The load tests
    // build their files from that table, so a wrong row order or default has to show up here.
    EXPECT_EQ(Get(kPath), VersionedFile(262, BuildRecord(TestPlayFields(), 262, {})));
}

class TestPlayVersionTest : public TestPlayTest, public ::testing::WithParamInterface<int>
{
};

// A file before 221 holds the five options only; the auto-search flag and
// path keep the values the record had.
TEST_P(TestPlayVersionTest, FileOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    Put(kPath, VersionedFile(nVersion, BuildRecord(TestPlayFields(), nVersion, SampleValues(TestPlayFields()))));
    cTestPlay settings;
    // Both values differ from those of new settings (1 and an empty path), so a load that reset
    // them for an old file would be noticed.
    settings.m_bAutoSearch = 0;
    settings.m_szGamePath = "前の.exe";
    ASSERT_TRUE(settings.LoadFile(kPath));
    EXPECT_EQ(settings.m_bAutoSearch, 0);
    EXPECT_EQ(settings.m_szGamePath, nVersion >= 221 ? "game\\ゲーム.exe" : "前の.exe");
    EXPECT_EQ(settings.m_bNoRandomGrowth, 1);
    EXPECT_EQ(settings.m_bNoRandomSense, 1);
    EXPECT_EQ(settings.m_nRandomSkill, 2);
    EXPECT_EQ(settings.m_nLearnLevel, 3);
    EXPECT_EQ(settings.m_nTrainingOption, 1);
}

// 220 and 221 lie on either side of the version that brought in the flag and the path; 262 is the
// version that SaveFile writes.
INSTANTIATE_TEST_SUITE_P(Versions, TestPlayVersionTest, ::testing::Values(1, 220, 221, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(TestPlayTest, OldProjectTakesTheGameProgramFromTheEditorConfiguration)
{
    cEditConfig config;
    config.m_bOldAutoSearch = 0;
    config.m_szOldGamePath = "old\\game.exe";
    cTestPlay settings;
    // These two are moved away from their starting values on purpose: taking over the old
    // configuration must also put the options back to 0 and 2.
    settings.m_bNoRandomGrowth = 1;
    settings.m_nTrainingOption = 0;
    settings.TakeFromEditConfig(config);
    EXPECT_EQ(settings.m_bAutoSearch, 0);
    EXPECT_EQ(settings.m_szGamePath, "old\\game.exe");
    EXPECT_EQ(settings.m_bNoRandomGrowth, 0);
    EXPECT_EQ(settings.m_nTrainingOption, 2);
}

TEST_F(TestPlayTest, DamagedMissingOrNewerFileLeavesTheSettings)
{
    const std::string szGood = VersionedFile(262, BuildRecord(TestPlayFields(), 262, SampleValues(TestPlayFields())));
    struct Case { const char* szWhat; std::string szBytes; };
    // The first case matters most: every field but the last can still be read, so a load that
    // wrote into the settings as it went along would leave the sample path and learn level behind.
    const Case cases[] = {
        {"cut in the last field", szGood.substr(0, szGood.size() - 1)},
        {"cut in the path", szGood.substr(0, 12)},
        {"path length past the file", VersionedFile(262, ByteBuilder().Int(1).Int(1000).Ints(5, 0))},
        {"version only", ByteBuilder().Int(262).Bytes()},
        {"newer version", VersionedFile(300, BuildRecord(TestPlayFields(), 262, {}))},
    };
    for (const Case& c : cases) {
        cTestPlay settings;
        settings.m_szGamePath = "残る.exe";
        // 1 is neither the new value 0 nor the sample value 3, which tells an untouched field from
        // one that was reset or loaded.
        settings.m_nLearnLevel = 1;
        Put(kPath, c.szBytes);
        EXPECT_FALSE(settings.LoadFile(kPath)) << c.szWhat;
        EXPECT_EQ(settings.m_szGamePath, "残る.exe") << c.szWhat;
        EXPECT_EQ(settings.m_nLearnLevel, 1) << c.szWhat;
        EXPECT_EQ(settings.m_nTrainingOption, 2) << c.szWhat;
    }
    DeleteFileA(kPath);
    cTestPlay settings;
    EXPECT_FALSE(settings.LoadFile(kPath));
    EXPECT_EQ(settings.m_bAutoSearch, 1);
}

}  // namespace

}  // namespace testplay_test
