// The results of a battle: regeneration after the fight, training wins, the defeat texts, the ally's experience and the enemy's reward, and the level-up texts.
#include "game/battle/BattleScene.h"

#include <algorithm>
#include <string>

#include "foundation/Log.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/UnitCreate.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Turns a finished battle into its lasting effects and the texts that report them. BuildResults is
// the entry: it regenerates both charas, then goes either to the training count or to the defeat
// texts and the ally's gains. The steps change the battle charas, the unit, the party and
// BattleSetup as they go, so a second call for the same battle would add regeneration, wins,
// experience and reward again. The order matters too, because the level-up at the end raises the
// HP and SP that regeneration has left.
constexpr int WORD_WINS = 26;
constexpr int WORD_WINNER = 27;
constexpr int WORD_ENEMY_DEFEATED = 52;
constexpr int WORD_ALLY_FELL = 53;
constexpr int WORD_NEW_SKILL = 54;
constexpr int PARAM_INFO_LEVEL = 9;
constexpr int PARAM_INFO_EXP = 10;

// An index that IsIndexPastEnd rejects gives a static empty string, so the returned reference
// stays valid and a missing word only leaves a gap in the text.
const std::string& Word(int i)
{
    static const std::string strEmpty;
    return IsIndexPastEnd(i, System.m_vecWord.size()) ? strEmpty : System.m_vecWord[static_cast<size_t>(i)];
}

const std::string& ParamName(int i)
{
    static const std::string strEmpty;
    return IsIndexPastEnd(i, System.m_vecParamInfo.size()) ? strEmpty
                                                            : System.m_vecParamInfo[static_cast<size_t>(i)].m_szName;
}

bool IsFallen(const cBattleChara& chara)
{
    return chara.m_nDefeated != BATTLE_STANDING;
}

// A value of a skill or land: its percent of the maximum when so flagged.
int ScaledValue(int nMax, int nValue, int bPercent)
{
    return bPercent ? ScalePercent(nMax, nValue) : nValue;
}

// Entries with skill number 0 are empty places and do not count. The reserve table is included, so
// BuildAllyResults also notices a new skill that went to the reserve.
int CountLearnedSkills(const cChara& unit)
{
    int n = 0;
    for (const ACQSKILL_TABLE* lpTable : {&unit.m_vecAcqSkill, &unit.m_vecReserve})
        for (const VECTOR_CLASS<cAcqSkill>& list : *lpTable)
            for (const cAcqSkill& entry : list)
                if (entry.m_nSkill != 0)
                    ++n;
    return n;
}

// Display length of the longest of the nine parameter names, at least 1.
int ParamNameWidth()
{
    int n = 1;
    for (int i = 0; i < CHARA_PARAM_NUM; ++i)
        n = std::max(n, MeasureString(ParamName(i)));
    return n;
}

std::string PaddedParamName(int i, int nWidth)
{
    std::string str = ParamName(i);
    // A width of 6 and a name of length 2 give four spaces. The lower bound of 0 keeps a longer
    // name from turning a negative count into a huge size_t.
    str.append(static_cast<size_t>(std::max(0, nWidth - MeasureString(str))), ' ');
    return str;
}

// The rate of the stage in play, or of a stage cleared before.
int StageRate(int nRate, int nRateCleared)
{
    const cMapScene* lpMap = GetMapScene();
    // Without a map scene the battle counts as one on a stage not cleared before.
    return lpMap && lpMap->m_bClearedBefore ? nRateCleared : nRate;
}

}  // namespace

void RegenerateAfterBattle(cBattleChara& chara, int nLand)
{
    // A fallen chara must leave here, because the lower bound of 1 HP below would otherwise raise
    // it again.
    if (chara.m_nClass == 0 || IsFallen(chara))
        return;
    const cLand* lpLand = IsIndexPastEnd(nLand, LandTable.size()) ? nullptr : &LandTable[static_cast<size_t>(nLand)];
    const bool bAuto = System.m_nBattleMode == 1;
    for (int i : {PARAM_HP, PARAM_SP}) {
        cParam& param = chara.m_Param[i];
        const int nMax = param.m_nValue;
        // Summed in 64 bits, so that many entries or large percentages cannot overflow before the
        // clamp.
        long long nSum = 0;
        for (const VECTOR_CLASS<cAcqSkill>& list : chara.m_vecAcqSkill)
            for (const cAcqSkill& entry : list) {
                const cSkill* lpSkill = FindSkill(entry.m_nSkillList, entry.m_nSkill);
                if (!lpSkill || entry.m_nSkill == 0)
                    continue;
                // Effect A comes from each learned skill whose kind lies in the equipment range,
                // without a look at m_bEquip. Effect B needs automatic mode and m_bEquip, and one
                // entry can give both.
                if (lpSkill->m_nKind >= SKILL_KIND_PHYSICAL_WEAPON && lpSkill->m_nKind <= SKILL_KIND_ARMOUR)
                    nSum += ScaledValue(nMax, lpSkill->m_anSubEffectA[i], lpSkill->m_bSubAPercent);
                if (bAuto && entry.m_bEquip)
                    nSum += ScaledValue(nMax, lpSkill->m_anSubEffectB[i], lpSkill->m_bSubBPercent);
            }
        if (lpLand)
            nSum += ScaledValue(nMax, lpLand->m_anParam[i], lpLand->m_bPercent);
        const long long nLow = i == PARAM_HP ? 1 : 0;
        // With 150 of 200 HP, a sum of +80 stops at 200 and a sum of -300 stops at 1, while SP may
        // fall to 0. The upper bound is never below the lower one, even for a maximum of 0, since
        // std::clamp requires ordered bounds.
        param.m_nCurrent = static_cast<int32_t>(std::clamp(param.m_nCurrent + nSum, nLow, std::max<long long>(nLow, nMax)));
    }
}

void cBattleScene::BuildResults(cBattleMsgList* lpList)
{
    lpList->Clear();
    RegenerateAfterBattle(m_CharaA, m_nLand);
    RegenerateAfterBattle(m_CharaB, m_nLand);
    std::string strText;
    if (BattleSetup.m_bTraining) {
        BuildTrainingResults(lpList);
    } else {
        // The ally is tested first: if both have fallen, only its text appears and the enemy is
        // not marked in m_vecEnemyMet.
        if (IsFallen(m_CharaA)) {
            lpList->m_vecText.push_back(FormatString(strText, "%s%s", m_CharaA.m_szName.c_str(),
                                                     Word(WORD_ALLY_FELL).c_str()));
        } else if (IsFallen(m_CharaB)) {
            lpList->m_vecText.push_back(FormatString(strText, "%s%s", m_CharaB.m_szName.c_str(),
                                                     Word(WORD_ENEMY_DEFEATED).c_str()));
            if (m_CharaB.m_lpChara) {
                VECTOR_CLASS<int32_t>& met = CurrentParty().m_vecEnemyMet;
                const int nNo = m_CharaB.m_lpChara->m_nNo;
                if (!IsIndexPastEnd(nNo, met.size()))
                    met[static_cast<size_t>(nNo)] = 1;
            }
        }
        // A standing ally gets here even if the enemy stands as well. Experience is then worked
        // out without the defeat, and there is no reward.
        if (!IsFallen(m_CharaA) && m_CharaA.m_lpChara)
            BuildAllyResults(lpList);
    }
    lpList->m_nCurrent = 0;
}

void cBattleScene::BuildTrainingResults(cBattleMsgList* lpList)
{
    const bool bAFell = IsFallen(m_CharaA);
    const bool bBFell = IsFallen(m_CharaB);
    if (!bAFell && !bBFell)
        return;
    // If both have fallen, chara A counts as the winner.
    const cBattleChara& winner = bBFell ? m_CharaA : m_CharaB;
    std::string strText;
    // With no number of wins set, the winner is only named: no win is counted and m_bTrainingEnd
    // stays as it is.
    if (BattleSetup.m_nWinsNeeded == 0) {
        lpList->m_vecText.push_back(FormatString(strText, "%s%s", winner.m_szName.c_str(), Word(WORD_WINNER).c_str()));
        return;
    }
    // A reference into BattleSetup, so the count outlives this scene. With 3 wins needed and a
    // score of 2 to 1, a win of A makes it 3 - 1 and ends the training.
    int& nWins = bBFell ? BattleSetup.m_nWinsA : BattleSetup.m_nWinsB;
    ++nWins;
    if (nWins >= BattleSetup.m_nWinsNeeded) {
        m_bTrainingEnd = 1;
        FormatString(strText, "%d - %d %s%s", BattleSetup.m_nWinsA, BattleSetup.m_nWinsB, winner.m_szName.c_str(),
                     Word(WORD_WINNER).c_str());
    } else {
        FormatString(strText, "%s %d%s", winner.m_szName.c_str(), nWins, Word(WORD_WINS).c_str());
    }
    lpList->m_vecText.push_back(strText);
}

void cBattleScene::BuildAllyResults(cBattleMsgList* lpList)
{
    // The unit itself, not the battle's copy: experience and levels go straight into it.
    cChara& unit = *m_CharaA.m_lpChara;
    const bool bBFell = IsFallen(m_CharaB);
    const cChara* lpEnemy = m_CharaB.m_lpChara;
    std::string strText;
    std::string strLine;
    int e = CalcExp(unit, lpEnemy ? lpEnemy->m_nLevel : 0, bBFell ? 1 : 0, lpEnemy ? lpEnemy->m_bFixedExp : 0,
                    lpEnemy ? lpEnemy->m_nFixedExp : 0);
    // A negative result becomes 0, so a battle never takes experience away.
    e = std::max(ScalePercent(e, StageRate(Stage.m_nExpRate, Stage.m_nExpRateCleared)), 0);
    if (unit.m_nLevel != unit.m_nLvCap && e > 0) {
        unit.m_nExp += e;
        FormatString(strText, "%s + %d", ParamName(PARAM_INFO_EXP).c_str(), e);
    }
    if (bBFell && lpEnemy) {
        const int r = ScalePercent(lpEnemy->m_nMoney, StageRate(Stage.m_nMoneyRate, Stage.m_nMoneyRateCleared));
        if (r > 0) {
            CurrentParty().AddPartyValue(lpEnemy->m_nMoneyVal, r);
            const std::string strName = IsIndexPastEnd(lpEnemy->m_nMoneyVal, Database.m_vecPtVal.size())
                                            ? std::string()
                                            : Database.m_vecPtVal[static_cast<size_t>(lpEnemy->m_nMoneyVal)].m_szName;
            strText += FormatString(strLine, "\n%s + %d", strName.c_str(), r);
        }
    }
    if (!strText.empty())
        lpList->m_vecText.push_back(strText);

    // UpdateLevel changes the unit in place, so a copy is kept to work out the levels and
    // parameter points gained.
    const cChara before = unit;
    const int nSkillsBefore = CountLearnedSkills(unit);
    unit.UpdateLevel(0);
    const int n = unit.m_nLevel - before.m_nLevel;
    // Without a new level the list ends with the experience and reward text, and the battle
    // chara's HP and SP need no change.
    if (n <= 0)
        return;
    FormatString(strText, "%s + %d", ParamName(PARAM_INFO_LEVEL).c_str(), n);
    const int nWidth = ParamNameWidth();
    for (int i = 0; i < CHARA_PARAM_NUM; ++i) {
        if (IsIndexPastEnd(i, System.m_vecParamInfo.size()) || !System.m_vecParamInfo[static_cast<size_t>(i)].m_bShow)
            continue;
        strText += "\n";
        strText += PaddedParamName(i, nWidth);
        strText += FormatString(strLine, " + %d", unit.m_Param[i].m_nValue - before.m_Param[i].m_nValue);
    }
    if (CountLearnedSkills(unit) > nSkillsBefore)
        strText += FormatString(strLine, "\n%s", Word(WORD_NEW_SKILL).c_str());
    lpList->m_vecText.push_back(strText);
    CurrentParty().AddOptionalValue(n);
    // The rise goes to the battle chara: the write-back to the unit that
    // follows takes HP and SP from it.
    for (int i : {PARAM_HP, PARAM_SP}) {
        cParam& param = m_CharaA.m_Param[i];
        const int nNewMax = unit.m_Param[i].m_nValue;
        const long long nLow = i == PARAM_HP ? 1 : 0;
        // Current points rise by as much as the maximum: 30 of 100 HP with a new maximum of 112
        // become 42 of 112.
        const long long nRaised =
            static_cast<long long>(param.m_nCurrent) + (nNewMax - before.m_Param[i].m_nValue);
        param.m_nCurrent = static_cast<int32_t>(std::clamp(nRaised, nLow, std::max<long long>(nLow, nNewMax)));
        param.m_nValue = nNewMax;
    }
}
