// Window tests of the two chip palettes' pictures: every cell, also after scrolling, shows the picture of the chip that a click on it chooses, read from the palette's own pixels over a sheet whose every pixel names its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/stage/CellDraw.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "editor/stage/tests/gui/UserActions.h"
#include "editor/stage/tests/gui/WorldMapFixture.h"
#include "model/EditorPictures.h"
#include "test_support/ClientPixels.h"
#include "test_support/ImageBytes.h"
#include "test_support/MouseInput.h"

namespace chip_palette_pictures_test {

using namespace stage_gui_test;

namespace {

// A whole sheet: 8 pictures to a row, 32 rows.
constexpr int SHEET_WIDTH = 256;
constexpr int SHEET_HEIGHT = 1024;
constexpr int SHEET_PICTURES = 256;
// 253 chips: 32 rows, the last of them holding five.
constexpr int CHIPS = 253;
constexpr int SCROLL_TO_END = -1;
constexpr int VIEW_ROWS = 8;
// The chosen chip's frame (a two-pixel pen on the cell's edge) is left out.
constexpr int INSET = 3;

// The picture of chip n: another than its own number and than its
// neighbours' pictures, so that a cell drawn with the wrong one shows.
int PictureOf(int n)
{
    return (n * 37 + 11) % SHEET_PICTURES;
}

// A shown colour as the place on the sheet it came from.
std::string Described(COLORREF c)
{
    if (c == RGB(0, 0, 0))
        return "black";
    const POINT src = graphic_test::SourceOf(c);
    return "sheet pixel (" + std::to_string(src.x) + ", " + std::to_string(src.y) + ") of picture " +
           std::to_string(src.x / MAPCHIP_CELL + src.y / MAPCHIP_CELL * MAPCHIP_PER_ROW);
}

// A cell to click: the palette scrolled down by nScroll rows (or to its end)
// and the chip whose cell is then clicked.
struct CELL_CASE
{
    const char* szName;
    int nScroll;
    int nChip;
};
void PrintTo(const CELL_CASE& c, std::ostream* os) { *os << c.szName; }

const CELL_CASE kCells[] = {
    {"FirstChip", 0, 0},
    {"SecondColumn", 0, 1},
    {"SecondRow", 0, 8},
    {"LastColumnOfTheThirdRow", 0, 23},
    {"ScrolledThreeRowsTopRow", 3, 29},
    {"ScrolledThreeRowsSecondRow", 3, 34},
    {"ScrolledToTheEndLastChip", SCROLL_TO_END, CHIPS - 1},
    // Past the last chip: the click chooses a number beyond the table, and the cell shows nothing.
    {"ScrolledToTheEndCellAfterTheLastChip", SCROLL_TO_END, CHIPS},
};

std::string CaseName(const ::testing::TestParamInfo<CELL_CASE>& info)
{
    return info.param.szName;
}

// What both palettes share: a sheet file of position colours, loaded as the
// project load loads it, chips that name pictures by PictureOf, and the cell
// of a case clicked and read back.
template <class BASE>
class PalettePictureTest : public BASE, public ::testing::WithParamInterface<CELL_CASE>
{
protected:
    virtual DLG_CHIPGRID* Palette() const = 0;
    virtual int Chosen() const = 0;
    virtual EDITOR_PICTURE Sheet() const = 0;
    // CHIPS chips, chip n with picture PictureOf(n).
    virtual void MakeChips() const = 0;

    void SetUp() override
    {
        BASE::SetUp();
        if (this->HasFatalFailure())
            return;
        ASSERT_TRUE(CreateDirectoryA(this->m_Folder.File("image").c_str(), nullptr));
        const std::string strFile = EditorPictureInfo[Sheet()].szName;
        ASSERT_TRUE(WriteBmp24(this->m_Folder.File(strFile.substr(0, strFile.size() - 1) + "bmp"), SHEET_WIDTH,
                               SHEET_HEIGHT, [](int x, int y) {
                                   const COLORREF c = graphic_test::SourceColour(x, y);
                                   return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) |
                                          GetBValue(c);
                               }));
        ASSERT_EQ(EditorPicture[Sheet()].LoadImage(EditorPictureInfo[Sheet()]), 1);
        MakeChips();
        ASSERT_NE(Palette(), nullptr);
        Palette()->UpdateScrollRange();
        // Eight rows tall, as an author may size it: the chips go on below.
        Palette()->ResizeClient(CHIP_PALETTE_WIDTH, VIEW_ROWS * MAP_CELL);
        ASSERT_EQ(Palette()->m_nViewHeight, VIEW_ROWS * MAP_CELL);
        Palette()->OnPaint();
    }
    void TearDown() override
    {
        EditorPicture[Sheet()].Release();
        BASE::TearDown();
    }

    void Scroll(int nScroll) const
    {
        HWND hBar = Palette()->m_VScroll.m_hWnd;
        if (nScroll == SCROLL_TO_END) {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            GetScrollInfo(hBar, SB_CTL, &si);
            ASSERT_EQ(ScrollBarToEnd(hBar, true), si.nMax - static_cast<int>(si.nPage) + 1);
        } else if (nScroll > 0) {
            ASSERT_TRUE(ScrollPaletteDown(Palette(), nScroll));
        }
    }

    // The case's cell clicked: the click chooses the chip, and the cell shows
    // that chip's picture pixel for pixel (nothing past the last chip).
    void ClickAndLook(const CELL_CASE& c)
    {
        Scroll(c.nScroll);
        if (this->HasFatalFailure())
            return;
        const int nTopRow = GetScrollPos(Palette()->m_VScroll.m_hWnd, SB_CTL);
        const int nColumn = c.nChip % CHIP_PALETTE_COLUMNS;
        const int nRow = c.nChip / CHIP_PALETTE_COLUMNS - nTopRow;
        ASSERT_GE(nRow, 0);
        ASSERT_LE((nRow + 1) * MAP_CELL, Palette()->m_nViewHeight) << "the cell is not in the view";
        POINT pt{Palette()->m_nViewX + nColumn * MAP_CELL + MAP_CELL / 2,
                 Palette()->m_nViewY + nRow * MAP_CELL + MAP_CELL / 2};
        ClientToScreen(Palette()->m_hWnd, &pt);
        ASSERT_TRUE(ClickAt(pt));
        EXPECT_EQ(Chosen(), c.nChip) << "the click chose another chip";

        int nWidth = 0;
        int nHeight = 0;
        const std::vector<COLORREF> vShown = ClientPixels(Palette()->m_ViewPicture.m_hWnd, nWidth, nHeight);
        ASSERT_GE(nHeight, (nRow + 1) * MAP_CELL);
        const bool bChip = c.nChip < CHIPS;
        const int nPicture = bChip ? PictureOf(c.nChip) : 0;
        int nWrong = 0;
        for (int dy = INSET; dy < MAP_CELL - INSET; ++dy) {
            for (int dx = INSET; dx < MAP_CELL - INSET; ++dx) {
                const int x = nColumn * MAP_CELL + dx;
                const int y = nRow * MAP_CELL + dy;
                const COLORREF shown = vShown[static_cast<size_t>(y * nWidth + x)];
                const COLORREF expected =
                    bChip ? graphic_test::SourceColour((nPicture % MAPCHIP_PER_ROW) * MAPCHIP_CELL + dx,
                                                       (nPicture / MAPCHIP_PER_ROW) * MAPCHIP_CELL + dy)
                          : RGB(0, 0, 0);
                if (shown == expected)
                    continue;
                if (nWrong++ == 0)
                    ADD_FAILURE() << "chip " << c.nChip << ": pixel (" << dx << ", " << dy << ") of its cell shows "
                                  << Described(shown) << ", expected " << Described(expected);
            }
        }
        EXPECT_EQ(nWrong, 0) << "pixels of the cell that are not the chosen chip's picture";
    }
};

class MapChipPaletteTest : public PalettePictureTest<MainDialogFixture>
{
protected:
    DLG_CHIPGRID* Palette() const override { return lpDlgChip; }
    int Chosen() const override { return StageEditState.m_nPltNum; }
    EDITOR_PICTURE Sheet() const override { return EPIC_MAPCHIP; }
    void MakeChips() const override
    {
        LandTable.assign(CHIPS, cLand());
        for (int n = 0; n < CHIPS; ++n)
            LandTable[n].m_nGraphic = PictureOf(n);
    }
};

class WorldChipPaletteTest : public PalettePictureTest<WorldMapWindowTest>
{
protected:
    DLG_CHIPGRID* Palette() const override { return lpDlgWorldChip; }
    int Chosen() const override { return WorldMapEditState.m_nPltNum; }
    EDITOR_PICTURE Sheet() const override { return EPIC_WORLDMAPCHIP; }
    void MakeChips() const override
    {
        WorldMap.m_vecWorldChip.assign(CHIPS, cWorldChip());
        for (int n = 0; n < CHIPS; ++n)
            WorldMap.m_vecWorldChip[n].m_nGraphic = PictureOf(n);
    }
};

TEST_P(MapChipPaletteTest, ACellShowsThePictureOfTheChipAClickOnItChooses)
{
    ClickAndLook(GetParam());
}

TEST_P(WorldChipPaletteTest, ACellShowsThePictureOfTheChipAClickOnItChooses)
{
    ClickAndLook(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cells, MapChipPaletteTest, ::testing::ValuesIn(kCells), &CaseName);
INSTANTIATE_TEST_SUITE_P(Cells, WorldChipPaletteTest, ::testing::ValuesIn(kCells), &CaseName);

}  // namespace

}  // namespace chip_palette_pictures_test
