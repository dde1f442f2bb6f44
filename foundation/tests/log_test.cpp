// Report and error-capture logs, formatting limits, the start-up report and the system queries.
#include "foundation/tests/LogTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace log_test {

namespace {

// Checks the text formatting, the report log, the error-capture (EC) log, the start-up report and
// the system queries behind it. Log tests write real files in a scratch folder and read them back
// as lines, while a BoxRecorder collects the message boxes. Much of the report part is about
// order: a pending part is text from a callback that belongs before later lines, so those lines
// may be held until it is ready. Pending parts and the log names are state of the whole process,
// so a test should leave nothing pending for the next one.
const std::string A4195(4195, 'a');

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// ---------------------------------------------------------------------------
// FormatString / AppendFormat
// ---------------------------------------------------------------------------

struct FormatCase
{
    const char* szName;
    const char* szFormat;
    std::string strArg;
    std::string strExpect;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.szName; }

class FormatStringCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatStringCases, FormatsAndCutsAtWorkBuffer)
{
    const FormatCase& c = GetParam();
    // Text already in the target shows that the result replaces it, also when the result is empty.
    std::string str = "previous";
    FormatString(str, c.szFormat, c.strArg.c_str());
    // The sizes are compared separately so that a wrong cut shows up as two numbers and not just
    // as thousands of letters.
    EXPECT_EQ(str.size(), c.strExpect.size());
    EXPECT_EQ(str, c.strExpect);
}

// A result holds at most 4195 characters, counted over the whole text: "12345" uses 5 of them,
// which leaves 4190 for the argument. The names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FormatStringCases, testing::Values(
    FormatCase{"Plain", "x=%s;", "abc", "x=abc;"},
    FormatCase{"EmptyResult", "%s", "", ""},
    FormatCase{"PercentInArgumentStaysLiteral", "file %s", "a%d%s%n.txt", "file a%d%s%n.txt"},
    FormatCase{"Exactly4195", "%s", A4195, A4195},
    FormatCase{"Of4196CutTo4195", "%s", Repeat('a', 4196), A4195},
    FormatCase{"Of5000CutTo4195", "%s", Repeat('a', 5000), A4195},
    FormatCase{"CutCountsFormatText", "12345%s", Repeat('a', 5000), "12345" + Repeat('a', 4190)}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.szName); });

TEST(FormatString, NumbersFollowPrintfRules)
{
    std::string str;
    EXPECT_EQ(FormatString(str, "%d|%5.2f|%x|%3d|%-3d|%c", -3, 1.5, 255, 7, 7, 'Z'), "-3| 1.50|ff|  7|7  |Z");
    // In code page 932 the second byte of 表 and of ソ is 0x5C, the backslash, so handling text byte
    // by byte could damage them.
    EXPECT_EQ(FormatString(str, "%s %s", "表示", "ソ"), "表示 ソ");
}

TEST(FormatString, MayFormatItsOwnText)
{
    std::string str = "abc";
    // The arguments point into the target itself, so the result must be complete before the target
    // is changed.
    FormatString(str, "%s-%s", str.c_str(), str.c_str());
    EXPECT_EQ(str, "abc-abc");
}

TEST(AppendFormat, AppendsCutPart)
{
    std::string str = "head:";
    AppendFormat(str, "%d", 12);
    EXPECT_EQ(str, "head:12");
    AppendFormat(str, "%s", Repeat('b', 5000).c_str());
    EXPECT_EQ(str, "head:12" + Repeat('b', 4195));
    // The target holds 7 + 4195 = 4202 characters here. The limit applies to the appended part
    // alone, so the total grows to 8397.
    AppendFormat(str, "%s", str.c_str());  // own text as argument, cut again
    EXPECT_EQ(str.size(), 4202u + 4195u);
}

// ---------------------------------------------------------------------------
// Report log
// ---------------------------------------------------------------------------

class ReportLog : public LogFilesTest {};

TEST_F(ReportLog, WritesLongLinesWholeWithCrLf)
{
    // Far beyond the 4195 characters of FormatString, to show that Report does not share that
    // limit.
    std::string strLong = Repeat('r', 10000);
    EXPECT_EQ(Report("first %d", 1), 1);
    EXPECT_EQ(Report("%s", strLong.c_str()), 1);
    EXPECT_EQ(Report("two\nlines"), 1);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"first 1", strLong, "two", "lines"}));
}

TEST_F(ReportLog, PercentInArgumentAppearsLiterally)
{
    Report("Load failed : %s", "data\\100%d%s.dat");
    // ReportText takes no arguments and writes its text unformatted, so percent signs in it are
    // harmless.
    ReportText("as is %d %s");
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"Load failed : data\\100%d%s.dat", "as is %d %s"}));
}

TEST_F(ReportLog, MissingLogIsNotRecreated)
{
    // Writing to the report needs a file that already exists. With the file gone, each call
    // returns 0 and does not make a new one.
    ASSERT_TRUE(DeleteFileA(ReportPath().c_str()));
    EXPECT_EQ(Report("x"), 0);
    EXPECT_EQ(ReportText("x"), 0);
    EXPECT_EQ(ReportSystemInfo(), 0);
    EXPECT_EQ(GetFileAttributesA(ReportPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ReportLog, CreateTruncatesAndRefusesBadName)
{
    Report("old");
    ASSERT_EQ(CreateReportFile(ReportPath().c_str()), 1);
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_EQ(CreateReportFile(m_dir.File("no folder\\r.txt").c_str()), 0);
    EXPECT_EQ(CreateReportFile(""), 0);
    EXPECT_EQ(GetReportFileName(), ReportPath());  // the good name stays in use
}

// Counts how often the part was fetched. Tests share it, so each one that checks it sets it to 0
// first.
int g_nSlowAsked = 0;
std::string SlowLines()
{
    ++g_nSlowAsked;
    return "slow one\nslow two\n";
}
std::string LaterLines() { return "later\n"; }

TEST_F(ReportLog, APendingPartIsAskedForOnceAndWrittenBeforeTheNextLine)
{
    g_nSlowAsked = 0;
    Report("before");
    // Without a readiness function the part counts as ready, but it is fetched only when the next
    // line is reported.
    SetPendingReport(&SlowLines);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(g_nSlowAsked, 0) << "asked for only when something follows it";
    EXPECT_EQ(Report("after %d", 1), 1);
    EXPECT_EQ(ReportText("last"), 1);
    // The part was used up by the first line after it, so this call fetches nothing and the count
    // stays at 1.
    WritePendingReport();
    EXPECT_EQ(g_nSlowAsked, 1);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"before", "slow one", "slow two", "after 1", "last"}));
}

// Readiness as the log sees it. The tests switch it by hand to play a part that is still being
// gathered.
bool g_bSlowReady = false;
bool SlowReady() { return g_bSlowReady; }

TEST_F(ReportLog, LinesWaitBehindAPartNotGatheredYetAndFollowItIntoTheFile)
{
    g_nSlowAsked = 0;
    g_bSlowReady = false;
    Report("before");
    SetPendingReport(&SlowLines, &SlowReady);
    // The result is 1 although the line is only held in memory, so success here does not mean that
    // the line is in the file yet.
    EXPECT_EQ(Report("held %d", 1), 1);
    EXPECT_EQ(ReportText("held 2"), 1);
    EXPECT_EQ(g_nSlowAsked, 0) << "nobody waits for a part not gathered yet";
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"before"}));
    g_bSlowReady = true;
    // This call finds the part ready and writes the part, then the held lines in their order, then
    // its own line.
    EXPECT_EQ(Report("once gathered"), 1);
    EXPECT_EQ(g_nSlowAsked, 1);
    EXPECT_EQ(ReportLines(),
              (std::vector<std::string>{"before", "slow one", "slow two", "held 1", "held 2", "once gathered"}));
}

TEST_F(ReportLog, HeldLinesAreWrittenByTheProgramsEndOrBeforeAnErrorBox)
{
    g_bSlowReady = false;
    SetPendingReport(&SlowLines, &SlowReady);
    Report("held");
    // The readiness function still answers false, but this call fetches the part regardless, so it
    // may block until the part is complete.
    WritePendingReport();  // what the end of the program does
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"slow one", "slow two", "held"}));

    BoxRecorder boxes;
    SetPendingReport(&LaterLines, &SlowReady);
    Report("held again");
    // An error box also forces out the part and the held lines first, so the file is up to date
    // when the box appears.
    EXPECT_EQ(ReportAndShow("shown"), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(ReportLines(),
              (std::vector<std::string>{"slow one", "slow two", "held", "later", "held again", "shown"}));
    EXPECT_EQ(Report("x"), 1) << "nothing pending any more: written at once";
    EXPECT_EQ(ReportLines().back(), "x");
}

// A program that ends at once runs no exit handler: its last line and the
// lines held before it reach the file by that line's own call, and the part
// still being gathered is not waited for.
TEST_F(ReportLog, AnAbruptEndWritesTheLinesHeldAndItsLastLineWithoutThePart)
{
    g_nSlowAsked = 0;
    g_bSlowReady = false;
    Report("before");
    SetPendingReport(&SlowLines, &SlowReady);
    Report("held");
    // Unlike WritePendingReport, this leaves the unfinished part out, writes the held lines and
    // then its own line, and puts that line in the EC log too.
    EXPECT_EQ(ReportAndECFinal("the end"), 1);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"before", "held", "the end"}));
    EXPECT_EQ(ECLines(), (std::vector<std::string>{"the end"}));
    EXPECT_EQ(g_nSlowAsked, 0) << "the part was waited for";
    // Writes the part that is still pending, so that it does not turn up in the next test's log.
    WritePendingReport();
}

// A part whose gathering never ends, and a thread that waits for it while
// it appends: the abrupt end waits for neither.
HANDLE g_hPartGathered = nullptr;
// Signalled from inside the callback, so the test knows that the waiting thread is really stuck
// there.
HANDLE g_hPartAsked = nullptr;
std::string NeverGatheredLines()
{
    SetEvent(g_hPartAsked);
    WaitForSingleObject(g_hPartGathered, INFINITE);
    return "gathered at last\n";
}
bool NotGathered() { return false; }

TEST_F(ReportLog, AnAbruptEndWaitsNeitherForThePartNorForAThreadWaitingOnIt)
{
    // Both events are manual-reset, so once set they stay set, however late a thread starts to
    // wait.
    g_hPartGathered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_hPartAsked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetPendingReport(&NeverGatheredLines, &NotGathered);
    Report("held");
    std::thread waiting([] { WritePendingReport(); });
    // Without this wait the final line could be written before the other thread is inside the
    // callback, and the blocking case would go untested.
    ASSERT_EQ(WaitForSingleObject(g_hPartAsked, 10000), WAIT_OBJECT_0);
    std::atomic<int> nResult{-1};
    // Runs in a thread of its own so that a blocked call shows as a failed check after 10 seconds
    // and does not hang at this point. The start value -1 means no answer yet, as the call returns
    // 0 or more.
    std::thread ending([&] { nResult = ReportAndECFinal("the end"); });
    // The unsigned difference of two tick counts stays right even if the counter wraps to 0 in
    // between.
    const DWORD dwStart = GetTickCount();
    while (nResult < 0 && GetTickCount() - dwStart < 10000)
        Sleep(10);
    EXPECT_EQ(nResult, 1) << "the end waited";
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"held", "the end"}));
    // The callback has to be let go before the joins, as the waiting thread cannot end until then.
    // Its part lands after the final line, and the held line is not written a second time.
    SetEvent(g_hPartGathered);
    waiting.join();
    ending.join();
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"held", "the end", "gathered at last"}));
    CloseHandle(g_hPartGathered);
    CloseHandle(g_hPartAsked);
}

// A worker doing a step's work ahead holds its lines back (an inner hold
// gives its lines to the outer one); the step writes them in its place,
// while the lines of the other threads went on meanwhile.
TEST_F(ReportLog, AHoldKeepsAThreadsLinesBackUntilTheStepWritesThem)
{
    Report("first");
    std::string strHeld;
    std::thread worker([&] {
        // The hold affects the thread that creates it, so lines reported by other threads still go
        // straight to the file.
        cReportHold hold;
        Report("worker %d", 1);
        {
            cReportHold inner;
            ReportText("worker 2");
        }
        ReportText("worker 3");
        // Taken after the inner hold has ended, so its line stands between the two outer ones. The
        // main thread reads strHeld after the join, which makes a lock unnecessary.
        strHeld = hold.Lines();
    });
    worker.join();
    Report("second");
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ReportHeldLines(strHeld), 1);
    Report("third");
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"first", "second", "worker 1", "worker 2", "worker 3", "third"}));
    EXPECT_EQ(ReportHeldLines(""), 1) << "nothing held, nothing written";
    EXPECT_EQ(ReportLines().size(), 6u);
}

TEST_F(ReportLog, PendingPartsKeepTheirOrderWhenWrittenWithoutAnotherLine)
{
    SetPendingReport(&SlowLines);
    SetPendingReport(&LaterLines);
    WritePendingReport();
    // The second call finds nothing left, so no part is written twice.
    WritePendingReport();
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"slow one", "slow two", "later"}));
}

TEST_F(ReportLog, ReportAndECCutsAt1023AndWritesBoth)
{
    // ReportAndEC cuts at 1023 characters, a shorter limit than Report's, and both logs get the
    // same cut text.
    std::string strLong = Repeat('e', 2000);
    EXPECT_EQ(ReportAndEC("%s", strLong.c_str()), 1);
    EXPECT_EQ(ReportAndEC("wave %s", "se%d.wav"), 1);
    std::vector<std::string> vExpect{Repeat('e', 1023), "wave se%d.wav"};
    EXPECT_EQ(ReportLines(), vExpect);
    EXPECT_EQ(ECLines(), vExpect);
}

TEST_F(ReportLog, ReportAndECWithoutReportWritesNothing)
{
    ASSERT_TRUE(DeleteFileA(ReportPath().c_str()));
    // The report is written first, and when that fails the EC log is not touched, so the two do
    // not drift apart.
    EXPECT_EQ(ReportAndEC("x"), 0);
    EXPECT_FALSE(ECFileExists());
}

TEST_F(ReportLog, ReportAndShowLogsThenShowsSameText)
{
    BoxRecorder boxes;
    EXPECT_EQ(ReportAndShow("cannot read %s", "data\\x%s.dat"), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "cannot read data\\x%s.dat");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_EQ(boxes.Boxes()[0].uType, static_cast<UINT>(MB_OK));
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"cannot read data\\x%s.dat"}));
    EXPECT_EQ(ECLines(), ReportLines());
}

TEST_F(ReportLog, ReportAndShowCutsAt1023)
{
    BoxRecorder boxes;
    ReportAndShow("%s", Repeat('s', 3000).c_str());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, Repeat('s', 1023));
}

TEST_F(ReportLog, ReportAndShowWithoutReportShowsNothing)
{
    BoxRecorder boxes;
    ASSERT_TRUE(DeleteFileA(ReportPath().c_str()));
    // The missing report stops the whole call: the user sees no box, and the 0 returned is the one
    // sign of the failure.
    EXPECT_EQ(ReportAndShow("x"), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(ECFileExists());
}

// ---------------------------------------------------------------------------
// Error-capture log
// ---------------------------------------------------------------------------

class ErrorCapture : public LogFilesTest {};

TEST_F(ErrorCapture, FirstLineCreatesFileAnewThenAppends)
{
    // The old text is longer than the new one, so a file overwritten without being emptied would
    // show leftovers at its end.
    ASSERT_TRUE(TempFolder::WriteAll(ECPath(), "older run, longer than the new one\r\n"));
    SetECFile(1, ECPath().c_str());
    ECWriteLine("one");
    ECWriteLine("two %d");
    EXPECT_EQ(TempFolder::ReadAll(ECPath()), "one\r\ntwo %d\r\n");
}

TEST_F(ErrorCapture, DisabledWritesAndShowsNothing)
{
    BoxRecorder boxes;
    SetECFile(0, ECPath().c_str());
    EXPECT_FALSE(IsECEnabled());
    ECWriteLine("x");
    ECSP("x %d", 1);
    ECMSP("x %d", 1);
    // The long texts would normally add a notice about the full buffer. That notice has to stay
    // silent as well when capture is off.
    ECSP("%s", Repeat('c', 5000).c_str());
    ECMSP("%s", Repeat('c', 5000).c_str());
    EXPECT_FALSE(ECFileExists());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ErrorCapture, ECSPAddsNoticeWhenBufferFilled)
{
    ECSP("thEvent %s", "WM_QUIT");
    ECSP("%s", Repeat('c', 4194).c_str());
    // A text of exactly 4195 characters is written whole and still gets the notice, because a full
    // buffer looks the same as a cut one. With 4194 there is no notice.
    ECSP("%s", A4195.c_str());
    ECSP("%s", Repeat('c', 5000).c_str());
    const std::string strNotice = "バッファ不足で表示失敗 ECSP()";
    EXPECT_EQ(ECLines(), (std::vector<std::string>{"thEvent WM_QUIT", Repeat('c', 4194), A4195, strNotice,
                                                   Repeat('c', 4195), strNotice}));
    EXPECT_TRUE(ReportLines().empty());
}

TEST_F(ErrorCapture, ECMSPShowsBoxAndNoticeWhenCut)
{
    BoxRecorder boxes;
    ECMSP("id %d %s", 1001, "100%");
    // ECMSP differs from ECSP at the limit: 4195 characters bring no notice, 4196 do. Three calls
    // therefore make four boxes, the last one being the notice.
    ECMSP("%s", A4195.c_str());
    ECMSP("%s", Repeat('m', 4196).c_str());
    const std::vector<SHOWN_BOX>& v = boxes.Boxes();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].strText, "id 1001 100%");
    EXPECT_EQ(v[1].strText, A4195);
    EXPECT_EQ(v[2].strText, Repeat('m', 4195));
    EXPECT_EQ(v[3].strText, "バッファ不足で表示失敗 ECMSP()");
    for (const SHOWN_BOX& box : v) {
        EXPECT_EQ(box.strCaption, "エラー");
        EXPECT_EQ(box.uType, static_cast<UINT>(MB_OK));
    }
    // ECMSP only shows its text and writes no line to the EC log.
    EXPECT_FALSE(ECFileExists());
}

// ---------------------------------------------------------------------------
// Start-up report
// ---------------------------------------------------------------------------

// Runs the program's start-up in a scratch folder as its working folder.
class StartupLogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // The start-up makes its logs in the current folder, so the test moves there first.
        ASSERT_TRUE(m_current.Enter(m_dir.Path()));
    }
    void TearDown() override
    {
        // Windows does not remove a folder that is some process's current folder, so the test
        // leaves before m_dir is cleaned up.
        m_current.Leave();
        SetECFile(0, "");
    }

    // The version line, then the seven system lines in their formats.
    static void ExpectStartupLines(const std::vector<std::string>& v)
    {
        // Also guards the indexing below: on a wrong count the function returns before reading
        // v[1] to v[7].
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v[0], "App : ver 262");
        const char* aszPattern[] = {
            "OS : .* PID \\d+ Build \\d+",
            "CPU : .* \\d+",
            "Mem Total : \\d+\\.\\d{3}MB",
            "Mem Free : [ \\d]{2}\\d+MB",
            "Vir Total : \\d+\\.\\d{3}MB",
            "Vir Free : [ \\d]{2}\\d+MB",
            "HD Free : [ \\d]{2}\\d+MB",
        };
        // Pattern i belongs to line i + 1, after the version line. regex_match must cover the
        // whole line, so extra text at either end fails.
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(std::regex_match(v[i + 1], std::regex(aszPattern[i]))) << v[i + 1];
        // atoi skips the padding blanks after the label. The free space is capped just under 2 GB,
        // which prints as 2048 at most.
        int nDiskMB = std::atoi(v[7].c_str() + std::strlen("HD Free : "));
        EXPECT_LE(nDiskMB, 2048);
    }

    TempFolder m_dir;
    CurrentFolder m_current;
};

TEST_F(StartupLogs, GameTruncatesAndWritesVersionAndSystemReport)
{
    ASSERT_TRUE(TempFolder::WriteAll(m_dir.File("Report_Game.txt"), "previous run\r\n"));
    ASSERT_EQ(StartProgramLogs(LOG_GAME), 1);
    EXPECT_EQ(GetReportFileName(), "Report_Game.txt");
    // A line reported while the system lines are gathered comes after them
    // (once gathered, or at the program's end at the latest).
    Report("next");
    // Fetches the system lines now, even if they are still being gathered, so the file is complete
    // before it is read.
    WritePendingReport();
    std::vector<std::string> v = SplitCrLfLines(TempFolder::ReadAll(m_dir.File("Report_Game.txt")));
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), "next");
    // With the extra line taken off, the eight start-up lines remain, as the check expects.
    v.pop_back();
    ExpectStartupLines(v);
    // Error capture is named but off: its log is neither created nor touched.
    EXPECT_FALSE(IsECEnabled());
    ECWriteLine("silent");
    EXPECT_EQ(GetFileAttributesA(m_dir.File("EC_Game.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(StartupLogs, EditorStoresFullPathOfStartFolder)
{
    ASSERT_EQ(StartProgramLogs(LOG_EDITOR), 1);
    // Compared without regard to case, as Windows paths may differ in case and still name the same
    // folder.
    EXPECT_EQ(lstrcmpiA(GetReportFileName().c_str(), m_dir.File("Report_Editor.txt").c_str()), 0)
        << GetReportFileName();
    // The system lines reach the file by themselves once gathered.
    const DWORD dwStart = GetTickCount();
    // Nothing is reported here that could push the lines out, so the test polls for up to 10
    // seconds until all eight are there.
    while (SplitCrLfLines(TempFolder::ReadAll(m_dir.File("Report_Editor.txt"))).size() < 8 &&
           GetTickCount() - dwStart < 10000)
        Sleep(10);
    ExpectStartupLines(SplitCrLfLines(TempFolder::ReadAll(m_dir.File("Report_Editor.txt"))));
    // Later writes reach the same file from any working folder.
    ASSERT_TRUE(m_current.Leave());
    // The editor's stored name is a full path, so leaving the folder does not send this line
    // elsewhere. The game stores just the bare file name.
    Report("after");
    EXPECT_EQ(SplitCrLfLines(TempFolder::ReadAll(m_dir.File("Report_Editor.txt"))).back(), "after");
    EXPECT_EQ(GetFileAttributesA(m_dir.File("EC_Editor.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

struct UNWRITABLE_CASE
{
    const char* szName;
    LOG_PROGRAM program;
    const char* szReport;   // the report log's name in the folder
    const char* szProgram;  // what cannot start
    const char* szMove;     // what is to be moved
};

void PrintTo(const UNWRITABLE_CASE& c, std::ostream* os) { *os << c.szName; }

class UnwritableStartFolder : public StartupLogs, public testing::WithParamInterface<UNWRITABLE_CASE>
{
};

// The report log cannot be made in the folder (a folder of that name
// stands there: the file cannot be created, as in a folder the program may
// not write): the start answers 0, and one box says that the program cannot
// start because it cannot write in its folder, names the folder in full and
// asks for the program to be moved to a folder it may write.
TEST_P(UnwritableStartFolder, AnswersZeroAfterABoxThatNamesTheFolder)
{
    const UNWRITABLE_CASE& c = GetParam();
    ASSERT_TRUE(CreateDirectoryA(m_dir.File(c.szReport).c_str(), nullptr));
    BoxRecorder boxes;
    EXPECT_EQ(StartProgramLogs(c.program), 0);
    const std::string szFolder = m_dir.Path().substr(0, m_dir.Path().size() - 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "「" + szFolder + "」フォルダに書き込めないため、" + c.szProgram +
                                            "を起動できません！\n" + c.szMove +
                                            "を書き込みのできるフォルダへ移動して下さい。");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_EQ(boxes.Boxes()[0].uType, static_cast<UINT>(MB_OK));
    RemoveDirectoryA(m_dir.File(c.szReport).c_str());
}

// The two programs differ in what they ask to be moved: the game names itself, the editor names
// the project.
INSTANTIATE_TEST_SUITE_P(EachProgram, UnwritableStartFolder,
                         testing::Values(UNWRITABLE_CASE{"Game", LOG_GAME, "Report_Game.txt", "ゲーム", "ゲーム"},
                                         UNWRITABLE_CASE{"Editor", LOG_EDITOR, "Report_Editor.txt", "エディター",
                                                         "プロジェクト"}),
                         [](const testing::TestParamInfo<UNWRITABLE_CASE>& info) {
                             return std::string(info.param.szName);
                         });

TEST(SystemReport, FormatsFiguresLineByLine)
{
    SYSTEM_FIGURES fig{};
    fig.strOS = "Windows 7 Service Pack 1 PID 2 Build 7601";
    std::strcpy(fig.cpu.szVendor, "GenuineIntel");
    std::strcpy(fig.cpu.szBrand, "Test CPU @ 2.40GHz");
    // Just under 2400 MHz, to show that the clock is cut to whole megahertz: 2399.999999 prints as
    // 2399.
    fig.cpu.dClock = 2399999999.0;
    fig.nMemTotal = 1073741824u;          // 1024 MB
    fig.nMemFree = 5u * 1048576u + 1u;    // a little over 5 MB
    // One byte short of 4096 MB, which three decimals round up to 4096.000.
    fig.nVirTotal = 0xFFFFFFFFu;          // 32-bit cap
    fig.nVirFree = 2147483648u;           // 2048 MB
    // The cap leaves 0x7FFFFFFF bytes, about 2047.999999 MB. The line shows 2048, so this figure
    // is rounded where the clock is cut.
    fig.nDiskFree = CapDiskFreeBytes(3ull << 30);  // 3 GB free
    EXPECT_EQ(FormatSystemReport(fig),
              "OS : Windows 7 Service Pack 1 PID 2 Build 7601\n"
              "CPU : GenuineIntel Test CPU @ 2.40GHz 2399\n"
              "Mem Total : 1024.000MB\n"
              "Mem Free :   5MB\n"
              "Vir Total : 4096.000MB\n"
              "Vir Free : 2048MB\n"
              "HD Free : 2048MB\n");
}

// ---------------------------------------------------------------------------
// System queries
// ---------------------------------------------------------------------------

struct VersionCase
{
    const char* szName;
    // Copied into the system's version structure, so any Windows version can be tested on any
    // machine.
    DWORD nPlatform, nMajor, nMinor, nBuild;
    const char* szCSD;
    const char* szText;
    int nOutMajor, nOutMinor;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.szName; }

class WindowsVersionName : public testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersionName, NamesKnownVersions)
{
    const VersionCase& c = GetParam();
    OSVERSIONINFOA vi{};
    vi.dwOSVersionInfoSize = sizeof(vi);
    vi.dwPlatformId = c.nPlatform;
    vi.dwMajorVersion = c.nMajor;
    vi.dwMinorVersion = c.nMinor;
    vi.dwBuildNumber = c.nBuild;
    std::strcpy(vi.szCSDVersion, c.szCSD);
    // The old text and the -1 values show that all three outputs are really set, also for versions
    // without a name.
    std::string str = "stale";
    int nMajor = -1, nMinor = -1;
    DescribeWindowsVersion(vi, &str, &nMajor, &nMinor);
    EXPECT_EQ(str, c.szText);
    EXPECT_EQ(nMajor, c.nOutMajor);
    EXPECT_EQ(nMinor, c.nOutMinor);
}

// The text is name, blank, service pack, blank and PID, so an empty service pack leaves two blanks
// and an unknown version starts with a blank. The numbers returned are not always those put in:
// platform 0 gives 1.0, platform 1 gives major 1 with the real minor, platform 2 passes both
// through, and any other gives 6.1.
INSTANTIATE_TEST_SUITE_P(Cases, WindowsVersionName, testing::Values(
    VersionCase{"Win32s", 0, 3, 11, 0, "", "Windows 3.1  PID 0 Build 0", 1, 0},
    VersionCase{"Win95", 1, 4, 0, 950, "", "Windows 95  PID 1 Build 950", 1, 0},
    VersionCase{"Win98", 1, 4, 10, 1998, " A ", "Windows 98  A  PID 1 Build 1998", 1, 10},
    VersionCase{"WinMe", 1, 4, 90, 3000, "", "Windows Me  PID 1 Build 3000", 1, 90},
    VersionCase{"Win9xUnknown", 1, 4, 5, 1, "", "  PID 1 Build 1", 1, 5},
    VersionCase{"NT351", 2, 3, 51, 1057, "", "Windows NT 3.51  PID 2 Build 1057", 3, 51},
    VersionCase{"NT4", 2, 4, 0, 1381, "Service Pack 6", "Windows NT 4.0 Service Pack 6 PID 2 Build 1381", 4, 0},
    VersionCase{"Win2000", 2, 5, 0, 2195, "", "Windows 2000  PID 2 Build 2195", 5, 0},
    VersionCase{"WinXP", 2, 5, 1, 2600, "Service Pack 3", "Windows XP Service Pack 3 PID 2 Build 2600", 5, 1},
    VersionCase{"WinXP64", 2, 5, 2, 3790, "", "Windows XP Professional x64 Edition ?  PID 2 Build 3790", 5, 2},
    VersionCase{"Vista", 2, 6, 0, 6002, "Service Pack 2", "Windows Vista Service Pack 2 PID 2 Build 6002", 6, 0},
    VersionCase{"Win7", 2, 6, 1, 7601, "Service Pack 1", "Windows 7 Service Pack 1 PID 2 Build 7601", 6, 1},
    VersionCase{"Win8", 2, 6, 2, 9200, "", "Windows 8  PID 2 Build 9200", 6, 2},
    VersionCase{"UnnamedNt63", 2, 6, 3, 9600, "SP", " SP PID 2 Build 9600", 6, 3},
    VersionCase{"UnnamedNt10", 2, 10, 0, 19045, "", "  PID 2 Build 19045", 10, 0},
    VersionCase{"OtherPlatform", 3, 4, 20, 7, "", "  PID 3 Build 7", 6, 1}),
    [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.szName); });

TEST(WindowsVersion, ServicePackTextWithoutTerminatorIsReadToItsEnd)
{
    OSVERSIONINFOA vi{};
    vi.dwPlatformId = 2;
    vi.dwMajorVersion = 6;
    vi.dwMinorVersion = 1;
    // Fills all 128 characters and leaves no terminator, so reading it as an ordinary C string
    // would run past the field.
    std::memset(vi.szCSDVersion, 'S', sizeof(vi.szCSDVersion));
    std::string str;
    DescribeWindowsVersion(vi, &str, nullptr, nullptr);
    EXPECT_EQ(str, "Windows 7 " + Repeat('S', 128) + " PID 2 Build 0");
}

TEST(WindowsVersion, RunningVersionComparesAsReported)
{
    int nMajor = 0, nMinor = 0;
    std::string strName;
    GetWindowsVersionName(&strName, &nMajor, &nMinor);
    EXPECT_NE(strName.find(" PID "), std::string::npos);
    EXPECT_TRUE(IsWindowsVersionAtLeast(nMajor, nMinor));
    // The major number decides first, so a lower major passes with any minor, even one as high as
    // 99.
    EXPECT_TRUE(IsWindowsVersionAtLeast(nMajor - 1, 99));
    EXPECT_FALSE(IsWindowsVersionAtLeast(nMajor, nMinor + 1));
    EXPECT_FALSE(IsWindowsVersionAtLeast(nMajor + 1, 0));
    GetWindowsVersionName(nullptr, nullptr, nullptr);  // every output may be left out
}

TEST(DiskFree, CapsAtTwoGigabytes)
{
    EXPECT_EQ(CapDiskFreeBytes(0), 0);
    EXPECT_EQ(CapDiskFreeBytes(123456789), 123456789);
    // The cap is the largest signed 32-bit value. This is the last size passed through unchanged,
    // and one byte more already gives the cap.
    EXPECT_EQ(CapDiskFreeBytes(0x7FFFFFFFull), 0x7FFFFFFF);
    EXPECT_EQ(CapDiskFreeBytes(0x80000000ull), 0x7FFFFFFF);
    EXPECT_EQ(CapDiskFreeBytes(3ull << 30), 0x7FFFFFFF);
    // The low 32 bits of this size are all 0, so narrowing it before the comparison would report
    // an empty result for a terabyte.
    EXPECT_EQ(CapDiskFreeBytes(1ull << 40), 0x7FFFFFFF);
}

TEST(DiskFree, QueriesFolderOrFailsWithZero)
{
    EXPECT_GT(GetDiskFreeBytes(nullptr), 0);
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    EXPECT_GT(GetDiskFreeBytes(szTemp), 0);
    // A failed query gives 0, which a caller cannot tell from a disk that is full.
    EXPECT_EQ(GetDiskFreeBytes("\\\\?\\no such volume\\"), 0);
}

TEST(SystemQueries, MemoryAndCpu)
{
    EXPECT_GT(GetAvailPhysMemory(), 0u);
    CPU_INFO info;
    // The filler holds no zero byte, so the lengths below come out right only if GetCpuInfo writes
    // the terminators itself.
    std::memset(&info, 0x55, sizeof(info));
    GetCpuInfo(&info);
    // The processor reports its vendor as 12 characters and its brand as up to 48, so the
    // terminators need one more place in each buffer.
    EXPECT_EQ(std::strlen(info.szVendor), 12u);
    EXPECT_LE(std::strlen(info.szBrand), 48u);
    EXPECT_EQ(info.bSSE2, 1);  // every x86-64 processor has it
    // The clock is in hertz, so this asks for more than 100 MHz.
    EXPECT_GT(info.dClock, 1e8);
}

} // namespace

}  // namespace log_test
