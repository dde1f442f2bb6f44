// Test helper for programs that read the keyboard's state once a frame: keys pressed by real input and held long enough to be seen.
#pragma once

#include <windows.h>

// Presses the key by real input, keeps it down for dwHoldMs and lets it go
// for dwGapMs: a program reading the state once a frame sees one press when
// both are longer than its frame. This thread's messages are pumped meanwhile.
void HoldKey(WORD wVk, DWORD dwHoldMs, DWORD dwGapMs);
