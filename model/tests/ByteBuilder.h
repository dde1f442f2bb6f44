// Test helpers: hand-built little-endian data-file bytes, with the scratch folder for files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/tests/TestFiles.h"

// Appends stored field forms: raw little-endian numbers, texts with their
// length (NUL counted) and raw bytes.
class ByteBuilder
{
public:
    ByteBuilder& Int(int32_t n) { return Raw(&n, 4); }
    ByteBuilder& Short(int16_t n) { return Raw(&n, 2); }
    ByteBuilder& Byte(uint8_t n) { return Raw(&n, 1); }
    ByteBuilder& Double(double d) { return Raw(&d, 8); }

    // nCount int32 values of one value (fixed arrays).
    ByteBuilder& Ints(int nCount, int32_t n)
    {
        for (int i = 0; i < nCount; ++i)
            Int(n);
        return *this;
    }

    // The empty text is the length 1 alone; otherwise length, bytes, NUL.
    ByteBuilder& Text(const std::string& sz)
    {
        Int(static_cast<int32_t>(sz.size() + 1));
        if (!sz.empty())
            Raw(sz.data(), sz.size()).Byte(0);
        return *this;
    }

    ByteBuilder& Raw(const void* lpData, size_t nSize)
    {
        m_szBytes.append(static_cast<const char*>(lpData), nSize);
        return *this;
    }
    ByteBuilder& Append(const ByteBuilder& other) { return Raw(other.m_szBytes.data(), other.m_szBytes.size()); }

    const std::string& Bytes() const { return m_szBytes; }
    size_t Size() const { return m_szBytes.size(); }

private:
    std::string m_szBytes;
};
