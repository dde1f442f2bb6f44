// Benchmark cases of the map's walks: movement range with threat area, an enemy's route set and the nearest-free-cell search, on open and on the largest stages.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/bench/Bench.h"
#include "game/core/DD.h"
#include "game/ddstub/DDStub.h"
#include "game/map/MapScene.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/MapGrid.h"

namespace {

constexpr int LAND_PLAIN = 0;
constexpr int LAND_FOREST = 1;
constexpr int LAND_ROCK = 2;
constexpr int CLASS_WALKER = 1;

// The median over the runs of the mean time of one call, in microseconds;
// each run repeats the call until at least 20 ms have passed.
double MedianMicroseconds(const BENCH_OPTIONS& options, const std::function<void()>& call)
{
    std::vector<double> vecRuns;
    call();  // warm the layers and scratch
    for (int nRun = 0; nRun < options.nRuns; ++nRun) {
        int nCalls = 0;
        double dStart = NowMicroseconds();
        double dNow = dStart;
        do {
            call();
            ++nCalls;
            dNow = NowMicroseconds();
        } while (dNow - dStart < 20000.0);
        vecRuns.push_back((dNow - dStart) / nCalls);
    }
    std::sort(vecRuns.begin(), vecRuns.end());
    return vecRuns[(vecRuns.size() - 1) / 2];
}

// The tables the map reads, a stage of the size, open plain with a forest
// every seventh cell, and the stand-in of the graphics calls.
class cBenchMap
{
public:
    cBenchMap(int nWidth, int nHeight)
    {
        DDStubReset();
        DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT);
        LandTable.assign(3, cLand());
        LandTable.At(LAND_FOREST).m_nMoveCost = 2;
        LandTable.At(LAND_ROCK).m_bNoMove = 1;
        ClassTable.assign(2, cClass());
        ClassTable.At(CLASS_WALKER).m_nMove = 10;
        ClassTable.At(CLASS_WALKER).m_bFly = 0;
        Stage.Resize(nWidth, nHeight);
        Stage.ClearLayer();
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                if ((x * 3 + y * 5) % 7 == 0)
                    Stage.Chip(x, y) = LAND_FOREST;
        m_Scene.SizeCellLayers();
        m_Unit.m_nClass = CLASS_WALKER;
        m_Unit.m_nSide = 1;
        m_Unit.m_bPlaced = 1;
    }
    ~cBenchMap() { DDStubReset(); }

    void Put(cChara& unit, int x, int y)
    {
        unit.m_nMapX = x;
        unit.m_nMapY = y;
        m_Scene.m_vecCellUnit.At(MapCellIndex(x, y)) = &unit;
    }
    // A ring of rock around (x, y) at the given distance on each axis: the
    // cells inside cannot be reached from outside.
    void WallAround(int x, int y, int nRadius)
    {
        for (int d = -nRadius; d <= nRadius; ++d) {
            Stage.Chip(x + d, y - nRadius) = LAND_ROCK;
            Stage.Chip(x + d, y + nRadius) = LAND_ROCK;
            Stage.Chip(x - nRadius, y + d) = LAND_ROCK;
            Stage.Chip(x + nRadius, y + d) = LAND_ROCK;
        }
    }

    cMapScene m_Scene;
    cChara m_Unit;
};

// The tables and the stage are the program's own holders; put them back.
struct HOLDERS
{
    VECTOR_CLASS<cLand> lands = LandTable;
    VECTOR_CLASS<cClass> classes = ClassTable;
    cStage stage = Stage;
    ~HOLDERS()
    {
        LandTable = lands;
        ClassTable = classes;
        Stage = stage;
    }
};

double RangeAndThreat(const BENCH_OPTIONS& options, int nSide)
{
    cBenchMap map(nSide, nSide);
    int c = nSide / 2;
    map.Put(map.m_Unit, c, c);
    return MedianMicroseconds(options, [&] {
        map.m_Scene.CalcMoveRange(&map.m_Unit, c, c);
        map.m_Scene.CalcThreatArea(&map.m_Unit, c, c);
    });
}

struct ROUTE_FIGURES
{
    double dScore = 0;
    double dField = 0;
    double dDest = 0;
    int32_t nScore = 0;
};

// An enemy at (x, y) heads for a unit nDistance cells to its right; with
// bApproach that unit stands inside a ring of rock.
ROUTE_FIGURES RouteSet(const BENCH_OPTIONS& options, int nSide, int nDistance, bool bApproach)
{
    cBenchMap map(nSide, nSide);
    int y = nSide / 2;
    int x = (nSide - nDistance) / 2;
    int tx = x + nDistance;
    cChara target;
    target.m_nSide = 0;
    target.m_bPlaced = 1;
    map.Put(map.m_Unit, x, y);
    map.Put(target, tx, y);
    if (bApproach)
        map.WallAround(tx, y, 3);
    cMapScene& scene = map.m_Scene;
    scene.CalcMoveRange(&map.m_Unit, x, y);
    ROUTE_FIGURES figures;
    int32_t ax = 0, ay = 0;
    figures.dScore = MedianMicroseconds(options, [&] { figures.nScore = scene.RouteScore(&map.m_Unit, tx, y, x, y, &ax, &ay); });
    // Each field as the first toward its target: the scene keeps fields asked
    // for again, which the enemies' turn (map-enemies) measures.
    figures.dField = MedianMicroseconds(options, [&] {
        scene.DropKeptFills();
        scene.CalcDistanceField(&map.m_Unit, x, y, tx, y);
    });
    figures.dDest = MedianMicroseconds(options, [&] { scene.CalcDestination(&map.m_Unit, x, y, tx, y); });
    return figures;
}

// Every cell held but a few in the far corner; the search starts in the middle.
double FreeCell(const BENCH_OPTIONS& options, int nSide)
{
    cBenchMap map(nSide, nSide);
    for (cChara*& lpCell : map.m_Scene.m_vecCellUnit)
        lpCell = &map.m_Unit;
    for (int k = 0; k < 3; ++k)
        map.m_Scene.m_vecCellUnit.At(MapCellIndex(nSide - 1 - k, nSide - 1)) = nullptr;
    cChara newcomer;
    int c = nSide / 2;
    return MedianMicroseconds(options, [&] {
        map.m_Scene.PlaceUnit(&newcomer, c, c, 0);
        map.m_Scene.m_vecCellUnit.At(MapCellIndex(newcomer.m_nMapX, newcomer.m_nMapY)) = nullptr;
    });
}

void PrintRoute(const char* szWhat, const ROUTE_FIGURES& f)
{
    std::printf("  %-44s score %9.1f us  field %9.1f us  destination %7.1f us  set %9.1f us  (score %d)\n", szWhat,
                f.dScore, f.dField, f.dDest, f.dScore + f.dField + f.dDest, f.nScore);
}

}  // namespace

int RunMapRangeCase(const BENCH_OPTIONS& options)
{
    HOLDERS holders;
    double dSmall = RangeAndThreat(options, 100);
    double dLarge = RangeAndThreat(options, MAX_GRID_SIDE);
    std::printf("  range + threat, move 10, 100 x 100:    %8.2f us (goal < 20)\n", dSmall);
    std::printf("  range + threat, move 10, 1024 x 1024:  %8.2f us (goal <= 2 x 100 x 100: %.2f)\n", dLarge,
                2 * dSmall);
    return 0;
}

int RunMapRouteCase(const BENCH_OPTIONS& options)
{
    HOLDERS holders;
    PrintRoute("100 x 100, target 50 cells away", RouteSet(options, 100, 50, false));
    PrintRoute("100 x 100, target 50 cells away, approach", RouteSet(options, 100, 50, true));
    PrintRoute("1024 x 1024, target 1000 cells away", RouteSet(options, MAX_GRID_SIDE, 1000, false));
    PrintRoute("1024 x 1024, target 1000 cells away, approach", RouteSet(options, MAX_GRID_SIDE, 1000, true));
    std::printf("  goals: a set on 100 x 100 < 500 us; a field on 1024 x 1024 < 100000 us\n");
    return 0;
}

int RunMapFreeCellCase(const BENCH_OPTIONS& options)
{
    HOLDERS holders;
    std::printf("  nearest free cell, 100 x 100, 3 free cells in a corner: %10.1f us\n", FreeCell(options, 100));
    std::printf("  nearest free cell, 300 x 300, 3 free cells in a corner: %10.1f us\n", FreeCell(options, 300));
    std::printf("  nearest free cell, 1024 x 1024, 3 free cells in a corner: %8.1f us\n", FreeCell(options, MAX_GRID_SIDE));
    return 0;
}
