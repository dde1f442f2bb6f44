// Notes a test program's result in its start mark once every case has run,
// for the test runner (tools/wine-run.sh): on a heavily loaded machine Wine
// may kill a program that has finished and is ending before the ending is
// done, and the runner then takes the result the program gave.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class END_MARK : public ::testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const ::testing::UnitTest& unitTest) override
    {
        // The runner names a fresh file; without it nothing is written.
        const char* pszPath = std::getenv("V2_START_MARK");
        if (pszPath == nullptr || *pszPath == '\0')
            return;
        if (FILE* fp = std::fopen(pszPath, "wb")) {
            // What gtest's main gives back: 0 when every case passed.
            std::fputs(unitTest.Passed() ? "ended 0\n" : "ended 1\n", fp);
            std::fclose(fp);
        }
    }
};

struct END_MARK_INSTALL {
    END_MARK_INSTALL() { ::testing::UnitTest::GetInstance()->listeners().Append(new END_MARK); }
};

END_MARK_INSTALL g_EndMarkInstall;

}  // namespace
