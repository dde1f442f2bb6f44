// Page 14 of the database sheet, the world-map chips DLG_DBWORLDCHIP: every chip from chip 0, the chip preview painted on every tick, and the commit that numbers the chips.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "model/WorldMap.h"

// The chip list's row: the chip's name.
void FormatWorldChipRow(std::string& strText, int32_t nIndex, const cWorldChip& rec);

class DLG_DBWORLDCHIP : public DLG_DBRECORDPAGE<cWorldChip>
{
public:
    DLG_DBWORLDCHIP(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBWORLDCHIP() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick: the preview of the graphic number typed so far.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // The 32 x 32 cell of the world-map chip picture, on black; black alone
    // without the picture or past it.
    void DrawChipPreview();
};
extern DLG_DBWORLDCHIP* lpDbWorldChipPage;
