// The arithmetic of battle actions: the value operation shared with events, clamped deltas, damage and healing formulas, compatibility, attribute and land rates, and the random spread.
#pragma once

#include <cstdint>

class cSkill;

// Codes of the value operation.
enum VALUE_OP
{
    VALUE_OP_SET = 0,
    VALUE_OP_ADD = 1,
    VALUE_OP_SUB = 2,
    VALUE_OP_MUL = 3,
    VALUE_OP_DIV = 4,
    VALUE_OP_MOD = 5,
    VALUE_OP_PERCENT = 6,
};

// Bounds of the items that compatibility entries change.
constexpr int COMPAT_VALUE_MIN = -999999;
constexpr int COMPAT_VALUE_MAX = 999999;

// Applies operation nOp with the operand to *lpValue, then clamps it into
// [nLow, nHigh]. Division and remainder by 0 leave the value; unknown codes
// too. A product is formed in 64 bits, so a product past the int range ends
// at the bound on its side rather than wrapping. Returns the new value.
int ApplyValueOp(int* lpValue, int nOperand, int nOp, int nLow, int nHigh);
// As ApplyValueOp; when the low byte of bPercent is set the operand is first
// taken as a percentage of nBase.
int ApplyValueOp_Percent(int* lpValue, int nOperand, int nOp, int bPercent, int nBase, int nLow, int nHigh);

// *lpValue + nDelta clamped into [nLow, nHigh] is stored; *lpChange (may be
// null) gets new - old. Returns the new value.
int AddClampDelta(int* lpValue, int nDelta, int nLow, int nHigh, int* lpChange);

// Healing of a skill before it is made negative: the magic-scaled effect
// scaled by nRate %, added to nSubHp unless it came out negative.
int CalcHealValue(int nMagic, int nEffect, int nRate, int nSubHp);
// Damage of a skill (effect value alone with its fixed flag), scaled by its
// damage modifier, held at 0 or above unless bAllowNegative, less its
// sub-effect A HP.
int CalcDamage(int nAttack, int nDefence, const cSkill& skill, int bAllowNegative);
int CalcDamageClamped(int nAttack, int nDefence, const cSkill& skill);

// Applies every entry of compatibility type nOwn aimed at type nOpposing to
// hit, critical or value (a null item is skipped). Types 0 and types outside
// the table change nothing.
void ApplyCompatModifiers(int* lpHit, int* lpCritical, int* lpValue, int nOwn, int nOpposing);

// nValue through the target's attribute rate and the land's rate for the
// attribute (both percent, integer divisions); attribute 0 changes nothing.
int ApplyAttributeRates(int nValue, int nAttribute, int nTargetRate, int nLand);

// nValue scaled by a percentage drawn from the spread settings (one rand()
// per call; settings given upside down are drawn between the same ends).
int RandomSpread(int nValue);

// Side an action lands on: 0 chara A, 1 chara B, 2 the time, 3 the land. A
// normal attack (action kind 0) goes to the opponent; skills (kinds 1 to 3)
// follow their target kind (0 own side, 1 opponent, 2 time, 3 land, any
// other chara A); other action kinds give the action kind back.
int GetTargetSide(int nActionKind, int nActorSide, int nTargetKind);

// Hit %: 999 when bSureHit (the target is guarded and the settings forbid
// evading it); nBase with the fixed flag; else the skill-reaction difference
// by the hit factor plus nBase, truncated toward zero.
int CalcHitRate(int nSkillParam, int nReaction, int nBase, int bFixed, int bSureHit);
// Critical %: nBase with the fixed flag, 0 for a base of 0, else as the hit
// % with the critical factor.
int CalcCriticalRate(int nSkillParam, int nReaction, int nBase, int bFixed);

// Plays database sound nId (0 plays nothing) through the window thread.
void PlaySoundEffectBattle(int nId);

// Damage as the target takes it: less an active guard's amount (not below
// 0) and scaled by its rate, then through the attribute and land rates,
// held in [0, the damage limit].
int ApplyDamageModifiers(int nValue, int bGuard, int nGuardAmount, int nGuardRate, int nAttribute, int nTargetRate,
                         int nLand);
// Healing (a negative value; positive counts as 0) through the attribute and
// land rates and the heal rate setting, held in [-the damage limit, 0].
int ApplyHealModifiers(int nValue, int nAttribute, int nTargetRate, int nLand);
// A sub-effect's parameter change through the attribute and land rates,
// held in [-nMax, nMax].
int ScaleSubEffect(int nChange, int nAttribute, int nTargetRate, int nLand, int nMax);

// The hit-point side of a hit: nValue through the spread, held in [0, the
// damage limit], taken from *lpHp (not below 0); *lpDefeated := 1 at 0 HP.
// Returns the damage dealt.
int TakeDamage(int* lpHp, int nHpMax, int nValue, int* lpDefeated);
// The hit-point side of healing: nValue held in [-the damage limit, 0],
// *lpHp raised by it up to nHpMax; *lpDefeated := 1 when HP stay 0. Returns
// the held value.
int TakeHeal(int* lpHp, int nHpMax, int nValue, int* lpDefeated);
