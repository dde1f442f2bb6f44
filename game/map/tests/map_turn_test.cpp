// The turn cycle: which event timings run in which order at the start and end of a turn, after an action and around a battle, a stop code at any of them, the confirmations, the enemies' phase, and the stage clear with its reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "game/battle/BattleSetup.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/event/EventThread.h"
#include "game/event/StatusOp.h"
#include "game/event/tests/EventWorld.h"
#include "model/WorldMap.h"

namespace map_turn_test {

namespace {

// Every recorder page plays database sound RECORD_BASE + its timing, which
// reaches the sound seam as system sound 17 + that number.
constexpr int RECORD_BASE = 100;
// The first recorded number, 117, stands for timing 0. Lower numbers are the scene's own sounds,
// and Timings and OtherSounds split the record at this value.
constexpr int RECORDED_FIRST = RECORD_BASE + 17;
constexpr int TIMING_COUNT = 23;

enum
{
    // Values of m_nState; Enter sets them directly to start a test in the middle of the turn
    // cycle.
    STATE_PLACEMENT_MENU = 1,
    STATE_START_CONFIRM = 7,
    STATE_PLAYER_CURSOR = 9,
    STATE_AFTER_SPECIAL = 11,
    STATE_ACTION_END = 13,
    STATE_TURN_MENU = 17,
    STATE_TURN_END_CONFIRM = 21,
    STATE_BEFORE_BATTLE = 28,
    STATE_ENEMY_PHASE = 29,
    STATE_ENEMY_UNIT = 30,
    STATE_STAGE_CLEAR = 34,
    STATE_GAME_OVER = 35,
    STATE_FADE_OUT = 36,
};

// The tests read the order of events from the sounds of the recorder event. The globals that the
// handlers change are saved at the end of SetUp and put back in TearDown.
class MapTurn : public EventWorld
{
protected:
    void SetUp() override
    {
        EventWorld::SetUp();
        m_bActive = bActive.load();
        bActive = 1;
        RequestList_Clear();
        // The recorder must be event 0, since Recorder fetches it by that index.
        Stage.m_vecEvent.clear();
        // One event with a recorder page for every timing; the units under
        // test hold it, so that the holder timings run too.
        cEvent& recorder = Stage.m_vecEvent.emplace_back();
        // Any page a new event starts with is dropped, so that the page for timing t also has
        // index t. StopAt and the tests that extend a page rely on this.
        recorder.m_vecPage.clear();
        for (int t = 0; t < TIMING_COUNT; ++t)
            recorder.m_vecPage.push_back(Page(t, {Act(EACT_PLAYSOUND, {RECORD_BASE + t})}));
        m_Setup = BattleSetup;
        m_Cursor = GameCursor();
        // System is copied with CopyFrom in both directions; tests change options in it such as
        // m_bActAgainOnDefeat.
        m_System.CopyFrom(System);
    }
    void TearDown() override
    {
        System.CopyFrom(m_System);
        GameCursor() = m_Cursor;
        BattleSetup = m_Setup;
        Stage.m_vecEvent.clear();
        RequestList_Clear();
        bActive = m_bActive;
        EventWorld::TearDown();
    }

    // Builds an action with as many integers as the kind table lists for it. Those not given stay
    // 0, and there must not be more values than the kind has places.
    static cEventAct Act(int nKind, std::vector<int32_t> values)
    {
        cEventAct act;
        act.m_nKind = nKind;
        act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[nKind].nIntNum), 0);
        for (size_t i = 0; i < values.size(); ++i)
            act.m_vecInt.At(static_cast<int32_t>(i)) = values[i];
        return act;
    }
    static cEventPage Page(int32_t nTiming, std::vector<cEventAct> acts)
    {
        cEventPage page;
        page.m_nTiming = nTiming;
        page.m_vecAct.assign(acts.begin(), acts.end());
        return page;
    }
    // Hold stores a pointer to this event, so no event may be added to the stage's vector while a
    // unit holds it.
    cEvent& Recorder() { return Stage.m_vecEvent.At(0); }
    // The unit holds the recorder event.
    void Hold(cChara* lpUnit) { Scene().m_vecHeldEvents.push_back({lpUnit, &Recorder()}); }
    // The recorder page of the timing also ends play with game over.
    void StopAt(int nTiming)
    {
        // The stop is appended behind the recording sound, so the timing that stops still appears
        // in Timings.
        Recorder().m_vecPage.At(nTiming).m_vecAct.push_back(Act(EACT_GAMEOVER, {}));
    }
    // The timings that ran, in order.
    std::vector<int> Timings() const
    {
        // Sound 117 turns into timing 0 and sound 124 into timing 7.
        std::vector<int> timings;
        for (int n : m_Sounds->Numbers())
            if (n >= RECORDED_FIRST)
                timings.push_back(n - RECORDED_FIRST);
        return timings;
    }
    std::vector<int> OtherSounds() const
    {
        std::vector<int> sounds;
        for (int n : m_Sounds->Numbers())
            if (n < RECORDED_FIRST)
                sounds.push_back(n);
        return sounds;
    }
    // Each script entry is one frame, with the direction first and the button second: {0, 1}
    // presses button 1. An empty script runs the frames without input.
    void Frames(const std::vector<SCRIPT_FRAME>& script, int nFrames) { RunSceneFrames(Scene(), script, nFrames); }
    void Enter(int nState, int nStep = 0)
    {
        Scene().m_nState = nState;
        Scene().m_nSubState = nStep;
    }
    // Runs the fade-in until it leaves state 0 (at most two seconds).
    void FadeInUntilDone()
    {
        // The limit keeps a fade-in that never ends from hanging the test; the state check after
        // the call then fails.
        for (int i = 0; i < 120 && Scene().m_nState == 0; ++i)
            RunSceneFrames(Scene(), {}, 1);
    }

    // Forgets the sounds recorded so far.
    void Restart()
    {
        // The old recorder is destroyed before the next one is built, so two never exist at the
        // same time.
        m_Sounds.reset();
        m_Sounds.emplace();
    }

    // Optional only so that Restart can replace it in the middle of a test.
    std::optional<SoundRecorder> m_Sounds{std::in_place};
    cBattleSetup m_Setup;
    CURSOR_CLASS m_Cursor;
    cSystem m_System;
    int m_bActive = 0;
};

// ---------------------------------------------------------------------------
// Order of the timings
// ---------------------------------------------------------------------------

TEST_F(MapTurn, TurnStartAndEndRunTheirTimingsInOrder)
{
    cFriend* lpAlly = AddAlly(0, 0, 1, 1);
    cEnemy* lpEnemy = AddEnemy(0, 0, 5, 1, 1);
    // Both sides are marked as having acted, so the checks below show whose flags each turn end
    // clears.
    lpAlly->m_bActed = 1;
    lpEnemy->m_bActed = 1;

    EXPECT_EQ(Scene().StartTurn(0), 0);
    // A side's own timing comes before the common one: 0 and then 7 for the player, 4 and then 7
    // for the enemies.
    EXPECT_EQ(Timings(), (std::vector<int>{0, 7}));

    Restart();
    EXPECT_EQ(Scene().EndTurn(0), 0);
    EXPECT_EQ(Timings(), (std::vector<int>{1, 8}));
    EXPECT_EQ(Scene().m_bPlayerTurn, 0);
    // The end of the player's turn frees the allies at once, while the enemy keeps its flag until
    // its own side's turn ends.
    EXPECT_EQ(lpAlly->m_bActed, 0);
    EXPECT_EQ(lpEnemy->m_bActed, 1);

    Restart();
    EXPECT_EQ(Scene().StartTurn(1), 0);
    EXPECT_EQ(Timings(), (std::vector<int>{4, 7}));
    EXPECT_EQ(Scene().m_vecGroupArea.size(), 101u);  // groups 0 (none) to 100

    Restart();
    EXPECT_EQ(Scene().EndTurn(1), 0);
    EXPECT_EQ(Timings(), (std::vector<int>{5, 8}));
    EXPECT_EQ(Scene().m_bPlayerTurn, 1);
    EXPECT_EQ(lpEnemy->m_bActed, 0);
    // The turn is counted when the enemies' turn ends, not at the player's, and the keyword text
    // follows.
    EXPECT_EQ(Scene().m_nTurn, 2);
    EXPECT_EQ(Keyword(KEYWORD_TURN), "2");
}

TEST_F(MapTurn, AfterAnActionTheSideTimingThenTheCommonOneThenTheHoldersRun)
{
    cFriend* lpAlly = AddAlly(0, 0, 1, 1);
    cEnemy* lpEnemy = AddEnemy(0, 0, 5, 1, 1);
    // Only the ally holds the recorder, so timing 15 can run for it but not for the enemy.
    Hold(lpAlly);
    EXPECT_EQ(Scene().RunAfterActionEvents(lpAlly), 0);
    // Timing 2 belongs to the allies, 9 to any action and 15 to the holder. For the enemy, 6 takes
    // the place of 2.
    EXPECT_EQ(Timings(), (std::vector<int>{2, 9, 15}));
    EXPECT_EQ(lpAlly->m_bActed, 1);
    EXPECT_EQ(Keyword(KEYWORD_ACTCHARA), lpAlly->m_szName);

    Restart();
    // The enemy holds nothing: timing 15 has no page to run for it.
    EXPECT_EQ(Scene().RunAfterActionEvents(lpEnemy), 0);
    EXPECT_EQ(Timings(), (std::vector<int>{6, 9}));
    EXPECT_EQ(lpEnemy->m_bActed, 1);
    EXPECT_EQ(Keyword(KEYWORD_ACTCHARA), lpEnemy->m_szName);
}

// ---------------------------------------------------------------------------
// A stop code at any timing ends the handler there
// ---------------------------------------------------------------------------

struct STOP_CASE
{
    const char* szName;
    int nHandler;  // 0 StartTurn(0), 1 StartTurn(1), 2 EndTurn(0), 3 EndTurn(1), 4 after an ally's action
    int nStopTiming;
    // The expected timings up to and including the one that stops.
    std::vector<int> timings;
};

class MapTurnStop : public MapTurn, public ::testing::WithParamInterface<STOP_CASE>
{
};

TEST_P(MapTurnStop, TheHandlerEndsAtTheStopWithTheFlagsAsFarAsItGot)
{
    const STOP_CASE& c = GetParam();
    cFriend* lpAlly = AddAlly(0, 0, 1, 1);
    // Starts as having acted, so that EndTurn(0) clearing the flag before its events run can be
    // seen.
    lpAlly->m_bActed = 1;
    Hold(lpAlly);
    StopAt(c.nStopTiming);
    // Any state other than game over will do, so that the change made by the stopping event shows.
    Enter(STATE_PLAYER_CURSOR);
    int nResult = 0;
    switch (c.nHandler) {
    case 0: nResult = Scene().StartTurn(0); break;
    case 1: nResult = Scene().StartTurn(1); break;
    case 2: nResult = Scene().EndTurn(0); break;
    case 3: nResult = Scene().EndTurn(1); break;
    default: nResult = Scene().RunAfterActionEvents(lpAlly); break;
    }
    // 1 tells the caller that play has been stopped; the handlers return 0 when every timing has
    // run.
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(Timings(), c.timings);
    EXPECT_EQ(Scene().m_nState, STATE_GAME_OVER);
    if (c.nHandler == 2) {
        // The turn-end events already see the enemies' side and fresh allies.
        EXPECT_EQ(Scene().m_bPlayerTurn, 0);
        EXPECT_EQ(lpAlly->m_bActed, 0);
    }
    if (c.nHandler == 3) {
        // The side has already changed back to the player when the events of the enemies' turn end
        // run.
        EXPECT_EQ(Scene().m_bPlayerTurn, 1);
        EXPECT_EQ(Scene().m_nTurn, 1);  // counted only after the turn-end events
    }
    if (c.nHandler == 1 && c.nStopTiming == 7) {
        EXPECT_EQ(Scene().m_vecGroupArea.size(), 101u);  // areas not yet refilled
    }
}

// Each handler is stopped at every timing it has. For the enemies' turn start, a stop at 4 leaves
// {4}, while a stop at 7 lets 4 run first and gives {4, 7}.
const STOP_CASE StopCases[] = {
    {"PlayerTurnStart", 0, 0, {0}},
    {"PlayerTurnStartCommon", 0, 7, {0, 7}},
    {"EnemyTurnStart", 1, 4, {4}},
    {"EnemyTurnStartCommon", 1, 7, {4, 7}},
    {"PlayerTurnEnd", 2, 1, {1}},
    {"PlayerTurnEndCommon", 2, 8, {1, 8}},
    {"EnemyTurnEnd", 3, 5, {5}},
    {"EnemyTurnEndCommon", 3, 8, {5, 8}},
    {"AllyAction", 4, 2, {2}},
    {"AnyAction", 4, 9, {2, 9}},
    {"HolderAction", 4, 15, {2, 9, 15}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapTurnStop, ::testing::ValuesIn(StopCases),
                         [](const ::testing::TestParamInfo<STOP_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Fade-in: stage start and the return from a battle
// ---------------------------------------------------------------------------

TEST_F(MapTurn, TheStageStartEventsRunOnceFadedInThenThePlacementMenuOpens)
{
    // Coming from the world map makes the fade-in a stage start, which runs timing 21 and not the
    // battle's timings.
    SceneManager.m_nPrevType = SCENE_WORLDMAP;
    // A leftover level, so that a count of 1 at the end shows that the cursor was cut back to its
    // bottom level.
    GameCursor().PushPos(3, 3);
    Enter(0);
    FadeInUntilDone();
    EXPECT_EQ(Timings(), (std::vector<int>{21}));
    EXPECT_EQ(Scene().m_nState, STATE_PLACEMENT_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(MapTurn, GoingBackAtTheStageStartLeavesForTheWorldMapBeforeAnyPlacement)
{
    // Entering from the map scene itself also counts as a stage start, so timing 21 runs here too.
    SceneManager.m_nPrevType = SCENE_MAP;
    // The recorder's page now also goes back, and the state must turn to the fade-out instead of
    // the placement menu.
    Recorder().m_vecPage.At(21).m_vecAct.push_back(Act(EACT_GOBACK, {}));
    Enter(0);
    FadeInUntilDone();
    EXPECT_EQ(Scene().m_nState, STATE_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_WORLDMAP);
}

struct RETURN_CASE
{
    const char* szName;
    int bPlayerTurn;
    int bEnemyDefeated;
    int bAllyDefeated;
    int bAllyIsLeader;
    // The option that lets a unit act again, not the result; bActAgain below is what the scene
    // must have decided.
    int bActAgainOption;
    std::vector<int> timings;
    int nState;
    int nStep;
    int bActAgain;
};

class MapTurnReturn : public MapTurn, public ::testing::WithParamInterface<RETURN_CASE>
{
};

TEST_P(MapTurnReturn, TheBattleTimingsRunThenTheTurnGoesOn)
{
    const RETURN_CASE& c = GetParam();
    cFriend* lpAlly = AddAlly(0, 0, 6, 4);
    cEnemy* lpEnemy = AddEnemy(0, 0, 6, 5, 1);
    // With the ally as holder, the holder timings 18, 19 and 20 each follow their common ones, 11,
    // 12 and 13.
    Hold(lpAlly);
    lpAlly->m_bDefeated = c.bAllyDefeated;
    lpEnemy->m_bDefeated = c.bEnemyDefeated;
    if (c.bAllyIsLeader)
        Scene().m_pLeader = lpAlly;
    System.m_bActAgainOnDefeat = c.bActAgainOption;
    BattleSetup = cBattleSetup();
    BattleSetup.m_lpUnitA = lpAlly;
    BattleSetup.m_lpEnemyB = lpEnemy;
    Scene().m_bPlayerTurn = c.bPlayerTurn;
    // The selected unit is the one whose action led to the battle, so it belongs to the side whose
    // turn it is.
    Scene().m_pSelected = c.bPlayerTurn ? static_cast<cChara*>(lpAlly) : lpEnemy;
    // The previous scene decides the path: after a battle the fade-in runs the battle's end
    // timings and goes on with the turn.
    SceneManager.m_nPrevType = SCENE_BATTLE;
    Enter(0);
    FadeInUntilDone();
    EXPECT_EQ(Timings(), c.timings);
    EXPECT_EQ(Scene().m_nState, c.nState);
    EXPECT_EQ(Scene().m_nSubState, c.nStep);
    EXPECT_EQ(Scene().m_bActAgain, c.bActAgain);
    if (c.bPlayerTurn && !c.bAllyDefeated) {
        // The cursor returns to the ally's cell (6, 4), though the fixture never placed it there.
        EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 6);
        EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 4);
    }
    if (!c.bPlayerTurn) {
        // On the enemies' turn the fade-in also ends the attacker's action, so the enemy phase
        // will pass over it.
        EXPECT_EQ(lpEnemy->m_bActed, 1);
    }
}

// Acting again takes both a defeated enemy and the option, as the first three cases show. When the
// leader falls, timing 14 runs before the 13 and 20 that every fallen ally in these cases brings.
const RETURN_CASE ReturnCases[] = {
    {"PlayerWinsAndMayActAgain", 1, 1, 0, 0, 1, {11, 18, 12, 19}, STATE_ACTION_END, 3, 1},
    {"PlayerWinsWithoutTheOption", 1, 1, 0, 0, 0, {11, 18, 12, 19}, STATE_ACTION_END, 3, 0},
    {"NobodyFalls", 1, 0, 0, 0, 1, {11, 18}, STATE_ACTION_END, 3, 0},
    {"TheLeaderFalls", 1, 0, 1, 1, 0, {11, 18, 14, 13, 20}, STATE_ACTION_END, 3, 0},
    {"AnAllyFalls", 1, 0, 1, 0, 0, {11, 18, 13, 20}, STATE_ACTION_END, 3, 0},
    // In the enemies' turn the enemy's action ends here: timings 6 and 9.
    {"EnemyAttacked", 0, 0, 1, 0, 0, {11, 18, 13, 20, 6, 9}, STATE_ENEMY_PHASE, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapTurnReturn, ::testing::ValuesIn(ReturnCases),
                         [](const ::testing::TestParamInfo<RETURN_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Confirmations, the battle hand-over and the enemies' phase
// ---------------------------------------------------------------------------

TEST_F(MapTurn, StartWithoutALeaderOnTheMapIsRefusedBackToThePlacementMenu)
{
    // Stands for the level the placement menu pushes for the question; leaving the question pops
    // it again.
    GameCursor().PushMemory(0);
    Enter(STATE_START_CONFIRM);
    Frames({}, 1);
    // The refusal sounds in the opening frame. The state stays until the message has been
    // dismissed with button 1.
    EXPECT_EQ(OtherSounds(), (std::vector<int>{3}));
    EXPECT_EQ(Scene().m_nState, STATE_START_CONFIRM);
    EXPECT_NE(TextLines(2).size(), 0u);
    Frames({{0, 1}}, 1);
    EXPECT_EQ(Scene().m_nState, STATE_PLACEMENT_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(MapTurn, StartingTakesThePlacedAlliesInRosterOrderAndStartsTheFirstTurn)
{
    // Class 0 marks an empty roster slot, so only the units added below can be taken.
    for (cFriend& unit : PartyRoster())
        unit.m_nClass = 0;
    // Slot 3 is added before slot 1, so the order of adding and the roster order differ.
    cFriend* lpSecond = AddAlly(3, 1, 2, 2);
    cFriend* lpFirst = AddAlly(1, 0, 1, 1);
    lpFirst->m_bLeader = 1;
    // AddAlly may already have listed the units; the list is emptied so that its contents come
    // from the confirmation.
    Scene().m_listAllies.clear();
    GameCursor().PushMemory(0);
    Enter(STATE_START_CONFIRM);
    Frames({}, 1);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 1);  // opens on "don't start"
    // Up to the first line, one frame with nothing pressed, then button 1.
    Frames({{CURSOR_KEY_UP, 0}, {0, 0}, {0, 1}}, 3);
    EXPECT_EQ(Scene().m_nState, STATE_PLAYER_CURSOR);
    ASSERT_EQ(Scene().m_listAllies.size(), 2u);
    EXPECT_EQ(Scene().m_listAllies.At(0), lpFirst);
    EXPECT_EQ(Scene().m_listAllies.At(1), lpSecond);
    EXPECT_EQ(Timings(), (std::vector<int>{0, 7}));
}

// Kind 8 takes the party's unit and lists it; the start confirmation then
// takes the placed roster units: the unit is listed once, so an event on the
// allies changes it once.
TEST_F(MapTurn, AnAllyAStageStartEventTookFromThePartyIsListedOnce)
{
    for (cFriend& unit : PartyRoster())
        unit.m_nClass = 0;
    cFriend& allen = PartyRoster().At(0);
    // Fills slot 0 with a copy from the table and prepares it for play. The event below then takes
    // this very unit from the roster, as the check on UnitAt(2, 2) confirms.
    allen = FriendTable.At(0);
    SetupForGame(allen);
    allen.m_bLeader = 1;
    // Read after the unit is set up, as the loss is measured against it.
    const int32_t nHp = allen.m_Param[PARAM_HP].m_nCurrent;
    Recorder().m_vecPage.At(21).m_vecAct.push_back(Act(EACT_PUTFRIEND, {0, 1, 0, 2, 2, 0}));
    // At the player's turn start every ally on the map loses 1 HP.
    cEventPage& turnStart = Recorder().m_vecPage.At(0);
    turnStart.m_nArea = 1;
    turnStart.m_nSubject = 1;
    // Sixteen places, all 0 except the operator and the constant set below: subtract, by 1.
    std::vector<int32_t> values(16, 0);
    values[STATUS_OPERATOR] = EACT_OP_SUB;
    values[STATUS_CONSTANT] = 1;
    turnStart.m_vecAct.push_back(Act(EACT_STATUS, values));

    SceneManager.m_nPrevType = SCENE_WORLDMAP;
    Enter(0);
    FadeInUntilDone();
    ASSERT_EQ(Scene().m_nState, STATE_PLACEMENT_MENU);
    // Compares addresses: the unit on the map must be the roster's own and not a copy, or the
    // later loss of HP would not show in it.
    ASSERT_EQ(UnitAt(2, 2), &allen);
    GameCursor().PushMemory(0);
    Enter(STATE_START_CONFIRM);
    Frames({}, 1);
    // The confirmation starts the first turn, which runs timing 0 and with it the loss of 1 HP.
    Frames({{CURSOR_KEY_UP, 0}, {0, 0}, {0, 1}}, 3);
    ASSERT_EQ(Scene().m_nState, STATE_PLAYER_CURSOR);
    EXPECT_EQ(std::count(Scene().m_listAllies.begin(), Scene().m_listAllies.end(), &allen), 1);
    EXPECT_EQ(Scene().m_listAllies.size(), 1u);
    // A unit listed twice would have lost 2.
    EXPECT_EQ(allen.m_Param[PARAM_HP].m_nCurrent, nHp - 1);
}

TEST_F(MapTurn, EndingTheTurnRunsBothSidesUntilThePlayersNextTurn)
{
    cFriend* lpAlly = AddAlly(0, 0, 1, 1);
    lpAlly->m_bActed = 1;
    lpAlly->m_bLeader = 1;
    Scene().m_pLeader = lpAlly;
    GameCursor().PushMemory(0);
    Enter(STATE_TURN_END_CONFIRM);
    // The first frame opens the question on its second line; then come up, a frame without input,
    // and button 1 on the first line.
    Frames({{0, 0}, {CURSOR_KEY_UP, 0}, {0, 0}, {0, 1}}, 4);
    EXPECT_EQ(Scene().m_nState, STATE_ENEMY_PHASE);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);  // the menu and the question are left behind
    // The same frame ends the player's turn with 1 and 8 and starts the enemies' turn with 4 and
    // 7.
    EXPECT_EQ(Timings(), (std::vector<int>{1, 8, 4, 7}));
    EXPECT_EQ(lpAlly->m_bActed, 0);
    // No enemy may act: the enemies' turn ends at once and the player's
    // turn starts in the same frame, with the cursor on the leader.
    Restart();
    Frames({}, 1);
    // The counterpart for the other side: 5 and 8 end the enemies' turn, 0 and 7 start the
    // player's.
    EXPECT_EQ(Timings(), (std::vector<int>{5, 8, 0, 7}));
    EXPECT_EQ(Scene().m_nState, STATE_PLAYER_CURSOR);
    EXPECT_EQ(Scene().m_nTurn, 2);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 1);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 1);
}

TEST_F(MapTurn, NotEndingTheTurnGoesBackToTheMapMenu)
{
    GameCursor().PushMemory(0);
    Enter(STATE_TURN_END_CONFIRM);
    Frames({{0, 0}, {0, 1}}, 2);  // button 1 on the second line
    EXPECT_EQ(Scene().m_nState, STATE_TURN_MENU);
    EXPECT_TRUE(Timings().empty());
    Enter(STATE_TURN_END_CONFIRM);
    // The first answer popped the question's level, so another is pushed before the second try.
    GameCursor().PushMemory(0);
    Frames({{0, 0}, {0, 2}}, 2);
    EXPECT_EQ(Scene().m_nState, STATE_TURN_MENU);
    // Declining with button 1 and cancelling with button 2 lead to the same menu but sound
    // different.
    EXPECT_EQ(OtherSounds(), (std::vector<int>{1, 2}));
}

// Every reading of this clock is 200 ms after the last: each of an enemy's
// timed steps passes in one frame.
uint32_t HastyClock()
{
    // Keeps counting across tests; only the distance of 200 between two readings matters.
    static uint32_t s_nNow = 0;
    return s_nNow += 200;
}

TEST_F(MapTurn, TheEnemyPhaseTakesTheFirstEnemyThatMayActAndItsTurnEndsItsAction)
{
    cEnemy* lpActed = AddEnemy(0, 0, 5, 1, 1);
    AddEnemy(0, 0, 6, 1, 0);  // off the map
    cEnemy* lpNext = AddEnemy(1, 0, 4, 3, 1);
    // Together with the unit off the map this leaves lpNext as the only candidate, although it was
    // added last.
    lpActed->m_bActed = 1;
    Scene().m_bPlayerTurn = 0;
    Enter(STATE_ENEMY_PHASE);
    // One frame only picks the enemy: it becomes the acting and the selected unit, and the cursor
    // goes to its cell.
    Frames({}, 1);
    EXPECT_EQ(Scene().m_nState, STATE_ENEMY_UNIT);
    EXPECT_EQ(Scene().m_pActingEnemy, lpNext);
    EXPECT_EQ(Scene().m_pSelected, lpNext);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 4);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 3);
    // Without rules it stays, through its four steps.
    SetMapTimerClock(&HastyClock);
    Frames({}, 5);
    // The timer goes back to its usual clock before the checks, so no later test runs with this
    // one.
    SetMapTimerClock(nullptr);
    EXPECT_EQ(Scene().m_nState, STATE_ENEMY_PHASE);
    EXPECT_EQ(lpNext->m_bActed, 1);
    EXPECT_EQ(lpNext->m_nMapX, 4);
    // The enemy holds no event, so 15 is missing after 6 and 9.
    EXPECT_EQ(Timings(), (std::vector<int>{6, 9}));
}

// Group 100 keeps its area once the enemies' turns have begun: its enemy's
// condition "an ally is in my group's area" holds on the enemies' turn, and
// an event switching group 100 after it gives the group its area.
TEST_F(MapTurn, GroupHundredKeepsItsAreaThroughTheEnemiesTurn)
{
    AddAlly(0, 0, 1, 1);
    // The second argument is the group, 100, and the last puts the unit on the map. The reserve
    // below has 0 there and waits off the map.
    cEnemy* lpGuard = AddEnemy(0, 100, 2, 1, 1);
    cEnemy* lpReserve = AddEnemy(0, 100, 6, 4, 0);
    cMoveAI rule;
    // A rule that targets the unit itself, so the guard need not move. What matters is whether its
    // condition was found to hold.
    rule.m_nTarget = MOVEAI_TARGET_SELF;
    rule.m_bCondition = 1;
    rule.m_bGroupCond = 1;
    lpGuard->m_vecMoveAI = {rule};
    // After the guard's action, group 100 is switched on: the reserve appears.
    Recorder().m_vecPage.At(9).m_vecAct.push_back(Act(EACT_CREASEENEMYGROUP, {100, 1, 0}));

    Scene().m_bPlayerTurn = 0;
    // The start of the enemies' turn fills the groups' areas. Without it the guard's condition
    // would have nothing to test against.
    ASSERT_EQ(Scene().StartTurn(1), 0);
    EXPECT_EQ(Scene().m_vecGroupArea.size(), 101u);
    // The ally's cell (1, 1) is next to the guard at (2, 1) and must lie in the area of group 100.
    EXPECT_EQ(Scene().GroupAreaAt(100, MapCellIndex(1, 1)), 1);
    Enter(STATE_ENEMY_PHASE);
    SetMapTimerClock(&HastyClock);
    // One frame to pick the guard and five for its action, as in the test above. Timing 9 then
    // switches the group on.
    Frames({}, 6);
    SetMapTimerClock(nullptr);
    EXPECT_EQ(Scene().m_nState, STATE_ENEMY_PHASE);
    EXPECT_EQ(lpGuard->m_bActed, 1);
    // The latch records that the condition was met during the guard's action.
    EXPECT_EQ(lpGuard->m_vecMoveAI.At(0).m_bLatched, 1) << "the group condition held";

    EXPECT_EQ(lpReserve->m_bPlaced, 1);
    // The cell beside the reserve at (6, 4) has joined the area, and the guard's part is still
    // there.
    EXPECT_EQ(Scene().GroupAreaAt(100, MapCellIndex(5, 4)), 1);
    EXPECT_EQ(Scene().GroupAreaAt(100, MapCellIndex(1, 1)), 1);
    // Group 0 stands for no group, so its area stays empty although it has an entry.
    EXPECT_TRUE(Scene().m_vecGroupArea.At(0).empty());
}

TEST_F(MapTurn, BeforeABattleTheNamesAreSetAndTheBattleIsRequested)
{
    cFriend* lpAlly = AddAlly(0, 0, 1, 1);
    cEnemy* lpEnemy = AddEnemy(0, 0, 2, 1, 1);
    // The enemy is the holder here, which brings timing 17 after the common 10.
    Hold(lpEnemy);
    BattleSetup = cBattleSetup();
    BattleSetup.m_lpUnitA = lpAlly;
    BattleSetup.m_lpEnemyB = lpEnemy;
    // The enemy attacks: it is the selected unit, the ally its target.
    Scene().m_pSelected = lpEnemy;
    Scene().m_pTarget = lpAlly;
    Enter(STATE_BEFORE_BATTLE);
    Frames({}, 1);
    EXPECT_EQ(Timings(), (std::vector<int>{10, 17}));
    // The two keywords go by side, not by role: the ally is the friend even when it is the one
    // attacked.
    EXPECT_EQ(Keyword(KEYWORD_BTLFRIEND), lpAlly->m_szName);
    EXPECT_EQ(Keyword(KEYWORD_BTLENEMY), lpEnemy->m_szName);
    EXPECT_EQ(Scene().m_nState, STATE_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_BATTLE);
}

TEST_F(MapTurn, ASpecialCommandRunsItsTimingsThenEndsTheAction)
{
    cFriend* lpAlly = AddAlly(0, 0, 1, 1);
    Hold(lpAlly);
    Scene().m_pSelected = lpAlly;
    // Points into the recorder's pages, so no page may be added to the event before the frame has
    // run.
    Scene().m_pSpecialPage = &Recorder().m_vecPage.At(3);
    Enter(STATE_AFTER_SPECIAL);
    Frames({}, 1);
    // Timing 16's page is not the chosen special page: only timing 3 runs.
    EXPECT_EQ(Timings(), (std::vector<int>{3}));
    EXPECT_EQ(Scene().m_nState, STATE_ACTION_END);
    // Step 3 is where the action end also starts after a battle and after a used map skill.
    EXPECT_EQ(Scene().m_nSubState, 3);
}

// ---------------------------------------------------------------------------
// Stage clear
// ---------------------------------------------------------------------------

struct REWARD_CASE
{
    // nDecrease is taken off for every turn after the first: an amount if bPercent is 0, a
    // percentage of the base if it is 1.
    int32_t nBase, nDecrease;
    int bPercent;
    int32_t nTurn;
    int bClearedBefore;
    int32_t nReplay;
    int32_t nReward;
};

TEST(ClearRewardTest, TheRewardShrinksPerTurnNeverBelowZeroAndAReplayPaysItsRate)
{
    // The reward is the base less the decrease for each turn after the first, held at 0 and then
    // multiplied by the replay rate if the stage was cleared before. At turn 3, 100 - 2 * 10 gives
    // 80, and a rate of 50 % makes it 40.
    const REWARD_CASE cases[] = {
        {100, 10, 0, 1, 0, 50, 100},   // first turn: the whole base
        {100, 10, 0, 3, 0, 50, 80},
        {100, 10, 0, 12, 0, 50, 0},    // 100 - 110 is not paid out as a debt
        {100, 10, 0, 3, 1, 50, 40},    // cleared before: half of 80
        {100, 15, 1, 3, 0, 0, 70},     // 15 % of 100 per turn
        {50, 15, 1, 2, 0, 0, 42},      // 15 % of 50 is 7.5, rounded to 8
        {100, 60, 1, 3, 1, 50, 0},     // below zero before the replay rate
        {30, 0, 0, 9, 1, 25, 8},       // 7.5 rounds away from zero
    };
    // The message names the case's numbers, as all rows share one test.
    for (const REWARD_CASE& c : cases)
        EXPECT_EQ(ClearReward(c.nBase, c.nDecrease, c.bPercent, c.nTurn, c.bClearedBefore, c.nReplay), c.nReward)
            << c.nBase << " " << c.nDecrease << " " << c.bPercent << " turn " << c.nTurn;
}

class MapTurnClear : public MapTurn
{
protected:
    void SetUp() override
    {
        MapTurn::SetUp();
        Stage.m_nRewardVal = VAL_MONEY;
        // With 10 less per turn and turn 3 set below, a first clear pays 80 and a repeated one 40.
        Stage.m_nReward = 100;
        Stage.m_nRewardTurnDec = 10;
        Stage.m_bRewardTurnPercent = 0;
        Stage.m_nRepeatRate = 50;
        m_Page.m_nGameClear = WORLD_GAME_CLEAR_NONE;
        // The party only borrows the fixture's page. TearDown takes the pointer back before m_Page
        // is gone.
        CurrentParty().m_lpStagePage = &m_Page;
        CurrentParty().m_nStageNo = 3;
        CurrentParty().m_vecClearFlag.At(3) = 0;
        // A small amount to begin with, so the checks show that the reward is added and doesn't
        // replace the money.
        CurrentParty().SetMoney(5);
        Scene().m_bClearedBefore = 0;
        Scene().m_nTurn = 3;
    }
    void TearDown() override
    {
        CurrentParty().m_lpStagePage = nullptr;
        MapTurn::TearDown();
    }
    cWorldEventPage m_Page;
};

TEST_F(MapTurnClear, WithoutTheClearScreenTheWorldMapFollowsOnTheFirstFrame)
{
    Stage.m_bShowClear = 0;
    Enter(STATE_STAGE_CLEAR);
    Frames({}, 1);
    // Timing 22 runs before the reward is paid, which is why a stop there can prevent the payment.
    EXPECT_EQ(Timings(), (std::vector<int>{22}));
    EXPECT_EQ(Scene().m_nState, STATE_FADE_OUT);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_WORLDMAP);
    EXPECT_EQ(CurrentParty().GetMoney(), 5 + 80);
    EXPECT_EQ(CurrentParty().m_vecClearFlag.At(3), 1);
    EXPECT_EQ(OtherSounds(), (std::vector<int>{1}));
}

TEST_F(MapTurnClear, TheClearScreenShowsTheBannerUntilButtonOne)
{
    Stage.m_bShowClear = 1;
    // A replay, so half of the 80 is paid.
    Scene().m_bClearedBefore = 1;
    Enter(STATE_STAGE_CLEAR);
    Frames({}, 10);
    EXPECT_EQ(Scene().m_nState, STATE_STAGE_CLEAR);
    EXPECT_EQ(Scene().m_nSubState, 1);
    // The counter starts at 240 and loses 2 a frame, so 220 is left after ten frames.
    EXPECT_EQ(Scene().m_nClearCounter, 240 - 10 * 2);
    // The reward is paid while the banner is still running, not when the screen is closed.
    EXPECT_EQ(CurrentParty().GetMoney(), 5 + 40);
    EXPECT_EQ(OtherSounds(), (std::vector<int>{17}));
    Frames({{0, 1}}, 1);  // skips the banner's effect
    EXPECT_EQ(Scene().m_nSubState, 2);
    // Drops the text drawn so far, so the reward line must come from the next frame.
    ClearDrawn();
    Frames({}, 1);
    EXPECT_EQ(Scene().m_nState, STATE_STAGE_CLEAR);
    // Looks through all lines for the amount, so neither its position nor the text around it is
    // fixed by this test.
    bool bRewardShown = false;
    for (const std::string& line : TextLines(2))
        bRewardShown = bRewardShown || line.find("+ 40") != std::string::npos;
    EXPECT_TRUE(bRewardShown) << ::testing::PrintToString(TextLines(2));
    Frames({{0, 1}}, 1);
    EXPECT_EQ(Scene().m_nState, STATE_FADE_OUT);
    EXPECT_EQ(CurrentParty().m_vecClearFlag.At(3), 1);
}

TEST_F(MapTurnClear, AnEventThatTurnsTheClearIntoGameOverStopsTheClear)
{
    // Timing 22 now ends in game over after its sound.
    StopAt(22);
    Enter(STATE_STAGE_CLEAR);
    Frames({}, 1);
    EXPECT_EQ(Scene().m_nState, STATE_GAME_OVER);
    // The stop comes before the reward and the flag, so the stage still counts as not cleared.
    EXPECT_EQ(CurrentParty().GetMoney(), 5);
    EXPECT_EQ(CurrentParty().m_vecClearFlag.At(3), 0);
}

TEST_F(MapTurnClear, AGuestMarkedToJoinJoinsThePartyAndTheNextRoundIsRecorded)
{
    Stage.m_bShowClear = 0;
    // An empty roster, so the guest must land in slot 0.
    for (cFriend& unit : PartyRoster())
        unit.m_nClass = 0;
    // Each reference is used up before the next guest is added, since adding may move the guests
    // in memory.
    cFriend& joins = GuestAllies().emplace_back(MakeAlly(CLASS_FIGHTER, "ゲスト"));
    joins.m_bJoinAfterClear = 1;
    cFriend& stays = GuestAllies().emplace_back(MakeAlly(CLASS_FIGHTER, "通りすがり"));
    stays.m_bJoinAfterClear = 0;
    cFriend& fallen = GuestAllies().emplace_back(MakeAlly(CLASS_FIGHTER, "倒れた"));
    fallen.m_bJoinAfterClear = 1;
    // Marked to join but defeated, so only the first of the three guests meets both conditions.
    fallen.m_bDefeated = 1;
    m_Page.m_nGameClear = WORLD_GAME_CLEAR_NEXT_ROUND;
    const int32_t nRound = CurrentParty().m_nRound;
    Enter(STATE_STAGE_CLEAR);
    Frames({}, 1);
    EXPECT_EQ(PartyRoster().At(0).m_szName, "ゲスト");
    // The next slot is still empty: neither the unmarked nor the defeated guest has joined.
    EXPECT_EQ(PartyRoster().At(1).m_nClass, 0);
    EXPECT_EQ(CurrentParty().m_nRound, nRound + 1);
}

// The world-map page of the last stage ends the game with its clear; any
// other page leaves the game running.
TEST_F(MapTurnClear, TheClearOfTheLastStageClosesTheGameWindow)
{
    Stage.m_bShowClear = 0;
    const HWND hSavedMain = hMainWnd;
    for (int nAction : {WORLD_GAME_CLEAR_NONE, WORLD_GAME_CLEAR_END}) {
        // A message-only window stands in for the main window. It is never shown, but it has a
        // queue in which a posted close message can be found.
        hMainWnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(hMainWnd, nullptr);
        m_Page.m_nGameClear = nAction;
        Enter(STATE_STAGE_CLEAR);
        Frames({}, 1);
        MSG msg;
        // Looks for WM_CLOSE alone and takes it out without dispatching it, so the window still
        // exists for DestroyWindow.
        const bool bClosed = PeekMessageA(&msg, hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
        DestroyWindow(hMainWnd);
        // Put back before the checks in each pass, so hMainWnd never keeps a destroyed window.
        hMainWnd = hSavedMain;
        EXPECT_EQ(bClosed, nAction == WORLD_GAME_CLEAR_END) << "page action " << nAction;
        EXPECT_EQ(Scene().m_nState, STATE_FADE_OUT);
    }
}

// ---------------------------------------------------------------------------
// Test commands F5 to F7
// ---------------------------------------------------------------------------

TEST_F(MapTurn, TheTestCommandsActOnTheAlliesOfTheStageOnly)
{
    // The hooks are global, so they are saved before the map's own are installed and put back at
    // the end.
    TEST_COMMAND_HOOKS saved = TestCommandHooks();
    InstallMapTestCommands();
    cScene* lpSaved = SceneManager.m_lpScene[SCENE_MAP];
    // The hooks are called without a scene, so the manager's map slot is pointed at the fixture's
    // scene for the test.
    SceneManager.m_lpScene[SCENE_MAP] = &Scene();
    cFriend* lpIn = AddAlly(0, 0, 1, 1);
    // In the party's roster but not on the stage; none of the three commands may touch it.
    cFriend& out = PartyRoster().At(5);
    out = MakeAlly(CLASS_FIGHTER, "控え");
    lpIn->m_bActed = 1;
    out.m_bActed = 1;
    const int32_t nMaxHp = lpIn->m_Param[PARAM_HP].m_nValue;
    // 3 is neither full nor 1, so recovery and the drop to 1 HP both show as a change.
    lpIn->m_Param[PARAM_HP].m_nCurrent = 3;
    out.m_Param[PARAM_HP].m_nCurrent = 3;

    TestCommandHooks().pfnMapUnitsReady();
    EXPECT_EQ(lpIn->m_bActed, 0);
    EXPECT_EQ(out.m_bActed, 1);
    TestCommandHooks().pfnMapUnitsRecover();
    EXPECT_EQ(lpIn->m_Param[PARAM_HP].m_nCurrent, nMaxHp);
    EXPECT_EQ(out.m_Param[PARAM_HP].m_nCurrent, 3);
    TestCommandHooks().pfnMapUnitsHpOne();
    EXPECT_EQ(lpIn->m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(out.m_Param[PARAM_HP].m_nCurrent, 3);

    SceneManager.m_lpScene[SCENE_MAP] = lpSaved;
    TestCommandHooks() = saved;
}

}  // namespace

}  // namespace map_turn_test
