// The editor's process-wide state, the top-level window's class and the message loop with its idle step.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/ui/WndList.h"

// ---------------------------------------------------------------------------
// Process-wide state (alive for the whole run)
// ---------------------------------------------------------------------------

// The editor mode: which window is the working one.
enum EDITOR_MODE
{
    EDITOR_MODE_STAGE = 0,     // the stage editor
    EDITOR_MODE_WORLDMAP = 2,  // the world-map editor
};

extern HINSTANCE hAppInstance;   // set before the window class is registered
extern int bTestPlay;            // 1 while the game runs a test play
extern int bAppActive;           // last wParam of WM_ACTIVATEAPP seen by the top-level window
extern int bRestoreFocus;        // set when the editor's windows come back; consumed by IdleStep
extern int nEditorMode;          // EDITOR_MODE
extern uint8_t bAppInitialised;  // set as the last step of a successful start-up

// The editor's one window registry.
extern WND_LIST_CLASS WndList;
// The project's random-name sets ("NNN title"), listed at start-up.
extern std::vector<std::string> RandomNameSets;

// Names used at start-up.
extern const char* const EDITOR_MUTEX_NAME;         // "Vantrel2_Editor"
extern const char* const EDITOR_WINDOW_CLASS;       // "Orrimade2_Editor"
extern const char* const EDITOR_TITLE;              // "ヴァントレル2"

// Resources of the window class: the program icon and the stage editor's menu.
constexpr WORD IDI_EDITOR = 30000;
constexpr WORD IDM_EDITOR_MAIN = 104;

// ---------------------------------------------------------------------------
// Windows that later parts of the editor bring: the database sheet with its
// skill sheet, and the world-map window. Each plugs its calls in here when it
// exists; an empty slot means the window is not there.
// ---------------------------------------------------------------------------
struct EDITOR_IDLE_HOOKS
{
    // True while an animated preview is shown (the database sheet on an
    // animation page, or the skill sheet open): the idle step then paces itself.
    bool (*pfnIsPreviewAnimated)();
    // The sheets' idle calls (their Tick(1)).
    void (*pfnTickSheets)();
    // The world-map window, or none.
    HWND (*pfnGetWorldMapWindow)();
};
// Replaces the hooks; returns the previous set.
EDITOR_IDLE_HOOKS SetEditorIdleHooks(const EDITOR_IDLE_HOOKS& hooks);

// ---------------------------------------------------------------------------
// Windows of the libraries above the stage editor: the event editor and the
// database editor. The stage editor opens them only through these slots,
// which the start-up fills; an empty slot (a test of this library alone)
// means the window is not part of the program.
// ---------------------------------------------------------------------------
class DLG_CLASS;
class PROP_CLASS;
class cEvent;
struct EDITOR_WINDOW_HOOKS
{
    // The event palette beside the stage editor window: the new window, or none.
    DLG_CLASS* (*pfnCreateEventPalette)(DLG_CLASS* lpOwner);
    // The settings of one event (bStartEvent: the start event, not a stage
    // event): the new window, or none.
    DLG_CLASS* (*pfnCreateEventSettings)(DLG_CLASS* lpOwner, cEvent* lpEvent, int bStartEvent);
    // An event copied or cut on the map also goes to the event palette's own clipboard.
    void (*pfnSetEventPaletteClipboard)(const cEvent& event);
    // The database sheet: the new sheet, or none. It hides and disables the
    // registered windows while it is open, and brings them back, the owner in
    // front, when it cannot be made.
    PROP_CLASS* (*pfnCreateDatabase)(DLG_CLASS* lpOwner);
};
// Replaces the window hooks; returns the previous set.
EDITOR_WINDOW_HOOKS SetEditorWindowHooks(const EDITOR_WINDOW_HOOKS& hooks);
const EDITOR_WINDOW_HOOKS& GetEditorWindowHooks();

// ---------------------------------------------------------------------------
// The window class and the message loop
// ---------------------------------------------------------------------------

// Registers the top-level window's class: false when that fails.
bool RegisterEditorClass(HINSTANCE hInstance);
// The message loop until WM_QUIT; returns the quit message's wParam.
int RunMessageLoop();
// One pass of idle work; always 1.
int IdleStep();
