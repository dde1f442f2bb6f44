// What the data files, their sets and the sets' journal share inside the foundation: names and moves, the unread marks, why a file failed, the test seams' checks and the journal's form. Not for use outside foundation/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataFileSeams.h"
#include "foundation/DataFileSet.h"

namespace datafile_detail {

// ---------------------------------------------------------------------------
// Names and moves (DataFileDetail.cpp)
// ---------------------------------------------------------------------------

// The full name, or szName itself when it has none that fits MAX_PATH.
std::string FullPathOf(const char* szName);
// Whether the name's full path fits MAX_PATH (in bytes, as the system's
// file calls of this code page take it). A file of a longer name cannot be
// named by the journal: a save refuses it before it places anything.
bool FullPathFits(const std::string& szName);
bool Exists(const std::string& szName);
bool IsFolder(const std::string& szName);
// A reader elsewhere may hold a file for the moment of its load: the move is
// tried again for about a second. On false, GetLastError tells why.
bool MoveWithRetry(const std::string& szFrom, const std::string& szTo, bool bReplace);

constexpr DWORD MAX_CHUNK = 0x40000000;  // one ReadFile/WriteFile call at most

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
bool WriteAllBytes(HANDLE hFile, const char* lpSrc, size_t nBytes);
// Whether both files can be read and hold the same bytes.
bool SameBytes(const std::string& szOne, const std::string& szOther);

// What the author is told of a file that could not be written or moved
// because of the system's error dwError.
std::string WhyFileFailed(DWORD dwError);
// "<name>：<why>\n".
std::string FailedFileLine(const std::string& szName, DWORD dwError);
// Why a save wrote nothing: another program held the project's lock too
// long, or a save cut short that stands could not be finished first (the
// lines of its files follow).
inline const char* const WHY_PROJECT_LOCKED = "別のプログラムがこのプロジェクトを保存しているため、保存しませんでした。\n";
inline const char* const WHY_SET_UNFINISHED = "前回中断された保存を完了できないため、保存しませんでした。\n";
// What the author is told after a refused journal, at a start or a save.
inline const char* const REFUSED_TAIL = "プロジェクトには２回の保存のファイルが混ざっている可能性があります。";
// Why a save wrote nothing when the journal that stood was refused: the
// refusal's lines (szRefusal, as a start tells them), then what to do.
std::string WhyJournalRefused(const std::string& szRefusal);
// A folder has a name that the saves use for their own files (its lines follow).
inline const char* const WHY_NAMES_IN_THE_WAY =
    "保存に使う名前のフォルダがあるため、保存しませんでした。フォルダの名前を変えるか、削除してください。\n";
// "<name>：<why>\n" of each of the lock, the journal and its temporary file
// whose name a folder has: no save can use it. Empty when none.
std::string NamesInTheWay(bool bLockToo);
// Why the project's lock was not taken: the names in the way, or another
// program holding it.
std::string WhyLockNotTaken();

// ---------------------------------------------------------------------------
// Files that could not be read, kept before their first overwrite
// (DataFileDetail.cpp)
// ---------------------------------------------------------------------------

struct UNREAD_FILE
{
    std::string szFull;    // its full path, to match the names saves give
    std::string szSuffix;  // added to its name when it is moved aside
};
std::vector<UNREAD_FILE>& UnreadFiles();
std::vector<UNREAD_FILE>::iterator FindUnreadFile(const std::string& szFull);
// ".unread", or ".unread2" and on when a file of that name is there; empty
// when all are taken.
std::string FreeUnreadSuffix(const std::string& szFull);
// The full name a marked file is kept under: its own suffix, or the next
// free one when a file of that name came meanwhile; empty when all are taken.
std::string KeptNameOf(const UNREAD_FILE& file);
// The name under which an unread file's kept copy is made before it is
// renamed to szKept, so that szKept is whole or absent.
std::string KeptCopyTempName(const std::string& szKept);

// ---------------------------------------------------------------------------
// The test seams, as the code they stop asks them (DataFileSeams.cpp)
// ---------------------------------------------------------------------------

// Whether nBytes more may be written to szTarget, a file that holds nPos;
// on false the last error is a full disk's.
bool WriteLimitAllows(const std::string& szTarget, uint64_t nPos, size_t nBytes);
// Whether putting a new file in place over szTarget is refused; on true the
// last error is a held file's.
bool PlacingRefused(const std::string& szTarget);
// Whether giving szTarget its old contents back is refused (as above).
bool PutBackRefused(const std::string& szTarget);
// After how many placings a Commit stops (0: never), and whether it hangs there.
int SetStopAfter();
bool SetStopHangs();
// After how many files given back a put-back stops (-1: never).
int PutBackStopAfter();
// Whether the journal of the step fails to be written, or to take its name.
bool JournalWriteFails(int nStep);
bool JournalNameFails(int nStep);
// Whether the kept copy of szTarget is cut, and after how many bytes.
bool KeptCopyStops(const std::string& szTarget, uint64_t& nBytes);
// How long the project's lock is waited for, and what shows that it is.
DWORD LockWaitMs();
void ShowLockWait(bool bWaiting);
// A Commit has reached the step: the test's hook acts.
void ReachSetStep(DATA_FILE_SET_STEP nStep, int nIndex);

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
    std::string szOldCopy;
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
// Writes the journal under its temporary name through a handle that holds
// it, then gives it its name through that handle: true with hHeld the handle
// (a journal held from the moment it stands). A journal that hHeld held
// before is let go of and replaced. On false no journal of the call stands,
// and hHeld holds the one that stood before again (or none).
bool PutJournalInPlace(const JOURNAL& journal, HANDLE& hHeld);
// Whether a journal stands in the project folder.
bool JournalStands();
// Whether the journal that stands names the file (relative to the project
// folder), or cannot be read to tell.
bool StandingJournalNames(const std::string& szRel);
// A journal that stands is finished (or put back) without the start's
// sweep of leftover temporary files, by a program that holds the lock.
// Results as RecoverDataFileSet's.
DATA_FILE_SET_RECOVERY FinishStandingJournal(std::string* lpszWhy);

}  // namespace datafile_detail
