// The editor's process-wide state, the top-level window's class and the message loop with its idle step.
#include "editor/stage/App.h"

#include "editor/stage/ViewMain.h"
#include "foundation/Timing.h"

// Holds the state the editor's windows share and runs its main loop. RunMessageLoop takes messages
// through WndList and, once none is left, either sleeps or calls IdleStep, depending on bTestPlay
// and bAppActive. IdleStep waits for a frame or a message, gives the focus back if bRestoreFocus
// asks for it, then runs the idle calls of the windows and sheets. Both hook sets start with empty
// slots.
HINSTANCE hAppInstance = nullptr;
int bTestPlay = 0;
int bAppActive = 0;
int bRestoreFocus = 0;
int nEditorMode = EDITOR_MODE_STAGE;
uint8_t bAppInitialised = 0;
WND_LIST_CLASS WndList;
std::vector<std::string> RandomNameSets;

const char* const EDITOR_MUTEX_NAME = "Vantrel2_Editor";
const char* const EDITOR_WINDOW_CLASS = "Orrimade2_Editor";
const char* const EDITOR_TITLE = "ヴァントレル2";

namespace {

EDITOR_IDLE_HOOKS s_IdleHooks{};
EDITOR_WINDOW_HOOKS s_WindowHooks{};

// Passes of the idle step while an animated preview is shown.
constexpr int IDLE_PREVIEW_FPS = 20;

}  // namespace

// The set is replaced as a whole, so changing one slot means carrying the others over; passing the
// returned set back restores the earlier state.
EDITOR_IDLE_HOOKS SetEditorIdleHooks(const EDITOR_IDLE_HOOKS& hooks)
{
    EDITOR_IDLE_HOOKS old = s_IdleHooks;
    s_IdleHooks = hooks;
    return old;
}

EDITOR_WINDOW_HOOKS SetEditorWindowHooks(const EDITOR_WINDOW_HOOKS& hooks)
{
    EDITOR_WINDOW_HOOKS old = s_WindowHooks;
    s_WindowHooks = hooks;
    return old;
}

const EDITOR_WINDOW_HOOKS& GetEditorWindowHooks()
{
    return s_WindowHooks;
}

bool RegisterEditorClass(HINSTANCE hInstance)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    wc.lpfnWndProc = &VIEW_MAIN::ForwardProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_EDITOR));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_EDITOR_MAIN);
    wc.lpszClassName = EDITOR_WINDOW_CLASS;
    return RegisterClassExA(&wc) != 0;
}

// ---------------------------------------------------------------------------
// Message loop and idle step
// ---------------------------------------------------------------------------

int RunMessageLoop()
{
    MSG msg;
    for (;;) {
        // A positive result fetches the next message at once, so idle work starts only after a
        // result of zero.
        const int nTaken = WndList.PumpMessage(&msg);
        if (nTaken < 0)
            return static_cast<int>(msg.wParam);
        if (nTaken > 0)
            continue;
        // While the game plays or another program is in front, the editor only waits.
        if (bTestPlay || !bAppActive)
            WaitMessage();
        else
            IdleStep();
    }
}

int IdleStep()
{
    if (!lpDlgMain)
        return 1;
    if (s_IdleHooks.pfnIsPreviewAnimated && s_IdleHooks.pfnIsPreviewAnimated()) {
        while (!IsFrameDue(IDLE_PREVIEW_FPS))
            Sleep(1);
    } else {
        // Blocks so that the loop does not spin; the rest of this pass runs before the message
        // that woke it is taken.
        WaitMessage();
    }
    if (bRestoreFocus) {
        // Cleared even when neither branch below finds a window, so each request is tried once.
        bRestoreFocus = 0;
        if (nEditorMode == EDITOR_MODE_STAGE && lpDlgMain && lpDlgMain->m_hWnd)
            SetFocus(lpDlgMain->m_hWnd);
        else if (nEditorMode == EDITOR_MODE_WORLDMAP && s_IdleHooks.pfnGetWorldMapWindow) {
            if (HWND hWorldMap = s_IdleHooks.pfnGetWorldMapWindow())
                SetFocus(hWorldMap);
        }
    }
    WndList.CallIdle();
    if (s_IdleHooks.pfnTickSheets)
        s_IdleHooks.pfnTickSheets();
    return 1;
}
