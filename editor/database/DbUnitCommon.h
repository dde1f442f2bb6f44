// What the record pages with a second list share: the bound unit fields, the class and random-name items, safe skill names, the row texts of learned skills and battle AI, the runner of their record dialogs and the commands of a list edited through a dialog.
#pragma once

#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <string>

#include "editor/ui/Ctrl.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "foundation/MessageBox.h"
#include "model/Chara.h"

// Ids of the level and the nine initial and final values on both unit pages.
extern const WORD DBUNIT_INIT_IDS[cChara::PARAM_NUM];
extern const WORD DBUNIT_INIT_SPIN_IDS[cChara::PARAM_NUM];
extern const WORD DBUNIT_FINAL_IDS[cChara::PARAM_NUM];
extern const WORD DBUNIT_FINAL_SPIN_IDS[cChara::PARAM_NUM];

// Appends the unit edits both pages bind: the level (1..99), the growth
// timing (-10..10, its ids differ by page) and the nine initial and final
// values (0..999999).
void AddUnitValueEdits(VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>>& vEdits, cChara& rec, WORD wGrowthId,
                       WORD wGrowthSpinId);

// Classes 1 .. n-1 as "001 name" (the combo's value is item + 1).
void BuildUnitClassItems(CTRL_STRINGS* lpItems);
// The random-name lists the start-up found, one item each (value = item).
void BuildRandomNameItems(CTRL_STRINGS* lpItems);

// The record list's row of an ally or an enemy: its name.
template <class T>
void FormatUnitRow(std::string& strText, int32_t, const T& rec)
{
    strText = rec.m_szName;
}

// Names of a skill and of its category; empty when the skill list, the skill
// or the category is not in the tables (after lists or skills were removed).
std::string SkillNameOf(int32_t nList, int32_t nSkill);
std::string SkillCategNameOf(int32_t nList, int32_t nSkill);

// "LV%d %s-%s": level, category name, skill name.
void FormatLearnSkillRow(std::string& strText, int32_t nIndex, const cLearnSkill& learn);
// "攻撃 (優先%d-%d)", "スキル %s-%s (優先%d-%d)" or "クイック %s-%s (優先%d-%d)";
// another action gives an empty row.
void FormatBattleAIRow(std::string& strText, int32_t nIndex, const cBattleAI& ai);
// "%s の %s が %d %s", with "％" after the value when it is a percentage.
void FormatBattleAICondRow(std::string& strText, int32_t nIndex, const cBattleAICond& cond);

// The items of a fixed label table (up to its closing empty text).
void BuildLabelItems(CTRL_STRINGS* lpItems, const std::string* lpLabels);

// How the record dialogs of the unit pages are run: (dialog) -> its result.
// The editor runs them modal; tests drive them through their own runner.
// Null restores the modal run; the previous runner is returned.
typedef INT_PTR (*DBUNIT_DIALOG_RUNNER)(DLG_CLASS* lpDlg);
DBUNIT_DIALOG_RUNNER SetDbUnitDialogRunner(DBUNIT_DIALOG_RUNNER pfnRunner);

// Runs one record dialog with the installed runner: 1 for OK, else 0.
int RunDbUnitDialogOnce(DLG_CLASS* lpDlg);

// Runs the dialog held in *lplpDlg and deletes it (the variable is emptied
// first, so nothing reaches the object while it goes); none held is the
// out-of-memory notice. 1 for OK, else 0.
template <class DLG>
int RunDbUnitDialog(DLG** lplpDlg)
{
    if (!*lplpDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    const int nResult = RunDbUnitDialogOnce(*lplpDlg);
    DeleteWnd(lplpDlg);
    return nResult;
}

// A right click (WM_CONTEXTMENU) on a page's second list: the row under the
// point becomes current and the list's menu opens there. 1 when the message
// was that list's.
template <class T>
int OnSubListContextMenu(DLG_CLASS* lpPage, CTRL_LIST_CLASS<T>& list, WPARAM wParam, LPARAM lParam)
{
    if (!list.m_hWnd || reinterpret_cast<HWND>(wParam) != list.m_hWnd)
        return 0;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (list.SelectAtPoint(pt)) {
        lpPage->m_ptPopup = pt;
        lpPage->ShowPopupMenu(list.GetPopupMenu());
    }
    return 1;
}

// The controls of a page's second list whose rows are edited in a dialog:
// its insert, edit and delete buttons and the list itself.
struct DB_SUBLIST_IDS
{
    WORD wInsert;
    WORD wEdit;
    WORD wDelete;
    WORD wList;
};

// Runs the dialog fnMake makes (element in, dialog out) on the row under the
// list's cursor, held in *lplpDlg while it runs; the rows are redrawn after
// OK. 1 for OK, 0 for Cancel or the separator row.
template <class DLG, class T, class MAKE>
int EditSubListRow(DLG** lplpDlg, CTRL_LIST_CLASS<T>& list, VECTOR_CLASS<T>& vElems, MAKE&& fnMake)
{
    const int nIndex = list.GetCurDataIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(vElems.size()))
        return 0;
    DeleteWnd(lplpDlg);
    *lplpDlg = fnMake(&vElems.At(nIndex));
    const int nResult = RunDbUnitDialog(lplpDlg);
    if (nResult) {
        list.FillRows();
        list.Redraw();
    }
    return nResult;
}

// The buttons, double click, keys and menu of such a list. fnEdit opens the
// row under the cursor (1 on OK); "挿入" inserts a default row and opens it at
// once, and Cancel takes it out again. 1 when the list changed.
template <class T, class EDIT>
int RunSubListCommand(CTRL_LIST_CLASS<T>& list, const DB_SUBLIST_IDS& ids, WORD wId, WORD wCode, EDIT&& fnEdit)
{
    if (wId == ids.wInsert)
        return list.InsertAndEdit([&](T&) { return fnEdit(); });
    if (wId == ids.wEdit || (wId == ids.wList && wCode == LBN_DBLCLK)) {
        list.m_nLastOp = LIST_OP_EDIT;
        return fnEdit();
    }
    if (wId == ids.wDelete)
        return list.Delete(-1, 0);
    if (wId == ids.wList) {
        if (wCode == LBN_SELCHANGE)
            list.OnSelChange();
        return 0;
    }
    if (list.OnAccelCommand(wId) || list.OnMenuCommand(wId)) {
        list.FillRows();
        return 1;
    }
    return 0;
}
