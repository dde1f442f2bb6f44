// Test helpers for this thread's message queue: pumping it, pumping until a condition holds, taking one message out.
#pragma once

#include <windows.h>

#include <functional>

// Dispatches every message waiting for this thread (translated first). False
// when a WM_QUIT was among them (it is taken out, not dispatched). A message
// that fnFilter answers true for (a main loop's pre-translation) is taken
// out without being dispatched.
bool PumpMessages(const std::function<bool(MSG&)>& fnFilter = nullptr);

// Pumps this thread's messages and checks the condition every dwStepMs until
// it holds (true) or dwTimeoutMs have passed (false). A WM_QUIT does not end it.
bool PumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs = 10000, DWORD dwStepMs = 10);

// Pumps for a while whatever happens (lets posted work and timers run).
void PumpFor(DWORD dwMs);

// Takes the first waiting message uMsg for hWnd (null: any window of the
// thread) out of the queue without dispatching it; true when there was one.
bool TakeMessage(HWND hWnd, UINT uMsg, MSG* lpMsg = nullptr);
