// The recording stand-in of the graphics back-end: records every call, keeps sizes and plain pixel memory, never waits.
#include "game/ddstub/DDStub.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "game/core/DDShared.h"
#include "game/core/DisplayReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

// The stand-in's part of a surface record.
struct DD_TEXTURE
{
    // Given out on the first registration in Remember and kept when the same record is created
    // again. The back buffer is not registered, so its number stays 0.
    int nId;
    // Prepare stores DTMEMORYTYPE_VIDEO_NORT as DTMEMORYTYPE_VIDEO_RT, so later tests need to look
    // for one value.
    int nMemoryType;
    int bTransparent;
    int bRenderTarget;
    int bTexture;       // has a picture to draw from
    int bLost;
    int nFormat;        // DD_PIXEL_FORMAT
    // Counted in pixels, not bytes: a 100 x 16 picture has a pitch of 100 and 1600 entries in
    // vPixels.
    int nPitch;
    // Held as 32-bit values whatever nFormat says. A lock points straight into this buffer, so
    // giving the surface new pixels or releasing it ends the life of that pointer.
    std::vector<uint32_t> vPixels;
    DD_SURFACE Saved;   // the record as created, for the device restore
};

namespace {

struct STUB_STATE
{
    std::vector<DD_STUB_CALL> vCalls;
    std::map<std::string, std::pair<int, int>> mImages;
    DD_SURFACE BackBuffer = {};
    DD_SURFACE VirBackBuffer = {};
    DD_SURFACE WorkSD = {};
    // Holds the texture records and not the DD_SURFACE that owns them, because a surface may move
    // when its vector grows while the heap record stays where it is.
    std::vector<DD_TEXTURE*> vCreated;
    uint32_t dwKeyColor = 0xFF000000;
    uint32_t dwDrawColor = DD_WHITE;
    DD_RENDERSTATE rs = DD_DEFAULT_RENDERSTATE;
    int nNextId = 1;
    int nFlips = 0;
    bool bLost = false;
    bool bQueue = false;
    bool bFills = false;
    bool bDevice = false;
};

STUB_STATE g_Stub;

// Appends one call together with the draw colour in effect at that moment, so a later colour
// change does not alter what was recorded. A null text becomes an empty string, since std::string
// cannot be built from null.
void Record(const char* szName, const DD_SURFACE* lpDest, const DD_SURFACE* lpSrc, std::vector<int64_t> vArgs,
            const char* szText = nullptr)
{
    g_Stub.vCalls.push_back({szName, lpDest, lpSrc, std::move(vArgs), szText ? szText : "", g_Stub.dwDrawColor});
}

// Taking the array by reference keeps its size known to sizeof; a longer text is cut to 259
// characters and the terminator.
void CopyText(char (&szDest)[260], const char* szText)
{
    std::snprintf(szDest, sizeof(szDest), "%s", szText ? szText : "");
}

// Takes the record out of the restore list without deleting it. A record that is not listed is no
// error.
void Forget(DD_TEXTURE* lpDT)
{
    auto& v = g_Stub.vCreated;
    v.erase(std::remove(v.begin(), v.end(), lpDT), v.end());
}

// Gets the texture record ready for both create calls, allocating it on first use. A fresh
// creation drops the old registration first, or Remember would list the record twice. A restore
// keeps the type, file name and flags as they were.
DD_TEXTURE* Prepare(DD_SURFACE* lpSD, const char* szType, const char* szFileName, int bTransparent,
                    int nMemoryType, int bRestore)
{
    if (!lpSD->lpDT)
        lpSD->lpDT = new DD_TEXTURE{};
    DD_TEXTURE* lpDT = lpSD->lpDT;
    if (!bRestore) {
        Forget(lpDT);
        DDStartRecord(lpSD, szType, szFileName);
        // Must come before DDCreateSurface reads nMemoryType back, as that value decides whether
        // the surface becomes a render target.
        lpDT->nMemoryType = nMemoryType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : nMemoryType;
        lpDT->bTransparent = bTransparent ? 1 : 0;
        lpDT->bTexture = 0;
        lpDT->bLost = 0;
    }
    return lpDT;
}

// Pixels of the image size, cleared as the device would clear them.
void GivePixels(DD_SURFACE* lpSD, int nWidth, int nHeight, bool bRenderTarget, uint32_t dwClear)
{
    DD_TEXTURE* lpDT = lpSD->lpDT;
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpDT->bRenderTarget = bRenderTarget ? 1 : 0;
    lpDT->bTexture = 1;
    lpDT->nFormat = DD_FORMAT_A8R8G8B8;
    lpDT->nPitch = std::max(nWidth, 0);
    // Negative sizes are raised to 0 before the cast, since a negative int turned into size_t
    // would ask for an enormous buffer.
    lpDT->vPixels.assign(static_cast<size_t>(std::max(nWidth, 0)) * static_cast<size_t>(std::max(nHeight, 0)),
                         dwClear);
}

// Runs last in a creation, because Saved is a copy of the surface and has to include the final
// sizes and mirror values. A restore returns at once, as the record is already listed.
void Remember(DD_SURFACE* lpSD, int bRestore)
{
    if (bRestore)
        return;
    if (!lpSD->lpDT->nId)
        lpSD->lpDT->nId = g_Stub.nNextId++;
    lpSD->lpDT->Saved = *lpSD;
    g_Stub.vCreated.push_back(lpSD->lpDT);
}

// Builds the back buffer outside vCreated: DDRestoreDevice leaves it alone, and DDUnInit must free
// it with FreeRecord. Overwriting sd drops any pointer it held, so the old record has to be freed
// beforehand.
void MakeDeviceSurface(DD_SURFACE& sd, const char* szType, int nWidth, int nHeight, int nFormat)
{
    sd = {};
    sd.lpDT = new DD_TEXTURE{};
    DDStartRecord(&sd, szType, "E");
    GivePixels(&sd, nWidth, nHeight, true, 0);
    // Set after GivePixels, which writes DD_FORMAT_A8R8G8B8 for every surface.
    sd.lpDT->nFormat = nFormat;
}

void FreeRecord(DD_SURFACE& sd)
{
    delete sd.lpDT;
    sd.lpDT = nullptr;
}

// A surface linked to a partner answers with the partner's picture. One step is followed, and null
// stays null.
const DD_SURFACE* Own(const DD_SURFACE* lpSD)
{
    return (lpSD && lpSD->lpPartner) ? lpSD->lpPartner : lpSD;
}

} // namespace

// ---------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------

std::string DD_STUB_CALL::Describe() const
{
    // The numbers are joined by commas after one blank and a text follows in quotes: DDFlip(60)
    // reads "DDFlip 60".
    std::string str = strName;
    for (size_t i = 0; i < vArgs.size(); ++i)
        AppendFormat(str, "%s%lld", i == 0 ? " " : ",", static_cast<long long>(vArgs[i]));
    if (!strText.empty())
        AppendFormat(str, " \"%s\"", strText.c_str());
    return str;
}

// Refers to the live log, so further calls or a clear change it under the caller. DDStubCallsNamed
// returns copies that outlast a clear.
const std::vector<DD_STUB_CALL>& DDStubCalls()
{
    return g_Stub.vCalls;
}

std::vector<DD_STUB_CALL> DDStubCallsNamed(const char* szName)
{
    std::vector<DD_STUB_CALL> v;
    for (const DD_STUB_CALL& call : g_Stub.vCalls) {
        if (call.strName == szName)
            v.push_back(call);
    }
    return v;
}

// Takes size-only loads and failed attempts too, because the call is recorded before anything is
// checked.
std::vector<std::string> DDStubLoadedPictures()
{
    std::vector<std::string> v;
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDCreateSurfaceFromFile"))
        v.push_back(call.strText);
    return v;
}

void DDStubClearCalls()
{
    g_Stub.vCalls.clear();
}

// Naming an image again replaces its size; surfaces already created from it keep theirs.
void DDStubAddImage(const char* szName, int nWidth, int nHeight)
{
    g_Stub.mImages[szName ? szName : ""] = {nWidth, nHeight};
}

void DDStubForgetImages()
{
    g_Stub.mImages.clear();
}

void DDStubSetDeviceLost(bool bLost)
{
    g_Stub.bLost = bLost;
}

int DDStubFlipCount()
{
    return g_Stub.nFlips;
}

void DDStubReset()
{
    // Has to run before the state is overwritten, because the device surfaces hold raw pointers
    // that would otherwise be lost with it. The calls it records vanish with the old log.
    DDUnInit();
    g_Stub = STUB_STATE();
}

// ---------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------

bool DDInit(HWND hWnd, int nWidth, int nHeight, int nBpp, int bWindowed, int bVSync, DD_SURFACE* lpSurfaces,
            DD_SURFACE_INFO* lpInfos, int nCount)
{
    // Tears the previous device down while the old settings still name its surface table;
    // DDStoreSettings then replaces them.
    DDUnInit();
    Record("DDInit", nullptr, nullptr, {nWidth, nHeight, nBpp, bWindowed, bVSync, nCount});
    DDStoreSettings(hWnd, nWidth, nHeight, nBpp, bWindowed, bVSync, lpSurfaces, lpInfos, nCount);
    const int nBackFormat = nBpp == 16 ? (bWindowed ? DD_FORMAT_A1R5G5B5 : DD_FORMAT_R5G6B5) : DD_FORMAT_X8R8G8B8;
    MakeDeviceSurface(g_Stub.BackBuffer, "BackBuffer", nWidth, nHeight, nBackFormat);
    // Must be set before the two creations below, since DDCreateSurface refuses to work without a
    // device.
    g_Stub.bDevice = true;
    if (!DDCreateSurface(&g_Stub.VirBackBuffer, nWidth, nHeight, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0) ||
        !DDCreateSurface(&g_Stub.WorkSD, nWidth, nHeight, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0))
        return false;
    // Written after the creation because Prepare starts each record with the type "OffScreen".
    CopyText(g_Stub.VirBackBuffer.szSurfaceType, "VirBackBuffer");
    CopyText(g_Stub.WorkSD.szSurfaceType, "WorkSD");
    DDSetInitialized(true);
    DDRegisterBoxRoute();
    return true;
}

// Without a device this returns silently, so DDInit and DDStubReset can call it at any time. The
// settings are cleared last because they name the table released here.
void DDUnInit()
{
    if (!g_Stub.bDevice)
        return;
    Record("DDUnInit", nullptr, nullptr, {});
    const DD_SETTINGS settings = DDGetSettings();
    for (int i = 0; settings.lpSurfaces && i < settings.nCount; ++i)
        DDReleaseSurface(&settings.lpSurfaces[i]);
    DDReleaseSurface(&g_Stub.WorkSD);
    DDReleaseSurface(&g_Stub.VirBackBuffer);
    FreeRecord(g_Stub.BackBuffer);
    // What is left belongs to surfaces held elsewhere. The records lose their picture but are not
    // deleted: their owners still point at them and must call DDReleaseSurface.
    for (DD_TEXTURE* lpDT : g_Stub.vCreated)
        lpDT->bTexture = 0;
    g_Stub.vCreated.clear();
    g_Stub.bDevice = false;
    DDRemoveBoxRoute();
    DDClearSettings();
}

// The report log is left alone: there is no display to describe.
int ReportDisplayMode(int bFormatTable)
{
    Record("ReportDisplayMode", nullptr, nullptr, {bFormatTable});
    return 1;
}

// Nothing to gather without a display; not recorded, as it changes nothing.
void DeferDisplayReport() {}
void UpdateDisplayReport() {}
void EndDisplayReport() {}
// The stand-in loads no files: nothing to decode ahead.
void DDBeginDirect3D() {}
void DDPrefetchPictures(const DD_SURFACE_INFO*, const int*, int, uint32_t) {}
void DDEndPrefetch() {}

void DDSetFailureText(const char* szText)
{
    Record("DDSetFailureText", nullptr, nullptr, {}, szText);
}

// This getter and the two below give null before DDInit and after DDUnInit.
DD_SURFACE* DDGetBackBuffer()
{
    return g_Stub.bDevice ? &g_Stub.BackBuffer : nullptr;
}

DD_SURFACE* DDGetVirBackBuffer()
{
    return g_Stub.bDevice ? &g_Stub.VirBackBuffer : nullptr;
}

DD_SURFACE* DDGetWorkSD()
{
    return g_Stub.bDevice ? &g_Stub.WorkSD : nullptr;
}

void DDSetTransmit(uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    Record("DDSetTransmit", nullptr, nullptr, {byRed, byGreen, byBlue});
    // Packs an opaque colour: 255, 0, 255 becomes 0xFFFF00FF. It clears render targets created
    // from now on and surfaces refilled by DDRestoreDevice; existing pixels keep their value.
    g_Stub.dwKeyColor = 0xFF000000u | uint32_t(byRed) << 16 | uint32_t(byGreen) << 8 | byBlue;
}

uint32_t DDGetKeyColor()
{
    return g_Stub.dwKeyColor;
}

bool DDBeginScene()
{
    return g_Stub.bDevice;
}

void DDEndSceneIfActive() {}

// A flip on a lost device fails but is still recorded and counted.
bool DDFlip(int nFrameRate)
{
    Record("DDFlip", nullptr, nullptr, {nFrameRate});
    ++g_Stub.nFlips;
    return !g_Stub.bLost;
}

bool DDRestoreDevice()
{
    Record("DDRestoreDevice", nullptr, nullptr, {});
    if (!g_Stub.bDevice)
        return false;
    g_Stub.bLost = false;
    for (DD_TEXTURE* lpDT : g_Stub.vCreated) {
        // The name "E" marks surfaces created without a file. Their content cannot be reloaded, so
        // they are refilled with the key colour and marked lost for the owner to redraw. Pictures
        // from files keep their pixels and their mark.
        if (std::strcmp(lpDT->Saved.szFileName, "E") == 0) {
            std::fill(lpDT->vPixels.begin(), lpDT->vPixels.end(), g_Stub.dwKeyColor);
            lpDT->bLost = 1;
        }
    }
    return true;
}

bool DDSetDialogBoxMode(bool bOn)
{
    Record("DDSetDialogBoxMode", nullptr, nullptr, {bOn ? 1 : 0});
    return true;
}

// The result is 1 whichever button closes the box; the caption is passed on but not recorded.
int DDMesBox(const char* szText, const char* szCaption, UINT uType)
{
    Record("DDMesBox", nullptr, nullptr, {static_cast<int64_t>(uType)}, szText);
    SystemMessageBox(DDGetSettings().hWnd, szText, szCaption, uType);
    return 1;
}

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

bool DDCreateSurface(DD_SURFACE* lpSD, int nWidth, int nHeight, int bTransparent, int nMemoryType, int bSizeOnly,
                     int bRestore)
{
    // Recorded before the checks, so a refused call shows up in the log as well.
    Record("DDCreateSurface", lpSD, nullptr, {nWidth, nHeight, bTransparent, nMemoryType, bSizeOnly, bRestore});
    if (!lpSD || !g_Stub.bDevice)
        return false;
    DD_TEXTURE* lpDT = Prepare(lpSD, "OffScreen", "E", bTransparent, nMemoryType, bRestore);
    // A size-only surface gets no pixels and is not registered, so a restore passes it by and,
    // when newly created, it has no texture.
    if (bSizeOnly) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        return true;
    }
    const bool bRenderTarget = lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT;
    GivePixels(lpSD, nWidth, nHeight, bRenderTarget, bRenderTarget ? g_Stub.dwKeyColor : 0);
    Remember(lpSD, bRestore);
    return true;
}

int DDCreateSurfaceFromFile(DD_SURFACE* lpSD, const char* szFileName, int bTransparent, int nMemoryType,
                            int bSizeOnly, int nPixelInfo, int nMirrorWidth, int nMirrorHeight, int bRestore)
{
    Record("DDCreateSurfaceFromFile", lpSD, nullptr,
           {bTransparent, nMemoryType, bSizeOnly, nPixelInfo, nMirrorWidth, nMirrorHeight, bRestore}, szFileName);
    if (!lpSD || !g_Stub.bDevice)
        return DD_RESULT_CREATESURFACE;
    Prepare(lpSD, "OffScreenFromFile", szFileName, bTransparent, nMemoryType, bRestore);
    int nWidth = 0, nHeight = 0;
    // A registered image wins over the disk and must match the name exactly as passed, including
    // any "*". Otherwise the file is read for its size; the pixels start as zero either way.
    auto it = g_Stub.mImages.find(szFileName ? szFileName : "");
    if (it != g_Stub.mImages.end()) {
        nWidth = it->second.first;
        nHeight = it->second.second;
    } else {
        std::string strPath;
        // Prepare has already run, so a failed load leaves a record without a picture, which
        // DDHasTexture reports as false.
        if (DDReadImageFile(szFileName, strPath, nWidth, nHeight) != DD_RESULT_OK)
            return DD_RESULT_LOADIMAGE;
    }
    if (bSizeOnly) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
    } else {
        GivePixels(lpSD, nWidth, nHeight, false, 0);
    }
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    if (!bSizeOnly)
        Remember(lpSD, bRestore);
    return DD_RESULT_OK;
}

void DDReleaseSurface(DD_SURFACE* lpSD)
{
    if (!lpSD || !lpSD->lpDT)
        return;
    Record("DDReleaseSurface", lpSD, nullptr, {});
    // Must precede the delete, or DDRestoreDevice would walk over a freed record. A second release
    // finds no record and is not logged.
    Forget(lpSD->lpDT);
    delete lpSD->lpDT;
    lpSD->lpDT = nullptr;
}

// Checks the arguments and changes neither surface: it succeeds for a positive frame width, a
// frame height of 0 and two surfaces with textures.
bool DDCreateMirror(DD_SURFACE* lpDest, DD_SURFACE* lpSrc, int nFrameWidth, int nFrameHeight)
{
    Record("DDCreateMirror", lpDest, lpSrc, {nFrameWidth, nFrameHeight});
    return nFrameWidth > 0 && nFrameHeight == 0 && DDHasTexture(lpDest) && DDHasTexture(lpSrc);
}

// Hands out the pixel buffer itself, so writes take effect at once and unlocking copies nothing.
// The depth is 32 bits even for a back buffer whose format is a 16-bit one.
bool DDLockTexture(DD_SURFACE* lpSD, DD_LOCK* lpLock)
{
    lpSD = DDResolve(lpSD);
    if (!lpLock || !DDHasTexture(lpSD))
        return false;
    DD_TEXTURE* lpDT = lpSD->lpDT;
    lpLock->m_lpSD = lpSD;
    lpLock->m_lpBits = lpDT->vPixels.data();
    lpLock->m_nPitch = lpDT->nPitch;
    lpLock->m_nBits = 32;
    lpLock->m_nBytes = 4;
    lpLock->m_nFormat = lpDT->nFormat;
    lpLock->m_lpLocked = lpDT;
    return true;
}

bool DDUnlockTexture(DD_LOCK* lpLock)
{
    if (!lpLock || !lpLock->m_lpLocked)
        return false;
    lpLock->m_lpLocked = nullptr;
    return true;
}

// Answers whether the surface could be a target without remembering it. Pictures loaded from files
// are refused.
bool DDSetRenderTarget(DD_SURFACE* lpSD)
{
    return lpSD && lpSD->lpDT && lpSD->lpDT->bRenderTarget;
}

bool DDHasTexture(const DD_SURFACE* lpSD)
{
    const DD_SURFACE* lpOwn = Own(lpSD);
    return lpOwn && lpOwn->lpDT && lpOwn->lpDT->bTexture;
}

int DDGetMemoryType(const DD_SURFACE* lpSD)
{
    return DDHasTexture(lpSD) ? Own(lpSD)->lpDT->nMemoryType : -1;
}

bool DDIsSurfaceLost(const DD_SURFACE* lpSD)
{
    return lpSD && lpSD->lpDT && lpSD->lpDT->bLost;
}

void DDSetSurfaceLost(DD_SURFACE* lpSD, bool bLost)
{
    if (lpSD && lpSD->lpDT)
        lpSD->lpDT->bLost = bLost ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void DDBltStretch(DD_SURFACE* lpDest, int dx, int dy, int dw, int dh, DD_SURFACE* lpSrc, int sx, int sy, int sw,
                  int sh, int nFlags)
{
    Record("DDBltStretch", lpDest, lpSrc, {dx, dy, dw, dh, sx, sy, sw, sh, nFlags});
}

void DDFillRect(DD_SURFACE* lpSD, int x, int y, int w, int h, uint32_t dwColor)
{
    // The colour is widened from unsigned, so 0xFF112233 is recorded as the positive number
    // 4279312947.
    Record("DDFillRect", lpSD, nullptr, {x, y, w, h, static_cast<int64_t>(dwColor)});
}

void DDBeginDrawQueue(int bSort)
{
    Record("DDBeginDrawQueue", nullptr, nullptr, {bSort});
    g_Stub.bQueue = true;
}

void DDFlushDrawQueue()
{
    Record("DDFlushDrawQueue", nullptr, nullptr, {});
    g_Stub.bQueue = false;
}

void DDBeginFillBatch()
{
    Record("DDBeginFillBatch", nullptr, nullptr, {});
    g_Stub.bFills = true;
}

void DDFlushFillBatch()
{
    Record("DDFlushFillBatch", nullptr, nullptr, {});
    g_Stub.bFills = false;
}

// Not recorded as a call of its own; it shows up as dwColor in the calls that follow.
void DDSetDrawColour(uint32_t dwColor)
{
    g_Stub.dwDrawColor = dwColor;
}

void DDResetRenderStates()
{
    g_Stub.rs = DD_DEFAULT_RENDERSTATE;
}

void DDSetRenderStateEntry(const DD_RENDERSTATE& rs)
{
    Record("DDSetRenderStateEntry", nullptr, nullptr,
           {rs.dwColorArg1, rs.dwColorArg2, rs.dwColorOp, rs.dwAlphaOp, rs.dwAlphaArg1, rs.dwAlphaArg2});
    g_Stub.rs = rs;
}
