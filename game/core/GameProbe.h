// What a test or tool driving the real game can read of it while it runs: frames run, the current scene and its state, the keys the frame read, and the event thread's frames. The driver names a shared block in the game's environment; without that name the game publishes nothing.
#pragma once

#include <windows.h>

#include <cstdint>

// The variable of the game's environment that names the block.
constexpr const char* GAME_PROBE_ENV = "VANTREL2_PROBE";

// The block: the game writes the scene and state, then counts the frame, so a
// reader that sees a new count sees the values of that frame.
struct GAME_PROBE
{
    volatile LONG nFrames;
    volatile LONG nSceneType;  // SCENE_TITLE ... SCENE_OPTION, -1 before the first scene runs
    volatile LONG nState;      // the scene's state, -1 before its Init
    volatile LONG nKeys;       // what input device 0 read held this frame: directions | buttons << 4
    volatile LONG nCellX;      // the cell of the scene's cursor (the map's), -1 when none was told
    volatile LONG nCellY;
    volatile LONG nEventFrames;  // frames the event thread ran (the game loop counts none meanwhile)
};

// Once a frame after the scene ran. The first call looks for the block's name;
// when there is none every later call returns at once.
void PublishGameProbe(int nSceneType, int nState, int nKeys);
// By a scene with a cursor on cells, each frame while it runs, before the
// frame is counted.
void PublishGameProbeCell(int x, int y);
// By the event thread, each of its frames once it read the input: the keys
// it read, and the frame counted as an event frame.
void PublishGameProbeEventFrame(int nKeys);
