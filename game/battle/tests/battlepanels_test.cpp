// The two status panels of an automatic battle, read back from the recording stand-in: sizes, places, lines and the forecasts they show.
#include "game/battle/BattlePanels.h"

#include "game/battle/BattleChara.h"
#include "game/battle/tests/BattleFighter.h"
#include "game/core/Font.h"
#include "game/ddstub/DDStub.h"
#include "game/playtest/PlayWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battlepanels_test {

namespace {

constexpr int FONT_TEXT = 2;
constexpr int FONT_TEXT_GREY = 3;
constexpr int TOP = 318;

// Automatic battle mode, every forecast item shown, labels "命中", "必殺",
// "威力", "回数"; HP named "HP" with 3 digits. Left: "アレン" (HP 25 of 30)
// whose main skill is sword skill 1, fixed: hit 81, critical 1, damage 11.
// Right: "ゴブリン" without a main skill. Equal agility, 25 ticks: the left
// from a full gauge acts on 0, 10, 20, the right on 11 and 21.
class BattlePanelsTest : public PlayWorld
{
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        System.m_nBattleMode = 1;
        System.m_bShowForecast = 1;
        System.m_vecForecastItem.assign(4, 1);
        System.m_vecWord.At(1) = "命中";
        System.m_vecWord.At(2) = "必殺";
        System.m_vecWord.At(3) = "威力";
        System.m_vecWord.At(4) = "回数";
        cParamInfo& hp = System.m_vecParamInfo.At(PARAM_HP);
        hp.m_szName = "HP";
        hp.m_bShow = 1;
        hp.m_nDigits = 3;
        System.m_dAttackFactor = 1.0;
        System.m_nDamageLimit = 999;
        System.m_nHealRate = 100;
        System.m_nTurnMode = 0;
        System.m_nBattleTime = 25;
        System.m_anAgiRate[0] = System.m_anAgiRate[1] = 100;
        System.m_nAgiBase = 0;
        System.m_bDefenderWaits = 0;
        cSkill& strike = SkillAt(LIST_SWORD, 1);
        strike.m_bNoParamEffect = 1;
        strike.m_nDamageRate = 100;
        strike.m_anSubEffectA[PARAM_HP] = 0;
        Shape(m_left, 0, "アレン");
        Shape(m_right, 1, "ゴブリン");
        m_left.m_Param[PARAM_HP].m_nCurrent = 25;
        Equip(m_left, LIST_SWORD, 1);
        m_left.m_nActionValue = 1000;
        ClearDrawn();
    }

    static void Shape(cBattleChara& chara, int nSide, const char* szName)
    {
        ShapeFighter(chara, nSide, CLASS_FIGHTER);
        chara.m_szName = szName;
    }

    static void Equip(cBattleChara& chara, int nList, int nSkill)
    {
        cAcqSkill& entry = chara.m_vecAcqSkill.At(nList).At(0);
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
        entry.m_bEquip = 1;
    }

    // Windows drawn (the window image stretched), as x, y, w, h.
    static std::vector<std::vector<int64_t>> Windows()
    {
        std::vector<std::vector<int64_t>> windows;
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpSrc == Fonts[FONT_TEXT].m_lpWindow)
                windows.push_back({call.vArgs.at(0), call.vArgs.at(1), call.vArgs.at(2), call.vArgs.at(3)});
        return windows;
    }

    cBattleChara m_left;
    cBattleChara m_right;
};

TEST_F(BattlePanelsTest, PanelsShowNameHpMarkerAndForecast)
{
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 1);

    // 192 wide, centred in each half; the right has no damage line.
    using Windows_t = std::vector<std::vector<int64_t>>;
    EXPECT_EQ(Windows(), (Windows_t{{64, TOP, 192, 16 * 8}, {384, TOP, 192, 16 * 7}}));

    EXPECT_EQ(TextAt(FONT_TEXT, 64, TOP, 12, 2), "アレン\nHP  25 /  30");
    EXPECT_EQ(TextAt(FONT_TEXT, 64 + 192 - 64, TOP + 32, 4), ">>>>");
    EXPECT_EQ(TextAt(FONT_TEXT, 80, TOP + 48, 10), SkillAt(LIST_SWORD, 1).m_szName);
    EXPECT_EQ(TextAt(FONT_TEXT, 64, TOP + 64, 12, 4), "命中  81%\n必殺   1%\n威力 -11\n回数 3");

    EXPECT_EQ(TextAt(FONT_TEXT, 384, TOP, 0, 2), "ゴブリン\nHP  30 /  30");
    EXPECT_EQ(TextAt(FONT_TEXT, 384, TOP + 32), "<<<<");
    EXPECT_EQ(TextAt(FONT_TEXT, 384, TOP + 64, 0, 3), "命中   0%\n必殺   0%\n回数 2");
}

// The first side is planned with the attacker's speed rate and the second
// with the defender's, by their places: a forecast sets no attacker flag.
// Attacker 300 %, defender 100 %, equal agility: the first gains 150 a tick
// (full on 0, then 7, 14, 21), the second 50 (1000 on tick 20).
TEST_F(BattlePanelsTest, EachSideOfTheForecastTakesTheSpeedRateOfItsPlace)
{
    System.m_anAgiRate[0] = 300;
    System.m_anAgiRate[1] = 100;
    m_left.m_bAttacker = 0;
    m_right.m_bAttacker = 0;
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 1);
    EXPECT_EQ(TextAt(FONT_TEXT, 64, TOP + 112, 12), "回数 4");
    EXPECT_EQ(TextAt(FONT_TEXT, 384, TOP + 96, 12), "回数 1");
}

TEST_F(BattlePanelsTest, HealingShowsPlusAndHiddenItemsTakeNoLine)
{
    // Heal skill 3 of the sword list on itself: magic 10 + effect 13.
    Equip(m_right, LIST_SWORD, 3);
    System.m_vecForecastItem.At(1) = 0;
    System.m_vecForecastItem.At(3) = 0;
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 0);
    using Windows_t = std::vector<std::vector<int64_t>>;
    EXPECT_EQ(Windows(), (Windows_t{{64, TOP, 192, 16 * 6}, {384, TOP, 192, 16 * 6}}));
    EXPECT_EQ(TextAt(FONT_TEXT, 384, TOP + 64, 0, 2), "命中  83%\n威力 +23");
    EXPECT_EQ(TextAt(FONT_TEXT, 64, TOP + 64, 12, 2), "命中  81%\n威力 -11");
}

TEST_F(BattlePanelsTest, WideHpLineWidensThePanelAndHiddenHpLeavesItEmpty)
{
    System.m_vecParamInfo.At(PARAM_HP).m_nDigits = 7;  // "HP      25 /      30": 20 bytes
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 0);
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows()[0][0], (320 - 320) / 2);
    EXPECT_EQ(Windows()[0][2], 320);
    EXPECT_EQ(Windows()[1][0], 320);

    ClearDrawn();
    System.m_vecParamInfo.At(PARAM_HP).m_bShow = 0;
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 0);
    EXPECT_EQ(TextAt(FONT_TEXT, 64, TOP + 16, 12), "");
    EXPECT_EQ(Windows()[0][2], 192);
}

TEST_F(BattlePanelsTest, SkillThatCannotBePaidIsGreyed)
{
    SkillAt(LIST_SWORD, 1).m_nSP = 5;
    m_left.m_Param[PARAM_SP].m_nCurrent = 4;
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 0);
    EXPECT_EQ(TextAt(FONT_TEXT, 80, TOP + 48, 10), "");
    EXPECT_EQ(TextAt(FONT_TEXT_GREY, 80, TOP + 48, 10), SkillAt(LIST_SWORD, 1).m_szName);
}

TEST_F(BattlePanelsTest, NothingWithoutBothCharasOrWithTheWindowOff)
{
    DrawBattlePanels(TOP, &m_left, nullptr, LAND_PLAIN, 0);
    DrawBattlePanels(TOP, nullptr, &m_right, LAND_PLAIN, 0);
    System.m_bShowForecast = 0;
    DrawBattlePanels(TOP, &m_left, &m_right, LAND_PLAIN, 0);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(TextLines(FONT_TEXT).empty());
}

}  // namespace

}  // namespace battlepanels_test
