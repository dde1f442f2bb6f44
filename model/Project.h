// Loading and saving of the whole project in its fixed order, the default-data copy, the global-variable table's loader and the stage editor's open marks.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

class cDataFileSet;
class cDatabase;

// ---------------------------------------------------------------------------
// Stage editor marks that the project load clears
// ---------------------------------------------------------------------------

// 1 while a stage file is open in the stage editor.
extern int bStageOpen;
// Path of the open stage file (empty when none is open).
extern std::string szStagePath;

// ---------------------------------------------------------------------------
// Project load
// ---------------------------------------------------------------------------

// The event palette's own default, read when data\EventPlt.dat cannot be.
extern const char* const DEFAULT_EVENT_PALETTE_PATH;  // "data\plt\default.plt"

// Reads the global-variable table from szPath: 1 when the file was read in
// full. Whatever was read (nothing, when the file is missing or damaged) the
// table then holds exactly GVALINFO_NUM entries: surplus ones dropped,
// missing ones appended with empty names.
int LoadGValInfoFile(const char* szPath);

// Loads every project file of the editor in its fixed order, then the
// editor pictures, and clears the stage editor's open marks. 1 when all of
// it was loaded.
//
// With bIgnoreFailures 0 the first file that cannot be read is reported with
// its path (ReportLoadFailure; bFileTooNew tells why) and the result is 0.
// With bIgnoreFailures 1 such a file is reported and passed over and the load
// goes on, but the result is still 0: only a complete load answers 1.
// A picture that cannot be read ends the load with an error box either way.
//
// After a failure: holders loaded before it keep their new contents, the
// failed holder keeps what it held before (a damaged file is never half
// read) and the holders after it are untouched. Nothing is rolled back.
int LoadProject(int bIgnoreFailures);

// ---------------------------------------------------------------------------
// Files the load went on without
// ---------------------------------------------------------------------------

// A project file that exists but could not be read (damaged, cut, of a newer
// version) where the editor goes on with its defaults: the event palette,
// the test-play settings and the editor configuration. The first save over
// it moves it to szKept first (KeepUnreadFile), so nothing is lost unasked.
struct UNREAD_PROJECT_FILE
{
    std::string szPath;
    std::string szKept;
};
// Notes szPath and marks it to be kept; nothing when no such file exists.
// LoadProject notes the files of its steps that are never fatal.
void NoteUnreadProjectFile(const char* szPath);
const std::vector<UNREAD_PROJECT_FILE>& GetUnreadProjectFiles();
// Forgets the notes and the marks (tests).
void ClearUnreadProjectFiles();
// What the author is told at start-up about the noted files: which could not
// be read, that the defaults stand in for them and the names they will be
// kept under. Empty when none was noted.
std::string UnreadProjectFilesText();

// ---------------------------------------------------------------------------
// Project save
// ---------------------------------------------------------------------------

// Writes every data file that LoadProject reads, from the holders, in the
// same order, each through its temporary file (the working stage to the
// configuration's default stage), all or none: the temporary files replace
// the old ones only when every one was written, so a failure leaves every
// file with its old contents. 1 when every file was written; otherwise 0
// after one report (log lines and one error box) naming every failed file.
// The project's folders must exist.
int SaveProject();
// As SaveProject, but the failure lines ("<path> の保存に失敗しました！\n", in
// saving order) are added to szFailed instead of being reported.
int SaveProjectFiles(std::string& szFailed);

// Puts the files that one command wrote while files was open in place, all
// or none (cDataFileSet::Commit); after a failed write it only removes the
// temporary files. A file that could not be put in place adds its line to
// szFailed; a file that could not be written has been named by its writer.
// Below those lines come why the set failed and why each file did
// (AppendCommitNotes). 1 when every file is in place.
int CommitSaveFiles(cDataFileSet& files, std::string& szFailed);
// Adds why the set's failed Commit failed (its FailureReason lines: what
// kept the whole set from being placed, then "<path>：<why>" of each file
// that could not be written or placed), then one line per file whose old
// contents it left in a copy beside it: "<path> の元の内容は <copy> に残っています。\n".
void AppendCommitNotes(std::string& szText, const cDataFileSet& files);

// The nine table files of the database holder in their fixed order, as
// cDatabase::SaveTables writes them, but each failed file adds its line to
// szFailed instead of being reported. 1 when every file was written.
int SaveDatabaseTables(cDatabase& database, std::string& szFailed);

// Adds the line naming a file that could not be saved (it kept its old
// contents) to szFailed, so that a save of many files reports them at once.
void AppendSaveFailure(std::string& szFailed, const char* szPath);
// Reports the lines gathered by AppendSaveFailure: one line each in the
// report and error-capture logs and one error box with all of them; nothing
// when szFailed is empty.
void ReportSaveFailures(const std::string& szFailed);
// The error box of a single file that could not be saved (written on its
// own, outside a set): "<path> の保存に失敗しました！", and below it why, when
// the save said (LastSaveFailure).
void ShowSaveFailure(const char* szPath);

// ---------------------------------------------------------------------------
// Default data
// ---------------------------------------------------------------------------

// When the folder "data\" is missing and "default\" exists, asks the user
// (owned by hOwner) whether to create the default data and, on Yes, copies
// "default\" to "data\" with the shell. 1 when the program may go on ("data\"
// existed, or the copy made it); 0 when it must stop. *lpCreated is 1 only
// when the copy made the folder. A failed copy deletes what it left behind.
int CreateDefaultDataIfMissing(HWND hOwner, int* lpCreated);

// Test seam: the shell file operation that the default-data copy (and the
// removal of a failed copy) runs; it answers as SHFileOperationA does. Null
// restores SHFileOperationA. Returns the previous one.
typedef int (*SHELL_FILE_OPERATION)(SHFILEOPSTRUCTA* lpOp);
SHELL_FILE_OPERATION SetShellFileOperation(SHELL_FILE_OPERATION pfnOperation);
