// The computation record of one battle action (cBattleCalc): the forecast per skill kind (hit, critical, value, compatibility type, attribute) and the changes an executed skill makes to parameters.
#pragma once

#include <cstdint>

class cBattleChara;
class cSkill;

// Action kinds of a battle.
enum BATTLE_ACT_KIND
{
    BATTLE_ACT_ATTACK = 0,  // normal attack
    BATTLE_ACT_SKILL = 1,   // skill command
    BATTLE_ACT_QUICK = 2,   // quick command
    BATTLE_ACT_STOCK = 3,   // stock command
    BATTLE_ACT_NONE = 4,
};

constexpr int BATTLE_SKILL_KINDS = 7;  // kinds 0..6 act; weapons and armour never do

class cBattleCalc
{
public:
    typedef void (cBattleCalc::*CALC_HANDLER)(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);

    cBattleChara* m_lpCharaA = nullptr;   // ally side
    cBattleChara* m_lpCharaB = nullptr;   // enemy side
    cBattleChara* m_lpActor = nullptr;
    cBattleChara* m_lpTarget = nullptr;   // the actor's opponent
    int32_t m_nLand = 0;
    int32_t m_nActKind = 0;               // BATTLE_ACT_KIND
    int32_t m_nQuickMenu = 0;             // not used by the computation
    int32_t m_nSkillList = 0;
    int32_t m_nSkill = 0;
    int32_t m_nReserved1 = 0;
    int32_t m_nReserved2 = 0;
    cBattleChara* m_lpAffected = nullptr; // A, B or nobody (time and land skills)
    int32_t m_nHit = 0;
    int32_t m_nCritical = 0;
    int32_t m_nValue = 0;                 // positive damage, negative healing
    int32_t m_nCompatType = 0;
    int32_t m_nAttribute = 0;
    CALC_HANDLER m_Handler[BATTLE_SKILL_KINDS] = {};

    cBattleCalc() { InitHandlers(); }

    void InitHandlers();
    // Stores the action and computes its forecast (Compute's result).
    int Setup(cBattleChara* lpA, cBattleChara* lpB, cBattleChara* lpActor, cBattleChara* lpTarget, int nLand,
              int nActKind, int nQuickMenu, int nSkillList, int nSkill, int nIgnored, int nReserved);
    // The forecast of the stored action; 1.
    int Compute();

    void CalcNormalAttack(cBattleChara* lpActor, cBattleChara* lpTarget);
    void CalcSkill(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);

    // Forecast handlers by skill kind.
    void CalcPhysical(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);
    void CalcMagic(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);
    void CalcMagicValue(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);
    void CalcFixed(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);
    void CalcNoDamage(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget);

    // Damage and healing as the target takes them on this battle's land.
    int ApplyDamageModifiers(const cBattleChara& target, int nValue, int nAttribute) const;
    int ApplyHealModifiers(const cBattleChara& target, int nValue, int nAttribute) const;
    int ScaleSubEffect(const cBattleChara& target, int nParam, int nChange) const;

    // Sub-effect A of the skill on SP to agility of the target.
    void ApplySubEffects(const cSkill& skill, cBattleChara* lpTarget);
    // One parameter change, shown by the battle scene while it exists.
    void ApplyParamChange(cBattleChara* lpTarget, int nParam, int nChange, int nBound);

private:
    // Hit, critical and value of an attack skill on nAttack against nDefence.
    void CalcAttack(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget, int nBaseHit, int nAttack,
                    int nDefence);
    // Hit, critical, value and the modifiers of a heal or support skill.
    void CalcValue(cBattleChara* lpActor, const cSkill& skill, cBattleChara* lpTarget, int nValue);
};

// The side an action of the actor lands on (0 A, 1 B, 2 time, 3 land).
int GetTargetSide(const cBattleChara& actor, int nActKind, int nSkillList, int nSkill);

// The battle scene's display of parameter changes while a battle runs;
// null otherwise.
typedef void (*PARAM_CHANGE_SINK)(cBattleChara* lpTarget, int nParam, int nChange);
extern PARAM_CHANGE_SINK ParamChangeSink;
