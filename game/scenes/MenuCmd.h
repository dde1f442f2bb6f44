// The game's menu cursor and the drawing of command windows and skill icons.
#pragma once

#include <string>

#include "foundation/Containers.h"
#include "foundation/Cursor.h"
#include "game/core/DD.h"
#include "model/Cmd.h"

// The one cursor of every game scene: scenes reset its memory when they
// start a menu and after their fade-out. Built on first use.
CURSOR_CLASS& GameCursor();

// Display length of a text in cells (a double-byte character and a "#P"
// code count one each).
int MeasureString(const std::string& strText);
int MeasureString(const char* szText);

// Left edge of a command window centred on x (x itself when no entry is enabled).
int GetCmdWindowLeft(int x, const VECTOR_CLASS<cCmd>& vecCmd);

// The enabled commands one per 16-pixel row from (x + 16, y), with a window
// frame of (longest + 1) x 16 by rows x 16 pixels when bFrame is set. A menu
// without enabled entries draws nothing. The scene draws the cursor mark.
void DrawCmdWindow(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cCmd>& vecCmd, int bFrame);

// Skill icons: 16 x 16 cells of the symbol sheet, 32 to a row.
constexpr int SKILL_ICON_SIZE = 16;
constexpr int SKILL_ICONS_PER_ROW = 32;
// Copies icon n to (x, y) with the transparent colour.
void DrawSkillIconCell(DD_SURFACE* lpTarget, int x, int y, int nIcon);
