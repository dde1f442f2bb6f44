// The bundled project's battle data: attributes on skills, armour, classes and terrain, terrain that changes parameters in battle, the targets of time and terrain skills, and the battle display switches.
#include <iterator>
#include <string>

#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

// Attribute numbers of FillUnitTables' list.
constexpr int FIRE = 1;
constexpr int ICE = 2;
constexpr int THUNDER = 3;

struct RATE_DEF
{
    const char* szName;  // class or terrain
    int nAttribute;
    int nRate;           // percent
};

const RATE_DEF ClassRates[] = {
    {"剣士", THUNDER, 120},
    {"魔術師", FIRE, 80},
    {"魔術師", THUNDER, 150},
    {"飛竜騎士", ICE, 150},
    {"飛竜騎士", THUNDER, 50},
    {"ゴブリン", THUNDER, 120},
    {"ゴブリン術士", FIRE, 80},
    {"ゴブリン術士", THUNDER, 150},
    {"飛竜", ICE, 150},
    {"飛竜", THUNDER, 50},
};

const RATE_DEF LandRates[] = {
    {"森", FIRE, 130},
    {"水", THUNDER, 150},
    {"水", FIRE, 50},
    {"雪原", ICE, 130},
};

// Battle parameter modifiers of a terrain (flat, or percent of the start value).
struct LAND_EFFECT_DEF
{
    const char* szName;
    int bPercent;
    int nParam;
    int nValue;
};

const LAND_EFFECT_DEF LandEffects[] = {
    {"森", 0, 3, 4},      // defence
    {"森", 0, 8, -3},     // agility
    {"山", 1, 3, 20},
    {"沼", 1, 8, -30},
    {"砂地", 0, 7, -2},   // reaction
};

// What a skill carries beyond its list's defaults.
struct SKILL_BATTLE_DEF
{
    const char* szSkill;
    int nAttribute;
    int bWeaponAttribute;  // the attribute of the held weapons
    int nAttributeValue;   // armour: added to the wearer's rate
    const char* szLand;    // terrain skill: the terrain it turns the field into
    int nTimeShift;        // time skill: slots of the actor to move by
};

const SKILL_BATTLE_DEF SkillBattle[] = {
    {"火球", FIRE, 0, 0, nullptr, 0},
    {"魔導書", FIRE, 0, 0, nullptr, 0},
    {"二段斬り", 0, 1, 0, nullptr, 0},
    {"革の鎧", FIRE, 0, -20, nullptr, 0},
    {"ローブ", THUNDER, 0, -30, nullptr, 0},
    {"地の利", 0, 0, 0, "森", 0},
    {"地脈", 0, 0, 0, "草原", 0},
    {"疾風", 0, 0, 0, nullptr, 1},
    {"加速", 0, 0, 0, nullptr, 2},
};

int LandNumber(const char* szName)
{
    for (size_t i = 0; i < LandTable.size(); ++i)
        if (LandTable[i].m_szName == szName)
            return static_cast<int>(i);
    return 0;
}

void SetRate(VECTOR_CLASS<int32_t>& vRates, int nAttribute, int nRate)
{
    if (vRates.size() < System.m_vecElem.size())
        vRates.resize(System.m_vecElem.size(), 100);
    vRates.At(static_cast<size_t>(nAttribute)) = nRate;
}

}  // namespace

void FillBattleTables()
{
    for (const RATE_DEF& def : ClassRates)
        for (cClass& cls : ClassTable)
            if (cls.m_szName == def.szName)
                SetRate(cls.m_vecElemRate, def.nAttribute, def.nRate);
    for (cLand& land : LandTable)
        land.m_vecElemRate.assign(System.m_vecElem.size(), 100);
    for (const RATE_DEF& def : LandRates)
        SetRate(LandTable.At(static_cast<size_t>(LandNumber(def.szName))).m_vecElemRate, def.nAttribute, def.nRate);
    for (const LAND_EFFECT_DEF& def : LandEffects) {
        cLand& land = LandTable.At(static_cast<size_t>(LandNumber(def.szName)));
        land.m_bPercent = def.bPercent;
        land.m_anParam[def.nParam] = def.nValue;
    }
    for (cSkillList& list : SkillListTable)
        for (cSkill& skill : list.m_vecSkill)
            for (const SKILL_BATTLE_DEF& def : SkillBattle) {
                if (skill.m_szName != def.szSkill)
                    continue;
                skill.m_nElem = def.nAttribute;
                skill.m_bWeaponElem = def.bWeaponAttribute;
                skill.m_nElemValue = def.nAttributeValue;
                if (def.szLand)
                    skill.m_nEffectValue = LandNumber(def.szLand) + 1;  // 0 would leave the land
                if (def.nTimeShift)
                    skill.m_nEffectValue = def.nTimeShift;
            }
    // Show the action order on the battle's timeline bar.
    System.m_bShowActOrder = 1;
}
