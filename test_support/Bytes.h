// Test helpers for hand-built file bytes: little- and big-endian numbers and a builder of stored field forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// The bytes of a number, least significant first (Le) or most significant first (Be).
// A negative int32 gives its two's-complement bytes.
inline std::string Le16(uint16_t n) { return std::string{char(n & 0xFF), char(n >> 8)}; }
inline std::string Le32(uint32_t n) { return Le16(uint16_t(n & 0xFFFF)) + Le16(uint16_t(n >> 16)); }
inline std::string Be32(uint32_t n)
{
    return std::string{char(n >> 24), char((n >> 16) & 0xFF), char((n >> 8) & 0xFF), char(n & 0xFF)};
}

// Bytes given by value, as in a table of expected bytes.
inline std::string Bytes(std::initializer_list<int> bytes)
{
    std::string sz;
    for (int n : bytes)
        sz.push_back(static_cast<char>(n));
    return sz;
}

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
