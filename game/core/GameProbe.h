// What a test or tool driving the real game can read of it while it runs: frames run, the current scene and its state, the keys the frame read, and the event thread's frames; and a gate by which the driver keeps a key press to one frame. The driver names a shared block in the game's environment; without that name the game publishes nothing.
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
    volatile LONG nKeyGate;      // GAME_PROBE_GATE_*: set by the driver around a key press
    volatile LONG nKeyFrames;    // frames and event frames that read keys held
};

// The key gate. A driver that holds a key down until a frame has read it
// lets it go only when it next runs, which on a loaded machine may be many
// frames later: long enough for the game to repeat a direction. With the
// gate open the first frame (or event frame) that reads keys held closes
// it and waits until the driver has let the key go and turned it off.
constexpr LONG GAME_PROBE_GATE_OFF = 0;     // frames run freely
constexpr LONG GAME_PROBE_GATE_OPEN = 1;    // the next frame that reads keys held waits
constexpr LONG GAME_PROBE_GATE_CLOSED = 2;  // a frame waits for the driver to turn it off
// A driver that never comes back (it ended) stops holding the game after this many 1 ms sleeps.
constexpr int GAME_PROBE_GATE_MAX_SLEEPS = 60000;

// Once a frame after the scene ran. The first call looks for the block's name;
// when there is none every later call returns at once.
void PublishGameProbe(int nSceneType, int nState, int nKeys);
// By a scene with a cursor on cells, each frame while it runs, before the
// frame is counted.
void PublishGameProbeCell(int x, int y);
// By the event thread, each of its frames once it read the input: the keys
// it read, and the frame counted as an event frame.
void PublishGameProbeEventFrame(int nKeys);
