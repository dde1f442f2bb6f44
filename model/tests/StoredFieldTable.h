// Test support: a record's stored fields written down as a table, from which the bytes of any data version are built.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/DataFile.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

// One stored field: its form, the versions whose files hold it, its default
// and a sample value that differs from its neighbours.
struct StoredField
{
    const char* szName;
    char cType;         // 'i' int32, 'h' int16, 'b' byte, 'd' double, 't' text, 'r' raw bytes given per use
    int nFrom;          // first data version that holds it (0: every version)
    int nBefore;        // only files below this version hold it (0: no limit)
    double dDefault;    // numbers: the value of a new record
    double dSample;     // numbers: a distinct value for order checks
    const char* szText = "";  // texts: the sample (the default text is given per use)

    bool InVersion(int nVersion) const
    {
        return nVersion >= nFrom && (nBefore == 0 || nVersion < nBefore);
    }
};

// Values to store, by field name; a name not given takes the default.
struct FieldValues
{
    std::map<std::string, double> num;
    std::map<std::string, std::string> text;
    std::map<std::string, ByteBuilder> raw;
};

// The bytes of one record as a file of data version nVersion holds it.
inline ByteBuilder BuildRecord(const std::vector<StoredField>& fields, int nVersion, const FieldValues& values)
{
    ByteBuilder b;
    for (const StoredField& fd : fields) {
        if (!fd.InVersion(nVersion))
            continue;
        auto itNum = values.num.find(fd.szName);
        double d = itNum != values.num.end() ? itNum->second : fd.dDefault;
        switch (fd.cType) {
        case 'i': b.Int(static_cast<int32_t>(d)); break;
        case 'h': b.Short(static_cast<int16_t>(d)); break;
        case 'b': b.Byte(static_cast<uint8_t>(d)); break;
        case 'd': b.Double(d); break;
        case 't': {
            auto it = values.text.find(fd.szName);
            b.Text(it != values.text.end() ? it->second : std::string());
            break;
        }
        case 'r': {
            auto it = values.raw.find(fd.szName);
            if (it != values.raw.end())
                b.Append(it->second);
            break;
        }
        }
    }
    return b;
}

// Every field's sample value (texts included).
inline FieldValues SampleValues(const std::vector<StoredField>& fields)
{
    FieldValues v;
    for (const StoredField& fd : fields) {
        if (fd.cType == 't')
            v.text[fd.szName] = fd.szText;
        else if (fd.cType != 'r')
            v.num[fd.szName] = fd.dSample;
    }
    return v;
}

// Samples for the fields a file of nVersion holds; the others keep their defaults.
inline FieldValues SamplesInVersion(const std::vector<StoredField>& fields, int nVersion)
{
    FieldValues all = SampleValues(fields);
    FieldValues v;
    for (const StoredField& fd : fields) {
        if (!fd.InVersion(nVersion))
            continue;
        if (all.num.count(fd.szName))
            v.num[fd.szName] = all.num[fd.szName];
        if (all.text.count(fd.szName))
            v.text[fd.szName] = all.text[fd.szName];
    }
    return v;
}

// A vector of int32 as stored: the count, then the values.
inline ByteBuilder IntVectorBytes(const std::vector<int32_t>& values)
{
    ByteBuilder b;
    b.Int(static_cast<int32_t>(values.size()));
    for (int32_t n : values)
        b.Int(n);
    return b;
}

// A skill slot as stored: any category, show all symbols, empty symbol, conditions.
inline ByteBuilder SlotBytes(int32_t bAny, int32_t bShowAll, int32_t nSymbol, const std::vector<int32_t>& conds)
{
    return ByteBuilder().Int(bAny).Int(bShowAll).Int(nSymbol).Append(IntVectorBytes(conds));
}

// Numbers to store, by field name.
inline FieldValues NumValues(std::initializer_list<std::pair<const std::string, double>> nums)
{
    FieldValues v;
    v.num = nums;
    return v;
}

// The bytes with an int32 written over the four at nOffset.
inline std::string PatchInt32(std::string szBytes, size_t nOffset, int32_t n)
{
    szBytes.replace(nOffset, 4, std::string(reinterpret_cast<const char*>(&n), 4));
    return szBytes;
}

// A damaged table file: the load must fail and leave a table holding kept
// exactly as it was.
template <class T>
void ExpectTableRefused(const std::string& szBytes, const VECTOR_CLASS<T>& kept)
{
    const char* const szFile = "refused.dat";
    ASSERT_TRUE(TempFolder::WriteAll(szFile, szBytes));
    VECTOR_CLASS<T> table = kept;
    ASSERT_FALSE(LoadTableFile(table, szFile));
    ASSERT_EQ(table.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_TRUE(cSerial::IsEqual(table[i], kept[i])) << "record " << i;
}

// Every prefix of a table file (every nStep-th length) is such a file.
template <class T>
void ExpectEveryTruncationRefused(const std::string& szFull, const VECTOR_CLASS<T>& kept, size_t nStep = 1)
{
    for (size_t nLength = 0; nLength < szFull.size(); nLength += nStep) {
        SCOPED_TRACE("length " + std::to_string(nLength) + " of " + std::to_string(szFull.size()));
        ExpectTableRefused(szFull.substr(0, nLength), kept);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A named way of damaging a file, for tables of cases.
struct DamagedFileCase
{
    const char* szName;
    std::string (*pfnBytes)();
};

inline void PrintTo(const DamagedFileCase& c, std::ostream* os)
{
    *os << c.szName;
}

// One upgrade rule of a record class: a small file of an older version read
// over a record that holds other values.
template <class T>
struct UpgradeCase
{
    const char* szName;
    int nVersion;
    FieldValues file;                     // stored values beyond the defaults
    std::function<void(T&)> before;       // the record before the read
    std::function<void(const T&)> check;  // the record after it
};

template <class T>
void PrintTo(const UpgradeCase<T>& c, std::ostream* os)
{
    *os << c.szName;
}

// Reads the record file of the case's version, made of body, over a
// record prepared by the case, and checks the result.
template <class T>
void ExpectUpgrade(const UpgradeCase<T>& c, const ByteBuilder& body)
{
    ASSERT_TRUE(TempFolder::WriteAll("upgrade.dat", ByteBuilder().Int(c.nVersion).Append(body).Bytes()));
    T rec;
    c.before(rec);
    ASSERT_TRUE(rec.LoadFile("upgrade.dat"));
    c.check(rec);
}
