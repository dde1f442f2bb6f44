// Page 4 of the database sheet, the compatibility types DLG_DBSKILLTYPE: the type list, the influences of the edit record and their dialog DLG_INFL.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/database/DbSystemPage.h"
#include "model/CompatiType.h"

// The type list's row: the type's name.
void FormatCompatiTypeRow(std::string& strText, int32_t nIndex, const cCompatiType& rec);
// "%s に対して %s %s %d": the target's name in the project's table, the
// parameter, the operator and the value. A target past the table (types
// removed and applied while this page still holds the influence) and codes
// without a label read as empty texts.
void FormatInflRow(std::string& strText, int32_t nIndex, const cInfl& infl);

// One influence, edited on a copy: OK writes it back, Cancel leaves it.
class DLG_INFL : public DLG_CLASS
{
public:
    DLG_INFL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
             cInfl* lpInfl);
    ~DLG_INFL() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    cInfl* m_lpInfl;
    cInfl m_Work;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    // Codes no item stands for (a newer file's) are kept, not stored as -1.
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    CTRL_STRINGS m_vTypeItems;  // the saved types 1 .. n-1; item k is type k + 1
    int32_t m_bInitialised = 0;
};
extern DLG_INFL* lpInflDlg;

class DLG_DBSKILLTYPE : public DLG_DBRECORDPAGE<cCompatiType>
{
public:
    DLG_DBSKILLTYPE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSKILLTYPE() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // Opens DLG_INFL on the current influence ("編集", double click): 1 on
    // OK, 0 on Cancel or on the separator row.
    int EditInfl();

    CTRL_LIST_CLASS<cInfl> m_InflList;

private:
    // The influence list's own commands; 1 when the influences changed.
    int RunInflListCommand(WORD wId, WORD wCode);
};
extern DLG_DBSKILLTYPE* lpDbSkillTypePage;
