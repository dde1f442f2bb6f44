// The game's side of the probe: opens the block its driver named, then writes each frame into it and keeps to its key gate.
#include "game/core/GameProbe.h"

namespace {

GAME_PROBE* g_lpProbe = nullptr;
bool g_bLookedForProbe = false;

GAME_PROBE* OpenProbe()
{
    char szName[MAX_PATH] = "";
    const DWORD dwLen = GetEnvironmentVariableA(GAME_PROBE_ENV, szName, sizeof(szName));
    if (dwLen == 0 || dwLen >= sizeof(szName))
        return nullptr;
    // Kept open for the life of the process: the view is the probe.
    HANDLE hMap = OpenFileMappingA(FILE_MAP_WRITE, FALSE, szName);
    if (!hMap)
        return nullptr;
    return static_cast<GAME_PROBE*>(MapViewOfFile(hMap, FILE_MAP_WRITE, 0, 0, sizeof(GAME_PROBE)));
}

// After a frame that read keys held (counted), while the driver holds the
// gate open: waits for the driver to let the keys go.
void WaitAtKeyGate(int nKeys)
{
    if (nKeys == 0)
        return;
    InterlockedIncrement(&g_lpProbe->nKeyFrames);
    if (InterlockedCompareExchange(&g_lpProbe->nKeyGate, GAME_PROBE_GATE_CLOSED, GAME_PROBE_GATE_OPEN) !=
        GAME_PROBE_GATE_OPEN)
        return;
    for (int i = 0; i < GAME_PROBE_GATE_MAX_SLEEPS && g_lpProbe->nKeyGate == GAME_PROBE_GATE_CLOSED; ++i)
        Sleep(1);
}

}  // namespace

void PublishGameProbeCell(int x, int y)
{
    if (!g_lpProbe)
        return;
    InterlockedExchange(&g_lpProbe->nCellX, x);
    InterlockedExchange(&g_lpProbe->nCellY, y);
}

void PublishGameProbe(int nSceneType, int nState, int nKeys)
{
    if (!g_bLookedForProbe) {
        g_bLookedForProbe = true;
        g_lpProbe = OpenProbe();
    }
    if (!g_lpProbe)
        return;
    InterlockedExchange(&g_lpProbe->nSceneType, nSceneType);
    InterlockedExchange(&g_lpProbe->nState, nState);
    InterlockedExchange(&g_lpProbe->nKeys, nKeys);
    InterlockedIncrement(&g_lpProbe->nFrames);
    WaitAtKeyGate(nKeys);
}

void PublishGameProbeEventFrame(int nKeys)
{
    // The game loop looked for the block before it started the event thread.
    if (!g_lpProbe)
        return;
    InterlockedExchange(&g_lpProbe->nKeys, nKeys);
    InterlockedIncrement(&g_lpProbe->nEventFrames);
    WaitAtKeyGate(nKeys);
}
