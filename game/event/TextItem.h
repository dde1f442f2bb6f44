// Messages that events show on the map: the "#" codes that insert values into their texts, and the text items drawn with the map.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/DD.h"

class EventPicture;

// Replaces the variable ("#C12_4z.") and keyword ("#TURN.") codes of the text
// with their values; symbol codes ("#P3") are left to the font.
void ExpandTextCodes(std::string& strText);

// The surfaces of every text item, and those of every event picture.
DD_SURFACE_LIST& TextSurfaces();
DD_SURFACE_INFO_LIST& TextSurfaceInfos();
// Releases and forgets every surface of the lists (the map scene ends).
void ReleaseTextSurfaces();

struct TEXT_ITEM_SIZE
{
    int32_t nWidth = 0;
    int32_t nHeight = 0;
};

class TextItem
{
public:
    static constexpr int FIXED_WIDTH = 482;
    static constexpr int FIXED_HEIGHT = 66;
    static constexpr int UPDATE_INTERVAL = 60;

    TextItem(const char* szRaw, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX, int32_t nOffsetY,
             int32_t bKeepOnScreen, int32_t bFollow, int32_t nTimeCode, int32_t nFrames, int32_t bButtonToggle,
             int32_t nSpare1, int32_t nSpare2, int32_t bAutoUpdate, int32_t bWindow, int32_t nSizeMode, int32_t bHasId,
             int32_t nId);
    TextItem(const TextItem&) = default;
    TextItem& operator=(const TextItem&) = default;

    void Reset(const char* szRaw, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX, int32_t nOffsetY,
               int32_t bKeepOnScreen, int32_t bFollow, int32_t nTimeCode, int32_t nFrames, int32_t bButtonToggle,
               int32_t nSpare1, int32_t nSpare2, int32_t bAutoUpdate, int32_t bWindow, int32_t nSizeMode,
               int32_t bHasId, int32_t nId);
    static TEXT_ITEM_SIZE Measure(int32_t nSizeMode, const std::string& strText);
    void CreateSurface();
    // Takes the item's surface out of the text surface lists.
    void RemoveSurface();
    void Render(DD_SURFACE* lpSurface);
    // The top-left corner on the screen (pinned and kept on the screen).
    std::pair<int32_t, int32_t> GetAnchorPos();
    // Draws the item on the back buffer; always 0 (the item stays).
    int Update(DD_SURFACE* lpTarget, int32_t nSpare);

    DD_SURFACE* m_lpSurface = nullptr;
    std::string m_strText;
    std::string m_strRaw;
    int32_t m_bAutoUpdate = 0;
    int32_t m_nUpdateInterval = 0;
    int32_t m_bWindow = 0;
    int32_t m_nPos = 0;
    int32_t m_nCellX = 0;
    int32_t m_nCellY = 0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    int32_t m_nSizeMode = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bKeepOnScreen = 1;
    int32_t m_nTimeCode = 0;
    int32_t m_bFollow = 0;
    int32_t m_bPosKept = 0;
    int32_t m_nKeptX = 0;
    int32_t m_nKeptY = 0;
    int32_t m_bHasId = 0;
    int32_t m_nId = 0;
    int32_t m_bButtonToggle = 0;
    int32_t m_nFrames = 0;
    EventPicture* m_lpPicture = nullptr;

private:
    void Set(const char* szRaw, int32_t nPos, int32_t nCellX, int32_t nCellY, int32_t nOffsetX, int32_t nOffsetY,
             int32_t bFollow, int32_t nTimeCode, int32_t nFrames, int32_t bButtonToggle, int32_t bAutoUpdate,
             int32_t bWindow, int32_t nSizeMode, int32_t bHasId, int32_t nId, int bReuse);
};

// Screen anchor of position codes 0 to 8 (the item's centre), and the view's origin in pixels.
std::pair<int32_t, int32_t> PositionAnchor(int32_t nPos);
std::pair<int32_t, int32_t> MapViewOrigin();

// The top-left corner on the screen of a text item or picture by its position code: 9 and 10
// at a map cell (10 seen through the view), the others at a screen anchor. The first corner is
// kept: on the screen for code 10 with m_bFollow, on the map for the others without it. bClamp
// keeps the item on the screen. Made for TextItem and EventPicture.
template <class Item>
std::pair<int32_t, int32_t> PinnedScreenPos(Item& item, bool bClamp);
