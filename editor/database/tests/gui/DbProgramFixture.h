// Whole-program tests of the database sheet: the editor started on a scratch project, its stage editor shown, the sheet opened by the stage editor's database command, pages chosen by tab index, and the editor closed after each case.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/stage/tests/ProjectFixture.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"
#include "test_support/Progress.h"

namespace db_program_test {

// Limits of the waits, as the processor time the editor may use without
// getting there; a wait also gives up on an editor that stands still
// (test_support/Progress.h).
constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD WAIT_MS = 20000;
// The stage editor's menu command that opens the database sheet.
constexpr WPARAM CMD_DATABASE = 40118;

// Waits for the condition while the editor this test started works. A wait
// that fails says why it gave up and names the windows on the screen (a
// question of the editor's that nobody answers, for one).
inline testing::AssertionResult WaitUntil(const std::function<bool()>& fnCondition)
{
    PROGRESS progress = StartedProgramsProgress(WAIT_MS);
    progress.dwLookMs = 50;
    std::string szWhy;
    if (WaitWhileProgressing(fnCondition, progress, &szWhy))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << szWhy << "\nWindows on the screen:\n" << ShownWindows();
}

inline std::string WindowText(HWND hWnd)
{
    char sz[256] = "";
    GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

class DbProgramTest : public ::testing::Test
{
protected:
    // The project the editor opens; a case with its own tables overrides it.
    virtual void WriteFiles(const std::string& szFolder) { stage_test::WriteProject(szFolder); }

    void SetUp() override
    {
        ASSERT_TRUE(stage_test::Exists(ProgramBesideTests("Vantrel2.exe")));
        WriteFiles(m_Folder.Path());
        ASSERT_FALSE(HasFatalFailure());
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

    // The stage editor's database command; the sheet and its first page.
    void OpenDatabase()
    {
        PostMessageA(m_hStage, WM_COMMAND, CMD_DATABASE, 0);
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

}  // namespace db_program_test
