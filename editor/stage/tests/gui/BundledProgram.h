// Test support of whole-program tests on a copy of the bundled project: the real editor (and game) in a fresh project folder, started, driven by real input and quit.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/EditConfig.h"
#include "model/tests/KeptProjectState.h"
#include "test_support/Messages.h"
#include "test_support/MouseInput.h"
#include "test_support/ProgramRunner.h"
#include "test_support/Progress.h"
#include "test_support/TestFiles.h"
#include "test_support/WindowState.h"
#include "tools/projectgen/ProjectGen.h"

namespace bundled_program_test {

// Limits of the waits, as the processor time the editor (and a game it
// started) may use without getting there; a wait also gives up on programs
// that stand still (test_support/Progress.h). Start-up writes the system
// report, which measures the processor for a second.
constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD WAIT_MS = 20000;

// The sample stage the bundled project's editor opens first.
inline const char* const STAGE_FILE = "data\\stg\\Sample.stg2";
inline const char* const STAGE_TITLE = "ヴァントレル2  data\\stg\\Sample.stg2";

// Waits for the condition while the programs this test started work.
inline bool WaitUntil(const std::function<bool()>& fnCondition, DWORD dwTimeout = WAIT_MS)
{
    PROGRESS progress = StartedProgramsProgress(dwTimeout);
    progress.dwLookMs = 50;
    return WaitWhileProgressing(fnCondition, progress);
}

// A key (with a modifier held) by real input, to the foreground window;
// returns once that window's program has handled it.
inline void PressKey(WORD wVk, WORD wModifier = 0)
{
    std::vector<INPUT> vIn;
    auto key = [&](WORD wKey, DWORD dwFlags) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = wKey;
        in.ki.dwFlags = dwFlags;
        vIn.push_back(in);
    };
    if (wModifier)
        key(wModifier, 0);
    key(wVk, 0);
    key(wVk, KEYEVENTF_KEYUP);
    if (wModifier)
        key(wModifier, KEYEVENTF_KEYUP);
    HWND hTarget = GetForegroundWindow();
    SendInput(static_cast<UINT>(vIn.size()), vIn.data(), sizeof(INPUT));
    WaitInputHandled(hTarget);
}

// The bundled project with the two programs (and the music library they
// load) copied in: the editor finds the game by its automatic search.
class BundledProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GenerateProject(m_szDir));
        for (const char* szExe : {"Vantrel2.exe", "Vantrel2_Game.exe", "Vox.dll"}) {
            ASSERT_TRUE(CopyFileA(ProgramBesideTests(szExe).c_str(), File(szExe).c_str(), FALSE))
                << szExe << " must be built beside the tests";
        }
    }
    void TearDown() override
    {
        if (Editor().IsRunning()) {
            PostMessageA(m_hTop, WM_CLOSE, 0, 0);
            Editor().AnswerBox("終了確認", IDYES, WAIT_MS);
            Editor().WaitExit(WAIT_MS);
        }
    }

    std::string File(const std::string& szName) const { return m_Folder.File(szName); }
    // The project's editor configuration as fnChange leaves it, for the next start.
    void ChangeEditConfig(const std::function<void(cEditConfig&)>& fnChange)
    {
        cEditConfig config;
        ASSERT_TRUE(config.LoadFile(File("e_data\\EditConfig.dat").c_str()));
        fnChange(config);
        ASSERT_TRUE(config.SaveFile(File("e_data\\EditConfig.dat").c_str()));
    }
    ProgramRunner& Editor() { return *m_lpEditor; }
    // A fresh runner for the next run of the editor.
    void NewEditorRun() { m_lpEditor = std::make_unique<ProgramRunner>(); }

    // Starts the editor in the project and waits for the stage editor on the
    // stage of the title (the sample stage unless the configuration names another).
    void StartEditor(const char* szStageTitle = STAGE_TITLE)
    {
        ASSERT_TRUE(Editor().Start(File("Vantrel2.exe"), m_szDir));
        m_hTop = Editor().WaitForWindow("Orrimade2_Editor", "ヴァントレル2", START_TIMEOUT_MS);
        ASSERT_TRUE(m_hTop);
        m_hStage = Editor().WaitForWindow("#32770", szStageTitle, WAIT_MS);
        ASSERT_TRUE(m_hStage);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));
    }
    void QuitEditor()
    {
        PostMessageA(m_hTop, WM_CLOSE, 0, 0);
        EXPECT_EQ(Editor().AnswerBox("終了確認", IDYES, WAIT_MS), "終了しますか？\n");
        EXPECT_EQ(Editor().WaitExit(WAIT_MS), 0);
    }
    void BringStageEditorToFront()
    {
        ASSERT_TRUE(BringToFront(m_hStage));
    }
    void Command(WORD wId) { PostMessageA(m_hStage, WM_COMMAND, wId, 0); }
    // The database sheet opened by the stage editor's command, on page nPage:
    // the page, or none when the sheet did not come.
    HWND OpenDatabasePage(int nPage, HWND* lphSheet)
    {
        constexpr WORD CMD_DATABASE = 40118;
        Command(CMD_DATABASE);
        *lphSheet = Editor().WaitForShownWindow("#32770", "データベースの設定", WAIT_MS);
        if (!*lphSheet)
            return nullptr;
        SendMessageA(*lphSheet, PSM_SETCURSEL, nPage, 0);
        return reinterpret_cast<HWND>(SendMessageA(*lphSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    // The event palette (on the event layer) once it holds its templates, with
    // row nRow chosen as a click chooses it: a choice made before the
    // templates are in is lost. None when the palette did not come.
    HWND ChooseEventPaletteRow(int nRow)
    {
        constexpr WORD IDC_EVENT_LIST = 1241;
        HWND hPalette = Editor().WaitForShownWindow("#32770", "イベントパレット", WAIT_MS);
        if (!hPalette)
            return nullptr;
        HWND hList = GetDlgItem(hPalette, IDC_EVENT_LIST);
        if (!WaitUntil([&] { return SendMessageA(hList, LB_GETCOUNT, 0, 0) > nRow + 1; }))
            return nullptr;
        SendMessageA(hList, LB_SETSEL, FALSE, -1);
        SendMessageA(hList, LB_SETSEL, TRUE, nRow);
        SendMessageA(hList, LB_SETCARETINDEX, nRow, 0);
        SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_EVENT_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
        return hPalette;
    }
    // The screen point of the centre of map cell (x, y) of the unscrolled view.
    POINT CellOnScreen(int x, int y) const
    {
        POINT pt{x * 32 + 16, y * 32 + 16};
        ClientToScreen(GetDlgItem(m_hStage, 1075), &pt);
        return pt;
    }

    // The generator leaves the bundle's tables in this process's holders.
    KeptProjectState m_KeptState;
    TempFolder m_Folder;
    const std::string m_szDir = m_Folder.Path().substr(0, m_Folder.Path().size() - 1);
    std::unique_ptr<ProgramRunner> m_lpEditor = std::make_unique<ProgramRunner>();
    HWND m_hTop = nullptr;
    HWND m_hStage = nullptr;
};

}  // namespace bundled_program_test
