// The fixed image table and the table operations on surface records: reload, add, remove, release, result check.
#include "game/core/DDShared.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"

#include <cstdio>
#include <cstring>

// Holds the 66-entry table of fixed images and turns its rows into surface records. A static
// object fills ImagePathTable before main runs; DDReloadSurfaces then takes a list of indices,
// looks up the matching rows through DDGetSettings and rebuilds those records one by one.
// DDCreateSurfaceFromInfo chooses between a picture file and a blank surface, and DDCheckResult
// decides which failures stop the loading. The add and remove functions work on growing containers
// instead, where surfaces and infos are paired by position.
DD_SURFACE FixedSurfaces[FIXED_SURFACE_COUNT];
DD_SURFACE_INFO ImagePathTable[FIXED_SURFACE_COUNT];

// The initialiser holds 48 indices into the fixed table. If STARTUP_SURFACE_COUNT were larger, the
// remaining places would be zero and would name entry 0, the palette picture.
const int StartupSurfaceList[STARTUP_SURFACE_COUNT] = {
    48, 49,
    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    52, 53, 54, 55, 56, 57, 58, 59,
    11, 10, 6, 7, 62, 1,
};

const int TitleSurfaceList[TITLE_SURFACE_COUNT] = {SD_TITLE, SD_GAMEMODE};

namespace {

// Flags of one table row.
enum : int
{
    IMG_OPAQUE = 0,
    IMG_TRANSPARENT = 1,
    IMG_OPTIONAL = 2,
    IMG_TWIN = 4,    // size-only twin with 48-pixel mirrored frames
};

constexpr int TWIN_FRAME_WIDTH = 48;

// Clears the row first, so fields not set here, such as nPixelInfo and nMirrorHeight, are zero. A
// name longer than szName is cut but still terminated.
void SetEntry(DD_SURFACE_INFO& info, const char* szName, int nFlags, int nWidth = 0, int nHeight = 0)
{
    info = {};
    std::snprintf(info.szName, sizeof(info.szName), "%s", szName);
    info.bTransparent = (nFlags & IMG_TRANSPARENT) ? 1 : 0;
    info.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    info.bSizeOnly = (nFlags & IMG_TWIN) ? 1 : 0;
    info.bOptional = (nFlags & IMG_OPTIONAL) ? 1 : 0;
    info.nMirrorWidth = (nFlags & IMG_TWIN) ? TWIN_FRAME_WIDTH : 0;
    info.nWidth = nWidth;
    info.nHeight = nHeight;
}

// A character sheet (or its colour image) and its mirrored twin.
void SetSheetPair(DD_SURFACE_INFO* lpTable, int nIndex, const char* szName, int nFlags)
{
    SetEntry(lpTable[nIndex], szName, nFlags);
    // The twin reads the same file and inherits the flags, so the twin of an optional sheet is
    // optional too.
    SetEntry(lpTable[nIndex + 1], szName, nFlags | IMG_TWIN);
}

// Runs InitImagePathTable during static initialisation. It must stay below ImagePathTable, since
// objects in one source file are initialised from top to bottom.
struct IMAGE_TABLE_INIT
{
    IMAGE_TABLE_INIT() { InitImagePathTable(ImagePathTable); }
} g_ImageTableInit;

} // namespace

// Writes by fixed index, so lpTable needs room for at least 66 entries.
void InitImagePathTable(DD_SURFACE_INFO* lpTable)
{
    const int T = IMG_TRANSPARENT, TO = IMG_TRANSPARENT | IMG_OPTIONAL;
    SetEntry(lpTable[0], "image\\Palette.bmp", IMG_OPAQUE);
    SetEntry(lpTable[1], "image\\Debug.*", TO);
    SetEntry(lpTable[2], "image\\Back_WorldMap.*", TO);
    SetEntry(lpTable[3], "image\\Back_WorldMapMenu.*", TO);
    SetEntry(lpTable[4], "image\\Back_StageMap.*", TO);
    SetEntry(lpTable[5], "image\\Back_Battle.*", TO);
    SetEntry(lpTable[6], "image\\Window.*", IMG_OPAQUE);
    SetEntry(lpTable[7], "image\\Window.*", IMG_OPAQUE);
    SetEntry(lpTable[8], "image\\Title.*", IMG_OPAQUE);
    SetEntry(lpTable[9], "image\\GameMode.*", T);
    SetEntry(lpTable[10], "image\\Symbol.*", T);
    SetEntry(lpTable[11], "image\\Accessory.*", T);
    char szName[64];
    // Each sheet takes two neighbouring entries, hence the step of 2: k = 1 puts Character2 at
    // SD_CHARACTER1 + 2 and its twin at + 3. Just the first character sheet is required; the
    // others and all colour images may be absent.
    for (int k = 0; k < 8; ++k) {
        std::snprintf(szName, sizeof(szName), "image\\Character%d.*", k + 1);
        SetSheetPair(lpTable, SD_CHARACTER1 + 2 * k, szName, k == 0 ? T : TO);
        std::snprintf(szName, sizeof(szName), "image\\Character%d_color.*", k + 1);
        SetSheetPair(lpTable, SD_CHARACTER_COLOR1 + 2 * k, szName, TO);
    }
    SetEntry(lpTable[44], "image\\WorldMapChip.*", T);
    SetEntry(lpTable[45], "image\\WorldEvent.*", T);
    SetEntry(lpTable[46], "image\\WorldBack.*", IMG_OPTIONAL);
    SetEntry(lpTable[47], "image\\MapChip.*", IMG_OPAQUE);
    SetEntry(lpTable[48], "image\\MapChara.*", T);
    // The name "E" stands for a blank surface without a file, which is why the row carries its own
    // size.
    SetEntry(lpTable[49], "E", T, 512, 640);
    SetEntry(lpTable[50], "image\\Event.*", T);
    SetEntry(lpTable[51], "image\\Time.*", IMG_OPAQUE);
    for (int k = 0; k < 8; ++k) {
        std::snprintf(szName, sizeof(szName), "image\\Effect%d.*", k + 1);
        SetEntry(lpTable[SD_EFFECT1 + k], szName, T);
    }
    SetEntry(lpTable[60], "E", T, 1024, 512);
    SetEntry(lpTable[61], "image\\Number.*", T);
    SetEntry(lpTable[62], "image\\Number_b.*", T);
    SetEntry(lpTable[63], "image\\Word.*", T);
    SetEntry(lpTable[64], "image\\back\\Back_Grass.*", IMG_OPAQUE);
    SetEntry(lpTable[65], "E", IMG_OPAQUE, 640, 480);
}

// Returns false for just the three codes below. Other failures are logged and still count as
// loaded, so a caller can't take true as proof that the record has a texture.
bool DDCheckResult(int nResult)
{
    switch (nResult) {
    case DD_RESULT_CREATESURFACE:
        ECWriteLine("CREATESURFACE_ERR");
        return false;
    case DD_RESULT_LOADIMAGE:
        ECWriteLine("LOADIMAGE_ERR");
        return false;
    case DD_RESULT_SETCOLORKEY:
        ECWriteLine("SETCOLORKEY_ERR");
        return false;
    default:
        break;
    }
    // A picture that Direct3D refused, or whose mirror failed, is left without
    // a texture and the loading goes on: the game runs without that picture.
    if (nResult == DD_RESULT_MIRROR_FAILED)
        ECWriteLine("CREATEMIRROR_ERR");
    else if (nResult < 0)
        ECSP("CREATETEXTURE_ERR %x", static_cast<unsigned>(nResult));
    return true;
}

namespace {

// One report line naming the picture that will not be shown, and why.
void ReportLeftOutPicture(const char* szName, int nResult)
{
    if (nResult == DD_RESULT_MIRROR_FAILED)
        ReportAndEC("%s は表示されません。(左右反転の作成に失敗)", szName);
    else if (nResult < 0)
        ReportAndEC("%s は表示されません。(テクスチャの作成に失敗 %08X)", szName, static_cast<unsigned>(nResult));
}

} // namespace

bool DDCreateSurfaceFromInfo(DD_SURFACE* lpSD, const DD_SURFACE_INFO& info)
{
    // Blank "E" rows skip the file path and its result codes; DDCreateSurface answers with a plain
    // bool.
    if (std::strcmp(info.szName, "E") != 0) {
        int nResult = DDCreateSurfaceFromFile(lpSD, info.szName, info.bTransparent, info.nMemoryType,
                                              info.bSizeOnly, info.nPixelInfo, info.nMirrorWidth,
                                              info.nMirrorHeight, 0);
        ReportLeftOutPicture(info.szName, nResult);
        return DDCheckResult(nResult);
    }
    return DDCreateSurface(lpSD, info.nWidth, info.nHeight, info.bTransparent, info.nMemoryType, info.bSizeOnly, 0);
}

// Stops at the first bad index or failed required entry. Records rebuilt before that point stay
// loaded, and the rest of the list is untouched.
bool DDReloadSurfaces(DD_SURFACE* lpSurfaces, const int* lpIndices, int nCount)
{
    const DD_SETTINGS& settings = DDGetSettings();
    for (int i = 0; i < nCount; ++i) {
        const int nIndex = lpIndices[i];
        // The same index is used for both arrays but is checked against settings.nCount, so
        // lpSurfaces must hold at least that many records.
        if (!lpSurfaces || !settings.lpInfos || nIndex < 0 || nIndex >= settings.nCount) {
            ReportBadIndex('V', nIndex, static_cast<size_t>(settings.nCount), sizeof(DD_SURFACE_INFO));
            return false;
        }
        DD_SURFACE* lpSD = &lpSurfaces[nIndex];
        const DD_SURFACE_INFO& info = settings.lpInfos[nIndex];
        // The old contents go before the new ones are made, so a failed reload doesn't bring the
        // previous picture back.
        DDReleaseSurface(lpSD);
        if (DDCreateSurfaceFromInfo(lpSD, info) || info.bOptional)
            continue;
        // A named picture gets a box with its file name; a blank surface has no file to blame, so
        // its failure is reported as lack of memory.
        if (std::strcmp(info.szName, "E") != 0)
            ErrorBox("%s の読み込みに失敗！", info.szName);
        else
            NotifyOutOfMemory();
        return false;
    }
    return true;
}

namespace {

DD_SURFACE_INFO EmptyInfo(int nWidth, int nHeight, int bTransparent, int nMemoryType, int bSizeOnly)
{
    DD_SURFACE_INFO info = {};
    info.bTransparent = bTransparent;
    info.nMemoryType = nMemoryType;
    info.bSizeOnly = bSizeOnly;
    info.nWidth = nWidth;
    info.nHeight = nHeight;
    return info;
}

} // namespace

// Appends to both containers before creating, so their positions keep matching. The pair stays in
// place even when creation fails and false is returned. If the container is a std::vector, growth
// may move the records and invalidate pointers taken earlier.
bool DDAddSurface(DD_SURFACE_VECTOR& vSurfaces, DD_SURFACE_INFO_VECTOR& vInfos, int nWidth, int nHeight,
                  int bTransparent, int nMemoryType, int bSizeOnly)
{
    vSurfaces.push_back(DD_SURFACE{});
    vInfos.push_back(EmptyInfo(nWidth, nHeight, bTransparent, nMemoryType, bSizeOnly));
    return DDCreateSurface(&vSurfaces.back(), nWidth, nHeight, bTransparent, nMemoryType, bSizeOnly, 0);
}

bool DDAddSurfaceToList(DD_SURFACE_LIST& lSurfaces, DD_SURFACE_INFO_LIST& lInfos, int nWidth, int nHeight,
                        int bTransparent, int nMemoryType, int bSizeOnly)
{
    lSurfaces.push_back(DD_SURFACE{});
    lInfos.push_back(EmptyInfo(nWidth, nHeight, bTransparent, nMemoryType, bSizeOnly));
    return DDCreateSurface(&lSurfaces.back(), nWidth, nHeight, bTransparent, nMemoryType, bSizeOnly, 0);
}

// Finds the record by address, not by content, so a pointer that isn't into this list gives false
// and changes nothing. The info iterator advances in step to reach the partner entry, and its end
// checks allow a shorter info list.
bool DDRemoveSurfaceFromList(DD_SURFACE_LIST& lSurfaces, DD_SURFACE_INFO_LIST& lInfos, DD_SURFACE* lpSD)
{
    auto itInfo = lInfos.begin();
    for (auto it = lSurfaces.begin(); it != lSurfaces.end(); ++it) {
        if (&*it == lpSD) {
            // Release needs the record, so it must come before erase destroys it.
            DDReleaseSurface(&*it);
            lSurfaces.erase(it);
            if (itInfo != lInfos.end())
                lInfos.erase(itInfo);
            return true;
        }
        if (itInfo != lInfos.end())
            ++itInfo;
    }
    return false;
}

// Frees what the records hold but leaves the records themselves in the container.
void DDReleaseSurfaces(DD_SURFACE_VECTOR& vSurfaces)
{
    for (DD_SURFACE& sd : vSurfaces)
        DDReleaseSurface(&sd);
}

void DDReleaseSurfacesInList(DD_SURFACE_LIST& lSurfaces)
{
    for (DD_SURFACE& sd : lSurfaces)
        DDReleaseSurface(&sd);
}
