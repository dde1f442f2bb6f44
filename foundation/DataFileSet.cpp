// The data files of one command put in place all or none, through the journal that lets a later start finish them.
#include "foundation/DataFileSet.h"

#include <algorithm>

#include "foundation/DataFile.h"
#include "foundation/DataFileDetail.h"

using namespace datafile_detail;

namespace {

std::string g_szPutBackFailure;  // full path of the target whose old copy cannot go back; empty: none
int g_nSetStop = 0;              // a set's Commit stops after this many placings; 0: never
bool g_bSetStopHang = false;     // ... and then never returns
int g_nPutBackStop = -1;         // a put-back stops after giving back this many files; -1: never
int g_nJournalFailure = -1;      // the journal's writes at this step fail; -1: never
bool g_bJournalHoldFails = false;
std::string g_szKeptCopyStop;    // full path of the target whose kept copy is cut; empty: none
uint64_t g_nKeptCopyStopBytes = 0;

// The set that the data files written on this thread go into, or none.
thread_local cDataFileSet* t_lpOpenSet = nullptr;

const char* const WHY_STANDING = "前回中断された保存を完了できないため、保存しませんでした。\n";
const char* const WHY_JOURNAL_CAME = "別のプログラムの保存の記録 DataFileSet.jnl があるため、保存しませんでした。\n";
const char* const WHY_JOURNAL_UNWRITTEN = "保存の記録 DataFileSet.jnl を書き込めなかったため、保存しませんでした。\n";
const char* const WHY_JOURNAL_STAYS =
    "保存の記録 DataFileSet.jnl を書き直せなかったため、元に戻さずに残しました。次の起動で保存を完了します。\n";

// A name "v2XXXX.tmp" in the folder that is neither there nor taken by this set.
std::string FreeOldCopyName(const std::string& szFolder, const std::vector<std::string>& vTaken)
{
    static UINT s_nNext = 0;
    if (s_nNext == 0)
        s_nNext = GetTickCount() ^ GetCurrentProcessId();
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
    return std::string();
}

// The test seam: the kept copy of szTarget is cut as a program ended inside
// the copy leaves it. True when it was.
bool CutKeptCopy(const std::string& szTarget, const std::string& szCopy)
{
    if (!IsSeamTarget(g_szKeptCopyStop, szTarget))
        return false;
    HANDLE hCopy = CreateFileA(szCopy.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(g_nKeptCopyStopBytes);
    if (hCopy != INVALID_HANDLE_VALUE) {
        SetFilePointerEx(hCopy, at, nullptr, FILE_BEGIN);
        SetEndOfFile(hCopy);
        CloseHandle(hCopy);
    }
    return true;
}

}  // namespace

cDataFileSet* datafile_detail::OpenDataFileSet() { return t_lpOpenSet; }

void SetDataFilePutBackFailure(const char* szName)
{
    g_szPutBackFailure = SeamPath(szName);
}

void SetDataFileSetStop(int nPlaced, bool bHang)
{
    g_nSetStop = nPlaced;
    g_bSetStopHang = bHang;
}

void SetDataFilePutBackStop(int nGivenBack) { g_nPutBackStop = nGivenBack; }

void SetDataFileJournalFailure(int nStep, bool bHold)
{
    g_nJournalFailure = nStep;
    g_bJournalHoldFails = bHold;
}

void SetDataFileKeptCopyStop(const char* szName, uint64_t nBytes)
{
    g_szKeptCopyStop = SeamPath(szName);
    g_nKeptCopyStopBytes = nBytes;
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
    // A journal that stands names its temporary files by the names this set
    // writes: it is finished first, and while it cannot be, nothing is written.
    if (JournalStands()) {
        std::string szWhy;
        if (IsSetLeftUnfinished(FinishStandingJournal(&szWhy)))
            m_szBlocked = WHY_STANDING + szWhy;
    }
}

cDataFileSet::~cDataFileSet()
{
    if (m_lpJoined)
        return;
    if (!m_bDone)
        DiscardTemps();
    ReleaseJournal();
    if (t_lpOpenSet == this)
        t_lpOpenSet = nullptr;
}

bool cDataFileSet::HasFailed() const { return m_lpJoined ? m_lpJoined->HasFailed() : m_bFailed; }

const std::string& cDataFileSet::FailureReason() const { return m_lpJoined ? m_lpJoined->FailureReason() : m_szWhy; }

void cDataFileSet::NoteWritten(const std::string& szTarget, const std::string& szTemp)
{
    // Written twice: the later file stands (it took the same temporary file).
    for (PENDING_FILE& file : m_vFiles) {
        if (_stricmp(file.szTarget.c_str(), szTarget.c_str()) == 0) {
            file.szTemp = szTemp;
            return;
        }
    }
    PENDING_FILE file;
    file.szTarget = szTarget;
    file.szTemp = szTemp;
    m_vFiles.push_back(file);
}

// Each existing target gets the name of its old copy before anything is
// written, so that the journal can name the copies before they exist: an
// unread file its kept name, any other a free "v2XXXX.tmp" beside it. A
// target that does not exist needs none. False when no name is free.
bool cDataFileSet::ChooseOldCopyNames()
{
    std::vector<std::string> vTaken;
    for (PENDING_FILE& file : m_vFiles) {
        file.szBackup.clear();
        file.bKept = false;
        const std::string szFull = FullPathOf(file.szTarget.c_str());
        if (!Exists(szFull))
            continue;
        auto it = FindUnreadFile(szFull);
        if (it != UnreadFiles().end()) {
            file.szBackup = KeptNameOf(*it);
            file.bKept = true;
        } else {
            file.szBackup = FreeOldCopyName(FolderOf(szFull.c_str()), vTaken);
        }
        if (file.szBackup.empty()) {
            m_szUnplaced = file.szTarget;
            return false;
        }
        vTaken.push_back(file.szBackup);
    }
    return true;
}

// The old target is copied aside, so that it can be put back whichever later
// file fails. An unread file's copy is made beside its kept name and renamed
// once whole: a program ended inside the copy leaves no cut copy under the
// name that promises the original.
cDataFileSet::COPY_RESULT cDataFileSet::CopyAside(PENDING_FILE& file)
{
    if (file.szBackup.empty())
        return COPY_DONE;
    const std::string szCopy = file.bKept ? KeptCopyTempName(file.szBackup) : file.szBackup;
    if (!CopyFileA(FullPathOf(file.szTarget.c_str()).c_str(), szCopy.c_str(), file.bKept ? FALSE : TRUE)) {
        // A file that took the name meanwhile is not the set's own.
        if (GetLastError() != ERROR_FILE_EXISTS)
            DeleteFileA(szCopy.c_str());
        file.szBackup.clear();
        return COPY_FAILED;
    }
    SetFileAttributesA(szCopy.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (CutKeptCopy(file.szTarget, szCopy))
        return COPY_CUT;
    if (szCopy != file.szBackup && !MoveFileExA(szCopy.c_str(), file.szBackup.c_str(), 0)) {
        DeleteFileA(szCopy.c_str());
        file.szBackup.clear();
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
            m_szUnplaced = file.szTarget;
            PutBack(i);
            return false;
        }
        if (g_nSetStop > 0 && static_cast<size_t>(g_nSetStop) == i + 1) {
            while (g_bSetStopHang)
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
    if (m_bJournal && !WriteJournal(JOURNAL_PUT_BACK, nPlaced)) {
        // The finishing journal must not outlive a put-back: a program ended
        // midway would have the next start finish what this undoes.
        m_bJournal = false;
        if (!DeleteFileA(DATA_FILE_SET_JOURNAL) && GetLastError() != ERROR_FILE_NOT_FOUND) {
            // It stands: every file was written whole, so the next start
            // finishes the set instead. Nothing is put back.
            m_szWhy = WHY_JOURNAL_STAYS;
            m_vFiles.clear();
            return;
        }
    }
    int nGivenBack = 0;
    for (size_t i = m_vFiles.size(); i-- > 0;) {
        PENDING_FILE& file = m_vFiles[i];
        if (i >= nPlaced) {
            DeleteFileA(file.szTemp.c_str());
            if (!file.szBackup.empty())
                DeleteFileA(file.szBackup.c_str());
            continue;
        }
        if (nGivenBack++ == g_nPutBackStop) {
            // As a program ended here.
            ReleaseJournal();
            m_vFiles.clear();
            return;
        }
        if (file.szBackup.empty()) {
            DeleteFileA(file.szTarget.c_str());
        } else if (IsSeamTarget(g_szPutBackFailure, file.szTarget) ||
                   !MoveWithRetry(file.szBackup, file.szTarget, true)) {
            m_vOldCopies.push_back(OLD_COPY{file.szTarget, file.szBackup});
            if (m_szUnplaced.empty())
                m_szUnplaced = file.szTarget;
        }
    }
    if (m_bJournal)
        RemoveJournal();
    m_vFiles.clear();
}

void cDataFileSet::DiscardTemps()
{
    for (const PENDING_FILE& file : m_vFiles)
        DeleteFileA(file.szTemp.c_str());
    m_vFiles.clear();
}

// The journal of the set's files at this step, written and held; false when
// it could not be written or held (a journal it does not hold is removed).
bool cDataFileSet::WriteJournal(int nStep, size_t nPlaced)
{
    ReleaseJournal();
    JOURNAL journal;
    journal.nStep = nStep;
    journal.nPlaced = static_cast<int32_t>(nPlaced);
    for (const PENDING_FILE& file : m_vFiles) {
        JOURNAL_ENTRY entry;
        entry.szTarget = ProjectRelative(file.szTarget);
        entry.szTemp = ProjectRelative(file.szTemp);
        entry.szCopy = file.szBackup.empty() ? std::string() : ProjectRelative(file.szBackup);
        entry.bKept = file.bKept;
        if (entry.szTarget.empty() || entry.szTemp.empty() || (entry.szCopy.empty() != file.szBackup.empty()))
            return false;
        journal.vEntries.push_back(entry);
    }
    if (g_nJournalFailure == nStep && !g_bJournalHoldFails)
        return false;
    if (!PutJournalInPlace(journal))
        return false;
    if (g_nJournalFailure != nStep)
        m_hJournal = HoldJournal();
    if (m_hJournal == INVALID_HANDLE_VALUE) {
        // Unheld, a program started meanwhile could act on it while this one does.
        DeleteFileA(DATA_FILE_SET_JOURNAL);
        return false;
    }
    return true;
}

void cDataFileSet::ReleaseJournal()
{
    if (m_hJournal == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(m_hJournal);
    m_hJournal = INVALID_HANDLE_VALUE;
}

void cDataFileSet::RemoveJournal()
{
    ReleaseJournal();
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
    if (m_lpJoined)
        return HasFailed() ? 0 : 1;
    // The files written from now on are no longer the command's.
    if (t_lpOpenSet == this)
        t_lpOpenSet = nullptr;
    m_bDone = true;
    m_bJournal = false;
    if (m_bFailed && !m_szBlocked.empty())
        return FailBeforePlacing(m_szBlocked);
    if (m_bFailed || !ChooseOldCopyNames()) {
        DiscardTemps();
        return 0;
    }
    // Only the files a save writes in the project folder can be finished at
    // the next start: a journal that names any other is refused there.
    const bool bInProject = std::all_of(m_vFiles.begin(), m_vFiles.end(), [](const PENDING_FILE& file) {
        return IsSaveTarget(ProjectRelative(file.szTarget));
    });
    if (bInProject && !m_vFiles.empty()) {
        if (JournalStands()) {
            // Another program's save came meanwhile: its journal is not
            // replaced, and the temporary files it names are left to it.
            m_vFiles.clear();
            m_szWhy = WHY_JOURNAL_CAME;
            return 0;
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
            m_szUnplaced = m_vFiles[i].szTarget;
            PutBack(0);
            return 0;
        }
    }
    if (!PlaceAll())
        return 0;
    for (const PENDING_FILE& file : m_vFiles) {
        if (!file.bKept) {
            if (!file.szBackup.empty())
                DeleteFileA(file.szBackup.c_str());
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
