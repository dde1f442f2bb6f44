// Tests of a set's journal: a set cut short while its files are put in place is finished at the next start, a failed set's put-back too, and a damaged journal or one that names files outside the project folder is refused without touching any file.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/serial_test_records.h"
#include "test_support/FileTree.h"

namespace datafile_journal_test {

namespace {

const std::string VERSION_262 = Bytes({0x06, 0x01, 0x00, 0x00});

// The set's three files: one that exists, a new one, a stage in a subfolder.
const char* const TARGETS[3] = {"data\\One.dat", "data\\Two.dat", "data\\stg\\Three.stg2"};
constexpr int NEW_FILE = 1;

const std::string OUTSIDE_BYTES = "outside";

std::string OldBytes(int i) { return std::string("old ") + TARGETS[i]; }
std::string NewBody(int i) { return std::string("new ") + TARGETS[i]; }
std::string NewBytes(int i) { return VERSION_262 + NewBody(i); }

// The journal's form as the header gives it, built here on its own.
struct ENTRY
{
    std::string szTarget;
    std::string szTemp;
    std::string szOldCopy;
    int32_t nKept = 0;
};

uint32_t Fnv1a(const std::string& szBytes)
{
    uint32_t nSum = 2166136261u;
    for (unsigned char c : szBytes) {
        nSum ^= c;
        nSum *= 16777619u;
    }
    return nSum;
}

std::string WithSum(const std::string& szFields) { return szFields + Le32(Fnv1a(szFields)); }

std::string Text(const std::string& sz) { return Le32(static_cast<uint32_t>(sz.size())) + sz; }

std::string JournalFields(int32_t nStep, int32_t nPlaced, const std::vector<ENTRY>& vEntries)
{
    std::string sz = "V2SJ" + Le32(1) + Le32(static_cast<uint32_t>(nStep)) + Le32(static_cast<uint32_t>(nPlaced)) +
                     Le32(static_cast<uint32_t>(vEntries.size()));
    for (const ENTRY& e : vEntries)
        sz += Text(e.szTarget) + Text(e.szTemp) + Text(e.szOldCopy) + Le32(static_cast<uint32_t>(e.nKept));
    return sz;
}

std::string Journal(int32_t nStep, int32_t nPlaced, const std::vector<ENTRY>& vEntries)
{
    return WithSum(JournalFields(nStep, nPlaced, vEntries));
}

// The journal's fields with the int32 at nOffset changed, and the sum made right again.
std::string WithInt(const std::string& szJournal, size_t nOffset, int32_t nValue)
{
    std::string sz = szJournal.substr(0, szJournal.size() - 4);
    sz.replace(nOffset, 4, Le32(static_cast<uint32_t>(nValue)));
    return WithSum(sz);
}

// A project folder inside a scratch folder, as the current folder, with a
// report log elsewhere; files beside the project folder stand for files
// outside it.
class JournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_szProject = m_Outer.File("proj\\");
        ASSERT_TRUE(CreateDirectoryA(m_szProject.c_str(), nullptr));
        ASSERT_TRUE(m_Current.Enter(m_szProject));
        ASSERT_TRUE(CreateDirectoryA("data", nullptr));
        ASSERT_TRUE(CreateDirectoryA("data\\stg", nullptr));
        for (int i = 0; i < 3; ++i) {
            if (i != NEW_FILE) {
                ASSERT_TRUE(TempFolder::WriteAll(TARGETS[i], OldBytes(i)));
            }
        }
        ASSERT_TRUE(TempFolder::WriteAll(m_Outer.File("outside.dat"), OUTSIDE_BYTES));
        ASSERT_TRUE(TempFolder::WriteAll(m_Outer.File("outside.dat.tmp"), OUTSIDE_BYTES + " new"));
        ASSERT_TRUE(CreateReportFile(m_Logs.File("report.txt").c_str()));
    }
    void TearDown() override
    {
        ForgetUnreadFiles();
        m_Current.Leave();
    }
    // Writes the three files in one set and commits it: 1 when placed.
    int WriteSet() { return WriteSetOf({TARGETS[0], TARGETS[1], TARGETS[2]}, "new"); }
    // Writes the files in one set, each with the body "<szTag> <name>", and
    // commits it: 1 when placed.
    int WriteSetOf(const std::vector<std::string>& vTargets, const std::string& szTag)
    {
        cDataFileSet files;
        for (const std::string& szTarget : vTargets) {
            cDataFile file;
            if (!CreateDataFile(file, szTarget.c_str()))
                return 0;
            const std::string szBody = szTag + " " + szTarget;
            file.Write(szBody.data(), szBody.size());
            if (!file.Close())
                return 0;
        }
        return CommitAndNote(files);
    }
    // As WriteSetOf, but every file that can be written is, as a command
    // that goes on after a failure does (so that one box names them all).
    int WriteEveryFileOf(const std::vector<std::string>& vTargets, const std::string& szTag)
    {
        cDataFileSet files;
        for (const std::string& szTarget : vTargets) {
            cDataFile file;
            if (CreateDataFile(file, szTarget.c_str())) {
                const std::string szBody = szTag + " " + szTarget;
                file.Write(szBody.data(), szBody.size());
                file.Close();
            }
        }
        return CommitAndNote(files);
    }
    int CommitAndNote(cDataFileSet& files)
    {
        const int nResult = files.Commit();
        m_szUnplaced = files.UnplacedFile();
        m_szWhy = files.FailureReason();
        m_vOldCopies = files.OldCopiesLeft();
        m_bLeftToFinish = files.IsLeftToFinish();
        return nResult;
    }
    // Saves one file with the body "<szTag> <name>": in a set of its own, or
    // on its own (LastSaveFailure then says why it failed). 1 when saved.
    int SaveOne(const std::string& szTarget, const std::string& szTag, bool bInASet)
    {
        if (bInASet)
            return WriteSetOf({szTarget}, szTag);
        cDataFile file;
        if (!CreateDataFile(file, szTarget.c_str()))
            return 0;
        const std::string szBody = szTag + " " + szTarget;
        file.Write(szBody.data(), szBody.size());
        return file.Close();
    }
    // The set as a program ended right after its nPlaced-th placing leaves it.
    void StopAfter(int nPlaced)
    {
        SetDataFileSetStop(nPlaced);
        ASSERT_EQ(WriteSet(), 0);
        SetDataFileSetStop(0);
        ASSERT_TRUE(FileExists(DATA_FILE_SET_JOURNAL));
    }
    std::map<std::string, std::string> NewTree() const
    {
        std::map<std::string, std::string> tree;
        for (int i = 0; i < 3; ++i)
            tree[TARGETS[i]] = NewBytes(i);
        return tree;
    }
    std::map<std::string, std::string> OldTree() const
    {
        return {{TARGETS[0], OldBytes(0)}, {TARGETS[2], OldBytes(2)}};
    }
    std::vector<std::string> ReportLines() const { return SplitCrLfLines(TempFolder::ReadAll(m_Logs.File("report.txt"))); }
    std::string LastReportLine() const
    {
        const std::vector<std::string> v = ReportLines();
        return v.empty() ? std::string() : v.back();
    }

    cPersistenceStateGuard m_guard;
    TempFolder m_Outer;
    TempFolder m_Logs;
    CurrentFolder m_Current;
    std::string m_szProject;
    std::string m_szUnplaced;
    std::string m_szWhy;
    bool m_bLeftToFinish = false;
    std::vector<cDataFileSet::OLD_COPY> m_vOldCopies;
};

// ---------------------------------------------------------------------------
// A set cut short while its files are put in place
// ---------------------------------------------------------------------------

struct STOP_CASE
{
    const char* szName;
    int nPlaced;   // files in place when the program ended
    bool bUnread;  // the first file could not be read and is kept under its own name
};

void PrintTo(const STOP_CASE& c, std::ostream* os) { *os << c.szName; }

class StoppedSet : public JournalTest, public ::testing::WithParamInterface<STOP_CASE>
{
};

TEST_P(StoppedSet, IsFinishedAtTheNextStartWithNothingLeftBeside)
{
    const STOP_CASE& c = GetParam();
    std::string szKept;
    if (c.bUnread) {
        ASSERT_EQ(KeepUnreadFile(TARGETS[0], szKept), 1);
    }
    ASSERT_NO_FATAL_FAILURE(StopAfter(c.nPlaced));
    // The journal names the files by their place in the project folder.
    const std::string szJournal = TempFolder::ReadAll(DATA_FILE_SET_JOURNAL);
    EXPECT_EQ(szJournal.find(m_szProject), std::string::npos);
    for (const char* szTarget : TARGETS)
        EXPECT_NE(szJournal.find(Text(szTarget) + Text(std::string(szTarget) + ".tmp")), std::string::npos) << szTarget;
    for (int i = 0; i < c.nPlaced; ++i)
        EXPECT_EQ(TempFolder::ReadAll(TARGETS[i]), NewBytes(i)) << i;
    ForgetUnreadFiles();  // the next start knows nothing of the marks

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    std::map<std::string, std::string> expected = NewTree();
    if (c.bUnread)
        expected["data\\One.dat.unread"] = OldBytes(0);
    EXPECT_EQ(ReadTree(m_szProject), expected);
    // The line names the files this start put in place; all of them when only the copies were left.
    std::string szNames;
    for (int i = c.nPlaced < 3 ? c.nPlaced : 0; i < 3; ++i)
        szNames += (szNames.empty() ? "" : "、") + std::string(TARGETS[i]);
    EXPECT_EQ(LastReportLine(), "前回中断された保存を完了しました：" + szNames);

    // Done once: the next start finds nothing.
    const size_t nLines = ReportLines().size();
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(ReadTree(m_szProject), expected);
    EXPECT_EQ(ReportLines().size(), nLines);
}

INSTANTIATE_TEST_SUITE_P(EachPlacingInTurn, StoppedSet,
                         ::testing::Values(STOP_CASE{"AfterTheFirst", 1, false}, STOP_CASE{"AfterTheNewFile", 2, false},
                                           STOP_CASE{"AfterTheLast", 3, false},
                                           STOP_CASE{"AfterTheFirstKeptUnread", 1, true}),
                         [](const ::testing::TestParamInfo<STOP_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// A failed set's put-back cut short
// ---------------------------------------------------------------------------

// One.dat and the new Two.dat were placed, Three.dat was not: the journal puts back.
TEST_F(JournalTest, APutBackCutShortIsFinishedAtTheNextStart)
{
    const std::vector<ENTRY> vEntries = {
        {TARGETS[0], "data\\One.dat.tmp", "data\\v2A1.tmp", 0},
        {TARGETS[1], "data\\Two.dat.tmp", "", 0},
        {TARGETS[2], "data\\stg\\Three.stg2.tmp", "data\\stg\\v2B2.tmp", 0},
    };
    for (bool bFirstBack : {false, true}) {
        SCOPED_TRACE(bFirstBack ? "One.dat already back" : "nothing back yet");
        ASSERT_TRUE(TempFolder::WriteAll(TARGETS[0], bFirstBack ? OldBytes(0) : NewBytes(0)));
        if (!bFirstBack) {
            ASSERT_TRUE(TempFolder::WriteAll("data\\v2A1.tmp", OldBytes(0)));
        }
        ASSERT_TRUE(TempFolder::WriteAll(TARGETS[1], NewBytes(1)));
        ASSERT_TRUE(TempFolder::WriteAll("data\\stg\\Three.stg2.tmp", NewBytes(2)));
        ASSERT_TRUE(TempFolder::WriteAll("data\\stg\\v2B2.tmp", OldBytes(2)));
        ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, Journal(1, 2, vEntries)));

        EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_PUT_BACK);
        EXPECT_EQ(ReadTree(m_szProject), OldTree());
        EXPECT_EQ(LastReportLine(), "前回中断された保存を取り消しました：data\\One.dat、data\\Two.dat");
    }
}

// ---------------------------------------------------------------------------
// Journals that are refused
// ---------------------------------------------------------------------------

enum REFUSAL
{
    DAMAGED,
    OUTSIDE,
};

struct REFUSED_CASE
{
    const char* szName;
    REFUSAL nRefusal;
    // The journal from the one a stopped set wrote (3 entries, finishing).
    std::string (*pfnJournal)(const std::string& szValid);
};

void PrintTo(const REFUSED_CASE& c, std::ostream* os) { *os << c.szName; }

// The stopped set's entries with the first one's names replaced.
std::string FirstNamed(const char* szTarget, const char* szTemp, const char* szOldCopy, int32_t nKept = 0)
{
    return Journal(0, 0, {{szTarget, szTemp, szOldCopy, nKept},
                          {TARGETS[1], "data\\Two.dat.tmp", "", 0},
                          {TARGETS[2], "data\\stg\\Three.stg2.tmp", "", 0}});
}

const REFUSED_CASE REFUSED_CASES[] = {
    {"Empty", DAMAGED, [](const std::string&) { return std::string(); }},
    {"CutInTheHead", DAMAGED, [](const std::string& sz) { return sz.substr(0, 10); }},
    {"CutInAName", DAMAGED, [](const std::string& sz) { return sz.substr(0, 30); }},
    {"CutBeforeTheSum", DAMAGED, [](const std::string& sz) { return sz.substr(0, sz.size() - 4); }},
    {"CutByOneByte", DAMAGED, [](const std::string& sz) { return sz.substr(0, sz.size() - 1); }},
    // One digit of the first old copy's name: still a name a set writes, so only the sum tells.
    {"AByteChanged", DAMAGED,
     [](const std::string& sz) {
         std::string szChanged = sz;
         const size_t nDigit = szChanged.find("\\v2") + 3;
         szChanged[nDigit] = szChanged[nDigit] == '0' ? '1' : '0';
         return szChanged;
     }},
    {"OtherMagic", DAMAGED, [](const std::string& sz) { return WithSum("V2SX" + sz.substr(4, sz.size() - 8)); }},
    {"NewerVersion", DAMAGED, [](const std::string& sz) { return WithInt(sz, 4, 2); }},
    {"UnknownStep", DAMAGED, [](const std::string& sz) { return WithInt(sz, 8, 2); }},
    {"PlacedWhileFinishing", DAMAGED, [](const std::string& sz) { return WithInt(sz, 12, 1); }},
    {"PlacedBeyondTheCount", DAMAGED, [](const std::string& sz) { return WithInt(WithInt(sz, 8, 1), 12, 4); }},
    {"CountZero", DAMAGED, [](const std::string& sz) { return WithInt(sz, 16, 0); }},
    {"CountNegative", DAMAGED, [](const std::string& sz) { return WithInt(sz, 16, -1); }},
    {"CountOneTooMany", DAMAGED, [](const std::string& sz) { return WithInt(sz, 16, 4); }},
    {"CountOneTooFew", DAMAGED, [](const std::string& sz) { return WithInt(sz, 16, 2); }},
    {"CountBeyondTheBytes", DAMAGED, [](const std::string& sz) { return WithInt(sz, 16, 0x10000000); }},
    {"NameLengthNegative", DAMAGED, [](const std::string& sz) { return WithInt(sz, 20, -1); }},
    {"NameLengthBeyondTheBytes", DAMAGED, [](const std::string& sz) { return WithInt(sz, 20, 200); }},
    {"KeptFlagTwo", DAMAGED, [](const std::string&) { return FirstNamed(TARGETS[0], "data\\One.dat.tmp", "", 2); }},
    {"TempOfAnotherFile", DAMAGED,
     [](const std::string&) { return FirstNamed(TARGETS[0], "data\\stg\\Three.stg2.tmp", ""); }},
    {"CopyThatIsAProjectFile", DAMAGED,
     [](const std::string&) { return FirstNamed(TARGETS[0], "data\\One.dat.tmp", "data\\stg\\Three.stg2"); }},
    {"KeptCopyOfAnotherName", DAMAGED,
     [](const std::string&) { return FirstNamed(TARGETS[0], "data\\One.dat.tmp", "data\\Other.unread", 1); }},
    {"AbsolutePath", OUTSIDE,
     [](const std::string&) {
         // The file beside the project folder, by its full name.
         char szFull[MAX_PATH] = "";
         GetFullPathNameA("..\\outside.dat", MAX_PATH, szFull, nullptr);
         return FirstNamed(szFull, (std::string(szFull) + ".tmp").c_str(), "");
     }},
    {"ParentFolder", OUTSIDE, [](const std::string&) { return FirstNamed("..\\outside.dat", "..\\outside.dat.tmp", ""); }},
    {"ParentFolderInside", OUTSIDE,
     [](const std::string&) { return FirstNamed("data\\..\\..\\outside.dat", "data\\..\\..\\outside.dat.tmp", ""); }},
    {"ParentFolderWithSlashes", OUTSIDE,
     [](const std::string&) { return FirstNamed("data/../../outside.dat", "data/../../outside.dat.tmp", ""); }},
    {"DriveRelative", OUTSIDE, [](const std::string&) { return FirstNamed("Z:outside.dat", "Z:outside.dat.tmp", ""); }},
    {"DriveRoot", OUTSIDE, [](const std::string&) { return FirstNamed("\\outside.dat", "\\outside.dat.tmp", ""); }},
    {"NetworkShare", OUTSIDE,
     [](const std::string&) { return FirstNamed("\\\\server\\share\\x.dat", "\\\\server\\share\\x.dat.tmp", ""); }},
    {"CopyOutside", OUTSIDE,
     [](const std::string&) { return FirstNamed(TARGETS[0], "data\\One.dat.tmp", "..\\outside.dat"); }},
    // A set writes each target once: put back first with its old copy, then
    // with none, One.dat would be deleted.
    {"ATargetNamedTwice", DAMAGED,
     [](const std::string&) {
         return Journal(1, 2, {{TARGETS[0], "data\\One.dat.tmp", "data\\v2A1.tmp", 0},
                               {TARGETS[0], "data\\One.dat.tmp", "", 0}});
     }},
    // ア (83 41) and ヂ (83 61): an old copy in another folder than its target's.
    {"CopyInAFolderOfATwinName", DAMAGED,
     [](const std::string&) { return FirstNamed("data\\ア\\One.dat", "data\\ア\\One.dat.tmp", "data\\ヂ\\v2A1.tmp"); }},
    {"AnOldCopyNamedTwice", DAMAGED,
     [](const std::string&) {
         return Journal(1, 2, {{TARGETS[0], "data\\One.dat.tmp", "data\\v2A1.tmp", 0},
                               {TARGETS[1], "data\\Two.dat.tmp", "data\\v2A1.tmp", 0}});
     }},
};

// The old copies a set cut short left in the project ("v2XXXX.tmp": the
// system's temporary names), in name order and joined as a line lists them.
std::string OldCopyNames(const std::string& szProject)
{
    std::string szNames;
    for (const auto& file : ReadTree(szProject)) {
        const std::string szName = file.first.substr(file.first.find_last_of('\\') + 1);
        if (szName.size() > 6 && szName.compare(0, 2, "v2") == 0 && szName.compare(szName.size() - 4, 4, ".tmp") == 0)
            szNames += (szNames.empty() ? "" : "、") + file.first;
    }
    return szNames;
}

// The report lines of a refusal after StopAfter(1): the journal's, the
// names the set's temporary files were kept under, then the old copies of
// One.dat and Three.stg2 that stay where they are.
std::vector<std::string> RefusalLines(const char* szWhy, const std::string& szOldCopies)
{
    return {std::string("前回の保存の記録 DataFileSet.jnl は") + szWhy +
                "ため使いませんでした。DataFileSet.jnl.refused として残しています。",
            "保存の途中の一時ファイルも次の名前で残しています：data\\Two.dat.refused、data\\stg\\Three.stg2.refused",
            "保存の前の内容の控えも次の名前で残っています：" + szOldCopies};
}

class RefusedJournal : public JournalTest, public ::testing::WithParamInterface<REFUSED_CASE>
{
};

// A start after a set stopped after its first file: the journal, made bad,
// is moved aside, no target changes, and the temporary files that hold the
// set's newest bytes are kept under names no save writes over.
TEST_P(RefusedJournal, TouchesNoTargetAndIsKeptAsideWithItsTemporaryFiles)
{
    const REFUSED_CASE& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    const std::string szJournal = c.pfnJournal(TempFolder::ReadAll(DATA_FILE_SET_JOURNAL));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, szJournal));
    std::map<std::string, std::string> expected = ReadTree(m_Outer.Path());
    const std::string szOldCopies = OldCopyNames(m_szProject);
    ASSERT_NE(szOldCopies.find("、"), std::string::npos) << szOldCopies;

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_REFUSED);
    expected.erase("proj\\DataFileSet.jnl");
    expected["proj\\DataFileSet.jnl.refused"] = szJournal;
    for (int i : {1, 2}) {
        const std::string szTarget = std::string("proj\\") + TARGETS[i];
        expected.erase(szTarget + ".tmp");
        expected[szTarget + ".refused"] = NewBytes(i);
    }
    EXPECT_EQ(ReadTree(m_Outer.Path()), expected);
    const std::vector<std::string> vLines = ReportLines();
    ASSERT_GE(vLines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(vLines.end() - 3, vLines.end()),
              RefusalLines(c.nRefusal == OUTSIDE ? "プロジェクトのフォルダの外のファイルを指している" : "壊れている",
                           szOldCopies));
    // It is never acted on again.
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(ReadTree(m_Outer.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(EachWay, RefusedJournal, ::testing::ValuesIn(REFUSED_CASES),
                         [](const ::testing::TestParamInfo<REFUSED_CASE>& info) { return std::string(info.param.szName); });

// The unchanged journal of the same set is finished: the refusals come from the changes alone.
TEST_F(JournalTest, TheSameJournalUnchangedIsFinished)
{
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    const std::string szJournal = TempFolder::ReadAll(DATA_FILE_SET_JOURNAL);
    EXPECT_EQ(szJournal.substr(0, 20), "V2SJ" + Le32(1) + Le32(0) + Le32(0) + Le32(3));
    EXPECT_EQ(szJournal.substr(szJournal.size() - 4), Le32(Fnv1a(szJournal.substr(0, szJournal.size() - 4))));
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    EXPECT_EQ(ReadTree(m_szProject), NewTree());
}

// ---------------------------------------------------------------------------
// The journal in the life of one set
// ---------------------------------------------------------------------------

// A program at work on the journal holds it: a start meanwhile leaves it alone.
TEST_F(JournalTest, AJournalAnotherProgramHoldsIsLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    const std::map<std::string, std::string> before = ReadTree(m_Outer.Path());
    HANDLE hHeld = CreateFileA(DATA_FILE_SET_JOURNAL, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_BUSY);
    CloseHandle(hHeld);
    EXPECT_EQ(ReadTree(m_Outer.Path()), before);
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
}

// A program ended while it wrote the journal placed nothing: the half journal goes.
TEST_F(JournalTest, AJournalCutWhileWrittenIsRemovedAndNothingElseTouched)
{
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    ASSERT_TRUE(TempFolder::WriteAll(DataFileTempName(DATA_FILE_SET_JOURNAL), "V2SJ"));
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(ReadTree(m_szProject), before);
}

struct PLACE_FAILURE_CASE
{
    const char* szName;
    int nFile;  // the file whose placing fails
};

void PrintTo(const PLACE_FAILURE_CASE& c, std::ostream* os) { *os << c.szName; }

class FailedSetInTheProject : public JournalTest, public ::testing::WithParamInterface<PLACE_FAILURE_CASE>
{
};

// A set in the project folder that fails while it places its files leaves
// the folder as it was: no journal either.
TEST_P(FailedSetInTheProject, LeavesTheFolderAsItWas)
{
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    SetDataFileRenameFailure(TARGETS[GetParam().nFile]);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_EQ(m_szUnplaced, TARGETS[GetParam().nFile]);
    EXPECT_EQ(ReadTree(m_szProject), before);
}

INSTANTIATE_TEST_SUITE_P(EachFileInTurn, FailedSetInTheProject,
                         ::testing::Values(PLACE_FAILURE_CASE{"First", 0}, PLACE_FAILURE_CASE{"New", 1},
                                           PLACE_FAILURE_CASE{"Last", 2}),
                         [](const ::testing::TestParamInfo<PLACE_FAILURE_CASE>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(JournalTest, ASetPlacedInTheProjectLeavesOnlyItsFiles)
{
    EXPECT_EQ(WriteSet(), 1);
    EXPECT_EQ(ReadTree(m_szProject), NewTree());
}

enum JOURNAL_FAILURE
{
    JOURNAL_DISK_FULL,
    JOURNAL_UNNAMED,     // written whole, but it cannot take its name
};

struct JOURNAL_FAILURE_CASE
{
    const char* szName;
    JOURNAL_FAILURE nFailure;
};

void PrintTo(const JOURNAL_FAILURE_CASE& c, std::ostream* os) { *os << c.szName; }

class UnwrittenJournal : public JournalTest, public ::testing::WithParamInterface<JOURNAL_FAILURE_CASE>
{
};

// No journal, no placing: a set that cannot say what it does changes nothing.
TEST_P(UnwrittenJournal, PlacesNothingAndSaysWhy)
{
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    SetDataFileJournalFailure(0, GetParam().nFailure == JOURNAL_UNNAMED);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_EQ(m_szUnplaced, DATA_FILE_SET_JOURNAL);
    EXPECT_EQ(m_szWhy, "保存の記録 DataFileSet.jnl を書き込めなかったため、保存しませんでした。\n");
    EXPECT_EQ(ReadTree(m_szProject), before);
}

INSTANTIATE_TEST_SUITE_P(EachWay, UnwrittenJournal,
                         ::testing::Values(JOURNAL_FAILURE_CASE{"DiskFull", JOURNAL_DISK_FULL},
                                           JOURNAL_FAILURE_CASE{"Unnamed", JOURNAL_UNNAMED}),
                         [](const ::testing::TestParamInfo<JOURNAL_FAILURE_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// A set another program keeps from being finished
// ---------------------------------------------------------------------------

// A file held by another program that may read it but lets nobody replace it
// (a virus scanner, a backup tool, a second editor): what the system does.
HANDLE HoldFile(const std::string& szName)
{
    return CreateFileA(szName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The boxes of a start, answered in turn; the held file is let go before the
// box numbered nLetGoAt (counted from 0) is answered.
struct START_BOXES
{
    std::vector<int> vAnswers;
    size_t nLetGoAt = SIZE_MAX;
    HANDLE hHeld = INVALID_HANDLE_VALUE;
    std::vector<SHOWN_BOX> vShown;
};
START_BOXES* g_lpStartBoxes = nullptr;

int AnswerStartBox(HWND hOwner, const char* szText, const char* szCaption, UINT uType)
{
    START_BOXES& boxes = *g_lpStartBoxes;
    const size_t nBox = boxes.vShown.size();
    boxes.vShown.push_back(SHOWN_BOX{hOwner, szText, szCaption, uType});
    if (nBox == boxes.nLetGoAt && boxes.hHeld != INVALID_HANDLE_VALUE) {
        CloseHandle(boxes.hHeld);
        boxes.hHeld = INVALID_HANDLE_VALUE;
    }
    return nBox < boxes.vAnswers.size() ? boxes.vAnswers[nBox] : IDCANCEL;
}

class HeldFileStart : public JournalTest
{
protected:
    void TearDown() override
    {
        SetMessageBoxHook(m_pfnOldHook);
        g_lpStartBoxes = nullptr;
        if (m_Boxes.hHeld != INVALID_HANDLE_VALUE)
            CloseHandle(m_Boxes.hHeld);
        JournalTest::TearDown();
    }
    // A set stopped after its first placing, and its last file (not yet placed) held.
    void StopAndHoldTheLast()
    {
        ASSERT_NO_FATAL_FAILURE(StopAfter(1));
        m_Boxes.hHeld = HoldFile(TARGETS[2]);
        ASSERT_NE(m_Boxes.hHeld, INVALID_HANDLE_VALUE);
    }
    bool Start(std::vector<int> vAnswers, size_t nLetGoAt)
    {
        m_Boxes.vAnswers = std::move(vAnswers);
        m_Boxes.nLetGoAt = nLetGoAt;
        g_lpStartBoxes = &m_Boxes;
        m_pfnOldHook = SetMessageBoxHook(&AnswerStartBox);
        const bool bGoOn = RecoverDataFileSetAtStart(nullptr);
        SetMessageBoxHook(m_pfnOldHook);
        return bGoOn;
    }
    START_BOXES m_Boxes;
    MESSAGEBOX_HOOK m_pfnOldHook = nullptr;
};

// The line that names the held file: the system says it is in use, or that
// access is denied, depending on how the holder opened it.
const std::string HELD_LINE = "data\\stg\\Three.stg2：別のプログラムが使用して";

bool HasHeldLine(const std::string& szText, const std::string& szBefore)
{
    return szText.rfind(szBefore + HELD_LINE, 0) == 0;
}

// The start tells which file keeps the set from being finished and reads
// nothing while it is held; tried again once it was let go, the set is
// finished and the start goes on.
TEST_F(HeldFileStart, IsToldAndTriedAgainUntilTheSetIsFinished)
{
    ASSERT_NO_FATAL_FAILURE(StopAndHoldTheLast());
    EXPECT_TRUE(Start({IDRETRY, IDRETRY}, 1));

    ASSERT_EQ(m_Boxes.vShown.size(), 2u);
    for (const SHOWN_BOX& box : m_Boxes.vShown) {
        EXPECT_EQ(box.strCaption, DATA_FILE_SET_BOX_CAPTION);
        EXPECT_EQ(box.uType & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
        EXPECT_TRUE(HasHeldLine(box.strText, "前回中断された保存を完了できません。\n")) << box.strText;
    }
    EXPECT_EQ(ReadTree(m_szProject), NewTree());
}

// Ended at the box: the held file keeps its old bytes and the journal stands
// for the next start, which finishes the set once the file is let go.
TEST_F(HeldFileStart, EndedAtTheBoxLeavesTheSetForTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(StopAndHoldTheLast());
    const std::string szJournal = TempFolder::ReadAll(DATA_FILE_SET_JOURNAL);
    EXPECT_FALSE(Start({IDCANCEL}, SIZE_MAX));
    EXPECT_EQ(m_Boxes.vShown.size(), 1u);
    EXPECT_EQ(TempFolder::ReadAll(DATA_FILE_SET_JOURNAL), szJournal);
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[2]), OldBytes(2));
    EXPECT_EQ(TempFolder::ReadAll(DataFileTempName(TARGETS[2])), NewBytes(2));
    CloseHandle(m_Boxes.hHeld);
    m_Boxes.hHeld = INVALID_HANDLE_VALUE;
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    EXPECT_EQ(ReadTree(m_szProject), NewTree());
}

// The old contents that cannot go back stay in their copy, which the set
// names; the journal that puts back stays with them, so that no start reads
// the mixed set: the next one gives them back, or says why while it cannot.
TEST_F(HeldFileStart, AnOldCopyThatCannotGoBackIsPutBackByTheNextStart)
{
    SetDataFilePutBackFailure(TARGETS[0]);
    SetDataFileRenameFailure(TARGETS[2]);
    EXPECT_EQ(WriteSet(), 0);
    SetDataFilePutBackFailure(nullptr);
    SetDataFileRenameFailure(nullptr);
    EXPECT_EQ(m_szUnplaced, TARGETS[2]);
    EXPECT_EQ(m_szWhy, "元の内容に戻せなかったファイルがあるため、保存の記録 DataFileSet.jnl を残しました。"
                       "次の起動で元に戻します。\ndata\\stg\\Three.stg2：別のプログラムが使用しているか、"
                       "書き込みが禁止されています。\n");
    ASSERT_EQ(m_vOldCopies.size(), 1u);
    EXPECT_EQ(m_vOldCopies[0].szTarget, TARGETS[0]);
    std::map<std::string, std::string> expected = OldTree();
    expected[TARGETS[0]] = NewBytes(0);
    const std::string szCopyName = m_vOldCopies[0].szOldCopy.substr(m_vOldCopies[0].szOldCopy.find_last_of('\\') + 1);
    EXPECT_EQ(m_vOldCopies[0].szOldCopy, m_szProject + "data\\" + szCopyName);
    expected["data\\" + szCopyName] = OldBytes(0);
    std::map<std::string, std::string> tree = ReadTree(m_szProject);
    EXPECT_EQ(tree.erase(DATA_FILE_SET_JOURNAL), 1u);
    EXPECT_EQ(tree, expected);

    m_Boxes.hHeld = HoldFile(TARGETS[0]);
    ASSERT_NE(m_Boxes.hHeld, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Start({IDRETRY, IDRETRY}, 1));
    ASSERT_EQ(m_Boxes.vShown.size(), 2u);
    EXPECT_EQ(m_Boxes.vShown[0].strText.rfind("前回中断された保存を完了できません。\ndata\\One.dat：別のプログラムが使用して", 0),
              0u)
        << m_Boxes.vShown[0].strText;
    EXPECT_EQ(ReadTree(m_szProject), OldTree());
}

// A refused journal is told, and the start goes on: the files may be of two saves.
TEST_F(HeldFileStart, ARefusedJournalIsToldAndTheStartGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, "V2SJ"));
    const std::string szOldCopies = OldCopyNames(m_szProject);
    EXPECT_TRUE(Start({IDOK}, SIZE_MAX));
    ASSERT_EQ(m_Boxes.vShown.size(), 1u);
    EXPECT_EQ(m_Boxes.vShown[0].uType & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(m_Boxes.vShown[0].strText,
              "前回の保存の記録 DataFileSet.jnl は壊れているため使いませんでした。DataFileSet.jnl.refused "
              "として残しています。\n保存の途中の一時ファイルも次の名前で残しています：data\\Two.dat.refused、"
              "data\\stg\\Three.stg2.refused\n保存の前の内容の控えも次の名前で残っています：" +
                  szOldCopies + "\nプロジェクトには２回の保存のファイルが混ざっている可能性があります。");
    EXPECT_TRUE(FileExists(DATA_FILE_SET_JOURNAL_REFUSED));
}

// A save made while a held file keeps the last set unfinished writes nothing
// over that set's files and leaves its journal standing; once the file is let
// go, the next save finishes that set first, then puts its own in place.
TEST_F(HeldFileStart, NoSaveReplacesAJournalThatStands)
{
    ASSERT_NO_FATAL_FAILURE(StopAndHoldTheLast());
    const std::string szJournal = TempFolder::ReadAll(DATA_FILE_SET_JOURNAL);
    const std::string szHeldTemp = DataFileTempName(TARGETS[2]);
    {
        cDataFileSet files;
        cDataFile file;
        EXPECT_EQ(CreateDataFile(file, TARGETS[2]), 0);
        EXPECT_EQ(files.Commit(), 0);
        EXPECT_TRUE(HasHeldLine(files.FailureReason(), "前回中断された保存を完了できないため、保存しませんでした。\n"))
            << files.FailureReason();
    }
    // A single save of a file a set writes waits for the set as well.
    {
        cDataFile single;
        EXPECT_EQ(CreateDataFile(single, TARGETS[0]), 0);
    }
    EXPECT_EQ(TempFolder::ReadAll(DATA_FILE_SET_JOURNAL), szJournal);
    EXPECT_EQ(TempFolder::ReadAll(szHeldTemp), NewBytes(2));
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), NewBytes(0));
    EXPECT_FALSE(FileExists(DataFileTempName(TARGETS[0])));

    CloseHandle(m_Boxes.hHeld);
    m_Boxes.hHeld = INVALID_HANDLE_VALUE;
    cDataFileSet files;
    cDataFile file;
    ASSERT_EQ(CreateDataFile(file, TARGETS[0]), 1);
    file.Write("again", 5);
    ASSERT_EQ(file.Close(), 1);
    EXPECT_EQ(files.Commit(), 1);
    std::map<std::string, std::string> expected = NewTree();
    expected[TARGETS[0]] = VERSION_262 + "again";
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

// ---------------------------------------------------------------------------
// The kept copy of an unread file, the put-back's own journal, the journal held
// ---------------------------------------------------------------------------

// A program ended inside the copy of an unread file: the original is still
// whole somewhere after the next start (under its kept name).
TEST_F(JournalTest, AnUnreadFilesCopyCutShortLeavesTheOriginalWhole)
{
    std::string szOriginal;
    for (int i = 0; i < 40000; ++i)
        szOriginal += static_cast<char>(i * 7 + i / 256);
    ASSERT_TRUE(TempFolder::WriteAll(TARGETS[0], szOriginal));
    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(TARGETS[0], szKept), 1);
    SetDataFileKeptCopyStop(TARGETS[0], 1000);
    EXPECT_EQ(WriteSet(), 0);
    SetDataFileKeptCopyStop(nullptr, 0);
    ForgetUnreadFiles();

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    std::map<std::string, std::string> expected = NewTree();
    expected["data\\One.dat.unread"] = szOriginal;
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

struct PUT_BACK_CASE
{
    const char* szName;
    bool bJournalWritten;  // the journal that puts back could be written
    DATA_FILE_SET_RECOVERY nRecovery;
};

void PrintTo(const PUT_BACK_CASE& c, std::ostream* os) { *os << c.szName; }

class FailedSetCutShort : public JournalTest, public ::testing::WithParamInterface<PUT_BACK_CASE>
{
};

// The last file cannot be placed, and the program ends before it has given
// any file back. With the journal that puts back, the next start puts the
// set back; without one (a full disk) nothing is put back or removed: the
// finishing journal stays, the failed save says so, and the next start
// finishes the set. Either way no file is of two saves.
TEST_P(FailedSetCutShort, IsPutBackOrFinishedWholeAtTheNextStart)
{
    const PUT_BACK_CASE& c = GetParam();
    SetDataFileRenameFailure(TARGETS[2]);
    SetDataFileJournalFailure(c.bJournalWritten ? -1 : 1);
    SetDataFilePutBackStop(0);
    EXPECT_EQ(WriteSet(), 0);
    const std::string szHeld = "data\\stg\\Three.stg2：別のプログラムが使用しているか、書き込みが禁止されています。\n";
    EXPECT_EQ(m_szWhy, c.bJournalWritten ? szHeld
                                         : "保存の記録 DataFileSet.jnl を書き直せなかったため、元に戻さずに残しました。"
                                           "次の起動で保存を完了します。\n" + szHeld);
    EXPECT_TRUE(FileExists(DATA_FILE_SET_JOURNAL));
    EXPECT_EQ(m_bLeftToFinish, !c.bJournalWritten);
    SetDataFileRenameFailure(nullptr);
    SetDataFileJournalFailure(-1);
    SetDataFilePutBackStop(-1);

    EXPECT_EQ(RecoverDataFileSet(), c.nRecovery);
    EXPECT_EQ(ReadTree(m_szProject), c.bJournalWritten ? OldTree() : NewTree());
}

INSTANTIATE_TEST_SUITE_P(EachJournal, FailedSetCutShort,
                         ::testing::Values(PUT_BACK_CASE{"WithItsJournal", true, SET_RECOVERY_PUT_BACK},
                                           PUT_BACK_CASE{"WithoutItsJournal", false, SET_RECOVERY_FINISHED}),
                         [](const ::testing::TestParamInfo<PUT_BACK_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// A journal acts only on the files a save writes
// ---------------------------------------------------------------------------

struct FOREIGN_CASE
{
    const char* szName;
    int32_t nStep;
    int32_t nPlaced;
    const char* szTarget;  // a file of the project that no save writes
};

void PrintTo(const FOREIGN_CASE& c, std::ostream* os) { *os << c.szName; }

const FOREIGN_CASE FOREIGN_CASES[] = {
    {"NotesPutBackWithoutACopy", 1, 1, "notes.txt"},
    {"NotesFinished", 0, 0, "notes.txt"},
    {"ATextFileOfTheDatabaseFolder", 0, 0, "data\\database\\Class.txt"},
    {"ADataFileOfAnotherFolder", 0, 0, "image\\Class.dat"},
    {"ADataFileBelowTheDatabaseFolder", 1, 1, "data\\database\\old\\Class.dat"},
};

class ForeignJournal : public JournalTest, public ::testing::WithParamInterface<FOREIGN_CASE>
{
};

TEST_P(ForeignJournal, IsRefusedAndTouchesNothing)
{
    const FOREIGN_CASE& c = GetParam();
    const std::string szTarget = c.szTarget;
    for (const char* szFolder : {"image", "data\\database", "data\\database\\old"})
        CreateDirectoryA(szFolder, nullptr);
    ASSERT_TRUE(TempFolder::WriteAll(szTarget, "the author's own"));
    ASSERT_TRUE(TempFolder::WriteAll(szTarget + ".tmp", "any other bytes"));
    const std::string szJournal = Journal(c.nStep, c.nPlaced, {{szTarget, szTarget + ".tmp", "", 0}});
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, szJournal));
    std::map<std::string, std::string> expected = ReadTree(m_szProject);

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_REFUSED);
    expected.erase(DATA_FILE_SET_JOURNAL);
    expected[DATA_FILE_SET_JOURNAL_REFUSED] = szJournal;
    EXPECT_EQ(ReadTree(m_szProject), expected);
    EXPECT_EQ(LastReportLine(), "前回の保存の記録 DataFileSet.jnl は保存で書かれることのないファイルを指しているため"
                                "使いませんでした。DataFileSet.jnl.refused として残しています。");
}

INSTANTIATE_TEST_SUITE_P(EachKind, ForeignJournal, ::testing::ValuesIn(FOREIGN_CASES),
                         [](const ::testing::TestParamInfo<FOREIGN_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Temporary files of a save ended before its journal
// ---------------------------------------------------------------------------

// A start removes the finished temporary files of the files saves write that
// no journal names (a save ended before it wrote one), and only those.
TEST_F(JournalTest, TemporaryFilesASaveLeftBeforeItsJournalGoAtTheNextStart)
{
    for (const char* szFolder : {"data\\database", "e_data", "data\\stg\\sub", "image"})
        ASSERT_TRUE(CreateDirectoryA(szFolder, nullptr));
    const std::vector<std::string> vLeft = {
        "data\\One.dat.tmp",          "data\\database\\Class.dat.tmp", "e_data\\Testplay.dat.tmp",
        "data\\stg\\Three.stg2.tmp",   "data\\stg\\sub\\ソード.stg2.tmp", "Sample.stg2.tmp",
        "data\\One.dat.unread.tmp",   "data\\One.dat.unread2.tmp",
    };
    const std::vector<std::string> vOthers = {
        "notes.txt.tmp",    "data\\v2AB12.tmp",         "image\\Class.dat.tmp",      "data\\One.dat.unread",
        "data\\One.png.tmp", "data\\One.dat.unreadX.tmp",
    };
    for (const std::string& szName : vLeft)
        ASSERT_TRUE(TempFolder::WriteAll(szName, "cut short"));
    for (const std::string& szName : vOthers)
        ASSERT_TRUE(TempFolder::WriteAll(szName, "not a save's"));
    std::map<std::string, std::string> expected = ReadTree(m_szProject);
    for (const std::string& szName : vLeft)
        expected.erase(szName);

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(ReadTree(m_szProject), expected);
    std::vector<std::string> vSorted = vLeft;
    std::sort(vSorted.begin(), vSorted.end());
    std::string szNames;
    for (const std::string& szName : vSorted)
        szNames += (szNames.empty() ? "" : "、") + szName;
    EXPECT_EQ(LastReportLine(), "前回中断された保存の一時ファイルを削除しました：" + szNames);

    // A journal refused at an earlier start kept its own temporary files
    // aside then: it keeps no later save's leftovers from going.
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL_REFUSED, "V2SJ"));
    ASSERT_TRUE(TempFolder::WriteAll(vLeft[0], "cut short"));
    expected = ReadTree(m_szProject);
    expected.erase(vLeft[0]);
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(ReadTree(m_szProject), expected);

    // Outside a project (no "data" folder) nothing is walked.
    TempFolder elsewhere;
    CurrentFolder inside;
    ASSERT_TRUE(inside.Enter(elsewhere.Path()));
    ASSERT_TRUE(TempFolder::WriteAll("Sample.stg2.tmp", "not a project's"));
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(TempFolder::ReadAll("Sample.stg2.tmp"), "not a project's");
    inside.Leave();
}

// ---------------------------------------------------------------------------
// Files of other names, and files outside the project folder
// ---------------------------------------------------------------------------

struct NAMED_SET_CASE
{
    const char* szName;
    const char* szStage;  // written first, with the event palette after it
    bool bInProject;
};

void PrintTo(const NAMED_SET_CASE& c, std::ostream* os) { *os << c.szName; }

class StageSetCutShort : public JournalTest, public ::testing::WithParamInterface<NAMED_SET_CASE>
{
};

// A stage save (the stage, then the palette) ended after its first placing.
// A stage the author named otherwise is journalled like any other: the next
// start finishes the save. A stage outside the project folder cannot be
// named, so the palette is put in place first: the start finishes the
// project's part, and the stage's new bytes stay whole beside it.
TEST_P(StageSetCutShort, IsFinishedForEveryFileOfTheProject)
{
    const NAMED_SET_CASE& c = GetParam();
    const std::string szPalette = "data\\EventPlt.dat";
    ASSERT_TRUE(TempFolder::WriteAll(c.szStage, "old stage"));
    ASSERT_TRUE(TempFolder::WriteAll(szPalette, "old palette"));
    SetDataFileSetStop(1);
    EXPECT_EQ(WriteSetOf({c.szStage, szPalette}, "new"), 0);
    SetDataFileSetStop(0);
    ASSERT_TRUE(FileExists(DATA_FILE_SET_JOURNAL));

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    std::map<std::string, std::string> expected = {{szPalette, VERSION_262 + "new " + szPalette}};
    const std::string szNewStage = VERSION_262 + "new " + c.szStage;
    if (c.bInProject) {
        expected[c.szStage] = szNewStage;
    } else {
        EXPECT_EQ(TempFolder::ReadAll(c.szStage), "old stage");
        EXPECT_EQ(TempFolder::ReadAll(DataFileTempName(c.szStage)), szNewStage);
    }
    const std::map<std::string, std::string> others = OldTree();
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

INSTANTIATE_TEST_SUITE_P(EachPlace, StageSetCutShort,
                         ::testing::Values(NAMED_SET_CASE{"NamedOtherwise", "data\\stg\\map.bak", true},
                                           NAMED_SET_CASE{"OutsideTheProject", "..\\outside.stg2", false}),
                         [](const ::testing::TestParamInfo<NAMED_SET_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// A journal that names a file of another name acts on it only when what it
// would put in place is a data file.
TEST_F(JournalTest, AFileOfAnotherNameIsFinishedOnlyFromADataFile)
{
    const std::string szStage = "data\\stg\\map.bak";
    const std::string szJournal = Journal(0, 0, {{szStage, szStage + ".tmp", "", 0}});
    for (const bool bDataFile : {true, false}) {
        SCOPED_TRACE(bDataFile ? "a data file" : "any other bytes");
        const std::string szNew = bDataFile ? NewBytes(0) : "the author's notes";
        ASSERT_TRUE(TempFolder::WriteAll(szStage, "the author's own"));
        ASSERT_TRUE(TempFolder::WriteAll(szStage + ".tmp", szNew));
        ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, szJournal));
        EXPECT_EQ(RecoverDataFileSet(), bDataFile ? SET_RECOVERY_FINISHED : SET_RECOVERY_REFUSED);
        EXPECT_EQ(TempFolder::ReadAll(szStage), bDataFile ? szNew : "the author's own");
    }
}

// ---------------------------------------------------------------------------
// What a refused journal keeps, and an unread file's taken kept name
// ---------------------------------------------------------------------------

// The temporary files kept with a refused journal stay as they are: later
// saves of their targets write beside them, and a second refusal keeps its
// own under the next free names.
TEST_F(JournalTest, TheFilesKeptWithARefusedJournalOutliveLaterSaves)
{
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, "V2SJ"));
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_REFUSED);
    const std::vector<std::string> vTargets = {TARGETS[0], TARGETS[1], TARGETS[2]};
    EXPECT_EQ(WriteSetOf(vTargets, "later"), 1);

    SetDataFileSetStop(1);
    EXPECT_EQ(WriteSetOf(vTargets, "last"), 0);
    SetDataFileSetStop(0);
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, "V2SJ again"));
    std::string szWhy;
    EXPECT_EQ(RecoverDataFileSet(&szWhy), SET_RECOVERY_REFUSED);
    EXPECT_NE(szWhy.find("DataFileSet.jnl.refused2 として残しています。\n保存の途中の一時ファイルも次の名前で残しています："
                         "data\\Two.dat.refused2、data\\stg\\Three.stg2.refused2\n"),
              std::string::npos)
        << szWhy;

    const std::map<std::string, std::string> tree = ReadTree(m_szProject);
    EXPECT_EQ(tree.at(DATA_FILE_SET_JOURNAL_REFUSED), "V2SJ");
    EXPECT_EQ(tree.at("DataFileSet.jnl.refused2"), "V2SJ again");
    for (int i : {1, 2}) {
        const std::string szTarget = TARGETS[i];
        EXPECT_EQ(tree.at(szTarget + ".refused"), NewBytes(i)) << szTarget;
        EXPECT_EQ(tree.at(szTarget + ".refused2"), VERSION_262 + "last " + szTarget) << szTarget;
        EXPECT_EQ(tree.at(szTarget), VERSION_262 + "later " + szTarget) << szTarget;
    }
}

// An unread file's kept name that another file took after the program ended
// inside its save: the next start keeps the original under the next free
// name, as a save does, and leaves the other file as it is.
TEST_F(JournalTest, AnUnreadFileWhoseKeptNameWasTakenIsKeptUnderTheNextFreeName)
{
    ASSERT_TRUE(TempFolder::WriteAll(TARGETS[0], "the original"));
    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(TARGETS[0], szKept), 1);
    ASSERT_EQ(szKept, "data\\One.dat.unread");
    SetDataFileKeptCopyStop(TARGETS[0], 3);
    EXPECT_EQ(WriteSet(), 0);
    SetDataFileKeptCopyStop(nullptr, 0);
    ForgetUnreadFiles();
    ASSERT_TRUE(TempFolder::WriteAll(szKept, "another file"));

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    std::map<std::string, std::string> expected = NewTree();
    expected[szKept] = "another file";
    expected[szKept + "2"] = "the original";
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

// ---------------------------------------------------------------------------
// Another program at work while a set is committed
// ---------------------------------------------------------------------------

std::string g_szOtherJournal;

void PlaceAnotherJournal(DATA_FILE_SET_STEP nStep, int)
{
    if (nStep == SET_STEP_WRITTEN)
        TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, g_szOtherJournal);
}

// A program that takes no lock (one of an older version) put its journal in
// place while the set was being committed: that journal is not replaced,
// and the set places nothing.
TEST_F(JournalTest, AJournalPlacedMeanwhileIsNotReplaced)
{
    g_szOtherJournal = Journal(0, 0, {{"data\\Other.dat", "data\\Other.dat.tmp", "", 0}});
    SetDataFileSetStepHook(&PlaceAnotherJournal);
    EXPECT_EQ(WriteSet(), 0);
    SetDataFileSetStepHook(nullptr);
    EXPECT_EQ(m_szWhy, "別のプログラムの保存の記録 DataFileSet.jnl があるため、保存しませんでした。\n");
    EXPECT_EQ(TempFolder::ReadAll(DATA_FILE_SET_JOURNAL), g_szOtherJournal);
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), OldBytes(0));
    EXPECT_FALSE(FileExists(TARGETS[1]));
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[2]), OldBytes(2));
}

// What another program did at one step of a set's Commit.
struct OTHER_PROGRAM
{
    DATA_FILE_SET_STEP nStep = SET_STEP_WRITTEN;
    int nIndex = 0;
    bool bDone = false;
    DATA_FILE_SET_RECOVERY nStart = SET_RECOVERY_NONE;  // its start
    std::string szStartWhy;
    int nSetCommit = -1;  // its save of a set
    std::string szSetWhy;
    int nSingleSave = -1;  // its save of a single file
    std::string szSingleWhy;
    bool bJournalTaken = false;  // a program that takes no lock could open the journal to act on it
    bool bTreeKept = false;      // nothing of the project changed meanwhile
};
OTHER_PROGRAM* g_lpOther = nullptr;
std::string g_szOtherProject;

// Another program, on a thread of its own, at the step: it starts, saves a
// set and saves a single file; a program that takes no lock tries to take
// the journal.
void ActAsAnotherProgram(DATA_FILE_SET_STEP nStep, int nIndex)
{
    OTHER_PROGRAM* lpOther = g_lpOther;
    if (!lpOther || lpOther->bDone || nStep != lpOther->nStep || nIndex != lpOther->nIndex)
        return;
    lpOther->bDone = true;
    std::thread program([lpOther] {
        OTHER_PROGRAM& other = *lpOther;
        const std::map<std::string, std::string> before = ReadTree(g_szOtherProject);
        other.nStart = RecoverDataFileSet(&other.szStartWhy);
        {
            cDataFileSet files;
            cDataFile file;
            if (CreateDataFile(file, "data\\Other.dat"))
                file.Close();
            other.nSetCommit = files.Commit();
            other.szSetWhy = files.FailureReason();
        }
        {
            cDataFile single;
            other.nSingleSave = CreateDataFile(single, "data\\Single.dat");
            other.szSingleWhy = LastSaveFailure();
            single.Close();
        }
        HANDLE hJournal = CreateFileA(DATA_FILE_SET_JOURNAL, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        other.bJournalTaken = hJournal != INVALID_HANDLE_VALUE;
        if (other.bJournalTaken)
            CloseHandle(hJournal);
        other.bTreeKept = ReadTree(g_szOtherProject) == before;
    });
    program.join();
}

struct STEP_CASE
{
    const char* szName;
    DATA_FILE_SET_STEP nStep;
    int nIndex;
};

void PrintTo(const STEP_CASE& c, std::ostream* os) { *os << c.szName; }

class AnotherProgramAtAStep : public JournalTest, public ::testing::WithParamInterface<STEP_CASE>
{
};

// Whatever another program does while a set is committed, it waits for the
// set (for a moment here), writes and removes nothing, cannot take the
// journal, and says so; the set is placed whole.
TEST_P(AnotherProgramAtAStep, WaitsTouchesNothingAndSaysSo)
{
    OTHER_PROGRAM other;
    other.nStep = GetParam().nStep;
    other.nIndex = GetParam().nIndex;
    g_lpOther = &other;
    g_szOtherProject = m_szProject;
    SetDataFileLockWait(100);
    SetDataFileSetStepHook(&ActAsAnotherProgram);
    EXPECT_EQ(WriteSet(), 1) << m_szWhy;
    SetDataFileSetStepHook(nullptr);
    g_lpOther = nullptr;

    ASSERT_TRUE(other.bDone);
    EXPECT_EQ(other.nStart, SET_RECOVERY_BUSY);
    EXPECT_EQ(other.szStartWhy, "DataFileSet.lock：別のプログラムが保存の途中です。\n");
    EXPECT_EQ(other.nSetCommit, 0);
    EXPECT_EQ(other.szSetWhy, "別のプログラムがこのプロジェクトを保存しているため、保存しませんでした。\n");
    EXPECT_EQ(other.nSingleSave, 0);
    EXPECT_EQ(other.szSingleWhy, "別のプログラムがこのプロジェクトを保存しているため、保存しませんでした。\n");
    EXPECT_FALSE(other.bJournalTaken);
    EXPECT_TRUE(other.bTreeKept);
    EXPECT_EQ(ReadTree(m_szProject), NewTree());
}

INSTANTIATE_TEST_SUITE_P(EachStep, AnotherProgramAtAStep,
                         ::testing::Values(STEP_CASE{"BeforeTheJournal", SET_STEP_WRITTEN, 0},
                                           STEP_CASE{"AsTheJournalTakesItsName", SET_STEP_JOURNAL_NAMED, 0},
                                           STEP_CASE{"AfterTheFirstPlacing", SET_STEP_PLACED, 0},
                                           STEP_CASE{"AfterTheLastPlacing", SET_STEP_PLACED, 2}),
                         [](const ::testing::TestParamInfo<STEP_CASE>& info) { return std::string(info.param.szName); });

// A start while another program holds the lock too long reads nothing: the
// box says that another program is saving, and Retry once it is done goes on.
TEST_F(HeldFileStart, AnotherProgramSavingIsToldAndWaitedFor)
{
    SetDataFileLockWait(100);
    m_Boxes.hHeld = CreateFileA(DATA_FILE_SET_LOCK, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(m_Boxes.hHeld, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Start({IDRETRY, IDRETRY}, 1));
    ASSERT_EQ(m_Boxes.vShown.size(), 2u);
    EXPECT_EQ(m_Boxes.vShown[0].strText,
              "別のプログラムがこのプロジェクトを保存しています。\nDataFileSet.lock：別のプログラムが保存の途中です。\n"
              "\n保存の途中のファイルを読まないよう、まだ読み込みません。\n"
              "しばらく待ってから［再試行］を押すと、続けます。［キャンセル］で終了します。");
    EXPECT_FALSE(FileExists(DATA_FILE_SET_LOCK));
}

// A file another program holds keeps the set from being placed: the failure
// names the file and why, below what nothing else could tell.
TEST_F(JournalTest, AFileHeldByAnotherProgramIsNamedWithWhy)
{
    HANDLE hHeld = HoldFile(TARGETS[2]);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    EXPECT_EQ(WriteSet(), 0);
    CloseHandle(hHeld);
    EXPECT_EQ(m_szUnplaced, TARGETS[2]);
    EXPECT_EQ(m_szWhy.rfind("data\\stg\\Three.stg2：別のプログラムが使用して", 0), 0u) << m_szWhy;
    EXPECT_EQ(ReadTree(m_szProject), before);
}

// ---------------------------------------------------------------------------
// Names whose Shift-JIS bytes differ only where a letter's case would
// ---------------------------------------------------------------------------

// ア is 83 41 and ヂ 83 61: two stages, never one file.
const std::string TWIN_A = "data\\stg\\ア.stg2";
const std::string TWIN_B = "data\\stg\\ヂ.stg2";

struct ALONE_OR_SET_CASE
{
    const char* szName;
    bool bInASet;
};

void PrintTo(const ALONE_OR_SET_CASE& c, std::ostream* os) { *os << c.szName; }

const ALONE_OR_SET_CASE ALONE_OR_SET_CASES[] = {{"SavedAlone", false}, {"SavedInASet", true}};

std::string AloneOrSetName(const ::testing::TestParamInfo<ALONE_OR_SET_CASE>& info) { return info.param.szName; }

class UnreadFileSaved : public JournalTest, public ::testing::WithParamInterface<ALONE_OR_SET_CASE>
{
};

// ア.stg2 could not be read and is marked: a save of ヂ.stg2 neither moves
// ヂ's old bytes to ア's kept name nor drops ア's mark, and the first save
// of ア.stg2 itself keeps the original.
TEST_P(UnreadFileSaved, IsKeptOnlyByASaveOfItsOwnName)
{
    ASSERT_EQ(TWIN_A, "data\\stg\\\x83\x41.stg2");
    ASSERT_EQ(TWIN_B, "data\\stg\\\x83\x61.stg2");
    ASSERT_TRUE(TempFolder::WriteAll(TWIN_A, "the unread original"));
    ASSERT_TRUE(TempFolder::WriteAll(TWIN_B, "old twin"));
    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(TWIN_A.c_str(), szKept), 1);
    EXPECT_FALSE(IsKeptUnreadFile(TWIN_B.c_str()));
    EXPECT_EQ(SaveOne(TWIN_B, "new", GetParam().bInASet), 1);
    EXPECT_TRUE(IsKeptUnreadFile(TWIN_A.c_str()));
    EXPECT_EQ(SaveOne(TWIN_A, "new", GetParam().bInASet), 1);
    std::map<std::string, std::string> expected = OldTree();
    expected[TWIN_A] = VERSION_262 + "new " + TWIN_A;
    expected[TWIN_B] = VERSION_262 + "new " + TWIN_B;
    expected[TWIN_A + ".unread"] = "the unread original";
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

// The kept name was taken by another file after the mark: the original goes
// to the next free name, and the other file stays.
TEST_P(UnreadFileSaved, GoesToTheNextFreeNameWhenItsKeptNameWasTaken)
{
    ASSERT_TRUE(TempFolder::WriteAll(TARGETS[0], "the unread original"));
    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(TARGETS[0], szKept), 1);
    ASSERT_EQ(szKept, "data\\One.dat.unread");
    ASSERT_TRUE(TempFolder::WriteAll(szKept, "another file"));
    EXPECT_EQ(SaveOne(TARGETS[0], "new", GetParam().bInASet), 1) << m_szWhy << LastSaveFailure();
    std::map<std::string, std::string> expected = OldTree();
    expected[TARGETS[0]] = VERSION_262 + "new " + TARGETS[0];
    expected[szKept] = "another file";
    expected[szKept + "2"] = "the unread original";
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

INSTANTIATE_TEST_SUITE_P(EachWay, UnreadFileSaved, ::testing::ValuesIn(ALONE_OR_SET_CASES), AloneOrSetName);

// A set that writes both places each file's own bytes, and a start after
// such a set was cut short finishes both.
TEST_F(JournalTest, TwinNamesInOneSetAreTwoFiles)
{
    ASSERT_TRUE(TempFolder::WriteAll(TWIN_A, "old A"));
    ASSERT_TRUE(TempFolder::WriteAll(TWIN_B, "old B"));
    EXPECT_EQ(WriteSetOf({TWIN_A, TWIN_B}, "new"), 1) << m_szWhy;
    EXPECT_EQ(TempFolder::ReadAll(TWIN_A), VERSION_262 + "new " + TWIN_A);
    EXPECT_EQ(TempFolder::ReadAll(TWIN_B), VERSION_262 + "new " + TWIN_B);

    SetDataFileSetStop(1);
    EXPECT_EQ(WriteSetOf({TWIN_A, TWIN_B}, "last"), 0);
    SetDataFileSetStop(0);
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    std::map<std::string, std::string> expected = OldTree();
    expected[TWIN_A] = VERSION_262 + "last " + TWIN_A;
    expected[TWIN_B] = VERSION_262 + "last " + TWIN_B;
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

// A journal that stands for ア.stg2 and cannot be finished while another
// program holds that file keeps a single save of ヂ.stg2 from nothing.
TEST_F(JournalTest, AJournalForOneTwinKeepsNoSaveOfTheOtherWaiting)
{
    ASSERT_TRUE(TempFolder::WriteAll(TWIN_A, "old A"));
    ASSERT_TRUE(TempFolder::WriteAll(TWIN_A + ".tmp", VERSION_262 + "new A"));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, Journal(0, 0, {{TWIN_A, TWIN_A + ".tmp", "", 0}})));
    HANDLE hHeld = HoldFile(TWIN_A);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SaveOne(TWIN_B, "new", false), 1) << LastSaveFailure();
    CloseHandle(hHeld);
    EXPECT_EQ(TempFolder::ReadAll(TWIN_B), VERSION_262 + "new " + TWIN_B);
    EXPECT_TRUE(FileExists(DATA_FILE_SET_JOURNAL));
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
    EXPECT_EQ(TempFolder::ReadAll(TWIN_A), VERSION_262 + "new A");
}

// A file under a folder whose name is the project folder's twin lies outside
// the project: no journal names it.
TEST_F(JournalTest, AFileInTheProjectFoldersTwinIsOutsideTheProject)
{
    const std::string szProject = m_Outer.File("ア\\");
    const std::string szTwin = m_Outer.File("ヂ\\");
    for (const std::string& szFolder : {szProject, szProject + "data", szTwin, szTwin + "data"})
        ASSERT_TRUE(CreateDirectoryA(szFolder.c_str(), nullptr)) << szFolder;
    CurrentFolder inside;
    ASSERT_TRUE(inside.Enter(szProject));
    SetDataFileSetStop(1);
    EXPECT_EQ(WriteSetOf({szTwin + "data\\Other.dat"}, "new"), 0);
    SetDataFileSetStop(0);
    EXPECT_FALSE(FileExists(DATA_FILE_SET_JOURNAL));
    EXPECT_EQ(TempFolder::ReadAll(szTwin + "data\\Other.dat"), VERSION_262 + "new " + szTwin + "data\\Other.dat");
    inside.Leave();
}

// ---------------------------------------------------------------------------
// A project folder so deep that the full names come near MAX_PATH
// ---------------------------------------------------------------------------

struct LONG_FOLDER_CASE
{
    const char* szName;
    const char* szUnit;  // the folder's name is made of this
    size_t nBytes;       // the project folder's full name, without its last separator
};

void PrintTo(const LONG_FOLDER_CASE& c, std::ostream* os) { *os << c.szName; }

// A full name holds at most 259 bytes (MAX_PATH with its NUL), counted in
// Shift-JIS bytes. The set's longest name is Three.stg2's temporary file,
// "data\stg\Three.stg2.tmp": 23 bytes after the folder and its separator,
// so a folder of 235 bytes is the deepest that takes the set.
constexpr size_t MAX_FULL_NAME = 259;
const char* const LONGEST_NAME = "data\\stg\\Three.stg2.tmp";

const LONG_FOLDER_CASE LONG_FOLDER_CASES[] = {
    {"JustFits", "x", 235},
    {"OneByteTooLong", "x", 236},
    {"WhereNoJournalWasWritten", "x", 245},
    {"JapaneseJustFits", "ア", 235},
    {"JapaneseOneByteTooLong", "ア", 236},
};

class LongProjectFolder : public JournalTest, public ::testing::WithParamInterface<LONG_FOLDER_CASE>
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        const LONG_FOLDER_CASE& c = GetParam();
        // Folders of a few dozen characters each: the disk under the
        // system takes no longer name for one folder.
        m_szLong = m_Outer.Path() + "p";
        while ((c.nBytes - m_szLong.size()) % std::strlen(c.szUnit) != 0)
            m_szLong += "x";
        for (size_t nInFolder = 0; m_szLong.size() < c.nBytes; ++nInFolder) {
            if (nInFolder == 40 && c.nBytes - m_szLong.size() > 2 * std::strlen(c.szUnit)) {
                ASSERT_TRUE(CreateDirectoryA(m_szLong.c_str(), nullptr)) << m_szLong;
                m_szLong += "\\" + std::string(std::strlen(c.szUnit) - 1, 'x');
                nInFolder = 0;
            }
            m_szLong += c.szUnit;
        }
        ASSERT_EQ(m_szLong.size(), c.nBytes);
        ASSERT_TRUE(CreateDirectoryA(m_szLong.c_str(), nullptr)) << m_szLong;
        ASSERT_TRUE(m_Inside.Enter(m_szLong));
        ASSERT_TRUE(CreateDirectoryA("data", nullptr));
        ASSERT_TRUE(CreateDirectoryA("data\\stg", nullptr));
        ASSERT_TRUE(TempFolder::WriteAll(TARGETS[0], OldBytes(0)));
        ASSERT_TRUE(TempFolder::WriteAll(TARGETS[2], OldBytes(2)));
    }
    void TearDown() override
    {
        m_Inside.Leave();
        JournalTest::TearDown();
    }
    bool Fits() const { return GetParam().nBytes + 1 + std::strlen(LONGEST_NAME) <= MAX_FULL_NAME; }
    std::string m_szLong;
    CurrentFolder m_Inside;
};

// A set inside the project is journalled however deep the folder, or
// refused before any file is placed, with the reason: never placed without
// its journal.
TEST_P(LongProjectFolder, IsJournalledOrRefusedWithTheTrueReason)
{
    const std::map<std::string, std::string> before = ReadTree(m_szLong);
    if (Fits()) {
        ASSERT_NO_FATAL_FAILURE(StopAfter(1));
        EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_FINISHED);
        EXPECT_EQ(ReadTree(m_szLong), NewTree());
        return;
    }
    EXPECT_EQ(WriteEveryFileOf({TARGETS[0], TARGETS[1], TARGETS[2]}, "new"), 0);
    std::string szLines;
    for (const char* szTarget : TARGETS) {
        if (GetParam().nBytes + 1 + std::strlen(szTarget) + 4 > MAX_FULL_NAME)
            szLines += std::string(szTarget) +
                       "：フォルダ名とファイル名を合わせた長さが長すぎます。プロジェクトを浅いフォルダに移すか、"
                       "名前を短くしてください。\n";
    }
    EXPECT_EQ(m_szWhy, szLines);
    EXPECT_FALSE(FileExists(DATA_FILE_SET_JOURNAL));
    EXPECT_EQ(ReadTree(m_szLong), before);
}

INSTANTIATE_TEST_SUITE_P(EachDepth, LongProjectFolder, ::testing::ValuesIn(LONG_FOLDER_CASES),
                         [](const ::testing::TestParamInfo<LONG_FOLDER_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Leftovers under the names of the save's own files
// ---------------------------------------------------------------------------

struct IN_THE_WAY_CASE
{
    const char* szName;
    const char* szFolder;  // a folder of this name is in the project folder
};

void PrintTo(const IN_THE_WAY_CASE& c, std::ostream* os) { *os << c.szName; }

const IN_THE_WAY_CASE IN_THE_WAY_CASES[] = {
    {"Lock", "DataFileSet.lock"},
    {"Journal", "DataFileSet.jnl"},
    {"JournalsTemporaryFile", "DataFileSet.jnl.tmp"},
};

// What a wait for the lock showed.
std::vector<bool> g_vWaitShown;

void RecordWaitShown(bool bWaiting) { g_vWaitShown.push_back(bWaiting); }

class FolderInTheWay : public HeldFileStart, public ::testing::WithParamInterface<IN_THE_WAY_CASE>
{
};

// The folder is told as what it is at the start, which goes on, and at every
// set save, which writes nothing: never as another program. A single save
// needs only the lock.
TEST_P(FolderInTheWay, IsToldAsAFolderAtTheStartAndAtEverySave)
{
    const std::string szFolder = GetParam().szFolder;
    ASSERT_TRUE(CreateDirectoryA(szFolder.c_str(), nullptr));
    // Nobody ever lets go of a folder: it is not waited for.
    g_vWaitShown.clear();
    SetDataFileLockWaitShow(&RecordWaitShown);
    SetDataFileLockWait(1000);
    const std::string szLine = szFolder + "：同じ名前のフォルダがあります。\n";
    const std::map<std::string, std::string> before = ReadTree(m_szProject);

    EXPECT_TRUE(Start({IDOK}, SIZE_MAX));
    ASSERT_EQ(m_Boxes.vShown.size(), 1u);
    EXPECT_EQ(m_Boxes.vShown[0].uType & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(m_Boxes.vShown[0].strText, "保存に使う名前のフォルダがあります。\n" + szLine +
                                             "\nこのままでは保存できません。フォルダの名前を変えるか、削除してください。");

    EXPECT_EQ(WriteEveryFileOf({TARGETS[0], TARGETS[1], TARGETS[2]}, "new"), 0);
    EXPECT_EQ(m_szWhy, "保存に使う名前のフォルダがあるため、保存しませんでした。フォルダの名前を変えるか、削除してください。\n" +
                           szLine);
    EXPECT_EQ(ReadTree(m_szProject), before);

    const bool bLock = szFolder == DATA_FILE_SET_LOCK;
    EXPECT_EQ(SaveOne(TARGETS[0], "alone", false), bLock ? 0 : 1);
    if (bLock) {
        EXPECT_EQ(LastSaveFailure(),
                  "保存に使う名前のフォルダがあるため、保存しませんでした。フォルダの名前を変えるか、削除してください。\n" +
                      szLine);
    }
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), bLock ? OldBytes(0) : VERSION_262 + "alone " + TARGETS[0]);
    EXPECT_TRUE(g_vWaitShown.empty());
    EXPECT_TRUE(RemoveDirectoryA(szFolder.c_str()));
    EXPECT_EQ(WriteSet(), 1) << m_szWhy;
}

INSTANTIATE_TEST_SUITE_P(EachName, FolderInTheWay, ::testing::ValuesIn(IN_THE_WAY_CASES),
                         [](const ::testing::TestParamInfo<IN_THE_WAY_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// A lock file left read-only (a project copied with its attributes after a
// program ended) that nobody holds is taken over as any unheld one is.
TEST_F(JournalTest, AReadOnlyLockFileNobodyHoldsIsTakenOver)
{
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_LOCK, ""));
    ASSERT_TRUE(SetFileAttributesA(DATA_FILE_SET_LOCK, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    SetDataFileLockWait(100);
    EXPECT_EQ(WriteSet(), 1) << m_szWhy;
    EXPECT_FALSE(FileExists(DATA_FILE_SET_LOCK));
    EXPECT_EQ(ReadTree(m_szProject), NewTree());
}

// ---------------------------------------------------------------------------
// A journal refused at a save
// ---------------------------------------------------------------------------

class JournalRefusedAtASave : public JournalTest, public ::testing::WithParamInterface<ALONE_OR_SET_CASE>
{
};

// The save writes nothing and its box tells what a start would: the refused
// journal, the temporary files kept aside and the old copies left. The next
// save goes through.
TEST_P(JournalRefusedAtASave, IsToldWithEveryFileKeptAside)
{
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, "V2SJ"));
    const std::string szOldCopies = OldCopyNames(m_szProject);
    const std::string szOne = TempFolder::ReadAll(TARGETS[0]);

    std::string szWhy;
    if (GetParam().bInASet) {
        EXPECT_EQ(WriteEveryFileOf({TARGETS[0], TARGETS[1], TARGETS[2]}, "later"), 0);
        szWhy = m_szWhy;
    } else {
        EXPECT_EQ(SaveOne(TARGETS[0], "later", false), 0);
        szWhy = LastSaveFailure();
    }
    std::string szExpected = "前回中断された保存の記録を使えなかったため、保存しませんでした。\n";
    for (const std::string& szLine : RefusalLines("壊れている", szOldCopies))
        szExpected += szLine + "\n";
    szExpected += "プロジェクトには２回の保存のファイルが混ざっている可能性があります。確かめてから、もう一度保存してください。\n";
    EXPECT_EQ(szWhy, szExpected);
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), szOne);
    EXPECT_TRUE(FileExists(DATA_FILE_SET_JOURNAL_REFUSED));

    EXPECT_EQ(SaveOne(TARGETS[0], "again", GetParam().bInASet), 1);
    EXPECT_EQ(TempFolder::ReadAll(TARGETS[0]), VERSION_262 + "again " + TARGETS[0]);
}

INSTANTIATE_TEST_SUITE_P(EachWay, JournalRefusedAtASave, ::testing::ValuesIn(ALONE_OR_SET_CASES), AloneOrSetName);

// ---------------------------------------------------------------------------
// The journal held, the sweep's depth, the wait shown, names all taken
// ---------------------------------------------------------------------------

// From the moment the journal has its name until it goes, no other program
// can open it to write: it takes its name through the handle that wrote it.
TEST_F(JournalTest, NoOtherProgramCanWriteTheJournalAtAnyMoment)
{
    std::atomic<bool> bStop{false};
    std::atomic<int> nTaken{0};
    std::thread other([&] {
        while (!bStop) {
            HANDLE hJournal = CreateFileA(DATA_FILE_SET_JOURNAL, GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (hJournal != INVALID_HANDLE_VALUE) {
                ++nTaken;
                CloseHandle(hJournal);
            }
        }
    });
    for (int i = 0; i < 60; ++i)
        WriteSetOf({TARGETS[0], TARGETS[1], TARGETS[2]}, "new " + std::to_string(i));
    bStop = true;
    other.join();
    EXPECT_EQ(nTaken, 0);
}

// The sweep walks the folders below the project folder eight deep, and no deeper.
TEST_F(JournalTest, TheSweepWalksEightFoldersDeepAndNoDeeper)
{
    std::string szFolder;
    std::vector<std::string> vLeft;
    for (int nDepth = 1; nDepth <= 9; ++nDepth) {
        szFolder += "d" + std::to_string(nDepth) + "\\";
        ASSERT_TRUE(CreateDirectoryA(szFolder.c_str(), nullptr));
        vLeft.push_back(szFolder + "Sample.stg2.tmp");
        ASSERT_TRUE(TempFolder::WriteAll(vLeft.back(), "cut short"));
    }
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    for (int nDepth = 1; nDepth <= 9; ++nDepth)
        EXPECT_EQ(FileExists(vLeft[nDepth - 1]), nDepth > 8) << vLeft[nDepth - 1];
}

// A wait for the lock that another program holds is shown while it lasts
// (the editor's window cannot answer meanwhile); a lock taken at once shows
// nothing. The usual show is the wait cursor, and the cursor before it after.
TEST_F(JournalTest, AWaitForTheLockIsShownWhileItLasts)
{
    g_vWaitShown.clear();
    const DATA_FILE_LOCK_WAIT_SHOW pfnUsual = SetDataFileLockWaitShow(&RecordWaitShown);
    HANDLE hHeld = CreateFileA(DATA_FILE_SET_LOCK, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    SetDataFileLockWait(1000);
    EXPECT_EQ(WriteSet(), 0);
    CloseHandle(hHeld);
    EXPECT_EQ(g_vWaitShown, (std::vector<bool>{true, false}));
    g_vWaitShown.clear();
    EXPECT_EQ(WriteSet(), 1);
    EXPECT_TRUE(g_vWaitShown.empty());
    SetDataFileLockWaitShow(nullptr);

    const HCURSOR hArrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    const HCURSOR hBefore = SetCursor(hArrow);
    pfnUsual(true);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    pfnUsual(false);
    EXPECT_EQ(GetCursor(), hArrow);
    SetCursor(hBefore);
}

// An unread file whose every kept name is taken cannot be kept: the set
// places nothing and says why of that file.
TEST_F(JournalTest, AnUnreadFileWithEveryKeptNameTakenIsNamedWithWhy)
{
    std::string szKept;
    ASSERT_EQ(KeepUnreadFile(TARGETS[0], szKept), 1);
    for (int n = 1; n <= 99; ++n) {
        ASSERT_TRUE(TempFolder::WriteAll(szKept + (n == 1 ? std::string() : std::to_string(n)), "taken"));
    }
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_EQ(m_szUnplaced, TARGETS[0]);
    EXPECT_EQ(m_szWhy, "data\\One.dat：元の内容を残すための名前が、すべて使われています。\n");
    EXPECT_EQ(ReadTree(m_szProject), before);
}

}  // namespace

}  // namespace datafile_journal_test
