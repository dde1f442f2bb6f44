// Tests of terrain types: stored bytes, files of older versions, the terrain fix-up and damaged files.
#include "model/Land.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Class.h"
#include "model/System.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace land_test {

namespace {

// Builds terrain table files byte by byte, passes them through LoadTableFile and SaveTableFile,
// and compares the records or the written bytes with what is expected. LandFields describes the
// stored layout once, and LandDefaults and LandSamples supply the values that BuildRecord turns
// into bytes for a given version. The fixture empties the global LandTable and sets two attributes
// in the global System before a test, then puts System back. This matters because loading and
// saving fit a record to the current number of attributes and backgrounds.
const char* const kLandPath = "data\\database\\Land.dat";

// The fields of a terrain type, written down from the record layout.
const std::vector<StoredField>& LandFields()
{
    // Rows stand in byte order. After name and kind come the first version that stores the field,
    // the first that no longer does (0 for no limit), the default, the sample and a sample text.
    // So "back" is stored from 66 on with default 1 and sample 0, while "oldText" ends at 66.
    static const std::vector<StoredField> fields = {
        {"no", 'i', 0, 0, 0, 7},
        {"moveCost", 'i', 0, 0, 1, 3},
        {"noMove", 'i', 0, 0, 0, 1},
        {"graphic", 'i', 0, 0, 0, 12},
        {"percent", 'i', 0, 0, 0, 1},
        {"p0", 'i', 0, 0, 0, 101}, {"p1", 'i', 0, 0, 0, 102}, {"p2", 'i', 0, 0, 0, 103},
        {"p3", 'i', 0, 0, 0, -104}, {"p4", 'i', 0, 0, 0, 105}, {"p5", 'i', 0, 0, 0, 106},
        {"p6", 'i', 0, 0, 0, 107}, {"p7", 'i', 0, 0, 0, 108}, {"p8", 'i', 0, 0, 0, 109},
        {"elemRates", 'r', 94, 0, 0, 0},
        {"special", 'i', 0, 0, 0, 1},
        {"specialValue", 'i', 0, 0, 0, 150},
        {"training", 'i', 0, 0, 1, 0},
        {"name", 't', 0, 0, 0, 0, "草原"},
        {"text", 't', 0, 0, 0, 0, "歩きやすい"},
        {"oldText", 't', 0, 66, 0, 0, "古い背景"},
        {"back", 'i', 66, 0, 1, 0},
    };
    return fields;
}

// Numbers not set here take their defaults from LandFields, and callers override single ones
// through v.num. The vector is given as raw bytes: {100, 100} is stored as the count 2, then 100
// and 100.
FieldValues LandDefaults(std::vector<int32_t> elemRates = {100, 100})
{
    FieldValues v;
    v.raw["elemRates"] = IntVectorBytes(elemRates);
    return v;
}

FieldValues LandSamples(int nVersion)
{
    FieldValues v = SamplesInVersion(LandFields(), nVersion);
    // Set for old versions too; the row's start at 94 keeps it out of their records.
    v.raw["elemRates"] = IntVectorBytes({90, 80});
    return v;
}

// Attributes of the system settings, which terrain corrections follow.
void SetElemCount(int nCount)
{
    System.m_vecElem.resize(static_cast<size_t>(nCount));
}

class LandTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        LandTable.clear();
        // Must come before SetElemCount, or the copy would hold the changed count and TearDown
        // would restore that.
        m_SavedSystem = System;
        SetElemCount(2);
    }
    void TearDown() override
    {
        LandTable.clear();
        System = m_SavedSystem;
        ScratchProject::TearDown();
    }

    // A one-record terrain table of the given record bytes, loaded into LandTable.
    static const cLand& LoadOne(int nVersion, const ByteBuilder& record)
    {
        Put(kLandPath, TableFile(nVersion, 1, record));
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(LoadTableFile(LandTable, kLandPath));
        EXPECT_EQ(LandTable.size(), 1u);
        // The reference points into LandTable, so use it before the next load replaces the
        // records.
        return LandTable.At(0);
    }

private:
    cSystem m_SavedSystem;
};

// ---------------------------------------------------------------------------
// New records
// ---------------------------------------------------------------------------

TEST_F(LandTest, NewTerrainTableFileHoldsTheDefaultsByteForByte)
{
    VECTOR_CLASS<cLand> table(1);
    ASSERT_TRUE(SaveTableFile(table, kLandPath));
    // Move cost 1, selectable in training, background 1, both attributes at 100 %.
    ByteBuilder expected;
    expected.Int(0).Int(1).Int(0).Int(0).Int(0).Ints(9, 0).Int(2).Int(100).Int(100);
    expected.Int(0).Int(0).Int(1).Text("").Text("").Int(1);
    EXPECT_EQ(Get(kLandPath), TableFile(262, 1, expected));
    // The field table must give the same file as the bytes written by hand above. This ties
    // LandFields to the real layout before other tests rely on it.
    EXPECT_EQ(Get(kLandPath), TableFile(262, 1, BuildRecord(LandFields(), 262, LandDefaults())));
}

TEST_F(LandTest, NewTerrainFollowsTheAttributeCountOfTheSettings)
{
    // Comes before the record is made, since the constructor takes the number of corrections from
    // the settings.
    SetElemCount(3);
    Database.m_vecBack.resize(1);  // the default background 1 is set all the same
    cLand land;
    EXPECT_EQ(land.m_nMoveCost, 1);
    // Index 1 lies past a table of one background. Construction leaves it alone, whereas loading
    // the same value gives 0, as the case {1, 1, 0} further down shows.
    EXPECT_EQ(land.m_nBack, 1);
    EXPECT_EQ(land.m_bTraining, 1);
    EXPECT_EQ(std::vector<int32_t>(land.m_vecElemRate.begin(), land.m_vecElemRate.end()),
              (std::vector<int32_t>{100, 100, 100}));
}

TEST_F(LandTest, FieldsAreWrittenInLayoutOrder)
{
    cLand land;
    land.m_nNo = 7, land.m_nMoveCost = 3, land.m_bNoMove = 1, land.m_nGraphic = 12, land.m_bPercent = 1;
    const int32_t anParam[9] = {101, 102, 103, -104, 105, 106, 107, 108, 109};
    for (int k = 0; k < 9; ++k)
        land.m_anParam[k] = anParam[k];
    land.m_vecElemRate = {90, 80};
    land.m_nSpecial = 1, land.m_nSpecialValue = 150, land.m_bTraining = 0;
    // Background 0 stays 0 under the fix-up for any table size, and it differs from the default 1,
    // so a field that is not written shows up.
    land.m_szName = "草原", land.m_szText = "歩きやすい", land.m_nBack = 0;
    LandTable.push_back(land);
    ASSERT_TRUE(SaveTableFile(LandTable, kLandPath));
    EXPECT_EQ(Get(kLandPath), TableFile(262, 1, BuildRecord(LandFields(), 262, LandSamples(262))));
}

TEST_F(LandTest, CopyTakesEveryFieldAndItsOwnVector)
{
    cLand land;
    land.m_szName = "森";
    land.m_vecElemRate = {50, 150};
    cLand copy;
    // A separate statement calls the assignment operator; "cLand copy = land" would call the copy
    // constructor.
    copy = land;
    EXPECT_TRUE(cSerial::IsEqual(copy, land));
    copy.m_vecElemRate[0] = 10;
    EXPECT_EQ(land.m_vecElemRate[0], 50);
    EXPECT_FALSE(cSerial::IsEqual(copy, land));
}

// ---------------------------------------------------------------------------
// Files of older versions
// ---------------------------------------------------------------------------

class LandVersionTest : public LandTest, public ::testing::WithParamInterface<int>
{
};

// What a version stores is read; the rest keeps the new-record default. A
// version before 66 holds a text in place of the background: it is skipped.
TEST_P(LandVersionTest, TableOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    Put(kLandPath, TableFile(nVersion, 1, BuildRecord(LandFields(), nVersion, LandSamples(nVersion))));
    ASSERT_TRUE(LoadTableFile(LandTable, kLandPath));
    // Saving again brings the record into the current layout, so one byte comparison covers both
    // the fields read and those left at their defaults.
    ASSERT_TRUE(SaveTableFile(LandTable, "again.dat"));

    FieldValues after = SamplesInVersion(LandFields(), nVersion);
    after.raw["elemRates"] = nVersion >= 94 ? IntVectorBytes({90, 80}) : IntVectorBytes({100, 100});
    EXPECT_EQ(Get("again.dat"), TableFile(262, 1, BuildRecord(LandFields(), 262, after)));
}

// The versions lie on both sides of each layout change: 65 and 66 for the background, 93 and 94
// for the corrections. 262 is the version that saving writes.
INSTANTIATE_TEST_SUITE_P(Versions, LandVersionTest, ::testing::Values(1, 65, 66, 93, 94, 261, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(LandTest, Version65TextBeforeTheBackgroundIsSkipped)
{
    const cLand& land = LoadOne(65, BuildRecord(LandFields(), 65, LandSamples(65)));
    EXPECT_EQ(land.m_szText, "歩きやすい");
    // The sample background is 0 but is not part of a version 65 record, so 1 is the default.
    EXPECT_EQ(land.m_nBack, 1);
}

// ---------------------------------------------------------------------------
// The terrain fix-up
// ---------------------------------------------------------------------------

TEST_F(LandTest, MoveCostBelowOneLoadsAsOne)
{
    struct Case { int32_t nStored; int32_t nLoaded; };
    for (Case c : {Case{0, 1}, Case{-5, 1}, Case{INT_MIN, 1}, Case{1, 1}, Case{7, 7}}) {
        FieldValues v = LandDefaults();
        v.num["moveCost"] = c.nStored;
        EXPECT_EQ(LoadOne(262, BuildRecord(LandFields(), 262, v)).m_nMoveCost, c.nLoaded) << c.nStored;
    }
}

TEST_F(LandTest, BackgroundPastTheBackgroundTableIsReset)
{
    // Background 1 when the table holds it, else 0.
    struct Case { int nBacks; int32_t nStored; int32_t nLoaded; };
    // With two backgrounds, index 2 is out of range and entry 1 exists, so it becomes 1. With one
    // background, index 1 has no entry and falls to 0. A negative index is treated like one that
    // is too large.
    const Case cases[] = {{2, 0, 0}, {2, 1, 1}, {2, 2, 1}, {2, -1, 1}, {5, 4, 4},
                          {5, 5, 1}, {1, 0, 0}, {1, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        Database.m_vecBack.resize(static_cast<size_t>(c.nBacks));
        FieldValues v = LandDefaults();
        v.num["back"] = c.nStored;
        EXPECT_EQ(LoadOne(262, BuildRecord(LandFields(), 262, v)).m_nBack, c.nLoaded)
            << c.nBacks << " backgrounds, stored " << c.nStored;
    }
}

TEST_F(LandTest, AttributeCorrectionsFollowTheCurrentAttributes)
{
    // A table saved with four attributes.
    struct Case { int nElems; std::vector<int32_t> loaded; };
    // Six attributes keep the four stored values and fill up with 100, three drop the last value,
    // and none leaves the list empty.
    const Case cases[] = {{6, {10, 20, 30, 40, 100, 100}}, {4, {10, 20, 30, 40}}, {3, {10, 20, 30}}, {0, {}}};
    for (const Case& c : cases) {
        SetElemCount(c.nElems);
        const cLand& land = LoadOne(262, BuildRecord(LandFields(), 262, LandDefaults({10, 20, 30, 40})));
        EXPECT_EQ(std::vector<int32_t>(land.m_vecElemRate.begin(), land.m_vecElemRate.end()), c.loaded)
            << c.nElems << " attributes";
    }
}

// The bad values go straight into the table without a load, so the correction has to happen on
// saving. Cost 0 becomes 1, background 9 of 3 becomes 1, and five corrections are cut to the two
// attributes.
TEST_F(LandTest, SaveWritesTheFixedRecord)
{
    Database.m_vecBack.resize(3);
    cLand land;
    land.m_nMoveCost = 0;
    land.m_nBack = 9;
    land.m_vecElemRate = {1, 2, 3, 4, 5};
    LandTable.push_back(land);
    ASSERT_TRUE(SaveTableFile(LandTable, kLandPath));
    EXPECT_EQ(Get(kLandPath), TableFile(262, 1, BuildRecord(LandFields(), 262, LandDefaults({1, 2}))));
}

// ---------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------

TEST_F(LandTest, DamagedOrNewerTableIsRefusedAndTheTableKept)
{
    const std::string szRecord = BuildRecord(LandFields(), 262, LandSamples(262)).Bytes();
    const std::string szGood = TableFile(262, 1, ByteBuilder().Raw(szRecord.data(), szRecord.size()));
    struct Case { const char* szWhat; std::string szBytes; };
    // Cutting 2 bytes leaves half of the four-byte background. The count case announces 3 records
    // but holds one, and 263 is one above the version written by saving.
    const Case cases[] = {
        {"cut in the last field", szGood.substr(0, szGood.size() - 2)},
        {"cut 30 bytes short", szGood.substr(0, szGood.size() - 30)},
        {"count above the records", TableFile(262, 3, ByteBuilder().Raw(szRecord.data(), szRecord.size()))},
        {"negative count", TableFile(262, -1, ByteBuilder())},
        {"version only", ByteBuilder().Int(262).Bytes()},
        {"newer version", TableFile(263, 1, ByteBuilder().Raw(szRecord.data(), szRecord.size()))},
    };
    for (const Case& c : cases) {
        // Filled anew for each case, with the second record marked, so that a load which clears or
        // partly overwrites the table before failing is noticed.
        LandTable.assign(2, cLand());
        LandTable[1].m_szName = "残る";
        Put(kLandPath, c.szBytes);
        EXPECT_FALSE(LoadTableFile(LandTable, kLandPath)) << c.szWhat;
        ASSERT_EQ(LandTable.size(), 2u) << c.szWhat;
        EXPECT_EQ(LandTable[1].m_szName, "残る") << c.szWhat;
    }
    // Read after the loop, whose last case is the version 263 file. Keep that case last when
    // adding others, as a later load could change the flag.
    EXPECT_EQ(bFileTooNew, 1);
}

}  // namespace

}  // namespace land_test
