// Rules of the position-group editor without a window: the strip's x positions, the cell under a view point and toggling a cell.
#include <gtest/gtest.h>

#include "editor/stage/GroupPos.h"

namespace grouppos_rules_test {

namespace {

TEST(GroupPosRulesTest, StripPositionsAreSevenQuartersTruncated)
{
    // Seven quarters of 10 is 17.5 and gives 17; 197 makes 344.75 and gives 344, so rounding to
    // nearest would fail.
    const std::pair<int, int> cases[] = {{0, 0}, {10, 17}, {60, 105}, {197, 344}, {205, 358}, {310, 542}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleLayoutX(c.first), c.second) << c.first;
}

TEST(GroupPosRulesTest, APointOnTheViewGivesTheScrolledCellAndNoneOutside)
{
    struct CASE
    {
        POINT pt;
        int nScrollX, nScrollY;
        bool bHit;
        GROUP_CELL cell;
    };
    // 639 / 32 is 19 and 479 / 32 is 14; scrolled by 3 and 2 cells that is {22, 16}. 640 and 480
    // already miss, and so must -1, though -1 / 32 truncates to 0.
    const CASE cases[] = {
        {{0, 0}, 0, 0, true, {0, 0}},          {{31, 32}, 0, 0, true, {0, 1}},
        {{639, 479}, 3, 2, true, {22, 16}},    {{640, 10}, 0, 0, false, {}},
        {{10, 480}, 0, 0, false, {}},          {{-1, 10}, 0, 0, false, {}},
    };
    for (const CASE& c : cases) {
        // No case expects -9, so a hit that leaves the cell unwritten fails.
        GROUP_CELL cell{-9, -9};
        EXPECT_EQ(GroupCellAtPoint(c.pt, 640, 480, c.nScrollX, c.nScrollY, &cell), c.bHit) << c.pt.x << "," << c.pt.y;
        if (c.bHit) {
            EXPECT_EQ(cell, c.cell);
        }
    }
}

TEST(GroupPosRulesTest, ToggleTakesTheFirstEqualCellOutOrAppends)
{
    VECTOR_CLASS<GROUP_CELL> v;
    v.push_back({1, 1});
    v.push_back({2, 2});
    // Equal cells on both sides of {2, 2} show which one went: taking the last would leave {1, 1},
    // {2, 2}.
    v.push_back({1, 1});
    ToggleGroupCell(v, {1, 1});
    EXPECT_EQ(v, (VECTOR_CLASS<GROUP_CELL>{{2, 2}, {1, 1}}));
    ToggleGroupCell(v, {3, 0});
    EXPECT_EQ(v, (VECTOR_CLASS<GROUP_CELL>{{2, 2}, {1, 1}, {3, 0}}));
}

TEST(GroupPosRulesTest, RowTextPadsTheNameToEightBytes)
{
    cGroupPos group;
    group.m_szName = "ab";
    group.m_nCenterX = 12;
    group.m_nCenterY = 3;
    std::string str;
    // Six spaces fill "ab" to eight bytes; the seventh separates it from the label.
    GroupPosRowText(str, 1, group);
    EXPECT_EQ(str, "ab       中心座標(12,3)");
}

}  // namespace

}  // namespace grouppos_rules_test
