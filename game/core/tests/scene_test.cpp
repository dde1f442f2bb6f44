// Scene manager switching, music requests, scene states, frame statistics and frame pacing.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "foundation/MessageBox.h"
#include "game/core/CharaTexture.h"
#include "game/core/DDShared.h"
#include "game/core/GameWindow.h"
#include "game/core/Scene.h"
#include "model/Class.h"
#include "model/SystemIni.h"
#include "test_support/BoxRecorder.h"

namespace scene_test {

namespace {

// Scenes that count their lives per type.
int g_anCreated[SCENE_TYPE_NUM];
int g_anDeleted[SCENE_TYPE_NUM];
int g_anRun[SCENE_TYPE_NUM];

// The type is a template argument, so each type gets its own class that counts in its own slot of
// the three arrays. The counts live outside the scenes, because a test still has to read them
// after the manager has deleted the scene.
template <int TYPE>
class CountingScene : public cScene
{
public:
    CountingScene() { ++g_anCreated[TYPE]; }
    ~CountingScene() override { ++g_anDeleted[TYPE]; }
    void Run() override { ++g_anRun[TYPE]; }
};

// SetSceneFactory takes a plain function without parameters, so the type has to be part of the
// function itself: MakeCounting<3> builds only type 3. The manager owns the scene returned here
// and deletes it.
template <int TYPE>
cScene* MakeCounting()
{
    return new CountingScene<TYPE>();
}

// Fails the way an exhausted new does. It ends before a scene exists, so no count changes.
cScene* ThrowOutOfMemory()
{
    throw std::bad_alloc();
}

// The factories and counters are global while the manager is new for each test, so SetUp and
// TearDown must put the global part in order around every test.
class SceneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests compare absolute numbers, such as one creation or two runs, which hold only
        // when counting starts at zero.
        for (int i = 0; i < SCENE_TYPE_NUM; ++i)
            g_anCreated[i] = g_anDeleted[i] = g_anRun[i] = 0;
        SetSceneFactory(0, &MakeCounting<0>);
        SetSceneFactory(1, &MakeCounting<1>);
        SetSceneFactory(2, &MakeCounting<2>);
        SetSceneFactory(3, &MakeCounting<3>);
        SetSceneFactory(4, &MakeCounting<4>);
        SetSceneFactory(5, &MakeCounting<5>);
        manager.ClearCreateFailure();
    }
    void TearDown() override
    {
        // Scenes still alive at the end of a test go here, before their factories are taken away.
        manager.DeleteAll();
        for (int i = 0; i < SCENE_TYPE_NUM; ++i)
            SetSceneFactory(i, nullptr);
    }
    // Creations minus deletions: after a rebuild 2 - 1 = 1, so one scene is alive although two
    // were made.
    int Alive(int nType) const { return g_anCreated[nType] - g_anDeleted[nType]; }

    cSceneManager manager;
};

TEST_F(SceneManagerTest, SwitchCreatesTheTypeAndDeletesTheOthers)
{
    manager.Switch(SCENE_TITLE);
    manager.Switch(SCENE_WORLDMAP);
    EXPECT_EQ(Alive(SCENE_TITLE), 0);
    EXPECT_EQ(Alive(SCENE_WORLDMAP), 1);
    EXPECT_NE(manager.GetScene(SCENE_WORLDMAP), nullptr);
    EXPECT_EQ(manager.GetScene(SCENE_TITLE), nullptr);
    // An existing scene is not built again.
    manager.Switch(SCENE_WORLDMAP);
    // Alive would also be 1 after a delete and rebuild; only the creation count shows that the
    // scene was left as it was.
    EXPECT_EQ(g_anCreated[SCENE_WORLDMAP], 1);
}

TEST_F(SceneManagerTest, KeepFlagKeepsTheMapThroughABattle)
{
    manager.Switch(SCENE_MAP);
    EXPECT_EQ(lpMapScene, manager.GetScene(SCENE_MAP));
    // With the flag set, the switch to the battle deletes nothing, so the map and the battle are
    // alive together.
    manager.m_bKeep = 1;
    manager.Switch(SCENE_BATTLE);
    EXPECT_EQ(Alive(SCENE_MAP), 1);
    EXPECT_EQ(Alive(SCENE_BATTLE), 1);
    // The flag is off for the way back, so the battle is deleted. The map survives as the target
    // of the switch and is found again, which keeps its creation count at 1.
    manager.m_bKeep = 0;
    manager.Switch(SCENE_MAP);
    EXPECT_EQ(Alive(SCENE_BATTLE), 0);
    EXPECT_EQ(g_anCreated[SCENE_MAP], 1);
}

TEST_F(SceneManagerTest, RecreateFlagBuildsTheTargetAnewOnce)
{
    manager.Switch(SCENE_BATTLE);
    // Without the flag, a switch to the type already present changes nothing. With it, the old
    // battle is deleted and a second one made: 2 created, 1 deleted, 1 alive.
    manager.m_bRecreate = 1;
    manager.Switch(SCENE_BATTLE);
    EXPECT_EQ(g_anCreated[SCENE_BATTLE], 2);
    EXPECT_EQ(Alive(SCENE_BATTLE), 1);
    // The switch clears the flag itself. If it stayed set, the next switch to the battle would
    // build a third scene.
    EXPECT_EQ(manager.m_bRecreate, 0);
    manager.Switch(SCENE_BATTLE);
    EXPECT_EQ(g_anCreated[SCENE_BATTLE], 2);
}

TEST_F(SceneManagerTest, TypeAboveFiveDeletesTheOthersAndCreatesNothing)
{
    manager.Switch(SCENE_OPTION);
    manager.Switch(6);
    for (int i = 0; i < SCENE_TYPE_NUM; ++i)
        EXPECT_EQ(Alive(i), 0) << i;
    // The flag is used up even when the type has no scene to build, so it cannot carry over to a
    // later switch.
    manager.m_bRecreate = 1;
    manager.Switch(7);
    EXPECT_EQ(manager.m_bRecreate, 0);
}

TEST_F(SceneManagerTest, DeletingTheMapClearsTheMapPointer)
{
    manager.Switch(SCENE_MAP);
    // Makes sure the pointer was set at all; otherwise the null check after the switch would prove
    // nothing.
    ASSERT_NE(lpMapScene, nullptr);
    manager.Switch(SCENE_TITLE);
    EXPECT_EQ(lpMapScene, nullptr);
}

// The window is asked to close once; the frames until then must not ask again and again.
TEST_F(SceneManagerTest, OutOfMemoryIsShownOnceAndTheSceneStaysMissing)
{
    // Declared outside the block so that the texts outlive the recorder, which ends before the
    // checks.
    std::vector<std::string> vBoxes;
    {
        BoxRecorder boxes;
        SetSceneFactory(SCENE_READY, &ThrowOutOfMemory);
        // Every switch finds the scene missing, yet only the first may show a box, so the manager
        // has to remember the failure from one switch to the next.
        for (int i = 0; i < 5; ++i)
            manager.Switch(SCENE_READY);
        vBoxes = boxes.Texts();
    }
    EXPECT_EQ(vBoxes, std::vector<std::string>{"メモリが不足しています！"});
    EXPECT_EQ(manager.GetScene(SCENE_READY), nullptr);
}

// A frame switches to the current type, runs that scene once and leaves the others alone.
TEST_F(SceneManagerTest, AFrameCreatesAndRunsTheCurrentScene)
{
    const int32_t nOldFps = IniSettings.ShowFps;
    IniSettings.ShowFps = 0;
    manager.m_nCurrentType = SCENE_OPTION;
    // The first frame makes the scene and runs it, the second only runs it: 1 creation, 2 runs.
    manager.Frame();
    manager.Frame();
    IniSettings.ShowFps = nOldFps;
    EXPECT_EQ(g_anCreated[SCENE_OPTION], 1);
    EXPECT_EQ(g_anRun[SCENE_OPTION], 2);
    for (int i = 0; i < SCENE_OPTION; ++i)
        EXPECT_EQ(g_anCreated[i], 0) << i;
}

// Scenes that note how many class textures there were when they were made.
size_t g_nTexturesAtMaking = 0;
// Serves the title and the world map alike, and what it builds always counts as a title. That does
// no harm here, because the test reads only the texture count, which each making overwrites.
cScene* MakeNotingTextures()
{
    g_nTexturesAtMaking = ClassCharaTextures.size();
    return new CountingScene<SCENE_TITLE>();
}

TEST_F(SceneManagerTest, DeferredClassTexturesAreBuiltBeforeTheFirstSceneAfterTheTitleIsMade)
{
    const int32_t nOldFps = IniSettings.ShowFps;
    IniSettings.ShowFps = 0;
    // The class table is global, so it is copied, replaced by three default classes and put back
    // at the end. Three classes with two textures each give the 6 expected below.
    const VECTOR_CLASS<cClass> savedClasses = ClassTable;
    ClassTable.clear();
    ClassTable.resize(3);
    SetSceneFactory(SCENE_TITLE, &MakeNotingTextures);
    SetSceneFactory(SCENE_WORLDMAP, &MakeNotingTextures);
    DeferClassCharaTextures();

    manager.m_nCurrentType = SCENE_TITLE;
    manager.Frame();
    manager.Frame();
    EXPECT_EQ(g_nTexturesAtMaking, 0u) << "the title is made and runs without them";
    // Looks at the list after two title frames, so it covers running the title as well as making
    // it.
    EXPECT_TRUE(ClassCharaTextures.empty());
    manager.m_nCurrentType = SCENE_WORLDMAP;
    manager.Frame();
    // The number was taken inside the factory. Looking at the list after the frame could not tell
    // whether the textures came before or after the scene.
    EXPECT_EQ(g_nTexturesAtMaking, 6u) << "a texture and its twin per class, before the scene is made";

    // The textures are global and TearDown does not release them, so they must go here or later
    // tests would find them.
    ReleaseClassCharaTextures();
    ClassTable = savedClasses;
    IniSettings.ShowFps = nOldFps;
}

// ---------------------------------------------------------------------------
// Music requests
// ---------------------------------------------------------------------------

std::vector<std::pair<UINT, WPARAM>> g_vecRequests;
LRESULT RecordRequest(UINT uMsg, WPARAM wParam)
{
    g_vecRequests.emplace_back(uMsg, wParam);
    return 0;
}

// Two requests for the same slot, one after the other, and how many of them reach the window.
struct BGM_CASE
{
    const char* szName;
    int nFirstSource;   // 0 = none, 1 = scene A, 2 = scene B
    int bFirstKeep;
    int nSecondSource;
    int bSecondKeep;
    size_t nExpectedSends;
};

class RequestBgmTest : public ::testing::TestWithParam<BGM_CASE>
{
};

TEST_P(RequestBgmTest, SendsAsTheKeepRuleSays)
{
    const BGM_CASE& c = GetParam();
    // Only the addresses matter: two distinct objects stand for two sources, and index 0 of the
    // array below means no source.
    static int nSceneA, nSceneB;
    const void* aSources[3] = {nullptr, &nSceneA, &nSceneB};
    g_vecRequests.clear();
    WINDOW_REQUEST_SENDER pfnOld = SetWindowRequestSender(&RecordRequest);
    cSceneManager manager;
    manager.RequestBgm(aSources[c.nFirstSource], c.bFirstKeep, BGM_SLOT_MAP);
    manager.RequestBgm(aSources[c.nSecondSource], c.bSecondKeep, BGM_SLOT_MAP);
    // Put back before the checks, because a failing ASSERT leaves the function and would keep the
    // recorder installed for later tests.
    SetWindowRequestSender(pfnOld);
    ASSERT_EQ(g_vecRequests.size(), c.nExpectedSends);
    EXPECT_EQ(g_vecRequests[0].first, MSG_PLAY_BGM);
    EXPECT_EQ(g_vecRequests[0].second, static_cast<WPARAM>(BGM_SLOT_MAP));
}

// The second request is dropped only when both carry the keep flag and name the same source. Two
// null sources do not count as the same. Only the low byte of the flag counts: 0x100 has a low
// byte of 0 and acts like no keep, so both requests are sent.
const BGM_CASE BgmCases[] = {
    {"SameSourceKeptTwice", 1, 1, 1, 1, 1},
    {"SecondWithoutKeep", 1, 1, 1, 0, 2},
    {"FirstWithoutKeep", 1, 0, 1, 1, 2},
    {"OtherSource", 1, 1, 2, 1, 2},
    {"NoSource", 0, 1, 0, 1, 2},
    {"KeepHighBytesOnly", 1, 0x100, 1, 0x100, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, RequestBgmTest, ::testing::ValuesIn(BgmCases),
                         [](const ::testing::TestParamInfo<BGM_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Scene states
// ---------------------------------------------------------------------------

class StateScene : public cScene
{
public:
    explicit StateScene(bool bThrow) : m_bThrow(bThrow)
    {
        // Only the middle state is given. The list ends up with three entries: FadeIn at 0, Middle
        // at 1 and FadeOut at 2, which is what LastState returns.
        SetStates({SceneState(&StateScene::Middle)});
    }
    void Run() override { RunStates(0xFF); }
    void Init() override
    {
        // Counted before the throw, so the count is 1 whether Init succeeds or fails.
        ++m_nInits;
        if (m_bThrow)
            throw "broken scene";
    }
    void FadeIn() override
    {
        m_strTrace += "I";
        m_nState = 1;
    }
    void Middle()
    {
        m_strTrace += "M";
        m_nState = LastState();
    }
    void FadeOut() override { m_strTrace += "O"; }

    bool m_bThrow;
    int m_nInits = 0;
    std::string m_strTrace;
};

TEST(SceneStates, InitRunsOnceThenTheStatesInTurn)
{
    StateScene scene(false);
    EXPECT_EQ(scene.m_nState, -1);
    ASSERT_EQ(scene.m_vecState.size(), 3u);
    // Run 1 calls Init and FadeIn, run 2 Middle, runs 3 and 4 FadeOut. FadeOut leaves the state
    // number alone, so it repeats until something else ends the scene.
    for (int i = 0; i < 4; ++i)
        scene.Run();
    EXPECT_EQ(scene.m_nInits, 1);
    EXPECT_EQ(scene.m_strTrace, "IMOO");
}

TEST(SceneStates, AThrownTextLetsTheSceneGoOn)
{
    StateScene scene(true);
    // Init throws a plain text, which is caught inside the run, and FadeIn still follows in that
    // same run.
    scene.Run();
    EXPECT_EQ(scene.m_nInits, 1);
    EXPECT_EQ(scene.m_strTrace, "I");
}

// ---------------------------------------------------------------------------
// Frame statistics
// ---------------------------------------------------------------------------

TEST(FrameStats, TheCountIsPublishedAfterMoreThan999Ms)
{
    FRAME_STATS stats;
    // Frames at 1000, 1010, ... 1990 make 100. The last one is 990 ms after the start, so nothing
    // is published yet.
    for (DWORD t = 1000; t <= 1999; t += 10)
        stats.CountFrame(t);  // the first frame starts the window and counts
    EXPECT_EQ(stats.nLastFps, 0);
    stats.CountFrame(2000);   // 1000 ms after the start: published, not counted
    EXPECT_EQ(stats.nLastFps, 100);
    EXPECT_EQ(stats.nSecondCount, 0);
    stats.CountFrame(2005);
    EXPECT_EQ(stats.nSecondCount, 1);
}

TEST(FrameStats, TheAverageIsTakenEverySixteenFrames)
{
    FRAME_STATS stats;
    for (int i = 0; i < 15; ++i)
        stats.AddProcessTime(static_cast<DWORD>(i + 1));
    EXPECT_EQ(stats.nAverage, 0);
    stats.AddProcessTime(16);  // 1 + ... + 16 = 136; 136 >> 4 = 8
    EXPECT_EQ(stats.nAverage, 8);
    // The sixteenth time fills the ring and the position returns to 0, ready for the next sixteen.
    EXPECT_EQ(stats.nRingPos, 0);
}

// ---------------------------------------------------------------------------
// Frame pacing: the present's 1 ms sleeps, on a clock that each sleep moves on
// ---------------------------------------------------------------------------

DWORD g_dwFakeNow = 0;
DWORD FakeClock()
{
    return g_dwFakeNow;
}

// Release times of n frames, each waiting with 1 ms sleeps until it is due.
std::vector<DWORD> PaceFrames(int nFrameRate, int nFrames)
{
    // The start value is taken off again below, so the results are times since the start.
    g_dwFakeNow = 5000;
    DDSetFrameClock(&FakeClock);
    std::vector<DWORD> vecRelease;
    for (int i = 0; i < nFrames; ++i) {
        // Each refusal moves the clock on by 1 ms; without that the loop would never end, as
        // nothing else advances the time.
        while (!DDIsFrameDue(nFrameRate))
            ++g_dwFakeNow;
        vecRelease.push_back(g_dwFakeNow - 5000);
    }
    DDSetFrameClock(nullptr);
    return vecRelease;
}

TEST(FrameLoopPacing, SixtyFramesTakeFiftyNineIntervalsAndTheNextGroupStartsAtOnce)
{
    std::vector<DWORD> vec = PaceFrames(60, 121);
    // A frame is released on the first whole millisecond at or after its due time: frame 1 is due
    // at 16.67 and leaves at 17, frame 3 at exactly 50, frame 59 at 983.33 and leaves at 984.
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(vec[k], static_cast<DWORD>(std::ceil(k * 1000.0 / 60.0))) << k;
    EXPECT_EQ(vec[59], 984u);
    // The 61st frame follows the 60th at once; its group counts from there.
    EXPECT_EQ(vec[60], vec[59]);
    // The second group counts from the rounded 984, not from 1000, so its last frame leaves at 984
    // + 984 = 1968.
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(vec[60 + k], 984u + static_cast<DWORD>(std::ceil(k * 1000.0 / 60.0))) << k;
}

} // namespace

}  // namespace scene_test
