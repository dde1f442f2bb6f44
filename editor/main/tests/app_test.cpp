// Tests of the editor's shell: reopening the last stage, the idle step's pacing, the shutdown saves, the battle-mode choice and the project folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/main/Startup.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/tests/ProjectFixture.h"
#include "foundation/Timing.h"
#include "model/EditConfig.h"
#include "model/GValInfo.h"
#include "model/Project.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/SystemIni.h"
#include "model/tests/DbTestSupport.h"
#include "test_support/Messages.h"

namespace app_test {

using namespace stage_test;

namespace {

// A scratch project folder as the working folder, with the stage and configuration folders.
class ShellTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the relative paths below resolve against the working
        // folder it provides.
        ScratchProject::SetUp();
        CreateDirectoryA("data\\stg", nullptr);
        CreateDirectoryA("e_data", nullptr);
        bStageOpen = 0;
        szStagePath.clear();
    }
    void TearDown() override
    {
        bStageOpen = 0;
        szStagePath.clear();
        // ExitApplication reads this flag to decide whether to save the configuration, so a test
        // that set it must not leave it on for the next one.
        bAppInitialised = 0;
        ResetStage(Stage);
        ScratchProject::TearDown();
    }
};

// ---------------------------------------------------------------------------
// LoadLastStage
// ---------------------------------------------------------------------------

enum STAGE_FILE { FILE_NONE, FILE_GOOD, FILE_DAMAGED };

// One start-up situation. nFile says what is written at szPath before the call; FILE_NONE writes
// nothing, which serves both the empty path and the path of a file that does not exist.
struct LAST_STAGE_CASE
{
    const char* szName;
    const char* szPath;
    STAGE_FILE nFile;
    bool bLoads;
    const char* szStageName;  // the working stage's name afterwards
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const LAST_STAGE_CASE& c, std::ostream* os) { *os << c.szName; }

class LastStage : public ShellTest, public ::testing::WithParamInterface<LAST_STAGE_CASE>
{
};

TEST_P(LastStage, OpensTheStageOrStartsWithNone)
{
    const LAST_STAGE_CASE& c = GetParam();
    if (c.nFile == FILE_GOOD) {
        cStage stage;
        ResetStage(stage);
        stage.m_szName = "前回のステージ";
        ASSERT_TRUE(stage.SaveFile(c.szPath));
    } else if (c.nFile == FILE_DAMAGED) {
        // The length is passed explicitly because the literal contains zero bytes, which would
        // otherwise end the string early.
        ASSERT_TRUE(TempFolder::WriteAll(c.szPath, std::string("\x06\x01\0\0\x40", 5)));
    }
    // What the project load left in the working stage.
    ResetStage(Stage);
    Stage.m_szName = "既定ステージ";
    // The globals start as if another stage were open, so a failed load passes only if
    // LoadLastStage really clears both of them.
    bStageOpen = 1;
    szStagePath = "data\\stg\\before.stg2";

    EXPECT_EQ(LoadLastStage(c.szPath), c.bLoads);
    EXPECT_EQ(bStageOpen, c.bLoads ? 1 : 0);
    EXPECT_EQ(szStagePath, c.bLoads ? c.szPath : "");
    // The name tells three outcomes apart: the file's own name after a load, the untouched
    // "既定ステージ" for an empty path, where LoadLastStage skips the reset, and the reset stage's
    // "ステージ" after a failed load.
    EXPECT_EQ(Stage.m_szName, c.szStageName);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastStage,
                         ::testing::Values(LAST_STAGE_CASE{"Loads", "data\\stg\\last.stg2", FILE_GOOD, true, "前回のステージ"},
                                           LAST_STAGE_CASE{"EmptyPath", "", FILE_NONE, false, "既定ステージ"},
                                           LAST_STAGE_CASE{"Missing", "data\\stg\\gone.stg2", FILE_NONE, false, "ステージ"},
                                           LAST_STAGE_CASE{"Damaged", "data\\stg\\bad.stg2", FILE_DAMAGED, false, "ステージ"}),
                         [](const ::testing::TestParamInfo<LAST_STAGE_CASE>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// IdleStep
// ---------------------------------------------------------------------------

// A registered window that counts its idle calls.
class IDLE_COUNTER : public WND_CLASS
{
public:
    void OnIdle() override { ++m_nCalls; }
    int m_nCalls = 0;
};

// The clock and the hooks are passed as plain function pointers, so their state lives in globals
// that SetUp puts back before each test.
DWORD s_dwClock = 0;
int s_nClockReads = 0;
// Ten milliseconds pass at every reading.
DWORD SteppingClock()
{
    // The count shows how often the idle step polled the time; zero means that it did not pace
    // itself at all.
    ++s_nClockReads;
    s_dwClock += 10;
    return s_dwClock;
}

bool s_bAnimated = false;
int s_nTicks = 0;
// Stays null in these tests: they check only how often the idle step asks for the window.
HWND s_hWorldMap = nullptr;
int s_nWorldMapAsked = 0;
bool IsAnimated() { return s_bAnimated; }
void TickSheets() { ++s_nTicks; }
HWND GetWorldMap()
{
    ++s_nWorldMapAsked;
    return s_hWorldMap;
}

// Runs IdleStep against a stepping clock, counting hooks and one counting window, so that pacing
// and calls can be checked exactly without real time passing.
class IdleStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_dwClock = 1000;
        s_nClockReads = 0;
        s_bAnimated = false;
        s_nTicks = 0;
        s_nWorldMapAsked = 0;
        ResetTiming();
        SetTimingClock(&SteppingClock);
        // The previous hooks are kept so that TearDown can put them back.
        m_OldHooks = SetEditorIdleHooks(EDITOR_IDLE_HOOKS{&IsAnimated, &TickSheets, &GetWorldMap});
        // The counter has no real window; registering it in WndList is enough for the idle step to
        // reach it.
        m_Counter.SetCreateParams(0, nullptr, &WndList);
        m_Counter.Register();
        nEditorMode = EDITOR_MODE_STAGE;
        bRestoreFocus = 0;
    }
    void TearDown() override
    {
        // Still null in a test that never called MakeStageEditor, where the delete does nothing.
        delete m_lpDlg;
        // The counter is a member of the fixture, so it leaves the global list before the fixture
        // is destroyed.
        WndList.RemoveWindow(&m_Counter);
        SetEditorIdleHooks(m_OldHooks);
        SetTimingClock(nullptr);
        ResetTiming();
        nEditorMode = EDITOR_MODE_STAGE;
        bRestoreFocus = 0;
    }
    // A stage editor object without a window: the idle step's work starts only with one.
    void MakeStageEditor() { m_lpDlg = new DLG_MAIN(IDD_MAIN, nullptr, nullptr, WND_KIND_DIALOG, &WndList); }
    // A message waiting, so that WaitMessage returns at once; taken away afterwards.
    static void PostWakeUp() { PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0); }
    static void DrainMessages()
    {
        // Takes messages until the queue is empty; WaitMessage only waits and leaves the waking
        // message in place.
        while (TakeMessage(nullptr, 0)) {
        }
    }

    IDLE_COUNTER m_Counter;
    DLG_MAIN* m_lpDlg = nullptr;
    EDITOR_IDLE_HOOKS m_OldHooks{};
};

TEST_F(IdleStepTest, WithoutStageEditorDoesNothing)
{
    // No wake-up message is posted here, so this also expects the step to return before it gets as
    // far as waiting.
    EXPECT_EQ(IdleStep(), 1);
    EXPECT_EQ(m_Counter.m_nCalls, 0);
    EXPECT_EQ(s_nTicks, 0);
}

TEST_F(IdleStepTest, WaitsForAMessageThenCallsEveryRegisteredWindow)
{
    MakeStageEditor();
    // With no animated preview the step blocks in WaitMessage, so the message has to be in the
    // queue before the call.
    PostWakeUp();
    EXPECT_EQ(IdleStep(), 1);
    DrainMessages();
    EXPECT_EQ(m_Counter.m_nCalls, 1);
    EXPECT_EQ(s_nTicks, 1);
    // No pacing without an animated preview.
    EXPECT_EQ(s_nClockReads, 0);
}

TEST_F(IdleStepTest, AnimatedPreviewPacesToOnePassEvery50Ms)
{
    MakeStageEditor();
    // An animated preview makes the step poll the clock instead of waiting for a message, so no
    // wake-up is posted.
    s_bAnimated = true;
    EXPECT_EQ(IdleStep(), 1);  // the first pass is due at once
    EXPECT_EQ(s_nClockReads, 1);
    // The clock starts at 1000, so the first pass runs at 1010. The second reads 1020, 1030, 1040
    // and 1050 without being due and runs at 1060: five more readings, six in all.
    DWORD dwFirst = s_dwClock;
    EXPECT_EQ(IdleStep(), 1);
    // Read every 10 ms here: not due at +10 .. +40, due at +50.
    EXPECT_EQ(s_nClockReads, 6);
    EXPECT_EQ(s_dwClock - dwFirst, 50u);
    EXPECT_EQ(m_Counter.m_nCalls, 2);
    EXPECT_EQ(s_nTicks, 2);
}

TEST_F(IdleStepTest, FocusRequestIsTakenOnceAndAsksTheWorldMapInItsMode)
{
    MakeStageEditor();
    // Chosen so that both passes run on the clock and neither blocks waiting for a message.
    s_bAnimated = true;
    nEditorMode = EDITOR_MODE_WORLDMAP;
    bRestoreFocus = 1;
    IdleStep();
    EXPECT_EQ(bRestoreFocus, 0);
    EXPECT_EQ(s_nWorldMapAsked, 1);
    // The first pass cleared the request, so this one must leave the world map count at 1.
    IdleStep();
    EXPECT_EQ(s_nWorldMapAsked, 1);
}

// ---------------------------------------------------------------------------
// The message loop
// ---------------------------------------------------------------------------

int s_nTimerCalls = 0;
// Three timer passes, then the quit message with code 7.
void CALLBACK CountThenQuit(HWND, UINT, UINT_PTR, DWORD)
{
    // Compared with == so that the quit message is posted once, even if the timer fires again
    // before the loop ends.
    if (++s_nTimerCalls == 3)
        PostQuitMessage(7);
}

// One state of the program during the loop: bTestPlay and bActive are copied to the globals
// bTestPlay and bAppActive, and bIdleCalls says whether the registered window should be called at
// all.
struct LOOP_CASE
{
    const char* szName;
    int bTestPlay;
    int bActive;
    bool bIdleCalls;
};

void PrintTo(const LOOP_CASE& c, std::ostream* os) { *os << c.szName; }

class MessageLoop : public IdleStepTest, public ::testing::WithParamInterface<LOOP_CASE>
{
};

TEST_P(MessageLoop, IdleCallsOnlyWhileActiveAndNoTestPlayRuns)
{
    const LOOP_CASE& c = GetParam();
    MakeStageEditor();
    bTestPlay = c.bTestPlay;
    bAppActive = c.bActive;
    s_nTimerCalls = 0;
    // A timer without a window ignores the id passed in and returns a new one, which KillTimer
    // needs. Its callback runs when the loop dispatches WM_TIMER, so the loop ends even in the
    // cases without idle calls.
    UINT_PTR nTimer = SetTimer(nullptr, 0, 10, &CountThenQuit);
    ASSERT_NE(nTimer, 0u);
    // The 7 given to PostQuitMessage must come back as the loop's result, which RunEditor returns
    // as the program's exit code.
    EXPECT_EQ(RunMessageLoop(), 7);
    KillTimer(nullptr, nTimer);
    // Only zero or more than zero is compared, because the number of passes before the third timer
    // call depends on timing.
    EXPECT_EQ(m_Counter.m_nCalls > 0, c.bIdleCalls) << m_Counter.m_nCalls;
    // The fixture's TearDown does not reset these two globals, so the test does it itself.
    bTestPlay = 0;
    bAppActive = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageLoop,
                         ::testing::Values(LOOP_CASE{"Active", 0, 1, true}, LOOP_CASE{"TestPlayRuns", 1, 1, false},
                                           LOOP_CASE{"OtherProgramActive", 0, 0, false}),
                         [](const ::testing::TestParamInfo<LOOP_CASE>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// ExitApplication
// ---------------------------------------------------------------------------

struct EXIT_CASE
{
    const char* szName;
    uint8_t bInitialised;
    int bOpen;
    const char* szPath;
    bool bConfigWritten;
    // Compared only when bConfigWritten is true.
    const char* szLastStage;
};

void PrintTo(const EXIT_CASE& c, std::ostream* os) { *os << c.szName; }

class ExitSaves : public ShellTest, public ::testing::WithParamInterface<EXIT_CASE>
{
};

TEST_P(ExitSaves, ConfigurationOnlyAfterAFullStartAndTheCommonVariablesAlways)
{
    const EXIT_CASE& c = GetParam();
    cEditConfig oldConfig = EditConfig;
    // An older value, so that the NoStage case proves the exit overwrites it with an empty path
    // instead of leaving it.
    EditConfig.m_szLastStage = "data\\stg\\earlier.stg2";
    GValInfoTable.clear();
    GValInfoTable.resize(GVALINFO_NUM);
    // A single named entry is enough to tell the saved table from a default one.
    GValInfoTable[7].m_szName = "終了時の名前";
    bAppInitialised = c.bInitialised;
    bStageOpen = c.bOpen;
    szStagePath = c.szPath;

    ExitApplication();

    // Loaded from disk into a fresh object, since the global would show the new values even if
    // nothing had been written. A failed load stands for a file that was not written.
    cEditConfig config;
    EXPECT_EQ(config.LoadFile("e_data\\EditConfig.dat") != 0, c.bConfigWritten);
    if (c.bConfigWritten) {
        EXPECT_EQ(config.m_szLastStage, c.szLastStage);
    }
    VECTOR_CLASS<cGValInfo> table;
    // Checked in every case, because ExitApplication saves this table outside its bAppInitialised
    // test.
    ASSERT_TRUE(LoadTableFile(table, "data\\GValInfo.dat"));
    ASSERT_EQ(table.size(), size_t(GVALINFO_NUM));
    EXPECT_EQ(table[7].m_szName, "終了時の名前");
    EditConfig = oldConfig;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitSaves,
    ::testing::Values(EXIT_CASE{"StageOpen", 1, 1, "data\\stg\\open.stg2", true, "data\\stg\\open.stg2"},
                      EXIT_CASE{"NoStage", 1, 0, "", true, ""},
                      EXIT_CASE{"NotInitialised", 0, 1, "data\\stg\\open.stg2", false, ""}),
    [](const ::testing::TestParamInfo<EXIT_CASE>& info) { return info.param.szName; });

// A configuration that cannot be read is named at start-up, and the save at
// the end keeps it beside itself under the name the box gave.
TEST_F(ShellTest, AnUnreadableConfigurationIsNamedOnceAndKeptByTheSaveAtTheEnd)
{
    const cEditConfig oldConfig = EditConfig;
    cEditConfig written;
    ASSERT_TRUE(written.SaveFile("e_data\\EditConfig.dat"));
    std::string szCut = TempFolder::ReadAll("e_data\\EditConfig.dat");
    // Half of a valid file still exists but cannot be loaded, which is what makes LoadEditConfig
    // note it.
    szCut.resize(szCut.size() / 2);
    ASSERT_TRUE(TempFolder::WriteAll("e_data\\EditConfig.dat", szCut));

    // Loading notes the file and reporting shows what was noted, so the two calls must keep this
    // order.
    LoadEditConfig();
    ReportUnreadFiles();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "次のファイルを読み込めませんでした。代わりに初期の内容を表示しています。\n"
                          "上書きするときは、元のファイルを → の後の名前で残します。\n\n"
                          "e_data\\EditConfig.dat\n　→ e_data\\EditConfig.dat.unread");
    // Without this flag ExitApplication would skip the configuration save, and the damaged file
    // would not be set aside.
    bAppInitialised = 1;
    ExitApplication();
    // The kept copy must hold the damaged bytes unchanged, while the normal name now holds a
    // configuration that loads.
    EXPECT_EQ(TempFolder::ReadAll("e_data\\EditConfig.dat.unread"), szCut);
    cEditConfig config;
    EXPECT_TRUE(config.LoadFile("e_data\\EditConfig.dat"));
    EditConfig = oldConfig;
}

// Every file read: no box.
TEST_F(ShellTest, AReadableConfigurationGivesNoBox)
{
    const cEditConfig oldConfig = EditConfig;
    cEditConfig written;
    ASSERT_TRUE(written.SaveFile("e_data\\EditConfig.dat"));
    LoadEditConfig();
    ReportUnreadFiles();
    EXPECT_TRUE(Boxes().empty());
    EditConfig = oldConfig;
}

TEST_F(ShellTest, ExitKeepsAGoodTableWhenTheFileCannotBeWritten)
{
    const std::string szGood = "good bytes";
    ASSERT_TRUE(TempFolder::WriteAll("data\\GValInfo.dat", szGood));
    // A folder in the way of the temporary file makes the save fail.
    ASSERT_TRUE(CreateDirectoryA(DataFileTempName("data\\GValInfo.dat").c_str(), nullptr));
    // The save must report the failure and leave the old bytes alone, which holds only if the real
    // file is not touched before the temporary one is complete.
    EXPECT_FALSE(SaveGValInfo());
    EXPECT_EQ(TempFolder::ReadAll("data\\GValInfo.dat"), szGood);
    RemoveDirectoryA(DataFileTempName("data\\GValInfo.dat").c_str());
}

// ---------------------------------------------------------------------------
// Battle mode and folders
// ---------------------------------------------------------------------------

TEST_F(ShellTest, BattleModeChoiceSetsBothFieldsAndSavesTheSystemSettings)
{
    cSystem oldSystem = System;
    const int anModes[][3] = {{0, 0, 0}, {1, 1, 1}};  // choice, battle mode, turn switch mode
    for (const auto& mode : anModes) {
        // Both fields start at the opposite of the choice, for example 1 before choice 0, so
        // neither can pass by already holding the right value.
        System.m_nBattleMode = 1 - mode[0];
        System.m_nTurnMode = 1 - mode[0];
        ASSERT_TRUE(ApplyBattleMode(mode[0]));
        // A separate object read from disk proves that the choice was saved and not just set in
        // memory.
        cSystem saved;
        ASSERT_TRUE(saved.LoadFile("data\\database\\System.dat"));
        EXPECT_EQ(saved.m_nBattleMode, mode[1]) << mode[0];
        EXPECT_EQ(saved.m_nTurnMode, mode[2]) << mode[0];
    }
    System = oldSystem;
}

TEST_F(ShellTest, SystemIniOverTheSystemSettingsDefaultsAndDefaultsAgainWhenItFails)
{
    cSystemIni oldSettings = IniSettings;
    cSystem oldSystem = System;
    // The defaults come from System.m_vecIni, so its seven entries, 0 to 6, are filled before the
    // first read.
    System.m_vecIni.resize(7);
    for (int32_t n = 0; n < 7; ++n)
        SetDefaultIniEntry(System.m_vecIni, n);
    const int32_t nDefaultRate = System.m_vecIni[3].m_nValue;
    // The space in "= 45" gives 0 and is not treated as a failed read. In the last row the 45
    // comes before the point of failure, yet the default must win, so a failed read may not leave
    // values half applied.
    const struct
    {
        const char* szFile;
        int32_t nFrameRate;
    } Cases[] = {
        {"FrameRate=45\nExit\n", 45},
        {"FrameRate= 45\nExit\n", 0},
        {"FrameRate=45\nExit", nDefaultRate},  // no line end after "Exit": the read fails
    };
    for (const auto& c : Cases) {
        // Cleared each time so that a value from the previous row cannot pass for this row's
        // result.
        IniSettings = cSystemIni{};
        ASSERT_TRUE(TempFolder::WriteAll("System.ini", c.szFile));
        ReadEditorSystemIni();
        EXPECT_EQ(IniSettings.FrameRate, c.nFrameRate) << c.szFile;
        // None of the files names this setting, so it must come from default entry 6 whether the
        // read succeeds or fails.
        EXPECT_EQ(IniSettings.Midi_DirectMusic, System.m_vecIni[6].m_nValue) << c.szFile;
        EXPECT_EQ(IniSettings.bDirect3D, 1);
    }
    IniSettings = oldSettings;
    System = oldSystem;
}

TEST_F(ShellTest, EveryProjectFolderIsMade)
{
    // SetUp has already made some of these folders, so this also covers folders that exist before
    // the call.
    CreateProjectFolders();
    // The list is written out again because PROJECT_FOLDERS is local to Startup.cpp; a folder
    // added there has to be added here to be checked.
    for (const char* szDir : {"e_data", "e_image", "user_data", "data", "data\\database", "data\\stg",
                              "data\\random_name", "csv", "image", "image\\back", "image\\picture", "wave", "bgm"}) {
        DWORD dwAttr = GetFileAttributesA(szDir);
        // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also accept
        // a missing folder.
        EXPECT_TRUE(dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY)) << szDir;
    }
}

}  // namespace

}  // namespace app_test
