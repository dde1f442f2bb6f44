// The database property sheet: its pages, Apply with the files it writes, the idle tick and the opening from the stage editor.
#include "editor/database/DbSheet.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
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

// The sixteen files of an Apply, one table (or holder) each: the database
// holder's nine tables in the order its writer takes, then the sheet's own
// files (DatabaseSheetFiles). A set of them is a SHEET_TABLE_MASK.
enum SHEET_TABLE
{
    TABLE_COMPATI_TYPE,
    TABLE_PARTY_VAL,
    TABLE_PICTURE,
    TABLE_BACK,
    TABLE_CHARA_ANIM,
    TABLE_EFFECT_ANIM,
    TABLE_SOUND,
    TABLE_BGM,
    TABLE_HELP,
    TABLE_CLASS,
    TABLE_FRIEND,
    TABLE_ENEMY,
    TABLE_LAND,
    TABLE_SKILL_LIST,
    TABLE_SYSTEM,
    TABLE_WORLD_MAP,
    SHEET_TABLE_COUNT
};
static_assert(SHEET_TABLE_COUNT == SHEET_FILE_COUNT);
constexpr SHEET_TABLE_MASK TableBit(int nTable) { return SHEET_TABLE_MASK{1} << nTable; }
constexpr SHEET_TABLE_MASK DATABASE_HOLDER_TABLES = TableBit(TABLE_CLASS) - 1;
constexpr SHEET_TABLE_MASK EVERY_SHEET_TABLE = TableBit(SHEET_TABLE_COUNT) - 1;

const char* const DatabaseHolderFiles[TABLE_CLASS] = {
    "data\\database\\CompatiType.dat", "data\\database\\PartyVal.dat",  "data\\database\\Picture.dat",
    "data\\database\\Back.dat",        "data\\database\\CharaAnim.dat", "data\\database\\EffectAnim.dat",
    "data\\database\\Sound.dat",       "data\\database\\Bgm.dat",       "data\\database\\Help.dat",
};

const char* TablePath(int nTable)
{
    return nTable < TABLE_CLASS ? DatabaseHolderFiles[nTable] : DatabaseSheetFiles[nTable - TABLE_CLASS];
}

// The table each page commits into, by the page's index in the sheet.
const SHEET_TABLE PageTables[DATABASE_PAGE_COUNT] = {
    TABLE_CLASS,      TABLE_FRIEND,     TABLE_ENEMY,   TABLE_SKILL_LIST, TABLE_COMPATI_TYPE,
    TABLE_LAND,       TABLE_PARTY_VAL,  TABLE_CHARA_ANIM, TABLE_EFFECT_ANIM, TABLE_PICTURE,
    TABLE_BACK,       TABLE_SOUND,      TABLE_BGM,     TABLE_HELP,       TABLE_WORLD_MAP,
    TABLE_SYSTEM,     TABLE_SYSTEM,     TABLE_SYSTEM,  TABLE_SYSTEM,     TABLE_SYSTEM,
    TABLE_SYSTEM,     TABLE_SYSTEM,     TABLE_SYSTEM,  TABLE_SYSTEM,     TABLE_SYSTEM,
};

// The size and time of one file; none when it cannot be read.
SHEET_FILE_STAMP FileStamp(const char* szPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(szPath, GetFileExInfoStandard, &data))
        return {};
    return {(uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
            (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
}

// fnVisit(table) on the table (or holder) of one file.
template <class F>
void VisitTable(int nTable, F&& fnVisit)
{
    switch (nTable) {
    case TABLE_COMPATI_TYPE: return fnVisit(Database.m_vecCompatiType);
    case TABLE_PARTY_VAL: return fnVisit(Database.m_vecPtVal);
    case TABLE_PICTURE: return fnVisit(Database.m_vecPicture);
    case TABLE_BACK: return fnVisit(Database.m_vecBack);
    case TABLE_CHARA_ANIM: return fnVisit(Database.m_vecCharaAnim);
    case TABLE_EFFECT_ANIM: return fnVisit(Database.m_vecEffectAnim);
    case TABLE_SOUND: return fnVisit(Database.m_vecSound);
    case TABLE_BGM: return fnVisit(Database.m_vecBgm);
    case TABLE_HELP: return fnVisit(Database.m_vecHelp);
    case TABLE_CLASS: return fnVisit(ClassTable);
    case TABLE_FRIEND: return fnVisit(FriendTable);
    case TABLE_ENEMY: return fnVisit(EnemyTable);
    case TABLE_LAND: return fnVisit(LandTable);
    case TABLE_SKILL_LIST: return fnVisit(SkillListTable);
    case TABLE_SYSTEM: return fnVisit(System);
    case TABLE_WORLD_MAP: return fnVisit(WorldMap);
    }
}

template <class T>
void WriteBody(VECTOR_CLASS<T>& table, cDataFile* lpFile)
{
    ::WriteTable(table, lpFile);
}
void WriteBody(cSystem& system, cDataFile* lpFile) { system.Save(lpFile); }
void WriteBody(cWorldMap& worldMap, cDataFile* lpFile) { worldMap.Save(lpFile); }

// The body of one file, as Apply writes it: to disk, or to memory for Cancel's check.
void WriteTableBody(int nTable, cDataFile* lpFile)
{
    VisitTable(nTable, [lpFile](auto& table) { WriteBody(table, lpFile); });
}

// One file of an Apply, through its temporary file; a failure is added to szFailed.
void WriteSheetFile(std::string& szFailed, int nTable)
{
    const char* szPath = TablePath(nTable);
    Trace(std::string("write ") + szPath);
    cDataFile file;
    bool bWritten = CreateDataFile(file, szPath) != 0;
    if (bWritten) {
        WriteTableBody(nTable, &file);
        bWritten = CloseDataFile(file) != 0;
    }
    if (!bWritten)
        AppendSaveFailure(szFailed, szPath);
}

// The tables Apply commits the pages into and writes, as they were before:
// only those of the files it may write, since on a large project each copy
// costs. After a failed Apply they are put back, so that the tables in
// memory are what the files held (loaded, or written by the last Apply that
// succeeded) while the pages keep the author's edits for the next Apply;
// Cancel then really drops them.
class SHEET_TABLES
{
public:
    explicit SHEET_TABLES(SHEET_TABLE_MASK nTables) { Keep(nTables); }

    // Copies the tables of nTables not copied yet, as they stand now.
    void Keep(SHEET_TABLE_MASK nTables)
    {
        for (int i = 0; i < SHEET_TABLE_COUNT; ++i) {
            if ((nTables & ~m_nKept & TableBit(i)) == 0)
                continue;
            // The system, the world map and the holder's tables go back by
            // assignment: controls keep pointers to their elements, which an
            // assignment of as many elements keeps in place.
            const bool bMovable = i >= TABLE_CLASS && i <= TABLE_SKILL_LIST;
            VisitTable(i, [this, bMovable](auto& table) {
                auto lpCopy = std::make_shared<std::decay_t<decltype(table)>>(table);
                m_vRestore.push_back([&table, lpCopy, bMovable](bool bMove) {
                    if (bMove && bMovable)
                        table = std::move(*lpCopy);
                    else
                        table = *lpCopy;
                });
            });
            m_nKept |= TableBit(i);
        }
    }
    void PutBack() const
    {
        for (const auto& fnRestore : m_vRestore)
            fnRestore(false);
    }
    // As PutBack, but the copies are moved back: they are used up.
    void MoveBack()
    {
        for (const auto& fnRestore : m_vRestore)
            fnRestore(true);
    }

private:
    SHEET_TABLE_MASK m_nKept = 0;
    std::vector<std::function<void(bool bMove)>> m_vRestore;
};

// The bytes Apply would write of the tables of nTables as they stand, file
// by file: fnPiece gets each file's table and bytes and answers whether to
// go on. With the skill lists, writing first brings their references back
// into range, as Apply does.
void ForEachWrittenPiece(SHEET_TABLE_MASK nTables, const std::function<bool(int nTable, const std::string& szBytes)>& fnPiece)
{
    if (nTables & TableBit(TABLE_SKILL_LIST))
        FixAllSkillClassRefs();
    for (int i = 0; i < SHEET_TABLE_COUNT; ++i) {
        if ((nTables & TableBit(i)) == 0)
            continue;
        cDataFile file;
        file.OpenMemoryWrite(nDataVersion, false);
        WriteTableBody(i, &file);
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

SHEET_TABLE_MASK PROP_DATABASE::TablesThePagesMayChange() const
{
    SHEET_TABLE_MASK nTables = 0;
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
        if (m_lpPage[i] && m_lpPage[i]->MayChangeItsTable())
            nTables |= TableBit(PageTables[i]);
    }
    return nTables;
}

SHEET_TABLE_MASK PROP_DATABASE::TablesAsTheirFiles() const
{
    SHEET_TABLE_MASK nTables = 0;
    for (int i = 0; i < SHEET_TABLE_COUNT; ++i) {
        if ((m_nTablesAsFiles & TableBit(i)) && m_FileStamps[i] == FileStamp(TablePath(i)))
            nTables |= TableBit(i);
    }
    return nTables;
}

void PROP_DATABASE::NoteTablesAsFiles()
{
    m_nTablesAsFiles = 0;
    for (int i = 0; i < SHEET_TABLE_COUNT; ++i) {
        m_FileStamps[i] = FileStamp(TablePath(i));
        // A file that cannot be read is weighed again.
        if (m_FileStamps[i].nTime)
            m_nTablesAsFiles |= TableBit(i);
    }
}

int PROP_DATABASE::WriteFiles(SHEET_TABLE_MASK nTables)
{
    std::string szFailed;
    // The game reads the files as one database: they replace the old ones
    // together or not at all, so that a failure leaves every file as it was.
    cDataFileSet files;
    // Only the files whose bytes change are written: the others keep their time.
    cUnchangedFilesKept unchanged;
    if ((nTables & DATABASE_HOLDER_TABLES) == DATABASE_HOLDER_TABLES) {
        // The nine tables of the database holder, by its own writer.
        Trace("write database tables");
        SaveDatabaseTables(Database, szFailed);
    } else {
        if (nTables & TableBit(TABLE_SKILL_LIST))
            FixAllSkillClassRefs();
        for (int i = 0; i < TABLE_CLASS; ++i) {
            if (nTables & TableBit(i))
                WriteSheetFile(szFailed, i);
        }
    }
    for (int i = TABLE_CLASS; i < SHEET_TABLE_COUNT; ++i) {
        if (nTables & TableBit(i))
            WriteSheetFile(szFailed, i);
    }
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
    // A table is written when a page may have changed it, or when this
    // sheet has not seen its file written or kept with its bytes, or the
    // file changed since (the pages' makers may have filled a short table,
    // and the tables may differ from the files before the first Apply).
    SHEET_TABLE_MASK nTables = TablesThePagesMayChange() | (EVERY_SHEET_TABLE & ~TablesAsTheirFiles());
    SHEET_TABLES before(nTables);
    const size_t nClasses = ClassTable.size();
    int32_t bReload[DATABASE_PAGE_COUNT] = {};
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i)
        bReload[i] = m_lpPage[i] ? m_lpPage[i]->m_bReload : 0;
    CommitPages(1);
    for (DLG_DBPAGE* lpPage : m_lpPage) {
        if (lpPage)
            lpPage->MarkReload();
    }
    // Another number of classes may move skills' learning classes back into range.
    if (ClassTable.size() != nClasses) {
        nTables |= TableBit(TABLE_SKILL_LIST);
        before.Keep(TableBit(TABLE_SKILL_LIST));
    }
    // A set left to finish puts every file in place later: the tables stay
    // as Apply made them, which is what the files will hold.
    const int bWritten = WriteFiles(nTables);
    if (bWritten)
        NoteTablesAsFiles();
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
    // untouched, a page only looked at, a sound played change nothing. Only
    // the tables a page may change are weighed: the others are the same
    // either way.
    SHEET_TABLE_MASK nTables = TablesThePagesMayChange();
    // A page that can weigh its edits itself spares its table's copy.
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
        if (!m_lpPage[i] || (nTables & TableBit(PageTables[i])) == 0)
            continue;
        const int nChange = m_lpPage[i]->CommitWouldChangeBytes();
        if (nChange > 0)
            return 1;
        if (nChange == 0)
            nTables &= ~TableBit(PageTables[i]);
    }
    if (!nTables)
        return 0;
    SHEET_TABLES stored(nTables);
    for (DLG_DBPAGE* lpPage : m_lpPage) {
        if (lpPage)
            lpPage->CommitUnedited();
    }
    const size_t nClasses = ClassTable.size();
    std::vector<std::string> vStored;
    ForEachWrittenPiece(nTables, [&](int, const std::string& szBytes) {
        vStored.push_back(szBytes);
        return true;
    });
    CommitPages(0);
    // The first file that would differ settles it: the rest need not be written.
    bool bDiffers = ClassTable.size() != nClasses;
    size_t nPiece = 0;
    if (!bDiffers) {
        ForEachWrittenPiece(nTables, [&](int, const std::string& szBytes) {
            bDiffers = szBytes != vStored[nPiece++];
            return !bDiffers;
        });
    }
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
