// The battle scene's rules: the current action's forecast and execution per skill kind, turns, and the action timeline's stepping, rebuilding and time shifts.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Cursor.h"
#include "game/battle/BattleCalc.h"
#include "game/battle/BattleChara.h"
#include "game/core/GameRecords.h"
#include "game/core/Scene.h"
#include "game/core/ScrollBack.h"
#include "model/AnimPlayer.h"
#include "model/BattleAI.h"

class cSkill;

// Results of a step of the timeline.
enum BATTLE_STEP
{
    BATTLE_STEP_NOBODY = 0,
    BATTLE_STEP_A_ACTS = 1,
    BATTLE_STEP_B_ACTS = 2,
    BATTLE_STEP_TIME_OVER = 3,
};

// States of the battle scene.
enum BATTLE_STATE
{
    BATTLE_STATE_FADE_IN = 0,
    BATTLE_STATE_STEP = 1,
    BATTLE_STATE_COMMAND = 2,
    BATTLE_STATE_ATTACK = 3,      // 3 + command: attack, skill, quick, stock
    BATTLE_STATE_SKILL = 4,
    BATTLE_STATE_QUICK = 5,
    BATTLE_STATE_STOCK = 6,
    BATTLE_STATE_CHOOSE = 7,
    BATTLE_STATE_ANNOUNCE = 8,
    BATTLE_STATE_EFFECT = 9,
    BATTLE_STATE_NUMBERS = 10,
    BATTLE_STATE_PARAM_MESSAGES = 11,
    BATTLE_STATE_DEFEAT = 12,
    BATTLE_STATE_AFTER_ACTION = 13,
    BATTLE_STATE_END = 14,
    BATTLE_STATE_FADE_OUT = 15,
};

// Elements of BattlePos.
enum BATTLE_POS
{
    BATTLE_POS_FIGURE_A = 1,
    BATTLE_POS_FIGURE_B = 2,
    BATTLE_POS_MENU_A = 3,
    BATTLE_POS_MENU_B = 4,
    BATTLE_POS_SKILL_LIST = 5,
    BATTLE_POS_SKILL_LIST2 = 6,
    BATTLE_POS_STOCK_LIST = 7,
    BATTLE_POS_STOCK_LIST2 = 8,
    BATTLE_POS_TIMELINE = 9,
    BATTLE_POS_LAND_INFO = 10,
    BATTLE_POS_FORECAST = 11,
};

// Texts shown one after the other, with the one being shown.
struct cBattleMsgList
{
    VECTOR_CLASS<std::string> m_vecText;
    int32_t m_nCurrent = 0;

    void Clear()
    {
        m_vecText.clear();
        m_nCurrent = 0;
    }
};

// The effect of the current action: its player and where and how it is drawn.
struct BATTLE_EFFECT
{
    ANIM_PLAYER_CLASS m_Player;
    double m_dX = 0.0;           // top-left corner
    double m_dY = 0.0;
    double m_dStepX = 0.0;       // per-frame motion of a moving step
    double m_dStepY = 0.0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nDrawWidth = 64;   // -64 draws the cells mirrored
    int32_t m_nSrcWidth = 64;
    int32_t m_nPattern = 0;      // effect animation
    int32_t m_bMirror = 0;       // its motion mirrored
    int16_t m_nHue = 0;
    int16_t m_nSaturation = 0;
    int16_t m_nValue = 0;
    uint8_t m_byAlpha = 0;
    double m_dScale = 1.0;
    int32_t m_nEffect = 0;       // effect number: sheet and row
    double m_dOffsetX = 0.0;     // motion so far
    double m_dOffsetY = 0.0;
};

class cBattleScene : public cScene
{
public:
    // Execution handler of a skill kind: 1 the skill took effect, 0 it failed.
    typedef int (cBattleScene::*EXEC_HANDLER)(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpAffected);

    cBattleChara m_CharaA;
    cBattleChara m_CharaB;
    cBattleChara* m_lpAttacker = nullptr;
    cBattleChara* m_lpDefender = nullptr;
    cBattleChara* m_lpActor = nullptr;
    cBattleChara* m_lpOpponent = nullptr;
    int32_t m_nTick = 0;
    int32_t m_nTotalTicks = 0;
    int32_t m_bActA = 0;                 // chara A acts
    int32_t m_nLand = 0;
    int32_t m_nActKind = 0;              // BATTLE_ACT_KIND
    int32_t m_bQuickMenu = 0;
    int32_t m_nSkillList = 0;
    int32_t m_nSkill = 0;
    cAcqSkill* m_lpAcqSkill = nullptr;   // learned entry that pays the cost, or null
    cHasSkill* m_lpStock = nullptr;      // stock entry that pays, or null
    int32_t m_nReserved = 0;
    cBattleCalc m_Calc;
    cBattleMsgList m_ParamMsgs;
    EXEC_HANDLER m_ExecTable[BATTLE_SKILL_KINDS] = {};
    // The attacker acted on the current tick: the defender waits for the next.
    int32_t m_bAttackerActedTick = 0;
    int32_t m_nBarBlink = 0;             // frames of the current-tick marker's blink

    cBattleScene();
    ~cBattleScene() override;

    // The current action into m_Calc and its forecast.
    void PrepareCalc();
    // Performs the current action of the chara whose turn it is.
    void ExecuteAction();
    void ExecuteNormalAttack(cBattleChara* lpActor, cBattleChara* lpTarget);
    void ExecuteSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);

    // Execution handlers by skill kind.
    int ExecAttackSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpAffected);
    int ExecValueSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpAffected);
    int ExecReductionSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpAffected);
    int ExecTimeSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpAffected);
    int ExecLandSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpAffected);

    // A chara's turn begins: no quick command used, no damage reduction,
    // the parameter-change texts cleared, one turn more.
    void BeginTurn(cBattleChara* lpChara);

    // The timeline planned again from the current tick.
    void RebuildTimeline(int bRemoveCurrent);
    // One step of the battle time: BATTLE_STEP.
    int StepTick();
    // The chara that acts on the current tick, its slot consumed.
    int CheckActor();
    // Moves the current tick by the actor's own slots.
    void ShiftTime(int nAmount, cBattleChara* lpActor);
    // The timeline bar with both charas' slots and the blinking current
    // tick, when the settings show the action order.
    void DrawTimelineBar(int x, int y);

    // Text of a parameter change of the affected chara.
    void AddParamMessage(cBattleChara* lpTarget, int nParam, int nChange);

    // --- Action choice: battle AI, main skill, the usability tests the
    // command lists share with it, the target cursor and the forecast window.

    // The action of a chara the program drives: its battle AI in manual
    // mode (a quick rule first, once per turn), its main skill in automatic
    // mode; otherwise a normal attack (manual) or no action (automatic).
    void ChooseAction(cBattleChara* lpChara, cBattleChara* lpOpponent);
    // Draws one of the usable rules of the highest priority level, weighted
    // by priority value, and stores it as the action; 1 when one was chosen.
    int ChooseAIRule(cBattleChara* lpChara, cBattleChara* lpOpponent, int bQuick);
    // 1 when every condition holds; subject 0 names the chara that uses the
    // AI, subject 1 its opponent.
    int CheckAIConditions(cBattleChara* lpChara, const VECTOR_CLASS<cBattleAICond>& vecCond,
                          cBattleChara* lpOpponent);
    // Kept for the AI to veto a rule; every rule applies.
    int IsRuleApplicable(cBattleChara* lpChara, const cAcqSkill* lpEntry, cBattleChara* lpOpponent);
    // A skill or quick action whose skill is offered by the quick command.
    int IsQuickSkill(int nAction, int nSkillList, int nSkill);
    // The entry's skill is offered by the skill (or quick) command and can be paid now.
    int IsSkillUsable(cBattleChara* lpChara, const cAcqSkill* lpEntry, int bQuick);
    // The stock entry may be used by the stock command of this chara.
    int IsStockUsable(cBattleChara* lpChara, const cHasSkill* lpEntry);
    // Puts the cursor's current entry over what the action lands on; 0 (the
    // cursor unchanged) when the action lands nowhere.
    int PlaceTargetCursor(CURSOR_CLASS& cursor, cBattleChara* lpActor, int nActKind, int nSkillList, int nSkill,
                          cBattleChara* lpOpponent);
    // The computed action's name, hit, critical and value, when the
    // settings show the forecast window.
    void DrawForecastPanel();

    // The battle background of m_nLand; a terrain skill calls it after
    // changing the land.
    void LoadBattleBack();

    // ---- Scene: life cycle, states, drawing and results ----
    int32_t m_nSubState = 0;
    cBackView m_BackView;
    VECTOR_CLASS<cAcqSkill>* m_lpSkillEntries = nullptr;   // list shown by the skill command
    VECTOR_CLASS<cHasSkill>* m_lpStockEntries = nullptr;   // list shown by the stock command
    BATTLE_EFFECT m_Effect;
    int16_t m_nSound = 0;                // database sound of the current action
    cBattleMsgList m_ResultMsgs;
    int32_t m_bTrainingEnd = 0;
    int32_t m_nCounter = 0;              // frames of the current state
    int32_t m_bSoundPlayed = 0;          // the action's sound (or the numbers' sound) was played
    int32_t m_nBadgeFrame = 0;           // the skip key's help line blinks with it
    int32_t m_nSkillTop = 0;             // first row shown of the skill or stock list
    int32_t m_nSkillRow = 0;             // cursor row in it
    // Layout of this battle (automatic mode may move it down).
    POINT m_ptFigureA = {};
    POINT m_ptFigureB = {};
    POINT m_ptLandInfo = {};

    void Run() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;

    void DrawFrame();
    void DrawStatusPanel(cBattleChara* lpChara, int x, int y);
    void DrawChara(cBattleChara* lpChara);
    void DrawResultMessage();
    void DrawSkillWindow(cBattleChara* lpChara, int x, int y, int nList, int nFirst, int nRows, int bQuick);
    // The next shown list after nCurrent in the chara's own skill window: the
    // battle's copy of its learned skills, with this battle's uses and SP.
    void ShowNextSkillListWindow_Battle(cBattleChara* lpChara, int x, int y, int nCurrent, int nScene, int bQuick);

    void StateStep();
    void StateCommand();
    void StateAttackTarget();
    void StateSkill();
    void StateStock();
    void StateChoose();
    void StateAnnounce();
    void StateEffect();
    void StateNumbers();
    void StateParamMessages();
    void StateDefeat();
    void StateAfterAction();
    void StateEnd();

    // Regeneration, wins, experience, reward and level texts into m_ResultMsgs.
    void BuildResults(cBattleMsgList* lpList);
    void StartEffect(cBattleChara* lpActor, int nActKind, int nList, int nSkill, cBattleChara* lpOpponent);
    void StartMotion(cBattleChara* lpChara, int nPattern);
    // One frame of the effect: 1 once it has ended.
    int StepEffect();
    void PlaySkillSound();
    // The digits of the chara's number into the work area; 1 when it shows one.
    int PrepareNumber(cBattleChara* lpChara);
    // One frame of both numbers: 1 once they have ended.
    int DrawNumbers();
    void DrawParamMessage();

private:
    void SetState(int nState);
    // In a training battle the skip key ends the training: true when pressed.
    bool TrainingSkipped();
    POINT CommandMenuPoint() const;
    void DrawTargetCursor();
    // The skill or stock list of states 4 to 6.
    int ListScene() const;
    int ListRowCount() const;
    bool OpenList();
    void MoveListCursor();
    void RememberListPosition();
    void DrawList();
    bool ChooseListEntry();
    // The results written back and the next scene chosen.
    void FinishBattle();
    void BuildTrainingResults(cBattleMsgList* lpList);
    void BuildAllyResults(cBattleMsgList* lpList);
    const cEdBack* LandBack() const;
    void DrawTrainingMarks();
    // One frame of a chara's motion offsets.
    void StepMotion(cBattleChara* lpChara);

    cBattleChara* ActorOfTurn() { return m_bActA ? &m_CharaA : &m_CharaB; }
    cBattleChara* OtherOfTurn() { return m_bActA ? &m_CharaB : &m_CharaA; }
    // One chara's gauge full: its slot consumed; 1 for A, 2 for B.
    int ActNow(cBattleChara* lpChara);
    // A hit of a value or reduction skill: healing below 0, otherwise hit
    // points down to no less than 1.
    void ApplyValue(cBattleChara* lpAffected, int nValue);
    // The miss of an action on the affected chara: the number 0 shown.
    static void ShowMiss(cBattleChara* lpAffected);
};

// After the fight a standing chara regains HP and SP from its equipment, its
// main skill in automatic mode and the land.
void RegenerateAfterBattle(cBattleChara& chara, int nLand);
// The lines of a manual battle's status panel.
std::string StatusPanelText(const cBattleChara& chara);

// The pictures a battle loads and releases: background sheet, time bar,
// work area of effects and numbers, digits.
constexpr int BATTLE_SURFACE_COUNT = 4;
extern const int BattleSurfaceList[BATTLE_SURFACE_COUNT];

// The test commands that act on a battle (F6 full recovery, F7 HP 1 of the
// first fighter).
void InstallBattleCommands();

// The battle scene while it exists, or null.
extern cBattleScene* lpBattleScene;

// Plans both charas' timelines from nStart on and sets *lpTotal.
void BuildActionTimeline(cBattleChara* lpAttacker, cBattleChara* lpDefender, int nStart, int* lpTotal, int nLand,
                         int bRemoveCurrent);
