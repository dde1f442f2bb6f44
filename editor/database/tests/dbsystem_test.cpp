// Rules of the system pages without a window: the reference action counts that page 3 shows, worked by hand.
#include <gtest/gtest.h>

#include "editor/database/DbSystem3Page.h"

namespace dbsystem_test {

namespace {

struct COUNT_CASE
{
    const char* szName;
    int nTurnMode;
    int32_t nTime;
    int32_t anInit[2];
    int32_t anAgi[2];
    int32_t bWait;
    int32_t anBase[2];
    double adExpected[2];
};

// Time mode: shares trunc(200 a0 / (a0 + a1)) and trunc(200 a1 / (a0 + a1));
// the defender waits T - ceil((1000 - I0) / share0) - 1 ticks when 1037 is
// ticked; counts (share x ticks + I) / 1000.
const COUNT_CASE COUNT_CASES[] = {
    // shares 100, 100; T1 = 27 - 4 - 1 = 22: 3300 / 1000 and 2700 / 1000
    {"Defaults", 0, 27, {600, 500}, {100, 100}, 1, {1, 1}, {3.3, 2.7}},
    // T1 = 27: (2700 + 500) / 1000
    {"DefenderDoesNotWait", 0, 27, {600, 500}, {100, 100}, 0, {1, 1}, {3.3, 3.2}},
    // shares 133, 66; ceil(400 / 133) = 4, T1 = 22: (3591 + 600) / 1000, (1452 + 500) / 1000
    {"FasterAttacker", 0, 27, {600, 500}, {200, 100}, 1, {1, 1}, {4.191, 1.952}},
    // shares 66, 133; ceil(400 / 66) = 7, T1 = 19: (1782 + 600) / 1000, (2527 + 500) / 1000
    {"FasterDefender", 0, 27, {600, 500}, {100, 200}, 1, {1, 1}, {2.382, 3.027}},
    // an attacker at 1000 needs no tick: T1 = 10 - 0 - 1 = 9: (1000 + 1000) / 1000, (900 + 0) / 1000
    {"AttackerStartsReady", 0, 10, {1000, 0}, {100, 100}, 1, {1, 1}, {2.0, 0.9}},
    // no share can be formed: each side keeps its initial value
    {"BothSpeedsZero", 0, 27, {600, 500}, {0, 0}, 1, {1, 1}, {0.6, 0.5}},
    {"BothSpeedsZeroNoWait", 0, 27, {600, 500}, {0, 0}, 0, {1, 1}, {0.6, 0.5}},
    // simple mode: the base counts, whatever the time settings
    {"SimpleMode", 1, 27, {600, 500}, {200, 100}, 1, {2, 3}, {2.0, 3.0}},
    // a turn mode no item stands for counts as the simple mode
    {"UnknownModeIsSimple", 5, 27, {600, 500}, {100, 100}, 1, {1, 4}, {1.0, 4.0}},
};

class PageActionCountTest : public ::testing::TestWithParam<COUNT_CASE>
{
};

TEST_P(PageActionCountTest, GivesTheCountsWorkedByHand)
{
    const COUNT_CASE& c = GetParam();
    double adOut[2] = {-1, -1};
    CalcPageActionCounts(c.nTurnMode, c.nTime, c.anInit, c.anAgi, c.bWait, c.anBase, adOut);
    EXPECT_NEAR(adOut[0], c.adExpected[0], 1e-9);
    EXPECT_NEAR(adOut[1], c.adExpected[1], 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageActionCountTest, ::testing::ValuesIn(COUNT_CASES),
                         [](const ::testing::TestParamInfo<COUNT_CASE>& info) { return info.param.szName; });

}  // namespace

}  // namespace dbsystem_test
