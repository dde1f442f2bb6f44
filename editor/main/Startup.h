// The editor program's start-up and shutdown: logs, the single-instance mutex, the project load, sound, the windows.
#pragma once

#include <windows.h>

#include <string>

#include "editor/stage/App.h"

extern HANDLE hEditorMutex;      // the single-instance mutex

// The whole program: logs, the single-instance mutex, the window class, the
// start-up, the message loop and the shutdown. Returns the exit code.
int RunEditor(HINSTANCE hInstance);

// Takes the single-instance mutex; when another editor holds it, asks whether
// to start a second copy. false when the program must end.
bool TakeSingleInstanceMutex();
void ReleaseEditorMutex();

// The start-up steps: false ends the program without a message loop.
bool InitApplication();
// Start-up step: plugs the event and database editors' windows into the
// stage editor (SetEditorWindowHooks) and their idle calls into the loop.
void InstallEditorHooks();
// The shutdown steps.
void ExitApplication();

// Creates the project's folders (failures ignored).
void CreateProjectFolders();
// Start-up step: the configuration from e_data\EditConfig.dat (or its old
// place); one that exists but cannot be read is noted to be kept (model/Project.h).
void LoadEditConfig();
// Start-up step after the project load: one box naming the files the editor
// went on without and the names they will be kept under; none when every file was read.
void ReportUnreadFiles();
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
