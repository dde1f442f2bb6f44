// The system settings record: field lists, upgrades of older files and the fix-ups against the project's tables.
#include "model/System.h"

#include <cmath>

#include "foundation/DataFile.h"
#include "foundation/TextUtil.h"
#include "model/Database.h"

// Holds, stores and repairs the program's single settings record. Loading runs in three stages:
// the base class read, then Upgrade to patch what older versions lacked, then FixReferences to
// reset out-of-range table indices and recompute derived values. Saving repeats only the last
// stage before it writes. The Database tables must therefore be filled before either call, because
// their sizes decide which indices survive; against an empty music table every piece falls back to
// 0. The action counts, digit counts and damage limit are results of other fields, so a value set
// directly in them lasts only until the next fix-up.
cSystem System;

// ---------------------------------------------------------------------------
// Element records
// ---------------------------------------------------------------------------

cParamInfo::cParamInfo()
{
    Reset();
    // These are assigned after Reset so that they stand whatever it leaves in the fields.
    m_bShow = 1;
    m_nDigits = 3;
    m_nMax = 999;
}

int cParamInfo::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cParamInfo> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cParamInfo::m_szName, &cParamInfo::m_bShow, &cParamInfo::m_nDigits);
    if (f.FromVersion(9))
        f.Field(&cParamInfo::m_nMax);
    return f.Result();
}

cIni::cIni()
{
    Reset();
}

// Leaves m_szText as it was; only the kind, key and number are replaced.
void cIni::Set(const char* szKey, int32_t nValue)
{
    m_nKind = 0;
    SetString(m_szKey, szKey);
    m_nValue = nValue;
}

int cIni::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cIni> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cIni::m_nKind, &cIni::m_szKey, &cIni::m_nValue, &cIni::m_szText);
    return f.Result();
}

cElem::cElem()
{
    Reset();
}

int cElem::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cElem> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cElem::m_nReserved, &cElem::m_szName);
    return f.Result();
}

cEdBack_Unused::cEdBack_Unused()
{
    Reset();
    m_nValue = 1;
    m_dLow = -0.1;
    m_dHigh = 0.1;
}

int cEdBack_Unused::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEdBack_Unused> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEdBack_Unused::m_nValue, &cEdBack_Unused::m_dLow, &cEdBack_Unused::m_dHigh);
    return f.Result();
}

// ---------------------------------------------------------------------------
// cSystem
// ---------------------------------------------------------------------------

cSystem::cSystem()
{
    // System is a global, so this runs before main. SetDefaults calls the two Update methods
    // directly instead of FixReferences, which keeps construction independent of Database, a
    // global from another source file that may not be constructed yet.
    SetDefaults();
}

// The sequence of calls is the file layout, and the version numbers do not ascend along it. A new
// field needs its own FromVersion check at a fixed place; moving or removing a call would shift
// everything after it in existing files.
int cSystem::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    using S = cSystem;
    cFieldList<S> f(this, nOp, lpOther, lpFile, nVersion);
    // Growth and scouting
    f.Fields(&S::m_nReserved1, &S::m_nGrowthTotalMin, &S::m_nGrowthTotalMax, &S::m_dGrowthScoutRate,
             &S::m_bGrowthScoutCapped, &S::m_nSenseTotalMin, &S::m_nSenseTotalMax, &S::m_dSenseScoutRate,
             &S::m_bSenseScoutCapped, &S::m_bScoutPower, &S::m_nScoutPowerValue);
    if (f.FromVersion(70))
        f.Fields(&S::m_nGrowthTimeMin, &S::m_nGrowthTimeMax, &S::m_nGrowthUnit);
    if (f.FromVersion(122))
        f.Field(&S::m_nSenseUnit);
    if (f.FromVersion(70))
        f.Fields(&S::m_bRandomChange, &S::m_nRandomChangeAmount, &S::m_nRandomChangeCount);
    f.Fields(&S::m_adStatRate, &S::m_anEnemyClassRate);
    // Experience
    f.Fields(&S::m_nExpBase, &S::m_dExpLevelRate);
    if (f.FromVersion(89))
        f.Field(&S::m_dExpDifficultyRate);
    f.Field(&S::m_dExpFinishRate);
    if (f.FromVersion(33))
        f.Fields(&S::m_nExpMin, &S::m_nExpMax);
    f.Fields(&S::m_bActAgainOnDefeat, &S::m_bAutoTurnEnd);
    // Money
    f.Fields(&S::m_nMoneyValue, &S::m_nScoutValue, &S::m_nScoutCost, &S::m_nScoutCostPerLevel,
             &S::m_bReviveAfterClear, &S::m_nReviveValue, &S::m_nReviveCost, &S::m_nReviveCostPerLevel,
             &S::m_nReleaseValue, &S::m_nReleasePrice, &S::m_nReleasePricePerLevel, &S::m_nSkillSellRate);
    // Battle timing
    f.Field(&S::m_nBattleMode);
    if (f.FromVersion(101))
        f.Field(&S::m_nTurnMode);
    f.Fields(&S::m_nBattleTime, &S::m_anInitAction, &S::m_anAgiRate, &S::m_bDefenderWaits, &S::m_nAgiBase);
    if (f.FromVersion(101))
        f.Fields(&S::m_nActOrderType, &S::m_anBaseActCount, &S::m_anAgiDiffPerAct, &S::m_anMaxActCount);
    f.Field(&S::m_adRefActCount);
    if (f.FromVersion(123))
        f.Field(&S::m_bShowActOrder);
    // Battle formulas
    f.Fields(&S::m_dHitFactor, &S::m_dCriticalFactor, &S::m_dAttackFactor, &S::m_dDefenceFactor,
             &S::m_nDamageRateMin, &S::m_nDamageRateMax, &S::m_nHealRate, &S::m_bMissCostsNothing);
    if (f.FromVersion(81))
        f.Field(&S::m_bNoEvadeUnderGuard);
    if (f.FromVersion(9))
        f.Field(&S::m_nDamageLimit);
    // Difficulty
    f.Fields(&S::m_nExpFactorValue, &S::m_nInitDifficulty, &S::m_bEnemyRiseInPercent, &S::m_anEnemyRise);
    if (f.FromVersion(104))
        f.Field(&S::m_nReserved2);
    // Display and media
    f.Fields(&S::m_byTransR, &S::m_byTransG, &S::m_byTransB);
    if (f.FromVersion(85))
        f.Fields(&S::m_nWindowHue, &S::m_nWindowBright, &S::m_nWindowAlpha);
    f.Fields(&S::m_szGameName, &S::m_vecSe, &S::m_vecBgm);
    if (f.FromVersion(23))
        f.Field(&S::m_BgmKeep);
    if (f.FromVersion(10))
        f.Field(&S::m_bShowForecast);
    if (f.FromVersion(125))
        f.Field(&S::m_vecForecastItem);
    if (f.FromVersion(90) && f.BeforeVersion(124)) {
        // An int32 that only versions 90 to 123 stored: read and dropped.
        int32_t nDropped = 0;
        // The value has to be consumed although nobody wants it, or every later field of such a
        // file would be read from the wrong place.
        f.Add(SerializeInt(nOp, &nDropped, nullptr, lpFile));
    }
    if (f.FromVersion(119))
        f.Field(&S::m_bTwoSkillLists);
    if (f.FromVersion(91))
        f.Fields(&S::m_nFont, &S::m_bEvenSpacing);
    // Words and menus
    f.Field(&S::m_vecWord);
    if (f.FromVersion(8))
        f.Field(&S::m_vecParamInfo);
    if (f.FromVersion(11))
        f.Fields(&S::m_bTitleImage, &S::m_TitleCmd, &S::m_OptionCmd);
    f.Field(&S::m_ReadyCmd);
    if (f.FromVersion(12))
        f.Fields(&S::m_ScoutCmd, &S::m_ReviveCmd, &S::m_ReleaseCmd);
    if (f.FromVersion(63))
        f.Field(&S::m_ConfigCmd);
    if (f.FromVersion(11))
        f.Fields(&S::m_ShopCmd, &S::m_TrainingCmd, &S::m_TrainingEntryCmd, &S::m_TrainingConfirmCmd);
    f.Fields(&S::m_PlaceCmd, &S::m_UnitCmd, &S::m_MapCmd);
    if (f.FromVersion(43))
        f.Field(&S::m_MapTestCmd);
    f.Fields(&S::m_BattleCmd, &S::m_vecElem, &S::m_vecCateg);
    if (f.FromVersion(64))
        f.Field(&S::m_vecEdBackUnused);
    if (f.FromVersion(66))
        f.Field(&S::m_nReadyBack);
    f.Field(&S::m_vecIni);
    return f.Result();
}

void cSystem::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // A damaged file is refused whole and the record put back by the caller.
    if (lpFile->IsDamaged())
        return;
    // Upgrade must come first: it can create parameter descriptions and set fields that the
    // fix-ups then work on.
    Upgrade(nFileVersion);
    FixReferences();
}

void cSystem::Save(cDataFile* lpFile)
{
    // Refreshes the derived fields too, since they are written to the file like the others.
    FixReferences();
    cSerial::Save(lpFile);
}

namespace
{

// Opens position nPos of a fixed-length list: the entries from there move up
// one place, the last one falls off, and the new value takes the position.
template <class T>
void InsertFixed(VECTOR_CLASS<T>& vec, int32_t nPos, const T& value)
{
    // A position outside the list changes nothing, so callers size the list first.
    if (nPos < 0 || static_cast<size_t>(nPos) >= vec.size())
        return;
    // The shift happens before the assignment, so value must not refer to an element of vec.
    // Inserting x at 1 turns a, b, c, d into a, x, b, c.
    vec.ShiftUpFrom(nPos);
    vec.At(nPos) = value;
}

void InsertWord(VECTOR_CLASS<std::string>& words, int32_t nPos, const char* szWord)
{
    // Gives the list its full length before the shift, so that a short list gains a free place at
    // the end instead of losing its last word.
    words.resize(SYSTEM_WORD_COUNT);
    InsertFixed(words, nPos, std::string(szWord));
}

// The command at nPos, the menu first grown to hold it.
cCmd& CommandAt(VECTOR_CLASS<cCmd>& menu, int32_t nPos)
{
    // Grows but never shrinks: a menu of 5 asked for position 10 gets 11 entries. The returned
    // reference is good only until the menu is resized again, and nPos must not be negative.
    if (menu.size() <= static_cast<size_t>(nPos))
        menu.resize(static_cast<size_t>(nPos) + 1);
    return menu.At(nPos);
}

} // namespace

// Steps run from oldest to newest, and each position assumes the layout left by all earlier steps,
// so they cannot be reordered or renumbered to today's indices. For a version 22 file, "ストック" goes
// in at 3, moves to 4 when the version 117 step inserts at 3, and to 5 when the version 125 step
// inserts at 2, which is its place in the default words. Running this twice on one record would
// insert the words twice.
void cSystem::Upgrade(int nVersion)
{
    const int L = nVersion;
    if (L >= CURRENT_DATA_VERSION)
        return;
    // Also covers files too recent for any word insertion below.
    m_vecWord.resize(SYSTEM_WORD_COUNT);
    if (L < 13)
        InsertWord(m_vecWord, 0, "威力");
    if (L < 22)
        m_vecSe.resize(SYSTEM_SE_COUNT);
    // The flags are stored only from version 23 on; older projects get the same value as new ones.
    if (L < 23) {
        m_BgmKeep.resize(SYSTEM_BGM_COUNT);
        m_BgmKeep.Fill(1);
    }
    if (L < 31) {
        // Ascending order matters within a step as well: the word that stood at 3 ends at 6 after
        // the first three insertions.
        InsertWord(m_vecWord, 3, "ストック");
        InsertWord(m_vecWord, 4, "リザーブ");
        InsertWord(m_vecWord, 5, "セーブデータ");
        InsertWord(m_vecWord, 9, "ＡＳキー：キャラの切替");
        InsertWord(m_vecWord, 11, "完全に復元させないと忘れられません！");
        InsertWord(m_vecWord, 12, "このスキルは忘れられません！");
        InsertWord(m_vecWord, 13, "ストックが一杯です！");
    }
    if (L < 33) {
        m_nExpMin = 1;
        m_nExpMax = 9999;
    }
    if (L < 43) {
        InsertWord(m_vecWord, 38, "リトライする");
        InsertWord(m_vecWord, 39, "やっぱりやめる");
        InsertWord(m_vecWord, 40, "クリアする");
        InsertWord(m_vecWord, 41, "やっぱりやめる");
        InsertWord(m_vecWord, 42, "何ターン目にする？");
    }
    if (L < 55)
        InsertWord(m_vecWord, 20, "在庫");
    // Position 10 is fixed because the game tells commands by index. The later shift from 11
    // leaves it alone.
    if (L < 63)
        SetString(CommandAt(m_ReadyCmd, 10).m_szText, "コンフィグ");
    if (L < 70) {
        m_nGrowthTimeMin = -2;
        m_nGrowthTimeMax = 2;
        m_nGrowthUnit = 2;
        m_bRandomChange = 1;
        m_nRandomChangeAmount = 1;
        m_nRandomChangeCount = 10;
    }
    if (L < 72) {
        InsertWord(m_vecWord, 44, "終了する");
        InsertWord(m_vecWord, 45, "やっぱりやめる");
        m_MapTestCmd.resize(5);
        // With five entries, 4 is the last, so the shift drops what stood there and commands 0 to
        // 3 keep their places.
        m_MapTestCmd.ShiftUpFrom(4);
        SetString(m_MapTestCmd.At(4).m_szText, "ゲーム終了");
    }
    if (L < 76)
        InsertWord(m_vecWord, 22, "同キャラ対戦はできません！");
    if (L < 91)
        m_nFont = SYSTEM_FONT_MS_PGOTHIC;
    if (L < 92) {
        m_vecBgm.resize(SYSTEM_BGM_COUNT);
        m_BgmKeep.resize(SYSTEM_BGM_COUNT);
    }
    if (L < 93) {
        m_vecIni.resize(SYSTEM_INI_COUNT);
        // Only entries 0 to 4 here; 5 and 6 have their own steps below, so a file that already
        // stores the earlier entries keeps its values for them.
        for (int32_t i = 0; i <= 4; ++i)
            SetDefaultIniEntry(m_vecIni, i);
    }
    if (L < 97) {
        m_vecSe.resize(SYSTEM_SE_COUNT);
        InsertFixed(m_vecSe, 13, std::string());
    }
    // Added entries take the constructor's maximum of 999. If the list was empty, entry 0 now
    // exists and the damage limit becomes 999 in UpdateParamLimits.
    if (L < 105)
        m_vecParamInfo.resize(SYSTEM_PARAM_COUNT);
    if (L < 115)
        InsertWord(m_vecWord, 10, "Ｆキー：位置交換");
    if (L < 117)
        InsertWord(m_vecWord, 3, "行動回数");
    if (L < 119)
        m_bTwoSkillLists = 1;
    if (L < 122)
        m_nSenseUnit = 1;
    if (L < 123) {
        m_vecIni.resize(SYSTEM_INI_COUNT);
        SetDefaultIniEntry(m_vecIni, 5);
    }
    if (L < 125)
        InsertWord(m_vecWord, 2, "必殺率");
    // Sound positions build up like the words: a sound at 13 in a version 90 file moves to 14 in
    // the step above and to 15 here.
    if (L < 128) {
        m_vecSe.resize(SYSTEM_SE_COUNT);
        InsertFixed(m_vecSe, 7, std::string());
    }
    if (L < 212) {
        m_ReadyCmd.resize(13);
        // The former entry 11 moves to 12, the last place, which the resize has just made
        // available. This matches the default menu, with "ヘルプ" at 11 and "ゲーム終了" at 12.
        m_ReadyCmd.ShiftUpFrom(11);
        cCmd& help = m_ReadyCmd.At(11);
        SetString(help.m_szText, "ヘルプ");
        // An upgraded project gets the command switched off, while SetDefaults enables it for a
        // new one.
        help.m_bEnable = 0;
    }
    if (L < 241) {
        m_vecIni.resize(SYSTEM_INI_COUNT);
        SetDefaultIniEntry(m_vecIni, 6);
    }
}

void cSystem::FixReferences()
{
    FixReferencesTo(static_cast<int>(Database.m_vecBack.size()), static_cast<int>(Database.m_vecBgm.size()));
}

void cSystem::FixReferencesTo(int nBackCount, int nBgmCount)
{
    UpdateRefActionCounts();
    // Negative indices come only from damaged data and are reset as well.
    if (m_nReadyBack < 0 || m_nReadyBack >= nBackCount)
        m_nReadyBack = 1;
    for (int32_t& nBgm : m_vecBgm) {
        // With 5 music entries, index 4 stays and index 5 becomes 0.
        if (nBgm < 0 || nBgm >= nBgmCount)
            nBgm = 0;
    }
    UpdateParamLimits();
}

void cSystem::UpdateParamLimits()
{
    for (cParamInfo& info : m_vecParamInfo)
        info.m_nDigits = CountDigits_Signed(info.m_nMax);
    // Parameter 0 supplies the limit; without any descriptions the stored limit is kept.
    if (!m_vecParamInfo.empty())
        m_nDamageLimit = m_vecParamInfo.front().m_nMax;
}

void cSystem::UpdateRefActionCounts()
{
    // Any nonzero mode copies the fixed base counts; agility and the maximum counts do not enter
    // this reference value.
    if (m_nTurnMode != 0)
        PairToDoubles(m_anBaseActCount, m_adRefActCount);
    else
        EstimateActionCounts(m_nBattleTime, m_anInitAction, m_anAgiRate, m_bDefenderWaits, m_adRefActCount);
}

// Worked with the default settings (27 additions, starts of 600 and 500, both rates 100, defender
// waiting): each side gains 100 per addition. The attacker needs 4 additions to reach 1000, so the
// defender gets 27 - 4 - 1 = 22. The results are (2700 + 600) / 1000 = 3.3 and (2200 + 500) / 1000
// = 2.7.
void EstimateActionCounts(int32_t nBattleTime, const int32_t anInitAction[2], const int32_t anAgiRate[2],
                          int32_t bDefenderWaits, double adOut[2])
{
    const double dTime = nBattleTime;
    const double dInitA = anInitAction[0];
    const double dInitD = anInitAction[1];
    // The factor of 10 is the same on both sides and cancels in the shares below; only the ratio
    // of the two rates counts.
    const double cA = anAgiRate[0] * 1000.0 / 100.0;
    const double cD = anAgiRate[1] * 1000.0 / 100.0;
    // Gains per addition; with no agility at all neither side gains anything.
    double gA = 0.0, gD = 0.0;
    if (cA + cD != 0.0) {
        // The sides split 200 in proportion to their rates, each share cut to a whole number:
        // rates of 100 and 50 give 133 and 66. The test above prevents a division by zero.
        gA = std::trunc(200.0 * cA / (cA + cD));
        gD = std::trunc(200.0 * cD / (cA + cD));
    }
    double nAddD = dTime;
    if (bDefenderWaits) {
        // Additions the attacker needs for its first action, and one more; an
        // attacker that gains nothing never acts, so the defender never starts.
        if (gA != 0.0)
            nAddD = dTime - std::trunc((1000.0 - dInitA) / gA + 0.99999999999) - 1.0;
        else
            nAddD = 0.0;
    }
    // One action costs 1000 points. The fraction is kept, so these are averages for reference and
    // not whole actions.
    adOut[0] = (dTime * gA + dInitA) / 1000.0;
    adOut[1] = (nAddD * gD + dInitD) / 1000.0;
}

void PairToDoubles(const int32_t anPair[2], double adOut[2])
{
    adOut[0] = anPair[0];
    adOut[1] = anPair[1];
}
