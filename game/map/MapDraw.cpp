// The map's picture in every frame: fill, background, chips, event graphics, cell overlay, units, pictures and text items; the land window and the action menu.
#include <algorithm>

#include "game/battle/SkillHelp.h"
#include "game/battle/UnitWindows.h"
#include "game/core/DD.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/System.h"

namespace {

constexpr uint32_t MAP_FILL_COLOR = 0xFF505050;
constexpr int MAP_CHIPS_PER_ROW = 8;
// The event sheet stacks 32 graphics down a column, and each column is 64 pixels wide because it
// holds both animation frames side by side, 32 pixels each.
constexpr int EVENT_GRAPHICS_PER_COLUMN = 32;
constexpr int EVENT_COLUMN_WIDTH = 64;
constexpr int SOUND_SWITCH = 5;
constexpr int BUTTON_HIDE_UNITS = 0x08;   // button 4, held
constexpr int BUTTON_LAND_WINDOW = 0x10;  // button 5
constexpr int BUTTON_SKILL_ICON = 0x20;   // button 6
constexpr int BUTTON_HP_GAUGE = 0x40;     // button 7
constexpr int LAND_WINDOW_X = 10000;
constexpr int LAND_WINDOW_Y = 440;
constexpr int ACTION_MENU_X = 208;
constexpr int ACTION_MENU_Y = 224;
constexpr int ACTION_MENU_WIDTH = 80;
constexpr int MENU_ROW = 16;
constexpr uint32_t ACTION_MENU_COLOR = 0xFFFAFAFA;

// Runs on across states and scenes: the event graphics' two frames.
int32_t g_nEventAnimCount = 0;

// Calls cell with a map cell and the pixel position of its top left corner. The view may hang over
// the map's edge, so cells off the stage are left out here and callbacks can index the stage
// without a check of their own.
template <class CELL>
void ForEachViewCell(const cMapScene& scene, CELL cell)
{
    for (int i = 0; i < MAP_VIEW_ROWS; ++i) {
        const int32_t y = scene.m_nViewY + i;
        if (y < 0 || y >= Stage.m_nHeight)
            continue;
        for (int j = 0; j < MAP_VIEW_COLUMNS; ++j) {
            const int32_t x = scene.m_nViewX + j;
            if (x >= 0 && x < Stage.m_nWidth)
                cell(x, y, j * MAP_CELL_SIZE, i * MAP_CELL_SIZE);
        }
    }
}

// Tests the view and the stage separately, since part of the view can lie off the map.
bool IsInView(const cMapScene& scene, int32_t x, int32_t y)
{
    return x >= scene.m_nViewX && x < scene.m_nViewX + MAP_VIEW_COLUMNS && y >= scene.m_nViewY &&
           y < scene.m_nViewY + MAP_VIEW_ROWS && x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight;
}

// Column of the event sheet: 0 for the first half second, 32 for the second.
int EventAnimColumn()
{
    // Scales the 60-frame cycle to the real frame rate: at 30 frames per second the factor is 0.5,
    // so the column changes after 15 calls and the cycle ends at 30.
    const double dFactor = SceneManager.m_nFrameRate / 60.0;
    // The count advances by call and not by time, so a second call in one frame would double the
    // animation's speed.
    ++g_nEventAnimCount;
    if (g_nEventAnimCount <= 30 * dFactor)
        return 0;
    if (g_nEventAnimCount >= 60 * dFactor)
        g_nEventAnimCount = 0;
    return MAP_CELL_SIZE;
}

void ToggleSwitch(int32_t& bSwitch)
{
    PlaySoundEffect(SOUND_SWITCH);
    bSwitch = bSwitch ? 0 : 1;
}

} // namespace

// Pages are tried in their stored order and the first whose condition holds wins, so a later page
// shows only while the earlier ones fail. Null means that the event has no graphic at present.
cEventPage* cMapScene::GetActivePage(cEvent* lpEvent)
{
    if (!lpEvent)
        return nullptr;
    for (cEventPage& page : lpEvent->m_vecPage)
        if (CheckPageCondition(&page, lpEvent))
            return &page;
    return nullptr;
}

// Paints from back to front, so the order of the steps decides what covers what: the cell overlay
// goes over events but under units, and pictures and text items come last.
void cMapScene::DrawMapFrame(int32_t nPictureArg, int bCellListOn,
                             const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpCells, int bTogglesOn)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDFillRect(lpBack, 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, MAP_FILL_COLOR);
    if (!IsIndexPastEnd(Stage.m_nBack, Database.m_vecBack.size()))
        m_BackSurface.Draw(lpBack, &FixedSurfaces[SD_BACK_STAGEMAP], Database.m_vecBack[static_cast<size_t>(Stage.m_nBack)]);

    // Each layer's queue is flushed before the next layer begins, which keeps the layers in order.
    DDBeginDrawQueue(0);
    ForEachViewCell(*this, [&](int32_t x, int32_t y, int sx, int sy) {
        // The chip number gives its place on a sheet of 8 per row: chip 19 is column 3, row 2, so
        // its source is x 96, y 64.
        const int32_t nChip = LandTable.At(GetCellLand(x, y)).m_nGraphic;
        DDBlt(lpBack, sx, sy, MAP_CELL_SIZE, MAP_CELL_SIZE, &FixedSurfaces[SD_MAPCHIP],
              (nChip % MAP_CHIPS_PER_ROW) * MAP_CELL_SIZE, (nChip / MAP_CHIPS_PER_ROW) * MAP_CELL_SIZE, 0);
    });
    DDFlushDrawQueue();

    // Taken once, outside the loop, so that the events share one animation frame and the count
    // advances once per picture.
    const int nColumn = EventAnimColumn();
    DDBeginDrawQueue(0);
    for (cEvent& event : Stage.m_vecEvent) {
        if (!IsInView(*this, event.m_nX, event.m_nY))
            continue;
        const cEventPage* lpPage = GetActivePage(&event);
        if (!lpPage)
            continue;
        // Graphic 37 lies in sheet column 1, row 5: its source x is 64 plus the frame's 0 or 32,
        // and its y is 160.
        const int32_t g = lpPage->m_nGraphic;
        DDBlt(lpBack, (event.m_nX - m_nViewX) * MAP_CELL_SIZE, (event.m_nY - m_nViewY) * MAP_CELL_SIZE, MAP_CELL_SIZE,
              MAP_CELL_SIZE, &FixedSurfaces[SD_EVENT], nColumn + (g / EVENT_GRAPHICS_PER_COLUMN) * EVENT_COLUMN_WIDTH,
              (g % EVENT_GRAPHICS_PER_COLUMN) * MAP_CELL_SIZE, 1);
    }
    DDFlushDrawQueue();

    if (bCellListOn && lpCells)
        DrawCellListOverlay(*lpCells);
    DrawUnitsLayer(bTogglesOn);
    UpdatePictures(lpBack, nPictureArg);
    DrawTextItems(lpBack, nPictureArg);
}

// Reads the buttons as well as drawing. While the hide button is held it returns first, so neither
// switch can be toggled then.
void cMapScene::DrawUnitsLayer(int bTogglesOn)
{
    const cInputDevice& keys = InputDevices().At(0);
    if (keys.m_wButton & BUTTON_HIDE_UNITS)
        return;
    cParty& party = CurrentParty();
    // The gauge switch works whatever bTogglesOn says; that argument governs the skill icon only.
    if (keys.m_wButton & BUTTON_HP_GAUGE)
        ToggleSwitch(party.m_bShowHpGauge);
    if (bTogglesOn) {
        if (System.m_nBattleMode == 1) {
            if (keys.m_wButton & BUTTON_SKILL_ICON)
                ToggleSwitch(party.m_bShowSkillIcon);
        } else if (System.m_nBattleMode == 0) {
            // In mode 0 the icon switch is forced off at each such draw, so a value left on
            // elsewhere does not last.
            party.m_bShowSkillIcon = 0;
        }
    }
    RebuildGreyFiguresIfLost();
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDBeginDrawQueue(1);
    ForEachViewCell(*this, [&](int32_t x, int32_t y, int sx, int sy) {
        const cChara* lpUnit = UnitOnMapAt(MapCellIndex(x, y));
        if (lpUnit)
            DrawMapChara(lpBack, *lpUnit, sx, sy, 0);
    });
    DDFlushDrawQueue();
}

void cMapScene::DrawMap()
{
    DrawMapFrame(0, 0, nullptr, 1);
}

void cMapScene::DrawMapFrom(int32_t nPictureArg)
{
    DrawMapFrame(nPictureArg, 0, nullptr, 1);
}

void cMapScene::DrawMapWithCells(int bCellListOn, const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpCells)
{
    DrawMapFrame(0, bCellListOn, lpCells, 1);
}

// The switch is handled before the drawing, so a press shows or hides the window in the same
// frame. The window describes the land under the current cursor, and the choice is kept in the
// party.
void cMapScene::DrawLandWindow(const cInputDevice& keys)
{
    cParty& party = CurrentParty();
    if (keys.m_wButton & BUTTON_LAND_WINDOW)
        ToggleSwitch(party.m_bShowText);
    if (party.m_bShowText)
        DrawLandInfo(DDGetBackBuffer(), LandTable.At(GetCellLandOfPos(*GameCursor().GetCurrent())), LAND_WINDOW_X,
                     LAND_WINDOW_Y, 1);
}

void cMapScene::DrawActionMenu()
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    const int nRows = static_cast<int>(m_vecActionMenu.size());
    // Four characters fill the 80-pixel window; a longer special command
    // widens it so that its name stays inside.
    int nWidth = ACTION_MENU_WIDTH;
    // One extra character of width makes room for the indent of the text: 4 characters need 16 * 5
    // = 80 pixels, 6 need 112.
    for (const cCmd& entry : m_vecActionMenu)
        nWidth = std::max(nWidth, MENU_ROW * (MeasureString(entry.m_szText) + 1));
    DDDrawWindow(lpBack, ACTION_MENU_X, ACTION_MENU_Y, nWidth, MENU_ROW * nRows, &FixedSurfaces[SD_WINDOW], 1,
                 ACTION_MENU_COLOR);
    for (int i = 0; i < nRows; ++i)
        Fonts[FONT_TEXT].Draw(lpBack, ACTION_MENU_X + MENU_ROW, ACTION_MENU_Y + MENU_ROW * i,
                              m_vecActionMenu[static_cast<size_t>(i)].m_szText.c_str());
}
