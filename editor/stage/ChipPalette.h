// The map-chip palette DLG_CHIP: every terrain record's chip eight to a row, the chosen chip framed, and the tool bar of the four drawing tools.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Dlg.h"
#include "resources/generated/ids_chip_palette.h"

class DLG_MAIN;

// The palette's tool bar and its buttons.
constexpr WORD IDR_CHIP_TOOLBAR = 137;
// Chips in a row of the palette, and the palette's view width.
constexpr int CHIP_PALETTE_COLUMNS = 8;
constexpr int CHIP_PALETTE_WIDTH = 256;
constexpr int CHIP_PALETTE_MAX_HEIGHT = 1024;

// The chip under view point (x, y) with the palette scrolled to row nTopRow.
// Not checked against the chip count: the tools refuse an invalid chip.
int ChipAtPalettePoint(int x, int y, int nTopRow);
// The last scroll row of a palette of nChips chips.
int ChipPaletteLastRow(int nChips);

class DLG_CHIP : public DLG_CLASS
{
public:
    // Becomes the current chip palette; its place is the configuration's
    // second window entry, else beside the stage editor.
    DLG_CHIP(WORD wTemplateId, DLG_MAIN* lpOwner, int nKind, WND_LIST_CLASS* lpWndList);
    ~DLG_CHIP() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // The scroll range follows the number of chips (also after the database changed it).
    void UpdateScrollRange();
    // The largest client height shows every chip and fits on the work area.
    void FitToWorkArea();
    // The tool bar's pressed button follows the pen mode.
    void UpdatePenButtons();

    int32_t m_nTopRow = 0;
    int32_t m_bInitialized = 0;

private:
    void SizeView();
};

// The current chip palette, or none.
extern DLG_CHIP* lpDlgChip;
