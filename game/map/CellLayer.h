// Per-cell int32 layers of the map scene that remember the cells their fills wrote, so that clearing costs the cells reached rather than the whole map.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Containers.h"

// A layer is an ordinary checked vector, one int32 per cell index; readers
// use At. The fills write through Set, which notes each cell that leaves 0,
// and Clear then puts back only those cells. A writer that changes cells
// through At or the vector's own calls must call MarkWhole (or Reset), so
// that the next Clear covers the whole layer.
class CELL_LAYER : public VECTOR_CLASS<int32_t>
{
public:
    // nCells cells, all 0.
    void Reset(size_t nCells)
    {
        assign(nCells, 0);
        m_vecTouched.clear();
        m_bWhole = false;
    }
    // Every cell 0 again.
    void Clear()
    {
        if (m_bWhole || m_vecTouched.size() > size() / 8) {
            std::fill(begin(), end(), 0);
        } else {
            for (int32_t nCell : m_vecTouched)
                if (static_cast<size_t>(nCell) < size())
                    (*this)[static_cast<size_t>(nCell)] = 0;
        }
        m_vecTouched.clear();
        m_bWhole = false;
    }
    void Set(int32_t nCell, int32_t nValue)
    {
        int32_t& nOld = At(nCell);
        if (nOld == 0 && nValue != 0 && !m_bWhole)
            m_vecTouched.push_back(nCell);
        nOld = nValue;
    }
    void MarkWhole() { m_bWhole = true; }

    // Calls f(cell) for every cell that may be nonzero: the noted cells (a
    // cell may come more than once), or every cell after a whole-layer write.
    template <class F>
    void ForEachWritten(F f) const
    {
        if (m_bWhole) {
            for (size_t i = 0; i < size(); ++i)
                f(static_cast<int32_t>(i));
        } else {
            for (int32_t nCell : m_vecTouched)
                f(nCell);
        }
    }

private:
    std::vector<int32_t> m_vecTouched;
    bool m_bWhole = false;
};
