// Whole-program test of the media and help pages: each page edited by messages in the running editor, Apply, and Picture.dat, Back.dat, Sound.dat, Bgm.dat and Help.dat holding the edits and the records of the table guards.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/database/tests/gui/DbProgramFixture.h"
#include "editor/stage/tests/ProjectFixture.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_bgm.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_picture.h"
#include "resources/generated/ids_db_sound.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

namespace dbmedia_program_test {

using namespace stage_test;
using namespace db_program_test;

namespace {

// Edits one record on each of five pages in a single session, closes the sheet with OK and
// compares the five data files with what was entered. Messages that set a control's state do not
// always notify its page, so the test sends the missing notifications itself. The files are read
// only after the sheet has gone and the stage window is visible again.
constexpr int PAGE_PICTURE = 9;
constexpr int PAGE_BACK = 10;
constexpr int PAGE_SOUND = 11;
constexpr int PAGE_BGM = 12;
constexpr int PAGE_HELP = 13;

// A project whose picture and help tables are empty: the pages' guards fill them.
class DbMediaProgram : public DbProgramTest
{
protected:
    // The empty tables are written after WriteProject so that they replace any the project brings.
    void WriteFiles(const std::string& szFolder) override
    {
        WriteProject(szFolder);
        InFolder(szFolder, [] {
            VECTOR_CLASS<cEdPicture> vPicture;
            VECTOR_CLASS<cEdHelp> vHelp;
            ASSERT_TRUE(SaveTableFile(vPicture, "data\\database\\Picture.dat"));
            ASSERT_TRUE(SaveTableFile(vHelp, "data\\database\\Help.dat"));
        });
    }
    // BM_SETCHECK changes the mark without notifying the parent, so the click command is sent
    // separately.
    void Check(int nId)
    {
        SendMessageA(Item(nId), BM_SETCHECK, BST_CHECKED, 0);
        Command(nId, BN_CLICKED);
    }
    // Takes the path through the project folder, so it does not depend on the current directory. A
    // failed load is reported with the file name and the test goes on.
    template <class T>
    VECTOR_CLASS<T> ReadTable(const char* szFile)
    {
        VECTOR_CLASS<T> v;
        EXPECT_EQ(LoadTableFile(v, m_Folder.File(szFile).c_str()), 1) << szFile;
        return v;
    }
};

TEST_F(DbMediaProgram, EveryMediaAndHelpPageEditedAndAppliedReachesItsFile)
{
    OpenDatabase();
    ShowPage(PAGE_PICTURE);
    // Switched on before the path is set, so that the name is taken from the path.
    Check(IDC_DBPICTURE_SAMEASFILE);
    SetWindowTextA(Item(IDC_DBPICTURE_PATH), "image\\picture\\Face01.png");
    ShowPage(PAGE_BACK);
    // CB_SETCURSEL sends no CBN_SELCHANGE, hence the command that follows.
    SendMessageA(Item(IDC_DBBACK_DRAWTYPE), CB_SETCURSEL, 2, 0);
    Command(IDC_DBBACK_DRAWTYPE, CBN_SELCHANGE);
    SetWindowTextA(Item(IDC_DBBACK_RED), "200");
    SetWindowTextA(Item(IDC_DBBACK_SCROLLX), "1.5");
    ShowPage(PAGE_SOUND);
    // The switch is not touched here, yet the name "Hit" is expected below: this record already
    // follows its file.
    SetWindowTextA(Item(IDC_DBSOUND_PATH), "wave\\Hit.wav");
    ShowPage(PAGE_BGM);
    SendMessageA(Item(IDC_DBBGM_VOLUME), TBM_SETPOS, TRUE, 40);
    // TBM_SETPOS moves the slider silently; the page learns of it from this scroll message, which
    // carries the position and the slider's handle.
    SendMessageA(m_hPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(Item(IDC_DBBGM_VOLUME)));
    ShowPage(PAGE_HELP);
    SetWindowTextA(Item(IDC_DBHELP_PARENT), "操作");
    SetWindowTextA(Item(IDC_DBHELP_HEADING), "移動");
    // Posted, not sent, so the call returns at once and the waits below follow the closing.
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    const VECTOR_CLASS<cEdPicture> vPicture = ReadTable<cEdPicture>("data\\database\\Picture.dat");
    // The guard fills an empty picture table with two entries, 0 and the editable record 1.
    ASSERT_EQ(vPicture.size(), 2u);
    EXPECT_EQ(vPicture[1].m_szName, "Face01");
    EXPECT_EQ(vPicture[1].m_bNameFromFile, 1);
    EXPECT_EQ(vPicture[1].m_szPath, "image\\picture\\Face01.png");
    const VECTOR_CLASS<cEdBack> vBack = ReadTable<cEdBack>("data\\database\\Back.dat");
    // The test does not empty this table, so only the presence of record 1 is required.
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
    // Help records start at entry 0, so the guard's single entry is the edited one.
    ASSERT_EQ(vHelp.size(), 1u);
    EXPECT_EQ(vHelp[0].m_szParent, "操作");
    EXPECT_EQ(vHelp[0].m_szHeading, "移動");
    // Nothing was typed for the text, so its one element comes with the new record.
    EXPECT_EQ(vHelp[0].m_vecText.size(), 1u);
}

}  // namespace

}  // namespace dbmedia_program_test
