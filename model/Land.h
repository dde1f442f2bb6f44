// Terrain types (the terrain table) and the index checks that the unit, AI and terrain records share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// True when an index names no entry of a table of nCount entries. The index
// is taken unsigned, so a negative index counts as past the end.
bool IsIndexPastEnd(int32_t nIndex, size_t nCount);

// Resets an index past the end of its table to nFallback, or to 0 when the
// table is too short to hold nFallback either.
void FixIndexRef(int32_t* lpIndex, size_t nCount, int32_t nFallback);

// Special effects of a terrain type.
enum LAND_SPECIAL
{
    LAND_SPECIAL_NONE = 0,         // "なし"
    LAND_SPECIAL_BATTLE_TIME = 1,  // "戦闘時間の修正(%)"
};

// A terrain type: what a map cell of it costs, shows and changes in battle.
class cLand : public cSerial
{
public:
    static constexpr int PARAM_NUM = 9;  // HP, SP and the seven battle parameters

    int32_t m_nNo = 0;               // position in the terrain table
    int32_t m_nMoveCost = 0;         // cost of entering a cell; at least 1
    int32_t m_bNoMove = 0;           // impassable
    int32_t m_nGraphic = 0;          // map chip
    int32_t m_bPercent = 0;          // the parameter corrections are percentages
    int32_t m_anParam[PARAM_NUM] = {};
    VECTOR_CLASS<int32_t> m_vecElemRate;  // per attribute, percent (100 = unchanged)
    int32_t m_nSpecial = 0;          // LAND_SPECIAL
    int32_t m_nSpecialValue = 0;     // percentage of the special effect
    int32_t m_bTraining = 0;         // may be chosen for a training match
    std::string m_szName;
    std::string m_szText;            // description
    int32_t m_nBack = 0;             // battle background (index into the background table)

    cLand();  // Init
    cLand(const cLand&) = default;
    cLand& operator=(const cLand& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // A new terrain type: move cost 1, background 1, selectable in training,
    // every attribute at 100 %.
    void Init();
    // Move cost at least 1, background inside the background table, one
    // attribute correction per attribute of the system settings.
    void FixReferences();
};

// The terrain table (data\database\Land.dat).
extern VECTOR_CLASS<cLand> LandTable;
