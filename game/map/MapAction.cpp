// A player unit's move and action menu, the end of its action with the main-skill choice, the search for an ally that may act, and the map sub-menu.
#include <algorithm>

#include "foundation/Containers.h"
#include "game/battle/MapSupport.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/UnitParams.h"
#include "game/core/DD.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/map/MapKeys.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "model/System.h"

namespace {

// Runs four states of the map scene, one step per call: moving the selected unit and choosing its
// command, ending its action, looking for an ally that may still act, and the map sub-menu.
// BuildActionMenu fills two parallel lists, the texts shown and the entries behind them, and
// ActionMenuStep turns the chosen row into the next state. m_nSubState holds the step within a
// state. Confirming a destination or a menu row pushes the cursor memory and cancelling pops it;
// the way back to the unit's starting cell depends on that order.
constexpr int ACTION_MENU_X = 208;
constexpr int ACTION_MENU_Y = 224;
constexpr int MAP_MENU_X = 264;
constexpr int MAP_MENU_Y = 192;
constexpr int ROW = 16;
constexpr int MAP_CURSOR_SX = 0;
constexpr int SCENE_MAP_BATTLE = 5;

// Commands of the unit command list by number.
constexpr int32_t COMMAND_SPECIAL = 0;
constexpr int32_t COMMAND_ATTACK = 1;
constexpr size_t UNIT_COMMANDS = 6;
// Special commands come from the stage's pages of these timings.
constexpr int32_t TIMING_SPECIAL = 3;
constexpr int32_t TIMING_HOLDER_SPECIAL = 16;
// Sub-menu entries offered outside a test play.
constexpr int SUB_MENU_RETRY = 0;
constexpr int SUB_MENU_QUIT = 4;
constexpr int SUB_MENU_PAGES = 5;

constexpr int STATE_PLAYER_CURSOR = 9;
constexpr int STATE_MOVE_UNIT = 10;
constexpr int STATE_ACTION_END = 13;
constexpr int STATE_SUB_MENU = 22;
// A command's number is added to this: commands 0 to 5 lead to states 11 to 16, so command 2 goes
// straight to STATE_ACTION_END, 13.
constexpr int FIRST_COMMAND_STATE = 11;
// Sub-menu entries 0 to 4 lead to states 23 to 27 in the same way.
constexpr int FIRST_SUB_PAGE_STATE = 23;
// Must stay equal to the case in StateMoveUnit that runs ActionMenuStep.
constexpr int ACTION_MENU_STEP = 2;
constexpr int ACTION_END_STEP = 3;

// The pointer moves over one column of n rows with wrap-around.
void MoveMenuCursor(int x, int y, int nRows)
{
    // The row reached is left in nCellY of the current cursor entry, where the callers read it.
    // They check it against the row count, because nRows can be 0.
    GameCursor().MoveGrid(Keys().m_wDir, x, y, 0, ROW, 1, nRows);
    CursorSound();
}

}  // namespace

// ---------------------------------------------------------------------------
// The action menu
// ---------------------------------------------------------------------------

void cMapScene::BuildActionMenu(cChara* lpUnit)
{
    // Row i of one list belongs to row i of the other, so each change must be made to both. The
    // entries point at pages inside Stage.m_vecEvent and hold only as long as those events stay in
    // place.
    m_vecActionMenu.clear();
    m_vecActionEntry.clear();
    const VECTOR_CLASS<cCmd>& commands = System.m_UnitCmd;
    // A command's number is its state: a longer list from a newer file
    // offers nothing past the six commands.
    const size_t nCommands = std::min<size_t>(commands.size(), UNIT_COMMANDS);
    for (size_t i = 0; i < nCommands; ++i) {
        // Skipping a disabled command makes row and command number differ. With 0, 2 and 5 enabled
        // the rows hold 0, 2 and 5, which is why the number is stored in the entry.
        if (!commands[i].m_bEnable)
            continue;
        m_vecActionMenu.emplace_back(commands[i].m_szText.c_str());
        m_vecActionEntry.push_back({static_cast<int32_t>(i), nullptr});
    }
    // The list's special command only names the kind; the stage's pages
    // bring the real ones. A list whose special command is switched off
    // keeps its first command.
    if (!m_vecActionEntry.empty() && m_vecActionEntry[0].nNum == COMMAND_SPECIAL)
        RemoveActionEntry(0);
    // Neither the page tests nor the neighbour test can run without a unit, so the menu keeps its
    // plain commands, attack included.
    if (lpUnit == nullptr)
        return;

    // Counts the special commands inserted so far and is also the next place to insert, so they
    // come first, in event and page order: pages A and B before commands 1 and 2 give A, B, 1, 2.
    size_t nSpecial = 0;
    for (cEvent& event : Stage.m_vecEvent) {
        for (cEventPage& page : event.m_vecPage) {
            if (page.m_nTiming != TIMING_SPECIAL && page.m_nTiming != TIMING_HOLDER_SPECIAL)
                continue;
            if (!CheckPageCondition(&page, &event) || !CheckPageVariable(lpUnit, &event, &page, nullptr))
                continue;
            const size_t nAt = std::min(nSpecial, m_vecActionEntry.size());
            m_vecActionMenu.insert(m_vecActionMenu.begin() + static_cast<ptrdiff_t>(nAt),
                                   cCmd(page.m_szSpecialCmd.c_str()));
            m_vecActionEntry.insert(m_vecActionEntry.begin() + static_cast<ptrdiff_t>(nAt), {COMMAND_SPECIAL, &page});
            ++nSpecial;
        }
    }

    // Attack only with an enemy orthogonally next to the unit; a neighbour
    // past the edge clamps to the unit's own cell.
    static const int32_t anDx[4] = {-1, 1, 0, 0};
    static const int32_t anDy[4] = {0, 0, -1, 1};
    bool bEnemyNext = false;
    for (int i = 0; i < 4 && !bEnemyNext; ++i) {
        const cChara* lpNext = UnitOnMapAt(MapCellIndex(lpUnit->m_nMapX + anDx[i], lpUnit->m_nMapY + anDy[i]));
        bEnemyNext = lpNext != nullptr && lpNext->m_nSide == 1;
    }
    // The attack command stays as the list had it; nothing is added here if it was disabled.
    if (bEnemyNext)
        return;
    // Walking from the end keeps the rows still to be looked at in place after an erase, and
    // testing before the decrement stops at 0 without the unsigned index wrapping.
    for (size_t i = m_vecActionEntry.size(); i-- > 0;)
        if (m_vecActionEntry[i].nNum == COMMAND_ATTACK)
            RemoveActionEntry(i);
}

// Erases one row from both lists so they stay parallel. nAt must be an existing row; the callers
// take it from m_vecActionEntry.
void cMapScene::RemoveActionEntry(size_t nAt)
{
    m_vecActionMenu.erase(m_vecActionMenu.begin() + static_cast<ptrdiff_t>(nAt));
    m_vecActionEntry.erase(m_vecActionEntry.begin() + static_cast<ptrdiff_t>(nAt));
}

// ---------------------------------------------------------------------------
// State 10: destination and action menu
// ---------------------------------------------------------------------------

void cMapScene::StateMoveUnit()
{
    // The steps below hand the selected unit to methods that dereference it, so a missing one ends
    // the state first.
    if (m_pSelected == nullptr) {
        EnterState(STATE_PLAYER_CURSOR, 0);
        return;
    }
    switch (m_nSubState) {
    case 0:
        // Puts the pointer on the cell the view is centred on. The case then falls through, so the
        // same frame already takes keys and draws.
        CursorFromView(*GameCursor().GetCurrent());
        m_nSubState = 1;
        [[fallthrough]];
    case 1:
        DestinationStep();
        break;
    case 2:
        ActionMenuStep();
        break;
    default:
        break;
    }
}

void cMapScene::DestinationStep()
{
    CURSOR_CLASS& cursor = GameCursor();
    // Each path that pushes or pops the cursor memory returns at once, so this reference is not
    // used for drawing after the current entry has changed.
    CURSOR_ENTRY& entry = *cursor.GetCurrent();
    MoveCursorByKeys(entry, Keys());
    CursorSound();
    if (Pressed(SCENE_BUTTON_1)) {
        PlaySoundEffect(SE_DECIDE);
        // A cell outside the range or held by another unit is refused without moving anything; the
        // buzzer sounds and the player goes on choosing.
        if (MoveUnitTo(m_pSelected, entry.nCellX, entry.nCellY, &m_vecMoveRange)) {
            cursor.PushMemory(0);
            m_nSubState = ACTION_MENU_STEP;
            // Built after the move, because the attack test looks at the neighbours of the unit's
            // new cell.
            BuildActionMenu(m_pSelected);
            return;
        }
        PlaySoundEffect(SE_BUZZER);
    } else if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(1);
        EnterState(STATE_PLAYER_CURSOR, 0);
        return;
    }
    DrawMap();
    DrawRangeOverlay(m_vecMoveRange);
    DrawLandWindow(Keys());
    DrawCursorFrame(entry.nDrawX, entry.nDrawY, MAP_CURSOR_SX);
}

void cMapScene::ActionMenuStep()
{
    CURSOR_CLASS& cursor = GameCursor();
    const int nRows = static_cast<int>(m_vecActionMenu.size());
    MoveMenuCursor(ACTION_MENU_X, ACTION_MENU_Y, nRows);
    // In a menu nCellY is a row, not a map coordinate.
    const int32_t nRow = cursor.GetCurrent()->nCellY;
    // A menu without entries has nothing to choose.
    if (Pressed(SCENE_BUTTON_1) && nRow >= 0 && nRow < nRows) {
        PlaySoundEffect(SE_DECIDE);
        const ACTION_ENTRY& command = m_vecActionEntry[static_cast<size_t>(nRow)];
        // Special commands all have number 0 and so share state 11; the stored page is what tells
        // them apart.
        if (command.nNum == COMMAND_SPECIAL)
            m_pSpecialPage = command.lpPage;
        EnterState(FIRST_COMMAND_STATE + command.nNum, 0);
        cursor.PushMemory(0);
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        // Drops the menu's entry, which makes the destination the current one again.
        cursor.PopMemory(1);
        // The entry below the destination holds the cell the move started from.
        const CURSOR_ENTRY start = *cursor.GetPrevious();
        // Undoes the move. The starting cell was vacated by it, or is still the unit's own, so the
        // held-cell test does not refuse it.
        MoveUnitTo(m_pSelected, start.nCellX, start.nCellY, &m_vecMoveRange);
        *cursor.GetCurrent() = start;
        ScrollToCell(start.nCellX, start.nCellY);
        // The move range is still in m_vecMoveRange, so another destination can be chosen without
        // computing it again.
        m_nSubState = 1;
        return;
    }
    DrawMap();
    DrawActionMenu();
    DrawCursorArrow(*cursor.GetCurrent());
}

// ---------------------------------------------------------------------------
// State 13: the end of a unit's action
// ---------------------------------------------------------------------------

void cMapScene::StateActionEnd()
{
    // The steps are separate tests rather than a switch, so one call can pass from 0 to the end of
    // the action.
    if (m_nSubState == 0) {
        if (System.m_nBattleMode != 1) {
            m_nSubState = ACTION_END_STEP;
        } else if (m_pSelected == nullptr || !FindBattleSkill_OneOver(*m_pSelected)) {
            if (m_pSelected != nullptr)
                SetMainSkill(*m_pSelected, 0, 0);
            // No skill is to be chosen, so list 0 and row 0 replace whatever an earlier choice
            // left.
            m_nSkillList = 0;
            m_nSkill = 0;
            m_nSubState = ACTION_END_STEP;
        } else if (!OpenMainSkillChoice(*m_pSelected, 1)) {
            BackToActionMenu(SE_BUZZER, 1);
            return;
        }
    }
    if (m_nSubState == 1)
        MainSkillChoiceStep();
    // The state is tested again because a cancelled choice goes back to the action menu, and
    // m_nSubState then belongs to that state.
    if (m_nState == STATE_ACTION_END && m_nSubState == ACTION_END_STEP)
        FinishAction();
}

// Needs a selected unit: sub-state 0 sends a missing one past this step.
void cMapScene::MainSkillChoiceStep()
{
    cChara& unit = *m_pSelected;
    SwitchSkillListOnButton3(SCENE_MAP_BATTLE);
    MoveSkillListCursor(unit);
    if (Pressed(SCENE_BUTTON_1)) {
        const cAcqSkill* lpEntry = SkillUnderCursor(unit);
        if (lpEntry != nullptr && IsSkillUsableHere(unit, *lpEntry, 0)) {
            PlaySoundEffect(SE_EQUIP);
            m_nSkill = GameCursor().GetCurrent()->nCellY;
            if (System.m_nBattleMode == 1)
                SetMainSkill(unit, m_nSkillList, m_nSkill);
            // Returning without drawing lets StateActionEnd finish the action in this same call.
            m_nSubState = ACTION_END_STEP;
            return;
        }
        PlaySoundEffect(SE_BUZZER);
    } else if (Pressed(SCENE_BUTTON_2)) {
        BackToActionMenu(SE_CANCEL, 0);
        return;
    }
    DrawMap();
    DrawSkillPage(unit, SCENE_MAP_BATTLE, m_nShownSkillLists);
}

void cMapScene::FinishAction()
{
    // When this returns nonzero the rest of the ending is put off, with the act-again flag not yet
    // used up here.
    if (RunAfterActionEvents(m_pSelected))
        return;
    // Must come before the turn-end test: a last unit allowed to act again has m_bActed cleared,
    // is found by FirstAllyThatMayAct, and so keeps the turn open.
    if (m_bActAgain) {
        m_bActAgain = 0;
        if (m_pSelected != nullptr)
            m_pSelected->m_bActed = 0;
    }
    m_nSubState = 0;
    GameCursor().ResetKeepCurrent();
    // An empty search result means that each ally on the map has acted, or that none is on the
    // map.
    if (System.m_bAutoTurnEnd && m_bPlayerTurn && FirstAllyThatMayAct() == nullptr) {
        EndPlayerTurnByItself();
        return;
    }
    EnterState(STATE_PLAYER_CURSOR, 0);
}

// Takes the first match in list order. Null entries are skipped by IsOnMapOrNull.
const cChara* cMapScene::FirstAllyThatMayAct() const
{
    for (const cChara* lpAlly : m_listAllies)
        if (IsOnMapOrNull(lpAlly) && !lpAlly->m_bActed)
            return lpAlly;
    return nullptr;
}

// ---------------------------------------------------------------------------
// State 18: search
// ---------------------------------------------------------------------------

void cMapScene::StateSearchUnit()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cChara* lpFound = FirstAllyThatMayAct();
    if (lpFound != nullptr)
        SetCursorCell(*cursor.GetCurrent(), lpFound->m_nMapX, lpFound->m_nMapY);
    else
        CursorFromView(*cursor.GetCurrent());
    // Comes after the cell is set, since the current entry is the one kept.
    cursor.ResetKeepCurrent();
    EnterState(STATE_PLAYER_CURSOR, 0);
}

// ---------------------------------------------------------------------------
// State 22: the sub-menu
// ---------------------------------------------------------------------------

void cMapScene::StateSubMenu()
{
    if (m_nSubState == 0) {
        // A copy, so the entries switched off below stay enabled in System's list.
        m_vecSubMenu = System.m_MapTestCmd;
        if (!bTestPlay) {
            for (size_t i = 0; i < m_vecSubMenu.size(); ++i)
                if (i != SUB_MENU_RETRY && i != SUB_MENU_QUIT)
                    m_vecSubMenu[i].m_bEnable = 0;
        }
        m_nSubState = 1;
    }
    CURSOR_CLASS& cursor = GameCursor();
    // Rows count enabled entries only. With just 0 and 4 enabled there are two rows, and row 1
    // stands for entry 4, which leads to state 27.
    const int nRows = cCmd::GetEnableNum(m_vecSubMenu);
    MoveMenuCursor(MAP_MENU_X, MAP_MENU_Y, nRows);
    const int32_t nRow = cursor.GetCurrent()->nCellY;
    // A menu without enabled entries has nothing to choose.
    // A longer list from a newer file offers nothing past the five pages.
    const int nEntry = nRow >= 0 && nRow < nRows ? cCmd::GetCmdNum(nRow, m_vecSubMenu) : SUB_MENU_PAGES;
    // SUB_MENU_PAGES doubles as "nothing chosen", so this one comparison covers an empty menu and
    // an entry past the pages.
    if (Pressed(SCENE_BUTTON_1) && nEntry < SUB_MENU_PAGES) {
        PlaySoundEffect(SE_DECIDE);
        EnterState(FIRST_SUB_PAGE_STATE + nEntry, 0);
        cursor.PushMemory(0);
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(1);
        EnterState(STATE_PLAYER_CURSOR, 0);
        return;
    }
    DrawMap();
    DrawSubMenu();
    DrawCursorArrow(*cursor.GetCurrent());
}

void cMapScene::DrawSubMenu()
{
    // The position must match the one given to MoveMenuCursor, or the arrow would not line up with
    // the rows.
    DrawCmdWindow(DDGetBackBuffer(), MAP_MENU_X, MAP_MENU_Y, m_vecSubMenu, 1);
}
