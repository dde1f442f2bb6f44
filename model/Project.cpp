// Project load in its fixed order, the global-variable table's loader and the default-data copy.
#include "model/Project.h"

#include <shlwapi.h>

#include <cstring>

#include "foundation/DataFile.h"
#include "foundation/DibSurface.h"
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

struct LOAD_STEP
{
    STEP_KIND nKind;
    PROJECT_PATH nPath;
    int (*pfnLoad)(const char* szPath);
};

int LoadDatabaseTables(const char*) { return Database.LoadTables(); }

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

int LoadMoveAITemplates(const char* szPath) { return LoadTableFile(MoveAITemplateTable, szPath); }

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

// The files in loading order; later steps' fix-ups read the tables of earlier ones.
const LOAD_STEP ProjectLoadSteps[] = {
    {STEP_FATAL, PATH_GVALINFO, &LoadGValInfoFile},
    {STEP_SELF_REPORTED, PATH_COMPATI_TYPE, &LoadDatabaseTables},  // the nine files of the database holder
    {STEP_FATAL, PATH_SYSTEM, &LoadSystem},
    {STEP_NEVER_FATAL, PATH_TESTPLAY, &LoadTestPlay},
    {STEP_FATAL, PATH_LAND, &LoadLands},
    {STEP_FATAL, PATH_SKILL, &LoadSkillLists},
    {STEP_FATAL, PATH_CLASS, &LoadClasses},
    {STEP_FATAL, PATH_FRIEND, &LoadFriends},
    {STEP_FATAL, PATH_ENEMY, &LoadEnemies},
    {STEP_NEVER_FATAL, PATH_DEFAULT_STAGE, &LoadWorkingStage},
    {STEP_FATAL, PATH_MOVEAI_TEMPLATE, &LoadMoveAITemplates},
    {STEP_NEVER_FATAL, PATH_EVENT_PLT, &LoadEventPalette},
    {STEP_FATAL, PATH_EVENT_ACTION_PLT, &LoadEventActPalette},
    {STEP_FATAL, PATH_WORLDMAP, &LoadWorldMap},
    {STEP_FATAL, PATH_START_EVENT, &LoadStartEvent},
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

int CallShellFileOperation(SHFILEOPSTRUCTA* lpOp) { return SHFileOperationA(lpOp); }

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
    if (!szOut.empty() && szOut.back() == '\\')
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
    for (const LOAD_STEP& step : ProjectLoadSteps) {
        // A newer file that an earlier step refused and got over must not
        // name the reason of this step's failure.
        bFileTooNew = 0;
        if (step.pfnLoad(PathOf(step.nPath)) || step.nKind == STEP_NEVER_FATAL)
            continue;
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
