// Drawing over Direct3D 9: copies (device or pixel by pixel), fills, the draw queue, the fill batch and stage states.
#include "game/d3d/DDD3D.h"

#include "foundation/Log.h"
#include "game/core/DDShared.h"

#include <algorithm>
#include <cstring>

namespace {

// A run holds at most this many requests, so that 16-bit indices reach every vertex.
constexpr size_t MAX_RUN = 16384;

// The back buffer is the one record with id 0. A null record or one without a texture part answers
// false.
bool IsBackBuffer(const DD_SURFACE* lpSD)
{
    return lpSD && lpSD->lpDT && lpSD->lpDT->nId == 0;
}

// Clears the destination rectangle of an opaque copy from a transparent
// source, so that the source's transparent parts replace what was there.
void ClearUnderCopy(DD_SURFACE* lpDest, int x, int y, int w, int h)
{
    // Clear wants edges, not sizes: a 32 x 16 copy to (10, 20) clears from (10, 20) to (42, 36).
    // It acts on the current render target, so callers must have set lpDest as the target first.
    RECT rc = {x, y, x + w, y + h};
    D3DRECT d3drc = {rc.left, rc.top, rc.right, rc.bottom};
    // The back buffer gets the opaque key colour; any other target gets transparent black, so that
    // it stays see-through where the source is.
    const D3DCOLOR dwColor = IsBackBuffer(lpDest) ? lpDTCon->m_dwKeyColor : lpDTCon->m_dwClearColor;
    DDGetDevice()->Clear(1, &d3drc, D3DCLEAR_TARGET, dwColor, 1.0f, 0);
}

// Writes from the start of the buffer, which must hold at least nBytes. On false nothing was
// written and the caller gives up the draw.
bool WriteVertices(LPDIRECT3DVERTEXBUFFER9 lpVB, const DD_VERTEX* lpV, UINT nBytes)
{
    void* lpData = nullptr;
    if (FAILED(lpVB->Lock(0, nBytes, &lpData, 0)))
        return false;
    std::memcpy(lpData, lpV, nBytes);
    lpVB->Unlock();
    return true;
}

// ---------------------------------------------------------------------------
// Pixel-by-pixel copies and fills
// ---------------------------------------------------------------------------

bool IsWritableFormat(int nFormat)
{
    // Destination formats that PutPixel can write. For others SoftwareBlt locks, copies nothing
    // and unlocks.
    return nFormat == DD_FORMAT_A8R8G8B8 || nFormat == DD_FORMAT_X8R8G8B8 || nFormat == DD_FORMAT_R5G6B5 ||
           nFormat == DD_FORMAT_A1R5G5B5;
}

void PutPixel(const DD_LOCK& lock, int x, int y, uint32_t dwArgb)
{
    if (lock.m_nBytes == 4) {
        // m_nPitch counts pixels, not bytes, because the pointer is already typed: with a pitch of
        // 256, pixel (3, 2) is element 515.
        static_cast<uint32_t*>(lock.m_lpBits)[static_cast<size_t>(y) * lock.m_nPitch + x] = dwArgb;
    } else {
        static_cast<uint16_t*>(lock.m_lpBits)[static_cast<size_t>(y) * lock.m_nPitch + x] =
            DDPackPixel16(dwArgb, lock.m_nFormat);
    }
}

// Valid for 32-bit surfaces only; SoftwareBlt checks the bit count before it reads.
uint32_t GetPixel32(const DD_LOCK& lock, int x, int y)
{
    return static_cast<const uint32_t*>(lock.m_lpBits)[static_cast<size_t>(y) * lock.m_nPitch + x];
}

// Source offset of destination step k of n for a span of signed length s.
int SourceStep(int nStart, int s, int k, int n)
{
    // The product is formed in 64 bits so that large spans cannot overflow, and n must be above 0.
    // Shrinking 8 pixels from 10 into 4 steps reads 10, 12, 14, 16.
    if (s >= 0)
        return nStart + static_cast<int>(static_cast<int64_t>(k) * s / n);
    // A negative span reads backwards from the pixel before nStart: start 10, span -4 and 4 steps
    // give 9, 8, 7, 6, which mirrors the image.
    return nStart - 1 - static_cast<int>(static_cast<int64_t>(k) * -s / n);
}

// Copies on the CPU, for cases the device cannot draw. Pixels are replaced, never blended, and the
// draw colour and stage states play no part.
void SoftwareBlt(DD_SURFACE* lpDest, int dx, int dy, int dw, int dh, DD_SURFACE* lpSrc, int sx, int sy, int sw,
                 int sh, int nFlags)
{
    DD_LOCK dst, src;
    if (!DDLockTexture(lpDest, &dst))
        return;
    if (!DDLockTexture(lpSrc, &src)) {
        // The destination is already locked at this point and must not stay so.
        DDUnlockTexture(&dst);
        return;
    }
    if (src.m_nBits == 32 && IsWritableFormat(dst.m_nFormat)) {
        // Equal sizes skip the division. A mirrored span has a negative size, differs from the
        // destination's and so takes the scaled path.
        const bool bScaled = dw != sw || dh != sh;
        for (int i = 0; i < dh; ++i) {
            const int ty = dy + i;
            const int fy = bScaled ? SourceStep(sy, sh, i, dh) : sy + i;
            // Clipping is done row by row and pixel by pixel, so the scaling steps are still
            // counted from the unclipped rectangle.
            if (ty < 0 || ty >= lpDest->nHeight || fy < 0 || fy >= lpSrc->nHeight)
                continue;
            for (int j = 0; j < dw; ++j) {
                const int tx = dx + j;
                const int fx = bScaled ? SourceStep(sx, sw, j, dw) : sx + j;
                if (tx < 0 || tx >= lpDest->nWidth || fx < 0 || fx >= lpSrc->nWidth)
                    continue;
                const uint32_t dwPixel = GetPixel32(src, fx, fy);
                // With flag 1, pixels whose alpha byte is 0 are left out: 0x00FF00FF is skipped,
                // while 0x01000000 is written in full.
                if (nFlags == 1 && dwPixel < 0x01000000)
                    continue;
                PutPixel(dst, tx, ty, dwPixel);
            }
        }
    }
    DDUnlockTexture(&src);
    DDUnlockTexture(&dst);
}

void SoftwareFill(DD_SURFACE* lpSD, int x, int y, int w, int h, uint32_t dwColor)
{
    DD_LOCK lock;
    if (!DDLockTexture(lpSD, &lock))
        return;
    if (lock.m_nFormat == DD_FORMAT_A8R8G8B8 || lock.m_nFormat == DD_FORMAT_R5G6B5 ||
        lock.m_nFormat == DD_FORMAT_A1R5G5B5) {
        // Clipped once before the loops: x = -5 with w = 20 fills columns 0 to 14. A rectangle
        // wholly outside gives empty loops.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, lpSD->nWidth), y1 = std::min(y + h, lpSD->nHeight);
        for (int ty = y0; ty < y1; ++ty)
            for (int tx = x0; tx < x1; ++tx)
                PutPixel(lock, tx, ty, dwColor);
    }
    DDUnlockTexture(&lock);
}

// ---------------------------------------------------------------------------
// Device draws
// ---------------------------------------------------------------------------

void DrawImmediate(DD_SURFACE* lpDest, DD_SURFACE* lpSrc, const DD_BLTRECTS& r, int nFlags)
{
    // The quad goes into the source record's own vertex buffer, so a single copy needs no new
    // buffer.
    DD_TEXTURE* lpDT = lpSrc->lpDT;
    DD_VERTEX v[4];
    DDBuildQuad(v, float(r.dx), float(r.dy), float(r.dw), float(r.dh), float(r.sx), float(r.sy), float(r.sw),
                float(r.sh), float(lpSrc->nTexWidth), float(lpSrc->nTexHeight), lpDTCon->m_dwDrawColor);
    if (!lpDT->lpVertexBuffer || !WriteVertices(lpDT->lpVertexBuffer, v, DD_QUAD_BYTES))
        return;
    if (!DDBeginScene() || !DDSetRenderTarget(lpDest))
        return;
    // Must follow DDSetRenderTarget, since the clear works on the current target, and come before
    // the draw it prepares for.
    if (nFlags == 0 && lpDT->bTransparent)
        ClearUnderCopy(lpDest, r.dx, r.dy, r.dw, r.dh);
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    DDApplyRenderStates(lpDT->lpTexture);
    lpDevice->SetStreamSource(0, lpDT->lpVertexBuffer, 0, sizeof(DD_VERTEX));
    lpDevice->SetFVF(DD_FVF);
    lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // Takes lpDest off the device as render target, so that its texture can be the source of a
    // later copy; Direct3D 9 does not allow a texture to be both at once.
    DDSetParkingTarget();
}

// Draws n quads from one vertex array as indexed strips; false when the
// buffers cannot be made ("CreateVertexBuffer Err" then).
struct BATCH_BUFFERS
{
    // Both stay null until Create makes them, so the destructor copes with a Create that stopped
    // half way.
    LPDIRECT3DVERTEXBUFFER9 lpVB = nullptr;
    LPDIRECT3DINDEXBUFFER9 lpIB = nullptr;

    ~BATCH_BUFFERS()
    {
        LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
        if (lpDevice) {
            // The device keeps references to bound buffers; unbinding first lets the releases
            // below really free them.
            lpDevice->SetStreamSource(0, nullptr, 0, 0);
            lpDevice->SetIndices(nullptr);
        }
        if (lpVB)
            lpVB->Release();
        if (lpIB)
            lpIB->Release();
    }

    // Builds both buffers for one group of quads. The vertex count must not exceed 65536, which
    // the MAX_RUN limit of the callers ensures.
    bool Create(const std::vector<DD_VERTEX>& vVertices)
    {
        LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
        const UINT nBytes = static_cast<UINT>(vVertices.size() * sizeof(DD_VERTEX));
        if (FAILED(lpDevice->CreateVertexBuffer(nBytes, D3DUSAGE_WRITEONLY, DD_FVF, D3DPOOL_MANAGED, &lpVB, nullptr)) ||
            !WriteVertices(lpVB, vVertices.data(), nBytes)) {
            ReportAndEC("CreateVertexBuffer Err");
            return false;
        }
        const UINT nIndices = static_cast<UINT>(vVertices.size());
        void* lpData = nullptr;
        if (FAILED(lpDevice->CreateIndexBuffer(nIndices * sizeof(uint16_t), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                               D3DPOOL_MANAGED, &lpIB, nullptr)) ||
            FAILED(lpIB->Lock(0, 0, &lpData, 0))) {
            ReportAndEC("CreateVertexBuffer Err");
            return false;
        }
        auto* lpIndex = static_cast<uint16_t*>(lpData);
        // Index i simply names vertex i. A full run of 16384 quads has 65536 vertices, so the last
        // index is 65535, the largest that 16 bits hold.
        for (UINT i = 0; i < nIndices; ++i)
            lpIndex[i] = static_cast<uint16_t>(i);
        lpIB->Unlock();
        return true;
    }

    // Needs a successful Create and an open scene, with target and stage states already set by the
    // caller.
    void DrawQuads(size_t nQuads)
    {
        LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
        lpDevice->SetStreamSource(0, lpVB, 0, sizeof(DD_VERTEX));
        lpDevice->SetIndices(lpIB);
        lpDevice->SetFVF(DD_FVF);
        for (size_t j = 0; j < nQuads; ++j) {
            const UINT nFirst = static_cast<UINT>(4 * j);
            // Each quad is a strip of its own, since one long strip would join neighbouring quads
            // with extra triangles. Quad 2 uses indices 8 to 11.
            lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, nFirst, 4, nFirst, 2);
        }
    }
};

// Requests may share a run only when all but their key and rectangles agree, because source,
// target, flags and stage states are taken once, from the first request of the run.
bool SameRun(const DD_DRAWREQ& a, const DD_DRAWREQ& b)
{
    return a.lpSrc == b.lpSrc && a.lpDest == b.lpDest && a.dwColor == b.dwColor &&
           a.dwTextureFactor == b.dwTextureFactor && a.nFlags == b.nFlags && a.rs == b.rs &&
           a.lpReserved == b.lpReserved;
}

void DrawRun(const DD_DRAWREQ* lpRun, size_t nCount)
{
    DD_SURFACE* lpSrc = lpRun[0].lpSrc;
    DD_SURFACE* lpDest = lpRun[0].lpDest;
    // Four vertices per request, with quad j starting at 4 * j, the layout DrawQuads expects.
    // nCount is at least 1.
    std::vector<DD_VERTEX> vVertices(nCount * 4);
    for (size_t j = 0; j < nCount; ++j) {
        const DD_DRAWREQ& q = lpRun[j];
        DDBuildQuad(&vVertices[4 * j], float(q.dx), float(q.dy), float(q.dw), float(q.dh), float(q.sx), float(q.sy),
                    float(q.sw), float(q.sh), float(lpSrc->nTexWidth), float(lpSrc->nTexHeight), q.dwColor);
    }
    BATCH_BUFFERS buffers;
    if (!buffers.Create(vVertices) || !DDBeginScene() || !DDSetRenderTarget(lpDest))
        return;
    if (lpRun[0].nFlags == 0 && lpSrc->lpDT->bTransparent) {
        // All rectangles are cleared before any quad is drawn, so that no clear can wipe out a
        // quad of the same run.
        for (size_t j = 0; j < nCount; ++j)
            ClearUnderCopy(lpDest, lpRun[j].dx, lpRun[j].dy, lpRun[j].dw, lpRun[j].dh);
    }
    // DDApplyRenderStates reads the device's list, so the states recorded with the request are put
    // there first. They replace whatever the list held.
    lpDTCon->m_vRenderStates.assign(1, lpRun[0].rs);
    DDApplyRenderStates(lpSrc->lpDT->lpTexture);
    buffers.DrawQuads(nCount);
    DDSetParkingTarget();
}

void DrawFillGroup(const DD_FILL* lpFills, size_t nCount)
{
    DD_SURFACE* lpTarget = lpFills[0].lpTarget;
    std::vector<DD_VERTEX> vVertices(nCount * 4);
    for (size_t j = 0; j < nCount; ++j) {
        const DD_FILL& f = lpFills[j];
        // The texture coordinates are dummies, as the stage set-up below takes nothing from the
        // texture. Each fill has its colour in its vertices, so one group can mix colours.
        DDBuildQuad(&vVertices[4 * j], float(f.x), float(f.y), float(f.w), float(f.h), 0, 0, 1, 1, 1, 1, f.dwColor);
    }
    BATCH_BUFFERS buffers;
    if (!buffers.Create(vVertices) || !DDBeginScene() || !DDSetRenderTarget(lpTarget))
        return;
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    // Colour and alpha both straight from the vertices.
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    DD_TEXTURE* lpWork = lpDTCon->m_WorkSD.lpDT;
    // The stage operations select argument 2 only, so this texture does not show in the result;
    // null is accepted too.
    lpDevice->SetTexture(0, lpWork ? lpWork->lpTexture : nullptr);
    buffers.DrawQuads(nCount);
    DDSetParkingTarget();
}

} // namespace

// Corners are written as top left, bottom left, top right, bottom right, the order a two-triangle
// strip needs. Source coordinates are in texels and are divided by the texture's size, which can
// be larger than the image.
void DDBuildQuad(DD_VERTEX* lpV, float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh,
                 float fTexWidth, float fTexHeight, D3DCOLOR dwColor)
{
    // Direct3D 9 has pixel centres at whole coordinates, so edges move back by half a pixel. A
    // quad at 10 with width 32 spans 9.5 to 41.5 and covers exactly pixels 10 to 41; without the
    // shift texels and pixels would not line up.
    const float x0 = dx - 0.5f, x1 = dx + dw - 0.5f;
    const float y0 = dy - 0.5f, y1 = dy + dh - 0.5f;
    const float u0 = sx / fTexWidth, u1 = (sx + sw) / fTexWidth;
    const float v0 = sy / fTexHeight, v1 = (sy + sh) / fTexHeight;
    lpV[0] = {x0, y0, 0.0f, 1.0f, dwColor, u0, v0};
    lpV[1] = {x0, y1, 0.0f, 1.0f, dwColor, u0, v1};
    lpV[2] = {x1, y0, 0.0f, 1.0f, dwColor, u1, v0};
    lpV[3] = {x1, y1, 0.0f, 1.0f, dwColor, u1, v1};
}

void DDApplyRenderStates(LPDIRECT3DTEXTURE9 lpTexture)
{
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    // Entry i of the list sets up stage i, and each of these stages gets the same texture. Stages
    // past the end of the list are not touched.
    for (size_t i = 0; i < lpDTCon->m_vRenderStates.size(); ++i) {
        const DD_RENDERSTATE& rs = lpDTCon->m_vRenderStates[i];
        const DWORD nStage = static_cast<DWORD>(i);
        if (rs.UsesTextureFactor())
            lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, lpDTCon->m_dwTextureFactor);
        lpDevice->SetTextureStageState(nStage, D3DTSS_COLORARG1, rs.dwColorArg1);
        lpDevice->SetTextureStageState(nStage, D3DTSS_COLORARG2, rs.dwColorArg2);
        lpDevice->SetTextureStageState(nStage, D3DTSS_COLOROP, rs.dwColorOp);
        lpDevice->SetTextureStageState(nStage, D3DTSS_ALPHAOP, rs.dwAlphaOp);
        lpDevice->SetTextureStageState(nStage, D3DTSS_ALPHAARG1, rs.dwAlphaArg1);
        lpDevice->SetTextureStageState(nStage, D3DTSS_ALPHAARG2, rs.dwAlphaArg2);
        lpDevice->SetTexture(nStage, lpTexture);
    }
}

// Chooses between three ways: pixel by pixel, queued, or drawn at once. Null records, missing
// textures and rectangles that are clipped away end quietly.
void DDBltStretch(DD_SURFACE* lpDest, int dx, int dy, int dw, int dh, DD_SURFACE* lpSrc, int sx, int sy, int sw,
                  int sh, int nFlags)
{
    if (!lpDest || !lpSrc || !lpDTCon)
        return;
    // Has to see the source as the caller passed it, before DDResolve may replace the record.
    DDApplyMirrorLink(lpSrc, sx, sy, sw, sh);
    lpDest = DDResolve(lpDest);
    lpSrc = DDResolve(lpSrc);
    // A record whose texture is gone is never drawn from or into.
    if (!DDHasTexture(lpSrc) || !DDHasTexture(lpDest))
        return;
    // The device can draw only into render targets and cannot use a system-memory source. This
    // path works at once even while a queue is active, so it comes ahead of copies already queued.
    if (!lpDest->lpDT->bRenderTarget || lpSrc->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM) {
        SoftwareBlt(lpDest, dx, dy, dw, dh, lpSrc, sx, sy, sw, sh, nFlags);
        return;
    }
    DD_BLTRECTS r = {dx, dy, dw, dh, sx, sy, sw, sh};
    // Needed by the device paths only, since SoftwareBlt checks its own bounds.
    if (!DDClipRects(r, lpDest->nWidth, lpDest->nHeight, lpSrc->nWidth, lpSrc->nHeight))
        return;
    DD_DRAWQUEUE& queue = lpDTCon->m_Queue;
    if (queue.bActive) {
        DD_DRAWREQ q = {};
        // Keys rise in call order from the 0 set by DDBeginDrawQueue.
        q.dwKey = queue.dwCounter++;
        q.lpDest = lpDest;
        q.lpSrc = lpSrc;
        q.dx = r.dx, q.dy = r.dy, q.dw = r.dw, q.dh = r.dh;
        q.sx = r.sx, q.sy = r.sy, q.sw = r.sw, q.sh = r.sh;
        q.nFlags = nFlags;
        // Draw colour and states are taken at the time of the call, so changing them before the
        // flush does not affect copies already queued. The surface records are held by pointer and
        // must stay in place until the flush.
        q.dwColor = lpDTCon->m_dwDrawColor;
        q.dwTextureFactor = lpDTCon->m_dwTextureFactor;
        q.rs = lpDTCon->m_vRenderStates.empty() ? DD_DEFAULT_RENDERSTATE : lpDTCon->m_vRenderStates[0];
        queue.vRequests.push_back(q);
        return;
    }
    DrawImmediate(lpDest, lpSrc, r, nFlags);
}

// On a render target the fill goes through alpha blending, so a half-transparent colour mixes with
// what is there; on other surfaces the value is written as it is.
void DDFillRect(DD_SURFACE* lpSD, int x, int y, int w, int h, uint32_t dwColor)
{
    lpSD = DDResolve(lpSD);
    if (!lpSD || !DDHasTexture(lpSD) || !lpDTCon || w <= 0 || h <= 0)
        return;
    DD_TEXTURE* lpDT = lpSD->lpDT;
    if (!lpDT->bRenderTarget) {
        SoftwareFill(lpSD, x, y, w, h, dwColor);
        return;
    }
    // Filling a transparent surface with the key colour means making it see-through, so the area
    // is cleared to transparent black. A blended quad could not lower the alpha this way. It
    // happens at once, even while a batch is collecting.
    if (lpDT->bTransparent && dwColor == lpDTCon->m_dwKeyColor) {
        RECT rc = {x, y, x + w, y + h};
        DDClearTarget(lpSD, &rc, lpDTCon->m_dwClearColor);
        DDSetParkingTarget();
        return;
    }
    if (lpDTCon->m_Fills.bActive) {
        lpDTCon->m_Fills.vFills.push_back({lpSD, x, y, w, h, dwColor});
        return;
    }
    DD_VERTEX v[4];
    DDBuildQuad(v, float(x), float(y), float(w), float(h), 0, 0, 1, 1, 1, 1, dwColor);
    if (!lpDT->lpVertexBuffer || !WriteVertices(lpDT->lpVertexBuffer, v, DD_QUAD_BYTES))
        return;
    if (!DDBeginScene() || !DDSetRenderTarget(lpSD))
        return;
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, dwColor);
    // The colour comes from the texture factor for both colour and alpha, so the colour in the
    // vertices is not used here.
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    lpDevice->SetTexture(0, nullptr);
    lpDevice->SetStreamSource(0, lpDT->lpVertexBuffer, 0, sizeof(DD_VERTEX));
    lpDevice->SetFVF(DD_FVF);
    lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // The texture factor of the textured draws stays the device's.
    lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, lpDTCon->m_dwTextureFactor);
    DDSetParkingTarget();
}

void DDBeginDrawQueue(int bSort)
{
    if (!lpDTCon)
        return;
    DD_DRAWQUEUE& queue = lpDTCon->m_Queue;
    queue.bActive = true;
    queue.bSort = bSort != 0;
    // Requests left from a queue that was not flushed are dropped, not drawn.
    queue.vRequests.clear();
    queue.dwCounter = 0;
}

void DDFlushDrawQueue()
{
    if (!lpDTCon || !lpDTCon->m_Queue.bActive)
        return;
    DD_DRAWQUEUE& queue = lpDTCon->m_Queue;
    // Switched off before drawing, and the requests moved to a local list, so that nothing done
    // during the flush can add to the list being walked.
    queue.bActive = false;
    std::vector<DD_DRAWREQ> vRequests;
    vRequests.swap(queue.vRequests);
    if (queue.bSort) {
        std::stable_sort(vRequests.begin(), vRequests.end(),
                         [](const DD_DRAWREQ& a, const DD_DRAWREQ& b) { return a.dwKey < b.dwKey; });
    }
    size_t nStart = 0;
    while (nStart < vRequests.size()) {
        size_t nEnd = nStart + 1;
        // Only neighbours are joined, which keeps the drawing order: sources A, A, B, A give three
        // runs, not two. Longer runs are cut at MAX_RUN.
        while (nEnd < vRequests.size() && nEnd - nStart < MAX_RUN && SameRun(vRequests[nStart], vRequests[nEnd]))
            ++nEnd;
        DrawRun(&vRequests[nStart], nEnd - nStart);
        nStart = nEnd;
    }
}

void DDBeginFillBatch()
{
    if (!lpDTCon)
        return;
    lpDTCon->m_Fills.bActive = true;
    // As with the draw queue, fills that were never flushed are discarded.
    lpDTCon->m_Fills.vFills.clear();
}

void DDFlushFillBatch()
{
    if (!lpDTCon || !lpDTCon->m_Fills.bActive)
        return;
    // Same pattern as DDFlushDrawQueue: off first, then a local list.
    lpDTCon->m_Fills.bActive = false;
    std::vector<DD_FILL> vFills;
    vFills.swap(lpDTCon->m_Fills.vFills);
    size_t nStart = 0;
    while (nStart < vFills.size()) {
        size_t nEnd = nStart + 1;
        // Only the target has to match, since the colour travels in the vertices. Fills on
        // alternating targets make one group each and so keep their order.
        while (nEnd < vFills.size() && nEnd - nStart < MAX_RUN && vFills[nEnd].lpTarget == vFills[nStart].lpTarget)
            ++nEnd;
        DrawFillGroup(&vFills[nStart], nEnd - nStart);
        nStart = nEnd;
    }
}

// Applies to copies made after this call; queued ones keep the colour they were recorded with.
void DDSetDrawColour(uint32_t dwColor)
{
    if (lpDTCon)
        lpDTCon->m_dwDrawColor = dwColor;
}

void DDResetRenderStates()
{
    if (lpDTCon)
        lpDTCon->m_vRenderStates.assign(1, DD_DEFAULT_RENDERSTATE);
}

void DDSetRenderStateEntry(const DD_RENDERSTATE& rs)
{
    // The whole list is replaced by this single entry, so only stage 0 is set up by later draws.
    if (lpDTCon)
        lpDTCon->m_vRenderStates.assign(1, rs);
}

// The DD_ values are handed to SetTextureStageState without conversion, so a mismatch has to stop
// the build here.
static_assert(DD_TA_DIFFUSE == D3DTA_DIFFUSE && DD_TA_CURRENT == D3DTA_CURRENT && DD_TA_TEXTURE == D3DTA_TEXTURE &&
                  DD_TA_TFACTOR == D3DTA_TFACTOR,
              "stage arguments are Direct3D's");
// The casts are there because the two sides are separate enumerations.
static_assert(uint32_t(DD_TOP_DISABLE) == uint32_t(D3DTOP_DISABLE) && uint32_t(DD_TOP_SELECTARG1) == uint32_t(D3DTOP_SELECTARG1) &&
                  uint32_t(DD_TOP_SELECTARG2) == uint32_t(D3DTOP_SELECTARG2) && uint32_t(DD_TOP_MODULATE) == uint32_t(D3DTOP_MODULATE) &&
                  uint32_t(DD_TOP_MODULATE2X) == uint32_t(D3DTOP_MODULATE2X) && uint32_t(DD_TOP_MODULATE4X) == uint32_t(D3DTOP_MODULATE4X) &&
                  uint32_t(DD_TOP_ADD) == uint32_t(D3DTOP_ADD) && uint32_t(DD_TOP_ADDSIGNED) == uint32_t(D3DTOP_ADDSIGNED) &&
                  uint32_t(DD_TOP_SUBTRACT) == uint32_t(D3DTOP_SUBTRACT),
              "stage operations are Direct3D's");
