// Tests of the editor configuration and window places: stored bytes, dropped old fields, stage extensions, screen clamping, the old file's move.
#include "model/EditConfig.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/ProjectPaths.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace editconfig_test {

namespace {

const char* const kPath = "e_data\\EditConfig.dat";
// The older location. A file found here is read only when kPath does not exist, and is then moved
// there.
const char* const kOldPath = "data\\EditConfig.dat";

// The configuration's own fields, written down from the record layout; the
// places follow as raw bytes.
const std::vector<StoredField>& ConfigFields()
{
    // The numbers of a field include the versions that bound it: noReaderInt begins at 26, the
    // dropped fields end around 74 and 77. The last two numbers are the default and a sample
    // value; undoDepth has 3 and 9. The dropped fields have samples of their own, 41 to 43, so a
    // shifted read would show.
    static const std::vector<StoredField> fields = {
        {"lastStage", 't', 0, 0, 0, 0, "data\\stg\\last.stg"},
        {"lastLayer", 'i', 0, 0, 0, 2},
        {"dropped74a", 'i', 0, 74, 0, 41},
        {"dropped74b", 'i', 0, 74, 0, 42},
        {"undoDepth", 'i', 0, 0, 3, 9},
        {"editPlaced", 'i', 0, 0, 1, 0},
        {"editBeforePlacing", 'i', 0, 0, 1, 0},
        {"worldEditPlaced", 'i', 0, 0, 1, 0},
        {"worldEditBeforePlacing", 'i', 0, 0, 1, 0},
        {"worldAutoStageNo", 'i', 0, 0, 1, 0},
        {"dropped77", 'i', 0, 77, 0, 43},
        {"oldAutoSearch", 'i', 0, 0, 1, 0},
        {"oldGamePath", 't', 0, 0, 0, 0, "ゲーム.exe"},
        {"defaultStage", 't', 0, 0, 0, 0, "data\\stg\\base.stg"},
        {"noReaderText", 't', 0, 0, 0, 0, "何か"},
        {"noReaderInt", 'i', 26, 0, 0, 44},
        {"places", 'r', 0, 0, 0, 0},
    };
    return fields;
}

// Seven places: place k stored at (10 + k, 20 + k), size (300 + k, 200 + k), last flag 1 - k % 2.
ByteBuilder SamplePlaces()
{
    // A place takes six ints, 24 bytes. Place 0 is 1, 10, 20, 300, 200, 1 and place 1 is 1, 11,
    // 21, 301, 201, 0. The small positions lie within the screen, so clamping on load leaves them
    // unchanged.
    ByteBuilder b;
    for (int k = 0; k < 7; ++k)
        b.Int(1).Int(10 + k).Int(20 + k).Int(300 + k).Int(200 + k).Int(1 - k % 2);
    return b;
}

ByteBuilder DefaultPlaces()
{
    ByteBuilder b;
    for (int k = 0; k < 7; ++k)
        b.Ints(5, 0).Int(1);
    return b;
}

ByteBuilder ConfigBytes(int nVersion, FieldValues v, const ByteBuilder& places)
{
    v.raw["places"] = places;
    return BuildRecord(ConfigFields(), nVersion, v);
}

FieldValues DefaultValues()
{
    FieldValues v;
    // The only field whose default is not the one implied by ConfigFields.
    v.text["defaultStage"] = "data\\stg\\Default.stg2";
    return v;
}

class EditConfigTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        CreateDirectoryA("e_data", nullptr);
    }
};

// ---------------------------------------------------------------------------
// New configuration
// ---------------------------------------------------------------------------

TEST_F(EditConfigTest, NewConfigurationIsStoredByteForByte)
{
    cEditConfig config;
    ASSERT_TRUE(config.SaveToProject());
    ByteBuilder expected;
    // The record is written out by hand once, and the second comparison builds it from
    // ConfigFields; together they also verify the field table that the version tests depend on.
    expected.Text("").Int(0).Int(3).Ints(5, 1).Int(1).Text("").Text("data\\stg\\Default.stg2").Text("").Int(0);
    expected.Append(DefaultPlaces());
    EXPECT_EQ(Get(kPath), VersionedFile(262, expected));
    EXPECT_EQ(Get(kPath), VersionedFile(262, ConfigBytes(262, DefaultValues(), DefaultPlaces())));
    EXPECT_EQ(config.m_szDefaultStage, ProjectPathTable[PATH_DEFAULT_STAGE]);
}

TEST_F(EditConfigTest, SetStoresAPlaceAndLeavesTheLastFlag)
{
    cWndPosInfo place;
    // The last flag is 1 in a new place, so it is set to 0 first; otherwise a Set that wrote 1
    // would go unnoticed.
    place.m_bFlag = 0;
    place.Set(12, 34, 560, 780);
    EXPECT_EQ(place.m_bStored, 1);
    EXPECT_EQ(place.m_nX, 12);
    EXPECT_EQ(place.m_nY, 34);
    EXPECT_EQ(place.m_nWidth, 560);
    EXPECT_EQ(place.m_nHeight, 780);
    EXPECT_EQ(place.m_bFlag, 0);
}

// ---------------------------------------------------------------------------
// Older versions
// ---------------------------------------------------------------------------

class EditConfigVersionTest : public EditConfigTest, public ::testing::WithParamInterface<int>
{
};

// Dropped fields of old files are read without shifting the later ones; files
// of version 105 or older name their stages with the extension stg.
TEST_P(EditConfigVersionTest, FileOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    FieldValues stored = SamplesInVersion(ConfigFields(), nVersion);
    Put(kPath, VersionedFile(nVersion, ConfigBytes(nVersion, stored, SamplePlaces())));
    cEditConfig config;
    ASSERT_TRUE(config.LoadFromProject());
    // The result is checked by saving again: the new file has the current layout, where the
    // dropped fields are missing and the fields after them must still hold their samples.
    ASSERT_TRUE(config.SaveToProject());

    FieldValues after = stored;
    if (nVersion <= 105) {
        after.text["lastStage"] = "data\\stg\\last.stg2";
        after.text["defaultStage"] = "data\\stg\\base.stg2";
    }
    EXPECT_EQ(Get(kPath), VersionedFile(262, ConfigBytes(262, after, SamplePlaces())));
}

// The versions come in pairs around the changes: 25 and 26, 73 and 74, 76 and 77, 105 and 106,
// with 1 and 262 as the outer ends.
INSTANTIATE_TEST_SUITE_P(Versions, EditConfigVersionTest, ::testing::Values(1, 25, 26, 73, 74, 76, 77, 105, 106, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(EditConfigTest, StagePathsWithoutExtensionStayAsTheyAre)
{
    // Version 100 is within the range whose stage names are converted, so the empty path and the
    // one without an extension do go through the conversion.
    FieldValues v = SamplesInVersion(ConfigFields(), 100);
    v.text["lastStage"] = "";
    v.text["defaultStage"] = "data\\stg\\noext";
    Put(kPath, VersionedFile(100, ConfigBytes(100, v, SamplePlaces())));
    cEditConfig config;
    ASSERT_TRUE(config.LoadFromProject());
    EXPECT_EQ(config.m_szLastStage, "");
    EXPECT_EQ(config.m_szDefaultStage, "data\\stg\\noext");
}

// ---------------------------------------------------------------------------
// Window places
// ---------------------------------------------------------------------------

TEST_F(EditConfigTest, PlaceIsPulledOntoTheScreen)
{
    struct Case { int32_t nX, nY, nXAfter, nYAfter; };
    // Each row is a position and what becomes of it with the limits 1280 and 984. The limits are
    // inclusive: 1280 stays, 1281 becomes 1280, and negative values become 0.
    const Case cases[] = {{-50, 5000, 0, 984}, {1280, 984, 1280, 984}, {1281, -1, 1280, 0}, {640, 480, 640, 480}};
    for (const Case& c : cases) {
        cWndPosInfo place;
        // Clamping concerns the position only; even a width beyond the screen and a negative
        // height are left alone.
        place.Set(c.nX, c.nY, 3000, -7);
        place.ClampToScreen(1280, 984);
        EXPECT_EQ(place.m_nX, c.nXAfter) << c.nX;
        EXPECT_EQ(place.m_nY, c.nYAfter) << c.nY;
        EXPECT_EQ(place.m_nWidth, 3000);
        EXPECT_EQ(place.m_nHeight, -7);
    }
}

TEST_F(EditConfigTest, LoadedPlacesAreClampedToThisScreen)
{
    ByteBuilder places;
    places.Int(1).Int(-50).Int(100000).Int(400).Int(300).Int(1);
    for (int k = 1; k < 7; ++k)
        places.Int(1).Int(100000).Int(-3).Int(400).Int(300).Int(0);
    Put(kPath, VersionedFile(262, ConfigBytes(262, DefaultValues(), places)));
    cEditConfig config;
    ASSERT_TRUE(config.LoadFromProject());
    // The limits are those of the machine running the test, so they are queried here rather than
    // written as numbers; the stored 100000 only has to exceed them.
    const int32_t nScreenX = GetSystemMetrics(SM_CXFULLSCREEN);
    const int32_t nScreenY = GetSystemMetrics(SM_CYFULLSCREEN);
    EXPECT_EQ(config.m_WndPos[WNDPOS_MAIN].m_nX, 0);
    EXPECT_EQ(config.m_WndPos[WNDPOS_MAIN].m_nY, nScreenY);
    EXPECT_EQ(config.m_WndPos[WNDPOS_MAIN].m_nWidth, 400);
    for (int k = 1; k < 7; ++k) {
        EXPECT_EQ(config.m_WndPos[k].m_nX, nScreenX) << k;
        EXPECT_EQ(config.m_WndPos[k].m_nY, 0) << k;
        EXPECT_EQ(config.m_WndPos[k].m_bFlag, 0) << k;
    }
}

// ---------------------------------------------------------------------------
// The start-up load and the old file's move
// ---------------------------------------------------------------------------

TEST_F(EditConfigTest, OldFileIsMovedToTheEditorDataFolder)
{
    const std::string szOld = VersionedFile(262, ConfigBytes(262, SamplesInVersion(ConfigFields(), 262), SamplePlaces()));
    Put(kOldPath, szOld);
    cEditConfig config;
    ASSERT_TRUE(config.LoadFromProject());
    EXPECT_EQ(config.m_nUndoDepth, 9);
    EXPECT_EQ(Get(kPath), szOld);
    EXPECT_EQ(GetFileAttributesA(kOldPath), INVALID_FILE_ATTRIBUTES);
}

TEST_F(EditConfigTest, OldFileStaysWhenTheNewOneCannotBeWritten)
{
    // Without the folder the copy cannot be written; the load still succeeds from the old file,
    // and the old file must then not be deleted, since it is the only copy.
    RemoveDirectoryA("e_data");
    Put(kOldPath, VersionedFile(262, ConfigBytes(262, SamplesInVersion(ConfigFields(), 262), SamplePlaces())));
    cEditConfig config;
    ASSERT_TRUE(config.LoadFromProject());
    EXPECT_EQ(config.m_nUndoDepth, 9);
    EXPECT_NE(GetFileAttributesA(kOldPath), INVALID_FILE_ATTRIBUTES);
}

TEST_F(EditConfigTest, DamagedNewFileKeepsTheDefaultsAndLeavesTheOldFile)
{
    const std::string szGood = VersionedFile(262, ConfigBytes(262, SamplesInVersion(ConfigFields(), 262), SamplePlaces()));
    // Cuts off the last int, the flag of the seventh place. The undo depth lies before the cut and
    // is intact in the file, yet the configuration must keep its default 3.
    Put(kPath, szGood.substr(0, szGood.size() - 4));
    Put(kOldPath, szGood);
    cEditConfig config;
    // A damaged new file is a failure, not a reason to fall back on the good old one.
    EXPECT_FALSE(config.LoadFromProject());
    EXPECT_EQ(config.m_nUndoDepth, 3);
    EXPECT_EQ(config.m_WndPos[WNDPOS_WORLDEVENT].m_bStored, 0);
    EXPECT_EQ(Get(kOldPath), szGood);
}

TEST_F(EditConfigTest, NoFileAtAllKeepsTheDefaults)
{
    cEditConfig config;
    EXPECT_FALSE(config.LoadFromProject());
    EXPECT_EQ(config.m_nUndoDepth, 3);
    EXPECT_EQ(config.m_szDefaultStage, "data\\stg\\Default.stg2");
    EXPECT_EQ(GetFileAttributesA(kPath), INVALID_FILE_ATTRIBUTES);
}

TEST_F(EditConfigTest, DamagedOrNewerFileIsRefused)
{
    const std::string szGood = VersionedFile(262, ConfigBytes(262, SamplesInVersion(ConfigFields(), 262), SamplePlaces()));
    struct Case { const char* szWhat; std::string szBytes; };
    // The second case drops all seven places, 7 * 24 = 168 bytes. The last one has the layout of
    // 262 behind the number 263, so the version alone must cause the refusal.
    const Case cases[] = {
        {"cut in the last place", szGood.substr(0, szGood.size() - 1)},
        {"cut before the places", szGood.substr(0, szGood.size() - 7 * 24)},
        {"path length past the file", VersionedFile(262, ByteBuilder().Int(5000).Text("x"))},
        {"newer version", VersionedFile(263, ConfigBytes(262, DefaultValues(), DefaultPlaces()))},
    };
    for (const Case& c : cases) {
        Put(kPath, c.szBytes);
        cEditConfig config;
        // A value set before the load must survive it, which shows that a refused file leaves the
        // configuration as it was.
        config.m_szLastStage = "残る.stg2";
        EXPECT_FALSE(config.LoadFromProject()) << c.szWhat;
        EXPECT_EQ(config.m_szLastStage, "残る.stg2") << c.szWhat;
        EXPECT_EQ(config.m_WndPos[WNDPOS_MAIN].m_bStored, 0) << c.szWhat;
    }
}

}  // namespace

}  // namespace editconfig_test
