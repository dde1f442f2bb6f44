// The editor's benchmark program: loads a project folder as the editor does and times the registered cases.
//   Vantrel2_EditorBench.exe PROJECT_FOLDER [NAME_PART]
#include "editor/bench/EditorBench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/MessageBox.h"
#include "model/Project.h"

namespace {

// The map is a local static so that it exists at the first call: cases register from static
// objects in several source files, whose order of construction is not fixed.
std::map<std::string, EDITOR_BENCH_CASE_FN>& Cases()
{
    static std::map<std::string, EDITOR_BENCH_CASE_FN> s_Cases;
    return s_Cases;
}

double Seconds()
{
    static LARGE_INTEGER s_Freq{};
    if (!s_Freq.QuadPart)
        QueryPerformanceFrequency(&s_Freq);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(s_Freq.QuadPart);
}

// A box would wait for a click nobody gives: its text goes to the error output.
int PrintBox(HWND, const char* szText, const char* szCaption, UINT)
{
    // A null caption or text must not reach %s. IDOK lets the caller go on as if the button had
    // been pressed.
    std::fprintf(stderr, "[%s] %s\n", szCaption ? szCaption : "", szText ? szText : "");
    return IDOK;
}

}  // namespace

EDITOR_BENCH_CASE::EDITOR_BENCH_CASE(const char* szName, EDITOR_BENCH_CASE_FN pfnRun)
{
    // A second case of the same name would replace the first.
    Cases()[szName] = pfnRun;
}

// Each round is timed as a whole, so steps too short for one reading still add up. fn runs three
// times nRepeat in all, and nRepeat must be at least 1, as the round is divided by it.
void EDITOR_BENCH::Measure(const char* szWhat, int nRepeat, const std::function<void()>& fn)
{
    constexpr int ROUNDS = 3;
    double dBest = 1e30;
    double dTotal = 0;
    for (int r = 0; r < ROUNDS; ++r) {
        const double dStart = Seconds();
        for (int i = 0; i < nRepeat; ++i)
            fn();
        const double dRound = Seconds() - dStart;
        dBest = std::min(dBest, dRound);
        dTotal += dRound;
    }
    // Turns a round's seconds into milliseconds per run: 0.5 s for 10 runs gives 0.5 * 100 = 50
    // ms.
    const double dPer = 1000.0 / nRepeat;
    std::printf("  %-46s %6d x  best %9.4f ms  mean %9.4f ms\n", szWhat, nRepeat, dBest * dPer,
                dTotal / ROUNDS * dPer);
    std::fflush(stdout);
}

// Reads the clock around every single run, which is what leaves room for fnBefore between runs,
// untimed.
double EDITOR_BENCH::MeasureRuns(const char* szWhat, int nRuns, const std::function<void()>& fn,
                                 const std::function<void()>& fnBefore)
{
    std::vector<double> vRun;
    for (int i = 0; i < nRuns; ++i) {
        if (fnBefore)
            fnBefore();
        const double dStart = Seconds();
        fn();
        vRun.push_back((Seconds() - dStart) * 1000.0);
    }
    std::sort(vRun.begin(), vRun.end());
    const double dBest = vRun.empty() ? 0.0 : vRun.front();
    // The middle of the sorted runs: index 3 of 7. For an even count it is the upper of the two
    // middle runs, index 2 of 4.
    const double dMedian = vRun.empty() ? 0.0 : vRun[vRun.size() / 2];
    std::printf("  %-46s %6d x  best %9.4f ms  median %9.4f ms\n", szWhat, nRuns, dBest, dMedian);
    std::fflush(stdout);
    return dBest;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: Vantrel2_EditorBench PROJECT_FOLDER [NAME_PART]\n");
        return 2;
    }
    const char* szFilter = argc > 2 ? argv[2] : "";
    // Set before the load, so that a box raised by loading is printed too.
    SetMessageBoxHook(&PrintBox);
    if (!SetCurrentDirectoryA(argv[1])) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    const double dStart = Seconds();
    if (!LoadProject(0)) {
        std::fprintf(stderr, "the project in %s does not load\n", argv[1]);
        return 1;
    }
    std::printf("project %s loaded in %.1f ms\n", argv[1], (Seconds() - dStart) * 1000.0);
    EDITOR_BENCH bench;
    // The project is loaded once for all cases, so tables that one case changes in memory stay
    // changed for the next, unless it loads or resets them.
    for (const auto& [strName, pfnRun] : Cases()) {
        // The match is case-sensitive and may fall anywhere in the name: "graphics" picks both
        // graphics cases.
        if (!std::strstr(strName.c_str(), szFilter))
            continue;
        std::printf("%s\n", strName.c_str());
        pfnRun(bench);
    }
    return 0;
}
