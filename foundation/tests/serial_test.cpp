// Tests of the field operations: stored forms, reset, copy, compare, version guards and normalising.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/tests/serial_test_records.h"

namespace serial_test {

namespace {

// Turns bytes into spaced hex pairs, so a failed comparison prints something readable: the byte
// 0xFE becomes "FE ".
std::string Hex(const std::string& sz)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: as a signed char, a byte such as 0xFE would be negative, and the
    // shift below would index before the start of the digits.
    for (unsigned char c : sz) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// One field form: how to write it, the bytes it must give, and whether those
// bytes read back to the same value.
struct FieldFormCase
{
    const char* szName;
    std::string szExpected;
    std::function<void(cDataFile*)> write;
    std::function<bool(cDataFile*)> readsBackEqual;
};

// Builds a case from a value and its field operation (nOp, field, other, file).
template <class F, class Op>
FieldFormCase MakeCase(const char* szName, F value, Op op, std::string szExpected)
{
    return FieldFormCase{
        szName, std::move(szExpected),
        [value, op](cDataFile* lpFile) {
            // The operation takes a field it may change, as writing a text that holds a NUL does,
            // while the captured value is const. Each call therefore works on its own copy.
            F copy = value;
            op(SERIAL_WRITE, &copy, nullptr, lpFile);
        },
        [value, op](cDataFile* lpFile) {
            // The braces set plain arrays to zero, so nothing undefined is compared if a read
            // leaves part of the value untouched.
            F read{};
            if (!op(SERIAL_READ, &read, nullptr, lpFile))
                return false;
            // Equality is asked of the field operation itself, so the wrapped types need no
            // operator==. Comparing uses no file, hence the null.
            return op(SERIAL_COMPARE, &read, &value, nullptr) == 1;
        }};
}

// Plain arrays cannot be copied, captured by value or passed as a value argument. These wrappers
// make them ordinary values that MakeCase can handle like any other field.
template <size_t N>
struct IntArray
{
    int32_t a[N];
};
template <size_t N>
struct DoubleArray
{
    double a[N];
};
template <size_t N>
struct ItemArray
{
    cTestItem a[N];
};
template <size_t N>
struct IntVectorArray
{
    VECTOR_CLASS<int> a[N];
};

// These wrappers give the field operations one shape, (nOp, field, other, file), so that MakeCase
// can call whichever it is given.
auto IntOp = [](int nOp, int32_t* p, const int32_t* o, cDataFile* f) { return SerializeInt(nOp, p, o, f); };
auto ShortOp = [](int nOp, int16_t* p, const int16_t* o, cDataFile* f) { return SerializeShort(nOp, p, o, f); };
auto ByteOp = [](int nOp, uint8_t* p, const uint8_t* o, cDataFile* f) { return SerializeByte(nOp, p, o, f); };
auto DoubleOp = [](int nOp, double* p, const double* o, cDataFile* f) { return SerializeDouble(nOp, p, o, f); };
auto TextOp = [](int nOp, std::string* p, const std::string* o, cDataFile* f) { return SerializeString(nOp, p, o, f); };
auto RecordOp = [](int nOp, cTestItem* p, const cTestItem* o, cDataFile* f) {
    return SerializeRecordField(nOp, p, o, f);
};
// The lambda depends on the element type, so it is made by a template function; VectorOp<int>()
// returns the one for int vectors.
template <class T>
auto VectorOp()
{
    return [](int nOp, VECTOR_CLASS<T>* p, const VECTOR_CLASS<T>* o, cDataFile* f) {
        return SerializeVector(nOp, p, o, f);
    };
}

std::vector<FieldFormCase> FieldFormCases()
{
    using IntPair = std::pair<int32_t, int32_t>;
    // Numbers are little-endian, and vectors and texts start with a 32-bit count. A text's count
    // includes its closing NUL, so "abc" stores 4 and then four bytes, while an empty text stores
    // just the count 1 with no byte after it. Embedded records add no header of their own: (3,
    // "ab") is the id 3, the count 3 and the bytes a, b, NUL.
    return {
        MakeCase("int32 negative", int32_t(-2), IntOp, Bytes({0xFE, 0xFF, 0xFF, 0xFF})),
        MakeCase("int32 little-endian", int32_t(0x01020304), IntOp, Bytes({0x04, 0x03, 0x02, 0x01})),
        MakeCase("int16", int16_t(0x1234), ShortOp, Bytes({0x34, 0x12})),
        MakeCase("byte", uint8_t(0xAB), ByteOp, Bytes({0xAB})),
        MakeCase("double 1.5", 1.5, DoubleOp, Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F})),
        MakeCase("double -2", -2.0, DoubleOp, Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0})),
        MakeCase("int array of 3", IntArray<3>{{1, -1, 256}},
                 [](int nOp, IntArray<3>* p, const IntArray<3>* o, cDataFile* f) {
                     // The other value is null when writing and reading, so it is tested before
                     // its array is taken. A fixed array stores no count: three ints give exactly
                     // 12 bytes.
                     return SerializeIntArray(nOp, p->a, o ? o->a : nullptr, f, 3);
                 },
                 Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0})),
        MakeCase("double array of 2", DoubleArray<2>{{0.5, 1.0}},
                 [](int nOp, DoubleArray<2>* p, const DoubleArray<2>* o, cDataFile* f) {
                     return SerializeDoubleArray(nOp, p->a, o ? o->a : nullptr, f, 2);
                 },
                 Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})),
        MakeCase("empty text", std::string(), TextOp, Bytes({1, 0, 0, 0})),
        MakeCase("text abc", std::string("abc"), TextOp, Bytes({4, 0, 0, 0, 'a', 'b', 'c', 0})),
        MakeCase("double-byte text", std::string("\x82\xA0"), TextOp, Bytes({3, 0, 0, 0, 0x82, 0xA0, 0})),
        MakeCase("int vector", VECTOR_CLASS<int>{7, -1}, VectorOp<int>(),
                 Bytes({2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})),
        MakeCase("empty int vector", VECTOR_CLASS<int>{}, VectorOp<int>(), Bytes({0, 0, 0, 0})),
        MakeCase("byte vector", VECTOR_CLASS<char>{1, 2, 3}, VectorOp<char>(), Bytes({3, 0, 0, 0, 1, 2, 3})),
        MakeCase("int pair vector", VECTOR_CLASS<IntPair>{{1, 2}, {3, 4}}, VectorOp<IntPair>(),
                 Bytes({2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0})),
        MakeCase("text vector", VECTOR_CLASS<std::string>{"", "x"}, VectorOp<std::string>(),
                 Bytes({2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'x', 0})),
        MakeCase("vector of int vectors", VECTOR_CLASS<VECTOR_CLASS<int>>{{1}, {}}, VectorOp<VECTOR_CLASS<int>>(),
                 Bytes({2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})),
        MakeCase("record vector", VECTOR_CLASS<cTestItem>{cTestItem(1, "x")}, VectorOp<cTestItem>(),
                 Bytes({1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'x', 0})),
        MakeCase("vector of record vectors", VECTOR_CLASS<VECTOR_CLASS<cTestItem>>{{cTestItem(1, "")}, {}},
                 VectorOp<VECTOR_CLASS<cTestItem>>(),
                 Bytes({2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})),
        MakeCase("embedded record", cTestItem(3, "ab"), RecordOp,
                 Bytes({3, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0})),
        MakeCase("fixed record array", ItemArray<2>{{cTestItem(1, ""), cTestItem(2, "")}},
                 [](int nOp, ItemArray<2>* p, const ItemArray<2>* o, cDataFile* f) {
                     // The records follow each other with no count in front. Each one here takes 8
                     // bytes, its id and the count 1 of an empty text.
                     return SerializeRecordArray(nOp, p->a, o ? o->a : nullptr, f, 2);
                 },
                 Bytes({1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0})),
        MakeCase("fixed array of int vectors", IntVectorArray<2>{{{5}, {}}},
                 [](int nOp, IntVectorArray<2>* p, const IntVectorArray<2>* o, cDataFile* f) {
                     // The array has no count, but each vector inside it does: {5} gives the count
                     // 1 and the value 5, {} gives the count 0, 12 bytes in all.
                     return SerializeVectorArray(nOp, p->a, o ? o->a : nullptr, f, 2);
                 },
                 Bytes({1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0})),
    };
}

TEST(FieldForms, EachFormWritesItsStoredBytesAndReadsThemBack)
{
    for (const FieldFormCase& c : FieldFormCases()) {
        SCOPED_TRACE(c.szName);
        cDataFile out;
        out.OpenMemoryWrite(nDataVersion, false);
        c.write(&out);
        EXPECT_EQ(Hex(out.MemoryBytes()), Hex(c.szExpected));

        cDataFile in;
        // Reading starts from the expected bytes and not from those just written, so a mistake
        // made alike in writing and reading cannot cancel itself out.
        in.OpenMemoryRead(c.szExpected, nDataVersion, false);
        EXPECT_TRUE(c.readsBackEqual(&in));
        // Nothing may be left over: a form that reads too little would put the next field of a
        // record out of step.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(in.Close(), 1);
    }
}

TEST(FieldForms, RecordFieldsFollowEachOtherUnalignedBaseClassFirst)
{
    cTestRecord rec;
    rec.Fill();
    cDataFile out;
    out.OpenMemoryWrite(nDataVersion, false);
    rec.Save(&out);
    EXPECT_EQ(Hex(out.MemoryBytes()), Hex(FilledRecordBytes()));
}

TEST(TextForm, TextHoldingNulIsWrittenUpToItAndCutInMemory)
{
    // The length is passed because the constructor would otherwise stop at the NUL inside the
    // literal.
    std::string sz("ab\0cd", 5);
    cDataFile out;
    out.OpenMemoryWrite(nDataVersion, false);
    // Writing changes its own argument. The text is cut to "ab", so memory agrees with what a
    // later read would return, and the stored count is 3, two letters and the NUL.
    SerializeString(SERIAL_WRITE, &sz, nullptr, &out);
    EXPECT_EQ(Hex(out.MemoryBytes()), Hex(Bytes({3, 0, 0, 0, 'a', 'b', 0})));
    EXPECT_EQ(sz, "ab");
}

TEST(TextForm, LengthOneIsEmptyAndConsumesNothingMore)
{
    cDataFile in;
    // A count of 1 stands for the NUL alone, which is not stored. The two bytes after it therefore
    // belong to whatever field comes next and must remain unread.
    in.OpenMemoryRead(Bytes({1, 0, 0, 0, 'z', 'z'}), nDataVersion, false);
    std::string sz = "old";
    EXPECT_EQ(SerializeString(SERIAL_READ, &sz, nullptr, &in), 1);
    EXPECT_EQ(sz, "");
    EXPECT_EQ(in.Remaining(), 2u);
}

TEST(TextForm, StoredBytesWithoutNulAreCutAtTheirLength)
{
    cDataFile in;
    // The count 3 covers a, b and c with no NUL among them. All three must be kept, and the int
    // after them must read as 9, which shows that the text took exactly its counted bytes.
    in.OpenMemoryRead(Bytes({3, 0, 0, 0, 'a', 'b', 'c', 9, 0, 0, 0}), nDataVersion, false);
    std::string sz;
    int32_t n = 0;
    EXPECT_EQ(SerializeString(SERIAL_READ, &sz, nullptr, &in), 1);
    EXPECT_EQ(SerializeInt(SERIAL_READ, &n, nullptr, &in), 1);
    EXPECT_EQ(sz, "abc");
    EXPECT_EQ(n, 9);
}

TEST(Operations, ResetZeroesEveryListedFieldAndSkipsTheDroppedOne)
{
    cTestRecord rec;
    rec.Fill();
    // Set after Fill, so that finding 42 again proves Reset did not touch this field.
    rec.m_nDropped = 42;
    rec.Reset();
    EXPECT_EQ(rec.m_nBase, 0);
    EXPECT_EQ(rec.m_sShort, 0);
    EXPECT_EQ(rec.m_szName, "");
    EXPECT_EQ(rec.m_Nested.m_nId, 0);
    EXPECT_TRUE(rec.m_vecItems.empty());
    // Reset gives zero, not the 77 that the constructor gives this field.
    EXPECT_EQ(rec.m_nAdded, 0);
    EXPECT_EQ(rec.m_nDropped, 42);
}

TEST(Operations, AssignmentThroughTheBaseCopiesTheWholeFieldList)
{
    cTestRecord a;
    a.Fill();
    cTestRecord b;
    cSerial& target = b;
    target = a;  // only cSerial::operator= runs: every field comes through the field list
    EXPECT_EQ(b.m_nBase, a.m_nBase);
    EXPECT_EQ(b.m_szName, "ab");
    EXPECT_EQ(b.m_Nested.m_nId, 9);
    ASSERT_EQ(b.m_vecItems.size(), 2u);
    EXPECT_EQ(b.m_vecItems[0].m_szText, "x");
    EXPECT_EQ(b.m_nAdded, 300);
    EXPECT_EQ(cSerial::IsEqual(a, b), 1);
}

TEST(Operations, CompareFindsADifferenceAnywhereInTheList)
{
    cTestRecord a;
    a.Fill();
    // Each entry changes one thing, so a missed difference points to one kind of field. The text
    // change keeps the length, "ab" to "ac", so comparing lengths alone would not find it.
    const std::vector<std::pair<const char*, std::function<void(cTestRecord&)>>> changes = {
        {"base class field", [](cTestRecord& r) { r.m_nBase++; }},
        {"int16", [](cTestRecord& r) { r.m_sShort = 5; }},
        {"text", [](cTestRecord& r) { r.m_szName[1] = 'c'; }},
        {"nested record", [](cTestRecord& r) { r.m_Nested.m_szText.push_back('n'); }},
        {"vector count", [](cTestRecord& r) { r.m_vecItems.pop_back(); }},
        {"vector element", [](cTestRecord& r) { r.m_vecItems[1].m_nId = 8; }},
        {"added field", [](cTestRecord& r) { r.m_nAdded = 1; }},
    };
    for (const auto& [szName, change] : changes) {
        SCOPED_TRACE(szName);
        cTestRecord b;
        // A fresh copy is made for each change and first checked as equal, so the 0 that follows
        // can come from that change alone.
        b.CopyFrom(a);
        EXPECT_EQ(cSerial::IsEqual(a, b), 1);
        change(b);
        EXPECT_EQ(cSerial::IsEqual(a, b), 0);
    }
}

TEST(Operations, CompareOfVectorsAndDoubles)
{
    // The third vector holds one default record, so it differs from the empty ones by its count.
    VECTOR_CLASS<cTestItem> empty1, empty2, one{cTestItem()};
    EXPECT_EQ(SerializeVector(SERIAL_COMPARE, &empty1, &empty2, nullptr), 1);
    EXPECT_EQ(SerializeVector(SERIAL_COMPARE, &empty1, &one, nullptr), 0);
    // Doubles compare by value and not by their bits: NaN is unequal even to another NaN, while
    // 0.0 and -0.0 are equal although their stored bytes differ.
    double dNan = std::nan(""), dNan2 = std::nan("");
    EXPECT_EQ(SerializeDouble(SERIAL_COMPARE, &dNan, &dNan2, nullptr), 0);
    double dZero = 0.0, dNegZero = -0.0;
    EXPECT_EQ(SerializeDouble(SERIAL_COMPARE, &dZero, &dNegZero, nullptr), 1);
}

TEST(Operations, CompareWithARecordOfAnotherClassIsUnequal)
{
    cTestItem item;
    cTestBase base;
    item.m_nId = 0;
    EXPECT_EQ(cSerial::IsEqual(item, base), 0);
}

// Version guards: the fields a file of each version holds.
struct VersionCase
{
    int nVersion;
    bool bHasDropped;
    bool bHasAdded;
};

// Builds by hand the record as a file of the given version holds it. Versions 50 and 200 both come
// to 28 bytes, one with the dropped int in the middle and the other with the added int at the end;
// version 100 has neither and takes 24. A field read under the wrong version thus shifts the rest
// or runs past the end.
std::string RecordBytesAt(const VersionCase& c)
{
    std::string sz = Le32(7) + Bytes({3, 0}) + Bytes({2, 0, 0, 0, 'n', 0});
    if (c.bHasDropped)
        sz += Le32(55);
    sz += Le32(1) + Bytes({1, 0, 0, 0});  // nested
    sz += Le32(0);                        // no items
    if (c.bHasAdded)
        sz += Le32(300);
    return sz;
}

TEST(VersionGuards, FieldsAreReadFromTheVersionThatAddedThemAndBeforeTheOneThatDroppedThem)
{
    cPersistenceStateGuard guard;
    // 99 and 100 stand on either side of the version that dropped one field, 199 and 200 on either
    // side of the version that added the other.
    const VersionCase cases[] = {
        {50, true, false},   {99, true, false},   {100, false, false},
        {199, false, false}, {200, false, true},  {262, false, true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.nVersion);
        cTestRecord rec;
        // Both values differ from those in the file. A field that the version lacks must keep
        // them, so it may be neither read nor reset.
        rec.m_nAdded = 1234;
        rec.m_nDropped = -9;
        // The version is set in the shared nFileVersion as well as given to the stream, and both
        // are in place before Load runs.
        nFileVersion = c.nVersion;
        cDataFile in;
        in.OpenMemoryRead(RecordBytesAt(c), c.nVersion, false);
        rec.Load(&in);
        EXPECT_EQ(in.Close(), 1);
        EXPECT_EQ(rec.m_nBase, 7);
        EXPECT_EQ(rec.m_szName, "n");
        EXPECT_EQ(rec.m_Nested.m_nId, 1);
        EXPECT_EQ(rec.m_nDropped, c.bHasDropped ? 55 : -9);
        EXPECT_EQ(rec.m_nAdded, c.bHasAdded ? 300 : 1234);
    }
}

TEST(VersionGuards, DroppedFieldIsNeverWritten)
{
    cTestRecord rec;
    rec.Fill();
    // The bytes must equal those of a record that was merely filled, so this value may leave no
    // trace in the output.
    rec.m_nDropped = 123;
    cDataFile out;
    out.OpenMemoryWrite(nDataVersion, false);
    rec.Save(&out);
    EXPECT_EQ(Hex(out.MemoryBytes()), Hex(FilledRecordBytes()));
}

TEST(VersionGuards, RecordsReadIntoAVectorStartFromTheirConstructor)
{
    cPersistenceStateGuard guard;
    VECTOR_CLASS<cTestRecord> vec(5);
    // If reading reused the old elements, this 1 would survive, because version 150 holds no value
    // for the field. The expected 77 shows that the elements are newly constructed.
    vec[0].m_nAdded = 1;
    nFileVersion = 150;  // older than the added field
    VersionCase c{150, false, false};
    // The count 3 is less than the five elements already there, so the vector must also shrink.
    std::string szBody = Le32(3) + RecordBytesAt(c) + RecordBytesAt(c) + RecordBytesAt(c);
    cDataFile in;
    in.OpenMemoryRead(szBody, 150, false);
    EXPECT_EQ(SerializeVector(SERIAL_READ, &vec, nullptr, &in), 1);
    ASSERT_EQ(vec.size(), 3u);
    for (const cTestRecord& rec : vec) {
        EXPECT_EQ(rec.m_nAdded, 77);
        EXPECT_EQ(rec.m_nBase, 7);
    }

    // A stored count of zero must empty the vector, not leave the three records of the previous
    // read.
    cDataFile none;
    none.OpenMemoryRead(Le32(0), 150, false);
    EXPECT_EQ(SerializeVector(SERIAL_READ, &vec, nullptr, &none), 1);
    EXPECT_TRUE(vec.empty());
}

TEST(Normalise, StripsCarriageReturnsFromTexts)
{
    // The last carriage return has no line feed after it and must go as well, so this is more than
    // a conversion of line ends.
    std::string sz = "a\r\nb\r";
    EXPECT_EQ(SerializeString(SERIAL_NORMALIZE, &sz, nullptr, nullptr), 1);
    EXPECT_EQ(sz, "a\nb");
}

TEST(Normalise, LoadNormalisesEveryNestedTextOnlyWhenTheFlagIsSet)
{
    cPersistenceStateGuard guard;
    cTestRecord source;
    source.Fill();
    source.m_szName = "x\r\ny";
    source.m_Nested.m_szText = "\r";
    source.m_vecItems[0].m_szText = "p\r\nq";
    cDataFile out;
    out.OpenMemoryWrite(nDataVersion, false);
    // Saving keeps the carriage returns, which the pass with the flag at 0 confirms by reading
    // them back.
    source.Save(&out);

    // The same stored bytes are read under both settings, so any difference comes from the flag.
    // The nested text is a lone carriage return and ends up empty when the flag is set.
    for (int bFlag : {0, 1}) {
        SCOPED_TRACE(bFlag);
        bNormalizeOnLoad = bFlag;
        nFileVersion = nDataVersion;
        cTestRecord rec;
        cDataFile in;
        in.OpenMemoryRead(out.MemoryBytes(), nDataVersion, false);
        rec.Load(&in);
        EXPECT_EQ(rec.m_szName, bFlag ? "x\ny" : "x\r\ny");
        EXPECT_EQ(rec.m_Nested.m_szText, bFlag ? "" : "\r");
        EXPECT_EQ(rec.m_vecItems[0].m_szText, bFlag ? "p\nq" : "p\r\nq");
    }
}

TEST(Normalise, TextVectorsAndVectorsOfRecordVectorsAreNormalised)
{
    // Covers a carriage return at the end and two in a row at the start.
    VECTOR_CLASS<std::string> texts{"a\r", "\r\rb"};
    SerializeVector(SERIAL_NORMALIZE, &texts, nullptr, nullptr);
    EXPECT_EQ(texts[0], "a");
    EXPECT_EQ(texts[1], "b");
    // Normalising has to pass through two levels of vectors and then the record's own field list
    // to reach this text.
    VECTOR_CLASS<VECTOR_CLASS<cTestItem>> nested{{cTestItem(1, "c\r\n")}};
    SerializeVector(SERIAL_NORMALIZE, &nested, nullptr, nullptr);
    EXPECT_EQ(nested[0][0].m_szText, "c\n");
}

}  // namespace

}  // namespace serial_test
