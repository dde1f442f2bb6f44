// The cursor's memory stack as a table: reset, push modes 0 and 1, pop modes 0, 1 and 2, pop on one entry.
#include "foundation/Cursor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cursor_test {

namespace {

using Entry = std::vector<int>;  // cell x, cell y, draw x, draw y
using Stack = std::vector<Entry>;  // oldest first

// A null pointer becomes an empty vector, so ReadBack can ask for the previous entry on the last
// level too.
Entry Values(const CURSOR_ENTRY* p)
{
    if (!p)
        return {};
    return {p->nCellX, p->nCellY, p->nDrawX, p->nDrawY};
}

// Reads four elements without a check, so the given entry must hold all four values.
void SetValues(CURSOR_ENTRY* p, const Entry& e)
{
    p->nCellX = e[0];
    p->nCellY = e[1];
    p->nDrawX = e[2];
    p->nDrawY = e[3];
}

// Builds the stack through the public operations only.
void Build(CURSOR_CLASS& cursor, const Stack& stack)
{
    // The reset drops whatever the cursor held, and the oldest values go into the one entry it
    // leaves. A stack needs at least one entry: at(0) throws on an empty one.
    SetValues(cursor.ResetMemory(), stack.at(0));
    for (size_t i = 1; i < stack.size(); ++i)
        SetValues(cursor.PushMemory(0), stack[i]);
}

// Reads the whole stack back, checking at every level that the current
// entry is the newest and the previous one the entry below it.
Stack ReadBack(const CURSOR_CLASS& cursor)
{
    // Reading pops the levels away, so it works on a copy and the caller's cursor stays as it was.
    CURSOR_CLASS copy = cursor;
    Stack reversed;
    for (;;) {
        reversed.push_back(Values(copy.GetCurrent()));
        int nCount = copy.GetMemoryCount();
        // Taken by value before the pop, to be compared with what becomes current after it.
        Entry below = Values(copy.GetPrevious());
        if (nCount < 2) {
            EXPECT_EQ(copy.GetPrevious(), nullptr);
            break;
        }
        // Mode 1 is the pop that leaves the level below untouched; mode 0 would zero it and mode 2
        // overwrite it before it was read. The result is the number of entries left.
        EXPECT_EQ(copy.PopMemory(1), nCount - 1);
        EXPECT_EQ(Values(copy.GetCurrent()), below);
    }
    return Stack(reversed.rbegin(), reversed.rend());
}

enum Op { PUSH, POP };

struct StackCase
{
    const char* szName;
    Stack before;
    Op op;
    int nMode;
    Stack after;
    // The count after the pop: 2 for {A, B, C}, and 1 when a single entry stays. Push cases carry
    // a 0 that is not read.
    int nPopResult;  // pops only
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.szName; }
std::string CaseName(const testing::TestParamInfo<StackCase>& info) { return info.param.szName; }

class CursorMemory : public testing::TestWithParam<StackCase> {};

TEST_P(CursorMemory, ChangesTheStackAsTheModeSays)
{
    const StackCase& c = GetParam();
    CURSOR_CLASS cursor;
    Build(cursor, c.before);
    if (c.op == PUSH) {
        CURSOR_ENTRY* pNew = cursor.PushMemory(c.nMode);
        // The returned pointer must be the new current entry, since callers such as Build write
        // through it.
        EXPECT_EQ(pNew, cursor.GetCurrent());
    } else {
        EXPECT_EQ(cursor.PopMemory(c.nMode), c.nPopResult);
    }
    EXPECT_EQ(cursor.GetMemoryCount(), static_cast<int>(c.after.size()));
    EXPECT_EQ(ReadBack(cursor), c.after);
}

// No two of A, B and C share a value, so a swapped field or a wrong level shows in the comparison.
const Entry A{1, 2, 32, 64};
const Entry B{3, 4, 96, 128};
const Entry C{5, 6, 160, 192};
const Entry Z{0, 0, 0, 0};

// From {A, B, C} the three pops differ only in what becomes of B: zeroed in mode 0, kept in mode
// 1, replaced by C in mode 2. Push mode 7 stands for a mode other than 0 and 1 and acts like 0.
INSTANTIATE_TEST_SUITE_P(Cases, CursorMemory, testing::Values(
    StackCase{"PushMode0StartsAtZero", {A}, PUSH, 0, {A, Z}, 0},
    StackCase{"PushMode1StartsWhereTheLevelBelowStands", {A, B}, PUSH, 1, {A, B, B}, 0},
    StackCase{"PushMode1OnOneEntryCopiesIt", {A}, PUSH, 1, {A, A}, 0},
    StackCase{"PushOtherModeStartsAtZero", {A}, PUSH, 7, {A, Z}, 0},
    StackCase{"PopOnOneEntryChangesNothing", {A}, POP, 2, {A}, 1},
    StackCase{"PopMode0ZeroesTheLevelBelow", {A, B, C}, POP, 0, {A, Z}, 2},
    StackCase{"PopMode1KeepsTheLevelBelow", {A, B, C}, POP, 1, {A, B}, 2},
    StackCase{"PopMode2GivesTheLevelBelowTheDroppedValues", {A, B, C}, POP, 2, {A, C}, 2},
    StackCase{"PopToOneEntryLeavesNoPrevious", {A, B}, POP, 1, {A}, 1}), CaseName);

TEST(CursorClass, StartsAsOneZeroedEntryWithNoPrevious)
{
    CURSOR_CLASS cursor;
    EXPECT_EQ(cursor.GetMemoryCount(), 1);
    EXPECT_EQ(Values(cursor.GetCurrent()), Z);
    EXPECT_EQ(cursor.GetPrevious(), nullptr);
}

TEST(CursorClass, ResetLeavesOneZeroedEntryAndReturnsIt)
{
    CURSOR_CLASS cursor;
    Build(cursor, {A, B, C});
    CURSOR_ENTRY* p = cursor.ResetMemory();
    EXPECT_EQ(p, cursor.GetCurrent());
    EXPECT_EQ(ReadBack(cursor), (Stack{Z}));
}

TEST(CursorClass, PointersFollowTheEntriesWhenTheStackGrowsDeep)
{
    CURSOR_CLASS cursor;
    // 99 pushes on top of the first entry make 100, so the pop below returns 99 and entry 98
    // becomes current. Pointers left behind by a growing stack would read wrong values here.
    for (int i = 1; i < 100; ++i)
        SetValues(cursor.PushMemory(1), {i, -i, i * 32, i * 16});
    EXPECT_EQ(Values(cursor.GetCurrent()), (Entry{99, -99, 99 * 32, 99 * 16}));
    EXPECT_EQ(Values(cursor.GetPrevious()), (Entry{98, -98, 98 * 32, 98 * 16}));
    EXPECT_EQ(cursor.PopMemory(1), 99);
    EXPECT_EQ(Values(cursor.GetCurrent()), (Entry{98, -98, 98 * 32, 98 * 16}));
}

TEST(CursorClass, ACopyPointsIntoItsOwnStack)
{
    CURSOR_CLASS cursor;
    Build(cursor, {A, B});
    // The cursor hands out pointers into its own stack; copied as they are, they would still lead
    // to the source, and the writes below would change it.
    CURSOR_CLASS copy = cursor;
    SetValues(copy.GetCurrent(), C);
    copy.GetPrevious()->nCellX = 9;
    EXPECT_EQ(ReadBack(cursor), (Stack{A, B}));
    EXPECT_EQ(ReadBack(copy), (Stack{{9, 2, 32, 64}, C}));
    cursor = copy;
    // Assignment has to keep the same rule as copy construction: equal values, separate entries.
    EXPECT_NE(cursor.GetCurrent(), copy.GetCurrent());
    EXPECT_EQ(ReadBack(cursor), (Stack{{9, 2, 32, 64}, C}));
}

TEST(CursorClass, EntryIsSixteenBytes)
{
    // Four 4-byte fields without padding; a field added to the entry fails here.
    EXPECT_EQ(sizeof(CURSOR_ENTRY), 16u);
}

}  // namespace

}  // namespace cursor_test
