// The editor's animation preview player, its restarts and the drawing of its frames.
#include "editor/database/AnimPreview.h"

// Each restart loads the shared player with one step list built from a pattern; each draw takes
// its frame from that player, advancing it when asked, and hands it to the caller's cell drawer.
ANIM_PLAYER_CLASS AnimPreviewPlayer;

namespace {

template <class TPat>
void PlayPatternPreview(const TPat& pat)
{
    ANIM_LIST vAnims;
    vAnims.push_back(MakeAnimPreviewSteps(pat.m_vecAnim));
    AnimPreviewPlayer.Reset(vAnims);
}

}  // namespace

void PlayCharaAnimPreview(const cCharaAnimPat& pat)
{
    PlayPatternPreview(pat);
}

void PlayEffectAnimPreview(const cEffectAnimPat& pat)
{
    PlayPatternPreview(pat);
}

void DrawAnimPreviewFrame(CTRL_PICTURE_CLASS& picture, int nGraphic, int bStep, ANIM_CELL_DRAWER pfnDraw)
{
    // Returning before Step() keeps the animation where it was when there is no surface to draw
    // on.
    if (picture.m_DrawSurface.IsEmpty() || !picture.m_DrawSurface.GetHDC())
        return;
    picture.m_DrawSurface.Clear(RGB(0, 0, 0));
    int nFrame = 0;
    if (AnimPreviewPlayer.HasAnims())
        nFrame = bStep ? AnimPreviewPlayer.Step() : AnimPreviewPlayer.GetFrame();
    pfnDraw(&picture.m_DrawSurface, 0, 0, nGraphic, nFrame);
    picture.Present();
}
