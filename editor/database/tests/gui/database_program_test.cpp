// Whole-program tests of the database sheet: the editor opens it with command 40118, a class edited and applied, Cancel after an edit, and the stage editor coming back.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "editor/stage/tests/ProjectFixture.h"
#include "model/Land.h"
#include "model/System.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_system1.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

using namespace stage_test;

namespace {

constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD WAIT_MS = 20000;

const char* const TAB_CAPTIONS[] = {
    "　　クラス　　", "　味方キャラ　", "　敵キャラ　", "　　スキル　　", "相性タイプ", "　　地形　　",
    "パーティー変数", "キャラアニメ",   "エフェクトアニメ", "ピクチャー", "　バック　", "　効果音　",
    "　BGM　",       "　ヘルプ　",     "ワールドチップ",   "システム1",  "システム2", "システム3",
    "システム4",     "システム5",      "システム6",        "システム7",  "システム8", "システム9",
    "システム10",
};

bool WaitUntil(const std::function<bool()>& fnCondition) { return PumpUntil(fnCondition, WAIT_MS, 50); }

std::string WindowText(HWND hWnd)
{
    char sz[256] = "";
    GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

// Every data file of the project with its bytes.
std::map<std::string, std::string> DataFiles(const std::string& szFolder)
{
    std::map<std::string, std::string> files;
    for (const char* szSub : {"data\\", "data\\database\\"}) {
        WIN32_FIND_DATAA fd;
        HANDLE hFind = FindFirstFileA((szFolder + szSub + "*.dat").c_str(), &fd);
        if (hFind == INVALID_HANDLE_VALUE)
            continue;
        do {
            files[std::string(szSub) + fd.cFileName] = TempFolder::ReadAll(szFolder + szSub + fd.cFileName);
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }
    return files;
}

class DatabaseProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Exists(ProgramBesideTests("Vantrel2.exe")));
        WriteProject(m_Folder.Path());
        ASSERT_TRUE(m_Editor.Start(ProgramBesideTests("Vantrel2.exe"), m_Folder.Path()));
        m_hTop = m_Editor.WaitForWindow("Orrimade2_Editor", "ヴァントレル2", START_TIMEOUT_MS);
        ASSERT_TRUE(m_hTop);
        m_hStage = m_Editor.WaitForWindow("#32770", "ヴァントレル2", WAIT_MS);
        ASSERT_TRUE(m_hStage);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));
    }
    void TearDown() override
    {
        if (m_Editor.IsRunning()) {
            PostMessageA(m_hTop, WM_CLOSE, 0, 0);
            m_Editor.AnswerBox("終了確認", IDYES, WAIT_MS);
            m_Editor.WaitExit(WAIT_MS);
        }
    }

    // The stage editor's database command; the sheet and its class page.
    void OpenDatabase()
    {
        PostMessageA(m_hStage, WM_COMMAND, 40118, 0);
        m_hSheet = m_Editor.WaitForWindow("#32770", "データベースの設定", WAIT_MS);
        ASSERT_TRUE(m_hSheet);
        m_hPage = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        ASSERT_TRUE(m_hPage);
    }
    // Another tab of the open sheet becomes the page the helpers below act on.
    void ShowPage(int nIndex)
    {
        SendMessageA(m_hSheet, PSM_SETCURSEL, nIndex, 0);
        m_hPage = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        ASSERT_TRUE(m_hPage);
    }
    HWND Item(int nId) const { return GetDlgItem(m_hPage, nId); }
    void Command(int nId, int nCode)
    {
        SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(Item(nId)));
    }

    TempFolder m_Folder;
    ProgramRunner m_Editor;
    HWND m_hTop = nullptr;
    HWND m_hStage = nullptr;
    HWND m_hSheet = nullptr;
    HWND m_hPage = nullptr;
};

TEST_F(DatabaseProgram, TheDatabaseCommandOpensTheSheetWithItsTwentyFivePages)
{
    OpenDatabase();
    EXPECT_FALSE(IsWindowVisible(m_hStage));
    HWND hTab = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETTABCONTROL, 0, 0));
    ASSERT_EQ(SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0), 25);
    // Each page's window carries its tab caption.
    for (int i = 0; i < 25; ++i) {
        SendMessageA(m_hSheet, PSM_SETCURSEL, i, 0);
        HWND hPage = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        EXPECT_EQ(WindowText(hPage), TAB_CAPTIONS[i]) << i;
    }
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) && IsWindowEnabled(m_hStage); }));
}

TEST_F(DatabaseProgram, AClassEditedAndAppliedIsInClassDatNumberedByItsPlace)
{
    OpenDatabase();
    SetWindowTextA(Item(IDC_DBCLASS_NAME), "騎士");
    Command(IDC_DBCLASS_NEW, BN_CLICKED);
    SetWindowTextA(Item(IDC_DBCLASS_NAME), "弓兵");
    SetWindowTextA(Item(IDC_DBCLASS_MOVE), "7");
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cClass> vClass;
    ASSERT_EQ(LoadTableFile(vClass, m_Folder.File("data\\database\\Class.dat").c_str()), 1);
    ASSERT_GE(vClass.size(), 3u);
    EXPECT_EQ(vClass[1].m_szName, "騎士");
    EXPECT_EQ(vClass.At(vClass.size() - 1).m_szName, "弓兵");
    EXPECT_EQ(vClass.At(vClass.size() - 1).m_nMove, 7);
    for (size_t i = 0; i < vClass.size(); ++i)
        EXPECT_EQ(vClass[i].m_nNo, static_cast<int32_t>(i));
}

TEST_F(DatabaseProgram, TerrainAndSystemFieldsEditedAndAppliedAreInLandDatAndSystemDat)
{
    constexpr int PAGE_LAND = 5;
    constexpr int PAGE_SYSTEM1 = 15;
    OpenDatabase();
    ShowPage(PAGE_LAND);
    SendMessageA(Item(IDC_DBLAND_LIST), LB_SETSEL, FALSE, -1);
    SendMessageA(Item(IDC_DBLAND_LIST), LB_SETSEL, TRUE, 0);
    Command(IDC_DBLAND_LIST, LBN_SELCHANGE);
    SetWindowTextA(Item(IDC_DBLAND_NAME), "湿原");
    SetWindowTextA(Item(IDC_DBLAND_MOVE), "3");
    ShowPage(PAGE_SYSTEM1);
    SetWindowTextA(Item(IDC_DBSYS1_NAME), "試験の旅");
    SetWindowTextA(Item(IDC_DBSYS1_GROWMIN), "123");
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cLand> vLand;
    ASSERT_EQ(LoadTableFile(vLand, m_Folder.File("data\\database\\Land.dat").c_str()), 1);
    ASSERT_GE(vLand.size(), 1u);
    EXPECT_EQ(vLand[0].m_szName, "湿原");
    EXPECT_EQ(vLand[0].m_nMoveCost, 3);
    cSystem sys;
    ASSERT_EQ(sys.LoadFile(m_Folder.File("data\\database\\System.dat").c_str()), 1);
    EXPECT_EQ(sys.m_szGameName, "試験の旅");
    EXPECT_EQ(sys.m_nGrowthTotalMin, 123);
}

TEST_F(DatabaseProgram, CancelAfterAnEditAsksAndDiscardingLeavesEveryDataFileAsItWas)
{
    const std::map<std::string, std::string> before = DataFiles(m_Folder.Path());
    ASSERT_FALSE(before.empty());
    OpenDatabase();
    SetWindowTextA(Item(IDC_DBCLASS_NAME), "賢者");
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_NE(m_Editor.AnswerBox("変更の破棄", IDNO, WAIT_MS).find("変更を破棄"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return m_Editor.WaitForWindow("#32770", "変更の破棄", 0) == nullptr; }));
    EXPECT_TRUE(IsWindow(m_hSheet));
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_NE(m_Editor.AnswerBox("変更の破棄", IDYES, WAIT_MS).find("変更を破棄"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));
    EXPECT_EQ(DataFiles(m_Folder.Path()), before);
}

}  // namespace
