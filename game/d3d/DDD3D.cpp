// The Direct3D 9 device of the graphics layer: set-up, presenting, restore after a loss, message boxes in full screen.
#include "game/d3d/DDD3D.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/WorkAhead.h"
#include "game/core/DDShared.h"
#include "game/d3d/SystemReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Sets up the Direct3D 9 device, presents frames, and brings the device and its surfaces back
// after a loss. DDInit stores the settings, and DDInitD3D then builds lpDTCon step by step:
// Direct3D object, caps, present parameters, device, back buffer, work surfaces. A failing step
// leaves the half-made record for DDInit to release. After that, draws open a scene on demand and
// DDFlip closes and presents it; when DDFlip answers false, DDRestoreDevice releases what blocks a
// reset, resets, and rebuilds the surfaces from their saved records. Almost every function works
// on lpDTCon, so it must be null whenever no device record exists.
cD3DDevice* lpDTCon = nullptr;

namespace {

constexpr UINT D3D_SDK = 32;
constexpr UINT REFRESH_RATE = 60;

// Not touched by DDUnInit, because DDInit calls that first and would otherwise lose the overrides
// before reading them.
DD_TEST_OVERRIDES g_Overrides;
// While set, DDFlip reports a loss without presenting and DDRestoreDevice takes the device as
// ready for a reset. A successful reset or DDUnInit clears it.
bool g_bSimulatedLoss = false;

// Transparent colour given before the device existed.
RGBTRIPLE g_PendingTransmit = {};

// Why the set-up failed, shown once the half-made device is gone (a full-screen
// device would hide the box); empty when the failing step has shown its own.
std::string g_strInitFailure;

// The Direct3D object made on a worker thread. Making it is most of the
// device's time and needs nothing of the game, so it can run while the
// window and the tables are made; DDInit takes it, or makes its own when
// none was started. Whatever was not taken is released at the end.
class DIRECT3D_AHEAD
{
public:
    ~DIRECT3D_AHEAD()
    {
        // The worker writes m_lpD3D through this object, so it must have finished before the
        // pointer is read or the object goes away.
        m_Work.Wait();
        if (m_lpD3D)
            m_lpD3D->Release();
    }

    void Begin()
    {
        // The lambda captures this, so the object has to stay where it is until the worker is
        // done; the static instance below does.
        m_Work.Start([this] { m_lpD3D = Direct3DCreate9(D3D_SDK); });
    }

    // The worker's object (null when it could not make one), else a new one.
    IDirect3D9* Take()
    {
        if (!Made())
            return Direct3DCreate9(D3D_SDK);
        // Ownership passes to the caller here. Clearing both members keeps the destructor from
        // releasing the object a second time and makes the next Take create a new one.
        m_bMade = false;
        IDirect3D9* lpD3D = m_lpD3D;
        m_lpD3D = nullptr;
        return lpD3D;
    }

    // The worker's object not taken yet, waited for; null when there is none.
    IDirect3D9* Held()
    {
        // Called for its wait alone: after it the worker no longer writes m_lpD3D, so the read
        // below does not race.
        Made();
        return m_lpD3D;
    }

private:
    // Whether a worker's answer is in and not taken yet.
    bool Made()
    {
        // The answer is remembered in m_bMade, so Held can wait for the worker first and a later
        // Take still finds the object.
        if (m_Work.Wait())
            m_bMade = true;
        return m_bMade;
    }

    cWorkAhead m_Work;
    IDirect3D9* m_lpD3D = nullptr;
    // Kept apart from m_lpD3D because a worker that finished with null is also an answer: Take
    // then returns that null and does not try again.
    bool m_bMade = false;
};

DIRECT3D_AHEAD s_Direct3DAhead;

// Returns false so that a failing step can store its text and leave in one statement. A later
// failure overwrites an earlier text, and DDInit shows what is stored only when the whole set-up
// has failed.
bool InitFailed(const std::string& strReason)
{
    g_strInitFailure = strReason;
    return false;
}

std::string HexText(HRESULT hr)
{
    char szHex[16];
    // Eight digits and the terminator take 9 of the 16 bytes; D3DERR_DEVICELOST comes out as
    // 88760868.
    std::snprintf(szHex, sizeof(szHex), "%08X", static_cast<unsigned>(hr));
    return szHex;
}

const char* FormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    case D3DFMT_A4R4G4B4: return "A4R4G4B4";
    default: return "?";
    }
}

void HideCursor()
{
    // ShowCursor changes a counter and returns its new value; the cursor is visible while that is
    // 0 or more. From a counter of 1 the calls return 0 and then -1, which ends the loop. One call
    // would not be enough if the cursor had been shown more than once.
    while (ShowCursor(FALSE) >= 0) {
    }
}

void ShowTheCursor()
{
    // The counterpart of HideCursor: it counts up until the value reaches 0, so one call is enough
    // after a HideCursor that stopped at -1.
    while (ShowCursor(TRUE) < 0) {
    }
}

// Asks the display for 60 Hz and reads what it runs at; vertical sync is
// switched off when that is not 60.
void CheckRefreshRate(cD3DDevice* lpCon)
{
    DEVMODEA dm = {};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_DISPLAYFREQUENCY;
    dm.dmDisplayFrequency = REFRESH_RATE;
    // With a refresh rate given by a test, the real display mode is left alone.
    if (g_Overrides.nRefreshRate < 0) {
        // CDS_TEST only asks whether the mode would be accepted; the real change is made after a
        // yes.
        if (ChangeDisplaySettingsA(&dm, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) {
            ReportAndEC("ChangeDisplaySettings != DISP_CHANGE_SUCCESSFUL");
        } else {
            LONG nResult = ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN);
            if (nResult != DISP_CHANGE_SUCCESSFUL)
                ReportAndEC("ChangeDisplaySettings Err = %x", static_cast<unsigned>(nResult));
        }
    }
    D3DDISPLAYMODE mode = {};
    lpCon->m_lpD3D->GetAdapterDisplayMode(lpCon->m_nAdapter, &mode);
    // The mode was zeroed above, so a query that fails reads as rate 0 and also ends with vertical
    // sync off.
    const UINT nRate = g_Overrides.nRefreshRate >= 0 ? static_cast<UINT>(g_Overrides.nRefreshRate) : mode.RefreshRate;
    ReportAndEC("RefreshRate : %d", static_cast<int>(nRate));
    // Exact comparison: a display that reports 59 or 75 counts as a failed change.
    if (nRate != REFRESH_RATE) {
        DDClearVSync();
        ReportAndEC("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！");
    }
}

// Needs m_lpD3D, m_Caps and m_BackFormat to be filled in already. The result stays in m_d3dpp,
// from which both device creation and every later reset start.
void FillPresentParameters(cD3DDevice* lpCon, const DD_SETTINGS& s)
{
    D3DPRESENT_PARAMETERS& pp = lpCon->m_d3dpp;
    pp = {};
    if (s.bWindowed) {
        // The back buffer size stays 0, which makes Direct3D use the window's client area, and the
        // full-screen rate stays 0 as a windowed device requires.
        pp.Windowed = TRUE;
        if (s.bVSync)
            CheckRefreshRate(lpCon);
    } else {
        pp.Windowed = FALSE;
        pp.BackBufferWidth = static_cast<UINT>(s.nWidth);
        pp.BackBufferHeight = static_cast<UINT>(s.nHeight);
        pp.FullScreen_RefreshRateInHz = REFRESH_RATE;
    }
    // Read from the settings again after CheckRefreshRate, which may just have switched vertical
    // sync off.
    pp.PresentationInterval = DDGetSettings().bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    pp.BackBufferFormat = lpCon->m_BackFormat;
    // D3DSWAPEFFECT_COPY, which may be chosen below, is allowed with a single back buffer only.
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.EnableAutoDepthStencil = FALSE;
    // Direct3D's dialog box mode, which DDSetDialogBoxMode relies on in full screen, requires a
    // lockable back buffer.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    pp.SwapEffect = (lpCon->m_Caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? D3DSWAPEFFECT_DISCARD
                                                                                     : D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = s.hWnd;
}

// Must run before FillPresentParameters, which picks the swap effect from m_Caps. A failed query
// is only logged; the caps then keep the zeros they were made with.
void TakeCaps(cD3DDevice* lpCon)
{
    if (FAILED(lpCon->m_lpD3D->GetDeviceCaps(lpCon->m_nAdapter, lpCon->m_DevType, &lpCon->m_Caps)))
        ECSP("GetDeviceCaps Err");
    // Overrides go into m_Caps itself, before the flags and maxima below are derived, so both
    // views agree.
    if (g_Overrides.bTextureCaps) {
        lpCon->m_Caps.TextureCaps = g_Overrides.dwTextureCaps;
        lpCon->m_Caps.MaxTextureWidth = g_Overrides.dwMaxTextureWidth;
        lpCon->m_Caps.MaxTextureHeight = g_Overrides.dwMaxTextureHeight;
    }
    lpCon->m_bPow2 = (lpCon->m_Caps.TextureCaps & D3DPTEXTURECAPS_POW2) ? 1 : 0;
    lpCon->m_bSquare = (lpCon->m_Caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : 0;
    lpCon->m_nMaxTexWidth = static_cast<int>(lpCon->m_Caps.MaxTextureWidth);
    lpCon->m_nMaxTexHeight = static_cast<int>(lpCon->m_Caps.MaxTextureHeight);
}

// Tries hardware vertex processing first and software second. On failure the reason is left for
// DDInit and m_lpDevice is null, so the call can be repeated with another back buffer format.
bool CreateTheDevice(cD3DDevice* lpCon, HWND hWnd)
{
    // CreateDevice may write into the parameters it is given. Working on a copy keeps m_d3dpp as
    // requested, for the second try and for resets.
    D3DPRESENT_PARAMETERS pp = lpCon->m_d3dpp;
    HRESULT hr = lpCon->m_lpD3D->CreateDevice(lpCon->m_nAdapter, lpCon->m_DevType, hWnd,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &lpCon->m_lpDevice);
    const char* szKind = "Device HAL-HARD";
    if (FAILED(hr)) {
        pp = lpCon->m_d3dpp;
        hr = lpCon->m_lpD3D->CreateDevice(lpCon->m_nAdapter, lpCon->m_DevType, hWnd,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &lpCon->m_lpDevice);
        szKind = "Device HAL-SOFT";
    }
    if (FAILED(hr)) {
        lpCon->m_lpDevice = nullptr;
        ECSP("CreateDevice Err");
        return InitFailed(std::string("画面（Direct3Dデバイス）を作成できません！ゲームを中止します。\n(") +
                          (lpCon->m_d3dpp.Windowed ? "ウインドウ" : "フルスクリーン") + " " +
                          FormatName(lpCon->m_BackFormat) + " hr = " + HexText(hr) + ")");
    }
    ReportAndEC("%s", szKind);
    ReportAndEC("%s", FormatName(lpCon->m_BackFormat));
    return true;
}

// The back buffer's record: the device's own surface, id 0, with its quad buffer.
bool TakeBackBuffer(cD3DDevice* lpCon)
{
    // Called at set-up and again after each reset. The record and its quad buffer are made the
    // first time only; later calls just fetch the new surface and its description.
    DD_SURFACE& bb = lpCon->m_BackBuffer;
    if (!bb.lpDT) {
        bb.lpDT = new DD_TEXTURE{};
        std::strcpy(bb.szSurfaceType, "BackBuffer");
        // "E" marks a surface without an image file, the same mark that RebuildCreatedSurfaces
        // tests.
        std::strcpy(bb.szFileName, "E");
        bb.nWidth = bb.nTexWidth = DDGetSettings().nWidth;
        bb.nHeight = bb.nTexHeight = DDGetSettings().nHeight;
        // The drawing code recognises the back buffer by this id; the counter for other textures
        // starts at 1.
        bb.lpDT->nId = 0;
        bb.lpDT->nBits = DDGetSettings().nBpp;
        bb.lpDT->bRenderTarget = 1;
        bb.lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
        HRESULT hr = S_OK;
        if (!DDCreateQuadBuffer(bb.lpDT, &hr)) {
            ReportAndEC("Back CreateVertexBuffer Err %x", static_cast<unsigned>(hr));
            return InitFailed("画面の頂点バッファを作成できません！ゲームを中止します。");
        }
    }
    // GetBackBuffer adds a reference, which ReleaseForReset has to give back or the next reset
    // fails.
    const HRESULT hr = lpCon->m_lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb.lpDT->lpSurface);
    if (FAILED(hr))
        return InitFailed("バックバッファを取得できません！ゲームを中止します。(hr = " + HexText(hr) + ")");
    bb.lpDT->lpSurface->GetDesc(&bb.lpDT->desc);
    return true;
}

bool CreateDeviceSurface(DD_SURFACE& sd, const char* szType, int nWidth, int nHeight)
{
    if (!DDCreateSurface(&sd, nWidth, nHeight, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0))
        return InitFailed(std::string("作業用の画面（") + szType + "）を作成できません！ゲームを中止します。");
    std::strcpy(sd.szSurfaceType, szType);
    // The saved copy needs the name as well, since a device restore works from it and logs it.
    std::strcpy(sd.lpDT->Saved.szSurfaceType, szType);
    return true;
}

// On false, lpDTCon may be left partly filled; the caller must run ReleaseDevice. The two checks
// before any device exists show their own box, while later steps store their text with InitFailed.
bool DDInitD3D()
{
    const DD_SETTINGS& s = DDGetSettings();
    const int nDdi = GetDisplayDdiVersion();
    if (nDdi < 9) {
        ReportAndShow("ビデオカードのドライバがDirectX9をサポートしていません！ %d", nDdi);
        return false;
    }
    lpDTCon = new cD3DDevice;
    lpDTCon->rgbTransmit = g_PendingTransmit;
    // Called again now that lpDTCon exists, because only then are the key and clear colours set
    // from the three components.
    DDSetTransmit(g_PendingTransmit.rgbtRed, g_PendingTransmit.rgbtGreen, g_PendingTransmit.rgbtBlue);
    lpDTCon->m_lpD3D = s_Direct3DAhead.Take();
    if (!lpDTCon->m_lpD3D) {
        ReportAndShow("ビデオカードがDirectX9をサポートしていません！");
        return false;
    }
    lpDTCon->m_vRenderStates.assign(1, DD_DEFAULT_RENDERSTATE);
    TakeCaps(lpDTCon);
    if (s.nBpp == 32)
        lpDTCon->m_BackFormat = D3DFMT_X8R8G8B8;
    else if (s.nBpp == 16)
        lpDTCon->m_BackFormat = s.bWindowed ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
    else
        return InitFailed("色数 " + std::to_string(s.nBpp) + " ビットの画面は作成できません！ゲームを中止します。");
    FillPresentParameters(lpDTCon, s);
    if (!CreateTheDevice(lpDTCon, s.hWnd)) {
        // Not every display takes an alpha bit in a 16-bit window; its own format serves as well.
        if (!(s.nBpp == 16 && s.bWindowed))
            return false;
        // Both copies of the format must change: m_BackFormat is used in messages, while m_d3dpp
        // is what creation and later resets read.
        lpDTCon->m_BackFormat = D3DFMT_R5G6B5;
        lpDTCon->m_d3dpp.BackBufferFormat = D3DFMT_R5G6B5;
        if (!CreateTheDevice(lpDTCon, s.hWnd))
            return false;
    }
    DDSetDefaultRenderStates();
    if (!TakeBackBuffer(lpDTCon))
        return false;
    // Points at a member of lpDTCon, so the address holds for as long as the device record does.
    lpDTCon->m_lpParking = &lpDTCon->m_VirBackBuffer;
    if (!CreateDeviceSurface(lpDTCon->m_VirBackBuffer, "VirBackBuffer", s.nWidth, s.nHeight) ||
        !CreateDeviceSurface(lpDTCon->m_WorkSD, "WorkSD", s.nWidth, s.nHeight))
        return false;
    // Comes after every step that can fail, so a failed set-up leaves the cursor as it was.
    if (!s.bWindowed)
        HideCursor();
    return true;
}

void ReleaseDeviceRecord(DD_SURFACE& sd)
{
    DDReleaseSurface(&sd);
}

// Everything of the device; records still holding textures lose them.
void ReleaseDevice()
{
    if (!lpDTCon)
        return;
    // The objects go before the device that made them, and the device before the Direct3D object.
    ReleaseDeviceRecord(lpDTCon->m_WorkSD);
    ReleaseDeviceRecord(lpDTCon->m_VirBackBuffer);
    ReleaseDeviceRecord(lpDTCon->m_BackBuffer);
    // Frees only the Direct3D objects. The DD_TEXTURE parts stay, since the records that point to
    // them may outlive the device.
    for (DD_TEXTURE* lpDT : lpDTCon->m_vCreated)
        DDReleaseTextureObjects(lpDT);
    lpDTCon->m_vCreated.clear();
    if (lpDTCon->m_lpDevice)
        lpDTCon->m_lpDevice->Release();
    if (lpDTCon->m_lpD3D)
        lpDTCon->m_lpD3D->Release();
    delete lpDTCon;
    lpDTCon = nullptr;
}

// Every default-pool object goes before a reset: the render targets, the
// bindings that hold them, the back buffer and the fonts' objects.
void ReleaseForReset()
{
    LPDIRECT3DDEVICE9 lpDevice = lpDTCon->m_lpDevice;
    // A reset must not happen inside an open scene.
    DDEndSceneIfActive();
    // A bound texture is still referenced by the device, so releasing our own pointer would not
    // free it. The same holds for the vertex and index buffers below.
    for (DWORD i = 0; i < 2; ++i)
        lpDevice->SetTexture(i, nullptr);
    lpDevice->SetStreamSource(0, nullptr, 0, 0);
    lpDevice->SetIndices(nullptr);
    // Render target 0 cannot be set to null in Direct3D 9. Putting the back buffer there makes the
    // device let go of whichever texture was the target.
    if (lpDTCon->m_BackBuffer.lpDT && lpDTCon->m_BackBuffer.lpDT->lpSurface)
        lpDevice->SetRenderTarget(0, lpDTCon->m_BackBuffer.lpDT->lpSurface);
    for (DD_TEXTURE* lpDT : lpDTCon->m_vCreated) {
        // System-memory textures survive a reset and keep their contents.
        if (lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM)
            continue;
        if (lpDT->lpSurface) {
            lpDT->lpSurface->Release();
            // Nulling the pointer matters because DDRestoreDevice can fail after this and be
            // called again, which runs the loop a second time.
            lpDT->lpSurface = nullptr;
        }
        if (lpDT->lpTexture) {
            lpDT->lpTexture->Release();
            lpDT->lpTexture = nullptr;
        }
    }
    for (size_t i = 0; i < lpDTCon->m_vFonts.size(); ++i) {
        ECSP("Font i = %d", static_cast<int>(i));
        HRESULT hr = lpDTCon->m_vFonts[i]->OnLostDevice();
        // A client that fails is logged and the others still get their call.
        if (FAILED(hr))
            ECSP("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
    }
    DD_TEXTURE* lpBack = lpDTCon->m_BackBuffer.lpDT;
    if (lpBack && lpBack->lpSurface) {
        lpBack->lpSurface->Release();
        lpBack->lpSurface = nullptr;
    }
}

// Every created record gets its contents back: files are loaded again,
// empty surfaces come back cleared and marked lost.
void RebuildCreatedSurfaces()
{
    // A copy is walked, so a change to the list during the create calls cannot upset the loop.
    const std::vector<DD_TEXTURE*> vCreated = lpDTCon->m_vCreated;
    for (size_t i = 0; i < vCreated.size(); ++i) {
        DD_TEXTURE* lpDT = vCreated[i];
        DD_SURFACE& sd = lpDT->Saved;
        ECSP("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", static_cast<int>(i),
             sd.szSurfaceType, sd.szFileName, sd.nWidth, sd.nHeight);
        bool bOk;
        if (std::strcmp(sd.szFileName, "E") != 0) {
            bOk = DDCreateSurfaceFromFile(&sd, sd.szFileName, lpDT->bTransparent, lpDT->nMemoryType, 0, 0,
                                          sd.nMirrorWidth, sd.nMirrorHeight, 1) == DD_RESULT_OK;
        } else {
            bOk = DDCreateSurface(&sd, sd.nWidth, sd.nHeight, lpDT->bTransparent, lpDT->nMemoryType, 0, 1);
            // Only surfaces without a file are marked, since their earlier drawing cannot be
            // loaded again. The mark is set even if the creation failed.
            lpDT->bLost = 1;
        }
        // A record that cannot be rebuilt is logged and the loop goes on with the next.
        if (!bOk)
            ECSP("Err");
    }
}

} // namespace

LPDIRECT3DDEVICE9 DDGetDevice()
{
    // Also null while a set-up is under way and the device itself has not been created, so callers
    // test this result and not lpDTCon alone.
    return lpDTCon ? lpDTCon->m_lpDevice : nullptr;
}

// Meant to be called ahead of DDInit, whose set-up then waits for the worker and takes over its
// object.
void DDBeginDirect3D()
{
    s_Direct3DAhead.Begin();
}

IDirect3D9* DDDirect3DMadeAhead()
{
    return s_Direct3DAhead.Held();
}

bool DDInit(HWND hWnd, int nWidth, int nHeight, int nBpp, int bWindowed, int bVSync, DD_SURFACE* lpSurfaces,
            DD_SURFACE_INFO* lpInfos, int nCount)
{
    // A second DDInit starts from nothing. This has to precede DDStoreSettings, because DDUnInit
    // clears the settings.
    DDUnInit();
    DDStoreSettings(hWnd, nWidth, nHeight, nBpp, bWindowed, bVSync, lpSurfaces, lpInfos, nCount);
    g_strInitFailure.clear();
    if (!DDInitD3D()) {
        // The half-made device goes first, so that the box is seen in full screen too.
        ReleaseDevice();
        DDClearSettings();
        if (!g_strInitFailure.empty())
            ReportAndShow("%s", g_strInitFailure.c_str());
        return false;
    }
    DDSetInitialized(true);
    DDRegisterBoxRoute();
    return true;
}

void DDUnInit()
{
    // A copy, so that the surface list and its count stay fixed while the records are released.
    const DD_SETTINGS settings = DDGetSettings();
    if (lpDTCon) {
        // The scene's surfaces are released while lpDTCon still exists; ReleaseDevice deletes it.
        for (int i = 0; settings.lpSurfaces && i < settings.nCount; ++i)
            DDReleaseSurface(&settings.lpSurfaces[i]);
        ReleaseDevice();
    }
    // Reset even when there was no device, so that a simulated loss cannot carry over into the
    // next set-up.
    g_bSimulatedLoss = false;
    g_PendingTransmit = {};
    DDRemoveBoxRoute();
    DDClearSettings();
}

void DDSetFailureText(const char* szText)
{
    if (lpDTCon)
        lpDTCon->m_strFailureText = szText ? szText : "";
}

DD_SURFACE* DDGetBackBuffer()
{
    return lpDTCon ? &lpDTCon->m_BackBuffer : nullptr;
}

DD_SURFACE* DDGetVirBackBuffer()
{
    return lpDTCon ? &lpDTCon->m_VirBackBuffer : nullptr;
}

DD_SURFACE* DDGetWorkSD()
{
    return lpDTCon ? &lpDTCon->m_WorkSD : nullptr;
}

void DDSetTransmit(uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    g_PendingTransmit.rgbtRed = byRed;
    g_PendingTransmit.rgbtGreen = byGreen;
    g_PendingTransmit.rgbtBlue = byBlue;
    // Without a device only the pending value is kept; the derived colours live in the device
    // record.
    if (!lpDTCon)
        return;
    lpDTCon->rgbTransmit = g_PendingTransmit;
    ECSP("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,"
         "lpDTCon->rgbTransmit.rgbtBlue = %d",
         byRed, byGreen, byBlue);
    lpDTCon->m_dwKeyColor = DDKeyColorOf(byRed, byGreen, byBlue);
    lpDTCon->m_dwClearColor = 0;
}

uint32_t DDGetKeyColor()
{
    // Opaque black without a device, the same value a new device record starts with.
    return lpDTCon ? lpDTCon->m_dwKeyColor : 0xFF000000u;
}

// Each draw calls this first, and those after the first find the scene open, so one scene spans
// all draws until DDFlip, a reset or a dialog box ends it.
bool DDBeginScene()
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpDevice)
        return false;
    if (lpDTCon->m_bSceneOpen)
        return true;
    HRESULT hr = lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportAndEC("BeginScene Err %x", static_cast<unsigned>(hr));
        return false;
    }
    lpDTCon->m_bSceneOpen = 1;
    return true;
}

void DDEndSceneIfActive()
{
    if (lpDTCon && lpDTCon->m_lpDevice && lpDTCon->m_bSceneOpen) {
        lpDTCon->m_lpDevice->EndScene();
        lpDTCon->m_bSceneOpen = 0;
    }
}

// False means only that the device is lost and needs DDRestoreDevice. Having no device, or another
// error from Present, gives true.
bool DDFlip(int nFrameRate)
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpDevice)
        return true;
    // With vertical sync off nothing else limits the speed, so the frame time is awaited here in
    // sleeps of about a millisecond.
    if (!DDGetSettings().bVSync) {
        while (!DDIsFrameDue(nFrameRate))
            Sleep(1);
    }
    DDEndSceneIfActive();
    HRESULT hr = g_bSimulatedLoss ? D3DERR_DEVICELOST : lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (hr == D3DERR_DEVICELOST) {
        // DDRestoreDevice shows the window again once the device is back.
        if (!DDGetSettings().bWindowed)
            ShowWindow(DDGetSettings().hWnd, SW_SHOWMINNOACTIVE);
        return false;
    }
    return true;
}

// The order is fixed: release, test, reset, states, back buffer, created surfaces, and the fonts
// last. False leaves the released objects missing, and the call can be repeated later.
bool DDRestoreDevice()
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpDevice)
        return false;
    ECSP("Restore In");
    ReleaseForReset();
    // A device that is not lost (a request that came twice) is reset all the
    // same, so that the textures just released come back.
    HRESULT hr = g_bSimulatedLoss ? D3DERR_DEVICENOTRESET : lpDevice->TestCooperativeLevel();
    // A device still reported as lost cannot be reset yet, for example while another program holds
    // the display.
    if (hr != D3DERR_DEVICENOTRESET && hr != D3D_OK) {
        ECSP("復旧失敗…リセット可能な状態ではありません…");
        return false;
    }
    // A copy again, as in CreateTheDevice, so that m_d3dpp still holds the requested values for
    // the next reset.
    D3DPRESENT_PARAMETERS pp = lpDTCon->m_d3dpp;
    hr = lpDevice->Reset(&pp);
    if (FAILED(hr)) {
        ECSP("Reset Err %x", static_cast<unsigned>(hr));
        return false;
    }
    g_bSimulatedLoss = false;
    // A reset puts the device's states back to Direct3D's defaults, so the layer's own have to be
    // set again before anything is drawn.
    DDSetDefaultRenderStates();
    if (!TakeBackBuffer(lpDTCon))
        return false;
    RebuildCreatedSurfaces();
    for (cDDDeviceClient* lpFont : lpDTCon->m_vFonts)
        lpFont->OnResetDevice();
    if (!DDGetSettings().bWindowed)
        ShowWindow(DDGetSettings().hWnd, SW_SHOWNORMAL);
    ECSP("Restore Out");
    return true;
}

bool DDSetDialogBoxMode(bool bOn)
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    // A window needs no special mode, so this counts as success and the cursor is left alone.
    if (!lpDevice || DDGetSettings().bWindowed)
        return true;
    if (bOn) {
        DDEndSceneIfActive();
        if (FAILED(lpDevice->SetDialogBoxMode(TRUE))) {
            ECSP("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
            return false;
        }
        ShowTheCursor();
        return true;
    }
    HideCursor();
    lpDevice->SetDialogBoxMode(FALSE);
    return true;
}

// Returns 1 when the box was shown and 0 when the device refused the mode; the button pressed is
// not passed on.
int DDMesBox(const char* szText, const char* szCaption, UINT uType)
{
    if (!DDSetDialogBoxMode(true)) {
        ECSP("DDMesBox 失敗! %s, %s", szText ? szText : "", szCaption ? szCaption : "");
        return 0;
    }
    SystemMessageBox(DDGetSettings().hWnd, szText, szCaption, uType);
    DDSetDialogBoxMode(false);
    return 1;
}

void DDSetDefaultRenderStates()
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpDevice)
        return;
    // Quads are drawn whichever way their corners wind.
    lpDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    lpDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    lpDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Ordinary alpha blending: a source value of 200 with alpha 128 over a destination of 100
    // gives about 150.
    lpDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    lpDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    lpDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    lpDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    for (DWORD i = 0; i < 2; ++i) {
        lpDevice->SetSamplerState(i, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        lpDevice->SetSamplerState(i, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        // Point sampling makes an unscaled copy take each texel unchanged, together with the
        // half-pixel shift in DDBuildQuad.
        lpDevice->SetSamplerState(i, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        lpDevice->SetSamplerState(i, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    lpDTCon->m_dwDrawColor = DD_WHITE;
    lpDTCon->m_dwTextureFactor = DD_WHITE;
    lpDTCon->m_vRenderStates.assign(1, DD_DEFAULT_RENDERSTATE);
    // After a reset no scene is open, so the next DDBeginScene must really begin one.
    lpDTCon->m_bSceneOpen = 0;
}

int DDAddDeviceClient(cDDDeviceClient* lpClient)
{
    if (!lpDTCon || !lpClient)
        return -1;
    lpDTCon->m_vFonts.push_back(lpClient);
    // Ids only count up and are not reused after a removal. The list holds plain pointers, so a
    // client must remove itself before it is destroyed.
    return lpDTCon->m_nFontId++;
}

void DDRemoveDeviceClient(cDDDeviceClient* lpClient)
{
    if (!lpDTCon)
        return;
    auto& v = lpDTCon->m_vFonts;
    v.erase(std::remove(v.begin(), v.end(), lpClient), v.end());
}

void DDSetTestOverrides(const DD_TEST_OVERRIDES* lpOverrides)
{
    // Copied, so the caller's struct need not live on.
    g_Overrides = lpOverrides ? *lpOverrides : DD_TEST_OVERRIDES();
}

void DDSimulateDeviceLoss()
{
    g_bSimulatedLoss = true;
}
