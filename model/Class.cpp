// Class and slot records: field lists, defaults, upgrades of older files and the class fix-up.
#include "model/Class.h"

#include "foundation/DataFile.h"
#include "model/Skill.h"
#include "model/System.h"

// Stores classes and the skill slots they can give, and keeps both in step with the skill lists
// and attributes. A cClass holds one cOrgSlotList per skill list, which holds cSlots, and a cSlot
// names its categories through cAcqConds. Loading and saving a class both end up in FixReferences,
// which resizes by SkillListTable and System. Those must be filled first, since an empty one would
// shrink the matching vectors to nothing.
VECTOR_CLASS<cClass> ClassTable;

uint32_t CountSystemElems()
{
    return static_cast<uint32_t>(System.m_vecElem.size());
}

// ---------------------------------------------------------------------------
// cAcqCond, cSlot, cOrgSlotList
// ---------------------------------------------------------------------------

cAcqCond::cAcqCond()
{
    Reset();
}

int cAcqCond::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cAcqCond> f(this, nOp, lpOther, lpFile, nVersion);
    f.Field(&cAcqCond::m_nCateg);
    return f.Result();
}

cSlot::cSlot()
{
    Reset();
    m_bAnyCateg = 1;
    m_bShowAllSymbol = 1;
}

cSlot& cSlot::operator=(const cSlot& other)
{
    CopyFrom(other);
    return *this;
}

int cSlot::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cSlot> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cSlot::m_bAnyCateg, &cSlot::m_bShowAllSymbol, &cSlot::m_nEmptySymbol, &cSlot::m_vecAcqCond);
    return f.Result();
}

// The conditions are alternatives: with conditions 2 and 5, categories 2 and 5 fit but 3 does not.
// Without the flag and without conditions nothing fits.
bool cSlot::AcceptsCateg(int32_t nCateg) const
{
    if (m_bAnyCateg)
        return true;
    for (const cAcqCond& cond : m_vecAcqCond)
        if (cond.m_nCateg == nCateg)
            return true;
    return false;
}

cOrgSlotList::cOrgSlotList()
{
    Reset();
    // This slot has no effect at first, because m_bOwnSlot is off after Reset and the skill list's
    // default slots apply.
    m_vecSlot.resize(1);
}

cOrgSlotList& cOrgSlotList::operator=(const cOrgSlotList& other)
{
    CopyFrom(other);
    return *this;
}

int cOrgSlotList::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cOrgSlotList> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cOrgSlotList::m_bOwnSlot, &cOrgSlotList::m_vecSlot);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cClass
// ---------------------------------------------------------------------------

cClass::cClass()
{
    SetDefaults();
}

cClass& cClass::operator=(const cClass& other)
{
    CopyFrom(other);
    return *this;
}

int cClass::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cClass> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cClass::m_nNo, &cClass::m_nGraphic);
    if (f.FromVersion(40))
        f.Fields(&cClass::m_sHue, &cClass::m_sSaturation, &cClass::m_sBrightness);
    if (f.FromVersion(36))
        f.Field(&cClass::m_nScale);
    f.Fields(&cClass::m_nMove, &cClass::m_bFly, &cClass::m_nExpRate, &cClass::m_nLvCap, &cClass::m_anInitParam,
             &cClass::m_anFinalParam);
    // Older files hold one more number here. Reading it away keeps what follows aligned: a version
    // 20 file goes on with the attack skill, then the name.
    DropFieldBefore<int32_t>(f, 35);
    if (f.FromVersion(16))
        f.Fields(&cClass::m_nAttackSkillList, &cClass::m_nAttackSkill);
    if (f.FromVersion(116))
        f.Field(&cClass::m_bNoAttack);
    if (f.FromVersion(83))
        f.Field(&cClass::m_vecOrgSlot);
    f.Fields(&cClass::m_szName, &cClass::m_vecSense, &cClass::m_vecElemRate);
    return f.Result();
}

void cClass::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // Files before 36 hold no scale, so they get the same 200 as a new class.
    if (nFileVersion < 36)
        m_nScale = 200;
    FixReferences();
}

void cClass::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

void cClass::SetDefaults()
{
    Reset();
    // Sizes the attribute rates before Fill below, which needs entries to write to.
    FixReferences();
    m_nGraphic = 1;
    m_nScale = 200;
    m_nMove = 4;
    m_bFly = 0;
    m_nExpRate = 100;
    m_nLvCap = 30;
    for (int i = 0; i < PARAM_NUM; ++i) {
        m_anInitParam[i] = 1;
        m_anFinalParam[i] = 1;
    }
    m_vecElemRate.Fill(100);
    m_nAttackSkillList = 0;
    m_nAttackSkill = 1;
    // One entry until the next fix-up sizes it to the skill lists.
    m_vecOrgSlot.clear();
    m_vecOrgSlot.resize(1);
}

void cClass::FixReferences()
{
    FitSenseTable(m_vecSense);

    // New attributes start at 100 %, which leaves battle unchanged.
    m_vecElemRate.resize(CountSystemElems(), 100);

    // Entries belong to skill lists by position. Growing from 3 lists to 5 adds two entries with
    // own slots off, and shrinking drops entries from the end.
    m_vecOrgSlot.resize(SkillListTable.size());
}
