// PLACEHOLDER: the map scene's state handlers and event-action handlers that the turn cycle, the menus, the enemy AI and the event actions bring; each stays empty until it is built, and its builder moves it out of this file.
#include "game/map/MapScene.h"

// A state with no handler yet stays where it is: nothing is drawn or changed.

// PLACEHOLDER: an enemy unit ends its action at once, without moving or
// acting, until the enemies' movement rules are built.
void cMapScene::StateEnemyUnit()
{
    if (RunAfterActionEvents(m_pActingEnemy))
        return;
    m_nState = 29;
    m_nSubState = 0;
}

// States 32 and 33 are never entered.
void cMapScene::StateNone() {}
