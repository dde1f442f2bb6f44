// Dialogs of the window tests: a record editor with every simple control, a modeless view with its own scroll bars, and the modal driver.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "editor/ui/Dlg.h"
#include "editor/ui/WndList.h"
#include "resources/generated/ids_test_record.h"
#include "resources/generated/ids_test_view.h"

// The record the test editor binds.
struct TEST_RECORD
{
    int32_t bFlag = 0;
    uint8_t byFlag = 0;
    int32_t nKind = 1;     // combo with value offset 1: item i stands for i + 1
    int32_t nMapped = 10;  // combo with the value map {10, 20, 40}
    int32_t nPage = 0;     // combo filled from a string vector, offset 0
};

inline const char* const g_szTestKinds[] = {"剣", "槍", "弓", "杖", ""};
inline const CTRL_VALUE_MAP g_vTestMap = {10, 20, 40};
inline const CTRL_STRINGS g_vTestMapTexts = {"十", "二十", "四十"};

// A control on the edit item that counts what reaches it.
class TEST_EDIT_CTRL : public CTRL_CLASS
{
public:
    TEST_EDIT_CTRL() : CTRL_CLASS(CTRL_TYPE_EDITSTR) {}
    void Bind(DLG_CLASS* lpDlg) { Attach(lpDlg, m_Setup.wId); }
    void Load() override
    {
        ++nLoads;
        ::SetWindowTextA(m_hWnd, strValue.c_str());  // raises EN_UPDATE while loading
    }
    void Store() override
    {
        if (!IsOwnerLoading())
            ++nStores;
    }
    void OnChange() override { ++nChanges; }
    void OnKillFocus() override { ++nKillFocus; }
    void OnKeyDown(WPARAM wKey, LPARAM, int bCtrl) override
    {
        ++nKeys;
        wLastKey = wKey;
        bLastCtrl = bCtrl;
    }
    bool OnNotify(WPARAM, LPARAM) override
    {
        ++nNotifies;
        return true;
    }
    bool OnScroll(WPARAM, LPARAM) override
    {
        ++nScrolls;
        return true;
    }
    CTRL_ID_SETUP m_Setup{};
    std::string strValue = "abc";
    int nLoads = 0, nStores = 0, nChanges = 0, nKillFocus = 0, nKeys = 0, nNotifies = 0, nScrolls = 0;
    WPARAM wLastKey = 0;
    int bLastCtrl = -1;
};

class DLG_TEST_RECORD;
inline DLG_TEST_RECORD* g_lpTestRecordDlg = nullptr;

// Works on a copy of the record; the caller takes it back on OK.
class DLG_TEST_RECORD : public DLG_CLASS
{
public:
    explicit DLG_TEST_RECORD(WND_LIST_CLASS* lpWndList, const TEST_RECORD& rec = TEST_RECORD())
        : DLG_CLASS(IDD_TEST_RECORD, nullptr, WND_KIND_DIALOG, lpWndList), m_Work(rec)
    {
        m_lpfnStaticProc = &DlgStaticProc<DLG_TEST_RECORD, &g_lpTestRecordDlg>;
        SetLayout(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        m_vButton.resize(2);
        m_vButton[0].m_Setup.wId = IDC_TEST_LABEL;
        m_vButton[1].m_Setup.wId = IDC_TEST_BUTTON;
        m_vCheck.resize(1);
        m_vCheck[0].m_Setup = {IDC_TEST_CHECK, &m_Work.bFlag};
        m_vCheck8.resize(1);
        m_vCheck8[0].m_Setup = {IDC_TEST_CHECK8, &m_Work.byFlag};
        m_vCombo.resize(2);
        m_vCombo[0].m_Setup = {IDC_TEST_COMBO, &m_Work.nKind, g_szTestKinds, nullptr, 1, nullptr};
        m_vCombo[1].m_Setup = {IDC_TEST_MAPCOMBO, &m_Work.nMapped, nullptr, &g_vTestMapTexts, 0, &g_vTestMap};
        m_vEdit.resize(1);
        m_vEdit[0].m_Setup.wId = IDC_TEST_EDIT;
        m_vPicture.resize(2);
        m_vPicture[0].m_Setup = {IDC_TEST_PICTURE, 0, 0, -1, -1};
        m_vPicture[1].m_Setup = {IDC_TEST_PICTURE2, 40, 24, 70, 100};
        m_vScroll.resize(1);
        m_vScroll[0].m_Setup = {IDC_TEST_SCROLL, nullptr, SB_HORZ, 0, 10, 3, 1};
    }
    ~DLG_TEST_RECORD() override
    {
        if (g_lpTestRecordDlg == this)
            g_lpTestRecordDlg = nullptr;
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_CONTEXTMENU)
            ++m_nContextMenus;
        return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        ++m_nInits;
        AttachCtrls(m_vButton);
        AttachCtrls(m_vCheck);
        AttachCtrls(m_vCheck8);
        AttachCtrls(m_vCombo);
        AttachCtrls(m_vEdit);
        AttachCtrls(m_vPicture);
        AttachCtrls(m_vScroll);
        LoadAll();
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A changed control stores at once, as the editor's dialogs do.
        if (FindChangedCtrl(wParam))
            StoreAll();
        OnOkCancel(wParam, lParam);
    }

    TEST_RECORD m_Work;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_CHECK_CLASS<uint8_t>> m_vCheck8;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int32_t>> m_vCombo;
    VECTOR_CLASS<TEST_EDIT_CTRL> m_vEdit;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    VECTOR_CLASS<CTRL_SCROLL_CLASS> m_vScroll;
    int m_nInits = 0;
    int m_nContextMenus = 0;
};

class DLG_TEST_VIEW;
inline DLG_TEST_VIEW* g_lpTestViewDlg = nullptr;

// A modeless view with the dialog's own scroll bars; counts its paints.
class DLG_TEST_VIEW : public DLG_CLASS
{
public:
    explicit DLG_TEST_VIEW(WND_LIST_CLASS* lpWndList)
        : DLG_CLASS(IDD_TEST_VIEW, nullptr, WND_KIND_DIALOG, lpWndList)
    {
        m_lpfnStaticProc = &DlgStaticProc<DLG_TEST_VIEW, &g_lpTestViewDlg>;
        SetLayout(200, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, OWN_SCROLL_HORZ | OWN_SCROLL_VERT);
        m_bMouseTrack = 1;
    }
    ~DLG_TEST_VIEW() override
    {
        if (g_lpTestViewDlg == this)
            g_lpTestViewDlg = nullptr;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProc(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        ++m_nInits;
        CTRL_PICTURE_SETUP setup{IDC_TEST_VIEW, 0, 0, -1, -1};
        m_ViewPicture.Attach(this, setup);
        AddCtrl(&m_ViewPicture);
        m_HScroll.SetRange(0, 20);
        m_HScroll.SetPage(5);
        m_VScroll.SetRange(0, 20);
        m_VScroll.SetPage(5);
        LoadAll();
    }
    void OnPaint() override { ++m_nPaints; }

    int m_nInits = 0;
    int m_nPaints = 0;
};

// Makers for the catalogue (the family test opens every template with its class).
inline DLG_CLASS* MakeTestRecordDlg(WND_LIST_CLASS* lpWndList)
{
    g_lpTestRecordDlg = new DLG_TEST_RECORD(lpWndList);
    return g_lpTestRecordDlg;
}
inline DLG_CLASS* MakeTestViewDlg(WND_LIST_CLASS* lpWndList)
{
    g_lpTestViewDlg = new DLG_TEST_VIEW(lpWndList);
    return g_lpTestViewDlg;
}
inline DLG_CATALOG_ENTRY g_TestRecordEntry(IDD_TEST_RECORD, "DLG_TEST_RECORD", &MakeTestRecordDlg);
inline DLG_CATALOG_ENTRY g_TestViewEntry(IDD_TEST_VIEW, "DLG_TEST_VIEW", &MakeTestViewDlg);

// Runs fnDrive(dialog window) from a timer inside the modal loop of fnOpen.
inline std::function<void()> g_fnModalDrive;
inline void CALLBACK ModalDriveTimer(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    KillTimer(nullptr, idEvent);
    std::function<void()> fn;
    fn.swap(g_fnModalDrive);
    if (fn)
        fn();
}
inline INT_PTR RunModal(const std::function<INT_PTR()>& fnOpen, const std::function<void()>& fnDrive)
{
    g_fnModalDrive = fnDrive;
    SetTimer(nullptr, 0, 20, &ModalDriveTimer);
    INT_PTR nResult = fnOpen();
    g_fnModalDrive = nullptr;
    return nResult;
}

// A command as the dialog's item would send it.
inline void SendCommand(HWND hDlg, WORD wId, WORD wCode)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, wCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}

// Picks a combo item as the user would (selection, then the notification).
inline void PickComboItem(HWND hDlg, WORD wId, int nIndex)
{
    SendDlgItemMessageA(hDlg, wId, CB_SETCURSEL, nIndex, 0);
    SendCommand(hDlg, wId, CBN_SELCHANGE);
}

inline void ClickCheck(HWND hDlg, WORD wId, int bCheck)
{
    SendDlgItemMessageA(hDlg, wId, BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    SendCommand(hDlg, wId, BN_CLICKED);
}
