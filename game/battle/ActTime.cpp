// The action timeline's speed ratio, pruning and the simple mode's action counts.
#include "game/battle/ActTime.h"

#include <algorithm>

#include <climits>

#include "foundation/Log.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/UnitRules.h"

// Plans the ticks on which two sides act and edits those plans as slots are used. PlanTimeline
// either lays out fixed action counts or fills a gauge per tick at the rate SpeedRatio gives, with
// one slot for each 1000 gathered. ConsumeSlot pays 1000 and marks a slot used; PruneTimeline
// keeps used slots as the record and drops the rest before a time-mode plan. ShiftTimeline moves
// the current tick along that record and cuts what was used from there on.
int SpeedRatio(int nAgility, int nOtherAgility, int bAttacker)
{
    const int nOwnRole = bAttacker ? 0 : 1;
    const double dBase = System.m_nAgiBase;
    const long long nOwn =
        static_cast<long long>((nAgility + dBase) * System.m_anAgiRate[nOwnRole] / 100.0);
    const long long nOther =
        static_cast<long long>((nOtherAgility + dBase) * System.m_anAgiRate[1 - nOwnRole] / 100.0);
    if (nOwn > 0 && nOther <= 0)
        return 200;
    if (nOwn <= 0 && nOther > 0)
        return 0;
    // Reached with a zero sum just when both values are 0; an even share avoids dividing by it.
    if (nOwn + nOther == 0)
        return 100;
    // A share of 200: 150 against 50 gives 150, and the other side gets 50.
    return static_cast<int>(static_cast<double>(nOwn) / static_cast<double>(nOwn + nOther) * 200.0);
}

void PruneTimeline(ACTTIME_LIST& vTimeline, int nTime, int bRemoveCurrent)
{
    if (bRemoveCurrent) {
        // Searches from the back and removes one slot, since a side can have used several on the
        // same tick.
        for (int i = static_cast<int>(vTimeline.size()) - 1; i >= 0; --i) {
            if (vTimeline[i].m_bUsed && vTimeline[i].m_nTick == nTime) {
                vTimeline.erase(vTimeline.begin() + i);
                break;
            }
        }
    }
    vTimeline.erase(std::remove_if(vTimeline.begin(), vTimeline.end(),
                                   [](const cActTimeInfo& slot) { return !slot.m_bUsed; }),
                    vTimeline.end());
}

void CalcSimpleActionCounts(int nAttackerAgility, int nDefenderAgility, int* lpAttacker, int* lpDefender)
{
    // Widened first so that the difference of two ints cannot overflow. With 10 per action, a lead
    // of 25 grants the faster side 2 more, and the slower side keeps its base count.
    const long long d = static_cast<long long>(nAttackerAgility) - nDefenderAgility;
    long long nA = System.m_anBaseActCount[0];
    long long nD = System.m_anBaseActCount[1];
    // A per-action difference of 0 would divide by zero: it grants nothing.
    if (d > 0 && System.m_anAgiDiffPerAct[0] != 0)
        nA += d / System.m_anAgiDiffPerAct[0];
    if (d < 0 && System.m_anAgiDiffPerAct[1] != 0)
        nD += -d / System.m_anAgiDiffPerAct[1];
    *lpAttacker = static_cast<int>(std::min<long long>(nA, System.m_anMaxActCount[0]));
    *lpDefender = static_cast<int>(std::min<long long>(nD, System.m_anMaxActCount[1]));
}

namespace {

void AddSlot(ACTTIME_LIST& vTimeline, int nTick)
{
    cActTimeInfo slot;
    slot.m_nTick = nTick;
    vTimeline.push_back(slot);
}

int AddGauge(int nGauge, int nRatio)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(nGauge) + nRatio, 0, INT_MAX));
}

// Works on copies of both gauges, so planning leaves nActionValue alone. The attacker goes first
// because the defender's pass reads its finished list.
void PlanTimeMode(TIMELINE_CHARA& attacker, TIMELINE_CHARA& defender, int nStart, int* lpTotal, int nLand,
                  int bRemoveCurrent)
{
    int nTotal = System.m_nBattleTime;
    const cLand& land = LandTable.At(nLand);
    if (land.m_nSpecial == LAND_SPECIAL_BATTLE_TIME)
        nTotal = ScalePercent(nTotal, land.m_nSpecialValue);
    *lpTotal = nTotal;
    // Each side takes the rate of its place here, not of its attacker flag:
    // the charas of a forecast carry no such flag.
    const int nRatioA = SpeedRatio(attacker.nAgility, defender.nAgility, 1);
    const int nRatioD = SpeedRatio(defender.nAgility, attacker.nAgility, 0);
    ACTTIME_LIST& vA = *attacker.lpTimeline;
    ACTTIME_LIST& vD = *defender.lpTimeline;
    PruneTimeline(vA, nStart, bRemoveCurrent);
    PruneTimeline(vD, nStart, bRemoveCurrent);

    int g = attacker.nActionValue;
    for (int i = nStart; i < nTotal; ++i) {
        // The start tick gains nothing and just spends what is stored: from 900 at ratio 150, the
        // next tick reaches 1050, adds a slot and keeps 50.
        if (i != nStart)
            g = AddGauge(g, nRatioA);
        if (g >= 1000) {
            // A gauge of 2300 gives two slots on the same tick and carries 300 on.
            for (int n = g / 1000; n > 0; --n)
                AddSlot(vA, i);
            g %= 1000;
        }
    }

    int h = defender.nActionValue;
    for (int i = nStart; i < nTotal; ++i) {
        // Holds back the gain through the attacker's first tick: with that at 3, the defender
        // gains from tick 4. A gauge already at 1000 still gets its slots at nStart.
        const bool bWaits = System.m_bDefenderWaits && !attacker.bActed && (vA.empty() || vA[0].m_nTick >= i);
        if (i != nStart && !bWaits)
            h = AddGauge(h, nRatioD);
        if (h < 1000)
            continue;
        for (int n = h / 1000; n > 0; --n) {
            // The attacker keeps its ticks; one ordered pass moves past them.
            int t = i;
            // Relies on ascending ticks in vA: with slots at 5 and 6, a defender due at 5 lands on
            // 7.
            for (const cActTimeInfo& slot : vA)
                if (slot.m_nTick == t)
                    ++t;
            // A slot pushed past the end is dropped, yet its 1000 is still taken from h.
            if (t < nTotal)
                AddSlot(vD, t);
        }
        h %= 1000;
    }
}

void PlanSimpleMode(TIMELINE_CHARA& attacker, TIMELINE_CHARA& defender, int nStart, int* lpTotal)
{
    // Simple mode is planned once, at the start; later calls leave the lists and the total as they
    // are.
    if (nStart > 0)
        return;
    int nA = 0, nD = 0;
    CalcSimpleActionCounts(attacker.nAgility, defender.nAgility, &nA, &nD);
    ACTTIME_LIST& vA = *attacker.lpTimeline;
    ACTTIME_LIST& vD = *defender.lpTimeline;
    if (System.m_nActOrderType == 0) {
        int m = 1;
        // Sides alternate until one runs out: counts 3 and 1 put the attacker on 1, 3, 4 and the
        // defender on 2.
        for (int i = 1; i <= 1000; ++i) {
            if (nA >= i)
                AddSlot(vA, m++);
            if (nD >= i)
                AddSlot(vD, m++);
        }
    } else {
        // Here the attacker takes all its actions first: counts 3 and 1 give it 1 to 3 and the
        // defender 4, for a total of 5.
        for (int i = 1; i <= nA; ++i)
            AddSlot(vA, i);
        for (int i = 1; i <= nD; ++i)
            AddSlot(vD, nA + i);
    }
    *lpTotal = nA + nD + 1;
}

}  // namespace

void PlanTimeline(TIMELINE_CHARA& attacker, TIMELINE_CHARA& defender, int nStart, int* lpTotal, int nLand,
                  int bRemoveCurrent)
{
    if (System.m_nTurnMode == 1)
        PlanSimpleMode(attacker, defender, nStart, lpTotal);
    else
        PlanTimeMode(attacker, defender, nStart, lpTotal, nLand, bRemoveCurrent);
}

int ShiftTimeline(const ACTTIME_LIST& vActor, ACTTIME_LIST& vAttacker, ACTTIME_LIST& vDefender, int* lpTick,
                  int nTotal, int nAmount)
{
    // Finds the actor's last used slot at the current tick; without one, the tick and both lists
    // stay unchanged.
    int n = static_cast<int>(vActor.size()) - 1;
    while (n >= 0 && !(vActor[n].m_bUsed && vActor[n].m_nTick == *lpTick))
        --n;
    if (n < 0) {
        ECMSP("時間操作失敗！");
        return 0;
    }
    // From 5 in a list of 2, 5, 9, an amount of 1 leads to 9 and -1 to 2; -2 falls before the
    // first slot and gives 0, while 2 runs past the last and gives nTotal.
    const long long k = std::clamp<long long>(static_cast<long long>(n) + nAmount, -1, INT_MAX);
    int nTick;
    if (k == -1)
        nTick = 0;
    else if (k >= static_cast<long long>(vActor.size()))
        nTick = nTotal;
    else
        nTick = vActor[static_cast<int>(k)].m_nTick;
    *lpTick = nTick;
    // nTick is already copied out, so vActor may itself be one of the lists cut here. Unused slots
    // stay.
    for (ACTTIME_LIST* lpList : {&vAttacker, &vDefender})
        lpList->erase(std::remove_if(lpList->begin(), lpList->end(),
                                     [nTick](const cActTimeInfo& slot) { return slot.m_bUsed && slot.m_nTick >= nTick; }),
                      lpList->end());
    return 1;
}

// Returns 1 once 1000 is paid, even if no unused slot matches; lpActed is set just on a match.
int ConsumeSlot(int* lpActionValue, ACTTIME_LIST& vTimeline, int nTick, int* lpActed)
{
    if (*lpActionValue < 1000)
        return 0;
    *lpActionValue -= 1000;
    for (cActTimeInfo& slot : vTimeline) {
        if (!slot.m_bUsed && slot.m_nTick == nTick) {
            slot.m_bUsed = 1;
            *lpActed = 1;
            // One payment uses one slot, so a second slot on the same tick needs its own call.
            break;
        }
    }
    return 1;
}
