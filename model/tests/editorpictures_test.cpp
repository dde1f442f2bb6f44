// Tests of the editor's picture table and the composition of its work sheets.
#include "model/EditorPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace editorpictures_test {

namespace {

struct COLOUR
{
    // The order of the bytes in a 24-bit DIB pixel, so RED has its 255 in the third place.
    uint8_t b, g, r;
    bool operator==(const COLOUR&) const = default;
};

// The casts make the stream print numbers; a uint8_t would come out as a character.
void PrintTo(const COLOUR& c, std::ostream* os) { *os << "(b " << int(c.b) << ", g " << int(c.g) << ", r " << int(c.r) << ")"; }

const COLOUR BLACK{0, 0, 0};
const COLOUR RED{0, 0, 255};
const COLOUR GREEN{0, 255, 0};
const COLOUR BLUE{255, 0, 0};
const COLOUR WHITE{255, 255, 255};

COLOUR At(const cDibSurface& s, int x, int y)
{
    // GDI may still hold batched drawing calls, so it is flushed before the bitmap's memory is
    // read directly.
    GdiFlush();
    const uint8_t* p = s.GetRow(y) + x * 3;
    return COLOUR{p[0], p[1], p[2]};
}

void Paint(uint8_t* lpRow, int x, COLOUR c)
{
    lpRow[x * 3] = c.b;
    lpRow[x * 3 + 1] = c.g;
    lpRow[x * 3 + 2] = c.r;
}

// A 24-bit picture whose top half is one colour and bottom half another.
void MakeHalves(cDibSurface& s, int nWidth, int nHalfHeight, COLOUR top, COLOUR bottom)
{
    // ASSERT_EQ returns only from this helper; the calling test goes on. It also forces the helper
    // to return void.
    ASSERT_EQ(s.Create(nWidth, 2 * nHalfHeight, 24, 0), 1);
    GdiFlush();
    for (int y = 0; y < 2 * nHalfHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            Paint(s.GetRow(y), x, y < nHalfHeight ? top : bottom);
}

class EditorPicturesTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The pictures and their descriptions are global; both are restored, because one test
        // fills the surfaces and another changes a name.
        for (cDibSurface& s : EditorPicture)
            s.Destroy();
        ResetEditorPictureInfo();
    }
};

TEST_F(EditorPicturesTest, TableHoldsTheThirtyEightPicturesInLoadingOrder)
{
    // The slots add up as 2 + 8 + 8 + 5 + 8 + 1 + 6 = 38: the characters take 2 to 9, their colour
    // sheets 10 to 17, the effects 23 to 30, and the six work sheets 32 to 37.
    std::vector<std::string> names = {"image\\MapChip.*", "image\\MapChara.*"};
    for (int k = 1; k <= 8; ++k)
        names.push_back("image\\Character" + std::to_string(k) + ".*");
    for (int k = 1; k <= 8; ++k)
        names.push_back("image\\Character" + std::to_string(k) + "_color.*");
    for (const char* sz : {"image\\Event.*", "image\\WorldBack.*", "image\\WorldMapChip.*", "image\\WorldEvent.*", "image\\Symbol.*"})
        names.push_back(sz);
    for (int k = 1; k <= 8; ++k)
        names.push_back("image\\Effect" + std::to_string(k) + ".*");
    names.push_back("image\\Accessory.*");
    const int aEmpty[6][2] = {{768, 480}, {1024, 512}, {512, 512}, {2048, 512}, {960, 48}, {1024, 64}};
    for (int i = 0; i < 6; ++i)
        names.push_back("E");
    // Fatal, because the loop below indexes names with the table's count.
    ASSERT_EQ(names.size(), size_t(EDITOR_PICTURE_COUNT));

    for (int i = 0; i < EDITOR_PICTURE_COUNT; ++i) {
        const DIB_SURFACE_INFO& info = EditorPictureInfo[i];
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(std::string(info.szName), names[i]);
        EXPECT_EQ(info.nBitCount, 24);
        EXPECT_EQ(info.nTileWidth, 0);
        EXPECT_EQ(info.nTileHeight, 0);
        bool bMask = i == 1 || i == 18 || i == 21 || i == 22 || i == 31 || i >= 32;
        EXPECT_EQ(info.bMask, bMask ? 1 : 0);
        // Slots 3 to 17, that is Character2 to Character8 and the eight colour sheets; Character1
        // in slot 2 is required.
        bool bOptional = (i >= 3 && i <= 9) || (i >= 10 && i <= 17);
        EXPECT_EQ(info.bOptional, bOptional ? 1 : 0);
        int nWidth = i >= 32 ? aEmpty[i - 32][0] : 0;
        int nHeight = i >= 32 ? aEmpty[i - 32][1] : 0;
        EXPECT_EQ(info.nWidth, nWidth);
        EXPECT_EQ(info.nHeight, nHeight);
    }
    EXPECT_EQ(EPIC_WORLDBACK, 19);
    EXPECT_EQ(EPIC_ACCESSORY, 31);
}

TEST_F(EditorPicturesTest, ResetRestoresAChangedName)
{
    std::strcpy(EditorPictureInfo[EPIC_WORLDBACK].szName, "image\\back\\Sky.png");
    ResetEditorPictureInfo();
    EXPECT_STREQ(EditorPictureInfo[EPIC_WORLDBACK].szName, "image\\WorldBack.*");
}

TEST_F(EditorPicturesTest, WorkSheetsPlaceTheStackedHalvesSideBySide)
{
    // The work sheets have no image file; LoadImage creates them in the size given by the table,
    // and they must exist before the composition draws on them.
    for (int i = EPIC_WORK_CHARACTERS; i < EDITOR_PICTURE_COUNT; ++i)
        ASSERT_EQ(EditorPicture[i].LoadImage(EditorPictureInfo[i]), 1) << i;
    // Character k has its top half at x = (k - 1) * 96 and its bottom half 48 further right.
    // Character3 thus appears at 192 and 240.
    MakeHalves(EditorPicture[EPIC_CHARACTER1], 48, 480, RED, BLUE);
    MakeHalves(EditorPicture[EPIC_CHARACTER1 + 2], 48, 480, GREEN, WHITE);  // Character3; Character2 missing
    MakeHalves(EditorPicture[EPIC_EFFECT1 + 7], 64, 512, BLUE, RED);        // Effect8
    MakeHalves(EditorPicture[EPIC_MAPCHIP], 256, 512, GREEN, RED);

    // Event: columns of 32-pixel cells; one transparent pixel through the mask.
    cDibSurface& event = EditorPicture[EPIC_EVENT];
    ASSERT_EQ(event.Create(1024, 1024, 24, 1), 1);
    GdiFlush();
    for (int y = 0; y < 1024; ++y) {
        // A mask value of 0 means opaque; white at (70, 3) below makes that one pixel transparent.
        std::memset(event.GetMaskRow(y), 0, 1024 * 3);
        for (int x = 0; x < 1024; ++x)
            Paint(event.GetRow(y), x, y < 512 ? RED : GREEN);
    }
    Paint(event.GetRow(3), 64 + 6, BLACK);
    Paint(event.GetMaskRow(3), 64 + 6, WHITE);

    ComposeEditorPictures();

    const cDibSurface& chars = EditorPicture[EPIC_WORK_CHARACTERS];
    EXPECT_EQ(At(chars, 0, 0), RED);
    EXPECT_EQ(At(chars, 47, 479), RED);
    EXPECT_EQ(At(chars, 48, 0), BLUE);
    EXPECT_EQ(At(chars, 95, 479), BLUE);
    EXPECT_EQ(At(chars, 96, 0), BLACK);  // Character2 was never loaded
    EXPECT_EQ(At(chars, 192, 10), GREEN);
    EXPECT_EQ(At(chars, 240, 10), WHITE);
    EXPECT_EQ(At(chars, 767, 479), BLACK);

    const cDibSurface& effects = EditorPicture[EPIC_WORK_EFFECTS];
    EXPECT_EQ(At(effects, 0, 0), BLACK);
    // Effect8 starts at 7 * 128 = 896, its bottom half at 960, which fills the sheet to 1023.
    EXPECT_EQ(At(effects, 896, 0), BLUE);
    EXPECT_EQ(At(effects, 959, 511), BLUE);
    EXPECT_EQ(At(effects, 960, 0), RED);
    EXPECT_EQ(At(effects, 1023, 511), RED);

    const cDibSurface& chips = EditorPicture[EPIC_WORK_MAPCHIPS];
    EXPECT_EQ(At(chips, 0, 0), GREEN);
    EXPECT_EQ(At(chips, 255, 511), GREEN);
    EXPECT_EQ(At(chips, 256, 0), RED);
    EXPECT_EQ(At(chips, 511, 511), RED);

    const cDibSurface& events = EditorPicture[EPIC_WORK_EVENTS];
    // Cells of 32 pixels stand 64 apart: column c has its top half at 64 * c and its bottom half
    // at 64 * c + 32. The sheet is wider, but sixteen columns end at 1024.
    EXPECT_EQ(At(events, 64 + 5, 3), RED);
    EXPECT_EQ(At(events, 64 + 6, 3), BLACK);   // transparent over the cleared sheet
    EXPECT_EQ(At(events, 64 + 32 + 5, 3), GREEN);
    EXPECT_EQ(At(events, 960 + 31, 511), RED);
    EXPECT_EQ(At(events, 960 + 32, 0), GREEN);
    EXPECT_EQ(At(events, 960 + 63, 511), GREEN);
    EXPECT_EQ(At(events, 1024, 0), BLACK);     // nothing past the sixteen columns

    // The strips are left as created.
    EXPECT_EQ(At(EditorPicture[EPIC_WORK_STRIP48], 0, 0), WHITE);
}

} // namespace

}  // namespace editorpictures_test
