// Background scroll positions, wrap rule, start offsets and the tiles of chip and picture backgrounds.
#include <gtest/gtest.h>

#include <tuple>

#include "game/core/ScrollBack.h"

namespace scrollback_test {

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

// A tile as one comparable value: destination x, y, size, source x, y.
std::tuple<int, int, int, int, int, int> Tile(const BACK_TILE& t)
{
    return {t.dx, t.dy, t.w, t.h, t.sx, t.sy};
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
    EXPECT_EQ(Tile(tiles[9]), Tile({576, 0, 64, 64, 0, 0}));
    EXPECT_EQ(Tile(tiles[79]), Tile({576, 448, 64, 64, 0, 0}));
    PlanChipTiles(10.5, 0.0, 64, 64, tiles);
    // x = int(j x 64 - 10.5): -10, 53, ..., 629 and then 693 stops the row.
    EXPECT_EQ(Tile(tiles[0]), Tile({-10, 0, 64, 64, 0, 0}));
    EXPECT_EQ(Tile(tiles[1]), Tile({53, 0, 64, 64, 0, 0}));
    EXPECT_EQ(Tile(tiles[10]), Tile({629, 0, 64, 64, 0, 0}));
    EXPECT_EQ(Tile(tiles[11]), Tile({-10, 64, 64, 64, 0, 0}));
    PlanChipTiles(0.0, 0.0, 0, 64, tiles);
    EXPECT_TRUE(tiles.empty());
}

TEST(BackTiles, PictureTilesStartInsideThePicture)
{
    std::vector<BACK_TILE> tiles;
    PlanPictureTiles(639, 0, 640, 480, tiles);
    // One column of the picture's right edge, then the whole picture.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(Tile(tiles[0]), Tile({0, 0, 1, 480, 639, 0}));
    EXPECT_EQ(Tile(tiles[1]), Tile({1, 0, 640, 480, 0, 0}));

    PlanPictureTiles(-50, 130, 200, 150, tiles);
    // Row 0 from source row 130 (20 high), then whole rows at 20, 170, 320, 470.
    // Columns from source column 150 (50 wide), then whole tiles at 50, 250, 450.
    ASSERT_EQ(tiles.size(), 5u * 4u);
    EXPECT_EQ(Tile(tiles[0]), Tile({0, 0, 50, 20, 150, 130}));
    EXPECT_EQ(Tile(tiles[3]), Tile({450, 0, 200, 20, 0, 130}));
    EXPECT_EQ(Tile(tiles[4]), Tile({0, 20, 50, 150, 150, 0}));
    EXPECT_EQ(Tile(tiles[19]), Tile({450, 470, 200, 150, 0, 0}));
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

}  // namespace scrollback_test
