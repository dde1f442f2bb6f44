// Test support for the media pages' window tests: the file chooser answered by a hook, files inside, beside and outside the project folder, and the message boxes recorded.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/database/tests/gui/DbPageFixture.h"
#include "editor/ui/FileDialog.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"

namespace dbmedia_test {

// What the chooser's hook types into the file-name field; null cancels.
inline const char* g_szChosenFile = nullptr;
inline std::string g_strChooserTitle;
inline int g_nChooserOpened = 0;

inline UINT_PTR CALLBACK AnswerChooser(HWND hChild, UINT uMsg, WPARAM, LPARAM lParam)
{
    if (uMsg != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != static_cast<UINT>(CDN_INITDONE))
        return 0;
    HWND hDlg = GetParent(hChild);
    ++g_nChooserOpened;
    char szTitle[256] = "";
    GetWindowTextA(hDlg, szTitle, sizeof(szTitle));
    g_strChooserTitle = szTitle;
    if (!g_szChosenFile) {
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    SetDlgItemTextA(hDlg, cmb13, g_szChosenFile);
    PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    return 0;
}

// The project is the current folder; files can be made inside it, in the
// temp folder beside it (same drive) and on drive Z: (Wine's root).
class DbMediaPageTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        m_pfnOldHook = SetFileDialogHook(&AnswerChooser);
        g_szChosenFile = nullptr;
        g_nChooserOpened = 0;
        g_strChooserTitle.clear();
    }
    void TearDown() override
    {
        for (const std::string& strFile : m_vMade)
            DeleteFileA(strFile.c_str());
        SetFileDialogHook(m_pfnOldHook);
        DbPageWindowTest::TearDown();
    }
    // An empty file at the path (relative to the project, or full); its full path.
    std::string MakeFile(const std::string& strPath)
    {
        char szFull[MAX_PATH] = "";
        GetFullPathNameA(strPath.c_str(), sizeof(szFull), szFull, nullptr);
        EXPECT_TRUE(TempFolder::WriteAll(szFull, "")) << szFull;
        m_vMade.push_back(szFull);
        return szFull;
    }
    // A file name no other test process uses.
    static std::string UniqueName(const char* szStem, const char* szExt)
    {
        return std::string(szStem) + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount()) +
               szExt;
    }
    // Presses the chooser button with the hook typing strFile (empty: cancel).
    void ChooseFile(int nButtonId, const std::string& strFile)
    {
        m_strChosen = strFile;
        g_szChosenFile = strFile.empty() ? nullptr : m_strChosen.c_str();
        Command(nButtonId, BN_CLICKED);
    }
    bool Checked(int nId) const { return SendMessageA(Item(nId), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    std::vector<std::string> m_vMade;
    std::string m_strChosen;
    LPOFNHOOKPROC m_pfnOldHook = nullptr;
};

}  // namespace dbmedia_test
