// The reader fuzzer's driver: one test per reader, each a fixed-seed run of mutated files through the program's own call.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/DataFile.h"
#include "foundation/PathUtil.h"
#include "foundation/Serial.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"
#include "tools/fuzz/FuzzGuard.h"
#include "tools/fuzz/FuzzMutate.h"
#include "tools/fuzz/FuzzReaders.h"

namespace {

// Faults of one reader after which its run stops (each is printed with its replay).
constexpr int MAX_FAULTS_SHOWN = 10;
// Long runs print their figures so far this often (in cases).
constexpr uint64_t PROGRESS_EVERY = 10000;

struct FUZZ_OPTIONS
{
    std::string szProject;  // the bundled project folder
    std::string szScratch;  // folder of the case files (default: a new one in the temporary folder)
    uint64_t nCases = 300;  // per reader
    uint64_t nSeed = 1;
    int64_t nOnlyCase = -1;  // replay of one case
    std::string szDump;      // with nOnlyCase: the case's bytes are written here
    uint32_t nTimeLimitMs = FUZZ_DEFAULT_TIME_LIMIT_MS;
};

FUZZ_OPTIONS Options;
bool bProjectLoaded = false;

bool StartsWith(const std::string& s, const char* szPrefix) { return s.rfind(szPrefix, 0) == 0; }

// Case files are written anew for every case; a reader that kept the last one open shows here.
bool WriteCaseFile(const std::string& szPath, const std::string& szBytes)
{
    HANDLE h = CreateFileA(szPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD nDone = 0;
    bool bOk = szBytes.empty() || (WriteFile(h, szBytes.data(), DWORD(szBytes.size()), &nDone, nullptr) &&
                                   nDone == szBytes.size());
    return CloseHandle(h) && bOk;
}

// Every data file of the bundled project in the project load's order (the
// editor's pictures left out), so that each reader's fix-ups check their
// references against real tables.
bool LoadProjectFiles()
{
    cOutsideStageScope outside;
    return EditConfig.LoadFromProject() && LoadGValInfoFile(ProjectPathTable[PATH_GVALINFO].c_str()) &&
           Database.LoadTables() && System.LoadFile(ProjectPathTable[PATH_SYSTEM].c_str()) &&
           TestPlay.LoadFile(ProjectPathTable[PATH_TESTPLAY].c_str()) &&
           LoadTableFile(LandTable, ProjectPathTable[PATH_LAND].c_str()) &&
           LoadTableFile(SkillListTable, ProjectPathTable[PATH_SKILL].c_str()) &&
           LoadTableFile(ClassTable, ProjectPathTable[PATH_CLASS].c_str()) &&
           LoadTableFile(FriendTable, ProjectPathTable[PATH_FRIEND].c_str()) &&
           LoadTableFile(EnemyTable, ProjectPathTable[PATH_ENEMY].c_str()) &&
           Stage.LoadFile(ProjectPathTable[PATH_DEFAULT_STAGE].c_str()) &&
           LoadTableFile(MoveAITemplateTable, ProjectPathTable[PATH_MOVEAI_TEMPLATE].c_str()) &&
           LoadTableFile(EventPltTable, ProjectPathTable[PATH_EVENT_PLT].c_str()) &&
           LoadTableFile(EventActPltTable, ProjectPathTable[PATH_EVENT_ACTION_PLT].c_str()) &&
           WorldMap.LoadFile(ProjectPathTable[PATH_WORLDMAP].c_str()) &&
           StartEvent.LoadFile(ProjectPathTable[PATH_START_EVENT].c_str());
}

// The project's files, then a scratch folder for the case files.
class FuzzEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InstallFuzzGuards();
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        m_szScratch = (Options.szScratch.empty() ? std::string(szTemp) : Options.szScratch + "\\") + "v2fuzz_" +
                      std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_szScratch.c_str(), nullptr);
        SetFuzzScratchFolder(m_szScratch);
        if (!SetCurrentDirectoryA(Options.szProject.c_str())) {
            std::printf("the project folder %s cannot be entered\n", Options.szProject.c_str());
            return;
        }
        nDataVersion = CURRENT_DATA_VERSION;
        bNormalizeOnLoad = 0;
        bProjectLoaded = LoadProjectFiles();
        if (!bProjectLoaded)
            std::printf("the bundled project in %s does not load\n", Options.szProject.c_str());
    }

    void TearDown() override
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((m_szScratch + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((m_szScratch + "\\" + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(m_szScratch.c_str());
    }

private:
    std::string m_szScratch;
};

struct FUZZ_FIGURES
{
    uint64_t nCases = 0;
    uint64_t nAccepted = 0;
    uint64_t nRefused = 0;
    int nFaults = 0;
};

std::string Replay(const cFuzzReader& reader, uint64_t nCase)
{
    return reader.Name() + " seed=" + std::to_string(Options.nSeed) + " case=" + std::to_string(nCase);
}

// Runs one case; empty when the reader behaved.
std::string RunCase(cFuzzReader& reader, const FUZZ_CASE& c, const std::string& szPath, uint64_t nCase,
                    FUZZ_FIGURES& fig)
{
    if (!WriteCaseFile(szPath, c.szBytes))
        return "the case file cannot be written (the reader kept the last one open?)";
    reader.Prepare();
    // Both programs' settings of normalising: the editor keeps carriage returns, the game drops them.
    bNormalizeOnLoad = int((nCase >> 3) & 1);
    bFileTooNew = 0;
    BeginFuzzCase(Replay(reader, nCase) + " (" + c.szWhat + ")", Options.nTimeLimitMs);
    bool bRead = false;
    std::string szFault;
    try {
        bRead = reader.Read(szPath.c_str());
    } catch (const std::exception& e) {
        szFault = std::string("an exception left the reader: ") + e.what();
    } catch (...) {
        szFault = "an exception left the reader";
    }
    std::string szGuards = EndFuzzCase();
    if (!szGuards.empty())
        szFault += (szFault.empty() ? "" : "; ") + szGuards;
    if (!szFault.empty())
        return szFault;
    ++fig.nCases;
    if (bRead) {
        ++fig.nAccepted;
        if (c.bNewerVersion)
            return "a file of a newer data version was read";
        return std::string();
    }
    ++fig.nRefused;
    if (c.bNewerVersion && !bFileTooNew)
        return "a file of a newer data version was refused without saying it is newer";
    std::string szLeft = reader.CheckRefused();
    return szLeft.empty() ? std::string() : "the file was refused, but " + szLeft;
}

void PrintFigures(const char* szTag, const cFuzzReader& reader, const FUZZ_FIGURES& fig, ULONGLONG nStartTicks)
{
    const double dSeconds = double(GetTickCount64() - nStartTicks) / 1000.0;
    std::printf("%s %-20s cases %8llu  accepted %8llu  refused %8llu  faults %d  %.1f s\n", szTag,
                reader.Name().c_str(), static_cast<unsigned long long>(fig.nCases),
                static_cast<unsigned long long>(fig.nAccepted), static_cast<unsigned long long>(fig.nRefused),
                fig.nFaults, dSeconds);
    std::fflush(stdout);
}

class ReaderFuzz : public testing::TestWithParam<size_t>
{
};

TEST_P(ReaderFuzz, EveryMutatedFileIsReadOrRefusedCleanly)
{
    ASSERT_TRUE(bProjectLoaded) << "the bundled project (" << Options.szProject << ") must load first";
    cFuzzReader& reader = *FuzzReaders()[GetParam()];
    const std::string szSeed = reader.Seed();
    ASSERT_FALSE(szSeed.empty()) << reader.Name() << ": no seed";
    const std::string szBase = FuzzScratchFolder() + "\\" + reader.Name();
    const std::string szSeedPath = szBase + "_seed" + reader.Extension();
    const std::string szCasePath = szBase + "_case" + reader.Extension();
    ASSERT_TRUE(WriteCaseFile(szSeedPath, szSeed));
    ASSERT_TRUE(reader.Start(szSeedPath.c_str())) << reader.Name() << ": the reader refuses its own seed";

    FUZZ_FIGURES fig;
    const ULONGLONG nStartTicks = GetTickCount64();
    uint64_t nFirst = Options.nOnlyCase >= 0 ? uint64_t(Options.nOnlyCase) : 0;
    uint64_t nEnd = Options.nOnlyCase >= 0 ? nFirst + 1 : Options.nCases;
    for (uint64_t nCase = nFirst; nCase < nEnd; ++nCase) {
        FUZZ_CASE c = MakeFuzzCase(szSeed, Options.nSeed, reader.Name(), nCase, reader.HasVersionWord(),
                                   CURRENT_DATA_VERSION);
        if (!Options.szDump.empty())
            WriteCaseFile(Options.szDump, c.szBytes);
        std::string szFault = RunCase(reader, c, szCasePath, nCase, fig);
        if ((nCase + 1) % PROGRESS_EVERY == 0)
            PrintFigures("FUZZ-SO-FAR", reader, fig, nStartTicks);
        if (szFault.empty())
            continue;
        ++fig.nFaults;
        ADD_FAILURE() << "FAULT " << Replay(reader, nCase) << " (" << c.szWhat << "): " << szFault
                      << "\n  replay: tools/fuzz.sh --reader=" << reader.Name() << " --seed=" << Options.nSeed
                      << " --case=" << nCase;
        if (fig.nFaults >= MAX_FAULTS_SHOWN)
            break;
    }
    reader.Finish();
    PrintFigures("FUZZ", reader, fig, nStartTicks);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFuzz, testing::Range<size_t>(0, FuzzReaders().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return FuzzReaders()[info.param]->Name(); });

// The fuzzer's own arguments (GoogleTest's are taken first):
//   --project=DIR  --scratch=DIR  --cases=N  --seed=S  --case=N [--dump=FILE]  --reader=NAME  --time-limit=MS
// V2_FUZZ_CASES in the environment sets the case count too.
bool ParseArguments(int argc, char** argv)
{
    if (const char* sz = std::getenv("V2_FUZZ_CASES"))
        Options.nCases = std::strtoull(sz, nullptr, 10);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto Value = [&](const char* szName) { return arg.substr(std::strlen(szName)); };
        if (StartsWith(arg, "--project="))
            Options.szProject = Value("--project=");
        else if (StartsWith(arg, "--scratch="))
            Options.szScratch = Value("--scratch=");
        else if (StartsWith(arg, "--cases="))
            Options.nCases = std::strtoull(Value("--cases=").c_str(), nullptr, 10);
        else if (StartsWith(arg, "--seed="))
            Options.nSeed = std::strtoull(Value("--seed=").c_str(), nullptr, 10);
        else if (StartsWith(arg, "--case="))
            Options.nOnlyCase = std::strtoll(Value("--case=").c_str(), nullptr, 10);
        else if (StartsWith(arg, "--dump="))
            Options.szDump = Value("--dump=");
        else if (StartsWith(arg, "--time-limit="))
            Options.nTimeLimitMs = uint32_t(std::strtoul(Value("--time-limit=").c_str(), nullptr, 10));
        else if (StartsWith(arg, "--reader="))
            GTEST_FLAG_SET(filter, "Readers/ReaderFuzz.*/" + Value("--reader="));
        else {
            std::printf("unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!ParseArguments(argc, argv))
        return 2;
    if (Options.szProject.empty()) {
        // Beside the build's programs by default: <build>\project.
        char szExe[MAX_PATH];
        GetModuleFileNameA(nullptr, szExe, MAX_PATH);
        std::string s = szExe;
        // Up from the lead bytes: a folder such as "表ソ" ends in the byte 0x5C.
        for (int nUp = 0; nUp < 3 && !FolderOfPath(s).empty(); ++nUp) {
            s = FolderOfPath(s);
            s.pop_back();
        }
        Options.szProject = s + "\\project";
    }
    testing::AddGlobalTestEnvironment(new FuzzEnvironment);
    return RUN_ALL_TESTS();
}
