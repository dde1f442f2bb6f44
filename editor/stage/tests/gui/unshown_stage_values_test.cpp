// OK stores only what the author changed, in every dialog of the stage editor that stores values: each opened on values its controls cannot show and confirmed at once gives its record back byte for byte, but for the fields whose record holds only values the control shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/EndCond.h"
#include "editor/stage/EnemySet.h"
#include "editor/stage/GroupPos.h"
#include "editor/stage/MoveAIEditor.h"
#include "editor/stage/MoveAITemplates.h"
#include "editor/stage/StageSettings.h"
#include "editor/stage/TestPlay.h"
#include "editor/stage/WorldEventSettings.h"
#include "editor/stage/WorldMapSettings.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/GValInfo.h"
#include "model/MoveAI.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"
#include "resources/generated/ids_endcond.h"
#include "resources/generated/ids_moveai.h"
#include "resources/generated/ids_moveai_template.h"
#include "resources/generated/ids_testplay.h"
#include "tools/projectgen/ProjectGen.h"

namespace unshown_stage_values_test {

using namespace stage_gui_test;

namespace {

// A line of 40 characters: every box of this editor cuts it.
const std::string LONG_LINE = "0123456789012345678901234567890123456789";

// The stored fields of a record, as a file holds them.
std::string Stored(cSerial& rec)
{
    cDataFile file;
    file.OpenMemoryWrite(CURRENT_DATA_VERSION, false);
    rec.Serialize(SERIAL_WRITE, nullptr, &file, CURRENT_DATA_VERSION);
    return file.MemoryBytes();
}

template <class T>
std::string StoredTable(VECTOR_CLASS<T>& vTable)
{
    std::string str;
    for (T& rec : vTable)
        str += Stored(rec);
    return str;
}

// The dialog under test; once its window is up the author's edit, if any,
// is made and OK pressed.
DLG_CLASS* g_lpRunning = nullptr;
void (*g_pfnEdit)(HWND) = nullptr;
bool g_bPressed = false;

void CALLBACK PressOkWhenUp(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_bPressed || !g_lpRunning || !g_lpRunning->m_hWnd || !IsWindowVisible(g_lpRunning->m_hWnd))
        return;
    g_bPressed = true;
    if (g_pfnEdit)
        g_pfnEdit(g_lpRunning->m_hWnd);
    PostMessageA(g_lpRunning->m_hWnd, WM_COMMAND, IDC_OK, 0);
}

// The author's clicks and picks, as the controls report them.
void Click(HWND hDlg, int nId)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
void Tick(HWND hDlg, int nId, int nState)
{
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, static_cast<WPARAM>(nState), 0);
    Click(hDlg, nId);
}
void Choose(HWND hDlg, int nId, int nItem)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// A rule that none of the editor's controls can show as it is: codes past
// every label list, checks of 2, numbers past their boxes, variable 1500 of
// a table of ten. Its destination is group 2, grown to five cells.
cMoveAI s_Rule;
void SetOddRule(cMoveAI& r)
{
    r = cMoveAI();
    r.m_nArea = 5;
    r.m_nTarget = 15;
    r.m_nAction = 7;
    r.m_nSkillList = 0;
    r.m_nSkill = 3;
    r.m_nDestination = 2;
    r.m_bCondition = 2;
    r.m_bGroupCond = 2;
    r.m_bLatch = 2;
    r.m_bStatusCond = 2;
    r.m_nStatus = 9;
    r.m_nStatusValue = 1500000;
    r.m_bStatusPercent = 2;
    r.m_nStatusOp = 9;
    r.m_bGValCond = 2;
    r.m_nGVal = 1500;
    r.m_nGValValue = 2000000;
    r.m_nGValOp = 9;
    r.m_bActedCond = 2;
    r.m_nJudge = 50;
}

void SetMoveRule(bool)
{
    SetOddRule(s_Rule);
}
// "待機" toward no group: a rule shows no destination, and OK stores none.
void SetRuleWithoutDestination(bool bAfterOk)
{
    s_Rule = cMoveAI();
    s_Rule.m_nDestination = bAfterOk ? -1 : 0;
}
// Healing with skill 3 of list 0, which is no healing skill: the enabled
// skill combo shows nothing and keeps it.
void SetHealingRule(bool)
{
    SetOddRule(s_Rule);
    s_Rule.m_nAction = MOVEAI_ACTION_HEAL;
}
DLG_CLASS* MakeMoveRule(WND_LIST_CLASS* lpList)
{
    return new DLG_MOVEAI(nullptr, lpList, nullptr, &s_Rule, &Stage.m_vecGroupPos);
}
std::string StoredRule()
{
    return Stored(s_Rule);
}

cEndCond OddCondition(bool bAfterOk)
{
    cEndCond cond;
    cond.m_nTarget = 7;
    // An entry through OK holds a chara ID of at least 1.
    cond.m_nCharaId = bAfterOk ? 1 : 0;
    cond.m_nGroupPos = 9;
    cond.m_nX = 90;
    cond.m_nY = 80;
    cond.m_nShowGroupPosNum = 9;
    cond.m_szText = LONG_LINE;
    return cond;
}

// A 100 x 100 stage (a size a file may hold) with a name, a reward, rates,
// checks and table indices none of the controls can show.
void SetStage(bool)
{
    Stage.Resize(100, 100);
    Stage.m_szName = LONG_LINE;
    Stage.m_nStartGroup = 9;
    Stage.m_nRewardVal = 50;
    Stage.m_nReward = 1234567;
    Stage.m_nRewardTurnDec = 150000;
    Stage.m_bRewardTurnPercent = 2;
    Stage.m_nRepeatRate = 1500;
    Stage.m_nExpRate = 1000;
    Stage.m_nExpRateCleared = -5;
    Stage.m_nMoneyRate = 2000;
    Stage.m_nMoneyRateCleared = 1000;
    Stage.m_nBack = 50;
    Stage.m_nBgm = 50;
    Stage.m_bAllGroups = 2;
    Stage.m_bShowClear = 2;
    Stage.m_bShowGameOver = 2;
    // The description lists keep their entries: OK writes back copies.
    Stage.m_vecWinCond.assign(1, OddCondition(false));
}
DLG_CLASS* MakeStageSettings(WND_LIST_CLASS* lpList)
{
    return new DLG_STAGE(nullptr, lpList, &Stage);
}
std::string StoredStage()
{
    return Stored(Stage);
}

cEndCond s_Cond;
void SetCondition(bool bAfterOk)
{
    s_Cond = OddCondition(bAfterOk);
}
DLG_CLASS* MakeEndCondition(WND_LIST_CLASS* lpList)
{
    return new DLG_ENDCOND(nullptr, lpList, &s_Cond, &Stage.m_vecGroupPos);
}
std::string StoredCondition()
{
    return Stored(s_Cond);
}

// The settings and the file OK writes at once: before the run the file is
// gone; the expected one is written from the expected settings.
void SetTestPlay(bool bAfterOk)
{
    ::TestPlay.m_bAutoSearch = 2;
    ::TestPlay.m_szGamePath = std::string(300, 'g');
    ::TestPlay.m_bNoRandomGrowth = 2;
    ::TestPlay.m_bNoRandomSense = 2;
    ::TestPlay.m_nRandomSkill = 7;
    ::TestPlay.m_nLearnLevel = 9;
    ::TestPlay.m_nTrainingOption = 5;
    const char* szPath = ProjectPathTable[PATH_TESTPLAY].c_str();
    if (bAfterOk)
        ASSERT_TRUE(::TestPlay.SaveFile(szPath));
    else
        DeleteFileA(szPath);
}
DLG_CLASS* MakeTestPlay(WND_LIST_CLASS* lpList)
{
    return new DLG_TESTPLAY(nullptr, lpList);
}
std::string StoredTestPlay()
{
    return Stored(::TestPlay) + "|" + TempFolder::ReadAll(ProjectPathTable[PATH_TESTPLAY]);
}

void SetWorldMap(bool)
{
    WorldMap.Resize(20, 15);
    WorldMap.m_nCursorX = 250;
    WorldMap.m_nCursorY = 300;
    WorldMap.m_nBack = 50;
    WorldMap.m_bUseBackImage = 2;
    WorldMap.m_szBackImage.clear();
}
DLG_CLASS* MakeWorldMap(WND_LIST_CLASS* lpList)
{
    return new DLG_WORLDMAP_SET(nullptr, lpList);
}
std::string StoredWorldMap()
{
    return Stored(WorldMap);
}

// Enemy 50 of a table of two, checks of 2; group 0 and chara ID 1500 go
// into their ranges, as every entry through OK holds them.
cPutEnemy s_Entry;
void SetEntry(bool bAfterOk)
{
    s_Entry = cPutEnemy();
    s_Entry.m_nEnemy = 50;
    s_Entry.m_nX = 3;
    s_Entry.m_nY = 4;
    s_Entry.m_bGroup = 2;
    s_Entry.m_nGroup = bAfterOk ? 1 : 0;
    s_Entry.m_bId = 2;
    s_Entry.m_nId = bAfterOk ? 999 : 1500;
    s_Entry.m_vecMoveAI.assign(1, cMoveAI());
    SetOddRule(s_Entry.m_vecMoveAI[0]);
}
DLG_CLASS* MakeEntry(WND_LIST_CLASS* lpList)
{
    return new DLG_ENEMY_SET(nullptr, lpList, &s_Entry, &Stage.m_vecGroupPos, nullptr);
}
std::string StoredEntry()
{
    return Stored(s_Entry);
}

// A name of twelve letters (the box holds eight) and a centre off the 20 x 15 map.
cGroupPos s_Group;
void SetGroup(bool)
{
    s_Group = cGroupPos();
    s_Group.m_szName = "ABCDEFGHIJKL";
    s_Group.m_nCenterX = 90;
    s_Group.m_nCenterY = 80;
    s_Group.m_vecPos = {{1, 1}, {2, 1}};
}
DLG_CLASS* MakeGroup(WND_LIST_CLASS* lpList)
{
    return new DLG_GROUPPOS_SET(nullptr, lpList, &s_Group, &Stage, nullptr);
}
std::string StoredGroup()
{
    return Stored(s_Group);
}

// Names and descriptions longer than their boxes (129 bytes, 64 characters
// a line; 513 bytes, 256 a line); OK makes the working copy the project's
// table. Moving a template stores the boxes into it.
VECTOR_CLASS<cMoveAITemplate> s_WorkTemplates;
void SetTemplates(bool)
{
    MoveAITemplateTable.assign(2, cMoveAITemplate());
    for (cMoveAITemplate& tmpl : MoveAITemplateTable) {
        tmpl.m_szName = std::string(140, 'n');
        tmpl.m_szText = std::string(600, 't');
        tmpl.m_vecMoveAI.assign(1, cMoveAI());
        SetOddRule(tmpl.m_vecMoveAI[0]);
    }
    s_WorkTemplates = MoveAITemplateTable;
}
DLG_CLASS* MakeTemplates(WND_LIST_CLASS* lpList)
{
    return new DLG_MOVEAITEMPLATE(nullptr, lpList, MOVEAI_TEMPLATE_MANAGE, &s_WorkTemplates);
}
std::string StoredTemplates()
{
    return StoredTable(MoveAITemplateTable);
}
void MoveDownAndUp(HWND hDlg)
{
    Click(hDlg, IDC_AITEMPLATE_DOWN);
    Click(hDlg, IDC_AITEMPLATE_UP);
}

struct STAGE_UNSHOWN_CASE
{
    const char* szName;
    // Writes the record's values; with bAfterOk those OK leaves, which differ
    // only where the record holds nothing but values its control shows, or
    // where the author's edit changed them.
    void (*pfnSet)(bool bAfterOk);
    DLG_CLASS* (*pfnMake)(WND_LIST_CLASS*);
    std::string (*pfnStored)();
    // The author's edit before OK; none: OK at once.
    void (*pfnEdit)(HWND hDlg);
};

void PrintTo(const STAGE_UNSHOWN_CASE& c, std::ostream* os) { *os << c.szName; }

const STAGE_UNSHOWN_CASE kCases[] = {
    {"MoveRule", &SetMoveRule, &MakeMoveRule, &StoredRule, nullptr},
    {"MoveRuleWithoutDestination", &SetRuleWithoutDestination, &MakeMoveRule, &StoredRule, nullptr},
    {"MoveRuleHealing", &SetHealingRule, &MakeMoveRule, &StoredRule, nullptr},
    {"StageSettings", &SetStage, &MakeStageSettings, &StoredStage, nullptr},
    {"EndCondition", &SetCondition, &MakeEndCondition, &StoredCondition, nullptr},
    {"TestPlaySettings", &SetTestPlay, &MakeTestPlay, &StoredTestPlay, nullptr},
    {"WorldMapSettings", &SetWorldMap, &MakeWorldMap, &StoredWorldMap, nullptr},
    {"EnemyPlacement", &SetEntry, &MakeEntry, &StoredEntry, nullptr},
    {"PositionGroup", &SetGroup, &MakeGroup, &StoredGroup, nullptr},
    {"MoveRuleTemplatesMovedDownAndUp", &SetTemplates, &MakeTemplates, &StoredTemplates, &MoveDownAndUp},
};

// ---------------------------------------------------------------------------
// A control the author's change brings into use stands for what it shows.
// ---------------------------------------------------------------------------

// Cell (90, 80) behind target kind "なし": choosing "座標" shows (64, 64),
// which OK stores.
void SetConditionToCell(bool bAfterOk)
{
    s_Cond = OddCondition(bAfterOk);
    s_Cond.m_nTarget = bAfterOk ? 4 : 0;
    if (bAfterOk) {
        s_Cond.m_nX = 64;
        s_Cond.m_nY = 64;
    }
}
void ChooseCell(HWND hDlg)
{
    Choose(hDlg, IDC_ENDCOND_TARGET, 4);
}
// A status threshold of 1500000 behind switched-off conditions: ticking
// "条件あり" and "ステータス条件" shows 999999, which OK stores.
void SetRuleWithStatusOff(bool bAfterOk)
{
    s_Rule = cMoveAI();
    s_Rule.m_nStatusValue = bAfterOk ? 999999 : 1500000;
    s_Rule.m_bCondition = bAfterOk ? 1 : 0;
    s_Rule.m_bStatusCond = bAfterOk ? 1 : 0;
    // Nothing chosen as destination is stored as none.
    s_Rule.m_nDestination = -1;
}
void TickStatusCondition(HWND hDlg)
{
    Tick(hDlg, IDC_MOVEAI_COND_ON, BST_CHECKED);
    Tick(hDlg, IDC_MOVEAI_STATUSCOND, BST_CHECKED);
}
// A rule without a skill: choosing "回復" starts the skill at the list's
// first healing skill (skill 2), which OK stores.
void SetRuleWithoutSkill(bool bAfterOk)
{
    s_Rule = cMoveAI();
    s_Rule.m_nAction = bAfterOk ? MOVEAI_ACTION_HEAL : 0;
    s_Rule.m_nSkill = bAfterOk ? 2 : 0;
    s_Rule.m_nDestination = -1;
}
void ChooseHealing(HWND hDlg)
{
    Choose(hDlg, IDC_MOVEAI_ACTION, MOVEAI_ACTION_HEAL);
}
// A path the box cuts to 259 bytes behind the automatic search: switching
// the search off shows the cut path, which OK stores.
void SetTestPlayPath(bool bAfterOk)
{
    ::TestPlay.SetDefaults();
    ::TestPlay.m_bAutoSearch = bAfterOk ? 0 : 1;
    ::TestPlay.m_szGamePath = std::string(bAfterOk ? MAX_PATH - 1 : 300, 'g');
    const char* szPath = ProjectPathTable[PATH_TESTPLAY].c_str();
    if (bAfterOk)
        ASSERT_TRUE(::TestPlay.SaveFile(szPath));
    else
        DeleteFileA(szPath);
}
void SwitchSearchOff(HWND hDlg)
{
    Tick(hDlg, IDC_TESTPLAY_AUTO, BST_UNCHECKED);
}

const STAGE_UNSHOWN_CASE kBroughtIntoUse[] = {
    {"EndConditionCell", &SetConditionToCell, &MakeEndCondition, &StoredCondition, &ChooseCell},
    {"MoveRuleStatus", &SetRuleWithStatusOff, &MakeMoveRule, &StoredRule, &TickStatusCondition},
    {"MoveRuleHealingChosen", &SetRuleWithoutSkill, &MakeMoveRule, &StoredRule, &ChooseHealing},
    {"TestPlayPath", &SetTestPlayPath, &MakeTestPlay, &StoredTestPlay, &SwitchSearchOff},
};

// Tables the dialogs list: two of each (record 0 is never chosen), ten common
// variables, list 0 of four skills of which skill 2 heals, and three position
// groups of which group 2 has grown to five cells.
class StageUnshownTable : public MainDialogFixture, public ::testing::WithParamInterface<STAGE_UNSHOWN_CASE>
{
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        MakeProjectFolders();
        m_OldDatabase = Database;
        m_OldSkills = SkillListTable;
        m_OldGVal = GValInfoTable;
        m_OldEnemies = EnemyTable;
        m_OldTemplates = MoveAITemplateTable;
        m_OldWorldMap = WorldMap;
        m_OldTestPlay = ::TestPlay;
        Database.m_vecBack.assign(2, cEdBack());
        Database.m_vecBgm.assign(2, cEdBgm());
        Database.m_vecPtVal.assign(2, cPtVal());
        SkillListTable.assign(1, cSkillList());
        SkillListTable[0].m_vecSkill.assign(4, cSkill());
        SkillListTable[0].m_vecSkill[2].m_nKind = SKILL_KIND_RECOVERY;
        GValInfoTable.assign(10, cGValInfo());
        EnemyTable.assign(2, cEnemy());
        Stage.m_vecGroupPos.assign(3, cGroupPos());
        Stage.m_vecGroupPos[1].m_szName = "gate";
        Stage.m_vecGroupPos[2].m_szName = "bridge";
        Stage.m_vecGroupPos[2].m_vecPos = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    }
    void TearDown() override
    {
        Database = m_OldDatabase;
        SkillListTable = m_OldSkills;
        GValInfoTable = m_OldGVal;
        EnemyTable = m_OldEnemies;
        MoveAITemplateTable = m_OldTemplates;
        WorldMap = m_OldWorldMap;
        ::TestPlay = m_OldTestPlay;
        MainDialogFixture::TearDown();
    }
    INT_PTR RunAndConfirm(DLG_CLASS* lpDlg, void (*pfnEdit)(HWND))
    {
        g_lpRunning = lpDlg;
        g_pfnEdit = pfnEdit;
        g_bPressed = false;
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 60, &PressOkWhenUp);
        const INT_PTR nResult = lpDlg->DoModal(0);
        KillTimer(nullptr, nTimer);
        g_lpRunning = nullptr;
        DeleteWnd(&lpDlg);
        EXPECT_TRUE(g_bPressed);
        // A control looked up but never bound ends the editor.
        EXPECT_TRUE(IsWindow(m_hWnd));
        return nResult;
    }

    cDatabase m_OldDatabase;
    VECTOR_CLASS<cSkillList> m_OldSkills;
    VECTOR_CLASS<cGValInfo> m_OldGVal;
    VECTOR_CLASS<cEnemy> m_OldEnemies;
    VECTOR_CLASS<cMoveAITemplate> m_OldTemplates;
    cWorldMap m_OldWorldMap;
    cTestPlay m_OldTestPlay;

    void RunCase(const STAGE_UNSHOWN_CASE& c)
    {
        c.pfnSet(true);
        const std::string strExpected = c.pfnStored();
        c.pfnSet(false);
        ASSERT_EQ(RunAndConfirm(c.pfnMake(Main()->m_lpWndList), c.pfnEdit), IDOK);
        EXPECT_EQ(c.pfnStored(), strExpected);
    }
};

TEST_P(StageUnshownTable, OkWithNothingChangedGivesBackEveryByte)
{
    RunCase(GetParam());
}

class StageBroughtIntoUseTable : public StageUnshownTable
{
};

TEST_P(StageBroughtIntoUseTable, AControlTheAuthorsChangeEnablesStoresWhatItShows)
{
    RunCase(GetParam());
}

// ---------------------------------------------------------------------------
// The bundled sample game holds what the editor writes itself.
// ---------------------------------------------------------------------------

class StageBundleTest : public StageUnshownTable
{
protected:
    // The bundled project written into the test's folder and loaded as the editor loads it.
    void LoadBundle()
    {
        ASSERT_TRUE(GenerateProjectHere());
        ASSERT_EQ(LoadProject(0), 1);
    }
    // A dialog on one record of the open stage, closed with OK at once.
    template <class T>
    void Confirm(T* lpRecord, DLG_CLASS* (*pfnMake)(WND_LIST_CLASS*, T*))
    {
        EXPECT_EQ(RunAndConfirm(pfnMake(Main()->m_lpWndList, lpRecord), nullptr), IDOK);
    }
    // Every dialog of the stage's records, each closed with OK at once.
    void ConfirmEveryStageDialog()
    {
        Confirm<cStage>(&Stage, [](WND_LIST_CLASS* l, cStage* p) -> DLG_CLASS* { return new DLG_STAGE(nullptr, l, p); });
        for (VECTOR_CLASS<cEndCond>* lpList : {&Stage.m_vecWinCond, &Stage.m_vecLoseCond, &Stage.m_vecOtherCond})
            for (cEndCond& cond : *lpList)
                Confirm<cEndCond>(&cond, [](WND_LIST_CLASS* l, cEndCond* p) -> DLG_CLASS* {
                    return new DLG_ENDCOND(nullptr, l, p, &Stage.m_vecGroupPos);
                });
        for (cPutEnemy& entry : Stage.m_vecPutEnemy) {
            Confirm<cPutEnemy>(&entry, [](WND_LIST_CLASS* l, cPutEnemy* p) -> DLG_CLASS* {
                return new DLG_ENEMY_SET(nullptr, l, p, &Stage.m_vecGroupPos, nullptr);
            });
            for (cMoveAI& rule : entry.m_vecMoveAI)
                Confirm<cMoveAI>(&rule, [](WND_LIST_CLASS* l, cMoveAI* p) -> DLG_CLASS* {
                    return new DLG_MOVEAI(nullptr, l, nullptr, p, &Stage.m_vecGroupPos);
                });
        }
        for (cGroupPos& group : Stage.m_vecGroupPos)
            Confirm<cGroupPos>(&group, [](WND_LIST_CLASS* l, cGroupPos* p) -> DLG_CLASS* {
                return new DLG_GROUPPOS_SET(nullptr, l, p, &Stage, nullptr);
            });
    }
};

// Every stage of the sample game opened, every dialog of its records closed
// with OK and the stage saved: each file keeps its bytes; so do the world
// map with its events, the movement-AI templates and the test play's settings.
TEST_F(StageBundleTest, EveryDialogClosedUntouchedGivesEveryStageFileBack)
{
    LoadBundle();
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA("data\\stg\\*.stg2", &fd);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    int nStages = 0;
    do {
        const std::string strPath = std::string("data\\stg\\") + fd.cFileName;
        const std::string strBefore = TempFolder::ReadAll(strPath);
        ASSERT_TRUE(Stage.LoadFile(strPath.c_str())) << strPath;
        ConfirmEveryStageDialog();
        ASSERT_TRUE(Stage.SaveFile(strPath.c_str())) << strPath;
        EXPECT_TRUE(TempFolder::ReadAll(strPath) == strBefore) << strPath;
        ++nStages;
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    EXPECT_GT(nStages, 1);

    // The world map's settings, then every placed and every template world
    // event's settings: the world map saved as its editor saves it.
    const std::string& strWorldMap = ProjectPathTable[PATH_WORLDMAP];
    const std::string strWorldMapBefore = TempFolder::ReadAll(strWorldMap);
    EXPECT_EQ(RunAndConfirm(MakeWorldMap(Main()->m_lpWndList), nullptr), IDOK);
    EXPECT_FALSE(WorldMap.m_vecEvent.empty());
    for (VECTOR_CLASS<cWorldEvent>* lpList : {&WorldMap.m_vecEvent, &WorldMap.m_vecTemplate})
        for (cWorldEvent& event : *lpList)
            Confirm<cWorldEvent>(&event, [](WND_LIST_CLASS* l, cWorldEvent* p) -> DLG_CLASS* {
                return new DLG_WORLDEVENT_SET(nullptr, l, p);
            });
    ASSERT_TRUE(WorldMap.SaveFile(strWorldMap.c_str()));
    EXPECT_TRUE(TempFolder::ReadAll(strWorldMap) == strWorldMapBefore);
    // The movement-AI templates on a working copy, whose OK writes their file.
    const std::string& strTemplates = ProjectPathTable[PATH_MOVEAI_TEMPLATE];
    const std::string strTemplatesBefore = TempFolder::ReadAll(strTemplates);
    EXPECT_FALSE(MoveAITemplateTable.empty());
    s_WorkTemplates = MoveAITemplateTable;
    EXPECT_EQ(RunAndConfirm(MakeTemplates(Main()->m_lpWndList), nullptr), 1);
    EXPECT_TRUE(TempFolder::ReadAll(strTemplates) == strTemplatesBefore);
    const std::string strTestPlay = TempFolder::ReadAll(ProjectPathTable[PATH_TESTPLAY]);
    EXPECT_EQ(RunAndConfirm(MakeTestPlay(Main()->m_lpWndList), nullptr), IDOK);
    EXPECT_TRUE(TempFolder::ReadAll(ProjectPathTable[PATH_TESTPLAY]) == strTestPlay);
}

std::string CaseName(const ::testing::TestParamInfo<STAGE_UNSHOWN_CASE>& info)
{
    return info.param.szName;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, StageUnshownTable, ::testing::ValuesIn(kCases), &CaseName);
INSTANTIATE_TEST_SUITE_P(Dialogs, StageBroughtIntoUseTable, ::testing::ValuesIn(kBroughtIntoUse), &CaseName);

}  // namespace

}  // namespace unshown_stage_values_test
