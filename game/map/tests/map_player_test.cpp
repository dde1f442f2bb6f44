// The player's free cursor, the skill look-up page, the attack command's skill and target choice, the battle request, the forecast panels and the start of an enemy's action.
#include <gtest/gtest.h>

#include "game/battle/BattleSetup.h"
#include "game/battle/UnitParams.h"
#include "game/map/tests/MapPlayWorld.h"
#include "model/System.h"

namespace map_player_test {

namespace {

constexpr int FONT_TEXT = 2;
constexpr int SCENE_LOOKUP = 4;
constexpr int SCENE_BATTLE_CMD = 5;

// A 7 x 5 plain stage with a forest at (3, 2). Manual battle mode; no skill
// list is shown anywhere until a test says so.
class MapPlayer : public MapPlayWorld
{
protected:
    void SetUp() override
    {
        MapPlayWorld::SetUp();
        SetMap({".......", ".......", "...f...", ".......", "......."});
        System.m_nBattleMode = 0;
        for (int nList : {LIST_SWORD, LIST_MAGIC})
            ListAt(nList).m_vecScene.assign(11, 0);
        m_SavedSetup = BattleSetup;
    }
    void TearDown() override
    {
        BattleSetup = m_SavedSetup;
        MapPlayWorld::TearDown();
    }
    // The states the cursor leads to do nothing, so that a test sees where it went.
    void StopAt(std::initializer_list<int> states)
    {
        for (int n : states)
            m_Scene.m_vecState[static_cast<size_t>(n)] = SceneState(&cMapScene::StateNone);
    }
    static void Show(int nList, int nScene) { ListAt(nList).m_vecScene.At(nScene) = 1; }

    cBattleSetup m_SavedSetup;
};

TEST_F(MapPlayer, FreeCursorButtonsByWhatStandsOnTheCell)
{
    PutAlly(1, 1);
    PutAlly(5, 1, "リナ")->m_bActed = 1;
    PutEnemy(1, 3);
    PutEnemy(5, 3, "スライム")->m_bDefeated = 1;  // its cell still refers to it
    Show(LIST_MAGIC, SCENE_LOOKUP);
    struct CASE
    {
        const char* szWhat;
        int x, y;
        uint16_t wButton;
        int nState, nStep, nMemory;
        std::vector<int> sounds;
    };
    const CASE cases[] = {
        {"ally that may act", 1, 1, B1, 10, 0, 2, {1}},
        {"ally that has acted", 5, 1, B1, 9, 1, 1, {3}},
        {"enemy: its range", 1, 3, B1, 9, 3, 2, {1}},
        {"defeated unit: map menu", 5, 3, B1, 17, 0, 2, {1}},
        {"empty cell: map menu", 0, 0, B1, 17, 0, 2, {1}},
        {"look-up of an ally", 5, 1, B2, 9, 2, 2, {1}},
        {"look-up of an enemy", 1, 3, B2, 9, 2, 2, {1}},
        {"look-up on an empty cell", 0, 0, B2, 9, 1, 1, {}},
        {"sub-menu", 0, 0, B8, 22, 0, 2, {1}},
        {"first button wins over the eighth", 0, 0, B1 | B8, 17, 0, 2, {1}},
    };
    StopAt({10, 17, 22});
    for (const CASE& c : cases) {
        CursorOn(c.x, c.y);
        Enter(9, 0);
        SoundRecorder sounds;
        Press({{0, c.wButton}});
        EXPECT_EQ(m_Scene.m_nState, c.nState) << c.szWhat;
        EXPECT_EQ(Step(), c.nStep) << c.szWhat;
        EXPECT_EQ(GameCursor().GetMemoryCount(), c.nMemory) << c.szWhat;
        EXPECT_EQ(sounds.Numbers(), c.sounds) << c.szWhat;
    }
    // Without a list shown in the look-up, a unit's look-up is refused.
    ListAt(LIST_MAGIC).m_vecScene.At(SCENE_LOOKUP) = 0;
    CursorOn(1, 1);
    Enter(9, 0);
    SoundRecorder sounds;
    Press({{0, B2}});
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{3}));
}

TEST_F(MapPlayer, EnemyRangeBlinksAndClosesWhereTheCursorIs)
{
    cEnemy* lpEnemy = PutEnemy(2, 2);
    CursorOn(2, 2);
    Enter(9, 0);
    Press({{0, B1}});
    ASSERT_EQ(Step(), 3);
    EXPECT_GT(At(m_Scene.m_vecMoveRange, 2, 2), 0);
    EXPECT_GT(At(m_Scene.m_vecMoveRange, 3, 2), 0);  // the forest is within a fighter's move
    EXPECT_EQ(m_Scene.m_pSelected, lpEnemy);
    Press({{RIGHT, 0}, {0, B1}});
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Cursor().nCellX, 2);  // the range page does not move the cursor
    Press({{0, B2}});
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Cursor().nCellX, 2);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(MapPlayer, LookUpPageStandsBelowTheDescriptionAndSwitchesLists)
{
    cFriend* lpAlly = PutAlly(2, 2);
    lpAlly->m_szText = "一行目\n二行目";  // two lines: the window's top is 216 + 32
    Give(*lpAlly, LIST_MAGIC, 2);
    Show(LIST_SWORD, SCENE_LOOKUP);
    Show(LIST_MAGIC, SCENE_LOOKUP);
    ListAt(LIST_SWORD).m_bShowSP = 0;
    ListAt(LIST_MAGIC).m_bShowSP = 0;
    CursorOn(2, 2);
    Enter(9, 0);
    Press({{0, B2}});
    ASSERT_EQ(Step(), 2);
    // Manual mode opens the first shown list the unit holds a skill in.
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_MAGIC);
    ClearDrawn();
    Frames(1);
    EXPECT_EQ(TextAt(FONT_TEXT, 16, 248, 2), ListAt(LIST_MAGIC).m_szName);  // "魔法"
    EXPECT_EQ(TextAt(FONT_TEXT, 248, 248, 2), ListAt(LIST_SWORD).m_szName);  // the next list beside it
    EXPECT_EQ(m_Scene.m_nSkillRows, 3);  // three slots of the list, at most 10
    SoundRecorder sounds;
    Press({{0, B3}});
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_SWORD);
    Press({{0, B1}});  // nothing
    EXPECT_EQ(Step(), 2);
    Press({{0, B2}});
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{5, 2}));
}

// The attack command: the ally at (2, 2) has moved; the cursor's memory
// holds its start cell, its destination and the menu row, and the command
// pushed one more entry.
class MapAttack : public MapPlayer
{
protected:
    void SetUp() override
    {
        MapPlayer::SetUp();
        m_lpAlly = PutAlly(2, 2);
        m_lpOther = PutAlly(2, 1, "リナ");
        m_lpEnemy = PutEnemy(3, 2);       // on the forest
        m_lpFar = PutEnemy(5, 2, "スライム");
        CursorOn(2, 2);
        GameCursor().PushMemory(1);
        GameCursor().PushMemory(0);
        GameCursor().GetCurrent()->nCellY = 0;  // the menu row of "戦闘"
        GameCursor().PushMemory(0);
        m_Scene.m_pSelected = m_lpAlly;
        m_Scene.m_nViewX = 40;  // somewhere else, so that going back must scroll
        StopAt({10, 28});
        Enter(12, 0);
    }
    cFriend* m_lpAlly = nullptr;
    cFriend* m_lpOther = nullptr;
    cEnemy* m_lpEnemy = nullptr;
    cEnemy* m_lpFar = nullptr;
};

TEST_F(MapAttack, OnlyAnOpponentInsideTheActionAreaIsATarget)
{
    Frames(1);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(Cursor().nCellX, 2);
    EXPECT_EQ(Cursor().nCellY, 2);
    SoundRecorder sounds;
    Press({{0, B1}});                          // itself
    Press({{UP, 0}, {0, B1}});                 // an ally
    Press({{DOWN, 0}, {LEFT, 0}, {0, B1}});    // an empty cell
    Press({{RIGHT, 0}, {RIGHT, 0}, {RIGHT, 0}, {RIGHT, 0}, {0, B1}});  // an enemy two cells off
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{3, 0, 3, 0, 0, 3, 0, 0, 0, 0, 3}));
    EXPECT_EQ(m_Scene.m_pTarget, m_lpFar);

    Press({{LEFT, 0}, {LEFT, 0}, {0, B1}});
    EXPECT_EQ(m_Scene.m_nState, 28);
    EXPECT_EQ(BattleSetup.m_bTraining, 0);
    EXPECT_EQ(BattleSetup.m_lpUnitA, m_lpAlly);
    EXPECT_EQ(BattleSetup.m_lpUnitB, nullptr);
    EXPECT_EQ(BattleSetup.m_lpEnemyA, nullptr);
    EXPECT_EQ(BattleSetup.m_lpEnemyB, m_lpEnemy);
    EXPECT_EQ(BattleSetup.m_nLand, LAND_FOREST);
    EXPECT_EQ(BattleSetup.m_bAttackerIsA, 1);
    EXPECT_EQ(BattleSetup.m_nWinsNeeded, 0);
}

TEST_F(MapAttack, BackingOutInManualModeReturnsToTheActionMenuRow)
{
    Press({{RIGHT, 0}, {0, B2}});
    EXPECT_EQ(m_Scene.m_nState, 10);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 3);
    EXPECT_EQ(Cursor().nCellY, 0);
    EXPECT_EQ(m_Scene.m_nViewX, 2 - 9);
    EXPECT_EQ(m_Scene.m_nViewY, 2 - 7);
}

TEST_F(MapAttack, AutomaticModeChoosesTheSkillFirstAndBackingOutRestoresTheMainSkill)
{
    System.m_nBattleMode = 1;
    Show(LIST_SWORD, SCENE_BATTLE_CMD);
    for (int nSkill : {1, 2})
        SkillAt(LIST_SWORD, nSkill).m_bMapSkill = 1;
    Give(*m_lpAlly, LIST_SWORD, 1);
    Give(*m_lpAlly, LIST_SWORD, 2);
    ASSERT_EQ(SetMainSkill(*m_lpAlly, LIST_SWORD, 0), 1);
    Frames(1);
    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_SWORD);
    EXPECT_EQ(Cursor().nCellY, 0);

    // The second row becomes the main skill; the target choice opens on the unit.
    Press({{DOWN, 0}, {0, B1}});
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(GetMainSkillIndex(*m_lpAlly), 1);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 5);
    EXPECT_EQ(Cursor().nCellX, 2);

    // Back to the skill choice, then out: the main skill of the start is back.
    Press({{0, B2}});
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Cursor().nCellY, 1);
    Press({{0, B2}});
    EXPECT_EQ(m_Scene.m_nState, 10);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(GetMainSkillIndex(*m_lpAlly), 0);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 3);
}

TEST_F(MapAttack, AutomaticModeWithoutAnyListForTheBattleIsRefusedAtOnce)
{
    System.m_nBattleMode = 1;
    SoundRecorder sounds;
    Frames(1);
    EXPECT_EQ(m_Scene.m_nState, 10);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{3}));
    EXPECT_EQ(GameCursor().GetMemoryCount(), 3);
    EXPECT_EQ(m_Scene.m_nViewX, 2 - 9);
}

TEST_F(MapAttack, ASkillThatCannotBePaidIsRefused)
{
    System.m_nBattleMode = 1;
    Show(LIST_SWORD, SCENE_BATTLE_CMD);
    cSkill& skill = SkillAt(LIST_SWORD, 1);
    skill.m_bMapSkill = 1;
    skill.m_nResourceType = 0;
    skill.m_nSP = m_lpAlly->m_Param[PARAM_SP].m_nCurrent + 1;
    Give(*m_lpAlly, LIST_SWORD, 1);
    Frames(1);
    SoundRecorder sounds;
    Press({{0, B1}});
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{3}));
}

// The enemy's action after its move; the ally it aims at stands on the forest.
TEST_F(MapPlayer, StartActionOfAnEnemyAsksForABattleOrUsesItsSkill)
{
    cFriend* lpAlly = PutAlly(3, 2);
    cEnemy* lpEnemy = PutEnemy(4, 2);
    m_Scene.m_bPlayerTurn = 0;
    m_Scene.m_pTarget = lpAlly;
    m_Scene.m_pActingEnemy = lpEnemy;
    m_Scene.m_nActionKind = 1;
    EXPECT_EQ(m_Scene.StartAction(lpEnemy, lpAlly), 1);
    EXPECT_EQ(BattleSetup.m_lpUnitA, lpAlly);
    EXPECT_EQ(BattleSetup.m_lpEnemyB, lpEnemy);
    EXPECT_EQ(BattleSetup.m_lpUnitB, nullptr);
    EXPECT_EQ(BattleSetup.m_nLand, LAND_FOREST);
    EXPECT_EQ(BattleSetup.m_bAttackerIsA, 0);

    // A healing skill on a wounded fellow enemy: recovery sound, no battle.
    cEnemy* lpWounded = PutEnemy(5, 2, "スライム");
    lpWounded->m_Param[PARAM_HP].m_nCurrent = 1;
    cSkill& heal = SkillAt(LIST_SWORD, SkillOfKind(2));
    heal.m_bMapSkill = 1;
    heal.m_nHitRate = 100;
    heal.m_nTarget = 0;
    heal.m_nResourceType = 0;
    heal.m_nSP = 0;
    const int nEntry = Give(*lpEnemy, LIST_SWORD, SkillOfKind(2));
    m_Scene.m_nActionKind = 2;
    m_Scene.m_nSkillList = LIST_SWORD;
    m_Scene.m_nSkill = nEntry;
    SoundRecorder sounds;
    EXPECT_EQ(m_Scene.StartAction(lpEnemy, lpWounded), 0);
    EXPECT_GT(lpWounded->m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{16}));

    m_Scene.m_nActionKind = 0;
    EXPECT_EQ(m_Scene.StartAction(lpEnemy, lpAlly), 0);
}

// Forecast: attack 20 against defence 8 standing on a forest that adds 5 to
// defence; the sword skill has effect 10, hit 90, critical 0, damage rate
// 100 %, and the skill and reaction parameters are equal, so the hit is the
// skill's own rate and the damage 20 + 10 - (8 + 5) = 17.
class MapForecast : public MapPlayer
{
protected:
    void SetUp() override
    {
        MapPlayer::SetUp();
        System.m_nBattleMode = 1;
        System.m_bShowForecast = 1;
        System.m_vecForecastItem.assign(4, 0);
        System.m_vecForecastItem.At(0) = 1;
        System.m_vecForecastItem.At(2) = 1;
        System.m_vecWord.At(1) = "命中";
        System.m_vecWord.At(3) = "威力";
        System.m_dAttackFactor = 1.0;
        System.m_dDefenceFactor = 1.0;
        System.m_dHitFactor = 1.0;
        System.m_nDamageLimit = 999;
        LandTable.At(LAND_FOREST).m_anParam[PARAM_DEFENCE] = 5;
        LandTable.At(LAND_FOREST).m_bPercent = 0;
        cSkill& strike = SkillAt(LIST_SWORD, 1);
        strike.m_bNoParamEffect = 0;
        strike.m_nEffectValue = 10;
        strike.m_nHitRate = 90;
        strike.m_nCritical = 0;
        strike.m_nDamageRate = 100;
        strike.m_nSP = 0;
        m_lpAlly = PutAlly(2, 2);
        m_lpEnemy = PutEnemy(3, 2);
        for (cChara* lpUnit : {static_cast<cChara*>(m_lpAlly), static_cast<cChara*>(m_lpEnemy)}) {
            for (int k : {PARAM_SKILL, PARAM_REACTION}) {
                lpUnit->m_Param[k].m_nValue = 10;
                lpUnit->m_Param[k].m_nCurrent = 10;
            }
        }
        m_lpAlly->m_Param[PARAM_ATTACK].m_nValue = 20;
        m_lpAlly->m_Param[PARAM_ATTACK].m_nCurrent = 20;
        m_lpEnemy->m_Param[PARAM_DEFENCE].m_nValue = 8;
        m_lpEnemy->m_Param[PARAM_DEFENCE].m_nCurrent = 8;
        SetMainSkill(*m_lpAlly, LIST_SWORD, Give(*m_lpAlly, LIST_SWORD, 1));
        ClearDrawn();
    }
    std::vector<std::string> ForecastLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& strLine : TextLines(FONT_TEXT))
            if (strLine.find("命中") != std::string::npos || strLine.find("威力") != std::string::npos)
                lines.push_back(strLine.substr(strLine.find(':') + 1));
        return lines;
    }
    cFriend* m_lpAlly = nullptr;
    cEnemy* m_lpEnemy = nullptr;
};

TEST_F(MapForecast, NumbersCountTheLandUnderTheTarget)
{
    m_Scene.DrawForecast(300, m_lpAlly, m_lpEnemy, LAND_FOREST);
    const std::vector<std::string> lines = ForecastLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "命中  90%");
    EXPECT_EQ(lines[1], "威力 -17");
    // On plain land the defence is its own.
    ClearDrawn();
    m_Scene.DrawForecast(300, m_lpAlly, m_lpEnemy, LAND_PLAIN);
    ASSERT_GE(ForecastLines().size(), 2u);
    EXPECT_EQ(ForecastLines()[1], "威力 -22");
    // The units themselves are not changed by the forecast.
    EXPECT_EQ(m_lpEnemy->m_Param[PARAM_DEFENCE].m_nCurrent, 8);
}

TEST_F(MapForecast, NothingForOneSideAMissingUnitOrTheSwitchOff)
{
    cFriend* lpOther = PutAlly(2, 3, "リナ");
    m_Scene.DrawForecast(300, m_lpAlly, lpOther, LAND_PLAIN);
    m_Scene.DrawForecast(300, m_lpAlly, nullptr, LAND_PLAIN);
    m_Scene.DrawForecast(300, nullptr, m_lpEnemy, LAND_PLAIN);
    System.m_bShowForecast = 0;
    m_Scene.DrawForecast(300, m_lpAlly, m_lpEnemy, LAND_PLAIN);
    EXPECT_TRUE(ForecastLines().empty());
}

TEST_F(MapForecast, TargetChoiceShowsTheForecastOnlyInAutomaticMode)
{
    CursorOn(2, 2);
    GameCursor().PushMemory(1);
    GameCursor().PushMemory(0);
    GameCursor().PushMemory(0);
    m_Scene.m_pSelected = m_lpAlly;
    m_Scene.CalcActionArea(m_lpAlly, 2, 2, 1);
    GameCursor().PushPos(2, 2);
    Enter(12, 1);
    Press({{RIGHT, 0}});
    EXPECT_EQ(m_Scene.m_pTarget, m_lpEnemy);
    ClearDrawn();
    Frames(1);
    // The enemy's panel has no main skill: its hit only.
    EXPECT_EQ(ForecastLines(), (std::vector<std::string>{"命中  90%", "威力 -17", "命中   0%"}));
    System.m_nBattleMode = 0;
    ClearDrawn();
    Press({{UP, 0}, {DOWN, 0}});
    EXPECT_EQ(m_Scene.m_pTarget, m_lpEnemy);
    EXPECT_TRUE(ForecastLines().empty());
}

}  // namespace

}  // namespace map_player_test
