// Entry of the game benchmark: runs the named cases (all when none is named) and prints their figures.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/battle/UnitCreate.h"
#include "game/bench/Bench.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/Stage.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

// Looks up benchmark cases by their command-line names in one table, runs them in turn within this
// process and turns their results into the exit code. main resolves every argument to a pointer
// into the table before the first case starts, so an unknown name ends the program with nothing
// measured. The cases draw on the helpers here: the clock, the median and cBenchProject, whose
// LoadMainStage fills the global project data and Stage.
const std::vector<BENCH_CASE>& BenchCases()
{
    // Static, so the entry pointers main collects stay valid while the cases run.
    static const std::vector<BENCH_CASE> cases = {
        {"startup", "launch of a test play on the bundled project to its first presented frame", &RunStartupCase},
        {"map-range", "movement range and threat area of a unit with move 10 (stand-in drawing)", &RunMapRangeCase},
        {"map-route", "an enemy's route score, distance field and destination, direct and by an approach cell",
         &RunMapRouteCase},
        {"map-freecell", "the nearest free cell on a nearly full map", &RunMapFreeCellCase},
        {"map-enemies", "an enemies' turn: 40 enemies decide and move against 8 allies (no waits, no drawing)",
         &RunMapEnemiesCase},
        {"map-cursor", "one frame of the player's free cursor on the bundled main stage (stand-in drawing)",
         &RunMapCursorFrameCase},
    };
    return cases;
}

double NowMicroseconds()
{
    // The counter's frequency is fixed while the system runs, so one query serves all calls.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Converted to double before scaling, so the product cannot overflow 64 bits; 25 ticks at 10
    // MHz give 2.5.
    return static_cast<double>(now.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

int Median(std::vector<int> vecValues)
{
    if (vecValues.empty())
        return -1;
    std::sort(vecValues.begin(), vecValues.end());
    // Seven values give index 3, four give index 1.
    return vecValues[(vecValues.size() - 1) / 2];
}

namespace {

void Usage()
{
    std::printf("usage: Vantrel2_GameBench [--runs N] [CASE...]\ncases:\n");
    for (const BENCH_CASE& c : BenchCases())
        std::printf("  %-10s %s\n", c.szName, c.szWhat);
}

} // namespace

cBenchProject::cBenchProject(const std::string& strName)
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    // The process id keeps simultaneous benchmark runs apart, strName the projects within one run.
    // GetTempPathA's result already ends in a backslash.
    m_strFolder = std::string(szTemp) + "v2bench_" + std::to_string(GetCurrentProcessId()) + strName;
    m_bReady = GenerateProject(m_strFolder);
}

cBenchProject::~cBenchProject()
{
    TempFolder::RemoveTree(m_strFolder);
}

bool cBenchProject::LoadMainStage() const
{
    if (!m_bReady)
        return false;
    // LoadProject is given no folder, so the project's must be current first.
    CurrentFolder folder;
    if (!folder.Enter(m_strFolder))
        return false;
    EditConfig.SetDefaults();
    if (!LoadProject(0))
        return false;
    InstallGameUnitRules();
    return Stage.LoadFile(MAIN_STAGE_PATH);
}

int main(int argc, char** argv)
{
    BENCH_OPTIONS options;
    std::vector<const BENCH_CASE*> vecRun;
    for (int i = 1; i < argc; ++i) {
        // A trailing --runs without a number falls through to the name lookup and ends in the
        // usage text.
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // Text that is no number reads as 0 and becomes 1; MeasureTurns needs at least one
            // timed run to index its results.
            options.nRuns = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        auto it = std::find_if(BenchCases().begin(), BenchCases().end(),
                               [&](const BENCH_CASE& c) { return std::strcmp(c.szName, argv[i]) == 0; });
        if (it == BenchCases().end()) {
            Usage();
            return 2;
        }
        // A name given twice runs twice.
        vecRun.push_back(&*it);
    }
    if (vecRun.empty()) {
        for (const BENCH_CASE& c : BenchCases())
            vecRun.push_back(&c);
    }
    int nFailed = 0;
    for (const BENCH_CASE* lpCase : vecRun) {
        std::printf("== %s: %s\n", lpCase->szName, lpCase->szWhat);
        // Shows the heading before a long case begins.
        std::fflush(stdout);
        if (lpCase->pfnRun(options) != 0) {
            std::printf("== %s: could not measure\n", lpCase->szName);
            ++nFailed;
        }
        std::fflush(stdout);
    }
    return nFailed ? 1 : 0;
}
