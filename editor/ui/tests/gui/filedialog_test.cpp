// Window tests of the open and save file dialogs, driven by a hook on their ready notification; the multi-selection result split.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <string>

#include "editor/ui/FileDialog.h"
#include "foundation/PathUtil.h"

namespace filedialog_test {

namespace {

// What the hook types into the file-name field once the dialog is ready ("" leaves it); null cancels.
const char* g_szTypedName = nullptr;
std::string g_strFolderSeen;

// The hook runs inside the dialog's own modal loop, which is how a test can act while its
// ChooseOpenFile or ChooseSaveFile call is still blocked. hChild is the child window made for the
// hook; the file name field and the buttons belong to its parent. Returning 0 leaves the message
// to the default handling.
UINT_PTR CALLBACK DriveDialog(HWND hChild, UINT uMsg, WPARAM, LPARAM lParam)
{
    // lParam points to an NMHDR only for WM_NOTIFY, so the message test has to come first.
    if (uMsg != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != static_cast<UINT>(CDN_INITDONE))
        return 0;
    HWND hDlg = GetParent(hChild);
    char szFolder[MAX_PATH] = "";
    SendMessageA(hDlg, CDM_GETFOLDERPATH, sizeof(szFolder), reinterpret_cast<LPARAM>(szFolder));
    g_strFolderSeen = szFolder;
    if (!g_szTypedName) {
        // Posted rather than sent, so that the dialog closes after this notification has returned
        // and not in the middle of it.
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    // cmb13 is the file name combo box of an Explorer-style dialog. Its text is replaced whole, so
    // a list of quoted names selects several files at once.
    if (*g_szTypedName)
        SetDlgItemTextA(hDlg, cmb13, g_szTypedName);
    PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    return 0;
}

void WriteFile(const std::string& strPath)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A fatal assertion leaves just this helper: SetUp goes on with the next file, but the test is
    // marked as failed.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << strPath;
    CloseHandle(h);
}

// A project folder with a subfolder of files; the current folder while the test runs.
class FileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemp[MAX_PATH] = "";
        GetTempPathA(sizeof(szTemp), szTemp);
        // GetTempPathA ends its result with a backslash. Process id and tick count keep two runs
        // apart, since CreateDirectoryA fails on a folder that already exists.
        m_strProject = std::string(szTemp) + "v2fd_" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(GetTickCount());
        m_strSub = m_strProject + "\\sub";
        ASSERT_TRUE(CreateDirectoryA(m_strProject.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(m_strSub.c_str(), nullptr));
        for (const char* sz : {"a.txt", "b.txt", "表示.txt"})
            WriteFile(m_strSub + "\\" + sz);
        GetCurrentDirectoryA(sizeof(m_szOldDir), m_szOldDir);
        SetCurrentDirectoryA(m_strProject.c_str());
        // Read back from the system so that exact comparisons with CurrentDir() use the same
        // spelling of the path.
        GetCurrentDirectoryA(sizeof(m_szProjectDir), m_szProjectDir);
        m_pfnOld = SetFileDialogHook(&DriveDialog);
        g_strFolderSeen.clear();
    }
    // The order matters: Windows does not remove a folder that is some process's current one, nor
    // one that still has entries. Deleting a file that the test never made simply fails.
    void TearDown() override
    {
        SetFileDialogHook(m_pfnOld);
        SetCurrentDirectoryA(m_szOldDir);
        for (const char* sz : {"a.txt", "b.txt", "表示.txt", "new.dat"})
            DeleteFileA((m_strSub + "\\" + sz).c_str());
        RemoveDirectoryA(m_strSub.c_str());
        RemoveDirectoryA(m_strProject.c_str());
    }
    std::string CurrentDir() const
    {
        char sz[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof(sz), sz);
        return sz;
    }
    std::string m_strProject, m_strSub;
    char m_szOldDir[MAX_PATH] = "";
    char m_szProjectDir[MAX_PATH] = "";
    LPOFNHOOKPROC m_pfnOld = nullptr;
    // Pairs of description and pattern, each closed by a NUL. The literal's own terminator
    // supplies the second NUL that ends the list, so the text must not pass through a std::string
    // built from the pointer.
    static constexpr const char* FILTER = "テキスト (*.txt)\0*.txt\0すべて (*.*)\0*.*\0";
};

TEST_F(FileDialogTest, OpenOneFileFromAFolderRelativeToTheProject)
{
    // In Shift-JIS the second byte of "表" equals the backslash, so path code that goes byte by
    // byte would split the second name.
    for (const char* szName : {"a.txt", "表示.txt"}) {
        char szBuffer[MAX_PATH];
        // The buffer holds no NUL at all, so the call must not read it as a starting name.
        memset(szBuffer, 'x', sizeof(szBuffer));
        VECTOR_CLASS<std::string> vPaths;
        g_szTypedName = szName;
        ASSERT_TRUE(ChooseOpenFile(nullptr, szBuffer, sizeof(szBuffer), "sub", "開く", FILTER, "txt", 0, &vPaths))
            << szName;
        std::string strExpected = std::string(m_szProjectDir) + "\\sub\\" + szName;
        // Compared without case, as Windows file names are.
        EXPECT_EQ(_stricmp(szBuffer, strExpected.c_str()), 0) << szBuffer;
        ASSERT_EQ(vPaths.size(), 1u);
        EXPECT_EQ(vPaths[0], szBuffer);
        // The dialog leaves the project folder current, so the path can be made relative to it.
        EXPECT_EQ(CurrentDir(), m_szProjectDir);
        std::string strRelative = szBuffer;
        ASSERT_EQ(MakePathRelative_String(strRelative), 1);
        EXPECT_EQ(_stricmp(strRelative.c_str(), (std::string(".\\sub\\") + szName).c_str()), 0) << strRelative;
    }
}

// With the multiple flag set, both quoted names come back as full paths behind the entry that was
// already in the list: the call appends and does not clear.
TEST_F(FileDialogTest, OpenTwoFilesAppendsTwoFullPaths)
{
    char szBuffer[1024];
    VECTOR_CLASS<std::string> vPaths = {"earlier"};
    g_szTypedName = "\"a.txt\" \"b.txt\"";
    ASSERT_TRUE(ChooseOpenFile(nullptr, szBuffer, sizeof(szBuffer), "sub", nullptr, FILTER, nullptr, 1, &vPaths));
    ASSERT_EQ(vPaths.size(), 3u);
    EXPECT_EQ(vPaths[0], "earlier");
    EXPECT_EQ(_stricmp(vPaths[1].c_str(), (std::string(m_szProjectDir) + "\\sub\\a.txt").c_str()), 0) << vPaths[1];
    EXPECT_EQ(_stricmp(vPaths[2].c_str(), (std::string(m_szProjectDir) + "\\sub\\b.txt").c_str()), 0) << vPaths[2];
}

TEST_F(FileDialogTest, CancelReturnsFalseWithAnEmptyBuffer)
{
    // Old content shows that a cancelled call empties the buffer itself.
    char szBuffer[MAX_PATH] = "old";
    VECTOR_CLASS<std::string> vPaths;
    g_szTypedName = nullptr;
    EXPECT_FALSE(ChooseOpenFile(nullptr, szBuffer, sizeof(szBuffer), "sub", nullptr, FILTER, nullptr, 0, &vPaths));
    EXPECT_STREQ(szBuffer, "");
    EXPECT_TRUE(vPaths.empty());
    char szSave[MAX_PATH] = "old";
    EXPECT_FALSE(ChooseSaveFile(nullptr, szSave, "sub", nullptr, FILTER, "txt", 0));
    EXPECT_EQ(CurrentDir(), m_szProjectDir);
}

TEST_F(FileDialogTest, SaveGivesTheFullNameAndKeepsAGivenName)
{
    char szBuffer[MAX_PATH] = "old";
    g_szTypedName = "new.dat";
    ASSERT_TRUE(ChooseSaveFile(nullptr, szBuffer, "sub", "保存", "データ (*.dat)\0*.dat\0", "dat", 0));
    EXPECT_EQ(_stricmp(szBuffer, (std::string(m_szProjectDir) + "\\sub\\new.dat").c_str()), 0) << szBuffer;
    // With the keep flag the name already in the buffer is offered and taken.
    char szKept[MAX_PATH] = "kept.dat";
    g_szTypedName = "";
    ASSERT_TRUE(ChooseSaveFile(nullptr, szKept, "sub", nullptr, "データ (*.dat)\0*.dat\0", "dat", 1));
    EXPECT_EQ(_stricmp(szKept, (std::string(m_szProjectDir) + "\\sub\\kept.dat").c_str()), 0) << szKept;
    EXPECT_EQ(CurrentDir(), m_szProjectDir);
}

TEST(ChosenFiles, FolderAndNamesOrOneFullPath)
{
    VECTOR_CLASS<std::string> v;
    // A multiple selection is the folder, then the bare names, then an empty string. Here the
    // first string becomes the prefix of the two others.
    const char szMulti[] = "C:\\p\\sub\0a.txt\0b.txt\0\0";
    AppendChosenFiles(szMulti, sizeof(szMulti), v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], "C:\\p\\sub\\a.txt");
    EXPECT_EQ(v[1], "C:\\p\\sub\\b.txt");
    // One string with nothing behind it is a complete path, not a folder.
    const char szOne[] = "C:\\p\\sub\\a.txt\0\0";
    AppendChosenFiles(szOne, sizeof(szOne), v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2], "C:\\p\\sub\\a.txt");
    // A buffer without its closing NULs is read only to its end.
    const char szCut[6] = {'C', ':', '\\', 'a', '\0', 'b'};
    AppendChosenFiles(szCut, sizeof(szCut), v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[3], "C:\\a\\b");
    // An empty first string means no choice, and the list stays as it was.
    AppendChosenFiles("\0\0", 2, v);
    EXPECT_EQ(v.size(), 4u);
}

}  // namespace

}  // namespace filedialog_test
