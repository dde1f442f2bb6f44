// The data files of one command put in place all or none under the project's lock, through the journal that lets a later start finish them.
#include "foundation/DataFileSet.h"

#include <algorithm>
#include <atomic>

#include "foundation/DataFile.h"
#include "foundation/DataFileDetail.h"
#include "foundation/PathUtil.h"

using namespace datafile_detail;

namespace {

// A lock is held for milliseconds: it is asked for again soon.
constexpr DWORD LOCK_RETRY_MS = 2;
// A wait longer than this is shown.
constexpr DWORD LOCK_WAIT_SHOWN_AFTER_MS = 200;

// The set that the data files written on this thread go into, or none.
thread_local cDataFileSet* t_lpOpenSet = nullptr;
// This thread's holds of the project's lock, and the lock file they share
// (none when the folder can hold no lock file).
thread_local int t_nLockHolds = 0;
thread_local HANDLE t_hLock = INVALID_HANDLE_VALUE;

const char* const WHY_JOURNAL_CAME = "別のプログラムの保存の記録 DataFileSet.jnl があるため、保存しませんでした。\n";
const char* const WHY_JOURNAL_UNWRITTEN = "保存の記録 DataFileSet.jnl を書き込めなかったため、保存しませんでした。\n";
const char* const WHY_JOURNAL_STAYS =
    "保存の記録 DataFileSet.jnl を書き直せなかったため、元に戻さずに残しました。次の起動で保存を完了します。\n";
const char* const WHY_PUT_BACK_STAYS =
    "元の内容に戻せなかったファイルがあるため、保存の記録 DataFileSet.jnl を残しました。次の起動で元に戻します。\n";

// The room GetTempFileNameA needs after the folder for "v2XXXX.tmp".
constexpr size_t OLD_COPY_NAME_ROOM = 14;

// A name "v2XXXX.tmp" in the folder that is neither there nor taken by this
// set; empty when none is free or the folder's name is too long for one (the
// last error says which).
std::string FreeOldCopyName(const std::string& szFolder, const std::vector<std::string>& vTaken)
{
    if (szFolder.size() + OLD_COPY_NAME_ROOM >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::string();
    }
    static std::atomic<UINT> s_nNext{GetTickCount() ^ GetCurrentProcessId()};
    for (int nTry = 0; nTry < 0x10000; ++nTry) {
        const UINT nUnique = s_nNext++ & 0xFFFF;
        char szName[MAX_PATH];
        if (nUnique == 0)
            continue;
        if (!GetTempFileNameA(szFolder.c_str(), "v2", nUnique, szName))
            return std::string();
        if (!Exists(szName) && std::find(vTaken.begin(), vTaken.end(), szName) == vTaken.end())
            return szName;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return std::string();
}

// The test seam: the kept copy of szTarget is cut as a program ended inside
// the copy leaves it. True when it was.
bool CutKeptCopy(const std::string& szTarget, const std::string& szCopying)
{
    uint64_t nBytes = 0;
    if (!KeptCopyStops(szTarget, nBytes))
        return false;
    HANDLE hCopy = CreateFileA(szCopying.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(nBytes);
    if (hCopy != INVALID_HANDLE_VALUE) {
        SetFilePointerEx(hCopy, at, nullptr, FILE_BEGIN);
        SetEndOfFile(hCopy);
        CloseHandle(hCopy);
    }
    return true;
}

}  // namespace

cDataFileSet* datafile_detail::OpenDataFileSet() { return t_lpOpenSet; }

// ---------------------------------------------------------------------------
// cProjectLock
// ---------------------------------------------------------------------------

bool cProjectLock::Take()
{
    if (m_bHeld)
        return true;
    if (t_nLockHolds == 0 && !TakeLockFile())
        return false;
    ++t_nLockHolds;
    m_bHeld = true;
    return true;
}

bool cProjectLock::TakeLockFile()
{
    const DWORD dwStart = GetTickCount();
    bool bShown = false;
    bool bTakenOver = false;
    for (;;) {
        // Gone when its holder lets go of it or ends: a program never waits for one that has ended.
        t_hLock = CreateFileA(DATA_FILE_SET_LOCK, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        DWORD dwError = t_hLock != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : GetLastError();
        const DWORD dwAttr = GetFileAttributesA(DATA_FILE_SET_LOCK);
        // A folder of that name is no holder: nobody ever lets go of it.
        if (dwError == ERROR_ACCESS_DENIED && dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY))
            dwError = ERROR_DIRECTORY;
        // A read-only lock file (a copy of a project left by a program that
        // ended) is taken over as any other unheld one: a holder would make
        // the next try a sharing violation.
        if (dwError == ERROR_ACCESS_DENIED && !bTakenOver && dwAttr != INVALID_FILE_ATTRIBUTES &&
            (dwAttr & FILE_ATTRIBUTE_READONLY)) {
            bTakenOver = true;
            SetFileAttributesA(DATA_FILE_SET_LOCK, dwAttr & ~FILE_ATTRIBUTE_READONLY);
            continue;
        }
        // A folder where no lock file can be made is one where no program saves.
        const bool bHeldElsewhere = dwError == ERROR_SHARING_VIOLATION ||
                                    (dwError == ERROR_ACCESS_DENIED && dwAttr != INVALID_FILE_ATTRIBUTES);
        const DWORD dwWaited = GetTickCount() - dwStart;
        if (!bHeldElsewhere || dwWaited >= LockWaitMs()) {
            if (bShown)
                ShowLockWait(false);
            SetLastError(dwError);
            return !bHeldElsewhere && dwError != ERROR_DIRECTORY;
        }
        if (!bShown && dwWaited >= LOCK_WAIT_SHOWN_AFTER_MS) {
            bShown = true;
            ShowLockWait(true);
        }
        Sleep(LOCK_RETRY_MS);
    }
}

void cProjectLock::Release()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    if (--t_nLockHolds > 0 || t_hLock == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(t_hLock);
    t_hLock = INVALID_HANDLE_VALUE;
}

// ---------------------------------------------------------------------------
// cDataFileSet
// ---------------------------------------------------------------------------

cDataFileSet::cDataFileSet()
{
    if (t_lpOpenSet) {
        m_lpJoined = t_lpOpenSet;
        return;
    }
    t_lpOpenSet = this;
    if (!m_Lock.Take()) {
        m_szBlocked = WhyLockNotTaken();
        return;
    }
    // A folder that has the journal's name, or its temporary file's, keeps
    // every set in the project from writing its journal.
    const std::string szInTheWay = NamesInTheWay(false);
    if (!szInTheWay.empty()) {
        m_szBlocked = WHY_NAMES_IN_THE_WAY + szInTheWay;
        return;
    }
    // A journal that stands names its temporary files by the names this set
    // writes: it is finished first, and while it cannot be, nothing is
    // written. One that is refused is told before anything is written over
    // the files it kept aside.
    if (JournalStands()) {
        std::string szWhy;
        const DATA_FILE_SET_RECOVERY nResult = FinishStandingJournal(&szWhy);
        if (nResult == SET_RECOVERY_REFUSED)
            m_szBlocked = WhyJournalRefused(szWhy);
        else if (IsSetLeftUnfinished(nResult))
            m_szBlocked = WHY_SET_UNFINISHED + szWhy;
    }
}

cDataFileSet::~cDataFileSet()
{
    if (m_lpJoined)
        return;
    if (!m_bDone)
        DiscardTemps();
    ReleaseJournal();
    m_Lock.Release();
    if (t_lpOpenSet == this)
        t_lpOpenSet = nullptr;
}

bool cDataFileSet::HasFailed() const { return m_lpJoined ? m_lpJoined->HasFailed() : m_bFailed; }

const std::string& cDataFileSet::FailureReason() const { return m_lpJoined ? m_lpJoined->FailureReason() : m_szWhy; }

void cDataFileSet::NoteWritten(const std::string& szTarget, const std::string& szTemp)
{
    // Written twice: the later file stands (it took the same temporary file).
    for (PENDING_FILE& file : m_vFiles) {
        if (SamePath(file.szTarget, szTarget)) {
            file.szTemp = szTemp;
            return;
        }
    }
    PENDING_FILE file;
    file.szTarget = szTarget;
    file.szTemp = szTemp;
    m_vFiles.push_back(file);
}

void cDataFileSet::NoteFailed(const std::string& szTarget, DWORD dwError)
{
    m_bFailed = true;
    if (dwError)
        m_szFileLines += FailedFileLine(szTarget, dwError);
}

void cDataFileSet::NoteUnplaced(const std::string& szTarget, DWORD dwError)
{
    m_szUnplaced = szTarget;
    if (dwError)
        m_szFileLines += FailedFileLine(szTarget, dwError);
}

// Each existing target gets the name of its old copy before anything is
// written, so that the journal can name the copies before they exist: an
// unread file its kept name, any other a free "v2XXXX.tmp" beside it. A
// target that does not exist needs none. False when no name is free, or
// the name (or the kept copy's temporary one) is too long to be journalled:
// the target's line says which.
bool cDataFileSet::ChooseOldCopyNames()
{
    std::vector<std::string> vTaken;
    for (PENDING_FILE& file : m_vFiles) {
        file.szOldCopy.clear();
        file.bKept = false;
        const std::string szFull = FullPathOf(file.szTarget.c_str());
        if (!Exists(szFull))
            continue;
        auto it = FindUnreadFile(szFull);
        if (it != UnreadFiles().end()) {
            file.szOldCopy = KeptNameOf(*it);
            file.bKept = true;
        } else {
            file.szOldCopy = FreeOldCopyName(FolderOfPath(szFull), vTaken);
        }
        if (!file.szOldCopy.empty() &&
            (!FullPathFits(file.szOldCopy) || (file.bKept && !FullPathFits(KeptCopyTempName(file.szOldCopy))))) {
            file.szOldCopy.clear();
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
        }
        if (file.szOldCopy.empty()) {
            NoteUnplaced(file.szTarget, GetLastError());
            return false;
        }
        vTaken.push_back(file.szOldCopy);
    }
    return true;
}

// The files in the project folder go first, and the journal names them: a
// program ended while the files outside it are placed leaves no file of the
// project unfinished, and no temporary file that a start would sweep away.
void cDataFileSet::JournalInProjectFirst()
{
    const auto itOutside = std::stable_partition(m_vFiles.begin(), m_vFiles.end(), [](const PENDING_FILE& file) {
        return !ProjectRelative(file.szTarget).empty();
    });
    m_nJournalled = static_cast<size_t>(itOutside - m_vFiles.begin());
}

// The old target is copied aside, so that it can be put back whichever later
// file fails. An unread file's copy is made beside its kept name and renamed
// once whole: a program ended inside the copy leaves no cut copy under the
// name that promises the original.
cDataFileSet::COPY_RESULT cDataFileSet::CopyAside(PENDING_FILE& file)
{
    if (file.szOldCopy.empty())
        return COPY_DONE;
    // The name the copy is made under.
    const std::string szCopying = file.bKept ? KeptCopyTempName(file.szOldCopy) : file.szOldCopy;
    if (!CopyFileA(FullPathOf(file.szTarget.c_str()).c_str(), szCopying.c_str(), file.bKept ? FALSE : TRUE)) {
        const DWORD dwError = GetLastError();
        // A file that took the name meanwhile is not the set's own.
        if (dwError != ERROR_FILE_EXISTS)
            DeleteFileA(szCopying.c_str());
        file.szOldCopy.clear();
        SetLastError(dwError);
        return COPY_FAILED;
    }
    SetFileAttributesA(szCopying.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (CutKeptCopy(file.szTarget, szCopying))
        return COPY_CUT;
    if (szCopying != file.szOldCopy && !MoveFileExA(szCopying.c_str(), file.szOldCopy.c_str(), 0)) {
        const DWORD dwError = GetLastError();
        DeleteFileA(szCopying.c_str());
        file.szOldCopy.clear();
        SetLastError(dwError);
        return COPY_FAILED;
    }
    return COPY_DONE;
}

// Puts every file in place in order; after a failure the placed ones are put back.
bool cDataFileSet::PlaceAll()
{
    for (size_t i = 0; i < m_vFiles.size(); ++i) {
        PENDING_FILE& file = m_vFiles[i];
        if (PlacingRefused(file.szTarget) || !MoveWithRetry(file.szTemp, file.szTarget, true)) {
            NoteUnplaced(file.szTarget, GetLastError());
            PutBack(i);
            return false;
        }
        ReachSetStep(SET_STEP_PLACED, static_cast<int>(i));
        if (SetStopAfter() > 0 && static_cast<size_t>(SetStopAfter()) == i + 1) {
            while (SetStopHangs())
                Sleep(INFINITE);
            // As a program ended here: its handles close, nothing else happens.
            ReleaseJournal();
            return false;
        }
    }
    return true;
}

// After a failure: every file placed gets its old contents back (or goes,
// when there was none), every copy and temporary file goes. A copy that
// cannot be moved back stays beside its target, so that nothing is lost.
// The journal puts back from the first step on, so that a program ended
// midway is put back at its next start.
void cDataFileSet::PutBack(size_t nPlaced)
{
    if (m_bJournal && !WriteJournal(JOURNAL_PUT_BACK, std::min(nPlaced, m_nJournalled))) {
        // Put back without a journal, a program ended midway would leave a
        // mixed set that no start finishes. The finishing journal stays
        // instead, and every temporary file it names is whole: the next
        // start (or save) finishes the set.
        m_szWhy = WHY_JOURNAL_STAYS;
        m_bLeftToFinish = true;
        ReleaseJournal();
        m_vFiles.clear();
        return;
    }
    int nGivenBack = 0;
    bool bJournalledLeft = false;  // a file the journal names keeps its new contents
    for (size_t i = m_vFiles.size(); i-- > 0;) {
        PENDING_FILE& file = m_vFiles[i];
        if (i >= nPlaced) {
            DeleteFileA(file.szTemp.c_str());
            if (!file.szOldCopy.empty())
                DeleteFileA(file.szOldCopy.c_str());
            continue;
        }
        if (nGivenBack++ == PutBackStopAfter()) {
            // As a program ended here.
            ReleaseJournal();
            m_vFiles.clear();
            return;
        }
        if (file.szOldCopy.empty()) {
            DeleteFileA(file.szTarget.c_str());
        } else if (PutBackRefused(file.szTarget) || !MoveWithRetry(file.szOldCopy, file.szTarget, true)) {
            m_vOldCopies.push_back(OLD_COPY{file.szTarget, file.szOldCopy});
            if (m_szUnplaced.empty())
                m_szUnplaced = file.szTarget;
            bJournalledLeft = bJournalledLeft || i < m_nJournalled;
        }
    }
    if (m_bJournal && bJournalledLeft) {
        // Without its journal the project would hold a mixed set that no
        // start knows of: the next start (or save) puts the rest back, or
        // says why it cannot.
        m_szWhy = WHY_PUT_BACK_STAYS;
        ReleaseJournal();
    } else if (m_bJournal) {
        RemoveJournal();
    }
    m_vFiles.clear();
}

void cDataFileSet::DiscardTemps()
{
    for (const PENDING_FILE& file : m_vFiles)
        DeleteFileA(file.szTemp.c_str());
    m_vFiles.clear();
}

// The journal of the set's files in the project folder at this step,
// written and held (over the one this set held before); false when it could
// not be written.
bool cDataFileSet::WriteJournal(int nStep, size_t nPlaced)
{
    JOURNAL journal;
    journal.nStep = nStep;
    journal.nPlaced = static_cast<int32_t>(nPlaced);
    for (size_t i = 0; i < m_nJournalled; ++i) {
        const PENDING_FILE& file = m_vFiles[i];
        JOURNAL_ENTRY entry;
        entry.szTarget = ProjectRelative(file.szTarget);
        entry.szTemp = ProjectRelative(file.szTemp);
        entry.szOldCopy = file.szOldCopy.empty() ? std::string() : ProjectRelative(file.szOldCopy);
        entry.bKept = file.bKept;
        if (entry.szTarget.empty() || entry.szTemp.empty() || (entry.szOldCopy.empty() != file.szOldCopy.empty()))
            return false;
        journal.vEntries.push_back(entry);
    }
    return PutJournalInPlace(journal, m_hJournal);
}

void cDataFileSet::ReleaseJournal()
{
    if (m_hJournal == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(m_hJournal);
    m_hJournal = INVALID_HANDLE_VALUE;
}

// Removed through the handle that holds it.
void cDataFileSet::RemoveJournal()
{
    FILE_DISPOSITION_INFO gone{TRUE};
    const bool bGone = m_hJournal != INVALID_HANDLE_VALUE &&
                       SetFileInformationByHandle(m_hJournal, FileDispositionInfo, &gone, sizeof(gone));
    ReleaseJournal();
    if (!bGone)
        DeleteFileA(DATA_FILE_SET_JOURNAL);
    m_bJournal = false;
}

// Nothing was placed: the temporary files go, and the box says why.
int cDataFileSet::FailBeforePlacing(const std::string& szWhy)
{
    m_szWhy = szWhy;
    DiscardTemps();
    return 0;
}

int cDataFileSet::Commit()
{
    m_szUnplaced.clear();
    m_szWhy.clear();
    m_vOldCopies.clear();
    m_bLeftToFinish = false;
    if (m_lpJoined)
        return HasFailed() ? 0 : 1;
    // The files written from now on are no longer the command's.
    if (t_lpOpenSet == this)
        t_lpOpenSet = nullptr;
    m_bDone = true;
    m_bJournal = false;
    const int nResult = CommitHeld();
    if (!nResult)
        m_szWhy += m_szFileLines;
    // A box that tells of the Commit comes after it: no program waits for the author.
    ReleaseJournal();
    m_Lock.Release();
    return nResult;
}

int cDataFileSet::CommitHeld()
{
    if (!m_szBlocked.empty())
        return FailBeforePlacing(m_szBlocked);
    if (m_bFailed || !ChooseOldCopyNames()) {
        DiscardTemps();
        return 0;
    }
    JournalInProjectFirst();
    ReachSetStep(SET_STEP_WRITTEN, 0);
    if (m_nJournalled > 0) {
        if (JournalStands()) {
            // A program that takes no lock (of an older version) placed a
            // journal meanwhile: it is not replaced, and the temporary files
            // it names are left to it.
            m_vFiles.clear();
            m_szWhy = WHY_JOURNAL_CAME;
            return 0;
        }
        // Under a project folder this deep, the journal's own name may be
        // the one that does not fit.
        if (!FullPathFits(DataFileTempName(DATA_FILE_SET_JOURNAL))) {
            m_szUnplaced = DATA_FILE_SET_JOURNAL;
            return FailBeforePlacing(FailedFileLine(DATA_FILE_SET_JOURNAL, ERROR_FILENAME_EXCED_RANGE));
        }
        if (!WriteJournal(JOURNAL_FINISH, 0)) {
            m_szUnplaced = DATA_FILE_SET_JOURNAL;
            return FailBeforePlacing(WHY_JOURNAL_UNWRITTEN);
        }
        m_bJournal = true;
    }
    for (size_t i = 0; i < m_vFiles.size(); ++i) {
        const COPY_RESULT nCopy = CopyAside(m_vFiles[i]);
        if (nCopy == COPY_CUT) {
            // As a program ended inside the copy: its handles close, nothing else happens.
            ReleaseJournal();
            return 0;
        }
        if (nCopy == COPY_FAILED) {
            NoteUnplaced(m_vFiles[i].szTarget, GetLastError());
            PutBack(0);
            return 0;
        }
    }
    if (!PlaceAll())
        return 0;
    for (const PENDING_FILE& file : m_vFiles) {
        if (!file.bKept) {
            if (!file.szOldCopy.empty())
                DeleteFileA(file.szOldCopy.c_str());
            continue;
        }
        // The unread file is kept now: later saves replace as usual.
        auto it = FindUnreadFile(FullPathOf(file.szTarget.c_str()));
        if (it != UnreadFiles().end())
            UnreadFiles().erase(it);
    }
    if (m_bJournal)
        RemoveJournal();
    m_vFiles.clear();
    return 1;
}
