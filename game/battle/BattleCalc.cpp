// The computation record of one battle action: forecast handlers per skill kind and the parameter changes of sub-effects.
#include "game/battle/BattleCalc.h"

#include "game/battle/BattleChara.h"
#include "game/battle/BattleMath.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "model/UnitRules.h"

// Works out what one battle action would do and, separately, applies the parameter changes of an
// executed skill. Setup stores the action and Compute routes it: a normal attack uses the attack
// skill of the actor's class, a skill goes to the handler of its kind. The physical and magic
// handlers meet in CalcAttack, the recovery and fixed ones in CalcValue, and all of them leave
// their results in the record's fields. The forecast changes no chara; ApplySubEffects and
// ApplyParamChange do, and they scale by the attribute that the forecast left behind.
PARAM_CHANGE_SINK ParamChangeSink = nullptr;

// Looks up the skill's target kind and passes it to the overload that decides the side. A normal
// attack skips the lookup, so its skill numbers are ignored.
int GetTargetSide(const cBattleChara& actor, int nActKind, int nSkillList, int nSkill)
{
    int nTargetKind = -1;  // no such skill: side A, as an unknown target kind
    if (nActKind != BATTLE_ACT_ATTACK)
        if (const cSkill* lpSkill = FindSkill(nSkillList, nSkill))
            nTargetKind = lpSkill->m_nTarget;
    return GetTargetSide(nActKind, actor.m_nSide, nTargetKind);
}

// Run by the constructor. CalcSkill calls an entry without a null test, so a new kind needs a
// larger BATTLE_SKILL_KINDS and an entry here.
void cBattleCalc::InitHandlers()
{
    m_Handler[SKILL_KIND_PHYSICAL] = &cBattleCalc::CalcPhysical;
    m_Handler[SKILL_KIND_MAGIC] = &cBattleCalc::CalcMagic;
    m_Handler[SKILL_KIND_RECOVERY] = &cBattleCalc::CalcMagicValue;
    m_Handler[SKILL_KIND_GUARD] = &cBattleCalc::CalcFixed;
    m_Handler[SKILL_KIND_TIME] = &cBattleCalc::CalcNoDamage;
    m_Handler[SKILL_KIND_SUPPORT] = &cBattleCalc::CalcFixed;
    m_Handler[SKILL_KIND_TERRAIN] = &cBattleCalc::CalcNoDamage;
}

int cBattleCalc::Setup(cBattleChara* lpA, cBattleChara* lpB, cBattleChara* lpActor, cBattleChara* lpTarget,
                       int nLand, int nActKind, int nQuickMenu, int nSkillList, int nSkill, int /*nIgnored*/,
                       int nReserved)
{
    m_lpCharaA = lpA;
    m_lpCharaB = lpB;
    m_lpActor = lpActor;
    m_lpTarget = lpTarget;
    m_nLand = nLand;
    m_nActKind = nActKind;
    m_nQuickMenu = nQuickMenu;
    m_nSkillList = nSkillList;
    m_nSkill = nSkill;
    m_nReserved2 = nReserved;
    // Cleared so that an action that finds no skill shows no affected chara. The result fields are
    // not cleared: hit, critical and value keep their old numbers until a handler writes them.
    m_lpAffected = nullptr;
    m_nReserved1 = 0;
    return Compute();
}

int cBattleCalc::Compute()
{
    // Other action kinds, such as BATTLE_ACT_NONE, and unknown skills fall through without a
    // computation, and the result is still 1.
    if (m_nActKind == BATTLE_ACT_ATTACK) {
        CalcNormalAttack(m_lpActor, m_lpTarget);
    } else if (m_nActKind >= BATTLE_ACT_SKILL && m_nActKind <= BATTLE_ACT_STOCK) {
        if (const cSkill* lpSkill = FindSkill(m_nSkillList, m_nSkill))
            CalcSkill(m_lpActor, *lpSkill, m_lpTarget);
    }
    return 1;
}

void cBattleCalc::CalcNormalAttack(cBattleChara* lpActor, cBattleChara* lpTarget)
{
    // A normal attack lands on the opponent given, without asking for a target side. The affected
    // chara is set before the skill lookup, so it is set even when the class has no attack skill.
    m_lpActor = lpActor;
    m_lpAffected = lpTarget;
    if (!lpActor)
        return;
    const cClass* lpClass = FindClass(lpActor->m_nClass);
    const cSkill* lpSkill = lpClass ? FindSkill(lpClass->m_nAttackSkillList, lpClass->m_nAttackSkill) : nullptr;
    if (lpSkill)
        CalcPhysical(lpActor, *lpSkill, lpTarget);
}

void cBattleCalc::CalcSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* /*lpTarget*/)
{
    m_lpActor = lpActor;
    if (!lpActor)
        return;
    // The affected chara follows from the side, not from the opponent passed in, so a skill can
    // land on the actor itself. Sides 2 and 3 hand the handler a null target, which each handler
    // must accept.
    const int nSide = GetTargetSide(m_nActKind, lpActor->m_nSide, skill.m_nTarget);
    if (nSide == 0)
        m_lpAffected = m_lpCharaA;
    else if (nSide == 1)
        m_lpAffected = m_lpCharaB;
    else if (nSide == 2 || nSide == 3)
        m_lpAffected = nullptr;
    else
        return;
    // The kind indexes the handler table directly; a kind outside 0 to 6 computes nothing.
    if (skill.m_nKind >= 0 && skill.m_nKind < BATTLE_SKILL_KINDS)
        (this->*m_Handler[skill.m_nKind])(lpActor, skill, m_lpAffected);
}

// ---------------------------------------------------------------------------
// Forecast handlers
// ---------------------------------------------------------------------------

void cBattleCalc::CalcAttack(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget, int nBaseHit,
                             int nAttack, int nDefence)
{
    const int nBaseCritical = lpActor->GetBaseCriticalRate(skill);
    m_nCompatType = lpActor->GetCompatType(skill);
    m_nAttribute = lpActor->GetAttribute(skill);
    if (!lpTarget) {
        // A skill aimed at nobody touches nobody: the raw rates, no value.
        m_nHit = nBaseHit;
        m_nCritical = nBaseCritical;
        m_nValue = 0;
        return;
    }
    m_nHit = lpActor->GetHitRate(*lpTarget, skill, nBaseHit);
    m_nCritical = lpActor->GetCriticalRate(*lpTarget, skill, nBaseCritical);
    m_nValue = CalcDamageClamped(nAttack, nDefence, skill);
    // Adjusts all three results in place by the actor's type against the target's. It comes before
    // the damage modifiers, so guard, attribute and land work on the adjusted value.
    ApplyCompatModifiers(&m_nHit, &m_nCritical, &m_nValue, m_nCompatType, lpTarget->m_nCompatiType);
    m_nValue = ApplyDamageModifiers(*lpTarget, m_nValue, m_nAttribute);
}

void cBattleCalc::CalcPhysical(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget)
{
    // The 0 for a missing target only fills the argument; CalcAttack returns before it uses the
    // defence.
    const int nDefence = lpTarget ? lpTarget->m_Param[PARAM_DEFENCE].m_nCurrent : 0;
    CalcAttack(lpActor, skill, lpTarget, lpActor->GetBaseHitRate(skill), lpActor->m_Param[PARAM_ATTACK].m_nCurrent,
               nDefence);
}

void cBattleCalc::CalcMagic(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget)
{
    const int nResist = lpTarget ? lpTarget->m_Param[PARAM_RESIST].m_nCurrent : 0;
    // Unlike a physical skill, magic takes the skill's own hit rate as its base and never the
    // weapon's.
    CalcAttack(lpActor, skill, lpTarget, skill.m_nHitRate, lpActor->m_Param[PARAM_MAGIC].m_nCurrent, nResist);
}

void cBattleCalc::CalcValue(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget, int nValue)
{
    // Hit and critical stay the raw rates here: they are not weighed against the target. The sign
    // of the value picks the modifiers, and 0 passes unchanged.
    m_nHit = skill.m_nHitRate;
    m_nCritical = lpActor->GetBaseCriticalRate(skill);
    m_nCompatType = lpActor->GetCompatType(skill);
    m_nAttribute = lpActor->GetAttribute(skill);
    if (!lpTarget) {
        m_nValue = 0;
        return;
    }
    if (nValue < 0)
        nValue = ApplyHealModifiers(*lpTarget, nValue, m_nAttribute);
    else if (nValue > 0)
        nValue = ApplyDamageModifiers(*lpTarget, nValue, m_nAttribute);
    m_nValue = nValue;
}

void cBattleCalc::CalcMagicValue(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget)
{
    const int nHeal = CalcHealValue(lpActor->m_Param[PARAM_MAGIC].m_nCurrent, skill.m_nEffectValue,
                                    skill.m_nDamageRate, skill.m_anSubEffectA[PARAM_HP]);
    CalcValue(lpActor, skill, lpTarget, -nHeal);
}

void cBattleCalc::CalcFixed(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget)
{
    // The sign turns round because a negative value heals: an HP sub-effect of 30 gives -30,
    // healing, and one of -30 gives 30, damage.
    CalcValue(lpActor, skill, lpTarget, -skill.m_anSubEffectA[PARAM_HP]);
}

void cBattleCalc::CalcNoDamage(cBattleChara* lpActor, const cSkill& skill, cBattleChara* /*lpTarget*/)
{
    // The value of the previous computation stays.
    m_nHit = skill.m_nHitRate;
    m_nCritical = lpActor->GetBaseCriticalRate(skill);
    m_nCompatType = lpActor->GetCompatType(skill);
    m_nAttribute = lpActor->GetAttribute(skill);
}

// ---------------------------------------------------------------------------
// Modifiers and parameter changes
// ---------------------------------------------------------------------------

int cBattleCalc::ApplyDamageModifiers(const cBattleChara& target, int nValue, int nAttribute) const
{
    // The leading colons reach the free function; without them the name would find this method.
    return ::ApplyDamageModifiers(nValue, target.m_bGuard, target.m_nGuardAmount, target.m_nGuardRate, nAttribute,
                                  target.GetAttributeRate(nAttribute), m_nLand);
}

int cBattleCalc::ApplyHealModifiers(const cBattleChara& target, int nValue, int nAttribute) const
{
    return ::ApplyHealModifiers(nValue, nAttribute, target.GetAttributeRate(nAttribute), m_nLand);
}

int cBattleCalc::ScaleSubEffect(const cBattleChara& target, int nParam, int nChange) const
{
    // Reads m_nAttribute from the record, so the forecast of the same skill must have run before.
    return ::ScaleSubEffect(nChange, m_nAttribute, target.GetAttributeRate(m_nAttribute), m_nLand,
                            GetParamMax(nParam));
}

void cBattleCalc::ApplySubEffects(const cSkill& skill, cBattleChara* lpTarget)
{
    if (!lpTarget)
        return;
    // Sub-effect A on HP acts only through the value.
    for (int i = PARAM_SP; i < CHARA_PARAM_NUM; ++i) {
        const int c = ScaleSubEffect(*lpTarget, i, skill.m_anSubEffectA[i]);
        // SP is bounded by the target's own maximum, the other parameters by their general limit.
        const int nBound = i == PARAM_SP ? lpTarget->m_Param[PARAM_SP].m_nValue : GetParamMax(i);
        ApplyParamChange(lpTarget, i, c, nBound);
    }
}

void cBattleCalc::ApplyParamChange(cBattleChara* lpTarget, int nParam, int nChange, int nBound)
{
    if (nChange == 0 || !lpTarget)
        return;
    // The sink gets the change that took place, not the one asked for: 95 raised by 10 under a
    // bound of 99 reports 4.
    int nDone = 0;
    AddClampDelta(&lpTarget->m_Param[nParam].m_nCurrent, nChange, 0, nBound, &nDone);
    if (ParamChangeSink)
        ParamChangeSink(lpTarget, nParam, nDone);
}
