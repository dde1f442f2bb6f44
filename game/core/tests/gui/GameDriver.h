// Test support for whole-program tests of the game: the real program started with a probe, keys pressed by real input and held until a frame of the game (or of its event thread) has read them down, then up, and waits for a scene and state measured in the game's own frames, so that a slow machine only makes the run slower.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "game/core/GameProbe.h"
#include "game/core/GameWindow.h"
#include "test_support/ImageBytes.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"
#include "test_support/Progress.h"
#include "test_support/TestFiles.h"

class GameDriver
{
public:
    // Limits of the waits, as the time the game takes on a machine of its
    // own: a wait counts the frames the game draws in that time at its frame
    // rate (those of its event thread among them), so that a slow game gets
    // as many frames as a fast one; a game that draws none, runs no event
    // step and uses no processor for PROGRESS_STALL_MS is taken for hung.
    // The start counts the processor time of the start-up instead.
    static constexpr DWORD START_TIMEOUT_MS = 90000;
    static constexpr DWORD WAIT_MS = 20000;
    // The processor time a game may use without a frame or an event step: a
    // scene's start takes a fraction of it; a game that spins without one
    // (its window never active again) is given up on.
    static constexpr DWORD STEP_PROCESSOR_MS = 30000;
    // How often a wait answers the game's boxes and keeps its window in front.
    static constexpr DWORD LOOK_AROUND_MS = 100;
    // Less processor time than a process takes to load its first libraries.
    static constexpr uint64_t NEVER_RAN_MS = 20;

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
        m_nFrameRate = FrameRateOf(szFolder);
        for (int nTry = 0;; ++nTry) {
            m_lpProbe->nSceneType = -1;
            m_lpProbe->nState = -1;
            m_lpProbe->nCellX = -1;
            m_lpProbe->nCellY = -1;
            m_lpProbe->nKeyGate = GAME_PROBE_GATE_OFF;
            // The child takes this process's environment as it is at the start.
            SetEnvironmentVariableA(GAME_PROBE_ENV, szName);
            const bool bStarted = m_Game.Start(szExe, szFolder);
            SetEnvironmentVariableA(GAME_PROBE_ENV, nullptr);
            if (!bStarted) {
                m_strWhy = "the game could not be started";
                return false;
            }
            if (WaitForTheFirstFrame())
                return true;
            // Under heavy load Wine now and then starts a process that never
            // runs (the test session starts its test programs once more for
            // it): a game that never ran a step of its own is started once more.
            if (nTry > 0 || m_hWnd || ProcessorMs({m_Game.Id()}) > NEVER_RAN_MS)
                return false;
            m_strNotes += "; the game never ran and was started once more";
            m_Game.Close();
        }
    }

    // Waits for the game's window to show with its first frame drawn. A box
    // the start-up shows instead is answered with OK and recorded: a game
    // waiting on one would use too little processor time to be given up on.
    bool WaitForTheFirstFrame()
    {
        m_hWnd = nullptr;
        DWORD dwLookedAround = GetTickCount();
        return WaitWhileProgressing([&] {
            if (!m_hWnd)
                m_hWnd = m_Game.FindWindow(GAME_WINDOW_CLASS);
            if (m_hWnd && IsWindowVisible(m_hWnd))
                KeepInFront();
            if (GetTickCount() - dwLookedAround >= LOOK_AROUND_MS) {
                dwLookedAround = GetTickCount();
                m_Game.AnswerBoxes(IDOK);
            }
            return (m_hWnd && IsWindowVisible(m_hWnd) != 0 && Frames() > 0) || !m_Game.IsRunning();
        }, ProcessorProgress({m_Game.Id()}, START_TIMEOUT_MS), &m_strWhy) && m_Game.IsRunning();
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
    // The frames the event thread ran while an event page ran (the game
    // loop waits for it meanwhile and counts none).
    LONG EventFrames() const { return m_lpProbe ? m_lpProbe->nEventFrames : 0; }
    // Frames and event frames: what the game has run so far.
    LONG Steps() const { return Frames() + EventFrames(); }
    // The frames the game draws in dwMs at its frame rate.
    LONG FramesIn(DWORD dwMs) const { return static_cast<LONG>(dwMs / 1000.0 * m_nFrameRate + 0.5); }
    // Why the last wait that failed gave up, and what may have led there.
    std::string Why() const { return m_strWhy + m_strNotes; }
    int Scene() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nSceneType) : -1; }
    int State() const { return m_lpProbe ? static_cast<int>(m_lpProbe->nState) : -1; }

    // Waits for the condition while the game runs and progresses; a box it
    // shows is answered with OK and recorded. False once it ran the frames of
    // dwTimeoutMs (FramesIn) without it, stood still, or ended (Why).
    bool WaitUntil(const std::function<bool()>& fnCondition, DWORD dwTimeoutMs = WAIT_MS, DWORD dwLookMs = 10)
    {
        PROGRESS progress;
        progress.fnCount = [&] { return static_cast<uint64_t>(Steps()); };
        progress.nLimit = static_cast<uint64_t>(FramesIn(dwTimeoutMs));
        progress.vProcessIds = {m_Game.Id()};
        progress.nProcessorPerStepMs = STEP_PROCESSOR_MS;
        progress.dwLookMs = dwLookMs;
        DWORD dwLookedAround = GetTickCount();
        const bool bDone = WaitWhileProgressing([&] {
            // Looked at first and alone most times: a key held until a frame
            // reads it goes up at once, before the game would repeat it.
            if (fnCondition())
                return true;
            if (GetTickCount() - dwLookedAround < LOOK_AROUND_MS)
                return false;
            dwLookedAround = GetTickCount();
            m_Game.AnswerBoxes(IDOK);
            KeepInFront();
            return fnCondition() || !m_Game.IsRunning();
        }, progress, &m_strWhy);
        if (bDone && !m_Game.IsRunning())
            m_strWhy = "the game ended";
        return bDone && m_Game.IsRunning();
    }
    // Waits until the game has begun and ended nFrames more frames.
    bool WaitFrames(int nFrames)
    {
        const LONG nTarget = Frames() + nFrames;
        return WaitUntil([&] { return Frames() >= nTarget; });
    }
    // Waits until the game has run nSteps more frames or event frames: time
    // passing in the game, whether its loop or an event page runs.
    bool WaitSteps(int nSteps)
    {
        const LONG nTarget = Steps() + nSteps;
        return WaitUntil([&] { return Steps() >= nTarget; });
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
    // frame has read it released (the next press is then a new one); while
    // an event page runs, the event thread's frames read it. The frame that
    // read it down waits at the probe's key gate until the key is up again,
    // so that a driver held up by a loaded machine never leaves a direction
    // down long enough for the game to repeat it.
    bool Press(WORD wVk, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i) {
            SetForegroundWindow(m_hWnd);
            const LONG nKeyFramesBefore = KeyFrames();
            SetKeyGate(GAME_PROBE_GATE_OPEN);
            SendKey(wVk, 0);
            const bool bDown = WaitForKeysRead(true);
            if (m_dwLetGoDelayMs)
                Sleep(m_dwLetGoDelayMs);
            SendKey(wVk, KEYEVENTF_KEYUP);
            SetKeyGate(GAME_PROBE_GATE_OFF);
            if (!bDown || !WaitForKeysRead(false))
                return false;
            m_nHeldFrames = KeyFrames() - nKeyFramesBefore;
            const LONG nRepeatAfter = m_nFrameRate * 18 / 60;
            if (m_nHeldFrames > nRepeatAfter)
                m_strNotes += "; key " + std::to_string(wVk) + " was read held by " + std::to_string(m_nHeldFrames) +
                              " frames (a direction repeats after " + std::to_string(nRepeatAfter) + ")";
        }
        return true;
    }
    // The frames that read the last press's key held.
    LONG HeldFrames() const { return m_nHeldFrames; }
    // Tests of the driver: it lets a key go only so long after a frame read
    // it, as a driver held up by a loaded machine does.
    void SetLetGoDelay(DWORD dwMs) { m_dwLetGoDelayMs = dwMs; }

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
    // The game runs frames only while its window is active: when another
    // program's window has come in front, the game's is asked back, as a
    // person clicks it (again every half second while it is not).
    void KeepInFront()
    {
        HWND hFront = GetForegroundWindow();
        DWORD dwFront = 0;
        GetWindowThreadProcessId(hFront, &dwFront);
        const DWORD dwNow = GetTickCount();
        if (!m_hWnd || dwFront == m_Game.Id() || dwNow - m_dwAskedFront < 500)
            return;
        m_dwAskedFront = dwNow;
        SetForegroundWindow(m_hWnd);
    }

    // The frame rate the game runs at in the folder, as it reads System.ini:
    // 20 to 60, 60 with the vertical sync.
    static int FrameRateOf(const std::string& szFolder)
    {
        const std::string szIni = TempFolder::ReadAll(szFolder + "\\System.ini");
        auto value = [&](const char* szKey, int nDefault) {
            const size_t nAt = szIni.find(std::string(szKey) + "=");
            return nAt == std::string::npos ? nDefault : std::atoi(szIni.c_str() + nAt + std::strlen(szKey) + 1);
        };
        if (value("VSync", 0) == 1)
            return 60;
        const int nRate = value("FrameRate", 60);
        return nRate < 20 ? 20 : nRate > 60 ? 60 : nRate;
    }

    // Waits until a frame (or an event frame) has read keys held, or none:
    // looked at every millisecond and nothing else done meanwhile, so that a
    // key goes up before the game would repeat it. Gives up as WaitUntil
    // does, on the frames alone.
    bool WaitForKeysRead(bool bHeld)
    {
        const LONG nFirst = Steps();
        LONG nLast = nFirst;
        DWORD dwStep = GetTickCount();
        for (DWORD dwLooked = dwStep;; Sleep(1)) {
            if ((Keys() != 0) == bHeld)
                return true;
            const DWORD dwNow = GetTickCount();
            if (dwNow - dwLooked < 100)
                continue;
            dwLooked = dwNow;
            if (!m_Game.IsRunning()) {
                m_strWhy = "the game ended";
                return false;
            }
            if (Steps() != nLast) {
                nLast = Steps();
                dwStep = dwNow;
            }
            if (nLast - nFirst >= FramesIn(WAIT_MS) || dwNow - dwStep >= PROGRESS_STALL_MS) {
                m_strWhy = "no frame read the key " + std::string(bHeld ? "down" : "up") + " in " +
                           std::to_string(nLast - nFirst) + " frames";
                return false;
            }
        }
    }

    void SetKeyGate(LONG nGate)
    {
        if (m_lpProbe)
            InterlockedExchange(&m_lpProbe->nKeyGate, nGate);
    }
    LONG KeyFrames() const { return m_lpProbe ? m_lpProbe->nKeyFrames : 0; }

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
    int m_nFrameRate = 60;
    std::string m_strWhy;
    std::string m_strNotes;
    DWORD m_dwAskedFront = 0;
    LONG m_nHeldFrames = 0;
    DWORD m_dwLetGoDelayMs = 0;
};
