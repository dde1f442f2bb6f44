// The stat preview of the unit pages: a unit's nine values at its level ("ゲーム値") and those of its class alone ("参考値"), with averages in place of chance.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/Chara.h"

// Both columns of the preview, parameters in the order HP .. 敏捷.
struct STAT_PREVIEW
{
    int32_t anGame[cChara::PARAM_NUM] = {};
    int32_t anReference[cChara::PARAM_NUM] = {};
};

// Builds the two columns for a record of the ally page from the class table
// and the system settings, through the shared unit rules: random growth
// takes the middle of the system's growth-timing range and every random
// offset is 50, so a record always shows the same numbers. 0 (and *lpOut
// unchanged) when the record's class is 0 or not in the class table.
int ComputeStatPreview(const cFriend& rec, STAT_PREVIEW* lpOut);
// The same for an enemy, then the system's correction of class-derived enemy
// values: in the game column only the parameters whose own initial value is
// 0, in the reference column all nine.
int ComputeStatPreview(const cEnemy& rec, STAT_PREVIEW* lpOut);

// Control ids of the eighteen texts both unit pages show the columns in.
extern const WORD STAT_PREVIEW_GAME_IDS[cChara::PARAM_NUM];
extern const WORD STAT_PREVIEW_REFERENCE_IDS[cChara::PARAM_NUM];

// The page step: each value with "%3d" into its text of dialog hDlg.
void ShowStatPreview(HWND hDlg, const STAT_PREVIEW& preview);
// Computes and shows the preview of a record; a record without a valid class
// leaves the texts as they are. 1 when the texts were written.
template <class T>
int ShowStatPreviewOf(HWND hDlg, const T& rec)
{
    STAT_PREVIEW preview;
    if (!ComputeStatPreview(rec, &preview))
        return 0;
    ShowStatPreview(hDlg, preview);
    return 1;
}
