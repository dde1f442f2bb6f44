// A scratch folder mounted read-only through the system's mount command.
#include "test_support/ReadOnlyFolder.h"

#include <windows.h>

#include <functional>

namespace {

// A safety limit: mount and umount end at once.
constexpr DWORD SYSTEM_PROGRAM_WAIT_MS = 30000;
constexpr DWORD SYSTEM_PROGRAM_LOOK_MS = 10;
// A file of the source folder: seen through the other folder once it is mounted there.
const char* const MOUNT_MARK = "mounted.txt";

// The Unix name of a folder as Wine maps it (Wine's own export of kernel32);
// empty outside Wine.
std::string UnixNameOf(const std::string& szFolder)
{
    typedef char* (CDECL * UNIX_NAME)(LPCWSTR);
    const UNIX_NAME pfnUnixName = reinterpret_cast<UNIX_NAME>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t szWide[MAX_PATH] = L"";
    if (!pfnUnixName || !MultiByteToWideChar(CP_ACP, 0, szFolder.c_str(), -1, szWide, MAX_PATH))
        return std::string();
    char* lpUnix = pfnUnixName(szWide);
    if (!lpUnix)
        return std::string();
    std::string szUnix = lpUnix;
    HeapFree(GetProcessHeap(), 0, lpUnix);
    while (szUnix.size() > 1 && szUnix.back() == '/')
        szUnix.pop_back();
    return szUnix;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder()
{
    const std::string szSource = UnixNameOf(m_Source.Path());
    m_szUnixMount = UnixNameOf(m_Mount.Path());
    if (szSource.empty() || m_szUnixMount.empty()) {
        m_szWhy = "no Unix name for the scratch folders (not under Wine?)";
        return;
    }
    if (szSource.find(' ') != std::string::npos || m_szUnixMount.find(' ') != std::string::npos) {
        m_szWhy = "a space in the scratch folders' Unix names: " + m_szUnixMount;
        return;
    }
    if (!TempFolder::WriteAll(m_Source.File(MOUNT_MARK), "mounted")) {
        m_szWhy = "no mark could be written in " + m_Source.Path();
        return;
    }
    m_bMounted = true;
    const std::string szMark = m_Mount.File(MOUNT_MARK);
    if (!RunSystemProgram("Z:\\bin\\mount --bind " + szSource + " " + m_szUnixMount, [&] {
            return GetFileAttributesA(szMark.c_str()) != INVALID_FILE_ATTRIBUTES;
        })) {
        m_szWhy = "mount --bind " + szSource + " " + m_szUnixMount + " failed (no right to mount?)";
        return;
    }
    // The proof: no file can be made there.
    const std::string szProbe = m_Mount.File("probe.txt");
    const auto fnRefused = [&] {
        HANDLE hProbe = CreateFileA(szProbe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hProbe == INVALID_HANDLE_VALUE)
            return true;
        CloseHandle(hProbe);
        DeleteFileA(szProbe.c_str());
        return false;
    };
    if (!RunSystemProgram("Z:\\bin\\mount -o remount,bind,ro " + m_szUnixMount, fnRefused)) {
        m_szWhy = "a file could still be made in " + m_Mount.Path() + " after mount -o remount,bind,ro";
        return;
    }
    m_bReadOnly = true;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Lazily: a handle the test or Wine still holds there does not keep it.
    // Before the scratch folders go, the mark must be out of sight again.
    const std::string szMark = m_Mount.File(MOUNT_MARK);
    if (m_bMounted)
        RunSystemProgram("Z:\\bin\\umount -l " + m_szUnixMount,
                         [&] { return GetFileAttributesA(szMark.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

// Wine starts a program of the system without a handle to wait on, nor
// its exit code: its work is seen by its effect.
bool ReadOnlyFolder::RunSystemProgram(const std::string& szCommandLine, const std::function<bool()>& fnDone)
{
    std::string szLine = szCommandLine;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, szLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const DWORD dwStart = GetTickCount();
    while (!fnDone()) {
        if (GetTickCount() - dwStart >= SYSTEM_PROGRAM_WAIT_MS)
            return false;
        Sleep(SYSTEM_PROGRAM_LOOK_MS);
    }
    return true;
}
