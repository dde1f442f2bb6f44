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

    CURSOR_ENTRY* GetCurrent() const { return m_lpCurrent; }
    // The entry of the enclosing level, or null when there is one level.
    CURSOR_ENTRY* GetPrevious() const { return m_lpPrevious; }
    int GetMemoryCount() const { return static_cast<int>(m_vecMemory.size()); }

private:
    void RenewPointers();

    CURSOR_ENTRY* m_lpCurrent = nullptr;
    CURSOR_ENTRY* m_lpPrevious = nullptr;
    VECTOR_CLASS<CURSOR_ENTRY> m_vecMemory;
};
