// The skill setting of the battle preparation: a unit's slots list by list, its reserve, learning from the stock, equipping, restoring, selling and forgetting, and the exchange of roster slots.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "game/battle/LearnedSkills.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitParams.h"
#include "game/battle/UnitWindows.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/System.h"
#include "model/UnitRules.h"

using namespace ready_layout;

namespace {

// Runs the skill dialogue as a state machine: StateSkillSetting calls one step method per frame,
// and that method reads the buttons, then either changes m_nSubState or draws its windows. Going
// deeper pushes a cursor entry and going back pops it, so a step finds the earlier picks at fixed
// depths of the cursor memory. SkillSlots points m_lpSkills, m_lpSkills2 and m_lpStock at the
// current unit and list, and the steps reached from it work through these pointers. SkillCommand
// fixes SelectedSlot, which learning, restoring, selling and forgetting then act on. Refusals that
// have a text pass through SkillShowMessage and return to the step that raised them.
enum SKILL_STEP
{
    STEP_ENTRY = 0,
    STEP_UNIT = 1,
    STEP_UNIT_EXCHANGE = 2,
    STEP_SLOTS = 3,
    STEP_SLOT_EXCHANGE = 4,
    STEP_RESERVE = 5,
    STEP_RESERVE_EXCHANGE = 6,
    STEP_COMMAND = 7,
    STEP_STOCK = 8,
    STEP_LEARN_CONFIRM = 9,
    STEP_FROM_RESERVE = 10,
    STEP_RESTORE = 11,
    STEP_SELL_CONFIRM = 15,
    STEP_FORGET_CONFIRM = 16,
    STEP_MESSAGE = 17,
};

// Commands of a skill list's menu by position.
enum SKILL_CMD
{
    // These values are matched against what cCmd::GetCmdNum gives for a menu row, so they must
    // keep the order of the commands in the list's m_vecOrgCmd.
    SKILL_CMD_LEARN = 0,
    SKILL_CMD_RESERVE = 1,
    SKILL_CMD_EQUIP = 2,
    SKILL_CMD_RESTORE = 3,
    SKILL_CMD_SELL = 4,
    SKILL_CMD_FORGET = 5,
    SKILL_CMD_BACK = 6,
};

// Numbers of the system words that SkillShowMessage looks up for a refused learning, forgetting or
// opening of the stock.
constexpr int WORD_NOT_RESTORED = 14;
constexpr int WORD_CANNOT_FORGET = 15;
constexpr int WORD_STOCK_FULL = 16;

// The ring that SkillSlots walks when it switches to the previous or next unit; places past the
// real roster size or without a class are skipped there.
constexpr int ROSTER_SLOTS = 64;
// Distance of the learning question from the left edge of the side panel, so that the stock rows
// stay partly visible beside it.
constexpr int CONFIRM_OFFSET_X = 64;
constexpr int PANEL_GAP = 8;
constexpr int RESTORE_W = 220;
constexpr int RESTORE_H = 32;
// How far the window with the sale value stands above the sell question.
constexpr int SELL_VALUE_RISE = 20;
constexpr int PRICE_OFFSET_X = 80;
// Source column of the frame on the first unit of an exchange; the moving cursor uses
// FRAME_CURSOR_SX, which tells the two picks apart.
constexpr int FRAME_FIRST_SX = 32;

// What the dialogue keeps for the whole run.
int CurrentUnit = 0;
// Counted once on entry and passed to DrawSkillHelp by the slot and reserve steps.
int ShownListCount = 0;
// Row of the slot whose command menu is open. SkillCommand sets it from the cursor memory each
// frame, and the steps opened from the menu rely on it staying unchanged.
int SelectedSlot = 0;

const SCREEN_POS& Pos(int n)
{
    // The index is one of the POS_ values, which name the panels of the preparation layout.
    return PreparationPos[n];
}

const cSkillList& ListOf(int nList)
{
    return SkillListTable.At(nList);
}

// The unit text of the party value that the list trades in, written after prices and sale values.
std::string TradeUnit(int nList)
{
    return CurrentParty().GetPartyValueUnit(ListOf(nList).m_nTradeVal);
}

// Exchanges two entries when each may take the other's skill; a main skill
// that goes into the reserve is the main skill no more.
int SwapCheckedEntries(cChara& unit, int nList, cAcqSkill& a, cAcqSkill& b)
{
    // Both directions are tested before anything moves: a's slot must take b's skill and b's slot
    // must take a's. If either fails, neither entry is changed.
    if (!unit.CanLearnSkill(nList, a.m_Slot, b.m_nSkill, 1, 0) || !unit.CanLearnSkill(nList, b.m_Slot, a.m_nSkill, 1, 0))
        return 0;
    // The order matters: the main mark is put right on the exchanged contents, and the parameters
    // are worked out last so that they rest on the final slots.
    SwapSkillContents(a, b);
    KeepOneMainMark(unit);
    RecalcParams(unit);
    return 1;
}

// The value a sold slot pays: a skill limited by uses pays for the uses left.
// A use limit of 0 cannot be divided by; such a skill pays its sell price.
int SlotSellValue(const cSkill& skill, const cAcqSkill& slot)
{
    const int nPrice = GetSellPrice(skill);
    if (skill.m_nResourceType != 1 || skill.m_bUnlimited || skill.m_nUseLimit <= 0)
        return nPrice;
    // The division comes first and drops the remainder, so the value is a whole price per use
    // times the uses left. A sell price of 100 with a limit of 30 gives 3 per use, and 10 uses
    // left pay 30.
    return nPrice / skill.m_nUseLimit * slot.m_nUses;
}

// Uses are bought back per use, so restoring needs a use limit above 0.
bool CanRestore(const cSkill* lpSkill, const cAcqSkill& slot)
{
    // The existence test must stand before the reads through lpSkill. A slot already at its limit
    // has nothing to restore, and a skill without a price cannot be bought back.
    return slot.m_nSkill != 0 && SkillExists(lpSkill) && lpSkill->m_nResourceType == 1 && !lpSkill->m_bUnlimited &&
           lpSkill->m_nUseLimit > 0 && lpSkill->m_nUseLimit != slot.m_nUses && lpSkill->m_nPrice != 0;
}

void DrawFrameAt(const CURSOR_ENTRY& entry, int sx)
{
    DrawCursorFrame(entry.nDrawX, entry.nDrawY, sx);
}

// The answer of a learning: 1 when it is done (its sound played); else the
// word of the message to show in *lpWord, or -1 after a plain refusal.
int AnswerOfLearning(int nResult, int* lpWord)
{
    *lpWord = -1;
    // The two refusals that carry a word stay silent here because SkillShowMessage plays the
    // buzzer itself; only the plain refusal sounds it at this point.
    switch (nResult) {
    case CHANGE_SKILL_DONE:
        PlaySoundEffect(SE_SKILL_SET);
        return 1;
    case CHANGE_SKILL_CANNOT_FORGET:
        *lpWord = WORD_CANNOT_FORGET;
        return 0;
    case CHANGE_SKILL_STOCK_REFUSED:
        *lpWord = WORD_STOCK_FULL;
        return 0;
    default:
        PlaySoundEffect(SE_BUZZER);
        return 0;
    }
}

// Where the restore window and the sell and forget questions stand: right
// of the command menu, on the command's row.
int ConfirmX(const VECTOR_CLASS<cCmd>& cmds)
{
    // The menu's widest command sets the distance, so the question clears the menu whatever
    // commands the list has.
    return PreparationPos[POS_COMMAND].nX + PANEL_GAP + cCmd::GetMaxWidth(cmds, ROW);
}

// The second pick of an exchange: the description of the row under the
// arrow, the marker on the first pick.
void DrawExchangePick(const VECTOR_CLASS<cAcqSkill>& skills)
{
    // Reads the row under the arrow without a bounds check. This holds because SkillSlots and
    // SkillReserve start an exchange only when their list has at least one entry.
    const CURSOR_CLASS& cursor = GameCursor();
    cSkillEntry(skills.At(cursor.GetCurrent()->nCellY)).DrawSkill(DDGetBackBuffer(), DESCRIPTION_X, DESCRIPTION_Y);
    DrawCursorMarker(*cursor.GetPrevious());
    DrawCursorArrow(*cursor.GetCurrent());
}

} // namespace

void cReadyScene::StateSkillSetting()
{
    // Entry clears the cursor and falls through to the switch with STEP_UNIT, so the roster
    // already reacts and is drawn in the first frame.
    if (m_nSubState == STEP_ENTRY) {
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        m_nListTop = 0;
        ShownListCount = SkillList_CountShown(SKILL_SCENE_READY);
        m_nSubState = STEP_UNIT;
    }
    switch (m_nSubState) {
    case STEP_UNIT: SkillChooseUnit(); break;
    case STEP_UNIT_EXCHANGE: SkillExchangeUnits(); break;
    case STEP_SLOTS: SkillSlots(); break;
    case STEP_SLOT_EXCHANGE: SkillMoveSlot(); break;
    case STEP_RESERVE: SkillReserve(); break;
    case STEP_RESERVE_EXCHANGE: SkillMoveReserve(); break;
    case STEP_COMMAND: SkillCommand(); break;
    case STEP_STOCK: SkillLearnFromStock(); break;
    case STEP_LEARN_CONFIRM: SkillLearnConfirm(); break;
    case STEP_FROM_RESERVE: SkillFromReserve(); break;
    case STEP_RESTORE: SkillRestore(); break;
    case STEP_SELL_CONFIRM: SkillSellConfirm(); break;
    case STEP_FORGET_CONFIRM: SkillForgetConfirm(); break;
    case STEP_MESSAGE: SkillMessage(); break;
    default: break;
    }
}

// Shows a refusal and remembers the step that raised it. The pushed cursor entry is given back by
// SkillMessage, so the raising step finds its cursor memory as it left it.
void cReadyScene::SkillShowMessage(int nWord)
{
    PlaySoundEffect(SE_BUZZER);
    GameCursor().PushMemory(0);
    m_strMessage = SystemWord(nWord);
    // Must be taken before m_nSubState is overwritten, or the message would return to itself.
    m_nReturnStep = m_nSubState;
    m_nSubState = STEP_MESSAGE;
}

// ---------------------------------------------------------------------------
// The roster panel
// ---------------------------------------------------------------------------

void cReadyScene::SkillChooseUnit()
{
    CURSOR_CLASS& cursor = GameCursor();
    cFriend* lpUnit = MoveOverRoster();
    if (Buttons() & SCENE_BUTTON_1) {
        // An empty roster place gives no unit, and a unit for which no skill list can be picked is
        // refused too. On success m_nSkillList already holds the list that the slot step opens
        // with.
        if (!lpUnit || !SkillList_PickForUnit(&m_nSkillList, SKILL_SCENE_READY, *lpUnit)) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        // CurrentUnit keeps the roster index beside the pointer in m_lpChara, because switching
        // units in SkillSlots counts on from this index.
        CurrentUnit = GridIndexOfEntry(*cursor.GetCurrent());
        m_lpChara = lpUnit;
        m_nListTop = 0;
        cursor.PushMemory(0);
        m_nSubState = STEP_SLOTS;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    if (Buttons() & SCENE_BUTTON_8) {
        PlaySoundEffect(SE_DECIDE);
        // Keeps the first unit as the previous cursor entry. The exchanges are opened with
        // PushMemory(1) and closed with PopMemory(2), unlike the other steps, which push with 0.
        cursor.PushMemory(1);
        m_nSubState = STEP_UNIT_EXCHANGE;
        return;
    }
    DrawRosterStep(lpUnit);
    DrawFrameAt(*cursor.GetCurrent(), FRAME_CURSOR_SX);
}

// The second pick of a unit exchange. The previous cursor entry is the first unit and the current
// one the second; both are turned into roster indices, and whole roster places are swapped, so an
// empty place may be a partner.
void cReadyScene::SkillExchangeUnits()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cFriend* lpUnit = MoveOverRoster();
    if (Buttons() & (SCENE_BUTTON_1 | SCENE_BUTTON_8)) {
        const int nFirst = GridIndexOfEntry(*cursor.GetPrevious());
        const int nSecond = GridIndexOfEntry(*cursor.GetCurrent());
        // Picking the same place twice swaps nothing, but it still ends the exchange and returns
        // to choosing a unit.
        if (nFirst == nSecond) {
            PlaySoundEffect(SE_BUZZER);
        } else {
            PlaySoundEffect(SE_DECIDE);
            SwapRosterUnits(PartyRoster().At(nFirst), PartyRoster().At(nSecond));
        }
        cursor.PopMemory(2);
        m_nSubState = STEP_UNIT;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(2);
        m_nSubState = STEP_UNIT;
        return;
    }
    DrawRosterStep(lpUnit);
    DrawFrameAt(*cursor.GetPrevious(), FRAME_FIRST_SX);
    DrawFrameAt(*cursor.GetCurrent(), FRAME_CURSOR_SX);
}

// ---------------------------------------------------------------------------
// Slots and reserve
// ---------------------------------------------------------------------------

void cReadyScene::SkillRefreshLists()
{
    // Points the three list pointers at the current unit and list. It must run again after either
    // changes, since the reserve, command, stock and restore steps use these pointers without
    // setting them anew.
    m_lpSkills = &m_lpChara->m_vecAcqSkill.At(m_nSkillList);
    m_lpSkills2 = &m_lpChara->m_vecReserve.At(m_nSkillList);
    m_lpStock = &CurrentParty().m_vecStock.At(m_nSkillList);
    // The window shows at most LIST_ROWS_MAX rows; a longer list scrolls through m_nListTop.
    m_nListRows = std::min(LIST_ROWS_MAX, static_cast<int>(m_lpSkills->size()));
}

// The windows every slot step shows: status and slots (and the next list's preview).
void cReadyScene::DrawSkillFrame(int bPreview)
{
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawScene(0, 1);
    DrawStatusWindow(lpScreen, *m_lpChara, Pos(POS_STATUS).nX, Pos(POS_STATUS).nY, 0);
    DrawSkillWindow_Plain(lpScreen, *m_lpChara, Pos(POS_SLOTS).nX, Pos(POS_SLOTS).nY, m_nSkillList, m_nListTop,
                          m_nListRows, 0);
    // Only SkillSlots asks for the preview, as button 3 changes the list there; the other steps
    // pass 0.
    if (bPreview)
        ShowNextSkillListWindow_Default(lpScreen, Pos(POS_NEXT_LIST).nX, Pos(POS_NEXT_LIST).nY, *m_lpChara,
                                        m_nSkillList, SKILL_SCENE_READY);
}

// The windows the reserve steps show: status and reserve.
void cReadyScene::DrawReserveFrame()
{
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawScene(0, 1);
    DrawStatusWindow(lpScreen, *m_lpChara, Pos(POS_STATUS).nX, Pos(POS_STATUS).nY, 0);
    DrawSkillWindow_Header(lpScreen, *m_lpChara, Pos(POS_SIDE).nX, Pos(POS_SIDE).nY, m_nSkillList, m_nListTop,
                           m_nListRows, 0);
}

// The hub of the dialogue. Switching the unit or the list comes first, then the pointers are
// renewed, then the cursor moves, and only then are the buttons that leave the step looked at, so
// that they act on the list now shown.
void cReadyScene::SkillSlots()
{
    CURSOR_CLASS& cursor = GameCursor();
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    const uint16_t wButtons = Buttons();
    if (wButtons & (SCENE_BUTTON_5 | SCENE_BUTTON_6)) {
        PlaySoundEffect(SE_SWITCH);
        // Stepping back is written as adding 63, which equals -1 in a ring of 64 and keeps the
        // remainder from going negative. From place 0 the first try is 63 and the second is (0 +
        // 126) % 64 = 62.
        const int nStep = (wButtons & SCENE_BUTTON_6) ? 1 : ROSTER_SLOTS - 1;
        // The last round, i = 64, comes back to the starting place, so a lone unit finds itself
        // and stays selected.
        for (int i = 1; i <= ROSTER_SLOTS; ++i) {
            const int n = (CurrentUnit + nStep * i) % ROSTER_SLOTS;
            if (static_cast<size_t>(n) < roster.size() && roster[static_cast<size_t>(n)].m_nClass != 0) {
                CurrentUnit = n;
                break;
            }
        }
        m_lpChara = &roster.At(CurrentUnit);
    }
    if (wButtons & SCENE_BUTTON_3) {
        PlaySoundEffect(SE_SWITCH);
        // Takes the scroll position and the cursor row along with the list number, because both
        // belong to the old list and may lie outside the new one.
        SkillList_NextAndReset(&m_nSkillList, &m_nListTop, &cursor.GetCurrent()->nCellY, SKILL_SCENE_READY);
    }
    // Has to follow the two switches above and precede MoveList, which needs the row counts of the
    // new unit and list.
    SkillRefreshLists();
    const int nSlots = static_cast<int>(m_lpSkills->size());
    cursor.MoveList(Keys(), 1, &m_nListTop, Pos(POS_SLOTS).nY + ROW, ROW, Pos(POS_SLOTS).nX, m_nListRows, nSlots, 1,
                    nullptr);
    CursorSound(3);
    const cSkillList& list = ListOf(m_nSkillList);
    if (wButtons & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        // The menu opens only with at least one enabled command and one slot. SkillCommand and the
        // steps behind it read the chosen slot without checking for an empty list, so they depend
        // on this test.
        if (cCmd::GetEnableNum(list.m_vecOrgCmd) > 0 && nSlots > 0) {
            cursor.PushMemory(0);
            m_nSubState = STEP_COMMAND;
        }
        return;
    }
    if (wButtons & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_UNIT);
        return;
    }
    // In a frame where button 3 changed the list, buttons 4 and 8 are ignored, so no step is
    // opened on a row that was just reset.
    if (!(wButtons & SCENE_BUTTON_3)) {
        if ((wButtons & SCENE_BUTTON_4) && list.m_bReserve) {
            PlaySoundEffect(SE_SWITCH);
            m_nListTop = 0;
            cursor.PushMemory(0);
            m_nSubState = STEP_RESERVE;
            return;
        }
        if ((wButtons & SCENE_BUTTON_8) && nSlots > 0) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(1);
            m_nSubState = STEP_SLOT_EXCHANGE;
            return;
        }
    }
    DrawSkillFrame(1);
    const int nRow = cursor.GetCurrent()->nCellY;
    // A list without slots still has a cursor row of 0, so the row is checked before it is read.
    if (nRow < nSlots)
        cSkillEntry(m_lpSkills->At(nRow)).DrawSkill(DDGetBackBuffer(), DESCRIPTION_X, DESCRIPTION_Y);
    DrawSkillHelp(DDGetBackBuffer(), Pos(POS_SLOTS).nX, Pos(POS_SLOTS).nY, m_nSkillList, m_nListRows, ShownListCount,
                  0, 0, 0, 1, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

// The shared second pick of the slot and reserve exchanges. The caller gives the panel, the entry
// count, the step to return to and the swap itself. True means the exchange goes on and the caller
// should draw; false means a press was handled and the caller must return without drawing.
bool cReadyScene::SkillExchangeStep(int nPos, int nTotal, int nBackStep, const std::function<int(int, int)>& swap)
{
    CURSOR_CLASS& cursor = GameCursor();
    cursor.MoveList(Keys(), 1, &m_nListTop, Pos(nPos).nY + ROW, ROW, Pos(nPos).nX, m_nListRows, nTotal, 1,
                    cursor.GetPrevious());
    CursorSound(3);
    if (Buttons() & (SCENE_BUTTON_1 | SCENE_BUTTON_8)) {
        const int nFirst = cursor.GetPrevious()->nCellY;
        const int nSecond = cursor.GetCurrent()->nCellY;
        // The same row twice buzzes without calling swap, and unlike a refused swap it ends the
        // exchange.
        if (nFirst == nSecond) {
            PlaySoundEffect(SE_BUZZER);
        } else if (swap(nFirst, nSecond)) {
            PlaySoundEffect(SE_DECIDE);
        } else {
            // A refused exchange keeps the first pick.
            PlaySoundEffect(SE_BUZZER);
            return false;
        }
        cursor.PopMemory(2);
        m_nSubState = nBackStep;
        return false;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(2);
        m_nSubState = nBackStep;
        return false;
    }
    return true;
}

void cReadyScene::SkillMoveSlot()
{
    // Slots go through SwapLearnedSkills by row number, while the reserve has its own rule in
    // SwapCheckedEntries.
    const auto swap = [this](int a, int b) { return SwapLearnedSkills(*m_lpChara, m_nSkillList, a, b); };
    if (!SkillExchangeStep(POS_SLOTS, static_cast<int>(m_lpSkills->size()), STEP_SLOTS, swap))
        return;
    DrawSkillFrame(0);
    DrawExchangePick(*m_lpSkills);
}

void cReadyScene::SkillReserve()
{
    CURSOR_CLASS& cursor = GameCursor();
    const int nTotal = static_cast<int>(m_lpSkills2->size());
    // Reuses m_nListRows and m_nListTop for the reserve. SkillSlots sets the row count again
    // through SkillRefreshLists when control returns to it.
    m_nListRows = std::min(LIST_ROWS_MAX, nTotal);
    cursor.MoveList(Keys(), 1, &m_nListTop, Pos(POS_SIDE).nY + ROW, ROW, Pos(POS_SIDE).nX, m_nListRows, nTotal, 1,
                    nullptr);
    CursorSound(3);
    const uint16_t wButtons = Buttons();
    if ((wButtons & (SCENE_BUTTON_1 | SCENE_BUTTON_8)) && nTotal > 0) {
        PlaySoundEffect(SE_DECIDE);
        cursor.PushMemory(1);
        m_nSubState = STEP_RESERVE_EXCHANGE;
        return;
    }
    if (wButtons & SCENE_BUTTON_2) {
        // Cancel leaves for the roster and gives back two cursor places, the reserve's and the
        // slots'; button 4 returns to the slots and gives back one.
        StepBack(SE_CANCEL, STEP_UNIT, 2);
        return;
    }
    if ((wButtons & SCENE_BUTTON_4) && !(wButtons & SCENE_BUTTON_3)) {
        StepBack(SE_SWITCH, STEP_SLOTS);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawReserveFrame();
    const int nRow = cursor.GetCurrent()->nCellY;
    if (nRow < nTotal)
        cSkillEntry(m_lpSkills2->At(nRow)).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    DrawSkillHelp(lpScreen, Pos(POS_SIDE).nX, Pos(POS_SIDE).nY, m_nSkillList, m_nListRows, ShownListCount, 1, 0, 0, 0,
                  1);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cReadyScene::SkillMoveReserve()
{
    const auto swap = [this](int a, int b) {
        // Both entries come from the reserve, yet the learning check still applies to each
        // direction, so a reserve place with its own kind of slot is respected.
        return SwapCheckedEntries(*m_lpChara, m_nSkillList, m_lpSkills2->At(a), m_lpSkills2->At(b));
    };
    if (!SkillExchangeStep(POS_SIDE, static_cast<int>(m_lpSkills2->size()), STEP_RESERVE, swap))
        return;
    DrawReserveFrame();
    DrawExchangePick(*m_lpSkills2);
}

// ---------------------------------------------------------------------------
// The command menu of a slot
// ---------------------------------------------------------------------------

void cReadyScene::SkillCommand()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    // The previous cursor entry is the slot row that SkillSlots pushed. Coming back from a deeper
    // step restores the same depth, so reading it each frame gives the same slot.
    SelectedSlot = cursor.GetPrevious()->nCellY;
    cursor.MoveGrid(Keys(), Pos(POS_COMMAND).nX, Pos(POS_COMMAND).nY, 0, ROW, 1, cCmd::GetEnableNum(list.m_vecOrgCmd));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        // The grid has one row per enabled command, so a row is not yet a command number. With the
        // second command disabled, row 1 stands for position 2, SKILL_CMD_EQUIP.
        SkillCommandPick(cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, list.m_vecOrgCmd));
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_SLOTS);
        return;
    }
    DrawSkillFrame(0);
    cSkillEntry(m_lpSkills->At(SelectedSlot)).DrawSkill(DDGetBackBuffer(), DESCRIPTION_X, DESCRIPTION_Y);
    DrawCursorMarker(*cursor.GetPrevious());
    DrawCmdWindow(DDGetBackBuffer(), Pos(POS_COMMAND).nX, Pos(POS_COMMAND).nY, list.m_vecOrgCmd, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Carries out or opens the picked command for SelectedSlot. Each command tests its conditions
// before it pushes a cursor entry, so a refusal leaves the menu open with the cursor memory
// unchanged.
void cReadyScene::SkillCommandPick(int nCmd)
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    cAcqSkill& slot = m_lpSkills->At(SelectedSlot);
    const cSkill* lpSkill = FindSkill(m_nSkillList, slot.m_nSkill);
    // An empty slot has skill number 0, and a number may also have no existing record. Selling
    // tests this first because it then reads through lpSkill.
    const bool bHolds = slot.m_nSkill != 0 && SkillExists(lpSkill);
    cParty& party = CurrentParty();
    switch (nCmd) {
    case SKILL_CMD_LEARN:
        // The skill now in the slot is checked before the stock is opened, as learning another one
        // replaces it.
        if (!HasFullUses(*m_lpChara, m_nSkillList, SelectedSlot, list.m_bForgetToStock)) {
            SkillShowMessage(WORD_NOT_RESTORED);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        m_nListTop2 = 0;
        cursor.PushMemory(0);
        m_nSubState = STEP_STOCK;
        return;
    case SKILL_CMD_RESERVE:
        if (!list.m_bReserve) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        m_nListTop2 = 0;
        cursor.PushMemory(0);
        m_nSubState = STEP_FROM_RESERVE;
        return;
    case SKILL_CMD_EQUIP:
        if (!SetMainSkill(*m_lpChara, m_nSkillList, SelectedSlot)) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        cursor.PopMemory(1);
        PlaySoundEffect(SE_EQUIP);
        m_nSubState = STEP_SLOTS;
        return;
    case SKILL_CMD_RESTORE:
        if (!CanRestore(lpSkill, slot)) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        // The restore window opens with all missing uses chosen: a limit of 30 with 10 left starts
        // at 20. SkillRestore then cuts this to what the party can pay.
        m_nNumber = lpSkill->m_nUseLimit - slot.m_nUses;
        cursor.PushMemory(0);
        m_nSubState = STEP_RESTORE;
        return;
    case SKILL_CMD_SELL:
        if (!bHolds || lpSkill->m_bCannotForget || lpSkill->m_nPrice == 0) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        // Puts the new cursor on row 1. Row 0 carries out the sale, so a hurried second press only
        // goes back; the forget and learn questions start the same way.
        cursor.PushMemory(0)->nCellY = 1;
        m_nSubState = STEP_SELL_CONFIRM;
        return;
    case SKILL_CMD_FORGET:
        if (slot.m_nSkill == 0) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        // With a question, the check for full uses and the removal wait for the answer in
        // SkillForgetConfirm; without one they happen at once below.
        if (list.m_bConfirmForget) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(0)->nCellY = 1;
            m_nSubState = STEP_FORGET_CONFIRM;
            return;
        }
        if (!HasFullUses(*m_lpChara, m_nSkillList, SelectedSlot, list.m_bForgetToStock)) {
            SkillShowMessage(WORD_NOT_RESTORED);
            return;
        }
        // A refused removal shows its message and returns to this menu. Results other than done
        // and cannot-forget are answered with the stock-full word.
        switch (RemoveLearnedSkill(*m_lpChara, m_nSkillList, SelectedSlot, list.m_bForgetToStock, &party)) {
        case REMOVE_SKILL_DONE:
            StepBack(SE_DECIDE, STEP_SLOTS);
            return;
        case REMOVE_SKILL_CANNOT_FORGET:
            SkillShowMessage(WORD_CANNOT_FORGET);
            return;
        default:
            SkillShowMessage(WORD_STOCK_FULL);
            return;
        }
    case SKILL_CMD_BACK:
        StepBack(SE_DECIDE, STEP_SLOTS);
        return;
    default:
        PlaySoundEffect(SE_BUZZER);
        return;
    }
}

// ---------------------------------------------------------------------------
// Learning from the stock, taking from the reserve
// ---------------------------------------------------------------------------

void cReadyScene::SkillLearnFromStock()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    const int nTotal = static_cast<int>(m_lpStock->size());
    m_nListRows2 = std::min(LIST_ROWS_MAX, nTotal);
    // The stock has its own scroll position and row count, because DrawStockFrame draws the slot
    // window beside it with m_nListTop and m_nListRows.
    cursor.MoveList(Keys(), 1, &m_nListTop2, Pos(POS_SIDE).nY + ROW, ROW, Pos(POS_SIDE).nX, m_nListRows2, nTotal, 1,
                    nullptr);
    CursorSound(3);
    const int nRow = cursor.GetCurrent()->nCellY;
    if (Buttons() & SCENE_BUTTON_1) {
        if (nRow >= nTotal) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        const cHasSkill& entry = m_lpStock->At(nRow);
        const bool bHasUses = cSkillEntry(entry).HasUses();
        // Only an entry with uses can lead to the question. A list that asks never reaches the
        // direct learning below with such an entry.
        if (bHasUses && list.m_bConfirmLearn) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(0)->nCellY = 1;
            m_nSubState = STEP_LEARN_CONFIRM;
            return;
        }
        // Without the question, a pick is accepted only in lists whose forgotten skills go to the
        // stock.
        if (!list.m_bForgetToStock) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        // An entry without uses passes skill 0, the number of an empty slot. The two levels to
        // give back are the stock and the command menu.
        SkillLearn(bHasUses ? entry.m_nSkill : 0, 2);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_COMMAND);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawStockFrame();
    if (nRow < nTotal)
        cSkillEntry(m_lpStock->At(nRow)).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    DrawCursorMarker(*cursor.GetMemory(2));
    DrawCursorArrow(*cursor.GetCurrent());
}

// Learns nSkill into the chosen slot: done, back to the slots giving back
// nLevels cursor places; refused with a message, the message.
void cReadyScene::SkillLearn(int nSkill, int nLevels)
{
    int nWord = -1;
    // The party is handed along because the change concerns its stock as well as the unit's slot.
    if (AnswerOfLearning(ChangeLearnedSkill(*m_lpChara, m_nSkillList, SelectedSlot, nSkill, &CurrentParty()),
                         &nWord)) {
        for (int i = 0; i < nLevels; ++i)
            GameCursor().PopMemory(1);
        m_nSubState = STEP_SLOTS;
    } else if (nWord >= 0) {
        // No cursor place is given back on a refusal, so the message returns to the stock or the
        // question. A plain refusal has no word and simply stays in the step.
        SkillShowMessage(nWord);
    }
}

// The windows of the learning steps: the slot frame and the stock beside it.
void cReadyScene::DrawStockFrame()
{
    DrawSkillFrame(0);
    CurrentParty().DrawStockWindow(DDGetBackBuffer(), Pos(POS_SIDE).nX, Pos(POS_SIDE).nY, m_nSkillList, m_nListTop2,
                                   m_nListRows2, *m_lpChara, m_lpSkills->At(SelectedSlot).m_Slot);
}

void cReadyScene::SkillLearnConfirm()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    // Copied, not referenced: the row picks the stock entry, and its height places the question on
    // the same line.
    const CURSOR_ENTRY stockRow = *cursor.GetPrevious();
    cursor.MoveGrid(Keys(), Pos(POS_SIDE).nX + CONFIRM_OFFSET_X, stockRow.nDrawY, 0, ROW, 1, 2);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        if (cursor.GetCurrent()->nCellY != 0) {
            StepBack(SE_DECIDE, STEP_STOCK);
            return;
        }
        // Three levels lead back to the slots: the question, the stock and the command menu.
        SkillLearn(m_lpStock->At(stockRow.nCellY).m_nSkill, 3);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_STOCK);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawStockFrame();
    cSkillEntry(m_lpStock->At(stockRow.nCellY)).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    DrawCmdWindow(lpScreen, Pos(POS_SIDE).nX + CONFIRM_OFFSET_X, stockRow.nDrawY, list.m_vecLearnCmd, 1);
    // Depth 3 is the slot row here, since the question and the stock lie above the command menu.
    // The steps opened straight from the menu find it at depth 2.
    DrawCursorMarker(*cursor.GetMemory(3));
    DrawCursorMarker(stockRow);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cReadyScene::SkillFromReserve()
{
    CURSOR_CLASS& cursor = GameCursor();
    const int nTotal = static_cast<int>(m_lpSkills2->size());
    m_nListRows2 = std::min(LIST_ROWS_MAX, nTotal);
    cursor.MoveList(Keys(), 1, &m_nListTop2, Pos(POS_SIDE).nY + ROW, ROW, Pos(POS_SIDE).nX, m_nListRows2, nTotal, 1,
                    nullptr);
    CursorSound(3);
    const int nRow = cursor.GetCurrent()->nCellY;
    if (Buttons() & SCENE_BUTTON_1) {
        // The row test guards an empty reserve and must come before the reads. The swap puts the
        // old skill of the slot into the reserve place, so nothing is lost, and the same checks
        // apply as inside the reserve.
        if (nRow < nTotal &&
            SwapCheckedEntries(*m_lpChara, m_nSkillList, m_lpSkills->At(SelectedSlot), m_lpSkills2->At(nRow))) {
            StepBack(SE_SKILL_SET, STEP_SLOTS, 2);
        } else {
            PlaySoundEffect(SE_BUZZER);
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_COMMAND);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawSkillFrame(0);
    DrawSkillWindow_Cursor(lpScreen, *m_lpChara, Pos(POS_SIDE).nX, Pos(POS_SIDE).nY, m_nSkillList, m_nListTop2,
                           m_nListRows2, 0, m_lpSkills->At(SelectedSlot).m_Slot);
    if (nRow < nTotal)
        cSkillEntry(m_lpSkills2->At(nRow)).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    DrawCursorMarker(*cursor.GetMemory(2));
    DrawCursorArrow(*cursor.GetCurrent());
}

// ---------------------------------------------------------------------------
// Restoring, selling and forgetting
// ---------------------------------------------------------------------------

void cReadyScene::SkillRestore()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    cAcqSkill& slot = m_lpSkills->At(SelectedSlot);
    const cSkill* lpSkill = FindSkill(m_nSkillList, slot.m_nSkill);
    const CURSOR_ENTRY cmdRow = *cursor.GetPrevious();
    const int x = ConfirmX(list.m_vecOrgCmd);
    const int y = cmdRow.nDrawY;
    cursor.MoveGrid(Keys(), x, y + ROW, 0, ROW, 1, 1);
    // The command refused a use limit of 0; 1 keeps the division sound if the record changed since.
    const int nLimit = lpSkill && lpSkill->m_nUseLimit > 0 ? lpSkill->m_nUseLimit : 1;
    // Never below 0, so that a slot holding more uses than its limit gives a valid range for the
    // clamps.
    const int nMissing = std::max(0, nLimit - slot.m_nUses);
    AddClampInt(&m_nNumber, QuantityStep(Keys()), 0, nMissing);
    m_nNumber = std::clamp(m_nNumber, 0, nMissing);
    CursorSound(3);
    // The price per use is rounded down. A price of 100 with a limit of 30 gives 3, so 20 missing
    // uses cost 60.
    const int nUnitPrice = lpSkill ? lpSkill->m_nPrice / nLimit : 0;
    m_nNumber = AffordableCount(m_nNumber, nUnitPrice, CurrentParty().GetListCurrency(m_nSkillList), nMissing);
    const int nCost = m_nNumber * nUnitPrice;
    if (Buttons() & SCENE_BUTTON_1) {
        // Also the case when the party cannot pay for a single use: the window stays open and
        // nothing is taken.
        if (m_nNumber <= 0) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_TRADE);
        AddClampInt(&slot.m_nUses, m_nNumber, 0, nLimit);
        CurrentParty().AddListCurrency(m_nSkillList, -nCost);
        // Two places are given back, the window's and the command menu's, which leaves the cursor
        // on the slot row.
        cursor.PopMemory(1);
        cursor.PopMemory(1);
        m_nSubState = STEP_SLOTS;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_COMMAND);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawSkillFrame(0);
    cSkillEntry(slot).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    Fonts[FONT_TEXT].DrawWindow(lpScreen, x, y, RESTORE_W, RESTORE_H);
    cSkillEntry(slot).DrawSkillIcon(lpScreen, x, y, m_nSkillList, SKILL_USE_NEVER_GREY, 1);
    Fonts[FONT_TEXT].DrawF(lpScreen, x + ROW, y + ROW, "+%d", m_nNumber);
    Fonts[FONT_TEXT].DrawF(lpScreen, x + PRICE_OFFSET_X, y + ROW, "%8d%s", nCost, TradeUnit(m_nSkillList).c_str());
    DrawCursorMarker(*cursor.GetMemory(2));
    DrawCursorMarker(cmdRow);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Asks before a sale, with the value shown above the question. Row 0 sells, row 1 and cancel
// return to the command menu. The money is added only after the removal has succeeded, so a
// refused removal pays nothing.
void cReadyScene::SkillSellConfirm()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    const cAcqSkill& slot = m_lpSkills->At(SelectedSlot);
    const cSkill* lpSkill = FindSkill(m_nSkillList, slot.m_nSkill);
    const CURSOR_ENTRY cmdRow = *cursor.GetPrevious();
    const int x = ConfirmX(list.m_vecOrgCmd);
    const int y = cmdRow.nDrawY;
    cursor.MoveGrid(Keys(), x, y, 0, ROW, 1, 2);
    CursorSound(3);
    // Worked out before the removal, because the slot's skill and uses are what the value is made
    // of.
    const int nValue = lpSkill ? SlotSellValue(*lpSkill, slot) : 0;
    if (Buttons() & SCENE_BUTTON_1) {
        if (cursor.GetCurrent()->nCellY != 0) {
            StepBack(SE_DECIDE, STEP_COMMAND);
            return;
        }
        // The 0 stands where forgetting passes m_bForgetToStock: a sold skill is paid for and does
        // not go to the stock as well.
        if (RemoveLearnedSkill(*m_lpChara, m_nSkillList, SelectedSlot, 0, &CurrentParty()) != REMOVE_SKILL_DONE) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        StepBack(SE_TRADE, STEP_SLOTS, 2);
        CurrentParty().AddListCurrency(m_nSkillList, nValue);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_COMMAND);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawSkillFrame(0);
    cSkillEntry(slot).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    Fonts[FONT_TEXT].DrawWindowF(lpScreen, x, y - SELL_VALUE_RISE, 0, 0, "+%d%s", nValue,
                                 TradeUnit(m_nSkillList).c_str());
    DrawCmdWindow(lpScreen, x, y, list.m_vecSellCmd, 1);
    DrawCursorMarker(*cursor.GetMemory(2));
    DrawCursorMarker(cmdRow);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Asks before forgetting. Row 0 makes the same checks and the same removal that SkillCommandPick
// makes for lists without the question; a refusal returns from its message to this question.
void cReadyScene::SkillForgetConfirm()
{
    CURSOR_CLASS& cursor = GameCursor();
    const cSkillList& list = ListOf(m_nSkillList);
    const CURSOR_ENTRY cmdRow = *cursor.GetPrevious();
    const int x = ConfirmX(list.m_vecOrgCmd);
    const int y = cmdRow.nDrawY;
    cursor.MoveGrid(Keys(), x, y, 0, ROW, 1, 2);
    CursorSound(2);
    const uint16_t wButtons = Buttons();
    if ((wButtons & SCENE_BUTTON_1) && cursor.GetCurrent()->nCellY == 0) {
        // Full uses are demanded only when the skill goes back to the stock; otherwise a partly
        // used skill may be forgotten.
        if (list.m_bForgetToStock && !HasFullUses(*m_lpChara, m_nSkillList, SelectedSlot, 1)) {
            SkillShowMessage(WORD_NOT_RESTORED);
            return;
        }
        switch (RemoveLearnedSkill(*m_lpChara, m_nSkillList, SelectedSlot, list.m_bForgetToStock, &CurrentParty())) {
        case REMOVE_SKILL_DONE:
            StepBack(SE_DECIDE, STEP_SLOTS, 2);
            return;
        case REMOVE_SKILL_CANNOT_FORGET:
            SkillShowMessage(WORD_CANNOT_FORGET);
            return;
        default:
            SkillShowMessage(WORD_STOCK_FULL);
            return;
        }
    }
    // Reached by cancel or by confirming the other row, as a confirmed row 0 has returned above.
    if (wButtons & (SCENE_BUTTON_1 | SCENE_BUTTON_2)) {
        StepBack(SE_CANCEL, STEP_COMMAND);
        return;
    }
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DrawSkillFrame(0);
    cSkillEntry(m_lpSkills->At(SelectedSlot)).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    // The menu is drawn again because the question stands to its right and cmdRow marks the
    // command in it.
    DrawCmdWindow(lpScreen, Pos(POS_COMMAND).nX, Pos(POS_COMMAND).nY, list.m_vecOrgCmd, 1);
    DrawCmdWindow(lpScreen, x, y, list.m_vecForgetCmd, 1);
    DrawCursorMarker(*cursor.GetMemory(2));
    DrawCursorMarker(cmdRow);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cReadyScene::SkillMessage()
{
    if (Buttons() & SCENE_BUTTON_1) {
        // Gives back the place pushed by SkillShowMessage and resumes the step kept in
        // m_nReturnStep. Button 1 alone closes the message.
        StepBack(SE_DECIDE, m_nReturnStep);
        return;
    }
    DrawScene(0, 0);
    Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), FONT_CENTRE, FONT_CENTRE, 0, 0, "%s", m_strMessage.c_str());
}
