// Test support for the unit pages' window tests: a project of classes, skill lists, allies and enemies, the sheet opened from the stage editor, and record dialogs driven without a modal loop.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "editor/database/DbSheet.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/App.h"
#include "editor/stage/MainDialog.h"
#include "editor/ui/ListCommands.h"
#include "editor/ui/WndList.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/WorldMap.h"
#include "model/tests/DbTestSupport.h"
#include "resources/generated/ids_main.h"
#include "test_support/KeyInput.h"

namespace dbunit_test {

inline std::string ItemText(HWND hDlg, int nId)
{
    char sz[512] = "";
    GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return sz;
}

inline std::string ListRow(HWND hList, int nRow)
{
    char sz[512] = "";
    SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(sz));
    return sz;
}

inline void SendCommand(HWND hDlg, int nId, int nCode)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

inline void PickCombo(HWND hDlg, int nId, int nIndex)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, nIndex, 0);
    SendCommand(hDlg, nId, CBN_SELCHANGE);
}

inline void ClickCheck(HWND hDlg, int nId, int bCheck)
{
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    SendCommand(hDlg, nId, BN_CLICKED);
}

// The record dialogs open modeless and are driven by the next queued step,
// which ends them with OK or Cancel; the dialog's result is the run's.
inline std::deque<std::function<void(HWND)>> g_DialogSteps;
inline std::deque<WORD> g_DialogTemplates;
inline INT_PTR RunQueuedStep(DLG_CLASS* lpDlg)
{
    g_DialogTemplates.push_back(lpDlg->m_wTemplateId);
    if (g_DialogSteps.empty() || !lpDlg->Create(0, 1)) {
        ADD_FAILURE() << "no step for dialog " << lpDlg->m_wTemplateId;
        return 0;
    }
    std::function<void(HWND)> fnStep = g_DialogSteps.front();
    g_DialogSteps.pop_front();
    HWND hDlg = lpDlg->m_hWnd;
    fnStep(hDlg);
    if (IsWindow(hDlg)) {
        ADD_FAILURE() << "the step left dialog " << lpDlg->m_wTemplateId << " open";
        lpDlg->Close(0);
    }
    return lpDlg->GetResult();
}
inline void PressOk(HWND hDlg) { SendCommand(hDlg, IDC_OK, BN_CLICKED); }
inline void PressCancel(HWND hDlg) { SendCommand(hDlg, IDC_CANCEL, BN_CLICKED); }

// Classes 1 "剣士" (limit 10: initial 10, final 100 in every parameter) and
// 2 "魔術師" (limit 1: initial 40); skill lists "剣技" (category 斬, skills
// 1 突き, 2 払い, 3 薙ぎ) and "魔法" (categories 火 and 水, skill 1 氷 of
// category 水); two random-name lists; allies and enemies as each test sets.
class DbUnitWindowTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        InitCommonControls();
        m_pfnOldRunner = SetDbUnitDialogRunner(&RunQueuedStep);
        m_pfnOldBeep = SetListBeepHook(&CountBeep);
        s_nBeeps = 0;
        g_DialogSteps.clear();
        g_DialogTemplates.clear();
        EDITOR_WINDOW_HOOKS hooks{};
        hooks.pfnCreateDatabase = &CreateDatabaseSheet;
        m_OldHooks = SetEditorWindowHooks(hooks);
        MakeTables();
    }
    void TearDown() override
    {
        DeleteWnd(&lpDatabase);
        Pump();
        delete m_lpMain;
        Pump();
        SetEditorWindowHooks(m_OldHooks);
        SetDbUnitDialogRunner(m_pfnOldRunner);
        SetListBeepHook(m_pfnOldBeep);
        ClassTable.clear();
        SkillListTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
        LandTable.clear();
        RandomNameSets.clear();
        System.SetDefaults();
        ScratchProject::TearDown();
    }

    static void MakeTables()
    {
        System.SetDefaults();
        for (int k = 0; k < cChara::PARAM_NUM; ++k)
            System.m_vecParamInfo.At(k).m_nMax = 999;
        System.m_nBattleMode = 0;
        SkillListTable.clear();
        SkillListTable.resize(2);
        SkillListTable[0].m_szName = "剣技";
        SkillListTable[0].m_vecCateg.resize(1);
        SkillListTable[0].m_vecCateg[0].m_szName = "斬";
        SkillListTable[0].m_vecSkill.resize(4);
        SkillListTable[0].m_vecSkill[1].m_szName = "突き";
        SkillListTable[0].m_vecSkill[2].m_szName = "払い";
        SkillListTable[0].m_vecSkill[3].m_szName = "薙ぎ";
        SkillListTable[1].m_szName = "魔法";
        SkillListTable[1].m_vecCateg.resize(2);
        SkillListTable[1].m_vecCateg[0].m_szName = "火";
        SkillListTable[1].m_vecCateg[1].m_szName = "水";
        SkillListTable[1].m_vecSkill.resize(2);
        SkillListTable[1].m_vecSkill[1].m_szName = "氷";
        SkillListTable[1].m_vecSkill[1].m_nCateg = 1;
        ClassTable.clear();
        ClassTable.resize(3);
        ClassTable[1].m_szName = "剣士";
        ClassTable[2].m_szName = "魔術師";
        for (int i = 0; i < 3; ++i) {
            ClassTable[i].m_nNo = i;
            ClassTable[i].FixReferences();
        }
        ClassTable[1].m_nLvCap = 10;
        ClassTable[2].m_nLvCap = 1;
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            ClassTable[1].m_anInitParam[k] = 10;
            ClassTable[1].m_anFinalParam[k] = 100;
            ClassTable[2].m_anInitParam[k] = 40;
            ClassTable[2].m_anFinalParam[k] = 400;
        }
        RandomNameSets = {"000 人名", "001 地名"};
        FriendTable.clear();
        FriendTable.resize(2);
        EnemyTable.clear();
        EnemyTable.resize(2);
        LandTable.clear();
        LandTable.resize(2);
        WorldMap = cWorldMap();
    }

    // Writes the tables as the project's files and opens the sheet on page nPage.
    void Open(int nPage)
    {
        PROP_DATABASE sheet(1, nullptr, nullptr, nullptr);
        ASSERT_EQ(sheet.SaveAll(), 1);
        OpenSheet(nPage);
    }
    // The sheet on page nPage over the project's files as they are.
    void OpenSheet(int nPage)
    {
        m_lpMain = new DLG_MAIN(IDD_MAIN, nullptr, nullptr, WND_KIND_DIALOG, &m_List);
        ASSERT_EQ(m_lpMain->Create(0, 1), 1);
        SendMessageA(m_lpMain->m_hWnd, WM_COMMAND, CMD_DATABASE, 0);
        Pump();
        ASSERT_NE(lpDatabase, nullptr);
        m_hSheet = lpDatabase->GetSheetWindow();
        ShowPage(nPage);
    }
    // Page nPage shown; the commands go to it.
    void ShowPage(int nPage)
    {
        SendMessageA(m_hSheet, PSM_SETCURSEL, nPage, 0);
        Pump();
        m_hPage = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        ASSERT_NE(m_hPage, nullptr);
    }

    void Pump()
    {
        MSG msg;
        for (int nRound = 0; nRound < 3; ++nRound) {
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
            while (m_List.PumpMessage(&msg) != 0) {
            }
        }
    }
    HWND Item(int nId) const { return GetDlgItem(m_hPage, nId); }
    void Command(int nId, int nCode)
    {
        SendCommand(m_hPage, nId, nCode);
        Pump();
    }
    void TypeText(int nId, const char* szText)
    {
        SetDlgItemTextA(m_hPage, nId, szText);
        Pump();
    }
    // Japanese typed into an empty edit of the current page, once as a
    // keyboard gives it (Unicode characters) and once as an input method gives
    // it (Shift-JIS bytes), each through the editor's main loop: the edit's
    // text after each way.
    std::vector<std::string> TypeBothWays(int nId, const wchar_t* szUnicode, const char* szShiftJis)
    {
        std::vector<std::string> vTexts;
        for (int bAnsi = 0; bAnsi < 2; ++bAnsi) {
            TypeText(nId, "");
            if (bAnsi)
                PostAnsiChars(Item(nId), szShiftJis);
            else
                PostUnicodeChars(Item(nId), szUnicode);
            Pump();
            vTexts.push_back(ItemText(m_hPage, nId));
        }
        return vTexts;
    }
    void Check(int nId, int bCheck)
    {
        ClickCheck(m_hPage, nId, bCheck);
        Pump();
    }
    void SelectRow(int nListId, int nRow)
    {
        SendMessageA(Item(nListId), LB_SETSEL, FALSE, -1);
        SendMessageA(Item(nListId), LB_SETSEL, TRUE, nRow);
        SendMessageA(Item(nListId), LB_SETCARETINDEX, nRow, 0);
        Command(nListId, LBN_SELCHANGE);
    }
    std::vector<std::string> Rows(int nListId) const
    {
        std::vector<std::string> v;
        HWND hList = Item(nListId);
        const int nCount = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
            v.push_back(ListRow(hList, i));
        return v;
    }
    void Apply()
    {
        SendMessageA(m_hSheet, PSM_APPLY, 0, 0);
        Pump();
    }

    static void CountBeep() { ++s_nBeeps; }
    static inline int s_nBeeps = 0;

    WND_LIST_CLASS m_List;
    DLG_MAIN* m_lpMain = nullptr;
    HWND m_hSheet = nullptr;
    HWND m_hPage = nullptr;
    DBUNIT_DIALOG_RUNNER m_pfnOldRunner = nullptr;
    LIST_BEEP_HOOK m_pfnOldBeep = nullptr;
    EDITOR_WINDOW_HOOKS m_OldHooks{};
};

}  // namespace dbunit_test
