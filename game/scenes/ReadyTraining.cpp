// The training match of the battle preparation: two sides taken from the roster or the training enemies, a land and a number of wins, the hand-over to the battle and the way back.
#include <algorithm>
#include <cstdlib>

#include "foundation/TextUtil.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/UnitCreate.h"
#include "game/battle/UnitParams.h"
#include "game/battle/UnitWindows.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/TestPlay.h"

// Runs the training match as a step machine on m_nSubState: entering rebuilds the enemy and land
// lists and turns the party's saved choices into m_TrainPair, then the menu leads to editing a
// value, choosing a side, or the battle. A side is held twice, as an index in the party's training
// record and as pointers into the roster or TrainingEnemyList, so both have to change together and
// the lists must not be rebuilt while the pair is in use. Opening a sub-menu pushes the cursor and
// going back pops it. After the battle the scene, kept alive, resumes at STEP_BACK.
VECTOR_CLASS<cEnemy> TrainingEnemyList;
VECTOR_CLASS<int32_t> TrainingLandList;

using namespace ready_layout;

namespace {

// Values of m_nSubState while the scene is in its training state. STEP_ENTRY has no case in
// StateTraining's switch, because TrainingEnter replaces it with STEP_MENU first.
enum TRAINING_STEP
{
    STEP_ENTRY = 0,
    STEP_MENU = 1,
    STEP_EDIT_VALUE = 2,
    STEP_ENTRY_MENU = 3,
    STEP_CHOOSE_ALLY = 4,
    STEP_CHOOSE_ENEMY = 5,
    STEP_CONFIRM = 6,
    STEP_SKILLS = 7,
    STEP_TO_BATTLE = 9,
    STEP_BACK = 10,
    STEP_MESSAGE = 11,
};

// Commands of the training menu, the entry menu and the confirmation by position.
enum TRAINING_CMD
{
    CMD_START = 0,
    // The two entry commands must stay next to each other: TrainingMenu gets the side as k -
    // CMD_ENTRY_1, so command 1 edits side 0 and command 2 edits side 1.
    CMD_ENTRY_1 = 1,
    CMD_ENTRY_2 = 2,
    CMD_LAND = 3,
    CMD_WINS = 4,
    CMD_END = 5,
};
enum ENTRY_CMD
{
    ENTRY_ALLY = 0,
    ENTRY_ENEMY = 1,
    ENTRY_SKILL = 2,
    ENTRY_BACK = 3,
};
enum CONFIRM_CMD
{
    CONFIRM_ENTRY = 0,
    CONFIRM_SKILL = 1,
    CONFIRM_BACK = 2,
};

// The training's skill view shows the lists whose scene flag 3 is set.
constexpr int SKILL_SCENE_TRAINING = SKILL_SCENE_UNEDITED;
constexpr int WORD_RANDOM_LAND = 24;
constexpr int WORD_SAME_UNIT = 25;
constexpr int ENEMY_TRAINING_ONCE_MET = 0;
constexpr int ENEMY_TRAINING_ALWAYS = 1;
// Stands in TrainingLandList in place of an index into LandTable. The record's m_nTrainLand is a
// position in that list, so a random land is saved as 0, not as -1.
constexpr int RANDOM_LAND = -1;
// Upper bound for FindSecondEntry's search, needed when the saved index lies outside its list and
// the walk can't come back to its start.
constexpr int SECOND_ENTRY_TRIES = 999;
constexpr int WINS_MAX = 9;
constexpr int AUTO_BATTLE = 1;
constexpr int SKILL_DIMMED_AUTO = 4;

// The confirmation has its own fixed place instead of an entry in the position table; cursor
// movement and drawing both use it and have to agree.
constexpr int CONFIRM_X = 272;
constexpr int CONFIRM_Y = 300;
constexpr int ENEMY_LIST_W = 256;
// The two entries' portraits and names.
constexpr int PORTRAIT_Y = 64;
constexpr int NAME_Y = 168;
constexpr int SIDE_1_X = 64;
constexpr int SIDE_2_PORTRAIT_X = 480;
constexpr int SIDE_2_NAME_X = 512;

const SCREEN_POS& Pos(int n)
{
    return PreparationPos[n];
}

// Returns a reference into the current party, so what the steps write here stays with the party
// and is read again by the next TrainingEnter.
cTraining& Record()
{
    return CurrentParty().m_Training;
}

// A command table shorter than the enum counts as having the missing commands disabled, so callers
// can ask for a position without checking the size.
bool IsCmdEnabled(const VECTOR_CLASS<cCmd>& cmds, int k)
{
    return !IsIndexPastEnd(k, cmds.size()) && cmds[static_cast<size_t>(k)].m_bEnable;
}

// The result is in text units, which callers multiply by ROW to get pixels; a missing command
// measures 0.
int CmdLength(const VECTOR_CLASS<cCmd>& cmds, int k)
{
    return IsIndexPastEnd(k, cmds.size()) ? 0 : MeasureString(cmds[static_cast<size_t>(k)].m_szText);
}

// ---------------------------------------------------------------------------
// The two lists
// ---------------------------------------------------------------------------

bool IsEnemyMet(size_t nRecord)
{
    const VECTOR_CLASS<int32_t>& met = CurrentParty().m_vecEnemyMet;
    // A record beyond the end of the party's list counts as not met.
    return nRecord < met.size() && met[nRecord] != 0;
}

bool IsTrainingEnemy(size_t nRecord)
{
    // The test-play option comes before the record's own setting, so it also admits enemies that
    // the switch below would keep out.
    if (bTestPlay && TestPlay.m_nTrainingOption == TESTPLAY_TRAINING_ALL_ENEMIES)
        return true;
    switch (EnemyTable[nRecord].m_nTraining) {
    case ENEMY_TRAINING_ONCE_MET: return IsEnemyMet(nRecord);
    case ENEMY_TRAINING_ALWAYS: return true;
    // Values other than the two above keep the enemy out of training.
    default: return false;
    }
}

// Record 0 is the table's blank entry and never fights.
void BuildTrainingEnemyList()
{
    // Clearing invalidates pointers into the list, which is why TrainingEnter empties the pair and
    // the candidates before calling this.
    TrainingEnemyList.clear();
    for (size_t i = 1; i < EnemyTable.size(); ++i) {
        if (!IsTrainingEnemy(i))
            continue;
        // The set-up works on the copy, so the enemy table keeps its original values. List
        // positions differ from record numbers: if record 1 is skipped and record 2 admitted,
        // record 2 becomes entry 0, and that position is what m_nTrainSide stores.
        TrainingEnemyList.push_back(EnemyTable[i]);
        SetupForGame(TrainingEnemyList.back());
    }
}

// The random entry goes in first, so the list has at least one entry and position 0 is a valid
// fallback. With only lands 0 and 3 open to training the list is -1, 0, 3, and a saved
// m_nTrainLand of 2 means land 3.
void BuildTrainingLandList()
{
    TrainingLandList.clear();
    TrainingLandList.push_back(RANDOM_LAND);
    for (size_t i = 0; i < LandTable.size(); ++i)
        if (LandTable[i].m_bTraining)
            TrainingLandList.push_back(static_cast<int32_t>(i));
}

// nEntry is a position in vecLands, not a land number. A position past the list, the random entry
// and a land number past LandTable all give the word for a random land.
std::string TrainingLandName(const VECTOR_CLASS<int32_t>& vecLands, int nEntry)
{
    const int nLand = IsIndexPastEnd(nEntry, vecLands.size()) ? RANDOM_LAND : vecLands[static_cast<size_t>(nEntry)];
    if (nLand == RANDOM_LAND || IsIndexPastEnd(nLand, LandTable.size()))
        return SystemWord(WORD_RANDOM_LAND);
    return LandTable[static_cast<size_t>(nLand)].m_szName;
}

// ---------------------------------------------------------------------------
// The sides
// ---------------------------------------------------------------------------

// The occupied roster slot n, null for a free slot or one past the roster.
cFriend* RosterUnitAt(int n)
{
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    if (IsIndexPastEnd(n, roster.size()) || roster[static_cast<size_t>(n)].m_nClass == 0)
        return nullptr;
    return &roster[static_cast<size_t>(n)];
}

// Gives null for a copy whose class is 0 as well as for a position past the list, so a non-null
// result can be put on a side.
cEnemy* TrainingEnemyAt(int n)
{
    if (IsIndexPastEnd(n, TrainingEnemyList.size()) || TrainingEnemyList[static_cast<size_t>(n)].m_nClass == 0)
        return nullptr;
    return &TrainingEnemyList[static_cast<size_t>(n)];
}

// Keeps the pair's rule: at most one of lpAlly and lpEnemy is set for a side, and lpUnit points to
// the same unit. A null lpAlly leaves the side empty.
void SetAllySide(TRAINING_PAIR& pair, int s, cFriend* lpAlly)
{
    pair.lpAlly[s] = lpAlly;
    pair.lpEnemy[s] = nullptr;
    pair.lpUnit[s] = lpAlly;
}

void SetEnemySide(TRAINING_PAIR& pair, int s, cEnemy* lpEnemy)
{
    pair.lpAlly[s] = nullptr;
    pair.lpEnemy[s] = lpEnemy;
    pair.lpUnit[s] = lpEnemy;
}

// A side from the record; an enemy entry past the list (the list shrank
// since it was saved) falls back to roster slot 0.
void TakeSide(cTraining& rec, TRAINING_PAIR& pair, int s)
{
    // The flag tells which list the saved index belongs to. An ally index that leads to a free
    // slot leaves the side null and the record unchanged; TrainingStart then refuses to start.
    if (rec.m_bTrainEnemy[s] == 0) {
        SetAllySide(pair, s, RosterUnitAt(rec.m_nTrainSide[s]));
        return;
    }
    if (IsIndexPastEnd(rec.m_nTrainSide[s], TrainingEnemyList.size())) {
        // The record is corrected along with the pair, so the two still agree.
        rec.m_bTrainEnemy[s] = 0;
        rec.m_nTrainSide[s] = 0;
        SetAllySide(pair, s, RosterUnitAt(0));
        return;
    }
    SetEnemySide(pair, s, TrainingEnemyAt(rec.m_nTrainSide[s]));
}

// Side 2 steps through its own list for an entry that is not side 1's;
// failing that, an ally on side 1 meets the first training enemy.
void FindSecondEntry(cTraining& rec, TRAINING_PAIR& pair)
{
    // A reference into the record: each step of the search moves the saved index itself, so a hit
    // needs no separate store.
    int32_t& n = rec.m_nTrainSide[1];
    const int nStart = n;
    const bool bEnemy = rec.m_bTrainEnemy[1] != 0;
    const int nSize = static_cast<int>(bEnemy ? TrainingEnemyList.size() : PartyRoster().size());
    for (int i = 0; i < SECOND_ENTRY_TRIES; ++i) {
        // Steps before testing, so the starting entry is tried last. With 64 roster slots and a
        // start at 63, the first slot tried is 0.
        n = n + 1 >= nSize ? 0 : n + 1;
        if (bEnemy) {
            cEnemy* lpEnemy = TrainingEnemyAt(n);
            if (lpEnemy && lpEnemy != pair.lpEnemy[0]) {
                SetEnemySide(pair, 1, lpEnemy);
                return;
            }
        } else {
            cFriend* lpAlly = RosterUnitAt(n);
            if (lpAlly && lpAlly != pair.lpAlly[0]) {
                SetAllySide(pair, 1, lpAlly);
                return;
            }
        }
        // A full circle without a hit ends with the index back where it started. With an empty
        // list and a start of 0, this stops the loop after one pass.
        if (n == nStart)
            break;
    }
    // If side 1 is an enemy, or there is no usable first training enemy, side 2 stays as it was;
    // TrainingStart catches a pair that is still equal or incomplete.
    if (rec.m_bTrainEnemy[0] == 0 && TrainingEnemyAt(0)) {
        rec.m_bTrainEnemy[1] = 1;
        rec.m_nTrainSide[1] = 0;
        SetEnemySide(pair, 1, TrainingEnemyAt(0));
    }
}

// The set-up form that fits the kinds of the two sides.
void SetUpTrainingBattle(const TRAINING_PAIR& pair, const cTraining& rec, int bAttackerIs1)
{
    // Both sides must hold a unit, which TrainingStart checks first; a null lpAlly therefore means
    // that the side is an enemy. The land goes over as a position in the list passed beside it, so
    // the list has to outlive the set-up.
    VECTOR_CLASS<int32_t>* lpLands = &TrainingLandList;
    if (pair.lpAlly[0] && pair.lpAlly[1])
        BattleSetup.SetTrainingUnitUnit(pair.lpAlly[0], pair.lpAlly[1], lpLands, rec.m_nTrainLand, rec.m_nTrainWins,
                                        bAttackerIs1);
    else if (pair.lpAlly[0])
        BattleSetup.SetTrainingUnitEnemy(pair.lpAlly[0], pair.lpEnemy[1], lpLands, rec.m_nTrainLand,
                                         rec.m_nTrainWins, bAttackerIs1);
    else if (pair.lpAlly[1])
        BattleSetup.SetTrainingEnemyUnit(pair.lpEnemy[0], pair.lpAlly[1], lpLands, rec.m_nTrainLand,
                                         rec.m_nTrainWins, bAttackerIs1);
    else
        BattleSetup.SetTrainingEnemyEnemy(pair.lpEnemy[0], pair.lpEnemy[1], lpLands, rec.m_nTrainLand,
                                          rec.m_nTrainWins, bAttackerIs1);
}

// Accepts null and units of class 0 and draws nothing for them, so the choosing steps can pass
// whatever is under the cursor.
void DrawStatusAt3(const cChara* lpUnit)
{
    if (lpUnit && lpUnit->m_nClass != 0)
        DrawStatusWindow(DDGetBackBuffer(), *lpUnit, Pos(POS_STATUS).nX, Pos(POS_STATUS).nY, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

void DrawTrainingMenu(DD_SURFACE* lpTarget, const VECTOR_CLASS<int32_t>& vecLands)
{
    const VECTOR_CLASS<cCmd>& cmds = System.m_TrainingCmd;
    const cTraining& rec = CurrentParty().m_Training;
    const int x = Pos(POS_TRAINING_MENU).nX;
    const int y = Pos(POS_TRAINING_MENU).nY;
    const std::string strLand = TrainingLandName(vecLands, rec.m_nTrainLand);
    int w = cCmd::GetMaxWidth(cmds, ROW);
    // Widens the window for the land name behind the command. A command measuring 4 and a name
    // measuring 6 need 64 + 96 + 32 = 192 pixels; the extra two rows' width covers the gap and the
    // blank before the name.
    if (IsCmdEnabled(cmds, CMD_LAND))
        w = std::max(w, ROW * CmdLength(cmds, CMD_LAND) + ROW * MeasureString(strLand) + 2 * ROW);
    if (IsCmdEnabled(cmds, CMD_WINS))
        w = std::max(w, ROW * CmdLength(cmds, CMD_WINS) + 3 * ROW);
    Font& font = Fonts[FONT_TEXT];
    // The height counts enabled commands only, matching the rows the cursor can reach in
    // TrainingMenu.
    font.DrawWindow(lpTarget, x, y, w, ROW * cCmd::GetEnableNum(cmds));
    DrawCmdWindow(lpTarget, x, y, cmds, 0);
    // The row comes from GetCursorPos, not from the command number, since disabled commands take
    // up no row.
    if (IsCmdEnabled(cmds, CMD_LAND))
        font.DrawF(lpTarget, x + ROW * CmdLength(cmds, CMD_LAND) + ROW, y + ROW * cCmd::GetCursorPos(CMD_LAND, cmds),
                   " %s", strLand.c_str());
    if (IsCmdEnabled(cmds, CMD_WINS)) {
        const int xWins = x + ROW * CmdLength(cmds, CMD_WINS) + ROW;
        const int yWins = y + ROW * cCmd::GetCursorPos(CMD_WINS, cmds);
        // Zero wins is a selectable value and is shown as a dash.
        if (rec.m_nTrainWins == 0)
            font.Draw(lpTarget, xWins, yWins, " -");
        else
            font.DrawF(lpTarget, xWins, yWins, " %d", rec.m_nTrainWins);
    }
}

void DrawEntryPair(DD_SURFACE* lpTarget, const TRAINING_PAIR& pair)
{
    Font& font = Fonts[FONT_TEXT];
    // An empty side is skipped, so the picture can be drawn before both sides are filled.
    if (const cChara* lpUnit = pair.lpUnit[0]) {
        DrawPortrait(lpTarget, *lpUnit, SIDE_1_X, PORTRAIT_Y, 1, 1);
        font.DrawWindowText_Auto(lpTarget, SIDE_1_X, NAME_Y, lpUnit->m_szName.c_str());
    }
    if (const cChara* lpUnit = pair.lpUnit[1]) {
        DrawPortrait(lpTarget, *lpUnit, SIDE_2_PORTRAIT_X, PORTRAIT_Y, 1, 0);
        font.DrawWindowText_Auto(lpTarget, SIDE_2_NAME_X, NAME_Y, lpUnit->m_szName.c_str());
    }
}

void DrawEnemyList(DD_SURFACE* lpTarget, int x, int y, int nTop, int nRows, const VECTOR_CLASS<cEnemy>& vecEnemies)
{
    Font& font = Fonts[FONT_TEXT];
    font.DrawWindow(lpTarget, x, y, ENEMY_LIST_W, ROW * nRows);
    for (int i = 0; i < nRows; ++i) {
        const int n = nTop + i;
        // Rows beyond the last enemy stay blank while the window keeps its full height.
        if (!IsIndexPastEnd(n, vecEnemies.size()))
            font.Draw(lpTarget, x + ROW, y + ROW * i, vecEnemies[static_cast<size_t>(n)].m_szName.c_str());
    }
}

// Shared by the menu, the value editing and both fades, so the picture stays the same on the way
// into the battle and back.
void cReadyScene::DrawTrainingPicture()
{
    DrawScene(0, 0);
    DrawTrainingMenu(DDGetBackBuffer(), TrainingLandList);
    DrawEntryPair(DDGetBackBuffer(), m_TrainPair);
}

// ---------------------------------------------------------------------------
// State 11: training
// ---------------------------------------------------------------------------

void cReadyScene::StateTraining()
{
    // Tested ahead of the switch rather than inside it: TrainingEnter sets STEP_MENU, and the menu
    // then runs and draws in the same frame.
    if (m_nSubState == STEP_ENTRY)
        TrainingEnter();
    switch (m_nSubState) {
    case STEP_MENU: TrainingMenu(); break;
    case STEP_EDIT_VALUE: TrainingEditValue(); break;
    case STEP_ENTRY_MENU: TrainingEntryMenu(); break;
    case STEP_CHOOSE_ALLY: TrainingChooseAlly(); break;
    case STEP_CHOOSE_ENEMY: TrainingChooseEnemy(); break;
    case STEP_CONFIRM: TrainingConfirm(); break;
    case STEP_SKILLS: TrainingSkills(); break;
    case STEP_TO_BATTLE: TrainingToBattle(); break;
    case STEP_BACK: TrainingBack(); break;
    case STEP_MESSAGE: SkillMessage(); break;
    default: break;
    }
}

void cReadyScene::TrainingEnter()
{
    *GameCursor().GetCurrent() = CURSOR_ENTRY{};
    m_bTrainFromEntry = 0;
    m_bTrainReserve = 0;
    m_lpTrainShown = nullptr;
    m_lpTrainAllyCand = nullptr;
    m_lpTrainEnemyCand = nullptr;
    // The old pointers are dropped before the lists they may point into are rebuilt; the sides can
    // only be taken once the new lists stand.
    m_TrainPair = TRAINING_PAIR{};
    BuildTrainingEnemyList();
    BuildTrainingLandList();
    cTraining& rec = Record();
    TakeSide(rec, m_TrainPair, 0);
    TakeSide(rec, m_TrainPair, 1);
    // Two empty sides also compare equal, so the search runs for them too. It fills side 2 only.
    if (m_TrainPair.lpUnit[0] == m_TrainPair.lpUnit[1])
        FindSecondEntry(rec, m_TrainPair);
    // The land list may be shorter than when the choice was saved; entry 0, the random land, is
    // there in either case.
    if (IsIndexPastEnd(rec.m_nTrainLand, TrainingLandList.size()))
        rec.m_nTrainLand = 0;
    m_nListTop = 0;
    m_nTrainListCount = SkillList_CountShown(SKILL_SCENE_TRAINING);
    m_nSubState = STEP_MENU;
}

void cReadyScene::TrainingMenu()
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& cmds = System.m_TrainingCmd;
    cursor.MoveGrid(Keys(), Pos(POS_TRAINING_MENU).nX, Pos(POS_TRAINING_MENU).nY, 0, ROW, 1, cCmd::GetEnableNum(cmds));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        cTraining& rec = Record();
        // The cursor counts visible rows, while the switch works with command positions; GetCmdNum
        // translates between them.
        const int k = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, cmds);
        switch (k) {
        case CMD_START:
            TrainingStart();
            break;
        case CMD_ENTRY_1:
        case CMD_ENTRY_2:
            PlaySoundEffect(SE_DECIDE);
            m_nTrainSideEdited = k - CMD_ENTRY_1;
            cursor.PushMemory(0);
            m_nSubState = STEP_ENTRY_MENU;
            break;
        case CMD_LAND:
        case CMD_WINS:
            PlaySoundEffect(SE_DECIDE);
            m_nTrainItem = k;
            // Editing works directly on the record through this pointer. The old value is kept
            // beside it so that cancelling can restore it.
            m_pTrainValue = k == CMD_LAND ? &rec.m_nTrainLand : &rec.m_nTrainWins;
            // The limit is the last valid position: a list of 5 lands gives 4.
            m_nTrainMax = k == CMD_LAND ? static_cast<int>(TrainingLandList.size()) - 1 : WINS_MAX;
            m_nTrainOld = *m_pTrainValue;
            // The pushed entry remembers the menu row; TrainingEditValue reads it back with
            // GetPrevious to mark the row being edited.
            cursor.PushMemory(0);
            m_nSubState = STEP_EDIT_VALUE;
            break;
        case CMD_END:
            PlaySoundEffect(SE_DECIDE);
            BackToMainMenu();
            break;
        default:
            break;
        }
        // A frame in which button 1 was pressed ends here without drawing; the picture follows
        // with the next step's frame.
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawTrainingPicture();
    DrawCursorArrow(*cursor.GetCurrent());
}

void cReadyScene::TrainingStart()
{
    const TRAINING_PAIR& pair = m_TrainPair;
    if (!pair.lpUnit[0] || !pair.lpUnit[1]) {
        PlaySoundEffect(SE_BUZZER);
        return;
    }
    // Compares addresses, so this means the same roster slot or the same list entry. Two different
    // roster units made from one ally record may fight each other.
    if (pair.lpUnit[0] == pair.lpUnit[1]) {
        GameCursor().PushMemory(0);
        PlaySoundEffect(SE_BUZZER);
        m_strMessage = SystemWord(WORD_SAME_UNIT);
        // The message step is shared with the skill setting, so its text and the step to return to
        // are handed over in fields.
        m_nReturnStep = STEP_MENU;
        m_nSubState = STEP_MESSAGE;
        return;
    }
    PlaySoundEffect(SE_DECIDE);
    // The remainder is 0 or 1, so chance decides which side attacks.
    SetUpTrainingBattle(pair, Record(), rand() % 2);
    // Only notes the destination; TrainingToBattle makes it the current scene once the screen has
    // faded out.
    SceneManager.m_nNextType = SCENE_BATTLE;
    m_nSubState = STEP_TO_BATTLE;
}

void cReadyScene::TrainingEditValue()
{
    CURSOR_CLASS& cursor = GameCursor();
    const uint16_t wKeys = Keys();
    // The value changes in the record at once, so the menu drawn below already shows it.
    if (wKeys & CURSOR_KEY_UP)
        AddWrapInt(m_pTrainValue, 1, 0, m_nTrainMax);
    if (wKeys & CURSOR_KEY_DOWN)
        AddWrapInt(m_pTrainValue, -1, 0, m_nTrainMax);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        // Accepting has nothing to store, because the record already holds the new value.
        StepBack(SE_DECIDE, STEP_MENU);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        *m_pTrainValue = m_nTrainOld;
        cursor.PopMemory(1);
        m_nSubState = STEP_MENU;
        return;
    }
    DrawTrainingPicture();
    // The current entry was pushed on the way in, so the menu row being edited is now the previous
    // one.
    const CURSOR_ENTRY& row = *cursor.GetPrevious();
    DrawCursorMarker(row);
    // Puts the arrow at the value: a command measuring 4 places it 5 * 16 = 80 pixels to the
    // right, the same offset DrawTrainingMenu uses for the value.
    DrawCursorCell(row.nDrawX + ROW * (CmdLength(System.m_TrainingCmd, m_nTrainItem) + 1), row.nDrawY,
                   CURSOR_ARROW_SX);
}

void cReadyScene::TrainingEntryMenu()
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& cmds = System.m_TrainingEntryCmd;
    // Null when the edited side is empty; the skill command then buzzes and no status window is
    // drawn.
    cChara* lpUnit = m_TrainPair.lpUnit[m_nTrainSideEdited];
    cursor.MoveGrid(Keys(), Pos(POS_TRAINING_MENU).nX, Pos(POS_TRAINING_MENU).nY, 0, ROW, 1, cCmd::GetEnableNum(cmds));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        switch (cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, cmds)) {
        case ENTRY_ALLY:
            PlaySoundEffect(SE_DECIDE);
            cursor.PushMemory(0);
            m_nSubState = STEP_CHOOSE_ALLY;
            break;
        case ENTRY_ENEMY:
            // With no enemies the list would have no row for the cursor to stand on, so the step
            // is not entered.
            if (TrainingEnemyList.empty()) {
                PlaySoundEffect(SE_BUZZER);
                break;
            }
            PlaySoundEffect(SE_DECIDE);
            m_nListTop = 0;
            cursor.PushMemory(0);
            m_nSubState = STEP_CHOOSE_ENEMY;
            break;
        case ENTRY_SKILL:
            // Also selects the list to show, in m_nSkillList; a false result means the view can't
            // be opened for this unit.
            if (!lpUnit || !SkillList_PickForUnit(&m_nSkillList, SKILL_SCENE_TRAINING, *lpUnit)) {
                PlaySoundEffect(SE_BUZZER);
                break;
            }
            m_bTrainReserve = 0;
            PlaySoundEffect(SE_DECIDE);
            m_lpTrainShown = lpUnit;
            // Tells TrainingSkills to come back to this menu, since the confirmation opens the
            // same view.
            m_bTrainFromEntry = 1;
            m_nListTop2 = 0;
            cursor.PushMemory(0);
            m_nSubState = STEP_SKILLS;
            break;
        case ENTRY_BACK:
            StepBack(SE_DECIDE, STEP_MENU);
            break;
        default:
            break;
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_MENU);
        return;
    }
    DrawScene(0, 0);
    DrawStatusAt3(lpUnit);
    DrawCmdWindow(DDGetBackBuffer(), Pos(POS_TRAINING_MENU).nX, Pos(POS_TRAINING_MENU).nY, cmds, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

bool cReadyScene::TrainingCandidate(cFriend* lpAlly, cEnemy* lpEnemy)
{
    // Stored every frame before the buttons are read. At most one of the two is set, and the
    // confirmation tells an ally from an enemy by whether m_lpTrainAllyCand is null.
    m_lpTrainAllyCand = lpAlly;
    m_lpTrainEnemyCand = lpEnemy;
    m_lpTrainShown = lpAlly ? static_cast<cChara*>(lpAlly) : lpEnemy;
    if (Buttons() & SCENE_BUTTON_1) {
        // A free slot or blank entry is refused, and the step stays where it is. The false result
        // still makes the caller skip drawing for this frame.
        if (!m_lpTrainShown || m_lpTrainShown->m_nClass == 0) {
            PlaySoundEffect(SE_BUZZER);
            return false;
        }
        PlaySoundEffect(SE_DECIDE);
        GameCursor().PushMemory(0);
        m_nSubState = STEP_CONFIRM;
        return false;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, STEP_ENTRY_MENU);
        return false;
    }
    return true;
}

void cReadyScene::TrainingChooseAlly()
{
    CURSOR_CLASS& cursor = GameCursor();
    const SCREEN_POS& roster = Pos(POS_ROSTER);
    cursor.MoveGrid(Keys(), roster.nX, roster.nY, ROSTER_CELL, ROSTER_CELL, ROSTER_COLUMNS, ROSTER_COLUMNS);
    CursorSound(3);
    // Cells follow the roster in rows of 8, so the fourth cell of the third row is slot 19.
    cFriend* lpUnit = RosterUnitAt(GridIndexOfEntry(*cursor.GetCurrent()));
    if (!TrainingCandidate(lpUnit, nullptr))
        return;
    DrawScene(0, 0);
    DrawStatusAt3(lpUnit);
    DrawLeaderPanel(DDGetBackBuffer(), roster.nX, roster.nY, 0);
    DrawCursorFrame(cursor.GetCurrent()->nDrawX, cursor.GetCurrent()->nDrawY, FRAME_CURSOR_SX);
}

void cReadyScene::TrainingChooseEnemy()
{
    CURSOR_CLASS& cursor = GameCursor();
    const SCREEN_POS& pos = Pos(POS_ENEMIES);
    const int nTotal = static_cast<int>(TrainingEnemyList.size());
    // The window shrinks to a short list: 3 enemies give 3 rows, 25 give 10 rows that scroll.
    m_nListRows = std::min(nTotal, LIST_ROWS_MAX);
    cursor.MoveList(Keys(), 1, &m_nListTop, pos.nY, ROW, pos.nX, m_nListRows, nTotal, 1, nullptr);
    CursorSound(3);
    // nCellY is the position in the whole list, not in the visible part: with m_nListTop at 5, the
    // third visible row is entry 7. TrainingConfirm saves this same number.
    const int nRow = cursor.GetCurrent()->nCellY;
    cEnemy* lpEnemy = IsIndexPastEnd(nRow, TrainingEnemyList.size()) ? nullptr
                                                                      : &TrainingEnemyList[static_cast<size_t>(nRow)];
    if (!TrainingCandidate(nullptr, lpEnemy))
        return;
    DrawScene(0, 0);
    DrawStatusAt3(lpEnemy);
    DrawEnemyList(DDGetBackBuffer(), pos.nX, pos.nY, m_nListTop, m_nListRows, TrainingEnemyList);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Removes the confirmation's cursor level, so the cursor stands on the candidate again; the
// candidate's kind decides which list it returns to.
void cReadyScene::TrainingConfirmBack()
{
    GameCursor().PopMemory(1);
    m_nSubState = m_lpTrainAllyCand ? STEP_CHOOSE_ALLY : STEP_CHOOSE_ENEMY;
}

void cReadyScene::TrainingConfirm()
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& cmds = System.m_TrainingConfirmCmd;
    cursor.MoveGrid(Keys(), CONFIRM_X, CONFIRM_Y, 0, ROW, 1, cCmd::GetEnableNum(cmds));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        cTraining& rec = Record();
        const int s = m_nTrainSideEdited;
        switch (cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, cmds)) {
        case CONFIRM_ENTRY:
            // The chosen cell or row is the entry below this menu's.
            if (m_lpTrainAllyCand) {
                SetAllySide(m_TrainPair, s, m_lpTrainAllyCand);
                rec.m_bTrainEnemy[s] = 0;
                // Must be read before the pops below, which discard the entry of the chosen cell.
                rec.m_nTrainSide[s] = GridIndexOfEntry(*cursor.GetPrevious());
            } else {
                rec.m_bTrainEnemy[s] = 1;
                SetEnemySide(m_TrainPair, s, m_lpTrainEnemyCand);
                rec.m_nTrainSide[s] = cursor.GetPrevious()->nCellY;
            }
            // Three levels were pushed on the way here, by the training menu, the entry menu and
            // the candidate list; giving back all three returns the cursor to the training menu's
            // row.
            cursor.PopMemory(1);
            cursor.PopMemory(1);
            cursor.PopMemory(1);
            m_nSubState = STEP_MENU;
            break;
        case CONFIRM_SKILL:
            if (!m_lpTrainShown || !SkillList_PickForUnit(&m_nSkillList, SKILL_SCENE_TRAINING, *m_lpTrainShown)) {
                PlaySoundEffect(SE_BUZZER);
                break;
            }
            m_bTrainReserve = 0;
            // Makes button 2 in the skill view return to this confirmation instead of the entry
            // menu.
            m_bTrainFromEntry = 0;
            cursor.PushMemory(0);
            m_nListTop2 = 0;
            m_nSubState = STEP_SKILLS;
            break;
        case CONFIRM_BACK:
            TrainingConfirmBack();
            break;
        default:
            break;
        }
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        TrainingConfirmBack();
        return;
    }
    DrawScene(0, 0);
    DrawStatusAt3(m_lpTrainShown);
    DrawCmdWindow(DDGetBackBuffer(), CONFIRM_X, CONFIRM_Y, cmds, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cReadyScene::TrainingSkills()
{
    // Both ways into this step check the unit for null before entering.
    cChara& unit = *m_lpTrainShown;
    const bool bAuto = System.m_nBattleMode == AUTO_BATTLE;
    switch (SkillViewStep(unit, m_bTrainReserve, SKILL_SCENE_TRAINING)) {
    case SKILL_VIEW_BUTTON_1:
        // Only the allies' own main skill can be chosen, and only where the
        // map uses it: in automatic battles.
        if (bAuto && !m_bTrainReserve) {
            // The cast gives null for an enemy, which ends in the buzzer like a skill that
            // SetMainSkill refuses.
            cFriend* lpAlly = dynamic_cast<cFriend*>(&unit);
            if (lpAlly && SetMainSkill(*lpAlly, m_nSkillList, GameCursor().GetCurrent()->nCellY))
                PlaySoundEffect(SE_EQUIP);
            else
                PlaySoundEffect(SE_BUZZER);
        }
        return;
    case SKILL_VIEW_BUTTON_2:
        PlaySoundEffect(SE_CANCEL);
        // Drops the level pushed when the view was opened, whichever menu opened it.
        GameCursor().PopMemory(1);
        if (m_bTrainFromEntry) {
            m_bTrainFromEntry = 0;
            m_nSubState = STEP_ENTRY_MENU;
        } else {
            m_nSubState = STEP_CONFIRM;
        }
        return;
    case SKILL_VIEW_DONE:
        return;
    default:
        break;
    }
    DrawScene(0, 0);
    DrawStatusAt3(&unit);
    DrawSkillView(unit, m_bTrainReserve, SKILL_SCENE_TRAINING, bAuto ? SKILL_DIMMED_AUTO : 0, m_nTrainListCount);
}

void cReadyScene::TrainingToBattle()
{
    // The picture is drawn again on each frame of the fade; the hand-over below waits until
    // DDFadeOut reports the end.
    DrawTrainingPicture();
    DrawCursorArrow(*GameCursor().GetCurrent());
    if (!DDFadeOut(SceneFadeStep()))
        return;
    // Set before leaving, so that the kept scene continues with the fade-in when it next runs.
    // STEP_ENTRY would rebuild the lists and take the sides anew.
    m_nSubState = STEP_BACK;
    m_bTrainResumed = 0;
    // The battle uses the same cursor; this scene stays alive to take it back.
    SceneManager.m_bKeep = 1;
    SceneManager.m_nCurrentType = SceneManager.m_nNextType;
    SceneManager.m_nPrevType = SCENE_READY;
    m_TrainCursor = GameCursor();
}

void cReadyScene::TrainingBack()
{
    CURSOR_CLASS& cursor = GameCursor();
    // Only the first frame after the battle restores the cursor and requests the music; repeating
    // this during the fade would start both over each frame. The cursor has to be back before it
    // is drawn below.
    if (!m_bTrainResumed) {
        m_bTrainResumed = 1;
        cursor = m_TrainCursor;
        RequestReadyBgm();
    }
    DrawTrainingPicture();
    DrawCursorArrow(*cursor.GetCurrent());
    // The menu takes over only when the fade has finished, so buttons pressed during it are not
    // acted on here.
    if (DDFadeIn(SceneFadeStep()))
        m_nSubState = STEP_MENU;
}
