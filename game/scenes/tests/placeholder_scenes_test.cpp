// The placeholder scenes: one per type, their table of states and what leaving the map does to the manager.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/PlaceholderScenes.h"

namespace {

// Builds one scene of each type through the installed factories and checks that it starts in state
// -1, with a state table running from fade-in to fade-out. A parameterised test then calls the map
// scene's leave hook directly, through a subclass that makes it callable, and compares the scene's
// state and two flags of the global SceneManager with a table row. The manager is shared, so each
// case sets its fields before the call and clears both flags after it.
TEST(PlaceholderScenes, EveryTypeHasAScene)
{
    InstallGameScenes();
    for (int nType = 0; nType < SCENE_TYPE_NUM; ++nType) {
        SCENE_FACTORY pfnFactory = GetSceneFactory(nType);
        // Must stop here on null, as the next line calls the pointer.
        ASSERT_NE(pfnFactory, nullptr) << nType;
        cScene* lpScene = pfnFactory();
        EXPECT_EQ(lpScene->m_nState, -1);
        // Also stops the test, since front() and back() need a filled vector; three entries leave
        // at least one state between the two fades.
        ASSERT_GE(lpScene->m_vecState.size(), 3u);
        EXPECT_EQ(lpScene->m_vecState.front(), &cScene::CallFadeIn);
        EXPECT_EQ(lpScene->m_vecState.back(), &cScene::CallFadeOut);
        // The map is still a placeholder.
        cPlaceholderScene* lpPlaceholder = dynamic_cast<cPlaceholderScene*>(lpScene);
        if (nType == SCENE_MAP) {
            ASSERT_NE(lpPlaceholder, nullptr) << nType;
            EXPECT_EQ(lpPlaceholder->m_nType, nType);
            EXPECT_NE(std::string(lpPlaceholder->m_szName).find("（仮）"), std::string::npos);
        } else {
            EXPECT_EQ(lpPlaceholder, nullptr) << nType;
        }
        delete lpScene;
    }
}

// Exposes what a fade-out does before the switch.
template <class T>
class Leaving : public T
{
public:
    using T::OnLeave;
};

struct LEAVE_CASE
{
    const char* szName;
    bool bBattle;       // the scene was entered from a battle
    int nNextType;
    int nStateAfter;
    int bKeepAfter;
    int bRecreateAfter;
};

class LeaveTest : public ::testing::TestWithParam<LEAVE_CASE>
{
};

TEST_P(LeaveTest, SetsTheFlagsTheNextSceneNeeds)
{
    const LEAVE_CASE& c = GetParam();
    SceneManager.m_bKeep = c.bBattle ? 1 : 0;
    SceneManager.m_bRecreate = 0;
    SceneManager.m_nNextType = c.nNextType;
    Leaving<cPlaceholderMapScene> map;
    // 2 differs from both -1 and 0, so a row expecting 2 shows that leaving did not touch the
    // state.
    map.m_nState = 2;
    map.OnLeave();
    EXPECT_EQ(map.m_nState, c.nStateAfter);
    EXPECT_EQ(SceneManager.m_bKeep, c.bKeepAfter);
    EXPECT_EQ(SceneManager.m_bRecreate, c.bRecreateAfter);
    SceneManager.m_bKeep = SceneManager.m_bRecreate = 0;
}

const LEAVE_CASE LeaveCases[] = {
    {"MapToTitle", false, SCENE_TITLE, -1, 0, 0},
    {"MapToWorldMap", false, SCENE_WORLDMAP, -1, 0, 0},
    {"MapToMap", false, SCENE_MAP, 2, 0, 1},
    {"MapToBattle", false, SCENE_BATTLE, 0, 1, 0},
    {"MapToPreparation", false, SCENE_READY, 2, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, LeaveTest, ::testing::ValuesIn(LeaveCases),
                         [](const ::testing::TestParamInfo<LEAVE_CASE>& info) { return std::string(info.param.szName); });

} // namespace
