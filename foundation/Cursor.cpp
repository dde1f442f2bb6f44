// The menu and map cursor with its memory stack: one entry per menu level, the newest one current.
#include "foundation/Cursor.h"

CURSOR_CLASS::CURSOR_CLASS()
{
    ResetMemory();
}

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
    m_vecMemory.assign(1, CURSOR_ENTRY{});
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
    if (m_vecMemory.size() < 2)
        return GetMemoryCount();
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
