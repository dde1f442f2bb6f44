// Test helpers for files: a scratch folder removed at the end, whole-file reads and writes, a borrowed current folder.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/PathUtil.h"

// The folder of the running test program, with its trailing backslash: the
// build folder, where the libraries the tests load lie.
inline std::string ExeFolder()
{
    char szPath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    return FolderOfPath(szPath);
}

// A fresh folder under the temp path, removed with its files at the end.
class TempFolder
{
public:
    TempFolder()
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        static LONG nSerial = 0;
        for (;;) {
            m_szPath = std::string(szTemp) + "v2test_" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(InterlockedIncrement(&nSerial)) + "_" + std::to_string(GetTickCount());
            if (CreateDirectoryA(m_szPath.c_str(), nullptr))
                break;
        }
        m_szPath += "\\";
    }
    ~TempFolder() { RemoveTree(m_szPath); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_szPath; }
    std::string File(const std::string& szName) const { return m_szPath + szName; }

    // Writes the bytes as the whole file; true on success.
    static bool WriteAll(const std::string& szFile, const std::string& szBytes)
    {
        HANDLE h = CreateFileA(szFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD dwDone = 0;
        BOOL bOk = WriteFile(h, szBytes.data(), static_cast<DWORD>(szBytes.size()), &dwDone, nullptr);
        CloseHandle(h);
        return bOk && dwDone == szBytes.size();
    }

    // The whole file, or an empty string when it cannot be read.
    static std::string ReadAll(const std::string& szFile)
    {
        std::string szBytes;
        // Shared every way, so that a file another handle holds can be read.
        HANDLE h = CreateFileA(szFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return szBytes;
        char buf[4096];
        DWORD dwDone = 0;
        while (ReadFile(h, buf, sizeof(buf), &dwDone, nullptr) && dwDone > 0)
            szBytes.append(buf, dwDone);
        CloseHandle(h);
        return szBytes;
    }

    // Removes a folder (given with or without its last backslash) and everything in it.
    static void RemoveTree(const std::string& szFolder)
    {
        const std::string szDir = FolderWithSeparator(szFolder);
        WIN32_FIND_DATAA fd;
        HANDLE hFind = FindFirstFileA((szDir + "*").c_str(), &fd);
        if (hFind != INVALID_HANDLE_VALUE) {
            do {
                std::string szName = fd.cFileName;
                if (szName == "." || szName == "..")
                    continue;
                std::string szFull = szDir + szName;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(szFull + "\\");
                } else {
                    SetFileAttributesA(szFull.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(szFull.c_str());
                }
            } while (FindNextFileA(hFind, &fd));
            FindClose(hFind);
        }
        RemoveDirectoryA(szDir.c_str());
    }

private:
    std::string m_szPath;
};

inline bool FileExists(const std::string& szName) { return GetFileAttributesA(szName.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Makes a folder the current folder until Leave() or the end, then puts the
// folder that was current before back.
class CurrentFolder
{
public:
    CurrentFolder() = default;
    ~CurrentFolder() { Leave(); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    // True when szFolder became the current folder.
    bool Enter(const std::string& szFolder)
    {
        if (m_szOld.empty()) {
            char szOld[MAX_PATH] = "";
            GetCurrentDirectoryA(MAX_PATH, szOld);
            m_szOld = szOld;
        }
        return SetCurrentDirectoryA(szFolder.c_str()) != 0;
    }
    // True when the folder current before is current again (or none was entered).
    bool Leave()
    {
        const bool bBack = m_szOld.empty() || SetCurrentDirectoryA(m_szOld.c_str()) != 0;
        m_szOld.clear();
        return bBack;
    }

private:
    std::string m_szOld;
};
