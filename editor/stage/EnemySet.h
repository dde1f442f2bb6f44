// The placement dialog DLG_ENEMY_SET: one placed enemy's database enemy, group, chara ID and movement rules, with the template commands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/Stage.h"

class DLG_MOVEAI;
class DLG_MOVEAITEMPLATE;

// Modal dialog 169 on one placed enemy. The rules are edited in a working
// copy; OK takes the undo point, then stores every control (the rules too)
// into the entry. Cancel stores nothing.
class DLG_ENEMY_SET : public DLG_CLASS
{
public:
    // fnUndoPoint records the stage as it is to come back on undo; none takes no point.
    DLG_ENEMY_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cPutEnemy* lpEntry,
                  const VECTOR_CLASS<cGroupPos>* lpGroups, std::function<void()> fnUndoPoint);
    ~DLG_ENEMY_SET() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    void UpdateEnables();
    // The working rules := the rules of template nTemplate.
    void LoadTemplate(int nTemplate);
    // The template combo from the project's table, keeping the chosen position.
    void RefreshTemplateCombo();
    // The rule editor on the current rule: its modal result, 0 without a current rule.
    int EditCurrentRule();
    // A default rule at the current row, opened at once; a cancelled edit takes
    // it out again. 1 when a rule was added, 0 when refused or cancelled.
    int InsertAndEditRule();

    cPutEnemy* m_lpEntry;
    const VECTOR_CLASS<cGroupPos>* m_lpGroups;
    std::function<void()> m_fnUndoPoint;
    VECTOR_CLASS<cMoveAI> m_vecRules;  // the working copy of the entry's rules
    CTRL_LIST_CLASS<cMoveAI> m_RuleList;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    COMBO_CTRLS m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_STRINGS m_vEnemyItems;
    CTRL_STRINGS m_vTemplateItems;
    int32_t m_nTemplate = 0;
    VECTOR_CLASS<cMoveAITemplate> m_vecWorkTemplates;  // the template list's working copy
    int32_t m_bInitialized = 0;

private:
    int ChosenTemplate();
    void LoadChosenTemplate();
    void OverwriteChosenTemplate();
    void SaveAsNewTemplate();
    void SortTemplates();
    void RunTemplateList(int nMode);
};
extern DLG_ENEMY_SET* lpDlgEnemySet;
