// What the data files, their sets and the sets' journal share inside the foundation: names, moves, unread marks and the journal's form. Not for use outside foundation/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataFileSet.h"

namespace datafile_detail {

// ---------------------------------------------------------------------------
// Names and moves (DataFile.cpp)
// ---------------------------------------------------------------------------

std::string FullPathOf(const char* szName);
bool Exists(const std::string& szName);
// The folder part of a file name with its separator ("." for a bare name).
std::string FolderOf(const char* szName);
// A reader elsewhere may hold a file for the moment of its load: the move is
// tried again for about a second. On false, GetLastError tells why.
bool MoveWithRetry(const std::string& szFrom, const std::string& szTo, bool bReplace);
bool WriteAllBytes(HANDLE hFile, const char* lpSrc, size_t nBytes);
// Writes the bytes to a new file szName: flushed and closed, or none.
bool WriteNewFile(const std::string& szName, const std::string& szBytes);
// A test seam's file as it is held: its full path, or empty (the seam off)
// for null or "".
std::string SeamPath(const char* szName);
// Whether the test seam szSeam (a full path) names szTarget.
bool IsSeamTarget(const std::string& szSeam, const std::string& szTarget);
// The test seam: the placing of a new file over szTarget fails.
bool PlacingRefused(const std::string& szTarget);

// A file that could not be read and is kept before its first overwrite.
struct UNREAD_FILE
{
    std::string szFull;    // its full path, to match the names saves give
    std::string szSuffix;  // added to its name when it is moved aside
};
std::vector<UNREAD_FILE>& UnreadFiles();
std::vector<UNREAD_FILE>::iterator FindUnreadFile(const std::string& szFull);
// The full name a marked file is kept under: its own suffix, or the next
// free one when a file of that name came meanwhile; empty when all are taken.
std::string KeptNameOf(const UNREAD_FILE& file);

// ---------------------------------------------------------------------------
// The open set of this thread (DataFileSet.cpp)
// ---------------------------------------------------------------------------

cDataFileSet* OpenDataFileSet();

// ---------------------------------------------------------------------------
// The journal (DataFileJournal.cpp; its form is in DataFileSet.h)
// ---------------------------------------------------------------------------

constexpr int32_t JOURNAL_FINISH = 0;
constexpr int32_t JOURNAL_PUT_BACK = 1;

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

// A full path inside the project folder as the journal names it; empty when
// it lies elsewhere.
std::string ProjectRelative(const std::string& szName);
// Whether a path relative to the project folder names a file that a save of
// these programs writes (the kinds a journal may name).
bool IsSaveTarget(const std::string& szRel);
// Writes the journal whole or not at all (written beside itself, then renamed).
bool PutJournalInPlace(const JOURNAL& journal);
// The journal held for the time it stands: readable, but no other program
// may take it (a recovery asks to write it). Invalid when it cannot be held.
HANDLE HoldJournal();
// Whether a journal stands in the project folder.
bool JournalStands();
// A journal that stands is finished (or put back) without the start's
// sweep of leftover temporary files; a journal another program works
// through is waited for a moment. Results as RecoverDataFileSet's.
DATA_FILE_SET_RECOVERY FinishStandingJournal(std::string* lpszWhy);
// The name under which an unread file's kept copy is made before it is
// renamed to szKept, so that szKept is whole or absent.
std::string KeptCopyTempName(const std::string& szKept);

}  // namespace datafile_detail
