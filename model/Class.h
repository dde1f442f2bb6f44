// Classes (unit professions) and the skill slots a class or a skill list gives its units.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// Records with member vectors copy through their field list alone
// (operator= runs the copy operation once, not again member by member).

// One category that a slot accepts.
class cAcqCond : public cSerial
{
public:
    int32_t m_nCateg = 0;  // index into the categories of the slot's skill list

    cAcqCond();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One skill slot: which categories it accepts and what it shows while empty.
class cSlot : public cSerial
{
public:
    int32_t m_bAnyCateg = 0;       // accepts every category; the conditions are then not consulted
    int32_t m_bShowAllSymbol = 0;  // while empty, shows the symbols of every accepted category
    int32_t m_nEmptySymbol = 0;    // symbol cell shown while empty
    VECTOR_CLASS<cAcqCond> m_vecAcqCond;

    cSlot();
    cSlot(const cSlot&) = default;
    cSlot& operator=(const cSlot& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Whether a skill of the category may go into this slot.
    bool AcceptsCateg(int32_t nCateg) const;
};

// A class's own slots for one skill list.
class cOrgSlotList : public cSerial
{
public:
    int32_t m_bOwnSlot = 0;  // 1: these slots replace the skill list's default slots
    VECTOR_CLASS<cSlot> m_vecSlot;

    cOrgSlotList();  // own slots off, one default slot
    cOrgSlotList(const cOrgSlotList&) = default;
    cOrgSlotList& operator=(const cOrgSlotList& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A class: the template of a unit's profession.
class cClass : public cSerial
{
public:
    static constexpr int PARAM_NUM = 9;  // HP, SP and the seven battle parameters

    int32_t m_nNo = 0;          // position in the class table
    int32_t m_nGraphic = 0;     // character graphic 1..159
    int16_t m_sHue = 0;         // hue shift in degrees, 0..359
    int16_t m_sSaturation = 0;  // -255..255
    int16_t m_sBrightness = 0;  // -255..255
    int32_t m_nScale = 0;       // display scale in percent
    int32_t m_nMove = 0;        // movement points per turn
    int32_t m_bFly = 0;
    int32_t m_nExpRate = 0;     // percentage of gained experience
    int32_t m_nLvCap = 0;
    int32_t m_anInitParam[PARAM_NUM] = {};   // values at level 1
    int32_t m_anFinalParam[PARAM_NUM] = {};  // values at the level cap
    int32_t m_nAttackSkillList = 0;  // normal attack: skill list
    int32_t m_nAttackSkill = 0;      // normal attack: skill in that list
    int32_t m_bNoAttack = 0;         // no normal attack (auto battle mode only)
    VECTOR_CLASS<cOrgSlotList> m_vecOrgSlot;       // one per skill list
    std::string m_szName;
    VECTOR_CLASS<VECTOR_CLASS<int32_t>> m_vecSense;  // per skill list, per category
    VECTOR_CLASS<int32_t> m_vecElemRate;           // per attribute, percent (100 = unchanged)

    cClass();
    cClass(const cClass&) = default;
    cClass& operator=(const cClass& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    void Load(cDataFile* lpFile) override;
    void Save(cDataFile* lpFile) override;

    void SetDefaults();
    // Sizes senses, resistances and organisation slots to the current skill
    // lists, their categories and the attributes.
    void FixReferences();
};

// The class table (data\database\Class.dat).
extern VECTOR_CLASS<cClass> ClassTable;

// Number of attributes of the system settings, which class resistances,
// terrain corrections and skill attributes follow.
uint32_t CountSystemElems();

// Reads and discards a field of type F that only files older than
// nDroppedAt hold; no other operation sees it.
template <class F, class T>
void DropFieldBefore(cFieldList<T>& f, int nDroppedAt)
{
    if (!f.BeforeVersion(nDroppedAt) || !f.Result())
        return;
    F dropped{};
    if constexpr (std::is_same_v<F, std::string>)
        f.Add(SerializeString(f.Op(), &dropped, nullptr, f.File()));
    else
        f.Add(SerializeInt(f.Op(), &dropped, nullptr, f.File()));
}
