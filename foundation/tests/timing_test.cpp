// Frame counting and frame pacing, driven by a test clock.
#include "foundation/Timing.h"

#include <gtest/gtest.h>

namespace timing_test {

namespace
{

// Calls IsFrameDue and GetFps at chosen milliseconds by letting them read a plain variable in
// place of the system clock. Both keep state between calls, so the fixture resets it and installs
// TestClock before a test, then restores the default clock and resets again afterwards. The last
// test does without the fixture and runs on the default clock.
DWORD dwTestNow = 0;

DWORD TestClock()
{
    return dwTestNow;
}

class TimingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetTiming();
        SetTimingClock(TestClock);
        dwTestNow = 1000;
    }
    void TearDown() override
    {
        SetTimingClock(nullptr);
        ResetTiming();
    }
    bool DueAt(DWORD dwNow, int nFps)
    {
        dwTestNow = dwNow;
        return IsFrameDue(nFps);
    }
};

TEST_F(TimingTest, FrameDueEvery20msAt50Fps)
{
    EXPECT_TRUE(DueAt(1000, 50));   // the first call is due at once
    EXPECT_FALSE(DueAt(1000, 50));
    EXPECT_FALSE(DueAt(1019, 50));
    EXPECT_TRUE(DueAt(1020, 50));
    EXPECT_FALSE(DueAt(1039, 50));
    EXPECT_TRUE(DueAt(1045, 50));   // late: the next frame counts from here
    EXPECT_FALSE(DueAt(1064, 50));
    EXPECT_TRUE(DueAt(1065, 50));
}

TEST_F(TimingTest, FrameDueAtMostOncePer20ms)
{
    int nDue = 0;
    DWORD dwLast = 0;
    for (DWORD t = 5000; t <= 6000; ++t)
    {
        if (!DueAt(t, 50))
            continue;
        if (nDue > 0)
        {
            EXPECT_GE(t - dwLast, 20u) << "at " << t;
        }
        dwLast = t;
        ++nDue;
    }
    // Both ends count: 1000 ms / 20 ms gives 50 periods, plus the first call, which is due at
    // once.
    EXPECT_EQ(nDue, 51);  // 5000, 5020, ..., 6000
}

TEST_F(TimingTest, FramePeriodIsIntegerMilliseconds)
{
    EXPECT_TRUE(DueAt(0, 3));
    EXPECT_FALSE(DueAt(332, 3));
    EXPECT_TRUE(DueAt(333, 3));  // 1000 / 3 = 333
    EXPECT_TRUE(DueAt(666, 3));
}

TEST_F(TimingTest, ZeroFpsIsAlwaysDue)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(DueAt(1000, 0));
    // Calls with a rate of 0 leave no waiting time behind, so 50 fps is due in the same
    // millisecond.
    EXPECT_TRUE(DueAt(1000, 50));
    EXPECT_FALSE(DueAt(1000, 50));
    EXPECT_TRUE(DueAt(1000, 0));
}

TEST_F(TimingTest, FrameDueAcrossTheClockWrap)
{
    // 0xFFFFFFF0 + 20 wraps to 4. A plain "now >= next" would wrongly fire at 0xFFFFFFFF.
    EXPECT_TRUE(DueAt(0xFFFFFFF0u, 50));   // next due at 0x00000004
    EXPECT_FALSE(DueAt(0xFFFFFFFFu, 50));
    EXPECT_FALSE(DueAt(0x00000003u, 50));
    EXPECT_TRUE(DueAt(0x00000004u, 50));
}

TEST_F(TimingTest, GetFpsReportsTheLastFinishedSecond)
{
    dwTestNow = 0;
    EXPECT_EQ(GetFps(0), 0);
    // GetFps(1) counts a frame, while GetFps(0) only reads.
    for (DWORD t = 0; t < 300; t += 10)  // 30 frames
    {
        dwTestNow = t;
        EXPECT_EQ(GetFps(1), 0);
    }
    dwTestNow = 999;
    EXPECT_EQ(GetFps(0), 0);
    EXPECT_EQ(GetFps(1), 0);             // frame 31, still in the first second
    dwTestNow = 1000;
    EXPECT_EQ(GetFps(1), 31);            // closes the window; not counted
    EXPECT_EQ(GetFps(0), 31);
    for (int i = 0; i < 10; ++i)
    {
        dwTestNow = 1100 + i;
        EXPECT_EQ(GetFps(1), 31);
    }
    dwTestNow = 2500;
    // This window lasted 1500 ms, yet the result is the plain count of 10, not a rate per second.
    EXPECT_EQ(GetFps(1), 10);
    dwTestNow = 3600;
    EXPECT_EQ(GetFps(1), 0);             // nothing counted since 2500
}

TEST_F(TimingTest, GetFpsFirstCallStartsTheWindow)
{
    dwTestNow = 50000;
    EXPECT_EQ(GetFps(1), 0);
    dwTestNow = 50999;
    EXPECT_EQ(GetFps(1), 0);
    dwTestNow = 51000;
    // The calls at 50000 and 50999 count; the one at 51000 closes the window.
    EXPECT_EQ(GetFps(1), 2);
}

TEST(Timing, DefaultClockIsTheMultimediaTimer)
{
    ResetTiming();
    SetTimingClock(nullptr);
    EXPECT_TRUE(IsFrameDue(1));
    EXPECT_FALSE(IsFrameDue(1));  // the next frame is a second away
    ResetTiming();
}

} // namespace

}  // namespace timing_test
