// Benchmark case "startup": test plays of the bundled project, timed from the launch to the first presented frame, phase by phase.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "game/bench/Bench.h"
#include "game/bench/GameRunner.h"
#include "game/core/StartupTimes.h"

namespace {

constexpr DWORD FIRST_FRAME_TIMEOUT_MS = 120000;
constexpr DWORD CLOSE_TIMEOUT_MS = 30000;

const char* const MarkNames[STARTUP_MARK_NUM] = {
    "process start to WinMain", "window created", "tables and System.dat", "Direct3D device",
    "window shown",             "start-up images", "fonts",                "music manager",
    "sound effects",            "keys and main tables", "class textures",  "first frame presented",
};

// One run: the marks of the game process, or false.
bool RunOnce(cGameRunner& runner, const std::string& strExe, const std::string& strFolder, STARTUP_TIMES& times)
{
    if (!runner.Start(strExe, strFolder))
        return false;
    runner.PumpUntil([&] { return runner.FirstFrameShown() || runner.Exited(); }, FIRST_FRAME_TIMEOUT_MS);
    const bool bOk = runner.FirstFrameShown(&times);
    if (runner.GameWindow())
        PostMessageA(runner.GameWindow(), WM_CLOSE, 0, 0);
    runner.PumpUntil([&] { return runner.Exited(); }, CLOSE_TIMEOUT_MS);
    runner.Finish();
    return bOk;
}

} // namespace

int RunStartupCase(const BENCH_OPTIONS& options)
{
    cBenchProject project;
    if (!project.IsReady()) {
        std::printf("the bundled project could not be written\n");
        return 1;
    }
    const std::string strExe = ProgramFolder() + "Vantrel2_Game.exe";
    cGameRunner runner;
    std::vector<std::vector<int>> vecMarks(STARTUP_MARK_NUM);
    int nDone = 0;
    for (int nRun = 0; nRun < options.nRuns; ++nRun) {
        STARTUP_TIMES times = {};
        if (!RunOnce(runner, strExe, project.Folder(), times)) {
            std::printf("run %d: no first frame (%s)\n", nRun, runner.BoxTexts().empty() ? "no box"
                                                                                       : runner.BoxTexts()[0].c_str());
            continue;
        }
        ++nDone;
        for (int i = 0; i < STARTUP_MARK_NUM; ++i)
            vecMarks[i].push_back(times.anMs[i]);
        std::printf("run %d: first frame %d ms after launch\n", nRun, times.anMs[STARTUP_FIRST_FRAME]);
        std::fflush(stdout);
    }
    if (nDone == 0)
        return 1;
    std::printf("median of %d runs, ms after launch and the phase that ends there:\n", nDone);
    int nPrev = 0;
    for (int i = 0; i < STARTUP_MARK_NUM; ++i) {
        const int nAt = Median(vecMarks[i]);
        std::printf("  %-26s at %5d  (+%d)\n", MarkNames[i], nAt, nAt - nPrev);
        nPrev = nAt;
    }
    std::printf("launch to first presented frame: %d ms (median)\n", Median(vecMarks[STARTUP_FIRST_FRAME]));
    return 0;
}
