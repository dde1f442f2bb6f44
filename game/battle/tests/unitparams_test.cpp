// The game's unit rules: parameter recomputation with its clamping order, compatibility from weapons, main skill, weapon queries, recovery and stage flags.
#include "game/battle/UnitParams.h"

#include "game/battle/SkillEntry.h"
#include "game/playtest/PlayWorld.h"
#include "model/UnitRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace unitparams_test {

namespace {

// Checks the rules that turn a unit's slots into battle figures: current parameters, compatibility
// type, main skill, weapon totals, recovery and stage flags. A test edits the global skill, class
// and system tables, makes a unit, fills its slots with Give and then calls the rule. Slot edits
// take effect in the derived fields once RecalcParams has run; SetMainSkill brings the
// compatibility type up to date itself. System.m_nBattleMode decides much of the outcome: it
// starts as manual, where main skill marks are ignored, and 1 makes it automatic.
class UnitParamsTest : public PlayWorld
{
protected:
    // A list holds its skills in order of kind, shifted by one, so the index of a skill is its
    // kind plus 1.
    static constexpr int WEAPON = SKILL_KIND_PHYSICAL_WEAPON + 1;  // skill 8 of a list
    static constexpr int MAGIC_WEAPON = SKILL_KIND_MAGIC_WEAPON + 1;
    static constexpr int ARMOUR = SKILL_KIND_ARMOUR + 1;
    static constexpr int STRIKE = SKILL_KIND_PHYSICAL + 1;
    static constexpr int SPELL = SKILL_KIND_MAGIC + 1;

    void SetUp() override
    {
        // The base set-up comes first, because the loops clear values in the skill lists it
        // provides.
        PlayWorld::SetUp();
        // No sub-effects unless a test sets them.
        for (cSkillList& list : SkillListTable)
            for (cSkill& skill : list.m_vecSkill)
                for (int k = 0; k < cChara::PARAM_NUM; ++k)
                    skill.m_anSubEffectA[k] = skill.m_anSubEffectB[k] = 0;
    }

    // The percent flag belongs to the whole skill and not to one parameter. Calling this twice for
    // one skill leaves the flag of the last call in force for both values.
    static void SetSubA(int nList, int nSkill, int k, int nValue, int bPercent = 0)
    {
        SkillAt(nList, nSkill).m_anSubEffectA[k] = nValue;
        SkillAt(nList, nSkill).m_bSubAPercent = bPercent;
    }
};

// ---------------------------------------------------------------------------
// Recomputation: every addition clamps before the next one
// ---------------------------------------------------------------------------

struct RecalcCase
{
    const char* szName;
    int nBase;    // attack's own value
    int nMax;     // attack's maximum
    int nWeaponEffect;   // sword-list weapon (skill 8): attack += effect
    int nWeaponSubA;     // its own sub-effect A on attack
    int nArmourSubA;     // sword-list armour (skill 10) sub-effect A on attack
    int bPercent;        // both sub-effects in percent
    bool bArmourFirst;   // the armour sits in the slot before the weapon
    int nExpected;
};

void PrintTo(const RecalcCase& c, std::ostream* os) { *os << c.szName; }

// Tests the order of additions: a bound is applied after each one, so the same equipment can give
// different results in different slots.
class RecalcTable : public UnitParamsTest, public testing::WithParamInterface<RecalcCase> {};

TEST_P(RecalcTable, ClampsAfterEveryAddition)
{
    const RecalcCase& c = GetParam();
    System.m_vecParamInfo.At(PARAM_ATTACK).m_nMax = c.nMax;
    SkillAt(LIST_SWORD, WEAPON).m_nEffectValue = c.nWeaponEffect;
    SetSubA(LIST_SWORD, WEAPON, PARAM_ATTACK, c.nWeaponSubA, c.bPercent);
    SetSubA(LIST_SWORD, ARMOUR, PARAM_ATTACK, c.nArmourSubA, c.bPercent);
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    unit.m_Param[PARAM_ATTACK].m_nValue = c.nBase;
    // Give fills the slots in call order, and the recomputation walks them in that order.
    if (c.bArmourFirst) {
        Give(unit, LIST_SWORD, ARMOUR);
        Give(unit, LIST_SWORD, WEAPON);
    } else {
        Give(unit, LIST_SWORD, WEAPON);
        Give(unit, LIST_SWORD, ARMOUR);
    }
    RecalcParams(unit);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nCurrent, c.nExpected);
    // The own value stays as it was, so repeated recomputation starts from the same figure and
    // does not pile up effects.
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nValue, c.nBase);
}

// SubEffectBelowZeroThenWeapon: 3 - 5 stops at 0 and the weapon's 4 gives 4, where a clamp at the
// end alone would give 2. PercentRoundsUp: 10 % of 15 is 1.5, rounded to 2, so 17.
// NegativePercentRoundsAwayFromZero: -1.5 becomes -2, so 13.
INSTANTIATE_TEST_SUITE_P(Cases, RecalcTable, testing::Values(
    RecalcCase{"WeaponAddsItsEffect", 10, 999, 5, 0, 0, 0, false, 15},
    RecalcCase{"WeaponPastTheMaximumStopsThere", 10, 20, 15, 0, 0, 0, false, 20},
    RecalcCase{"NegativeSubEffectStopsAtZero", 5, 999, 0, 0, -8, 0, false, 0},
    // 10 + 15 = 25 -> 20, then -8 = 12; the other way 10 - 8 = 2, + 15 = 17.
    RecalcCase{"WeaponThenArmourClampsInBetween", 10, 20, 15, 0, -8, 0, false, 12},
    RecalcCase{"ArmourThenWeaponNeverReachesTheBound", 10, 20, 15, 0, -8, 0, true, 17},
    // Within one weapon its effect comes before its own sub-effect.
    RecalcCase{"WeaponEffectBeforeItsSubEffect", 10, 20, 15, -8, 0, 0, false, 12},
    RecalcCase{"SubEffectBelowZeroThenWeapon", 3, 999, 4, 0, -5, 0, true, 4},
    // Percentages of the own value, rounded half away from zero: 10 % of 15 is 1.5.
    RecalcCase{"PercentRoundsUp", 15, 999, 0, 0, 10, 1, false, 17},
    RecalcCase{"NegativePercentRoundsAwayFromZero", 15, 999, 0, 0, -10, 1, false, 13}),
    [](const testing::TestParamInfo<RecalcCase>& info) { return info.param.szName; });

// The armour's +50 must not show in HP or SP. For HP the maximum also cuts the stored value, 150
// to 100, and the current 120 follows; SP lies within its range and keeps both numbers.
TEST_F(UnitParamsTest, HpAndSpAreOnlyKeptInsideTheirRange)
{
    SetSubA(LIST_SWORD, ARMOUR, PARAM_HP, 50);
    SetSubA(LIST_SWORD, ARMOUR, PARAM_SP, 50);
    System.m_vecParamInfo.At(PARAM_HP).m_nMax = 100;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    unit.m_Param[PARAM_HP].m_nValue = 150;
    unit.m_Param[PARAM_HP].m_nCurrent = 120;
    unit.m_Param[PARAM_SP].m_nValue = 20;
    unit.m_Param[PARAM_SP].m_nCurrent = 7;
    Give(unit, LIST_SWORD, ARMOUR);
    RecalcParams(unit);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nValue, 100);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nCurrent, 100);
    EXPECT_EQ(unit.m_Param[PARAM_SP].m_nValue, 20);
    EXPECT_EQ(unit.m_Param[PARAM_SP].m_nCurrent, 7);
}

TEST_F(UnitParamsTest, MagicWeaponRaisesMagicAndActionSkillsAddNothing)
{
    // The magic weapon's effect goes to magic, 10 + 6 = 16. The strike's 30 must stay out, so
    // attack remains 10.
    SkillAt(LIST_MAGIC, MAGIC_WEAPON).m_nEffectValue = 6;
    SetSubA(LIST_MAGIC, STRIKE, PARAM_ATTACK, 30);  // an action skill's sub-effect A does not apply
    cFriend unit = MakeAlly(CLASS_MAGE, "B");
    Give(unit, LIST_MAGIC, MAGIC_WEAPON);
    Give(unit, LIST_MAGIC, STRIKE);
    RecalcParams(unit);
    EXPECT_EQ(unit.m_Param[PARAM_MAGIC].m_nCurrent, 16);
    EXPECT_EQ(unit.m_Param[PARAM_ATTACK].m_nCurrent, 10);
}

TEST_F(UnitParamsTest, MainSkillBonusOnlyInAutomaticMode)
{
    SkillAt(LIST_SWORD, STRIKE).m_anSubEffectB[PARAM_AGILITY] = 4;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    const int nEntry = Give(unit, LIST_SWORD, STRIKE);
    // The mark is set by hand, so that the unit is the same in both modes and just the mode
    // changes the result.
    unit.m_vecAcqSkill.At(LIST_SWORD).At(nEntry).m_bEquip = 1;
    RecalcParams(unit);
    EXPECT_EQ(unit.m_Param[PARAM_AGILITY].m_nCurrent, 10);
    System.m_nBattleMode = 1;
    RecalcParams(unit);
    // In automatic mode the marked skill adds its sub-effect B: 10 + 4 = 14.
    EXPECT_EQ(unit.m_Param[PARAM_AGILITY].m_nCurrent, 14);
}

TEST_F(UnitParamsTest, InstalledRuleServesTheSharedUnitRules)
{
    SkillAt(LIST_SWORD, WEAPON).m_nCompatiType = 3;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    Give(unit, LIST_SWORD, WEAPON);
    // RecalcUnitParams is the shared entry and runs whichever rule is installed.
    // InstallUnitParamRules replaces that rule for the calls after it.
    RecalcUnitParams(unit);
    EXPECT_EQ(unit.m_nCompatiType, 0);  // the editor's rule knows no compatibility
    InstallUnitParamRules();
    RecalcUnitParams(unit);
    EXPECT_EQ(unit.m_nCompatiType, 3);
}

// ---------------------------------------------------------------------------
// Compatibility type
// ---------------------------------------------------------------------------

struct CompatiCase
{
    const char* szName;
    // Type 0 means untyped. The list may be empty, which stands for a unit without weapons.
    std::vector<int> types;  // one physical weapon per type, in slot order
    int nExpected;
};

void PrintTo(const CompatiCase& c, std::ostream* os) { *os << c.szName; }

// Weapons with a type must all agree for the unit to have one; untyped weapons have no say.
class CompatiTable : public UnitParamsTest, public testing::WithParamInterface<CompatiCase> {};

TEST_P(CompatiTable, WeaponsAgreeOrGiveNone)
{
    const CompatiCase& c = GetParam();
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    for (size_t i = 0; i < c.types.size(); ++i) {
        // Weapons of both lists, so that the walk goes over lists too.
        const int nList = static_cast<int>(i % 2);
        // The first two cases use the one weapon each list has. A third weapon needs a skill of
        // its own, since giving it another type would otherwise change the first one's too. The
        // copy is appended before its index is taken from the new size.
        if (i >= 2)
            SkillListTable.At(nList).m_vecSkill.push_back(SkillAt(nList, WEAPON));
        const int nSkill = i >= 2 ? static_cast<int>(SkillListTable.At(nList).m_vecSkill.size()) - 1 : WEAPON;
        // The copy still has the number of its source, so it gets its own index before Give uses
        // it.
        SkillAt(nList, nSkill).m_nNo = nSkill;
        SkillAt(nList, nSkill).m_nCompatiType = c.types[i];
        Give(unit, nList, nSkill);
    }
    // Asks for physical weapons directly; below, the same answer has to come out of the whole
    // recomputation.
    EXPECT_EQ(GetWeaponCompatiType(unit, 0), c.nExpected);
    RecalcParams(unit);  // manual mode: the normal attack's weapon kind (physical)
    EXPECT_EQ(unit.m_nCompatiType, c.nExpected);
}

// UntypedFirst shows that a leading 0 is not taken as the type to agree with. In LastDisagrees the
// third weapon goes to list 0 again, and 2 against 5 gives 0 wherever the untyped one stands.
INSTANTIATE_TEST_SUITE_P(Cases, CompatiTable, testing::Values(
    CompatiCase{"NoWeapon", {}, 0},
    CompatiCase{"OneTypeAndAnUntyped", {3, 0}, 3},
    CompatiCase{"UntypedFirst", {0, 3}, 3},
    CompatiCase{"TwoDifferentTypes", {3, 4}, 0},
    CompatiCase{"ThreeAgreeing", {2, 2, 2}, 2},
    CompatiCase{"LastDisagrees", {2, 0, 5}, 0}),
    [](const testing::TestParamInfo<CompatiCase>& info) { return info.param.szName; });

TEST_F(UnitParamsTest, AutomaticModeTakesTheMainSkillsType)
{
    System.m_nBattleMode = 1;
    SkillAt(LIST_SWORD, WEAPON).m_nCompatiType = 3;
    // Weapon and strike get different types, so the result tells which of them was asked.
    SkillAt(LIST_SWORD, STRIKE).m_nCompatiType = 2;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    Give(unit, LIST_SWORD, WEAPON);
    const int nStrike = Give(unit, LIST_SWORD, STRIKE);
    RecalcParams(unit);
    EXPECT_EQ(unit.m_nCompatiType, 0);  // no main skill yet
    ASSERT_EQ(SetMainSkill(unit, LIST_SWORD, nStrike), 1);
    // No RecalcParams stands in between: setting the main skill has already updated the type.
    EXPECT_EQ(unit.m_nCompatiType, 2);
    SkillAt(LIST_SWORD, STRIKE).m_bWeaponCompati = 1;  // follows the physical weapons
    // A change in the skill table does not reach the unit by itself, so the recomputation is
    // called again.
    RecalcParams(unit);
    EXPECT_EQ(unit.m_nCompatiType, 3);
}

TEST_F(UnitParamsTest, WeaponHitRateIsTheTruncatedAverageAndCriticalTheSum)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    // Without a weapon the average has no divisor, and the answer is 0.
    EXPECT_EQ(GetWeaponHitRate(unit, 0), 0);
    EXPECT_EQ(GetWeaponCritical(unit, 0), 0);
    SkillAt(LIST_SWORD, WEAPON).m_nHitRate = 80;
    SkillAt(LIST_SWORD, WEAPON).m_nCritical = 5;
    SkillAt(LIST_MAGIC, WEAPON).m_nHitRate = 75;
    SkillAt(LIST_MAGIC, WEAPON).m_nCritical = 7;
    Give(unit, LIST_SWORD, WEAPON);
    Give(unit, LIST_MAGIC, WEAPON);
    // The magic weapon is of the other kind, so it must not enter the physical average (80 + 75) /
    // 2 or the critical sum 5 + 7.
    Give(unit, LIST_MAGIC, MAGIC_WEAPON);
    EXPECT_EQ(GetWeaponHitRate(unit, 0), 77);  // 155 / 2
    EXPECT_EQ(GetWeaponCritical(unit, 0), 12);
    EXPECT_EQ(GetWeaponHitRate(unit, 1), SkillAt(LIST_MAGIC, MAGIC_WEAPON).m_nHitRate);
}

TEST_F(UnitParamsTest, PickWeaponEffectCopiesOneHeldWeaponsPresentation)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    // Filled with -1 so that the first call can show it leaves the structure alone when no weapon
    // is held.
    WEAPON_EFFECT effect{-1, -1, -1, -1, -1, 1, -1, -1, -1};
    EXPECT_EQ(PickWeaponEffect(unit, 0, &effect), 0);
    EXPECT_EQ(effect.nEffect, -1);
    // A reference into the skill table: the values are set on the skill itself, which the unit's
    // slot refers to.
    cSkill& sword = SkillAt(LIST_SWORD, WEAPON);
    sword.m_nEffectGraphic = 4;
    sword.m_nEffectAnim = 2;
    sword.m_sHue = 30;
    sword.m_byAlpha = 200;
    sword.m_nScale = 150;
    sword.m_nCharaAnim = 3;
    sword.m_nSound = 9;
    Give(unit, LIST_SWORD, WEAPON);
    // With a single physical weapon in hand there is just one that can be picked, so the result is
    // certain.
    ASSERT_EQ(PickWeaponEffect(unit, 0, &effect), 1);
    EXPECT_EQ(effect.nEffect, 4);
    EXPECT_EQ(effect.nEffectAnim, 2);
    EXPECT_EQ(effect.sHue, 30);
    EXPECT_EQ(effect.byAlpha, 200);
    EXPECT_EQ(effect.nScale, 150);
    EXPECT_EQ(effect.nCharaAnim, 3);
    EXPECT_EQ(effect.nSound, 9);
}

// ---------------------------------------------------------------------------
// Main skill
// ---------------------------------------------------------------------------

TEST_F(UnitParamsTest, SetMainSkillRefusesWhatCannotBeEquipped)
{
    System.m_nBattleMode = 1;
    // Taken out of the battle's skill command before the call, so that an otherwise ordinary
    // action skill is refused.
    SkillAt(LIST_SWORD, SPELL).m_bBattleSkill = 0;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    const int nStrike = Give(unit, LIST_SWORD, STRIKE);
    const int nWeapon = Give(unit, LIST_SWORD, WEAPON);
    const int nSpell = Give(unit, LIST_SWORD, SPELL);
    ASSERT_EQ(SetMainSkill(unit, LIST_SWORD, nStrike), 1);
    // Each row is one reason for refusal: nothing in the slot, a skill of the wrong kind, and a
    // skill the battle command does not offer.
    struct { const char* szWhy; int nList; int nEntry; } refused[] = {
        {"empty entry", LIST_MAGIC, 0},
        {"equipment", LIST_SWORD, nWeapon},
        {"not usable in the battle's skill command", LIST_SWORD, nSpell},
    };
    for (const auto& r : refused) {
        // A refusal returns 0 and must leave the earlier main skill marked, which the position
        // read below confirms.
        EXPECT_EQ(SetMainSkill(unit, r.nList, r.nEntry), 0) << r.szWhy;
        int nList = 0, nEntry = 0;
        GetMainSkillPos(unit, &nList, &nEntry);
        EXPECT_EQ(nList, LIST_SWORD) << r.szWhy;
        EXPECT_EQ(nEntry, nStrike) << r.szWhy;
    }
    // List -1 means no main skill. This succeeds with 1, whatever the entry number, and afterwards
    // the pointer is null and both positions are -1.
    EXPECT_EQ(SetMainSkill(unit, -1, 5), 1);
    EXPECT_EQ(GetMainSkill(unit), nullptr);
    EXPECT_EQ(GetMainSkillList(unit), -1);
    EXPECT_EQ(GetMainSkillIndex(unit), -1);
}

TEST_F(UnitParamsTest, SettingAMainSkillMovesTheOnlyMark)
{
    System.m_nBattleMode = 1;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    Give(unit, LIST_SWORD, STRIKE);
    const int nSpell = Give(unit, LIST_MAGIC, SPELL);
    // A mark in another list, set by hand. SetMainSkill has to clear it, or two entries would be
    // marked at once.
    unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_bEquip = 1;
    ASSERT_EQ(SetMainSkill(unit, LIST_MAGIC, nSpell), 1);
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_bEquip, 0);
    // Comparing addresses shows that the answer points into the unit's own slots and is not a
    // copy, so it depends on the unit staying alive.
    EXPECT_EQ(GetMainSkill(unit), &unit.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell));
}

TEST_F(UnitParamsTest, ManualModeReportsEntryZeroOfListZero)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    unit.m_vecAcqSkill.At(LIST_MAGIC).At(1).m_bEquip = 1;  // marks mean nothing in manual mode
    // Starting from -5 shows that both outputs are written and not just left alone.
    int nList = -5, nEntry = -5;
    GetMainSkillPos(unit, &nList, &nEntry);
    EXPECT_EQ(nList, 0);
    EXPECT_EQ(nEntry, 0);
    // The unit holds no skill here, yet the pointer is not null. In manual mode a non-null answer
    // does not mean that a skill is there.
    EXPECT_EQ(GetMainSkill(unit), &unit.m_vecAcqSkill.At(0).At(0));
}

TEST_F(UnitParamsTest, FindLearnedSkillAnswersZeroForASkillNotHeld)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    Give(unit, LIST_SWORD, STRIKE);
    Give(unit, LIST_SWORD, SPELL);
    EXPECT_EQ(FindLearnedSkill(unit, LIST_SWORD, SPELL), 1);
    // Entry 0 holds the strike, and 0 is also the answer for a skill not held. A caller that must
    // tell the two apart has to check the entry itself.
    EXPECT_EQ(FindLearnedSkill(unit, LIST_SWORD, WEAPON), 0);
    EXPECT_EQ(CountLearnedSkills(unit), 2);
}

TEST_F(UnitParamsTest, EquipNormalAttackTakesTheClassesAttackUnlessItHasNone)
{
    System.m_nBattleMode = 1;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    // The spell goes in first, so the strike is not at entry 0 and a result of 0 would be noticed.
    Give(unit, LIST_SWORD, SPELL);
    const int nStrike = Give(unit, LIST_SWORD, STRIKE);
    ASSERT_EQ(EquipNormalAttack(unit), 1);
    EXPECT_EQ(GetMainSkillIndex(unit), nStrike);
    ClassTable.At(CLASS_FIGHTER).m_bNoAttack = 1;
    // The strike is still the main skill from above. It is cleared first, so that the null pointer
    // at the end shows nothing new was equipped.
    SetMainSkill(unit, -1, -1);
    EXPECT_EQ(EquipNormalAttack(unit), 0);
    EXPECT_EQ(GetMainSkill(unit), nullptr);
}

TEST_F(UnitParamsTest, AttacksByModeSpAndBattleAi)
{
    cEnemy enemy = MakeEnemy(CLASS_FIGHTER, "E");
    // Manual mode: the normal attack of kind 0 always counts.
    enemy.m_Param[PARAM_SP].m_nCurrent = 0;
    // In manual mode the attack counts even with 0 SP, because the normal attack need not be
    // learned or paid for.
    EXPECT_EQ(HasPhysicalAttack(enemy), 1);
    EXPECT_EQ(HasMagicAttack(enemy), 0);
    // Automatic mode: the learned attack must be payable (cost 1 SP).
    System.m_nBattleMode = 1;
    Give(enemy, LIST_SWORD, STRIKE);
    EXPECT_EQ(HasPhysicalAttack(enemy), 0);
    // One SP is exactly the cost, and having just enough is enough.
    enemy.m_Param[PARAM_SP].m_nCurrent = 1;
    EXPECT_EQ(HasPhysicalAttack(enemy), 1);
    // A battle-AI skill rule of kind 1 at its recorded entry.
    const int nSpell = Give(enemy, LIST_MAGIC, SPELL);
    cBattleAI rule;
    rule.m_nAction = BATTLEAI_ACTION_SKILL;
    rule.m_nSkillList = LIST_MAGIC;
    rule.m_nSkill = SPELL;
    // The rule records the slot that holds its skill. Set-up is not run here, so the test enters
    // it itself.
    rule.m_nSlot = nSpell;
    enemy.m_vecBattleAI.push_back(rule);
    EXPECT_EQ(HasMagicAttack(enemy), 1);
    // With no uses left in that slot the rule can no longer be carried out, so the enemy has no
    // magic attack.
    enemy.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell).m_nUses = 0;
    EXPECT_EQ(HasMagicAttack(enemy), 0);
}

TEST_F(UnitParamsTest, EnemyRefreshTakesTheFirstUsableRuleElseTheNormalAttack)
{
    System.m_nBattleMode = 1;
    cEnemy enemy = MakeEnemy(CLASS_FIGHTER, "E");
    const int nStrike = Give(enemy, LIST_SWORD, STRIKE);
    const int nSpell = Give(enemy, LIST_MAGIC, SPELL);
    cBattleAI rule;
    rule.m_nAction = BATTLEAI_ACTION_SKILL;
    rule.m_nSkillList = LIST_MAGIC;
    rule.m_nSkill = SPELL;
    // Points the rule at the learned spell; its remaining uses are then read from that slot.
    rule.m_nSlot = nSpell;
    enemy.m_vecBattleAI.push_back(rule);
    RefreshMainSkill(enemy);
    EXPECT_EQ(GetMainSkill(enemy), &enemy.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell));
    enemy.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell).m_nUses = 0;  // used up
    RefreshMainSkill(enemy);
    // The rule still stands in the list, but its skill is used up, so the class's normal attack
    // takes over.
    EXPECT_EQ(GetMainSkill(enemy), &enemy.m_vecAcqSkill.At(LIST_SWORD).At(nStrike));
}

// Two skill rules the enemy can use: the first in its list is the main skill.
TEST_F(UnitParamsTest, EnemyRefreshTakesTheFirstOfSeveralUsableRules)
{
    System.m_nBattleMode = 1;
    cEnemy enemy = MakeEnemy(CLASS_FIGHTER, "E");
    const int nStrike = Give(enemy, LIST_SWORD, STRIKE);
    const int nSpell = Give(enemy, LIST_MAGIC, SPELL);
    // Builds a skill rule with its slot already recorded, as no set-up runs here to find it.
    auto rule = [](int nList, int nSkill, int nSlot) {
        cBattleAI entry;
        entry.m_nAction = BATTLEAI_ACTION_SKILL;
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
        entry.m_nSlot = nSlot;
        return entry;
    };
    // The magic rule comes first although the strike was learned first, so the order of the rules
    // and not of learning decides. The strike is also the normal attack, so getting the spell
    // rules out the fallback.
    enemy.m_vecBattleAI = {rule(LIST_MAGIC, SPELL, nSpell), rule(LIST_SWORD, STRIKE, nStrike)};
    RefreshMainSkill(enemy);
    EXPECT_EQ(GetMainSkill(enemy), &enemy.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell));
}

// The spell costs 2 SP. With exactly 2 the refresh keeps it; with 1 it can no longer be paid and
// the normal attack replaces it.
TEST_F(UnitParamsTest, AllyRefreshFallsBackWhenTheMainSkillCannotBePaid)
{
    System.m_nBattleMode = 1;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "A");
    const int nStrike = Give(ally, LIST_SWORD, STRIKE);
    const int nSpell = Give(ally, LIST_SWORD, SPELL);  // costs 2 SP
    ASSERT_EQ(SetMainSkill(ally, LIST_SWORD, nSpell), 1);
    ally.m_Param[PARAM_SP].m_nCurrent = 2;
    RefreshMainSkill(ally);
    EXPECT_EQ(GetMainSkillIndex(ally), nSpell);
    ally.m_Param[PARAM_SP].m_nCurrent = 1;
    RefreshMainSkill(ally);
    EXPECT_EQ(GetMainSkillIndex(ally), nStrike);
}

// ---------------------------------------------------------------------------
// Skill windows, recovery and flags
// ---------------------------------------------------------------------------

TEST_F(UnitParamsTest, SkillWindowPositionKeepsAUsableRememberedEntry)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    Give(unit, LIST_MAGIC, STRIKE);
    const int nSpell = Give(unit, LIST_MAGIC, SPELL);  // skill 2: quick flag 0
    // Skill command and quick command remember their positions separately. Both are set to the
    // same spell, so that the scene alone makes the difference.
    unit.m_nBattleSkillList = LIST_MAGIC;
    unit.m_nBattleSkillEntry = nSpell;
    unit.m_nQuickSkillList = LIST_MAGIC;
    unit.m_nQuickSkillEntry = nSpell;
    int nList = -1, nEntry = -1;
    EXPECT_EQ(GetSkillWindowPos(unit, SKILL_SCENE_BATTLE_SKILL, &nList, &nEntry), 1);
    EXPECT_EQ(nList, LIST_MAGIC);
    EXPECT_EQ(nEntry, nSpell);
    // Not usable in the quick command: the first shown list, entry 0.
    EXPECT_EQ(GetSkillWindowPos(unit, SKILL_SCENE_BATTLE_QUICK, &nList, &nEntry), 1);
    EXPECT_EQ(nList, 0);
    EXPECT_EQ(nEntry, 0);
    // A list not shown in the scene: the next shown one from list 0.
    ListAt(LIST_MAGIC).m_vecScene.At(SKILL_SCENE_BATTLE_SKILL) = 0;
    ListAt(LIST_SWORD).m_vecScene.At(SKILL_SCENE_BATTLE_SKILL) = 0;
    // An answer of 0 means that no list is shown in this scene.
    EXPECT_EQ(GetSkillWindowPos(unit, SKILL_SCENE_BATTLE_SKILL, &nList, &nEntry), 0);
}

TEST_F(UnitParamsTest, FullRecoverRestoresUsesOnlyInListsThatRestoreThem)
{
    cFriend unit = MakeAlly(CLASS_MAGE, "B");
    unit.m_Param[PARAM_HP].m_nCurrent = 3;
    unit.m_Param[PARAM_SP].m_nCurrent = 0;
    const int nSpell = Give(unit, LIST_MAGIC, SPELL);
    unit.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell).m_nUses = 1;
    ListAt(LIST_SWORD).m_bRestoreUses = 0;
    // The strike is limited to 4 uses before it is given and then set to 2, so a restore would
    // show as a change.
    SkillAt(LIST_SWORD, STRIKE).m_nResourceType = 1;
    SkillAt(LIST_SWORD, STRIKE).m_nUseLimit = 4;
    const int nStrike = Give(unit, LIST_SWORD, STRIKE);
    unit.m_vecAcqSkill.At(LIST_SWORD).At(nStrike).m_nUses = 2;
    EXPECT_EQ(FullRecover(unit), 1);
    EXPECT_EQ(unit.m_Param[PARAM_HP].m_nCurrent, unit.m_Param[PARAM_HP].m_nValue);
    EXPECT_EQ(unit.m_Param[PARAM_SP].m_nCurrent, unit.m_Param[PARAM_SP].m_nValue);
    // The magic list restores its uses, so the spell goes from 1 back to 5, while the sword list's
    // strike stays at 2.
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_MAGIC).At(nSpell).m_nUses, 5);
    EXPECT_EQ(unit.m_vecAcqSkill.At(LIST_SWORD).At(nStrike).m_nUses, 2);
}

TEST_F(UnitParamsTest, StageAndWorldMapResets)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    unit.m_bPlaced = unit.m_bForcedPlace = unit.m_bActed = unit.m_bDefeated = 1;
    // A unit that is placed but defeated does not count as on the map.
    EXPECT_EQ(IsOnMap(unit), 0);
    unit.m_bDefeated = 0;
    EXPECT_EQ(IsOnMap(unit), 1);
    unit.m_bDefeated = 1;
    ResetForWorldMap(unit);
    EXPECT_EQ(unit.m_bPlaced + unit.m_bForcedPlace + unit.m_bActed, 0);
    // Without the revive setting, returning to the world map clears the other three flags and
    // leaves the defeat in place.
    EXPECT_EQ(unit.m_bDefeated, 1);
    System.m_bReviveAfterClear = 1;
    ResetForWorldMap(unit);
    EXPECT_EQ(unit.m_bDefeated, 0);
    unit.m_bPlaced = unit.m_bDefeated = 1;
    ResetForStage(unit);
    EXPECT_EQ(unit.m_bPlaced + unit.m_bDefeated, 0);
}

TEST_F(UnitParamsTest, StageStartDropsAMainSkillTheUnitCannotPay)
{
    System.m_nBattleMode = 1;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    const int nStrike = Give(unit, LIST_SWORD, STRIKE);
    const int nSpell = Give(unit, LIST_SWORD, SPELL);
    ASSERT_EQ(SetMainSkill(unit, LIST_SWORD, nSpell), 1);
    // With 0 SP the spell cannot be paid, and the stage start makes the normal attack the main
    // skill, as RefreshMainSkill does.
    unit.m_Param[PARAM_SP].m_nCurrent = 0;
    ResetForStage(unit);
    EXPECT_EQ(GetMainSkillIndex(unit), nStrike);
}

}  // namespace

}  // namespace unitparams_test
