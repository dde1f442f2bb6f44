// Tests of record and table files: version word, newer and damaged files, and saves that never lose the old file.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <thread>

#include "foundation/tests/serial_test_records.h"
#include "test_support/FileTree.h"

namespace datafile_test {

namespace {

// The version word is a 32-bit number stored low byte first: 0x06 + 0x01 * 256 = 262. Saved record
// and table files start with it, so the expected contents below are this word followed by the
// body.
const std::string VERSION_262 = Bytes({0x06, 0x01, 0x00, 0x00});

// gtest builds a new fixture for each test, so no test sees another's files. m_guard is declared
// first and is therefore built before m_folder and destroyed after it; keep that order when adding
// members.
class DataFileTest : public ::testing::Test
{
protected:
    cPersistenceStateGuard m_guard;
    TempFolder m_folder;
};

// The stored form of a table of cTestItem records (no version word).
std::string ItemTableBody()
{
    // Count 2, then id and text of each record. A stored text length counts the closing zero, so
    // "x" is length 2 with two bytes after it, while an empty text is length 1 with no byte after
    // it. The body is 4 + (4 + 6) + (4 + 4) = 22 bytes.
    return Le32(2) + Le32(1) + Bytes({2, 0, 0, 0, 'x', 0}) + Le32(-3) + Bytes({1, 0, 0, 0});
}

VECTOR_CLASS<cTestItem> ItemTable() { return {cTestItem(1, "x"), cTestItem(-3, "")}; }

TEST_F(DataFileTest, RecordFileIsTheVersionWordAndTheFieldsAndRoundTripsByteForByte)
{
    // The expected bytes are put together by hand and not by a second save, so a change of field
    // order or width that loading and saving share still fails here.
    cTestRecord rec;
    rec.Fill();
    std::string szFile = m_folder.File("Rec.dat");
    ASSERT_EQ(rec.SaveFile(szFile.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + FilledRecordBytes());
    // A save writes to a temporary name beside the target and moves the finished file into place,
    // so nothing may remain under that name afterwards.
    EXPECT_FALSE(FileExists(DataFileTempName(szFile.c_str())));

    cTestRecord loaded;
    ASSERT_EQ(loaded.LoadFile(szFile.c_str()), 1);
    EXPECT_EQ(nFileVersion, 262);
    EXPECT_EQ(cSerial::IsEqual(loaded, rec), 1);
    // Saving the loaded record again shows a field that was lost or altered on the way in, even if
    // IsEqual does not compare it.
    std::string szAgain = m_folder.File("Again.dat");
    ASSERT_EQ(loaded.SaveFile(szAgain.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szAgain), TempFolder::ReadAll(szFile));
}

TEST_F(DataFileTest, TableFileIsTheVersionWordCountAndRecordsAndRoundTripsByteForByte)
{
    VECTOR_CLASS<cTestItem> table = ItemTable();
    std::string szFile = m_folder.File("Table.dat");
    ASSERT_EQ(SaveTableFile(table, szFile.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + ItemTableBody());

    VECTOR_CLASS<cTestItem> loaded;
    ASSERT_EQ(LoadTableFile(loaded, szFile.c_str()), 1);
    ASSERT_EQ(loaded.size(), 2u);
    // The negative id shows that the sign survives the trip through four raw bytes.
    EXPECT_EQ(loaded[1].m_nId, -3);
    std::string szAgain = m_folder.File("Again.dat");
    ASSERT_EQ(SaveTableFile(loaded, szAgain.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szAgain), TempFolder::ReadAll(szFile));
}

TEST_F(DataFileTest, SaveOverALongerFileLeavesNoOldBytes)
{
    std::string szFile = m_folder.File("Rec.dat");
    // Writing over the file in place without cutting it would leave some of the 500 Z bytes behind
    // the new record.
    ASSERT_TRUE(TempFolder::WriteAll(szFile, std::string(500, 'Z')));
    cTestRecord rec;
    rec.Fill();
    ASSERT_EQ(rec.SaveFile(szFile.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + FilledRecordBytes());
}

TEST_F(DataFileTest, TableReadResizesToTheFileCountKeepingOldFieldsOfExistingRecords)
{
    // Records of version 150 lack m_nAdded.
    std::string szOld = Le32(150);
    // In stored order: m_nBase 7, m_sShort 3, an empty name, the nested item (id 1, empty text)
    // and an item count of 0. That makes 22 bytes, with neither m_nDropped nor m_nAdded among
    // them.
    std::string szRecord = Le32(7) + Bytes({3, 0}) + Bytes({1, 0, 0, 0}) + Le32(1) + Bytes({1, 0, 0, 0}) + Le32(0);
    struct Case
    {
        size_t nBefore;
        int nInFile;
    };
    // The three cases shrink a table (5 to 3), grow it (2 to 4) and empty it (3 to 0). Both read
    // modes must give the same result, so a caller can change the mode without changing what old
    // files load as.
    for (TABLE_READ_MODE nMode : {TABLE_READ_COPY, TABLE_READ_IN_PLACE})
        for (Case c : {Case{5, 3}, Case{2, 4}, Case{3, 0}}) {
            SCOPED_TRACE(std::to_string(c.nBefore) + " from " + std::to_string(c.nInFile) + " mode " +
                         std::to_string(nMode));
            std::string szBytes = szOld + Le32(c.nInFile);
            for (int i = 0; i < c.nInFile; ++i)
                szBytes += szRecord;
            std::string szFile = m_folder.File("Old.dat");
            ASSERT_TRUE(TempFolder::WriteAll(szFile, szBytes));
            VECTOR_CLASS<cTestRecord> table(c.nBefore);
            // 1000 differs from the constructor's 77, which tells a record that was kept from one
            // that was built anew. With 2 records before and 4 in the file, records 0 and 1 keep
            // 1000 and records 2 and 3 show 77.
            for (auto& rec : table)
                rec.m_nAdded = 1000;
            ASSERT_EQ(LoadTableFile(table, szFile.c_str(), nMode), 1);
            ASSERT_EQ(table.size(), static_cast<size_t>(c.nInFile));
            for (size_t i = 0; i < table.size(); ++i) {
                EXPECT_EQ(table[i].m_nBase, 7);
                EXPECT_EQ(table[i].m_nAdded, i < c.nBefore ? 1000 : 77);  // appended: constructor's value
            }
        }
}

// A newer file is refused without touching the record; the flag names the reason.
TEST_F(DataFileTest, NewerFileIsRefusedAndSetsTheTooNewFlagUntilTheNextGoodFile)
{
    std::string szGood = m_folder.File("Good.dat");
    cTestRecord source;
    source.Fill();
    ASSERT_EQ(source.SaveFile(szGood.c_str()), 1);

    // The first version is just one above the current 262. The other two are negative when read as
    // signed numbers, and they too must count as newer and not slip through as very old.
    for (const std::string& szVersion : {Le32(263), Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Le32(INT_MIN)}) {
        SCOPED_TRACE(szVersion);
        std::string szNew = m_folder.File("New.dat");
        ASSERT_TRUE(TempFolder::WriteAll(szNew, szVersion + FilledRecordBytes()));
        cTestRecord rec;
        rec.m_szName = "keep";
        cTestRecord before;
        before.CopyFrom(rec);
        // Cleared first, so that the 1 expected below can only come from this load.
        bFileTooNew = 0;
        EXPECT_EQ(rec.LoadFile(szNew.c_str()), 0);
        EXPECT_EQ(bFileTooNew, 1);
        EXPECT_EQ(cSerial::IsEqual(rec, before), 1);
        // A table goes through the same refusal and must keep both of its records.
        VECTOR_CLASS<cTestItem> table = ItemTable();
        EXPECT_EQ(LoadTableFile(table, szNew.c_str()), 0);
        EXPECT_EQ(table.size(), 2u);
        // The file is closed again: it can be deleted at once.
        EXPECT_TRUE(DeleteFileA(szNew.c_str()));

        // A good load clears the flag, so a caller may read it only right after the load it asks
        // about.
        EXPECT_EQ(rec.LoadFile(szGood.c_str()), 1);
        EXPECT_EQ(bFileTooNew, 0);
    }
}

TEST_F(DataFileTest, MissingFileLeavesTheFlagAndTheRecordAlone)
{
    std::string szMissing = m_folder.File("Missing.dat");
    // Both starting values are tried because a load that always cleared the flag, or always set
    // it, would pass with one of them. A caller that wants to tell "missing" from "too new" must
    // clear the flag before loading.
    for (int bFlag : {0, 1}) {
        bFileTooNew = bFlag;
        cTestRecord rec;
        rec.m_nBase = 3;
        EXPECT_EQ(rec.LoadFile(szMissing.c_str()), 0);
        EXPECT_EQ(bFileTooNew, bFlag);
        EXPECT_EQ(rec.m_nBase, 3);
    }
}

TEST_F(DataFileTest, OlderFileIsAcceptedAndSetsTheFileVersion)
{
    std::string szFile = m_folder.File("Old.dat");
    // Version 60 still stores m_nDropped, here 55, between the name and the nested item, and has
    // no m_nAdded. The value must land in its field, and m_nAdded keeps the constructor's 77.
    std::string szRecord = Le32(7) + Bytes({3, 0}) + Bytes({1, 0, 0, 0}) + Le32(55) + Le32(1) + Bytes({1, 0, 0, 0}) +
                           Le32(0);
    ASSERT_TRUE(TempFolder::WriteAll(szFile, Le32(60) + szRecord));
    cTestRecord rec;
    ASSERT_EQ(rec.LoadFile(szFile.c_str()), 1);
    EXPECT_EQ(nFileVersion, 60);
    EXPECT_EQ(rec.m_nDropped, 55);
    EXPECT_EQ(rec.m_nAdded, 77);
}

// Damaged files: every one is refused, and the record or table stays as it was.
struct DamagedCase
{
    const char* szName;
    std::string szBytes;
};

std::string RecordHead() { return VERSION_262 + Le32(1) + Bytes({2, 0}); }  // m_nBase, m_sShort
std::string RecordTailAfterName()
{
    return Le32(9) + Bytes({1, 0, 0, 0});  // nested item
}

// Each case is well formed up to the one fault it is named for, so the refusal comes from that
// fault. A text length of 0 is damage because even an empty text is stored as 1. The INT_MAX cases
// ask that a length or count be checked against the bytes left before it is used.
std::vector<DamagedCase> DamagedRecordFiles()
{
    return {
        {"empty file", ""},
        {"shorter than the version word", Bytes({0x06, 0x01, 0x00})},
        {"version word only", VERSION_262},
        {"text length 0", RecordHead() + Le32(0)},
        {"text length negative", RecordHead() + Le32(-5) + "abc"},
        {"text length beyond the file", RecordHead() + Le32(1000) + Bytes({'a', 'b', 0}) + RecordTailAfterName()},
        {"text length int max", RecordHead() + Le32(INT_MAX) + Bytes({'a', 0})},
        {"vector count negative", RecordHead() + Bytes({1, 0, 0, 0}) + RecordTailAfterName() + Le32(-1)},
        {"vector count int max", RecordHead() + Bytes({1, 0, 0, 0}) + RecordTailAfterName() + Le32(INT_MAX)},
        // Three items need at least 24 bytes (id and empty text each); 20 follow.
        {"vector count beyond the file",
         RecordHead() + Bytes({1, 0, 0, 0}) + RecordTailAfterName() + Le32(3) + Le32(1) + Bytes({1, 0, 0, 0}) +
             Le32(2) + Bytes({1, 0, 0, 0}) + Le32(300)},
    };
}

// Gives a value to a number, a text, a vector and a nested item, so a load that changes one of
// these before it fails is noticed.
cTestRecord RecordBeforeLoad()
{
    cTestRecord rec;
    rec.m_nBase = -7;
    rec.m_szName = "unchanged";
    rec.m_vecItems = {cTestItem(4, "four")};
    rec.m_Nested = cTestItem(6, "six");
    return rec;
}

// Loads into a filled record and compares it with a twin built the same way. The twin is not made
// with CopyFrom, so a fault there cannot hide a change. A damaged file must also leave bFileTooNew
// at 0, or the user would be told the wrong reason.
void ExpectRecordFileRefused(const std::string& szFile)
{
    cTestRecord rec = RecordBeforeLoad();
    cTestRecord before = RecordBeforeLoad();
    EXPECT_EQ(rec.LoadFile(szFile.c_str()), 0);
    EXPECT_EQ(cSerial::IsEqual(rec, before), 1);
    // Looked at directly as well, so that the check does not rest on IsEqual alone.
    EXPECT_EQ(rec.m_szName, "unchanged");
    EXPECT_EQ(bFileTooNew, 0);
}

TEST_F(DataFileTest, DamagedRecordFilesAreRefusedAndLeaveTheRecordAsItWas)
{
    std::string szFile = m_folder.File("Damaged.dat");
    for (const DamagedCase& c : DamagedRecordFiles()) {
        SCOPED_TRACE(c.szName);
        ASSERT_TRUE(TempFolder::WriteAll(szFile, c.szBytes));
        bFileTooNew = 1;  // a refused damaged file is not a newer one
        ExpectRecordFileRefused(szFile);
    }
}

TEST_F(DataFileTest, RecordCutOffAnywhereIsRefused)
{
    std::string szFull = VERSION_262 + FilledRecordBytes();
    std::string szFile = m_folder.File("Cut.dat");
    // Tries each length from 0 to one byte short of the whole file, which puts the cut inside each
    // field as well as between fields. The full file is then accepted, which shows that the last
    // byte alone made the difference.
    for (size_t nLength = 0; nLength < szFull.size(); ++nLength) {
        SCOPED_TRACE(nLength);
        ASSERT_TRUE(TempFolder::WriteAll(szFile, szFull.substr(0, nLength)));
        ExpectRecordFileRefused(szFile);
    }
    ASSERT_TRUE(TempFolder::WriteAll(szFile, szFull));
    cTestRecord rec;
    EXPECT_EQ(rec.LoadFile(szFile.c_str()), 1);
}

TEST_F(DataFileTest, DamagedTableFilesAreRefusedAndLeaveTheTableAsItWas)
{
    // The good file is 4 + 22 = 26 bytes, so the loop below adds 22 cut files of 4 to 25 bytes. In
    // the case of text length 0 the count of 1 passes its check, since 8 bytes follow, and the
    // refusal has to come from the record itself.
    std::string szGood = VERSION_262 + ItemTableBody();
    std::vector<DamagedCase> cases = {
        {"count negative", VERSION_262 + Le32(-1)},
        {"count int max", VERSION_262 + Le32(INT_MAX)},
        {"count beyond the file", VERSION_262 + Le32(3) + Le32(1) + Bytes({1, 0, 0, 0})},
        {"no count", VERSION_262},
        {"text length 0 in a record", VERSION_262 + Le32(1) + Le32(1) + Le32(0)},
    };
    for (size_t nLength = 4; nLength < szGood.size(); ++nLength)
        cases.push_back({"cut off", szGood.substr(0, nLength)});

    std::string szFile = m_folder.File("Table.dat");
    // Reading in place must also give the old table back on failure, although some records may
    // already have been read when the fault is met, as with a file cut in its second record.
    for (TABLE_READ_MODE nMode : {TABLE_READ_COPY, TABLE_READ_IN_PLACE})
        for (const DamagedCase& c : cases) {
            // The byte count is part of the trace because all the cut files share one name.
            SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(c.szBytes.size()) + " mode " +
                         std::to_string(nMode));
            ASSERT_TRUE(TempFolder::WriteAll(szFile, c.szBytes));
            VECTOR_CLASS<cTestItem> table = {cTestItem(8, "eight")};
            EXPECT_EQ(LoadTableFile(table, szFile.c_str(), nMode), 0);
            ASSERT_EQ(table.size(), 1u);
            EXPECT_EQ(table[0].m_nId, 8);
            EXPECT_EQ(table[0].m_szText, "eight");
        }
}

// The count check holds a count against the bytes left divided by the
// smallest stored record: a cTestItem takes at least 8 bytes (its id and the
// length of an empty text).
TEST_F(DataFileTest, CountIsHeldAgainstBytesLeftDividedByTheSmallestRecord)
{
    // The smallest stored size is worked out for the version of a file, so an empty memory file of
    // version 262 is enough to ask. The 8 is 4 bytes of id and 4 of text length; a new stored
    // field in cTestItem changes it and the cases below.
    cDataFile probe;
    probe.OpenMemoryRead(std::string(), 262, false);
    ASSERT_EQ(serial_detail::MinElementBytes<cTestItem>(&probe), 8u);

    struct Case
    {
        int32_t nCount;
        size_t nBytesLeft;
        size_t nMinBytes;
        bool bAccepted;
    };
    // The division drops the remainder: 23 / 8 = 2 refuses a count of 3, and 24 / 8 = 3 accepts
    // it. A count of 0 passes with nothing left, and a size of 1 compares the count with the bytes
    // themselves.
    const Case aCases[] = {
        {3, 8, 8, false},   // three records cannot fit in 8 bytes
        {2, 8, 8, false},
        {1, 8, 8, true},    // exactly bytes / size
        {2, 16, 8, true},
        {3, 23, 8, false},
        {3, 24, 8, true},
        {0, 0, 8, true},
        {1, 7, 8, false},
        {5, 5, 1, true},
        {6, 5, 1, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nCount) + " records in " + std::to_string(c.nBytesLeft) + " bytes");
        cDataFile file;
        // The count comes first, so exactly nBytesLeft bytes remain once it is read. What the
        // filler bytes hold does not matter to the check.
        file.OpenMemoryRead(Le32(c.nCount) + std::string(c.nBytesLeft, '\x01'), 262, false);
        // A value no case uses as its count: it must still be there after a refusal, which shows
        // that the output is written only for an accepted count.
        int32_t nCount = -99;
        EXPECT_EQ(DataFileReadCount(&file, c.nMinBytes, &nCount), c.bAccepted ? 1 : 0);
        EXPECT_EQ(file.IsDamaged(), !c.bAccepted);
        EXPECT_EQ(nCount, c.bAccepted ? c.nCount : -99);
    }
}

TEST_F(DataFileTest, TableCountOfMoreRecordsThanTheBytesLeftHoldIsRefusedBeforeAnyRecordIsRead)
{
    std::string szFile = m_folder.File("Table.dat");
    // A count of 3 and 8 bytes: one record's worth.
    ASSERT_TRUE(TempFolder::WriteAll(szFile, VERSION_262 + Le32(3) + Le32(1) + Bytes({1, 0, 0, 0})));
    VECTOR_CLASS<cTestItem> table = {cTestItem(8, "eight")};
    // Opened and read in two steps, not through LoadTableFile, so that the read position can be
    // looked at after the refusal.
    cDataFile file;
    ASSERT_EQ(OpenDataFile(file, szFile.c_str()), 1);
    EXPECT_EQ(ReadTable(table, &file), 0);
    // Refused at the count: nothing of the first record was read.
    EXPECT_EQ(file.Remaining(), 8u);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].m_nId, 8);

    // Exactly bytes / size: one record in 8 bytes is read.
    ASSERT_TRUE(TempFolder::WriteAll(szFile, VERSION_262 + Le32(1) + Le32(1) + Bytes({1, 0, 0, 0})));
    EXPECT_EQ(LoadTableFile(table, szFile.c_str()), 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].m_nId, 1);
}

// Saving never loses the old file.
TEST_F(DataFileTest, FailedWriteAtAnyPointLeavesTheOldFileAndAnswersZero)
{
    std::string szFile = m_folder.File("Rec.dat");
    cTestRecord old;
    old.m_szName = "old";
    ASSERT_EQ(old.SaveFile(szFile.c_str()), 1);
    std::string szOldBytes = TempFolder::ReadAll(szFile);

    cTestRecord rec;
    rec.Fill();
    // The limit counts the version word too, hence the 4. A limit of nFull - 1 must fail and a
    // limit of exactly nFull must succeed.
    size_t nFull = 4 + FilledRecordBytes().size();
    for (size_t nLimit = 0; nLimit < nFull; ++nLimit) {
        SCOPED_TRACE(nLimit);
        SetDataFileWriteLimit(static_cast<int64_t>(nLimit));
        EXPECT_EQ(rec.SaveFile(szFile.c_str()), 0);
        // Checked after each limit and not once at the end, so the trace names the first limit at
        // which the old file was harmed.
        EXPECT_EQ(TempFolder::ReadAll(szFile), szOldBytes);
        EXPECT_FALSE(FileExists(DataFileTempName(szFile.c_str())));
    }
    SetDataFileWriteLimit(static_cast<int64_t>(nFull));
    EXPECT_EQ(rec.SaveFile(szFile.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + FilledRecordBytes());
}

TEST_F(DataFileTest, FailedTableSaveLeavesTheOldFile)
{
    std::string szFile = m_folder.File("Table.dat");
    VECTOR_CLASS<cTestItem> table = ItemTable();
    ASSERT_EQ(SaveTableFile(table, szFile.c_str()), 1);
    table.push_back(cTestItem(9, "nine"));
    // Version word, count and first record take 4 + 4 + 10 = 18 bytes, so writing stops inside the
    // id of the second record.
    SetDataFileWriteLimit(20);
    EXPECT_EQ(SaveTableFile(table, szFile.c_str()), 0);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + ItemTableBody());
}

TEST_F(DataFileTest, SaveThatCannotCreateOrReplaceAnswersZero)
{
    cTestRecord rec;
    // Four targets that cannot be saved to: a file in a folder that does not exist, an empty name,
    // a name taken by a folder, and a read-only file. The last one must also keep its bytes and
    // leave no temporary file.
    EXPECT_EQ(rec.SaveFile(m_folder.File("NoSuchFolder\\Rec.dat").c_str()), 0);
    EXPECT_EQ(rec.SaveFile(""), 0);

    std::string szFolder = m_folder.File("Folder.dat");
    ASSERT_TRUE(CreateDirectoryA(szFolder.c_str(), nullptr));
    EXPECT_EQ(rec.SaveFile(szFolder.c_str()), 0);
    RemoveDirectoryA(szFolder.c_str());

    std::string szFile = m_folder.File("ReadOnly.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "old"));
    ASSERT_TRUE(SetFileAttributesA(szFile.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(rec.SaveFile(szFile.c_str()), 0);
    EXPECT_EQ(TempFolder::ReadAll(szFile), "old");
    EXPECT_FALSE(FileExists(DataFileTempName(szFile.c_str())));
}

TEST_F(DataFileTest, SaveWaitsForAReaderThatHoldsTheFileForAMoment)
{
    std::string szFile = m_folder.File("Shared.dat");
    cTestRecord old;
    ASSERT_EQ(old.SaveFile(szFile.c_str()), 1);

    cDataFile reader;
    ASSERT_EQ(OpenDataFile(reader, szFile.c_str()), 1);
    cTestRecord readBack;
    // The old record is read before the save starts, so readBack must equal it whatever the save
    // does to the file afterwards.
    readBack.Load(&reader);
    // The reader is let go after 150 ms on another thread, because SaveFile blocks this one while
    // it waits. The lambda holds reader by reference, so the thread must be joined before reader
    // goes out of scope.
    std::thread closer([&reader] {
        Sleep(150);
        CloseDataFile(reader);
    });
    cTestRecord rec;
    rec.Fill();
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
    // joined, which ends the whole test program.
    EXPECT_EQ(rec.SaveFile(szFile.c_str()), 1);
    closer.join();
    EXPECT_EQ(cSerial::IsEqual(readBack, old), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + FilledRecordBytes());
}

TEST_F(DataFileTest, SaveGivesUpOnAFileThatStaysOpenAndKeepsIt)
{
    std::string szFile = m_folder.File("Held.dat");
    cTestRecord old;
    ASSERT_EQ(old.SaveFile(szFile.c_str()), 1);
    std::string szOldBytes = TempFolder::ReadAll(szFile);

    cDataFile reader;
    ASSERT_EQ(OpenDataFile(reader, szFile.c_str()), 1);
    cTestRecord rec;
    rec.Fill();
    // The reader is closed only after SaveFile returns, on this same thread, so waiting cannot
    // help and the save has to come to an end by itself. Either answer is accepted, as long as the
    // file's contents match it.
    int nResult = rec.SaveFile(szFile.c_str());
    CloseDataFile(reader);
    // Where the platform lets a rename replace an open file the save succeeds.
    EXPECT_EQ(TempFolder::ReadAll(szFile), nResult ? VERSION_262 + FilledRecordBytes() : szOldBytes);
    EXPECT_FALSE(FileExists(DataFileTempName(szFile.c_str())));
}

// A file the program went on without goes beside itself, under the name
// given when it was marked, before the first save replaces it; later saves
// replace as usual.
TEST_F(DataFileTest, AnUnreadFileIsMovedToItsKeptNameByTheFirstSaveOverIt)
{
    const std::string szFile = m_folder.File("Table.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "cut"));
    // The first name is taken: the next one is used.
    ASSERT_TRUE(TempFolder::WriteAll(szFile + ".unread", "older"));
    std::string szKept;
    // Marking only picks a free name and remembers it; the file stays where it is until a save
    // replaces it.
    ASSERT_EQ(KeepUnreadFile(szFile.c_str(), szKept), 1);
    EXPECT_EQ(szKept, szFile + ".unread2");
    EXPECT_TRUE(IsKeptUnreadFile(szFile.c_str()));

    VECTOR_CLASS<cTestItem> table = ItemTable();
    ASSERT_EQ(SaveTableFile(table, szFile.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), VERSION_262 + ItemTableBody());
    EXPECT_EQ(TempFolder::ReadAll(szFile + ".unread2"), "cut");
    EXPECT_EQ(TempFolder::ReadAll(szFile + ".unread"), "older");
    EXPECT_FALSE(IsKeptUnreadFile(szFile.c_str()));

    // The first save used up the mark, so this one replaces the file as usual. Otherwise the table
    // just saved would be moved aside as unread, here as ".unread3".
    ASSERT_EQ(SaveTableFile(table, szFile.c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile + ".unread2"), "cut");
    EXPECT_FALSE(FileExists(szFile + ".unread3"));

    // Nothing to keep where there is no file.
    EXPECT_EQ(KeepUnreadFile(m_folder.File("None.dat").c_str(), szKept), 0);
    // The name is emptied on failure, so a caller does not go on with the one from the call
    // before.
    EXPECT_EQ(szKept, "");
    ForgetUnreadFiles();
}

TEST_F(DataFileTest, UnclosedWriteIsDiscarded)
{
    std::string szFile = m_folder.File("Rec.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "old"));
    {
        // Only Close puts the written file in place. When the object goes out of scope without it,
        // the temporary file is dropped and the old file stays, which is what protects a caller
        // that returns early.
        cDataFile file;
        ASSERT_EQ(CreateDataFile(file, szFile.c_str()), 1);
        int32_t n = 1;
        file.Write(&n, 4);
    }
    EXPECT_EQ(TempFolder::ReadAll(szFile), "old");
    EXPECT_FALSE(FileExists(DataFileTempName(szFile.c_str())));
}

TEST_F(DataFileTest, HandleWrappersReportShortReads)
{
    std::string szFile = m_folder.File("Raw.bin");
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "abc"));
    HANDLE h = INVALID_HANDLE_VALUE;
    ASSERT_EQ(OpenFileRead(&h, szFile.c_str()), 1);
    char buf[4] = {};
    // Two of the three bytes are taken here. The next read asks for two and gets one, which counts
    // as a failure and not as a partial success.
    EXPECT_EQ(ReadBytes(h, buf, 2), 1);
    EXPECT_EQ(ReadBytesH(&h, buf, 2), 0);  // one byte left
    EXPECT_EQ(CloseFileHandle(&h), 1);
    // Closing resets the caller's handle, so it cannot be used or closed a second time by mistake.
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenFileRead(&h, m_folder.File("None.bin").c_str()), 0);
}

}  // namespace

namespace {

TEST_F(DataFileTest, WholeFileReadRefusesAFileAboveTheLimitWithoutReadingIt)
{
    const std::string szFile = m_folder.File("Whole.txt");
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "abcdef"));
    std::string szBytes = "old";
    // The limit is inclusive: six bytes pass a limit of 6 and fail a limit of 5. The buffer is
    // emptied on refusal, so old contents are not taken for the file's.
    EXPECT_EQ(ReadWholeFile(szFile.c_str(), szBytes, 6), 1);
    EXPECT_EQ(szBytes, "abcdef");
    EXPECT_EQ(ReadWholeFile(szFile.c_str(), szBytes, 5), WHOLE_FILE_TOO_LARGE);
    EXPECT_EQ(szBytes, "");
    EXPECT_EQ(ReadWholeFile(m_folder.File("None.txt").c_str(), szBytes, 6), 0);
}

TEST_F(DataFileTest, WholeFileWriteReplacesOnlyWhenAskedAndNeverLeavesAPartialFile)
{
    const std::string szFile = m_folder.File("Whole.txt");
    // The last argument says whether an existing file may be replaced. With 0 the first write
    // succeeds because nothing is there, and the second is refused and changes nothing.
    EXPECT_EQ(WriteWholeFile(szFile.c_str(), "first", 0), 1);
    EXPECT_EQ(WriteWholeFile(szFile.c_str(), "second", 0), 0);
    EXPECT_EQ(TempFolder::ReadAll(szFile), "first");
    EXPECT_EQ(WriteWholeFile(szFile.c_str(), "third", 1), 1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), "third");
    // "fourth" has six bytes, so the write stops halfway and the old "third" must survive.
    SetDataFileWriteLimit(3);
    EXPECT_EQ(WriteWholeFile(szFile.c_str(), "fourth", 1), 0);
    SetDataFileWriteLimit(-1);
    EXPECT_EQ(TempFolder::ReadAll(szFile), "third");
    // Only the target is left in the folder: no temporary file.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(m_folder.File("*.tmp").c_str(), &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
}


// ---------------------------------------------------------------------------
// File sets: the files of one command, all or none
// ---------------------------------------------------------------------------

// The three files of the set: two that exist with old bytes and one that is new.
const char* const SET_FILES[] = {"One.dat", "Two.dat", "Three.dat"};
// The new file is the middle one, so a failure at the last file makes the set undo both kinds of
// step: put old bytes back for the first file and delete the second.
constexpr int SET_NEW_FILE = 1;

// The first two kinds already show while a file is being saved, so SaveFile answers 0 and the set
// counts as failed before Commit. SET_RENAME shows only inside Commit, after all three files were
// written in full.
enum SET_FAILURE
{
    SET_READ_ONLY,    // the target cannot be replaced
    SET_WRITE_LIMIT,  // the disk fills up while the file is written
    SET_RENAME,       // the finished file cannot be put in place
};

struct FILE_SET_CASE
{
    const char* pszName;
    SET_FAILURE nFailure;
    int nFile;  // index into SET_FILES
};

// gtest finds this by the type of its argument and uses it to print a failing case. It must stay
// in the namespace of FILE_SET_CASE, or gtest prints the raw bytes of the struct.
void PrintTo(const FILE_SET_CASE& c, std::ostream* os) { *os << c.pszName; }

class DataFileSetTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            if (i != SET_NEW_FILE) {
                ASSERT_TRUE(TempFolder::WriteAll(Path(i), std::string("old ") + SET_FILES[i]));
            }
        }
        // Taken once the old files exist and before a set is opened, so it holds two files.
        // Comparing whole trees with it also catches files left behind under names the test does
        // not know.
        m_Before = ReadTree(m_folder.Path());
        m_Record.Fill();
    }
    void TearDown() override
    {
        // Runs before m_folder is destroyed; Windows does not delete a read-only file. The call
        // fails for a file that does not exist, and that result is ignored on purpose.
        for (int i = 0; i < 3; ++i)
            SetFileAttributesA(Path(i).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::string Path(int i) const { return m_folder.File(SET_FILES[i]); }
    // Writes the three files in order; the count of those written in full.
    int WriteAll()
    {
        int nWritten = 0;
        // Goes on after a failed file, as a command saving several files would. With one failure
        // the sum is 2, and the set alone has to remember that something went wrong.
        for (int i = 0; i < 3; ++i)
            nWritten += m_Record.SaveFile(Path(i).c_str());
        return nWritten;
    }

    cTestRecord m_Record;
    std::map<std::string, std::string> m_Before;
};

class DataFileSetFailure : public DataFileSetTest, public ::testing::WithParamInterface<FILE_SET_CASE>
{
};

// Whichever file fails, and however, the folder holds exactly what it held:
// no file replaced, none left behind, the new file not made.
TEST_P(DataFileSetFailure, LeavesTheFolderAsItWas)
{
    const FILE_SET_CASE& c = GetParam();
    const std::string szFailing = Path(c.nFile);
    if (c.nFailure == SET_READ_ONLY)
        ASSERT_TRUE(SetFileAttributesA(szFailing.c_str(), FILE_ATTRIBUTE_READONLY));
    else if (c.nFailure == SET_WRITE_LIMIT)
        SetDataFileWriteLimit(6, szFailing.c_str());
    else
        SetDataFileRenameFailure(szFailing.c_str());
    {
        // The set is not passed to the saves: while it exists, SaveFile joins it by itself. It
        // must therefore be created before the first save it is to cover.
        cDataFileSet files;
        EXPECT_EQ(WriteAll(), c.nFailure == SET_RENAME ? 3 : 2);
        EXPECT_EQ(files.HasFailed(), c.nFailure != SET_RENAME);
        EXPECT_EQ(files.Commit(), 0);
        // Names a file only when placing failed. After a failed write nothing was being placed, so
        // it stays empty.
        EXPECT_EQ(files.UnplacedFile(), c.nFailure == SET_RENAME ? szFailing : std::string());
    }
    SetFileAttributesA(szFailing.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadTree(m_folder.Path()), m_Before);
}

// Placing is made to fail at each position, since each needs a different amount of undoing. The
// final function turns pszName into part of the test's name, so the names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EachFileInTurn, DataFileSetFailure,
    ::testing::Values(FILE_SET_CASE{"FirstReadOnly", SET_READ_ONLY, 0},
                      FILE_SET_CASE{"LastReadOnly", SET_READ_ONLY, 2},
                      FILE_SET_CASE{"FirstFull", SET_WRITE_LIMIT, 0}, FILE_SET_CASE{"NewFull", SET_WRITE_LIMIT, 1},
                      FILE_SET_CASE{"LastFull", SET_WRITE_LIMIT, 2},
                      FILE_SET_CASE{"FirstNotPlaced", SET_RENAME, 0},
                      // The first file was replaced already and gets its old bytes back.
                      FILE_SET_CASE{"NewNotPlaced", SET_RENAME, 1},
                      // Both earlier files were placed: the old one is put back, the new one goes.
                      FILE_SET_CASE{"LastNotPlaced", SET_RENAME, 2}),
    [](const ::testing::TestParamInfo<FILE_SET_CASE>& info) { return std::string(info.param.pszName); });

TEST_F(DataFileSetTest, NothingIsReplacedBeforeTheCommitWhichPlacesEveryFile)
{
    cDataFileSet files;
    ASSERT_EQ(WriteAll(), 3);
    // The new file reads as empty because it does not exist yet; the other two still hold their
    // old bytes although all three saves answered 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TempFolder::ReadAll(Path(i)), i == SET_NEW_FILE ? "" : std::string("old ") + SET_FILES[i]) << i;
    ASSERT_EQ(files.Commit(), 1);
    EXPECT_TRUE(files.UnplacedFile().empty());
    std::map<std::string, std::string> expected;
    for (const char* pszName : SET_FILES)
        expected[pszName] = VERSION_262 + FilledRecordBytes();
    // Exactly three entries: temporary files, old copies or a journal left by the commit would
    // make the trees differ.
    EXPECT_EQ(ReadTree(m_folder.Path()), expected);

    // After the commit a save stands on its own again.
    cTestRecord other;
    // The set object is still alive here, so it is the commit that ends its hold on saves and not
    // its destructor. The record is not filled, which is why its bytes must differ.
    ASSERT_EQ(other.SaveFile(Path(0).c_str()), 1);
    EXPECT_NE(TempFolder::ReadAll(Path(0)), VERSION_262 + FilledRecordBytes());
}

TEST_F(DataFileSetTest, ASetEndedWithoutACommitReplacesNothing)
{
    {
        cDataFileSet files;
        ASSERT_EQ(WriteAll(), 3);
    }
    EXPECT_EQ(ReadTree(m_folder.Path()), m_Before);
}

// A file its command could not even name is a file not written: the others wait.
TEST_F(DataFileSetTest, AFileWithoutANameKeepsTheSetFromBeingPlaced)
{
    cDataFileSet files;
    ASSERT_EQ(WriteAll(), 3);
    cDataFile unnamed;
    // The failed call names no file, yet it marks the open set as failed. Commit then answers 0
    // although the three named files were written in full.
    EXPECT_EQ(CreateDataFile(unnamed, nullptr), 0);
    EXPECT_EQ(files.Commit(), 0);
    // Compared while the set still exists, so Commit itself must have cleaned up and not left that
    // to the destructor.
    EXPECT_EQ(ReadTree(m_folder.Path()), m_Before);
}

TEST_F(DataFileSetTest, ASetOpenedInsideAnotherIsPlacedByTheOuterCommit)
{
    cDataFileSet outer;
    {
        cDataFileSet inner;
        ASSERT_EQ(m_Record.SaveFile(Path(0).c_str()), 1);
        // An inner commit answers 1 but only hands its files on. A function that opens its own set
        // can so be used inside a larger command without placing its part early.
        EXPECT_EQ(inner.Commit(), 1);
    }
    EXPECT_EQ(TempFolder::ReadAll(Path(0)), "old One.dat");
    ASSERT_EQ(m_Record.SaveFile(Path(2).c_str()), 1);
    // Failing the outer set's second file shows that the first one, saved under the inner set, is
    // taken back with it.
    SetDataFileRenameFailure(Path(2).c_str());
    EXPECT_EQ(outer.Commit(), 0);
    EXPECT_EQ(ReadTree(m_folder.Path()), m_Before);
}

// An unread file is kept under its name only by a set that is put in place;
// a set that fails leaves it where it was, still to be kept.
TEST_F(DataFileSetTest, AnUnreadFileGoesToItsKeptNameOnlyWhenTheSetIsPlaced)
{
    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(Path(0).c_str(), szKept), 1);
    // The last file fails, so the first has had its turn by then, and its move to the kept name
    // must be undone as well.
    SetDataFileRenameFailure(Path(2).c_str());
    {
        cDataFileSet files;
        ASSERT_EQ(WriteAll(), 3);
        EXPECT_EQ(files.Commit(), 0);
    }
    EXPECT_EQ(ReadTree(m_folder.Path()), m_Before);
    // The mark outlives the failed set, so the retry below moves the file to the same szKept that
    // was given at the start.
    EXPECT_TRUE(IsKeptUnreadFile(Path(0).c_str()));

    // The forced failure stays set until it is cleared, and without this the second commit would
    // fail like the first.
    SetDataFileRenameFailure(nullptr);
    {
        cDataFileSet files;
        ASSERT_EQ(WriteAll(), 3);
        EXPECT_EQ(files.Commit(), 1);
    }
    EXPECT_EQ(TempFolder::ReadAll(szKept), "old One.dat");
    EXPECT_EQ(TempFolder::ReadAll(Path(0)), VERSION_262 + FilledRecordBytes());
    EXPECT_FALSE(IsKeptUnreadFile(Path(0).c_str()));
    ForgetUnreadFiles();
}

// The write limit of one file leaves the others alone.
TEST_F(DataFileTest, AWriteLimitOnOneFileLimitsThatFileOnly)
{
    cTestRecord rec;
    rec.Fill();
    // Both ways of writing obey the limit, records and whole files alike: the eight bytes written
    // to Limited.dat fail at six, and the same eight go into Free.txt.
    SetDataFileWriteLimit(6, m_folder.File("Limited.dat").c_str());
    EXPECT_EQ(rec.SaveFile(m_folder.File("Free.dat").c_str()), 1);
    EXPECT_EQ(rec.SaveFile(m_folder.File("Limited.dat").c_str()), 0);
    EXPECT_EQ(WriteWholeFile(m_folder.File("Free.txt").c_str(), "abcdefgh", 1), 1);
    EXPECT_EQ(WriteWholeFile(m_folder.File("Limited.dat").c_str(), "abcdefgh", 1), 0);
}

TEST_F(DataFileTest, ASaveWhosePlacingFailsKeepsTheOldFile)
{
    const std::string szFile = m_folder.File("Rec.dat");
    ASSERT_TRUE(TempFolder::WriteAll(szFile, "old"));
    SetDataFileRenameFailure(szFile.c_str());
    cTestRecord rec;
    EXPECT_EQ(rec.SaveFile(szFile.c_str()), 0);
    // Outside a set the same rule holds for a single save. The tree must contain Rec.dat alone, so
    // the finished temporary file has to be removed when it cannot be placed.
    EXPECT_EQ(ReadTree(m_folder.Path()), (std::map<std::string, std::string>{{"Rec.dat", "old"}}));
}

}  // namespace

}  // namespace datafile_test
