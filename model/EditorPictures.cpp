// The editor's picture table: 38 image descriptors with their surfaces, and the composed work sheets.
#include "model/EditorPictures.h"

#include <cstdio>
#include <cstring>

namespace {

// Describes the pictures the editor works with and composes larger sheets from the loaded ones.
// Two arrays share one slot numbering: the descriptor says how a slot is to be filled, and the
// surface at the same index holds the pixels. ComposeEditorPictures copies from source slots to
// work slots, so it has to run after the loading. The two strip surfaces get a size here but no
// content.
DIB_SURFACE_INFO Picture(const char* szName, int bMask, int bOptional)
{
    DIB_SURFACE_INFO info{};
    std::snprintf(info.szName, sizeof(info.szName), "%s", szName);
    info.nBitCount = 24;
    info.bMask = bMask;
    info.bOptional = bOptional;
    return info;
}

DIB_SURFACE_INFO EmptySurface(int nWidth, int nHeight)
{
    DIB_SURFACE_INFO info = Picture("E", 1, 0);
    info.nWidth = nWidth;
    info.nHeight = nHeight;
    return info;
}

std::array<DIB_SURFACE_INFO, EDITOR_PICTURE_COUNT> BuildEditorPictureInfo()
{
    std::array<DIB_SURFACE_INFO, EDITOR_PICTURE_COUNT> table{};
    char szName[64];
    table[EPIC_MAPCHIP] = Picture("image\\MapChip.*", 0, 0);
    table[EPIC_MAPCHARA] = Picture("image\\MapChara.*", 1, 0);
    // File names count from 1 and k from 0: k = 2 puts Character3 in slot 4 and Character3_color
    // in slot 12.
    for (int k = 0; k < EDITOR_CHARACTER_SHEETS; ++k) {
        std::snprintf(szName, sizeof(szName), "image\\Character%d.*", k + 1);
        table[EPIC_CHARACTER1 + k] = Picture(szName, 0, k > 0);
        std::snprintf(szName, sizeof(szName), "image\\Character%d_color.*", k + 1);
        table[EPIC_CHARACTER_COLOR1 + k] = Picture(szName, 0, 1);
    }
    table[EPIC_EVENT] = Picture("image\\Event.*", 1, 0);
    table[EPIC_WORLDBACK] = Picture("image\\WorldBack.*", 0, 0);
    table[EPIC_WORLDMAPCHIP] = Picture("image\\WorldMapChip.*", 0, 0);
    table[EPIC_WORLDEVENT] = Picture("image\\WorldEvent.*", 1, 0);
    table[EPIC_SYMBOL] = Picture("image\\Symbol.*", 1, 0);
    for (int k = 0; k < EDITOR_EFFECT_SHEETS; ++k) {
        std::snprintf(szName, sizeof(szName), "image\\Effect%d.*", k + 1);
        table[EPIC_EFFECT1 + k] = Picture(szName, 0, 0);
    }
    table[EPIC_ACCESSORY] = Picture("image\\Accessory.*", 1, 0);
    // The width matches the composing step: eight sheets of two 48-pixel halves make 768. In the
    // same way eight effect sheets of 2 x 64 make 1024, and the chips' 2 x 256 make 512.
    table[EPIC_WORK_CHARACTERS] = EmptySurface(768, 480);
    table[EPIC_WORK_EFFECTS] = EmptySurface(1024, 512);
    table[EPIC_WORK_MAPCHIPS] = EmptySurface(512, 512);
    table[EPIC_WORK_EVENTS] = EmptySurface(2048, 512);
    table[EPIC_WORK_STRIP48] = EmptySurface(960, 48);
    table[EPIC_WORK_STRIP64] = EmptySurface(1024, 64);
    return table;
}

// The source keeps its halves stacked (the second nHalfHeight rows below the
// first); the sheet gets them side by side from nDstX on.
void PlaceHalvesSideBySide(cDibSurface& dst, int nDstX, const cDibSurface& src, int nSrcX, int nHalfWidth, int nHalfHeight)
{
    dst.Blt(nDstX, 0, nHalfWidth, nHalfHeight, &src, nSrcX, 0, 0);
    // The lower half starts at source row nHalfHeight, so with 512 this reads rows 512 to 1023.
    dst.Blt(nDstX + nHalfWidth, 0, nHalfWidth, nHalfHeight, &src, nSrcX, nHalfHeight, 0);
}

} // namespace

std::array<DIB_SURFACE_INFO, EDITOR_PICTURE_COUNT> EditorPictureInfo = BuildEditorPictureInfo();
std::array<cDibSurface, EDITOR_PICTURE_COUNT> EditorPicture;

// Only the descriptors change; the surfaces keep their pixels.
void ResetEditorPictureInfo() { EditorPictureInfo = BuildEditorPictureInfo(); }

void ComposeEditorPictures()
{
    cDibSurface& chars = EditorPicture[EPIC_WORK_CHARACTERS];
    chars.Clear(0);
    // Sheet k = 3 fills columns 288 to 335 with its upper half and 336 to 383 with its lower half.
    for (int k = 0; k < EDITOR_CHARACTER_SHEETS; ++k)
        PlaceHalvesSideBySide(chars, 96 * k, EditorPicture[EPIC_CHARACTER1 + k], 0, 48, 480);

    cDibSurface& effects = EditorPicture[EPIC_WORK_EFFECTS];
    effects.Clear(0);
    for (int k = 0; k < EDITOR_EFFECT_SHEETS; ++k)
        PlaceHalvesSideBySide(effects, 128 * k, EditorPicture[EPIC_EFFECT1 + k], 0, 64, 512);

    cDibSurface& chips = EditorPicture[EPIC_WORK_MAPCHIPS];
    chips.Clear(0);
    PlaceHalvesSideBySide(chips, 0, EditorPicture[EPIC_MAPCHIP], 0, 256, 512);

    cDibSurface& events = EditorPicture[EPIC_WORK_EVENTS];
    events.Clear(0);
    for (int x = 0; x <= 960; x += 64)
        PlaceHalvesSideBySide(events, x, EditorPicture[EPIC_EVENT], x, 32, 512);
}
