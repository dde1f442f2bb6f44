// The world-map scene: the cursor walking the world map, roads and walls, stage entrances with their confirmation and the load of the stage file.
#pragma once

#include <cstdint>

#include "foundation/Cursor.h"
#include "game/core/ScrollBack.h"
#include "game/scenes/MenuScene.h"

class cWorldEvent;
class cWorldEventPage;

// Cursor facings on the world map.
enum WORLD_DIR
{
    WORLD_DIR_DOWN = 0,
    WORLD_DIR_UP = 1,
    WORLD_DIR_LEFT = 2,
    WORLD_DIR_RIGHT = 3,
};

// The cursor cell stands at view offset (9, 7): screen (288, 224).
constexpr int WORLD_VIEW_OFFSET_X = 9;
constexpr int WORLD_VIEW_OFFSET_Y = 7;
constexpr int WORLD_CELL = 32;

class cWorldMapScene : public cMenuScene
{
public:
    cWorldMapScene();
    ~cWorldMapScene() override;

    void Run() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;

    void StateMap();
    void StateLoadStage();

    static const cWorldEventPage* ActivePage(const cWorldEvent* lpEvent);
    static int IsStageCleared(const cWorldEventPage* lpPage);
    static int IsOpen(const cWorldEventPage* lpPage);
    void SetView(const CURSOR_ENTRY& entry);
    // Moves the cursor one cell; true when it stands on another cell than before.
    bool MoveCursor(CURSOR_CLASS& cursor, int nKeys);
    void RenderMap(DD_SURFACE* lpTarget);
    void DrawFrame();
    void DrawCursor();

    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    const cWorldEvent* m_pEvent = nullptr;
    const cWorldEventPage* m_pPage = nullptr;
    int32_t m_nDir = WORLD_DIR_DOWN;
    CURSOR_ENTRY m_SavedCursor;
    cBackView m_BackView;
    int32_t m_bStageLoaded = 0;

private:
    void FindEventAtCursor();
    void EnterStage();
    void GoBack();
    void DrawBackground(DD_SURFACE* lpTarget);
    void DrawChips(DD_SURFACE* lpTarget);
    void DrawEvents(DD_SURFACE* lpTarget);
    void DrawConfirmation();
};

// Index of a world-map cell in the chip layer: x clamped into the map, y
// clamped to the last row (a negative y gives x), rows by the stored shift.
int WorldCellIndex(int x, int y);
int WorldCellIndexOfEntry(const CURSOR_ENTRY& entry);
