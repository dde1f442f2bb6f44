// The data files of one command written all or none, the project's lock that keeps two programs' saves and starts apart, the journal that lets a later start finish a set cut short, and that start's recovery.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class cDataFile;

// ---------------------------------------------------------------------------
// The project's lock. Both programs run in the project folder, so the
// current folder is that folder. A program that saves a set, saves a file of
// the project on its own, or starts (finishes a journal and sweeps leftover
// temporary files) first opens DATA_FILE_SET_LOCK there with no sharing, and
// holds it until it is done: another program waits for it, so that no start
// removes or finishes what a program is saving, and no two programs act on
// one journal. The file goes when its holder lets go of it or ends.
// ---------------------------------------------------------------------------

inline const char* const DATA_FILE_SET_LOCK = "DataFileSet.lock";

class cProjectLock
{
public:
    cProjectLock() = default;
    ~cProjectLock() { Release(); }
    cProjectLock(const cProjectLock&) = delete;
    cProjectLock& operator=(const cProjectLock&) = delete;

    // Waits while another program holds the lock, for about ten seconds:
    // true once held. Also true when this thread holds it already (the
    // holds are counted), or when no lock file can be made in the folder (no
    // program can save there either). False when another program held it
    // all that time, or at once when a folder has the lock's name (nobody
    // would ever let go of it). A read-only lock file that nobody holds is
    // taken as any other. A wait of more than a moment is shown
    // (SetDataFileLockWaitShow).
    bool Take();
    void Release();
    bool IsHeld() const { return m_bHeld; }

private:
    // Opens the lock file for this thread: false when another program held
    // it all the wait, or a folder has its name (ERROR_DIRECTORY).
    static bool TakeLockFile();

    bool m_bHeld = false;  // one of this thread's holds is this object's
};

// ---------------------------------------------------------------------------
// The journal of a set. Before a set puts its first file in place, it
// writes the journal DATA_FILE_SET_JOURNAL in the project folder: first
// into DataFileTempName(DATA_FILE_SET_JOURNAL) through a handle that no
// other program may write or delete through, flushed, then renamed through
// that handle, so that a journal is whole or absent and held from the
// moment it stands. It names every file of the set that lies in the project
// folder, relative to it; those files are put in place first, and a set with
// none writes no journal. The files outside the folder are put in place after
// them, and nothing at a start can name them.
// Once every file is in place, the old copies go, then the journal. A Commit
// that fails first turns the journal into one that puts back, gives the old
// contents back, then removes it; when an old copy cannot go back, the
// journal that puts back stays with it, and the next start (or save) puts
// it back or says why. When the journal that puts back cannot be written,
// the finishing one stays, nothing is put back or removed, and the next
// start (or save) finishes the set.
// Every name a set uses (its files, their temporary files and old copies,
// the journal) must have a full path that fits MAX_PATH: a file of a longer
// one is refused before anything is placed, so that no file of the project
// is ever placed without the journal naming it.
//
// Form (integers int32 little-endian, texts an int32 byte count and the bytes
// without NUL, every path relative to the project folder):
//   "V2SJ", version 1, step (0: finishing, 1: putting back), the number of
//   files already placed (putting back: which files have new contents; 0
//   when finishing), the file count (at least 1), then per file: the target,
//   its finished temporary file (the target's DataFileTempName), its old
//   copy (empty when the target did not exist; otherwise "v2XXXX.tmp" in the
//   target's folder, or the unread file's kept name "<target>.unread..."),
//   the kept flag (1: the old copy is an unread file's kept name, which
//   stays); last a uint32 FNV-1a sum (offset 2166136261, prime 16777619) of
//   every byte before it.
//
// A journal acts only on what a save writes, and names no file twice. A
// ".stg2" stage anywhere in the project folder and a ".dat" file directly in
// "data", "data\database" or "e_data" are files saves write. A file of any
// other name (a stage the author named otherwise) is acted on only when
// every file the journal would put in place over it or delete is a data
// file: its first four bytes a data version from 1 to nDataVersion. A
// journal that names anything else is refused whole.
//
// An unread file's kept copy is made under DataFileTempName(<kept name>) and
// renamed once whole, so that the kept name never holds a cut copy.
// ---------------------------------------------------------------------------

inline const char* const DATA_FILE_SET_JOURNAL = "DataFileSet.jnl";
// A journal that was refused is moved to this name (or, when that is taken,
// to this name and a number from 2 on), so that no later start acts on it;
// it stays for whoever wants to look at it.
inline const char* const DATA_FILE_SET_JOURNAL_REFUSED = "DataFileSet.jnl.refused";
// The ending that the finished temporary files beside a refused journal take
// in place of ".tmp" ("data\database\Class.dat.refused", then ".refused2"
// and on), so that no later save writes over them.
inline const char* const DATA_FILE_SET_REFUSED_ENDING = ".refused";

enum DATA_FILE_SET_RECOVERY
{
    SET_RECOVERY_NONE,      // no journal: nothing was cut short
    SET_RECOVERY_FINISHED,  // the set was finished: every file holds its new contents
    SET_RECOVERY_PUT_BACK,  // a failed set's put-back was finished: every file holds its old contents
    SET_RECOVERY_REFUSED,   // the journal was damaged or named a file no save writes: no file touched
    SET_RECOVERY_FAILED,    // a file could not be moved: the journal stays for the next start
    SET_RECOVERY_BUSY,      // another program is saving (holds the lock or the journal): left to it
    SET_RECOVERY_BLOCKED,   // a folder has the name of the lock, the journal or its temporary file: nothing checked
};

// Run by both programs at their start, before the project is read, with the
// project's lock held: a set cut short (the program ended while it put its
// files in place, or put them back) is finished from its journal. Finishing
// places every finished temporary file that is still there (each was
// complete before the first file was placed; an unread file still in its
// place goes to its kept name first, or to the next free one when another
// file took that name), then removes the old copies and the journal;
// putting back gives every placed file its old copy (or removes it when it
// was new) and removes the other temporary files, old copies and the
// journal. A leftover journal.tmp (a program ended while it wrote it) is
// removed. The report log gets one line that names the files (or why the
// journal was refused).
// A refused journal is kept aside, and with it the finished temporary files
// that saves leave ("<file>.tmp" of a file a save writes): each takes the
// ending DATA_FILE_SET_REFUSED_ENDING in place of ".tmp".
// When no journal stands (none was there, or it was finished or put back),
// the finished temporary files that a save cut short before its journal
// existed left behind are removed, with one report line; in a folder
// without "data" (not a project) nothing is.
// lpszWhy, when given, receives what the author must be told: for FAILED
// and BUSY one line per file that stopped the recovery and why, for REFUSED
// why the journal was refused and where its files were kept (the old copies
// "v2XXXX.tmp" of the project too, which stay where they are), for BLOCKED
// one line per folder in the way; empty otherwise.
DATA_FILE_SET_RECOVERY RecoverDataFileSet(std::string* lpszWhy = nullptr);

// Whether the result leaves a set unfinished in the project (its files may be
// of two saves until a later recovery finishes it). BLOCKED is not: no
// journal stands, and no save can be made until the folders are gone.
inline bool IsSetLeftUnfinished(DATA_FILE_SET_RECOVERY nResult)
{
    return nResult == SET_RECOVERY_FAILED || nResult == SET_RECOVERY_BUSY;
}

// The start of either program: RecoverDataFileSet, and nothing is read while
// a set stands unfinished or another program is saving. Then a box (caption
// DATA_FILE_SET_BOX_CAPTION) names the files and why, with Retry and Cancel:
// Retry tries again, Cancel ends the start (false). A refused journal is told
// in a box with OK: the project may hold files of two saves (true); so are
// folders in the way (BLOCKED): the project is read, but no save can be
// made (true). True when the program may go on.
bool RecoverDataFileSetAtStart(HWND hOwner);
inline const char* const DATA_FILE_SET_BOX_CAPTION = "前回の保存";

// ---------------------------------------------------------------------------
// cDataFileSet: the files of one command, written all or none. While a set
// is open on a thread, every data file written there (CreateDataFile ...
// Close) waits as its finished temporary file instead of replacing its
// target. Commit() then puts all of them in place; when one of them could
// not be written, nothing is put in place, and when one cannot be put in
// place, the files already replaced get their old contents back. A set that
// ends without Commit discards its temporary files: the targets are as they
// were. A set opened while another is open joins it: its files are put in
// place by the first one's Commit.
// A set holds the project's lock from its opening to its Commit (or its end).
// When another program holds the lock too long, no file of the set is
// written (CreateDataFile answers 0) and its Commit fails with
// FailureReason saying why.
// A set opened while another save's journal stands finishes that save first;
// when it cannot, no file of the set is written either (the standing save's
// temporary files stay as they are).
// ---------------------------------------------------------------------------
class cDataFileSet
{
public:
    cDataFileSet();
    ~cDataFileSet();
    cDataFileSet(const cDataFileSet&) = delete;
    cDataFileSet& operator=(const cDataFileSet&) = delete;

    // 1 when every file of the set was written and is in place now. 0 when
    // a file was not written (its writer names it) or could not be put in
    // place (UnplacedFile names it): every target then holds what it held
    // before, unless FailureReason says that the next start finishes the set.
    // A file that was kept aside unread is moved to its kept name only by a
    // Commit that succeeds. A joined set answers whether every file so far
    // was written and leaves the rest to the first set.
    int Commit();
    // The target that the last Commit could not put in place (or could not
    // give its old contents back); empty when none.
    const std::string& UnplacedFile() const { return m_szUnplaced; }
    // Why the last Commit failed, in lines that each end with a line end:
    // what kept the whole set from being placed (the lock, a standing
    // journal, its own journal), then one line per file that could not be
    // written or put in place and why ("<file>：<why>"); empty when it
    // succeeded or nothing is known.
    const std::string& FailureReason() const;
    // A file whose old contents the last Commit could not give back: they
    // are in szOldCopy, beside it.
    struct OLD_COPY
    {
        std::string szTarget;
        std::string szOldCopy;
    };
    const std::vector<OLD_COPY>& OldCopiesLeft() const { return m_vOldCopies; }
    // Whether the last Commit failed with the set left to be finished: its
    // files could not all be put in place, and the journal that would have
    // given the placed ones their old contents back could not be written.
    // The finishing journal stands, and the next start (or the next set
    // saved) puts every file of the set in place: the files will hold what
    // the set wrote, not what they held before.
    bool IsLeftToFinish() const { return m_lpJoined ? m_lpJoined->IsLeftToFinish() : m_bLeftToFinish; }
    // Whether a file of the set could not be written.
    bool HasFailed() const;
    // Whether its files may be written: false while another program holds
    // the lock or another save's journal stands that could not be finished.
    bool MayWrite() const { return m_lpJoined ? m_lpJoined->MayWrite() : m_szBlocked.empty(); }

private:
    friend class cDataFile;
    friend int CreateDataFile(cDataFile& file, const char* szName);

    struct PENDING_FILE
    {
        std::string szTarget;
        std::string szTemp;
        std::string szOldCopy;  // the old target's copy while the set is put in place
        bool bKept = false;     // szOldCopy is the unread file's kept name
    };

    void NoteWritten(const std::string& szTarget, const std::string& szTemp);
    // A file of the set was not written; dwError (0: none known) says why.
    void NoteFailed(const std::string& szTarget, DWORD dwError);
    enum COPY_RESULT
    {
        COPY_DONE,
        COPY_FAILED,
        COPY_CUT,  // the test seam ended the program inside the copy
    };

    int CommitHeld();
    bool ChooseOldCopyNames();
    void JournalInProjectFirst();
    COPY_RESULT CopyAside(PENDING_FILE& file);
    bool PlaceAll();
    void PutBack(size_t nPlaced);
    void DiscardTemps();
    bool WriteJournal(int nStep, size_t nPlaced);
    void RemoveJournal();
    void ReleaseJournal();
    int FailBeforePlacing(const std::string& szWhy);
    void NoteUnplaced(const std::string& szTarget, DWORD dwError);

    cDataFileSet* m_lpJoined = nullptr;  // the set this one joined, or none
    cProjectLock m_Lock;
    std::vector<PENDING_FILE> m_vFiles;
    size_t m_nJournalled = 0;  // the first files, those in the project folder, which the journal names
    std::vector<OLD_COPY> m_vOldCopies;
    std::string m_szUnplaced;
    std::string m_szBlocked;     // why the lock or a standing journal keeps the set from writing
    std::string m_szFileLines;   // "<file>：<why>" of each file that was not written
    std::string m_szWhy;
    HANDLE m_hJournal = INVALID_HANDLE_VALUE;  // held while the journal stands
    bool m_bJournal = false;                   // this Commit wrote a journal
    bool m_bFailed = false;
    bool m_bDone = false;
    bool m_bLeftToFinish = false;  // the last Commit left its journal to finish the set
};
