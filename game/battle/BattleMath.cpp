// The arithmetic of battle actions: the value operation, clamped deltas, damage and healing formulas, compatibility, attribute and land rates, and the random spread.
#include "game/battle/BattleMath.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/core/Sound.h"
#include "model/CompatiType.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Takes 64 bits so that callers can form a sum or product of ints first and cut it afterwards,
// without an overflow in between.
int ClampInto(long long n, int nLow, int nHigh)
{
    if (n < nLow)
        return nLow;
    if (n > nHigh)
        return nHigh;
    return static_cast<int>(n);
}

}  // namespace

int ApplyValueOp(int* lpValue, int nOperand, int nOp, int nLow, int nHigh)
{
    // Widened before the switch so that adding or subtracting two ints can't overflow.
    long long n = *lpValue;
    switch (nOp) {
    case VALUE_OP_SET:
        n = nOperand;
        break;
    case VALUE_OP_ADD:
        n += nOperand;
        break;
    case VALUE_OP_SUB:
        n -= nOperand;
        break;
    case VALUE_OP_MUL:
        // Exact in 64 bits (both factors are 32-bit); the clamp below ends
        // a product that leaves the bounds at the bound on its own side.
        n *= nOperand;
        break;
    // Integer division truncates toward zero and the remainder keeps the sign of the value: -7 by
    // 2 gives -3 and -1.
    case VALUE_OP_DIV:
        if (nOperand != 0)
            n /= nOperand;
        break;
    case VALUE_OP_MOD:
        if (nOperand != 0)
            n %= nOperand;
        break;
    // The operand is a percentage of the current value itself: 200 with an operand of 150 becomes
    // 300.
    case VALUE_OP_PERCENT:
        n = ScalePercent(*lpValue, nOperand);
        break;
    // The clamp still runs after an unknown code or a skipped division, so a value that was
    // outside the bounds is pulled in even then.
    default:
        break;
    }
    *lpValue = ClampInto(n, nLow, nHigh);
    return *lpValue;
}

int ApplyValueOp_Percent(int* lpValue, int nOperand, int nOp, int bPercent, int nBase, int nLow, int nHigh)
{
    // With a base of 300 an operand of 10 becomes 30 before the operation is applied.
    if (bPercent & 0xFF)
        nOperand = ScalePercent(nBase, nOperand);
    return ApplyValueOp(lpValue, nOperand, nOp, nLow, nHigh);
}

int AddClampDelta(int* lpValue, int nDelta, int nLow, int nHigh, int* lpChange)
{
    // Must be read before AddClampInt overwrites the value. The reported change is what really
    // took effect: 95 plus 10 with a bound of 100 reports 5.
    const int nOld = *lpValue;
    const int nNew = AddClampInt(lpValue, nDelta, nLow, nHigh);
    if (lpChange)
        *lpChange = nNew - nOld;
    return nNew;
}

int CalcHealValue(int nMagic, int nEffect, int nRate, int nSubHp)
{
    // The fraction is dropped before the rate is applied. Magic 25 with a factor of 0.5 and an
    // effect of 10 gives 22.5, so 22; at a rate of 100 and with nSubHp 5 the result is 27.
    const long long nRaw = static_cast<long long>(nMagic * System.m_dAttackFactor + nEffect);
    const int e = ScalePercent(ClampInto(nRaw, INT32_MIN, INT32_MAX), nRate);
    if (e < 0)
        return nSubHp;
    return ClampInto(static_cast<long long>(nSubHp) + e, INT32_MIN, INT32_MAX);
}

int CalcDamage(int nAttack, int nDefence, const cSkill& skill, int bAllowNegative)
{
    // Example without the fixed flag: attack 100 at factor 0.5, effect 20 and defence 40 at factor
    // 0.25 give 50 + 20 - 10 = 60. A damage rate of 150 makes it 90, and a sub-effect of 10 leaves
    // 80.
    long long d = skill.m_nEffectValue;
    if (!skill.m_bNoParamEffect)
        d = static_cast<long long>(nAttack * System.m_dAttackFactor + skill.m_nEffectValue -
                                   nDefence * System.m_dDefenceFactor);
    int r = ScalePercent(ClampInto(d, INT32_MIN, INT32_MAX), skill.m_nDamageRate);
    // The floor comes before the sub-effect is taken off, so a sub-effect of 10 on damage held at
    // 0 gives -10.
    if (!bAllowNegative && r < 0)
        r = 0;
    return ClampInto(static_cast<long long>(r) - skill.m_anSubEffectA[0], INT32_MIN, INT32_MAX);
}

int CalcDamageClamped(int nAttack, int nDefence, const cSkill& skill)
{
    return CalcDamage(nAttack, nDefence, skill, 0);
}

void ApplyCompatModifiers(int* lpHit, int* lpCritical, int* lpValue, int nOwn, int nOpposing)
{
    const int nTypes = static_cast<int>(Database.m_vecCompatiType.size());
    if (nOwn <= 0 || nOwn >= nTypes || nOpposing <= 0 || nOpposing >= nTypes)
        return;
    // The order is fixed by the aspect codes: 0 is the hit rate, 1 the critical rate and 2 the
    // value.
    int* const alpItem[3] = {lpHit, lpCritical, lpValue};
    // Entries apply in table order, each to the result of the one before and clamped each time.
    // Adding 10 and then multiplying by 2 turns 80 into 180; the other order would give 170.
    for (const cInfl& infl : Database.m_vecCompatiType.At(nOwn).m_vecInfl) {
        if (infl.m_nTargetType != nOpposing || infl.m_nAspect < 0 || infl.m_nAspect > 2)
            continue;
        int* const lpItem = alpItem[infl.m_nAspect];
        if (lpItem)
            ApplyValueOp_Percent(lpItem, infl.m_nValue, infl.m_nOperator, 0, 0, COMPAT_VALUE_MIN, COMPAT_VALUE_MAX);
    }
}

int ApplyAttributeRates(int nValue, int nAttribute, int nTargetRate, int nLand)
{
    if (nAttribute == 0)
        return nValue;
    // Each of the two divisions drops its fraction, so they can't be merged without changing
    // results: 5 at 150% is 7, and 7 at 150% is 10, where a single division would give 11.
    const long long nByTarget = static_cast<long long>(nValue) * nTargetRate / 100;
    const int nLandRate = LandTable.At(nLand).m_vecElemRate.At(nAttribute);
    return ClampInto(nByTarget * nLandRate / 100, INT32_MIN, INT32_MAX);
}

int RandomSpread(int nValue)
{
    // With settings of 90 and 110, a value of 200 lands between 180 and 220.
    return ScalePercent(nValue, DrawInRange(System.m_nDamageRateMin, System.m_nDamageRateMax));
}

int GetTargetSide(int nActionKind, int nActorSide, int nTargetKind)
{
    // Any actor side other than 1 is treated as side 0.
    const int nOpponent = nActorSide == 1 ? 0 : 1;
    const int nOwn = nActorSide == 1 ? 1 : 0;
    if (nActionKind == 0)
        return nOpponent;
    if (nActionKind < 1 || nActionKind > 3)
        return nActionKind;
    switch (nTargetKind) {
    case 0:
        return nOwn;
    case 1:
        return nOpponent;
    case 2:
    case 3:
        return nTargetKind;
    default:
        return 0;  // a target kind this version does not know: side A
    }
}

namespace {

// The difference is formed in double, so two extreme ints can't overflow. Parameter 60 against
// reaction 40 at factor 0.5 with base 70 gives 80. The result isn't held to 0 to 100 and may be
// negative.
int ScaledRate(int nSkillParam, int nReaction, double dFactor, int nBase)
{
    const double d = (static_cast<double>(nSkillParam) - nReaction) * dFactor + nBase;
    if (d <= INT32_MIN)
        return INT32_MIN;
    if (d >= INT32_MAX)
        return INT32_MAX;
    return static_cast<int>(d);
}

}  // namespace

int CalcHitRate(int nSkillParam, int nReaction, int nBase, int bFixed, int bSureHit)
{
    // Tested first, so a sure hit overrides the fixed flag as well.
    if (bSureHit)
        return 999;
    if (bFixed)
        return nBase;
    return ScaledRate(nSkillParam, nReaction, System.m_dHitFactor, nBase);
}

int CalcCriticalRate(int nSkillParam, int nReaction, int nBase, int bFixed)
{
    if (bFixed)
        return nBase;
    // A base of 0 stays 0 however large the actor's advantage, so such a skill never gains a
    // critical chance from parameters.
    if (nBase == 0)
        return 0;
    return ScaledRate(nSkillParam, nReaction, System.m_dCriticalFactor, nBase);
}

// Entries 0 to 17 of the sound table are the system sounds.
void PlaySoundEffectBattle(int nId)
{
    // Only the low 16 bits count, so 65536 is silent like 0. Sound 1 plays entry 18, the first
    // after the system sounds.
    const int nSound = static_cast<uint16_t>(nId);
    if (nSound != 0)
        PlaySoundEffect(nSound + 17);
}

int ApplyDamageModifiers(int nValue, int bGuard, int nGuardAmount, int nGuardRate, int nAttribute, int nTargetRate,
                         int nLand)
{
    // The guard works before the rates: 100 less an amount of 30 is 70, and a guard rate of 50
    // leaves 35. The floor at 0 keeps a large amount from turning damage negative.
    if (bGuard) {
        nValue = ClampInto(static_cast<long long>(nValue) - nGuardAmount, 0, INT32_MAX);
        nValue = ScalePercent(nValue, nGuardRate);
    }
    nValue = ApplyAttributeRates(nValue, nAttribute, nTargetRate, nLand);
    return ClampInto(nValue, 0, System.m_nDamageLimit);
}

int ApplyHealModifiers(int nValue, int nAttribute, int nTargetRate, int nLand)
{
    nValue = std::min(nValue, 0);
    nValue = ApplyAttributeRates(nValue, nAttribute, nTargetRate, nLand);
    // The heal rate comes after the attribute and land rates and before the limit: -50 at a rate
    // of 120 becomes -60.
    nValue = ScalePercent(nValue, System.m_nHealRate);
    return ClampInto(nValue, -System.m_nDamageLimit, 0);
}

int ScaleSubEffect(int nChange, int nAttribute, int nTargetRate, int nLand, int nMax)
{
    return ClampInto(ApplyAttributeRates(nChange, nAttribute, nTargetRate, nLand), -nMax, nMax);
}

int TakeDamage(int* lpHp, int nHpMax, int nValue, int* lpDefeated)
{
    // The limit is applied after the spread, so a high draw can't exceed it. The return value is
    // the full damage even when fewer HP were left: 25 against 10 HP returns 25.
    const int d = ClampInto(RandomSpread(nValue), 0, System.m_nDamageLimit);
    *lpHp = ClampInto(static_cast<long long>(*lpHp) - d, 0, nHpMax);
    // The flag is only ever set here, so the caller has to clear it beforehand.
    if (*lpHp == 0)
        *lpDefeated = 1;
    return d;
}

int TakeHeal(int* lpHp, int nHpMax, int nValue, int* lpDefeated)
{
    // Healing gets no random spread. Subtracting the negative value raises HP: 20 less -15 is 35.
    // The value returned is not reduced when nHpMax cuts the gain short.
    nValue = ClampInto(nValue, -System.m_nDamageLimit, 0);
    *lpHp = ClampInto(static_cast<long long>(*lpHp) - nValue, 0, nHpMax);
    if (*lpHp == 0)
        *lpDefeated = 1;
    return nValue;
}
