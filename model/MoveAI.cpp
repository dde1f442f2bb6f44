// Movement-AI rules and templates: field lists, defaults, upgrades of older rules and the rule fix-up.
#include "model/MoveAI.h"

#include "foundation/DataFile.h"
#include "model/Event.h"
#include "model/BattleAI.h"
#include "model/Land.h"

// Reads and writes movement rules and the templates that group them, and keeps each rule's skill
// and destination indexes inside their tables. Loading a rule reads the fields, upgrades values
// from older files and then fixes the indexes; saving fixes them before writing. The destination
// check depends on the installed stage group counter, and the template file functions hold a
// cOutsideStageScope so that it does not apply to them.
VECTOR_CLASS<cMoveAITemplate> MoveAITemplateTable;

namespace {

STAGE_GROUP_COUNTER pfnStageGroupCounter = nullptr;

}  // namespace

STAGE_GROUP_COUNTER SetStageGroupCounter(STAGE_GROUP_COUNTER pfnCounter)
{
    STAGE_GROUP_COUNTER pfnOld = pfnStageGroupCounter;
    pfnStageGroupCounter = pfnCounter;
    return pfnOld;
}

uint32_t CountStageGroups()
{
    // With no counter the count is 0, so a checked destination is past the end and FixIndexRef
    // sets it to 0.
    return pfnStageGroupCounter ? pfnStageGroupCounter() : 0;
}

// ---------------------------------------------------------------------------
// cMoveAI
// ---------------------------------------------------------------------------

cMoveAI::cMoveAI()
{
    Reset();
}

// The version checks follow the order in the file, not the age of the fields. A version 50 rule
// has the block of version 44 and m_bLatched, but not m_bCondition, m_bActedCond or m_nJudge.
int cMoveAI::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cMoveAI> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cMoveAI::m_nArea, &cMoveAI::m_nTarget, &cMoveAI::m_nAction, &cMoveAI::m_nSkillList,
             &cMoveAI::m_nSkill, &cMoveAI::m_nDestination);
    if (f.FromVersion(113))
        f.Field(&cMoveAI::m_bCondition);
    if (f.FromVersion(44))
        f.Fields(&cMoveAI::m_bGroupCond, &cMoveAI::m_bLatch, &cMoveAI::m_bStatusCond, &cMoveAI::m_nStatus,
                 &cMoveAI::m_nStatusValue, &cMoveAI::m_bStatusPercent, &cMoveAI::m_nStatusOp,
                 &cMoveAI::m_bGValCond, &cMoveAI::m_nGVal, &cMoveAI::m_nGValValue, &cMoveAI::m_nGValOp);
    if (f.FromVersion(51))
        f.Field(&cMoveAI::m_bActedCond);
    if (f.FromVersion(112))
        f.Field(&cMoveAI::m_nJudge);
    if (f.FromVersion(45))
        f.Field(&cMoveAI::m_bLatched);
    return f.Result();
}

void cMoveAI::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    if (nFileVersion < CURRENT_DATA_VERSION) {
        // Targets were inserted into the list: "リーダーの味方" at 5, then
        // "最も効果的な味方（物理と魔法）" at 3.
        if (nFileVersion < 48 && m_nTarget >= MOVEAI_TARGET_LEADER)
            ++m_nTarget;
        // In a version 49 file target 3 meant the ally with the lowest HP, which is now 4.
        if (nFileVersion < 50 && m_nTarget >= MOVEAI_TARGET_EFFECTIVE_BOTH)
            ++m_nTarget;
        // Before the switch existed, any set option made the rule conditional.
        if (nFileVersion <= 112 && HasOption())
            m_bCondition = 1;
    }
    // Runs for current files too, since the skill tables or the stage may have changed after the
    // rule was written.
    FixReferences();
}

void cMoveAI::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

void cMoveAI::Reset()
{
    cSerial::Reset();
    m_nGVal = 1;
}

void cMoveAI::FixReferences()
{
    FixSkillRef(&m_nSkillList, &m_nSkill);
    // -1 (no group) is past the end as well. A rule of no stage keeps its group.
    if (StageChecksOn())
        FixIndexRef(&m_nDestination, CountStageGroups(), 0);
}

// m_bLatch and m_nJudge do not count: they only modify conditions, so an old rule with nothing but
// the latch set stays unconditional in Load.
bool cMoveAI::HasOption() const
{
    return m_bGroupCond || m_bStatusCond || m_bGValCond || m_bActedCond;
}

// ---------------------------------------------------------------------------
// cMoveAITemplate
// ---------------------------------------------------------------------------

cMoveAITemplate::cMoveAITemplate()
{
    Reset();
}

cMoveAITemplate& cMoveAITemplate::operator=(const cMoveAITemplate& other)
{
    CopyFrom(other);
    return *this;
}

int cMoveAITemplate::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cMoveAITemplate> f(this, nOp, lpOther, lpFile, nVersion);
    // A version 50 template has a name and rules but no description.
    if (f.FromVersion(49))
        f.Field(&cMoveAITemplate::m_szName);
    if (f.FromVersion(58))
        f.Field(&cMoveAITemplate::m_szText);
    f.Field(&cMoveAITemplate::m_vecMoveAI);
    return f.Result();
}

int LoadMoveAITemplateFile(VECTOR_CLASS<cMoveAITemplate>& table, const char* szPath)
{
    cOutsideStageScope outside;
    return LoadTableFile(table, szPath);
}

int SaveMoveAITemplateFile(VECTOR_CLASS<cMoveAITemplate>& table, const char* szPath)
{
    // Needed for writing as well: cMoveAI::Save runs FixReferences, so with a stage of 3 groups
    // open a template's destination 5 would be saved as 0.
    cOutsideStageScope outside;
    return SaveTableFile(table, szPath);
}
