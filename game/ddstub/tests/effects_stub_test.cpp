// Fades, colour shifts, the window colour, class character textures and backgrounds through the recording stand-in.
#include "game/ddstub/DDStub.h"

#include "foundation/Colour.h"
#include "foundation/tests/LogTestSupport.h"
#include "game/core/CharaTexture.h"
#include "game/core/Fade.h"
#include "game/core/ScrollBack.h"
#include "model/Class.h"
#include "model/Land.h"

#include <gtest/gtest.h>

namespace effects_stub_test {

namespace {

class EffectsStubTest : public LogFilesTest
{
protected:
    void SetUp() override
    {
        LogFilesTest::SetUp();
        DDStubReset();
        ASSERT_TRUE(DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT));
        InitImagePathTable(ImagePathTable);
        // Some tests count fills or loads without clearing the log themselves, so the calls made
        // while setting up must be gone by here.
        DDStubClearCalls();
        // The class and land tables are copied whole, which lets a test clear and resize the
        // globals freely.
        m_savedClasses = ClassTable;
        m_savedLands = LandTable;
    }
    void TearDown() override
    {
        // The textures go first, while the device they were made on is still there; the reset
        // below takes it away.
        ReleaseClassCharaTextures();
        DDStubReset();
        ClassTable = m_savedClasses;
        LandTable = m_savedLands;
        // The angles are handed out by reference and outlive a call, so a test that stops in
        // mid-fade would change the first alpha the next test sees.
        FadeInAngle() = FADE_IN_START;
        FadeOutAngle() = FADE_OUT_START;
        LogFilesTest::TearDown();
    }

    // A render-target surface of w x h with the given pixels, row by row.
    static void MakePixels(DD_SURFACE* lpSD, int w, int h, const std::vector<uint32_t>& vPixels)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it, and
        // needs a void function to do so.
        ASSERT_TRUE(DDCreateSurface(lpSD, w, h, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        DD_LOCK lock = {};
        ASSERT_TRUE(DDLockTexture(lpSD, &lock));
        // The pitch is used as an index into 32-bit values, so it counts pixels, not bytes, and
        // rows are stepped by it rather than by w. With w = 3, i = 4 goes to row 1, column 1. The
        // vector must hold at least w x h values.
        for (int i = 0; i < w * h; ++i)
            static_cast<uint32_t*>(lock.m_lpBits)[(i / w) * lock.m_nPitch + i % w] = vPixels[i];
        DDUnlockTexture(&lock);
    }
    // Gives the pixels row by row, with alpha in the top byte and then red, green and blue. A
    // surface that cannot be locked gives an empty vector.
    static std::vector<uint32_t> ReadPixels(DD_SURFACE* lpSD)
    {
        DD_LOCK lock = {};
        std::vector<uint32_t> v;
        if (!DDLockTexture(lpSD, &lock))
            return v;
        // The size comes from the locked record, so callers can check it through the length of the
        // vector.
        for (int y = 0; y < lock.m_lpSD->nHeight; ++y)
            for (int x = 0; x < lock.m_lpSD->nWidth; ++x)
                v.push_back(static_cast<uint32_t*>(lock.m_lpBits)[y * lock.m_nPitch + x]);
        DDUnlockTexture(&lock);
        return v;
    }
    // Hue in degrees from 0 up to 360; the alpha byte is ignored, so pixels of different opacity
    // can be compared by colour alone.
    static uint16_t Hue(uint32_t dwPixel)
    {
        uint16_t h = 0, s = 0, v = 0;
        RgbToHsv(uint8_t(dwPixel >> 16), uint8_t(dwPixel >> 8), uint8_t(dwPixel), h, s, v);
        return h;
    }

    VECTOR_CLASS<cClass> m_savedClasses;
    VECTOR_CLASS<cLand> m_savedLands;
};

// ---------------------------------------------------------------------------
// Fades
// ---------------------------------------------------------------------------

TEST_F(EffectsStubTest, FadeInCoversTheBackBufferLessEachFrame)
{
    // The values fit 255 less the whole part of 255 x cos(angle), for angles from 90 down to 0 in
    // steps of 10. At 50 degrees 255 x 0.643 = 163.9, so 255 - 163 = 92.
    const uint32_t adwAlpha[10] = {255, 211, 168, 128, 92, 60, 35, 16, 4, 0};
    for (int nFrame = 0; nFrame < 10; ++nFrame) {
        SCOPED_TRACE(nFrame);
        DDStubClearCalls();
        // The end is reported by the call that draws alpha 0, not by one after it, so ten steps of
        // 10 need ten calls.
        EXPECT_EQ(DDFadeIn(10.0), nFrame == 9);
        const std::vector<DD_STUB_CALL> fills = DDStubCallsNamed("DDFillRect");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].lpDest, DDGetBackBuffer());
        // The fill is recorded as x, y, width, height and colour. The colour is black with the
        // fade's alpha in the top byte.
        EXPECT_EQ(fills[0].vArgs, (std::vector<int64_t>{0, 0, 640, 480, int64_t(adwAlpha[nFrame]) << 24}));
    }
    // A finished fade-in rests at 0; it is not wound back to its start as the fade-out is.
    EXPECT_EQ(FadeInAngle(), 0.0);
}

TEST_F(EffectsStubTest, FadeOutEndsOnTheBlackFrame)
{
    // A step of 90 makes the whole fade-out two calls long: a fully clear frame that is not yet
    // the end, then the black one.
    EXPECT_FALSE(DDFadeOut(90.0));
    EXPECT_EQ(DDStubCallsNamed("DDFillRect")[0].vArgs[4], 0);
    DDStubClearCalls();
    EXPECT_TRUE(DDFadeOut(90.0));
    EXPECT_EQ(DDStubCallsNamed("DDFillRect")[0].vArgs[4], int64_t(0xFF000000));
    // The angle is back at 90 once the black frame is drawn, so the next fade-out begins with a
    // clear frame again.
    EXPECT_EQ(FadeOutAngle(), 90.0);
}

TEST_F(EffectsStubTest, FadeThatCannotDrawWaits)
{
    // A value in mid-fade, neither start nor end, so that both a step taken and a jump back to the
    // start would show.
    FadeInAngle() = 40.0;
    DDStubReset();  // no device: the scene cannot begin
    EXPECT_FALSE(DDFadeIn(10.0));
    EXPECT_FALSE(DDFadeOut(10.0));
    // Neither angle may move when nothing was drawn. Otherwise the fade would skip the frames that
    // were missed instead of going on from where it stood.
    EXPECT_EQ(FadeInAngle(), 40.0);
    EXPECT_EQ(FadeOutAngle(), 90.0);
    EXPECT_TRUE(DDStubCallsNamed("DDFillRect").empty());
}

// ---------------------------------------------------------------------------
// Colour shifts
// ---------------------------------------------------------------------------

TEST_F(EffectsStubTest, ShiftSkipsTransparentPixelsAndScalesAlpha)
{
    DD_SURFACE sd = {};
    // The colour is the same orange throughout, so the pixels differ only by alpha and place:
    // index 1 is fully transparent, and index 2 lies just right of the first rectangle.
    MakePixels(&sd, 3, 2, {0xFFFF2B00, 0x00FF2B00, 0xC8FF2B00, 0xFFFF2B00, 0xFFFF2B00, 0xFFFF2B00});
    // Only the top row's first two columns, and a rectangle reaching past the image.
    DDShiftHSV(&sd, 0, 0, 2, 1, -30, 0, 0, 128);
    // The arguments after the rectangle are the shifts of hue, saturation and value, then the
    // opacity. Of the 50 x 50 area only the pixel at (2, 1), index 5, is on the image. A shift of
    // -300 goes beyond the value range and must stop at black instead of wrapping.
    DDShiftHSV(&sd, 2, 1, 50, 50, 0, 0, -300, 255);
    const std::vector<uint32_t> v = ReadPixels(&sd);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0] >> 24, 128u);          // 128 / 255 x 255
    // 0xFF2B00 has a hue of 60 x 43 / 255, about 10 degrees. 10 - 30 = -20 wraps round to 340, and
    // the tolerance takes up the rounding to HSV and back.
    EXPECT_NEAR(Hue(v[0]), 340, 2);
    EXPECT_EQ(v[1], 0x00FF2B00u);         // alpha 0: untouched
    EXPECT_EQ(v[2], 0xC8FF2B00u);         // outside the rectangle
    // Index 3 starts the second row, below the first rectangle and left of the second.
    EXPECT_EQ(v[3], 0xFFFF2B00u);
    EXPECT_EQ(v[5], 0xFF000000u);         // value down to black, alpha kept
    DDReleaseSurface(&sd);
}

TEST_F(EffectsStubTest, CopyShiftTakesEveryPixelAndTheScaledAlpha)
{
    DD_SURFACE src = {}, dest = {};
    // The four alphas are 0, 200, 255 and 64, each to be scaled by 128 / 255. The colours get no
    // shift, so the scaling is what the checks see.
    MakePixels(&src, 2, 2, {0x00102030, 0xC8FF2B00, 0xFF808080, 0x40FFFFFF});
    // Small distinct markers, so a destination pixel that was left alone can be told from a
    // written one.
    MakePixels(&dest, 2, 2, {1, 2, 3, 4});
    DDCopyShiftHSV(&dest, 0, 0, 2, 2, &src, 0, 0, 0, 128);
    const std::vector<uint32_t> v = ReadPixels(&dest);
    // Here the copy parts from DDShiftHSV: the in-place shift leaves a pixel of alpha 0 alone,
    // while the copy has to replace what the destination held.
    EXPECT_EQ(v[0] >> 24, 0u);
    EXPECT_NE(v[0] & 0xFFFFFF, 1u);       // written although transparent
    // The exact result is 100.4; the fraction is dropped.
    EXPECT_EQ(v[1] >> 24, 100u);          // 128 / 255 x 200
    EXPECT_EQ(v[2] >> 24, 128u);
    EXPECT_EQ(v[3] >> 24, 32u);           // 128 / 255 x 64 = 32.1
    // The source is only read, so the same image can be copied again with other shifts.
    EXPECT_EQ(ReadPixels(&src)[1], 0xC8FF2B00u);
    DDReleaseSurface(&src);
    DDReleaseSurface(&dest);
}

TEST_F(EffectsStubTest, CopyShiftRefusesSurfacesOfAnotherSize)
{
    DD_SURFACE src = {}, dest = {};
    MakePixels(&src, 2, 2, {5, 6, 7, 8});
    MakePixels(&dest, 1, 2, {1, 2});
    // The 2 x 2 rectangle fits the source but not the destination, which is one pixel wide. The
    // call then writes nothing at all, not even the column both share, whereas DDShiftHSV cuts its
    // rectangle to the image.
    DDCopyShiftHSV(&dest, 0, 0, 2, 2, &src, 0, 0, 0, 255);
    EXPECT_EQ(ReadPixels(&dest), (std::vector<uint32_t>{1, 2}));
    DDReleaseSurface(&src);
    DDReleaseSurface(&dest);
}

TEST_F(EffectsStubTest, NoShiftOnAnEightBitScreen)
{
    // Replaces the 32-bit device from SetUp; the reset in TearDown ends this one too.
    ASSERT_TRUE(DDInit(nullptr, 640, 480, 8, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT));
    DD_SURFACE sd = {};
    MakePixels(&sd, 1, 1, {0xFFFF2B00});
    // A hue shift of 100 together with opacity 0 would plainly change the pixel if the shift ran.
    DDShiftHSV(&sd, 0, 0, 1, 1, 100, 0, 0, 0);
    EXPECT_EQ(ReadPixels(&sd)[0], 0xFFFF2B00u);
    DDReleaseSurface(&sd);
}

TEST_F(EffectsStubTest, WindowColourRecoloursTheCopyOfTheWindowImage)
{
    const std::vector<uint32_t> vImage = {0xFFFF2B00, 0xFF2040A0, 0x80FFFFFF, 0x00000000,
                                          0xFF00FF00, 0xFF0000FF, 0xFF808080, 0xFF102030};
    MakePixels(&FixedSurfaces[SD_WINDOW_SOURCE], 4, 2, vImage);
    // The copy is filled with 0x11111111, a value the image does not contain, so a pixel that was
    // never written fails the comparison below.
    MakePixels(&FixedSurfaces[SD_WINDOW], 4, 2, std::vector<uint32_t>(8, 0x11111111));
    // Hue 0, brightness 0, opacity 255: the image unchanged up to rounding.
    ApplyWindowColor(cPartyWindowColor());
    std::vector<uint32_t> v = ReadPixels(&FixedSurfaces[SD_WINDOW]);
    // Alpha must come through exactly. The colour channels may be off by up to 3, since they go to
    // HSV and back in whole numbers.
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i] >> 24, vImage[i] >> 24);
        for (int nShift : {0, 8, 16})
            EXPECT_LE(std::abs(int((v[i] >> nShift) & 0xFF) - int((vImage[i] >> nShift) & 0xFF)), 3);
    }
    // Only the rows the height names; the saturation stays.
    cPartyWindowColor dark;
    // Read as a signed 16-bit number, 0xFF00 is 65280 - 65536 = -256, which takes even a value of
    // 255 to black.
    dark.m_nWindowBright = 0xFF00;  // -256
    // 0x180 is 384, of which the low byte counts: 384 - 256 = 128.
    dark.m_nWindowAlpha = 0x180;    // opacity 128
    MakePixels(&FixedSurfaces[SD_WINDOW], 4, 2, std::vector<uint32_t>(8, 0x11111111));
    // With a height of 1 the first four pixels are rewritten and the second row, from index 4 on,
    // keeps its marker.
    ShiftWindowColor(dark, 1);
    v = ReadPixels(&FixedSurfaces[SD_WINDOW]);
    EXPECT_EQ(v[0], 0x80000000u);
    // The source pixel has alpha 0x80, and 128 x 128 / 255 = 64.2 gives 0x40.
    EXPECT_EQ(v[2], 0x40000000u);
    EXPECT_EQ(v[4], 0x11111111u);
}

TEST_F(EffectsStubTest, WindowCopyIsRebuiltAfterALostDevice)
{
    MakePixels(&FixedSurfaces[SD_WINDOW_SOURCE], 2, 1, {0xFF2040A0, 0x00000000});
    MakePixels(&FixedSurfaces[SD_WINDOW], 2, 1, {0, 0});
    // Nothing is lost yet, so the answer is false; true is kept for a call that really rebuilt the
    // copy.
    EXPECT_FALSE(RestoreWindowColorIfLost(cPartyWindowColor()));
    ASSERT_TRUE(DDRestoreDevice());
    // Restoring the device is what loses the surface here. Without this check the test could pass
    // on a copy that was never lost.
    ASSERT_TRUE(DDIsSurfaceLost(&FixedSurfaces[SD_WINDOW]));
    cPartyWindowColor color;
    // Half opacity proves that the rebuild uses the colour passed in: with the default of 255 the
    // copy would stay opaque.
    color.m_nWindowAlpha = 128;
    EXPECT_TRUE(RestoreWindowColorIfLost(color));
    EXPECT_FALSE(DDIsSurfaceLost(&FixedSurfaces[SD_WINDOW]));
    // The restore emptied the stand-in's source as well: its pixels are the
    // key colour now, at half opacity.
    EXPECT_EQ(ReadPixels(&FixedSurfaces[SD_WINDOW])[0] >> 24, 128u);
}

// ---------------------------------------------------------------------------
// Class character textures
// ---------------------------------------------------------------------------

TEST_F(EffectsStubTest, ClassTexturesCopyTheRowAndLayTheRecolouredColourImageOver)
{
    DDStubAddImage("sheet3", 480, 960);
    DDStubAddImage("color3", 480, 960);
    // Success is 0 here, while DDCreateSurface reports it as true, hence the different assertion.
    ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[16], "sheet3", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[32], "color3", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
    ClassTable.clear();
    // After the clear, resize builds new entries, so nothing of the loaded class data remains in
    // them.
    ClassTable.resize(2);
    // A row is 48 high, so a sheet of 960 holds 20. 45 / 20 = 2 picks the third sheet, slot 12 + 2
    // x 2 = 16, and 45 % 20 = 5 picks the row at y = 5 x 48 = 240. The matching colour image lies
    // 16 slots further on, at 32.
    ClassTable[0].m_nGraphic = 45;
    ClassTable[1].m_nGraphic = 160;  // outside the sheets
    DDStubClearCalls();
    CreateClassCharaTextures();

    // Two records per class, the texture at 2 x i and its mirrored twin at 2 x i + 1. A class
    // whose graphic is out of range still gets its pair, which keeps this indexing valid for the
    // classes after it.
    ASSERT_EQ(ClassCharaTextures.size(), 4u);
    ASSERT_EQ(ClassCharaTextureInfos.size(), 4u);
    DD_SURFACE* lpTexture = &ClassCharaTextures[0];
    DD_SURFACE* lpTwin = &ClassCharaTextures[1];
    EXPECT_EQ(lpTexture->nWidth, 480);
    EXPECT_EQ(lpTexture->nHeight, 48);
    EXPECT_TRUE(DDHasTexture(lpTexture));
    EXPECT_EQ(DDGetMemoryType(lpTexture), DTMEMORYTYPE_VIDEO_RT);
    // The twin points at an element of the same vector, so the vector must not grow or move once
    // the pairs are linked.
    EXPECT_EQ(lpTwin->lpPartner, lpTexture);
    EXPECT_EQ(lpTwin->nMirrorWidth, 48);
    EXPECT_EQ(lpTwin->nWidth, 480);
    EXPECT_STREQ(ClassCharaTextureInfos[1].szName, "E");
    EXPECT_EQ(ClassCharaTextureInfos[1].bSizeOnly, 1);
    EXPECT_EQ(ClassCharaTextureInfos[0].bOptional, 1);
    EXPECT_EQ(ClassCharaTextures[3].lpPartner, &ClassCharaTextures[2]);

    // Work surface 960 x 48; row 5 of Character3 (y 240): the row, then the
    // colour image's row into the work surface, then the work surface over it.
    const std::vector<DD_STUB_CALL> creates = DDStubCallsNamed("DDCreateSurface");
    ASSERT_FALSE(creates.empty());
    EXPECT_EQ(creates[0].vArgs, (std::vector<int64_t>{960, 48, 1, 0, 0, 0}));
    const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
    // The three copies belong to class 0; graphic 160 adds none.
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].lpDest, lpTexture);
    EXPECT_EQ(copies[0].lpSrc, &FixedSurfaces[16]);
    // Recorded as the destination rectangle, the source rectangle and a flag: 0 for a plain copy,
    // 1 for the transparent one that lets the row show through.
    EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{0, 0, 480, 48, 0, 240, 480, 48, 0}));
    EXPECT_EQ(copies[1].lpSrc, &FixedSurfaces[32]);
    EXPECT_EQ(copies[1].vArgs, (std::vector<int64_t>{0, 0, 480, 48, 0, 240, 480, 48, 0}));
    EXPECT_EQ(copies[2].lpDest, lpTexture);
    // The test has no name for the work surface and knows it as the target of the second copy.
    EXPECT_EQ(copies[2].lpSrc, copies[1].lpDest);
    EXPECT_EQ(copies[2].vArgs, (std::vector<int64_t>{0, 0, 480, 48, 0, 0, 480, 48, 1}));
    // The work surface is gone at the end.
    EXPECT_EQ(DDStubCallsNamed("DDReleaseSurface").back().lpDest, copies[1].lpDest);
}

TEST_F(EffectsStubTest, ClassTextureWithoutColourImageIsRecolouredItself)
{
    DDStubAddImage("sheet1", 96, 960);
    // Slot 12 is the first character sheet. Its colour image is left unloaded, which sends the
    // recolouring to the class texture itself.
    ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[12], "sheet1", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
    ClassTable.clear();
    ClassTable.resize(1);
    ClassTable[0].m_nGraphic = 0;
    // A shift of -255 takes the brightest value to 0, so the result is black whatever colour was
    // there.
    ClassTable[0].m_sBrightness = -255;
    DDStubClearCalls();
    CreateClassCharaTextures();
    ASSERT_EQ(ClassCharaTextures.size(), 2u);
    // The one copy is the row from the sheet; the two further copies through a work surface fall
    // away.
    EXPECT_EQ(DDStubCallsNamed("DDBltStretch").size(), 1u);
    // The stand-in clears render targets to the opaque key colour; the value
    // shift leaves black there, its alpha kept.
    for (uint32_t dwPixel : ReadPixels(&ClassCharaTextures[0]))
        ASSERT_EQ(dwPixel, 0xFF000000u);
}

TEST_F(EffectsStubTest, ClassTexturesComeBackAfterALostDevice)
{
    DDStubAddImage("sheet1", 96, 960);
    ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[12], "sheet1", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
    ClassTable.clear();
    ClassTable.resize(2);
    CreateClassCharaTextures();
    // With nothing lost the call reports false, so a true later on stands for a real rebuild.
    EXPECT_FALSE(RestoreClassCharaTexturesIfLost());
    ASSERT_TRUE(DDRestoreDevice());
    ASSERT_TRUE(DDIsSurfaceLost(&ClassCharaTextures[0]));
    DDStubClearCalls();
    EXPECT_TRUE(RestoreClassCharaTexturesIfLost());
    // One row copied for each of the two classes, as neither has a colour image to lay over.
    EXPECT_EQ(DDStubCallsNamed("DDBltStretch").size(), 2u);
    // The loop takes in the mirrored twins, which must not count as lost once the textures they
    // point at are back.
    for (DD_SURFACE& sd : ClassCharaTextures)
        EXPECT_FALSE(DDIsSurfaceLost(&sd));
    // A second call finds nothing to do, so repeated calls do not rebuild the textures again and
    // again.
    EXPECT_FALSE(RestoreClassCharaTexturesIfLost());
}

TEST_F(EffectsStubTest, CharacterSheetsAreLinkedToTheirTwins)
{
    // Links that are already there are wiped first, so the ones found below can only come from the
    // call under test.
    for (int i = 12; i < 44; ++i)
        FixedSurfaces[i].lpPartner = nullptr;
    LinkCharaSurfacePairs();
    for (int i = 12; i < 44; i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FixedSurfaces[i].lpPartner, nullptr);
        EXPECT_EQ(FixedSurfaces[i + 1].lpPartner, &FixedSurfaces[i]);
    }
    // Slot 44 is the first one past the last pair, and linking must stop before it.
    EXPECT_EQ(FixedSurfaces[44].lpPartner, nullptr);
}

// ---------------------------------------------------------------------------
// Backgrounds
// ---------------------------------------------------------------------------

cEdBack Back(int nType)
{
    cEdBack back;
    // As the tests use them, type 0 tiles a map chip, 1 shows a picture and 2 fills with the
    // colour. Red is set for each type because a chip background that cannot be drawn falls back
    // to it.
    back.m_nDrawType = nType;
    back.m_byRed = 255;
    back.m_byGreen = 0;
    back.m_byBlue = 0;
    return back;
}

TEST_F(EffectsStubTest, ColourBackgroundFillsTheScreen)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    cBackView view;
    view.Draw(lpBack, nullptr, Back(2));
    // Without a map-chip sheet a chip background shows its colour too.
    view.Draw(lpBack, nullptr, Back(0));
    const std::vector<DD_STUB_CALL> fills = DDStubCallsNamed("DDFillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].vArgs, (std::vector<int64_t>{0, 0, 640, 480, 0xFFFF0000}));
    EXPECT_EQ(fills[1].vArgs, fills[0].vArgs);
    // Other types draw nothing; nor does a target without texture.
    DDStubClearCalls();
    view.Draw(lpBack, nullptr, Back(3));
    DD_SURFACE empty = {};
    view.Draw(&empty, nullptr, Back(2));
    // The whole log is checked, not just the fills, so a copy or a queue call would fail as well.
    EXPECT_TRUE(DDStubCalls().empty());
}

TEST_F(EffectsStubTest, ChipBackgroundTilesTheTerrainsChip)
{
    DDStubAddImage("chips", 256, 256);
    ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[SD_MAPCHIP], "chips", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0),
              0);
    LandTable.clear();
    LandTable.resize(2);
    // The last argument of DrawEx is an index into LandTable, and that entry's m_nGraphic is the
    // chip number. Terrain 1 thus gives chip 10.
    LandTable[1].m_nGraphic = 10;
    cEdBack back = Back(0);
    // A tile of half the screen's width and half its height needs 2 x 2 = 4 copies.
    back.m_nChipWidth = 320;
    back.m_nChipHeight = 240;
    DDStubClearCalls();
    cBackView view;
    view.DrawEx(DDGetBackBuffer(), nullptr, back, 1);
    const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
    ASSERT_EQ(copies.size(), 4u);
    // Chip 10: column 2, row 1 of the 8-wide sheet of 32-pixel cells.
    EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{0, 0, 320, 240, 64, 32, 32, 32, 0}));
    // The last tile sits at the lower right and takes the same 32 x 32 cell as the first,
    // stretched to the tile size.
    EXPECT_EQ(copies[3].vArgs, (std::vector<int64_t>{320, 240, 320, 240, 64, 32, 32, 32, 0}));
    // The tiles share one draw queue, opened once and flushed once, rather than one for each tile.
    EXPECT_EQ(DDStubCallsNamed("DDBeginDrawQueue").size(), 1u);
    EXPECT_EQ(DDStubCallsNamed("DDFlushDrawQueue").size(), 1u);
}

TEST_F(EffectsStubTest, ChipOfNoSizeShowsTheColour)
{
    DDStubAddImage("chips", 256, 256);
    ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurfaces[SD_MAPCHIP], "chips", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0),
              0);
    cEdBack back = Back(0);
    // One side of 0 is enough to give up tiling, since such a tile could never cover the screen.
    // The sheet is loaded, so the size alone causes the fallback.
    back.m_nChipWidth = 0;
    back.m_nChipHeight = 32;
    DDStubClearCalls();
    cBackView view;
    view.DrawEx(DDGetBackBuffer(), nullptr, back, 0);
    EXPECT_TRUE(DDStubCallsNamed("DDBltStretch").empty());
    const std::vector<DD_STUB_CALL> fills = DDStubCallsNamed("DDFillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].vArgs, (std::vector<int64_t>{0, 0, 640, 480, 0xFFFF0000}));
}

TEST_F(EffectsStubTest, PictureBackgroundScrollsRight)
{
    DDStubAddImage("back.png", 640, 480);
    DD_SURFACE picture = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&picture, "back.png", 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
    cEdBack back = Back(1);
    back.m_dScrollX = 1.0;
    // The view keeps the scroll position between draws, so both frames have to use the same
    // object.
    cBackView view;
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        DDStubClearCalls();
        view.Draw(DDGetBackBuffer(), &picture, back);
        const std::vector<DD_STUB_CALL> copies = DDStubCallsNamed("DDBltStretch");
        ASSERT_EQ(copies.size(), 2u);
        // The first draw has already moved by 1, so column 639 stands at the left edge: a strip 1
        // wide from column 639 at x = 0, then the picture from x = 1. In the next frame the strip
        // is 2 wide, from column 638.
        const int64_t nColumn = 639 - nFrame;
        EXPECT_EQ(copies[0].vArgs, (std::vector<int64_t>{0, 0, 640 - nColumn, 480, nColumn, 0, 640 - nColumn, 480, 1}));
        // The second copy keeps the full width of 640 and runs past the right edge by the width of
        // the strip.
        EXPECT_EQ(copies[1].vArgs, (std::vector<int64_t>{640 - nColumn, 0, 640, 480, 0, 0, 640, 480, 1}));
    }
    DDReleaseSurface(&picture);
}

TEST_F(EffectsStubTest, LoadBackSurfaceLoadsOnlyPictures)
{
    DDStubAddImage("image\\back\\sky.png", 320, 200);
    cEdBack back = Back(1);
    back.m_szPath = "image\\back\\sky.png";
    // The path goes from the entry into the slot's descriptor in ImagePathTable, and the picture
    // is loaded into the slot of the same index.
    EXPECT_TRUE(LoadBackSurface(SD_BACK_BATTLE, back));
    EXPECT_EQ(FixedSurfaces[SD_BACK_BATTLE].nWidth, 320);
    EXPECT_STREQ(ImagePathTable[SD_BACK_BATTLE].szName, "image\\back\\sky.png");
    const std::vector<DD_STUB_CALL> loads = DDStubCallsNamed("DDCreateSurfaceFromFile");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].strText, "image\\back\\sky.png");
    // A colour entry empties the slot.
    EXPECT_TRUE(LoadBackSurface(SD_BACK_BATTLE, Back(2)));
    EXPECT_FALSE(DDHasTexture(&FixedSurfaces[SD_BACK_BATTLE]));
    // A missing file, a path too long for the descriptor and a slot outside the table fail.
    back.m_szPath = "image\\back\\none.png";
    EXPECT_FALSE(LoadBackSurface(SD_BACK_BATTLE, back));
    back.m_szPath = std::string(300, 'a');
    EXPECT_FALSE(LoadBackSurface(SD_BACK_BATTLE, back));
    EXPECT_FALSE(LoadBackSurface(FIXED_SURFACE_COUNT, back));
}

} // namespace

}  // namespace effects_stub_test
