// The fuzzer's watch over each case: allocation ceiling, time limit, crashes, message boxes and the orderly program end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Largest single allocation a reader may ask for. The largest picture a
// reader accepts (4096 x 4096 with alpha, 64 MiB) fits under it; a count or
// length taken from a damaged file without a check does not.
constexpr size_t FUZZ_ALLOC_CEILING = size_t(96) << 20;

// Default time a case may take before it counts as an endless loop.
constexpr uint32_t FUZZ_DEFAULT_TIME_LIMIT_MS = 10000;

// Sets up the watch once per process: the crash filter, the time-limit
// thread, the message-box hook and a hidden window that a bad container
// index closes (the orderly program end of the checked containers).
void InstallFuzzGuards();

// Brackets one case. szReplay is printed with any fault, including a crash or
// a time-out, after which the process ends at once.
void BeginFuzzCase(const std::string& szReplay, uint32_t nTimeLimitMs);
// Ends the case: empty when the guards saw nothing; otherwise what they saw
// (an allocation above the ceiling, the orderly program end).
std::string EndFuzzCase();

// Figures of the current case.
size_t FuzzLargestAllocation();
int FuzzMessageBoxCount();

// Test seam of the allocation hook: the ceiling it enforces (FUZZ_ALLOC_CEILING by default).
void SetFuzzAllocCeiling(size_t nBytes);
