// Test support: a record's stored fields written down as a table, from which the bytes of any data version are built.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/tests/ByteBuilder.h"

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
