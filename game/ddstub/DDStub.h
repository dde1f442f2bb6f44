// The recording stand-in of the graphics calls: rule code links it instead of the Direct3D back-end and runs without a window.
//
// Every back-end call of game/core/DD.h is recorded in call order; the shared
// calls (DDBlt, DDDrawNumber, DDReloadSurfaces, ...) come from game_core and
// show up as the back-end calls they make. Surfaces get their sizes (from
// images named with DDStubAddImage, else from the file's header) and a block
// of 32-bit pixels that DDLockTexture hands out; nothing is drawn, and DDFlip
// never waits. A test links it in place of the Direct3D back-end, grouped
// with game_core (see V2_GAME_STUB in CMakeLists.txt).
#pragma once

#include "game/core/DD.h"

#include <cstdint>
#include <string>
#include <vector>

// One recorded call.
struct DD_STUB_CALL
{
    std::string strName;            // the call, "DDBltStretch"
    const DD_SURFACE* lpDest;       // destination (or the record the call works on), as passed
    const DD_SURFACE* lpSrc;        // source, as passed
    std::vector<int64_t> vArgs;     // the numbers in the order of the call's parameters
    std::string strText;            // a file name or a box text
    uint32_t dwColor;               // draw colour in effect (copies)

    // "DDBltStretch 10,20,48,48 <- 0,0,48,48 f1" style: the name and the numbers.
    std::string Describe() const;
};

const std::vector<DD_STUB_CALL>& DDStubCalls();
// The recorded calls of one name, in order.
std::vector<DD_STUB_CALL> DDStubCallsNamed(const char* szName);
// The file names of the pictures loaded (DDCreateSurfaceFromFile), in order.
std::vector<std::string> DDStubLoadedPictures();
void DDStubClearCalls();

// An image the stand-in pretends a name stands for (the name as the caller
// passes it, with its "*"); images not named here are read from their file.
void DDStubAddImage(const char* szName, int nWidth, int nHeight);
void DDStubForgetImages();

// From now on DDFlip reports a lost device until DDRestoreDevice runs.
void DDStubSetDeviceLost(bool bLost);
// Number of DDFlip calls so far.
int DDStubFlipCount();

// Back to the state before DDInit: calls, images, device surfaces and flags.
void DDStubReset();
