// Pictures that events show over the map, alone or beside a message.
#pragma once

#include <cstdint>
#include <utility>

#include "game/core/DD.h"

class TextItem;

// The surfaces of the event pictures.
DD_SURFACE_LIST& PictureSurfaces();
DD_SURFACE_INFO_LIST& PictureSurfaceInfos();
void ReleasePictureSurfaces();

class EventPicture
{
public:
    // Fills the record, loads the picture (at nSlot of the surface lists when
    // bReuseSlot, else at their end) and places a message's picture beside it.
    static EventPicture Create(int32_t nPicture, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX,
                               int32_t nOffsetY, int32_t bKeepOnScreen, int32_t bFollow, int32_t nZoom,
                               int32_t bMirrorX, int32_t bMirrorY, int32_t nAlpha, int32_t nTimeCode, int32_t nTime,
                               int32_t bButtonToggle, int32_t nSpare, int32_t bHasId, int32_t nId, int bReuseSlot,
                               int32_t nSlot, TextItem* lpItem, int32_t nRelative);
    // The top-left corner on the screen (pinned, kept on the screen when asked).
    std::pair<int32_t, int32_t> GetPos();
    // Draws it on the target; always 0 (the picture stays).
    int Draw(DD_SURFACE* lpTarget, DD_SURFACE* lpSurface);
    void RemoveSurface();

    DD_SURFACE* m_lpSurface = nullptr;
    int32_t m_nPicture = 0;
    int32_t m_nPos = 0;
    int32_t m_nCellX = 0;
    int32_t m_nCellY = 0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    int32_t m_nWidth = 0;   // drawn size
    int32_t m_nHeight = 0;
    int32_t m_bKeepOnScreen = 0;
    int32_t m_bStretch = 0;
    int32_t m_nZoom = 100;
    int32_t m_bMirrorX = 0;
    int32_t m_bMirrorY = 0;
    int32_t m_nAlpha = 255;
    int32_t m_nTimeCode = 0;
    int32_t m_nFrames = 0;
    int32_t m_nSpare = 0;
    int32_t m_bFollow = 0;
    int32_t m_bPosKept = 0;
    int32_t m_nKeptX = 0;
    int32_t m_nKeptY = 0;
    int32_t m_bHasId = 0;
    int32_t m_nId = 0;
    int32_t m_bButtonToggle = 0;
    TextItem* m_lpItem = nullptr;

    // Places a message's picture by its relative position (sets code 9 and the offsets).
    void PlaceBeside(TextItem& item, int32_t nRelative);
};
