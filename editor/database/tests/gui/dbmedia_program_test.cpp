// Whole-program test of the media and help pages: each page edited by messages in the running editor, Apply, and Picture.dat, Back.dat, Sound.dat, Bgm.dat and Help.dat holding the edits and the records of the table guards.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/stage/tests/ProjectFixture.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_bgm.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_picture.h"
#include "resources/generated/ids_db_sound.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

using namespace stage_test;

namespace {

constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD WAIT_MS = 20000;
constexpr int PAGE_PICTURE = 9;
constexpr int PAGE_BACK = 10;
constexpr int PAGE_SOUND = 11;
constexpr int PAGE_BGM = 12;
constexpr int PAGE_HELP = 13;

bool WaitUntil(const std::function<bool()>& fnCondition) { return PumpUntil(fnCondition, WAIT_MS, 50); }

// A project whose picture and help tables are empty: the pages' guards fill them.
class DbMediaProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Exists(ProgramBesideTests("Vantrel2.exe")));
        WriteProject(m_Folder.Path());
        InFolder(m_Folder.Path(), [] {
            VECTOR_CLASS<cEdPicture> vPicture;
            VECTOR_CLASS<cEdHelp> vHelp;
            ASSERT_TRUE(SaveTableFile(vPicture, "data\\database\\Picture.dat"));
            ASSERT_TRUE(SaveTableFile(vHelp, "data\\database\\Help.dat"));
        });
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
    void OpenDatabase()
    {
        PostMessageA(m_hStage, WM_COMMAND, 40118, 0);
        m_hSheet = m_Editor.WaitForWindow("#32770", "データベースの設定", WAIT_MS);
        ASSERT_TRUE(m_hSheet);
    }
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
    void Check(int nId)
    {
        SendMessageA(Item(nId), BM_SETCHECK, BST_CHECKED, 0);
        Command(nId, BN_CLICKED);
    }
    template <class T>
    VECTOR_CLASS<T> ReadTable(const char* szFile)
    {
        VECTOR_CLASS<T> v;
        EXPECT_EQ(LoadTableFile(v, m_Folder.File(szFile).c_str()), 1) << szFile;
        return v;
    }

    TempFolder m_Folder;
    ProgramRunner m_Editor;
    HWND m_hTop = nullptr;
    HWND m_hStage = nullptr;
    HWND m_hSheet = nullptr;
    HWND m_hPage = nullptr;
};

TEST_F(DbMediaProgram, EveryMediaAndHelpPageEditedAndAppliedReachesItsFile)
{
    OpenDatabase();
    ShowPage(PAGE_PICTURE);
    Check(IDC_DBPICTURE_SAMEASFILE);
    SetWindowTextA(Item(IDC_DBPICTURE_PATH), "image\\picture\\Face01.png");
    ShowPage(PAGE_BACK);
    SendMessageA(Item(IDC_DBBACK_DRAWTYPE), CB_SETCURSEL, 2, 0);
    Command(IDC_DBBACK_DRAWTYPE, CBN_SELCHANGE);
    SetWindowTextA(Item(IDC_DBBACK_RED), "200");
    SetWindowTextA(Item(IDC_DBBACK_SCROLLX), "1.5");
    ShowPage(PAGE_SOUND);
    SetWindowTextA(Item(IDC_DBSOUND_PATH), "wave\\Hit.wav");
    ShowPage(PAGE_BGM);
    SendMessageA(Item(IDC_DBBGM_VOLUME), TBM_SETPOS, TRUE, 40);
    SendMessageA(m_hPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(Item(IDC_DBBGM_VOLUME)));
    ShowPage(PAGE_HELP);
    SetWindowTextA(Item(IDC_DBHELP_PARENT), "操作");
    SetWindowTextA(Item(IDC_DBHELP_HEADING), "移動");
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    const VECTOR_CLASS<cEdPicture> vPicture = ReadTable<cEdPicture>("data\\database\\Picture.dat");
    ASSERT_EQ(vPicture.size(), 2u);
    EXPECT_EQ(vPicture[1].m_szName, "Face01");
    EXPECT_EQ(vPicture[1].m_bNameFromFile, 1);
    EXPECT_EQ(vPicture[1].m_szPath, "image\\picture\\Face01.png");
    const VECTOR_CLASS<cEdBack> vBack = ReadTable<cEdBack>("data\\database\\Back.dat");
    ASSERT_GE(vBack.size(), 2u);
    EXPECT_EQ(vBack[1].m_nDrawType, 2);
    EXPECT_EQ(vBack[1].m_byRed, 200);
    EXPECT_DOUBLE_EQ(vBack[1].m_dScrollX, 1.5);
    const VECTOR_CLASS<cEdSound> vSound = ReadTable<cEdSound>("data\\database\\Sound.dat");
    ASSERT_GE(vSound.size(), 2u);
    EXPECT_EQ(vSound[1].m_szPath, "wave\\Hit.wav");
    EXPECT_EQ(vSound[1].m_szName, "Hit");
    const VECTOR_CLASS<cEdBgm> vBgm = ReadTable<cEdBgm>("data\\database\\Bgm.dat");
    ASSERT_GE(vBgm.size(), 2u);
    EXPECT_EQ(vBgm[1].m_nVolume, 40);
    const VECTOR_CLASS<cEdHelp> vHelp = ReadTable<cEdHelp>("data\\database\\Help.dat");
    ASSERT_EQ(vHelp.size(), 1u);
    EXPECT_EQ(vHelp[0].m_szParent, "操作");
    EXPECT_EQ(vHelp[0].m_szHeading, "移動");
    EXPECT_EQ(vHelp[0].m_vecText.size(), 1u);
}

}  // namespace
