// Skill-list, category and skill records: field lists, defaults, upgrades of older files and fix-ups.
#include "model/Skill.h"

#include "foundation/DataFile.h"
#include "model/Database.h"
#include "model/Land.h"

// Keeps the table of skill lists and defines how a list, its categories and its skills get their
// defaults, are read and written, and are brought up to date from older files. A class's Serialize
// names its fields in file order, and its Load runs that list first and then fills or converts
// what an older version lacked. Skills and lists also repair their indices after loading and
// before saving. A skill checks its indices into project-wide tables, while the list checks those
// into its own categories.
VECTOR_CLASS<cSkillList> SkillListTable;

// Gives the table one row per skill list and one cell per category of that list. Cells that remain
// keep their values, surplus ones are cut and new ones start at 0: a row of 3 cells for a list
// with 5 categories gains two zeros. Matching is by position only, so after a category is removed
// from the middle, the values behind it are not moved along. Call it after SkillListTable or a
// category count changes.
void FitSenseTable(VECTOR_CLASS<VECTOR_CLASS<int32_t>>& table)
{
    table.resize(SkillListTable.size());
    for (size_t i = 0; i < table.size(); ++i)
        table[i].resize(SkillListTable[i].m_vecCateg.size(), 0);
}

// ---------------------------------------------------------------------------
// cCateg
// ---------------------------------------------------------------------------

cCateg::cCateg()
{
    Reset();
    // Set after Reset, which would otherwise clear it.
    m_dRate = 1.0;
}

// The order of the fields is the file format. A new field needs its own FromVersion gate, or older
// files would be read out of step from there on.
int cCateg::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cCateg> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cCateg::m_nSymbol, &cCateg::m_szName);
    if (f.FromVersion(70))
        f.Field(&cCateg::m_dRate);
    return f.Result();
}

void cCateg::Load(cDataFile* lpFile)
{
    // For versions 70 to 121 the stored rate is still read here, which keeps the following reads
    // in place, and is then overwritten below.
    cSerial::Load(lpFile);
    // Rates stored before version 122 were not in use: every category restarts at 1.0.
    if (nFileVersion < 122)
        m_dRate = 1.0;
}

// ---------------------------------------------------------------------------
// cSkill
// ---------------------------------------------------------------------------

cSkill::cSkill()
{
    SetDefaults();
}

cSkill& cSkill::operator=(const cSkill& other)
{
    CopyFrom(other);
    return *this;
}

// One list serves whichever operation nOp asks for, so its order and gates must stay as they are
// for old files to remain readable. The gates follow the layout, not the version order: a version
// 17 file holds m_bWeaponHitRate and m_bWeaponEffect but not m_nElemValue, which came with version
// 18.
int cSkill::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cSkill> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cSkill::m_nWord1, &cSkill::m_nNo);
    if (f.FromVersion(109))
        f.Field(&cSkill::m_bNotUsed);
    f.Fields(&cSkill::m_nPrice, &cSkill::m_nStockMax, &cSkill::m_nResourceType, &cSkill::m_nSP, &cSkill::m_nUseLimit,
             &cSkill::m_bUnlimited, &cSkill::m_bVanishFromStock, &cSkill::m_nCateg, &cSkill::m_nNeedSense,
             &cSkill::m_nLearnClass);
    if (f.FromVersion(30))
        f.Field(&cSkill::m_bCannotForget);
    f.Fields(&cSkill::m_nKind, &cSkill::m_bMapSkill, &cSkill::m_bMapStock, &cSkill::m_bBattleSkill,
             &cSkill::m_bBattleQuick, &cSkill::m_bBattleStock, &cSkill::m_nTarget);
    if (f.FromVersion(261))
        f.Field(&cSkill::m_nWeaponKind);
    if (f.FromVersion(99))
        f.Fields(&cSkill::m_nCompatiType, &cSkill::m_bWeaponCompati);
    f.Field(&cSkill::m_nElem);
    if (f.FromVersion(18))
        f.Fields(&cSkill::m_nElemValue, &cSkill::m_bWeaponElem);
    f.Field(&cSkill::m_nHitRate);
    if (f.FromVersion(17))
        f.Field(&cSkill::m_bWeaponHitRate);
    f.Field(&cSkill::m_nEffectValue);
    if (f.FromVersion(79))
        f.Field(&cSkill::m_nDamageRate);
    f.Fields(&cSkill::m_nCritical, &cSkill::m_bAddWeaponCritical, &cSkill::m_bNoParamEffect, &cSkill::m_anSubEffectA,
             &cSkill::m_bSubAPercent);
    if (f.FromVersion(80))
        f.Fields(&cSkill::m_anSubEffectB, &cSkill::m_bSubBPercent);
    f.Fields(&cSkill::m_nSpecialEffect, &cSkill::m_nSpecialValue);
    if (f.FromVersion(102))
        f.Fields(&cSkill::m_bSortNoOn, &cSkill::m_dSortNo);
    if (f.FromVersion(17))
        f.Field(&cSkill::m_bWeaponEffect);
    f.Field(&cSkill::m_nEffectGraphic);
    if (f.FromVersion(14))
        f.Fields(&cSkill::m_nCharaAnim, &cSkill::m_nEffectAnim);
    if (f.FromVersion(36))
        f.Field(&cSkill::m_nScale);
    f.Field(&cSkill::m_byAlpha);
    if (f.FromVersion(38))
        f.Fields(&cSkill::m_sHue, &cSkill::m_sSaturation, &cSkill::m_sBrightness);
    // Files before version 39 hold an integer here that no member takes; it has to be consumed so
    // that m_nLearnRate is read from the right place.
    DropFieldBefore<int32_t>(f, 39);
    // The old integer rate stays in the layout for all versions, even though version 122 added the
    // double that replaces it.
    f.Fields(&cSkill::m_nLearnRate, &cSkill::m_nLearnRateSense_Old);
    if (f.FromVersion(122))
        f.Field(&cSkill::m_dLearnRateSense);
    f.Fields(&cSkill::m_nLearnLvMin, &cSkill::m_nLearnLvMax, &cSkill::m_nWord2, &cSkill::m_dLearnLvSense);
    if (f.FromVersion(103))
        f.Fields(&cSkill::m_nRankMin, &cSkill::m_nRankMax, &cSkill::m_nRarity);
    f.Fields(&cSkill::m_szName, &cSkill::m_szText);
    // Before version 5 a text (the sound's file name) stood where the sound's index is now.
    if (f.FromVersion(5))
        f.Field(&cSkill::m_nSound);
    DropFieldBefore<std::string>(f, 5);
    f.Field(&cSkill::m_szMemo);
    return f.Result();
}

// Reads the fields, then supplies those the file's version did not have. The steps are independent
// and add up: a version 30 file passes through all four, a version 200 file only through the last.
void cSkill::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    if (nFileVersion < CURRENT_DATA_VERSION) {
        if (nFileVersion < 36)
            m_nScale = 200;
        if (nFileVersion < 79)
            m_nDamageRate = 100;
        // The integer rate carries over by value, so 3 becomes 3.0.
        if (nFileVersion < 122)
            m_dLearnRateSense = static_cast<double>(m_nLearnRateSense_Old);
        // The version test matters because kind 8 has two meanings: in a version 260 file it is
        // armour and becomes 9, while in a version 261 file it is a magic weapon and stays.
        if (nFileVersion < 261) {
            // Armour moved from kind 8 to kind 9 when the magic weapon kind came in.
            if (m_nKind == SKILL_KIND_MAGIC_WEAPON)
                m_nKind = SKILL_KIND_ARMOUR;
            m_nWeaponKind = 0;
        }
    }
    // The indices are measured against the tables as they stand now, so the compatibility types
    // and system elements must be in place before skills are loaded, or valid references fall to
    // 0.
    FixReferences();
}

void cSkill::Save(cDataFile* lpFile)
{
    // Saving changes the skill in memory too: a bad index is already 0 there when the fields are
    // written.
    FixReferences();
    cSerial::Save(lpFile);
}

void cSkill::SetDefaults()
{
    // Reset comes first, since the values below must survive it. Fields not named here keep what
    // Reset gave them.
    Reset();
    FixReferences();
    m_nHitRate = 100;
    m_nDamageRate = 100;
    m_nStockMax = 99;
    m_nUseLimit = 50;
    m_bVanishFromStock = 1;
    m_nNeedSense = 1;
    m_bBattleSkill = 1;
    m_nScale = 200;
    m_byAlpha = 255;
    m_nEffectGraphic = 1;
    m_nCharaAnim = 1;
    m_nEffectAnim = 1;
    m_nSound = 1;
}

// Sends an index past the end of its table to entry 0. m_nCateg is not checked here, because a
// skill does not know its list; cSkillList::FixReferences does that.
void cSkill::FixReferences()
{
    if (IsIndexPastEnd(m_nCompatiType, Database.m_vecCompatiType.size()))
        m_nCompatiType = 0;
    if (IsIndexPastEnd(m_nElem, CountSystemElems()))
        m_nElem = 0;
}

// Separate from FixReferences, so loading or saving a skill leaves m_nLearnClass alone; the caller
// runs this once ClassTable is filled.
void cSkill::FixClassReference()
{
    if (IsIndexPastEnd(m_nLearnClass, ClassTable.size()))
        m_nLearnClass = 0;
}

// Skill number 0 and the weapon and armour kinds are refused whatever their flags say: a physical
// weapon with m_bBattleSkill 1 still answers false.
bool cSkill::CheckActiveFlag() const
{
    if (m_nNo == 0)
        return false;
    if (m_nKind == SKILL_KIND_PHYSICAL_WEAPON || m_nKind == SKILL_KIND_MAGIC_WEAPON || m_nKind == SKILL_KIND_ARMOUR)
        return false;
    return m_bBattleSkill != 0;
}

// ---------------------------------------------------------------------------
// cSkillList
// ---------------------------------------------------------------------------

namespace {

// Replaces the whole menu. The order of the words counts, since commands are addressed by
// position, as the Erase in cSkillList::Load does.
void SetCmds(VECTOR_CLASS<cCmd>& vecCmd, std::initializer_list<const char*> words)
{
    vecCmd.clear();
    for (const char* szWord : words)
        vecCmd.emplace_back(szWord);
}

}  // namespace

cSkillList::cSkillList()
{
    Reset();
    FixReferences();
    // One category is the minimum that gives index 0, where FixReferences sends bad skill
    // categories, something to refer to.
    m_vecCateg.resize(1);
    m_vecSkill.resize(2);
    m_nSlotType = 1;
    m_nFreeSlotNum = 200;
    m_vecSlot.resize(1);
    m_bReserve = 1;
    m_nReserveNum = 200;
    m_bShowSP = 1;
    m_bSenseOnSymbol = 0;
    m_bSenseInStatus = 0;
    m_szWord = "スキル";
    m_bSameKind = 1;
    m_bRestoreUses = 1;
    m_bStockAsLearn = 1;
    m_nTradeVal = 1;
    m_bForgetOnDeath = 0;
    m_bForgetOnRelease = 0;
    // Every scene starts out permitted; the positions are the SKILL_SCENE_ values.
    m_vecScene.assign(SKILL_SCENE_NUM, 1);
    SetCmds(m_vecOrgCmd, {"覚える", "リザーブ", "装備", "復元", "売る", "忘れる", "戻る"});
    SetCmds(m_vecLearnCmd, {"習得する", "やっぱりやめる"});
    SetCmds(m_vecSellCmd, {"売る", "やっぱりやめる"});
    SetCmds(m_vecForgetCmd, {"忘れる", "やっぱりやめる"});
    m_bForgetToStock = 0;
    m_bConfirmLearn = 1;
    m_bConfirmForget = 1;
}

cSkillList& cSkillList::operator=(const cSkillList& other)
{
    CopyFrom(other);
    return *this;
}

// Holds the list's own settings as well as its slots, categories and skills, in file order. The
// gates keep fields such as m_vecSellCmd, added in version 56, from being looked for in older
// files.
int cSkillList::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cSkillList> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cSkillList::m_nNo, &cSkillList::m_szName, &cSkillList::m_nSlotType, &cSkillList::m_nFreeSlotNum,
             &cSkillList::m_bReserve, &cSkillList::m_nReserveNum, &cSkillList::m_bShowSP,
             &cSkillList::m_bSenseOnSymbol, &cSkillList::m_bSenseInStatus, &cSkillList::m_szWord);
    if (f.FromVersion(70))
        f.Field(&cSkillList::m_nWord1);
    if (f.FromVersion(7))
        f.Field(&cSkillList::m_bSameKind);
    if (f.FromVersion(6))
        f.Field(&cSkillList::m_bRestoreUses);
    if (f.FromVersion(82))
        f.Field(&cSkillList::m_bStockAsLearn);
    f.Field(&cSkillList::m_nTradeVal);
    if (f.FromVersion(19))
        f.Fields(&cSkillList::m_bForgetOnDeath, &cSkillList::m_bForgetOnRelease);
    if (f.FromVersion(41))
        f.Fields(&cSkillList::m_bTestLearnAll, &cSkillList::m_bTestObtainAll);
    f.Fields(&cSkillList::m_bForgetToStock, &cSkillList::m_bConfirmLearn, &cSkillList::m_bConfirmForget,
             &cSkillList::m_vecSlot, &cSkillList::m_vecCateg, &cSkillList::m_vecScene, &cSkillList::m_vecOrgCmd,
             &cSkillList::m_vecLearnCmd);
    if (f.FromVersion(56))
        f.Field(&cSkillList::m_vecSellCmd);
    f.Fields(&cSkillList::m_vecForgetCmd, &cSkillList::m_vecSkill);
    return f.Result();
}

void cSkillList::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    if (nFileVersion < CURRENT_DATA_VERSION) {
        // These two flags are not in files before version 41, so they are switched on here.
        if (nFileVersion < 41) {
            m_bTestLearnAll = 1;
            m_bTestObtainAll = 1;
        }
        // Menus stored before version 56 hold an entry at position 4 that
        // the current menu layout has no place for.
        if (nFileVersion < 56)
            m_vecOrgCmd.Erase(4);
        // Version 77 inserted the shop permission at index 2.
        if (nFileVersion < 77) {
            // Padding first makes room for the shift. Entries from the shop's index on then move
            // up by one and the freed place is set to 1: leading flags 1, 0, 1 become 1, 0, 1, 1.
            m_vecScene.resize(SKILL_SCENE_NUM, 0);
            m_vecScene.ShiftUpFrom(SKILL_SCENE_READY_SHOP);
            m_vecScene.At(SKILL_SCENE_READY_SHOP) = 1;
        }
    }
    // Runs last, when both the categories and the entries that refer to them have been read.
    FixReferences();
}

void cSkillList::Save(cDataFile* lpFile)
{
    FixReferences();
    cSerial::Save(lpFile);
}

// Treats the two kinds of reference differently: a skill with a missing category moves to category
// 0, but a slot's condition on a missing category is removed. Run it after categories are deleted.
void cSkillList::FixReferences()
{
    const size_t nCategs = m_vecCateg.size();
    for (cSkill& skill : m_vecSkill)
        if (IsIndexPastEnd(skill.m_nCateg, nCategs))
            skill.m_nCateg = 0;
    for (cSlot& slot : m_vecSlot) {
        VECTOR_CLASS<cAcqCond>& conds = slot.m_vecAcqCond;
        // The index advances only when nothing was erased, because the next condition slides into
        // the freed place. With 3 categories and conditions on 0, 5 and 6, both 5 and 6 are erased
        // at i = 1; stepping on after the first would skip 6.
        for (size_t i = 0; i < conds.size();) {
            if (IsIndexPastEnd(conds[i].m_nCateg, nCategs))
                conds.Erase(static_cast<int32_t>(i));
            else
                ++i;
        }
    }
}
