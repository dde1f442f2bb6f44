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

class cSkill;

// Results of a step of the timeline.
enum BATTLE_STEP
{
    BATTLE_STEP_NOBODY = 0,
    BATTLE_STEP_A_ACTS = 1,
    BATTLE_STEP_B_ACTS = 2,
    BATTLE_STEP_TIME_OVER = 3,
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

    // PLACEHOLDER: the battle background of m_nLand comes with the scene's
    // drawing; a terrain skill calls it after changing the land.
    void LoadBattleBack();

private:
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

// The battle scene while it exists, or null.
extern cBattleScene* lpBattleScene;

// Plans both charas' timelines from nStart on and sets *lpTotal.
void BuildActionTimeline(cBattleChara* lpAttacker, cBattleChara* lpDefender, int nStart, int* lpTotal, int nLand,
                         int bRemoveCurrent);
