// The scene factory table of the game program.
#include "game/scenes/SceneTable.h"

#include "game/battle/BattleScene.h"
#include "game/map/MapScene.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/WorldMapScene.h"

namespace {

// Ties scene types to functions that each build a new scene object on the heap for the caller to
// own, so the scene manager can create scenes without knowing their classes.
template <class T>
cScene* MakeScene()
{
    return new T();
}

}  // namespace

extern "C" void InstallGameScenes()
{
    // Only function addresses are handed over, so no scene is built here.
    SetSceneFactory(SCENE_TITLE, &MakeScene<cTitleScene>);
    SetSceneFactory(SCENE_READY, &MakeScene<cReadyScene>);
    SetSceneFactory(SCENE_WORLDMAP, &MakeScene<cWorldMapScene>);
    SetSceneFactory(SCENE_MAP, &MakeScene<cMapScene>);
    SetSceneFactory(SCENE_BATTLE, &MakeScene<cBattleScene>);
    InstallBattleCommands();
    SetSceneFactory(SCENE_OPTION, &MakeScene<cOptionScene>);
}
