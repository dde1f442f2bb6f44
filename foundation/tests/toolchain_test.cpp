// Checks that the program runs with the conventions every other test assumes.
#include <gtest/gtest.h>
#include <windows.h>

#include <process.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace toolchain_test {

namespace {

// With this variable set, the probe case below crashes, beside a suspended
// thread as the game's threads may be. Left to Wine, a crashed program ends
// with the exception's code (0xE0564332 here, 0xC0000094 for a division by
// zero; a shell sees the low byte, 50 or 148), with or without that thread;
// a test program ends with its own crash code instead.
constexpr char CRASH_PROBE_VAR[] = "V2_CRASH_PROBE";
// The exit code of a crashed test program (test_support/StartMark.cpp).
constexpr DWORD CRASH_EXIT_CODE = 3;

unsigned __stdcall Idle(void*)
{
    return 0;
}

}  // namespace

TEST(Environment, AnsiCodePageIsShiftJis)
{
    EXPECT_EQ(GetACP(), 932u);
}

TEST(Environment, LiteralsAreShiftJis)
{
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte is a backslash.
    const char* sz = "表";
    ASSERT_EQ(std::strlen(sz), 2u);
    EXPECT_EQ(static_cast<unsigned char>(sz[0]), 0x95);
    EXPECT_EQ(static_cast<unsigned char>(sz[1]), 0x5C);
}

// Runs only when the case below starts this program as the crashing one.
TEST(Environment, CrashProbe)
{
    if (GetEnvironmentVariableA(CRASH_PROBE_VAR, nullptr, 0) == 0)
        return;
    _beginthreadex(nullptr, 0, &Idle, nullptr, CREATE_SUSPENDED, nullptr);
    RaiseException(0xE0564332, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

// A test program that crashes must not pass: it ends with its crash code.
TEST(Environment, ACrashEndsTheProgramWithAFailingExitCode)
{
    char szExe[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, szExe, MAX_PATH), 0u);
    char szCommand[MAX_PATH + 64];
    std::snprintf(szCommand, sizeof(szCommand), "\"%s\" --gtest_filter=Environment.CrashProbe", szExe);
    ASSERT_TRUE(SetEnvironmentVariableA(CRASH_PROBE_VAR, "1"));
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    const BOOL bStarted = CreateProcessA(nullptr, szCommand, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                         nullptr, &si, &pi);
    SetEnvironmentVariableA(CRASH_PROBE_VAR, nullptr);
    ASSERT_TRUE(bStarted);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD dwExit = 0;
    GetExitCodeProcess(pi.hProcess, &dwExit);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(dwExit, CRASH_EXIT_CODE);
}

}  // namespace toolchain_test
