// Map tests of the player's turn: allies and enemies as the game holds them, standing on a small stage, and the scene driven by scripted keys from a given state.
#pragma once

#include <list>
#include <vector>

#include "game/core/Input.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/MenuCmd.h"
#include "model/Chara.h"

class MapPlayWorld : public MapWorld
{
protected:
    static constexpr uint16_t LEFT = CURSOR_KEY_LEFT;
    static constexpr uint16_t RIGHT = CURSOR_KEY_RIGHT;
    static constexpr uint16_t UP = CURSOR_KEY_UP;
    static constexpr uint16_t DOWN = CURSOR_KEY_DOWN;
    static constexpr uint16_t B1 = 1;
    static constexpr uint16_t B2 = 2;
    static constexpr uint16_t B3 = 4;
    static constexpr uint16_t B8 = 128;

    void SetUp() override;
    void TearDown() override;

    // An ally or enemy of the fighter class on the map at (x, y).
    cFriend* PutAlly(int x, int y, const char* szName = "アレン");
    cEnemy* PutEnemy(int x, int y, const char* szName = "ゴブリン");
    // The state and step to run from, with the map cursor's one entry on (x, y).
    void Enter(int nState, int nStep);
    void CursorOn(int x, int y);
    // Runs the frames; each entry is pressed for one frame with a released
    // frame after it. Returns the state after the last frame.
    int Press(std::initializer_list<SCRIPT_FRAME> frames);
    // Runs n frames with nothing held.
    int Frames(int n);
    int Step() const { return m_Scene.m_nSubState; }
    const CURSOR_ENTRY& Cursor() const { return *GameCursor().GetCurrent(); }
    std::vector<std::string> MenuTexts() const;

    std::list<cFriend> m_listAllyUnits;
    std::list<cEnemy> m_listEnemyUnits;
    int m_bSavedTestPlay = 0;
};
