// Frame counting and frame pacing on the multimedia clock, with a clock seam for tests.
#include "foundation/Timing.h"

#include <mmsystem.h>

namespace
{

// Null makes Now read timeGetTime. ResetTiming leaves this pointer alone, so a test that installs
// a clock has to take it out again itself.
TimingClockProc pfnTimingClock = nullptr;

struct FPS_COUNTER
{
    bool bStarted = false;
    DWORD dwWindowStart = 0;
    int nFrames = 0;
    int nLastFps = 0;
};

struct FRAME_PACER
{
    bool bStarted = false;
    DWORD dwDue = 0;
};

FPS_COUNTER FpsCounter;
FRAME_PACER FramePacer;

DWORD Now()
{
    return pfnTimingClock != nullptr ? pfnTimingClock() : timeGetTime();
}

// The clock wraps after 49.7 days; differences stay right across the wrap.
bool IsBefore(DWORD dwTime, DWORD dwMark)
{
    // The signed difference is right while the two times lie less than 2^31 ms apart: time 5
    // against mark 0xFFFFFFFB gives 10, so it is not before the mark.
    return static_cast<LONG>(dwTime - dwMark) < 0;
}

} // namespace

int GetFps(int nCount)
{
    if (!FpsCounter.bStarted)
    {
        FpsCounter.bStarted = true;
        FpsCounter.dwWindowStart = Now();
    }
    if (nCount != 0)
    {
        const DWORD dwNow = Now();
        if (dwNow - FpsCounter.dwWindowStart >= 1000)
        {
            // The count is stored unscaled: 30 frames in a window that closes after 2500 ms still
            // report 30.
            FpsCounter.nLastFps = FpsCounter.nFrames;
            FpsCounter.dwWindowStart = dwNow;
            FpsCounter.nFrames = 0;
        }
        else
        {
            ++FpsCounter.nFrames;
        }
    }
    return FpsCounter.nLastFps;
}

bool IsFrameDue(int nFps)
{
    // Returns before the pacer is touched, so an earlier due time stays in force for the next
    // paced call.
    if (nFps <= 0)
        return true;
    const DWORD dwNow = Now();
    if (!FramePacer.bStarted)
    {
        FramePacer.bStarted = true;
        FramePacer.dwDue = dwNow;
    }
    if (IsBefore(dwNow, FramePacer.dwDue))
        return false;
    // Whole milliseconds: 60 frames per second give 16 ms, and rates above 1000 give 0, which
    // makes the next call due at once.
    FramePacer.dwDue = dwNow + static_cast<DWORD>(1000 / nFps);
    return true;
}

void SetTimingClock(TimingClockProc pfnClock)
{
    pfnTimingClock = pfnClock;
}

void ResetTiming()
{
    FpsCounter = FPS_COUNTER();
    FramePacer = FRAME_PACER();
}
