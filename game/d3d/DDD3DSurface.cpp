// Surface records over Direct3D 9 textures: empty and file surfaces, mirrored frames, release, pixel access, render targets.
#include "game/d3d/DDD3D.h"
#include "game/d3d/PicturePrefetch.h"

#include "foundation/BmpLoad.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "foundation/PngLoad.h"
#include "game/core/DDShared.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A texture that cannot be created at all ends the game in an orderly way.
void NotifyTextureFailure()
{
    // The box comes first and the close request last. PostMessageA only queues WM_CLOSE, so the
    // failing creation still returns to its caller before the window acts on it.
    if (!lpDTCon->m_strFailureText.empty())
        ErrorBoxText(lpDTCon->m_strFailureText.c_str());
    if (HWND hWnd = DDGetSettings().hWnd)
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

// Releases the Direct3D objects and drops the record's part from m_vCreated, but does not delete
// the part, so PrepareRecord can fill it again. A part that is not in the list is no problem: the
// erase then removes nothing. The erase shifts later entries, so it must not run inside a loop
// over that list.
void ForgetTexture(DD_TEXTURE* lpDT)
{
    DDReleaseTextureObjects(lpDT);
    auto& v = lpDTCon->m_vCreated;
    v.erase(std::remove(v.begin(), v.end(), lpDT), v.end());
}

// The record's part, created on first use; a fresh creation starts with no
// size so that a failed load never leaves a size without a picture.
DD_TEXTURE* PrepareRecord(DD_SURFACE* lpSD, const char* szType, const char* szFileName, int bTransparent,
                          int nMemoryType, int bRestore)
{
    // The part belongs to the record from here on; DDReleaseSurface deletes it.
    if (!lpSD->lpDT)
        lpSD->lpDT = new DD_TEXTURE{};
    DD_TEXTURE* lpDT = lpSD->lpDT;
    // On a restore nothing below runs: the passed memory type and transparency are ignored and the
    // values from the first creation stay in force.
    if (!bRestore) {
        // Creating over a record that still holds a texture replaces it.
        if (!lpSD->lpPartner)
            ForgetTexture(lpDT);
        DDStartRecord(lpSD, szType, szFileName);
        lpDT->nMemoryType = nMemoryType;
        lpDT->bTransparent = bTransparent ? 1 : 0;
        // DDLockTexture derives the bytes per pixel from this, 32 / 8 = 4, and uses them to turn
        // the pitch into pixels.
        lpDT->nBits = 32;
        lpDT->bLost = 0;
    }
    return lpDT;
}

// Takes the next texture id, then makes the quad's vertex buffer. The counter has moved on even
// when the buffer fails, so an id is not handed out twice. DDLockTexture and DDHasTexture treat id
// 0 as a special case.
bool AssignId(DD_TEXTURE* lpDT, HRESULT* lpResult)
{
    lpDT->nId = lpDTCon->m_nTextureId++;
    return DDCreateQuadBuffer(lpDT, lpResult);
}

// Level 0 and its description, unless the record kept them.
bool TakeLevel0(DD_SURFACE* lpSD)
{
    DD_TEXTURE* lpDT = lpSD->lpDT;
    // GetSurfaceLevel adds a reference that DDReleaseTextureObjects gives back. Asking again for a
    // kept surface would overwrite the pointer and leak that reference.
    if (!lpDT->lpSurface) {
        HRESULT hr = lpDT->lpTexture->GetSurfaceLevel(0, &lpDT->lpSurface);
        if (FAILED(hr)) {
            ReportAndEC("GetSurfaceLevel Err hr = %x", static_cast<unsigned>(hr));
            return false;
        }
    }
    lpDT->lpSurface->GetDesc(&lpDT->desc);
    // The size is read back from the texture because D3DX may adjust the size it was asked for;
    // loops over the locked pixels must use the real one.
    lpSD->nTexWidth = static_cast<int>(lpDT->desc.Width);
    lpSD->nTexHeight = static_cast<int>(lpDT->desc.Height);
    return true;
}

// Last step of a creation: saves a copy of the finished record and enters its part in m_vCreated.
// Fields set on the record after this call would be absent from Saved. A restore skips both, since
// its part is in the list already and a second entry would be a duplicate.
void Remember(DD_SURFACE* lpSD, int bRestore)
{
    if (bRestore)
        return;
    lpSD->lpDT->Saved = *lpSD;
    lpDTCon->m_vCreated.push_back(lpSD->lpDT);
}

// Turns a picture size into a texture size under the limits held in lpDTCon. szName may be null,
// as it is for empty surfaces.
void RoundSize(int nWidth, int nHeight, const char* szName, int& nTexWidth, int& nTexHeight)
{
    DDRoundTextureSize(nWidth, nHeight, lpDTCon->m_bPow2 != 0, lpDTCon->m_bSquare != 0, lpDTCon->m_nMaxTexWidth,
                       lpDTCon->m_nMaxTexHeight, szName, nTexWidth, nTexHeight);
}

// Some Direct3D helper libraries keep the colour of a keyed pixel and only
// clear its alpha; keyed pixels are made transparent black here as well.
void ClearKeyedPixels(DD_SURFACE* lpSD)
{
    DD_LOCK lock;
    // Needs the level 0 surface, so it can only work after TakeLevel0. If the lock fails, the
    // pixels stay as they were loaded.
    if (!DDLockTexture(lpSD, &lock))
        return;
    // Only pixels whose alpha is already zero match. With a key of 0xFF00FF00 the value sought is
    // 0x0000FF00, so a pixel still stored as 0xFF00FF00 is left alone.
    const uint32_t dwKeyRgb = lpDTCon->m_dwKeyColor & 0x00FFFFFF;
    for (int y = 0; y < lpSD->nTexHeight; ++y) {
        // m_nPitch counts pixels, not bytes, so it is added to a uint32_t pointer without a
        // further division.
        uint32_t* lpRow = static_cast<uint32_t*>(lock.m_lpBits) + static_cast<size_t>(y) * lock.m_nPitch;
        for (int x = 0; x < lpSD->nTexWidth; ++x) {
            if (lpRow[x] == dwKeyRgb)
                lpRow[x] = 0;
        }
    }
    DDUnlockTexture(&lock);
}

// The file's pixels for its texture, decoded by our own readers: the helper
// library's file loader took about 70 ms for one 480 x 960 sheet under the
// emulator, most of the start-up. Colours are kept as stored (no gamma), as
// that loader keeps them. False for a form these readers do not take.
bool DecodeTexturePixels(const std::string& strPath, IMAGE_PIXELS& pix)
{
    // A picture decoded ahead of time is taken first; the file itself is decoded only when there
    // is none.
    return TakePrefetchedPicture(strPath, lpDTCon->m_dwKeyColor, pix) || DecodePictureFile(strPath, pix, false);
}

// The pixels into level 0, unscaled in its top left, the rest transparent
// black; keyed pixels become transparent black here, as ClearKeyedPixels
// would make them, so the texture needs no second lock for it. Pixels keyed
// already (on the worker that decoded them) are copied as they are.
HRESULT FillTexture(LPDIRECT3DTEXTURE9 lpTexture, const IMAGE_PIXELS& pix)
{
    D3DSURFACE_DESC desc = {};
    D3DLOCKED_RECT lock = {};
    HRESULT hr = lpTexture->GetLevelDesc(0, &desc);
    if (SUCCEEDED(hr))
        hr = lpTexture->LockRect(0, &lock, nullptr, 0);
    if (FAILED(hr))
        return hr;
    // The smaller width wins, so neither the texture row nor the picture row is overrun. A picture
    // 480 wide in a texture 512 wide gives 480 copied pixels and 32 cleared ones.
    const int nWidth = std::min(static_cast<int>(desc.Width), pix.nWidth);
    const uint32_t dwKey = lpDTCon->m_dwKeyColor;
    // The plain copy needs both conditions: the pixels were keyed with the very colour in use now,
    // and they have four channels, matching the 4 bytes per pixel of the texture.
    const bool bKeyed = pix.dwKeyedWith == dwKey && pix.nChannels == 4;
    for (int y = 0; y < static_cast<int>(desc.Height); ++y) {
        // Direct3D gives this pitch in bytes, so the row is found through a char pointer before
        // the cast to pixels.
        auto* lpRow = reinterpret_cast<uint32_t*>(static_cast<char*>(lock.pBits) + static_cast<size_t>(y) * lock.Pitch);
        // Rows below the picture get 0 here, so the fill at the end of the loop clears them over
        // their full width.
        const int nDone = y < pix.nHeight ? nWidth : 0;
        if (nDone > 0 && bKeyed)
            std::memcpy(lpRow, pix.Row(y), static_cast<size_t>(nDone) * 4);
        else if (nDone > 0)
            DDTextureRow(pix.Row(y), pix.nChannels, nDone, dwKey, lpRow);
        // A new texture's memory has no defined content, so whatever the picture does not cover
        // must be written too.
        std::fill(lpRow + nDone, lpRow + desc.Width, 0u);
    }
    return lpTexture->UnlockRect(0);
}

// A texture of the file's picture: from the decoded pixels when there are
// any, else through the helper library's loader, which reads every form.
// bKeysCleared tells whether the keyed pixels are cleared already.
HRESULT LoadFileTexture(const std::string& strPath, const IMAGE_PIXELS* lpPixels, int nTexWidth, int nTexHeight,
                        DWORD dwUsage, D3DPOOL pool, LPDIRECT3DTEXTURE9* lplpTexture, bool& bKeysCleared)
{
    // Stays false on the helper library's path, which makes CreateFromFile run ClearKeyedPixels
    // afterwards.
    bKeysCleared = false;
    // FillTexture writes 32-bit pixels, so decoded pixels are of use only when the texture format
    // is A8R8G8B8; other formats go through the loader, which converts.
    if (!lpPixels || lpDTCon->m_TexFormat != D3DFMT_A8R8G8B8)
        return D3DXCreateTextureFromFileExA(lpDTCon->m_lpDevice, strPath.c_str(), static_cast<UINT>(nTexWidth),
                                            static_cast<UINT>(nTexHeight), 1, dwUsage, lpDTCon->m_TexFormat, pool,
                                            D3DX_FILTER_NONE, D3DX_DEFAULT, lpDTCon->m_dwKeyColor, nullptr, nullptr,
                                            lplpTexture);
    HRESULT hr = D3DXCreateTexture(lpDTCon->m_lpDevice, static_cast<UINT>(nTexWidth), static_cast<UINT>(nTexHeight),
                                   1, dwUsage, lpDTCon->m_TexFormat, pool, lplpTexture);
    if (SUCCEEDED(hr))
        hr = FillTexture(*lplpTexture, *lpPixels);
    bKeysCleared = SUCCEEDED(hr);
    // The texture may exist although filling it failed. It is released and the pointer cleared,
    // because CreateFileTexture takes a non-null lpTexture as a finished one.
    if (FAILED(hr) && *lplpTexture) {
        (*lplpTexture)->Release();
        *lplpTexture = nullptr;
    }
    return hr;
}

// The file's picture into the record's texture; 0, or the refusing call's result.
HRESULT CreateFileTexture(DD_SURFACE* lpSD, const std::string& strPath, const IMAGE_PIXELS* lpPixels, int nTexWidth,
                          int nTexHeight, bool& bKeysCleared)
{
    DD_TEXTURE* lpDT = lpSD->lpDT;
    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
        ECSP("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
             "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
        // The record itself is changed, so the tests below, and a later restore, see the
        // substituted type.
        lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    }
    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
        // The managed pool keeps a system-memory copy of the texture, from which Direct3D refills
        // video memory.
        HRESULT hr = LoadFileTexture(strPath, lpPixels, nTexWidth, nTexHeight, 0, D3DPOOL_MANAGED, &lpDT->lpTexture,
                                     bKeysCleared);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            ReportAndEC("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", lpSD->szFileName);
            // Running out of video memory is not returned as a failure: the changed type sends the
            // record into the system-memory branch below.
            lpDT->nMemoryType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            ReportAndEC("テクスチャの作成に失敗。(%s)", lpSD->szFileName);
            return hr;
        }
    }
    // Serves both records that asked for system memory and those that fell back to it from video
    // memory.
    if (lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM && !lpDT->lpTexture) {
        HRESULT hr = LoadFileTexture(strPath, lpPixels, nTexWidth, nTexHeight, D3DUSAGE_DYNAMIC, D3DPOOL_SYSTEMMEM,
                                     &lpDT->lpTexture, bKeysCleared);
        if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            ReportAndEC("D3DXCreateTextureFromFileEx Err %x %s", static_cast<unsigned>(hr), lpSD->szFileName);
            // There is no further place to try after system memory, so this failure closes the
            // game, while other failures in the video branch only return their result.
            NotifyTextureFailure();
            return hr;
        }
    }
    // A file texture is never a render target here, whatever its memory type is called, so
    // DDLockTexture locks its level 0 directly.
    lpDT->bRenderTarget = 0;
    return D3D_OK;
}

// Declared ahead because MirrorFromFile and CreateFromFile call each other. The recursion stops
// after one level, since the inner call passes zero mirror sizes.
int CreateFromFile(DD_SURFACE* lpSD, const char* szFileName, int bTransparent, int nMemoryType, int bSizeOnly,
                   int nPixelInfo, int nMirrorWidth, int nMirrorHeight, int bRestore, const IMAGE_PIXELS* lpGiven);

// Step 7 of a file surface: the frames of the file drawn mirrored into the
// record, from a temporary record of the pixels already decoded when there are.
bool MirrorFromFile(DD_SURFACE* lpSD, const char* szFileName, const IMAGE_PIXELS* lpPixels, int nMirrorWidth,
                    int nMirrorHeight)
{
    DD_SURFACE tmp = {};
    // The temporary record is a full creation of its own, with its own id and vertex buffer.
    // Mirroring is tried only once it has loaded.
    bool bOk = CreateFromFile(&tmp, szFileName, lpSD->lpDT->bTransparent, lpSD->lpDT->nMemoryType, 0, 0, 0, 0, 0,
                              lpPixels) == DD_RESULT_OK &&
               DDCreateMirror(lpSD, &tmp, nMirrorWidth, nMirrorHeight);
    // Runs after success and failure alike, and also takes the temporary record out of m_vCreated,
    // where Remember put it.
    DDReleaseSurface(&tmp);
    return bOk;
}

// DDCreateSurfaceFromFile; lpGiven, when not null, holds the file's pixels
// already decoded, so the file is read only once for a mirrored record.
int CreateFromFile(DD_SURFACE* lpSD, const char* szFileName, int bTransparent, int nMemoryType, int bSizeOnly,
                   int nPixelInfo, int nMirrorWidth, int nMirrorHeight, int bRestore, const IMAGE_PIXELS* lpGiven)
{
    if (!lpSD || !DDGetDevice())
        return DD_RESULT_CREATESURFACE;
    DD_TEXTURE* lpDT = PrepareRecord(lpSD, "OffScreenFromFile", szFileName, bTransparent, nMemoryType, bRestore);
    HRESULT hr = S_OK;
    // A size-only record gets neither id nor vertex buffer, and a restored one keeps those it has.
    if (!bRestore && !bSizeOnly && !AssignId(lpDT, &hr)) {
        ReportAndEC("CreateVertexBuffer Err %x", static_cast<unsigned>(hr));
        return DD_RESULT_CREATESURFACE;
    }
    std::string strPath;
    int nWidth = 0, nHeight = 0;
    if (!PrefetchedPngFile(szFileName, strPath, nWidth, nHeight) &&
        DDReadImageFile(szFileName, strPath, nWidth, nHeight) != DD_RESULT_OK)
        return DD_RESULT_LOADIMAGE;
    int nResult = DD_RESULT_OK;
    // Size only: no texture is made, the texture size is simply set to the picture size, and the
    // record does not enter m_vCreated.
    if (bSizeOnly) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
    } else {
        IMAGE_PIXELS own;
        const bool bMirror = nMirrorWidth || nMirrorHeight;
        // System-memory textures survive a device reset and are kept.
        const bool bLoad = !(bRestore && lpDT->lpTexture);
        // Decoding is skipped when a kept texture needs no mirroring. Otherwise the one result
        // serves both the texture and MirrorFromFile, and own lives to the end of this block, long
        // enough for both. If decoding fails, lpGiven stays null and LoadFileTexture turns to the
        // helper library.
        if (!lpGiven && (bLoad || bMirror) && DecodeTexturePixels(strPath, own))
            lpGiven = &own;
        bool bKeysCleared = false;
        if (bLoad) {
            int nTexWidth = 0, nTexHeight = 0;
            RoundSize(nWidth, nHeight, lpSD->szFileName, nTexWidth, nTexHeight);
            hr = CreateFileTexture(lpSD, strPath, lpGiven, nTexWidth, nTexHeight, bKeysCleared);
            // This returns the HRESULT itself, not a DD_RESULT value, so success is tested by
            // comparing with DD_RESULT_OK, as MirrorFromFile does.
            if (FAILED(hr))
                return static_cast<int>(hr);
        }
        if (!TakeLevel0(lpSD))
            return DD_RESULT_CREATESURFACE;
        // The picture's own size, which may be smaller than the texture size set by TakeLevel0.
        // DDCreateMirror counts its frames from this width.
        lpSD->nWidth = nWidth;
        lpSD->nHeight = nHeight;
        // Skipped when FillTexture has cleared the keys already, and on restoring a system-memory
        // record, whose kept pixels were cleared at first creation.
        if ((!bRestore || lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM) && !bKeysCleared)
            ClearKeyedPixels(lpSD);
        if (bMirror && !MirrorFromFile(lpSD, szFileName, lpGiven, nMirrorWidth, nMirrorHeight)) {
            ReportAndEC("CreateMirror Err");
            // Half-mirrored frames would draw wrong: the record is left like a missing picture.
            // (A restore walks the created list and keeps its entries.)
            if (!bRestore) {
                // Remember has not run yet on this path, so the record ends without Direct3D
                // objects and without an entry in m_vCreated.
                ForgetTexture(lpDT);
                DDStartRecord(lpSD, "OffScreenFromFile", szFileName);
                return DD_RESULT_MIRROR_FAILED;
            }
            // A restore carries on with the texture it has and reports the failure only through
            // the result.
            nResult = DD_RESULT_MIRROR_FAILED;
        }
    }
    // Set before Remember so that the Saved copy includes the mirror sizes.
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    // A request for pixel info is only logged; it does not change the result.
    if (nPixelInfo != 0)
        ECSP("DDCreatePixelInfo_PalNumは非対応");
    if (!bSizeOnly)
        Remember(lpSD, bRestore);
    return nResult;
}

} // namespace

bool DDCreateQuadBuffer(DD_TEXTURE* lpDT, HRESULT* lpResult)
{
    // Being in the managed pool, the buffer survives a device reset, so restoring a record does
    // not create it again.
    HRESULT hr = lpDTCon->m_lpDevice->CreateVertexBuffer(DD_QUAD_BYTES, D3DUSAGE_WRITEONLY, DD_FVF, D3DPOOL_MANAGED,
                                                        &lpDT->lpVertexBuffer, nullptr);
    // The result pointer is optional; DDCreateSurface passes null.
    if (lpResult)
        *lpResult = hr;
    if (FAILED(hr)) {
        lpDT->lpVertexBuffer = nullptr;
        return false;
    }
    return true;
}

bool DDCreateSurface(DD_SURFACE* lpSD, int nWidth, int nHeight, int bTransparent, int nMemoryType, int bSizeOnly,
                     int bRestore)
{
    if (!lpSD || !DDGetDevice())
        return false;
    DD_TEXTURE* lpDT = PrepareRecord(lpSD, "OffScreen", "E", bTransparent, nMemoryType, bRestore);
    if (!bRestore && !bSizeOnly && !AssignId(lpDT, nullptr)) {
        ReportAndEC("CreateVertexBuffer Err");
        return false;
    }
    if (bSizeOnly) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        return true;
    }
    int nTexWidth = 0, nTexHeight = 0;
    RoundSize(nWidth, nHeight, nullptr, nTexWidth, nTexHeight);
    // Both video types are handled as one from here on, and the record keeps the replaced type.
    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_NORT)
        lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
        // Direct3D 9 allows render targets only in the default pool, whose textures are lost on a
        // device reset and must be created anew.
        HRESULT hr = D3DXCreateTexture(lpDTCon->m_lpDevice, static_cast<UINT>(nTexWidth), static_cast<UINT>(nTexHeight),
                                       1, D3DUSAGE_RENDERTARGET, lpDTCon->m_TexFormat, D3DPOOL_DEFAULT,
                                       &lpDT->lpTexture);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            ReportAndEC("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
            lpDT->lpTexture = nullptr;
            lpDT->nMemoryType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            NotifyTextureFailure();
            return false;
        }
        // After the fallback above the type is already system memory, so the flag becomes 0 and
        // the next branch makes the texture.
        lpDT->bRenderTarget = lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT ? 1 : 0;
    }
    // On a restore a system-memory texture is still there, and this test keeps it together with
    // its content.
    if (lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM && !lpDT->lpTexture) {
        HRESULT hr = D3DXCreateTexture(lpDTCon->m_lpDevice, static_cast<UINT>(nTexWidth), static_cast<UINT>(nTexHeight),
                                       1, D3DUSAGE_DYNAMIC, lpDTCon->m_TexFormat, D3DPOOL_SYSTEMMEM, &lpDT->lpTexture);
        if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            NotifyTextureFailure();
            return false;
        }
        lpDT->bRenderTarget = 0;
    }
    if (!TakeLevel0(lpSD))
        return false;
    // A render target texture cannot be locked, so DDLockTexture reads it through this
    // system-memory surface. GetRenderTargetData demands equal size and format, hence the values
    // from desc, which TakeLevel0 has just filled. The surface outlives a reset and is then
    // reused.
    if (lpDT->bRenderTarget && !lpDT->lpSystemSurface) {
        HRESULT hr = lpDTCon->m_lpDevice->CreateOffscreenPlainSurface(lpDT->desc.Width, lpDT->desc.Height,
                                                                      lpDT->desc.Format, D3DPOOL_SYSTEMMEM,
                                                                      &lpDT->lpSystemSurface, nullptr);
        if (FAILED(hr)) {
            lpDT->lpSystemSurface = nullptr;
            ReportAndEC("CreateOffscreenPlainSurface Err hr = %x", static_cast<unsigned>(hr));
            NotifyTextureFailure();
            return false;
        }
    }
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    if (lpDT->bRenderTarget) {
        // A new render target has undefined content, so it starts filled with the key colour.
        // Clearing leaves it bound as the device's target; the parking target then takes its
        // place.
        DDClearTarget(lpSD, nullptr, lpDTCon->m_dwKeyColor);
        DDSetParkingTarget();
    }
    Remember(lpSD, bRestore);
    return true;
}

int DDCreateSurfaceFromFile(DD_SURFACE* lpSD, const char* szFileName, int bTransparent, int nMemoryType,
                            int bSizeOnly, int nPixelInfo, int nMirrorWidth, int nMirrorHeight, int bRestore)
{
    return CreateFromFile(lpSD, szFileName, bTransparent, nMemoryType, bSizeOnly, nPixelInfo, nMirrorWidth,
                          nMirrorHeight, bRestore, nullptr);
}

bool DDCreateMirror(DD_SURFACE* lpDest, DD_SURFACE* lpSrc, int nFrameWidth, int nFrameHeight)
{
    // Only sideways mirroring is done, so any frame height other than 0 is refused. Refusing
    // widths of 0 or less also protects the division below.
    if (nFrameWidth <= 0 || nFrameHeight != 0 || !lpDest || !lpSrc || !DDHasTexture(lpDest) ||
        !DDHasTexture(lpSrc))
        return false;
    if (lpDest->lpDT->bRenderTarget) {
        DDClearTarget(lpDest, nullptr, 0);
        DDSetParkingTarget();
    }
    // Whole frames only: a source 480 wide with frames of 96 gives 5, while one 500 wide also
    // gives 5 and its last 20 columns are not drawn.
    const int nFrames = lpSrc->nWidth / nFrameWidth;
    for (int i = 0; i < nFrames; ++i) {
        const int x = i * nFrameWidth;
        // Each frame keeps its place and is flipped within itself by a negative source width. With
        // frames of 96, frame 1 is drawn at x = 96 from a source starting at 192 with width -96.
        DDBltStretch(lpDest, x, 0, nFrameWidth, lpSrc->nHeight, lpSrc, x + nFrameWidth, 0, -nFrameWidth,
                     lpSrc->nHeight, 0);
    }
    return true;
}

void DDReleaseTextureObjects(DD_TEXTURE* lpDT)
{
    if (lpDT->lpTexture)
        lpDT->lpTexture->Release();
    if (lpDT->lpVertexBuffer)
        lpDT->lpVertexBuffer->Release();
    if (lpDT->lpSystemSurface)
        lpDT->lpSystemSurface->Release();
    if (lpDT->lpSurface)
        lpDT->lpSurface->Release();
    // Cleared pointers make a second call do nothing, and let later creation code see that the
    // objects must be made again.
    lpDT->lpTexture = nullptr;
    lpDT->lpVertexBuffer = nullptr;
    lpDT->lpSystemSurface = nullptr;
    lpDT->lpSurface = nullptr;
}

void DDReleaseSurface(DD_SURFACE* lpSD)
{
    if (!lpSD || !lpSD->lpDT)
        return;
    DD_TEXTURE* lpDT = lpSD->lpDT;
    // A record with a partner leaves the Direct3D objects alone; only its own part is deleted
    // below.
    if (!lpSD->lpPartner) {
        // Without lpDTCon there is no created list to leave, so the objects are released directly.
        if (lpDTCon)
            ForgetTexture(lpDT);
        else
            DDReleaseTextureObjects(lpDT);
    }
    delete lpDT;
    // A repeated release then stops at the check at the top.
    lpSD->lpDT = nullptr;
}

bool DDLockTexture(DD_SURFACE* lpSD, DD_LOCK* lpLock)
{
    // The resolved record is the one stored in the lock, so DDUnlockTexture works on the same
    // surface without resolving again.
    lpSD = DDResolve(lpSD);
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpLock || !lpSD || !lpSD->lpDT || !lpSD->lpDT->lpSurface || !lpDevice)
        return false;
    DD_TEXTURE* lpDT = lpSD->lpDT;
    LPDIRECT3DSURFACE9 lpLocked = lpDT->lpSurface;
    D3DLOCKED_RECT lock = {};
    // The pixels of a render target are first copied to its system-memory surface, and that copy
    // is locked. A record with id 0 is locked directly even if it is a target.
    if (lpDT->bRenderTarget && lpDT->nId != 0) {
        if (!lpDT->lpSystemSurface || FAILED(lpDevice->GetRenderTargetData(lpDT->lpSurface, lpDT->lpSystemSurface))) {
            ECSP("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
            return false;
        }
        lpLocked = lpDT->lpSystemSurface;
        if (FAILED(lpLocked->LockRect(&lock, nullptr, 0))) {
            ECSP("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
            return false;
        }
    } else if (FAILED(lpLocked->LockRect(&lock, nullptr, 0))) {
        ECSP("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
    }
    lpLock->m_lpSD = lpSD;
    lpLock->m_lpBits = lock.pBits;
    lpLock->m_nBits = lpDT->nBits;
    lpLock->m_nBytes = lpDT->nBits / 8;
    // Pitch in pixels: 2048 bytes at 4 bytes each become 512. The lower bound of 1 prevents a
    // division by zero when nBits is below 8.
    lpLock->m_nPitch = lock.Pitch / std::max(1, lpLock->m_nBytes);
    lpLock->m_nFormat = DDPixelFormatOf(lpDT->desc.Format);
    // Remembered because DDUnlockTexture compares it with lpSystemSurface to learn whether pixels
    // must be copied back.
    lpLock->m_lpLocked = lpLocked;
    return true;
}

bool DDUnlockTexture(DD_LOCK* lpLock)
{
    if (!lpLock || !lpLock->m_lpSD || !lpLock->m_lpSD->lpDT || !lpLock->m_lpLocked)
        return false;
    DD_TEXTURE* lpDT = lpLock->m_lpSD->lpDT;
    auto* lpLocked = static_cast<LPDIRECT3DSURFACE9>(lpLock->m_lpLocked);
    // Cleared before unlocking, so a second call with the same lock returns false instead of
    // unlocking twice, even if this one fails.
    lpLock->m_lpLocked = nullptr;
    if (lpLocked == lpDT->lpSystemSurface) {
        if (FAILED(lpLocked->UnlockRect())) {
            ECSP("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
            return false;
        }
        // UpdateSurface needs an unlocked source, so it follows UnlockRect. The whole surface is
        // copied back, even if the caller only read from it.
        if (FAILED(DDGetDevice()->UpdateSurface(lpDT->lpSystemSurface, nullptr, lpDT->lpSurface, nullptr))) {
            ECSP("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, "
                 "NULL)");
            return false;
        }
        return true;
    }
    if (FAILED(lpLocked->UnlockRect())) {
        if (lpDT->nId == 0)
            ECSP("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        else
            ECSP("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        return false;
    }
    return true;
}

// Refuses records not created as render targets, since Direct3D would reject their surfaces. A
// null record is refused too, so DDSetParkingTarget needs no check of m_lpParking.
bool DDSetRenderTarget(DD_SURFACE* lpSD)
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    if (!lpDevice || !lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget || !lpSD->lpDT->lpSurface)
        return false;
    HRESULT hr = lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        ReportAndEC("SetRenderTarget Err %x (%s)", static_cast<unsigned>(hr), lpSD->szFileName);
        return false;
    }
    return true;
}

void DDSetParkingTarget()
{
    if (lpDTCon)
        DDSetRenderTarget(lpDTCon->m_lpParking);
}

// Binds the surface in order to clear it and leaves it bound; a caller that wants it free again
// calls DDSetParkingTarget afterwards, as the creation code here does. If binding fails, nothing
// is cleared, so the previous target is not wiped by mistake.
void DDClearTarget(DD_SURFACE* lpSD, const RECT* lpRect, D3DCOLOR dwColor)
{
    if (!DDSetRenderTarget(lpSD))
        return;
    if (lpRect) {
        D3DRECT rc = {lpRect->left, lpRect->top, lpRect->right, lpRect->bottom};
        DDGetDevice()->Clear(1, &rc, D3DCLEAR_TARGET, dwColor, 1.0f, 0);
    } else {
        // A count of 0 with no rectangles clears the whole target.
        DDGetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, dwColor, 1.0f, 0);
    }
}

bool DDHasTexture(const DD_SURFACE* lpSD)
{
    const DD_SURFACE* lpOwn = (lpSD && lpSD->lpPartner) ? lpSD->lpPartner : lpSD;
    if (!lpOwn || !lpOwn->lpDT)
        return false;
    // The record with id 0 may have a surface without a texture behind it and still counts as
    // drawable.
    return lpOwn->lpDT->lpTexture || (lpOwn->lpDT->nId == 0 && lpOwn->lpDT->lpSurface);
}

// Follows the partner as DDHasTexture does, and gives -1 for a null record or one without a
// picture.
int DDGetMemoryType(const DD_SURFACE* lpSD)
{
    const DD_SURFACE* lpOwn = (lpSD && lpSD->lpPartner) ? lpSD->lpPartner : lpSD;
    if (!DDHasTexture(lpOwn))
        return -1;
    return lpOwn->lpDT->nMemoryType;
}

// Reads the flag of the record's own part and, unlike DDHasTexture, does not follow lpPartner. A
// null record or one without a part counts as not lost.
bool DDIsSurfaceLost(const DD_SURFACE* lpSD)
{
    return lpSD && lpSD->lpDT && lpSD->lpDT->bLost;
}

void DDSetSurfaceLost(DD_SURFACE* lpSD, bool bLost)
{
    if (lpSD && lpSD->lpDT)
        lpSD->lpDT->bLost = bLost ? 1 : 0;
}

// Formats outside these four give DD_FORMAT_UNKNOWN; DDLockTexture still succeeds then, so code
// that uses the lock has to check m_nFormat.
DD_PIXEL_FORMAT DDPixelFormatOf(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: return DD_FORMAT_A8R8G8B8;
    case D3DFMT_X8R8G8B8: return DD_FORMAT_X8R8G8B8;
    case D3DFMT_R5G6B5: return DD_FORMAT_R5G6B5;
    case D3DFMT_A1R5G5B5: return DD_FORMAT_A1R5G5B5;
    default: return DD_FORMAT_UNKNOWN;
    }
}
