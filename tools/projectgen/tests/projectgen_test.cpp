// Tests of the bundled project's generator: a loadable project, pictures at the sizes the programs address, real sounds and music, a default folder written from the programs' defaults and repeatable output.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PngLoad.h"
#include "foundation/SmfPlayer.h"
#include "game/core/DD.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/EditConfig.h"
#include "model/EditorPictures.h"
#include "model/Event.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/SystemIni.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"
#include "tools/projectgen/ProjectGen.h"
#include "test_support/BoxRecorder.h"
#include "test_support/FileTree.h"
#include "test_support/TestFiles.h"

namespace projectgen_test {

namespace {

std::string FreshFolder(const char* szTag)
{
    char szTemp[MAX_PATH];
    GetTempPathA(sizeof(szTemp), szTemp);
    char szName[MAX_PATH];
    std::snprintf(szName, sizeof(szName), "%sv2gen_%s_%lu_%lu", szTemp, szTag, GetCurrentProcessId(), GetTickCount());
    return szName;
}

uint32_t BigEndian(const std::string& s, size_t nAt)
{
    return (uint32_t(uint8_t(s[nAt])) << 24) | (uint32_t(uint8_t(s[nAt + 1])) << 16) | (uint32_t(uint8_t(s[nAt + 2])) << 8) |
           uint32_t(uint8_t(s[nAt + 3]));
}
uint32_t LittleEndian(const std::string& s, size_t nAt, int nBytes)
{
    uint32_t v = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(s[nAt + i]);
    return v;
}

// Size of a png (IHDR) or bmp (information header) file; 0 x 0 when unreadable.
std::pair<int, int> ImageSize(const std::string& szPath)
{
    const std::string s = TempFolder::ReadAll(szPath);
    if (s.size() > 24 && s.compare(1, 3, "PNG") == 0 && s.compare(12, 4, "IHDR") == 0)
        return {int(BigEndian(s, 16)), int(BigEndian(s, 20))};
    if (s.size() > 26 && s[0] == 'B' && s[1] == 'M')
        return {int(LittleEndian(s, 18, 4)), int(LittleEndian(s, 22, 4))};
    return {0, 0};
}

// How many records a table file holds; 0 when it cannot be read.
template <class T>
size_t TableCount(const std::string& szPath)
{
    VECTOR_CLASS<T> table;
    return LoadTableFile(table, szPath.c_str()) ? table.size() : 0;
}

class ProjectGen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GetCurrentDirectoryA(sizeof(s_szOldDir), s_szOldDir);
        s_szRoot = FreshFolder("a");
        s_bGenerated = GenerateProject(s_szRoot);
    }
    static void TearDownTestSuite()
    {
        SetCurrentDirectoryA(s_szOldDir);
        TempFolder::RemoveTree(s_szRoot);
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bGenerated);
        ASSERT_TRUE(SetCurrentDirectoryA(s_szRoot.c_str()));
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(s_szOldDir);
    }
    static std::string File(const std::string& szRel) { return s_szRoot + "\\" + szRel; }

    static inline char s_szOldDir[MAX_PATH];
    static inline std::string s_szRoot;
    static inline bool s_bGenerated = false;
    BoxRecorder m_Boxes;
};

TEST_F(ProjectGen, EditorLoadsTheWholeProjectWithoutAnyFallBack)
{
    EditConfig.SetDefaults();
    EventPltTable.clear();
    ResetEditorPictureInfo();
    EXPECT_EQ(LoadProject(0), 1);
    EXPECT_EQ(m_Boxes.Boxes().size(), 0u);

    // The three steps that have their own fall-back must not have needed it.
    EXPECT_EQ(TestPlay.LoadFile("e_data\\Testplay.dat"), 1);
    EXPECT_EQ(EditConfig.LoadFromProject(), 1);
    EXPECT_EQ(LoadTableFile(EventPltTable, "data\\EventPlt.dat"), 1);
    ASSERT_EQ(EventPltTable.size(), 7u);
    EXPECT_EQ(EventPltTable[0].m_szName, "デフォルト");
    // The second template holds a sound-effect and a graphic action.
    ASSERT_EQ(EventPltTable[1].m_vecPage[0].m_vecAct.size(), 2u);
    EXPECT_EQ(EventPltTable[1].m_vecPage[0].m_vecAct[0].m_nKind, EACT_PLAYSOUND);
    EXPECT_EQ(EventPltTable[1].m_vecPage[0].m_vecAct[1].m_nKind, EACT_CHANGEEVENTPIC);
    // The next ones hold every kind the editor adds; the last one each in the chooser's order.
    std::set<int32_t> kinds;
    for (size_t i = 2; i < EventPltTable.size(); ++i)
        for (const cEventAct& act : EventPltTable[i].m_vecPage[0].m_vecAct) {
            kinds.insert(act.m_nKind);
            EXPECT_EQ(act.m_vecInt.size(), static_cast<size_t>(EventActKindTable[act.m_nKind].nIntNum));
        }
    std::vector<int32_t> vSampleKinds;
    for (const cEventAct& act : EventPltTable.back().m_vecPage[0].m_vecAct)
        vSampleKinds.push_back(act.m_nKind);
    std::vector<int32_t> vEveryKind;
    for (int32_t nKind = EACT_MESSAGE; nKind <= EACT_GAMEOVER; ++nKind)
        vEveryKind.push_back(nKind);
    EXPECT_EQ(vSampleKinds, vEveryKind);
    EXPECT_EQ(kinds, std::set<int32_t>(vEveryKind.begin(), vEveryKind.end()));
    EXPECT_EQ(LoadTableFile(EventPltTable, DEFAULT_EVENT_PALETTE_PATH), 1);
    EXPECT_EQ(Stage.LoadFile(EditConfig.m_szDefaultStage.c_str()), 1);

    // Every picture slot holds a picture; the work sheets their fixed sizes.
    struct SLOT { int nSlot, nWidth, nHeight; };
    const SLOT kSlots[] = {
        {EPIC_MAPCHIP, 256, 1024},        {EPIC_MAPCHARA, 512, 640},   {EPIC_EVENT, 1024, 1024},
        {EPIC_WORLDMAPCHIP, 256, 256},    {EPIC_WORLDEVENT, 64, 512},  {EPIC_SYMBOL, 512, 256},
        {EPIC_ACCESSORY, 256, 288},       {EPIC_WORK_CHARACTERS, 768, 480}, {EPIC_WORK_EFFECTS, 1024, 512},
        {EPIC_WORK_MAPCHIPS, 512, 512},   {EPIC_WORK_EVENTS, 2048, 512}, {EPIC_WORK_STRIP48, 960, 48},
        {EPIC_WORK_STRIP64, 1024, 64},
    };
    for (const SLOT& s : kSlots) {
        EXPECT_EQ(EditorPicture[s.nSlot].GetWidth(), s.nWidth) << "slot " << s.nSlot;
        EXPECT_EQ(EditorPicture[s.nSlot].GetHeight(), s.nHeight) << "slot " << s.nSlot;
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(EditorPicture[EPIC_CHARACTER1 + k].GetHeight(), 20 * 48) << "character sheet " << k + 1;
        EXPECT_EQ(EditorPicture[EPIC_CHARACTER_COLOR1 + k].GetHeight(), 20 * 48) << "colour image " << k + 1;
        EXPECT_EQ(EditorPicture[EPIC_EFFECT1 + k].GetHeight(), 16 * 64) << "effect sheet " << k + 1;
    }
}

// The game's data: terrain with costs and a wall, classes that walk and fly,
// and skill lists whose skills cover every kind.
TEST_F(ProjectGen, GameDataCoversTerrainClassesAndEverySkillKind)
{
    ASSERT_EQ(LoadProject(0), 1);
    bool bWall = false, bSlow = false;
    for (const cLand& land : LandTable) {
        bWall = bWall || land.m_bNoMove;
        bSlow = bSlow || (!land.m_bNoMove && land.m_nMoveCost > 1);
        EXPECT_LT(land.m_nBack, static_cast<int32_t>(Database.m_vecBack.size())) << land.m_szName;
    }
    EXPECT_TRUE(bWall);
    EXPECT_TRUE(bSlow);
    std::set<int> kinds;
    for (const cSkillList& list : SkillListTable) {
        EXPECT_GE(list.m_vecCateg.size(), 2u) << list.m_szName;
        for (size_t j = 1; j < list.m_vecSkill.size(); ++j)
            kinds.insert(list.m_vecSkill[j].m_nKind);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Both groups of sub-effects of the skill page are used: armour's A, weapons' B.
    bool bSubA = false, bSubB = false;
    for (const cSkillList& list : SkillListTable) {
        for (const cSkill& skill : list.m_vecSkill) {
            for (int k = 0; k < cSkill::PARAM_NUM; ++k) {
                bSubA = bSubA || (skill.m_nKind == SKILL_KIND_ARMOUR && skill.m_anSubEffectA[k] > 0);
                bSubB = bSubB || (skill.m_nKind >= SKILL_KIND_PHYSICAL_WEAPON && skill.m_anSubEffectB[k] > 0);
            }
        }
    }
    EXPECT_TRUE(bSubA);
    EXPECT_TRUE(bSubB);
    bool bFlyer = false;
    for (size_t c = 1; c < ClassTable.size(); ++c) {
        const cClass& cls = ClassTable[c];
        bFlyer = bFlyer || cls.m_bFly;
        const cSkill& attack = SkillListTable.At(cls.m_nAttackSkillList).m_vecSkill.At(cls.m_nAttackSkill);
        EXPECT_LE(attack.m_nKind, SKILL_KIND_MAGIC) << cls.m_szName;
        EXPECT_TRUE(attack.m_bBattleSkill) << cls.m_szName;
    }
    EXPECT_TRUE(bFlyer);
    ASSERT_GE(FriendTable.size(), 3u);
    ASSERT_GE(EnemyTable.size(), 2u);
    EXPECT_NE(FriendTable[1].m_nClass, 0);
    EXPECT_NE(EnemyTable[1].m_nClass, 0);
}

// The training match offers enemies of each training setting (0 once
// defeated, 1 always, other never) on the lands a unit can stand on, and
// its skill view shows the skill lists.
TEST_F(ProjectGen, TrainingUsesEveryEnemySettingAndOnlyStandableLands)
{
    ASSERT_EQ(LoadProject(0), 1);
    std::set<int> settings;
    for (size_t i = 1; i < EnemyTable.size(); ++i)
        settings.insert(EnemyTable[i].m_nTraining);
    EXPECT_EQ(settings, (std::set<int>{0, 1, 2}));
    int nLands = 0;
    for (const cLand& land : LandTable) {
        EXPECT_EQ(land.m_bTraining, land.m_bNoMove ? 0 : 1) << land.m_szName;
        nLands += land.m_bTraining;
    }
    EXPECT_GE(nLands, 2);
    for (const cSkillList& list : SkillListTable)
        EXPECT_EQ(list.m_vecScene.At(SKILL_SCENE_UNEDITED), 1) << list.m_szName;
}

// Battles meet attributes on both sides, terrain that changes parameters,
// and time and terrain skills that aim at real slots and lands.
TEST_F(ProjectGen, BattleDataUsesAttributesTerrainEffectsTimeAndTerrainSkills)
{
    ASSERT_EQ(LoadProject(0), 1);
    auto differs = [](const VECTOR_CLASS<int32_t>& vRates) {
        for (size_t a = 1; a < vRates.size(); ++a)
            if (vRates[a] != 100)
                return true;
        return false;
    };
    bool bClassRate = false, bLandRate = false, bFlatLand = false, bPercentLand = false;
    for (const cClass& cls : ClassTable)
        bClassRate = bClassRate || differs(cls.m_vecElemRate);
    for (const cLand& land : LandTable) {
        EXPECT_EQ(land.m_vecElemRate.size(), System.m_vecElem.size()) << land.m_szName;
        bLandRate = bLandRate || differs(land.m_vecElemRate);
        for (int k = 2; k < cLand::PARAM_NUM; ++k)
            if (land.m_anParam[k] != 0)
                (land.m_bPercent ? bPercentLand : bFlatLand) = true;
    }
    EXPECT_TRUE(bClassRate);
    EXPECT_TRUE(bLandRate);
    EXPECT_TRUE(bFlatLand);
    EXPECT_TRUE(bPercentLand);
    bool bAttack = false, bArmour = false, bWeaponFollow = false, bTime = false, bTerrain = false;
    for (const cSkillList& list : SkillListTable)
        for (const cSkill& skill : list.m_vecSkill) {
            bAttack = bAttack || (skill.m_nKind <= SKILL_KIND_MAGIC && skill.m_nElem != 0);
            bArmour = bArmour || (skill.m_nKind == SKILL_KIND_ARMOUR && skill.m_nElem != 0 && skill.m_nElemValue != 0);
            bWeaponFollow = bWeaponFollow || skill.m_bWeaponElem;
            if (skill.m_nKind == SKILL_KIND_TIME) {
                bTime = true;
                EXPECT_GE(skill.m_nEffectValue, 1) << skill.m_szName;
                EXPECT_LE(skill.m_nEffectValue, 2) << skill.m_szName;
            }
            if (skill.m_nKind == SKILL_KIND_TERRAIN) {
                bTerrain = true;
                EXPECT_GE(skill.m_nEffectValue, 1) << skill.m_szName;
                EXPECT_LE(skill.m_nEffectValue, static_cast<int32_t>(LandTable.size())) << skill.m_szName;
            }
        }
    EXPECT_TRUE(bAttack);
    EXPECT_TRUE(bArmour);
    EXPECT_TRUE(bWeaponFollow);
    EXPECT_TRUE(bTime);
    EXPECT_TRUE(bTerrain);
    EXPECT_EQ(System.m_bShowActOrder, 1);
}

// What the skill-list page and the class page's dialogs edit: slots that take
// named categories, a class with slots of its own, senses per category, and
// a category left out of random senses.
TEST_F(ProjectGen, SkillListsHaveSlotsWithConditionsAndClassesSensesAndOwnSlots)
{
    ASSERT_EQ(LoadProject(0), 1);
    bool bConditions = false, bOwnSlots = false, bSense = false, bNoRate = false;
    for (const cSkillList& list : SkillListTable) {
        for (const cSlot& slot : list.m_vecSlot)
            bConditions = bConditions || (!slot.m_bAnyCateg && !slot.m_vecAcqCond.empty());
        for (const cCateg& categ : list.m_vecCateg)
            bNoRate = bNoRate || categ.m_dRate == 0.0;
    }
    for (size_t c = 1; c < ClassTable.size(); ++c) {
        for (const cOrgSlotList& own : ClassTable[c].m_vecOrgSlot)
            bOwnSlots = bOwnSlots || (own.m_bOwnSlot && own.m_vecSlot.size() > 1);
        for (const VECTOR_CLASS<int32_t>& values : ClassTable[c].m_vecSense) {
            for (int32_t nSense : values)
                bSense = bSense || nSense > 0;
        }
    }
    EXPECT_TRUE(bConditions);
    EXPECT_TRUE(bOwnSlots);
    EXPECT_TRUE(bSense);
    EXPECT_TRUE(bNoRate);
}

// Sizes the programs address: sheets of cells, the grey copy of 512 x 640, 640 x 480 screens, 16 x 15 buttons.
TEST_F(ProjectGen, EveryPictureHasTheSizeItsReadersAddress)
{
    struct SIZE_RULE { const char* szPath; int nWidth, nHeight; };
    const SIZE_RULE kRules[] = {
        {"image\\MapChara.png", 512, 640},        // drawn whole onto the empty 512 x 640 grey copy
        {"image\\MapChip.png", 8 * 32, 1024},     // 8 chips a row; two 512-row halves in the picker
        {"image\\Event.png", 1024, 1024},         // graphics in 64-wide columns of 32 cells; halves of 512
        {"image\\WorldMapChip.png", 8 * 32, 256}, // 8 chips a row
        {"image\\WorldEvent.png", 2 * 32, 512},   // two 32-pixel columns
        {"image\\Symbol.png", 32 * 16, 256},     // 16 x 16 cells, 32 skill icons a row
        {"image\\Number_b.png", 10 * 8, 8},       // 8 x 8 digits
        {"image\\Word.png", 320, 256},            // two 320 x 128 pictures, the second at (0, 128)
        {"image\\Title.png", 640, 480},
        {"image\\Window.png", 640, 480},
        {"image\\back\\Back_Grass.png", 640, 480},
        {"e_image\\ToolBar_Palette.bmp", 3 * 16, 15},
        {"e_image\\ToolBar_TestPlay.bmp", 1 * 16, 15},
        {"e_image\\ToolBar_Pen.bmp", 4 * 16, 15},
        {"e_image\\ToolBar_WorldPalette.bmp", 2 * 16, 15},
    };
    for (const SIZE_RULE& r : kRules)
        EXPECT_EQ(ImageSize(File(r.szPath)), std::make_pair(r.nWidth, r.nHeight)) << r.szPath;
    for (int k = 1; k <= 8; ++k) {
        for (const char* szPattern : {"image\\Character%d.png", "image\\Character%d_color.png", "image\\Effect%d.png"}) {
            char szPath[64];
            std::snprintf(szPath, sizeof(szPath), szPattern, k);
            const auto size = ImageSize(File(szPath));
            const int nCell = std::string(szPattern).find("Effect") != std::string::npos ? 64 : 48;
            EXPECT_EQ(size.second, nCell == 64 ? 16 * 64 : 20 * 48) << szPath;
            EXPECT_GT(size.first, 0) << szPath;
            EXPECT_EQ(size.first % nCell, 0) << szPath;
            // The class-colour work strip is 960 wide: the whole sheet row fits in it.
            EXPECT_LE(size.first, 960) << szPath;
        }
    }
    // The game's fixed picture table: every named file is there (png, or the bmp it asks for).
    for (const char* szName : {"image\\Palette.bmp", "image\\Debug.png", "image\\Back_WorldMap.png", "image\\Back_WorldMapMenu.png",
                               "image\\Back_StageMap.png", "image\\Back_Battle.png", "image\\GameMode.png", "image\\Accessory.png",
                               "image\\WorldBack.png", "image\\Time.png", "image\\Number.png"})
        EXPECT_GT(ImageSize(File(szName)).first, 0) << szName;
    // The accessory sheet holds the world-map cursor at (0..96, 128..160).
    EXPECT_GE(ImageSize(File("image\\Accessory.png")).first, 96);
    EXPECT_GE(ImageSize(File("image\\Accessory.png")).second, 160);
}

// Every file of the game's fixed picture table is there, optional ones included: "*" finds the png.
TEST_F(ProjectGen, EveryFileOfTheGamesPictureTableIsThere)
{
    static DD_SURFACE_INFO table[FIXED_SURFACE_COUNT];
    InitImagePathTable(table);
    int nFiles = 0;
    for (const DD_SURFACE_INFO& info : table) {
        std::string szName = info.szName;
        if (szName == "E")
            continue;
        if (szName.size() > 2 && szName.compare(szName.size() - 2, 2, ".*") == 0)
            szName.replace(szName.size() - 1, 1, "png");
        EXPECT_GT(ImageSize(File(szName)).first, 0) << szName;
        ++nFiles;
    }
    EXPECT_EQ(nFiles, 63);
}

// A sample game ships without the frame-rate line: System.ini gives every
// other key its default and ShowFps 0, and so do the system settings'
// entries that stand when System.ini is missing.
TEST_F(ProjectGen, SystemIniShipsWithoutTheFrameRateLineAndEnds)
{
    EXPECT_EQ(TempFolder::ReadAll(File("System.ini")),
              "WindowMode=2\nColor=0\nVSync=2\nFrameRate=60\nShowFps=0\nEnglish=0\nMidi_DirectMusic=1\nExit\n");
    cSystem defaults;
    cSystemIni settings;
    EXPECT_TRUE(ReadSystemIni("System.ini", settings, defaults.m_vecIni));
    EXPECT_EQ(settings.WindowMode, 2);
    EXPECT_EQ(settings.ShowFps, 0);
    EXPECT_EQ(settings.Midi_DirectMusic, 1);
    ASSERT_EQ(LoadProject(0), 1);
    cSystemIni fallBack;
    ApplyIniSettings(fallBack, System.m_vecIni);
    EXPECT_EQ(fallBack.ShowFps, 0);
    EXPECT_EQ(fallBack.FrameRate, 60);
}

// default\ is a fresh project: every file the editor loads, written from the
// programs' own defaults; the sample game lives in data\ alone.
TEST_F(ProjectGen, DefaultFolderIsAFreshProjectFromTheProgramsDefaults)
{
    const std::map<std::string, std::string> data = ReadTree(File("data"));
    const std::map<std::string, std::string> defaults = ReadTree(File("default"));
    std::set<std::string> names;
    for (const auto& entry : defaults)
        names.insert(entry.first);
    const std::set<std::string> expected = {
        "GValInfo.dat", "MoveAITemplate.dat", "EventPlt.dat", "EventActionPlt.dat",
        "database\\WorldMap.dat", "database\\StartEvent.dat", "database\\Class.dat", "database\\Friend.dat",
        "database\\Enemy.dat", "database\\Skill.dat", "database\\CompatiType.dat", "database\\Land.dat",
        "database\\PartyVal.dat", "database\\Picture.dat", "database\\Back.dat", "database\\Sound.dat",
        "database\\Bgm.dat", "database\\CharaAnim.dat", "database\\EffectAnim.dat", "database\\Help.dat",
        "database\\System.dat", "stg\\Default.stg2", "plt\\default.plt", "random_name\\RandomName000_男性.txt",
        "random_name\\RandomName001_女性.txt", "random_name\\RandomName002_魔物.txt",
    };
    EXPECT_EQ(names, expected);

    // Records as the programs make them, written by their own writers.
    TempFolder scratch;
    cSystem system;
    system.SetDefaults();
    ASSERT_TRUE(system.SaveFile(scratch.File("System.dat").c_str()));
    cWorldMap map;
    ASSERT_TRUE(map.SaveFile(scratch.File("WorldMap.dat").c_str()));
    cStage stage;
    ResetStage(stage);
    ASSERT_TRUE(stage.SaveFile(scratch.File("Default.stg2").c_str()));
    const std::pair<const char*, const char*> kSame[] = {{"database\\System.dat", "System.dat"},
                                                         {"database\\WorldMap.dat", "WorldMap.dat"},
                                                         {"stg\\Default.stg2", "Default.stg2"}};
    for (const auto& [szDefault, szExpected] : kSame) {
        ASSERT_TRUE(defaults.count(szDefault)) << szDefault;
        EXPECT_TRUE(defaults.at(szDefault) == TempFolder::ReadAll(scratch.File(szExpected))) << szDefault;
    }

    // Each unit table holds one record (whose fields follow the system settings).
    EXPECT_EQ(TableCount<cClass>(File("default\\database\\Class.dat")), 1u);
    EXPECT_EQ(TableCount<cFriend>(File("default\\database\\Friend.dat")), 1u);
    EXPECT_EQ(TableCount<cEnemy>(File("default\\database\\Enemy.dat")), 1u);

    // The sample game is not in the fresh project; the name lists are in both.
    EXPECT_TRUE(data.count("stg\\Sample.stg2"));
    EXPECT_TRUE(data.at("database\\Class.dat") != defaults.at("database\\Class.dat"));
    EXPECT_TRUE(data.at("database\\WorldMap.dat") != defaults.at("database\\WorldMap.dat"));
    EXPECT_TRUE(data.at("random_name\\RandomName002_魔物.txt") == defaults.at("random_name\\RandomName002_魔物.txt"));
}

// A project whose data folder is gone gets it back from the default folder and loads in full.
TEST_F(ProjectGen, DataFolderRecreatedFromTheDefaultFolderLoads)
{
    const std::string szCopy = FreshFolder("c");
    ASSERT_TRUE(GenerateProject(szCopy));
    ASSERT_TRUE(SetCurrentDirectoryA(szCopy.c_str()));
    TempFolder::RemoveTree(szCopy + "\\data");
    ASSERT_EQ(GetFileAttributesA("data"), INVALID_FILE_ATTRIBUTES);
    m_Boxes.Answer(IDYES);
    int bCreated = 0;
    EXPECT_EQ(CreateDefaultDataIfMissing(nullptr, &bCreated), 1);
    EXPECT_EQ(bCreated, 1);
    EXPECT_EQ(m_Boxes.Boxes().size(), 1u);  // the question only
    EditConfig.SetDefaults();
    ResetEditorPictureInfo();
    EXPECT_EQ(LoadProject(0), 1);
    EXPECT_EQ(m_Boxes.Boxes().size(), 1u);
    // A fresh project, not the sample game.
    EXPECT_EQ(ClassTable.size(), 1u);
    EXPECT_TRUE(WorldMap.m_vecEvent.empty());
    // The holders go back to the sample game the other cases read.
    ASSERT_TRUE(SetCurrentDirectoryA(s_szRoot.c_str()));
    EditConfig.SetDefaults();
    ResetEditorPictureInfo();
    EXPECT_EQ(LoadProject(0), 1);
    SetCurrentDirectoryA(s_szOldDir);
    TempFolder::RemoveTree(szCopy);
}

TEST_F(ProjectGen, EverySoundSlotNamesARealPcmWave)
{
    cSystem system;
    ASSERT_EQ(system.LoadFile("data\\database\\System.dat"), 1);
    ASSERT_EQ(system.m_vecSe.size(), 18u);
    std::vector<std::string> files(system.m_vecSe.begin(), system.m_vecSe.end());
    for (const char* szEditor : {"wave\\決定.wav", "wave\\キャンセル.wav", "wave\\エラー.wav", "wave\\コピー.wav", "wave\\free.wav"})
        files.push_back(szEditor);
    for (const std::string& szName : files) {
        const std::string s = TempFolder::ReadAll(File(szName));
        ASSERT_GT(s.size(), 44u) << szName;
        EXPECT_EQ(s.substr(0, 4), "RIFF") << szName;
        EXPECT_EQ(s.substr(8, 8), "WAVEfmt ") << szName;
        EXPECT_EQ(LittleEndian(s, 20, 2), 1u) << szName;  // PCM
        EXPECT_EQ(LittleEndian(s, 40, 4), s.size() - 44) << szName;
        EXPECT_EQ(LittleEndian(s, 4, 4), s.size() - 8) << szName;
    }
}

TEST_F(ProjectGen, EveryMusicSlotHasAStandardMidiFileThatThePlayerReads)
{
    for (const char* szSlot : {"Title", "WorldMap", "Stage", "Battle", "Option", "Free"}) {
        const std::string szPath = std::string("bgm\\") + szSlot + ".mid";
        SmfFormat smf(szPath.c_str());
        EXPECT_TRUE(smf.HasImage()) << szPath;
        EXPECT_GT(smf.GetImage().size(), SmfFormat::EVENT_START + 100) << szPath;
    }
    // Each scene slot of the system settings plays a music-table entry whose file is there.
    cSystem system;
    ASSERT_EQ(system.LoadFile("data\\database\\System.dat"), 1);
    ASSERT_EQ(Database.LoadTables(), 1);
    ASSERT_EQ(system.m_vecBgm.size(), 5u);
    for (int32_t nEntry : system.m_vecBgm) {
        ASSERT_GT(nEntry, 0);
        ASSERT_LT(static_cast<size_t>(nEntry), Database.m_vecBgm.size());
        const std::string& szPath = Database.m_vecBgm[nEntry].m_szPath;
        EXPECT_TRUE(SmfFormat(szPath.c_str()).HasImage()) << szPath;
    }
}

TEST_F(ProjectGen, GeneratingTwiceGivesTheSameFiles)
{
    const std::string szSecond = FreshFolder("b");
    ASSERT_TRUE(GenerateProject(szSecond));
    const std::map<std::string, std::string> first = ReadTree(s_szRoot);
    std::map<std::string, std::string> second = ReadTree(szSecond);
    TempFolder::RemoveTree(szSecond);
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [szName, szBytes] : first)
        EXPECT_TRUE(second.count(szName) && second[szName] == szBytes) << szName;
}

// The world map's stages: a main stage of about 30 x 20 with varied terrain,
// six or more start cells, enemies of two groups with ids and movement rules,
// end-condition texts; a smaller second stage.
TEST_F(ProjectGen, CampaignStagesHoldStartCellsEnemyGroupsAndConditions)
{
    EditConfig.SetDefaults();
    ASSERT_EQ(LoadProject(0), 1);
    ASSERT_EQ(Stage.LoadFile(MAIN_STAGE_PATH), 1);
    EXPECT_EQ(Stage.m_nWidth, 30);
    EXPECT_EQ(Stage.m_nHeight, 20);
    std::set<int32_t> lands;
    for (int32_t y = 0; y < Stage.m_nHeight; ++y)
        for (int32_t x = 0; x < Stage.m_nWidth; ++x)
            lands.insert(Stage.Chip(x, y));
    EXPECT_GE(lands.size(), 8u);
    EXPECT_TRUE(lands.count(3) && lands.count(7));  // water and wall stop units
    ASSERT_LT(size_t(Stage.m_nStartGroup), Stage.m_vecGroupPos.size());
    EXPECT_GE(Stage.m_vecGroupPos[size_t(Stage.m_nStartGroup)].m_vecPos.size(), 6u);
    std::map<int32_t, std::set<int32_t>> groups;
    for (const cPutEnemy& put : Stage.m_vecPutEnemy) {
        EXPECT_TRUE(put.IsPlaced());
        EXPECT_NE(put.m_nEnemy, 0);
        EXPECT_FALSE(put.m_vecMoveAI.empty());
        ASSERT_TRUE(put.m_bGroup && put.m_bId);
        EXPECT_TRUE(groups[put.m_nGroup].insert(put.m_nId).second) << "id " << put.m_nId;
    }
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_FALSE(Stage.m_vecWinCond.empty());
    EXPECT_FALSE(Stage.m_vecLoseCond.empty());
    EXPECT_FALSE(Stage.m_vecOtherCond.empty());
    EXPECT_FALSE(Stage.m_vecEvent.empty());

    std::set<int32_t> kinds;
    auto noteKinds = [&kinds]() {
        for (const cEvent& event : Stage.m_vecEvent)
            for (const cEventPage& page : event.m_vecPage)
                for (const cEventAct& act : page.m_vecAct)
                    kinds.insert(act.m_nKind);
    };
    noteKinds();

    ASSERT_EQ(Stage.LoadFile(SECOND_STAGE_PATH), 1);
    noteKinds();
    // The stages use every action on units, the map and the stage's end.
    for (int32_t nKind : {EACT_WARP, EACT_CREASEENEMYGROUP, EACT_COPYENEMY, EACT_PUTFRIEND, EACT_CHANGESTARTPOS,
                          EACT_CREASEEVENTVAL, EACT_CREASEGVAL, EACT_CHANGEMAPCHIP, EACT_CHANGEEVENTPIC, EACT_STATUS,
                          EACT_ACQUIRESKILL, EACT_STAGECLEAR, EACT_GAMEOVER})
        EXPECT_TRUE(kinds.count(nKind)) << "kind " << nKind;
    // And the actions that show and sound.
    for (int32_t nKind : {EACT_MESSAGE, EACT_PICTURE, EACT_WAIT, EACT_SETMAPCURSOR, EACT_PLAYSOUND, EACT_CHANGEBGM})
        EXPECT_TRUE(kinds.count(nKind)) << "kind " << nKind;
    EXPECT_LT(Stage.m_nWidth * Stage.m_nHeight, 30 * 20);
    EXPECT_GE(Stage.m_vecGroupPos[size_t(Stage.m_nStartGroup)].m_vecPos.size(), 6u);
    EXPECT_FALSE(Stage.m_vecPutEnemy.empty());
    EXPECT_FALSE(Stage.m_vecWinCond.empty());
}


// True when the picture has anything but the transparent black in the rectangle.
bool HasInk(const IMAGE_PIXELS& image, int x, int y, int w, int h)
{
    for (int j = y; j < y + h && j < image.nHeight; ++j)
        for (int i = x; i < x + w && i < image.nWidth; ++i) {
            const uint8_t* p = image.Row(j) + static_cast<size_t>(i) * image.nChannels;
            if (p[0] || p[1] || p[2])
                return true;
        }
    return false;
}

// The battle reads its digits, miss picture, cursors, badges, win marks and
// time markers at fixed places; each land shows a background of its own
// kind; every acting skill sounds and shows an effect; every battle command
// is offered.
TEST_F(ProjectGen, BattlePicturesSoundsAndBackgroundsAreWhereTheBattleReadsThem)
{
    struct CELL { const char* szPath; int x, y, w, h; };
    const CELL kCells[] = {
        {"image\\Number.png", 0, 0, 16, 32},  {"image\\Number.png", 16, 0, 16, 32},   // miss picture
        {"image\\Number.png", 32, 0, 16, 32}, {"image\\Number.png", 144, 32, 16, 32}, // hit 9
        {"image\\Number.png", 0, 64, 16, 32}, {"image\\Number.png", 16, 96, 16, 32},  // critical 0, heal 1
        {"image\\Accessory.png", 64, 0, 16, 16},                                       // menu pointer
        {"image\\Accessory.png", 0, 96, 32, 32},                                       // target cursor
        {"image\\Accessory.png", 0, 192, 32, 32}, {"image\\Accessory.png", 32, 192, 32, 32},
        {"image\\Accessory.png", 64, 192, 32, 32}, {"image\\Accessory.png", 96, 192, 32, 32},
        {"image\\Accessory.png", 0, 224, 64, 64}, {"image\\Accessory.png", 64, 224, 64, 64},
        {"image\\Time.png", 512, 0, 4, 32}, {"image\\Time.png", 516, 0, 4, 32},
        {"image\\Time.png", 528, 0, 4, 32}, {"image\\Time.png", 536, 0, 4, 32},
        {"image\\Time.png", 544, 0, 4, 32}, {"image\\Time.png", 552, 0, 4, 32},
    };
    EXPECT_EQ(ImageSize(File("image\\Number.png")), std::make_pair(160, 128));
    for (const CELL& c : kCells) {
        IMAGE_PIXELS image;
        ASSERT_EQ(ReadPngFile(File(c.szPath).c_str(), image, nullptr, false), IMAGE_READ_OK) << c.szPath;
        EXPECT_GE(image.nWidth, c.x + c.w) << c.szPath;
        EXPECT_GE(image.nHeight, c.y + c.h) << c.szPath;
        EXPECT_TRUE(HasInk(image, c.x, c.y, c.w, c.h)) << c.szPath << " " << c.x << "," << c.y;
    }

    ASSERT_EQ(LoadProject(0), 1);
    std::set<int32_t> backs;
    for (const cLand& land : LandTable) {
        const cEdBack& back = Database.m_vecBack.At(static_cast<size_t>(land.m_nBack));
        backs.insert(land.m_nBack);
        if (back.m_nDrawType == 1) {
            EXPECT_GT(ImageSize(File(back.m_szPath)).first, 0) << land.m_szName;
        }
    }
    EXPECT_GE(backs.size(), 5u);
    for (const cSkillList& list : SkillListTable)
        for (size_t j = 1; j < list.m_vecSkill.size(); ++j) {
            const cSkill& skill = list.m_vecSkill[j];
            if (skill.m_nKind > SKILL_KIND_TERRAIN)
                continue;
            ASSERT_GT(skill.m_nSound, 0) << skill.m_szName;
            ASSERT_LT(skill.m_nSound, static_cast<int32_t>(Database.m_vecSound.size())) << skill.m_szName;
            std::ifstream wav(File(Database.m_vecSound[static_cast<size_t>(skill.m_nSound)].m_szPath), std::ios::binary);
            EXPECT_TRUE(wav.good()) << skill.m_szName;
            EXPECT_GT(skill.m_nEffectAnim, 0) << skill.m_szName;
            ASSERT_LT(skill.m_nEffectAnim, static_cast<int32_t>(Database.m_vecEffectAnim.size())) << skill.m_szName;
            EXPECT_FALSE(Database.m_vecEffectAnim[static_cast<size_t>(skill.m_nEffectAnim)].m_vecAnim.empty());
            EXPECT_LT(skill.m_nEffectGraphic, 8 * 16) << skill.m_szName;
            EXPECT_GT(skill.m_nScale, 0) << skill.m_szName;
        }
    ASSERT_EQ(System.m_BattleCmd.size(), 4u);
    for (const cCmd& cmd : System.m_BattleCmd)
        EXPECT_EQ(cmd.m_bEnable, 1) << cmd.m_szText;
}

// What the media and help pages edit: a picture named after its file that is
// there, a background of every display type, a quieter tune, and help texts
// within the text dialog's 29 lines of 39 characters.
// The descriptions of the bundled stages (the sample the editor opens first
// included) use every cursor target; a described group is a named group
// with cells, and every cell of a group lies on its map.
TEST_F(ProjectGen, StageDescriptionsUseEveryCursorTargetAndNamedGroups)
{
    EditConfig.SetDefaults();
    ASSERT_EQ(LoadProject(0), 1);
    std::set<int32_t> targets;
    for (const char* szPath : {"data\\stg\\Sample.stg2", MAIN_STAGE_PATH, SECOND_STAGE_PATH}) {
        ASSERT_EQ(Stage.LoadFile(szPath), 1) << szPath;
        EXPECT_FALSE(Stage.m_vecWinCond.empty()) << szPath;
        EXPECT_FALSE(Stage.m_vecLoseCond.empty()) << szPath;
        for (const auto* lpList : {&Stage.m_vecWinCond, &Stage.m_vecLoseCond, &Stage.m_vecOtherCond}) {
            EXPECT_LE(lpList->size(), 4u) << szPath;
            for (const cEndCond& cond : *lpList) {
                targets.insert(cond.m_nTarget);
                for (int32_t nGroup : {cond.m_nTarget == ENDCOND_TARGET_GROUPPOS ? cond.m_nGroupPos : 0,
                                       cond.m_nShowGroupPosNum}) {
                    if (nGroup == 0)
                        continue;
                    ASSERT_LT(size_t(nGroup), Stage.m_vecGroupPos.size()) << szPath;
                    EXPECT_FALSE(Stage.m_vecGroupPos[size_t(nGroup)].m_szName.empty()) << szPath;
                    EXPECT_FALSE(Stage.m_vecGroupPos[size_t(nGroup)].m_vecPos.empty()) << szPath;
                }
            }
        }
        for (const cGroupPos& group : Stage.m_vecGroupPos)
            for (const auto& cell : group.m_vecPos)
                EXPECT_TRUE(cell.first >= 0 && cell.first < Stage.m_nWidth && cell.second >= 0 &&
                            cell.second < Stage.m_nHeight)
                    << szPath << " " << group.m_szName;
    }
    EXPECT_EQ(targets, (std::set<int32_t>{ENDCOND_TARGET_NONE, ENDCOND_TARGET_LEADER, ENDCOND_TARGET_ENEMY,
                                          ENDCOND_TARGET_GROUPPOS, ENDCOND_TARGET_POSITION}));
}

TEST_F(ProjectGen, PicturesBackgroundsAndHelpTextsUseWhatTheirPagesEdit)
{
    ASSERT_EQ(Database.LoadTables(), 1);
    ASSERT_GE(Database.m_vecPicture.size(), 2u);
    for (size_t i = 1; i < Database.m_vecPicture.size(); ++i)
        EXPECT_NE(GetFileAttributesA(Database.m_vecPicture[i].m_szPath.c_str()), INVALID_FILE_ATTRIBUTES)
            << Database.m_vecPicture[i].m_szPath;
    bool abType[3] = {};
    for (size_t i = 1; i < Database.m_vecBack.size(); ++i) {
        const int32_t nType = Database.m_vecBack[i].m_nDrawType;
        ASSERT_GE(nType, 0);
        ASSERT_LE(nType, 2);
        abType[nType] = true;
    }
    EXPECT_TRUE(abType[0] && abType[1] && abType[2]);
    bool bQuieter = false;
    for (size_t i = 1; i < Database.m_vecBgm.size(); ++i)
        bQuieter = bQuieter || Database.m_vecBgm[i].m_nVolume < 100;
    EXPECT_TRUE(bQuieter);
    ASSERT_GE(Database.m_vecHelp.size(), 2u);
    for (const cEdHelp& help : Database.m_vecHelp) {
        EXPECT_FALSE(help.m_szHeading.empty());
        ASSERT_FALSE(help.m_vecText.empty());
        for (const cEdHelpText& text : help.m_vecText) {
            int nLines = 1;
            for (char c : text.m_szText)
                nLines += c == '\n';
            EXPECT_LE(nLines, 29) << text.m_szText;
        }
    }
}

TEST_F(ProjectGen, PartyHealsOnTheMapAndTheMainStageShowsItsGameOverPicture)
{
    EditConfig.SetDefaults();
    ASSERT_EQ(LoadProject(0), 1);
    auto isMapHeal = [](int32_t nList, int32_t nSkill, int32_t cSkill::*pUse) {
        const cSkill& skill = SkillListTable.At(nList).m_vecSkill.At(nSkill);
        return skill.m_nKind == SKILL_KIND_RECOVERY && skill.*pUse != 0;
    };
    bool bHealer = false;
    for (const cFriend& ally : FriendTable)
        for (const cLearnSkill& learn : ally.m_vecLearnSkill)
            bHealer = bHealer || (learn.m_nLevel <= 1 && isMapHeal(learn.m_nSkillList, learn.m_nSkill, &cSkill::m_bMapSkill));
    EXPECT_TRUE(bHealer);
    bool bHealItems = false;
    for (const cEventAct& act : StartEvent.m_vecPage.At(0).m_vecAct)
        bHealItems = bHealItems || (act.m_nKind == EACT_CREASESTOCK && act.m_vecInt.At(2) > 0 &&
                                    isMapHeal(act.m_vecInt.At(0), act.m_vecInt.At(1), &cSkill::m_bMapStock));
    EXPECT_TRUE(bHealItems);
    ASSERT_EQ(Stage.LoadFile(MAIN_STAGE_PATH), 1);
    EXPECT_EQ(Stage.m_bShowGameOver, 1);
}

// The main stage's enemies move by rules of every sort the game plays: the
// nearest and the weakest ally, the leader, a destination, healing a fellow
// with a skill the mage learns, all three range limits, a latched HP
// condition and a group condition.
TEST_F(ProjectGen, MainStageEnemiesMoveByRulesOfManyKinds)
{
    EditConfig.SetDefaults();
    ASSERT_EQ(LoadProject(0), 1);
    ASSERT_EQ(Stage.LoadFile(MAIN_STAGE_PATH), 1);
    std::set<int32_t> targets, actions, areas;
    bool bLatchedHp = false;
    bool bGroup = false;
    for (const cPutEnemy& put : Stage.m_vecPutEnemy)
        for (const cMoveAI& rule : put.m_vecMoveAI) {
            targets.insert(rule.m_nTarget);
            actions.insert(rule.m_nAction);
            areas.insert(rule.m_nArea);
            bLatchedHp |= rule.m_bCondition && rule.m_bStatusCond && rule.m_bLatch;
            bGroup |= rule.m_bCondition && rule.m_bGroupCond;
            if (rule.m_nAction == MOVEAI_ACTION_HEAL) {
                bool bLearns = false;
                for (const cLearnSkill& learn : EnemyTable.At(put.m_nEnemy).m_vecLearnSkill)
                    bLearns |= learn.m_nSkillList == rule.m_nSkillList && learn.m_nSkill == rule.m_nSkill;
                EXPECT_TRUE(bLearns) << "enemy " << put.m_nEnemy;
            }
        }
    for (int32_t nTarget : {MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_TARGET_LEADER,
                            MOVEAI_TARGET_WEAKEST_ENEMY, MOVEAI_TARGET_DESTINATION})
        EXPECT_TRUE(targets.count(nTarget)) << "target " << nTarget;
    EXPECT_EQ(actions.size(), 3u);
    EXPECT_EQ(areas.size(), 3u);
    EXPECT_TRUE(bLatchedHp);
    EXPECT_TRUE(bGroup);
}

// The sample game ends: the clear of its last stage (the highest stage
// number on the world map) ends the game, and no other stage's does.
TEST_F(ProjectGen, OnlyTheLastStagesClearEndsTheGame)
{
    int nLast = 0;
    for (const cWorldEvent& event : WorldMap.m_vecEvent)
        for (const cWorldEventPage& page : event.m_vecPage)
            if (page.m_nType == WORLD_EVENT_STAGE)
                nLast = std::max(nLast, static_cast<int>(page.m_nStageNo));
    ASSERT_GT(nLast, 1);
    int nEnding = 0;
    for (const cWorldEvent& event : WorldMap.m_vecEvent)
        for (const cWorldEventPage& page : event.m_vecPage) {
            if (page.m_nType != WORLD_EVENT_STAGE)
                continue;
            const bool bLast = page.m_nStageNo == nLast;
            EXPECT_EQ(page.m_nGameClear, bLast ? WORLD_GAME_CLEAR_END : WORLD_GAME_CLEAR_NONE) << page.m_nStageNo;
            nEnding += bLast;
        }
    EXPECT_EQ(nEnding, 1);
}

// The common variable of the party value of that name; 0 when there is none.
int32_t PartyValueVariable(const char* szName, int32_t* lpbShownWithSaves = nullptr)
{
    for (const cPtVal& val : Database.m_vecPtVal)
        if (val.m_szName == szName) {
            if (lpbShownWithSaves)
                *lpbShownWithSaves = val.m_bShowSaveData;
            return val.m_nGValNo;
        }
    return 0;
}

// Does the action change common variable n (by the status action or the variable action)?
bool ChangesCommonVariable(const cEventAct& act, int32_t n)
{
    if (act.m_nKind == EACT_STATUS)
        return act.m_vecInt.At(0) == 1 && act.m_vecInt.At(1) == 0 && act.m_vecInt.At(2) == n;
    return act.m_nKind == EACT_CREASEGVAL && act.m_vecInt.At(0) == n;
}

// The defeats the turn banner and the save list show are counted: on both
// stages one action changes the common variable of the party value "討伐数",
// on a page run after a battle that the ally side won; the save list shows
// that value, and the main stage's banner inserts that variable.
TEST_F(ProjectGen, EveryStageCountsTheEnemiesFelledInBattleForTheBannerAndTheSaveList)
{
    constexpr int32_t TIMING_ENEMY_DEFEATED = 12;  // "戦闘で味方が勝利した後(G-4)"
    constexpr int32_t TIMING_ALLY_TURN_START = 0;
    EditConfig.SetDefaults();
    ASSERT_EQ(LoadProject(0), 1);
    int32_t bShown = 0;
    const int32_t nDefeats = PartyValueVariable("討伐数", &bShown);
    ASSERT_GT(nDefeats, 0);
    EXPECT_EQ(bShown, 1);
    for (const char* szPath : {MAIN_STAGE_PATH, SECOND_STAGE_PATH}) {
        ASSERT_EQ(Stage.LoadFile(szPath), 1) << szPath;
        int nCounters = 0;
        for (const cEvent& event : Stage.m_vecEvent)
            for (const cEventPage& page : event.m_vecPage)
                for (const cEventAct& act : page.m_vecAct)
                    if (ChangesCommonVariable(act, nDefeats)) {
                        EXPECT_EQ(page.m_nTiming, TIMING_ENEMY_DEFEATED) << szPath << " " << event.m_szName;
                        ++nCounters;
                    }
        EXPECT_EQ(nCounters, 1) << szPath;
    }
    ASSERT_EQ(Stage.LoadFile(MAIN_STAGE_PATH), 1);
    const std::string strCode = "#C" + std::to_string(nDefeats);
    bool bBanner = false;
    for (const cEvent& event : Stage.m_vecEvent)
        for (const cEventPage& page : event.m_vecPage)
            for (const cEventAct& act : page.m_vecAct)
                bBanner = bBanner || (page.m_nTiming == TIMING_ALLY_TURN_START && act.m_nKind == EACT_MESSAGE &&
                                      act.m_vecText.At(0).find(strCode) != std::string::npos &&
                                      act.m_vecText.At(0).find("討伐数") != std::string::npos);
    EXPECT_TRUE(bBanner);
}

// The random-name lists as the game reads them: files in numbered order,
// one name a line.
std::vector<std::vector<std::string>> ReadNameLists()
{
    std::vector<std::vector<std::string>> vLists;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA("data\\random_name\\RandomName*.txt", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return vLists;
    std::vector<std::string> vFiles;
    do
        vFiles.push_back(fd.cFileName);
    while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    std::sort(vFiles.begin(), vFiles.end());
    for (const std::string& strFile : vFiles) {
        std::istringstream text(TempFolder::ReadAll("data\\random_name\\" + strFile));
        std::vector<std::string>& vNames = vLists.emplace_back();
        for (std::string strLine; std::getline(text, strLine);) {
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            if (!strLine.empty())
                vNames.push_back(strLine);
        }
    }
    return vLists;
}

// The scout never offers one of the cast: every ally in the recruit list
// from the start, or put there by the start event, draws its name from a
// random-name list that holds names, and no name of a list is, or begins as,
// the name of a named ally or an enemy.
TEST_F(ProjectGen, RecruitsDrawNamesThatNoUnitOfTheCastBears)
{
    ASSERT_EQ(LoadProject(0), 1);
    std::set<size_t> offered;
    for (size_t i = 1; i < FriendTable.size(); ++i)
        if (FriendTable[i].m_bRegistered)
            offered.insert(i);
    for (const cEventAct& act : StartEvent.m_vecPage.At(0).m_vecAct)
        if (act.m_nKind == EACT_CHANGEFRIENDSHOP && act.m_vecInt.At(1) > 0)
            offered.insert(static_cast<size_t>(act.m_vecInt.At(0)));
    ASSERT_FALSE(offered.empty());
    std::vector<std::string> vCast;
    for (size_t i = 1; i < FriendTable.size(); ++i)
        if (!FriendTable[i].m_bRandomName)
            vCast.push_back(FriendTable[i].m_szName);
    for (size_t i = 1; i < EnemyTable.size(); ++i)
        vCast.push_back(EnemyTable[i].m_szName);
    ASSERT_GE(vCast.size(), 3u);
    const std::vector<std::vector<std::string>> vLists = ReadNameLists();
    ASSERT_FALSE(vLists.empty());
    for (size_t i : offered) {
        const cFriend& ally = FriendTable.At(i);
        ASSERT_EQ(ally.m_bRandomName, 1) << ally.m_szName;
        ASSERT_LT(static_cast<size_t>(ally.m_nRandomNameSet), vLists.size()) << ally.m_szName;
        EXPECT_FALSE(vLists[static_cast<size_t>(ally.m_nRandomNameSet)].empty()) << ally.m_szName;
    }
    for (const std::vector<std::string>& vNames : vLists)
        for (const std::string& strName : vNames)
            for (const std::string& strCast : vCast)
                EXPECT_NE(strName.substr(0, 2), strCast.substr(0, 2)) << strName << " / " << strCast;
}

// A scout draws a recruit's name from a list: with several dozen different
// names, each of at most 16 bytes as the game reads them, a party of a few
// recruits rarely meets a name twice (of 48 names, two recruits share one
// with a chance of 1 in 48).
TEST_F(ProjectGen, EveryRandomNameListHoldsSeveralDozenDifferentNames)
{
    ASSERT_EQ(LoadProject(0), 1);
    const std::vector<std::vector<std::string>> vLists = ReadNameLists();
    ASSERT_EQ(vLists.size(), 3u);
    for (const std::vector<std::string>& vNames : vLists) {
        const std::set<std::string> different(vNames.begin(), vNames.end());
        EXPECT_EQ(different.size(), vNames.size());
        EXPECT_GE(different.size(), 48u);
        for (const std::string& strName : vNames)
            EXPECT_LE(strName.size(), 16u) << strName;
    }
}

// A picture of the project, decoded; empty when unreadable.
IMAGE_PIXELS ReadPicture(const std::string& szPath)
{
    IMAGE_PIXELS image;
    if (ReadPngFile(szPath.c_str(), image, nullptr, false) != IMAGE_READ_OK)
        image = IMAGE_PIXELS();
    return image;
}

// The pixel at (x, y) as 0xRRGGBB; 0 is the transparent key colour.
uint32_t PixelAt(const IMAGE_PIXELS& image, int x, int y)
{
    const uint8_t* p = image.Row(y) + static_cast<size_t>(x) * image.nChannels;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// The pixels of a w x h cell, row by row.
std::vector<uint32_t> Cell(const IMAGE_PIXELS& image, int x0, int y0, int w, int h)
{
    std::vector<uint32_t> v;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            v.push_back(PixelAt(image, x, y));
    return v;
}

// Beside a map, where the view passes its edge, every stage and the world
// map show the ground: the background is a picture of the screen's size
// with no sky in it, no pixel bluer than it is red.
TEST_F(ProjectGen, EveryStageShowsTheGroundBesideItsMap)
{
    ASSERT_EQ(LoadProject(0), 1);
    for (const char* szPath : {"data\\stg\\Sample.stg2", MAIN_STAGE_PATH, SECOND_STAGE_PATH, "world map"}) {
        int32_t nBack = WorldMap.m_nBack;
        if (std::string(szPath) != "world map") {
            ASSERT_EQ(Stage.LoadFile(szPath), 1) << szPath;
            nBack = Stage.m_nBack;
        }
        ASSERT_LT(static_cast<size_t>(nBack), Database.m_vecBack.size()) << szPath;
        const cEdBack& back = Database.m_vecBack[static_cast<size_t>(nBack)];
        EXPECT_EQ(back.m_nDrawType, 1) << szPath;
        const IMAGE_PIXELS image = ReadPicture(File(back.m_szPath));
        ASSERT_EQ(image.nWidth, 640) << szPath << " " << back.m_szPath;
        ASSERT_EQ(image.nHeight, 480) << szPath;
        int nBlue = 0;
        for (int y = 0; y < image.nHeight; ++y)
            for (int x = 0; x < image.nWidth; ++x) {
                const uint32_t c = PixelAt(image, x, y);
                nBlue += (c & 0xFF) > (c >> 16);
            }
        EXPECT_EQ(nBlue, 0) << szPath << " " << back.m_szPath;
    }
}

// The clear of the last stage ends the game: before that its clear event
// closes the story and tells how to keep the journey in a save, each in a
// message that waits for the advance key.
TEST_F(ProjectGen, TheLastStagesClearClosesTheStoryAndTellsHowToSave)
{
    constexpr int32_t TIMING_STAGE_CLEAR = 22;  // "ステージクリア前(H)"
    ASSERT_EQ(LoadProject(0), 1);
    std::string strLast;
    for (const cWorldEvent& event : WorldMap.m_vecEvent)
        for (const cWorldEventPage& page : event.m_vecPage)
            if (page.m_nType == WORLD_EVENT_STAGE && page.m_nGameClear == WORLD_GAME_CLEAR_END)
                strLast = page.m_szStageFile;
    ASSERT_FALSE(strLast.empty());
    ASSERT_EQ(Stage.LoadFile(strLast.c_str()), 1) << strLast;
    std::vector<std::string> vMessages;
    for (const cEvent& event : Stage.m_vecEvent)
        for (const cEventPage& page : event.m_vecPage)
            for (const cEventAct& act : page.m_vecAct)
                if (page.m_nTiming == TIMING_STAGE_CLEAR && act.m_nKind == EACT_MESSAGE) {
                    EXPECT_EQ(act.m_vecInt.At(7), 0) << event.m_szName;  // until the advance key
                    EXPECT_EQ(act.m_vecInt.At(10), 1) << event.m_szName;  // in a window
                    vMessages.push_back(act.m_vecText.At(0));
                }
    ASSERT_EQ(vMessages.size(), 2u);
    EXPECT_NE(vMessages[0].find("おわり"), std::string::npos) << vMessages[0];
    EXPECT_NE(vMessages[1].find("セーブ"), std::string::npos) << vMessages[1];
}

// Each class, of either side, has a figure of its own: no foe fights under an
// ally's class, every class names its own row of the character sheets, and
// the rows' standing frames differ. The colour image holds each figure's
// recoloured parts in the sheet's own colours, so a class without a colour
// shift shows its row as drawn. On the map a figure's ally and enemy
// variants are told apart by their colours.
TEST_F(ProjectGen, EveryClassHasAFigureOfItsOwnAndTheMapTellsTheSidesApart)
{
    ASSERT_EQ(LoadProject(0), 1);
    std::set<int32_t> allyClasses, foeClasses;
    for (size_t i = 1; i < FriendTable.size(); ++i)
        allyClasses.insert(FriendTable[i].m_nClass);
    for (size_t i = 1; i < EnemyTable.size(); ++i)
        foeClasses.insert(EnemyTable[i].m_nClass);
    for (int32_t nClass : foeClasses)
        EXPECT_EQ(allyClasses.count(nClass), 0u) << "class " << nClass;

    std::map<int32_t, std::vector<uint32_t>> standing;
    const IMAGE_PIXELS map = ReadPicture(File("image\\MapChara.png"));
    ASSERT_EQ(map.nWidth, 512);
    for (size_t c = 1; c < ClassTable.size(); ++c) {
        const cClass& cls = ClassTable[c];
        const int g = cls.m_nGraphic, nSheet = g / 20, y0 = (g % 20) * 48;
        const std::string strSheet = "image\\Character" + std::to_string(nSheet + 1);
        const IMAGE_PIXELS sheet = ReadPicture(File(strSheet + ".png"));
        const IMAGE_PIXELS colour = ReadPicture(File(strSheet + "_color.png"));
        ASSERT_EQ(sheet.nWidth, 480) << cls.m_szName;
        ASSERT_EQ(colour.nWidth, 480) << cls.m_szName;
        int nInked = 0;
        for (int y = y0; y < y0 + 48; ++y)
            for (int x = 0; x < 480; ++x)
                if (const uint32_t c = PixelAt(colour, x, y)) {
                    ++nInked;
                    EXPECT_EQ(c, PixelAt(sheet, x, y)) << cls.m_szName << " at " << x << "," << y;
                }
        EXPECT_GT(nInked, 0) << cls.m_szName;
        const std::vector<uint32_t> frame = Cell(sheet, 0, y0, 48, 48);
        for (const auto& other : standing)
            EXPECT_NE(frame, other.second) << cls.m_szName << " looks like " << ClassTable[size_t(other.first)].m_szName;
        standing[static_cast<int32_t>(c)] = frame;

        const std::vector<uint32_t> ally = Cell(map, nSheet * 64, (g % 20) * 32, 32, 32);
        const std::vector<uint32_t> foe = Cell(map, nSheet * 64 + 32, (g % 20) * 32, 32, 32);
        EXPECT_NE(std::set<uint32_t>(ally.begin(), ally.end()), std::set<uint32_t>(foe.begin(), foe.end()))
            << cls.m_szName;
    }
}

// No replaced or forgotten skill is thrown away: every skill list sends it
// back to the stock.
TEST_F(ProjectGen, EverySkillListReturnsReplacedAndForgottenSkillsToTheStock)
{
    ASSERT_EQ(LoadProject(0), 1);
    ASSERT_GE(SkillListTable.size(), 2u);
    for (const cSkillList& list : SkillListTable)
        EXPECT_EQ(list.m_bForgetToStock, 1) << list.m_szName;
}

// The help says how a turn ends (the map menu's own "ターン終了" on an empty
// cell), and every symbol it shows is a whole picture in its cell at the
// help font's 16-pixel pitch, not a sliver; its lines fit the screen.
TEST_F(ProjectGen, HelpSaysHowATurnEndsAndShowsWholeSymbolsOnLinesThatFit)
{
    constexpr int PITCH = 16;  // the help's font
    ASSERT_EQ(LoadProject(0), 1);
    const IMAGE_PIXELS symbols = ReadPicture(File("image\\Symbol.png"));
    ASSERT_GT(symbols.nWidth, 0);
    const std::string strTurnEnd = "「" + System.m_MapCmd.At(3).m_szText + "」";
    bool bTurnEnd = false;
    int nSymbols = 0;
    for (const cEdHelp& help : Database.m_vecHelp)
        for (const cEdHelpText& text : help.m_vecText) {
            const std::string& s = text.m_szText;
            bTurnEnd = bTurnEnd || (s.find(strTurnEnd) != std::string::npos && s.find("マップメニュー") != std::string::npos &&
                                    s.find("ユニットのいない") != std::string::npos);
            int nCells = 0;
            for (size_t i = 0; i <= s.size(); ++i) {
                if (i == s.size() || s[i] == '\n') {
                    EXPECT_LE(nCells * PITCH, 640 - 2 * PITCH) << s;
                    nCells = 0;
                    continue;
                }
                if (s[i] == '\r')
                    continue;
                ++nCells;
                if (IsDBCSLeadByteEx(932, static_cast<BYTE>(s[i]))) {
                    ++i;
                    continue;
                }
                if (s[i] != '#' || (s[i + 1] != 'P' && s[i + 1] != 'p') || !std::isdigit(uint8_t(s[i + 2])))
                    continue;
                int n = 0;
                for (i += 2; i < s.size() && std::isdigit(uint8_t(s[i])); ++i)
                    n = n * 10 + (s[i] - '0');
                if (i < s.size() && s[i] == '.')
                    ++i;
                --i;
                ++nSymbols;
                const int nColumns = symbols.nWidth / PITCH;
                const int x0 = (n % nColumns) * PITCH, y0 = (n / nColumns) * PITCH;
                ASSERT_LE(y0 + PITCH, symbols.nHeight) << n;
                int nInk = 0, nLeft = PITCH, nRight = -1, nTop = PITCH, nBottom = -1;
                for (int y = 0; y < PITCH; ++y)
                    for (int x = 0; x < PITCH; ++x)
                        if (PixelAt(symbols, x0 + x, y0 + y)) {
                            ++nInk;
                            nLeft = std::min(nLeft, x), nRight = std::max(nRight, x);
                            nTop = std::min(nTop, y), nBottom = std::max(nBottom, y);
                        }
                EXPECT_GE(nRight - nLeft + 1, PITCH / 2) << "symbol " << n;
                EXPECT_GE(nBottom - nTop + 1, PITCH / 2) << "symbol " << n;
                EXPECT_GE(nInk, PITCH * PITCH / 5) << "symbol " << n;
            }
        }
    EXPECT_TRUE(bTurnEnd);
    EXPECT_GE(nSymbols, 2);
}

}  // namespace

}  // namespace projectgen_test
