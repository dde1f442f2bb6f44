// Tests of the window classes' plain rules: message names, placement arithmetic, rectangles and the registry's lists.
#include "editor/ui/Wnd.h"
#include "editor/ui/WndList.h"

#include <gtest/gtest.h>

#include <string>

namespace wnd_rules_test {

namespace {

// Checks rules of the window classes that hold without a window on the screen: message names,
// placement arithmetic, layout sizes derived from a style, the registry's list and the copy of one
// drawing surface to another. The arithmetic is tested with plain values; the other tests build a
// WND_CLASS, call one step and read its public members. Sizes of frames, captions and scroll bars
// are read from GetSystemMetrics, because they differ between systems. Each test makes its own
// objects, so the tests may run in any order.
TEST(MessageName, StandardMessagesByNameOthersByNumber)
{
    EXPECT_STREQ(GetMessageName(0x0113), "WM_TIMER");
    EXPECT_STREQ(GetMessageName(WM_NULL), "WM_NULL");
    EXPECT_STREQ(GetMessageName(WM_KEYDOWN), "WM_KEYDOWN");
    EXPECT_STREQ(GetMessageName(WM_MOUSEMOVE), "WM_MOUSEMOVE");
    EXPECT_STREQ(GetMessageName(WM_USER), "WM_USER");
    EXPECT_STREQ(GetMessageName(WM_APP), "WM_APP");
    // A number without a standard name comes back as decimal text: WM_USER is 0x0400, so WM_USER +
    // 1 reads "1025".
    EXPECT_EQ(std::string(GetMessageName(WM_USER + 1)), "1025");
    EXPECT_EQ(std::string(GetMessageName(2024)), "2024");
}

// One axis of a placement: a window of nSize at nCoord has to fit between 0 and nEdge. szName
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct CLAMP_CASE
{
    const char* szName;
    int nCoord, nSize, nEdge, nExpected;
};

class ClampToEdge : public testing::TestWithParam<CLAMP_CASE>
{
};

TEST_P(ClampToEdge, KeepsTheWindowInsideTheWorkArea)
{
    const CLAMP_CASE& c = GetParam();
    // 1900 + 200 passes 1920, so the window moves back to 1920 - 200 = 1720. For 1030 in 1024 the
    // same subtraction gives -6, and the expected 0 shows that the lower bound wins.
    EXPECT_EQ(WND_CLASS::ClampToEdge(c.nCoord, c.nSize, c.nEdge), c.nExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampToEdge,
                         testing::Values(CLAMP_CASE{"PastRightEdge", 1900, 200, 1920, 1720},
                                         CLAMP_CASE{"Negative", -40, 100, 1080, 0},
                                         CLAMP_CASE{"Inside", 100, 200, 1920, 100},
                                         CLAMP_CASE{"TouchingEdge", 1720, 200, 1920, 1720},
                                         CLAMP_CASE{"OnePixelOver", 1721, 200, 1920, 1720},
                                         // Wider than the area: the caption's end stays on the screen.
                                         CLAMP_CASE{"LargerThanTheArea", 100, 1030, 1024, 0},
                                         CLAMP_CASE{"LargerAndNegative", -50, 1030, 1024, 0}),
                         [](const testing::TestParamInfo<CLAMP_CASE>& info) { return std::string(info.param.szName); });

// A work area that does not start at 0 (a task bar on the left or top):
// its own edges bound the window, on both axes.
TEST(ClampIntoArea, KeepsTheWindowInsideAnAreaWithItsOwnEdges)
{
    // Right and bottom are coordinates, not sizes: this area is 984 wide and 738 high.
    const RECT rcArea{40, 30, 1024, 768};
    struct CASE
    {
        RECT rcWindow;
        POINT ptExpected;
    } cases[] = {
        {{0, 0, 200, 100}, {40, 30}},          // over the task bars
        {{900, 700, 1100, 800}, {824, 668}},   // past the right and bottom edges
        {{100, 200, 300, 300}, {100, 200}},    // inside
        {{500, 10, 1600, 110}, {40, 30}},      // wider than the area
    };
    for (const CASE& c : cases) {
        // In the second case the window is 200 by 100, which gives 1024 - 200 = 824 and 768 - 100
        // = 668. The last one is 1100 wide, so x falls back to the left edge, while y is corrected
        // on its own from 10 to 30.
        const POINT pt = WND_CLASS::ClampIntoArea(c.rcWindow, rcArea);
        EXPECT_EQ(pt.x, c.ptExpected.x) << c.rcWindow.left;
        EXPECT_EQ(pt.y, c.ptExpected.y) << c.rcWindow.top;
    }
}

TEST(CentreOn, CentresTheClientOnTheAnchorsClient)
{
    RECT rcAnchor{10, 20, 10 + 660, 20 + 520};
    // Half the anchor's client size less half the own size, from the anchor's corner: 10 + 320 -
    // 100 = 230 and 20 + 240 - 50 = 210. Centring on the 660 by 520 rectangle instead would give
    // 240 and 230.
    POINT pt = WND_CLASS::CentreOn(rcAnchor, 640, 480, 200, 100);
    EXPECT_EQ(pt.x, 230);
    EXPECT_EQ(pt.y, 210);
    // Odd sizes: the halves are cut toward zero.
    pt = WND_CLASS::CentreOn(rcAnchor, 641, 481, 201, 101);
    EXPECT_EQ(pt.x, 10 + 320 - 100);
    EXPECT_EQ(pt.y, 20 + 240 - 50);
}

TEST(Rect, ContainsCountsTheEdgesAsInside)
{
    RECT rc;
    RectSet(rc, 10, 20, 30, 40);
    // Unlike PtInRect of Windows, which leaves out the right and bottom edges, x may run from 10
    // to 30 inclusive.
    EXPECT_TRUE(RectContains(rc, 10, 20));
    EXPECT_TRUE(RectContains(rc, 30, 40));
    EXPECT_FALSE(RectContains(rc, 9, 20));
    EXPECT_FALSE(RectContains(rc, 30, 41));
    RECT rcCopy;
    EXPECT_EQ(&RectCopy(rcCopy, rc), &rcCopy);
    EXPECT_EQ(rcCopy.right, 30);
    EXPECT_EQ(RectClear(rcCopy).bottom, 0);
    int32_t pair[2] = {5, 6};
    ClearPair(pair);
    EXPECT_EQ(pair[0] + pair[1], 0);
}

TEST(WndClass, ConstructionLeavesNoWindowAndNoSavedPosition)
{
    WND_CLASS anchor;
    WND_CLASS wnd(&anchor, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // -1000 on both axes marks that no position has been saved.
    EXPECT_EQ(wnd.m_nSavedX, -1000);
    EXPECT_EQ(wnd.m_nSavedY, -1000);
    EXPECT_EQ(wnd.m_lpAnchor, &anchor);
    EXPECT_EQ(wnd.m_bCentre, 1);
    EXPECT_EQ(wnd.m_bTrace, 0);
    EXPECT_TRUE(wnd.m_vAccel.empty());
    EXPECT_EQ(ReturnTrue(1, "x"), 1);
}

// Without a window the top-level layout still follows from the style.
TEST(WndClass, TopLevelLayoutComputesTheOuterSizeAtOnce)
{
    WND_CLASS wnd;
    wnd.SetLayout(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 1, 0, 0, 0, 0);
    // The sizing frame lies on both sides and counts twice; caption and menu bar count once, in
    // the height only.
    int nFrameX = GetSystemMetrics(SM_CXFRAME), nFrameY = GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(wnd.m_rcOuter.right, 640 + 2 * nFrameX);
    EXPECT_EQ(wnd.m_rcOuter.bottom,
              480 + 2 * nFrameY + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(wnd.m_nViewWidth, 640);
    EXPECT_EQ(wnd.m_nViewHeight, 480);

    MINMAXINFO mmi{};
    // Tracking sizes are outer sizes, so the frame is added to the client limits of 100 and 480.
    wnd.OnGetMinMaxInfo(&mmi);
    EXPECT_EQ(mmi.ptMinTrackSize.x, 100 + wnd.m_Frame.nHorz);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 480 + wnd.m_Frame.nVert);
}

TEST(WndClass, OwnScrollBarsNarrowTheView)
{
    WND_CLASS wnd;
    wnd.SetLayout(300, 200, 0, 0, 300, 200, WS_POPUP | WS_CAPTION, 0, 0, 0, 0, OWN_SCROLL_HORZ | OWN_SCROLL_VERT);
    // The bars take their space from the view, while the largest outer size grows by the same
    // amount, so the full 300 by 200 can become visible beside them.
    EXPECT_EQ(wnd.m_nViewWidth, 300 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(wnd.m_nViewHeight, 200 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(wnd.GetMaxTrackWidth(), 300 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(wnd.GetMaxTrackHeight(), 200 + GetSystemMetrics(SM_CYHSCROLL));
}

TEST(WndList, HoldsEachWindowOnceAndForgetsDeletedOnes)
{
    WND_LIST_CLASS list;
    WND_CLASS* lpWnd = new WND_CLASS;
    lpWnd->SetCreateParams(0, nullptr, &list);
    lpWnd->Register();
    // Two Register calls and a direct AddWindow still leave one entry.
    lpWnd->Register();
    list.AddWindow(lpWnd);
    EXPECT_EQ(list.GetWindowCount(), 1);
    EXPECT_EQ(lpWnd->m_lpRegistered, lpWnd);
    // Deleting the window takes it out of the list, so the list has to outlive its windows.
    delete lpWnd;
    EXPECT_EQ(list.GetWindowCount(), 0);
    EXPECT_EQ(list.RemoveWindow(lpWnd), 0);
}

TEST(WndClass, BlitViewCopiesTheBackSurfaceToTheViewOrigin)
{
    WND_CLASS wnd;
    // ASSERT ends the test here on failure, since the lines below draw into both surfaces and read
    // their rows.
    ASSERT_EQ(wnd.m_WndSurface.Create(10, 10, 24, 0), 1);
    ASSERT_EQ(wnd.m_BackSurface.Create(4, 3, 24, 0), 1);
    wnd.m_WndSurface.ClearRGB(0, 0, 0);
    wnd.m_BackSurface.ClearRGB(0x10, 0x20, 0x30);
    wnd.m_nViewX = 0;
    wnd.m_nViewY = 5;
    wnd.BlitView();
    // GDI may batch its calls; they must be finished before the pixel bytes are read directly.
    GdiFlush();
    const uint8_t* lpInside = wnd.m_WndSurface.GetRow(5);
    EXPECT_EQ(lpInside[0], 0x10);
    EXPECT_EQ(lpInside[1], 0x20);
    EXPECT_EQ(lpInside[2], 0x30);
    // With 4 by 3 pixels at (0, 5), columns 0 to 3 of rows 5 to 7 are covered. This is the last
    // column of the last row, at 3 bytes a pixel; the checks below look just outside the block.
    EXPECT_EQ(wnd.m_WndSurface.GetRow(7)[3 * 3], 0x10);
    EXPECT_EQ(wnd.m_WndSurface.GetRow(4)[0], 0);
    EXPECT_EQ(wnd.m_WndSurface.GetRow(8)[0], 0);
    EXPECT_EQ(wnd.m_WndSurface.GetRow(5)[4 * 3], 0);
}

// A window that sets no maximum keeps the system's tracking limit rather than its bare frame.
TEST(WndClass, NoMaximumLeavesTheSystemsTrackingLimit)
{
    WND_CLASS wnd;
    wnd.SetLayout(200, 100, 50, 40, 0, 0, WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 0, 0, 0, 0);
    MINMAXINFO mmi{};
    // Windows fills in its defaults before it sends WM_GETMINMAXINFO, so values set here must
    // survive the call, while the minimum is still written.
    mmi.ptMaxTrackSize = POINT{4000, 3000};
    wnd.OnGetMinMaxInfo(&mmi);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 4000);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 3000);
    EXPECT_EQ(mmi.ptMinTrackSize.x, 50 + wnd.m_Frame.nHorz);
}

// A table that is not in the resources is kept as an empty entry, which the filter passes over.
TEST(WndClass, MissingAcceleratorResourceAddsAnEmptyEntry)
{
    WND_CLASS wnd;
    wnd.SetCreateParams(0, nullptr, nullptr);
    wnd.AddAccelerators(nullptr, 65000);
    // ASSERT again, because the next line reads element 0.
    ASSERT_EQ(wnd.m_vAccel.size(), 1u);
    EXPECT_EQ(wnd.m_vAccel[0].hAccel, nullptr);
}

} // namespace

}  // namespace wnd_rules_test
