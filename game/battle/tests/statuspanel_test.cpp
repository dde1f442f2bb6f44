// The status panel of a manual battle: its lines as the parameter descriptions shape them.
#include "game/battle/BattleScene.h"

#include "game/battle/tests/BattleFighter.h"
#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace statuspanel_test {

namespace {

// Descriptions "HP", "SP", "ATK", "DEF", "MAG", "RES", "SKL", "REA", "AGIL"
// (the longest, 4 characters, pads every shown name), only HP and attack
// shown, 3 digits each; the level "Lv" with 3 digits.
class StatusPanelTest : public PlayWorld
{
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        const char* aszName[CHARA_PARAM_NUM] = {"HP", "SP", "ATK", "DEF", "MAG", "RES", "SKL", "REA", "AGIL"};
        System.m_vecParamInfo.resize(CHARA_PARAM_NUM + 2);
        for (int i = 0; i < CHARA_PARAM_NUM; ++i) {
            cParamInfo& info = System.m_vecParamInfo.At(i);
            info.m_szName = aszName[i];
            info.m_bShow = i == PARAM_HP || i == PARAM_ATTACK;
            info.m_nDigits = 3;
        }
        cParamInfo& level = System.m_vecParamInfo.At(CHARA_PARAM_NUM);
        level.m_szName = "Lv";
        level.m_bShow = 1;
        level.m_nDigits = 3;
    }
};

// The level takes one digit less than its description gives; attack shows
// the battle's value and, in brackets, the unit's own value on the map.
TEST_F(StatusPanelTest, TheLevelIsOneDigitNarrowerAndTheMapValueStandsInBrackets)
{
    cFriend unit = MakeAlly(CLASS_FIGHTER, "Allen");
    unit.m_nLevel = 7;
    unit.m_Param[PARAM_ATTACK].m_nCurrent = 10;
    cBattleChara chara;
    ShapeFighter(chara, 0, CLASS_FIGHTER);
    chara.m_lpChara = &unit;
    chara.m_szName = "Allen";
    chara.m_Param[PARAM_HP].m_nCurrent = 25;
    chara.m_Param[PARAM_ATTACK].m_nValue = 15;
    chara.m_Param[PARAM_ATTACK].m_nCurrent = 12;
    EXPECT_EQ(StatusPanelText(chara), "Allen  Lv  7\n"
                                      "HP    25 /  30\n"
                                      "ATK   12  ( 10)\n");
}

}  // namespace

}  // namespace statuspanel_test
