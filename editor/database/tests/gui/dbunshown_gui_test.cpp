// Window tests of what the database pages and their dialogs store when the author leaves a value alone that its control cannot show: every page and dialog gives back the bytes it was opened on.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include <map>
#include <tuple>

#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbSkillPage.h"
#include "model/Database.h"
#include "model/Media.h"
#include "model/Project.h"
#include "model/tests/KeptProjectState.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_battleai.h"
#include "resources/generated/ids_db_bgm.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_effectanim.h"
#include "resources/generated/ids_db_enemy.h"
#include "resources/generated/ids_db_friend.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_orgslot.h"
#include "resources/generated/ids_db_picture.h"
#include "resources/generated/ids_db_ptval.h"
#include "resources/generated/ids_db_skill.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_sound.h"
#include "resources/generated/ids_db_system4.h"
#include "resources/generated/ids_db_worldchip.h"
#include "test_support/FileTree.h"
#include "tools/projectgen/ProjectGen.h"

namespace dbunshown_gui_test {

using namespace dbunit_test;

namespace {

// Sheet pages by tab.
enum
{
    PAGE_CLASS = 0,
    PAGE_FRIEND = 1,
    PAGE_ENEMY = 2,
    PAGE_SKILLLIST = 3,
    PAGE_SKILLTYPE = 4,
    PAGE_LAND = 5,
    PAGE_PTVAL = 6,
    PAGE_CHARAANIM = 7,
    PAGE_EFFECTANIM = 8,
    PAGE_PICTURE = 9,
    PAGE_BACK = 10,
    PAGE_SOUND = 11,
    PAGE_BGM = 12,
    PAGE_HELP = 13,
    PAGE_WORLDCHIP = 14,
    PAGE_SYSTEM1 = 15,
    PAGE_SYSTEM2 = 16,
    PAGE_SYSTEM3 = 17,
    PAGE_SYSTEM4 = 18,
    PAGE_SYSTEM5 = 19,
    PAGE_SYSTEM6 = 20,
    PAGE_SYSTEM7 = 21,
    PAGE_SYSTEM8 = 22,
    PAGE_SYSTEM9 = 23,
    PAGE_SYSTEM10 = 24,
    PAGE_COUNT = 25,
};

// Texts longer than any box of the pages shows: a name box cuts them.
const char* const LONG_NAME = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
const std::string LONG_PATH = "image\\" + std::string(300, 'p') + ".png";
const char* const TYPED_NAME = "NEW";

// Every table the sheet writes, copied.
typedef std::tuple<cDatabase, VECTOR_CLASS<cClass>, VECTOR_CLASS<cFriend>, VECTOR_CLASS<cEnemy>, VECTOR_CLASS<cLand>,
                   VECTOR_CLASS<cSkillList>, cSystem, cWorldMap>
    DB_TABLES;
// The tables themselves: copies are taken from them and put back through them.
auto ProjectTables()
{
    return std::tie(Database, ClassTable, FriendTable, EnemyTable, LandTable, SkillListTable, System, WorldMap);
}

class DbUnshownTest;
typedef void (*TABLES_STEP)(DB_TABLES& t);
typedef void (*AUTHOR_STEP)(DbUnshownTest& t);

// One page or dialog: the values put into the tables, how the dialog is
// opened from its page (none for the page itself), the author's edit of one
// other field and that field in the tables, and the changes a rule of the
// record makes whatever the author does.
struct UNSHOWN_CASE
{
    const char* szName;
    int nPage;
    void (*pfnSetup)();
    AUTHOR_STEP pfnOpen;
    AUTHOR_STEP pfnEdit;
    TABLES_STEP pfnEdited;
    TABLES_STEP pfnRule;
};

void PrintTo(const UNSHOWN_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

// Every file of data\database, by name.
std::map<std::string, std::string> DatabaseFiles()
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA("data\\database\\*.dat", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return files;
    do {
        files[fd.cFileName] = Get(std::string("data\\database\\") + fd.cFileName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return files;
}

// Records that carry their own number hold their place, as every commit
// gives it them.
template <class T>
void NumberTable(VECTOR_CLASS<T>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i].m_nNo = static_cast<int32_t>(i);
}
void NumberRecords()
{
    NumberTable(ClassTable);
    NumberTable(FriendTable);
    NumberTable(EnemyTable);
    NumberTable(LandTable);
    NumberTable(SkillListTable);
    for (cSkillList& list : SkillListTable)
        NumberTable(list.m_vecSkill);
    NumberTable(WorldMap.m_vecWorldChip);
}

// Where two files part: "byte N of SIZE (expected SIZE)".
std::string FirstDifference(const std::string& strGot, const std::string& strExpected)
{
    size_t i = 0;
    while (i < strGot.size() && i < strExpected.size() && strGot[i] == strExpected[i])
        ++i;
    return "differs from byte " + std::to_string(i) + " of " + std::to_string(strGot.size()) + " (expected " +
           std::to_string(strExpected.size()) + ")";
}

void WriteDatabaseFiles()
{
    PROP_DATABASE sheet(1, nullptr, nullptr, nullptr);
    ASSERT_EQ(sheet.SaveAll(), 1);
}

class DbUnshownTest : public DbUnitWindowTest, public ::testing::WithParamInterface<UNSHOWN_CASE>
{
public:
    // The case's tables, then the sheet on its page.
    void OpenCase(const UNSHOWN_CASE& c)
    {
        c.pfnSetup();
        NumberRecords();
        Open(c.nPage);
        m_Before = ProjectTables();
    }
    // The database files as Apply wrote them against the tables the sheet
    // opened on, after the rules of the record and the author's edit.
    void ExpectFiles(TABLES_STEP pfnRule, TABLES_STEP pfnEdited)
    {
        const std::map<std::string, std::string> files = DatabaseFiles();
        DB_TABLES expected = m_Before;
        if (pfnRule)
            pfnRule(expected);
        if (pfnEdited)
            pfnEdited(expected);
        ProjectTables() = expected;
        WriteDatabaseFiles();
        const std::map<std::string, std::string> expectedFiles = DatabaseFiles();
        ASSERT_EQ(files.size(), expectedFiles.size());
        for (const auto& file : expectedFiles)
            EXPECT_TRUE(files.at(file.first) == file.second)
                << file.first << " " << FirstDifference(files.at(file.first), file.second);
    }

    // A record dialog of the page opened on its list's current row: each
    // step ends one dialog (nested dialogs take the next steps).
    void RunDialog(int nButton, std::initializer_list<std::function<void(HWND)>> steps)
    {
        for (const auto& step : steps)
            g_DialogSteps.push_back(step);
        Command(nButton, BN_CLICKED);
        EXPECT_TRUE(g_DialogSteps.empty()) << "a dialog did not open";
        g_DialogSteps.clear();
    }
    void Type(int nId, const char* szText) { TypeText(nId, szText); }
    void Tick(int nId, int bOn) { Check(nId, bOn); }
    // Ticked or unticked, then back as it was.
    void TickAndBack(int nId, int bOn)
    {
        Tick(nId, bOn);
        Tick(nId, !bOn);
    }

    // The skill sheet of the first skill list; bEdit types a skill name before OK.
    void RunSkillSheet(bool bEdit)
    {
        RunSkillSheetWith([bEdit](HWND hPage) {
            if (bEdit)
                SetDlgItemTextA(hPage, IDC_DBSKILL_NAME, TYPED_NAME);
        });
    }
    // The skill sheet of the first skill list on its first skill: the step
    // on the skill page, then OK.
    void RunSkillSheetWith(const std::function<void(HWND)>& fnStep)
    {
        Command(IDC_DBSKILLLIST_SKILLS, BN_CLICKED);
        ASSERT_NE(lpDbSkillListPage->m_lpSkillSheet, nullptr);
        ASSERT_NE(lpDbSkillPage, nullptr);
        HWND hSkillSheet = lpDbSkillListPage->m_lpSkillSheet->GetSheetWindow();
        fnStep(lpDbSkillPage->m_hWnd);
        Pump();
        SendMessageA(hSkillSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        Pump();
    }
    // Every system page but the first (shown already), one after the other.
    void ShowSystemPages()
    {
        for (int nPage = PAGE_SYSTEM1 + 1; nPage <= PAGE_SYSTEM9; ++nPage) {
            SendMessageA(m_hSheet, PSM_SETCURSEL, nPage, 0);
            Pump();
        }
    }
    void ApplySheet()
    {
        SendMessageA(m_hSheet, PSM_APPLY, 0, 0);
        Pump();
    }

    // The author's edit on the opened page, then Apply.
    void RunEditCase(const UNSHOWN_CASE& c)
    {
        OpenCase(c);
        c.pfnEdit(*this);
        ApplySheet();
        ExpectFiles(c.pfnRule, c.pfnEdited);
    }

    DB_TABLES m_Before;  // the tables as the sheet opened on them
};

// Opens a nested dialog from the one a step is given, then ends that one with OK.
std::function<void(HWND)> OpenThenOk(int nButton)
{
    return [nButton](HWND hDlg) {
        SendCommand(hDlg, nButton, BN_CLICKED);
        PressOk(hDlg);
    };
}

// ---------------------------------------------------------------------------
// The values of each case
// ---------------------------------------------------------------------------

void SetupClass()
{
    cClass& c = ClassTable[1];
    c.m_nGraphic = 200;     // 1 to 159
    c.m_nScale = 0;         // 1 to 900
    c.m_nMove = 9;          // 0 to 8
    c.m_nExpRate = 1000;    // 0 to 999
    c.m_anInitParam[0] = -5;
    c.m_anFinalParam[8] = 1000000;
    c.m_szName = LONG_NAME;
    c.m_bFly = 2;
    c.m_nAttackSkillList = 7;  // past the two skill lists
    c.m_nAttackSkill = 60;     // past the skills
    c.m_sHue = 400;            // 0 to 359
    c.m_sSaturation = -300;    // -255 to 255
    c.m_sBrightness = 300;
    c.m_vecSense.At(0).At(0) = 150;  // 0 to 99
    c.m_vecOrgSlot.At(0).m_bOwnSlot = 2;
    cSlot& slot = c.m_vecOrgSlot.At(0).m_vecSlot.At(0);
    slot.m_bAnyCateg = 2;
    slot.m_bShowAllSymbol = 2;
    slot.m_nEmptySymbol = 999;  // past the symbol cells
}

void SetupFriend()
{
    cFriend& f = FriendTable[1];
    f.m_nClass = 0;        // the combo lists classes from 1
    f.m_nLevel = 0;        // 1 to 99
    f.m_nGrowthTime = 20;  // -10 to 10
    f.m_anInitParam[3] = -1;
    f.m_anFinalParam[4] = 2000000;
    f.m_szName = LONG_NAME;
    f.m_bRandomName = 2;
    f.m_bRegistered = 3;
    f.m_bRandomSkill = 2;
    f.m_nRandomNameSet = 9;  // past the two name lists
    cLearnSkill learn;
    learn.m_nLevel = 120;  // 1 to 99
    learn.m_nSkillList = 0;
    learn.m_nSkill = 0;    // the combo lists skills from 1
    f.m_vecLearnSkill.assign(1, learn);
}

void SetupEnemy()
{
    cEnemy& e = EnemyTable[1];
    e.m_nClass = 0;
    e.m_nLevel = 0;
    e.m_nGrowthTime = -20;
    e.m_nFixedExp = 20000;   // 0 to 9999
    e.m_nMoney = 2000000;    // 0 to 999999
    e.m_szName = LONG_NAME;
    e.m_szText = "1\r\n2\r\n3\r\n4\r\n5\r\n6";  // four lines
    e.m_bFixedExp = 2;
    e.m_nMoneyVal = 0;       // the combo lists party variables from 1
    e.m_nTraining = 7;       // past the labels
    cBattleAI ai;
    ai.m_nPriorityLevel = 20;   // 1 to 9
    ai.m_nPriorityValue = 500;  // 0 to 100
    ai.m_nAction = 9;           // past the labels
    ai.m_nSkillList = 7;
    ai.m_nSkill = 50;
    ai.m_bIgnoreForMoveAI = 2;
    cBattleAICond cond;
    cond.m_nSubject = 9;
    cond.m_nParam = 99;
    cond.m_nOperator = 12;
    cond.m_nValue = 2000000;  // 0 to 999999
    cond.m_bPercent = 2;
    ai.m_vecCond.assign(1, cond);
    e.m_vecBattleAI.assign(1, ai);
}

void SetupSkillList()
{
    cSkillList& l = SkillListTable[0];
    l.m_nReserveNum = 0;  // 1 to 999
    l.m_szName = LONG_NAME;
    l.m_szWord = LONG_NAME;
    l.m_vecOrgCmd.At(0).m_szText = LONG_NAME;
    l.m_vecOrgCmd.At(1).m_bEnable = 2;
    l.m_bShowSP = 2;
    l.m_nSlotType = 5;   // past the labels
    l.m_nTradeVal = 0;   // the combo lists party variables from 1
    l.m_vecScene.At(0) = 2;
    cCateg& categ = l.m_vecCateg.At(0);
    categ.m_nSymbol = 999;
    categ.m_szName = "ABCD";  // one character fits
    categ.m_dRate = 1.25;     // one decimal shows
    cSlot slot;
    slot.m_bAnyCateg = 3;
    slot.m_bShowAllSymbol = 2;
    slot.m_nEmptySymbol = 999;
    l.m_vecSlot.assign(1, slot);
}

// A skill of kind 3 whose fields the kind's rules leave alone.
void SetupSkill()
{
    SetupSkillList();
    cSkill& s = SkillListTable[0].m_vecSkill.At(1);
    s.m_nPrice = 2000000;
    s.m_nStockMax = 0;      // 1 to 99
    s.m_nSP = 1000;
    s.m_nUseLimit = 100;
    s.m_nNeedSense = 100;
    s.m_nLearnRate = 101;
    s.m_nLearnLvMax = -1;
    s.m_nRankMin = 1000;
    s.m_nRarity = 101;
    s.m_nElemValue = 1000;
    s.m_nHitRate = 1000;
    s.m_nEffectValue = 2000000;
    s.m_nDamageRate = 1000;
    s.m_nSpecialValue = -1;
    s.m_nEffectGraphic = 0;  // 1 to 127
    s.m_nScale = 0;          // 1 to 900
    s.m_anSubEffectA[0] = 2000000;
    s.m_anSubEffectB[8] = -2000000;
    s.m_dLearnRateSense = 150.0;  // 0 to 100
    s.m_dLearnLvSense = 0.25;     // one decimal shows
    s.m_dSortNo = 1000.0;         // 0 to 999.99
    s.m_sHue = -1;                // 0 to 359
    s.m_sSaturation = 256;
    s.m_sBrightness = -256;
    s.m_nResourceType = 5;
    s.m_nKind = 3;
    s.m_nTarget = 0;  // the kind's target
    s.m_nWeaponKind = 7;
    s.m_nSpecialEffect = 5;
    s.m_nCharaAnim = 0;   // the combos list patterns from 1
    s.m_nEffectAnim = 0;
    s.m_nSound = 99;
    s.m_szName = LONG_NAME;
    s.m_szText = std::string(60, 'x');
    s.m_bNotUsed = 2;
    s.m_bBattleSkill = 3;
    s.m_bSortNoOn = 2;
    s.m_bNoParamEffect = 2;
    // The kind's rules clear these marks: they hold 0 already.
    s.m_bWeaponCompati = 0;
    s.m_bMapSkill = 0;
    s.m_bMapStock = 0;
    s.m_bSubAPercent = 0;
}

void SetupSkillType()
{
    Database.m_vecCompatiType.resize(3);
    cCompatiType& t = Database.m_vecCompatiType[1];
    t.m_szName = LONG_NAME;
    cInfl infl;
    infl.m_nTargetType = 0;  // the combo lists types from 1
    infl.m_nAspect = 9;
    infl.m_nOperator = 9;
    infl.m_nValue = 2000000;  // -999999 to 999999
    t.m_vecInfl.assign(1, infl);
}

void SetupLand()
{
    cLand& l = LandTable[0];
    l.m_nMoveCost = 10;   // 1 to 9
    l.m_nGraphic = 999;   // past the map chips
    l.m_anParam[0] = 2000000;
    l.m_nSpecialValue = -1;
    l.m_szName = LONG_NAME;
    l.m_szText = std::string(40, 't');
    l.m_bNoMove = 2;
    l.m_bTraining = 3;
    l.m_nBack = 0;       // the combo lists backgrounds from 1
    l.m_nSpecial = 5;
}

void SetupPtVal()
{
    Database.m_vecPtVal.resize(3);
    cPtVal& p = Database.m_vecPtVal[1];
    p.m_nMin = -2000000;
    p.m_nMax = 2000000;
    p.m_szName = LONG_NAME;
    p.m_szUnit = "ABC";
    p.m_bShowStatus = 2;
    p.m_nGValNo = 0;  // the combo lists variables from 1
}

template <class TPat>
void SetupAnim(VECTOR_CLASS<TPat>& table)
{
    table.resize(3);
    TPat& pat = table[1];
    pat.m_szName = LONG_NAME;
    pat.m_nPreviewImage = 0;  // the box shows 1 to its maximum
    auto& frame = pat.m_vecAnim.At(0);
    frame.m_nFrame = 700;   // 0 to 640
    frame.m_nTime = 1000;   // 0 to 999
    frame.m_nMoveX = 700;   // -640 to 640
    frame.m_nMoveY = -500;  // -480 to 480
    frame.m_bInstantMove = 2;
}
void SetupCharaAnim()
{
    SetupAnim(Database.m_vecCharaAnim);
    Database.m_vecCharaAnim[1].m_vecAnim.At(0).m_bEffectStart = 2;
}
void SetupEffectAnim()
{
    SetupAnim(Database.m_vecEffectAnim);
}

template <class T>
void SetupFile(VECTOR_CLASS<T>& table)
{
    table.resize(3);
    table[1].m_szName = LONG_NAME;
    table[1].m_bNameFromFile = 0;
    table[1].m_szPath = LONG_PATH;
}
void SetupPicture()
{
    SetupFile(Database.m_vecPicture);
}
// The name follows the file's name while its mark is set: the page gives
// the record the file's name as it opens, and keeps the rest.
void SetupSound()
{
    Database.m_vecSound.resize(3);
    Database.m_vecSound[1].m_szName = "鐘の音";
    Database.m_vecSound[1].m_bNameFromFile = 2;
    Database.m_vecSound[1].m_szPath = "wave\\Bell.wav";
}
void SetupBgm()
{
    SetupFile(Database.m_vecBgm);
    Database.m_vecBgm[1].m_nVolume = 150;  // 0 to 100
}

void SetupBack()
{
    Database.m_vecBack.resize(3);
    cEdBack& b = Database.m_vecBack[1];
    b.m_szName = LONG_NAME;
    b.m_nDrawType = 5;        // past the labels
    b.m_nChipWidth = 1000;    // 1 to 640
    b.m_nChipHeight = 0;
    b.m_szPath = LONG_PATH;
    b.m_dScrollX = 70.0;      // -64 to 64
    b.m_dScrollY = 1.25;      // one decimal shows
}

void SetupHelp()
{
    Database.m_vecHelp.resize(2);
    cEdHelp& h = Database.m_vecHelp[0];
    h.m_szParent = LONG_NAME;
    h.m_szHeading = LONG_NAME;
    // More than the 4195 bytes an edit's text is read with.
    cEdHelpText text;
    for (int i = 0; i < 150; ++i)
        text.m_szText += std::string(30, static_cast<char>('a' + i % 26)) + "\r\n";
    h.m_vecText.assign(1, text);
}

void SetupWorldChip()
{
    WorldMap.m_vecWorldChip.resize(2);
    cWorldChip& chip = WorldMap.m_vecWorldChip[0];
    chip.m_nGraphic = 5000;
    chip.m_szName = LONG_NAME;
    chip.m_bNoMove = 2;
}

// The system record with values of every kind that pages 15 to 23 cannot
// show. The Part's rules for these pages: a number is stored clamped into
// its box's range, and a party-variable combo that shows nothing stores 0;
// everything else keeps its value.
void SetupSystem()
{
    cSystem& s = System;
    Database.m_vecPtVal.resize(3);
    // The defaults that lie outside their boxes' ranges, inside them.
    s.m_nSenseUnit = 3;
    s.m_nRandomChangeAmount = 4;
    s.m_nRandomChangeCount = 5;
    s.m_szGameName = LONG_NAME;
    s.m_bGrowthScoutCapped = 2;
    s.m_nGrowthUnit = 0;         // 1 to 9999
    s.m_nScoutPowerValue = 9;    // party variables 1 and 2 only
    s.m_bActAgainOnDefeat = 2;
    s.m_nExpBase = 5000;         // 0 to 1000
    s.m_nMoneyValue = 9;
    s.m_nBattleMode = 7;
    s.m_bShowActOrder = 2;
    s.m_nBattleTime = 500;       // 0 to 100
    s.m_nExpFactorValue = 9;
    s.m_nFont = 200;
    s.m_bEvenSpacing = 2;
    s.m_vecSe.At(0) = LONG_PATH;
    s.m_vecBgm.At(0) = 99;
    s.m_BgmKeep.At(0) = 2;
    s.m_nReadyBack = 0;
    s.m_vecElem.resize(3);
    s.m_vecElem.At(1).m_szName = "火水土";  // one character fits
    s.m_vecParamInfo.At(0).m_szName = LONG_NAME;
    s.m_vecParamInfo.At(0).m_bShow = 2;
    s.m_vecParamInfo.At(1).m_nMax = 0;  // 1 to 999999
    s.m_nWindowHue = 400;               // 0 to 359
    s.m_ReadyCmd.At(0).m_bEnable = 2;
    s.m_ReadyCmd.At(0).m_szText = LONG_NAME;
    s.m_TrainingCmd.At(0).m_bEnable = 3;
    s.m_TrainingCmd.At(0).m_szText = LONG_NAME;
    s.m_MapCmd.At(0).m_bEnable = 2;
    s.m_vecWord.At(41) = LONG_NAME;
    s.m_UnitCmd.At(0).m_szText = LONG_NAME;
    s.m_vecIni.At(0).m_szKey = std::string(80, 'k');
    s.m_vecIni.At(1).m_nKind = 0;
    s.m_vecIni.At(1).m_nValue = 150;  // 0 to 99
}
void SystemRules(cSystem& s)
{
    s.m_nGrowthUnit = 1;
    s.m_nScoutPowerValue = 0;
    s.m_nExpBase = 1000;
    s.m_nMoneyValue = 0;
    s.m_nBattleTime = 100;
    s.m_nExpFactorValue = 0;
    s.m_vecParamInfo.At(1).m_nMax = 1;
    s.m_nWindowHue = 359;
    s.m_vecIni.At(1).m_nValue = 99;
}

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

const UNSHOWN_CASE CASES[] = {
    {"ClassPage", PAGE_CLASS, &SetupClass, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBCLASS_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<VECTOR_CLASS<cClass>>(t)[1].m_szName = TYPED_NAME; }, nullptr},
    {"SenseDialog", PAGE_CLASS, &SetupClass, [](DbUnshownTest& t) { t.RunDialog(IDC_DBCLASS_SENSE_EDIT, {&PressOk}); },
     nullptr, nullptr, nullptr},
    {"OrgSlotDialog", PAGE_CLASS, &SetupClass,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBCLASS_SLOT_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"SlotDialogOfAClass", PAGE_CLASS, &SetupClass,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBCLASS_SLOT_EDIT, {OpenThenOk(IDC_ORGSLOT_EDIT), &PressOk}); }, nullptr,
     nullptr, nullptr},
    {"FriendPage", PAGE_FRIEND, &SetupFriend, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBUNIT_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<VECTOR_CLASS<cFriend>>(t)[1].m_szName = TYPED_NAME; }, nullptr},
    {"LearnSkillDialog", PAGE_FRIEND, &SetupFriend,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBFRIEND_LEARN_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"EnemyPage", PAGE_ENEMY, &SetupEnemy, nullptr, [](DbUnshownTest& t) { t.Type(IDC_DBUNIT_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<VECTOR_CLASS<cEnemy>>(t)[1].m_szName = TYPED_NAME; }, nullptr},
    {"BattleAIDialog", PAGE_ENEMY, &SetupEnemy,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBENEMY_AI_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"BattleAIConditionDialog", PAGE_ENEMY, &SetupEnemy,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBENEMY_AI_EDIT, {OpenThenOk(IDC_BATTLEAI_COND_EDIT), &PressOk}); },
     nullptr, nullptr, nullptr},
    {"SkillListPage", PAGE_SKILLLIST, &SetupSkillList, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBSKILLLIST_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<VECTOR_CLASS<cSkillList>>(t)[0].m_szName = TYPED_NAME; }, nullptr},
    {"CategoryDialog", PAGE_SKILLLIST, &SetupSkillList,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBSKILLLIST_CATEG_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"SlotDialogOfASkillList", PAGE_SKILLLIST, &SetupSkillList,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBSKILLLIST_SLOT_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"SkillSheet", PAGE_SKILLLIST, &SetupSkill, [](DbUnshownTest& t) { t.RunSkillSheet(false); },
     [](DbUnshownTest& t) { t.RunSkillSheet(true); },
     [](DB_TABLES& t) { std::get<VECTOR_CLASS<cSkillList>>(t)[0].m_vecSkill.At(1).m_szName = TYPED_NAME; }, nullptr},
    {"CompatibilityTypePage", PAGE_SKILLTYPE, &SetupSkillType, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBSKILLTYPE_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecCompatiType[1].m_szName = TYPED_NAME; }, nullptr},
    {"InfluenceDialog", PAGE_SKILLTYPE, &SetupSkillType,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBSKILLTYPE_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"TerrainPage", PAGE_LAND, &SetupLand, nullptr, [](DbUnshownTest& t) { t.Type(IDC_DBLAND_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<VECTOR_CLASS<cLand>>(t)[0].m_szName = TYPED_NAME; }, nullptr},
    {"PartyVariablePage", PAGE_PTVAL, &SetupPtVal, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBPTVAL_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecPtVal[1].m_szName = TYPED_NAME; }, nullptr},
    // The animation pages' rule: the first value change stores the preview
    // box's value, and a stored 0 shows as its minimum, 1.
    {"CharacterAnimationPage", PAGE_CHARAANIM, &SetupCharaAnim, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBANIM_NAME, TYPED_NAME); },
     [](DB_TABLES& t) {
         std::get<cDatabase>(t).m_vecCharaAnim[1].m_szName = TYPED_NAME;
         std::get<cDatabase>(t).m_vecCharaAnim[1].m_nPreviewImage = 1;
     },
     nullptr},
    {"CharacterAnimationFrameDialog", PAGE_CHARAANIM, &SetupCharaAnim,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBANIM_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"EffectAnimationPage", PAGE_EFFECTANIM, &SetupEffectAnim, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBANIM_NAME, TYPED_NAME); },
     [](DB_TABLES& t) {
         std::get<cDatabase>(t).m_vecEffectAnim[1].m_szName = TYPED_NAME;
         std::get<cDatabase>(t).m_vecEffectAnim[1].m_nPreviewImage = 1;
     },
     nullptr},
    {"EffectAnimationFrameDialog", PAGE_EFFECTANIM, &SetupEffectAnim,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBANIM_EDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
    {"PicturePage", PAGE_PICTURE, &SetupPicture, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBPICTURE_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecPicture[1].m_szName = TYPED_NAME; }, nullptr},
    {"BackgroundPage", PAGE_BACK, &SetupBack, nullptr, [](DbUnshownTest& t) { t.Type(IDC_DBBACK_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecBack[1].m_szName = TYPED_NAME; }, nullptr},
    {"SoundPage", PAGE_SOUND, &SetupSound, nullptr, nullptr, nullptr,
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecSound[1].m_szName = "Bell"; }},
    {"MusicPage", PAGE_BGM, &SetupBgm, nullptr, [](DbUnshownTest& t) { t.Type(IDC_DBBGM_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecBgm[1].m_szName = TYPED_NAME; }, nullptr},
    {"HelpPage", PAGE_HELP, &SetupHelp, nullptr, [](DbUnshownTest& t) { t.Type(IDC_DBHELP_HEADING, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cDatabase>(t).m_vecHelp[0].m_szHeading = TYPED_NAME; }, nullptr},
    {"HelpTextDialog", PAGE_HELP, &SetupHelp, [](DbUnshownTest& t) { t.RunDialog(IDC_DBHELP_EDIT, {&PressOk}); },
     nullptr, nullptr, nullptr},
    {"WorldChipPage", PAGE_WORLDCHIP, &SetupWorldChip, nullptr,
     [](DbUnshownTest& t) { t.Type(IDC_DBWORLDCHIP_NAME, TYPED_NAME); },
     [](DB_TABLES& t) { std::get<cWorldMap>(t).m_vecWorldChip[0].m_szName = TYPED_NAME; }, nullptr},
    {"SystemPages", PAGE_SYSTEM1, &SetupSystem, [](DbUnshownTest& t) { t.ShowSystemPages(); }, nullptr, nullptr,
     [](DB_TABLES& t) { SystemRules(std::get<cSystem>(t)); }},
    {"AttributeDialog", PAGE_SYSTEM4, &SetupSystem,
     [](DbUnshownTest& t) { t.RunDialog(IDC_DBSYS4_ELEMEDIT, {&PressOk}); }, nullptr, nullptr, nullptr},
};

// ---------------------------------------------------------------------------
// A control that the author's change brings into use (disabled before,
// enabled by the page's rules now) stands for what it shows: Apply writes the
// number the box shows, held to its range. Taken out of use again by a later
// change, it keeps its value as an untouched one does.
// ---------------------------------------------------------------------------

cSkill& FirstSkill(DB_TABLES& t)
{
    return std::get<VECTOR_CLASS<cSkillList>>(t)[0].m_vecSkill.At(1);
}
// An attack (kind 0, aimed at an opponent) on SP, whose marks the kinds
// clear hold 0 already.
cSkill& SetupAttackSkill()
{
    cSkill& s = SkillListTable[0].m_vecSkill.At(1);
    s.m_nKind = 0;
    s.m_nTarget = 1;
    s.m_nResourceType = 0;
    s.m_bMapSkill = 0;
    s.m_bMapStock = 0;
    s.m_bSubAPercent = 0;
    return s;
}

const UNSHOWN_CASE BROUGHT_INTO_USE_CASES[] = {
    // Use limit 500 behind SP: the limited resource shows 99 (0 to 99).
    {"SkillUseLimit", PAGE_SKILLLIST, [] { SetupAttackSkill().m_nUseLimit = 500; }, nullptr,
     [](DbUnshownTest& t) { t.RunSkillSheetWith([](HWND h) { PickCombo(h, IDC_DBSKILL_RESOURCE, 1); }); },
     [](DB_TABLES& t) {
         FirstSkill(t).m_nResourceType = 1;
         FirstSkill(t).m_nUseLimit = 99;
     },
     nullptr},
    // SP cost 5000 behind the limited resource: SP shows 999 (0 to 999).
    {"SkillSpCost", PAGE_SKILLLIST,
     [] {
         cSkill& s = SetupAttackSkill();
         s.m_nResourceType = 1;
         s.m_nSP = 5000;
     },
     nullptr, [](DbUnshownTest& t) { t.RunSkillSheetWith([](HWND h) { PickCombo(h, IDC_DBSKILL_RESOURCE, 0); }); },
     [](DB_TABLES& t) {
         FirstSkill(t).m_nResourceType = 0;
         FirstSkill(t).m_nSP = 999;
     },
     nullptr},
    // Effect value 2000000 behind kind 5: an attack shows 999999 and aims at an opponent.
    {"SkillEffectValue", PAGE_SKILLLIST,
     [] {
         cSkill& s = SetupAttackSkill();
         s.m_nKind = 5;
         s.m_nTarget = 0;
         s.m_nEffectValue = 2000000;
     },
     nullptr, [](DbUnshownTest& t) { t.RunSkillSheetWith([](HWND h) { PickCombo(h, IDC_DBSKILL_KIND, 0); }); },
     [](DB_TABLES& t) {
         FirstSkill(t).m_nKind = 0;
         FirstSkill(t).m_nTarget = 1;
         FirstSkill(t).m_nEffectValue = 999999;
     },
     nullptr},
    // Reserve count 0 behind an unticked reserve: ticking it shows 1 (1 to 999).
    {"SkillListReserveCount", PAGE_SKILLLIST,
     [] {
         SkillListTable[0].m_bReserve = 0;
         SkillListTable[0].m_nReserveNum = 0;
     },
     nullptr, [](DbUnshownTest& t) { t.Tick(IDC_DBSKILLLIST_RESERVE, 1); },
     [](DB_TABLES& t) {
         std::get<VECTOR_CLASS<cSkillList>>(t)[0].m_bReserve = 1;
         std::get<VECTOR_CLASS<cSkillList>>(t)[0].m_nReserveNum = 1;
     },
     nullptr},
    // Fixed experience 20000 behind an unticked mark: ticking it shows 9999 (0 to 9999).
    {"EnemyFixedExperience", PAGE_ENEMY,
     [] {
         EnemyTable[1].m_bFixedExp = 0;
         EnemyTable[1].m_nFixedExp = 20000;
     },
     nullptr, [](DbUnshownTest& t) { t.Tick(IDC_DBENEMY_FIXEXP, 1); },
     [](DB_TABLES& t) {
         std::get<VECTOR_CLASS<cEnemy>>(t)[1].m_bFixedExp = 1;
         std::get<VECTOR_CLASS<cEnemy>>(t)[1].m_nFixedExp = 9999;
     },
     nullptr},
    // Growth time 20 behind random growth: unticking it shows 10 (-10 to 10).
    {"FriendGrowthTime", PAGE_FRIEND,
     [] {
         FriendTable[1].m_bRandomGrowth = 1;
         FriendTable[1].m_nGrowthTime = 20;
     },
     nullptr, [](DbUnshownTest& t) { t.Tick(IDC_DBUNIT_RANDOMGROWTH, 0); },
     [](DB_TABLES& t) {
         std::get<VECTOR_CLASS<cFriend>>(t)[1].m_bRandomGrowth = 0;
         std::get<VECTOR_CLASS<cFriend>>(t)[1].m_nGrowthTime = 10;
     },
     nullptr},
    // Use limit 500 behind SP: the resource switched to limited and back
    // leaves the box out of use again, and the skill as it was.
    {"SkillUseLimitLimitedAndBack", PAGE_SKILLLIST, [] { SetupAttackSkill().m_nUseLimit = 500; }, nullptr,
     [](DbUnshownTest& t) {
         t.RunSkillSheetWith([](HWND h) {
             PickCombo(h, IDC_DBSKILL_RESOURCE, 1);
             PickCombo(h, IDC_DBSKILL_RESOURCE, 0);
         });
     },
     nullptr, nullptr},
    // Fixed experience 20000 behind an unticked mark: ticked and unticked again.
    {"EnemyFixedExperienceOnAndOff", PAGE_ENEMY,
     [] {
         EnemyTable[1].m_bFixedExp = 0;
         EnemyTable[1].m_nFixedExp = 20000;
     },
     nullptr, [](DbUnshownTest& t) { t.TickAndBack(IDC_DBENEMY_FIXEXP, 1); }, nullptr, nullptr},
    // Growth time 50 behind random growth: unticked and ticked again.
    {"FriendGrowthTimeOffAndOn", PAGE_FRIEND,
     [] {
         FriendTable[1].m_bRandomGrowth = 1;
         FriendTable[1].m_nGrowthTime = 50;
     },
     nullptr, [](DbUnshownTest& t) { t.TickAndBack(IDC_DBUNIT_RANDOMGROWTH, 0); }, nullptr, nullptr},
};

std::vector<UNSHOWN_CASE> EditCases()
{
    std::vector<UNSHOWN_CASE> v;
    for (const UNSHOWN_CASE& c : CASES) {
        if (c.pfnEdit)
            v.push_back(c);
    }
    return v;
}

// The sheet is opened on the case's page (for a dialog, the dialog is opened
// from it and closed with OK at once), then Apply: the database files hold
// the bytes they were opened on, but for what a rule of the record changes.
TEST_P(DbUnshownTest, ApplyWithNothingTouchedGivesBackEveryByte)
{
    const UNSHOWN_CASE& c = GetParam();
    OpenCase(c);
    if (c.pfnOpen)
        c.pfnOpen(*this);
    ApplySheet();
    ExpectFiles(c.pfnRule, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUnshownTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<UNSHOWN_CASE>& info) {
                             return std::string(info.param.szName);
                         });

class DbUnshownEditTest : public DbUnshownTest
{
};

// The author changes one field of a record: Apply writes that field and
// keeps every other value the page cannot show.
TEST_P(DbUnshownEditTest, AnEditOfOneFieldStoresThatFieldAlone)
{
    RunEditCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUnshownEditTest, ::testing::ValuesIn(EditCases()),
                         [](const ::testing::TestParamInfo<UNSHOWN_CASE>& info) {
                             return std::string(info.param.szName);
                         });

class DbBroughtIntoUseTest : public DbUnshownTest
{
};

// The author's change enables a box that holds a value past its range: Apply
// writes what the box shows, and keeps every other value. A later change
// that disables the box again leaves its value as it was.
TEST_P(DbBroughtIntoUseTest, AControlTheAuthorsChangeEnablesStoresWhatItShowsWhileItStaysInUse)
{
    RunEditCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, DbBroughtIntoUseTest, ::testing::ValuesIn(BROUGHT_INTO_USE_CASES),
                         [](const ::testing::TestParamInfo<UNSHOWN_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// The bundled sample game holds what the editor writes itself.
// ---------------------------------------------------------------------------

// A dialog a record of a page opens on each row of one of its sub-lists (0:
// on the record itself), and the one that dialog opens in turn on each row
// of its own list (0: none).
struct RECORD_DIALOG
{
    int nSubList;
    int nButton;
    int nNestedList;
    int nNested;
};
// A page of the sheet: its record list (0: the page shows one record) and
// the dialogs its records open.
struct RECORD_PAGE
{
    int nPage;
    int nList;
    std::vector<RECORD_DIALOG> vDialogs;
};

// Every page, in the sheet's order.
const RECORD_PAGE RECORD_PAGES[] = {
    {PAGE_CLASS,
     IDC_DBCLASS_LIST,
     {{IDC_DBCLASS_SENSE, IDC_DBCLASS_SENSE_EDIT, 0, 0},
      {IDC_DBCLASS_SLOT, IDC_DBCLASS_SLOT_EDIT, IDC_ORGSLOT_LIST, IDC_ORGSLOT_EDIT}}},
    {PAGE_FRIEND, IDC_DBFRIEND_LIST, {{IDC_DBFRIEND_LEARN, IDC_DBFRIEND_LEARN_EDIT, 0, 0}}},
    {PAGE_ENEMY, IDC_DBENEMY_LIST, {{IDC_DBENEMY_AI, IDC_DBENEMY_AI_EDIT, IDC_BATTLEAI_COND, IDC_BATTLEAI_COND_EDIT}}},
    {PAGE_SKILLLIST,
     IDC_DBSKILLLIST_LIST,
     {{IDC_DBSKILLLIST_CATEG, IDC_DBSKILLLIST_CATEG_EDIT, 0, 0}, {IDC_DBSKILLLIST_SLOT, IDC_DBSKILLLIST_SLOT_EDIT, 0, 0}}},
    {PAGE_SKILLTYPE, IDC_DBSKILLTYPE_LIST, {{IDC_DBSKILLTYPE_INFL, IDC_DBSKILLTYPE_EDIT, 0, 0}}},
    {PAGE_LAND, IDC_DBLAND_LIST, {}},
    {PAGE_PTVAL, IDC_DBPTVAL_LIST, {}},
    {PAGE_CHARAANIM, IDC_DBCHARAANIM_LIST, {{IDC_DBANIM_FRAMES, IDC_DBANIM_EDIT, 0, 0}}},
    {PAGE_EFFECTANIM, IDC_DBEFFECTANIM_LIST, {{IDC_DBANIM_FRAMES, IDC_DBANIM_EDIT, 0, 0}}},
    {PAGE_PICTURE, IDC_DBPICTURE_LIST, {}},
    {PAGE_BACK, IDC_DBBACK_LIST, {}},
    {PAGE_SOUND, IDC_DBSOUND_LIST, {}},
    {PAGE_BGM, IDC_DBBGM_LIST, {}},
    {PAGE_HELP, IDC_DBHELP_LIST, {{IDC_DBHELP_TEXTS, IDC_DBHELP_EDIT, 0, 0}}},
    {PAGE_WORLDCHIP, IDC_DBWORLDCHIP_LIST, {}},
    {PAGE_SYSTEM1, 0, {}},
    {PAGE_SYSTEM2, 0, {}},
    {PAGE_SYSTEM3, 0, {}},
    {PAGE_SYSTEM4, 0, {{IDC_DBSYS4_ELEMLIST, IDC_DBSYS4_ELEMEDIT, 0, 0}}},
    {PAGE_SYSTEM5, 0, {}},
    {PAGE_SYSTEM6, 0, {}},
    {PAGE_SYSTEM7, 0, {}},
    {PAGE_SYSTEM8, 0, {}},
    {PAGE_SYSTEM9, 0, {}},
    {PAGE_SYSTEM10, 0, {}},
};

// Row nRow of a list box becomes its only selected row, as a click makes it.
void SelectListRow(HWND hDlg, int nId, int nRow)
{
    HWND hList = GetDlgItem(hDlg, nId);
    if (GetWindowLongA(hList, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
        SendMessageA(hList, LB_SETSEL, FALSE, -1);
        SendMessageA(hList, LB_SETSEL, TRUE, nRow);
        SendMessageA(hList, LB_SETCARETINDEX, nRow, 0);
    } else {
        SendMessageA(hList, LB_SETCURSEL, nRow, 0);
    }
    SendCommand(hDlg, nId, LBN_SELCHANGE);
}
// The records a list shows: every one of these lists ends with its append row.
int DataRows(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, LB_GETCOUNT, 0, 0)) - 1;
}
// On each data row of the list, the button's dialog opened and closed with
// the step; whether every one opened.
bool RunOnEveryRow(HWND hDlg, int nList, int nButton, const std::function<void(HWND)>& fnStep,
                   const std::function<void()>& fnPump)
{
    bool bOpened = true;
    const int nRows = nList ? DataRows(hDlg, nList) : 1;
    for (int nRow = 0; nRow < nRows; ++nRow) {
        if (nList)
            SelectListRow(hDlg, nList, nRow);
        fnPump();
        g_DialogSteps.push_front(fnStep);
        SendCommand(hDlg, nButton, BN_CLICKED);
        fnPump();
        if (!g_DialogSteps.empty()) {
            bOpened = false;
            g_DialogSteps.clear();
        }
    }
    return bOpened;
}

class DbBundleTest : public DbUnshownTest
{
protected:
    // The bundled project written into the test's folder and loaded as the editor loads it.
    void LoadBundle()
    {
        ASSERT_TRUE(GenerateProjectHere());
        ASSERT_EQ(LoadProject(0), 1);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
    }
    // Every record of the page shown in turn; each dialog of a record on
    // every row it opens on, and the nested dialog on every row of the
    // dialog's list, each closed with OK.
    void RunRecordDialogs(const RECORD_PAGE& page)
    {
        ShowPage(page.nPage);
        const int nRecords = page.nList ? DataRows(m_hPage, page.nList) : 1;
        for (int nRecord = 0; nRecord < nRecords; ++nRecord) {
            if (page.nList) {
                SelectListRow(m_hPage, page.nList, nRecord);
                Pump();
            }
            for (const RECORD_DIALOG& d : page.vDialogs) {
                std::function<void(HWND)> fnStep = &PressOk;
                if (d.nNested)
                    fnStep = [d](HWND hDlg) {
                        EXPECT_TRUE(RunOnEveryRow(hDlg, d.nNestedList, d.nNested, &PressOk, [] {}))
                            << "a nested dialog did not open on button " << d.nNested;
                        PressOk(hDlg);
                    };
                EXPECT_TRUE(RunOnEveryRow(m_hPage, d.nSubList, d.nButton, fnStep, [this] { Pump(); }))
                    << "page " << page.nPage << " record " << nRecord << ": no dialog on button " << d.nButton;
            }
            if (page.nPage == PAGE_SKILLLIST)
                RunSkillSheetWith([](HWND hSkillPage) {
                    // Every skill of the list shown in turn.
                    const int nSkills = DataRows(hSkillPage, IDC_DBSKILL_LIST);
                    for (int nSkill = 0; nSkill < nSkills; ++nSkill)
                        SelectListRow(hSkillPage, IDC_DBSKILL_LIST, nSkill);
                });
        }
    }

    // The load fills every holder and loads the editor pictures.
    KeptProjectState m_KeptState;
};

// Every record of every page shown, every record's dialogs on every row of
// their sub-lists and every skill of every skill list closed with OK, then
// Apply: every file of the data folder keeps its bytes.
TEST_F(DbBundleTest, EveryPageAndDialogClosedUntouchedGivesEveryFileBack)
{
    ASSERT_EQ(std::size(RECORD_PAGES), static_cast<size_t>(PAGE_COUNT));
    for (int nPage = 0; nPage < PAGE_COUNT; ++nPage)
        ASSERT_EQ(RECORD_PAGES[nPage].nPage, nPage);
    LoadBundle();
    const std::map<std::string, std::string> before = ReadTree("data");
    ASSERT_FALSE(before.empty());
    OpenSheet(PAGE_CLASS);
    for (const RECORD_PAGE& page : RECORD_PAGES)
        RunRecordDialogs(page);
    ApplySheet();
    const std::map<std::string, std::string> after = ReadTree("data");
    for (const auto& [strName, strBytes] : before) {
        const auto it = after.find(strName);
        ASSERT_NE(it, after.end()) << strName;
        EXPECT_TRUE(it->second == strBytes) << strName << " " << FirstDifference(it->second, strBytes);
    }
    EXPECT_EQ(after.size(), before.size());
}

}  // namespace

}  // namespace dbunshown_gui_test
