// Leaves a mark as soon as a test program's own code runs, so that the test
// runner (tools/wine-run.sh) can tell a program that never started from one
// that started and failed: only the first is started once more. A program
// that crashes ends with a failing exit code of its own.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The exit code of a test program ended by an exception nobody handled.
constexpr UINT CRASH_EXIT_CODE = 3;

// Left to Wine, a crash prints its backtrace and the program ends with the
// exception's code (0xE0564332 for a raised one, 0xC0000094 for a division
// by zero); a shell sees only its low byte, which for some codes is 0. One
// code of our own tells a crash from a failed case.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* lpInfo)
{
    const EXCEPTION_RECORD* lpRecord = lpInfo ? lpInfo->ExceptionRecord : nullptr;
    std::fprintf(stderr, "test program crashed: exception 0x%08lX at %p\n",
                 lpRecord ? static_cast<unsigned long>(lpRecord->ExceptionCode) : 0ul,
                 lpRecord ? lpRecord->ExceptionAddress : nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), CRASH_EXIT_CODE);
    return EXCEPTION_EXECUTE_HANDLER;
}

struct START_MARK {
    START_MARK()
    {
        SetUnhandledExceptionFilter(&EndOnCrash);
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
