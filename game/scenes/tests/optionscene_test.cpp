// The option scene: rows of the enabled commands, wrapping edits kept or restored, Option.dat at the fade-out, and the music manager's release and set-up.
#include "game/scenes/OptionScene.h"

#include <gtest/gtest.h>

#include "foundation/BgmManager.h"
#include "game/scenes/tests/MenuSceneWorld.h"

namespace optionscene_test {

namespace {

// Runs the option scene frame by frame on scripted keys and buttons and checks what it leaves in
// the shared option values, the scene manager and the written file. The fixture sets three
// commands and the start values, a sound volume of 7 among them, before a test builds its scene.
// Open takes that scene through its fade-in to state 1; Edit goes from sub-state 1, choosing a
// row, to 2, changing its value, and back to 1. The last test needs no scene and calls the music
// switch directly.
class OptionSceneTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        System.m_OptionCmd = {cCmd("BGM"), cCmd("効果音"), cCmd("戻る")};
        GameOption().SetStartValues();
    }

    void Open(cOptionScene& scene)
    {
        RunUntilState(scene, 1);
        // Drops the sounds of the way in, so that Sounds().back() later stems from the test's own
        // presses.
        ClearSounds();
    }

    // Opens row nRow for editing, presses the direction n times, then the button.
    static void Edit(cOptionScene& scene, int nRow, uint16_t wDir, int n, uint16_t wButton)
    {
        for (int i = 0; i < nRow; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        // A failed ASSERT returns from this helper alone; the calling test still goes on to its
        // own checks.
        ASSERT_EQ(scene.m_nSubState, 2);
        for (int i = 0; i < n; ++i)
            Press(scene, wDir, 0);
        Press(scene, 0, wButton);
        ASSERT_EQ(scene.m_nSubState, 1);
    }
};

struct WRAP_CASE
{
    const char* szName;
    int nRow;
    int nStart;
    uint16_t wDir;
    int nResult;
};

class OptionWrapTest : public OptionSceneTest, public ::testing::WithParamInterface<WRAP_CASE> {};

TEST_P(OptionWrapTest, EditsGoRoundWithinTheRange)
{
    const WRAP_CASE& c = GetParam();
    // The start value is set before the scene is built and opened, so that the single key press in
    // Edit counts from it.
    cOption& option = GameOption();
    (c.nRow == 0 ? option.m_bBgm : option.m_nSeVolume) = c.nStart;
    cOptionScene scene;
    Open(scene);
    Edit(scene, c.nRow, c.wDir, 1, SCENE_BUTTON_1);
    EXPECT_EQ(c.nRow == 0 ? option.m_bBgm : option.m_nSeVolume, c.nResult);
}

// The volume has eleven steps, 0 to 10: up from 10 gives 0, down from 0 gives 10. The music switch
// has two, so either key flips it.
const WRAP_CASE WrapCases[] = {
    {"VolumeUpFromTen", 1, 10, CURSOR_KEY_UP, 0},   {"VolumeDownFromZero", 1, 0, CURSOR_KEY_DOWN, 10},
    {"VolumeUp", 1, 7, CURSOR_KEY_UP, 8},           {"MusicUpFromOn", 0, 1, CURSOR_KEY_UP, 0},
    {"MusicDownFromOff", 0, 0, CURSOR_KEY_DOWN, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, OptionWrapTest, ::testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.szName); });

// The page fades in from its first frame: the options are on the screen
// under the fade from the start, not only once the fade is done.
TEST_F(OptionSceneTest, TheFirstFadeInFrameShowsTheOptions)
{
    cOptionScene scene;
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    ASSERT_EQ(scene.m_nState, 0);
    ASSERT_FALSE(scene.m_vecWork.empty());
    int nPageCopies = 0;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpDest == DDGetBackBuffer() && call.lpSrc == &scene.m_vecWork[0])
            ++nPageCopies;
    EXPECT_EQ(nPageCopies, 1);
}

TEST_F(OptionSceneTest, CancelRestoresTheValueBeforeTheEdit)
{
    cOptionScene scene;
    Open(scene);
    // The volume goes from 7 down to 4 in three presses; button 2 then ends the edit and brings
    // the 7 back.
    Edit(scene, 1, CURSOR_KEY_DOWN, 3, SCENE_BUTTON_2);
    EXPECT_EQ(GameOption().m_nSeVolume, 7);
    EXPECT_EQ(Sounds().back(), SE_CANCEL);
    // The cursor is back on the volume row.
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 1);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(OptionSceneTest, DisabledVolumeRowMakesTheSecondRowTheWayBack)
{
    // Switched off before the scene is built, which leaves the music on row 0 and the way back on
    // row 1, one press down.
    System.m_OptionCmd[OPTION_SE_VOLUME].m_bEnable = 0;
    cOptionScene scene;
    Open(scene);
    EXPECT_EQ(scene.m_nRows, 2);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_TITLE);
    EXPECT_EQ(scene.m_nState, scene.m_vecState.size() - 1);
}

TEST_F(OptionSceneTest, NoEnabledCommandShowsTheMusicRow)
{
    for (cCmd& cmd : System.m_OptionCmd)
        cmd.m_bEnable = 0;
    cOptionScene scene;
    Open(scene);
    // One row remains although its command is disabled too, so the cursor still has a row to stand
    // on.
    EXPECT_EQ(scene.m_nRows, 1);
    EXPECT_EQ(scene.m_anRowCmd[0], OPTION_BGM);
}

TEST_F(OptionSceneTest, LeavingWritesOptionDat)
{
    cOptionScene scene;
    Open(scene);
    Edit(scene, 1, CURSOR_KEY_DOWN, 2, SCENE_BUTTON_1);
    // Confirming an edit does not write yet; the file must first appear when the scene is left.
    EXPECT_EQ(GetFileAttributesA(OPTION_PATH), INVALID_FILE_ATTRIBUTES);
    Press(scene, 0, SCENE_BUTTON_2);
    RunUntilState(scene, -1);
    EXPECT_EQ(SceneManager.m_nCurrentType, SCENE_TITLE);
    EXPECT_EQ(SceneManager.m_nPrevType, SCENE_OPTION);
    cOption written;
    // Differs from the expected 5 (7 less two presses), so a load that reads nothing can't pass.
    written.m_nSeVolume = 0;
    ASSERT_EQ(written.LoadOptionFile(OPTION_PATH), 1);
    EXPECT_EQ(written.m_nSeVolume, 5);
    EXPECT_EQ(written.m_bBgm, 1);
}

TEST_F(OptionSceneTest, ToggleTitleBgmReleasesAndSetsUpTheMusic)
{
    const bool bWasUp = g_BgmManager.IsInitialised();
    GameOption().m_bBgm = 1;
    ToggleTitleBgm();  // sets it up when it was not
    EXPECT_TRUE(g_BgmManager.IsInitialised());

    static int nSource = 0;
    // The pointer serves as a marker: it outlives a call that changes nothing and is null after a
    // release or a set-up.
    SceneManager.m_lpLastBgmSource = &nSource;
    ToggleTitleBgm();  // already up: nothing changes
    EXPECT_EQ(SceneManager.m_lpLastBgmSource, &nSource);

    GameOption().m_bBgm = 0;
    ToggleTitleBgm();
    EXPECT_FALSE(g_BgmManager.IsInitialised());
    EXPECT_EQ(SceneManager.m_lpLastBgmSource, nullptr);

    SceneManager.m_lpLastBgmSource = &nSource;
    ToggleTitleBgm();  // off and down: nothing changes
    EXPECT_EQ(SceneManager.m_lpLastBgmSource, &nSource);

    GameOption().m_bBgm = 1;
    ToggleTitleBgm();
    EXPECT_TRUE(g_BgmManager.IsInitialised());
    EXPECT_EQ(SceneManager.m_lpLastBgmSource, nullptr);
    if (!bWasUp)
        g_BgmManager.Release();
}

}  // namespace

}  // namespace optionscene_test
