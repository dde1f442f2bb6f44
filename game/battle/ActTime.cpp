// The action timeline's speed ratio, pruning and the simple mode's action counts.
#include "game/battle/ActTime.h"

#include <algorithm>

#include "model/System.h"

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
    if (nOwn + nOther == 0)
        return 100;
    return static_cast<int>(static_cast<double>(nOwn) / static_cast<double>(nOwn + nOther) * 200.0);
}

void PruneTimeline(ACTTIME_LIST& vTimeline, int nTime, int bRemoveCurrent)
{
    if (bRemoveCurrent) {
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
