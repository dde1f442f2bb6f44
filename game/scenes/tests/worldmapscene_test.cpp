// The world-map scene: cell indices with the stored row shift, blocking by chips and walls, key priority, stage entrances entered by stepping or by button 1, the confirmation, the leader check and the way back.
#include "game/scenes/WorldMapScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ddstub/DDStub.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/tests/MenuSceneWorld.h"
#include "model/Database.h"
#include "model/Stage.h"

namespace worldmapscene_test {

namespace {

// Checks the world-map scene against a small map built in the shared globals WorldMap, System and
// the current party. A test first changes those globals, because the scene takes its starting cell
// from the party, then constructs the scene and calls Open to reach state 1, where the cursor
// walks. Press then feeds keys and buttons, and the checks read the scene's state, the cursor's
// cell, the party's fields and the recorded sounds, boxes and draw calls. A separate parameterised
// fixture covers the cell index alone.
constexpr int CHIP_GRASS = 0;
constexpr int CHIP_SEA = 1;

struct CELL_CASE
{
    // May lie outside the map; the index is then that of the nearest edge cell.
    int x, y;
    int nIndex;
};

class WorldCellIndexTest : public ::testing::TestWithParam<CELL_CASE>
{
protected:
    void SetUp() override
    {
        // WorldMap is global, so the copy kept here is put back in TearDown for whatever test runs
        // next.
        m_saved = WorldMap;
        WorldMap.Resize(10, 8);  // rows 16 apart
    }
    void TearDown() override { WorldMap = m_saved; }
    cWorldMap m_saved;
};

TEST_P(WorldCellIndexTest, UsesTheStoredShift)
{
    // The expected indices count 16 cells per row, so with another shift they would mean nothing
    // and the case stops here.
    ASSERT_EQ(WorldMap.m_nShift, 4);
    EXPECT_EQ(WorldCellIndex(GetParam().x, GetParam().y), GetParam().nIndex);
}

// Each coordinate is clamped by itself before the row is shifted: x 15 becomes 9, giving 9 + 32 =
// 41, and y 20 becomes 7, giving 5 + 112 = 117.
const CELL_CASE CellCases[] = {
    {3, 2, 3 + 32}, {-4, 2, 32}, {15, 2, 9 + 32}, {5, -1, 5}, {5, 20, 5 + 7 * 16}, {0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, WorldCellIndexTest, ::testing::ValuesIn(CellCases));

// A 10 x 8 map of grass with a sea cell at (6, 5); the cursor starts at (5, 5).
//   (4, 5) wall, (5, 4) road, (5, 6) closed entrance of stage 1 (file s1.dat),
//   (7, 5) cleared entrance of stage 2 without replay, (3, 3) an event whose
//   only page waits for stage 9, standing on sea.
class WorldMapSceneTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        WorldMap.Resize(10, 8);
        WorldMap.m_vecWorldChip.assign(2, cWorldChip());
        WorldMap.m_vecWorldChip[CHIP_SEA].m_bNoMove = 1;
        WorldMap.ClearLayer();
        // The sea cells are placed after ClearLayer so that clearing the layer cannot undo them.
        WorldMap.Chip(6, 5) = CHIP_SEA;
        WorldMap.Chip(3, 3) = CHIP_SEA;
        WorldMap.m_vecEvent.clear();
        AddEvent(4, 5, WORLD_EVENT_WALL, 0);
        AddEvent(5, 4, WORLD_EVENT_ROAD, 0);
        AddEvent(5, 6, WORLD_EVENT_STAGE, 1).m_szStageFile = "s1.dat";
        AddEvent(7, 5, WORLD_EVENT_STAGE, 2).m_szStageName = "砦";
        AddEvent(3, 3, WORLD_EVENT_WALL, 0).m_nNeedStage = 9;
        cParty& party = CurrentParty();
        party.ResetForNewGame();
        party.m_vecBgm.assign(5, 0);
        // Clear flags are indexed by stage number, so this is what makes the entrance at (7, 5) a
        // cleared one.
        party.m_vecClearFlag[2] = 1;
        party.m_nWorldX = 5;
        party.m_nWorldY = 5;
        // The scene's words are looked up by index; the list must reach 31 before the three
        // entries are set.
        System.m_vecWord.resize(32);
        System.m_vecWord[29] = "入る";
        System.m_vecWord[30] = "やめる";
        System.m_vecWord[31] = "リーダーがいません";
        // Writes the file that the entrance at (5, 6) names, so that entering it finds something
        // to load.
        ASSERT_EQ(Stage.SaveFile("s1.dat"), 1);
    }

    // The returned page lives inside m_vecEvent, so set its fields at once: the next AddEvent may
    // move the events.
    static cWorldEventPage& AddEvent(int x, int y, int nType, int nStage)
    {
        cWorldEvent event;
        event.m_nX = x;
        event.m_nY = y;
        event.m_vecPage.At(0).m_nType = nType;
        event.m_vecPage.At(0).m_nStageNo = nStage;
        WorldMap.m_vecEvent.push_back(event);
        return WorldMap.m_vecEvent.back().m_vecPage.At(0);
    }

    void Open(cWorldMapScene& scene)
    {
        RunUntilState(scene, 1);
        // Drops what opening produced, so that later checks on boxes and sounds see just the
        // effects of the test's own presses.
        Boxes().Clear();
        ClearSounds();
    }

    // Reads the topmost cursor. While the confirmation is open that is the choice cursor, so call
    // this in state 1 to get the map cell.
    static std::pair<int, int> Cell()
    {
        const CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
        return {entry.nCellX, entry.nCellY};
    }

    static void GiveLeader()
    {
        PartyRoster()[2] = MakeAlly(CLASS_FIGHTER, "アレン");
        PartyRoster()[2].m_bLeader = 1;
    }
};

TEST_F(WorldMapSceneTest, OpeningLoadsTheWorldMapsBackgroundPicture)
{
    // The test restores both values itself at the end; the check in between is an EXPECT, which
    // lets the restoring lines run even when it fails.
    const VECTOR_CLASS<cEdBack> vOldBack = Database.m_vecBack;
    const int32_t nOldBack = WorldMap.m_nBack;
    Database.m_vecBack.resize(3);
    Database.m_vecBack[2].m_nDrawType = 1;  // a picture
    Database.m_vecBack[2].m_szPath = "image\\back\\World_Ground.png";
    WorldMap.m_nBack = 2;
    // Forgets earlier loads, so a match must come from this scene's opening.
    DDStubClearCalls();
    cWorldMapScene scene;
    Open(scene);
    const std::vector<std::string> vLoaded = DDStubLoadedPictures();
    EXPECT_NE(std::find(vLoaded.begin(), vLoaded.end(), "image\\back\\World_Ground.png"), vLoaded.end())
        << testing::PrintToString(vLoaded);
    Database.m_vecBack = vOldBack;
    WorldMap.m_nBack = nOldBack;
}

TEST_F(WorldMapSceneTest, WallsAndImpassableChipsBlockRoadsDoNot)
{
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_LEFT, 0);   // wall
    EXPECT_EQ(Cell(), std::make_pair(5, 5));
    Press(scene, CURSOR_KEY_RIGHT, 0);  // sea
    EXPECT_EQ(Cell(), std::make_pair(5, 5));
    Press(scene, CURSOR_KEY_UP, 0);     // road
    EXPECT_EQ(Cell(), std::make_pair(5, 4));
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_EQ(CurrentParty().m_nWorldDir, WORLD_DIR_UP);
    // An event whose pages all fail leaves the chip to decide.
    EXPECT_EQ(cWorldMapScene::ActivePage(WorldMap.FindEvent(3, 3)), nullptr);
    // Walks (5, 4) to (4, 4) to (3, 4), along the row above the wall, to stand just below the
    // event at (3, 3).
    for (int i = 0; i < 2; ++i)
        Press(scene, CURSOR_KEY_LEFT, 0);
    Press(scene, CURSOR_KEY_UP, 0);
    EXPECT_EQ(Cell(), std::make_pair(3, 4));
    // The wall event at (3, 3) is inactive here, so it is the sea chip beneath it that blocks.
    Press(scene, CURSOR_KEY_UP, 0);
    EXPECT_EQ(Cell(), std::make_pair(3, 4));
    CurrentParty().m_vecClearFlag[9] = 1;
    EXPECT_NE(cWorldMapScene::ActivePage(WorldMap.FindEvent(3, 3)), nullptr);
}

TEST_F(WorldMapSceneTest, LeftWinsOverUp)
{
    // Both (1, 2) and (2, 1) are open grass, so the key priority alone decides the step.
    CurrentParty().m_nWorldX = 2;
    CurrentParty().m_nWorldY = 2;
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_LEFT | CURSOR_KEY_UP, 0);
    EXPECT_EQ(Cell(), std::make_pair(1, 2));
    EXPECT_EQ(scene.m_nDir, WORLD_DIR_LEFT);
    EXPECT_EQ(CurrentParty().m_nWorldPrevX, 2);
}

TEST_F(WorldMapSceneTest, SteppingOnAClosedEntranceEntersAndCancelGoesBack)
{
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    ASSERT_EQ(scene.m_nState, 2);
    EXPECT_EQ(CurrentParty().m_nWorldY, 6);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_CURSOR, SE_DECIDE}));
    // The choice starts on row 1, so confirming an entry takes a deliberate move up to row 0.
    EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 1);  // on "やめる"
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, 1);
    // A closed entrance may not be stood on after cancelling, so the cursor returns to the cell it
    // stepped from.
    EXPECT_EQ(Cell(), std::make_pair(5, 5));
    // One entry left means the confirmation's cursor was removed and the map's is current again.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
    // Standing still next to it enters nothing.
    RunSceneFrames(scene, {}, 5);
    EXPECT_EQ(scene.m_nState, 1);
}

TEST_F(WorldMapSceneTest, ClosedEntranceUnderTheStartingCursorIsNotEntered)
{
    // Starts the cursor on the closed entrance itself; entering it takes a step onto it, neither
    // waiting nor button 1.
    CurrentParty().m_nWorldY = 6;
    cWorldMapScene scene;
    Open(scene);
    RunSceneFrames(scene, {}, 5);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_EQ(Cell(), std::make_pair(5, 6));
    // Stepping off and on again enters it.
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, CURSOR_KEY_DOWN, 0);
    EXPECT_EQ(scene.m_nState, 2);
}

TEST_F(WorldMapSceneTest, ClearedEntranceWithoutReplayIgnoresButton1)
{
    CurrentParty().m_nWorldX = 7;
    cWorldMapScene scene;
    Open(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, 1);
    // The refused press is silent, without even a buzzer.
    EXPECT_TRUE(Sounds().empty());
    // Changed while the scene is open: the same press that was ignored now enters.
    WorldMap.FindEvent(7, 5)->m_vecPage[0].m_bReplay = 1;
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, 2);
    // An open entrance goes back to its own cell.
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(Cell(), std::make_pair(7, 5));
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(WorldMapSceneTest, NoLeaderShowsTheNoticeUntilButton1)
{
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, CURSOR_KEY_UP, 0);  // onto "入る"
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    // The choice is accepted first and the leader check follows, hence the buzzer after the decide
    // sound.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE, SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, 2);
    // The notice's text can be looked for once a frame has drawn it.
    RunSceneFrames(scene, {}, 1);
    EXPECT_NE(TextLines(2).size(), 0u);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_EQ(Cell(), std::make_pair(5, 5));
}

TEST_F(WorldMapSceneTest, ConfirmedEntryLoadsTheStageAndGoesToTheMap)
{
    GiveLeader();
    EXPECT_EQ(FindLeaderIndex(), 2);
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_MAP);
    // The scene has moved to the last entry of its state list.
    EXPECT_EQ(scene.m_nState, scene.m_vecState.size() - 1);
    const cParty& party = CurrentParty();
    EXPECT_EQ(party.m_nStageNo, 1);
    // The party points into the map's own event, so m_vecEvent must not be rebuilt while that page
    // is in use.
    EXPECT_EQ(party.m_lpStagePage, &WorldMap.FindEvent(5, 6)->m_vecPage[0]);
    EXPECT_EQ(party.m_nWorldDir, WORLD_DIR_DOWN);
    EXPECT_TRUE(Boxes().Texts().empty());
}

TEST_F(WorldMapSceneTest, UnreadableStageFileSaysSoAndConfirmingGoesBack)
{
    GiveLeader();
    WorldMap.FindEvent(5, 6)->m_vecPage[0].m_szStageFile = "missing.dat";
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    // The message is already there before anything is confirmed, so the file is tried on entering.
    // ASSERT guards the [0] below.
    ASSERT_EQ(Boxes().Texts().size(), 1u);
    EXPECT_NE(Boxes().Texts()[0].find("missing.dat"), std::string::npos);
    Press(scene, CURSOR_KEY_UP, 0);
    // Even with a leader and the enter choice, a stage that failed to load leads back to the map.
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_EQ(Cell(), std::make_pair(5, 5));
}

TEST_F(WorldMapSceneTest, Button2KeepsTheCellAndOpensThePreparation)
{
    cWorldMapScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(Sounds().back(), SE_MENU);
    EXPECT_EQ(CurrentParty().m_nWorldY, 4);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_READY);
    // The previous scene type is checked once the scene has run to its end.
    RunUntilState(scene, -1);
    EXPECT_EQ(SceneManager.m_nPrevType, SCENE_WORLDMAP);
}

TEST_F(WorldMapSceneTest, BackFromAStageReopensOnTheCellBeforeTheEntrance)
{
    cParty& party = CurrentParty();
    party.m_nWorldY = 6;
    party.m_nWorldPrevX = 5;
    party.m_nWorldPrevY = 5;
    party.m_bBackFromStage = 1;
    cWorldMapScene scene;
    Open(scene);
    EXPECT_EQ(Cell(), std::make_pair(5, 5));
    // The flag is used up by opening, so the next opening does not step back again.
    EXPECT_EQ(party.m_bBackFromStage, 0);
}

TEST_F(WorldMapSceneTest, CursorImageAlternatesEvery40Frames)
{
    cWorldMapScene scene;
    Open(scene);
    // Takes the last stretched blit of the frame as the cursor's, or an empty string when there
    // was none.
    auto CursorSource = [] {
        const std::vector<std::string> calls = CallsNamed("DDBltStretch");
        return calls.empty() ? std::string() : calls.back();
    };
    std::vector<std::string> sources;
    for (int i = 0; i < 80; ++i) {
        ClearDrawn();
        RunSceneFrames(scene, {}, 1);
        sources.push_back(CursorSource());
    }
    int nChanges = 0;
    for (size_t i = 1; i < sources.size(); ++i)
        nChanges += sources[i] != sources[i - 1];
    // The 80 frames give 79 comparisons. Starting inside a 40-frame block they cross two switches;
    // starting exactly on one they would cross just one, so the count depends on how many frames
    // Open runs.
    EXPECT_EQ(nChanges, 2);
}

}  // namespace

}  // namespace worldmapscene_test
