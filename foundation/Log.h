// Report log, error-capture log, printf-style text formatting and the system queries of the start-up report.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <string>

// Formatting runs on the MinGW C99 printf, so arguments are checked against its rules.
#define V2_PRINTF(fmt, args) __attribute__((format(gnu_printf, fmt, args)))

// Size of the formatting work buffer: texts are cut to FORMAT_BUFFER_SIZE - 1 characters.
constexpr int FORMAT_BUFFER_SIZE = 4196;
// Size of the buffer of ReportAndEC / ReportAndShow: texts are cut to 1023 characters.
constexpr int REPORT_LINE_BUFFER_SIZE = 1024;

// ---------------------------------------------------------------------------
// Program start-up: names the error-capture log (disabled), creates the report
// log, writes "App : ver" with the program version (foundation/Version.h) and
// the system report. 0 when the report log cannot be created: an error box
// has then said that the program cannot write in its folder, named the
// folder and asked for the program to be moved to one it may write, and the
// program must end with a non-zero exit code
// (PROGRAM_EXIT_UNWRITABLE_FOLDER).
// ---------------------------------------------------------------------------
enum LOG_PROGRAM { LOG_EDITOR, LOG_GAME };
constexpr int PROGRAM_EXIT_UNWRITABLE_FOLDER = 1;
int StartProgramLogs(LOG_PROGRAM program);

// ---------------------------------------------------------------------------
// Report log (always on). Every call opens, appends and closes the file.
// ---------------------------------------------------------------------------

// Creates the file anew and remembers its name: 1, or 0 when it cannot be created.
int CreateReportFile(const char* szName);
// Name given to CreateReportFile (empty before).
std::string GetReportFileName();
// Appends the formatted text (no length limit) and a line end: 1, or 0 when the log cannot be opened.
int Report(const char* szFormat, ...) V2_PRINTF(1, 2);
// Report with a text taken as is (never used as a format).
int ReportText(const char* szText);
// Report and error-capture line of one text cut to 1023 characters; nothing at all when the report log cannot be opened.
int ReportAndEC(const char* szFormat, ...) V2_PRINTF(1, 2);
// As ReportAndEC, then an error box with the text; nothing when the report log cannot be opened.
int ReportAndShow(const char* szFormat, ...) V2_PRINTF(1, 2);
// Appends the seven system lines (OS, CPU, memory, virtual memory, disk): 1, or 0 when the log cannot be opened.
int ReportSystemInfo();
// The same lines as the log's pending part (below), gathered on a thread of
// their own while the program starts: they keep their place before anything
// reported later and reach the file by themselves once gathered, or at the
// program's end. 1, or 0 when the log cannot be opened.
int ReportSystemInfoWhileStarting();
// A part of the log whose lines are slow to gather keeps its place without
// holding up what follows. pfnLines gives its lines, waiting for them if
// need be. While pfnReady (when given) says they are not in yet, what is
// reported waits in memory behind the part, so that no caller waits for it;
// otherwise the next append (any thread) writes the part, the lines held
// and its own text, in that order. So the file is always the start of the
// log in its order. A part set while another is pending comes after it; an
// error box (ReportAndShow) and the program's end write everything first.
using PENDING_REPORT = std::string (*)();
using PENDING_READY = bool (*)();
void SetPendingReport(PENDING_REPORT pfnLines, PENDING_READY pfnReady = nullptr);
// Writes the pending part and the lines held behind it now, waiting for the
// part if need be, when there is one and the log can be opened.
void WritePendingReport();
// The last line of a program that ends at once, where no exit handler runs
// (report and error-capture log, as ReportAndEC, uncut): the lines held
// behind a pending part, then the text, reach the file before it returns.
// It waits for nothing: not for the part, which is left out (a worker that
// gathers it may never finish), nor for another thread's append, which may
// be waiting for the part. 0 when the log cannot be opened.
int ReportAndECFinal(const char* szText);

// Appends text made of whole lines (each ended already) as it is: the lines
// a cReportHold kept back.
int ReportHeldLines(const std::string& strLines);

// While a hold lasts, the report lines of the thread that made it are kept
// back, in their order, not written (holds nest). A worker that does a step's
// work ahead holds its lines; the step writes them (ReportHeldLines) in its place,
// so the log keeps the order it has without the worker.
class cReportHold
{
public:
    cReportHold();
    ~cReportHold();
    cReportHold(const cReportHold&) = delete;
    cReportHold& operator=(const cReportHold&) = delete;

    const std::string& Lines() const { return m_strLines; }

private:
    std::string m_strLines;
    std::string* m_lpOuter;
};

// ---------------------------------------------------------------------------
// Error-capture log (debugging channel; both programs keep it disabled).
// ---------------------------------------------------------------------------

// Enables or disables the log and names its file; the file is created anew by the first line.
void SetECFile(int bEnable, const char* szName);
bool IsECEnabled();
// One line ("\r\n" added); nothing while disabled.
void ECWriteLine(const char* szText);
// Formatted error-capture line (cut at 4195 characters, then a notice line); nothing while disabled.
void ECSP(const char* szFormat, ...) V2_PRINTF(1, 2);
// Formatted debugging box captioned "エラー" (cut at 4195 characters, then a notice box); nothing while disabled.
void ECMSP(const char* szFormat, ...) V2_PRINTF(1, 2);

// ---------------------------------------------------------------------------
// Formatting: printf rules through a 4196-byte work buffer, cut at 4195 characters.
// ---------------------------------------------------------------------------

// Replaces str by the formatted text; returns str.
std::string& FormatString(std::string& str, const char* szFormat, ...) V2_PRINTF(2, 3);
// Appends the formatted text to str; returns str.
std::string& AppendFormat(std::string& str, const char* szFormat, ...) V2_PRINTF(2, 3);
// Formats with a byte limit (nMaxChars characters at most); returns the full length the text would have had.
int FormatLimited(std::string& out, size_t nMaxChars, const char* szFormat, va_list args);
// Inside a variadic function whose last named parameter is szFmt: formats its
// arguments into strOut (cut at nMaxChars) and yields the uncut length.
#define FORMAT_VARGS(strOut, nMaxChars, szFmt) \
    __extension__({ \
        va_list args_; \
        va_start(args_, szFmt); \
        int n_ = FormatLimited(strOut, nMaxChars, szFmt, args_); \
        va_end(args_); \
        n_; \
    })

// ---------------------------------------------------------------------------
// System queries
// ---------------------------------------------------------------------------

// Windows name "<name> <service pack> PID <platform> Build <build>", major and minor
// numbers (Windows 9x and Win32s report major 1); any output may be null.
void GetWindowsVersionName(std::string* pName, int* pMajor, int* pMinor);
// The same from given version data (the running system's come from GetVersionExA).
void DescribeWindowsVersion(const OSVERSIONINFOA& vi, std::string* pName, int* pMajor, int* pMinor);
// True when the running Windows is at least major.minor (numbers as above).
bool IsWindowsVersionAtLeast(int nMajor, int nMinor);
// Available physical memory in bytes, capped to 32 bits.
uint32_t GetAvailPhysMemory();
// Free bytes for the caller on the disk of szDir (null = current folder), capped to 2,147,483,647; 0 on failure.
int GetDiskFreeBytes(const char* szDir);
// Caps a free-byte count as GetDiskFreeBytes does.
int CapDiskFreeBytes(uint64_t nBytes);
// Processor clock in hertz, measured over a tenth of a second of busy waiting.
double MeasureCpuClock();

struct CPU_INFO
{
    char szBrand[49];   // brand string, up to 48 characters
    char szVendor[13];  // vendor id, 12 characters
    int bMMX;
    int bSSE;
    int bSSE2;
    int b3DNow;
    int bExt3DNow;
    double dClock;      // hertz
};
void GetCpuInfo(CPU_INFO* pInfo);

// Figures of the system report, gathered from the running system.
struct SYSTEM_FIGURES
{
    std::string strOS;     // GetWindowsVersionName text
    CPU_INFO cpu;
    uint32_t nMemTotal;    // physical memory, bytes
    uint32_t nMemFree;
    uint32_t nVirTotal;    // virtual address space, bytes
    uint32_t nVirFree;
    int nDiskFree;         // GetDiskFreeBytes of the current folder
};
void GatherSystemFigures(SYSTEM_FIGURES* pFig);
// The seven report lines, each ending in "\n".
std::string FormatSystemReport(const SYSTEM_FIGURES& fig);
