// What the data files, their sets and the journal share: full names, moves and byte comparisons, why a file failed, and the marks of files that could not be read.
#include "foundation/DataFileDetail.h"

#include <algorithm>

#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/PathUtil.h"

namespace datafile_detail {

namespace {

constexpr int REPLACE_RETRIES = 20;
constexpr DWORD REPLACE_RETRY_MS = 50;
constexpr int UNREAD_NAME_TRIES = 99;
constexpr DWORD COMPARE_CHUNK = 1u << 20;

}  // namespace

// ---------------------------------------------------------------------------
// Names and moves
// ---------------------------------------------------------------------------

std::string FullPathOf(const char* szName)
{
    char szFull[MAX_PATH];
    const DWORD nLength = GetFullPathNameA(szName, sizeof(szFull), szFull, nullptr);
    return nLength > 0 && nLength < sizeof(szFull) ? std::string(szFull) : std::string(szName);
}

bool FullPathFits(const std::string& szName)
{
    char szFull[MAX_PATH];
    const DWORD nLength = GetFullPathNameA(szName.c_str(), sizeof(szFull), szFull, nullptr);
    return nLength > 0 && nLength < sizeof(szFull);
}

bool Exists(const std::string& szName)
{
    return GetFileAttributesA(szName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& szName)
{
    const DWORD dwAttr = GetFileAttributesA(szName.c_str());
    return dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY);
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

bool SameBytes(const std::string& szOne, const std::string& szOther)
{
    const DWORD dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE hOne = CreateFileA(szOne.c_str(), GENERIC_READ, dwShare, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE hOther =
        CreateFileA(szOther.c_str(), GENERIC_READ, dwShare, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    bool bSame = hOne != INVALID_HANDLE_VALUE && hOther != INVALID_HANDLE_VALUE;
    LARGE_INTEGER sizeOne{}, sizeOther{};
    bSame = bSame && GetFileSizeEx(hOne, &sizeOne) && GetFileSizeEx(hOther, &sizeOther) &&
            sizeOne.QuadPart == sizeOther.QuadPart;
    std::string szBufOne(COMPARE_CHUNK, '\0'), szBufOther(COMPARE_CHUNK, '\0');
    for (LONGLONG nLeft = bSame ? sizeOne.QuadPart : 0; nLeft > 0 && bSame;) {
        const DWORD nChunk = nLeft > COMPARE_CHUNK ? COMPARE_CHUNK : static_cast<DWORD>(nLeft);
        DWORD nReadOne = 0, nReadOther = 0;
        bSame = ReadFile(hOne, szBufOne.data(), nChunk, &nReadOne, nullptr) &&
                ReadFile(hOther, szBufOther.data(), nChunk, &nReadOther, nullptr) && nReadOne == nChunk &&
                nReadOther == nChunk && std::equal(szBufOne.begin(), szBufOne.begin() + nChunk, szBufOther.begin());
        nLeft -= nChunk;
    }
    if (hOne != INVALID_HANDLE_VALUE)
        CloseHandle(hOne);
    if (hOther != INVALID_HANDLE_VALUE)
        CloseHandle(hOther);
    return bSame;
}

std::string WhyFileFailed(DWORD dwError)
{
    switch (dwError) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "別のプログラムが使用しています。";
    case ERROR_ACCESS_DENIED:
        // Under Wine a rename over a file another program holds gives this too.
        return "別のプログラムが使用しているか、書き込みが禁止されています。";
    case ERROR_FILE_READ_ONLY:
        return "読み取り専用のため書き込めません。";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "ディスクの空きが足りません。";
    case ERROR_FILENAME_EXCED_RANGE:
        return "フォルダ名とファイル名を合わせた長さが長すぎます。プロジェクトを浅いフォルダに移すか、名前を短くしてください。";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "元の内容を残すための名前が、すべて使われています。";
    case ERROR_DIRECTORY:
        return "同じ名前のフォルダがあります。";
    case ERROR_PATH_NOT_FOUND:
        return "フォルダがありません。";
    case ERROR_FILE_NOT_FOUND:
        return "ファイルがありません。";
    default: {
        std::string szWhy;
        return FormatString(szWhy, "書き込みも移動もできません（エラー %lu）。", static_cast<unsigned long>(dwError));
    }
    }
}

std::string FailedFileLine(const std::string& szName, DWORD dwError)
{
    std::string szLine;
    return FormatString(szLine, "%s：%s\n", szName.c_str(), WhyFileFailed(dwError).c_str());
}

std::string NamesInTheWay(bool bLockToo)
{
    std::string szLines;
    for (const std::string& szName : {std::string(DATA_FILE_SET_LOCK), std::string(DATA_FILE_SET_JOURNAL),
                                      DataFileTempName(DATA_FILE_SET_JOURNAL)}) {
        if ((bLockToo || szName != DATA_FILE_SET_LOCK) && IsFolder(szName))
            szLines += FailedFileLine(szName, ERROR_DIRECTORY);
    }
    return szLines;
}

std::string WhyJournalRefused(const std::string& szRefusal)
{
    return "前回中断された保存の記録を使えなかったため、保存しませんでした。\n" + szRefusal + REFUSED_TAIL +
           "確かめてから、もう一度保存してください。\n";
}

std::string WhyLockNotTaken()
{
    const std::string szInTheWay = NamesInTheWay(true);
    return szInTheWay.empty() ? std::string(WHY_PROJECT_LOCKED) : WHY_NAMES_IN_THE_WAY + szInTheWay;
}

// ---------------------------------------------------------------------------
// Files that could not be read
// ---------------------------------------------------------------------------

std::vector<UNREAD_FILE>& UnreadFiles()
{
    static std::vector<UNREAD_FILE> s_vFiles;
    return s_vFiles;
}

std::vector<UNREAD_FILE>::iterator FindUnreadFile(const std::string& szFull)
{
    std::vector<UNREAD_FILE>& vFiles = UnreadFiles();
    return std::find_if(vFiles.begin(), vFiles.end(),
                        [&](const UNREAD_FILE& file) { return SamePath(file.szFull, szFull); });
}

std::string FreeUnreadSuffix(const std::string& szFull)
{
    for (int n = 1; n <= UNREAD_NAME_TRIES; ++n) {
        const std::string szSuffix = n == 1 ? ".unread" : ".unread" + std::to_string(n);
        if (!Exists(szFull + szSuffix))
            return szSuffix;
    }
    return std::string();
}

std::string KeptNameOf(const UNREAD_FILE& file)
{
    const std::string szSuffix = Exists(file.szFull + file.szSuffix) ? FreeUnreadSuffix(file.szFull) : file.szSuffix;
    if (szSuffix.empty())
        SetLastError(ERROR_FILE_EXISTS);
    return szSuffix.empty() ? std::string() : file.szFull + szSuffix;
}

std::string KeptCopyTempName(const std::string& szKept) { return DataFileTempName(szKept.c_str()); }

}  // namespace datafile_detail
