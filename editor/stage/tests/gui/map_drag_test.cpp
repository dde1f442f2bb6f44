// Window tests of the drags on the two map views (the stage editor's and the world map's) by real input: every kind of drag leaves the mouse free, so that the next click on the chip palette chooses its chip and changes no cell; and the pick frame as the view shows it while the right button is held.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/stage/tests/gui/WorldMapFixture.h"
#include "test_support/ClientPixels.h"
#include "test_support/MouseInput.h"
#include "test_support/Progress.h"

namespace map_drag_test {

using namespace stage_gui_test;

namespace {

constexpr COLORREF PICK_COLOUR = RGB(255, 0, 128);

// One drag in a map view: pressed on cell (2, 2), moved to (3, 3), and let
// go there or below the window.
struct DRAG_CASE
{
    const char* szName;
    DWORD dwDown;
    DWORD dwUp;
    bool bReleaseOutside;
};
void PrintTo(const DRAG_CASE& c, std::ostream* os) { *os << c.szName; }

const DRAG_CASE kDragCases[] = {
    {"LeftDragReleasedInside", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, false},
    {"LeftDragReleasedOutside", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, true},
    {"RightPickReleasedInside", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, false},
    {"RightPickReleasedOutside", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, true},
};

std::string CaseName(const ::testing::TestParamInfo<DRAG_CASE>& info)
{
    return info.param.szName;
}

// The pick-coloured pixels of one row or one column of a view's pixels:
// their first and last position (-1, -1 when there are none).
std::pair<int, int> PickExtent(const std::vector<COLORREF>& vPixels, int nWidth, int nHeight, bool bRow, int nAt)
{
    std::pair<int, int> extent{-1, -1};
    const int nCount = bRow ? nWidth : nHeight;
    for (int i = 0; i < nCount; ++i) {
        const COLORREF c = bRow ? vPixels[static_cast<size_t>(nAt * nWidth + i)]
                                : vPixels[static_cast<size_t>(i * nWidth + nAt)];
        if (c != PICK_COLOUR)
            continue;
        if (extent.first < 0)
            extent.first = i;
        extent.second = i;
    }
    return extent;
}

// The walk shared by both views: the map window with its view and its chip
// palette, the layer of chips it edits and the palette's choice.
template <class BASE>
class MapRoadTest : public BASE
{
protected:
    virtual DLG_CLASS* Map() const = 0;
    virtual const DLG_CLASS* Palette() const = 0;
    virtual int32_t& Chip(int x, int y) const = 0;
    virtual SIZE MapSize() const = 0;
    virtual int32_t Chosen() const = 0;
    virtual SIZE Block() const = 0;

    std::vector<int32_t> Cells() const
    {
        std::vector<int32_t> v;
        const SIZE size = MapSize();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                v.push_back(Chip(x, y));
        return v;
    }
    // Input by real events, each handled by the map window's thread before
    // the next step.
    void PointerTo(POINT ptClient) const
    {
        ClientToScreen(Map()->m_hWnd, &ptClient);
        SendPointerTo(ptClient);
        ASSERT_TRUE(WaitInputHandled(Map()->m_hWnd));
    }
    void PointerToCell(int x, int y) const
    {
        PointerTo(POINT{Map()->m_nViewX + x * MAP_CELL + MAP_CELL / 2, Map()->m_nViewY + y * MAP_CELL + MAP_CELL / 2});
    }
    // Below the window, in the column of cell 3.
    void PointerBelowTheWindow() const
    {
        RECT rc{};
        GetWindowRect(Map()->m_hWnd, &rc);
        POINT pt{rc.left, rc.bottom + 20};
        ASSERT_LT(pt.y, GetSystemMetrics(SM_CYSCREEN));
        ScreenToClient(Map()->m_hWnd, &pt);
        PointerTo(POINT{Map()->m_nViewX + 3 * MAP_CELL + MAP_CELL / 2, pt.y});
    }
    void Button(DWORD dwFlag) const
    {
        SendMouseButton(dwFlag);
        ASSERT_TRUE(WaitInputHandled(Map()->m_hWnd));
    }
    void ChooseFromPalette(int nChip) const
    {
        POINT pt{Palette()->m_nViewX + (nChip % 8) * MAP_CELL + MAP_CELL / 2,
                 Palette()->m_nViewY + (nChip / 8) * MAP_CELL + MAP_CELL / 2};
        ClientToScreen(Palette()->m_hWnd, &pt);
        ASSERT_TRUE(ClickAt(pt));
    }

    // The drag, then a click on the palette: the click chooses the chip and
    // leaves every cell as the drag left it.
    void DragThenChooseFromThePalette(const DRAG_CASE& c)
    {
        Chip(2, 2) = 1, Chip(3, 2) = 2, Chip(2, 3) = 3, Chip(3, 3) = 4;
        ChooseFromPalette(5);
        ASSERT_EQ(Chosen(), 5);

        PointerToCell(2, 2);
        Button(c.dwDown);
        PointerToCell(3, 2);
        PointerToCell(3, 3);
        if (c.bReleaseOutside)
            PointerBelowTheWindow();
        Button(c.dwUp);
        if (c.dwDown == MOUSEEVENTF_LEFTDOWN) {
            EXPECT_EQ(Chip(2, 2), 5);
            EXPECT_EQ(Chip(3, 3), 5);
        } else {
            EXPECT_EQ(Chosen(), -1);
            EXPECT_EQ(Block().cx, 2);
            EXPECT_GE(Block().cy, 2);
        }
        EXPECT_EQ(GetCapture(), nullptr) << "the drag left the mouse captured";

        const std::vector<int32_t> vAfterDrag = Cells();
        ChooseFromPalette(7);
        EXPECT_EQ(Chosen(), 7) << "the palette's click chose no chip";
        EXPECT_EQ(Block().cx, 1);
        EXPECT_EQ(Block().cy, 1);
        EXPECT_TRUE(Cells() == vAfterDrag) << "the palette's click changed the map";
    }

    // While the right button is held from cell (2, 2) to (4, 3), the view
    // shows the pick frame around those cells, corners included: from
    // x 64 to 160 and y 64 to 128 (a two-pixel pen: one pixel either way).
    void ExpectPickFrameWhileHeld()
    {
        PointerToCell(2, 2);
        Button(MOUSEEVENTF_RIGHTDOWN);
        PointerToCell(3, 3);
        PointerToCell(4, 3);
        int w = 0;
        int h = 0;
        const std::vector<COLORREF> vShown = ClientPixels(Map()->m_ViewPicture.m_hWnd, w, h);
        Button(MOUSEEVENTF_RIGHTUP);
        ASSERT_GT(w, 5 * MAP_CELL);
        ASSERT_GT(h, 4 * MAP_CELL);
        // A row and a column through the frame's inside, off the grid's lines.
        const auto across = PickExtent(vShown, w, h, true, 100);
        const auto down = PickExtent(vShown, w, h, false, 120);
        EXPECT_NEAR(across.first, 64, 1) << "left edge";
        EXPECT_NEAR(across.second, 160, 1) << "right edge";
        EXPECT_NEAR(down.first, 64, 1) << "top edge";
        EXPECT_NEAR(down.second, 128, 1) << "bottom edge";
        EXPECT_EQ(Block().cx, 3);
        EXPECT_EQ(Block().cy, 2);
    }
};

// The stage editor's view with its chip palette.
class StageViewTest : public MapRoadTest<MainDialogFixture>
{
protected:
    DLG_CLASS* Map() const override { return Main(); }
    const DLG_CLASS* Palette() const override { return lpDlgChip; }
    int32_t& Chip(int x, int y) const override { return Stage.Chip(x, y); }
    SIZE MapSize() const override { return SIZE{Stage.m_nWidth, Stage.m_nHeight}; }
    int32_t Chosen() const override { return StageEditState.m_nPltNum; }
    SIZE Block() const override { return SIZE{StageEditState.m_nSelWidth, StageEditState.m_nSelHeight}; }
};

// The world map's view with its chip palette.
class WorldViewTest : public MapRoadTest<WorldMapWindowTest>
{
protected:
    DLG_CLASS* Map() const override { return World(); }
    const DLG_CLASS* Palette() const override { return lpDlgWorldChip; }
    int32_t& Chip(int x, int y) const override { return WorldMap.Chip(x, y); }
    SIZE MapSize() const override { return SIZE{WorldMap.m_nWidth, WorldMap.m_nHeight}; }
    int32_t Chosen() const override { return WorldMapEditState.m_nPltNum; }
    SIZE Block() const override { return SIZE{WorldMapEditState.m_nBlockWidth, WorldMapEditState.m_nBlockHeight}; }
};

class StageViewDragTest : public StageViewTest, public ::testing::WithParamInterface<DRAG_CASE>
{
};

class WorldViewDragTest : public WorldViewTest, public ::testing::WithParamInterface<DRAG_CASE>
{
};

TEST_P(StageViewDragTest, LeavesTheMouseFreeForThePalettesNextClick)
{
    DragThenChooseFromThePalette(GetParam());
}

TEST_P(WorldViewDragTest, LeavesTheMouseFreeForThePalettesNextClick)
{
    DragThenChooseFromThePalette(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Drags, StageViewDragTest, ::testing::ValuesIn(kDragCases), &CaseName);
INSTANTIATE_TEST_SUITE_P(Drags, WorldViewDragTest, ::testing::ValuesIn(kDragCases), &CaseName);

TEST_F(StageViewTest, ThePickFrameSpansTheCellsFromThePressToThePointer)
{
    ExpectPickFrameWhileHeld();
}

TEST_F(WorldViewTest, ThePickFrameSpansTheCellsFromThePressToThePointer)
{
    ExpectPickFrameWhileHeld();
}

}  // namespace

}  // namespace map_drag_test
