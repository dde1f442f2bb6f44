// Unit records: field lists, defaults, upgrades of older allies and enemies, and the unit fix-ups.
#include "model/Chara.h"

#include <algorithm>

#include "foundation/DataFile.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

// Stores ally and enemy units across data versions and keeps them in line with the tables they
// index. Serialize walks one ordered field list, which copying, reading and writing share. Load
// reads a unit, fills in what an older file lacks and passes it on to its fix-up, while Save runs
// the fix-up first and then writes. The shared part, FixReferences, works from ClassTable,
// SkillListTable and Database, so those must be filled before units are loaded; with an empty
// ClassTable it leaves the unit as it is.
VECTOR_CLASS<cFriend> FriendTable;
VECTOR_CLASS<cEnemy> EnemyTable;

namespace {

// Reads and discards nCount int32 values that only files of exactly
// nVersion hold.
template <class T>
void DropIntsAtVersion(cFieldList<T>& f, int nVersion, int nCount)
{
    if (f.Version() != nVersion)
        return;
    // A failed read ends the loop early. The failure stays in f, which is shared with the caller,
    // so the caller's own f.Result() reports it.
    for (int i = 0; i < nCount && f.Result(); ++i) {
        int32_t nDropped = 0;
        f.Add(SerializeInt(f.Op(), &nDropped, nullptr, f.File()));
    }
}

// Number of skills of skill list nList (0 when there is no such list).
size_t CountSkills(int32_t nList)
{
    if (IsIndexPastEnd(nList, SkillListTable.size()))
        return 0;
    return SkillListTable.At(nList).m_vecSkill.size();
}

}  // namespace

// ---------------------------------------------------------------------------
// cParam, cLearnSkill, cAcqSkill
// ---------------------------------------------------------------------------

cParam::cParam()
{
    Reset();
}

int cParam::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cParam> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cParam::m_nNo, &cParam::m_nValue, &cParam::m_nCurrent);
    return f.Result();
}

cLearnSkill::cLearnSkill()
{
    Reset();
    // Comes after Reset, which would wipe it. Skill 0 means none, so a new entry starts at 1.
    m_nSkill = 1;
}

int cLearnSkill::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cLearnSkill> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cLearnSkill::m_nSkillList, &cLearnSkill::m_nSkill, &cLearnSkill::m_nLevel);
    return f.Result();
}

std::string cLearnSkill::GetText() const
{
    // Both names start empty, so a list number outside the table still gives a line: level 5 then
    // reads "LV5 -".
    std::string szList;
    std::string szSkill;
    if (!IsIndexPastEnd(m_nSkillList, SkillListTable.size())) {
        const cSkillList& list = SkillListTable.At(m_nSkillList);
        szList = list.m_szName;
        if (!IsIndexPastEnd(m_nSkill, list.m_vecSkill.size()))
            szSkill = list.m_vecSkill.At(m_nSkill).m_szName;
    }
    return "LV" + std::to_string(m_nLevel) + " " + szList + "-" + szSkill;
}

cAcqSkill::cAcqSkill()
{
    Reset();
    // Brings back the slot constructor's flags, whatever Reset left in the nested slot. With
    // m_bAnyCateg at 0 and no conditions the slot would accept no skill.
    m_Slot = cSlot();
}

cAcqSkill& cAcqSkill::operator=(const cAcqSkill& other)
{
    CopyFrom(other);
    return *this;
}

int cAcqSkill::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cAcqSkill> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cAcqSkill::m_nSkillList, &cAcqSkill::m_nSkill, &cAcqSkill::m_nUses, &cAcqSkill::m_bEquip,
             &cAcqSkill::m_Slot);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cChara
// ---------------------------------------------------------------------------

cChara::cChara() = default;

cChara& cChara::operator=(const cChara& other)
{
    CopyFrom(other);
    return *this;
}

// The order of the calls is the file layout, so a new field needs its own version test at the
// place where it is stored. A version 90 file, for example, yields m_nRandomNameSet (from 88) but
// skips m_bForcedPlace (from 96), and reading goes on with m_bActed.
int cChara::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cChara> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cChara::m_nNo, &cChara::m_bRandomName);
    if (f.FromVersion(88))
        f.Field(&cChara::m_nRandomNameSet);
    f.Fields(&cChara::m_nSide, &cChara::m_bLeader, &cChara::m_nClass, &cChara::m_nLevel, &cChara::m_nLvCap,
             &cChara::m_nExp, &cChara::m_anInitParam, &cChara::m_anFinalParam, &cChara::m_anBaseParam,
             &cChara::m_anCapParam, &cChara::m_anGrowthCarry);
    if (f.FromVersion(73))
        f.Field(&cChara::m_anSavedOffset);
    f.Fields(&cChara::m_anGrows, &cChara::m_bRandomGrowth);
    if (f.FromVersion(214))
        f.Field(&cChara::m_bRandomSense);
    f.Field(&cChara::m_bRandomSkill);
    if (f.FromVersion(70))
        f.Field(&cChara::m_nGrowthTime);
    if (f.FromVersion(232))
        f.Field(&cChara::m_nDataVersion);
    if (f.FromVersion(4))
        f.Field(&cChara::m_Param);
    f.Field(&cChara::m_bPlaced);
    if (f.FromVersion(96))
        f.Fields(&cChara::m_bForcedPlace, &cChara::m_bGuest, &cChara::m_bJoinAfterClear);
    f.Fields(&cChara::m_bActed, &cChara::m_bDefeated, &cChara::m_nMapX, &cChara::m_nMapY);
    if (f.FromVersion(45))
        f.Field(&cChara::m_bInGroup);
    f.Field(&cChara::m_nGroup);
    if (f.FromVersion(52))
        f.Fields(&cChara::m_bHasId, &cChara::m_nId);
    f.Fields(&cChara::m_nAiTarget, &cChara::m_nAiDestX, &cChara::m_nAiDestY);
    if (f.FromVersion(99))
        f.Field(&cChara::m_nCompatiType);
    if (f.FromVersion(34))
        f.Fields(&cChara::m_bFixedExp, &cChara::m_nFixedExp);
    if (f.FromVersion(86))
        f.Fields(&cChara::m_nMoneyVal, &cChara::m_nMoney);
    f.Fields(&cChara::m_nMapSkillList, &cChara::m_nMapSkillEntry, &cChara::m_nBattleSkillList,
             &cChara::m_nBattleSkillEntry, &cChara::m_nQuickSkillList, &cChara::m_nQuickSkillEntry,
             &cChara::m_szName, &cChara::m_szText, &cChara::m_vecCurveGrowth);
    if (f.FromVersion(69))
        f.Field(&cChara::m_vecBonusGrowth);
    f.Field(&cChara::m_vecSense);
    if (f.FromVersion(231))
        f.Fields(&cChara::m_vecClassSense, &cChara::m_vecOwnSense);
    f.Fields(&cChara::m_vecAcqSkill, &cChara::m_vecReserve, &cChara::m_vecLearnSkill);
    return f.Result();
}

// Expects a record that was just reset, since it sets only part of the fields. The vectors it
// empties get their sizes back from the fix-up that the kinds run next.
void cChara::SetDefaults()
{
    m_nClass = 1;
    m_nLevel = 1;
    m_nMoneyVal = 1;
    for (int k = 0; k < PARAM_NUM; ++k) {
        m_Param[k].Reset();
        // Resetting the parameter loses its number, so it is written again from the array
        // position.
        m_Param[k].m_nNo = k;
    }
    m_vecSense.clear();
    m_vecClassSense.clear();
    m_vecOwnSense.clear();
    m_vecAcqSkill.clear();
    m_vecReserve.clear();
    m_vecLearnSkill.clear();
}

void cChara::FixReferences()
{
    // Without classes there is no level cap to read, and At below would have no entry. The whole
    // repair is then skipped, not just the class part.
    if (ClassTable.empty())
        return;
    FixIndexRef(&m_nClass, ClassTable.size(), 1);
    FixIndexRef(&m_nMoneyVal, Database.m_vecPtVal.size(), 1);
    FixIndexRef(&m_nCompatiType, Database.m_vecCompatiType.size(), 0);

    // Relies on m_nClass having been put in range above. A class cap of 0 becomes 1, and a level
    // 45 unit of a class capped at 30 drops to level 30.
    m_nLvCap = std::max<int32_t>(ClassTable.At(m_nClass).m_nLvCap, 1);
    if (m_nLevel > m_nLvCap)
        m_nLevel = m_nLvCap;
    for (int k = 0; k < PARAM_NUM; ++k) {
        // The cap of at least 1 keeps this cast from turning a negative number into a huge size.
        // Existing levels keep their growth: going from cap 30 to 40 adds ten zero entries.
        m_vecCurveGrowth[k].resize(static_cast<size_t>(m_nLvCap), 0);
        m_vecBonusGrowth[k].resize(static_cast<size_t>(m_nLvCap), 0);
    }

    // All three tables get the same shape, because m_vecSense is the sum of the other two, entry
    // by entry.
    FitSenseTable(m_vecSense);
    FitSenseTable(m_vecClassSense);
    FitSenseTable(m_vecOwnSense);

    // A slot keeps its place when its skill went away; a reserve entry does
    // not (the rebuild then brings the reserve back to its size).
    for (size_t i = 0; i < SkillListTable.size() && i < m_vecReserve.size(); ++i) {
        const size_t nSkills = SkillListTable[i].m_vecSkill.size();
        std::erase_if(m_vecReserve[i],
                      [nSkills](const cAcqSkill& entry) { return IsIndexPastEnd(entry.m_nSkill, nSkills); });
    }
    // Runs before the slot pass below, so that pass checks the slots as rebuilt.
    BuildSkillSlots(0);
    for (size_t i = 0; i < SkillListTable.size() && i < m_vecAcqSkill.size(); ++i) {
        const size_t nSkills = SkillListTable[i].m_vecSkill.size();
        // Only the skill number is cleared. In a list of 12 skills, an entry holding 15 becomes
        // empty while one holding 11 stays; the slot's accepted categories are untouched either
        // way.
        for (cAcqSkill& entry : m_vecAcqSkill[i])
            if (IsIndexPastEnd(entry.m_nSkill, nSkills))
                entry.m_nSkill = 0;
    }

    // An entry goes when either its list or its skill is gone. The list is tested first, and the
    // skill is then measured against that list alone.
    std::erase_if(m_vecLearnSkill, [](const cLearnSkill& learn) {
        return IsIndexPastEnd(learn.m_nSkillList, SkillListTable.size()) ||
               IsIndexPastEnd(learn.m_nSkill, CountSkills(learn.m_nSkillList));
    });

    // Must come last, as it measures against the slot entries that the steps above may have
    // resized.
    FixLastSkillRefs();
}

void cChara::FixLastSkillRefs()
{
    // Corrects one remembered menu choice, a pair of list and entry. The list number is put in
    // range first because the number of valid entries depends on it.
    auto fix = [this](int32_t* lpList, int32_t* lpEntry) {
        FixIndexRef(lpList, m_vecAcqSkill.size(), 0);
        // Without any slot list there is no entry to point at.
        size_t nEntries = m_vecAcqSkill.empty() ? 0 : m_vecAcqSkill.At(*lpList).size();
        FixIndexRef(lpEntry, nEntries, 0);
    };
    fix(&m_nMapSkillList, &m_nMapSkillEntry);
    fix(&m_nBattleSkillList, &m_nBattleSkillEntry);
    fix(&m_nQuickSkillList, &m_nQuickSkillEntry);
}

// ---------------------------------------------------------------------------
// cFriend
// ---------------------------------------------------------------------------

cFriend::cFriend()
{
    // Inside a constructor the virtual call reaches cFriend's own version, even when a further
    // derived object is being built.
    SetDefaults();
}

cFriend& cFriend::operator=(const cFriend& other)
{
    CopyFrom(other);
    return *this;
}

int cFriend::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    // The base fields come first in the file. If they fail, the ally's fields are not tried, as
    // the read position would be wrong.
    if (!cChara::Serialize(nOp, lpOther, lpFile, nVersion))
        return 0;
    cFieldList<cFriend> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cFriend::m_nWord1, &cFriend::m_nWord2, &cFriend::m_bRegistered, &cFriend::m_bHireAgain,
             &cFriend::m_bNoRelease);
    if (f.FromVersion(121))
        f.Field(&cFriend::m_bRegenerate);
    return f.Result();
}

void cFriend::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    if (nFileVersion < CURRENT_DATA_VERSION) {
        // The tests add up instead of excluding each other: a version 100 ally with random skills
        // gets all three changes, a version 220 one only the cleared stamp.
        if (nFileVersion < 121)
            m_bRegenerate = 1;
        // Random senses came with random skills until they had their own switch.
        if (nFileVersion < 214 && m_bRandomSkill == 1)
            m_bRandomSense = 1;
        // Units built before the stamp keep their senses whole (see the sense upgrade).
        if (nFileVersion < 232)
            m_nDataVersion = 0;
    }
    // Called after the upgrades, so the rule sees the filled-in switches and stamp.
    RunFriendLoadRule(*this);
}

void cFriend::Save(cDataFile* lpFile)
{
    // Repairing first means the file gets references that match the tables as they stand now.
    FixFriend();
    cSerial::Save(lpFile);
}

// The order matters: Reset would wipe anything set before it, and FixFriend needs the class from
// the base defaults to derive the level cap and size the growth vectors. The ally's own switches
// follow.
void cFriend::SetDefaults()
{
    Reset();
    cChara::SetDefaults();
    FixFriend();
    m_nSide = 0;
    m_bRandomName = 1;
    m_bRandomGrowth = 1;
    m_bRandomSkill = 1;
    m_bRegistered = 1;
    m_bHireAgain = 1;
    m_bNoRelease = 0;
    m_bRegenerate = 1;
}

void cFriend::FixFriend()
{
    // Goes first because passive skills are taken from the slots that this call rebuilds.
    FixReferences();
    ApplyPassiveSkills();
}

// ---------------------------------------------------------------------------
// cEnemy
// ---------------------------------------------------------------------------

cEnemy::cEnemy()
{
    SetDefaults();
}

cEnemy& cEnemy::operator=(const cEnemy& other)
{
    // m_bAiActivated is not in the field list, so assignment leaves the target's flag alone,
    // whereas the defaulted copy constructor carries it over.
    CopyFrom(other);
    return *this;
}

int cEnemy::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    if (!cChara::Serialize(nOp, lpOther, lpFile, nVersion))
        return 0;
    cFieldList<cEnemy> f(this, nOp, lpOther, lpFile, nVersion);
    // The discarded values must be read exactly where they were stored. A version 33 file has two
    // of them before m_nTraining, and a version 44 file has one; neither holds m_nAiState, which
    // starts at 51.
    DropIntsAtVersion(f, 33, 2);
    if (f.FromVersion(51))
        f.Field(&cEnemy::m_nAiState);
    DropIntsAtVersion(f, 44, 1);
    f.Fields(&cEnemy::m_nTraining, &cEnemy::m_vecMoveAI, &cEnemy::m_vecBattleAI);
    return f.Result();
}

// m_nTraining is read from files of every version, but before 104 the value read is replaced. This
// must follow the read, or the file's number would overwrite it.
void cEnemy::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // The training choice was added later; older files start with training allowed once defeated.
    if (nFileVersion < 104)
        m_nTraining = 0;
    FixEnemy();
}

void cEnemy::Save(cDataFile* lpFile)
{
    FixEnemy();
    cSerial::Save(lpFile);
}

void cEnemy::SetDefaults()
{
    Reset();
    cChara::SetDefaults();
    FixEnemy();
    m_nSide = 1;
    m_bRandomGrowth = 0;
    m_bRandomSkill = 0;
    // Emptied so that a new enemy ends up with exactly one battle-AI entry in manual mode and none
    // otherwise.
    m_vecMoveAI.clear();
    m_vecBattleAI.clear();
    // In auto battle mode enemies fight with their equipped skill instead.
    if (System.m_nBattleMode == 0)
        m_vecBattleAI.push_back(cBattleAI());
}

void cEnemy::FixEnemy()
{
    FixReferences();
    for (cBattleAI& ai : m_vecBattleAI)
        ai.FixReferences();
    ApplyPassiveSkills();
}
