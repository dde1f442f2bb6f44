// The battle scene's life cycle and states: set-up from the hand-over record, fades, the training skip, the command menus, the chosen action's announcement, effect, numbers and texts, and the end of the battle.
#include "game/battle/BattleScene.h"

#include <algorithm>
#include <iterator>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitParams.h"
#include "game/core/DD.h"
#include "game/core/Fade.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Runs one battle as a state machine stepped frame by frame. Init builds fighters A and B from
// BattleSetup; StateStep then lets StepTick decide who acts. A player's choice goes through
// StateCommand and then StateAttackTarget or StateSkill, an enemy's or automatic one through
// StateChoose, and both leave it in m_nActKind, m_nSkillList and m_nSkill. Announcement, effect,
// numbers, messages and defeat follow in that order, and StateAfterAction returns to the step or
// ends the battle. FinishBattle writes the outcome back and names the next scene, which FadeOut
// hands to SceneManager.
constexpr int BUTTON_DECIDE = 0x01;
constexpr int BUTTON_CANCEL = 0x02;
constexpr int BUTTON_LIST = 0x04;
constexpr int BUTTON_SKIP = 0x08;

constexpr int SOUND_DECIDE = 1;
constexpr int SOUND_CANCEL = 2;
constexpr int SOUND_REFUSED = 3;
constexpr int SOUND_LIST = 5;
constexpr int SOUND_DAMAGE = 14;
constexpr int SOUND_CRITICAL = 15;

constexpr int MENU_ROW = 16;
// Rows of a skill list visible at once; OpenList, MoveListCursor and DrawList must agree on it for
// the marker to stay inside the window.
constexpr int LIST_ROWS = 10;
// Automatic mode without the forecast window moves the figures down.
constexpr int AUTO_LAYOUT_SHIFT = 50;

constexpr int SCENE_SKILL = 8;   // skill lists flagged for the skill command
constexpr int SCENE_QUICK = 9;
constexpr int SCENE_STOCK = 10;

// Frames at 60 frames per second.
constexpr double STEP_WAIT_FRAMES = 12.0;
constexpr double ANNOUNCE_FRAMES = 60.0;
constexpr double PARAM_MESSAGE_FRAMES = 70.0;

bool IsAutoMode()
{
    return System.m_nBattleMode == 1;
}

bool IsTimeMode()
{
    return System.m_nTurnMode == 0;
}

// Durations given at 60 frames per second are multiplied by it (F / 60).
double RateFactor()
{
    return SceneManager.m_dFrameRateFactor;
}

uint16_t Pressed()
{
    return InputDevices().At(0).m_wButton;
}

// The command menu offers the four commands a battle has (attack, skill,
// quick, stock): entries past them, which only damaged or newer settings
// hold, would lead into the states after the command states.
VECTOR_CLASS<cCmd> BattleCommands()
{
    const VECTOR_CLASS<cCmd>& all = System.m_BattleCmd;
    // The minimum also covers a command table shorter than four entries, whose end the copy must
    // not pass.
    const size_t nCount = std::min<size_t>(all.size(), BATTLE_ACT_STOCK + 1);
    return VECTOR_CLASS<cCmd>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(nCount));
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

void cBattleScene::Run()
{
    RunStates(SCENE_MASK_BATTLE);
}

// Order matters: the fighters are loaded before their class scale is looked up, and the places are
// computed before SetPlace uses them. Attacker and defender must be set before their starting
// action values are stored through those pointers.
void cBattleScene::Init()
{
    const cParty& party = CurrentParty();
    const int bKeep = IsIndexPastEnd(BGM_SLOT_BATTLE, System.m_BgmKeep.size()) ? 0 : System.m_BgmKeep[BGM_SLOT_BATTLE];
    RequestSceneBgm(IsIndexPastEnd(BGM_SLOT_BATTLE, party.m_vecBgm.size()) ? 0 : party.m_vecBgm[BGM_SLOT_BATTLE],
                    bKeep, BGM_SLOT_BATTLE);
    if (!DDReloadSurfaces(FixedSurfaces, BattleSurfaceList, BATTLE_SURFACE_COUNT)) {
        ErrorBox("ビットマップの読み込みに失敗！");
        // PostMessageA only queues the close request, so the rest of Init still runs before the
        // window handles it.
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
    }
    m_nLand = BattleSetup.m_nLand;
    LoadBattleBack();

    m_CharaA.Reset();
    m_CharaB.Reset();
    // A unit pointer wins over the enemy pointer of the same side, so whoever fills the record has
    // to clear the unit pointer for an enemy to fight there.
    if (BattleSetup.m_lpUnitA)
        m_CharaA.SetFromChara(BattleSetup.m_lpUnitA);
    else
        m_CharaA.SetFromEnemy(BattleSetup.m_lpEnemyA);
    // The side number follows A and B, not the roles: A is 0 and B is 1 whichever of them attacks.
    m_CharaA.m_nSide = 0;
    if (BattleSetup.m_lpUnitB)
        m_CharaB.SetFromChara(BattleSetup.m_lpUnitB);
    else
        m_CharaB.SetFromEnemy(BattleSetup.m_lpEnemyB);
    m_CharaB.m_nSide = 1;

    const SCREEN_POS& a = BattlePos[BATTLE_POS_FIGURE_A];
    const SCREEN_POS& b = BattlePos[BATTLE_POS_FIGURE_B];
    const SCREEN_POS& land = BattlePos[BATTLE_POS_LAND_INFO];
    // Both figures and the land information get the same shift, so their distances to one another
    // stay unchanged.
    const int nShift = IsAutoMode() && !System.m_bShowForecast ? AUTO_LAYOUT_SHIFT : 0;
    m_ptFigureA = {a.nX, a.nY + nShift};
    m_ptFigureB = {b.nX, b.nY + nShift};
    m_ptLandInfo = {land.nX, land.nY + nShift};

    // A class index past the table falls back to a scale of 100 instead of reading outside
    // ClassTable.
    auto scaleOf = [](const cBattleChara& chara) {
        return IsIndexPastEnd(chara.m_nClass, ClassTable.size()) ? 100 : ClassTable[chara.m_nClass].m_nScale;
    };
    m_CharaA.SetPlace(scaleOf(m_CharaA), m_ptFigureA.x, m_ptFigureA.y);
    m_CharaB.SetPlace(scaleOf(m_CharaB), m_ptFigureB.x, m_ptFigureB.y);

    const int nAttackerInit = System.m_anInitAction[0];
    const int nDefenderInit = System.m_anInitAction[1];
    // These roles come from the record and are separate from m_lpActor and m_lpOpponent, which
    // StateStep sets again whenever a fighter gets a turn.
    if (BattleSetup.m_bAttackerIsA) {
        m_lpAttacker = &m_CharaA;
        m_lpDefender = &m_CharaB;
    } else {
        m_lpAttacker = &m_CharaB;
        m_lpDefender = &m_CharaA;
    }
    m_lpAttacker->m_bAttacker = 1;
    m_lpDefender->m_bAttacker = 0;
    // The two starting values belong to the roles: entry 0 goes to the attacker and entry 1 to the
    // defender, whatever side they are on.
    m_lpAttacker->m_nActionValue = nAttackerInit;
    m_lpDefender->m_nActionValue = nDefenderInit;

    m_CharaA.ApplyLandEffect(m_nLand, nullptr);
    m_CharaB.ApplyLandEffect(m_nLand, nullptr);
    m_nTick = 0;
    RebuildTimeline(0);
    BeginTurn(&m_CharaA);
    BeginTurn(&m_CharaB);
    GameCursor().ResetMemory();
}

// Called again each frame until DDFadeIn reports the end of the fade; only then does the first
// step begin.
void cBattleScene::FadeIn()
{
    DrawFrame();
    if (DDFadeIn(SceneFadeStep())) {
        m_nState = BATTLE_STATE_STEP;
        m_nSubState = 0;
    }
}

// Needs SceneManager.m_nNextType to be set already, by FinishBattle or TrainingSkipped. Until the
// fade is complete it changes nothing.
void cBattleScene::FadeOut()
{
    if (!DDFadeOut(SceneFadeStep()))
        return;
    // When one training battle follows another, the next scene type equals the current one, so the
    // change of type alone would not show that a new scene is wanted; m_bRecreate says so.
    if (BattleSetup.m_bTraining && SceneManager.m_nNextType == SCENE_BATTLE)
        SceneManager.m_bRecreate = 1;
    else
        SceneManager.m_bKeep = 0;
    m_nState = -1;
    SceneManager.m_nCurrentType = SceneManager.m_nNextType;
    SceneManager.m_nPrevType = SCENE_BATTLE;
}

// The sub-state has to go back to 0 with each change, because the states do their one-time set-up
// there. Writing m_nState alone would carry the old sub-state into the next state and skip its
// set-up.
void cBattleScene::SetState(int nState)
{
    m_nState = nState;
    m_nSubState = 0;
}

// Lets the skip button leave a training battle from any state that tests it. It goes straight to
// the fade-out without passing FinishBattle. On true the caller must return at once, or its later
// code could replace the fade-out state.
bool cBattleScene::TrainingSkipped()
{
    if (!BattleSetup.m_bTraining || !(Pressed() & BUTTON_SKIP))
        return false;
    m_bTrainingEnd = 1;
    SceneManager.m_nNextType = SCENE_READY;
    SetState(BATTLE_STATE_FADE_OUT);
    return true;
}

// ---------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------

void cBattleScene::StateStep()
{
    if (TrainingSkipped())
        return;
    // Sub-state 0 resets the wait, 1 counts it and 2 asks StepTick for the next event.
    switch (m_nSubState) {
    case 0:
        GameCursor().ResetMemory();
        m_nCounter = 0;
        m_nSubState = 1;
        [[fallthrough]];
    case 1:
        ++m_nCounter;
        // With a factor of 1 the 13th count is the first above 12, so StepTick runs on the frame
        // after it; with 0.5 the 7th count is enough.
        if (m_nCounter > RateFactor() * STEP_WAIT_FRAMES)
            m_nSubState = 2;
        break;
    default: {
        const int r = StepTick();
        if (r == BATTLE_STEP_NOBODY) {
            // The counter is not reset here, so it is still past the limit. The full wait happens
            // once per entry into the state, and later empty ticks are only one counting frame
            // apart.
            m_nSubState = 1;
        } else if (r == BATTLE_STEP_A_ACTS || r == BATTLE_STEP_B_ACTS) {
            m_lpActor = r == BATTLE_STEP_A_ACTS ? &m_CharaA : &m_CharaB;
            m_lpOpponent = r == BATTLE_STEP_A_ACTS ? &m_CharaB : &m_CharaA;
            BeginTurn(m_lpActor);
            // The player gets the command menu only for a fighter that is not an enemy and only
            // outside automatic mode; otherwise the program chooses.
            SetState(IsAutoMode() || m_lpActor->m_bEnemy ? BATTLE_STATE_CHOOSE : BATTLE_STATE_COMMAND);
        } else {
            // Results other than "nobody", "A acts" and "B acts" mean that the battle is over, so
            // its texts are prepared here for StateEnd.
            BuildResults(&m_ResultMsgs);
            SetState(BATTLE_STATE_END);
        }
        if (IsTimeMode())
            RebuildTimeline(0);
        break;
    }
    }
    DrawFrame();
}

// The menu opens at the acting fighter's side; anything but B uses A's place.
POINT cBattleScene::CommandMenuPoint() const
{
    const SCREEN_POS& pos = BattlePos[m_lpActor == &m_CharaB ? BATTLE_POS_MENU_B : BATTLE_POS_MENU_A];
    return {pos.nX, pos.nY};
}

// Moves through the enabled commands and branches to the chosen command's state. With no command
// enabled, neither the cursor nor the decide button does anything.
void cBattleScene::StateCommand()
{
    if (TrainingSkipped())
        return;
    const VECTOR_CLASS<cCmd> cmds = BattleCommands();
    const int nRows = cCmd::GetEnableNum(cmds);
    const POINT pt = CommandMenuPoint();
    CURSOR_CLASS& cursor = GameCursor();
    if (nRows > 0) {
        cInputDevice& input = InputDevices().At(0);
        PlayCursorSound(&input.m_wDir, 2, 0);
        cursor.MoveGrid(input.m_wDir, pt.x, pt.y, 0, MENU_ROW, 1, nRows);
    }
    if (nRows > 0 && (Pressed() & BUTTON_DECIDE)) {
        // The cursor moves over enabled rows only, so its row is not yet a command number;
        // GetCmdNum translates it using the same list that was counted above.
        const int c = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, cmds);
        // A fighter already marked as having used its quick action is refused and stays in the
        // menu.
        if (c == BATTLE_ACT_QUICK && m_lpActor->m_bQuickUsed) {
            PlaySoundEffect(SOUND_REFUSED);
        } else {
            PlaySoundEffect(SOUND_DECIDE);
            m_bQuickMenu = c == BATTLE_ACT_QUICK ? 1 : 0;
            // Keeps the menu's cursor position; cancelling in the following state pops it, so the
            // cursor returns to the same command.
            cursor.PushMemory(0);
            // The command states must stand in the same order as the BATTLE_ACT_ values, since the
            // number is simply added: 0 gives the attack state and BATTLE_ACT_STOCK the last of
            // the four.
            SetState(BATTLE_STATE_ATTACK + c);
        }
        return;
    }
    DrawFrame();
    DrawCmdWindow(DDGetBackBuffer(), pt.x, pt.y, cmds, 1);
    const CURSOR_ENTRY* lpEntry = cursor.GetCurrent();
    // A cursor entry whose draw position is still 0 is shown at the menu's first row.
    DDBlt(DDGetBackBuffer(), pt.x, lpEntry->nDrawY == 0 ? pt.y : lpEntry->nDrawY, MENU_ROW, MENU_ROW,
          &FixedSurfaces[SD_ACCESSORY], 64, 0, 1);
}

void cBattleScene::DrawTargetCursor()
{
    const CURSOR_ENTRY* lpEntry = GameCursor().GetCurrent();
    DDBlt(DDGetBackBuffer(), lpEntry->nDrawX, lpEntry->nDrawY, 32, 32, &FixedSurfaces[SD_ACCESSORY], 0, 96, 1);
}

// The plain attack has no list to choose from, so the state goes straight to the target with the
// forecast. Decide confirms it, cancel returns to the command menu.
void cBattleScene::StateAttackTarget()
{
    if (TrainingSkipped())
        return;
    if (m_nSubState == 0) {
        m_nActKind = BATTLE_ACT_ATTACK;
        // The attack is the skill that the actor's class names. A class past the table gives list
        // 0 and skill 0.
        const bool bHasClass = !IsIndexPastEnd(m_lpActor->m_nClass, ClassTable.size());
        m_nSkillList = bHasClass ? ClassTable[m_lpActor->m_nClass].m_nAttackSkillList : 0;
        m_nSkill = bHasClass ? ClassTable[m_lpActor->m_nClass].m_nAttackSkill : 0;
        // Both entry pointers are cleared so that no learned or stock skill from an earlier choice
        // stays attached to the attack.
        m_lpAcqSkill = nullptr;
        m_lpStock = nullptr;
        PlaceTargetCursor(GameCursor(), m_lpActor, m_nActKind, m_nSkillList, m_nSkill, m_lpOpponent);
        PrepareCalc();
        m_nSubState = 2;
    }
    if (Pressed() & BUTTON_DECIDE) {
        PlaySoundEffect(SOUND_DECIDE);
        SetState(BATTLE_STATE_ANNOUNCE);
        return;
    }
    if (Pressed() & BUTTON_CANCEL) {
        PlaySoundEffect(SOUND_CANCEL);
        GameCursor().PopMemory(1);
        SetState(BATTLE_STATE_COMMAND);
        return;
    }
    DrawFrame();
    DrawForecastPanel();
    DrawTargetCursor();
}

// Gives the number by which skill lists are filtered: 10 for the stock, 9 for the quick menu, 8
// for the ordinary skill command. The stock is told by the state, the other two by m_bQuickMenu.
int cBattleScene::ListScene() const
{
    if (m_nState == BATTLE_STATE_STOCK)
        return SCENE_STOCK;
    return m_bQuickMenu ? SCENE_QUICK : SCENE_SKILL;
}

// Counts the entries of the open list, in the party's stock or among the actor's learned skills. A
// list index past the table counts as empty.
int cBattleScene::ListRowCount() const
{
    if (m_nState == BATTLE_STATE_STOCK) {
        const SKILL_STOCK& stock = CurrentParty().m_vecStock;
        return IsIndexPastEnd(m_nSkillList, stock.size()) ? 0 : static_cast<int>(stock[m_nSkillList].size());
    }
    const ACQSKILL_TABLE& table = m_lpActor->m_vecAcqSkill;
    return IsIndexPastEnd(m_nSkillList, table.size()) ? 0 : static_cast<int>(table[m_nSkillList].size());
}

// Opens the list where the cursor was last: the party remembers the stock position, a chara its
// own skill position. A fighter without a chara starts at the first entry of a list found for the
// scene. Returns false if no list can be shown or the one found is empty.
bool cBattleScene::OpenList()
{
    const int nScene = ListScene();
    int nList = 0;
    int nEntry = 0;
    int bShown = 0;
    if (m_nState == BATTLE_STATE_STOCK)
        bShown = CurrentParty().GetBattleSkillWindowPos(&nList, &nEntry);
    else if (m_lpActor->m_lpChara)
        bShown = GetSkillWindowPos(*m_lpActor->m_lpChara, nScene, &nList, &nEntry);
    else
        bShown = SkillList_NextFrom(&nList, nScene);
    if (!bShown)
        return false;
    m_nSkillList = nList;
    m_nSkillRow = nEntry;
    // Scrolls just far enough to make the remembered row the last visible one: entry 12 gives top
    // 3, so rows 3 to 12 show, while entry 5 gives top 0.
    m_nSkillTop = std::max(0, nEntry - (LIST_ROWS - 1));
    // The list may have become shorter since the position was stored; then the cursor starts again
    // at the top.
    if (m_nSkillRow >= ListRowCount())
        m_nSkillRow = m_nSkillTop = 0;
    return ListRowCount() > 0;
}

// Moves the row by one with wrap-around, then drags the visible window after it. With 12 rows,
// going up from row 0 leads to row 11 and the top becomes 11 - 10 + 1 = 2.
void cBattleScene::MoveListCursor()
{
    const int nRows = ListRowCount();
    if (nRows <= 0)
        return;
    cInputDevice& input = InputDevices().At(0);
    PlayCursorSound(&input.m_wDir, 2, 0);
    // Bit 4 of the direction word moves up and bit 8 down; up wins if both are set.
    if (input.m_wDir & 4)
        m_nSkillRow = m_nSkillRow == 0 ? nRows - 1 : m_nSkillRow - 1;
    else if (input.m_wDir & 8)
        m_nSkillRow = m_nSkillRow + 1 >= nRows ? 0 : m_nSkillRow + 1;
    if (m_nSkillRow < m_nSkillTop)
        m_nSkillTop = m_nSkillRow;
    if (m_nSkillRow >= m_nSkillTop + LIST_ROWS)
        m_nSkillTop = m_nSkillRow - LIST_ROWS + 1;
}

// Stores the position that OpenList reads next time. The quick menu and the skill menu have
// separate memories in the chara, and a fighter without a chara has nowhere to keep one.
void cBattleScene::RememberListPosition()
{
    if (m_nState == BATTLE_STATE_STOCK) {
        CurrentParty().m_nBattleSkillList = m_nSkillList;
        CurrentParty().m_nBattleSkillEntry = m_nSkillRow;
        return;
    }
    cChara* lpUnit = m_lpActor->m_lpChara;
    if (!lpUnit)
        return;
    if (m_bQuickMenu) {
        lpUnit->m_nQuickSkillList = m_nSkillList;
        lpUnit->m_nQuickSkillEntry = m_nSkillRow;
    } else {
        lpUnit->m_nBattleSkillList = m_nSkillList;
        lpUnit->m_nBattleSkillEntry = m_nSkillRow;
    }
}

void cBattleScene::DrawList()
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    const int nScene = ListScene();
    if (m_nState == BATTLE_STATE_STOCK) {
        const SCREEN_POS& pos = BattlePos[BATTLE_POS_STOCK_LIST];
        const SKILL_STOCK& stock = CurrentParty().m_vecStock;
        if (!IsIndexPastEnd(m_nSkillList, stock.size())) {
            const VECTOR_CLASS<cHasSkill>& entries = stock[m_nSkillList];
            // Rows left below the top limit the count: 4 entries with top 0 draw 4 rows, and 12
            // entries with top 2 draw 10.
            const int nShown = std::min(LIST_ROWS, static_cast<int>(entries.size()) - m_nSkillTop);
            // The party's wide stock window, its pieces greyed as the stock
            // command refuses them (the flag and the learning condition).
            DrawSkillList_ForUnit(lpBack, pos.nX, pos.nY, entries, m_nSkillList, m_nSkillTop, nShown, 1,
                                  SKILL_PRICE_NONE, SKILL_USE_BATTLE_STOCK, m_lpActor->m_lpChara);
            if (!IsIndexPastEnd(m_nSkillRow, entries.size()))
                cSkillEntry(entries[m_nSkillRow]).DrawSkill(lpBack, pos.nX, pos.nY - 2 * MENU_ROW);
            const SCREEN_POS& next = BattlePos[BATTLE_POS_STOCK_LIST2];
            ShowNextSkillListWindow_ForList(lpBack, next.nX, next.nY, stock, m_nSkillList, nScene, LIST_ROWS);
            DrawSkillHelp(lpBack, pos.nX, pos.nY, m_nSkillList, nShown, SkillList_CountShown(nScene), 0, 1, 1, 0,
                          0);
            // The marker is placed relative to the scrolled window, one row further down than the
            // window's origin: row 12 with top 3 lies (12 - 3 + 1) * 16 = 160 pixels below it.
            DDBlt(lpBack, pos.nX, pos.nY + (m_nSkillRow - m_nSkillTop + 1) * MENU_ROW, MENU_ROW, MENU_ROW,
                  &FixedSurfaces[SD_ACCESSORY], 64, 0, 1);
        }
        return;
    }
    const SCREEN_POS& pos = BattlePos[BATTLE_POS_SKILL_LIST];
    const int nShown = std::min(LIST_ROWS, ListRowCount() - m_nSkillTop);
    DrawSkillWindow(m_lpActor, pos.nX, pos.nY, m_nSkillList, m_nSkillTop, nShown, m_bQuickMenu);
    const ACQSKILL_TABLE& table = m_lpActor->m_vecAcqSkill;
    if (!IsIndexPastEnd(m_nSkillList, table.size()) && !IsIndexPastEnd(m_nSkillRow, table[m_nSkillList].size()))
        cSkillEntry(table[m_nSkillList][m_nSkillRow]).DrawSkill(lpBack, pos.nX, pos.nY - 2 * MENU_ROW);
    const SCREEN_POS& next = BattlePos[BATTLE_POS_SKILL_LIST2];
    ShowNextSkillListWindow_Battle(m_lpActor, next.nX, next.nY, m_nSkillList, nScene, m_bQuickMenu);
    DrawSkillHelp(lpBack, pos.nX, pos.nY, m_nSkillList, nShown, SkillList_CountShown(nScene), 0, 1, 1, 0, 0);
    DDBlt(lpBack, pos.nX, pos.nY + (m_nSkillRow - m_nSkillTop + 1) * MENU_ROW, MENU_ROW, MENU_ROW,
          &FixedSurfaces[SD_ACCESSORY], 64, 0, 1);
}

// Serves the skill, quick and stock commands alike. Sub-state 0 opens the list, 1 lets the player
// pick an entry, and 2 shows the target with the forecast for confirmation. Each step forward has
// its way back: from the target to the list, from the list to the command menu.
void cBattleScene::StateSkill()
{
    if (TrainingSkipped())
        return;
    const bool bStock = m_nState == BATTLE_STATE_STOCK;
    if (m_nSubState == 0) {
        m_nActKind = bStock ? BATTLE_ACT_STOCK : m_bQuickMenu ? BATTLE_ACT_QUICK : BATTLE_ACT_SKILL;
        // With nothing to show, the command is refused and the cursor position pushed by
        // StateCommand is taken back, as on a cancel.
        if (!OpenList()) {
            PlaySoundEffect(SOUND_REFUSED);
            GameCursor().PopMemory(1);
            SetState(BATTLE_STATE_COMMAND);
            return;
        }
        m_nSubState = 1;
    }
    const uint16_t wPressed = Pressed();
    if (m_nSubState == 1) {
        MoveListCursor();
        if (wPressed & BUTTON_LIST) {
            PlaySoundEffect(SOUND_LIST);
            SkillList_NextAndReset(&m_nSkillList, &m_nSkillTop, &m_nSkillRow, ListScene());
        } else if (wPressed & BUTTON_DECIDE) {
            // The entry must be chosen first, since it sets the skill that PlaceTargetCursor is
            // given.
            if (ChooseListEntry()) {
                PlaySoundEffect(SOUND_DECIDE);
                RememberListPosition();
                PrepareCalc();
                // This second push keeps the command menu's memory below the target cursor's.
                // Cancelling at the target pops one level and cancelling in the list the other, so
                // pushes and pops have to stay paired.
                GameCursor().PushMemory(0);
                PlaceTargetCursor(GameCursor(), m_lpActor, m_nActKind, m_nSkillList, m_nSkill,
                                  m_lpOpponent);
                m_nSubState = 2;
            } else {
                PlaySoundEffect(SOUND_REFUSED);
            }
            return;
        } else if (wPressed & BUTTON_CANCEL) {
            PlaySoundEffect(SOUND_CANCEL);
            // The position is kept on a cancel too, so the list reopens at the row the player
            // left.
            RememberListPosition();
            GameCursor().PopMemory(1);
            SetState(BATTLE_STATE_COMMAND);
            return;
        }
        DrawFrame();
        DrawList();
        return;
    }
    if (wPressed & BUTTON_DECIDE) {
        PlaySoundEffect(SOUND_DECIDE);
        // The quick action counts as used only once the target is confirmed; backing out of the
        // list or the target leaves it available.
        if (m_nActKind == BATTLE_ACT_QUICK)
            m_lpActor->m_bQuickUsed = 1;
        SetState(BATTLE_STATE_ANNOUNCE);
        return;
    }
    if (wPressed & BUTTON_CANCEL) {
        PlaySoundEffect(SOUND_CANCEL);
        GameCursor().PopMemory(1);
        m_nSubState = 1;
        return;
    }
    DrawFrame();
    DrawForecastPanel();
    DrawTargetCursor();
}

// Checks that the entry under the cursor exists and may be used, then stores it as the action's
// skill. On false the previous choice is left untouched.
bool cBattleScene::ChooseListEntry()
{
    if (m_nState == BATTLE_STATE_STOCK) {
        SKILL_STOCK& stock = CurrentParty().m_vecStock;
        if (IsIndexPastEnd(m_nSkillList, stock.size()) || IsIndexPastEnd(m_nSkillRow, stock[m_nSkillList].size()))
            return false;
        // This points into the party's own list, so entries must not be added or removed there
        // while the action is pending.
        cHasSkill* lpEntry = &stock[m_nSkillList][m_nSkillRow];
        if (!IsStockUsable(m_lpActor, lpEntry))
            return false;
        m_nSkill = lpEntry->m_nSkill;
        m_lpAcqSkill = nullptr;
        m_lpStock = lpEntry;
        m_lpStockEntries = &stock[m_nSkillList];
        return true;
    }
    ACQSKILL_TABLE& table = m_lpActor->m_vecAcqSkill;
    if (IsIndexPastEnd(m_nSkillList, table.size()) || IsIndexPastEnd(m_nSkillRow, table[m_nSkillList].size()))
        return false;
    cAcqSkill* lpEntry = &table[m_nSkillList][m_nSkillRow];
    if (!IsSkillUsable(m_lpActor, lpEntry, m_bQuickMenu))
        return false;
    // A learned skill sets m_lpAcqSkill and clears m_lpStock, a stock skill does the reverse, so
    // the two are never both set after a choice.
    m_nSkill = lpEntry->m_nSkill;
    m_lpAcqSkill = lpEntry;
    m_lpStock = nullptr;
    m_lpSkillEntries = &table[m_nSkillList];
    return true;
}

// StateSkill recognises the stock by m_nState, so no further flag is needed.
void cBattleScene::StateStock()
{
    StateSkill();
}

// Automatic counterpart of the menus: ChooseAction leaves its decision in the same members, and
// from the announcement on both ways are alike.
void cBattleScene::StateChoose()
{
    if (TrainingSkipped())
        return;
    m_lpStock = nullptr;
    ChooseAction(m_lpActor, m_lpOpponent);
    // Without a possible action the turn is given up and the clock goes on.
    if (m_nActKind == BATTLE_ACT_NONE) {
        SetState(BATTLE_STATE_STEP);
    } else {
        PrepareCalc();
        ECSP("d");
        SetState(BATTLE_STATE_ANNOUNCE);
    }
    DrawFrame();
}

// Shows the skill's name above the actor for a while and then starts the effect. A plain attack
// has no name window.
void cBattleScene::StateAnnounce()
{
    if (TrainingSkipped())
        return;
    if (m_nSubState == 0) {
        m_nCounter = 0;
        m_nSubState = 1;
    }
    DrawFrame();
    if (m_nActKind >= BATTLE_ACT_SKILL && m_nActKind <= BATTLE_ACT_STOCK) {
        if (const cSkill* lpSkill = FindSkill(m_nSkillList, m_nSkill)) {
            const RECT& rc = m_lpActor->m_rcHit;
            const int L = MeasureString(lpSkill->m_szName);
            // Centres the window on the hit rectangle: with left 100, right 163 and a measured
            // length of 5, x is 100 + 32 - 48 = 84.
            const int x = rc.left + (rc.right - rc.left + 1) / 2 - (L + 1) * 8;
            DrawRowWindow(DDGetBackBuffer(), *lpSkill, x, rc.top - 36, m_nSkillList);
        }
        // A named skill advances the counter by 1 and a plain attack by 2, so with a factor of 1
        // the first waits 60 frames and the second 30.
        m_nCounter += 1;
    } else {
        m_nCounter += 2;
    }
    if (m_nCounter >= RateFactor() * ANNOUNCE_FRAMES) {
        StartEffect(m_lpActor, m_nActKind, m_nSkillList, m_nSkill, m_lpOpponent);
        SetState(BATTLE_STATE_EFFECT);
    }
}

void cBattleScene::StateEffect()
{
    if (TrainingSkipped())
        return;
    if (m_nSubState == 0) {
        m_bSoundPlayed = 0;
        m_nSubState = 1;
    }
    DrawFrame();
    const ANIM_PLAYER_CLASS& motion = m_lpActor->m_Motion;
    // While animation 1 plays, sound and effect wait for the step at which the blow lands; with
    // another animation they start at once.
    if (motion.m_nCurAnim == 1 && motion.m_nCurStep < m_lpActor->m_nHitStep)
        return;
    if (!m_bSoundPlayed) {
        m_bSoundPlayed = 1;
        PlaySkillSound();
    }
    // The action is carried out only when the effect has finished, and once only, because the
    // state changes in the same frame.
    if (StepEffect()) {
        ExecuteAction();
        SetState(BATTLE_STATE_NUMBERS);
    }
}

// Shows the numbers for both fighters at the same time, with their sounds, and skips the state
// when neither has one.
void cBattleScene::StateNumbers()
{
    if (TrainingSkipped())
        return;
    if (m_nSubState == 0) {
        // The two calls are kept out of the condition on purpose of order: joined by a
        // short-circuit operator, the second fighter might not be prepared.
        const int bA = PrepareNumber(&m_CharaA);
        const int bB = PrepareNumber(&m_CharaB);
        if (!bA && !bB) {
            SetState(BATTLE_STATE_PARAM_MESSAGES);
            return;
        }
        m_bSoundPlayed = 0;
        m_nSubState = 1;
    }
    DrawFrame();
    // The sounds play on the first frame on which a timer runs, one for each fighter with a
    // number; the critical mark is used up by it.
    if (!m_bSoundPlayed && (m_CharaA.m_nNumberTimer > 0 || m_CharaB.m_nNumberTimer > 0)) {
        m_bSoundPlayed = 1;
        for (cBattleChara* lpChara : {&m_CharaA, &m_CharaB}) {
            if (lpChara->m_nNumberTimer <= 0)
                continue;
            PlaySoundEffect(lpChara->m_bCriticalMark ? SOUND_CRITICAL : SOUND_DAMAGE);
            lpChara->m_bCriticalMark = 0;
        }
    }
    if (m_CharaA.m_nNumberTimer > 0 || m_CharaB.m_nNumberTimer > 0)
        return;
    if (DrawNumbers())
        SetState(BATTLE_STATE_PARAM_MESSAGES);
}

// Shows the messages one after another without a button, 70 frames each at a factor of 1. With no
// messages it moves on during the first call.
void cBattleScene::StateParamMessages()
{
    if (TrainingSkipped())
        return;
    if (m_nSubState == 0) {
        m_ParamMsgs.m_nCurrent = 0;
        m_nCounter = 0;
        m_nSubState = 1;
    }
    if (m_ParamMsgs.m_nCurrent >= static_cast<int>(m_ParamMsgs.m_vecText.size())) {
        SetState(BATTLE_STATE_DEFEAT);
        DrawFrame();
        return;
    }
    DrawFrame();
    DrawParamMessage();
    if (++m_nCounter >= RateFactor() * PARAM_MESSAGE_FRAMES) {
        m_nCounter = 0;
        ++m_ParamMsgs.m_nCurrent;
    }
}

void cBattleScene::StateDefeat()
{
    if (TrainingSkipped())
        return;
    DrawFrame();
    // A fallen fighter is drawn once more as defeated before it counts as gone; StateAfterAction
    // treats both values as the end of the battle.
    for (cBattleChara* lpChara : {&m_CharaA, &m_CharaB})
        if (lpChara->m_nDefeated == BATTLE_DEFEATED)
            lpChara->m_nDefeated = BATTLE_GONE;
    SetState(BATTLE_STATE_AFTER_ACTION);
}

void cBattleScene::StateAfterAction()
{
    if (TrainingSkipped())
        return;
    if (m_CharaA.m_nDefeated != BATTLE_STANDING || m_CharaB.m_nDefeated != BATTLE_STANDING) {
        BuildResults(&m_ResultMsgs);
        SetState(BATTLE_STATE_END);
    } else {
        // An empty animation list clears the finished effect so that it does not stay in the
        // following frames.
        m_Effect.m_Player.Reset(ANIM_LIST());
        GameCursor().ResetMemory();
        // A quick action does not end the turn: the same actor chooses again, without a new
        // StepTick or BeginTurn. Other actions give the turn back to the clock.
        if (m_nActKind == BATTLE_ACT_QUICK) {
            if (IsTimeMode())
                RebuildTimeline(0);
            // The extra choice is granted only while ticks are left; otherwise the battle ends
            // here, as no step follows that would notice it.
            if (m_nTick >= m_nTotalTicks) {
                BuildResults(&m_ResultMsgs);
                SetState(BATTLE_STATE_END);
            } else {
                SetState(m_lpActor->m_bEnemy || IsAutoMode() ? BATTLE_STATE_CHOOSE : BATTLE_STATE_COMMAND);
            }
        } else {
            SetState(BATTLE_STATE_STEP);
        }
    }
    DrawFrame();
}

// Each press of decide moves to the next result text. With three texts the third press raises the
// index to 3 and ends the battle; with none the first press does.
void cBattleScene::StateEnd()
{
    if (TrainingSkipped())
        return;
    DrawFrame();
    DrawResultMessage();
    if (!(Pressed() & BUTTON_DECIDE))
        return;
    PlaySoundEffect(SOUND_DECIDE);
    if (++m_ResultMsgs.m_nCurrent < static_cast<int>(m_ResultMsgs.m_vecText.size()))
        return;
    FinishBattle();
    SetState(BATTLE_STATE_FADE_OUT);
}

// Writes the fighters back and sets the next scene. A map battle returns to the map; a training
// battle leads to the next battle or to the preparation.
void cBattleScene::FinishBattle()
{
    if (!BattleSetup.m_bTraining) {
        // The charas go back first, so that a new main skill is chosen with
        // the SP and uses the battle left; whether to choose again still
        // reads the battle chara.
        bool abChoose[2] = {false, false};
        cBattleChara* apChara[2] = {&m_CharaA, &m_CharaB};
        if (IsAutoMode())
            for (int i = 0; i < 2; ++i) {
                // Only a main skill that exists and can no longer be used asks for a new choice.
                cAcqSkill* lpMain = apChara[i]->GetMainSkill();
                abChoose[i] = lpMain && !IsSkillUsable(apChara[i], lpMain, 0);
            }
        m_CharaA.RenewMapChara();
        m_CharaB.RenewMapChara();
        for (int i = 0; i < 2; ++i)
            if (abChoose[i] && apChara[i]->m_lpChara)
                RefreshMainSkill(*apChara[i]->m_lpChara);
        SceneManager.m_nNextType = SCENE_MAP;
        return;
    }
    cChara* apUnit[2] = {BattleSetup.m_lpUnitA ? BattleSetup.m_lpUnitA : BattleSetup.m_lpEnemyA,
                         BattleSetup.m_lpUnitB ? BattleSetup.m_lpUnitB : BattleSetup.m_lpEnemyB};
    cBattleChara* apChara[2] = {&m_CharaA, &m_CharaB};
    const bool bSomebodyFell = m_CharaA.m_nDefeated != BATTLE_STANDING || m_CharaB.m_nDefeated != BATTLE_STANDING;
    for (int i = 0; i < 2; ++i) {
        if (!apUnit[i])
            continue;
        // After a fall or at the end of training both units get their full HP and SP back;
        // otherwise the losses carry over. A unit with 30 of 100 HP starts the next battle with 30
        // if both still stand, and with 100 if one fell.
        for (int p : {PARAM_HP, PARAM_SP}) {
            const cParam& param = apChara[i]->m_Param[p];
            apUnit[i]->m_Param[p].m_nCurrent =
                m_bTrainingEnd || bSomebodyFell ? param.m_nValue : param.m_nCurrent;
        }
    }
    if (m_bTrainingEnd) {
        SceneManager.m_nNextType = SCENE_READY;
        return;
    }
    // The roles swap for the next battle and its land is chosen again. SCENE_BATTLE as the next
    // type is what makes FadeOut ask for a new scene.
    BattleSetup.PickLand(BattleSetup.m_bAttackerIsA ? 0 : 1);
    SceneManager.m_nNextType = SCENE_BATTLE;
}
