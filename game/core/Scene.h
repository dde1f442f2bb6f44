// The scene base class, the scene manager that switches the six scenes, and one frame of the game loop with its pacing statistics.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// Scene types; the numbers are stored in the manager and written by the scenes.
enum SCENE_TYPE
{
    SCENE_TITLE = 0,
    SCENE_READY = 1,     // battle preparation
    SCENE_WORLDMAP = 2,
    SCENE_MAP = 3,
    SCENE_BATTLE = 4,
    SCENE_OPTION = 5,
    SCENE_TYPE_NUM = 6,
};

// Music slots of request 1026.
enum BGM_SLOT
{
    BGM_SLOT_TITLE = 0,
    BGM_SLOT_WORLDMAP = 1,   // world map and battle preparation
    BGM_SLOT_MAP = 2,
    BGM_SLOT_BATTLE = 3,
    BGM_SLOT_OPTION = 4,
    BGM_SLOT_NUM = 5,
};

// Button masks the scenes latch each frame.
constexpr int SCENE_MASK_TITLE = 0x33;
constexpr int SCENE_MASK_WORLDMAP = 0x3F;
constexpr int SCENE_MASK_BATTLE = 0x3F;
constexpr int SCENE_MASK_READY = 0xFF;
constexpr int SCENE_MASK_MAP = 0xF7;
constexpr int SCENE_MASK_MAP_NARROW = 0xF3;
constexpr int SCENE_MASK_OPTION = 0x03;

// ---------------------------------------------------------------------------
// cScene: a state machine whose states are entries of its handler table.
// Entry 0 is the fade-in, the last entry the fade-out; state -1 means Init
// has still to run.
// ---------------------------------------------------------------------------
class cScene
{
public:
    typedef void (cScene::*STATE_HANDLER)();

    cScene() = default;
    virtual ~cScene() = default;
    cScene(const cScene&) = delete;
    cScene& operator=(const cScene&) = delete;

    virtual void Run() {}
    // May throw a text (const char* or std::string) for a fatal problem.
    virtual void Init() {}
    virtual void FadeIn() {}
    virtual void FadeOut() {}

    void CallFadeIn() { FadeIn(); }
    void CallFadeOut() { FadeOut(); }

    int32_t m_nState = -1;
    std::vector<STATE_HANDLER> m_vecState;

protected:
    // The form of every scene's Run: key repeat and button latch of input
    // device 0 with the scene's mask, Init on state -1 (a thrown text closes
    // the game and the scene goes on), then the handler of the state.
    void RunStates(int nButtonMask);
    // Fills the table: fade-in, the given states, fade-out.
    void SetStates(std::initializer_list<STATE_HANDLER> states);
    int LastState() const { return static_cast<int>(m_vecState.size()) - 1; }
};

// A state handler of a derived scene as a table entry.
template <class T>
cScene::STATE_HANDLER SceneState(void (T::*pfn)())
{
    return static_cast<cScene::STATE_HANDLER>(pfn);
}

// Builds the scene of one type; later scene code registers its own.
typedef cScene* (*SCENE_FACTORY)();
void SetSceneFactory(int nType, SCENE_FACTORY pfnFactory);
SCENE_FACTORY GetSceneFactory(int nType);

// ---------------------------------------------------------------------------
// Frame statistics of the frame-rate line
// ---------------------------------------------------------------------------
constexpr int FPS_RING_SIZE = 16;

struct FRAME_STATS
{
    DWORD dwFrameStart = 0;
    DWORD dwProcessTime = 0;
    // Frames of the last second
    int bSecondStarted = 0;
    DWORD dwSecondStart = 0;
    int nSecondCount = 0;
    int nLastFps = 0;
    // Ring of processing times
    DWORD adwRing[FPS_RING_SIZE] = {};
    int nRingPos = 0;
    int nAverage = 0;

    // Counts one frame: more than 999 ms after the window start the count is
    // published and the window restarts (that frame is not counted).
    void CountFrame(DWORD dwNow);
    // Stores a processing time; every 16th the average of the ring is taken.
    void AddProcessTime(DWORD dwTime);
};

// ---------------------------------------------------------------------------
// cSceneManager
// ---------------------------------------------------------------------------
class cSceneManager
{
public:
    cSceneManager() = default;
    ~cSceneManager();
    cSceneManager(const cSceneManager&) = delete;
    cSceneManager& operator=(const cSceneManager&) = delete;

    // One frame: input, switch, the current scene, the frame-rate line, present. Always 1.
    int Frame();
    // Makes type t current: deletes the others unless kept, creates t when absent.
    void Switch(int nType);
    void DeleteAll();
    // Sends request 1026 unless the same source asked with keep set last time.
    LRESULT RequestBgm(const void* lpSource, int bKeep, int nSlot);
    void Present();
    // Copies the derived frame-rate values of the screen settings.
    void TakeFrameValues();

    cScene* GetScene(int nType) const;
    // Forgets a failed creation (tests, and a new run).
    void ClearCreateFailure() { m_nFailedType = -1; }

    cScene* m_lpScene[SCENE_TYPE_NUM] = {};  // title, preparation, world map, map, battle, options
    int32_t m_nCurrentType = SCENE_TITLE;
    int32_t m_nNextType = SCENE_TITLE;
    int32_t m_nPrevType = SCENE_TITLE;
    int32_t m_nTitleCursor = 0;
    int32_t m_bKeep = 0;
    int32_t m_bRecreate = 0;
    double m_dFrameRateFactor = 1.0;
    double m_dFrameTimeFactor = 1.0;
    int32_t m_nFrameRate = 60;
    int32_t m_nFrameTimeTenths = 10;
    const void* m_lpLastBgmSource = nullptr;
    int32_t m_bLastBgmKeep = 0;
    FRAME_STATS m_Stats;

private:
    void DeleteScene(int nType);
    void CreateScene(int nType);
    void DrawFpsLine();
    // A type whose creation failed is not tried again: the window is closing.
    int32_t m_nFailedType = -1;
};

extern cSceneManager SceneManager;
// The map scene while it exists; the event code reaches the map through it.
extern cScene* lpMapScene;

// Clock of the frame statistics (timeGetTime when null); tests set their own.
void SetSceneClock(DWORD (*pfnClock)());
DWORD SceneClock();
