// The page frame of the database sheet: the base of every page, and the record page with its working copy, edit record, record list and bound controls.
#pragma once

#include <windows.h>
#include <prsht.h>
#include <windowsx.h>

#include <cstdint>
#include <string>

#include "editor/ui/Ctrl.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "foundation/DataFile.h"

class WND_LIST_CLASS;


// Resources every record page shares: the list's keys and its right-click menu.
constexpr WORD IDA_DBPAGE_LIST = 132;
constexpr WORD IDM_DBPAGE_LIST = 170;
// The record list's commands: keys of table 132 and items of menu 170.
extern const WORD DBPAGE_LIST_ACCEL_IDS[LIST_COMMAND_COUNT];
extern const WORD DBPAGE_LIST_MENU_IDS[LIST_COMMAND_COUNT];

// Rows of every list on a page, in pixels: the right click finds its row by it.
constexpr int DBPAGE_LIST_ROW_HEIGHT = 12;

// The built-in picture every page template carries; pages hide it.
constexpr WORD IDC_DBPAGE_BUILTIN_PICTURE = 1075;

// The number dialog a page asks with: (owner, anchor, value in and out,
// minimum, maximum, caption) -> 1 on OK. Tests put their own answer in.
typedef int (*DBPAGE_NUMBER_ASKER)(DLG_CLASS* lpOwner, WND_CLASS* lpAnchor, int* lpValue, int nMin, int nMax,
                                   const char* szCaption);
// The askers' default: the number dialog owned by lpOwner, at the anchor.
int AskDbPageNumber(DLG_CLASS* lpOwner, WND_CLASS* lpAnchor, int* lpValue, int nMin, int nMax, const char* szCaption);
// Puts pfnAsker into rSlot (null: the default back); returns the one it replaced.
DBPAGE_NUMBER_ASKER ReplaceNumberAsker(DBPAGE_NUMBER_ASKER& rSlot, DBPAGE_NUMBER_ASKER pfnAsker);

// ---------------------------------------------------------------------------
// DLG_DBPAGE: one page of the database sheet. The sheet commits every page at
// Apply and then marks it for a reload from the tables.
// ---------------------------------------------------------------------------
class DLG_DBPAGE : public DLG_CLASS
{
public:
    // A property page (kind 2) under the stage editor; layout as every page.
    DLG_DBPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);

    // Apply: the page's edits into the tables. A page whose window was never
    // made writes nothing.
    virtual void CommitPage() = 0;
    // Into the tables, what the page's commit would store had the author
    // changed nothing (a page that was never shown stores nothing): Cancel
    // weighs what Apply would write against what it would write without an
    // edit, so that what the page does by itself asks no question.
    virtual void CommitUnedited() {}
    // 0 when the page's commit is certain to leave its table as it is: a
    // page never shown. Shown, a page is taken to have changed its table.
    virtual int MayChangeItsTable() { return HasWindow(); }
    // Cancel's check of the page alone, without touching the tables: 1 when
    // its commit would write other bytes than its unedited commit, 0 when
    // the same, -1 when the page cannot tell (the sheet then weighs its table).
    virtual int CommitWouldChangeBytes() { return -1; }
    // PSN_SETACTIVE (and once from OnInitDialog): the edit record from the
    // working copy, and after an Apply the reload from the tables.
    virtual void OnSetActive() {}

    void MarkReload() { m_bReload = 1; }
    int HasWindow() const { return m_hWnd && IsWindow(m_hWnd); }

    int32_t m_bReload = 0;       // set by the sheet's Apply
    int32_t m_bInitialised = 0;  // set as the last step of OnInitDialog

protected:
    // The message steps after DlgProc that every page shares: PSN_SETACTIVE
    // runs OnSetActive; every WM_NOTIFY answers TRUE with a message result
    // of 0 (nothing refused). -1 for any other message.
    INT_PTR OnPageNotify(HWND hWnd, UINT uMsg, LPARAM lParam);
    // PSM_CHANGED to the sheet: enables its Apply button.
    void SendChanged();
    void HideBuiltInPicture();
    // Installs a list of the page and registers it, its rows 12 pixels high
    // whatever the font makes of them.
    template <class T>
    void InstallList(CTRL_LIST_CLASS<T>& list)
    {
        list.Install(this, list.m_Setup);
        SetListRowHeight(list.m_hWnd);
        AddCtrl(&list);
    }
    static void SetListRowHeight(HWND hList);
    // Stores every bound control but the lists into its field.
    void StoreAllButLists();
};

// ---------------------------------------------------------------------------
// DLG_DBRECORDPAGE<T>: a page over one table of records. The derived page
// fills the control vectors in its constructor (after TakeWorkingCopy), and
// in OnInitDialog calls InstallFrame, its own attaching, then FinishInit.
// ---------------------------------------------------------------------------
template <class T>
class DLG_DBRECORDPAGE : public DLG_DBPAGE
{
public:
    // lpTable: the global table; pnIndexField: the record's own index field,
    // which the commit sets to the record's position (none: no renumbering).
    DLG_DBRECORDPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, VECTOR_CLASS<T>* lpTable,
                     int32_t T::*pnIndexField)
        : DLG_DBPAGE(wTemplateId, lpParent, lpWndList), m_lpTable(lpTable), m_pnIndexField(pnIndexField)
    {
    }

    // The list's set-up: numbered, multi-selection, a separator row, bound
    // to the global table through the working copy and the edit record.
    void SetupList(WORD wListId, int nStart, int nMin, int nMax, LIST_ROW_TEXT<T> pfnRowText)
    {
        m_List.m_Setup = {wListId, 1, 1, m_lpTable, nullptr, &m_vecWork, nullptr, &m_EditData, 1, nMin, nMax,
                          nStart, 1, 0, pfnRowText};
    }
    // The record list copies the table into the working copy when it is
    // installed with the page's window, so nothing is copied here: a copy
    // made with the page would be replaced at its first showing, and a page
    // never shown neither reads its working copy nor writes it back. On a
    // large project the copies of the unit tables alone made opening the
    // sheet take several times as long.
    void TakeWorkingCopy() {}
    // The record list reads the table itself until the author's first
    // change, and only then takes the working copy (a page of large unit
    // records was otherwise slowest to show by far: a copy of the whole
    // table before anything could be seen). Called in the constructor.
    void ShareTableUntilChanged() { m_List.ShareSourceUntilChanged(); }

    // The records the page shows: the working copy, or the table while the
    // list still shares it.
    VECTOR_CLASS<T>& Records() { return m_List.m_lpData ? *m_List.m_lpData : m_vecWork; }

    void CommitPage() override
    {
        // The list writes the table only from a page that was shown; while
        // it shares the table, the table is what it would write back.
        if (!HasWindow()) {
            NumberRecords(m_vecWork);
            return;
        }
        NumberRecords(Records());
        m_List.Store();
    }
    // A page that still shares its table changed nothing in it: its commit
    // only numbers the records, which may already be numbered.
    int MayChangeItsTable() override
    {
        if (!HasWindow())
            return 0;
        return !m_List.IsSharingSource() || !IsNumbered(*m_lpTable);
    }
    // The commit stores the working copy, numbered, where the unedited
    // commit numbers the table: record by record, the first that differs
    // settles it (an edit is seldom far from the record shown).
    int CommitWouldChangeBytes() override
    {
        if (!HasWindow() || m_List.IsOwnerLoading() || m_List.m_lpData != &m_vecWork || m_List.m_lpSrcData != m_lpTable)
            return -1;
        if (m_vecWork.size() != m_lpTable->size())
            return 1;
        for (int i = 0; i < static_cast<int>(m_vecWork.size()); ++i) {
            if (NumberedBytes(m_vecWork[i], i) != NumberedBytes((*m_lpTable)[i], i))
                return 1;
        }
        return 0;
    }
    // Unedited, the working copy is the table: the commit numbers it.
    void CommitUnedited() override
    {
        if (HasWindow())
            NumberRecords(*m_lpTable);
    }

    void OnSetActive() override
    {
        int nIndex = m_List.GetCurDataIndex();
        if (nIndex < 0)
            nIndex = m_List.m_nStartIdx;
        if (nIndex < static_cast<int>(Records().size()))
            m_EditData = Records().At(nIndex);
        if (m_bReload) {
            Refresh(0);
            m_bReload = 0;
            OnReloaded();
        }
    }

    int GetCurDataIndex() const { return m_List.GetCurDataIndex(); }

    // The number dialog (0 to 999) on the current row of a percentage list
    // of the edit record; on OK the row's value, the rows and the working
    // copy follow. 1 on OK.
    int EditRateRow(CTRL_LIST_CLASS<int32_t>& list, VECTOR_CLASS<int32_t>& vecRate, DBPAGE_NUMBER_ASKER pfnAsker,
                    const char* szCaption)
    {
        const int nIndex = list.GetCurDataIndex();
        if (nIndex < 0 || nIndex >= static_cast<int>(vecRate.size()))
            return 0;
        int nRate = vecRate.At(nIndex);
        if (!pfnAsker(this, this, &nRate, 0, 999, szCaption))
            return 0;
        vecRate.At(nIndex) = nRate;
        list.FillRows();
        m_List.ApplyCurrent();
        return 1;
    }

    VECTOR_CLASS<T>* m_lpTable;
    int32_t T::*m_pnIndexField;
    VECTOR_CLASS<T> m_vecWork;   // the working copy
    T m_EditData;                // the record the controls show
    CTRL_LIST_CLASS<T> m_List;   // the record list
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;

protected:
    // After the reload that follows an Apply: item lists from other tables.
    virtual void OnReloaded() {}

    // The bytes a record is written with at position nIndex.
    std::string NumberedBytes(const T& record, int nIndex) const
    {
        cDataFile file;
        file.OpenMemoryWrite(nDataVersion, false);
        if (m_pnIndexField && record.*m_pnIndexField != nIndex) {
            T numbered = record;
            numbered.*m_pnIndexField = nIndex;
            serial_detail::SaveNested(numbered, &file);
        } else {
            serial_detail::SaveNested(const_cast<T&>(record), &file);
        }
        return file.MemoryBytes();
    }
    int IsNumbered(const VECTOR_CLASS<T>& vRecords) const
    {
        if (!m_pnIndexField)
            return 1;
        for (int i = 0; i < static_cast<int>(vRecords.size()); ++i) {
            if (vRecords[i].*m_pnIndexField != i)
                return 0;
        }
        return 1;
    }
    // Each record's index field := its position (pages without one: nothing).
    void NumberRecords(VECTOR_CLASS<T>& vRecords) const
    {
        if (!m_pnIndexField)
            return;
        for (int i = 0; i < static_cast<int>(vRecords.size()); ++i)
            vRecords[i].*m_pnIndexField = i;
    }

    // OnInitDialog, first steps: the base, the hidden picture, the record
    // list with its keys and menu.
    void InstallFrame(WPARAM wParam, LPARAM lParam)
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        HideBuiltInPicture();
        InstallList(m_List);
        AddAccelerators(m_List.m_hWnd, IDA_DBPAGE_LIST);
        m_List.SetAccelIds(DBPAGE_LIST_ACCEL_IDS);
        m_List.SetPopupMenu(IDM_DBPAGE_LIST, DBPAGE_LIST_MENU_IDS);
        m_List.SetMenuIds(DBPAGE_LIST_MENU_IDS);
    }
    // The frame's control kinds, in their order.
    void AttachFrameCtrls()
    {
        AttachCtrls(m_vEditVal);
        AttachCtrls(m_vEditStr);
        AttachCtrls(m_vCheck);
        AttachCtrls(m_vCombo);
        AttachCtrls(m_vPicture);
        AttachCtrls(m_vButton);
    }
    // OnInitDialog, last steps.
    void FinishInit()
    {
        OnSetActive();
        m_List.SetCurSel(0, 1);
        LoadAllAfterInstall();
        m_bInitialised = 1;
    }
    // OnInitDialog's loading of every control. The record list's install
    // has just taken the table into the working copy and filled the rows
    // from it; the list's reload would take and fill the same again (on a
    // large table, more than all the rest of the page), so it only gives the
    // current record to the edit record, as that reload would.
    void LoadAllAfterInstall()
    {
        m_List.LoadCurrent();
        LoadAllExcept(&m_List);
    }

    // The record list's own commands (new, clear, count, selection, keys and
    // menu). 1 when one of them changed the records or the current one: the
    // caller then reloads every control but the list.
    int RunListCommand(WORD wId, WORD wCode)
    {
        int bRan = 0;
        if (wId == IDC_LIST_NEW)
            bRan = m_List.Append();
        else if (wId == IDC_LIST_CLEAR)
            bRan = m_List.Clear();
        else if (wId == IDC_LIST_COUNT)
            bRan = m_List.AskDataCount();
        else if (wId == m_List.m_wId && wCode == LBN_SELCHANGE)
            bRan = (m_List.OnSelChange(), 1);
        if (m_List.OnAccelCommand(wId) || m_List.OnMenuCommand(wId))
            bRan = 1;
        return bRan;
    }
    // A value change of a bound control: every control but the lists into
    // the edit record, the edit record into the working copy.
    int StoreChange(WPARAM wParam)
    {
        if (!m_bInitialised || !FindChangedCtrl(wParam))
            return 0;
        StoreAllButLists();
        m_List.ApplyCurrent();
        return 1;
    }
    // The message steps every record page takes after DlgProc (nResult) and
    // its own: a right click on the record list opens the list's menu, the
    // window's end clears m_bInitialised, the sheet's notices go to
    // OnPageNotify; any other message answers whether DlgProc handled it.
    INT_PTR OnRecordPageMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, INT_PTR nResult)
    {
        switch (uMsg) {
        case WM_CONTEXTMENU:
            if (OnListContextMenu(wParam, lParam))
                return TRUE;
            break;
        case WM_DESTROY:
            m_bInitialised = 0;
            return TRUE;
        case WM_NOTIFY:
            return OnPageNotify(hWnd, uMsg, lParam);
        }
        return nResult != 0;
    }
    // A right click on the record list (its WM_CONTEXTMENU): the row under
    // the point becomes current and the list's menu opens there. 1 when the
    // message was the list's.
    int OnListContextMenu(WPARAM wParam, LPARAM lParam)
    {
        if (reinterpret_cast<HWND>(wParam) != m_List.m_hWnd || !m_List.m_hWnd)
            return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (m_List.SelectAtPoint(pt)) {
            m_ptPopup = pt;
            ShowPopupMenu(m_List.GetPopupMenu());
        }
        return 1;
    }
};
