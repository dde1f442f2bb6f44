// Text drawn by the Direct3D font: glyph ink in its cells, symbols from the sheet, and the system-memory path.
#include "game/d3d/DDD3D.h"
#include "game/core/Font.h"
#include "game/core/tests/gui/EffectsDeviceFixture.h"

namespace font_gui_test {

namespace {

class FontDevice : public EffectsDeviceTest
{
protected:
    void SetUp() override
    {
        EffectsDeviceTest::SetUp();
        ASSERT_TRUE(DDCreateSurface(&m_sheet, 160, 64, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        ASSERT_TRUE(m_font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 0xFFFAFAFA, &FixedSurfaces[SD_WINDOW], 1, 0xFFFAFAFA,
                                  &m_sheet));
        ASSERT_NE(m_font.m_lpDevice, nullptr);
        ASSERT_TRUE(DDCreateSurface(&m_target, 128, 64, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        // The key colour makes both transparent.
        DDFillRect(&m_sheet, 0, 0, 160, 64, DDGetKeyColor());
        DDFillRect(&m_target, 0, 0, 128, 64, DDGetKeyColor());
    }
    void TearDown() override
    {
        m_font.Release();
        DDReleaseSurface(&m_target);
        DDReleaseSurface(&m_sheet);
        EffectsDeviceTest::TearDown();
    }

    // Pixels with any alpha in a rectangle, and the brightest red channel among them.
    static int Ink(DD_SURFACE* lpSD, int x, int y, int w, int h, int* lpPeak = nullptr)
    {
        int nInk = 0;
        int nPeak = 0;
        for (uint32_t dwPixel : PixelsIn(lpSD, x, y, w, h)) {
            if ((dwPixel >> 24) == 0)
                continue;
            ++nInk;
            nPeak = std::max(nPeak, Channel(dwPixel, 16));
        }
        if (lpPeak)
            *lpPeak = nPeak;
        return nInk;
    }

    Font m_font;
    DD_SURFACE m_sheet = {};
    DD_SURFACE m_target = {};
};

TEST_F(FontDevice, HalfAndFullWidthGlyphsInkTheirOwnCells)
{
    m_font.Draw(&m_target, 0, 16, "A漢");
    DDEndSceneIfActive();
    int nPeak = 0;
    EXPECT_GT(Ink(&m_target, 0, 16, 16, 16), 5);
    EXPECT_GT(Ink(&m_target, 16, 16, 16, 16, &nPeak), 20);
    // The text colour 0xFAFAFA, which the rasteriser may bring down a little.
    EXPECT_GE(nPeak, 0xC0);
    EXPECT_LE(nPeak, 0xFA);
    // Nothing above the text or beyond its two cells.
    EXPECT_EQ(Ink(&m_target, 0, 0, 128, 14), 0);
    EXPECT_EQ(Ink(&m_target, 34, 0, 94, 64), 0);
}

TEST_F(FontDevice, SpacesLeaveTheirCellsEmpty)
{
    m_font.Draw(&m_target, 0, 0, "a　 b");
    DDEndSceneIfActive();
    EXPECT_GT(Ink(&m_target, 0, 0, 16, 16), 0);
    EXPECT_EQ(Ink(&m_target, 16, 0, 32, 16), 0);
    EXPECT_GT(Ink(&m_target, 48, 0, 16, 16), 0);
}

TEST_F(FontDevice, SymbolComesFromItsSheetCell)
{
    // Symbol 12 of a 160-wide sheet is the cell at (32, 16).
    DDFillRect(&m_sheet, 32, 16, 16, 16, 0xFFFF0000);
    m_font.Draw(&m_target, 16, 0, "#P12.x");
    DDEndSceneIfActive();
    EXPECT_EQ(PixelAt(&m_target, 16 + 8, 8), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(&m_target, 16 + 15, 15), 0xFFFF0000u);
    EXPECT_GT(Ink(&m_target, 32, 0, 16, 16), 0);   // the "x" after the code
    EXPECT_EQ(PixelAt(&m_target, 15, 8) >> 24, 0u);
}

TEST_F(FontDevice, SystemMemoryTargetGetsOnlyTheCharacters)
{
    DD_SURFACE system = {};
    ASSERT_TRUE(DDCreateSurface(&system, 64, 32, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    ASSERT_EQ(DDGetMemoryType(&system), DTMEMORYTYPE_SYSTEM);
    m_font.Draw(&system, 8, 8, "漢");
    DDEndSceneIfActive();
    EXPECT_GT(Ink(&system, 8, 8, 16, 16), 20);
    // The rest of the work rectangle stays transparent.
    EXPECT_EQ(Ink(&system, 0, 0, 64, 8), 0);
    EXPECT_EQ(Ink(&system, 24, 0, 40, 32), 0);
    DDReleaseSurface(&system);
}

TEST_F(FontDevice, TextAndWindowBoxOnTheBackBuffer)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    ASSERT_EQ(DDGetMemoryType(lpBack), DTMEMORYTYPE_VIDEO_RT);
    ASSERT_TRUE(DDCreateSurface(&FixedSurfaces[SD_WINDOW], 640, 480, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(&FixedSurfaces[SD_WINDOW], 0, 0, 640, 480, 0xFF0000FF);
    DDFillRect(lpBack, 0, 0, 640, 480, 0xFF000000);
    m_font.DrawWindowF(lpBack, 10000, 10000, 0, 0, "%d", 42);
    DDEndSceneIfActive();
    // A 32 x 16 box at (304, 232) with a 1-pixel frame; the digits inside it.
    EXPECT_EQ(PixelAt(lpBack, 303, 231) & 0xFFFFFF, 0xFAFAFAu);
    EXPECT_EQ(PixelAt(lpBack, 336, 248) & 0xFFFFFF, 0xFAFAFAu);
    EXPECT_EQ(PixelAt(lpBack, 302, 231) & 0xFFFFFF, 0u);
    int nBright = 0;
    for (uint32_t dwPixel : PixelsIn(lpBack, 304, 232, 32, 16)) {
        if (Channel(dwPixel, 16) > 0x80)
            ++nBright;
        EXPECT_GT(Channel(dwPixel, 0), 0x80);  // the blue window under the digits
    }
    EXPECT_GT(nBright, 10);
}

TEST_F(FontDevice, FontSurvivesADeviceRestore)
{
    DDSimulateDeviceLoss();
    ASSERT_TRUE(DDRestoreDevice());
    DDFillRect(&m_target, 0, 0, 128, 64, DDGetKeyColor());
    m_font.Draw(&m_target, 0, 0, "漢");
    DDEndSceneIfActive();
    EXPECT_GT(Ink(&m_target, 0, 0, 16, 16), 20);
}

} // namespace

}  // namespace font_gui_test
