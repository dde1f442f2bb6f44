// Which pages of the stage's events run at a timing: passes over the events, each page on the event thread, and the stop codes that end play.
#include <windows.h>

#include "foundation/Log.h"
#include "game/battle/BattleSetup.h"
#include "game/core/GameWindow.h"
#include "game/core/Scene.h"
#include "game/event/EventThread.h"
#include "game/map/MapScene.h"

namespace {

// Bounds the passes of one RunEvents call, which otherwise go on for as long as a pass runs some
// page.
constexpr int PASS_LIMIT = 100000;
constexpr int32_t TIMING_SPECIAL = 3;
constexpr int32_t TIMING_HOLDER_ACTION = 15;
constexpr int32_t TIMING_HOLDER_SPECIAL = 16;
constexpr int32_t TIMING_HOLDER_BATTLE_FIRST = 17;
constexpr int32_t TIMING_HOLDER_BATTLE_LAST = 20;
constexpr int32_t TIMING_BEFORE_CLEAR = 22;
constexpr int STATE_STAGE_CLEAR = 34;
constexpr int STATE_GAME_OVER = 35;
constexpr int STATE_FADE_OUT = 36;

bool IsSpecialTiming(int32_t nTiming)
{
    return nTiming == TIMING_SPECIAL || nTiming == TIMING_HOLDER_SPECIAL;
}

bool IsBattleHolderTiming(int32_t nTiming)
{
    return nTiming >= TIMING_HOLDER_BATTLE_FIRST && nTiming <= TIMING_HOLDER_BATTLE_LAST;
}

// The battle's ally-side and enemy-side units.
cChara* BattleAlly()
{
    return BattleSetup.m_lpUnitA;
}
// The result can be null when neither unit is set, so RunEvents tests both sides before any pass
// uses them.
cChara* BattleEnemy()
{
    return BattleSetup.m_lpEnemyB ? BattleSetup.m_lpEnemyB : BattleSetup.m_lpUnitB;
}

} // namespace

// Passes repeat because a page that ran may have changed what another event's conditions test: an
// event refused in the first pass can run in the second. The result is the stop code, 0 when play
// goes on.
int cMapScene::RunEvents(cChara* lpUnit, int32_t nTiming)
{
    m_nTiming = nTiming;
    // Without a held event no page could get past the holder check in RunEventPass, so the call
    // ends before it touches the run marks.
    if (nTiming == TIMING_HOLDER_ACTION || nTiming == TIMING_HOLDER_SPECIAL) {
        if (!GetHeldEvent(lpUnit))
            return 0;
    }
    if (IsBattleHolderTiming(nTiming)) {
        if (!BattleAlly() || !BattleEnemy() || (!GetHeldEvent(BattleAlly()) && !GetHeldEvent(BattleEnemy())))
            return 0;
    }
    // A code left from earlier would end the first pass right after its first page, so this timing
    // starts from 0 and puts 1 back at the end.
    if (nTiming == TIMING_BEFORE_CLEAR)
        m_nStopCode = 0;
    for (cEvent& event : Stage.m_vecEvent)
        event.m_bRan = 0;
    for (int nPass = 0; nPass < PASS_LIMIT; ++nPass) {
        if (!RunEventPass(lpUnit, nTiming))
            break;
        switch (m_nStopCode) {
        case 1:
            // At the timing before the clear the state is left alone, and the caller just gets the
            // 1.
            if (nTiming != TIMING_BEFORE_CLEAR) {
                m_nState = STATE_STAGE_CLEAR;
                m_nSubState = 0;
            }
            return 1;
        case 2:
            m_nState = STATE_GAME_OVER;
            m_nSubState = 0;
            return 2;
        case 3:
            SceneManager.m_nNextType = SCENE_WORLDMAP;
            m_nState = STATE_FADE_OUT;
            m_nSubState = 0;
            return 3;
        default:
            break;
        }
    }
    // No page stopped play, so the stage clear stands. A page that ended with game over or going
    // back has already returned 2 or 3 above.
    if (nTiming == TIMING_BEFORE_CLEAR)
        m_nStopCode = 1;
    return m_nStopCode;
}

// Runs the pages of one timing in event and page order and returns 1 if at least one ran. m_pEvent
// and m_pPage are set before a page starts, because its actions read them on the event thread.
int cMapScene::RunEventPass(cChara* lpUnit, int32_t nTiming)
{
    m_nTiming = nTiming;
    m_pPage = nullptr;
    int bRan = 0;
    for (cEvent& event : Stage.m_vecEvent) {
        if (event.m_bRan)
            continue;
        m_pEvent = &event;
        m_bPageRan = 0;
        for (int32_t j = 0; j < static_cast<int32_t>(event.m_vecPage.size()); ++j) {
            cEventPage& page = event.m_vecPage.At(j);
            m_pPage = &page;
            ECSP("j = %d", j);
            if (!CheckPageCondition(&page, &event) || page.m_nTiming != nTiming)
                continue;
            ECSP("111");
            if ((nTiming == TIMING_HOLDER_ACTION || nTiming == TIMING_HOLDER_SPECIAL) && GetHeldEvent(lpUnit) != &event)
                continue;
            if (IsBattleHolderTiming(nTiming) && GetHeldEvent(BattleAlly()) != &event &&
                GetHeldEvent(BattleEnemy()) != &event)
                continue;
            ECSP("aaa");
            // After one page of an event has run, later pages need m_bContinue. The loop goes on
            // past a page without it: if page 0 ran and page 1 lacks the flag, page 2 can still
            // run.
            if (m_bPageRan) {
                if (!page.m_bContinue)
                    continue;
                // A special timing runs just the page in m_pSpecialPage, so a continuing page has
                // to take that place to pass the next check.
                if (IsSpecialTiming(nTiming))
                    m_pSpecialPage = &page;
            }
            if (IsSpecialTiming(nTiming) && m_pSpecialPage != &page)
                continue;
            ECSP("bbb");
            // This check comes last because it is given m_listMatched, from which the page's
            // actions take their units; no later test can turn the page down.
            if (!CheckPageVariable(lpUnit, &event, &page, &m_listMatched))
                continue;
            ECSP("ccc");
            RunPageOnEventThread();
            // Takes the event out of later passes. Its remaining pages are still tried in this
            // pass, since the mark is read only on entering an event.
            event.m_bRan = 1;
            m_bPageRan = 1;
            bRan = 1;
            if (m_nStopCode != 0)
                return 1;
        }
    }
    return bRan;
}

// The game-loop thread touches no scene data while the page runs: it only
// serves the requests, and once more after the thread has ended, so that a
// request of the page's last action is not lost.
void cMapScene::RunPageOnEventThread()
{
    RequestList_Clear();
    // When the thread does not start, the caller still marks the page as run, so it is not tried
    // again in the next pass.
    if (!thEvent.Start(&EventThreadProc, nullptr))
        return;
    // Our own handle: a closing window stops the thread and closes the thread's handle itself.
    HANDLE hWait = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), thEvent.m_hThread, GetCurrentProcess(), &hWait, SYNCHRONIZE, FALSE, 0))
        hWait = nullptr;
    HANDLE hThread = hWait ? hWait : thEvent.m_hThread;
    for (;;) {
        ServeEventRequests();
        // The wait of 1 ms lets requests be served while the page runs. Any result but a timeout,
        // a failed wait included, ends the loop.
        if (WaitForSingleObject(hThread, 1) != WAIT_TIMEOUT)
            break;
        thGameLoop.PausePoint();
    }
    ServeEventRequests();
    if (hWait)
        CloseHandle(hWait);
    // Without a stop the handle is closed here, and the null makes IsEventThreadRunning report
    // false again.
    if (!IsStoppingWorkers() && !thEvent.StopRequested() && thEvent.m_hThread) {
        CloseHandle(thEvent.m_hThread);
        thEvent.m_hThread = nullptr;
        thEvent.m_dwThreadId = 0;
    }
}
