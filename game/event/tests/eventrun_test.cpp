// Running the stage's events: passes over the pages of a timing on a real event thread, the stop codes, the requests the thread hands back, waits and the other showing actions.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/ddstub/DDStub.h"
#include "game/event/EventThread.h"
#include "game/event/tests/EventWorld.h"
#include "game/core/GameUtil.h"
#include "game/scenes/MenuCmd.h"

namespace eventrun_test {

namespace {

// Checks running a stage's events from end to end: a test puts pages of actions into
// Stage.m_vecEvent, calls RunEvents with a timing and then reads what the actions left behind.
// Common variables 1 to 3 serve as counters, so the sum left in one tells which pages ran. Sounds
// and window requests go through two recorder functions into the global vectors below, which keep
// the order of the calls. The fixture installs the recorders and saves the global state it
// changes, and on the way out it puts that state back.
std::vector<std::pair<int, int>> g_Sounds;       // (sound, direct)
std::vector<std::pair<UINT, WPARAM>> g_Requests;  // window requests

void RecordSound(int nSound, int bDirect)
{
    g_Sounds.emplace_back(nSound, bDirect);
}

// Replaces the window's request sender, so a request is only noted and no window is needed. The
// sender receives 0 as the answer to each request.
LRESULT RecordRequest(UINT uMsg, WPARAM wParam)
{
    g_Requests.emplace_back(uMsg, wParam);
    return 0;
}

constexpr int32_t TIMING_PLAYER_TURN_END = 1;
constexpr int32_t TIMING_HOLDER_ACTION = 15;
constexpr int32_t TIMING_BEFORE_CLEAR = 22;

class EventRun : public EventWorld
{
protected:
    void SetUp() override
    {
        EventWorld::SetUp();
        Stage.m_vecEvent.clear();
        // The flag is kept first and then set to 1: with an inactive window the event thread waits
        // before each action, and RunEvents would not come back.
        m_bActive = bActive.load();
        bActive = 1;
        m_nFrameRate = SceneManager.m_nFrameRate;
        SceneManager.m_nFrameRate = 60;
        m_lpLastBgm = SceneManager.m_lpLastBgmSource;
        m_bLastBgmKeep = SceneManager.m_bLastBgmKeep;
        m_pfnSound = SetSoundEffectPlayer(&RecordSound);
        m_pfnSender = SetWindowRequestSender(&RecordRequest);
        g_Sounds.clear();
        g_Requests.clear();
        // The request list is shared between tests, so a leftover entry would be served during the
        // next test and show up in its recorded calls.
        RequestList_Clear();
        CurrentParty().m_vecCommonVal.At(1) = 0;
        CurrentParty().m_vecCommonVal.At(2) = 0;
        CurrentParty().m_vecCommonVal.At(3) = 0;
    }
    void TearDown() override
    {
        // Pending requests are dropped while the recorders are still installed, so that none can
        // reach the real sound player or window sender put back next.
        RequestList_Clear();
        SetWindowRequestSender(m_pfnSender);
        SetSoundEffectPlayer(m_pfnSound);
        SceneManager.m_lpLastBgmSource = m_lpLastBgm;
        SceneManager.m_bLastBgmKeep = m_bLastBgmKeep;
        SceneManager.m_nFrameRate = m_nFrameRate;
        bActive = m_bActive;
        Stage.m_vecEvent.clear();
        EventWorld::TearDown();
    }

    // Builds an action with as many integers as the kind's table entry asks for, all 0 at first,
    // and writes the given values over the front. Values left out stay 0. There must not be more
    // values than the table's count, because the loop writes by index and does not grow the list.
    static cEventAct Act(int nKind, std::vector<int32_t> values)
    {
        cEventAct act;
        act.m_nKind = nKind;
        act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[nKind].nIntNum), 0);
        for (size_t i = 0; i < values.size(); ++i)
            act.m_vecInt.At(static_cast<int32_t>(i)) = values[i];
        return act;
    }
    // Adds nAmount to common variable nVar.
    static cEventAct AddToVar(int32_t nVar, int32_t nAmount) { return Act(EACT_CREASEGVAL, {nVar, EACT_OP_ADD, nAmount}); }
    static cEventAct SetVar(int32_t nVar, int32_t nValue) { return Act(EACT_CREASEGVAL, {nVar, EACT_OP_SET, nValue}); }

    // Makes a page whose conditions, apart from the timing, keep the defaults of cEventPage. A
    // test that needs a turn, variable or unit condition sets it on the returned page before
    // adding it.
    static cEventPage Page(int32_t nTiming, std::vector<cEventAct> acts, int bContinue = 0)
    {
        cEventPage page;
        page.m_nTiming = nTiming;
        page.m_bContinue = bContinue;
        page.m_vecAct.assign(acts.begin(), acts.end());
        return page;
    }
    // Appends an event to the stage and replaces the pages it starts with by the given ones. The
    // position in Stage.m_vecEvent decides which event comes first in a pass, so the order of
    // these calls matters.
    cEvent& AddEvent(std::vector<cEventPage> pages)
    {
        cEvent& event = Stage.m_vecEvent.emplace_back();
        event.m_vecPage.assign(pages.begin(), pages.end());
        return event;
    }
    static int32_t Var(int32_t n) { return CurrentParty().m_vecCommonVal.At(n); }

    int m_bActive = 0;
    int32_t m_nFrameRate = 60;
    const void* m_lpLastBgm = nullptr;
    int32_t m_bLastBgmKeep = 0;
    SOUND_EFFECT_PLAYER m_pfnSound = nullptr;
    WINDOW_REQUEST_SENDER m_pfnSender = nullptr;
};

// ---------------------------------------------------------------------------
// Passes and pages
// ---------------------------------------------------------------------------

TEST_F(EventRun, AStageWithoutEventsRunsNothingAndOnlyTheClearTimingAnswersOne)
{
    const std::pair<int32_t, int> cases[] = {{0, 0}, {TIMING_PLAYER_TURN_END, 0}, {21, 0}, {TIMING_BEFORE_CLEAR, 1}};
    for (const auto& [nTiming, nResult] : cases) {
        // Cleared for each timing, so that a code left by one case cannot turn up as the result of
        // the next.
        Scene().m_nStopCode = 0;
        EXPECT_EQ(Scene().RunEvents(nullptr, nTiming), nResult) << "timing " << nTiming;
    }
}

TEST_F(EventRun, OnlyTheFirstQualifyingPageRunsWithoutTheFollowOnFlag)
{
    // Both pages qualify and add different amounts: 1 means only the first ran, 10 only the
    // second, 11 both.
    AddEvent({Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 1)}), Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 10)})});
    EXPECT_EQ(Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END), 0);
    EXPECT_EQ(Var(1), 1);
    // A second call runs the event again, once.
    Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
    EXPECT_EQ(Var(1), 2);
}

TEST_F(EventRun, FollowOnPagesRunInOnePassAndAFailingOneIsSkipped)
{
    // The amounts are powers of ten so that the sum names the pages. 1 + 10 + 1000 gives 1011; the
    // 100 is absent because the turn condition asks for 99, and the 5 because that page has timing
    // 0.
    cEventPage failing = Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 100)}, 1);
    failing.m_bTurnA = 1;
    failing.m_nTurnAValue = 99;
    AddEvent({Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 1)}), Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 10)}, 1), failing,
              Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 1000)}, 1), Page(0, {AddToVar(1, 5)}, 1)});
    Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
    EXPECT_EQ(Var(1), 1011);
}

TEST_F(EventRun, AnEventEnabledByALaterEventRunsInTheNextPassOfTheSameCall)
{
    cEventPage waiting = Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 5)});
    // The page waits for common variable 2 to equal 1. In the first pass it is still 0, so only
    // the second event runs and sets it; the following pass then finds this page ready and adds
    // the 5.
    waiting.m_nGVal = 2;
    waiting.m_nGValValue = 1;
    waiting.m_nGValOp = CMP_EQUAL;
    AddEvent({waiting});
    AddEvent({Page(TIMING_PLAYER_TURN_END, {SetVar(2, 1), AddToVar(3, 1)})});
    EXPECT_EQ(Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END), 0);
    EXPECT_EQ(Var(1), 5);
    EXPECT_EQ(Var(3), 1);  // the enabling event ran once in the call
}

TEST_F(EventRun, TurnConditionAWithADivisor)
{
    // a = 1, b = 2: odd turns; a = 3, b = 2: never.
    cEventPage odd = Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 1)});
    // With a divisor the condition compares a remainder. Of the turns 1 to 6, the turns 1, 3 and 5
    // leave 1 when divided by 2, so the counter ends at 3.
    odd.m_bTurnA = 1;
    odd.m_nTurnAValue = 1;
    odd.m_nTurnADivisor = 2;
    cEventPage never = odd;
    // A remainder by 2 is 0 or 1 and cannot be 3. If the value were read as a first turn and the
    // divisor as a step, turns 3 and 5 would match and variable 2 would end at 2.
    never.m_nTurnAValue = 3;
    never.m_vecAct.At(0) = AddToVar(2, 1);
    AddEvent({odd});
    AddEvent({never});
    for (int32_t nTurn = 1; nTurn <= 6; ++nTurn) {
        Scene().m_nTurn = nTurn;
        Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
    }
    EXPECT_EQ(Var(1), 3);
    EXPECT_EQ(Var(2), 0);
}

TEST_F(EventRun, HolderTimingsWithoutAHolderRunNothing)
{
    // The page has the right timing, but no entry in m_vecHeldEvents ties the event to a unit.
    // Neither a null unit nor a unit without an entry may start it.
    AddEvent({Page(TIMING_HOLDER_ACTION, {AddToVar(1, 1)})});
    cFriend* lpUnit = AddAlly(0, 0, 1, 1);
    EXPECT_EQ(Scene().RunEvents(nullptr, TIMING_HOLDER_ACTION), 0);
    EXPECT_EQ(Scene().RunEvents(lpUnit, TIMING_HOLDER_ACTION), 0);
    EXPECT_EQ(Scene().RunEvents(lpUnit, 17), 0);
    EXPECT_EQ(Var(1), 0);
}

TEST_F(EventRun, TheHolderTimingRunsOnlyTheEventTheUnitHolds)
{
    AddEvent({Page(TIMING_HOLDER_ACTION, {AddToVar(1, 1)})});
    AddEvent({Page(TIMING_HOLDER_ACTION, {AddToVar(1, 10)})});
    cFriend* lpUnit = AddAlly(0, 0, 1, 1);
    // The entry pairs the unit with a pointer into Stage.m_vecEvent, so it is made after both
    // events are in place. The result 10 instead of 11 shows that the first event, with the same
    // timing, was left alone.
    Scene().m_vecHeldEvents.emplace_back(lpUnit, &Stage.m_vecEvent.At(1));
    EXPECT_EQ(Scene().RunEvents(lpUnit, TIMING_HOLDER_ACTION), 0);
    EXPECT_EQ(Var(1), 10);
}

// One row: the action and timing to run, the code RunEvents must return, and the scene state and
// next scene expected afterwards. The test presets state 7 and next type -1, so those values in a
// row mean "not changed".
struct STOP_CASE
{
    int nKind;
    int32_t nTiming;
    int nResult;
    int nState;
    int nNextType;
};

TEST_F(EventRun, AStopCodeLeavesLaterEventsUnrunAndSetsTheState)
{
    const STOP_CASE cases[] = {
        {EACT_STAGECLEAR, TIMING_PLAYER_TURN_END, 1, 34, -1},
        {EACT_GAMEOVER, TIMING_PLAYER_TURN_END, 2, 35, -1},
        {EACT_GOBACK, 21, 3, 36, SCENE_WORLDMAP},
        {EACT_STAGECLEAR, TIMING_BEFORE_CLEAR, 1, 7, -1},  // the clear goes on: no state change
        {EACT_GAMEOVER, TIMING_BEFORE_CLEAR, 2, 35, -1},
    };
    for (const STOP_CASE& c : cases) {
        Stage.m_vecEvent.clear();
        // The stop action is followed by another action in its own page and by a second event.
        // Variable 1 staying 0 shows that neither the rest of the page nor the later event ran.
        AddEvent({Page(c.nTiming, {Act(c.nKind, {}), AddToVar(1, 1)})});
        AddEvent({Page(c.nTiming, {AddToVar(1, 10)})});
        CurrentParty().m_vecCommonVal.At(1) = 0;
        Scene().m_nStopCode = 0;
        Scene().m_nState = 7;
        SceneManager.m_nNextType = -1;
        EXPECT_EQ(Scene().RunEvents(nullptr, c.nTiming), c.nResult) << "kind " << c.nKind << " timing " << c.nTiming;
        EXPECT_EQ(Scene().m_nState, c.nState) << "kind " << c.nKind;
        EXPECT_EQ(SceneManager.m_nNextType, c.nNextType) << "kind " << c.nKind;
        EXPECT_EQ(Var(1), 0) << "kind " << c.nKind;
    }
}

TEST_F(EventRun, TheUnitMatchedLastNamesTheTarget)
{
    // Both allies satisfy the page's unit condition, and the target keyword ends up with the name
    // of the later one.
    AddAlly(0, 0, 1, 1)->m_szName = "ガイル";
    AddAlly(1, 1, 4, 3)->m_szName = "ケン";  // the second ally the condition finds
    cEventPage page = Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 1)});
    page.m_nArea = 1;  // whole map
    page.m_nSubject = 1;
    AddEvent({page});
    Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
    EXPECT_EQ(Keyword(KEYWORD_TARGET), "ケン");
}

// While the game window is inactive the event thread waits before every
// action; the page goes on once the window is active again.
TEST_F(EventRun, AnInactiveWindowHoldsThePageUntilItIsActiveAgain)
{
    AddEvent({Page(TIMING_PLAYER_TURN_END, {AddToVar(1, 1)})});
    // The first joystick look-up can take longer than the wait below; after
    // it the thread's reads skip the absent joystick.
    ReadInputDevice0();
    // Set before the thread starts; otherwise the action could run before the window counts as
    // inactive.
    bActive = 0;
    // The interpreter clears the step as the first thing it does.
    Scene().m_nActionStep = -1;
    // RunEvents blocks until the page has ended, so it runs on a thread of its own and leaves this
    // one free to set bActive again.
    std::thread caller([this] { Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END); });
    // The unsigned difference stays right even when the tick count wraps around. The limit of 20
    // seconds ends the loop if the interpreter never starts.
    const DWORD dwStart = GetTickCount();
    while (Scene().m_nActionStep == -1 && GetTickCount() - dwStart < 20000)
        Sleep(1);
    // Kept in a variable and checked after the join. Leaving the test while the thread is still
    // joinable would end the whole program through std::terminate.
    const bool bStarted = Scene().m_nActionStep != -1;
    // Time enough for many frames of actions had the thread not waited.
    Sleep(300);
    const int32_t nWhileInactive = Var(1);
    // Must come before the join, since the held page would otherwise never end and the join would
    // wait for ever.
    bActive = 1;
    caller.join();
    EXPECT_TRUE(bStarted);
    EXPECT_EQ(nWhileInactive, 0);
    EXPECT_EQ(Var(1), 1);
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------

TEST_F(EventRun, RequestsAreServedInOrderAndUnknownKindsStay)
{
    // The music request below carries 2, the slot, and not the 7 stored in it.
    CurrentParty().m_vecBgm.At(2) = 7;
    SceneManager.m_lpLastBgmSource = nullptr;
    RequestList_Add(EVENT_REQUEST_SOUND, 13, 0);
    RequestList_Add(5, 1, 0);
    RequestList_Add(EVENT_REQUEST_MAP_BGM, 0, 0);
    RequestList_Add(EVENT_REQUEST_SOUND, 20, 0);
    ServeEventRequests();
    EXPECT_EQ(g_Sounds, (std::vector<std::pair<int, int>>{{13, 1}, {20, 1}}));
    EXPECT_EQ(g_Requests, (std::vector<std::pair<UINT, WPARAM>>{{MSG_PLAY_BGM, 2}}));
    // Kind 5 stood between requests that were served. It neither blocks the ones behind it nor
    // gets thrown away.
    const std::vector<EventRequest> left = RequestList_Snapshot();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].nKind, 5);
}

TEST_F(EventRun, MapMusicIsRequestedOnlyWhenThePartysMapMusicChanged)
{
    SceneManager.m_lpLastBgmSource = nullptr;
    // (slot, music, window requests after the call): the page's only action is
    // its last, and its request is not lost when the thread ends.
    const int cases[][3] = {{2, 3, 1}, {2, 3, 1}, {1, 4, 1}, {2, 5, 2}};
    // The recorded requests are not cleared between rows, so the third number is a running total.
    // Setting slot 2 to 3 asks once, the same value again adds nothing, slot 1 adds nothing, and
    // slot 2 set to 5 brings the total to 2.
    for (const auto& c : cases) {
        Stage.m_vecEvent.clear();
        AddEvent({Page(TIMING_PLAYER_TURN_END, {Act(EACT_CHANGEBGM, {c[0], c[1]})})});
        Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
        EXPECT_EQ(g_Requests.size(), static_cast<size_t>(c[2])) << "slot " << c[0] << " music " << c[1];
        // The party's slot takes the new music in every row, also where no request went out.
        EXPECT_EQ(CurrentParty().m_vecBgm.At(c[0]), c[1]);
    }
    for (const auto& request : g_Requests)
        EXPECT_EQ(request, (std::pair<UINT, WPARAM>(MSG_PLAY_BGM, 2)));
    EXPECT_TRUE(RequestList_Snapshot().empty());
}

TEST_F(EventRun, TheSoundActionAsksTheWindowThreadForTheDatabaseSound)
{
    // Sound 0 leaves no record at all, while 4 arrives as 4 + 17 = 21, so exactly one call is
    // expected from the two actions.
    AddEvent({Page(TIMING_PLAYER_TURN_END, {Act(EACT_PLAYSOUND, {0}), Act(EACT_PLAYSOUND, {4})})});
    Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
    EXPECT_EQ(g_Sounds, (std::vector<std::pair<int, int>>{{4 + 17, 0}}));
}

// ---------------------------------------------------------------------------
// Waits and the map cursor
// ---------------------------------------------------------------------------

TEST_F(EventRun, AWaitCountsTenthsOfASecondAtTheFrameRate)
{
    // (tenths, frame rate, frames shown while waiting): one more frame is
    // presented by the call that finishes the wait.
    const int cases[][3] = {{10, 60, 60}, {10, 30, 30}, {0, 60, 0}, {3, 30, 9}};
    for (const auto& c : cases) {
        Stage.m_vecEvent.clear();
        AddEvent({Page(TIMING_PLAYER_TURN_END, {Act(EACT_WAIT, {c[0]})})});
        SceneManager.m_nFrameRate = c[1];
        DDStubClearCalls();
        // Only the difference in presented frames counts, so earlier tests do not matter. 3 tenths
        // at 30 frames a second are 9 frames, and with the finishing one 10; a wait of 0 still
        // presents 1.
        const int nBefore = DDStubFlipCount();
        Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END);
        EXPECT_EQ(DDStubFlipCount() - nBefore, c[2] + 1) << c[0] << " tenths at " << c[1];
    }
}

TEST_F(EventRun, ThePageEndsWithoutAPresentWhenItHasNoActions)
{
    // Differs from a wait of 0 tenths, which presents one frame: without any action no frame is
    // shown.
    AddEvent({Page(TIMING_PLAYER_TURN_END, {})});
    const int nBefore = DDStubFlipCount();
    EXPECT_EQ(Scene().RunEvents(nullptr, TIMING_PLAYER_TURN_END), 0);
    EXPECT_EQ(DDStubFlipCount(), nBefore);
}

TEST_F(EventRun, TheCursorMovesToTheEventTheLeaderAGroupOrACell)
{
    cFriend* lpLeader = AddAlly(0, 0, 5, 4);
    Scene().m_pLeader = lpLeader;
    Stage.m_vecGroupPos.resize(3);
    Stage.m_vecGroupPos.At(2).m_nCenterX = 6;
    Stage.m_vecGroupPos.At(2).m_nCenterY = 1;
    // Each row holds the target kind, the group, a cell's x and y, and the expected x; the
    // expected y is in anY. Kind 0 is the event's own cell (3, 2), 1 the leader, 2 the centre of a
    // group and 3 the given cell.
    const int cases[][5] = {{0, 0, 0, 0, 3}, {1, 0, 0, 0, 5}, {2, 2, 0, 0, 6}, {3, 0, 7, 5, 7}};
    const int anY[] = {2, 4, 1, 5};
    for (int i = 0; i < 4; ++i) {
        // Back to (0, 0) each time, so that a position left by the previous target cannot pass for
        // a move.
        GameCursor().GetCurrent()->nCellX = 0;
        GameCursor().GetCurrent()->nCellY = 0;
        EXPECT_EQ(Run(EACT_SETMAPCURSOR, {cases[i][0], cases[i][1], cases[i][2], cases[i][3]}), 1);
        EXPECT_EQ(GameCursor().GetCurrent()->nCellX, cases[i][4]) << "target " << i;
        EXPECT_EQ(GameCursor().GetCurrent()->nCellY, anY[i]) << "target " << i;
    }
    // No leader on the map, or an unknown target: the cursor stays.
    lpLeader->m_bPlaced = 0;
    // A marker that differs from the leader's column 5 and from the 7 passed with the unknown
    // target, so a wrong move would show. The action still returns 1 in both cases.
    GameCursor().GetCurrent()->nCellX = 1;
    EXPECT_EQ(Run(EACT_SETMAPCURSOR, {1}), 1);
    EXPECT_EQ(Run(EACT_SETMAPCURSOR, {4, 0, 7, 5}), 1);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 1);
}

} // namespace

}  // namespace eventrun_test
