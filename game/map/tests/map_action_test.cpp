// A player unit's move, its action menu, the end of its action, the search and the sub-menu, driven by scripted keys.
#include <gtest/gtest.h>

#include "game/core/GameWindow.h"
#include "game/battle/UnitParams.h"
#include "game/map/tests/MapPlayWorld.h"
#include "model/System.h"

namespace map_action_test {

namespace {

using Texts = std::vector<std::string>;

// The default unit commands are "特殊" "戦闘" "待機" "装備" "スキル"
// "ストック", numbered 0 to 5; the sub-menu has five entries.
class MapAction : public MapPlayWorld
{
protected:
    void SetUp() override
    {
        MapPlayWorld::SetUp();
        SetMap({".......", ".......", ".......", ".......", "......."});
        Stage.m_vecEvent.clear();
        System.m_nBattleMode = 0;
        System.m_bAutoTurnEnd = 0;
    }

    // Automatic battle mode: a unit at (3, 2) holding the first nSkills map
    // skills of the sword list (shown in the map's battle only), selected, the
    // cursor three levels deep as the action menu leaves it.
    cFriend* AutomaticUnitWithSwordSkills(int nSkills)
    {
        System.m_nBattleMode = 1;
        cFriend* lpUnit = PutAlly(3, 2);
        ListAt(LIST_SWORD).m_vecScene.assign(11, 0);
        ListAt(LIST_MAGIC).m_vecScene.assign(11, 0);
        ListAt(LIST_SWORD).m_vecScene.At(5) = 1;
        for (int nSkill = 1; nSkill <= nSkills; ++nSkill) {
            SkillAt(LIST_SWORD, nSkill).m_bMapSkill = 1;
            Give(*lpUnit, LIST_SWORD, nSkill);
        }
        m_Scene.m_pSelected = lpUnit;
        CursorOn(3, 2);
        GameCursor().PushMemory(1);
        GameCursor().PushMemory(0);
        GameCursor().PushMemory(0);
        return lpUnit;
    }

    // A stage event with one page per timing given; every page names its
    // special command after its event and page.
    cEvent& AddEvent(std::initializer_list<int> timings)
    {
        cEvent& event = Stage.m_vecEvent.emplace_back();
        event.m_vecPage.clear();
        for (int nTiming : timings) {
            cEventPage& page = event.m_vecPage.emplace_back();
            page.m_nTiming = nTiming;
            page.m_szSpecialCmd = "E" + std::to_string(Stage.m_vecEvent.size()) + "P" +
                                  std::to_string(event.m_vecPage.size());
        }
        return event;
    }
};

TEST_F(MapAction, AttackIsOfferedOnlyWithAnEnemyOrthogonallyNext)
{
    struct CASE
    {
        const char* szWhat;
        int ux, uy;             // the unit
        int ox, oy, nOther;     // the other unit: 0 none, 1 ally, 2 enemy, 3 enemy off the map
        bool bAttack;
    };
    const CASE cases[] = {
        {"enemy left", 3, 2, 2, 2, 2, true},    {"enemy right", 3, 2, 4, 2, 2, true},
        {"enemy above", 3, 2, 3, 1, 2, true},   {"enemy below", 3, 2, 3, 3, 2, true},
        {"enemy diagonal", 3, 2, 4, 3, 2, false}, {"ally next", 3, 2, 4, 2, 1, false},
        {"enemy off the map", 3, 2, 4, 2, 3, false}, {"nobody, corner", 0, 0, 0, 0, 0, false},
        {"enemy two cells away", 3, 2, 5, 2, 2, false}, {"corner, enemy next", 0, 0, 1, 0, 2, true},
    };
    for (const CASE& c : cases) {
        SetMap({".......", ".......", ".......", ".......", "......."});
        m_Scene.m_listAllies.clear();
        m_Scene.m_listEnemies.clear();
        cFriend* lpUnit = PutAlly(c.ux, c.uy);
        if (c.nOther == 1)
            PutAlly(c.ox, c.oy, "リナ");
        if (c.nOther >= 2)
            PutEnemy(c.ox, c.oy)->m_bPlaced = c.nOther == 2;
        m_Scene.BuildActionMenu(lpUnit);
        const Texts expected = c.bAttack ? Texts{"戦闘", "待機", "装備", "スキル", "ストック"}
                                         : Texts{"待機", "装備", "スキル", "ストック"};
        EXPECT_EQ(MenuTexts(), expected) << c.szWhat;
    }
    // Entries carry their command numbers.
    std::vector<int> numbers;
    for (const cMapScene::ACTION_ENTRY& entry : m_Scene.m_vecActionEntry)
        numbers.push_back(entry.nNum);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(MapAction, SpecialCommandsComeFirstInEventAndPageOrder)
{
    cFriend* lpUnit = PutAlly(3, 2);
    PutEnemy(4, 2);
    AddEvent({0, 3, 16});       // E1P2 and E1P3
    cEvent& second = AddEvent({3, 3});
    second.m_vecPage[0].m_bTurnA = 1;  // E2P1 only on turn 5
    second.m_vecPage[0].m_nTurnAValue = 5;
    AddEvent({16});             // E3P1
    m_Scene.BuildActionMenu(lpUnit);
    EXPECT_EQ(MenuTexts(), (Texts{"E1P2", "E1P3", "E2P2", "E3P1", "戦闘", "待機", "装備", "スキル", "ストック"}));
    EXPECT_EQ(m_Scene.m_vecActionEntry[0].nNum, 0);
    EXPECT_EQ(m_Scene.m_vecActionEntry[0].lpPage, &Stage.m_vecEvent[0].m_vecPage[1]);
    EXPECT_EQ(m_Scene.m_vecActionEntry[3].lpPage, &Stage.m_vecEvent[2].m_vecPage[0]);

    // A page whose unit condition fails offers nothing: only enemies count here.
    cEventPage& page = Stage.m_vecEvent[2].m_vecPage[0];
    page.m_nArea = 1;
    page.m_nSubject = 3;  // the acting unit
    page.m_bEnemyID = 1;
    page.m_nEnemyID = 7;
    lpUnit->m_nSide = 0;
    m_Scene.BuildActionMenu(lpUnit);
    EXPECT_EQ(MenuTexts().size(), 8u);
    EXPECT_EQ(MenuTexts()[2], "E2P2");
    EXPECT_EQ(MenuTexts()[3], "戦闘");
}

// A page whose subject is anyone in its area, with "is there" or "is not
// there": the menu asks with no list of units and must answer as the event
// run, which asks with one, does.
TEST_F(MapAction, ASpecialCommandForAnyoneInItsAreaFollowsWhoStandsThere)
{
    struct CASE
    {
        const char* szWhat;
        int nOther;    // on the group's cell (5, 0): 0 nobody, 1 an ally, 2 an enemy, 3 an ally off the map
        int nPresence; // 0 is there, 1 is not there
        bool bOffered;
    };
    const CASE cases[] = {
        {"ally there, is there", 1, 0, true},        {"ally there, is not there", 1, 1, false},
        {"enemy there, is there", 2, 0, true},       {"enemy there, is not there", 2, 1, false},
        {"nobody there, is there", 0, 0, false},     {"nobody there, is not there", 0, 1, true},
        {"ally off the map, is there", 3, 0, false}, {"ally off the map, is not there", 3, 1, true},
    };
    Stage.m_vecGroupPos.resize(2);
    Stage.m_vecGroupPos[1].m_vecPos = {{5, 0}};
    for (const CASE& c : cases) {
        m_Scene.m_listAllies.clear();
        m_Scene.m_listEnemies.clear();
        SetMap({".......", ".......", ".......", ".......", "......."});
        Stage.m_vecEvent.clear();
        cFriend* lpUnit = PutAlly(1, 3);
        if (c.nOther == 1 || c.nOther == 3)
            PutAlly(5, 0, "リナ")->m_bPlaced = c.nOther == 1;
        if (c.nOther == 2)
            PutEnemy(5, 0);
        cEventPage& page = AddEvent({3}).m_vecPage[0];
        page.m_nArea = 3;
        page.m_nGroupPos = 1;
        page.m_nSubject = 0;
        page.m_nPresence = c.nPresence;
        m_Scene.BuildActionMenu(lpUnit);
        const bool bOffered = !MenuTexts().empty() && MenuTexts()[0] == "E1P1";
        EXPECT_EQ(bOffered, c.bOffered) << c.szWhat << ": " << ::testing::PrintToString(MenuTexts());
        LIST_CLASS<cChara*> matched;
        EXPECT_EQ(m_Scene.CheckPageVariable(lpUnit, &Stage.m_vecEvent[0], &page, &matched), c.bOffered ? 1 : 0)
            << c.szWhat << ", asked with a list";
    }
}

TEST_F(MapAction, SpecialCommandsAreAppendedToAShortMenuAndAnOffSpecialKeepsTheFirstCommand)
{
    cFriend* lpUnit = PutAlly(3, 2);
    for (cCmd& command : System.m_UnitCmd)
        command.m_bEnable = 0;
    AddEvent({3, 16, 3});
    m_Scene.BuildActionMenu(lpUnit);
    EXPECT_EQ(MenuTexts(), (Texts{"E1P1", "E1P2", "E1P3"}));

    // With the list's special command switched off, the first command left
    // ("待機" here) is not taken for it.
    Stage.m_vecEvent.clear();
    System.m_UnitCmd[2].m_bEnable = 1;
    System.m_UnitCmd[3].m_bEnable = 1;
    m_Scene.BuildActionMenu(lpUnit);
    EXPECT_EQ(MenuTexts(), (Texts{"待機", "装備"}));
}

// A unit command list longer than the six commands (a newer file): the
// commands past them are not offered, so none leads into a state of the
// enemies' phase, the stage's end or past the state table.
TEST_F(MapAction, CommandsPastTheSixAreNotOffered)
{
    cFriend* lpUnit = PutAlly(3, 2);
    // Commands 6 to 30 would lead to states 17 to 41.
    for (int i = 6; i <= 30; ++i)
        System.m_UnitCmd.push_back(cCmd(("追加" + std::to_string(i)).c_str()));
    m_Scene.BuildActionMenu(lpUnit);
    EXPECT_EQ(MenuTexts(), (Texts{"待機", "装備", "スキル", "ストック"}));
    for (const cMapScene::ACTION_ENTRY& entry : m_Scene.m_vecActionEntry)
        EXPECT_LE(entry.nNum, 5);
}

TEST_F(MapAction, CancelledMoveGoesBackToTheStartCell)
{
    cFriend* lpUnit = PutAlly(2, 2);
    PutEnemy(5, 2);
    CursorOn(2, 2);
    Enter(9, 0);
    SoundRecorder sounds;
    EXPECT_EQ(Press({{0, B1}}), 10);
    EXPECT_EQ(m_Scene.m_pSelected, lpUnit);
    EXPECT_EQ(Press({{RIGHT, 0}, {RIGHT, 0}}), 10);
    EXPECT_EQ(Cursor().nCellX, 4);
    EXPECT_EQ(Press({{0, B1}}), 10);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(lpUnit->m_nMapX, 4);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(4, 2)), lpUnit);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(2, 2)), nullptr);
    EXPECT_EQ(MenuTexts(), (Texts{"戦闘", "待機", "装備", "スキル", "ストック"}));

    // Cancel: the unit stands on its start cell again, the cursor with it.
    EXPECT_EQ(Press({{0, B2}}), 10);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(lpUnit->m_nMapX, 2);
    EXPECT_EQ(lpUnit->m_nMapY, 2);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(2, 2)), lpUnit);
    EXPECT_EQ(m_Scene.m_vecCellUnit.At(MapCellIndex(4, 2)), nullptr);
    EXPECT_EQ(Cursor().nCellX, 2);
    EXPECT_EQ(m_Scene.m_nViewX, 2 - 9);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 2);

    // A second cancel gives the free cursor back.
    EXPECT_EQ(Press({{0, B2}}), 9);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{1, 0, 0, 1, 2, 2}));
}

TEST_F(MapAction, DestinationOutsideTheRangeOrOnAnotherUnitIsRefused)
{
    cFriend* lpUnit = PutAlly(1, 2);
    PutAlly(2, 2, "リナ");
    CursorOn(1, 2);
    Enter(9, 0);
    Press({{0, B1}});
    SoundRecorder sounds;
    EXPECT_EQ(Press({{RIGHT, 0}, {0, B1}}), 10);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(lpUnit->m_nMapX, 1);
    // Staying on its own cell is a move.
    EXPECT_EQ(Press({{LEFT, 0}, {0, B1}}), 10);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{0, 1, 3, 0, 1}));
}

TEST_F(MapAction, MenuCommandsLeadToTheirStates)
{
    cFriend* lpUnit = PutAlly(3, 2);
    PutEnemy(4, 2);
    AddEvent({3});
    struct CASE
    {
        int nDown;
        int nState;
    };
    // Rows: "E1P1" "戦闘" "待機" "装備" "スキル" "ストック".
    const CASE cases[] = {{0, 11}, {1, 12}, {3, 14}, {4, 15}, {5, 16}, {6, 11}};
    for (const CASE& c : cases) {
        CursorOn(3, 2);
        GameCursor().PushMemory(1);
        GameCursor().PushMemory(0);
        m_Scene.m_pSelected = lpUnit;
        m_Scene.BuildActionMenu(lpUnit);
        m_Scene.m_pSpecialPage = nullptr;
        Enter(10, 2);
        for (int i = 0; i < c.nDown; ++i)
            Press({{DOWN, 0}});
        m_Scene.m_vecState[static_cast<size_t>(c.nState)] = SceneState(&cMapScene::StateNone);
        EXPECT_EQ(Press({{0, B1}}), c.nState) << c.nDown;
        EXPECT_EQ(GameCursor().GetMemoryCount(), 4);
        EXPECT_EQ(m_Scene.m_pSpecialPage, c.nState == 11 ? &Stage.m_vecEvent[0].m_vecPage[0] : nullptr);
    }
}

TEST_F(MapAction, MenusWithoutEnabledEntriesIgnoreTheFirstButton)
{
    cFriend* lpUnit = PutAlly(3, 2);
    for (cCmd& command : System.m_UnitCmd)
        command.m_bEnable = 0;
    CursorOn(3, 2);
    GameCursor().PushMemory(1);
    GameCursor().PushMemory(0);
    m_Scene.m_pSelected = lpUnit;
    m_Scene.BuildActionMenu(lpUnit);
    ASSERT_TRUE(m_Scene.m_vecActionMenu.empty());
    Enter(10, 2);
    SoundRecorder sounds;
    EXPECT_EQ(Press({{0, B1}, {DOWN, 0}, {0, B1}}), 10);
    EXPECT_EQ(Step(), 2);

    for (cCmd& entry : System.m_MapTestCmd)
        entry.m_bEnable = 0;
    CursorOn(3, 2);
    GameCursor().PushMemory(0);
    Enter(22, 0);
    EXPECT_EQ(Press({{0, B1}, {0, B1}}), 22);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{0}));  // the pointer's move only
    EXPECT_EQ(Press({{0, B2}}), 9);
}

TEST_F(MapAction, SubMenuOffersRetryAndQuitOutsideATestPlay)
{
    struct CASE
    {
        int bTest;
        int nDown;
        int nState;
    };
    const CASE cases[] = {{0, 0, 23}, {0, 1, 27}, {0, 2, 23}, {1, 1, 24}, {1, 3, 26}, {1, 4, 27}};
    for (const CASE& c : cases) {
        bTestPlay = c.bTest;
        CursorOn(3, 2);
        GameCursor().PushMemory(0);
        Enter(22, 0);
        for (int i = 0; i < c.nDown; ++i)
            Press({{DOWN, 0}});
        m_Scene.m_vecState[static_cast<size_t>(c.nState)] = SceneState(&cMapScene::StateNone);
        EXPECT_EQ(Press({{0, B1}}), c.nState) << c.bTest << " " << c.nDown;
        EXPECT_EQ(cCmd::GetEnableNum(m_Scene.m_vecSubMenu), c.bTest ? 5 : 2);
        EXPECT_EQ(GameCursor().GetMemoryCount(), 3);
    }
}

TEST_F(MapAction, SearchPutsTheCursorOnTheFirstAllyThatMayAct)
{
    cFriend* lpFirst = PutAlly(1, 1);
    cFriend* lpSecond = PutAlly(5, 3, "リナ");
    cFriend* lpThird = PutAlly(6, 4, "ケイ");
    lpFirst->m_bActed = 1;
    lpSecond->m_bPlaced = 0;
    CursorOn(0, 0);
    GameCursor().PushMemory(0);
    Enter(18, 0);
    EXPECT_EQ(Frames(1), 9);
    EXPECT_EQ(Cursor().nCellX, 6);
    EXPECT_EQ(Cursor().nCellY, 4);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);

    // Nobody may act: the cursor takes the view's centre.
    lpThird->m_bActed = 1;
    m_Scene.m_nViewX = -7;
    m_Scene.m_nViewY = -5;
    Enter(18, 0);
    Frames(1);
    EXPECT_EQ(Cursor().nCellX, 2);
    EXPECT_EQ(Cursor().nCellY, 2);
}

TEST_F(MapAction, WaitInManualModeEndsTheActionAtOnce)
{
    cFriend* lpUnit = PutAlly(3, 2);
    CursorOn(3, 2);
    GameCursor().PushMemory(1);
    GameCursor().PushMemory(0);
    m_Scene.m_pSelected = lpUnit;
    m_Scene.BuildActionMenu(lpUnit);
    Enter(10, 2);
    EXPECT_EQ(Press({{0, B1}}), 9);  // "待機" is the first row without an enemy near
    EXPECT_EQ(lpUnit->m_bActed, 1);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(MapAction, ActingAgainAfterAWonBattleClearsTheActedFlag)
{
    cFriend* lpUnit = PutAlly(3, 2);
    m_Scene.m_pSelected = lpUnit;
    m_Scene.m_bActAgain = 1;
    Enter(13, 3);
    EXPECT_EQ(Frames(1), 9);
    EXPECT_EQ(lpUnit->m_bActed, 0);
    EXPECT_EQ(m_Scene.m_bActAgain, 0);
    // It may be chosen again with the free cursor.
    CursorOn(3, 2);
    Enter(9, 0);
    EXPECT_EQ(Press({{0, B1}}), 10);
    // Without the option the action ends it for the turn.
    Enter(13, 3);
    EXPECT_EQ(Frames(1), 9);
    EXPECT_EQ(lpUnit->m_bActed, 1);
}

TEST_F(MapAction, TheLastAllysActionEndsTheTurnByItselfWithTheOption)
{
    System.m_bAutoTurnEnd = 1;
    cFriend* lpFirst = PutAlly(1, 1);
    cFriend* lpSecond = PutAlly(5, 3, "リナ");
    PutAlly(6, 4, "ケイ")->m_bPlaced = 0;  // off the map: never counts
    m_Scene.m_listEnemies.clear();

    // Another ally may still act: the free cursor comes back.
    m_Scene.m_pSelected = lpFirst;
    CursorOn(1, 1);
    Enter(13, 3);
    EXPECT_EQ(Frames(1), 9);
    EXPECT_EQ(m_Scene.m_bPlayerTurn, 1);

    // The last one: the enemies' turn, the allies' flags cleared for the next.
    m_Scene.m_pSelected = lpSecond;
    Enter(13, 3);
    EXPECT_EQ(Frames(1), 29);
    EXPECT_EQ(m_Scene.m_bPlayerTurn, 0);
    EXPECT_EQ(lpFirst->m_bActed, 0);
    EXPECT_EQ(lpSecond->m_bActed, 0);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);

    // Without the option the turn waits for the map menu.
    System.m_bAutoTurnEnd = 0;
    m_Scene.m_bPlayerTurn = 1;
    lpFirst->m_bActed = 1;
    Enter(13, 3);
    EXPECT_EQ(Frames(1), 9);
    EXPECT_EQ(m_Scene.m_bPlayerTurn, 1);
}

TEST_F(MapAction, AutomaticModeWaitOpensTheMainSkillChoiceFirst)
{
    cFriend* lpUnit = AutomaticUnitWithSwordSkills(2);
    Enter(13, 0);
    EXPECT_EQ(Frames(1), 13);
    EXPECT_EQ(Step(), 1);
    SoundRecorder sounds;
    EXPECT_EQ(Press({{DOWN, 0}, {0, B1}}), 9);
    EXPECT_EQ(GetMainSkillIndex(*lpUnit), 1);
    EXPECT_EQ(lpUnit->m_bActed, 1);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{0, 7}));
}

// A unit without a main skill: the choice opens on the first row, wherever
// the cursor of the level it opens on stood before.
TEST_F(MapAction, TheMainSkillChoiceWithoutAMainSkillOpensOnTheFirstRow)
{
    cFriend* lpUnit = AutomaticUnitWithSwordSkills(3);
    *GameCursor().GetCurrent() = CURSOR_ENTRY{1, 2, 40, 60};
    Enter(13, 0);
    Frames(1);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(Cursor().nCellY, 0);
    EXPECT_EQ(Cursor().nCellX, 0);
    EXPECT_EQ(Press({{0, B1}}), 9);
    EXPECT_EQ(GetMainSkillIndex(*lpUnit), 0);
}

}  // namespace

}  // namespace map_action_test
