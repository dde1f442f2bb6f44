// The event thread and its request list. The list is written by the event thread and read by the game-loop thread at the same time, so every access holds its lock.
#include "game/event/EventThread.h"

#include <mmsystem.h>

#include <cstdlib>
#include <deque>
#include <mutex>

#include "foundation/Log.h"
#include "game/core/GameProbe.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Scene.h"
#include "game/core/Sound.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"

namespace {

constexpr int MAP_BGM_SLOT = 2;

std::mutex g_RequestLock;
std::deque<EventRequest> g_listRequest;

// Takes the front request of a known kind out of the list; false when none is left.
bool TakeRequest(EventRequest& request, size_t& nSkip)
{
    std::lock_guard<std::mutex> lock(g_RequestLock);
    while (nSkip < g_listRequest.size()) {
        request = g_listRequest[nSkip];
        if (request.nKind == EVENT_REQUEST_MAP_BGM || request.nKind == EVENT_REQUEST_SOUND) {
            g_listRequest.erase(g_listRequest.begin() + static_cast<std::ptrdiff_t>(nSkip));
            return true;
        }
        ++nSkip;  // other kinds stay in the list
    }
    return false;
}

} // namespace

void RequestList_Add(int32_t nKind, int32_t nValue, int32_t nSpare)
{
    std::lock_guard<std::mutex> lock(g_RequestLock);
    g_listRequest.push_back({nKind, nValue, nSpare});
}

void RequestList_Clear()
{
    std::lock_guard<std::mutex> lock(g_RequestLock);
    g_listRequest.clear();
}

std::vector<EventRequest> RequestList_Snapshot()
{
    std::lock_guard<std::mutex> lock(g_RequestLock);
    return {g_listRequest.begin(), g_listRequest.end()};
}

void ServeEventRequests()
{
    EventRequest request;
    size_t nSkip = 0;
    // The lock is not held while a request is carried out: the music request
    // waits for the window thread, and the event thread must not wait for that.
    while (TakeRequest(request, nSkip)) {
        if (request.nKind == EVENT_REQUEST_SOUND)
            PlaySoundEntry(request.nValue);
        else
            RequestSceneBgm(CurrentParty().m_vecBgm.At(MAP_BGM_SLOT), 1, MAP_BGM_SLOT);
    }
}

unsigned __stdcall EventThreadProc(void*)
{
    std::srand(timeGetTime());
    if (cMapScene* lpScene = GetMapScene())
        lpScene->EventLoop();
    return 0;
}

bool IsEventThreadRunning()
{
    return thEvent.m_hThread != nullptr;
}

// ---------------------------------------------------------------------------
// The interpreter
// ---------------------------------------------------------------------------

namespace {

// Empties the thread's own queue; false on WM_QUIT or a stop. While the game
// window is inactive it waits there in 1 ms steps.
bool PumpEventThreadQueue()
{
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ECSP("thEvent WM_QUIT");
                return false;
            }
        }
        if (thEvent.StopRequested())
            return false;
        thEvent.PausePoint();
        if (bActive.load())
            return true;
        Sleep(1);
    }
}

} // namespace

void cMapScene::EventLoop()
{
    size_t nIndex = 0;
    m_nActionStep = 0;
    if (!m_listMatched.empty()) {
        const cChara* lpLast = m_listMatched.back();
        CurrentParty().m_vecKeyword.At(KEYWORD_TARGET) = lpLast ? lpLast->m_szName : std::string();
    }
    for (;;) {
        if (!PumpEventThreadQueue())
            return;
        ReadInputDevice0();
        cInputDevice& device = InputDevices().At(0);
        PublishGameProbeEventFrame(device.m_wDir | (device.m_wButton << 4));
        device.UpdateRepeat();
        device.UpdateTrigger(0);
        if (!m_pPage || nIndex >= m_pPage->m_vecAct.size())
            return;
        m_pAction = &m_pPage->m_vecAct.At(static_cast<int32_t>(nIndex));
        const int nKind = m_pAction->m_nKind;
        EVENT_ACT_HANDLER pfnHandler = nKind >= 0 && nKind < EVENT_ACT_COUNT ? m_EventActHandlers[nKind] : nullptr;
        const int nDone = pfnHandler ? (this->*pfnHandler)() : 1;
        if (nDone) {
            m_nActionStep = 0;
            if (m_nStopCode != 0)
                return;
            ++nIndex;
        }
        // The frame wait of the present paces the actions like the game loop's frames.
        SceneManager.Present();
    }
}
