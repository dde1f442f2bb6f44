// Tests of the animation pages' row texts: both frame kinds with positive, negative and zero moves, and the effect-start mark.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "editor/database/DbCharaAnimPage.h"

namespace dbanim_rows_test {

namespace {

struct FrameRowCase {
    std::string szName;
    int32_t nCell, nTime, nMoveX, nMoveY, bEffectStart;
    std::string strChara;   // FormatCharaAnimFrameRow
    std::string strEffect;  // FormatAnimFrameRow (no mark)
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FrameRowCase. A failing case is then printed by its name.
void PrintTo(const FrameRowCase& c, std::ostream* os) { *os << c.szName; }

class AnimFrameRow : public testing::TestWithParam<FrameRowCase>
{
};

TEST_P(AnimFrameRow, CellTimeMovesAndMark)
{
    const FrameRowCase& c = GetParam();
    cCharaAnim chara;
    chara.m_nFrame = c.nCell, chara.m_nTime = c.nTime, chara.m_nMoveX = c.nMoveX, chara.m_nMoveY = c.nMoveY;
    chara.m_bEffectStart = c.bEffectStart;
    cEffectAnim effect;
    effect.m_nFrame = c.nCell, effect.m_nTime = c.nTime, effect.m_nMoveX = c.nMoveX, effect.m_nMoveY = c.nMoveY;
    // The old text must be replaced, not added to; the second call likewise starts from the first
    // one's result. The row numbers 0 and 3 passed below do not appear in the texts.
    std::string strText = "old";
    FormatCharaAnimFrameRow(strText, 0, chara);
    EXPECT_EQ(strText, c.strChara);
    FormatAnimFrameRow(strText, 3, effect);
    EXPECT_EQ(strText, c.strEffect);
}

// A row is the cell, a dash and the time, followed by the moves that are not zero, each with its
// sign: 2, 4 and a Y move of 12 give "2-4 Y+12". The start mark comes last and only in the
// character rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimFrameRow,
    testing::Values(FrameRowCase{"DefaultFrame", 0, 1, 0, 0, 0, "0-1", "0-1"},
                    FrameRowCase{"NegativeXWithMark", 3, 8, -16, 0, 1, "3-8 X-16 エフェクト開始", "3-8 X-16"},
                    FrameRowCase{"PositiveYOnly", 2, 4, 0, 12, 0, "2-4 Y+12", "2-4 Y+12"},
                    FrameRowCase{"BothMoves", 640, 999, 640, -480, 0, "640-999 X+640 Y-480", "640-999 X+640 Y-480"},
                    FrameRowCase{"ZeroTimeMarkOnly", 5, 0, 0, 0, 1, "5-0 エフェクト開始", "5-0"}),
    [](const testing::TestParamInfo<FrameRowCase>& info) { return info.param.szName; });

TEST(AnimPatRow, IsThePatternsName)
{
    cEffectAnimPat pat;
    pat.m_szName = "ファイア";
    std::string strText;
    // The row number 1 is passed but must leave no trace in the text.
    FormatAnimPatRow(strText, 1, pat);
    EXPECT_EQ(strText, "ファイア");
}

}  // namespace

}  // namespace dbanim_rows_test
