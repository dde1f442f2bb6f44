// Failure path of the checked containers and the process-wide program-end setting.
#include "foundation/Containers.h"

#include "foundation/Log.h"

#include <atomic>
#include <string>

namespace {

std::atomic<HWND> g_hEndWindow{nullptr};
std::atomic<int> g_bDestroyOnFailure{0};
thread_local int t_nPostCloseDepth = 0;

} // namespace

void SetEndWindow(HWND hWnd, int bDestroy)
{
    g_bDestroyOnFailure = bDestroy ? 1 : 0;
    g_hEndWindow = hWnd;
}

HWND GetEndWindow()
{
    return g_hEndWindow;
}

POSTCLOSE_SCOPE::POSTCLOSE_SCOPE()
{
    ++t_nPostCloseDepth;
}

POSTCLOSE_SCOPE::~POSTCLOSE_SCOPE()
{
    --t_nPostCloseDepth;
}

bool IsPostCloseScope()
{
    return t_nPostCloseDepth > 0;
}

void RequestProgramEnd()
{
    HWND hWnd = g_hEndWindow;
    if (!hWnd)
        return;
    // Only the window's own thread may destroy it; everywhere else the
    // window is asked to close and ends through its normal shutdown.
    bool bDestroy = g_bDestroyOnFailure && !IsPostCloseScope()
        && GetWindowThreadProcessId(hWnd, nullptr) == GetCurrentThreadId();
    if (bDestroy)
        DestroyWindow(hWnd);
    else
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

void ReportBadIndex(char cKind, int32_t nIndex, size_t nCount, size_t nElemSize)
{
    std::string str;
    FormatString(str, cKind == 'L' ? "err L[%d] ( %d , %d )" : "err V[%d] ( %d , %d )",
                 static_cast<int>(nIndex), static_cast<int>(nCount), static_cast<int>(nElemSize));
    ECWriteLine(str.c_str());
    ReportText(str.c_str());
    RequestProgramEnd();
}
