// The dialog family: every dialog template of the program opens with its class, every bound id exists with its window class, every dialog fits 640x480 (one sized by its content, 1280x1024), every label's text fits its control.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/ui/Dlg.h"
#include "editor/ui/WndList.h"
#include "editor/ui/tests/gui/dlg_test_dialogs.h"
#include "resources/generated/ids_chip_palette.h"
#include "resources/generated/ids_db_skill.h"
#include "resources/generated/ids_eact_message.h"
#include "resources/generated/ids_eact_picture.h"
#include "resources/generated/ids_grouppos_set.h"
#include "resources/generated/ids_main.h"
#include "resources/generated/ids_worldchip.h"
#include "resources/generated/ids_worldmap.h"
#include "resources/generated/ids_select_graphic.h"

namespace {

std::vector<WORD> g_vTemplates;

BOOL CALLBACK CollectTemplate(HMODULE, LPCSTR, LPSTR lpName, LONG_PTR)
{
    if (IS_INTRESOURCE(lpName))
        g_vTemplates.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpName)));
    return TRUE;
}

std::vector<WORD> DialogTemplates()
{
    g_vTemplates.clear();
    EnumResourceNamesA(GetModuleHandleA(nullptr), RT_DIALOG, &CollectTemplate, 0);
    return g_vTemplates;
}

// True when the template is a child dialog (a property page or an embedded pane).
bool IsChildTemplate(WORD wId)
{
    HRSRC hRes = FindResourceA(nullptr, MAKEINTRESOURCEA(wId), MAKEINTRESOURCEA(5));
    const BYTE* lp = hRes ? static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hRes))) : nullptr;
    if (!lp)
        return false;
    // DIALOGEX: version 1 and signature 0xFFFF, then help id, extended style, style.
    DWORD dwStyle = *reinterpret_cast<const DWORD*>(lp + 12);
    return (dwStyle & WS_CHILD) != 0;
}

// A template's window: popup dialogs alone, child dialogs on a host window.
class FAMILY_HOST
{
public:
    FAMILY_HOST()
    {
        m_hHost = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    }
    ~FAMILY_HOST() { DestroyWindow(m_hHost); }
    HWND m_hHost;
};

// Dialogs sized by what they show rather than by their template: the graphic
// picker is exactly its sheet, up to 1024 x 512; the map-chip palette is as
// tall as its chips and the work area allow (the world-chip palette too); the
// stage editor, the world-map window and the position-group editor hold a
// 640 x 480 map view with their bars; the message and picture action editors
// hold every setting of the game's message window and picture at once; the
// skill sheet's page every field of a skill at once.
// They must fit 1280 x 1024.
bool IsSizedByContent(WORD wId)
{
    return wId == IDD_SELECTGRAPHIC || wId == IDD_CHIP || wId == IDD_MAIN || wId == IDD_WORLDMAP ||
           wId == IDD_WORLDCHIP || wId == IDD_EACT_MESSAGE || wId == IDD_EACT_PICTURE || wId == IDD_DB_SKILL ||
           wId == IDD_GROUPPOS_SET;
}

void ExpectFitsTheScreen(WORD wId, HWND hWnd)
{
    const bool bLarge = IsSizedByContent(wId);
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    EXPECT_LE(rc.right - rc.left, bLarge ? 1280 : 640);
    EXPECT_LE(rc.bottom - rc.top, bLarge ? 1024 : 480);
}

std::string TemplateName(WORD wId)
{
    const DLG_CATALOG_ENTRY* lpEntry = FindDlgClass(wId);
    return std::to_string(wId) + (lpEntry ? std::string(" ") + lpEntry->szName : std::string(" (no class)"));
}

// A label's text as the template holds it, measured in the control's own font
// the way the control draws it: a static of one line is cut when its text is
// wider than the control; a static that wraps (SS_LEFT, SS_CENTER, SS_RIGHT)
// is cut when its wrapped lines are more than its height holds; a check box or
// radio button draws one line beside its box.
struct CUT_LABEL
{
    int nCtrlId;
    std::string strText;
    int nNeed;  // pixels the text needs (width, or height when it wraps)
    int nHave;  // pixels the control gives it
    int nOneLine;  // dialog units of width the control needs to show its text on one line
};

std::string Utf8(const std::wstring& str)
{
    int nLen = WideCharToMultiByte(CP_UTF8, 0, str.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(nLen > 0 ? nLen - 1 : 0, '\0');
    if (nLen > 1)
        WideCharToMultiByte(CP_UTF8, 0, str.c_str(), -1, out.data(), nLen, nullptr, nullptr);
    return out;
}

// Measures a control's label; false when the control shows no text label.
// A label is cut when it needs more pixels than it has.
bool MeasureLabel(HWND hCtrl, CUT_LABEL* lpCut)
{
    char szClass[32] = {};
    GetClassNameA(hCtrl, szClass, sizeof(szClass));
    const LONG lStyle = GetWindowLongA(hCtrl, GWL_STYLE);
    const LONG lType = lStyle & SS_TYPEMASK;
    const bool bStatic = lstrcmpiA(szClass, "Static") == 0;
    bool bBox = false;
    if (bStatic) {
        if (lType != SS_LEFT && lType != SS_CENTER && lType != SS_RIGHT && lType != SS_LEFTNOWORDWRAP &&
            lType != SS_SIMPLE)
            return false;
        if (lStyle & (SS_ENDELLIPSIS | SS_PATHELLIPSIS | SS_WORDELLIPSIS))
            return false;  // cut on purpose, with an ellipsis
    } else if (lstrcmpiA(szClass, "Button") == 0) {
        const LONG lButton = lStyle & BS_TYPEMASK;
        bBox = lButton == BS_CHECKBOX || lButton == BS_AUTOCHECKBOX || lButton == BS_3STATE ||
               lButton == BS_AUTO3STATE || lButton == BS_RADIOBUTTON || lButton == BS_AUTORADIOBUTTON;
        if (!bBox || (lStyle & (BS_BITMAP | BS_ICON)))
            return false;
    } else {
        return false;
    }
    wchar_t szText[1024] = {};
    GetWindowTextW(hCtrl, szText, 1024);
    if (!szText[0])
        return false;
    RECT rcClient{};
    GetClientRect(hCtrl, &rcClient);
    HDC hDC = GetDC(hCtrl);
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hCtrl, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(hDC, &tm);
    const bool bWraps = bStatic ? (lType == SS_LEFT || lType == SS_CENTER || lType == SS_RIGHT)
                                : (lStyle & BS_MULTILINE) != 0;
    int nHaveWidth = rcClient.right;
    if (bBox) {
        // The box is 12 pixels and one, then half a digit's width before the text.
        INT nDigit = 0;
        GetCharWidth32W(hDC, L'0', L'0', &nDigit);
        nHaveWidth -= 13 + nDigit / 2;
    }
    RECT rcText{0, 0, nHaveWidth, 0};
    const UINT uFormat = DT_CALCRECT | DT_EXPANDTABS | ((lStyle & SS_NOPREFIX) && bStatic ? DT_NOPREFIX : 0);
    DrawTextW(hDC, szText, -1, &rcText, uFormat | (bWraps ? DT_WORDBREAK : DT_SINGLELINE));
    RECT rcOneLine{0, 0, 0, 0};
    DrawTextW(hDC, szText, -1, &rcOneLine, uFormat | DT_SINGLELINE);
    RECT rcUnits{0, 0, 4, 8};
    MapDialogRect(GetParent(hCtrl), &rcUnits);
    const int nBaseX = std::max(1, static_cast<int>(rcUnits.right));
    lpCut->nOneLine = ((rcOneLine.right + rcClient.right - nHaveWidth) * 4 + nBaseX - 1) / nBaseX;
    SelectObject(hDC, hOld);
    ReleaseDC(hCtrl, hDC);
    lpCut->nCtrlId = GetDlgCtrlID(hCtrl);
    lpCut->strText = Utf8(szText);
    if (rcText.right > nHaveWidth) {
        lpCut->nNeed = rcText.right;
        lpCut->nHave = nHaveWidth;
        return true;
    }
    // Lines that show: as many whole lines as the height holds, at least one.
    const int nLine = tm.tmHeight > 0 ? tm.tmHeight : 1;
    const int nShown = std::max(1, static_cast<int>(rcClient.bottom) / nLine) * nLine;
    lpCut->nNeed = rcText.bottom;
    lpCut->nHave = nShown;
    return true;
}

struct CUT_SEARCH
{
    std::vector<CUT_LABEL> vCut;
    int nMeasured = 0;
};

BOOL CALLBACK MeasureChild(HWND hCtrl, LPARAM lParam)
{
    CUT_SEARCH* lpSearch = reinterpret_cast<CUT_SEARCH*>(lParam);
    CUT_LABEL cut{};
    if (MeasureLabel(hCtrl, &cut)) {
        ++lpSearch->nMeasured;
        if (cut.nNeed > cut.nHave)
            lpSearch->vCut.push_back(cut);
    }
    return TRUE;
}

class DialogFamilyTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DeleteWnd(&g_lpTestRecordDlg);
        DeleteWnd(&g_lpTestViewDlg);
    }
    WND_LIST_CLASS m_List;
};

TEST_F(DialogFamilyTest, TheProgramHasDialogTemplates)
{
    std::vector<WORD> vIds = DialogTemplates();
    EXPECT_FALSE(vIds.empty());
}

// Every class of the catalogue has its template in the program.
TEST_F(DialogFamilyTest, EveryDialogClassHasItsTemplate)
{
    ASSERT_GT(GetDlgClassCount(), 0);
    for (int i = 0; i < GetDlgClassCount(); ++i) {
        const DLG_CATALOG_ENTRY* lpEntry = GetDlgClass(i);
        EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(lpEntry->wTemplateId), MAKEINTRESOURCEA(5)), nullptr)
            << lpEntry->szName << " " << lpEntry->wTemplateId;
    }
}

TEST_F(DialogFamilyTest, EveryTemplateOpensWithItsBoundIdsAndFitsTheScreen)
{
    FAMILY_HOST host;
    for (WORD wId : DialogTemplates()) {
        SCOPED_TRACE(TemplateName(wId));
        const DLG_CATALOG_ENTRY* lpEntry = FindDlgClass(wId);
        if (!lpEntry) {
            // A template without a class yet: it must still open and fit.
            std::printf("dialog template %u has no class in the catalogue\n", static_cast<unsigned>(wId));
            HWND hWnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(wId),
                                           IsChildTemplate(wId) ? host.m_hHost : nullptr,
                                           [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0);
            ASSERT_NE(hWnd, nullptr);
            ExpectFitsTheScreen(wId, hWnd);
            DestroyWindow(hWnd);
            continue;
        }
        DLG_CLASS* lpDlg = lpEntry->pfnMake(&m_List);
        ASSERT_NE(lpDlg, nullptr);
        if (IsChildTemplate(wId))
            lpDlg->m_hParentWnd = host.m_hHost;
        ASSERT_EQ(lpDlg->Create(0, 0), 1);
        EXPECT_GT(lpDlg->GetCtrlCount(), 0);
        for (const DLG_BIND_FAULT& fault : lpDlg->GetBindFaults()) {
            ADD_FAILURE() << "control " << fault.wId << " of type " << fault.nType << " is "
                          << (fault.szClass[0] ? fault.szClass : "missing") << ", expected "
                          << GetCtrlWindowClasses(fault.nType);
        }
        ExpectFitsTheScreen(wId, lpDlg->m_hWnd);
        lpDlg->Close(0);
        delete lpDlg;  // the maker's global is cleared by the destructor
    }
}

// Every label of every template, as the template writes it, shows its whole text.
TEST_F(DialogFamilyTest, EveryLabelFitsItsControl)
{
    FAMILY_HOST host;
    int nMeasured = 0;
    int nCut = 0;
    for (WORD wId : DialogTemplates()) {
        HWND hWnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(wId),
                                       IsChildTemplate(wId) ? host.m_hHost : nullptr,
                                       [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0);
        ASSERT_NE(hWnd, nullptr) << wId;
        CUT_SEARCH search;
        EnumChildWindows(hWnd, &MeasureChild, reinterpret_cast<LPARAM>(&search));
        nMeasured += search.nMeasured;
        for (const CUT_LABEL& cut : search.vCut) {
            ++nCut;
            ADD_FAILURE() << "dialog " << wId << " control " << cut.nCtrlId << " \"" << cut.strText << "\" needs "
                          << cut.nNeed << " pixels, has " << cut.nHave << " (one line: " << cut.nOneLine
                          << " dialog units wide)";
        }
        DestroyWindow(hWnd);
    }
    std::printf("labels measured: %d, cut: %d\n", nMeasured, nCut);
    EXPECT_GT(nMeasured, 0);
}

// The label check itself, on controls of a known size in a known font: a label
// wider than its control, one whose wrapped lines are more than its height
// holds, and a check box whose text runs under its box are cut; the same texts
// with room are not.
TEST_F(DialogFamilyTest, CutLabelsAreFound)
{
    struct CASE
    {
        const char* szClass;
        DWORD dwStyle;
        const wchar_t* szText;
        int nWidth, nHeight;
        bool bCut;
    };
    // The font's full-width characters are 12 pixels, its lines 12 or 13 high.
    static const CASE s_aCases[] = {
        {"Static", SS_LEFT, L"イベントタイプ", 60, 13, true},               // 7 characters, 84 pixels
        {"Static", SS_LEFT, L"イベントタイプ", 100, 13, false},
        {"Static", SS_LEFTNOWORDWRAP, L"イベントタイプ", 60, 13, true},
        {"Static", SS_LEFT, L"イベントタイプイベントタイプ", 100, 26, false},  // two lines of 7
        {"Static", SS_LEFT, L"イベントタイプイベントタイプ", 60, 26, true},    // three lines
        {"Button", BS_AUTOCHECKBOX, L"バリエーション", 90, 16, true},        // 84 pixels and the box
        {"Button", BS_AUTOCHECKBOX, L"バリエーション", 110, 16, false},
    };
    FAMILY_HOST host;
    HFONT hFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"MS UI Gothic");
    for (const CASE& c : s_aCases) {
        SCOPED_TRACE(std::string(c.szClass) + " " + std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight));
        HWND hCtrl = CreateWindowExW(0, c.szClass[0] == 'S' ? L"Static" : L"Button", c.szText, WS_CHILD | c.dwStyle,
                                     0, 0, c.nWidth, c.nHeight, host.m_hHost, nullptr, nullptr, nullptr);
        ASSERT_NE(hCtrl, nullptr);
        SendMessageW(hCtrl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        CUT_LABEL cut{};
        ASSERT_TRUE(MeasureLabel(hCtrl, &cut));
        EXPECT_EQ(cut.nNeed > cut.nHave, c.bCut) << cut.nNeed << " needed, " << cut.nHave << " there";
        DestroyWindow(hCtrl);
    }
    DeleteObject(hFont);
}

// The check itself: ids missing from the template and items of another window class are caught.
class DLG_FAMILY_BROKEN : public DLG_CLASS
{
public:
    explicit DLG_FAMILY_BROKEN(WND_LIST_CLASS* lpWndList)
        : DLG_CLASS(IDD_TEST_RECORD, nullptr, WND_KIND_DIALOG, lpWndList)
    {
        m_lpfnStaticProc = &DlgStaticProc<DLG_FAMILY_BROKEN, &s_lpLive>;
        m_vCheck.resize(3);
        m_vCheck[0].m_Setup = {IDC_TEST_CHECK, &m_nValue};
        m_vCheck[1].m_Setup = {2999, &m_nValue};            // not in the template
        m_vCheck[2].m_Setup = {IDC_TEST_COMBO, &m_nValue};  // a combo box, not a button
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProc(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        AttachCtrls(m_vCheck);
    }
    static DLG_FAMILY_BROKEN* s_lpLive;
    int32_t m_nValue = 0;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
};
DLG_FAMILY_BROKEN* DLG_FAMILY_BROKEN::s_lpLive = nullptr;

TEST_F(DialogFamilyTest, MissingAndMistypedBoundIdsAreReported)
{
    DLG_FAMILY_BROKEN::s_lpLive = new DLG_FAMILY_BROKEN(&m_List);
    ASSERT_EQ(DLG_FAMILY_BROKEN::s_lpLive->Create(0, 0), 1);
    const VECTOR_CLASS<DLG_BIND_FAULT>& vFaults = DLG_FAMILY_BROKEN::s_lpLive->GetBindFaults();
    ASSERT_EQ(vFaults.size(), 2u);
    EXPECT_EQ(vFaults[0].wId, 2999);
    EXPECT_STREQ(vFaults[0].szClass, "");
    EXPECT_EQ(vFaults[1].wId, IDC_TEST_COMBO);
    EXPECT_STREQ(vFaults[1].szClass, "ComboBox");
    // Binding again starts a fresh list.
    ASSERT_EQ(DLG_FAMILY_BROKEN::s_lpLive->Create(0, 0), 1);
    EXPECT_EQ(DLG_FAMILY_BROKEN::s_lpLive->GetBindFaults().size(), 2u);
    DeleteWnd(&DLG_FAMILY_BROKEN::s_lpLive);
}

}  // namespace
