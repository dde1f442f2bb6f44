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

class cDataFile;
// The all-or-none sets of data files built on these files, and their journal.
#include "foundation/DataFileSeams.h"
#include "foundation/DataFileSet.h"

// ---------------------------------------------------------------------------
// cDataFile: one open data file. A file read from disk, a file being written
// (to a temporary file beside its target, renamed over the target when it is
// closed with every write done), or bytes in memory.
// It remembers a short read or a damaged count or length (the file is then
// "damaged" and every later read answers 0) and any failed write.
// A file on disk is read whole, or in large blocks when it is large, and
// written in large blocks: the fields pass through memory, not one system
// call each.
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
    // write succeeded). A file begun while a cUnchangedFilesKept stood whose
    // bytes are those its target holds already is not put in place (nor
    // handed to the set): its temporary file goes, and the result is 1.
    int Close();
    // Ends a write without touching the target.
    void Discard();

private:
    friend int OpenDataFile(cDataFile& file, const char* szName);
    friend int CreateDataFile(cDataFile& file, const char* szName);
    friend class cDataFileSet;

    enum MODE { MODE_NONE, MODE_READ, MODE_WRITE, MODE_MEMORY_READ, MODE_MEMORY_WRITE, MODE_MEASURE };

    void Reset();
    // Writing: the bytes gathered so far go to the temporary file; false
    // (and the write failed) when they cannot.
    bool FlushWrites();
    // Reading a file too large to be read whole: nBytes from the position,
    // through the block read last.
    bool ReadBlocks(char* lpDest, size_t nBytes);
    // Writing: whether every byte was gathered and the target holds just them.
    bool SameAsTarget() const;
    // A file was not written or placed: its set (when given) or the thread's
    // last save failure notes why.
    static void NoteFailed(cDataFileSet* lpSet, const std::string& szTarget, DWORD dwError);

    MODE m_nMode = MODE_NONE;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    std::string m_szTarget;  // writing: the file that the temporary file replaces
    std::string m_szTemp;
    std::string m_szMemory;     // memory modes: the bytes; on disk: the block read or the bytes not yet written
    uint64_t m_nBlockPos = 0;   // reading in blocks: where the block read last begins
    bool m_bFlushed = false;    // writing: bytes went to the temporary file already
    bool m_bKeepUnchanged = false;  // writing: begun while a cUnchangedFilesKept stood
    uint64_t m_nSize = 0;
    uint64_t m_nPos = 0;
    int m_nVersion = 0;
    bool m_bDamaged = false;
    bool m_bWriteFailed = false;
    bool m_bDirect = false;
    DWORD m_dwError = 0;              // writing: why a write failed
    cDataFileSet* m_lpSet = nullptr;  // writing: the set that puts the file in place
    cProjectLock m_Lock;              // writing a file of the project on its own: the project's lock
};

// ---------------------------------------------------------------------------
// cUnchangedFilesKept: while one stands on a thread, a data file written
// there whose bytes are those its target holds now is left as it is, its
// time too (see cDataFile::Close). A target that cannot be read back, or
// that is kept aside unread, is written as usual. Scopes nest.
// ---------------------------------------------------------------------------
class cUnchangedFilesKept
{
public:
    cUnchangedFilesKept();
    ~cUnchangedFilesKept();
    cUnchangedFilesKept(const cUnchangedFilesKept&) = delete;
    cUnchangedFilesKept& operator=(const cUnchangedFilesKept&) = delete;
    // Whether one stands on this thread.
    static bool Active();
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
// cannot be created. A file of the project written on its own holds the
// project's lock (cProjectLock) until it is closed, and first finishes a
// journal that stands and names it (0 when that cannot be done).
int CreateDataFile(cDataFile& file, const char* szName);
// file.Close(): see above.
int CloseDataFile(cDataFile& file);
// Why the last save of a single file on this thread (one written while no
// cDataFileSet was open) failed: "<file>：<why>\n", or lines that say why
// nothing could be written; empty when it did not fail or nothing is known.
// Cleared by the next CreateDataFile.
const std::string& LastSaveFailure();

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
