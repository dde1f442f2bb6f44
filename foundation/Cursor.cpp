// The menu and map cursor with its memory stack: one entry per menu level, the newest one current.
#include "foundation/Cursor.h"

#include <algorithm>

#include "foundation/Log.h"

// The cursor state is a vector of entries plus two raw pointers into it, so each change to the
// vector's size is followed by RenewPointers. Starting with one zeroed entry gives the movements a
// current entry to work on, as they use m_lpCurrent without a null check.
CURSOR_CLASS::CURSOR_CLASS()
{
    ResetMemory();
}

// Only the entries are copied; the other cursor's pointers name elements of its own vector, so
// this one derives its own.
CURSOR_CLASS::CURSOR_CLASS(const CURSOR_CLASS& other) : m_vecMemory(other.m_vecMemory)
{
    RenewPointers();
}

CURSOR_CLASS& CURSOR_CLASS::operator=(const CURSOR_CLASS& other)
{
    if (this != &other) {
        m_vecMemory = other.m_vecMemory;
        RenewPointers();
    }
    return *this;
}

CURSOR_ENTRY* CURSOR_CLASS::ResetMemory()
{
    return ResetMemoryTo(CURSOR_ENTRY{});
}

CURSOR_ENTRY* CURSOR_CLASS::ResetMemoryTo(const CURSOR_ENTRY& entry)
{
    m_vecMemory.assign(1, entry);
    RenewPointers();
    return m_lpCurrent;
}

CURSOR_ENTRY* CURSOR_CLASS::PushMemory(int nMode)
{
    // Copied before the append: growing the vector may move every entry.
    const CURSOR_ENTRY below = m_vecMemory.empty() ? CURSOR_ENTRY{} : m_vecMemory.back();
    m_vecMemory.push_back(nMode == 1 ? below : CURSOR_ENTRY{});
    RenewPointers();
    return m_lpCurrent;
}

int CURSOR_CLASS::PopMemory(int nMode)
{
    // The last entry is never popped, which keeps m_lpCurrent non-null.
    if (m_vecMemory.size() < 2)
        return GetMemoryCount();
    // Mode 2 hands these values to the level below, so they are saved before pop_back destroys
    // them.
    const CURSOR_ENTRY removed = m_vecMemory.back();
    m_vecMemory.pop_back();
    RenewPointers();
    if (nMode == 0)
        *m_lpCurrent = CURSOR_ENTRY{};
    else if (nMode == 2)
        *m_lpCurrent = removed;
    return GetMemoryCount();
}

void CURSOR_CLASS::RenewPointers()
{
    const int32_t nCount = GetMemoryCount();
    m_lpCurrent = nCount > 0 ? &m_vecMemory.At(nCount - 1) : nullptr;
    m_lpPrevious = nCount > 1 ? &m_vecMemory.At(nCount - 2) : nullptr;
}

CURSOR_ENTRY* CURSOR_CLASS::PushPos(int nCellX, int nCellY)
{
    CURSOR_ENTRY* lpEntry = PushMemory(0);
    lpEntry->nCellX = nCellX;
    lpEntry->nCellY = nCellY;
    return lpEntry;
}

CURSOR_ENTRY* CURSOR_CLASS::ResetKeepCurrent()
{
    // Copied first: the reset frees the entry the pointer names.
    const CURSOR_ENTRY kept = m_lpCurrent ? *m_lpCurrent : CURSOR_ENTRY{};
    return ResetMemoryTo(kept);
}

CURSOR_ENTRY* CURSOR_CLASS::GetMemory(int n)
{
    // n counts back from the newest: with three entries, n = 0 reads index 2 and n = 2 reads index
    // 0.
    const int nCount = GetMemoryCount();
    if (n < 0 || n >= nCount) {
        ECSP("CURSOR_CLASS::GetMemory Err %d", n);
        return nullptr;
    }
    return &m_vecMemory.At(nCount - 1 - n);
}

void CURSOR_CLASS::MoveGrid(int nKeys, int x0, int y0, int dx, int dy, int nCols, int nRows)
{
    if (nCols < 0 || nRows < 0)
        return;
    CURSOR_ENTRY& e = *m_lpCurrent;
    if (nKeys & CURSOR_KEY_LEFT)
        --e.nCellX;
    else if (nKeys & CURSOR_KEY_RIGHT)
        ++e.nCellX;
    if (nKeys & CURSOR_KEY_UP)
        --e.nCellY;
    else if (nKeys & CURSOR_KEY_DOWN)
        ++e.nCellY;
    // Wraps by snapping, not by remainder: with 3 rows, down from 2 gives 3 and then 0, up from 0
    // gives -1 and then 2.
    if (e.nCellY < 0)
        e.nCellY = nRows - 1;
    else if (e.nCellY >= nRows)
        e.nCellY = 0;
    if (e.nCellX < 0)
        e.nCellX = nCols - 1;
    else if (e.nCellX >= nCols)
        e.nCellX = 0;
    // Runs without a key too, so a call with nKeys 0 just refreshes the draw position.
    e.nDrawX = x0 + dx * e.nCellX;
    e.nDrawY = y0 + dy * e.nCellY;
}

namespace {

// The index a list movement changes, and the coordinates it draws.
int32_t& ListIndex(CURSOR_ENTRY& e, int bVertical)
{
    return bVertical ? e.nCellY : e.nCellX;
}

void PlaceListMark(CURSOR_ENTRY& e, int bVertical, int32_t nMoving, int32_t nFixed)
{
    (bVertical ? e.nDrawY : e.nDrawX) = nMoving;
    (bVertical ? e.nDrawX : e.nDrawY) = nFixed;
}

} // namespace

void CURSOR_CLASS::MoveList(int nKeys, int bVertical, int* lpTop, int x0, int nStep, int nFixed, int nPageRows,
                            int nTotal, int bPaging, CURSOR_ENTRY* lpOther)
{
    // A reference into the current entry: each change below is stored at once.
    int32_t& idx = ListIndex(*m_lpCurrent, bVertical);
    int top = *lpTop;
    // Only up and down step, also in a horizontal list.
    if (nKeys & CURSOR_KEY_UP) {
        if (idx - top <= 0)
            --top;
        --idx;
    } else if (nKeys & CURSOR_KEY_DOWN) {
        // On the last visible row the page scrolls along: with 5 page rows, top 0 and index 4
        // become 1 and 5, and the mark stays on screen row 4.
        if (idx - top >= nPageRows - 1)
            ++top;
        ++idx;
    }
    // Negative when the list is shorter than a page, hence the max with 0 where top is limited.
    const int nLastTop = nTotal - nPageRows;
    if (bPaging) {
        if (nKeys & CURSOR_KEY_RIGHT) {
            if (top == nLastTop) {
                idx = nTotal - 1;
            } else {
                // Index and top move together, so one row of the old page stays in view. An
                // overshoot is cut below: with 20 rows, 5 per page, top 14 and index 16 become 18
                // and 20, then 15 and 19.
                top += nPageRows - 1;
                idx += nPageRows - 1;
            }
        } else if (nKeys & CURSOR_KEY_LEFT) {
            if (top != 0) {
                top -= nPageRows - 1;
                idx -= nPageRows - 1;
            } else {
                idx = 0;
            }
        }
    }
    // The upper limit comes first, so an empty list gives -1 here and then ends at 0.
    if (idx > nTotal - 1)
        idx = nTotal - 1;
    if (idx < 0)
        idx = 0;
    if (top < 0)
        top = 0;
    else if (top > std::max(nLastTop, 0))
        top = std::max(nLastTop, 0);
    PlaceListMark(*m_lpCurrent, bVertical, x0 + nStep * (idx - top), nFixed);
    if (lpOther) {
        // The other entry's index is only read; just its mark follows the scrolled page.
        const int32_t nOther = ListIndex(*lpOther, bVertical);
        const bool bShown = nOther >= top && nOther < top + nPageRows;
        PlaceListMark(*lpOther, bVertical, bShown ? x0 + nStep * (nOther - top) : CURSOR_HIDDEN, nFixed);
    }
    *lpTop = top;
}

int GridIndexOfEntry(const CURSOR_ENTRY& entry)
{
    // Cell (3, 2) gives 19. The index is unique only for columns 0..7, as (8, 0) and (0, 1) both
    // give 8.
    return entry.nCellX + 8 * entry.nCellY;
}

bool CursorCellEquals(const CURSOR_ENTRY& a, const CURSOR_ENTRY& b)
{
    return a.nCellX == b.nCellX && a.nCellY == b.nCellY;
}
