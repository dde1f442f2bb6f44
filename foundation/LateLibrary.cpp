// System functions found when first called: the library from the system folder only.
#include "foundation/LateLibrary.h"

#include <string>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

HMODULE LoadSystemLibrary(const char* szLibrary)
{
    // Searching the system folder alone keeps a planted file of the same
    // name out; a system without that search option is given the full path.
    HMODULE hModule = LoadLibraryExA(szLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (hModule || GetLastError() != ERROR_INVALID_PARAMETER)
        return hModule;
    char szFolder[MAX_PATH];
    const UINT nLen = GetSystemDirectoryA(szFolder, MAX_PATH);
    if (nLen == 0 || nLen >= MAX_PATH)
        return nullptr;
    return LoadLibraryA((std::string(szFolder) + "\\" + szLibrary).c_str());
}

} // namespace

FARPROC LateProcAddress(const char* szLibrary, const char* szName)
{
    if (!szLibrary || !szName)
        return nullptr;
    HMODULE hModule = LoadSystemLibrary(szLibrary);
    return hModule ? GetProcAddress(hModule, szName) : nullptr;
}
