// The editor of the map-chip change action (12) and its row text.
#pragma once

#include <windows.h>

#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/stage/ItemBuilders.h"

// Kind 12: within an area, every map chip or those of one terrain become another terrain.
class DLG_EACT_CHANGEMAPCHIP : public DLG_EACT_BASE
{
public:
    DLG_EACT_CHANGEMAPCHIP(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CHANGEMAPCHIP() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vAreaItems;
    CTRL_STRINGS m_vScopeItems;
    CTRL_STRINGS m_vFromItems;
    CTRL_STRINGS m_vToItems;
    CTRL_STRINGS m_vGroupItems;
};
extern DLG_EACT_CHANGEMAPCHIP* lpDlgEActChangeMapChip;

void EventActText_CHANGEMAPCHIP(std::string& strText, const cEventAct& act);
