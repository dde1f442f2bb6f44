// Placeholder scene of the map until that scene is built (each fades in, shows its name and fades out to the next scene of the game's flow), and the scene factory table.
#pragma once

#include "game/core/Scene.h"

// Fade step in degrees per frame at 60 frames per second.
constexpr double PLACEHOLDER_FADE_STEP = 6.0;

class cPlaceholderScene : public cScene
{
public:
    // nType: the scene's own type; nNextType: where button 1 leads.
    cPlaceholderScene(int nType, int nNextType, int nButtonMask, const char* szName);

    void Run() override;
    void FadeIn() override;
    void FadeOut() override;

    // The one state between the fades: waits for button 1.
    void Wait();

    int32_t m_nType;
    int32_t m_nNextType;
    int32_t m_nButtonMask;
    const char* m_szName;

protected:
    void DrawName();
    // What the scene's fade-out does to the manager before the switch.
    virtual void OnLeave();
};

// Placeholder of the map: button 1 starts a battle, which keeps the map.
class cPlaceholderMapScene : public cPlaceholderScene
{
public:
    cPlaceholderMapScene();

protected:
    void OnLeave() override;
};

// Registers the scenes of the six types with the scene manager.
extern "C" void InstallGameScenes();
