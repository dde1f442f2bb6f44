// Benchmark case of one frame of the player's free cursor on the bundled main stage: every map layer, the units, the status window of the ally under the cursor and the land window, drawn through the stand-in.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <vector>

#include "game/battle/UnitCreate.h"
#include "game/bench/Bench.h"
#include "game/core/CharaTexture.h"
#include "game/core/DD.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/core/Input.h"
#include "game/ddstub/DDStub.h"
#include "game/ddstub/FontStub.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

constexpr int ALLY_COUNT = 6;

struct STUB_IMAGE
{
    int nSurface;
    const char* szName;
    int nWidth;
    int nHeight;
};
const STUB_IMAGE StubImages[] = {
    {SD_SYMBOL, "image\\Symbol.*", 512, 256},     {SD_ACCESSORY, "image\\Accessory.*", 256, 256},
    {SD_MAPCHARA, "image\\MapChara.*", 512, 640}, {SD_MAPCHARA_DONE, "image\\MapChara.*", 512, 640},
    {SD_NUMBER_B, "image\\Number_b.*", 80, 8},    {SD_MAPCHIP, "image\\MapChip.*", 256, 2048},
    {SD_EVENT, "image\\Event.*", 512, 1024},       {SD_WORD, "image\\Word.*", 512, 512},
};

// Stops at the first failure and leaves what it has made so far; the caller must then run
// TearDownStandIn.
bool SetUpStandIn()
{
    DDStubReset();
    FontStubClear();
    if (!DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT))
        return false;
    if (!DDCreateSurface(&FixedSurfaces[SD_WINDOW], 640, 480, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0))
        return false;
    for (const STUB_IMAGE& image : StubImages) {
        DDStubAddImage(image.szName, image.nWidth, image.nHeight);
        // This call gives 0 for success, unlike the bool calls around it.
        if (DDCreateSurfaceFromFile(&FixedSurfaces[image.nSurface], image.szName, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0,
                                    0, 0) != 0)
            return false;
    }
    // Records 2c and 2c + 1 belong to class c, so class 3 has 6 and 7; each is one blank 48 x 48
    // frame.
    ClassCharaTextures.assign(2 * ClassTable.size(), DD_SURFACE{});
    for (DD_SURFACE& sd : ClassCharaTextures)
        if (!DDCreateSurface(&sd, 48, 48, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0))
            return false;
    return CreateFonts(Fonts, InitFontDescriptors, FONT_COUNT);
}

void TearDownStandIn()
{
    ReleaseFonts(Fonts, FONT_COUNT);
    DDReleaseSurfaces(ClassCharaTextures);
    ClassCharaTextures.clear();
    DDStubReset();
    DDStubForgetImages();
    FontStubClear();
}

}  // namespace

// options.nRuns must be at least 1, since the closing figures read the first and the last run.
int RunMapCursorFrameCase(const BENCH_OPTIONS& options)
{
    cBenchProject project;
    if (!project.LoadMainStage())
        return 1;
    if (!SetUpStandIn()) {
        TearDownStandIn();
        return 1;
    }
    int nFrames = 0;
    std::vector<double> vecRuns;
    {
        cMapScene scene;
        // The global points at a local scene, so it must be null again before the block ends.
        lpMapScene = &scene;
        scene.Init();
        // The party's allies on the start cells, the cursor on the first.
        std::list<cFriend> allies;
        const cGroupPos& start = Stage.m_vecGroupPos.At(Stage.m_nStartGroup);
        for (const std::pair<int32_t, int32_t>& cell : start.m_vecPos) {
            if (static_cast<int>(allies.size()) >= ALLY_COUNT || scene.UnitAtPoint(cell) != nullptr)
                continue;
            // The size is read before the new ally is added, so six allies take records 1, 2, 3,
            // 1, 2, 3. A std::list never moves its elements, which keeps the scene's pointers to
            // them valid as it grows.
            cFriend& ally = allies.emplace_back(FriendTable.At(1 + allies.size() % 3));
            SetupForGame(ally);
            ally.m_bPlaced = 1;
            scene.SetUnitAt(&ally, cell.first, cell.second);
            scene.m_listAllies.push_back(&ally);
        }
        CurrentParty().m_bShowText = 1;
        CURSOR_CLASS& cursor = GameCursor();
        cursor.ResetMemory();
        const cChara* lpFirst = scene.m_listAllies.empty() ? nullptr : scene.m_listAllies.At(0);
        if (lpFirst)
            scene.SetCursorCell(*cursor.GetCurrent(), lpFirst->m_nMapX, lpFirst->m_nMapY);
        scene.m_nState = 9;
        scene.m_nSubState = 0;
        InputDevices().At(0) = cInputDevice();
        // Emptying the records in each frame keeps them from growing with the number of frames;
        // that work is timed too.
        auto frame = [&] {
            DDStubClearCalls();
            FontStubClear();
            scene.Run();
        };
        // This frame is not timed: it takes first-time work out of the figures and leaves one
        // frame's records to count.
        frame();
        const size_t nCalls = DDStubCalls().size();
        const size_t nGlyphs = FontStubGlyphs().size();
        for (int nRun = 0; nRun < options.nRuns; ++nRun) {
            int nCalls = 0;
            const double dStart = NowMicroseconds();
            double dNow = dStart;
            do {
                frame();
                ++nCalls;
                dNow = NowMicroseconds();
            } while (dNow - dStart < 20000.0);
            vecRuns.push_back((dNow - dStart) / nCalls);
            nFrames += nCalls;
        }
        std::printf("  %zu allies and %zu enemies on the %d x %d stage; state %d step %d; a frame makes %zu drawing"
                    " calls and %zu glyphs\n",
                    scene.m_listAllies.size(), scene.m_listEnemies.size(), Stage.m_nWidth, Stage.m_nHeight,
                    scene.m_nState, scene.m_nSubState, nCalls, nGlyphs);
        lpMapScene = nullptr;
    }
    TearDownStandIn();
    std::sort(vecRuns.begin(), vecRuns.end());
    // Each value is the mean of one run, so best and worst are not single frames. The median of 5
    // runs is index 2, of 4 runs index 1, the lower middle one.
    std::printf("  one frame of the free cursor: median %.3f ms, best %.3f ms, worst %.3f ms (%d frames)\n",
                vecRuns[(vecRuns.size() - 1) / 2] / 1000.0, vecRuns.front() / 1000.0, vecRuns.back() / 1000.0,
                nFrames);
    // The goal is only printed; a slower frame still returns 0.
    std::printf("  goal: < 2 ms a frame\n");
    return 0;
}
