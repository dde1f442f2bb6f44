// The battle-AI dialogs of the enemy page: DLG_BATTLEAI edits one entry with its own condition list, DLG_BATTLEAI_COND one condition; each writes its record only on OK.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/database/DbSystemPage.h"
#include "editor/ui/Ctrl.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/BattleAI.h"

// One condition, edited in place: OK stores, Cancel and the close box leave it.
class DLG_BATTLEAI_COND : public DLG_CLASS
{
public:
    DLG_BATTLEAI_COND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                      int bCentre, cBattleAICond* lpCond);
    ~DLG_BATTLEAI_COND() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    cBattleAICond* m_lpCond;
    cBattleAICond m_Work;  // the controls' copy: the condition changes only on OK
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    // Codes no item stands for (a newer file's) are kept, not stored as -1.
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    int32_t m_bInitialised = 0;
};
extern DLG_BATTLEAI_COND* lpBattleAICondDlg;

// One battle-AI entry, edited in place. Its conditions are edited in a
// working copy, so that Cancel also drops every condition edit made inside.
class DLG_BATTLEAI : public DLG_CLASS
{
public:
    DLG_BATTLEAI(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                 cBattleAI* lpEntry);
    ~DLG_BATTLEAI() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // The skill combos only for a skill or quick action, as the action combo
    // shows it now; their values stay stored either way.
    void UpdateSkillControls();
    // Opens DLG_BATTLEAI_COND on the current condition: 1 on OK, 0 on Cancel
    // or without a current condition.
    int EditCond();

    cBattleAI* m_lpEntry;
    cBattleAI m_Work;  // the entry with the working copy of its conditions
    CTRL_LIST_CLASS<cBattleAICond> m_CondList;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;  // skill list and skill
    // The action keeps a code no item stands for instead of storing -1.
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vActionCombo;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    CTRL_STRINGS m_vListItems;
    CTRL_STRINGS m_vSkillItems;
    int32_t m_bInitialised = 0;

private:
    // The condition list's buttons, keys and menu; 1 when the conditions changed.
    int RunCondListCommand(WORD wId, WORD wCode);
};
extern DLG_BATTLEAI* lpBattleAIDlg;
