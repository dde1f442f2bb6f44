// Fade covers, class character textures and the window colour read back from Direct3D surfaces.
#include "game/core/CharaTexture.h"
#include "game/d3d/DDD3D.h"
#include "game/core/Fade.h"
#include "game/core/tests/gui/EffectsDeviceFixture.h"
#include "model/Class.h"

#include <cstdlib>

namespace effects_gui_test {

namespace {

// Shared base for the tests here: it keeps the global class table and both fade angles from
// leaking from one test into the next.
class EffectsDevice : public EffectsDeviceTest
{
protected:
    void SetUp() override
    {
        EffectsDeviceTest::SetUp();
        m_savedClasses = ClassTable;
    }
    void TearDown() override
    {
        // Textures go first, while the base fixture has not yet torn down; the table and the fade
        // angles are globals, so they are put back by hand.
        ReleaseClassCharaTextures();
        ClassTable = m_savedClasses;
        FadeInAngle() = FADE_IN_START;
        FadeOutAngle() = FADE_OUT_START;
        EffectsDeviceTest::TearDown();
    }

    // Compares blue, green, red and alpha separately, so a rounding difference in one channel
    // cannot carry into another as it would if whole pixels were subtracted.
    static void ExpectNear(uint32_t dwPixel, uint32_t dwExpected, int nTolerance)
    {
        for (int nShift : {0, 8, 16, 24})
            EXPECT_LE(std::abs(Channel(dwPixel, nShift) - Channel(dwExpected, nShift)), nTolerance)
                << std::hex << dwPixel << " against " << dwExpected;
    }

    VECTOR_CLASS<cClass> m_savedClasses;
};

TEST_F(EffectsDevice, FadeStepCoversTheBackBufferWithItsAlpha)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    // Expected cover per angle. At 30 degrees, sin x 255 = 127.5, cut to 127, leaving 128; at 60
    // degrees, 220.8 is cut to 220, leaving 35.
    const struct
    {
        double dAngle;
        int nCover;  // 255 - trunc(sin x 255)
    } aCases[] = {{0.0, 255}, {30.0, 128}, {60.0, 35}, {90.0, 0}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.dAngle);
        // White again on every pass, otherwise the black blended in by the previous angle would
        // darken this reading too.
        DDFillRect(lpBack, 0, 0, 640, 480, 0xFFFFFFFF);
        FadeInAngle() = c.dAngle;
        DDFadeIn(5.0);
        // The scene has to be closed before the back buffer is read.
        DDEndSceneIfActive();
        // White under black of that alpha: 255 x (1 - alpha / 255).
        const int nExpected = 255 - c.nCover;
        // Two opposite corners and the centre, so a cover that stops short of an edge of the 640 x
        // 480 buffer is noticed.
        for (const POINT& pt : {POINT{0, 0}, POINT{320, 240}, POINT{639, 479}}) {
            const uint32_t dwPixel = PixelAt(lpBack, pt.x, pt.y);
            EXPECT_NEAR(Channel(dwPixel, 16), nExpected, 2);
            EXPECT_NEAR(Channel(dwPixel, 0), nExpected, 2);
        }
    }
}

TEST_F(EffectsDevice, FadeOutLastFrameIsBlack)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    int nFrames = 0;
    bool bDone = false;
    // The limit of 10 ends the loop even if the fade never reports that it is done.
    while (!bDone && nFrames < 10) {
        // Refilled before each step, so the final black has to come from the last step alone and
        // not from covers piling up.
        DDFillRect(lpBack, 0, 0, 640, 480, 0xFF40C080);
        bDone = DDFadeOut(30.0);
        ++nFrames;
    }
    DDEndSceneIfActive();
    // The count includes the call that returned true.
    EXPECT_EQ(nFrames, 4);
    EXPECT_EQ(PixelAt(lpBack, 100, 100) & 0xFFFFFF, 0u);
}

// A sheet of 96 x 960 whose row 5 is red; an optional colour image red in its left frame.
class ClassTextureDevice : public EffectsDevice
{
protected:
    void SetUp() override
    {
        EffectsDevice::SetUp();
        MakeSheet(&FixedSurfaces[SD_CHARACTER1]);
        // Rows are 48 pixels high, so row 5 starts at y = 5 x 48 = 240.
        DDFillRect(&FixedSurfaces[SD_CHARACTER1], 0, 240, 96, 48, 0xFFFF0000);
        ClassTable.clear();
        ClassTable.resize(1);
        // Selects the red row; together with the hue of 120 it determines the green the tests
        // expect.
        ClassTable[0].m_nGraphic = 5;
        ClassTable[0].m_sHue = 120;
    }
    static void MakeSheet(DD_SURFACE* lpSD)
    {
        // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
        // void.
        ASSERT_TRUE(DDCreateSurface(lpSD, 96, 960, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        DDFillRect(lpSD, 0, 0, 96, 960, DDGetKeyColor());
    }
};

TEST_F(ClassTextureDevice, WholeRowTakesTheHueShiftWithoutColourImage)
{
    CreateClassCharaTextures();
    // One class yields two surfaces: the texture itself at index 0 and, at index 1, one whose
    // lpPartner points back to it.
    ASSERT_EQ(ClassCharaTextures.size(), 2u);
    DD_SURFACE* lpTexture = &ClassCharaTextures[0];
    ASSERT_TRUE(DDHasTexture(lpTexture));
    EXPECT_EQ(lpTexture->nWidth, 96);
    EXPECT_EQ(lpTexture->nHeight, 48);
    // Red (hue 0) + 120 is green.
    ExpectNear(PixelAt(lpTexture, 10, 10), 0xFF00FF00, 2);
    ExpectNear(PixelAt(lpTexture, 90, 47), 0xFF00FF00, 2);
    EXPECT_EQ(ClassCharaTextures[1].lpPartner, lpTexture);
}

TEST_F(ClassTextureDevice, ColourImageRecoloursOnlyItsVisibleParts)
{
    MakeSheet(&FixedSurfaces[SD_CHARACTER_COLOR1]);
    // Covers only x 0 to 47 of row 5; the rest of the colour image keeps the key colour and counts
    // as having no layer.
    DDFillRect(&FixedSurfaces[SD_CHARACTER_COLOR1], 0, 240, 48, 48, 0xFFFF0000);
    CreateClassCharaTextures();
    ASSERT_EQ(ClassCharaTextures.size(), 2u);
    DD_SURFACE* lpTexture = &ClassCharaTextures[0];
    ExpectNear(PixelAt(lpTexture, 10, 10), 0xFF00FF00, 2);
    // The second frame has no colour layer: the sheet's own red.
    ExpectNear(PixelAt(lpTexture, 60, 10), 0xFFFF0000, 2);
}

TEST_F(ClassTextureDevice, DeferredTexturesAreBuiltOnceForTheFirstSceneThatMayDrawThem)
{
    // Deferring only records the request; the build waits for a call with true, and a call with
    // false leaves the request pending.
    DeferClassCharaTextures();
    EXPECT_FALSE(BuildDeferredClassCharaTextures(false)) << "the title's first frame";
    EXPECT_TRUE(ClassCharaTextures.empty());
    EXPECT_TRUE(BuildDeferredClassCharaTextures(true));
    ASSERT_EQ(ClassCharaTextures.size(), 2u);
    ExpectNear(PixelAt(&ClassCharaTextures[0], 10, 10), 0xFF00FF00, 2);
    EXPECT_FALSE(BuildDeferredClassCharaTextures(true)) << "built once";

    // Released (the program's end), nothing is built again.
    DeferClassCharaTextures();
    // Releasing also cancels the pending request, so the call with true below finds nothing to do.
    ReleaseClassCharaTextures();
    EXPECT_FALSE(BuildDeferredClassCharaTextures(true));
    EXPECT_TRUE(ClassCharaTextures.empty());
}

TEST_F(ClassTextureDevice, TexturesComeBackAfterALostDevice)
{
    CreateClassCharaTextures();
    // With no device loss there is nothing to rebuild, and the return value says so.
    EXPECT_FALSE(RestoreClassCharaTexturesIfLost());
    DDSimulateDeviceLoss();
    ASSERT_TRUE(DDRestoreDevice());
    ASSERT_TRUE(DDIsSurfaceLost(&ClassCharaTextures[0]));
    // The sheet comes back as its file would bring it back.
    DDFillRect(&FixedSurfaces[SD_CHARACTER1], 0, 0, 96, 960, DDGetKeyColor());
    // The sheet must be redrawn before the restore call, because the class texture is rebuilt from
    // its pixels.
    DDFillRect(&FixedSurfaces[SD_CHARACTER1], 0, 240, 96, 48, 0xFFFF0000);
    EXPECT_TRUE(RestoreClassCharaTexturesIfLost());
    EXPECT_FALSE(DDIsSurfaceLost(&ClassCharaTextures[0]));
    ExpectNear(PixelAt(&ClassCharaTextures[0], 10, 10), 0xFF00FF00, 2);
}

TEST_F(EffectsDevice, WindowColourOfNoShiftCopiesTheWindowImage)
{
    ASSERT_TRUE(DDCreateSurface(&FixedSurfaces[SD_WINDOW_SOURCE], 64, 32, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&FixedSurfaces[SD_WINDOW], 64, 32, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(&FixedSurfaces[SD_WINDOW_SOURCE], 0, 0, 64, 32, 0xFF2040A0);
    // A default-constructed colour means no shift, so the source fill should come through within
    // the tolerance.
    ApplyWindowColor(cPartyWindowColor());
    ExpectNear(PixelAt(&FixedSurfaces[SD_WINDOW], 5, 5), 0xFF2040A0, 3);
    // Half opacity and a darker window.
    cPartyWindowColor color;
    color.m_nWindowBright = -80;
    color.m_nWindowAlpha = 128;
    ApplyWindowColor(color);
    // The last pixel of the 64 x 32 image, which shows that the change reaches the far corner.
    const uint32_t dwPixel = PixelAt(&FixedSurfaces[SD_WINDOW], 63, 31);
    EXPECT_EQ(dwPixel >> 24, 128u);
    // Blue is 160 - 80 = 80. Red (32) and green (64) would fall below zero with the same shift, so
    // they could not show its exact size.
    EXPECT_NEAR(Channel(dwPixel, 0), 0xA0 - 80, 3);
}

} // namespace

}  // namespace effects_gui_test
