// How a battle chara's action is chosen when the program drives it (battle AI, main skill), the usability tests the command lists share with it, the target cursor and the forecast window.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "foundation/Log.h"
#include "foundation/Sjis.h"
#include "game/battle/BattlePanels.h"
#include "game/battle/BattleScene.h"
#include "game/battle/SkillEntry.h"
#include "game/core/DD.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Side of a character cell in pixels. The forecast window uses it for the width of a column and
// for the height of a line.
constexpr int ROW = 16;
constexpr uint32_t FORECAST_COLOUR = 0xFFFAFAFA;
constexpr int SCREEN_CENTRE_X = 320;

// Read from the settings at each call. While it holds, ChooseAIRule drops attack rules, and
// ChooseAction skips the rules altogether and looks at the main skill.
bool IsAutoMode()
{
    return System.m_nBattleMode == 1;
}

// Weapons and armour sit in the same skill tables as skills that can be used, so ChooseAIRule
// needs this test to refuse a rule that names one.
bool IsEquipmentKind(int nKind)
{
    return nKind == SKILL_KIND_PHYSICAL_WEAPON || nKind == SKILL_KIND_MAGIC_WEAPON || nKind == SKILL_KIND_ARMOUR;
}

// A learned entry by position, null outside the chara's table.
cAcqSkill* LearnedEntry(cBattleChara& chara, int nList, int nEntry)
{
    // The outer index has to pass first, because the second check reads the size of the list it
    // selects. The result points into the chara's own table and is borrowed: it must not be kept
    // across a change to that table.
    if (IsIndexPastEnd(nList, chara.m_vecAcqSkill.size()))
        return nullptr;
    VECTOR_CLASS<cAcqSkill>& entries = chara.m_vecAcqSkill[static_cast<size_t>(nList)];
    return IsIndexPastEnd(nEntry, entries.size()) ? nullptr : &entries[static_cast<size_t>(nEntry)];
}

// A share of a whole in percent; a whole of 0 gives 0 rather than an
// infinite or undefined value.
double PercentOf(double dPart, double dWhole)
{
    return dWhole == 0.0 ? 0.0 : dPart * 100.0 / dWhole;
}

// Converting a double outside the int range is undefined in C++, so both ends are cut off before
// the cast. Inside the range the fraction is dropped toward zero.
int32_t TruncToInt(double v)
{
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Counts the timeline slots whose used flag is still 0, which the AI reads as the turns the chara
// has left.
int OpenSlots(const cBattleChara& chara)
{
    return static_cast<int>(std::count_if(chara.m_vecActTime.begin(), chara.m_vecActTime.end(),
                                          [](const cActTimeInfo& slot) { return slot.m_bUsed == 0; }));
}

}  // namespace

// ---------------------------------------------------------------------------
// Battle AI
// ---------------------------------------------------------------------------

int cBattleScene::CheckAIConditions(cBattleChara* lpChara, const VECTOR_CLASS<cBattleAICond>& vecCond,
                                    cBattleChara* lpOpponent)
{
    // The conditions are joined by "and": the first one that fails ends the check with 0. A rule
    // with no conditions therefore holds.
    for (const cBattleAICond& cond : vecCond) {
        cBattleChara* lpSubject = cond.m_nSubject == BATTLEAI_SUBJECT_SELF       ? lpChara
                                  : cond.m_nSubject == BATTLEAI_SUBJECT_OPPONENT ? lpOpponent
                                                                                 : nullptr;
        // The items up to this code are read from the subject. With no subject, for instance a
        // null opponent, such a condition is passed over and so counts as met. The time and land
        // branches read the scene alone.
        if (!lpSubject && cond.m_nParam >= 0 && cond.m_nParam <= BATTLEAI_ITEM_TURNS_LEFT)
            continue;
        // An item code that none of the branches takes is compared as 0.
        double v = 0.0;
        // Codes below PARAM_NUM index the parameter array directly; the special items are told
        // apart after them.
        if (cond.m_nParam >= 0 && cond.m_nParam < cBattleChara::PARAM_NUM) {
            const cParam& param = lpSubject->m_Param[cond.m_nParam];
            // In percent mode m_nValue is the whole. A current value of 25 out of 30 gives 83.33,
            // which is compared as 83 after truncation.
            v = cond.m_bPercent ? PercentOf(param.m_nCurrent, param.m_nValue) : param.m_nCurrent;
        } else if (cond.m_nParam == BATTLEAI_ITEM_CLASS) {
            v = lpSubject->m_nClass;
        } else if (cond.m_nParam == BATTLEAI_ITEM_LEVEL) {
            v = lpSubject->m_lpChara ? lpSubject->m_lpChara->m_nLevel : 0;
        } else if (cond.m_nParam == BATTLEAI_ITEM_TURN) {
            v = lpSubject->m_nTurn;
        } else if (cond.m_nParam == BATTLEAI_ITEM_TURNS_LEFT) {
            v = OpenSlots(*lpSubject);
        } else if (cond.m_nParam == BATTLEAI_ITEM_TIME) {
            v = cond.m_bPercent ? PercentOf(m_nTick, m_nTotalTicks) : m_nTick;
        } else if (cond.m_nParam == BATTLEAI_ITEM_LAND) {
            // Conditions number the lands from 1 while the scene counts from 0, so land index 0 is
            // compared as 1.
            v = m_nLand + 1;
        }
        if (!CompareByOperator(TruncToInt(v), cond.m_nValue, cond.m_nOperator))
            return 0;
    }
    return 1;
}

// Accepts every rule. ChooseAIRule asks it last, after the skill has proved usable, so an answer
// of 0 here would drop the rule from the lottery.
int cBattleScene::IsRuleApplicable(cBattleChara* /*lpChara*/, const cAcqSkill* /*lpEntry*/,
                                   cBattleChara* /*lpOpponent*/)
{
    return 1;
}

int cBattleScene::ChooseAIRule(cBattleChara* lpChara, cBattleChara* lpOpponent, int bQuick)
{
    // Cleared before anything can fail, so a return of 0 leaves no entry behind from an earlier
    // action. The other action members are written only on success, and the caller has to fill
    // them otherwise.
    m_lpAcqSkill = nullptr;
    if (!lpChara)
        return 0;
    // Holds pointers into the chara's rule list, which must stay unchanged until the draw is over.
    VECTOR_CLASS<const cBattleAI*> candidates;
    int nTop = 0;
    for (const cBattleAI& rule : lpChara->m_vecBattleAI) {
        if (rule.m_nAction < BATTLEAI_ACTION_ATTACK || rule.m_nAction > BATTLEAI_ACTION_QUICK)
            continue;
        // The quick pass looks at quick rules only and the ordinary pass at all the others, so a
        // quick rule can't win an ordinary turn.
        if ((rule.m_nAction == BATTLEAI_ACTION_QUICK) != (bQuick != 0))
            continue;
        if (!CheckAIConditions(lpChara, rule.m_vecCond, lpOpponent))
            continue;
        if (rule.m_nAction != BATTLEAI_ACTION_ATTACK) {
            const cSkill* lpSkill = FindSkill(rule.m_nSkillList, rule.m_nSkill);
            if (!lpSkill || IsEquipmentKind(lpSkill->m_nKind))
                continue;
            // A rule whose entry the chara does not hold has nothing to pay with.
            const cAcqSkill* lpHeld = LearnedEntry(*lpChara, rule.m_nSkillList, rule.m_nSlot);
            if (!lpHeld)
                continue;
            // Usability is tested on a temporary entry that joins the skill named by the rule with
            // the uses of the held slot. The chara's own entry is not touched.
            cAcqSkill entry;
            entry.m_nSkillList = rule.m_nSkillList;
            entry.m_nSkill = rule.m_nSkill;
            entry.m_nUses = lpHeld->m_nUses;
            // For a quick rule whose skill lacks the quick flag this is 0, and IsSkillUsable then
            // asks for the ordinary battle flag instead.
            const int q = rule.m_nAction == BATTLEAI_ACTION_QUICK
                              ? IsQuickSkill(BATTLEAI_ACTION_QUICK, rule.m_nSkillList, rule.m_nSkill)
                              : 0;
            if (!IsSkillUsable(lpChara, &entry, q) || !IsRuleApplicable(lpChara, &entry, lpOpponent))
                continue;
        }
        // Automatic mode fights with skills only.
        if (rule.m_nAction != BATTLEAI_ACTION_ATTACK || !IsAutoMode()) {
            candidates.push_back(&rule);
            // Only rules that passed every test raise the top level, so an unusable rule of high
            // priority doesn't block the lower ones. The level starts at 0, so rules with a
            // negative level are dropped below even when nothing else is left.
            nTop = std::max(nTop, rule.m_nPriorityLevel);
        }
    }
    std::erase_if(candidates, [nTop](const cBattleAI* lpRule) { return lpRule->m_nPriorityLevel != nTop; });

    // The total counts every value, so a negative one (only a damaged file
    // holds one) shrinks the lottery; it fills no slot itself.
    long long nSum = 0;
    for (const cBattleAI* lpRule : candidates)
        nSum += lpRule->m_nPriorityValue;
    // This also keeps the remainder below from dividing by 0, as when every candidate has the
    // value 0.
    if (candidates.empty() || nSum <= 0)
        return 0;
    // Weighted draw. With values 30, 50 and 20 the sum is 100; a draw of 45 is not below 30,
    // becomes 15, and 15 is below 50, so the second rule wins.
    long long nSlot = std::rand() % nSum;
    const cBattleAI* lpChosen = nullptr;
    // The draw is below nSum, and nSum is at most the sum of the positive weights, so the loop
    // always stops on a rule and lpChosen is set afterwards.
    for (const cBattleAI* lpRule : candidates) {
        const int nWeight = std::max(lpRule->m_nPriorityValue, 0);
        if (nSlot < nWeight) {
            lpChosen = lpRule;
            break;
        }
        nSlot -= nWeight;
    }

    m_nActKind = lpChosen->m_nAction;
    m_nSkillList = lpChosen->m_nSkillList;
    m_nSkill = lpChosen->m_nSkill;
    m_nReserved = 0;
    // The scene gets the chara's own entry here, not the temporary one used for the test. An
    // attack has no entry.
    m_lpAcqSkill = lpChosen->m_nAction == BATTLEAI_ACTION_ATTACK
                       ? nullptr
                       : LearnedEntry(*lpChara, lpChosen->m_nSkillList, lpChosen->m_nSlot);
    return 1;
}

void cBattleScene::ChooseAction(cBattleChara* lpChara, cBattleChara* lpOpponent)
{
    // What a player's stock command left behind never pays for this action.
    m_lpStock = nullptr;
    // Outside automatic mode the order is a quick rule, then an ordinary rule, then the plain
    // attack at the end. A null chara fails both rule passes and ends at the attack.
    if (!IsAutoMode()) {
        // The flag is set only when a quick rule was really chosen. A failed quick pass leaves the
        // chance open for a later call and goes on to the ordinary rules.
        if (lpChara && !lpChara->m_bQuickUsed && ChooseAIRule(lpChara, lpOpponent, 1)) {
            lpChara->m_bQuickUsed = 1;
            return;
        }
        if (ChooseAIRule(lpChara, lpOpponent, 0))
            return;
    } else if (lpChara) {
        cAcqSkill* lpMain = lpChara->GetMainSkill();
        // The main skill is tested as an ordinary battle skill, so a skill with only the quick
        // flag is refused here.
        if (lpMain && IsSkillUsable(lpChara, lpMain, 0)) {
            m_nActKind = BATTLE_ACT_SKILL;
            m_lpAcqSkill = lpMain;
            m_nSkillList = lpMain->m_nSkillList;
            m_nSkill = lpMain->m_nSkill;
            m_nReserved = 0;
            return;
        }
    }
    m_nSkill = 0;
    m_nReserved = 0;
    // Automatic mode knows no plain attack, so without a usable main skill the chara does nothing.
    m_nActKind = IsAutoMode() ? BATTLE_ACT_NONE : BATTLE_ACT_ATTACK;
}

// ---------------------------------------------------------------------------
// Usability
// ---------------------------------------------------------------------------

int cBattleScene::IsQuickSkill(int nAction, int nSkillList, int nSkill)
{
    // Only these two action codes can be quick; an attack or a stock action gives 0 without a
    // table lookup.
    if (nAction != BATTLE_ACT_SKILL && nAction != BATTLE_ACT_QUICK)
        return 0;
    const cSkill* lpSkill = FindSkill(nSkillList, nSkill);
    return lpSkill && lpSkill->m_bBattleQuick ? 1 : 0;
}

int cBattleScene::IsSkillUsable(cBattleChara* lpChara, const cAcqSkill* lpEntry, int bQuick)
{
    // The tests run from cheap to specific: both pointers, the skill's existence, the battle flag
    // for this kind of use, and last the entry itself against the chara's current SP. The skill
    // must be known to exist before its flags are read.
    if (!lpChara || !lpEntry)
        return 0;
    const cSkill* lpSkill = FindSkill(lpEntry->m_nSkillList, lpEntry->m_nSkill);
    if (!SkillExists(lpSkill))
        return 0;
    if (!(bQuick ? lpSkill->m_bBattleQuick : lpSkill->m_bBattleSkill))
        return 0;
    return cSkillEntry(*lpEntry).IsUsable(lpChara->m_Param[PARAM_SP].m_nCurrent);
}

int cBattleScene::IsStockUsable(cBattleChara* lpChara, const cHasSkill* lpEntry)
{
    if (!lpChara || !lpEntry)
        return 0;
    const cSkill* lpSkill = FindSkill(lpEntry->m_nSkillList, lpEntry->m_nSkill);
    // Unlike a learned skill, a stock entry is not measured against SP; it needs the stock flag
    // and a valid entry.
    if (!SkillExists(lpSkill) || !lpSkill->m_bBattleStock || !cSkillEntry(*lpEntry).IsValid())
        return 0;
    const cSkillList* lpList = FindSkillList(lpEntry->m_nSkillList);
    // Some lists also demand that the unit meets the skill's learning condition. A list that isn't
    // found adds no such demand.
    if (lpList && lpList->m_bStockAsLearn) {
        // Without a unit there is nobody to meet the learning condition.
        if (!lpChara->m_lpChara ||
            !lpChara->m_lpChara->SkillConditionMet(lpEntry->m_nSkillList, lpEntry->m_nSkill, 1))
            return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Target cursor and forecast window
// ---------------------------------------------------------------------------

int cBattleScene::PlaceTargetCursor(CURSOR_CLASS& cursor, cBattleChara* lpActor, int nActKind, int nSkillList,
                                    int nSkill, cBattleChara* lpOpponent)
{
    // Returns 0, with the draw position unwritten, when there is no actor, no chara on the target
    // side or an unknown side.
    if (!lpActor)
        return 0;
    CURSOR_ENTRY* lpEntry = cursor.GetCurrent();
    const int nSide = GetTargetSide(*lpActor, nActKind, nSkillList, nSkill);
    if (nSide == 0 || nSide == 1) {
        // The target is the actor itself when its own side is aimed at, otherwise the opponent,
        // which may be null.
        const cBattleChara* lpOn = lpActor->m_nSide == nSide ? lpActor : lpOpponent;
        if (!lpOn)
            return 0;
        // The cursor goes 16 pixels left of the chara's centre and 32 above its hit area, but not
        // nearer than 2 to the top of the screen: a top of 20 would give -12 and becomes 2.
        lpEntry->nDrawX = lpOn->CenterX() - 16;
        lpEntry->nDrawY = std::max(static_cast<int>(lpOn->m_rcHit.top) - 32, 2);
    } else if (nSide == 2) {
        lpEntry->nDrawX = BattlePos[BATTLE_POS_TIMELINE].nX + 234;
        lpEntry->nDrawY = BattlePos[BATTLE_POS_TIMELINE].nY - 32;
    } else if (nSide == 3) {
        // This is the screen centre of 320 less the same 16 pixels as above.
        lpEntry->nDrawX = 304;
        lpEntry->nDrawY = m_ptLandInfo.y - 32;
    } else {
        return 0;
    }
    return 1;
}

void cBattleScene::DrawForecastPanel()
{
    if (!System.m_bShowForecast)
        return;
    std::string strText;
    // The first line names the action: the text of the first battle command for an attack, the
    // skill's name for skill, quick and stock actions. It stays empty for other kinds, but its
    // line break is still added.
    if (m_nActKind == BATTLE_ACT_ATTACK) {
        if (!System.m_BattleCmd.empty())
            strText = System.m_BattleCmd[0].m_szText;
    } else if (m_nActKind >= BATTLE_ACT_SKILL && m_nActKind <= BATTLE_ACT_STOCK) {
        if (const cSkill* lpSkill = FindSkill(m_nSkillList, m_nSkill))
            strText = lpSkill->m_szName;
    }
    strText += "\n";
    std::string strLine;
    if (ShowsForecastItem(FORECAST_HIT))
        strText += FormatString(strLine, "%s %3d%%\n", ForecastItemWord(FORECAST_HIT), m_Calc.m_nHit);
    if (ShowsForecastItem(FORECAST_CRITICAL))
        strText += FormatString(strLine, "%s %3d%%\n", ForecastItemWord(FORECAST_CRITICAL),
                                std::max(m_Calc.m_nCritical, 0));
    if (ShowsForecastItem(FORECAST_VALUE) && m_Calc.m_lpAffected) {
        // Damage is positive and healing negative, while the window shows the change in HP. So 30
        // is printed as -30, and -30 as +30.
        if (m_Calc.m_nValue >= 0)
            strText += FormatString(strLine, "%s -%d", ForecastItemWord(FORECAST_VALUE), m_Calc.m_nValue);
        else
            strText += FormatString(strLine, "%s +%d", ForecastItemWord(FORECAST_VALUE), -m_Calc.m_nValue);
    }

    const int nLongest = MaxLineLength(strText.c_str());
    // Half of a 16-pixel column is 8, which centres the text. A longest line of 12 characters
    // gives x = 224 and a width of 192, ending at 416, as far from 320 as the left edge.
    const int x = SCREEN_CENTRE_X - 8 * nLongest;
    const int y = BattlePos[BATTLE_POS_FORECAST].nY;
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDDrawWindow(lpBack, x, y, ROW * nLongest, ROW * CountLines(strText), &FixedSurfaces[SD_WINDOW], 1,
                 FORECAST_COLOUR);
    Fonts[FONT_TEXT].Draw(lpBack, x, y, strText.c_str());
}
