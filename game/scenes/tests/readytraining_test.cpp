// The training match of the preparation: the enemy and land lists, the sides taken from the record with their fall-backs, the land and wins edits, choosing entries, the skill view, the battle set-up by side kinds and the way back from the battle.
#include "game/scenes/ReadyScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/battle/BattleSetup.h"
#include "game/core/Fade.h"
#include "game/scenes/tests/MenuSceneWorld.h"
#include "model/TestPlay.h"

namespace readytraining_test {

namespace {

// Plays the training match of the ready scene by key presses, from the training menu through its
// sub-menus to the battle and back. Test set-up marks enemies and lands in the global tables and
// fills roster and training record; opening the training then builds the enemy and land lists from
// them and settles who stands on each side. The tests follow the scene's sub-state, whose numbers
// are named here, along with the cursor, the sounds, the record and the battle set-up. Tables,
// lists, record, fades and scene manager are shared, so preparation must come before opening, and
// the fixture saves and restores what it changes.
enum
{
    STEP_MENU = 1,
    STEP_EDIT_VALUE = 2,
    STEP_ENTRY_MENU = 3,
    STEP_CHOOSE_ALLY = 4,
    STEP_CHOOSE_ENEMY = 5,
    STEP_CONFIRM = 6,
    STEP_SKILLS = 7,
    STEP_TO_BATTLE = 9,
    STEP_BACK = 10,
    STEP_MESSAGE = 11,
};

// Rows of the training menu, the entry menu and the confirmation (all enabled).
enum
{
    // These serve both as cursor rows and as the number of presses down from row 0, so they hold
    // only while no row is disabled or hidden.
    ROW_START = 0,
    ROW_ENTRY_1 = 1,
    ROW_ENTRY_2 = 2,
    ROW_LAND = 3,
    ROW_WINS = 4,
    ROW_END = 5,
};
// Rows of the menu for one side. Row 3 below them leads back and is written as a plain 3 in the
// sound table.
enum
{
    ENTRY_ALLY = 0,
    ENTRY_ENEMY = 1,
    ENTRY_SKILL = 2,
};
// Rows of the confirmation after an ally or enemy is picked. Row 2 leads back to the choice and is
// written as a plain 2 in the sound table.
enum
{
    CONFIRM_ENTRY = 0,
    CONFIRM_SKILL = 1,
};

// Enemy records beside the project's 0 "ゴブリン" and 1 "ドラゴン".
constexpr int ENEMY_SLIME = 2;
// An enemy with this setting stays off the training list whether it was met or not. Only the test
// play option for all enemies still lists it.
constexpr int NEVER = 2;   // a training setting other than 0 and 1

// The two sides as the training record keeps them. The flag tells what the number counts: a roster
// slot when 0, a row of the training enemy list when 1. So {0, 0, 1, 1} is roster slot 0 against
// enemy row 1.
struct RECORD
{
    int nSide1, bEnemy1, nSide2, bEnemy2;
};

// Keeps copies of the global battle set-up, scene manager fields and fade angles for the length of
// a test, and starts each test with no enemy allowed in training.
class TrainingTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        // Saved before anything is changed, so that TearDown can put back the state found here.
        m_savedSetup = BattleSetup;
        m_nSavedCurrent = SceneManager.m_nCurrentType;
        m_nSavedKeep = SceneManager.m_bKeep;
        m_dSavedFadeOut = FadeOutAngle();
        m_dSavedFadeIn = FadeInAngle();
        ResetFades();
        CurrentParty().m_vecBgm.assign(5, 0);
        // With a command disabled, the number of presses down would no longer match the command's
        // row, and Choose would land on another one.
        for (cCmd& cmd : System.m_ReadyCmd)
            cmd.m_bEnable = 1;
        // Added behind the project's two enemies, which makes its index 2, the value of
        // ENEMY_SLIME. The tables are prepared again after the table has grown.
        EnemyTable.push_back(MakeEnemy(CLASS_FIGHTER, "スライム"));
        PrepareTables();
        // Each test switches on just the enemies it wants, so the rows of the training list are
        // known: with 1 and 2 allowed, row 0 is "ドラゴン" and row 1 "スライム".
        for (cEnemy& enemy : EnemyTable)
            enemy.m_nTraining = NEVER;
        // Sized after the enemy was added, because the marks are indexed by enemy record and need
        // one place for each.
        CurrentParty().m_vecEnemyMet.assign(EnemyTable.size(), 0);
    }

    void TearDown() override
    {
        // The lists are globals filled by opening the training; without this their entries would
        // still be there for the next test.
        TrainingEnemyList.clear();
        TrainingLandList.clear();
        SceneManager.m_nCurrentType = m_nSavedCurrent;
        SceneManager.m_bKeep = m_nSavedKeep;
        FadeOutAngle() = m_dSavedFadeOut;
        FadeInAngle() = m_dSavedFadeIn;
        BattleSetup = m_savedSetup;
        // The reverse of SetUp: the base fixture goes last, after this class has put back its own
        // changes.
        MenuSceneWorld::TearDown();
    }

    // No fade under way, as after a finished one: a start left fading out
    // would shorten the next start's fade.
    static void ResetFades()
    {
        FadeOutAngle() = FADE_OUT_START;
        FadeInAngle() = FADE_IN_START;
    }

    // Returns the roster slot itself, so assigning to it places a unit and comparing its address
    // shows that the scene points at the roster and not at a copy.
    static cFriend& Unit(int n) { return PartyRoster()[static_cast<size_t>(n)]; }
    static cTraining& Record() { return CurrentParty().m_Training; }
    static int Row() { return GameCursor().GetCurrent()->nCellY; }

    static void SetRecord(const RECORD& r)
    {
        Record().m_nTrainSide[0] = r.nSide1;
        Record().m_bTrainEnemy[0] = r.bEnemy1;
        Record().m_nTrainSide[1] = r.nSide2;
        Record().m_bTrainEnemy[1] = r.bEnemy2;
    }

    // Turns a missing unit into "-", so that the case tables can name an empty side without a null
    // check in each comparison.
    static std::string Name(const cChara* lpUnit) { return lpUnit ? lpUnit->m_szName : "-"; }

    // Row k of a one-column menu whose cursor stands on row 0, confirmed.
    static void Choose(cReadyScene& scene, int k)
    {
        // The presses are counted from row 0. With the cursor on another row this picks a wrong
        // entry, so tests that come back to a remembered row press the keys themselves.
        for (int i = 0; i < k; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
    }

    // The scene on the training menu.
    void Open(cReadyScene& scene)
    {
        // Opening the training is what builds the enemy and land lists and corrects the record, so
        // a test has to set its tables and record before this call.
        RunUntilState(scene, READY_MAIN_MENU);
        Choose(scene, READY_CMD_TRAINING);
        ASSERT_EQ(scene.m_nState, READY_TRAINING);
        ASSERT_EQ(scene.m_nSubState, STEP_MENU);
        // Leaves only the sounds of the test's own presses for its comparisons.
        ClearSounds();
    }

    cBattleSetup m_savedSetup;
    double m_dSavedFadeOut = FADE_OUT_START;
    double m_dSavedFadeIn = FADE_IN_START;
    int m_nSavedCurrent = 0;
    int m_nSavedKeep = 0;
};

TEST_F(TrainingTest, EnemyListTakesMetAndAlwaysRecordsAndLandListTheMarkedLands)
{
    EnemyTable[0].m_nTraining = 1;              // record 0 never fights
    EnemyTable[1].m_nTraining = 0;              // once defeated
    EnemyTable[ENEMY_SLIME].m_nTraining = 1;    // always
    // Taking the forest out shows that the land list follows the marks and not the whole land
    // table.
    LandTable[LAND_FOREST].m_bTraining = 0;
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");

    struct CASE
    {
        // The cases vary the met mark of "ドラゴン" (setting 0) and the test play option. It is listed
        // once met, or when all enemies are allowed; the plain enabled option adds nothing.
        // "ゴブリン", record 0, is missing in all four, even with all enemies allowed.
        int bMet, bTestPlay, nOption;
        std::vector<std::string> names;
    } cases[] = {
        {0, 0, 0, {"スライム"}},
        {1, 0, 0, {"ドラゴン", "スライム"}},
        {0, 1, TESTPLAY_TRAINING_ENABLED, {"スライム"}},
        {0, 1, TESTPLAY_TRAINING_ALL_ENEMIES, {"ドラゴン", "スライム"}},
    };
    for (const CASE& c : cases) {
        CurrentParty().m_vecEnemyMet[1] = c.bMet;
        bTestPlay = c.bTestPlay;
        TestPlay.m_nTrainingOption = c.nOption;
        // With every enemy allowed the settings do not count.
        EnemyTable[ENEMY_SLIME].m_nTraining = c.nOption == TESTPLAY_TRAINING_ALL_ENEMIES ? NEVER : 1;
        // A new scene for each case, since the lists are built again when its training opens.
        cReadyScene scene;
        Open(scene);
        std::vector<std::string> names;
        for (const cEnemy& enemy : TrainingEnemyList)
            names.push_back(enemy.m_szName);
        EXPECT_EQ(names, c.names) << c.bMet << c.bTestPlay << c.nOption;
        // The land list starts with -1, the marker of the random land, followed by the marked
        // lands in table order.
        EXPECT_EQ(TrainingLandList, (VECTOR_CLASS<int32_t>{-1, LAND_PLAIN, LAND_ROCK, LAND_SHALLOWS}));
    }
}

// A side that cannot be used is replaced, and a side equal to the other one is moved on. With {0,
// 0, 0, 0} and two units, side 2 goes to slot 1; with one unit and an enemy it goes to enemy row
// 0; with neither it stays the same unit. With {1, 0, 7, 1} the missing enemy row gives way to
// slot 0, as slot 1 is taken by side 1.
TEST_F(TrainingTest, SidesComeFromTheRecordWithTheirFallBacks)
{
    struct CASE
    {
        const char* szWhat;
        int nUnits;          // roster slots 0 .. nUnits - 1: アレン, リナ
        int nEnemies;        // training enemies: none, ドラゴン, ドラゴン and スライム
        RECORD in;
        std::string strSide1, strSide2;
        RECORD out;
    } cases[] = {
        {"a new game", 2, 0, {0, 0, 0, 0}, "アレン", "リナ", {0, 0, 1, 0}},
        {"one unit and an enemy", 1, 1, {0, 0, 0, 0}, "アレン", "ドラゴン", {0, 0, 0, 1}},
        {"one unit and no enemy", 1, 0, {0, 0, 0, 0}, "アレン", "アレン", {0, 0, 0, 0}},
        {"saved enemy past the list", 2, 1, {4, 1, 1, 0}, "アレン", "リナ", {0, 0, 1, 0}},
        {"saved enemy on side 2 past the list", 2, 1, {1, 0, 7, 1}, "リナ", "アレン", {1, 0, 0, 0}},
        {"the same enemy on both sides", 1, 2, {0, 1, 0, 1}, "ドラゴン", "スライム", {0, 1, 1, 1}},
        {"a roster slot past the roster", 1, 1, {70, 0, 0, 0}, "-", "アレン", {70, 0, 0, 0}},
        {"an empty roster and enemies", 0, 1, {0, 0, 0, 0}, "-", "ドラゴン", {0, 0, 0, 1}},
    };
    for (const CASE& c : cases) {
        // Class 0 marks a slot as free. The units of the case before must go, or they would serve
        // as fall-backs in this one.
        for (int i = 0; i < PARTY_ROSTER_NUM; ++i)
            Unit(i).m_nClass = 0;
        if (c.nUnits > 0)
            Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
        if (c.nUnits > 1)
            Unit(1) = MakeAlly(CLASS_MAGE, "リナ");
        // Builds a training list of none, one or two enemies; the row numbers in the record count
        // within that list and not within the enemy table.
        EnemyTable[1].m_nTraining = c.nEnemies > 0 ? 1 : NEVER;
        EnemyTable[ENEMY_SLIME].m_nTraining = c.nEnemies > 1 ? 1 : NEVER;
        SetRecord(c.in);
        cReadyScene scene;
        Open(scene);
        EXPECT_EQ(Name(scene.m_TrainPair.lpUnit[0]), c.strSide1) << c.szWhat;
        EXPECT_EQ(Name(scene.m_TrainPair.lpUnit[1]), c.strSide2) << c.szWhat;
        // The correction is also written back to the record, so record and shown pair agree. The
        // one exception in the table is slot 70, which keeps its number while its side stays
        // empty.
        EXPECT_EQ(Record().m_nTrainSide[0], c.out.nSide1) << c.szWhat;
        EXPECT_EQ(Record().m_bTrainEnemy[0], c.out.bEnemy1) << c.szWhat;
        EXPECT_EQ(Record().m_nTrainSide[1], c.out.nSide2) << c.szWhat;
        EXPECT_EQ(Record().m_bTrainEnemy[1], c.out.bEnemy2) << c.szWhat;
        for (int s = 0; s < 2; ++s) {
            const TRAINING_PAIR& pair = scene.m_TrainPair;
            // Both pointers are cast to the common base, because the conditional operator needs
            // one type for its two branches. The unit shown on a side must be the one its flag
            // names, or null together with it.
            const cChara* lpKind = Record().m_bTrainEnemy[s] ? static_cast<const cChara*>(pair.lpEnemy[s])
                                                             : static_cast<const cChara*>(pair.lpAlly[s]);
            EXPECT_EQ(lpKind, pair.lpUnit[s]) << c.szWhat << " side " << s + 1;
        }
    }
}

TEST_F(TrainingTest, SameUnitOnBothSidesShowsTheMessageUntilButton1)
{
    // One unit and no training enemy leave nothing else to fall back on, so both sides hold the
    // same unit.
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    cReadyScene scene;
    Open(scene);
    ASSERT_EQ(scene.m_TrainPair.lpUnit[0], scene.m_TrainPair.lpUnit[1]);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_MESSAGE);
    EXPECT_EQ(scene.m_strMessage, "同キャラ対戦はできません！");
    ClearDrawn();
    // Frames without a key must not close the message; it waits for the button.
    RunSceneFrames(scene, {}, 3);
    EXPECT_EQ(scene.m_nSubState, STEP_MESSAGE);
    const std::vector<std::string> lines = TextLines(2);
    const auto shows = [](const std::string& s) { return s.find("同キャラ対戦はできません！") != std::string::npos; };
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), shows), lines.end());
    // The refusal comes before the battle set-up is filled in.
    EXPECT_FALSE(BattleSetup.m_bTraining);

    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(scene.m_nSubState, STEP_MENU);
    // Two remembered cursors, main menu and training menu: closing the message leaves no cursor
    // entry of its own behind.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 2);
    EXPECT_EQ(Row(), ROW_START);

    // Without a unit on a side the start is only refused.
    Unit(0).m_nClass = 0;
    // A second scene, because the sides are settled when the training opens and the first one
    // still points at the slot just freed.
    cReadyScene empty;
    Open(empty);
    ASSERT_EQ(empty.m_TrainPair.lpUnit[0], nullptr);
    Press(empty, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    // A missing unit gives the buzzer but no message, so it must be told apart from the same unit
    // standing on both sides.
    EXPECT_EQ(empty.m_nSubState, STEP_MENU);
}

TEST_F(TrainingTest, LandAndWinsWrapAndShowInTheMenu)
{
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    LandTable[LAND_ROCK].m_bTraining = 0;       // lands: random, 平地, 森, 浅瀬
    Record().m_nTrainLand = 9;                  // past the list: random
    cReadyScene scene;
    Open(scene);
    // The record holds a position in the land list, not a land number. 9 is past the four entries
    // 0 to 3 and is set to 0, the random land, on opening.
    EXPECT_EQ(Record().m_nTrainLand, 0);
    // Values stand one blank after their command texts: 地形 (2 cells), 必要勝利数 (5 cells).
    const int xLand = 128 + 16 * 2 + 16;
    const int yLand = 256 + 16 * ROW_LAND;
    // Gives x = 128 + 80 + 16 = 224 for the wins and, in the same way, 128 + 32 + 16 = 176 for the
    // land. The rows are 16 apart, so the land stands at y = 304 and the wins at 320.
    const int xWins = 128 + 16 * 5 + 16;
    const int yWins = 256 + 16 * ROW_WINS;
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(TextAt(2, xLand, yLand), " ランダム");
    // A wins value of 0 is shown as a dash and not as a digit.
    EXPECT_EQ(TextAt(2, xWins, yWins), " -");

    // Down lowers the position and up raises it, wrapping at both ends of 0 to 3. From 0 the steps
    // give 3, 2, 3, 0, 1.
    struct STEP
    {
        uint16_t wDir;
        int nLand;
        const char* szLand;
    } landSteps[] = {
        {CURSOR_KEY_DOWN, 3, " 浅瀬"}, {CURSOR_KEY_DOWN, 2, " 森"}, {CURSOR_KEY_UP, 3, " 浅瀬"},
        {CURSOR_KEY_UP, 0, " ランダム"}, {CURSOR_KEY_UP, 1, " 平地"},
    };
    Choose(scene, ROW_LAND);
    ASSERT_EQ(scene.m_nSubState, STEP_EDIT_VALUE);
    for (const STEP& step : landSteps) {
        Press(scene, step.wDir, 0);
        // The record changes with each press, before the value is confirmed, and the menu draws
        // the new value in the next frame.
        EXPECT_EQ(Record().m_nTrainLand, step.nLand);
        ClearDrawn();
        RunSceneFrames(scene, {}, 1);
        EXPECT_EQ(TextAt(2, xLand, yLand), step.szLand);
    }
    // The edit stands on 1 here. As the record already holds that value, cancelling has to restore
    // the 0 from before the edit.
    Press(scene, 0, SCENE_BUTTON_2);            // cancel: back to the value before
    EXPECT_EQ(Record().m_nTrainLand, 0);
    EXPECT_EQ(scene.m_nSubState, STEP_MENU);
    EXPECT_EQ(Row(), ROW_LAND);

    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_EDIT_VALUE);
    Press(scene, CURSOR_KEY_DOWN, 0);           // 0 down gives 9
    EXPECT_EQ(Record().m_nTrainWins, 9);
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(TextAt(2, xWins, yWins), " 9");
    Press(scene, CURSOR_KEY_UP, 0);             // 9 up gives 0
    EXPECT_EQ(Record().m_nTrainWins, 0);
    // Two steps from 0 give 2, a value that differs from the starting one, so keeping it can be
    // told from putting it back.
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);            // kept
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(Record().m_nTrainWins, 2);
    EXPECT_EQ(scene.m_nSubState, STEP_MENU);
    EXPECT_EQ(Row(), ROW_WINS);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 2);
}

TEST_F(TrainingTest, EntriesAreChosenFromTheRosterAndTheEnemyList)
{
    // Slot 1 is left free between the two units so that the refusal of an empty cell can be tried
    // on the way to slot 2.
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    Unit(2) = MakeAlly(CLASS_MAGE, "リナ");
    EnemyTable[1].m_nTraining = 1;
    EnemyTable[ENEMY_SLIME].m_nTraining = 1;
    cReadyScene scene;
    Open(scene);

    // Side 2 takes enemy row 1.
    Choose(scene, ROW_ENTRY_2);
    ASSERT_EQ(scene.m_nSubState, STEP_ENTRY_MENU);
    Choose(scene, ENTRY_ENEMY);
    ASSERT_EQ(scene.m_nSubState, STEP_CHOOSE_ENEMY);
    Press(scene, CURSOR_KEY_DOWN, 0);
    // Moving the cursor alone already changes the enemy shown, before anything is chosen.
    EXPECT_EQ(Name(scene.m_lpTrainShown), "スライム");
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_CONFIRM);
    ClearSounds();
    Choose(scene, CONFIRM_ENTRY);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(scene.m_nSubState, STEP_MENU);
    EXPECT_EQ(Record().m_bTrainEnemy[1], 1);
    // Row 1 of the training list is "スライム", which is record 2 of the enemy table. The record
    // stores the row.
    EXPECT_EQ(Record().m_nTrainSide[1], 1);
    EXPECT_EQ(scene.m_TrainPair.lpEnemy[1], &TrainingEnemyList[1]);
    // The pointer of the other kind is cleared, so a side never holds an ally and an enemy
    // together here.
    EXPECT_EQ(scene.m_TrainPair.lpAlly[1], nullptr);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 2);
    EXPECT_EQ(Row(), ROW_ENTRY_2);

    // Side 1: a free cell is refused, roster slot 2 taken.
    Press(scene, CURSOR_KEY_UP, 0);
    // The cursor came back to the row of entry 2 and was moved up by one, so the button is pressed
    // directly; Choose would count from row 0.
    Press(scene, 0, SCENE_BUTTON_1);
    Choose(scene, ENTRY_ALLY);
    ASSERT_EQ(scene.m_nSubState, STEP_CHOOSE_ALLY);
    Press(scene, CURSOR_KEY_RIGHT, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_CHOOSE_ALLY);
    Press(scene, CURSOR_KEY_RIGHT, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_CONFIRM);
    Press(scene, 0, SCENE_BUTTON_2);            // back to the roster cell
    EXPECT_EQ(scene.m_nSubState, STEP_CHOOSE_ALLY);
    // Leaving the confirmation finds the roster cursor where it was, on cell 2, so the same unit
    // can be picked again with one press.
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 2);
    Press(scene, 0, SCENE_BUTTON_1);
    Choose(scene, CONFIRM_ENTRY);
    EXPECT_EQ(Record().m_bTrainEnemy[0], 0);
    EXPECT_EQ(Record().m_nTrainSide[0], 2);
    EXPECT_EQ(scene.m_TrainPair.lpAlly[0], &Unit(2));
    EXPECT_EQ(scene.m_TrainPair.lpUnit[0], &Unit(2));
    EXPECT_EQ(Row(), ROW_ENTRY_1);

    // Without training enemies "敵" is refused.
    for (cEnemy& enemy : EnemyTable)
        enemy.m_nTraining = NEVER;
    // The enemy list is built on opening, so switching the enemies off has to be followed by a new
    // scene.
    cReadyScene none;
    Open(none);
    Choose(none, ROW_ENTRY_1);
    ClearSounds();
    Choose(none, ENTRY_ENEMY);
    // Only the last sound is checked, since the step down to the row is heard before the refusal.
    EXPECT_EQ(Sounds().back(), SE_BUZZER);
    EXPECT_EQ(none.m_nSubState, STEP_ENTRY_MENU);
}

// Button 1 in the skill view equips only with battle mode 1 and an ally shown. Mode 0 makes no
// sound and changes nothing; mode 1 with an enemy gives the buzzer. In all three cases the view
// stays open.
TEST_F(TrainingTest, MainSkillIsEquippedOnlyForAlliesInAutomaticBattles)
{
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    const int nSkill = SkillOfKind(SKILL_KIND_PHYSICAL);
    // Give returns the position of the skill in the unit's list, negative on failure. It is used
    // below as the number of steps down to that skill.
    const int nSlot = Give(Unit(0), LIST_SWORD, nSkill);
    ASSERT_GE(nSlot, 0);
    ListAt(LIST_MAGIC).m_vecScene[SKILL_SCENE_UNEDITED] = 0;   // only the sword list in the skill view
    EnemyTable[1].m_nTraining = 1;
    Give(EnemyTable[1], LIST_SWORD, nSkill);

    struct CASE
    {
        int nMode, nSide;
        std::vector<int> sounds;
        int bEquipped;
    } cases[] = {
        {1, 0, {SE_EQUIP}, 1},
        {0, 0, {}, 0},
        {1, 1, {SE_BUZZER}, 0},
    };
    for (const CASE& c : cases) {
        System.m_nBattleMode = c.nMode;
        // The same unit serves all cases, so the mark left by the first one must be cleared or the
        // others would find it set.
        Unit(0).m_vecAcqSkill.At(LIST_SWORD).At(nSlot).m_bEquip = 0;
        // Side 1 is the unit in slot 0 and side 2 the enemy in row 0, so the case's side decides
        // whether an ally or an enemy is viewed.
        SetRecord({0, 0, 0, 1});
        cReadyScene scene;
        Open(scene);
        Choose(scene, c.nSide == 0 ? ROW_ENTRY_1 : ROW_ENTRY_2);
        Choose(scene, ENTRY_SKILL);
        ASSERT_EQ(scene.m_nSubState, STEP_SKILLS) << c.nMode << c.nSide;
        EXPECT_EQ(scene.m_nSkillList, LIST_SWORD);
        for (int i = 0; i < nSlot; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        ClearSounds();
        Press(scene, 0, SCENE_BUTTON_1);
        EXPECT_EQ(Sounds(), c.sounds) << c.nMode << c.nSide;
        EXPECT_EQ(Unit(0).m_vecAcqSkill.At(LIST_SWORD).At(nSlot).m_bEquip, c.bEquipped) << c.nMode << c.nSide;
        EXPECT_EQ(scene.m_nSubState, STEP_SKILLS);
        Press(scene, 0, SCENE_BUTTON_2);            // opened from the entry menu: back to it
        EXPECT_EQ(scene.m_nSubState, STEP_ENTRY_MENU);
        EXPECT_EQ(Row(), ENTRY_SKILL);
    }

    // From the confirmation the skill view returns to it.
    cReadyScene scene;
    Open(scene);
    Choose(scene, ROW_ENTRY_1);
    Choose(scene, ENTRY_ALLY);
    Press(scene, 0, SCENE_BUTTON_1);
    Choose(scene, CONFIRM_SKILL);
    ASSERT_EQ(scene.m_nSubState, STEP_SKILLS);
    EXPECT_EQ(scene.m_lpTrainShown, &Unit(0));
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nSubState, STEP_CONFIRM);
    EXPECT_EQ(Row(), CONFIRM_SKILL);

    // No list shown in the skill view: refused.
    ListAt(LIST_SWORD).m_vecScene[SKILL_SCENE_UNEDITED] = 0;
    // Two steps back: from the confirmation to the roster, then to the entry menu. The cursor is
    // there on the ally row, which is row 0, so Choose counts correctly again.
    Press(scene, 0, SCENE_BUTTON_2);
    Press(scene, 0, SCENE_BUTTON_2);
    ASSERT_EQ(scene.m_nSubState, STEP_ENTRY_MENU);
    ClearSounds();
    Choose(scene, ENTRY_SKILL);
    EXPECT_EQ(Sounds().back(), SE_BUZZER);
    EXPECT_EQ(scene.m_nSubState, STEP_ENTRY_MENU);
}

// Each side fills one of two pointers: side 1 the unit or enemy A, side 2 the unit or enemy B, the
// other staying null. For {0, 0, 1, 1} that is unit A from roster slot 0 and enemy B from list row
// 1.
TEST_F(TrainingTest, SetUpFormFollowsTheSideKinds)
{
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    Unit(1) = MakeAlly(CLASS_MAGE, "リナ");
    EnemyTable[1].m_nTraining = 1;
    EnemyTable[ENEMY_SLIME].m_nTraining = 1;
    Record().m_nTrainLand = 2;
    Record().m_nTrainWins = 3;
    struct CASE
    {
        RECORD rec;
        const char *szUnitA, *szUnitB, *szEnemyA, *szEnemyB;
    } cases[] = {
        {{0, 0, 1, 0}, "アレン", "リナ", "-", "-"},
        {{0, 0, 1, 1}, "アレン", "-", "-", "スライム"},
        {{0, 1, 1, 0}, "-", "リナ", "ドラゴン", "-"},
        {{1, 1, 0, 1}, "-", "-", "スライム", "ドラゴン"},
    };
    for (const CASE& c : cases) {
        ResetFades();
        // Cleared for each case, since a pointer left from the one before would hide a side that
        // was not filled in.
        BattleSetup = cBattleSetup();
        SetRecord(c.rec);
        cReadyScene scene;
        Open(scene);
        Press(scene, 0, SCENE_BUTTON_1);
        EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
        // The button only starts the way to the battle: the sub-state waits and the next scene is
        // set, while the scene itself is still the ready scene.
        EXPECT_EQ(scene.m_nSubState, STEP_TO_BATTLE);
        EXPECT_EQ(SceneManager.m_nNextType, SCENE_BATTLE);
        EXPECT_EQ(BattleSetup.m_bTraining, 1);
        EXPECT_EQ(Name(BattleSetup.m_lpUnitA), c.szUnitA);
        EXPECT_EQ(Name(BattleSetup.m_lpUnitB), c.szUnitB);
        EXPECT_EQ(Name(BattleSetup.m_lpEnemyA), c.szEnemyA);
        EXPECT_EQ(Name(BattleSetup.m_lpEnemyB), c.szEnemyB);
        // Enemies fight as the list's copies, allies as the roster units themselves.
        EXPECT_TRUE(!BattleSetup.m_lpEnemyA || BattleSetup.m_lpEnemyA == scene.m_TrainPair.lpEnemy[0]);
        EXPECT_TRUE(!BattleSetup.m_lpUnitA || BattleSetup.m_lpUnitA == &Unit(c.rec.nSide1));
        // The set-up points at the global land list and does not hold its own, so the list must
        // stay unchanged while the set-up is in use.
        EXPECT_EQ(BattleSetup.m_lpLands, &TrainingLandList);
        EXPECT_EQ(BattleSetup.m_nLandNo, 2);
        // The land list is random, plain, forest, rock and shallows, so position 2 gives the
        // forest. Position and land number are both handed over.
        EXPECT_EQ(BattleSetup.m_nLand, LAND_FOREST);    // entry 2 after the random marker
        EXPECT_EQ(BattleSetup.m_nWinsNeeded, 3);
    }
}

TEST_F(TrainingTest, BattleKeepsTheSceneAndTheWayBackRestoresCursorAndMusic)
{
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    Unit(1) = MakeAlly(CLASS_MAGE, "リナ");
    // The world map music gets a number of its own, by which the test recognises it after the way
    // back.
    CurrentParty().m_vecBgm[BGM_SLOT_WORLDMAP] = 7;
    cReadyScene scene;
    Open(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_TO_BATTLE);
    // Runs frame by frame until the fade is done. The limit of 200 makes a fade that never ends
    // fail the check below and not hang the test.
    for (int i = 0; i < 200 && scene.m_nSubState == STEP_TO_BATTLE; ++i)
        RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(scene.m_nSubState, STEP_BACK);
    EXPECT_EQ(scene.m_nState, READY_TRAINING);
    EXPECT_EQ(SceneManager.m_nCurrentType, SCENE_BATTLE);
    EXPECT_EQ(SceneManager.m_nPrevType, SCENE_READY);
    // The keep flag is needed because the training continues in this same scene object after the
    // battle, at the step that leads back.
    EXPECT_EQ(SceneManager.m_bKeep, 1);

    // The battle works the same cursor and comes back to the preparation.
    GameCursor().ResetMemory()->nCellY = 3;
    // No battle runs here. Its end is imitated by setting the scene manager back to the ready
    // scene and taking the keep flag away.
    SceneManager.m_nCurrentType = SCENE_READY;
    SceneManager.m_bKeep = 0;
    // Emptied so that the value found later can only come from music started on the way back.
    SceneManager.m_lpLastBgmSource = nullptr;
    for (int i = 0; i < 200 && scene.m_nSubState == STEP_BACK; ++i)
        RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(scene.m_nSubState, STEP_MENU);
    // The cursor was reset and moved to row 3 in between, so both entries and the row of the
    // training menu have to be rebuilt.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 2);
    EXPECT_EQ(Row(), ROW_START);
    // The recorded music source is the number from the party's slot, 7, carried as a pointer
    // value; it is compared and not followed.
    EXPECT_EQ(SceneManager.m_lpLastBgmSource, reinterpret_cast<const void*>(7));

    // "トレーニング終了" leads back to the main menu on the training row.
    ClearSounds();
    Choose(scene, ROW_END);
    EXPECT_EQ(Sounds().back(), SE_DECIDE);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    // Leaving the training drops its cursor entry, which brings the main menu's own entry and its
    // row back into use.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
    EXPECT_EQ(Row(), READY_CMD_TRAINING);
}

// The fix-up works on the record alone. Roster slots outside 0 to 63 and land positions outside
// the list become 0, so 64, -3 and 900 all give slot 0, and land 4 gives 0 because the last
// position is 3. An enemy row such as 70 is left alone here; opening the training checks it
// against the enemy list.
TEST_F(TrainingTest, SaveFixUpKeepsRosterSidesAndLandInRange)
{
    LandTable[LAND_ROCK].m_bTraining = 0;       // land list: random and three lands
    struct CASE
    {
        RECORD in;
        int nLand;
        RECORD out;
        int nLandOut;
    } cases[] = {
        {{63, 0, 5, 1}, 3, {63, 0, 5, 1}, 3},
        {{64, 0, 70, 1}, 4, {0, 0, 70, 1}, 0},
        {{-3, 0, 900, 0}, -1, {0, 0, 0, 0}, 0},
    };
    for (const CASE& c : cases) {
        // A record of its own, apart from the party's, so no scene is needed and nothing has to be
        // put back.
        cTraining rec;
        rec.m_nTrainSide[0] = c.in.nSide1;
        rec.m_bTrainEnemy[0] = c.in.bEnemy1;
        rec.m_nTrainSide[1] = c.in.nSide2;
        rec.m_bTrainEnemy[1] = c.in.bEnemy2;
        rec.m_nTrainLand = c.nLand;
        rec.FixReferences();
        EXPECT_EQ(rec.m_nTrainSide[0], c.out.nSide1) << c.in.nSide1;
        EXPECT_EQ(rec.m_nTrainSide[1], c.out.nSide2) << c.in.nSide2;
        EXPECT_EQ(rec.m_nTrainLand, c.nLandOut) << c.nLand;
    }
}

TEST_F(TrainingTest, WithoutTrainingLandsTheRandomLandIsLandZero)
{
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    Unit(1) = MakeAlly(CLASS_MAGE, "リナ");
    // With no land marked, the list holds only the random marker and the draw has nothing to
    // choose from.
    for (cLand& land : LandTable)
        land.m_bTraining = 0;
    cReadyScene scene;
    Open(scene);
    EXPECT_EQ(TrainingLandList, (VECTOR_CLASS<int32_t>{-1}));
    Choose(scene, ROW_LAND);
    // With a single entry the step up wraps from position 0 to 0.
    Press(scene, CURSOR_KEY_UP, 0);             // one entry: stays on random
    EXPECT_EQ(Record().m_nTrainLand, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    // A random land is drawn on each start.
    for (int nTry = 0; nTry < 5; ++nTry) {
        // A start leaves the fade under way, so it is reset before the next one.
        ResetFades();
        BattleSetup = cBattleSetup();
        // A land number put in beforehand shows that the start really writes the 0 and does not
        // just leave a default standing.
        BattleSetup.m_nLand = 99;
        cReadyScene again;
        Open(again);
        Press(again, 0, SCENE_BUTTON_1);
        ASSERT_EQ(again.m_nSubState, STEP_TO_BATTLE);
        EXPECT_EQ(BattleSetup.m_nLand, 0);
    }
}

// Every choice of the training's menus is heard as it is made: button 1 on
// a command sounds "decide" (system sound 1), button 2 "cancel" (2). From the
// training menu the rows in vPath are chosen, one menu after the other; then
// the cursor goes down nRow rows and the button is pressed.
struct SOUND_CASE
{
    const char* szWhat;
    // Rows confirmed one after the other, each counted from row 0 of the menu just opened.
    // {ROW_ENTRY_1, ENTRY_ALLY, 0} opens entry 1, the roster, and then confirms its first cell.
    std::vector<int> vPath;
    // Steps down in the menu reached by the path. Their cursor sounds are not part of the result.
    int nRow;
    uint16_t wButton;
    int nSound;
    int nState;
    // Compared only while the state is still the training; the rows that end in the main menu
    // carry a 0 that is not checked.
    int nStep;
};
// GoogleTest finds this function through the type's namespace and prints the case's text in
// failure messages in place of the raw bytes of the struct.
void PrintTo(const SOUND_CASE& c, std::ostream* os) { *os << c.szWhat; }

// Plain numbers and not the SE_ names used in the tests above, so the table also fails when the
// number behind a name changes.
constexpr int DECIDE = 1;
constexpr int CANCEL = 2;
constexpr uint16_t B1 = SCENE_BUTTON_1;
constexpr uint16_t B2 = SCENE_BUTTON_2;
constexpr int TRAINING = READY_TRAINING;
constexpr int MAIN_MENU = READY_MAIN_MENU;

// One row for each choice or way back. Take "ally chosen": the path opens entry 1 and the roster,
// no step down follows, button 1 sounds decide, and the confirmation is reached. The rows named
// "back" press button 1 on a menu's last entry, so they sound decide, while leaving by button 2
// sounds cancel.
const SOUND_CASE kSoundCases[] = {
    {"start", {}, ROW_START, B1, DECIDE, TRAINING, STEP_TO_BATTLE},
    {"entry 1", {}, ROW_ENTRY_1, B1, DECIDE, TRAINING, STEP_ENTRY_MENU},
    {"entry 2", {}, ROW_ENTRY_2, B1, DECIDE, TRAINING, STEP_ENTRY_MENU},
    {"land", {}, ROW_LAND, B1, DECIDE, TRAINING, STEP_EDIT_VALUE},
    {"wins", {}, ROW_WINS, B1, DECIDE, TRAINING, STEP_EDIT_VALUE},
    {"end", {}, ROW_END, B1, DECIDE, MAIN_MENU, 0},
    {"training menu left", {}, ROW_START, B2, CANCEL, MAIN_MENU, 0},
    {"land kept", {ROW_LAND}, 0, B1, DECIDE, TRAINING, STEP_MENU},
    {"land put back", {ROW_LAND}, 0, B2, CANCEL, TRAINING, STEP_MENU},
    {"wins kept", {ROW_WINS}, 0, B1, DECIDE, TRAINING, STEP_MENU},
    {"entry menu: ally", {ROW_ENTRY_1}, ENTRY_ALLY, B1, DECIDE, TRAINING, STEP_CHOOSE_ALLY},
    {"entry menu: enemy", {ROW_ENTRY_2}, ENTRY_ENEMY, B1, DECIDE, TRAINING, STEP_CHOOSE_ENEMY},
    {"entry menu: skills", {ROW_ENTRY_1}, ENTRY_SKILL, B1, DECIDE, TRAINING, STEP_SKILLS},
    {"entry menu: back", {ROW_ENTRY_1}, 3, B1, DECIDE, TRAINING, STEP_MENU},
    {"entry menu left", {ROW_ENTRY_2}, 0, B2, CANCEL, TRAINING, STEP_MENU},
    {"ally chosen", {ROW_ENTRY_1, ENTRY_ALLY}, 0, B1, DECIDE, TRAINING, STEP_CONFIRM},
    {"roster left", {ROW_ENTRY_1, ENTRY_ALLY}, 0, B2, CANCEL, TRAINING, STEP_ENTRY_MENU},
    {"enemy chosen", {ROW_ENTRY_2, ENTRY_ENEMY}, 0, B1, DECIDE, TRAINING, STEP_CONFIRM},
    {"enemy list left", {ROW_ENTRY_2, ENTRY_ENEMY}, 0, B2, CANCEL, TRAINING, STEP_ENTRY_MENU},
    {"confirmed", {ROW_ENTRY_1, ENTRY_ALLY, 0}, CONFIRM_ENTRY, B1, DECIDE, TRAINING, STEP_MENU},
    {"confirmation: skills", {ROW_ENTRY_1, ENTRY_ALLY, 0}, CONFIRM_SKILL, B1, DECIDE, TRAINING, STEP_SKILLS},
    {"confirmation: back", {ROW_ENTRY_1, ENTRY_ALLY, 0}, 2, B1, DECIDE, TRAINING, STEP_CHOOSE_ALLY},
    {"confirmation left", {ROW_ENTRY_1, ENTRY_ALLY, 0}, 0, B2, CANCEL, TRAINING, STEP_CHOOSE_ALLY},
    {"skills left", {ROW_ENTRY_1, ENTRY_SKILL}, 0, B2, CANCEL, TRAINING, STEP_ENTRY_MENU},
};

// Joins the training fixture with a case from the table, so SetUp and TearDown run anew for each
// row.
class TrainingSoundTable : public TrainingTest, public ::testing::WithParamInterface<SOUND_CASE>
{
};

TEST_P(TrainingSoundTable, EveryChoiceSoundsDecideAndEveryWayBackCancel)
{
    const SOUND_CASE& c = GetParam();
    Unit(0) = MakeAlly(CLASS_FIGHTER, "アレン");
    Unit(1) = MakeAlly(CLASS_MAGE, "リナ");
    // Unit 0 needs a skill for the rows that open the skill view, and one enemy is allowed for
    // those that open the enemy list.
    ASSERT_GE(Give(Unit(0), LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL)), 0);
    EnemyTable[1].m_nTraining = 1;
    cReadyScene scene;
    Open(scene);
    for (int nRow : c.vPath)
        Choose(scene, nRow);
    for (int i = 0; i < c.nRow; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    // Cleared after the path and the steps down, so the comparison below demands exactly one sound
    // from the last press.
    ClearSounds();
    Press(scene, 0, c.wButton);
    EXPECT_EQ(Sounds(), (std::vector<int>{c.nSound}));
    EXPECT_EQ(scene.m_nState, c.nState);
    if (c.nState == TRAINING) {
        EXPECT_EQ(scene.m_nSubState, c.nStep);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique. Texts that differ just in blanks, punctuation or the case of a word's first letter would
// give the same name, so a new row needs a text that differs in more than that.
INSTANTIATE_TEST_SUITE_P(Choices, TrainingSoundTable, ::testing::ValuesIn(kSoundCases),
                         [](const ::testing::TestParamInfo<SOUND_CASE>& info) {
                             // "entry menu: ally" -> "EntryMenuAlly"
                             std::string strName;
                             // True at the start and after each dropped character, which makes the
                             // next letter a capital: "land put back" becomes "LandPutBack".
                             bool bWordStart = true;
                             for (const char* p = info.param.szWhat; *p; ++p) {
                                 // The character functions are undefined for negative values,
                                 // which a plain char can hold, so the byte is made unsigned
                                 // first.
                                 const unsigned char c = static_cast<unsigned char>(*p);
                                 if (std::isalnum(c))
                                     strName += static_cast<char>(bWordStart ? std::toupper(c) : c);
                                 // A digit counts as part of a word: "entry 1" becomes "Entry1",
                                 // as a digit has no capital form and is taken over unchanged.
                                 bWordStart = !std::isalnum(c);
                             }
                             return strName;
                         });

} // namespace

}  // namespace readytraining_test
