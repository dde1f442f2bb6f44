// The game program's entry point: logs, single instance, main window, start-up, the game-loop thread, the message pump and shutdown.
#include <windows.h>
#include <mmsystem.h>

#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/core/DD.h"
#include "game/core/GameInit.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/core/Scene.h"
#include "game/core/StartupTimes.h"
#include "game/battle/UnitCreate.h"
#include "game/battle/UnitParams.h"
#include "game/event/EventThread.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "game/scenes/SkillShop.h"
#include "game/scenes/SceneTable.h"

namespace {

constexpr char INSTANCE_MUTEX_NAME[] = "Vantrel2_Game";
constexpr char SECOND_INSTANCE_CAPTION[] = "二重起動";
constexpr DWORD GAME_WINDOW_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int GAME_WINDOW_X = 100;
constexpr int GAME_WINDOW_Y = 100;
constexpr int TEST_PLAY_SHOW_COMMAND = 5;
constexpr UINT LOOP_WAKE_MESSAGE = 0x8000;
constexpr WORD GAME_ICON_ID = 101;

HANDLE g_hMutex = nullptr;

void ReleaseInstanceMutex(bool bClose)
{
    if (!g_hMutex)
        return;
    ReleaseMutex(g_hMutex);
    if (bClose) {
        CloseHandle(g_hMutex);
        g_hMutex = nullptr;
    }
}

// Closes the running copy when the user asks for it; false when this copy must end.
bool TakeOverRunningGame()
{
    int nAnswer = ShowMessageBoxOwner(nullptr,
                                      "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\n"
                                      "Would you like to restart the game?",
                                      SECOND_INSTANCE_CAPTION, MB_YESNO);
    if (nAnswer != IDYES)
        return false;
    HWND hRunning = FindWindowA(GAME_WINDOW_CLASS, nullptr);
    if (!hRunning)
        return true;
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hRunning, &dwProcessId);
    HANDLE hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, dwProcessId);
    if (!hProcess) {
        ShowMessageBoxOwner(nullptr, "プログラムの終了に失敗しました。", SECOND_INSTANCE_CAPTION, MB_OK);
        return false;
    }
    TerminateProcess(hProcess, 0);
    WaitForSingleObject(hProcess, 500);
    CloseHandle(hProcess);
    return true;
}

bool RegisterGameClass(HINSTANCE hInstance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = GameWindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(GAME_ICON_ID));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = GAME_WINDOW_CLASS;
    return RegisterClassExA(&wc) != 0;
}

HWND CreateGameWindow(HINSTANCE hInstance)
{
    ViewMain.SetLayout(640, 480, 640, 480, 640, 480, GAME_WINDOW_STYLE, 0, 0, 0, 0, 0);
    HWND hWnd = CreateWindowExA(0, GAME_WINDOW_CLASS, "", GAME_WINDOW_STYLE, GAME_WINDOW_X, GAME_WINDOW_Y,
                                ViewMain.m_rcOuter.right, ViewMain.m_rcOuter.bottom, nullptr, nullptr, hInstance,
                                nullptr);
    if (!hWnd)
        return nullptr;
    RECT rcDesktop = {};
    GetWindowRect(GetDesktopWindow(), &rcDesktop);
    ViewMain.MoveTo((rcDesktop.right - ViewMain.m_rcOuter.right) / 2,
                    (rcDesktop.bottom - ViewMain.m_rcOuter.bottom) / 2);
    return hWnd;
}

// The thread has a message queue once the posted message is taken.
bool StartGameLoop()
{
    bGameLoopStarted = 1;
    if (!thGameLoop.Start(&GameLoop, nullptr))
        return false;
    while (!PostThreadMessageA(thGameLoop.m_dwThreadId, LOOP_WAKE_MESSAGE, 0, 0)) {
        if (WaitForSingleObject(thGameLoop.m_hThread, 0) == WAIT_OBJECT_0)
            return false;
        Sleep(1);
    }
    return true;
}

// A worker that did not end may still be inside the graphics, sound or music
// code: releasing what it uses could wait for ever on a lock it holds. The
// run ends here, as a normal end, without touching any of it. No exit
// handler runs, so the line that says why, and any held behind a part of
// the report still being gathered, are written now.
[[noreturn]] void EndLeavingWorkerObjects(int nExitCode)
{
    ReportAndECFinal("スレッドが終了しないため、解放せずに終了します。");
    timeEndPeriod(1);
    ReleaseInstanceMutex(true);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(nExitCode));
    ExitProcess(static_cast<UINT>(nExitCode));
}

int RunMessagePump()
{
    MSG msg = {};
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (!bActive.load()) {
            WaitMessage();
        }
        Sleep(1);
    }
    return static_cast<int>(msg.wParam);
}

// While a page runs, the shop's sounds go through the event thread's
// request list to the game loop.
int HandShopSoundToEvent(int nSound)
{
    if (!IsEventThreadRunning())
        return 0;
    RequestList_Add(EVENT_REQUEST_SOUND, nSound, 0);
    return 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    MarkStartup(STARTUP_ENTRY);
    // Most of the device's time is making the Direct3D object: it is made
    // while the logs, the window and the tables are.
    DDBeginDirect3D();
    if (!StartProgramLogs(LOG_GAME))
        return PROGRAM_EXIT_UNWRITABLE_FOLDER;
    bTestPlay = nCmdShow == TEST_PLAY_SHOW_COMMAND ? 1 : 0;
    InitStartupInstances();
    InstallGameScenes();
    // Every shared unit rule levels units and recomputes parameters the
    // game's way; the party owns the window colour, music slots and test
    // commands of the core.
    InstallGameUnitRules();
    InstallPartySeams();
    InstallMapTestCommands();
    SetShopEventSoundSink(&HandShopSoundToEvent);
    SetStartupDataHook(&PrepareGameStart);

    g_hMutex = CreateMutexA(nullptr, FALSE, INSTANCE_MUTEX_NAME);
    if (g_hMutex && GetLastError() == ERROR_ALREADY_EXISTS && !TakeOverRunningGame()) {
        ReleaseInstanceMutex(true);
        return 0;
    }
    if (!RegisterGameClass(hInstance)) {
        ReleaseInstanceMutex(false);
        return 0;
    }
    HWND hWnd = CreateGameWindow(hInstance);
    if (!hWnd) {
        ErrorBoxText("ウインドウが生成出来ません！");
        if (bTestPlay)
            ViewMain.NotifyEditor_End(0);
        ReleaseInstanceMutex(false);
        return 0;
    }
    hMainWnd = hWnd;
    MarkStartup(STARTUP_WINDOW);
    SetEndWindow(hWnd, 0);
    if (bTestPlay)
        ViewMain.NotifyEditor_Start(1);

    // A loop thread that cannot start ends the run like a failed start-up.
    if (!InitGame(nCmdShow) || !StartGameLoop()) {
        if (bTestPlay)
            ViewMain.NotifyEditor_End(0);
        UnInitGame();
        ReleaseInstanceMutex(true);
        return 0;
    }
    int nExitCode = RunMessagePump();
    if (bTestPlay)
        ViewMain.NotifyEditor_End(1);
    if (AnyWorkerAbandoned())
        EndLeavingWorkerObjects(nExitCode);
    UnInitGame();
    ReleaseInstanceMutex(false);
    return nExitCode;
}
