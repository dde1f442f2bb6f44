// Benchmark case of a big project's files: the whole project saved and loaded against writing its bytes plainly, and the database sheet's Apply, OK and Cancel's check after one edit of one ally.
#include <windows.h>
#include <prsht.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "editor/bench/BenchProject.h"
#include "editor/bench/EditorBench.h"
#include "editor/database/DbFriendPage.h"
#include "editor/database/DbSheet.h"
#include "editor/stage/App.h"
#include "model/Project.h"
#include "resources/generated/ids_db_friend.h"

namespace {

// The property sheet's Apply button.
constexpr int SHEET_APPLY_BUTTON = 0x3021;

// Every file below szDir (relative to the current folder), with its last write time.
void ListFiles(const std::string& szDir, std::map<std::string, ULONGLONG>& files)
{
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((szDir + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string szName = found.cFileName;
        const std::string szPath = szDir + "\\" + szName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[szPath] = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                            found.ftLastWriteTime.dwLowDateTime;
        else if (szName != "." && szName != "..")
            ListFiles(szPath, files);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
}

// The files of the project folder that are new or have another time than in before.
std::vector<std::string> FilesWrittenSince(const std::map<std::string, ULONGLONG>& before)
{
    std::map<std::string, ULONGLONG> now;
    ListFiles(".", now);
    std::vector<std::string> vWritten;
    for (const auto& [szPath, nTime] : now) {
        auto it = before.find(szPath);
        if (it == before.end() || it->second != nTime)
            vWritten.push_back(szPath);
    }
    return vWritten;
}

std::string ReadAll(const std::string& szPath)
{
    std::string szBytes;
    HANDLE hFile = CreateFileA(szPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return szBytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(hFile, &size);
    szBytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD nDone = 0;
    ReadFile(hFile, szBytes.data(), static_cast<DWORD>(szBytes.size()), &nDone, nullptr);
    CloseHandle(hFile);
    return szBytes;
}

// Each file's bytes written to a file of its own in one call, as the floor a save is measured against.
void WritePlainly(const std::vector<std::pair<std::string, std::string>>& vFiles)
{
    for (const auto& [szPath, szBytes] : vFiles) {
        const std::string szPlain = szPath + ".plain";
        HANDLE hFile = CreateFileA(szPlain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
        DWORD nDone = 0;
        WriteFile(hFile, szBytes.data(), static_cast<DWORD>(szBytes.size()), &nDone, nullptr);
        CloseHandle(hFile);
        DeleteFileA(szPlain.c_str());
    }
}

void PrintWritten(const char* szWho, const std::vector<std::string>& vWritten)
{
    std::printf("  files %s wrote: %zu", szWho, vWritten.size());
    for (const std::string& szPath : vWritten)
        std::printf(" %s", szPath.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

void PrintRatio(const char* szWhat, double dMs, double dFloor)
{
    std::printf("  %-46s %.1f times the plain write\n", szWhat, dFloor > 0 ? dMs / dFloor : 0.0);
    std::fflush(stdout);
}

// The whole project on the large tables: SaveProject and LoadProject against writing the same bytes plainly.
void SaveAndLoad(EDITOR_BENCH& bench)
{
    std::map<std::string, ULONGLONG> before;
    ListFiles(".", before);
    SaveProject();
    std::vector<std::pair<std::string, std::string>> vFiles;
    uint64_t nBytes = 0;
    for (const std::string& szPath : FilesWrittenSince(before)) {
        vFiles.emplace_back(szPath, ReadAll(szPath));
        nBytes += vFiles.back().second.size();
    }
    std::printf("  the project's files: %zu files, %.1f MB\n", vFiles.size(), nBytes / 1e6);
    const double dPlain =
        bench.MeasureRuns("the same bytes, each file in one write", 5, [&] { WritePlainly(vFiles); });
    const double dSave = bench.MeasureRuns("the whole project saved as one set (large tables)", 3, [] { SaveProject(); });
    PrintRatio("  saved:", dSave, dPlain);
    const double dLoad = bench.MeasureRuns("the whole project loaded (large tables)", 3, [] { LoadProject(0); });
    PrintRatio("  loaded:", dLoad, dPlain);
}

// The sheet on the ally page, as the author opens it.
HWND OpenOnAllyPage()
{
    OpenDatabaseSheet(nullptr, &WndList);
    const HWND hSheet = lpDatabase->GetSheetWindow();
    SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
    return hSheet;
}

// The name of the ally shown, changed as the author types it.
void EditAlly(int nRun)
{
    const std::string szName = "味方" + std::to_string(nRun);
    SetDlgItemTextA(lpDbFriendPage->m_hWnd, IDC_DBUNIT_NAME, szName.c_str());
}

void ApplyOkCancel(EDITOR_BENCH& bench)
{
    const HWND hSheet = OpenOnAllyPage();
    int nRun = 0;
    std::map<std::string, ULONGLONG> before;
    ListFiles(".", before);
    bench.MeasureRuns(
        "Apply after one edit of one ally (click to button back)", 5,
        [&] { SendMessageA(GetDlgItem(hSheet, SHEET_APPLY_BUTTON), BM_CLICK, 0, 0); }, [&] { EditAlly(++nRun); });
    PrintWritten("Apply", FilesWrittenSince(before));
    EditAlly(++nRun);
    bench.MeasureRuns("Cancel's check with one ally edited", 5, [] { lpDatabase->HasUnsavedEdits(); });
    SendMessageA(GetDlgItem(hSheet, SHEET_APPLY_BUTTON), BM_CLICK, 0, 0);
    before.clear();
    ListFiles(".", before);
    bench.MeasureRuns("OK right after Apply", 1, [&] { SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0); });
    PrintWritten("OK", FilesWrittenSince(before));
    DeleteWnd(&lpDatabase);
}

void BigProject(EDITOR_BENCH& bench)
{
    MakeLargeTables();
    MakeLargeMediaTables();
    // With the project's own files, so that a load finds the editor's pictures.
    SCRATCH_PROJECT scratch(true);
    SaveAndLoad(bench);
    ApplyOkCancel(bench);
}

const EDITOR_BENCH_CASE s_BigProject("big project", &BigProject);

}  // namespace
