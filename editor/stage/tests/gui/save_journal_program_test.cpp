// Whole-program test on a copy of the bundled project: the editor ended inside an Apply of the database sheet, right after its first file was put in place, finishes the save at its next start before it reads the project: every database file holds the new bytes, nothing is left beside them and the report log says so.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "foundation/DataFile.h"
#include "resources/generated/ids_db_class.h"
#include "test_support/FileTree.h"

namespace save_journal_program_test {

using namespace bundled_program_test;

namespace {

// The database sheet's first page, the classes.
constexpr int PAGE_CLASS = 0;
// The switch that stops the editor for good right after the Nth placing of a save.
const char* const HANG_SWITCH = "V2_TEST_HANG_AFTER_PLACING";
const std::string TEMP_END = ".tmp";

bool EndsWith(const std::string& sz, const std::string& szEnd)
{
    return sz.size() >= szEnd.size() && sz.compare(sz.size() - szEnd.size(), szEnd.size(), szEnd) == 0;
}

int32_t Int32At(const std::string& sz, size_t nPos)
{
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(static_cast<uint8_t>(sz[nPos + i])) << (8 * i);
    return static_cast<int32_t>(n);
}

// The targets a journal names, in order (its form: foundation/DataFile.h).
std::vector<std::string> JournalTargets(const std::string& szJournal)
{
    std::vector<std::string> v;
    if (szJournal.size() < 20 || szJournal.compare(0, 4, "V2SJ") != 0)
        return v;
    size_t nPos = 20;
    for (int32_t n = Int32At(szJournal, 16); n > 0 && nPos + 4 <= szJournal.size(); --n) {
        std::string aszText[3];
        for (std::string& szText : aszText) {
            const size_t nLength = static_cast<size_t>(Int32At(szJournal, nPos));
            szText = szJournal.substr(nPos + 4, nLength);
            nPos += 4 + nLength;
        }
        nPos += 4;  // the kept flag
        v.push_back(aszText[0]);
    }
    return v;
}

class SaveCutShort : public BundledProgramFixture
{
protected:
    void TearDown() override
    {
        SetEnvironmentVariableA(HANG_SWITCH, nullptr);
        BundledProgramFixture::TearDown();
    }
    // The editor's report log, its line ends taken back to "\n".
    std::string ReportLog() const
    {
        std::string sz = TempFolder::ReadAll(File("Report_Editor.txt"));
        std::erase(sz, '\r');
        return sz;
    }
};

TEST_F(SaveCutShort, TheEditorEndedAfterItsFirstPlacingFinishesTheApplyAtItsNextStart)
{
    ASSERT_TRUE(SetEnvironmentVariableA(HANG_SWITCH, "1"));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    SetEnvironmentVariableA(HANG_SWITCH, nullptr);
    HWND hSheet = nullptr;
    HWND hPage = OpenDatabasePage(PAGE_CLASS, &hSheet);
    ASSERT_TRUE(hPage);
    SetWindowTextA(GetDlgItem(hPage, IDC_DBCLASS_NAME), "騎士");
    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);

    // The journal stands and the first file named in it went in place: the editor stops there.
    std::vector<std::string> vTargets;
    ASSERT_TRUE(WaitUntil([&] {
        vTargets = JournalTargets(TempFolder::ReadAll(File(DATA_FILE_SET_JOURNAL)));
        return vTargets.size() > 1 && !FileExists(File(vTargets[0] + TEMP_END));
    }));
    std::map<std::string, std::string> expected;
    expected[vTargets[0]] = TempFolder::ReadAll(File(vTargets[0]));
    for (size_t i = 1; i < vTargets.size(); ++i) {
        expected[vTargets[i]] = TempFolder::ReadAll(File(vTargets[i] + TEMP_END));
        ASSERT_FALSE(expected[vTargets[i]].empty()) << vTargets[i];
    }
    EXPECT_NE(std::find(vTargets.begin(), vTargets.end(), "data\\database\\Class.dat"), vTargets.end());
    Editor().Terminate();

    NewEditorRun();
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    const std::map<std::string, std::string> tree = ReadTree(m_szDir);
    for (const auto& [szTarget, szBytes] : expected) {
        ASSERT_TRUE(tree.count(szTarget)) << szTarget;
        EXPECT_EQ(tree.at(szTarget), szBytes) << szTarget;
    }
    for (const auto& one : tree) {
        EXPECT_FALSE(EndsWith(one.first, TEMP_END)) << one.first;
        EXPECT_NE(one.first, DATA_FILE_SET_JOURNAL);
    }
    std::string szNames;
    for (size_t i = 1; i < vTargets.size(); ++i)
        szNames += (szNames.empty() ? "" : "、") + vTargets[i];
    EXPECT_NE(ReportLog().find("\n前回中断された保存を完了しました：" + szNames + "\n"), std::string::npos) << ReportLog();

    // The project was read after the save was finished: the sheet shows the new name.
    hPage = OpenDatabasePage(PAGE_CLASS, &hSheet);
    ASSERT_TRUE(hPage);
    char szName[64] = "";
    // Asked by message: the text of another program's edit box is not its window title.
    SendMessageA(GetDlgItem(hPage, IDC_DBCLASS_NAME), WM_GETTEXT, sizeof(szName), reinterpret_cast<LPARAM>(szName));
    EXPECT_STREQ(szName, "騎士");
    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hSheet); }));
    QuitEditor();
}

}  // namespace

}  // namespace save_journal_program_test
