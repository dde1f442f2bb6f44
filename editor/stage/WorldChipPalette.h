// The world-chip palette DLG_WORLDCHIP: the world map's chips eight to a row, the chosen chip framed, its name in the status bar.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Dlg.h"
#include "resources/generated/ids_worldchip.h"

class DLG_WORLDMAP;

class DLG_WORLDCHIP : public DLG_CLASS
{
public:
    // Its place is the configuration's world-chip entry, else beside the world-map window.
    DLG_WORLDCHIP(WORD wTemplateId, DLG_WORLDMAP* lpOwner, WND_LIST_CLASS* lpWndList);
    ~DLG_WORLDCHIP() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // The largest client height shows every chip and fits on the work area.
    void FitToWorkArea();
    void UpdateScrollRange();

    int32_t m_nTopRow = 0;
    int32_t m_bInitialized = 0;

private:
    void SizeView();
};

extern DLG_WORLDCHIP* lpDlgWorldChip;

// The number of world chips: chip numbers below it are valid.
int GetWorldChipCount();
