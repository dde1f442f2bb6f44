// The game's start-up (InitGame) and shutdown (UnInitGame): devices, tables and files in their fixed order.
#pragma once

#include <windows.h>

#include "game/core/Sound.h"

// Brings every device, table and file of the game into memory; false when
// start-up failed (the failure has been reported already).
bool InitGame(int nCmdShow);
// Releases what InitGame created; safe after a partial start-up.
void UnInitGame();

// Sets the music manager up with the game's music tables, as the start-up
// does when the music option is on (the option scene turns music back on).
void InitGameBgm();

// The sound-effect entries and their descriptors.
extern SOUND_TABLE GameSounds;
extern SOUND_DESC_TABLE GameSoundDescs;
// System sound effects before the database's own.
constexpr int SYSTEM_SOUND_NUM = 18;
// Descriptors 0 to 17 from the system settings, 17 + i from database sound i (i >= 1).
void BuildSoundDescs(SOUND_DESC_TABLE& descs, int nVolume);

// Folders the game creates when missing, in order.
extern const char* const GameFolders[11];

// Runs once the project data is loaded, before the tables are used (the
// play layer's own start-up: random-name lists, test-play switches). Null
// runs nothing.
typedef void (*STARTUP_DATA_HOOK)();
void SetStartupDataHook(STARTUP_DATA_HOOK pfnHook);
