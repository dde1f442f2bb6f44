// Benchmark cases of saving a command's files all or none: the whole project as one set (its journal, the old copies and the placing), what a set adds over files saved one by one, and a start's recovery when nothing was cut short.
#include <windows.h>

#include <string>

#include "editor/bench/EditorBench.h"
#include "foundation/DataFile.h"
#include "model/Project.h"

namespace {

// Makes every folder below szFrom again below szTo (no files).
void CopyFolders(const std::string& szFrom, const std::string& szTo)
{
    CreateDirectoryA(szTo.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((szFrom + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string szName = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && szName != "." && szName != "..")
            CopyFolders(szFrom + "\\" + szName, szTo + "\\" + szName);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
}

void RemoveTree(const std::string& szDir)
{
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((szDir + "\\*").c_str(), &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::string szName = found.cFileName;
            const std::string szPath = szDir + "\\" + szName;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(szPath.c_str());
            else if (szName != "." && szName != "..")
                RemoveTree(szPath);
        } while (FindNextFileA(hFind, &found));
        FindClose(hFind);
    }
    RemoveDirectoryA(szDir.c_str());
}

// The project's folders, empty, in the temp folder: the current folder for
// the time of a case, so that the project's own files are never written.
class SCRATCH_PROJECT
{
public:
    SCRATCH_PROJECT()
    {
        char szHome[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof(szHome), szHome);
        m_szHome = szHome;
        char szTemp[MAX_PATH] = "";
        GetTempPathA(sizeof(szTemp), szTemp);
        m_szDir = std::string(szTemp) + "v2bench_save";
        RemoveTree(m_szDir);
        CopyFolders(m_szHome, m_szDir);
        SetCurrentDirectoryA(m_szDir.c_str());
    }
    ~SCRATCH_PROJECT()
    {
        SetCurrentDirectoryA(m_szHome.c_str());
        RemoveTree(m_szDir);
    }
    SCRATCH_PROJECT(const SCRATCH_PROJECT&) = delete;
    SCRATCH_PROJECT& operator=(const SCRATCH_PROJECT&) = delete;

private:
    std::string m_szHome;
    std::string m_szDir;
};

constexpr int SMALL_FILES = 16;

void WriteSmallFile(int nFile, const std::string& szBody)
{
    const std::string szName = "data\\bench_set_" + std::to_string(nFile) + ".dat";
    cDataFile file;
    if (CreateDataFile(file, szName.c_str())) {
        file.Write(szBody.data(), szBody.size());
        file.Close();
    }
}

void SaveSets(EDITOR_BENCH& bench)
{
    // In the project itself: with no journal, a start walks the folder for
    // temporary files a save left behind.
    bench.Measure("a start's recovery with no journal (the walk for leftovers)", 20, [] { RecoverDataFileSet(); });
    SCRATCH_PROJECT scratch;
    bench.Measure("the whole project saved as one set (SaveProject)", 10, [] { SaveProject(); });
    const std::string szBody(4096, 'x');
    bench.Measure("16 files of 4 KiB saved one by one", 10, [&] {
        for (int i = 0; i < SMALL_FILES; ++i)
            WriteSmallFile(i, szBody);
    });
    bench.Measure("the same 16 files saved as one set", 10, [&] {
        cDataFileSet files;
        for (int i = 0; i < SMALL_FILES; ++i)
            WriteSmallFile(i, szBody);
        files.Commit();
    });
}

const EDITOR_BENCH_CASE s_SaveSets("save sets", &SaveSets);

}  // namespace
