// The bundled project's compatibility types with their influences and the skills that carry them, party variables with the common variables that hold them, and world-map chips painted on the world map.
#include "tools/projectgen/ProjectGen.h"

#include "model/Database.h"
#include "model/GValInfo.h"
#include "model/Skill.h"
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

// Sword beats axe, axe beats spear, spear beats sword; fire doubles against beasts.
const char* const TypeNames[] = {"剣", "槍", "斧", "炎", "獣"};
const INFL_DEF Influences[] = {
    {1, 3, 0, 1, 15}, {1, 3, 2, 6, 120}, {3, 2, 0, 1, 15}, {3, 2, 2, 6, 120},
    {2, 1, 0, 1, 15}, {2, 1, 2, 6, 120}, {1, 2, 0, 2, 10}, {4, 5, 2, 3, 2},
    {4, 5, 1, 1, 10}, {5, 4, 2, 4, 2},
};

// The skills that attack with a type, by name.
struct SKILL_TYPE_DEF
{
    const char* szSkill;
    int nType;
};
const SKILL_TYPE_DEF SkillTypes[] = {{"斬撃", 1}, {"二段斬り", 1}, {"鉄の剣", 1}, {"火球", 4}};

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
    {"難易度", "", 4, 0, 5, 1, 1},
    {"スカウト力", "", 5, 0, 100, 1, 0},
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

// The world map's chips: sea around an island of grass with a forest, snow
// in the north, mountains, a desert, and roads crossing at the start cell.
int WorldChipAt(int x, int y, int nWidth, int nHeight)
{
    enum { GRASS, FOREST, MOUNTAIN, SEA, DESERT, ROAD, SNOW };
    if (x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1)
        return SEA;
    if (y == 7 || (x == 9 && y > 7))
        return ROAD;
    if (y <= 2 && x <= 8)
        return SNOW;
    if (x >= 2 && x <= 5 && y >= 3 && y <= 6)
        return FOREST;
    if (x >= 14 && x <= 16 && y >= 2 && y <= 5)
        return MOUNTAIN;
    if (x >= 12 && x <= 17 && y >= 9 && y <= 12)
        return DESERT;
    return GRASS;
}

void PaintWorldMap()
{
    for (int32_t y = 0; y < WorldMap.m_nHeight; ++y)
        for (int32_t x = 0; x < WorldMap.m_nWidth; ++x)
            WorldMap.Chip(x, y) = WorldChipAt(x, y, WorldMap.m_nWidth, WorldMap.m_nHeight);
}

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
    for (cSkillList& list : SkillListTable)
        for (cSkill& skill : list.m_vecSkill)
            for (const SKILL_TYPE_DEF& def : SkillTypes)
                if (skill.m_szName == def.szSkill)
                    skill.m_nCompatiType = def.nType;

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
    PaintWorldMap();
}
