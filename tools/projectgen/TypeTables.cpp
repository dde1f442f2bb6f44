// The bundled project's compatibility types with their influences, party variables with the common variables that hold them, and world-map chips.
#include "tools/projectgen/ProjectGen.h"

#include "model/Database.h"
#include "model/GValInfo.h"
#include "model/WorldMap.h"

namespace {

struct INFL_DEF
{
    int nFrom;
    int nTarget;
    int nAspect;    // 0 hit rate, 1 critical rate, 2 damage
    int nOperator;  // 0 = 1 + 2 - 3 x 4 / 5 mod 6 percent
    int nValue;
};

// Sword beats axe, axe beats spear, spear beats sword; holy doubles against the undead.
const char* const TypeNames[] = {"剣", "槍", "斧", "聖", "不死"};
const INFL_DEF Influences[] = {
    {1, 3, 0, 1, 15}, {1, 3, 2, 6, 120}, {3, 2, 0, 1, 15}, {3, 2, 2, 6, 120},
    {2, 1, 0, 1, 15}, {2, 1, 2, 6, 120}, {1, 2, 0, 2, 10}, {4, 5, 2, 3, 2},
    {4, 5, 1, 1, 10}, {5, 4, 2, 4, 2},
};

struct PTVAL_DEF
{
    const char* szName;
    const char* szUnit;
    int nGVal;
    int nMin;
    int nMax;
    int bShowStatus;
    int bShowSaveData;
};

// Variable 1 is the money of the system settings' defaults.
const PTVAL_DEF PartyValues[] = {
    {"所持金", "Ｇ", 1, 0, 999999, 1, 1},
    {"名声", "点", 2, 0, 999, 1, 0},
    {"討伐数", "体", 3, 0, 99999, 0, 1},
};

struct CHIP_DEF
{
    const char* szName;
    int nGraphic;  // cell of image\WorldMapChip.png
    int bNoMove;
};

const CHIP_DEF WorldChips[] = {
    {"草原", 0, 0}, {"森", 4, 0}, {"山", 8, 0}, {"海", 12, 1}, {"砂漠", 16, 0}, {"街道", 20, 0}, {"雪原", 36, 0},
};

}  // namespace

void FillTypeTables()
{
    VECTOR_CLASS<cCompatiType>& vTypes = Database.m_vecCompatiType;
    vTypes.assign(1, cCompatiType());
    for (const char* szName : TypeNames) {
        vTypes.push_back(cCompatiType());
        vTypes.At(vTypes.size() - 1).m_szName = szName;
    }
    for (const INFL_DEF& def : Influences) {
        cInfl infl;
        infl.m_nTargetType = def.nTarget;
        infl.m_nAspect = def.nAspect;
        infl.m_nOperator = def.nOperator;
        infl.m_nValue = def.nValue;
        vTypes.At(def.nFrom).m_vecInfl.push_back(infl);
    }

    VECTOR_CLASS<cPtVal>& vValues = Database.m_vecPtVal;
    vValues.assign(1, cPtVal());
    for (const PTVAL_DEF& def : PartyValues) {
        cPtVal val;
        val.m_szName = def.szName;
        val.m_szUnit = def.szUnit;
        val.m_nGValNo = def.nGVal;
        val.m_nMin = def.nMin;
        val.m_nMax = def.nMax;
        val.m_bShowStatus = def.bShowStatus;
        val.m_bShowSaveData = def.bShowSaveData;
        vValues.push_back(val);
        GValInfoTable.At(def.nGVal).m_szName = def.szName;
    }

    WorldMap.m_vecWorldChip.clear();
    for (const CHIP_DEF& def : WorldChips) {
        cWorldChip chip;
        chip.m_nNo = static_cast<int32_t>(WorldMap.m_vecWorldChip.size());
        chip.m_szName = def.szName;
        chip.m_nGraphic = def.nGraphic;
        chip.m_bNoMove = def.bNoMove;
        WorldMap.m_vecWorldChip.push_back(chip);
    }
}
