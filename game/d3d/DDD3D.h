// The Direct3D 9 back-end of the graphics layer: the device record and the Direct3D part of a surface record.
// Only the back-end, the fonts, the system report and window tests include this header.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <string>
#include <vector>

#include "game/core/DD.h"

// Vertex of every quad: pre-transformed position, colour, one texture coordinate.
constexpr DWORD DD_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct DD_VERTEX
{
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(DD_VERTEX) == 28, "vertex layout of DD_FVF");

constexpr UINT DD_QUAD_BYTES = 4 * sizeof(DD_VERTEX);

// The Direct3D part of a surface record.
struct DD_TEXTURE
{
    int nId;                                  // unique per created texture; 0 = the back buffer
    LPDIRECT3DSURFACE9 lpSurface;             // level 0
    LPDIRECT3DSURFACE9 lpSystemSurface;       // system-memory copy of a render target, for pixel access
    LPDIRECT3DVERTEXBUFFER9 lpVertexBuffer;   // the record's own quad
    LPDIRECT3DTEXTURE9 lpTexture;
    int nBits;
    D3DSURFACE_DESC desc;                     // of level 0
    int nMemoryType;                          // DTMEMORYTYPE
    int bTransparent;
    int bRenderTarget;
    int bLost;                                // contents recreated empty by a device restore
    // The record as it was created: the device restore rebuilds the texture
    // from it even when the scene's own record has moved (records live in
    // growing vectors).
    DD_SURFACE Saved;
};

// A holder of Direct3D objects of its own (a font) that must let go of them
// around a device reset.
class cDDDeviceClient
{
public:
    // Lets go of the device's resources; the first failure, or D3D_OK.
    virtual HRESULT OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;

protected:
    ~cDDDeviceClient() = default;
};

// One queued copy.
struct DD_DRAWREQ
{
    uint32_t dwKey;
    DD_SURFACE* lpDest;
    DD_SURFACE* lpSrc;
    int32_t dx, dy, dw, dh;
    int32_t sx, sy, sw, sh;
    int32_t nFlags;
    D3DCOLOR dwColor;
    D3DCOLOR dwTextureFactor;
    DD_RENDERSTATE rs;
    void* lpReserved;
};

struct DD_DRAWQUEUE
{
    bool bActive = false;
    bool bSort = false;
    std::vector<DD_DRAWREQ> vRequests;
    uint32_t dwCounter = 0;
};

struct DD_FILL
{
    DD_SURFACE* lpTarget;
    int x, y, w, h;
    D3DCOLOR dwColor;
};

struct DD_FILLBATCH
{
    bool bActive = false;
    std::vector<DD_FILL> vFills;
};

// The device record (one per process).
class cD3DDevice
{
public:
    LPDIRECT3D9 m_lpD3D = nullptr;
    LPDIRECT3DDEVICE9 m_lpDevice = nullptr;
    D3DPRESENT_PARAMETERS m_d3dpp = {};      // as given to CreateDevice, kept for Reset
    D3DCAPS9 m_Caps = {};
    UINT m_nAdapter = D3DADAPTER_DEFAULT;
    D3DDEVTYPE m_DevType = D3DDEVTYPE_HAL;
    D3DFORMAT m_BackFormat = D3DFMT_X8R8G8B8;
    D3DFORMAT m_TexFormat = D3DFMT_A8R8G8B8;
    int m_bPow2 = 0;                          // textures need power-of-two sides
    int m_bSquare = 0;                        // textures must be square
    int m_nMaxTexWidth = 0;
    int m_nMaxTexHeight = 0;
    RGBTRIPLE rgbTransmit = {};
    D3DCOLOR m_dwKeyColor = 0xFF000000;       // opaque key colour (back buffer clears)
    D3DCOLOR m_dwClearColor = 0;              // transparent black (texture clears)
    int m_nTextureId = 1;
    int m_nFontId = 0;
    std::vector<DD_RENDERSTATE> m_vRenderStates;
    D3DCOLOR m_dwDrawColor = DD_WHITE;
    D3DCOLOR m_dwTextureFactor = DD_WHITE;
    int m_bSceneOpen = 0;
    DD_SURFACE* m_lpParking = nullptr;
    std::string m_strFailureText;
    DD_SURFACE m_BackBuffer = {};
    DD_SURFACE m_VirBackBuffer = {};
    DD_SURFACE m_WorkSD = {};
    std::vector<DD_TEXTURE*> m_vCreated;      // created-surface list, in creation order
    std::vector<cDDDeviceClient*> m_vFonts;
    DD_DRAWQUEUE m_Queue;
    DD_FILLBATCH m_Fills;
};

extern cD3DDevice* lpDTCon;

// The device, or null before DDInit.
LPDIRECT3DDEVICE9 DDGetDevice();

// Fonts register for the device restore; the result is the font id.
int DDAddDeviceClient(cDDDeviceClient* lpClient);
void DDRemoveDeviceClient(cDDDeviceClient* lpClient);

// ---------------------------------------------------------------------------
// Inside the back-end
// ---------------------------------------------------------------------------

// Render states of the set-up (also after a reset); draw colour and stage list back to their defaults.
void DDSetDefaultRenderStates();
// The stage list with the texture bound to each stage.
void DDApplyRenderStates(LPDIRECT3DTEXTURE9 lpTexture);
// The parking render target becomes render target 0 again.
void DDSetParkingTarget();
// Clears a rectangle of a render-target record (null rect: all of it).
void DDClearTarget(DD_SURFACE* lpSD, const RECT* lpRect, D3DCOLOR dwColor);
// A quad in a record's own vertex buffer.
void DDBuildQuad(DD_VERTEX* lpV, float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh,
                 float fTexWidth, float fTexHeight, D3DCOLOR dwColor);
bool DDCreateQuadBuffer(DD_TEXTURE* lpDT, HRESULT* lpResult);
// Releases the Direct3D objects of a record's part (not the part itself).
void DDReleaseTextureObjects(DD_TEXTURE* lpDT);
DD_PIXEL_FORMAT DDPixelFormatOf(D3DFORMAT format);

// ---------------------------------------------------------------------------
// Test seams: what the test machine's driver cannot show
// ---------------------------------------------------------------------------

struct DD_TEST_OVERRIDES
{
    bool bTextureCaps = false;   // take the texture caps and maxima below
    DWORD dwTextureCaps = 0;
    DWORD dwMaxTextureWidth = 0;
    DWORD dwMaxTextureHeight = 0;
    int nRefreshRate = -1;       // refresh rate the display reports (-1: ask the adapter)
};

// Read by the next DDInit; null removes them.
void DDSetTestOverrides(const DD_TEST_OVERRIDES* lpOverrides);
// The Direct3D object that DDBeginDirect3D had made ahead and no set-up has
// taken yet (its worker waited for); null when there is none.
IDirect3D9* DDDirect3DMadeAhead();
// From now on presents report a lost device and the device waits for a
// reset, until DDRestoreDevice has reset it.
void DDSimulateDeviceLoss();
