// Record list state without a window: rows, selection, limits, edit buffer, clipboard and the editing commands cut, copy, paste, append, insert, clear, delete and the data count.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/Containers.h"

// Codes of the last editing command (m_nLastOp).
enum LIST_OP
{
    LIST_OP_NONE = -1,
    LIST_OP_CUT = 0,
    LIST_OP_COPY = 1,
    LIST_OP_PASTE = 2,
    LIST_OP_APPEND = 3,
    LIST_OP_INSERT = 4,
    LIST_OP_CLEAR = 5,
    LIST_OP_DELETE = 6,
    LIST_OP_EDIT = 7  // written by owners that open the current element in its editor
};

// The command-id tables hold one id per command, in LIST_OP order from cut to delete; 0 = no such command.
constexpr int LIST_COMMAND_COUNT = 7;
extern const WORD LIST_DEFAULT_ACCEL_IDS[LIST_COMMAND_COUNT];
extern const WORD LIST_DEFAULT_MENU_IDS[LIST_COMMAND_COUNT];

// Text of the row after the last record.
extern const char LIST_EXTRA_ROW_TEXT[];

// A refused command sounds a beep. Tests put a counter in; null restores the
// beep. Returns the previous hook.
typedef void (*LIST_BEEP_HOOK)();
LIST_BEEP_HOOK SetListBeepHook(LIST_BEEP_HOOK pfnHook);
void ListRefuseBeep();

// Index (LIST_OP) of the first table entry equal to wId; -1 when wId is 0 or not in the table.
int FindListCommand(const WORD* lpIds, WORD wId);

// The command ids that a key sends from a list in a modal dialog, in table
// order, into lpOut (room for LIST_COMMAND_COUNT); returns their number.
// Ctrl+X, C, V cut, copy, paste; Ctrl+I append and insert; Delete (with or
// without Ctrl) deletes, and clears only on a list without a delete command,
// so that a record is never wiped before its deletion is refused.
int GetListKeyCommands(const WORD* lpIds, WPARAM wVirtKey, int bCtrl, WORD* lpOut);

// ---------------------------------------------------------------------------
// LIST_SELECTION: current row, anchor and the per-row flags of a list.
// Rows count from the first shown element; the flags are indexed by row.
// ---------------------------------------------------------------------------
class LIST_SELECTION
{
public:
    static int CountSelected(const VECTOR_CLASS<int>& vFlag);

    bool IsFlagged(int nRow) const;
    int FirstFlagged() const;
    void ClearFlags();
    // Both flag vectors to nRows entries (new flags 0).
    void FitFlags(int nRows);
    // The current row when it stands for a row of nRows (and in multi-selection is flagged), else -1.
    int CurIndexIn(int nRows) const;
    // Makes nRow current among nRows rows (-1 only when no current row is allowed).
    void PlaceCurrent(int nRow, int nRows);
    // Only nRow flagged, then PlaceCurrent.
    void PlaceOnly(int nRow, int nRows);
    // No current row, when the list allows it.
    void DropSelection();
    // After the rows were rebuilt for nRows rows: a list that must have a
    // current row gets one back (the one saved last, else row 0); the state is
    // then saved.
    void Reconcile(int nRows);

    int32_t m_nCurSel = -1;
    int32_t m_nAnchor = -1;
    VECTOR_CLASS<int> m_vSelFlag;
    int32_t m_nSaveCurSel = -1;
    VECTOR_CLASS<int> m_vSaveSelFlag;
    int32_t m_bMultiSel = 1;
    int32_t m_bNoSel = 0;
};

// The reset that clear and the emptying of the edit buffer use: a record's
// defaults are those of its default construction. A record type with another
// reset specialises this.
template <class T>
struct LIST_RECORD_RESET
{
    static void Reset(T& rec) { rec = T(); }
};

// Row text of one shown element: (text to fill, data index, element).
template <class T>
using LIST_ROW_TEXT = void (*)(std::string& strText, int32_t nIndex, const T& elem);

// What an owner fills in its constructor and hands to the list's Install.
// Container kind 1 binds a VECTOR_CLASS; kind 0 (a LIST_CLASS) is refused.
template <class T>
struct LIST_SETUP
{
    WORD wId;                     // list box id
    int32_t nKind;
    int32_t bMultiSel;
    VECTOR_CLASS<T>* lpSrcData;   // table copied in by Load and written back by Store; none = edit the data directly
    LIST_CLASS<T>* lpSrcList;     // kind 0 only
    VECTOR_CLASS<T>* lpData;
    LIST_CLASS<T>* lpList;        // kind 0 only
    T* lpEditData;                // the owner's record that receives the current element, or none
    int32_t bNumbering;
    int32_t nMinNum;
    int32_t nMaxNum;
    int32_t nStartIdx;            // leading elements not shown (0 or 1)
    int32_t bExtraRow;
    int32_t bNoSel;
    LIST_ROW_TEXT<T> lpfnRowText;
};

// ---------------------------------------------------------------------------
// LIST_DATA_CLASS<T>: the records a list shows and edits, with every editing
// command. The list control adds the window; here RefreshRows and
// ShowSelection are its hooks. Counts are element counts of the data vector;
// row r shows element r + m_nStartIdx; with m_bExtraRow one more row follows
// the data and stands for the place after the last element.
// ---------------------------------------------------------------------------
template <class T>
class LIST_DATA_CLASS : public LIST_SELECTION
{
public:
    LIST_DATA_CLASS() = default;
    virtual ~LIST_DATA_CLASS() = default;

    // Takes over a setup without any window. Returns 0 for a container kind
    // other than 1 (nothing is bound then).
    int BindData(const LIST_SETUP<T>& setup)
    {
        m_nDataType = setup.nKind;
        m_lpSrcData = nullptr;
        m_lpData = nullptr;
        m_lpWork = nullptr;
        if (setup.nKind == 1) {
            m_lpSrcData = setup.lpSrcData;
            m_lpData = m_lpWork = setup.lpData;
            if (m_lpSrcData && m_lpData && m_lpSrcData != m_lpData)
                TakeSource(m_lpSrcData);
        }
        m_lpEditData = setup.lpEditData;
        m_bMultiSel = setup.bMultiSel;
        m_bNumbering = setup.bNumbering;
        m_nMinNum = setup.nMinNum;
        m_nMaxNum = setup.nMaxNum;
        m_nStartIdx = setup.nStartIdx;
        m_bExtraRow = setup.bExtraRow ? 1 : 0;
        // A list that may shrink to nothing and has no extra row cannot always keep a current row.
        m_bNoSel = (setup.bNoSel || (setup.nMinNum <= 0 && !setup.bExtraRow)) ? 1 : 0;
        m_vSelFlag.clear();
        m_vSaveSelFlag.clear();
        if (m_bMultiSel && m_lpData && RowCount() > 0)
            FitFlags(RowCount());
        m_nCurSel = m_nSaveCurSel = m_nAnchor = -1;
        if (Count() > 0)
            SetCurSel(0, 1);
        return m_lpData ? 1 : 0;
    }

    // The source is read in place until the first command or edit changes
    // the records; the data vector of the setup takes its copy only then.
    // Set before BindData. On a table of large records the copy is most of
    // what showing the list costs, and a list only looked at never needs it.
    void ShareSourceUntilChanged() { m_bShareSource = 1; }
    // The list reads the source itself: nothing was changed since it was taken.
    bool IsSharingSource() const { return m_lpData && m_lpData == m_lpSrcData && m_lpWork != m_lpSrcData; }

    // Rows and indices
    int Count() const { return m_lpData ? static_cast<int>(m_lpData->size()) : 0; }
    int DataRowCount() const { return Count() > m_nStartIdx ? Count() - m_nStartIdx : 0; }
    int RowCount() const { return DataRowCount() + m_bExtraRow; }
    int IsExtraRow(int nRow) const { return m_bExtraRow && nRow == Count() - m_nStartIdx; }
    bool IsDataRow(int nRow) const { return nRow >= 0 && nRow < DataRowCount(); }
    int GetCurIndex() const { return CurIndexIn(RowCount()); }
    int GetCurDataIndex() const
    {
        int nRow = GetCurIndex();
        return IsDataRow(nRow) ? nRow + m_nStartIdx : -1;
    }
    T& RowElement(int nRow) { return m_lpData->At(nRow + m_nStartIdx); }

    // Selection
    void LoadCurrent()
    {
        if (m_lpEditData && IsDataRow(m_nCurSel))
            *m_lpEditData = RowElement(m_nCurSel);
    }
    void SetCurSel(int nRow, int bLoad)
    {
        PlaceCurrent(nRow, RowCount());
        if (bLoad)
            LoadCurrent();
        ShowSelection();
    }
    void SelectOnly(int nRow, int bLoad)
    {
        PlaceOnly(nRow, RowCount());
        if (bLoad)
            LoadCurrent();
        ShowSelection();
    }
    // The neighbouring row becomes the only selected row; nothing when it does not exist.
    void SelectNext(int bLoad) { SelectNeighbour(1, bLoad); }
    void SelectPrev(int bLoad) { SelectNeighbour(-1, bLoad); }
    void ClearSelection()
    {
        DropSelection();
        ShowSelection();
    }

    // The current row as the list now shows it goes into the edit buffer:
    // 1 for a data row; otherwise the buffer gets a blank element and 0.
    int TakeCurrentRow()
    {
        if (IsDataRow(m_nCurSel)) {
            LoadCurrent();
            return 1;
        }
        if (m_lpEditData)
            *m_lpEditData = m_BlankData;
        return 0;
    }

    // The edit buffer back into the current element: 1, or 0 when no data row is current.
    int ApplyCurrent()
    {
        if (!IsDataRow(m_nCurSel))
            return 0;
        if (m_lpEditData) {
            TakeOwnCopy();
            RowElement(m_nCurSel) = *m_lpEditData;
        }
        RefreshRows();
        return 1;
    }

    // Source table to data vector; a current row that no longer shows an
    // element moves to row (count - 1) and is loaded.
    void ReloadFromSource() { ReloadFrom(m_lpSrcData); }
    // The same from another vector (none: the data stays as it is).
    void ReloadFrom(const VECTOR_CLASS<T>* lpSource)
    {
        if (!m_lpData)
            return;
        if (lpSource && lpSource != m_lpData)
            TakeSource(lpSource);
        if (m_lpEditData && static_cast<uint32_t>(GetCurDataIndex()) >= static_cast<uint32_t>(Count())) {
            if (m_bMultiSel)
                SelectOnly(Count() - 1, 1);
            else
                SetCurSel(Count() - 1, 1);
        }
        LoadCurrent();
    }
    void WriteToSource()
    {
        if (m_lpData && m_lpSrcData && m_lpSrcData != m_lpData)
            *m_lpSrcData = *m_lpData;
    }

    // ---- Commands: 1 done, 0 refused or nothing to do ----

    int Copy()
    {
        if (!m_lpData)
            return 0;
        m_nLastOp = LIST_OP_COPY;
        VECTOR_CLASS<T> vSel;
        if (!CollectSelected(vSel)) {
            if (!m_bMultiSel)
                return 0;
        }
        m_vClipData.swap(vSel);
        return 1;
    }

    int Cut()
    {
        if (!Copy() || !Delete(-1, 0))
            return 0;
        m_nLastOp = LIST_OP_CUT;
        return 1;
    }

    // Inserts copies of the source's elements before the current row's
    // element (at the end on the extra row). Refused without a current row
    // and when the list has no room for all of them.
    int Paste(const VECTOR_CLASS<T>* lpSrc)
    {
        if (!m_lpData)
            return 0;
        m_nLastOp = LIST_OP_PASTE;
        int nCur = GetCurIndex();
        if (nCur < 0)
            return Refuse();
        // The copy also makes pasting a list into itself safe.
        VECTOR_CLASS<T> vSrc = lpSrc ? *lpSrc : VECTOR_CLASS<T>();
        int nRoom = m_nMaxNum + m_nStartIdx - Count();
        if (nRoom <= 0 || static_cast<int64_t>(vSrc.size()) > nRoom)
            return Refuse();
        if (!vSrc.empty()) {
            TakeOwnCopy();
            int nAt = nCur + m_nStartIdx;
            if (nAt < Count())
                m_lpData->insert(m_lpData->begin() + nAt, vSrc.begin(), vSrc.end());
            else
                m_lpData->insert(m_lpData->end(), vSrc.begin(), vSrc.end());
            m_nCurSel = nCur;
            if (m_bMultiSel)
                FitFlags(RowCount());
            LoadCurrent();
        }
        RefreshRows();
        return 1;
    }

    int Append()
    {
        if (!m_lpData)
            return 0;
        m_nLastOp = LIST_OP_APPEND;
        if (IsFull())
            return Refuse();
        TakeOwnCopy();
        int nNewRow = DataRowCount();
        m_lpData->push_back(T());
        if (m_bMultiSel)
            FitFlags(RowCount());
        m_nCurSel = nNewRow;
        LoadCurrent();
        SelectOnly(nNewRow, 0);
        RefreshRows();
        return 1;
    }

    int Insert()
    {
        if (!m_lpData)
            return 0;
        m_nLastOp = LIST_OP_INSERT;
        int nCur = GetCurIndex();
        if (nCur < 0)
            nCur = 0;
        if (IsFull())
            return Refuse();
        TakeOwnCopy();
        m_lpData->Insert(nCur + m_nStartIdx, T());
        if (m_bMultiSel)
            FitFlags(RowCount());
        // The new row is current (and flagged, so that a following delete of the current row finds it).
        SetCurSel(nCur, 1);
        RefreshRows();
        return 1;
    }

    // Resets every selected element; never refused.
    int Clear()
    {
        if (!m_lpData)
            return 0;
        m_nLastOp = LIST_OP_CLEAR;
        TakeOwnCopy();
        if (m_bMultiSel) {
            for (int nRow = 0; nRow < static_cast<int>(m_vSelFlag.size()); ++nRow) {
                if (m_vSelFlag[nRow] && IsDataRow(nRow))
                    LIST_RECORD_RESET<T>::Reset(RowElement(nRow));
            }
            if (IsDataRow(m_nCurSel))
                LoadCurrent();
        } else {
            int nCur = GetCurIndex();
            if (IsDataRow(nCur)) {
                LIST_RECORD_RESET<T>::Reset(RowElement(nCur));
                LoadCurrent();
            }
        }
        RefreshRows();
        return 1;
    }

    // Multi-selection: deletes the flagged rows (with bCurOnly only the
    // current one) while more than the minimum is shown. Single selection:
    // deletes nRow (-1: the current row).
    int Delete(int nRow, int bCurOnly)
    {
        if (!m_lpData)
            return 0;
        m_nLastOp = LIST_OP_DELETE;
        return m_bMultiSel ? DeleteFlagged(bCurOnly) : DeleteOne(nRow);
    }

    // Resizes the list to n shown elements (new ones default, surplus cut from the end).
    int SetDataCount(int n)
    {
        if (!m_lpData)
            return 0;
        if (n < m_nMinNum || n > m_nMaxNum)
            return Refuse();
        TakeOwnCopy();
        m_lpData->resize(static_cast<size_t>(m_nStartIdx + n));
        if (m_nCurSel + m_nStartIdx < Count()) {
            LoadCurrent();
        } else {
            m_nCurSel = 0;
            if (m_lpEditData) {
                if (Count() <= m_nStartIdx) {
                    LIST_RECORD_RESET<T>::Reset(*m_lpEditData);
                    m_nCurSel = -1;
                } else {
                    LoadCurrent();
                }
            }
            if (m_bMultiSel) {
                FitFlags(RowCount());
                SelectOnly(m_nCurSel, 0);
            }
        }
        RefreshRows();
        return 1;
    }

    // Copies of the selected elements (not the clipboard): 1 when there were any.
    int GetSelected(VECTOR_CLASS<T>* lpDest)
    {
        if (!lpDest)
            return 0;
        lpDest->clear();
        if (!m_lpData)
            return 0;
        return CollectSelected(*lpDest);
    }

    // Inserts a default element and opens it with fnEdit (called with the
    // new element, answering nonzero when the user confirmed). A cancelled
    // edit removes the element again. 1 when an element was added and
    // confirmed; 0 when the insert was refused or the edit cancelled.
    template <class F>
    int InsertAndEdit(F&& fnEdit)
    {
        if (!Insert())
            return 0;
        m_nLastOp = LIST_OP_INSERT;
        if (!fnEdit(RowElement(m_nCurSel))) {
            Delete(m_nCurSel, 1);
            m_nLastOp = LIST_OP_INSERT;
            return 0;
        }
        SelectNext(1);
        return 1;
    }

    void SetClipboard(const T& elem)
    {
        if (m_nDataType != 1)
            return;
        m_vClipData.assign(1, elem);
    }
    int HasClipboard() const { return m_vClipData.empty() ? 0 : 1; }
    const VECTOR_CLASS<T>& GetClipboard() const { return m_vClipData; }

    // Runs one command by its LIST_OP code (cut to delete); paste takes the own clipboard.
    int RunCommand(int nOp)
    {
        switch (nOp) {
        case LIST_OP_CUT:
            return Cut();
        case LIST_OP_COPY:
            return Copy();
        case LIST_OP_PASTE:
            return Paste(&m_vClipData);
        case LIST_OP_APPEND:
            return Append();
        case LIST_OP_INSERT:
            return Insert();
        case LIST_OP_CLEAR:
            return Clear();
        case LIST_OP_DELETE:
            return Delete(-1, 0);
        }
        return 0;
    }

    // Fields
    int32_t m_nDataType = 1;
    VECTOR_CLASS<T>* m_lpSrcData = nullptr;
    VECTOR_CLASS<T>* m_lpData = nullptr;  // the records shown: the data vector, or the source while shared
    VECTOR_CLASS<T>* m_lpWork = nullptr;  // the setup's data vector
    int32_t m_bShareSource = 0;
    T* m_lpEditData = nullptr;
    VECTOR_CLASS<T> m_vClipData;
    T m_BlankData{};
    int32_t m_bNumbering = 0;
    int32_t m_nMinNum = 0;
    int32_t m_nMaxNum = 0;
    int32_t m_nStartIdx = 0;
    int32_t m_bExtraRow = 0;
    int32_t m_nLastOp = LIST_OP_NONE;

protected:
    // Rebuild the rows and show the selection; without a window only the selection is reconciled.
    virtual void RefreshRows() { Reconcile(RowCount()); }
    // Show the current selection; nothing without a window.
    virtual void ShowSelection() {}

private:
    // The records from lpSource (not the data vector). A list that shares
    // its source takes it in place again and drops its own copy.
    void TakeSource(const VECTOR_CLASS<T>* lpSource)
    {
        if (m_bShareSource && lpSource == m_lpSrcData) {
            VECTOR_CLASS<T>().swap(*m_lpWork);
            m_lpData = m_lpSrcData;
            return;
        }
        m_lpData = m_lpWork;
        *m_lpData = *lpSource;
    }
    // Before the first change of a shared source: the data vector takes its copy.
    void TakeOwnCopy()
    {
        if (!IsSharingSource())
            return;
        *m_lpWork = *m_lpSrcData;
        m_lpData = m_lpWork;
    }

    bool IsFull() const { return Count() >= m_nMaxNum + m_nStartIdx; }
    bool AtMinimum() const { return Count() <= m_nMinNum + m_nStartIdx; }
    int Refuse()
    {
        ListRefuseBeep();
        return 0;
    }

    void SelectNeighbour(int nStep, int bLoad)
    {
        int nRow = m_nCurSel + nStep;
        if (m_nCurSel >= 0 && nRow >= 0 && nRow < RowCount())
            SelectOnly(nRow, bLoad);
    }

    // Multi-selection: the flagged data rows in row order (may be none).
    // Single selection: the current data row; none or the extra row beeps.
    int CollectSelected(VECTOR_CLASS<T>& vDest)
    {
        if (m_bMultiSel) {
            for (int nRow = 0; nRow < static_cast<int>(m_vSelFlag.size()); ++nRow) {
                if (m_vSelFlag[nRow] && IsDataRow(nRow))
                    vDest.push_back(RowElement(nRow));
            }
            return vDest.empty() ? 0 : 1;
        }
        int nCur = GetCurIndex();
        if (!IsDataRow(nCur))
            return Refuse();
        vDest.push_back(RowElement(nCur));
        return 1;
    }

    int DeleteFlagged(int bCurOnly)
    {
        if (AtMinimum())
            return Refuse();
        int nDeleted = 0;
        for (int nRow = 0; nRow < static_cast<int>(m_vSelFlag.size());) {
            bool bVisit = !bCurOnly || nRow == m_nCurSel;
            if (!bVisit || !m_vSelFlag[nRow] || !IsDataRow(nRow)) {
                ++nRow;
                continue;
            }
            if (AtMinimum())
                break;
            TakeOwnCopy();
            if (nRow < m_nCurSel)
                --m_nCurSel;
            m_lpData->Erase(nRow + m_nStartIdx);
            m_vSelFlag.Erase(nRow);
            ++nDeleted;
            if (bCurOnly)
                break;
        }
        if (!nDeleted)
            return Refuse();
        ClearFlags();
        if (m_nCurSel >= 0 && m_nCurSel < static_cast<int>(m_vSelFlag.size()))
            m_vSelFlag[m_nCurSel] = 1;
        if (m_nCurSel + m_nStartIdx < Count()) {
            LoadCurrent();
        } else {
            // The current row is now the extra row: the edit buffer shows nothing.
            if (m_lpEditData)
                LIST_RECORD_RESET<T>::Reset(*m_lpEditData);
            // With an extra row the current row stays on it, so that paste and insert still find a place.
            if (m_nCurSel >= RowCount())
                m_nCurSel = -1;
        }
        RefreshRows();
        return 1;
    }

    int DeleteOne(int nRow)
    {
        if (nRow < 0)
            nRow = GetCurIndex();
        if (!IsDataRow(nRow)) {
            RefreshRows();
            return 1;
        }
        if (AtMinimum())
            return Refuse();
        TakeOwnCopy();
        m_lpData->Erase(nRow + m_nStartIdx);
        m_nCurSel = nRow;
        if (m_nCurSel + m_nStartIdx < Count()) {
            LoadCurrent();
        } else {
            // The last element went: the row above it is current.
            --m_nCurSel;
            if (m_lpEditData) {
                if (Count() <= m_nStartIdx) {
                    LIST_RECORD_RESET<T>::Reset(*m_lpEditData);
                    m_nCurSel = -1;
                } else {
                    LoadCurrent();
                }
            }
        }
        RefreshRows();
        return 1;
    }
};
