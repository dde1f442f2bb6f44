// System.ini reader shared by both programs, and the screen mode and frame-rate values the game derives from it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/Containers.h"
#include "model/System.h"

// The settings that must be known before the graphics device exists.
// cIni entry i of the system settings feeds the field its position names:
// 0 WindowMode, 1 Color, 2 VSync, 3 FrameRate, 4 ShowFps, 5 English, 6 Midi_DirectMusic.
struct cSystemIni
{
    int32_t bDirect3D = 1;         // the Direct3D 9 back-end; always 1
    int32_t WindowMode = 0;        // 0 full screen, 1 window, 2 resizable window
    int32_t Color = 0;             // bits per pixel; 0 = automatic
    int32_t FrameRate = 0;         // frames per second
    int32_t VSync = 0;             // 0 off, 1 on (2 and above count as 1)
    int32_t ShowFps = 0;           // 0 none, 2 line in the first font, other: line in the third font
    int32_t English = 0;           // English end confirmation
    int32_t Midi_DirectMusic = 0;  // MIDI through the outside library's DirectMusic device
};

// The program's System.ini settings.
extern cSystemIni IniSettings;

// Longest key or value kept; longer ones are cut there.
constexpr size_t SYSTEM_INI_TEXT_MAX = 2047;
// Key parts read before the reader gives up looking for "Exit".
constexpr int SYSTEM_INI_MAX_PASSES = 10000;

// Direct3D flag 1 and the seven fields from the values of entries 0 to 6.
void ApplyIniSettings(cSystemIni& settings, const VECTOR_CLASS<cIni>& entries);
// The editor's name for the same step.
inline void SetSystemIniDefaults(cSystemIni& settings, const VECTOR_CLASS<cIni>& entries)
{
    ApplyIniSettings(settings, entries);
}

// Applies every key of the file that names one of the first seven entries to
// the settings (the entries stay as they are). false when the file cannot be
// opened or ends before its "Exit" line.
bool ReadSystemIni(const char* szPath, cSystemIni& settings, const VECTOR_CLASS<cIni>& entries);

// The start-up step of both programs: the entries' defaults, then the file;
// when the file fails the defaults are applied again, so that a partly read
// file leaves no trace. With bReportFailure (the game) the failure is also
// written to the logs and shown. true when the file was read.
bool LoadSystemIni(const char* szPath, cSystemIni& settings, const VECTOR_CLASS<cIni>& entries,
                   bool bReportFailure);

// Values the game derives once at start-up.
struct cScreenValues
{
    int bWindowed = 1;
    int nFrameRate = 60;            // 20 to 60; 60 with vertical sync
    double dFrameRateFactor = 1.0;  // frame rate / 60
    double dFrameTimeFactor = 1.0;  // 60 / frame rate
    int nFrameTimeTenths = 10;      // int(60 / frame rate × 10)
    int nColorDepth = 32;
};

extern cScreenValues ScreenValues;

// Windowed flag, VSync folded to 0 or 1, and the frame-rate values; the rate
// in use is written back into FrameRate.
void DeriveFrameValues(cSystemIni& settings, cScreenValues& values);

enum SCREEN_MODE_CHECK
{
    SCREEN_MODE_OK,
    SCREEN_MODE_WINDOW_DEPTH,  // a window whose depth differs from the desktop's
    SCREEN_MODE_BAD_DEPTH,     // neither 16 nor 32 bits
};

// Chooses the colour depth (Color, or automatic: the desktop's in a window,
// 32 in full screen), writes it back into Color and checks it. Needs the
// windowed flag of DeriveFrameValues.
SCREEN_MODE_CHECK ChooseColourDepth(cSystemIni& settings, cScreenValues& values, int nDesktopDepth);
// The same with the error box of a refused mode: true when the mode is usable.
bool SetupColourDepth(cSystemIni& settings, cScreenValues& values, int nDesktopDepth);
