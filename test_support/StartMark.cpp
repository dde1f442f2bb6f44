// Leaves a mark as soon as a test program's own code runs, so that the test
// runner (tools/wine-run.sh) can tell a program that never started from one
// that started and failed: only the first is started once more.
#include <cstdio>
#include <cstdlib>

namespace {

struct START_MARK {
    START_MARK()
    {
        // The runner names a fresh file; without it nothing is written.
        const char* pszPath = std::getenv("V2_START_MARK");
        if (pszPath == nullptr || *pszPath == '\0') {
            return;
        }
        if (FILE* fp = std::fopen(pszPath, "wb")) {
            std::fclose(fp);
        }
    }
};

START_MARK g_StartMark;

}  // namespace
