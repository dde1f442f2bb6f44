// Whole-program tests: the editor started on a fixture project, its windows, its questions and the files it leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/stage/tests/ProjectFixture.h"
#include "model/EditConfig.h"
#include "model/GValInfo.h"
#include "model/System.h"

using namespace stage_test;

namespace {

// Start-up writes the system report, which measures the processor for a second.
constexpr DWORD START_TIMEOUT_MS = 30000;
constexpr DWORD BOX_TIMEOUT_MS = 20000;
constexpr DWORD EXIT_TIMEOUT_MS = 20000;

std::string EditorExePath()
{
    char szPath[MAX_PATH];
    GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string s = szPath;
    return s.substr(0, s.rfind('\\') + 1) + "Vantrel2.exe";
}

// One started editor; ended by force when a test leaves it running.
class EditorProcess
{
public:
    EditorProcess() = default;
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;
    ~EditorProcess()
    {
        if (!m_pi.hProcess)
            return;
        if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_pi.hProcess, 99);
            WaitForSingleObject(m_pi.hProcess, 5000);
        }
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
    }

    bool Start(const std::string& szFolder)
    {
        std::string szExe = EditorExePath();
        std::string szCmd = "\"" + szExe + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        return CreateProcessA(szExe.c_str(), szCmd.data(), nullptr, nullptr, FALSE, 0, nullptr, szFolder.c_str(), &si,
                              &m_pi) != 0;
    }

    DWORD Id() const { return m_pi.dwProcessId; }

    // The exit code, or -1 when the editor did not end in time.
    long WaitExit(DWORD dwTimeout = EXIT_TIMEOUT_MS)
    {
        if (WaitForSingleObject(m_pi.hProcess, dwTimeout) != WAIT_OBJECT_0)
            return -1;
        DWORD dwCode = 0;
        GetExitCodeProcess(m_pi.hProcess, &dwCode);
        return static_cast<long>(dwCode);
    }

    bool IsRunning() const { return WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT; }

private:
    PROCESS_INFORMATION m_pi{};
};

struct FIND_WINDOW
{
    DWORD dwProcess;
    const char* szClass;
    const char* szTitle;
    HWND hFound;
};

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam)
{
    FIND_WINDOW* lpFind = reinterpret_cast<FIND_WINDOW*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess != lpFind->dwProcess)
        return TRUE;
    char szClass[64] = "";
    char szTitle[256] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    if (lstrcmpA(szClass, lpFind->szClass) != 0 || lstrcmpA(szTitle, lpFind->szTitle) != 0)
        return TRUE;
    lpFind->hFound = hWnd;
    return FALSE;
}

// A top-level window of the process with that class and title, waited for; none after the timeout.
HWND WaitForWindow(const EditorProcess& editor, const char* szClass, const char* szTitle, DWORD dwTimeout)
{
    DWORD dwStart = GetTickCount();
    do {
        FIND_WINDOW find{editor.Id(), szClass, szTitle, nullptr};
        EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&find));
        if (find.hFound)
            return find.hFound;
        if (!editor.IsRunning())
            return nullptr;
        Sleep(50);
    } while (GetTickCount() - dwStart < dwTimeout);
    return nullptr;
}

HWND WaitForMainWindow(const EditorProcess& editor)
{
    return WaitForWindow(editor, "Orrimade2_Editor", "ヴァントレル2", START_TIMEOUT_MS);
}

// A message box (or dialog) of the process with that caption.
HWND WaitForBox(const EditorProcess& editor, const char* szCaption)
{
    return WaitForWindow(editor, "#32770", szCaption, BOX_TIMEOUT_MS);
}

std::string BoxText(HWND hBox)
{
    char szText[1024] = "";
    GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof(szText));
    return szText;
}

// Waits for the box, reads its text and presses the button.
std::string AnswerBox(const EditorProcess& editor, const char* szCaption, WPARAM nButton)
{
    HWND hBox = WaitForBox(editor, szCaption);
    if (!hBox)
        return "(no box \"" + std::string(szCaption) + "\")";
    std::string szText = BoxText(hBox);
    PostMessageA(hBox, WM_COMMAND, nButton, 0);
    return szText;
}

// Polls until the condition holds; false after the timeout.
template <class FN>
bool WaitUntil(FN fnCondition, DWORD dwTimeout = BOX_TIMEOUT_MS)
{
    DWORD dwStart = GetTickCount();
    while (!fnCondition()) {
        if (GetTickCount() - dwStart >= dwTimeout)
            return false;
        Sleep(50);
    }
    return true;
}

const char* const QUIT_TEXT = "終了しますか？\n";

// Every file under a folder with its bytes.
void ReadTree(const std::string& szFolder, const std::string& szRelative, std::map<std::string, std::string>& files)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((szFolder + szRelative + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string szName = fd.cFileName;
        if (szName == "." || szName == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ReadTree(szFolder, szRelative + szName + "\\", files);
        else
            files[szRelative + szName] = TempFolder::ReadAll(szFolder + szRelative + szName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
}

class EditorProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Exists(EditorExePath())) << "build the editor (Vantrel2) beside the tests";
        WriteProject(m_Folder.Path());
    }

    std::string File(const std::string& szPath) const { return m_Folder.File(szPath); }

    // Starts the editor on the fixture and waits for its top-level window (none when it never came).
    HWND StartEditor(EditorProcess& editor)
    {
        return editor.Start(m_Folder.Path()) ? WaitForMainWindow(editor) : nullptr;
    }

    // The last stage of the configuration in e_data\.
    std::string SavedLastStage() const
    {
        cEditConfig config;
        if (!ReadEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", config))
            return "(no configuration)";
        return config.m_szLastStage;
    }

    // Closes a running editor the way the user does: WM_CLOSE and Yes.
    void CloseEditor(EditorProcess& editor, HWND hMain)
    {
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerBox(editor, "終了確認", IDYES), QUIT_TEXT);
        EXPECT_EQ(editor.WaitExit(), 0);
    }

    TempFolder m_Folder;
};

// ---------------------------------------------------------------------------

TEST_F(EditorProgram, StartsOnProjectAsksBeforeQuittingAndSavesAtTheEnd)
{
    WriteEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", "data\\stg\\test.stg2");
    EditorProcess editor;
    HWND hMain = StartEditor(editor);
    ASSERT_TRUE(hMain);

    std::string szReport = TempFolder::ReadAll(File("Report_Editor.txt"));
    EXPECT_EQ(szReport.substr(0, szReport.find_first_of("\r\n")), "App : ver 262");
    // The stage editor stand-in is the visible window, owned by the off-screen top-level window.
    HWND hStageEditor = WaitForWindow(editor, "#32770", "ヴァントレル2", BOX_TIMEOUT_MS);
    ASSERT_TRUE(hStageEditor);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(hStageEditor) != 0; }));
    EXPECT_EQ(GetWindow(hStageEditor, GW_OWNER), hMain);
    RECT rc;
    GetWindowRect(hMain, &rc);
    EXPECT_EQ(rc.left, 9999);

    // No keeps the editor; Escape asks again.
    PostMessageA(hMain, WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerBox(editor, "終了確認", IDNO), QUIT_TEXT);
    EXPECT_TRUE(WaitUntil([&] { return WaitForWindow(editor, "#32770", "終了確認", 0) == nullptr; }));
    EXPECT_TRUE(editor.IsRunning());
    EXPECT_TRUE(IsWindow(hMain));
    PostMessageA(hMain, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(AnswerBox(editor, "終了確認", IDYES), QUIT_TEXT);
    EXPECT_EQ(editor.WaitExit(), 0);

    EXPECT_EQ(SavedLastStage(), "data\\stg\\test.stg2");
    VECTOR_CLASS<cGValInfo> table;
    ASSERT_TRUE(LoadTableFile(table, File("data\\GValInfo.dat").c_str()));
    ASSERT_EQ(table.size(), size_t(GVALINFO_NUM));
    EXPECT_EQ(table[2].m_szName, CommonVariableName(2));
}

TEST_F(EditorProgram, ForgetsALastStageThatNoLongerLoads)
{
    WriteEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", "data\\stg\\gone.stg2");
    std::string szBefore = TempFolder::ReadAll(File("data\\GValInfo.dat"));

    EditorProcess editor;
    HWND hMain = StartEditor(editor);
    ASSERT_TRUE(hMain);
    // Written again while the editor runs: the shutdown's own table replaces it.
    ASSERT_TRUE(TempFolder::WriteAll(File("data\\GValInfo.dat"), "damaged"));
    CloseEditor(editor, hMain);

    EXPECT_EQ(SavedLastStage(), "");
    EXPECT_EQ(TempFolder::ReadAll(File("data\\GValInfo.dat")), szBefore);
}

TEST_F(EditorProgram, MovesTheOldConfigurationToItsNewPlace)
{
    WriteEditConfig(m_Folder.Path(), "data\\EditConfig.dat", "data\\stg\\test.stg2");
    EditorProcess editor;
    HWND hMain = StartEditor(editor);
    ASSERT_TRUE(hMain);
    EXPECT_FALSE(Exists(File("data\\EditConfig.dat")));
    EXPECT_TRUE(Exists(File("e_data\\EditConfig.dat")));
    CloseEditor(editor, hMain);

    EXPECT_EQ(SavedLastStage(), "data\\stg\\test.stg2");
}

TEST_F(EditorProgram, SecondStartAsksAndEndsOnNo)
{
    EditorProcess first;
    HWND hMain = StartEditor(first);
    ASSERT_TRUE(hMain);

    EditorProcess second;
    ASSERT_TRUE(second.Start(m_Folder.Path()));
    EXPECT_EQ(AnswerBox(second, "二重起動", IDNO),
              "既に起動しています。\n二重起動しますか？  ※非推奨。データの上書き保存に注意！\n");
    EXPECT_EQ(second.WaitExit(), 0);
    EXPECT_TRUE(first.IsRunning());
    CloseEditor(first, hMain);
}

TEST_F(EditorProgram, DamagedTableEndsWithTheMessageAndChangesNoData)
{
    WriteEditConfig(m_Folder.Path(), "e_data\\EditConfig.dat", "data\\stg\\test.stg2");
    // A count of five lands and nothing after it.
    ASSERT_TRUE(TempFolder::WriteAll(File("data\\database\\Land.dat"), std::string("\x06\x01\0\0\x05\0\0\0", 8)));
    std::map<std::string, std::string> before, after;
    ReadTree(m_Folder.Path(), "data\\", before);

    EditorProcess editor;
    ASSERT_TRUE(editor.Start(m_Folder.Path()));
    std::string szFileText = AnswerBox(editor, "エラー", IDOK);
    EXPECT_EQ(szFileText.find("data\\database\\Land.dat の読み込みに失敗しました！"), 0u) << szFileText;
    // The first box must be gone before the second one is looked for.
    EXPECT_TRUE(WaitUntil([&] {
        HWND hBox = WaitForWindow(editor, "#32770", "エラー", 0);
        return !hBox || BoxText(hBox) != szFileText;
    }));
    EXPECT_EQ(AnswerBox(editor, "エラー", IDOK),
              "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！");
    EXPECT_EQ(editor.WaitExit(), 0);

    ReadTree(m_Folder.Path(), "data\\", after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(SavedLastStage(), "");
}

TEST_F(EditorProgram, FreshProjectFromDefaultAsksForTheBattleMode)
{
    // The project's data go to default\; data\ is missing.
    ASSERT_TRUE(MoveFileA(File("data").c_str(), File("default").c_str()));
    EditorProcess editor;
    ASSERT_TRUE(editor.Start(m_Folder.Path()));
    EXPECT_EQ(AnswerBox(editor, "デフォルトデータ作成の確認", IDYES),
              "データが存在しません！デフォルトデータを作成しますか？\n");
    HWND hDlg = WaitForBox(editor, "戦闘モードの選択");
    ASSERT_TRUE(hDlg);
    HWND hCombo = GetDlgItem(hDlg, 1382);
    ASSERT_TRUE(hCombo);
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 0);
    SendMessageA(hCombo, CB_SETCURSEL, 1, 0);
    PostMessageA(hDlg, WM_COMMAND, 1006, 0);
    HWND hMain = WaitForMainWindow(editor);
    ASSERT_TRUE(hMain);
    CloseEditor(editor, hMain);

    cSystem system;
    ASSERT_TRUE(system.LoadFile(File("data\\database\\System.dat").c_str()));
    EXPECT_EQ(system.m_nBattleMode, 1);
    EXPECT_EQ(system.m_nTurnMode, 1);
    EXPECT_TRUE(Exists(File("default\\database\\System.dat")));
}

}  // namespace
