// Test support for window tests of database pages: the stage editor with a scratch project, the sheet opened from it, and commands sent as the controls send them.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/database/DbSheet.h"
#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/ui/WndList.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/WorldMap.h"
#include "model/tests/DbTestSupport.h"
#include "resources/generated/ids_main.h"

// SetUp makes the stage editor; a test (or a derived SetUp) fills the
// tables, calls SaveFiles, then OpenSheet and ShowPage. Message boxes answer Yes.
class DbPageWindowTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        InitCommonControls();
        m_pfnOldBox = SetMessageBoxHook(&AnswerYes);
        EDITOR_WINDOW_HOOKS hooks{};
        hooks.pfnCreateDatabase = &CreateDatabaseSheet;
        m_OldHooks = SetEditorWindowHooks(hooks);
        m_lpMain = new DLG_MAIN(IDD_MAIN, nullptr, nullptr, WND_KIND_DIALOG, &m_List);
        ASSERT_EQ(m_lpMain->Create(0, 1), 1);
    }
    void TearDown() override
    {
        DeleteWnd(&lpDatabase);
        Pump();
        delete m_lpMain;
        Pump();
        SetEditorWindowHooks(m_OldHooks);
        SetMessageBoxHook(m_pfnOldBox);
        ClassTable.clear();
        LandTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
        SkillListTable.clear();
        WorldMap = cWorldMap();
        ScratchProject::TearDown();
    }

    // Every database file written from the tables as they are.
    static void SaveFiles()
    {
        PROP_DATABASE sheet(1, nullptr, nullptr, nullptr);
        ASSERT_EQ(sheet.SaveAll(), 1);
    }
    // The main loop: every message passes the registry's filter first.
    void Pump()
    {
        MSG msg;
        for (int nRound = 0; nRound < 3; ++nRound) {
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
            while (m_List.PumpMessage(&msg) != 0) {
            }
        }
    }
    // The stage editor's database command (a sheet already open is closed first).
    void OpenSheet()
    {
        DeleteWnd(&lpDatabase);
        Pump();
        SendMessageA(m_lpMain->m_hWnd, WM_COMMAND, CMD_DATABASE, 0);
        Pump();
        ASSERT_NE(lpDatabase, nullptr);
        m_hSheet = lpDatabase->GetSheetWindow();
    }
    // Shows page nIndex; the commands go to page nTarget (-1: the page shown).
    void ShowPage(int nIndex, int nTarget = -1)
    {
        SendMessageA(m_hSheet, PSM_SETCURSEL, nIndex, 0);
        Pump();
        m_hPage = lpDatabase->GetPage(nTarget < 0 ? nIndex : nTarget)->m_hWnd;
        ASSERT_NE(m_hPage, nullptr);
    }
    HWND Item(int nId) const { return GetDlgItem(m_hPage, nId); }
    std::string Text(int nId) const
    {
        char sz[512] = "";
        GetDlgItemTextA(m_hPage, nId, sz, sizeof(sz));
        return sz;
    }
    std::string Row(int nId, int nRow) const
    {
        char sz[512] = "";
        SendMessageA(Item(nId), LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    int Rows(int nId) const { return static_cast<int>(SendMessageA(Item(nId), LB_GETCOUNT, 0, 0)); }
    std::string ComboItem(int nId, int nItem) const
    {
        char sz[512] = "";
        SendMessageA(Item(nId), CB_GETLBTEXT, nItem, reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    int Selected(int nId) const { return static_cast<int>(SendMessageA(Item(nId), CB_GETCURSEL, 0, 0)); }
    int Items(int nId) const { return static_cast<int>(SendMessageA(Item(nId), CB_GETCOUNT, 0, 0)); }
    bool Enabled(int nId) const { return IsWindowEnabled(Item(nId)) != 0; }

    // A command as the control sends it to the page.
    void Command(int nId, int nCode)
    {
        SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(Item(nId)));
        Pump();
    }
    void Type(int nId, const char* szText)
    {
        SetDlgItemTextA(m_hPage, nId, szText);
        Pump();
    }
    void Check(int nId, int bOn)
    {
        SendMessageA(Item(nId), BM_SETCHECK, bOn ? BST_CHECKED : BST_UNCHECKED, 0);
        Command(nId, BN_CLICKED);
    }
    void Choose(int nId, int nItem)
    {
        SendMessageA(Item(nId), CB_SETCURSEL, nItem, 0);
        Command(nId, CBN_SELCHANGE);
    }
    void SelectRow(int nId, int nRow)
    {
        SendMessageA(Item(nId), LB_SETSEL, FALSE, -1);
        SendMessageA(Item(nId), LB_SETSEL, TRUE, nRow);
        SendMessageA(Item(nId), LB_SETCARETINDEX, nRow, 0);
        Command(nId, LBN_SELCHANGE);
    }
    void Apply()
    {
        SendMessageA(m_hSheet, PSM_APPLY, 0, 0);
        Pump();
    }

    WND_LIST_CLASS m_List;
    DLG_MAIN* m_lpMain = nullptr;
    HWND m_hSheet = nullptr;
    HWND m_hPage = nullptr;

private:
    static int AnswerYes(HWND, const char*, const char*, UINT) { return IDYES; }

    MESSAGEBOX_HOOK m_pfnOldBox = nullptr;
    EDITOR_WINDOW_HOOKS m_OldHooks{};
};
