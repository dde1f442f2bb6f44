// Sheet, colour image and row of a class's character graphic.
#include <gtest/gtest.h>

#include "game/core/CharaTexture.h"

namespace charatexture_test {

namespace
{

TEST(CharaGraphic, SheetColourImageAndRow)
{
    int nSheet = -1, nColor = -1, nRowY = -1;
    ASSERT_TRUE(GetCharaGraphicSource(45, nSheet, nColor, nRowY));
    EXPECT_EQ(nSheet, 16);   // Character3
    EXPECT_EQ(nColor, 32);   // Character3_color
    EXPECT_EQ(nRowY, 240);
    ASSERT_TRUE(GetCharaGraphicSource(159, nSheet, nColor, nRowY));
    EXPECT_EQ(nSheet, 26);
    EXPECT_EQ(nColor, 42);
    EXPECT_EQ(nRowY, 19 * 48);
    EXPECT_FALSE(GetCharaGraphicSource(160, nSheet, nColor, nRowY));
    EXPECT_FALSE(GetCharaGraphicSource(-1, nSheet, nColor, nRowY));
}

} // namespace

}  // namespace charatexture_test
