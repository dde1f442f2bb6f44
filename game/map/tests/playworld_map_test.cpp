// The play-test project as the map rules read it: terrain of the stage's cells and units with classes, slots and senses.
#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

namespace playworld_map_test {

namespace {

class PlayWorldMap : public PlayWorld {};

TEST_F(PlayWorldMap, StageCellsHoldPlainSlowAndImpassableTerrain)
{
    ASSERT_EQ(Stage.m_nWidth, 8);
    ASSERT_EQ(Stage.m_nHeight, 6);
    EXPECT_EQ(Stage.Chip(0, 0), LAND_PLAIN);
    EXPECT_EQ(LandTable.At(Stage.Chip(3, 2)).m_nMoveCost, 2);
    EXPECT_EQ(LandTable.At(Stage.Chip(4, 2)).m_bNoMove, 1);
    EXPECT_EQ(LandTable.At(Stage.Chip(5, 3)).m_nMoveCost, 3);
}

TEST_F(PlayWorldMap, UnitsHaveClassesSlotsAndSenses)
{
    ASSERT_EQ(FriendTable.size(), 2u);
    ASSERT_EQ(EnemyTable.size(), 2u);
    EXPECT_EQ(ClassTable.At(EnemyTable.At(1).m_nClass).m_bFly, 1);
    for (const cChara* lpUnit : {static_cast<const cChara*>(&FriendTable.At(0)), static_cast<const cChara*>(&EnemyTable.At(0))}) {
        EXPECT_EQ(lpUnit->m_vecAcqSkill.size(), SkillListTable.size());
        EXPECT_EQ(lpUnit->m_vecSense.At(LIST_MAGIC).size(), ListAt(LIST_MAGIC).m_vecCateg.size());
        EXPECT_EQ(lpUnit->m_Param[PARAM_HP].m_nCurrent, lpUnit->m_Param[PARAM_HP].m_nValue);
    }
    EXPECT_EQ(EnemyTable.At(0).m_vecReserve.At(LIST_SWORD).size(), 0u);  // enemies keep no reserve
    for (int k = 0; k <= 9; ++k)
        EXPECT_EQ(SkillAt(LIST_SWORD, SkillOfKind(k)).m_nKind, k);
}

}  // namespace

}  // namespace playworld_map_test
