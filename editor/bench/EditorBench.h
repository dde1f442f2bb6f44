// The editor's benchmark program: named cases that time pieces of the editor on a real project folder.
#pragma once

#include <functional>

// What a case gets: Measure runs fn nRepeat times and prints the time of
// one run (the best of three rounds, and the mean of all), so that a case
// reads as a list of the steps it times.
class EDITOR_BENCH
{
public:
    void Measure(const char* szWhat, int nRepeat, const std::function<void()>& fn);
    // Runs fn nRuns times one by one and prints the best and the median run;
    // returns the best in milliseconds. For steps that a busy machine slows
    // now and then: the best run is the one least disturbed.
    // fnBefore, when given, runs before each run, outside its time.
    double MeasureRuns(const char* szWhat, int nRuns, const std::function<void()>& fn,
                       const std::function<void()>& fnBefore = nullptr);
};

// One case of the program, registered by a static object in the file that
// holds it; cases run in the order of their names.
typedef void (*EDITOR_BENCH_CASE_FN)(EDITOR_BENCH& bench);
struct EDITOR_BENCH_CASE
{
    EDITOR_BENCH_CASE(const char* szName, EDITOR_BENCH_CASE_FN pfnRun);
};
