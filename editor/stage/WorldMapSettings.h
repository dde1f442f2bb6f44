// The world-map settings DLG_WORLDMAP_SET: size, the game's first cursor cell, the farthest background and the background picture.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "resources/generated/ids_worldmap_set.h"

// The largest size the fields offer: the pen's block, or a larger map's own
// size, so that confirming never cuts a map read from a file.
int WorldSettingsMaxWidth(int nMapWidth);
int WorldSettingsMaxHeight(int nMapHeight);

class DLG_WORLDMAP_SET : public DLG_CLASS
{
public:
    DLG_WORLDMAP_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_WORLDMAP_SET() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    int32_t m_nWidth;
    int32_t m_nHeight;
    CTRL_STRINGS m_vBackItems;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int32_t>> m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;

private:
    void Ok();
    void Browse();
};

extern DLG_WORLDMAP_SET* lpDlgWorldMapSet;
