// Benchmark case of the database sheet's floor: each page's template made and drawn with nothing filled in, the
// part of a page's first showing that is the making of its controls, whatever the page then puts in them.
#include <windows.h>

#include <cstdio>

#include "editor/bench/EditorBench.h"
#include "editor/database/DbSheet.h"
#include "editor/stage/App.h"

namespace {

// A page's procedure that does nothing of its own: the dialog manager alone
// makes the controls of the template, and they show what they are made with.
INT_PTR CALLBACK BarePageProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG ? TRUE : FALSE;
}

void PaintWindow(HWND hWnd)
{
    RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Beside each page's row in "database sheet": the sheet opened and drawn,
// the page's template made on it, shown and drawn, bare, then both closed;
// less the sheet alone.
void ShowEachBareTemplate(EDITOR_BENCH& bench)
{
    constexpr int RUNS = 7;
    const double dAlone = bench.MeasureRuns("the sheet alone, opened, drawn and closed", RUNS, [] {
        OpenDatabaseSheet(nullptr, &WndList);
        PaintWindow(lpDatabase->GetSheetWindow());
        DeleteWnd(&lpDatabase);
    });
    for (int nPage = 0; nPage < DATABASE_PAGE_COUNT; ++nPage) {
        char szWhat[64];
        std::snprintf(szWhat, sizeof(szWhat), "page %2d %s controls alone", nPage, DatabasePages[nPage].szClass);
        const double dPage = bench.MeasureRuns(szWhat, RUNS, [nPage] {
            OpenDatabaseSheet(nullptr, &WndList);
            HWND hSheet = lpDatabase->GetSheetWindow();
            PaintWindow(hSheet);
            HWND hBare = CreateDialogParamA(GetModuleHandleA(nullptr),
                                            MAKEINTRESOURCEA(DatabasePages[nPage].wTemplateId), hSheet,
                                            &BarePageProc, 0);
            if (hBare) {
                ShowWindow(hBare, SW_SHOW);
                PaintWindow(hBare);
                DestroyWindow(hBare);
            }
            DeleteWnd(&lpDatabase);
        });
        std::printf("  %-46s %+9.1f ms over the sheet alone\n", "", dPage - dAlone);
    }
}

const EDITOR_BENCH_CASE s_BareTemplates("database sheet: each page's controls alone", &ShowEachBareTemplate);

} // namespace
