// Tests of the animation preview: step lists built from patterns, the frames the preview player returns after a restart, a pattern without frames.
#include "editor/database/AnimPreview.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace animpreview_test {

namespace {

struct StepsCase {
    std::string szName;
    std::vector<std::pair<int, int>> vFrames;  // cell, display time
    std::vector<std::vector<int>> vExpected;   // value, duration, lock
};
void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.szName; }

template <class TPat>
TPat MakePattern(const std::vector<std::pair<int, int>>& vFrames)
{
    TPat pat;
    pat.m_vecAnim.clear();
    for (const auto& [nCell, nTime] : vFrames) {
        typename decltype(pat.m_vecAnim)::value_type frame;
        frame.m_nFrame = nCell;
        frame.m_nTime = nTime;
        frame.m_nMoveX = 16;  // moves never reach the preview
        frame.m_nMoveY = -8;
        frame.m_bInstantMove = 1;
        pat.m_vecAnim.push_back(frame);
    }
    return pat;
}

std::vector<std::vector<int>> StepsOf(const ANIM_STEPS& vSteps)
{
    std::vector<std::vector<int>> vOut;
    for (const cAnimStep& s : vSteps)
        vOut.push_back({s.nValue, s.nDuration, s.bLock});
    return vOut;
}

class AnimPreviewSteps : public testing::TestWithParam<StepsCase>
{
};

TEST_P(AnimPreviewSteps, OneStepPerFrameThenRestart)
{
    EXPECT_EQ(StepsOf(MakeAnimPreviewSteps(MakePattern<cCharaAnimPat>(GetParam().vFrames).m_vecAnim)),
              GetParam().vExpected);
    EXPECT_EQ(StepsOf(MakeAnimPreviewSteps(MakePattern<cEffectAnimPat>(GetParam().vFrames).m_vecAnim)),
              GetParam().vExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimPreviewSteps,
    testing::Values(StepsCase{"OneFrame", {{3, 3}}, {{3, 3, 0}, {-2, 0, 0}}},
                    StepsCase{"ThreeFrames", {{0, 1}, {5, 2}, {640, 999}}, {{0, 1, 0}, {5, 2, 0}, {640, 999, 0}, {-2, 0, 0}}},
                    StepsCase{"ZeroTimeKept", {{2, 0}, {1, 4}}, {{2, 0, 0}, {1, 4, 0}, {-2, 0, 0}}},
                    // Only from a file the editor did not write: one blank frame, never a lone restart.
                    StepsCase{"NoFramesOneBlank", {}, {{ANIM_PREVIEW_BLANK, 1, 0}, {-2, 0, 0}}}),
    [](const testing::TestParamInfo<StepsCase>& info) { return info.param.szName; });

// The shared player is put back empty, as a fresh run has it.
class AnimPreviewPlay : public testing::Test
{
protected:
    void TearDown() override { AnimPreviewPlayer.Reset({}); }

    std::vector<int> Run(int nCalls)
    {
        std::vector<int> v;
        for (int i = 0; i < nCalls; ++i)
            v.push_back(AnimPreviewPlayer.Step());
        return v;
    }
};

TEST_F(AnimPreviewPlay, CharaPatternLoopsOverItsDisplayTimes)
{
    PlayCharaAnimPreview(MakePattern<cCharaAnimPat>({{0, 1}, {1, 2}}));
    EXPECT_EQ(Run(9), (std::vector<int>{0, 1, 1, 0, 1, 1, 0, 1, 1}));
}

TEST_F(AnimPreviewPlay, EffectPatternLoopsOverItsDisplayTimes)
{
    PlayEffectAnimPreview(MakePattern<cEffectAnimPat>({{4, 3}, {2, 1}, {7, 2}}));
    EXPECT_EQ(Run(12), (std::vector<int>{4, 4, 4, 2, 7, 7, 4, 4, 4, 2, 7, 7}));
}

TEST_F(AnimPreviewPlay, RestartBeginsAgainAtTheFirstFrame)
{
    const cCharaAnimPat pat = MakePattern<cCharaAnimPat>({{3, 2}, {6, 2}});
    PlayCharaAnimPreview(pat);
    Run(3);
    PlayCharaAnimPreview(pat);
    EXPECT_EQ(Run(4), (std::vector<int>{3, 3, 6, 6}));
}

TEST_F(AnimPreviewPlay, PatternWithoutFramesPlaysOnlyTheBlank)
{
    PlayEffectAnimPreview(MakePattern<cEffectAnimPat>({}));
    EXPECT_EQ(Run(5), (std::vector<int>(5, ANIM_PREVIEW_BLANK)));
    EXPECT_EQ(AnimPreviewPlayer.m_vecAnim.size(), 1u);
    EXPECT_LT(AnimPreviewPlayer.m_nCurStep, 2);
}

}  // namespace

}  // namespace animpreview_test
