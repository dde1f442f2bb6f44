// Start-up time marks of the game, handed to the benchmark program when it asks for them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

// The points of the start-up that are timed, in the order they are reached.
enum STARTUP_MARK
{
    STARTUP_ENTRY,          // WinMain entered
    STARTUP_WINDOW,         // main window created
    STARTUP_DATA,           // database tables and System.dat read (before the device)
    STARTUP_DEVICE,         // Direct3D device made
    STARTUP_SHOWN,          // window shown
    STARTUP_IMAGES,         // the start-up images of the fixed table loaded
    STARTUP_FONTS,          // fonts made
    STARTUP_MUSIC,          // music manager set up
    STARTUP_SOUNDS,         // sound device and sound effects made
    STARTUP_TABLES,         // key configuration and main tables read
    STARTUP_READY,          // save slots reset, window titled: start-up done
    STARTUP_FIRST_FRAME,    // first frame presented
    STARTUP_MARK_NUM
};

// What the game writes into the benchmark's shared block: milliseconds since
// the process was created, -1 for a mark not reached.
struct STARTUP_TIMES
{
    int32_t nDone;  // 1 once the marks are written
    int32_t anMs[STARTUP_MARK_NUM];
};

// Name of the shared block a benchmark creates for the game process with this id.
inline void StartupTimesName(char* szName, size_t nSize, DWORD dwProcessId)
{
    std::snprintf(szName, nSize, "Vantrel2_GameStartupTimes_%lu", static_cast<unsigned long>(dwProcessId));
}

// Notes the time of a mark (first time only).
void MarkStartup(STARTUP_MARK nMark);
// After the first presented frame: marks it and, when a benchmark asked for
// the times of this process, writes them into its block. Costs nothing later.
void PublishStartupTimes();
