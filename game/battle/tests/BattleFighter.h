// Battle test set-up: a fighter of one side with plain parameters, and plain attribute tables.
#pragma once

#include "game/battle/BattleChara.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"

// Three attributes (0 is "none"), every class and terrain at 100 % for each.
inline void SetPlainAttributes()
{
    System.m_vecElem.resize(3);
    for (cClass& cls : ClassTable)
        cls.m_vecElemRate.assign(3, 100);
    for (cLand& land : LandTable)
        land.m_vecElemRate.assign(3, 100);
}

// Side nSide (its enemy flag the same), class nClass, HP 30 of 30, SP 10 of
// 20, every other parameter 10; one empty learned entry per skill list.
inline void ShapeFighter(cBattleChara& chara, int nSide, int nClass)
{
    chara.m_nSide = nSide;
    chara.m_bEnemy = nSide;
    chara.m_nClass = nClass;
    for (int i = 0; i < CHARA_PARAM_NUM; ++i) {
        chara.m_Param[i].m_nValue = 10;
        chara.m_Param[i].m_nCurrent = 10;
    }
    chara.m_Param[PARAM_HP].m_nValue = 30;
    chara.m_Param[PARAM_HP].m_nCurrent = 30;
    chara.m_Param[PARAM_SP].m_nValue = 20;
    chara.m_vecAcqSkill.assign(SkillListTable.size(), VECTOR_CLASS<cAcqSkill>(1));
}
