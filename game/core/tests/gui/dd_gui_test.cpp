// Window tests of the graphics layer on a real Direct3D 9 device: copies, fills, mirrored frames, texture sizes, device loss, report lines.
#include "game/d3d/DDD3D.h"
#include "game/d3d/PicturePrefetch.h"
#include "game/core/DDShared.h"
#include "game/d3d/SystemReport.h"
#include "test_support/ImageBytes.h"

#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <algorithm>
#include <list>
#include <thread>
#include <tuple>
#include <vector>

namespace dd_gui_test {

namespace {

// Has to equal the colour that Init hands to DDSetTransmit, with full alpha on top. The
// expectations below compare against this constant, so changing one without the other breaks
// nearly the whole suite.
constexpr uint32_t KEY = 0xFFFF00FF;   // transparent colour of these tests: magenta
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;

// Pixels read back from a surface: the texture's whole level 0.
struct PIXELS
{
    // The size stays 0 x 0 and the vector empty when ReadPixels fails, so a test that depends on
    // the read should look at the size or go through At.
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> v;

    // The vector's checked access throws on an empty or too short picture instead of reading past
    // it. Only the combined index is checked: in a 640-wide picture At(640, 0) quietly returns the
    // pixel at (0, 1).
    uint32_t At(int x, int y) const { return v.at(static_cast<size_t>(y) * nWidth + x); }
    // Drops the top byte. Back buffer pixels are compared this way because in an X8R8G8B8 surface
    // that byte has no defined meaning, while textures are compared with At so that their alpha
    // counts too.
    uint32_t Rgb(int x, int y) const { return At(x, y) & 0x00FFFFFF; }
};

// Reads a surface without the layer's own pixel access: render targets and
// the back buffer through GetRenderTargetData, other textures by a lock.
PIXELS ReadPixels(DD_SURFACE* lpSD)
{
    PIXELS px;
    lpSD = DDResolve(lpSD);
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    // A record without a texture gives the empty picture, not a failure of its own, so the
    // caller's next check has to catch it.
    if (!lpSD || !lpSD->lpDT || !lpSD->lpDT->lpSurface || !lpDevice)
        return px;
    DDEndSceneIfActive();
    LPDIRECT3DSURFACE9 lpSurface = lpSD->lpDT->lpSurface;
    D3DSURFACE_DESC desc;
    lpSurface->GetDesc(&desc);
    LPDIRECT3DSURFACE9 lpRead = lpSurface;
    LPDIRECT3DSURFACE9 lpCopy = nullptr;
    // Surfaces in the default pool, such as render targets, cannot in general be locked. Direct3D
    // copies them into a system-memory surface, which must have the same size and format as the
    // source. Surfaces in other pools are locked directly.
    if (desc.Pool == D3DPOOL_DEFAULT) {
        if (FAILED(lpDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                         &lpCopy, nullptr)) ||
            FAILED(lpDevice->GetRenderTargetData(lpSurface, lpCopy))) {
            // The condition above fails in two ways: the copy was never created and lpCopy is
            // still null, or it was created and the transfer failed. Only the second leaves
            // something to release.
            if (lpCopy)
                lpCopy->Release();
            return px;
        }
        lpRead = lpCopy;
    }
    D3DLOCKED_RECT lock;
    // The size is filled in only after the lock succeeds, so a failed lock looks the same to the
    // caller as a missing texture.
    if (SUCCEEDED(lpRead->LockRect(&lock, nullptr, D3DLOCK_READONLY))) {
        px.nWidth = static_cast<int>(desc.Width);
        px.nHeight = static_cast<int>(desc.Height);
        for (int y = 0; y < px.nHeight; ++y) {
            // Pitch counts bytes and may be larger than width times 4, so each row's start is
            // computed from it and only nWidth pixels are taken. The cast assumes 4 bytes a pixel;
            // the 16-bit back buffer has a reader of its own further down.
            const auto* lpRow = reinterpret_cast<const uint32_t*>(static_cast<const char*>(lock.pBits) +
                                                                  static_cast<size_t>(y) * lock.Pitch);
            px.v.insert(px.v.end(), lpRow, lpRow + px.nWidth);
        }
        lpRead->UnlockRect();
    }
    if (lpCopy)
        lpCopy->Release();
    return px;
}

LRESULT CALLBACK TestWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

HWND CreateGameWindow()
{
    // A window class can be registered only once under one name in a process, while each test
    // creates and destroys its own window, so the flag outlives the tests.
    static bool bRegistered = false;
    if (!bRegistered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DDTestWindow";
        RegisterClassA(&wc);
        bRegistered = true;
    }
    // AdjustWindowRect grows the wanted client area by border and caption. Left and top become
    // negative, which is why the size passed on is right minus left and bottom minus top. The
    // window is never shown.
    RECT rc = {0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT};
    AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowA("DDTestWindow", "dd", WS_OVERLAPPEDWINDOW, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// A sheet of two 48 x 8 frames: the first 4 columns of each frame have the
// transparent colour, every other pixel tells its own column and row.
// A bmp header with no pixels after it: its size can be read, its picture cannot.
std::string HollowBmp()
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The fields set are the
    // signature, the pixel offset 54, the info header size 40, width 100, height 30, one plane and
    // 24 bits. Each number fits in the low byte of its little-endian field; the rest stays zero.
    std::string strHeader(54, '\0');
    strHeader[0] = 'B';
    strHeader[1] = 'M';
    strHeader[10] = 54;
    strHeader[14] = 40;
    strHeader[18] = 100;
    strHeader[22] = 30;
    strHeader[26] = 1;
    strHeader[28] = 24;
    return strHeader;
}

// The expected colour for a sheet position. Column 52 is 52 % 48 = 4, the first column past the
// strip, and in row 0 gives 0xFF680040. The largest values, 95 * 2 = 190 and 7 * 20 = 140, fit in
// a byte, and the constant blue 0x40 keeps these pixels from ever equalling KEY.
uint32_t SheetPixel(int x, int y)
{
    if (x % 48 < 4)
        return KEY;
    return 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 20) << 8 | 0x40;
}

// Gives every test a hidden window and a running device with magenta as the key colour. A test
// that needs other settings calls Init again on the same window. Surfaces obtained from New are
// released by the fixture; a test that makes records elsewhere has to release them itself.
class DeviceTest : public LogFilesTest
{
protected:
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so TearDown
    // has to cope with a device that did not come up.
    void SetUp() override
    {
        LogFilesTest::SetUp();
        m_hWnd = CreateGameWindow();
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_TRUE(Init(DD_TEST_OVERRIDES()));
    }
    // The order runs from dependent to owner: surfaces go before the device that made them, the
    // device before its window. The overrides are taken out so that they do not reach the next
    // test.
    void TearDown() override
    {
        for (DD_SURFACE& sd : m_lSurfaces)
            DDReleaseSurface(&sd);
        DDUnInit();
        DDSetTestOverrides(nullptr);
        DestroyWindow(m_hWnd);
        LogFilesTest::TearDown();
    }

    // Brings the device up with the given overrides. A failed DDInit returns before the key colour
    // is set. The key is set after DDInit on purpose of order: the layer's work surfaces were
    // already cleared with the earlier black key, while surfaces the tests create afterwards are
    // cleared to magenta.
    bool Init(const DD_TEST_OVERRIDES& overrides, int bVSync = 0, int nBpp = 32)
    {
        DDSetTestOverrides(&overrides);
        if (!DDInit(m_hWnd, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, nBpp, 1, bVSync, FixedSurfaces, ImagePathTable,
                    FIXED_SURFACE_COUNT))
            return false;
        DDSetTransmit(0xFF, 0x00, 0xFF);
        return true;
    }

    // Puts the name under the fixture's own directory, so tests may reuse names such as sheet.bmp
    // without meeting each other's files.
    std::string Path(const std::string& strName) const { return m_dir.File(strName); }

    // A zeroed record that the fixture releases at the end.
    DD_SURFACE& New() { return m_lSurfaces.emplace_back(DD_SURFACE{}); }

    // Loads a file surface.
    DD_SURFACE& Load(DD_SURFACE& sd, const std::string& strFile, int bTransparent = 1, int nMirrorWidth = 0)
    {
        // A failed load is recorded with the file name but does not stop the test; the same record
        // is returned either way, so calls can be chained.
        EXPECT_EQ(DDCreateSurfaceFromFile(&sd, strFile.c_str(), bTransparent, DTMEMORYTYPE_VIDEO_RT, 0, 0,
                                          nMirrorWidth, 0, 0),
                  DD_RESULT_OK)
            << strFile;
        return sd;
    }
    // Writes the sheet and loads it as transparent, so in the texture the strip pixels are
    // transparent black and no longer KEY. SheetPixel gives the colour in the file, not the one in
    // the texture.
    DD_SURFACE& Sheet(DD_SURFACE& sd)
    {
        EXPECT_TRUE(WriteBmp24(Path("sheet.bmp"), 96, 8, SheetPixel));
        return Load(sd, Path("sheet.bmp"));
    }
    // An empty render-target surface.
    DD_SURFACE& Empty(DD_SURFACE& sd, int nWidth, int nHeight, int bTransparent = 1,
                      int nMemoryType = DTMEMORYTYPE_VIDEO_RT)
    {
        // The new surface starts out filled with opaque KEY, unlike a later fill with KEY, which
        // makes pixels transparent black. Several expectations of KEY below mean that nothing was
        // drawn there.
        EXPECT_TRUE(DDCreateSurface(&sd, nWidth, nHeight, bTransparent, nMemoryType, 0, 0));
        return sd;
    }
    bool Reported(const std::string& strLine) const
    {
        // Matches the whole line exactly; a line with anything added at its end is not found.
        // ReportedStart is the variant for lines whose tail varies.
        const auto v = ReportLines();
        return std::find(v.begin(), v.end(), strLine) != v.end();
    }
    bool ReportedStart(const std::string& strStart) const
    {
        const auto v = ReportLines();
        // With 0 as the last position to try, rfind tests only the very start of the line, so a
        // result of 0 means that it begins with strStart.
        return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(strStart, 0) == 0; });
    }

    // The same window serves each Init call of a test, and the box test compares the owner of a
    // message box with it.
    HWND m_hWnd = nullptr;
    // A list, because tests hold references from several New calls at once and a list never moves
    // its elements. In a vector the second New could leave the first reference dangling.
    std::list<DD_SURFACE> m_lSurfaces;
};

// ---------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, DeviceComesUpWithItsThreeSurfaces)
{
    EXPECT_TRUE(DDGetSettings().bInitialized);
    DD_SURFACE* lpBack = DDGetBackBuffer();
    EXPECT_STREQ(lpBack->szSurfaceType, "BackBuffer");
    EXPECT_EQ(lpBack->nWidth, 640);
    EXPECT_EQ(lpBack->nHeight, 480);
    EXPECT_STREQ(DDGetVirBackBuffer()->szSurfaceType, "VirBackBuffer");
    EXPECT_STREQ(DDGetWorkSD()->szSurfaceType, "WorkSD");
    // The two work surfaces are render targets, created cleared to the key colour of that moment (black).
    const PIXELS px = ReadPixels(DDGetWorkSD());
    ASSERT_EQ(px.nWidth, 640);
    EXPECT_EQ(px.At(639, 479), 0xFF000000u);
    EXPECT_EQ(DDGetMemoryType(DDGetVirBackBuffer()), DTMEMORYTYPE_VIDEO_RT);
    EXPECT_TRUE(Reported("Device HAL-HARD") || Reported("Device HAL-SOFT"));
    EXPECT_TRUE(Reported("X8R8G8B8"));
    EXPECT_EQ(DDGetKeyColor(), KEY);
}

TEST_F(DeviceTest, VerticalSyncIsDroppedWhenTheDisplayIsNotAtSixty)
{
    // Vertical sync is asked for in all three set-ups, and only the refresh rate decides. At 59
    // the layer must turn it off, report that, and present immediately; at 60 the setting holds.
    DD_TEST_OVERRIDES overrides;
    overrides.nRefreshRate = 59;
    ASSERT_TRUE(Init(overrides, 1));
    EXPECT_FALSE(DDGetSettings().bVSync);
    EXPECT_EQ(lpDTCon->m_d3dpp.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE));
    EXPECT_TRUE(Reported("RefreshRate : 59"));
    EXPECT_TRUE(Reported("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！"));

    overrides.nRefreshRate = 60;
    ASSERT_TRUE(Init(overrides, 1));
    EXPECT_TRUE(DDGetSettings().bVSync);
    EXPECT_EQ(lpDTCon->m_d3dpp.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_DEFAULT));
    EXPECT_TRUE(DDFlip(60));

    // The display's own answer (the test display has no 60 Hz mode to offer).
    ASSERT_TRUE(Init(DD_TEST_OVERRIDES(), 1));
    D3DDISPLAYMODE mode = {};
    // Without an override the result depends on the machine, so the test asks Direct3D for the
    // same mode and checks only the rule: sync stays on exactly when the rate is 60.
    lpDTCon->m_lpD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    EXPECT_TRUE(Reported("RefreshRate : " + std::to_string(mode.RefreshRate)));
    EXPECT_EQ(DDGetSettings().bVSync != 0, mode.RefreshRate == 60);
}

// A frame clock on which each look comes a millisecond after the last (the
// present sleeps a millisecond between looks): the pace is read in its
// milliseconds, which a loaded machine cannot stretch. Each look also notes
// the real time it came at.
DWORD g_dwPaceNow = 0;
// Holds one real time for each look at the clock. Its size therefore counts the looks, which the
// two present tests use in different ways.
std::vector<DWORD> g_vecLookedAt;
DWORD PaceClock()
{
    // The real time is noted before the made-up one is returned. The value handed out is the one
    // before the increment, so the first look after a start sees 0 and g_dwPaceNow is always one
    // ahead of the last look.
    g_vecLookedAt.push_back(timeGetTime());
    return g_dwPaceNow++;
}
// Resets the counter and the notes before installing the clock, so leftovers of an earlier test
// are not counted. Whoever calls this must set the frame clock back to null afterwards.
void StartPaceClock()
{
    g_dwPaceNow = 0;
    g_vecLookedAt.clear();
    DDSetFrameClock(&PaceClock);
}

TEST_F(DeviceTest, PresentWaitsForTheFrameWithoutVerticalSync)
{
    StartPaceClock();
    std::vector<DWORD> vecRelease;
    DWORD dwWaited = 0;
    for (int i = 0; i < 5; ++i) {
        // Remembers where this frame's looks begin, so that the waits can be summed frame by frame
        // without the time that passes between two flips.
        const size_t nFirstLook = g_vecLookedAt.size();
        EXPECT_TRUE(DDFlip(20));
        vecRelease.push_back(g_dwPaceNow - 1);   // the look that let the frame go
        // Guards against a frame that never looked at the clock, for which the index would be past
        // the end. The first frame goes out on its single look and adds nothing to the sum.
        if (g_vecLookedAt.size() > nFirstLook)
            dwWaited += g_vecLookedAt.back() - g_vecLookedAt[nFirstLook];
    }
    DDSetFrameClock(nullptr);
    // 20 frames a second: each frame 50 ms after the one before.
    EXPECT_EQ(vecRelease, (std::vector<DWORD>{0, 50, 100, 150, 200}));
    // Between two looks the present slept: frames 2 to 5 each looked 50
    // times, 49 sleeps of at least a millisecond apart (a clock of whole
    // milliseconds, read in passing, may show a millisecond or so less); a
    // slower machine only sleeps longer.
    EXPECT_GE(dwWaited, 4u * 45u);
}

TEST_F(DeviceTest, PresentWithVerticalSyncLeavesTheWaitToTheDisplay)
{
    DD_TEST_OVERRIDES overrides;
    overrides.nRefreshRate = 60;
    ASSERT_TRUE(Init(overrides, 1));
    ASSERT_TRUE(DDGetSettings().bVSync);
    // Started only after the set-up, so that the empty list at the end speaks for the three
    // presents alone: with vertical sync on, they must not consult the frame clock at all.
    StartPaceClock();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(DDFlip(60));
    DDSetFrameClock(nullptr);
    EXPECT_TRUE(g_vecLookedAt.empty());
}

// The back buffer's 16-bit pixels, read through GetRenderTargetData.
std::vector<uint16_t> ReadBackBuffer16()
{
    // Stays empty when the copy, the transfer or the lock fails; the caller checks for 640 * 480
    // entries before it indexes.
    std::vector<uint16_t> v;
    LPDIRECT3DDEVICE9 lpDevice = DDGetDevice();
    LPDIRECT3DSURFACE9 lpBack = DDGetBackBuffer()->lpDT->lpSurface;
    D3DSURFACE_DESC desc;
    lpBack->GetDesc(&desc);
    LPDIRECT3DSURFACE9 lpCopy = nullptr;
    DDEndSceneIfActive();
    if (FAILED(lpDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                     &lpCopy, nullptr)))
        return v;
    D3DLOCKED_RECT lock;
    if (SUCCEEDED(lpDevice->GetRenderTargetData(lpBack, lpCopy)) &&
        SUCCEEDED(lpCopy->LockRect(&lock, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch is in bytes while a pixel takes two, so the row start is found on a byte
            // pointer first and only then read as 16-bit values.
            const auto* lpRow = reinterpret_cast<const uint16_t*>(static_cast<const char*>(lock.pBits) + y * lock.Pitch);
            v.insert(v.end(), lpRow, lpRow + desc.Width);
        }
        lpCopy->UnlockRect();
    }
    lpCopy->Release();
    return v;
}

TEST_F(DeviceTest, SixteenBitScreenTakesPackedPixels)
{
    ASSERT_TRUE(Init(DD_TEST_OVERRIDES(), 0, 16));
    EXPECT_EQ(DDGetSettings().nBytesPerPixel, 2);
    EXPECT_TRUE(Reported("R5G6B5") || Reported("A1R5G5B5"));
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DD_LOCK lock;
    ASSERT_TRUE(DDLockTexture(lpBack, &lock));
    EXPECT_EQ(lock.m_nBits, 16);
    EXPECT_EQ(lock.m_nBytes, 2);
    EXPECT_GE(lock.m_nPitch, 640);
    // The card may offer either of two 16-bit layouts. The one found by the lock is kept so that
    // the expected colours below can be packed the same way, and the test holds for both.
    const int nFormat = lock.m_nFormat;
    DDUnlockTexture(&lock);
    // Textures stay 32-bit; a system-memory texture reaches the screen pixel by pixel.
    DD_SURFACE& system = Empty(New(), 8, 8, 1, DTMEMORYTYPE_SYSTEM);
    // The small texture is yellow with its left four columns set to zero. Copied to (10, 10),
    // columns 10 to 13 must keep the blue of the screen and columns 14 to 17 turn yellow.
    DDFillRect(&system, 0, 0, 8, 8, 0xFFFFFF00);
    DDFillRect(&system, 0, 0, 4, 8, 0x00000000);
    DDFillRect(lpBack, 0, 0, 640, 480, BLUE);
    DDBlt(lpBack, 10, 10, 8, 8, &system, 0, 0, 1);
    const std::vector<uint16_t> v = ReadBackBuffer16();
    ASSERT_EQ(v.size(), 640u * 480u);
    const uint16_t wBlue = DDPackPixel16(BLUE, nFormat);
    const uint16_t wYellow = DDPackPixel16(0xFFFFFF00, nFormat);
    // The index is row * 640 + column. Column 9 lies just left of the copy and row 18 just below
    // it, so these checks also show that the copy does not spill over its 8 x 8 pixels.
    EXPECT_EQ(v[10 * 640 + 9], wBlue);
    EXPECT_EQ(v[10 * 640 + 10], wBlue);     // transparent part of the copy
    EXPECT_EQ(v[12 * 640 + 14], wYellow);
    EXPECT_EQ(v[17 * 640 + 17], wYellow);
    EXPECT_EQ(v[18 * 640 + 17], wBlue);
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, OpaqueCopyOfTransparentImageShowsTheKeyOnTheBackBuffer)
{
    // The strip is stored as transparent black, yet an opaque copy to the screen has to show
    // magenta there. The copy covers columns 100 to 147, so 99 and 148 are the neighbours that
    // must stay blue, and (247, 57) is the last pixel of the second copy.
    DD_SURFACE& sheet = New();
    Sheet(sheet);
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDFillRect(lpBack, 0, 0, 640, 480, BLUE);
    DDBlt(lpBack, 100, 50, 48, 8, &sheet, 0, 0, 0);    // opaque
    DDBlt(lpBack, 200, 50, 48, 8, &sheet, 0, 0, 1);    // transparent
    const PIXELS px = ReadPixels(lpBack);
    EXPECT_EQ(px.Rgb(100, 50), KEY & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(103, 57), KEY & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(200, 50), BLUE & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(104, 50), SheetPixel(4, 0) & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(247, 57), SheetPixel(47, 7) & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(99, 50), BLUE & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(148, 50), BLUE & 0xFFFFFF);
}

TEST_F(DeviceTest, OpaqueCopyOntoATextureMakesItTransparentThere)
{
    DD_SURFACE &sheet = New(), &target = New();
    Sheet(sheet);
    Empty(target, 64, 16);
    DDFillRect(&target, 0, 0, 64, 16, GREEN);
    // The same frame is copied twice, opaque into rows 0 to 7 and transparent into rows 8 to 15.
    // Where the strip falls, the first clears the green and the second leaves it. Unlike on the
    // back buffer, the opaque copy does not write magenta.
    DDBlt(&target, 0, 0, 48, 8, &sheet, 48, 0, 0);
    DDBlt(&target, 0, 8, 48, 8, &sheet, 48, 0, 1);
    const PIXELS px = ReadPixels(&target);
    EXPECT_EQ(px.At(0, 0), 0u);                          // transparent black
    EXPECT_EQ(px.At(4, 0), SheetPixel(52, 0));
    EXPECT_EQ(px.At(0, 8), GREEN);                       // what was there
    EXPECT_EQ(px.At(47, 15), SheetPixel(95, 7));
    EXPECT_EQ(px.At(48, 0), GREEN);
}

TEST_F(DeviceTest, CopyClipsAtTheScreenEdge)
{
    DD_SURFACE& sheet = New();
    Sheet(sheet);
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDFillRect(lpBack, 0, 0, 640, 480, BLUE);
    // Ten columns fall off on the left, so sheet column 10 lands at x = 0 and the remaining 38
    // columns end at x = 37. A copy that moved the target without moving the source would show
    // column 0 there.
    DDBlt(lpBack, -10, 0, 48, 8, &sheet, 0, 0, 1);       // from the 11th column at x = 0
    // Only 20 of the 48 columns fit between 620 and 639, so the last visible one is sheet column
    // 48 + 19 = 67. All 8 rows fit, which puts row 7 at y = 477.
    DDBlt(lpBack, 620, 470, 48, 8, &sheet, 48, 0, 1);
    const PIXELS px = ReadPixels(lpBack);
    EXPECT_EQ(px.Rgb(0, 0), SheetPixel(10, 0) & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(37, 7), SheetPixel(47, 7) & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(38, 0), BLUE & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(639, 477), SheetPixel(48 + 19, 7) & 0xFFFFFF);
}

TEST_F(DeviceTest, StretchScalesAndNegativeWidthMirrors)
{
    DD_SURFACE &sheet = New(), &target = New();
    Sheet(sheet);
    Empty(target, 128, 32);
    // Each source pixel becomes a 2 x 2 block: target (7, 5) comes from column 4 + 7 / 2 = 7 and
    // row 2. Equal colours show that no blending between neighbours takes place.
    DDBltStretch(&target, 0, 0, 88, 16, &sheet, 4, 0, 44, 8, 1);     // twice as large
    // With a negative width the source runs from column 63 down to 32. Columns 51 to 48 are the
    // transparent strip and fall on target columns 12 to 15; the expected KEY there is the
    // target's initial fill shining through, not a copied pixel.
    DDBltStretch(&target, 0, 16, 32, 8, &sheet, 64, 0, -32, 8, 1);  // the 32 columns left of 64, turned
    const PIXELS px = ReadPixels(&target);
    for (int x = 0; x < 88; x += 7)
        EXPECT_EQ(px.At(x, 5), SheetPixel(4 + x / 2, 2)) << x;
    for (int c = 0; c < 32; ++c)
        EXPECT_EQ(px.At(c, 19), SheetPixel(63 - c, 3)) << c;
}

TEST_F(DeviceTest, TwinDrawsThePartnersFramesMirrored)
{
    DD_SURFACE &sheet = New(), &twin = New(), &target = New();
    Sheet(sheet);
    // The partner has to be linked before the create call, which makes the record a twin of the
    // loaded sheet instead of an independent picture.
    twin.lpPartner = &sheet;
    ASSERT_EQ(DDCreateSurfaceFromFile(&twin, Path("sheet.bmp").c_str(), 1, DTMEMORYTYPE_VIDEO_RT, 1, 0, 48, 0, 0), 0);
    EXPECT_EQ(twin.nWidth, 96);
    Empty(target, 64, 32);
    // Mirroring works within one 48-wide frame, not across the sheet. Frame two covers columns 48
    // to 95, so target column c shows 95 - c, and its strip ends up in columns 44 to 47.
    DDBlt(&target, 0, 0, 48, 8, &twin, 48, 0, 1);      // the whole second frame
    // A part of a frame is mirrored about the whole frame: twin column 8 + c stands for sheet
    // column 47 - (8 + c) = 39 - c. Mirroring only the 24 copied columns would give 31 - c
    // instead.
    DDBlt(&target, 0, 8, 24, 8, &twin, 8, 0, 1);       // 24 columns from 8 into the first frame
    const PIXELS px = ReadPixels(&target);
    for (int c = 0; c < 44; ++c)
        EXPECT_EQ(px.At(c, 2), SheetPixel(95 - c, 2)) << c;
    EXPECT_EQ(px.At(44, 2), KEY);                       // the transparent strip, turned to the right, keeps the target
    for (int c = 0; c < 24; ++c)
        EXPECT_EQ(px.At(c, 9), SheetPixel(39 - c, 1)) << c;
}

TEST_F(DeviceTest, FileWithFrameWidthIsLoadedMirrored)
{
    ASSERT_TRUE(WriteBmp24(Path("sheet.bmp"), 96, 8, SheetPixel));
    DD_SURFACE& turned = New();
    Load(turned, Path("sheet.bmp"), 1, 48);
    EXPECT_EQ(turned.nMirrorWidth, 48);
    DD_LOCK lock;
    ASSERT_TRUE(DDLockTexture(&turned, &lock));
    const auto* lpPixels = static_cast<const uint32_t*>(lock.m_lpBits);
    for (int c = 0; c < 96; c += 5) {
        // Integer division finds the first column of the frame. For c = 50 the frame starts at 48
        // and the pixel comes from 48 + 47 - 2 = 93; for c = 45 it comes from column 2, which is
        // in the strip and therefore 0 in the texture.
        const int nFrame = c / 48 * 48;
        const uint32_t dwExpected = SheetPixel(nFrame + 47 - (c - nFrame), 6);
        EXPECT_EQ(lpPixels[6 * lock.m_nPitch + c], dwExpected == KEY ? 0u : dwExpected) << c;
    }
    DDUnlockTexture(&lock);
}

TEST_F(DeviceTest, CopyIntoAFileTextureGoesPixelByPixel)
{
    DD_SURFACE &sheet = New(), &dest = New();
    Sheet(sheet);
    ASSERT_TRUE(WriteBmp24(Path("plain.bmp"), 20, 10, [](int, int) { return 0xFF102030u; }));
    Load(dest, Path("plain.bmp"), 0);
    EXPECT_EQ(DDGetMemoryType(&dest), DTMEMORYTYPE_VIDEO_RT);
    DDBlt(&dest, 0, 0, 8, 2, &sheet, 0, 0, 1);           // transparent: the key strip keeps the file's colour
    DDBlt(&dest, 0, 2, 8, 2, &sheet, 0, 0, 0);           // opaque: the key strip becomes transparent black
    // The source starts at 20 with width -10, so it runs from column 19 down to 10 while the
    // target runs from 10 to 19.
    DDBltStretch(&dest, 10, 0, 10, 4, &sheet, 20, 0, -10, 4, 0);
    // Only columns 15 to 19 and rows 8 and 9 are left of the 100 x 100 fill. The half-transparent
    // white is stored as it is, whereas a fill on an empty render target blends it with what is
    // there.
    DDFillRect(&dest, 15, 8, 100, 100, 0x80FFFFFF);      // cut at the image
    const PIXELS px = ReadPixels(&dest);
    EXPECT_EQ(px.At(0, 0), 0xFF102030u);
    EXPECT_EQ(px.At(5, 1), SheetPixel(5, 1));
    EXPECT_EQ(px.At(0, 2), 0u);
    EXPECT_EQ(px.At(5, 3), SheetPixel(5, 1));
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(px.At(10 + j, 1), SheetPixel(19 - j, 1)) << j;
    EXPECT_EQ(px.At(19, 9), 0x80FFFFFFu);
    EXPECT_EQ(px.At(14, 9), 0xFF102030u);
}

// Four colours of a 4 x 2 picture, the transparent colour among them, and
// what each becomes in the texture: the key turns transparent black.
const uint32_t PICTURE[2][4] = {{RED, KEY, GREEN, BLUE}, {0xFF102030, 0xFF405060, KEY, RED}};

// The expected texel for the loaders' tests. The table is indexed row first, and the key sits at a
// different column in each row, so swapped or flipped rows show up.
uint32_t PictureTexel(int x, int y)
{
    return PICTURE[y][x] == KEY ? 0u : PICTURE[y][x];
}

std::string PaletteBmp()
{
    const uint32_t anColours[] = {RED, KEY, GREEN, BLUE, 0xFF102030, 0xFF405060};
    BMP_FIELDS f;
    f.nWidth = 4;
    f.nHeight = 2;
    f.nBitCount = 8;
    // A bmp palette entry is blue, green, red and a zero byte, so the lowest byte of the colour
    // goes first.
    for (uint32_t c : anColours)
        f.strPalette += std::string{char(c), char(c >> 8), char(c >> 16), '\0'};
    // States that the palette has just these six entries; left at zero, the format would mean the
    // full 256 of an 8-bit picture.
    f.nClrUsed = 6;
    // The palette index is the colour's position in the array. Each colour of PICTURE has to be
    // listed there, or find would return the end and give an index beyond the palette.
    auto index = [&](int x, int y) {
        return static_cast<char>(std::find(std::begin(anColours), std::end(anColours), PICTURE[y][x]) - anColours);
    };
    // A bmp row is padded to a multiple of 4 bytes. At 4 pixels of one byte each no padding is
    // needed, which would change with the picture's width.
    for (int y = 1; y >= 0; --y)  // bottom row first
        f.strPixels += std::string{index(0, y), index(1, y), index(2, y), index(3, y)};
    return BmpFile(f);
}

std::string PngWithGamma()
{
    PNG_FIELDS f;
    f.nWidth = 4;
    f.nHeight = 2;
    f.dGamma = 1.0;  // a gamma that would change every colour if it were applied
    for (const auto& row : PICTURE) {
        std::string strRow;
        // Png rows run from top to bottom with red first, the opposite of the bmp forms in both
        // respects, so a loader that mixed up either order would fail on one of them.
        for (uint32_t c : row)
            strRow += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
        f.vRows.push_back(strRow);
    }
    return WritePngBytes(f);
}

struct PICTURE_FILE_CASE
{
    const char* szName;
    const char* szFile;
    // A plain function pointer, so only functions and lambdas without captures fit. The bytes are
    // built when the test runs, not when the cases are listed.
    std::string (*Bytes)();
};

// GoogleTest finds this by its name and argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PICTURE_FILE_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

class PictureFiles : public DeviceTest, public testing::WithParamInterface<PICTURE_FILE_CASE>
{
};

// Every form of file gives the texture its stored colours, the key colour
// turned transparent black; a texture wider than the picture is transparent
// black beyond it.
TEST_P(PictureFiles, ColoursReachTheTextureAsStored)
{
    DD_TEST_OVERRIDES overrides;
    overrides.bTextureCaps = true;
    // A card that takes only square powers of two forces the 4 x 2 picture into a 4 x 4 texture.
    // That leaves rows 2 and 3 outside the picture, and row 3 is the one checked for transparent
    // black.
    overrides.dwTextureCaps = D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY;
    overrides.dwMaxTextureWidth = 4096;
    overrides.dwMaxTextureHeight = 4096;
    ASSERT_TRUE(Init(overrides));
    const std::string strBytes = GetParam().Bytes();
    ASSERT_FALSE(strBytes.empty());
    ASSERT_TRUE(WriteBytes(Path(GetParam().szFile), strBytes));
    DD_SURFACE& image = New();
    Load(image, Path(GetParam().szFile));
    ASSERT_EQ(image.nWidth, 4);
    ASSERT_EQ(image.nHeight, 2);
    ASSERT_EQ(image.nTexHeight, 4);
    const PIXELS px = ReadPixels(&image);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(px.At(x, y), PictureTexel(x, y)) << x << "," << y;
    }
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(px.At(x, 3), 0u) << x;
}

// The same file decoded ahead on a worker gives the same texture.
TEST_P(PictureFiles, DecodedAheadTheColoursAreTheSame)
{
    ASSERT_TRUE(WriteBytes(Path(GetParam().szFile), GetParam().Bytes()));
    DD_SURFACE_INFO info = {};
    // The name is copied into the record's fixed array, where a longer path would be cut. The load
    // below uses this same array, so both sides ask for exactly the same name.
    std::snprintf(info.szName, sizeof(info.szName), "%s", Path(GetParam().szFile).c_str());
    // The read-ahead takes a list of positions in the record table, not the records themselves;
    // here the table has the one entry 0.
    const int nIndex = 0;
    DDPrefetchPictures(&info, &nIndex, 1, KEY);
    DD_SURFACE& ahead = New();
    Load(ahead, info.szName);
    DDEndPrefetch();
    const PIXELS pxAhead = ReadPixels(&ahead);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pxAhead.At(x, y), PictureTexel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PictureFiles,
    testing::Values(PICTURE_FILE_CASE{"Bmp24", "pic.bmp", [] { return Bmp24(4, 2, [](int x, int y) {
                                                          const uint32_t c = PICTURE[y][x];
                                                          // The lowest byte of the colour is blue, so this
                                                          // order gives the bgr layout that Bmp24 writes.
                                                          return BGR{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
                                                      }); }},
                    PICTURE_FILE_CASE{"Bmp8", "pic.bmp", PaletteBmp},
                    PICTURE_FILE_CASE{"PngWithGamma", "pic.png", PngWithGamma}),
    [](const testing::TestParamInfo<PICTURE_FILE_CASE>& info) { return std::string(info.param.szName); });

// The start-up reads the title's pictures ahead with its own; the title
// takes them later, on the game loop's thread, and ends the read-ahead there.
TEST_P(PictureFiles, APictureReadAheadForALaterLoadIsTakenOnAnotherThread)
{
    ASSERT_TRUE(WriteBytes(Path(GetParam().szFile), GetParam().Bytes()));
    ASSERT_TRUE(WriteBytes(Path("later.bmp"), Bmp24(4, 2, [](int, int) { return BGR{1, 2, 3}; })));
    DD_SURFACE_INFO infos[2] = {};
    std::snprintf(infos[0].szName, sizeof(infos[0].szName), "%s", Path(GetParam().szFile).c_str());
    std::snprintf(infos[1].szName, sizeof(infos[1].szName), "%s", Path("later.bmp").c_str());
    const int anIndices[] = {0, 1};
    DDPrefetchPictures(infos, anIndices, 2, KEY);
    DD_SURFACE& first = New();
    Load(first, infos[0].szName);
    IMAGE_PIXELS later;
    // Each flag starts at the value that the checks below reject, so a step that the thread did
    // not carry out cannot pass unnoticed.
    bool bTakenForAnotherKey = true;
    bool bTaken = false;
    bool bTakenAfterEnd = true;
    // The order matters: a request with the wrong key must fail and also leave the picture in
    // place, so that the next request with the right key gets it. After the end of the read-ahead
    // nothing more is handed out.
    std::thread loop([&] {
        bTakenForAnotherKey = TakePrefetchedPicture(infos[1].szName, 0xFF000000, later);
        bTaken = TakePrefetchedPicture(infos[1].szName, KEY, later);
        DDEndPrefetch();
        IMAGE_PIXELS again;
        bTakenAfterEnd = TakePrefetchedPicture(infos[1].szName, KEY, again);
    });
    // The flags and the picture are written by the thread without a lock, so they may be read only
    // after the join.
    loop.join();
    EXPECT_FALSE(bTakenForAnotherKey) << "keyed for magenta, not black";
    ASSERT_TRUE(bTaken);
    EXPECT_FALSE(bTakenAfterEnd);
    ASSERT_EQ(later.nWidth, 4);
    ASSERT_EQ(later.nHeight, 2);
    EXPECT_EQ(later.dwKeyedWith, KEY);
    // The picture was taken before the read-ahead ended and is read after it, so it must own its
    // pixels. They are stored as bytes in the order blue, green, red.
    const uint8_t* lpPixel = later.Row(1);
    EXPECT_EQ((BGR{lpPixel[0], lpPixel[1], lpPixel[2]}), (BGR{1, 2, 3}));
    EXPECT_EQ(ReadPixels(&first).At(0, 0), PictureTexel(0, 0));
}

// A record read ahead loads as it loads without: the same result, size,
// pixels and report lines, whichever of its files are there and whole (the
// worker's png stands for the header read; anything else is read as ever).
TEST_F(DeviceTest, ARecordReadAheadLoadsAsItLoadsWithout)
{
    const std::string strPng = PngWithGamma();
    std::string strCutPng = strPng;
    strCutPng.resize(strPng.size() - 20);  // header whole, image data cut short
    const std::string strBmp = Bmp24(6, 3, [](int, int) { return BGR{9, 8, 7}; });
    // The two pictures differ in size, 4 x 2 against 6 x 3, and in the pixel at (1, 1), so the
    // compared result also tells which of the files was used. The last case puts bmp bytes under
    // the png name.
    const struct
    {
        const char* szWhat;
        const std::string* lpPng;
        bool bBmp;
    } aCases[] = {
        {"png", &strPng, false},
        {"png and bmp", &strPng, true},
        {"cut png and bmp", &strCutPng, true},
        {"bmp only", nullptr, true},
        {"not a png, and a bmp", &strBmp, true},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        // Clears what the previous case left. In the first round there is nothing to delete, and
        // the failing call does no harm.
        DeleteFileA(Path("x.png").c_str());
        DeleteFileA(Path("x.bmp").c_str());
        if (c.lpPng) {
            ASSERT_TRUE(WriteBytes(Path("x.png"), *c.lpPng));
        }
        if (c.bBmp) {
            ASSERT_TRUE(WriteBytes(Path("x.bmp"), strBmp));
        }
        DD_SURFACE_INFO info = {};
        // The name ends in a wildcard, so which extension is used is settled during the load; this
        // is the choice that the read-ahead must not alter.
        std::snprintf(info.szName, sizeof(info.szName), "%s", Path("x.*").c_str());
        const auto LoadOnce = [&](bool bAhead, std::vector<std::string>& vLines) {
            // The log grows through all rounds, so its length is taken first and only the lines
            // after it are compared.
            const size_t nBefore = ReportLines().size();
            const int nIndex = 0;
            if (bAhead)
                DDPrefetchPictures(&info, &nIndex, 1, KEY);
            DD_SURFACE& sd = New();
            const int nResult = DDCreateSurfaceFromFile(&sd, info.szName, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0);
            DDEndPrefetch();
            const auto v = ReportLines();
            vLines.assign(v.begin() + static_cast<std::ptrdiff_t>(std::min(nBefore, v.size())), v.end());
            // The pixel is read only after a successful load. Without a texture ReadPixels would
            // give an empty picture and At would throw.
            const uint32_t dwPixel = nResult == DD_RESULT_OK ? ReadPixels(&sd).At(1, 1) : 0;
            return std::tuple(nResult, sd.nWidth, sd.nHeight, dwPixel);
        };
        std::vector<std::string> vWithout, vAhead;
        // The ordinary load runs first and sets the standard, files unchanged between the two. The
        // results are compared as a whole, including a failure, so the test does not say which
        // outcome a case must have.
        const auto without = LoadOnce(false, vWithout);
        const auto ahead = LoadOnce(true, vAhead);
        EXPECT_EQ(ahead, without);
        EXPECT_EQ(vAhead, vWithout);
    }
}

// A png with an alpha channel keeps it; only a fully opaque key pixel is cleared.
TEST_F(DeviceTest, PngAlphaIsKeptAndOnlyAnOpaqueKeyPixelCleared)
{
    // Five cases: half-transparent red, the opaque key, the key's colour at half alpha, the same
    // at zero alpha, and a faint green. The zero-alpha pixel also reads back as plain 0, so its
    // hidden colour does not survive; the half-transparent one stays untouched.
    const uint32_t anRow[] = {0x80FF0000, KEY, 0x80FF00FF, 0x00FF00FF, 0x4000FF00};
    ASSERT_TRUE(WritePngRgba(Path("alpha.png"), 5, 1, [&](int x, int) { return anRow[x]; }));
    DD_SURFACE& image = New();
    Load(image, Path("alpha.png"));
    const PIXELS px = ReadPixels(&image);
    EXPECT_EQ(px.At(0, 0), 0x80FF0000u);
    EXPECT_EQ(px.At(1, 0), 0u);
    EXPECT_EQ(px.At(2, 0), 0x80FF00FFu);
    EXPECT_EQ(px.At(3, 0), 0u);
    EXPECT_EQ(px.At(4, 0), 0x4000FF00u);
}

// A png the readers refuse is read again by its load: one log line, from
// the load, and the helper library's loader still gets its chance.
TEST_F(DeviceTest, APngRefusedAheadIsReportedOnceByItsLoad)
{
    std::string strBytes = PngWithGamma();
    // Keeps the subtraction below from wrapping round to a huge size if the png came out
    // unexpectedly short.
    ASSERT_GT(strBytes.size(), 60u);
    strBytes.resize(strBytes.size() - 20);  // the image data cut short
    ASSERT_TRUE(WriteBytes(Path("cut.png"), strBytes));
    DD_SURFACE_INFO info = {};
    std::snprintf(info.szName, sizeof(info.szName), "%s", Path("cut.png").c_str());
    const int nIndex = 0;
    const size_t nBefore = ECLines().size();
    DDPrefetchPictures(&info, &nIndex, 1, KEY);
    DD_SURFACE& image = New();
    // The result is left unchecked on purpose of scope: whether another loader can still use the
    // damaged file is not what is tested, only how often the refusal is logged.
    DDCreateSurfaceFromFile(&image, info.szName, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0);
    DDEndPrefetch();
    const auto ec = ECLines();
    // Counts only lines written since nBefore. Exactly one is expected: two would mean that the
    // worker logged as well, none that the load never tried the file itself.
    const auto nLibPng = std::count_if(ec.begin() + static_cast<std::ptrdiff_t>(std::min(nBefore, ec.size())),
                                       ec.end(), [](const std::string& s) { return s.rfind("libpng: ", 0) == 0; });
    EXPECT_EQ(nLibPng, 1);
}

// The Direct3D object made ahead on a worker is the one the device is made
// from; a later set-up without one makes its own.
TEST_F(DeviceTest, TheDirect3DObjectMadeAheadServesTheNextSetUpOnly)
{
    // The fixture has already set up a device, which has to go first so that the object made next
    // can serve a fresh set-up.
    DDUnInit();
    EXPECT_EQ(DDDirect3DMadeAhead(), nullptr) << "made ahead unasked";
    DDBeginDirect3D();
    // Asked for directly after the start, so the call has to deliver the finished object and may
    // not answer with null because the worker is still busy.
    IDirect3D9* lpAhead = DDDirect3DMadeAhead();
    ASSERT_NE(lpAhead, nullptr);
    ASSERT_TRUE(Init(DD_TEST_OVERRIDES()));
    // Comparing the pointers shows that the object was handed over. The check after it shows that
    // it is no longer held, so a second set-up cannot be given an object that the first one owns.
    EXPECT_EQ(lpDTCon->m_lpD3D, lpAhead) << "the set-up made an object of its own";
    EXPECT_EQ(DDDirect3DMadeAhead(), nullptr) << "still held for another set-up";
    EXPECT_NE(DDGetDevice(), nullptr);
    DDUnInit();
    // The next set-up makes its own.
    ASSERT_TRUE(Init(DD_TEST_OVERRIDES()));
    EXPECT_NE(lpDTCon->m_lpD3D, nullptr);
    EXPECT_NE(DDGetDevice(), nullptr);
}

TEST_F(DeviceTest, EffectCopyDarkensAndTheStateComesBack)
{
    DD_SURFACE &sheet = New(), &target = New();
    Sheet(sheet);
    Empty(target, 48, 16);
    // Mid grey as draw colour multiplies each channel by 128 / 255. Sheet column 60 has red 120,
    // which becomes about 60, and blue 64, which becomes about 32; the tolerance of 1 allows for
    // the card's rounding.
    const DD_EFFECT darken = {0xFF808080, DD_DEFAULT_RENDERSTATE};
    DDBltEx(&target, 0, 0, 48, 8, &sheet, 48, 0, 0, darken);
    // The plain copy after the darkened one is the real check on the restored state: row 12 of the
    // target must show sheet row 4 unchanged, and the draw colour must be white again.
    DDBlt(&target, 0, 8, 48, 8, &sheet, 48, 0, 0);
    const PIXELS px = ReadPixels(&target);
    const uint32_t dwSource = SheetPixel(60, 4);
    const uint32_t dwDark = px.At(12, 4);
    EXPECT_NEAR(static_cast<int>((dwDark >> 16) & 0xFF), static_cast<int>((dwSource >> 16) & 0xFF) / 2, 1);
    EXPECT_NEAR(static_cast<int>(dwDark & 0xFF), static_cast<int>(dwSource & 0xFF) / 2, 1);
    EXPECT_EQ(px.At(12, 12), dwSource);
    EXPECT_EQ(lpDTCon->m_dwDrawColor, DD_WHITE);
}

// ---------------------------------------------------------------------------
// Fills, frames, windows and the queue
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, KeyColourFillMakesATextureTransparentOtherColoursBlend)
{
    DD_SURFACE& target = New();
    Empty(target, 32, 32);
    DDFillRect(&target, 0, 0, 32, 32, BLUE);
    // The fill colour equal to KEY replaces the pixels with transparent black instead of blending,
    // which is how a part of a texture is erased.
    DDFillRect(&target, 0, 0, 8, 8, KEY);
    // Alpha 0x80 is 128 / 255, so red over blue gives red 128 and blue 255 - 128 = 127. The pixel
    // checked at (12, 12) lies inside this square and outside the erased one.
    DDFillRect(&target, 8, 8, 8, 8, 0x80FF0000);
    const PIXELS px = ReadPixels(&target);
    EXPECT_EQ(px.At(7, 7), 0u);
    const uint32_t dwMix = px.At(12, 12);
    EXPECT_NEAR(static_cast<int>((dwMix >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(dwMix & 0xFF), 127, 1);
    EXPECT_EQ(px.At(20, 20), BLUE);
}

TEST_F(DeviceTest, WindowBoxHasItsFrameAround)
{
    ASSERT_TRUE(WriteBmp24(Path("window.bmp"), 64, 64, [](int, int) { return 0xFF203040u; }));
    DD_SURFACE& window = New();
    Load(window, Path("window.bmp"), 0);
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDFillRect(lpBack, 0, 0, 640, 480, BLUE);
    // The box itself covers columns 100 to 139 and rows 100 to 119. The frame of 2 is added
    // outside it, reaching 98 to 141 and 98 to 121, so columns 97 and 142 must still be blue.
    DDDrawWindow(lpBack, 100, 100, 40, 20, &window, 2, 0xFFFAFAFA);
    const PIXELS px = ReadPixels(lpBack);
    EXPECT_EQ(px.Rgb(100, 100), 0x203040u);
    EXPECT_EQ(px.Rgb(139, 119), 0x203040u);
    EXPECT_EQ(px.Rgb(98, 98), 0xFAFAFAu);
    EXPECT_EQ(px.Rgb(141, 121), 0xFAFAFAu);
    EXPECT_EQ(px.Rgb(120, 99), 0xFAFAFAu);
    EXPECT_EQ(px.Rgb(97, 110), BLUE & 0xFFFFFF);
    EXPECT_EQ(px.Rgb(142, 110), BLUE & 0xFFFFFF);
}

TEST_F(DeviceTest, QueueDrawsInCallOrderInRuns)
{
    DD_SURFACE &sheet = New(), &plain = New(), &target = New();
    Sheet(sheet);
    ASSERT_TRUE(WriteBmp24(Path("plain.bmp"), 16, 16, [](int, int) { return 0xFF123456u; }));
    Load(plain, Path("plain.bmp"), 0);
    Empty(target, 64, 64);
    // From here to the flush the copies are only collected. Reading the target in between must not
    // flush them, which the check for the initial KEY relies on.
    DDBeginDrawQueue(1);
    DDBlt(&target, 0, 0, 48, 8, &sheet, 48, 0, 1);
    DDBlt(&target, 0, 8, 48, 8, &sheet, 0, 0, 1);
    // Overlaps the sheet copies and uses another texture. Sorting the queue by texture to save
    // state changes would draw it in the wrong order: (12, 2) must show this picture, while (30,
    // 6) must show the sheet copy that follows.
    DDBlt(&target, 10, 0, 16, 16, &plain, 0, 0, 1);     // a new run over the first two
    DDBlt(&target, 20, 4, 48, 8, &sheet, 48, 0, 1);     // and the sheet again over that
    // Digits are 8 wide in a strip starting at column 4, so digit d begins at 4 + 8 * d. For 42
    // the first cell shows columns 36 to 43 and the second columns 20 to 27; each check reads
    // column 1, row 1 of its cell.
    DDDrawNumber(&target, 0, 40, 8, 8, &sheet, 4, 0, 1, 42, 0, 0);
    // Nothing is drawn until the flush.
    EXPECT_EQ(ReadPixels(&target).At(30, 6), KEY);
    DDFlushDrawQueue();
    const PIXELS px = ReadPixels(&target);
    EXPECT_EQ(px.At(2, 2), KEY);                         // transparent strip of the second frame
    EXPECT_EQ(px.At(5, 2), SheetPixel(53, 2));
    EXPECT_EQ(px.At(12, 2), 0xFF123456u);
    EXPECT_EQ(px.At(30, 6), SheetPixel(58, 2));
    EXPECT_EQ(px.At(5, 10), SheetPixel(5, 2));
    EXPECT_EQ(px.At(1, 41), SheetPixel(4 + 4 * 8 + 1, 1));   // digit 4 from the strip at (4, 0)
    EXPECT_EQ(px.At(9, 41), SheetPixel(4 + 2 * 8 + 1, 1));
}

// ---------------------------------------------------------------------------
// Pixel access
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, LockedPixelsOfARenderTargetAreWrittenBack)
{
    DD_SURFACE& target = New();
    Empty(target, 16, 16);
    DD_LOCK lock;
    ASSERT_TRUE(DDLockTexture(&target, &lock));
    EXPECT_EQ(lock.m_nBits, 32);
    EXPECT_EQ(lock.m_nBytes, 4);
    EXPECT_EQ(lock.m_nFormat, DD_FORMAT_A8R8G8B8);
    EXPECT_GE(lock.m_nPitch, 16);
    auto* lpPixels = static_cast<uint32_t*>(lock.m_lpBits);
    EXPECT_EQ(lpPixels[0], KEY);
    // The pitch of a DD_LOCK counts pixels, not bytes as Direct3D's own does, so it can index a
    // pixel pointer directly. The locked memory holds a copy, and the change reaches the surface
    // only through the unlock.
    lpPixels[3 * lock.m_nPitch + 5] = 0x11223344;
    ASSERT_TRUE(DDUnlockTexture(&lock));
    EXPECT_EQ(ReadPixels(&target).At(5, 3), 0x11223344u);
}

// ---------------------------------------------------------------------------
// Texture sizes on cards with texture rules
// ---------------------------------------------------------------------------

struct CAPS_CASE
{
    const char* szName;
    DWORD dwTextureCaps;
    // The texture size expected for the 100 x 30 picture under this card's rules.
    int nTexWidth, nTexHeight;
};

void PrintTo(const CAPS_CASE& c, std::ostream* os)
{
    *os << c.szName;
}

class TextureRules : public DeviceTest, public testing::WithParamInterface<CAPS_CASE>
{
};

// Checks that the rounding stays inside the layer: the record reports the picture's size
// separately from the texture's, for loaded and empty surfaces alike, and copies still land pixel
// for pixel.
TEST_P(TextureRules, ImageKeepsItsSizeInTheRoundedTexture)
{
    const CAPS_CASE& c = GetParam();
    DD_TEST_OVERRIDES overrides;
    overrides.bTextureCaps = true;
    overrides.dwTextureCaps = c.dwTextureCaps;
    overrides.dwMaxTextureWidth = 4096;
    overrides.dwMaxTextureHeight = 4096;
    ASSERT_TRUE(Init(overrides));
    // Each position has its own colour, and the largest values, 99 * 2 = 198 and 29 * 8 = 232, fit
    // in a byte.
    auto pixel = [](int x, int y) { return 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 8) << 8; };
    ASSERT_TRUE(WriteBmp24(Path("wide.bmp"), 100, 30, pixel));
    DD_SURFACE &image = New(), &empty = New(), &target = New();
    Load(image, Path("wide.bmp"), 0);
    EXPECT_EQ(image.nWidth, 100);
    EXPECT_EQ(image.nHeight, 30);
    EXPECT_EQ(image.nTexWidth, c.nTexWidth);
    EXPECT_EQ(image.nTexHeight, c.nTexHeight);
    Empty(empty, 100, 30);
    EXPECT_EQ(empty.nWidth, 100);
    EXPECT_EQ(empty.nTexWidth, c.nTexWidth);
    EXPECT_EQ(empty.nTexHeight, c.nTexHeight);
    // Texture coordinates follow the texture size: the copy is exact.
    Empty(target, 128, 64);
    DDBlt(&target, 3, 4, 100, 30, &image, 0, 0, 1);
    // Doubles the width of the picture's lower right corner. Target (19, 49) must be source (99,
    // 29), the last pixel before the padding; coordinates computed from the picture's size instead
    // of the texture's would miss it.
    DDBltStretch(&target, 0, 40, 20, 10, &image, 90, 20, 10, 10, 1);
    const PIXELS px = ReadPixels(&target);
    for (int x = 0; x < 100; x += 9)
        EXPECT_EQ(px.At(3 + x, 4 + 29), pixel(x, 29)) << x;
    EXPECT_EQ(px.At(19, 49), pixel(99, 29));
    EXPECT_EQ(px.At(0, 40), pixel(90, 20));
}

// Sizes are rounded up: 100 x 30 becomes 128 x 32 for powers of two, and the square rule then
// raises the height to 128 as well.
INSTANTIATE_TEST_SUITE_P(Cards, TextureRules,
                         testing::Values(CAPS_CASE{"AnySize", 0, 100, 30},
                                         CAPS_CASE{"PowersOfTwo", D3DPTEXTURECAPS_POW2, 128, 32},
                                         CAPS_CASE{"PowersOfTwoSquare",
                                                   D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 128, 128}),
                         [](const testing::TestParamInfo<CAPS_CASE>& info) { return std::string(info.param.szName); });

TEST_F(DeviceTest, ImageAboveTheCardsMaximumIsReportedAndStillLoaded)
{
    DD_TEST_OVERRIDES overrides;
    overrides.bTextureCaps = true;
    // Only the width limit is below the picture's 100 columns. Load itself expects success, so the
    // two report lines are warnings and not the sign of a failed load.
    overrides.dwMaxTextureWidth = 64;
    overrides.dwMaxTextureHeight = 4096;
    ASSERT_TRUE(Init(overrides));
    ASSERT_TRUE(WriteBmp24(Path("wide.bmp"), 100, 30, [](int, int) { return GREEN; }));
    DD_SURFACE& image = New();
    Load(image, Path("wide.bmp"), 0);
    EXPECT_TRUE(Reported("このビデオカードでは横幅64を超える画像はサポートされていません！"));
    EXPECT_TRUE(Reported("上記の理由でテクスチャの描画が失敗する可能性があります。(" + Path("wide.bmp") + ")"));
    EXPECT_TRUE(DDHasTexture(&image));
}

// ---------------------------------------------------------------------------
// Files that fail
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, MissingFileIsNamedAndTheRecordDrawsNothing)
{
    // The wildcard name is reported with both extensions that were tried. The calls that follow
    // show that a record without a texture can be used as source, as fill target and for a lock
    // without any effect on the screen.
    DD_SURFACE& image = New();
    EXPECT_EQ(DDCreateSurfaceFromFile(&image, Path("Title.*").c_str(), 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0),
              DD_RESULT_LOADIMAGE);
    EXPECT_TRUE(Reported("LoadImage Err " + Path("Title.png(bmp)")));
    EXPECT_FALSE(DDHasTexture(&image));
    EXPECT_EQ(image.nWidth, 0);
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDFillRect(lpBack, 0, 0, 640, 480, BLUE);
    DDBlt(lpBack, 0, 0, 64, 64, &image, 0, 0, 0);
    DDFillRect(&image, 0, 0, 8, 8, RED);
    DD_LOCK lock;
    EXPECT_FALSE(DDLockTexture(&image, &lock));
    EXPECT_EQ(ReadPixels(lpBack).Rgb(3, 3), BLUE & 0xFFFFFF);
}

TEST_F(DeviceTest, ReloadingAnImageThatIsNowMissingLeavesNoSize)
{
    ASSERT_TRUE(WriteBmp24(Path("pic.bmp"), 40, 20, [](int, int) { return GREEN; }));
    DD_SURFACE& image = New();
    Load(image, Path("pic.bmp"), 0);
    DeleteFileA(Path("pic.bmp").c_str());
    // The record is released and filled again without being zeroed in between, so the size 40 x 20
    // of the first load could survive the failed second one.
    DDReleaseSurface(&image);
    EXPECT_EQ(DDCreateSurfaceFromFile(&image, Path("pic.bmp").c_str(), 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0),
              DD_RESULT_LOADIMAGE);
    EXPECT_EQ(image.nWidth, 0);
    EXPECT_FALSE(DDHasTexture(&image));
}

// A refused picture is left out like a missing one and the loading goes on.
TEST_F(DeviceTest, PictureThatDirect3DRefusesIsLeftWithoutTexture)
{
    ASSERT_TRUE(WriteBytes(Path("hollow.bmp"), HollowBmp()));
    DD_SURFACE& image = New();
    const int nResult =
        DDCreateSurfaceFromFile(&image, Path("hollow.bmp").c_str(), 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0);
    // Here the result is Direct3D's own failure code, which is negative, and DDCheckResult still
    // accepts it, so a caller loading a list carries on.
    EXPECT_LT(nResult, 0);
    EXPECT_TRUE(DDCheckResult(nResult));
    EXPECT_TRUE(Reported("テクスチャの作成に失敗。(" + Path("hollow.bmp") + ")"));
    EXPECT_FALSE(DDHasTexture(&image));
    EXPECT_EQ(image.nWidth, 0);
}

TEST_F(DeviceTest, FailedMirrorLeavesTheRecordLikeAMissingPicture)
{
    ASSERT_TRUE(WriteBmp24(Path("sheet.bmp"), 96, 8, SheetPixel));
    DD_SURFACE& image = New();
    // A frame height alone cannot be mirrored.
    const int nResult =
        DDCreateSurfaceFromFile(&image, Path("sheet.bmp").c_str(), 1, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 4, 0);
    EXPECT_EQ(nResult, DD_RESULT_MIRROR_FAILED);
    EXPECT_TRUE(DDCheckResult(nResult));
    EXPECT_TRUE(Reported("CreateMirror Err"));
    EXPECT_FALSE(DDHasTexture(&image));
    EXPECT_EQ(image.nWidth, 0);
    DD_SURFACE* lpBack = DDGetBackBuffer();
    // The blue fill gives the copy something to spoil: if the failed record still drew, the pixel
    // at (3, 3) would change.
    DDFillRect(lpBack, 0, 0, 640, 480, BLUE);
    DDBlt(lpBack, 0, 0, 96, 8, &image, 0, 0, 0);
    EXPECT_EQ(ReadPixels(lpBack).Rgb(3, 3), BLUE & 0xFFFFFF);
}

// A required picture that Direct3D refuses does not stop the start-up: it is
// named in the report and the rest of the list is loaded.
TEST_F(DeviceTest, FixedTableGoesOnPastARefusedRequiredPicture)
{
    // Created before the set-up and the loading, so that a message box raised by either of them
    // would be recorded and fail the check for none.
    BoxRecorder boxes;
    std::vector<DD_SURFACE_INFO> vInfos(FIXED_SURFACE_COUNT);
    InitImagePathTable(vInfos.data());
    std::vector<DD_SURFACE> vSurfaces(FIXED_SURFACE_COUNT);
    ASSERT_TRUE(WriteBytes(Path("hollow.bmp"), HollowBmp()));
    ASSERT_TRUE(WriteBmp24(Path("ok.bmp"), 8, 8, [](int, int) { return RED; }));
    // Entries 8 and 9 of the default table are pointed at a good and a refused picture. Entry 65
    // keeps its default and comes last in the list, so its texture shows that the loop went on
    // past the refusal.
    std::snprintf(vInfos[8].szName, sizeof(vInfos[8].szName), "%s", Path("ok.bmp").c_str());
    std::snprintf(vInfos[9].szName, sizeof(vInfos[9].szName), "%s", Path("hollow.bmp").c_str());
    ASSERT_TRUE(DDInit(m_hWnd, 640, 480, 32, 1, 0, vSurfaces.data(), vInfos.data(), FIXED_SURFACE_COUNT));
    const int anList[] = {8, 9, 65};
    EXPECT_TRUE(DDReloadSurfaces(vSurfaces.data(), anList, 3));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(DDHasTexture(&vSurfaces[8]));
    EXPECT_FALSE(DDHasTexture(&vSurfaces[9]));
    EXPECT_EQ(vSurfaces[9].nWidth, 0);
    EXPECT_TRUE(DDHasTexture(&vSurfaces[65]));
    EXPECT_TRUE(ReportedStart(Path("hollow.bmp") + " は表示されません。(テクスチャの作成に失敗 "));
    // The layer was given pointers into the local vectors, so it has to be shut down before they
    // are destroyed at the end of the test. TearDown calls DDUnInit once more afterwards.
    DDUnInit();
    EXPECT_EQ(vSurfaces[8].lpDT, nullptr);
}

// ---------------------------------------------------------------------------
// Device loss
// ---------------------------------------------------------------------------

class FakeFont : public cDDDeviceClient
{
public:
    // Records the calls in a log owned by the test, which must outlive the font; that is why the
    // test declares the log first.
    explicit FakeFont(std::vector<std::string>* lpLog) : m_lpLog(lpLog) {}
    HRESULT OnLostDevice() override
    {
        m_lpLog->push_back("lost");
        return D3D_OK;
    }
    void OnResetDevice() override { m_lpLog->push_back("reset"); }

private:
    std::vector<std::string>* m_lpLog;
};

TEST_F(DeviceTest, ForcedLossRestoresEveryTexture)
{
    DD_SURFACE &sheet = New(), &target = New(), &system = New();
    Sheet(sheet);
    Empty(target, 64, 16);
    Empty(system, 8, 8, 1, DTMEMORYTYPE_SYSTEM);
    DDFillRect(&system, 0, 0, 8, 8, GREEN);
    DD_SURFACE_VECTOR vClasses;
    DD_SURFACE_INFO_VECTOR vInfos;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(DDAddSurface(vClasses, vInfos, 48 + i, 48, 1, DTMEMORYTYPE_VIDEO_RT, 0));
    DDBlt(&target, 0, 0, 48, 8, &sheet, 48, 0, 0);
    std::vector<std::string> vFontLog;
    FakeFont font(&vFontLog);
    EXPECT_EQ(DDAddDeviceClient(&font), 0);

    DDSimulateDeviceLoss();
    // While the device is lost, a present only reports failure. It is called twice, yet the font
    // log may hold one "lost" in total, followed by one "reset" from the restore.
    EXPECT_FALSE(DDFlip(60));
    EXPECT_FALSE(DDFlip(60));
    ASSERT_TRUE(DDRestoreDevice());
    EXPECT_TRUE(DDFlip(60));
    EXPECT_EQ(vFontLog, (std::vector<std::string>{"lost", "reset"}));
    // The font is a local object, so it has to be taken off the list before it goes out of scope.
    DDRemoveDeviceClient(&font);

    // The file picture is loaded again; empty surfaces come back cleared and lost.
    EXPECT_FALSE(DDIsSurfaceLost(&sheet));
    EXPECT_TRUE(DDIsSurfaceLost(&target));
    EXPECT_EQ(ReadPixels(&target).At(20, 4), KEY);
    for (DD_SURFACE& sd : vClasses) {
        EXPECT_TRUE(DDHasTexture(&sd));
        EXPECT_TRUE(DDIsSurfaceLost(&sd));
        EXPECT_EQ(sd.nTexWidth, sd.nWidth);
    }
    // The restore cannot redraw a surface that was painted by code, so it marks it as lost.
    // Whoever paints it again clears the mark, as done here before the copies.
    DDSetSurfaceLost(&target, false);
    EXPECT_FALSE(DDIsSurfaceLost(&target));
    DDBlt(&target, 0, 0, 48, 8, &sheet, 48, 0, 0);
    DDBlt(&target, 48, 0, 8, 8, &system, 0, 0, 0);
    const PIXELS px = ReadPixels(&target);
    EXPECT_EQ(px.At(20, 4), SheetPixel(68, 4));
    EXPECT_EQ(px.At(50, 4), GREEN);                      // system memory kept its picture
    EXPECT_EQ(ReadPixels(DDGetBackBuffer()).nWidth, 640);

    const auto ec = ECLines();
    ASSERT_FALSE(ec.empty());
    // The restore writes its steps to the log: it opens with one line, names the client by its
    // index 0 and the surfaces it handles, and must end with "Restore Out" as the very last line.
    EXPECT_NE(std::find(ec.begin(), ec.end(), "Restore In"), ec.end());
    EXPECT_NE(std::find(ec.begin(), ec.end(), "Font i = 0"), ec.end());
    EXPECT_NE(std::find(ec.begin(), ec.end(),
                        "i = 0 lpSD->szSurfaceType = VirBackBuffer lpSD->szFileName = E Size = (640,480)"),
              ec.end());
    EXPECT_EQ(ec.back(), "Restore Out");
    // These records live in the test's own vector, which the fixture's cleanup does not know
    // about.
    DDReleaseSurfaces(vClasses);
}

TEST_F(DeviceTest, RestoreAskedForTwiceStillBringsThePicturesBack)
{
    DD_SURFACE& sheet = New();
    Sheet(sheet);
    DD_SURFACE& target = Empty(New(), 48, 8);
    ASSERT_TRUE(DDRestoreDevice());   // the device was never lost
    EXPECT_TRUE(DDHasTexture(&sheet));
    DDBlt(&target, 0, 0, 48, 8, &sheet, 48, 0, 0);
    EXPECT_EQ(ReadPixels(&target).At(10, 3), SheetPixel(58, 3));
    EXPECT_TRUE(DDFlip(60));
}

// ---------------------------------------------------------------------------
// Boxes and report
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, BoxInAWindowIsOwnedByTheGameWindow)
{
    // Stands in for the real message box, which would wait for a click and hang the test. The 1
    // that comes back is the value of IDOK.
    BoxRecorder boxes;
    EXPECT_EQ(DDMesBox("本文", "題", MB_OK), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].hOwner, m_hWnd);
    EXPECT_EQ(boxes.Boxes()[0].strText, "本文");
}

TEST_F(DeviceTest, ReportAddsModeDepthAndDisplayLines)
{
    const std::string strHead = ReportLines().at(0);
    ASSERT_EQ(ReportDisplayMode(1), 1);
    const auto v = ReportLines();
    // The lines go after what the log held.
    EXPECT_EQ(v.at(0), strHead);
    auto at = std::find(v.begin(), v.end(), "Mode : Window");
    ASSERT_NE(at, v.end());
    // The line after the one found is read next, so it must exist; assertions rather than
    // expectations are needed here because a miss would read past the end.
    ASSERT_LT(at + 1, v.end());
    EXPECT_EQ(*(at + 1), "Bpp : 32");
    bool bDirectX = false, bDevice = false, bTable = false, bMem = false;
    for (const std::string& strLine : v) {
        bDirectX |= strLine.rfind("DirectX 9", 0) == 0;
        bMem |= strLine.rfind("TextureMem : ", 0) == 0;
        bDevice |= strLine == "---デバイス0";
        bTable |= strLine.rfind("RE-SU", 0) == 0;
        // No report line may contain an equals sign followed by a space and a quotation mark, so
        // quoted values in that form must not get through.
        EXPECT_EQ(strLine.find("= \""), std::string::npos) << strLine;
    }
    EXPECT_TRUE(bDirectX);
    EXPECT_TRUE(bMem);
    EXPECT_TRUE(bDevice);
    EXPECT_TRUE(bTable);
    EXPECT_GE(ReadDdiVersionFromDxDiag(), 9);
    EXPECT_EQ(GetDisplayDdiVersion(), 9);
}

// How deferred display lines come to be written: a line reported before
// the answer waits behind them (it never asks DxDiag itself) and frames
// write both once answered; frames alone; the end alone.
enum DEFERRED_END { LINE_THEN_FRAMES, BY_FRAMES, BY_END };

TEST_F(DeviceTest, DeferredDisplayLinesAreTheLinesAskedAtOnceInTheirPlace)
{
    // The lines written without deferral are the standard for all three rounds. They are asked for
    // first, and only what this call added to the log is kept.
    const size_t nBefore = ReportLines().size();
    ASSERT_EQ(ReportDisplayMode(1), 1);
    const auto vAtOnce = ReportLines();
    const std::vector<std::string> expect(vAtOnce.begin() + nBefore, vAtOnce.end());
    // The mode and depth lines come at once in either case. The comparison means something only if
    // display lines follow them, so their presence is made sure of before the rounds start.
    ASSERT_GT(expect.size(), 3u);
    ASSERT_TRUE(std::any_of(expect.begin(), expect.end(),
                            [](const std::string& s) { return s.rfind("DirectX 9", 0) == 0; }));
    for (const DEFERRED_END nEnd : {LINE_THEN_FRAMES, BY_FRAMES, BY_END}) {
        const size_t nStart = ReportLines().size();
        // Needed in every round, because a deferral covers only the next report.
        DeferDisplayReport();
        ASSERT_EQ(ReportDisplayMode(1), 1);
        const auto vPending = ReportLines();
        EXPECT_EQ(std::vector<std::string>(vPending.begin() + nStart, vPending.end()),
                  (std::vector<std::string>{"Mode : Window", "Bpp : 32"})) << nEnd;
        std::vector<std::string> want = expect;
        if (nEnd == LINE_THEN_FRAMES) {
            // Must not appear yet: a line written now would stand before the display lines, which
            // belong directly under the mode and depth. It is expected after them instead.
            Report("reported before the answer");
            want.push_back("reported before the answer");
            EXPECT_EQ(ReportLines(), vPending) << "the line waits behind the display lines";
        }
        if (nEnd != BY_END) {
            // The first frame asks; a later one writes the lines once answered.
            const DWORD dwStart = GetTickCount();
            // Ends as soon as the log grows, with 30 seconds as the limit for a slow answer. The
            // unsigned difference stays right even if the tick count wraps round during the wait.
            while (ReportLines().size() == vPending.size() && GetTickCount() - dwStart < 30000) {
                UpdateDisplayReport();
                Sleep(10);
            }
            EXPECT_GT(ReportLines().size(), vPending.size()) << "written by a frame once answered";
        }
        // In the third round this is the only call that can bring the lines, so it has to wait for
        // the answer and write them. In the other two they are already there and must not appear a
        // second time.
        EndDisplayReport();
        const auto vAll = ReportLines();
        EXPECT_EQ(std::vector<std::string>(vAll.begin() + nStart, vAll.end()), want) << nEnd;
    }
    // The deferral ends with its report: the next one writes its lines at once.
    const size_t nLast = ReportLines().size();
    ASSERT_EQ(ReportDisplayMode(1), 1);
    const auto vLast = ReportLines();
    EXPECT_EQ(std::vector<std::string>(vLast.begin() + nLast, vLast.end()), expect);
}

} // namespace

}  // namespace dd_gui_test
