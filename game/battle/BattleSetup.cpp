// The battle hand-over record and the choice of a battle's land.
#include "game/battle/BattleSetup.h"

#include <cstdlib>

// Holds the one record that passes fighters, land and roles to the battle scene. The four public
// training forms fill it through SetTraining, which ends in PickLand; the scene calls PickLand
// again between training battles to change the attacker and the land.
cBattleSetup BattleSetup;

int cBattleSetup::PickLand(int bAttackerIsA)
{
    m_bAttackerIsA = bAttackerIsA;
    int r = m_nLandNo;
    if (m_bTraining) {
        const unsigned nCount = static_cast<unsigned>(m_lpLands->size());
        // The fixed position is only read, so 0 draws anew on each call. With 5 entries, rand() %
        // 4 + 1 gives 1 to 4; the test for a short list also prevents a division by zero.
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

// Keeps the land list by pointer, so it must outlive the training. PickLand comes last because it
// reads the flag, list and position stored here.
int cBattleSetup::SetTraining(cChara* lpUnitA, cChara* lpUnitB, cEnemy* lpEnemyA, cEnemy* lpEnemyB,
                              VECTOR_CLASS<int32_t>* lpLands, int nLandNo, int nWinsNeeded, int bAttackerIsA)
{
    m_bTraining = 1;
    m_lpUnitA = lpUnitA;
    m_lpUnitB = lpUnitB;
    m_lpEnemyA = lpEnemyA;
    m_lpEnemyB = lpEnemyB;
    m_lpLands = lpLands;
    m_nLandNo = nLandNo;
    m_nWinsNeeded = nWinsNeeded;
    m_nWinsA = 0;
    m_nWinsB = 0;
    return PickLand(bAttackerIsA);
}

int cBattleSetup::SetTrainingUnitUnit(cChara* lpUnitA, cChara* lpUnitB, VECTOR_CLASS<int32_t>* lpLands, int nLandNo,
                                      int nWinsNeeded, int bAttackerIsA)
{
    return SetTraining(lpUnitA, lpUnitB, nullptr, nullptr, lpLands, nLandNo, nWinsNeeded, bAttackerIsA);
}

int cBattleSetup::SetTrainingUnitEnemy(cChara* lpUnitA, cEnemy* lpEnemyB, VECTOR_CLASS<int32_t>* lpLands,
                                       int nLandNo, int nWinsNeeded, int bAttackerIsA)
{
    return SetTraining(lpUnitA, nullptr, nullptr, lpEnemyB, lpLands, nLandNo, nWinsNeeded, bAttackerIsA);
}

int cBattleSetup::SetTrainingEnemyUnit(cEnemy* lpEnemyA, cChara* lpUnitB, VECTOR_CLASS<int32_t>* lpLands,
                                       int nLandNo, int nWinsNeeded, int bAttackerIsA)
{
    return SetTraining(nullptr, lpUnitB, lpEnemyA, nullptr, lpLands, nLandNo, nWinsNeeded, bAttackerIsA);
}

int cBattleSetup::SetTrainingEnemyEnemy(cEnemy* lpEnemyA, cEnemy* lpEnemyB, VECTOR_CLASS<int32_t>* lpLands,
                                        int nLandNo, int nWinsNeeded, int bAttackerIsA)
{
    return SetTraining(nullptr, nullptr, lpEnemyA, lpEnemyB, lpLands, nLandNo, nWinsNeeded, bAttackerIsA);
}
