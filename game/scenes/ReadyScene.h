// The battle-preparation scene: its frame, main menu, save, configuration and end of game, and the roster operations other scenes use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Cursor.h"
#include "game/core/DD.h"
#include "game/core/ScrollBack.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SkillShop.h"
#include "model/Chara.h"
#include "model/Cmd.h"

struct READY_PAID_UNIT;

// States of the preparation scene; main-menu command n leads to state n + 2.
enum READY_STATE
{
    READY_MAIN_MENU = 1,
    READY_SKILL_SETTING = 2,
    READY_STOCK = 3,
    READY_SHOP = 4,
    READY_LEADER = 5,
    READY_SCOUT = 6,
    READY_REVIVE = 7,
    READY_RELEASE = 8,
    READY_SAVE = 9,
    READY_TO_WORLD_MAP = 10,
    READY_TRAINING = 11,
    READY_CONFIG = 12,
    READY_HELP = 13,
    READY_END_GAME = 14,
    READY_FADE_OUT = 15,
};

// Main-menu commands by position.
constexpr int READY_CMD_SCOUT = 4;
constexpr int READY_CMD_REVIVE = 5;
constexpr int READY_CMD_TRAINING = 9;

// The two sides of a training match, each an ally of the roster or an
// enemy copy of the training list, or none.
struct TRAINING_PAIR
{
    cChara* lpUnit[2] = {};
    cFriend* lpAlly[2] = {};
    cEnemy* lpEnemy[2] = {};
};

// Screen positions of the preparation's windows.
constexpr int READY_POS_MENU = 0;
constexpr int READY_POS_ROSTER = 1;
constexpr int READY_POS_VALUES = 2;
constexpr int READY_POS_SAVE_LIST = 12;
constexpr int READY_SAVE_ROWS_MAX = 20;

// The layout the preparation's states share: text rows, the 8 x 8 roster
// grid, the rows a skill list shows, the skill description's place, the
// frame cursor's cell on the cursor picture and the entries of the
// position table.
namespace ready_layout {
constexpr int ROW = 16;
constexpr int ROSTER_CELL = 32;
constexpr int ROSTER_COLUMNS = 8;
constexpr int LIST_ROWS_MAX = 10;
constexpr int DESCRIPTION_X = 16;
constexpr int DESCRIPTION_Y = 208;
constexpr int FRAME_CURSOR_SX = 0;
constexpr int POS_ROSTER = READY_POS_ROSTER;
constexpr int POS_STATUS = 3;
constexpr int POS_SKILLS = 4;
constexpr int POS_SLOTS = 5;
constexpr int POS_NEXT_LIST = 6;
constexpr int POS_COMMAND = 7;
constexpr int POS_SIDE = 8;
constexpr int POS_STOCK = 10;
constexpr int POS_STOCK_NEXT = 11;
constexpr int POS_TRAINING_MENU = 13;
constexpr int POS_ENEMIES = 14;
constexpr int POS_HELP_CATEGORIES = 15;
constexpr int POS_HELP_TITLES = 16;
}  // namespace ready_layout

class cReadyScene : public cMenuScene
{
public:
    cReadyScene();
    ~cReadyScene() override;

    void Run() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;

    void StateMainMenu();
    void StateSave();
    void StateToWorldMap();
    void StateConfig();
    void StateEndGame();
    void StateSkillSetting();
    void StateStock();
    void StateShop();
    void StateLeader();
    void StateTraining();

    void DrawScene(int bShowMenu, int bShowValues);
    void DrawConfigWindow(DD_SURFACE* lpTarget, int x, int y);

    VECTOR_CLASS<cCmd> m_Cmd;
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
    cBackView m_BackView;
    // The value the configuration edits.
    int32_t m_nConfigItem = 0;
    int32_t* m_pConfigValue = nullptr;
    int32_t m_nConfigMin = 0;
    int32_t m_nConfigMax = 0;
    int32_t m_nConfigOld = 0;
    // The skill lists, the stock and the unit being arranged.
    int32_t m_nListTop2 = 0;
    int32_t m_nListRows2 = 0;
    int32_t m_nSkillList = 0;
    int32_t m_nStockListCount = 0;
    cFriend* m_lpChara = nullptr;
    VECTOR_CLASS<cAcqSkill>* m_lpSkills = nullptr;
    VECTOR_CLASS<cAcqSkill>* m_lpSkills2 = nullptr;
    VECTOR_CLASS<cHasSkill>* m_lpStock = nullptr;
    int32_t m_nNumber = 0;
    int32_t m_nReturnStep = 0;
    std::string m_strMessage;
    cSkillShop m_Shop;

    // The training match: its two sides, the side and value being edited,
    // the candidate under the cursor, the skill view and the cursor kept
    // over the battle.
    TRAINING_PAIR m_TrainPair;
    int32_t m_nTrainSideEdited = 0;
    cFriend* m_lpTrainAllyCand = nullptr;
    cEnemy* m_lpTrainEnemyCand = nullptr;
    cChara* m_lpTrainShown = nullptr;
    int32_t m_bTrainFromEntry = 0;
    int32_t m_bTrainReserve = 0;
    int32_t m_nTrainListCount = 0;
    int32_t m_nTrainItem = 0;
    int32_t* m_pTrainValue = nullptr;
    int32_t m_nTrainMax = 0;
    int32_t m_nTrainOld = 0;
    int32_t m_bTrainResumed = 0;
    CURSOR_CLASS m_TrainCursor;

    // Hiring, reviving and releasing units; the help pages.
    void StateScout();
    void StateRevive();
    void StateRelease();
    void StateHelp();

private:
    // The music of the preparation, as the scene starts it.
    void RequestReadyBgm();
    void BackToMainMenu();
    // The roster panel's steps: the cursor over the 8 x 8 cells, the unit on
    // the cell (null for a free slot); the picture under the frame cursor.
    cFriend* MoveOverRoster();
    void DrawRosterStep(const cFriend* lpUnit);
    // Plays nSound, gives back nLevels remembered cursor places and goes to step nStep.
    void StepBack(int nSound, int nStep, int nLevels = 1);
    void DrawSaveList();
    void SaveToSlot(int nSlot);
    bool StartConfigEdit(int nItem);
    void EditConfigValue();
    void DrawEndQuestion();
    void DrawStockList();
    // The steps of the skill setting.
    void SkillChooseUnit();
    void SkillExchangeUnits();
    void SkillSlots();
    void SkillMoveSlot();
    void SkillReserve();
    void SkillMoveReserve();
    void SkillCommand();
    void SkillLearnFromStock();
    void SkillLearnConfirm();
    void SkillFromReserve();
    void SkillRestore();
    void SkillSellConfirm();
    void SkillForgetConfirm();
    void SkillMessage();
    void SkillCommandPick(int nCmd);
    void SkillShowMessage(int nWord);
    void SkillRefreshLists();
    void DrawSkillFrame(int bPreview);
    void DrawReserveFrame();
    void DrawStockFrame();
    void SkillLearn(int nSkill, int nLevels);
    // The second pick of an exchange in the list at position nPos: false when
    // the step is over for this frame (exchanged, refused or cancelled).
    bool SkillExchangeStep(int nPos, int nTotal, int nBackStep, const std::function<int(int, int)>& swap);
    // The steps of the training match.
    void TrainingEnter();
    void TrainingMenu();
    void TrainingStart();
    void TrainingEditValue();
    void TrainingEntryMenu();
    // The candidate under the cursor (an ally or an enemy) is shown; button 1
    // takes it to the confirmation, button 2 goes back: false then.
    bool TrainingCandidate(cFriend* lpAlly, cEnemy* lpEnemy);
    void TrainingChooseAlly();
    void TrainingChooseEnemy();
    void TrainingConfirm();
    void TrainingConfirmBack();
    void TrainingSkills();
    void TrainingToBattle();
    void TrainingBack();
    void DrawTrainingPicture();
    // The steps shared by hiring and reviving, and those of the help pages.
    void RunPaidUnitState(const READY_PAID_UNIT& kind);
    void PaidUnitList(const READY_PAID_UNIT& kind);
    void PaidUnitConfirm(const READY_PAID_UNIT& kind);
    void PaidUnitSkills(const READY_PAID_UNIT& kind);
    void DrawPaidUnit(const READY_PAID_UNIT& kind);
    void ReleaseRoster();
    void ReleaseConfirm();
    void HelpCategories();
    void HelpTitles();
    void HelpPages();
    // A unit's skills to look at (hiring, reviving, training): button 3
    // switches the list outside the reserve, button 4 toggles the reserve.
    int SkillViewStep(cChara& unit, int32_t& bReserve, int nScene);
    void DrawSkillView(cChara& unit, int bReserve, int nScene, int nDimmed, int nListCount);
};

// What SkillViewStep leaves to its caller.
enum SKILL_VIEW_ANSWER
{
    SKILL_VIEW_SHOW = 0,      // nothing pressed: draw the view
    SKILL_VIEW_BUTTON_1 = 1,
    SKILL_VIEW_BUTTON_2 = 2,
    SKILL_VIEW_DONE = 3,      // the reserve was toggled: nothing more this frame
};

// The enemies that can be fought in training (set-up copies of the enemy
// records) and the lands to fight on (-1, a random land, first), rebuilt
// each time the training opens; the battle reads them through the set-up.
extern VECTOR_CLASS<cEnemy> TrainingEnemyList;
extern VECTOR_CLASS<int32_t> TrainingLandList;
// The training menu at its place with the land and the wins beside their commands.
void DrawTrainingMenu(DD_SURFACE* lpTarget, const VECTOR_CLASS<int32_t>& vecLands);
// The portraits and names of the two sides.
void DrawEntryPair(DD_SURFACE* lpTarget, const TRAINING_PAIR& pair);
// Names of enemies nTop to nTop + nRows - 1 in a 256-pixel window at (x, y).
void DrawEnemyList(DD_SURFACE* lpTarget, int x, int y, int nTop, int nRows, const VECTOR_CLASS<cEnemy>& vecEnemies);

// The roster panel: all 64 slots, 8 to a row, in a 256 x 256 window.
void DrawLeaderPanel(DD_SURFACE* lpTarget, int x, int y, int nOption);
// The party values whose display flag is set, on one line in a window.
void DrawPartyValues(DD_SURFACE* lpTarget, int x, int y);
// The text of that line.
std::string PartyValuesText();

// The roster unit at an entry of the 8-column roster grid; null for a free slot.
cFriend* GetRosterUnitAtCursor(const CURSOR_ENTRY& entry);
// The first occupied roster unit not yet placed that was made from ally record nId.
cFriend* FindUnplacedUnitById(int nId);
// Index of the first occupied roster unit that is the leader; -1 when none.
int FindLeaderIndex();
// Exchanges the three values of two stock entries, which keep their places.
cHasSkill& SwapHasSkill(cHasSkill& a, cHasSkill& b);
// Exchanges the whole records of two roster entries.
void SwapRosterUnits(cFriend& a, cFriend& b);
