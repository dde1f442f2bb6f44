// The movement-rule template list DLG_MOVEAITEMPLATE and the writing of the template table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/MoveAI.h"

// At most this many templates are kept.
constexpr int MOVEAI_TEMPLATE_MAX = 999;

// Writes the project's template table to data\MoveAITemplate.dat through its
// temporary file. A failure keeps the old file and says so in an error box
// naming the file; the table in memory keeps its contents either way.
// 1 when written.
int SaveMoveAITemplates();

// "↑" (-1) and "↓" (+1) of a list of named sets: the current data row becomes
// the only selected row, then, when a neighbour row holds data, the two
// elements change places and the selection goes with the moved one.
template <class T>
void MoveCurrentRow(CTRL_LIST_CLASS<T>& list, VECTOR_CLASS<T>& vData, int nStep)
{
    const int nRow = list.GetCurDataIndex();
    if (nRow < 0)
        return;
    list.SelectOnly(nRow, 1);
    const int nOther = nRow + nStep;
    if (nOther < 0 || nOther >= list.DataRowCount())
        return;
    std::swap(vData[static_cast<size_t>(nRow)], vData[static_cast<size_t>(nOther)]);
    list.SelectOnly(nOther, 1);
    list.FillRows();
}

enum MOVEAI_TEMPLATE_MODE
{
    MOVEAI_TEMPLATE_MANAGE = 0,  // rename, describe, reorder and delete
    MOVEAI_TEMPLATE_NAME_NEW = 1,  // the last template was just appended and is to be named
};

// Modal dialog 219 on a working copy of the template table: OK makes the copy
// the project's table and writes it; Cancel leaves table and file alone.
class DLG_MOVEAITEMPLATE : public DLG_CLASS
{
public:
    DLG_MOVEAITEMPLATE(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int nMode,
                       VECTOR_CLASS<cMoveAITemplate>* lpWorkTable);
    ~DLG_MOVEAITEMPLATE() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    int32_t m_nMode;
    VECTOR_CLASS<cMoveAITemplate>* m_lpWorkTable;
    VECTOR_CLASS<cMoveAITemplate> m_vecList;  // the list's own vector
    cMoveAITemplate m_EditBuffer;
    CTRL_LIST_CLASS<cMoveAITemplate> m_List;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_LABEL_CLASS> m_vLabel;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    int32_t m_bInitialized = 0;
};
extern DLG_MOVEAITEMPLATE* lpDlgMoveAITemplate;
