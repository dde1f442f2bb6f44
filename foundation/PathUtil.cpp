// Path helpers for the project's relative file references (Shift-JIS aware, bounded to MAX_PATH).
#include "foundation/PathUtil.h"

#include "foundation/Sjis.h"

#include <shlwapi.h>

#include <cstring>

namespace
{

const ptrdiff_t kNone = -1;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Index of the last separating byte among the first nEnd bytes, or kNone.
// The walk goes forward so that a double-byte character is always seen from
// its lead byte: its trail byte may be 0x5C, and a byte before a backslash
// may itself be a trail byte.
ptrdiff_t FindLastSeparator(const char* pszPath, size_t nEnd)
{
    ptrdiff_t nLast = kNone;
    for (size_t i = 0; i < nEnd && pszPath[i] != '\0';)
    {
        if (IsDoubleByteAt(pszPath + i))
        {
            i += 2;
            continue;
        }
        if (IsSeparator(pszPath[i]))
            nLast = static_cast<ptrdiff_t>(i);
        ++i;
    }
    return nLast;
}

size_t FileNameStart(const char* pszPath)
{
    return static_cast<size_t>(FindLastSeparator(pszPath, std::strlen(pszPath)) + 1);
}

// Index of the dot that begins the file name's extension, or kNone. Only the
// last component counts; "." and ".." name folders, not extensions. A '.' is
// never the trail byte of a double-byte character.
ptrdiff_t FindExtensionDot(const char* pszPath)
{
    const char* pszName = pszPath + FileNameStart(pszPath);
    if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0)
        return kNone;
    const char* pszDot = std::strrchr(pszName, '.');
    return pszDot != nullptr ? pszDot - pszPath : kNone;
}

// Number of leading bytes that StripFolder removes.
size_t FolderPrefixLength(const char* pszPath)
{
    const size_t nLen = std::strlen(pszPath);
    if (nLen < 2)
        return 0;
    return static_cast<size_t>(FindLastSeparator(pszPath, nLen - 1) + 1);
}

// Copies the text when it fits with its NUL; otherwise the destination
// becomes empty and the result is false.
bool CopyBounded(char* pszDest, size_t nDestSize, const std::string& strText)
{
    if (nDestSize == 0)
        return false;
    if (strText.size() >= nDestSize)
    {
        pszDest[0] = '\0';
        return false;
    }
    std::memcpy(pszDest, strText.c_str(), strText.size() + 1);
    return true;
}

bool FitsPathBuffer(const char* pszPath)
{
    return strnlen(pszPath, MAX_PATH) < MAX_PATH;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Walks both texts a character at a time: an ASCII letter is folded to one
// case, a double-byte character compares whole and exactly (its trail byte
// may look like a letter). With bPrefix, the end of pszB ends the walk.
int CompareFolded(const char* pszA, const char* pszB, bool bPrefix)
{
    for (;;)
    {
        if (*pszB == '\0')
            return (bPrefix || *pszA == '\0') ? 0 : 1;
        const bool bDouble = IsDoubleByteAt(pszA) || IsDoubleByteAt(pszB);
        const int nWidth = bDouble ? 2 : 1;
        for (int i = 0; i < nWidth; ++i)
        {
            const unsigned char cA = static_cast<unsigned char>(bDouble ? pszA[i] : FoldAscii(pszA[i]));
            const unsigned char cB = static_cast<unsigned char>(bDouble ? pszB[i] : FoldAscii(pszB[i]));
            if (cA != cB)
                return cA < cB ? -1 : 1;
            if (cA == '\0')
                return 0;
        }
        pszA += nWidth;
        pszB += nWidth;
    }
}

bool EqualsIgnoringCase(const char* pszA, const char* pszB)
{
    return CompareFolded(pszA, pszB, false) == 0;
}

bool HasWildcard(const char* pszText)
{
    return std::strpbrk(pszText, "*?") != nullptr;
}

} // namespace

int MakePathRelative(char* pszPath)
{
    if (!FitsPathBuffer(pszPath))
        return 0;
    if (PathIsRelativeA(pszPath))
        return 1;
    char szCurrent[MAX_PATH];
    const DWORD dwLen = GetCurrentDirectoryA(MAX_PATH, szCurrent);
    if (dwLen == 0 || dwLen >= MAX_PATH)
        return 0;
    char szRelative[MAX_PATH] = {};
    if (!PathRelativePathToA(szRelative, szCurrent, FILE_ATTRIBUTE_DIRECTORY, pszPath, FILE_ATTRIBUTE_NORMAL))
        return 0;
    return CopyBounded(pszPath, MAX_PATH, szRelative) ? 1 : 0;
}

int MakePathRelative_String(std::string& strPath)
{
    char szPath[MAX_PATH];
    if (!CopyBounded(szPath, MAX_PATH, strPath))
        return 0;
    if (!MakePathRelative(szPath))
        return 0;
    strPath = szPath;
    return 1;
}

int MakePathAbsolute(char* pszPath)
{
    if (!FitsPathBuffer(pszPath))
        return 0;
    if (!PathIsRelativeA(pszPath))
        return 1;
    char szFull[MAX_PATH];
    const DWORD dwLen = GetFullPathNameA(pszPath, MAX_PATH, szFull, nullptr);
    if (dwLen == 0 || dwLen >= MAX_PATH)
        return 0;
    return CopyBounded(pszPath, MAX_PATH, szFull) ? 1 : 0;
}

void StripFolder(char* pszPath)
{
    const size_t nPrefix = FolderPrefixLength(pszPath);
    if (nPrefix != 0)
        std::memmove(pszPath, pszPath + nPrefix, std::strlen(pszPath + nPrefix) + 1);
}

void StripFolder_String(std::string& strPath)
{
    strPath.erase(0, FolderPrefixLength(strPath.c_str()));
}

void StripFileName(char* pszPath)
{
    pszPath[FileNameStart(pszPath)] = '\0';
}

std::string FolderOfPath(const std::string& strPath)
{
    return strPath.substr(0, FileNameStart(strPath.c_str()));
}

bool EndsWithSeparator(const std::string& strPath)
{
    return !strPath.empty() && FileNameStart(strPath.c_str()) == strPath.size();
}

std::string FolderWithSeparator(const std::string& strFolder)
{
    return strFolder.empty() || EndsWithSeparator(strFolder) ? strFolder : strFolder + "\\";
}

int ChangeExtension(char* pszDest, size_t nDestSize, const char* pszPath, const char* pszExt)
{
    // Built apart first, so the destination may be the path's own buffer.
    std::string strResult = pszPath;
    const ptrdiff_t nDot = FindExtensionDot(pszPath);
    if (nDot != kNone)
    {
        if (pszExt != nullptr)
            strResult.replace(static_cast<size_t>(nDot) + 1, std::string::npos, pszExt);
        else
            strResult.resize(static_cast<size_t>(nDot));
    }
    const bool bCopied = CopyBounded(pszDest, nDestSize, strResult);
    return (bCopied && nDot != kNone) ? 1 : 0;
}

int GetExtension(char* pszDest, size_t nDestSize, const char* pszPath)
{
    const ptrdiff_t nDot = FindExtensionDot(pszPath);
    const std::string strExt = nDot != kNone ? pszPath + nDot + 1 : "";
    const bool bCopied = CopyBounded(pszDest, nDestSize, strExt);
    return (bCopied && nDot != kNone) ? 1 : 0;
}

bool HasExtension(const char* pszPath, const char* pszExt)
{
    const ptrdiff_t nDot = FindExtensionDot(pszPath);
    return nDot != kNone && EqualsIgnoringCase(pszPath + nDot + 1, pszExt);
}

int ComparePaths(const char* pszA, const char* pszB)
{
    return CompareFolded(pszA, pszB, false);
}

bool SamePath(const std::string& strA, const std::string& strB)
{
    return CompareFolded(strA.c_str(), strB.c_str(), false) == 0;
}

bool PathStartsWith(const std::string& strPath, const std::string& strPrefix)
{
    return CompareFolded(strPath.c_str(), strPrefix.c_str(), true) == 0;
}

int StripExtension(char* pszPath)
{
    const ptrdiff_t nDot = FindExtensionDot(pszPath);
    if (nDot == kNone)
        return 0;
    pszPath[nDot] = '\0';
    return 1;
}

int StripExtension_String(std::string& strPath)
{
    const ptrdiff_t nDot = FindExtensionDot(strPath.c_str());
    if (nDot == kNone)
        return 0;
    strPath.resize(static_cast<size_t>(nDot));
    return 1;
}

namespace
{

int ListFilesFromSystem(std::vector<std::string>& vList, const char* pszFolder, const char* pszExt)
{
    const std::string strFolder = pszFolder;
    const std::string strPattern = strFolder + "\\*." + pszExt;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(strPattern.c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    // The system also matches short 8.3 names ("*.txt" finds "a.txtx"), so a
    // plain extension is checked again against the long name.
    const bool bCheckExtension = !HasWildcard(pszExt);
    const size_t nBefore = vList.size();
    do
    {
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        if (bCheckExtension && !HasExtension(fd.cFileName, pszExt))
            continue;
        vList.push_back(strFolder + "\\" + fd.cFileName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return vList.size() > nBefore ? 1 : 0;
}

FILE_LISTER pfnFileLister = &ListFilesFromSystem;

} // namespace

FILE_LISTER SetFileLister(FILE_LISTER pfnLister)
{
    const FILE_LISTER pfnPrevious = pfnFileLister;
    pfnFileLister = pfnLister ? pfnLister : &ListFilesFromSystem;
    return pfnPrevious;
}

int ListFiles(std::vector<std::string>& vList, const char* pszFolder, const char* pszExt)
{
    return pfnFileLister(vList, pszFolder, pszExt);
}
