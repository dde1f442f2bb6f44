// Test support: the editor's picture table filled with sheets whose every pixel tells where it came from.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/Colour.h"
#include "foundation/DibSurface.h"
#include "model/EditorPictures.h"

namespace graphic_test {

// The colour of pixel (x, y) of a test sheet: red and green the low bytes of
// x and y, blue their high bits, so that any copied pixel names its source.
// Sheets of up to 1024 x 1024 never produce pure magenta, the test key.
inline COLORREF SourceColour(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

// The sheet pixel a colour made by SourceColour came from.
inline POINT SourceOf(COLORREF c)
{
    return POINT{GetRValue(c) | ((GetBValue(c) >> 4) << 8), GetGValue(c) | ((GetBValue(c) & 0x0F) << 8)};
}

// Reads pixel (x, y) of a 24- or 32-bit surface as RGB.
inline COLORREF PixelAt(const cDibSurface& surface, int x, int y)
{
    GdiFlush();
    const uint8_t* p = surface.GetRow(y) + x * (surface.GetBitCount() / 8);
    return RGB(p[2], p[1], p[0]);
}

inline void SetPixelAt(cDibSurface& surface, int x, int y, COLORREF rgb)
{
    uint8_t* p = surface.GetRow(y) + x * (surface.GetBitCount() / 8);
    p[0] = GetBValue(rgb);
    p[1] = GetGValue(rgb);
    p[2] = GetRValue(rgb);
}

// The mask a loaded picture gets: white (transparent) at the test key, black elsewhere.
inline void MaskKey(cDibSurface& sheet)
{
    GdiFlush();
    for (int y = 0; y < sheet.GetHeight(); ++y)
        for (int x = 0; x < sheet.GetWidth(); ++x) {
            const bool bKey = PixelAt(sheet, x, y) == RGB(0xFF, 0x00, 0xFF);
            uint8_t* m = sheet.GetMaskRow(y) + x * 3;
            m[0] = m[1] = m[2] = bKey ? 0xFF : 0x00;
            if (bKey)
                SetPixelAt(sheet, x, y, RGB(0, 0, 0));
        }
}

// A 24-bit sheet of source colours; with a mask built from the key colour.
inline void MakeSheet(cDibSurface& sheet, int nWidth, int nHeight, int bMask = 0)
{
    ASSERT_EQ(sheet.Create(nWidth, nHeight, 24, bMask), 1);
    GdiFlush();
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            SetPixelAt(sheet, x, y, SourceColour(x, y));
    if (bMask)
        MaskKey(sheet);
}

inline void FillSurface(cDibSurface& surface, COLORREF rgb)
{
    surface.Clear(rgb);
    GdiFlush();
}

// True when every pixel of the surface still has the colour.
inline bool IsAll(const cDibSurface& surface, COLORREF rgb)
{
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            if (PixelAt(surface, x, y) != rgb)
                return false;
    return true;
}

constexpr COLORREF TEST_KEY = RGB(0xFF, 0x00, 0xFF);

// The table as a small project would leave it: Character1 whole, Character2
// only five rows high, Character3 to 8 missing; Effect1 and Effect2 whole;
// the map chips' upper half only; a whole event picture; the work surfaces
// created and the sheets composed. The key is magenta. Everything is
// released again afterwards.
class GraphicTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseAll();
        SetImageKeyColor(0xFF, 0x00, 0xFF);
        for (int i = EPIC_WORK_CHARACTERS; i < EDITOR_PICTURE_COUNT; ++i)
            ASSERT_EQ(EditorPicture[i].LoadImage(EditorPictureInfo[i]), 1) << i;
        MakeSheet(EditorPicture[EPIC_CHARACTER1], 480, 960);
        MakeSheet(EditorPicture[EPIC_CHARACTER1 + 1], 480, 5 * 48);
        MakeSheet(EditorPicture[EPIC_EFFECT1], 512, 1024);
        MakeSheet(EditorPicture[EPIC_EFFECT1 + 1], 512, 1024);
        MakeSheet(EditorPicture[EPIC_MAPCHIP], 256, 512);
        MakeSheet(EditorPicture[EPIC_EVENT], 1024, 1024, 1);
        MakeSheet(EditorPicture[EPIC_SYMBOL], 64, 48);        // symbols 0 to 11, four to a row
        MakeSheet(EditorPicture[EPIC_WORLDMAPCHIP], 256, 64);  // world chips 0 to 15
        ComposeEditorPictures();
    }
    void TearDown() override
    {
        ReleaseAll();
        SetImageKeyColor(0, 0, 0);
    }
    static void ReleaseAll()
    {
        for (cDibSurface& surface : EditorPicture)
            surface.Release();
    }
};

}  // namespace graphic_test
