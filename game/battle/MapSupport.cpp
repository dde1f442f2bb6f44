// Healing skills and stock items used on the map.
#include "game/battle/MapSupport.h"

#include <algorithm>
#include <climits>

#include "foundation/Log.h"
#include "game/battle/BattleMath.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/UnitParams.h"
#include "game/core/GameRecords.h"
#include "game/core/GameUtil.h"
#include "game/core/Scene.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// The kinds a unit wears or wields. IsSkillUsableHere turns these away, while recovery and the
// remaining kinds go on to its m_bMapSkill test.
bool IsEquipmentKind(int nKind)
{
    return nKind == SKILL_KIND_PHYSICAL_WEAPON || nKind == SKILL_KIND_MAGIC_WEAPON || nKind == SKILL_KIND_ARMOUR;
}

// Folds "not found" and "found but not existing" into one null, so callers need a single test
// before reading the skill.
const cSkill* ExistingSkill(int nList, int nSkill)
{
    const cSkill* lpSkill = FindSkill(nList, nSkill);
    return SkillExists(lpSkill) ? lpSkill : nullptr;
}

// HP a healing skill of the user restores: from the user's magic unless
// the skill's value is fixed.
int SupportHeal(const cChara& user, const cSkill& skill)
{
    // With m_bNoParamEffect set, magic enters the formula as 0, so two users with different magic
    // restore the same amount.
    const int nMagic = skill.m_bNoParamEffect ? 0 : user.m_Param[PARAM_MAGIC].m_nCurrent;
    return CalcHealValue(nMagic, skill.m_nEffectValue, skill.m_nDamageRate, skill.m_anSubEffectA[PARAM_HP]);
}

// Unlike the HP part, this depends on the skill alone; the user's parameters play no role.
int SupportSp(const cSkill& skill)
{
    return skill.m_anSubEffectA[PARAM_SP];
}

}  // namespace

int IsSkillUsableHere(const cChara& unit, const cAcqSkill& learned, int bCheckCost)
{
    const cSkill* lpSkill = ExistingSkill(learned.m_nSkillList, learned.m_nSkill);
    if (!lpSkill || IsEquipmentKind(lpSkill->m_nKind) || !lpSkill->m_bMapSkill)
        return 0;
    // Without bCheckCost the current SP is not looked at, so a skill the unit cannot pay for now
    // still counts.
    if (bCheckCost && !cSkillEntry(learned).IsUsable(unit.m_Param[PARAM_SP].m_nCurrent))
        return 0;
    return 1;
}

int IsSupportSkillUsable(const cChara& unit, const cAcqSkill& learned)
{
    const cSkill* lpSkill = ExistingSkill(learned.m_nSkillList, learned.m_nSkill);
    if (!lpSkill || lpSkill->m_nKind != SKILL_KIND_RECOVERY || !lpSkill->m_bMapSkill)
        return 0;
    return cSkillEntry(learned).IsUsable(unit.m_Param[PARAM_SP].m_nCurrent);
}

int IsStockItemUsable(const cChara& unit, const cHasSkill& item)
{
    const cSkillEntry entry(item);
    if (!entry.HasUses())
        return 0;
    const cSkill* lpSkill = ExistingSkill(item.m_nSkillList, item.m_nSkill);
    if (!lpSkill || lpSkill->m_nKind != SKILL_KIND_RECOVERY || !lpSkill->m_bMapStock)
        return 0;
    const cSkillList* lpList = FindSkillList(item.m_nSkillList);
    // The unit's conditions matter only for lists with m_bStockAsLearn; if the list is not found,
    // no condition applies.
    if (lpList && lpList->m_bStockAsLearn && !unit.SkillConditionMet(item.m_nSkillList, item.m_nSkill, 1))
        return 0;
    return 1;
}

int CanSupport(const cChara* lpTarget, const cChara& user, const cSkill& skill)
{
    if (!lpTarget || !IsOnMap(*lpTarget))
        return 0;
    // Sides are absolute numbers, so the aimed side is worked out from the user's: for m_nTarget
    // 1, a user of side 0 aims at side 1 and a user of side 1 at side 0. Other m_nTarget values
    // are refused.
    int nSide = 0;
    if (skill.m_nTarget == 0)
        nSide = user.m_nSide;
    else if (skill.m_nTarget == 1)
        nSide = user.m_nSide == 1 ? 0 : 1;
    else
        return 0;
    if (lpTarget->m_nSide != nSide)
        return 0;
    if (skill.m_nKind != SKILL_KIND_RECOVERY)
        return 1;
    // A full unit cannot be healed.
    const cParam& hp = lpTarget->m_Param[PARAM_HP];
    const cParam& sp = lpTarget->m_Param[PARAM_SP];
    // One part that would change something is enough. With HP 50 of 50 and SP 3 of 10, a skill
    // restoring both passes through the SP test, but one restoring only HP is refused.
    if (SupportHeal(user, skill) > 0 && hp.m_nCurrent < hp.m_nValue)
        return 1;
    if (SupportSp(skill) > 0 && sp.m_nCurrent < sp.m_nValue)
        return 1;
    return 0;
}

int CanSupportWithSkill(const cChara* lpTarget, const cChara& user, const cAcqSkill& acquired)
{
    const cSkill* lpSkill = FindSkill(acquired.m_nSkillList, acquired.m_nSkill);
    return lpSkill ? CanSupport(lpTarget, user, *lpSkill) : 0;
}

int UseSupport(cChara* lpTarget, cChara& user, const cSkill& skill, cAcqSkill* lpLearned, cHasSkill* lpItem)
{
    // lpLearned takes precedence: lpItem is looked at only when lpLearned is null, and with both
    // null the use is refused.
    if (lpLearned ? !IsSupportSkillUsable(user, *lpLearned) : !lpItem || !IsStockItemUsable(user, *lpItem))
        return 0;
    // Must come before the payment below, so that a refused target costs neither SP nor a stock
    // item.
    if (!CanSupport(lpTarget, user, skill))
        return 0;
    if (skill.m_nKind != SKILL_KIND_RECOVERY)
        return 1;
    if (lpLearned)
        cSkillEntry(*lpLearned).PayCost(user.m_Param[PARAM_SP]);
    else
        cSkillEntry(*lpItem).ConsumeStock(CurrentParty().m_vecStock);
    // The result is dropped on purpose of the return value: 1 here means paid, not healed.
    ApplyRecovery(*lpTarget, SupportHeal(user, skill), SupportSp(skill), skill.m_nHitRate, skill.m_nCritical,
                  skill.m_nElem);
    return 1;
}

int UseSkillOn(cChara* lpTarget, cChara& user, cAcqSkill& learned)
{
    const cSkill* lpSkill = FindSkill(learned.m_nSkillList, learned.m_nSkill);
    return lpSkill ? UseSupport(lpTarget, user, *lpSkill, &learned, nullptr) : 0;
}

int UseStockOn(cChara* lpTarget, cChara& user, cHasSkill& item)
{
    const cSkill* lpSkill = FindSkill(item.m_nSkillList, item.m_nSkill);
    return lpSkill ? UseSupport(lpTarget, user, *lpSkill, nullptr, &item) : 0;
}

int ApplyRecovery(cChara& target, int nHp, int nSp, int nSuccess, int nDouble, int nRateIndex)
{
    // Rolled first, so a miss leaves the target untouched and makes no doubling roll.
    if (!RandPercent(nSuccess))
        return 0;
    if (nRateIndex != 0) {
        const cClass* lpClass = FindClass(target.m_nClass);
        // A target without a class counts as rate 100, which leaves both amounts as they are.
        const int r = lpClass ? lpClass->m_vecElemRate.At(static_cast<size_t>(nRateIndex)) : 100;
        // Multiplied in 64 bits before dividing, so a large amount cannot overflow midway. The
        // fraction is cut off: 25 at rate 50 gives 12.
        nHp = static_cast<int>(static_cast<long long>(nHp) * r / 100);
        nSp = static_cast<int>(static_cast<long long>(nSp) * r / 100);
    }
    // Doubling follows the scaling and touches HP only. It is capped to fit an int: 1,500,000,000
    // would become 3,000,000,000 and is held at INT_MAX.
    if (RandPercent(nDouble))
        nHp = static_cast<int>(std::min<long long>(2LL * nHp, INT_MAX));
    cParam& hp = target.m_Param[PARAM_HP];
    cParam& sp = target.m_Param[PARAM_SP];
    AddClampInt(&hp.m_nCurrent, nHp, 1, hp.m_nValue);
    AddClampInt(&sp.m_nCurrent, nSp, 0, sp.m_nValue);
    return 1;
}

int FindBattleSkill_OneOver(const cChara& unit)
{
    if (System.m_nBattleMode != 1)
        return 1;
    if (SceneManager.m_nCurrentType != SCENE_MAP) {
        ECMSP("FindBattleSkill_OneOver はマップパートでしか呼び出せません");
        return 1;
    }
    // The first usable skill in any list settles the answer. Cost is ignored, so a unit merely
    // short of SP is still reported as having one.
    for (const VECTOR_CLASS<cAcqSkill>& entries : unit.m_vecAcqSkill)
        for (const cAcqSkill& entry : entries)
            if (IsSkillUsableHere(unit, entry, 0))
                return 1;
    return 0;
}
