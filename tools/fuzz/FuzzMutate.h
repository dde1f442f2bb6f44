// Fixed-seed mutations of a seed file: cuts, flipped bits and bytes, set words, duplicated and removed spans, version words.
#pragma once

#include <cstdint>
#include <string>

// A small, fast generator (splitmix64): the same seed gives the same numbers
// on every machine, so a case is replayed from its seed and number alone.
class cFuzzRandom
{
public:
    explicit cFuzzRandom(uint64_t nSeed) : m_nState(nSeed) {}
    uint64_t Next();
    // 0 to n - 1 (0 when n is 0).
    uint32_t Below(uint64_t n);
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint64_t m_nState;
};

// Seeds up to this size are cut at every length in turn; larger ones at random lengths.
constexpr size_t FUZZ_SMALL_SEED = 8192;
// One case in this many is a cut.
constexpr uint64_t FUZZ_CUT_EVERY = 8;

struct FUZZ_CASE
{
    std::string szBytes;
    std::string szWhat;         // the mutations applied, for the failure message
    bool bNewerVersion = false; // the version word was set above the current data version
};

// Case nCase of a reader: a pure function of its arguments. bVersionWord: the
// file starts with a data-version word (nCurrentVersion the program's own).
FUZZ_CASE MakeFuzzCase(const std::string& szSeed, uint64_t nRunSeed, const std::string& szReader, uint64_t nCase,
                       bool bVersionWord, int32_t nCurrentVersion);

// The length the k-th cut of a seed of nSize bytes keeps: for a small seed
// every length below nSize once in the first nSize cuts, spread over them.
size_t FuzzCutLength(size_t nSize, uint64_t nCut, cFuzzRandom& rnd);
