// Learned-skill changes with their result codes, the re-check of learned skills, teaching everything, prices, and enemy units made from placements.
#include "game/battle/LearnedSkills.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/battle/UnitParams.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/map/MapScene.h"

namespace learnedskills_test {

namespace {

class LearnedSkillsTest : public GameUnitWorld
{
protected:
    static constexpr int STRIKE = 1;   // sword skill 1: category 1, sense 1, SP
    static constexpr int GUARD = 4;    // sword skill 4: category 0, sense 1
    static constexpr int HASTE = 6;    // sword skill 6: category 0, no sense
    static constexpr int HEAL = 3;     // magic skill 3: category 1, no sense, 5 uses

    void SetUp() override
    {
        GameUnitWorld::SetUp();
        m_unit = MakeAlly(CLASS_FIGHTER, "アレン");
        m_unit.BuildSkillSlots(1);
        CurrentParty().FixReferences();
    }

    cParty& Party() { return CurrentParty(); }

    int Stock(int nList, int nSkill) { return Party().GetStockCount(nList, nSkill); }

    cFriend m_unit;
};

TEST_F(LearnedSkillsTest, PuttingASkillLimitedByUsesFillsItsUses)
{
    m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nUses = 1;
    EXPECT_EQ(PutSkillInSlot(m_unit, LIST_MAGIC, 0, HEAL, 1), 1);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nUses, 5);
    m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nUses = 7;
    EXPECT_EQ(PutSkillInSlot(m_unit, LIST_SWORD, 0, HASTE, 1), 1);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nUses, 7);  // SP skill: as it was
    EXPECT_EQ(PutSkillInSlot(m_unit, LIST_SWORD, 1, 0, 1), 0);
    EXPECT_EQ(PutSkillInSlot(m_unit, LIST_SWORD, 1, HASTE, 1), 0);  // held already
}

TEST_F(LearnedSkillsTest, SwapNeedsEachSlotToTakeTheOthersSkill)
{
    Give(m_unit, LIST_SWORD, HASTE);
    Give(m_unit, LIST_SWORD, HEAL);
    auto& slots = m_unit.m_vecAcqSkill.At(LIST_SWORD);
    slots.At(0).m_bEquip = 1;
    EXPECT_EQ(SwapLearnedSkills(m_unit, LIST_SWORD, 0, 1), 1);
    EXPECT_EQ(slots.At(0).m_nSkill, HEAL);
    EXPECT_EQ(slots.At(1).m_nSkill, HASTE);
    EXPECT_EQ(slots.At(1).m_bEquip, 1);

    // Slots that each accept only their own category refuse the exchange.
    slots.At(0).m_Slot.m_bAnyCateg = 0;
    slots.At(0).m_Slot.m_vecAcqCond.assign(1, cAcqCond());
    slots.At(0).m_Slot.m_vecAcqCond[0].m_nCateg = 1;
    slots.At(1).m_Slot.m_bAnyCateg = 0;
    slots.At(1).m_Slot.m_vecAcqCond.assign(1, cAcqCond());
    slots.At(1).m_Slot.m_vecAcqCond[0].m_nCateg = 0;
    EXPECT_EQ(SwapLearnedSkills(m_unit, LIST_SWORD, 0, 1), 0);
    EXPECT_EQ(slots.At(0).m_nSkill, HEAL);
    EXPECT_EQ(slots.At(1).m_nSkill, HASTE);
}

TEST_F(LearnedSkillsTest, MoveToReserveParksTheSkillUntilTheReserveIsFull)
{
    for (int n = 0; n < SLOTS; ++n)
        Give(m_unit, LIST_MAGIC, HEAL + 3 * (n % 2));
    EXPECT_EQ(MoveToReserve(m_unit, LIST_MAGIC, 0), 1);
    EXPECT_EQ(MoveToReserve(m_unit, LIST_MAGIC, 0), 0);  // the entry is empty now
    EXPECT_EQ(MoveToReserve(m_unit, LIST_MAGIC, 1), 1);
    EXPECT_EQ(MoveToReserve(m_unit, LIST_MAGIC, 2), 0);  // reserve of two is full
    EXPECT_EQ(m_unit.m_vecReserve.At(LIST_MAGIC).At(0).m_nSkill, HEAL);
    EXPECT_EQ(m_unit.m_vecReserve.At(LIST_MAGIC).At(1).m_nSkill, HEAL + 3);
    ListAt(LIST_SWORD).m_bReserve = 0;
    Give(m_unit, LIST_SWORD, HASTE);
    EXPECT_EQ(MoveToReserve(m_unit, LIST_SWORD, 0), 0);
    cEnemy enemy = MakeEnemy(CLASS_FIGHTER, "ゴブリン");
    Give(enemy, LIST_MAGIC, HEAL);
    EXPECT_EQ(MoveToReserve(enemy, LIST_MAGIC, 0), 0);
}

// A main skill that goes into the reserve, parked or replaced from the
// stock, is the main skill no more: the unit has none until one is set.
TEST_F(LearnedSkillsTest, AMainSkillParkedInTheReserveLosesItsMark)
{
    System.m_nBattleMode = 1;
    Give(m_unit, LIST_SWORD, HASTE);
    ASSERT_EQ(SetMainSkill(m_unit, LIST_SWORD, 0), 1);
    ASSERT_EQ(MoveToReserve(m_unit, LIST_SWORD, 0), 1);
    EXPECT_EQ(m_unit.m_vecReserve.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    EXPECT_EQ(MainMarks(m_unit), 0);
    EXPECT_EQ(GetMainSkill(m_unit), nullptr);

    Give(m_unit, LIST_SWORD, GUARD);
    ASSERT_EQ(SetMainSkill(m_unit, LIST_SWORD, 0), 1);
    Party().AddStockSkill(LIST_SWORD, STRIKE, 1);
    ASSERT_EQ(ChangeLearnedSkill(m_unit, LIST_SWORD, 0, STRIKE, &Party()), CHANGE_SKILL_DONE);
    EXPECT_EQ(m_unit.m_vecReserve.At(LIST_SWORD).At(1).m_nSkill, GUARD);
    EXPECT_EQ(MainMarks(m_unit), 0);
}

TEST_F(LearnedSkillsTest, RemoveKeepsTheMarkAndReturnsTheSkillToTheStock)
{
    Give(m_unit, LIST_SWORD, HASTE);
    m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_bEquip = 1;
    EXPECT_EQ(RemoveLearnedSkill(m_unit, LIST_SWORD, 0, 1, &Party()), REMOVE_SKILL_DONE);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, 0);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_bEquip, 1);
    EXPECT_EQ(Stock(LIST_SWORD, HASTE), 1);
    EXPECT_EQ(RemoveLearnedSkill(m_unit, LIST_SWORD, 0, 1, &Party()), REMOVE_SKILL_DONE);  // empty entry

    Give(m_unit, LIST_SWORD, HASTE);
    EXPECT_EQ(RemoveLearnedSkill(m_unit, LIST_SWORD, 0, 1, nullptr), REMOVE_SKILL_STOCK_REFUSED);
    // A stock at its maximum keeps the skill on the unit.
    SkillAt(LIST_SWORD, HASTE).m_nStockMax = 1;
    EXPECT_EQ(RemoveLearnedSkill(m_unit, LIST_SWORD, 0, 1, &Party()), REMOVE_SKILL_STOCK_REFUSED);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    SkillAt(LIST_SWORD, HASTE).m_bCannotForget = 1;
    EXPECT_EQ(RemoveLearnedSkill(m_unit, LIST_SWORD, 0, 0, &Party()), REMOVE_SKILL_CANNOT_FORGET);
}

struct ChangeCase
{
    const char* szName;
    int nHeld;          // skill in sword slot 0 before (0 = empty)
    int bReserve;       // the list has a reserve
    int bReserveFull;
    int bCannotForget;  // the held skill
    int bToStock;       // forgotten skills return to the stock
    int nStockMaxHeld;  // stock maximum of the held skill
    int nNew;
    int nExpected;
    int nSlotAfter;     // skill in slot 0 afterwards
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.szName; }

// Skill 6 of the sword list is held (when any); skill 3 is taken from the stock.
class ChangeSkillTable : public LearnedSkillsTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeSkillTable, Codes)
{
    const ChangeCase& c = GetParam();
    ListAt(LIST_SWORD).m_bReserve = c.bReserve;
    ListAt(LIST_SWORD).m_bForgetToStock = c.bToStock;
    SkillAt(LIST_SWORD, HASTE).m_bCannotForget = c.bCannotForget;
    SkillAt(LIST_SWORD, HASTE).m_nStockMax = c.nStockMaxHeld;
    if (c.nHeld)
        Give(m_unit, LIST_SWORD, c.nHeld);
    if (c.bReserveFull)
        for (cAcqSkill& parked : m_unit.m_vecReserve.At(LIST_SWORD))
            parked.m_nSkill = 9;
    if (c.nStockMaxHeld == 1)
        Party().AddStockSkill(LIST_SWORD, HASTE, 1);
    Party().AddStockSkill(LIST_SWORD, 3, 2);
    EXPECT_EQ(ChangeLearnedSkill(m_unit, LIST_SWORD, 0, c.nNew, &Party()), c.nExpected);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, c.nSlotAfter);
    if (c.nExpected == CHANGE_SKILL_DONE)
        EXPECT_EQ(Stock(LIST_SWORD, 3), 1);
    else
        EXPECT_EQ(Stock(LIST_SWORD, 3), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeSkillTable,
    testing::Values(
        ChangeCase{"EmptyEntryTakesFromStock", 0, 1, 0, 0, 1, 9, 3, CHANGE_SKILL_DONE, 3},
        ChangeCase{"OldSkillParked", 6, 1, 0, 0, 1, 9, 3, CHANGE_SKILL_DONE, 3},
        ChangeCase{"ReserveFull", 6, 1, 1, 0, 1, 9, 3, CHANGE_SKILL_RESERVE_FULL, 6},
        ChangeCase{"OldCannotBeForgotten", 6, 0, 0, 1, 1, 9, 3, CHANGE_SKILL_CANNOT_FORGET, 6},
        ChangeCase{"StockCannotTakeTheOld", 6, 0, 0, 0, 1, 1, 3, CHANGE_SKILL_STOCK_REFUSED, 6},
        ChangeCase{"ForgottenWithoutStock", 6, 0, 0, 0, 0, 9, 3, CHANGE_SKILL_DONE, 3},
        // skill 2 needs sense 2: the fighter of the world has 3 in each
        // category; skill 0 (no skill) is always learnable in the check
        ChangeCase{"NotLearnableHere", 0, 1, 0, 0, 1, 9, 99, CHANGE_SKILL_NOT_LEARNABLE, 0}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.szName); });

TEST_F(LearnedSkillsTest, ParkedOldSkillGoesToTheReserveNotTheStock)
{
    Give(m_unit, LIST_SWORD, HASTE);
    Party().AddStockSkill(LIST_SWORD, 3, 1);
    ASSERT_EQ(ChangeLearnedSkill(m_unit, LIST_SWORD, 0, 3, &Party()), CHANGE_SKILL_DONE);
    EXPECT_EQ(m_unit.m_vecReserve.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    EXPECT_EQ(Stock(LIST_SWORD, HASTE), 0);
}

// A slot that refuses the skill after the stock gave it: the stock gets both
// skills back as they were, the unit keeps its old skill, the answer is 0.
TEST_F(LearnedSkillsTest, LearnFromStockRefusedRestoresTheStock)
{
    Give(m_unit, LIST_SWORD, HASTE);
    Party().AddStockSkill(LIST_SWORD, GUARD, 1);
    cSlot& rules = m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_Slot;
    rules.m_bAnyCateg = 0;
    rules.m_vecAcqCond.assign(1, cAcqCond());
    rules.m_vecAcqCond[0].m_nCateg = 1;  // GUARD is of category 0
    EXPECT_EQ(Party().LearnFromStock(m_unit, LIST_SWORD, 0, GUARD), 0);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    EXPECT_EQ(Stock(LIST_SWORD, GUARD), 1);
    EXPECT_EQ(Stock(LIST_SWORD, HASTE), 0);

    rules.m_vecAcqCond[0].m_nCateg = 0;
    EXPECT_EQ(Party().LearnFromStock(m_unit, LIST_SWORD, 0, GUARD), 1);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, GUARD);
    EXPECT_EQ(Stock(LIST_SWORD, GUARD), 0);
    EXPECT_EQ(Stock(LIST_SWORD, HASTE), 1);
}

TEST_F(LearnedSkillsTest, CheckMovesSkillsThatNoLongerFitToTheReserveOrTheStock)
{
    Give(m_unit, LIST_SWORD, HASTE);
    Give(m_unit, LIST_MAGIC, HEAL);
    ListAt(LIST_MAGIC).m_bReserve = 0;
    ListAt(LIST_MAGIC).m_bForgetToStock = 1;
    // Neither skill fits its slot any more: the class may not learn them.
    SkillAt(LIST_SWORD, HASTE).m_nLearnClass = CLASS_MAGE;
    SkillAt(LIST_MAGIC, HEAL).m_nLearnClass = CLASS_MAGE;
    CheckLearnedSkills(m_unit);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, 0);
    EXPECT_EQ(m_unit.m_vecReserve.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, 0);
    EXPECT_EQ(Stock(LIST_MAGIC, HEAL), 1);

    // While the save slots are scanned the skills are left alone.
    Give(m_unit, LIST_MAGIC, HEAL);
    bScanningSaveSlots = 1;
    CheckLearnedSkills(m_unit);
    bScanningSaveSlots = 0;
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, HEAL);
}

TEST_F(LearnedSkillsTest, LearnAllSkillsTeachesTheListsThatSayF8)
{
    ListAt(LIST_MAGIC).m_bTestLearnAll = 1;
    SkillAt(LIST_MAGIC, 2).m_bNotUsed = 1;
    ListAt(LIST_MAGIC).m_bReserve = 0;
    for (cSkillList& list : SkillListTable)
        list.m_vecSlot.assign(12, cSlot());
    LearnAllSkills(m_unit);
    std::vector<int> learned;
    for (const cAcqSkill& entry : m_unit.m_vecAcqSkill.At(LIST_MAGIC))
        if (entry.m_nSkill != 0)
            learned.push_back(entry.m_nSkill);
    EXPECT_EQ(learned, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const cAcqSkill& entry : m_unit.m_vecAcqSkill.At(LIST_SWORD))
        EXPECT_EQ(entry.m_nSkill, 0);
}

TEST_F(LearnedSkillsTest, DroppingOnFallTakesOnlyTheListsThatSaySo)
{
    Give(m_unit, LIST_SWORD, HASTE);
    Give(m_unit, LIST_MAGIC, HEAL);
    ListAt(LIST_MAGIC).m_bForgetOnDeath = 1;
    DropSkillsOnFall(m_unit, &Party());
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, 0);
    EXPECT_EQ(Stock(LIST_MAGIC, HEAL), 1);
    ListAt(LIST_SWORD).m_bForgetOnRelease = 1;
    DropSkillsOnRelease(m_unit, &Party());
    EXPECT_EQ(m_unit.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, 0);
}

TEST_F(LearnedSkillsTest, FullUses)
{
    Give(m_unit, LIST_MAGIC, HEAL);
    m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nUses = 4;
    EXPECT_EQ(HasFullUses(m_unit, LIST_MAGIC, 0, 1), 0);
    EXPECT_EQ(HasFullUses(m_unit, LIST_MAGIC, 0, 0), 1);
    m_unit.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nUses = 5;
    EXPECT_EQ(HasFullUses(m_unit, LIST_MAGIC, 0, 1), 1);
    EXPECT_EQ(HasFullUses(m_unit, LIST_MAGIC, 1, 1), 1);  // empty entry
}

struct PriceCase
{
    int nClass;
    int nLevel;
    int bNoRelease;
    int nScout, nRevive, nRelease;
};

class PriceTable : public LearnedSkillsTest, public testing::WithParamInterface<PriceCase> {};

// Hire 50 + 10 a level, revival 30 + 5 a level, release 100 + 20 a level.
TEST_P(PriceTable, LevelTimesRatePlusBase)
{
    const PriceCase& c = GetParam();
    System.m_nScoutCost = 50;
    System.m_nScoutCostPerLevel = 10;
    System.m_nReviveCost = 30;
    System.m_nReviveCostPerLevel = 5;
    System.m_nReleasePrice = 100;
    System.m_nReleasePricePerLevel = 20;
    m_unit.m_nClass = c.nClass;
    m_unit.m_nLevel = c.nLevel;
    m_unit.m_bNoRelease = c.bNoRelease;
    EXPECT_EQ(GetScoutCost(m_unit), c.nScout);
    EXPECT_EQ(GetReviveCost(m_unit), c.nRevive);
    EXPECT_EQ(GetReleaseValue(m_unit), c.nRelease);
}

INSTANTIATE_TEST_SUITE_P(Cases, PriceTable,
                         testing::Values(PriceCase{1, 10, 0, 150, 80, 300}, PriceCase{1, 10, 1, 150, 80, 0},
                                         PriceCase{0, 10, 0, 0, 0, 0}, PriceCase{2, 1, 0, 60, 35, 120}));

TEST_F(LearnedSkillsTest, CountsUnitsWithAClass)
{
    VECTOR_CLASS<cFriend> units(5);
    units[1].m_nClass = 0;
    units[3].m_nClass = 0;
    EXPECT_EQ(CountCharaInList(units), 3);
}

// ---------------------------------------------------------------------------
// Enemy units
// ---------------------------------------------------------------------------

// A map of 8 x 6 cells whose group 2 is inactive; placing on cell (7, 5) fails.
class FakeMap : public cEnemyPlacer
{
public:
    int MapWidth() const override { return 8; }
    int MapHeight() const override { return 6; }
    int IsUnitGroupActive(const cChara& unit) override { return !(unit.m_bInGroup && unit.m_nGroup == 2); }
    int PlaceUnit(cChara& unit, int x, int y, int bExact) override
    {
        m_placed.push_back({x, y});
        return !(x == 7 && y == 5);
    }
    std::vector<std::pair<int, int>> m_placed;
};

cPutEnemy Placement(int nEnemy, int x, int y, int nGroup = 0)
{
    cPutEnemy put;
    put.m_nEnemy = nEnemy;
    put.m_nX = x;
    put.m_nY = y;
    put.m_bGroup = nGroup != 0;
    put.m_nGroup = nGroup;
    put.m_bId = 1;
    put.m_nId = 7;
    put.m_vecMoveAI.resize(2);
    return put;
}

TEST_F(LearnedSkillsTest, EnemyUnitsFromPlacements)
{
    FakeMap map;
    ENEMY_OBJECTS objects;
    ENEMY_REFS refs;
    objects.push_back(cEnemy());  // emptied first
    const VECTOR_CLASS<cPutEnemy> placements = {Placement(1, 2, 3), Placement(0, 1, 1), Placement(5, 1, 1),
                                                Placement(1, 9, 1), Placement(1, 4, 4, 2), Placement(1, 7, 5)};
    EXPECT_EQ(CreateEnemyUnits(objects, refs, map, placements), 1);
    ASSERT_EQ(objects.size(), 4u);
    ASSERT_EQ(refs.size(), 4u);
    EXPECT_EQ(refs.At(0), &objects.At(0));
    EXPECT_EQ(refs.At(3), &objects.At(3));
    const cEnemy& first = objects.At(0);
    EXPECT_EQ(first.m_szName, "ドラゴン");
    EXPECT_EQ(first.m_nMapX, 2);
    EXPECT_EQ(first.m_nId, 7);
    EXPECT_EQ(first.m_vecMoveAI.size(), 2u);
    EXPECT_EQ(first.m_bPlaced, 1);
    EXPECT_EQ(first.m_Param[PARAM_HP].m_nCurrent, first.m_Param[PARAM_HP].m_nValue);
    EXPECT_EQ(objects.At(1).m_bPlaced, 0);  // outside the map: exists off it
    EXPECT_EQ(objects.At(2).m_bPlaced, 0);  // inactive group
    EXPECT_EQ(objects.At(2).m_nGroup, 2);
    EXPECT_EQ(objects.At(3).m_bPlaced, 0);  // placing failed
    EXPECT_EQ(map.m_placed, (std::vector<std::pair<int, int>>{{2, 3}, {7, 5}}));
}

TEST_F(LearnedSkillsTest, EnemyCopyTakesHpSpAndSkills)
{
    FakeMap map;
    ENEMY_OBJECTS objects;
    ENEMY_REFS refs;
    ASSERT_EQ(AddEnemyUnitFromValues(objects, refs, map, 0, 1, 1, 1, VECTOR_CLASS<cMoveAI>(), 1), 1);
    cEnemy& source = objects.At(0);
    source.m_Param[PARAM_HP].m_nCurrent = 3;
    Give(source, LIST_SWORD, HASTE);
    ASSERT_EQ(AddEnemyUnitCopy(objects, refs, map, 1, source, 0), 1);
    const cEnemy& copy = objects.At(1);
    EXPECT_EQ(copy.m_Param[PARAM_HP].m_nCurrent, 3);
    EXPECT_EQ(copy.m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, HASTE);
    EXPECT_EQ(refs.At(1), &objects.At(1));
    EXPECT_EQ(AddEnemyUnitFromValues(objects, refs, map, 2, 0, 1, 1, VECTOR_CLASS<cMoveAI>(), 1), 0);
    // An enemy the table does not hold (an event of an older table) makes nothing.
    EXPECT_EQ(AddEnemyUnitFromValues(objects, refs, map, 2, 7, 1, 1, VECTOR_CLASS<cMoveAI>(), 1), 0);
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(refs.size(), 2u);
}

// On the map scene's own lists and cells: two enemies placed on one cell
// stand side by side; an inactive group's enemy stays off the map.
TEST_F(LearnedSkillsTest, EnemyUnitsOnTheMapScene)
{
    cMapScene scene;
    scene.SizeCellLayers();
    scene.m_vecGroupActive.assign(MAP_GROUP_COUNT, 1);
    scene.m_vecGroupActive.At(2) = 0;
    const VECTOR_CLASS<cPutEnemy> placements = {Placement(1, 2, 3), Placement(0, 0, 0), Placement(1, 2, 3),
                                                Placement(1, 5, 1, 2)};
    ASSERT_EQ(CreateEnemyUnits(scene, placements), 1);
    ASSERT_EQ(scene.m_listEnemyObjects.size(), 3u);
    ASSERT_EQ(scene.m_listEnemies.size(), 3u);
    const cEnemy& first = scene.m_listEnemyObjects.At(0);
    const cEnemy& second = scene.m_listEnemyObjects.At(1);
    EXPECT_EQ(scene.m_listEnemies.At(1), &second);
    EXPECT_EQ(first.m_bPlaced, 1);
    EXPECT_EQ(second.m_bPlaced, 1);
    EXPECT_NE(std::make_pair(first.m_nMapX, first.m_nMapY), std::make_pair(second.m_nMapX, second.m_nMapY));
    EXPECT_EQ(scene.UnitOnMapAt(MapCellIndex(2, 3)), &first);
    EXPECT_EQ(scene.m_listEnemyObjects.At(2).m_bPlaced, 0);

    ASSERT_EQ(AddEnemyUnitCopy(scene, 3, first, 1), 0);  // its cell is held
    EXPECT_EQ(scene.m_listEnemyObjects.size(), 4u);      // the unit exists off the map
    EXPECT_EQ(AddEnemyUnitFromValues(scene, 4, 1, 7, 5, VECTOR_CLASS<cMoveAI>(), 1), 1);
    EXPECT_EQ(scene.UnitOnMapAt(MapCellIndex(7, 5)), &scene.m_listEnemyObjects.At(4));
}

}  // namespace

}  // namespace learnedskills_test
