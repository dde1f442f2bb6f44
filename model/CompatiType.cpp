// Compatibility types: field lists, defaults and the fix-up of influence targets.
#include "model/CompatiType.h"

#include "model/Database.h"

cInfl::cInfl()
{
    Reset();
}

void cInfl::Reset()
{
    cSerial::Reset();
    m_nTargetType = 1;
}

int cInfl::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cInfl> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cInfl::m_nTargetType, &cInfl::m_nAspect, &cInfl::m_nOperator, &cInfl::m_nValue);
    return f.Result();
}

cCompatiType::cCompatiType()
{
    Reset();
}

void cCompatiType::Reset()
{
    cSerial::Reset();
    m_vecInfl.resize(0);
}

int cCompatiType::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cCompatiType> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cCompatiType::m_szName, &cCompatiType::m_vecInfl);
    return f.Result();
}

void cCompatiType::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    FixReferences();
}

void cCompatiType::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

void cCompatiType::FixReferences()
{
    // The table may be resized while reading, so its size is taken per entry.
    for (size_t i = 0; i < m_vecInfl.size();) {
        uint32_t nTarget = static_cast<uint32_t>(m_vecInfl[i].m_nTargetType);
        if (nTarget >= Database.m_vecCompatiType.size())
            m_vecInfl.ErasePtr(&m_vecInfl[i]);  // the next influence moves into slot i
        else
            ++i;
    }
}
