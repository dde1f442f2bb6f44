// The message-box family of both programs, its test seam and the game's full-screen route.
#pragma once

#include <windows.h>

#include "foundation/Log.h"

// ---------------------------------------------------------------------------
// Seam: every box of the family (and the graphics layer's full-screen box)
// is finally shown by SystemMessageBox, which calls the hook when one is set
// and MessageBoxA otherwise. Tests set a hook that records the texts and
// returns the button to press. SetMessageBoxHook returns the previous hook.
// ---------------------------------------------------------------------------
typedef int (*MESSAGEBOX_HOOK)(HWND hOwner, const char* szText, const char* szCaption, UINT uType);
MESSAGEBOX_HOOK SetMessageBoxHook(MESSAGEBOX_HOOK pfnHook);
int SystemMessageBox(HWND hOwner, const char* szText, const char* szCaption, UINT uType);

// ---------------------------------------------------------------------------
// Full-screen route: while the game's Direct3D screen runs full screen a box
// must be shown by the graphics layer. The graphics layer registers its box
// call (which shows its box through SystemMessageBox, owned by the game
// window) and a test of "set up successfully and full screen" that is asked
// at every box. Passing nulls removes the route. The editor never sets it.
// ---------------------------------------------------------------------------
typedef int (*FULLSCREEN_BOX)(const char* szText, const char* szCaption, UINT uType);
typedef bool (*FULLSCREEN_TEST)();
void SetFullScreenBoxRoute(FULLSCREEN_BOX pfnBox, FULLSCREEN_TEST pfnIsFullScreen);

// ---------------------------------------------------------------------------
// The family
// ---------------------------------------------------------------------------

// Box owned by the active window; returns the button pressed.
int ShowMessageBox(const char* szText, const char* szCaption, UINT uType);
// Box with an explicit owner (the full-screen route uses the game window instead).
int ShowMessageBoxOwner(HWND hOwner, const char* szText, const char* szCaption, UINT uType);
// Box with the text as is, caption "エラー" and an OK button.
int ErrorBoxText(const char* szText);
// Formatted (cut at 4195 characters) box with caption "エラー" and an OK button.
int ErrorBox(const char* szFormat, ...) V2_PRINTF(1, 2);
// "メモリが不足しています！", then WM_CLOSE to the program's main window (SetEndWindow).
void NotifyOutOfMemory();
// Yes/No end confirmation in Japanese or (bEnglish) English; true for Yes.
bool ConfirmQuit(HWND hOwner, int bEnglish);
