// A stand-in for the editor's window in whole-program runs of the game: the window a test play reports to, and the notices it got.
#include "test_support/EditorStandIn.h"

#include <cstring>

// Creates a window that is never shown and collects WM_COPYDATA messages as notices. The
// constructor stores the object's address in the window, and the window procedure finds the object
// through it. The destructor destroys the window before unregistering the class, which would fail
// while a window of it exists.
EditorStandIn::EditorStandIn(const char* szClass, const char* szTitle) : m_strClass(szClass)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &EditorStandIn::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = szClass;
    RegisterClassA(&wc);
    m_hWnd = CreateWindowExA(0, szClass, szTitle, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

EditorStandIn::~EditorStandIn()
{
    DestroyWindow(m_hWnd);
    UnregisterClassA(m_strClass.c_str(), GetModuleHandleA(nullptr));
}

LRESULT CALLBACK EditorStandIn::Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive during CreateWindowExA, before the address is stored; those
    // get the default handling.
    auto* lpThis = reinterpret_cast<EditorStandIn*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (uMsg == WM_COPYDATA && lpThis) {
        const auto* lpCds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        int32_t nValue = -1;
        // The sender's data is valid only while this message is handled, so the value is copied
        // out.
        if (lpCds->cbData == 4)
            std::memcpy(&nValue, lpCds->lpData, 4);
        lpThis->m_vecNotices.push_back({lpCds->dwData, nValue, lpCds->cbData, reinterpret_cast<HWND>(wParam)});
        return 1;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
