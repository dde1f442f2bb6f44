// The editor's GDI image surface: a DIB section in a memory DC with an optional transparency mask.
#include "foundation/DibSurface.h"

#include "foundation/BmpLoad.h"
#include "foundation/Colour.h"
#include "foundation/MessageBox.h"
#include "foundation/PathUtil.h"
#include "foundation/PngLoad.h"
#include "foundation/TextUtil.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Buffer limit of TextOutF: 1023 characters and the NUL.
constexpr size_t TEXTOUTF_MAX_CHARS = 1023;

// Header of a new DIB section: a plain header followed by a 256-entry
// palette for 8 bits, a V5 header with channel masks for 32 bits.
union DIB_HEADER
{
    // CreateDIBSection looks for the colour table directly behind the header, so aColors must stay
    // right after bmih with nothing between them.
    struct
    {
        BITMAPINFOHEADER bmih;
        RGBQUAD aColors[256];
    } plain;
    BITMAPV5HEADER v5;
};

// The two branches store rows in opposite orders: 32-bit sections bottom-up, the others top-down.
// RowOf repeats this choice, so a change here must be made there too.
void FillDibHeader(DIB_HEADER& hdr, int nWidth, int nHeight, int nBitCount)
{
    std::memset(&hdr, 0, sizeof(hdr));
    if (nBitCount == 32) {
        // Bottom-up, as the height is given.
        hdr.v5.bV5Size = sizeof(BITMAPV5HEADER);
        hdr.v5.bV5Width = nWidth;
        hdr.v5.bV5Height = nHeight;
        hdr.v5.bV5Planes = 1;
        hdr.v5.bV5BitCount = 32;
        // The masks put blue in the lowest byte and alpha in the highest, so a pixel lies in
        // memory as blue, green, red, alpha. BuildMask and CleanUpTransparent read alpha as p[3]
        // because of this.
        hdr.v5.bV5Compression = BI_BITFIELDS;
        hdr.v5.bV5RedMask = 0x00FF0000;
        hdr.v5.bV5GreenMask = 0x0000FF00;
        hdr.v5.bV5BlueMask = 0x000000FF;
        hdr.v5.bV5AlphaMask = 0xFF000000;
        return;
    }
    BITMAPINFOHEADER& bmih = hdr.plain.bmih;
    bmih.biSize = sizeof(BITMAPINFOHEADER);
    bmih.biWidth = nWidth;
    bmih.biHeight = -nHeight;  // top-down rows
    bmih.biPlanes = 1;
    bmih.biBitCount = WORD(nBitCount);
    bmih.biCompression = BI_RGB;
    if (nBitCount == 8) {
        bmih.biClrUsed = 256;
        // Entries 0 to 254 stay black from the memset; only the last one is white.
        hdr.plain.aColors[255] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    }
}

// Pixels are stored blue first, so p[2] is compared with red. Only three bytes are read, so 24-bit
// and 32-bit pixels both work.
bool IsKeyColour(const uint8_t* p)
{
    uint8_t byRed, byGreen, byBlue;
    GetImageKeyColor(byRed, byGreen, byBlue);
    return p[2] == byRed && p[1] == byGreen && p[0] == byBlue;
}

// The box of a failed read; a file that cannot be opened is silent unless asked.
void ShowReadFailure(IMAGE_READ_RESULT res, const char* szFile, int nBits, int bReportMissing, bool bPng)
{
    switch (res) {
    case IMAGE_READ_CANNOT_OPEN:
        // LoadFile passes 0 while it tries a png and then a bmp, where a missing first file is no
        // error. The other failures show their box in either case.
        if (bReportMissing)
            ErrorBox("%s が読み込めません！", szFile);
        break;
    case IMAGE_READ_WRONG_TYPE:
        if (bPng)
            ErrorBox("%s はpngファイルではありません！", szFile);
        else
            ErrorBox("%s はビットマップファイルではありません！", szFile);
        break;
    case IMAGE_READ_BAD_DEPTH:
        ErrorBox("%s (%dbit)の読み込みに失敗しました！\n8bit,24bit,32bit以外のカラーには対応していません。", szFile, nBits);
        break;
    case IMAGE_READ_DAMAGED:
        ErrorBox("%s が読み込めません！\nファイルが不正、もしくは対応していない形式です。", szFile);
        break;
    case IMAGE_READ_OK:
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// DIB sections
// ---------------------------------------------------------------------------

bool cDibSurface::DIB_PART::Make(const BITMAPINFO* lpInfo)
{
    void* lpMem = nullptr;
    // The pixel memory belongs to the bitmap: lpBits is valid only until Free deletes hBitmap.
    hBitmap = CreateDIBSection(nullptr, lpInfo, DIB_RGB_COLORS, &lpMem, nullptr, 0);
    if (hBitmap)
        hDC = CreateCompatibleDC(nullptr);
    // One test covers both failures, as no DC is asked for without a bitmap. Free then deletes the
    // bitmap if only the DC failed.
    if (!hDC) {
        Free();
        return false;
    }
    lpBits = static_cast<uint8_t*>(lpMem);
    hOldBitmap = static_cast<HBITMAP>(SelectObject(hDC, hBitmap));
    // Scaled copies keep colours instead of merging pixels with AND.
    SetStretchBltMode(hDC, COLORONCOLOR);
    return true;
}

// The order matters: a bitmap cannot be deleted while a DC has it selected, so the old one goes
// back first. Every handle is tested, so a half-made part can be freed, and the reset at the end
// makes a second call do nothing.
void cDibSurface::DIB_PART::Free()
{
    if (hDC) {
        if (hOldBitmap)
            SelectObject(hDC, hOldBitmap);
        DeleteDC(hDC);
    }
    if (hBitmap)
        DeleteObject(hBitmap);
    *this = DIB_PART();
}

cDibSurface::~cDibSurface() { Destroy(); }

// The assignment calls Destroy on this new object first, so its handles must already be null when
// the body runs.
cDibSurface::cDibSurface(cDibSurface&& other) noexcept { *this = std::move(other); }

// Frees what this surface held, then takes every handle and leaves the other one empty, so that
// each handle has one owner and the other's destructor frees nothing. Moving a surface onto itself
// changes nothing.
cDibSurface& cDibSurface::operator=(cDibSurface&& other) noexcept
{
    if (this != &other) {
        Destroy();
        m_Image = std::exchange(other.m_Image, DIB_PART());
        m_Mask = std::exchange(other.m_Mask, DIB_PART());
        m_hDCWnd = std::exchange(other.m_hDCWnd, nullptr);
        m_bmInfo = std::exchange(other.m_bmInfo, BITMAP{});
        m_nWidth = std::exchange(other.m_nWidth, 0);
        m_nHeight = std::exchange(other.m_nHeight, 0);
        m_nBitCount = std::exchange(other.m_nBitCount, 0);
        m_hFont = std::exchange(other.m_hFont, nullptr);
        m_bAlpha = std::exchange(other.m_bAlpha, 0);
        // The pen is still selected in the DC that moved with m_Image, so it and the pen it
        // displaced must move along for ReleasePen to work later.
        m_hPen = std::exchange(other.m_hPen, nullptr);
        m_hOldPen = std::exchange(other.m_hOldPen, nullptr);
    }
    return *this;
}

// Answers 0 for a refused size or depth, or when GDI fails, and the surface then keeps its old
// picture. On success the old picture, mask and pen are gone, but the font stays.
int cDibSurface::Create(int nWidth, int nHeight, int nBitCount, int bMask)
{
    if (!IsImageSizeAcceptable(nWidth, nHeight) || (nBitCount != 8 && nBitCount != 24 && nBitCount != 32))
        return 0;
    DIB_HEADER hdr;
    FillDibHeader(hdr, nWidth, nHeight, nBitCount);
    const BITMAPINFO* lpInfo = reinterpret_cast<const BITMAPINFO*>(&hdr);
    // Both sections are made before the old ones go, so a failure keeps them.
    DIB_PART image, mask;
    // The mask is made from the same header as the image, so both have the same size, depth and
    // row order, and RowOf serves both.
    if (!image.Make(lpInfo) || (bMask && !mask.Make(lpInfo))) {
        image.Free();
        mask.Free();
        return 0;
    }
    // Must come before the members are assigned: it frees the old handles, which would otherwise
    // be lost, and it sets the size fields to zero.
    Release();
    // Ownership of the handles passes to the members here, so the local parts must not be freed
    // after this.
    m_Image = image;
    m_Mask = mask;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitCount = nBitCount;
    PatBlt(m_Image.hDC, 0, 0, nWidth, nHeight, WHITENESS);
    GetObjectA(m_Image.hBitmap, sizeof(m_bmInfo), &m_bmInfo);
    return 1;
}

// Drops the picture but keeps the font and m_bAlpha. The pen goes first, because ReleasePen needs
// the DC to select the old pen back.
void cDibSurface::Release()
{
    ReleasePen();
    // A window's DC is borrowed: it goes back through ReleaseDC, and m_Image is emptied so that
    // Free does not call DeleteDC on it.
    if (m_hDCWnd) {
        ReleaseDC(m_hDCWnd, m_Image.hDC);
        m_Image = DIB_PART();
        m_hDCWnd = nullptr;
    }
    m_Image.Free();
    m_Mask.Free();
    m_bmInfo = BITMAP{};
    m_nWidth = m_nHeight = m_nBitCount = 0;
}

void cDibSurface::Destroy()
{
    Release();
    if (m_hFont) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
}

// Makes the surface draw straight into a window. There is no pixel memory then, so RowOf answers
// null and the pixel steps that test lpBits do nothing. The size is that of the client area now
// and does not follow a later resize. The former picture is gone even when this answers 0.
int cDibSurface::AttachWindowDC(HWND hWnd)
{
    Release();
    RECT rc{};
    // GetDC with a null window would give the DC of the whole screen, so null is refused here.
    HDC hDC = hWnd ? ::GetDC(hWnd) : nullptr;
    if (!hDC)
        return 0;
    m_Image.hDC = hDC;
    m_hDCWnd = hWnd;
    GetClientRect(hWnd, &rc);
    m_nWidth = rc.right - rc.left;
    m_nHeight = rc.bottom - rc.top;
    return 1;
}

// Gives the start of line y counted from the top, whatever the storage order; null without pixel
// memory or for a line outside the picture.
uint8_t* cDibSurface::RowOf(const DIB_PART& part, int y) const
{
    if (!part.lpBits || y < 0 || y >= m_nHeight)
        return nullptr;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 =
    // 16 bytes, of which 15 are used.
    size_t nStride = (size_t(m_nWidth) * m_nBitCount + 31) / 32 * 4;
    int nRow = m_nBitCount == 32 ? m_nHeight - 1 - y : y;
    return part.lpBits + nStride * size_t(nRow);
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

int cDibSurface::LoadImageFile(const char* szName, int nBitCount, int bMask, int nTileWidth, int nTileHeight)
{
    DIB_SURFACE_INFO info{};
    // The name must fit info.szName with its NUL, or the strcpy below would run over. As bOptional
    // stays 0, a missing file is reported.
    if (!szName || std::strlen(szName) >= sizeof(info.szName)) {
        ErrorBox("%s が読み込めません！", szName ? szName : "");
        return 0;
    }
    std::strcpy(info.szName, szName);
    info.nBitCount = nBitCount;
    info.bMask = bMask;
    info.nTileWidth = nTileWidth;
    info.nTileHeight = nTileHeight;
    return LoadImage(info);
}

// The order of the steps matters. Mirroring comes first so that the mask matches the mirrored
// picture, and the mask is built before CleanUpTransparent, which wipes out the key colour and the
// zero alpha that BuildMask looks for.
int cDibSurface::LoadImage(const DIB_SURFACE_INFO& info)
{
    int nLoaded = LoadFile(info);
    // A missing optional picture counts as success, and the surface keeps whatever it held before.
    if (nLoaded != 1)
        return nLoaded == 2 ? 1 : 0;
    MirrorTiles(info.nTileWidth, info.nTileHeight);
    if (info.bMask && !BuildMask(info.szName))
        return 0;
    CleanUpTransparent(info.bMask);
    return 1;
}

// 1 when a file (or an empty surface) was loaded, 2 for an optional picture
// whose files are both missing, 0 after a box.
int cDibSurface::LoadFile(const DIB_SURFACE_INFO& info)
{
    const char* szName = info.szName;
    // The name "E" reads no file: it makes a white surface of the size given in info.
    if (std::strcmp(szName, "E") == 0) {
        if (Create(info.nWidth, info.nHeight, info.nBitCount, info.bMask))
            return 1;
        ErrorBox("%s が読み込めません！", szName);
        return 0;
    }
    // The extension "*" leaves the format open: "back.*" tries back.png, then back.bmp. Any other
    // name is read as png if it has that extension and as bmp if not, and a missing file gets a
    // box.
    if (!HasExtension(szName, "*")) {
        if (HasExtension(szName, "png"))
            return LoadPng(szName, info, 1);
        return LoadBmp(szName, info, 1);
    }
    char szFile[MAX_PATH];
    if (ChangeExtension(szFile, szName, "png") && LoadPng(szFile, info, 0))
        return 1;
    if (ChangeExtension(szFile, szName, "bmp") && LoadBmp(szFile, info, 0))
        return 1;
    if (info.bOptional)
        return 2;
    // This builds only the name shown in the box; when it cannot be built, the name as given is
    // shown.
    if (!ChangeExtension(szFile, szName, "png(または.bmp)"))
        std::strcpy(szFile, szName);
    ErrorBox("%s が見つかりません！", szFile);
    return 0;
}

int cDibSurface::LoadPng(const char* szFile, const DIB_SURFACE_INFO& info, int bReportMissing)
{
    IMAGE_PIXELS pix;
    int nBits = 0;
    IMAGE_READ_RESULT res = ReadPngFile(szFile, pix, &nBits);
    if (res != IMAGE_READ_OK) {
        ShowReadFailure(res, szFile, nBits, bReportMissing, true);
        return 0;
    }
    // Tested before Create, so a refused depth leaves the former picture in place.
    if (info.nBitCount != 24) {
        ECMSP("24bitDIB以外は未対応");
        return 0;
    }
    if (!Create(pix.nWidth, pix.nHeight, info.nBitCount, info.bMask)) {
        ErrorBox("%s の作成に失敗しました！", szFile);
        return 0;
    }
    // BuildMask chooses its test for transparency by this flag, so it must be set on every load.
    m_bAlpha = pix.nChannels == 4;
    SetPixels(pix);
    return 1;
}

int cDibSurface::LoadBmp(const char* szFile, const DIB_SURFACE_INFO& info, int bReportMissing)
{
    IMAGE_PIXELS pix;
    int nBits = 0;
    IMAGE_READ_RESULT res = ReadBmpFile(szFile, pix, &nBits);
    if (res != IMAGE_READ_OK) {
        ShowReadFailure(res, szFile, nBits, bReportMissing, false);
        return 0;
    }
    if (!Create(pix.nWidth, pix.nHeight, info.nBitCount, info.bMask)) {
        ErrorBox("%s が読み込めません！", szFile);
        return 0;
    }
    // A bmp has no alpha channel: its transparency comes from the key colour,
    // whatever the png loaded before had.
    m_bAlpha = 0;
    if (m_nBitCount != 24) {
        ErrorBox("24bitDIB以外には未対応！ %s", szFile);
        return 1;
    }
    SetPixels(pix);
    return 1;
}

// Copies decoded rows into the 24-bit image. With alpha, transparent pixels
// become black and opaque pure black becomes blue 1, so that only the
// transparent ones read as black when the mask is built.
void cDibSurface::SetPixels(const IMAGE_PIXELS& pix)
{
    // GDI may still hold back drawing calls, such as the white fill in Create; without the flush
    // they could land on top of the pixels written here.
    GdiFlush();
    for (int y = 0; y < pix.nHeight; ++y) {
        const uint8_t* s = pix.Row(y);
        uint8_t* d = GetRow(y);
        if (pix.nChannels == 3) {
            std::memcpy(d, s, pix.RowBytes());
            continue;
        }
        for (int x = 0; x < pix.nWidth; ++x, s += 4, d += 3) {
            bool bBlack = s[0] == 0 && s[1] == 0 && s[2] == 0;
            // Only alpha 0 counts as transparent; a half-transparent pixel keeps its full colour.
            // Opaque (0,0,0) becomes (1,0,0), while (200,10,10) with alpha 0 becomes (0,0,0).
            d[0] = s[3] == 0 ? 0 : (bBlack ? 1 : s[0]);
            d[1] = s[3] == 0 ? 0 : s[1];
            d[2] = s[3] == 0 ? 0 : s[2];
        }
    }
}

// Mirrors every whole tile within itself; a size of 0 means no mirroring in that direction, and
// the tile then spans the whole picture that way. The division drops a partial tile: in a picture
// 100 wide with tiles of 32, columns 96 to 99 stay as they are.
void cDibSurface::MirrorTiles(int nTileWidth, int nTileHeight)
{
    if (nTileWidth > 0 && nTileHeight > 0) {
        for (int r = 0; r < m_nHeight / nTileHeight; ++r)
            for (int c = 0; c < m_nWidth / nTileWidth; ++c)
                MirrorBlock(c * nTileWidth, r * nTileHeight, nTileWidth, nTileHeight, true, true);
    } else if (nTileWidth > 0) {
        for (int c = 0; c < m_nWidth / nTileWidth; ++c)
            MirrorBlock(c * nTileWidth, 0, nTileWidth, m_nHeight, true, false);
    } else if (nTileHeight > 0) {
        for (int r = 0; r < m_nHeight / nTileHeight; ++r)
            MirrorBlock(0, r * nTileHeight, m_nWidth, nTileHeight, false, true);
    }
}

// Mirrors one block of the image in place, left to right and/or top to bottom.
void cDibSurface::MirrorBlock(int x0, int y0, int nWidth, int nHeight, bool bHorizontal, bool bVertical)
{
    if (!m_Image.lpBits)
        return;
    GdiFlush();
    const size_t nPixel = size_t(BytesPerPixel());
    const size_t nRowBytes = size_t(nWidth) * nPixel;
    // The block is copied first, because writing in place would overwrite pixels that are still to
    // be read.
    std::vector<uint8_t> vCopy(nRowBytes * size_t(nHeight));
    for (int y = 0; y < nHeight; ++y)
        std::memcpy(&vCopy[size_t(y) * nRowBytes], GetRow(y0 + y) + size_t(x0) * nPixel, nRowBytes);
    for (int y = 0; y < nHeight; ++y) {
        const uint8_t* s = &vCopy[size_t(bVertical ? nHeight - 1 - y : y) * nRowBytes];
        uint8_t* d = GetRow(y0 + y) + size_t(x0) * nPixel;
        // Whole pixels change places while the bytes within each keep their order. In a block 4
        // wide, pixel 0 comes from pixel 3.
        for (int x = 0; x < nWidth; ++x)
            std::memcpy(d + size_t(x) * nPixel, s + size_t(bHorizontal ? nWidth - 1 - x : x) * nPixel, nPixel);
    }
}

// Mask pixels turn white where the image is transparent and black elsewhere.
int cDibSurface::BuildMask(const char* szName)
{
    // A surface made without a mask has nothing to build, which is no failure.
    if (!m_Mask.lpBits)
        return 1;
    if (m_nBitCount != 24 && m_nBitCount != 32) {
        ErrorBox("24bitDIB以外には未対応！ %s", szName);
        return 0;
    }
    GdiFlush();
    const int nPixel = BytesPerPixel();
    for (int y = 0; y < m_nHeight; ++y) {
        const uint8_t* p = GetRow(y);
        uint8_t* m = GetMaskRow(y);
        for (int x = 0; x < m_nWidth; ++x, p += nPixel, m += nPixel) {
            bool bClear;
            // Without alpha the key colour decides. A 32-bit pixel still has its alpha byte, but a
            // 24-bit one has lost it, so there black stands for transparent, as SetPixels
            // arranged.
            if (!m_bAlpha)
                bClear = IsKeyColour(p);
            else if (nPixel == 4)
                bClear = p[3] == 0;
            else
                bClear = p[0] == 0 && p[1] == 0 && p[2] == 0;
            m[0] = m[1] = m[2] = bClear ? 0xFF : 0x00;
            if (nPixel == 4)
                m[3] = 0xFF;
        }
    }
    return 1;
}

// Transparent image pixels become black, which SRCPAINT adds as nothing.
void cDibSurface::CleanUpTransparent(int bMask)
{
    // A 24-bit picture with alpha already got its black from SetPixels, and one without a mask is
    // copied whole, so its key colour must stay. 32-bit pictures are treated with or without a
    // mask.
    if (!m_Image.lpBits || (m_nBitCount == 24 && (m_bAlpha || !bMask)) || (m_nBitCount != 24 && m_nBitCount != 32))
        return;
    GdiFlush();
    const int nPixel = BytesPerPixel();
    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* p = GetRow(y);
        for (int x = 0; x < m_nWidth; ++x, p += nPixel) {
            if (nPixel == 4 && p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
                // The pixel is made opaque, so its alpha no longer tells that it was transparent;
                // from here on only the mask does.
                p[3] = 0xFF;
            } else if (nPixel == 3 && IsKeyColour(p)) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

int cDibSurface::CopyFrom(int x, int y, int nWidth, int nHeight, const cDibSurface* lpSrc, int nSrcX, int nSrcY,
                          int nSrcWidth, int nSrcHeight, int bNoMask, bool bStretch)
{
    // The shared body of Blt and StretchBlt. It needs only the DCs, so an attached window can be
    // the target.
    if (!m_Image.hDC || !lpSrc || !lpSrc->m_Image.hDC)
        return 0;
    auto copy = [&](HDC hSrc, DWORD dwRop) {
        if (bStretch)
            return ::StretchBlt(m_Image.hDC, x, y, nWidth, nHeight, hSrc, nSrcX, nSrcY, nSrcWidth, nSrcHeight, dwRop) != FALSE;
        return ::BitBlt(m_Image.hDC, x, y, nWidth, nHeight, hSrc, nSrcX, nSrcY, dwRop) != FALSE;
    };
    // Where the mask is white, AND keeps the target and the black image pixel adds nothing. Where
    // it is black, AND clears the target to 0 and the OR of SRCPAINT puts in the image's colour.
    // The mask must go first, and if it fails the image is not painted.
    if (lpSrc->m_Mask.hDC && !bNoMask)
        return copy(lpSrc->m_Mask.hDC, SRCAND) && copy(lpSrc->m_Image.hDC, SRCPAINT) ? 1 : 0;
    return copy(lpSrc->m_Image.hDC, SRCCOPY) ? 1 : 0;
}

int cDibSurface::Blt(int x, int y, int nWidth, int nHeight, const cDibSurface* lpSrc, int nSrcX, int nSrcY, int bNoMask)
{
    return CopyFrom(x, y, nWidth, nHeight, lpSrc, nSrcX, nSrcY, nWidth, nHeight, bNoMask, false);
}

int cDibSurface::StretchBlt(int x, int y, int nWidth, int nHeight, const cDibSurface* lpSrc, int nSrcX, int nSrcY,
                            int nSrcWidth, int nSrcHeight, int bNoMask)
{
    return CopyFrom(x, y, nWidth, nHeight, lpSrc, nSrcX, nSrcY, nSrcWidth, nSrcHeight, bNoMask, true);
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

HFONT cDibSurface::CreateFont(const char* szFace, int nCharWidth, int nCharHeight)
{
    HFONT hFont = ::CreateFontA(nCharHeight, nCharWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, szFace);
    // The old font can be deleted because TextOutLines never leaves it selected. The surface owns
    // the returned handle, so the caller must not delete it. If creation failed, m_hFont becomes
    // null and text uses the DC's own font.
    if (m_hFont)
        DeleteObject(m_hFont);
    m_hFont = hFont;
    return hFont;
}

int cDibSurface::TextOutLines(int x, int y, const char* szText, COLORREF rgbText, int nBkMode)
{
    if (!m_Image.hDC || !szText)
        return 0;
    SetTextColor(m_Image.hDC, rgbText);
    SetBkMode(m_Image.hDC, nBkMode);
    HGDIOBJ hOldFont = m_hFont ? SelectObject(m_Image.hDC, m_hFont) : nullptr;
    // Each newline moves y down by one line height, so "A\n\nB" puts B two heights below A. Empty
    // text still runs one round, with no characters.
    for (const char* p = szText;; y += DIB_TEXT_LINE_HEIGHT) {
        int n = CountLineChars(p);
        TextOutA(m_Image.hDC, x, y, p, n);
        p += n;
        if (*p != '\n')
            break;
        ++p;
    }
    // The font is taken out again so that CreateFont and Destroy can delete it.
    if (hOldFont)
        SelectObject(m_Image.hDC, hOldFont);
    return 1;
}

int cDibSurface::TextOutF(int x, int y, const char* szFormat, ...)
{
    std::string strText;
    FORMAT_VARGS(strText, TEXTOUTF_MAX_CHARS, szFormat);
    return TextOutLines(x, y, strText.c_str(), RGB(0xFF, 0xFF, 0xFF), TRANSPARENT);
}

// ---------------------------------------------------------------------------
// Pens and lines
// ---------------------------------------------------------------------------

int cDibSurface::SetPen(int nStyle, int nWidth, COLORREF rgb)
{
    if (!m_Image.hDC)
        return 0;
    // Made before the current pen is touched, so a failure leaves that one in use.
    HPEN hPen = CreatePen(nStyle, nWidth, rgb);
    if (!hPen)
        return 0;
    HPEN hPrev = static_cast<HPEN>(SelectObject(m_Image.hDC, hPen));
    // Only the first pen displaces the DC's own, which m_hOldPen keeps. After SetPen with A and
    // then B, hPrev is A, which is no longer selected and can be deleted, and m_hOldPen still
    // holds the DC's pen.
    if (m_hPen)
        DeleteObject(m_hPen);
    else
        m_hOldPen = hPrev;
    m_hPen = hPen;
    // In opaque mode the gaps between the dots would be filled with the background colour.
    if (nStyle == PS_DOT)
        SetBkMode(m_Image.hDC, TRANSPARENT);
    return 1;
}

// The DC's own pen is selected back before the deletion, as a selected pen cannot be deleted.
// Without a pen of ours this does nothing, so it can be called at any time.
void cDibSurface::ReleasePen()
{
    if (!m_hPen)
        return;
    if (m_Image.hDC)
        SelectObject(m_Image.hDC, m_hOldPen);
    DeleteObject(m_hPen);
    m_hPen = nullptr;
    m_hOldPen = nullptr;
}

// LineTo leaves out the end point: from (0,0) to (10,0) it draws x 0 to 9.
void cDibSurface::DrawLine(int x1, int y1, int x2, int y2)
{
    if (!m_Image.hDC)
        return;
    MoveToEx(m_Image.hDC, x1, y1, nullptr);
    LineTo(m_Image.hDC, x2, y2);
}

// The right and bottom edges lie at x + nWidth and y + nHeight, so a width of 10 and a height of 5
// cover 11 by 6 pixels.
void cDibSurface::DrawRect(int x, int y, int nWidth, int nHeight)
{
    if (!m_Image.hDC)
        return;
    MoveToEx(m_Image.hDC, x, y, nullptr);
    LineTo(m_Image.hDC, x + nWidth, y);
    LineTo(m_Image.hDC, x + nWidth, y + nHeight);
    LineTo(m_Image.hDC, x, y + nHeight);
    LineTo(m_Image.hDC, x, y);
}

void cDibSurface::DrawGrid(int x, int y, int nWidth, int nHeight, int nCellWidth, int nCellHeight, COLORREF rgb)
{
    // A cell size of 0 would keep the loops below from ending. SetPen comes last in the test, so
    // refused sizes do not change the pen.
    if (nCellWidth <= 0 || nCellHeight <= 0 || nWidth <= 0 || nHeight <= 0 || !SetPen(PS_SOLID, 1, rgb))
        return;
    for (int i = x; i < x + nWidth; i += nCellWidth)
        DrawLine(i, y, i, y + nHeight);
    // Closes the grid on its last column inside the box: a width of 100 with cells of 32 has lines
    // at 0, 32, 64 and 96, then this one at 99.
    DrawLine(x + nWidth - 1, y, x + nWidth - 1, y + nHeight);
    for (int j = y; j < y + nHeight; j += nCellHeight)
        DrawLine(x, j, x + nWidth, j);
    DrawLine(x, y + nHeight - 1, x + nWidth, y + nHeight - 1);
    // This returns to the DC's own pen, not to one the caller had set before; such a pen is
    // already deleted and must be set again.
    ReleasePen();
}

// Fills rows 0 to nRows - 1 from nLeft up to, but not including, nRight. The pen stays selected
// afterwards, so later lines have this colour until SetPen or ReleasePen.
void cDibSurface::FillByLines(int nLeft, int nRight, int nRows, COLORREF rgb)
{
    if (!SetPen(PS_SOLID, 1, rgb))
        return;
    for (int nRow = 0; nRow < nRows; ++nRow)
        DrawLine(nLeft, nRow, nRight, nRow);
}

// Paints the image only; the mask keeps its contents.
void cDibSurface::Clear(COLORREF rgb) { FillByLines(0, m_nWidth, m_nHeight, rgb); }

// The parameters come blue first, while RGB takes red first: ClearRGB(255, 0, 0) fills with blue.
void cDibSurface::ClearRGB(uint8_t byBlue, uint8_t byGreen, uint8_t byRed) { Clear(RGB(byRed, byGreen, byBlue)); }
