// Start-up time marks: taken against the process creation time, written once for a waiting benchmark.
#include "game/core/StartupTimes.h"

#include <atomic>

namespace {

// Keeps one time per start-up mark, in milliseconds since the process was created, and copies the
// set into a benchmark's shared block if one exists under this process id's name. MarkStartup
// fills a slot while it is negative, so the first successful reading stays. PublishStartupTimes
// acts on its first call alone, so a mark taken after that is not handed over.
int32_t g_anMarks[STARTUP_MARK_NUM] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::atomic<bool> g_bPublished{false};

static_assert(STARTUP_MARK_NUM == 12, "one initial value per mark");

int32_t MsSinceProcessStart()
{
    FILETIME ftCreate, ftExit, ftKernel, ftUser, ftNow;
    if (!GetProcessTimes(GetCurrentProcess(), &ftCreate, &ftExit, &ftKernel, &ftUser))
        return -1;
    GetSystemTimeAsFileTime(&ftNow);
    ULARGE_INTEGER create = {{ftCreate.dwLowDateTime, ftCreate.dwHighDateTime}};
    ULARGE_INTEGER now = {{ftNow.dwLowDateTime, ftNow.dwHighDateTime}};
    // FILETIME counts 100-nanosecond units: a difference of 2,500,000 gives 250. A clock set back
    // gives 0, which still fills the slot.
    return now.QuadPart > create.QuadPart ? static_cast<int32_t>((now.QuadPart - create.QuadPart) / 10000) : 0;
}

} // namespace

void MarkStartup(STARTUP_MARK nMark)
{
    if (nMark >= 0 && nMark < STARTUP_MARK_NUM && g_anMarks[nMark] < 0)
        g_anMarks[nMark] = MsSinceProcessStart();
}

void PublishStartupTimes()
{
    if (g_bPublished.exchange(true))
        return;
    MarkStartup(STARTUP_FIRST_FRAME);
    char szName[64];
    StartupTimesName(szName, sizeof(szName), GetCurrentProcessId());
    HANDLE hMap = OpenFileMappingA(FILE_MAP_WRITE, FALSE, szName);
    if (!hMap)
        return;
    if (auto* lpTimes = static_cast<STARTUP_TIMES*>(MapViewOfFile(hMap, FILE_MAP_WRITE, 0, 0, sizeof(STARTUP_TIMES)))) {
        for (int i = 0; i < STARTUP_MARK_NUM; ++i)
            lpTimes->anMs[i] = g_anMarks[i];
        // The times must be visible before nDone, which tells a reader they are complete.
        MemoryBarrier();
        lpTimes->nDone = 1;
        UnmapViewOfFile(lpTimes);
    }
    CloseHandle(hMap);
}
