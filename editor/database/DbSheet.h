// The database property sheet PROP_DATABASE: its 25 pages, Apply (SaveAll) with the files it writes, the idle tick and the opening from the stage editor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/ui/Prop.h"

class WND_LIST_CLASS;

constexpr int DATABASE_PAGE_COUNT = 25;
// The pages whose previews animate: the idle step paces itself while one is current.
constexpr int DATABASE_PAGE_CHARAANIM = 7;
constexpr int DATABASE_PAGE_EFFECTANIM = 8;

// One page of the sheet, in tab order: its template and its maker.
typedef DLG_DBPAGE* (*DATABASE_PAGE_MAKER)(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
struct DATABASE_PAGE_INFO
{
    WORD wTemplateId;
    const char* szClass;
    DATABASE_PAGE_MAKER pfnMake;
};
extern const DATABASE_PAGE_INFO DatabasePages[DATABASE_PAGE_COUNT];

// The order in which Apply commits the pages: the system pages, terrain,
// skill lists, compatibility types, classes, allies, enemies, then the media
// and help pages and the world chips.
extern const int DatabaseCommitOrder[DATABASE_PAGE_COUNT];

// The files Apply writes itself after the nine tables of the database holder, in order.
extern const char* const DatabaseSheetFiles[7];

// A set of the sixteen files of an Apply, one bit each in the order Apply writes them.
typedef uint32_t SHEET_TABLE_MASK;
constexpr int SHEET_FILE_COUNT = 16;
// A file's size and last write time, as seen after an Apply.
struct SHEET_FILE_STAMP
{
    uint64_t nSize = 0;
    uint64_t nTime = 0;
    bool operator==(const SHEET_FILE_STAMP&) const = default;
};

// Test seam: each step of SaveAll, as "commit N" and "write PATH", in the
// order taken. Null (the default) records nothing. Returns the previous one.
typedef void (*DATABASE_SAVE_TRACE)(const char* szStep);
DATABASE_SAVE_TRACE SetDatabaseSaveTrace(DATABASE_SAVE_TRACE pfnTrace);

class PROP_DATABASE : public PROP_CLASS
{
public:
    // Registers with the registry, which closes the sheet and empties
    // *lplpHolder once the sheet has been closed.
    PROP_DATABASE(int bModeless, DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, PROP_DATABASE** lplpHolder);
    ~PROP_DATABASE() override;

    // Builds the 25 pages and the modeless sheet titled "データベースの設定".
    // 0 when a page could not be made or the sheet window not created.
    int CreatePages();
    // The first step of CreatePages: the 25 page objects, without windows.
    int MakePages();

    // Apply: every page commits into the tables in DatabaseCommitOrder, every
    // page is marked for a reload, the shown page reloads at once, and every
    // database file is written, all or none: each goes to its temporary file
    // first, and they replace the old files only when all were written. When
    // one cannot be written or put in place, every file keeps its old
    // contents; one report then names every failed file, the tables get back
    // what they held before the commits and the pages keep their edits,
    // unmarked for reloading (the sheet stays edited). When the files that
    // were placed could not be given their old contents back and the set is
    // left for the next start or save to finish, the tables and pages stay
    // as after an Apply that succeeded, since that is what the files will
    // hold, and the report says so. 1 when all were written.
    int SaveAll();

    // The idle tick: the animation pages step their previews, the other
    // pages run their paint step.
    void Tick(int bStep);

    DLG_DBPAGE* GetPage(int nIndex) const;
    // The page whose tab is shown, or none.
    DLG_DBPAGE* GetCurPage() const;

    // 1 when the author's edits would reach the files: a working copy, or a
    // system page's value not yet stored, makes Apply write other bytes than
    // it would write without an edit (records numbered, values a control
    // cannot show stored as shown). The tables are left as they were.
    int HasUnsavedEdits();
    // Cancel or the close box: 1 when the sheet may close (nothing would be
    // lost, or the user agreed to drop the edits).
    int ConfirmDiscard(HWND hOwner);

    DLG_DBPAGE* m_lpPage[DATABASE_PAGE_COUNT] = {};

private:
    // Every page's edits into the tables, in DatabaseCommitOrder; with
    // bTrace each commit goes to the save trace.
    void CommitPages(int bTrace);
    // The files whose tables a page may change: a page never shown, or
    // shown and changed in nothing, leaves its table as it found it.
    SHEET_TABLE_MASK TablesThePagesMayChange() const;
    int WriteFiles(SHEET_TABLE_MASK nTables);

    // The last Apply failed, but its files are left to be finished by the
    // next start or save (cDataFileSet::IsLeftToFinish).
    int m_bApplyLeftToFinish = 0;
    // The files this sheet has seen written, or kept, with its tables'
    // bytes by an Apply that succeeded: until a page changes their tables,
    // Apply need not weigh them again.
    SHEET_TABLE_MASK m_nTablesAsFiles = 0;
    // Their files as that Apply left them: a file changed since by another
    // program is weighed again.
    SHEET_FILE_STAMP m_FileStamps[SHEET_FILE_COUNT] = {};
    // The files still as this sheet's last Apply left them, with the tables' bytes.
    SHEET_TABLE_MASK TablesAsTheirFiles() const;
    void NoteTablesAsFiles();
};

// The open sheet (none while the database is closed). The stage editor
// cannot name the sheet's class, so its sheet variable lives here.
extern PROP_DATABASE* lpDatabase;

// The stage editor's database command: hides and disables every registered
// window, drops an earlier sheet and opens a new one owned by lpMain.
// Returns the sheet, or none when it could not be made.
PROP_DATABASE* OpenDatabaseSheet(DLG_CLASS* lpMain, WND_LIST_CLASS* lpWndList);

// The window hook of the stage editor's database command: OpenDatabaseSheet
// with the owner's window registry.
PROP_CLASS* CreateDatabaseSheet(DLG_CLASS* lpOwner);

// Idle hooks of the editor's loop: true while the sheet shows an animation
// page; the sheet's tick.
bool IsDatabasePreviewAnimated();
void TickDatabaseSheet();

// Title of the sheet window.
extern const char* const DATABASE_SHEET_TITLE;
