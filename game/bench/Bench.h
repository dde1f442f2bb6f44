// The game benchmark's cases: each measures one thing on demand and prints its figures.
#pragma once

#include <string>
#include <vector>

struct BENCH_OPTIONS
{
    int nRuns = 7;  // repetitions; a case reports the median
};

struct BENCH_CASE
{
    const char* szName;
    const char* szWhat;
    // 0 when the case could measure; its figures go to standard output.
    int (*pfnRun)(const BENCH_OPTIONS& options);
};

// Every case, in the order they run when none is named.
const std::vector<BENCH_CASE>& BenchCases();

// The bundled project written afresh into a scratch folder (removed with the
// object), so that runs never change build\project. Projects of one run
// that are held at once take different names.
class cBenchProject
{
public:
    explicit cBenchProject(const std::string& strName = std::string());
    ~cBenchProject();
    bool IsReady() const { return m_bReady; }
    const std::string& Folder() const { return m_strFolder; }
    // Loads the project's data and its main stage as a test play does; false
    // when the project is missing or any of it fails to load.
    bool LoadMainStage() const;

private:
    std::string m_strFolder;
    bool m_bReady = false;
};

// A steady clock for timing calls, in microseconds.
double NowMicroseconds();

// The median of the values (the lower middle one for an even count); -1 when empty.
int Median(std::vector<int> vecValues);

int RunStartupCase(const BENCH_OPTIONS& options);
// The map's walks (bench_map.cpp).
int RunMapRangeCase(const BENCH_OPTIONS& options);
int RunMapRouteCase(const BENCH_OPTIONS& options);
int RunMapFreeCellCase(const BENCH_OPTIONS& options);
// The enemies' turn (bench_enemies.cpp).
int RunMapEnemiesCase(const BENCH_OPTIONS& options);
// One frame of the player's free cursor (bench_player.cpp).
int RunMapCursorFrameCase(const BENCH_OPTIONS& options);
