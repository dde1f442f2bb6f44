// Test helper for typed input: keys pressed by real input and held long enough for a program that reads the keyboard once a frame, and typed characters posted as a keyboard or an input method gives them.
#pragma once

#include <windows.h>

// Presses the key by real input, keeps it down for dwHoldMs and lets it go
// for dwGapMs: a program reading the state once a frame sees one press when
// both are longer than its frame. This thread's messages are pumped meanwhile.
void HoldKey(WORD wVk, DWORD dwHoldMs, DWORD dwGapMs);

// Typed text as a keyboard gives it: one WM_CHAR per Unicode character,
// posted through the W functions.
void PostUnicodeChars(HWND hWnd, const wchar_t* szText);
// Typed text as an input method gives it to an ANSI window: one WM_CHAR per
// byte of its Shift-JIS form (a lead byte, then its trail byte), posted
// through the ANSI functions.
void PostAnsiChars(HWND hWnd, const char* szText);
