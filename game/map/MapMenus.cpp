// The placement menu before the first turn and the map menu of the player's turn, with their pages: placing, swapping and taking off allies, the map view, the rules window, going back and the stock view.
#include <string>
#include <utility>

#include "foundation/Log.h"
#include "foundation/Sjis.h"
#include "foundation/TextUtil.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitWindows.h"
#include "game/core/DD.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"

namespace {

// Values of m_nState that this code sets or compares. States reached from a menu are worked out by
// adding a base to the entry's index, so placement index 4 gives 4 + 2 = 6, STATE_RULES. Changing
// a number here means keeping the two bases in step.
enum MAP_STATE
{
    STATE_PLACEMENT_MENU = 1,
    STATE_RULES = 6,
    STATE_PLAYER_CURSOR = 9,
    STATE_TURN_MENU = 17,
    STATE_TURN_MENU_FIRST = 18,
    STATE_FADE_OUT = 36,
};

// The placement list's entries lead to state index + 2, the map list's to
// state index + 18; the rules entry of each remembers where to come back.
constexpr int PLACEMENT_STATE_BASE = 2;
// Index 1 gives state 1 + 18 = 19. StateTurnMenu compares the index itself, while the placement
// menu compares the resulting state.
constexpr int MAP_MENU_RULES_INDEX = 1;

constexpr int PLACEMENT_MENU_X = 32;
constexpr int PLACEMENT_MENU_Y = 192;
constexpr int ROSTER_X = 208;
constexpr int ROSTER_Y = 192;
constexpr int ROSTER_CELL = 32;
constexpr int ROSTER_COLUMNS = 8;
constexpr int PARTY_VALUES_X = 16;
constexpr int PARTY_VALUES_Y = 460;
constexpr int MAP_MENU_X = 264;
constexpr int MAP_MENU_Y = 192;
constexpr int MENU_ROW = 16;
constexpr int STATUS_X = 16;
constexpr int STATUS_Y = 16;

// Skill-list scenes: the map's look-up page and the stock view.
constexpr int SCENE_MAP_LOOKUP = 4;
constexpr int SCENE_MAP_STOCK_VIEW = 7;

// The rules window and its 18 rows from y 104.
constexpr int RULES_X = 72;
constexpr int RULES_Y = 72;
constexpr int RULES_W = 496;
constexpr int RULES_H = 336;
constexpr int RULES_ROW_Y = 104;
// Three blocks of six rows: a heading, four conditions and a blank. BuildRuleRows and
// DrawRulesWindow both rely on this layout, so RULES_ROWS, RULES_PER_LIST and the step of 6 must
// change together.
constexpr int RULES_ROWS = 18;
constexpr int RULES_PER_LIST = 4;
constexpr uint32_t RULES_FRAME_COLOR = 0xFFFAFAFA;
constexpr int WORD_TURN_SUFFIX = 32;
constexpr int WORD_VICTORY = 33;
constexpr int WORD_DEFEAT = 34;
constexpr int WORD_OTHER = 35;
constexpr int WORD_RULES_KEY = 36;
constexpr int WORD_GO_BACK = 39;
constexpr int WORD_STAY = 40;

// Targets of an end condition's cursor.
enum ENDCOND_CURSOR
{
    COND_TARGET_LEADER = 1,
    COND_TARGET_UNIT_ID = 2,
    COND_TARGET_GROUP = 3,
    COND_TARGET_CELL = 4,
};

// The stock view: at most 20 rows, list at (16, 48).
constexpr int STOCK_ROWS = 20;
constexpr int STOCK_LIST_X = 16;
constexpr int STOCK_LIST_Y = 48;
constexpr int STOCK_ROW_Y = 64;
constexpr int STOCK_DESC_Y = 24;
constexpr int STOCK_NEXT_X = 296;

// The skill look-up page: skill window under the status window's text.
constexpr int LOOKUP_BASE_Y = 216;
constexpr int LOOKUP_ROWS = 10;
constexpr int LOOKUP_NEXT_X = 248;


uint16_t Buttons()
{
    return InputDevices().At(0).m_wButton;
}

uint16_t Keys()
{
    return InputDevices().At(0).m_wDir;
}

// Cursor sound for the axes (1 horizontal, 2 vertical, 3 both).
void CursorSound(int nAxes)
{
    // PlayCursorSound takes the address of the direction bits, so they are held in a local first.
    const uint16_t wDir = Keys();
    PlayCursorSound(&wDir, nAxes, SE_CURSOR);
}

// The entry that the keys move now. Fetch it again after PushMemory or PopMemory instead of
// keeping the reference, because those calls change which entry is current.
CURSOR_ENTRY& Current()
{
    return *GameCursor().GetCurrent();
}

std::pair<int32_t, int32_t> CellOf(const CURSOR_ENTRY& entry)
{
    return {entry.nCellX, entry.nCellY};
}

// The map cursor: the 32 x 32 frame at the entry's screen position.
void DrawMapCursor(const CURSOR_ENTRY& entry)
{
    DrawCursorFrame(entry.nDrawX, entry.nDrawY, 0);
}

// A null unit, as for a cell with nobody on it, draws nothing, so callers pass the result of a
// look-up straight in.
void DrawStatusOf(const cChara* lpUnit)
{
    if (lpUnit)
        DrawStatusWindow(DDGetBackBuffer(), *lpUnit, STATUS_X, STATUS_Y, 0);
}

// The texts of one list of end conditions, up to four of them.
const cEndCond* CondAt(const VECTOR_CLASS<cEndCond>& list, int i)
{
    // Gives null past the end of the list. Otherwise the pointer leads into the list itself, so
    // m_apRuleRow and m_pRuleCond hold good only while the Stage's lists are not resized.
    return i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

// Returns a pointer into the Stage's own data, not a copy, or null when the group number is past
// the end.
const VECTOR_CLASS<std::pair<int32_t, int32_t>>* GroupCells(int32_t nGroup)
{
    if (IsIndexPastEnd(nGroup, Stage.m_vecGroupPos.size()))
        return nullptr;
    return &Stage.m_vecGroupPos[static_cast<size_t>(nGroup)].m_vecPos;
}

// A unit may have fewer lists than the number asked for; that counts as an empty list, and the
// look-up page then skips its description because no row is below 0.
int LookupSkillCount(const cChara& unit, int nList)
{
    if (IsIndexPastEnd(nList, unit.m_vecAcqSkill.size()))
        return 0;
    return static_cast<int>(unit.m_vecAcqSkill[static_cast<size_t>(nList)].size());
}

}  // namespace

// ---------------------------------------------------------------------------
// Menu windows
// ---------------------------------------------------------------------------

void cMapScene::DrawPlacementMenu()
{
    DrawCmdWindow(DDGetBackBuffer(), PLACEMENT_MENU_X, PLACEMENT_MENU_Y, System.m_PlaceCmd, 1);
}

void cMapScene::DrawMapMenu()
{
    DrawCmdWindow(DDGetBackBuffer(), MAP_MENU_X, MAP_MENU_Y, System.m_MapCmd, 1);
}

// ---------------------------------------------------------------------------
// The placement pages
// ---------------------------------------------------------------------------

const VECTOR_CLASS<std::pair<int32_t, int32_t>>* cMapScene::StartCells() const
{
    return m_pStartGroup ? &m_pStartGroup->m_vecPos : nullptr;
}

// Common picture of the pages that work on the map before the first turn. The map goes first so
// that the cursor frame and the windows land on top of it. The unit is looked up again from the
// cursor, so m_pSelected need not be set.
void cMapScene::DrawPlacementMap()
{
    const CURSOR_ENTRY& entry = Current();
    DrawMapWithCells(1, StartCells());
    DrawMapCursor(entry);
    DrawStatusOf(UnitAtCursor(entry));
    DrawLandWindow(InputDevices().At(0));
}

// Backdrop shared by the placement menu and the roster step of placing. Callers draw their cursor
// afterwards, or the windows would cover it.
void cMapScene::DrawPlacementFrame()
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DrawMapFrame(0, 0, nullptr, 0);
    DrawLeaderPanel(lpBack, ROSTER_X, ROSTER_Y, 1);
    DrawPartyValues(lpBack, PARTY_VALUES_X, PARTY_VALUES_Y);
    DrawPlacementMenu();
}

// Way out for the placement pages. The single pop matches the push StateMapMenu makes when it
// opens a page, so a page must have undone its own pushes before calling this.
void cMapScene::BackToPlacementMenu()
{
    PlaySoundEffect(SE_CANCEL);
    GameCursor().PopMemory(1);
    m_nState = STATE_PLACEMENT_MENU;
    m_nSubState = 0;
}

// Runs the placement menu, not the map menu of the turn. There is no way to cancel it with button
// 2; it is left by choosing an entry.
void cMapScene::StateMapMenu()
{
    if (m_nSubState == 0)
        m_nSubState = 1;
    // The cursor has one row for each enabled entry, so the row is not the entry's index once
    // something is switched off. GetCmdNum turns the row back into the index that the state number
    // is built from.
    const int nEnabled = cCmd::GetEnableNum(System.m_PlaceCmd);
    GameCursor().MoveGrid(Keys(), PLACEMENT_MENU_X, PLACEMENT_MENU_Y, 0, MENU_ROW, 1, nEnabled);
    CursorSound(2);
    // A list with every entry switched off offers nothing to choose.
    if ((Buttons() & SCENE_BUTTON_1) && nEnabled > 0) {
        PlaySoundEffect(SE_DECIDE);
        const int nIndex = cCmd::GetCmdNum(Current().nCellY, System.m_PlaceCmd);
        // The rules page can be opened from two menus, so this one leaves its state and step
        // behind. That has to happen before m_nState is overwritten just below.
        if (nIndex + PLACEMENT_STATE_BASE == STATE_RULES) {
            m_nReturnState = m_nState;
            m_nReturnStep = m_nSubState;
        }
        m_nState = nIndex + PLACEMENT_STATE_BASE;
        m_nSubState = 0;
        // Saves the menu's row under a new entry for the page, so that the pop in
        // BackToPlacementMenu brings the cursor back to the same row.
        GameCursor().PushMemory(0);
        return;
    }
    DrawPlacementFrame();
    DrawCursorArrow(Current());
}

// Step 0 resets the cursor and runs on into step 1, where a unit is picked from the roster; step 2
// picks its cell on the map. A frame that handles a button returns before drawing.
void cMapScene::StatePlaceUnit()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        Current() = CURSOR_ENTRY();
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        cursor.MoveGrid(Keys(), ROSTER_X, ROSTER_Y, ROSTER_CELL, ROSTER_CELL, ROSTER_COLUMNS, ROSTER_COLUMNS);
        CursorSound(3);
        m_pRosterUnit = GetRosterUnitAtCursor(Current());
        if (Buttons() & SCENE_BUTTON_1) {
            // An empty roster cell and a unit whose place is forced are both refused, and the step
            // stays at 1.
            if (!m_pRosterUnit || m_pRosterUnit->m_bForcedPlace) {
                PlaySoundEffect(SE_BUZZER);
                return;
            }
            PlaySoundEffect(SE_DECIDE);
            // The roster position is saved first, so CursorFromView then fills the new entry for
            // the map and button 2 in step 2 can pop back to the same roster cell.
            cursor.PushMemory(0);
            CursorFromView(Current());
            m_nSubState = 2;
            return;
        }
        if (Buttons() & SCENE_BUTTON_2) {
            BackToPlacementMenu();
            return;
        }
        DrawPlacementFrame();
        DrawStatusOf(m_pRosterUnit);
        // The last saved entry gets a marker to show the menu row this page came from, while the
        // current entry gets the frame in the roster.
        DrawCursorMarker(*cursor.GetMemory(cursor.GetMemoryCount() - 1));
        DrawCursorFrame(Current().nDrawX, Current().nDrawY, 0);
        return;
    }
    MoveCursorByKeys(Current(), InputDevices().At(0));
    CursorSound(3);
    m_pSelected = UnitAtCursor(Current());
    if (Buttons() & SCENE_BUTTON_1) {
        // PlaceAtCursor decides whether the cell is allowed, and its result picks the sound.
        // Either way the step stays at 2 with the same m_pRosterUnit, so another cell can be tried
        // at once.
        PlaySoundEffect(PlaceAtCursor(m_pRosterUnit, Current()) ? SE_DECIDE : SE_BUZZER);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(1);
        m_nSubState = 1;
        return;
    }
    DrawPlacementMap();
}

// A cell qualifies if it is one of the start cells and is empty or holds a unit that is neither on
// side 1 nor forced into place. Without a start group no cell qualifies.
int cMapScene::IsSwappableCell(const std::pair<int32_t, int32_t>& cell)
{
    const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpStart = StartCells();
    if (!lpStart || !IsPosInList(cell, *lpStart))
        return 0;
    const cChara* lpUnit = UnitAtPoint(cell);
    return !lpUnit || (lpUnit->m_nSide != 1 && !lpUnit->m_bForcedPlace);
}

// Step 1 picks the first cell and step 2 the second. Both steps share the cursor movement at the
// top, and after a swap or a cancel the page returns to step 1 for another pair.
void cMapScene::StateSwapPlaces()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        CursorFromView(Current());
        m_nSubState = 1;
    }
    MoveCursorByKeys(Current(), InputDevices().At(0));
    CursorSound(3);
    m_pSelected = UnitAtCursor(Current());
    const std::pair<int32_t, int32_t> cell = CellOf(Current());
    if (m_nSubState == 1) {
        if (Buttons() & SCENE_BUTTON_1) {
            if (!IsSwappableCell(cell)) {
                PlaySoundEffect(SE_BUZZER);
                return;
            }
            PlaySoundEffect(SE_DECIDE);
            // Keeps the first cell as the previous cursor entry, which step 2 reads through
            // GetPrevious. Both ways out of step 2 undo this with PopMemory(2).
            cursor.PushMemory(1);
            m_nSubState = 2;
            return;
        }
        if (Buttons() & SCENE_BUTTON_2) {
            BackToPlacementMenu();
            return;
        }
        DrawPlacementMap();
        return;
    }
    const std::pair<int32_t, int32_t> first = CellOf(*cursor.GetPrevious());
    if (Buttons() & SCENE_BUTTON_1) {
        if (!IsSwappableCell(cell)) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        // Both units are looked up before either moves; after the first move a look-up at that
        // cell could find the wrong one. With a on (3, 4) and b on (5, 4), b goes to (3, 4) and a
        // to (5, 4). For an empty cell the pointer is null and is passed on as it is.
        cChara* a = UnitAtPoint(first);
        cChara* b = UnitAtPoint(cell);
        PlaceAtStart(b, first);
        PlaceAtStart(a, cell);
        cursor.PopMemory(2);
        m_nSubState = 1;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(2);
        m_nSubState = 1;
        return;
    }
    DrawMapWithCells(1, StartCells());
    // The first cell is stored in map cells, so the view's corner is taken off before scaling:
    // cell (12, 9) in a view starting at (10, 5) is drawn 2 cells across and 4 down.
    DrawCursorFrame((first.first - m_nViewX) * MAP_CELL_SIZE, (first.second - m_nViewY) * MAP_CELL_SIZE,
                    MAP_CELL_SIZE);
    DrawMapCursor(Current());
    DrawStatusOf(m_pSelected);
    DrawLandWindow(InputDevices().At(0));
}

void cMapScene::StateRemoveUnit()
{
    if (m_nSubState == 0) {
        CursorFromView(Current());
        m_nSubState = 1;
    }
    MoveCursorByKeys(Current(), InputDevices().At(0));
    CursorSound(3);
    m_pSelected = UnitAtCursor(Current());
    if (Buttons() & SCENE_BUTTON_1) {
        // The tests run left to right, so TakeOffMap is reached only for a unit on side 0. An
        // empty cell, another side or a refusal all end in the buzzer.
        const bool bTaken = m_pSelected && m_pSelected->m_nSide == 0 && TakeOffMap(m_pSelected);
        PlaySoundEffect(bTaken ? SE_DECIDE : SE_BUZZER);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        BackToPlacementMenu();
        return;
    }
    DrawPlacementMap();
}

// ---------------------------------------------------------------------------
// Looking at the map and a unit's skills
// ---------------------------------------------------------------------------

int cMapScene::OpenSkillLookup(cChara* lpUnit, int nLookupStep)
{
    // The result tells whether there was a unit to look at, not whether the page opened: a unit
    // for which no list can be picked sounds the buzzer and still gives 1.
    if (!lpUnit)
        return 0;
    if (!SkillList_PickForUnit(&m_nSkillList, SCENE_MAP_LOOKUP, *lpUnit)) {
        PlaySoundEffect(SE_BUZZER);
        return 1;
    }
    PlaySoundEffect(SE_DECIDE);
    m_nSkillRow = 0;
    // The map cursor is saved beneath the list cursor; SkillLookupPage pops it when the page
    // closes.
    GameCursor().PushMemory(0);
    m_nSubState = nLookupStep;
    return 1;
}

// Runs one frame of the skill page for the step that OpenSkillLookup set. lpUnit must not be null,
// which holds because that method leaves the step alone without a unit. nOuterStep is the step
// button 2 goes back to; bCells and lpCells are handed to the map drawing behind the page.
void cMapScene::SkillLookupPage(cChara* lpUnit, int nOuterStep, int bCells,
                                const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpCells)
{
    CURSOR_CLASS& cursor = GameCursor();
    m_bLatchThirdButton = 1;
    if (Buttons() & SCENE_BUTTON_3) {
        PlaySoundEffect(SE_SWITCH);
        // The switch comes before the count, so the rows below belong to the new list. The scroll
        // position and cursor row are passed along to be reset, since the new list may be shorter.
        SkillList_NextAndReset(&m_nSkillList, &m_nSkillRow, &Current().nCellY, SCENE_MAP_LOOKUP);
    }
    const int nCount = LookupSkillCount(*lpUnit, m_nSkillList);
    m_nSkillRows = nCount < LOOKUP_ROWS ? nCount : LOOKUP_ROWS;
    // The skill window moves down by one row per line of the unit's text: two lines give 216 + 32
    // = 248, and the first skill row is then at 264.
    const int y = LOOKUP_BASE_Y + MENU_ROW * CountLines(lpUnit->m_szText);
    cursor.MoveList(Keys(), 1, &m_nSkillRow, y + MENU_ROW, MENU_ROW, MENU_ROW, m_nSkillRows, nCount, 1, nullptr);
    CursorSound(3);
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(1);
        m_nSubState = nOuterStep;
        return;
    }
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DrawMapWithCells(bCells, lpCells);
    DrawStatusWindow(lpBack, *lpUnit, STATUS_X, STATUS_Y, 0);
    DrawSkillWindow_Plain(lpBack, *lpUnit, STATUS_X, y, m_nSkillList, m_nSkillRow, m_nSkillRows, 0);
    const int nRow = Current().nCellY;
    // Keeps an empty list from being indexed, since nCount is then 0.
    if (nRow >= 0 && nRow < nCount)
        cSkillEntry(lpUnit->m_vecAcqSkill.At(m_nSkillList).At(nRow)).DrawSkill(lpBack, STATUS_X, y - 24);
    ShowNextSkillListWindow_Default(lpBack, LOOKUP_NEXT_X, y, *lpUnit, m_nSkillList, SCENE_MAP_LOOKUP);
    DrawSkillHelp(lpBack, STATUS_X, y, m_nSkillList, m_nSkillRows, SkillList_CountShown(SCENE_MAP_LOOKUP), 0, 0, 1, 0,
                  0);
    DrawCursorArrow(Current());
}

void cMapScene::StateViewMap()
{
    if (m_nSubState == 0) {
        CursorFromView(Current());
        m_nSubState = 1;
    }
    // Comes before the map cursor is moved and looked up, so m_pSelected stays on the unit whose
    // skills are open.
    if (m_nSubState == 2) {
        SkillLookupPage(m_pSelected, 1, 1, StartCells());
        return;
    }
    MoveCursorByKeys(Current(), InputDevices().At(0));
    CursorSound(3);
    m_pSelected = UnitAtCursor(Current());
    if (Buttons() & SCENE_BUTTON_1) {
        OpenSkillLookup(m_pSelected, 2);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        BackToPlacementMenu();
        return;
    }
    DrawPlacementMap();
}

// ---------------------------------------------------------------------------
// The rules window
// ---------------------------------------------------------------------------

void cMapScene::BuildRuleRows()
{
    for (const cEndCond*& lpRow : m_apRuleRow)
        lpRow = nullptr;
    const VECTOR_CLASS<cEndCond>* lists[] = {&Stage.m_vecWinCond, &Stage.m_vecLoseCond, &Stage.m_vecOtherCond};
    // Row 0 of each block is its heading, hence the 1. The third defeat condition (k = 1, i = 2)
    // lands in row 1 + 6 + 2 = 9. Rows without a condition stay null, which is how StateRules
    // knows to pass over them.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < RULES_PER_LIST; ++i)
            m_apRuleRow[1 + 6 * k + i] = CondAt(*lists[k], i);
    // If this is 0, at least one list has a first entry and so at least one row is not null. The
    // search loop in StateRules depends on that to end.
    m_bNoRules = Stage.m_vecWinCond.empty() && Stage.m_vecLoseCond.empty() && Stage.m_vecOtherCond.empty();
}

void cMapScene::DrawRulesWindow()
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    Font& font = Fonts[FONT_TEXT];
    DDDrawWindow(lpBack, RULES_X, RULES_Y, RULES_W, RULES_H, &FixedSurfaces[SD_WINDOW], 1, RULES_FRAME_COLOR);
    font.DrawF(lpBack, RULES_X, RULES_Y, "%d%s", m_nTurn, SystemWord(WORD_TURN_SUFFIX));
    const struct
    {
        int nWord;
        const VECTOR_CLASS<cEndCond>* lpList;
    } sections[] = {{WORD_VICTORY, &Stage.m_vecWinCond},
                    {WORD_DEFEAT, &Stage.m_vecLoseCond},
                    {WORD_OTHER, &Stage.m_vecOtherCond}};
    // The heading steps of 32 and line steps of 16 put headings at y 104, 200 and 296, which are
    // cursor rows 0, 6 and 12 of 16 pixels from RULES_ROW_Y.
    int y = RULES_Y;
    for (const auto& section : sections) {
        y += 32;
        font.Draw(lpBack, RULES_X + 16, y, SystemWord(section.nWord));
        for (int i = 0; i < RULES_PER_LIST; ++i) {
            // Moves on even when there is no condition to draw, so the later sections stay level
            // with the cursor rows.
            y += 16;
            const cEndCond* lpCond = CondAt(*section.lpList, i);
            if (lpCond && !lpCond->m_szText.empty())
                font.DrawF(lpBack, RULES_X + 16, y, "%s", lpCond->m_szText.c_str());
        }
    }
    y += 32;
    font.Draw(lpBack, RULES_X, y, SystemWord(WORD_RULES_KEY));
}

// Writes into the current entry, so the caller must push first or the rule row would be lost. A
// group number past the end, or an unlisted target, leaves the entry as it was.
void cMapScene::PointCursorAtRule(const cEndCond& cond)
{
    CURSOR_ENTRY& entry = Current();
    switch (cond.m_nTarget) {
    case COND_TARGET_LEADER:
        if (IsOnMapOrNull(m_pLeader))
            SetCursorCell(entry, m_pLeader->m_nMapX, m_pLeader->m_nMapY);
        else
            CursorFromView(entry);
        break;
    case COND_TARGET_UNIT_ID: {
        const cChara* lpUnit = FindEnemyById(m_listEnemies, cond.m_nCharaId);
        if (IsOnMapOrNull(lpUnit))
            SetCursorCell(entry, lpUnit->m_nMapX, lpUnit->m_nMapY);
        else
            CursorFromView(entry);
        break;
    }
    case COND_TARGET_GROUP:
        if (!IsIndexPastEnd(cond.m_nGroupPos, Stage.m_vecGroupPos.size())) {
            const cGroupPos& group = Stage.m_vecGroupPos[static_cast<size_t>(cond.m_nGroupPos)];
            SetCursorCell(entry, group.m_nCenterX, group.m_nCenterY);
        }
        break;
    case COND_TARGET_CELL:
        SetCursorCell(entry, cond.m_nX, cond.m_nY);
        break;
    default:
        break;
    }
}

// Step 1 is the list of rules, step 3 the map at the chosen rule's place, and step 2 the skills of
// a unit there, which returns to step 3. Step 0 builds the rows once on entry.
void cMapScene::StateRules()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        BuildRuleRows();
        Current() = CURSOR_ENTRY();
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        cursor.MoveGrid(Keys(), RULES_X, RULES_ROW_Y, 0, MENU_ROW, 1, RULES_ROWS);
        CursorSound(2);
        int32_t& nRow = Current().nCellY;
        // With conditions in rows 1, 2 and 7, moving down from 2 reaches 3 and is carried on to 7;
        // moving up from 1 reaches 0 and wraps round through 17 to 7. On entry row 0 is a heading,
        // so the cursor slides to the first condition. The m_bNoRules test keeps the loop from
        // running for ever.
        if (!m_bNoRules && !m_apRuleRow[nRow]) {
            // Headings and blank rows are passed over in the direction of travel.
            const int nDelta = (Keys() & CURSOR_KEY_UP) ? -1 : 1;
            int nWrapped = nRow;
            do
                AddWrapInt(&nWrapped, nDelta, 0, RULES_ROWS - 1);
            while (!m_apRuleRow[nWrapped]);
            nRow = nWrapped;
            // The row was changed after MoveGrid placed the cursor, so its screen position is set
            // again here: row 7 is at 104 + 112 = 216.
            Current().nDrawY = RULES_ROW_Y + MENU_ROW * nRow;
            return;
        }
        if ((Buttons() & SCENE_BUTTON_1) && !m_bNoRules) {
            const cEndCond* lpCond = m_apRuleRow[nRow];
            // A condition that names no position has nothing to show on the map, so the page stays
            // on the list.
            if (!lpCond || !IsPositionCondSet(*lpCond)) {
                PlaySoundEffect(SE_BUZZER);
                return;
            }
            PlaySoundEffect(SE_DECIDE);
            m_pRuleCond = lpCond;
            cursor.PushMemory(0);
            PointCursorAtRule(*lpCond);
            m_nSubState = 3;
            return;
        }
        if (Buttons() & SCENE_BUTTON_2) {
            PlaySoundEffect(SE_CANCEL);
            // Drops this page's entry so the menu's row is current again, then restores the state
            // and step the menu saved when it opened the page.
            cursor.PopMemory(1);
            m_nState = m_nReturnState;
            m_nSubState = m_nReturnStep;
            return;
        }
        DrawMap();
        DrawRulesWindow();
        DrawCursorArrow(Current());
        return;
    }
    // The one number is both the first argument for the map drawing and the group whose cells are
    // passed. Without a chosen condition it is 0.
    const int32_t nShown = m_pRuleCond ? m_pRuleCond->m_nShowGroupPosNum : 0;
    if (m_nSubState == 2) {
        SkillLookupPage(m_pSelected, 3, nShown, GroupCells(nShown));
        return;
    }
    MoveCursorByKeys(Current(), InputDevices().At(0));
    CursorSound(3);
    m_pSelected = UnitAtCursor(Current());
    if (Buttons() & SCENE_BUTTON_1) {
        OpenSkillLookup(m_pSelected, 2);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(1);
        m_nSubState = 1;
        return;
    }
    ECSP("lpCond->m_nShowGroupPosNum = %d", nShown);
    DrawMapWithCells(nShown, GroupCells(nShown));
    DrawMapCursor(Current());
    DrawStatusOf(m_pSelected);
    DrawLandWindow(InputDevices().At(0));
}

// Shares the whole page with the placement menu; m_nReturnState is what leads back to the right
// menu.
void cMapScene::StateRulesFromTurnMenu()
{
    StateRules();
}

// ---------------------------------------------------------------------------
// Going back to the world map before the first turn
// ---------------------------------------------------------------------------

void cMapScene::StateGoBack()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        Current() = CURSOR_ENTRY();
        // Starts on the second row, the one that stays, so pressing button 1 straight away does
        // not leave the stage.
        Current().nCellY = 1;
        m_nSubState = 2;
    }
    const std::string strText = std::string(SystemWord(WORD_GO_BACK)) + "\n" + SystemWord(WORD_STAY);
    // The grid takes its left edge from the same text that the window is drawn with, so the cursor
    // fits the width of the words.
    const int x = ConfirmWindowLeft(strText.c_str());
    cursor.MoveGrid(Keys(), x, 224, 0, MENU_ROW, 1, 2);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        // Row 0 leaves the stage: the party is marked as coming back from it, the world map is set
        // as the next scene, and the fade-out state takes over.
        if (Current().nCellY == 0) {
            CurrentParty().m_bBackFromStage = 1;
            SceneManager.m_nNextType = SCENE_WORLDMAP;
            m_nState = STATE_FADE_OUT;
            m_nSubState = 0;
            return;
        }
        // Choosing to stay does what BackToPlacementMenu does, except that the decide sound has
        // already been played instead of the cancel sound.
        cursor.PopMemory(1);
        m_nState = STATE_PLACEMENT_MENU;
        m_nSubState = 0;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        BackToPlacementMenu();
        return;
    }
    DrawConfirmWindow(strText.c_str(), x);
}

// ---------------------------------------------------------------------------
// The map menu of the player's turn and its stock view
// ---------------------------------------------------------------------------

void cMapScene::StateTurnMenu()
{
    CURSOR_CLASS& cursor = GameCursor();
    // Nothing needs setting up, but the step must be past 0 when the rules page saves it for the
    // way back.
    if (m_nSubState == 0)
        m_nSubState = 1;
    const int nEnabled = cCmd::GetEnableNum(System.m_MapCmd);
    cursor.MoveGrid(Keys(), MAP_MENU_X, MAP_MENU_Y, 0, MENU_ROW, 1, nEnabled);
    CursorSound(2);
    // A list with every entry switched off offers nothing to choose.
    if ((Buttons() & SCENE_BUTTON_1) && nEnabled > 0) {
        PlaySoundEffect(SE_DECIDE);
        const int nIndex = cCmd::GetCmdNum(Current().nCellY, System.m_MapCmd);
        // Saved while m_nState still names this menu; the lines below replace both values.
        if (nIndex == MAP_MENU_RULES_INDEX) {
            m_nReturnState = m_nState;
            m_nReturnStep = m_nSubState;
        }
        m_nState = nIndex + STATE_TURN_MENU_FIRST;
        m_nSubState = 0;
        cursor.PushMemory(0);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        // Unlike the placement menu, this one can be closed: its entry is dropped and control goes
        // back to the player's cursor.
        cursor.PopMemory(1);
        m_nState = STATE_PLAYER_CURSOR;
        m_nSubState = 0;
        return;
    }
    DrawMap();
    DrawMapMenu();
    DrawPartyValues(DDGetBackBuffer(), PARTY_VALUES_X, PARTY_VALUES_Y);
    DrawCursorArrow(Current());
}

void cMapScene::StateStockView()
{
    CURSOR_CLASS& cursor = GameCursor();
    cParty& party = CurrentParty();
    if (m_nSubState == 0) {
        Current() = CURSOR_ENTRY();
        m_nSkillRow = 0;
        // Picks the list to open with from what the party holds, before the stock is indexed with
        // it further down.
        SkillList_FirstWithHeld(&m_nSkillList, SCENE_MAP_STOCK_VIEW, party.m_vecStock);
        m_nSubState = 1;
    }
    m_bLatchThirdButton = 1;
    if (Buttons() & SCENE_BUTTON_3) {
        PlaySoundEffect(SE_SWITCH);
        SkillList_NextAndReset(&m_nSkillList, &m_nSkillRow, &Current().nCellY, SCENE_MAP_STOCK_VIEW);
    }
    // Bound after the list switch above, so the pointers, count and drawing that follow all refer
    // to the list now shown.
    VECTOR_CLASS<cHasSkill>& stock = party.m_vecStock.At(m_nSkillList);
    m_pShownSkillDefs = &SkillListTable.At(m_nSkillList).m_vecSkill;
    m_pShownStock = &stock;
    const int nCount = static_cast<int>(stock.size());
    // The window shows as many rows as there are skills, up to 20: 7 skills give 7 rows, and 35
    // give 20 with the rest reached by scrolling.
    m_nSkillRows = nCount < STOCK_ROWS ? nCount : STOCK_ROWS;
    cursor.MoveList(Keys(), 1, &m_nSkillRow, STOCK_ROW_Y, MENU_ROW, MENU_ROW, m_nSkillRows, nCount, 1, nullptr);
    CursorSound(3);
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(1);
        m_nState = STATE_TURN_MENU;
        m_nSubState = 0;
        return;
    }
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DrawMap();
    DrawPartyValues(lpBack, PARTY_VALUES_X, PARTY_VALUES_Y);
    DrawSkillList_Titled(lpBack, STOCK_LIST_X, STOCK_LIST_Y, stock, m_nSkillList, m_nSkillRow, m_nSkillRows, 1,
                         SKILL_PRICE_NONE, nullptr, nullptr);
    const int nRow = Current().nCellY;
    // An empty list has no row to describe, and indexing it would go past the end.
    if (nRow >= 0 && nRow < nCount)
        cSkillEntry(stock.At(nRow)).DrawSkill(lpBack, STOCK_LIST_X, STOCK_DESC_Y);
    ShowNextSkillListWindow_ForList(lpBack, STOCK_NEXT_X, STOCK_LIST_Y, party.m_vecStock, m_nSkillList,
                                    SCENE_MAP_STOCK_VIEW, STOCK_ROWS);
    DrawSkillHelp(lpBack, STOCK_LIST_X, STOCK_LIST_Y, m_nSkillList, m_nSkillRows,
                  SkillList_CountShown(SCENE_MAP_STOCK_VIEW), 0, 1, 0, 0, 0);
    DrawCursorArrow(Current());
}
