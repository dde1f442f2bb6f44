// The whole game program on a project folder the test writes: its window, report log, placement file and test-play notices.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/Serial.h"
#include "game/core/GameRecords.h"
#include "game/core/GameWindow.h"
#include "game/core/Scene.h"
#include "game/core/tests/gui/GameDriver.h"
#include "test_support/ImageBytes.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Event.h"
#include "model/Land.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/WorldMap.h"
#include "test_support/EditorStandIn.h"
#include "test_support/FileTree.h"
#include "test_support/ProgramRunner.h"
#include "test_support/Progress.h"
#include "test_support/TestFiles.h"

namespace game_program_gui_test {

namespace {

constexpr DWORD RUN_TIMEOUT_MS = 60000;

// ---------------------------------------------------------------------------
// The project folder
// ---------------------------------------------------------------------------

void WriteSystemIni(const std::string& strDir, int nWindowMode)
{
    std::ofstream ini(strDir + "\\System.ini", std::ios::binary | std::ios::trunc);
    ini << "WindowMode=" << nWindowMode << "\r\nColor=0\r\nVSync=0\r\nFrameRate=60\r\nShowFps=1\r\nExit\r\n";
}

template <class T>
void EnsureOneEntry(VECTOR_CLASS<T>& table)
{
    if (table.empty())
        table.push_back(T());
}

bool WriteImage(const char* szName, int nWidth, int nHeight)
{
    return WriteBmp24(std::string("image\\") + szName, nWidth, nHeight,
                      [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>((x * 4) << 8 | (y * 4)); });
}

// Writes, relative to the current folder, every project file through the
// project save (the model's default records, one entry in each list the game
// needs), the images the start-up needs and System.ini.
void WriteProjectFiles()
{
    for (const char* szDir : {"data", "data\\database", "data\\stg", "e_data", "image"})
        CreateDirectoryA(szDir, nullptr);
    Database.MakeDefaultTables();
    System.SetDefaults();
    EditConfig.SetDefaults();  // the working stage goes to its default stage
    EnsureOneEntry(LandTable);
    EnsureOneEntry(SkillListTable);
    EnsureOneEntry(ClassTable);
    EnsureOneEntry(FriendTable);
    EnsureOneEntry(EnemyTable);
    std::string strFailed;
    ASSERT_EQ(SaveProjectFiles(strFailed), 1) << strFailed;
    const char* const aszImages[] = {"MapChara.bmp", "Accessory.bmp", "Symbol.bmp", "Window.bmp",
                                     "Number_b.bmp", "Title.bmp",     "GameMode.bmp"};
    for (const char* szName : aszImages)
        ASSERT_TRUE(WriteImage(szName, 64, 64));
    ASSERT_TRUE(WriteImage("Character1.bmp", 96, 96));
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(WriteImage(("Effect" + std::to_string(i) + ".bmp").c_str(), 64, 64));
    WriteSystemIni(".", 1);
}

// ---------------------------------------------------------------------------
// One run of the game program
// ---------------------------------------------------------------------------

class GameProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentFolder current;
        ASSERT_TRUE(current.Enter(m_strDir));
        WriteProjectFiles();
        m_strExe = ProgramBesideTests("Vantrel2_Game.exe");
    }

    // Started as the editor starts a test play: show command 5.
    void StartGame(int nCopy = 0)
    {
        ASSERT_NE(GetFileAttributesA(m_strExe.c_str()), INVALID_FILE_ATTRIBUTES) << m_strExe << " is not built";
        ASSERT_TRUE(m_aGame[nCopy].Start(m_strExe, m_strDir, 5)) << "error " << m_aGame[nCopy].StartError();
    }

    // Pumps this thread's messages (the notices), answers the games' boxes
    // and watches their windows, until the condition holds; while the games
    // work (test_support/Progress.h), for up to dwTimeout of their processor time.
    bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeout = RUN_TIMEOUT_MS)
    {
        std::vector<DWORD> vGames;
        for (const ProgramRunner& game : m_aGame)
            if (game.IsStarted())
                vGames.push_back(game.Id());
        return WaitWhileProgressing([&] {
            for (int nCopy = 0; nCopy < 2; ++nCopy) {
                if (!m_aGame[nCopy].IsStarted())
                    continue;
                if (HWND hGame = m_aGame[nCopy].FindWindow(GAME_WINDOW_CLASS)) {
                    m_ahGame[nCopy] = hGame;
                    m_bEverVisible = m_bEverVisible || IsWindowVisible(hGame);
                }
                m_aGame[nCopy].AnswerBoxes(m_nBoxAnswer);
            }
            return done();
        }, ProcessorProgress(vGames, dwTimeout));
    }

    // The texts of the boxes of both copies, in the order they were answered per copy.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> v = m_aGame[0].BoxTexts();
        v.insert(v.end(), m_aGame[1].BoxTexts().begin(), m_aGame[1].BoxTexts().end());
        return v;
    }

    bool Exited(int nCopy = 0) const { return m_aGame[nCopy].Exited(); }
    DWORD ExitCode(int nCopy = 0) const { return m_aGame[nCopy].ExitCode(); }
    const std::vector<TEST_PLAY_NOTICE>& Notices() const { return m_Editor.Notices(); }

    // The log is written in text mode: its line ends are taken back to "\n".
    std::string ReportLog() const
    {
        std::string str = TempFolder::ReadAll(m_strDir + "\\Report_Game.txt");
        std::erase(str, '\r');
        return str;
    }

    // A save of the editor stopped once Land.dat was in place, with System.dat
    // (the game's name "続きの旅") still its finished temporary file.
    void StopASaveAfterLand()
    {
        const cSystem oldSystem = System;
        CurrentFolder current;
        ASSERT_TRUE(current.Enter(m_strDir));
        System.m_szGameName = "続きの旅";
        SetDataFileSetStop(1);
        {
            cDataFileSet files;
            EXPECT_EQ(SaveTableFile(LandTable, ProjectPathTable[PATH_LAND].c_str()), 1);
            EXPECT_EQ(System.SaveFile(ProjectPathTable[PATH_SYSTEM].c_str()), 1);
            EXPECT_EQ(files.Commit(), 0);
        }
        SetDataFileSetStop(0);
        System = oldSystem;
    }

    EditorStandIn m_Editor{EDITOR_WINDOW_CLASS, EDITOR_WINDOW_TITLE};
    TempFolder m_Folder;
    // The project folder, without its last backslash.
    const std::string m_strDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    std::string m_strExe;
    ProgramRunner m_aGame[2];
    HWND m_ahGame[2] = {};
    HWND& m_hGame = m_ahGame[0];
    int m_nBoxAnswer = IDOK;
    bool m_bEverVisible = false;
};

TEST_F(GameProgramTest, ATestPlayRunsClosesAndSavesItsWindowPlacement)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Closed once the report is whole: a game closed while it still loads
    // on a busy machine may leave a worker behind, and then ends without
    // the display lines DxDiag has not given yet.
    ASSERT_TRUE(PumpUntil([&] {
        return !Notices().empty() && m_hGame && IsWindowVisible(m_hGame) &&
               ReportLog().find("\nTextureMem : ") != std::string::npos;
    })) << ReportLog();
    ASSERT_FALSE(Exited());
    RECT rc = {};
    GetClientRect(m_hGame, &rc);
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
    const std::string strLog = ReportLog();
    EXPECT_EQ(strLog.rfind("App : ver 262", 0), 0u) << strLog;
    EXPECT_NE(strLog.find("Mode : Window"), std::string::npos) << strLog;

    PostMessageA(m_hGame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Exited(); }));
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
    // The display lines follow the depth line, however late their description came.
    const std::string strEnded = ReportLog();
    const size_t nBpp = strEnded.find("Bpp : 32\n");
    ASSERT_NE(nBpp, std::string::npos) << strEnded;
    const size_t nNext = strEnded.find('\n', nBpp) + 1;
    EXPECT_EQ(strEnded.compare(nNext, 9, "DirectX 9"), 0) << strEnded;
    EXPECT_NE(strEnded.find("\nTextureMem : ", nNext), std::string::npos) << strEnded;

    // Start, then the end notice from the window's destruction and once more after the pump.
    ASSERT_EQ(Notices().size(), 3u);
    const ULONG_PTR adwTags[3] = {1, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Notices()[i].dwTag, adwTags[i]) << i;
        EXPECT_EQ(Notices()[i].cbData, 4u) << i;
        EXPECT_EQ(Notices()[i].nValue, 1) << i;
    }
    EXPECT_EQ(Notices()[0].hGame, m_hGame);

    // Window.dat: data version, x, y, client width and height, maximised.
    const std::string strWindow = TempFolder::ReadAll(m_strDir + "\\user_data\\Window.dat");
    ASSERT_EQ(strWindow.size(), 24u);
    int32_t anField[6];
    std::memcpy(anField, strWindow.data(), sizeof(anField));
    EXPECT_EQ(anField[0], 262);
    EXPECT_EQ(anField[3], 640);
    EXPECT_EQ(anField[4], 480);
    EXPECT_EQ(anField[5], 0);
}

// A save the editor did not end (stopped once Land.dat was in place, with
// System.dat still its finished temporary file) is finished by the game's
// start before the project is read: the window takes the new game name.
TEST_F(GameProgramTest, AStartFinishesASaveCutShortBeforeTheProjectIsRead)
{
    ASSERT_NO_FATAL_FAILURE(StopASaveAfterLand());
    const std::string strSystem = TempFolder::ReadAll(m_strDir + "\\data\\database\\System.dat.tmp");
    ASSERT_FALSE(strSystem.empty());
    ASSERT_TRUE(FileExists(m_strDir + "\\" + DATA_FILE_SET_JOURNAL));

    ASSERT_NO_FATAL_FAILURE(StartGame());
    char szTitle[64] = "";
    ASSERT_TRUE(PumpUntil([&] { return m_hGame && GetWindowTextA(m_hGame, szTitle, sizeof(szTitle)) > 0; }));
    EXPECT_STREQ(szTitle, "続きの旅");
    EXPECT_EQ(TempFolder::ReadAll(m_strDir + "\\data\\database\\System.dat"), strSystem);
    for (const auto& one : ReadTree(m_strDir)) {
        EXPECT_FALSE(one.first.size() > 4 && one.first.compare(one.first.size() - 4, 4, ".tmp") == 0) << one.first;
        EXPECT_NE(one.first, DATA_FILE_SET_JOURNAL);
    }
    EXPECT_NE(ReportLog().find("\n前回中断された保存を完了しました：data\\database\\System.dat\n"), std::string::npos)
        << ReportLog();

    // Closed once the report is whole, as the first case closes it.
    ASSERT_TRUE(PumpUntil([&] { return ReportLog().find("\nTextureMem : ") != std::string::npos; }));
    PostMessageA(m_hGame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Exited(); }));
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
}

// The same save, with System.dat held by another program while the game
// starts: the start names the file and, ended at the box, reads nothing (the
// window never takes the new name) and leaves the save for the next start.
TEST_F(GameProgramTest, AStartThatCannotFinishASaveSaysSoAndReadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StopASaveAfterLand());
    const std::string strOldSystem = TempFolder::ReadAll(m_strDir + "\\data\\database\\System.dat");
    HANDLE hHeld = CreateFileA((m_strDir + "\\data\\database\\System.dat").c_str(), GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    m_nBoxAnswer = IDCANCEL;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const bool bExited = PumpUntil([&] { return Exited(); });
    CloseHandle(hHeld);
    ASSERT_TRUE(bExited);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].rfind("前回中断された保存を完了できません。\ndata\\database\\System.dat：別のプログラムが使用して", 0),
              0u)
        << BoxTexts()[0];
    char szTitle[64] = "";
    if (m_hGame)
        GetWindowTextA(m_hGame, szTitle, sizeof(szTitle));
    EXPECT_STRNE(szTitle, "続きの旅");
    EXPECT_EQ(TempFolder::ReadAll(m_strDir + "\\data\\database\\System.dat"), strOldSystem);
    EXPECT_TRUE(FileExists(m_strDir + "\\" + DATA_FILE_SET_JOURNAL));
    EXPECT_TRUE(FileExists(m_strDir + "\\data\\database\\System.dat.tmp"));
    // The editor hears that the start failed.
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().dwTag, 0u);
    EXPECT_EQ(Notices().back().nValue, 0);
}

// The whole-program driver's press on a loaded machine: the driver comes
// back to let the key go a second after a frame read it, and yet only that
// frame read it held (the game repeats a direction held for 18 frames).
TEST_F(GameProgramTest, ADriverHeldUpAfterAFrameReadTheKeyStillPressesItForOneFrame)
{
    GameDriver game;
    ASSERT_TRUE(game.Start(m_strExe, m_strDir)) << game.Why();
    ASSERT_TRUE(game.WaitUntil([&] { return game.Scene() == SCENE_TITLE && game.State() > 0; })) << game.Why();
    game.SetLetGoDelay(1000);
    ASSERT_TRUE(game.Press(VK_DOWN)) << game.Why();
    EXPECT_EQ(game.HeldFrames(), 1);
    ASSERT_TRUE(game.Press(VK_DOWN)) << game.Why();
    EXPECT_EQ(game.HeldFrames(), 1);
}

// The saved placement: the place always, the size only in a resizable window.
struct PLACEMENT_CASE
{
    const char* szName;
    int nWindowMode;
    int bMaximized;
    int nClientWidth;
    int nClientHeight;
};

class PlacementTest : public GameProgramTest, public ::testing::WithParamInterface<PLACEMENT_CASE>
{
};

TEST_P(PlacementTest, TheWindowOpensWhereItWasSaved)
{
    const PLACEMENT_CASE& c = GetParam();
    WriteSystemIni(m_strDir, c.nWindowMode);
    CreateDirectoryA((m_strDir + "\\user_data").c_str(), nullptr);
    cWindowInfo info;
    info.Set(50, 40, 800, 600, c.bMaximized);
    ASSERT_EQ(info.SaveFile((m_strDir + "\\user_data\\Window.dat").c_str()), 1);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(PumpUntil([&] { return m_hGame && IsWindowVisible(m_hGame); }));
    // The window thread places the window once it shows.
    ASSERT_TRUE(WaitInputHandled(m_hGame));
    EXPECT_EQ(IsZoomed(m_hGame) != 0, c.bMaximized != 0);
    if (!c.bMaximized) {
        RECT rcWindow = {}, rcClient = {};
        GetWindowRect(m_hGame, &rcWindow);
        GetClientRect(m_hGame, &rcClient);
        EXPECT_EQ(rcWindow.left, 50);
        EXPECT_EQ(rcWindow.top, 40);
        EXPECT_EQ(rcClient.right, c.nClientWidth);
        EXPECT_EQ(rcClient.bottom, c.nClientHeight);
    }
    PostMessageA(m_hGame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Exited(); }));
}

const PLACEMENT_CASE PlacementCases[] = {
    {"WindowKeepsItsSize", 1, 0, 640, 480},
    {"ResizableTakesTheSavedSize", 2, 0, 800, 600},
    {"Maximised", 1, 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(PlacementCases),
                         [](const ::testing::TestParamInfo<PLACEMENT_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// A second copy asks whether to close the first; the answer decides which copy runs.
struct SECOND_COPY
{
    const char* szName;
    int nAnswer;
    bool bFirstSurvives;
};

class SecondCopyTest : public GameProgramTest, public ::testing::WithParamInterface<SECOND_COPY>
{
};

TEST_P(SecondCopyTest, TheAnswerDecidesWhichCopyRuns)
{
    const SECOND_COPY& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(0));
    ASSERT_TRUE(PumpUntil([&] { return m_ahGame[0] && IsWindowVisible(m_ahGame[0]); }));
    m_nBoxAnswer = c.nAnswer;
    ASSERT_NO_FATAL_FAILURE(StartGame(1));
    ASSERT_TRUE(PumpUntil([&] { return !BoxTexts().empty(); }));
    EXPECT_EQ(BoxTexts()[0].rfind("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？", 0), 0u);
    if (c.bFirstSurvives) {
        ASSERT_TRUE(PumpUntil([&] { return Exited(1); }));
        EXPECT_EQ(ExitCode(1), 0u);
        EXPECT_FALSE(Exited(0));
    } else {
        ASSERT_TRUE(PumpUntil([&] { return Exited(0) && m_ahGame[1] && IsWindowVisible(m_ahGame[1]); }));
        EXPECT_EQ(ExitCode(0), 0u);
        EXPECT_FALSE(Exited(1));
        PostMessageA(m_ahGame[1], WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return Exited(1); }));
        EXPECT_EQ(ExitCode(1), 0u);
    }
}

const SECOND_COPY SecondCopies[] = {
    {"AnswerNo", IDNO, true},
    {"AnswerYes", IDYES, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SecondCopyTest, ::testing::ValuesIn(SecondCopies),
                         [](const ::testing::TestParamInfo<SECOND_COPY>& info) {
                             return std::string(info.param.szName);
                         });

struct FAILED_START
{
    const char* szName;
    std::function<void(const std::string& strDir)> prepare;
    const char* szReport;  // the line the report log and the box show
    bool bMayShow = false;  // a full-screen device attempt may show the window first
};

void MakeFileTooNew(const std::string& strPath)
{
    std::fstream file(strPath, std::ios::in | std::ios::out | std::ios::binary);
    const int32_t nVersion = 263;
    file.write(reinterpret_cast<const char*>(&nVersion), 4);
}

const FAILED_START FailedStarts[] = {
    {"NoDataFolder", [](const std::string& strDir) { TempFolder::RemoveTree(strDir + "\\data"); },
     "データ（「data」フォルダ）が存在しません！ゲームを中止します。"},
    {"TableTooNew",
     [](const std::string& strDir) { MakeFileTooNew(strDir + "\\data\\database\\CompatiType.dat"); },
     "data\\database\\CompatiType.dat の読み込みに失敗しました！\n"
     "ソフトより上位のバージョンのファイルは使用できません。"},
    {"TableMissing", [](const std::string& strDir) { DeleteFileA((strDir + "\\data\\database\\PartyVal.dat").c_str()); },
     "data\\database\\PartyVal.dat の読み込みに失敗しました！\n"},
    // Xvfb offers no full-screen mode: the device cannot be made, and the game says so.
    {"FullScreenWithoutADevice", [](const std::string& strDir) { WriteSystemIni(strDir, 0); },
     "画面（Direct3Dデバイス）を作成できません！ゲームを中止します。\n(フルスクリーン ", true},
};

class FailedStartTest : public GameProgramTest, public ::testing::WithParamInterface<FAILED_START>
{
};

TEST_P(FailedStartTest, EndsWithItsReportUnshownAndTellsTheEditor)
{
    const FAILED_START& c = GetParam();
    c.prepare(m_strDir);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(PumpUntil([&] { return Exited(); }));
    EXPECT_EQ(ExitCode(), 0u);
    if (!c.bMayShow) {
        EXPECT_FALSE(m_bEverVisible);
    }
    EXPECT_NE(ReportLog().find(c.szReport), std::string::npos) << ReportLog();
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].find(c.szReport), 0u) << BoxTexts()[0];
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0].dwTag, 1u);
    EXPECT_EQ(Notices()[0].nValue, 1);
    EXPECT_EQ(Notices()[1].dwTag, 0u);
    EXPECT_EQ(Notices()[1].nValue, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedStartTest, ::testing::ValuesIn(FailedStarts),
                         [](const ::testing::TestParamInfo<FAILED_START>& info) {
                             return std::string(info.param.szName);
                         });

} // namespace

}  // namespace game_program_gui_test
