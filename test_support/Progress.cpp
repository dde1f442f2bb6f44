// Waits measured by a program's own progress, and the wait until a program has handled its input.
#include "test_support/Progress.h"

#include <tlhelp32.h>

#include <algorithm>
#include <map>

#include "test_support/Messages.h"

namespace {

// How often the progress is read, and the processor time of the programs
// (which lists every process and thread of the session: seldomer, and
// seldom beside a count of the program's own).
constexpr DWORD PROGRESS_LOOK_MS = 100;
constexpr DWORD PROCESSOR_LOOK_MS = 250;
constexpr DWORD PROCESSOR_BESIDE_COUNT_LOOK_MS = 1000;
// Processor time that shows a program works: more than its timers and
// blinking carets take while it waits for input.
constexpr uint64_t WORKING_MS = 50;

uint64_t FileTimeMs(const FILETIME& ft)
{
    ULARGE_INTEGER n;
    n.LowPart = ft.dwLowDateTime;
    n.HighPart = ft.dwHighDateTime;
    return n.QuadPart / 10000;
}

BOOL CALLBACK FirstShown(HWND hWnd, LPARAM lParam)
{
    if (!IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// hWnd when it shows, else a shown top-level window of its thread: a hidden
// window is never painted.
HWND PaintableWindow(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return nullptr;
    if (IsWindowVisible(hWnd))
        return hWnd;
    HWND hShown = nullptr;
    EnumThreadWindows(GetWindowThreadProcessId(hWnd, nullptr), &FirstShown, reinterpret_cast<LPARAM>(&hShown));
    return hShown;
}

}  // namespace

bool WaitWhileProgressing(const std::function<bool()>& fnDone, const PROGRESS& progress, std::string* lpWhy)
{
    // Looked at before anything else: a wait for what has come costs nothing.
    PumpMessages();
    if (fnDone())
        return true;
    const DWORD dwStart = GetTickCount();
    const DWORD dwProcessorLookMs = progress.fnCount ? PROCESSOR_BESIDE_COUNT_LOOK_MS : PROCESSOR_LOOK_MS;
    bool bProcessorRead = false;
    uint64_t nProcessor = 0, nWorked = 0, nProcessorAtStep = 0;
    bool bCountRead = false;
    uint64_t nCount = 0, nGrown = 0;
    // Beside a count, the first reading waits too: it lists the session's
    // threads, and a key held until a frame reads it should go up at once.
    DWORD dwProgressed = dwStart, dwLooked = dwStart;
    DWORD dwProcessorLooked = progress.fnCount ? dwStart : dwStart - dwProcessorLookMs;
    for (bool bFirst = true;; bFirst = false) {
        if (!bFirst) {
            Sleep(progress.dwLookMs);
            PumpMessages();
            if (fnDone())
                return true;
        }
        const DWORD dwNow = GetTickCount();
        if (!bFirst && dwNow - dwLooked < PROGRESS_LOOK_MS && progress.nLimit != 0)
            continue;
        dwLooked = dwNow;
        // The processor time of the programs: read seldom (with a count of
        // its own it only tells a program that loads or starts from one that
        // hangs); the first reading is where its growth is counted from.
        bool bWorked = false;
        if (!progress.vProcessIds.empty() && (dwNow - dwProcessorLooked >= dwProcessorLookMs || progress.nLimit == 0)) {
            dwProcessorLooked = dwNow;
            nProcessor = ProcessorMs(progress.vProcessIds);
            if (!bProcessorRead)
                nWorked = nProcessorAtStep = nProcessor;
            bProcessorRead = true;
            // It falls when a thread of the program ends: that is work too.
            bWorked = nProcessor >= nWorked + WORKING_MS || nProcessor < nWorked;
            if (bWorked)
                nWorked = nProcessor;
        }
        const uint64_t nNowCount = progress.fnCount ? progress.fnCount() : nProcessor;
        const bool bStep = bCountRead && progress.fnCount && nNowCount != nCount;
        if (bCountRead)
            nGrown += nNowCount > nCount ? nNowCount - nCount : 0;
        nCount = nNowCount;
        bCountRead = true;
        if (bStep || nProcessor < nProcessorAtStep)
            nProcessorAtStep = nProcessor;
        if (bStep || bWorked)
            dwProgressed = dwNow;
        if (nGrown >= progress.nLimit) {
            if (lpWhy)
                *lpWhy = "it progressed " + std::to_string(nGrown) + " (its limit " + std::to_string(progress.nLimit) +
                         ") without getting there";
            return false;
        }
        if (progress.fnCount && nProcessor - nProcessorAtStep >= progress.nProcessorPerStepMs) {
            if (lpWhy)
                *lpWhy = "it used " + std::to_string(nProcessor - nProcessorAtStep) +
                         " ms of processor without a step (progress so far " + std::to_string(nGrown) + ")";
            return false;
        }
        if (dwNow - dwProgressed >= progress.dwStallMs) {
            if (lpWhy)
                *lpWhy = "it stood still for " + std::to_string(progress.dwStallMs / 1000) + " s (progress so far " +
                         std::to_string(nGrown) + ")";
            return false;
        }
    }
}

namespace {

// What a process has used of the processor, and when its first thread began.
struct PROCESS_TIMES
{
    uint64_t nMs = 0;
    uint64_t nStarted = UINT64_MAX;
};

PROCESS_TIMES TimesOf(const std::vector<DWORD>& vThreads)
{
    PROCESS_TIMES times;
    for (DWORD dwThread : vThreads) {
        HANDLE hThread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, dwThread);
        if (!hThread)
            continue;
        FILETIME ftCreate, ftExit, ftKernel, ftUser;
        if (GetThreadTimes(hThread, &ftCreate, &ftExit, &ftKernel, &ftUser)) {
            times.nMs += FileTimeMs(ftKernel) + FileTimeMs(ftUser);
            times.nStarted = std::min(times.nStarted, FileTimeMs(ftCreate));
        }
        CloseHandle(hThread);
    }
    return times;
}

}  // namespace

uint64_t ProcessorMs(const std::vector<DWORD>& vProcessIds)
{
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return 0;
    std::map<DWORD, DWORD> mapParent;
    PROCESSENTRY32 pe{};
    pe.dwSize = sizeof(pe);
    for (BOOL bMore = Process32First(hSnap, &pe); bMore; bMore = Process32Next(hSnap, &pe))
        mapParent[pe.th32ProcessID] = pe.th32ParentProcessID;
    std::map<DWORD, std::vector<DWORD>> mapThreads;
    THREADENTRY32 te{};
    te.dwSize = sizeof(te);
    for (BOOL bMore = Thread32First(hSnap, &te); bMore; bMore = Thread32Next(hSnap, &te))
        mapThreads[te.th32OwnerProcessID].push_back(te.th32ThreadID);
    CloseHandle(hSnap);
    // The processes and those they started, however deep. Process ids come
    // back soon after a process ended: a process older than the one its
    // parent id names was started by another.
    std::map<DWORD, PROCESS_TIMES> mapWatched;
    for (DWORD dwProcess : vProcessIds)
        if (mapParent.count(dwProcess))
            mapWatched[dwProcess] = TimesOf(mapThreads[dwProcess]);
    for (size_t nBefore = 0; nBefore != mapWatched.size();) {
        nBefore = mapWatched.size();
        for (const auto& [dwProcess, dwParent] : mapParent) {
            const auto itParent = mapWatched.find(dwParent);
            if (itParent == mapWatched.end() || mapWatched.count(dwProcess))
                continue;
            const PROCESS_TIMES times = TimesOf(mapThreads[dwProcess]);
            if (times.nStarted != UINT64_MAX && times.nStarted >= itParent->second.nStarted)
                mapWatched[dwProcess] = times;
        }
    }
    uint64_t nMs = 0;
    for (const auto& [dwProcess, times] : mapWatched)
        if (dwProcess != GetCurrentProcessId())
            nMs += times.nMs;
    return nMs;
}

PROGRESS ProcessorProgress(std::vector<DWORD> vProcessIds, DWORD dwLimitMs)
{
    PROGRESS progress;
    progress.nLimit = dwLimitMs;
    progress.vProcessIds = std::move(vProcessIds);
    return progress;
}

PROGRESS StartedProgramsProgress(DWORD dwLimitMs)
{
    return ProcessorProgress({GetCurrentProcessId()}, dwLimitMs);
}

HWND AskInputHandled(HWND hWnd)
{
    HWND hPaint = PaintableWindow(hWnd);
    if (!hPaint)
        return nullptr;
    // One pixel, not erased: the window paints it as it paints itself.
    const RECT rcPixel{0, 0, 1, 1};
    RedrawWindow(hPaint, &rcPixel, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_NOFRAME);
    return hPaint;
}

bool InputHandled(HWND hPaint)
{
    return !IsWindow(hPaint) || !GetUpdateRect(hPaint, nullptr, FALSE);
}

bool WaitInputHandled(HWND hWnd)
{
    HWND hPaint = AskInputHandled(hWnd);
    if (!hPaint)
        return false;
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hPaint, &dwProcessId);
    // No limit on the work: a program that handles its input works, only a stall ends the wait.
    PROGRESS progress;
    progress.vProcessIds = {dwProcessId};
    return WaitWhileProgressing([&] { return InputHandled(hPaint); }, progress) && IsWindow(hPaint);
}
