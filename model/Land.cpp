// Terrain types: field list, new-record defaults and the terrain fix-up; the shared index checks.
#include "model/Land.h"

#include "foundation/DataFile.h"
#include "model/Class.h"
#include "model/Database.h"

VECTOR_CLASS<cLand> LandTable;

bool IsIndexPastEnd(int32_t nIndex, size_t nCount)
{
    return static_cast<uint32_t>(nIndex) >= nCount;
}

void FixIndexRef(int32_t* lpIndex, size_t nCount, int32_t nFallback)
{
    if (!IsIndexPastEnd(*lpIndex, nCount))
        return;
    // A fallback the table cannot hold would only point past its end again.
    *lpIndex = IsIndexPastEnd(nFallback, nCount) ? 0 : nFallback;
}

cLand::cLand()
{
    Init();
}

cLand& cLand::operator=(const cLand& other)
{
    CopyFrom(other);
    return *this;
}

int cLand::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cLand> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cLand::m_nNo, &cLand::m_nMoveCost, &cLand::m_bNoMove, &cLand::m_nGraphic, &cLand::m_bPercent,
             &cLand::m_anParam);
    if (f.FromVersion(94))
        f.Field(&cLand::m_vecElemRate);
    f.Fields(&cLand::m_nSpecial, &cLand::m_nSpecialValue, &cLand::m_bTraining, &cLand::m_szName, &cLand::m_szText);
    // Older files hold a text that the battle background replaced.
    DropFieldBefore<std::string>(f, 66);
    if (f.FromVersion(66))
        f.Field(&cLand::m_nBack);
    return f.Result();
}

void cLand::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    FixReferences();
}

void cLand::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

void cLand::Init()
{
    Reset();
    FixReferences();
    m_nBack = 1;
    m_nMoveCost = 1;
    m_bTraining = 1;
    m_vecElemRate.Fill(100);
}

void cLand::FixReferences()
{
    // A cost below 1 would let units cross any number of such cells.
    if (m_nMoveCost <= 0)
        m_nMoveCost = 1;
    FixIndexRef(&m_nBack, Database.m_vecBack.size(), 1);
    // New attributes start at 100 %, which leaves battle unchanged.
    m_vecElemRate.resize(CountSystemElems(), 100);
}
