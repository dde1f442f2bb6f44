// The editor's thread keyboard hook: copies keys of the active dialog to the dialog window, leaves input-method keys alone.
#pragma once

#include <windows.h>
#include <imm.h>

#include <cstdint>

// Posted by the hook to a dialog: a dialog key (wParam and lParam as in
// WM_KEYDOWN); the dialog answers it by sending WM_KEYDOWN to itself.
constexpr UINT WM_HOOK_DIALOGKEY = 2024;

// The input-method calls of the hook. Tests put their own in, since Wine
// under Xvfb has no input method to compose with.
struct IME_FUNCS
{
    HIMC(WINAPI* pfnGetContext)(HWND hWnd);
    LONG(WINAPI* pfnGetCompositionString)(HIMC hImc, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
    BOOL(WINAPI* pfnReleaseContext)(HWND hWnd, HIMC hImc);
};
// Replaces the calls (null restores the system's); returns the previous set.
IME_FUNCS SetImeFuncs(const IME_FUNCS* lpFuncs);
// The calls in use; the numeric edits read compositions through them too.
const IME_FUNCS& GetImeFuncs();

// One per dialog window: the window the hook copies keys to while it is active.
class cHook
{
public:
    cHook();
    // Takes the window's property away when it still points here, so the
    // hook never reaches a deleted object.
    virtual ~cHook();
    cHook(const cHook&) = delete;
    cHook& operator=(const cHook&) = delete;

    // Stores the window and flags, marks the window with the property
    // "cHook" and installs the process's hook when there is none yet.
    // 1 when the hook is in place, 0 when it could not be installed.
    int Install(HWND hWnd, int bModeless, int bEscape);

    // Space, the arrows, Delete and F1 to F8.
    static bool IsDialogKey(WPARAM nVirtKey);
    static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);

    // 1 while the hook saw Ctrl go down and not yet up.
    static int GetCtrlState();
    static void SetCtrlState(int bDown);
    // The process's hook handle, or none.
    static HHOOK GetHookHandle();
    // Unhooks at shutdown: 1 when no hook is left, 0 when the unhook failed.
    static int RemoveHook();

    HWND m_hWnd;
    int32_t m_bModeless;
    int32_t m_bEscape;  // 1 = swallow a stray Escape in this window too

private:
    // The key copies of step "active window is ours"; lParam bit 31 = released.
    void ForwardKey(WPARAM nVirtKey, LPARAM lParam) const;
};
