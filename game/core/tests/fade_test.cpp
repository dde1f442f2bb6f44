// Fade angles and cover alphas, pixel colour shifts, opacity and the window colour's stored form.
#include <gtest/gtest.h>

#include "foundation/Colour.h"
#include "game/core/Fade.h"

namespace fade_test {

namespace
{

// The cover is read before each step. The tenth frame therefore still shows 90 degrees, cover 0,
// and only the step after it reports the end and sets the angle back to 0. At 30 degrees, for
// example, 255 - trunc(127.5) = 128.
TEST(FadeAngles, FadeInOfStepTenCoversDownToNothingInTenFrames)
{
    // 255 - trunc(sin(angle) x 255) at 0, 10, ..., 90 degrees.
    const int anCover[10] = {255, 211, 168, 128, 92, 60, 35, 16, 4, 0};
    double dAngle = FADE_IN_START;
    for (int nFrame = 0; nFrame < 10; ++nFrame) {
        SCOPED_TRACE(nFrame);
        EXPECT_EQ(FadeCoverAlpha(dAngle), anCover[nFrame]);
        EXPECT_EQ(StepFadeInAngle(dAngle, 10.0), nFrame == 9);
    }
    // The next fade-in starts black again.
    EXPECT_EQ(dAngle, 0.0);
    EXPECT_EQ(FadeCoverAlpha(dAngle), 255);
}

TEST(FadeAngles, FadeOutEndsBlackAndStartsAgainAtNinety)
{
    double dAngle = FADE_OUT_START;
    EXPECT_EQ(FadeCoverAlpha(dAngle), 0);
    int nFrames = 0;
    bool bDone = false;
    while (!bDone && nFrames < 100) {
        // Only the first frame may be without any cover; from the second on the picture must
        // already be darkening.
        if (nFrames > 0) {
            EXPECT_GT(FadeCoverAlpha(dAngle), 0);
        }
        bDone = StepFadeOutAngle(dAngle, 7.0);
        ++nFrames;
    }
    // ceil(90 / 7) + 1 frames, the last one fully black.
    EXPECT_EQ(nFrames, 14);
    EXPECT_EQ(dAngle, FADE_OUT_START);
}

struct StepCase
{
    const char* szName;
    double dStep;
    int nFrames;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.szName;
}

class FadeSteps : public ::testing::TestWithParam<StepCase>
{
};

// Both directions must take the same number of frames. Counting starts at 1 because the call that
// reports the end belongs to a frame too.
TEST_P(FadeSteps, FramesOfBothFades)
{
    const StepCase& c = GetParam();
    for (bool bIn : {true, false}) {
        SCOPED_TRACE(bIn ? "in" : "out");
        double dAngle = bIn ? FADE_IN_START : FADE_OUT_START;
        int nFrames = 1;
        while (!(bIn ? StepFadeInAngle(dAngle, c.dStep) : StepFadeOutAngle(dAngle, c.dStep)) && nFrames < 1000)
            ++nFrames;
        EXPECT_EQ(nFrames, c.nFrames);
    }
}

// The count is ceil(90 / step) + 1: for 4 that is 23 + 1 = 24, for 0.5 it is 180 + 1 = 181. A step
// of 200 overshoots at once but still takes two frames, since the end position gets a frame of its
// own.
const StepCase kStepCases[] = {
    {"Ninety", 90.0, 2}, {"MoreThanNinety", 200.0, 2}, {"Ten", 10.0, 10}, {"Four", 4.0, 24}, {"Half", 0.5, 181},
};

INSTANTIATE_TEST_SUITE_P(Steps, FadeSteps, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.szName; });

// Takes the channels out of 0xAARRGGBB by shifting and truncating; alpha plays no part in the hue.
uint16_t HueOf(uint32_t dwPixel)
{
    uint16_t h = 0, s = 0, v = 0;
    RgbToHsv(uint8_t(dwPixel >> 16), uint8_t(dwPixel >> 8), uint8_t(dwPixel), h, s, v);
    return h;
}

TEST(ColourShift, HueWrapsOnceBelowZero)
{
    // Red 255, green 43, blue 0: hue trunc(60 x 43 / 255) = 10.
    const uint32_t dwPixel = 0x80FF2B00;
    ASSERT_EQ(HueOf(dwPixel), 10);
    // 10 - 30 = -20 wraps to 340. The tolerance allows for the way back to 8-bit channels, and
    // alpha must come through unchanged.
    const uint32_t dwShifted = ShiftPixelHSV(dwPixel, -30, 0, 0);
    EXPECT_NEAR(HueOf(dwShifted), 340, 2);
    EXPECT_EQ(dwShifted >> 24, 0x80u);
    // Hue 350 + 20 goes round to 10.
    EXPECT_NEAR(HueOf(ShiftPixelHSV(dwShifted, 30, 0, 0)), 10, 3);
}

// The brightest channel of 0x643232 is 0x64 = 100, so the value rises to 400 and is held at 255.
TEST(ColourShift, SaturationAndValueClamp)
{
    const uint32_t dwShifted = ShiftPixelHSV(0xFF643232, 0, 0, 300);
    uint16_t h = 0, s = 0, v = 0;
    RgbToHsv(uint8_t(dwShifted >> 16), uint8_t(dwShifted >> 8), uint8_t(dwShifted), h, s, v);
    EXPECT_EQ(v, 255);
    EXPECT_EQ(dwShifted & 0x00FF0000u, 0x00FF0000u);
    // Saturation down past 0 is grey; value down past 0 is black.
    const uint32_t dwGrey = ShiftPixelHSV(0xFF643232, 0, -400, 0);
    // Without saturation all channels take the value, 0x64.
    EXPECT_EQ(dwGrey & 0xFFFFFF, 0x646464u);
    // Black keeps the pixel's own alpha, 0x12.
    EXPECT_EQ(ShiftPixelHSV(0x12345678, 0, 0, -300), 0x12000000u);
}

TEST(ColourShift, NoShiftKeepsTheColourUpToRounding)
{
    const uint32_t adwPixels[] = {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                  0xFF123456, 0xFFFEDCBA, 0x01A0B0C0};
    for (uint32_t dwPixel : adwPixels) {
        SCOPED_TRACE(dwPixel);
        const uint32_t dwSame = ShiftPixelHSV(dwPixel, 0, 0, 0);
        EXPECT_EQ(dwSame >> 24, dwPixel >> 24);
        for (int nShift : {0, 8, 16}) {
            const int a = (dwPixel >> nShift) & 0xFF;
            const int b = (dwSame >> nShift) & 0xFF;
            // Hue, saturation and value are whole numbers, so a channel may come back slightly
            // changed even without a shift.
            EXPECT_LE(std::abs(a - b), 3);
        }
    }
}

TEST(ColourShift, HueShiftOutOfRangeStillLandsOnAHue)
{
    // A stored shift of 1000 acts as 280.
    EXPECT_EQ(ShiftPixelHSV(0xFFFF2B00, 1000, 0, 0), ShiftPixelHSV(0xFFFF2B00, 280, 0, 0));
    // Negative shifts keep their sign when whole turns are taken off: -1000 + 720 = -280.
    EXPECT_EQ(ShiftPixelHSV(0xFFFF2B00, -1000, 0, 0), ShiftPixelHSV(0xFFFF2B00, -280, 0, 0));
}

TEST(ColourShift, OpacityScalesAlphaTruncated)
{
    EXPECT_EQ(ScaleAlpha(255, 255), 255);
    EXPECT_EQ(ScaleAlpha(200, 255), 200);
    EXPECT_EQ(ScaleAlpha(200, 128), 100);  // 128 / 255 x 200 = 100.39
    // 128 / 255 x 1 = 0.5 truncates to 0, so the faintest pixels vanish at half opacity.
    EXPECT_EQ(ScaleAlpha(1, 128), 0);
    EXPECT_EQ(ScaleAlpha(255, 0), 0);
}

// The upper bits hold unrelated values on purpose and must be ignored. The low 16 bits 0xFFE2 read
// as signed are -30, 0x0014 is 20, and the opacity is the low byte alone, 0x80 = 128.
TEST(WindowColour, LowBitsAreTheSignedShiftsAndTheOpacity)
{
    cPartyWindowColor color;
    EXPECT_EQ(color.Opacity(), 255);
    color.m_nWindowHue = 0x0001FFE2;
    color.m_nWindowBright = 0x7FFF0014;
    color.m_nWindowAlpha = 0x12345680;
    EXPECT_EQ(color.HueShift(), -30);
    EXPECT_EQ(color.BrightShift(), 20);
    EXPECT_EQ(color.Opacity(), 128);
}

} // namespace

}  // namespace fade_test
