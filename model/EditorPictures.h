// The editor's picture table: 38 image descriptors with their surfaces, and the composed work sheets.
#pragma once

#include "foundation/DibSurface.h"

#include <array>

// Slots of the table, in loading order.
enum EDITOR_PICTURE
{
    EPIC_MAPCHIP = 0,
    EPIC_MAPCHARA = 1,
    EPIC_CHARACTER1 = 2,         // Character1 to Character8: slots 2 to 9 (2 to 8 optional)
    EPIC_CHARACTER_COLOR1 = 10,  // Character1_color to Character8_color: slots 10 to 17 (optional)
    EPIC_EVENT = 18,
    EPIC_WORLDBACK = 19,         // named by the world map's background at project load
    EPIC_WORLDMAPCHIP = 20,
    EPIC_WORLDEVENT = 21,
    EPIC_SYMBOL = 22,
    EPIC_EFFECT1 = 23,           // Effect1 to Effect8: slots 23 to 30
    EPIC_ACCESSORY = 31,
    EPIC_WORK_CHARACTERS = 32,   // empty work surfaces from here on, all with masks
    EPIC_WORK_EFFECTS = 33,
    EPIC_WORK_MAPCHIPS = 34,
    EPIC_WORK_EVENTS = 35,
    EPIC_WORK_STRIP48 = 36,
    EPIC_WORK_STRIP64 = 37,
    EDITOR_PICTURE_COUNT = 38
};

constexpr int EDITOR_CHARACTER_SHEETS = 8;
constexpr int EDITOR_EFFECT_SHEETS = 8;

// The descriptors the project load passes to cDibSurface::LoadImage, slot by
// slot, and the surfaces they fill. All are 24-bit and unmirrored.
extern std::array<DIB_SURFACE_INFO, EDITOR_PICTURE_COUNT> EditorPictureInfo;
extern std::array<cDibSurface, EDITOR_PICTURE_COUNT> EditorPicture;

// Puts every descriptor back to its built-in value (slot 19's name included).
void ResetEditorPictureInfo();

// Builds the four work sheets from the loaded pictures, each cleared to
// black first: the characters (slot 32), effects (33), map chips (34) and
// events (35) sheets place the two stacked halves of each source side by
// side. Pictures that were never loaded leave their place black.
void ComposeEditorPictures();
