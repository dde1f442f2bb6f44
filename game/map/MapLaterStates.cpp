// PLACEHOLDER: the map scene's state handlers and event-action handlers that the turn cycle, the menus, the enemy AI and the event actions bring; each stays empty until it is built, and its builder moves it out of this file.
#include "game/map/MapScene.h"

// A state with no handler yet stays where it is: nothing is drawn or changed.

// States 32 and 33 are never entered.
void cMapScene::StateNone() {}
