// Test support for whole-program tests of the game: the real program started with a probe, keys pressed by real input and held until a frame of the game has read them down, then up, and waits for a scene and state instead of fixed times, so that a slow machine only makes the run slower.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "game/core/GameProbe.h"
#include "game/core/GameWindow.h"
#include "test_support/ImageBytes.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

class GameDriver
{
public:
    // Generous: eight games may start at once, each making its device on a loaded machine.
    static constexpr DWORD START_TIMEOUT_MS = 90000;
    static constexpr DWORD WAIT_MS = 20000;

    GameDriver() = default;
    ~GameDriver() { Stop(); }
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Starts the game in szFolder with the probe block named in its
    // environment, and waits for its window to show.
    bool Start(const std::string& szExe, const std::string& szFolder)
    {
        static LONG s_nBlocks = 0;
        char szName[96];
        std::snprintf(szName, sizeof(szName), "Vantrel2_GameProbe_%lu_%ld", GetCurrentProcessId(),
                      InterlockedIncrement(&s_nBlocks));
        m_hProbe = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(GAME_PROBE), szName);
        if (!m_hProbe)
            return false;
        m_lpProbe = static_cast<GAME_PROBE*>(MapViewOfFile(m_hProbe, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(GAME_PROBE)));
        if (!m_lpProbe)
            return false;
        m_lpProbe->nSceneType = -1;
        m_lpProbe->nState = -1;
        m_lpProbe->nCellX = -1;
        m_lpProbe->nCellY = -1;
        // The child takes this process's environment as it is at the start.
        SetEnvironmentVariableA(GAME_PROBE_ENV, szName);
        const bool bStarted = m_Game.Start(szExe, szFolder);
        SetEnvironmentVariableA(GAME_PROBE_ENV, nullptr);
        if (!bStarted)
            return false;
        m_hWnd = m_Game.WaitForWindow(GAME_WINDOW_CLASS, nullptr, START_TIMEOUT_MS);
        return m_hWnd && WaitUntil([&] { return IsWindowVisible(m_hWnd) != 0 && Frames() > 0; }, START_TIMEOUT_MS);
    }

    // Ends a game that still runs and lets its probe block go; Start may follow.
    void Stop()
    {
        m_Game.Close();
        if (m_lpProbe)
            UnmapViewOfFile(const_cast<GAME_PROBE*>(m_lpProbe));
        if (m_hProbe)
            CloseHandle(m_hProbe);
        m_lpProbe = nullptr;
        m_hProbe = nullptr;
        m_hWnd = nullptr;
    }

    ProgramRunner& Program() { return m_Game; }
    HWND Window() const { return m_hWnd; }
    LONG Frames() const { return m_lpProbe ? m_lpProbe->nFrames : 0; }
    int Scene() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nSceneType) : -1; }
    int State() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nState) : -1; }

    // Waits for the condition while the game runs; a box it shows is answered
    // with OK and recorded. False after the timeout or once the game ended.
    bool WaitUntil(const std::function<bool()>& fnCondition, DWORD dwTimeoutMs = WAIT_MS, DWORD dwStepMs = 10)
    {
        return PumpUntil([&] {
            m_Game.AnswerBoxes(IDOK);
            return fnCondition() || !m_Game.IsRunning();
        }, dwTimeoutMs, dwStepMs) && m_Game.IsRunning();
    }
    // Waits until the game has begun and ended nFrames more frames.
    bool WaitFrames(int nFrames)
    {
        const LONG nTarget = Frames() + nFrames;
        return WaitUntil([&] { return Frames() >= nTarget; });
    }
    // Waits for the scene type and state (-1: any state of the scene), then a
    // frame more so that a key pressed next is read by the state.
    bool WaitFor(int nSceneType, int nState = -1, DWORD dwTimeoutMs = WAIT_MS)
    {
        return WaitUntil([&] { return Scene() == nSceneType && (nState < 0 || State() == nState); }, dwTimeoutMs) &&
               WaitFrames(1);
    }

    // The cell of the map's cursor as the last frame left it (-1 before a map ran).
    int CellX() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nCellX) : -1; }
    int CellY() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nCellY) : -1; }

    int Keys() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nKeys) : 0; }

    // One press of the key: down until a frame has read it held, up until a
    // frame has read it released (the next press is then a new one). A
    // direction is repeated only when a frame reads it held for longer.
    bool Press(WORD wVk, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i) {
            SetForegroundWindow(m_hWnd);
            // Looked at every millisecond: the key goes up well before the
            // next frame, so a held direction is not repeated.
            SendKey(wVk, 0);
            const bool bDown = WaitUntil([&] { return Keys() != 0; }, WAIT_MS, 1);
            SendKey(wVk, KEYEVENTF_KEYUP);
            if (!bDown || !WaitUntil([&] { return Keys() == 0; }, WAIT_MS, 1))
                return false;
        }
        return true;
    }

    // The game's client area as the screen shows it, written as a png into
    // the folder named by V2_SHOT_DIR (nothing without it): whole-program
    // runs leave pictures of what they went through to be looked at.
    bool Shot(const char* szName) const
    {
        char szDir[MAX_PATH] = "";
        const DWORD dwLen = GetEnvironmentVariableA("V2_SHOT_DIR", szDir, sizeof(szDir));
        if (dwLen == 0 || dwLen >= sizeof(szDir) || !m_hWnd)
            return false;
        RECT rc{};
        GetClientRect(m_hWnd, &rc);
        POINT pt{0, 0};
        ClientToScreen(m_hWnd, &pt);
        const int nWidth = rc.right, nHeight = rc.bottom;
        HDC hScreen = GetDC(nullptr);
        HDC hMem = CreateCompatibleDC(hScreen);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = nWidth;
        bi.bmiHeader.biHeight = -nHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* lpBits = nullptr;
        HBITMAP hBmp = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &lpBits, nullptr, 0);
        bool bDone = false;
        if (hBmp && lpBits) {
            HGDIOBJ hOld = SelectObject(hMem, hBmp);
            BitBlt(hMem, 0, 0, nWidth, nHeight, hScreen, pt.x, pt.y, SRCCOPY);
            GdiFlush();
            const auto* lpPixels = static_cast<const uint32_t*>(lpBits);
            bDone = WritePngRgba(std::string(szDir) + "\\" + szName + ".png", nWidth, nHeight,
                                 [&](int x, int y) { return lpPixels[y * nWidth + x] | 0xFF000000u; });
            SelectObject(hMem, hOld);
        }
        if (hBmp)
            DeleteObject(hBmp);
        DeleteDC(hMem);
        ReleaseDC(nullptr, hScreen);
        return bDone;
    }

private:
    static void SendKey(WORD wVk, DWORD dwFlags)
    {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = wVk;
        in.ki.dwFlags = dwFlags;
        SendInput(1, &in, sizeof(INPUT));
    }

    ProgramRunner m_Game;
    HWND m_hWnd = nullptr;
    HANDLE m_hProbe = nullptr;
    volatile GAME_PROBE* m_lpProbe = nullptr;
};
