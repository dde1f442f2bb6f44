// The world-event list DLG_WORLDEVENT: the world map's template events, the one the pen places, and the three options of placing.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/WorldMap.h"
#include "resources/generated/ids_worldevent.h"

class DLG_WORLDMAP;

constexpr int WORLD_TEMPLATE_MAX = 99;

class DLG_WORLDEVENT : public DLG_CLASS
{
public:
    // Its place is the configuration's world-event entry, else beside the stage editor.
    DLG_WORLDEVENT(DLG_WORLDMAP* lpOwner, WND_LIST_CLASS* lpWndList);
    ~DLG_WORLDEVENT() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // The list's current row becomes the template the pen places (none for
    // the append row); the world map counts as changed.
    void SelectTemplate();

    CTRL_LIST_CLASS<cWorldEvent> m_List;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    int32_t m_bInitialized = 0;

private:
    // Inserts a template and opens its settings; Cancel takes it out again.
    void InsertTemplate();
    void EditTemplate();
    // The settings on template nIndex with every registered window disabled: 1 on OK.
    int RunSettings(int nIndex);
    int OnListContextMenu(WPARAM wParam, LPARAM lParam);
    DLG_WORLDMAP* m_lpMapDlg;
};

extern DLG_WORLDEVENT* lpDlgWorldEvent;
