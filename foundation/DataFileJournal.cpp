// The journal of a set of data files: its form and checks, and the start's recovery that finishes a set cut short, keeps a refused one's files aside and sweeps what a save left before its journal.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/DataFile.h"
#include "foundation/DataFileDetail.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "foundation/Sjis.h"

using namespace datafile_detail;

namespace {

constexpr char JOURNAL_MAGIC[] = "V2SJ";
constexpr int32_t JOURNAL_VERSION = 1;
constexpr size_t JOURNAL_HEAD_BYTES = 4 + 4 * 4;
constexpr size_t JOURNAL_MIN_ENTRY_BYTES = 4 * 4;
constexpr size_t JOURNAL_SUM_BYTES = 4;
constexpr uint64_t MAX_JOURNAL_BYTES = 1u << 20;

// The numbers after a name already taken: ".refused2" ... ".refused99".
constexpr int NUMBERED_NAME_TRIES = 99;
// The folders below the project folder that the sweep of leftover temporary files walks.
constexpr int SWEEP_DEPTH = 8;

// The folders whose ".dat" files saves write; stages (".stg2") may lie anywhere.
const char* const DATA_FOLDERS[] = {"data\\", "data\\database\\", "e_data\\"};

enum JOURNAL_CHECK
{
    JOURNAL_GOOD,
    JOURNAL_DAMAGED,
    JOURNAL_OUTSIDE,  // whole, but it names a file outside the project folder
    JOURNAL_FOREIGN,  // whole, but it names a file that no save writes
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

uint32_t ReadLe32(const std::string& szBytes, size_t nPos)
{
    uint32_t nValue = 0;
    for (int i = 0; i < 4; ++i)
        nValue |= static_cast<uint32_t>(static_cast<uint8_t>(szBytes[nPos + i])) << (8 * i);
    return nValue;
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
        AppendText(szBytes, entry.szOldCopy);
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
        nValue = static_cast<int32_t>(ReadLe32(m_szBytes, m_nPos));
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
    if (!reader.Text(entry.szTarget) || !reader.Text(entry.szTemp) || !reader.Text(entry.szOldCopy) ||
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
    if (ReadLe32(szBytes, nEnd) != Fnv1a(szBytes.data(), nEnd) || szBytes.compare(0, 4, JOURNAL_MAGIC) != 0)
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

// The project folder (the current folder) with its last separator.
std::string ProjectFolder()
{
    char szFolder[MAX_PATH] = "";
    const DWORD nLength = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    if (nLength == 0 || nLength >= sizeof(szFolder))
        return std::string();
    // A folder named "表ソ" ends in the byte 0x5C, but not in a separator.
    return FolderWithSeparator(szFolder);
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
        if (IsDoubleByteAt(szRel.c_str() + i)) {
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

// Whether a path relative to the project folder has the folder and kind of a
// file a save writes (the name itself is not looked at).
bool IsSaveKind(const std::string& szRel)
{
    if (HasExtension(szRel.c_str(), "stg2"))
        return true;
    if (!HasExtension(szRel.c_str(), "dat"))
        return false;
    const std::string szFolder = FolderOfPath(szRel);
    return std::any_of(std::begin(DATA_FOLDERS), std::end(DATA_FOLDERS),
                       [&](const char* sz) { return SamePath(szFolder, sz); });
}

// Whether the text is digits or nothing: the number of a kept name ".unread2".
bool IsNumberOrNothing(const char* szText)
{
    return std::all_of(szText, szText + std::strlen(szText), [](char c) { return c >= '0' && c <= '9'; });
}

// szOldCopy is szTarget's kept name: szTarget + ".unread" and a number or none.
bool IsKeptNameOf(const std::string& szOldCopy, const std::string& szTarget)
{
    const std::string szStem = szTarget + ".unread";
    return szOldCopy.compare(0, szStem.size(), szStem) == 0 && IsNumberOrNothing(szOldCopy.c_str() + szStem.size());
}

// An old copy is the unread file's kept name beside it, or a "v2XXXX.tmp" in its folder.
bool IsOldCopyOf(const JOURNAL_ENTRY& entry)
{
    if (entry.szOldCopy.empty())
        return !entry.bKept;
    if (!IsProjectPath(entry.szOldCopy))
        return false;
    if (entry.bKept)
        return IsKeptNameOf(entry.szOldCopy, entry.szTarget);
    const std::string szFolder = FolderOfPath(entry.szOldCopy);
    if (!SamePath(szFolder, FolderOfPath(entry.szTarget)))
        return false;
    const std::string szName = entry.szOldCopy.substr(szFolder.size());
    return szName.size() > 6 && PathStartsWith(szName, "v2") && HasExtension(szName.c_str(), "tmp");
}

// Whether no name of the journal is given twice: a set writes each target
// once, so two entries of one target come only from damage (one would put
// back what the other deletes).
bool NamesEachFileOnce(const JOURNAL& journal)
{
    std::vector<std::string> vNames;
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        for (const std::string* lpName : {&entry.szTarget, &entry.szTemp, &entry.szOldCopy}) {
            if (!lpName->empty())
                vNames.push_back(FullPathOf(lpName->c_str()));
        }
    }
    std::sort(vNames.begin(), vNames.end(),
              [](const std::string& a, const std::string& b) { return ComparePaths(a.c_str(), b.c_str()) < 0; });
    return std::adjacent_find(vNames.begin(), vNames.end(),
                              [](const std::string& a, const std::string& b) { return SamePath(a, b); }) == vNames.end();
}

// Whether the file is absent, or a data file of this program: its first four
// bytes a data version from 1 to nDataVersion.
bool IsDataFileOrAbsent(const std::string& szRel)
{
    HANDLE hFile = CreateFileA(szRel.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return !Exists(szRel);
    char szWord[4] = {};
    DWORD dwRead = 0;
    const bool bRead = ReadFile(hFile, szWord, sizeof(szWord), &dwRead, nullptr) && dwRead == sizeof(szWord);
    CloseHandle(hFile);
    const int32_t nVersion = static_cast<int32_t>(ReadLe32(std::string(szWord, sizeof(szWord)), 0));
    return bRead && nVersion >= 1 && nVersion <= nDataVersion;
}

// A file of a name no save gives (a stage the author named otherwise) is
// acted on only when what the journal would put over it or delete is a
// data file: the temporary file it places or removes, and the placed target
// that a put-back deletes or gives its old copy back over.
bool ActsOnlyOnDataFiles(const JOURNAL& journal, size_t nEntry)
{
    const JOURNAL_ENTRY& entry = journal.vEntries[nEntry];
    if (IsSaveKind(entry.szTarget))
        return true;
    const bool bPlacedToPutBack =
        journal.nStep == JOURNAL_PUT_BACK && static_cast<int32_t>(nEntry) < journal.nPlaced;
    return IsDataFileOrAbsent(entry.szTemp) && (!bPlacedToPutBack || IsDataFileOrAbsent(entry.szTarget));
}

JOURNAL_CHECK CheckJournal(const std::string& szBytes, JOURNAL& journal)
{
    if (!ParseJournal(szBytes, journal))
        return JOURNAL_DAMAGED;
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!IsProjectPath(entry.szTarget) || !IsProjectPath(entry.szTemp) ||
            (!entry.szOldCopy.empty() && !IsProjectPath(entry.szOldCopy)))
            return JOURNAL_OUTSIDE;
    }
    // Inside the folder, but not the files a set writes.
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (entry.szTemp != DataFileTempName(entry.szTarget.c_str()) || !IsOldCopyOf(entry))
            return JOURNAL_DAMAGED;
    }
    if (!NamesEachFileOnce(journal))
        return JOURNAL_DAMAGED;
    // A journal acts only on the files saves write: a valid sum is no licence
    // to move or delete any other file of the project.
    for (size_t i = 0; i < journal.vEntries.size(); ++i) {
        if (!ActsOnlyOnDataFiles(journal, i))
            return JOURNAL_FOREIGN;
    }
    return JOURNAL_GOOD;
}

std::string JoinNames(const std::vector<std::string>& vNames)
{
    std::string szText;
    for (const std::string& szName : vNames)
        szText += (szText.empty() ? "" : "、") + szName;
    return szText;
}

// ---------------------------------------------------------------------------
// Acting on a journal
// ---------------------------------------------------------------------------

// A file the recovery could not move, and why.
struct STUCK_FILE
{
    std::string szName;
    DWORD dwError = 0;
};

// One line per file: "<file>：<why>\n".
std::string StuckLines(const std::vector<STUCK_FILE>& vStuck)
{
    std::string szText;
    for (const STUCK_FILE& stuck : vStuck)
        szText += FailedFileLine(stuck.szName, stuck.dwError);
    return szText;
}

// The names of "<name>：<why>\n" lines.
std::vector<std::string> NamesBeforeColon(const std::string& szLines)
{
    std::vector<std::string> vNames;
    size_t nStart = 0;
    for (size_t nEnd; (nEnd = szLines.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1) {
        const std::string szLine = szLines.substr(nStart, nEnd - nStart);
        vNames.push_back(szLine.substr(0, szLine.find("：")));
    }
    return vNames;
}

std::vector<std::string> NamesOf(const std::vector<STUCK_FILE>& vStuck)
{
    std::vector<std::string> vNames;
    for (const STUCK_FILE& stuck : vStuck)
        vNames.push_back(stuck.szName);
    return vNames;
}

// An unread file that is still in its place (its new file not placed yet)
// and has no whole kept copy goes to its kept name by a rename: the copy the
// program was making when it ended may be cut, and it goes. When another
// file took the kept name meanwhile (its bytes are not the original's), the
// original goes to the next free name, as a save's does.
bool KeepUnreadOriginal(const JOURNAL_ENTRY& entry, std::vector<STUCK_FILE>& vStuck)
{
    if (!entry.bKept)
        return true;
    if (Exists(entry.szTarget)) {
        std::string szKeep;
        if (!Exists(entry.szOldCopy)) {
            szKeep = entry.szOldCopy;
        } else if (!SameBytes(entry.szTarget, entry.szOldCopy)) {
            const std::string szSuffix = FreeUnreadSuffix(entry.szTarget);
            if (szSuffix.empty()) {
                vStuck.push_back(STUCK_FILE{entry.szTarget, ERROR_FILE_EXISTS});
                return false;
            }
            szKeep = entry.szTarget + szSuffix;
        }
        if (!szKeep.empty() && !MoveWithRetry(entry.szTarget, szKeep, false)) {
            vStuck.push_back(STUCK_FILE{entry.szTarget, GetLastError()});
            return false;
        }
        if (!szKeep.empty() && szKeep != entry.szOldCopy)
            Report("読み込めなかった %s は、%s が別のファイルのため %s として残しました。", entry.szTarget.c_str(),
                   entry.szOldCopy.c_str(), szKeep.c_str());
    }
    DeleteFileA(KeptCopyTempName(entry.szOldCopy).c_str());
    return true;
}

// Every finished temporary file still there is put in place, then the old copies go.
bool FinishSet(const JOURNAL& journal, std::vector<std::string>& vDone, std::vector<STUCK_FILE>& vStuck)
{
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!Exists(entry.szTemp))
            continue;
        if (!KeepUnreadOriginal(entry, vStuck))
            continue;
        if (MoveWithRetry(entry.szTemp, entry.szTarget, true))
            vDone.push_back(entry.szTarget);
        else
            vStuck.push_back(STUCK_FILE{entry.szTarget, GetLastError()});
    }
    if (!vStuck.empty())
        return false;
    for (const JOURNAL_ENTRY& entry : journal.vEntries) {
        if (!entry.szOldCopy.empty() && !entry.bKept)
            DeleteFileA(entry.szOldCopy.c_str());
    }
    return true;
}

// The placed files get their old copies back (a new one goes), the others'
// temporary files and copies go. A copy already moved back is not there.
bool PutSetBack(const JOURNAL& journal, std::vector<std::string>& vDone, std::vector<STUCK_FILE>& vStuck)
{
    for (size_t i = 0; i < journal.vEntries.size(); ++i) {
        const JOURNAL_ENTRY& entry = journal.vEntries[i];
        if (static_cast<int32_t>(i) >= journal.nPlaced) {
            DeleteFileA(entry.szTemp.c_str());
            if (!entry.szOldCopy.empty()) {
                DeleteFileA(entry.szOldCopy.c_str());
                if (entry.bKept)
                    DeleteFileA(KeptCopyTempName(entry.szOldCopy).c_str());
            }
            continue;
        }
        bool bBack = true;
        if (entry.szOldCopy.empty())
            bBack = DeleteFileA(entry.szTarget.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
        else if (Exists(entry.szOldCopy))
            bBack = MoveWithRetry(entry.szOldCopy, entry.szTarget, true);
        if (bBack)
            vDone.push_back(entry.szTarget);
        else
            vStuck.push_back(STUCK_FILE{entry.szTarget, GetLastError()});
    }
    return vStuck.empty();
}

const char* RefusalReason(JOURNAL_CHECK nCheck)
{
    switch (nCheck) {
    case JOURNAL_OUTSIDE:
        return "プロジェクトのフォルダの外のファイルを指している";
    case JOURNAL_FOREIGN:
        return "保存で書かれることのないファイルを指している";
    default:
        return "壊れている";
    }
}

// szName when no file has it, else szName followed by the first free number
// from 2 on; empty when all are taken.
std::string FreeNumberedName(const std::string& szName)
{
    for (int n = 1; n <= NUMBERED_NAME_TRIES; ++n) {
        const std::string szTry = n == 1 ? szName : szName + std::to_string(n);
        if (!Exists(szTry))
            return szTry;
    }
    return std::string();
}

// ---------------------------------------------------------------------------
// Temporary files that saves leave in the project
// ---------------------------------------------------------------------------

// "<file>.tmp" of a file a save writes, or "<file>.unread[N].tmp", an unread
// file's kept copy made while the program ended.
bool IsLeftoverTemp(const std::string& szRel)
{
    if (!HasExtension(szRel.c_str(), "tmp"))
        return false;
    std::string szBase = szRel;
    StripExtension_String(szBase);
    if (IsSaveKind(szBase))
        return true;
    char szExt[16] = "";
    if (!GetExtension(szExt, szBase.c_str()) || !PathStartsWith(szExt, "unread") || !IsNumberOrNothing(szExt + 6))
        return false;
    StripExtension_String(szBase);
    return IsSaveKind(szBase);
}

// "v2XXXX.tmp": the old copy of a set's file (or a whole file's temporary
// file), named by the system's temporary names: "v2" and up to four hex digits.
bool IsOldCopyName(const std::string& szRel)
{
    std::string szName = szRel.substr(FolderOfPath(szRel).size());
    if (!HasExtension(szName.c_str(), "tmp") || !PathStartsWith(szName, "v2"))
        return false;
    StripExtension_String(szName);
    const std::string szDigits = szName.substr(2);
    return !szDigits.empty() && szDigits.size() <= 4 &&
           std::all_of(szDigits.begin(), szDigits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

void FindFilesBelow(const std::string& szFolder, int nDepth, bool (*pfnWanted)(const std::string&),
                    std::vector<std::string>& vFound)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((szFolder + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string szName = fd.cFileName;
        if (szName == "." || szName == ".." || (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string szRel = szFolder + szName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (nDepth < SWEEP_DEPTH)
                FindFilesBelow(szRel + "\\", nDepth + 1, pfnWanted, vFound);
        } else if (pfnWanted(szRel)) {
            vFound.push_back(szRel);
        }
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
}

// Every file of the project that pfnWanted takes, in name order (the system
// lists a folder in an order of its own). None in a folder without "data":
// a program started outside a project walks nothing.
std::vector<std::string> ProjectFilesOf(bool (*pfnWanted)(const std::string&))
{
    std::vector<std::string> vFound;
    const DWORD dwData = GetFileAttributesA("data");
    if (dwData == INVALID_FILE_ATTRIBUTES || !(dwData & FILE_ATTRIBUTE_DIRECTORY))
        return vFound;
    FindFilesBelow("", 0, pfnWanted, vFound);
    std::sort(vFound.begin(), vFound.end());
    return vFound;
}

std::vector<std::string> LeftoverTemps() { return ProjectFilesOf(&IsLeftoverTemp); }

// The leftovers of a save ended before its journal existed go.
void SweepLeftoverTemps()
{
    std::vector<std::string> vRemoved;
    for (const std::string& szTemp : LeftoverTemps()) {
        // A file another program is writing is held open and stays.
        if (DeleteFileA(szTemp.c_str()))
            vRemoved.push_back(szTemp);
    }
    if (!vRemoved.empty())
        Report("前回中断された保存の一時ファイルを削除しました：%s", JoinNames(vRemoved).c_str());
}

// Beside a refused journal the leftovers may hold the newest bytes of its
// set: each takes a name that no save writes or sweeps. The names they took.
std::vector<std::string> KeepLeftoverTempsAside()
{
    std::vector<std::string> vKept;
    for (const std::string& szTemp : LeftoverTemps()) {
        std::string szBase = szTemp;
        StripExtension_String(szBase);
        const std::string szKept = FreeNumberedName(szBase + DATA_FILE_SET_REFUSED_ENDING);
        if (!szKept.empty() && MoveFileExA(szTemp.c_str(), szKept.c_str(), 0))
            vKept.push_back(szKept);
    }
    return vKept;
}

// A journal that must not be acted on is moved aside, and the leftovers of
// its set with it: no file it names is touched.
DATA_FILE_SET_RECOVERY RefuseJournal(HANDLE hJournal, JOURNAL_CHECK nCheck, std::string* lpszWhy)
{
    CloseHandle(hJournal);
    std::string szRefused = FreeNumberedName(DATA_FILE_SET_JOURNAL_REFUSED);
    if (szRefused.empty() || !MoveFileExA(DATA_FILE_SET_JOURNAL, szRefused.c_str(), 0)) {
        // Every name is taken: the oldest refused journal gives way, so that no start acts on this one.
        szRefused = DATA_FILE_SET_JOURNAL_REFUSED;
        MoveFileExA(DATA_FILE_SET_JOURNAL, szRefused.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    std::string szText;
    FormatString(szText, "前回の保存の記録 %s は%sため使いませんでした。%s として残しています。\n", DATA_FILE_SET_JOURNAL,
                 RefusalReason(nCheck), szRefused.c_str());
    const std::vector<std::string> vKept = KeepLeftoverTempsAside();
    if (!vKept.empty())
        AppendFormat(szText, "保存の途中の一時ファイルも次の名前で残しています：%s\n", JoinNames(vKept).c_str());
    // The old contents of files the set had placed may be in them: no start
    // or save removes them, and only the author can tell.
    const std::vector<std::string> vOldCopies = ProjectFilesOf(&IsOldCopyName);
    if (!vOldCopies.empty())
        AppendFormat(szText, "保存の前の内容の控えも次の名前で残っています：%s\n", JoinNames(vOldCopies).c_str());
    size_t nStart = 0;
    for (size_t nEnd; (nEnd = szText.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
        ReportText(szText.substr(nStart, nEnd - nStart).c_str());
    if (lpszWhy)
        *lpszWhy = szText;
    return SET_RECOVERY_REFUSED;
}

// The journal's bytes, read through the handle that holds it (empty when too large or unreadable).
std::string ReadHeldJournal(HANDLE hJournal)
{
    LARGE_INTEGER size{};
    std::string szBytes;
    if (GetFileSizeEx(hJournal, &size) && static_cast<uint64_t>(size.QuadPart) <= MAX_JOURNAL_BYTES) {
        szBytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD dwRead = 0;
        if (!ReadFile(hJournal, szBytes.data(), static_cast<DWORD>(szBytes.size()), &dwRead, nullptr))
            dwRead = 0;
        szBytes.resize(dwRead);
    }
    return szBytes;
}

// Finishes or puts back the journal that stands; the caller holds the lock.
// A journal that another program holds (one that takes no lock) is left to it.
DATA_FILE_SET_RECOVERY RecoverStanding(std::string* lpszWhy)
{
    if (lpszWhy)
        lpszWhy->clear();
    // Asking to write it: a program at work on it keeps it.
    HANDLE hJournal = CreateFileA(DATA_FILE_SET_JOURNAL, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hJournal == INVALID_HANDLE_VALUE) {
        const DWORD dwError = GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) {
            // A program ended while it wrote the journal: nothing was placed.
            DeleteFileA(DataFileTempName(DATA_FILE_SET_JOURNAL).c_str());
            return SET_RECOVERY_NONE;
        }
        if (dwError == ERROR_SHARING_VIOLATION) {
            Report("保存の記録 %s は別のプログラムが使用中のため、そのままにしました。", DATA_FILE_SET_JOURNAL);
            if (lpszWhy)
                FormatString(*lpszWhy, "%s：別のプログラムが保存の途中です。\n", DATA_FILE_SET_JOURNAL);
            return SET_RECOVERY_BUSY;
        }
        Report("保存の記録 %s を開けませんでした。", DATA_FILE_SET_JOURNAL);
        if (lpszWhy)
            FormatString(*lpszWhy, "%s：開けません（エラー %lu）。\n", DATA_FILE_SET_JOURNAL, static_cast<unsigned long>(dwError));
        return SET_RECOVERY_FAILED;
    }
    JOURNAL journal;
    const JOURNAL_CHECK nCheck = CheckJournal(ReadHeldJournal(hJournal), journal);
    if (nCheck != JOURNAL_GOOD)
        return RefuseJournal(hJournal, nCheck, lpszWhy);

    std::vector<std::string> vDone;
    std::vector<STUCK_FILE> vStuck;
    const bool bFinish = journal.nStep == JOURNAL_FINISH;
    const bool bDone = bFinish ? FinishSet(journal, vDone, vStuck) : PutSetBack(journal, vDone, vStuck);
    CloseHandle(hJournal);
    if (!bDone) {
        // The journal stays: the next start tries again.
        Report("前回中断された保存を%sできませんでした（保存の記録は残しています）：%s", bFinish ? "完了" : "取り消し",
               JoinNames(NamesOf(vStuck)).c_str());
        if (lpszWhy)
            *lpszWhy = StuckLines(vStuck);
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

// Gives the file that hFile holds the name szTo (over a file of that name)
// through that handle, so that it is held from the moment it has the name.
bool RenameThrough(HANDLE hFile, const std::string& szTo)
{
    const int nChars = MultiByteToWideChar(CP_ACP, 0, szTo.c_str(), -1, nullptr, 0);
    if (nChars <= 0)
        return false;
    const size_t nBytes = sizeof(FILE_RENAME_INFO) + static_cast<size_t>(nChars) * sizeof(WCHAR);
    std::vector<LONGLONG> vBuffer(nBytes / sizeof(LONGLONG) + 1);
    FILE_RENAME_INFO* lpInfo = reinterpret_cast<FILE_RENAME_INFO*>(vBuffer.data());
    lpInfo->ReplaceIfExists = TRUE;
    lpInfo->RootDirectory = nullptr;
    lpInfo->FileNameLength = static_cast<DWORD>(nChars - 1) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, szTo.c_str(), -1, lpInfo->FileName, nChars);
    return SetFileInformationByHandle(hFile, FileRenameInfo, lpInfo, static_cast<DWORD>(nBytes)) != 0;
}

// The journal that stands, held as a set holds its own: readable, but no
// other program may write it, delete it or give it another name.
HANDLE HoldJournal()
{
    return CreateFileA(DATA_FILE_SET_JOURNAL, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

const char* const UNFINISHED_HEAD = "前回中断された保存を完了できません。\n";
const char* const UNFINISHED_TAIL =
    "\nこのままではプロジェクトのファイルが２回の保存にまたがるため、まだ読み込みません。\n"
    "原因を取り除いてから［再試行］を押すと、保存を完了して続けます。［キャンセル］で終了します。";
const char* const BUSY_HEAD = "別のプログラムがこのプロジェクトを保存しています。\n";
const char* const BUSY_TAIL =
    "\n保存の途中のファイルを読まないよう、まだ読み込みません。\n"
    "しばらく待ってから［再試行］を押すと、続けます。［キャンセル］で終了します。";
const char* const IN_THE_WAY_HEAD = "保存に使う名前のフォルダがあります。\n";
const char* const IN_THE_WAY_TAIL = "\nこのままでは保存できません。フォルダの名前を変えるか、削除してください。";

}  // namespace

// ---------------------------------------------------------------------------
// What the set uses
// ---------------------------------------------------------------------------

namespace datafile_detail {

std::string ProjectRelative(const std::string& szName)
{
    const std::string szFolder = ProjectFolder();
    const std::string szFull = FullPathOf(szName.c_str());
    if (szFolder.empty() || szFull.size() <= szFolder.size() ||
        !PathStartsWith(szFull, szFolder))
        return std::string();
    std::string szRel = szFull.substr(szFolder.size());
    return IsProjectPath(szRel) ? szRel : std::string();
}

bool PutJournalInPlace(const JOURNAL& journal, HANDLE& hHeld)
{
    const std::string szTemp = DataFileTempName(DATA_FILE_SET_JOURNAL);
    // Written through a handle that no other program may write or delete through.
    HANDLE hNew = CreateFileA(szTemp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hNew == INVALID_HANDLE_VALUE)
        return false;
    const std::string szBytes = JournalBytes(journal);
    bool bOk = !JournalWriteFails(journal.nStep) && WriteAllBytes(hNew, szBytes.data(), szBytes.size()) &&
               FlushFileBuffers(hNew);
    bool bLetGo = false;
    if (bOk) {
        // The system renames over no file that is open: the journal this one
        // replaces is let go of first (the lock keeps other programs away).
        if (hHeld != INVALID_HANDLE_VALUE) {
            CloseHandle(hHeld);
            hHeld = INVALID_HANDLE_VALUE;
            bLetGo = true;
        }
        bOk = !JournalNameFails(journal.nStep) && RenameThrough(hNew, FullPathOf(DATA_FILE_SET_JOURNAL));
    }
    if (!bOk) {
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(hNew, FileDispositionInfo, &gone, sizeof(gone));
        CloseHandle(hNew);
        DeleteFileA(szTemp.c_str());
        if (bLetGo)
            hHeld = HoldJournal();
        return false;
    }
    hHeld = hNew;
    ReachSetStep(SET_STEP_JOURNAL_NAMED, journal.nStep);
    return true;
}

// A folder of that name is no journal (NamesInTheWay tells of it).
bool JournalStands()
{
    const DWORD dwAttr = GetFileAttributesA(DATA_FILE_SET_JOURNAL);
    return dwAttr != INVALID_FILE_ATTRIBUTES && !(dwAttr & FILE_ATTRIBUTE_DIRECTORY);
}

bool StandingJournalNames(const std::string& szRel)
{
    std::string szBytes;
    JOURNAL journal;
    if (ReadWholeFile(DATA_FILE_SET_JOURNAL, szBytes, MAX_JOURNAL_BYTES) != 1 || !ParseJournal(szBytes, journal))
        return true;
    const std::string szFull = FullPathOf(szRel.c_str());
    return std::any_of(journal.vEntries.begin(), journal.vEntries.end(), [&](const JOURNAL_ENTRY& entry) {
        return SamePath(FullPathOf(entry.szTarget.c_str()), szFull);
    });
}

DATA_FILE_SET_RECOVERY FinishStandingJournal(std::string* lpszWhy) { return RecoverStanding(lpszWhy); }

}  // namespace datafile_detail

// ---------------------------------------------------------------------------
// The start
// ---------------------------------------------------------------------------

DATA_FILE_SET_RECOVERY RecoverDataFileSet(std::string* lpszWhy)
{
    if (lpszWhy)
        lpszWhy->clear();
    // Nothing another program is saving right now is finished or swept away.
    cProjectLock lock;
    const bool bLocked = lock.Take();
    // Folders that have the names of the save's own files: nothing can be
    // checked or saved until they are gone, but no journal stands either.
    const std::string szInTheWay = NamesInTheWay(true);
    if (!szInTheWay.empty()) {
        Report("保存に使う名前のフォルダがあるため、前回の保存を確かめられませんでした：%s",
               JoinNames(NamesBeforeColon(szInTheWay)).c_str());
        if (lpszWhy)
            *lpszWhy = szInTheWay;
        return SET_RECOVERY_BLOCKED;
    }
    if (!bLocked) {
        Report("別のプログラムがプロジェクトを保存しているため、前回の保存を確かめられませんでした。");
        if (lpszWhy)
            FormatString(*lpszWhy, "%s：別のプログラムが保存の途中です。\n", DATA_FILE_SET_LOCK);
        return SET_RECOVERY_BUSY;
    }
    const DATA_FILE_SET_RECOVERY nResult = RecoverStanding(lpszWhy);
    // Only with no journal left: the temporary files a journal names are its own.
    if (nResult == SET_RECOVERY_NONE || nResult == SET_RECOVERY_FINISHED || nResult == SET_RECOVERY_PUT_BACK)
        SweepLeftoverTemps();
    return nResult;
}

bool RecoverDataFileSetAtStart(HWND hOwner)
{
    for (;;) {
        std::string szWhy;
        const DATA_FILE_SET_RECOVERY nResult = RecoverDataFileSet(&szWhy);
        if (nResult == SET_RECOVERY_REFUSED || nResult == SET_RECOVERY_BLOCKED) {
            const std::string szText = nResult == SET_RECOVERY_REFUSED ? szWhy + REFUSED_TAIL
                                                                       : IN_THE_WAY_HEAD + szWhy + IN_THE_WAY_TAIL;
            ShowMessageBoxOwner(hOwner, szText.c_str(), DATA_FILE_SET_BOX_CAPTION, MB_OK | MB_ICONWARNING);
            return true;
        }
        if (!IsSetLeftUnfinished(nResult))
            return true;
        const bool bBusy = nResult == SET_RECOVERY_BUSY;
        const std::string szText = (bBusy ? BUSY_HEAD : UNFINISHED_HEAD) + szWhy + (bBusy ? BUSY_TAIL : UNFINISHED_TAIL);
        if (ShowMessageBoxOwner(hOwner, szText.c_str(), DATA_FILE_SET_BOX_CAPTION, MB_RETRYCANCEL | MB_ICONWARNING) !=
            IDRETRY) {
            Report(bBusy ? "別のプログラムがプロジェクトを保存しているため、読み込まずに終了しました。"
                         : "前回中断された保存を完了できないため、プロジェクトを読み込まずに終了しました。");
            return false;
        }
    }
}
