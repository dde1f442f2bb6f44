// The movement-rule editor DLG_MOVEAI: one rule of a placed enemy, its enabled controls, its item lists and the rule's row text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/MoveAI.h"

class cGroupPos;

// A rule is listed as one sentence: range "で" target "に" action, the
// healing skill in brackets, and a mark when any condition is set.
void MoveAIRuleRowText(std::string& strText, int32_t nIndex, const cMoveAI& rule);

// What the enabled state of the controls reads: the combos' chosen positions
// (-1 none) and the check boxes as they show now.
struct MOVEAI_SHOWN
{
    int nTarget;
    int nAction;
    int bCondition;
    int bStatusCond;
    int bGValCond;
};
// The enabled state of every control that depends on another one, as (id, state).
std::vector<std::pair<WORD, int>> MoveAIEnables(const MOVEAI_SHOWN& shown);

// The skills of list nList at positions 1 .. n - 1 whose kind is nKind:
// items "%d %s" (position, name) and, in the map, each skill's own index.
void BuildMoveAISkillItems(CTRL_STRINGS* lpItems, CTRL_VALUE_MAP* lpMap, int nList, int nKind);
// The position groups from 1 on that hold fewer than 5 cells: "%d %s" (index, name), the index in the map.
// The rule's own destination nKept (a group from 1 on) is listed in its
// place also when it has grown to 5 cells or more since, marked as one that
// cannot be set, so that the rule shows and keeps it.
void BuildDestinationItems(CTRL_STRINGS* lpItems, CTRL_VALUE_MAP* lpMap, const VECTOR_CLASS<cGroupPos>& vGroups,
                           int32_t nKept = -1);

// Modal dialog 142 on one rule, bound to it directly: OK stores every control, Cancel leaves the rule.
class DLG_MOVEAI : public DLG_CLASS
{
public:
    DLG_MOVEAI(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, cMoveAI* lpRule,
               const VECTOR_CLASS<cGroupPos>* lpGroups);
    ~DLG_MOVEAI() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    void BuildItems(const VECTOR_CLASS<cGroupPos>* lpGroups);
    void UpdateEnables();

    cMoveAI* m_lpRule;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    COMBO_CTRLS m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_STRINGS m_vSkillListItems;
    CTRL_STRINGS m_vSkillItems;
    CTRL_VALUE_MAP m_vSkillMap;
    CTRL_STRINGS m_vDestItems;
    CTRL_VALUE_MAP m_vDestMap;
    CTRL_STRINGS m_vGValItems;
    int32_t m_bInitialized = 0;

private:
    void OnSkillListChange();
    void OnActionChange();
    void RenameVariable();
    void SelectFirstSkillWhenNone();
};
extern DLG_MOVEAI* lpDlgMoveAI;
