// The game's main window, its requests and test commands, the worker threads and the game-loop thread.
#include "game/core/GameWindow.h"

#include <mmsystem.h>
#include <process.h>

#include <cstdlib>

#include "foundation/BgmManager.h"
#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/core/DD.h"
#include "game/core/GameRecords.h"
#include "game/core/GameTables.h"
#include "game/core/Scene.h"
#include "game/core/Sound.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/System.h"
#include "model/SystemIni.h"

// Runs the main window and coordinates it with two worker threads, thEvent and thGameLoop.
// Messages reach ViewMain through GameWindowProc, and the music, sound and device requests made
// with SendWindowRequest are carried out there. Workers are paused at their own PausePoint, or
// suspended outright if they do not reach it in time; whoever waits for them keeps answering sent
// messages, so the two sides do not block each other. Test commands and the quit question run
// while the workers are held. Closing saves the placement, ends both workers and then destroys the
// window.
int bTestPlay = 0;
HWND hMainWnd = nullptr;
HWND hRequestWnd = nullptr;
// Atomic because the window procedure writes it on WM_ACTIVATEAPP while the game-loop thread reads
// it before each frame.
std::atomic<int> bActive{0};
uint8_t bGameLoopStarted = 0;
int bDatabaseLoaded = 0;

THREAD_CLASS thEvent;
THREAD_CLASS thGameLoop;
VIEW_MAIN ViewMain;

namespace {

WINDOW_REQUEST_SENDER g_pfnRequestSender = nullptr;
std::atomic<bool> g_bStoppingWorkers{false};

constexpr char TEST_COMMAND_CAPTION[] = "テストコマンド";

int32_t SystemBgmEntry(int nSlot)
{
    return System.m_vecBgm.At(nSlot);
}

// Starts at the System table's reader and is put back to it when null is set, so callers use it
// without a null check.
PARTY_BGM_READER g_pfnPartyBgm = &SystemBgmEntry;

} // namespace

LRESULT SendWindowRequest(UINT uMsg, WPARAM wParam)
{
    // An installed sender replaces the window message entirely. Otherwise SendMessageA blocks the
    // calling worker until the window's thread answers, which is why waits for workers must keep
    // serving sent messages.
    if (g_pfnRequestSender)
        return g_pfnRequestSender(uMsg, wParam);
    return hRequestWnd ? SendMessageA(hRequestWnd, uMsg, wParam, 0) : 0;
}

WINDOW_REQUEST_SENDER SetWindowRequestSender(WINDOW_REQUEST_SENDER pfnSender)
{
    // The previous sender is handed back so that a caller can restore it later.
    WINDOW_REQUEST_SENDER pfnOld = g_pfnRequestSender;
    g_pfnRequestSender = pfnSender;
    return pfnOld;
}

bool IsStoppingWorkers()
{
    return g_bStoppingWorkers.load();
}

TEST_COMMAND_HOOKS& TestCommandHooks()
{
    static TEST_COMMAND_HOOKS hooks;
    return hooks;
}

void SetPartyBgmReader(PARTY_BGM_READER pfnReader)
{
    g_pfnPartyBgm = pfnReader ? pfnReader : &SystemBgmEntry;
}

// ---------------------------------------------------------------------------
// THREAD_CLASS
// ---------------------------------------------------------------------------

THREAD_CLASS::THREAD_CLASS()
{
    // Both events are manual-reset and start unsignalled. A Resume that comes between the worker's
    // SetEvent and its wait is therefore not lost, because the signal stays up until ResetEvent.
    m_hPaused = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hResume = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

THREAD_CLASS::~THREAD_CLASS()
{
    // Stop comes before the handles are closed, because a worker held at PausePoint is waiting on
    // m_hResume.
    Stop();
    if (m_hPaused)
        CloseHandle(m_hPaused);
    if (m_hResume)
        CloseHandle(m_hResume);
}

int THREAD_CLASS::Start(THREAD_PROC pfnProc, void* lpArg)
{
    // Flags and events are cleared before the thread exists, since it may look at them as soon as
    // it runs. An earlier worker must have been stopped first, because m_hThread is simply
    // overwritten.
    m_lRequest.clear();
    m_bPauseRequested = 0;
    m_bStopRequested = 0;
    m_bPaused = 0;
    m_bHardSuspended = 0;
    ResetEvent(m_hPaused);
    ResetEvent(m_hResume);
    unsigned uId = 0;
    uintptr_t hThread = _beginthreadex(nullptr, 0, pfnProc, lpArg, 0, &uId);
    if (!hThread)
        return 0;
    m_hThread = reinterpret_cast<HANDLE>(hThread);
    m_dwThreadId = uId;
    return 1;
}

bool THREAD_CLASS::WaitServingRequests(HANDLE hWait, DWORD dwTimeout)
{
    // The thread handle is waited on too, so a worker that exits ends the wait. When hWait is that
    // same handle the count drops to 1, as Windows does not accept duplicate handles in one wait.
    HANDLE ahWait[2] = {hWait, m_hThread};
    const DWORD nCount = hWait == m_hThread ? 1 : 2;
    const DWORD dwStart = GetTickCount();
    for (;;) {
        // Requests the worker sent while we wait are answered, so the worker can go on.
        MSG msg;
        // PeekMessageA delivers pending sent messages as a side effect. The flags restrict it to
        // those, so posted input stays in the queue for the normal message loop.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const DWORD dwElapsed = GetTickCount() - dwStart;
        // Kept at 0 once time is up, because the unsigned difference would wrap: a timeout of 100
        // with 130 elapsed gives 0, not a huge wait.
        const DWORD dwLeft = dwElapsed >= dwTimeout ? 0 : dwTimeout - dwElapsed;
        const DWORD dwResult = MsgWaitForMultipleObjects(nCount, ahWait, FALSE, dwLeft, QS_SENDMESSAGE);
        if (dwResult < WAIT_OBJECT_0 + nCount)
            return true;
        // A result equal to nCount means a sent message arrived, so the loop goes round to answer
        // it. On a timeout, a failure or no time left, requests are served once more and the
        // handles polled a last time.
        if (dwResult != WAIT_OBJECT_0 + nCount || dwLeft == 0) {
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            return WaitForMultipleObjects(nCount, ahWait, FALSE, 0) < WAIT_OBJECT_0 + nCount;
        }
    }
}

int THREAD_CLASS::Suspend()
{
    // Nothing is done for a missing thread, for the worker itself, which would wait for itself, or
    // for one already held. Holds do not nest: one Resume undoes several Suspends.
    if (!m_hThread || GetCurrentThreadId() == m_dwThreadId || m_bPaused || m_bHardSuspended)
        return 1;
    // m_hResume is still signalled from the last Resume; unless it is reset before the request is
    // raised, PausePoint would run straight through.
    ResetEvent(m_hPaused);
    ResetEvent(m_hResume);
    m_bPauseRequested = 1;
    if (WaitServingRequests(m_hPaused, THREAD_PAUSE_TIMEOUT)) {
        m_bPaused = 1;
        return 1;
    }
    // The worker never reached a safe point (it is stuck in its own code): hold it where it is.
    m_bPauseRequested = 0;
    if (SuspendThread(m_hThread) == static_cast<DWORD>(-1))
        return 0;
    m_bHardSuspended = 1;
    return 1;
}

int THREAD_CLASS::Resume()
{
    if (!m_hThread)
        return 1;
    // A thread suspended by force has no pause request pending, so it needs ResumeThread and not
    // the event.
    if (m_bHardSuspended) {
        m_bHardSuspended = 0;
        return ResumeThread(m_hThread) == static_cast<DWORD>(-1) ? 0 : 1;
    }
    // The request is withdrawn before the event is set, so the released worker does not find it
    // still raised at its next PausePoint.
    m_bPaused = 0;
    m_bPauseRequested = 0;
    SetEvent(m_hResume);
    return 1;
}

void THREAD_CLASS::PausePoint()
{
    if (!m_bPauseRequested.load())
        return;
    // The pause is reported before the worker blocks. The endless wait is ended by Resume or Stop,
    // both of which set m_hResume.
    SetEvent(m_hPaused);
    WaitForSingleObject(m_hResume, INFINITE);
}

// The worker is asked to end (stop flag, a released pause, WM_QUIT) and the
// window thread answers its requests while it waits, so a worker blocked in
// a request returns from it, leaves its locks and ends by itself. Under load a
// frame can take long: the wait is generous, and a worker that still runs is
// left alone rather than terminated (see THREAD_STOP_TIMEOUT).
void THREAD_CLASS::Stop(DWORD dwTimeout)
{
    if (!m_hThread)
        return;
    // Raised before the worker is released, so that it finds the flag as soon as it runs again.
    m_bStopRequested = 1;
    if (m_bHardSuspended) {
        DWORD dwCount;
        // ResumeThread returns the count before the call. With a count of 2 it returns 2 and the
        // loop repeats, then returns 1, which means the thread now runs.
        do {
            dwCount = ResumeThread(m_hThread);
        } while (dwCount != static_cast<DWORD>(-1) && dwCount > 1);
        m_bHardSuspended = 0;
    }
    m_bPauseRequested = 0;
    m_bPaused = 0;
    SetEvent(m_hResume);
    PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
    const DWORD dwStart = GetTickCount();
    // Waiting in slices of 1 ms lets WM_QUIT be posted again each round, because a post fails
    // while the thread has no message queue yet. dwTimeout limits the loop as a whole.
    while (!WaitServingRequests(m_hThread, 1)) {
        PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
        if (GetTickCount() - dwStart >= dwTimeout) {
            ECSP("thread %u did not end", static_cast<unsigned>(m_dwThreadId));
            m_bAbandoned = 1;
            break;
        }
    }
    // Closing the handle does not end a thread that still runs. With m_hThread null, later calls
    // to Stop, Suspend and Resume do nothing.
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwThreadId = 0;
}

bool AnyWorkerAbandoned()
{
    return thEvent.WasAbandoned() || thGameLoop.WasAbandoned();
}

void SuspendWorkerThreads()
{
    thEvent.Suspend();
    thGameLoop.Suspend();
}

void ResumeWorkerThreads()
{
    thEvent.Resume();
    thGameLoop.Resume();
}

unsigned __stdcall GameLoop(void*)
{
    // The Microsoft runtime keeps the rand state per thread, so the seed has to be set on this
    // thread to affect its rolls.
    std::srand(timeGetTime());
    MSG msg;
    for (;;) {
        // Waiting messages are drained before a frame is run; anything but WM_QUIT is dropped
        // without being dispatched.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            continue;
        }
        if (thGameLoop.StopRequested())
            break;
        // Pausing here, between two frames, means that a paused loop is not in the middle of
        // changing a scene.
        thGameLoop.PausePoint();
        if (bActive.load())
            SceneManager.Frame();
        else
            Sleep(1);
    }
    ECSP("GameLoop WM_QUIT!");
    return 1;
}

// ---------------------------------------------------------------------------
// Music request
// ---------------------------------------------------------------------------

namespace {

// Registers the file of a Bgm entry (volume of another) for the slot and plays it; entry 0 stops.
void PlayBgmEntry(int nChannel, int nSlot, int32_t nEntry, int32_t nVolumeEntry, int bLoop, int bPauseMidi)
{
    if (nEntry == 0) {
        StopBgmPreview();
        return;
    }
    const cEdBgm& bgm = Database.m_vecBgm.At(nEntry);
    // The path comes from nEntry and the volume from nVolumeEntry: with entries 5 and 2, the file
    // of entry 5 plays at the volume of entry 2.
    g_BgmManager.Register(nSlot, bgm.m_szPath.c_str(), Database.m_vecBgm.At(nVolumeEntry).m_nVolume);
    g_BgmManager.Play(nChannel, nSlot, bLoop, bPauseMidi, 1);
}

int BgmLoop(int nSlot)
{
    return System.m_BgmKeep.At(nSlot);
}

void OnMapBgmRequest()
{
    const int32_t nEntry = g_pfnPartyBgm(BGM_SLOT_MAP);
    const int32_t nVolumeEntry = SystemBgmEntry(BGM_SLOT_MAP);
    // During an event or on arrival from the world map the piece is started anew. After a battle
    // it is restarted on channel 0, and from other scenes the request changes nothing.
    if (thEvent.IsRunning() || SceneManager.m_nPrevType == SCENE_WORLDMAP) {
        PlayBgmEntry(0, BGM_SLOT_MAP, nEntry, nVolumeEntry, 1, 1);
        return;
    }
    if (SceneManager.m_nPrevType != SCENE_BATTLE)
        return;
    if (nEntry == 0) {
        StopBgmPreview();
        return;
    }
    // The own MIDI player cannot continue a piece: it starts again from the beginning.
    if (!g_BgmManager.IsOutsideMidiInUse() && g_BgmManager.GetChannelEngine(0) == cBgmManager::ENGINE_MIDI)
        g_BgmManager.Play(0, BGM_SLOT_MAP, 1, 1, 1);
    else
        g_BgmManager.RestartBgm(0, BGM_SLOT_MAP, 1, 1, 1, 1);
}

} // namespace

void OnBgmRequest(int nSlot)
{
    if (!g_BgmManager.IsInitialised())
        return;
    switch (nSlot) {
    case BGM_SLOT_TITLE:
    case BGM_SLOT_OPTION:
        PlayBgmEntry(0, nSlot, SystemBgmEntry(nSlot), SystemBgmEntry(nSlot), BgmLoop(nSlot), 0);
        break;
    case BGM_SLOT_WORLDMAP:
        // The party's reader chooses the piece while the System entry still supplies the volume;
        // title and option take both from System.
        PlayBgmEntry(0, nSlot, g_pfnPartyBgm(nSlot), SystemBgmEntry(nSlot), BgmLoop(nSlot), 0);
        break;
    case BGM_SLOT_MAP:
        OnMapBgmRequest();
        break;
    case BGM_SLOT_BATTLE:
        // The battle alone plays on channel 1, so the map music can be resumed after it.
        PlayBgmEntry(1, nSlot, g_pfnPartyBgm(nSlot), SystemBgmEntry(nSlot), BgmLoop(nSlot), 0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Test commands
// ---------------------------------------------------------------------------

namespace {

bool AskTestCommand(HWND hWnd, const char* szText)
{
    return ShowMessageBoxOwner(hWnd, szText, TEST_COMMAND_CAPTION, MB_YESNO) == IDYES;
}

void CallHook(void (*pfnHook)())
{
    if (pfnHook)
        pfnHook();
}

// One level for a roster unit that has a class.
void GainOneLevel(cFriend& unit)
{
    if (unit.m_nClass == 0)
        return;
    // Experience is set, not added: a unit with 40 goes to 100, not 140, before UpdateLevel works
    // on it.
    unit.m_nExp = 100;
    unit.UpdateLevel(0);
}

bool InMapScene()
{
    return SceneManager.m_nCurrentType == SCENE_MAP && SceneManager.GetScene(SCENE_MAP);
}

void RunRecoverCommand(HWND hWnd, bool bHpOne)
{
    const TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    // An existing battle scene is served first and without a question; on the map the user has to
    // confirm.
    if (SceneManager.GetScene(SCENE_BATTLE)) {
        CallHook(bHpOne ? hooks.pfnBattleHpOne : hooks.pfnBattleRecover);
        return;
    }
    if (!InMapScene())
        return;
    if (AskTestCommand(hWnd, bHpOne ? "味方全員のHPを1にしますか？" : "味方全員を全回復させますか？"))
        CallHook(bHpOne ? hooks.pfnMapUnitsHpOne : hooks.pfnMapUnitsRecover);
}

void RunAllSkillsCommand(HWND hWnd)
{
    const TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    cScene* lpReady = SceneManager.GetScene(SCENE_READY);
    if (!lpReady || lpReady->m_nState != 1) {
        ShowMessageBoxOwner(hWnd,
                            "テストプレイ用のF8キー（全てのスキルを入手＆習得）は、"
                            "編成メニューでメインメニュー選択前の状態からのみ実行できます。",
                            TEST_COMMAND_CAPTION, MB_OK);
        return;
    }
    if (!AskTestCommand(hWnd, "全てのスキルを１つずつ入手し、なおかつ味方全員に全てのスキルを習得させますか？"))
        return;
    CallHook(hooks.pfnStockAllSkills);
    CallHook(hooks.pfnLearnAllSkills);
}

} // namespace

void RunTestCommand(HWND hWnd, WPARAM wKey)
{
    const TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    // The workers stay held through the whole command, message boxes included, because it changes
    // the roster and scenes they work with. New cases must leave by break, so that the resume at
    // the end is reached.
    SuspendWorkerThreads();
    switch (wKey) {
    case VK_F1:
        GainOneLevel(PartyRoster().At(0));
        break;
    case VK_F2:
        for (cFriend& unit : PartyRoster())
            GainOneLevel(unit);
        break;
    case VK_F3:
        if (hooks.pfnAddMoney)
            hooks.pfnAddMoney(100);
        break;
    case VK_F4:
        if (hooks.pfnAddOptionalValue)
            hooks.pfnAddOptionalValue(10);
        break;
    case VK_F5:
        if (InMapScene())
            CallHook(hooks.pfnMapUnitsReady);
        break;
    case VK_F6:
        RunRecoverCommand(hWnd, false);
        break;
    case VK_F7:
        RunRecoverCommand(hWnd, true);
        break;
    case VK_F8:
        RunAllSkillsCommand(hWnd);
        break;
    default:
        break;
    }
    ResumeWorkerThreads();
}

// ---------------------------------------------------------------------------
// VIEW_MAIN
// ---------------------------------------------------------------------------

LRESULT CALLBACK GameWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ViewMain.OnMessage(hWnd, uMsg, wParam, lParam);
}

void VIEW_MAIN::OnCreate(WPARAM, LPARAM)
{
    m_bCreated = 1;
}

INT_PTR VIEW_MAIN::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCDESTROY is the last message a window receives. It is handled ahead of the assignment
    // below, which would store the dying handle again.
    if (uMsg == WM_NCDESTROY) {
        m_hWnd = nullptr;
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    // Set on each message, so the handle is already known during WM_CREATE, before the creating
    // call has returned.
    m_hWnd = hWnd;
    m_bFirstMessage = 1;
    TrackCursor(1, MOUSE_SAMPLE_ALL);
    switch (uMsg) {
    case WM_CREATE:
        OnCreate(wParam, lParam);
        return 0;
    case WM_DESTROY:
        // With the handles cleared, SendWindowRequest returns 0 unless a sender is installed,
        // instead of addressing a destroyed window.
        hMainWnd = nullptr;
        hRequestWnd = nullptr;
        SetEndWindow(nullptr, 0);
        if (bTestPlay)
            NotifyEditor_End(1);
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        return 0;
    case WM_SIZE:
        RefreshStyle();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_ACTIVATEAPP:
        bActive = wParam ? 1 : 0;
        ECSP("bActive = %d", bActive.load());
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) == hWnd)
            return 0;
        break;
    case MSG_PLAY_BGM:
        // While the workers are being stopped, the request returns at once, so a worker blocked in
        // it can go on to its stop check.
        if (!IsStoppingWorkers())
            OnBgmRequest(static_cast<int>(wParam));
        return 0;
    case MSG_PLAY_SOUND:
        if (!IsStoppingWorkers())
            OnPlaySoundRequest(wParam);
        return 0;
    case MSG_RESTORE_DEVICE:
        if (!IsStoppingWorkers())
            DDRestoreDevice();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void VIEW_MAIN::OnClose()
{
    // The question is left out in test play, in window mode 0 and on the title scene; closing then
    // goes ahead directly.
    if (!bTestPlay && IniSettings.WindowMode != 0 && SceneManager.m_nCurrentType != SCENE_TITLE) {
        SuspendWorkerThreads();
        const bool bQuit = ConfirmQuit(m_hWnd, IniSettings.English);
        // Staying on: a scene that could not be created is tried again by the next
        // frame (which asks again if it fails again), never a frame without a scene.
        if (!bQuit)
            SceneManager.ClearCreateFailure();
        ResumeWorkerThreads();
        if (!bQuit)
            return;
    }
    // The placement is read from the live window, so this has to happen before DestroyWindow.
    SaveWindowPlacement();
    StopBgmPreview();
    // From here on the workers' requests are answered without being carried out.
    g_bStoppingWorkers = true;
    // Both workers end before the window is destroyed, because their pending requests are answered
    // by it.
    thEvent.Stop();
    thGameLoop.Stop();
    DestroyWindow(m_hWnd);
    g_bStoppingWorkers = false;
}

void VIEW_MAIN::SaveWindowPlacement()
{
    // A minimised window has no useful position or size, so the file from an earlier run is kept.
    if (IniSettings.WindowMode == 0 || !bGameLoopStarted || !m_hWnd || IsIconic(m_hWnd))
        return;
    POINT pt;
    GetWindowPos(pt);
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    cWindowInfo& info = GameWindowInfo();
    // The client size is stored, not the outer size: a client rectangle of 0, 0, 640, 480 gives
    // 640 by 480.
    info.Set(pt.x, pt.y, rc.right - rc.left, rc.bottom - rc.top, IsZoomed(m_hWnd) ? 1 : 0);
    info.SaveFile(WINDOW_PATH);
}

void VIEW_MAIN::OnKeyDown(WPARAM wParam)
{
    // The keys F1 to F8 have consecutive codes, so a range test is enough.
    if (bTestPlay && wParam >= VK_F1 && wParam <= VK_F8 && SceneManager.m_nCurrentType != SCENE_TITLE)
        RunTestCommand(m_hWnd, wParam);
    if (wParam == VK_ESCAPE)
        PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void VIEW_MAIN::Notify(ULONG_PTR dwTag, int32_t nValue)
{
    // Without a running editor the notice is silently dropped.
    HWND hEditor = FindWindowA(EDITOR_WINDOW_CLASS, EDITOR_WINDOW_TITLE);
    if (!hEditor)
        return;
    int32_t nData = nValue;
    COPYDATASTRUCT cds = {};
    cds.dwData = dwTag;
    cds.cbData = sizeof(nData);
    cds.lpData = &nData;
    // The message must be sent, not posted: lpData points to a local variable that exists only
    // until this function returns.
    SendMessageA(hEditor, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds));
}

void VIEW_MAIN::NotifyEditor_Start(int32_t nValue)
{
    Notify(NOTICE_START, nValue);
}

void VIEW_MAIN::NotifyEditor_End(int32_t nValue)
{
    Notify(NOTICE_END, nValue);
}
