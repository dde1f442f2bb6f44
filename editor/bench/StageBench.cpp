// Benchmark cases of the stage editor on a 1024 x 1024 stage: the whole-map fill, pen steps, the redraw of the visible view, and saving and opening its file.
#include <windows.h>

#include <cstdio>
#include <string>

#include "editor/bench/EditorBench.h"
#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageTools.h"
#include "editor/stage/StageUndo.h"
#include "model/Land.h"
#include "model/Stage.h"

namespace {

constexpr int BIG_SIDE = 1024;

void SetCursorCell(int x, int y)
{
    MapCursor.GetCurrent()->nCellX = x;
    MapCursor.GetCurrent()->nCellY = y;
}

// Save over the stage's file (Ctrl+S: a temporary file renamed over the
// old one) and the open that follows the file dialog (the whole file read
// into a stage of its own, then taken over), in the temp folder.
void SaveAndOpen(EDITOR_BENCH& bench, DLG_MAIN& dlg)
{
    char szTemp[MAX_PATH] = "";
    GetTempPathA(sizeof(szTemp), szTemp);
    const std::string szPath = std::string(szTemp) + "v2bench_1024.stg2";
    for (int y = 0; y < BIG_SIDE; ++y)
        for (int x = 0; x < BIG_SIDE; ++x)
            Stage.Chip(x, y) = (x / 7 + y / 5) % 3;
    StageEditState.m_szStagePath = szPath;
    bool bAllWritten = true;
    bench.Measure("save of the 1024 x 1024 stage over its file", 10, [&] { bAllWritten = dlg.SaveStage(1) && bAllWritten; });
    bool bAllRead = true;
    bench.Measure("open of the 1024 x 1024 stage file", 10, [&] {
        cStage stage;
        bAllRead = stage.LoadFile(szPath.c_str()) && bAllRead;
        Stage = stage;
    });
    if (!bAllWritten || !bAllRead)
        std::printf("  the stage file could not be %s\n", bAllWritten ? "read" : "written");
    DeleteFileA(szPath.c_str());
    StageEditState.m_szStagePath.clear();
}

void LargeStage(EDITOR_BENCH& bench)
{
    if (LandTable.size() < 3) {
        std::printf("  the project needs three terrain records\n");
        return;
    }
    ResetStage(Stage);
    Stage.Resize(BIG_SIDE, BIG_SIDE);
    StageEditState.Reset();
    StageEditState.m_bStageOpen = 1;
    ClearUndoHistory();
    DLG_MAIN* lpDlg = new DLG_MAIN(IDD_MAIN, nullptr, nullptr, WND_KIND_DIALOG, &WndList);
    if (!lpDlg->Create(0, 1)) {
        std::printf("  the stage editor window does not open\n");
        DeleteWnd(&lpDlg);
        return;
    }
    int nChip = 0;
    bench.Measure("fill tool on the whole 1024 x 1024 map (undo point and fill)", 10, [&] {
        nChip = nChip == 1 ? 2 : 1;
        StageEditState.SelChip(0, 0) = nChip;
        SetCursorCell(BIG_SIDE / 2, BIG_SIDE / 2);
        lpDlg->FillTool(WM_LBUTTONDOWN);
    });
    bench.Measure("flood fill alone on the whole map", 10, [&] {
        nChip = nChip == 1 ? 2 : 1;
        StageEditState.SelChip(0, 0) = nChip;
        FloodFill(Stage, StageEditState, 0, 0, static_cast<int>(LandTable.size()));
    });
    bench.Measure("redraw of the visible view", 200, [&] { lpDlg->OnPaint(); });
    // A drag: the button went down once (with its undo point), then every step stamps and redraws.
    StageEditState.SelChip(0, 0) = 0;
    SetCursorCell(0, 0);
    lpDlg->m_bLeftDrag = 1;
    lpDlg->PenTool(WM_LBUTTONDOWN);
    int nStep = 0;
    bench.Measure("pen step of a drag and redraw of the visible view", 500, [&] {
        ++nStep;
        SetCursorCell(nStep % 20, (nStep / 20) % 15);
        lpDlg->PenTool(WM_MOUSEMOVE);
        lpDlg->OnPaint();
    });
    lpDlg->m_bLeftDrag = 0;
    bench.Measure("undo point of the whole map (4 MiB of chips)", 20, [&] { RecordUndoPoint(Stage); });
    ClearUndoHistory();
    SaveAndOpen(bench, *lpDlg);
    DeleteWnd(&lpDlg);
    StageEditState.Reset();
    ResetStage(Stage);
}

EDITOR_BENCH_CASE s_LargeStage("stage: 1024 x 1024 map", &LargeStage);

}  // namespace
