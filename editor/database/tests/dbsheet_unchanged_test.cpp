// The database sheet's Apply writes only the files whose bytes change: the others keep their bytes and their time, and an Apply right after writes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/database/DbSheet.h"
#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/WorldMap.h"
#include "model/tests/DbTestSupport.h"

namespace dbsheet_unchanged_test {

namespace {

const char* const FRIEND_FILE = "data\\database\\Friend.dat";

// Every file below data\database with its last write time.
std::map<std::string, ULONGLONG> DatabaseTimes()
{
    std::map<std::string, ULONGLONG> times;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA("data\\database\\*", &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return times;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            times[found.cFileName] = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                     found.ftLastWriteTime.dwLowDateTime;
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return times;
}

// Sets every file of data\database to a time long past, so that any write shows.
void MakeAllOld()
{
    const FILETIME old = {0x12345678u, 0x01c00000u};
    for (const auto& file : DatabaseTimes()) {
        const std::string szPath = "data\\database\\" + file.first;
        HANDLE hFile = CreateFileA(szPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(hFile, INVALID_HANDLE_VALUE) << szPath;
        SetFileTime(hFile, nullptr, nullptr, &old);
        CloseHandle(hFile);
    }
}

// The names of the files whose time is not the one in before.
std::vector<std::string> Touched(const std::map<std::string, ULONGLONG>& before)
{
    std::vector<std::string> vTouched;
    for (const auto& file : DatabaseTimes()) {
        auto it = before.find(file.first);
        if (it == before.end() || it->second != file.second)
            vTouched.push_back(file.first);
    }
    return vTouched;
}

// A project of a few records, every database file written by a first
// Apply, and a sheet whose pages have no windows.
class ApplyUnchangedTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        SkillListTable.assign(2, cSkillList());
        ClassTable.assign(3, cClass());
        for (int i = 0; i < 3; ++i)
            ClassTable[i].m_nNo = i;
        FriendTable.assign(2, cFriend());
        EnemyTable.assign(2, cEnemy());
        LandTable.assign(2, cLand());
        System.SetDefaults();
        WorldMap = cWorldMap();
        m_lpSheet = new PROP_DATABASE(1, nullptr, nullptr, &m_lpSheet);
        ASSERT_EQ(m_lpSheet->MakePages(), 1);
        ASSERT_EQ(m_lpSheet->SaveAll(), 1);
        ASSERT_EQ(DatabaseTimes().size(), 16u);
        ASSERT_NO_FATAL_FAILURE(MakeAllOld());
    }
    void TearDown() override
    {
        DeleteWnd(&m_lpSheet);
        ClassTable.clear();
        SkillListTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
        LandTable.clear();
        ScratchProject::TearDown();
    }

    PROP_DATABASE* m_lpSheet = nullptr;
};

TEST_F(ApplyUnchangedTest, OneAllyChangedWritesFriendDatOnlyAndTheApplyAfterItWritesNothing)
{
    const std::map<std::string, ULONGLONG> before = DatabaseTimes();
    // Changed while the sheet is closed (a sheet weighs the tables its pages
    // did not change only at its first Apply): a new sheet's Apply.
    DeleteWnd(&m_lpSheet);
    FriendTable[1].m_szName = "勇者";
    m_lpSheet = new PROP_DATABASE(1, nullptr, nullptr, &m_lpSheet);
    ASSERT_EQ(m_lpSheet->MakePages(), 1);
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    EXPECT_EQ(Touched(before), std::vector<std::string>{"Friend.dat"});
    VECTOR_CLASS<cFriend> stored;
    ASSERT_EQ(LoadTableFile(stored, FRIEND_FILE), 1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].m_szName, "勇者");

    // OK right after it: nothing differs, nothing is written, no box.
    ASSERT_NO_FATAL_FAILURE(MakeAllOld());
    const std::map<std::string, ULONGLONG> after = DatabaseTimes();
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    EXPECT_EQ(Touched(after), std::vector<std::string>{});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(FileExists(DATA_FILE_SET_JOURNAL));
}

}  // namespace

}  // namespace dbsheet_unchanged_test
