// The turn cycle of a stage: the fade-in with the stage-start and after-battle events, the start and end of each side's turn, the enemies' phase, the hand-over to a battle and the stage clear with its reward.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/battle/BattleSetup.h"
#include "game/battle/UnitParams.h"
#include "game/core/DD.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/event/PartyActs.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/UnitRules.h"
#include "model/WorldMap.h"

namespace {

// Event timings the turn cycle runs.
enum TURN_TIMING
{
    // These numbers are what RunEvents takes as its timing, so they have to match the event data
    // and must not be renumbered.
    TIMING_PLAYER_TURN_START = 0,
    TIMING_PLAYER_TURN_END = 1,
    TIMING_ALLY_ACTION_END = 2,
    TIMING_SPECIAL = 3,
    TIMING_ENEMY_TURN_START = 4,
    TIMING_ENEMY_TURN_END = 5,
    TIMING_ENEMY_ACTION_END = 6,
    TIMING_TURN_START = 7,
    TIMING_TURN_END = 8,
    TIMING_ACTION_END = 9,
    TIMING_BEFORE_BATTLE = 10,
    TIMING_AFTER_BATTLE = 11,
    TIMING_ENEMY_DEFEATED = 12,
    TIMING_ALLY_DEFEATED = 13,
    TIMING_LEADER_DEFEATED = 14,
    // From here to 20 each timing pairs with a plain one above. The code below asks for the plain
    // timing first and for its holder timing only if that returned 0.
    TIMING_HOLDER_ACTION_END = 15,
    TIMING_HOLDER_SPECIAL = 16,
    TIMING_HOLDER_BEFORE_BATTLE = 17,
    TIMING_HOLDER_AFTER_BATTLE = 18,
    TIMING_HOLDER_ENEMY_DEFEATED = 19,
    TIMING_HOLDER_ALLY_DEFEATED = 20,
    TIMING_STAGE_START = 21,
    TIMING_BEFORE_CLEAR = 22,
};

enum MAP_STATE
{
    STATE_PLACEMENT_MENU = 1,
    STATE_PLAYER_CURSOR = 9,
    STATE_ACTION_END = 13,
    STATE_TURN_MENU = 17,
    STATE_ENEMY_PHASE = 29,
    STATE_ENEMY_UNIT = 30,
    STATE_FADE_OUT = 36,
};

// The step at which the action-end state is entered from here. Entering at 0 would start that
// state at a different step.
constexpr int ACTION_END_STEP = 3;
constexpr double MAP_FADE_STEP = 6.0;
constexpr int SE_STAGE_CLEAR = 17;

constexpr int WORD_NO_LEADER = 31;
constexpr int WORD_START = 37;
constexpr int WORD_DONT_START = 38;
constexpr int WORD_END_TURN = 41;
constexpr int WORD_DONT_END_TURN = 42;

constexpr int CONFIRM_Y = 224;
constexpr int CONFIRM_CENTRE_X = 320;
constexpr int CONFIRM_TEXT_OFFSET = 16;

// The stage-clear banner: frames of its effect at 60 per second, the
// picture on the word sheet and where it stands.
constexpr int CLEAR_BANNER_FRAMES = 240;
constexpr int CLEAR_X = 160;
constexpr int CLEAR_Y = 176;
constexpr int CLEAR_W = 320;
constexpr int CLEAR_H = 128;
constexpr int CLEAR_STRIPE = 8;
constexpr int REWARD_Y = 320;
constexpr int SCREEN_CENTRE = 10000;

// The pause after a turn that ended by itself.
constexpr DWORD AUTO_TURN_END_PAUSE_MS = 1000;

uint16_t Buttons()
{
    return InputDevices().At(0).m_wButton;
}

uint16_t Keys()
{
    return InputDevices().At(0).m_wDir;
}

// PlayCursorSound takes an address, so the directions are copied into a local first.
void VerticalCursorSound()
{
    const uint16_t wDir = Keys();
    PlayCursorSound(&wDir, 2, SE_CURSOR);
}

// Turning the first word into a std::string makes the plus signs join text. The line break between
// them gives the two rows the confirmation cursor moves over.
std::string TwoLines(int nFirst, int nSecond)
{
    return std::string(SystemWord(nFirst)) + "\n" + SystemWord(nSecond);
}

// The unit's name, for the message keywords; empty for no unit.
std::string UnitName(const cChara* lpUnit)
{
    return lpUnit ? lpUnit->m_szName : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Confirmation windows
// ---------------------------------------------------------------------------

int cMapScene::ConfirmWindowLeft(const char* szText)
{
    // Half the text's width is taken off the screen's middle. A longest line of 12 gives 320 - 96
    // = 224.
    return CONFIRM_CENTRE_X - 8 * MaxLineLength(szText);
}

// Draws the map again under the window and the arrow on top. The caller passes the same x to the
// cursor's grid, so arrow and text stay aligned.
void cMapScene::DrawConfirmWindow(const char* szText, int x)
{
    DrawMap();
    Fonts[FONT_TEXT].DrawWindowText(DDGetBackBuffer(), x, CONFIRM_Y, 0, 0, szText, CONFIRM_TEXT_OFFSET);
    DrawCursorArrow(*GameCursor().GetCurrent());
}

// ---------------------------------------------------------------------------
// Fade-in: the stage's start, and the return from a battle
// ---------------------------------------------------------------------------

void cMapScene::FadeIn()
{
    // Runs once a frame. Until the fade is complete it only draws; after that it goes by the scene
    // the player came from. A nonzero result from RunEvents ends the call before the state is
    // changed further down.
    DrawMap();
    // The step is scaled by the frame time, which ties the length of the fade to time and not to
    // the number of frames.
    if (!DDFadeIn(MAP_FADE_STEP * SceneManager.m_dFrameTimeFactor))
        return;
    CURSOR_CLASS& cursor = GameCursor();
    switch (SceneManager.m_nPrevType) {
    case SCENE_WORLDMAP:
    case SCENE_MAP:
        if (RunEvents(nullptr, TIMING_STAGE_START))
            return;
        cursor.ResetMemory();
        m_nState = STATE_PLACEMENT_MENU;
        break;
    case SCENE_BATTLE: {
        const cEnemy* lpEnemy = BattleSetup.m_lpEnemyB;
        cChara* lpAlly = BattleSetup.m_lpUnitA;
        // Both results are read before any event runs, so the branches below go by the outcome of
        // the battle even if an event alters the units.
        const bool bEnemyDefeated = lpEnemy && lpEnemy->m_bDefeated;
        const bool bAllyDefeated = lpAlly && lpAlly->m_bDefeated;
        // The track number travels in a pointer parameter, which is why it goes through intptr_t;
        // it is not an address to read from.
        SceneManager.RequestBgm(reinterpret_cast<const void*>(static_cast<intptr_t>(Stage.m_nBgm)), 0, BGM_SLOT_MAP);
        cursor.ResetMemory();
        // Events for the battle as a whole come before those for a defeat. Each holder timing runs
        // only if the plain one before it returned 0.
        if (RunEvents(m_pSelected, TIMING_AFTER_BATTLE) || RunEvents(m_pSelected, TIMING_HOLDER_AFTER_BATTLE))
            return;
        if (bEnemyDefeated) {
            if (RunEvents(m_pSelected, TIMING_ENEMY_DEFEATED) || RunEvents(m_pSelected, TIMING_HOLDER_ENEMY_DEFEATED))
                return;
        } else if (bAllyDefeated) {
            // A fallen leader's own events come before those for allies in general. For any other
            // ally this test is false and the general timing is asked for directly.
            if (lpAlly == m_pLeader && RunEvents(m_pSelected, TIMING_LEADER_DEFEATED))
                return;
            if (RunEvents(m_pSelected, TIMING_ALLY_DEFEATED) || RunEvents(m_pSelected, TIMING_HOLDER_ALLY_DEFEATED))
                return;
        }
        // In the player's turn the acting unit finishes through the action-end state; in the
        // enemy's turn the rest of the action is settled right here.
        if (m_bPlayerTurn) {
            if (IsOnMapOrNull(lpAlly))
                SetCursorCell(*cursor.GetCurrent(), lpAlly->m_nMapX, lpAlly->m_nMapY);
            if (System.m_bActAgainOnDefeat && bEnemyDefeated)
                m_bActAgain = 1;
            // Sets its own step and returns, because the reset at the end of the method would
            // overwrite it with 0.
            m_nState = STATE_ACTION_END;
            m_nSubState = ACTION_END_STEP;
            return;
        }
        // The battle was the enemy's action, so it is marked as having acted before the enemy
        // phase looks for the next one.
        if (RunAfterActionEvents(BattleSetup.m_lpEnemyB))
            return;
        cursor.ResetKeepCurrent();
        m_nState = STATE_ENEMY_PHASE;
        break;
    }
    default:
        break;
    }
    // Reached by the branches that change to a state with an entry step. A return in the middle of
    // the events skips it.
    m_nSubState = 0;
}

// ---------------------------------------------------------------------------
// Turns
// ---------------------------------------------------------------------------

int cMapScene::StartTurn(int nSide)
{
    // The side's own timing comes first, then the one shared by both sides. A result of 1 tells
    // the caller to stop and leave its own state change undone.
    if (RunEvents(nullptr, nSide == 0 ? TIMING_PLAYER_TURN_START : TIMING_ENEMY_TURN_START))
        return 1;
    if (RunEvents(nullptr, TIMING_TURN_START))
        return 1;
    // Every group keeps its area for the whole stage: an event may switch
    // any of them, group 100 included, at any later timing.
    if (nSide != 0)
        for (int g = MIN_ENEMY_GROUP; g <= MAX_ENEMY_GROUP; ++g)
            RecalcGroupArea(g);
    return 0;
}

int cMapScene::EndTurn(int nSide)
{
    // Side 0 is the player's, any other the enemy's. The acted marks and the side flag are changed
    // before the events, so these already find the units ready and the other side's turn set.
    // Returns 1 if events stopped it.
    if (nSide == 0) {
        for (cChara* lpUnit : m_listAllies)
            lpUnit->m_bActed = 0;
        m_bPlayerTurn = 0;
        if (RunEvents(nullptr, TIMING_PLAYER_TURN_END) || RunEvents(nullptr, TIMING_TURN_END))
            return 1;
        return 0;
    }
    for (cChara* lpUnit : m_listEnemies)
        lpUnit->m_bActed = 0;
    m_bPlayerTurn = 1;
    if (RunEvents(nullptr, TIMING_ENEMY_TURN_END) || RunEvents(nullptr, TIMING_TURN_END))
        return 1;
    // One turn is the player's half plus the enemies' half, so the number rises only here, after
    // the enemies are done, and the keyword text follows at once.
    ++m_nTurn;
    SetPartyKeywordNumber(KEYWORD_TURN, m_nTurn);
    return 0;
}

int cMapScene::RunAfterActionEvents(cChara* lpUnit)
{
    // Marks the unit as having acted and names it in the keyword before any event can run. The
    // events go from the side's timing to the general one to the holder's, and the first nonzero
    // result ends the chain.
    if (lpUnit) {
        lpUnit->m_bActed = 1;
        SetPartyKeyword(KEYWORD_ACTCHARA, lpUnit->m_szName);
    }
    // No unit at all counts as the player's side, so a null pointer runs the ally timing.
    const bool bEnemy = lpUnit && lpUnit->m_nSide != 0;
    if (RunEvents(lpUnit, bEnemy ? TIMING_ENEMY_ACTION_END : TIMING_ALLY_ACTION_END))
        return 1;
    if (RunEvents(lpUnit, TIMING_ACTION_END) || RunEvents(lpUnit, TIMING_HOLDER_ACTION_END))
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------

void cMapScene::StateStartConfirm()
{
    // Step 0 looks for the leader among the placed units, step 1 shows that he is missing, and
    // step 2 asks whether to start. Steps 1 and 2 follow step 0 within the same call.
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        if (FindPlacedLeaderCell() >= 0) {
            cursor.GetCurrent()->nCellX = 0;
            // Puts the cursor on the second line, so starting the stage takes a deliberate move
            // up.
            cursor.GetCurrent()->nCellY = 1;
            m_nSubState = 2;
        } else {
            PlaySoundEffect(SE_BUZZER);
            m_nSubState = 1;
        }
    }
    if (m_nSubState == 1) {
        if (Buttons() & SCENE_BUTTON_1) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PopMemory(1);
            m_nState = STATE_PLACEMENT_MENU;
            m_nSubState = 0;
            return;
        }
        DrawMap();
        Fonts[FONT_TEXT].DrawWindowText_Auto(DDGetBackBuffer(), SCREEN_CENTRE, SCREEN_CENTRE,
                                            SystemWord(WORD_NO_LEADER));
        return;
    }
    const std::string strText = TwoLines(WORD_START, WORD_DONT_START);
    const int x = ConfirmWindowLeft(strText.c_str());
    cursor.MoveGrid(Keys(), x, CONFIRM_Y, 0, 16, 1, 2);
    VerticalCursorSound();
    const uint16_t wButtons = Buttons();
    // Button 2 and the second line both return to the placement menu; they differ only in the
    // sound. If both buttons are down, button 2 wins.
    if ((wButtons & SCENE_BUTTON_2) || ((wButtons & SCENE_BUTTON_1) && cursor.GetCurrent()->nCellY != 0)) {
        PlaySoundEffect((wButtons & SCENE_BUTTON_2) ? SE_CANCEL : SE_DECIDE);
        cursor.PopMemory(1);
        m_nState = STATE_PLACEMENT_MENU;
        m_nSubState = 0;
        return;
    }
    // The test above has taken every other row, so button 1 here means the first line.
    if (wButtons & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        // A unit that a stage-start event placed is listed already.
        for (cFriend& unit : PartyRoster())
            if (unit.m_bPlaced && std::find(m_listAllies.begin(), m_listAllies.end(), &unit) == m_listAllies.end())
                m_listAllies.push_back(&unit);
        // Called once the list of allies is complete, so the units added just above are already in
        // it.
        BindHeldEvents();
        // Reset before StartTurn, as its events may end the call and the lines after it would then
        // not run.
        m_nSubState = 0;
        if (StartTurn(0))
            return;
        m_nState = STATE_PLAYER_CURSOR;
        return;
    }
    DrawConfirmWindow(strText.c_str(), x);
}

void cMapScene::StateAfterSpecial()
{
    // Both special timings have to return 0 before the unit's action is closed at the same step
    // that follows a player's battle.
    if (RunEvents(m_pSelected, TIMING_SPECIAL) || RunEvents(m_pSelected, TIMING_HOLDER_SPECIAL))
        return;
    m_nState = STATE_ACTION_END;
    m_nSubState = ACTION_END_STEP;
}

void cMapScene::StateTurnEndConfirm()
{
    // Asks before the player's turn is ended. A no returns to the turn menu; a yes runs both
    // sides' turn events and hands over to the enemy phase.
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        cursor.GetCurrent()->nCellX = 0;
        // Starts on the second line, so pressing button 1 twice by mistake does not end the turn.
        cursor.GetCurrent()->nCellY = 1;
        m_nSubState = 1;
    }
    const std::string strText = TwoLines(WORD_END_TURN, WORD_DONT_END_TURN);
    const int x = ConfirmWindowLeft(strText.c_str());
    cursor.MoveGrid(Keys(), x, CONFIRM_Y, 0, 16, 1, 2);
    VerticalCursorSound();
    const uint16_t wButtons = Buttons();
    if ((wButtons & SCENE_BUTTON_2) || ((wButtons & SCENE_BUTTON_1) && cursor.GetCurrent()->nCellY != 0)) {
        PlaySoundEffect((wButtons & SCENE_BUTTON_2) ? SE_CANCEL : SE_DECIDE);
        cursor.PopMemory(1);
        m_nState = STATE_TURN_MENU;
        m_nSubState = 0;
        return;
    }
    if (wButtons & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        m_nSubState = 0;
        // The order matters: the player's turn is closed first, and the enemies' turn starts only
        // if no event stopped the closing.
        if (EndTurn(0) || StartTurn(1))
            return;
        cursor.ResetKeepCurrent();
        m_nState = STATE_ENEMY_PHASE;
        return;
    }
    DrawConfirmWindow(strText.c_str(), x);
}

void cMapScene::StateBeforeBattle()
{
    // The selected unit is the attacker, whichever side it is on. With an enemy selected the two
    // names change places: the friend keyword gets the target and the enemy keyword the selected
    // unit.
    const bool bEnemyActs = m_pSelected && m_pSelected->m_nSide != 0;
    SetPartyKeyword(KEYWORD_BTLFRIEND, UnitName(bEnemyActs ? m_pTarget : m_pSelected));
    SetPartyKeyword(KEYWORD_BTLENEMY, UnitName(bEnemyActs ? m_pSelected : m_pTarget));
    // Comes after the keywords, which therefore already name this battle's two units when the
    // events run.
    if (RunEvents(m_pSelected, TIMING_BEFORE_BATTLE) || RunEvents(m_pSelected, TIMING_HOLDER_BEFORE_BATTLE))
        return;
    SceneManager.m_nNextType = SCENE_BATTLE;
    m_nState = STATE_FADE_OUT;
    m_nSubState = 0;
}

void cMapScene::StateEnemyPhase()
{
    // Searches from the head of the list on each visit and hands the first enemy that can act to
    // the enemy-unit state. The phase is over when a whole pass finds none.
    for (cChara* lpUnit : m_listEnemies) {
        if (!CanActNow(lpUnit))
            continue;
        // Both pointers are set together, so the following states see the enemy as the selected
        // unit as well as the acting one.
        m_pSelected = m_pActingEnemy = lpUnit;
        SetCursorCell(*GameCursor().GetCurrent(), lpUnit->m_nMapX, lpUnit->m_nMapY);
        m_nState = STATE_ENEMY_UNIT;
        m_nSubState = 0;
        return;
    }
    // Only reached if no enemy can act any more. From here the call closes the enemies' turn and
    // opens the player's.
    m_nSubState = 0;
    if (EndTurn(1))
        return;
    CURSOR_CLASS& cursor = GameCursor();
    // The cursor is cleaned up and set to the leader's cell before the turn starts, so the
    // turn-start events already find it there.
    cursor.ResetKeepCurrent();
    if (IsOnMapOrNull(m_pLeader))
        SetCursorCell(*cursor.GetCurrent(), m_pLeader->m_nMapX, m_pLeader->m_nMapY);
    if (StartTurn(0))
        return;
    m_nState = STATE_PLAYER_CURSOR;
    m_nSubState = 0;
}

void cMapScene::EndPlayerTurnByItself()
{
    // The same hand-over as after the confirmation, but without a question. If an event stops it,
    // the pause is left out too.
    if (EndTurn(0) || StartTurn(1))
        return;
    // Sleep blocks this thread and nothing is drawn meanwhile, so the current map has to be
    // presented before it or an older picture would stay up for the whole second.
    DrawMap();
    SceneManager.Present();
    Sleep(AUTO_TURN_END_PAUSE_MS);
    DrawMap();
    SceneManager.Present();
    m_nState = STATE_ENEMY_PHASE;
    m_nSubState = 0;
}

// ---------------------------------------------------------------------------
// Stage clear
// ---------------------------------------------------------------------------

int32_t ClearReward(int32_t nBase, int32_t nDecrease, int bPercent, int32_t nTurn, int bClearedBefore,
                    int32_t nReplayPercent)
{
    // The percentage is taken of the base and not of what is left, so each turn costs the same
    // amount. Turn 1 pays in full: a base of 1000 with a flat decrease of 50 gives 1000 - 50 * 3 =
    // 850 on turn 4.
    const int32_t nStep = bPercent ? ScalePercent(nBase, nDecrease) : nDecrease;
    int32_t r = nBase - nStep * (nTurn - 1);
    // On turn 25 the same numbers give 1000 - 1200 = -200, which becomes 0; a late clear pays
    // nothing but costs nothing either.
    if (r < 0)
        r = 0;
    // The repeat rate applies to what is left after the turns, not to the base.
    if (bClearedBefore)
        r = ScalePercent(r, nReplayPercent);
    return r;
}

void cMapScene::StateStageClear()
{
    // Step 0 settles the clear, step 1 plays the banner and step 2 holds it with the reward until
    // button 1. Leaving then marks the stage as cleared and fades to the world map.
    cParty& party = CurrentParty();
    if (m_nSubState == 0) {
        RunEvents(nullptr, TIMING_BEFORE_CLEAR);
        // The return value of RunEvents is not used here; the stop code decides. Any code but 0 or
        // 1 leaves before guests, reward and step are touched.
        if (m_nStopCode != 0 && m_nStopCode != 1)
            return;
        if (Stage.m_bShowClear)
            PlaySoundEffect(SE_STAGE_CLEAR);
        m_nClearCounter = CLEAR_BANNER_FRAMES;
        // A guest joins only if it has a class, is marked to join after the clear and was not
        // defeated. This comes before the recruit list is refreshed.
        for (cFriend& guest : GuestAllies())
            if (guest.m_nClass != 0 && guest.m_bJoinAfterClear && !guest.m_bDefeated)
                party.AddFriend(guest, 0, nullptr);
        party.RefreshRecruitList();
        m_nReward = ClearReward(Stage.m_nReward, Stage.m_nRewardTurnDec, Stage.m_bRewardTurnPercent, m_nTurn,
                                m_bClearedBefore, Stage.m_nRepeatRate);
        // Paid here and not when the banner closes, so cutting the banner short costs the player
        // nothing. m_nReward is kept only to be shown.
        party.AddPartyValue(Stage.m_nRewardVal, m_nReward);
        m_nSubState = 1;
        // Without a banner the step goes directly to 2, and the rest of this same call leaves the
        // stage with no press needed.
        if (!Stage.m_bShowClear) {
            m_nClearCounter = 0;
            m_nSubState = 2;
        }
    }
    // Read once, so both steps judge the same state of the button within one call.
    const bool bPressed = (Buttons() & SCENE_BUTTON_1) != 0;
    if (m_nSubState == 1) {
        if (bPressed) {
            // The press only cuts the banner short; the reward stays on
            // screen until the next one.
            m_nSubState = 2;
            return;
        }
        // Goes on to the still banner in the same call, so no frame is left undrawn between the
        // two.
        if (m_nClearCounter <= 0) {
            m_nSubState = 2;
        } else {
            // Takes off 2 a frame at 60 frames per second and 4 at 30, which keeps the banner's
            // duration the same at both rates.
            m_nClearCounter -= static_cast<int32_t>(2 * (60 / static_cast<double>(SceneManager.m_nFrameRate)));
            DrawMap();
            DDBltStripeShift(DDGetBackBuffer(), CLEAR_X, CLEAR_Y, CLEAR_W, CLEAR_H, CLEAR_STRIPE,
                             std::max<int32_t>(m_nClearCounter, 0), &FixedSurfaces[SD_WORD], 0, 0, 1, 0);
            return;
        }
    }
    // Holds the still banner until button 1. A reward of 0 shows no reward window.
    if (Stage.m_bShowClear && !bPressed) {
        DrawMap();
        DDBlt(DDGetBackBuffer(), CLEAR_X, CLEAR_Y, CLEAR_W, CLEAR_H, &FixedSurfaces[SD_WORD], 0, 0, 1);
        if (m_nReward > 0) {
            // A value number past the table's end gives null, and the reward is then shown with an
            // empty name.
            const cPtVal* lpValue = IsIndexPastEnd(Stage.m_nRewardVal, Database.m_vecPtVal.size())
                                        ? nullptr
                                        : &Database.m_vecPtVal[static_cast<size_t>(Stage.m_nRewardVal)];
            Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), SCREEN_CENTRE, REWARD_Y, 0, 0, "%s + %d",
                                         lpValue ? lpValue->m_szName.c_str() : "", m_nReward);
        }
        return;
    }
    PlaySoundEffect(SE_DECIDE);
    // A stage number without a flag is skipped, so the table is neither written past its end nor
    // enlarged.
    if (!IsIndexPastEnd(party.m_nStageNo, party.m_vecClearFlag.size()))
        party.m_vecClearFlag[static_cast<size_t>(party.m_nStageNo)] = 1;
    // The world event page that led to the stage decides what else a clear means: recording it for
    // the next round, closing the game, or nothing further. Without a page nothing further
    // happens.
    const cWorldEventPage* lpPage = party.m_lpStagePage;
    if (lpPage && lpPage->m_nGameClear == WORLD_GAME_CLEAR_NEXT_ROUND)
        party.RecordStageClear();
    else if (lpPage && lpPage->m_nGameClear == WORLD_GAME_CLEAR_END && hMainWnd)
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
    // Still runs when the game is to close, because PostMessageA only queues the message and
    // returns.
    party.RefreshPartyTexts();
    SceneManager.m_nNextType = SCENE_WORLDMAP;
    m_nState = STATE_FADE_OUT;
    m_nSubState = 0;
}

// ---------------------------------------------------------------------------
// Test commands F5 to F7: the allies of the stage
// ---------------------------------------------------------------------------

namespace {

// The cast is unchecked, so the scene held under SCENE_MAP has to be a cMapScene. The three
// commands below do nothing if it is null.
cMapScene* TestCommandMap()
{
    return static_cast<cMapScene*>(SceneManager.GetScene(SCENE_MAP));
}

// Clearing the acted mark lets the allies act again in the same turn. As in the two commands
// below, entries with class 0 are passed over.
void MapAlliesReady()
{
    if (cMapScene* lpMap = TestCommandMap())
        for (cChara* lpUnit : lpMap->m_listAllies)
            if (lpUnit->m_nClass != 0)
                lpUnit->m_bActed = 0;
}

void MapAlliesRecover()
{
    if (cMapScene* lpMap = TestCommandMap())
        for (cChara* lpUnit : lpMap->m_listAllies)
            if (lpUnit->m_nClass != 0)
                FullRecover(*lpUnit);
}

// Sets only the current HP, to the lowest value above zero, and leaves the maximum as it is.
void MapAlliesHpOne()
{
    if (cMapScene* lpMap = TestCommandMap())
        for (cChara* lpUnit : lpMap->m_listAllies)
            if (lpUnit->m_nClass != 0)
                lpUnit->m_Param[PARAM_HP].m_nCurrent = 1;
}

}  // namespace

// The three commands are local to this file, so other code can reach them only through these
// pointers. It has to be called before the test keys can affect the map.
void InstallMapTestCommands()
{
    TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    hooks.pfnMapUnitsReady = &MapAlliesReady;
    hooks.pfnMapUnitsRecover = &MapAlliesRecover;
    hooks.pfnMapUnitsHpOne = &MapAlliesHpOne;
}
