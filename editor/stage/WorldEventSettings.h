// The world-event settings DLG_WORLDEVENT_SET: one world event's name and pages, edited in a copy that OK writes back with one undo point.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/WorldMap.h"
#include "resources/generated/ids_worldevent_set.h"

// The page list's keys (table 117) and popup (menu 116).
constexpr WORD IDA_WORLD_PAGE_LIST = 117;
constexpr WORD IDM_WORLD_PAGE_LIST = 116;

// The values the enabled states follow, as the controls show them.
struct WORLD_PAGE_SWITCHES
{
    int nType;       // 0 stage, 1 road, 2 wall
    int nGVal;       // 0: no common-variable condition
    int bVariation;
};
// What each dependent control becomes: (id, enabled); a road or a wall
// also sets the stage number to 0 (bClearStageNo).
struct WORLD_PAGE_ENABLES
{
    VECTOR_CLASS<std::pair<WORD, int>> vEnable;
    bool bClearStageNo = false;
};
WORLD_PAGE_ENABLES WorldPageEnables(const WORLD_PAGE_SWITCHES& sw);

class DLG_WORLDEVENT_SET : public DLG_CLASS
{
public:
    // lpEvent: the event to edit (none: an empty one, for the dialog catalogue).
    DLG_WORLDEVENT_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cWorldEvent* lpEvent);
    ~DLG_WORLDEVENT_SET() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    void UpdateEnables();
    void DrawPreview();
    void BuildGraphicItems();
    void BuildVariableItems();

    cWorldEvent* m_lpEvent;
    cWorldEvent m_Work;
    VECTOR_CLASS<cWorldEventPage> m_vPage;
    cWorldEventPage m_PageBuf;
    int32_t m_bInitialized = 0;
    CTRL_LIST_CLASS<cWorldEventPage> m_PageList;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int32_t>> m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_PICTURE_CLASS m_Picture;
    CTRL_STRINGS m_vGraphicItems;
    CTRL_STRINGS m_vGValItems;     // with "コモン変数条件なし" first
    CTRL_STRINGS m_vVarItems;      // variables 1 onwards
    CTRL_STRINGS m_vTypeItems;
    CTRL_STRINGS m_vClearItems;
    CTRL_STRINGS m_vCompareItems;

private:
    void SetUpControls();
    void Ok();
    void ReloadPage();
    void StoreChange();
    int RunPageCommand(WORD wId, WORD wCode);
    void BrowseStageFile();
    void RenameVariable(WORD wComboId);
    void EnableBound(WORD wId, int bEnable);
    int OnListContextMenu(WPARAM wParam, LPARAM lParam);
};

extern DLG_WORLDEVENT_SET* lpDlgWorldEventSet;

// The settings of lpEvent, modal over lpParent with nFlags (4 from the map,
// 0 from the list): 1 on OK. A window that cannot be made gives 0.
int RunWorldEventSettings(DLG_CLASS* lpParent, DLG_CLASS** lplpSlot, cWorldEvent* lpEvent, int nFlags);
