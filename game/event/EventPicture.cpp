// Event pictures: loading, zoom and mirrors, placement beside a message, pinning and drawing.
#include "game/event/EventPicture.h"

#include <cstdio>
#include <iterator>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/core/GameWindow.h"
#include "game/event/TextItem.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "model/Database.h"
#include "model/UnitRules.h"

namespace {

// Create divides by 60.0 over the real frame rate, so nTime 10 gives 60 frames at a rate of 60 and
// 30 at a rate of 30; a fraction of a frame is cut off.
constexpr int FRAMES_PER_TENTH = 6;  // at 60 frames a second

} // namespace

// Create hands out addresses of entries in this list as m_lpSurface, so an entry has to stay where
// it is while a picture uses it.
DD_SURFACE_LIST& PictureSurfaces()
{
    static DD_SURFACE_LIST list;
    return list;
}

DD_SURFACE_INFO_LIST& PictureSurfaceInfos()
{
    static DD_SURFACE_INFO_LIST list;
    return list;
}

// The surfaces are released while the list still holds them, then both lists are emptied together.
// Pictures are not told: an m_lpSurface taken from the list must not be used after this call.
void ReleasePictureSurfaces()
{
    DDReleaseSurfacesInList(PictureSurfaces());
    PictureSurfaces().clear();
    PictureSurfaceInfos().clear();
}

EventPicture EventPicture::Create(int32_t nPicture, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX,
                                  int32_t nOffsetY, int32_t bKeepOnScreen, int32_t bFollow, int32_t nZoom,
                                  int32_t bMirrorX, int32_t bMirrorY, int32_t nAlpha, int32_t nTimeCode, int32_t nTime,
                                  int32_t bButtonToggle, int32_t nSpare, int32_t bHasId, int32_t nId, int bReuseSlot,
                                  int32_t nSlot, TextItem* lpItem, int32_t nRelative)
{
    EventPicture picture;
    picture.m_nPicture = nPicture;
    picture.m_nPos = nPos;
    picture.m_nCellX = nCellX;
    picture.m_nCellY = nCellY;
    picture.m_nOffsetX = nOffsetX;
    picture.m_nOffsetY = nOffsetY;
    picture.m_bKeepOnScreen = bKeepOnScreen;
    picture.m_bFollow = bFollow;
    picture.m_nZoom = nZoom;
    picture.m_bMirrorX = bMirrorX;
    picture.m_bMirrorY = bMirrorY;
    picture.m_nAlpha = nAlpha;
    picture.m_nTimeCode = nTimeCode;
    // Without zoom or mirror the drawn size is the source size, so Draw can take the plain blit.
    picture.m_bStretch = nZoom != 100 || bMirrorX || bMirrorY;
    // Tenths of a second at the current frame rate, as messages and waits count them.
    picture.m_nFrames = static_cast<int32_t>(nTime * FRAMES_PER_TENTH / (60.0 / SceneManager.m_nFrameRate));
    picture.m_nSpare = nSpare;
    picture.m_bHasId = bHasId;
    picture.m_nId = nId;
    // With a time code other than 1 the flag is dropped, and Draw then shows the picture whatever
    // m_bShowText says.
    picture.m_bButtonToggle = nTimeCode == 1 ? bButtonToggle : 0;
    picture.m_lpItem = lpItem;

    const cEdPicture& record = Database.m_vecPicture.At(nPicture);
    DD_SURFACE_INFO info = {};
    std::snprintf(info.szName, sizeof(info.szName), "%s", record.m_szPath.c_str());
    info.bTransparent = 1;
    DD_SURFACE_LIST& surfaces = PictureSurfaces();
    DD_SURFACE_INFO_LIST& infos = PictureSurfaceInfos();
    // A slot equal to the list's size is valid and appends. With 3 surfaces, slot 1 inserts before
    // the second one, slot 3 goes to the end, and slots 4 or -1 fall back to the end as well.
    const size_t nAt = bReuseSlot && nSlot >= 0 && static_cast<size_t>(nSlot) <= surfaces.size()
                           ? static_cast<size_t>(nSlot)
                           : surfaces.size();
    auto itSurface = surfaces.emplace(std::next(surfaces.begin(), static_cast<std::ptrdiff_t>(nAt)));
    // The info goes in at the surface's index because the two lists are kept in step and
    // RemoveSurface passes both. The minimum keeps the iterator within the info list should that
    // be the shorter one.
    infos.insert(std::next(infos.begin(), static_cast<std::ptrdiff_t>(std::min(nAt, infos.size()))), info);
    picture.m_lpSurface = &*itSurface;
    // A failed load asks the game window to close and returns the picture with width and height
    // still 0 and without placing it.
    if (!DDCheckResult(DDCreateSurfaceFromFile(picture.m_lpSurface, info.szName, 1, 0, 0, 0, 0, 0, 0))) {
        ErrorBox("%s 読み込み失敗！", info.szName);
        ECSP("%s 読み込み失敗！", info.szName);
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
        return picture;
    }
    // The drawn size must be set before PlaceBeside, which centres and aligns the picture by it.
    picture.m_nWidth = ScalePercent(picture.m_lpSurface->nWidth, nZoom);
    picture.m_nHeight = ScalePercent(picture.m_lpSurface->nHeight, nZoom);
    if (lpItem)
        picture.PlaceBeside(*lpItem, nRelative);
    return picture;
}

// Codes 0 to 2 put the picture above the message, 3 to 5 below it, 6 at its left and 7 at its
// right. The corner is worked out from the message's anchor and size, then added to the author's
// offsets, so a second call would add the message's position twice.
void EventPicture::PlaceBeside(TextItem& item, int32_t nRelative)
{
    const auto [xm, ym] = item.GetAnchorPos();
    const int32_t W = item.m_nWidth;
    const int32_t H = item.m_nHeight;
    const int32_t c = xm + (W >> 1);
    const int32_t w = m_nWidth;
    const int32_t h = m_nHeight;
    const int32_t w2 = w >> 1;
    m_nPos = 9;
    int32_t x = 0;
    int32_t y = 0;
    const bool bBelow = nRelative >= 3 && nRelative <= 5;
    switch (nRelative) {
    case 0:
    case 3:
        x = c - w2;
        break;
    case 1:
    case 4:
        // Centres the picture on the message's left quarter without passing its left edge. For a
        // message at 100, 400 wide, a picture 100 wide lands at 150 and one 300 wide at 100; one
        // 500 wide would have its middle right of the message's, so it is centred at 50.
        x = std::max(xm + W / 4 - w2, xm);
        if (c < x + w2)
            x = c - w2;
        break;
    case 2:
    case 5:
        // The same for the right quarter: with that message, widths 100, 300 and 500 give 350, 200
        // and 50. The right edge is held first, and the centring after it wins for a picture wider
        // than the message.
        x = xm + (W / 4) * 3 - w2;
        if (xm + W < x + w)
            x = xm + W - w;
        if (x + w2 < c)
            x = c - w2;
        break;
    case 6:
        x = xm - w;
        y = ym + (H >> 1) - (h >> 1);
        break;
    case 7:
        x = xm + W;
        y = ym + (H >> 1) - (h >> 1);
        break;
    default:
        break;
    }
    // Codes 6 and 7 have set their own y, centred on the message's height, and must not be
    // overwritten here.
    if (nRelative <= 5)
        y = bBelow ? ym + H : ym - h;
    m_nOffsetX = x + m_nOffsetX;
    m_nOffsetY = y + m_nOffsetY;
}

std::pair<int32_t, int32_t> EventPicture::GetPos()
{
    return PinnedScreenPos(*this, m_bKeepOnScreen != 0);
}

int EventPicture::Draw(DD_SURFACE* lpTarget, DD_SURFACE* lpSurface)
{
    if (m_bButtonToggle && !CurrentParty().m_bShowText)
        return 0;
    if (!lpSurface)
        return 0;
    const auto [x, y] = GetPos();
    // The low byte of the alpha becomes the top byte of the colour over white: 128 gives
    // 0x80FFFFFF.
    const DD_EFFECT effect = {(static_cast<uint32_t>(m_nAlpha & 0xFF) << 24) | 0x00FFFFFF, DD_DEFAULT_RENDERSTATE};
    if (!m_bStretch) {
        DDBltEx(lpTarget, x, y, m_nWidth, m_nHeight, lpSurface, 0, 0, 1, effect);
        return 0;
    }
    const int32_t W = lpSurface->nWidth;
    const int32_t H = lpSurface->nHeight;
    // A mirrored axis starts at the source's far edge and runs backwards: a source 64 wide is read
    // from 64 with a width of -64.
    DDBltStretchEx(lpTarget, x, y, m_nWidth, m_nHeight, lpSurface, m_bMirrorX ? W : 0, m_bMirrorY ? H : 0,
                   m_bMirrorX ? -W : W, m_bMirrorY ? -H : H, 1, effect);
    return 0;
}

// Clearing the pointer makes a second call do nothing. A copy of the picture keeps its own pointer
// to the removed surface.
void EventPicture::RemoveSurface()
{
    if (m_lpSurface)
        DDRemoveSurfaceFromList(PictureSurfaces(), PictureSurfaceInfos(), m_lpSurface);
    m_lpSurface = nullptr;
}
