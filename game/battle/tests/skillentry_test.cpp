// Skill entries: stock counts, use and cost, sell prices, the choice of a scene's list, and skill rows and list windows read back from the stand-in.
#include "game/battle/SkillEntry.h"

#include "game/battle/UnitParams.h"
#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace skillentry_test {

namespace {

using Strings = std::vector<std::string>;

// Fixture for the tests that need a playable world. Its helpers build stocks entry by entry and
// boil them down to plain pairs, so that one comparison covers the whole stock, free places and
// their order included.
class SkillEntryTest : public PlayWorld
{
protected:
    // Makes a stock of the given number of default-constructed entries. Tests then fill the places
    // they need by index, leaving gaps that a list or a search has to cope with.
    static VECTOR_CLASS<cHasSkill> Stock(size_t nEntries) { return VECTOR_CLASS<cHasSkill>(nEntries); }
    static cHasSkill Held(int nList, int nSkill, int nCount)
    {
        cHasSkill entry;
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
        entry.m_nCount = nCount;
        return entry;
    }
    // (skill, count) of every entry.
    static std::vector<std::pair<int, int>> Contents(const VECTOR_CLASS<cHasSkill>& stock)
    {
        // The list number is left out of the pairs, so a test that depends on it has to check
        // m_nSkillList itself, as AFreedEntryTakesTheNextNewSkill does.
        std::vector<std::pair<int, int>> out;
        for (const cHasSkill& e : stock)
            out.push_back({e.m_nSkill, e.m_nCount});
        return out;
    }
};

// ---------------------------------------------------------------------------
// AddSkillStock
// ---------------------------------------------------------------------------

using Pairs = std::vector<std::pair<int, int>>;

// One AddSkillStock call with the stock before and after it. A pair {0, 0} is a free entry, and
// the order of the pairs matters because entries keep their places.
struct StockCase
{
    const char* szName;
    Pairs before;     // (skill, count) in list 0
    int nSkill;
    // Positive to add pieces, negative to take them, 0 for a call that succeeds without changing
    // the stock.
    int nDelta;
    int nMax;         // stock maximum of the skill
    // 1 when the call is accepted, 0 when it is refused. Accepted does not mean that the whole
    // delta was applied: 3 pieces against a maximum of 2 store 2 and still give 1. In the rows
    // with 0 the stock stays as it was.
    int nResult;
    Pairs after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StockCase. A failure then shows the case's name instead of the raw bytes of the struct.
void PrintTo(const StockCase& c, std::ostream* os) { *os << c.szName; }

class StockTable : public SkillEntryTest, public testing::WithParamInterface<StockCase> {};

TEST_P(StockTable, ChangesOneSkillsCount)
{
    const StockCase& c = GetParam();
    // The maximum belongs to the skill in the world's table, not to the entry, so it has to be set
    // before the call that reads it.
    SkillAt(LIST_SWORD, c.nSkill).m_nStockMax = c.nMax;
    VECTOR_CLASS<cHasSkill> stock;
    // Free entries are built by Held too and so carry the sword list's number. Being free
    // therefore depends on the skill and the count, not on the list.
    for (const auto& [nSkill, nCount] : c.before)
        stock.push_back(Held(LIST_SWORD, nSkill, nCount));
    EXPECT_EQ(AddSkillStock(stock, LIST_SWORD, c.nSkill, c.nDelta), c.nResult);
    EXPECT_EQ(Contents(stock), c.after);
}

// In the first row 3 pieces of skill 2 meet a maximum of 2: the first free entry, at index 1,
// takes 2 and the one behind it stays free. Taking 5 of 2 held ends at {0, 0}, not at -3. The
// names become parts of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, StockTable, testing::Values(
    StockCase{"NewSkillTakesTheFirstFreeEntryUpToItsMaximum", {{3, 1}, {0, 0}, {0, 0}}, 2, 3, 2, 1, {{3, 1}, {2, 2}, {0, 0}}},
    StockCase{"MoreOfAFullSkillIsRefused", {{2, 2}, {0, 0}}, 2, 1, 2, 0, {{2, 2}, {0, 0}}},
    StockCase{"MoreOfAHeldSkillAdds", {{0, 0}, {2, 1}}, 2, 3, 9, 1, {{0, 0}, {2, 4}}},
    StockCase{"NoFreeEntryRefusesANewSkill", {{3, 1}, {4, 1}}, 2, 1, 9, 0, {{3, 1}, {4, 1}}},
    StockCase{"AnEntryWithCountLeftIsNotFree", {{0, 1}}, 2, 1, 9, 0, {{0, 1}}},
    StockCase{"TakingTheLastPieceFreesTheEntry", {{2, 1}, {3, 1}}, 2, -1, 9, 1, {{0, 0}, {3, 1}}},
    StockCase{"TakingMoreThanHeldStopsAtZero", {{2, 2}}, 2, -5, 9, 1, {{0, 0}}},
    StockCase{"TakingOneOfSeveral", {{2, 3}}, 2, -1, 9, 1, {{2, 2}}},
    StockCase{"TakingASkillNotHeldIsRefused", {{3, 1}}, 2, -1, 9, 0, {{3, 1}}},
    StockCase{"DeltaZeroChangesNothing", {{0, 0}}, 2, 0, 9, 1, {{0, 0}}},
    StockCase{"SkillZeroIsRefused", {{0, 0}}, 0, 1, 9, 0, {{0, 0}}},
    // A file may hold a stock maximum of 0: nothing can be stocked, and the
    // free entry stays free (it must not become a skill with no pieces).
    StockCase{"MaximumZeroRefusesAndLeavesTheEntryFree", {{0, 0}}, 2, 1, 0, 0, {{0, 0}}}),
    [](const testing::TestParamInfo<StockCase>& info) { return info.param.szName; });

// Taking the last piece empties an entry in place and the entries behind it do not move up. Skill
// 4 therefore lands at index 0, where skill 2 was, and skill 3 is still found at index 1.
TEST_F(SkillEntryTest, AFreedEntryTakesTheNextNewSkill)
{
    VECTOR_CLASS<cHasSkill> stock = Stock(2);
    stock[0] = Held(LIST_SWORD, 2, 1);
    stock[1] = Held(LIST_SWORD, 3, 1);
    ASSERT_EQ(AddSkillStock(stock, LIST_SWORD, 2, -1), 1);
    ASSERT_EQ(AddSkillStock(stock, LIST_SWORD, 4, 1), 1);
    EXPECT_EQ(Contents(stock), (Pairs{{4, 1}, {3, 1}}));
    EXPECT_EQ(stock[0].m_nSkillList, LIST_SWORD);
    EXPECT_EQ(HasSkill_Find(stock, 3), 1);
    // A skill that is not held gives index -1 but count 0, so the index has to be checked before
    // it is used while the count can be used as it is.
    EXPECT_EQ(HasSkill_Find(stock, 7), -1);
    EXPECT_EQ(HasSkill_GetCount(stock, 4), 1);
    EXPECT_EQ(HasSkill_GetCount(stock, 7), 0);
}

// Both entries start with 2 pieces, so the different results come from the skills alone. The
// cSkillEntry wraps the stock's own entry rather than a copy, which is why the lower count shows
// in the stock after the temporary is gone.
TEST_F(SkillEntryTest, ConsumeStockTakesAPieceOnlyOfSkillsThatVanish)
{
    SKILL_STOCK stock(2, Stock(2));
    stock[LIST_MAGIC][0] = Held(LIST_MAGIC, 2, 2);
    stock[LIST_SWORD][0] = Held(LIST_SWORD, 2, 2);  // the sword list's skills stay in the stock
    cSkillEntry(stock[LIST_MAGIC][0]).ConsumeStock(stock);
    cSkillEntry(stock[LIST_SWORD][0]).ConsumeStock(stock);
    EXPECT_EQ(stock[LIST_MAGIC][0].m_nCount, 1);
    EXPECT_EQ(stock[LIST_SWORD][0].m_nCount, 2);
}

// ---------------------------------------------------------------------------
// Use and cost
// ---------------------------------------------------------------------------

struct UseCase
{
    const char* szName;
    int nList;
    int nSkill;
    int nCount;
    // SP at hand when the skill is to be used. The magic rows show that it plays no part there: 0
    // SP is enough with a use left, and 99 SP does not help without one.
    int nSP;
    int bUnlimited;
    int nUsable;
};

void PrintTo(const UseCase& c, std::ostream* os) { *os << c.szName; }

class UseTable : public SkillEntryTest, public testing::WithParamInterface<UseCase> {};

// The count goes into the entry's uses and the SP into the call, so each row can show which of the
// two decides. With a cost of 3, 3 SP are enough and 2 are not. Uses are compared with zero, not
// tested for being positive, so -1 passes.
TEST_P(UseTable, IsUsable)
{
    const UseCase& c = GetParam();
    // Skill 0 means an empty entry, so there is no skill whose flag would matter.
    if (c.nSkill != 0)
        SkillAt(c.nList, c.nSkill).m_bUnlimited = c.bUnlimited;
    cAcqSkill entry;
    entry.m_nSkillList = c.nList;
    entry.m_nSkill = c.nSkill;
    entry.m_nUses = c.nCount;
    EXPECT_EQ(cSkillEntry(entry).IsUsable(c.nSP), c.nUsable);
}

// The sword list pays SP (skill k costs k), the magic list counts uses.
INSTANTIATE_TEST_SUITE_P(Cases, UseTable, testing::Values(
    UseCase{"EnoughSp", PlayWorld::LIST_SWORD, 3, 0, 3, 0, 1},
    UseCase{"TooLittleSp", PlayWorld::LIST_SWORD, 3, 0, 2, 0, 0},
    UseCase{"UsesLeft", PlayWorld::LIST_MAGIC, 3, 1, 0, 0, 1},
    UseCase{"NoUsesLeft", PlayWorld::LIST_MAGIC, 3, 0, 99, 0, 0},
    UseCase{"NoUsesButUnlimited", PlayWorld::LIST_MAGIC, 3, 0, 0, 1, 1},
    UseCase{"NegativeCountPasses", PlayWorld::LIST_MAGIC, 3, -1, 0, 0, 1},
    UseCase{"EmptyEntry", PlayWorld::LIST_SWORD, 0, 5, 99, 0, 0},
    UseCase{"SkillPastTheList", PlayWorld::LIST_SWORD, 40, 5, 99, 0, 0}),
    [](const testing::TestParamInfo<UseCase>& info) { return info.param.szName; });

// Each payment goes through a new cSkillEntry around the same entry, so it works with the list and
// skill set just before it, and the uses it takes are seen in the entry itself.
TEST_F(SkillEntryTest, PayCostTakesSpOrAUseAndNeverGoesBelowZero)
{
    cParam sp;
    sp.m_nValue = 20;
    sp.m_nCurrent = 4;
    cAcqSkill entry;
    entry.m_nSkillList = LIST_SWORD;
    entry.m_nSkill = 3;
    // With a cost of 10, 4 SP drop to 0 and not to -6, while 15 SP leave 5. Paying does not ask
    // first whether the cost can be met; that is the business of IsUsable.
    SkillAt(LIST_SWORD, 3).m_nSP = 10;
    cSkillEntry(entry).PayCost(sp);
    EXPECT_EQ(sp.m_nCurrent, 0);
    sp.m_nCurrent = 15;
    cSkillEntry(entry).PayCost(sp);
    EXPECT_EQ(sp.m_nCurrent, 5);

    // From here the entry pays in uses: the single use goes to 0, a second payment leaves it
    // there, and the SP stay at 5 throughout.
    entry.m_nSkillList = LIST_MAGIC;
    entry.m_nUses = 1;
    cSkillEntry(entry).PayCost(sp);
    EXPECT_EQ(entry.m_nUses, 0);
    cSkillEntry(entry).PayCost(sp);
    EXPECT_EQ(entry.m_nUses, 0);
    EXPECT_EQ(sp.m_nCurrent, 5);
    entry.m_nSkill = 5;  // unlimited
    entry.m_nUses = 3;
    cSkillEntry(entry).PayCost(sp);
    EXPECT_EQ(entry.m_nUses, 3);
    // An empty entry costs nothing, so its 3 uses are left alone.
    entry.m_nSkill = 0;
    cSkillEntry(entry).PayCost(sp);
    EXPECT_EQ(entry.m_nUses, 3);
}

// The wrapper gives stock, learnable and acquired entries one common head. Its count is taken from
// a different field for each kind; for a learnable skill it is the level, here 7.
TEST_F(SkillEntryTest, EntryHeadsOfAllThreeKinds)
{
    cHasSkill has = Held(LIST_SWORD, 2, 0);
    EXPECT_EQ(cSkillEntry(has).HasUses(), 0);
    has.m_nCount = 1;
    EXPECT_EQ(cSkillEntry(has).HasUses(), 1);
    EXPECT_EQ(cSkillEntry(has).IsValid(), 1);
    cLearnSkill learn;
    learn.m_nSkillList = LIST_MAGIC;
    learn.m_nSkill = 2;
    learn.m_nLevel = 7;
    EXPECT_EQ(cSkillEntry(learn).m_nCount, 7);
    // Compares addresses: GetSkill leads to the skill in the world's table, not to a copy, so
    // changes to the table are seen through the entry.
    EXPECT_EQ(cSkillEntry(learn).GetSkill(), &SkillAt(LIST_MAGIC, 2));
}

// The rate is a percentage, so 75 at 50% is 37.5 and becomes 38, where plain integer division
// would give 37. For -75 the result is -38, away from zero, and a rate above 100 raises the price:
// 33 at 150% is 49.5, so 50.
TEST_F(SkillEntryTest, SellPriceRoundsHalfAwayFromZero)
{
    cSkill& skill = SkillAt(LIST_SWORD, 1);
    struct { int nPrice; int nRate; int nExpected; } cases[] = {
        {75, 50, 38}, {100, 50, 50}, {0, 50, 0}, {75, 0, 0}, {33, 150, 50}, {-75, 50, -38},
    };
    for (const auto& c : cases) {
        skill.m_nPrice = c.nPrice;
        // The rate is a system setting and not an argument, so it has to be set before each call.
        System.m_nSkillSellRate = c.nRate;
        EXPECT_EQ(GetSellPrice(skill), c.nExpected) << c.nPrice << " at " << c.nRate << "%";
    }
}

TEST_F(SkillEntryTest, GreyingByContextAndTargets)
{
    cSkill& skill = SkillAt(LIST_SWORD, 2);
    // With these two flags off, contexts 1, 2 and 5 grey the skill and the other five do not.
    // m_bBattleSkill is left as the world sets it.
    skill.m_bMapSkill = 0;
    skill.m_bBattleQuick = 0;
    const int anExpected[] = {0, 1, 1, 0, 0, 1, 0, 0};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(IsGreyedIn(skill, n), anExpected[n]) << n;
    // Each row is the skill's target kind, the argument and the expected result. The result is
    // more than a yes or no: kinds 2 and 3 give 2 and 3, so it must not be compared with 1. Kind 1
    // passes with argument 0 and fails with 1; kind 0 does the reverse.
    const int anTarget[][3] = {{0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {2, 1, 2}, {3, 0, 3}, {4, 1, 0}};
    for (const auto& t : anTarget) {
        skill.m_nTarget = t[0];
        EXPECT_EQ(CheckTarget(skill, t[1]), t[2]) << t[0];
    }
    skill.m_nTarget = 0;
    EXPECT_EQ(CheckTarget(skill, 0), 0);
}

// ---------------------------------------------------------------------------
// Which list a scene shows
// ---------------------------------------------------------------------------

class ListChoice : public SkillEntryTest
{
protected:
    // The base has to run first, because it fills the table that the third list is copied from.
    // With three lists a search can skip a hidden one and still go round the end.
    void SetUp() override
    {
        SkillEntryTest::SetUp();
        SkillListTable.push_back(MakeListCopy());
    }
    // The copy keeps the sword list's skills and scene flags and differs only in its name, so
    // which list is chosen depends on the flags a test sets.
    static cSkillList MakeListCopy()
    {
        cSkillList list = SkillListTable.At(LIST_SWORD);
        list.m_szName = "第三";
        return list;
    }
    // Clears the scene's flag in every list before setting the wanted ones, so flags from the
    // world or an earlier call do not linger. An empty set hides all lists; other scenes are not
    // touched.
    static void ShowOnly(std::initializer_list<int> lists, int nScene)
    {
        for (cSkillList& list : SkillListTable)
            list.m_vecScene.At(nScene) = 0;
        for (int n : lists)
            SkillListTable.At(n).m_vecScene.At(nScene) = 1;
    }
};

// The index is both the start and the result. With lists 0 and 2 shown, 2 goes round the end to 0,
// and 0 skips the hidden list 1 to reach 2. When no list is shown the call gives 0 and leaves the
// index alone.
TEST_F(ListChoice, NextGoesRoundToTheNextShownList)
{
    constexpr int S = SKILL_SCENE_MAP_SKILL;
    int n = 2;
    ShowOnly({2}, S);
    EXPECT_EQ(SkillList_Next(&n, S), 1);
    EXPECT_EQ(n, 2);  // a full turn back to itself
    ShowOnly({0, 2}, S);
    EXPECT_EQ(SkillList_Next(&n, S), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(SkillList_Next(&n, S), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(SkillList_CountShown(S), 2);
    ShowOnly({}, S);
    n = 1;
    EXPECT_EQ(SkillList_Next(&n, S), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(SkillList_CountShown(S), 0);
}

TEST_F(ListChoice, SelectNextFromAndReset)
{
    constexpr int S = SKILL_SCENE_BATTLE_SKILL;
    ShowOnly({1}, S);
    int n = 0;
    // List 2 is wanted but hidden, so the search goes on from it, round past 0, to list 1. The
    // next call wants list 1, which is shown, and takes it without searching on.
    EXPECT_EQ(SkillList_SelectOrNext(&n, 2, S), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(SkillList_SelectOrNext(&n, 1, S), 1);
    EXPECT_EQ(n, 1);
    n = -3;  // not a list index
    EXPECT_EQ(SkillList_NextFrom(&n, S), 1);
    EXPECT_EQ(n, 1);
    // The scroll position and the cursor row belong to the list on show. They survive when the
    // search comes back to the same list and go to 0 once another list is chosen, as they could
    // point past its end.
    int nTop = 4, nRow = 2;
    EXPECT_EQ(SkillList_NextAndReset(&n, &nTop, &nRow, S), 1);  // stays on list 1
    EXPECT_EQ(nTop, 4);
    EXPECT_EQ(nRow, 2);
    ShowOnly({1, 2}, S);
    EXPECT_EQ(SkillList_NextAndReset(&n, &nTop, &nRow, S), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(nTop, 0);
    EXPECT_EQ(nRow, 0);
    ShowOnly({}, S);
    EXPECT_EQ(SkillList_NextAndReset(&n, &nTop, &nRow, S), 0);
}

TEST_F(ListChoice, FirstListWithASkillOrAPiece)
{
    constexpr int S = SKILL_SCENE_READY;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    // The unit needs one set of acquired skills per list, so the third list gets its own. It is
    // copied from list 0 before any skill is given and so starts out empty.
    unit.m_vecAcqSkill.resize(3, unit.m_vecAcqSkill.At(0));
    int n = 0;
    // The result is 1 although the unit has no skill: it reports that a shown list was found, not
    // that the list holds something.
    EXPECT_EQ(SkillList_FirstWithSkill(&n, S, unit), 1);
    EXPECT_EQ(n, 0);  // nothing held: the index as it is
    Give(unit, 2, 1);
    EXPECT_EQ(SkillList_FirstWithSkill(&n, S, unit), 1);
    EXPECT_EQ(n, 2);
    // The search starts from index 2, the list with the skill. Since that list is now hidden, list
    // 0 is chosen although the unit has nothing in it.
    ShowOnly({0, 1}, S);
    EXPECT_EQ(SkillList_FirstWithSkill(&n, S, unit), 1);
    EXPECT_EQ(n, 0);  // list 2 not shown: from index 2 the next shown list

    SKILL_STOCK stock(3, Stock(2));
    // The piece lies in the second place of its list, so the search has to look beyond a free
    // first entry.
    stock[1][1] = Held(1, 3, 1);
    n = 0;
    EXPECT_EQ(SkillList_FirstWithHeld(&n, S, stock), 1);
    EXPECT_EQ(n, 1);
}

// Lists 0 and 2 both hold a skill, so the two modes give different answers: 0 by order, 2 by the
// main skill.
TEST_F(ListChoice, PickForUnitFollowsTheMainSkillInAutomaticMode)
{
    constexpr int S = SKILL_SCENE_MAP_SKILL;
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    unit.m_vecAcqSkill.resize(3, unit.m_vecAcqSkill.At(0));
    Give(unit, 0, 1);
    // Give returns the index of the entry it filled, which SetMainSkill needs along with the list.
    const int nEntry = Give(unit, 2, 1);
    int n = -1;
    EXPECT_EQ(SkillList_PickForUnit(&n, S, unit), 1);  // manual: the first list with a skill
    EXPECT_EQ(n, 0);
    System.m_nBattleMode = 1;
    ASSERT_EQ(SetMainSkill(unit, 2, nEntry), 1);
    EXPECT_EQ(SkillList_PickForUnit(&n, S, unit), 1);
    EXPECT_EQ(n, 2);
    // With the main skill's list hidden, the choice moves on from 2 to the next shown list, 1,
    // although the unit has no skill there.
    ShowOnly({1}, S);
    EXPECT_EQ(SkillList_PickForUnit(&n, S, unit), 1);
    EXPECT_EQ(n, 1);
}

// ---------------------------------------------------------------------------
// Rows and list windows, read back from the stand-in
// ---------------------------------------------------------------------------

TEST_F(SkillEntryTest, SpRowShowsIconNameAndCost)
{
    // Sword skill 3 "応急手当": category 1 (symbol 2), cost 3 SP.
    DrawRow(Screen(), SkillAt(LIST_SWORD, 3), 100, 40, LIST_SWORD, SKILL_USE_NEVER_GREY, 1, 0, SKILL_PRICE_NONE);
    // The icon is cut from a strip of 16-pixel symbols, so symbol 2 starts at source x 2 * 16 =
    // 32. The name follows at 100 + 16 = 116.
    EXPECT_EQ(CallsNamed("DDBltStretch"), (Strings{"DDBltStretch 100,40,16,16,32,0,16,16,1"}));
    // The cost "%3d" at x + 148 = 248, ten cells after the name's start.
    EXPECT_EQ(TextAt(2, 116, 40), "応急手当      3");
    EXPECT_EQ(TextAt(2, 248, 40), "  3");
    // Font 3 is the greyed counterpart of font 2, so a row that is never greyed must leave it
    // unused.
    EXPECT_TRUE(TextLines(3).empty());
}

TEST_F(SkillEntryTest, GreyedUseLimitedRowUsesTheGreyFonts)
{
    // Magic skill 2 "火炎": 4 uses of 5; the list shows the sense on the icon.
    SkillAt(LIST_MAGIC, 2).m_bMapSkill = 0;
    // The map flag is off and the context asks for a map skill, so the whole row turns grey: the
    // name goes from font 2 to 3 and the small use counts from font 0 to 1. The two normal fonts
    // must then have no text at all.
    DrawRow(Screen(), SkillAt(LIST_MAGIC, 2), 0, 0, LIST_MAGIC, SKILL_USE_MAP_SKILL, 1, 4, SKILL_PRICE_NONE);
    EXPECT_EQ(TextAt(3, 16, 0), "火炎");
    EXPECT_EQ(TextAt(1, 150, 0), " 4");
    EXPECT_EQ(TextAt(1, 167, 3), "/");
    EXPECT_EQ(TextAt(1, 174, 6), " 5");
    EXPECT_TRUE(TextLines(0).empty());
    EXPECT_TRUE(TextLines(2).empty());
    // Required sense 2 of the skill in 8 x 8 digits at (x, y + 8), at least
    // two digits wide: " 2".
    const Strings digits = CallsNamed("DDBltStretch");
    // The icon and one digit: the leading blank of " 2" draws nothing. The 2 stands in the second
    // cell, at x 8, and comes from source x 2 * 8 = 16.
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[1], "DDBltStretch 8,8,8,8,16,0,8,8,1");
}

TEST_F(SkillEntryTest, UnlimitedRowShowsDashesAndEquipmentNoCost)
{
    DrawRow(Screen(), SkillAt(LIST_MAGIC, 5), 0, 0, LIST_MAGIC, SKILL_USE_NEVER_GREY, 1, 0, SKILL_PRICE_NONE);
    EXPECT_EQ(TextAt(0, 150, 0), "-");
    EXPECT_EQ(TextAt(0, 174, 6), "-");
    // Drawn calls pile up until they are cleared, so without this the next check would also see
    // the row before.
    ClearDrawn();
    DrawRow(Screen(), SkillAt(LIST_SWORD, 8), 0, 0, LIST_SWORD, SKILL_USE_NEVER_GREY, 1, 0, SKILL_PRICE_NONE);
    // Compares all the text in the font, not one position, so a cost column anywhere in the row
    // would fail the test.
    EXPECT_EQ(TextLines(2), (Strings{"16,0:鉄の剣"}));
    // A skill usable only from the stock has no cost column either.
    ClearDrawn();
    cSkill& stockOnly = SkillAt(LIST_SWORD, 1);
    stockOnly.m_bMapSkill = stockOnly.m_bBattleSkill = stockOnly.m_bBattleQuick = 0;
    DrawRow(Screen(), stockOnly, 0, 0, LIST_SWORD, SKILL_USE_NEVER_GREY, 1, 0, SKILL_PRICE_NONE);
    EXPECT_EQ(TextLines(2), (Strings{"16,0:斬撃"}));
}

TEST_F(SkillEntryTest, ListRowsShowCountsAndPrices)
{
    // Shop goods: buying price with the list's money unit, " 在庫 5".
    cHasSkill goods = Held(LIST_SWORD, 2, 5);
    cSkillEntry(goods).DrawListRow(Screen(), 0, 0, SKILL_USE_NEVER_GREY, 1, 1, SKILL_PRICE_BUY);
    EXPECT_EQ(TextAt(2, 208, 0), "   200G 在庫 5");  // the count right after, at 208 + 112
    ClearDrawn();
    // The unlimited count is a marker and not a number to show, so the count column stays empty.
    goods.m_nCount = SKILL_COUNT_UNLIMITED;
    cSkillEntry(goods).DrawListRow(Screen(), 0, 0, SKILL_USE_NEVER_GREY, 1, 1, SKILL_PRICE_BUY);
    EXPECT_EQ(TextAt(2, 320, 0), "");
    ClearDrawn();
    // Stock without prices and cost: "%2dコ" at x + 144.
    cHasSkill held = Held(LIST_SWORD, 2, 3);
    cSkillEntry(held).DrawListRow(Screen(), 0, 0, SKILL_USE_NEVER_GREY, 0, 1, SKILL_PRICE_NONE);
    EXPECT_EQ(TextAt(2, 144, 0), " 3コ");
    ClearDrawn();
    // Selling: half price (rate 50), count at 208 + 112.
    cSkillEntry(held).DrawListRow(Screen(), 0, 0, SKILL_USE_ALWAYS_GREY, 1, 1, SKILL_PRICE_SELL);
    // Skill 2 costs 200, so at a rate of 50 it sells for 100. Price and count are both in the grey
    // font.
    EXPECT_EQ(TextAt(3, 208, 0), "   100G 3コ");
    ClearDrawn();
    // An entry without a skill draws nothing, not even an icon, although its count is still 3.
    held.m_nSkill = 0;
    cSkillEntry(held).DrawListRow(Screen(), 0, 0, SKILL_USE_NEVER_GREY, 1, 1, SKILL_PRICE_NONE);
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(SkillEntryTest, ListWindowWidthTitleAndRows)
{
    // Entries 1 and 3 stay free. The window keeps a row for a free entry: the filler text stands
    // at y 80, between the skills at 64 and 96, so row and entry index stay in step.
    VECTOR_CLASS<cHasSkill> stock = Stock(4);
    stock[0] = Held(LIST_SWORD, 1, 2);
    stock[2] = Held(LIST_SWORD, 4, 1);
    DrawSkillList_Titled(Screen(), 16, 48, stock, LIST_SWORD, 0, 3, 0, SKILL_PRICE_NONE, nullptr, "－");
    // 208 wide, (3 + 1) rows, the title line at y + 15.
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 16,48,208,64,0,0,208,64,1");
    EXPECT_EQ(TextAt(2, 16, 48), "ストック>剣技");
    EXPECT_EQ(TextAt(2, 48, 64, 2), "斬撃");
    EXPECT_EQ(TextAt(2, 32 + 148, 64, 3), "  1");  // SP cost
    EXPECT_EQ(TextAt(2, 32 + 208, 64), " 2コ");    // count after the cost column
    EXPECT_EQ(TextAt(2, 32, 80), "－");
    EXPECT_EQ(TextAt(2, 48, 96, 4), "受け流し");
    // The line is looked for among all fills, so the test does not depend on how many there are or
    // in which order they come.
    bool bLine = false;
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDFillRect"))
        bLine = bLine || (call.vArgs == std::vector<int64_t>{16, 63, 208, 1, 0xFFFAFAFA});
    EXPECT_TRUE(bLine);

    // A title of the caller's (the shop's buy list) stands in the stock's place.
    ClearDrawn();
    DrawSkillList_Titled(Screen(), 16, 48, stock, LIST_SWORD, 0, 3, 0, SKILL_PRICE_NONE, "買う>剣技", nullptr);
    EXPECT_EQ(TextAt(2, 16, 48), "買う>剣技");

    ClearDrawn();
    // The window is as high as the rows asked for, (5 + 1) * 16 = 96, not the entries left. Entry
    // 2 takes the first row at y 16; entry 3 is free and, with no filler text given, its row stays
    // blank.
    DrawSkillList_Plain(Screen(), 0, 0, stock, LIST_SWORD, 2, 5, 1, SKILL_PRICE_SELL, 0);
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 0,0,416,96,0,0,416,96,1");
    EXPECT_EQ(TextAt(2, 32, 16, 4), "受け流し");  // rows from entry 2; only two entries left
    EXPECT_EQ(TextAt(2, 32, 32), "");
}

// The description's 608-pixel window where the caller puts it, or, beside
// the battle's lists at x 148 and 64, moved left to stay on the screen.
TEST_F(SkillEntryTest, TheDescriptionWindowStaysOnTheScreen)
{
    // Pairs of the x asked for and the x used. From 16 the window ends at 624 and stays; from 64
    // it would end at 672 and is moved back to 16. An x of 0 stays 0, so the window is not simply
    // pinned to 16.
    const int cases[][2] = {{16, 16}, {148, 16}, {64, 16}, {0, 0}};
    for (const auto& c : cases) {
        ClearDrawn();
        DrawDescription(Screen(), SkillAt(LIST_SWORD, 1), c[0], 72);
        const Strings windows = CallsNamed("DDBltStretch");
        ASSERT_FALSE(windows.empty()) << c[0];
        EXPECT_EQ(windows[0], "DDBltStretch " + std::to_string(c[1]) + ",72,608,16,0,0,608,16,1") << c[0];
        EXPECT_EQ(TextLines(2), (Strings{std::to_string(c[1]) + ",72:斬撃の説明"})) << c[0];
    }
}

// Skill 1 keeps the normal font while skill 2, which needs sense 9, goes to the grey one. The last
// check makes sure that the greyed name is not drawn in the normal font as well.
TEST_F(SkillEntryTest, UserWhoMissesTheConditionSeesTheRowGreyed)
{
    ListAt(LIST_SWORD).m_bStockAsLearn = 1;
    SkillAt(LIST_SWORD, 2).m_nNeedSense = 9;  // the unit has 3
    VECTOR_CLASS<cHasSkill> stock = Stock(2);
    stock[0] = Held(LIST_SWORD, 1, 1);
    stock[1] = Held(LIST_SWORD, 2, 1);
    cFriend user = MakeAlly(CLASS_FIGHTER, "A");
    DrawSkillList_ForUnit(Screen(), 0, 0, stock, LIST_SWORD, 0, 2, 0, SKILL_PRICE_NONE, 0, &user);
    EXPECT_EQ(TextAt(2, 32, 16, 2), "斬撃");
    EXPECT_EQ(TextAt(3, 32, 32, 3), "魔法剣");
    EXPECT_EQ(TextAt(2, 32, 32, 3), "");
}

TEST_F(SkillEntryTest, PreviewShowsTheNextListOnlyWhenThereIsOne)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "A");
    Give(unit, LIST_MAGIC, 2);
    ShowNextSkillListWindow_Default(Screen(), 300, 40, unit, LIST_SWORD, SKILL_SCENE_READY);
    EXPECT_EQ(TextAt(2, 300, 40), "魔法");
    EXPECT_EQ(TextAt(2, 332, 56, 2), "火炎");
    ClearDrawn();
    // The search for the next list now comes back to the sword list itself, which is already on
    // show, so nothing may be drawn.
    ListAt(LIST_MAGIC).m_vecScene.At(SKILL_SCENE_READY) = 0;  // one shown list: no preview
    ShowNextSkillListWindow_Default(Screen(), 300, 40, unit, LIST_SWORD, SKILL_SCENE_READY);
    EXPECT_TRUE(DDStubCalls().empty());
    // The second list is shown again, so the empty screen that follows can come only from the
    // setting.
    ListAt(LIST_MAGIC).m_vecScene.At(SKILL_SCENE_READY) = 1;
    System.m_bTwoSkillLists = 0;
    ShowNextSkillListWindow_Default(Screen(), 300, 40, unit, LIST_SWORD, SKILL_SCENE_READY);
    EXPECT_TRUE(DDStubCalls().empty());

    System.m_bTwoSkillLists = 1;
    SKILL_STOCK stock(2, Stock(12));
    stock[LIST_SWORD][0] = Held(LIST_SWORD, 3, 1);
    // Starting from the magic list, the next shown list is found by going round to the sword list.
    // The height is (4 + 1) * 16 = 80, the title line and the four rows.
    ShowNextStockListWindow(Screen(), 0, 0, stock, LIST_MAGIC, SKILL_SCENE_READY_STOCK, 4, 0);
    // The sword list's 12 entries, at most 4 rows, wide: 272 x 80.
    EXPECT_EQ(CallsNamed("DDBltStretch").at(0), "DDBltStretch 0,0,272,80,0,0,272,80,1");
    EXPECT_EQ(TextAt(2, 32, 16, 4), "応急手当");
}

}  // namespace

}  // namespace skillentry_test
