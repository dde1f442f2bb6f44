// Checked vector and list: editing by index and address, and the bad-index path with its logs and program end.
#include "foundation/tests/LogTestSupport.h"

#include <string>
#include <thread>
#include <vector>
#include "test_support/Messages.h"

namespace containers_test {

namespace {

// Exercises the checked vector and list in two parts. The first edits small containers by index,
// by element address or by value and compares the whole contents afterwards, so an edit that
// disturbs a neighbour is caught. The second asks for elements that do not exist and follows what
// comes of it: one line in each of two logs, a substitute element for the caller, and the closing
// or destroying of the window named through SetEndWindow. That window and the logging settings are
// shared by the whole program, so each test sets the ones it depends on.
std::vector<int> Items(const VECTOR_CLASS<int>& v)
{
    return std::vector<int>(v.begin(), v.end());
}

// ---------------------------------------------------------------------------
// Insert / Erase / ShiftUpFrom tables
// ---------------------------------------------------------------------------

struct EditCase
{
    const char* szName;
    std::vector<int> vBefore;
    int nIndex;
    std::vector<int> vAfter;
    int nResult;  // Erase only
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.szName; }
std::string CaseName(const testing::TestParamInfo<EditCase>& info) { return info.param.szName; }

class VectorInsert : public testing::TestWithParam<EditCase> {};

// Inserts 9, a value no starting list holds. Only an index from 0 to count - 1 names a place to
// insert before; the count itself, anything larger and negative numbers all append, without being
// treated as an error.
TEST_P(VectorInsert, PutsElementBeforeIndexOrAppends)
{
    const EditCase& c = GetParam();
    VECTOR_CLASS<int> v;
    v.assign(c.vBefore.begin(), c.vBefore.end());
    v.Insert(c.nIndex, 9);
    EXPECT_EQ(Items(v), c.vAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorInsert, testing::Values(
    EditCase{"EmptyAtZeroAppends", {}, 0, {9}, 0},
    EditCase{"AtZeroPutsFirst", {1, 2}, 0, {9, 1, 2}, 0},
    EditCase{"InMiddle", {1, 2, 3}, 2, {1, 2, 9, 3}, 0},
    EditCase{"AtCountAppends", {1, 2}, 2, {1, 2, 9}, 0},
    EditCase{"PastCountAppends", {1, 2}, 7, {1, 2, 9}, 0},
    EditCase{"NegativeAppends", {1, 2}, -1, {1, 2, 9}, 0}), CaseName);

class VectorErase : public testing::TestWithParam<EditCase> {};

// Erase answers 1 when an element went and 0 when the index named none. In the second case the
// contents must stay as they were.
TEST_P(VectorErase, RemovesNamedElementOnly)
{
    const EditCase& c = GetParam();
    VECTOR_CLASS<int> v;
    v.assign(c.vBefore.begin(), c.vBefore.end());
    EXPECT_EQ(v.Erase(c.nIndex), c.nResult);
    EXPECT_EQ(Items(v), c.vAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorErase, testing::Values(
    EditCase{"First", {1, 2, 3}, 0, {2, 3}, 1},
    EditCase{"Last", {1, 2, 3}, 2, {1, 2}, 1},
    EditCase{"AtCount", {1, 2, 3}, 3, {1, 2, 3}, 0},
    EditCase{"Negative", {1, 2, 3}, -1, {1, 2, 3}, 0},
    EditCase{"Empty", {}, 0, {}, 0}), CaseName);

class VectorShiftUp : public testing::TestWithParam<EditCase> {};

// Each element from the index on is copied one place up and the last one drops out. {1, 2, 3, 4}
// from 1 becomes {1, 2, 2, 3}: the 4 is lost and the opened slot keeps its old value until the
// caller overwrites it.
TEST_P(VectorShiftUp, OpensSlotKeepingCount)
{
    const EditCase& c = GetParam();
    VECTOR_CLASS<int> v;
    v.assign(c.vBefore.begin(), c.vBefore.end());
    v.ShiftUpFrom(c.nIndex);
    EXPECT_EQ(Items(v), c.vAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorShiftUp, testing::Values(
    EditCase{"FromZero", {1, 2, 3, 4}, 0, {1, 1, 2, 3}, 0},
    EditCase{"FromMiddle", {1, 2, 3, 4}, 1, {1, 2, 2, 3}, 0},
    EditCase{"FromLastChangesNothing", {1, 2, 3, 4}, 3, {1, 2, 3, 4}, 0},
    EditCase{"PastEndChangesNothing", {1, 2, 3, 4}, 9, {1, 2, 3, 4}, 0},
    EditCase{"Empty", {}, 0, {}, 0}), CaseName);

// Texts own memory, so they must be assigned one by one and not moved as raw bytes. The copying
// must also run from the end downwards; upwards, the first text would spread and give a, a, a.
TEST(VectorShiftUpTexts, MovesTextsUp)
{
    VECTOR_CLASS<std::string> v;
    v.assign({"a", "b", "c"});
    v.ShiftUpFrom(0);
    EXPECT_EQ(v, (std::vector<std::string>{"a", "a", "b"}));
}

// Both vectors hold equal values, so only a comparison of addresses can tell &other[1] from &v[1].
// A foreign pointer gives 0 and changes nothing.
TEST(VectorPtr, ErasePtrMatchesOnlyOwnElements)
{
    VECTOR_CLASS<int> v;
    v.assign({1, 2, 3});
    VECTOR_CLASS<int> other;
    other.assign({1, 2, 3});
    EXPECT_EQ(v.ErasePtr(&other[1]), 0);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(v.ErasePtr(&v[1]), 1);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 3}));
}

TEST(VectorPtr, InsertBeforePtrMatchesOnlyOwnElements)
{
    VECTOR_CLASS<int> v;
    v.assign({1, 2});
    // Equal to the value in v[1], so a search by value would wrongly find a place for it.
    int nOutside = 2;
    EXPECT_EQ(v.InsertBeforePtr(&nOutside, 7), 0);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 2}));
    EXPECT_EQ(v.InsertBeforePtr(&v[1], 7), 1);
    EXPECT_EQ(Items(v), (std::vector<int>{1, 7, 2}));
}

TEST(VectorPtr, InsertOfOwnElementCopiesItsValue)
{
    VECTOR_CLASS<std::string> v;
    v.assign({"x", "y"});
    // The argument refers into the vector that is being changed. Once the elements have moved up,
    // slot 1 holds x, so the value must be copied before the move or x would be inserted in place
    // of y.
    v.Insert(0, v[1]);
    EXPECT_EQ(v, (std::vector<std::string>{"y", "x", "y"}));
}

TEST(VectorFill, SetsEveryElementAndIgnoresEmpty)
{
    VECTOR_CLASS<int> vEmpty;
    vEmpty.Fill(5);
    EXPECT_TRUE(vEmpty.empty());
    VECTOR_CLASS<int> v(3, 0);
    v.Fill(-1);
    EXPECT_EQ(Items(v), (std::vector<int>{-1, -1, -1}));
}

TEST(ListRemove, RemovesFirstEqualOnly)
{
    LIST_CLASS<int> l;
    l.assign({4, 7, 4});
    EXPECT_EQ(l.Remove(4), 1);
    EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{7, 4}));
    EXPECT_EQ(l.Remove(9), 0);
    EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{7, 4}));
}

TEST(ListAt, WalksToIndex)
{
    LIST_CLASS<int> l;
    l.assign({10, 20, 30});
    EXPECT_EQ(l.At(0), 10);
    EXPECT_EQ(l.At(2), 30);
    // At hands out a reference to the stored element, so the assignment changes the list itself.
    l.At(1) = 25;
    EXPECT_EQ(std::vector<int>(l.begin(), l.end()), (std::vector<int>{10, 25, 30}));
}

// ---------------------------------------------------------------------------
// Bad index: both logs, program end, returned element
// ---------------------------------------------------------------------------

// A message-only window of the test thread that the end path can close or destroy.
HWND CreateTestWindow()
{
    // STATIC is a window class that Windows registers itself, so none has to be set up here. The
    // window belongs to the calling thread, and only that thread may destroy it. Creation can
    // fail, so callers check for null first.
    return CreateWindowExA(0, "STATIC", "end target", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// True when a WM_CLOSE (0, 0) waits for the window; removes it.
bool TakeClose(HWND hWnd)
{
    MSG msg;
    // The order matters: msg is filled only when a message was taken, so its fields may be read
    // only after TakeMessage has succeeded.
    return TakeMessage(hWnd, WM_CLOSE, &msg) && msg.wParam == 0 && msg.lParam == 0;
}

class BadIndex : public LogFilesTest {};

struct BadIndexCase
{
    const char* szName;
    int nIndex;
    const char* szLine;
};

void PrintTo(const BadIndexCase& c, std::ostream* os) { *os << c.szName; }

class VectorBadIndex : public BadIndex, public testing::WithParamInterface<BadIndexCase> {};

// The caller gets a usable reference even for a bad index: element 0 itself, not a copy, as the
// address check shows. The logged line holds the index asked for, then the element count and the
// element size in bytes, so index 3 of three ints reads V[3] ( 3 , 4 ).
TEST_P(VectorBadIndex, LogsBothAndReturnsElementZero)
{
    VECTOR_CLASS<int> v;
    v.assign({11, 22, 33});
    int& n = v.At(GetParam().nIndex);
    EXPECT_EQ(&n, &v[0]);
    std::vector<std::string> vExpect{GetParam().szLine};
    EXPECT_EQ(ReportLines(), vExpect);
    EXPECT_EQ(ECLines(), vExpect);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorBadIndex, testing::Values(
    BadIndexCase{"AtCount", 3, "err V[3] ( 3 , 4 )"},
    BadIndexCase{"Negative", -1, "err V[-1] ( 3 , 4 )"},
    BadIndexCase{"Far", 100000, "err V[100000] ( 3 , 4 )"}),
    [](const testing::TestParamInfo<BadIndexCase>& info) { return std::string(info.param.szName); });

TEST_F(BadIndex, MessageNamesElementSize)
{
    // Five 4-byte numbers make 20 bytes, a size that cannot be confused with the count of 2.
    struct Rec { int32_t a[5]; };
    VECTOR_CLASS<Rec> v(2);
    v.At(2);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"err V[2] ( 2 , 20 )"}));
}

TEST_F(BadIndex, ValidAccessWritesNothing)
{
    VECTOR_CLASS<int> v(2, 0);
    v.At(1) = 5;
    const VECTOR_CLASS<int>& c = v;
    EXPECT_EQ(c.At(1), 5);
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_TRUE(ECLines().empty());
}

// With no element 0 to return, At gives a reference to an object kept outside the vector. It
// survives between calls and keeps what was written to it, so the second bad access sees the first
// one's text while the vector itself stays empty.
TEST_F(BadIndex, EmptyVectorHandsOutOneKeptFallback)
{
    VECTOR_CLASS<std::string> v;
    std::string& str = v.At(0);
    str = "written";
    std::string& strAgain = v.At(4);
    EXPECT_EQ(&str, &strAgain);
    EXPECT_EQ(strAgain, "written");
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(ReportLines().size(), 2u);
    EXPECT_EQ(ReportLines()[1], "err V[4] ( 0 , " + std::to_string(sizeof(std::string)) + " )");
}

TEST_F(BadIndex, ListReturnsSameFallbackHoldingWrittenValue)
{
    // The type is local to this test, so no other test can have written to its fallback, and 3
    // shows that it was default-constructed.
    struct Item { int n = 3; };
    LIST_CLASS<Item> l(2);
    Item& a = l.At(5);
    EXPECT_EQ(a.n, 3);  // default-constructed on first use
    a.n = 42;
    LIST_CLASS<Item> other;
    // A different list of the same element type hands out the same object, so a value written
    // through one bad access is seen by the next, whichever list it comes from.
    Item& b = other.At(-2);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.n, 42);
    std::vector<std::string> vExpect{"err L[5] ( 2 , 4 )", "err L[-2] ( 0 , 4 )"};
    EXPECT_EQ(ReportLines(), vExpect);
    EXPECT_EQ(ECLines(), vExpect);
}

// The fallback of a pointer type is null, not an undefined address, so a caller can test for it.
TEST_F(BadIndex, PointerListFallbackIsNull)
{
    LIST_CLASS<int*> l;
    EXPECT_EQ(l.At(0), nullptr);
}

// The window exists but is never named through SetEndWindow, so a bad index must neither send it a
// message nor destroy it.
TEST_F(BadIndex, WithoutWindowOnlyLogs)
{
    HWND hWnd = CreateTestWindow();
    ASSERT_NE(hWnd, nullptr);
    VECTOR_CLASS<int> v(1, 0);
    v.At(1);
    EXPECT_FALSE(TakeClose(hWnd));
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
}

TEST_F(BadIndex, GamePostsCloseToMainWindow)
{
    HWND hWnd = CreateTestWindow();
    ASSERT_NE(hWnd, nullptr);
    // With 0 as the second argument the end path only posts WM_CLOSE. The window therefore still
    // exists afterwards and the test has to destroy it.
    SetEndWindow(hWnd, 0);
    VECTOR_CLASS<int> v(3, 0);
    v.At(3);
    EXPECT_TRUE(TakeClose(hWnd));
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"err V[3] ( 3 , 4 )"}));
    DestroyWindow(hWnd);
}

TEST_F(BadIndex, EditorDestroysItsWindow)
{
    HWND hWnd = CreateTestWindow();
    ASSERT_NE(hWnd, nullptr);
    // With 1 the window is destroyed during the At call itself, so no clean-up follows here.
    SetEndWindow(hWnd, 1);
    LIST_CLASS<int> l;
    l.At(0);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(ECLines(), (std::vector<std::string>{"err L[0] ( 0 , 4 )"}));
}

TEST_F(BadIndex, EditorSharedCodePostsCloseInstead)
{
    HWND hWnd = CreateTestWindow();
    ASSERT_NE(hWnd, nullptr);
    SetEndWindow(hWnd, 1);
    VECTOR_CLASS<int> vSlots(5, 0);
    {
        // While this object lives, a bad index posts WM_CLOSE even though the window was set with
        // 1. Its end restores the direct destroying, which the last access of the test shows.
        POSTCLOSE_SCOPE scope;
        vSlots.Fill(1);      // valid: nothing happens
        EXPECT_FALSE(TakeClose(hWnd));
        vSlots.At(5) = 7;    // the returned element 0 takes the write
        EXPECT_TRUE(TakeClose(hWnd));
        EXPECT_TRUE(IsWindow(hWnd));
        EXPECT_EQ(vSlots[0], 7);
    }
    EXPECT_FALSE(IsPostCloseScope());
    vSlots.At(5);            // outside the scope the editor's own rule holds
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(BadIndex, OtherThreadPostsCloseEvenForEditor)
{
    HWND hWnd = CreateTestWindow();
    ASSERT_NE(hWnd, nullptr);
    SetEndWindow(hWnd, 1);
    VECTOR_CLASS<int> v(1, 0);
    // Windows lets only the creating thread destroy a window, so from another thread the end path
    // has to post the close. The join makes sure the message is already waiting when TakeClose
    // looks for it.
    std::thread([&v] { v.At(2); }).join();
    EXPECT_TRUE(TakeClose(hWnd));
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
}

TEST_F(BadIndex, DisabledErrorCaptureKeepsReportLine)
{
    // The 0 turns the second log off. The bad access must still reach the report log, and the file
    // of the second one must not even be created.
    SetECFile(0, ECPath().c_str());
    VECTOR_CLASS<int> v;
    v.At(0);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"err V[0] ( 0 , 4 )"}));
    EXPECT_FALSE(ECFileExists());
}

} // namespace

}  // namespace containers_test
