// The game program's entry point.
// Placeholder until the game's start-up is built: it opens the 640x480 main
// window of class "Orrimade2" and nothing else.
#include <windows.h>

namespace {
LRESULT CALLBACK PlaceholderProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Closing the window destroys it by default handling; the quit message posted here is what
    // ends the loop in WinMain, or the process would live on without a window.
    if (uMsg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlaceholderProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Orrimade2";
    if (!RegisterClassA(&wc))
        return 0;
    RECT rc = {0, 0, 640, 480};
    DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Grows the 640x480 client area to the outer window size; left and top turn negative, so the
    // size below is taken as differences.
    AdjustWindowRect(&rc, dwStyle, FALSE);
    HWND hWnd = CreateWindowA("Orrimade2", "Vantrel2_Game", dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd)
        return 0;
    ShowWindow(hWnd, nCmdShow);
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 on an error, so both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
