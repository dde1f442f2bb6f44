// A bare Direct3D 9 window, the yardstick of the benchmark's start-up case:
// the game's window, its device made with the game's parameters, one cleared
// frame presented (with V2_BARE_PICTURE set in its environment, one picture
// drawn on it first). Its time marks go through the same shared block as the
// game's, so the benchmark times both the same way. It reads nothing of the
// project but the screen keys of System.ini, and writes nothing.
#include <windows.h>

#include <d3d9.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/core/StartupTimes.h"

namespace {

constexpr char WINDOW_CLASS[] = "Orrimade2";  // the game's, so that the runner finds it
constexpr DWORD WINDOW_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr UINT REFRESH_RATE = 60;

// The System.ini keys that decide the device; the game's defaults when absent.
struct SCREEN_KEYS
{
    int nWindowMode = 1;
    int nColor = 0;
    int nVSync = 0;
};

SCREEN_KEYS ReadScreenKeys()
{
    SCREEN_KEYS keys;
    std::FILE* fp = std::fopen("System.ini", "rb");
    if (!fp)
        return keys;
    char szLine[256];
    while (std::fgets(szLine, sizeof(szLine), fp) && std::strncmp(szLine, "Exit", 4) != 0) {
        const char* lpEq = std::strchr(szLine, '=');
        if (!lpEq)
            continue;
        const int nValue = std::atoi(lpEq + 1);
        const size_t nKey = static_cast<size_t>(lpEq - szLine);
        if (nKey == 10 && std::strncmp(szLine, "WindowMode", nKey) == 0)
            keys.nWindowMode = nValue;
        else if (nKey == 5 && std::strncmp(szLine, "Color", nKey) == 0)
            keys.nColor = nValue;
        else if (nKey == 5 && std::strncmp(szLine, "VSync", nKey) == 0)
            keys.nVSync = nValue >= 1 ? 1 : 0;
    }
    std::fclose(fp);
    return keys;
}

LRESULT CALLBACK BareWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

HWND CreateBareWindow(HINSTANCE hInstance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = BareWindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExA(&wc))
        return nullptr;
    RECT rc = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    AdjustWindowRectEx(&rc, WINDOW_STYLE, FALSE, 0);
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    RECT rcDesktop = {};
    GetWindowRect(GetDesktopWindow(), &rcDesktop);
    return CreateWindowExA(0, WINDOW_CLASS, "", WINDOW_STYLE, (rcDesktop.right - nWidth) / 2,
                           (rcDesktop.bottom - nHeight) / 2, nWidth, nHeight, nullptr, nullptr, hInstance, nullptr);
}

// In a window with vertical sync the game first asks the display for 60 Hz
// and keeps vertical sync only when it runs at that rate.
bool KeepVSync(IDirect3D9* lpD3D)
{
    DEVMODEA dm = {};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_DISPLAYFREQUENCY;
    dm.dmDisplayFrequency = REFRESH_RATE;
    if (ChangeDisplaySettingsA(&dm, CDS_TEST) == DISP_CHANGE_SUCCESSFUL)
        ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN);
    D3DDISPLAYMODE mode = {};
    lpD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    return mode.RefreshRate == REFRESH_RATE;
}

// The device as the game makes it: the same presentation parameters, hardware
// vertex processing first, software when that is refused.
IDirect3DDevice9* CreateDevice(IDirect3D9* lpD3D, HWND hWnd, const SCREEN_KEYS& keys)
{
    const bool bWindowed = keys.nWindowMode != 0;
    HDC hdc = GetDC(hWnd);
    const int nDesktopDepth = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hWnd, hdc);
    const int nDepth = keys.nColor != 0 ? keys.nColor : (bWindowed ? nDesktopDepth : 32);
    D3DCAPS9 caps = {};
    lpD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    D3DPRESENT_PARAMETERS pp = {};
    bool bVSync = keys.nVSync != 0;
    if (bWindowed) {
        pp.Windowed = TRUE;
        if (bVSync)
            bVSync = KeepVSync(lpD3D);
    } else {
        pp.BackBufferWidth = SCREEN_WIDTH;
        pp.BackBufferHeight = SCREEN_HEIGHT;
        pp.FullScreen_RefreshRateInHz = REFRESH_RATE;
    }
    pp.PresentationInterval = bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    pp.BackBufferFormat = nDepth == 16 ? (bWindowed ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5) : D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    pp.SwapEffect =
        (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = hWnd;
    IDirect3DDevice9* lpDevice = nullptr;
    for (DWORD dwVertex : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        D3DPRESENT_PARAMETERS ppTry = pp;
        if (SUCCEEDED(lpD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd, dwVertex, &ppTry, &lpDevice)))
            return lpDevice;
    }
    return nullptr;
}

// One picture the size of the screen, drawn as the game draws its pictures:
// a textured quad, alpha blended. A first frame that shows anything pays the
// renderer's first texture upload and first shaders; this one pays no more.
void DrawOnePicture(IDirect3DDevice9* lpDevice)
{
    constexpr UINT TEX_WIDTH = 1024;
    constexpr UINT TEX_HEIGHT = 512;
    IDirect3DTexture9* lpTexture = nullptr;
    if (FAILED(lpDevice->CreateTexture(TEX_WIDTH, TEX_HEIGHT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &lpTexture,
                                       nullptr)))
        return;
    D3DLOCKED_RECT lock = {};
    if (SUCCEEDED(lpTexture->LockRect(0, &lock, nullptr, 0))) {
        for (UINT y = 0; y < TEX_HEIGHT; ++y) {
            auto* lpRow = reinterpret_cast<DWORD*>(static_cast<char*>(lock.pBits) + y * lock.Pitch);
            for (UINT x = 0; x < TEX_WIDTH; ++x)
                lpRow[x] = D3DCOLOR_ARGB(255, x * 255 / TEX_WIDTH, 64, y * 255 / TEX_HEIGHT);
        }
        lpTexture->UnlockRect(0);
    }
    struct VERTEX
    {
        float x, y, z, rhw;
        D3DCOLOR dwColor;
        float u, v;
    };
    const float u = static_cast<float>(SCREEN_WIDTH) / TEX_WIDTH;
    const float v = static_cast<float>(SCREEN_HEIGHT) / TEX_HEIGHT;
    const VERTEX aQuad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                             {SCREEN_WIDTH, 0, 0, 1, 0xFFFFFFFF, u, 0},
                             {0, SCREEN_HEIGHT, 0, 1, 0xFFFFFFFF, 0, v},
                             {SCREEN_WIDTH, SCREEN_HEIGHT, 0, 1, 0xFFFFFFFF, u, v}};
    lpDevice->BeginScene();
    lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    lpDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    lpDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    lpDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    lpDevice->SetTexture(0, lpTexture);
    lpDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, aQuad, sizeof(VERTEX));
    lpDevice->EndScene();
    lpDevice->SetTexture(0, nullptr);
    lpTexture->Release();
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    MarkStartup(STARTUP_ENTRY);
    HWND hWnd = CreateBareWindow(hInstance);
    if (!hWnd)
        return 1;
    MarkStartup(STARTUP_WINDOW);
    const SCREEN_KEYS keys = ReadScreenKeys();
    IDirect3D9* lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* lpDevice = lpD3D ? CreateDevice(lpD3D, hWnd, keys) : nullptr;
    if (!lpDevice) {
        if (lpD3D)
            lpD3D->Release();
        DestroyWindow(hWnd);
        return 1;
    }
    MarkStartup(STARTUP_DEVICE);
    ShowWindow(hWnd, nCmdShow);
    MarkStartup(STARTUP_SHOWN);
    lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    if (GetEnvironmentVariableA("V2_BARE_PICTURE", nullptr, 0) != 0)
        DrawOnePicture(lpDevice);
    lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    PublishStartupTimes();

    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    lpDevice->Release();
    lpD3D->Release();
    return 0;
}
