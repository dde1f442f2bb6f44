// Per-class character textures: each class's row of its character sheet in the class's colours, with a mirrored twin.
#include "game/core/CharaTexture.h"

#include <cstring>

#include "foundation/Log.h"
#include "game/core/Fade.h"
#include "model/Class.h"

// Gives each class a texture painted from its sheet row, and a twin without a texture of its own
// that draws the first one mirrored through lpPartner. CreateClassCharaTextures fills both vectors
// in step with ClassTable; the deferred build and the rebuild after a device loss both go through
// it. The twins hold addresses inside ClassCharaTextures, so adding to that vector or copying it
// elsewhere would leave their links wrong.
DD_SURFACE_VECTOR ClassCharaTextures;
DD_SURFACE_INFO_VECTOR ClassCharaTextureInfos;

namespace
{

// True from DeferClassCharaTextures until the next build or release.
bool g_bClassTexturesDeferred = false;

DD_SURFACE_INFO ClassTextureInfo(int nWidth, bool bTwin)
{
    // Zeroing first matters: nPixelInfo must be 0, and nMirrorHeight is not set below.
    DD_SURFACE_INFO info = {};
    std::strcpy(info.szName, "E");
    info.bTransparent = 1;
    info.bOptional = 1;
    info.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    info.nWidth = nWidth;
    info.nHeight = CHARA_ROW_HEIGHT;
    info.bSizeOnly = bTwin ? 1 : 0;
    info.nMirrorWidth = bTwin ? CHARA_ROW_HEIGHT : 0;
    return info;
}

// Class c's row of its sheet, recoloured by the colour image where there is one.
void PaintClassTexture(DD_SURFACE* lpTexture, DD_SURFACE* lpWork, const cClass& cls)
{
    int nSheet = 0;
    int nColorSheet = 0;
    int nRowY = 0;
    if (!GetCharaGraphicSource(cls.m_nGraphic, nSheet, nColorSheet, nRowY))
        return;
    DD_SURFACE* lpSheet = &FixedSurfaces[nSheet];
    DD_SURFACE* lpColor = &FixedSurfaces[nColorSheet];
    const int nWidth = lpTexture->nWidth;
    DDBltStretch(lpTexture, 0, 0, nWidth, CHARA_ROW_HEIGHT, lpSheet, 0, nRowY, nWidth, CHARA_ROW_HEIGHT, 0);
    // With a colour image only that layer is shifted and then laid over the row with transparency,
    // so the base keeps its own colours. Without one the whole row is shifted.
    if (DDHasTexture(lpColor)) {
        // The opaque copy replaces what the previous class left in the shared work surface.
        DDBltStretch(lpWork, 0, 0, nWidth, CHARA_ROW_HEIGHT, lpColor, 0, nRowY, nWidth, CHARA_ROW_HEIGHT, 0);
        ShiftCharaColor(lpWork, 0, 0, nWidth, CHARA_ROW_HEIGHT, cls.m_sHue, cls.m_sSaturation, cls.m_sBrightness);
        DDBltStretch(lpTexture, 0, 0, nWidth, CHARA_ROW_HEIGHT, lpWork, 0, 0, nWidth, CHARA_ROW_HEIGHT, 1);
    } else {
        ShiftCharaColor(lpTexture, 0, 0, nWidth, CHARA_ROW_HEIGHT, cls.m_sHue, cls.m_sSaturation, cls.m_sBrightness);
    }
}

} // namespace

// On false the outputs stay untouched. Graphic 47 is row 7 of sheet number 2: surface 12 + 4 = 16,
// colour image 28 + 4 = 32, top 7 x 48 = 336. The step of 2 passes over the mirrored twins.
bool GetCharaGraphicSource(int nGraphic, int& nSheet, int& nColorSheet, int& nRowY)
{
    if (nGraphic < 0 || nGraphic >= CHARA_SHEET_COUNT * CHARA_ROWS_PER_SHEET)
        return false;
    const int nSheetNo = nGraphic / CHARA_ROWS_PER_SHEET;
    nSheet = SD_CHARACTER1 + 2 * nSheetNo;
    nColorSheet = SD_CHARACTER_COLOR1 + 2 * nSheetNo;
    nRowY = (nGraphic % CHARA_ROWS_PER_SHEET) * CHARA_ROW_HEIGHT;
    return true;
}

void CreateClassCharaTextures()
{
    g_bClassTexturesDeferred = false;
    // Records have no destructor, so their textures must be released before the vector drops them.
    DDReleaseSurfaces(ClassCharaTextures);
    ClassCharaTextures.clear();
    ClassCharaTextureInfos.clear();
    // The twins point into the vector: it must not move while it fills.
    ClassCharaTextures.reserve(2 * ClassTable.size());
    ClassCharaTextureInfos.reserve(2 * ClassTable.size());

    DD_SURFACE sdWork = {};
    if (!DDCreateSurface(&sdWork, CHARA_COLOR_WORK_WIDTH, CHARA_ROW_HEIGHT, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0))
        Report("sd_ColorWork err");

    for (size_t c = 0; c < ClassTable.size(); ++c) {
        const cClass& cls = ClassTable[c];
        int nSheet = 0;
        int nColorSheet = 0;
        int nRowY = 0;
        // A number outside the sheets gets an empty texture of no width.
        const int nWidth = GetCharaGraphicSource(cls.m_nGraphic, nSheet, nColorSheet, nRowY)
                               ? FixedSurfaces[nSheet].nWidth
                               : 0;
        ClassCharaTextures.push_back(DD_SURFACE{});
        ClassCharaTextures.push_back(DD_SURFACE{});
        ClassCharaTextureInfos.push_back(ClassTextureInfo(nWidth, false));
        ClassCharaTextureInfos.push_back(ClassTextureInfo(nWidth, true));
        DD_SURFACE* lpTexture = &ClassCharaTextures[2 * c];
        DD_SURFACE* lpTwin = &ClassCharaTextures[2 * c + 1];

        const bool bTwin = DDCreateSurfaceFromInfo(lpTwin, ClassCharaTextureInfos[2 * c + 1]);
        const bool bTexture = DDCreateSurfaceFromInfo(lpTexture, ClassCharaTextureInfos[2 * c]);
        if (!bTwin || !bTexture)
            Report("キャラテクスチャの作成に失敗！ Class = %d", static_cast<int>(c));
        if (bTexture)
            PaintClassTexture(lpTexture, &sdWork, cls);
        // The link is set even when a creation failed, since that is only reported and the loop
        // goes on.
        lpTwin->lpPartner = lpTexture;
        lpTwin->nMirrorWidth = CHARA_ROW_HEIGHT;
    }
    DDReleaseSurface(&sdWork);
}

void DeferClassCharaTextures()
{
    g_bClassTexturesDeferred = true;
}

// While the scene may not draw the textures the request stays pending; the build clears it, so it
// runs once.
bool BuildDeferredClassCharaTextures(bool bSceneMayDrawThem)
{
    if (!g_bClassTexturesDeferred || !bSceneMayDrawThem)
        return false;
    CreateClassCharaTextures();
    return true;
}

// The first texture's flag stands for all of them. The rebuild paints from the fixed sheets, so
// their pictures must be back before this call.
bool RestoreClassCharaTexturesIfLost()
{
    if (ClassCharaTextures.empty() || !DDIsSurfaceLost(&ClassCharaTextures[0]))
        return false;
    CreateClassCharaTextures();
    for (DD_SURFACE& sd : ClassCharaTextures)
        DDSetSurfaceLost(&sd, false);
    return true;
}

// Also cancels a pending deferred build.
void ReleaseClassCharaTextures()
{
    g_bClassTexturesDeferred = false;
    DDReleaseSurfaces(ClassCharaTextures);
    ClassCharaTextures.clear();
    ClassCharaTextureInfos.clear();
}

// The 16 pairs run on from the sheets (12 to 27) into the colour images (28 to 43): k = 8 links 29
// to 28.
void LinkCharaSurfacePairs()
{
    for (int k = 0; k < 2 * CHARA_SHEET_COUNT; ++k)
        FixedSurfaces[SD_CHARACTER1 + 2 * k + 1].lpPartner = &FixedSurfaces[SD_CHARACTER1 + 2 * k];
}

void ShiftCharaColor(DD_SURFACE* lpSD, int x, int y, int w, int h, int nHue, int nSaturation, int nValue)
{
    // The colour shift with full opacity leaves every alpha as it is.
    DDShiftHSV(lpSD, x, y, w, h, nHue, nSaturation, nValue, 255);
}
