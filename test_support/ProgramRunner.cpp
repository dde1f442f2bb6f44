// Starting a program for a whole-program test, finding its windows, answering its boxes and waiting for its end.
#include "test_support/ProgramRunner.h"

#include <cstring>

#include "test_support/Progress.h"
#include "test_support/TestFiles.h"

// Runs one program at a time through its process handle: Start creates the process or Watch opens
// one already running, and the later queries and waits use that handle or the process id. Windows
// filters the desktop's top-level windows by process, and the lookups and box answering build on
// it. AnswerBoxes and AnswerBox share a set of answered handles, so neither answers a box the
// other has dealt with. While a process is held, Start and Watch refuse another until Close lets
// it go.
std::string ProgramBesideTests(const char* szExe)
{
    return ExeFolder() + szExe;
}

std::string BoxText(HWND hBox)
{
    char szText[1024] = "";
    // 0xFFFF is the id a message box gives its text. A window without such a control leaves the
    // buffer empty, which DescribeShownWindow takes as no box text.
    GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof(szText));
    return szText;
}

namespace {

BOOL CALLBACK DescribeShownWindow(HWND hWnd, LPARAM lParam)
{
    if (!IsWindowVisible(hWnd))
        return TRUE;
    std::string& szLines = *reinterpret_cast<std::string*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    char szClass[128] = "";
    char szTitle[256] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    szLines += "process " + std::to_string(dwProcess) + ": " + szClass + " \"" + szTitle + "\"";
    if (!IsWindowEnabled(hWnd))
        szLines += " disabled";
    const std::string szBox = BoxText(hWnd);
    if (!szBox.empty())
        szLines += " text \"" + szBox + "\"";
    szLines += "\n";
    return TRUE;
}

}  // namespace

std::string ShownWindows()
{
    std::string szLines;
    // EnumWindows makes all its callbacks before it returns, so passing the address of a local is
    // sound.
    EnumWindows(&DescribeShownWindow, reinterpret_cast<LPARAM>(&szLines));
    return szLines.empty() ? "(no window shown)\n" : szLines;
}

namespace {

// The filter goes in and the matches come out through the one pointer an enumeration callback
// gets; a null class or title matches any.
struct FIND_WINDOWS
{
    DWORD dwProcess;
    const char* szClass;
    const char* szTitle;
    std::vector<HWND> vecFound;
};

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    FIND_WINDOWS* lpFind = reinterpret_cast<FIND_WINDOWS*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    // TRUE means go on to the next window: a mismatch skips this one without ending the
    // enumeration.
    if (dwProcess != lpFind->dwProcess)
        return TRUE;
    char szText[256] = "";
    if (lpFind->szClass) {
        GetClassNameA(hWnd, szText, sizeof(szText));
        if (std::strcmp(szText, lpFind->szClass) != 0)
            return TRUE;
    }
    if (lpFind->szTitle) {
        GetWindowTextA(hWnd, szText, sizeof(szText));
        if (std::strcmp(szText, lpFind->szTitle) != 0)
            return TRUE;
    }
    lpFind->vecFound.push_back(hWnd);
    return TRUE;
}

// The class of message boxes and dialogs.
const char* const BOX_CLASS = "#32770";

}  // namespace

ProgramRunner::~ProgramRunner()
{
    Close();
}

void ProgramRunner::Close()
{
    if (!m_pi.hProcess)
        return;
    // A watched process only loses its handle here; one from Start is ended first, while the
    // handle still exists.
    if (!m_bWatched)
        Terminate();
    CloseHandle(m_pi.hProcess);
    if (m_pi.hThread)
        CloseHandle(m_pi.hThread);
    // The null handle lets Start or Watch run again and makes a second Close, such as the
    // destructor's, do nothing.
    m_pi = PROCESS_INFORMATION{};
    m_bWatched = false;
}

bool ProgramRunner::Start(const std::string& szExe, const std::string& szFolder, int nShow)
{
    if (m_pi.hProcess)
        return false;
    // The quotes keep a path with spaces together as the program's first argument.
    std::string szCmd = "\"" + szExe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    if (nShow >= 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(nShow);
    }
    // Under heavy parallel load Wine now and then refuses to start a
    // program that starts a moment later: a refusal is tried twice more.
    constexpr int START_TRIES = 3;
    constexpr DWORD START_RETRY_MS = 1000;
    // With three tries a start that keeps failing sleeps twice, so it takes at least 2 seconds to
    // return false.
    for (int nTry = 0; nTry < START_TRIES; ++nTry) {
        if (nTry > 0)
            Sleep(START_RETRY_MS);
        if (CreateProcessA(szExe.c_str(), szCmd.data(), nullptr, nullptr, FALSE, 0, nullptr, szFolder.c_str(), &si,
                           &m_pi))
            return true;
        m_dwStartError = GetLastError();
        m_pi = PROCESS_INFORMATION{};
    }
    return false;
}

bool ProgramRunner::Watch(DWORD dwProcessId)
{
    if (m_pi.hProcess)
        return false;
    // SYNCHRONIZE serves the waits and PROCESS_QUERY_INFORMATION the exit code; no right to
    // terminate is asked for.
    m_pi.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, dwProcessId);
    if (!m_pi.hProcess)
        return false;
    m_pi.dwProcessId = dwProcessId;
    m_bWatched = true;
    return true;
}

bool ProgramRunner::IsRunning() const
{
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> ProgramRunner::Windows(const char* szClass, const char* szTitle) const
{
    FIND_WINDOWS find{m_pi.dwProcessId, szClass, szTitle, {}};
    // With no process held the id is 0, so nothing is enumerated and the list stays empty.
    if (m_pi.hProcess)
        EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&find));
    return find.vecFound;
}

HWND ProgramRunner::FindWindow(const char* szClass, const char* szTitle) const
{
    std::vector<HWND> vecFound = Windows(szClass, szTitle);
    return vecFound.empty() ? nullptr : vecFound.front();
}

HWND ProgramRunner::WaitForWindow(const char* szClass, const char* szTitle, DWORD dwTimeoutMs) const
{
    return WaitForMatch(szClass, szTitle, dwTimeoutMs, false);
}

HWND ProgramRunner::WaitForShownWindow(const char* szClass, const char* szTitle, DWORD dwTimeoutMs) const
{
    return WaitForMatch(szClass, szTitle, dwTimeoutMs, true);
}

HWND ProgramRunner::WaitForMatch(const char* szClass, const char* szTitle, DWORD dwTimeoutMs, bool bShown,
                                 const std::set<HWND>* lpSkip) const
{
    HWND hFound = nullptr;
    // The wait ends on a match or on the program's end; hFound tells which, so the wait's own
    // result is not needed.
    WaitWhileProgressing([&] {
        for (HWND hWnd : Windows(szClass, szTitle)) {
            if ((!bShown || IsWindowVisible(hWnd)) && !(lpSkip && lpSkip->count(hWnd))) {
                hFound = hWnd;
                return true;
            }
        }
        return !IsRunning();
    }, ProcessorProgress({m_pi.dwProcessId}, dwTimeoutMs));
    return hFound;
}

int ProgramRunner::AnswerBoxes(int nButton)
{
    int nAnswered = 0;
    for (HWND hBox : Windows(BOX_CLASS)) {
        // The order matters: a hidden box is skipped before the insert, so a later call can still
        // answer it once it shows. With two visible boxes, one already in the set, the call
        // returns 1.
        if (!IsWindowVisible(hBox) || !m_setAnswered.insert(hBox).second)
            continue;
        m_vecBoxTexts.push_back(BoxText(hBox));
        // Posted, not sent, so a busy program does not block the test; the text is read first
        // because the box may vanish once the button is handled.
        PostMessageA(hBox, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
        ++nAnswered;
    }
    return nAnswered;
}

std::string ProgramRunner::AnswerBox(const char* szCaption, int nButton, DWORD dwTimeoutMs)
{
    // Passing the answered set makes the wait pass over a box with the same caption that is still
    // closing.
    HWND hBox = WaitForMatch(BOX_CLASS, szCaption, dwTimeoutMs, true, &m_setAnswered);
    if (!hBox)
        return "(no box \"" + std::string(szCaption) + "\")";
    std::string szText = BoxText(hBox);
    m_setAnswered.insert(hBox);
    m_vecBoxTexts.push_back(szText);
    PostMessageA(hBox, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
    return szText;
}

long ProgramRunner::WaitExit(DWORD dwTimeoutMs)
{
    // -1 also comes back at once when no process is held.
    if (!m_pi.hProcess || !WaitWhileProgressing([&] { return Exited(); }, ProcessorProgress({m_pi.dwProcessId}, dwTimeoutMs)))
        return -1;
    return static_cast<long>(ExitCode());
}

bool ProgramRunner::Exited() const
{
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD ProgramRunner::ExitCode() const
{
    // STILL_ACTIVE is also the answer when no process is held, so Exited is the test for a real
    // end.
    DWORD dwCode = STILL_ACTIVE;
    if (m_pi.hProcess)
        GetExitCodeProcess(m_pi.hProcess, &dwCode);
    return dwCode;
}

void ProgramRunner::Terminate(UINT nCode)
{
    // A program that has already ended keeps its own exit code.
    if (!IsRunning())
        return;
    TerminateProcess(m_pi.hProcess, nCode);
    // Only a guard: a loaded machine may take its time over the end, and
    // the next case may need the files the program held.
    WaitForSingleObject(m_pi.hProcess, PROGRESS_STALL_MS);
}
