// Benchmark cases of the graphic picker and the cell drawers.
#include <windows.h>

#include <cstdio>

#include "editor/bench/EditorBench.h"
#include "editor/stage/App.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/SelectGraphic.h"
#include "model/EditorPictures.h"

namespace {

// The four sheets the picker shows, composed from the project's pictures,
// and one picker paint (clear, sheet, frame) per mode.
void PickerSheets(EDITOR_BENCH& bench)
{
    bench.Measure("compose the four picker sheets", 20, [] { ComposeEditorPictures(); });
    static const char* const s_szModes[] = {"characters", "effects", "map chips", "events"};
    // s_szModes needs a label for every mode counted here.
    for (int nMode = 0; nMode < SELECT_GRAPHIC_MODE_COUNT; ++nMode) {
        // The dialog is given this variable's address, so it must outlive the dialog, which is
        // deleted before the loop body ends.
        int nTarget = 0;
        DLG_SELECTGRAPHIC* lpDlg = new DLG_SELECTGRAPHIC(nullptr, &WndList, nullptr, nMode, &nTarget);
        g_lpSelectGraphicDlg = lpDlg;
        if (!lpDlg->Create(0, 0)) {
            std::printf("  the picker of mode %d does not open\n", nMode);
            DeleteWnd(&g_lpSelectGraphicDlg);
            continue;
        }
        const SELECT_GRAPHIC_SHEET& sheet = GetSelectGraphicSheet(nMode);
        int nStep = 0;
        char szWhat[64];
        std::snprintf(szWhat, sizeof(szWhat), "picker mouse move and paint: %s", s_szModes[nMode]);
        bench.Measure(szWhat, 200, [&] {
            // Walks the frame over the sheet, one cell per move.
            const int x = (nStep * sheet.nCell) % sheet.nWidth + 1;
            // Whole rows passed give y, and the remainder on the line above gives x. On a sheet
            // 480 wide with cells of 48, step 11 is 528 pixels along: x = 48 + 1, y = 48 + 1. The
            // 1 puts the point inside the cell, and past the last row y starts again at the top.
            const int y = ((nStep * sheet.nCell) / sheet.nWidth * sheet.nCell) % sheet.nHeight + 1;
            ++nStep;
            SendMessageA(lpDlg->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        });
        lpDlg->Close(0);
        DeleteWnd(&g_lpSelectGraphicDlg);
    }
}

// Every character in every frame, effects, event graphics, and the recoloured previews.
void CellDrawing(EDITOR_BENCH& bench)
{
    // One surface serves all the drawing below; the remainders in the coordinates keep the cells
    // within its 640 x 480, later ones going over earlier ones.
    cDibSurface target;
    target.Create(640, 480, 24, 0);
    bench.Measure("160 characters x 10 frames", 5, [&] {
        for (int c = 0; c < 160; ++c)
            for (int f = 0; f < 10; ++f)
                DrawCharaCell(&target, (f * 48) % 592, (c % 9) * 48, c, f);
    });
    bench.Measure("128 effects x 8 frames", 5, [&] {
        for (int c = 0; c < 128; ++c)
            for (int f = 0; f < 8; ++f)
                DrawEffectCell(&target, (f * 64) % 576, (c % 7) * 64, c, f);
    });
    bench.Measure("512 event graphics, whole and half", 5, [&] {
        for (int c = 0; c < 512; ++c) {
            // Whole graphics step by 32 and halves by 16, each on its own grid: graphic 40 goes to
            // (64, 64) whole and to (16, 16) half.
            DrawEventGraphic(&target, (c % 19) * 32, (c / 19 % 14) * 32, c, 0);
            DrawEventGraphic(&target, (c % 39) * 16, (c / 39 % 29) * 16, c, 1);
        }
    });
    cDibSurface& strip48 = EditorPicture[EPIC_WORK_STRIP48];
    cDibSurface& strip64 = EditorPicture[EPIC_WORK_STRIP64];
    bench.Measure("recoloured character row and its 10 cells", 50, [&] {
        static int s_nHue = 0;
        // Steps of 7 reach all 360 hues before one returns, so the 150 runs (three rounds of 50)
        // each have a hue of their own. The first run has hue 7 and character 1 + 7 % 19 = 8.
        s_nHue = (s_nHue + 7) % 360;
        DrawCharaCell_HSV(&strip48, 1 + s_nHue % 19, s_nHue, 10, -10);
        DrawPicture36Cells(&target, 0, 0, 0, 10);
    });
    bench.Measure("recoloured effect row and its 8 cells", 50, [&] {
        static int s_nHue = 0;
        // 11 shares no factor with 360 either, so no hue returns here. The effect stays within 1
        // to 15.
        s_nHue = (s_nHue + 11) % 360;
        DrawEffectCell_HSV(&strip64, 1 + s_nHue % 15, s_nHue, -10, 10);
        for (int f = 0; f < 8; ++f)
            DrawPicture37Cell(&target, f * 64 % 576, 64, f);
    });
}

// Cases run by name, not in this order: cell drawing comes before the picker sheets.
EDITOR_BENCH_CASE s_PickerSheets("graphics: picker sheets", &PickerSheets);
EDITOR_BENCH_CASE s_CellDrawing("graphics: cell drawing", &CellDrawing);

}  // namespace
