// Full-screen backgrounds of the scenes: a tiled map chip, a tiled scrolling picture or a plain colour.
#include "game/core/ScrollBack.h"

#include <cstdio>

#include "model/Land.h"
#include "model/SystemIni.h"

namespace
{

// Fills the screen behind a scene with one of three kinds of background. LoadBackSurface loads a
// picture entry into a fixed surface slot; each DrawEx call then moves the offsets kept in
// cBackView by one frame, turns them into a list of tiles and blits these between DDBeginDrawQueue
// and DDFlushDrawQueue. The two Plan functions draw nothing and keep no state. The first draw onto
// a usable target also sets the start offsets, so a cBackView belongs to one background at a time.
constexpr int BACK_TYPE_CHIP = 0;
constexpr int BACK_TYPE_PICTURE = 1;
constexpr int BACK_TYPE_COLOR = 2;
// Tiles per row and rows at most.
constexpr int BACK_TILE_LIMIT = 1000;
constexpr int MAP_CHIP_SIZE = 32;
constexpr int MAP_CHIP_COLUMNS = 8;

int NonNegativeMod(int nValue, int nModulus)
{
    // The remainder takes the sign of nValue: -3 % 10 is -3, which becomes 7. nModulus must be
    // positive.
    const int n = nValue % nModulus;
    return n < 0 ? n + nModulus : n;
}

void FillBackColor(DD_SURFACE* lpTarget, const cEdBack& back)
{
    DDFillRect(lpTarget, 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT,
               0xFF000000u + uint32_t(back.m_byRed) * 65536u + uint32_t(back.m_byGreen) * 256u + back.m_byBlue);
}

int LandChip(int nLand)
{
    if (nLand < 0 || static_cast<size_t>(nLand) >= LandTable.size())
        return 0;
    return LandTable[nLand].m_nGraphic;
}

} // namespace

bool LoadBackSurface(int nSlot, const cEdBack& back)
{
    if (nSlot < 0 || nSlot >= FIXED_SURFACE_COUNT)
        return false;
    DD_SURFACE* lpSD = &FixedSurfaces[nSlot];
    DDReleaseSurface(lpSD);
    if (back.m_nDrawType != BACK_TYPE_PICTURE || back.m_szPath.empty())
        return true;
    DD_SURFACE_INFO& info = ImagePathTable[nSlot];
    // A path too long for the descriptor would name another file.
    if (back.m_szPath.size() >= sizeof(info.szName))
        return false;
    std::snprintf(info.szName, sizeof(info.szName), "%s", back.m_szPath.c_str());
    return DDCheckResult(DDCreateSurfaceFromFile(lpSD, info.szName, info.bTransparent, info.nMemoryType,
                                                 info.bSizeOnly, info.nPixelInfo, info.nMirrorWidth,
                                                 info.nMirrorHeight, 0));
}

double AddWrapDouble(double dValue, double dDelta, double dLow, double dHigh)
{
    // The overshoot is dropped: 2 - 5 within 0 to 32 gives 32, not 29. A value exactly on a limit
    // stays there.
    dValue += dDelta;
    if (dValue < dLow)
        return dHigh;
    if (dValue > dHigh)
        return dLow;
    return dValue;
}

void PlanChipTiles(double dX, double dY, int nChipWidth, int nChipHeight, std::vector<BACK_TILE>& vecTiles)
{
    vecTiles.clear();
    if (nChipWidth <= 0 || nChipHeight <= 0)
        return;
    // Offsets shift the grid left and up: with dX 10 and 32-wide chips the columns start at -10,
    // 22, 54 and so on until the right edge. A negative offset would leave a gap at the left or
    // top.
    for (int i = 0; i < BACK_TILE_LIMIT; ++i) {
        const int y = static_cast<int>(i * nChipHeight - dY);
        if (y > DD_SCREEN_HEIGHT - 1)
            break;
        for (int j = 0; j < BACK_TILE_LIMIT; ++j) {
            const int x = static_cast<int>(j * nChipWidth - dX);
            if (x > DD_SCREEN_WIDTH - 1)
                break;
            vecTiles.push_back({x, y, nChipWidth, nChipHeight, 0, 0});
        }
    }
}

void PlanPictureTiles(int nStartColumn, int nStartRow, int nWidth, int nHeight, std::vector<BACK_TILE>& vecTiles)
{
    vecTiles.clear();
    if (nWidth <= 0 || nHeight <= 0)
        return;
    // Only the first column and row start inside the picture. With width 100 and start column 30,
    // the first tile is 70 wide at x 0 showing source column 30 onward, the next is 100 wide at x
    // 70 from column 0.
    const int nFirstColumn = NonNegativeMod(nStartColumn, nWidth);
    int sy = NonNegativeMod(nStartRow, nHeight);
    int y = 0;
    for (int nRow = 0; nRow < BACK_TILE_LIMIT && y < DD_SCREEN_HEIGHT; ++nRow) {
        const int h = nHeight - sy;
        int sx = nFirstColumn;
        int x = 0;
        for (int nTile = 0; nTile < BACK_TILE_LIMIT && x < DD_SCREEN_WIDTH; ++nTile) {
            const int w = nWidth - sx;
            vecTiles.push_back({x, y, w, h, sx, sy});
            x += w;
            sx = 0;
        }
        y += h;
        sy = 0;
    }
}

void cBackView::Start(const cEdBack& back)
{
    m_bStarted = 1;
    // A chip larger than the screen starts centred; otherwise the offset stays as it was.
    if (back.m_nChipWidth > DD_SCREEN_WIDTH)
        m_dX = (back.m_nChipWidth - DD_SCREEN_WIDTH) / 2;
    if (back.m_nChipHeight > DD_SCREEN_HEIGHT)
        m_dY = (back.m_nChipHeight - DD_SCREEN_HEIGHT) / 2;
}

void cBackView::ScrollChip(const cEdBack& back, double dFrameTimeFactor)
{
    // A positive scroll lowers the offset, which moves the tiles right or down. From 0 a step of
    // -2 wraps to the full chip width, which looks the same as 0 because the pattern repeats per
    // chip.
    m_dX = AddWrapDouble(m_dX, -back.m_dScrollX * dFrameTimeFactor, 0, back.m_nChipWidth);
    m_dY = AddWrapDouble(m_dY, -back.m_dScrollY * dFrameTimeFactor, 0, back.m_nChipHeight);
}

void cBackView::ScrollPicture(const cEdBack& back, int nWidth, int nHeight, double dFrameTimeFactor)
{
    // The upper limit is the last column or row, so the truncated offset is still a valid source
    // position.
    m_dX = AddWrapDouble(m_dX, -back.m_dScrollX * dFrameTimeFactor, 0, nWidth - 1);
    m_dY = AddWrapDouble(m_dY, -back.m_dScrollY * dFrameTimeFactor, 0, nHeight - 1);
}

int cBackView::StartColumn(const cEdBack& back) const
{
    return static_cast<int>(back.m_dScrollX == 0.0 ? m_dX + 0.5 : m_dX);
}

int cBackView::StartRow(const cEdBack& back) const
{
    return static_cast<int>(back.m_dScrollY == 0.0 ? m_dY + 0.5 : m_dY);
}

void cBackView::DrawEx(DD_SURFACE* lpTarget, DD_SURFACE* lpPicture, const cEdBack& back, int nLand)
{
    if (!DDHasTexture(lpTarget))
        return;
    if (!m_bStarted)
        Start(back);
    const double dFactor = ScreenValues.dFrameTimeFactor;
    std::vector<BACK_TILE> vecTiles;
    switch (back.m_nDrawType) {
    case BACK_TYPE_CHIP: {
        DD_SURFACE* lpChips = &FixedSurfaces[SD_MAPCHIP];
        // Without the chip sheet, or with a chip of no size (which would tile
        // the screen a million times), the entry's colour is shown.
        if (!DDHasTexture(lpChips) || back.m_nChipWidth <= 0 || back.m_nChipHeight <= 0) {
            FillBackColor(lpTarget, back);
            break;
        }
        ScrollChip(back, dFactor);
        const int nChip = LandChip(nLand);
        // Chip 19 lies in column 3 of row 2, so its source starts at 96, 64.
        const int sx = (nChip % MAP_CHIP_COLUMNS) * MAP_CHIP_SIZE;
        const int sy = (nChip / MAP_CHIP_COLUMNS) * MAP_CHIP_SIZE;
        PlanChipTiles(m_dX, m_dY, back.m_nChipWidth, back.m_nChipHeight, vecTiles);
        DDBeginDrawQueue(0);
        for (const BACK_TILE& t : vecTiles)
            DDBltStretch(lpTarget, t.dx, t.dy, t.w, t.h, lpChips, sx, sy, MAP_CHIP_SIZE, MAP_CHIP_SIZE, 0);
        DDFlushDrawQueue();
        break;
    }
    case BACK_TYPE_PICTURE: {
        // Without a picture nothing is drawn and the offsets stay put; the entry's colour is not
        // used here.
        if (!DDHasTexture(lpPicture))
            break;
        // The size comes from the partner surface when there is one, while the blit below still
        // names lpPicture.
        const DD_SURFACE* lpImage = lpPicture->lpPartner ? lpPicture->lpPartner : lpPicture;
        const int nWidth = lpImage->nWidth;
        const int nHeight = lpImage->nHeight;
        if (nWidth <= 0 || nHeight <= 0)
            break;
        ScrollPicture(back, nWidth, nHeight, dFactor);
        PlanPictureTiles(StartColumn(back), StartRow(back), nWidth, nHeight, vecTiles);
        DDBeginDrawQueue(0);
        for (const BACK_TILE& t : vecTiles)
            DDBlt(lpTarget, t.dx, t.dy, t.w, t.h, lpPicture, t.sx, t.sy, 1);
        DDFlushDrawQueue();
        break;
    }
    case BACK_TYPE_COLOR:
        FillBackColor(lpTarget, back);
        break;
    default:
        break;
    }
}

void cBackView::Draw(DD_SURFACE* lpTarget, DD_SURFACE* lpPicture, const cEdBack& back)
{
    DrawEx(lpTarget, lpPicture, back, 0);
}
