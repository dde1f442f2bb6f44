// The dialog family: every dialog template of the program opens with its class, every bound id exists with its window class, every dialog fits 640x480 (one sized by its content, 1280x1024).
#include <gtest/gtest.h>

#include <windows.h>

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
