// The key-help window under a skill list, the terrain window, and the test whether an end condition points at something.
#pragma once

#include <string>

#include "game/core/DD.h"
#include "model/Land.h"
#include "model/Stage.h"

// The keys that work under a skill list whose frame starts at (x, y) and
// shows nRows rows, one per line in a window 20 pixels below the list: list
// switch (two or more shown lists, slot view), unit switch (unitKey, slot
// view), main or reserve view (the list has a reserve), position exchange
// (swapKey). listOnly leaves out the unit and reserve keys. Nothing when no
// line applies.
void DrawSkillHelp(DD_SURFACE* lpTarget, int x, int y, int nList, int nRows, int nShownLists, int bReserveView,
                   int bListOnly, int bNoReserveKey, int bUnitKey, int bSwapKey);
// The text of that window ("" when it draws nothing).
std::string SkillHelpText(int nList, int nShownLists, int bReserveView, int bListOnly, int bNoReserveKey,
                          int bUnitKey, int bSwapKey);

// The terrain window at (x, y): with the header a first line of the name and
// the move cost ("移動不可" first for impassable land), then the description
// (a header without a description is one line). Nothing when the text is empty.
void DrawLandInfo(DD_SURFACE* lpTarget, const cLand& land, int x, int y, int bWithHeader);
std::string LandInfoText(const cLand& land, int bWithHeader);

// 1 when the end condition's kind is not 0 or it shows a position group.
int IsPositionCondSet(const cEndCond& cond);
