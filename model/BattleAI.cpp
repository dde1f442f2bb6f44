// Battle-AI entries and conditions: field lists, defaults and the skill-reference check.
#include "model/BattleAI.h"

#include "foundation/DataFile.h"
#include "model/Land.h"
#include "model/Skill.h"

// Holds the data side of an enemy's battle-AI rules: defaults, field lists for serialising,
// builders and the repair of skill references. One Serialize per class serves every operation,
// chosen by nOp, so a field missing from its list is missed by all of them. FixSkillRef corrects
// the list before the skill, because the skill's limit is the size of the corrected list: with 3
// lists, list 7 becomes 0 and the skill is then checked against list 0.
void FixSkillRef(int32_t* lpSkillList, int32_t* lpSkill)
{
    FixIndexRef(lpSkillList, SkillListTable.size(), 0);
    // Without any skill list no skill index is valid.
    size_t nSkills = SkillListTable.empty() ? 0 : SkillListTable.At(*lpSkillList).m_vecSkill.size();
    FixIndexRef(lpSkill, nSkills, 0);
}

// ---------------------------------------------------------------------------
// cBattleAICond
// ---------------------------------------------------------------------------

cBattleAICond::cBattleAICond()
{
    Reset();
}

int cBattleAICond::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cBattleAICond> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cBattleAICond::m_nSubject, &cBattleAICond::m_nParam, &cBattleAICond::m_nValue,
             &cBattleAICond::m_nOperator, &cBattleAICond::m_bPercent);
    return f.Result();
}

void cBattleAICond::Reset()
{
    cSerial::Reset();
}

// ---------------------------------------------------------------------------
// cBattleAI
// ---------------------------------------------------------------------------

cBattleAI::cBattleAI()
{
    // Replaces the zeros of the member initialisers with the defaults of a new rule.
    Reset();
}

cBattleAI& cBattleAI::operator=(const cBattleAI& other)
{
    CopyFrom(other);
    return *this;
}

int cBattleAI::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cBattleAI> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cBattleAI::m_nAction, &cBattleAI::m_nSkillList, &cBattleAI::m_nSlot, &cBattleAI::m_nSkill,
             &cBattleAI::m_nPriorityLevel, &cBattleAI::m_nPriorityValue);
    // Data older than version 250 lacks this flag; the conditions then follow the priority value
    // directly.
    if (f.FromVersion(250))
        f.Field(&cBattleAI::m_bIgnoreForMoveAI);
    f.Field(&cBattleAI::m_vecCond);
    return f.Result();
}

void cBattleAI::Reset()
{
    cSerial::Reset();
    // Set after the base Reset, which would otherwise zero these three again.
    m_nSkill = 1;
    m_nPriorityLevel = 1;
    m_nPriorityValue = 10;
}

void cBattleAI::FixReferences()
{
    // An attack uses no skill, so its list and skill stay as they are, even out of range.
    if (m_nAction == BATTLEAI_ACTION_SKILL || m_nAction == BATTLEAI_ACTION_QUICK)
        FixSkillRef(&m_nSkillList, &m_nSkill);
}

// ---------------------------------------------------------------------------
// Builders
// ---------------------------------------------------------------------------

cBattleAICond MakeBattleAICond(int nSubject, int nParam, int nValue, int nOperator, int bPercent)
{
    cBattleAICond cond;
    cond.m_nSubject = nSubject;
    cond.m_nParam = nParam;
    cond.m_nValue = nValue;
    cond.m_nOperator = nOperator;
    cond.m_bPercent = bPercent;
    return cond;
}

cBattleAI MakeBattleAIRule(int nAction, int nSkillList, int nSkill, int nLevel, int nValue,
                           std::initializer_list<cBattleAICond> conds)
{
    // Starts from the defaults, so the slot and the move-AI flag, which have no parameter here,
    // stay 0.
    cBattleAI rule;
    rule.m_nAction = nAction;
    rule.m_nSkillList = nSkillList;
    rule.m_nSkill = nSkill;
    rule.m_nPriorityLevel = nLevel;
    rule.m_nPriorityValue = nValue;
    for (const cBattleAICond& cond : conds)
        rule.m_vecCond.push_back(cond);
    return rule;
}
