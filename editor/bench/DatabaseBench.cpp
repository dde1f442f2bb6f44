// Benchmark case of the database sheet: opening it on a large project, the first showing of each page, and the making of each page's controls alone.
#include <windows.h>
#include <prsht.h>

#include <cstdio>
#include <functional>
#include <string>

#include "editor/bench/BenchProject.h"
#include "editor/bench/EditorBench.h"
#include "editor/database/DbSheet.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbSkillPage.h"
#include "editor/stage/App.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Skill.h"

namespace {

// Everything the sheet shows of itself drawn now, as the author sees it.
void PaintSheet()
{
    RedrawWindow(lpDatabase->GetSheetWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A page procedure that does nothing of its own: the dialog manager alone
// makes the controls of the template, and they show what they are made with.
INT_PTR CALLBACK BarePageProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG ? TRUE : FALSE;
}

// Page nPage's template made on the open sheet with nothing filled in, shown, drawn and destroyed.
void ShowBareTemplate(int nPage)
{
    HWND hSheet = lpDatabase->GetSheetWindow();
    HWND hBare = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(DatabasePages[nPage].wTemplateId),
                                    hSheet, &BarePageProc, 0);
    if (!hBare)
        return;
    ShowWindow(hBare, SW_SHOW);
    RedrawWindow(hBare, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    DestroyWindow(hBare);
}

// Each page's first showing: the sheet opened and drawn, the page's tab
// chosen and the page drawn, the sheet closed; beside it, how much longer
// that took than the sheet opened, drawn and closed alone. Page 0 is the
// page the sheet opens on: its showing is part of the sheet's own figure.
// Below each page, the floor of its showing: its template made on the
// sheet with nothing filled in, which is what making and drawing its
// controls costs under this Wine, whatever the page puts in them.
void ShowEachPage(EDITOR_BENCH& bench)
{
    constexpr int RUNS = 7;
    const double dAlone = bench.MeasureRuns("the sheet alone, opened, drawn and closed", RUNS, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        PaintSheet();
        DeleteWnd(&lpDatabase);
    });
    auto measure = [&](const char* szWhat, const std::function<void()>& fnOnSheet) {
        const double dRun = bench.MeasureRuns(szWhat, RUNS, [&] {
            OpenDatabaseSheet(nullptr, &WndList);
            PaintSheet();
            fnOnSheet();
            DeleteWnd(&lpDatabase);
        });
        std::printf("  %-46s %+9.1f ms over the sheet alone\n", "", dRun - dAlone);
    };
    for (int nPage = 0; nPage < DATABASE_PAGE_COUNT; ++nPage) {
        char szWhat[64];
        std::snprintf(szWhat, sizeof(szWhat), "page %2d %s shown", nPage, DatabasePages[nPage].szClass);
        measure(szWhat, [nPage] {
            SendMessageA(lpDatabase->GetSheetWindow(), PSM_SETCURSEL, nPage, 0);
            PaintSheet();
        });
        std::snprintf(szWhat, sizeof(szWhat), "page %2d %s controls alone", nPage, DatabasePages[nPage].szClass);
        measure(szWhat, [nPage] { ShowBareTemplate(nPage); });
    }
}

void OpenDatabase(EDITOR_BENCH& bench)
{
    bench.Measure("open and close the database sheet on the project as loaded", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        DeleteWnd(&lpDatabase);
    });
    // Pages 18 to 23: the system pages of attributes, font, sounds, words and menus.
    bench.Measure("the same, then system pages 4 to 9 shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        const HWND hSheet = lpDatabase->GetSheetWindow();
        for (int nPage = 18; nPage <= 23; ++nPage)
            SendMessageA(hSheet, PSM_SETCURSEL, nPage, 0);
        DeleteWnd(&lpDatabase);
    });
    MakeLargeTables();
    bench.Measure("open and close the database sheet (1,000 skills; 500 classes, allies, enemies)", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        DeleteWnd(&lpDatabase);
    });
    bench.Measure("the same, then its ally and enemy pages shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        const HWND hSheet = lpDatabase->GetSheetWindow();
        SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
        SendMessageA(hSheet, PSM_SETCURSEL, 2, 0);
        DeleteWnd(&lpDatabase);
    });
    bench.Measure("the same, then its skill-list page shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        SendMessageA(lpDatabase->GetSheetWindow(), PSM_SETCURSEL, 3, 0);
        DeleteWnd(&lpDatabase);
    });
    // Pages 9 to 13: pictures, backgrounds, sound effects, music and help.
    MakeLargeMediaTables();
    bench.Measure("the same with 999 media records and help entries, pages 9 to 13 shown", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        const HWND hSheet = lpDatabase->GetSheetWindow();
        for (int nPage = 9; nPage <= 13; ++nPage)
            SendMessageA(hSheet, PSM_SETCURSEL, nPage, 0);
        DeleteWnd(&lpDatabase);
    });
    // Every page by itself, on all of the large tables above.
    ShowEachPage(bench);
    // The largest list a skill sheet takes: 999 skills.
    SkillListTable[0].m_vecSkill.resize(1000);
    bench.Measure("the same, then the skill sheet of a list of 999 skills opened", 10, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        SendMessageA(lpDatabase->GetSheetWindow(), PSM_SETCURSEL, 3, 0);
        OpenSkillSheet(lpDbSkillListPage);
        DeleteWnd(&lpDatabase);
    });
}

const EDITOR_BENCH_CASE s_OpenDatabase("database sheet", &OpenDatabase);

}  // namespace
