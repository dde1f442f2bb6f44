// The data files of one command written all or none, the journal that lets a later start finish a set cut short, and that start's recovery.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class cDataFile;

// ---------------------------------------------------------------------------
// The journal of a set. Both programs run in the project folder, so the
// current folder is that folder. Before a set puts its first file in place,
// it writes the journal DATA_FILE_SET_JOURNAL there: first into
// DataFileTempName(DATA_FILE_SET_JOURNAL), flushed, then renamed, so that a
// journal is whole or absent. It names every file of the set relative to
// the project folder; a set with a file outside that folder, or of a kind no
// save writes (below), writes none (its files are put in place as before,
// and nothing at a start could name them).
// Once every file is in place, the old copies go, then the journal. A Commit
// that fails first turns the journal into one that puts back, gives the old
// contents back, then removes it. While a program works through a journal it
// holds it open, so that a program started meanwhile leaves it alone.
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
// A journal names only files that a save of these programs writes: a ".stg2"
// stage anywhere in the project folder, or a ".dat" file directly in "data",
// "data\database" or "e_data". A journal that names anything else is
// refused whole.
//
// An unread file's kept copy is made under DataFileTempName(<kept name>) and
// renamed once whole, so that the kept name never holds a cut copy.
// ---------------------------------------------------------------------------

inline const char* const DATA_FILE_SET_JOURNAL = "DataFileSet.jnl";
// A journal that was refused is moved to this name (over an older one), so
// that no later start acts on it; it stays for whoever wants to look at it.
inline const char* const DATA_FILE_SET_JOURNAL_REFUSED = "DataFileSet.jnl.refused";

enum DATA_FILE_SET_RECOVERY
{
    SET_RECOVERY_NONE,      // no journal: nothing was cut short
    SET_RECOVERY_FINISHED,  // the set was finished: every file holds its new contents
    SET_RECOVERY_PUT_BACK,  // a failed set's put-back was finished: every file holds its old contents
    SET_RECOVERY_REFUSED,   // the journal was damaged or named a file no save writes: no file touched
    SET_RECOVERY_FAILED,    // a file could not be moved: the journal stays for the next start
    SET_RECOVERY_BUSY,      // another program is working through the journal: left to it
};

// Run by both programs at their start, before the project is read: a set cut
// short (the program ended while it put its files in place, or put them back)
// is finished from its journal. Finishing places every finished temporary
// file that is still there (each was complete before the first file was
// placed; an unread file still in its place goes to its kept name first),
// then removes the old copies and the journal; putting back gives every
// placed file its old copy (or removes it when it was new) and removes the
// other temporary files, old copies and the journal. A leftover journal.tmp
// (a program ended while it wrote it) is removed. The report log gets one
// line that names the files (or why the journal was refused).
// When no journal stands (none was there, or it was finished or put back)
// and none was refused (DATA_FILE_SET_JOURNAL_REFUSED is not there), the
// finished temporary files that a save cut short before its journal existed
// left behind ("<file>.tmp" of a file a save writes) are removed, with one
// report line.
// lpszWhy, when given, receives what the author must be told: for FAILED
// and BUSY one line per file that stopped the recovery and why, for REFUSED
// why the journal was refused; empty otherwise.
DATA_FILE_SET_RECOVERY RecoverDataFileSet(std::string* lpszWhy = nullptr);

// Whether the result leaves a set unfinished in the project (its files may be
// of two saves until a later recovery finishes it).
inline bool IsSetLeftUnfinished(DATA_FILE_SET_RECOVERY nResult)
{
    return nResult == SET_RECOVERY_FAILED || nResult == SET_RECOVERY_BUSY;
}

// The start of either program: RecoverDataFileSet, and nothing is read while
// a set stands unfinished. Then a box (caption DATA_FILE_SET_BOX_CAPTION)
// names the files and why, with Retry and Cancel: Retry tries again, Cancel
// ends the start (false). A refused journal is told in a box with OK: the
// project may hold files of two saves (true). True when the program may go on.
bool RecoverDataFileSetAtStart(HWND hOwner);
inline const char* const DATA_FILE_SET_BOX_CAPTION = "前回の保存";

// Test seam: when a set that failed gives szName its old contents back, the
// move fails (as when another program holds the file); null turns it off.
void SetDataFilePutBackFailure(const char* szName);
// Test seam: a set's Commit stops right after it has put nPlaced files in
// place, leaving everything as a program ended at that point leaves it (its
// journal, the finished temporary files not yet placed and the old copies);
// it answers 0 then. With bHang it never returns instead, so that a program
// can be ended there from outside. 0 turns it off.
void SetDataFileSetStop(int nPlaced, bool bHang = false);
// Test seam: a failed set's put-back stops right after it has given nGivenBack
// files their old contents (as a program ended there leaves it); -1 turns it
// off.
void SetDataFilePutBackStop(int nGivenBack);
// Test seam: the journal's writes at a step fail (0 finishing, 1 putting
// back), as on a full disk; -1 turns it off. With bHold the journal is
// written but cannot be held.
void SetDataFileJournalFailure(int nStep, bool bHold = false);
// Test seam: a set's Commit stops inside its copy of the old files, right
// after it has copied nBytes bytes of szName's kept copy (the copy as a
// program ended there leaves it); null turns it off.
void SetDataFileKeptCopyStop(const char* szName, uint64_t nBytes);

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
// A set opened while another save's journal stands finishes that save first;
// when it cannot, no file of the set is written (CreateDataFile answers 0,
// and the standing save's temporary files stay as they are) and its Commit
// fails with FailureReason saying why.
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
    // before. A file that was kept aside unread is moved to its kept name
    // only by a Commit that succeeds. A joined set answers whether every
    // file so far was written and leaves the rest to the first set.
    int Commit();
    // The target that the last Commit could not put in place (or could not
    // give its old contents back); empty when none.
    const std::string& UnplacedFile() const { return m_szUnplaced; }
    // Why the set placed nothing when no file of it was at fault (a standing
    // journal that could not be finished, a journal that could not be
    // written or held): lines that end with a line end; empty otherwise.
    const std::string& FailureReason() const;
    // A file whose old contents the last Commit could not give back: they
    // are in szCopy, beside it.
    struct OLD_COPY
    {
        std::string szTarget;
        std::string szCopy;
    };
    const std::vector<OLD_COPY>& OldCopiesLeft() const { return m_vOldCopies; }
    // Whether a file of the set could not be written.
    bool HasFailed() const;
    // Whether its files may be written: false while another save's journal
    // stands that could not be finished.
    bool MayWrite() const { return m_lpJoined ? m_lpJoined->MayWrite() : m_szBlocked.empty(); }

private:
    friend class cDataFile;
    friend int CreateDataFile(cDataFile& file, const char* szName);

    struct PENDING_FILE
    {
        std::string szTarget;
        std::string szTemp;
        std::string szBackup;  // the old target's copy while the set is put in place
        bool bKept = false;    // szBackup is the unread file's kept name
    };

    void NoteWritten(const std::string& szTarget, const std::string& szTemp);
    void NoteFailed() { m_bFailed = true; }
    enum COPY_RESULT
    {
        COPY_DONE,
        COPY_FAILED,
        COPY_CUT,  // the test seam ended the program inside the copy
    };

    bool ChooseOldCopyNames();
    COPY_RESULT CopyAside(PENDING_FILE& file);
    bool PlaceAll();
    void PutBack(size_t nPlaced);
    void DiscardTemps();
    bool WriteJournal(int nStep, size_t nPlaced);
    void RemoveJournal();
    void ReleaseJournal();
    int FailBeforePlacing(const std::string& szWhy);

    cDataFileSet* m_lpJoined = nullptr;  // the set this one joined, or none
    std::vector<PENDING_FILE> m_vFiles;
    std::vector<OLD_COPY> m_vOldCopies;
    std::string m_szUnplaced;
    std::string m_szBlocked;  // why a standing journal keeps the set from writing
    std::string m_szWhy;
    HANDLE m_hJournal = INVALID_HANDLE_VALUE;  // held while the journal stands
    bool m_bJournal = false;                   // this Commit wrote a journal
    bool m_bFailed = false;
    bool m_bDone = false;
};
