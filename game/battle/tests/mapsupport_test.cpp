// Healing skills and stock items used on the map: what may be used, on whom, what it costs, and the recovery with its rolls at rates of 0 and 100.
#include "game/battle/MapSupport.h"

#include "game/battle/SkillEntry.h"
#include "game/battle/tests/BattleFighter.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/Scene.h"
#include "game/scenes/Party.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mapsupport_test {

namespace {

// Exercises healing on the map in three stages: whether a skill or stock item may be used, whether
// a unit may be its target, and what using it changes. The fixture builds an injured ally, a user
// who knows the heal and an enemy, with fixed numbers so that each result can be worked out by
// hand. Tests then spoil one condition at a time through the shared skill, class and system
// tables. Success and double rates are set to 0 or 100, so no result depends on luck. A skill
// number is its kind plus 1, since 0 stands for an empty slot.
constexpr int HEAL = SKILL_KIND_RECOVERY + 1;
constexpr int STRIKE = SKILL_KIND_PHYSICAL + 1;
constexpr int WEAPON = SKILL_KIND_PHYSICAL_WEAPON + 1;

// The heal skill is skill 3 of either list: effect 13, damage modifier
// 100 %, sub-effect A SP 4, success 100 %, double chance 0 %, usable by the
// map's skill and stock commands, aimed at the own side. The user (ally,
// magic 10) heals 10 + 13 = 23; the sword list's skill 3 costs 3 SP. Every
// unit stands on the map.
class MapSupportTest : public GameUnitWorld
{
protected:
    // The base set-up has to come first, because the lists, skills and units changed here belong
    // to its world.
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        System.m_dAttackFactor = 1.0;
        SetPlainAttributes();
        // Both lists get the same heal: the sword list serves the learned skill, the magic list
        // the stock item.
        for (int nList : {LIST_SWORD, LIST_MAGIC}) {
            // Clears sub-effect A of every skill in the list, so that the SP amount set below is
            // the only one left.
            for (cSkill& skill : ListAt(nList).m_vecSkill)
                for (int k = 0; k < cChara::PARAM_NUM; ++k)
                    skill.m_anSubEffectA[k] = 0;
            cSkill& heal = SkillAt(nList, HEAL);
            heal.m_nEffectValue = 13;
            heal.m_nDamageRate = 100;
            heal.m_anSubEffectA[PARAM_SP] = 4;
            heal.m_nHitRate = 100;
            heal.m_nCritical = 0;
            heal.m_nElem = 0;
            heal.m_bNoParamEffect = 0;
            heal.m_bMapSkill = 1;
            heal.m_bMapStock = 1;
            heal.m_nTarget = 0;
        }
        m_user = MakeAlly(CLASS_FIGHTER, "アレン");
        m_ally = MakeAlly(CLASS_MAGE, "リナ");
        m_enemy = MakeEnemy(CLASS_FIGHTER, "ゴブリン");
        // CanSupport refuses a unit that is not placed, so without this the targeting tests would
        // fail for the wrong reason.
        for (cChara* lpUnit : {static_cast<cChara*>(&m_user), static_cast<cChara*>(&m_ally),
                               static_cast<cChara*>(&m_enemy)})
            lpUnit->m_bPlaced = 1;
        m_user.m_Param[PARAM_MAGIC].m_nCurrent = 10;
        // With a maximum of 100 and 5 HP left, a heal of 23 gives 28 and a doubled one 51, both
        // clear of the cap.
        m_ally.m_Param[PARAM_HP].m_nValue = 100;
        m_ally.m_Param[PARAM_HP].m_nCurrent = 5;
        m_ally.m_Param[PARAM_SP].m_nCurrent = 5;
        m_nHeal = Give(m_user, LIST_SWORD, HEAL);
    }

    // Finds the entry anew on each call from the slot index that Give returned in SetUp.
    cAcqSkill& HealEntry() { return m_user.m_vecAcqSkill.At(LIST_SWORD).At(m_nHeal); }

    cFriend m_user;
    cFriend m_ally;
    cEnemy m_enemy;
    int m_nHeal = 0;
};

// ---------------------------------------------------------------------------
// What may be used
// ---------------------------------------------------------------------------

TEST_F(MapSupportTest, UsableHereNeedsAnActingMapSkillAndOnRequestItsCost)
{
    EXPECT_EQ(IsSkillUsableHere(m_user, HealEntry(), 1), 1);

    // With 2 SP against a cost of 3 the last argument decides: 1 asks for the cost and refuses, 0
    // leaves it out. IsSupportSkillUsable has no such argument and does ask for it.
    m_user.m_Param[PARAM_SP].m_nCurrent = 2;  // the skill costs 3
    EXPECT_EQ(IsSkillUsableHere(m_user, HealEntry(), 1), 0);
    EXPECT_EQ(IsSkillUsableHere(m_user, HealEntry(), 0), 1);
    EXPECT_EQ(IsSupportSkillUsable(m_user, HealEntry()), 0);

    SkillAt(LIST_SWORD, HEAL).m_bMapSkill = 0;
    EXPECT_EQ(IsSkillUsableHere(m_user, HealEntry(), 0), 0);

    // Weapons act only through the parameters, even with the map flag.
    const int nWeapon = Give(m_user, LIST_SWORD, WEAPON);
    // The flag is set so that the refusal can only come from the kind of skill.
    SkillAt(LIST_SWORD, WEAPON).m_bMapSkill = 1;
    EXPECT_EQ(IsSkillUsableHere(m_user, m_user.m_vecAcqSkill.At(LIST_SWORD).At(nWeapon), 0), 0);
    EXPECT_EQ(IsSkillUsableHere(m_user, cAcqSkill(), 0), 0);  // an empty slot
}

TEST_F(MapSupportTest, SupportActionsTakeOnlyHealingSkills)
{
    EXPECT_EQ(IsSupportSkillUsable(m_user, HealEntry()), 1);
    // The strike gets the map flag too, which leaves its kind as the reason for the refusal.
    const int nStrike = Give(m_user, LIST_SWORD, STRIKE);
    SkillAt(LIST_SWORD, STRIKE).m_bMapSkill = 1;
    EXPECT_EQ(IsSupportSkillUsable(m_user, m_user.m_vecAcqSkill.At(LIST_SWORD).At(nStrike)), 0);
}

TEST_F(MapSupportTest, StockItemNeedsPiecesTheStockFlagAndOnRequestTheConditions)
{
    // Built by hand and not put into the party's stock; the check reads the list, skill and count
    // from the item itself.
    cHasSkill item;
    item.m_nSkillList = LIST_MAGIC;
    item.m_nSkill = HEAL;
    item.m_nCount = 2;
    EXPECT_EQ(IsStockItemUsable(m_user, item), 1);

    item.m_nCount = 0;
    EXPECT_EQ(IsStockItemUsable(m_user, item), 0);
    item.m_nCount = 2;

    // A class restriction counts only where the list asks for the conditions.
    SkillAt(LIST_MAGIC, HEAL).m_nLearnClass = CLASS_MAGE;
    // The user is a fighter and the skill now asks for a mage, so the same item passes with this
    // flag off and fails with it on.
    ListAt(LIST_MAGIC).m_bStockAsLearn = 0;
    EXPECT_EQ(IsStockItemUsable(m_user, item), 1);
    ListAt(LIST_MAGIC).m_bStockAsLearn = 1;
    EXPECT_EQ(IsStockItemUsable(m_user, item), 0);
    EXPECT_EQ(IsStockItemUsable(m_ally, item), 1);

    // The mage ally passed just above, so only the missing stock flag can refuse the item now.
    SkillAt(LIST_MAGIC, HEAL).m_bMapStock = 0;
    EXPECT_EQ(IsStockItemUsable(m_ally, item), 0);
}

// ---------------------------------------------------------------------------
// On whom
// ---------------------------------------------------------------------------

struct SideCase
{
    const char* szName;
    int nSkill;       // of the sword list
    // Goes into m_nTarget: 0 is the user's own side, 1 the other side, 2 time and 3 land.
    int nTargetKind;
    bool bEnemyUses;  // the enemy is the user
    bool bOnAlly;     // the target is the injured ally (else the enemy)
    int nExpected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.szName; }

class SupportSideTable : public MapSupportTest, public testing::WithParamInterface<SideCase> {};

TEST_P(SupportSideTable, TargetKindPicksTheSide)
{
    const SideCase& c = GetParam();
    cSkill& skill = SkillAt(LIST_SWORD, c.nSkill);
    skill.m_nTarget = c.nTargetKind;
    // The enemy must be injured as well, or a heal on it would be refused for want of anything to
    // restore and not for its side.
    m_enemy.m_Param[PARAM_HP].m_nCurrent = 1;
    // The casts give both branches the common base type; cEnemy and cFriend have no conversion to
    // each other.
    const cChara& user = c.bEnemyUses ? static_cast<const cChara&>(m_enemy) : m_user;
    const cChara* lpTarget = c.bOnAlly ? static_cast<const cChara*>(&m_ally) : &m_enemy;
    EXPECT_EQ(CanSupport(lpTarget, user, skill), c.nExpected);
}

// Sides are counted from the user: target kind 1 reaches the enemy when the ally side uses the
// skill, and the ally when the enemy does.
const SideCase kSides[] = {
    {"OwnSideReachesAllies", HEAL, 0, false, true, 1},
    {"OwnSideMissesEnemies", HEAL, 0, false, false, 0},
    {"OtherSideReachesEnemies", HEAL, 1, false, false, 1},
    {"OtherSideMissesAllies", HEAL, 1, false, true, 0},
    {"EnemysOtherSideIsTheAllies", HEAL, 1, true, true, 1},
    {"EnemysOwnSideIsTheEnemies", HEAL, 0, true, false, 1},
    {"TimeTargetReachesNobody", HEAL, 2, false, true, 0},
    {"LandTargetReachesNobody", HEAL, 3, false, true, 0},
    {"OtherKindsPassOnTheSide", STRIKE, 1, false, false, 1},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, SupportSideTable, testing::ValuesIn(kSides),
                         [](const testing::TestParamInfo<SideCase>& info) { return info.param.szName; });

// Each obstacle is taken away again before the next is set, so every refusal has a single cause.
TEST_F(MapSupportTest, OnlyUnitsOnTheMapWithSomethingToHealCanBeTargets)
{
    // Refers to the table entry itself, so the sub-effect cleared further down through SkillAt
    // counts in the later calls.
    const cSkill& heal = SkillAt(LIST_SWORD, HEAL);
    EXPECT_EQ(CanSupport(nullptr, m_user, heal), 0);
    m_ally.m_bDefeated = 1;
    EXPECT_EQ(CanSupport(&m_ally, m_user, heal), 0);
    m_ally.m_bDefeated = 0;
    m_ally.m_bPlaced = 0;
    EXPECT_EQ(CanSupport(&m_ally, m_user, heal), 0);
    m_ally.m_bPlaced = 1;

    // Full HP with SP to restore passes; full HP and SP does not.
    m_ally.m_Param[PARAM_HP].m_nCurrent = 100;
    EXPECT_EQ(CanSupport(&m_ally, m_user, heal), 1);
    m_ally.m_Param[PARAM_SP].m_nCurrent = m_ally.m_Param[PARAM_SP].m_nValue;
    EXPECT_EQ(CanSupport(&m_ally, m_user, heal), 0);
    // Without SP to restore, only missing HP counts.
    SkillAt(LIST_SWORD, HEAL).m_anSubEffectA[PARAM_SP] = 0;
    // SP is now empty, yet the heal no longer restores any, so a unit with full HP has nothing to
    // gain.
    m_ally.m_Param[PARAM_SP].m_nCurrent = 0;
    EXPECT_EQ(CanSupport(&m_ally, m_user, heal), 0);
    m_ally.m_Param[PARAM_HP].m_nCurrent = 99;
    EXPECT_EQ(CanSupport(&m_ally, m_user, heal), 1);
}

// ---------------------------------------------------------------------------
// Use
// ---------------------------------------------------------------------------

TEST_F(MapSupportTest, HealRestoresHpAndSpAndPaysTheCost)
{
    EXPECT_EQ(UseSkillOn(&m_ally, m_user, HealEntry()), 1);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, 5 + 23);
    EXPECT_EQ(m_ally.m_Param[PARAM_SP].m_nCurrent, 5 + 4);
    EXPECT_EQ(m_user.m_Param[PARAM_SP].m_nCurrent, 20 - 3);
}

TEST_F(MapSupportTest, FixedHealIgnoresMagicAndADoubleDoublesHpOnly)
{
    // Without the parameter effect the user's magic of 10 drops out and 13 remains. The certain
    // double makes it 26, so HP goes from 5 to 31, while SP still gains a single 4.
    SkillAt(LIST_SWORD, HEAL).m_bNoParamEffect = 1;
    SkillAt(LIST_SWORD, HEAL).m_nCritical = 100;
    EXPECT_EQ(UseSkillOn(&m_ally, m_user, HealEntry()), 1);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, 5 + 2 * 13);
    EXPECT_EQ(m_ally.m_Param[PARAM_SP].m_nCurrent, 5 + 4);
}

TEST_F(MapSupportTest, FullUnitIsRefusedWithoutCost)
{
    // Both values must be full, since missing SP alone would still make the ally a valid target.
    m_ally.m_Param[PARAM_HP].m_nCurrent = 100;
    m_ally.m_Param[PARAM_SP].m_nCurrent = m_ally.m_Param[PARAM_SP].m_nValue;
    EXPECT_EQ(UseSkillOn(&m_ally, m_user, HealEntry()), 0);
    EXPECT_EQ(m_user.m_Param[PARAM_SP].m_nCurrent, 20);
}

TEST_F(MapSupportTest, MissStillPays)
{
    // The result 1 means that the skill was used, not that it healed: the roll fails, HP stays at
    // 5 and the 3 SP are still spent.
    SkillAt(LIST_SWORD, HEAL).m_nHitRate = 0;
    EXPECT_EQ(UseSkillOn(&m_ally, m_user, HealEntry()), 1);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, 5);
    EXPECT_EQ(m_user.m_Param[PARAM_SP].m_nCurrent, 17);
}

TEST_F(MapSupportTest, UserThatCannotPayIsRefused)
{
    m_user.m_Param[PARAM_SP].m_nCurrent = 2;
    EXPECT_EQ(UseSkillOn(&m_ally, m_user, HealEntry()), 0);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, 5);
}

TEST_F(MapSupportTest, StockItemIsConsumedOnUse)
{
    ASSERT_EQ(CurrentParty().AddStockSkill(LIST_MAGIC, HEAL, 2), 1);
    VECTOR_CLASS<cHasSkill>& stock = CurrentParty().m_vecStock.At(LIST_MAGIC);
    // A reference into the party's stock, not a copy, so the piece used up shows in the count
    // below. The ASSERT above makes sure that the search finds the skill.
    cHasSkill& item = stock.At(HasSkill_Find(stock, HEAL));
    EXPECT_EQ(UseStockOn(&m_ally, m_user, item), 1);
    EXPECT_EQ(HasSkill_GetCount(stock, HEAL), 1);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, 28);
    // A stock item costs one piece and no SP.
    EXPECT_EQ(m_user.m_Param[PARAM_SP].m_nCurrent, 20);
}

struct RecoveryCase
{
    const char* szName;
    int nHp, nSp, nSuccess, nDouble, nClassRate;  // class rate of attribute 1 (0: no rate index)
    // A rate of 0 cannot be tried as a case of its own, because 0 here selects no rate at all.
    int nResult;
    int nHpAfter, nSpAfter;                      // from HP 10 of 100 and SP 5 of 20
};

void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.szName; }

class RecoveryTable : public MapSupportTest, public testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryTable, RecoveryFollowsRollsAndClassRate)
{
    const RecoveryCase& c = GetParam();
    // The ally is a mage, so the rate has to go into the mage's class entry to reach it.
    ClassTable.At(CLASS_MAGE).m_vecElemRate.At(1) = c.nClassRate;
    m_ally.m_Param[PARAM_HP].m_nCurrent = 10;
    EXPECT_EQ(ApplyRecovery(m_ally, c.nHp, c.nSp, c.nSuccess, c.nDouble, c.nClassRate ? 1 : 0), c.nResult);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, c.nHpAfter);
    EXPECT_EQ(m_ally.m_Param[PARAM_SP].m_nCurrent, c.nSpAfter);
}

// Half rate: 23 gives 11.5, cut to 11, and 5 gives 2.5, cut to 2. At -200 the heal turns into a
// loss of 46 HP and 8 SP; HP stops at 1, SP at 0. A failed success roll changes nothing even with
// a certain double.
const RecoveryCase kRecoveries[] = {
    {"Plain", 23, 4, 100, 0, 0, 1, 33, 9},
    {"MissChangesNothing", 23, 4, 0, 100, 0, 0, 10, 5},
    {"DoubleTakesHpOnly", 23, 4, 100, 100, 0, 1, 56, 9},
    {"HalfRateTruncates", 23, 5, 100, 0, 50, 1, 10 + 11, 5 + 2},
    {"NegativeRateStopsAtOneHp", 23, 4, 100, 0, -200, 1, 1, 0},
    {"HpUpToItsMaximum", 500, 40, 100, 0, 0, 1, 100, 20},
};

INSTANTIATE_TEST_SUITE_P(Rolls, RecoveryTable, testing::ValuesIn(kRecoveries),
                         [](const testing::TestParamInfo<RecoveryCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// A skill for the automatic battle
// ---------------------------------------------------------------------------

TEST_F(MapSupportTest, BattleSkillSearchLooksForAnySkillUsableHere)
{
    // The current scene is global state, so it is saved here and put back at the end for the tests
    // that follow.
    const int32_t nSavedScene = SceneManager.m_nCurrentType;
    // This unit has nothing but a weapon, which is not usable on the map, so a search that really
    // runs finds nothing.
    cFriend armed = MakeAlly(CLASS_FIGHTER, "アレン");
    Give(armed, LIST_SWORD, WEAPON);

    System.m_nBattleMode = 0;
    // In battle mode 0 the answer is 1 although the unit has no usable skill.
    EXPECT_EQ(FindBattleSkill_OneOver(armed), 1);

    System.m_nBattleMode = 1;
    SceneManager.m_nCurrentType = SCENE_BATTLE;
    EXPECT_EQ(FindBattleSkill_OneOver(armed), 1);  // outside the map: go on

    SceneManager.m_nCurrentType = SCENE_MAP;
    // Battle mode 1 on the map is the one pairing here in which the weapon alone is not enough.
    EXPECT_EQ(FindBattleSkill_OneOver(armed), 0);
    m_user.m_Param[PARAM_SP].m_nCurrent = 0;  // the cost is not asked
    EXPECT_EQ(FindBattleSkill_OneOver(m_user), 1);
    SceneManager.m_nCurrentType = nSavedScene;
}

}  // namespace

}  // namespace mapsupport_test
