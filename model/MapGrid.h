// Cell grids shared by the stage and the world map: row shift and stride, the stored-geometry check, the layer resize and events standing on cells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/Containers.h"
#include "foundation/DataFile.h"
#include "foundation/Serial.h"

// A stored row shift above this would make rows of more than 65536 cells;
// no map is that wide, and a larger shift could overflow the cell index.
constexpr int32_t MAX_ROW_SHIFT = 16;
// Sizes that a resize accepts; the editors offer far less.
constexpr int32_t MIN_GRID_SIDE = 1;
constexpr int32_t MAX_GRID_SIDE = 1024;

// Number of binary digits of n (0 for 0).
inline int32_t CountBinaryDigits(uint32_t n)
{
    int32_t nDigits = 0;
    for (; n != 0; n >>= 1)
        ++nDigits;
    return nDigits;
}

// True when the geometry read from a file can be used as stored: the
// stride is 1 << shift, a row holds the whole width, and the layer holds
// height rows of that stride.
inline bool IsGridGeometryValid(int32_t nWidth, int32_t nHeight, int32_t nPitch, int32_t nShift, size_t nCells)
{
    if (nWidth < MIN_GRID_SIDE || nHeight < MIN_GRID_SIDE || nShift < 0 || nShift > MAX_ROW_SHIFT)
        return false;
    if (nPitch != (int32_t{1} << nShift) || nPitch < nWidth)
        return false;
    return static_cast<uint64_t>(nCells) == static_cast<uint64_t>(nHeight) * static_cast<uint64_t>(nPitch);
}

// Inside a field list being read: a file whose stored geometry cannot be
// used is marked damaged and the read stops there, so that no cell is ever
// addressed through a wrong stride and no shift goes past the stored rule.
template <class T>
void RefuseBadGeometry(cFieldList<T>& f, int32_t nWidth, int32_t nHeight, int32_t nPitch, int32_t nShift,
                       size_t nCells)
{
    if (f.Op() != SERIAL_READ || !f.Result() || IsGridGeometryValid(nWidth, nHeight, nPitch, nShift, nCells))
        return;
    f.File()->MarkDamaged();
    f.Add(0);
}

// Element of cell (x, y) with the stored shift; -1 (a bad index for the
// checked vector) when the sum leaves the int32 range.
inline int32_t GridCellIndex(int32_t x, int32_t y, int32_t nShift)
{
    int64_t n = static_cast<int64_t>(x) + static_cast<int64_t>(y) * (int64_t{1} << (nShift & 31));
    return (n < INT32_MIN || n > INT32_MAX) ? -1 : static_cast<int32_t>(n);
}

// A negative coordinate lies outside as well.
inline bool IsCellOutside(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    return x < 0 || y < 0 || x >= nWidth || y >= nHeight;
}

inline int32_t ClampGridSide(int32_t n)
{
    return n < MIN_GRID_SIDE ? MIN_GRID_SIDE : (n > MAX_GRID_SIDE ? MAX_GRID_SIDE : n);
}

// The size and layout of one cell layer.
struct GRID_GEOMETRY
{
    int32_t nWidth;
    int32_t nHeight;
    int32_t nShift;
};

// Rebuilds the layer for the new geometry: every cell 0, then the cells
// that lie inside both the old and the new size are copied over.
inline void ResizeGridLayer(VECTOR_CLASS<int32_t>& cells, const GRID_GEOMETRY& old, const GRID_GEOMETRY& fresh)
{
    VECTOR_CLASS<int32_t> work(static_cast<size_t>(fresh.nHeight) << fresh.nShift, 0);
    if (!cells.empty()) {
        int32_t nRows = old.nHeight < fresh.nHeight ? old.nHeight : fresh.nHeight;
        int32_t nCols = old.nWidth < fresh.nWidth ? old.nWidth : fresh.nWidth;
        for (int32_t y = 0; y < nRows; ++y)
            for (int32_t x = 0; x < nCols; ++x)
                work.At(GridCellIndex(x, y, fresh.nShift)) = cells.At(GridCellIndex(x, y, old.nShift));
    }
    cells.swap(work);
}

// ---------------------------------------------------------------------------
// Events standing on cells (stage events and world events both keep their
// cell in m_nX, m_nY).
// ---------------------------------------------------------------------------

template <class EV>
EV* FindEventAtCell(VECTOR_CLASS<EV>& events, int32_t x, int32_t y)
{
    for (EV& ev : events)
        if (ev.m_nX == x && ev.m_nY == y)
            return &ev;
    return nullptr;
}

// 1 when any event was removed.
template <class EV>
int RemoveEventsAtCell(VECTOR_CLASS<EV>& events, int32_t x, int32_t y)
{
    size_t nBefore = events.size();
    std::erase_if(events, [x, y](const EV& ev) { return ev.m_nX == x && ev.m_nY == y; });
    return events.size() != nBefore;
}

template <class EV>
void RemoveEventsOutside(VECTOR_CLASS<EV>& events, int32_t nWidth, int32_t nHeight)
{
    std::erase_if(events, [nWidth, nHeight](const EV& ev) { return IsCellOutside(ev.m_nX, ev.m_nY, nWidth, nHeight); });
}

// Puts a copy of the event on the cell in place of whatever stood there, so
// that a cell holds at most one event. The given event takes the cell too,
// unless it is itself one of the events (it may be removed on the way).
template <class EV>
void PlaceEventAtCell(VECTOR_CLASS<EV>& events, EV& ev, int32_t x, int32_t y)
{
    EV placed(ev);
    placed.m_nX = x;
    placed.m_nY = y;
    bool bOwnElement = !events.empty() && &ev >= events.data() && &ev < events.data() + events.size();
    if (!bOwnElement) {
        ev.m_nX = x;
        ev.m_nY = y;
    }
    RemoveEventsAtCell(events, x, y);
    events.push_back(placed);
}
