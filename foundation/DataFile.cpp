// Data files on disk and in memory, the version check, saving through a temporary file, and record files.
#include "foundation/DataFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/DataFileDetail.h"
#include "foundation/Log.h"
#include "foundation/PathUtil.h"

using namespace datafile_detail;

namespace {

constexpr size_t MAX_DATA_FILE_NAME = 259;
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr uint64_t MAX_BUFFERED_READ = 64u << 20;  // data files up to this size are read whole
constexpr size_t READ_BLOCK = 4u << 20;            // larger ones in blocks of this size
constexpr size_t WRITE_BLOCK = 4u << 20;           // written bytes go to the file in blocks of this size
// ... or, while unchanged files are kept, gathered whole up to this size to be compared first.
constexpr size_t MAX_COMPARED_WRITE = static_cast<size_t>(MAX_BUFFERED_READ);

// The cUnchangedFilesKept standing on this thread.
thread_local int t_nKeepUnchanged = 0;

// "<file>：<why>" of the last single save on this thread that failed.
thread_local std::string t_szLastSaveFailure;

// A marked file is moved to its kept name before anything replaces it: false
// when it is still in the way (the save must not go on).
bool SetAsideUnreadFile(const std::string& szTarget)
{
    const std::string szFull = FullPathOf(szTarget.c_str());
    auto it = FindUnreadFile(szFull);
    if (it == UnreadFiles().end())
        return true;
    if (Exists(szFull)) {
        const std::string szKept = KeptNameOf(*it);
        if (szKept.empty() || !MoveFileExA(szFull.c_str(), szKept.c_str(), 0))
            return false;
    }
    UnreadFiles().erase(it);
    return true;
}

bool PutTempFileInPlace(const std::string& szTemp, const std::string& szTarget, bool bReplace = true)
{
    if (PlacingRefused(szTarget))
        return false;
    if (bReplace && !SetAsideUnreadFile(szTarget))
        return false;
    return MoveWithRetry(szTemp, szTarget, bReplace);
}

HANDLE OpenShared(const char* szName, DWORD dwAccess, DWORD dwCreation)
{
    return CreateFileA(szName, dwAccess, SHARE_ALL, nullptr, dwCreation,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// cDataFile
// ---------------------------------------------------------------------------

cDataFile::~cDataFile()
{
    if (m_nMode == MODE_WRITE)
        Discard();
    else
        Close();
}

void cDataFile::Reset()
{
    m_nMode = MODE_NONE;
    m_hFile = INVALID_HANDLE_VALUE;
    m_szTarget.clear();
    m_szTemp.clear();
    m_szMemory.clear();
    m_szMemory.shrink_to_fit();
    m_nBlockPos = 0;
    m_bFlushed = false;
    m_bKeepUnchanged = false;
    m_nSize = 0;
    m_nPos = 0;
    m_nVersion = 0;
    m_bDamaged = false;
    m_bWriteFailed = false;
    m_bDirect = false;
    m_dwError = 0;
    m_lpSet = nullptr;
    m_Lock.Release();
}

int cDataFile::Read(void* lpBuf, size_t nBytes)
{
    if (m_nMode != MODE_READ && m_nMode != MODE_MEMORY_READ)
        return 0;
    if (m_bDamaged)
        return 0;
    if (nBytes > Remaining()) {
        m_bDamaged = true;
        return 0;
    }
    if (m_nMode == MODE_MEMORY_READ) {
        std::memcpy(lpBuf, m_szMemory.data() + m_nPos, nBytes);
    } else if (!ReadBlocks(static_cast<char*>(lpBuf), nBytes)) {
        m_bDamaged = true;
        return 0;
    }
    m_nPos += nBytes;
    return 1;
}

bool cDataFile::ReadBlocks(char* lpDest, size_t nBytes)
{
    uint64_t nPos = m_nPos;
    while (nBytes > 0) {
        const uint64_t nBlockEnd = m_nBlockPos + m_szMemory.size();
        if (nPos < m_nBlockPos || nPos >= nBlockEnd) {
            // The next block, from here on: the reads go on from where the last one ended.
            const size_t nWant = static_cast<size_t>(std::min<uint64_t>(READ_BLOCK, m_nSize - nPos));
            m_szMemory.resize(nWant);
            size_t nDone = 0;
            const bool bRead = TransferAll(nWant, [&](DWORD nChunk, DWORD* lpDone) {
                BOOL bOk = ReadFile(m_hFile, &m_szMemory[nDone], nChunk, lpDone, nullptr);
                nDone += *lpDone;
                return bOk;
            });
            m_nBlockPos = nPos;
            if (!bRead || nDone != nWant) {
                m_szMemory.clear();
                return false;
            }
            continue;
        }
        const size_t nTake = static_cast<size_t>(std::min<uint64_t>(nBytes, nBlockEnd - nPos));
        std::memcpy(lpDest, m_szMemory.data() + (nPos - m_nBlockPos), nTake);
        lpDest += nTake;
        nPos += nTake;
        nBytes -= nTake;
    }
    return true;
}

int cDataFile::Write(const void* lpBuf, size_t nBytes)
{
    switch (m_nMode) {
    case MODE_MEMORY_WRITE:
        m_szMemory.append(static_cast<const char*>(lpBuf), nBytes);
        break;
    case MODE_MEASURE:
        break;
    case MODE_WRITE: {
        if (m_bWriteFailed)
            return 0;
        // A full disk's seam fails the write that would cross its limit, as the disk would.
        if (!WriteLimitAllows(m_szTarget, m_nPos, nBytes)) {
            m_dwError = GetLastError();
            m_bWriteFailed = true;
            return 0;
        }
        m_szMemory.append(static_cast<const char*>(lpBuf), nBytes);
        const size_t nFlushAt = m_bKeepUnchanged ? MAX_COMPARED_WRITE : WRITE_BLOCK;
        if (m_szMemory.size() >= nFlushAt && !FlushWrites())
            return 0;
        break;
    }
    default:
        return 0;
    }
    m_nPos += nBytes;
    return 1;
}

bool cDataFile::FlushWrites()
{
    if (m_bWriteFailed)
        return false;
    const bool bWritten = WriteAllBytes(m_hFile, m_szMemory.data(), m_szMemory.size());
    m_bFlushed = true;
    m_szMemory.clear();
    if (!bWritten) {
        m_dwError = GetLastError();
        m_bWriteFailed = true;
    }
    return bWritten;
}

bool cDataFile::SameAsTarget() const
{
    if (m_bFlushed || m_bWriteFailed || IsKeptUnreadFile(m_szTarget.c_str()))
        return false;
    std::string szHeld;
    return ReadWholeFile(m_szTarget.c_str(), szHeld, m_szMemory.size()) == 1 && szHeld == m_szMemory;
}

int cDataFile::ReadCount(size_t nMinElemBytes, int32_t* lpCount)
{
    int32_t nCount = 0;
    if (!Read(&nCount, 4))
        return 0;
    // A count the rest of the file cannot hold comes only from damage.
    uint64_t nMin = nMinElemBytes > 0 ? nMinElemBytes : 1;
    bool bDamaged = nCount < 0 || static_cast<uint64_t>(nCount) > Remaining() / nMin;
#ifdef V2_PLANT_UNCHECKED_COUNT
    // A test build of the reader fuzzer plants the fault this check prevents.
    bDamaged = nCount < 0;
#endif
    if (bDamaged) {
        m_bDamaged = true;
        return 0;
    }
    *lpCount = nCount;
    return 1;
}

void cDataFile::OpenMemoryRead(std::string szBytes, int nVersion, bool bDirect)
{
    Close();
    m_nMode = MODE_MEMORY_READ;
    m_szMemory = std::move(szBytes);
    m_nSize = m_szMemory.size();
    m_nVersion = nVersion;
    m_bDirect = bDirect;
}

void cDataFile::OpenMemoryWrite(int nVersion, bool bDirect)
{
    Close();
    m_nMode = MODE_MEMORY_WRITE;
    m_nVersion = nVersion;
    m_bDirect = bDirect;
}

void cDataFile::OpenMeasure(int nVersion)
{
    Close();
    m_nMode = MODE_MEASURE;
    m_nVersion = nVersion;
    m_bDirect = true;
}

int cDataFile::Close()
{
    int nResult = 1;
    switch (m_nMode) {
    case MODE_NONE:
        return 0;
    case MODE_READ:
        CloseHandle(m_hFile);
        nResult = !m_bDamaged;
        break;
    case MODE_MEMORY_READ:
        nResult = !m_bDamaged;
        break;
    case MODE_MEMORY_WRITE:
    case MODE_MEASURE:
        break;
    case MODE_WRITE: {
        if (m_bKeepUnchanged && SameAsTarget()) {
            // Nothing would change: the target stays as it is, its time too.
            CloseHandle(m_hFile);
            DeleteFileA(m_szTemp.c_str());
            break;
        }
        // The old file is replaced only by a temporary file that holds every byte.
        nResult = FlushWrites() && FlushFileBuffers(m_hFile);
        DWORD dwError = m_bWriteFailed ? m_dwError : GetLastError();
        CloseHandle(m_hFile);
        if (nResult && m_lpSet) {
            // The set puts it in place together with the command's other files.
            m_lpSet->NoteWritten(m_szTarget, m_szTemp);
            break;
        }
        if (nResult) {
            nResult = PutTempFileInPlace(m_szTemp, m_szTarget);
            dwError = GetLastError();
        }
        if (!nResult) {
            DeleteFileA(m_szTemp.c_str());
            NoteFailed(m_lpSet, m_szTarget, dwError);
        }
        break;
    }
    }
    Reset();
    return nResult;
}

void cDataFile::Discard()
{
    if (m_nMode == MODE_WRITE) {
        CloseHandle(m_hFile);
        DeleteFileA(m_szTemp.c_str());
        // A file its command never finished: the command's set must not be put in place.
        NoteFailed(m_lpSet, m_szTarget, m_dwError);
        Reset();
    } else {
        Close();
    }
}

// ---------------------------------------------------------------------------
// Access for the field operations
// ---------------------------------------------------------------------------

int DataFileRead(cDataFile* lpFile, void* lpBuf, size_t nBytes) { return lpFile ? lpFile->Read(lpBuf, nBytes) : 0; }

int DataFileWrite(cDataFile* lpFile, const void* lpBuf, size_t nBytes)
{
    return lpFile ? lpFile->Write(lpBuf, nBytes) : 0;
}

int DataFileReadCount(cDataFile* lpFile, size_t nMinElemBytes, int32_t* lpCount)
{
    return lpFile ? lpFile->ReadCount(nMinElemBytes, lpCount) : 0;
}

bool DataFileIsDirect(cDataFile* lpFile) { return lpFile && lpFile->IsDirect(); }
bool DataFileIsDamaged(cDataFile* lpFile) { return !lpFile || lpFile->IsDamaged(); }
int DataFileVersion(cDataFile* lpFile) { return lpFile ? lpFile->Version() : nDataVersion; }

size_t MeasureMinRecordBytes(cSerial& rec, int nVersion)
{
    // After a reset every text and vector is empty: the smallest stored form.
    rec.Reset();
    cDataFile measure;
    measure.OpenMeasure(nVersion);
    rec.Serialize(SERIAL_WRITE, nullptr, &measure, nVersion);
    return static_cast<size_t>(measure.BytesWritten());
}

// ---------------------------------------------------------------------------
// Data files
// ---------------------------------------------------------------------------

int OpenDataFile(cDataFile& file, const char* szName)
{
    file.Close();
    if (!szName || !*szName)
        szName = "err";
    if (std::strlen(szName) > MAX_DATA_FILE_NAME)
        return 0;
    HANDLE hFile = OpenShared(szName, GENERIC_READ, OPEN_EXISTING);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size)) {
        CloseHandle(hFile);
        return 0;
    }
    file.m_nMode = cDataFile::MODE_READ;
    file.m_hFile = hFile;
    file.m_nSize = static_cast<uint64_t>(size.QuadPart);
    // A project file is small: it is read whole at once instead of with one
    // system call per field. Bytes that cannot be read count as missing.
    if (file.m_nSize <= MAX_BUFFERED_READ) {
        std::string szBytes(static_cast<size_t>(file.m_nSize), '\0');
        size_t nDone = 0;
        TransferAll(szBytes.size(), [&](DWORD nChunk, DWORD* lpDone) {
            BOOL bOk = ReadFile(hFile, &szBytes[nDone], nChunk, lpDone, nullptr);
            nDone += *lpDone;
            return bOk;
        });
        CloseHandle(hFile);
        szBytes.resize(nDone);
        file.m_hFile = INVALID_HANDLE_VALUE;
        file.m_nMode = cDataFile::MODE_MEMORY_READ;
        file.m_szMemory = std::move(szBytes);
        file.m_nSize = file.m_szMemory.size();
    }

    int32_t nVersion = 0;
    if (!file.Read(&nVersion, 4)) {
        bFileTooNew = 0;  // damaged, not newer
        file.Close();
        return 0;
    }
    nFileVersion = nVersion;
    if (static_cast<uint32_t>(nVersion) > static_cast<uint32_t>(nDataVersion)) {
        bFileTooNew = 1;
        file.Close();
        return 0;
    }
    bFileTooNew = 0;
    file.m_nVersion = nVersion;
    return 1;
}

std::string DataFileTempName(const char* szName) { return std::string(szName) + ".tmp"; }

namespace {

// The temporary file of a new data file: none when it cannot be made (the
// last error says why).
HANDLE CreateTempFor(const char* szName, std::string& szTemp)
{
    if (!szName || !*szName || std::strlen(szName) > MAX_DATA_FILE_NAME) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    // A file the author made read-only is not replaced.
    DWORD dwAttr = GetFileAttributesA(szName);
    if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        SetLastError((dwAttr & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_DIRECTORY : ERROR_FILE_READ_ONLY);
        return INVALID_HANDLE_VALUE;
    }
    szTemp = DataFileTempName(szName);
    // A name too long for a full path is one no journal can name, nor a
    // program of this code page open on every system.
    if (!FullPathFits(szTemp)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(szTemp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// A single save of a file of the project holds the project's lock while it
// writes and places it, so that no start sweeps its temporary file away.
// A journal that stands and names the file names its finished temporary file
// by the same name as this save's: that save is finished first, and while
// it cannot be, the file is not written over. False with the reason line.
bool MaySaveAlone(const char* szName, cProjectLock& lock, std::string& szWhy)
{
    const std::string szRel = ProjectRelative(FullPathOf(szName));
    if (szRel.empty())
        return true;
    if (!lock.Take()) {
        szWhy = WhyLockNotTaken();
        return false;
    }
    if (!JournalStands() || !StandingJournalNames(szRel))
        return true;
    std::string szUnfinished;
    const DATA_FILE_SET_RECOVERY nResult = FinishStandingJournal(&szUnfinished);
    if (nResult == SET_RECOVERY_REFUSED) {
        szWhy = WhyJournalRefused(szUnfinished);
        return false;
    }
    if (!IsSetLeftUnfinished(nResult))
        return true;
    szWhy = WHY_SET_UNFINISHED + szUnfinished;
    return false;
}

}  // namespace

void cDataFile::NoteFailed(cDataFileSet* lpSet, const std::string& szTarget, DWORD dwError)
{
    if (lpSet)
        lpSet->NoteFailed(szTarget, dwError);
    else if (dwError)
        t_szLastSaveFailure = FailedFileLine(szTarget, dwError);
}

const std::string& LastSaveFailure() { return t_szLastSaveFailure; }

int CreateDataFile(cDataFile& file, const char* szName)
{
    file.Close();
    t_szLastSaveFailure.clear();
    cDataFileSet* lpSet = OpenDataFileSet();
    std::string szTemp;
    HANDLE hFile = INVALID_HANDLE_VALUE;
    if (!szName) {
        // A file its command meant to write is missing: the set must not be put in place.
        cDataFile::NoteFailed(lpSet, std::string(), 0);
    } else if (lpSet ? lpSet->MayWrite() : MaySaveAlone(szName, file.m_Lock, t_szLastSaveFailure)) {
        hFile = CreateTempFor(szName, szTemp);
        if (hFile == INVALID_HANDLE_VALUE)
            cDataFile::NoteFailed(lpSet, szName, GetLastError());
    } else if (lpSet) {
        // The set says why: nothing of it may be written.
        lpSet->NoteFailed(szName, 0);
    }
    if (hFile == INVALID_HANDLE_VALUE) {
        file.m_Lock.Release();
        return 0;
    }
    file.m_nMode = cDataFile::MODE_WRITE;
    file.m_hFile = hFile;
    file.m_szTarget = szName;
    file.m_szTemp = szTemp;
    file.m_nVersion = nDataVersion;
    file.m_lpSet = lpSet;
    file.m_bKeepUnchanged = cUnchangedFilesKept::Active();
    if (!file.Write(&nDataVersion, 4)) {
        file.Discard();
        return 0;
    }
    return 1;
}

int CloseDataFile(cDataFile& file) { return file.Close(); }

cUnchangedFilesKept::cUnchangedFilesKept() { ++t_nKeepUnchanged; }

cUnchangedFilesKept::~cUnchangedFilesKept() { --t_nKeepUnchanged; }

bool cUnchangedFilesKept::Active() { return t_nKeepUnchanged > 0; }

int KeepUnreadFile(const char* szName, std::string& szKept)
{
    szKept.clear();
    if (!szName || !*szName || !Exists(szName))
        return 0;
    const std::string szFull = FullPathOf(szName);
    auto it = FindUnreadFile(szFull);
    if (it == UnreadFiles().end()) {
        const std::string szSuffix = FreeUnreadSuffix(szFull);
        if (szSuffix.empty())
            return 0;
        UnreadFiles().push_back(UNREAD_FILE{szFull, szSuffix});
        it = UnreadFiles().end() - 1;
    }
    szKept = std::string(szName) + it->szSuffix;
    return 1;
}

bool IsKeptUnreadFile(const char* szName)
{
    return szName && FindUnreadFile(FullPathOf(szName)) != UnreadFiles().end();
}

void ForgetUnreadFiles() { UnreadFiles().clear(); }

// ---------------------------------------------------------------------------
// Record files
// ---------------------------------------------------------------------------

int cSerial::LoadFile(const char* szName)
{
    cDataFile file;
    if (!OpenDataFile(file, szName))
        return 0;
    // A damaged file must not leave a half-read record: keep its fields to put back.
    cDataFile snapshot;
    snapshot.OpenMemoryWrite(nDataVersion, true);
    Serialize(SERIAL_WRITE, nullptr, &snapshot, nDataVersion);

    Load(&file);
    if (CloseDataFile(file))
        return 1;

    cDataFile restore;
    restore.OpenMemoryRead(snapshot.MemoryBytes(), nDataVersion, true);
    Serialize(SERIAL_READ, nullptr, &restore, nDataVersion);
    return 0;
}

int cSerial::SaveFile(const char* szName)
{
    cDataFile file;
    if (!CreateDataFile(file, szName))
        return 0;
    Save(&file);
    return CloseDataFile(file);
}

// ---------------------------------------------------------------------------
// Whole files
// ---------------------------------------------------------------------------

int ReadWholeFile(const char* szName, std::string& szBytes, uint64_t nMaxBytes)
{
    szBytes.clear();
    if (!szName || !*szName)
        return 0;
    HANDLE hFile = OpenShared(szName, GENERIC_READ, OPEN_EXISTING);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size;
    int nResult = 0;
    if (GetFileSizeEx(hFile, &size)) {
        if (static_cast<uint64_t>(size.QuadPart) > nMaxBytes) {
            nResult = WHOLE_FILE_TOO_LARGE;
        } else {
            szBytes.resize(static_cast<size_t>(size.QuadPart));
            char* lpDest = szBytes.data();
            nResult = TransferAll(szBytes.size(), [&](DWORD nChunk, DWORD* lpDone) {
                BOOL bOk = ReadFile(hFile, lpDest, nChunk, lpDone, nullptr);
                lpDest += *lpDone;
                return bOk;
            }) ? 1 : 0;
        }
    }
    CloseHandle(hFile);
    if (nResult != 1)
        szBytes.clear();
    return nResult;
}

int WriteWholeFile(const char* szName, const std::string& szBytes, int bReplace)
{
    if (!szName || !*szName || std::strlen(szName) > MAX_DATA_FILE_NAME)
        return 0;
    // A uniquely named temporary file, so that no file of the folder is touched before the rename.
    char szTemp[MAX_PATH];
    const std::string szFolder = FolderOfPath(szName);
    if (!GetTempFileNameA(szFolder.empty() ? "." : szFolder.c_str(), "v2", 0, szTemp))
        return 0;
    HANDLE hFile = CreateFileA(szTemp, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        DeleteFileA(szTemp);
        return 0;
    }
    bool bOk = WriteLimitAllows(szName, 0, szBytes.size()) && WriteAllBytes(hFile, szBytes.data(), szBytes.size()) &&
               FlushFileBuffers(hFile);
    CloseHandle(hFile);
    if (bOk)
        bOk = PutTempFileInPlace(szTemp, szName, bReplace != 0);
    if (!bOk)
        DeleteFileA(szTemp);
    return bOk ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Plain handle wrappers
// ---------------------------------------------------------------------------

int OpenFileRead(HANDLE* lpHandle, const char* szName)
{
    *lpHandle = OpenShared(szName, GENERIC_READ, OPEN_EXISTING);
    return *lpHandle != INVALID_HANDLE_VALUE;
}

int OpenFileWrite(HANDLE* lpHandle, const char* szName)
{
    *lpHandle = OpenShared(szName, GENERIC_WRITE, OPEN_EXISTING);
    return *lpHandle != INVALID_HANDLE_VALUE;
}

int ReadBytes(HANDLE hFile, void* lpBuf, DWORD nBytes)
{
    DWORD nDone = 0;
    return ReadFile(hFile, lpBuf, nBytes, &nDone, nullptr) && nDone == nBytes;
}

int ReadBytesH(HANDLE* lpHandle, void* lpBuf, DWORD nBytes) { return ReadBytes(*lpHandle, lpBuf, nBytes); }

int WriteBytes(HANDLE hFile, const void* lpBuf, DWORD nBytes)
{
    DWORD nDone = 0;
    return WriteFile(hFile, lpBuf, nBytes, &nDone, nullptr) && nDone == nBytes;
}

void SeekFileBegin(HANDLE hFile) { SetFilePointer(hFile, 0, nullptr, FILE_BEGIN); }

void SeekFileEnd(HANDLE hFile) { SetFilePointer(hFile, 0, nullptr, FILE_END); }

int CloseFileHandle(HANDLE* lpHandle)
{
    if (*lpHandle == INVALID_HANDLE_VALUE)
        return 0;
    int nResult = CloseHandle(*lpHandle) != 0;
    *lpHandle = INVALID_HANDLE_VALUE;
    return nResult;
}

void CloseFile(HANDLE hFile)
{
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
}
