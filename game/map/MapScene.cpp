// The map scene object: construction and destruction.
#include "game/map/MapScene.h"

cMapScene::cMapScene()
{
    m_vecGroupActive.assign(MAP_GROUP_COUNT, 0);
    m_vecGroupActive.At(0) = 1;
    m_vecGroupArea.assign(MAP_GROUP_COUNT, VECTOR_CLASS<int32_t>());
}

cMapScene::~cMapScene()
{
    if (lpMapScene == this)
        lpMapScene = nullptr;
}
