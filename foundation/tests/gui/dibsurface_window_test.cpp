// Tests of an image surface that draws straight into a window's device context.
#include "foundation/DibSurface.h"

#include <gtest/gtest.h>

namespace dibsurface_window_test {

namespace {

TEST(DibSurfaceWindow, WindowDcSurfaceTakesTheClientSizeAndGivesTheDcBack)
{
    HWND hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 20, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    cDibSurface win, src;
    ASSERT_EQ(win.AttachWindowDC(hWnd), 1);
    EXPECT_EQ(win.GetWidth(), 20);
    EXPECT_EQ(win.GetHeight(), 10);
    EXPECT_NE(win.GetHDC(), nullptr);
    EXPECT_EQ(win.GetRow(0), nullptr);
    ASSERT_EQ(src.Create(20, 10, 32, 0), 1);
    EXPECT_EQ(win.Blt(0, 0, 20, 10, &src, 0, 0, 0), 1);
    // Attaching again gives the first DC back before taking a new one.
    ASSERT_EQ(win.AttachWindowDC(hWnd), 1);
    win.Release();
    EXPECT_TRUE(win.IsEmpty());
    EXPECT_EQ(win.AttachWindowDC(nullptr), 0);
    EXPECT_TRUE(DestroyWindow(hWnd));
}

} // namespace

}  // namespace dibsurface_window_test
