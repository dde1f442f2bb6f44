// Text drawn by the Direct3D font: glyph ink in its cells, symbols from the sheet, and the system-memory path.
#include <cstdio>
#include <vector>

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

// The coverage GDI gives the character's glyph in the face at the height:
// 0 (none) to 64 (full) per pixel, the largest value found.
int GdiFullestCoverage(const char* szFace, int nHeight, wchar_t wc)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", szFace);
    HFONT hFont = CreateFontIndirectA(&lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm = {};
    const DWORD dwSize = GetGlyphOutlineW(hdc, wc, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    std::vector<BYTE> vBits(dwSize != GDI_ERROR && dwSize > 0 ? dwSize : 1);
    int nFullest = 0;
    if (dwSize != GDI_ERROR && dwSize > 0 &&
        GetGlyphOutlineW(hdc, wc, GGO_GRAY8_BITMAP, &gm, dwSize, vBits.data(), &identity) != GDI_ERROR) {
        for (BYTE b : vBits)
            nFullest = std::max<int>(nFullest, b);
    }
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
    DeleteDC(hdc);
    return nFullest;
}

struct THIN_STROKE_CASE
{
    const char* szName;   // for the failure message (the others are Shift-JIS)
    const char* szFace;
    int nHeight;
    const char* szChar;
    wchar_t wc;
};

// Characters made of one stroke a pixel thick: the long-vowel mark (its
// second byte is '['), the kanji one and the full-width minus.
const THIN_STROKE_CASE kThinStrokes[] = {
    {"long vowel, gothic 16", "ＭＳ ゴシック", 16, "ー", 0x30FC},
    {"long vowel, proportional gothic 16", "ＭＳ Ｐゴシック", 16, "ー", 0x30FC},
    {"long vowel, proportional gothic 10", "ＭＳ Ｐゴシック", 10, "ー", 0x30FC},
    {"kanji one, gothic 16", "ＭＳ ゴシック", 16, "一", 0x4E00},
    {"full-width minus, gothic 16", "ＭＳ ゴシック", 16, "－", 0xFF0D},
};

TEST_F(FontDevice, OnePixelStrokeKeepsTheTextColour)
{
    for (const THIN_STROKE_CASE& c : kThinStrokes) {
        SCOPED_TRACE(c.szName);
        // The face covers some pixel of the stroke in full...
        ASSERT_EQ(GdiFullestCoverage(c.szFace, c.nHeight, c.wc), 64);
        Font font;
        font.Create(c.szFace, 0, c.nHeight, c.nHeight, c.nHeight, 0xFFFAFAFA, &FixedSurfaces[SD_WINDOW], 1,
                    0xFFFAFAFA, &m_sheet);
        ASSERT_NE(font.m_lpDevice, nullptr);
        DDFillRect(&m_target, 0, 0, 128, 64, DDGetKeyColor());
        font.Draw(&m_target, 16, 16, c.szChar);
        DDEndSceneIfActive();
        // ...so that pixel is drawn in the text colour, not spread thin over its neighbours.
        int nPeak = 0;
        EXPECT_GT(Ink(&m_target, 16, 16, c.nHeight, c.nHeight, &nPeak), 4);
        EXPECT_GE(nPeak, 0xF0);
        EXPECT_EQ(Ink(&m_target, 0, 0, 128, 16), 0);
        EXPECT_EQ(Ink(&m_target, 16 + c.nHeight + 1, 0, 128 - 17 - c.nHeight, 64), 0);
        font.Release();
    }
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
