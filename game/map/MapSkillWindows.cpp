// The action menu's windows over the map: the main-skill choice, a skill used on the map and a stock item used on the map, with their target step.
#include <algorithm>

#include "foundation/Sjis.h"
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
#include "game/scenes/Party.h"
#include "model/Land.h"
#include "model/System.h"

namespace {

// States and steps that the methods below write into m_nState and m_nSubState. Step 0 is a
// window's entry step and has no constant here. STEP_TARGET and STEP_ACTION_END are both 3 but
// belong to different states, so a step value means something only together with its state.
constexpr int STATE_ACTION_MENU = 10;
constexpr int STATE_ACTION_END = 13;
constexpr int STEP_ACTION_MENU = 2;
constexpr int STEP_ACTION_END = 3;
constexpr int STEP_LIST = 1;
constexpr int STEP_TARGET = 3;

constexpr int SE_RECOVERY = 16;
constexpr int BATTLE_MODE_AUTO = 1;

constexpr int ROW = 16;
// At most ten rows are shown at once; a longer list scrolls, with m_nSkillRow as its first visible
// row.
constexpr int ROWS_MAX = 10;
constexpr int WINDOW_X = 16;
constexpr int WINDOW_BASE_Y = 216;
constexpr int STATUS_X = 16;
constexpr int STATUS_Y = 16;
constexpr int DESCRIPTION_RISE = 24;
constexpr int NEXT_SKILL_LIST_X = 248;
constexpr int NEXT_STOCK_LIST_X = 296;
constexpr int MAP_CURSOR_SX = 0;

// The unit's learned entries of a list; none for a list the unit lacks.
const VECTOR_CLASS<cAcqSkill>& LearnedList(const cChara& unit, int nList)
{
    // The return type is a reference, so the empty list has to outlive the call; a local one would
    // leave the caller with a dangling reference.
    static const VECTOR_CLASS<cAcqSkill> none;
    if (IsIndexPastEnd(nList, unit.m_vecAcqSkill.size()))
        return none;
    return unit.m_vecAcqSkill[static_cast<size_t>(nList)];
}

// The party's counterpart of LearnedList: it indexes the shared stock instead of one unit's
// skills, and answers an index past the end with an empty list.
const VECTOR_CLASS<cHasSkill>& StockList(int nList)
{
    static const VECTOR_CLASS<cHasSkill> none;
    const SKILL_STOCK& stock = CurrentParty().m_vecStock;
    if (IsIndexPastEnd(nList, stock.size()))
        return none;
    return stock[static_cast<size_t>(nList)];
}

// The result counts from the top of the whole list, not from the first visible row, so it can
// index the entries directly.
int CursorRow()
{
    return GameCursor().GetCurrent()->nCellY;
}

// The entry under the list cursor, or null past the list's end.
template <class ENTRY>
const ENTRY* EntryAt(const VECTOR_CLASS<ENTRY>& entries, int nRow)
{
    return IsIndexPastEnd(nRow, entries.size()) ? nullptr : &entries[static_cast<size_t>(nRow)];
}

}  // namespace

// The window's top moves down one row for each line of the unit's text, which leaves room for the
// status window above it. Two lines give 216 + 16 * 2 = 248.
int cMapScene::SkillWindowY(const cChara& unit) const
{
    return WINDOW_BASE_Y + ROW * CountLines(unit.m_szText);
}

// Shared way out of the three windows, for a cancel as well as for a window that can't open. The
// caller picks the sound and whether the view scrolls back to the unit.
void cMapScene::BackToActionMenu(int nSound, int bScroll)
{
    CURSOR_CLASS& cursor = GameCursor();
    PlaySoundEffect(nSound);
    // The window's own cursor entry has to go first. Only then is the action menu's row the
    // current entry and the unit's cell the previous one, as the scroll expects.
    cursor.PopMemory(1);
    // The entry below the action menu's row holds the unit's cell.
    if (bScroll && cursor.GetPrevious())
        ScrollToCell(cursor.GetPrevious()->nCellX, cursor.GetPrevious()->nCellY);
    m_nState = STATE_ACTION_MENU;
    m_nSubState = STEP_ACTION_MENU;
}

// Entry step of the three windows. findPos writes the list and row to start on and returns 0 if
// there is none; the player is then back in the action menu and the result is false. On true the
// caller carries on into its list step in the same call.
bool cMapScene::OpenSkillWindow(int nContext, const std::function<int(int* lpList, int* lpRow)>& findPos)
{
    CURSOR_CLASS& cursor = GameCursor();
    *cursor.GetCurrent() = CURSOR_ENTRY();
    // Counted once at entry and kept in the member, because the help line needs it again each time
    // the window is drawn.
    m_nShownSkillLists = SkillList_CountShown(nContext);
    // The row goes straight into the cursor's cell, so the entry must be cleared before this call
    // and not after it.
    if (!findPos(&m_nSkillList, &cursor.GetCurrent()->nCellY)) {
        BackToActionMenu(SE_BUZZER, 1);
        return false;
    }
    m_nSkillRow = CursorRow();
    m_nSubState = STEP_LIST;
    return true;
}

// Has to run before the cursor moves and before an entry is looked up, since both go by
// m_nSkillList and would otherwise still work on the list just left.
void cMapScene::SwitchSkillListOnButton3(int nContext)
{
    m_bLatchThirdButton = 1;
    if (!Pressed(SCENE_BUTTON_3))
        return;
    PlaySoundEffect(SE_SWITCH);
    // The first visible row and the cursor row go along by address, because a position in the old
    // list need not exist in the new one.
    SkillList_NextAndReset(&m_nSkillList, &m_nSkillRow, &GameCursor().GetCurrent()->nCellY, nContext);
}

// Fits the cursor to the current list and returns its row. The entry count is taken anew on each
// call, since button 3 may just have changed the list.
int cMapScene::MoveSkillListCursor(const cChara& unit)
{
    m_pShownSkills = const_cast<ACQSKILL_TABLE*>(&unit.m_vecAcqSkill);
    const int nEntries = static_cast<int>(LearnedList(unit, m_nSkillList).size());
    // Thirteen entries give 10 visible rows while MoveList still gets 13 as the total; four
    // entries give 4 and 4.
    m_nSkillRows = std::min(nEntries, ROWS_MAX);
    // The first entry stands one row below the window's top, hence the added ROW.
    GameCursor().MoveList(Keys().m_wDir, 1, &m_nSkillRow, SkillWindowY(unit) + ROW, ROW, WINDOW_X, m_nSkillRows,
                          nEntries, 1, nullptr);
    CursorSound();
    return CursorRow();
}

// Draws one frame of the learned-skill windows. The map goes first and the arrow last, so each
// layer covers the one before it.
void cMapScene::DrawSkillWindowFrame(const cChara& unit, int nUseContext, int nContext)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    const int y = SkillWindowY(unit);
    DrawMap();
    DrawStatusWindow(lpBack, unit, STATUS_X, STATUS_Y, 0);
    DrawSkillWindow(lpBack, unit, WINDOW_X, y, m_nSkillList, m_nSkillRow, m_nSkillRows, nUseContext, nullptr, 0);
    // An empty list has no entry under the cursor, and then no description is drawn above the
    // window.
    if (const cAcqSkill* lpEntry = EntryAt(LearnedList(unit, m_nSkillList), CursorRow()))
        cSkillEntry(*lpEntry).DrawSkill(lpBack, WINDOW_X, y - DESCRIPTION_RISE);
    ShowNextSkillListWindow(lpBack, NEXT_SKILL_LIST_X, y, unit, m_nSkillList, nContext, nUseContext);
    DrawSkillHelp(lpBack, WINDOW_X, y, m_nSkillList, m_nSkillRows, m_nShownSkillLists, 0, 0, 1, 0, 0);
    DrawCursorArrow(*GameCursor().GetCurrent());
}

// Picks the unit's main skill. Button 1 sets it and leaves the window open, so the player can go
// on choosing; button 2 is the way out. A frame that handles either button returns before drawing.
void cMapScene::StateEquipSkill()
{
    cChara& unit = *m_pSelected;
    if (m_nSubState == 0) {
        if (System.m_nBattleMode != BATTLE_MODE_AUTO) {
            BackToActionMenu(SE_BUZZER, 1);
            return;
        }
        // Starts on the present main skill if its list is shown in this context, and otherwise
        // searches from list 0. The main skill is tested first, so a unit without one goes
        // directly to the search.
        const auto findPos = [&unit](int* lpList, int* lpRow) {
            int bFound = 0;
            if (GetMainSkill(unit)) {
                GetMainSkillPos(unit, lpList, lpRow);
                bFound = IsSkillListShown(*lpList, SKILL_SCENE_AUTO_MAP);
            }
            return bFound ? 1 : SkillList_SelectOrNext(lpList, 0, SKILL_SCENE_AUTO_MAP);
        };
        if (!OpenSkillWindow(SKILL_SCENE_AUTO_MAP, findPos))
            return;
    }
    SwitchSkillListOnButton3(SKILL_SCENE_AUTO_MAP);
    const int nRow = MoveSkillListCursor(unit);
    if (Pressed(SCENE_BUTTON_1)) {
        const cAcqSkill* lpEntry = EntryAt(LearnedList(unit, m_nSkillList), nRow);
        // An empty list yields null here and ends in the buzzer, like a skill the unit can't use.
        if (lpEntry && IsSkillUsableHere(unit, *lpEntry, 0)) {
            PlaySoundEffect(SE_EQUIP);
            m_nSkill = nRow;
            if (System.m_nBattleMode == BATTLE_MODE_AUTO)
                SetMainSkill(unit, m_nSkillList, m_nSkill);
        } else {
            PlaySoundEffect(SE_BUZZER);
        }
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        BackToActionMenu(SE_CANCEL, 0);
        return;
    }
    DrawSkillWindowFrame(unit, SKILL_USE_BATTLE_SKILL, SKILL_SCENE_AUTO_MAP);
}

// Runs in three steps: open the window, choose a skill, choose its target. The unit's action ends
// only when the skill was really used on the target.
void cMapScene::StateUseSkill()
{
    cChara& unit = *m_pSelected;
    if (m_nSubState == 0) {
        const auto findPos = [&unit](int* lpList, int* lpRow) {
            return GetSkillWindowPos(unit, SKILL_SCENE_MAP_SKILL, lpList, lpRow);
        };
        if (!OpenSkillWindow(SKILL_SCENE_MAP_SKILL, findPos))
            return;
    }
    // The target step is handled before the list code because the current cursor entry is then a
    // map cell. Read as a list row it would pick a wrong entry.
    if (m_nSubState == STEP_TARGET) {
        if (PickSupportTarget()) {
            // The list and row were fixed when the target step began; the cursor can no longer
            // supply them.
            cAcqSkill& entry = m_pSelected->m_vecAcqSkill.At(m_nSkillList).At(m_nSkill);
            EndSupportAction(UseSkillOn(m_pTarget, unit, entry), unit.m_nMapSkillList, unit.m_nMapSkillEntry);
        }
        return;
    }
    SwitchSkillListOnButton3(SKILL_SCENE_MAP_SKILL);
    const int nRow = MoveSkillListCursor(unit);
    if (Pressed(SCENE_BUTTON_1)) {
        const cAcqSkill* lpEntry = EntryAt(LearnedList(unit, m_nSkillList), nRow);
        if (lpEntry && IsSupportSkillUsable(unit, *lpEntry)) {
            StartSupportTarget(unit, nRow);
        } else {
            PlaySoundEffect(SE_BUZZER);
        }
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        BackToActionMenu(SE_CANCEL, 1);
        return;
    }
    DrawSkillWindowFrame(unit, SKILL_USE_MAP_SKILL, SKILL_SCENE_MAP_SKILL);
}

// Follows the same three steps as StateUseSkill, but the entries come from the party's stock, and
// the last position is remembered on the party instead of the unit.
void cMapScene::StateUseStock()
{
    cChara& unit = *m_pSelected;
    CURSOR_CLASS& cursor = GameCursor();
    cParty& party = CurrentParty();
    if (m_nSubState == 0) {
        const auto findPos = [&party](int* lpList, int* lpRow) { return party.GetMapSkillWindowPos(lpList, lpRow); };
        if (!OpenSkillWindow(SKILL_SCENE_MAP_STOCK, findPos))
            return;
    }
    if (m_nSubState == STEP_TARGET) {
        if (PickSupportTarget()) {
            cHasSkill& item = party.m_vecStock.At(m_nSkillList).At(m_nSkill);
            EndSupportAction(UseStockOn(m_pTarget, unit, item), party.m_nMapSkillList, party.m_nMapSkillEntry);
        }
        return;
    }
    SwitchSkillListOnButton3(SKILL_SCENE_MAP_STOCK);
    // Fetched after the possible list switch, so counting, choosing and drawing below all use the
    // same list.
    const VECTOR_CLASS<cHasSkill>& stock = StockList(m_nSkillList);
    m_pShownStock = const_cast<VECTOR_CLASS<cHasSkill>*>(&stock);
    const int nEntries = static_cast<int>(stock.size());
    m_nSkillRows = std::min(nEntries, ROWS_MAX);
    const int y = SkillWindowY(unit);
    cursor.MoveList(Keys().m_wDir, 1, &m_nSkillRow, y + ROW, ROW, WINDOW_X, m_nSkillRows, nEntries, 1, nullptr);
    CursorSound();
    const int nRow = CursorRow();
    if (Pressed(SCENE_BUTTON_1)) {
        const cHasSkill* lpItem = EntryAt(stock, nRow);
        if (lpItem && IsStockItemUsable(unit, *lpItem)) {
            StartSupportTarget(unit, nRow);
        } else {
            PlaySoundEffect(SE_BUZZER);
        }
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        BackToActionMenu(SE_CANCEL, 1);
        return;
    }
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DrawMap();
    DrawStatusWindow(lpBack, unit, STATUS_X, STATUS_Y, 0);
    DrawSkillList_Plain(lpBack, WINDOW_X, y, stock, m_nSkillList, m_nSkillRow, m_nSkillRows, 1, 0,
                        SKILL_USE_MAP_STOCK);
    if (const cHasSkill* lpItem = EntryAt(stock, nRow))
        cSkillEntry(*lpItem).DrawSkill(lpBack, WINDOW_X, y - DESCRIPTION_RISE);
    ShowNextSkillListWindow_ForList(lpBack, NEXT_STOCK_LIST_X, y, party.m_vecStock, m_nSkillList,
                                    SKILL_SCENE_MAP_STOCK, ROWS_MAX);
    DrawSkillHelp(lpBack, WINDOW_X, y, m_nSkillList, m_nSkillRows, m_nShownSkillLists, 0, 0, 1, 0, 0);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Leads from the list to the target step: saves the chosen row, works out the area around the unit
// and starts the target cursor on the unit's own cell.
void cMapScene::StartSupportTarget(cChara& unit, int nRow)
{
    PlaySoundEffect(SE_DECIDE);
    m_nSkill = nRow;
    CalcActionArea(&unit, unit.m_nMapX, unit.m_nMapY, 1);
    // Pushes a new entry instead of overwriting the current one, so the list row lies beneath it
    // and a cancel can pop back to it.
    GameCursor().PushPos(unit.m_nMapX, unit.m_nMapY);
    ScrollToCell(unit.m_nMapX, unit.m_nMapY);
    m_nSubState = STEP_TARGET;
}

// Closes a skill or item use. The two references are the caller's remembered position and change
// only on success.
void cMapScene::EndSupportAction(int bUsed, int32_t& nLastList, int32_t& nLastEntry)
{
    if (!bUsed) {
        PlaySoundEffect(SE_BUZZER);
        // Step and cursor stay as they are, so after a failed use the player is still choosing a
        // target.
        return;
    }
    PlaySoundEffect(SE_RECOVERY);
    nLastList = m_nSkillList;
    nLastEntry = m_nSkill;
    m_nState = STATE_ACTION_END;
    m_nSubState = STEP_ACTION_END;
}

// Returns 1 only on the frame in which button 1 hits a unit inside the action area. A 0 may mean
// still choosing, a wrong cell or a cancel, so callers just return on it.
int cMapScene::PickSupportTarget()
{
    CURSOR_CLASS& cursor = GameCursor();
    CURSOR_ENTRY& current = *cursor.GetCurrent();
    MoveCursorByKeys(current, Keys());
    CursorSound();
    // Looked up after the move, so the press test and the status window both refer to the cell now
    // under the cursor.
    m_pTarget = UnitAtCursor(current);
    if (Pressed(SCENE_BUTTON_1)) {
        if (m_pTarget && m_vecActionArea.At(MapCellIndexOfPos(current)) != 0)
            return 1;
        PlaySoundEffect(SE_BUZZER);
        return 0;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        // The reference taken above stands for the entry removed here and must not be used
        // afterwards.
        cursor.PopMemory(1);
        // Back to the list step and not to step 0, which would reset the cursor and search for a
        // starting position again.
        m_nSubState = STEP_LIST;
        return 0;
    }
    DrawTargetStep();
    return 0;
}

// Relies on m_pTarget from the same frame and on the area computed when the step began. Over an
// empty cell the status window is left out.
void cMapScene::DrawTargetStep()
{
    const CURSOR_ENTRY& current = *GameCursor().GetCurrent();
    DrawMap();
    DrawRangeOverlay(m_vecActionArea);
    DrawCursorFrame(current.nDrawX, current.nDrawY, MAP_CURSOR_SX);
    if (m_pTarget)
        DrawStatusWindow(DDGetBackBuffer(), *m_pTarget, STATUS_X, STATUS_Y, 0);
    DrawLandWindow(Keys());
}
