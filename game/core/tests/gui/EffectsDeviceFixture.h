// A hidden 640x480 game window with the Direct3D graphics layer set up, and pixel read-back, for the drawing tests.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/DD.h"

// Each test gets its own window and its own graphics set-up, and both are taken down after it, so
// no surface contents pass from one test to the next.
class EffectsDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EffectsDeviceTest";
        // The result isn't checked: from the second test on, the class is already registered in
        // this process and the call fails, but the window can still be created from it.
        RegisterClassA(&wc);
        RECT rc = {0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT};
        // Grows the rectangle by the frame and title, so that the client area is the full screen
        // size. Left and top become negative, hence the differences below.
        AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
        m_hWnd = CreateWindowA("EffectsDeviceTest", "effects", WS_OVERLAPPEDWINDOW, 0, 0, rc.right - rc.left,
                               rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_TRUE(DDInit(m_hWnd, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, 32, 1, 0, FixedSurfaces, ImagePathTable,
                           FIXED_SURFACE_COUNT));
        InitImagePathTable(ImagePathTable);
    }
    void TearDown() override
    {
        // The graphics layer goes before the window it was set up on. googletest also runs
        // TearDown after a failed ASSERT in SetUp, which is why the handle is tested.
        DDUnInit();
        if (m_hWnd)
            DestroyWindow(m_hWnd);
    }

    // One pixel of a surface (A8R8G8B8, or the back buffer's format widened).
    static uint32_t PixelAt(DD_SURFACE* lpSD, int x, int y)
    {
        DD_LOCK lock = {};
        if (!DDLockTexture(lpSD, &lock))
            return 0xDEADBEEF;
        // The pitch is used in pixels, not bytes: with a pitch of 640, pixel (3, 2) is element 2 *
        // 640 + 3 = 1283.
        uint32_t dwPixel = static_cast<uint32_t*>(lock.m_lpBits)[y * lock.m_nPitch + x];
        // The top byte has no meaning in this format; setting it to 0xFF lets one expected value
        // serve both formats.
        if (lock.m_nFormat == DD_FORMAT_X8R8G8B8)
            dwPixel |= 0xFF000000u;
        DDUnlockTexture(&lock);
        return dwPixel;
    }

    // Every pixel of the rectangle, row by row.
    static std::vector<uint32_t> PixelsIn(DD_SURFACE* lpSD, int x, int y, int w, int h)
    {
        std::vector<uint32_t> v;
        DD_LOCK lock = {};
        // A failed lock gives an empty vector, so a test comparing two reads should check the size
        // as well. The values are raw, without the alpha filled in as PixelAt does.
        if (!DDLockTexture(lpSD, &lock))
            return v;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                v.push_back(static_cast<uint32_t*>(lock.m_lpBits)[py * lock.m_nPitch + px]);
        DDUnlockTexture(&lock);
        return v;
    }

    static int Channel(uint32_t dwPixel, int nShift)
    {
        // A shift of 16 gives red, 8 green, 0 blue and 24 alpha: 0xFF804020 with 16 gives 0x80, or
        // 128.
        return static_cast<int>((dwPixel >> nShift) & 0xFF);
    }

    HWND m_hWnd = nullptr;
};
