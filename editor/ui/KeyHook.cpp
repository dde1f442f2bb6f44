// The thread keyboard hook of the editor's dialogs and its input-method checks.
#include "editor/ui/KeyHook.h"

#include "foundation/Log.h"

namespace {

const char* const HOOK_PROP = "cHook";

const IME_FUNCS SYSTEM_IME = {&ImmGetContext, &ImmGetCompositionStringA, &ImmReleaseContext};
IME_FUNCS s_Ime = SYSTEM_IME;

HHOOK s_hHook = nullptr;
int32_t s_bCtrlDown = 0;

bool IsKeyReleased(LPARAM lParam)
{
    return (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
}

// A key typed with Alt held or into an open menu belongs to the menu: its
// copy would reach the menu loop as a second key and pick another item.
bool IsMenuKey(LPARAM lParam)
{
    if (HIWORD(lParam) & KF_ALTDOWN)
        return true;
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

// Enter that starts a new line in the focused multi-line edit (one made to
// want it, or Ctrl+Enter) belongs to the edit alone: its copy would reach the
// dialog's own key handling, which takes Enter for the default button.
bool IsLineBreakInEdit(WPARAM nVirtKey)
{
    if (nVirtKey != VK_RETURN)
        return false;
    HWND hFocus = GetFocus();
    char szClass[16] = "";
    if (!hFocus || !GetClassNameA(hFocus, szClass, sizeof(szClass)) || _stricmp(szClass, "Edit") != 0)
        return false;
    const LONG_PTR nStyle = GetWindowLongPtrA(hFocus, GWL_STYLE);
    if (!(nStyle & ES_MULTILINE) || (nStyle & ES_READONLY))
        return false;
    return (nStyle & ES_WANTRETURN) || (GetKeyState(VK_CONTROL) & 0x8000);
}

// A window's input context for the length of one hook call; released in every case.
class IME_CONTEXT
{
public:
    explicit IME_CONTEXT(HWND hWnd) : m_hWnd(hWnd), m_hImc(s_Ime.pfnGetContext(hWnd))
    {
        if (!m_hImc)
            ECMSP("Err ImmGetContext");
    }
    ~IME_CONTEXT()
    {
        if (m_hImc)
            s_Ime.pfnReleaseContext(m_hWnd, m_hImc);
    }
    IME_CONTEXT(const IME_CONTEXT&) = delete;
    IME_CONTEXT& operator=(const IME_CONTEXT&) = delete;

    bool IsValid() const { return m_hImc != nullptr; }
    // Without a context nothing counts as being composed.
    bool IsComposing() const
    {
        return m_hImc && s_Ime.pfnGetCompositionString(m_hImc, GCS_COMPSTR, nullptr, 0) > 0;
    }

private:
    HWND m_hWnd;
    HIMC m_hImc;
};

// A window without key copies (or one that asks for it) loses a stray
// Escape; Escape that cancels a composition goes through.
bool SwallowsEscape(HWND hActive, const cHook* lpHook, WPARAM nVirtKey)
{
    if (nVirtKey != VK_ESCAPE || (lpHook && !lpHook->m_bEscape))
        return false;
    IME_CONTEXT context(hActive);
    return context.IsValid() && !context.IsComposing();
}

}  // namespace

IME_FUNCS SetImeFuncs(const IME_FUNCS* lpFuncs)
{
    IME_FUNCS previous = s_Ime;
    s_Ime = lpFuncs ? *lpFuncs : SYSTEM_IME;
    return previous;
}

const IME_FUNCS& GetImeFuncs()
{
    return s_Ime;
}

cHook::cHook() : m_hWnd(nullptr), m_bModeless(0), m_bEscape(0) {}

cHook::~cHook()
{
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, HOOK_PROP) == this)
        RemovePropA(m_hWnd, HOOK_PROP);
}

int cHook::Install(HWND hWnd, int bModeless, int bEscape)
{
    m_hWnd = hWnd;
    m_bModeless = bModeless;
    m_bEscape = bEscape;
    SetPropA(hWnd, HOOK_PROP, this);
    if (!s_hHook)
        s_hHook = SetWindowsHookExA(WH_KEYBOARD, &cHook::HookProc, nullptr, GetCurrentThreadId());
    return s_hHook ? 1 : 0;
}

bool cHook::IsDialogKey(WPARAM nVirtKey)
{
    switch (nVirtKey) {
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
        return true;
    default:
        return nVirtKey >= VK_F1 && nVirtKey <= VK_F8;
    }
}

LRESULT CALLBACK cHook::HookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode < 0 || nCode == HC_NOREMOVE)
        return CallNextHookEx(s_hHook, nCode, wParam, lParam);

    HWND hActive = GetActiveWindow();
    if (hActive) {
        const cHook* lpHook = static_cast<const cHook*>(GetPropA(hActive, HOOK_PROP));
        if (SwallowsEscape(hActive, lpHook, wParam))
            return 1;
        if (lpHook && lpHook->m_hWnd == hActive)
            lpHook->ForwardKey(wParam, lParam);
    }
    // The focused control still gets the key.
    return CallNextHookEx(s_hHook, nCode, wParam, lParam);
}

void cHook::ForwardKey(WPARAM nVirtKey, LPARAM lParam) const
{
    // A modeless dialog gets its Ctrl combinations as accelerators instead.
    if (IsKeyReleased(lParam)) {
        if (nVirtKey == VK_CONTROL)
            s_bCtrlDown = 0;
        if (!(m_bModeless && s_bCtrlDown) && !IsMenuKey(lParam))
            PostMessageA(m_hWnd, WM_KEYUP, nVirtKey, lParam);
        return;
    }
    if (IsMenuKey(lParam))
        return;
    IME_CONTEXT context(m_hWnd);
    bool bComposing = context.IsComposing();
    // Enter that confirms a composition belongs to the input method.
    if (nVirtKey == VK_RETURN && bComposing)
        return;
    if (nVirtKey == VK_TAB || IsLineBreakInEdit(nVirtKey))
        return;
    if (!bComposing && IsDialogKey(nVirtKey)) {
        PostMessageA(m_hWnd, WM_HOOK_DIALOGKEY, nVirtKey, lParam);
        return;
    }
    if (nVirtKey == VK_CONTROL)
        s_bCtrlDown = 1;
    if (!(m_bModeless && s_bCtrlDown))
        PostMessageA(m_hWnd, WM_KEYDOWN, nVirtKey, lParam);
}

int cHook::GetCtrlState()
{
    return s_bCtrlDown;
}

void cHook::SetCtrlState(int bDown)
{
    s_bCtrlDown = bDown ? 1 : 0;
}

HHOOK cHook::GetHookHandle()
{
    return s_hHook;
}

int cHook::RemoveHook()
{
    if (!s_hHook)
        return 1;
    if (!UnhookWindowsHookEx(s_hHook))
        return 0;
    s_hHook = nullptr;
    return 1;
}
