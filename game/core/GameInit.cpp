// The game's start-up and shutdown.
#include "game/core/GameInit.h"

#include <mmsystem.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "foundation/BgmManager.h"
#include "foundation/DataFile.h"
#include "foundation/LateLibrary.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Serial.h"
#include "foundation/WorkAhead.h"
#include "game/core/CharaTexture.h"
#include "game/core/DD.h"
#include "game/core/DisplayReport.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameRecords.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Scene.h"
#include "game/core/StartupTimes.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "model/Land.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/SystemIni.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"

SOUND_TABLE GameSounds;
SOUND_DESC_TABLE GameSoundDescs;

const char* const GameFolders[11] = {"user_data", "data",  "data\\database", "data\\stg",     "data\\random_name", "csv",
                                     "image",     "image\\back", "image\\picture", "wave", "bgm"};

namespace {

// Bits per pixel of the desktop as the window's device context sees it.
int GetDesktopDepth(HWND hWnd)
{
    HDC hdc = GetDC(hWnd);
    const int nDepth = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hWnd, hdc);
    return nDepth;
}

constexpr char TEXTURE_FAILURE_TEXT[] =
    "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。";
constexpr uint32_t DONE_CHARA_COLOR = 0xFF808080;

STARTUP_DATA_HOOK pfnStartupDataHook = nullptr;

// The game's music tables; the music manager keeps pointers into them.
BGM_TABLES g_GameBgmTables;

const char* PathOf(PROJECT_PATH nPath)
{
    return ProjectPathTable[nPath].c_str();
}

bool FailLoad(PROJECT_PATH nPath)
{
    ErrorBox("%s のロードに失敗！", PathOf(nPath));
    return false;
}

// Every record of a table knows its own position.
template <class T>
void NumberTable(VECTOR_CLASS<T>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i].m_nNo = static_cast<int32_t>(i);
}

// Ally and enemy tables: entry 0 has no class, then each unit takes its class values.
template <class T>
void PrepareUnitTable(VECTOR_CLASS<T>& table)
{
    table.At(0).m_nClass = 0;
    NumberTable(table);
    for (T& unit : table)
        unit.ApplyClass(0);
}

bool LoadSkillTable()
{
    if (!LoadTableFile(SkillListTable, PathOf(PATH_SKILL)))
        return false;
    NumberTable(SkillListTable);
    for (cSkillList& list : SkillListTable)
        NumberTable(list.m_vecSkill);
    return true;
}

// The global variables, then the main tables in their order: false with
// the path of the file that could not be read.
bool ReadMainTables(PROJECT_PATH& nFailed)
{
    LoadGValInfoFile(PathOf(PATH_GVALINFO));
    auto fail = [&nFailed](PROJECT_PATH nPath) {
        nFailed = nPath;
        return false;
    };
    if (!LoadTableFile(LandTable, PathOf(PATH_LAND)))
        return fail(PATH_LAND);
    NumberTable(LandTable);
    if (!LoadSkillTable())
        return fail(PATH_SKILL);
    if (!LoadTableFile(ClassTable, PathOf(PATH_CLASS)))
        return fail(PATH_CLASS);
    NumberTable(ClassTable);
    if (!LoadTableFile(FriendTable, PathOf(PATH_FRIEND)))
        return fail(PATH_FRIEND);
    PrepareUnitTable(FriendTable);
    bDatabaseLoaded = 1;
    if (!LoadTableFile(EnemyTable, PathOf(PATH_ENEMY)))
        return fail(PATH_ENEMY);
    PrepareUnitTable(EnemyTable);
    if (!WorldMap.LoadFile(PathOf(PATH_WORLDMAP)))
        return fail(PATH_WORLDMAP);
    // The start event belongs to no stage: its references are not cut to one.
    cOutsideStageScope outside;
    if (!StartEvent.LoadFile(PathOf(PATH_START_EVENT)))
        return fail(PATH_START_EVENT);
    return true;
}

// The main tables of a big project take as long to read as the start-up's
// pictures take to load: they are read on a worker meanwhile. Every data
// file read on the main thread waits for it first (the data version read
// last is the process's), and a failure is told where the tables were read
// before.
class cMainTablesAhead
{
public:
    void Start()
    {
        m_bRead = false;
        m_Worker.Start([this] { m_bRead = ReadMainTables(m_nFailed); });
    }
    void Wait() { m_Worker.Wait(); }
    // After Wait: true when every table was read; otherwise the failure is told.
    bool Result() const { return m_bRead || FailLoad(m_nFailed); }

private:
    cWorkAhead m_Worker;
    bool m_bRead = false;
    PROJECT_PATH m_nFailed = PATH_LAND;
};

void LoadTestPlaySettings()
{
    if (!TestPlay.LoadFile(PathOf(PATH_TESTPLAY)))
        TestPlay.SetDefaults();
}

// A window (not full screen) takes the place saved in Window.dat, read
// before (GameWindowInfo); a resizable one also its size.
void PlaceSavedWindow(int& nCmdShow)
{
    const cWindowInfo& info = GameWindowInfo();
    ViewMain.MoveTo(info.m_nX, info.m_nY);
    if (IniSettings.WindowMode == 2)
        ViewMain.ResizeClient(info.m_nWidth, info.m_nHeight);
    if (info.m_bMaximized)
        nCmdShow = SW_SHOWMAXIMIZED;
}

void CreateGameFonts()
{
    const std::string& strFace = FontNames[static_cast<size_t>(System.m_nFont) < std::size(FontNames)
                                               ? System.m_nFont
                                               : SYSTEM_FONT_MS_PGOTHIC];
    for (FONT_DESCRIPTOR& desc : InitFontDescriptors)
        std::snprintf(desc.szFaceName, sizeof(desc.szFaceName), "%s", strFace.c_str());
    CreateFonts(Fonts, InitFontDescriptors, FONT_COUNT);
    Fonts[FONT_TEXT].m_bCenter = System.m_bEvenSpacing;
}

// The pictures decoded on worker threads while the device is made: the
// start-up's, then the title's, in the order they are loaded.
const std::vector<int>& PicturesAhead()
{
    static const std::vector<int> vList = [] {
        std::vector<int> v(std::begin(StartupSurfaceList), std::end(StartupSurfaceList));
        v.insert(v.end(), std::begin(TitleSurfaceList), std::end(TitleSurfaceList));
        return v;
    }();
    return vList;
}

// The sound device and every sound effect are made on a worker while the
// graphics device and the textures are (their report lines held back), at
// full volume: the options are read later, in their place.
void BeginSounds(HWND hWnd)
{
    BuildSoundDescs(GameSoundDescs, 0);
    GameSounds.clear();
    GameSounds.resize(GameSoundDescs.size());
    DS_BeginInit(hWnd, 22050, 8, 1, &GameSounds, &GameSoundDescs, 0);
}

// The sounds' step: a device that failed ends the start-up here, as ever;
// the report lines of the sounds come here, and the option's volume.
bool EndSounds()
{
    if (!DS_EndInit()) {
        ECSP("DS_Init失敗！");
        return false;
    }
    SetSoundTableVolume(GameOption().GetVolumeLevel());
    return true;
}

} // namespace

void BuildSoundDescs(SOUND_DESC_TABLE& descs, int nVolume)
{
    const size_t nDatabase = Database.m_vecSound.size();
    descs.clear();
    descs.resize(std::max<size_t>(SYSTEM_SOUND_NUM, SYSTEM_SOUND_NUM - 1 + nDatabase));
    for (int i = 0; i < SYSTEM_SOUND_NUM; ++i)
        std::snprintf(descs[i].szFileName, sizeof(descs[i].szFileName), "%s", System.m_vecSe.At(i).c_str());
    // Database sound 0 is the empty entry and has no descriptor of its own.
    for (size_t i = 1; i < nDatabase; ++i) {
        SOUND_DESC& desc = descs[SYSTEM_SOUND_NUM - 1 + i];
        std::snprintf(desc.szFileName, sizeof(desc.szFileName), "%s", Database.m_vecSound[i].m_szPath.c_str());
    }
    for (SOUND_DESC& desc : descs) {
        desc.nRingSize = 1;
        desc.nVolume = nVolume;
    }
}

void InitGameBgm()
{
    g_GameBgmTables = MakeGameBgmTables();
    g_BgmManager.Init(2, g_GameBgmTables.vOgg.data(), g_GameBgmTables.vMidi.data(), BGM_SLOT_NUM,
                      IniSettings.Midi_DirectMusic);
}

bool InitGame(int nCmdShow)
{
    timeBeginPeriod(1);
    std::srand(timeGetTime());
    nDataVersion = 262;
    bNormalizeOnLoad = 1;
    bFileTooNew = 0;
    // A save the editor did not end is finished before the game reads a mixed
    // database; while it cannot be, nothing is read (the player retries or ends).
    if (!RecoverDataFileSetAtStart(ViewMain.m_hWnd))
        return false;

    if (!PathIsDirectoryA(PathOf(PATH_DATA_FOLDER))) {
        ReportAndShow("データ（「data」フォルダ）が存在しません！ゲームを中止します。");
        return false;
    }
    for (const char* szFolder : GameFolders)
        CreateDirectoryA(szFolder, nullptr);
    if (bTestPlay)
        LoadTestPlaySettings();
    if (!Database.LoadTables())
        return false;
    if (!System.LoadFile(PathOf(PATH_SYSTEM)))
        return FailLoad(PATH_SYSTEM);

    HWND hWnd = ViewMain.m_hWnd;
    LoadSystemIni("System.ini", IniSettings, System.m_vecIni, true);
    DeriveFrameValues(IniSettings, ScreenValues);
    SceneManager.TakeFrameValues();
    SetInputRepeatFromFrameRate(ScreenValues.nFrameRate);
    const int nDesktopDepth = GetDesktopDepth(hWnd);
    if (!SetupColourDepth(IniSettings, ScreenValues, nDesktopDepth)) {
        // The box has been shown; the report log keeps the settings that led to it.
        ReportAndEC("画面の設定で起動できません。(WindowMode = %d, Color = %d, 画面の色数 = %d)",
                    static_cast<int>(IniSettings.WindowMode), static_cast<int>(IniSettings.Color), nDesktopDepth);
        return false;
    }
    if (IniSettings.WindowMode == 2)
        ViewMain.AddStyle(WS_THICKFRAME);

    MarkStartup(STARTUP_DATA);
    // Window.dat is read now: the main tables are read on a worker from here
    // on, and no other data file is read meanwhile.
    const bool bWindowSaved = IniSettings.WindowMode != 0 && GameWindowInfo().LoadWindowFile(WINDOW_PATH);
    cMainTablesAhead tables;
    tables.Start();
    // The system's description for the report is asked once frames are
    // shown: asked beside the device or the textures, it slowed them by as
    // much as it took.
    DeferDisplayReport();
    // The pictures are decoded, and keyed, on their own threads while the device is made.
    DDPrefetchPictures(ImagePathTable, PicturesAhead().data(), static_cast<int>(PicturesAhead().size()),
                       DDKeyColorOf(System.m_byTransR, System.m_byTransG, System.m_byTransB));
    BeginSounds(hWnd);
    // The common controls' library is loaded here, not at the launch (LateLibrary.h).
    if (const auto pfnInitCommonControls = LateProc<void(WINAPI*)()>("comctl32.dll", "InitCommonControls"))
        pfnInitCommonControls();
    ViewMain.SetCreateParams(0, nullptr, nullptr);
    hRequestWnd = hWnd;
    if (!DDInit(hWnd, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, ScreenValues.nColorDepth, ScreenValues.bWindowed,
                IniSettings.VSync, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT)) {
        ECSP("DDInit失敗");
        return false;
    }
    MarkStartup(STARTUP_DEVICE);
    DDSetFailureText(TEXTURE_FAILURE_TEXT);
    LinkCharaSurfacePairs();
    if (bWindowSaved)
        PlaceSavedWindow(nCmdShow);
    ShowWindow(hWnd, nCmdShow);
    MarkStartup(STARTUP_SHOWN);
    // The joystick driver loads beside the textures: beside the device or
    // the window's first showing, which load libraries too, it slowed them
    // (the loader takes one library at a time).
    BeginJoystickWarmUp();

    ReportDisplayMode(1);
    DDSetTransmit(System.m_byTransR, System.m_byTransG, System.m_byTransB);
    // The title's pictures are still being decoded: the title takes them.
    if (!DDReloadSurfaces(FixedSurfaces, StartupSurfaceList, STARTUP_SURFACE_COUNT))
        return false;
    ApplyWindowColor(CurrentWindowColor());
    DD_SURFACE& sdMapChara = FixedSurfaces[SD_MAPCHARA];
    DDBltEx(&FixedSurfaces[SD_MAPCHARA_DONE], 0, 0, sdMapChara.nWidth, sdMapChara.nHeight, &sdMapChara, 0, 0, 0,
            DD_EFFECT{DONE_CHARA_COLOR, DD_DEFAULT_RENDERSTATE});
    MarkStartup(STARTUP_IMAGES);
    CreateGameFonts();
    MarkStartup(STARTUP_FONTS);
    tables.Wait();

    // A missing or damaged Option.dat leaves music on and volume step 7.
    GameOption().LoadOptionFile(OPTION_PATH);
    if (!ScreenValues.bWindowed)
        IniSettings.Midi_DirectMusic = 0;
    if (GameOption().m_bBgm)
        InitGameBgm();
    MarkStartup(STARTUP_MUSIC);
    if (!EndSounds())
        return false;
    MarkStartup(STARTUP_SOUNDS);
    // A missing or damaged KeyConfig.dat gives the default keys.
    InitInputDevices(KEYCONFIG_PATH);
    if (!tables.Result())
        return false;
    if (pfnStartupDataHook)
        pfnStartupDataHook();
    MarkStartup(STARTUP_TABLES);
    ResetSaveFileInfoTable();
    DeferClassCharaTextures();
    SetWindowTextA(hWnd, System.m_szGameName.c_str());
    MarkStartup(STARTUP_READY);
    return true;
}

void SetStartupDataHook(STARTUP_DATA_HOOK pfnHook)
{
    pfnStartupDataHook = pfnHook;
}

void UnInitGame()
{
    timeEndPeriod(1);
    ReleaseAllSoundData();
    GameSounds.clear();
    g_BgmManager.Release();
    SceneManager.DeleteAll();
    ReleaseClassCharaTextures();
    ReleaseFonts(Fonts, FONT_COUNT);
    DDEndPrefetch();
    DDUnInit();
    EndDisplayReport();
}
