// What the title, world-map, option and preparation scenes share: the step counter, the fade speed, music requests by music id and the cursor marks.
#pragma once

#include <cstdint>

#include "foundation/Cursor.h"
#include "game/core/DD.h"
#include "game/core/Scene.h"

// Fade step in degrees per frame at 60 frames per second.
constexpr double SCENE_FADE_STEP = 6.0;

// The cursor sheet (fixed surface 11) cells the menus draw.
constexpr int CURSOR_ARROW_SX = 64;    // 16 x 16 hand at the current row
constexpr int CURSOR_MARKER_SX = 80;   // 16 x 16 mark at a row that stays chosen
constexpr int CURSOR_MARK_SIZE = 16;

// Buttons of input device 0 by bit.
constexpr uint16_t SCENE_BUTTON_1 = 1;   // confirm
constexpr uint16_t SCENE_BUTTON_2 = 2;   // cancel
constexpr uint16_t SCENE_BUTTON_3 = 4;   // next skill list
constexpr uint16_t SCENE_BUTTON_4 = 8;   // reserve view
constexpr uint16_t SCENE_BUTTON_5 = 16;  // previous unit
constexpr uint16_t SCENE_BUTTON_6 = 32;  // next unit
constexpr uint16_t SCENE_BUTTON_8 = 128; // exchange

// System sound effects by number.
enum SCENE_SOUND
{
    SE_CURSOR = 0,
    SE_DECIDE = 1,
    SE_CANCEL = 2,
    SE_BUZZER = 3,
    SE_MENU = 4,
    SE_SWITCH = 5,
    SE_SKILL_SET = 6,
    SE_EQUIP = 7,
    SE_TRADE = 8,
    SE_SAVE = 12,
};

class cMenuScene : public cScene
{
public:
    int32_t m_nSubState = 0;  // step of the current state; 0 on entering a state

protected:
    // Directions reported this frame (after the key repeat) and the latched buttons.
    static uint16_t Keys();
    static uint16_t Buttons();
    // The cursor sound for the axes (1 horizontal, 2 vertical, 3 both).
    static void CursorSound(int nAxes);
    // Ends the fade-out: the current type := the requested one, the previous
    // type := nOwnType, the cursor memory reset.
    static void SwitchToRequested(int nOwnType);
};

// The fade step of every menu scene at the current frame rate.
double SceneFadeStep();

// Music requests name the music id as their source, so that a changed id
// plays while an unchanged kept one goes on.
void RequestSceneBgm(int32_t nMusicId, int bKeep, int nSlot);

// The 16 x 16 hand (or mark) at an entry's draw position.
void DrawCursorArrow(const CURSOR_ENTRY& entry);
void DrawCursorMarker(const CURSOR_ENTRY& entry);
void DrawCursorCell(int x, int y, int sx);
// The 32 x 32 frame of the roster panel from the cursor sheet at (sx, 32).
void DrawCursorFrame(int x, int y, int sx);

// A text of the system's word list; "" past its end.
const char* SystemWord(int n);
