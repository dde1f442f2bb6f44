// The map-chip palette DLG_CHIP: every terrain record's chip eight to a row, the chosen chip framed, and the tool bar of the four drawing tools.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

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

// What the map-chip and world-chip palettes share: chips eight to a row in a
// view scrolled by rows, the chosen chip framed, its number and name in the
// status bar, and a height limited by the chips and by the work area.
class DLG_CHIPGRID : public DLG_CLASS
{
public:
    using DLG_CLASS::DLG_CLASS;

    void OnPaint() override;
    // The scroll range follows the number of chips (also after the database changed it).
    void UpdateScrollRange();
    // The largest client height shows every chip and fits on the work area.
    void FitToWorkArea();

    int32_t m_nTopRow = 0;
    int32_t m_bInitialized = 0;

protected:
    virtual int ChipCount() const = 0;
    // The chosen chip, -1 for none.
    virtual int ChosenChip() const = 0;
    virtual void DrawChip(cDibSurface& view, int x, int y, int nChip) const = 0;
    virtual const std::string& ChipName(int nChip) const = 0;

    void SizeView();
    // The chip under a click's point, -1 outside the view.
    int ChipAtClick(LPARAM lParam) const;
    // The messages both palettes answer alike once DlgProc gave nBase: sizing,
    // scrolling by the bar and the wheel, and a close that leaves the palette
    // to its owner. The palette is painted again after any of them.
    INT_PTR OnGridMessage(UINT uMsg, WPARAM wParam, INT_PTR nBase);
};

class DLG_CHIP : public DLG_CHIPGRID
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

    // The tool bar's pressed button follows the pen mode.
    void UpdatePenButtons();

protected:
    int ChipCount() const override;
    int ChosenChip() const override;
    void DrawChip(cDibSurface& view, int x, int y, int nChip) const override;
    const std::string& ChipName(int nChip) const override;
};

// The current chip palette, or none.
extern DLG_CHIP* lpDlgChip;
