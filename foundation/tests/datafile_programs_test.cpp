// Tests of two programs on one project folder (a thread each): one saves a set of three files again and again while the other starts, saves a set and saves a single file; no set is ever of two saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "foundation/tests/serial_test_records.h"
#include "test_support/FileTree.h"

namespace datafile_programs_test {

namespace {

constexpr int COMMITS = 300;
const std::string VERSION_262 = Bytes({0x06, 0x01, 0x00, 0x00});

// The first program's set: a table, the event palette and a stage.
const std::vector<std::string> SET_FILES = {"data\\database\\Class.dat", "data\\EventPlt.dat", "data\\stg\\Sample.stg2"};
// What the second program saves.
const char* const OTHER_SET_FILE = "data\\database\\System.dat";
const char* const OTHER_SINGLE_FILE = "e_data\\EditConfig.dat";

// The save numbered nSave writes "save <n>" into every file.
std::string Body(int nSave) { return "save " + std::to_string(nSave); }

// The number of the save a file holds; -1 when it holds none.
int SaveOf(const std::string& szName)
{
    const std::string szBytes = TempFolder::ReadAll(szName);
    const std::string szHead = VERSION_262 + "save ";
    if (szBytes.compare(0, szHead.size(), szHead) != 0)
        return -1;
    return std::atoi(szBytes.c_str() + szHead.size());
}

bool WriteFile(const std::string& szName, const std::string& szBody)
{
    cDataFile file;
    if (!CreateDataFile(file, szName.c_str()))
        return false;
    file.Write(szBody.data(), szBody.size());
    return file.Close() == 1;
}

// What one program did, and what went wrong.
struct TALLY
{
    int nCommits = 0;
    int nFailed = 0;
    int nMixed = 0;  // sets whose files were of two saves once no program was at work on them
    int nNotNew = 0;  // Commits that answered 1 and left a file of an older save
    std::map<std::string, int> whyFailed;

    void Failed(const std::string& szWhy)
    {
        ++nFailed;
        ++whyFailed[szWhy.empty() ? "(no reason given)" : szWhy];
    }
    std::string Reasons() const
    {
        std::string szText;
        for (const auto& [szWhy, nTimes] : whyFailed)
            szText += std::to_string(nTimes) + " x " + szWhy + "\n";
        return szText;
    }
};

// The project folder as the current folder of both programs, with the
// report log elsewhere.
class TwoPrograms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_szProject = m_Outer.File("proj\\");
        ASSERT_TRUE(CreateDirectoryA(m_szProject.c_str(), nullptr));
        ASSERT_TRUE(m_Current.Enter(m_szProject));
        for (const char* szFolder : {"data", "data\\database", "data\\stg", "e_data"})
            ASSERT_TRUE(CreateDirectoryA(szFolder, nullptr));
        ASSERT_TRUE(CreateReportFile(m_Outer.File("report.txt").c_str()));
    }
    void TearDown() override { m_Current.Leave(); }

    // The first program's save numbered nSave, checked once it is done: a
    // Commit that answers 1 leaves every file of that save; one that fails
    // leaves every file of one save (after a start, when it left its
    // journal for one). The save every file holds now.
    int SaveTheSet(int nSave, int nLastWhole, TALLY& tally)
    {
        int nCommit = 0;
        {
            cDataFileSet files;
            for (const std::string& szName : SET_FILES)
                WriteFile(szName, Body(nSave));
            nCommit = files.Commit();
            ++tally.nCommits;
            if (!nCommit)
                tally.Failed(files.FailureReason());
        }
        if (!nCommit && FileExists(DATA_FILE_SET_JOURNAL))
            RecoverDataFileSet();
        std::vector<int> vSaves;
        for (const std::string& szName : SET_FILES)
            vSaves.push_back(SaveOf(szName));
        const bool bWhole = std::all_of(vSaves.begin(), vSaves.end(), [&](int n) { return n == vSaves[0]; });
        if (!bWhole)
            ++tally.nMixed;
        if (nCommit && !(bWhole && vSaves[0] == nSave))
            ++tally.nNotNew;
        return bWhole ? vSaves[0] : nLastWhole;
    }

    TempFolder m_Outer;
    CurrentFolder m_Current;
    std::string m_szProject;
};

// The second program, until the first is done: a start, a save of a set and
// a save of a single file, in turn, each checked as the first checks its own.
// A few milliseconds pass between them, as between a person's commands.
void RunTheOtherProgram(const std::atomic<bool>& bDone, TALLY& starts, TALLY& sets, TALLY& singles)
{
    for (int nTurn = 0; !bDone; ++nTurn) {
        Sleep(3);
        switch (nTurn % 3) {
        case 0: {
            std::string szWhy;
            const DATA_FILE_SET_RECOVERY nResult = RecoverDataFileSet(&szWhy);
            ++starts.nCommits;
            if (nResult != SET_RECOVERY_NONE)
                starts.Failed("recovery " + std::to_string(nResult) + ": " + szWhy);
            break;
        }
        case 1: {
            cDataFileSet files;
            WriteFile(OTHER_SET_FILE, Body(nTurn));
            const int nCommit = files.Commit();
            ++sets.nCommits;
            if (!nCommit)
                sets.Failed(files.FailureReason());
            else if (SaveOf(OTHER_SET_FILE) != nTurn)
                ++sets.nNotNew;
            break;
        }
        default: {
            ++singles.nCommits;
            if (!WriteFile(OTHER_SINGLE_FILE, Body(nTurn)))
                singles.Failed(LastSaveFailure());
            else if (SaveOf(OTHER_SINGLE_FILE) != nTurn)
                ++singles.nNotNew;
            break;
        }
        }
    }
}

// The first program commits its set of three files 300 times while the
// second starts and saves beside it. No set is ever of two saves, every
// Commit that answers 1 leaves every file of its save, and neither program
// fails: each waits for the other's save or start.
TEST_F(TwoPrograms, SaveAndStartInOneFolderWithoutEverMixingASet)
{
    TALLY first, starts, sets, singles;
    std::atomic<bool> bDone{false};
    std::thread other([&] { RunTheOtherProgram(bDone, starts, sets, singles); });
    int nLastWhole = -1;
    for (int nSave = 1; nSave <= COMMITS; ++nSave)
        nLastWhole = SaveTheSet(nSave, nLastWhole, first);
    bDone = true;
    other.join();

    const std::string szFigures =
        "first program: " + std::to_string(first.nCommits) + " commits, " + std::to_string(first.nFailed) +
        " failed, " + std::to_string(first.nMixed) + " mixed sets, " + std::to_string(first.nNotNew) +
        " successes not new; second program: " + std::to_string(starts.nCommits) + " starts (" +
        std::to_string(starts.nFailed) + " not clean), " + std::to_string(sets.nCommits) + " set saves (" +
        std::to_string(sets.nFailed) + " failed), " + std::to_string(singles.nCommits) + " single saves (" +
        std::to_string(singles.nFailed) + " failed)";
    std::printf("%s\n", szFigures.c_str());
    RecordProperty("figures", szFigures);
    EXPECT_EQ(first.nCommits, COMMITS);
    EXPECT_EQ(first.nMixed, 0);
    EXPECT_EQ(first.nNotNew, 0);
    EXPECT_EQ(nLastWhole, COMMITS);
    EXPECT_EQ(first.nFailed, 0) << first.Reasons();
    EXPECT_GT(starts.nCommits, 0);
    EXPECT_EQ(starts.nFailed, 0) << starts.Reasons();
    EXPECT_EQ(sets.nFailed + sets.nNotNew, 0) << sets.Reasons();
    EXPECT_EQ(singles.nFailed + singles.nNotNew, 0) << singles.Reasons();
    // Nothing is left beside the files: no journal, no temporary file, no old copy.
    std::map<std::string, std::string> expected;
    for (const std::string& szName : SET_FILES)
        expected[szName] = VERSION_262 + Body(COMMITS);
    std::map<std::string, std::string> tree = ReadTree(m_szProject);
    tree.erase(OTHER_SET_FILE);
    tree.erase(OTHER_SINGLE_FILE);
    EXPECT_EQ(tree, expected);
}

}  // namespace

}  // namespace datafile_programs_test
