// The battle scene's rules: forecast and execution of the current action, turns, and the stepping of the action timeline.
#include "game/battle/BattleScene.h"

#include <climits>
#include <cstdlib>

#include "foundation/Log.h"
#include "game/battle/BattleMath.h"
#include "game/battle/SkillEntry.h"
#include "game/core/DD.h"
#include "game/core/GameUtil.h"
#include "game/core/GameWindow.h"
#include "game/core/Sound.h"
#include "game/scenes/Party.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

// Runs the rules of a battle between two charas. StepTick moves the time on until CheckActor finds
// a full gauge, and ActNow then sets m_bActA, from which the actor and its target are derived.
// ExecuteAction has PrepareCalc fill m_Calc for the chosen action, rolls hit and critical from it
// and applies the outcome through a handler per skill kind. Time and terrain skills act back on
// the timeline, which is then planned again from the current tick. This pointer lets plain
// functions, such as the test commands and the parameter-change sink, reach the running scene.
cBattleScene* lpBattleScene = nullptr;

namespace {

// System sound of a critical hit of an attack skill.
constexpr int SOUND_CRITICAL = 15;
// The gauge m_nActionValue at which a chara may act.
constexpr int ACTION_FULL = 1000;

// The timeline bar and its 4 x 32 markers on the battle-system image.
constexpr int BAR_WIDTH = 500;
constexpr int BAR_HEIGHT = 32;
constexpr int MARKER_WIDTH = 4;
constexpr int MARKER_NOW_X = 512;   // + 0 or + 4 while blinking
constexpr int MARKER_A_X = 528;     // open; used + 8
constexpr int MARKER_B_X = 544;
constexpr int MARKER_USED_SHIFT = 8;
constexpr double BLINK_ON_FRAMES = 20.0;
constexpr double BLINK_CYCLE_FRAMES = 40.0;

bool IsSimpleMode()
{
    return System.m_nTurnMode == 1;
}

// F6 and F7 of a test play act on the battle's first fighter.
void RecoverFirstFighter()
{
    if (lpBattleScene)
        lpBattleScene->m_CharaA.FullRecover();
}

void FirstFighterHpOne()
{
    if (lpBattleScene)
        lpBattleScene->m_CharaA.m_Param[PARAM_HP].m_nCurrent = 1;
}

// ParamChangeSink takes a plain function, so this one passes the change on to the scene that
// exists at the time.
void ForwardParamChange(cBattleChara* lpTarget, int nParam, int nChange)
{
    if (lpBattleScene)
        lpBattleScene->AddParamMessage(lpTarget, nParam, nChange);
}

}  // namespace

// Both charas must exist, since their views are taken without a test.
void BuildActionTimeline(cBattleChara* lpAttacker, cBattleChara* lpDefender, int nStart, int* lpTotal, int nLand,
                         int bRemoveCurrent)
{
    TIMELINE_CHARA attacker = lpAttacker->TimelineView();
    TIMELINE_CHARA defender = lpDefender->TimelineView();
    PlanTimeline(attacker, defender, nStart, lpTotal, nLand, bRemoveCurrent);
}

const int BattleSurfaceList[BATTLE_SURFACE_COUNT] = {SD_BACK_BATTLE, SD_TIME, SD_BATTLE_WORK, SD_NUMBER};

// The hooks may stay installed outside a battle, because both functions do nothing while
// lpBattleScene is null.
void InstallBattleCommands()
{
    TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    hooks.pfnBattleRecover = &RecoverFirstFighter;
    hooks.pfnBattleHpOne = &FirstFighterHpOne;
}

cBattleScene::cBattleScene()
{
    // The order must match BATTLE_STATE from BATTLE_STATE_STEP (1) to BATTLE_STATE_END (14).
    // StateSkill stands twice because the skill and quick commands share it; fading in and out
    // have their own overrides.
    SetStates({SceneState(&cBattleScene::StateStep), SceneState(&cBattleScene::StateCommand),
               SceneState(&cBattleScene::StateAttackTarget), SceneState(&cBattleScene::StateSkill),
               SceneState(&cBattleScene::StateSkill), SceneState(&cBattleScene::StateStock),
               SceneState(&cBattleScene::StateChoose), SceneState(&cBattleScene::StateAnnounce),
               SceneState(&cBattleScene::StateEffect), SceneState(&cBattleScene::StateNumbers),
               SceneState(&cBattleScene::StateParamMessages), SceneState(&cBattleScene::StateDefeat),
               SceneState(&cBattleScene::StateAfterAction), SceneState(&cBattleScene::StateEnd)});
    m_nState = -1;
    m_nSubState = 0;
    m_bTrainingEnd = 0;
    // ExecuteSkill calls through this table without a null test, so each kind below
    // BATTLE_SKILL_KINDS needs a handler here.
    m_ExecTable[SKILL_KIND_PHYSICAL] = &cBattleScene::ExecAttackSkill;
    m_ExecTable[SKILL_KIND_MAGIC] = &cBattleScene::ExecAttackSkill;
    m_ExecTable[SKILL_KIND_RECOVERY] = &cBattleScene::ExecValueSkill;
    m_ExecTable[SKILL_KIND_GUARD] = &cBattleScene::ExecReductionSkill;
    m_ExecTable[SKILL_KIND_TIME] = &cBattleScene::ExecTimeSkill;
    m_ExecTable[SKILL_KIND_SUPPORT] = &cBattleScene::ExecValueSkill;
    m_ExecTable[SKILL_KIND_TERRAIN] = &cBattleScene::ExecLandSkill;
    lpBattleScene = this;
    ParamChangeSink = &ForwardParamChange;
}

cBattleScene::~cBattleScene()
{
    for (int nSurface : BattleSurfaceList)
        DDReleaseSurface(&FixedSurfaces[nSurface]);
    // Only the registered scene clears the pointer and the sink. If another scene has been created
    // in the meantime, its registration survives.
    if (lpBattleScene == this) {
        lpBattleScene = nullptr;
        ParamChangeSink = nullptr;
    }
}

// ---------------------------------------------------------------------------
// The current action
// ---------------------------------------------------------------------------

void cBattleScene::PrepareCalc()
{
    // Actor and target follow from m_bActA, so the turn and the action fields must be set before
    // this call.
    m_Calc.Setup(&m_CharaA, &m_CharaB, ActorOfTurn(), OtherOfTurn(), m_nLand, m_nActKind, m_bQuickMenu,
                 m_nSkillList, m_nSkill, 0, 0);
}

void cBattleScene::ExecuteAction()
{
    cBattleChara* lpActor = ActorOfTurn();
    cBattleChara* lpTarget = OtherOfTurn();
    // Other action kinds do nothing, and neither does a skill that FindSkill does not find; no
    // cost is paid then.
    if (m_nActKind == BATTLE_ACT_ATTACK) {
        ExecuteNormalAttack(lpActor, lpTarget);
    } else if (m_nActKind >= BATTLE_ACT_SKILL && m_nActKind <= BATTLE_ACT_STOCK) {
        if (const cSkill* lpSkill = FindSkill(m_nSkillList, m_nSkill))
            ExecuteSkill(lpActor, *lpSkill, lpTarget);
    }
}

void cBattleScene::ShowMiss(cBattleChara* lpAffected)
{
    // Null when the action lands on neither single chara; there is no figure to show the 0 over.
    if (!lpAffected)
        return;
    lpAffected->m_Number.m_bShow = 1;
    lpAffected->m_Number.m_nValue = 0;
    lpAffected->m_Number.m_nResult = BATTLE_RESULT_MISS;
}

void cBattleScene::ExecuteNormalAttack(cBattleChara* lpActor, cBattleChara* lpTarget)
{
    // Calculated anew right before the rolls, so that they use the present state of both charas
    // and the land.
    PrepareCalc();
    lpActor->m_nCompatiType = m_Calc.m_nCompatType;
    if (!RandPercent(m_Calc.m_nHit)) {
        ShowMiss(lpTarget);
        return;
    }
    int nValue = m_Calc.m_nValue;
    if (RandPercent(m_Calc.m_nCritical)) {
        lpTarget->m_bCriticalMark = 1;
        // A critical doubles the forecast value: 40 becomes 80.
        nValue *= 2;
        lpTarget->m_Number.m_nResult = BATTLE_RESULT_CRITICAL;
    } else {
        lpTarget->m_Number.m_nResult = BATTLE_RESULT_HIT;
    }
    lpTarget->ApplyDamage(nValue);
}

void cBattleScene::ExecuteSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget)
{
    const int nSide = GetTargetSide(*lpActor, m_nActKind, m_nSkillList, m_nSkill);
    PrepareCalc();
    lpActor->m_nCompatiType = m_Calc.m_nCompatType;
    int r = 0;
    if (nSide >= 0 && nSide <= 3 && skill.m_nKind >= 0 && skill.m_nKind < BATTLE_SKILL_KINDS) {
        // Side 0 is chara A and side 1 chara B. Sides 2 and 3 reach the handler with a null
        // target, which the time and terrain handlers ignore and the others treat as a miss.
        cBattleChara* lpAffected = nSide == 0 ? &m_CharaA : nSide == 1 ? &m_CharaB : nullptr;
        r = (this->*m_ExecTable[skill.m_nKind])(lpActor, skill, lpAffected);
    }
    // A handler's 0 means failure. It is free only when the settings say so; otherwise a miss
    // costs as much as a hit.
    if (m_nActKind == BATTLE_ACT_ATTACK || (r == 0 && System.m_bMissCostsNothing))
        return;
    // A learned entry comes before a stock entry: the first is paid from the actor's SP, the
    // second from the party's stock.
    if (m_lpAcqSkill)
        cSkillEntry(*m_lpAcqSkill).PayCost(lpActor->m_Param[PARAM_SP]);
    else if (m_lpStock)
        cSkillEntry(*m_lpStock).ConsumeStock(CurrentParty().m_vecStock);
    else
        ECSP("Err リソースの消費に失敗！ m_lpAcqSkillがNULL…");
}

// ---------------------------------------------------------------------------
// Execution handlers
// ---------------------------------------------------------------------------

int cBattleScene::ExecAttackSkill(cBattleChara* /*lpActor*/, const cSkill& skill, cBattleChara* lpAffected)
{
    // An attack aimed at nobody hits nobody.
    if (!lpAffected || !RandPercent(m_Calc.m_nHit)) {
        ShowMiss(lpAffected);
        return 0;
    }
    int nValue = m_Calc.m_nValue;
    if (RandPercent(m_Calc.m_nCritical)) {
        PlaySoundEffect(SOUND_CRITICAL);
        nValue *= 2;
        lpAffected->m_Number.m_nResult = BATTLE_RESULT_CRITICAL;
    } else {
        lpAffected->m_Number.m_nResult = BATTLE_RESULT_HIT;
    }
    lpAffected->ApplyDamage(nValue);
    // Sub effects follow only a hit, after the damage.
    m_Calc.ApplySubEffects(skill, lpAffected);
    return 1;
}

// The sign chooses the effect: below 0 heals, above 0 takes HP, and 0 changes and shows nothing.
void cBattleScene::ApplyValue(cBattleChara* lpAffected, int nValue)
{
    if (nValue < 0) {
        lpAffected->ApplyHeal(nValue);
        lpAffected->m_Number.m_nResult = BATTLE_RESULT_HEAL;
    } else if (nValue > 0) {
        cParam& hp = lpAffected->m_Param[PARAM_HP];
        int nChange = 0;
        // HP stop at 1, so this path cannot defeat. With 30 HP and a value of 50 the change is
        // -29, and the number shown is the 29 points really lost.
        AddClampDelta(&hp.m_nCurrent, -nValue, 1, hp.m_nValue, &nChange);
        lpAffected->m_Number.m_nResult = BATTLE_RESULT_HIT;
        lpAffected->m_Number.m_nValue = -nChange;
        lpAffected->m_Number.m_bShow = 1;
    }
}

int cBattleScene::ExecValueSkill(cBattleChara* /*lpActor*/, const cSkill& skill, cBattleChara* lpAffected)
{
    if (!lpAffected || !RandPercent(m_Calc.m_nHit)) {
        ShowMiss(lpAffected);
        return 0;
    }
    int nValue = m_Calc.m_nValue;
    // The doubling is not marked as a critical, since ApplyValue sets the result to a heal or a
    // plain hit.
    if (RandPercent(m_Calc.m_nCritical))
        nValue *= 2;
    ApplyValue(lpAffected, nValue);
    m_Calc.ApplySubEffects(skill, lpAffected);
    return 1;
}

int cBattleScene::ExecReductionSkill(cBattleChara* /*lpActor*/, const cSkill& skill, cBattleChara* lpAffected)
{
    if (!lpAffected || !RandPercent(m_Calc.m_nHit)) {
        ShowMiss(lpAffected);
        return 0;
    }
    // A critical doubles only the guard amount, not the guard rate or the HP value.
    const int nAmount = RandPercent(m_Calc.m_nCritical) ? 2 * skill.m_nEffectValue : skill.m_nEffectValue;
    lpAffected->m_bGuard = 1;
    AddClampInt(&lpAffected->m_nGuardAmount, nAmount, INT_MIN, INT_MAX);
    // The rate starts a turn at 100 and takes the skill's distance from 100. A damage rate of 70
    // brings it to 70, and a second use in the same turn to 40.
    AddClampInt(&lpAffected->m_nGuardRate, skill.m_nDamageRate - 100, INT_MIN, INT_MAX);
    ApplyValue(lpAffected, m_Calc.m_nValue);
    m_Calc.ApplySubEffects(skill, lpAffected);
    return 1;
}

int cBattleScene::ExecTimeSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* /*lpAffected*/)
{
    // Simple mode plans once; time cannot move in it.
    if (IsSimpleMode() || !RandPercent(m_Calc.m_nHit))
        return 0;
    ShiftTime(skill.m_nEffectValue, lpActor);
    // Lets the actor use the quick command again after the shift.
    lpActor->m_bQuickUsed = 0;
    // A quick action leaves the gauge alone. Another action adds a full 1000, the threshold
    // CheckActor tests, and has the timeline planned with the current slot removed.
    if (m_nActKind == BATTLE_ACT_QUICK) {
        RebuildTimeline(0);
    } else {
        AddClampInt(&lpActor->m_nActionValue, ACTION_FULL, INT_MIN, INT_MAX);
        RebuildTimeline(1);
    }
    return 1;
}

int cBattleScene::ExecLandSkill(cBattleChara* /*lpActor*/, const cSkill& skill, cBattleChara* /*lpAffected*/)
{
    if (!RandPercent(m_Calc.m_nHit))
        return 0;
    // The effect value counts lands from 1, so 3 means index 2.
    const int nNewLand = skill.m_nEffectValue - 1;
    // An index outside the table leaves the land as it is but still counts as success, so the cost
    // is paid.
    if (IsIndexPastEnd(nNewLand, LandTable.size()))
        return 1;
    // Copied before m_nLand changes, because ApplyLandEffect is given the old land along with the
    // new one.
    const cLand old = LandTable.At(static_cast<size_t>(m_nLand));
    m_nLand = nNewLand;
    LoadBattleBack();
    m_CharaA.ApplyLandEffect(nNewLand, &old);
    m_CharaB.ApplyLandEffect(nNewLand, &old);
    // Simple mode keeps its single plan.
    if (!IsSimpleMode())
        RebuildTimeline(0);
    return 1;
}

// ---------------------------------------------------------------------------
// Turns and parameter texts
// ---------------------------------------------------------------------------

void cBattleScene::BeginTurn(cBattleChara* lpChara)
{
    // A guard taken in one turn therefore lasts until the same chara's next turn begins.
    lpChara->m_bQuickUsed = 0;
    lpChara->m_bGuard = 0;
    lpChara->m_nGuardAmount = 0;
    // 100 is the neutral rate, to which ExecReductionSkill adds its difference.
    lpChara->m_nGuardRate = 100;
    m_ParamMsgs.Clear();
    ++lpChara->m_nTurn;
}

void cBattleScene::AddParamMessage(cBattleChara* /*lpTarget*/, int nParam, int nChange)
{
    const std::string& strName = System.m_vecParamInfo.At(static_cast<size_t>(nParam)).m_szName;
    std::string strText;
    // The minus sign is part of the text, so a change of -5 reads "- 5". The value is widened
    // before it is negated, as the lowest int has no positive counterpart.
    if (nChange >= 0)
        FormatString(strText, "%s + %d", strName.c_str(), nChange);
    else
        FormatString(strText, "%s - %lld", strName.c_str(), -static_cast<long long>(nChange));
    m_ParamMsgs.m_vecText.push_back(strText);
}

// ---------------------------------------------------------------------------
// Timeline
// ---------------------------------------------------------------------------

void cBattleScene::RebuildTimeline(int bRemoveCurrent)
{
    BuildActionTimeline(m_lpAttacker, m_lpDefender, m_nTick, &m_nTotalTicks, m_nLand, bRemoveCurrent);
}

int cBattleScene::ActNow(cBattleChara* lpChara)
{
    ConsumeSlot(&lpChara->m_nActionValue, lpChara->m_vecActTime, m_nTick, &lpChara->m_bActed);
    // Set by side, not by role: chara A may be the attacker or the defender.
    m_bActA = lpChara->m_nSide == 0 ? 1 : 0;
    return m_bActA ? BATTLE_STEP_A_ACTS : BATTLE_STEP_B_ACTS;
}

// The attacker goes first on a tick. If both gauges are full, it acts and sets the flag; the next
// call passes over the defender, returns nobody and clears the flag, so the defender can act once
// the tick has moved on. An attacker whose gauge is still full acts again before that.
int cBattleScene::CheckActor()
{
    if (m_lpAttacker->m_nActionValue >= ACTION_FULL) {
        m_bAttackerActedTick = 1;
        return ActNow(m_lpAttacker);
    }
    if (m_lpDefender->m_nActionValue >= ACTION_FULL && !m_bAttackerActedTick)
        return ActNow(m_lpDefender);
    m_bAttackerActedTick = 0;
    return BATTLE_STEP_NOBODY;
}

int cBattleScene::StepTick()
{
    if (m_nTick >= m_nTotalTicks)
        return BATTLE_STEP_TIME_OVER;
    // Anyone still full on the current tick acts before the time moves.
    const int r = CheckActor();
    if (r != BATTLE_STEP_NOBODY)
        return r;
    // The last tick only ends the battle: with 100 ticks, the step from 99 to 100 returns time
    // over and nobody acts on it.
    if (++m_nTick >= m_nTotalTicks)
        return BATTLE_STEP_TIME_OVER;
    // In simple mode gauges do not grow. An unused slot planned for this tick fills its owner's
    // gauge at once.
    if (IsSimpleMode()) {
        for (cBattleChara* lpChara : {m_lpAttacker, m_lpDefender})
            for (const cActTimeInfo& slot : lpChara->m_vecActTime)
                if (slot.m_nTick == m_nTick && !slot.m_bUsed) {
                    lpChara->m_nActionValue = ACTION_FULL;
                    break;
                }
    } else {
        // Each gauge grows by the chara's speed in relation to the other's current agility, so a
        // change of agility shows from the next tick.
        const int nAttackerAgility = m_lpAttacker->m_Param[PARAM_AGILITY].m_nCurrent;
        const int nDefenderAgility = m_lpDefender->m_Param[PARAM_AGILITY].m_nCurrent;
        AddClampInt(&m_lpAttacker->m_nActionValue, m_lpAttacker->SpeedRatio(nDefenderAgility), INT_MIN, INT_MAX);
        // With this setting the defender's gauge stands still until the attacker's m_bActed is
        // set.
        if (!(System.m_bDefenderWaits && !m_lpAttacker->m_bActed))
            AddClampInt(&m_lpDefender->m_nActionValue, m_lpDefender->SpeedRatio(nAttackerAgility), INT_MIN,
                        INT_MAX);
    }
    return CheckActor();
}

void cBattleScene::ShiftTime(int nAmount, cBattleChara* lpActor)
{
    // m_nTick itself is moved, so the next StepTick goes on from the shifted tick.
    ShiftTimeline(lpActor->m_vecActTime, m_lpAttacker->m_vecActTime, m_lpDefender->m_vecActTime, &m_nTick,
                  m_nTotalTicks, nAmount);
}

void cBattleScene::DrawTimelineBar(int x, int y)
{
    if (!System.m_bShowActOrder)
        return;
    DD_SURFACE* lpDest = DDGetBackBuffer();
    DD_SURFACE* lpSrc = &FixedSurfaces[SD_TIME];
    DDBlt(lpDest, x, y, BAR_WIDTH, BAR_HEIGHT, lpSrc, 0, 0, 1);
    // Durations scale with the frame rate (F / 60).
    const double dFactor = SceneManager.m_dFrameRateFactor;
    ++m_nBarBlink;
    // At a factor of 1, frames 1 to 20 show the first picture and 21 to 40 the second, then the
    // count starts again. At 0.5 each lasts 10 frames.
    const int nBlink = m_nBarBlink <= dFactor * BLINK_ON_FRAMES ? 0 : MARKER_WIDTH;
    if (m_nBarBlink >= dFactor * BLINK_CYCLE_FRAMES)
        m_nBarBlink = 0;
    // Without a plan only the empty bar is drawn, which also avoids a division by zero below.
    if (m_nTotalTicks == 0)
        return;
    // Pixels per tick: with 200 ticks it is 2.5, so tick 50 lies 125 pixels from the left end.
    const double dStep = static_cast<double>(BAR_WIDTH) / m_nTotalTicks;
    auto marker = [&](int nTick, int sx) {
        DDBlt(lpDest, x + static_cast<int>(dStep * nTick), y, MARKER_WIDTH, BAR_HEIGHT, lpSrc, sx, 0, 1);
    };
    for (const cActTimeInfo& slot : m_CharaA.m_vecActTime)
        marker(slot.m_nTick, MARKER_A_X + (slot.m_bUsed ? MARKER_USED_SHIFT : 0));
    for (const cActTimeInfo& slot : m_CharaB.m_vecActTime)
        marker(slot.m_nTick, MARKER_B_X + (slot.m_bUsed ? MARKER_USED_SHIFT : 0));
    // Drawn last, so that the current tick stays visible over a slot at the same place.
    marker(m_nTick, MARKER_NOW_X + nBlink);
}
