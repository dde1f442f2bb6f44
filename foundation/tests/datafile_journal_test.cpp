// Tests of a set's journal: a set cut short while its files are put in place is finished at the next start, a failed set's put-back too, and a damaged journal or one that names files outside the project folder is refused without touching any file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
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
    std::string szCopy;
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
        sz += Text(e.szTarget) + Text(e.szTemp) + Text(e.szCopy) + Le32(static_cast<uint32_t>(e.nKept));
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
    int WriteSet()
    {
        cDataFileSet files;
        for (int i = 0; i < 3; ++i) {
            cDataFile file;
            if (!CreateDataFile(file, TARGETS[i]))
                return 0;
            const std::string szBody = NewBody(i);
            file.Write(szBody.data(), szBody.size());
            if (!file.Close())
                return 0;
        }
        const int nResult = files.Commit();
        m_szUnplaced = files.UnplacedFile();
        m_vOldCopies = files.OldCopiesLeft();
        return nResult;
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
std::string FirstNamed(const char* szTarget, const char* szTemp, const char* szCopy, int32_t nKept = 0)
{
    return Journal(0, 0, {{szTarget, szTemp, szCopy, nKept},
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
};

class RefusedJournal : public JournalTest, public ::testing::WithParamInterface<REFUSED_CASE>
{
};

// A start after a set stopped after its first file: the journal, made bad,
// is moved aside untouched and no other file changes.
TEST_P(RefusedJournal, TouchesNoFileAndIsKeptAside)
{
    const REFUSED_CASE& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    const std::string szJournal = c.pfnJournal(TempFolder::ReadAll(DATA_FILE_SET_JOURNAL));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, szJournal));
    std::map<std::string, std::string> expected = ReadTree(m_Outer.Path());

    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_REFUSED);
    expected.erase("proj\\DataFileSet.jnl");
    expected["proj\\DataFileSet.jnl.refused"] = szJournal;
    EXPECT_EQ(ReadTree(m_Outer.Path()), expected);
    EXPECT_EQ(LastReportLine(), std::string("前回の保存の記録 DataFileSet.jnl は") +
                                    (c.nRefusal == OUTSIDE ? "プロジェクトのフォルダーの外のファイルを指している"
                                                           : "壊れている") +
                                    "ため使いませんでした。DataFileSet.jnl.refused として残しています。");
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

// No journal, no placing: a set that cannot say what it does changes nothing.
TEST_F(JournalTest, ASetWhoseJournalCannotBeWrittenPlacesNothing)
{
    ASSERT_TRUE(CreateDirectoryA(DataFileTempName(DATA_FILE_SET_JOURNAL).c_str(), nullptr));
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_EQ(m_szUnplaced, DATA_FILE_SET_JOURNAL);
    EXPECT_EQ(ReadTree(m_szProject), before);
    RemoveDirectoryA(DataFileTempName(DATA_FILE_SET_JOURNAL).c_str());
}

// The old contents that cannot go back stay in their copy, which the set names.
TEST_F(JournalTest, AnOldCopyThatCannotGoBackIsNamedWithItsTarget)
{
    SetDataFilePutBackFailure(TARGETS[0]);
    SetDataFileRenameFailure(TARGETS[2]);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_EQ(m_szUnplaced, TARGETS[2]);
    ASSERT_EQ(m_vOldCopies.size(), 1u);
    EXPECT_EQ(m_vOldCopies[0].szTarget, TARGETS[0]);
    std::map<std::string, std::string> expected = OldTree();
    expected[TARGETS[0]] = NewBytes(0);
    const std::string szCopyName = m_vOldCopies[0].szCopy.substr(m_vOldCopies[0].szCopy.find_last_of('\\') + 1);
    EXPECT_EQ(m_vOldCopies[0].szCopy, m_szProject + "data\\" + szCopyName);
    expected["data\\" + szCopyName] = OldBytes(0);
    EXPECT_EQ(ReadTree(m_szProject), expected);
}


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

// A refused journal is told, and the start goes on: the files may be of two saves.
TEST_F(HeldFileStart, ARefusedJournalIsToldAndTheStartGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StopAfter(1));
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL, "V2SJ"));
    EXPECT_TRUE(Start({IDOK}, SIZE_MAX));
    ASSERT_EQ(m_Boxes.vShown.size(), 1u);
    EXPECT_EQ(m_Boxes.vShown[0].uType & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(m_Boxes.vShown[0].strText,
              "前回の保存の記録 DataFileSet.jnl は壊れているため使いませんでした。DataFileSet.jnl.refused "
              "として残しています。\nプロジェクトには２回の保存のファイルが混ざっている可能性があります。");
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

// A put-back whose own journal cannot be written leaves no journal that
// would finish what it undoes: a program ended inside it is not "finished".
TEST_F(JournalTest, APutBackWithoutItsJournalLeavesNoneThatFinishes)
{
    SetDataFileRenameFailure(TARGETS[2]);
    SetDataFileJournalFailure(1);
    SetDataFilePutBackStop(0);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_FALSE(FileExists(DATA_FILE_SET_JOURNAL));
    const size_t nLines = ReportLines().size();
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    for (size_t i = nLines; i < ReportLines().size(); ++i)
        EXPECT_EQ(ReportLines()[i].find("前回中断された保存を完了しました"), std::string::npos) << ReportLines()[i];
}

// A journal the set cannot hold could be acted on by another program at the
// same time: the set places nothing and leaves no journal.
TEST_F(JournalTest, ASetThatCannotHoldItsJournalPlacesNothing)
{
    const std::map<std::string, std::string> before = ReadTree(m_szProject);
    SetDataFileJournalFailure(0, true);
    EXPECT_EQ(WriteSet(), 0);
    EXPECT_EQ(m_szUnplaced, DATA_FILE_SET_JOURNAL);
    EXPECT_EQ(ReadTree(m_szProject), before);
}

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

    // Beside a refused journal they stay: they may hold what the author wants back.
    ASSERT_TRUE(TempFolder::WriteAll(DATA_FILE_SET_JOURNAL_REFUSED, "V2SJ"));
    ASSERT_TRUE(TempFolder::WriteAll(vLeft[0], "cut short"));
    expected = ReadTree(m_szProject);
    EXPECT_EQ(RecoverDataFileSet(), SET_RECOVERY_NONE);
    EXPECT_EQ(ReadTree(m_szProject), expected);
}

}  // namespace

}  // namespace datafile_journal_test
