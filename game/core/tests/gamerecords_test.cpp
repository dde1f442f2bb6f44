// Tests of the game's own records: Option.dat, Window.dat, save-slot information and the small entries.
#include "game/core/GameRecords.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "foundation/DataFile.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

namespace gamerecords_test {

namespace
{

// The stored bytes of one record's fields, written with the given version.
template <class T>
std::string FieldBytes(T& rec, int nVersion)
{
    // Opened without a version in front: the bytes returned hold the fields alone, so a fresh
    // window record gives five ints, while a file written by SaveFile starts with 262. The version
    // is given both to the file and to Serialize, and the two must agree.
    cDataFile file;
    file.OpenMemoryWrite(nVersion, false);
    rec.Serialize(SERIAL_WRITE, nullptr, &file, nVersion);
    return file.MemoryBytes();
}

// Reads the fields from bytes of the given version; the bytes left over.
template <class T>
uint64_t ReadFields(T& rec, const std::string& szBytes, int nVersion, int* lpResult)
{
    // The result of Serialize goes out through lpResult, and the return value counts the unread
    // bytes. A test can so tell a refused record from one that was accepted but read too few
    // bytes: 0 left over means the layout was consumed exactly.
    cDataFile file;
    file.OpenMemoryRead(szBytes, nVersion, false);
    *lpResult = rec.Serialize(SERIAL_READ, nullptr, &file, nVersion);
    return file.Remaining();
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

TEST(OptionRecord, StartValuesAreMusicOnAndStepSeven)
{
    // Constructing and resetting are different things for this record: the constructor gives music
    // 1 and step 7, Reset gives 0 and 0. Code that wants the start values back can't use Reset for
    // it.
    cOption option;
    EXPECT_EQ(option.m_bBgm, 1);
    EXPECT_EQ(option.m_nSeVolume, 7);
    option.Reset();
    EXPECT_EQ(option.m_bBgm, 0);
    EXPECT_EQ(option.m_nSeVolume, 0);

    // The folder holds no Option.dat yet, so this load meets a missing file. It must return 0 and
    // leave the constructor's values, not zeros.
    TempFolder folder;
    cOption loaded;
    EXPECT_EQ(loaded.LoadOptionFile(folder.File("Option.dat").c_str()), 0);
    EXPECT_EQ(loaded.m_bBgm, 1);
    EXPECT_EQ(loaded.m_nSeVolume, 7);
}

TEST(OptionRecord, FileIsVersionMusicAndStep)
{
    TempFolder folder;
    std::string szPath = folder.File("Option.dat");
    cOption option;
    // Both values differ from the start values 1 and 7, so the load below can only pass if it
    // really took them from the file.
    option.m_bBgm = 0;
    option.m_nSeVolume = 10;
    ASSERT_EQ(option.SaveFile(szPath.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szPath), ByteBuilder().Int(262).Int(0).Int(10).Bytes());

    cOption loaded;
    EXPECT_EQ(loaded.LoadOptionFile(szPath.c_str()), 1);
    EXPECT_EQ(loaded.m_bBgm, 0);
    EXPECT_EQ(loaded.m_nSeVolume, 10);
}

TEST(OptionRecord, OlderVersionIsRead)
{
    TempFolder folder;
    std::string szPath = folder.File("Option.dat");
    // Version 100 is below the current 262 and has the same two fields after it. Step 0 is the
    // lowest one allowed and must be accepted, not taken for a missing value.
    ASSERT_TRUE(TempFolder::WriteAll(szPath, ByteBuilder().Int(100).Int(1).Int(0).Bytes()));
    cOption loaded;
    EXPECT_EQ(loaded.LoadOptionFile(szPath.c_str()), 1);
    EXPECT_EQ(loaded.m_bBgm, 1);
    EXPECT_EQ(loaded.m_nSeVolume, 0);
}

// One damaged Option.dat: szName becomes the last part of the test's name, bytes are the whole
// file including its version.
struct BadOptionFile
{
    const char* szName;
    ByteBuilder bytes;
};

class OptionRefused : public ::testing::TestWithParam<BadOptionFile>
{
};

// A refused file must not leave half of its values behind. In the case NoStep the music switch 0
// can be read before the step turns out to be missing, yet m_bBgm must still be 1 afterwards.
TEST_P(OptionRefused, StartValuesStay)
{
    TempFolder folder;
    std::string szPath = folder.File("Option.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szPath, GetParam().bytes.Bytes()));
    cOption option;
    EXPECT_EQ(option.LoadOptionFile(szPath.c_str()), 0);
    EXPECT_EQ(option.m_bBgm, 1);
    EXPECT_EQ(option.m_nSeVolume, 7);
}

// Together the cases fix what a valid file is: exactly three ints, a version of at most 262, a
// music switch of 0 or 1 and a step from 0 to 10. Each case breaks one of these rules, and 11 and
// -1 lie just outside the step's range.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionRefused,
    ::testing::Values(BadOptionFile{"VersionOnly", ByteBuilder().Int(262)},
                      BadOptionFile{"NoStep", ByteBuilder().Int(262).Int(0)},
                      BadOptionFile{"ExtraBytes", ByteBuilder().Int(262).Int(0).Int(3).Int(0)},
                      BadOptionFile{"Newer", ByteBuilder().Int(263).Int(0).Int(3)},
                      BadOptionFile{"StepAboveTable", ByteBuilder().Int(262).Int(0).Int(11)},
                      BadOptionFile{"StepNegative", ByteBuilder().Int(262).Int(0).Int(-1)},
                      BadOptionFile{"MusicSwitchTwo", ByteBuilder().Int(262).Int(2).Int(3)}),
    [](const ::testing::TestParamInfo<BadOptionFile>& info) { return info.param.szName; });

TEST(OptionRecord, VolumeLevelOfEachStep)
{
    // The step is the index into this list: step 0 gives -10000, the start value 7 gives -150 and
    // step 10 gives 0. The distances are uneven, so a level can't be computed from the step by a
    // plain factor.
    const int32_t levels[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
    cOption option;
    for (int nStep = 0; nStep <= 10; ++nStep) {
        option.m_nSeVolume = nStep;
        EXPECT_EQ(option.GetVolumeLevel(), levels[nStep]) << nStep;
    }
    // A step set outside the table by hand still gives a level of the table.
    option.m_nSeVolume = 11;
    // Step 11 is held at the last entry, that of step 10, and -1 below at the first. The loader
    // refuses such steps, but the field is public and can be set to them directly.
    EXPECT_EQ(option.GetVolumeLevel(), 0);
    option.m_nSeVolume = -1;
    EXPECT_EQ(option.GetVolumeLevel(), -10000);
}

// ---------------------------------------------------------------------------
// Window placement
// ---------------------------------------------------------------------------

TEST(WindowInfoRecord, FileIsVersionAndFiveFields)
{
    TempFolder folder;
    std::string szPath = folder.File("Window.dat");
    cWindowInfo info;
    // A new record is all zero, and its five fields take 20 bytes without the version.
    EXPECT_EQ(FieldBytes(info, 262), ByteBuilder().Ints(5, 0).Bytes());
    // Five different values, so that two fields swapped in the file or in Set would show.
    info.Set(12, 34, 800, 600, 1);
    ASSERT_EQ(info.SaveFile(szPath.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szPath), ByteBuilder().Int(262).Int(12).Int(34).Int(800).Int(600).Int(1).Bytes());

    cWindowInfo loaded;
    EXPECT_EQ(loaded.LoadWindowFile(szPath.c_str()), 1);
    EXPECT_EQ(loaded.m_nX, 12);
    EXPECT_EQ(loaded.m_nY, 34);
    EXPECT_EQ(loaded.m_nWidth, 800);
    EXPECT_EQ(loaded.m_nHeight, 600);
    EXPECT_EQ(loaded.m_bMaximized, 1);
}

TEST(WindowInfoRecord, PositionIsBroughtOntoThePrimaryScreen)
{
    TempFolder folder;
    std::string szPath = folder.File("Window.dat");
    // Too far left and too far down: x -50 is raised to 0 and y 5000 is lowered to the screen's
    // limit. The load still returns 1, since a position off the screen is corrected while a bad
    // size makes the file refused.
    ASSERT_TRUE(TempFolder::WriteAll(szPath, ByteBuilder().Int(262).Int(-50).Int(5000).Int(640).Int(480).Int(0).Bytes()));
    cWindowInfo loaded;
    EXPECT_EQ(loaded.LoadWindowFile(szPath.c_str()), 1);
    EXPECT_EQ(loaded.m_nX, 0);
    // The limit is asked from the system as the test runs, because it depends on the machine's
    // primary screen. SM_CYFULLSCREEN is the client height of a maximized window there, which is
    // less than the full screen height.
    EXPECT_EQ(loaded.m_nY, GetSystemMetrics(SM_CYFULLSCREEN));

    // The other way round, x too large and y negative, so that both limits are tried on both axes.
    ASSERT_TRUE(TempFolder::WriteAll(szPath, ByteBuilder().Int(262).Int(100000).Int(-1).Int(640).Int(480).Int(0).Bytes()));
    EXPECT_EQ(loaded.LoadWindowFile(szPath.c_str()), 1);
    EXPECT_EQ(loaded.m_nX, GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_EQ(loaded.m_nY, 0);
}

TEST(WindowInfoRecord, DamagedOrMissingFileLeavesThePlacement)
{
    TempFolder folder;
    std::string szPath = folder.File("Window.dat");
    const ByteBuilder files[] = {
        ByteBuilder().Int(262).Int(10).Int(10).Int(640).Int(480),            // short
        ByteBuilder().Int(262).Int(10).Int(10).Int(640).Int(480).Int(0).Int(0),  // extra bytes
        ByteBuilder().Int(263).Int(10).Int(10).Int(640).Int(480).Int(0),     // newer
        ByteBuilder().Int(262).Int(10).Int(10).Int(0).Int(480).Int(0),       // no width
        ByteBuilder().Int(262).Int(10).Int(10).Int(640).Int(-480).Int(0),    // negative height
    };
    // One record goes through all the files, so a value that slipped in from one of them would
    // also show in the checks after it.
    cWindowInfo info;
    // Nothing has been written yet: this is the missing file.
    EXPECT_EQ(info.LoadWindowFile(szPath.c_str()), 0);
    for (size_t i = 0; i < sizeof(files) / sizeof(files[0]); ++i) {
        ASSERT_TRUE(TempFolder::WriteAll(szPath, files[i].Bytes()));
        EXPECT_EQ(info.LoadWindowFile(szPath.c_str()), 0) << i;
        // The position 10, 10 is valid in every file, but it must not be taken when the rest of
        // the file is refused; all five fields stay 0.
        EXPECT_EQ(FieldBytes(info, 262), ByteBuilder().Ints(5, 0).Bytes()) << i;
    }
}

// ---------------------------------------------------------------------------
// Save-slot information
// ---------------------------------------------------------------------------

SYSTEMTIME SomeTime()
{
    // The fields not set below, such as the seconds, stay zero, so each call gives the same time.
    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 5;
    st.wDay = 17;
    st.wHour = 21;
    st.wMinute = 3;
    return st;
}

TEST(SaveFileInfoRecord, StoresExistsThenPartyValues)
{
    cSaveFileInfo info;
    // Two pairs, one with a negative number, to see that the sign survives the file.
    info.SetFromParty(SomeTime(), PARTY_VALUE_LIST{{1, 2}, {-3, 400}});
    EXPECT_EQ(info.m_bExist, 1);
    EXPECT_EQ(info.m_stSaveTime.wYear, 2024);
    // The layout is the exists flag, the number of pairs, then the pairs: 1, 2, (1, 2), (-3, 400),
    // which makes 24 bytes. The save time isn't among them.
    const std::string szBytes = ByteBuilder().Int(1).Int(2).Int(1).Int(2).Int(-3).Int(400).Bytes();
    EXPECT_EQ(FieldBytes(info, 262), szBytes);

    cSaveFileInfo read;
    int nResult = 0;
    EXPECT_EQ(ReadFields(read, szBytes, 262, &nResult), 0u);
    EXPECT_EQ(nResult, 1);
    // The record read back has no save time while info has one from 2024, and still they count as
    // equal: the comparison leaves the time out, as the stored bytes do.
    EXPECT_EQ(cSerial::IsEqual(read, info), 1);
    // Version 32 already holds the vector.
    EXPECT_EQ(ReadFields(read, ByteBuilder().Int(1).Int(0).Bytes(), 32, &nResult), 0u);
    // The record held two pairs from the read before, so a count of 0 must empty the vector and
    // not just add nothing.
    EXPECT_TRUE(read.m_vecPartyVal.empty());
}

TEST(SaveFileInfoRecord, OlderDataDropsTwoInts)
{
    cSaveFileInfo read;
    read.m_vecPartyVal = {{7, 7}};
    // Below version 32 a record is the exists flag and two ints that are skipped, here 55 and 66.
    // The 99 stands for whatever follows and must stay unread, which gives the 4 bytes left over.
    const std::string szBytes = ByteBuilder().Int(1).Int(55).Int(66).Int(99).Bytes();
    int nResult = 0;
    EXPECT_EQ(ReadFields(read, szBytes, 31, &nResult), 4u);  // 4 + 8 bytes consumed
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(read.m_bExist, 1);
    // A table of them in a version-31 file: records of 12 bytes each.
    VECTOR_CLASS<cSaveFileInfo> table;
    cDataFile file;
    // The table starts with its count, 2, followed by the records (1, 5, 6) and (0, 0, 0). If the
    // two old ints weren't skipped, the second record would start at the wrong place.
    file.OpenMemoryRead(ByteBuilder().Int(2).Int(1).Int(5).Int(6).Int(0).Int(0).Int(0).Bytes(), 31, true);
    EXPECT_EQ(ReadTable(table, &file), 1);
    EXPECT_EQ(file.Remaining(), 0u);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table[0].m_vecPartyVal.empty());
}

TEST(SaveFileInfoRecord, DamagedVectorCountIsRefused)
{
    cSaveFileInfo read;
    int nResult = 1;
    // The count says 1000 pairs, or 8000 bytes, but only one pair of 8 bytes follows. The count
    // has to be checked against the data; nResult starts at 1 so that the 0 must come from the
    // read.
    ReadFields(read, ByteBuilder().Int(1).Int(1000).Int(1).Int(2).Bytes(), 262, &nResult);
    EXPECT_EQ(nResult, 0);
}

TEST(SaveFileInfoRecord, ResetKeepsTimeAndCopiesDifferOnTime)
{
    cSaveFileInfo info;
    info.SetFromParty(SomeTime(), PARTY_VALUE_LIST{{5, 6}});
    info.Reset();
    EXPECT_EQ(info.m_bExist, 0);
    EXPECT_TRUE(info.m_vecPartyVal.empty());
    EXPECT_EQ(info.m_stSaveTime.wDay, 17);  // reset leaves the time

    info.SetFromParty(SomeTime(), PARTY_VALUE_LIST{{5, 6}});
    // Copying and assigning differ for this record: a copy constructed from another has the save
    // time, an assigned one doesn't. Code that moves slots about by assignment has to bring the
    // time over itself.
    cSaveFileInfo copied(info);  // the copy constructor takes all three
    EXPECT_EQ(copied.m_stSaveTime.wHour, 21);
    EXPECT_EQ(copied.m_vecPartyVal.size(), 1u);

    cSaveFileInfo assigned;
    assigned = info;  // the record copy takes the stored two
    EXPECT_EQ(assigned.m_bExist, 1);
    EXPECT_EQ(assigned.m_vecPartyVal.size(), 1u);
    // The year is still the 0 of a new record, not the 2024 of info.
    EXPECT_EQ(assigned.m_stSaveTime.wYear, 0);
}

TEST(SaveFileInfoRecord, TableHoldsNinetyNineResetEntries)
{
    // The table is first brought into a wrong state, three entries with one marked as existing, so
    // the reset has to restore both the size and the contents.
    SaveFileInfoTable().resize(3);
    SaveFileInfoTable()[0].m_bExist = 1;
    ResetSaveFileInfoTable();
    ASSERT_EQ(SaveFileInfoTable().size(), 99u);
    for (const cSaveFileInfo& info : SaveFileInfoTable()) {
        EXPECT_EQ(info.m_bExist, 0);
        EXPECT_TRUE(info.m_vecPartyVal.empty());
    }
}

// ---------------------------------------------------------------------------
// Small entries
// ---------------------------------------------------------------------------

TEST(SmallGameRecords, FieldsInOrderAndResetToZero)
{
    cHasSkill skill;
    // Different values in each field show the order in the bytes: list, skill, count.
    skill.m_nSkillList = 3;
    skill.m_nSkill = 4;
    skill.m_nCount = 5;
    EXPECT_EQ(FieldBytes(skill, 262), ByteBuilder().Int(3).Int(4).Int(5).Bytes());
    cActTimeInfo tick;
    tick.m_nTick = 120;
    tick.m_bUsed = 1;
    EXPECT_EQ(FieldBytes(tick, 262), ByteBuilder().Int(120).Int(1).Bytes());
    cHasItem item;
    item.m_nItem = 9;
    item.m_nNum = 2;
    EXPECT_EQ(FieldBytes(item, 262), ByteBuilder().Int(9).Int(2).Bytes());

    skill.Reset();
    EXPECT_EQ(FieldBytes(skill, 262), ByteBuilder().Ints(3, 0).Bytes());
    tick.Reset();
    item.Reset();
    EXPECT_EQ(FieldBytes(tick, 262) + FieldBytes(item, 262), ByteBuilder().Ints(4, 0).Bytes());

    // The reset skill is all zero and differs from this one in the count alone, which is enough to
    // make them unequal. After the assignment they match.
    cHasSkill other;
    other.m_nCount = 1;
    EXPECT_EQ(cSerial::IsEqual(skill, other), 0);
    skill = other;
    EXPECT_EQ(cSerial::IsEqual(skill, other), 1);
}

TEST(SmallGameRecords, StartUpValuesOfTheInstances)
{
    // The 1 belongs to the shared instance and not to the type: a newly made cDlgInitData below
    // has both fields 0.
    EXPECT_EQ(DlgInitData().m_nData1, 1);
    EXPECT_EQ(DlgInitData().m_nData2, 0);
    cDlgInitData fresh;
    EXPECT_EQ(FieldBytes(fresh, 262), ByteBuilder().Ints(2, 0).Bytes());
}

}  // namespace

}  // namespace gamerecords_test
