// Benchmark case "startup": test plays of the bundled project, timed from the launch to the first presented frame, phase by phase, beside a bare Direct3D 9 window started the same way (cleared, and with one picture drawn), and test plays of the project made big.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/bench/Bench.h"
#include "game/bench/GameRunner.h"
#include "game/core/StartupTimes.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/EditConfig.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "test_support/TestFiles.h"

namespace {

constexpr DWORD FIRST_FRAME_TIMEOUT_MS = 120000;
constexpr DWORD CLOSE_TIMEOUT_MS = 30000;

const char* const MarkNames[STARTUP_MARK_NUM] = {
    "process start to WinMain", "window created", "tables and System.dat", "Direct3D device",
    "window shown",             "start-up images", "fonts",                "music manager",
    "sound effects",            "keys and main tables", "start-up done",   "first frame presented",
};

// One run: the marks of the started process, or false.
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

// The marks of every run of one program, mark by mark.
struct STARTUP_SERIES
{
    std::vector<std::vector<int>> vecMarks = std::vector<std::vector<int>>(STARTUP_MARK_NUM);
    std::vector<int> vecRounds;  // the round of each run kept

    int Runs() const { return static_cast<int>(vecMarks[STARTUP_FIRST_FRAME].size()); }
    int MedianAt(int nMark) const { return Median(vecMarks[nMark]); }
    // The first frame of the given round; -1 when that run gave none.
    int FirstFrameOf(int nRound) const
    {
        for (size_t i = 0; i < vecRounds.size(); ++i) {
            if (vecRounds[i] == nRound)
                return vecMarks[STARTUP_FIRST_FRAME][i];
        }
        return -1;
    }
};

// The median of the rounds' own ratios, game to bare window: two programs
// launched one after the other share the machine's state of the moment,
// which moves the figures of whole runs by tens of milliseconds.
double MedianRoundRatio(const STARTUP_SERIES& game, const STARTUP_SERIES& bare, int nRounds)
{
    std::vector<double> vecRatios;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        const int nGame = game.FirstFrameOf(nRound);
        const int nBare = bare.FirstFrameOf(nRound);
        if (nGame > 0 && nBare > 0)
            vecRatios.push_back(static_cast<double>(nGame) / nBare);
    }
    if (vecRatios.empty())
        return 0.0;
    std::sort(vecRatios.begin(), vecRatios.end());
    const size_t n = vecRatios.size();
    return n % 2 ? vecRatios[n / 2] : (vecRatios[n / 2 - 1] + vecRatios[n / 2]) / 2;
}

// One run of the program into its series; prints its first frame or why there was none.
void RunInto(cGameRunner& runner, const char* szWhat, const std::string& strExe, const std::string& strFolder,
             int nRun, STARTUP_SERIES& series)
{
    STARTUP_TIMES times = {};
    if (!RunOnce(runner, strExe, strFolder, times)) {
        std::printf("run %d, %s: no first frame (%s)\n", nRun, szWhat,
                    runner.BoxTexts().empty() ? "no box" : runner.BoxTexts()[0].c_str());
    } else {
        for (int i = 0; i < STARTUP_MARK_NUM; ++i)
            series.vecMarks[i].push_back(times.anMs[i]);
        series.vecRounds.push_back(nRun);
        std::printf("run %d, %s: first frame %d ms after launch\n", nRun, szWhat, times.anMs[STARTUP_FIRST_FRAME]);
    }
    std::fflush(stdout);
}

// Copies of the table's own records, in turn, until it holds nCount.
template <class T>
void GrowFromOwn(VECTOR_CLASS<T>& table, size_t nCount)
{
    const size_t nOwn = table.size();
    if (nOwn == 0)
        return;
    table.reserve(nCount);
    while (table.size() < nCount)
        table.push_back(table[table.size() % nOwn]);
    for (size_t i = 0; i < table.size(); ++i)
        table[i].m_nNo = static_cast<int32_t>(i);
}

// The bundled project in szFolder made big from its own records, as an
// author's project grows: 1,000 skills in ten lists, and 501 classes,
// allies and enemies.
bool MakeBigProject(const std::string& strFolder)
{
    CurrentFolder folder;
    if (!folder.Enter(strFolder))
        return false;
    EditConfig.SetDefaults();
    if (!LoadProject(0))
        return false;
    GrowFromOwn(SkillListTable, 10);
    for (cSkillList& list : SkillListTable)
        GrowFromOwn(list.m_vecSkill, 101);
    GrowFromOwn(ClassTable, 501);
    GrowFromOwn(FriendTable, 501);
    GrowFromOwn(EnemyTable, 501);
    return SaveProject() == 1;
}

} // namespace

int RunStartupCase(const BENCH_OPTIONS& options)
{
    cBenchProject project;
    if (!project.IsReady()) {
        std::printf("the bundled project could not be written\n");
        return 1;
    }
    cBenchProject big("_big");
    if (!big.IsReady() || !MakeBigProject(big.Folder())) {
        std::printf("the big project could not be written\n");
        return 1;
    }
    const std::string strGame = ExeFolder() + "Vantrel2_Game.exe";
    const std::string strBare = ExeFolder() + "Vantrel2_BareWindow.exe";
    cGameRunner runner;
    STARTUP_SERIES game, bare, picture, bigGame;
    // Runs alternate, each round in turn starting with the next program, so
    // that all see the same load and none always finds the files warm. The
    // bare window also runs with one picture drawn on its first frame.
    for (int nRun = 0; nRun < options.nRuns; ++nRun) {
        for (int nTurn = 0; nTurn < 4; ++nTurn) {
            switch ((nRun + nTurn) % 4) {
            case 0: RunInto(runner, "bare window", strBare, project.Folder(), nRun, bare); break;
            case 1: RunInto(runner, "game", strGame, project.Folder(), nRun, game); break;
            case 2: RunInto(runner, "game on the big project", strGame, big.Folder(), nRun, bigGame); break;
            default:
                SetEnvironmentVariableA("V2_BARE_PICTURE", "1");
                RunInto(runner, "bare window with a picture", strBare, project.Folder(), nRun, picture);
                SetEnvironmentVariableA("V2_BARE_PICTURE", nullptr);
                break;
            }
        }
    }
    if (game.Runs() == 0 || bare.Runs() == 0 || picture.Runs() == 0 || bigGame.Runs() == 0)
        return 1;
    std::printf("game, median of %d runs, ms after launch and the phase that ends there:\n", game.Runs());
    int nPrev = 0;
    for (int i = 0; i < STARTUP_MARK_NUM; ++i) {
        const int nAt = game.MedianAt(i);
        std::printf("  %-26s at %5d  (+%d)\n", MarkNames[i], nAt, nAt - nPrev);
        nPrev = nAt;
    }
    const int nGame = game.MedianAt(STARTUP_FIRST_FRAME);
    const int nBare = bare.MedianAt(STARTUP_FIRST_FRAME);
    std::printf("bare Direct3D 9 window, median of %d runs: WinMain at %d, window at %d, device at %d, "
                "first frame at %d\n",
                bare.Runs(), bare.MedianAt(STARTUP_ENTRY), bare.MedianAt(STARTUP_WINDOW),
                bare.MedianAt(STARTUP_DEVICE), nBare);
    const int nPicture = picture.MedianAt(STARTUP_FIRST_FRAME);
    std::printf("bare window with one picture drawn, median of %d runs: device at %d, first frame at %d\n",
                picture.Runs(), picture.MedianAt(STARTUP_DEVICE), nPicture);
    std::printf("launch to first presented frame (median): game %d ms, bare window %d ms, ratio %.2f\n", nGame,
                nBare, nBare > 0 ? static_cast<double>(nGame) / nBare : 0.0);
    std::printf("against the bare window with one picture: %d ms, ratio %.2f\n", nPicture,
                nPicture > 0 ? static_cast<double>(nGame) / nPicture : 0.0);
    std::printf("median of each round's own ratio (game and bare window launched in turn): %.2f\n",
                MedianRoundRatio(game, bare, options.nRuns));
    std::printf("game on the big project, median of %d runs, ms after launch and the phase that ends there:\n",
                bigGame.Runs());
    nPrev = 0;
    for (int i = 0; i < STARTUP_MARK_NUM; ++i) {
        const int nAt = bigGame.MedianAt(i);
        std::printf("  %-26s at %5d  (+%d)\n", MarkNames[i], nAt, nAt - nPrev);
        nPrev = nAt;
    }
    const int nBig = bigGame.MedianAt(STARTUP_FIRST_FRAME);
    std::printf("first frame on the big project: %d ms, %.2f times the bundled project's; median of each round's "
                "own ratio %.2f\n",
                nBig, nGame > 0 ? static_cast<double>(nBig) / nGame : 0.0,
                MedianRoundRatio(bigGame, game, options.nRuns));
    return 0;
}
