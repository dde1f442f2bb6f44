// Whole-program tests on a copy of the bundled project: the editor ended inside an Apply of the database sheet, right after its first file was put in place, finishes the save at its next start before it reads the project (every database file holds the new bytes, nothing is left beside them and the report log says so); while a file of it is held by another program, the start says so and reads nothing until it can finish the save.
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

// A file held by another program that may read it but lets nobody replace
// it (a virus scanner, a sync client, a backup tool), until it is let go.
class HeldFile
{
public:
    explicit HeldFile(const std::string& szName)
        : m_hFile(CreateFileA(szName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldFile() { LetGo(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsHeld() const { return m_hFile != INVALID_HANDLE_VALUE; }
    void LetGo()
    {
        if (IsHeld())
            CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_hFile;
};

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
    // The first class renamed 騎士 and applied, the editor ended right after
    // the first file of the Apply went in place: the targets the journal
    // names in order, and the bytes each is to hold once the Apply is done.
    void EndInsideAnApply(std::vector<std::string>& vTargets, std::map<std::string, std::string>& expected)
    {
        // An Apply writes only the files whose bytes change. CompatiType.dat,
        // written before Class.dat, holds the data version before this one
        // (no field came with this version): the Apply writes it anew, so
        // that it places two files, Class.dat last.
        const std::string szCompati = File("data\\database\\CompatiType.dat");
        std::string szBytes = TempFolder::ReadAll(szCompati);
        ASSERT_EQ(szBytes.substr(0, 4), std::string("\x06\x01\0\0", 4));
        szBytes[0] = '\x05';
        ASSERT_TRUE(TempFolder::WriteAll(szCompati, szBytes));
        ASSERT_TRUE(SetEnvironmentVariableA(HANG_SWITCH, "1"));
        ASSERT_NO_FATAL_FAILURE(StartEditor());
        SetEnvironmentVariableA(HANG_SWITCH, nullptr);
        HWND hSheet = nullptr;
        HWND hPage = OpenDatabasePage(PAGE_CLASS, &hSheet);
        ASSERT_TRUE(hPage);
        SetWindowTextA(GetDlgItem(hPage, IDC_DBCLASS_NAME), "騎士");
        PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);

        // The journal stands and the first file named in it went in place: the editor stops there.
        ASSERT_TRUE(WaitUntil([&] {
            vTargets = JournalTargets(TempFolder::ReadAll(File(DATA_FILE_SET_JOURNAL)));
            return vTargets.size() > 1 && !FileExists(File(vTargets[0] + TEMP_END));
        }));
        expected[vTargets[0]] = TempFolder::ReadAll(File(vTargets[0]));
        for (size_t i = 1; i < vTargets.size(); ++i) {
            expected[vTargets[i]] = TempFolder::ReadAll(File(vTargets[i] + TEMP_END));
            ASSERT_FALSE(expected[vTargets[i]].empty()) << vTargets[i];
        }
        EXPECT_NE(std::find(vTargets.begin(), vTargets.end(), "data\\database\\Class.dat"), vTargets.end());
        Editor().Terminate();
    }
    // The project holds every file of the Apply and nothing beside them.
    void ExpectTheApplyFinished(const std::map<std::string, std::string>& expected)
    {
        const std::map<std::string, std::string> tree = ReadTree(m_szDir);
        for (const auto& [szTarget, szBytes] : expected) {
            ASSERT_TRUE(tree.count(szTarget)) << szTarget;
            EXPECT_EQ(tree.at(szTarget), szBytes) << szTarget;
        }
        for (const auto& one : tree) {
            EXPECT_FALSE(EndsWith(one.first, TEMP_END)) << one.first;
            EXPECT_NE(one.first, DATA_FILE_SET_JOURNAL);
        }
    }
    // The first class's name as the database sheet shows it.
    std::string ShownClassName(HWND* lphSheet)
    {
        HWND hPage = OpenDatabasePage(PAGE_CLASS, lphSheet);
        if (!hPage)
            return "(no sheet)";
        char szName[64] = "";
        // Asked by message: the text of another program's edit box is not its window title.
        SendMessageA(GetDlgItem(hPage, IDC_DBCLASS_NAME), WM_GETTEXT, sizeof(szName), reinterpret_cast<LPARAM>(szName));
        return szName;
    }
};

TEST_F(SaveCutShort, TheEditorEndedAfterItsFirstPlacingFinishesTheApplyAtItsNextStart)
{
    std::vector<std::string> vTargets;
    std::map<std::string, std::string> expected;
    ASSERT_NO_FATAL_FAILURE(EndInsideAnApply(vTargets, expected));

    NewEditorRun();
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ExpectTheApplyFinished(expected);
    std::string szNames;
    for (size_t i = 1; i < vTargets.size(); ++i)
        szNames += (szNames.empty() ? "" : "、") + vTargets[i];
    EXPECT_NE(ReportLog().find("\n前回中断された保存を完了しました：" + szNames + "\n"), std::string::npos) << ReportLog();

    // The project was read after the save was finished: the sheet shows the new name.
    HWND hSheet = nullptr;
    EXPECT_EQ(ShownClassName(&hSheet), "騎士");
    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hSheet); }));
    QuitEditor();
}

// The same Apply cut short, then Class.dat held by another program (read
// sharing only) while the editor starts again: the start names the file and
// reads nothing; tried again once the holder let go, the Apply is finished
// and the editor comes up on it, so that no later Apply can lose the rename.
TEST_F(SaveCutShort, AHeldFileIsToldAndTheApplyFinishedOnceItIsLetGo)
{
    std::vector<std::string> vTargets;
    std::map<std::string, std::string> expected;
    ASSERT_NO_FATAL_FAILURE(EndInsideAnApply(vTargets, expected));
    ASSERT_TRUE(FileExists(File("data\\database\\Class.dat" + TEMP_END)));
    const std::string szOldClass = TempFolder::ReadAll(File("data\\database\\Class.dat"));
    HeldFile held(File("data\\database\\Class.dat"));
    ASSERT_TRUE(held.IsHeld());

    NewEditorRun();
    ASSERT_TRUE(Editor().Start(File("Vantrel2.exe"), m_szDir));
    const HWND hFirst = Editor().WaitForShownWindow("#32770", DATA_FILE_SET_BOX_CAPTION, START_TIMEOUT_MS);
    ASSERT_TRUE(hFirst);
    const std::string szFirst = Editor().AnswerBox(DATA_FILE_SET_BOX_CAPTION, IDRETRY, WAIT_MS);
    // Still held: the box comes again, and the editor has read nothing.
    HWND hSecond = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND hBox : Editor().Windows("#32770", DATA_FILE_SET_BOX_CAPTION)) {
            if (hBox != hFirst && IsWindowVisible(hBox))
                hSecond = hBox;
        }
        return hSecond != nullptr;
    }));
    EXPECT_FALSE(Editor().FindWindow("Orrimade2_Editor"));
    EXPECT_EQ(TempFolder::ReadAll(File("data\\database\\Class.dat")), szOldClass);

    // Let go, then try again: the Apply is finished and the editor goes on.
    held.LetGo();
    const std::string szSecond = Editor().AnswerBox(DATA_FILE_SET_BOX_CAPTION, IDRETRY, WAIT_MS);
    for (const std::string& szText : {szFirst, szSecond}) {
        EXPECT_EQ(szText.rfind("前回中断された保存を完了できません。\ndata\\database\\Class.dat：別のプログラムが使用して", 0), 0u)
            << szText;
    }
    m_hTop = Editor().WaitForWindow("Orrimade2_Editor", "ヴァントレル2", START_TIMEOUT_MS);
    ASSERT_TRUE(m_hTop);
    m_hStage = Editor().WaitForWindow("#32770", STAGE_TITLE, WAIT_MS);
    ASSERT_TRUE(m_hStage);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));
    ExpectTheApplyFinished(expected);

    // An Apply now writes back what was read: the rename.
    HWND hSheet = nullptr;
    EXPECT_EQ(ShownClassName(&hSheet), "騎士");
    const std::string szClass = TempFolder::ReadAll(File("data\\database\\Class.dat"));
    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hSheet); }));
    EXPECT_EQ(TempFolder::ReadAll(File("data\\database\\Class.dat")), szClass);
    EXPECT_NE(szClass.find("騎士"), std::string::npos);
    QuitEditor();
}

}  // namespace

}  // namespace save_journal_program_test
