// The paid unit operations of the battle preparation: hiring from the recruit list, reviving a fallen unit, and releasing a roster unit for its value.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/battle/LearnedSkills.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitWindows.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/System.h"

// What tells hiring and reviving apart: the list, the price, the paying
// party value, the menu, the operation and its sound.
struct READY_PAID_UNIT
{
    // A pointer to member, so the list is looked up in whichever party is current at the moment of
    // use and not in one fixed when the kind was set up.
    VECTOR_CLASS<cFriend> cParty::*pList;
    int (*lpPrice)(const cChara& unit);
    // The System member holds the number of the party value that pays, not an amount. It is read
    // again at each use.
    int32_t cSystem::*pValue;
    VECTOR_CLASS<cCmd> cSystem::*pMenu;
    int (cParty::*lpOperation)(int nEntry);
    int nSuccessSound;
    // Points to a variable of this source, one for each kind, so the view chosen while hiring does
    // not carry over into reviving.
    int32_t* lpReserveView;
    int32_t* lpListCount;
};

using namespace ready_layout;

namespace {

// Steps of the scout and revive states, held in m_nSubState. Entry leads straight to the list, a
// chosen unit to the confirmation, and its skill command to the skills. Cancelling goes back one
// step, and from the list to the main menu.
enum PAID_STEP
{
    PAID_ENTRY = 0,
    PAID_LIST = 1,
    PAID_CONFIRM = 2,
    PAID_SKILLS = 3,
};

// Steps of the release state: entry once, then the roster, then the confirmation, which returns to
// the roster whether the unit was released or kept.
enum RELEASE_STEP
{
    RELEASE_ENTRY = 0,
    RELEASE_ROSTER = 1,
    RELEASE_CONFIRM = 2,
};

// Commands of the confirmation menus by position.
constexpr int PAID_CMD_SKILL = 0;
constexpr int PAID_CMD_DO = 1;
constexpr int PAID_CMD_BACK = 2;
constexpr int RELEASE_CMD_DO = 0;
constexpr int RELEASE_CMD_BACK = 1;

constexpr int SE_HIRE = 9;
constexpr int SE_REVIVE = 10;
constexpr int SE_RELEASE = 11;

// More occupied slots than this and the roster is full.
constexpr int ROSTER_LAST = 63;
// Two units a page, 200 pixels apart, each with its price under it.
constexpr int LIST_ROWS = 2;
constexpr int LIST_FIRST_Y = 128;
constexpr int LIST_STEP = 200;
constexpr int LIST_STATUS_X = 24;
constexpr int LIST_STATUS_Y = 64;
constexpr int LIST_PRICE_Y = 229;
constexpr int PRICE_X = 264;
// Distance from the top of a status window to its price. It matches the list, where the first
// window at 64 has its price at 64 + 165 = 229.
constexpr int PRICE_RISE = 165;
constexpr int MENU_CENTRE_X = 320;
constexpr int MENU_Y = 320;
constexpr int FRAME_SIZE = 32;
constexpr int FRAME_LIST_SX = 0;
constexpr int FRAME_LIST_SY = 0;
constexpr int FRAME_ROSTER_SX = 0;

// What the dialogues keep for the whole run.
int32_t ScoutReserveView = 0;
int32_t ReviveReserveView = 0;
int32_t ScoutListCount = 0;
int32_t ReviveListCount = 0;

// Both kinds run through the same steps; a difference between hiring and reviving belongs in these
// two tables and not in the step code.
const READY_PAID_UNIT ScoutKind = {&cParty::m_vecRecruit, &GetScoutCost,      &cSystem::m_nScoutValue,
                                   &cSystem::m_ScoutCmd,  &cParty::HireRecruit, SE_HIRE,
                                   &ScoutReserveView,     &ScoutListCount};
const READY_PAID_UNIT ReviveKind = {&cParty::m_vecFallen, &GetReviveCost,       &cSystem::m_nReviveValue,
                                    &cSystem::m_ReviveCmd, &cParty::ReviveFallen, SE_REVIVE,
                                    &ReviveReserveView,    &ReviveListCount};

const SCREEN_POS& Pos(int n)
{
    return PreparationPos[n];
}

// The reference leads into the current party's own list, so hiring or reviving changes what it
// holds. The steps fetch it anew in each call.
VECTOR_CLASS<cFriend>& ListOf(const READY_PAID_UNIT& kind)
{
    return CurrentParty().*kind.pList;
}

const VECTOR_CLASS<cCmd>& MenuOf(const READY_PAID_UNIT& kind)
{
    return System.*kind.pMenu;
}

// "%d%s": an amount with the unit text of the party value it is counted in.
std::string AmountText(int nAmount, int nValue)
{
    // Text longer than the buffer is cut by snprintf, which still ends it with a zero.
    char szText[256];
    std::snprintf(szText, sizeof(szText), "%d%s", nAmount, CurrentParty().GetPartyValueUnit(nValue).c_str());
    return szText;
}

// A unit without a class counts as an empty entry and gets no price, so the price function is not
// called for it.
void DrawPrice(int x, int y, const cChara& unit, const READY_PAID_UNIT& kind)
{
    if (unit.m_nClass == 0)
        return;
    Fonts[FONT_TEXT].DrawWindowText_Auto(DDGetBackBuffer(), x, y,
                                         AmountText(kind.lpPrice(unit), System.*kind.pValue).c_str());
}

// The status window of a chosen unit and the amount under it.
void DrawChosenUnit(const cChara& unit, const std::string& strAmount)
{
    DrawStatusWindow(DDGetBackBuffer(), unit, Pos(POS_STATUS).nX, Pos(POS_STATUS).nY, 0);
    if (unit.m_nClass != 0)
        Fonts[FONT_TEXT].DrawWindowText_Auto(DDGetBackBuffer(), PRICE_X, Pos(POS_STATUS).nY + PRICE_RISE,
                                             strAmount.c_str());
}

} // namespace

// ---------------------------------------------------------------------------
// States 6 and 7: scout and revive
// ---------------------------------------------------------------------------

void cReadyScene::StateScout()
{
    RunPaidUnitState(ScoutKind);
}

void cReadyScene::StateRevive()
{
    RunPaidUnitState(ReviveKind);
}

// Entry sets up the cursor, the scroll position and the count for the help line, then falls into
// the switch, so the list already runs in the same call. The cleared entry is the one the main
// menu pushed, and its own row lies safely below it.
void cReadyScene::RunPaidUnitState(const READY_PAID_UNIT& kind)
{
    if (m_nSubState == PAID_ENTRY) {
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        m_nListTop = 0;
        *kind.lpListCount = SkillList_CountShown(SKILL_SCENE_READY);
        m_nSubState = PAID_LIST;
    }
    switch (m_nSubState) {
    case PAID_LIST: PaidUnitList(kind); break;
    case PAID_CONFIRM: PaidUnitConfirm(kind); break;
    case PAID_SKILLS: PaidUnitSkills(kind); break;
    default: break;
    }
}

void cReadyScene::PaidUnitList(const READY_PAID_UNIT& kind)
{
    CURSOR_CLASS& cursor = GameCursor();
    VECTOR_CLASS<cFriend>& list = ListOf(kind);
    const int nTotal = static_cast<int>(list.size());
    // One column of two visible rows, 200 pixels apart. The cell row is an index into the whole
    // list and not into the visible page, as the lookup below shows.
    cursor.MoveList(Keys(), 1, &m_nListTop, LIST_FIRST_Y, LIST_STEP, 0, LIST_ROWS, nTotal, 1, nullptr);
    CursorSound(3);
    const int nRow = cursor.GetCurrent()->nCellY;
    if (Buttons() & SCENE_BUTTON_1) {
        // Also catches an empty list, which can arise here when the last unit has been hired or
        // revived: row 0 is then not below a total of 0.
        if (nRow >= nTotal) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        // Points into the list itself and stays valid only while the list is unchanged. The
        // confirmation therefore clears it once the operation has succeeded.
        m_lpChara = &list[static_cast<size_t>(nRow)];
        // The confirmation opens with the cursor on its back command, so pressing the button twice
        // by mistake does not spend anything. The pushed entry keeps the list row for the
        // operation.
        cursor.PushMemory(0)->nCellY = cCmd::GetCursorPos(PAID_CMD_BACK, MenuOf(kind));
        m_nSubState = PAID_CONFIRM;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawScene(0, 1);
    // Stops at the end of the list on a half-filled page: with 4 units and the top at 3, unit 3 is
    // drawn and the second row stays empty.
    for (int k = 0; k < LIST_ROWS && m_nListTop + k < nTotal; ++k) {
        const cFriend& unit = list[static_cast<size_t>(m_nListTop + k)];
        DrawStatusWindow(DDGetBackBuffer(), unit, LIST_STATUS_X, LIST_STATUS_Y + LIST_STEP * k, 0);
        DrawPrice(FONT_CENTRE, LIST_PRICE_Y + LIST_STEP * k, unit, kind);
    }
    if (nRow < nTotal) {
        const CURSOR_ENTRY& entry = *cursor.GetCurrent();
        DDBlt(DDGetBackBuffer(), entry.nDrawX, entry.nDrawY, FRAME_SIZE, FRAME_SIZE, &FixedSurfaces[SD_ACCESSORY],
              FRAME_LIST_SX, FRAME_LIST_SY, 1);
    }
}

void cReadyScene::DrawPaidUnit(const READY_PAID_UNIT& kind)
{
    DrawChosenUnit(*m_lpChara, AmountText(kind.lpPrice(*m_lpChara), System.*kind.pValue));
}

// Confirmation for m_lpChara, which the list step must have set. Disabled commands take no row, so
// the cursor row goes through GetCmdNum before it is compared with a command number.
void cReadyScene::PaidUnitConfirm(const READY_PAID_UNIT& kind)
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& menu = MenuOf(kind);
    const int x = GetCmdWindowLeft(MENU_CENTRE_X, menu);
    cursor.MoveGrid(Keys(), x, MENU_Y, 0, ROW, 1, cCmd::GetEnableNum(menu));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        switch (cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, menu)) {
        case PAID_CMD_SKILL:
            // Sets m_nSkillList to a list for this unit. If that fails there is nothing to show
            // and the confirmation stays open; otherwise the skills open at the top, in the normal
            // view and not the reserve one.
            if (!SkillList_PickForUnit(&m_nSkillList, SKILL_SCENE_READY, *m_lpChara)) {
                PlaySoundEffect(SE_BUZZER);
                break;
            }
            *kind.lpReserveView = 0;
            PlaySoundEffect(SE_DECIDE);
            m_nListTop2 = 0;
            cursor.PushMemory(0);
            m_nSubState = PAID_SKILLS;
            break;
        case PAID_CMD_DO: {
            cParty& party = CurrentParty();
            const int nValue = System.*kind.pValue;
            // The price is taken before the operation moves the unit out of the list.
            const int nPrice = kind.lpPrice(*m_lpChara);
            // An amount equal to the price is enough. With 63 occupied slots there is still room,
            // with 64 the operation is refused. Both tests come first, so a refusal leaves the
            // lists and the party value untouched.
            if (party.GetPartyValue(nValue) < nPrice || CountCharaInList(PartyRoster()) > ROSTER_LAST) {
                PlaySoundEffect(SE_BUZZER);
                break;
            }
            // The previous cursor entry is the list's, and its row is the entry to move. When the
            // operation returns 0, nothing is paid and the confirmation stays open.
            if (!(party.*kind.lpOperation)(cursor.GetPrevious()->nCellY))
                break;
            // The operation has changed the list this pointer led into, so it must not be used
            // again before a new choice.
            m_lpChara = nullptr;
            party.AddPartyValue(nValue, -nPrice);
            PlaySoundEffect(kind.nSuccessSound);
            cursor.PopMemory(1);
            m_nSubState = PAID_LIST;
            break;
        }
        case PAID_CMD_BACK:
            StepBack(SE_DECIDE, PAID_LIST);
            break;
        default:
            break;
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, PAID_LIST);
        return;
    }
    DrawScene(0, 1);
    DrawPaidUnit(kind);
    DrawCmdWindow(DDGetBackBuffer(), x, MENU_Y, menu, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

// SkillViewStep handles the input and also prepares the list that DrawSkillView reads, so it has
// to run first. Button 1 only makes a sound here, as skills can be looked at but not changed.
void cReadyScene::PaidUnitSkills(const READY_PAID_UNIT& kind)
{
    switch (SkillViewStep(*m_lpChara, *kind.lpReserveView, SKILL_SCENE_READY)) {
    case SKILL_VIEW_BUTTON_1:
        PlaySoundEffect(SE_DECIDE);
        return;
    case SKILL_VIEW_BUTTON_2:
        StepBack(SE_CANCEL, PAID_CONFIRM);
        return;
    case SKILL_VIEW_DONE:
        return;
    default:
        break;
    }
    DrawScene(0, 1);
    DrawPaidUnit(kind);
    DrawSkillView(*m_lpChara, *kind.lpReserveView, SKILL_SCENE_READY, 0, *kind.lpListCount);
}

// One step of the skill view, also setting m_lpSkills and m_nListRows for DrawSkillView. The
// result tells the caller which button was pressed, whether the view was switched and the call is
// finished, or whether to draw.
int cReadyScene::SkillViewStep(cChara& unit, int32_t& bReserve, int nScene)
{
    CURSOR_CLASS& cursor = GameCursor();
    const uint16_t wButtons = Buttons();
    // The next skill list can be chosen only in the normal view. The change comes before the list
    // is fetched below, so movement and drawing already use the new one.
    if ((wButtons & SCENE_BUTTON_3) && !bReserve) {
        PlaySoundEffect(SE_SWITCH);
        SkillList_NextAndReset(&m_nSkillList, &m_nListTop2, &cursor.GetCurrent()->nCellY, nScene);
    }
    // Fetched on each call, since the skill list, the view or the unit may have changed since the
    // last one.
    m_lpSkills = &(bReserve ? unit.m_vecReserve : unit.m_vecAcqSkill).At(m_nSkillList);
    const int nTotal = static_cast<int>(m_lpSkills->size());
    m_nListRows = std::min(nTotal, LIST_ROWS_MAX);
    cursor.MoveList(Keys(), 1, &m_nListTop2, Pos(POS_SKILLS).nY + ROW, ROW, Pos(POS_SKILLS).nX, m_nListRows, nTotal,
                    1, nullptr);
    CursorSound(3);
    if (wButtons & SCENE_BUTTON_1)
        return SKILL_VIEW_BUTTON_1;
    if (wButtons & SCENE_BUTTON_2)
        return SKILL_VIEW_BUTTON_2;
    // Switches between the acquired and the reserve skills, for lists that the table marks as
    // having a reserve. Button 3 takes precedence when both are pressed.
    if (!(wButtons & SCENE_BUTTON_3) && (wButtons & SCENE_BUTTON_4) && SkillListTable.At(m_nSkillList).m_bReserve) {
        PlaySoundEffect(SE_SWITCH);
        bReserve = bReserve ? 0 : 1;
        *cursor.GetCurrent() = CURSOR_ENTRY{};
        // The two views can differ in length, so cursor and scrolling start again at the top. The
        // caller skips drawing, because m_lpSkills still points to the old view until the next
        // step.
        m_nListTop2 = 0;
        return SKILL_VIEW_DONE;
    }
    return SKILL_VIEW_SHOW;
}

// Needs a SkillViewStep call before it with the same unit and view, because the list and its row
// count come from there.
void cReadyScene::DrawSkillView(cChara& unit, int bReserve, int nScene, int nDimmed, int nListCount)
{
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    const SCREEN_POS& pos = Pos(POS_SKILLS);
    DrawSkillWindow(lpScreen, unit, pos.nX, pos.nY, m_nSkillList, m_nListTop2, m_nListRows, nDimmed, nullptr,
                    bReserve);
    const int nRow = GameCursor().GetCurrent()->nCellY;
    // An empty list has no row under the cursor, and then no description is drawn.
    if (!IsIndexPastEnd(nRow, m_lpSkills->size()))
        cSkillEntry((*m_lpSkills)[static_cast<size_t>(nRow)]).DrawSkill(lpScreen, DESCRIPTION_X, DESCRIPTION_Y);
    if (!bReserve)
        ShowNextSkillListWindow(lpScreen, Pos(POS_NEXT_LIST).nX, Pos(POS_NEXT_LIST).nY, unit, m_nSkillList, nScene,
                                nDimmed);
    DrawSkillHelp(lpScreen, pos.nX, pos.nY, m_nSkillList, m_nListRows, nListCount, bReserve, 0, 0, 0, 0);
    DrawCursorArrow(*GameCursor().GetCurrent());
}

// ---------------------------------------------------------------------------
// State 8: release
// ---------------------------------------------------------------------------

void cReadyScene::StateRelease()
{
    if (m_nSubState == RELEASE_ENTRY) {
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        // Runs once on each entry from the main menu; the roster step follows in the same call.
        m_nListTop = 0;
        m_nSubState = RELEASE_ROSTER;
    }
    if (m_nSubState == RELEASE_ROSTER)
        ReleaseRoster();
    else if (m_nSubState == RELEASE_CONFIRM)
        ReleaseConfirm();
}

void cReadyScene::ReleaseRoster()
{
    CURSOR_CLASS& cursor = GameCursor();
    // Null for a cell without a unit, which makes button 1 buzz and leaves the status window out
    // of the drawing.
    cFriend* lpUnit = MoveOverRoster();
    if (Buttons() & SCENE_BUTTON_1) {
        if (!lpUnit) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        m_lpChara = lpUnit;
        // As with hiring, the cursor starts on the back command, so the release has to be chosen
        // on purpose.
        cursor.PushMemory(0)->nCellY = cCmd::GetCursorPos(RELEASE_CMD_BACK, System.m_ReleaseCmd);
        m_nSubState = RELEASE_CONFIRM;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawRosterStep(lpUnit);
    DrawCursorFrame(cursor.GetCurrent()->nDrawX, cursor.GetCurrent()->nDrawY, FRAME_ROSTER_SX);
}

// Confirmation for m_lpChara, a unit in the roster. Releasing empties its slot in place, so the
// indexes of the other units do not shift.
void cReadyScene::ReleaseConfirm()
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& menu = System.m_ReleaseCmd;
    const int x = GetCmdWindowLeft(MENU_CENTRE_X, menu);
    cursor.MoveGrid(Keys(), x, MENU_Y, 0, ROW, 1, cCmd::GetEnableNum(menu));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        const int k = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, menu);
        if (k == RELEASE_CMD_DO) {
            // A unit marked this way is refused with the buzzer, and the confirmation stays open
            // with nothing changed.
            if (m_lpChara->m_bNoRelease) {
                PlaySoundEffect(SE_BUZZER);
                return;
            }
            cParty& party = CurrentParty();
            PlaySoundEffect(SE_RELEASE);
            // The value has to be worked out while the unit still has its data, so this and the
            // dropping of its skills come before the reset.
            party.AddPartyValue(System.m_nReleaseValue, GetReleaseValue(*m_lpChara));
            // Skills that cannot go back to a full stock leave with the unit.
            DropSkillsOnRelease(*m_lpChara, &party);
            m_lpChara->SetDefaults();
            // Class 0 is what marks a roster slot as empty, for the roster count, the cursor
            // lookup and the drawing alike. It is set after the defaults, so they cannot leave
            // another class behind.
            m_lpChara->m_nClass = 0;
            cursor.PopMemory(1);
            m_nSubState = RELEASE_ROSTER;
        } else if (k == RELEASE_CMD_BACK) {
            StepBack(SE_DECIDE, RELEASE_ROSTER);
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, RELEASE_ROSTER);
        return;
    }
    DrawScene(0, 1);
    DrawChosenUnit(*m_lpChara, AmountText(GetReleaseValue(*m_lpChara), System.m_nReleaseValue));
    DrawCmdWindow(DDGetBackBuffer(), x, MENU_Y, menu, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}
