// The test seams of the data files, their sets and the journal: what each one is set to, and how the code it stops asks it.
#include "foundation/DataFileSeams.h"

#include <atomic>
#include <string>

#include "foundation/DataFileDetail.h"
#include "foundation/PathUtil.h"

using namespace datafile_detail;

namespace {

constexpr DWORD USUAL_LOCK_WAIT_MS = 10000;

int64_t g_nWriteLimit = -1;
std::string g_szWriteLimitFile;  // full path; empty: every file
std::string g_szRenameFailure;   // full path of the target whose placing fails; empty: none
std::string g_szPutBackFailure;  // full path of the target whose old copy cannot go back; empty: none
int g_nSetStop = 0;              // a set's Commit stops after this many placings; 0: never
bool g_bSetStopHang = false;     // ... and then never returns
int g_nPutBackStop = -1;         // a put-back stops after giving back this many files; -1: never
int g_nJournalFailure = -1;      // the journal's writes at this step fail; -1: never
bool g_bJournalNameFails = false;
std::string g_szKeptCopyStop;  // full path of the target whose kept copy is cut; empty: none
uint64_t g_nKeptCopyStopBytes = 0;
std::atomic<DWORD> g_dwLockWait{USUAL_LOCK_WAIT_MS};
std::atomic<DATA_FILE_SET_STEP_HOOK> g_pfnStepHook{nullptr};

// The cursor that the wait cursor took the place of, on this thread.
thread_local HCURSOR t_hBeforeWait = nullptr;

void ShowWaitCursor(bool bWaiting)
{
    if (bWaiting)
        t_hBeforeWait = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    else
        SetCursor(t_hBeforeWait);
}

std::atomic<DATA_FILE_LOCK_WAIT_SHOW> g_pfnLockWaitShow{&ShowWaitCursor};

// A seam's file as it is held: its full path, or empty (the seam off) for null or "".
std::string SeamPath(const char* szName) { return szName && *szName ? FullPathOf(szName) : std::string(); }

// Whether the seam (a full path) names szTarget.
bool IsSeamTarget(const std::string& szSeam, const std::string& szTarget)
{
    return !szSeam.empty() && SamePath(FullPathOf(szTarget.c_str()), szSeam);
}

// A refusal as another program holding the file gives it.
bool RefusedAsHeld(const std::string& szSeam, const std::string& szTarget)
{
    if (!IsSeamTarget(szSeam, szTarget))
        return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Setting them
// ---------------------------------------------------------------------------

void SetDataFileWriteLimit(int64_t nBytes, const char* szName)
{
    g_nWriteLimit = nBytes;
    g_szWriteLimitFile = SeamPath(szName);
}

void SetDataFileRenameFailure(const char* szName) { g_szRenameFailure = SeamPath(szName); }

void SetDataFilePutBackFailure(const char* szName) { g_szPutBackFailure = SeamPath(szName); }

void SetDataFileSetStop(int nPlaced, bool bHang)
{
    g_nSetStop = nPlaced;
    g_bSetStopHang = bHang;
}

void SetDataFilePutBackStop(int nGivenBack) { g_nPutBackStop = nGivenBack; }

void SetDataFileJournalFailure(int nStep, bool bName)
{
    g_nJournalFailure = nStep;
    g_bJournalNameFails = bName;
}

void SetDataFileKeptCopyStop(const char* szName, uint64_t nBytes)
{
    g_szKeptCopyStop = SeamPath(szName);
    g_nKeptCopyStopBytes = nBytes;
}

void SetDataFileLockWait(DWORD dwMs) { g_dwLockWait = dwMs ? dwMs : USUAL_LOCK_WAIT_MS; }

DATA_FILE_SET_STEP_HOOK SetDataFileSetStepHook(DATA_FILE_SET_STEP_HOOK pfnHook) { return g_pfnStepHook.exchange(pfnHook); }

DATA_FILE_LOCK_WAIT_SHOW SetDataFileLockWaitShow(DATA_FILE_LOCK_WAIT_SHOW pfnShow)
{
    return g_pfnLockWaitShow.exchange(pfnShow ? pfnShow : &ShowWaitCursor);
}

// ---------------------------------------------------------------------------
// Asking them
// ---------------------------------------------------------------------------

namespace datafile_detail {

bool WriteLimitAllows(const std::string& szTarget, uint64_t nPos, size_t nBytes)
{
    if (g_nWriteLimit < 0 || nPos + nBytes <= static_cast<uint64_t>(g_nWriteLimit) ||
        (!g_szWriteLimitFile.empty() && !IsSeamTarget(g_szWriteLimitFile, szTarget)))
        return true;
    SetLastError(ERROR_DISK_FULL);
    return false;
}

bool PlacingRefused(const std::string& szTarget) { return RefusedAsHeld(g_szRenameFailure, szTarget); }

bool PutBackRefused(const std::string& szTarget) { return RefusedAsHeld(g_szPutBackFailure, szTarget); }

int SetStopAfter() { return g_nSetStop; }

bool SetStopHangs() { return g_bSetStopHang; }

int PutBackStopAfter() { return g_nPutBackStop; }

bool JournalWriteFails(int nStep) { return g_nJournalFailure == nStep && !g_bJournalNameFails; }

bool JournalNameFails(int nStep) { return g_nJournalFailure == nStep && g_bJournalNameFails; }

bool KeptCopyStops(const std::string& szTarget, uint64_t& nBytes)
{
    nBytes = g_nKeptCopyStopBytes;
    return IsSeamTarget(g_szKeptCopyStop, szTarget);
}

DWORD LockWaitMs() { return g_dwLockWait; }

void ShowLockWait(bool bWaiting) { g_pfnLockWaitShow.load()(bWaiting); }

void ReachSetStep(DATA_FILE_SET_STEP nStep, int nIndex)
{
    if (DATA_FILE_SET_STEP_HOOK pfnHook = g_pfnStepHook)
        pfnHook(nStep, nIndex);
}

}  // namespace datafile_detail
