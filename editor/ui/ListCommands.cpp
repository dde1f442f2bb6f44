// Record list selection rules, command-id tables, the key mapping of list commands and the refusal beep.
#include "editor/ui/ListCommands.h"

// Holds the window-free rules of a record list: which rows are current and flagged, which commands
// an id or key stands for, and how a refusal sounds. The id tables and the key table share one
// index in LIST_OP order, so position i means the same command in each. LIST_SELECTION is the base
// of the list data class, which places the current row through it and calls Reconcile once rows
// have changed; Reconcile also saves the state that a later call may restore.
const WORD LIST_DEFAULT_ACCEL_IDS[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 40082, 40069, 40083, 40034};
// The 0 stands at LIST_OP_APPEND: this table has no append command, and both lookups below pass
// over it.
const WORD LIST_DEFAULT_MENU_IDS[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 40070, 40081, 40029};

const char LIST_EXTRA_ROW_TEXT[] = "----------------------------------------------------------------";

namespace {

LIST_BEEP_HOOK s_pfnBeepHook = nullptr;

struct LIST_KEY
{
    WPARAM wVirtKey;
    // 0 means that Ctrl is ignored, not that it must be up.
    int bNeedCtrl;
};

// One key per command, in LIST_OP order.
const LIST_KEY s_ListKeys[LIST_COMMAND_COUNT] = {
    {'X', 1}, {'C', 1}, {'V', 1}, {'I', 1}, {'I', 1}, {VK_DELETE, 0}, {VK_DELETE, 0},
};

}  // namespace

LIST_BEEP_HOOK SetListBeepHook(LIST_BEEP_HOOK pfnHook)
{
    LIST_BEEP_HOOK pfnOld = s_pfnBeepHook;
    s_pfnBeepHook = pfnHook;
    return pfnOld;
}

void ListRefuseBeep()
{
    if (s_pfnBeepHook)
        s_pfnBeepHook();
    else
        MessageBeep(MB_OK);
}

int FindListCommand(const WORD* lpIds, WORD wId)
{
    // 0 marks an absent command, so looking it up would otherwise match an empty slot.
    if (!lpIds || !wId)
        return -1;
    for (int i = 0; i < LIST_COMMAND_COUNT; ++i) {
        if (lpIds[i] == wId)
            return i;
    }
    return -1;
}

int GetListKeyCommands(const WORD* lpIds, WPARAM wVirtKey, int bCtrl, WORD* lpOut)
{
    int nOut = 0;
    for (int i = 0; i < LIST_COMMAND_COUNT; ++i) {
        const LIST_KEY& key = s_ListKeys[i];
        if (!lpIds[i] || key.wVirtKey != wVirtKey || (key.bNeedCtrl && !bCtrl))
            continue;
        // Clearing first would wipe a record whose deletion is then refused at the minimum.
        if (i == LIST_OP_CLEAR && lpIds[LIST_OP_DELETE])
            continue;
        lpOut[nOut++] = lpIds[i];
    }
    return nOut;
}

// ---------------------------------------------------------------------------
// LIST_SELECTION
// ---------------------------------------------------------------------------

int LIST_SELECTION::CountSelected(const VECTOR_CLASS<int>& vFlag)
{
    int n = 0;
    for (int nFlag : vFlag) {
        if (nFlag)
            ++n;
    }
    return n;
}

bool LIST_SELECTION::IsFlagged(int nRow) const
{
    return nRow >= 0 && nRow < static_cast<int>(m_vSelFlag.size()) && m_vSelFlag[nRow] != 0;
}

int LIST_SELECTION::FirstFlagged() const
{
    for (int i = 0; i < static_cast<int>(m_vSelFlag.size()); ++i) {
        if (m_vSelFlag[i])
            return i;
    }
    return -1;
}

void LIST_SELECTION::ClearFlags()
{
    m_vSelFlag.Fill(0);
}

void LIST_SELECTION::FitFlags(int nRows)
{
    // A negative count would turn into a huge size in the cast.
    size_t n = nRows > 0 ? static_cast<size_t>(nRows) : 0;
    m_vSelFlag.resize(n, 0);
    m_vSaveSelFlag.resize(n, 0);
}

int LIST_SELECTION::CurIndexIn(int nRows) const
{
    if (nRows <= 0 || m_nCurSel < 0 || m_nCurSel >= nRows)
        return -1;
    // In multi-selection the current row can lose its flag, and then it no longer counts as
    // current.
    if (m_bMultiSel && !IsFlagged(m_nCurSel))
        return -1;
    return m_nCurSel;
}

void LIST_SELECTION::PlaceCurrent(int nRow, int nRows)
{
    m_nCurSel = nRow;
    if (m_nCurSel == -1 && !m_bNoSel)
        m_nCurSel = 0;
    // The unsigned comparison also catches negative rows, since -1 becomes the largest value.
    if (static_cast<uint32_t>(m_nCurSel) >= static_cast<uint32_t>(nRows > 0 ? nRows : 0))
        m_nCurSel = -1;
    if (!m_bMultiSel)
        return;
    // The flags may cover fewer rows than nRows, so the shorter of the two limits the index. With
    // 3 rows and flags, asking for row 5 gives -1 above and then row 2 here. Flags of other rows
    // stay set.
    int nLast = static_cast<int>(m_vSelFlag.size());
    if (nLast > nRows)
        nLast = nRows;
    // A multi-selection keeps a current row whenever there is a row.
    if (m_nCurSel < 0 || m_nCurSel >= nLast)
        m_nCurSel = nLast - 1;
    if (m_nCurSel >= 0)
        m_vSelFlag[m_nCurSel] = 1;
    m_nAnchor = m_nCurSel;
}

void LIST_SELECTION::PlaceOnly(int nRow, int nRows)
{
    // PlaceCurrent only adds a flag, so the old ones must be cleared first.
    if (m_bMultiSel) {
        m_nCurSel = -1;
        m_nAnchor = -1;
        ClearFlags();
    }
    PlaceCurrent(nRow, nRows);
}

void LIST_SELECTION::DropSelection()
{
    if (!m_bNoSel)
        return;
    m_nCurSel = -1;
    if (m_bMultiSel) {
        m_nAnchor = -1;
        ClearFlags();
    }
}

void LIST_SELECTION::Reconcile(int nRows)
{
    if (nRows < 0)
        nRows = 0;
    if (m_bMultiSel) {
        // Must be read before the flags are resized. Shrinking cuts the saved flags too; growing
        // leaves them at their old length, so the size check below rejects them.
        bool bShrunk = static_cast<int>(m_vSelFlag.size()) > nRows;
        if (bShrunk)
            FitFlags(nRows);
        else
            m_vSelFlag.resize(static_cast<size_t>(nRows), 0);
        if (!m_bNoSel && nRows > 0) {
            // If 5 rows shrink to 3 and only row 4 was flagged, no flag survives and row 0 takes
            // over.
            if (bShrunk && !CountSelected(m_vSelFlag) && !m_vSelFlag.empty()) {
                m_vSelFlag[0] = 1;
                m_nCurSel = 0;
            }
            if (!CountSelected(m_vSelFlag)) {
                if (m_vSaveSelFlag.size() == m_vSelFlag.size()) {
                    m_vSelFlag = m_vSaveSelFlag;
                    m_nCurSel = m_nSaveCurSel;
                    // The saved flags can be all 0 as well, so row 0 is the last resort.
                    if (!CountSelected(m_vSelFlag) && !m_vSelFlag.empty()) {
                        m_vSelFlag[0] = 1;
                        m_nCurSel = 0;
                    }
                } else {
                    if (m_vSelFlag.empty())
                        m_vSelFlag.resize(1, 0);
                    m_vSelFlag[0] = 1;
                    m_nCurSel = 0;
                }
                m_nAnchor = m_nCurSel;
            }
        }
        m_vSaveSelFlag = m_vSelFlag;
    } else if (!m_bNoSel) {
        // A saved row 4 with only 3 rows left falls back to row 0. With no rows the index stays 0,
        // and CurIndexIn answers -1 for it.
        if (m_nCurSel == -1)
            m_nCurSel = m_nSaveCurSel == -1 ? 0 : m_nSaveCurSel;
        if (m_nCurSel >= nRows)
            m_nCurSel = 0;
    }
    m_nSaveCurSel = m_nCurSel;
}
