// The game's graphics calls: surface records, the fixed image table, drawing and presenting.
//
// Every call is declared here without any Direct3D type, so that the game's
// rule code can be linked either with the Direct3D back-end (game_core) or
// with the recording stand-in (game_ddstub) and run without a window.
// Both back-ends define every call of the "back-end" sections below; the
// other calls are shared code (game_core) built on them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/Containers.h"

// ---------------------------------------------------------------------------
// Screen and surfaces
// ---------------------------------------------------------------------------

constexpr int DD_SCREEN_WIDTH = 640;
constexpr int DD_SCREEN_HEIGHT = 480;

// Where a surface's texture lives.
enum DTMEMORYTYPE
{
    DTMEMORYTYPE_VIDEO_RT = 0,    // video memory, render target (drawn into by the device)
    DTMEMORYTYPE_SYSTEM = 1,      // system memory (drawn into and from pixel by pixel)
    DTMEMORYTYPE_VIDEO_NORT = 2,  // video memory without render target; created as type 0
};

// Results of DDCreateSurfaceFromFile besides 0 (success) and negative
// Direct3D results; DDCheckResult turns them into a yes or no.
constexpr int DD_RESULT_OK = 0;
constexpr int DD_RESULT_MIRROR_FAILED = 1;
constexpr int DD_RESULT_CREATESURFACE = 4;
constexpr int DD_RESULT_LOADIMAGE = 8;
constexpr int DD_RESULT_SETCOLORKEY = 9;

// The back-end's part of a surface record; only the back-end looks inside.
struct DD_TEXTURE;

// One surface record, held by value in arrays, vectors and lists. A zeroed
// record is empty; it owns its back-end part, which DDReleaseSurface frees
// (copies of a record share that part). Texture coordinates are computed
// against the texture size, which may be larger than the image.
struct DD_SURFACE
{
    DD_TEXTURE* lpDT;            // created on first use
    char szSurfaceType[260];     // "OffScreen", "OffScreenFromFile", "BackBuffer", "VirBackBuffer", "WorkSD"
    int32_t nWidth;              // image size
    int32_t nHeight;
    int32_t nTexWidth;           // texture size after rounding
    int32_t nTexHeight;
    char szFileName[260];        // the descriptor's name (with its "*"), or "E" for an empty surface
    int32_t nMirrorWidth;        // mirror frame width and height, 0 = none
    int32_t nMirrorHeight;
    DD_SURFACE* lpPartner;       // record whose texture this one draws (mirrored), or null
};

// One surface descriptor of a table.
struct DD_SURFACE_INFO
{
    char szName[260];            // file relative to the project folder ("*" = png or bmp), or "E"
    int32_t bTransparent;        // the transparent colour becomes alpha 0
    int32_t nMemoryType;         // DTMEMORYTYPE
    int32_t bSizeOnly;           // no texture; the record only takes the image size
    int32_t nPixelInfo;          // must be 0
    int32_t bOptional;           // a failure to load is no error
    int32_t nMirrorWidth;
    int32_t nMirrorHeight;
    int32_t nWidth;              // size of an empty surface
    int32_t nHeight;
};

typedef VECTOR_CLASS<DD_SURFACE> DD_SURFACE_VECTOR;
typedef VECTOR_CLASS<DD_SURFACE_INFO> DD_SURFACE_INFO_VECTOR;
typedef LIST_CLASS<DD_SURFACE> DD_SURFACE_LIST;
typedef LIST_CLASS<DD_SURFACE_INFO> DD_SURFACE_INFO_LIST;

// Pixel access to a surface (DDLockTexture); the game's textures are 32-bit
// A8R8G8B8, blue first; the back buffer has the screen's depth.
struct DD_LOCK
{
    DD_SURFACE* m_lpSD;          // the record that was locked (its partner for a linked record)
    void* m_lpBits;              // first pixel of the top row
    int32_t m_nPitch;            // row length in pixels
    int32_t m_nBits;             // bits per pixel
    int32_t m_nBytes;            // bytes per pixel
    int32_t m_nFormat;           // DD_PIXEL_FORMAT of the locked surface
    void* m_lpLocked;            // back-end surface that must be unlocked
};

// Pixel formats the software drawing knows.
enum DD_PIXEL_FORMAT
{
    DD_FORMAT_UNKNOWN = 0,
    DD_FORMAT_A8R8G8B8,
    DD_FORMAT_X8R8G8B8,
    DD_FORMAT_R5G6B5,
    DD_FORMAT_A1R5G5B5,
};

// ---------------------------------------------------------------------------
// Texture-stage state of the drawing (values as Direct3D defines them)
// ---------------------------------------------------------------------------

enum DD_TEXTURE_ARG : uint32_t
{
    DD_TA_DIFFUSE = 0,
    DD_TA_CURRENT = 1,
    DD_TA_TEXTURE = 2,
    DD_TA_TFACTOR = 3,
};

enum DD_TEXTURE_OP : uint32_t
{
    DD_TOP_DISABLE = 1,
    DD_TOP_SELECTARG1 = 2,
    DD_TOP_SELECTARG2 = 3,
    DD_TOP_MODULATE = 4,
    DD_TOP_MODULATE2X = 5,
    DD_TOP_MODULATE4X = 6,
    DD_TOP_ADD = 7,
    DD_TOP_ADDSIGNED = 8,
    DD_TOP_SUBTRACT = 10,
};

// Six values of one texture stage.
struct DD_RENDERSTATE
{
    uint32_t dwColorArg1;
    uint32_t dwColorArg2;
    uint32_t dwColorOp;
    uint32_t dwAlphaOp;
    uint32_t dwAlphaArg1;
    uint32_t dwAlphaArg2;

    bool operator==(const DD_RENDERSTATE&) const = default;
    // True when an argument takes the texture factor.
    bool UsesTextureFactor() const
    {
        return dwColorArg1 == DD_TA_TFACTOR || dwColorArg2 == DD_TA_TFACTOR || dwAlphaArg1 == DD_TA_TFACTOR ||
               dwAlphaArg2 == DD_TA_TFACTOR;
    }
};

// Colour = texture x vertex colour, alpha = texture alpha.
constexpr DD_RENDERSTATE DD_DEFAULT_RENDERSTATE = {DD_TA_TEXTURE, DD_TA_DIFFUSE, DD_TOP_MODULATE,
                                                   DD_TOP_SELECTARG1, DD_TA_TEXTURE, DD_TA_DIFFUSE};

constexpr uint32_t DD_WHITE = 0xFFFFFFFF;

// A draw colour and a stage entry for DDBltEx / DDBltStretchEx.
struct DD_EFFECT
{
    uint32_t dwColor;
    DD_RENDERSTATE rs;
};

// ---------------------------------------------------------------------------
// Layer settings (stored by DDInit)
// ---------------------------------------------------------------------------

struct DD_SETTINGS
{
    HWND hWnd;                   // main window
    int nWidth;                  // 640
    int nHeight;                 // 480
    int nBpp;                    // 16 or 32
    int nBytesPerPixel;          // nBpp / 8
    int bWindowed;               // 1 window, 0 full screen
    int bVSync;                  // cleared when the refresh rate cannot be set
    DD_SURFACE* lpSurfaces;      // the fixed surface array
    DD_SURFACE_INFO* lpInfos;    // its descriptor table
    int nCount;
    int bInitialized;            // DDInit succeeded
};

const DD_SETTINGS& DDGetSettings();

// ---------------------------------------------------------------------------
// Back-end: device
// ---------------------------------------------------------------------------

// Starts making the Direct3D object on a worker thread, so that it is (nearly)
// ready when DDInit takes it; without this call DDInit makes it itself.
void DDBeginDirect3D();
// Stores the settings and sets the device up; true on success (the
// initialised flag is then set and full-screen message boxes go to DDMesBox).
bool DDInit(HWND hWnd, int nWidth, int nHeight, int nBpp, int bWindowed, int bVSync, DD_SURFACE* lpSurfaces,
            DD_SURFACE_INFO* lpInfos, int nCount);
// Releases the fixed surfaces, the device's own three surfaces and the device.
void DDUnInit();
// Starts decoding the files of the listed records on worker threads, ahead
// of their loads (which take the pixels, or decode themselves as always),
// and keys them for the transparent colour dwKeyColor (DDKeyColorOf), which
// the loads will use; DDEndPrefetch waits for the workers and drops what no
// load took.
void DDPrefetchPictures(const DD_SURFACE_INFO* lpInfos, const int* lpIndices, int nCount, uint32_t dwKeyColor);
void DDEndPrefetch();
// The box text shown when a texture cannot be created (then WM_CLOSE goes to the main window).
void DDSetFailureText(const char* szText);
// The device's surfaces: the back buffer, the parking render target and the window-fill work surface.
DD_SURFACE* DDGetBackBuffer();
DD_SURFACE* DDGetVirBackBuffer();
DD_SURFACE* DDGetWorkSD();
// Transparent colour of files loaded from now on, and the clear colours.
void DDSetTransmit(uint8_t byRed, uint8_t byGreen, uint8_t byBlue);
// The key colour that DDSetTransmit gives the file textures.
constexpr uint32_t DDKeyColorOf(uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    return 0xFF000000u | uint32_t(byRed) << 16 | uint32_t(byGreen) << 8 | byBlue;
}
// 0xFF000000 | R<<16 | G<<8 | B of the transparent colour.
uint32_t DDGetKeyColor();

bool DDBeginScene();
void DDEndSceneIfActive();
// Presents the frame (waiting for it to be due while vertical sync is off);
// false when the device is lost: the caller then asks the window thread to
// run DDRestoreDevice (request MSG_RESTORE_DEVICE).
bool DDFlip(int nFrameRate);
// Rebuilds the device and every created surface after a loss; true when restored.
bool DDRestoreDevice();
bool DDSetDialogBoxMode(bool bOn);
// A message box in full screen; 1 when shown, 0 when the device refused.
int DDMesBox(const char* szText, const char* szCaption, UINT uType);

// Window request (sent synchronously) that restores a lost device.
constexpr UINT MSG_RESTORE_DEVICE = 1124;

// ---------------------------------------------------------------------------
// Back-end: surfaces
// ---------------------------------------------------------------------------

bool DDCreateSurface(DD_SURFACE* lpSD, int nWidth, int nHeight, int bTransparent, int nMemoryType, int bSizeOnly,
                     int bRestore);
// 0 on success, 8 when the file is missing or unreadable, negative when
// Direct3D refuses the texture, 1 when the mirrored frames could not be drawn.
int DDCreateSurfaceFromFile(DD_SURFACE* lpSD, const char* szFileName, int bTransparent, int nMemoryType,
                            int bSizeOnly, int nPixelInfo, int nMirrorWidth, int nMirrorHeight, int bRestore);
// Frees the record's back-end part; the record stays and can be created again.
void DDReleaseSurface(DD_SURFACE* lpSD);
// Fills lpDest with the mirrored frames of lpSrc.
bool DDCreateMirror(DD_SURFACE* lpDest, DD_SURFACE* lpSrc, int nFrameWidth, int nFrameHeight);
bool DDLockTexture(DD_SURFACE* lpSD, DD_LOCK* lpLock);
bool DDUnlockTexture(DD_LOCK* lpLock);
bool DDSetRenderTarget(DD_SURFACE* lpSD);

// True when the record (or its partner) has a texture to draw from.
bool DDHasTexture(const DD_SURFACE* lpSD);
// Memory type of the record (its partner for a linked record); -1 without texture.
int DDGetMemoryType(const DD_SURFACE* lpSD);
// Lost flag: set when a device restore recreated the record's contents empty.
bool DDIsSurfaceLost(const DD_SURFACE* lpSD);
void DDSetSurfaceLost(DD_SURFACE* lpSD, bool bLost);

// ---------------------------------------------------------------------------
// Back-end: drawing
// ---------------------------------------------------------------------------

// Copies the source rectangle into the destination rectangle, scaled; a
// negative source width mirrors left to right, a negative height top to bottom.
// nFlags 0 = opaque copy, 1 = transparent copy.
void DDBltStretch(DD_SURFACE* lpDest, int dx, int dy, int dw, int dh, DD_SURFACE* lpSrc, int sx, int sy, int sw,
                  int sh, int nFlags);
// ARGB fill (alpha blended on render targets); the key colour on a
// transparent render target makes the rectangle transparent.
void DDFillRect(DD_SURFACE* lpSD, int x, int y, int w, int h, uint32_t dwColor);
void DDBeginDrawQueue(int bSort);
void DDFlushDrawQueue();
// Fills between these two are drawn together (window frames).
void DDBeginFillBatch();
void DDFlushFillBatch();
void DDSetDrawColour(uint32_t dwColor);
void DDResetRenderStates();
void DDSetRenderStateEntry(const DD_RENDERSTATE& rs);

// ---------------------------------------------------------------------------
// Shared calls built on the back-end
// ---------------------------------------------------------------------------

// 4, 8 and 9 write a trace line and give false; so do the failures of
// Direct3D (negative) and of the mirror (1). Any other code gives true.
bool DDCheckResult(int nResult);
// Releases and creates again each listed entry of the fixed table from its
// descriptor; a failed entry that is not optional stops with false.
bool DDReloadSurfaces(DD_SURFACE* lpSurfaces, const int* lpIndices, int nCount);
// Creates one record from a descriptor (file or empty); true on success.
bool DDCreateSurfaceFromInfo(DD_SURFACE* lpSD, const DD_SURFACE_INFO& info);
bool DDAddSurface(DD_SURFACE_VECTOR& vSurfaces, DD_SURFACE_INFO_VECTOR& vInfos, int nWidth, int nHeight,
                  int bTransparent, int nMemoryType, int bSizeOnly);
bool DDAddSurfaceToList(DD_SURFACE_LIST& lSurfaces, DD_SURFACE_INFO_LIST& lInfos, int nWidth, int nHeight,
                        int bTransparent, int nMemoryType, int bSizeOnly);
bool DDRemoveSurfaceFromList(DD_SURFACE_LIST& lSurfaces, DD_SURFACE_INFO_LIST& lInfos, DD_SURFACE* lpSD);
void DDReleaseSurfaces(DD_SURFACE_VECTOR& vSurfaces);
void DDReleaseSurfacesInList(DD_SURFACE_LIST& lSurfaces);

void DDBlt(DD_SURFACE* lpDest, int dx, int dy, int w, int h, DD_SURFACE* lpSrc, int sx, int sy, int nFlags);
void DDBltStretchEx(DD_SURFACE* lpDest, int dx, int dy, int dw, int dh, DD_SURFACE* lpSrc, int sx, int sy, int sw,
                    int sh, int nFlags, const DD_EFFECT& effect);
void DDBltEx(DD_SURFACE* lpDest, int dx, int dy, int w, int h, DD_SURFACE* lpSrc, int sx, int sy, int nFlags,
             const DD_EFFECT& effect);
void DDFillSurface(DD_SURFACE* lpSD, uint32_t dwColor);
void DDFillRectRGB(DD_SURFACE* lpSD, int x, int y, int w, int h, uint8_t byRed, uint8_t byGreen, uint8_t byBlue);
// A transparent copy of the window image's top-left w x h with a frame around it.
void DDDrawWindow(DD_SURFACE* lpDest, int x, int y, int w, int h, DD_SURFACE* lpWindow, int nBorder,
                  uint32_t dwColor);
// A frame of four rectangles of the border width inside x, y, w, h.
void DDDrawFrame(DD_SURFACE* lpDest, int x, int y, int w, int h, int nBorder, uint32_t dwColor);
// A decimal number (not negative) from a strip of the digits 0 to 9 at sx, sy.
void DDDrawNumber(DD_SURFACE* lpDest, int x, int y, int nDigitWidth, int nDigitHeight, DD_SURFACE* lpDigits,
                  int sx, int sy, int nFlags, int nValue, int nMinDigits, int bCentre);
void DDBltSineWave(DD_SURFACE* lpDest, int x, int y, int w, int h, int nWaves, int nAmplitude, int nPhase,
                   int nStrip, DD_SURFACE* lpSrc, int sx, int sy, int nFlags, int bColumns);
void DDBltStripeShift(DD_SURFACE* lpDest, int x, int y, int w, int h, int nStripe, int nShift, DD_SURFACE* lpSrc,
                      int sx, int sy, int nFlags, int bColumns);
// Draw colour back to opaque white.
void DDResetStateCache();

// True when the next frame is due at nFrameRate frames per second (always at 0).
bool DDIsFrameDue(int nFrameRate);

// ---------------------------------------------------------------------------
// The fixed image table
// ---------------------------------------------------------------------------

enum FIXED_SURFACE
{
    SD_PALETTE = 0,
    SD_DEBUG = 1,
    SD_BACK_WORLDMAP = 2,
    SD_BACK_WORLDMAPMENU = 3,
    SD_BACK_STAGEMAP = 4,
    SD_BACK_BATTLE = 5,
    SD_WINDOW = 6,               // the window image in the player's window colour
    SD_WINDOW_SOURCE = 7,        // the window image as loaded
    SD_TITLE = 8,
    SD_GAMEMODE = 9,
    SD_SYMBOL = 10,
    SD_ACCESSORY = 11,
    SD_CHARACTER1 = 12,          // 12 + 2k: Character(k+1); 13 + 2k: its mirrored twin
    SD_CHARACTER_COLOR1 = 28,    // 28 + 2k: Character(k+1)_color; 29 + 2k: its twin
    SD_WORLDMAPCHIP = 44,
    SD_WORLDEVENT = 45,
    SD_WORLDBACK = 46,
    SD_MAPCHIP = 47,
    SD_MAPCHARA = 48,
    SD_MAPCHARA_DONE = 49,       // darkened copy of 48 for units that have acted
    SD_EVENT = 50,
    SD_TIME = 51,
    SD_EFFECT1 = 52,             // 52 to 59: Effect1 to Effect8
    SD_BATTLE_WORK = 60,
    SD_NUMBER = 61,
    SD_NUMBER_B = 62,
    SD_WORD = 63,
    SD_BACK_GRASS = 64,
    SD_WORLDMAP_WORK = 65,
    FIXED_SURFACE_COUNT = 66,
};

extern DD_SURFACE FixedSurfaces[FIXED_SURFACE_COUNT];
extern DD_SURFACE_INFO ImagePathTable[FIXED_SURFACE_COUNT];

// Fills a table of FIXED_SURFACE_COUNT descriptors with the game's images.
void InitImagePathTable(DD_SURFACE_INFO* lpTable);

// The entries the game's start-up loads, in order.
constexpr int STARTUP_SURFACE_COUNT = 48;
extern const int StartupSurfaceList[STARTUP_SURFACE_COUNT];
// The entries the title loads (the first scene of every run).
constexpr int TITLE_SURFACE_COUNT = 2;
extern const int TitleSurfaceList[TITLE_SURFACE_COUNT];
