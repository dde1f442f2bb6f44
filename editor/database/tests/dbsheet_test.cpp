// The database sheet without windows: Apply's commit and file order, pages never shown, repeated Apply, failed files; the class page's row texts.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "editor/database/DbClassPage.h"
#include "editor/database/DbSheet.h"
#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/WorldMap.h"
#include "model/tests/DbTestSupport.h"
#include "test_support/FileTree.h"
#include "test_support/SjisNames.h"

namespace dbsheet_test {

namespace {

std::vector<std::string> g_Steps;
void RecordStep(const char* szStep)
{
    g_Steps.push_back(szStep);
}

// Every file Apply writes, in the order the sheet's description gives.
const char* const APPLY_FILES[] = {
    "data\\database\\CompatiType.dat", "data\\database\\PartyVal.dat",  "data\\database\\Picture.dat",
    "data\\database\\Back.dat",        "data\\database\\CharaAnim.dat", "data\\database\\EffectAnim.dat",
    "data\\database\\Sound.dat",       "data\\database\\Bgm.dat",       "data\\database\\Help.dat",
    "data\\database\\Class.dat",       "data\\database\\Friend.dat",    "data\\database\\Enemy.dat",
    "data\\database\\Land.dat",        "data\\database\\Skill.dat",     "data\\database\\System.dat",
    "data\\database\\WorldMap.dat",
};

// A project whose tables hold a few named records, and a sheet over it whose pages have no windows.
class DbSheetTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        m_pfnOldTrace = SetDatabaseSaveTrace(&RecordStep);
        g_Steps.clear();
        SkillListTable.clear();
        SkillListTable.resize(2);
        SkillListTable[1].m_szName = "魔法";
        ClassTable.clear();
        ClassTable.resize(3);
        ClassTable[1].m_szName = "剣士";
        ClassTable[2].m_szName = "魔術師";
        for (int i = 0; i < 3; ++i)
            ClassTable[i].m_nNo = i;
        FriendTable.clear();
        FriendTable.resize(2);
        EnemyTable.clear();
        EnemyTable.resize(2);
        LandTable.clear();
        LandTable.resize(2);
        System.SetDefaults();
        WorldMap = cWorldMap();
    }
    void TearDown() override
    {
        DeleteWnd(&m_lpSheet);
        for (const char* szPath : APPLY_FILES)
            SetFileAttributesA(szPath, FILE_ATTRIBUTE_NORMAL);
        SetDatabaseSaveTrace(m_pfnOldTrace);
        ClassTable.clear();
        SkillListTable.clear();
        FriendTable.clear();
        EnemyTable.clear();
        LandTable.clear();
        ScratchProject::TearDown();
    }

    PROP_DATABASE* MakeSheet()
    {
        m_lpSheet = new PROP_DATABASE(1, nullptr, nullptr, &m_lpSheet);
        EXPECT_EQ(m_lpSheet->MakePages(), 1);
        return m_lpSheet;
    }
    std::vector<std::string> ReadAllFiles()
    {
        std::vector<std::string> vFiles;
        for (const char* szPath : APPLY_FILES)
            vFiles.push_back(Get(szPath));
        return vFiles;
    }

    PROP_DATABASE* m_lpSheet = nullptr;
    DATABASE_SAVE_TRACE m_pfnOldTrace = nullptr;
};

TEST_F(DbSheetTest, ApplyCommitsThePagesInItsOrderThenWritesEveryFileInItsOrder)
{
    ASSERT_EQ(MakeSheet()->SaveAll(), 1);
    std::vector<std::string> vExpected;
    for (int n : {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 5, 3, 4, 0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        vExpected.push_back("commit " + std::to_string(n));
    // The database holder's nine tables go through its own writer, which keeps their order.
    vExpected.push_back("write database tables");
    for (size_t i = 9; i < std::size(APPLY_FILES); ++i)
        vExpected.push_back(std::string("write ") + APPLY_FILES[i]);
    EXPECT_EQ(g_Steps, vExpected);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DbSheetTest, ThePageTableHoldsTheTwentyFivePagesOnTheirTemplates)
{
    const WORD wExpected[DATABASE_PAGE_COUNT] = {111, 110, 127, 196, 227, 194, 197, 209, 210, 217, 220, 123, 195,
                                                 230, 226, 112, 128, 172, 191, 203, 204, 205, 206, 207, 208};
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i)
        EXPECT_EQ(DatabasePages[i].wTemplateId, wExpected[i]) << i;
    MakeSheet();
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i) {
        ASSERT_NE(m_lpSheet->GetPage(i), nullptr) << i;
        EXPECT_EQ(m_lpSheet->GetPage(i)->m_wTemplateId, wExpected[i]) << i;
    }
}

TEST_F(DbSheetTest, PagesNeverShownWriteTheirTablesUnchanged)
{
    MakeSheet();
    // The first Apply writes the tables as the holders have them.
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    const std::vector<std::string> vBefore = ReadAllFiles();
    // A class record moved in the table only: no page shows it, so nothing renumbers it.
    ClassTable[2].m_nNo = 7;
    ASSERT_EQ(SaveTableFile(ClassTable, "data\\database\\Class.dat"), 1);
    const std::string szClass = Get("data\\database\\Class.dat");
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    EXPECT_EQ(Get("data\\database\\Class.dat"), szClass);
    EXPECT_EQ(ClassTable[2].m_nNo, 7);
    std::vector<std::string> vAfter = ReadAllFiles();
    for (size_t i = 0; i < vAfter.size(); ++i) {
        if (std::string(APPLY_FILES[i]) != "data\\database\\Class.dat") {
            EXPECT_EQ(vAfter[i], vBefore[i]) << APPLY_FILES[i];
        }
    }
}

TEST_F(DbSheetTest, ApplyTwiceWritesTheSameBytes)
{
    MakeSheet();
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    const std::vector<std::string> vFirst = ReadAllFiles();
    for (const std::string& szFile : vFirst)
        EXPECT_GE(szFile.size(), 4u);
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    EXPECT_EQ(ReadAllFiles(), vFirst);
}

TEST_F(DbSheetTest, ApplyMarksEveryPageForAReload)
{
    MakeSheet()->SaveAll();
    for (int i = 0; i < DATABASE_PAGE_COUNT; ++i)
        EXPECT_EQ(m_lpSheet->GetPage(i)->m_bReload, 1) << i;
}

// A file that cannot be replaced keeps its old bytes, and so does every
// other file (the game reads them as one database); one box names every
// failed file, and below them why; Apply answers 0.
TEST_F(DbSheetTest, AFailedFileKeepsEveryFileAsItWasAndOneReportNamesEveryFailedFile)
{
    MakeSheet();
    ASSERT_EQ(m_lpSheet->SaveAll(), 1);
    Put("data\\database\\Class.dat", "old class bytes");
    Put("data\\database\\Help.dat", "old help bytes");
    Put("data\\database\\WorldMap.dat", "old map bytes");
    SetFileAttributesA("data\\database\\Class.dat", FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA("data\\database\\Help.dat", FILE_ATTRIBUTE_READONLY);
    Boxes().clear();
    EXPECT_EQ(m_lpSheet->SaveAll(), 0);
    EXPECT_EQ(Get("data\\database\\Class.dat"), "old class bytes");
    EXPECT_EQ(Get("data\\database\\Help.dat"), "old help bytes");
    // Written after the failures, but not put in place: the world map.
    EXPECT_EQ(Get("data\\database\\WorldMap.dat"), "old map bytes");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "data\\database\\Help.dat の保存に失敗しました！\n"
                          "data\\database\\Class.dat の保存に失敗しました！\n"
                          "data\\database\\Help.dat：読み取り専用のため書き込めません。\n"
                          "data\\database\\Class.dat：読み取り専用のため書き込めません。");
}

// How one file of an Apply fails.
enum APPLY_FAILURE
{
    APPLY_READ_ONLY,    // the author made the file read-only
    APPLY_DISK_FULL,    // the disk fills up while it is written
    APPLY_NOT_PLACED,   // another program holds it when it is to be replaced
};

const char* const APPLY_FAILURE_NAMES[] = {"ReadOnly", "DiskFull", "NotPlaced"};

struct APPLY_FAILURE_CASE
{
    const char* pszFile;
    APPLY_FAILURE nFailure;
};

void PrintTo(const APPLY_FAILURE_CASE& c, std::ostream* os) { *os << c.pszFile << "/" << int(c.nFailure); }

class ApplyFailureTest : public DbSheetTest, public ::testing::WithParamInterface<APPLY_FAILURE_CASE>
{
protected:
    void TearDown() override
    {
        SetDataFileWriteLimit(-1);
        SetDataFileRenameFailure(nullptr);
        DbSheetTest::TearDown();
    }
};

// Whichever file of an Apply fails, and however, the database folder keeps
// every byte it held (no file replaced, none left behind), and the box names
// the failed file, and below it why.
TEST_P(ApplyFailureTest, LeavesEveryDatabaseFileAsItWas)
{
    const APPLY_FAILURE_CASE& c = GetParam();
    MakeSheet();
    // Old bytes that no Apply writes, so that any file replaced would show.
    for (const char* szPath : APPLY_FILES)
        Put(szPath, std::string("old ") + szPath);
    const std::map<std::string, std::string> before = ReadTree("data");
    if (c.nFailure == APPLY_READ_ONLY)
        ASSERT_TRUE(SetFileAttributesA(c.pszFile, FILE_ATTRIBUTE_READONLY));
    else if (c.nFailure == APPLY_DISK_FULL)
        SetDataFileWriteLimit(8, c.pszFile);
    else
        SetDataFileRenameFailure(c.pszFile);
    EXPECT_EQ(m_lpSheet->SaveAll(), 0);
    SetFileAttributesA(c.pszFile, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadTree("data"), before);
    const char* const szWhy[] = {"読み取り専用のため書き込めません。", "ディスクの空きが足りません。",
                                 "別のプログラムが使用しているか、書き込みが禁止されています。"};
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string(c.pszFile) + " の保存に失敗しました！\n" + c.pszFile + "：" +
                                                szWhy[c.nFailure]});
}

std::vector<APPLY_FAILURE_CASE> EveryFileEveryFailure()
{
    std::vector<APPLY_FAILURE_CASE> vCases;
    for (const char* pszFile : APPLY_FILES) {
        for (APPLY_FAILURE nFailure : {APPLY_READ_ONLY, APPLY_DISK_FULL, APPLY_NOT_PLACED})
            vCases.push_back(APPLY_FAILURE_CASE{pszFile, nFailure});
    }
    return vCases;
}

INSTANTIATE_TEST_SUITE_P(EachFileInTurn, ApplyFailureTest, ::testing::ValuesIn(EveryFileEveryFailure()),
                         [](const ::testing::TestParamInfo<APPLY_FAILURE_CASE>& info) {
                             std::string szName = info.param.pszFile;
                             szName = szName.substr(szName.rfind('\\') + 1);
                             return szName.substr(0, szName.find('.')) + APPLY_FAILURE_NAMES[info.param.nFailure];
                         });

// A project folder of the table of names (only the folder's name counts
// here: Apply's files have names of their own), entered inside the scratch
// folder, whose report log stays outside it.
class ApplyNamesTest : public DbSheetTest, public ::testing::WithParamInterface<sjis_names::SJIS_NAME_CASE>
{
protected:
    void SetUp() override
    {
        DbSheetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            sjis_names::EnterProjectFolder(m_Project, GetParam().pszFolder, {"data", "data\\database"}));
    }
    void TearDown() override
    {
        SetDataFileSetStop(0);
        m_Project.Leave();
        DbSheetTest::TearDown();
    }

    CurrentFolder m_Project;
};

TEST_P(ApplyNamesTest, EveryApplySucceedsAndACutApplyIsFinished)
{
    MakeSheet();
    ASSERT_NO_FATAL_FAILURE(sjis_names::SaveThriceAndRecoverACutSave([&] {
        m_Boxes.Clear();
        const int bSaved = m_lpSheet->SaveAll();
        return sjis_names::SaveFailure(m_Boxes.Texts(), bSaved != 1, "SaveAll answered 0");
    }));
}

INSTANTIATE_TEST_SUITE_P(Names, ApplyNamesTest, ::testing::ValuesIn(sjis_names::SjisNameCases),
                         sjis_names::SjisNameCaseName);

// Cancel weighs what Apply would write against the tables. Pages never
// shown hold nothing to lose: no question. Weighing it commits nothing and
// writes no file, and the tables stay as they were, even a skill's learning
// class past the class table, which Apply would set back to "any class".
TEST_F(DbSheetTest, CancelOnPagesNeverShownAsksNothingAndLeavesTheTablesAsTheyWere)
{
    SkillListTable[1].m_vecSkill.resize(2);
    SkillListTable[1].m_vecSkill[1].m_nLearnClass = 7;
    MakeSheet();
    EXPECT_EQ(m_lpSheet->ConfirmDiscard(nullptr), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(g_Steps.empty());
    EXPECT_EQ(SkillListTable[1].m_vecSkill[1].m_nLearnClass, 7);
    EXPECT_EQ(ClassTable[1].m_szName, "剣士");
}

TEST_F(DbSheetTest, ANewClassPageGrowsAShortClassTableToTwo)
{
    ClassTable.clear();
    MakeSheet();
    ASSERT_EQ(ClassTable.size(), 2u);
    EXPECT_EQ(ClassTable[1].m_nGraphic, 1);
    EXPECT_EQ(ClassTable[1].m_nLvCap, 30);
    m_lpSheet->SaveAll();
    std::string szFile = Get("data\\database\\Class.dat");
    ASSERT_GE(szFile.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(szFile[4]), 2u);  // the record count
}

// ---------------------------------------------------------------------------
// Row texts of the class page
// ---------------------------------------------------------------------------

class ClassRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SkillListTable.clear();
        SkillListTable.resize(2);
        SkillListTable[0].m_szName = "A";
        SkillListTable[0].m_vecCateg.resize(2);
        SkillListTable[0].m_vecCateg[0].m_szName = "x";
        SkillListTable[0].m_vecCateg[1].m_szName = "y";
        SkillListTable[1].m_szName = "魔法";
        SkillListTable[1].m_vecCateg.resize(3);
        SkillListTable[1].m_vecCateg[0].m_szName = "火";
        SkillListTable[1].m_vecCateg[1].m_szName = "水";
        SkillListTable[1].m_vecCateg[2].m_szName = "風";
        m_vecOldElem = System.m_vecElem;
        System.m_vecElem.resize(3);
        System.m_vecElem[1].m_szName = "炎";
        System.m_vecElem[2].m_szName = "氷";
    }
    void TearDown() override
    {
        SkillListTable.clear();
        System.m_vecElem = m_vecOldElem;
    }
    VECTOR_CLASS<cElem> m_vecOldElem;
};

TEST_F(ClassRowTest, SenseRowsNameTheListAndEachCategoryWithItsValue)
{
    struct CASE
    {
        int nList;
        std::vector<int32_t> vValues;
        const char* szRow;
    };
    const CASE cases[] = {
        {0, {3, 0}, "A - x3 y0 "},
        {1, {1, -2, 10}, "魔法 - 火1 水-2 風10 "},
        {1, {}, "魔法 - "},
        // Past the list's categories, or past the skill lists: empty names, never a read outside.
        {0, {1, 2, 5}, "A - x1 y2 5 "},
        {4, {7}, " - 7 "},
    };
    for (const CASE& c : cases) {
        VECTOR_CLASS<int32_t> v;
        for (int32_t n : c.vValues)
            v.push_back(n);
        std::string strRow;
        FormatClassSenseRow(strRow, c.nList, v);
        EXPECT_EQ(strRow, c.szRow);
    }
}

TEST_F(ClassRowTest, ResistanceRowsNameTheAttribute)
{
    std::string strRow;
    FormatClassResistRow(strRow, 1, 150);
    EXPECT_EQ(strRow, "炎 150");
    FormatClassResistRow(strRow, 2, 0);
    EXPECT_EQ(strRow, "氷 0");
    FormatClassResistRow(strRow, 9, 100);
    EXPECT_EQ(strRow, " 100");
}

TEST_F(ClassRowTest, SlotRowsShowUnlimitedSlotsAndTheCategoriesOfTheOthers)
{
    cOrgSlotList slots;
    slots.m_vecSlot.clear();
    slots.m_vecSlot.resize(3);
    slots.m_vecSlot[0].m_bAnyCateg = 1;
    slots.m_vecSlot[1].m_bAnyCateg = 0;
    slots.m_vecSlot[1].m_vecAcqCond.resize(2);
    slots.m_vecSlot[1].m_vecAcqCond[0].m_nCateg = 2;
    slots.m_vecSlot[1].m_vecAcqCond[1].m_nCateg = 0;
    slots.m_vecSlot[2].m_bAnyCateg = 0;
    std::string strRow;
    FormatClassSlotRow(strRow, 1, slots);
    EXPECT_EQ(strRow, "魔法 - 無制限 風火  ");
}

// A condition naming category 7 of a list with three shows and becomes category 0.
TEST_F(ClassRowTest, ASlotCategoryPastTheListShowsAndBecomesCategoryZero)
{
    cClass rec;
    rec.m_vecOrgSlot.clear();
    rec.m_vecOrgSlot.resize(2);
    rec.m_vecOrgSlot[1].m_vecSlot.clear();
    rec.m_vecOrgSlot[1].m_vecSlot.resize(1);
    cSlot& slot = rec.m_vecOrgSlot[1].m_vecSlot[0];
    slot.m_bAnyCateg = 0;
    slot.m_vecAcqCond.resize(2);
    slot.m_vecAcqCond[0].m_nCateg = 7;
    slot.m_vecAcqCond[1].m_nCateg = 1;
    std::string strRow;
    FormatClassSlotRow(strRow, 1, rec.m_vecOrgSlot[1]);
    EXPECT_EQ(strRow, "魔法 - 火水 ");
    EXPECT_EQ(FixClassSlotCategories(rec), 1);
    EXPECT_EQ(slot.m_vecAcqCond[0].m_nCateg, 0);
    EXPECT_EQ(slot.m_vecAcqCond[1].m_nCateg, 1);
    EXPECT_EQ(FixClassSlotCategories(rec), 0);
}

}  // namespace

}  // namespace dbsheet_test
