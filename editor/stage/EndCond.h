// The condition-description editor DLG_ENDCOND and the enabled states of its fields.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"

class cEndCond;
class cGroupPos;

// Enabled state of the chara ID, the position group and X / Y for a cursor
// target kind; no selection (-1 or out of range) changes nothing (empty).
std::vector<std::pair<WORD, int>> EndCondEnables(int nTarget);

// Modal dialog 145 on one entry, bound to it directly: OK stores, Cancel leaves it.
class DLG_ENDCOND : public DLG_CLASS
{
public:
    DLG_ENDCOND(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cEndCond* lpCond,
                const VECTOR_CLASS<cGroupPos>* lpGroups);
    ~DLG_ENDCOND() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    void BuildItems(const VECTOR_CLASS<cGroupPos>* lpGroups);
    void UpdateEnables();

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vGroupItems;
    CTRL_STRINGS m_vShowItems;
    int32_t m_bInitialized = 0;
};
extern DLG_ENDCOND* lpDlgEndCond;
