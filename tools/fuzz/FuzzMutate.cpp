// Fixed-seed mutations of a seed file's bytes.
#include "tools/fuzz/FuzzMutate.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

// Spread of the cut lengths of a small seed: consecutive cuts land far apart.
constexpr uint64_t CUT_STRIDE = 7919;

// Each step (xor with a shifted copy, multiply by an odd number) can be undone, so different
// inputs give different results. Zero maps to zero.
uint64_t Mix(uint64_t n)
{
    n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9ull;
    n = (n ^ (n >> 27)) * 0x94D049BB133111EBull;
    return n ^ (n >> 31);
}

uint64_t HashName(const std::string& sz)
{
    // std::hash may differ between libraries, while this gives the same number everywhere, as
    // replaying a case needs. The unsigned loop variable keeps bytes above 0x7F from being
    // sign-extended into the upper bits of h.
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (unsigned char c : sz)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// Overwrites four bytes, lowest first, without growing s: the caller makes sure that nAt + 4 is
// within the size.
void PutWord32(std::string& s, size_t nAt, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        s[nAt + i] = char((n >> (8 * i)) & 0xFF);
}

std::string Hex(uint64_t n)
{
    char sz[24];
    std::snprintf(sz, sizeof(sz), "%llx", static_cast<unsigned long long>(n));
    return sz;
}

// A 32-bit value that a count, length, size or offset field does not expect.
uint32_t OddWord(cFuzzRandom& rnd, size_t nSize, size_t nAt)
{
    // In a 100-byte file with the word at 20, nLeft is 76. The table then offers 20 and 10, which
    // are one more 4-byte or 8-byte element than those 76 bytes can hold.
    const size_t nLeft = nSize > nAt + 4 ? nSize - nAt - 4 : 0;
    const uint32_t aValues[] = {
        0u, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x7FFFFFFEu, 1u, 2u, 0x80u, 0xFFu, 0x100u, 0xFFFFu, 0x10000u,
        1000000u, 0x1000000u, 0x3FFFFFFFu, 0x40000000u, uint32_t(nSize), uint32_t(nLeft), uint32_t(nLeft / 4 + 1),
        uint32_t(nLeft + 1), uint32_t(nLeft / 8 + 1), uint32_t(nLeft / 2)};
    return aValues[rnd.Below(sizeof(aValues) / sizeof(aValues[0]))];
}

// The result can exceed nSize (up to 64 for a 10-byte string), so callers clamp it.
size_t SpanLength(cFuzzRandom& rnd, size_t nSize)
{
    size_t nMax = rnd.OneIn(4) ? nSize / 4 : 64;
    if (nMax == 0)
        nMax = 1;
    return 1 + rnd.Below(nMax);
}

// One mutation of s; its description is appended to szWhat.
void MutateOnce(std::string& s, cFuzzRandom& rnd, std::string& szWhat, bool bVersionWord, int32_t nCurrentVersion)
{
    // An earlier cut can have removed everything, and the cases below index into s.
    if (s.empty()) {
        s.push_back(char(rnd.Below(256)));
        szWhat += " grow";
        return;
    }
    const size_t nSize = s.size();
    switch (rnd.Below(bVersionWord ? 9 : 8)) {
    case 0: {  // flipped bit
        size_t nAt = rnd.Below(nSize);
        int nBit = int(rnd.Below(8));
        s[nAt] = char(s[nAt] ^ (1 << nBit));
        szWhat += " bit@" + std::to_string(nAt) + "." + std::to_string(nBit);
        break;
    }
    case 1: {  // byte set to a random or border value
        static const unsigned char aBorder[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x0D, 0x0A};
        size_t nAt = rnd.Below(nSize);
        unsigned char c = rnd.OneIn(2) ? aBorder[rnd.Below(sizeof(aBorder))] : (unsigned char)rnd.Below(256);
        s[nAt] = char(c);
        szWhat += " byte@" + std::to_string(nAt) + "=" + Hex(c);
        break;
    }
    case 2:
    case 3: {  // 32-bit word set to a border value or a large count
        // Too short for a word, so another kind is drawn. Passing false leaves out the version
        // case, which would change nothing at this size.
        if (nSize < 4)
            return MutateOnce(s, rnd, szWhat, false, nCurrentVersion);
        size_t nAt = rnd.Below(nSize - 3);
        // Rounding down to a multiple of four only lowers nAt, so the word still fits.
        if (rnd.OneIn(2))
            nAt &= ~size_t(3);
        uint32_t n = OddWord(rnd, nSize, nAt);
        PutWord32(s, nAt, n);
        szWhat += " word@" + std::to_string(nAt) + "=" + Hex(n);
        break;
    }
    case 4: {  // 16-bit word set to a border value
        if (nSize < 2)
            return MutateOnce(s, rnd, szWhat, false, nCurrentVersion);
        static const uint16_t aValues[] = {0, 0xFFFF, 0x8000, 0x7FFF, 1, 0x100};
        size_t nAt = rnd.Below(nSize - 1);
        uint16_t n = aValues[rnd.Below(6)];
        s[nAt] = char(n & 0xFF);
        s[nAt + 1] = char(n >> 8);
        szWhat += " short@" + std::to_string(nAt) + "=" + Hex(n);
        break;
    }
    case 5: {  // span duplicated in place or somewhere else
        size_t nLen = SpanLength(rnd, nSize);
        // With 10 bytes and a length of 64 this draws from a single start, 0, and the next line
        // trims the length to 10. The target may equal nSize, which appends.
        size_t nFrom = rnd.Below(nSize - std::min(nLen, nSize) + 1);
        nLen = std::min(nLen, nSize - nFrom);
        size_t nTo = rnd.OneIn(2) ? nFrom + nLen : rnd.Below(nSize + 1);
        s.insert(nTo, s.substr(nFrom, nLen));
        szWhat += " dup" + std::to_string(nFrom) + "+" + std::to_string(nLen) + "@" + std::to_string(nTo);
        break;
    }
    case 6: {  // span removed
        size_t nLen = SpanLength(rnd, nSize);
        // Any start is allowed here, so the length is trimmed to the tail. Start 0 with a full
        // length empties the string.
        size_t nFrom = rnd.Below(nSize);
        nLen = std::min(nLen, nSize - nFrom);
        s.erase(nFrom, nLen);
        szWhat += " cut" + std::to_string(nFrom) + "+" + std::to_string(nLen);
        break;
    }
    case 7: {  // run of random bytes
        size_t nLen = std::min<size_t>(1 + rnd.Below(16), nSize);
        size_t nAt = rnd.Below(nSize - nLen + 1);
        for (size_t i = 0; i < nLen; ++i)
            s[nAt + i] = char(rnd.Below(256));
        szWhat += " noise@" + std::to_string(nAt) + "+" + std::to_string(nLen);
        break;
    }
    case 8: {  // an older version word: the upgrade paths
        if (nSize < 4)
            return;
        uint32_t n = rnd.Below(uint32_t(nCurrentVersion));
        PutWord32(s, 0, n);
        szWhat += " version=" + std::to_string(n);
        break;
    }
    }
}

} // namespace

uint64_t cFuzzRandom::Next()
{
    m_nState += 0x9E3779B97F4A7C15ull;
    return Mix(m_nState);
}

uint32_t cFuzzRandom::Below(uint64_t n)
{
    // A zero n draws nothing, so the numbers that follow do not shift.
    return n ? uint32_t(Next() % n) : 0;
}

size_t FuzzCutLength(size_t nSize, uint64_t nCut, cFuzzRandom& rnd)
{
    if (nSize == 0)
        return 0;
    if (nSize > FUZZ_SMALL_SEED)
        return rnd.Below(nSize);
    // A stride that shares no factor with the size visits every length once.
    uint64_t nStride = std::gcd(CUT_STRIDE, uint64_t(nSize)) == 1 ? CUT_STRIDE : 1;
    // For 1000 bytes the first cuts keep 0, 919, 838 and 757. As 7919 is prime, the fallback
    // stride of 1 applies among small seeds only to a size of exactly 7919.
    return size_t((nCut * nStride) % nSize);
}

FUZZ_CASE MakeFuzzCase(const std::string& szSeed, uint64_t nRunSeed, const std::string& szReader, uint64_t nCase,
                       bool bVersionWord, int32_t nCurrentVersion)
{
    FUZZ_CASE c;
    cFuzzRandom rnd(Mix(nRunSeed) ^ HashName(szReader) ^ Mix(nCase + 1));
    c.szBytes = szSeed;
    if (nCase % FUZZ_CUT_EVERY == 0) {
        // Cases 0, 8 and 16 are cuts 0, 1 and 2, so a 1000-byte seed needs 8000 cases to be cut at
        // every length.
        size_t nLength = FuzzCutLength(szSeed.size(), nCase / FUZZ_CUT_EVERY, rnd);
        c.szBytes.resize(nLength);
        c.szWhat = "cut at " + std::to_string(nLength);
        return c;
    }
    // Two cases in three get one mutation, the rest one to four.
    int nCount = 1 + (rnd.OneIn(3) ? int(rnd.Below(4)) : 0);
    for (int i = 0; i < nCount; ++i)
        MutateOnce(c.szBytes, rnd, c.szWhat, bVersionWord, nCurrentVersion);
    // A newer version word, last so that nothing covers it up.
    if (bVersionWord && c.szBytes.size() >= 4 && rnd.OneIn(12)) {
        // Either 1 to 1000 above the current version, or a word with the top bit set, which is
        // negative when read as signed.
        uint32_t n = rnd.OneIn(2) ? uint32_t(nCurrentVersion) + 1 + rnd.Below(1000) : 0x80000000u + rnd.Below(1000);
        PutWord32(c.szBytes, 0, n);
        c.szWhat += " newer version=" + Hex(n);
        c.bNewerVersion = true;
    }
    if (!c.szWhat.empty() && c.szWhat[0] == ' ')
        c.szWhat.erase(0, 1);
    return c;
}
