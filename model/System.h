// The system settings record cSystem (System.dat) with its parameter descriptions, attributes and System.ini entries.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "model/Cmd.h"
#include "model/Skill.h"

// Counts of the fixed-length lists of the system settings.
constexpr int SYSTEM_STAT_COUNT = 9;        // HP, SP, 攻撃, 守備, 魔力, 抵抗, 技能, 反応, 敏捷
constexpr int SYSTEM_PARAM_COUNT = 12;      // the nine stats, LV, EX, 移動力
constexpr int SYSTEM_WORD_COUNT = 55;
constexpr int SYSTEM_SE_COUNT = 18;
constexpr int SYSTEM_BGM_COUNT = 5;         // title, world map, stage, battle, options
constexpr int SYSTEM_FORECAST_ITEMS = 4;    // hit rate, critical rate, damage, action count
constexpr int SYSTEM_INI_COUNT = 7;
constexpr int SYSTEM_FONT_MS_PGOTHIC = 60;  // index of "ＭＳ Ｐゴシック" in FontNames

// One unit parameter as the game names and shows it.
class cParamInfo : public cSerial
{
public:
    std::string m_szName;
    int32_t m_bShow = 1;     // shown in the game's status display
    int32_t m_nDigits = 3;   // decimal digits of m_nMax (kept by cSystem::UpdateParamLimits)
    int32_t m_nMax = 999;

    cParamInfo();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One System.ini entry: the key looked for and the value used when the file lacks it.
class cIni : public cSerial
{
public:
    int32_t m_nKind = 0;     // 0 for the seven entries
    std::string m_szKey;
    int32_t m_nValue = 0;
    std::string m_szText;    // empty for the seven entries

    cIni();
    void Set(const char* szKey, int32_t nValue);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One attribute (damage type) of the game.
class cElem : public cSerial
{
public:
    int32_t m_nReserved = 0;  // stored and kept; nothing sets it
    std::string m_szName;     // one full-width character in the editor

    cElem();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// Stored for compatibility only; nothing reads these entries.
class cEdBack_Unused : public cSerial
{
public:
    int32_t m_nValue = 1;
    double m_dLow = -0.1;
    double m_dHigh = 0.1;

    cEdBack_Unused();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// Everything about a game project that is not a table.
class cSystem : public cSerial
{
public:
    // Growth and scouting
    int32_t m_nReserved1 = 0;           // stored and kept; no system page shows it
    int32_t m_nGrowthTotalMin = 0;      // random stat growth total
    int32_t m_nGrowthTotalMax = 0;
    double m_dGrowthScoutRate = 0.0;    // + scout power × rate
    int32_t m_bGrowthScoutCapped = 0;   // the scout part does not lift growth above the maximum
    int32_t m_nSenseTotalMin = 0;       // random sense increase total
    int32_t m_nSenseTotalMax = 0;
    double m_dSenseScoutRate = 0.0;
    int32_t m_bSenseScoutCapped = 0;
    int32_t m_bScoutPower = 0;          // scout power enabled
    int32_t m_nScoutPowerValue = 0;     // party variable holding the scout power
    int32_t m_nGrowthTimeMin = 0;       // growth timing, -10 (early) .. 10 (late)
    int32_t m_nGrowthTimeMax = 0;
    int32_t m_nGrowthUnit = 0;          // smallest unit the growth total is spread in
    int32_t m_nSenseUnit = 0;           // smallest unit the sense increase is spread in
    int32_t m_bRandomChange = 0;
    int32_t m_nRandomChangeAmount = 0;
    int32_t m_nRandomChangeCount = 0;
    double m_adStatRate[SYSTEM_STAT_COUNT] = {};
    int32_t m_anEnemyClassRate[SYSTEM_STAT_COUNT] = {};  // % for enemies that follow their class

    // Experience
    int32_t m_nExpBase = 0;
    double m_dExpLevelRate = 0.0;       // × (enemy level − ally level)
    double m_dExpDifficultyRate = 0.0;
    double m_dExpFinishRate = 0.0;      // × for the finishing blow
    int32_t m_nExpMin = 0;
    int32_t m_nExpMax = 0;
    int32_t m_bActAgainOnDefeat = 0;
    int32_t m_bAutoTurnEnd = 0;

    // Money
    int32_t m_nMoneyValue = 0;          // party variable of the main money
    int32_t m_nScoutValue = 0;          // party variable charged for hiring
    int32_t m_nScoutCost = 0;
    int32_t m_nScoutCostPerLevel = 0;
    int32_t m_bReviveAfterClear = 0;
    int32_t m_nReviveValue = 0;         // party variable charged for a revival
    int32_t m_nReviveCost = 0;
    int32_t m_nReviveCostPerLevel = 0;
    int32_t m_nReleaseValue = 0;        // party variable credited on a release
    int32_t m_nReleasePrice = 0;
    int32_t m_nReleasePricePerLevel = 0;
    int32_t m_nSkillSellRate = 0;       // % of a skill's price when sold

    // Battle timing
    int32_t m_nBattleMode = 0;          // 0 manual, 1 auto
    int32_t m_nTurnMode = 0;            // 0 time, 1 simple (fixed action counts)
    int32_t m_nBattleTime = 0;          // action-value additions in one battle
    int32_t m_anInitAction[2] = {};     // attacker, defender
    int32_t m_anAgiRate[2] = {};        // agility correction %, attacker, defender
    int32_t m_bDefenderWaits = 0;       // no additions for the defender before the attacker's first action
    int32_t m_nAgiBase = 0;
    int32_t m_nActOrderType = 0;        // simple mode: 0 alternating, 1 consecutive
    int32_t m_anBaseActCount[2] = {};
    int32_t m_anAgiDiffPerAct[2] = {};  // agility difference per extra action
    int32_t m_anMaxActCount[2] = {};
    double m_adRefActCount[2] = {};     // derived by FixReferences
    int32_t m_bShowActOrder = 0;

    // Battle formulas
    double m_dHitFactor = 0.0;
    double m_dCriticalFactor = 0.0;
    double m_dAttackFactor = 0.0;
    double m_dDefenceFactor = 0.0;
    int32_t m_nDamageRateMin = 0;
    int32_t m_nDamageRateMax = 0;
    int32_t m_nHealRate = 0;            // % of HP recovery in battle
    int32_t m_bMissCostsNothing = 0;
    int32_t m_bNoEvadeUnderGuard = 0;   // no evasion while a damage-reduction skill is in use
    int32_t m_nDamageLimit = 0;         // follows the maximum of parameter 0

    // Difficulty
    int32_t m_nExpFactorValue = 0;      // party variable holding the difficulty
    int32_t m_nInitDifficulty = 0;
    int32_t m_bEnemyRiseInPercent = 0;
    int32_t m_anEnemyRise[SYSTEM_STAT_COUNT] = {};  // per difficulty step
    int32_t m_nReserved2 = 0;           // stored and kept; no system page shows it

    // Display and media
    uint8_t m_byTransR = 0;             // transparent colour of images
    uint8_t m_byTransG = 0;
    uint8_t m_byTransB = 0;
    int16_t m_nWindowHue = 0;           // initial window colour of the configuration menu
    int16_t m_nWindowBright = 0;
    int16_t m_nWindowAlpha = 0;
    std::string m_szGameName;           // the game's window title
    VECTOR_CLASS<std::string> m_vecSe;  // sound-effect files
    VECTOR_CLASS<int32_t> m_vecBgm;     // music of the five scenes (music table indices)
    VECTOR_CLASS<uint8_t> m_BgmKeep;    // loop flag of each of those pieces
    int32_t m_bShowForecast = 0;        // effect prediction window
    VECTOR_CLASS<int32_t> m_vecForecastItem;
    int32_t m_bTwoSkillLists = 0;       // show two skill lists at once where possible
    int32_t m_nFont = 0;                // index into FontNames
    int32_t m_bEvenSpacing = 0;

    // Words and menus
    VECTOR_CLASS<std::string> m_vecWord;
    VECTOR_CLASS<cParamInfo> m_vecParamInfo;
    int32_t m_bTitleImage = 0;          // show image\GameMode.png on the title
    VECTOR_CLASS<cCmd> m_TitleCmd;
    VECTOR_CLASS<cCmd> m_OptionCmd;
    VECTOR_CLASS<cCmd> m_ReadyCmd;          // organisation menu
    VECTOR_CLASS<cCmd> m_ScoutCmd;
    VECTOR_CLASS<cCmd> m_ReviveCmd;
    VECTOR_CLASS<cCmd> m_ReleaseCmd;
    VECTOR_CLASS<cCmd> m_ConfigCmd;
    VECTOR_CLASS<cCmd> m_ShopCmd;
    VECTOR_CLASS<cCmd> m_TrainingCmd;
    VECTOR_CLASS<cCmd> m_TrainingEntryCmd;
    VECTOR_CLASS<cCmd> m_TrainingConfirmCmd;  // training side menu
    VECTOR_CLASS<cCmd> m_PlaceCmd;          // preparation before a stage
    VECTOR_CLASS<cCmd> m_UnitCmd;           // unit action menu
    VECTOR_CLASS<cCmd> m_MapCmd;            // stage map system menu (Z key)
    VECTOR_CLASS<cCmd> m_MapTestCmd;        // stage map test menu (F key)
    VECTOR_CLASS<cCmd> m_BattleCmd;         // manual battle menu
    VECTOR_CLASS<cElem> m_vecElem;          // attributes
    VECTOR_CLASS<cCateg> m_vecCateg;        // nothing reads it
    VECTOR_CLASS<cEdBack_Unused> m_vecEdBackUnused;
    int32_t m_nReadyBack = 0;               // background of the organisation menu (battle backgrounds)
    VECTOR_CLASS<cIni> m_vecIni;            // System.ini keys and defaults

    cSystem();

    // The default content of a new project.
    void SetDefaults();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, brings an older file up to date, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // Makes the record consistent with the project's tables.
    void FixReferences();
    // The same against given table sizes (battle backgrounds, music entries).
    void FixReferencesTo(int nBackCount, int nBgmCount);
    // Digit count of every parameter description, then the damage limit.
    void UpdateParamLimits();
    // Reference action counts of one battle from the battle settings.
    void UpdateRefActionCounts();

private:
    // Brings the fields of a file of data version nVersion up to date.
    void Upgrade(int nVersion);
};

// Reference action counts of one battle in the time mode: attacker, defender.
void EstimateActionCounts(int32_t nBattleTime, const int32_t anInitAction[2], const int32_t anAgiRate[2],
                          int32_t bDefenderWaits, double adOut[2]);
// The pair as doubles.
void PairToDoubles(const int32_t anPair[2], double adOut[2]);

// Gives System.ini entry nIndex (0..6) its default key and value.
void SetDefaultIniEntry(VECTOR_CLASS<cIni>& entries, int32_t nIndex);

// The one system settings record of the program.
extern cSystem System;
