// The scene factory table: one scene of its own kind per type, each a state machine between its fades.
#include <gtest/gtest.h>

#include <typeinfo>

#include "game/battle/BattleScene.h"
#include "game/map/MapScene.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/WorldMapScene.h"

namespace scene_table_test {

namespace {

TEST(SceneTable, EveryTypeBuildsItsOwnSceneStartingBeforeInit)
{
    InstallGameScenes();
    // Indexed by scene type number, so the order here must follow the type constants. A type added
    // without an entry leaves a null pointer at the end, which the comparison below would
    // dereference.
    const std::type_info* kinds[SCENE_TYPE_NUM] = {&typeid(cTitleScene),    &typeid(cReadyScene),
                                                   &typeid(cWorldMapScene), &typeid(cMapScene),
                                                   &typeid(cBattleScene),   &typeid(cOptionScene)};
    for (int nType = 0; nType < SCENE_TYPE_NUM; ++nType) {
        SCENE_FACTORY pfnFactory = GetSceneFactory(nType);
        ASSERT_NE(pfnFactory, nullptr) << nType;
        cScene* lpScene = pfnFactory();
        // Compares the dynamic type exactly: a factory returning a class derived from the expected
        // one fails too.
        EXPECT_EQ(typeid(*lpScene), *kinds[nType]) << nType;
        EXPECT_EQ(lpScene->m_nState, -1);
        // Stops before front() and back() can touch an empty list; three entries leave at least
        // one state between the two fades.
        ASSERT_GE(lpScene->m_vecState.size(), 3u);
        EXPECT_EQ(lpScene->m_vecState.front(), &cScene::CallFadeIn);
        EXPECT_EQ(lpScene->m_vecState.back(), &cScene::CallFadeOut);
        delete lpScene;
    }
}

}  // namespace

}  // namespace scene_table_test
