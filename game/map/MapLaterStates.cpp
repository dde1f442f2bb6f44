// PLACEHOLDER: the map scene's state handlers and event-action handlers that the turn cycle, the menus, the enemy AI and the event actions bring; each stays empty until it is built, and its builder moves it out of this file.
#include "game/map/MapScene.h"

// A state with no handler yet stays where it is: nothing is drawn or changed.
void cMapScene::StateMapMenu() {}
void cMapScene::StatePlaceUnit() {}
void cMapScene::StateSwapPlaces() {}
void cMapScene::StateRemoveUnit() {}
void cMapScene::StateViewMap() {}
void cMapScene::StateRules() {}
void cMapScene::StateStartConfirm() {}
void cMapScene::StateGoBack() {}
void cMapScene::StatePlayerCursor() {}
void cMapScene::StateMoveUnit() {}
void cMapScene::StateAfterSpecial() {}
void cMapScene::StateUnitCommand() {}
void cMapScene::StateActionEnd() {}
void cMapScene::StateTurnMenu() {}
void cMapScene::StateSearchUnit() {}
void cMapScene::StateStockView() {}
void cMapScene::StateTurnEndConfirm() {}
void cMapScene::StateSubMenu() {}
void cMapScene::StateBeforeBattle() {}
void cMapScene::StateEnemyPhase() {}
void cMapScene::StateEnemyUnit() {}
void cMapScene::StateStageClear() {}

// The turn menu's rules entry shows the same rules window.
void cMapScene::StateRulesFromTurnMenu()
{
    StateRules();
}

// States 32 and 33 are never entered.
void cMapScene::StateNone() {}

