// Path helpers for the project's relative file references (Shift-JIS aware, bounded to MAX_PATH).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// Every in-place helper takes a NUL-terminated path in a buffer of MAX_PATH
// bytes. Helpers that lengthen a path never write more than that buffer (or
// the named destination size) holds: a result that does not fit is refused
// with 0 and the path is left unchanged, or the destination becomes empty.
//
// Only the last path component (the text after the last separating '\' or
// '/') holds an extension, so ".\image\a" and "a.b\c" have none. A '\' that
// is the second byte of a double-byte character (such as "ソ" or "表") never
// separates folders.

// An absolute path becomes relative to the current folder (".\image\a.png",
// "..\x\y.bmp"); a relative path is left alone. 0 when the current folder
// cannot be read, no relative path exists (another drive) or the path is too
// long; the path is then unchanged.
int MakePathRelative(char* pszPath);
int MakePathRelative_String(std::string& strPath);

// A relative path becomes a full path against the current folder; an absolute
// one is left alone (1). 0 when it cannot be resolved or would not fit.
int MakePathAbsolute(char* pszPath);

// Keeps only the text after the last separator. A path without one, or of
// fewer than 2 bytes, is unchanged; a separator in the last position is not
// looked at ("data\stg\" gives "stg\").
void StripFolder(char* pszPath);
void StripFolder_String(std::string& strPath);

// Cuts the path after its last separator ("data\stg\a.stg2" gives
// "data\stg\"); a path without one becomes empty.
void StripFileName(char* pszPath);

// The folder part of a path with its last separator ("data\stg\" for
// "data\stg\a.stg2"); empty when the path has no separator.
std::string FolderOfPath(const std::string& strPath);

// Whether the path ends with a separating '\' or '/', and not with a
// double-byte character whose trail byte is 0x5C ("表" ends "C:\表").
bool EndsWithSeparator(const std::string& strPath);

// The folder with a separator after it, to put names after: unchanged when
// it is empty (the current folder) or ends with one already ("C:\表ソ"
// gives "C:\表ソ\").
std::string FolderWithSeparator(const std::string& strFolder);

// Copies the path to the destination and replaces its extension by pszExt
// (the dot stays) or, with pszExt NULL, cuts the path at the dot. 0 when the
// file name has no extension (the destination holds the unchanged copy) or
// the result does not fit (the destination is empty).
int ChangeExtension(char* pszDest, size_t nDestSize, const char* pszPath, const char* pszExt);

template <size_t N>
int ChangeExtension(char (&szDest)[N], const char* pszPath, const char* pszExt)
{
    return ChangeExtension(szDest, N, pszPath, pszExt);
}

// Copies the extension (without the dot) to the destination; 0 when there is
// none or it does not fit (the destination is then empty).
int GetExtension(char* pszDest, size_t nDestSize, const char* pszPath);

template <size_t N>
int GetExtension(char (&szDest)[N], const char* pszPath)
{
    return GetExtension(szDest, N, pszPath);
}

// True when the file name's extension equals pszExt, ignoring the case of
// ASCII letters as Windows file names do.
bool HasExtension(const char* pszPath, const char* pszExt);

// Paths compared as Windows compares file names in this code page: ASCII
// letters ignore case, and a double-byte character compares whole, so that
// "ア" (83 41) and "ヂ" (83 61) stay two names. ComparePaths orders as
// strcmp does (<0, 0, >0) on the folded bytes; PathStartsWith is true when
// strPath begins with the whole of strPrefix.
int ComparePaths(const char* pszA, const char* pszB);
bool SamePath(const std::string& strA, const std::string& strB);
bool PathStartsWith(const std::string& strPath, const std::string& strPrefix);

// Removes the extension with its dot; 0 (unchanged) when there is none.
int StripExtension(char* pszPath);
int StripExtension_String(std::string& strPath);

// Appends "folder\name" for every file of the folder whose extension is
// pszExt, in the order the system lists them. 0 when none matches (the list
// is unchanged), else 1.
int ListFiles(std::vector<std::string>& vList, const char* pszFolder, const char* pszExt);

// The folder listing behind ListFiles. Tests put in one that lists in an
// order of their choosing (the system's order differs between file systems);
// nullptr puts the system's listing back. Returns the previous lister, which
// a replacement may call for the files themselves.
typedef int (*FILE_LISTER)(std::vector<std::string>& vList, const char* pszFolder, const char* pszExt);
FILE_LISTER SetFileLister(FILE_LISTER pfnLister);
