// How a unit is shown: its figure on the map or in a roster, its portrait, its status window and its skill windows.
#pragma once

#include <cstdint>

#include "game/core/DD.h"
#include "model/Chara.h"

// Marks of the system image (16 x 16) and the HP gauge rows (30 x 1).
constexpr int MARK_FLYING_X = 80, MARK_FLYING_Y = 16;
constexpr int MARK_LEADER_X = 64, MARK_LEADER_Y = 16;
constexpr int MARK_EQUIP_X = 64, MARK_EQUIP_Y = 112;
constexpr int GAUGE_X = 64, GAUGE_BACK_Y = 96, GAUGE_HIGH_Y = 97, GAUGE_LOW_Y = 98;

// 1 in automatic battle mode when the list's menu offers its equip command
// (word 2); else 0.
int CanEquipFromList(int nList);

// The unit's 32 x 32 figure (nothing for class 0 or a fallen unit): greyed
// when it has acted, or in the preparation (bPreparation) when it is placed;
// its main skill's icon, the leader mark and, on the map, its HP gauge.
void DrawMapChara(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int bPreparation);
// The greyed figure sheet is made again from the figure sheet when the
// device restore emptied it.
void RebuildGreyFiguresIfLost();
// The class picture's 48 x 48 cell as a square of 48 x (nScale + 1) pixels.
void DrawPortrait(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nScale, int bAlternate);
// The 608 x 160 status window: names, level, experience, movement, the
// parameters (bDetail adds the own values of the battle parameters), senses,
// the equipped skill, and the description in a second window below.
void DrawStatusWindow(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int bDetail);
// The 224-pixel skill window of one list: learned entries, or the reserve
// (bReserve); rows greyed by the use context bDimmed (1 all, 0 none, a
// command's context the skills it cannot use), when a slot is given and the
// skill could not be learned into it, or (learned view without a slot) when
// the unit cannot pay for it.
void DrawSkillWindow(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst, int nRows,
                     int bDimmed, const cSlot* lpSlot, int bReserve);
void DrawSkillWindow_Plain(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst, int nRows,
                           int bDimmed);
void DrawSkillWindow_Header(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst,
                            int nRows, int bDimmed);
void DrawSkillWindow_Cursor(DD_SURFACE* lpTarget, const cChara& unit, int x, int y, int nList, int nFirst,
                            int nRows, int bDimmed, const cSlot& slot);
