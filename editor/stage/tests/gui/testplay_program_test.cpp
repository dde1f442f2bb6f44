// Whole-program tests on a copy of the bundled project: the real editor test-plays the real game (F5, 40108, repeats, the end notice, a killed game, a stage never saved) and saves a painted chip.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "model/Stage.h"
#include "test_support/Progress.h"

namespace testplay_program_test {

using namespace bundled_program_test;

namespace {

// A repeat of the test-play request within this time counts as the same request.
constexpr DWORD REPEAT_MS = 3000;

const char* const PALETTE_FILE = "data\\EventPlt.dat";
const char* const START_NOTICE = "テストプレイ: ゲームの開始通知";
const char* const END_NOTICE = "テストプレイ: ゲームの終了通知";
const char* const DOUBLE_START =
    "二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが"
    "合っていない可能性があります。";
const char* const NEVER_SAVED =
    "ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！";

// Every visible top-level window of the game's class, of any process.
std::vector<HWND> GameWindows()
{
    std::vector<HWND> vWindows;
    for (HWND hWnd = FindWindowExA(nullptr, nullptr, "Orrimade2", nullptr); hWnd;
         hWnd = FindWindowExA(nullptr, hWnd, "Orrimade2", nullptr)) {
        if (IsWindowVisible(hWnd))
            vWindows.push_back(hWnd);
    }
    return vWindows;
}

// The game processes of this Wine session: a game started shows here at
// once, before its window.
int GameProcesses()
{
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return -1;
    int n = 0;
    PROCESSENTRY32 pe{};
    pe.dwSize = sizeof(pe);
    for (BOOL bMore = Process32First(hSnap, &pe); bMore; bMore = Process32Next(hSnap, &pe))
        n += lstrcmpiA(pe.szExeFile, "Vantrel2_Game.exe") == 0 ? 1 : 0;
    CloseHandle(hSnap);
    return n;
}

class TestPlayProgram : public BundledProgramFixture
{
protected:
    void TearDown() override
    {
        for (HANDLE hGame : m_vGames) {
            if (WaitForSingleObject(hGame, 0) == WAIT_TIMEOUT) {
                TerminateProcess(hGame, 99);
                WaitForSingleObject(hGame, PROGRESS_STALL_MS);
            }
            CloseHandle(hGame);
        }
        BundledProgramFixture::TearDown();
    }

    // How often the editor's report log holds the line.
    int ReportCount(const char* szLine) const
    {
        const std::string szLog = TempFolder::ReadAll(File("Report_Editor.txt"));
        int n = 0;
        for (size_t nAt = szLog.find(szLine); nAt != std::string::npos; nAt = szLog.find(szLine, nAt + 1))
            ++n;
        return n;
    }

    // Waits for a game window; keeps its process. The window, or none.
    HWND WaitForGame()
    {
        HWND hGame = nullptr;
        WaitUntil([&] {
            const std::vector<HWND> v = GameWindows();
            hGame = v.empty() ? nullptr : v[0];
            return hGame != nullptr;
        }, START_TIMEOUT_MS);
        if (!hGame)
            return nullptr;
        DWORD dwProcess = 0;
        GetWindowThreadProcessId(hGame, &dwProcess);
        if (HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, dwProcess))
            m_vGames.push_back(h);
        return hGame;
    }
    HANDLE LastGame() const { return m_vGames.empty() ? nullptr : m_vGames.back(); }
    bool WaitGameEnd() { return WaitUntil([&] { return WaitForSingleObject(LastGame(), 0) == WAIT_OBJECT_0; }); }

    std::vector<HANDLE> m_vGames;
};

// A window as a failure message names it: its class, title and process.
std::string WindowNamed(HWND hWnd)
{
    if (!hWnd)
        return "no window";
    char szClass[128] = "";
    char szTitle[256] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    return std::string(szClass) + " \"" + szTitle + "\" of process " + std::to_string(dwProcess);
}

TEST_F(TestPlayProgram, F5SavesStartsTheGameOnceAndItsEndBringsTheEditorBack)
{
    StartEditor();
    // Written again by the test play: gone before it.
    const std::string szStage = TempFolder::ReadAll(File(STAGE_FILE));
    ASSERT_TRUE(DeleteFileA(File(STAGE_FILE).c_str()));
    ASSERT_TRUE(DeleteFileA(File(PALETTE_FILE).c_str()));

    BringStageEditorToFront();
    PressKey(VK_F5);
    PressKey(VK_F5);  // the same request again, at once
    const HWND hGame = WaitForGame();
    ASSERT_TRUE(hGame);
    const DWORD dwStarted = GetTickCount();
    EXPECT_EQ(TempFolder::ReadAll(File(STAGE_FILE)), szStage);
    EXPECT_TRUE(FileExists(File(PALETTE_FILE)));
    EXPECT_TRUE(WaitUntil([&] { return ReportCount(START_NOTICE) == 1; })) << "no start notice";
    // One game only: a second one would stand beside it or ask about the
    // running one. The editor handled both keys before the window came.
    EXPECT_EQ(GameProcesses(), 1);
    EXPECT_EQ(GameWindows().size(), 1u);
    EXPECT_FALSE(Editor().FindWindow("#32770", "エラー"));

    // Later, while the game runs: refused.
    const DWORD dwWaited = GetTickCount() - dwStarted;
    if (dwWaited < REPEAT_MS + 500)
        PumpFor(REPEAT_MS + 500 - dwWaited);
    Command(40108);
    EXPECT_EQ(Editor().AnswerBox("エラー", IDOK, WAIT_MS), DOUBLE_START);
    EXPECT_EQ(GameWindows().size(), 1u);

    // The game ends: its end notice clears the mark and the stage editor is in front.
    PostMessageA(hGame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitGameEnd());
    EXPECT_TRUE(WaitUntil([&] { return ReportCount(END_NOTICE) >= 1; })) << "no end notice";
    // The end notice brings the stage editor to the front, and so does the
    // game's process end when its window left nothing in front; on a loaded
    // machine that can take longer than the end notice.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_hStage; }, WAIT_MS))
        << "in front: " << WindowNamed(GetForegroundWindow());

    // Free again: 40108 starts the next game at once.
    Command(40108);
    const HWND hNext = WaitForGame();
    ASSERT_TRUE(hNext);
    EXPECT_NE(hNext, hGame);
    EXPECT_TRUE(WaitUntil([&] { return ReportCount(START_NOTICE) == 2; }));
    PostMessageA(hNext, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitGameEnd());
    EXPECT_EQ(Editor().BoxTexts().size(), 1u);
    QuitEditor();
}

TEST_F(TestPlayProgram, AKilledGameClearsTheMark)
{
    StartEditor();
    Command(40108);
    ASSERT_TRUE(WaitForGame());
    ASSERT_TRUE(WaitUntil([&] { return ReportCount(START_NOTICE) == 1; }));
    TerminateProcess(LastGame(), 1);
    ASSERT_TRUE(WaitGameEnd());
    // Whatever came to the editor meanwhile, it has handled.
    ASSERT_TRUE(WaitInputHandled(m_hStage));
    EXPECT_EQ(ReportCount(END_NOTICE), 0);
    // The game's window went with nothing put in front: the stage editor is.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == m_hStage; }, WAIT_MS))
        << "in front: " << WindowNamed(GetForegroundWindow());

    // No end notice came, yet the next request starts a game.
    Command(40108);
    const HWND hNext = WaitForGame();
    ASSERT_TRUE(hNext);
    EXPECT_TRUE(Editor().BoxTexts().empty()) << Editor().BoxTexts()[0];
    PostMessageA(hNext, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitGameEnd());
    QuitEditor();
}

TEST_F(TestPlayProgram, AStageNeverSavedStartsNothing)
{
    StartEditor();
    Command(40017);  // New
    EXPECT_EQ(Editor().AnswerBox("新規作成の確認", IDYES, WAIT_MS), "現在のステージは破棄されます。\n新規作成しますか？\n");
    // The stage editor is made anew around the new stage, which has no file.
    HWND hNew = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        hNew = Editor().FindWindow("#32770", "ヴァントレル2");
        return hNew && IsWindowVisible(hNew);
    }));
    PostMessageA(hNew, WM_COMMAND, 40108, 0);
    EXPECT_EQ(Editor().AnswerBox("エラー", IDOK, WAIT_MS), NEVER_SAVED);
    // The answer handled, the command has ended: a game it started would run by now.
    ASSERT_TRUE(WaitUntil([&] { return !Editor().FindWindow("#32770", "エラー"); }));
    ASSERT_TRUE(WaitInputHandled(hNew));
    EXPECT_EQ(GameProcesses(), 0);
    EXPECT_TRUE(GameWindows().empty());
    QuitEditor();
}

// ---------------------------------------------------------------------------
// A chip painted by hand and saved with Ctrl+S
// ---------------------------------------------------------------------------

TEST_F(TestPlayProgram, APaintedChipSavedByCtrlSChangesOnlyThatCell)
{
    cStage original;
    ASSERT_TRUE(original.LoadFile(File(STAGE_FILE).c_str()));
    // Forest at (1, 1); the pen paints the palette's first chip, grass (0).
    ASSERT_EQ(original.Chip(1, 1), 1);
    const std::string szBefore = TempFolder::ReadAll(File(STAGE_FILE));

    StartEditor();
    BringStageEditorToFront();
    ASSERT_TRUE(GetDlgItem(m_hStage, 1075));
    ClickAt(CellOnScreen(1, 1));
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(File(STAGE_FILE)) != szBefore; }));
    QuitEditor();

    // The same stage again: it opens, and quitting unchanged writes nothing.
    const std::string szAfter = TempFolder::ReadAll(File(STAGE_FILE));
    NewEditorRun();
    StartEditor();
    QuitEditor();
    EXPECT_EQ(TempFolder::ReadAll(File(STAGE_FILE)), szAfter);

    // The bytes differ in one int, and that int is cell (1, 1).
    ASSERT_EQ(szAfter.size(), szBefore.size());
    size_t nFirst = std::string::npos, nLast = 0;
    for (size_t i = 0; i < szBefore.size(); ++i) {
        if (szBefore[i] != szAfter[i]) {
            nFirst = std::min(nFirst, i);
            nLast = i;
        }
    }
    ASSERT_NE(nFirst, std::string::npos);
    EXPECT_LT(nLast - nFirst, 4u);
    cStage saved;
    ASSERT_TRUE(saved.LoadFile(File(STAGE_FILE).c_str()));
    EXPECT_EQ(saved.Chip(1, 1), 0);
    saved.Chip(1, 1) = 1;
    EXPECT_TRUE(saved.m_vecChip == original.m_vecChip);
}

}  // namespace

}  // namespace testplay_program_test
