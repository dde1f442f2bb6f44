// Unit rules: class values, growth offsets, levels and level-ups, skill learning and slots, passive bonuses, creation from a template.
#include "model/UnitRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/Serial.h"
#include "foundation/TextUtil.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/TestPlay.h"

int bNoRandomGrowth = 0;

namespace {

UNIT_LEVELUP_RULE pfnLevelUpRule = nullptr;
UNIT_RECALC_RULE pfnRecalcRule = nullptr;
FRIEND_LOAD_RULE pfnFriendLoadRule = nullptr;

// Growth offsets of units without random growth sit in the middle of a hundredth.
constexpr int32_t kEvenOffset = 50;
// Random offsets are drawn from 0 to 90.
constexpr int kOffsetDraws = 91;
// Units stamped before this version keep their whole senses (own = total - class).
constexpr int32_t kSplitSenseVersion = 232;
// Random senses never lift a sense above this.
constexpr int32_t kSenseCap = 99;
// Random skills are never learned before this level.
constexpr int32_t kMinLearnLevel = 2;

bool IsEnemyUnit(const cChara& chara) { return chara.m_nSide != 0; }

int32_t ClampToInt(long long n)
{
    return static_cast<int32_t>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

// The caps of every rule: a unit not yet fixed up counts as cap 1.
int32_t LevelCapOf(const cChara& chara) { return std::max<int32_t>(chara.m_nLvCap, 1); }


// Sense (i, j) of a table, 0 where the table holds none.
int32_t SenseIn(const SENSE_TABLE& table, int32_t i, int32_t j)
{
    if (IsIndexPastEnd(i, table.size()) || IsIndexPastEnd(j, table[static_cast<size_t>(i)].size()))
        return 0;
    return table[static_cast<size_t>(i)][static_cast<size_t>(j)];
}

int32_t ClassSense(int32_t nClass, int32_t i, int32_t j)
{
    const cClass* lpClass = FindClass(nClass);
    return lpClass ? SenseIn(lpClass->m_vecSense, i, j) : 0;
}

// Makes row i of a sense table at least nCount entries long.
VECTOR_CLASS<int32_t>& SenseRow(SENSE_TABLE& table, size_t i, size_t nCount)
{
    if (table.size() <= i)
        table.resize(i + 1);
    if (table[i].size() < nCount)
        table[i].resize(nCount, 0);
    return table[i];
}

int32_t EntryOrZero(const VECTOR_CLASS<int32_t>& vec, int32_t nIndex)
{
    return IsIndexPastEnd(nIndex, vec.size()) ? 0 : vec[static_cast<size_t>(nIndex)];
}

// Slot entries (or reserve entries) of skill list i, or none.
const VECTOR_CLASS<cAcqSkill>* EntriesOf(const ACQSKILL_TABLE& table, int32_t i)
{
    return IsIndexPastEnd(i, table.size()) ? nullptr : &table[static_cast<size_t>(i)];
}

bool ListHoldsSkill(const VECTOR_CLASS<cAcqSkill>* lpEntries, int32_t nSkill)
{
    if (!lpEntries)
        return false;
    return std::any_of(lpEntries->begin(), lpEntries->end(),
                       [nSkill](const cAcqSkill& entry) { return entry.m_nSkill == nSkill; });
}

// Whether a slot or reserve entry of the list already holds the skill.
bool HoldsSkill(const cChara& chara, int32_t nList, int32_t nSkill)
{
    return ListHoldsSkill(EntriesOf(chara.m_vecAcqSkill, nList), nSkill) ||
           ListHoldsSkill(EntriesOf(chara.m_vecReserve, nList), nSkill);
}

// Puts a skill into an entry with its uses when uses limit it.
void PlaceSkill(cAcqSkill& entry, int32_t nList, int32_t nSkill, const cSkill& skill)
{
    entry.m_nSkillList = nList;
    entry.m_nSkill = nSkill;
    if (skill.m_nResourceType != 0)
        entry.m_nUses = skill.m_nUseLimit;
}


// One level step of every parameter: the carried hundredths plus the curve
// and the bonus of the current level.
void GrowOneLevel(cChara& chara)
{
    const int32_t nLevel = chara.m_nLevel;
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        ApplyGrowthHundredths(chara, k,
                              static_cast<long long>(EntryOrZero(chara.m_vecCurveGrowth[k], nLevel)) +
                                  EntryOrZero(chara.m_vecBonusGrowth[k], nLevel));
}

// Lays out slot entries after a list of slot rules: one entry per slot,
// each taking a copy of its slot's rules.
void LayOutSlots(VECTOR_CLASS<cAcqSkill>& entries, const VECTOR_CLASS<cSlot>& slots, int bClear)
{
    entries.resize(slots.size());
    for (size_t n = 0; n < entries.size(); ++n) {
        if (bClear)
            entries[n] = cAcqSkill();
        entries[n].m_Slot = slots[n];
    }
}

// Brings a reserve to nCount entries: surplus empty entries go from the back,
// held skills keep their places (a reserve that shrank below its skills
// keeps them all).
void FitReserve(VECTOR_CLASS<cAcqSkill>& reserve, size_t nCount)
{
    for (size_t n = reserve.size(); n > 0 && reserve.size() > nCount; --n)
        if (reserve[n - 1].m_nSkill == 0)
            reserve.erase(reserve.begin() + static_cast<ptrdiff_t>(n - 1));
    if (reserve.size() < nCount)
        reserve.resize(nCount);
}

void EmptyEntries(VECTOR_CLASS<cAcqSkill>& entries)
{
    for (cAcqSkill& entry : entries)
        entry = cAcqSkill();
}

size_t CountOf(int32_t n) { return static_cast<size_t>(std::max<int32_t>(n, 0)); }

// A parameter takes random bonus points when it grows and has a rate.
bool TakesBonus(const cChara& chara, int k)
{
    return chara.m_anGrows[k] != 0 && System.m_adStatRate[k] > 0.0;
}

bool AnyTakesBonus(const cChara& chara)
{
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        if (TakesBonus(chara, k))
            return true;
    return false;
}

// Draws a parameter until one that takes bonus points comes up (callers
// first make sure one exists).
int DrawBonusParam(const cChara& chara)
{
    for (;;) {
        const int k = rand() % cChara::PARAM_NUM;
        if (TakesBonus(chara, k))
            return k;
    }
}

bool AnySenseRate()
{
    for (const cSkillList& list : SkillListTable)
        for (const cCateg& categ : list.m_vecCateg)
            if (categ.m_dRate > 0.0)
                return true;
    return false;
}

}  // namespace

// Passive kinds of skill add to their holder; they are never actions.
bool IsPassiveKind(int32_t nKind)
{
    return nKind == SKILL_KIND_PHYSICAL_WEAPON || nKind == SKILL_KIND_MAGIC_WEAPON || nKind == SKILL_KIND_ARMOUR;
}

const cClass* FindClass(int32_t nClass)
{
    return IsIndexPastEnd(nClass, ClassTable.size()) ? nullptr : &ClassTable[static_cast<size_t>(nClass)];
}

const cSkillList* FindSkillList(int32_t nList)
{
    return IsIndexPastEnd(nList, SkillListTable.size()) ? nullptr : &SkillListTable[static_cast<size_t>(nList)];
}

const cSkill* FindSkill(int32_t nList, int32_t nSkill)
{
    const cSkillList* lpList = FindSkillList(nList);
    if (!lpList || IsIndexPastEnd(nSkill, lpList->m_vecSkill.size()))
        return nullptr;
    return &lpList->m_vecSkill[static_cast<size_t>(nSkill)];
}

// Adds a passive or equipped skill's sub-effect to the current battle
// parameters; percentages are taken of the value, never of the raised
// current value. HP and SP are only kept inside their range.
void AddSubEffect(cChara& chara, const int32_t anEffect[cChara::PARAM_NUM], int32_t bPercent)
{
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        cParam& param = chara.m_Param[k];
        const int32_t nMax = GetParamMax(k);
        if (k == PARAM_HP || k == PARAM_SP) {
            ClampInt(&param.m_nValue, 0, nMax);
            ClampInt(&param.m_nCurrent, 0, nMax);
            continue;
        }
        const int nDelta = bPercent ? ScalePercent(param.m_nValue, anEffect[k]) : anEffect[k];
        AddClampInt(&param.m_nCurrent, nDelta, 0, nMax);
    }
}

namespace {

// The level a drawn skill is learned at before the sense brings it forward:
// drawn from the skill's range, or (test play) its middle, minimum or maximum.
int32_t LearnLevelOf(const cSkill& skill, int nLevelMode)
{
    const int32_t nMin = std::min(skill.m_nLearnLvMin, skill.m_nLearnLvMax);
    const int32_t nMax = std::max(skill.m_nLearnLvMin, skill.m_nLearnLvMax);
    switch (nLevelMode) {
    case TESTPLAY_LEARN_LEVEL_MIDDLE:
        return (nMin + nMax) / 2;
    case TESTPLAY_LEARN_LEVEL_MIN:
        return nMin;
    case TESTPLAY_LEARN_LEVEL_MAX:
        return nMax;
    default:
        return DrawInRange(skill.m_nLearnLvMin, skill.m_nLearnLvMax);
    }
}

}  // namespace

// Random bonus points spread over the parameters, then the random changes,
// then one hundredth at a time over the level steps 1 .. cap - 1.
void DrawBonusGrowth(cChara& chara, int32_t nScout)
{
    if (!AnyTakesBonus(chara))
        return;
    const int32_t nPoints = DrawInRange(System.m_nGrowthTotalMin, System.m_nGrowthTotalMax);
    long long nTotal = static_cast<long long>(nPoints + nScout * System.m_dGrowthScoutRate);
    if (System.m_bGrowthScoutCapped && nTotal > System.m_nGrowthTotalMax)
        nTotal = System.m_nGrowthTotalMax;

    // A unit below 1 would never use the total up.
    long long nUnit = std::max<int32_t>(System.m_nGrowthUnit, 1);
    long long anBonus[cChara::PARAM_NUM] = {};
    while (nTotal > 0) {
        const int k = DrawBonusParam(chara);
        if (nTotal < nUnit) {
            nUnit = nTotal;
            nTotal = 0;
        } else {
            nTotal -= nUnit;
        }
        anBonus[k] += static_cast<long long>(static_cast<double>(nUnit) * 100 * System.m_adStatRate[k]);
    }

    if (System.m_bRandomChange) {
        const double dAmount = static_cast<double>(System.m_nRandomChangeAmount) * 100;
        for (int32_t n = 0; n < System.m_nRandomChangeCount; ++n) {
            int i = 0;
            int j = 0;
            do {
                i = rand() % cChara::PARAM_NUM;
                j = rand() % cChara::PARAM_NUM;
            } while (!TakesBonus(chara, i) || !TakesBonus(chara, j));
            anBonus[i] = static_cast<long long>(anBonus[i] + dAmount * System.m_adStatRate[i]);
            anBonus[j] = static_cast<long long>(anBonus[j] - dAmount * System.m_adStatRate[j]);
        }
    }

    const int32_t nLvCap = LevelCapOf(chara);
    if (nLvCap <= 1)
        return;
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        const int nSign = anBonus[k] > 0 ? 1 : -1;
        for (long long n = std::llabs(anBonus[k]); n > 0; --n) {
            const int32_t nEntry = rand() % (nLvCap - 1) + 1;
            chara.m_vecBonusGrowth[k].At(nEntry) += nSign;
        }
    }
}

// Random sense points spread over the categories of every skill list; the
// total of class and own sense stays at most 99.
void DrawRandomSenses(cChara& chara, int32_t nScout)
{
    if (!AnySenseRate())
        return;
    double dPoints = DrawInRange(System.m_nSenseTotalMin, System.m_nSenseTotalMax) + nScout * System.m_dSenseScoutRate;
    if (System.m_bSenseScoutCapped && dPoints > System.m_nSenseTotalMax)
        dPoints = System.m_nSenseTotalMax;

    const size_t nLists = SkillListTable.size();
    VECTOR_CLASS<VECTOR_CLASS<double>> acc(nLists);
    for (size_t i = 0; i < nLists; ++i)
        acc[i].resize(SkillListTable[i].m_vecCateg.size(), 0.0);
    // A unit below 1 would never use the points up.
    const double dUnit = std::max<int32_t>(System.m_nSenseUnit, 1);
    while (dPoints > 0) {
        const size_t i = static_cast<size_t>(rand()) % nLists;
        const VECTOR_CLASS<cCateg>& categs = SkillListTable[i].m_vecCateg;
        // A list without categories has nothing to raise: draw again.
        if (categs.empty())
            continue;
        const size_t j = static_cast<size_t>(rand()) % categs.size();
        const double dRate = categs[j].m_dRate;
        if (!(dRate > 0.0))
            continue;
        const double dTake = std::min(dUnit, dPoints);
        dPoints -= dTake;
        acc[i][j] += dRate * dTake;
    }

    FitSenseTable(chara.m_vecClassSense);
    FitSenseTable(chara.m_vecOwnSense);
    FitSenseTable(chara.m_vecSense);
    for (size_t i = 0; i < nLists; ++i) {
        for (size_t j = 0; j < acc[i].size(); ++j) {
            const int32_t nOwn = static_cast<int32_t>(acc[i][j]);
            chara.m_vecOwnSense[i][j] = nOwn;
            chara.m_vecSense[i][j] = std::min(chara.m_vecClassSense[i][j] + nOwn, kSenseCap);
        }
    }
}

// Random skills to learn, by sense and chance, at a drawn level.
void DrawRandomSkills(cChara& chara, int nSkillMode, int nLevelMode)
{
    for (size_t i = 0; i < SkillListTable.size(); ++i) {
        const VECTOR_CLASS<cSkill>& skills = SkillListTable[i].m_vecSkill;
        for (size_t j = 1; j < skills.size(); ++j) {
            const cSkill& skill = skills[j];
            if (skill.m_bNotUsed)
                continue;
            const int32_t nSense = SenseIn(chara.m_vecSense, static_cast<int32_t>(i), skill.m_nCateg);
            if (nSense <= 0)
                continue;
            const double dChance = nSense * skill.m_dLearnRateSense + skill.m_nLearnRate;
            const bool bTaken = nSkillMode == TESTPLAY_RANDOM_SKILL_ALL ? dChance > 0 : PercentChance(dChance, 1);
            if (!bTaken)
                continue;
            cLearnSkill learn;
            learn.m_nSkillList = static_cast<int32_t>(i);
            learn.m_nSkill = static_cast<int32_t>(j);
            const int32_t nEarlier = static_cast<int32_t>(skill.m_dLearnLvSense * nSense);
            learn.m_nLevel = std::max(LearnLevelOf(skill, nLevelMode) - nEarlier, kMinLearnLevel);
            chara.m_vecLearnSkill.push_back(learn);
        }
    }
}

void ApplyGrowthHundredths(cChara& chara, int k, long long nHundredths)
{
    const long long nSum = chara.m_anGrowthCarry[k] + nHundredths;
    long long nStep = nSum / 100;
    long long nCarry = nSum % 100;
    // A negative sum borrows a whole hundred so that the carry stays in 1..100.
    if (nSum < 0) {
        nStep -= 1;
        nCarry += 100;
    }
    AddClampInt(&chara.m_Param[k].m_nValue, ClampToInt(nStep), 0, GetParamMax(k));
    chara.m_anGrowthCarry[k] = static_cast<int32_t>(nCarry);
}

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

int ScalePercent(int nValue, int nPercent)
{
    const double dQuotient = static_cast<double>(static_cast<long long>(nValue) * nPercent) / 100.0;
    const double dRounded = dQuotient >= 0 ? dQuotient + 0.5 : dQuotient - 0.5;
    return ClampToInt(static_cast<long long>(dRounded));
}

int AddClampInt(int32_t* lpValue, int nDelta, int nLow, int nHigh)
{
    long long nSum = static_cast<long long>(*lpValue) + nDelta;
    if (nSum < nLow)
        nSum = nLow;
    else if (nSum > nHigh)
        nSum = nHigh;
    *lpValue = static_cast<int32_t>(nSum);
    return *lpValue;
}

int32_t GetParamMax(int k)
{
    if (IsIndexPastEnd(k, System.m_vecParamInfo.size())) {
        static const cParamInfo defaultInfo;
        return defaultInfo.m_nMax;
    }
    return System.m_vecParamInfo[static_cast<size_t>(k)].m_nMax;
}

int32_t DrawInRange(int32_t nMin, int32_t nMax)
{
    if (nMax < nMin)
        std::swap(nMin, nMax);
    const long long nSpan = static_cast<long long>(nMax) - nMin + 1;
    return static_cast<int32_t>(nMin + rand() % nSpan);
}

void BuildGrowthCurve(VECTOR_CLASS<int32_t>& vecCurve, int32_t nBase, int32_t nCapValue, int32_t nLvCap,
                      int32_t nGrowthTime)
{
    const int32_t L = std::max<int32_t>(nLvCap, 1);
    vecCurve.assign(static_cast<size_t>(L), 0);
    // The factor lv * k1 + k2 runs straight from 1 - 0.1q at level 2 to
    // 1 + 0.1q at the cap and averages 1; kept in this exact form so that
    // every program computes the same hundredths.
    double k1 = 0.0;
    double k2 = 0.0;
    if (L > 2) {
        const double q = nGrowthTime;
        k1 = q / (L * 5.0 - 10.0);
        const double w = -0.05 * (8.0 / (L - 2.0) + 2.0);
        k2 = -(4.0 / (L - 2.0)) - w * 10.0 + q * w;
    }
    const long long nTotal = (static_cast<long long>(nCapValue) - nBase) * 100;
    const int32_t nSteps = L - 1;
    const double dPer = nSteps != 0 ? std::trunc(static_cast<double>(nTotal) / nSteps + 0.5) : 0.0;
    for (int32_t lv = 2; lv <= L; ++lv)
        vecCurve[static_cast<size_t>(lv - 1)] = ClampToInt(static_cast<long long>((lv * k1 + k2) * dPer));
}

void SetUnitRules(UNIT_LEVELUP_RULE pfnLevelUp, UNIT_RECALC_RULE pfnRecalc)
{
    pfnLevelUpRule = pfnLevelUp;
    pfnRecalcRule = pfnRecalc;
}

UNIT_RECALC_RULE SetUnitRecalcRule(UNIT_RECALC_RULE pfnRecalc)
{
    UNIT_RECALC_RULE pfnOld = pfnRecalcRule;
    pfnRecalcRule = pfnRecalc;
    return pfnOld;
}

void SetFriendLoadRule(FRIEND_LOAD_RULE pfnRule)
{
    pfnFriendLoadRule = pfnRule;
}

void RunFriendLoadRule(cFriend& unit)
{
    if (pfnFriendLoadRule)
        pfnFriendLoadRule(unit);
    else
        unit.FixFriend();
}

void RecalcUnitParams(cChara& chara)
{
    if (pfnRecalcRule)
        pfnRecalcRule(chara);
    else
        chara.ApplyPassiveSkills();
}

std::string SubstringToGlobal(const std::string& str, int nStart, int nLength)
{
    if (nStart < 0) {
        nLength += nStart;
        nStart = 0;
    }
    if (static_cast<size_t>(nStart) >= str.size() || nLength <= 0)
        return std::string();
    return str.substr(static_cast<size_t>(nStart), static_cast<size_t>(nLength));
}

void SwapStrings(std::string& strA, std::string& strB) { strA.swap(strB); }

// ---------------------------------------------------------------------------
// Class values, growth offsets and levels
// ---------------------------------------------------------------------------

void cChara::InitStatRandom(int bAllFifty, int bRestore)
{
    const bool bEven = IsEnemyUnit(*this) || bAllFifty || !m_bRandomGrowth || bNoRandomGrowth;
    for (int k = 0; k < PARAM_NUM; ++k) {
        if (bEven) {
            m_anGrowthCarry[k] = kEvenOffset;
            m_anSavedOffset[k] = kEvenOffset;
        } else if (bRestore) {
            m_anGrowthCarry[k] = m_anSavedOffset[k];
        } else {
            const int32_t nOffset = rand() % kOffsetDraws;
            m_anGrowthCarry[k] = nOffset;
            m_anSavedOffset[k] = nOffset;
        }
    }
}

void cChara::ApplyClass(int bKeepSenses)
{
    // No class, or one the table does not hold: nothing to take.
    const cClass* lpClass = m_nClass != 0 ? FindClass(m_nClass) : nullptr;
    if (!lpClass)
        return;
    const int32_t nOldLevel = m_nLevel;
    m_nLevel = 1;
    for (int k = 0; k < PARAM_NUM; ++k) {
        // The own final value counts only when the own initial value is set.
        const bool bOwn = m_anInitParam[k] != 0;
        const int32_t nInit = bOwn ? m_anInitParam[k] : lpClass->m_anInitParam[k];
        const int32_t nFinal = bOwn ? m_anFinalParam[k] : lpClass->m_anFinalParam[k];
        m_anBaseParam[k] = nInit;
        m_anCapParam[k] = nFinal != 0 ? nFinal : nInit;
        m_anGrows[k] = nFinal != 0 ? 1 : 0;
    }
    m_nLvCap = std::max<int32_t>(lpClass->m_nLvCap, 1);
    for (int k = 0; k < PARAM_NUM; ++k) {
        m_vecCurveGrowth[k].assign(static_cast<size_t>(m_nLvCap), 0);
        m_vecBonusGrowth[k].assign(static_cast<size_t>(m_nLvCap), 0);
    }
    if (!bKeepSenses) {
        m_vecClassSense = lpClass->m_vecSense;
        m_vecOwnSense = lpClass->m_vecSense;
        for (VECTOR_CLASS<int32_t>& row : m_vecOwnSense)
            row.Fill(0);
        m_vecSense = lpClass->m_vecSense;
    }
    InitParams();
    if (!bKeepSenses)
        m_nLevel = nOldLevel;
}

void cChara::InitParams()
{
    for (int k = 0; k < PARAM_NUM; ++k) {
        const int32_t nValue = m_anBaseParam[k] + EntryOrZero(m_vecBonusGrowth[k], 0);
        m_Param[k].m_nValue = nValue;
        m_Param[k].m_nCurrent = nValue;
    }
    for (size_t i = 0; i < m_vecSense.size(); ++i) {
        VECTOR_CLASS<int32_t>& sense = m_vecSense[i];
        if (sense.empty())
            continue;
        VECTOR_CLASS<int32_t>& classSense = SenseRow(m_vecClassSense, i, sense.size());
        VECTOR_CLASS<int32_t>& ownSense = SenseRow(m_vecOwnSense, i, sense.size());
        for (size_t j = 0; j < sense.size(); ++j) {
            classSense[j] = ClassSense(m_nClass, static_cast<int32_t>(i), static_cast<int32_t>(j));
            if (m_nDataVersion < kSplitSenseVersion)
                ownSense[j] = sense[j] - classSense[j];
            else
                sense[j] = classSense[j] + ownSense[j];
        }
    }
}

void cChara::SetLevel(int nLevel, int nExtraExp, int bAverage, int bRestore)
{
    const int32_t nTarget = std::clamp<int32_t>(nLevel, 1, LevelCapOf(*this));
    InitStatRandom(bAverage, bRestore);
    for (int k = 0; k < PARAM_NUM; ++k)
        m_Param[k].m_nValue = m_anBaseParam[k];
    m_nLevel = 1;
    // Experience below 0 means nothing; the unit then stays at level 1.
    const long long nExp = static_cast<long long>(nTarget) * EXP_PER_LEVEL + nExtraExp - EXP_PER_LEVEL;
    m_nExp = ClampToInt(std::max<long long>(nExp, 0));
    UpdateLevel(bAverage);
    if (bAverage) {
        m_Param[PARAM_HP].m_nCurrent = m_Param[PARAM_HP].m_nValue;
        m_Param[PARAM_SP].m_nCurrent = m_Param[PARAM_SP].m_nValue;
    }
}

void cChara::UpdateLevel(int bNoLearn)
{
    if (pfnLevelUpRule)
        pfnLevelUpRule(*this, bNoLearn);
    else
        ApplyLevelUps(bNoLearn);
}

void cChara::ApplyLevelUps(int bAverage)
{
    const int32_t nLvCap = LevelCapOf(*this);
    if (m_nLevel >= nLvCap) {
        m_nLevel = nLvCap;
        m_nExp = 0;
        return;
    }
    while (m_nExp >= EXP_PER_LEVEL) {
        GrowOneLevel(*this);
        ++m_nLevel;
        m_nExp -= EXP_PER_LEVEL;
        if (!bAverage)
            LearnSkillsForLevel(m_nLevel);
        // No level beyond the cap: the rest of the experience goes unused.
        if (m_nLevel >= nLvCap) {
            m_nLevel = nLvCap;
            m_nExp = 0;
            // The average unit is exactly its cap values at the cap.
            if (bAverage) {
                for (int k = 0; k < PARAM_NUM; ++k) {
                    m_Param[k].m_nValue = m_anCapParam[k];
                    ClampInt(&m_Param[k].m_nValue, 0, GetParamMax(k));
                }
            }
            break;
        }
    }
    if (m_Param[PARAM_HP].m_nValue <= 0)
        m_Param[PARAM_HP].m_nValue = 1;
    ApplyPassiveSkills();
}

// ---------------------------------------------------------------------------
// Skill learning
// ---------------------------------------------------------------------------

void cChara::LearnSkillsForLevel(int nLevel)
{
    for (size_t n = 0; n < m_vecLearnSkill.size();) {
        const cLearnSkill learn = m_vecLearnSkill[n];
        if (learn.m_nSkill != 0 && learn.m_nLevel > nLevel) {
            ++n;
            continue;
        }
        // Learned or not, the entry has had its chance; an empty one never had any.
        m_vecLearnSkill.erase(m_vecLearnSkill.begin() + static_cast<ptrdiff_t>(n));
        const cSkillList* lpList = FindSkillList(learn.m_nSkillList);
        if (learn.m_nSkill != 0 && lpList)
            LearnSkill(learn.m_nSkillList, learn.m_nSkill, lpList->m_bSameKind ? 0 : 1);
    }
}

int cChara::LearnSkill(int nSkillList, int nSkill, int bNoDuplicate)
{
    const cSkill* lpSkill = FindSkill(nSkillList, nSkill);
    if (nSkill == 0 || !lpSkill)
        return 0;
    if (bNoDuplicate && HoldsSkill(*this, nSkillList, nSkill))
        return 0;
    if (!IsIndexPastEnd(nSkillList, m_vecAcqSkill.size())) {
        VECTOR_CLASS<cAcqSkill>& slots = m_vecAcqSkill[static_cast<size_t>(nSkillList)];
        for (size_t n = 0; n < slots.size(); ++n) {
            if (slots[n].m_nSkill != 0 ||
                !CanLearnSkillAt(nSkillList, static_cast<int>(n), nSkill, 1, bNoDuplicate))
                continue;
            PlaceSkill(slots[n], nSkillList, nSkill, *lpSkill);
            RecalcUnitParams(*this);
            return 1;
        }
    }
    // Enemies have no reserve.
    if (IsEnemyUnit(*this) || IsIndexPastEnd(nSkillList, m_vecReserve.size()))
        return 0;
    for (cAcqSkill& entry : m_vecReserve[static_cast<size_t>(nSkillList)]) {
        if (entry.m_nSkill != 0 ||
            !CanTakeSkill(nSkillList, entry.m_Slot, lpSkill->m_nCateg, lpSkill->m_nNeedSense))
            continue;
        PlaceSkill(entry, nSkillList, nSkill, *lpSkill);
        return 1;
    }
    return 0;
}

bool cChara::SkillConditionMet(int nSkillList, int nSkill, int bCheckSense) const
{
    const cSkill* lpSkill = FindSkill(nSkillList, nSkill);
    if (nSkill == 0 || !lpSkill)
        return false;
    if (bCheckSense && SenseIn(m_vecSense, nSkillList, lpSkill->m_nCateg) < lpSkill->m_nNeedSense)
        return false;
    return lpSkill->m_nLearnClass == 0 || lpSkill->m_nLearnClass == m_nClass;
}

bool cChara::CanLearnSkill(int nSkillList, const cSlot& slot, int nSkill, int bCheckSense, int bNoDuplicate) const
{
    if (nSkill == 0)
        return true;
    if (!SkillConditionMet(nSkillList, nSkill, bCheckSense))
        return false;
    if (bNoDuplicate && HoldsSkill(*this, nSkillList, nSkill))
        return false;
    return slot.AcceptsCateg(FindSkill(nSkillList, nSkill)->m_nCateg);
}

bool cChara::CanLearnSkillAt(int nSkillList, int nEntry, int nSkill, int bCheckSense, int bNoDuplicate) const
{
    const VECTOR_CLASS<cAcqSkill>* lpSlots = EntriesOf(m_vecAcqSkill, nSkillList);
    if (!lpSlots || IsIndexPastEnd(nEntry, lpSlots->size()))
        return false;
    return CanLearnSkill(nSkillList, (*lpSlots)[static_cast<size_t>(nEntry)].m_Slot, nSkill, bCheckSense,
                         bNoDuplicate);
}

bool cChara::CanTakeSkill(int nSkillList, const cSlot& slot, int nCateg, int nNeedSense) const
{
    return SenseAtLeast(nSkillList, nCateg, nNeedSense) && slot.AcceptsCateg(nCateg);
}

bool cChara::SenseAtLeast(int nSkillList, int nCateg, int nAmount) const
{
    return SenseIn(m_vecSense, nSkillList, nCateg) >= nAmount;
}

// ---------------------------------------------------------------------------
// Passive and equipped skills
// ---------------------------------------------------------------------------

void cChara::ApplyPassiveSkills()
{
    for (int k = PARAM_ATTACK; k < PARAM_NUM; ++k)
        m_Param[k].m_nCurrent = m_Param[k].m_nValue;

    const size_t nLists = std::min(m_vecAcqSkill.size(), SkillListTable.size());
    for (size_t i = 0; i < nLists; ++i) {
        for (const cAcqSkill& entry : m_vecAcqSkill[i]) {
            const cSkill* lpSkill = FindSkill(static_cast<int32_t>(i), entry.m_nSkill);
            if (!lpSkill || !IsPassiveKind(lpSkill->m_nKind))
                continue;
            if (lpSkill->m_nKind == SKILL_KIND_PHYSICAL_WEAPON)
                AddClampInt(&m_Param[PARAM_ATTACK].m_nCurrent, lpSkill->m_nEffectValue, 0, GetParamMax(PARAM_ATTACK));
            if (lpSkill->m_nKind == SKILL_KIND_MAGIC_WEAPON)
                AddClampInt(&m_Param[PARAM_MAGIC].m_nCurrent, lpSkill->m_nEffectValue, 0, GetParamMax(PARAM_MAGIC));
            AddSubEffect(*this, lpSkill->m_anSubEffectA, lpSkill->m_bSubAPercent);
        }
    }

    // The equipped skill adds its bonus only where units fight with it.
    if (System.m_nBattleMode != 1)
        return;
    ClearInvalidMarkedSkill();
    for (size_t i = 0; i < nLists; ++i) {
        for (const cAcqSkill& entry : m_vecAcqSkill[i]) {
            if (!entry.m_bEquip)
                continue;
            const cSkill* lpSkill = FindSkill(static_cast<int32_t>(i), entry.m_nSkill);
            if (lpSkill && !IsPassiveKind(lpSkill->m_nKind))
                AddSubEffect(*this, lpSkill->m_anSubEffectB, lpSkill->m_bSubBPercent);
        }
    }
}

void cChara::ClearInvalidMarkedSkill()
{
    if (System.m_nBattleMode != 1)
        return;
    for (size_t i = 0; i < m_vecAcqSkill.size(); ++i) {
        for (cAcqSkill& entry : m_vecAcqSkill[i]) {
            if (!entry.m_bEquip)
                continue;
            const cSkill* lpSkill = FindSkill(static_cast<int32_t>(i), entry.m_nSkill);
            if (entry.m_nSkill == 0 || !lpSkill || !lpSkill->CheckActiveFlag())
                entry.m_bEquip = 0;
            return;
        }
    }
}

void cEnemy::ApplyLevelPercent(const int32_t anPercent[PARAM_NUM], int bAll)
{
    for (int k = 0; k < PARAM_NUM; ++k) {
        // Only values that came from the class follow the percentages.
        if (!bAll && m_anInitParam[k] != 0)
            continue;
        cParam& param = m_Param[k];
        param.m_nValue = ScalePercent(param.m_nValue, anPercent[k]);
        ClampInt(&param.m_nValue, 0, GetParamMax(k));
        param.m_nCurrent = param.m_nValue;
    }
    RecalcUnitParams(*this);
}

// ---------------------------------------------------------------------------
// Creation from a template and skill slots
// ---------------------------------------------------------------------------

void cChara::CreateFromTemplate(int bRandomGrowth, int nScout, int bAverage, int bKeep, const cChara& tmpl)
{
    if (!bKeep && !bAverage)
        m_nDataVersion = CURRENT_DATA_VERSION;
    if (!System.m_bScoutPower)
        nScout = 0;

    m_nLevel = 1;
    for (int k = 0; k < PARAM_NUM; ++k) {
        m_anBaseParam[k] = tmpl.m_anBaseParam[k];
        m_anCapParam[k] = tmpl.m_anCapParam[k];
        m_anGrows[k] = tmpl.m_anGrows[k];
    }
    m_nLvCap = LevelCapOf(tmpl);

    if (!m_bRandomGrowth)
        m_nGrowthTime = tmpl.m_nGrowthTime;
    else if (bAverage)
        m_nGrowthTime = (System.m_nGrowthTimeMin + System.m_nGrowthTimeMax) / 2;
    else if (!bKeep)
        m_nGrowthTime = DrawInRange(System.m_nGrowthTimeMin, System.m_nGrowthTimeMax);

    for (int k = 0; k < PARAM_NUM; ++k)
        BuildGrowthCurve(m_vecCurveGrowth[k], m_anBaseParam[k], m_anCapParam[k], m_nLvCap, m_nGrowthTime);

    if (!bKeep) {
        InitStatRandom(bAverage, 0);
        for (int k = 0; k < PARAM_NUM; ++k)
            m_vecBonusGrowth[k].assign(static_cast<size_t>(m_nLvCap), 0);
        if (!bAverage) {
            if (bRandomGrowth)
                DrawBonusGrowth(*this, nScout);
            m_vecClassSense = tmpl.m_vecSense;
            if (m_bRandomSense == 1 && !IsEnemyUnit(*this))
                DrawRandomSenses(*this, nScout);
            if (m_bRandomSkill == 1 && !IsEnemyUnit(*this))
                DrawRandomSkills(*this, TESTPLAY_RANDOM_SKILL_AS_GAME, TESTPLAY_LEARN_LEVEL_AS_GAME);

            // Slots first, so that the normal attack takes the first slot that accepts it.
            BuildSkillSlots(1);
            const cClass* lpClass = FindClass(m_nClass);
            if (System.m_nBattleMode == 1 && lpClass && !lpClass->m_bNoAttack)
                LearnSkill(lpClass->m_nAttackSkillList, lpClass->m_nAttackSkill, 0);
            LearnSkillsForLevel(1);
        }
    }
    InitParams();
    ApplyPassiveSkills();
}

void cChara::BuildSkillSlots(int bClear)
{
    if (bClear)
        m_vecAcqSkill.clear();
    const size_t nLists = SkillListTable.size();
    m_vecAcqSkill.resize(nLists);
    m_vecReserve.resize(nLists);
    const cClass* lpClass = FindClass(m_nClass);

    for (size_t i = 0; i < nLists; ++i) {
        const cSkillList& list = SkillListTable[i];
        VECTOR_CLASS<cAcqSkill>& slots = m_vecAcqSkill[i];
        switch (list.m_nSlotType) {
        case 2:  // no slots: one entry that stays empty
            slots.resize(1);
            EmptyEntries(slots);
            break;
        case 1:  // no limits: the list's number of slots, any category
            slots.resize(CountOf(list.m_nFreeSlotNum));
            if (bClear)
                EmptyEntries(slots);
            for (cAcqSkill& entry : slots)
                entry.m_Slot = cSlot();
            break;
        case 0: {  // limited: the class's own slots, else the list's default slots
            const cOrgSlotList* lpOrg =
                lpClass && i < lpClass->m_vecOrgSlot.size() ? &lpClass->m_vecOrgSlot[i] : nullptr;
            if (lpOrg && lpOrg->m_bOwnSlot) {
                if (!lpOrg->m_vecSlot.empty())
                    LayOutSlots(slots, lpOrg->m_vecSlot, bClear);
            } else {
                LayOutSlots(slots, list.m_vecSlot, bClear);
            }
            break;
        }
        default:
            break;
        }
        // A new unit's reserve starts out empty; a rebuild (every load and
        // save runs one) keeps the skills a player parked there.
        if (!IsEnemyUnit(*this) && list.m_bReserve) {
            VECTOR_CLASS<cAcqSkill>& reserve = m_vecReserve[i];
            if (bClear)
                reserve.clear();
            FitReserve(reserve, CountOf(list.m_nReserveNum));
            for (cAcqSkill& entry : reserve) {
                if (entry.m_nSkill == 0)
                    entry = cAcqSkill();
                else
                    entry.m_Slot = cSlot();
            }
        }
    }
}
