// The editor's one animation preview player and the builders that restart it with a character- or effect-animation pattern.
#pragma once

#include <cstdint>

#include "editor/ui/Ctrl.h"
#include "model/AnimPlayer.h"
#include "model/Media.h"

// Lives for the whole run; only the UI thread touches it. The two animation
// pages and the skill sheet share it: each restart replaces what it plays.
extern ANIM_PLAYER_CLASS AnimPreviewPlayer;

// The frame value a pattern without frames plays: past every graphic sheet,
// so the cell drawers draw nothing for it.
constexpr int32_t ANIM_PREVIEW_BLANK = INT32_MAX;

// One step per frame (its cell, shown for its display time, unlocked), then
// the restart code. A pattern without frames (only from a file the editor did
// not write) gets one blank frame, so the player never steps past the list.
template <class TFrame>
ANIM_STEPS MakeAnimPreviewSteps(const VECTOR_CLASS<TFrame>& vFrames)
{
    ANIM_STEPS vSteps;
    for (const TFrame& frame : vFrames)
        vSteps.push_back({frame.m_nFrame, frame.m_nTime, 0});
    if (vSteps.empty())
        vSteps.push_back({ANIM_PREVIEW_BLANK, 1, 0});
    vSteps.push_back({ANIM_CODE_RESTART, 0, 0});
    return vSteps;
}

// Restart the preview player with the pattern as its one animation. Only
// cell and display time reach the preview; moves and marks do not.
void PlayCharaAnimPreview(const cCharaAnimPat& pat);
// The effect pattern's preview; the skill sheet previews a skill's effect
// animation through it too (then draw AnimPreviewPlayer's frames with
// DrawAnimPreviewFrame and DrawEffectCell).
void PlayEffectAnimPreview(const cEffectAnimPat& pat);

// Cell drawer of a preview: DrawCharaCell or DrawEffectCell.
typedef void (*ANIM_CELL_DRAWER)(cDibSurface* lpSurface, int x, int y, int c, int nColumn);

// One preview picture: cleared to black, then graphic nGraphic's cell of the
// player's frame: the next frame when bStep is 1, the current one when 0,
// cell 0 while the player has nothing to play. Nothing without a surface.
void DrawAnimPreviewFrame(CTRL_PICTURE_CLASS& picture, int nGraphic, int bStep, ANIM_CELL_DRAWER pfnDraw);
