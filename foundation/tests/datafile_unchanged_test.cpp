// Tests of saves that leave a file alone when its bytes would not change: the file keeps its time, and a set of only the changed files is placed, cut short and finished as any set.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/serial_test_records.h"
#include "test_support/FileTree.h"

namespace datafile_unchanged_test {

namespace {

const std::string VERSION_262 = Bytes({0x06, 0x01, 0x00, 0x00});

const char* const TARGETS[3] = {"data\\One.dat", "data\\Two.dat", "data\\Three.dat"};

std::string Body(const std::string& szTag, int i) { return szTag + " " + TARGETS[i]; }

// A time long past, so that any write shows.
const FILETIME OLD_TIME = {0x12345678u, 0x01c00000u};

ULONGLONG TimeOf(const char* szName)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(szName, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

bool SetOldTime(const char* szName)
{
    HANDLE hFile = CreateFileA(szName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const bool bSet = SetFileTime(hFile, nullptr, nullptr, &OLD_TIME) != 0;
    CloseHandle(hFile);
    return bSet;
}

const ULONGLONG OLD_TICKS = (static_cast<ULONGLONG>(OLD_TIME.dwHighDateTime) << 32) | OLD_TIME.dwLowDateTime;

// A project folder in a scratch folder, as the current folder, whose three
// files hold "old <name>" and carry a time long past.
class UnchangedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recovery's report line goes beside the project, not into it.
        ASSERT_TRUE(CreateReportFile(m_Logs.File("report.txt").c_str()));
        ASSERT_TRUE(m_Current.Enter(m_Folder.Path()));
        ASSERT_TRUE(CreateDirectoryA("data", nullptr));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(TempFolder::WriteAll(TARGETS[i], VERSION_262 + Body("old", i)));
            ASSERT_TRUE(SetOldTime(TARGETS[i]));
        }
    }
    void TearDown() override
    {
        SetDataFileSetStop(0);
        m_Current.Leave();
    }
    // Writes file i with the body "<szTag> <name>": Close's result.
    static int WriteOne(int i, const std::string& szTag)
    {
        cDataFile file;
        if (!CreateDataFile(file, TARGETS[i]))
            return 0;
        const std::string szBody = Body(szTag, i);
        file.Write(szBody.data(), szBody.size());
        return file.Close();
    }
    // The three files written in one set while unchanged files are kept,
    // files 0 and 2 with the given tags and file 1 as it is: Commit's result.
    static int WriteSet(const std::string& szFirst, const std::string& szLast)
    {
        cDataFileSet files;
        cUnchangedFilesKept unchanged;
        if (!WriteOne(0, szFirst) || !WriteOne(1, "old") || !WriteOne(2, szLast))
            return 0;
        return files.Commit();
    }
    std::map<std::string, std::string> Tree(const std::string& szFirst, const std::string& szLast) const
    {
        return {{TARGETS[0], VERSION_262 + Body(szFirst, 0)},
                {TARGETS[1], VERSION_262 + Body("old", 1)},
                {TARGETS[2], VERSION_262 + Body(szLast, 2)}};
    }

    cPersistenceStateGuard m_Guard;
    TempFolder m_Logs;
    TempFolder m_Folder;
    CurrentFolder m_Current;
};

// ---------------------------------------------------------------------------
// A file on its own
// ---------------------------------------------------------------------------

TEST_F(UnchangedTest, AFileWhoseBytesWouldNotChangeIsLeftAloneTimeAndAll)
{
    cUnchangedFilesKept unchanged;
    EXPECT_EQ(WriteOne(0, "old"), 1);
    EXPECT_EQ(TimeOf(TARGETS[0]), OLD_TICKS);
    EXPECT_FALSE(FileExists(DataFileTempName(TARGETS[0])));
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), VERSION_262 + Body("old", 0));
}

struct CHANGE_CASE
{
    const char* szName;
    const char* szTag;  // the body written: "<tag> <name>"
};

void PrintTo(const CHANGE_CASE& c, std::ostream* os) { *os << c.szName; }

class ChangedFile : public UnchangedTest, public ::testing::WithParamInterface<CHANGE_CASE>
{
};

// Other bytes of the same length, a longer file and a shorter one: each is written.
TEST_P(ChangedFile, IsWrittenAsEver)
{
    cUnchangedFilesKept unchanged;
    EXPECT_EQ(WriteOne(0, GetParam().szTag), 1);
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), VERSION_262 + Body(GetParam().szTag, 0));
    EXPECT_NE(TimeOf(TARGETS[0]), OLD_TICKS);
    EXPECT_FALSE(FileExists(DataFileTempName(TARGETS[0])));
}

INSTANTIATE_TEST_SUITE_P(OtherBytes, ChangedFile,
                         ::testing::Values(CHANGE_CASE{"SameLength", "new"}, CHANGE_CASE{"Longer", "older"},
                                           CHANGE_CASE{"Shorter", "ol"}),
                         [](const ::testing::TestParamInfo<CHANGE_CASE>& info) { return std::string(info.param.szName); });

TEST_F(UnchangedTest, WithoutTheScopeTheSameBytesAreWrittenAgain)
{
    EXPECT_EQ(WriteOne(0, "old"), 1);
    EXPECT_NE(TimeOf(TARGETS[0]), OLD_TICKS);
}

// When in doubt the file is written: a target that cannot be read back, one kept aside unread.
TEST_F(UnchangedTest, ATargetThatCannotBeComparedIsWritten)
{
    cUnchangedFilesKept unchanged;
    HANDLE hHeld = CreateFileA(TARGETS[0], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    // Held with no sharing: it cannot be read back, so the save tries to
    // replace it, which fails while it is held.
    EXPECT_EQ(WriteOne(0, "old"), 0);
    CloseHandle(hHeld);

    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(TARGETS[1], szKept), 1);
    EXPECT_EQ(WriteOne(1, "old"), 1);
    EXPECT_EQ(TempFolder::ReadAll(szKept), VERSION_262 + Body("old", 1));
    EXPECT_NE(TimeOf(TARGETS[1]), OLD_TICKS);
    ForgetUnreadFiles();
}

// ---------------------------------------------------------------------------
// A set of only the changed files
// ---------------------------------------------------------------------------

TEST_F(UnchangedTest, ASetPlacesOnlyTheChangedFiles)
{
    ASSERT_EQ(WriteSet("new", "new"), 1);
    EXPECT_EQ(ReadTree(m_Folder.Path()), Tree("new", "new"));
    EXPECT_EQ(TimeOf(TARGETS[1]), OLD_TICKS);
    EXPECT_NE(TimeOf(TARGETS[0]), OLD_TICKS);
    EXPECT_NE(TimeOf(TARGETS[2]), OLD_TICKS);
}

TEST_F(UnchangedTest, ASetOfNothingChangedTouchesNothing)
{
    ASSERT_EQ(WriteSet("old", "old"), 1);
    EXPECT_EQ(ReadTree(m_Folder.Path()), Tree("old", "old"));
    for (const char* szTarget : TARGETS)
        EXPECT_EQ(TimeOf(szTarget), OLD_TICKS) << szTarget;
}

// The program ended after the first changed file was placed: the journal
// names the changed files only, and the next start finishes them.
TEST_F(UnchangedTest, ASetOfTheChangedFilesCutShortIsFinishedAtTheNextStart)
{
    SetDataFileSetStop(1);
    ASSERT_EQ(WriteSet("new", "new"), 0);
    SetDataFileSetStop(0);
    const std::string szJournal = TempFolder::ReadAll(DATA_FILE_SET_JOURNAL);
    EXPECT_NE(szJournal.find(TARGETS[0]), std::string::npos);
    EXPECT_NE(szJournal.find(TARGETS[2]), std::string::npos);
    EXPECT_EQ(szJournal.find(TARGETS[1]), std::string::npos);

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    EXPECT_EQ(ReadTree(m_Folder.Path()), Tree("new", "new"));
    EXPECT_EQ(TimeOf(TARGETS[1]), OLD_TICKS);
}

}  // namespace

}  // namespace datafile_unchanged_test
