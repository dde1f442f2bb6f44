// The world-map scene.
#include "game/scenes/WorldMapScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/MessageBox.h"
#include "game/battle/UnitParams.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/core/GameWindow.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/WorldMap.h"

namespace {

constexpr int VIEW_COLUMNS = 20;
constexpr int VIEW_ROWS = 15;
// The cursor stays in column 9, row 7 of the 20 x 15 cells on screen, and the map scrolls beneath
// it.
constexpr int CURSOR_SCREEN_X = WORLD_VIEW_OFFSET_X * WORLD_CELL;   // 288
constexpr int CURSOR_SCREEN_Y = WORLD_VIEW_OFFSET_Y * WORLD_CELL;   // 224
constexpr int CHIPS_PER_ROW = 8;
// Cursor animation: two images of 40 draws each.
constexpr int CURSOR_IMAGE_DRAWS = 40;
constexpr int CURSOR_CYCLE = 80;
constexpr int CURSOR_SHEET_Y_VERTICAL = 128;
constexpr int CURSOR_SHEET_Y_HORIZONTAL = 160;
constexpr int CONFIRM_Y = 272;
// One text line of 16 pixels below the window's top, because the stage name takes the first line
// and the two choices follow.
constexpr int CONFIRM_CURSOR_Y = 288;
constexpr int CONFIRM_CENTRE_X = 320;
constexpr int WORD_ENTER = 29;
constexpr int WORD_DONT_ENTER = 30;
constexpr int WORD_NO_LEADER = 31;

constexpr char STAGE_LOAD_ERROR[] = "ステージファイル %s が読み込めません！";

const int WorldMapSurfaces[] = {SD_WORLDMAPCHIP, SD_WORLDEVENT, SD_WORLDBACK, SD_WORLDMAP_WORK};

// Kept across scenes: the last view origin drawn into the work surface and the cursor's draw count.
int32_t g_nLastViewX = -1;
int32_t g_nLastViewY = -1;
int32_t g_nCursorCount = 0;

DD_SURFACE* WorkSurface()
{
    return &FixedSurfaces[SD_WORLDMAP_WORK];
}

int32_t KeepFlag(int nSlot)
{
    // A slot missing from the system's list counts as not kept.
    return IsIndexPastEnd(nSlot, System.m_BgmKeep.size()) ? 0 : System.m_BgmKeep[static_cast<size_t>(nSlot)];
}

// The cursor sheet's cell of a facing: down (0, 128), up (64, 128), left (64, 160), right (0, 160).
void CursorCell(int nDir, int& sx, int& sy)
{
    // Each facing has two animation images side by side, so the facings are two cells apart;
    // DrawCursor adds one cell for the second image.
    sx = (nDir == WORLD_DIR_UP || nDir == WORLD_DIR_LEFT) ? 2 * WORLD_CELL : 0;
    sy = (nDir == WORLD_DIR_LEFT || nDir == WORLD_DIR_RIGHT) ? CURSOR_SHEET_Y_HORIZONTAL : CURSOR_SHEET_Y_VERTICAL;
}

std::string ConfirmationText(const cWorldEventPage& page)
{
    // A text too long for the buffer is cut off, but still ends properly.
    char szText[1024];
    std::snprintf(szText, sizeof(szText), "%s\n %s\n %s", page.m_szStageName.c_str(), SystemWord(WORD_ENTER),
                  SystemWord(WORD_DONT_ENTER));
    return szText;
}

} // namespace

// Coordinates off the map are pulled to the nearest edge cell instead of failing, so callers that
// must skip such cells have to test them beforehand. A stored row is a power of two long: with a
// shift of 5, cell (3, 2) has index 3 + 64 = 67.
int WorldCellIndex(int x, int y)
{
    // The inner max keeps the upper bound from falling below 0 on a map without width, which clamp
    // does not allow.
    x = std::clamp(x, 0, std::max(0, WorldMap.m_nWidth - 1));
    if (y < 0)
        return x;
    y = std::min(y, WorldMap.m_nHeight - 1);
    return x + (y << WorldMap.m_nShift);
}

int WorldCellIndexOfEntry(const CURSOR_ENTRY& entry)
{
    return WorldCellIndex(entry.nCellX, entry.nCellY);
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

const cWorldEventPage* cWorldMapScene::ActivePage(const cWorldEvent* lpEvent)
{
    if (!lpEvent)
        return nullptr;
    const cParty& party = CurrentParty();
    for (const cWorldEventPage& page : lpEvent->m_vecPage) {
        // A needed stage below 1 means that no stage is needed.
        if (page.m_nNeedStage >= 1 && party.m_vecClearFlag.At(page.m_nNeedStage) == 0)
            continue;
        // Value number 0 means that the page has no value condition, so the stage test alone
        // decides.
        if (page.m_nGVal == 0)
            return &page;
        if (CompareByOperator(party.m_vecCommonVal.At(page.m_nGVal), page.m_nGValValue, page.m_nGValOp))
            return &page;
    }
    return nullptr;
}

int cWorldMapScene::IsStageCleared(const cWorldEventPage* lpPage)
{
    return lpPage && CurrentParty().m_vecClearFlag.At(lpPage->m_nStageNo) != 0 ? 1 : 0;
}

// An open entrance can be walked over and is entered by button; a closed one starts its stage
// question as soon as the cursor steps on it. Clearing the stage opens it for good, even if the
// page is not passable.
int cWorldMapScene::IsOpen(const cWorldEventPage* lpPage)
{
    return lpPage && (lpPage->m_bPassable || IsStageCleared(lpPage)) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The scene
// ---------------------------------------------------------------------------

cWorldMapScene::cWorldMapScene()
{
    // The order gives the numbers used for m_nState: 1 is walking the map, 2 the question before a
    // stage.
    SetStates({SceneState(&cWorldMapScene::StateMap), SceneState(&cWorldMapScene::StateLoadStage)});
}

cWorldMapScene::~cWorldMapScene()
{
    for (int n : WorldMapSurfaces)
        DDReleaseSurface(&FixedSurfaces[n]);
    // Loaded on its own by LoadBackSurface and not part of the list above, so it is released
    // separately.
    DDReleaseSurface(&FixedSurfaces[SD_BACK_WORLDMAP]);
}

void cWorldMapScene::Run()
{
    RunStates(SCENE_MASK_WORLDMAP);
}

void cWorldMapScene::Init()
{
    cParty& party = CurrentParty();
    // The tune comes from the party's own slots, which a new game fills from the system's, while
    // the keep flag is read from the system.
    RequestSceneBgm(party.m_vecBgm.At(BGM_SLOT_WORLDMAP), KeepFlag(BGM_SLOT_WORLDMAP), BGM_SLOT_WORLDMAP);
    // The map's picture name must be in the path table before the surfaces are reloaded below.
    // Without a name the table entry stays as it is.
    if (!WorldMap.m_szBackImage.empty())
        std::snprintf(ImagePathTable[SD_WORLDBACK].szName, sizeof(ImagePathTable[SD_WORLDBACK].szName), "%s",
                      WorldMap.m_szBackImage.c_str());
    if (!DDReloadSurfaces(FixedSurfaces, WorldMapSurfaces, static_cast<int>(std::size(WorldMapSurfaces))))
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
    if (!IsIndexPastEnd(WorldMap.m_nBack, Database.m_vecBack.size()))
        LoadBackSurface(SD_BACK_WORLDMAP, Database.m_vecBack[static_cast<size_t>(WorldMap.m_nBack)]);
    for (cFriend& unit : PartyRoster())
        ResetForWorldMap(unit);

    CURSOR_ENTRY* lpEntry = GameCursor().ResetMemory();
    lpEntry->nCellX = party.m_nWorldX;
    lpEntry->nCellY = party.m_nWorldY;
    lpEntry->nDrawX = CURSOR_SCREEN_X;
    lpEntry->nDrawY = CURSOR_SCREEN_Y;
    // The view has to be set before the map is rendered at the end of Init.
    SetView(*lpEntry);
    m_nDir = party.m_nWorldDir;
    FindEventAtCursor();
    // Gives GoBack and a blocked move a valid place to return to before the first step has been
    // made.
    m_SavedCursor = *lpEntry;
    // Rendered without comparing views: the last origin is kept across scenes and may match by
    // chance, although the surface has just been reloaded.
    RenderMap(WorkSurface());
    m_nSubState = 0;
}

// Sets the event and page that the other methods work with. It must run again after each change of
// the cursor's cell, or they go on using the page of the old cell.
void cWorldMapScene::FindEventAtCursor()
{
    const CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
    m_pEvent = WorldMap.FindEvent(entry.nCellX, entry.nCellY);
    m_pPage = ActivePage(m_pEvent);
}

void cWorldMapScene::SetView(const CURSOR_ENTRY& entry)
{
    // The view may start outside the map. Cell (4, 10) gives the origin (-5, 3), which leaves the
    // first five columns on screen without map cells.
    m_nViewX = entry.nCellX - WORLD_VIEW_OFFSET_X;
    m_nViewY = entry.nCellY - WORLD_VIEW_OFFSET_Y;
}

bool cWorldMapScene::MoveCursor(CURSOR_CLASS& cursor, int nKeys)
{
    CURSOR_ENTRY& entry = *cursor.GetCurrent();
    const CURSOR_ENTRY before = entry;
    cParty& party = CurrentParty();
    // The old place is saved only when a direction is pressed. While the cursor stands still, the
    // saved place remains the one before the last press, which GoBack needs to leave a closed
    // entrance.
    if (nKeys & (CURSOR_KEY_LEFT | CURSOR_KEY_RIGHT | CURSOR_KEY_UP | CURSOR_KEY_DOWN)) {
        party.m_nWorldPrevX = entry.nCellX;
        party.m_nWorldPrevY = entry.nCellY;
        m_SavedCursor = entry;
    }
    // One direction a frame: left, right, up, down.
    if (nKeys & CURSOR_KEY_LEFT) {
        entry.nCellX = std::max(0, entry.nCellX - 1);
        m_nDir = WORLD_DIR_LEFT;
    } else if (nKeys & CURSOR_KEY_RIGHT) {
        entry.nCellX = std::min(WorldMap.m_nWidth - 1, entry.nCellX + 1);
        m_nDir = WORLD_DIR_RIGHT;
    } else if (nKeys & CURSOR_KEY_UP) {
        entry.nCellY = std::max(0, entry.nCellY - 1);
        m_nDir = WORLD_DIR_UP;
    } else if (nKeys & CURSOR_KEY_DOWN) {
        entry.nCellY = std::min(WorldMap.m_nHeight - 1, entry.nCellY + 1);
        m_nDir = WORLD_DIR_DOWN;
    }
    // Looks at the cell just entered, because its page decides below whether the step counts.
    FindEventAtCursor();
    bool bBlocked;
    // An active page overrides the ground: only a wall page blocks, so an event of another type
    // makes an impassable chip passable. Without an active page the chip itself decides.
    if (m_pPage)
        bBlocked = m_pPage->m_nType == WORLD_EVENT_WALL;
    else
        bBlocked = WorldMap.m_vecWorldChip.At(WorldMap.m_vecChip.At(WorldCellIndexOfEntry(entry))).m_bNoMove != 0;
    if (bBlocked) {
        // The step is undone, but m_nDir keeps the new facing, so the cursor turns towards the
        // obstacle. The event and page still belong to the blocked cell; StateMap looks them up
        // again.
        entry = m_SavedCursor;
    } else {
        SetView(entry);
        party.m_nWorldDir = m_nDir;
        // Redrawing the whole map is needed only when the view has moved; otherwise the work
        // surface is still right.
        if (m_nViewX != g_nLastViewX || m_nViewY != g_nLastViewY)
            RenderMap(WorkSurface());
    }
    entry.nDrawX = CURSOR_SCREEN_X;
    entry.nDrawY = CURSOR_SCREEN_Y;
    // Compares the final cell, so a blocked step or a press against the map's edge does not count
    // as a move.
    return !CursorCellEquals(before, entry);
}

void cWorldMapScene::DrawBackground(DD_SURFACE* lpTarget)
{
    if (!IsIndexPastEnd(WorldMap.m_nBack, Database.m_vecBack.size()))
        m_BackView.Draw(lpTarget, &FixedSurfaces[SD_BACK_WORLDMAP], Database.m_vecBack[static_cast<size_t>(WorldMap.m_nBack)]);
    if (!WorldMap.m_bUseBackImage)
        return;
    // Image pixel (32 x view x, 32 x view y) lands at the origin; a negative
    // view shifts the image right or down.
    DD_SURFACE* lpImage = &FixedSurfaces[SD_WORLDBACK];
    // Of source and target start, only one can be above 0 per axis. View x 3 reads the picture
    // from x 96 and draws at 0; view x -5 reads from 0 and draws at 160.
    const int sx = std::max(0, m_nViewX * WORLD_CELL);
    const int sy = std::max(0, m_nViewY * WORLD_CELL);
    const int dx = std::max(0, -m_nViewX * WORLD_CELL);
    const int dy = std::max(0, -m_nViewY * WORLD_CELL);
    const int w = std::min(DD_SCREEN_WIDTH - dx, lpImage->nWidth - sx);
    const int h = std::min(DD_SCREEN_HEIGHT - dy, lpImage->nHeight - sy);
    // Either size drops to 0 or below when the view lies wholly past the picture, and then nothing
    // is copied.
    if (w > 0 && h > 0)
        DDBlt(lpTarget, dx, dy, w, h, lpImage, sx, sy, 0);
}

void cWorldMapScene::DrawChips(DD_SURFACE* lpTarget)
{
    DDBeginDrawQueue(0);
    for (int i = 0; i < VIEW_ROWS; ++i) {
        const int y = m_nViewY + i;
        // WorldCellIndex would turn a row off the map into an edge row and repeat its chips there,
        // so such rows are skipped first, as are such columns below.
        if (y < 0 || y >= WorldMap.m_nHeight)
            continue;
        for (int j = 0; j < VIEW_COLUMNS; ++j) {
            const int x = m_nViewX + j;
            if (x < 0 || x >= WorldMap.m_nWidth)
                continue;
            // Two lookups: the cell gives a chip number, and the chip gives its picture number.
            const int n = WorldMap.m_vecWorldChip.At(WorldMap.m_vecChip.At(WorldCellIndex(x, y))).m_nGraphic;
            // The sheet has 8 chips to a row: picture 19 lies in column 3, row 2, at pixel (96,
            // 64).
            DDBlt(lpTarget, WORLD_CELL * j, WORLD_CELL * i, WORLD_CELL, WORLD_CELL, &FixedSurfaces[SD_WORLDMAPCHIP],
                  (n % CHIPS_PER_ROW) * WORLD_CELL, (n / CHIPS_PER_ROW) * WORLD_CELL, 1);
        }
    }
    DDFlushDrawQueue();
}

void cWorldMapScene::DrawEvents(DD_SURFACE* lpTarget)
{
    DDBeginDrawQueue(0);
    for (const cWorldEvent& event : WorldMap.m_vecEvent) {
        const cWorldEventPage* lpPage = ActivePage(&event);
        if (!lpPage)
            continue;
        // Each event picture is a row of the sheet, with the uncleared look on the left and the
        // cleared one beside it.
        DDBlt(lpTarget, (event.m_nX - m_nViewX) * WORLD_CELL, (event.m_nY - m_nViewY) * WORLD_CELL, WORLD_CELL,
              WORLD_CELL, &FixedSurfaces[SD_WORLDEVENT], IsStageCleared(lpPage) ? WORLD_CELL : 0,
              lpPage->m_nGraphic * WORLD_CELL, 1);
    }
    DDFlushDrawQueue();
}

// Draws from back to front, so the chips cover the background and the events stand on the chips.
// It also records the view drawn, against which MoveCursor and GoBack compare to avoid needless
// redraws.
void cWorldMapScene::RenderMap(DD_SURFACE* lpTarget)
{
    DrawBackground(lpTarget);
    DrawChips(lpTarget);
    DrawEvents(lpTarget);
    DDSetSurfaceLost(lpTarget, false);
    g_nLastViewX = m_nViewX;
    g_nLastViewY = m_nViewY;
}

void cWorldMapScene::DrawFrame()
{
    DD_SURFACE* lpWork = WorkSurface();
    // A lost surface is drawn again even though the view has not changed.
    if (DDIsSurfaceLost(lpWork))
        RenderMap(lpWork);
    DDBlt(DDGetBackBuffer(), 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, lpWork, 0, 0, 0);
    // The cursor goes onto the back buffer, not into the work surface, so its animation never
    // forces the map to be redrawn.
    DrawCursor();
}

void cWorldMapScene::DrawCursor()
{
    ++g_nCursorCount;
    // Draws 1 to 40 show the first image and 41 to 80 the second. The count returns to 0 only
    // after the image has been picked, so both get the same time.
    const int nImage = g_nCursorCount <= CURSOR_IMAGE_DRAWS ? 0 : 1;
    if (g_nCursorCount >= CURSOR_CYCLE)
        g_nCursorCount = 0;
    int sx = 0;
    int sy = 0;
    CursorCell(m_nDir, sx, sy);
    DDBlt(DDGetBackBuffer(), CURSOR_SCREEN_X, CURSOR_SCREEN_Y, WORLD_CELL, WORLD_CELL, &FixedSurfaces[SD_ACCESSORY],
          sx + nImage * WORLD_CELL, sy, 1);
}

void cWorldMapScene::EnterStage()
{
    CURSOR_CLASS& cursor = GameCursor();
    cParty& party = CurrentParty();
    // Init starts from this cell when the player returns to the map.
    party.m_nWorldX = cursor.GetCurrent()->nCellX;
    party.m_nWorldY = cursor.GetCurrent()->nCellY;
    // The question gets a cursor entry of its own; GoBack pops it to return to the map's entry.
    cursor.PushMemory(0);
    m_nState = 2;
    // Substate 0 makes StateLoadStage load the stage file on its first frame.
    m_nSubState = 0;
}

void cWorldMapScene::StateMap()
{
    CURSOR_CLASS& cursor = GameCursor();
    const bool bMoved = MoveCursor(cursor, Keys());
    CursorSound(3);
    // Needed again after MoveCursor: a blocked step puts the cursor back but leaves the blocked
    // cell's page behind.
    FindEventAtCursor();
    if (m_pPage && m_pPage->m_nType == WORLD_EVENT_STAGE) {
        if (IsOpen(m_pPage)) {
            if (Buttons() & SCENE_BUTTON_1) {
                // A cleared stage that does not allow replay stays open to walk over, but the
                // button no longer enters it.
                if (!m_pPage->m_bReplay && IsStageCleared(m_pPage))
                    return;
                EnterStage();
                return;
            }
        } else if (bMoved) {
            // A closed entrance is entered by stepping onto it, never by
            // standing on it: the cursor may start there or come back there
            // after a cancel.
            EnterStage();
            return;
        }
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_MENU);
        cParty& party = CurrentParty();
        // The cell goes into the party before the scene is left, so the next Init puts the cursor
        // here again.
        party.m_nWorldX = cursor.GetCurrent()->nCellX;
        party.m_nWorldY = cursor.GetCurrent()->nCellY;
        m_nSubState = 0;
        m_nState = LastState();
        SceneManager.m_nNextType = SCENE_READY;
        return;
    }
    DrawFrame();
}

void cWorldMapScene::GoBack()
{
    CURSOR_CLASS& cursor = GameCursor();
    cursor.PopMemory(1);
    // An entrance entered by stepping on it puts the cursor back where it came from.
    if (!IsOpen(m_pPage)) {
        *cursor.GetCurrent() = m_SavedCursor;
        // The view must follow the cursor back; otherwise the map would still be shown around the
        // entrance.
        SetView(m_SavedCursor);
        if (m_nViewX != g_nLastViewX || m_nViewY != g_nLastViewY)
            RenderMap(WorkSurface());
    }
    m_nSubState = 0;
    m_nState = 1;
}

void cWorldMapScene::DrawConfirmation()
{
    const std::string strText = ConfirmationText(*m_pPage);
    // Moves left of the centre by 8 pixels per unit of the longest line: a length of 10 gives x
    // 240. StateLoadStage uses the same sum for the cursor, so both must change together.
    const int x = CONFIRM_CENTRE_X - 8 * MaxLineLength(strText.c_str());
    DrawFrame();
    Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), x, CONFIRM_Y, 0, 0, "%s", strText.c_str());
    DrawCursorArrow(*GameCursor().GetCurrent());
}

void cWorldMapScene::StateLoadStage()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        PlaySoundEffect(SE_DECIDE);
        // The stage is loaded before the question is answered. A failure is reported once here and
        // remembered, and the question still appears.
        m_bStageLoaded = Stage.LoadFile(m_pPage->m_szStageFile.c_str()) ? 1 : 0;
        if (!m_bStageLoaded)
            ErrorBox(STAGE_LOAD_ERROR, m_pPage->m_szStageFile.c_str());
        // Starts on the second choice, not to enter, so a second quick press does not start the
        // stage.
        cursor.GetCurrent()->nCellY = 1;
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        const std::string strText = ConfirmationText(*m_pPage);
        const int x = CONFIRM_CENTRE_X - 8 * MaxLineLength(strText.c_str());
        cursor.MoveGrid(Keys(), x, CONFIRM_CURSOR_Y, 0, 16, 1, 2);
        CursorSound(2);
        if (Buttons() & SCENE_BUTTON_1) {
            PlaySoundEffect(SE_DECIDE);
            // After a failed load either choice leads back to the map, since there is no stage to
            // enter.
            if (cursor.GetCurrent()->nCellY != 0 || !m_bStageLoaded) {
                GoBack();
            } else if (FindLeaderIndex() < 0) {
                PlaySoundEffect(SE_BUZZER);
                // Substate 2 shows the message about the missing leader until button 1 is pressed.
                m_nSubState = 2;
            } else {
                cParty& party = CurrentParty();
                party.m_nWorldDir = m_nDir;
                // A pointer into the world map's events, not a copy, so it holds only as long as
                // these pages stay in place.
                party.m_lpStagePage = m_pPage;
                party.m_nStageNo = m_pPage->m_nStageNo;
                m_nSubState = 0;
                m_nState = LastState();
                SceneManager.m_nNextType = SCENE_MAP;
            }
        } else if (Buttons() & SCENE_BUTTON_2) {
            PlaySoundEffect(SE_CANCEL);
            GoBack();
        } else {
            DrawConfirmation();
        }
        return;
    }
    // Only reached in substate 2, since substate 0 moves on to 1 and substate 1 returns above.
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        GoBack();
        return;
    }
    DrawFrame();
    Fonts[FONT_TEXT].DrawWindowText(DDGetBackBuffer(), FONT_CENTRE, FONT_CENTRE, 0, 0, SystemWord(WORD_NO_LEADER), 0);
}

void cWorldMapScene::FadeIn()
{
    DrawFrame();
    if (!DDFadeIn(SceneFadeStep()))
        return;
    cParty& party = CurrentParty();
    // Handled once after a return from a stage: the mark is cleared at once, so a later fade-in
    // does not move the cursor again.
    if (m_pPage && m_pPage->m_nType == WORLD_EVENT_STAGE && party.m_bBackFromStage) {
        party.m_bBackFromStage = 0;
        // An uncleared stage puts the cursor back on the cell it came from, so the entrance has to
        // be stepped onto again. After a win the cursor stays on the entrance.
        if (!IsStageCleared(m_pPage)) {
            CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
            entry.nCellX = party.m_nWorldPrevX;
            entry.nCellY = party.m_nWorldPrevY;
            m_SavedCursor = entry;
            SetView(entry);
            // The view was just changed by hand, and DrawFrame would otherwise keep copying the
            // map drawn for the old one.
            RenderMap(WorkSurface());
        }
    }
    m_nState = 1;
}

void cWorldMapScene::FadeOut()
{
    DrawFrame();
    if (!DDFadeOut(SceneFadeStep()))
        return;
    // Only done once the fade has ended; until then each frame draws the map again beneath it.
    m_nState = -1;
    SwitchToRequested(SCENE_WORLDMAP);
}
