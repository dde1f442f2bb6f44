// Helpers that both graphics back-ends share: settings, clipping, mirrored rectangles, texture sizes, image files.
#pragma once

#include "game/core/DD.h"

#include <string>

#include "foundation/ImagePixels.h"

// Stores the layer settings (DDInit of either back-end); the initialised flag stays clear.
void DDStoreSettings(HWND hWnd, int nWidth, int nHeight, int nBpp, int bWindowed, int bVSync,
                     DD_SURFACE* lpSurfaces, DD_SURFACE_INFO* lpInfos, int nCount);
void DDSetInitialized(bool bInitialized);
void DDClearVSync();
// Forgets the settings (DDUnInit).
void DDClearSettings();

// Registers the full-screen message box of the layer with the message-box family.
void DDRegisterBoxRoute();
void DDRemoveBoxRoute();

// A record starting over: its type and file name, and no size until its picture is made.
void DDStartRecord(DD_SURFACE* lpSD, const char* szType, const char* szFileName);

// The record a draw goes to or comes from: its partner when it has one.
inline DD_SURFACE* DDResolve(DD_SURFACE* lpSD)
{
    return (lpSD && lpSD->lpPartner) ? lpSD->lpPartner : lpSD;
}

// A source rectangle of a record linked to a partner becomes the mirrored
// rectangle of the partner's frame (frame width, then frame height).
void DDApplyMirrorLink(const DD_SURFACE* lpSrc, int& sx, int& sy, int& sw, int& sh);

// Destination and source rectangles of one copy.
struct DD_BLTRECTS
{
    int dx, dy, dw, dh;
    int sx, sy, sw, sh;
};

// Cuts the rectangles to the images; false when nothing is left to draw.
bool DDClipRects(DD_BLTRECTS& r, int nDestWidth, int nDestHeight, int nSrcWidth, int nSrcHeight);

// The texture size of an image: rounded up to powers of two and made square
// as the card requires; a result above the card's maximum writes its messages
// (szName in them, "(空)" for empty surfaces) and is kept.
void DDRoundTextureSize(int nWidth, int nHeight, bool bPow2, bool bSquare, int nMaxWidth, int nMaxHeight,
                        const char* szName, int& nTexWidth, int& nTexHeight);

// Finds the file a name stands for ("*": png first, then bmp) and reads its
// image size from the header. DD_RESULT_OK with the path and size, or
// DD_RESULT_LOADIMAGE after the messages of the failed readers.
int DDReadImageFile(const char* szName, std::string& strPath, int& nWidth, int& nHeight);
// The header readers themselves: 0 with the size; messages for a wrong or broken file, none for a missing one.
int DDReadPngSize(const char* szPath, int& nWidth, int& nHeight);
int DDReadBmpSize(const char* szPath, int& nWidth, int& nHeight);

// Frame pacing of the present while vertical sync is off: within each group
// of frame-rate frames, frame k is due at base + k x 1000 / rate ms; the
// group's last frame moves the base to its own release time.
struct DD_FRAME_PACER
{
    bool bStarted = false;
    DWORD dwBase = 0;
    int nCount = 0;

    bool IsDue(int nFrameRate, DWORD dwNow);
};

// Clock seam of DDIsFrameDue (timeGetTime when null); resets the pacer.
void DDSetFrameClock(DWORD (*pfnClock)());

// Conversion of a 32-bit pixel for the 16-bit formats.
uint16_t DDPackPixel16(uint32_t dwArgb, int nFormat);

// One row of decoded pixels (blue, green, red and, with 4 channels, alpha;
// 3 channels are opaque) as A8R8G8B8 texture pixels. A pixel equal to the key
// colour (0xFF000000 | RGB) becomes transparent black, as the colour key of a
// file texture makes it.
void DDKeyedArgbRow(const uint8_t* lpSrc, int nChannels, int nCount, uint32_t dwKey, uint32_t* lpDest);
// A row as a file texture holds it: keyed, and a pixel of the key's colour
// with no alpha left is transparent black too.
void DDTextureRow(const uint8_t* lpSrc, int nChannels, int nCount, uint32_t dwKey, uint32_t* lpDest);
// The picture's rows made texture rows for the key (dwKeyedWith then tells
// the key); done on the worker that decoded them, a texture only copies them.
void DDKeyPicture(IMAGE_PIXELS& pix, uint32_t dwKey);
