// Record list control CTRL_LIST_CLASS: a list box bound to a vector of records, with numbered rows, the extra last row, multi-selection, the edit buffer and the editing commands reached by keys, the popup menu and the owner's buttons.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/ui/Ctrl.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/ListCommands.h"
#include "foundation/Log.h"
#include "foundation/TextUtil.h"

// The question for a new record count: (owner, value in and out, minimum,
// maximum, caption) -> 1 when confirmed. The editor asks with the number
// input dialog; tests put their own answer in. Null restores the dialog.
typedef int (*LIST_COUNT_ASKER)(DLG_CLASS* lpOwner, int* lpnValue, int nMin, int nMax, const char* szCaption);
LIST_COUNT_ASKER SetListCountAsker(LIST_COUNT_ASKER pfnAsker);
int AskListCount(DLG_CLASS* lpOwner, int* lpnValue, int nMin, int nMax);

// Ids of the owners' buttons of a record table: "新規", "ｸﾘｱ" and "ﾃﾞｰﾀ数".
constexpr WORD IDC_LIST_NEW = 1066;
constexpr WORD IDC_LIST_CLEAR = 1067;
constexpr WORD IDC_LIST_COUNT = 11071;

// ---------------------------------------------------------------------------
// CTRL_LISTBOX_CLASS: the window side of a record list that does not depend
// on the element type: subclassing, command ids, popup menu, rows and the
// selection written to and read from the list box.
// ---------------------------------------------------------------------------
class CTRL_LISTBOX_CLASS : public CTRL_CLASS
{
public:
    CTRL_LISTBOX_CLASS();
    // A copy takes the ids but neither the subclassing nor the menu.
    CTRL_LISTBOX_CLASS(const CTRL_LISTBOX_CLASS& other);
    CTRL_LISTBOX_CLASS& operator=(const CTRL_LISTBOX_CLASS& other);
    ~CTRL_LISTBOX_CLASS() override;

    // Seven ids each, in the order cut, copy, paste, append, insert, clear, delete; 0 = none.
    void SetAccelIds(const WORD* lpIds);
    void SetMenuIds(const WORD* lpIds);
    // Loads menu resource wMenuId from the owner's module and keeps its first
    // sub-menu as the popup menu. 1 when the menu was found.
    int SetPopupMenu(WORD wMenuId, const WORD* lpIds);
    // A popup menu that its maker keeps and destroys.
    void SetPopupMenuHandle(HMENU hPopup, const WORD* lpIds);
    HMENU GetPopupMenu() const { return m_hPopupMenu; }
    bool HasFocus() const;

    WORD m_wAccelId[LIST_COMMAND_COUNT];
    WORD m_wMenuId[LIST_COMMAND_COUNT];
    int32_t m_nTopIndex;
    std::string m_strExtraRow;
    HMENU m_hPopupMenu;

protected:
    // Rows keep the element order (LBS_SORT off); the list box is subclassed once.
    void HookListBox();
    void ResetRows();
    void AddRow(const std::string& strText);
    void WriteSelection(const LIST_SELECTION& sel);
    void ReadSelection(LIST_SELECTION& sel, bool bPreferSelected);
    // The row under a right click as the owner sees it, -1 when the click does not count.
    int RowAtPoint(POINT ptScreen);
    // Marks the clicked row: kept inside a multi-selection, else alone.
    void MarkClickedRow(LIST_SELECTION& sel, int nRow);
    void NotifySelChange();
    void SendKeyCommands(WPARAM wVirtKey, int bCtrl);
    void EndRedraw();
    void KeepMarkedRow(const LIST_SELECTION& sel);
    // A refill draws nothing until its last row: every row added to a list
    // that draws updates its scroll bar and repaints, which made filling a
    // few hundred rows take a tenth of a second. A list its dialog froze for
    // a command stays frozen until its Redraw. True when drawing was held.
    bool HoldDrawing();
    void OnFrozen() override;
    void EndFrozen() override;

private:
    void Unhook();
    void FreeMenu();
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HMENU m_hMenuRes;  // the loaded menu resource, or none
    bool m_bFrozen = false;  // drawing is off until the next EndRedraw
};

// ---------------------------------------------------------------------------
// CTRL_LIST_CLASS<T>: the record list control. The owner fills m_Setup (or a
// LIST_SETUP of its own) in its constructor and installs the list in its
// OnInitDialog; its OnCommand passes LBN_SELCHANGE of the list to
// OnSelChange and every command id to OnAccelCommand and OnMenuCommand.
// ---------------------------------------------------------------------------
template <class T>
class CTRL_LIST_CLASS : public CTRL_LISTBOX_CLASS, public LIST_DATA_CLASS<T>
{
    using DATA = LIST_DATA_CLASS<T>;

public:
    // Binds the list box with the setup's id and takes the setup over.
    void Install(DLG_CLASS* lpDlg, const LIST_SETUP<T>& setup)
    {
        Attach(lpDlg, setup.wId);
        if (setup.nKind != 1)
            ECMSP("Listには未対応！！");
        HookListBox();
        m_lpfnRowText = setup.lpfnRowText;
        m_nTopIndex = 0;
        DATA::BindData(setup);
        FillRows();
        Redraw();
    }
    void Bind(DLG_CLASS* lpDlg) { Install(lpDlg, m_Setup); }

    // Rebuilds every row from the data, then the top row and the selection.
    void FillRows()
    {
        if (!m_hWnd || this->m_nDataType != 1 || !this->m_lpData)
            return;
        int nWidth = CountDigits(static_cast<unsigned>(this->DataRowCount()));
        const bool bHeld = HoldDrawing();
        ResetRows();
        std::string strText, strNumber, strRow;
        for (int i = this->m_nStartIdx; i < this->Count(); ++i) {
            strText.clear();
            if (m_lpfnRowText)
                m_lpfnRowText(strText, i, this->m_lpData->At(i));
            if (this->m_bNumbering) {
                IntToText_ZeroPad(strNumber, i - this->m_nStartIdx + 1, nWidth);
                AddRow(FormatString(strRow, "%s %s", strNumber.c_str(), strText.c_str()));
            } else {
                AddRow(strText);
            }
        }
        if (this->m_bExtraRow)
            AddRow(m_strExtraRow);
        WriteSelection(*this);
        if (bHeld)
            EndRedraw();
    }

    // Puts a selection back after a refill and turns drawing on again.
    void Redraw() override
    {
        if (!m_hWnd)
            return;
        this->Reconcile(GetListCount());
        WriteSelection(*this);
        EndRedraw();
    }

    void Load() override
    {
        if (this->m_nDataType != 1 || !this->m_lpData)
            return;
        this->ReloadFromSource();
        FillRows();
    }
    // Takes a new working vector as Load takes the source table.
    void LoadFrom(const VECTOR_CLASS<T>& vSource)
    {
        if (this->m_nDataType != 1 || !this->m_lpData)
            return;
        this->ReloadFrom(&vSource);
        FillRows();
    }
    void Store() override
    {
        if (!IsOwnerLoading())
            this->WriteToSource();
    }
    void OnKillFocus() override { KeepMarkedRow(*this); }
    void OnKeyDown(WPARAM wVirtKey, LPARAM, int bCtrl) override
    {
        // Only the list with the focus: two lists of one dialog must not both send a key's commands.
        if (HasFocus())
            SendKeyCommands(wVirtKey, bCtrl);
    }

    // The owner's LBN_SELCHANGE: 1 when a data row is now current.
    int OnSelChange()
    {
        if (!m_hWnd)
            return 0;
        m_nTopIndex = static_cast<int32_t>(SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0));
        ReadSelection(*this, this->m_lpEditData != nullptr);
        int nResult = this->TakeCurrentRow();
        FillRows();
        return nResult;
    }

    // A command id of the keyboard (or the popup menu): runs the matching
    // command while the list box has the focus; its result, else 0.
    int OnAccelCommand(WORD wId) { return RunById(m_wAccelId, wId); }
    int OnMenuCommand(WORD wId) { return RunById(m_wMenuId, wId); }

    // Right click: the row under the point becomes current and the owner gets
    // LBN_SELCHANGE. 1 when a row was hit (the owner then shows the menu).
    int SelectAtPoint(POINT ptScreen)
    {
        if (this->m_nDataType != 1)
            return 0;
        int nRow = RowAtPoint(ptScreen);
        if (nRow < 0)
            return 0;
        MarkClickedRow(*this, nRow);
        SetFocus(m_hWnd);
        this->LoadCurrent();
        NotifySelChange();
        return 1;
    }

    // Asks for a new number of shown records between the limits and resizes;
    // 1 when the count changed.
    int AskDataCount()
    {
        int n = this->DataRowCount();
        if (!AskListCount(m_lpOwner, &n, this->m_nMinNum, this->m_nMaxNum))
            return 0;
        return this->SetDataCount(n);
    }

    LIST_ROW_TEXT<T> m_lpfnRowText = nullptr;
    LIST_SETUP<T> m_Setup{};

protected:
    void RefreshRows() override
    {
        FillRows();
        Redraw();
    }
    void ShowSelection() override { WriteSelection(*this); }

private:
    int RunById(const WORD* lpIds, WORD wId)
    {
        if (!wId || !HasFocus())
            return 0;
        int nOp = FindListCommand(lpIds, wId);
        return nOp < 0 ? 0 : this->RunCommand(nOp);
    }
};

// ---------------------------------------------------------------------------
// Lookup of a numeric edit by id among a dialog's edits of one value type
// (FindEditControlById<unsigned char>(vEdits, id)); a missing id is reported
// and ends the editor as with every bound control.
// ---------------------------------------------------------------------------
template <class T>
CTRL_EDITVAL_CLASS<T>* FindEditControlById(VECTOR_CLASS<CTRL_EDITVAL_CLASS<T>>& vCtrl, WORD wId)
{
    return FindCtrlById(vCtrl, wId);
}

template <class T>
void EnableEditControlById(VECTOR_CLASS<CTRL_EDITVAL_CLASS<T>>& vCtrl, WORD wId, int bEnable)
{
    EnableCtrlById(vCtrl, wId, bEnable);
}
