// The one battle hand-over record: which units fight, on which land and who attacks, filled by the map or the training and read by the battle.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"

class cChara;
class cEnemy;

class cBattleSetup
{
public:
    int32_t m_bTraining = 0;              // a training battle of the preparation
    cChara* m_lpUnitA = nullptr;          // side A as a unit
    cChara* m_lpUnitB = nullptr;          // side B as a unit
    cEnemy* m_lpEnemyA = nullptr;         // side A as an enemy unit
    cEnemy* m_lpEnemyB = nullptr;         // side B as an enemy unit (a map battle's enemy)
    int32_t m_nLand = 0;                  // land of the battle
    int32_t m_nLandNo = 0;                // training: position in m_lpLands, 0 = random
    VECTOR_CLASS<int32_t>* m_lpLands = nullptr;  // training: land indices, entry 0 the random marker
    int32_t m_nWinsNeeded = 0;            // training: wins that end it (0: single battles)
    int32_t m_bAttackerIsA = 0;           // side A attacks
    int32_t m_nWinsA = 0;                 // training: battles won by side A
    int32_t m_nWinsB = 0;                 // training: battles won by side B

    // Stores who attacks and chooses the land of the next battle: the map's
    // land as set, or in training the list's entry m_nLandNo, a random entry
    // after the marker for 0 (land 0 when the list holds only the marker).
    int PickLand(int bAttackerIsA);

    // A training battle between the two named fighters (the other two
    // pointers cleared) on the land list, no wins yet; chooses the land as
    // PickLand does and returns it.
    int SetTrainingUnitUnit(cChara* lpUnitA, cChara* lpUnitB, VECTOR_CLASS<int32_t>* lpLands, int nLandNo,
                            int nWinsNeeded, int bAttackerIsA);
    int SetTrainingUnitEnemy(cChara* lpUnitA, cEnemy* lpEnemyB, VECTOR_CLASS<int32_t>* lpLands, int nLandNo,
                             int nWinsNeeded, int bAttackerIsA);
    int SetTrainingEnemyUnit(cEnemy* lpEnemyA, cChara* lpUnitB, VECTOR_CLASS<int32_t>* lpLands, int nLandNo,
                             int nWinsNeeded, int bAttackerIsA);
    int SetTrainingEnemyEnemy(cEnemy* lpEnemyA, cEnemy* lpEnemyB, VECTOR_CLASS<int32_t>* lpLands, int nLandNo,
                              int nWinsNeeded, int bAttackerIsA);

private:
    int SetTraining(cChara* lpUnitA, cChara* lpUnitB, cEnemy* lpEnemyA, cEnemy* lpEnemyB,
                    VECTOR_CLASS<int32_t>* lpLands, int nLandNo, int nWinsNeeded, int bAttackerIsA);
};

// The hand-over of the running program.
extern cBattleSetup BattleSetup;
