// The editor's one sound preview player and the wave files it opens at start-up.
#pragma once

#include "foundation/MciPlayer.h"

// The editor's preview player (slots 0 to 4: decision, cancel, error, copy, free preview).
extern cMciPlayer g_MciPlayer;

// The wave files the editor opens on "waveaudio" at start-up, one per slot, ending with a null entry.
extern const char* const EDITOR_WAVE_FILES[6];
