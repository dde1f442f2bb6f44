// The editors of the event-variable (10), common-variable (11) and status (16) actions and their row texts.
#pragma once

#include <windows.h>

#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"

// Kind 10: the event's own variable changed by an operation.
class DLG_EACT_CREASEEVENTVAL : public DLG_EACT_BASE
{
public:
    DLG_EACT_CREASEEVENTVAL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CREASEEVENTVAL() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vOpItems;
};
extern DLG_EACT_CREASEEVENTVAL* lpDlgEActCreaseEventVal;

// Kind 11: a common variable changed by an operation. Its rename changes the
// variable table in memory; the table reaches its file when the editor ends.
class DLG_EACT_CREASEGVAL : public DLG_EACT_BASE
{
public:
    DLG_EACT_CREASEGVAL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CREASEGVAL() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_STRINGS m_vGValItems;
    CTRL_STRINGS m_vOpItems;
};
extern DLG_EACT_CREASEGVAL* lpDlgEActCreaseGVal;

// Kind 16: a status value of the target character or a variable (left side)
// combined by an operator with a constant, a random number, a status value
// or a variable (right side).
class DLG_EACT_STATUS : public DLG_EACT_BASE
{
public:
    DLG_EACT_STATUS(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_STATUS() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    // The ranges of the number boxes follow the status value chosen in combo wId.
    void OnParamChange(WORD wId);
    void RefreshLeftVariable();
    void RefreshRightVariable();
    // The start event's refusal of the expression as the combos show it, or null.
    const char* StartEventRefusal() const;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    VECTOR_CLASS<CTRL_LABEL_CLASS> m_vLabel;
    CTRL_STRINGS m_vGValItems;
    CTRL_STRINGS m_vParamItems;
    CTRL_STRINGS m_vSideItems;
    CTRL_STRINGS m_vVarKindItems;
    CTRL_STRINGS m_vCharaItems;
    CTRL_STRINGS m_vOpItems;
    CTRL_STRINGS m_vOperandItems;

private:
    int IsStartEvent() const;
    // One side's variable combo and rename button, enabled and refilled as its two kind combos say.
    void RefreshVariable(WORD wKind, int nVarKindSel, WORD wVarKind, WORD wVar, WORD wRename);
    void RenameSide(WORD wKind, int nVarKindSel, WORD wVarKind, WORD wVar);
};
extern DLG_EACT_STATUS* lpDlgEActStatus;

// Renames common variable nVar in the table in memory through the text input
// dialog; on confirmation the numbered names are rebuilt into vItems and the
// combo refilled. Nothing chosen (nVar 0 or outside the table) beeps. 1 when renamed.
int RenameCommonVariable(DLG_EACT_BASE* lpDlg, CTRL_COMBO_CLASS<int>* lpCombo, CTRL_STRINGS& vItems,
                         int bMessageText);

void EventActText_CREASEEVENTVAL(std::string& strText, const cEventAct& act);
void EventActText_CREASEGVAL(std::string& strText, const cEventAct& act);
void EventActText_STATUS(std::string& strText, const cEventAct& act);
