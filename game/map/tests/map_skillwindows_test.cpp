// The action menu's main-skill, map-skill and stock windows with their target step, driven frame by frame with scripted buttons.
#include <gtest/gtest.h>

#include "game/battle/UnitParams.h"
#include "game/core/Input.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"

namespace map_skillwindows_test {

namespace {

// These numbers index m_Scene.m_vecState, from which Frame fetches the handler to call.
constexpr int STATE_ACTION_MENU = 10;
constexpr int STATE_ACTION_END = 13;
constexpr int STATE_MAIN_SKILL = 14;
constexpr int STATE_MAP_SKILL = 15;
constexpr int STATE_STOCK = 16;
// The steps are values of m_nSubState within one window state. Enter sets 0, and the first frame
// moves on to the list unless the window refuses to open.
constexpr int STEP_LIST = 1;
constexpr int STEP_TARGET = 3;
constexpr uint16_t B1 = SCENE_BUTTON_1;
constexpr uint16_t B2 = SCENE_BUTTON_2;
constexpr uint16_t B3 = SCENE_BUTTON_3;
constexpr uint16_t UP = CURSOR_KEY_UP;
constexpr uint16_t DOWN = CURSOR_KEY_DOWN;
constexpr uint16_t LEFT = CURSOR_KEY_LEFT;
constexpr uint16_t RIGHT = CURSOR_KEY_RIGHT;

// Skill numbers as SkillAt and Give take them, each the first one after the base constant of its
// kind.
constexpr int HEAL = SKILL_KIND_RECOVERY + 1;
constexpr int STRIKE = SKILL_KIND_PHYSICAL + 1;
constexpr int BOLT = SKILL_KIND_MAGIC + 1;
constexpr int WEAPON = SKILL_KIND_PHYSICAL_WEAPON + 1;

// The user stands at (3, 2) with a heal in the sword list. Around it: a
// wounded friend at (4, 2), a friend at full health at (3, 3), an enemy at
// (2, 2); a wounded friend out of reach at (6, 2). The heal (both lists)
// restores HP and is usable by the map's skill and stock commands on the
// own side; every list shows in every context.
class SkillWindows : public MapWorld
{
protected:
    void SetUp() override
    {
        MapWorld::SetUp();
        SetMap({"........", "........", "........", "........", "........", "........"});
        for (int nList : {LIST_SWORD, LIST_MAGIC}) {
            // Every context flag starts at 1, so a list is missing from a window only where
            // HideLists has cleared its flag.
            ListAt(nList).m_vecScene.assign(SKILL_SCENE_NUM, 1);
            cSkill& heal = SkillAt(nList, HEAL);
            heal.m_nEffectValue = 13;
            heal.m_nDamageRate = 100;
            heal.m_nHitRate = 100;
            heal.m_nCritical = 0;
            heal.m_nElem = 0;
            heal.m_bMapSkill = 1;
            heal.m_bMapStock = 1;
            heal.m_nTarget = 0;
            // These three may be used on the map too, so when STRIKE is turned down in the
            // map-skill window the cause is not a missing flag.
            SkillAt(nList, STRIKE).m_bMapSkill = 1;
            SkillAt(nList, BOLT).m_bMapSkill = 1;
            SkillAt(nList, WEAPON).m_bMapSkill = 1;
        }
        m_lpUser = Place(MakeAlly(CLASS_FIGHTER, "アレン"), SIDE_ALLY, 3, 2);
        m_lpWounded = Place(MakeAlly(CLASS_MAGE, "リナ"), SIDE_ALLY, 4, 2);
        m_lpHealthy = Place(MakeAlly(CLASS_MAGE, "ミア"), SIDE_ALLY, 3, 3);
        m_lpEnemy = Place(MakeEnemy(CLASS_FIGHTER, "ゴブリン"), SIDE_ENEMY, 2, 2);
        m_lpFar = Place(MakeAlly(CLASS_MAGE, "カイ"), SIDE_ALLY, 6, 2);
        // The far friend and the enemy are wounded as well. Their refusals therefore come from
        // distance and side, not from full health, and an HP still at 1 shows that no heal reached
        // them.
        for (cChara* lpUnit : {m_lpWounded, m_lpFar, m_lpEnemy})
            lpUnit->m_Param[PARAM_HP].m_nCurrent = 1;
        m_nHealRow = Give(*m_lpUser, LIST_SWORD, HEAL);
        CurrentParty().FixReferences();
        m_Scene.m_pSelected = m_lpUser;
        OpenFromActionMenu();
    }

    // Adds a unit through AddUnit and then overwrites it with the prepared one. The caller gets
    // the pointer to the added unit, not to the copy it passed in.
    cChara* Place(const cChara& unit, int nSide, int x, int y)
    {
        cChara* lpUnit = AddUnit(nSide, unit.m_nClass, x, y);
        *lpUnit = unit;
        // The assignment above replaced the whole unit, including what AddUnit had set, so side,
        // placement and cell must be written after it.
        lpUnit->m_nSide = nSide;
        lpUnit->m_bPlaced = 1;
        lpUnit->m_nMapX = x;
        lpUnit->m_nMapY = y;
        return lpUnit;
    }
    // The map cursor on the user, the action menu's row above it, and the
    // level the menu pushed for the window.
    void OpenFromActionMenu()
    {
        CURSOR_CLASS& cursor = GameCursor();
        m_Scene.SetCursorCell(*cursor.ResetMemory(), 3, 2);
        // Row 4 is an arbitrary mark on the action menu's level. ExpectBackOnTheActionMenu looks
        // for it once the window's level above has been popped, which takes the count from 3 to 2.
        cursor.PushMemory(0)->nCellY = 4;
        cursor.PushMemory(0);
        // Far from the view that centres the user, (-6, -5), so a scroll to the user and a view
        // left alone can be told apart.
        m_Scene.m_nViewX = 20;
        m_Scene.m_nViewY = 20;
    }
    // Step 0 makes the next frame run the opening of the state, where the refusals happen.
    void Enter(int nState)
    {
        m_Scene.m_nState = nState;
        m_Scene.m_nSubState = 0;
    }
    // Runs one frame by calling the current state's handler directly, with the buttons and
    // directions given. It returns the state after the frame, so a test can check a transition in
    // the same line.
    int Frame(uint16_t wButton = 0, uint16_t wDir = 0)
    {
        cInputDevice& keys = InputDevices().At(0);
        keys.m_wButton = wButton;
        keys.m_wDir = wDir;
        ClearDrawn();
        (static_cast<cScene&>(m_Scene).*m_Scene.m_vecState.at(static_cast<size_t>(m_Scene.m_nState)))();
        // The keys are released again, so a press lasts exactly one frame.
        keys = cInputDevice();
        return m_Scene.m_nState;
    }
    // Presses the direction in n separate frames. A count of zero or less does nothing, so a row
    // above the current one can't be reached by passing DOWN.
    void Frames(uint16_t wDir, int n)
    {
        for (int i = 0; i < n; ++i)
            Frame(0, wDir);
    }
    int Row() const { return GameCursor().GetCurrent()->nCellY; }
    // Back on the action menu's row, one level popped.
    void ExpectBackOnTheActionMenu()
    {
        EXPECT_EQ(m_Scene.m_nState, STATE_ACTION_MENU);
        EXPECT_EQ(m_Scene.m_nSubState, 2);
        EXPECT_EQ(GameCursor().GetMemoryCount(), 2);
        EXPECT_EQ(Row(), 4);
    }
    void ExpectScrolledToTheUser()
    {
        // The view's origin lies 9 columns and 7 rows before the user's cell (3, 2), which gives
        // (-6, -5).
        EXPECT_EQ(m_Scene.m_nViewX, 3 - 9);
        EXPECT_EQ(m_Scene.m_nViewY, 2 - 7);
    }
    // Picks the heal in the map-skill window and moves the cursor by steps.
    void AimHeal(std::initializer_list<uint16_t> moves)
    {
        Enter(STATE_MAP_SKILL);
        Frame();
        // Counts from the row the window opened on, which may be a remembered one rather than the
        // top.
        Frames(DOWN, m_nHealRow - Row());
        // A failed ASSERT leaves only this helper. The calling test goes on, so its own checks
        // must still be able to run.
        ASSERT_EQ(Frame(B1), STATE_MAP_SKILL);
        ASSERT_EQ(m_Scene.m_nSubState, STEP_TARGET);
        for (uint16_t wDir : moves)
            Frame(0, wDir);
    }
    // Clears the context's flag in both lists that SetUp prepared, so that the window has neither
    // of them to show.
    static void HideLists(int nScene)
    {
        for (int nList : {LIST_SWORD, LIST_MAGIC})
            ListAt(nList).m_vecScene.At(nScene) = 0;
    }

    // Records the sound numbers in playing order; the tests compare them to tell a refusal, a step
    // and a decision apart.
    SoundRecorder m_Sounds;
    cChara* m_lpUser = nullptr;
    cChara* m_lpWounded = nullptr;
    cChara* m_lpHealthy = nullptr;
    cChara* m_lpEnemy = nullptr;
    cChara* m_lpFar = nullptr;
    int m_nHealRow = 0;
};

// -- Refusals on opening ----------------------------------------------------------

struct RefusalCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* szWhat;
    int nState;
    int nBattleMode;
    int nHiddenScene;  // lists hidden in this context, -1 none
};

class WindowRefusals : public SkillWindows, public testing::WithParamInterface<RefusalCase> {};

TEST_P(WindowRefusals, BuzzBackToTheActionMenuWithTheUserInView)
{
    const RefusalCase& c = GetParam();
    System.m_nBattleMode = c.nBattleMode;
    if (c.nHiddenScene >= 0)
        HideLists(c.nHiddenScene);
    Enter(c.nState);
    // No button is pressed: the refusal has to come from the opening frame itself.
    Frame();
    ExpectBackOnTheActionMenu();
    ExpectScrolledToTheUser();
    // Exactly one sound, number 3, the one heard for the refusals throughout these tests.
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{3}));
}

// The main skill needs battle mode 1 to get past its first refusal. The second case sets that
// mode, so only the hidden lists can turn it away.
INSTANTIATE_TEST_SUITE_P(
    Opening, WindowRefusals,
    testing::Values(RefusalCase{"MainSkillInManualMode", STATE_MAIN_SKILL, 0, -1},
                    RefusalCase{"MainSkillWithoutLists", STATE_MAIN_SKILL, 1, SKILL_SCENE_AUTO_MAP},
                    RefusalCase{"MapSkillWithoutLists", STATE_MAP_SKILL, 0, SKILL_SCENE_MAP_SKILL},
                    RefusalCase{"StockWithoutLists", STATE_STOCK, 0, SKILL_SCENE_MAP_STOCK}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.szWhat); });

// -- Main skill -------------------------------------------------------------------

TEST_F(SkillWindows, MainSkillWindowOpensOnTheMainSkillAndStaysOpenWhenOneIsSet)
{
    // In mode 0 the window would refuse to open, as the refusal cases show.
    System.m_nBattleMode = 1;
    const int nBolt = Give(*m_lpUser, LIST_MAGIC, BOLT);
    const int nStrike = Give(*m_lpUser, LIST_SWORD, STRIKE);
    const int nWeapon = Give(*m_lpUser, LIST_SWORD, WEAPON);
    // The main skill is put in the magic list, so opening there proves that the window follows it
    // instead of starting with the sword list.
    ASSERT_EQ(SetMainSkill(*m_lpUser, LIST_MAGIC, nBolt), 1);
    Enter(STATE_MAIN_SKILL);
    Frame();
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_MAGIC);
    EXPECT_EQ(Row(), nBolt);
    // Button 3 turns to the sword list, which opens on its top.
    Frame(B3);
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_SWORD);
    EXPECT_EQ(Row(), 0);
    Frames(DOWN, nStrike);
    EXPECT_EQ(Frame(B1), STATE_MAIN_SKILL);
    EXPECT_EQ(GetMainSkillList(*m_lpUser), LIST_SWORD);
    EXPECT_EQ(GetMainSkillIndex(*m_lpUser), nStrike);
    EXPECT_EQ(m_Scene.m_nSkill, nStrike);
    // A weapon is no skill to fight with: refused, the main skill stays.
    Frames(DOWN, nWeapon - nStrike);
    EXPECT_EQ(Frame(B1), STATE_MAIN_SKILL);
    EXPECT_EQ(GetMainSkillIndex(*m_lpUser), nStrike);
    EXPECT_EQ(m_Scene.m_nSubState, STEP_LIST);
    // Closing does not scroll.
    Frame(B2);
    ExpectBackOnTheActionMenu();
    EXPECT_EQ(m_Scene.m_nViewX, 20);
    // In order: turning the list, one step down, setting the main skill, one step down, the
    // refused weapon, closing. The single 0 before each press fits STRIKE on row 1 and WEAPON on
    // row 2.
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{5, 0, 7, 0, 3, 2}));
}

TEST_F(SkillWindows, MainSkillWindowStandsBelowTheUsersDescription)
{
    System.m_nBattleMode = 1;
    // The line break makes the description two lines high, which pushes the window down by 32.
    m_lpUser->m_szText = "一行目\n二行目";
    Enter(STATE_MAIN_SKILL);
    Frame();
    Frame(0, DOWN);
    // 216 + 16 x 2 lines; the pointer on the second row of the list.
    EXPECT_EQ(GameCursor().GetCurrent()->nDrawX, 16);
    // The sum is 280: the list's first row stands at 264, and the step down adds another 16.
    EXPECT_EQ(GameCursor().GetCurrent()->nDrawY, 216 + 32 + 16 + 16);
}

// -- Map skill ----------------------------------------------------------------------

TEST_F(SkillWindows, HealOnAWoundedFriendEndsTheActionAndIsRememberedForNextTime)
{
    // Read before the heal is used, so the check below measures exactly one payment of its cost.
    const int nUserSp = m_lpUser->m_Param[PARAM_SP].m_nCurrent;
    AimHeal({RIGHT});
    // Map cursor, action menu, skill list and target cursor each hold a level.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 4);
    EXPECT_EQ(Frame(B1), STATE_ACTION_END);
    EXPECT_EQ(m_Scene.m_nSubState, 3);
    EXPECT_EQ(m_Scene.m_pTarget, m_lpWounded);
    EXPECT_GT(m_lpWounded->m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(m_lpUser->m_Param[PARAM_SP].m_nCurrent, nUserSp - SkillAt(LIST_SWORD, HEAL).m_nSP);
    EXPECT_EQ(m_lpUser->m_nMapSkillList, LIST_SWORD);
    EXPECT_EQ(m_lpUser->m_nMapSkillEntry, m_nHealRow);
    EXPECT_EQ(m_Sounds.Numbers().back(), 16);

    // The levels are built again because the finished action has left the window; only what the
    // user remembers carries over.
    OpenFromActionMenu();
    Enter(STATE_MAP_SKILL);
    Frame();
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_SWORD);
    EXPECT_EQ(Row(), m_nHealRow);
}

struct TargetCase
{
    const char* szWhat;
    std::vector<uint16_t> moves;
};

class RefusedTargets : public SkillWindows, public testing::WithParamInterface<TargetCase> {};

TEST_P(RefusedTargets, BuzzAndStayInTheTargetStep)
{
    // AimHeal takes an initializer_list, which can't be made from the case's vector. It therefore
    // only opens the target step here, and the loop plays the moves.
    AimHeal(std::initializer_list<uint16_t>());
    for (uint16_t wDir : GetParam().moves)
        Frame(0, wDir);
    // Taken after the moves, so their sounds don't count and the press must add exactly one.
    const std::vector<int> before = m_Sounds.Numbers();
    EXPECT_EQ(Frame(B1), STATE_MAP_SKILL);
    EXPECT_EQ(m_Scene.m_nSubState, STEP_TARGET);
    EXPECT_EQ(m_Sounds.Numbers().back(), 3);
    EXPECT_EQ(m_Sounds.Numbers().size(), before.size() + 1);
    EXPECT_EQ(m_lpFar->m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(m_lpEnemy->m_Param[PARAM_HP].m_nCurrent, 1);
}

// From the user's cell (3, 2) the moves lead to the far friend at (6, 2), the enemy at (2, 2), the
// healthy friend at (3, 3) and the empty cell (3, 1).
INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargets,
    testing::Values(TargetCase{"OutOfReach", {RIGHT, RIGHT, RIGHT}}, TargetCase{"Enemy", {LEFT}},
                    TargetCase{"FullHealth", {DOWN}}, TargetCase{"EmptyCell", {UP}}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.szWhat); });

TEST_F(SkillWindows, CancelInTheTargetStepReturnsToTheListRow)
{
    AimHeal({RIGHT});
    EXPECT_EQ(Frame(B2), STATE_MAP_SKILL);
    EXPECT_EQ(m_Scene.m_nSubState, STEP_LIST);
    // Only the target's level is popped, from 4 to 3, so the list still has its row. The second
    // cancel pops the list's level and scrolls to the user.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 3);
    EXPECT_EQ(Row(), m_nHealRow);
    Frame(B2);
    ExpectBackOnTheActionMenu();
    ExpectScrolledToTheUser();
}

TEST_F(SkillWindows, OnlyAHealTheUserCanPayForStartsATarget)
{
    const int nStrike = Give(*m_lpUser, LIST_SWORD, STRIKE);
    Enter(STATE_MAP_SKILL);
    Frame();
    Frames(DOWN, nStrike - Row());
    Frame(B1);
    EXPECT_EQ(m_Scene.m_nSubState, STEP_LIST);
    // One SP short of the cost, the closest value that must still be refused.
    m_lpUser->m_Param[PARAM_SP].m_nCurrent = SkillAt(LIST_SWORD, HEAL).m_nSP - 1;
    // The cursor is still on STRIKE's row after the refusal, so the way back up to the heal is
    // counted from there.
    Frames(UP, nStrike - m_nHealRow);
    Frame(B1);
    EXPECT_EQ(m_Scene.m_nSubState, STEP_LIST);
    EXPECT_EQ(m_Sounds.Numbers().back(), 3);
}

// -- Stock -------------------------------------------------------------------------

class StockWindow : public SkillWindows
{
protected:
    void SetUp() override
    {
        SkillWindows::SetUp();
        // Two pieces, so that one is left after a use and the row still exists when the window is
        // opened again.
        CurrentParty().AddStockSkill(LIST_MAGIC, HEAL, 2);
        const VECTOR_CLASS<cHasSkill>& stock = CurrentParty().m_vecStock.At(LIST_MAGIC);
        // Finds the heal's row in the stock list. If it isn't there m_nItemRow stays -1, which the
        // test rules out before it moves the cursor.
        for (size_t i = 0; i < stock.size(); ++i)
            if (stock[i].m_nSkill == HEAL)
                m_nItemRow = static_cast<int>(i);
    }
    int Pieces() const { return CurrentParty().GetStockCount(LIST_MAGIC, HEAL); }
    int m_nItemRow = -1;
};

TEST_F(StockWindow, ItemOnAWoundedFriendIsConsumedAndRemembered)
{
    ASSERT_GE(m_nItemRow, 0);
    Enter(STATE_STOCK);
    Frame();
    // The window may open on either list; button 3 turns to the magic list only when needed.
    if (m_Scene.m_nSkillList != LIST_MAGIC)
        Frame(B3);
    ASSERT_EQ(m_Scene.m_nSkillList, LIST_MAGIC);
    Frames(DOWN, m_nItemRow - Row());
    ASSERT_EQ(Row(), m_nItemRow);
    Frame(B1);
    ASSERT_EQ(m_Scene.m_nSubState, STEP_TARGET);
    Frame(0, LEFT);
    EXPECT_EQ(Frame(B1), STATE_STOCK);  // the enemy
    // Two steps, since the cursor still stands on the enemy at (2, 2): over the user at (3, 2) to
    // the wounded friend at (4, 2).
    Frame(0, RIGHT);
    Frame(0, RIGHT);
    EXPECT_EQ(Frame(B1), STATE_ACTION_END);
    EXPECT_GT(m_lpWounded->m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(Pieces(), 1);
    // A stock item is remembered in the party, whereas a map skill is remembered in the unit that
    // used it.
    EXPECT_EQ(CurrentParty().m_nMapSkillList, LIST_MAGIC);
    EXPECT_EQ(CurrentParty().m_nMapSkillEntry, m_nItemRow);
    EXPECT_EQ(m_Sounds.Numbers().back(), 16);

    OpenFromActionMenu();
    Enter(STATE_STOCK);
    Frame();
    EXPECT_EQ(m_Scene.m_nSkillList, LIST_MAGIC);
    EXPECT_EQ(Row(), m_nItemRow);
}

TEST_F(StockWindow, AnItemThatDoesNotHealIsRefused)
{
    // STRIKE gets the stock flag too, so the refusal is owed to its not healing and not to a
    // missing flag.
    SkillAt(LIST_SWORD, STRIKE).m_bMapStock = 1;
    CurrentParty().AddStockSkill(LIST_SWORD, STRIKE, 1);
    // The remembered entry makes the window open straight on the sword list's first row, without
    // button 3 and its sound.
    CurrentParty().m_nMapSkillList = LIST_SWORD;
    CurrentParty().m_nMapSkillEntry = 0;
    Enter(STATE_STOCK);
    Frame();
    ASSERT_EQ(m_Scene.m_nSkillList, LIST_SWORD);
    ASSERT_EQ(CurrentParty().m_vecStock.At(LIST_SWORD).At(Row()).m_nSkill, STRIKE);
    Frame(B1);
    EXPECT_EQ(m_Scene.m_nSubState, STEP_LIST);
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{3}));
    // A refused item must not be used up.
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_SWORD, STRIKE), 1);
}

}  // namespace

}  // namespace map_skillwindows_test
