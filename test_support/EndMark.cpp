// Notes a test program's result in its start mark once every case has run,
// for the test runner (tools/wine-run.sh), and ends the program with that
// result once its own objects are gone.
//
// Why it ends itself: Wine's server takes a program for ended as soon as it
// has said goodbye (closed its connection), at the start of the Unix side's
// exit, and kills it with SIGKILL when its process is still there about a
// second later. That exit runs the teardown of every Unix library the
// program loaded (the graphics stack's above all, with its worker threads);
// on a heavily loaded machine it takes longer than that second, and the
// runner saw a program killed after its cases had run. Ending through
// TerminateProcess leaves out only that teardown (and the system DLLs' own
// detach calls): the program's objects, its static ones and those of the
// cases, are destroyed before, as at any end.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The code the program ends with once every case has run; -1 before.
int g_nEndCode = -1;

class END_MARK : public ::testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const ::testing::UnitTest& unitTest) override
    {
        // What gtest's main gives back: 0 when every case passed.
        g_nEndCode = unitTest.Passed() ? 0 : 1;
        // The runner names a fresh file; without it nothing is written.
        const char* pszPath = std::getenv("V2_START_MARK");
        if (pszPath == nullptr || *pszPath == '\0')
            return;
        if (FILE* fp = std::fopen(pszPath, "wb")) {
            std::fputs(g_nEndCode == 0 ? "ended 0\n" : "ended 1\n", fp);
            std::fclose(fp);
        }
    }
};

// Registered while the program starts, so it runs after the exit calls
// registered later: the destructors of the statics made since, those made
// while the cases ran among them.
void EndAtOnce()
{
    if (g_nEndCode < 0)
        return;
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(g_nEndCode));
}

struct END_MARK_INSTALL {
    END_MARK_INSTALL()
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new END_MARK);
        std::atexit(&EndAtOnce);
    }
};

END_MARK_INSTALL g_EndMarkInstall;

}  // namespace
