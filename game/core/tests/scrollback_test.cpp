// Background scroll positions, wrap rule, start offsets and the tiles of chip and picture backgrounds.
#include <gtest/gtest.h>

#include "game/core/ScrollBack.h"

namespace
{

cEdBack MakeBack(int nType, int nChipWidth, int nChipHeight, double dScrollX, double dScrollY)
{
    cEdBack back;
    back.m_nDrawType = nType;
    back.m_nChipWidth = nChipWidth;
    back.m_nChipHeight = nChipHeight;
    back.m_dScrollX = dScrollX;
    back.m_dScrollY = dScrollY;
    return back;
}

TEST(BackScroll, WrapJumpsToTheOtherBound)
{
    EXPECT_EQ(AddWrapDouble(0.0, -1.0, 0.0, 639.0), 639.0);
    EXPECT_EQ(AddWrapDouble(639.0, 1.0, 0.0, 639.0), 0.0);
    EXPECT_EQ(AddWrapDouble(639.0, 0.0, 0.0, 639.0), 639.0);
    // Not a modulo: far below the low bound still lands on the high bound.
    EXPECT_EQ(AddWrapDouble(5.0, -100.0, 0.0, 31.0), 31.0);
    EXPECT_EQ(AddWrapDouble(10.0, 2.5, 0.0, 31.0), 12.5);
}

TEST(BackScroll, PictureScrollingRightAtSixtyFrames)
{
    // 640 x 480 picture, scroll X 1.0 at 60 frames per second: one pixel per frame.
    const cEdBack back = MakeBack(1, 0, 0, 1.0, 0.0);
    cBackView view;
    view.Start(back);
    const double adX[] = {639.0, 638.0, 637.0, 636.0};
    const int anColumn[] = {639, 638, 637, 636};
    for (int nFrame = 0; nFrame < 4; ++nFrame) {
        SCOPED_TRACE(nFrame);
        view.ScrollPicture(back, 640, 480, 1.0);
        EXPECT_EQ(view.m_dX, adX[nFrame]);
        EXPECT_EQ(view.m_dY, 0.0);
        EXPECT_EQ(view.StartColumn(back), anColumn[nFrame]);
    }
}

TEST(BackScroll, FrameTimeFactorKeepsTheSpeed)
{
    // At 30 frames per second each frame moves twice as far.
    const cEdBack back = MakeBack(1, 0, 0, -1.5, 0.5);
    cBackView view;
    view.Start(back);
    view.ScrollPicture(back, 100, 50, 2.0);
    EXPECT_EQ(view.m_dX, 3.0);
    EXPECT_EQ(view.m_dY, 49.0);  // -1 wraps to H - 1
    view.ScrollPicture(back, 100, 50, 2.0);
    EXPECT_EQ(view.m_dX, 6.0);
    EXPECT_EQ(view.m_dY, 48.0);
}

TEST(BackScroll, StillPictureRoundsItsOffset)
{
    const cEdBack still = MakeBack(1, 0, 0, 0.0, 0.0);
    cBackView view;
    view.m_dX = 10.5;
    view.m_dY = 3.4;
    EXPECT_EQ(view.StartColumn(still), 11);
    EXPECT_EQ(view.StartRow(still), 3);
    const cEdBack moving = MakeBack(1, 0, 0, 0.1, 0.1);
    EXPECT_EQ(view.StartColumn(moving), 10);
}

TEST(BackScroll, WideChipStartsCentred)
{
    cBackView view;
    view.Start(MakeBack(0, 800, 500, 0.0, 0.0));
    EXPECT_EQ(view.m_bStarted, 1);
    EXPECT_EQ(view.m_dX, 80.0);
    EXPECT_EQ(view.m_dY, 10.0);
    cBackView small;
    small.Start(MakeBack(0, 801, 32, 0.0, 0.0));
    EXPECT_EQ(small.m_dX, 80.0);  // (801 - 640) / 2 in integers
    EXPECT_EQ(small.m_dY, 0.0);
}

TEST(BackScroll, ChipScrollWrapsAtTheChipSize)
{
    const cEdBack back = MakeBack(0, 64, 32, 2.0, -3.0);
    cBackView view;
    view.Start(back);
    view.ScrollChip(back, 1.0);
    EXPECT_EQ(view.m_dX, 64.0);
    EXPECT_EQ(view.m_dY, 3.0);
    view.ScrollChip(back, 1.0);
    EXPECT_EQ(view.m_dX, 62.0);
    EXPECT_EQ(view.m_dY, 6.0);
}

TEST(BackTiles, ChipCellsCoverTheScreen)
{
    std::vector<BACK_TILE> tiles;
    PlanChipTiles(0.0, 0.0, 64, 64, tiles);
    // 10 columns (x 0..576) by 8 rows (y 0..448).
    ASSERT_EQ(tiles.size(), 80u);
    EXPECT_EQ(tiles[9].dx, 576);
    EXPECT_EQ(tiles[79].dy, 448);
    PlanChipTiles(10.5, 0.0, 64, 64, tiles);
    // x = int(j x 64 - 10.5): -10, 53, ..., 629 and then 693 stops the row.
    EXPECT_EQ(tiles[0].dx, -10);
    EXPECT_EQ(tiles[1].dx, 53);
    EXPECT_EQ(tiles[10].dx, 629);
    EXPECT_EQ(tiles[11].dx, -10);
    EXPECT_EQ(tiles[0].w, 64);
    PlanChipTiles(0.0, 0.0, 0, 64, tiles);
    EXPECT_TRUE(tiles.empty());
}

TEST(BackTiles, PictureTilesStartInsideThePicture)
{
    std::vector<BACK_TILE> tiles;
    PlanPictureTiles(639, 0, 640, 480, tiles);
    // One column of the picture's right edge, then the whole picture.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].dx, 0);
    EXPECT_EQ(tiles[0].sx, 639);
    EXPECT_EQ(tiles[0].w, 1);
    EXPECT_EQ(tiles[0].h, 480);
    EXPECT_EQ(tiles[1].dx, 1);
    EXPECT_EQ(tiles[1].sx, 0);
    EXPECT_EQ(tiles[1].w, 640);

    PlanPictureTiles(-50, 130, 200, 150, tiles);
    // Row 0 from source row 130 (20 high), then whole rows at 20, 170, 320, 470.
    // Columns from source column 150 (50 wide), then whole tiles at 50, 250, 450.
    ASSERT_EQ(tiles.size(), 5u * 4u);
    EXPECT_EQ(tiles[0].sx, 150);
    EXPECT_EQ(tiles[0].sy, 130);
    EXPECT_EQ(tiles[0].w, 50);
    EXPECT_EQ(tiles[0].h, 20);
    EXPECT_EQ(tiles[3].dx, 450);
    EXPECT_EQ(tiles[4].dy, 20);
    EXPECT_EQ(tiles[4].sy, 0);
    EXPECT_EQ(tiles[4].h, 150);
    EXPECT_EQ(tiles[19].dy, 470);
    PlanPictureTiles(0, 0, 0, 10, tiles);
    EXPECT_TRUE(tiles.empty());
}

TEST(BackTiles, OnePixelPictureStopsAtTheTileLimit)
{
    std::vector<BACK_TILE> tiles;
    PlanPictureTiles(0, 0, 1, 1, tiles);
    EXPECT_EQ(tiles.size(), 480u * 640u);
}

} // namespace
