// Window tests of the stage editor's file commands: save, save as, new, open, close, the default stage, the save question and their failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "foundation/DataFile.h"
#include "foundation/Serial.h"
#include "model/Event.h"
#include "model/ProjectPaths.h"
#include "test_support/Bytes.h"
#include "test_support/FileTree.h"
#include "test_support/SjisNames.h"

namespace stage_files_test {

using namespace stage_gui_test;

namespace {

const char* const SAVE_QUESTION = "ステージが変更された可能性があります。\n保存しますか？";
const char* const PALETTE_QUESTION = "イベントパレットが変更された可能性があります。\n保存しますか？";

// The stage editor in a project folder with data\stg and e_data; the working
// stage has one painted cell, an undo point and the modified mark.
class StageFilesTest : public MainDialogFixture
{
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        MakeProjectFolders();
        m_OldPalette = EventPltTable;
        EventPltTable.assign(2, cEvent());
        EventPltTable[1].m_szName = "宝箱";
        Stage.m_szName = "作業中";
        Main()->PushUndo();
        Stage.Chip(2, 2) = 5;
        StageEditState.m_bStageModified = 1;
    }
    void TearDown() override
    {
        EventPltTable = m_OldPalette;
        MainDialogFixture::TearDown();
    }
    void Command(WORD wId)
    {
        SendMessageA(Main()->m_hWnd, WM_COMMAND, wId, 0);
        PumpFor(150);  // New, Open and Close rebuild the window through a posted message
    }
    std::string WindowTitle() const
    {
        char sz[MAX_PATH] = "";
        GetWindowTextA(Main()->m_hWnd, sz, sizeof(sz));
        return sz;
    }
    // A stage of 20 x 15 named szName, saved at szPath of the folder.
    void WriteStage(const char* szPath, const char* szName, int32_t nChip)
    {
        cStage stage;
        stage.m_szName = szName;
        stage.Chip(0, 0) = nChip;
        ASSERT_TRUE(stage.SaveFile(m_Folder.File(szPath).c_str()));
    }
    std::string Bytes(const char* szPath) const { return TempFolder::ReadAll(m_Folder.File(szPath)); }

    VECTOR_CLASS<cEvent> m_OldPalette;
};

// ---------------------------------------------------------------------------
// Save and save as
// ---------------------------------------------------------------------------

TEST_F(StageFilesTest, SaveOfAStageWithoutAFileAsksForANameAndKeepsItRelative)
{
    FileDialogAnswer files("新しい.stg2");
    Command(CMD_SAVE_KEY);
    ASSERT_EQ(files.m_vTitles.size(), 1u);
    EXPECT_EQ(files.m_vTitles[0], "保存先のファイルの選択");
    EXPECT_EQ(_stricmp(files.m_vFolders[0].c_str(), (m_Folder.Path() + "data\\stg").c_str()), 0)
        << files.m_vFolders[0];
    EXPECT_EQ(_stricmp(StageEditState.m_szStagePath.c_str(), ".\\data\\stg\\新しい.stg2"), 0)
        << StageEditState.m_szStagePath;
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    EXPECT_NE(WindowTitle().find("新しい.stg2"), std::string::npos) << WindowTitle();
    EXPECT_TRUE(m_Boxes.Texts().empty());

    cStage saved;
    ASSERT_TRUE(saved.LoadFile(m_Folder.File("data\\stg\\新しい.stg2").c_str()));
    EXPECT_EQ(saved.m_szName, "作業中");
    EXPECT_EQ(saved.Chip(2, 2), 5);
    VECTOR_CLASS<cEvent> palette;
    ASSERT_TRUE(LoadTableFile(palette, m_Folder.File("data\\EventPlt.dat").c_str()));
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[1].m_szName, "宝箱");

    // Saved again: over the same file, without a dialog.
    Stage.Chip(3, 3) = 6;
    StageEditState.m_bStageModified = 1;
    Command(CMD_SAVE);
    EXPECT_EQ(files.m_vTitles.size(), 1u);
    ASSERT_TRUE(saved.LoadFile(m_Folder.File("data\\stg\\新しい.stg2").c_str()));
    EXPECT_EQ(saved.Chip(3, 3), 6);
}

TEST_F(StageFilesTest, SaveAsWritesANewFileAndLeavesTheOldOne)
{
    WriteStage("data\\stg\\old.stg2", "古い", 1);
    const std::string szOld = Bytes("data\\stg\\old.stg2");
    StageEditState.m_szStagePath = "data\\stg\\old.stg2";
    FileDialogAnswer files("copy.stg2");
    Command(CMD_SAVE_AS);
    EXPECT_EQ(Bytes("data\\stg\\old.stg2"), szOld);
    EXPECT_EQ(_stricmp(StageEditState.m_szStagePath.c_str(), ".\\data\\stg\\copy.stg2"), 0);
    EXPECT_TRUE(FileExists(m_Folder.File("data\\stg\\copy.stg2")));
    EXPECT_EQ(StageEditState.m_bStageModified, 0);

    // A cancelled dialog writes nothing and keeps the mark.
    StageEditState.m_bStageModified = 1;
    files.Answer(nullptr);
    Command(CMD_SAVE_AS);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(_stricmp(StageEditState.m_szStagePath.c_str(), ".\\data\\stg\\copy.stg2"), 0);
}

TEST_F(StageFilesTest, AnUnwritableTargetKeepsTheOldFileAndTheMarkAndQuittingStaysOpen)
{
    WriteStage("data\\stg\\locked.stg2", "古い", 1);
    const std::string szOld = Bytes("data\\stg\\locked.stg2");
    ASSERT_TRUE(SetFileAttributesA(m_Folder.File("data\\stg\\locked.stg2").c_str(), FILE_ATTRIBUTE_READONLY));
    StageEditState.m_szStagePath = "data\\stg\\locked.stg2";
    Command(CMD_SAVE);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "data\\stg\\locked.stg2 の保存に失敗しました！\ndata\\stg\\locked.stg2：読み取り専用のため書き込めません。");
    EXPECT_EQ(Bytes("data\\stg\\locked.stg2"), szOld);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_FALSE(FileExists(m_Folder.File("data\\stg\\locked.stg2.tmp")));

    // Quitting by the top-level window (Escape takes this road too): Yes to
    // both questions, the save fails, the editor stays.
    m_Boxes.Clear();
    m_Boxes.Answer(IDYES);
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(50);
    ASSERT_EQ(m_Boxes.Texts().size(), 3u);
    EXPECT_EQ(m_Boxes.Texts()[0], "終了しますか？\n");
    EXPECT_EQ(m_Boxes.Texts()[1], SAVE_QUESTION);
    EXPECT_EQ(m_Boxes.Texts()[2], "data\\stg\\locked.stg2 の保存に失敗しました！\ndata\\stg\\locked.stg2：読み取り専用のため書き込めません。");
    EXPECT_TRUE(IsWindow(m_hWnd));
    EXPECT_EQ(Bytes("data\\stg\\locked.stg2"), szOld);
}

TEST_F(StageFilesTest, AFailedPaletteWriteSaysSoAndKeepsItsMark)
{
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("data\\EventPlt.dat"), "old palette"));
    ASSERT_TRUE(SetFileAttributesA(m_Folder.File("data\\EventPlt.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    StageEditState.m_bEventPltModified = 1;
    StageEditState.m_szStagePath = "data\\stg\\mine.stg2";
    Command(CMD_SAVE);
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    EXPECT_EQ(m_Boxes.Texts()[0], "data\\EventPlt.dat の保存に失敗しました！\ndata\\EventPlt.dat：読み取り専用のため書き込めません。");
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    // The stage is saved with the palette or not at all.
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_FALSE(FileExists(m_Folder.File("data\\stg\\mine.stg2")));

    m_Boxes.Clear();
    Command(CMD_SAVE_EVENT_PALETTE);
    EXPECT_EQ(m_Boxes.Texts(),
              std::vector<std::string>{"data\\EventPlt.dat の保存に失敗しました！\ndata\\EventPlt.dat：読み取り専用のため書き込めません。"});
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    EXPECT_EQ(Bytes("data\\EventPlt.dat"), "old palette");

    ASSERT_TRUE(SetFileAttributesA(m_Folder.File("data\\EventPlt.dat").c_str(), FILE_ATTRIBUTE_NORMAL));
    Command(CMD_SAVE_EVENT_PALETTE);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 0);
    EXPECT_NE(Bytes("data\\EventPlt.dat"), "old palette");
}

// How one file of a save fails.
enum SAVE_FAILURE
{
    SAVE_READ_ONLY,    // the author made the file read-only
    SAVE_DISK_FULL,    // the disk fills up while it is written
    SAVE_NOT_PLACED,   // another program holds it when it is to be replaced
};

struct SAVE_FAILURE_CASE
{
    const char* pszName;
    const char* pszFile;
    SAVE_FAILURE nFailure;
};

void PrintTo(const SAVE_FAILURE_CASE& c, std::ostream* os) { *os << c.pszName; }

const char* const MINE_STAGE = "data\\stg\\mine.stg2";
const char* const PALETTE_FILE = "data\\EventPlt.dat";

// Makes the file fail as the case says; the seams are put back by the fixture.
void MakeFail(const SAVE_FAILURE_CASE& c)
{
    if (c.nFailure == SAVE_READ_ONLY)
        ASSERT_TRUE(SetFileAttributesA(c.pszFile, FILE_ATTRIBUTE_READONLY));
    else if (c.nFailure == SAVE_DISK_FULL)
        SetDataFileWriteLimit(4, c.pszFile);  // the version word and nothing more
    else
        SetDataFileRenameFailure(c.pszFile);
}

// The line below the Part's that says why, as the box gives it.
std::string WhyLine(const SAVE_FAILURE_CASE& c)
{
    const char* const szWhy[] = {"読み取り専用のため書き込めません。", "ディスクの空きが足りません。",
                                 "別のプログラムが使用しているか、書き込みが禁止されています。"};
    return std::string(c.pszFile) + "：" + szWhy[c.nFailure];
}

const SAVE_FAILURE_CASE SAVE_FAILURES[] = {
    {"PaletteReadOnly", PALETTE_FILE, SAVE_READ_ONLY}, {"PaletteDiskFull", PALETTE_FILE, SAVE_DISK_FULL},
    {"PaletteNotPlaced", PALETTE_FILE, SAVE_NOT_PLACED}, {"StageReadOnly", MINE_STAGE, SAVE_READ_ONLY},
    {"StageDiskFull", MINE_STAGE, SAVE_DISK_FULL},     {"StageNotPlaced", MINE_STAGE, SAVE_NOT_PLACED},
};

class StageSaveFailureTest : public StageFilesTest, public ::testing::WithParamInterface<SAVE_FAILURE_CASE>
{
protected:
    void TearDown() override
    {
        SetFileAttributesA(GetParam().pszFile, FILE_ATTRIBUTE_NORMAL);
        SetDataFileWriteLimit(-1);
        SetDataFileRenameFailure(nullptr);
        StageFilesTest::TearDown();
    }
};

// Save writes the palette and the stage as one: whichever fails, and
// however, both files keep their bytes, both marks stay and the box names
// the file that failed, and below it why.
TEST_P(StageSaveFailureTest, LeavesBothFilesAndBothMarks)
{
    WriteStage(MINE_STAGE, "古い", 1);
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File(PALETTE_FILE), "old palette"));
    StageEditState.m_szStagePath = MINE_STAGE;
    StageEditState.m_bEventPltModified = 1;
    const std::map<std::string, std::string> before = ReadTree(m_Folder.File("data"));
    MakeFail(GetParam());
    Command(CMD_SAVE);
    SetFileAttributesA(GetParam().pszFile, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadTree(m_Folder.File("data")), before);
    EXPECT_EQ(m_Boxes.Texts(),
              std::vector<std::string>{std::string(GetParam().pszFile) + " の保存に失敗しました！\n" + WhyLine(GetParam())});
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
}

INSTANTIATE_TEST_SUITE_P(EachFile, StageSaveFailureTest, ::testing::ValuesIn(SAVE_FAILURES),
                         [](const ::testing::TestParamInfo<SAVE_FAILURE_CASE>& info) {
                             return std::string(info.param.pszName);
                         });

// The stage editor in a project folder of the table of names (inside the
// fixture's folder, which keeps the tool bars' pictures).
class StageSaveNamesTest : public StageFilesTest, public ::testing::WithParamInterface<sjis_names::SJIS_NAME_CASE>
{
protected:
    void SetUp() override
    {
        StageFilesTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            sjis_names::EnterProjectFolder(m_Project, m_Folder.File(GetParam().pszFolder), {"data", "data\\stg"}));
    }
    void TearDown() override
    {
        SetDataFileSetStop(0);
        m_Project.Leave();
        StageFilesTest::TearDown();
    }

    CurrentFolder m_Project;
};

// Save as under the name, then save over it again and again: each save
// writes the stage and the palette, and a save cut short is finished.
TEST_P(StageSaveNamesTest, EverySaveOverTheStageSucceedsAndACutSaveIsFinished)
{
    const std::string szFile = GetParam().StageFile();
    FileDialogAnswer files(szFile.c_str());
    int nSaves = 0;
    ASSERT_NO_FATAL_FAILURE(sjis_names::SaveThriceAndRecoverACutSave([&] {
        m_Boxes.Clear();
        StageEditState.m_bStageModified = 1;
        Command(nSaves++ == 0 ? CMD_SAVE_AS : CMD_SAVE);
        return sjis_names::SaveFailure(m_Boxes.Texts(), StageEditState.m_bStageModified != 0,
                                       "the stage is still marked modified");
    }));
    EXPECT_EQ(files.m_vTitles.size(), 1u);
    EXPECT_EQ(_stricmp(StageEditState.m_szStagePath.c_str(), (".\\" + GetParam().StagePath()).c_str()), 0)
        << StageEditState.m_szStagePath;
    cStage saved;
    ASSERT_TRUE(saved.LoadFile(GetParam().StagePath().c_str()));
    EXPECT_EQ(saved.Chip(2, 2), 5);
}

INSTANTIATE_TEST_SUITE_P(Names, StageSaveNamesTest, ::testing::ValuesIn(sjis_names::SjisNameCases),
                         sjis_names::SjisNameCaseName);

// ---------------------------------------------------------------------------
// The save question on quitting
// ---------------------------------------------------------------------------

struct QUIT_CASE
{
    const char* szName;
    int bStage;    // the stage is modified
    int bPalette;  // the event palette is modified
    int nAnswer;
    int bClosed;
    int bStageWritten;
    int bPaletteWritten;
};

class QuitQuestionTest : public StageFilesTest, public ::testing::WithParamInterface<QUIT_CASE>
{
};

TEST_P(QuitQuestionTest, EachAnswerDoesWhatItSays)
{
    const QUIT_CASE& c = GetParam();
    StageEditState.m_szStagePath = "data\\stg\\mine.stg2";
    StageEditState.m_bStageModified = c.bStage;
    StageEditState.m_bEventPltModified = c.bPalette;
    m_Boxes.Answer(c.nAnswer);
    SendMessageA(Main()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(50);
    std::vector<std::string> vExpected;
    if (c.bStage)
        vExpected.push_back(SAVE_QUESTION);
    if (c.bPalette && !(c.bStage && c.nAnswer == IDCANCEL))
        vExpected.push_back(PALETTE_QUESTION);
    EXPECT_EQ(m_Boxes.Texts(), vExpected);
    EXPECT_EQ(IsWindow(m_hWnd) == FALSE, c.bClosed != 0);
    EXPECT_EQ(FileExists(m_Folder.File("data\\stg\\mine.stg2")), c.bStageWritten != 0);
    EXPECT_EQ(FileExists(m_Folder.File("data\\EventPlt.dat")), c.bPaletteWritten != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuitQuestionTest,
    ::testing::Values(QUIT_CASE{"StageYes", 1, 0, IDYES, 1, 1, 0}, QUIT_CASE{"StageNo", 1, 0, IDNO, 1, 0, 0},
                      QUIT_CASE{"StageCancel", 1, 0, IDCANCEL, 0, 0, 0},
                      QUIT_CASE{"PaletteYes", 0, 1, IDYES, 1, 0, 1}, QUIT_CASE{"PaletteNo", 0, 1, IDNO, 1, 0, 0},
                      QUIT_CASE{"PaletteCancel", 0, 1, IDCANCEL, 0, 0, 0},
                      QUIT_CASE{"BothYes", 1, 1, IDYES, 1, 1, 1}, QUIT_CASE{"BothCancel", 1, 1, IDCANCEL, 0, 0, 0},
                      QUIT_CASE{"Unmodified", 0, 0, IDCANCEL, 1, 0, 0}),
    [](const ::testing::TestParamInfo<QUIT_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// New, open, close
// ---------------------------------------------------------------------------

TEST_F(StageFilesTest, OpenReplacesTheStageClearsTheHistoryAndRebuildsTheWindow)
{
    WriteStage("data\\stg\\other.stg2", "他のステージ", 7);
    StageEditState.m_bStageModified = 0;
    const HWND hOld = Main()->m_hWnd;
    FileDialogAnswer files("other.stg2");
    Command(CMD_OPEN_KEY);
    ASSERT_EQ(files.m_vTitles.size(), 1u);
    EXPECT_EQ(files.m_vTitles[0], "読み込むファイルの選択");
    EXPECT_TRUE(m_Boxes.Texts().empty());
    EXPECT_EQ(Stage.m_szName, "他のステージ");
    EXPECT_EQ(Stage.Chip(0, 0), 7);
    EXPECT_EQ(_stricmp(StageEditState.m_szStagePath.c_str(), ".\\data\\stg\\other.stg2"), 0);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    ASSERT_NE(Main(), nullptr);
    EXPECT_FALSE(IsWindow(hOld));
    EXPECT_NE(WindowTitle().find("other.stg2"), std::string::npos) << WindowTitle();
}

// Cut short, with a map size that does not fit its cells, and from a newer program.
struct DAMAGED_CASE
{
    const char* szName;
    int nDamage;  // 0 cut, 1 geometry, 2 newer version
};

class DamagedStageTest : public StageFilesTest, public ::testing::WithParamInterface<DAMAGED_CASE>
{
};

TEST_P(DamagedStageTest, OpeningItSaysSoAndLeavesTheOpenStageAsItWas)
{
    WriteStage("data\\stg\\bad.stg2", "壊れた", 7);
    std::string szBytes = Bytes("data\\stg\\bad.stg2");
    switch (GetParam().nDamage) {
    case 0:
        szBytes.resize(szBytes.size() / 2);
        break;
    case 1:
        szBytes[4] = 40;  // the width, right after the version: 40 columns do not fit the stored cells
        break;
    case 2:
        szBytes[0] = 7;  // version 263
        break;
    }
    ASSERT_TRUE(TempFolder::WriteAll(m_Folder.File("data\\stg\\bad.stg2"), szBytes));
    StageEditState.m_szStagePath = "data\\stg\\mine.stg2";
    const HWND hOld = Main()->m_hWnd;
    FileDialogAnswer files("bad.stg2");
    m_Boxes.Answer(IDNO);  // the save question: the stage is not saved first
    Command(CMD_OPEN);

    ASSERT_EQ(m_Boxes.Texts().size(), 2u);
    EXPECT_EQ(m_Boxes.Texts()[0], SAVE_QUESTION);
    const std::string szText = m_Boxes.Texts()[1];
    EXPECT_NE(szText.find("bad.stg2 の読み込みに失敗しました！\n"), std::string::npos) << szText;
    EXPECT_EQ(szText.find("上位のバージョン") != std::string::npos, GetParam().nDamage == 2) << szText;
    EXPECT_EQ(Stage.m_szName, "作業中");
    EXPECT_EQ(Stage.Chip(2, 2), 5);
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_szStagePath, "data\\stg\\mine.stg2");
    EXPECT_EQ(Main()->m_hWnd, hOld);
    EXPECT_FALSE(FileExists(m_Folder.File("data\\stg\\mine.stg2")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStageTest,
                         ::testing::Values(DAMAGED_CASE{"Cut", 0}, DAMAGED_CASE{"Geometry", 1},
                                           DAMAGED_CASE{"TooNew", 2}),
                         [](const ::testing::TestParamInfo<DAMAGED_CASE>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(StageFilesTest, AModifiedStageIsOfferedForSavingBeforeNewOpenAndClose)
{
    StageEditState.m_szStagePath = "data\\stg\\mine.stg2";
    FileDialogAnswer files(nullptr);
    // Cancel: nothing else happens.
    m_Boxes.Answer(IDCANCEL);
    for (WORD wId : {CMD_NEW, CMD_OPEN, CMD_CLOSE}) {
        m_Boxes.Clear();
        Command(wId);
        EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{SAVE_QUESTION}) << wId;
    }
    EXPECT_TRUE(files.m_vTitles.empty());
    EXPECT_EQ(Stage.Chip(2, 2), 5);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_EQ(StageEditState.m_bStageOpen, 1);

    // Yes saves, then Close goes on.
    m_Boxes.Clear();
    m_Boxes.Answer(IDYES);
    Command(CMD_CLOSE);
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{SAVE_QUESTION});
    cStage saved;
    ASSERT_TRUE(saved.LoadFile(m_Folder.File("data\\stg\\mine.stg2").c_str()));
    EXPECT_EQ(saved.Chip(2, 2), 5);
    EXPECT_EQ(StageEditState.m_bStageOpen, 0);
    EXPECT_TRUE(StageEditState.m_szStagePath.empty());
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(Stage.Chip(2, 2), 0);
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(lpDlgChip, nullptr);
}

// New, Open and Close rebuild the window; the event palette is the
// project's and stays, and so must its unsaved mark: quitting afterwards
// still asks, and Yes writes the edit.
class PaletteAcrossRebuildTest : public StageFilesTest, public ::testing::WithParamInterface<WORD>
{
};

TEST_P(PaletteAcrossRebuildTest, AnUnsavedPaletteEditIsStillAskedForWhenQuitting)
{
    WriteStage("data\\stg\\Default.stg2", "デフォルト", 3);
    WriteStage("data\\stg\\other.stg2", "他のステージ", 7);
    StageEditState.m_bStageModified = 0;
    EventPltTable[1].m_szName = "鍵付きの扉";
    StageEditState.m_bEventPltModified = 1;
    const HWND hOld = Main()->m_hWnd;
    FileDialogAnswer files("other.stg2");
    m_Boxes.Answer(IDYES);  // the new-stage question
    Command(GetParam());
    ASSERT_NE(Main(), nullptr);
    ASSERT_FALSE(IsWindow(hOld));  // the window was rebuilt
    EXPECT_EQ(StageEditState.m_bEventPltModified, 1);
    EXPECT_FALSE(FileExists(m_Folder.File("data\\EventPlt.dat")));

    m_Boxes.Clear();
    SendMessageA(Main()->m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(50);
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{PALETTE_QUESTION});
    EXPECT_FALSE(IsWindow(m_hWnd));
    VECTOR_CLASS<cEvent> saved;
    ASSERT_TRUE(LoadTableFile(saved, m_Folder.File("data\\EventPlt.dat").c_str()));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].m_szName, "鍵付きの扉");
    EXPECT_FALSE(FileExists(m_Folder.File("data\\EventPlt.dat.tmp")));
}

INSTANTIATE_TEST_SUITE_P(Commands, PaletteAcrossRebuildTest, ::testing::Values(CMD_NEW, CMD_OPEN, CMD_CLOSE),
                         [](const ::testing::TestParamInfo<WORD>& info) {
                             return info.param == CMD_NEW ? std::string("New")
                                    : info.param == CMD_OPEN ? std::string("Open")
                                                             : std::string("Close");
                         });

TEST_F(StageFilesTest, NoAtTheSaveQuestionDropsTheEditsAndNewAsksItsOwnQuestion)
{
    WriteStage("data\\stg\\Default.stg2", "デフォルト", 3);
    m_Boxes.Answer(IDNO);
    Command(CMD_NEW);
    // No to the new-stage question too: the stage stays.
    EXPECT_EQ(m_Boxes.Texts(),
              (std::vector<std::string>{SAVE_QUESTION, "現在のステージは破棄されます。\n新規作成しますか？\n"}));
    EXPECT_EQ(Stage.Chip(2, 2), 5);

    // Unmodified: only the new-stage question, and Yes makes the stage from the default stage.
    StageEditState.m_bStageModified = 0;
    StageEditState.m_szStagePath = "data\\stg\\mine.stg2";
    m_Boxes.Clear();
    m_Boxes.Answer(IDYES);
    Command(CMD_NEW);
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"現在のステージは破棄されます。\n新規作成しますか？\n"});
    EXPECT_EQ(Stage.m_szName, "デフォルト");
    EXPECT_EQ(Stage.Chip(0, 0), 3);
    EXPECT_TRUE(StageEditState.m_szStagePath.empty());
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
}

TEST_F(StageFilesTest, NewWithoutADefaultStageTakesTheBuiltInDefaultsAndSaysWhichFileFailed)
{
    StageEditState.m_bStageModified = 0;
    StageEditState.m_bStageOpen = 0;
    Command(CMD_NEW);
    EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{"デフォルトステージ data\\stg\\Default.stg2 の読み込みに失敗しました！"});
    EXPECT_EQ(StageEditState.m_bStageOpen, 1);
    EXPECT_EQ(Stage.m_szName, "ステージ");
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(Stage.m_nHeight, 15);
    EXPECT_EQ(Stage.Chip(2, 2), 0);
    EXPECT_TRUE(StageEditState.m_szStagePath.empty());
    ASSERT_NE(Main(), nullptr);
    EXPECT_NE(lpDlgChip, nullptr);
}

// The built-in new stage saved: the data version, the twenty scalars with
// their new-stage defaults, then cells, position groups, placed enemies,
// events and the three condition lists, as the stage document lays them out.
TEST_F(StageFilesTest, ANewStageSavedHoldsExactlyTheNewStageDefaults)
{
    StageEditState.m_bStageModified = 0;
    StageEditState.m_bStageOpen = 0;
    Command(CMD_NEW);
    FileDialogAnswer files("fresh.stg2");
    Command(CMD_SAVE_AS);
    ByteBuilder expected;
    expected.Int(262);
    // width, height, row stride, row shift, ally start group
    expected.Int(20).Int(15).Int(32).Int(5).Int(0);
    // reward value, amount, turn deduction, in percent, repeat clear correction
    expected.Int(1).Int(0).Int(0).Int(1).Int(50);
    // experience correction and when cleared, money correction and when cleared
    expected.Int(100).Int(50).Int(100).Int(50);
    // name, background, music, all groups at once, clear and game-over images
    expected.Text("ステージ").Int(1).Int(0).Int(1).Int(1).Int(1);
    // 15 rows of 32 cells (20 and their padding), all terrain 0
    expected.Int(15 * 32).Ints(15 * 32, 0);
    // two empty position groups: centre, name, no cells
    expected.Int(2);
    for (int i = 0; i < 2; ++i)
        expected.Int(0).Int(0).Text("").Int(0);
    // no placed enemies, events, victory, defeat or other conditions
    expected.Int(0).Int(0).Int(0).Int(0).Int(0);
    EXPECT_EQ(Bytes("data\\stg\\fresh.stg2"), expected.Bytes());
}

TEST_F(StageFilesTest, TheDefaultStageIsChosenRelativeAndStoredInTheConfiguration)
{
    WriteStage("data\\stg\\base.stg2", "基本", 2);
    FileDialogAnswer files("base.stg2");
    Command(CMD_DEFAULT_STAGE);
    ASSERT_EQ(files.m_vTitles.size(), 1u);
    EXPECT_EQ(files.m_vTitles[0], "デフォルトステージの選択");
    EXPECT_EQ(_stricmp(EditConfig.m_szDefaultStage.c_str(), ".\\data\\stg\\base.stg2"), 0);
    cEditConfig stored;
    ASSERT_TRUE(stored.LoadFile(m_Folder.File("e_data\\EditConfig.dat").c_str()));
    EXPECT_EQ(stored.m_szDefaultStage, EditConfig.m_szDefaultStage);

    // A cancelled choice keeps it.
    files.Answer(nullptr);
    Command(CMD_DEFAULT_STAGE);
    EXPECT_EQ(_stricmp(EditConfig.m_szDefaultStage.c_str(), ".\\data\\stg\\base.stg2"), 0);
}

}  // namespace

}  // namespace stage_files_test
