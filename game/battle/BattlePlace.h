// Where a battle chara's figure stands: its drawing box and the smaller hit box for numbers and effects.
#pragma once

#include <windows.h>

// Boxes of a figure drawn at nPercent scale in the 96 x 96 cell at (x, y);
// side 0 (ally) faces right, side 1 left, and the hit box loses a strip on
// the back side and on top.
void CalcBattlePlace(int nPercent, int x, int y, int nSide, RECT* lpBox, RECT* lpHitBox);
