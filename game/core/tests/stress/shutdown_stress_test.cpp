// The game closes every time under load: 30 test plays of the bundled project, closed by WM_CLOSE or Escape while every core is busy.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "test_support/TestFiles.h"
#include "game/bench/GameRunner.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

// Set by the build, which derives the test's time limit from it.
constexpr int RUNS = V2_STRESS_RUNS;
// The waits go on while the game works, however slowly a loaded machine lets
// it (test_support/Progress.h): a game that stands still for the stall limit
// fails them, and so does one that works on without getting there, with its
// threads using this much processor time: ten times what they use here
// (start-up about 3 s; a close 0.6 to 1.1 s, mostly the graphics library
// finishing the frames it was given and releasing the textures, which on a
// machine at load 50 takes up to ten seconds on the clock).
constexpr DWORD START_PROCESSOR_MS = 30000;
constexpr DWORD CLOSE_PROCESSOR_MS = 10000;
constexpr char BUSY_ARG[] = "--busy";

// The share of the machine's time that stood idle since it was made.
class IdleShare
{
public:
    IdleShare() { Read(m_qwIdle, m_qwTotal); }
    double SinceStart() const
    {
        unsigned long long qwIdle = 0, qwTotal = 0;
        Read(qwIdle, qwTotal);
        return qwTotal > m_qwTotal ? double(qwIdle - m_qwIdle) / double(qwTotal - m_qwTotal) : 0.0;
    }

private:
    static unsigned long long Ticks(const FILETIME& ft)
    {
        return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    }
    // Kernel time holds the idle time.
    static void Read(unsigned long long& qwIdle, unsigned long long& qwTotal)
    {
        FILETIME ftIdle = {}, ftKernel = {}, ftUser = {};
        GetSystemTimes(&ftIdle, &ftKernel, &ftUser);
        qwIdle = Ticks(ftIdle);
        qwTotal = Ticks(ftKernel) + Ticks(ftUser);
    }
    unsigned long long m_qwIdle = 0;
    unsigned long long m_qwTotal = 0;
};

// One spinning process per core, until this test process ends, and a
// governor that keeps every core busy without taking the cores from other
// work: each second it stops the spinners for a tenth, sees how much of the
// machine stood idle, and lets as many spinners run for the rest as fill it.
// Alone, nearly all of them spin; beside a suite that fills the cores, few.
class BusyCores
{
public:
    BusyCores()
    {
        SYSTEM_INFO si = {};
        GetSystemInfo(&si);
        char szExe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, szExe, MAX_PATH);
        for (DWORD i = 0; i < si.dwNumberOfProcessors; ++i) {
            std::string strCmd = std::string("\"") + szExe + "\" " + BUSY_ARG + " " +
                                 std::to_string(GetCurrentProcessId());
            STARTUPINFOA startup = {};
            startup.cb = sizeof(startup);
            PROCESS_INFORMATION pi = {};
            if (CreateProcessA(szExe, strCmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                               &startup, &pi)) {
                m_vecProcesses.push_back(pi.hProcess);
                m_vecThreads.push_back(pi.hThread);
            }
        }
        m_hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (m_hStop && !m_vecThreads.empty())
            m_hGovernor = CreateThread(nullptr, 0, &Govern, this, 0, nullptr);
    }
    ~BusyCores()
    {
        if (m_hGovernor) {
            SetEvent(m_hStop);
            WaitForSingleObject(m_hGovernor, INFINITE);
            CloseHandle(m_hGovernor);
        }
        if (m_hStop)
            CloseHandle(m_hStop);
        for (HANDLE hThread : m_vecThreads)
            CloseHandle(hThread);
        for (HANDLE hProcess : m_vecProcesses) {
            TerminateProcess(hProcess, 0);
            WaitForSingleObject(hProcess, 5000);
            CloseHandle(hProcess);
        }
    }
    size_t Count() const { return m_hGovernor ? m_vecProcesses.size() : 0; }

private:
    static constexpr DWORD MEASURE_MS = 100;
    static constexpr DWORD SPIN_MS = 900;

    static DWORD WINAPI Govern(void* lpParam)
    {
        static_cast<BusyCores*>(lpParam)->Govern();
        return 0;
    }
    void Govern()
    {
        size_t nRunning = 0;
        for (;;) {
            SetRunning(nRunning, 0);
            IdleShare idle;
            if (WaitForSingleObject(m_hStop, MEASURE_MS) != WAIT_TIMEOUT)
                return;
            const double dSpinners = idle.SinceStart() * static_cast<double>(m_vecThreads.size());
            SetRunning(nRunning, std::min(m_vecThreads.size(), static_cast<size_t>(std::ceil(dSpinners))));
            if (WaitForSingleObject(m_hStop, SPIN_MS) != WAIT_TIMEOUT)
                return;
        }
    }
    // Spinners [0, nWanted) run, the rest wait.
    void SetRunning(size_t& nRunning, size_t nWanted)
    {
        for (; nRunning < nWanted; ++nRunning)
            ResumeThread(m_vecThreads[nRunning]);
        for (; nRunning > nWanted; --nRunning)
            SuspendThread(m_vecThreads[nRunning - 1]);
    }

    std::vector<HANDLE> m_vecProcesses;
    std::vector<HANDLE> m_vecThreads;
    HANDLE m_hStop = nullptr;
    HANDLE m_hGovernor = nullptr;
};

// The spinning child: ends by itself when its parent is gone.
int SpinWhileParentRuns(DWORD dwParent)
{
    HANDLE hParent = OpenProcess(SYNCHRONIZE, FALSE, dwParent);
    volatile unsigned long long qwWork = 0;
    for (;;) {
        for (int i = 0; i < 5000000; ++i)
            qwWork = qwWork + static_cast<unsigned long long>(i);
        if (!hParent || WaitForSingleObject(hParent, 0) != WAIT_TIMEOUT)
            return 0;
    }
}

TEST(ShutdownStress, EveryTestPlayEndsSoonAfterItsCloseRequestUnderLoad)
{
    TempFolder project;
    const std::string strFolder = project.Path().substr(0, project.Path().size() - 1);
    ASSERT_TRUE(GenerateProject(strFolder)) << strFolder;
    const std::string strExe = ExeFolder() + "Vantrel2_Game.exe";
    const std::string strWindowDat = project.File("user_data\\Window.dat");
    BusyCores busy;
    ASSERT_GT(busy.Count(), 0u);
    cGameRunner runner;
    for (int nRun = 0; nRun < RUNS; ++nRun) {
        const bool bEscape = nRun % 2 != 0;
        DeleteFileA(strWindowDat.c_str());
        ASSERT_TRUE(runner.Start(strExe, strFolder)) << strExe;
        // Running: the start notice came and the first frame has been presented.
        std::string strWhy;
        ASSERT_TRUE(runner.PumpWhileWorking(
            [&] { return runner.Exited() || (runner.FirstFrameShown() && runner.GameWindow()); }, START_PROCESSOR_MS,
            &strWhy))
            << "run " << nRun << ": the game did not come up: " << strWhy;
        ASSERT_FALSE(runner.Exited()) << "run " << nRun << ": ended by itself";
        // A few frames on the title, then the close request.
        runner.PumpUntil([] { return false; }, 300);
        if (bEscape)
            PostMessageA(runner.GameWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
        else
            PostMessageA(runner.GameWindow(), WM_CLOSE, 0, 0);
        const DWORD dwClose = GetTickCount();
        const bool bEnded = runner.PumpWhileWorking([&] { return runner.Exited(); }, CLOSE_PROCESSOR_MS, &strWhy);
        const DWORD dwTook = GetTickCount() - dwClose;
        ASSERT_TRUE(bEnded) << "run " << nRun << (bEscape ? " (Escape)" : " (WM_CLOSE)") << ": still running "
                            << dwTook << " ms after the close request: " << strWhy;
        // The notices sent before the exit have all arrived by now (they are sent, not posted).
        runner.PumpUntil([] { return false; }, 50);
        EXPECT_EQ(runner.ExitCode(), 0u) << "run " << nRun;
        ASSERT_EQ(runner.Notices().size(), 3u) << "run " << nRun;
        EXPECT_EQ(runner.Notices()[0].dwTag, 1u) << "run " << nRun;
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(runner.Notices()[i].dwTag, 0u) << "run " << nRun;
            EXPECT_EQ(runner.Notices()[i].nValue, 1) << "run " << nRun;
        }
        EXPECT_EQ(TempFolder::ReadAll(strWindowDat).size(), 24u) << "run " << nRun << ": Window.dat";
        EXPECT_TRUE(runner.BoxTexts().empty()) << "run " << nRun << ": " << runner.BoxTexts()[0];
        std::printf("run %2d %-8s ended %5lu ms after the close request\n", nRun, bEscape ? "Escape" : "WM_CLOSE",
                    static_cast<unsigned long>(dwTook));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], BUSY_ARG) == 0)
        return SpinWhileParentRuns(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
