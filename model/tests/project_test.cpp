// Tests of the project load: order, missing and damaged files, fall-backs, pictures, the global-variable table and the default-data copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/DibSurface.h"
#include "foundation/MessageBox.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/EditorPictures.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"
#include "model/tests/DbTestSupport.h"
#include "test_support/FileTree.h"
#include "test_support/ImageBytes.h"

namespace project_test {

namespace {

const char* const SAVED = "saved";    // marker of what the fixture files hold
const char* const BEFORE = "before";  // marker of what the holders held before the load

std::string MissingText(const std::string& szPath)
{
    return szPath + " の読み込みに失敗しました！\n"
                    "このファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";
}

std::string TooNewText(const std::string& szPath)
{
    return szPath + " の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。";
}

// The first record of a table, made when the table is empty.
template <class T>
T& First(VECTOR_CLASS<T>& table)
{
    if (table.empty())
        table.push_back(T());
    return table[0];
}

// ---------------------------------------------------------------------------
// The holders whose files are fatal, in loading order, each with the name
// field that tells which contents it holds.
// ---------------------------------------------------------------------------
struct FATAL_FILE
{
    const char* szName;
    PROJECT_PATH nPath;
    std::string& (*Marker)();
};

const FATAL_FILE FatalFiles[] = {
    {"GValInfo", PATH_GVALINFO, []() -> std::string& {
         if (GValInfoTable.size() < 2)
             GValInfoTable.resize(2);
         return GValInfoTable[1].m_szName;
     }},
    {"CompatiType", PATH_COMPATI_TYPE, []() -> std::string& { return First(Database.m_vecCompatiType).m_szName; }},
    {"PartyVal", PATH_PARTY_VAL, []() -> std::string& { return First(Database.m_vecPtVal).m_szName; }},
    {"CharaAnim", PATH_CHARA_ANIM, []() -> std::string& { return First(Database.m_vecCharaAnim).m_szName; }},
    {"EffectAnim", PATH_EFFECT_ANIM, []() -> std::string& { return First(Database.m_vecEffectAnim).m_szName; }},
    {"Picture", PATH_PICTURE, []() -> std::string& { return First(Database.m_vecPicture).m_szName; }},
    {"Back", PATH_BACK, []() -> std::string& { return First(Database.m_vecBack).m_szName; }},
    {"Sound", PATH_SOUND, []() -> std::string& { return First(Database.m_vecSound).m_szName; }},
    {"Bgm", PATH_BGM, []() -> std::string& { return First(Database.m_vecBgm).m_szName; }},
    {"Help", PATH_HELP, []() -> std::string& { return First(Database.m_vecHelp).m_szHeading; }},
    {"System", PATH_SYSTEM, []() -> std::string& { return System.m_szGameName; }},
    {"Land", PATH_LAND, []() -> std::string& { return First(LandTable).m_szName; }},
    {"Skill", PATH_SKILL, []() -> std::string& { return First(SkillListTable).m_szName; }},
    {"Class", PATH_CLASS, []() -> std::string& { return First(ClassTable).m_szName; }},
    {"Friend", PATH_FRIEND, []() -> std::string& { return First(FriendTable).m_szName; }},
    {"Enemy", PATH_ENEMY, []() -> std::string& { return First(EnemyTable).m_szName; }},
    {"MoveAITemplate", PATH_MOVEAI_TEMPLATE, []() -> std::string& { return First(MoveAITemplateTable).m_szName; }},
    {"EventActionPlt", PATH_EVENT_ACTION_PLT, []() -> std::string& { return First(EventActPltTable).m_szName; }},
    {"WorldMap", PATH_WORLDMAP, []() -> std::string& { return WorldMap.m_szName; }},
    {"StartEvent", PATH_START_EVENT, []() -> std::string& { return StartEvent.m_szName; }},
};
constexpr int FATAL_FILE_COUNT = int(sizeof(FatalFiles) / sizeof(FatalFiles[0]));

// Markers of the holders whose files are never fatal.
std::string& TestPlayMarker() { return TestPlay.m_szGamePath; }
std::string& StageMarker() { return Stage.m_szName; }
std::string& EventPaletteMarker() { return First(EventPltTable).m_szName; }

void SetAllMarkers(const char* szMarker)
{
    GValInfoTable.resize(GVALINFO_NUM);
    for (const FATAL_FILE& file : FatalFiles)
        file.Marker() = szMarker;
    TestPlayMarker() = szMarker;
    StageMarker() = szMarker;
    EventPaletteMarker() = szMarker;
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

// An 8 x 8 bmp of one colour.
std::string PlainBmp() { return PlainBmp(8, 8, BGR{0x60, 0x50, 0x40}); }

// Every picture that the editor cannot do without, as a small bmp.
void WriteRequiredPictures()
{
    CreateDirectoryA("image", nullptr);
    for (int nSlot = 0; nSlot < EPIC_WORK_CHARACTERS; ++nSlot) {
        const DIB_SURFACE_INFO& info = EditorPictureInfo[nSlot];
        if (nSlot == EPIC_WORLDBACK || info.bOptional)
            continue;
        std::string szName = info.szName;
        Put(szName.substr(0, szName.size() - 1) + "bmp", PlainBmp());
    }
}

void ReleaseEditorPictures()
{
    for (cDibSurface& surface : EditorPicture)
        surface.Destroy();
    ResetEditorPictureInfo();
}

// Every holder that the load fills (the database is ScratchProject's), as references.
auto Holders()
{
    return std::tie(GValInfoTable, System, TestPlay, LandTable, SkillListTable, ClassTable, FriendTable, EnemyTable, Stage,
                    MoveAITemplateTable, EventPltTable, EventActPltTable, WorldMap, StartEvent, EditConfig);
}

template <class... T>
std::tuple<T...> Copies(const std::tuple<T&...>& refs)
{
    return refs;
}

// ---------------------------------------------------------------------------
// Fixture: a scratch project whose files the test writes from the record
// classes, every holder marked "saved" in the files and "before" in memory.
// ---------------------------------------------------------------------------
class ProjectLoad : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        SaveHolders();
        CreateDirectoryA("e_data", nullptr);
        CreateDirectoryA("data\\stg", nullptr);
        CreateDirectoryA("data\\plt", nullptr);
        WriteProjectFiles();
        WriteRequiredPictures();
        SetAllMarkers(BEFORE);
        bStageOpen = 1;
        szStagePath = "data\\stg\\open.stg2";
        m_Boxes.Clear();
    }

    void TearDown() override
    {
        ReleaseEditorPictures();
        SetImageKeyColor(0, 0, 0);
        RestoreHolders();
        ScratchProject::TearDown();
    }

    // Every project file, written by the project's own save.
    static void WriteProjectFiles()
    {
        SetAllMarkers(SAVED);
        ASSERT_EQ(SaveProject(), 1);
    }

    // The report log with its line ends as "\n" (it is written in text mode).
    static std::string ReportLog()
    {
        std::string szLog = Get("Report_Test.txt");
        std::erase(szLog, '\r');
        return szLog;
    }

    // Holders of step nFailed and later still hold "before", earlier ones "saved".
    static void ExpectLoadedUpTo(int nFailed)
    {
        for (int i = 0; i < FATAL_FILE_COUNT; ++i)
            EXPECT_EQ(FatalFiles[i].Marker(), i < nFailed ? SAVED : BEFORE) << FatalFiles[i].szName;
    }

private:
    void SaveHolders() { m_Saved = Copies(Holders()); }

    void RestoreHolders()
    {
        Holders() = m_Saved;
        bStageOpen = 0;
        szStagePath.clear();
    }

    decltype(Copies(Holders())) m_Saved;
};

// ---------------------------------------------------------------------------
// A whole project
// ---------------------------------------------------------------------------

TEST_F(ProjectLoad, LoadsEveryFileAndClearsTheOpenStage)
{
    ASSERT_EQ(LoadProject(0), 1);

    EXPECT_TRUE(Boxes().empty());
    ExpectLoadedUpTo(FATAL_FILE_COUNT);
    EXPECT_EQ(TestPlayMarker(), SAVED);
    EXPECT_EQ(StageMarker(), SAVED);
    EXPECT_EQ(EventPaletteMarker(), SAVED);
    EXPECT_EQ(GValInfoTable.size(), size_t(GVALINFO_NUM));
    EXPECT_EQ(bStageOpen, 0);
    EXPECT_EQ(szStagePath, "");
    // The pictures and the work sheets composed from them.
    EXPECT_EQ(EditorPicture[EPIC_MAPCHIP].GetWidth(), 8);
    EXPECT_EQ(EditorPicture[EPIC_ACCESSORY].GetWidth(), 8);
    EXPECT_EQ(EditorPicture[EPIC_WORK_EVENTS].GetWidth(), 2048);
    EXPECT_EQ(EditorPicture[EPIC_WORK_STRIP64].GetHeight(), 64);
    EXPECT_TRUE(EditorPicture[EPIC_CHARACTER1 + 1].IsEmpty());  // optional and absent
    EXPECT_TRUE(EditorPicture[EPIC_WORLDBACK].IsEmpty());       // no background named
}

// Each skill list and skill knows its position, whatever the file said.
TEST_F(ProjectLoad, NumbersSkillListsAndSkillsByPosition)
{
    SkillListTable.assign(3, cSkillList());
    for (cSkillList& list : SkillListTable) {
        list.m_nNo = 9;
        list.m_vecSkill.resize(4);
        for (cSkill& skill : list.m_vecSkill)
            skill.m_nNo = 9;
    }
    ASSERT_TRUE(SaveTableFile(SkillListTable, ProjectPathTable[PATH_SKILL].c_str()));
    SkillListTable.clear();

    ASSERT_EQ(LoadProject(0), 1);

    ASSERT_EQ(SkillListTable.size(), 3u);
    for (int nList = 0; nList < 3; ++nList) {
        EXPECT_EQ(SkillListTable[nList].m_nNo, nList);
        ASSERT_EQ(SkillListTable[nList].m_vecSkill.size(), 4u);
        for (int nSkill = 0; nSkill < 4; ++nSkill)
            EXPECT_EQ(SkillListTable[nList].m_vecSkill[nSkill].m_nNo, nSkill);
    }
}

// A missing default stage leaves the working stage as it was and is no failure.
TEST_F(ProjectLoad, MissingDefaultStageIsNoFailure)
{
    ASSERT_TRUE(DeleteFileA(EditConfig.m_szDefaultStage.c_str()));
    ASSERT_EQ(LoadProject(0), 1);
    EXPECT_EQ(StageMarker(), BEFORE);
    EXPECT_TRUE(Boxes().empty());
}

// The palettes and the start event belong to no stage: a position group that
// the working stage lacks is kept.
TEST_F(ProjectLoad, PalettesKeepGroupsTheWorkingStageLacks)
{
    const int32_t nGroup = static_cast<int32_t>(Stage.m_vecGroupPos.size()) + 3;
    cEvent event;
    event.m_vecPage[0].m_nGroupPos = nGroup;
    VECTOR_CLASS<cEvent> palette(1, event);
    ASSERT_TRUE(SaveEventPaletteFile(palette, ProjectPathTable[PATH_EVENT_PLT].c_str()));
    ASSERT_TRUE(SaveStartEventFile(event, ProjectPathTable[PATH_START_EVENT].c_str()));

    ASSERT_EQ(LoadProject(0), 1);

    EXPECT_EQ(EventPltTable.At(0).m_vecPage.At(0).m_nGroupPos, nGroup);
    EXPECT_EQ(StartEvent.m_vecPage.At(0).m_nGroupPos, nGroup);
}

// ---------------------------------------------------------------------------
// Saving the whole project
// ---------------------------------------------------------------------------

// What was saved is what the load reads back, holder by holder.
TEST_F(ProjectLoad, SavedProjectLoadsBackEveryHolder)
{
    SetAllMarkers("again");
    ASSERT_EQ(SaveProject(), 1);
    SetAllMarkers(BEFORE);
    ASSERT_EQ(LoadProject(0), 1);
    for (const FATAL_FILE& file : FatalFiles)
        EXPECT_EQ(file.Marker(), "again") << file.szName;
    EXPECT_EQ(TestPlayMarker(), "again");
    EXPECT_EQ(StageMarker(), "again");
    EXPECT_EQ(EventPaletteMarker(), "again");
    EXPECT_TRUE(Boxes().empty());
}

// A file that cannot be written keeps its old contents, and so does every
// other file of the project (they are one project); one box names every
// failed file in saving order.
TEST_F(ProjectLoad, AFailedSaveWritesNoFileAndReportsEveryFailedFileOnce)
{
    const PROJECT_PATH anBlocked[] = {PATH_START_EVENT, PATH_HELP, PATH_LAND};
    std::vector<std::string> vecOld;
    for (PROJECT_PATH nPath : anBlocked) {
        vecOld.push_back(Get(ProjectPathTable[nPath]));
        // Its temporary file cannot be created where a folder of that name stands.
        ASSERT_TRUE(CreateDirectoryA(DataFileTempName(ProjectPathTable[nPath].c_str()).c_str(), nullptr));
    }
    const std::string szClassBefore = Get(ProjectPathTable[PATH_CLASS]);
    SetAllMarkers("again");

    EXPECT_EQ(SaveProject(), 0);

    for (size_t i = 0; i < std::size(anBlocked); ++i)
        EXPECT_EQ(Get(ProjectPathTable[anBlocked[i]]), vecOld[i]) << ProjectPathTable[anBlocked[i]];
    EXPECT_EQ(Get(ProjectPathTable[PATH_CLASS]), szClassBefore);
    // The Part's lines, then why each file failed (a folder takes the name of its temporary file).
    const std::string szLines = "data\\database\\Help.dat の保存に失敗しました！\n"
                                "data\\database\\Land.dat の保存に失敗しました！\n"
                                "data\\database\\StartEvent.dat の保存に失敗しました！\n"
                                "data\\database\\Help.dat：別のプログラムが使用しているか、書き込みが禁止されています。\n"
                                "data\\database\\Land.dat：別のプログラムが使用しているか、書き込みが禁止されています。\n"
                                "data\\database\\StartEvent.dat：別のプログラムが使用しているか、書き込みが禁止されています。";
    EXPECT_EQ(Boxes(), std::vector<std::string>{szLines});
    // One log line a file.
    EXPECT_NE(ReportLog().find("data\\database\\Land.dat の保存に失敗しました！\n"), std::string::npos) << ReportLog();
}

// The last file cannot be put in place: every file already replaced gets its
// old bytes back, and the box names that file.
TEST_F(ProjectLoad, AFileThatCannotBePutInPlaceLeavesTheProjectAsItWas)
{
    const std::map<std::string, std::string> before = ReadTree(".");
    SetAllMarkers("again");
    SetDataFileRenameFailure(ProjectPathTable[PATH_START_EVENT].c_str());
    EXPECT_EQ(SaveProject(), 0);
    SetDataFileRenameFailure(nullptr);
    std::map<std::string, std::string> after = ReadTree(".");
    // The log is no project file.
    after.erase("Report_Test.txt");
    std::map<std::string, std::string> expected = before;
    expected.erase("Report_Test.txt");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"data\\database\\StartEvent.dat の保存に失敗しました！\n"
                                                "data\\database\\StartEvent.dat：別のプログラムが使用しているか、書き込みが禁止されています。"});
}

// ---------------------------------------------------------------------------
// Fatal files: missing, damaged or too new
// ---------------------------------------------------------------------------

enum BREAK_KIND { BREAK_MISSING, BREAK_TRUNCATED, BREAK_TOO_NEW };

struct BROKEN_FILE_CASE
{
    int nFile;  // index into FatalFiles
    BREAK_KIND nBreak;
};

void PrintTo(const BROKEN_FILE_CASE& c, std::ostream* os) { *os << FatalFiles[c.nFile].szName << "/" << int(c.nBreak); }

std::string BrokenFileName(const ::testing::TestParamInfo<BROKEN_FILE_CASE>& info)
{
    static const char* const szBreak[] = {"Missing", "Truncated", "TooNew"};
    return std::string(FatalFiles[info.param.nFile].szName) + "_" + szBreak[info.param.nBreak];
}

std::vector<BROKEN_FILE_CASE> BrokenFileCases()
{
    std::vector<BROKEN_FILE_CASE> cases;
    for (int i = 0; i < FATAL_FILE_COUNT; ++i)
        for (BREAK_KIND nBreak : {BREAK_MISSING, BREAK_TRUNCATED, BREAK_TOO_NEW})
            cases.push_back({i, nBreak});
    return cases;
}

void BreakFile(const std::string& szPath, BREAK_KIND nBreak)
{
    std::string szBytes = Get(szPath);
    ASSERT_GT(szBytes.size(), 4u) << szPath;
    switch (nBreak) {
    case BREAK_MISSING:
        ASSERT_TRUE(DeleteFileA(szPath.c_str()));
        break;
    case BREAK_TRUNCATED:
        szBytes.pop_back();
        Put(szPath, szBytes);
        break;
    case BREAK_TOO_NEW: {
        int32_t nVersion = CURRENT_DATA_VERSION + 1;
        szBytes.replace(0, 4, reinterpret_cast<const char*>(&nVersion), 4);
        Put(szPath, szBytes);
        break;
    }
    }
}

class BrokenFatalFile : public ProjectLoad, public ::testing::WithParamInterface<BROKEN_FILE_CASE>
{
};

// The load stops at the file, names it in the box and the report log, and
// leaves the holders after it (and the failed one) as they were.
TEST_P(BrokenFatalFile, StopsThereAndNamesIt)
{
    const FATAL_FILE& file = FatalFiles[GetParam().nFile];
    const std::string szPath = ProjectPathTable[file.nPath];
    BreakFile(szPath, GetParam().nBreak);

    EXPECT_EQ(LoadProject(0), 0);

    std::string szText = GetParam().nBreak == BREAK_TOO_NEW ? TooNewText(szPath) : MissingText(szPath);
    EXPECT_EQ(bFileTooNew, GetParam().nBreak == BREAK_TOO_NEW ? 1 : 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], szText);
    EXPECT_NE(ReportLog().find(szText), std::string::npos);
    ExpectLoadedUpTo(GetParam().nFile);
    // Nothing after the failure ran: no pictures, the open stage untouched.
    EXPECT_TRUE(EditorPicture[EPIC_MAPCHIP].IsEmpty());
    EXPECT_EQ(bStageOpen, 1);
}

INSTANTIATE_TEST_SUITE_P(Project, BrokenFatalFile, ::testing::ValuesIn(BrokenFileCases()), BrokenFileName);

// With failures passed over every file is still tried and each failure
// reported, but the load does not claim to be complete.
TEST_F(ProjectLoad, IgnoredFailuresAreReportedAndTheLoadIsNotComplete)
{
    ASSERT_TRUE(DeleteFileA(ProjectPathTable[PATH_SYSTEM].c_str()));
    ASSERT_TRUE(DeleteFileA(ProjectPathTable[PATH_ENEMY].c_str()));

    EXPECT_EQ(LoadProject(1), 0);

    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], MissingText(ProjectPathTable[PATH_SYSTEM]));
    EXPECT_EQ(Boxes()[1], MissingText(ProjectPathTable[PATH_ENEMY]));
    for (const FATAL_FILE& file : FatalFiles) {
        bool bBroken = file.nPath == PATH_SYSTEM || file.nPath == PATH_ENEMY;
        EXPECT_EQ(file.Marker(), bBroken ? BEFORE : SAVED) << file.szName;
    }
    EXPECT_FALSE(EditorPicture[EPIC_MAPCHIP].IsEmpty());
    EXPECT_EQ(bStageOpen, 0);
}

struct STALE_REASON_CASE
{
    const char* szName;
    std::string (*TooNewPath)();  // a file with a fall-back, made too new
    PROJECT_PATH nMissing;        // a fatal file, removed
};

void PrintTo(const STALE_REASON_CASE& c, std::ostream* os) { *os << c.szName; }

class StaleTooNewReason : public ProjectLoad, public ::testing::WithParamInterface<STALE_REASON_CASE>
{
};

// A newer file that a fall-back got over does not become the reason of a
// later file's failure.
TEST_P(StaleTooNewReason, LaterMissingFileIsReportedAsMissing)
{
    BreakFile(GetParam().TooNewPath(), BREAK_TOO_NEW);
    const std::string szMissing = ProjectPathTable[GetParam().nMissing];
    BreakFile(szMissing, BREAK_MISSING);

    EXPECT_EQ(LoadProject(0), 0);

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], MissingText(szMissing));
    EXPECT_EQ(bFileTooNew, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Project, StaleTooNewReason,
    ::testing::Values(STALE_REASON_CASE{"TestPlay", [] { return ProjectPathTable[PATH_TESTPLAY]; }, PATH_LAND},
                      STALE_REASON_CASE{"Stage", [] { return EditConfig.m_szDefaultStage; }, PATH_MOVEAI_TEMPLATE},
                      STALE_REASON_CASE{"EventPalette", [] { return ProjectPathTable[PATH_EVENT_PLT]; },
                                        PATH_EVENT_ACTION_PLT}),
    [](const ::testing::TestParamInfo<STALE_REASON_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Test-play settings
// ---------------------------------------------------------------------------

struct TESTPLAY_CASE
{
    int32_t nSystemVersion;
    bool bFromEditConfig;
};

void PrintTo(const TESTPLAY_CASE& c, std::ostream* os) { *os << c.nSystemVersion; }

class MissingTestPlayFile : public ProjectLoad, public ::testing::WithParamInterface<TESTPLAY_CASE>
{
};

// Without Testplay.dat, a project older than 221 takes the game program from
// its editor configuration; a newer one keeps what the record held.
TEST_P(MissingTestPlayFile, FollowsSystemFileVersion)
{
    nDataVersion = GetParam().nSystemVersion;
    ASSERT_TRUE(System.SaveFile(ProjectPathTable[PATH_SYSTEM].c_str()));
    nDataVersion = CURRENT_DATA_VERSION;
    ASSERT_TRUE(DeleteFileA(ProjectPathTable[PATH_TESTPLAY].c_str()));
    TestPlay.SetDefaults();
    TestPlay.m_nTrainingOption = 0;
    TestPlay.m_bNoRandomGrowth = 1;
    EditConfig.m_bOldAutoSearch = 0;
    EditConfig.m_szOldGamePath = "old\\Game.exe";

    ASSERT_EQ(LoadProject(0), 1);

    if (GetParam().bFromEditConfig) {
        EXPECT_EQ(TestPlay.m_bAutoSearch, 0);
        EXPECT_EQ(TestPlay.m_szGamePath, "old\\Game.exe");
        EXPECT_EQ(TestPlay.m_nTrainingOption, 2);
        EXPECT_EQ(TestPlay.m_bNoRandomGrowth, 0);
    } else {
        EXPECT_EQ(TestPlay.m_bAutoSearch, 1);
        EXPECT_EQ(TestPlay.m_szGamePath, "");
        EXPECT_EQ(TestPlay.m_nTrainingOption, 0);
        EXPECT_EQ(TestPlay.m_bNoRandomGrowth, 1);
    }
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Project, MissingTestPlayFile,
                         ::testing::Values(TESTPLAY_CASE{220, true}, TESTPLAY_CASE{221, false},
                                           TESTPLAY_CASE{CURRENT_DATA_VERSION, false}),
                         [](const ::testing::TestParamInfo<TESTPLAY_CASE>& info) {
                             return "Version" + std::to_string(info.param.nSystemVersion);
                         });

// ---------------------------------------------------------------------------
// Event palette fall-backs
// ---------------------------------------------------------------------------

enum PALETTE_FILE { PALETTE_MISSING, PALETTE_DAMAGED };

class EventPaletteFallback : public ProjectLoad, public ::testing::WithParamInterface<PALETTE_FILE>
{
protected:
    void BreakPalette()
    {
        const std::string szPath = ProjectPathTable[PATH_EVENT_PLT];
        if (GetParam() == PALETTE_MISSING)
            ASSERT_TRUE(DeleteFileA(szPath.c_str()));
        else
            Put(szPath, TableFile(CURRENT_DATA_VERSION, 5, ByteBuilder().Int(1)));
    }
};

TEST_P(EventPaletteFallback, TakesTheDefaultPalette)
{
    BreakPalette();
    VECTOR_CLASS<cEvent> defaults(2);
    defaults[0].m_szName = "plt-1";
    defaults[1].m_szName = "plt-2";
    ASSERT_TRUE(SaveEventPaletteFile(defaults, DEFAULT_EVENT_PALETTE_PATH));

    ASSERT_EQ(LoadProject(0), 1);

    ASSERT_EQ(EventPltTable.size(), 2u);
    EXPECT_EQ(EventPltTable[0].m_szName, "plt-1");
    EXPECT_EQ(EventPltTable[1].m_szName, "plt-2");
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(EventPaletteFallback, WithoutDefaultPaletteKeepsOneDefaultEvent)
{
    BreakPalette();
    EventPltTable.assign(3, cEvent());
    EventPltTable[0].m_vecPage.resize(4);

    ASSERT_EQ(LoadProject(0), 1);

    ASSERT_EQ(EventPltTable.size(), 1u);
    EXPECT_EQ(EventPltTable[0].m_szName, "デフォルト");
    EXPECT_EQ(EventPltTable[0].m_vecPage.size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Project, EventPaletteFallback, ::testing::Values(PALETTE_MISSING, PALETTE_DAMAGED),
                         [](const ::testing::TestParamInfo<PALETTE_FILE>& info) {
                             return std::string(info.param == PALETTE_MISSING ? "Missing" : "Damaged");
                         });

// ---------------------------------------------------------------------------
// Files the load goes on without: the author is told, and the first save
// over one keeps it beside itself
// ---------------------------------------------------------------------------

enum UNREAD_DAMAGE { UNREAD_CUT, UNREAD_NEWER, UNREAD_MISSING };

struct UNREAD_CASE
{
    const char* szName;
    PROJECT_PATH nPath;
    UNREAD_DAMAGE nDamage;
};

void PrintTo(const UNREAD_CASE& c, std::ostream* os) { *os << c.szName; }

const UNREAD_CASE kUnreadCases[] = {
    {"EventPaletteCutInHalf", PATH_EVENT_PLT, UNREAD_CUT},
    {"EventPaletteOfANewerVersion", PATH_EVENT_PLT, UNREAD_NEWER},
    {"TestPlayCutInHalf", PATH_TESTPLAY, UNREAD_CUT},
    {"TestPlayOfANewerVersion", PATH_TESTPLAY, UNREAD_NEWER},
    {"EventPaletteMissing", PATH_EVENT_PLT, UNREAD_MISSING},
};

class UnreadFile : public ProjectLoad, public ::testing::WithParamInterface<UNREAD_CASE>
{
};

TEST_P(UnreadFile, IsNamedAndKeptUnderItsNewNameByTheFirstSave)
{
    const UNREAD_CASE& c = GetParam();
    const std::string szPath = ProjectPathTable[c.nPath];
    std::string szBroken = Get(szPath);
    if (c.nDamage == UNREAD_CUT)
        szBroken.resize(szBroken.size() / 2);
    else if (c.nDamage == UNREAD_NEWER)
        szBroken.replace(0, 4, Le32(CURRENT_DATA_VERSION + 1));
    if (c.nDamage == UNREAD_MISSING)
        ASSERT_TRUE(DeleteFileA(szPath.c_str()));
    else
        Put(szPath, szBroken);

    ASSERT_EQ(LoadProject(0), 1);

    if (c.nDamage == UNREAD_MISSING) {
        EXPECT_TRUE(GetUnreadProjectFiles().empty());
        EXPECT_EQ(UnreadProjectFilesText(), "");
        ASSERT_EQ(SaveProject(), 1);
        EXPECT_FALSE(FileExists(szPath + ".unread"));
        return;
    }
    ASSERT_EQ(GetUnreadProjectFiles().size(), 1u);
    EXPECT_EQ(GetUnreadProjectFiles()[0].szPath, szPath);
    EXPECT_EQ(GetUnreadProjectFiles()[0].szKept, szPath + ".unread");
    EXPECT_EQ(UnreadProjectFilesText(),
              "次のファイルを読み込めませんでした。代わりに初期の内容を表示しています。\n"
              "上書きするときは、元のファイルを → の後の名前で残します。\n\n" +
                  szPath + "\n　→ " + szPath + ".unread");
    // Nothing is written by the load.
    EXPECT_EQ(Get(szPath), szBroken);
    EXPECT_FALSE(FileExists(szPath + ".unread"));

    ASSERT_EQ(SaveProject(), 1);
    EXPECT_EQ(Get(szPath + ".unread"), szBroken);
    // What the editor showed is in the file now.
    cDataFile file;
    EXPECT_EQ(OpenDataFile(file, szPath.c_str()), 1);
    CloseDataFile(file);
}

INSTANTIATE_TEST_SUITE_P(Project, UnreadFile, ::testing::ValuesIn(kUnreadCases),
                         [](const ::testing::TestParamInfo<UNREAD_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Editor pictures
// ---------------------------------------------------------------------------

TEST_F(ProjectLoad, MissingMapChipEndsTheLoadEvenWhenFailuresAreIgnored)
{
    ASSERT_TRUE(DeleteFileA("image\\MapChip.bmp"));

    for (int bIgnore : {0, 1}) {
        m_Boxes.Clear();
        EXPECT_EQ(LoadProject(bIgnore), 0) << bIgnore;
        ASSERT_EQ(Boxes().size(), 2u) << bIgnore;
        EXPECT_EQ(Boxes()[0], "image\\MapChip.png(または.bmp) が見つかりません！");
        EXPECT_EQ(Boxes()[1], "image\\MapChip.* が読み込めません！");
        EXPECT_EQ(bStageOpen, 1);
    }
    EXPECT_NE(ReportLog().find("image\\MapChip.* が読み込めません！"), std::string::npos);
}

// The transparent colour of the system settings is in force when the
// pictures with masks are read.
TEST_F(ProjectLoad, PictureMasksUseTheSystemTransparentColour)
{
    System.m_byTransR = 0xFF;
    System.m_byTransG = 0x00;
    System.m_byTransB = 0xFF;
    ASSERT_TRUE(System.SaveFile(ProjectPathTable[PATH_SYSTEM].c_str()));
    Put("image\\MapChara.bmp", BmpOfPixels(2, 1, [](int x, int) { return x == 0 ? 0xFF00FFu : 0x102030u; }));

    ASSERT_EQ(LoadProject(0), 1);

    const cDibSurface& chara = EditorPicture[EPIC_MAPCHARA];
    ASSERT_TRUE(chara.HasMask());
    GdiFlush();
    const uint8_t* lpMask = chara.GetMaskRow(0);
    ASSERT_NE(lpMask, nullptr);
    EXPECT_EQ(lpMask[0], 0xFF);  // the key colour is transparent
    EXPECT_EQ(lpMask[3], 0x00);  // the other pixel is not
}

struct WORLDBACK_CASE
{
    const char* szName;
    const char* szBackImage;
    bool bFileExists;
    bool bLoaded;
    int nBoxes;
};

void PrintTo(const WORLDBACK_CASE& c, std::ostream* os) { *os << c.szName; }

class WorldBackPicture : public ProjectLoad, public ::testing::WithParamInterface<WORLDBACK_CASE>
{
};

// The world map names its own background picture; an empty name releases the
// slot and a picture that cannot be read is passed over.
TEST_P(WorldBackPicture, FollowsTheWorldMap)
{
    if (GetParam().bFileExists)
        Put("image\\back_w.bmp", BmpOfPixels(6, 3, [](int, int) { return 0x112233u; }));
    WorldMap.m_szBackImage = GetParam().szBackImage;
    ASSERT_TRUE(WorldMap.SaveFile(ProjectPathTable[PATH_WORLDMAP].c_str()));
    // A picture from before must not survive an empty name.
    ASSERT_TRUE(EditorPicture[EPIC_WORLDBACK].Create(4, 4, 24, 0));

    ASSERT_EQ(LoadProject(0), 1);

    const cDibSurface& back = EditorPicture[EPIC_WORLDBACK];
    if (GetParam().bLoaded) {
        EXPECT_EQ(back.GetWidth(), 6);
        EXPECT_EQ(back.GetHeight(), 3);
    } else if (GetParam().szBackImage[0] == '\0') {
        EXPECT_TRUE(back.IsEmpty());
    }
    EXPECT_EQ(int(Boxes().size()), GetParam().nBoxes);
}

INSTANTIATE_TEST_SUITE_P(Project, WorldBackPicture,
                         ::testing::Values(WORLDBACK_CASE{"Empty", "", false, false, 0},
                                           WORLDBACK_CASE{"Named", "image\\back_w.bmp", true, true, 0},
                                           WORLDBACK_CASE{"NamedWithStar", "image\\back_w.*", true, true, 0},
                                           WORLDBACK_CASE{"Missing", "image\\nothere.bmp", false, false, 1}),
                         [](const ::testing::TestParamInfo<WORLDBACK_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Global-variable table
// ---------------------------------------------------------------------------

// A table file of nCount names "v0", "v1", ...
std::string GValFile(int32_t nCount)
{
    ByteBuilder records;
    for (int32_t i = 0; i < nCount; ++i)
        records.Text("v" + std::to_string(i));
    return TableFile(CURRENT_DATA_VERSION, nCount, records);
}

struct GVAL_CASE
{
    const char* szName;
    std::string szBytes;  // empty: no file
    int bLoaded;
    int32_t nNamesRead;   // entries named from the file; -1: the old names stay
};

void PrintTo(const GVAL_CASE& c, std::ostream* os) { *os << c.szName; }

std::vector<GVAL_CASE> GValCases()
{
    std::string szTruncated = GValFile(10);
    szTruncated.resize(szTruncated.size() - 3);
    return {
        {"Ten", GValFile(10), 1, 10},
        {"Thousand", GValFile(1000), 1, 1000},
        {"TwelveHundred", GValFile(1200), 1, 1000},
        {"Empty", GValFile(0), 1, 0},
        {"Missing", "", 0, -1},
        {"Truncated", szTruncated, 0, -1},
        {"HugeCount", TableFile(CURRENT_DATA_VERSION, 0x7FFFFFFF, ByteBuilder().Text("v0")), 0, -1},
        {"NegativeCount", TableFile(CURRENT_DATA_VERSION, -5, ByteBuilder().Text("v0")), 0, -1},
        {"TooNew", TableFile(CURRENT_DATA_VERSION + 1, 1, ByteBuilder().Text("v0")), 0, -1},
        {"NoVersion", std::string("\x01\x02", 2), 0, -1},
    };
}

class GValInfoFile : public ScratchProject, public ::testing::WithParamInterface<GVAL_CASE>
{
protected:
    void TearDown() override
    {
        GValInfoTable.clear();
        ScratchProject::TearDown();
    }
};

// Whatever the file holds, the table ends with exactly 1000 entries.
TEST_P(GValInfoFile, AlwaysHoldsOneThousandEntries)
{
    const std::string szPath = ProjectPathTable[PATH_GVALINFO];
    if (!GetParam().szBytes.empty())
        Put(szPath, GetParam().szBytes);
    GValInfoTable.assign(20, cGValInfo());
    for (int i = 0; i < 20; ++i)
        GValInfoTable[i].m_szName = "old" + std::to_string(i);

    EXPECT_EQ(LoadGValInfoFile(szPath.c_str()), GetParam().bLoaded);

    ASSERT_EQ(GValInfoTable.size(), size_t(GVALINFO_NUM));
    for (int i = 0; i < GVALINFO_NUM; ++i) {
        std::string szExpected;
        if (GetParam().nNamesRead < 0)
            szExpected = i < 20 ? "old" + std::to_string(i) : "";
        else if (i < GetParam().nNamesRead)
            szExpected = "v" + std::to_string(i);
        ASSERT_EQ(GValInfoTable[i].m_szName, szExpected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Project, GValInfoFile, ::testing::ValuesIn(GValCases()),
                         [](const ::testing::TestParamInfo<GVAL_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Default data
// ---------------------------------------------------------------------------

// One shell operation as the copy asked for it.
struct SHELL_CALL
{
    HWND hWnd;
    UINT wFunc;
    std::string szFrom;  // the list with its ending NUL
    std::string szTo;
    FILEOP_FLAGS fFlags;
};

// A list of names ended by an empty name, with that ending NUL.
std::string NameList(const char* lpList)
{
    if (!lpList)
        return "(null)";
    std::string szList;
    while (*lpList) {
        size_t nLen = std::strlen(lpList);
        szList.append(lpList, nLen + 1);
        lpList += nLen + 1;
    }
    return szList;
}

// A scratch project without a data folder; boxes and shell operations are
// recorded, the question answered with Answer().
class DefaultData : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        ASSERT_TRUE(RemoveDirectoryA("data\\database"));
        ASSERT_TRUE(RemoveDirectoryA("data"));
        Calls().clear();
        Shown().clear();
        Answer() = IDYES;
        Shell() = [](SHFILEOPSTRUCTA* lpOp) { return SHFileOperationA(lpOp); };
        m_pfnOldHook = SetMessageBoxHook(&RecordBox);
        m_pfnOldShell = SetShellFileOperation(&RecordShell);
        char szFull[MAX_PATH];
        GetFullPathNameA("default", MAX_PATH, szFull, nullptr);
        m_szDefaultFull = szFull;
        GetFullPathNameA("data", MAX_PATH, szFull, nullptr);
        m_szDataFull = szFull;
    }

    void TearDown() override
    {
        SetShellFileOperation(m_pfnOldShell);
        SetMessageBoxHook(m_pfnOldHook);
        ScratchProject::TearDown();
    }

    struct BOX
    {
        std::string szText;
        std::string szCaption;
        UINT uType;
        HWND hOwner;
    };
    static std::vector<BOX>& Shown()
    {
        static std::vector<BOX> s_vec;
        return s_vec;
    }
    static int& Answer()
    {
        static int s_n = IDYES;
        return s_n;
    }
    static std::vector<SHELL_CALL>& Calls()
    {
        static std::vector<SHELL_CALL> s_vec;
        return s_vec;
    }
    // What the recorded shell operation does after recording.
    static std::function<int(SHFILEOPSTRUCTA*)>& Shell()
    {
        static std::function<int(SHFILEOPSTRUCTA*)> s_fn;
        return s_fn;
    }

    static void MakeDefaultFolder()
    {
        ASSERT_TRUE(CreateDirectoryA("default", nullptr));
        ASSERT_TRUE(CreateDirectoryA("default\\database", nullptr));
        Put("default\\GValInfo.dat", "gval-bytes");
        Put("default\\database\\System.dat", std::string("sys\0tem", 7));
    }

    // Stopped before the question and the shell, with one error box.
    static void ExpectStoppedWithError(int nResult, int bCreated)
    {
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(bCreated, 0);
        EXPECT_TRUE(Calls().empty());
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].szCaption, "エラー");
    }

    static bool IsDir(const char* szPath)
    {
        DWORD dw = GetFileAttributesA(szPath);
        return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::string m_szDefaultFull;
    std::string m_szDataFull;

private:
    static int RecordBox(HWND hOwner, const char* szText, const char* szCaption, UINT uType)
    {
        Shown().push_back({szText, szCaption, uType, hOwner});
        return (uType & MB_TYPEMASK) == MB_YESNO ? Answer() : IDOK;
    }

    static int RecordShell(SHFILEOPSTRUCTA* lpOp)
    {
        Calls().push_back({lpOp->hwnd, lpOp->wFunc, NameList(lpOp->pFrom),
                           lpOp->wFunc == FO_DELETE ? std::string() : NameList(lpOp->pTo), lpOp->fFlags});
        return Shell()(lpOp);
    }

    MESSAGEBOX_HOOK m_pfnOldHook = nullptr;
    SHELL_FILE_OPERATION m_pfnOldShell = nullptr;
};

constexpr FILEOP_FLAGS COPY_FLAGS = FOF_NOCONFIRMATION | FOF_SILENT | FOF_MULTIDESTFILES;

TEST_F(DefaultData, ExistingDataFolderIsLeftAlone)
{
    MakeDefaultFolder();
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));  // even an empty one
    int bCreated = 7;

    EXPECT_EQ(CreateDefaultDataIfMissing(nullptr, &bCreated), 1);

    EXPECT_EQ(bCreated, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GetFileAttributesA("data\\GValInfo.dat"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DefaultData, WithoutDefaultFolderStopsWithAMessage)
{
    int bCreated = 7;
    int nResult = CreateDefaultDataIfMissing(nullptr, &bCreated);
    ExpectStoppedWithError(nResult, bCreated);
    EXPECT_FALSE(IsDir("data"));
}

TEST_F(DefaultData, AsksAndStopsOnNo)
{
    MakeDefaultFolder();
    Answer() = IDNO;
    HWND hOwner = reinterpret_cast<HWND>(0x1234);
    int bCreated = 7;

    EXPECT_EQ(CreateDefaultDataIfMissing(hOwner, &bCreated), 0);

    EXPECT_EQ(bCreated, 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].szText, "データが存在しません！デフォルトデータを作成しますか？\n");
    EXPECT_EQ(Shown()[0].szCaption, "デフォルトデータ作成の確認");
    EXPECT_EQ(Shown()[0].uType & MB_TYPEMASK, UINT(MB_YESNO));
    EXPECT_EQ(Shown()[0].hOwner, hOwner);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(IsDir("data"));
}

// A file named "data" blocks the copy and is never removed.
TEST_F(DefaultData, FileNamedDataIsLeftAlone)
{
    MakeDefaultFolder();
    Put("data", "not a folder");
    int bCreated = 7;
    int nResult = CreateDefaultDataIfMissing(nullptr, &bCreated);
    ExpectStoppedWithError(nResult, bCreated);
    EXPECT_EQ(Get("data"), "not a folder");
}

// Yes copies the whole default folder with the shell into a new data folder.
TEST_F(DefaultData, YesCopiesTheDefaultFolder)
{
    MakeDefaultFolder();
    int bCreated = 7;

    EXPECT_EQ(CreateDefaultDataIfMissing(nullptr, &bCreated), 1);

    EXPECT_EQ(bCreated, 1);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].wFunc, UINT(FO_COPY));
    EXPECT_EQ(Calls()[0].szFrom, m_szDefaultFull + '\0');
    EXPECT_EQ(Calls()[0].szTo, m_szDataFull + '\0');
    EXPECT_EQ(Calls()[0].fFlags, COPY_FLAGS);
    EXPECT_EQ(Get("data\\GValInfo.dat"), "gval-bytes");
    EXPECT_EQ(Get("data\\database\\System.dat"), std::string("sys\0tem", 7));
    EXPECT_EQ(Get("default\\GValInfo.dat"), "gval-bytes");
    EXPECT_EQ(Shown().size(), 1u);  // the question alone
}

struct SHELL_FAILURE_CASE
{
    const char* szName;
    int nResult;       // what the shell answers
    BOOL bAborted;     // and whether it says the user aborted
    bool bLeaveData;   // whether a partial data folder is left behind
};

void PrintTo(const SHELL_FAILURE_CASE& c, std::ostream* os) { *os << c.szName; }

class FailedCopy : public DefaultData, public ::testing::WithParamInterface<SHELL_FAILURE_CASE>
{
};

// A copy that the shell does not finish is refused and its remains removed.
TEST_P(FailedCopy, RemovesThePartialCopyAndStops)
{
    MakeDefaultFolder();
    Shell() = [this](SHFILEOPSTRUCTA* lpOp) {
        if (lpOp->wFunc != FO_COPY)
            return SHFileOperationA(lpOp);
        if (GetParam().bLeaveData) {
            CreateDirectoryA("data", nullptr);
            Put("data\\GValInfo.dat", "half");
        }
        lpOp->fAnyOperationsAborted = GetParam().bAborted;
        return GetParam().nResult;
    };
    HWND hOwner = nullptr;
    int bCreated = 7;

    EXPECT_EQ(CreateDefaultDataIfMissing(hOwner, &bCreated), 0);

    EXPECT_EQ(bCreated, 0);
    EXPECT_FALSE(IsDir("data"));
    EXPECT_EQ(GetFileAttributesA("data"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Get("default\\GValInfo.dat"), "gval-bytes");
    if (GetParam().bLeaveData) {
        ASSERT_EQ(Calls().size(), 2u);
        EXPECT_EQ(Calls()[1].wFunc, UINT(FO_DELETE));
        EXPECT_EQ(Calls()[1].szFrom, m_szDataFull + '\0');
        EXPECT_EQ(Calls()[1].fFlags, COPY_FLAGS);
    } else {
        EXPECT_EQ(Calls().size(), 1u);  // nothing there to remove
    }
    ASSERT_EQ(Shown().size(), 2u);  // the question, then the failure
    EXPECT_EQ(Shown()[1].szCaption, "エラー");
}

INSTANTIATE_TEST_SUITE_P(Project, FailedCopy,
                         ::testing::Values(SHELL_FAILURE_CASE{"ErrorWithRemains", 0x75, FALSE, true},
                                           SHELL_FAILURE_CASE{"AbortedWithRemains", 0, TRUE, true},
                                           SHELL_FAILURE_CASE{"SuccessWithoutFolder", 0, FALSE, false},
                                           SHELL_FAILURE_CASE{"ErrorWithoutFolder", 2, FALSE, false}),
                         [](const ::testing::TestParamInfo<SHELL_FAILURE_CASE>& info) {
                             return std::string(info.param.szName);
                         });

}  // namespace

}  // namespace project_test
