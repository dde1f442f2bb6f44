// The game's rules of a unit: effective parameters from held skills, attack compatibility, main skill, weapon queries, full recovery and the stage flags.
#include "game/battle/UnitParams.h"

#include <cstdlib>
#include <vector>

#include "game/battle/SkillEntry.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Answers what a unit can do with the skills it holds, and keeps its main skill and parameters in
// step. The learned-skill table is the shared state: one equip mark in it names the main skill in
// automatic battle mode, while manual mode ignores the marks. Equipping goes through SetMainSkill,
// which moves the mark and then calls RecalcParams. Weapon and armour queries collect the held
// skills of one kind and then add, average or compare them. The stage resets and RefreshMainSkill
// replace a main skill the unit cannot use at its current SP.
bool IsAutoBattle()
{
    return System.m_nBattleMode == 1;
}

// A learned entry by position, null outside the table.
const cAcqSkill* LearnedEntry(const cChara& unit, int nList, int nEntry)
{
    // The pointer leads into the unit's own table, so it must not be kept across a change of that
    // table's size.
    if (IsIndexPastEnd(nList, unit.m_vecAcqSkill.size()))
        return nullptr;
    const VECTOR_CLASS<cAcqSkill>& entries = unit.m_vecAcqSkill[static_cast<size_t>(nList)];
    return IsIndexPastEnd(nEntry, entries.size()) ? nullptr : &entries[static_cast<size_t>(nEntry)];
}

// The held skills of one kind, in table order.
std::vector<const cSkill*> HeldSkillsOfKind(const ACQSKILL_TABLE& table, int32_t nKind)
{
    // A skill held in two entries appears twice, so it counts twice in sums and averages and
    // doubles its chance in a random pick. Empty entries and skills that cannot be found are left
    // out.
    std::vector<const cSkill*> skills;
    for (size_t i = 0; i < table.size(); ++i) {
        for (const cAcqSkill& entry : table[i]) {
            const cSkill* lpSkill = FindSkill(static_cast<int32_t>(i), entry.m_nSkill);
            if (entry.m_nSkill != 0 && lpSkill && lpSkill->m_nKind == nKind)
                skills.push_back(lpSkill);
        }
    }
    return skills;
}

// The held skills of weapon kind 8 (bMagic) or 7, in table order.
std::vector<const cSkill*> HeldWeapons(const ACQSKILL_TABLE& table, int bMagic)
{
    return HeldSkillsOfKind(table, bMagic ? SKILL_KIND_MAGIC_WEAPON : SKILL_KIND_PHYSICAL_WEAPON);
}
std::vector<const cSkill*> HeldWeapons(const cChara& unit, int bMagic)
{
    return HeldWeapons(unit.m_vecAcqSkill, bMagic);
}

// The one value other than 0 that the skills agree on in the field; 0 when
// they disagree or none has one.
int AgreedValue(const std::vector<const cSkill*>& skills, int32_t cSkill::*pField)
{
    // Values 0, 3, 3 give 3, while 3, 0, 5 give 0. A result of 0 therefore covers both no value
    // and a conflict.
    int nValue = 0;
    for (const cSkill* lpSkill : skills) {
        const int nOwn = lpSkill->*pField;
        if (nOwn == 0)
            continue;
        if (nValue != 0 && nValue != nOwn)
            return 0;
        nValue = nOwn;
    }
    return nValue;
}

const cSkill* NormalAttackSkill(const cChara& unit)
{
    // Null when the class or its attack skill cannot be found, so callers have to test the result.
    const cClass* lpClass = FindClass(unit.m_nClass);
    return lpClass ? FindSkill(lpClass->m_nAttackSkillList, lpClass->m_nAttackSkill) : nullptr;
}

int AttackCompatiType(const cChara& unit)
{
    if (IsAutoBattle()) {
        // In automatic mode the type follows the marked skill, and a unit without one has type 0.
        const cAcqSkill* lpMain = GetMainSkill(unit);
        const cSkill* lpSkill = lpMain ? FindSkill(lpMain->m_nSkillList, lpMain->m_nSkill) : nullptr;
        if (!lpSkill)
            return 0;
        // A skill that follows the weapon takes the type the held weapons of its weapon kind agree
        // on, and any other skill uses its own.
        return lpSkill->m_bWeaponCompati ? GetWeaponCompatiType(unit, lpSkill->m_nWeaponKind) : lpSkill->m_nCompatiType;
    }
    if (!FindClass(unit.m_nClass))
        return 0;
    const cSkill* lpAttack = NormalAttackSkill(unit);
    // Without a normal attack skill, weapon kind 0 is assumed, which means the physical weapons.
    return GetWeaponCompatiType(unit, lpAttack ? lpAttack->m_nWeaponKind : 0);
}

// Kind 0 or 1 attack through the normal attack or an enemy's battle AI.
int HasAttackOfKind(const cChara& unit, int32_t nKind)
{
    const int nSP = unit.m_Param[PARAM_SP].m_nCurrent;
    const cClass* lpClass = FindClass(unit.m_nClass);
    const cSkill* lpAttack = NormalAttackSkill(unit);
    if (lpClass && lpAttack && lpAttack->m_nKind == nKind) {
        // In manual mode a matching kind is enough. Automatic mode also asks whether the learned
        // entry is usable at the current SP.
        if (!IsAutoBattle())
            return 1;
        const int nEntry = FindLearnedSkill(unit, lpClass->m_nAttackSkillList, lpClass->m_nAttackSkill);
        const cAcqSkill* lpEntry = LearnedEntry(unit, lpClass->m_nAttackSkillList, nEntry);
        if (lpEntry && cSkillEntry(*lpEntry).IsUsable(nSP))
            return 1;
    }
    const cEnemy* lpEnemy = dynamic_cast<const cEnemy*>(&unit);
    // Units other than enemies have no battle-AI rules, so for them the normal attack alone
    // decides.
    if (!lpEnemy)
        return 0;
    for (const cBattleAI& rule : lpEnemy->m_vecBattleAI) {
        const cSkill* lpSkill = FindSkill(rule.m_nSkillList, rule.m_nSkill);
        if (rule.m_nAction != BATTLEAI_ACTION_SKILL || !lpSkill || lpSkill->m_nKind != nKind)
            continue;
        // Reads the slot stored in the rule, which the enemy's set-up fills in after teaching the
        // skill.
        const cAcqSkill* lpEntry = LearnedEntry(unit, rule.m_nSkillList, rule.m_nSlot);
        if (lpEntry && cSkillEntry(*lpEntry).IsUsable(nSP))
            return 1;
    }
    return 0;
}

} // namespace

void RecalcParams(cChara& unit)
{
    // The shared passive-skill rule does the parameter steps in the order
    // the game needs: own values, equipment in table order, then (automatic
    // mode) the main skill's bonus, each addition clamped on its own.
    unit.ApplyPassiveSkills();
    // The type is stored, not worked out on demand, so any change to the held skills, the equip
    // mark or the class calls for another run of this function.
    unit.m_nCompatiType = AttackCompatiType(unit);
}

void InstallUnitParamRules()
{
    // Registers the recalculation alone and leaves the level-up rule to the unit creation code.
    SetUnitRecalcRule(&RecalcParams);
}

int IsOnMap(const cChara& unit)
{
    // Both flags are needed: a defeated unit may still have m_bPlaced set.
    return unit.m_bPlaced && !unit.m_bDefeated ? 1 : 0;
}

int CountLearnedSkills(const cChara& unit)
{
    // Counts entries, not different skills, so a skill learned in two lists adds 2.
    int n = 0;
    for (const auto& entries : unit.m_vecAcqSkill)
        for (const cAcqSkill& entry : entries)
            n += entry.m_nSkill != 0 ? 1 : 0;
    return n;
}

// Searching for skill 0 finds the first empty entry. As 0 is also the answer for a missing skill,
// a caller that must know the difference has to compare the entry's m_nSkill itself.
int FindLearnedSkill(const cChara& unit, int nList, int nSkill)
{
    if (IsIndexPastEnd(nList, unit.m_vecAcqSkill.size()))
        return 0;
    const VECTOR_CLASS<cAcqSkill>& entries = unit.m_vecAcqSkill[static_cast<size_t>(nList)];
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_nSkill == nSkill)
            return static_cast<int>(i);
    return 0;
}

void FindMainSkillPos(const ACQSKILL_TABLE& table, int* lpList, int* lpEntry)
{
    int nList = 0;
    int nEntry = 0;
    // In manual mode the table is not looked at, and the answer is 0 and 0 even when marks are
    // set.
    if (IsAutoBattle()) {
        nList = nEntry = -1;
        // The break leaves the inner loop only, and the test on nList then ends the outer one, so
        // the first mark in table order wins.
        for (size_t i = 0; i < table.size() && nList < 0; ++i) {
            for (size_t j = 0; j < table[i].size(); ++j) {
                if (table[i][j].m_bEquip) {
                    nList = static_cast<int>(i);
                    nEntry = static_cast<int>(j);
                    break;
                }
            }
        }
    }
    if (lpList)
        *lpList = nList;
    if (lpEntry)
        *lpEntry = nEntry;
}

void GetMainSkillPos(const cChara& unit, int* lpList, int* lpEntry)
{
    FindMainSkillPos(unit.m_vecAcqSkill, lpList, lpEntry);
}

int GetMainSkillList(const cChara& unit)
{
    // Can be -1 in automatic mode, so test it before using it as an index.
    int nList = 0;
    GetMainSkillPos(unit, &nList, nullptr);
    return nList;
}

int GetMainSkillIndex(const cChara& unit)
{
    int nEntry = 0;
    GetMainSkillPos(unit, nullptr, &nEntry);
    return nEntry;
}

cAcqSkill* GetMainSkill(cChara& unit)
{
    int nList = 0;
    int nEntry = 0;
    GetMainSkillPos(unit, &nList, &nEntry);
    // Null comes from automatic mode without a mark. Manual mode returns the first entry of the
    // first list, whether or not it holds a skill.
    if (nList == -1)
        return nullptr;
    return &unit.m_vecAcqSkill.At(nList).At(nEntry);
}

const cAcqSkill* GetMainSkill(const cChara& unit)
{
    // The cast lets both forms share one search, and the result becomes const again on return.
    return GetMainSkill(const_cast<cChara&>(unit));
}

int SetMainSkill(cChara& unit, int nList, int nEntry)
{
    // Checked before any mark is touched, so a refused skill leaves the previous main skill and
    // the parameters in place.
    if (nList != -1 && nEntry != -1) {
        const cAcqSkill& entry = unit.m_vecAcqSkill.At(nList).At(nEntry);
        const cSkill* lpSkill = FindSkill(nList, entry.m_nSkill);
        if (!lpSkill || !lpSkill->CheckActiveFlag())
            return 0;
    }
    // Clearing every mark first keeps at most one set, which the search for the main skill depends
    // on.
    for (auto& entries : unit.m_vecAcqSkill)
        for (cAcqSkill& entry : entries)
            entry.m_bEquip = 0;
    if (nList != -1 && nEntry != -1)
        unit.m_vecAcqSkill.At(nList).At(nEntry).m_bEquip = 1;
    // The main skill's bonus and the compatibility type both depend on the mark, so they are
    // refreshed even when the marks were just cleared.
    RecalcParams(unit);
    return 1;
}

int EquipNormalAttack(cChara& unit)
{
    const cClass& cls = ClassTable.At(unit.m_nClass);
    if (cls.m_bNoAttack)
        return 0;
    // Passes on SetMainSkill's answer, so the result is also 0 when the attack exists but may not
    // be equipped.
    return SetMainSkill(unit, cls.m_nAttackSkillList,
                        FindLearnedSkill(unit, cls.m_nAttackSkillList, cls.m_nAttackSkill));
}

int HasPhysicalAttack(const cChara& unit)
{
    return HasAttackOfKind(unit, SKILL_KIND_PHYSICAL);
}

int HasMagicAttack(const cChara& unit)
{
    return HasAttackOfKind(unit, SKILL_KIND_MAGIC);
}

int GetWeaponHitRate(const cChara& unit, int bMagic)
{
    return GetWeaponHitRate(unit.m_vecAcqSkill, bMagic);
}

int GetWeaponHitRate(const ACQSKILL_TABLE& table, int bMagic)
{
    const std::vector<const cSkill*> weapons = HeldWeapons(table, bMagic);
    // Returning early avoids a division by zero. The average drops fractions: 90 and 85 give 87.
    if (weapons.empty())
        return 0;
    int nSum = 0;
    for (const cSkill* lpSkill : weapons)
        nSum += lpSkill->m_nHitRate;
    return nSum / static_cast<int>(weapons.size());
}

int GetWeaponCritical(const cChara& unit, int bMagic)
{
    return GetWeaponCritical(unit.m_vecAcqSkill, bMagic);
}

int GetWeaponCritical(const ACQSKILL_TABLE& table, int bMagic)
{
    // Added up, not averaged: weapons with 5 and 10 give 15, and no weapon gives 0.
    int nSum = 0;
    for (const cSkill* lpSkill : HeldWeapons(table, bMagic))
        nSum += lpSkill->m_nCritical;
    return nSum;
}

int GetWeaponCompatiType(const cChara& unit, int bMagic)
{
    return GetWeaponCompatiType(unit.m_vecAcqSkill, bMagic);
}

int GetWeaponCompatiType(const ACQSKILL_TABLE& table, int bMagic)
{
    // One weapon without a type does not spoil the agreement of the others, as AgreedValue skips
    // zeros.
    return AgreedValue(HeldWeapons(table, bMagic), &cSkill::m_nCompatiType);
}

int GetWeaponAttribute(const ACQSKILL_TABLE& table, int bMagic)
{
    return AgreedValue(HeldWeapons(table, bMagic), &cSkill::m_nElem);
}

int GetArmourAttributeValue(const ACQSKILL_TABLE& table, int nAttribute)
{
    // For attribute 2, pieces with (2, 10), (3, 5) and (2, 20) give 30. A negative value lowers
    // the sum.
    int nSum = 0;
    for (const cSkill* lpSkill : HeldSkillsOfKind(table, SKILL_KIND_ARMOUR))
        if (lpSkill->m_nElem == nAttribute)
            nSum += lpSkill->m_nElemValue;
    return nSum;
}

int PickWeaponEffect(const cChara& unit, int bMagic, WEAPON_EFFECT* lpOut)
{
    const std::vector<const cSkill*> weapons = HeldWeapons(unit, bMagic);
    // Must come before the draw, since a remainder by a size of 0 is undefined.
    if (weapons.empty())
        return 0;
    const cSkill& skill = *weapons[static_cast<size_t>(std::rand()) % weapons.size()];
    lpOut->nEffect = skill.m_nEffectGraphic;
    lpOut->nEffectAnim = skill.m_nEffectAnim;
    lpOut->sHue = skill.m_sHue;
    lpOut->sSaturation = skill.m_sSaturation;
    lpOut->sBrightness = skill.m_sBrightness;
    lpOut->byAlpha = skill.m_byAlpha;
    lpOut->nScale = skill.m_nScale;
    lpOut->nCharaAnim = skill.m_nCharaAnim;
    lpOut->nSound = skill.m_nSound;
    return 1;
}

int GetSkillWindowPos(const cChara& unit, int nScene, int* lpList, int* lpEntry)
{
    // Points at the flag that allows a skill in the scene. It starts with the map's flag, and the
    // two battle branches replace it.
    int32_t cSkill::*pUseFlag = &cSkill::m_bMapSkill;
    if (nScene == SKILL_SCENE_MAP_SKILL) {
        *lpList = unit.m_nMapSkillList;
        *lpEntry = unit.m_nMapSkillEntry;
    } else if (nScene == SKILL_SCENE_BATTLE_SKILL) {
        *lpList = unit.m_nBattleSkillList;
        *lpEntry = unit.m_nBattleSkillEntry;
        pUseFlag = &cSkill::m_bBattleSkill;
    } else {
        *lpList = unit.m_nQuickSkillList;
        *lpEntry = unit.m_nQuickSkillEntry;
        pUseFlag = &cSkill::m_bBattleQuick;
    }
    // The outputs already hold the remembered position and serve as the lookup key here, so
    // neither pointer may be null.
    const cAcqSkill* lpEntry2 = LearnedEntry(unit, *lpList, *lpEntry);
    const cSkill* lpSkill = lpEntry2 ? FindSkill(*lpList, lpEntry2->m_nSkill) : nullptr;
    // The remembered position is dropped when its list is hidden in this scene, its entry no
    // longer exists or its skill lacks the scene's flag.
    if (IsSkillListShown(*lpList, nScene) && lpSkill && lpSkill->*pUseFlag)
        return 1;
    *lpList = 0;
    *lpEntry = 0;
    // The search starts from list 0, not from the remembered list, and its result becomes this
    // function's result.
    return SkillList_NextFrom(lpList, nScene);
}

int FullRecover(cChara& unit)
{
    // Copies the full amounts as they stand, so changes to m_nValue have to be finished before
    // this call.
    unit.m_Param[PARAM_HP].m_nCurrent = unit.m_Param[PARAM_HP].m_nValue;
    unit.m_Param[PARAM_SP].m_nCurrent = unit.m_Param[PARAM_SP].m_nValue;
    // Stops at the shorter of the two tables, so a unit with fewer lists than the database is
    // handled.
    for (size_t i = 0; i < SkillListTable.size() && i < unit.m_vecAcqSkill.size(); ++i) {
        if (!SkillListTable[i].m_bRestoreUses)
            continue;
        for (cAcqSkill& entry : unit.m_vecAcqSkill[i]) {
            const cSkill* lpSkill = FindSkill(static_cast<int32_t>(i), entry.m_nSkill);
            // Applies to skills of resource type 1. Entries with other resource types keep their
            // count.
            if (entry.m_nSkill != 0 && lpSkill && lpSkill->m_nResourceType == 1)
                entry.m_nUses = lpSkill->m_nUseLimit;
        }
    }
    return 1;
}

void ClearMapFlags(cChara& unit)
{
    // m_bDefeated is left alone, because the two resets below treat it differently.
    unit.m_bPlaced = 0;
    unit.m_bForcedPlace = 0;
    unit.m_bActed = 0;
}

void ResetForWorldMap(cChara& unit)
{
    ClearMapFlags(unit);
    // A fallen unit is refilled too, but it stays fallen unless the system setting clears its
    // flag.
    FullRecover(unit);
    if (System.m_bReviveAfterClear)
        unit.m_bDefeated = 0;
}

void ResetForStage(cChara& unit)
{
    ClearMapFlags(unit);
    // HP, SP and uses are not refilled here, so the check below works with what the unit has left.
    unit.m_bDefeated = 0;
    if (!IsAutoBattle())
        return;
    const cAcqSkill* lpMain = GetMainSkill(unit);
    // Reached only with a marked skill that is unusable. A unit without any main skill is not
    // given one.
    if (lpMain && !cSkillEntry(*lpMain).IsUsable(unit.m_Param[PARAM_SP].m_nCurrent))
        EquipNormalAttack(unit);
}

void RefreshMainSkill(cChara& unit)
{
    // Goes by the object's real type, and a unit that is neither enemy nor ally is left unchanged.
    if (cEnemy* lpEnemy = dynamic_cast<cEnemy*>(&unit))
        RefreshMainSkill_Enemy(*lpEnemy);
    else if (cFriend* lpFriend = dynamic_cast<cFriend*>(&unit))
        RefreshMainSkill_Friend(*lpFriend);
}

void RefreshMainSkill_Friend(cFriend& unit)
{
    if (!IsAutoBattle())
        return;
    const cAcqSkill* lpMain = GetMainSkill(unit);
    // A main skill that can still be used stays as it is, so the player's choice lasts until the
    // unit cannot pay for it.
    if (lpMain && !cSkillEntry(*lpMain).IsUsable(unit.m_Param[PARAM_SP].m_nCurrent))
        EquipNormalAttack(unit);
}

void RefreshMainSkill_Enemy(cEnemy& unit)
{
    if (!IsAutoBattle())
        return;
    const int nSP = unit.m_Param[PARAM_SP].m_nCurrent;
    // The order of the rules is their priority, and the choice is made anew on each call. If the
    // first rule's skill is unusable at 20 SP and the second's is usable, the second is equipped,
    // and the first returns once enough SP is back.
    for (const cBattleAI& rule : unit.m_vecBattleAI) {
        const cSkill* lpSkill = FindSkill(rule.m_nSkillList, rule.m_nSkill);
        if (rule.m_nAction != BATTLEAI_ACTION_SKILL || rule.m_nSkill == 0 || !lpSkill || !lpSkill->m_bBattleSkill)
            continue;
        const cAcqSkill* lpEntry = LearnedEntry(unit, rule.m_nSkillList, rule.m_nSlot);
        if (lpEntry && cSkillEntry(*lpEntry).IsUsable(nSP)) {
            SetMainSkill(unit, rule.m_nSkillList, rule.m_nSlot);
            return;
        }
    }
    // Reached when no rule offers a usable battle skill, whatever was equipped before.
    EquipNormalAttack(unit);
}
