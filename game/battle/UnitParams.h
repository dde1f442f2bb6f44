// The game's rules of a unit: effective parameters from held skills, attack compatibility, main skill, weapon queries, full recovery and the stage flags.
#pragma once

#include <cstdint>

#include "model/Chara.h"

// Recomputes the unit's effective parameters: battle parameters from their
// own values plus held equipment (weapons add to attack or magic, every
// equipment its sub-effect A), in automatic battle mode also the main skill's
// sub-effect B; each single addition is clamped into [0, the maximum]. Then
// the attack compatibility type: the main skill's (or its weapons') in
// automatic mode, the weapons' of the class's normal attack in manual mode.
void RecalcParams(cChara& unit);
// Makes RecalcParams the recalculation of every shared unit rule.
void InstallUnitParamRules();

// m_bPlaced set and m_bDefeated clear.
int IsOnMap(const cChara& unit);
// Learned entries (all lists) that hold a skill.
int CountLearnedSkills(const cChara& unit);
// Position of the first learned entry of the list that holds the skill; 0
// when none does (so the first entry of the list).
int FindLearnedSkill(const cChara& unit, int nList, int nSkill);

// The main skill's list and entry: the first marked entry in automatic
// battle mode (-1 and -1 when none is marked), 0 and 0 in manual mode.
// Either output may be null.
void FindMainSkillPos(const ACQSKILL_TABLE& table, int* lpList, int* lpEntry);
void GetMainSkillPos(const cChara& unit, int* lpList, int* lpEntry);
int GetMainSkillList(const cChara& unit);
int GetMainSkillIndex(const cChara& unit);
// The main skill's entry, null when there is none.
cAcqSkill* GetMainSkill(cChara& unit);
const cAcqSkill* GetMainSkill(const cChara& unit);
// Makes the entry the main skill (-1 for either clears every mark): 0 and
// nothing changed for a skill that may not be equipped; else 1 after the
// parameters are recomputed.
int SetMainSkill(cChara& unit, int nList, int nEntry);
// The class's normal attack as the main skill; 0 when the class has none.
int EquipNormalAttack(cChara& unit);
// Whether the unit can attack physically (kind 0) or magically (kind 1)
// with its normal attack or, for an enemy, one of its battle-AI skills.
int HasPhysicalAttack(const cChara& unit);
int HasMagicAttack(const cChara& unit);

// Over the held magic (bMagic) or physical weapons: the average hit rate,
// the summed critical rate, the one compatibility type they agree on.
int GetWeaponHitRate(const cChara& unit, int bMagic);
int GetWeaponCritical(const cChara& unit, int bMagic);
int GetWeaponCompatiType(const cChara& unit, int bMagic);
// The same over a learned-skill table (a battle chara's copy).
int GetWeaponHitRate(const ACQSKILL_TABLE& table, int bMagic);
int GetWeaponCritical(const ACQSKILL_TABLE& table, int bMagic);
int GetWeaponCompatiType(const ACQSKILL_TABLE& table, int bMagic);
// Over a learned-skill table: the one attribute other than 0 that the held
// weapons of the kind agree on (0 when they disagree or have none), and the
// summed attribute values of held armour of attribute nAttribute.
int GetWeaponAttribute(const ACQSKILL_TABLE& table, int bMagic);
int GetArmourAttributeValue(const ACQSKILL_TABLE& table, int nAttribute);

// The presentation of a skill whose effect follows the weapon.
struct WEAPON_EFFECT
{
    int32_t nEffect;
    int32_t nEffectAnim;
    int16_t sHue;
    int16_t sSaturation;
    int16_t sBrightness;
    uint8_t byAlpha;
    int32_t nScale;
    int32_t nCharaAnim;
    int32_t nSound;
};
// One held weapon of the kind, drawn with rand(): 1 with its presentation
// in *lpOut; 0 and *lpOut untouched when the unit holds none.
int PickWeaponEffect(const cChara& unit, int bMagic, WEAPON_EFFECT* lpOut);

// The list and entry the skill window of scene nScene (6 the map's skill
// command, 8 the battle's skill command, 9 its quick command) opens on: the
// remembered ones while that list shows there and that skill may be used
// there, else entry 0 of the next shown list.
int GetSkillWindowPos(const cChara& unit, int nScene, int* lpList, int* lpEntry);

// HP and SP full; uses restored in the lists that restore them.
int FullRecover(cChara& unit);
void ClearMapFlags(cChara& unit);
// After a stage: map flags cleared, full recovery, the fallen revived when
// the system says so.
void ResetForWorldMap(cChara& unit);
// At a stage's start: map and fallen flags cleared; in automatic mode a main
// skill the unit cannot pay for gives way to the normal attack.
void ResetForStage(cChara& unit);

// The main skill before an action (automatic battle mode): an ally falls back
// to its normal attack when its main skill cannot be paid; an enemy takes the
// first battle-AI skill it can use, else its normal attack. Dispatches on the
// unit's kind.
void RefreshMainSkill(cChara& unit);
void RefreshMainSkill_Friend(cFriend& unit);
void RefreshMainSkill_Enemy(cEnemy& unit);
