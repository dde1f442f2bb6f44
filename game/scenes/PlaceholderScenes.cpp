// Placeholder scene of the map, and the scene factory table.
#include "game/scenes/PlaceholderScenes.h"

#include "game/battle/BattleScene.h"
#include "game/core/DD.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/WorldMapScene.h"

namespace {

constexpr int BUTTON_1 = 1;
// Below the frame-rate line.
constexpr int NAME_X = 16;
constexpr int NAME_Y = 64;

// Scales the step by the frame time factor so a fade's length does not hang on the frame rate: a
// factor of 2.0 turns the 6 degrees into 12 for that frame.
double FadeStep()
{
    return PLACEHOLDER_FADE_STEP * SceneManager.m_dFrameTimeFactor;
}

// Gives each scene class a plain function whose address fits the factory table. The object comes
// from new and nothing here deletes it, so it passes to whoever calls the factory.
template <class T>
cScene* MakeScene()
{
    return new T();
}

} // namespace

cPlaceholderScene::cPlaceholderScene(int nType, int nNextType, int nButtonMask, const char* szName)
    : m_nType(nType), m_nNextType(nNextType), m_nButtonMask(nButtonMask), m_szName(szName)
{
    // Wait is the single entry of the state list; FadeIn reaches it by setting state 1.
    SetStates({SceneState(&cPlaceholderScene::Wait)});
}

void cPlaceholderScene::Run()
{
    RunStates(m_nButtonMask);
}

void cPlaceholderScene::DrawName()
{
    DDFillSurface(DDGetBackBuffer(), 0xFF000000);
    Fonts[0].Draw(DDGetBackBuffer(), NAME_X, NAME_Y, m_szName);
}

void cPlaceholderScene::FadeIn()
{
    DrawName();
    if (DDFadeIn(FadeStep()))
        m_nState = 1;
}

void cPlaceholderScene::Wait()
{
    DrawName();
    if (InputDevices().At(0).m_wButton & BUTTON_1) {
        // Set before the state moves on, because FadeOut and OnLeave both read the next type.
        SceneManager.m_nNextType = m_nNextType;
        m_nState = LastState();
    }
}

void cPlaceholderScene::OnLeave()
{
    m_nState = -1;
}

// Runs once per frame and does nothing more until DDFadeOut reports the end. OnLeave comes before
// the manager's current type is replaced.
void cPlaceholderScene::FadeOut()
{
    if (!DDFadeOut(FadeStep()))
        return;
    OnLeave();
    SceneManager.m_nCurrentType = SceneManager.m_nNextType;
    SceneManager.m_nPrevType = m_nType;
}

cPlaceholderMapScene::cPlaceholderMapScene()
    : cPlaceholderScene(SCENE_MAP, SCENE_BATTLE, SCENE_MASK_MAP, "マップ（仮）")
{
}

// The map survives a battle and re-enters at its fade-in.
void cPlaceholderMapScene::OnLeave()
{
    switch (SceneManager.m_nNextType) {
    case SCENE_TITLE:
    case SCENE_WORLDMAP:
        m_nState = -1;
        break;
    case SCENE_MAP:
        SceneManager.m_bRecreate = 1;
        break;
    case SCENE_BATTLE:
        // The kept map goes back to state 0 instead of -1, so the same object can fade in again
        // after the battle.
        SceneManager.m_bKeep = 1;
        m_nState = 0;
        break;
    default:
        break;
    }
}

extern "C" void InstallGameScenes()
{
    // Only function addresses are registered; no scene is constructed here.
    SetSceneFactory(SCENE_TITLE, &MakeScene<cTitleScene>);
    SetSceneFactory(SCENE_READY, &MakeScene<cReadyScene>);
    SetSceneFactory(SCENE_WORLDMAP, &MakeScene<cWorldMapScene>);
    SetSceneFactory(SCENE_MAP, &MakeScene<cPlaceholderMapScene>);
    SetSceneFactory(SCENE_BATTLE, &MakeScene<cBattleScene>);
    InstallBattleCommands();
    SetSceneFactory(SCENE_OPTION, &MakeScene<cOptionScene>);
}
