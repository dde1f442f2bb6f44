// Window tests of the edit controls: numeric edits typed into, stepped by their up-down buddies and stored; the slider; text edits with their limits over Shift-JIS text.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/KeyHook.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "resources/generated/ids_test_ctrledit.h"

namespace ctrledit_test {

namespace {

struct CE_RECORD
{
    int32_t nInt = 5;
    uint8_t byByte = 250;
    double dReal = 1.0;
    int16_t sShort = 0;
    int32_t nSlider = 30;
    std::string strText;
    std::string strMsg;
    std::string strName;
};

class DLG_TEST_CTRLEDIT;
DLG_TEST_CTRLEDIT* g_lpCtrlEditDlg = nullptr;

class DLG_TEST_CTRLEDIT : public DLG_CLASS
{
public:
    explicit DLG_TEST_CTRLEDIT(WND_LIST_CLASS* lpWndList)
        : DLG_CLASS(IDD_TEST_CTRLEDIT, nullptr, WND_KIND_DIALOG, lpWndList)
    {
        m_lpfnStaticProc = &DlgStaticProc<DLG_TEST_CTRLEDIT, &g_lpCtrlEditDlg>;
        SetLayout(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        m_vInt.resize(1);
        m_vInt[0].m_Setup = {IDC_TCE_INT, &m_Rec.nInt, 1, 99, IDC_TCE_INT_SPIN, 1};
        m_vByte.resize(1);
        m_vByte[0].m_Setup = {IDC_TCE_BYTE, &m_Rec.byByte, 0, 255, IDC_TCE_BYTE_SPIN, 10};
        m_vReal.resize(1);
        m_vReal[0].m_Setup = {IDC_TCE_REAL, &m_Rec.dReal, 0.0, 10.0, 0, 0.05};
        m_vShort.resize(1);
        m_vShort[0].m_Setup = {IDC_TCE_SHORT, &m_Rec.sShort, -100, 100, 0, 1};
        m_vSlider.resize(1);
        m_vSlider[0].m_Setup = {IDC_TCE_SLIDER, &m_Rec.nSlider, 0, 100, IDC_TCE_SLIDER_EDIT, 10, 2};
        m_vText.resize(3);
        m_vText[0].m_Setup = {IDC_TCE_TEXT, &m_Rec.strText, 0, 4, 3, 0, {0, 0, 0, 0}};
        m_vText[1].m_Setup = {IDC_TCE_MSG, &m_Rec.strMsg, 0, 4, 3, 1, {0, 0, 0, 0}};
        m_vText[2].m_Setup = {IDC_TCE_NAME, &m_Rec.strName, 8, 0, 1, 0, {0, 0, 0, 0}};
    }
    ~DLG_TEST_CTRLEDIT() override
    {
        if (g_lpCtrlEditDlg == this)
            g_lpCtrlEditDlg = nullptr;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProc(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        AttachCtrls(m_vInt);
        AttachCtrls(m_vByte);
        AttachCtrls(m_vReal);
        AttachCtrls(m_vShort);
        AttachCtrls(m_vSlider);
        AttachCtrls(m_vText);
        LoadAll();
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDC_TCE_SLIDER && HIWORD(wParam) == 0)
            ++m_nSliderCommands;
        OnOkCancel(wParam, lParam);
        const WORD wId = LOWORD(wParam);
        if (m_fnRules && wId != IDC_OK && wId != IDC_CANCEL && FindChangedCtrl(wParam))
            m_fnRules();
    }
    // The bound control with the id.
    CTRL_CLASS* Bound(WORD wId)
    {
        for (int i = 0; i < GetCtrlCount(); ++i) {
            if (GetCtrl(i)->m_wId == wId)
                return GetCtrl(i);
        }
        return nullptr;
    }

    CE_RECORD m_Rec;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vInt;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<unsigned char>> m_vByte;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<double>> m_vReal;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<short>> m_vShort;
    VECTOR_CLASS<CTRL_SLIDER_CLASS<int>> m_vSlider;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vText;
    int m_nSliderCommands = 0;
    // The dialog's rules after each change of a bound control, as a case sets them.
    std::function<void()> m_fnRules;
};

std::string ItemText(HWND hDlg, int nId)
{
    char sz[4096] = "";
    GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return sz;
}

void Type(HWND hDlg, int nId, const char* szKeys)
{
    HWND hEdit = GetDlgItem(hDlg, nId);
    for (const char* lp = szKeys; *lp; ++lp)
        SendMessageA(hEdit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*lp)), 1);
}

// Replaces the whole text as a paste would.
void Paste(HWND hDlg, int nId, const char* szText)
{
    SendDlgItemMessageA(hDlg, nId, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(hDlg, nId, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(szText));
}

void Clear(HWND hDlg, int nId)
{
    Paste(hDlg, nId, "");
}

void LeaveField(HWND hDlg, int nId)
{
    SendCommand(hDlg, static_cast<WORD>(nId), EN_KILLFOCUS);
}

void SendDelta(HWND hDlg, int nSpinId, int nDelta)
{
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = GetDlgItem(hDlg, nSpinId);
    nm.hdr.idFrom = static_cast<UINT_PTR>(nSpinId);
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = nDelta;
    SendMessageA(hDlg, WM_NOTIFY, static_cast<WPARAM>(nSpinId), reinterpret_cast<LPARAM>(&nm));
}

class CtrlEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeleteWnd(&g_lpCtrlEditDlg);
        g_lpCtrlEditDlg = new DLG_TEST_CTRLEDIT(&m_List);
        m_lpDlg = g_lpCtrlEditDlg;
    }
    void TearDown() override { DeleteWnd(&g_lpCtrlEditDlg); }
    HWND Open()
    {
        EXPECT_EQ(m_lpDlg->Create(0, 1), 1);
        return m_lpDlg->m_hWnd;
    }
    WND_LIST_CLASS m_List;
    DLG_TEST_CTRLEDIT* m_lpDlg = nullptr;
};

// ---------------------------------------------------------------------------
// Numeric edits
// ---------------------------------------------------------------------------

TEST_F(CtrlEditTest, LoadShowsTheBoundValuesWithTheStepsDecimals)
{
    m_lpDlg->m_Rec.dReal = 2.5;
    HWND hDlg = Open();
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "5");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_BYTE), "250");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_REAL), "2.50");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SHORT), "0");
}

TEST_F(CtrlEditTest, TypingBeyondTheMaximumShowsAndStoresTheMaximum)
{
    HWND hDlg = Open();
    Clear(hDlg, IDC_TCE_INT);
    Type(hDlg, IDC_TCE_INT, "15");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "15");
    Type(hDlg, IDC_TCE_INT, "0");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "99");
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.nInt, 99);
}

TEST_F(CtrlEditTest, ALoneMinusStaysOnScreenAndStoresTheMinimum)
{
    HWND hDlg = Open();
    Clear(hDlg, IDC_TCE_INT);
    Type(hDlg, IDC_TCE_INT, "-");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "-");
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.nInt, 1);
}

TEST_F(CtrlEditTest, AnEmptyFieldStaysEmptyUntilLeftThenShowsItsDefault)
{
    HWND hDlg = Open();
    Clear(hDlg, IDC_TCE_INT);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "");
    LeaveField(hDlg, IDC_TCE_INT);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "1");
    // Range -100 to 100: the default is 0; a typed minus zero stays while typing.
    Clear(hDlg, IDC_TCE_SHORT);
    LeaveField(hDlg, IDC_TCE_SHORT);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SHORT), "0");
    Clear(hDlg, IDC_TCE_SHORT);
    Type(hDlg, IDC_TCE_SHORT, "-0");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SHORT), "-0");
}

TEST_F(CtrlEditTest, IntegerFieldsAreReprintedOnEveryChange)
{
    HWND hDlg = Open();
    Paste(hDlg, IDC_TCE_INT, "007");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "7");
    // A point passes the keyboard filter but does not stay.
    Type(hDlg, IDC_TCE_INT, ".");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "7");
    // Letters never reach the field.
    Type(hDlg, IDC_TCE_INT, "a+");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "7");
    // Digits beyond every integer read as the limit, not as a wrapped number.
    Paste(hDlg, IDC_TCE_SHORT, "99999999999999999999");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SHORT), "100");
    Paste(hDlg, IDC_TCE_SHORT, "-4294967296");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SHORT), "-100");
}

TEST_F(CtrlEditTest, RealFieldKeepsTypedDecimalsUntilLeftAndStoresRounded)
{
    HWND hDlg = Open();
    Clear(hDlg, IDC_TCE_REAL);
    Type(hDlg, IDC_TCE_REAL, "1.234");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_REAL), "1.234");
    m_lpDlg->StoreAll();
    EXPECT_DOUBLE_EQ(m_lpDlg->m_Rec.dReal, 1.23);
    LeaveField(hDlg, IDC_TCE_REAL);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_REAL), "1.23");
    Paste(hDlg, IDC_TCE_REAL, "12");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_REAL), "10.00");
}

HIMC WINAPI FakeGetContext(HWND)
{
    return reinterpret_cast<HIMC>(1);
}
LONG WINAPI FakeGetResult(HIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen)
{
    static const char s_szResult[] = "１２あ";
    if (dwIndex != GCS_RESULTSTR)
        return 0;
    LONG nLen = static_cast<LONG>(strlen(s_szResult));
    if (lpBuf && dwBufLen >= static_cast<DWORD>(nLen))
        memcpy(lpBuf, s_szResult, static_cast<size_t>(nLen));
    return nLen;
}
BOOL WINAPI FakeReleaseContext(HWND, HIMC)
{
    return TRUE;
}

TEST_F(CtrlEditTest, FullWidthDigitsFromTheInputMethodArriveAsAscii)
{
    HWND hDlg = Open();
    Clear(hDlg, IDC_TCE_INT);
    IME_FUNCS fake = {&FakeGetContext, &FakeGetResult, &FakeReleaseContext};
    IME_FUNCS previous = SetImeFuncs(&fake);
    SendDlgItemMessageA(hDlg, IDC_TCE_INT, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    SetImeFuncs(&previous);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "12");
}

TEST_F(CtrlEditTest, UpDownStepsAndClampsTheValue)
{
    HWND hDlg = Open();
    HWND hSpin = GetDlgItem(hDlg, IDC_TCE_BYTE_SPIN);
    // The buddy never writes the edit's text itself.
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(hDlg, IDC_TCE_INT_SPIN), GWL_STYLE) & UDS_SETBUDDYINT, 0);
    int nLow = -1, nHigh = -1;
    SendMessageA(hSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLow), reinterpret_cast<LPARAM>(&nHigh));
    EXPECT_EQ(nLow, 0);
    EXPECT_EQ(nHigh, 255);
    // The up arrow at 250 with step 10 shows 255, clicked as the user would.
    RECT rc{};
    GetClientRect(hSpin, &rc);
    LPARAM lUpper = MAKELPARAM(rc.right / 2, rc.bottom / 4);
    SendMessageA(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, lUpper);
    SendMessageA(hSpin, WM_LBUTTONUP, 0, lUpper);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_BYTE), "255");
    SendDelta(hDlg, IDC_TCE_BYTE_SPIN, -1);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_BYTE), "245");
    Paste(hDlg, IDC_TCE_BYTE, "0");
    SendDelta(hDlg, IDC_TCE_BYTE_SPIN, -1);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_BYTE), "0");
    // An empty field steps from its default.
    Clear(hDlg, IDC_TCE_INT);
    SendDelta(hDlg, IDC_TCE_INT_SPIN, 1);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "2");
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.byByte, 0);
    EXPECT_EQ(m_lpDlg->m_Rec.nInt, 2);
}

TEST_F(CtrlEditTest, NewRangeReachesTheUpDown)
{
    HWND hDlg = Open();
    m_lpDlg->m_vInt[0].SetRange(-5, 5);
    int nLow = 0, nHigh = 0;
    SendDlgItemMessageA(hDlg, IDC_TCE_INT_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLow),
                        reinterpret_cast<LPARAM>(&nHigh));
    EXPECT_EQ(nLow, -5);
    EXPECT_EQ(nHigh, 5);
    EXPECT_EQ(m_lpDlg->m_vInt[0].m_Spin.m_bNegative, 1);
    SendDelta(hDlg, IDC_TCE_INT_SPIN, 3);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "5");
}

TEST_F(CtrlEditTest, DisablingAnEditDisablesItsUpDown)
{
    HWND hDlg = Open();
    m_lpDlg->m_vByte[0].Enable(0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_TCE_BYTE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_TCE_BYTE_SPIN)));
    m_lpDlg->m_vByte[0].Enable(1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_TCE_BYTE_SPIN)));
}

// ---------------------------------------------------------------------------
// Slider
// ---------------------------------------------------------------------------

TEST_F(CtrlEditTest, SliderShowsItsPositionInTheEditAndStoresIt)
{
    HWND hDlg = Open();
    HWND hSlider = GetDlgItem(hDlg, IDC_TCE_SLIDER);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SLIDER_EDIT), "30");
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETPAGESIZE, 0, 0), 10);
    EXPECT_EQ(SendMessageA(hSlider, TBM_GETLINESIZE, 0, 0), 2);
    int nCommands = m_lpDlg->m_nSliderCommands;
    EXPECT_GE(nCommands, 1);  // loading counts as a change
    SendMessageA(hSlider, TBM_SETPOS, TRUE, 64);
    SendMessageA(hDlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 64), reinterpret_cast<LPARAM>(hSlider));
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_SLIDER_EDIT), "64");
    EXPECT_EQ(m_lpDlg->m_nSliderCommands, nCommands + 1);
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.nSlider, 64);
    m_lpDlg->m_vSlider[0].Enable(0);
    EXPECT_FALSE(IsWindowEnabled(hSlider));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_TCE_SLIDER_EDIT)));
}

// ---------------------------------------------------------------------------
// Text edits
// ---------------------------------------------------------------------------

int32_t CaretBytes(HWND hDlg, int nId)
{
    int32_t nStart = 0, nEnd = 0;
    GetEditSelBytes(GetDlgItem(hDlg, nId), &nStart, &nEnd);
    return nEnd;
}

TEST_F(CtrlEditTest, TypingPastTheLineLengthBreaksTheLine)
{
    HWND hDlg = Open();
    Type(hDlg, IDC_TCE_TEXT, "abcde");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_TEXT), "abcd\r\ne");
    EXPECT_EQ(CaretBytes(hDlg, IDC_TCE_TEXT), 7);
    // Typed at the end of a full first line: the character moves to the front of the next line, the caret with it.
    Type(hDlg, IDC_TCE_TEXT, "f");
    SendDlgItemMessageA(hDlg, IDC_TCE_TEXT, EM_SETSEL, 4, 4);
    Type(hDlg, IDC_TCE_TEXT, "X");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_TEXT), "abcd\r\nXef");
    EXPECT_EQ(CaretBytes(hDlg, IDC_TCE_TEXT), 7);
}

TEST_F(CtrlEditTest, EnterBeyondTheLineCountIsUndone)
{
    HWND hDlg = Open();
    Paste(hDlg, IDC_TCE_TEXT, "ab\r\ncd\r\nef");
    Type(hDlg, IDC_TCE_TEXT, "\r");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_TEXT), "ab\r\ncd\r\nef");
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.strText, "ab\r\ncd\r\nef");
}

TEST_F(CtrlEditTest, DoubleByteTextIsBrokenBetweenCharacters)
{
    HWND hDlg = Open();
    Paste(hDlg, IDC_TCE_TEXT, "あいう");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_TEXT), "あい\r\nう");
    EXPECT_EQ(CaretBytes(hDlg, IDC_TCE_TEXT), 8);
    // Message-text mode counts characters, a party code once.
    Paste(hDlg, IDC_TCE_MSG, "あいうえお");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_MSG), "あいうえ\r\nお");
    m_lpDlg->m_vText[1].SetText("#P12.abcd");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_MSG), "#P12.abc\r\nd");
}

TEST_F(CtrlEditTest, ByteLimitNeverKeepsHalfACharacter)
{
    HWND hDlg = Open();
    // Byte limit 8: at most 7 bytes are kept.
    Paste(hDlg, IDC_TCE_NAME, "あいうえお");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_NAME), "あいう");
    Paste(hDlg, IDC_TCE_NAME, "abcdefghij");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_NAME), "abcdefg");
    Paste(hDlg, IDC_TCE_NAME, "aあいうえ");
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.strName, "aあいう");
}

TEST_F(CtrlEditTest, ItemStringHelpersCutBetweenCharacters)
{
    HWND hDlg = Open();
    SetDlgItemString(hDlg, IDC_TCE_NAME, "aあ");
    std::string str;
    GetDlgItemString(hDlg, IDC_TCE_NAME, str, 3);
    EXPECT_EQ(str, "a");
    GetDlgItemString(hDlg, IDC_TCE_NAME, str, 4);
    EXPECT_EQ(str, "aあ");
    GetDlgItemString(hDlg, IDC_TCE_NAME, str, 0);
    EXPECT_EQ(str, "");
}

TEST_F(CtrlEditTest, ProgramTextIsCutToTheLimits)
{
    m_lpDlg->m_Rec.strName = "0123456789";
    HWND hDlg = Open();
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_NAME), "0123456");
    m_lpDlg->m_vText[0].SetText("abcdefghijklmnopq");
    // Five lines of four do not fit three lines: what lies past the third is cut.
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_TEXT), "abcd\r\nefgh\r\nijkl");
}

// ---------------------------------------------------------------------------
// Values a box cannot show
// ---------------------------------------------------------------------------

// Bound values past what the boxes show: 150 in the box of 1 to 99 shows
// 99; ten letters in the box of 8 bytes (7 and the end) show "0123456".
constexpr int32_t PAST_RANGE = 150;
const char* const TOO_LONG = "0123456789";

// Every dialog keeps them through a store unless it says that the field is
// stored as shown.
TEST_F(CtrlEditTest, AValueTheBoxCannotShowIsKeptUnlessTheDialogStoresItAsShown)
{
    for (bool bAsShown : {false, true}) {
        DeleteWnd(&g_lpCtrlEditDlg);
        g_lpCtrlEditDlg = new DLG_TEST_CTRLEDIT(&m_List);
        m_lpDlg = g_lpCtrlEditDlg;
        m_lpDlg->m_Rec.nInt = PAST_RANGE;
        m_lpDlg->m_Rec.strName = TOO_LONG;
        if (bAsShown) {
            m_lpDlg->m_vInt[0].StoreAsShown();
            m_lpDlg->m_vText[2].StoreAsShown();
        }
        HWND hDlg = Open();
        EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "99");
        EXPECT_EQ(ItemText(hDlg, IDC_TCE_NAME), "0123456");
        m_lpDlg->StoreAll();
        EXPECT_EQ(m_lpDlg->m_Rec.nInt, bAsShown ? 99 : PAST_RANGE) << bAsShown;
        EXPECT_EQ(m_lpDlg->m_Rec.strName, bAsShown ? "0123456" : TOO_LONG) << bAsShown;
    }
}

// The author's edits that leave the box showing what it showed: a digit or
// a letter typed over itself, the shown text pasted over the whole, the up
// arrow at the top.
struct SAME_TEXT_EDIT
{
    const char* szName;
    void (*pfnEdit)(HWND hDlg);
    int32_t nInt;          // stored afterwards
    const char* szText;    // stored afterwards
};

void PrintTo(const SAME_TEXT_EDIT& c, std::ostream* os) { *os << c.szName; }

void RetypeLastDigit(HWND hDlg)
{
    SendDlgItemMessageA(hDlg, IDC_TCE_INT, EM_SETSEL, 1, 2);
    Type(hDlg, IDC_TCE_INT, "9");
}
void PasteTheBound(HWND hDlg)
{
    Paste(hDlg, IDC_TCE_INT, "99");
}
void UpArrowAtTheTop(HWND hDlg)
{
    HWND hSpin = GetDlgItem(hDlg, IDC_TCE_INT_SPIN);
    RECT rc{};
    GetClientRect(hSpin, &rc);
    const LPARAM lUpper = MAKELPARAM(rc.right / 2, rc.bottom / 4);
    SendMessageA(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, lUpper);
    SendMessageA(hSpin, WM_LBUTTONUP, 0, lUpper);
}
void RetypeLastLetter(HWND hDlg)
{
    SendDlgItemMessageA(hDlg, IDC_TCE_NAME, EM_SETSEL, 6, 7);
    Type(hDlg, IDC_TCE_NAME, "6");
}
void PasteTheShownText(HWND hDlg)
{
    Paste(hDlg, IDC_TCE_NAME, "0123456");
}

const SAME_TEXT_EDIT kSameTextEdits[] = {
    {"RetypedDigit", &RetypeLastDigit, 99, TOO_LONG},
    {"PastedBound", &PasteTheBound, 99, TOO_LONG},
    {"UpArrowAtTheTop", &UpArrowAtTheTop, 99, TOO_LONG},
    {"RetypedLetter", &RetypeLastLetter, PAST_RANGE, "0123456"},
    {"PastedText", &PasteTheShownText, PAST_RANGE, "0123456"},
};

class SameTextEditTable : public CtrlEditTest, public ::testing::WithParamInterface<SAME_TEXT_EDIT>
{
};

TEST_P(SameTextEditTable, TheAuthorsEditIsStoredEvenWhereTheBoxShowsWhatItShowed)
{
    const SAME_TEXT_EDIT& c = GetParam();
    m_lpDlg->m_Rec.nInt = PAST_RANGE;
    m_lpDlg->m_Rec.strName = TOO_LONG;
    HWND hDlg = Open();
    c.pfnEdit(hDlg);
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_INT), "99");
    EXPECT_EQ(ItemText(hDlg, IDC_TCE_NAME), "0123456");
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.nInt, c.nInt);
    EXPECT_EQ(m_lpDlg->m_Rec.strName, c.szText);
}

INSTANTIATE_TEST_SUITE_P(Edits, SameTextEditTable, ::testing::ValuesIn(kSameTextEdits),
                         [](const ::testing::TestParamInfo<SAME_TEXT_EDIT>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Real numbers and thumb positions a control cannot show
// ---------------------------------------------------------------------------

// The real box shows two decimals (step 0.05) of 0 to 10; the slider's thumb
// stands from 0 to 100.
struct UNSHOWN_NUMBER
{
    const char* szName;
    double dReal;            // bound
    int32_t nSlider;         // bound
    const char* szRealText;  // what the box shows
    int nThumb;              // where the thumb stands
};

void PrintTo(const UNSHOWN_NUMBER& c, std::ostream* os) { *os << c.szName; }

const UNSHOWN_NUMBER kUnshownNumbers[] = {
    {"MoreDecimalsAndPastTheTop", 1.234, 150, "1.23", 100},
    {"PastBothEnds", 12.5, -5, "10.00", 0},
    {"PastTheBottom", -0.5, -1, "0.00", 0},
};

class UnshownNumberTable : public CtrlEditTest, public ::testing::WithParamInterface<UNSHOWN_NUMBER>
{
};

// Kept through a store unless the dialog says that the field is stored as
// shown: then the box's rounded number and the thumb's position.
TEST_P(UnshownNumberTable, ARealOrAPositionTheControlCannotShowIsKeptUnlessStoredAsShown)
{
    const UNSHOWN_NUMBER& c = GetParam();
    for (bool bAsShown : {false, true}) {
        DeleteWnd(&g_lpCtrlEditDlg);
        g_lpCtrlEditDlg = new DLG_TEST_CTRLEDIT(&m_List);
        m_lpDlg = g_lpCtrlEditDlg;
        m_lpDlg->m_Rec.dReal = c.dReal;
        m_lpDlg->m_Rec.nSlider = c.nSlider;
        if (bAsShown) {
            m_lpDlg->m_vReal[0].StoreAsShown();
            m_lpDlg->m_vSlider[0].StoreAsShown();
        }
        HWND hDlg = Open();
        EXPECT_EQ(ItemText(hDlg, IDC_TCE_REAL), c.szRealText);
        EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_TCE_SLIDER, TBM_GETPOS, 0, 0), c.nThumb);
        m_lpDlg->StoreAll();
        EXPECT_EQ(m_lpDlg->m_Rec.dReal, bAsShown ? atof(c.szRealText) : c.dReal) << bAsShown;
        EXPECT_EQ(m_lpDlg->m_Rec.nSlider, bAsShown ? c.nThumb : c.nSlider) << bAsShown;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, UnshownNumberTable, ::testing::ValuesIn(kUnshownNumbers),
                         [](const ::testing::TestParamInfo<UNSHOWN_NUMBER>& info) {
                             return std::string(info.param.szName);
                         });

// What the author (or the program) does to the box showing 1.23 for 1.234
// and to the thumb at 100 for 150, and what a store keeps afterwards.
struct NUMBER_EDIT
{
    const char* szName;
    void (*pfnEdit)(DLG_TEST_CTRLEDIT* lpDlg);
    double dReal;     // stored afterwards
    int32_t nSlider;  // stored afterwards
};

void PrintTo(const NUMBER_EDIT& c, std::ostream* os) { *os << c.szName; }

void PressSliderKey(DLG_TEST_CTRLEDIT* lpDlg, WPARAM wKey)
{
    HWND hSlider = GetDlgItem(lpDlg->m_hWnd, IDC_TCE_SLIDER);
    SendMessageA(hSlider, WM_KEYDOWN, wKey, 1);
    SendMessageA(hSlider, WM_KEYUP, wKey, 0xC0000001);
}
// Left moves the thumb one line (2) down.
void ThumbOneLineDown(DLG_TEST_CTRLEDIT* lpDlg)
{
    PressSliderKey(lpDlg, VK_LEFT);
}
// End with the thumb at the end already: it stays where Load put it.
void EndAtTheEnd(DLG_TEST_CTRLEDIT* lpDlg)
{
    PressSliderKey(lpDlg, VK_END);
}
// The thumb is stored away from the end (as a page stores every change),
// then comes back to it: the field holds the author's value now.
void ThumbDownAndBack(DLG_TEST_CTRLEDIT* lpDlg)
{
    PressSliderKey(lpDlg, VK_LEFT);
    lpDlg->StoreAll();
    PressSliderKey(lpDlg, VK_RIGHT);
}
void RealRetypedLastDigit(DLG_TEST_CTRLEDIT* lpDlg)
{
    SendDlgItemMessageA(lpDlg->m_hWnd, IDC_TCE_REAL, EM_SETSEL, 3, 4);
    Type(lpDlg->m_hWnd, IDC_TCE_REAL, "3");
}
void RealTypedOther(DLG_TEST_CTRLEDIT* lpDlg)
{
    Paste(lpDlg->m_hWnd, IDC_TCE_REAL, "2.5");
}
void ProgramShowsTheSameNumber(DLG_TEST_CTRLEDIT* lpDlg)
{
    lpDlg->m_vReal[0].SetValueText(1.23);
}
void ProgramShowsAnotherNumber(DLG_TEST_CTRLEDIT* lpDlg)
{
    lpDlg->m_vReal[0].SetValueText(2.0);
}

const NUMBER_EDIT kNumberEdits[] = {
    {"ThumbOneLineDown", &ThumbOneLineDown, 1.234, 98},
    {"EndAtTheEnd", &EndAtTheEnd, 1.234, 150},
    {"ThumbDownAndBack", &ThumbDownAndBack, 1.234, 100},
    {"RealRetypedLastDigit", &RealRetypedLastDigit, 1.23, 150},
    {"RealTypedOther", &RealTypedOther, 2.5, 150},
    {"ProgramShowsTheSameNumber", &ProgramShowsTheSameNumber, 1.234, 150},
    {"ProgramShowsAnotherNumber", &ProgramShowsAnotherNumber, 2.0, 150},
};

class NumberEditTable : public CtrlEditTest, public ::testing::WithParamInterface<NUMBER_EDIT>
{
};

// A thumb that stands elsewhere and any typing of the author's are stored;
// a thumb where Load put it and the program's own text of the same number
// are not.
TEST_P(NumberEditTable, TheValueStaysUntilTheThumbStandsElsewhereOrTheAuthorTypes)
{
    const NUMBER_EDIT& c = GetParam();
    m_lpDlg->m_Rec.dReal = 1.234;
    m_lpDlg->m_Rec.nSlider = 150;
    Open();
    c.pfnEdit(m_lpDlg);
    m_lpDlg->StoreAll();
    EXPECT_EQ(m_lpDlg->m_Rec.dReal, c.dReal);
    EXPECT_EQ(m_lpDlg->m_Rec.nSlider, c.nSlider);
}

INSTANTIATE_TEST_SUITE_P(Edits, NumberEditTable, ::testing::ValuesIn(kNumberEdits),
                         [](const ::testing::TestParamInfo<NUMBER_EDIT>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Controls the author's change brings into use and out of use again
// ---------------------------------------------------------------------------

// A control that opens disabled over a value it cannot show, and the record
// once it stores what it shows. A change of the byte box runs the dialog's
// rule, which enables or disables it.
struct INTO_USE_CONTROL
{
    const char* szName;
    WORD wId;
    void (*pfnSetup)(CE_RECORD& rec);
    void (*pfnShown)(CE_RECORD& rec);
};

void PrintTo(const INTO_USE_CONTROL& c, std::ostream* os) { *os << c.szName; }

// Every field of the record, to compare whole records.
std::string Fields(const CE_RECORD& r)
{
    char sz[256] = "";
    snprintf(sz, sizeof(sz), "%d %d %.17g %d %d", r.nInt, r.byByte, r.dReal, r.sShort, r.nSlider);
    return std::string(sz) + " [" + r.strText + "] [" + r.strMsg + "] [" + r.strName + "]";
}

const INTO_USE_CONTROL kIntoUseControls[] = {
    {"NumberPastTheTop", IDC_TCE_INT, [](CE_RECORD& r) { r.nInt = PAST_RANGE; }, [](CE_RECORD& r) { r.nInt = 99; }},
    {"RealWithMoreDecimals", IDC_TCE_REAL, [](CE_RECORD& r) { r.dReal = 1.234; },
     [](CE_RECORD& r) { r.dReal = atof("1.23"); }},
    {"ThumbPastTheEnd", IDC_TCE_SLIDER, [](CE_RECORD& r) { r.nSlider = 150; }, [](CE_RECORD& r) { r.nSlider = 100; }},
    {"TextTheBoxCuts", IDC_TCE_NAME, [](CE_RECORD& r) { r.strName = TOO_LONG; },
     [](CE_RECORD& r) { r.strName = "0123456"; }},
};

// What the author's changes do to the control before OK: bring it into use,
// or bring it into use and take it out again, in a dialog that stores on OK
// only or at every change.
struct INTO_USE_ROAD
{
    const char* szName;
    std::vector<int> vEnables;  // the rule's verdict at each change
    bool bStoreEachChange;
};

const INTO_USE_ROAD kIntoUseRoads[] = {
    {"BroughtIntoUse", {1}, false},
    {"BroughtIntoUseStoringEachChange", {1}, true},
    {"InAndOutAgain", {1, 0}, false},
    {"InAndOutAgainStoringEachChange", {1, 0}, true},
    {"InOutAndInAgainStoringEachChange", {1, 0, 1}, true},
};

class IntoUseTable : public CtrlEditTest, public ::testing::WithParamInterface<INTO_USE_CONTROL>
{
};

// In use when the dialog stores, the control stands for what it shows; out
// of use again, it keeps the value it cannot show as an untouched one does,
// also where the dialog stored what it showed in between.
TEST_P(IntoUseTable, AControlBroughtIntoUseStoresWhatItShowsUntilAChangeTakesItOutOfUse)
{
    const INTO_USE_CONTROL& c = GetParam();
    for (const INTO_USE_ROAD& road : kIntoUseRoads) {
        DeleteWnd(&g_lpCtrlEditDlg);
        g_lpCtrlEditDlg = new DLG_TEST_CTRLEDIT(&m_List);
        m_lpDlg = g_lpCtrlEditDlg;
        c.pfnSetup(m_lpDlg->m_Rec);
        CE_RECORD expected = m_lpDlg->m_Rec;
        if (road.vEnables.back())
            c.pfnShown(expected);
        HWND hDlg = Open();
        CTRL_CLASS* lpCtrl = m_lpDlg->Bound(c.wId);
        ASSERT_NE(lpCtrl, nullptr);
        lpCtrl->Enable(0);
        int bEnable = 0;
        m_lpDlg->m_fnRules = [&] {
            lpCtrl->Enable(bEnable);
            if (road.bStoreEachChange)
                m_lpDlg->StoreAll();
        };
        for (int bVerdict : road.vEnables) {
            bEnable = bVerdict;
            SendCommand(hDlg, IDC_TCE_BYTE, EN_UPDATE);
        }
        SendCommand(hDlg, IDC_OK, BN_CLICKED);
        EXPECT_EQ(Fields(m_lpDlg->m_Rec), Fields(expected)) << road.szName;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, IntoUseTable, ::testing::ValuesIn(kIntoUseControls),
                         [](const ::testing::TestParamInfo<INTO_USE_CONTROL>& info) {
                             return std::string(info.param.szName);
                         });

}  // namespace

}  // namespace ctrledit_test
