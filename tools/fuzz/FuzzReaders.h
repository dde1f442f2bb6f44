// The table of every file reader the fuzzer drives: each entry's seed and the call that reads a file into its holder.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One reader of the table.
//
// The fuzzer writes each case's bytes to a file of the entry's extension and
// hands its path to Read, which makes the program's own call on it. A
// refused file must leave the holder (the table, record, surface or setting
// that the call fills) as it was, which CheckRefused tells.
class cFuzzReader
{
public:
    cFuzzReader(std::string szName, std::string szExtension, bool bVersionWord)
        : m_szName(std::move(szName)), m_szExtension(std::move(szExtension)), m_bVersionWord(bVersionWord)
    {
    }
    virtual ~cFuzzReader() = default;

    const std::string& Name() const { return m_szName; }
    const std::string& Extension() const { return m_szExtension; }
    // The file starts with a data-version word (data files).
    bool HasVersionWord() const { return m_bVersionWord; }

    // The seed's bytes: taken from the bundled project (the current folder) or
    // made here. Empty when it cannot be had.
    virtual std::string Seed() = 0;
    // Reads the seed (written to szSeedPath) into the holder's start state:
    // false when the reader refuses even the seed.
    virtual bool Start(const char* szSeedPath) = 0;
    // Before each case: the holder back to its start state.
    virtual void Prepare() = 0;
    // The program's call on the case file: true when it accepted the file.
    virtual bool Read(const char* szPath) = 0;
    // After a refusal: empty when the holder is as Prepare left it, else what changed.
    virtual std::string CheckRefused() = 0;
    // After the last case: globals the entry borrowed are put back.
    virtual void Finish() {}

private:
    std::string m_szName;
    std::string m_szExtension;
    bool m_bVersionWord;
};

// Every reader, in a fixed order; built on first use.
const std::vector<std::unique_ptr<cFuzzReader>>& FuzzReaders();
// The names alone (known without the project): test names and --list.
std::vector<std::string> FuzzReaderNames();

// Folder the made seeds are written through (set by the driver).
void SetFuzzScratchFolder(const std::string& szFolder);
const std::string& FuzzScratchFolder();
