// Frame counting and frame pacing on the multimedia clock, with a clock seam for tests.
#pragma once

#include <windows.h>

// Frames per second: with nCount 1 counts a frame (a window of 1000 ms or
// more closes and restarts without counting it); returns the frame count of
// the last finished one-second window (0 at first).
int GetFps(int nCount);

// True when the next frame is due (always with nFps 0); a due call sets the
// next due time to now + 1000 / nFps ms. Missed frames are not caught up.
bool IsFrameDue(int nFps);

// Clock seam: GetFps and IsFrameDue read this clock (timeGetTime when NULL).
using TimingClockProc = DWORD (*)();
void SetTimingClock(TimingClockProc pfnClock);

// Forgets the state of GetFps and IsFrameDue, as before their first call.
void ResetTiming();
