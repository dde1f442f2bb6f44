// Per-class character textures: each class's row of its character sheet in the class's colours, with a mirrored twin.
#pragma once

#include "game/core/DD.h"

// Rows of a character sheet, each one character 48 pixels high.
constexpr int CHARA_ROW_HEIGHT = 48;
constexpr int CHARA_ROWS_PER_SHEET = 20;
constexpr int CHARA_SHEET_COUNT = 8;
// Width of the work surface that carries a class's colour layer.
constexpr int CHARA_COLOR_WORK_WIDTH = 960;

// Record 2c is class c's texture, record 2c + 1 its mirrored twin; the
// descriptors hold their creation values.
extern DD_SURFACE_VECTOR ClassCharaTextures;
extern DD_SURFACE_INFO_VECTOR ClassCharaTextureInfos;

// Fixed surfaces of a graphic number: the sheet, its colour image and the
// row's top. false for a number outside the eight sheets (0 to 159).
bool GetCharaGraphicSource(int nGraphic, int& nSheet, int& nColorSheet, int& nRowY);

// (Re)builds both vectors from the class table.
void CreateClassCharaTextures();
// The start-up leaves the textures to the frame loop, which builds them
// before the first frame of the first scene after the title: the title
// never draws them, so it comes up sooner and its fade-in never waits for
// them.
void DeferClassCharaTextures();
// Builds deferred textures when the frame's scene may draw them; true when
// it built them.
bool BuildDeferredClassCharaTextures(bool bSceneMayDrawThem);
// When the device restore emptied the textures: builds them again and clears
// every lost flag; true when it rebuilt them.
bool RestoreClassCharaTexturesIfLost();
// Releases the textures and empties both vectors.
void ReleaseClassCharaTextures();

// Makes each character sheet and colour image the partner of its mirrored twin.
void LinkCharaSurfacePairs();

// Recolours a rectangle in place: every pixel with alpha, hue + shift
// (wrapped), saturation and value + shift (clamped); alpha unchanged.
void ShiftCharaColor(DD_SURFACE* lpSD, int x, int y, int w, int h, int nHue, int nSaturation, int nValue);
