// The world-chip palette DLG_WORLDCHIP: the world map's chips eight to a row, the chosen chip framed, its name in the status bar.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/stage/ChipPalette.h"
#include "editor/ui/Dlg.h"
#include "resources/generated/ids_worldchip.h"

class DLG_WORLDMAP;

class DLG_WORLDCHIP : public DLG_CHIPGRID
{
public:
    // Its place is the configuration's world-chip entry, else beside the world-map window.
    DLG_WORLDCHIP(WORD wTemplateId, DLG_WORLDMAP* lpOwner, WND_LIST_CLASS* lpWndList);
    ~DLG_WORLDCHIP() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;

protected:
    int ChipCount() const override;
    int ChosenChip() const override;
    void DrawChip(cDibSurface& view, int x, int y, int nChip) const override;
    const std::string& ChipName(int nChip) const override;
};

extern DLG_WORLDCHIP* lpDlgWorldChip;

// The number of world chips: chip numbers below it are valid.
int GetWorldChipCount();
