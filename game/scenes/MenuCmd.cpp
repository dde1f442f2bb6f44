// The game's menu cursor and the drawing of command windows and skill icons.
#include "game/scenes/MenuCmd.h"

#include "foundation/Sjis.h"
#include "game/core/Font.h"

namespace {

constexpr int CMD_ROW = 16;

} // namespace

CURSOR_CLASS& GameCursor()
{
    static CURSOR_CLASS cursor;
    return cursor;
}

int MeasureString(const std::string& strText)
{
    return CountMessageTextLength(strText);
}

int MeasureString(const char* szText)
{
    return szText ? CountMessageTextLength(szText) : 0;
}

// The window is one cell wider than its longest text, and half of that width is taken off x: 4
// cells give 80 pixels, so x = 320 yields 280.
int GetCmdWindowLeft(int x, const VECTOR_CLASS<cCmd>& vecCmd)
{
    const int w = cCmd::GetMaxLength(vecCmd);
    return w > 0 ? x - ((w + 1) * CMD_ROW) / 2 : x;
}

void DrawCmdWindow(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cCmd>& vecCmd, int bFrame)
{
    if (vecCmd.empty())
        return;
    const int n = cCmd::GetEnableNum(vecCmd);
    const int w = cCmd::GetMaxLength(vecCmd);
    if (w == 0)
        return;
    Font& font = Fonts[FONT_TEXT];
    if (bFrame)
        font.DrawWindow(lpTarget, x, y, (w + 1) * CMD_ROW, n * CMD_ROW);
    // j counts enabled commands only; GetCmdNum turns it into the position in the full menu, so
    // disabled entries leave no blank row.
    for (int j = 0; j < n; ++j)
        font.Draw(lpTarget, x + CMD_ROW, y + CMD_ROW * j, vecCmd.At(cCmd::GetCmdNum(j, vecCmd)).m_szText.c_str());
}

void DrawSkillIconCell(DD_SURFACE* lpTarget, int x, int y, int nIcon)
{
    if (nIcon < 0)
        return;
    // The remainder picks the column and the quotient the row of the sheet: icon 70 is column 6,
    // row 2, source (96, 32).
    DDBlt(lpTarget, x, y, SKILL_ICON_SIZE, SKILL_ICON_SIZE, &FixedSurfaces[SD_SYMBOL],
          (nIcon % SKILL_ICONS_PER_ROW) * SKILL_ICON_SIZE, (nIcon / SKILL_ICONS_PER_ROW) * SKILL_ICON_SIZE, 1);
}
