// Project load and save in their fixed order, the global-variable table's loader and the default-data copy.
#include "model/Project.h"

#include <shlwapi.h>

#include <cstring>

#include "foundation/DataFile.h"
#include "foundation/DibSurface.h"
#include "foundation/LateLibrary.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/EditorPictures.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"

int bStageOpen = 0;
std::string szStagePath;

const char* const DEFAULT_EVENT_PALETTE_PATH = "data\\plt\\default.plt";

namespace {

// Files older than this kept the test-play program in the editor configuration.
constexpr int TESTPLAY_FILE_VERSION = 221;

const char* PathOf(PROJECT_PATH nPath) { return ProjectPathTable[nPath].c_str(); }

// ---------------------------------------------------------------------------
// Steps of the project load
// ---------------------------------------------------------------------------

// How a step's failure counts.
enum STEP_KIND
{
    STEP_FATAL,          // reported with the step's path, ends the load
    STEP_SELF_REPORTED,  // the step reported its own failure; ends the load
    STEP_NEVER_FATAL,    // the step has its own fall-back
};

// One project file: how it is read and written. The save goes through the
// file's temporary file; a step that writes several files adds its own
// failure lines.
struct PROJECT_STEP
{
    STEP_KIND nKind;
    PROJECT_PATH nPath;
    int (*pfnLoad)(const char* szPath);
    int (*pfnSave)(const char* szPath, std::string& szFailed);
};

// Writers of single files: their failure names the step's own path.
template <int (*SAVE)(const char*)>
int SaveOne(const char* szPath, std::string& szFailed)
{
    if (SAVE(szPath))
        return 1;
    AppendSaveFailure(szFailed, szPath);
    return 0;
}

int LoadDatabaseTables(const char*) { return Database.LoadTables(); }
int SaveDatabaseStep(const char*, std::string& szFailed) { return SaveDatabaseTables(Database, szFailed); }

int SaveGValInfo(const char* szPath) { return SaveTableFile(GValInfoTable, szPath); }
int SaveSystem(const char* szPath) { return System.SaveFile(szPath); }
int SaveTestPlay(const char* szPath) { return TestPlay.SaveFile(szPath); }
int SaveLands(const char* szPath) { return SaveTableFile(LandTable, szPath); }
int SaveSkillLists(const char* szPath) { return SaveTableFile(SkillListTable, szPath); }
int SaveClasses(const char* szPath) { return SaveTableFile(ClassTable, szPath); }
int SaveFriends(const char* szPath) { return SaveTableFile(FriendTable, szPath); }
int SaveEnemies(const char* szPath) { return SaveTableFile(EnemyTable, szPath); }
int SaveMoveAITemplates(const char* szPath) { return SaveMoveAITemplateFile(MoveAITemplateTable, szPath); }
int SaveEventPalette(const char* szPath) { return SaveEventPaletteFile(EventPltTable, szPath); }
int SaveEventActPalette(const char* szPath) { return SaveEventActPaletteFile(EventActPltTable, szPath); }
int SaveWorldMap(const char* szPath) { return WorldMap.SaveFile(szPath); }
int SaveStartEvent(const char* szPath) { return SaveStartEventFile(StartEvent, szPath); }

int LoadSystem(const char* szPath) { return System.LoadFile(szPath); }

// A project that predates the test-play file kept the game program's place
// in the editor configuration: the version of the file opened last (System.dat,
// when Testplay.dat cannot be opened at all) tells.
int LoadTestPlay(const char* szPath)
{
    int bLoaded = TestPlay.LoadFile(szPath);
    if (!bLoaded && nFileVersion < TESTPLAY_FILE_VERSION)
        TestPlay.TakeFromEditConfig(EditConfig);
    // Pictures take their transparent colour from the system settings just read.
    SetImageKeyColor(System.m_byTransR, System.m_byTransG, System.m_byTransB);
    return bLoaded;
}

int LoadLands(const char* szPath) { return LoadTableFile(LandTable, szPath); }

// Every skill list and skill knows its own position afterwards.
int LoadSkillLists(const char* szPath)
{
    int bLoaded = LoadTableFile(SkillListTable, szPath);
    for (size_t nList = 0; nList < SkillListTable.size(); ++nList) {
        cSkillList& list = SkillListTable[nList];
        list.m_nNo = static_cast<int32_t>(nList);
        for (size_t nSkill = 0; nSkill < list.m_vecSkill.size(); ++nSkill)
            list.m_vecSkill[nSkill].m_nNo = static_cast<int32_t>(nSkill);
    }
    return bLoaded;
}

int LoadClasses(const char* szPath) { return LoadTableFile(ClassTable, szPath); }
int LoadFriends(const char* szPath) { return LoadTableFile(FriendTable, szPath); }
int LoadEnemies(const char* szPath) { return LoadTableFile(EnemyTable, szPath); }

// The working stage comes from the configuration's default stage; the
// movement rules read below check their destinations against it. A missing
// stage only leaves the working stage as it was.
int LoadWorkingStage(const char*)
{
    Stage.LoadFile(EditConfig.m_szDefaultStage.c_str());
    return 1;
}

// The working stage goes back where it is read from: the configuration's default stage.
int SaveWorkingStage(const char*, std::string& szFailed)
{
    const char* szPath = EditConfig.m_szDefaultStage.c_str();
    if (Stage.SaveFile(szPath))
        return 1;
    AppendSaveFailure(szFailed, szPath);
    return 0;
}

int LoadMoveAITemplates(const char* szPath) { return LoadMoveAITemplateFile(MoveAITemplateTable, szPath); }

// The palettes and the start event belong to no stage: their writers leave
// stage references as they are, so reading them must not cut them to
// whichever stage happens to be the working one.
int LoadEventPalette(const char* szPath)
{
    cOutsideStageScope outside;
    if (LoadTableFile(EventPltTable, szPath))
        return 1;
    EventPltTable.clear();
    EventPltTable.push_back(cEvent());
    EventPltTable[0].m_szName = "デフォルト";
    LoadTableFile(EventPltTable, DEFAULT_EVENT_PALETTE_PATH);
    return 0;
}

int LoadEventActPalette(const char* szPath)
{
    cOutsideStageScope outside;
    return LoadTableFile(EventActPltTable, szPath);
}

int LoadWorldMap(const char* szPath) { return WorldMap.LoadFile(szPath); }

int LoadStartEvent(const char* szPath)
{
    cOutsideStageScope outside;
    return StartEvent.LoadFile(szPath);
}

// The project's files in loading (and saving) order; later steps' fix-ups
// read the tables of earlier ones.
const PROJECT_STEP ProjectSteps[] = {
    {STEP_FATAL, PATH_GVALINFO, &LoadGValInfoFile, &SaveOne<SaveGValInfo>},
    // the nine files of the database holder
    {STEP_SELF_REPORTED, PATH_COMPATI_TYPE, &LoadDatabaseTables, &SaveDatabaseStep},
    {STEP_FATAL, PATH_SYSTEM, &LoadSystem, &SaveOne<SaveSystem>},
    {STEP_NEVER_FATAL, PATH_TESTPLAY, &LoadTestPlay, &SaveOne<SaveTestPlay>},
    {STEP_FATAL, PATH_LAND, &LoadLands, &SaveOne<SaveLands>},
    {STEP_FATAL, PATH_SKILL, &LoadSkillLists, &SaveOne<SaveSkillLists>},
    {STEP_FATAL, PATH_CLASS, &LoadClasses, &SaveOne<SaveClasses>},
    {STEP_FATAL, PATH_FRIEND, &LoadFriends, &SaveOne<SaveFriends>},
    {STEP_FATAL, PATH_ENEMY, &LoadEnemies, &SaveOne<SaveEnemies>},
    {STEP_NEVER_FATAL, PATH_DEFAULT_STAGE, &LoadWorkingStage, &SaveWorkingStage},
    {STEP_FATAL, PATH_MOVEAI_TEMPLATE, &LoadMoveAITemplates, &SaveOne<SaveMoveAITemplates>},
    {STEP_NEVER_FATAL, PATH_EVENT_PLT, &LoadEventPalette, &SaveOne<SaveEventPalette>},
    {STEP_FATAL, PATH_EVENT_ACTION_PLT, &LoadEventActPalette, &SaveOne<SaveEventActPalette>},
    {STEP_FATAL, PATH_WORLDMAP, &LoadWorldMap, &SaveOne<SaveWorldMap>},
    {STEP_FATAL, PATH_START_EVENT, &LoadStartEvent, &SaveOne<SaveStartEvent>},
};

// Slot 19 shows the world map's background picture when one is named; one
// that cannot be read leaves the world map without it.
void LoadWorldBackPicture()
{
    cDibSurface& surface = EditorPicture[EPIC_WORLDBACK];
    DIB_SURFACE_INFO& info = EditorPictureInfo[EPIC_WORLDBACK];
    const std::string& szName = WorldMap.m_szBackImage;
    if (szName.empty() || szName.size() >= sizeof(info.szName)) {
        surface.Release();
        return;
    }
    std::memcpy(info.szName, szName.c_str(), szName.size() + 1);
    surface.LoadImage(info);
}

// Every editor picture in slot order: 1, or 0 after the failed one's box.
int LoadEditorPictures()
{
    for (int nSlot = 0; nSlot < EDITOR_PICTURE_COUNT; ++nSlot) {
        if (nSlot == EPIC_WORLDBACK) {
            LoadWorldBackPicture();
            continue;
        }
        const DIB_SURFACE_INFO& info = EditorPictureInfo[nSlot];
        if (!EditorPicture[nSlot].LoadImage(info)) {
            Report("%s が読み込めません！", info.szName);
            ErrorBox("%s が読み込めません！", info.szName);
            return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Default data
// ---------------------------------------------------------------------------

// The shell is loaded for the copy alone: the game, which links this code,
// never copies and so never pays for the shell at its launch.
int CallShellFileOperation(SHFILEOPSTRUCTA* lpOp)
{
    static const auto pfnOperation = LateProc<int(WINAPI*)(SHFILEOPSTRUCTA*)>("shell32.dll", "SHFileOperationA");
    return pfnOperation ? pfnOperation(lpOp) : ERROR_MOD_NOT_FOUND;
}

SHELL_FILE_OPERATION pfnShellFileOperation = &CallShellFileOperation;

bool IsDirectory(const char* szPath)
{
    DWORD dwAttr = GetFileAttributesA(szPath);
    return dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const char* szPath) { return GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES; }

// The full path of a project folder without its trailing separator; false
// when it cannot be made (the shell is then never asked to act on it).
bool FullFolderPath(PROJECT_PATH nFolder, std::string& szOut)
{
    char szPath[MAX_PATH];
    if (ProjectPathTable[nFolder].size() >= sizeof(szPath))
        return false;
    std::strcpy(szPath, PathOf(nFolder));
    if (!MakePathAbsolute(szPath) || PathIsRelativeA(szPath))
        return false;
    szOut = szPath;
    if (EndsWithSeparator(szOut))
        szOut.pop_back();
    // Never a drive root: the copy must make a folder of its own.
    return szOut.size() > 3;
}

// One shell operation on a single source (and destination): 1 when the
// shell reports it done and not aborted.
int RunShellOperation(HWND hOwner, UINT wFunc, const std::string& szFrom, const std::string& szTo)
{
    // Both are lists of names ended by an empty name.
    std::string szFromList = szFrom + '\0';
    std::string szToList = szTo + '\0';
    SHFILEOPSTRUCTA op{};
    op.hwnd = hOwner;
    op.wFunc = wFunc;
    op.pFrom = szFromList.c_str();
    op.pTo = wFunc == FO_DELETE ? nullptr : szToList.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_MULTIDESTFILES;
    return pfnShellFileOperation(&op) == 0 && !op.fAnyOperationsAborted;
}

}  // namespace

// ---------------------------------------------------------------------------
// Global-variable table
// ---------------------------------------------------------------------------

int LoadGValInfoFile(const char* szPath)
{
    int bLoaded = LoadTableFile(GValInfoTable, szPath);
    ResizeTable(GValInfoTable, GVALINFO_NUM);
    return bLoaded;
}

// ---------------------------------------------------------------------------
// Project load
// ---------------------------------------------------------------------------

int LoadProject(int bIgnoreFailures)
{
    int bComplete = 1;
    for (const PROJECT_STEP& step : ProjectSteps) {
        // A newer file that an earlier step refused and got over must not
        // name the reason of this step's failure.
        bFileTooNew = 0;
        if (step.pfnLoad(PathOf(step.nPath)))
            continue;
        if (step.nKind == STEP_NEVER_FATAL) {
            NoteUnreadProjectFile(PathOf(step.nPath));
            continue;
        }
        if (step.nKind == STEP_FATAL)
            ReportLoadFailure(PathOf(step.nPath));
        bComplete = 0;
        if (!bIgnoreFailures)
            return 0;
    }
    if (!LoadEditorPictures())
        return 0;
    ComposeEditorPictures();
    bStageOpen = 0;
    szStagePath.clear();
    return bComplete;
}

// ---------------------------------------------------------------------------
// Files the load went on without
// ---------------------------------------------------------------------------

namespace {

std::vector<UNREAD_PROJECT_FILE>& UnreadProjectFiles()
{
    static std::vector<UNREAD_PROJECT_FILE> s_vFiles;
    return s_vFiles;
}

}  // namespace

void NoteUnreadProjectFile(const char* szPath)
{
    UNREAD_PROJECT_FILE file{szPath, std::string()};
    if (!KeepUnreadFile(szPath, file.szKept))
        return;
    for (const UNREAD_PROJECT_FILE& one : UnreadProjectFiles()) {
        if (one.szPath == file.szPath)
            return;
    }
    UnreadProjectFiles().push_back(file);
}

const std::vector<UNREAD_PROJECT_FILE>& GetUnreadProjectFiles() { return UnreadProjectFiles(); }

void ClearUnreadProjectFiles()
{
    UnreadProjectFiles().clear();
    ForgetUnreadFiles();
}

std::string UnreadProjectFilesText()
{
    if (UnreadProjectFiles().empty())
        return std::string();
    std::string szText = "次のファイルを読み込めませんでした。代わりに初期の内容を表示しています。\n"
                         "上書きするときは、元のファイルを → の後の名前で残します。\n";
    // Each path starts a line of its own, its new name the next one.
    for (const UNREAD_PROJECT_FILE& file : UnreadProjectFiles())
        AppendFormat(szText, "\n%s\n　→ %s", file.szPath.c_str(), file.szKept.c_str());
    return szText;
}

// ---------------------------------------------------------------------------
// Project save
// ---------------------------------------------------------------------------

int SaveProjectFiles(std::string& szFailed)
{
    // The files of one project replace the old ones together or not at all.
    cDataFileSet files;
    int bComplete = 1;
    for (const PROJECT_STEP& step : ProjectSteps) {
        // After a failure the others are still written, so that one report names every failed file.
        if (!step.pfnSave(PathOf(step.nPath), szFailed))
            bComplete = 0;
    }
    const int bPlaced = CommitSaveFiles(files, szFailed);
    return bComplete && bPlaced;
}

int CommitSaveFiles(cDataFileSet& files, std::string& szFailed)
{
    if (files.Commit())
        return 1;
    if (!files.UnplacedFile().empty())
        AppendSaveFailure(szFailed, files.UnplacedFile().c_str());
    AppendCommitNotes(szFailed, files);
    return 0;
}

void AppendCommitNotes(std::string& szText, const cDataFileSet& files)
{
    szText += files.FailureReason();
    // The author must know where the old bytes are: nothing else will tell.
    for (const cDataFileSet::OLD_COPY& copy : files.OldCopiesLeft())
        AppendFormat(szText, "%s の元の内容は %s に残っています。\n", copy.szTarget.c_str(), copy.szOldCopy.c_str());
}

void AppendSaveFailure(std::string& szFailed, const char* szPath)
{
    AppendFormat(szFailed, "%s の保存に失敗しました！\n", szPath);
}

void ShowSaveFailure(const char* szPath)
{
    std::string szText;
    AppendSaveFailure(szText, szPath);
    szText += LastSaveFailure();
    szText.pop_back();  // the box's last line has no line end
    ErrorBoxText(szText.c_str());
}

void ReportSaveFailures(const std::string& szFailed)
{
    if (szFailed.empty())
        return;
    // Every file has its own log line, so that a long list is never cut; the
    // box shows them all, also when the log cannot be written: a failed save
    // must say so.
    const std::string szText = szFailed.substr(0, szFailed.size() - 1);  // no line end after the last
    size_t nStart = 0;
    for (size_t nEnd; (nEnd = szText.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
        ReportAndEC("%s", szText.substr(nStart, nEnd - nStart).c_str());
    ReportAndEC("%s", szText.substr(nStart).c_str());
    ErrorBoxText(szText.c_str());
}

int SaveProject()
{
    std::string szFailed;
    if (SaveProjectFiles(szFailed))
        return 1;
    ReportSaveFailures(szFailed);
    return 0;
}

// ---------------------------------------------------------------------------
// Default data
// ---------------------------------------------------------------------------

SHELL_FILE_OPERATION SetShellFileOperation(SHELL_FILE_OPERATION pfnOperation)
{
    SHELL_FILE_OPERATION pfnOld = pfnShellFileOperation;
    pfnShellFileOperation = pfnOperation ? pfnOperation : &CallShellFileOperation;
    return pfnOld;
}

int CreateDefaultDataIfMissing(HWND hOwner, int* lpCreated)
{
    *lpCreated = 0;
    if (IsDirectory(PathOf(PATH_DATA_FOLDER)))
        return 1;
    if (!IsDirectory(PathOf(PATH_DEFAULT_FOLDER))) {
        // Without a word the editor would simply not start.
        ErrorBox("「data」フォルダが存在しません！\n「default」フォルダも見つからないため、デフォルトデータを作成できません。");
        return 0;
    }
    const char* szCopyFailed =
        "デフォルトデータの作成に失敗しました！\n「default」フォルダを「data」フォルダへコピーできませんでした。";
    std::string szFrom, szTo;
    // A file named "data" is in the way, and it is not ours to remove.
    if (!FullFolderPath(PATH_DEFAULT_FOLDER, szFrom) || !FullFolderPath(PATH_DATA_FOLDER, szTo) ||
        Exists(szTo.c_str())) {
        ErrorBox("%s", szCopyFailed);
        return 0;
    }
    if (ShowMessageBoxOwner(hOwner, "データが存在しません！デフォルトデータを作成しますか？\n", "デフォルトデータ作成の確認",
                            MB_YESNO) != IDYES)
        return 0;

    // The shell's word alone is not taken: the folder must be there.
    if (RunShellOperation(hOwner, FO_COPY, szFrom, szTo) && IsDirectory(szTo.c_str())) {
        *lpCreated = 1;
        return 1;
    }
    // "data" did not exist before the copy: whatever is there now is its remains.
    if (Exists(szTo.c_str()))
        RunShellOperation(hOwner, FO_DELETE, szTo, std::string());
    ErrorBox("%s", szCopyFailed);
    return 0;
}
