// The first pad as the map's menus and pages read it.
#pragma once

#include <cstdint>

#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuScene.h"

inline const cInputDevice& Keys()
{
    return InputDevices().At(0);
}

inline bool Pressed(uint16_t wButton)
{
    return (Keys().m_wButton & wButton) != 0;
}

// The cursor sound when the pad is held on one of the axes (1 across, 2 up and down, 3 both).
inline void CursorSound(int nAxes = 3)
{
    PlayCursorSound(&Keys().m_wDir, nAxes, SE_CURSOR);
}
