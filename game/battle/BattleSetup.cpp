// The battle hand-over record and the choice of a battle's land.
#include "game/battle/BattleSetup.h"

#include <cstdlib>

cBattleSetup BattleSetup;

int cBattleSetup::PickLand(int bAttackerIsA)
{
    m_bAttackerIsA = bAttackerIsA;
    int r = m_nLandNo;
    if (m_bTraining) {
        const unsigned nCount = static_cast<unsigned>(m_lpLands->size());
        if (r != 0)
            r = m_lpLands->At(r);
        else if (nCount <= 1)
            r = 0;  // nothing to draw from but the marker
        else
            r = m_lpLands->At(static_cast<int>(static_cast<unsigned>(rand()) % (nCount - 1) + 1));
    }
    m_nLand = r;
    return r;
}
