// The editor program's process-wide state, start-up, message loop with its idle step, and shutdown.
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
extern HANDLE hEditorMutex;      // the single-instance mutex
extern int bTestPlay;            // 1 while the game runs a test play
extern int bAppActive;           // last wParam of WM_ACTIVATEAPP seen by the top-level window
extern int bRestoreFocus;        // set when the editor's windows come back; consumed by IdleStep
extern int nEditorMode;          // EDITOR_MODE
extern uint8_t bAppInitialised;  // set as the last step of a successful InitApplication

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
// Start-up, loop and shutdown
// ---------------------------------------------------------------------------

// The whole program: logs, the single-instance mutex, the window class, the
// start-up, the message loop and the shutdown. Returns the exit code.
int RunEditor(HINSTANCE hInstance);

// Takes the single-instance mutex; when another editor holds it, asks whether
// to start a second copy. false when the program must end.
bool TakeSingleInstanceMutex();
void ReleaseEditorMutex();
// Registers the top-level window's class: false when that fails.
bool RegisterEditorClass(HINSTANCE hInstance);

// The start-up steps: false ends the program without a message loop.
bool InitApplication();
// The message loop until WM_QUIT; returns the quit message's wParam.
int RunMessageLoop();
// One pass of idle work; always 1.
int IdleStep();
// The shutdown steps.
void ExitApplication();

// Creates the project's folders (failures ignored).
void CreateProjectFolders();
// Start-up step: the configuration from e_data\EditConfig.dat (or its old place).
void LoadEditConfig();
// Opens the stage named by the configuration as the working stage: true when it loaded.
bool LoadLastStage(const std::string& szPath);
// System.ini over the system settings' defaults; a failed read leaves the defaults.
void ReadEditorSystemIni();
// Sets up music and the wave-audio previews; failures do not stop the start-up.
void InitEditorSound();
// Releases what InitEditorSound set up.
void ReleaseEditorSound();
// Writes data\GValInfo.dat: true when it was written.
bool SaveGValInfo();

// The battle-mode question for a freshly created project (modal dialog 233):
// the dialog's result, 0 or -1 when the dialog could not be created.
INT_PTR BattleModeDialog(HWND hOwner);
// Stores the combo's choice into the system settings and saves data\database\System.dat.
bool ApplyBattleMode(int nMode);
