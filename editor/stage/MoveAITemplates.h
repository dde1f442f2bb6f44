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

// Control ids of a named-set list dialog: the list, the name and text
// edits, the content label and the "↑", "↓" and delete buttons.
struct NAMED_SET_IDS
{
    WORD wList, wName, wText, wContent, wUp, wDown, wDelete;
};

// Fills the set-up records of a named-set list dialog D (members m_List,
// m_lpWorkTable, m_vecList, m_EditBuffer with m_szName and m_szText,
// m_vEditStr, m_vLabel, m_vButton); at most nMax sets.
template <class D, class F>
void SetupNamedSetDialog(D& dlg, const NAMED_SET_IDS& ids, int32_t nMax, F lpfnRowText)
{
    dlg.m_List.m_Setup = {ids.wList, 1, 1,  dlg.m_lpWorkTable, nullptr, &dlg.m_vecList, nullptr, &dlg.m_EditBuffer,
                          1,         0, nMax, 0, 1,           0,       lpfnRowText};
    dlg.m_vEditStr.resize(2);
    dlg.m_vEditStr[0].m_Setup = {ids.wName, &dlg.m_EditBuffer.m_szName, 65, 64, 1, 1, {0, 0, 0, 0}};
    dlg.m_vEditStr[1].m_Setup = {ids.wText, &dlg.m_EditBuffer.m_szText, 257, 256, 1, 1, {0, 0, 0, 0}};
    dlg.m_vLabel.resize(1);
    dlg.m_vLabel[0].m_Setup.wId = ids.wContent;
    dlg.m_vButton.resize(3);
    dlg.m_vButton[0].m_Setup.wId = ids.wUp;
    dlg.m_vButton[1].m_Setup.wId = ids.wDown;
    dlg.m_vButton[2].m_Setup.wId = ids.wDelete;
}

// The dialog's controls are attached, then the last data row (bLastRow) or
// the first becomes the only selected row before everything is loaded.
template <class D>
void InitNamedSetDialog(D& dlg, int bLastRow)
{
    dlg.m_List.Bind(&dlg);
    dlg.AddCtrl(&dlg.m_List);
    dlg.AttachCtrls(dlg.m_vEditStr);
    dlg.AttachCtrls(dlg.m_vLabel);
    dlg.AttachCtrls(dlg.m_vButton);
    const int nRow = bLastRow ? dlg.m_List.DataRowCount() - 1 : 0;
    dlg.m_List.SelectOnly(nRow < 0 ? 0 : nRow, 1);
    dlg.LoadAll();
}

// The list and button commands of a named-set list dialog; other ids are
// left alone.
template <class D>
void OnNamedSetCommand(D& dlg, const NAMED_SET_IDS& ids, WORD wId, WORD wCode)
{
    if (wId == ids.wUp) {
        if (wCode == BN_CLICKED)
            MoveCurrentRow(dlg.m_List, dlg.m_vecList, -1);
    } else if (wId == ids.wDown) {
        if (wCode == BN_CLICKED)
            MoveCurrentRow(dlg.m_List, dlg.m_vecList, 1);
    } else if (wId == ids.wDelete) {
        if (dlg.m_List.Delete(-1, 0))
            dlg.RefreshExcept(0, &dlg.m_List);
    } else if (wId == ids.wList) {
        if (wCode == LBN_SELCHANGE) {
            dlg.m_List.OnSelChange();
            dlg.RefreshExcept(0, &dlg.m_List);
        }
    }
}

// Typing renames the chosen set at once.
template <class D>
void StoreTypedName(D& dlg, WPARAM wParam)
{
    if (dlg.FindChangedCtrl(wParam)) {
        for (CTRL_EDITSTR_CLASS& edit : dlg.m_vEditStr)
            edit.Store();
        dlg.m_List.ApplyCurrent();
    }
    dlg.RedrawList();
}

// The result of writing one table file: a failure is reported in the error
// box naming szPath. Returns bSaved.
int ReportTableSave(int bSaved, const char* szPath);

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
