// The menu and map cursor with its memory stack: one entry per menu level, the newest one current.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"

// One cursor position: the chosen cell (column and row, or list index) and
// where the owner draws the mark. Stored layout: four int32, 16 bytes.
struct CURSOR_ENTRY
{
    int32_t nCellX = 0;
    int32_t nCellY = 0;
    int32_t nDrawX = 0;
    int32_t nDrawY = 0;
};

// The cursor draws nothing; its owner (a map view, a menu) reads the current
// entry and draws the mark itself. Entering a sub-level pushes an entry,
// leaving it pops back to the level below, which finds its own row again.
//
// Invariants: after construction the stack is never empty; m_lpCurrent is
// its last entry and m_lpPrevious the one before (null with one entry). Both
// are renewed whenever the stack changes size, so an entry pointer a caller
// holds is only good until the next push, pop or reset.
class CURSOR_CLASS
{
public:
    CURSOR_CLASS();
    CURSOR_CLASS(const CURSOR_CLASS& other);
    CURSOR_CLASS& operator=(const CURSOR_CLASS& other);

    // The stack becomes one zeroed entry, which is returned.
    CURSOR_ENTRY* ResetMemory();
    // Appends an entry and makes it current: zeroed with mode 0 (and any mode
    // but 1), a copy of the entry that was current with mode 1. Returns it.
    CURSOR_ENTRY* PushMemory(int nMode);
    // With fewer than two entries nothing happens. Otherwise drops the newest
    // entry; the one below becomes current and is zeroed (mode 0), keeps its
    // values (mode 1, and any mode but 0 and 2) or takes the dropped entry's
    // values (mode 2). Returns the entry count afterwards.
    int PopMemory(int nMode);
    // A new level (zeroed) whose cell is (nCellX, nCellY). Returns it.
    CURSOR_ENTRY* PushPos(int nCellX, int nCellY);
    // Drops every level but keeps the current entry's values in the single
    // one left, which is returned.
    CURSOR_ENTRY* ResetKeepCurrent();
    // Entry n counted from the newest (0 = current); past the stack the
    // error-capture log gets a line and the result is null.
    CURSOR_ENTRY* GetMemory(int n);

    // Moves the current entry over a nCols x nRows grid with wrap-around
    // (left wins over right, up over down) and sets its draw position to
    // (x0 + dx * cell x, y0 + dy * cell y). Negative sizes change nothing.
    // A vertical menu of n rows: MoveGrid(keys, x, y, 0, 16, 1, n).
    void MoveGrid(int nKeys, int x0, int y0, int dx, int dy, int nCols, int nRows);
    // Moves the current entry through a list of nTotal rows of which
    // nPageRows show from row *lpTop: up and down step (scrolling at the
    // page edges, no wrap), with bPaging left and right turn a page. The
    // index is cell y of a vertical list, else cell x; the draw position
    // follows the row on screen (x0 + nStep * (index - top)) with the other
    // coordinate nFixed. lpOther, when given, marks a second row of the same
    // list: its draw position is set the same way, -9999 when off the page.
    void MoveList(int nKeys, int bVertical, int* lpTop, int x0, int nStep, int nFixed, int nPageRows, int nTotal,
                  int bPaging, CURSOR_ENTRY* lpOther);

    CURSOR_ENTRY* GetCurrent() const { return m_lpCurrent; }
    // The entry of the enclosing level, or null when there is one level.
    CURSOR_ENTRY* GetPrevious() const { return m_lpPrevious; }
    int GetMemoryCount() const { return static_cast<int>(m_vecMemory.size()); }

private:
    void RenewPointers();
    CURSOR_ENTRY* ResetMemoryTo(const CURSOR_ENTRY& entry);

    CURSOR_ENTRY* m_lpCurrent = nullptr;
    CURSOR_ENTRY* m_lpPrevious = nullptr;
    VECTOR_CLASS<CURSOR_ENTRY> m_vecMemory;
};

// Key bits of the direction word the movements read.
constexpr int CURSOR_KEY_LEFT = 1;
constexpr int CURSOR_KEY_RIGHT = 2;
constexpr int CURSOR_KEY_UP = 4;
constexpr int CURSOR_KEY_DOWN = 8;
// A draw coordinate that hides the mark.
constexpr int32_t CURSOR_HIDDEN = -9999;

// Cell x + 8 x cell y: the entry's index in an eight-column roster grid.
int GridIndexOfEntry(const CURSOR_ENTRY& entry);
// Whether two entries stand on the same cell (draw positions aside).
bool CursorCellEquals(const CURSOR_ENTRY& a, const CURSOR_ENTRY& b);
