// The option scene: music on or off, the sound-effect volume and the way back to the title; the options reach Option.dat when it fades out.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "game/core/DD.h"
#include "game/scenes/MenuScene.h"

// Option commands by their position in the system settings' option menu.
enum OPTION_COMMAND
{
    OPTION_BGM = 0,
    OPTION_SE_VOLUME = 1,
    OPTION_BACK = 2,
    OPTION_COMMAND_NUM = 3,
};

class cOptionScene : public cMenuScene
{
public:
    cOptionScene();
    ~cOptionScene() override;

    void Run() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;

    void StateOptions();

    void BuildOptionsSurface();
    void RenderOptions(DD_SURFACE* lpSurface);
    void DrawOptions();

    int32_t m_nRows = 1;
    int32_t m_anRowCmd[OPTION_COMMAND_NUM] = {};
    int32_t m_nCmd = 0;
    int32_t m_nOldValue = 0;
    int32_t* m_pValue = nullptr;
    int32_t m_nMin = 0;
    int32_t m_nMax = 0;
    int32_t m_bRedraw = 0;
    DD_SURFACE_VECTOR m_vecWork;
    DD_SURFACE_INFO_VECTOR m_vecWorkInfo;

private:
    void StepChoose();
    void StepEdit();
};

// Gives every sound effect the volume of the option's volume step.
void ApplySoundVolume();
// Applies the music switch to the music manager: off releases a manager
// that is set up, on sets up one that is not; either way the next music
// request plays even when it names the music that played last.
void ToggleTitleBgm();
