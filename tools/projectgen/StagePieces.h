// Pieces the generator's stages are built from: a movement rule and an enemy placed with its rules.
#pragma once

#include <cstdint>
#include <utility>

#include "model/MoveAI.h"
#include "model/Stage.h"

inline cMoveAI Rule(int32_t nArea, int32_t nTarget, int32_t nAction, int32_t nDestination = 0)
{
    cMoveAI rule;
    rule.m_nArea = nArea;
    rule.m_nTarget = nTarget;
    rule.m_nAction = nAction;
    rule.m_nDestination = nDestination;
    return rule;
}

// A condition description as the editor's end-condition dialog leaves a new
// one: its chara ID box starts at 1 and OK stores what it shows.
inline cEndCond& AddEndCond(VECTOR_CLASS<cEndCond>& list, const char* szText, int32_t nTarget)
{
    cEndCond& cond = list.emplace_back();
    cond.m_szText = szText;
    cond.m_nTarget = nTarget;
    cond.m_nCharaId = 1;
    return cond;
}

// An enemy of the stage's enemy group nGroup with the id nId.
inline void PutEnemy(cStage& stage, int32_t nEnemy, int x, int y, int32_t nGroup, int32_t nId,
                     VECTOR_CLASS<cMoveAI> vRules)
{
    cPutEnemy& put = stage.m_vecPutEnemy.emplace_back();
    put.m_nEnemy = nEnemy;
    put.m_nX = x;
    put.m_nY = y;
    put.m_bGroup = 1;
    put.m_nGroup = nGroup;
    put.m_bId = 1;
    put.m_nId = nId;
    put.m_vecMoveAI = std::move(vRules);
}
