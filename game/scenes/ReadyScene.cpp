// The battle-preparation scene.
#include "game/scenes/ReadyScene.h"

#include <algorithm>
#include <cstdio>

#include "foundation/MessageBox.h"
#include "foundation/TextUtil.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitParams.h"
#include "game/battle/UnitWindows.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameRecords.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/SaveData.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/TestPlay.h"

using namespace ready_layout;

namespace {

constexpr uint32_t SCENE_FILL = 0xFF505050;
// Width and height of the roster window in pixels.
constexpr int ROSTER_SIZE = 256;
constexpr uint32_t WINDOW_COLOUR = 0xFFFAFAFA;
// The save question and the end question.
constexpr int SAVE_QUESTION_X = 272;
constexpr int SAVE_QUESTION_Y = 400;
constexpr int END_QUESTION_X = 240;
// Has to agree with the place where the centred question text lands: the text is drawn with
// FONT_CENTRE, but the cursor rows start from this number.
constexpr int END_QUESTION_Y = 224;
constexpr int QUESTION_TEXT_OFFSET = 16;
// The stock arrangement and the leader.
constexpr int STOCK_ROWS_MAX = 20;
constexpr int STOCK_TEXT_Y = 24;
constexpr int WORD_SAVE_YES = 17;
constexpr int WORD_SAVE_NO = 18;
constexpr int WORD_END_YES = 19;
constexpr int WORD_END_NO = 20;
// The configuration window.
constexpr int CONFIG_CENTRE_X = 320;
constexpr int CONFIG_Y = 320;
// Number of the back command. The commands before it, 0 to 3, are the values that can be edited,
// so this is also the limit of the drawing loops.
constexpr int CONFIG_BACK = 4;
constexpr int CONFIG_HUE_MAX = 359;
constexpr int CONFIG_SAT_MIN = -255;
constexpr int CONFIG_SAT_MAX = 255;
constexpr int CONFIG_VAL_MAX = 255;

constexpr char NEWER_SLOT_TEXT[] =
    "セーブデータ %02d は新しいバージョンで保存されているため、上書きできません。";
constexpr char SAVE_FAILED_TEXT[] = "セーブデータ %02d に保存できませんでした。";

const int ReadySurfaces[] = {SD_MAPCHIP};

// The background the system settings choose, or null when the number lies outside the table. The
// scene then shows its plain fill colour.
const cEdBack* ReadyBack()
{
    return IsIndexPastEnd(System.m_nReadyBack, Database.m_vecBack.size())
               ? nullptr
               : &Database.m_vecBack[static_cast<size_t>(System.m_nReadyBack)];
}

// Definition of the party value used as the experience factor, which gives its range. Null when
// the number lies outside the table; the setting can then not be edited.
const cPtVal* DifficultyDefinition()
{
    return IsIndexPastEnd(System.m_nExpFactorValue, Database.m_vecPtVal.size())
               ? nullptr
               : &Database.m_vecPtVal[static_cast<size_t>(System.m_nExpFactorValue)];
}

// Length of a command's text in character cells; callers multiply it by ROW to get pixels.
int CmdLength(const VECTOR_CLASS<cCmd>& cmds, int n)
{
    return MeasureString(cmds.At(n).m_szText);
}

} // namespace

// ---------------------------------------------------------------------------
// Roster operations
// ---------------------------------------------------------------------------

cFriend* GetRosterUnitAtCursor(const CURSOR_ENTRY& entry)
{
    // The cursor cell becomes a roster index. A cell outside the roster and a slot without a class
    // both give null, so callers need only one test. The pointer leads into the roster itself.
    const int nIndex = GridIndexOfEntry(entry);
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= roster.size())
        return nullptr;
    cFriend& unit = roster[static_cast<size_t>(nIndex)];
    return unit.m_nClass != 0 ? &unit : nullptr;
}

// First match in roster order. Empty slots are passed over because their number may be left from
// earlier use, and placed units because each can stand on the map only once.
cFriend* FindUnplacedUnitById(int nId)
{
    for (cFriend& unit : PartyRoster())
        if (unit.m_nClass != 0 && !unit.m_bPlaced && unit.m_nNo == nId)
            return &unit;
    return nullptr;
}

// First roster slot with a unit marked as leader, or -1 if there is none. The class is tested too,
// so a mark in an empty slot does not count.
int FindLeaderIndex()
{
    const VECTOR_CLASS<cFriend>& roster = PartyRoster();
    for (size_t i = 0; i < roster.size(); ++i)
        if (roster[i].m_nClass != 0 && roster[i].m_bLeader)
            return static_cast<int>(i);
    return -1;
}

// Draws the roster and also reads the skill icon button, so it changes the party's setting.
// Calling it twice in a frame would switch the icons on and off again.
void DrawLeaderPanel(DD_SURFACE* lpTarget, int x, int y, int nOption)
{
    DDDrawWindow(lpTarget, x, y, ROSTER_SIZE, ROSTER_SIZE, &FixedSurfaces[SD_WINDOW], 1, WINDOW_COLOUR);
    cParty& party = CurrentParty();
    if (System.m_nBattleMode == 1) {
        if (InputDevices().At(0).m_wButton & SCENE_BUTTON_6) {
            PlaySoundEffect(SE_SWITCH);
            party.m_bShowSkillIcon = party.m_bShowSkillIcon ? 0 : 1;
        }
    } else {
        // Outside battle mode 1 the icons are turned off on each drawing, whatever was set before.
        party.m_bShowSkillIcon = 0;
    }
    DDBeginDrawQueue(1);
    const VECTOR_CLASS<cFriend>& roster = PartyRoster();
    // Bounded by the grid and by the roster, as either may be the smaller. Slots fill the rows
    // from left to right: index ROSTER_COLUMNS is the first cell of the second row, and empty
    // slots keep their cell.
    for (int i = 0; i < PARTY_ROSTER_NUM && static_cast<size_t>(i) < roster.size(); ++i) {
        const cFriend& unit = roster[static_cast<size_t>(i)];
        if (unit.m_nClass != 0)
            DrawMapChara(lpTarget, unit, x + ROSTER_CELL * (i % ROSTER_COLUMNS), y + ROSTER_CELL * (i / ROSTER_COLUMNS),
                         nOption);
    }
    DDFlushDrawQueue();
}

// Joins the values marked for the status display as name, amount and unit. With the names A and C
// shown and B hidden, the result looks like "A 10G  C 3P".
std::string PartyValuesText()
{
    std::string strText;
    const cParty& party = CurrentParty();
    const VECTOR_CLASS<cPtVal>& defs = Database.m_vecPtVal;
    for (size_t i = 0; i < defs.size(); ++i) {
        if (!defs[i].m_bShowStatus)
            continue;
        // Tests the text and not the index, so hidden values at the start do not leave a gap at
        // the front.
        if (!strText.empty())
            strText += "  ";
        char szValue[512];
        // A definition and its amount share the same index, so this must be the position in the
        // whole table and not among the shown values.
        std::snprintf(szValue, sizeof(szValue), "%s %d%s", defs[i].m_szName.c_str(),
                      party.GetPartyValue(static_cast<int>(i)), defs[i].m_szUnit.c_str());
        strText += szValue;
    }
    return strText;
}

void DrawPartyValues(DD_SURFACE* lpTarget, int x, int y)
{
    Fonts[FONT_TEXT].DrawWindowText_Auto(lpTarget, x, y, PartyValuesText().c_str());
}

// ---------------------------------------------------------------------------
// The scene: frame and main menu
// ---------------------------------------------------------------------------

cReadyScene::cReadyScene()
{
    // The order is fixed: the states count from 1, and the main menu opens command k as state k +
    // 2. Command 0 is thus the skill setting, state 2, and command 1 the stock, state 3. Moving an
    // entry would send commands to the wrong state.
    SetStates({SceneState(&cReadyScene::StateMainMenu), SceneState(&cReadyScene::StateSkillSetting),
               SceneState(&cReadyScene::StateStock), SceneState(&cReadyScene::StateShop),
               SceneState(&cReadyScene::StateLeader), SceneState(&cReadyScene::StateScout),
               SceneState(&cReadyScene::StateRevive), SceneState(&cReadyScene::StateRelease),
               SceneState(&cReadyScene::StateSave), SceneState(&cReadyScene::StateToWorldMap),
               SceneState(&cReadyScene::StateTraining), SceneState(&cReadyScene::StateConfig),
               SceneState(&cReadyScene::StateHelp), SceneState(&cReadyScene::StateEndGame)});
}

// Releases the two surfaces that Init fills.
cReadyScene::~cReadyScene()
{
    DDReleaseSurface(&FixedSurfaces[SD_MAPCHIP]);
    DDReleaseSurface(&FixedSurfaces[SD_BACK_WORLDMAPMENU]);
}

void cReadyScene::Run()
{
    RunStates(SCENE_MASK_READY);
}

// Asks for the party's music of the world map slot. The keep setting counts as 0 when the system
// table is too short to have that slot.
void cReadyScene::RequestReadyBgm()
{
    RequestSceneBgm(CurrentParty().m_vecBgm.At(BGM_SLOT_WORLDMAP),
                    IsIndexPastEnd(BGM_SLOT_WORLDMAP, System.m_BgmKeep.size()) ? 0 : System.m_BgmKeep[BGM_SLOT_WORLDMAP],
                    BGM_SLOT_WORLDMAP);
}

// Prepares the scene before its first frame: music, surfaces, the menu, the units' map flags and
// the cursor memory.
void cReadyScene::Init()
{
    RequestReadyBgm();
    // A failed load posts a request to close the window. The message is handled later, so the rest
    // of Init still runs.
    if (!DDReloadSurfaces(FixedSurfaces, ReadySurfaces, static_cast<int>(std::size(ReadySurfaces))))
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
    if (const cEdBack* lpBack = ReadyBack())
        LoadBackSurface(SD_BACK_WORLDMAPMENU, *lpBack);
    // The scene works with its own m_Cmd, so that test play can enable the training command below
    // without altering the system's menu.
    m_Cmd = System.m_ReadyCmd;
    if (bTestPlay && (TestPlay.m_nTrainingOption == 1 || TestPlay.m_nTrainingOption == 2) &&
        !IsIndexPastEnd(READY_CMD_TRAINING, m_Cmd.size()))
        m_Cmd[READY_CMD_TRAINING].m_bEnable = 1;
    for (cFriend& unit : PartyRoster())
        ClearMapFlags(unit);
    GameCursor().ResetMemory();
    m_nSubState = 0;
}

// The common ground of the frames, drawn from back to front: fill, background, menu with roster,
// party values. Callers add their windows and the cursor afterwards. With the menu left out, the
// roster panel and its icon button are left out too.
void cReadyScene::DrawScene(int bShowMenu, int bShowValues)
{
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DDFillRect(lpScreen, 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, SCENE_FILL);
    if (const cEdBack* lpBack = ReadyBack())
        m_BackView.Draw(lpScreen, &FixedSurfaces[SD_BACK_WORLDMAPMENU], *lpBack);
    if (bShowMenu) {
        DrawCmdWindow(lpScreen, PreparationPos[READY_POS_MENU].nX, PreparationPos[READY_POS_MENU].nY, m_Cmd, 1);
        DrawLeaderPanel(lpScreen, PreparationPos[READY_POS_ROSTER].nX, PreparationPos[READY_POS_ROSTER].nY, 0);
    }
    if (bShowValues)
        DrawPartyValues(lpScreen, PreparationPos[READY_POS_VALUES].nX, PreparationPos[READY_POS_VALUES].nY);
}

// Shows the scene without taking menu input until the fade reports its end. The arrow is placed on
// the first menu row by position and not from the cursor entry.
void cReadyScene::FadeIn()
{
    DrawScene(1, 1);
    DrawCursorCell(PreparationPos[READY_POS_MENU].nX, PreparationPos[READY_POS_MENU].nY, CURSOR_ARROW_SX);
    if (DDFadeIn(SceneFadeStep()))
        m_nState = READY_MAIN_MENU;
}

// Moves over the enabled commands and starts the chosen one. When a button is handled the function
// returns without drawing.
void cReadyScene::StateMainMenu()
{
    CURSOR_CLASS& cursor = GameCursor();
    const int n = cCmd::GetEnableNum(m_Cmd);
    cursor.MoveGrid(Keys(), PreparationPos[READY_POS_MENU].nX, PreparationPos[READY_POS_MENU].nY, 0, ROW, 1, n);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        const int k = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, m_Cmd);
        const cParty& party = CurrentParty();
        // Scouting and reviving need at least one unit to list, so an empty list is refused here
        // and the state is not entered.
        const bool bEmptyList = (k == READY_CMD_SCOUT && party.m_vecRecruit.empty()) ||
                                (k == READY_CMD_REVIVE && party.m_vecFallen.empty());
        if (bEmptyList) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        // Keeps to the order in the constructor. Sub-state 0 tells the new state to set itself up,
        // and the pushed cursor entry keeps the menu row for the return.
        m_nState = k + 2;
        m_nSubState = 0;
        cursor.PushMemory(0);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        m_nState = READY_TO_WORLD_MAP;
        m_nSubState = 0;
        return;
    }
    DrawScene(1, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Undoes the one push made when the command was chosen. A state must therefore have dropped its
// own further entries before it calls this.
void cReadyScene::BackToMainMenu()
{
    GameCursor().PopMemory(1);
    m_nState = READY_MAIN_MENU;
    m_nSubState = 0;
}

// Shared by the steps that pick a unit. The grid is as high as it is wide, so ROSTER_COLUMNS
// serves for both. Returns the unit under the cursor, or null for an empty cell.
cFriend* cReadyScene::MoveOverRoster()
{
    CURSOR_CLASS& cursor = GameCursor();
    const SCREEN_POS& roster = PreparationPos[READY_POS_ROSTER];
    cursor.MoveGrid(Keys(), roster.nX, roster.nY, ROSTER_CELL, ROSTER_CELL, ROSTER_COLUMNS, ROSTER_COLUMNS);
    CursorSound(3);
    return GetRosterUnitAtCursor(*cursor.GetCurrent());
}

// The frame with the roster, the unit's status and the main menu's marker.
void cReadyScene::DrawRosterStep(const cFriend* lpUnit)
{
    CURSOR_CLASS& cursor = GameCursor();
    DrawScene(1, 1);
    if (lpUnit)
        DrawStatusWindow(DDGetBackBuffer(), *lpUnit, PreparationPos[POS_STATUS].nX,
                         PreparationPos[POS_STATUS].nY, 0);
    DrawCursorMarker(*cursor.GetMemory(cursor.GetMemoryCount() - 1));
}

// Returns to an earlier step of the same state. The number of levels must match the pushes made
// since that step, or the cursor would come back in the wrong menu.
void cReadyScene::StepBack(int nSound, int nStep, int nLevels)
{
    PlaySoundEffect(nSound);
    for (int i = 0; i < nLevels; ++i)
        GameCursor().PopMemory(1);
    m_nSubState = nStep;
}

// Reached by the menu command or by cancelling the main menu. It only names the next scene and
// hands over to the fade.
void cReadyScene::StateToWorldMap()
{
    m_nSubState = 0;
    SceneManager.m_nNextType = SCENE_WORLDMAP;
    m_nState = READY_FADE_OUT;
}

// The next scene must have been set in m_nNextType before this begins. Until the fade reports its
// end the scene goes on drawing; then the state becomes -1 and the switch is made once.
void cReadyScene::FadeOut()
{
    DrawScene(1, 1);
    if (!DDFadeOut(SceneFadeStep()))
        return;
    m_nState = -1;
    SwitchToRequested(SCENE_READY);
}

// ---------------------------------------------------------------------------
// State 9: save
// ---------------------------------------------------------------------------

void cReadyScene::DrawSaveList()
{
    const SCREEN_POS& pos = PreparationPos[READY_POS_SAVE_LIST];
    DrawSaveSlotList(DDGetBackBuffer(), pos.nX, pos.nY, SaveFileInfoTable(), m_nListTop, m_nListRows);
}

// A slot of a newer program's save is kept; a failed save says so and
// leaves the slot and the list as they were. The save sound follows only
// a save that was written.
void cReadyScene::SaveToSlot(int nSlot)
{
    cParty& party = CurrentParty();
    if (GetSaveSlotState(nSlot) == SAVE_SLOT_NEWER) {
        PlaySoundEffect(SE_BUZZER);
        // Slots count from 0 in the program and from 1 for the player, so slot 0 is reported as
        // 01.
        ErrorBox(NEWER_SLOT_TEXT, nSlot + 1);
        return;
    }
    const int32_t nOldSlot = party.m_nLastSlot;
    // Set before saving, so that the party already names this slot while the save is written. A
    // failure puts the old number back.
    party.m_nLastSlot = nSlot;
    if (!SaveGame(nSlot)) {
        party.m_nLastSlot = nOldSlot;
        PlaySoundEffect(SE_BUZZER);
        ErrorBox(SAVE_FAILED_TEXT, nSlot + 1);
        return;
    }
    PlaySoundEffect(SE_SAVE);
}

// Step 0 prepares the list, step 1 chooses a slot and step 2 asks for confirmation. Both answers
// and cancelling lead back to the list, and only cancelling there leaves for the main menu.
void cReadyScene::StateSave()
{
    CURSOR_CLASS& cursor = GameCursor();
    const SCREEN_POS& pos = PreparationPos[READY_POS_SAVE_LIST];
    VECTOR_CLASS<cSaveFileInfo>& slots = SaveFileInfoTable();
    const int nSlots = static_cast<int>(slots.size());
    if (m_nSubState == 0) {
        *cursor.GetCurrent() = CURSOR_ENTRY{};
        // Starts on the slot used last, kept within the table. With 20 slots, -1 becomes 0 and 25
        // becomes 19. Without slots the inner max makes the upper limit 0, as clamp needs limits
        // in the right order.
        cursor.GetCurrent()->nCellY = std::clamp(CurrentParty().m_nLastSlot, 0, std::max(0, nSlots - 1));
        ScanSaveSlots(slots);
        m_nListRows = std::min(nSlots, READY_SAVE_ROWS_MAX);
        m_nListTop = cursor.GetCurrent()->nCellY;
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        cursor.MoveList(Keys(), 1, &m_nListTop, pos.nY + ROW, ROW, pos.nX, m_nListRows, nSlots, 1, nullptr);
        CursorSound(3);
        if (Buttons() & SCENE_BUTTON_1) {
            PlaySoundEffect(SE_DECIDE);
            // The question opens on its second row, the answer no, so a repeated press does not
            // overwrite a save.
            cursor.PushMemory(0)->nCellY = 1;
            m_nSubState = 2;
        } else if (Buttons() & SCENE_BUTTON_2) {
            PlaySoundEffect(SE_CANCEL);
            BackToMainMenu();
        } else {
            DrawScene(0, 1);
            DrawSaveList();
            DrawCursorArrow(*cursor.GetCurrent());
        }
        return;
    }
    // Only step 2 gets here. The question has two fixed rows, 0 for yes and 1 for no.
    cursor.MoveGrid(Keys(), SAVE_QUESTION_X, SAVE_QUESTION_Y, 0, ROW, 1, 2);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        // The slot is the row of the previous entry, the list's, so it must be read before the
        // pop. SaveToSlot makes its own sounds for success and failure.
        if (cursor.GetCurrent()->nCellY == 0)
            SaveToSlot(cursor.GetPrevious()->nCellY);
        else
            PlaySoundEffect(SE_DECIDE);
        cursor.PopMemory(1);
        m_nSubState = 1;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, 1);
        return;
    }
    DrawScene(0, 1);
    DrawSaveList();
    char szText[512];
    std::snprintf(szText, sizeof(szText), "%s\n%s", SystemWord(WORD_SAVE_YES), SystemWord(WORD_SAVE_NO));
    Fonts[FONT_TEXT].DrawWindowText(DDGetBackBuffer(), SAVE_QUESTION_X, SAVE_QUESTION_Y, 0, 0, szText,
                                    QUESTION_TEXT_OFFSET);
    DrawCursorMarker(*cursor.GetPrevious());
    DrawCursorArrow(*cursor.GetCurrent());
}

// ---------------------------------------------------------------------------
// State 12: configuration
// ---------------------------------------------------------------------------

bool cReadyScene::StartConfigEdit(int nItem)
{
    cParty& party = CurrentParty();
    switch (nItem) {
    case 0: {
        const cPtVal* lpDef = DifficultyDefinition();
        // The pointer leads into the current party, so editing changes the real setting at once
        // and not a copy.
        m_pConfigValue = party.GetExpFactorRef();
        if (!lpDef || !m_pConfigValue)
            return false;
        m_nConfigMin = lpDef->m_nMin;
        m_nConfigMax = lpDef->m_nMax;
        break;
    }
    case 1:
        m_pConfigValue = &party.m_nWindowHue;
        m_nConfigMin = 0;
        m_nConfigMax = CONFIG_HUE_MAX;
        break;
    case 2:
        m_pConfigValue = &party.m_nWindowSat;
        m_nConfigMin = CONFIG_SAT_MIN;
        m_nConfigMax = CONFIG_SAT_MAX;
        break;
    case 3:
        m_pConfigValue = &party.m_nWindowVal;
        m_nConfigMin = 0;
        m_nConfigMax = CONFIG_VAL_MAX;
        break;
    default:
        return false;
    }
    m_nConfigItem = nItem;
    // Taken last, when the pointer is known to be usable.
    m_nConfigOld = *m_pConfigValue;
    return true;
}

// Draws the menu with the current value behind each entry. The window is first made wide enough
// for the longest pair of text and value.
void cReadyScene::DrawConfigWindow(DD_SURFACE* lpTarget, int x, int y)
{
    const VECTOR_CLASS<cCmd>& cmds = System.m_ConfigCmd;
    const cParty& party = CurrentParty();
    const cPtVal* lpDef = DifficultyDefinition();
    int w = cCmd::GetMaxWidth(cmds, ROW);
    for (int k = 0; k < CONFIG_BACK && static_cast<size_t>(k) < cmds.size(); ++k) {
        if (!cmds[static_cast<size_t>(k)].m_bEnable)
            continue;
        const int nLength = CmdLength(cmds, k);
        int nNeed = 0;
        if (k == 0)
            nNeed = ROW * nLength + ROW * CountDigits_Signed(lpDef ? lpDef->m_nMax : 0) + 2 * ROW;
        else if (k == 1)
            nNeed = ROW * (nLength + 5);
        else
            nNeed = ROW * (nLength + 6);
        w = std::max(w, nNeed);
    }
    // The frame is drawn here in the widened size, so the menu below passes 0 where the other
    // menus pass 1.
    Fonts[FONT_TEXT].DrawWindow(lpTarget, x, y, w, ROW * cCmd::GetEnableNum(cmds));
    DrawCmdWindow(lpTarget, x, y, cmds, 0);
    for (int k = 0; k < CONFIG_BACK && static_cast<size_t>(k) < cmds.size(); ++k) {
        if (!cmds[static_cast<size_t>(k)].m_bEnable)
            continue;
        int nValue = 0;
        if (k == 0)
            nValue = party.GetExpFactorValue();
        else if (k == 1)
            nValue = party.m_nWindowHue;
        else if (k == 2)
            nValue = party.m_nWindowSat;
        else
            nValue = party.m_nWindowVal;
        // The value begins one cell behind the text. Its row comes from GetCursorPos, because
        // disabled commands take no row and the command number alone would be too low on the
        // screen.
        Fonts[FONT_TEXT].DrawF(lpTarget, x + ROW * CmdLength(cmds, k) + ROW,
                               y + ROW * cCmd::GetCursorPos(k, cmds), " %d", nValue);
    }
}

// Changes the setting chosen by StartConfigEdit, which must have succeeded first. Up and down step
// by 1, right and left by 10. The keys are tested separately, so up and right together add 11.
void cReadyScene::EditConfigValue()
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& cmds = System.m_ConfigCmd;
    const int x = GetCmdWindowLeft(CONFIG_CENTRE_X, cmds);
    const uint16_t wKeys = Keys();
    if (wKeys & CURSOR_KEY_UP)
        AddWrapInt(m_pConfigValue, 1, m_nConfigMin, m_nConfigMax);
    if (wKeys & CURSOR_KEY_DOWN)
        AddWrapInt(m_pConfigValue, -1, m_nConfigMin, m_nConfigMax);
    if (wKeys & CURSOR_KEY_RIGHT)
        AddWrapInt(m_pConfigValue, 10, m_nConfigMin, m_nConfigMax);
    if (wKeys & CURSOR_KEY_LEFT)
        AddWrapInt(m_pConfigValue, -10, m_nConfigMin, m_nConfigMax);
    cParty& party = CurrentParty();
    // The window colour shows at once on the rows of the configuration window.
    if (wKeys && m_nConfigItem != 0)
        ShiftWindowColor(party.GetWindowColor(), ROW * static_cast<int>(cmds.size()));
    CursorSound(3);
    if (Buttons() & (SCENE_BUTTON_1 | SCENE_BUTTON_2)) {
        // Button 1 keeps the value already written to the party. Otherwise the old one is put
        // back, which also undoes a key pressed in the same frame.
        if (Buttons() & SCENE_BUTTON_1) {
            PlaySoundEffect(SE_DECIDE);
        } else {
            PlaySoundEffect(SE_CANCEL);
            *m_pConfigValue = m_nConfigOld;
        }
        // Comes after the value is kept or restored, since the colour is read from the party. This
        // replaces the preview and so runs on both ways out.
        ApplyWindowColor(party.GetWindowColor());
        cursor.PopMemory(1);
        m_nSubState = 1;
        return;
    }
    DrawScene(0, 0);
    DrawConfigWindow(DDGetBackBuffer(), x, CONFIG_Y);
    const CURSOR_ENTRY& row = *cursor.GetPrevious();
    DrawCursorMarker(row);
    // The arrow stands one cell behind the text, where the value begins, while the marker stays on
    // the menu row.
    DrawCursorCell(row.nDrawX + ROW * (CmdLength(cmds, m_nConfigItem) + 1), row.nDrawY, CURSOR_ARROW_SX);
}

// Sub-state 1 is the menu and 3 the editing of one value, which returns to 1. The menu row is
// pushed for the time of editing and marks the entry being changed.
void cReadyScene::StateConfig()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        *cursor.GetCurrent() = CURSOR_ENTRY{};
        m_nSubState = 1;
    }
    if (m_nSubState == 3) {
        EditConfigValue();
        return;
    }
    const VECTOR_CLASS<cCmd>& cmds = System.m_ConfigCmd;
    const int x = GetCmdWindowLeft(CONFIG_CENTRE_X, cmds);
    cursor.MoveGrid(Keys(), x, CONFIG_Y, 0, ROW, 1, cCmd::GetEnableNum(cmds));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        const int k = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, cmds);
        if (k == CONFIG_BACK) {
            PlaySoundEffect(SE_DECIDE);
            BackToMainMenu();
        } else if (StartConfigEdit(k)) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(0);
            m_nSubState = 3;
        } else {
            PlaySoundEffect(SE_BUZZER);
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawScene(0, 0);
    DrawConfigWindow(DDGetBackBuffer(), x, CONFIG_Y);
    DrawCursorArrow(*cursor.GetCurrent());
}

// ---------------------------------------------------------------------------
// State 14: end of game
// ---------------------------------------------------------------------------

void cReadyScene::DrawEndQuestion()
{
    char szText[512];
    std::snprintf(szText, sizeof(szText), "%s\n%s", SystemWord(WORD_END_YES), SystemWord(WORD_END_NO));
    Fonts[FONT_TEXT].DrawWindowText(DDGetBackBuffer(), END_QUESTION_X, FONT_CENTRE, 0, 0, szText,
                                    QUESTION_TEXT_OFFSET);
}

// Asks whether to end the game. Yes goes to the title scene through the same fade as the world
// map; no and cancel return to the main menu.
void cReadyScene::StateEndGame()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        *cursor.GetCurrent() = CURSOR_ENTRY{};
        // Starts on no, so that opening the question and pressing again does not end the game.
        cursor.GetCurrent()->nCellY = 1;
        m_nSubState = 1;
    }
    cursor.MoveGrid(Keys(), END_QUESTION_X, END_QUESTION_Y, 0, ROW, 1, 2);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        if (cursor.GetCurrent()->nCellY == 0) {
            SceneManager.m_nNextType = SCENE_TITLE;
            m_nState = READY_FADE_OUT;
            m_nSubState = 0;
        } else {
            BackToMainMenu();
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawScene(0, 0);
    DrawEndQuestion();
    DrawCursorArrow(*cursor.GetCurrent());
}

// ---------------------------------------------------------------------------
// State 3: stock arrangement
// ---------------------------------------------------------------------------

cHasSkill& SwapHasSkill(cHasSkill& a, cHasSkill& b)
{
    std::swap(a.m_nSkillList, b.m_nSkillList);
    std::swap(a.m_nSkill, b.m_nSkill);
    std::swap(a.m_nCount, b.m_nCount);
    return a;
}

// Exchanges two units completely through a copy. The slots stay where they are, so a pointer to a
// slot afterwards leads to the other unit.
void SwapRosterUnits(cFriend& a, cFriend& b)
{
    const cFriend temp(a);
    a = b;
    b = temp;
}

// Needs m_lpStock and m_nListRows from StateStock. The description appears only when the cursor
// row exists, so an empty list shows none.
void cReadyScene::DrawStockList()
{
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    const SCREEN_POS& pos = PreparationPos[POS_STOCK];
    DrawSkillList_Titled(lpScreen, pos.nX, pos.nY, *m_lpStock, m_nSkillList, m_nListTop, m_nListRows, 1,
                         SKILL_PRICE_NONE, nullptr, nullptr);
    const int nRow = GameCursor().GetCurrent()->nCellY;
    if (nRow >= 0 && static_cast<size_t>(nRow) < m_lpStock->size())
        cSkillEntry((*m_lpStock)[static_cast<size_t>(nRow)]).DrawSkill(lpScreen, pos.nX, STOCK_TEXT_Y);
}

// Rearranges the stock of one skill list by swapping. Step 1 picks the first entry and can change
// the list, step 2 picks the second; swapping or cancelling returns to step 1.
void cReadyScene::StateStock()
{
    CURSOR_CLASS& cursor = GameCursor();
    const SCREEN_POS& pos = PreparationPos[POS_STOCK];
    cParty& party = CurrentParty();
    if (m_nSubState == 0) {
        *cursor.GetCurrent() = CURSOR_ENTRY{};
        m_nListTop = 0;
        // Chooses a list that can be shown in this scene before the first one is fetched below.
        SkillList_SelectOrNext(&m_nSkillList, 0, SKILL_SCENE_READY_STOCK);
        m_nStockListCount = SkillList_CountShown(SKILL_SCENE_READY_STOCK);
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        if (Buttons() & SCENE_BUTTON_3) {
            PlaySoundEffect(SE_SWITCH);
            SkillList_NextAndReset(&m_nSkillList, &m_nListTop, &cursor.GetCurrent()->nCellY,
                                   SKILL_SCENE_READY_STOCK);
        }
        // Fetched after the list change above, so rows and movement fit the new list. Step 2 uses
        // the same pointer, as the list cannot be changed there.
        m_lpStock = &party.m_vecStock.At(m_nSkillList);
        const int nTotal = static_cast<int>(m_lpStock->size());
        // Short lists use only as many rows as they have entries; longer ones scroll with 20 rows.
        m_nListRows = std::min(nTotal, STOCK_ROWS_MAX);
        cursor.MoveList(Keys(), 1, &m_nListTop, pos.nY + ROW, ROW, pos.nX, m_nListRows, nTotal, 1, nullptr);
        CursorSound(3);
        if (Buttons() & (SCENE_BUTTON_1 | SCENE_BUTTON_8)) {
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(1);
            m_nSubState = 2;
        } else if (Buttons() & SCENE_BUTTON_2) {
            PlaySoundEffect(SE_CANCEL);
            BackToMainMenu();
        } else {
            DrawScene(0, 1);
            DrawStockList();
            const SCREEN_POS& next = PreparationPos[POS_STOCK_NEXT];
            ShowNextSkillListWindow_ForList(DDGetBackBuffer(), next.nX, next.nY, party.m_vecStock, m_nSkillList,
                                            SKILL_SCENE_READY_STOCK, STOCK_ROWS_MAX);
            DrawSkillHelp(DDGetBackBuffer(), pos.nX, pos.nY, m_nSkillList, m_nListRows, m_nStockListCount, 0, 1, 0,
                          0, 0);
            DrawCursorArrow(*cursor.GetCurrent());
        }
        return;
    }
    const int nTotal = static_cast<int>(m_lpStock->size());
    // Passes the entry picked first, where step 1 passes null. That entry is also the one marked
    // in the drawing.
    cursor.MoveList(Keys(), 1, &m_nListTop, pos.nY + ROW, ROW, pos.nX, m_nListRows, nTotal, 1,
                    cursor.GetPrevious());
    CursorSound(3);
    if (Buttons() & (SCENE_BUTTON_1 | SCENE_BUTTON_8)) {
        PlaySoundEffect(SE_DECIDE);
        // The rows are indexes into the whole list, so the two entries may lie further apart than
        // one page. Both are read before the pop removes the cursor entry. Choosing the same row
        // again leaves the stock unchanged.
        SwapHasSkill(m_lpStock->At(cursor.GetCurrent()->nCellY), m_lpStock->At(cursor.GetPrevious()->nCellY));
        cursor.PopMemory(2);
        m_nSubState = 1;
    } else if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        cursor.PopMemory(2);
        m_nSubState = 1;
    } else {
        DrawScene(0, 1);
        DrawStockList();
        DrawCursorMarker(*cursor.GetPrevious());
        DrawCursorArrow(*cursor.GetCurrent());
    }
}

// ---------------------------------------------------------------------------
// State 4: the shop
// ---------------------------------------------------------------------------

void cReadyScene::StateShop()
{
    if (m_nSubState == 0) {
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        m_nListTop = 0;
        m_Shop.Start(CurrentParty().m_vecShop);
        m_nSubState = 1;
    }
    if (m_Shop.Run())
        BackToMainMenu();
}

// ---------------------------------------------------------------------------
// State 5: leader
// ---------------------------------------------------------------------------

void cReadyScene::StateLeader()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        *cursor.GetCurrent() = CURSOR_ENTRY{};
        m_nSubState = 1;
    }
    cFriend* lpUnit = MoveOverRoster();
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        if (!lpUnit) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        // SetLeader takes the roster index. It comes from the same cursor entry that gave lpUnit,
        // so the slot is known to hold a unit.
        CurrentParty().SetLeader(GridIndexOfEntry(*cursor.GetCurrent()));
        BackToMainMenu();
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawRosterStep(lpUnit);
    DrawCursorFrame(cursor.GetCurrent()->nDrawX, cursor.GetCurrent()->nDrawY, FRAME_CURSOR_SX);
}
