// The display part of the game's report log (mode, depth, DxDiag and Direct3D 9 lines) and the driver-interface version.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/DisplayReport.h"

// ReportDisplayMode (game/core/DisplayReport.h) writes the mode and depth
// lines, then these.
// Writes the display lines; 0 without the Direct3D device or when COM cannot be initialised.
int ReportDxDiag(std::FILE* fp, int bFormatTable);

// Driver-interface (DDI) version of the first display device: 9 on Windows
// 6.0 and later without asking; else from DxDiag (0 when COM cannot be
// initialised, 99999 when the answer is missing or not a number).
int GetDisplayDdiVersion();
// The DxDiag question itself, on any Windows version.
int ReadDdiVersionFromDxDiag();
// Leading decimal digits of a DDI version text; 99999 for none or 0.
int ParseDdiVersion(const char* szText);

// ---------------------------------------------------------------------------
// What the display lines are made of
// ---------------------------------------------------------------------------

// Result of one CheckDeviceFormat test.
enum FORMAT_CHECK
{
    FORMAT_SUPPORTED,      // D3D_OK
    FORMAT_NOT_AVAILABLE,  // D3DERR_NOTAVAILABLE
    FORMAT_INVALID_CALL,   // D3DERR_INVALIDCALL
    FORMAT_OTHER,
};

constexpr int DISPLAY_FORMAT_USAGES = 11;

struct DISPLAY_ADAPTER_INFO
{
    std::string strDescription;
    std::string strDriver;
    uint32_t dwDriverVersionLow = 0;
    uint32_t dwMaxTextureWidth = 0;
    uint32_t dwMaxTextureHeight = 0;
    uint32_t dwMaxTextureBlendStages = 0;
    uint32_t dwMaxSimultaneousTextures = 0;
    uint32_t dwCaps2 = 0;
    uint32_t dwCaps3 = 0;
    uint32_t dwTextureCaps = 0;
    // Surface, then texture test of each usage of the format table.
    FORMAT_CHECK aChecks[DISPLAY_FORMAT_USAGES][2] = {};
};

struct DISPLAY_REPORT
{
    std::string strDirectXVersion;   // empty when DxDiag gave none
    uint32_t dwTextureMemMB = 0;
    std::vector<DISPLAY_ADAPTER_INFO> vAdapters;
};

// The display lines of a gathered report, each ending in "\n".
std::string FormatDisplayReport(const DISPLAY_REPORT& report, bool bFormatTable);
// The DirectX version text as DxDiag reports it, without the stray "= \"" some systems put before it.
std::string CleanDxDiagText(const std::string& strText);
