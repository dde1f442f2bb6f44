// What the menu scenes share.
#include "game/scenes/MenuScene.h"

#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "model/System.h"

uint16_t cMenuScene::Keys()
{
    return InputDevices().At(0).m_wDir;
}

uint16_t cMenuScene::Buttons()
{
    return InputDevices().At(0).m_wButton;
}

void cMenuScene::CursorSound(int nAxes)
{
    const uint16_t wDir = Keys();
    PlayCursorSound(&wDir, nAxes, SE_CURSOR);
}

// The last step of a fade-out: black covers the finished scene's picture, and m_nNextType, set
// earlier by the scene, becomes the current type.
void cMenuScene::SwitchToRequested(int nOwnType)
{
    DDFillSurface(DDGetBackBuffer(), 0xFF000000);
    GameCursor().ResetMemory();
    SceneManager.m_nCurrentType = SceneManager.m_nNextType;
    SceneManager.m_nPrevType = nOwnType;
}

// Scaling by the frame time factor keeps a fade equally long at other frame rates: a factor of 2
// gives 12 degrees.
double SceneFadeStep()
{
    return SCENE_FADE_STEP * SceneManager.m_dFrameTimeFactor;
}

// The id is carried in the pointer's value and is no address, so the source may be compared but
// not dereferenced.
void RequestSceneBgm(int32_t nMusicId, int bKeep, int nSlot)
{
    SceneManager.RequestBgm(reinterpret_cast<const void*>(static_cast<intptr_t>(nMusicId)), bKeep, nSlot);
}

void DrawCursorCell(int x, int y, int sx)
{
    DDBlt(DDGetBackBuffer(), x, y, CURSOR_MARK_SIZE, CURSOR_MARK_SIZE, &FixedSurfaces[SD_ACCESSORY], sx, 0, 1);
}

void DrawCursorArrow(const CURSOR_ENTRY& entry)
{
    DrawCursorCell(entry.nDrawX, entry.nDrawY, CURSOR_ARROW_SX);
}

void DrawCursorMarker(const CURSOR_ENTRY& entry)
{
    DrawCursorCell(entry.nDrawX, entry.nDrawY, CURSOR_MARKER_SX);
}

void DrawCursorFrame(int x, int y, int sx)
{
    constexpr int FRAME_SIZE = 32;
    DDBlt(DDGetBackBuffer(), x, y, FRAME_SIZE, FRAME_SIZE, &FixedSurfaces[SD_ACCESSORY], sx, FRAME_SIZE, 1);
}

// The pointer belongs to the system's word list and goes stale when that list changes.
const char* SystemWord(int n)
{
    return n < 0 || static_cast<size_t>(n) >= System.m_vecWord.size() ? "" : System.m_vecWord[static_cast<size_t>(n)].c_str();
}
