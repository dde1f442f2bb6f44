// A battle's working copy of a unit: reset and copy, filling from units and enemies, land effects, weapon-derived values, attribute rates, hits and heals, and the write-back to the unit.
#include "game/battle/BattleChara.h"

#include "game/battle/BattleSetup.h"
#include "game/battle/tests/BattleFighter.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/Scene.h"
#include "game/scenes/Party.h"
#include "model/UnitRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace battlechara_test {

namespace {

// Checks the life of a battle chara: filled from an ally or enemy, changed by land, hits and
// heals, then written back to the unit by RenewMapChara. The fixtures build on each other. This
// one swaps the global BattleSetup for a fresh one and silences sub-effects and damage spread; a
// second gives an ally two weapons; a third places the ally in the party roster so that the
// write-back has a real slot to change. A chara holds its own copy of the skill lists, so skills
// given to a unit after filling need another SetFromChara.
class BattleCharaTest : public GameUnitWorld
{
protected:
    // The skill at index kind + 1 of a list has that kind, so these constants work for the sword
    // list and the magic list alike.
    static constexpr int STRIKE = SKILL_KIND_PHYSICAL + 1;
    static constexpr int WEAPON = SKILL_KIND_PHYSICAL_WEAPON + 1;
    static constexpr int MAGIC_WEAPON = SKILL_KIND_MAGIC_WEAPON + 1;
    static constexpr int ARMOUR = SKILL_KIND_ARMOUR + 1;

    void SetUp() override
    {
        GameUnitWorld::SetUp();
        // BattleSetup is global. It is saved before being replaced, so that a unit pointer or the
        // training flag set by one test does not reach the next.
        m_savedSetup = BattleSetup;
        BattleSetup = cBattleSetup();
        // With both sets of sub-effects at 0, skills given to a unit leave its parameters at the
        // round numbers the tests expect.
        for (cSkillList& list : SkillListTable)
            for (cSkill& skill : list.m_vecSkill)
                for (int k = 0; k < cChara::PARAM_NUM; ++k)
                    skill.m_anSubEffectA[k] = skill.m_anSubEffectB[k] = 0;
        System.m_nDamageRateMin = 100;
        System.m_nDamageRateMax = 100;
        System.m_nDamageLimit = 999;
        SetPlainAttributes();
    }

    void TearDown() override
    {
        BattleSetup = m_savedSetup;
        GameUnitWorld::TearDown();
    }

    cBattleSetup m_savedSetup;
};

// ---------------------------------------------------------------------------
// Reset and copy
// ---------------------------------------------------------------------------

TEST_F(BattleCharaTest, ResetLeavesAGuardRateOf100AndTheIdleMotion)
{
    cBattleChara chara;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "アレン");
    // The chara is filled and then altered, so that Reset has something to clear; on a new object
    // the checks would prove little.
    chara.SetFromChara(&ally);
    chara.m_nGuardRate = 40;
    chara.m_bGuard = 1;
    chara.m_nTurn = 3;
    chara.m_Motion.Start(0, 1);

    chara.Reset();

    EXPECT_EQ(chara.m_lpChara, nullptr);
    EXPECT_EQ(chara.m_szName, "");
    // The guard rate is a percentage of the damage let through, so its neutral value is 100. Reset
    // to 0, it would wipe out all damage.
    EXPECT_EQ(chara.m_nGuardRate, 100);
    EXPECT_EQ(chara.m_bGuard, 0);
    EXPECT_EQ(chara.m_nTurn, 0);
    EXPECT_EQ(chara.m_nClass, 0);
    EXPECT_TRUE(chara.m_vecAcqSkill.empty());
    // Frame 0 held for the longest time with its lock, then back to the start.
    ASSERT_EQ(chara.m_Motion.m_vecAnim.size(), 1u);
    const ANIM_STEPS& steps = chara.m_Motion.m_vecAnim[0];
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].nValue, 0);
    EXPECT_EQ(steps[0].nDuration, INT_MAX);
    EXPECT_EQ(steps[0].bLock, 1);
    EXPECT_EQ(steps[1].nValue, ANIM_CODE_RESTART);
    // The lock refuses a start without force.
    EXPECT_EQ(chara.m_Motion.Start(0, 0), 0);
}

TEST_F(BattleCharaTest, CopyKeepsTheUnitPointerAndOwnsItsLists)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "アレン");
    Give(ally, LIST_SWORD, STRIKE);
    cBattleChara chara;
    chara.SetFromChara(&ally);
    // The members set from here on cover a list, a rectangle and a plain number, so a copy that
    // forgets one kind of member is caught.
    chara.m_vecActTime.push_back(cActTimeInfo());
    chara.m_rcHit = {1, 2, 3, 4};
    chara.m_dScale = 1.5;

    cBattleChara copy(chara);
    cBattleChara assigned;
    // Assigned to an existing object, so that the assignment operator is tested and not the copy
    // constructor a second time.
    assigned = chara;

    for (const cBattleChara* lpCopy : {&copy, &assigned}) {
        // The pointer is shared, not cloned: copies refer to the same unit, which has to outlive
        // them.
        EXPECT_EQ(lpCopy->m_lpChara, &ally);
        EXPECT_EQ(lpCopy->m_szName, "アレン");
        EXPECT_EQ(lpCopy->m_vecActTime.size(), 1u);
        EXPECT_EQ(lpCopy->m_rcHit.right, 3);
        EXPECT_EQ(lpCopy->m_dScale, 1.5);
        EXPECT_EQ(lpCopy->m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, STRIKE);
    }
    copy.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill = 0;
    // If the copies shared their lists, the 0 written just before would show up here.
    EXPECT_EQ(chara.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, STRIKE);
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------

TEST_F(BattleCharaTest, SetFromCharaRecomputesAndCopiesTheUnit)
{
    cFriend ally = MakeAlly(CLASS_FIGHTER, "アレン");
    ally.m_bLeader = 1;
    ally.m_nCompatiType = 0;
    // HP and SP are the two parameters whose current value survives the filling: 12 of 30 and 5 of
    // 20.
    ally.m_Param[PARAM_HP].m_nCurrent = 12;
    ally.m_Param[PARAM_SP].m_nCurrent = 5;
    ally.m_Param[PARAM_ATTACK].m_nCurrent = 77;  // recomputed from the value 10
    Give(ally, LIST_SWORD, STRIKE);

    cBattleChara chara;
    chara.SetFromChara(&ally);

    EXPECT_EQ(chara.m_lpChara, &ally);
    EXPECT_EQ(chara.m_szName, "アレン");
    EXPECT_EQ(chara.m_bEnemy, 0);
    // The unit's leader flag, set above, appears in battle as the marker.
    EXPECT_EQ(chara.m_bMarker, 1);
    EXPECT_EQ(chara.m_nClass, CLASS_FIGHTER);
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nValue, 30);
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, 12);
    EXPECT_EQ(chara.m_Param[PARAM_SP].m_nValue, 20);
    EXPECT_EQ(chara.m_Param[PARAM_SP].m_nCurrent, 5);
    // From attack onward the current value restarts from the parameter's value, so the 77 set
    // above is gone.
    for (int i = PARAM_ATTACK; i < CHARA_PARAM_NUM; ++i) {
        EXPECT_EQ(chara.m_Param[i].m_nValue, 10) << i;
        EXPECT_EQ(chara.m_Param[i].m_nCurrent, 10) << i;
    }
    EXPECT_EQ(chara.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, STRIKE);
    // Outside automatic mode an ally gets no rules, whatever skills it holds.
    EXPECT_TRUE(chara.m_vecBattleAI.empty());
}

TEST_F(BattleCharaTest, SetFromEnemyTakesTheValuesAsTheyStandAndItsBattleAI)
{
    cEnemy enemy = MakeEnemy(CLASS_FIGHTER, "ゴブリン");
    enemy.m_Param[PARAM_ATTACK].m_nCurrent = 17;
    enemy.m_vecBattleAI.resize(2);
    enemy.m_vecBattleAI[1].m_nAction = BATTLEAI_ACTION_SKILL;
    enemy.m_vecBattleAI[1].m_nSkill = STRIKE;

    cBattleChara chara;
    chara.SetFromEnemy(&enemy);

    EXPECT_EQ(chara.m_lpChara, &enemy);
    EXPECT_EQ(chara.m_bEnemy, 1);
    // For an enemy the current 17 also becomes the base value. Nothing is recomputed, in contrast
    // to an ally, whose 77 fell back to 10.
    EXPECT_EQ(chara.m_Param[PARAM_ATTACK].m_nValue, 17);
    EXPECT_EQ(chara.m_Param[PARAM_ATTACK].m_nCurrent, 17);
    ASSERT_EQ(chara.m_vecBattleAI.size(), 2u);
    EXPECT_EQ(chara.m_vecBattleAI[1].m_nSkill, STRIKE);
}

TEST_F(BattleCharaTest, AutomaticModeMakesTheMainSkillTheOneRule)
{
    System.m_nBattleMode = 1;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "アレン");
    // A weapon goes in first so that the striking skill is not at entry 0. A slot merely left at
    // its default would then not pass for the right one.
    Give(ally, LIST_SWORD, WEAPON);
    const int nEntry = Give(ally, LIST_SWORD, STRIKE);
    // This mark on the unit's entry is what makes it the main skill.
    ally.m_vecAcqSkill.At(LIST_SWORD).At(nEntry).m_bEquip = 1;

    cBattleChara chara;
    chara.SetFromChara(&ally);

    ASSERT_EQ(chara.m_vecBattleAI.size(), 1u);
    EXPECT_EQ(chara.m_vecBattleAI[0].m_nAction, BATTLEAI_ACTION_SKILL);
    EXPECT_EQ(chara.m_vecBattleAI[0].m_nSkillList, LIST_SWORD);
    EXPECT_EQ(chara.m_vecBattleAI[0].m_nSlot, nEntry);
    EXPECT_EQ(chara.m_vecBattleAI[0].m_nSkill, STRIKE);
    EXPECT_EQ(chara.GetMainSkillList(), LIST_SWORD);
    EXPECT_EQ(chara.GetMainSkillIndex(), nEntry);
    // The result points into the chara's own list, not the unit's, so it is valid no longer than
    // the chara and its list.
    EXPECT_EQ(chara.GetMainSkill(), &chara.m_vecAcqSkill.At(LIST_SWORD).At(nEntry));

    // Without a marked skill there is no main skill and no rule.
    ally.m_vecAcqSkill.At(LIST_SWORD).At(nEntry).m_bEquip = 0;
    cBattleChara bare;
    bare.SetFromChara(&ally);
    EXPECT_TRUE(bare.m_vecBattleAI.empty());
    EXPECT_EQ(bare.GetMainSkill(), nullptr);
}

// ---------------------------------------------------------------------------
// Land effects
// ---------------------------------------------------------------------------

TEST_F(BattleCharaTest, PercentLandModifierIsTakenOffAgainOnTheWayOut)
{
    LandTable.At(LAND_FOREST).m_bPercent = 1;
    LandTable.At(LAND_FOREST).m_anParam[PARAM_ATTACK] = -10;
    cBattleChara chara;
    // The percentage needs the value and the clamped sum needs the current one, so both are set;
    // no unit is involved.
    chara.m_Param[PARAM_ATTACK].m_nValue = 55;
    chara.m_Param[PARAM_ATTACK].m_nCurrent = 55;

    // 55 x -10 % = -5.5, rounded away from zero: -6.
    chara.ApplyLandEffect(LAND_FOREST, nullptr);
    EXPECT_EQ(chara.m_Param[PARAM_ATTACK].m_nCurrent, 49);

    const cLand old = LandTable.At(LAND_FOREST);
    chara.ApplyLandEffect(LAND_PLAIN, &old);
    // The modifier removed is the same -6 that was applied, 49 + 6 = 55. Worked from the current
    // 49 it would be -5 and leave 54.
    EXPECT_EQ(chara.m_Param[PARAM_ATTACK].m_nCurrent, 55);
}

TEST_F(BattleCharaTest, LandModifiersStayInsideTheParameterRangeAndLeaveHpAlone)
{
    cLand& rock = LandTable.At(LAND_ROCK);
    rock.m_anParam[PARAM_HP] = 10;
    rock.m_anParam[PARAM_SP] = 10;
    rock.m_anParam[PARAM_DEFENCE] = 50;
    rock.m_anParam[PARAM_AGILITY] = -20;
    cBattleChara chara;
    chara.m_Param[PARAM_HP].m_nValue = 30;
    chara.m_Param[PARAM_HP].m_nCurrent = 20;
    chara.m_Param[PARAM_DEFENCE].m_nCurrent = 990;
    chara.m_Param[PARAM_AGILITY].m_nCurrent = 5;

    chara.ApplyLandEffect(LAND_ROCK, nullptr);
    // The modifier of 10 would fit, as HP is 20 of 30; land leaves HP alone regardless.
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, 20);
    // SP is bounded by its own value, which is 0 in a new chara, so the 10 has no room.
    EXPECT_EQ(chara.m_Param[PARAM_SP].m_nCurrent, 0);
    // 990 + 50 = 1040 is held at 999, and below, 5 - 20 = -15 at 0.
    EXPECT_EQ(chara.m_Param[PARAM_DEFENCE].m_nCurrent, 999);
    EXPECT_EQ(chara.m_Param[PARAM_AGILITY].m_nCurrent, 0);

    // Leaving the rock takes off 50 and adds back 20 from where the values stood.
    const cLand old = rock;
    chara.ApplyLandEffect(LAND_PLAIN, &old);
    // 999 - 50 = 949, not the 990 from before the rock: what the bound cut off is not remembered.
    // Agility likewise goes from 0 to 20, not back to 5.
    EXPECT_EQ(chara.m_Param[PARAM_DEFENCE].m_nCurrent, 949);
    EXPECT_EQ(chara.m_Param[PARAM_AGILITY].m_nCurrent, 20);
}

// ---------------------------------------------------------------------------
// Weapon-derived values and attribute rates
// ---------------------------------------------------------------------------

class BattleCharaWeaponTest : public BattleCharaTest
{
protected:
    void SetUp() override
    {
        BattleCharaTest::SetUp();
        // Physical weapons: sword list skill 8 (hit 60, critical 8) and magic
        // list skill 8 (hit 71, critical 5).
        SkillAt(LIST_SWORD, WEAPON).m_nHitRate = 60;
        SkillAt(LIST_SWORD, WEAPON).m_nCritical = 8;
        SkillAt(LIST_MAGIC, WEAPON).m_nHitRate = 71;
        SkillAt(LIST_MAGIC, WEAPON).m_nCritical = 5;
        m_ally = MakeAlly(CLASS_FIGHTER, "アレン");
        Give(m_ally, LIST_SWORD, WEAPON);
        Give(m_ally, LIST_MAGIC, WEAPON);
        // Filled after the weapons are given, since the chara takes a copy of the list. The
        // weapons' rates and attributes are read from the skill table on each call, so tests may
        // still change those later.
        m_chara.SetFromChara(&m_ally);
        // A copy, so the tests can set its flags without touching the table. The rate functions
        // take any skill, held by the chara or not.
        m_skill = SkillAt(LIST_SWORD, STRIKE);
        m_skill.m_nHitRate = 90;
        m_skill.m_nCritical = 4;
        // Kind 0 selects the physical weapons, 1 the magic ones.
        m_skill.m_nWeaponKind = 0;
    }

    cFriend m_ally;
    cBattleChara m_chara;
    cSkill m_skill;
};

TEST_F(BattleCharaWeaponTest, HitRateIsTheSkillsOrTheWeaponsAverage)
{
    EXPECT_EQ(m_chara.GetBaseHitRate(m_skill), 90);
    m_skill.m_bWeaponHitRate = 1;
    // Integer division: 131 / 2 gives 65.
    EXPECT_EQ(m_chara.GetBaseHitRate(m_skill), (60 + 71) / 2);
    m_skill.m_nWeaponKind = 1;  // no magic weapons held
    // With no matching weapon the average is 0; neither a division by zero nor a return to the
    // skill's own 90.
    EXPECT_EQ(m_chara.GetBaseHitRate(m_skill), 0);
}

TEST_F(BattleCharaWeaponTest, CriticalRateAddsTheWeaponsSumOnlyWhenAsked)
{
    EXPECT_EQ(m_chara.GetBaseCriticalRate(m_skill), 4);
    m_skill.m_bAddWeaponCritical = 1;
    // The weapons' critical rates are summed, not averaged like the hit rates, and come on top of
    // the skill's own: 17.
    EXPECT_EQ(m_chara.GetBaseCriticalRate(m_skill), 4 + 8 + 5);
}

struct AgreeCase
{
    const char* szName;
    // 0 means that the weapon has none.
    int nFirst, nSecond;  // the two weapons' attribute (and compatibility type)
    int nExpected;
};

void PrintTo(const AgreeCase& c, std::ostream* os) { *os << c.szName; }

class BattleCharaAgreeTable : public BattleCharaWeaponTest, public testing::WithParamInterface<AgreeCase> {};

TEST_P(BattleCharaAgreeTable, WeaponsGiveTheValueTheyAgreeOn)
{
    const AgreeCase& c = GetParam();
    // Makes the type numbers 1 and 2 valid indices.
    Database.m_vecCompatiType.resize(3);
    SkillAt(LIST_SWORD, WEAPON).m_nElem = SkillAt(LIST_SWORD, WEAPON).m_nCompatiType = c.nFirst;
    SkillAt(LIST_MAGIC, WEAPON).m_nElem = SkillAt(LIST_MAGIC, WEAPON).m_nCompatiType = c.nSecond;
    // The skill's own value is 2. It is the answer while the weapon flags are off and is ignored
    // once they are on.
    m_skill.m_nElem = 2;
    m_skill.m_nCompatiType = 2;
    EXPECT_EQ(m_chara.GetAttribute(m_skill), 2);
    EXPECT_EQ(m_chara.GetCompatType(m_skill), 2);
    m_skill.m_bWeaponElem = 1;
    m_skill.m_bWeaponCompati = 1;
    EXPECT_EQ(m_chara.GetAttribute(m_skill), c.nExpected);
    EXPECT_EQ(m_chara.GetCompatType(m_skill), c.nExpected);
}

// A weapon with 0 has no say, so 0 and 2 give 2. Two different values give 0, and the skill's own
// 2 is not used as a fallback.
const AgreeCase kAgree[] = {
    {"BothTheSame", 1, 1, 1},
    {"OneWithoutCounts", 0, 2, 2},
    {"NeitherHasOne", 0, 0, 0},
    {"Disagreeing", 1, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Weapons, BattleCharaAgreeTable, testing::ValuesIn(kAgree),
                         [](const testing::TestParamInfo<AgreeCase>& info) { return info.param.szName; });

struct RateCase
{
    const char* szName;
    int nAttribute;
    int nClassRate;
    // The armour's value counts only when this equals the attribute asked for.
    int nArmourAttribute;
    int nArmourValue;
    int nExpected;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.szName; }

class BattleCharaRateTable : public BattleCharaTest, public testing::WithParamInterface<RateCase> {};

TEST_P(BattleCharaRateTable, ClassRatePlusArmourWithinBounds)
{
    const RateCase& c = GetParam();
    // Only the rate of attribute 1 is changed, the one the cases ask for besides 0.
    ClassTable.At(CLASS_FIGHTER).m_vecElemRate.At(1) = c.nClassRate;
    SkillAt(LIST_SWORD, ARMOUR).m_nElem = c.nArmourAttribute;
    SkillAt(LIST_SWORD, ARMOUR).m_nElemValue = c.nArmourValue;
    cFriend ally = MakeAlly(CLASS_FIGHTER, "アレン");
    // The armour has to be in the unit's list before SetFromChara, or the chara would not hold it.
    Give(ally, LIST_SWORD, ARMOUR);
    cBattleChara chara;
    chara.SetFromChara(&ally);
    EXPECT_EQ(chara.GetAttributeRate(c.nAttribute), c.nExpected);
}

// The class rate and the armour's value are added, then bounded: 50 + 30 = 80, 20 - 30 = -10
// becomes 0, 990 + 30 = 1020 becomes 999. Attribute 0 skips both, even with armour whose attribute
// is also 0.
const RateCase kRates[] = {
    {"NoAttributeIsAlways100", 0, 10, 0, 30, 100},
    {"ClassRateAlone", 1, 50, 2, 30, 50},
    {"ArmourOfTheAttributeAdds", 1, 50, 1, 30, 80},
    {"HeldAtZero", 1, 20, 1, -30, 0},
    {"HeldAt999", 1, 990, 1, 30, 999},
};

INSTANTIATE_TEST_SUITE_P(Rates, BattleCharaRateTable, testing::ValuesIn(kRates),
                         [](const testing::TestParamInfo<RateCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Hits and heals
// ---------------------------------------------------------------------------

TEST_F(BattleCharaTest, DamageShowsItsNumberAndBlinks)
{
    cBattleChara chara;
    chara.m_Param[PARAM_HP].m_nValue = 30;
    chara.m_Param[PARAM_HP].m_nCurrent = 30;

    EXPECT_EQ(chara.ApplyDamage(12), 12);
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, 18);
    EXPECT_EQ(chara.m_Number.m_bShow, 1);
    EXPECT_EQ(chara.m_Number.m_nValue, 12);
    EXPECT_EQ(chara.m_nNumberTimer, static_cast<int>(SceneManager.m_dFrameRateFactor * 30));
    EXPECT_EQ(chara.m_nDefeated, 0);
    // At 20 frames a second the blink lasts a third as many frames.
    const double dSavedFactor = SceneManager.m_dFrameRateFactor;
    // The factor is the frame rate over 60, so the blink takes half a second at any rate: 20 / 60
    // x 30 = 10 frames.
    SceneManager.m_dFrameRateFactor = 20 / 60.0;
    chara.ApplyDamage(1);
    EXPECT_EQ(chara.m_nNumberTimer, 10);
    // SceneManager is global, so the factor goes back before the test ends. A failed EXPECT does
    // not leave the test, so this line is still reached.
    SceneManager.m_dFrameRateFactor = dSavedFactor;
    // Gives back the one point lost to the frame rate check.
    chara.m_Param[PARAM_HP].m_nCurrent = 18;

    chara.m_nNumberTimer = 0;
    EXPECT_EQ(chara.ApplyDamage(0), 0);
    // Damage of 0 still puts a 0 on display, though it starts no blink.
    EXPECT_EQ(chara.m_Number.m_nValue, 0);
    EXPECT_EQ(chara.m_nNumberTimer, 0);  // no blink for nothing

    // The return value is the damage dealt, 50, not the 18 HP that were left to lose.
    EXPECT_EQ(chara.ApplyDamage(50), 50);
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, 0);
    EXPECT_EQ(chara.m_nDefeated, BATTLE_DEFEATED);
}

TEST_F(BattleCharaTest, HealingShowsItsAmountUpToTheMaximum)
{
    cBattleChara chara;
    chara.m_Param[PARAM_HP].m_nValue = 30;
    chara.m_Param[PARAM_HP].m_nCurrent = 25;

    EXPECT_EQ(chara.ApplyHeal(0), 0);
    // Unlike damage of 0, a heal of 0 shows no number.
    EXPECT_EQ(chara.m_Number.m_bShow, 0);

    // Heals come in as negative amounts, the sign the forecast gives them, and are returned
    // unchanged.
    EXPECT_EQ(chara.ApplyHeal(-10), -10);
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(chara.m_Number.m_bShow, 1);
    // The number shows the full 10 although HP rose by 5, from 25 to the maximum of 30.
    EXPECT_EQ(chara.m_Number.m_nValue, 10);
}

TEST_F(BattleCharaTest, FullRecoverFillsHpAndSp)
{
    cBattleChara chara;
    chara.m_Param[PARAM_HP].m_nValue = 30;
    chara.m_Param[PARAM_SP].m_nValue = 20;
    chara.FullRecover();
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(chara.m_Param[PARAM_SP].m_nCurrent, 20);
}

TEST_F(BattleCharaTest, PlaceSetsScaleAndBoxesAndCentre)
{
    cBattleChara chara;
    // The side must be set before SetPlace, which works out the horizontal position from it.
    chara.m_nSide = 1;
    chara.SetPlace(100, 480, 192);
    // Side 1 at 100 %: fx = 480 + 48 - 24 = 504, left 496, top 240.
    EXPECT_EQ(chara.m_dScale, 1.0);
    EXPECT_EQ(chara.m_rcBox.left, 496);
    EXPECT_EQ(chara.m_rcBox.top, 240);
    // The hit box lies 16 inside the outer box, 496 + 16 and 240 + 16, and is 32 wide and high.
    // The centre is that of the hit box: 528, 272.
    EXPECT_EQ(chara.m_rcHit.left, 512);
    EXPECT_EQ(chara.m_rcHit.top, 256);
    EXPECT_EQ(chara.CenterX(), (512 + 544) / 2);
    EXPECT_EQ(chara.CenterY(), (256 + 288) / 2);
}

// ---------------------------------------------------------------------------
// Write-back
// ---------------------------------------------------------------------------

class RenewMapCharaTest : public BattleCharaTest
{
protected:
    void SetUp() override
    {
        BattleCharaTest::SetUp();
        PartyRoster().At(0) = MakeAlly(CLASS_FIGHTER, "アレン");
        // A pointer into the roster itself, because the write-back empties the slot when an ally
        // falls; a separate local unit would not show that.
        m_lpUnit = &PartyRoster().At(0);
        m_lpUnit->m_bLeader = 1;
        BattleSetup.m_lpUnitA = m_lpUnit;
        // Comes last, so that the chara is a copy of the finished unit.
        m_chara.SetFromChara(m_lpUnit);
    }

    cFriend* m_lpUnit = nullptr;
    cBattleChara m_chara;
};

TEST_F(RenewMapCharaTest, WritesHpSpAndTheDefeatedFlag)
{
    m_chara.m_Param[PARAM_HP].m_nCurrent = 7;
    m_chara.m_Param[PARAM_SP].m_nCurrent = 3;
    m_chara.RenewMapChara();
    EXPECT_EQ(m_lpUnit->m_Param[PARAM_HP].m_nCurrent, 7);
    EXPECT_EQ(m_lpUnit->m_Param[PARAM_SP].m_nCurrent, 3);
    EXPECT_EQ(m_lpUnit->m_bDefeated, 0);
    EXPECT_EQ(m_lpUnit->m_nClass, CLASS_FIGHTER);
    EXPECT_TRUE(CurrentParty().m_vecFallen.empty());
}

TEST_F(RenewMapCharaTest, UsesGoBackOnlyWhereTheUnitHoldsTheSameSkill)
{
    // The magic list counts uses; the sword list pays SP.
    const int nKept = Give(*m_lpUnit, LIST_MAGIC, 2);
    const int nSwapped = Give(*m_lpUnit, LIST_MAGIC, 3);
    const int nSword = Give(*m_lpUnit, LIST_SWORD, STRIKE);
    // The fixture filled the chara before these skills were given, so it is filled again to have
    // the entries.
    m_chara.SetFromChara(m_lpUnit);
    m_chara.m_vecAcqSkill.At(LIST_MAGIC).At(nKept).m_nUses = 2;
    m_chara.m_vecAcqSkill.At(LIST_MAGIC).At(nSwapped).m_nUses = 1;
    m_chara.m_vecAcqSkill.At(LIST_SWORD).At(nSword).m_nUses = 1;
    // The unit changes the skill at this entry after the copy was made, so the chara's count there
    // belongs to another skill.
    m_lpUnit->m_vecAcqSkill.At(LIST_MAGIC).At(nSwapped).m_nSkill = 4;
    const int nSwordUses = m_lpUnit->m_vecAcqSkill.At(LIST_SWORD).At(nSword).m_nUses;

    m_chara.RenewMapChara();

    EXPECT_EQ(m_lpUnit->m_vecAcqSkill.At(LIST_MAGIC).At(nKept).m_nUses, 2);
    // The 5 is the count the entry had from Give; the chara's 1 is dropped because the skills
    // differ.
    EXPECT_EQ(m_lpUnit->m_vecAcqSkill.At(LIST_MAGIC).At(nSwapped).m_nUses, 5);
    // The sword list has the same skill on both sides, but its cost is SP, so its count is not
    // written back.
    EXPECT_EQ(m_lpUnit->m_vecAcqSkill.At(LIST_SWORD).At(nSword).m_nUses, nSwordUses);
}

TEST_F(RenewMapCharaTest, DefeatedAllyJoinsTheFallenAndFreesItsSlot)
{
    m_chara.m_Param[PARAM_HP].m_nCurrent = 0;
    // The write-back goes by this flag; the fall table below leaves HP alone and sets just the
    // flag.
    m_chara.m_nDefeated = BATTLE_DEFEATED;
    m_chara.RenewMapChara();
    EXPECT_EQ(m_lpUnit->m_bDefeated, BATTLE_DEFEATED);
    ASSERT_EQ(CurrentParty().m_vecFallen.size(), 1u);
    // The name is intact, so the ally is copied to the fallen before its slot is emptied.
    EXPECT_EQ(CurrentParty().m_vecFallen[0].m_szName, "アレン");
    // The leader flag, 1 on the unit, is dropped on the way.
    EXPECT_EQ(CurrentParty().m_vecFallen[0].m_bLeader, 0);
    // Class 0 marks a free slot. The pointer still refers to that slot, but no longer to an ally.
    EXPECT_EQ(m_lpUnit->m_nClass, 0);
}

struct FallCase
{
    const char* szName;
    int bRevive;     // allies revive after a clear
    int bGuest;
    int bJoinAfterClear;
    int bEnemy;
    // Whether the ally moves to the fallen and its slot is freed; the two go together.
    bool bFalls;
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.szName; }

class RenewFallTable : public RenewMapCharaTest, public testing::WithParamInterface<FallCase> {};

TEST_P(RenewFallTable, OnlyAnAllyThatStaysFallenJoinsTheFallen)
{
    const FallCase& c = GetParam();
    System.m_bReviveAfterClear = c.bRevive;
    m_lpUnit->m_bGuest = c.bGuest;
    m_lpUnit->m_bJoinAfterClear = c.bJoinAfterClear;
    // Set on the chara, not the unit: the side taken in battle decides, even though the unit sits
    // in the party roster.
    m_chara.m_bEnemy = c.bEnemy;
    m_chara.m_nDefeated = BATTLE_DEFEATED;
    m_chara.RenewMapChara();
    EXPECT_EQ(CurrentParty().m_vecFallen.size(), c.bFalls ? 1u : 0u);
    EXPECT_EQ(m_lpUnit->m_nClass, c.bFalls ? 0 : CLASS_FIGHTER);
}

// The first row is the plain case, and each of the others changes one condition, except the
// joining guest. It needs two flags, since joining after the clear cancels the exemption for
// guests.
const FallCase kFalls[] = {
    {"PartyAlly", 0, 0, 0, 0, true},
    {"RevivedAfterClear", 1, 0, 0, 0, false},
    {"EventGuest", 0, 1, 0, 0, false},
    {"GuestThatJoins", 0, 1, 1, 0, true},
    {"EnemySide", 0, 0, 0, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Falls, RenewFallTable, testing::ValuesIn(kFalls),
                         [](const testing::TestParamInfo<FallCase>& info) { return info.param.szName; });

TEST_F(RenewMapCharaTest, TrainingChangesNothing)
{
    BattleSetup.m_bTraining = 1;
    m_chara.m_Param[PARAM_HP].m_nCurrent = 0;
    m_chara.m_nDefeated = BATTLE_DEFEATED;
    m_chara.RenewMapChara();
    // In training not even HP goes back: the unit keeps its 30 while the chara stands at 0 and is
    // defeated.
    EXPECT_EQ(m_lpUnit->m_Param[PARAM_HP].m_nCurrent, 30);
    EXPECT_EQ(m_lpUnit->m_bDefeated, 0);
    EXPECT_TRUE(CurrentParty().m_vecFallen.empty());
}

}  // namespace

}  // namespace battlechara_test
