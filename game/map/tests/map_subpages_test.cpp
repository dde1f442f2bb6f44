// The sub-menu's pages and the game-over picture, driven frame by frame with scripted buttons.
#include <gtest/gtest.h>

#include "game/core/Input.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "model/GValInfo.h"

namespace map_subpages_test {

namespace {

constexpr int FONT_MAIN = 2;
// The states index m_Scene.m_vecState, from which Frame takes the handler.
constexpr int STATE_SUB_MENU = 22;
constexpr int STATE_RETRY = 23;
constexpr int STATE_CLEAR = 24;
constexpr int STATE_TURN = 25;
constexpr int STATE_VARIABLES = 26;
constexpr int STATE_QUIT = 27;
constexpr int STATE_STAGE_CLEAR = 34;
constexpr int STATE_GAME_OVER = 35;
constexpr int STATE_FADE_OUT = 36;
constexpr uint16_t B1 = SCENE_BUTTON_1;
constexpr uint16_t B2 = SCENE_BUTTON_2;
constexpr uint16_t B3 = SCENE_BUTTON_3;
constexpr uint16_t UP = CURSOR_KEY_UP;
constexpr uint16_t DOWN = CURSOR_KEY_DOWN;
constexpr uint16_t LEFT = CURSOR_KEY_LEFT;
constexpr uint16_t RIGHT = CURSOR_KEY_RIGHT;

class SubPages : public MapWorld
{
protected:
    void SetUp() override
    {
        MapWorld::SetUp();
        SetMap({"........", "........", "........", "........", "........", "........"});
        // The name table is global and CommonVars replaces it, so every test of this fixture keeps
        // a copy for TearDown to put back.
        m_Names = GValInfoTable;
        // The map cursor, the sub-menu's row, and the page's own level.
        CURSOR_CLASS& cursor = GameCursor();
        // Three levels in all. A page that closes pops its own one and leaves the sub-menu's row
        // on top.
        cursor.ResetMemory();
        cursor.PushMemory(0);
        cursor.PushMemory(0);
        // All keywords start empty, so a turn text found later was written by the page under test.
        CurrentParty().m_vecKeyword.assign(PARTY_KEYWORD_NUM, std::string());
    }
    void TearDown() override
    {
        GValInfoTable = m_Names;
        MapWorld::TearDown();
    }

    // Step 0 makes the next frame open the page.
    void Enter(int nState)
    {
        m_Scene.m_nState = nState;
        m_Scene.m_nSubState = 0;
    }
    // One frame of the current state with the keys as the latch reports them.
    int Frame(uint16_t wButton = 0, uint16_t wDir = 0)
    {
        // The keys hold for this one frame only; they are cleared after the handler has run.
        // ClearDrawn before the call means that TextAt sees nothing but this frame's drawing.
        cInputDevice& keys = InputDevices().At(0);
        keys.m_wButton = wButton;
        keys.m_wDir = wDir;
        ClearDrawn();
        (static_cast<cScene&>(m_Scene).*m_Scene.m_vecState.at(static_cast<size_t>(m_Scene.m_nState)))();
        keys = cInputDevice();
        return m_Scene.m_nState;
    }
    // Looks up the top level on each call, because pages push and pop levels between two checks.
    const CURSOR_ENTRY& Pointer() const { return *GameCursor().GetCurrent(); }

    VECTOR_CLASS<cGValInfo> m_Names;
    SoundRecorder m_Sounds;
};

// -- The three questions ------------------------------------------------------

struct ConfirmCase
{
    int nState;
    const char* szText;  // the question's two lines
    int nNextState;      // after button 1 on the first line
    int nNextType;       // the scene requested, -1 none
};

class ConfirmPages : public SubPages, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmPages, OpenOnTheRefusalThatLeavesLikeCancel)
{
    const ConfirmCase& c = GetParam();
    Enter(c.nState);
    // One frame opens the page and a second draws it; the text is read from the second.
    Frame();
    Frame();
    // Centred by the longer line: "やっぱりやめる" is 7 characters.
    EXPECT_EQ(Pointer().nDrawX, 320 - 8 * 7);
    // The second of the two lines, at 224 + 16 = 240, is the one that declines.
    EXPECT_EQ(Pointer().nDrawY, 224 + 16);
    EXPECT_EQ(TextAt(FONT_MAIN, 320 - 8 * 7 + 16, 224, 0, 2), c.szText);
    const int nLevels = GameCursor().GetMemoryCount();
    EXPECT_EQ(Frame(B1), STATE_SUB_MENU);
    EXPECT_EQ(m_Scene.m_nSubState, 0);
    EXPECT_EQ(GameCursor().GetMemoryCount(), nLevels - 1);
    // Button 1 on the declining line plays the decision sound 1, not the cancel sound 2, although
    // it leads back just like a cancel.
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{1}));
}

TEST_P(ConfirmPages, FirstLineDoesTheDeed)
{
    const ConfirmCase& c = GetParam();
    // Marks that no scene is requested, so the clear question, which only changes the state, can
    // be checked to leave it at -1.
    SceneManager.m_nNextType = -1;
    Enter(c.nState);
    Frame();
    // The page opens on the second line, so one step up is needed to reach the deed.
    Frame(0, UP);
    EXPECT_EQ(Pointer().nCellY, 0);
    EXPECT_EQ(Frame(B1), c.nNextState);
    EXPECT_EQ(m_Scene.m_nSubState, 0);
    EXPECT_EQ(SceneManager.m_nNextType, c.nNextType);
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{0, 1}));
}

TEST_P(ConfirmPages, CancelGoesBackToTheSubMenu)
{
    Enter(GetParam().nState);
    Frame();
    // Moves to the line that does the deed first, to show that button 2 there still changes
    // nothing and goes back.
    Frame(0, UP);
    const int nLevels = GameCursor().GetMemoryCount();
    EXPECT_EQ(Frame(B2), STATE_SUB_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), nLevels - 1);
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{0, 2}));
}

// Retry and quit fade out towards another scene, while the clear moves on to the stage-clear state
// within the map. Without a name function the cases are numbered from 0.
INSTANTIATE_TEST_SUITE_P(
    Questions, ConfirmPages,
    testing::Values(ConfirmCase{STATE_RETRY, "リトライする\nやっぱりやめる", STATE_FADE_OUT, SCENE_MAP},
                    ConfirmCase{STATE_CLEAR, "クリアする\nやっぱりやめる", STATE_STAGE_CLEAR, -1},
                    ConfirmCase{STATE_QUIT, "終了する\nやっぱりやめる", STATE_FADE_OUT, SCENE_TITLE}));

TEST_F(SubPages, RetryAndClearKeepOnlyTheCursorsCurrentCell)
{
    for (int nState : {STATE_RETRY, STATE_CLEAR}) {
        // Each pass builds its three levels anew, since the previous pass ended with a single one.
        GameCursor().ResetMemory()->nCellX = 5;
        // The sub-menu's row is 1 here, so finding row 0 on the remaining level shows that it
        // comes from the page's pointer after the step up.
        GameCursor().PushMemory(1);
        GameCursor().PushMemory(0);
        Enter(nState);
        Frame();
        Frame(0, UP);
        Frame(B1);
        EXPECT_EQ(GameCursor().GetMemoryCount(), 1) << nState;
        EXPECT_EQ(Pointer().nCellY, 0) << nState;
    }
}

// -- Turn page ------------------------------------------------------------------

TEST_F(SubPages, TurnStepsAreClampedBetweenTheOpeningTurnAnd999)
{
    // The turn on opening, 5, becomes the lowest one the page will go down to.
    m_Scene.m_nTurn = 5;
    Enter(STATE_TURN);
    Frame();
    // Up and down change the turn by 1, right and left by 10, and up or down wins when both kinds
    // are pressed. From 5 this gives 6, 16, 15 and 5; the next left would lead to -5 and is held
    // at 5.
    struct
    {
        uint16_t wDir;
        int nTurn;
    } steps[] = {
        {UP | LEFT, 6},   // up decides over left
        {RIGHT, 16},
        {DOWN | RIGHT, 15},
        {LEFT, 5},
        {LEFT, 5},        // never below the turn the page opened on
        {DOWN, 5},
    };
    for (const auto& step : steps) {
        Frame(0, step.wDir);
        EXPECT_EQ(m_Scene.m_nTurn, step.nTurn) << step.wDir;
        // The keyword text follows the turn in the same frame, even when the clamp leaves the
        // value alone.
        EXPECT_EQ(CurrentParty().m_vecKeyword.At(KEYWORD_TURN), std::to_string(step.nTurn));
    }
    // Set from outside while the page stays open. Ten more would be 1005, so the upper bound cuts
    // it to 999.
    m_Scene.m_nTurn = 995;
    Frame(0, RIGHT);
    EXPECT_EQ(m_Scene.m_nTurn, 999);
    Frame(0, UP);
    EXPECT_EQ(m_Scene.m_nTurn, 999);
}

TEST_F(SubPages, TurnPageShowsTheQuestionWithTheTurnAndThePointerAfterIt)
{
    m_Scene.m_nTurn = 12;
    Enter(STATE_TURN);
    Frame();
    // The step is applied before the drawing, so the text of this very frame already shows 13.
    Frame(0, UP);
    // A one-line window centred vertically: (480 - 16) / 2.
    EXPECT_EQ(TextAt(FONT_MAIN, 240, 232), "何ターン目にする？  13");
    // "何ターン目にする？" is 9 characters wide.
    EXPECT_EQ(Pointer().nDrawX, 256 + 16 * 9);
    EXPECT_EQ(Pointer().nDrawY, 232);
}

TEST_F(SubPages, TurnPageConfirmKeepsCancelRestoresTurnAndText)
{
    m_Scene.m_nTurn = 5;
    Enter(STATE_TURN);
    Frame();
    Frame(0, RIGHT);
    // Counted while the page is open, so that closing must remove exactly one level.
    const int nLevels = GameCursor().GetMemoryCount();
    // Cancelling takes back both the turn, from 15 to 5, and the keyword that had followed it.
    EXPECT_EQ(Frame(B2), STATE_SUB_MENU);
    EXPECT_EQ(m_Scene.m_nTurn, 5);
    EXPECT_EQ(CurrentParty().m_vecKeyword.At(KEYWORD_TURN), "5");
    EXPECT_EQ(GameCursor().GetMemoryCount(), nLevels - 1);

    // The cancel popped the page's level, so a new one is pushed before the page is entered again.
    GameCursor().PushMemory(0);
    Enter(STATE_TURN);
    Frame();
    Frame(0, RIGHT);
    EXPECT_EQ(Frame(B1), STATE_SUB_MENU);
    EXPECT_EQ(m_Scene.m_nTurn, 15);
    EXPECT_EQ(CurrentParty().m_vecKeyword.At(KEYWORD_TURN), "15");
    EXPECT_EQ(m_Sounds.Numbers(), (std::vector<int>{0, 2, 0, 1}));
}

TEST_F(SubPages, TurnPageClosesAtOnceAtTurn999)
{
    // At 999 there is no later turn to choose, so the opening frame itself closes the page,
    // without a sound.
    m_Scene.m_nTurn = 999;
    Enter(STATE_TURN);
    const int nLevels = GameCursor().GetMemoryCount();
    EXPECT_EQ(Frame(), STATE_SUB_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), nLevels - 1);
    EXPECT_TRUE(m_Sounds.Numbers().empty());
}

// -- Common variables -----------------------------------------------------------

class CommonVars : public SubPages
{
protected:
    void SetUp() override
    {
        SubPages::SetUp();
        // A whole table of empty names, with only variables 1 and 2 named below.
        GValInfoTable.assign(GVALINFO_NUM, cGValInfo());
        GValInfoTable.At(1).m_szName = "所持金";
        GValInfoTable.At(2).m_szName = "名声";
        VECTOR_CLASS<int32_t>& values = CurrentParty().m_vecCommonVal;
        values.assign(PARTY_COMMON_VAL_NUM, 0);
        values.At(1) = 42;
        // A negative value, for the sign in the list and for editing across zero.
        values.At(2) = -7;
        values.At(3) = 100;
    }
    // Returns a reference, so tests can both read and set a variable by its number. Element 0
    // exists but has no row in the window.
    int32_t& Var(int i) { return CurrentParty().m_vecCommonVal.At(i); }
};

TEST_F(CommonVars, WindowListsVariablesFromOneWithNameAndValue)
{
    Enter(STATE_VARIABLES);
    Frame();
    Frame();
    EXPECT_EQ(TextAt(FONT_MAIN, 144, 48), "コモン変数の確認");
    EXPECT_EQ(TextAt(FONT_MAIN, 160, 64, 3), "001");
    EXPECT_EQ(TextAt(FONT_MAIN, 208, 64, 3), "所持金");
    // Variable n stands at 64 + 16 * (n - 1): number 2 at 80, and number 20, the last visible one,
    // at 368.
    EXPECT_EQ(TextAt(FONT_MAIN, 208, 80, 2), "名声");
    // Values are right-aligned in six characters, so 42 has four spaces before it and -7 has as
    // well.
    EXPECT_EQ(TextAt(FONT_MAIN, 416, 64, 6), "    42");
    EXPECT_EQ(TextAt(FONT_MAIN, 416, 80, 6), "    -7");
    // Twenty rows: the last is variable 20; the help stands 20 below the list.
    EXPECT_EQ(TextAt(FONT_MAIN, 160, 64 + 16 * 19, 3), "020");
    EXPECT_EQ(TextAt(FONT_MAIN, 144, 48 + 16 * 20 + 20), "Ｃキーで全ての値の変更を取り消す");
    EXPECT_EQ(Pointer().nDrawX, 144);
    EXPECT_EQ(Pointer().nDrawY, 64);
}

TEST_F(CommonVars, ListEndsWithTheLastVariable)
{
    // Five elements are numbers 0 to 4, and as number 0 isn't listed only four rows remain.
    CurrentParty().m_vecCommonVal.resize(5);  // variables 1 to 4
    Enter(STATE_VARIABLES);
    Frame();
    // Six steps for four rows: the pointer must stop on row 3 rather than run past the end of the
    // vector.
    for (int i = 0; i < 6; ++i)
        Frame(0, DOWN);
    EXPECT_EQ(Pointer().nCellY, 3);
    EXPECT_EQ(TextAt(FONT_MAIN, 160, 64 + 16 * 3, 3), "004");
    // Edits the last variable, from 0 to 1, to prove that row 3 really stands for number 4.
    Frame(B1);
    Frame(0, UP);
    Frame(B1);
    EXPECT_EQ(CurrentParty().m_vecCommonVal.At(4), 1);
}

TEST_F(CommonVars, EditStepsAndCancelOfOneValue)
{
    Enter(STATE_VARIABLES);
    Frame();
    Frame(0, DOWN);
    Frame(B1);  // variable 2
    EXPECT_EQ(m_Scene.m_nSubState, 2);
    ASSERT_FALSE(m_Sounds.Numbers().empty());
    EXPECT_EQ(m_Sounds.Numbers().back(), SE_DECIDE);
    // The pointer stands beside the value on the row it came from.
    Frame(0, UP | DOWN);
    EXPECT_EQ(Pointer().nDrawX, 144 + 256);
    EXPECT_EQ(Pointer().nDrawY, 64 + 16);
    // Up wins over down: -7 becomes -6.
    EXPECT_EQ(Var(2), -6);
    Frame(0, RIGHT);
    // Left wins over right. The value goes from -6 to 4, back to -6 here and to -7 with the next
    // step.
    Frame(0, LEFT | RIGHT);
    Frame(0, DOWN);
    EXPECT_EQ(Var(2), -7 + 1 + 10 - 10 - 1);
    // The steps so far cancel out, so the value is moved to 3 first. Otherwise the cancel below
    // would have nothing to restore.
    Frame(0, RIGHT);
    Frame(B2);
    EXPECT_EQ(m_Scene.m_nSubState, 1);
    EXPECT_EQ(Var(2), -7);
    EXPECT_EQ(Pointer().nCellY, 1);
}

TEST_F(CommonVars, ValuesStopAtTheirBounds)
{
    // Both start closer than 10 to a bound. 999995 + 10 is cut to 999999, and -999992 - 10 is cut
    // to -999999; a further step in the same direction changes nothing.
    Var(1) = 999995;
    Var(2) = -999992;
    Enter(STATE_VARIABLES);
    Frame();
    Frame(B1);
    Frame(0, RIGHT);
    Frame(0, RIGHT);
    // Confirming returns to the list, where down moves the pointer again instead of changing the
    // value.
    Frame(B1);
    EXPECT_EQ(Var(1), 999999);
    Frame(0, DOWN);
    Frame(B1);
    Frame(0, LEFT);
    Frame(0, DOWN);
    Frame(B1);
    EXPECT_EQ(Var(2), -999999);
}

TEST_F(CommonVars, ButtonThreeUndoesEveryChangeAlsoConfirmedOnes)
{
    // A copy of all values, compared as a whole, so a change left behind in any variable would
    // show.
    const VECTOR_CLASS<int32_t> before = CurrentParty().m_vecCommonVal;
    Enter(STATE_VARIABLES);
    Frame();
    Frame(B1);
    Frame(0, RIGHT);
    Frame(B1);  // variable 1 confirmed at 52
    EXPECT_EQ(Var(1), 52);
    // Two steps from row 0 to row 2, which is variable 3.
    Frame(0, DOWN);
    Frame(0, DOWN);
    Frame(B1);
    Frame(0, DOWN);
    Frame(B1);  // variable 3 confirmed at 99
    const int nLevels = GameCursor().GetMemoryCount();
    // Pressed in the list, after both values were confirmed: button 3 goes back to the values from
    // the opening and closes the page as well.
    EXPECT_EQ(Frame(B3), STATE_SUB_MENU);
    EXPECT_EQ(CurrentParty().m_vecCommonVal, before);
    EXPECT_EQ(GameCursor().GetMemoryCount(), nLevels - 1);
    EXPECT_EQ(m_Sounds.Numbers().back(), 2);
}

TEST_F(CommonVars, LeavingKeepsChangesAndClampsThePartyValues)
{
    cPtVal fame;
    fame.m_szName = "名声";
    // Ties the range 0 to 50 to variable 2. While a value is being edited only the page's own
    // bounds count, and this range is applied on leaving.
    fame.m_nGValNo = 2;
    fame.m_nMin = 0;
    fame.m_nMax = 50;
    Database.m_vecPtVal.assign(1, fame);
    Var(2) = 40;
    BindPartyValues(Database.m_vecPtVal, CurrentParty().m_vecCommonVal);
    Enter(STATE_VARIABLES);
    Frame();
    Frame(0, DOWN);
    Frame(B1);
    // Two steps of ten take 40 to 60, past the party value's maximum of 50.
    Frame(0, RIGHT);
    Frame(0, RIGHT);
    Frame(B1);
    EXPECT_EQ(Var(2), 60);  // the page itself allows it
    Frame(0, UP);
    Frame(B1);
    // Variable 1 has no party value, so its change from 42 to 43 must survive the closing as it
    // is.
    Frame(0, UP);
    Frame(B1);
    EXPECT_EQ(Frame(B2), STATE_SUB_MENU);
    EXPECT_EQ(Var(1), 43);
    EXPECT_EQ(Var(2), 50);
    Database.m_vecPtVal.clear();
}

// -- Game over ----------------------------------------------------------------

class GameOver : public SubPages
{
protected:
    void SetUp() override
    {
        SubPages::SetUp();
        // Differs from the text "1" that ExpectTitleRequested looks for, so the renewal of the
        // party's texts can be seen.
        CurrentParty().m_vecKeyword.At(KEYWORD_TURN) = "7";
        SceneManager.m_nNextType = -1;
        Enter(STATE_GAME_OVER);
    }
    void TearDown() override
    {
        // The frame rate is global and the wave tests change it.
        SceneManager.m_nFrameRate = m_nFrameRate;
        SubPages::TearDown();
    }
    // Rows of the picture copied one by one: the wave.
    int WaveRows() const
    {
        // Counts the calls that draw a strip 320 wide and 1 high from source column 0. The whole
        // picture is 128 high and doesn't match.
        int n = 0;
        for (const std::string& call : CallsNamed("DDBltStretch"))
            n += call.find(",320,1,0,") != std::string::npos ? 1 : 0;
        return n;
    }
    // The picture in one piece from (0, 128) of the word sheet.
    bool PictureDrawn() const
    {
        for (const std::string& call : CallsNamed("DDBltStretch"))
            if (call == "DDBltStretch 160,176,320,128,0,128,320,128,1")
                return true;
        return false;
    }
    // Initialised when the fixture is built, so it holds the rate from before any change by the
    // test.
    int32_t m_nFrameRate = SceneManager.m_nFrameRate;
    void ExpectTitleRequested()
    {
        EXPECT_EQ(m_Scene.m_nState, STATE_FADE_OUT);
        EXPECT_EQ(SceneManager.m_nNextType, SCENE_TITLE);
        // The party's texts are made anew for the title.
        EXPECT_EQ(CurrentParty().m_vecKeyword.At(KEYWORD_TURN), "1");
    }
};

TEST_F(GameOver, WithoutThePictureTheTitleComesOnTheSecondFrame)
{
    Stage.m_bShowGameOver = 0;
    EXPECT_EQ(Frame(), STATE_GAME_OVER);
    EXPECT_EQ(WaveRows(), 0);
    EXPECT_FALSE(PictureDrawn());
    // The first frame stays in the state and draws neither wave nor picture; the title is
    // requested in the second.
    Frame();
    ExpectTitleRequested();
}

TEST_F(GameOver, TheWaveFadesByTwoAFrameThenThePictureWaitsForButtonOne)
{
    Stage.m_bShowGameOver = 1;
    SceneManager.m_nFrameRate = 60;
    Frame();
    EXPECT_EQ(WaveRows(), 128);
    EXPECT_EQ(m_Scene.m_nGameOverWave, 198);
    int nFrames = 1;
    // The limit of 500 frames ends the loop if the wave never stops, and the count check then
    // fails.
    while (m_Scene.m_nSubState == 1 && nFrames < 500) {
        Frame();
        ++nFrames;
    }
    // 200 down to 0 by 2 in 100 frames, then one frame to see it is over.
    EXPECT_EQ(nFrames, 101);
    // Now in the next step, the picture comes in one piece instead of 128 single rows, and the
    // state waits.
    Frame();
    EXPECT_TRUE(PictureDrawn());
    EXPECT_EQ(WaveRows(), 0);
    EXPECT_EQ(m_Scene.m_nState, STATE_GAME_OVER);
    Frame(B1);
    ExpectTitleRequested();
}

TEST_F(GameOver, ButtonOneStopsTheWaveAndTheWaveKeepsItsTimeAtLowerFrameRates)
{
    Stage.m_bShowGameOver = 1;
    // At half the frame rate the wave loses 4 a frame instead of 2. From 200 it then needs 50
    // frames at 30 per second, the same time as 100 at 60.
    SceneManager.m_nFrameRate = 30;
    Frame();
    EXPECT_EQ(m_Scene.m_nGameOverWave, 196);
    // Button 1 only ends the wave here. The picture comes in the next frame, and leaving it takes
    // another press.
    Frame(B1);
    EXPECT_EQ(m_Scene.m_nSubState, 2);
    Frame();
    EXPECT_TRUE(PictureDrawn());
}

}  // namespace

}  // namespace map_subpages_test
