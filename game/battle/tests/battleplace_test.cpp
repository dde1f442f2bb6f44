// A battle chara's drawing box and hit box, worked by hand from the placement rule.
#include "game/battle/BattlePlace.h"

#include <gtest/gtest.h>

#include <ostream>

namespace battleplace_test {

namespace {

struct PlaceCase
{
    const char* szName;
    int nPercent, x, y, nSide;
    RECT box, hit;
};

std::ostream& operator<<(std::ostream& os, const PlaceCase& c)
{
    return os << c.szName;
}

class BattlePlaceTest : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(BattlePlaceTest, BoxesFollowScaleAndSide)
{
    const PlaceCase& c = GetParam();
    RECT box{}, hit{};
    CalcBattlePlace(c.nPercent, c.x, c.y, c.nSide, &box, &hit);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    EXPECT_EQ(hit.left, c.hit.left);
    EXPECT_EQ(hit.top, c.hit.top);
    EXPECT_EQ(hit.right, c.hit.right);
    EXPECT_EQ(hit.bottom, c.hit.bottom);
}

const PlaceCase kPlaces[] = {
    // scale 1.5: e 72, fx 112; ally moves right by 12, enemy left.
    {"LargeAlly", 150, 100, 50, 0, {124, 74, 196, 146}, {124, 98, 172, 146}},
    {"LargeEnemy", 150, 100, 50, 1, {100, 74, 172, 146}, {124, 98, 172, 146}},
    // scale 0.75: e 36, fx 40.
    {"SmallAlly", 75, 10, 0, 0, {46, 60, 82, 96}, {46, 72, 70, 96}},
    // scale 0.33: e 15.84, fx 40.08 -> 40, every step truncated.
    {"FractionsTruncate", 33, 0, 0, 1, {37, 80, 52, 95}, {42, 85, 52, 95}},
};

INSTANTIATE_TEST_SUITE_P(Table, BattlePlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.szName; });

}  // namespace

}  // namespace battleplace_test
