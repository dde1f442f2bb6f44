// Skill lists with their categories, slots and menu words, and the skills they hold.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "model/Class.h"
#include "model/Cmd.h"

// A category of a skill list: a group of skills with a symbol and a sense.
class cCateg : public cSerial
{
public:
    int32_t m_nSymbol = 0;  // symbol cell
    std::string m_szName;
    double m_dRate = 0.0;   // share of random sense points; 0 = none

    cCateg();  // rate 1.0
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    void Load(cDataFile* lpFile) override;
};

// Skill kinds: 0..6 are actions, 7..9 passive skills of their holder.
enum SKILL_KIND
{
    SKILL_KIND_PHYSICAL = 0,
    SKILL_KIND_MAGIC = 1,
    SKILL_KIND_RECOVERY = 2,
    SKILL_KIND_GUARD = 3,
    SKILL_KIND_TIME = 4,
    SKILL_KIND_SUPPORT = 5,
    SKILL_KIND_TERRAIN = 6,
    SKILL_KIND_PHYSICAL_WEAPON = 7,
    SKILL_KIND_MAGIC_WEAPON = 8,
    SKILL_KIND_ARMOUR = 9,
};

// One skill of a skill list. Skill 0 of every list is the empty skill.
class cSkill : public cSerial
{
public:
    static constexpr int PARAM_NUM = 9;
    static constexpr int STOCK_MAX_MIN = 1;  // range of m_nStockMax on the editor page
    static constexpr int STOCK_MAX_MAX = 99;

    int32_t m_nWord1 = 0;          // stored and copied only
    int32_t m_nNo = 0;             // position in its list
    int32_t m_bNotUsed = 0;        // random learning skips it
    int32_t m_nPrice = 0;          // 0 = cannot be sold
    int32_t m_nStockMax = 0;       // most copies in the stock
    int32_t m_nResourceType = 0;   // 0 uses SP, 1 limited number of uses
    int32_t m_nSP = 0;
    int32_t m_nUseLimit = 0;
    int32_t m_bUnlimited = 0;
    int32_t m_bVanishFromStock = 0;
    int32_t m_nCateg = 0;          // index into the list's categories
    int32_t m_nNeedSense = 0;
    int32_t m_nLearnClass = 0;     // 0 = any class, else the only class that may learn it
    int32_t m_bCannotForget = 0;
    int32_t m_nKind = 0;           // SKILL_KIND
    int32_t m_bMapSkill = 0;
    int32_t m_bMapStock = 0;
    int32_t m_bBattleSkill = 0;
    int32_t m_bBattleQuick = 0;
    int32_t m_bBattleStock = 0;
    int32_t m_nTarget = 0;         // 0 self, 1 opponent, 2 time, 3 terrain
    int32_t m_nWeaponKind = 0;     // weapon skill the "same as weapon" options follow: 0 physical, 1 magic
    int32_t m_nCompatiType = 0;    // index into the compatibility types
    int32_t m_bWeaponCompati = 0;
    int32_t m_nElem = 0;           // index into the attributes of the system settings
    int32_t m_nElemValue = 0;      // armour kind only
    int32_t m_bWeaponElem = 0;
    int32_t m_nHitRate = 0;
    int32_t m_bWeaponHitRate = 0;
    int32_t m_nEffectValue = 0;
    int32_t m_nDamageRate = 0;
    int32_t m_nCritical = 0;
    int32_t m_bAddWeaponCritical = 0;
    int32_t m_bNoParamEffect = 0;  // the unit's parameters do not affect the effect
    int32_t m_anSubEffectA[PARAM_NUM] = {};
    int32_t m_bSubAPercent = 0;
    int32_t m_anSubEffectB[PARAM_NUM] = {};  // bonus while equipped in auto battle mode
    int32_t m_bSubBPercent = 0;
    int32_t m_nSpecialEffect = 0;
    int32_t m_nSpecialValue = 0;
    int32_t m_bSortNoOn = 0;       // the shop sorts by m_dSortNo
    double m_dSortNo = 0.0;
    int32_t m_bWeaponEffect = 0;
    int32_t m_nEffectGraphic = 0;
    int32_t m_nCharaAnim = 0;      // index into the character animations
    int32_t m_nEffectAnim = 0;     // index into the effect animations
    int32_t m_nScale = 0;          // percent
    uint8_t m_byAlpha = 0;         // 255 = opaque
    int16_t m_sHue = 0;
    int16_t m_sSaturation = 0;
    int16_t m_sBrightness = 0;
    int32_t m_nLearnRate = 0;              // learn chance in percent
    int32_t m_nLearnRateSense_Old = 0;     // integer form of m_dLearnRateSense in older files
    double m_dLearnRateSense = 0.0;        // percent added per sense point
    int32_t m_nLearnLvMin = 0;
    int32_t m_nLearnLvMax = 0;
    int32_t m_nWord2 = 0;                  // stored and copied only
    double m_dLearnLvSense = 0.0;          // levels subtracted per sense point
    int32_t m_nRankMin = 0;
    int32_t m_nRankMax = 0;
    int32_t m_nRarity = 0;
    std::string m_szName;
    std::string m_szText;                  // description
    int32_t m_nSound = 0;                  // index into the sound effects
    std::string m_szMemo;                  // the author's note

    cSkill();
    cSkill(const cSkill&) = default;
    cSkill& operator=(const cSkill& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    void Load(cDataFile* lpFile) override;
    void Save(cDataFile* lpFile) override;

    void SetDefaults();
    // Compatibility type and attribute past their tables become 0.
    void FixReferences();
    // Learning class past the class table becomes 0 (any class).
    void FixClassReference();
    // Whether the skill may be a unit's equipped skill in auto battle mode.
    bool CheckActiveFlag() const;
};

// Scene permissions of a skill list, by index.
enum SKILL_SCENE
{
    SKILL_SCENE_READY = 0,          // preparation in general
    SKILL_SCENE_READY_STOCK = 1,
    SKILL_SCENE_READY_SHOP = 2,
    SKILL_SCENE_UNEDITED = 3,
    SKILL_SCENE_MAP = 4,
    SKILL_SCENE_AUTO_MAP = 5,
    SKILL_SCENE_MAP_SKILL = 6,
    SKILL_SCENE_MAP_STOCK = 7,
    SKILL_SCENE_BATTLE_SKILL = 8,
    SKILL_SCENE_BATTLE_QUICK = 9,
    SKILL_SCENE_BATTLE_STOCK = 10,
    SKILL_SCENE_NUM = 11,
};

// A skill list: one independent skill system of the game.
class cSkillList : public cSerial
{
public:
    int32_t m_nNo = 0;              // position in the skill-list table
    std::string m_szName;
    int32_t m_nSlotType = 0;        // 0 slots limited by count and category, 1 no limits, 2 no slots
    int32_t m_nFreeSlotNum = 0;     // slots a unit gets in slot type 1
    int32_t m_bReserve = 0;
    int32_t m_nReserveNum = 0;
    int32_t m_bShowSP = 0;          // SP in the skill-list header
    int32_t m_bSenseOnSymbol = 0;
    int32_t m_bSenseInStatus = 0;
    std::string m_szWord;           // the word the game shows for this list
    int32_t m_nWord1 = 0;           // stored and copied only
    int32_t m_bSameKind = 0;        // a unit may hold the same skill more than once
    int32_t m_bRestoreUses = 0;     // remaining uses recover after a stage clear
    int32_t m_bStockAsLearn = 0;    // use from the stock needs the learning conditions
    int32_t m_nTradeVal = 0;        // party variable used as money in the shop
    int32_t m_bForgetOnDeath = 0;
    int32_t m_bForgetOnRelease = 0;
    int32_t m_bTestLearnAll = 0;    // F8 in a test play: learn every skill
    int32_t m_bTestObtainAll = 0;   // F8 in a test play: obtain every skill
    int32_t m_bForgetToStock = 0;
    int32_t m_bConfirmLearn = 0;
    int32_t m_bConfirmForget = 0;
    VECTOR_CLASS<cSlot> m_vecSlot;        // default slots
    VECTOR_CLASS<cCateg> m_vecCateg;
    VECTOR_CLASS<int32_t> m_vecScene;     // SKILL_SCENE permissions
    VECTOR_CLASS<cCmd> m_vecOrgCmd;       // organisation menu
    VECTOR_CLASS<cCmd> m_vecLearnCmd;     // answers of the learning question
    VECTOR_CLASS<cCmd> m_vecSellCmd;      // answers of the selling question
    VECTOR_CLASS<cCmd> m_vecForgetCmd;    // answers of the forgetting question
    VECTOR_CLASS<cSkill> m_vecSkill;      // skill 0 is the empty skill

    cSkillList();
    cSkillList(const cSkillList&) = default;
    cSkillList& operator=(const cSkillList& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    void Load(cDataFile* lpFile) override;
    void Save(cDataFile* lpFile) override;

    // Skills and default-slot conditions that name a category past the
    // categories are reset (skills to category 0) or removed (conditions).
    void FixReferences();
};

// The skill-list table (data\database\Skill.dat).
extern VECTOR_CLASS<cSkillList> SkillListTable;

// Gives a sense table (per skill list, per category) one row per skill list
// and one entry per category of that list; new entries 0.
void FitSenseTable(VECTOR_CLASS<VECTOR_CLASS<int32_t>>& table);
