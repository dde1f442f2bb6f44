// The scene base, the scene manager and one frame of the game loop.
#include "game/core/Scene.h"

#include <mmsystem.h>

#include <new>
#include <string>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/core/CharaTexture.h"
#include "game/core/DD.h"
#include "game/core/DisplayReport.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameProbe.h"
#include "game/core/GameUtil.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/StartupTimes.h"
#include "model/SystemIni.h"

// Runs the game frame by frame: Frame repairs lost graphics, reads input, lets Switch delete and
// build scenes for m_nCurrentType, runs that scene and presents the picture. Scenes come from a
// factory table indexed by type, and the manager owns what a factory returns. Inside a scene,
// RunStates calls one entry of the handler table per frame, so SetStates has to fill that table
// first. A new m_nCurrentType written during a scene's Run takes effect at the next frame's
// Switch.
cSceneManager SceneManager;
// Borrowed pointer: CreateScene sets it and DeleteScene clears it, while the manager's slot owns
// the scene.
cScene* lpMapScene = nullptr;

namespace {

SCENE_FACTORY g_apfnFactory[SCENE_TYPE_NUM] = {};
DWORD (*g_pfnSceneClock)() = nullptr;

// The order in which a switch deletes the scenes it does not keep.
const int DeleteOrder[SCENE_TYPE_NUM] = {SCENE_TITLE, SCENE_READY, SCENE_WORLDMAP,
                                         SCENE_MAP,   SCENE_BATTLE, SCENE_OPTION};

bool IsSceneType(int nType)
{
    return nType >= 0 && nType < SCENE_TYPE_NUM;
}

} // namespace

DWORD SceneClock()
{
    return g_pfnSceneClock ? g_pfnSceneClock() : timeGetTime();
}

void SetSceneClock(DWORD (*pfnClock)())
{
    g_pfnSceneClock = pfnClock;
}

void SetSceneFactory(int nType, SCENE_FACTORY pfnFactory)
{
    if (IsSceneType(nType))
        g_apfnFactory[nType] = pfnFactory;
}

SCENE_FACTORY GetSceneFactory(int nType)
{
    return IsSceneType(nType) ? g_apfnFactory[nType] : nullptr;
}

// ---------------------------------------------------------------------------
// cScene
// ---------------------------------------------------------------------------

void cScene::SetStates(std::initializer_list<STATE_HANDLER> states)
{
    // Three given states make a table of five: fade-in at 0, the given ones at 1 to 3, fade-out at
    // 4, which is what LastState returns.
    m_vecState.clear();
    m_vecState.push_back(&cScene::CallFadeIn);
    m_vecState.insert(m_vecState.end(), states.begin(), states.end());
    m_vecState.push_back(&cScene::CallFadeOut);
    m_nState = -1;
}

void cScene::RunStates(int nButtonMask)
{
    VECTOR_CLASS<cInputDevice>& devices = InputDevices();
    devices.At(0).UpdateRepeat();
    devices.At(0).UpdateTrigger(nButtonMask);
    // Init and the handler of state 0 run in the same frame. The state becomes 0 even after a
    // thrown text, so Init is not repeated and any state it set itself is overwritten.
    if (m_nState == -1) {
        try {
            Init();
        } catch (const char* szText) {
            CloseOnError(hMainWnd, "%s", szText ? szText : "");
        } catch (const std::string& strText) {
            CloseOnError(hMainWnd, "%s", strText.c_str());
        }
        m_nState = 0;
    }
    // A state number outside the table would call nothing sensible: stay put.
    if (m_nState < 0 || m_nState >= static_cast<int>(m_vecState.size()))
        return;
    (this->*m_vecState[m_nState])();
}

// ---------------------------------------------------------------------------
// Frame statistics
// ---------------------------------------------------------------------------

void FRAME_STATS::CountFrame(DWORD dwNow)
{
    if (!bSecondStarted) {
        bSecondStarted = 1;
        dwSecondStart = dwNow;
    }
    // The unsigned difference stays right when the millisecond clock wraps to zero. Frames at 0,
    // 500 and 1000 ms count 1, 2, and then publish 2.
    if (dwNow - dwSecondStart > 999) {
        nLastFps = nSecondCount;
        dwSecondStart = dwNow;
        nSecondCount = 0;
    } else {
        ++nSecondCount;
    }
}

void FRAME_STATS::AddProcessTime(DWORD dwTime)
{
    adwRing[nRingPos++] = dwTime;
    if (nRingPos >= FPS_RING_SIZE) {
        nRingPos = 0;
        DWORD dwSum = 0;
        for (DWORD dw : adwRing)
            dwSum += dw;
        // The shift divides by 16 and has to change with FPS_RING_SIZE. Sixteen times of 5 ms sum
        // to 80 and give 5; before the first full lap the average stays 0.
        nAverage = static_cast<int>(dwSum >> 4);
    }
}

// ---------------------------------------------------------------------------
// cSceneManager
// ---------------------------------------------------------------------------

cSceneManager::~cSceneManager()
{
    DeleteAll();
}

cScene* cSceneManager::GetScene(int nType) const
{
    return IsSceneType(nType) ? m_lpScene[nType] : nullptr;
}

void cSceneManager::TakeFrameValues()
{
    m_dFrameRateFactor = ScreenValues.dFrameRateFactor;
    m_dFrameTimeFactor = ScreenValues.dFrameTimeFactor;
    m_nFrameRate = ScreenValues.nFrameRate;
    m_nFrameTimeTenths = ScreenValues.nFrameTimeTenths;
}

void cSceneManager::DeleteScene(int nType)
{
    cScene*& lpScene = m_lpScene[nType];
    if (!lpScene)
        return;
    // The global is cleared before the delete, so the map scene's destructor already finds it
    // null. nType is not checked here; the callers pass only valid types.
    if (nType == SCENE_MAP && lpMapScene == lpScene)
        lpMapScene = nullptr;
    delete lpScene;
    lpScene = nullptr;
}

void cSceneManager::DeleteAll()
{
    for (int nType : DeleteOrder)
        DeleteScene(nType);
}

void cSceneManager::CreateScene(int nType)
{
    SCENE_FACTORY pfnFactory = g_apfnFactory[nType];
    // An empty slot after this return counts as a failed creation in Switch, which then leaves the
    // type alone.
    if (!pfnFactory)
        return;
    try {
        m_lpScene[nType] = pfnFactory();
    } catch (const std::bad_alloc&) {
        m_nFailedType = nType;
        NotifyOutOfMemory();
        return;
    }
    if (nType == SCENE_MAP)
        lpMapScene = m_lpScene[nType];
}

void cSceneManager::Switch(int nType)
{
    // Old scenes go before the new one is built, so both need not fit in memory together. m_bKeep
    // stays set until other code clears it, whereas m_bRecreate below works once.
    if (!m_bKeep) {
        for (int nOther : DeleteOrder) {
            if (nOther != nType)
                DeleteScene(nOther);
        }
    }
    if (m_bRecreate) {
        m_bRecreate = 0;
        if (IsSceneType(nType))
            DeleteScene(nType);
    }
    if (!IsSceneType(nType) || m_lpScene[nType] || nType == m_nFailedType)
        return;
    // A constructor's thrown text reaches the frame's guard; the type is not tried again.
    m_nFailedType = nType;
    CreateScene(nType);
    if (m_lpScene[nType])
        m_nFailedType = -1;
}

LRESULT cSceneManager::RequestBgm(const void* lpSource, int bKeep, int nSlot)
{
    const int32_t bKeepByte = bKeep & 0xFF;
    // Only a repeat with keep set both times is skipped. A null source or a cleared keep byte
    // always sends, and bKeep 0x100 counts as cleared because only the low byte is looked at.
    if (lpSource && bKeepByte && lpSource == m_lpLastBgmSource && m_bLastBgmKeep)
        return 0;
    m_lpLastBgmSource = lpSource;
    m_bLastBgmKeep = bKeepByte;
    return SendWindowRequest(MSG_PLAY_BGM, static_cast<WPARAM>(nSlot));
}

void cSceneManager::Present()
{
    if (!DDFlip(m_nFrameRate)) {
        SendWindowRequest(MSG_RESTORE_DEVICE, 0);
        return;
    }
    PublishStartupTimes();
    UpdateDisplayReport();
}

void cSceneManager::DrawFpsLine()
{
    Font& font = Fonts[IniSettings.ShowFps == 2 ? FONT_SMALL : FONT_TEXT];
    char szLine[64];
    wsprintfA(szLine, "FPS%2d(%2d)", m_Stats.nLastFps, m_Stats.nAverage);
    const FONT_SIZE size = font.Measure(szLine);
    font.DrawWindowF(DDGetBackBuffer(), 1, 1, size.nWidth, size.nHeight, "%s", szLine);
}

int cSceneManager::Frame()
{
    m_Stats.dwFrameStart = SceneClock();
    RestoreClassCharaTexturesIfLost();
    // Before the scene is made: its constructor may draw them already.
    BuildDeferredClassCharaTextures(m_nCurrentType != SCENE_TITLE);
    RestoreWindowColorIfLost(CurrentWindowColor());
    ReadInputDevice0();
    const cInputDevice& input = InputDevices().At(0);
    // The direction bits stay low and the buttons start at bit 4: m_wDir 2 with m_wButton 1 gives
    // 18. It is taken before Run, where RunStates updates this device.
    const int nKeysRead = input.m_wDir | (input.m_wButton << 4);
    try {
        Switch(m_nCurrentType);
    } catch (const char* szText) {
        CloseOnError(hMainWnd, "%s", szText ? szText : "");
    } catch (const std::string& strText) {
        CloseOnError(hMainWnd, "%s", strText.c_str());
    }
    // Run may name the next type; the probe tells the scene that ran and its state.
    const int nType = m_nCurrentType;
    cScene* lpScene = GetScene(nType);
    if (lpScene)
        lpScene->Run();
    PublishGameProbe(lpScene ? nType : -1, lpScene ? lpScene->m_nState : -1, nKeysRead);
    const DWORD dwNow = SceneClock();
    // Measured before the frame-rate line is drawn and the picture flipped, so neither counts as
    // processing time.
    m_Stats.dwProcessTime = dwNow - m_Stats.dwFrameStart;
    m_Stats.CountFrame(dwNow);
    if (IniSettings.ShowFps) {
        m_Stats.AddProcessTime(m_Stats.dwProcessTime);
        DrawFpsLine();
    }
    Present();
    return 1;
}
