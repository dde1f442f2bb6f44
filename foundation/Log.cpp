// Report log, error-capture log and printf-style formatting.
#include "foundation/Log.h"

#include "foundation/MessageBox.h"
#include "foundation/Lock.h"
#include "foundation/PathUtil.h"
#include "foundation/Version.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Names are set at start-up before other threads run; the lock only keeps
// a late SetECFile from tearing a name another thread is reading.
cLock g_nameLock;
std::string g_strReportName;
std::string g_strECName;
std::atomic<int> g_bECEnable{0};
std::atomic<int> g_bECCreated{0};

std::string ReportName()
{
    std::lock_guard<cLock> lock(g_nameLock);
    return g_strReportName;
}

std::string ECName()
{
    std::lock_guard<cLock> lock(g_nameLock);
    return g_strECName;
}

// Appends go one at a time, so that a pending part is written once and
// before whatever comes after it.
cLock g_appendLock;
PENDING_REPORT g_pfnPending = nullptr;
PENDING_READY g_pfnPendingReady = nullptr;
// Lines that came while the pending part was still being gathered: they
// follow it into the file. Their own lock is never held while anything is
// waited for, so that a program's abrupt end can always take them.
cLock g_heldLock;
std::string g_strHeld;

std::string TakeHeldLines()
{
    std::lock_guard<cLock> lock(g_heldLock);
    std::string strLines;
    strLines.swap(g_strHeld);
    return strLines;
}

// The existing report log, opened in text mode ("\n" becomes "\r\n" on
// disk); null when it cannot be opened.
FILE* OpenReport(const std::string& strName)
{
    return std::fopen(strName.c_str(), "r+t");
}

// Appends the text and closes the log. The end is found just before the
// write: the abrupt end's line may have been written while this caller waited.
void WriteAtEndAndClose(FILE* fp, const std::string& strText)
{
    std::fseek(fp, 0, SEEK_END);
    std::fwrite(strText.data(), 1, strText.size(), fp);
    std::fclose(fp);
}

enum APPEND_MODE
{
    APPEND_MAY_HOLD,  // behind a part still being gathered, the text waits in memory
    APPEND_NOW,       // the pending part is waited for, the text written
};

// The lines of a thread under a cReportHold go here.
thread_local std::string* t_lpHeldLines = nullptr;

// Appends one block of text to the existing report log (text mode, so
// "\n" becomes "\r\n" on disk), after the pending part if there is one;
// a thread under a hold keeps its text back instead.
int AppendToReport(const std::string& strText, APPEND_MODE mode = APPEND_MAY_HOLD)
{
    std::string strName = ReportName();
    if (strName.empty())
        return 0;
    if (t_lpHeldLines && !strText.empty()) {
        *t_lpHeldLines += strText;
        return 1;
    }
    std::lock_guard<cLock> lock(g_appendLock);
    FILE* fp = OpenReport(strName);
    if (!fp)
        return 0;
    if (g_pfnPending && mode == APPEND_MAY_HOLD && g_pfnPendingReady && !g_pfnPendingReady()) {
        std::fclose(fp);
        std::lock_guard<cLock> held(g_heldLock);
        g_strHeld += strText;
        return 1;
    }
    std::string strLines;
    if (PENDING_REPORT pfnLines = g_pfnPending) {
        g_pfnPending = nullptr;
        g_pfnPendingReady = nullptr;
        strLines = pfnLines();
        strLines += TakeHeldLines();
    }
    WriteAtEndAndClose(fp, strLines + strText);
    return 1;
}

bool WriteLineTo(HANDLE hFile, const char* szText)
{
    std::string strLine = szText;
    strLine += "\r\n";
    DWORD nWritten = 0;
    return WriteFile(hFile, strLine.data(), static_cast<DWORD>(strLine.size()), &nWritten, nullptr)
        && nWritten == strLine.size();
}

// The report line and, only when that worked, the error-capture line.
int ReportAndECText(const std::string& strText)
{
    if (!ReportText(strText.c_str()))
        return 0;
    ECWriteLine(strText.c_str());
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

int FormatLimited(std::string& out, size_t nMaxChars, const char* szFormat, va_list args)
{
    std::string strBuf(nMaxChars + 1, '\0');
    int n = __mingw_vsnprintf(strBuf.data(), strBuf.size(), szFormat ? szFormat : "", args);
    if (n < 0) {
        out.clear();
        return n;
    }
    strBuf.resize(static_cast<size_t>(n) < nMaxChars ? static_cast<size_t>(n) : nMaxChars);
    out.swap(strBuf);
    return n;
}

// The result is built apart first, so an argument may be str's own text.
std::string& FormatString(std::string& str, const char* szFormat, ...)
{
    std::string strText;
    FORMAT_VARGS(strText, FORMAT_BUFFER_SIZE - 1, szFormat);
    str.swap(strText);
    return str;
}

std::string& AppendFormat(std::string& str, const char* szFormat, ...)
{
    std::string strText;
    FORMAT_VARGS(strText, FORMAT_BUFFER_SIZE - 1, szFormat);
    str += strText;
    return str;
}

// ---------------------------------------------------------------------------
// Program start-up
// ---------------------------------------------------------------------------

namespace {

// The full name of the folder that holds szName, without a last separator
// (a drive's root keeps its own); szName itself when it has none.
std::string FolderHolding(const char* szName)
{
    const DWORD nSize = GetFullPathNameA(szName, 0, nullptr, nullptr);
    if (nSize == 0)
        return szName;
    std::string szFull(nSize, '\0');
    char* lpFile = nullptr;
    const DWORD nLength = GetFullPathNameA(szName, nSize, szFull.data(), &lpFile);
    if (nLength == 0 || nLength >= nSize || !lpFile)
        return szName;
    szFull.resize(static_cast<size_t>(lpFile - szFull.data()));
    if (szFull.size() > 3 && szFull.back() == '\\')
        szFull.pop_back();
    return szFull;
}

// A program whose report log cannot be made cannot write in its folder (a
// folder under Program Files, a disc, a share the player may only read): it
// cannot run there, and says so before it ends.
void ShowUnwritableFolder(bool bEditor, const char* szReport)
{
    const std::string szFolder = FolderHolding(szReport);
    if (bEditor)
        ErrorBox("「%s」フォルダに書き込めないため、エディターを起動できません！\n"
                 "プロジェクトを書き込みのできるフォルダへ移動して下さい。",
                 szFolder.c_str());
    else
        ErrorBox("「%s」フォルダに書き込めないため、ゲームを起動できません！\n"
                 "ゲームを書き込みのできるフォルダへ移動して下さい。",
                 szFolder.c_str());
}

}  // namespace

int StartProgramLogs(LOG_PROGRAM program)
{
    bool bEditor = program == LOG_EDITOR;
    SetECFile(0, bEditor ? "EC_Editor.txt" : "EC_Game.txt");
    char szReport[MAX_PATH] = "Report_Game.txt";
    if (bEditor) {
        // The editor may change folders later; its report stays where it started.
        lstrcpyA(szReport, "Report_Editor.txt");
        MakePathAbsolute(szReport);
    }
    if (!CreateReportFile(szReport)) {
        ShowUnwritableFolder(bEditor, szReport);
        return 0;
    }
    Report("App : ver %s", V2_PROGRAM_VERSION_TEXT);
    ReportSystemInfoWhileStarting();
    return 1;
}

// ---------------------------------------------------------------------------
// Report log
// ---------------------------------------------------------------------------

int CreateReportFile(const char* szName)
{
    if (!szName || !*szName)
        return 0;
    FILE* fp = std::fopen(szName, "wt");
    if (!fp)
        return 0;
    std::fclose(fp);
    std::lock_guard<cLock> lock(g_nameLock);
    g_strReportName = szName;
    return 1;
}

std::string GetReportFileName()
{
    return ReportName();
}

int ReportText(const char* szText)
{
    std::string strLine = szText ? szText : "";
    strLine += '\n';
    return AppendToReport(strLine);
}

int Report(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    va_list argsCopy;
    va_copy(argsCopy, args);
    int n = __mingw_vsnprintf(nullptr, 0, szFormat ? szFormat : "", argsCopy);
    va_end(argsCopy);
    std::string strText;
    if (n > 0)
        FormatLimited(strText, static_cast<size_t>(n), szFormat, args);
    va_end(args);
    return ReportText(strText.c_str());
}

int ReportAndEC(const char* szFormat, ...)
{
    std::string strText;
    FORMAT_VARGS(strText, REPORT_LINE_BUFFER_SIZE - 1, szFormat);
    return ReportAndECText(strText);
}

int ReportAndShow(const char* szFormat, ...)
{
    std::string strText;
    FORMAT_VARGS(strText, REPORT_LINE_BUFFER_SIZE - 1, szFormat);
    if (!ReportAndECText(strText))
        return 0;
    // The box may be the program's last moment: the line is on disk first.
    WritePendingReport();
    ErrorBoxText(strText.c_str());
    return 1;
}

void SetPendingReport(PENDING_REPORT pfnLines, PENDING_READY pfnReady)
{
    WritePendingReport();
    std::lock_guard<cLock> lock(g_appendLock);
    g_pfnPending = pfnLines;
    g_pfnPendingReady = pfnReady;
}

void WritePendingReport()
{
    {
        std::lock_guard<cLock> lock(g_appendLock);
        if (!g_pfnPending)
            return;
    }
    AppendToReport(std::string(), APPEND_NOW);
}

int ReportSystemInfo()
{
    // Checked first, by an empty append, so that a missing log costs no
    // second of measuring.
    if (!AppendToReport(std::string()))
        return 0;
    SYSTEM_FIGURES fig;
    GatherSystemFigures(&fig);
    return AppendToReport(FormatSystemReport(fig));
}

namespace {

// The system lines of a program's start-up, gathered on a thread of their
// own: the clock is a tenth of a second of busy waiting, which the program
// spends making its window instead. g_hSystemGathered is set once
// g_SystemFigures is filled.
HANDLE g_hSystemGathered = nullptr;
SYSTEM_FIGURES g_SystemFigures;

std::string GatheredSystemLines()
{
    WaitForSingleObject(g_hSystemGathered, INFINITE);
    return FormatSystemReport(g_SystemFigures);
}

bool SystemLinesGathered()
{
    return WaitForSingleObject(g_hSystemGathered, 0) == WAIT_OBJECT_0;
}

DWORD WINAPI GatherSystemProc(LPVOID)
{
    GatherSystemFigures(&g_SystemFigures);
    SetEvent(g_hSystemGathered);
    WritePendingReport();
    return 0;
}

} // namespace

int ReportSystemInfoWhileStarting()
{
    if (!AppendToReport(std::string()))
        return 0;
    // A program that ends at once still leaves its system lines.
    static const bool bAtExit = std::atexit(&WritePendingReport) == 0;
    (void)bAtExit;
    // Waits for a gathering still under way, so that its figures stay whole.
    WritePendingReport();
    if (!g_hSystemGathered)
        g_hSystemGathered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!g_hSystemGathered)
        return ReportSystemInfo();
    ResetEvent(g_hSystemGathered);
    SetPendingReport(&GatheredSystemLines, &SystemLinesGathered);
    if (HANDLE hThread = CreateThread(nullptr, 0, &GatherSystemProc, nullptr, 0, nullptr)) {
        CloseHandle(hThread);
        return 1;
    }
    GatherSystemProc(nullptr);  // no thread: gathered here
    return 1;
}

int ReportAndECFinal(const char* szText)
{
    const std::string strName = ReportName();
    FILE* fp = strName.empty() ? nullptr : OpenReport(strName);
    if (!fp)
        return 0;
    WriteAtEndAndClose(fp, TakeHeldLines() + (szText ? szText : "") + "\n");
    ECWriteLine(szText ? szText : "");
    return 1;
}

int ReportHeldLines(const std::string& strLines)
{
    return strLines.empty() ? 1 : AppendToReport(strLines);
}

cReportHold::cReportHold()
    : m_lpOuter(t_lpHeldLines)
{
    t_lpHeldLines = &m_strLines;
}

cReportHold::~cReportHold()
{
    t_lpHeldLines = m_lpOuter;
    if (m_lpOuter)
        *m_lpOuter += m_strLines;
}

// ---------------------------------------------------------------------------
// Error-capture log
// ---------------------------------------------------------------------------

void SetECFile(int bEnable, const char* szName)
{
    {
        std::lock_guard<cLock> lock(g_nameLock);
        g_strECName = szName ? szName : "";
    }
    // A newly named log is created anew by its first line.
    g_bECCreated = 0;
    g_bECEnable = bEnable ? 1 : 0;
}

bool IsECEnabled()
{
    return g_bECEnable != 0;
}

void ECWriteLine(const char* szText)
{
    if (!g_bECEnable)
        return;
    std::string strName = ECName();
    if (strName.empty())
        return;
    if (!szText)
        szText = "";
    if (!g_bECCreated) {
        HANDLE hFile = CreateFileA(strName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return;  // dropped; the next line tries again
        SetEndOfFile(hFile);
        if (WriteLineTo(hFile, szText))
            g_bECCreated = 1;
        CloseHandle(hFile);
        return;
    }
    HANDLE hFile = CreateFileA(strName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    SetFilePointer(hFile, 0, nullptr, FILE_END);
    WriteLineTo(hFile, szText);
    CloseHandle(hFile);
}

void ECSP(const char* szFormat, ...)
{
    if (!g_bECEnable)
        return;
    std::string strText;
    FORMAT_VARGS(strText, FORMAT_BUFFER_SIZE - 1, szFormat);
    ECWriteLine(strText.c_str());
    if (strText.size() >= FORMAT_BUFFER_SIZE - 1)
        ECWriteLine("バッファ不足で表示失敗 ECSP()");
}

void ECMSP(const char* szFormat, ...)
{
    if (!g_bECEnable)
        return;
    std::string strText;
    int n = FORMAT_VARGS(strText, FORMAT_BUFFER_SIZE - 1, szFormat);
    ShowMessageBox(strText.c_str(), "エラー", MB_OK);
    if (n > FORMAT_BUFFER_SIZE - 1)
        ShowMessageBox("バッファ不足で表示失敗 ECMSP()", "エラー", MB_OK);
}
