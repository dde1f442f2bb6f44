// Control base CTRL_CLASS and the simple controls bound to program variables: label, button, check box, combo box, picture, scroll bar.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/DibSurface.h"

class DLG_CLASS;

// Type codes of the controls a dialog binds.
enum CTRL_TYPE
{
    CTRL_TYPE_LABEL = 0,
    CTRL_TYPE_BUTTON = 1,
    CTRL_TYPE_EDITVAL = 2,
    CTRL_TYPE_EDITSTR = 3,
    CTRL_TYPE_PICTURE = 4,
    CTRL_TYPE_CHECK = 5,
    CTRL_TYPE_COMBO = 7,
    CTRL_TYPE_LIST = 8,
    CTRL_TYPE_SPIN = 9,
    CTRL_TYPE_SLIDER = 10,
    CTRL_TYPE_SCROLL = 11
};

// The window classes a control of a type may sit on, separated by '|'
// ("Button|Static"); empty for an unknown type. The dialog checks every
// bound item against it.
const char* GetCtrlWindowClasses(int nType);
// True when szClass (a window class name) is one of the type's classes.
bool IsCtrlWindowClass(int nType, const char* szClass);

// ---------------------------------------------------------------------------
// CTRL_CLASS: one dialog item bound by a dialog. Load moves the bound value
// into the item, Store reads it back (never while the owner is loading).
//
// Every control class K that a dialog binds with DLG_CLASS::AttachCtrls<K>
// has a set-up record m_Setup (filled by the dialog's constructor) and
// void Bind(DLG_CLASS*), which binds the control to its item from that record.
// ---------------------------------------------------------------------------
class CTRL_CLASS
{
public:
    CTRL_CLASS();
    explicit CTRL_CLASS(int nType);
    CTRL_CLASS(const CTRL_CLASS& other) = default;
    CTRL_CLASS& operator=(const CTRL_CLASS& other) = default;
    virtual ~CTRL_CLASS();

    virtual void Enable(int bEnable);
    virtual void Load();
    virtual void Store();
    virtual void OnChange();
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam);
    virtual bool OnScroll(WPARAM wParam, LPARAM lParam);
    virtual void Unused1();
    virtual void Redraw();
    virtual void OnKillFocus();
    // Called on lists right after the dialog froze their drawing.
    virtual void OnFrozen();
    // Called on lists once the dialog has handled a command: a list whose
    // drawing the command left off draws again.
    virtual void EndFrozen();
    virtual void OnKeyDown(WPARAM wVirtKey, LPARAM lParam, int bCtrl);

    // Copies only the window, the id and the tooltip text.
    void Assign(const CTRL_CLASS& other);

    void Attach(DLG_CLASS* lpDlg, WORD wId);
    void UpdatePos();
    void MoveTo(int x, int y);
    void Resize(int nWidth, int nHeight);
    bool HitTest(POINT ptScreen) const;
    void Show(int bShow);
    void RemoveStyle(DWORD dwBits);
    void SetText(const char* szText);
    void SetWindowText(const char* szText);
    int GetListCount() const;

    // True while the owner dialog writes values into its controls.
    bool IsOwnerLoading() const;

    HWND m_hWnd;
    WNDPROC m_lpfnPrevProc;
    DLG_CLASS* m_lpOwner;
    HWND m_hOwnerWnd;
    int32_t m_nType;
    WORD m_wId;
    POINT m_ptScreen;
    POINT m_ptOwner;
    int32_t m_bBusy;
    std::string m_strTip;
    // The rule of every dialog: OK stores only what the author changed. A
    // value the control cannot show (no item stands for it, a number past the
    // box's range, a check state other than 0 and 1, a text the box cuts)
    // stays as it is until the author picks or types another. On for every
    // control; StoreAsShown turns it off for one.
    int32_t m_bKeepUnshown;
    // Set by Load when the bound value is one the control cannot show; the
    // author's change clears it.
    int32_t m_bUnshown;
    // Set when the author's change brought the control into use while its
    // value was unshown; Load clears it.
    int32_t m_bBroughtIn = 0;

    // Store writes what the control shows, clamped, whatever the author did:
    // for a field whose record holds only values the control can show. A
    // dialog says so in its constructor, beside the control's set-up.
    void StoreAsShown() { m_bKeepUnshown = 0; }
    // The owner's note that the author's change brought the control into use
    // (DLG_CLASS::IsBroughtIntoUse).
    void NoteBroughtIntoUse()
    {
        if (m_bUnshown)
            m_bBroughtIn = 1;
    }
    // Enabled: the dialog's rules let the author use it.
    bool IsInUse() const { return m_hWnd && IsWindowEnabled(m_hWnd); }

protected:
    // Whether Store leaves the bound value as Load found it: kept and still
    // unshown. A control that the author's change brought into use stands for
    // what it shows while it stays in use; out of use again, it keeps the
    // value as an untouched control does.
    bool KeepsUnshownValue()
    {
        TakeUpIfBroughtIntoUse();
        return m_bKeepUnshown && m_bUnshown && !(m_bBroughtIn && IsInUse());
    }
    void TakeUpIfBroughtIntoUse();
    // Store's first question, given the bound value and the value Load found
    // in it: true when that value stays. Otherwise Store writes what the
    // control shows. A control that wrote it while brought into use (a page
    // stores every change) puts the loaded value back once out of use again.
    template <class T>
    bool KeepsLoadedValue(T& value, const T& loaded)
    {
        if (!KeepsUnshownValue()) {
            m_bStoredShown = m_bUnshown;
            return false;
        }
        if (m_bStoredShown)
            value = loaded;
        m_bStoredShown = 0;
        return true;
    }
    // Load's note whether the control shows the bound value; no change has
    // brought the new value into use yet.
    void NoteUnshown(bool bUnshown)
    {
        m_bUnshown = bUnshown ? 1 : 0;
        m_bBroughtIn = 0;
        m_bStoredShown = 0;
    }

    // The rule for a control that shows its value as one whole number (a
    // check state, a thumb position). Load notes the number it shows: the
    // value is unshown when that stands for another.
    void NoteLoadedNumber(int nShown, int nValue)
    {
        m_nLoadedNumber = nShown;
        m_nLoadedValue = nValue;
        NoteUnshown(nShown != nValue);
    }
    // Store asks first: true while the value stays (unshown, and the control
    // still shows what Load put in). A control turned since stands for what
    // it shows from now on.
    template <class T>
    bool KeepsLoadedNumber(int nShown, T& value)
    {
        if (nShown != m_nLoadedNumber) {
            m_bUnshown = 0;
            return false;
        }
        return KeepsLoadedValue(value, static_cast<T>(m_nLoadedValue));
    }

    int32_t m_nLoadedNumber = 0;  // what Load showed, for KeepsLoadedNumber
    int32_t m_nLoadedValue = 0;   // the value Load found, for KeepsLoadedNumber
    // Store wrote what the control shows over an unshown value it brought into use.
    int32_t m_bStoredShown = 0;
};

// The set-up of a control bound by its id alone.
struct CTRL_ID_SETUP
{
    WORD wId;
};

// A control bound by its id alone.
template <int TYPE>
class CTRL_ID_CLASS : public CTRL_CLASS
{
public:
    CTRL_ID_CLASS() : CTRL_CLASS(TYPE) {}
    void Bind(DLG_CLASS* lpDlg) { Attach(lpDlg, m_Setup.wId); }
    CTRL_ID_SETUP m_Setup{};
};

// Static text (type 0) and push button (type 1): bound to be enabled, shown or retitled.
class CTRL_LABEL_CLASS : public CTRL_ID_CLASS<CTRL_TYPE_LABEL>
{
};

class CTRL_BUTTON_CLASS : public CTRL_ID_CLASS<CTRL_TYPE_BUTTON>
{
};

// ---------------------------------------------------------------------------
// Check box (type 5) on an int or a byte.
// ---------------------------------------------------------------------------
template <class T>
struct CTRL_CHECK_SETUP
{
    WORD wId;
    T* lpValue;
};

template <class T>
class CTRL_CHECK_CLASS : public CTRL_CLASS
{
public:
    CTRL_CHECK_CLASS() : CTRL_CLASS(CTRL_TYPE_CHECK) {}

    void Bind(DLG_CLASS* lpDlg)
    {
        Attach(lpDlg, m_Setup.wId);
        m_lpValue = m_Setup.lpValue;
    }
    void Load() override
    {
        if (!m_lpValue)
            return;
        SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(*m_lpValue), 0);
        NoteLoadedNumber(GetCheck(), static_cast<int>(*m_lpValue));
    }
    void Store() override
    {
        if (!m_lpValue || IsOwnerLoading())
            return;
        const int nCheck = GetCheck();
        // A click always turns the box: the state it was loaded with is untouched.
        if (!KeepsLoadedNumber(nCheck, *m_lpValue))
            *m_lpValue = static_cast<T>(nCheck);
    }
    int GetCheck() const { return static_cast<int>(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }

    T* m_lpValue = nullptr;
    CTRL_CHECK_SETUP<T> m_Setup{};
};

// ---------------------------------------------------------------------------
// Combo box (type 7). Items come from a string table (texts ended by an
// empty text) or a string vector. Without a value map item i stands for the
// value i + offset; with one, for map entry i.
// ---------------------------------------------------------------------------
typedef VECTOR_CLASS<std::string> CTRL_STRINGS;
typedef VECTOR_CLASS<int> CTRL_VALUE_MAP;

template <class T>
struct CTRL_COMBO_SETUP
{
    WORD wId;
    T* lpValue;
    const char* const* lpTable;
    const CTRL_STRINGS* lpStrings;
    int32_t nOffset;
    const CTRL_VALUE_MAP* lpMap;
};

template <class T>
class CTRL_COMBO_CLASS : public CTRL_CLASS
{
public:
    CTRL_COMBO_CLASS() : CTRL_CLASS(CTRL_TYPE_COMBO) {}

    void Bind(DLG_CLASS* lpDlg)
    {
        Attach(lpDlg, m_Setup.wId);
        m_lpValue = m_Setup.lpValue;
        m_nOffset = m_Setup.nOffset;
        m_lpMap = nullptr;
        if (m_Setup.lpStrings)
            SetItems(m_Setup.lpStrings, m_Setup.lpMap);
        else
            SetItemTable(m_Setup.lpTable, m_Setup.lpMap);
    }

    int SetCurSel(int nIndex) { return static_cast<int>(SendMessageA(m_hWnd, CB_SETCURSEL, nIndex, 0)); }
    // An index outside the items selects nothing (some systems keep the old selection instead).
    void SelectOrClear(int nIndex) { SetCurSel(nIndex >= 0 && nIndex < GetCount() ? nIndex : -1); }
    int GetCurSel() const { return static_cast<int>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
    int GetCount() const { return static_cast<int>(SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }

    // With a map the bound variable's value is looked up (the argument is not used).
    int FindValueIndex(int nValue) const
    {
        if (!m_lpMap)
            return nValue - m_nOffset;
        if (!m_lpValue)
            return -1;
        for (size_t i = 0; i < m_lpMap->size(); ++i) {
            if ((*m_lpMap)[i] == static_cast<int>(*m_lpValue))
                return static_cast<int>(i);
        }
        return -1;
    }
    int GetCurValue() const
    {
        int nSel = GetCurSel();
        if (m_lpMap && nSel >= 0)
            return nSel < static_cast<int>(m_lpMap->size()) ? (*m_lpMap)[nSel] : -1;
        return (nSel < 0 ? -1 : nSel) + m_nOffset;
    }

    void SetItemTable(const char* const* lpTable, const CTRL_VALUE_MAP* lpMap)
    {
        m_lpTable = lpTable;
        m_lpStrings = nullptr;
        Refill(lpMap);
    }
    void SetItems(const CTRL_STRINGS* lpStrings, const CTRL_VALUE_MAP* lpMap)
    {
        m_lpStrings = lpStrings;
        m_lpTable = nullptr;
        Refill(lpMap);
    }
    void EnsureSelection()
    {
        if (!m_lpMap && GetCurSel() < 0)
            SetCurSel(0);
    }

    void Load() override
    {
        if (!m_lpValue)
            return;
        SelectOrClear(FindValueIndex(static_cast<int>(*m_lpValue)));
        m_tLoaded = *m_lpValue;
        NoteUnshown(m_hWnd && GetCurSel() < 0);
    }
    void Store() override
    {
        if (!m_lpValue || IsOwnerLoading())
            return;
        // A stored value that none of the items stands for stays until an
        // item is picked, instead of becoming -1 (or offset - 1).
        if (m_hWnd && GetCurSel() < 0 && KeepsLoadedValue(*m_lpValue, m_tLoaded))
            return;
        *m_lpValue = static_cast<T>(GetCurValue());
    }
    // Only the author's pick sends the change.
    void OnChange() override
    {
        if (!IsOwnerLoading())
            m_bUnshown = 0;
    }

    T* m_lpValue = nullptr;
    const char* const* m_lpTable = nullptr;
    const CTRL_STRINGS* m_lpStrings = nullptr;
    int32_t m_nOffset = 0;
    const CTRL_VALUE_MAP* m_lpMap = nullptr;
    CTRL_COMBO_SETUP<T> m_Setup{};

private:
    T m_tLoaded{};  // the bound value as Load found it

    void Refill(const CTRL_VALUE_MAP* lpMap)
    {
        // A kept value nothing stood for is looked for among the new items;
        // without one the combo still shows nothing.
        const bool bKeepNone = KeepsUnshownValue() && m_lpValue && m_hWnd && GetCurSel() < 0;
        int nValue = bKeepNone ? static_cast<int>(*m_lpValue) : GetCurValue();
        SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
        // The items go in with the combo's drawing held: each item added to a
        // list that draws updates its scroll bar, and a thousand took a tenth
        // of a second. Only a combo shown by its own style is held, since
        // letting a window draw again shows it.
        const bool bHold = m_hWnd && (GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_VISIBLE);
        if (bHold)
            SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
        if (m_lpStrings) {
            for (const std::string& str : *m_lpStrings)
                SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(str.c_str()));
        } else if (m_lpTable) {
            for (const char* const* lp = m_lpTable; *lp && **lp; ++lp)
                SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(*lp));
        }
        if (bHold)
            SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
        if (lpMap && lpMap != m_lpMap) {
            m_lpMap = lpMap;
            if (!lpMap->empty())
                SetCurSel(0);
            return;
        }
        // The selection follows the value it had, as far as the new items hold it.
        int nIndex = m_lpMap ? IndexInMap(nValue) : nValue - m_nOffset;
        SelectOrClear(nIndex);
        if (bKeepNone)
            m_bUnshown = GetCurSel() < 0 ? 1 : 0;
        else
            EnsureSelection();
    }
    int IndexInMap(int nValue) const
    {
        for (size_t i = 0; i < m_lpMap->size(); ++i) {
            if ((*m_lpMap)[i] == nValue)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// ---------------------------------------------------------------------------
// Picture (type 4): a drawing surface the size of a dialog item, and the
// item's own device context to show it on.
// ---------------------------------------------------------------------------
struct CTRL_PICTURE_SETUP
{
    WORD wId;
    int32_t nWidth;   // 0: the template's size stays
    int32_t nHeight;
    int32_t x;        // dialog units; -1: the template's position stays
    int32_t y;
};

class CTRL_PICTURE_CLASS : public CTRL_CLASS
{
public:
    CTRL_PICTURE_CLASS() : CTRL_CLASS(CTRL_TYPE_PICTURE) { m_Setup.x = m_Setup.y = -1; }
    // Surfaces hold GDI objects of one window: a copy starts without them.
    CTRL_PICTURE_CLASS(const CTRL_PICTURE_CLASS& other) : CTRL_CLASS(other), m_Setup(other.m_Setup) {}
    CTRL_PICTURE_CLASS& operator=(const CTRL_PICTURE_CLASS& other);
    ~CTRL_PICTURE_CLASS() override;

    void Attach(DLG_CLASS* lpDlg, const CTRL_PICTURE_SETUP& setup);
    void Bind(DLG_CLASS* lpDlg) { Attach(lpDlg, m_Setup); }
    // Copies the drawing surface onto the item.
    void Present();

    cDibSurface m_WndSurface;
    cDibSurface m_DrawSurface;
    CTRL_PICTURE_SETUP m_Setup{};
};

// ---------------------------------------------------------------------------
// Scroll bar (type 11): a scroll-bar item, or a window's own bar.
// ---------------------------------------------------------------------------
struct CTRL_SCROLL_SETUP
{
    WORD wId;
    HWND* lphBarOwner;  // none: the item itself is the bar
    int32_t nBar;       // SB_HORZ or SB_VERT of the owner's bar
    int32_t nMin;
    int32_t nMax;
    int32_t nPage;
    int32_t bRedraw;
};

class CTRL_SCROLL_CLASS : public CTRL_CLASS
{
public:
    CTRL_SCROLL_CLASS() : CTRL_CLASS(CTRL_TYPE_SCROLL) {}

    void Install(DLG_CLASS* lpDlg, const CTRL_SCROLL_SETUP& setup);
    void Bind(DLG_CLASS* lpDlg) { Install(lpDlg, m_Setup); }
    void SetRange(int nMin, int nMax);
    void SetPage(int nPage);
    void SetPos(int nPos);
    int GetPos() const;
    int StepBy(int nDelta);
    int ScrollBy(int nDelta);
    int ApplyScrollCode(WPARAM wCode, LPARAM lParam);

    HWND* m_lphBarOwner = nullptr;
    int32_t m_nBar = SB_HORZ;
    int32_t m_nMin = 0;
    int32_t m_nMax = 0;
    int32_t m_nPage = 0;
    int32_t m_bRedraw = 0;
    CTRL_SCROLL_SETUP m_Setup{};

private:
    HWND BarWindow() const;
    int BarKind() const;
    void SetInfo(UINT fMask, int nPos);
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
