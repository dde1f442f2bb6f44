// Versioned data files: opening with the version check, safe saving through a temporary file, record and table files.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Serial.h"

class cDataFileSet;

// ---------------------------------------------------------------------------
// cDataFile: one open data file. A file read from disk, a file being written
// (to a temporary file beside its target, renamed over the target when it is
// closed with every write done), or bytes in memory.
// It remembers a short read or a damaged count or length (the file is then
// "damaged" and every later read answers 0) and any failed write.
// ---------------------------------------------------------------------------
class cDataFile
{
public:
    cDataFile() = default;
    // A file being written that was never closed is discarded (the target stays as it was).
    ~cDataFile();
    cDataFile(const cDataFile&) = delete;
    cDataFile& operator=(const cDataFile&) = delete;

    bool IsOpen() const { return m_nMode != MODE_NONE; }
    bool IsDamaged() const { return m_bDamaged; }
    bool WriteFailed() const { return m_bWriteFailed; }
    // Data version of the contents (the file's when reading, nDataVersion when writing).
    int Version() const { return m_nVersion; }
    // Bytes left to read.
    uint64_t Remaining() const { return m_nSize - m_nPos; }
    // Bytes written so far (the version word included).
    uint64_t BytesWritten() const { return m_nPos; }
    // Nested records are run through Serialize directly (snapshots, measuring).
    bool IsDirect() const { return m_bDirect; }
    HANDLE Handle() const { return m_hFile; }

    int Read(void* lpBuf, size_t nBytes);
    int Write(const void* lpBuf, size_t nBytes);
    int ReadCount(size_t nMinElemBytes, int32_t* lpCount);
    void MarkDamaged() { m_bDamaged = true; }

    // In-memory files: reading given bytes, collecting written bytes, or only
    // counting them. No version word is read or written.
    void OpenMemoryRead(std::string szBytes, int nVersion, bool bDirect);
    void OpenMemoryWrite(int nVersion, bool bDirect);
    void OpenMeasure(int nVersion);
    const std::string& MemoryBytes() const { return m_szMemory; }

    // Closes the file. Reading: 1 when nothing was damaged. Writing: the
    // temporary file replaces the target only when every write succeeded: 1;
    // otherwise it is deleted and the result is 0. A file written while a
    // cDataFileSet was open waits for the set's Commit instead (1 when every
    // write succeeded).
    int Close();
    // Ends a write without touching the target.
    void Discard();

private:
    friend int OpenDataFile(cDataFile& file, const char* szName);
    friend int CreateDataFile(cDataFile& file, const char* szName);
    friend class cDataFileSet;

    enum MODE { MODE_NONE, MODE_READ, MODE_WRITE, MODE_MEMORY_READ, MODE_MEMORY_WRITE, MODE_MEASURE };

    void Reset();

    MODE m_nMode = MODE_NONE;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    std::string m_szTarget;  // writing: the file that the temporary file replaces
    std::string m_szTemp;
    std::string m_szMemory;
    uint64_t m_nSize = 0;
    uint64_t m_nPos = 0;
    int m_nVersion = 0;
    bool m_bDamaged = false;
    bool m_bWriteFailed = false;
    bool m_bDirect = false;
    cDataFileSet* m_lpSet = nullptr;  // writing: the set that puts the file in place
};

// ---------------------------------------------------------------------------
// Data files
// ---------------------------------------------------------------------------

// Opens a data file for reading and checks its version word: 1 with the file
// positioned after it. A file of a newer data version (taken unsigned) is
// refused and sets bFileTooNew; an accepted file clears it and sets
// nFileVersion. A missing file changes neither; a file too short for its
// version word is refused and clears bFileTooNew. An empty name means "err".
int OpenDataFile(cDataFile& file, const char* szName);
// Starts writing a data file: a temporary file beside szName receives
// nDataVersion and then the body; Close() puts it in place (while a
// cDataFileSet is open, the set's Commit does). 0 when the temporary file
// cannot be created.
int CreateDataFile(cDataFile& file, const char* szName);
// file.Close(): see above.
int CloseDataFile(cDataFile& file);

// Name of the temporary file a save of szName writes first.
std::string DataFileTempName(const char* szName);

// A file that exists but could not be read (damaged, cut, of a newer
// version), which the program goes on without: the first save that would
// replace it moves it beside itself under a new name instead, so that no save
// destroys what the author may still want back. Marks szName and gives that
// name in szKept (szName with ".unread", or ".unread2" and on when that is
// taken): 1; 0 when no such file exists. While the move fails the save fails.
int KeepUnreadFile(const char* szName, std::string& szKept);
// Whether szName is marked and not yet moved aside.
bool IsKeptUnreadFile(const char* szName);
// Forgets every mark (tests).
void ForgetUnreadFiles();

// Test seam: every write to a data file on disk fails once the file holds
// nBytes bytes (the version word included); -1 turns it off. With szName,
// only the writes of that file (its target name) are limited.
void SetDataFileWriteLimit(int64_t nBytes, const char* szName = nullptr);
// Test seam: putting a finished temporary file in place over szName fails
// (as when another program holds the file); null turns it off.
void SetDataFileRenameFailure(const char* szName);

// Test seam: when a set that failed gives szName its old contents back, the
// move fails (as when another program holds the file); null turns it off.
void SetDataFilePutBackFailure(const char* szName);
// Test seam: a set's Commit stops right after it has put nPlaced files in
// place, leaving everything as a program ended at that point leaves it (its
// journal, the finished temporary files not yet placed and the old copies);
// it answers 0 then. With bHang it never returns instead, so that a program
// can be ended there from outside. 0 turns it off.
void SetDataFileSetStop(int nPlaced, bool bHang = false);

// ---------------------------------------------------------------------------
// The journal of a set. Both programs run in the project folder, so the
// current folder is that folder. Before a set puts its first file in place,
// it writes the journal DATA_FILE_SET_JOURNAL there: first into
// DataFileTempName(DATA_FILE_SET_JOURNAL), flushed, then renamed, so that a
// journal is whole or absent. It names every file of the set relative to
// the project folder; a set with a file outside that folder writes none (its
// files are put in place as before, and nothing at a start could name them).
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
    SET_RECOVERY_REFUSED,   // the journal was damaged or named a file outside the project folder: no file touched
    SET_RECOVERY_FAILED,    // a file could not be moved: the journal stays for the next start
    SET_RECOVERY_BUSY,      // another program is working through the journal: left to it
};

// Run by both programs at their start, before the project is read: a set cut
// short (the program ended while it put its files in place, or put them back)
// is finished from its journal. Finishing places every finished temporary
// file that is still there (each was complete before the first file was
// placed), then removes the old copies and the journal; putting back gives
// every placed file its old copy (or removes it when it was new) and removes
// the other temporary files, old copies and the journal. A leftover
// journal.tmp (a program ended while it wrote it) is removed. The report log
// gets one line that names the files (or why the journal was refused).
DATA_FILE_SET_RECOVERY RecoverDataFileSet();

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
    bool ChooseOldCopyNames();
    bool CopyAside(PENDING_FILE& file);
    bool PlaceAll();
    void PutBack(size_t nPlaced);
    void DiscardTemps();
    bool WriteJournal(int nStep, size_t nPlaced);
    void RemoveJournal();
    void ReleaseJournal();

    cDataFileSet* m_lpJoined = nullptr;  // the set this one joined, or none
    std::vector<PENDING_FILE> m_vFiles;
    std::vector<OLD_COPY> m_vOldCopies;
    std::string m_szUnplaced;
    HANDLE m_hJournal = INVALID_HANDLE_VALUE;  // held while the journal stands
    bool m_bJournal = false;                   // this Commit wrote a journal
    bool m_bFailed = false;
    bool m_bDone = false;
};

// ---------------------------------------------------------------------------
// Tables: a table file is the version word, an int32 count, then the records.
// ---------------------------------------------------------------------------

// Where ReadTable puts the records while it reads.
enum TABLE_READ_MODE
{
    TABLE_READ_COPY,     // into a copy that replaces the table once all were read
    TABLE_READ_IN_PLACE  // over the table itself, so that a record's load sees the stored count
};

// Reads a table body into the table: 1 on success. Records below the count
// that the table already held keep the fields an older file lacks; new ones
// start from T's constructor. On a damaged body the table is left as it was
// (in place: a copy of it is put back).
template <class T>
int ReadTable(VECTOR_CLASS<T>& table, cDataFile* lpFile, TABLE_READ_MODE nMode = TABLE_READ_COPY)
{
    int32_t nCount = 0;
    if (!DataFileReadCount(lpFile, serial_detail::MinElementBytes<T>(lpFile), &nCount))
        return 0;
    const bool bInPlace = nMode == TABLE_READ_IN_PLACE;
    // In place the copy keeps the whole table to put back; otherwise it
    // receives the records, starting from the ones held below the count.
    const size_t nCopied = bInPlace ? table.size() : std::min(table.size(), static_cast<size_t>(nCount));
    VECTOR_CLASS<T> copy(table.begin(), table.begin() + nCopied);
    VECTOR_CLASS<T>& target = bInPlace ? table : copy;
    target.resize(static_cast<size_t>(nCount), T());
    for (auto& rec : target) {
        serial_detail::LoadNested(rec, lpFile);
        if (lpFile->IsDamaged())
            break;
    }
    const bool bRead = !lpFile->IsDamaged();
    if (bRead != bInPlace)
        table.swap(copy);
    return bRead ? 1 : 0;
}

// Writes a table body: the count, then each record's Save.
template <class T>
void WriteTable(VECTOR_CLASS<T>& table, cDataFile* lpFile)
{
    int32_t nCount = static_cast<int32_t>(table.size());
    DataFileWrite(lpFile, &nCount, 4);
    for (auto& rec : table)
        serial_detail::SaveNested(rec, lpFile);
}

// Whole table files: 1 when read (or written) in full. A failed load leaves
// the table as it was; a failed save leaves the old file as it was.
template <class T>
int LoadTableFile(VECTOR_CLASS<T>& table, const char* szName, TABLE_READ_MODE nMode = TABLE_READ_COPY)
{
    cDataFile file;
    if (!OpenDataFile(file, szName))
        return 0;
    int nResult = ReadTable(table, &file, nMode);
    return CloseDataFile(file) && nResult;
}

template <class T>
int SaveTableFile(VECTOR_CLASS<T>& table, const char* szName)
{
    cDataFile file;
    if (!CreateDataFile(file, szName))
        return 0;
    WriteTable(table, &file);
    return CloseDataFile(file);
}

// ---------------------------------------------------------------------------
// Whole files that are not data files (text exchanged with other programs)
// ---------------------------------------------------------------------------

constexpr int WHOLE_FILE_TOO_LARGE = -1;

// Reads the whole file into szBytes: 1; 0 when it cannot be opened or read;
// WHOLE_FILE_TOO_LARGE when it holds more than nMaxBytes (nothing is read
// then). szBytes is empty unless the result is 1.
int ReadWholeFile(const char* szName, std::string& szBytes, uint64_t nMaxBytes);

// Writes the bytes to a new temporary file in szName's folder and renames it
// to szName only when every byte was written: 1. With bReplace 0 an existing
// szName is never replaced (the result is 0). On 0 the temporary file is gone
// and szName is as it was. Writes obey SetDataFileWriteLimit.
int WriteWholeFile(const char* szName, const std::string& szBytes, int bReplace);

// ---------------------------------------------------------------------------
// Plain handle wrappers for binary files that are not data files. Handles
// share reading, writing and deleting and use sequential access.
// ---------------------------------------------------------------------------
int OpenFileRead(HANDLE* lpHandle, const char* szName);   // existing file; 1 when opened
int OpenFileWrite(HANDLE* lpHandle, const char* szName);  // existing file; 1 when opened
int ReadBytes(HANDLE hFile, void* lpBuf, DWORD nBytes);   // 1 when all bytes were read
int ReadBytesH(HANDLE* lpHandle, void* lpBuf, DWORD nBytes);
int WriteBytes(HANDLE hFile, const void* lpBuf, DWORD nBytes);  // 1 when all bytes were written
void SeekFileBegin(HANDLE hFile);
void SeekFileEnd(HANDLE hFile);
int CloseFileHandle(HANDLE* lpHandle);  // closes and sets the handle invalid
void CloseFile(HANDLE hFile);
