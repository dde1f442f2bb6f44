// The two status panels of an automatic battle: name, HP, main skill and the forecast of each fighter against the other.
#pragma once

class cBattleChara;

// Forecast items of the settings, each labelled by a system word.
enum FORECAST_ITEM
{
    FORECAST_HIT = 0,
    FORECAST_CRITICAL = 1,
    FORECAST_VALUE = 2,
    FORECAST_ACTIONS = 3,
};

// The settings show the forecast item.
bool ShowsForecastItem(int nItem);
// The word that labels the item.
const char* ForecastItemWord(int nItem);

// Both panels with their top at y, lpFirst centred in the left half of the
// screen and lpSecond in the right, each with its forecast against the
// other on land nLand; bWithTimeline adds the action counts of a timeline
// planned for the two. Nothing without both charas or with the settings'
// forecast window off.
void DrawBattlePanels(int y, cBattleChara* lpFirst, cBattleChara* lpSecond, int nLand, int bWithTimeline);
