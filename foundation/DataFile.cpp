// Data files on disk and in memory, the version check, saving through a temporary file, and record files.
#include "foundation/DataFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/Log.h"
#include "foundation/PathUtil.h"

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
std::string g_szPutBackFailure;  // full path of the target whose old copy cannot go back; empty: none
int g_nSetStop = 0;              // a set's Commit stops after this many placings; 0: never
bool g_bSetStopHang = false;     // ... and then never returns

// The set that the data files written on this thread go into, or none.
thread_local cDataFileSet* t_lpOpenSet = nullptr;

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

// A file that could not be read and is kept before its first overwrite.
struct UNREAD_FILE
{
    std::string szFull;    // its full path, to match the names saves give
    std::string szSuffix;  // added to its name when it is moved aside
};

std::vector<UNREAD_FILE>& UnreadFiles()
{
    static std::vector<UNREAD_FILE> s_vFiles;
    return s_vFiles;
}

constexpr int UNREAD_NAME_TRIES = 99;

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

std::vector<UNREAD_FILE>::iterator FindUnreadFile(const std::string& szFull)
{
    std::vector<UNREAD_FILE>& vFiles = UnreadFiles();
    return std::find_if(vFiles.begin(), vFiles.end(),
                        [&](const UNREAD_FILE& file) { return _stricmp(file.szFull.c_str(), szFull.c_str()) == 0; });
}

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

// The full name a marked file is kept under: its own suffix, or the next
// free one when a file of that name came meanwhile; empty when all are taken.
std::string KeptNameOf(const UNREAD_FILE& file)
{
    const std::string szSuffix = Exists(file.szFull + file.szSuffix) ? FreeUnreadSuffix(file.szFull) : file.szSuffix;
    return szSuffix.empty() ? std::string() : file.szFull + szSuffix;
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

// A reader elsewhere may hold the old file for the moment of its load: the
// move is tried again for about a second before it is given up.
bool MoveWithRetry(const std::string& szFrom, const std::string& szTo, bool bReplace)
{
    for (int nTry = 0;; ++nTry) {
        if (MoveFileExA(szFrom.c_str(), szTo.c_str(), bReplace ? MOVEFILE_REPLACE_EXISTING : 0))
            return true;
        DWORD dwError = GetLastError();
        if ((dwError != ERROR_ACCESS_DENIED && dwError != ERROR_SHARING_VIOLATION) || nTry >= REPLACE_RETRIES)
            return false;
        Sleep(REPLACE_RETRY_MS);
    }
}

bool IsSeamTarget(const std::string& szSeam, const std::string& szTarget)
{
    return !szSeam.empty() && _stricmp(FullPathOf(szTarget.c_str()).c_str(), szSeam.c_str()) == 0;
}

// The test seam: the placing of a new file over szTarget fails.
bool PlacingRefused(const std::string& szTarget) { return IsSeamTarget(g_szRenameFailure, szTarget); }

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
    return !g_szWriteLimitFile.empty() && _stricmp(FullPathOf(szTarget.c_str()).c_str(), g_szWriteLimitFile.c_str()) != 0;
}

bool WriteAllBytes(HANDLE hFile, const char* lpSrc, size_t nBytes)
{
    return TransferAll(nBytes, [&](DWORD nChunk, DWORD* lpDone) {
        BOOL bOk = WriteFile(hFile, lpSrc, nChunk, lpDone, nullptr);
        lpSrc += *lpDone;
        return bOk;
    });
}

// The folder part of a file name ("." for a bare name), for a temporary file
// beside it. The name is walked from its lead bytes: "ソ" ends in 0x5C.
std::string FolderOf(const char* szName)
{
    const std::string szFolder = FolderOfPath(szName);
    return szFolder.empty() ? std::string(".") : szFolder;
}

HANDLE OpenShared(const char* szName, DWORD dwAccess, DWORD dwCreation)
{
    return CreateFileA(szName, dwAccess, SHARE_ALL, nullptr, dwCreation,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// ---------------------------------------------------------------------------
// The journal of a set (its form is in the header)
// ---------------------------------------------------------------------------

constexpr char JOURNAL_MAGIC[] = "V2SJ";
constexpr int32_t JOURNAL_VERSION = 1;
constexpr int32_t JOURNAL_FINISH = 0;
constexpr int32_t JOURNAL_PUT_BACK = 1;
constexpr size_t JOURNAL_HEAD_BYTES = 4 + 4 * 4;
constexpr size_t JOURNAL_MIN_ENTRY_BYTES = 4 * 4;
constexpr size_t JOURNAL_SUM_BYTES = 4;
constexpr uint64_t MAX_JOURNAL_BYTES = 1u << 20;

struct JOURNAL_ENTRY
{
    std::string szTarget;
    std::string szTemp;
    std::string szCopy;
    bool bKept = false;
};

struct JOURNAL
{
    int32_t nStep = JOURNAL_FINISH;
    int32_t nPlaced = 0;
    std::vector<JOURNAL_ENTRY> vEntries;
};

enum JOURNAL_CHECK
{
    JOURNAL_GOOD,
    JOURNAL_DAMAGED,
    JOURNAL_OUTSIDE,  // whole, but it names a file outside the project folder
};

uint32_t Fnv1a(const char* lpBytes, size_t nBytes)
{
    uint32_t nSum = 2166136261u;
    for (size_t i = 0; i < nBytes; ++i) {
        nSum ^= static_cast<uint8_t>(lpBytes[i]);
        nSum *= 16777619u;
    }
    return nSum;
}

void AppendLe32(std::string& szBytes, uint32_t nValue)
{
    for (int i = 0; i < 4; ++i)
        szBytes += static_cast<char>((nValue >> (8 * i)) & 0xFF);
}

void AppendText(std::string& szBytes, const std::string& szText)
{
    AppendLe32(szBytes, static_cast<uint32_t>(szText.size()));
    szBytes += szText;
}

std::string JournalBytes(const JOURNAL& journal)
{
    std::string szBytes(JOURNAL_MAGIC, 4);
    AppendLe32(szBytes, JOURNAL_VERSION);
    AppendLe32(szBytes, static_cast<uint32_t>(journal.nStep));
    AppendLe32(szBytes, static_cast<uint32_t>(journal.nPlaced));
    AppendLe32(szBytes, static_cast<uint32_t>(journal.vEntries.size()));
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        AppendText(szBytes, entry.szTarget);
        AppendText(szBytes, entry.szTemp);
        AppendText(szBytes, entry.szCopy);
        AppendLe32(szBytes, entry.bKept ? 1 : 0);
    }
    AppendLe32(szBytes, Fnv1a(szBytes.data(), szBytes.size()));
    return szBytes;
}

// Reads the journal's fields; every read is held against the bytes left.
class JOURNAL_READER
{
public:
    JOURNAL_READER(const std::string& szBytes, size_t nEnd) : m_szBytes(szBytes), m_nEnd(nEnd) {}
    bool Int(int32_t& nValue)
    {
        if (m_nEnd - m_nPos < 4)
            return false;
        uint32_t nRaw = 0;
        for (int i = 0; i < 4; ++i)
            nRaw |= static_cast<uint32_t>(static_cast<uint8_t>(m_szBytes[m_nPos + i])) << (8 * i);
        nValue = static_cast<int32_t>(nRaw);
        m_nPos += 4;
        return true;
    }
    bool Text(std::string& szText)
    {
        int32_t nLength = 0;
        if (!Int(nLength) || nLength < 0 || nLength >= static_cast<int32_t>(MAX_PATH) ||
            static_cast<size_t>(nLength) > m_nEnd - m_nPos)
            return false;
        szText.assign(m_szBytes, m_nPos, static_cast<size_t>(nLength));
        m_nPos += static_cast<size_t>(nLength);
        return true;
    }
    size_t Left() const { return m_nEnd - m_nPos; }

private:
    const std::string& m_szBytes;
    size_t m_nEnd;
    size_t m_nPos = 0;
};

bool ReadJournalEntry(JOURNAL_READER& reader, JOURNAL_ENTRY& entry)
{
    int32_t nKept = 0;
    if (!reader.Text(entry.szTarget) || !reader.Text(entry.szTemp) || !reader.Text(entry.szCopy) ||
        !reader.Int(nKept) || (nKept != 0 && nKept != 1))
        return false;
    entry.bKept = nKept == 1;
    return true;
}

// The journal's fields, when the bytes are a whole journal of this version.
bool ParseJournal(const std::string& szBytes, JOURNAL& journal)
{
    if (szBytes.size() < JOURNAL_HEAD_BYTES + JOURNAL_MIN_ENTRY_BYTES + JOURNAL_SUM_BYTES)
        return false;
    const size_t nEnd = szBytes.size() - JOURNAL_SUM_BYTES;
    uint32_t nStored = 0;
    for (int i = 0; i < 4; ++i)
        nStored |= static_cast<uint32_t>(static_cast<uint8_t>(szBytes[nEnd + i])) << (8 * i);
    if (nStored != Fnv1a(szBytes.data(), nEnd) || szBytes.compare(0, 4, JOURNAL_MAGIC) != 0)
        return false;

    JOURNAL_READER reader(szBytes, nEnd);
    int32_t nMagic = 0, nVersion = 0, nCount = 0;
    reader.Int(nMagic);
    if (!reader.Int(nVersion) || nVersion != JOURNAL_VERSION || !reader.Int(journal.nStep) ||
        !reader.Int(journal.nPlaced) || !reader.Int(nCount))
        return false;
    if (journal.nStep != JOURNAL_FINISH && journal.nStep != JOURNAL_PUT_BACK)
        return false;
    // A count the bytes left cannot hold comes only from damage.
    if (nCount < 1 || static_cast<size_t>(nCount) > reader.Left() / JOURNAL_MIN_ENTRY_BYTES)
        return false;
    if (journal.nPlaced < 0 || journal.nPlaced > nCount || (journal.nStep == JOURNAL_FINISH && journal.nPlaced != 0))
        return false;
    journal.vEntries.resize(static_cast<size_t>(nCount));
    for (JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!ReadJournalEntry(reader, entry))
            return false;
    }
    return reader.Left() == 0;
}

// The project folder (the current folder) with its last backslash.
std::string ProjectFolder()
{
    char szFolder[MAX_PATH] = "";
    const DWORD nLength = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    if (nLength == 0 || nLength >= sizeof(szFolder))
        return std::string();
    std::string szResult(szFolder);
    // A folder named "表ソ" ends in the byte 0x5C, but not in a separator.
    if (!EndsWithSeparator(szResult))
        szResult += '\\';
    return szResult;
}

// Whether a name from a journal is a file inside the project folder: a plain
// relative path with no drive, no root, no ".." and no "." part, which the
// system reads as that folder followed by the name.
bool IsProjectPath(const std::string& szRel)
{
    if (szRel.empty() || szRel.size() >= MAX_PATH || szRel[0] == '\\' || szRel[0] == '/')
        return false;
    std::string szPart;
    std::string szBackslashed;
    for (size_t i = 0; i <= szRel.size(); ++i) {
        const unsigned char c = i < szRel.size() ? static_cast<unsigned char>(szRel[i]) : '\\';
        if (c < 0x20 || c == ':')
            return false;
        // A double-byte character's second byte may be a backslash.
        if (i + 1 < szRel.size() && IsDBCSLeadByteEx(932, c)) {
            szPart.append(szRel, i, 2);
            szBackslashed.append(szRel, i, 2);
            ++i;
            continue;
        }
        if (c == '\\' || c == '/') {
            if (szPart.empty() || szPart == "." || szPart == "..")
                return false;
            szPart.clear();
            if (i < szRel.size())
                szBackslashed += '\\';
            continue;
        }
        szPart += static_cast<char>(c);
        szBackslashed += static_cast<char>(c);
    }
    const std::string szFolder = ProjectFolder();
    return !szFolder.empty() && FullPathOf(szRel.c_str()) == szFolder + szBackslashed;
}

// A full path inside the project folder as the journal names it; empty when it lies elsewhere.
std::string ProjectRelative(const std::string& szName)
{
    const std::string szFolder = ProjectFolder();
    const std::string szFull = FullPathOf(szName.c_str());
    if (szFolder.empty() || szFull.size() <= szFolder.size() ||
        _strnicmp(szFull.c_str(), szFolder.c_str(), szFolder.size()) != 0)
        return std::string();
    std::string szRel = szFull.substr(szFolder.size());
    return IsProjectPath(szRel) ? szRel : std::string();
}

bool EndsWithNoCase(const std::string& szText, const char* szEnd)
{
    const size_t nEnd = std::strlen(szEnd);
    return szText.size() >= nEnd && _stricmp(szText.c_str() + szText.size() - nEnd, szEnd) == 0;
}

// An old copy is the unread file's kept name beside it, or a "v2XXXX.tmp" in its folder.
bool IsOldCopyOf(const JOURNAL_ENTRY& entry)
{
    if (entry.szCopy.empty())
        return !entry.bKept;
    if (!IsProjectPath(entry.szCopy))
        return false;
    if (entry.bKept)
        return entry.szCopy.compare(0, entry.szTarget.size() + 7, entry.szTarget + ".unread") == 0 &&
               entry.szCopy.find_first_of("\\/", entry.szTarget.size()) == std::string::npos;
    const std::string szFolder = FolderOf(entry.szTarget.c_str());
    const std::string szName = FolderOf(entry.szCopy.c_str()) == szFolder
                                   ? entry.szCopy.substr(szFolder == "." ? 0 : szFolder.size())
                                   : std::string();
    return szName.size() > 6 && _strnicmp(szName.c_str(), "v2", 2) == 0 && EndsWithNoCase(szName, ".tmp") &&
           szName.find_first_of("\\/") == std::string::npos;
}

JOURNAL_CHECK CheckJournal(const std::string& szBytes, JOURNAL& journal)
{
    if (!ParseJournal(szBytes, journal))
        return JOURNAL_DAMAGED;
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!IsProjectPath(entry.szTarget) || !IsProjectPath(entry.szTemp) ||
            (!entry.szCopy.empty() && !IsProjectPath(entry.szCopy)))
            return JOURNAL_OUTSIDE;
    }
    // Inside the folder, but not the files a set writes.
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (entry.szTemp != DataFileTempName(entry.szTarget.c_str()) || !IsOldCopyOf(entry))
            return JOURNAL_DAMAGED;
    }
    return JOURNAL_GOOD;
}

// Writes the bytes to a new file szName: flushed and closed, or none.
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

// The journal is whole or absent: written beside itself, then renamed.
bool PutJournalInPlace(const std::string& szBytes)
{
    const std::string szTemp = DataFileTempName(DATA_FILE_SET_JOURNAL);
    if (!WriteNewFile(szTemp, szBytes))
        return false;
    if (MoveWithRetry(szTemp, DATA_FILE_SET_JOURNAL, true))
        return true;
    DeleteFileA(szTemp.c_str());
    return false;
}

// The journal held for the time it stands: readable, but no other program
// may take it (RecoverDataFileSet asks to write it).
HANDLE HoldJournal(DWORD dwAccess, DWORD dwShare)
{
    return CreateFileA(DATA_FILE_SET_JOURNAL, dwAccess, dwShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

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

}  // namespace

int CreateDataFile(cDataFile& file, const char* szName)
{
    file.Close();
    std::string szTemp;
    HANDLE hFile = CreateTempFor(szName, szTemp);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (t_lpOpenSet)
            t_lpOpenSet->NoteFailed();
        return 0;
    }
    file.m_nMode = cDataFile::MODE_WRITE;
    file.m_hFile = hFile;
    file.m_szTarget = szName;
    file.m_szTemp = szTemp;
    file.m_nVersion = nDataVersion;
    file.m_lpSet = t_lpOpenSet;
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
    g_szWriteLimitFile = szName && *szName ? FullPathOf(szName) : std::string();
}

void SetDataFileRenameFailure(const char* szName)
{
    g_szRenameFailure = szName && *szName ? FullPathOf(szName) : std::string();
}

void SetDataFilePutBackFailure(const char* szName)
{
    g_szPutBackFailure = szName && *szName ? FullPathOf(szName) : std::string();
}

void SetDataFileSetStop(int nPlaced, bool bHang)
{
    g_nSetStop = nPlaced;
    g_bSetStopHang = bHang;
}

// ---------------------------------------------------------------------------
// File sets
// ---------------------------------------------------------------------------

cDataFileSet::cDataFileSet()
{
    if (t_lpOpenSet)
        m_lpJoined = t_lpOpenSet;
    else
        t_lpOpenSet = this;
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
// file fails; an unread file is copied to its kept name. False when the copy
// cannot be made.
bool cDataFileSet::CopyAside(PENDING_FILE& file)
{
    if (file.szBackup.empty())
        return true;
    if (!CopyFileA(FullPathOf(file.szTarget.c_str()).c_str(), file.szBackup.c_str(), TRUE)) {
        // A file that took the name meanwhile is not the set's own.
        if (GetLastError() != ERROR_FILE_EXISTS)
            DeleteFileA(file.szBackup.c_str());
        file.szBackup.clear();
        return false;
    }
    SetFileAttributesA(file.szBackup.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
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
    if (m_bJournal)
        WriteJournal(JOURNAL_PUT_BACK, nPlaced);
    for (size_t i = m_vFiles.size(); i-- > 0;) {
        PENDING_FILE& file = m_vFiles[i];
        if (i < nPlaced) {
            if (file.szBackup.empty()) {
                DeleteFileA(file.szTarget.c_str());
            } else if (IsSeamTarget(g_szPutBackFailure, file.szTarget) ||
                       !MoveWithRetry(file.szBackup, file.szTarget, true)) {
                m_vOldCopies.push_back(OLD_COPY{file.szTarget, file.szBackup});
                if (m_szUnplaced.empty())
                    m_szUnplaced = file.szTarget;
            }
        } else {
            DeleteFileA(file.szTemp.c_str());
            if (!file.szBackup.empty())
                DeleteFileA(file.szBackup.c_str());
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

// The journal of the set's files at this step; false when it could not be
// written (or a file lies outside the project folder).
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
    if (!PutJournalInPlace(JournalBytes(journal)))
        return false;
    m_hJournal = HoldJournal(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE);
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

int cDataFileSet::Commit()
{
    m_szUnplaced.clear();
    m_vOldCopies.clear();
    if (m_lpJoined)
        return HasFailed() ? 0 : 1;
    // The files written from now on are no longer the command's.
    if (t_lpOpenSet == this)
        t_lpOpenSet = nullptr;
    m_bDone = true;
    m_bJournal = false;
    if (m_bFailed || !ChooseOldCopyNames()) {
        DiscardTemps();
        return 0;
    }
    // Only files of the project folder can be finished at the next start.
    const bool bInProject = std::all_of(m_vFiles.begin(), m_vFiles.end(),
                                        [](const PENDING_FILE& file) { return !ProjectRelative(file.szTarget).empty(); });
    if (bInProject && !m_vFiles.empty()) {
        if (!WriteJournal(JOURNAL_FINISH, 0)) {
            m_szUnplaced = DATA_FILE_SET_JOURNAL;
            DiscardTemps();
            return 0;
        }
        m_bJournal = true;
    }
    for (size_t i = 0; i < m_vFiles.size(); ++i) {
        if (!CopyAside(m_vFiles[i])) {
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

// ---------------------------------------------------------------------------
// Finishing a set cut short
// ---------------------------------------------------------------------------

namespace {

std::string JoinNames(const std::vector<std::string>& vNames)
{
    std::string szText;
    for (const std::string& szName : vNames)
        szText += (szText.empty() ? "" : "、") + szName;
    return szText;
}

// Every finished temporary file still there is put in place, then the old copies go.
bool FinishSet(const JOURNAL& journal, std::vector<std::string>& vDone, std::vector<std::string>& vFailed)
{
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!Exists(entry.szTemp))
            continue;
        if (MoveWithRetry(entry.szTemp, entry.szTarget, true))
            vDone.push_back(entry.szTarget);
        else
            vFailed.push_back(entry.szTarget);
    }
    if (!vFailed.empty())
        return false;
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!entry.szCopy.empty() && !entry.bKept)
            DeleteFileA(entry.szCopy.c_str());
    }
    return true;
}

// The placed files get their old copies back (a new one goes), the others'
// temporary files and copies go. A copy already moved back is not there.
bool PutSetBack(const JOURNAL& journal, std::vector<std::string>& vDone, std::vector<std::string>& vFailed)
{
    for (size_t i = 0; i < journal.vEntries.size(); ++i) {
        const JOURNAL_ENTRY& entry = journal.vEntries[i];
        if (static_cast<int32_t>(i) >= journal.nPlaced) {
            DeleteFileA(entry.szTemp.c_str());
            if (!entry.szCopy.empty())
                DeleteFileA(entry.szCopy.c_str());
            continue;
        }
        bool bBack = true;
        if (entry.szCopy.empty())
            bBack = DeleteFileA(entry.szTarget.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
        else if (Exists(entry.szCopy))
            bBack = MoveWithRetry(entry.szCopy, entry.szTarget, true);
        (bBack ? vDone : vFailed).push_back(entry.szTarget);
    }
    return vFailed.empty();
}

// A journal that must not be acted on is moved aside: no file it names is touched.
DATA_FILE_SET_RECOVERY RefuseJournal(HANDLE hJournal, JOURNAL_CHECK nCheck)
{
    CloseHandle(hJournal);
    MoveFileExA(DATA_FILE_SET_JOURNAL, DATA_FILE_SET_JOURNAL_REFUSED, MOVEFILE_REPLACE_EXISTING);
    Report("前回の保存の記録 %s は%sため使いませんでした。%s として残しています。", DATA_FILE_SET_JOURNAL,
           nCheck == JOURNAL_OUTSIDE ? "プロジェクトのフォルダーの外のファイルを指している" : "壊れている",
           DATA_FILE_SET_JOURNAL_REFUSED);
    return SET_RECOVERY_REFUSED;
}

}  // namespace

DATA_FILE_SET_RECOVERY RecoverDataFileSet()
{
    // Asking to write it: a program that holds it (a set at work) keeps it.
    HANDLE hJournal = HoldJournal(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    if (hJournal == INVALID_HANDLE_VALUE) {
        const DWORD dwError = GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) {
            // A program ended while it wrote the journal: nothing was placed.
            DeleteFileA(DataFileTempName(DATA_FILE_SET_JOURNAL).c_str());
            return SET_RECOVERY_NONE;
        }
        if (dwError == ERROR_SHARING_VIOLATION) {
            Report("保存の記録 %s は別のプログラムが使用中のため、そのままにしました。", DATA_FILE_SET_JOURNAL);
            return SET_RECOVERY_BUSY;
        }
        Report("保存の記録 %s を開けませんでした。", DATA_FILE_SET_JOURNAL);
        return SET_RECOVERY_FAILED;
    }
    LARGE_INTEGER size{};
    std::string szBytes;
    if (GetFileSizeEx(hJournal, &size) && static_cast<uint64_t>(size.QuadPart) <= MAX_JOURNAL_BYTES) {
        szBytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD dwRead = 0;
        if (!ReadFile(hJournal, szBytes.data(), static_cast<DWORD>(szBytes.size()), &dwRead, nullptr))
            dwRead = 0;
        szBytes.resize(dwRead);
    }
    JOURNAL journal;
    const JOURNAL_CHECK nCheck = CheckJournal(szBytes, journal);
    if (nCheck != JOURNAL_GOOD)
        return RefuseJournal(hJournal, nCheck);

    std::vector<std::string> vDone, vFailed;
    const bool bFinish = journal.nStep == JOURNAL_FINISH;
    const bool bDone = bFinish ? FinishSet(journal, vDone, vFailed) : PutSetBack(journal, vDone, vFailed);
    CloseHandle(hJournal);
    if (!bDone) {
        // The journal stays: the next start tries again.
        Report("前回中断された保存を%sできませんでした。次の起動でもう一度行います：%s", bFinish ? "完了" : "取り消し",
               JoinNames(vFailed).c_str());
        return SET_RECOVERY_FAILED;
    }
    DeleteFileA(DATA_FILE_SET_JOURNAL);
    if (vDone.empty()) {
        // Every file was in place already: only the copies were left to go.
        for (const JOURNAL_ENTRY& entry : journal.vEntries)
            vDone.push_back(entry.szTarget);
    }
    Report("前回中断された保存を%sしました：%s", bFinish ? "完了" : "取り消", JoinNames(vDone).c_str());
    return bFinish ? SET_RECOVERY_FINISHED : SET_RECOVERY_PUT_BACK;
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
