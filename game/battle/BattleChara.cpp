// A battle's working copy of a unit: field list, filling from a unit, land effects, the queries of the computation, hits and heals, and the write-back to the unit.
#include "game/battle/BattleChara.h"

#include <algorithm>
#include <climits>

#include "foundation/Log.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattlePlace.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/UnitParams.h"
#include "game/core/Scene.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Frames of the blink after a hit, at 60 frames per second.
constexpr double NUMBER_BLINK_FRAMES = 30.0;

// A rectangle as four int32 fields.
int SerializeRect(int nOp, RECT* lpRect, const RECT* lpOther, cDataFile* lpFile)
{
    // The order of the fields is the order in which they are processed; the first one that fails
    // ends the loop with 0.
    LONG RECT::*aField[4] = {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom};
    for (LONG RECT::*pField : aField)
        if (!SerializeInt(nOp, &(lpRect->*pField), lpOther ? &(lpOther->*pField) : nullptr, lpFile))
            return 0;
    return 1;
}

bool IsAutoBattle()
{
    return System.m_nBattleMode == 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// cBattleNumber
// ---------------------------------------------------------------------------

cBattleNumber::cBattleNumber()
{
    Reset();
}

// Assignment runs through the field list in Serialize, so a member missing from that list would
// not be carried over. The defaulted copy constructor copies the members directly instead.
cBattleNumber& cBattleNumber::operator=(const cBattleNumber& other)
{
    CopyFrom(other);
    return *this;
}

int cBattleNumber::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cBattleNumber> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cBattleNumber::m_bShow, &cBattleNumber::m_nValue);
    f.Field(&cBattleNumber::m_anDigit);
    f.Fields(&cBattleNumber::m_nDigits, &cBattleNumber::m_nFrame);
    f.Field(&cBattleNumber::m_anOffset);
    f.Field(&cBattleNumber::m_nResult);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cBattleChara: fields
// ---------------------------------------------------------------------------

cBattleChara::cBattleChara()
{
    Reset();
}

cBattleChara::cBattleChara(const cBattleChara& other) : cSerial(other)
{
    Reset();
    CopyFrom(other);
}

cBattleChara& cBattleChara::operator=(const cBattleChara& other)
{
    CopyFrom(other);
    return *this;
}

int cBattleChara::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cBattleChara> f(this, nOp, lpOther, lpFile, nVersion);
    // Null when the operation has no source, hence the tests before each use of it below.
    cBattleChara* lpSource = f.Other();
    // The unit is referred to, never stored: reset and copy only.
    if (nOp == SERIAL_RESET)
        m_lpChara = nullptr;
    else if (nOp == SERIAL_COPY && lpSource)
        m_lpChara = lpSource->m_lpChara;
    f.Fields(&cBattleChara::m_szName, &cBattleChara::m_bEnemy, &cBattleChara::m_nSide, &cBattleChara::m_bMarker,
             &cBattleChara::m_nClass);
    f.Field(&cBattleChara::m_Param);
    f.Field(&cBattleChara::m_HasItem);
    f.Fields(&cBattleChara::m_vecAcqSkill, &cBattleChara::m_vecBattleAI, &cBattleChara::m_nTurn,
             &cBattleChara::m_nActionValue, &cBattleChara::m_vecActTime, &cBattleChara::m_bAttacker,
             &cBattleChara::m_bActed, &cBattleChara::m_bQuickUsed, &cBattleChara::m_bGuard,
             &cBattleChara::m_nGuardAmount, &cBattleChara::m_nGuardRate, &cBattleChara::m_nDefeated,
             &cBattleChara::m_nCompatiType);
    // RECT is not handled by the field list itself, so the two boxes go through the helper and
    // their results are added to the list's.
    f.Add(SerializeRect(nOp, &m_rcHit, lpSource ? &lpSource->m_rcHit : nullptr, lpFile));
    f.Add(SerializeRect(nOp, &m_rcBox, lpSource ? &lpSource->m_rcBox : nullptr, lpFile));
    f.Fields(&cBattleChara::m_nReserved1, &cBattleChara::m_nReserved2, &cBattleChara::m_dScale);
    // The motion is handled by hand for reset and copy; other operations leave it alone. The test
    // against this keeps a self-assignment from copying the player onto itself.
    if (nOp == SERIAL_RESET)
        m_Motion.Reset(IdleTrack());
    else if (nOp == SERIAL_COPY && lpSource && lpSource != this)
        m_Motion = lpSource->m_Motion;
    f.Fields(&cBattleChara::m_dMotionX, &cBattleChara::m_dMotionY, &cBattleChara::m_dMotionStepX,
             &cBattleChara::m_dMotionStepY, &cBattleChara::m_nMotionPattern, &cBattleChara::m_nHitStep,
             &cBattleChara::m_Number, &cBattleChara::m_nNumberTimer, &cBattleChara::m_bCriticalMark);
    return f.Result();
}

void cBattleChara::Reset()
{
    cSerial::Reset();
    // Set after the general reset, which would otherwise overwrite it. The rate is the percent of
    // damage kept, so 100 means no reduction while 0 would keep nothing.
    m_nGuardRate = 100;
}

ANIM_LIST cBattleChara::IdleTrack()
{
    ANIM_STEPS steps;
    // The longest possible hold, so the figure rests on frame 0 until another motion replaces the
    // track.
    steps.push_back({0, INT_MAX, 1});
    steps.push_back({ANIM_CODE_RESTART, 0, 0});
    ANIM_LIST list;
    list.push_back(steps);
    return list;
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------

void cBattleChara::CopyUnitValues(cChara& unit)
{
    // Keeps a pointer to the unit for the write-back, so the unit must outlive this use of the
    // copy. The unit's side goes into m_bEnemy; the copy's own m_nSide, which placement depends
    // on, is not set here, and neither are the turn, gauge or timeline.
    m_lpChara = &unit;
    m_szName = unit.m_szName;
    m_bEnemy = unit.m_nSide;
    m_bMarker = unit.m_bLeader;
    m_nClass = unit.m_nClass;
    m_nCompatiType = unit.m_nCompatiType;
    for (int i = 0; i < PARAM_NUM; ++i) {
        const cParam& from = unit.m_Param[i];
        cParam& to = m_Param[i];
        to.m_nNo = from.m_nNo;
        // HP and SP keep maximum and current apart. For the others the unit's current value
        // becomes the start value too: an attack of 50 that stands at 60 on the unit enters the
        // battle as 60 and 60. Land percentages are later taken from that start value.
        if (i == PARAM_HP || i == PARAM_SP) {
            to.m_nValue = from.m_nValue;
            to.m_nCurrent = from.m_nCurrent;
        } else {
            to.m_nValue = from.m_nCurrent;
            to.m_nCurrent = from.m_nCurrent;
        }
    }
    m_vecAcqSkill = unit.m_vecAcqSkill;
}

void cBattleChara::SetFromChara(cChara* lpUnit)
{
    if (!lpUnit)
        return;
    // The parameters are recomputed first because the copy takes the unit's current values.
    RecalcParams(*lpUnit);
    CopyUnitValues(*lpUnit);
    if (!IsAutoBattle())
        return;
    // In automatic mode any earlier rules go, even when there is no main skill; the list is then
    // left empty.
    m_vecBattleAI.clear();
    int nList = -1;
    int nEntry = -1;
    FindMainSkillPos(m_vecAcqSkill, &nList, &nEntry);
    // Searches the same copied table as the call above, so the list and entry numbers put into the
    // rule belong to this skill.
    const cAcqSkill* lpMain = GetMainSkill();
    if (!lpMain)
        return;
    cBattleAI rule;
    rule.m_nAction = BATTLEAI_ACTION_SKILL;
    rule.m_nSkillList = nList;
    rule.m_nSlot = nEntry;
    rule.m_nSkill = lpMain->m_nSkill;
    m_vecBattleAI.push_back(rule);
}

void cBattleChara::SetFromEnemy(cEnemy* lpEnemy)
{
    if (!lpEnemy)
        return;
    // The enemy's parameters are taken without a recomputation, unlike those of a map unit.
    CopyUnitValues(*lpEnemy);
    m_vecBattleAI = lpEnemy->m_vecBattleAI;
}

// ---------------------------------------------------------------------------
// Land
// ---------------------------------------------------------------------------

void cBattleChara::ApplyLandEffect(int nLand, const cLand* lpOld)
{
    // Hit points and SP change by land only after the battle.
    auto apply = [this](const cLand& land, int nSign) {
        for (int i = PARAM_ATTACK; i < PARAM_NUM; ++i) {
            int m = land.m_anParam[i];
            if (m == 0)
                continue;
            // A percentage is taken from the start value, not the current one, so taking a land
            // off and putting it on work from the same base whatever has changed the current value
            // in between.
            if (land.m_bPercent)
                m = ScalePercent(m_Param[i].m_nValue, m);
            AddClampInt(&m_Param[i].m_nCurrent, nSign * m, 0, GetParamMax(i));
        }
    };
    // The old land comes off before the new one goes on. Pass null on the first call of a battle,
    // when no land is in the values yet.
    if (lpOld)
        apply(*lpOld, -1);
    apply(LandTable.At(static_cast<size_t>(nLand)), 1);
}

// ---------------------------------------------------------------------------
// Queries of the computation
// ---------------------------------------------------------------------------

int cBattleChara::GetBaseHitRate(const cSkill& skill) const
{
    // The skill decides whether the rate comes from the weapon of its kind or from the skill
    // itself; the two are never added.
    return skill.m_bWeaponHitRate ? GetWeaponHitRate(m_vecAcqSkill, skill.m_nWeaponKind) : skill.m_nHitRate;
}

int cBattleChara::GetBaseCriticalRate(const cSkill& skill) const
{
    // Here the weapon adds to the skill's own rate instead of replacing it: 5 from the skill and
    // 10 from the weapon give 15.
    int n = skill.m_nCritical;
    if (skill.m_bAddWeaponCritical)
        n += GetWeaponCritical(m_vecAcqSkill, skill.m_nWeaponKind);
    return n;
}

int cBattleChara::GetCompatType(const cSkill& skill) const
{
    return skill.m_bWeaponCompati ? GetWeaponCompatiType(m_vecAcqSkill, skill.m_nWeaponKind) : skill.m_nCompatiType;
}

int cBattleChara::GetAttribute(const cSkill& skill) const
{
    return skill.m_bWeaponElem ? GetWeaponAttribute(m_vecAcqSkill, skill.m_nWeaponKind) : skill.m_nElem;
}

int cBattleChara::GetAttributeRate(int nAttribute) const
{
    if (nAttribute == 0)
        return 100;
    const cClass* lpClass = FindClass(m_nClass);
    // A class that is not found counts as 0, not as 100, so only the armour's value remains.
    int n = 0;
    if (lpClass)
        n = lpClass->m_vecElemRate.At(static_cast<size_t>(nAttribute));
    n += GetArmourAttributeValue(m_vecAcqSkill, nAttribute);
    // Armour can pull the sum below 0: a class rate of 50 with armour of -80 gives -30, which
    // becomes 0.
    return std::clamp(n, 0, 999);
}

int cBattleChara::GetHitRate(const cBattleChara& target, const cSkill& skill, int nBase) const
{
    // A guarding target cannot evade while the system setting is on. The critical rate below has
    // no such rule.
    const int bSureHit = System.m_bNoEvadeUnderGuard && target.m_bGuard;
    return CalcHitRate(m_Param[PARAM_SKILL].m_nCurrent, target.m_Param[PARAM_REACTION].m_nCurrent, nBase,
                       skill.m_bNoParamEffect, bSureHit);
}

int cBattleChara::GetCriticalRate(const cBattleChara& target, const cSkill& skill, int nBase) const
{
    return CalcCriticalRate(m_Param[PARAM_SKILL].m_nCurrent, target.m_Param[PARAM_REACTION].m_nCurrent, nBase,
                            skill.m_bNoParamEffect);
}

int cBattleChara::SpeedRatio(int nOtherAgility) const
{
    // The leading colons are needed, since the method's own name hides the free function with
    // three arguments.
    return ::SpeedRatio(m_Param[PARAM_AGILITY].m_nCurrent, nOtherAgility, m_bAttacker);
}

void cBattleChara::SetPlace(int nPercent, int x, int y)
{
    // The divisor is a double so that the fraction survives: 150 percent gives 1.5. The boxes also
    // depend on m_nSide, which must be set before this call.
    m_dScale = nPercent / 100.0;
    CalcBattlePlace(nPercent, x, y, m_nSide, &m_rcBox, &m_rcHit);
}

int cBattleChara::CenterX() const
{
    // Integer halves: edges at 100 and 141 give 120.
    return (m_rcHit.left + m_rcHit.right) / 2;
}

int cBattleChara::CenterY() const
{
    return (m_rcHit.top + m_rcHit.bottom) / 2;
}

TIMELINE_CHARA cBattleChara::TimelineView()
{
    // The gauge, agility and acted flag are copies, but lpTimeline points at this chara's own
    // list, so planning writes straight into it. The view must not outlive the chara, and it has
    // to be taken again after the gauge or agility changes.
    TIMELINE_CHARA view;
    view.nActionValue = m_nActionValue;
    view.nAgility = m_Param[PARAM_AGILITY].m_nCurrent;
    view.bActed = m_bActed;
    view.lpTimeline = &m_vecActTime;
    return view;
}

// ---------------------------------------------------------------------------
// Hits and heals
// ---------------------------------------------------------------------------

int cBattleChara::ApplyDamage(int nValue)
{
    cParam& hp = m_Param[PARAM_HP];
    // Also updates m_nDefeated through the pointer, so the caller need not test HP for defeat.
    const int d = TakeDamage(&hp.m_nCurrent, hp.m_nValue, nValue, &m_nDefeated);
    m_Number.m_nValue = d;
    // A hit of 0 still shows its number; only the blink below needs real damage.
    m_Number.m_bShow = 1;
    // The factor scales the 30 frames to the running frame rate, and the cast drops any fraction:
    // a factor of 0.5 gives 15 frames.
    if (d > 0)
        m_nNumberTimer = static_cast<int32_t>(SceneManager.m_dFrameRateFactor * NUMBER_BLINK_FRAMES);
    return d;
}

int cBattleChara::ApplyHeal(int nValue)
{
    cParam& hp = m_Param[PARAM_HP];
    const int v = TakeHeal(&hp.m_nCurrent, hp.m_nValue, nValue, &m_nDefeated);
    if (v != 0) {
        // Healing is negative inside the computation but shown as a positive number: -25 appears
        // as 25. When nothing was healed, the number is left as it was.
        m_Number.m_nValue = -v;
        m_Number.m_bShow = 1;
    }
    return v;
}

// ---------------------------------------------------------------------------
// Main skill, recovery
// ---------------------------------------------------------------------------

void cBattleChara::FullRecover()
{
    m_Param[PARAM_HP].m_nCurrent = m_Param[PARAM_HP].m_nValue;
    m_Param[PARAM_SP].m_nCurrent = m_Param[PARAM_SP].m_nValue;
}

cAcqSkill* cBattleChara::GetMainSkill()
{
    // Both positions start at -1, which marks that no main skill was found. The pointer returned
    // leads into this chara's own table, not the unit's, and is good only while that table is not
    // resized or refilled.
    int nList = -1;
    int nEntry = -1;
    FindMainSkillPos(m_vecAcqSkill, &nList, &nEntry);
    if (nList == -1 || IsIndexPastEnd(nList, m_vecAcqSkill.size()))
        return nullptr;
    VECTOR_CLASS<cAcqSkill>& entries = m_vecAcqSkill[static_cast<size_t>(nList)];
    return IsIndexPastEnd(nEntry, entries.size()) ? nullptr : &entries[static_cast<size_t>(nEntry)];
}

int cBattleChara::GetMainSkillList() const
{
    int nList = -1;
    // The null says that the entry is not wanted; GetMainSkillIndex asks for the other half.
    FindMainSkillPos(m_vecAcqSkill, &nList, nullptr);
    return nList;
}

int cBattleChara::GetMainSkillIndex() const
{
    int nEntry = -1;
    FindMainSkillPos(m_vecAcqSkill, nullptr, &nEntry);
    return nEntry;
}

// ---------------------------------------------------------------------------
// Write-back
// ---------------------------------------------------------------------------

namespace {

// Remaining uses of limited skills go back where the unit still holds the
// same skill in the same entry.
void CopyBackUses(const ACQSKILL_TABLE& from, ACQSKILL_TABLE& to)
{
    // Both tables bound both loops, as the unit's may be shorter or longer than the copy. The
    // outer index is the skill list's number, which FindSkill needs.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        for (size_t j = 0; j < from[i].size() && j < to[i].size(); ++j) {
            const cAcqSkill& copy = from[i][j];
            cAcqSkill& entry = to[i][j];
            const cSkill* lpSkill = FindSkill(static_cast<int32_t>(i), copy.m_nSkill);
            // Only skills with resource type 1 count uses. If the entry now holds another skill,
            // it keeps its own count rather than taking over one that belongs to the old skill.
            if (copy.m_nSkill != 0 && lpSkill && lpSkill->m_nResourceType == 1 && entry.m_nSkill == copy.m_nSkill)
                entry.m_nUses = copy.m_nUses;
        }
    }
}

// The side-A unit as an ally record for the fallen units.
cFriend FallenCopy(const cChara& unit)
{
    // A unit that is already a cFriend is copied whole. For any other unit only the cChara part is
    // filled and the ally's own fields keep their defaults. The qualified call matters: the
    // virtual one could run an ally's field list on a source that is not an ally.
    cFriend copy;
    if (const cFriend* lpFriend = dynamic_cast<const cFriend*>(&unit))
        copy = *lpFriend;
    else
        copy.cChara::Serialize(SERIAL_COPY, const_cast<cChara*>(&unit), nullptr, 0);
    copy.m_bLeader = 0;
    return copy;
}

}  // namespace

void cBattleChara::RenewMapChara()
{
    // A training battle must leave the units as they were, so it logs a message and returns before
    // the first write.
    if (BattleSetup.m_bTraining) {
        ECSP("RenewMapChara()はトレーニングでは無効！");
        return;
    }
    if (!m_lpChara)
        return;
    cChara& unit = *m_lpChara;
    // Only defeat, HP, SP and uses go back. Attack, agility and the rest stay in the copy, so land
    // modifiers and sub-effects end with the battle.
    unit.m_bDefeated = m_nDefeated;
    unit.m_Param[PARAM_HP].m_nCurrent = m_Param[PARAM_HP].m_nCurrent;
    unit.m_Param[PARAM_SP].m_nCurrent = m_Param[PARAM_SP].m_nCurrent;
    CopyBackUses(m_vecAcqSkill, unit.m_vecAcqSkill);
    // Recomputes the unit from the values just written, so it has to follow them, and it precedes
    // the copy made for the fallen units.
    RecalcParams(unit);
    if (m_nDefeated == BATTLE_STANDING)
        return;
    // A guest is recorded as fallen only when it would join after the clear.
    const bool bLeavesParty = !unit.m_bGuest || unit.m_bJoinAfterClear;
    if (bLeavesParty && m_bEnemy == 0 && System.m_bReviveAfterClear == 0 && BattleSetup.m_lpUnitA) {
        // The record must be made before the class is set to 0, since class 0 means no chara and
        // the fallen copy would lose its class. The party entry is an independent copy.
        CurrentParty().AddFallenUnit(FallenCopy(*BattleSetup.m_lpUnitA));
        BattleSetup.m_lpUnitA->m_nClass = 0;
    }
    // Reached by each defeated unit, enemies included, whether or not it was recorded as fallen.
    // Without a map scene there are no cells to clear.
    if (cMapScene* lpMap = GetMapScene())
        lpMap->RemoveUnitFromCells(&unit);
}
