// The player's turn on the map: the free cursor with the skill look-up page, the attack command with its skill and target choice, the battle forecast and the start of an enemy's action.
#include <algorithm>

#include "foundation/Sjis.h"
#include "game/battle/BattleChara.h"
#include "game/battle/BattlePanels.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitParams.h"
#include "game/battle/UnitWindows.h"
#include "game/core/DD.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/map/MapKeys.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "model/System.h"

namespace {

// Scene flags of the skill lists shown by these pages.
constexpr int SCENE_MAP_BATTLE = 5;
constexpr int STATUS_X = 16;
constexpr int STATUS_Y = 16;
constexpr int SKILL_WINDOW_X = 16;
constexpr int NEXT_LIST_X = 248;
constexpr int ROW = 16;
constexpr int FORECAST_Y = 300;
constexpr int MAP_CURSOR_SX = 0;
constexpr int SOUND_RECOVERY = 16;

// The map scene's states these pages lead to.
constexpr int STATE_MOVE_UNIT = 10;
constexpr int STATE_TURN_MENU = 17;
constexpr int STATE_SUB_MENU = 22;
constexpr int STATE_BEFORE_BATTLE = 28;

void DrawMapCursor(const CURSOR_ENTRY& entry)
{
    DrawCursorFrame(entry.nDrawX, entry.nDrawY, MAP_CURSOR_SX);
}

// Mode 1 is the automatic battle, in which the attack command asks for a skill before the target,
// shows a forecast over the target and changes the unit's main skill.
bool IsAutoBattle()
{
    return System.m_nBattleMode == 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Skill windows over the map
// ---------------------------------------------------------------------------

const cAcqSkill* cMapScene::SkillUnderCursor(const cChara& unit) const
{
    // On the skill pages the cursor entry's nCellY is a row of the list, not a map cell. The list
    // index is checked before the row, because the row check needs that list's size; either one
    // past its end gives null.
    const int32_t nRow = GameCursor().GetCurrent()->nCellY;
    if (IsIndexPastEnd(m_nSkillList, unit.m_vecAcqSkill.size()))
        return nullptr;
    const VECTOR_CLASS<cAcqSkill>& entries = unit.m_vecAcqSkill[static_cast<size_t>(m_nSkillList)];
    return IsIndexPastEnd(nRow, entries.size()) ? nullptr : &entries[static_cast<size_t>(nRow)];
}

void cMapScene::DrawSkillPage(const cChara& unit, int nScene, int nShownLists)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    const int32_t y = SkillWindowY(unit);
    DrawStatusWindow(lpBack, unit, STATUS_X, STATUS_Y, 0);
    DrawSkillWindow_Plain(lpBack, unit, SKILL_WINDOW_X, y, m_nSkillList, m_nSkillRow, m_nSkillRows, 0);
    // The entry under the cursor is drawn 24 above the list window, so a window at y = 200 has it
    // at 176. An empty row leaves that place blank.
    if (const cAcqSkill* lpEntry = SkillUnderCursor(unit))
        cSkillEntry(*lpEntry).DrawSkill(lpBack, SKILL_WINDOW_X, y - 24);
    ShowNextSkillListWindow_Default(lpBack, NEXT_LIST_X, y, unit, m_nSkillList, nScene);
    DrawSkillHelp(lpBack, SKILL_WINDOW_X, y, m_nSkillList, m_nSkillRows, nShownLists, 0, 0, 1, 0, 0);
    // The arrow goes last so that the windows drawn above do not cover it.
    DrawCursorArrow(*GameCursor().GetCurrent());
}

// ---------------------------------------------------------------------------
// State 9: the free cursor
// ---------------------------------------------------------------------------

void cMapScene::StatePlayerCursor()
{
    switch (m_nSubState) {
    case 0:
        // The memory is reset before the current entry is fetched, so the view's position goes
        // into the entry that stays current. Falling through to step 1 lets the first call already
        // handle input and draw a frame.
        GameCursor().ResetMemory();
        CursorFromView(*GameCursor().GetCurrent());
        m_nSubState = 1;
        [[fallthrough]];
    case 1:
        PlayerCursorStep();
        break;
    case 2:
        SkillLookupPage(m_pSelected, 1, 0, nullptr);
        break;
    case 3:
        EnemyRangeStep();
        break;
    default:
        break;
    }
}

void cMapScene::PlayerCursorStep()
{
    CURSOR_CLASS& cursor = GameCursor();
    CURSOR_ENTRY& entry = *cursor.GetCurrent();
    MoveCursorByKeys(entry, Keys());
    CursorSound();
    // Looked up again on every step, so m_pSelected follows the cursor and is null over an empty
    // cell. The states entered from here work on the unit left in it.
    m_pSelected = UnitAtCursor(entry);
    // A unit that fails the on-map check counts as an empty cell for the buttons, so button 1 then
    // opens the turn menu.
    cChara* lpOnMap = IsOnMapOrNull(m_pSelected) ? m_pSelected : nullptr;
    if (Pressed(SCENE_BUTTON_1)) {
        if (lpOnMap == nullptr) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(0);
            EnterState(STATE_TURN_MENU, 0);
            return;
        }
        // Side 0 is the side the player commands. Any other unit only gets its range shown.
        if (lpOnMap->m_nSide != 0) {
            PlaySoundEffect(SE_DECIDE);
            // Worked out once on the press; EnemyRangeStep draws the kept result each frame. Cells
            // hold the points left plus 1: with 5 move points the unit's own cell holds 6, and a
            // neighbour costing a walking unit 2 holds 5 - 2 + 1 = 4.
            CalcMoveRange(lpOnMap, entry.nCellX, entry.nCellY);
            cursor.PushMemory(1);
            m_nSubState = 3;
            return;
        }
        if (CanActNow(lpOnMap)) {
            PlaySoundEffect(SE_DECIDE);
            CalcMoveRange(lpOnMap, entry.nCellX, entry.nCellY);
            cursor.PushMemory(1);
            EnterState(STATE_MOVE_UNIT, 0);
            return;
        }
        PlaySoundEffect(SE_BUZZER);
    } else if (Pressed(SCENE_BUTTON_2)) {
        // The frame is skipped only when the look-up has really taken over sub-state 2; otherwise
        // control goes on to the drawing below.
        if (OpenSkillLookup(lpOnMap, 2) && m_nSubState == 2)
            return;
    } else if (Pressed(SCENE_BUTTON_8)) {
        PlaySoundEffect(SE_DECIDE);
        cursor.PushMemory(0);
        EnterState(STATE_SUB_MENU, 0);
        return;
    }
    // A refused press stays on the cursor and still draws the frame.
    DrawMap();
    DrawMapCursor(entry);
    // This tests m_pSelected and not lpOnMap, so a unit that the buttons treat as absent still has
    // its status shown.
    if (m_pSelected != nullptr)
        DrawStatusWindow(DDGetBackBuffer(), *m_pSelected, STATUS_X, STATUS_Y, 0);
    DrawLandWindow(Keys());
}

void cMapScene::EnemyRangeStep()
{
    // Button 1 does nothing while an enemy's range is shown.
    if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        // Pairs with the PushMemory(1) done when the range was opened. Sub-state 1 rather than 0
        // keeps the cursor memory, which step 0 would reset.
        GameCursor().PopMemory(2);
        m_nSubState = 1;
        return;
    }
    DrawMap();
    DrawRangeOverlay(m_vecMoveRange);
    DrawLandWindow(Keys());
    DrawMapCursor(*GameCursor().GetCurrent());
}

// ---------------------------------------------------------------------------
// State 12: the attack command
// ---------------------------------------------------------------------------

void cMapScene::StateUnitCommand()
{
    // The steps below dereference m_pSelected without a check of their own, so this test has to
    // come first.
    if (m_pSelected == nullptr) {
        BackToActionMenu(SE_BUZZER, 1);
        return;
    }
    // A manual battle runs through 0, 1, 3 and an automatic one through 0, 2, 1, 3. Step 3 runs on
    // the call after the target is confirmed, when m_pTarget is known to be an opponent inside the
    // action area.
    switch (m_nSubState) {
    case 0:
        StartUnitCommand();
        break;
    case 1:
        TargetStep();
        break;
    case 2:
        BattleSkillStep();
        break;
    case 3:
        FillBattleSetup(m_pSelected, m_pTarget);
        EnterState(STATE_BEFORE_BATTLE, 0);
        break;
    default:
        break;
    }
}

void cMapScene::StartUnitCommand()
{
    cChara& unit = *m_pSelected;
    CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
    if (!IsAutoBattle()) {
        entry = CURSOR_ENTRY{};
        // The area is the unit's cell and its four direct neighbours inside the stage. For a unit
        // at (5, 3), that cell holds 2 and (5, 2), (5, 4), (4, 3) and (6, 3) hold 1. TargetStep
        // accepts any value but 0.
        CalcActionArea(&unit, unit.m_nMapX, unit.m_nMapY, 1);
        SetCursorCell(entry, unit.m_nMapX, unit.m_nMapY);
        m_nSubState = 1;
        return;
    }
    // The present main skill is noted before the list opens, because confirming a skill overwrites
    // it at once and a cancel has to put it back. The pair -1, -1 stands for a unit without one.
    if (GetMainSkill(unit) != nullptr) {
        m_nKeptMainList = GetMainSkillList(unit);
        m_nKeptMainEntry = GetMainSkillIndex(unit);
    } else {
        m_nKeptMainList = -1;
        m_nKeptMainEntry = -1;
    }
    if (!OpenMainSkillChoice(unit, 2))
        BackToActionMenu(SE_BUZZER, 1);
}

// Opens the list on the unit's main skill if its list is offered in this scene, else on another
// list. Answers 1 after moving to sub-state nStep; on 0 the sub-state is unchanged and the caller
// must leave the command itself.
int cMapScene::OpenMainSkillChoice(cChara& unit, int32_t nStep)
{
    CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
    entry = CURSOR_ENTRY{};
    m_nShownSkillLists = SkillList_CountShown(SCENE_MAP_BATTLE);
    if (GetMainSkill(unit) != nullptr) {
        GetMainSkillPos(unit, &m_nSkillList, &entry.nCellY);
        if (IsSkillListShown(m_nSkillList, SCENE_MAP_BATTLE)) {
            m_nSkillRow = entry.nCellY;
            m_nSubState = nStep;
            return 1;
        }
        // That row belongs to a list not offered here: the other list opens
        // on its first row.
        entry.nCellY = 0;
    }
    if (!SkillList_SelectOrNext(&m_nSkillList, 0, SCENE_MAP_BATTLE))
        return 0;
    m_nSkillRow = entry.nCellY;
    m_nSubState = nStep;
    return 1;
}

void cMapScene::TargetStep()
{
    CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
    MoveCursorByKeys(entry, Keys());
    CursorSound();
    // Refreshed before the buttons are read, so a press applies to the cell the cursor has just
    // moved to.
    m_pTarget = UnitAtCursor(entry);
    if (Pressed(SCENE_BUTTON_1)) {
        // The null test must stay first, since the later tests are meant for a real unit. An ally,
        // an empty cell or a cell outside the area gets the buzzer and the step goes on.
        if (m_pTarget != nullptr && m_vecActionArea.At(MapCellIndexOfPos(entry)) != 0 &&
            IsOpponentOf(m_pTarget, m_pSelected)) {
            PlaySoundEffect(SE_DECIDE);
            m_nSubState = 3;
            return;
        }
        PlaySoundEffect(SE_BUZZER);
    } else if (Pressed(SCENE_BUTTON_2)) {
        // Cancelling goes back one choice: in automatic mode to the skill list, dropping the
        // position BattleSkillStep pushed, and in manual mode out to the action menu.
        if (IsAutoBattle()) {
            PlaySoundEffect(SE_CANCEL);
            GameCursor().PopMemory(1);
            m_nSubState = 2;
        } else {
            // Manual battles never read the main skill's mark, so giving back
            // the (0, 0) kept before any automatic-mode choice does no harm.
            BackToActionMenu(SE_CANCEL, 1);
            SetMainSkill(*m_pSelected, m_nKeptMainList, m_nKeptMainEntry);
        }
        return;
    }
    DrawMap();
    DrawRangeOverlay(m_vecActionArea);
    DrawMapCursor(entry);
    if (m_pTarget != nullptr) {
        DrawStatusWindow(DDGetBackBuffer(), *m_pTarget, STATUS_X, STATUS_Y, 0);
        // The forecast uses the land under the target for both fighters, as the battle setup does.
        // DrawForecast itself leaves out units of the same side.
        if (IsAutoBattle())
            DrawForecast(FORECAST_Y, m_pSelected, m_pTarget, GetCellLand(m_pTarget->m_nMapX, m_pTarget->m_nMapY));
    }
    DrawLandWindow(Keys());
}

void cMapScene::BattleSkillStep()
{
    cChara& unit = *m_pSelected;
    // The list switch and the cursor move come before the buttons, so button 1 takes the row shown
    // after this frame's movement.
    SwitchSkillListOnButton3(SCENE_MAP_BATTLE);
    MoveSkillListCursor(unit);
    if (Pressed(SCENE_BUTTON_1)) {
        const cAcqSkill* lpEntry = SkillUnderCursor(unit);
        if (lpEntry != nullptr && IsSkillUsableHere(unit, *lpEntry, 1)) {
            PlaySoundEffect(SE_DECIDE);
            // The row only identifies a skill together with m_nSkillList, so the two must be kept
            // in step.
            m_nSkill = GameCursor().GetCurrent()->nCellY;
            if (IsAutoBattle())
                SetMainSkill(unit, m_nSkillList, m_nSkill);
            CalcActionArea(&unit, unit.m_nMapX, unit.m_nMapY, 1);
            // Target choice gets its own cursor position, starting on the unit. The skill list's
            // row stays beneath it and returns when TargetStep pops.
            GameCursor().PushPos(unit.m_nMapX, unit.m_nMapY);
            ScrollToCell(unit.m_nMapX, unit.m_nMapY);
            m_nSubState = 1;
            return;
        }
        PlaySoundEffect(SE_BUZZER);
    } else if (Pressed(SCENE_BUTTON_2)) {
        // Undoes a main skill set by an earlier confirmation: after choosing a skill, cancelling
        // the target and then cancelling here, the unit has its first skill again.
        BackToActionMenu(SE_CANCEL, 1);
        SetMainSkill(unit, m_nKeptMainList, m_nKeptMainEntry);
        return;
    }
    DrawMap();
    DrawSkillPage(unit, SCENE_MAP_BATTLE, m_nShownSkillLists);
}

void cMapScene::FillBattleSetup(cChara* lpAlly, cChara* lpEnemy)
{
    // The whole setup is replaced first, so that nothing from an earlier battle remains in fields
    // not filled below.
    BattleSetup = cBattleSetup();
    BattleSetup.m_lpUnitA = lpAlly;
    // Side B goes as an enemy unit, so that it keeps its own battle AI.
    BattleSetup.m_lpEnemyB = dynamic_cast<cEnemy*>(lpEnemy);
    // The land is that of the attacked unit in both directions: m_pTarget is the enemy on the
    // player's attack and the ally on an enemy's. Without a target it is 0.
    BattleSetup.m_nLand = m_pTarget ? GetCellLand(m_pTarget->m_nMapX, m_pTarget->m_nMapY) : 0;
    BattleSetup.m_bAttackerIsA = m_bPlayerTurn;
}

// ---------------------------------------------------------------------------
// Forecast and the enemy's action
// ---------------------------------------------------------------------------

void cMapScene::DrawForecast(int y, cChara* lpActor, cChara* lpTarget, int32_t nLand)
{
    if (lpActor == nullptr || lpTarget == nullptr || lpActor->m_nSide == lpTarget->m_nSide || !System.m_bShowForecast)
        return;
    cBattleChara a;
    a.SetFromChara(lpActor);
    // The sides follow the roles in this call, not the units' own m_nSide: the actor is 0 and the
    // target 1.
    a.m_nSide = 0;
    a.ApplyLandEffect(nLand, nullptr);
    cBattleChara b;
    b.SetFromChara(lpTarget);
    b.m_nSide = 1;
    b.ApplyLandEffect(nLand, nullptr);
    DrawBattlePanels(y, &a, &b, nLand, 1);
}

// Answers 1 when a battle has been set up for the caller to start, and 0 when there is none, which
// includes a skill used successfully on the map.
int32_t cMapScene::StartAction(cChara* lpActor, cChara* lpTarget)
{
    switch (m_nActionKind) {
    case 1:
        // The enemy attacks: the ally it aims at is side A.
        FillBattleSetup(m_pTarget, m_pActingEnemy);
        return 1;
    case 2: {
        // The list and entry indexes were stored apart from this actor's lists, so both are
        // checked here before use; a bad one ends the action without effect.
        if (lpActor == nullptr || IsIndexPastEnd(m_nSkillList, lpActor->m_vecAcqSkill.size()))
            return 0;
        VECTOR_CLASS<cAcqSkill>& entries = lpActor->m_vecAcqSkill[static_cast<size_t>(m_nSkillList)];
        if (IsIndexPastEnd(m_nSkill, entries.size()))
            return 0;
        if (UseSkillOn(lpTarget, *lpActor, entries[static_cast<size_t>(m_nSkill)]))
            PlaySoundEffect(SOUND_RECOVERY);
        return 0;
    }
    default:
        return 0;
    }
}
