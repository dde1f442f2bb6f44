// Edit controls bound to record fields: numeric edits with up-down buddies, the slider, and the limited Shift-JIS text edit.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "editor/ui/Ctrl.h"

// ===========================================================================
// Plain number helpers (no window involved)
// ===========================================================================

// Value type codes of the numeric edits.
enum VALUE_TYPE_CODE
{
    VALUE_TYPE_OTHER = -1,
    VALUE_TYPE_CHAR = 0,
    VALUE_TYPE_UCHAR = 1,
    VALUE_TYPE_SHORT = 2,
    VALUE_TYPE_USHORT = 3,
    VALUE_TYPE_INT = 4,
    VALUE_TYPE_UINT = 5,
    VALUE_TYPE_FLOAT = 6,
    VALUE_TYPE_DOUBLE = 7
};

// The value type code of T.
template <class T>
int GetValueTypeName()
{
    return VALUE_TYPE_OTHER;
}
template <> inline int GetValueTypeName<char>() { return VALUE_TYPE_CHAR; }
template <> inline int GetValueTypeName<unsigned char>() { return VALUE_TYPE_UCHAR; }
template <> inline int GetValueTypeName<short>() { return VALUE_TYPE_SHORT; }
template <> inline int GetValueTypeName<unsigned short>() { return VALUE_TYPE_USHORT; }
template <> inline int GetValueTypeName<int>() { return VALUE_TYPE_INT; }
template <> inline int GetValueTypeName<unsigned int>() { return VALUE_TYPE_UINT; }
template <> inline int GetValueTypeName<float>() { return VALUE_TYPE_FLOAT; }
template <> inline int GetValueTypeName<double>() { return VALUE_TYPE_DOUBLE; }

inline int IsRealTypeCode(int nCode)
{
    return nCode == VALUE_TYPE_FLOAT || nCode == VALUE_TYPE_DOUBLE;
}

// Range of a type code (-1 / -1 for other codes).
double GetTypeMax(int nCode);
double GetTypeMin(int nCode);

// Decimals needed to show a step of a real value (0.25 gives 2, 0.1 gives 1, 1 gives 0).
int CountDecimals(double dStep);

// Clamps the variable in place (low limit first) and returns it.
template <class T>
T& ClampValue(T& value, T tMin, T tMax)
{
    if (value < tMin)
        value = tMin;
    else if (value > tMax)
        value = tMax;
    return value;
}

// A wide value clamped into [dMin, dMax]; the result fits any type whose range holds both.
inline double ClampWide(double dValue, double dMin, double dMax)
{
    return dValue < dMin ? dMin : (dValue > dMax ? dMax : dValue);
}

// True for a character the numeric edit lets through from the keyboard:
// '-', '.', the digits, backspace and the codes 1 to 39.
bool IsNumberEditChar(WPARAM wChar);

// An input-method result turned into the ASCII characters of the full-width
// digits, minus and point it holds; every other character is dropped.
std::string ConvertFullWidthNumber(const char* szResult);

// Deletes double-byte characters and everything but digits, '.' and a '-'
// in the first place.
void CleanNumberText(std::string& strText);

// What an edit's text stands for.
struct NUMBER_PARSE
{
    double dValue = 0;        // inside the type's range for integer types
    int32_t bPending = 0;     // nothing usable was typed
    std::string strDisplay;   // text to show instead of the formatted value
};

// Reads the text of a numeric edit of the type code. dEmptyValue is the
// value of an empty text. Integer digits saturate, so an overlong number
// reads as the type's limit and never wraps.
NUMBER_PARSE ParseNumberText(const char* szText, int nTypeCode, int nDecimals, double dEmptyValue);

// The text a numeric edit shows for a (clamped) value; false when the edit
// keeps its text as it is.
bool MakeShownNumberText(double dValue, int bClamped, int bForce, int nTypeCode, int nDecimals,
                         const std::string& strDisplay, std::string& strOut);

// A real value as a whole number for an up-down range (saturated to int).
int ToWholeInt(double dValue);

// ===========================================================================
// Plain text-limit helpers (byte positions, code page 932)
// ===========================================================================

// Cuts the text to at most nMaxBytes bytes, never inside a double-byte character.
void CutTextToBytes(std::string& strText, size_t nMaxBytes);

// Bytes of the character that starts at nPos: 2 for a double-byte
// character, in message-text mode the whole "#P" code with its digits and
// one '.', else 1.
size_t TextUnitLength(const std::string& strText, size_t nPos, int bMessageText);

// Length of the bytes [nBegin, nEnd): display characters in message-text
// mode (a line feed counts 0), else bytes.
int MeasureText(const std::string& strText, size_t nBegin, size_t nEnd, int bMessageText);

// A position moved forward out of the middle of a character.
size_t SnapToCharBoundary(const std::string& strText, size_t nPos);

struct TEXT_LIMITS
{
    int32_t nLineLength;   // <= 0: lines of any length
    int32_t nLineCount;    // <= 0: any number of lines
    int32_t bMessageText;
};

// A text edit's text and selection, in bytes.
struct TEXT_EDIT_STATE
{
    std::string strText;
    int32_t nSelStart;
    int32_t nSelEnd;
};

// The text and selection a text edit keeps after a change: a line-join by
// Backspace onto a full line is undone, overlong lines are broken and their
// overflow carried to the next line, a change that makes too many lines is
// undone (a text set by the program is cut instead). strPrev is the text
// after the last accepted change.
void ApplyTextLimits(const TEXT_LIMITS& limits, const std::string& strPrev, int bBackspaceDown, int bSetByProgram,
                     TEXT_EDIT_STATE& state);

// ===========================================================================
// Dialog-item text helpers
// ===========================================================================

// The window's whole text.
std::string ReadWindowText(HWND hWnd);
// The item's text, at most nLength - 1 bytes (never more than 4195), cut
// between characters.
void GetDlgItemString(HWND hDlg, int nId, std::string& strText, int nLength);
// The same read from the item's window.
void GetItemString(HWND hItem, std::string& strText, int nLength);
void SetDlgItemString(HWND hDlg, int nId, const std::string& strText);

// The selection of an edit in bytes of its text (the system may count characters).
void GetEditSelBytes(HWND hEdit, int32_t* lpnStart, int32_t* lpnEnd);
void SetEditSelBytes(HWND hEdit, const std::string& strText, int32_t nStart, int32_t nEnd);

// Subclasses a numeric edit window once: the keyboard filter and the
// input method's full-width digits.
void SubclassNumberEdit(HWND hEdit, void* lpCtrl);

// ===========================================================================
// Controls
// ===========================================================================

// Edit kinds of CTRL_EDIT_CLASS.
constexpr int EDIT_KIND_VALUE = 1;
constexpr int EDIT_KIND_STRING = 2;

class CTRL_EDIT_CLASS : public CTRL_CLASS
{
public:
    explicit CTRL_EDIT_CLASS(int nType) : CTRL_CLASS(nType) {}
    int32_t m_nEditKind = 0;
};

// ---------------------------------------------------------------------------
// Up-down buddy (type 9) of a numeric edit; the edit handles its notifications.
// ---------------------------------------------------------------------------
template <class T>
struct CTRL_SPIN_SETUP
{
    WORD wId;
    HWND hBuddy;
    T* lpValue;
    T tStep;
    T tMin;
    T tMax;
};

template <class T>
class CTRL_SPIN_CLASS : public CTRL_CLASS
{
public:
    CTRL_SPIN_CLASS() : CTRL_CLASS(CTRL_TYPE_SPIN) {}

    void Install(DLG_CLASS* lpDlg, const CTRL_SPIN_SETUP<T>& setup)
    {
        Attach(lpDlg, setup.wId);
        m_lpValue = setup.lpValue;
        m_hBuddy = setup.hBuddy;
        m_tStep = setup.tStep;
        SetLimits(setup.tMin, setup.tMax);
    }
    void Bind(DLG_CLASS* lpDlg) { Install(lpDlg, m_Setup); }
    void SetLimits(T tMin, T tMax)
    {
        m_tMin = tMin;
        m_tMax = tMax;
        m_bNegative = tMin < 0 ? 1 : 0;
        if (m_hWnd)
            SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(ToWholeInt(static_cast<double>(tMin))),
                         static_cast<LPARAM>(ToWholeInt(static_cast<double>(tMax))));
    }

    T* m_lpValue = nullptr;
    HWND m_hBuddy = nullptr;
    T m_tStep{};
    T m_tMin{};
    T m_tMax{};
    int32_t m_bNegative = 0;
    CTRL_SPIN_SETUP<T> m_Setup{};
};

// ---------------------------------------------------------------------------
// Numeric edit (type 2) on an int, unsigned char, short or double, with
// limits, a step and an optional up-down buddy (id 0: none).
// ---------------------------------------------------------------------------
template <class T>
struct CTRL_EDITVAL_SETUP
{
    WORD wId;
    T* lpValue;
    T tMin;
    T tMax;
    WORD wSpinId;
    T tStep;
};

template <class T>
class CTRL_EDITVAL_CLASS : public CTRL_EDIT_CLASS
{
public:
    CTRL_EDITVAL_CLASS() : CTRL_EDIT_CLASS(CTRL_TYPE_EDITVAL) {}

    void Install(DLG_CLASS* lpDlg, const CTRL_EDITVAL_SETUP<T>& setup)
    {
        m_nEditKind = EDIT_KIND_VALUE;
        Attach(lpDlg, setup.wId);
        RemoveStyle(ES_NUMBER);
        m_lpValue = setup.lpValue;
        m_tMin = setup.tMin;
        m_tMax = setup.tMax;
        m_tStep = setup.tStep;
        m_nDecimals = CountDecimals(static_cast<double>(setup.tStep));
        m_Spin = CTRL_SPIN_CLASS<T>();
        if (setup.wSpinId) {
            m_Spin.m_Setup = {setup.wSpinId, m_hWnd, setup.lpValue, setup.tStep, setup.tMin, setup.tMax};
            m_Spin.Install(lpDlg, m_Spin.m_Setup);
            // The edit writes its own text; the buddy must never do it.
            m_Spin.RemoveStyle(UDS_SETBUDDYINT);
        }
        m_nValueType = GetValueTypeName<T>();
        m_bReal = IsRealTypeCode(m_nValueType);
        SubclassNumberEdit(m_hWnd, this);
        ShowBoundValue();
    }
    void Bind(DLG_CLASS* lpDlg) { Install(lpDlg, m_Setup); }

    void Enable(int bEnable) override
    {
        EnableWindow(m_hWnd, bEnable ? TRUE : FALSE);
        if (m_Spin.m_hWnd)
            EnableWindow(m_Spin.m_hWnd, bEnable ? TRUE : FALSE);
    }
    void Load() override { ShowBoundValue(); }
    void Store() override
    {
        if (!m_lpValue || IsOwnerLoading() || KeepsLoadedValue(*m_lpValue, m_tLoaded))
            return;
        T value = ParseText();
        *m_lpValue = ClampValue(value, m_tMin, m_tMax);
    }
    // EN_UPDATE: the text is reprinted as the number it stands for, keeping
    // the caret; partial input ("-", an empty field) is left alone.
    void OnChange() override
    {
        // Read first, the box's own text too: pending and display follow it.
        ParseText();
        // A number past the range shows as its bound until the author types:
        // any typing is a change, even of exactly the bound the box showed.
        // The box's own text is not.
        if (!m_bShowing && !m_bBusy && !IsOwnerLoading())
            m_bUnshown = 0;
        if (m_bBusy)
            return;
        m_bBusy = 1;
        DWORD dwStart = 0, dwEnd = 0;
        SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        T value = ParseText();
        if (!m_bPending)
            ShowValue(value, 0);
        SendMessageA(m_hWnd, EM_SETSEL, dwStart, dwEnd);
        m_bBusy = 0;
    }
    // A field left empty shows its clamped default.
    void OnKillFocus() override
    {
        if (m_bBusy)
            return;
        m_bBusy = 1;
        T value = ParseText();
        if (m_bPending) {
            m_strDisplay.clear();
            value = EmptyValue();
        }
        m_bPending = 0;
        ShowValue(value, 1);
        m_bBusy = 0;
    }
    // UDN_DELTAPOS of the buddy: one step per arrow, clamped.
    bool OnNotify(WPARAM wParam, LPARAM lParam) override
    {
        if (!m_Spin.m_hWnd || !lParam || static_cast<WORD>(wParam) != m_Spin.m_wId)
            return false;
        const NMHDR* lpHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (lpHdr->code != static_cast<UINT>(UDN_DELTAPOS))
            return false;
        const NMUPDOWN* lpUpDown = reinterpret_cast<const NMUPDOWN*>(lParam);
        double dValue = static_cast<double>(ParseText()) +
                        static_cast<double>(m_tStep) * static_cast<double>(lpUpDown->iDelta);
        dValue = ClampWide(dValue, static_cast<double>(m_tMin), static_cast<double>(m_tMax));
        // The author's step, also one that stays at the bound.
        m_bUnshown = 0;
        m_bPending = 0;
        m_strDisplay.clear();
        ShowValue(static_cast<T>(dValue), 1);
        return true;
    }

    void ShowValue(T value, int bForce)
    {
        std::string strText;
        if (MakeValueText(value, bForce, strText)) {
            m_bShowing = 1;
            ::SetWindowTextA(m_hWnd, strText.c_str());
            m_bShowing = 0;
        }
    }
    // The text the box shows for a value (clamped into the range); false
    // while it keeps its own text.
    bool MakeValueText(T value, int bForce, std::string& strText) const
    {
        T shown = value;
        ClampValue(shown, m_tMin, m_tMax);
        int bClamped = shown != value ? 1 : 0;
        if (m_bPending)
            return false;
        return MakeShownNumberText(static_cast<double>(shown), bClamped, bForce, m_nValueType, m_nDecimals,
                                   m_strDisplay, strText);
    }
    // Shows a number the program chose; it is stored when it is another
    // number than the box showed for its value.
    void SetValueText(T value)
    {
        if (m_bUnshown && m_lpValue && !IsOwnerLoading() && ShownNumber(value) != ShownNumber(*m_lpValue))
            m_bUnshown = 0;
        m_bPending = 0;
        ShowValue(value, 1);
    }
    T ParseText()
    {
        char szText[1024] = "";
        if (m_hWnd)
            GetWindowTextA(m_hWnd, szText, sizeof(szText));
        NUMBER_PARSE parse = ParseNumberText(szText, GetValueTypeName<T>(), m_nDecimals, EmptyValue());
        m_bPending = parse.bPending;
        m_strDisplay = parse.strDisplay;
        return static_cast<T>(parse.dValue);
    }
    // New limits; the buddy follows. A bound value still shown as it is
    // counts as unshown once it lies past them.
    void SetRange(T tMin, T tMax)
    {
        m_tMin = tMin;
        m_tMax = tMax;
        if (m_Spin.m_hWnd)
            m_Spin.SetLimits(tMin, tMax);
        if (!m_bUnshown && m_lpValue && m_hWnd && IsPastRange(*m_lpValue) && ParseText() == *m_lpValue) {
            m_tLoaded = *m_lpValue;
            NoteUnshown(true);
        }
    }

    T* m_lpValue = nullptr;
    CTRL_SPIN_CLASS<T> m_Spin;
    T m_tMin{};
    T m_tMax{};
    T m_tStep{};
    int32_t m_nValueType = VALUE_TYPE_OTHER;
    int32_t m_bReal = 0;
    int32_t m_nDecimals = 0;
    int32_t m_bPending = 0;
    // Set while the box writes its own text.
    int32_t m_bShowing = 0;
    std::string m_strDisplay;
    CTRL_EDITVAL_SETUP<T> m_Setup{};

private:
    T m_tLoaded{};  // the bound value as Load found it

    // An empty field reads as the minimum when it is above 0, else 0.
    double EmptyValue() const { return m_tMin > 0 ? static_cast<double>(m_tMin) : 0.0; }
    bool IsPastRange(T value) const { return value < m_tMin || value > m_tMax; }
    // The number the box's text stands for once it shows the value: held
    // to the range, and a real one rounded to the decimals of the step.
    T ShownNumber(T value) const
    {
        ClampValue(value, m_tMin, m_tMax);
        if (!m_bReal)
            return value;
        std::string strText;
        MakeShownNumberText(static_cast<double>(value), 0, 1, m_nValueType, m_nDecimals, std::string(), strText);
        return static_cast<T>(ParseNumberText(strText.c_str(), m_nValueType, m_nDecimals, EmptyValue()).dValue);
    }
    void ShowBoundValue()
    {
        m_bPending = 0;
        if (!m_lpValue)
            return;
        // A number past the range shows as its bound, a real one with more
        // decimals than the box shows as rounded: both are unshown.
        m_tLoaded = *m_lpValue;
        NoteUnshown(ShownNumber(*m_lpValue) != *m_lpValue);
        // A box that already shows the text keeps it: writing it again would
        // only send change notices (a page's first showing loads every
        // control twice, and under Wine each notice costs round trips to the
        // server). The box is read as those notices would have read it.
        std::string strText;
        if (m_hWnd && MakeValueText(*m_lpValue, 1, strText) && ReadWindowText(m_hWnd) == strText) {
            ParseText();
            return;
        }
        ShowValue(*m_lpValue, 1);
    }
};

// ---------------------------------------------------------------------------
// Slider (type 10): a track bar on an int or an int16 with a read-only
// companion numeric edit that shows its position (edit id 0: none). Page and
// line sizes of 0 keep the track bar's own. A value past the range puts the
// thumb at the nearer end; it stays as it is until the thumb stands
// elsewhere.
// ---------------------------------------------------------------------------
template <class T>
struct CTRL_SLIDER_SETUP_OF
{
    WORD wId;
    T* lpValue;
    int32_t nMin;
    int32_t nMax;
    WORD wEditId;
    int32_t nPage;
    int32_t nLine;
};
typedef CTRL_SLIDER_SETUP_OF<int32_t> CTRL_SLIDER_SETUP;

// The window side of every slider, whatever the bound value's type.
class CTRL_SLIDER_BASE : public CTRL_CLASS
{
public:
    CTRL_SLIDER_BASE() : CTRL_CLASS(CTRL_TYPE_SLIDER) {}

    void Enable(int bEnable) override;
    bool OnScroll(WPARAM wParam, LPARAM lParam) override;
    int GetPos() const;

    CTRL_EDITVAL_CLASS<int> m_Edit;

protected:
    void InstallWindow(DLG_CLASS* lpDlg, WORD wId, int nMin, int nMax, int nPage, int nLine, WORD wEditId);
    // Moves the thumb to the bound value (the track bar holds it to the
    // range), notes where it stands and shows the position.
    void LoadPos(int nValue);

private:
    // The position into the companion edit, then a change command to the owner.
    void ShowPos(int nPos);
};

template <class T>
class CTRL_SLIDER_CLASS : public CTRL_SLIDER_BASE
{
public:
    void Install(DLG_CLASS* lpDlg, const CTRL_SLIDER_SETUP_OF<T>& setup)
    {
        InstallWindow(lpDlg, setup.wId, setup.nMin, setup.nMax, setup.nPage, setup.nLine, setup.wEditId);
        m_lpValue = setup.lpValue;
    }
    void Bind(DLG_CLASS* lpDlg) { Install(lpDlg, m_Setup); }

    void Load() override
    {
        if (m_lpValue)
            LoadPos(static_cast<int>(*m_lpValue));
    }
    void Store() override
    {
        if (!m_lpValue || IsOwnerLoading())
            return;
        const int nPos = GetPos();
        if (!KeepsLoadedNumber(nPos, *m_lpValue))
            *m_lpValue = static_cast<T>(nPos);
    }

    T* m_lpValue = nullptr;
    CTRL_SLIDER_SETUP_OF<T> m_Setup{};
};

// ---------------------------------------------------------------------------
// Text edit (type 3) on a string with a byte limit, a line length and a line
// count; in message-text mode lines are measured in display characters.
// ---------------------------------------------------------------------------
struct CTRL_EDITSTR_SETUP
{
    WORD wId;
    std::string* lpString;
    int32_t nByteLimit;    // 0: 4096
    int32_t nLineLength;   // 0: 1024
    int32_t nLineCount;    // 0: 32
    int32_t bMessageText;
    int32_t nExtra[4];
};

class CTRL_EDITSTR_CLASS : public CTRL_EDIT_CLASS
{
public:
    CTRL_EDITSTR_CLASS() : CTRL_EDIT_CLASS(CTRL_TYPE_EDITSTR) {}

    void Install(DLG_CLASS* lpDlg, const CTRL_EDITSTR_SETUP& setup);
    void Bind(DLG_CLASS* lpDlg) { Install(lpDlg, m_Setup); }
    // Shows a text the program computed, cut to the limits.
    void SetText(const char* szText);

    void Load() override;
    void Store() override;
    void OnChange() override;

    // Bytes read from the item: the byte limit, twice it in message-text mode.
    int GetReadLength() const;
    // The box's text written and read, at most GetReadLength() - 1 bytes read.
    void PutText(const char* szText);
    void ReadText(std::string& strText) const;

    std::string* m_lpString = nullptr;
    int32_t m_nByteLimit = 0;
    int32_t m_bMessageText = 0;
    int32_t m_nLineLength = 0;
    int32_t m_nLineCount = 0;
    int32_t m_bSetByProgram = 0;
    std::string m_strPrev;
    int32_t m_nSelStart = 0;
    int32_t m_nSelEnd = 0;
    int32_t m_nExtra[4] = {0, 0, 0, 0};
    // The text as Load left it shown, while the bound text is one the box cuts.
    std::string m_strLoaded;
    // The bound text as Load found it, while the box cuts it.
    std::string m_strUnshown;
    // Set while SetText puts the program's text in.
    int32_t m_bProgramText = 0;
    CTRL_EDITSTR_SETUP m_Setup{};
};
