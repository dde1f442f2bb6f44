// Checked vector and list templates: a bad index is logged, ends the program in an orderly way and still yields an element.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

// ---------------------------------------------------------------------------
// Program end on a broken invariant
//
// Each program names its main window at start-up:
//   editor: SetEndWindow(hViewMain, 1)  - a bad index destroys the window
//   game:   SetEndWindow(hMainWnd, 0)   - a bad index posts WM_CLOSE
// and clears it (SetEndWindow(NULL, 0)) when that window is destroyed.
// With no window set (tests, start-up) a bad index is only logged.
//
// Code that the editor shares with the game (music slot tables, MIDI play
// lists, database property sheets, the animation stepper) must not tear the
// editor down without its end confirmation: it opens a POSTCLOSE_SCOPE around
// its work, and every bad index on that thread inside the scope posts WM_CLOSE
// instead of destroying the window:
//
//   void cBgmManager::PlaySlot(int n) { POSTCLOSE_SCOPE scope; ... m_vSlot.At(n) ... }
//
// A failure on a thread other than the window's always posts WM_CLOSE, since
// only the owning thread can destroy a window.
// ---------------------------------------------------------------------------

void SetEndWindow(HWND hWnd, int bDestroy);
HWND GetEndWindow();

// Starts the orderly end described above (nothing when no window is set).
void RequestProgramEnd();

// While one exists on a thread, bad indices on that thread post WM_CLOSE.
class POSTCLOSE_SCOPE
{
public:
    POSTCLOSE_SCOPE();
    ~POSTCLOSE_SCOPE();
    POSTCLOSE_SCOPE(const POSTCLOSE_SCOPE&) = delete;
    POSTCLOSE_SCOPE& operator=(const POSTCLOSE_SCOPE&) = delete;
};

// True while a POSTCLOSE_SCOPE is open on the calling thread.
bool IsPostCloseScope();

// Failure path of At: writes "err V[...]" / "err L[...]" (cKind 'V' or 'L')
// to both logs and requests the program end.
void ReportBadIndex(char cKind, int32_t nIndex, size_t nCount, size_t nElemSize);

// The one element per type that failed accesses hand out when the container
// has nothing to give. Created on first use, never reset, so a value written
// into it is seen by the next failed access of that type.
template <class T>
T& FallbackElement()
{
    static T fallback{};
    return fallback;
}

// ---------------------------------------------------------------------------
// VECTOR_CLASS<T>: std::vector with checked access and index/pointer editing.
// ---------------------------------------------------------------------------
template <class T>
class VECTOR_CLASS : public std::vector<T>
{
    using base = std::vector<T>;

public:
    using base::base;

    // Checked access; a bad index returns element 0 (or the type's fallback
    // element when the vector is empty) after the failure path has run.
    T& At(int32_t nIndex)
    {
        if (nIndex >= 0 && static_cast<size_t>(nIndex) < this->size())
            return (*this)[static_cast<size_t>(nIndex)];
        return BadAt(nIndex);
    }
    const T& At(int32_t nIndex) const
    {
        return const_cast<VECTOR_CLASS*>(this)->At(nIndex);
    }

    // Every element := value.
    void Fill(T value)
    {
        for (int32_t i = 0; static_cast<size_t>(i) < this->size(); ++i)
            At(i) = value;
    }

    // Inserts before the element at nIndex; an index that names no element appends.
    void Insert(int32_t nIndex, const T& elem)
    {
        if (static_cast<uint32_t>(nIndex) < this->size())
            InsertBeforePtr(&At(nIndex), elem);
        else
            this->push_back(elem);
    }

    // Removes the element at nIndex: 1, or 0 when the index names no element.
    int Erase(int32_t nIndex)
    {
        if (static_cast<uint32_t>(nIndex) >= this->size())
            return 0;
        return ErasePtr(&At(nIndex));
    }

    // Removes the element that lies at pElem: 1, or 0 when none lies there.
    int ErasePtr(const T* pElem)
    {
        for (auto it = this->begin(); it != this->end(); ++it) {
            if (&*it == pElem) {
                this->erase(it);
                return 1;
            }
        }
        return 0;
    }

    // Inserts elem before the element that lies at pElem: 1, or 0 when none lies there.
    int InsertBeforePtr(const T* pElem, const T& elem)
    {
        for (auto it = this->begin(); it != this->end(); ++it) {
            if (&*it == pElem) {
                this->insert(it, elem);
                return 1;
            }
        }
        return 0;
    }

    // Opens a slot after nPos in a fixed-length list: elements from nPos + 1
    // on move up by one, the last one falls off, the count stays.
    void ShiftUpFrom(int32_t nPos)
    {
        for (int32_t i = static_cast<int32_t>(this->size()) - 1; i > nPos; --i)
            At(i) = At(i - 1);
    }

private:
    // Kept out of line so that every inlined At stays two comparisons.
    [[gnu::noinline, gnu::cold]] T& BadAt(int32_t nIndex)
    {
        ReportBadIndex('V', nIndex, this->size(), sizeof(T));
        if (this->empty())
            return FallbackElement<T>();
        return this->front();
    }
};

// ---------------------------------------------------------------------------
// LIST_CLASS<T>: std::list with checked indexed access.
// ---------------------------------------------------------------------------
template <class T>
class LIST_CLASS : public std::list<T>
{
    using base = std::list<T>;

public:
    using base::base;

    // Checked access by walking from the first element; a bad index returns
    // the type's fallback element after the failure path has run.
    T& At(int32_t nIndex)
    {
        if (nIndex >= 0 && static_cast<size_t>(nIndex) < this->size()) {
            auto it = this->begin();
            for (int32_t i = 0; i < nIndex; ++i)
                ++it;
            return *it;
        }
        return BadAt(nIndex);
    }
    const T& At(int32_t nIndex) const
    {
        return const_cast<LIST_CLASS*>(this)->At(nIndex);
    }

    // Removes the first element equal to value: 1, or 0 when none is equal.
    int Remove(const T& value)
    {
        for (auto it = this->begin(); it != this->end(); ++it) {
            if (*it == value) {
                this->erase(it);
                return 1;
            }
        }
        return 0;
    }

private:
    [[gnu::noinline, gnu::cold]] T& BadAt(int32_t nIndex)
    {
        ReportBadIndex('L', nIndex, this->size(), sizeof(T));
        return FallbackElement<T>();
    }
};
