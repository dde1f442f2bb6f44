// Map tests of the player's turn: allies and enemies as the game holds them, standing on a small stage, and the scene driven by scripted keys from a given state.
#include "game/map/tests/MapPlayWorld.h"

#include "game/core/GameWindow.h"

void MapPlayWorld::SetUp()
{
    MapWorld::SetUp();
    m_bSavedTestPlay = bTestPlay;
    bTestPlay = 0;
    GameCursor().ResetMemory();
    // The scene is a member of the fixture; m_Saved puts the former pointer back when the fixture
    // is destroyed.
    lpMapScene = &m_Scene;
}

void MapPlayWorld::TearDown()
{
    bTestPlay = m_bSavedTestPlay;
    // The scripted keys' device is reset, so that no key state reaches the next test.
    InputDevices().At(0) = cInputDevice();
    MapWorld::TearDown();
}

cFriend* MapPlayWorld::PutAlly(int x, int y, const char* szName)
{
    // The list keeps its elements in place as it grows, so the pointers held by the scene and the
    // test stay good.
    cFriend& unit = m_listAllyUnits.emplace_back(MakeAlly(CLASS_FIGHTER, szName));
    unit.m_bPlaced = 1;
    m_Scene.SetUnitAt(&unit, x, y);
    m_Scene.m_listAllies.push_back(&unit);
    return &unit;
}

cEnemy* MapPlayWorld::PutEnemy(int x, int y, const char* szName)
{
    cEnemy& unit = m_listEnemyUnits.emplace_back(MakeEnemy(CLASS_FIGHTER, szName));
    unit.m_bPlaced = 1;
    m_Scene.SetUnitAt(&unit, x, y);
    m_Scene.m_listEnemies.push_back(&unit);
    return &unit;
}

void MapPlayWorld::Enter(int nState, int nStep)
{
    m_Scene.m_nState = nState;
    m_Scene.m_nSubState = nStep;
}

void MapPlayWorld::CursorOn(int x, int y)
{
    // Levels pushed by an earlier step are discarded first; a test that needs a deeper cursor
    // pushes its levels after this call.
    GameCursor().ResetMemory();
    m_Scene.SetCursorCell(*GameCursor().GetCurrent(), x, y);
}

int MapPlayWorld::Press(std::initializer_list<SCRIPT_FRAME> frames)
{
    std::vector<SCRIPT_FRAME> script;
    for (const SCRIPT_FRAME& frame : frames) {
        script.push_back(frame);
        // The empty frame releases the keys, so two equal entries count as two presses: RIGHT,
        // RIGHT becomes the four frames RIGHT, none, RIGHT, none.
        script.push_back({});
    }
    RunSceneFrames(m_Scene, script, static_cast<int>(script.size()));
    return m_Scene.m_nState;
}

int MapPlayWorld::Frames(int n)
{
    // An empty script leaves every one of the n frames without input.
    RunSceneFrames(m_Scene, {}, n);
    return m_Scene.m_nState;
}

std::vector<std::string> MapPlayWorld::MenuTexts() const
{
    std::vector<std::string> texts;
    for (const cCmd& entry : m_Scene.m_vecActionMenu)
        texts.push_back(entry.m_szText);
    return texts;
}
