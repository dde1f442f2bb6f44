// The category dialog DLG_CATEG and the slot dialog DLG_SLOT: one category or one skill slot of a skill list, edited on a copy that reaches the record only on OK.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/ui/Ctrl.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/Skill.h"

// The condition list's key commands: Ctrl+I appends one condition (no insert
// besides it), Delete deletes; cut, copy and paste as every list.
extern const WORD SLOT_COND_ACCEL_IDS[LIST_COMMAND_COUNT];

// A condition's row: the name of its category among the categories in use,
// empty for a category they do not have.
void FormatCondRow(std::string& strText, int32_t nIndex, const cAcqCond& cond);
// "1 剣", "2 魔", ...: one item per category, numbered from 1.
void BuildCategItems(CTRL_STRINGS* lpItems, const VECTOR_CLASS<cCateg>& vCateg);

class DLG_CATEG : public DLG_CLASS
{
public:
    DLG_CATEG(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
              cCateg* lpCateg);
    ~DLG_CATEG() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The symbol the combo shows, enlarged onto the picture.
    void DrawSymbol();

    cCateg* m_lpCateg;
    cCateg m_Work;  // the controls' copy: the category changes only on OK
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<double>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    CTRL_STRINGS m_vSymbolItems;
    int32_t m_bInitialised = 0;
};
extern DLG_CATEG* lpCategDlg;

class DLG_SLOT : public DLG_CLASS
{
public:
    // vCateg: the categories in use, which the conditions name.
    DLG_SLOT(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
             cSlot* lpSlot, const VECTOR_CLASS<cCateg>* lpCateg);
    ~DLG_SLOT() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The condition controls while the slot does not accept every category;
    // the symbol combo while it does not show every category's symbol.
    void UpdateEnables();
    void DrawSymbol();
    // "挿入": a condition on the chosen category before the current row; 1
    // when one was inserted. Without a chosen category it beeps.
    int InsertCondition();

    cSlot* m_lpSlot;
    cSlot m_Work;  // the controls' copy: the slot changes only on OK
    const VECTOR_CLASS<cCateg>* m_lpCateg;
    VECTOR_CLASS<cAcqCond> m_vecCond;  // the condition list's working copy
    CTRL_LIST_CLASS<cAcqCond> m_CondList;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    int32_t m_nChosenCateg = 0;  // item of combo 1395
    CTRL_STRINGS m_vCategItems;
    CTRL_STRINGS m_vSymbolItems;
    int32_t m_bInitialised = 0;
};
extern DLG_SLOT* lpSlotDlg;
