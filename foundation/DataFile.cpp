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
constexpr DWORD MAX_CHUNK = 0x40000000;  // one ReadFile/WriteFile call at most
constexpr uint64_t MAX_BUFFERED_READ = 64u << 20;  // data files up to this size are read whole

constexpr int REPLACE_RETRIES = 20;
constexpr DWORD REPLACE_RETRY_MS = 50;

int64_t g_nWriteLimit = -1;
std::string g_szWriteLimitFile;  // full path; empty: every file
std::string g_szRenameFailure;   // full path of the target whose placing fails; empty: none

// Moves nBytes through ReadFile or WriteFile in chunks a DWORD can count.
template <class Call>
bool TransferAll(size_t nBytes, Call call)
{
    while (nBytes > 0) {
        DWORD nChunk = nBytes > MAX_CHUNK ? MAX_CHUNK : static_cast<DWORD>(nBytes);
        DWORD nDone = 0;
        if (!call(nChunk, &nDone) || nDone != nChunk)
            return false;
        nBytes -= nChunk;
    }
    return true;
}

constexpr int UNREAD_NAME_TRIES = 99;

// ".unread", or ".unread2" and on when a file of that name is there; empty when all are taken.
std::string FreeUnreadSuffix(const std::string& szFull)
{
    for (int n = 1; n <= UNREAD_NAME_TRIES; ++n) {
        const std::string szSuffix = n == 1 ? ".unread" : ".unread" + std::to_string(n);
        if (!Exists(szFull + szSuffix))
            return szSuffix;
    }
    return std::string();
}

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

// Whether nBytes more may be written to szTarget, a file that holds nPos (the test seam).
bool WithinWriteLimit(const std::string& szTarget, uint64_t nPos, size_t nBytes)
{
    if (g_nWriteLimit < 0 || nPos + nBytes <= static_cast<uint64_t>(g_nWriteLimit))
        return true;
    return !g_szWriteLimitFile.empty() && !IsSeamTarget(g_szWriteLimitFile, szTarget);
}

HANDLE OpenShared(const char* szName, DWORD dwAccess, DWORD dwCreation)
{
    return CreateFileA(szName, dwAccess, SHARE_ALL, nullptr, dwCreation,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// What the sets and the journal share
// ---------------------------------------------------------------------------

namespace datafile_detail {

std::string FullPathOf(const char* szName)
{
    char szFull[MAX_PATH];
    const DWORD nLength = GetFullPathNameA(szName, sizeof(szFull), szFull, nullptr);
    return nLength > 0 && nLength < sizeof(szFull) ? std::string(szFull) : std::string(szName);
}

bool Exists(const std::string& szName)
{
    return GetFileAttributesA(szName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The name is walked from its lead bytes: "ソ" ends in 0x5C.
std::string FolderOf(const char* szName)
{
    const std::string szFolder = FolderOfPath(szName);
    return szFolder.empty() ? std::string(".") : szFolder;
}

bool MoveWithRetry(const std::string& szFrom, const std::string& szTo, bool bReplace)
{
    for (int nTry = 0;; ++nTry) {
        if (MoveFileExA(szFrom.c_str(), szTo.c_str(), bReplace ? MOVEFILE_REPLACE_EXISTING : 0))
            return true;
        DWORD dwError = GetLastError();
        if ((dwError != ERROR_ACCESS_DENIED && dwError != ERROR_SHARING_VIOLATION) || nTry >= REPLACE_RETRIES)
            return false;
        Sleep(REPLACE_RETRY_MS);
        SetLastError(dwError);
    }
}

bool WriteAllBytes(HANDLE hFile, const char* lpSrc, size_t nBytes)
{
    return TransferAll(nBytes, [&](DWORD nChunk, DWORD* lpDone) {
        BOOL bOk = WriteFile(hFile, lpSrc, nChunk, lpDone, nullptr);
        lpSrc += *lpDone;
        return bOk;
    });
}

bool WriteNewFile(const std::string& szName, const std::string& szBytes)
{
    HANDLE hFile = CreateFileA(szName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const bool bOk = WriteAllBytes(hFile, szBytes.data(), szBytes.size()) && FlushFileBuffers(hFile);
    CloseHandle(hFile);
    if (!bOk)
        DeleteFileA(szName.c_str());
    return bOk;
}

std::string SeamPath(const char* szName) { return szName && *szName ? FullPathOf(szName) : std::string(); }

bool IsSeamTarget(const std::string& szSeam, const std::string& szTarget)
{
    return !szSeam.empty() && _stricmp(FullPathOf(szTarget.c_str()).c_str(), szSeam.c_str()) == 0;
}

bool PlacingRefused(const std::string& szTarget) { return IsSeamTarget(g_szRenameFailure, szTarget); }

std::vector<UNREAD_FILE>& UnreadFiles()
{
    static std::vector<UNREAD_FILE> s_vFiles;
    return s_vFiles;
}

std::vector<UNREAD_FILE>::iterator FindUnreadFile(const std::string& szFull)
{
    std::vector<UNREAD_FILE>& vFiles = UnreadFiles();
    return std::find_if(vFiles.begin(), vFiles.end(),
                        [&](const UNREAD_FILE& file) { return _stricmp(file.szFull.c_str(), szFull.c_str()) == 0; });
}

std::string KeptNameOf(const UNREAD_FILE& file)
{
    const std::string szSuffix = Exists(file.szFull + file.szSuffix) ? FreeUnreadSuffix(file.szFull) : file.szSuffix;
    return szSuffix.empty() ? std::string() : file.szFull + szSuffix;
}

}  // namespace datafile_detail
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
    m_nSize = 0;
    m_nPos = 0;
    m_nVersion = 0;
    m_bDamaged = false;
    m_bWriteFailed = false;
    m_bDirect = false;
    m_lpSet = nullptr;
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
    } else {
        char* lpDest = static_cast<char*>(lpBuf);
        bool bDone = TransferAll(nBytes, [&](DWORD nChunk, DWORD* lpDone) {
            BOOL bOk = ReadFile(m_hFile, lpDest, nChunk, lpDone, nullptr);
            lpDest += *lpDone;
            return bOk;
        });
        if (!bDone) {
            m_bDamaged = true;
            return 0;
        }
    }
    m_nPos += nBytes;
    return 1;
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
        if (!WithinWriteLimit(m_szTarget, m_nPos, nBytes) ||
            !WriteAllBytes(m_hFile, static_cast<const char*>(lpBuf), nBytes)) {
            m_bWriteFailed = true;
            return 0;
        }
        break;
    }
    default:
        return 0;
    }
    m_nPos += nBytes;
    return 1;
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
    case MODE_WRITE:
        // The old file is replaced only by a temporary file that holds every byte.
        nResult = !m_bWriteFailed && FlushFileBuffers(m_hFile);
        CloseHandle(m_hFile);
        if (nResult && m_lpSet) {
            // The set puts it in place together with the command's other files.
            m_lpSet->NoteWritten(m_szTarget, m_szTemp);
            break;
        }
        if (nResult)
            nResult = PutTempFileInPlace(m_szTemp, m_szTarget);
        if (!nResult) {
            DeleteFileA(m_szTemp.c_str());
            if (m_lpSet)
                m_lpSet->NoteFailed();
        }
        break;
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
        if (m_lpSet)
            m_lpSet->NoteFailed();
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

// The temporary file of a new data file: none when it cannot be made.
HANDLE CreateTempFor(const char* szName, std::string& szTemp)
{
    if (!szName || !*szName || std::strlen(szName) > MAX_DATA_FILE_NAME)
        return INVALID_HANDLE_VALUE;
    // A file the author made read-only is not replaced.
    DWORD dwAttr = GetFileAttributesA(szName);
    if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return INVALID_HANDLE_VALUE;
    szTemp = DataFileTempName(szName);
    return CreateFileA(szTemp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Another save's journal that stands names its finished temporary files by
// the same names as this save's: that save is finished first, and while it
// cannot be, its files are not written over.
bool MayWriteBesideJournal(const char* szName, cDataFileSet* lpSet)
{
    if (lpSet)
        return lpSet->MayWrite();
    if (!JournalStands() || !IsSaveTarget(ProjectRelative(FullPathOf(szName))))
        return true;
    return !IsSetLeftUnfinished(FinishStandingJournal(nullptr));
}

}  // namespace

int CreateDataFile(cDataFile& file, const char* szName)
{
    file.Close();
    cDataFileSet* lpSet = OpenDataFileSet();
    std::string szTemp;
    HANDLE hFile = szName && MayWriteBesideJournal(szName, lpSet) ? CreateTempFor(szName, szTemp) : INVALID_HANDLE_VALUE;
    if (hFile == INVALID_HANDLE_VALUE) {
        if (lpSet)
            lpSet->NoteFailed();
        return 0;
    }
    file.m_nMode = cDataFile::MODE_WRITE;
    file.m_hFile = hFile;
    file.m_szTarget = szName;
    file.m_szTemp = szTemp;
    file.m_nVersion = nDataVersion;
    file.m_lpSet = lpSet;
    if (!file.Write(&nDataVersion, 4)) {
        file.Discard();
        return 0;
    }
    return 1;
}

int CloseDataFile(cDataFile& file) { return file.Close(); }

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

void SetDataFileWriteLimit(int64_t nBytes, const char* szName)
{
    g_nWriteLimit = nBytes;
    g_szWriteLimitFile = SeamPath(szName);
}

void SetDataFileRenameFailure(const char* szName)
{
    g_szRenameFailure = SeamPath(szName);
}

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
    if (!GetTempFileNameA(FolderOf(szName).c_str(), "v2", 0, szTemp))
        return 0;
    HANDLE hFile = CreateFileA(szTemp, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        DeleteFileA(szTemp);
        return 0;
    }
    bool bOk = WithinWriteLimit(szName, 0, szBytes.size()) && WriteAllBytes(hFile, szBytes.data(), szBytes.size()) &&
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
