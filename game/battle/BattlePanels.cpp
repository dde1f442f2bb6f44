// The two status panels of an automatic battle.
#include "game/battle/BattlePanels.h"

#include <algorithm>
#include <string>

#include "foundation/Log.h"
#include "game/battle/BattleCalc.h"
#include "game/battle/BattleChara.h"
#include "game/battle/BattleScene.h"
#include "game/battle/SkillEntry.h"
#include "game/core/DD.h"
#include "game/core/Font.h"
#include "model/System.h"

namespace {

// Side of a character cell in pixels, used for line height and for text width.
constexpr int ROW = 16;
constexpr int PANEL_MIN_WIDTH = 192;
// Each panel is centred in its own 320-pixel half of the screen.
constexpr int HALF_WIDTH = 320;
// Four characters of 16 pixels, the length of the arrow marker.
constexpr int MARKER_WIDTH = 64;

constexpr int WORD_FORECAST_FIRST = 1;  // words 1..4 label the items in order

// The defaults are what a chara without a main skill shows: hit and critical rates of 0 and no
// value line.
struct PANEL_FORECAST
{
    bool bHas = false;
    int nHit = 0;
    int nCritical = 0;
    int nValue = 0;
    // Forecast leaves this at 0; DrawBattlePanels fills it once the timeline has been built.
    int nActions = 0;
};

// The chara's main skill against the other on the land.
PANEL_FORECAST Forecast(cBattleChara& chara, cBattleChara& other, cBattleChara& first, cBattleChara& second,
                        int nLand)
{
    PANEL_FORECAST forecast;
    const cAcqSkill* lpMain = chara.GetMainSkill();
    if (!lpMain)
        return forecast;
    // The calculation gets the pair twice: first and second keep their fixed places whoever acts,
    // while chara and other are the actor and its target. Swapping only the latter two gives the
    // forecast for the other side.
    cBattleCalc calc;
    calc.Setup(&first, &second, &chara, &other, nLand, BATTLE_ACT_SKILL, 0, lpMain->m_nSkillList, lpMain->m_nSkill, 0,
               0);
    forecast.bHas = true;
    forecast.nHit = calc.m_nHit;
    forecast.nCritical = calc.m_nCritical;
    forecast.nValue = calc.m_nValue;
    return forecast;
}

// "HP  25 /  30" with the description's name and digit count; empty when
// HP is not shown.
std::string HpLine(const cBattleChara& chara)
{
    const cParamInfo& info = System.m_vecParamInfo.At(PARAM_HP);
    std::string strLine;
    if (!info.m_bShow)
        return strLine;
    std::string strFormat;
    // The format string is built in two steps, since the digit count is a setting: 3 digits give
    // "%s %3d / %3d", which the next call fills in.
    FormatString(strFormat, "%%s %%%dd / %%%dd", info.m_nDigits, info.m_nDigits);
    FormatString(strLine, strFormat.c_str(), info.m_szName.c_str(), chara.m_Param[PARAM_HP].m_nCurrent,
               chara.m_Param[PARAM_HP].m_nValue);
    return strLine;
}

void DrawPanel(DD_SURFACE* lpTarget, int y, cBattleChara& chara, const PANEL_FORECAST& forecast, bool bRight)
{
    Font& font = Fonts[FONT_TEXT];
    const std::string strHp = HpLine(chara);
    // The panel grows with the HP line, at 16 pixels for each byte, but is at least 192 wide. The
    // name doesn't count toward the width.
    const int w = std::max(ROW * static_cast<int>(strHp.size()), PANEL_MIN_WIDTH);
    int nLines = 0;
    // This count sets the window height, so its conditions must match those of the drawing code
    // below; otherwise lines run out of the window or leave a gap.
    for (int nItem = FORECAST_HIT; nItem <= FORECAST_ACTIONS; ++nItem)
        if (ShowsForecastItem(nItem) && (nItem != FORECAST_VALUE || forecast.bHas))
            ++nLines;
    // A width of 192 gives x = 64 for the left panel and 384 for the right one.
    const int x = (HALF_WIDTH - w) / 2 + (bRight ? HALF_WIDTH : 0);
    // The four fixed rows are the name, the HP, the arrow marker and the skill icon.
    font.DrawWindow(lpTarget, x, y, w, ROW * (4 + nLines));
    font.Draw(lpTarget, x, y, chara.m_szName.c_str());
    font.Draw(lpTarget, x, y + ROW, strHp.c_str());
    // The arrows point at the other panel, so the left panel has its marker at the right edge.
    if (bRight)
        font.Draw(lpTarget, x, y + 2 * ROW, "<<<<");
    else
        font.Draw(lpTarget, x + w - MARKER_WIDTH, y + 2 * ROW, ">>>>");
    if (const cAcqSkill* lpMain = chara.GetMainSkill()) {
        const cSkillEntry entry(*lpMain);
        // The icon's look follows from whether the current SP allow the main skill now; the
        // forecast figures are printed either way.
        const int nContext =
            entry.IsUsable(chara.m_Param[PARAM_SP].m_nCurrent) ? SKILL_USE_NEVER_GREY : SKILL_USE_ALWAYS_GREY;
        entry.DrawSkillIcon(lpTarget, x, y + 3 * ROW, lpMain->m_nSkillList, nContext, 0);
    }
    int yLine = y + 4 * ROW;
    if (ShowsForecastItem(FORECAST_HIT)) {
        // A negative hit rate is shown as 0.
        font.DrawF(lpTarget, x, yLine, "%s %3d%%", ForecastItemWord(FORECAST_HIT), std::max(forecast.nHit, 0));
        yLine += ROW;
    }
    if (ShowsForecastItem(FORECAST_CRITICAL)) {
        font.DrawF(lpTarget, x, yLine, "%s %3d%%", ForecastItemWord(FORECAST_CRITICAL), forecast.nCritical);
        yLine += ROW;
    }
    if (ShowsForecastItem(FORECAST_VALUE) && forecast.bHas) {
        // Healing is a negative value and is shown as a gain in HP: -30 is printed as +30.
        if (forecast.nValue < 0)
            font.DrawF(lpTarget, x, yLine, "%s +%d", ForecastItemWord(FORECAST_VALUE), -forecast.nValue);
        else
            font.DrawF(lpTarget, x, yLine, "%s -%d", ForecastItemWord(FORECAST_VALUE), forecast.nValue);
        yLine += ROW;
    }
    if (ShowsForecastItem(FORECAST_ACTIONS))
        font.DrawF(lpTarget, x, yLine, "%s %d", ForecastItemWord(FORECAST_ACTIONS), forecast.nActions);
}

}  // namespace

bool ShowsForecastItem(int nItem)
{
    return System.m_vecForecastItem.At(static_cast<size_t>(nItem)) != 0;
}

const char* ForecastItemWord(int nItem)
{
    // Item codes are offset by one to reach their word. The pointer refers to text held by the
    // settings, so it is good only while that text stays unchanged.
    return System.m_vecWord.At(static_cast<size_t>(WORD_FORECAST_FIRST + nItem)).c_str();
}

void DrawBattlePanels(int y, cBattleChara* lpFirst, cBattleChara* lpSecond, int nLand, int bWithTimeline)
{
    // Nothing is drawn unless both charas exist and the forecast setting is on.
    if (!lpFirst || !lpSecond || !System.m_bShowForecast)
        return;
    PANEL_FORECAST first = Forecast(*lpFirst, *lpSecond, *lpFirst, *lpSecond, nLand);
    PANEL_FORECAST second = Forecast(*lpSecond, *lpFirst, *lpFirst, *lpSecond, nLand);
    // The action counts are the sizes of the slot lists after BuildActionTimeline has run, so they
    // must be read after the call. The total it reports is not used here, and without the timeline
    // both counts stay 0.
    if (bWithTimeline) {
        int nTotal = 0;
        BuildActionTimeline(lpFirst, lpSecond, 0, &nTotal, nLand, 0);
        first.nActions = static_cast<int>(lpFirst->m_vecActTime.size());
        second.nActions = static_cast<int>(lpSecond->m_vecActTime.size());
    }
    DD_SURFACE* lpTarget = DDGetBackBuffer();
    DrawPanel(lpTarget, y, *lpFirst, first, false);
    DrawPanel(lpTarget, y, *lpSecond, second, true);
}
