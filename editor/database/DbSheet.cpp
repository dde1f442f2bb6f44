// The database property sheet: its pages, Apply with the files it writes, the idle tick and the opening from the stage editor.
#include "editor/database/DbSheet.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "editor/database/DbCharaAnimPage.h"
#include "editor/database/DbClassPage.h"
#include "editor/database/DbEffectAnimPage.h"
#include "editor/database/DbPageTable.h"
#include "editor/ui/WndList.h"
#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/WorldMap.h"

PROP_DATABASE* lpDatabase = nullptr;

const char* const DATABASE_SHEET_TITLE = "データベースの設定";

const int DatabaseCommitOrder[DATABASE_PAGE_COUNT] = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 5, 3, 4,
                                                      0,  1,  2,  6,  7,  8,  9,  10, 11, 12, 13, 14};

const char* const DatabaseSheetFiles[7] = {
    "data\\database\\Class.dat", "data\\database\\Friend.dat", "data\\database\\Enemy.dat",
    "data\\database\\Land.dat",  "data\\database\\Skill.dat",  "data\\database\\System.dat",
    "data\\database\\WorldMap.dat",
};

namespace {

DATABASE_SAVE_TRACE s_pfnSaveTrace = nullptr;

// Below the lines of an Apply whose files the next start or save puts in place.
const char* const APPLY_LEFT_TO_FINISH = "データベースの設定は適用した内容のままです。\n";

void Trace(const std::string& szStep)
{
    if (s_pfnSaveTrace)
        s_pfnSaveTrace(szStep.c_str());
}

// The sheet's own files (DatabaseSheetFiles, in that order), each by the
// writer of its body: Apply writes them to disk, and Cancel's check writes
// the same bodies to memory.
typedef void (*SHEET_FILE_BODY)(cDataFile* lpFile);
const SHEET_FILE_BODY SheetFileBodies[std::size(DatabaseSheetFiles)] = {
    [](cDataFile* lpFile) { ::WriteTable(ClassTable, lpFile); },
    [](cDataFile* lpFile) { ::WriteTable(FriendTable, lpFile); },
    [](cDataFile* lpFile) { ::WriteTable(EnemyTable, lpFile); },
    [](cDataFile* lpFile) { ::WriteTable(LandTable, lpFile); },
    [](cDataFile* lpFile) { ::WriteTable(SkillListTable, lpFile); },
    [](cDataFile* lpFile) { System.Save(lpFile); },
    [](cDataFile* lpFile) { WorldMap.Save(lpFile); },
};

// One of the sheet's own files, through its temporary file; a failure is added to szFailed.
void WriteSheetFile(std::string& szFailed, size_t nFile)
{
    const char* szPath = DatabaseSheetFiles[nFile];
    Trace(std::string("write ") + szPath);
    cDataFile file;
    bool bWritten = CreateDataFile(file, szPath) != 0;
    if (bWritten) {
        SheetFileBodies[nFile](&file);
        bWritten = CloseDataFile(file) != 0;
    }
    if (!bWritten)
        AppendSaveFailure(szFailed, szPath);
}

// The tables Apply commits the pages into and writes, as they were before.
// After a failed Apply they are put back, so that the tables in memory are
// what the files held (loaded, or written by the last Apply that succeeded)
// while the pages keep the author's edits for the next Apply; Cancel then
// really drops them.
struct SHEET_TABLES
{
    cDatabase database = Database;
    VECTOR_CLASS<cClass> vClass = ClassTable;
    VECTOR_CLASS<cFriend> vFriend = FriendTable;
    VECTOR_CLASS<cEnemy> vEnemy = EnemyTable;
    VECTOR_CLASS<cLand> vLand = LandTable;
    VECTOR_CLASS<cSkillList> vSkillList = SkillListTable;
    cSystem system = System;
    cWorldMap worldMap = WorldMap;

    void PutBack() const
    {
        Database = database;
        ClassTable = vClass;
        FriendTable = vFriend;
        EnemyTable = vEnemy;
        LandTable = vLand;
        SkillListTable = vSkillList;
        System = system;
        WorldMap = worldMap;
    }
    // As PutBack, but the tables of records are moved back, not copied: the
    // copy is used up.
    void MoveBack()
    {
        Database = database;
        ClassTable = std::move(vClass);
        FriendTable = std::move(vFriend);
        EnemyTable = std::move(vEnemy);
        LandTable = std::move(vLand);
        SkillListTable = std::move(vSkillList);
        System = system;
        WorldMap = worldMap;
    }
};

// The bytes Apply writes of the tables as they stand, file by file: the
// database holder's nine tables as one piece, then each of the sheet's own
// files. fnPiece gets each piece's index and bytes and answers whether to go
// on. Writing brings the records' references back into range in the tables,
// as Apply does.
void ForEachWrittenPiece(const std::function<bool(size_t nPiece, const std::string& szBytes)>& fnPiece)
{
    FixAllSkillClassRefs();
    for (size_t i = 0; i <= std::size(SheetFileBodies); ++i) {
        cDataFile file;
        file.OpenMemoryWrite(nDataVersion, false);
        if (i == 0)
            Database.Save(&file);
        else
            SheetFileBodies[i - 1](&file);
        if (!fnPiece(i, file.MemoryBytes()))
            return;
    }
}

}  // namespace

DATABASE_SAVE_TRACE SetDatabaseSaveTrace(DATABASE_SAVE_TRACE pfnTrace)
{
    DATABASE_SAVE_TRACE pfnOld = s_pfnSaveTrace;
    s_pfnSaveTrace = pfnTrace;
    return pfnOld;
}

// ---------------------------------------------------------------------------
// The sheet
// ---------------------------------------------------------------------------

PROP_DATABASE::PROP_DATABASE(int bModeless, DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList,
                             PROP_DATABASE** lplpHolder)
    : PROP_CLASS(bModeless, lpOwner, lpWndList)
{
    RegisterSheet(this, lplpHolder);
}

PROP_DATABASE::~PROP_DATABASE()
{
    // The window goes first, while every page can still answer its messages.
    Destroy(0);
    for (DLG_DBPAGE*& lpPage : m_lpPage)
        DeleteWnd(&lpPage);
}

int PROP_DATABASE::MakePages()
{
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
        m_lpPage[i] = DatabasePages[i].pfnMake(m_lpOwner, m_lpWndList);
        if (!m_lpPage[i]) {
            // No sheet is made without all of its pages.
            NotifyOutOfMemory();
            return 0;
        }
    }
    for (DLG_DBPAGE* lpPage : m_lpPage)
        AddPage(lpPage);
    return 1;
}

int PROP_DATABASE::CreatePages()
{
    m_szTitle = DATABASE_SHEET_TITLE;
    if (!MakePages() || !Create())
        return 0;
    // The sheet opens in the middle of the screen: its owner may be hidden or off the screen.
    CentreOnWorkArea();
    return 1;
}

DLG_DBPAGE* PROP_DATABASE::GetPage(int nIndex) const
{
    return nIndex >= 0 && nIndex < DATABASE_PAGE_COUNT ? m_lpPage[nIndex] : nullptr;
}

DLG_DBPAGE* PROP_DATABASE::GetCurPage() const
{
    return GetPage(GetCurPageIndex());
}

void PROP_DATABASE::CommitPages(int bTrace)
{
    for (int nIndex : DatabaseCommitOrder) {
        if (bTrace)
            Trace("commit " + std::to_string(nIndex));
        if (m_lpPage[nIndex])
            m_lpPage[nIndex]->CommitPage();
    }
}

int PROP_DATABASE::WriteFiles()
{
    std::string szFailed;
    // The game reads the files as one database: they replace the old ones
    // together or not at all, so that a failure leaves every file as it was.
    cDataFileSet files;
    // Only the files whose bytes change are written: the others keep their time.
    cUnchangedFilesKept unchanged;
    // The nine tables of the database holder, then the sheet's own files.
    Trace("write database tables");
    SaveDatabaseTables(Database, szFailed);
    for (size_t i = 0; i < std::size(DatabaseSheetFiles); ++i)
        WriteSheetFile(szFailed, i);
    // After a failed write this only drops the temporary files, before the report is shown.
    CommitSaveFiles(files, szFailed);
    m_bApplyLeftToFinish = files.IsLeftToFinish() ? 1 : 0;
    if (m_bApplyLeftToFinish)
        szFailed += APPLY_LEFT_TO_FINISH;
    ReportSaveFailures(szFailed);
    return szFailed.empty() ? 1 : 0;
}

int PROP_DATABASE::SaveAll()
{
    const SHEET_TABLES before;
    int32_t bReload[DATABASE_PAGE_COUNT] = {};
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i)
        bReload[i] = m_lpPage[i] ? m_lpPage[i]->m_bReload : 0;
    CommitPages(1);
    for (DLG_DBPAGE* lpPage : m_lpPage) {
        if (lpPage)
            lpPage->MarkReload();
    }
    // A set left to finish puts every file in place later: the tables stay
    // as Apply made them, which is what the files will hold.
    const int bWritten = WriteFiles();
    if (!bWritten && !m_bApplyLeftToFinish) {
        // The pages keep their edits: no reload from the tables put back.
        before.PutBack();
        for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
            if (m_lpPage[i])
                m_lpPage[i]->m_bReload = bReload[i];
        }
        return 0;
    }
    // The shown page reloads now too: its rows would otherwise show the
    // records as they were before the commits renumbered and fixed them.
    if (DLG_DBPAGE* lpPage = GetCurPage()) {
        if (lpPage->HasWindow() && lpPage->m_bInitialised)
            lpPage->OnSetActive();
    }
    return bWritten;
}

void PROP_DATABASE::Tick(int bStep)
{
    const int nIndex = GetCurPageIndex();
    DLG_DBPAGE* lpPage = GetPage(nIndex);
    if (!lpPage || !lpPage->HasWindow())
        return;
    if (nIndex == DATABASE_PAGE_CHARAANIM && lpPage == lpDbCharaAnimPage)
        lpDbCharaAnimPage->StepPreview(bStep);
    else if (nIndex == DATABASE_PAGE_EFFECTANIM && lpPage == lpDbEffectAnimPage)
        lpDbEffectAnimPage->StepPreview(bStep);
    else
        lpPage->OnPaint();
}

int PROP_DATABASE::HasUnsavedEdits()
{
    // What Apply would write without an edit (records numbered, values a
    // control cannot show stored as it shows them), against what it would
    // write after the pages' commits; the tables then get back what they
    // held. Only the author's changes count: a dialog closed with OK
    // untouched, a page only looked at, a sound played change nothing.
    SHEET_TABLES stored;
    for (DLG_DBPAGE* lpPage : m_lpPage) {
        if (lpPage)
            lpPage->CommitUnedited();
    }
    std::vector<std::string> vStored;
    ForEachWrittenPiece([&](size_t, const std::string& szBytes) {
        vStored.push_back(szBytes);
        return true;
    });
    CommitPages(0);
    // The first file that would differ settles it: the rest need not be written.
    bool bDiffers = false;
    ForEachWrittenPiece([&](size_t nPiece, const std::string& szBytes) {
        bDiffers = szBytes != vStored[nPiece];
        return !bDiffers;
    });
    stored.MoveBack();
    return bDiffers ? 1 : 0;
}

int PROP_DATABASE::ConfirmDiscard(HWND hOwner)
{
    if (!HasUnsavedEdits())
        return 1;
    return ShowMessageBoxOwner(hOwner, "データベースに保存されていない変更があります。\n変更を破棄して閉じますか？",
                               "変更の破棄", MB_YESNO | MB_ICONQUESTION) == IDYES
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------
// Opening and the idle step
// ---------------------------------------------------------------------------

PROP_DATABASE* OpenDatabaseSheet(DLG_CLASS* lpMain, WND_LIST_CLASS* lpWndList)
{
    lpWndList->ShowAll(0);
    lpWndList->EnableAll(0);
    DeleteWnd(&lpDatabase);
    lpDatabase = new (std::nothrow) PROP_DATABASE(1, lpMain, lpWndList, &lpDatabase);
    if (lpDatabase && lpDatabase->CreatePages())
        return lpDatabase;
    if (!lpDatabase)
        NotifyOutOfMemory();
    // Without its sheet the stage editor is back as it was, in front.
    DeleteWnd(&lpDatabase);
    lpWndList->RestoreAll(1, 1, lpMain ? lpMain->m_hWnd : nullptr);
    return nullptr;
}

PROP_CLASS* CreateDatabaseSheet(DLG_CLASS* lpOwner)
{
    return lpOwner ? OpenDatabaseSheet(lpOwner, lpOwner->m_lpWndList) : nullptr;
}

bool IsDatabasePreviewAnimated()
{
    if (!lpDatabase || !lpDatabase->GetSheetWindow())
        return false;
    const int nIndex = lpDatabase->GetCurPageIndex();
    return nIndex == DATABASE_PAGE_CHARAANIM || nIndex == DATABASE_PAGE_EFFECTANIM;
}

void TickDatabaseSheet()
{
    if (lpDatabase && lpDatabase->GetSheetWindow())
        lpDatabase->Tick(1);
}
