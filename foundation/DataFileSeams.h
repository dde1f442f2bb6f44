// The test seams of the data files, their sets and the journal: each one plants a failure or a stop that a test cannot make with real files.
#pragma once

#include <windows.h>

#include <cstdint>

// Every write to a data file on disk fails once the file holds nBytes bytes
// (the version word included), as on a full disk; -1 turns it off. With
// szName, only the writes of that file (its target name) are limited.
void SetDataFileWriteLimit(int64_t nBytes, const char* szName = nullptr);
// Putting a finished temporary file in place over szName fails, as when
// another program holds the file; null turns it off.
void SetDataFileRenameFailure(const char* szName);
// When a set that failed gives szName its old contents back, the move fails
// (as when another program holds the file); null turns it off.
void SetDataFilePutBackFailure(const char* szName);
// A set's Commit stops right after it has put nPlaced files in place,
// leaving everything as a program ended at that point leaves it (its
// journal, the finished temporary files not yet placed and the old copies);
// it answers 0 then. With bHang it never returns instead, so that a program
// can be ended there from outside. 0 turns it off.
void SetDataFileSetStop(int nPlaced, bool bHang = false);
// A failed set's put-back stops right after it has given nGivenBack files
// their old contents (as a program ended there leaves it); -1 turns it off.
void SetDataFilePutBackStop(int nGivenBack);
// The journal's writes at a step fail (0 finishing, 1 putting back), as on a
// full disk; -1 turns it off. With bName the journal is written whole but
// cannot take its name.
void SetDataFileJournalFailure(int nStep, bool bName = false);
// A set's Commit stops inside its copy of the old files, right after it has
// copied nBytes bytes of szName's kept copy (the copy as a program ended
// there leaves it); null turns it off.
void SetDataFileKeptCopyStop(const char* szName, uint64_t nBytes);
// How long a program waits for the project's lock that another program
// holds before it gives up (milliseconds); 0 sets the usual wait back.
void SetDataFileLockWait(DWORD dwMs);

// What a program shows while it waits for the project's lock that another
// program holds: called with true once the wait has lasted a moment, and
// with false when it ends. The usual one shows the wait cursor (the wait
// runs on the thread of the command that saves, a window's thread).
// Returns the one it replaces; null sets the usual one back.
typedef void (*DATA_FILE_LOCK_WAIT_SHOW)(bool bWaiting);
DATA_FILE_LOCK_WAIT_SHOW SetDataFileLockWaitShow(DATA_FILE_LOCK_WAIT_SHOW pfnShow);

// The steps of a set's Commit at which a test may act, as another program
// running at that moment would. The lock is held at every one of them.
enum DATA_FILE_SET_STEP
{
    SET_STEP_WRITTEN,        // every file written, nothing named in a journal yet
    SET_STEP_JOURNAL_NAMED,  // the journal has just taken its name
    SET_STEP_PLACED,         // file nIndex (from 0) has just been put in place
};
typedef void (*DATA_FILE_SET_STEP_HOOK)(DATA_FILE_SET_STEP nStep, int nIndex);
// Called at each step of every Commit on any thread; null turns it off.
// Returns the hook it replaces.
DATA_FILE_SET_STEP_HOOK SetDataFileSetStepHook(DATA_FILE_SET_STEP_HOOK pfnHook);
