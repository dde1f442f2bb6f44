// The battle scene as a scene: set-up from the hand-over record, the results of a battle (regeneration, experience, reward, levels, training wins), the state flow of commands and chosen actions, numbers, parameter texts, motions and the way out.
#include "game/battle/BattleScene.h"

#include "game/battle/BattleSetup.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/CharaTexture.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/core/Input.h"
#include "game/core/GameWindow.h"
#include "game/ddstub/DDStub.h"
#include "game/ddstub/FontStub.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "model/Class.h"
#include "model/UnitRules.h"
#include "test_support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace battleflow_test {

namespace {

constexpr uint16_t BUTTON_DECIDE = 0x01;
constexpr uint16_t BUTTON_LIST = 0x04;

// Ally "アレン" (fighter, level 1 of cap 20) against the enemy "ゴブリン"
// (fighter) on plain land, the ally attacking. Experience: fixed 40 for the
// enemy, finishing blow x2, class rate 100 %, range 0..999. The stage gives
// 50 % experience and 200 % reward; the enemy is worth 30 of party value 0.
// Words 26, 27, 52 to 54 and the nine parameter names are set here.
class BattleFlowTest : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        m_savedSetup = BattleSetup;
        DDStubAddImage("image\\Time.*", 640, 32);
        DDStubAddImage("image\\Number.*", 160, 128);
        DDStubAddImage("image\\Back_Battle.*", 64, 64);
        System.m_vecWord.At(26) = "勝目！";
        System.m_vecWord.At(27) = "の勝利！";
        System.m_vecWord.At(52) = "を倒した！";
        System.m_vecWord.At(53) = "は倒れた…";
        System.m_vecWord.At(54) = "新しいスキルを覚えた！";
        const char* aszNames[11] = {"HP", "SP", "攻撃", "防御", "魔力", "抵抗", "技", "反応", "敏捷", "LV", "EX"};
        for (int i = 0; i < 11; ++i) {
            System.m_vecParamInfo.At(i).m_szName = aszNames[i];
            System.m_vecParamInfo.At(i).m_bShow = 1;
        }
        System.m_nExpBase = 10;
        System.m_dExpFinishRate = 2.0;
        System.m_nExpMin = 0;
        System.m_nExpMax = 999;
        System.m_nBattleMode = 0;
        for (cClass& cls : ClassTable)
            cls.m_nExpRate = 100;
        Stage.m_nExpRate = 50;
        Stage.m_nExpRateCleared = 50;
        Stage.m_nMoneyRate = 200;
        Stage.m_nMoneyRateCleared = 200;
        Database.m_vecPtVal[VAL_MONEY].m_szName = "お金";

        m_ally = MakeAlly(CLASS_FIGHTER, "アレン");
        m_ally.m_nLevel = 1;
        m_ally.m_nLvCap = 20;
        m_enemy = MakeEnemy(CLASS_FIGHTER, "ゴブリン");
        m_enemy.m_nNo = 0;
        m_enemy.m_bFixedExp = 1;
        m_enemy.m_nFixedExp = 40;
        m_enemy.m_nMoneyVal = VAL_MONEY;
        m_enemy.m_nMoney = 30;
        CurrentParty().m_vecEnemyMet.assign(EnemyTable.size(), 0);

        BattleSetup = cBattleSetup();
        BattleSetup.m_lpUnitA = &m_ally;
        BattleSetup.m_lpEnemyB = &m_enemy;
        BattleSetup.m_nLand = LAND_PLAIN;
        BattleSetup.m_bAttackerIsA = 1;
    }

    void TearDown() override
    {
        BattleSetup = m_savedSetup;
        GameUnitWorld::TearDown();
    }

    // The scene after Init (the first frame of its Run).
    void Start()
    {
        m_scene.Init();
        m_scene.m_nState = BATTLE_STATE_STEP;
    }

    // One frame with these buttons newly pressed.
    void Frame(uint16_t wButtons = 0, uint16_t wDir = 0)
    {
        cInputDevice& input = InputDevices().At(0);
        input.m_wButton = wButtons;
        input.m_wDir = wDir;
        (m_scene.*m_scene.m_vecState[static_cast<size_t>(m_scene.m_nState)])();
        input.m_wButton = 0;
        input.m_wDir = 0;
    }

    // The scene enters a state as the state before would leave it.
    void Enter(int nState, cBattleChara* lpActor)
    {
        m_scene.m_nState = nState;
        m_scene.m_nSubState = 0;
        m_scene.m_lpActor = lpActor;
        m_scene.m_lpOpponent = lpActor == &A() ? &B() : &A();
        m_scene.m_bActA = lpActor == &A() ? 1 : 0;
    }

    std::vector<std::string> Results()
    {
        m_scene.BuildResults(&m_scene.m_ResultMsgs);
        return std::vector<std::string>(m_scene.m_ResultMsgs.m_vecText.begin(), m_scene.m_ResultMsgs.m_vecText.end());
    }

    cBattleChara& A() { return m_scene.m_CharaA; }
    cBattleChara& B() { return m_scene.m_CharaB; }

    cFriend m_ally;
    cEnemy m_enemy;
    cBattleSetup m_savedSetup;
    cBattleScene m_scene;
};

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

TEST_F(BattleFlowTest, InitBuildsBothCharasAttackerFirstOnTheLand)
{
    System.m_anInitAction[0] = 700;
    System.m_anInitAction[1] = 300;
    BattleSetup.m_bAttackerIsA = 0;
    Start();
    EXPECT_EQ(A().m_szName, "アレン");
    EXPECT_EQ(B().m_szName, "ゴブリン");
    EXPECT_EQ(A().m_nSide, 0);
    EXPECT_EQ(B().m_nSide, 1);
    EXPECT_EQ(m_scene.m_lpAttacker, &B());
    EXPECT_EQ(B().m_bAttacker, 1);
    EXPECT_EQ(A().m_bAttacker, 0);
    EXPECT_EQ(B().m_nActionValue, 700);
    EXPECT_EQ(A().m_nActionValue, 300);
    EXPECT_EQ(m_scene.m_nTick, 0);
    EXPECT_GT(m_scene.m_nTotalTicks, 0);
    // Both turns began once.
    EXPECT_EQ(A().m_nTurn, 1);
    EXPECT_EQ(B().m_nTurn, 1);
}

TEST_F(BattleFlowTest, AutomaticModeWithoutForecastMovesTheFiguresDown)
{
    for (int bAuto : {0, 1}) {
        System.m_nBattleMode = bAuto;
        System.m_bShowForecast = 0;
        cBattleScene scene;
        scene.Init();
        const int nShift = bAuto ? 50 : 0;
        EXPECT_EQ(scene.m_ptFigureA.y, 192 + nShift);
        EXPECT_EQ(scene.m_ptFigureB.y, 192 + nShift);
        EXPECT_EQ(scene.m_ptLandInfo.y, 296 + nShift);
        EXPECT_EQ(scene.m_ptFigureB.x, 480);
    }
}

// The land's window stands above the status panels (top at y 318) in both
// modes: it shows the land's description alone, one line from y 296.
TEST_F(BattleFlowTest, TheLandWindowLeavesTheStatusPanelsFree)
{
    constexpr int PANEL_TOP = 318;
    BattleSetup.m_nLand = LAND_FOREST;
    System.m_bShowForecast = 1;
    for (int bAuto : {0, 1}) {
        SCOPED_TRACE(bAuto ? "automatic" : "manual");
        System.m_nBattleMode = bAuto;
        cBattleScene scene;
        scene.Init();
        DDStubClearCalls();
        FontStubClear();
        scene.DrawFrame();
        const std::vector<std::string> lines = PlayWorld::TextLines(FONT_TEXT);
        const std::string strLine = ",296:" + LandTable.At(LAND_FOREST).m_szText;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& str) { return str.ends_with(strLine); }),
                  1)
            << testing::PrintToString(lines);
        const int nLine = Fonts[FONT_TEXT].m_nPitchY;
        for (const FONT_STUB_GLYPH& g : FontStubGlyphs()) {
            if (g.y < PANEL_TOP) {
                EXPECT_LE(g.y + nLine, PANEL_TOP) << g.strChar << " at " << g.x << "," << g.y;
            }
        }
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch")) {
            if (call.lpSrc == &FixedSurfaces[SD_WINDOW] && call.vArgs[1] < PANEL_TOP) {
                EXPECT_LE(call.vArgs[1] + call.vArgs[3], PANEL_TOP) << call.Describe();
            }
        }
    }
}

// Each fighter is one whole 48-pixel cell of its class's picture, the
// cells side by side in one row.
TEST_F(BattleFlowTest, EachFighterIsOneWholeCellOfItsPicture)
{
    cBattleScene scene;
    scene.Init();
    DDStubClearCalls();
    scene.DrawFrame();
    int nFigures = 0;
    for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch")) {
        const bool bFigure = std::any_of(ClassCharaTextures.begin(), ClassCharaTextures.end(),
                                         [&](const auto& texture) { return call.lpSrc == &texture; });
        if (!bFigure)
            continue;
        ++nFigures;
        EXPECT_EQ(call.vArgs[4] % 48, 0) << call.Describe();
        EXPECT_EQ(std::vector<int64_t>(call.vArgs.begin() + 5, call.vArgs.begin() + 8),
                  (std::vector<int64_t>{0, 48, 48}))
            << call.Describe();
    }
    EXPECT_EQ(nFigures, 2);
}

TEST_F(BattleFlowTest, MissingBattlePicturesCloseTheGame)
{
    DDStubForgetImages();
    BoxRecorder boxes;
    m_scene.Init();
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), "ビットマップの読み込みに失敗！");
}

TEST_F(BattleFlowTest, TestCommandsRecoverOrWoundTheFirstFighter)
{
    const TEST_COMMAND_HOOKS saved = TestCommandHooks();
    InstallBattleCommands();
    Start();
    A().m_Param[PARAM_HP].m_nCurrent = 3;
    A().m_Param[PARAM_SP].m_nCurrent = 0;
    B().m_Param[PARAM_HP].m_nCurrent = 5;
    TestCommandHooks().pfnBattleRecover();
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, A().m_Param[PARAM_HP].m_nValue);
    EXPECT_EQ(A().m_Param[PARAM_SP].m_nCurrent, A().m_Param[PARAM_SP].m_nValue);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 5);
    TestCommandHooks().pfnBattleHpOne();
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, 1);
    EXPECT_EQ(B().m_Param[PARAM_HP].m_nCurrent, 5);
    TestCommandHooks() = saved;
}

// ---------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------

struct RESULT_CASE
{
    const char* szName;
    int nAllyDefeated;
    int nEnemyDefeated;
    int nAllyLevel;            // cap 20
    std::vector<std::string> vTexts;
    int nExpAfter;
    int nMoneyAfter;
    int nEnemyMet;
};

class BattleResultsTest : public BattleFlowTest, public ::testing::WithParamInterface<RESULT_CASE>
{
};

TEST_P(BattleResultsTest, TextsExperienceRewardAndRegister)
{
    const RESULT_CASE& c = GetParam();
    m_ally.m_nLevel = c.nAllyLevel;
    m_ally.m_nExp = 0;
    Start();
    A().m_nDefeated = c.nAllyDefeated;
    B().m_nDefeated = c.nEnemyDefeated;
    EXPECT_EQ(Results(), c.vTexts);
    EXPECT_EQ(m_scene.m_ResultMsgs.m_nCurrent, 0);
    EXPECT_EQ(m_ally.m_nExp, c.nExpAfter);
    EXPECT_EQ(CurrentParty().GetMoney(), c.nMoneyAfter);
    EXPECT_EQ(CurrentParty().m_vecEnemyMet.At(0), c.nEnemyMet);
}

// Fixed 40; x2 for the finishing blow; stage 50 %. Reward 30 x 200 %.
const RESULT_CASE ResultCases[] = {
    {"TimeRunsOut", 0, 0, 1, {"EX + 20"}, 20, 0, 0},
    {"EnemyDefeated", 0, 2, 1, {"ゴブリンを倒した！", "EX + 40\nお金 + 60"}, 40, 60, 1},
    {"AtTheLevelCap", 0, 2, 20, {"ゴブリンを倒した！", "\nお金 + 60"}, 0, 60, 1},
    {"AllyFell", 2, 0, 1, {"アレンは倒れた…"}, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BattleResultsTest, ::testing::ValuesIn(ResultCases),
                         [](const ::testing::TestParamInfo<RESULT_CASE>& info) { return std::string(info.param.szName); });

struct REGEN_CASE
{
    const char* szName;
    int nHp, nSp;              // before, of 30 and 20
    int nLandHp;               // the land's HP modifier, percent
    int bAuto;                 // the equipped mark adds sub-effect B
    int nDefeated;
    int nHpAfter, nSpAfter;
};

class RegenerationTest : public BattleFlowTest, public ::testing::WithParamInterface<REGEN_CASE>
{
};

// The held weapon regenerates 5 HP and 50 % SP (10 of 20); in automatic mode
// its equipped mark adds sub-effect B: 1 HP, 2 SP. The land's modifiers are
// percentages: 10 % of 30 HP is 3.
TEST_P(RegenerationTest, EquipmentMainMarkAndLand)
{
    const REGEN_CASE& c = GetParam();
    System.m_nBattleMode = c.bAuto;
    const int nWeapon = SkillOfKind(SKILL_KIND_PHYSICAL_WEAPON);
    cSkill& weapon = SkillAt(LIST_SWORD, nWeapon);
    weapon.m_anSubEffectA[PARAM_HP] = 5;
    weapon.m_anSubEffectA[PARAM_SP] = 50;
    weapon.m_bSubAPercent = 0;
    weapon.m_anSubEffectB[PARAM_HP] = 1;
    weapon.m_anSubEffectB[PARAM_SP] = 2;
    weapon.m_bSubBPercent = 0;
    cLand& land = LandTable.At(LAND_FOREST);
    land.m_bPercent = 1;
    land.m_anParam[PARAM_HP] = c.nLandHp;
    land.m_anParam[PARAM_SP] = 0;
    cBattleChara chara;
    chara.m_nClass = CLASS_FIGHTER;
    chara.m_Param[PARAM_HP].m_nValue = 30;
    chara.m_Param[PARAM_HP].m_nCurrent = c.nHp;
    chara.m_Param[PARAM_SP].m_nValue = 20;
    chara.m_Param[PARAM_SP].m_nCurrent = c.nSp;
    chara.m_nDefeated = c.nDefeated;
    chara.m_vecAcqSkill.assign(SkillListTable.size(), VECTOR_CLASS<cAcqSkill>(1));
    cAcqSkill& entry = chara.m_vecAcqSkill[LIST_SWORD][0];
    entry.m_nSkillList = LIST_SWORD;
    entry.m_nSkill = nWeapon;
    entry.m_bEquip = 1;
    // SP 50 would be a percent of 20 only with the weapon's percent flag.
    weapon.m_bSubAPercent = 1;
    weapon.m_anSubEffectA[PARAM_HP] = 0;
    chara.m_vecAcqSkill[LIST_MAGIC][0].m_nSkillList = LIST_MAGIC;
    chara.m_vecAcqSkill[LIST_MAGIC][0].m_nSkill = SkillOfKind(SKILL_KIND_ARMOUR);
    SkillAt(LIST_MAGIC, SkillOfKind(SKILL_KIND_ARMOUR)).m_anSubEffectA[PARAM_HP] = 5;
    SkillAt(LIST_MAGIC, SkillOfKind(SKILL_KIND_ARMOUR)).m_bSubAPercent = 0;
    RegenerateAfterBattle(chara, LAND_FOREST);
    EXPECT_EQ(chara.m_Param[PARAM_HP].m_nCurrent, c.nHpAfter);
    EXPECT_EQ(chara.m_Param[PARAM_SP].m_nCurrent, c.nSpAfter);
}

const REGEN_CASE RegenCases[] = {
    {"EquipmentAndLand", 10, 0, 10, 0, 0, 18, 10},
    {"MainMarkInAutomaticMode", 10, 0, 10, 1, 0, 19, 12},
    {"HeldAtTheMaximum", 28, 15, 10, 0, 0, 30, 20},
    {"HpNeverBelowOne", 2, 0, -50, 0, 0, 1, 10},
    {"DefeatedCharaGetsNothing", 0, 0, 10, 0, 2, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegenerationTest, ::testing::ValuesIn(RegenCases),
                         [](const ::testing::TestParamInfo<REGEN_CASE>& info) { return std::string(info.param.szName); });

TEST_F(BattleFlowTest, LevelUpListsTheRisesAndTheNewSkillAndCarriesHp)
{
    // 90 + 40 experience make a level; the unit learns sword skill 1 at 2.
    System.m_vecParamInfo.At(PARAM_SP).m_bShow = 0;
    m_ally.m_nExp = 90;
    m_ally.m_vecLearnSkill.clear();
    cLearnSkill learn;
    learn.m_nSkillList = LIST_SWORD;
    learn.m_nSkill = 1;
    learn.m_nLevel = 2;
    m_ally.m_vecLearnSkill.push_back(learn);
    cFriend expected = m_ally;
    expected.m_nExp += 40;
    expected.UpdateLevel(0);
    ASSERT_EQ(expected.m_nLevel, 2);
    Start();
    const cFriend before = m_ally;
    A().m_Param[PARAM_HP].m_nCurrent = 10;
    B().m_nDefeated = BATTLE_GONE;
    const std::vector<std::string> vTexts = Results();
    ASSERT_EQ(vTexts.size(), 3u);
    std::string strLevel = "LV + 1";
    const char* aszPadded[9] = {"HP", "SP", "攻撃", "防御", "魔力", "抵抗", "技 ", "反応", "敏捷"};
    for (int p = 0; p < CHARA_PARAM_NUM; ++p) {
        if (p == PARAM_SP)
            continue;
        strLevel += std::string("\n") + aszPadded[p] + " + " +
                    std::to_string(expected.m_Param[p].m_nValue - before.m_Param[p].m_nValue);
    }
    strLevel += "\n新しいスキルを覚えた！";
    EXPECT_EQ(vTexts[2], strLevel);
    const int nHpRise = expected.m_Param[PARAM_HP].m_nValue - before.m_Param[PARAM_HP].m_nValue;
    EXPECT_EQ(A().m_Param[PARAM_HP].m_nCurrent, 10 + nHpRise);
    // The write-back carries the raised HP to the unit.
    m_scene.m_nState = BATTLE_STATE_END;
    m_scene.m_ResultMsgs.m_nCurrent = 2;
    Frame(BUTTON_DECIDE);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, 10 + nHpRise);
    EXPECT_EQ(m_ally.m_nLevel, 2);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_MAP);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_FADE_OUT);
}

// Automatic mode: the main skill (sword skill 2) costs 5 SP and the battle
// left A with 2. The unit takes A's SP before it chooses again, so it
// falls back to its normal attack (sword skill 1).
TEST_F(BattleFlowTest, AfterAnAutomaticBattleTheUnitChoosesWithTheSpTheBattleLeft)
{
    System.m_nBattleMode = 1;
    cSkill& main = SkillAt(LIST_SWORD, 2);
    main.m_nSP = 5;
    main.m_nUseLimit = 0;
    main.m_bBattleSkill = 1;
    SkillAt(LIST_SWORD, 1).m_nSP = 0;
    SkillAt(LIST_SWORD, 1).m_bBattleSkill = 1;
    const int nAttack = Give(m_ally, LIST_SWORD, 1);
    const int nMain = Give(m_ally, LIST_SWORD, 2);
    m_ally.m_vecAcqSkill[LIST_SWORD][static_cast<size_t>(nMain)].m_bEquip = 1;
    Start();
    A().m_Param[PARAM_SP].m_nCurrent = 2;
    B().m_nDefeated = BATTLE_GONE;
    m_scene.BuildResults(&m_scene.m_ResultMsgs);
    m_scene.m_ResultMsgs.m_nCurrent = static_cast<int>(m_scene.m_ResultMsgs.m_vecText.size()) - 1;
    m_scene.m_nState = BATTLE_STATE_END;
    Frame(BUTTON_DECIDE);
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_FADE_OUT);
    EXPECT_EQ(m_ally.m_Param[PARAM_SP].m_nCurrent, 2);
    EXPECT_EQ(m_ally.m_vecAcqSkill[LIST_SWORD][static_cast<size_t>(nMain)].m_bEquip, 0);
    EXPECT_EQ(m_ally.m_vecAcqSkill[LIST_SWORD][static_cast<size_t>(nAttack)].m_bEquip, 1);
}

TEST_F(BattleFlowTest, TrainingWinsCountToTheTargetAndSwapTheAttacker)
{
    VECTOR_CLASS<int32_t> lands(1, 0);
    BattleSetup.SetTrainingUnitEnemy(&m_ally, &m_enemy, &lands, 0, 2, 1);
    Start();
    B().m_nDefeated = BATTLE_GONE;
    EXPECT_EQ(Results(), std::vector<std::string>{"アレン 1勝目！"});
    EXPECT_EQ(m_scene.m_bTrainingEnd, 0);
    // The next battle starts with B attacking, both full again.
    m_scene.m_nState = BATTLE_STATE_END;
    m_ally.m_Param[PARAM_HP].m_nCurrent = 1;
    Frame(BUTTON_DECIDE);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_BATTLE);
    EXPECT_EQ(BattleSetup.m_bAttackerIsA, 0);
    EXPECT_EQ(m_ally.m_Param[PARAM_HP].m_nCurrent, m_ally.m_Param[PARAM_HP].m_nValue);
    EXPECT_EQ(m_ally.m_nExp, 0);

    cBattleScene second;
    second.Init();
    second.m_CharaB.m_nDefeated = BATTLE_GONE;
    second.BuildResults(&second.m_ResultMsgs);
    ASSERT_EQ(second.m_ResultMsgs.m_vecText.size(), 1u);
    EXPECT_EQ(second.m_ResultMsgs.m_vecText[0], "2 - 0 アレンの勝利！");
    EXPECT_EQ(second.m_bTrainingEnd, 1);
    second.m_nState = BATTLE_STATE_END;
    InputDevices().At(0).m_wButton = BUTTON_DECIDE;
    second.StateEnd();
    InputDevices().At(0).m_wButton = 0;
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_READY);
}

// Between the battles of a training the units keep the HP and SP that the
// battle left them; when one of them fell, both start the next one whole.
TEST_F(BattleFlowTest, TrainingRoundsCarryHpAndSpUnlessSomebodyFell)
{
    VECTOR_CLASS<int32_t> lands(1, 0);
    for (bool bFell : {false, true}) {
        SCOPED_TRACE(bFell ? "the enemy fell" : "time ran out");
        BattleSetup.SetTrainingUnitEnemy(&m_ally, &m_enemy, &lands, 0, 3, 1);
        cBattleScene scene;
        scene.Init();
        cBattleChara* apChara[2] = {&scene.m_CharaA, &scene.m_CharaB};
        for (cBattleChara* lpChara : apChara) {
            lpChara->m_Param[PARAM_HP].m_nCurrent = 3;
            lpChara->m_Param[PARAM_SP].m_nCurrent = 2;
        }
        if (bFell)
            scene.m_CharaB.m_nDefeated = BATTLE_GONE;
        scene.m_nState = BATTLE_STATE_END;
        InputDevices().At(0).m_wButton = BUTTON_DECIDE;
        scene.StateEnd();
        InputDevices().At(0).m_wButton = 0;
        EXPECT_EQ(SceneManager.m_nNextType, SCENE_BATTLE);
        const cChara* apUnit[2] = {&m_ally, &m_enemy};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(apUnit[i]->m_Param[PARAM_HP].m_nCurrent, bFell ? apChara[i]->m_Param[PARAM_HP].m_nValue : 3) << i;
            EXPECT_EQ(apUnit[i]->m_Param[PARAM_SP].m_nCurrent, bFell ? apChara[i]->m_Param[PARAM_SP].m_nValue : 2) << i;
        }
    }
}

TEST_F(BattleFlowTest, TrainingWithoutTargetNamesTheWinnerAndNobodyFallenNamesNone)
{
    VECTOR_CLASS<int32_t> lands(1, 0);
    BattleSetup.SetTrainingUnitEnemy(&m_ally, &m_enemy, &lands, 0, 0, 1);
    Start();
    EXPECT_TRUE(Results().empty());
    A().m_nDefeated = BATTLE_GONE;
    EXPECT_EQ(Results(), std::vector<std::string>{"ゴブリンの勝利！"});
}

// Three wins needed, A has one and B two; A attacks.
TEST_F(BattleFlowTest, TrainingBadgesAndWinMarks)
{
    VECTOR_CLASS<int32_t> lands(1, 0);
    BattleSetup.SetTrainingUnitEnemy(&m_ally, &m_enemy, &lands, 0, 3, 1);
    BattleSetup.m_nWinsA = 1;
    BattleSetup.m_nWinsB = 2;
    Start();
    ClearDrawn();
    m_scene.DrawFrame();
    std::vector<std::string> vMarks;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_ACCESSORY] && call.lpDest == Screen())
            vMarks.push_back(std::to_string(call.vArgs.at(0)) + "," + std::to_string(call.vArgs.at(1)) + " <- " +
                             std::to_string(call.vArgs.at(4)) + "," + std::to_string(call.vArgs.at(5)) + " " +
                             std::to_string(call.vArgs.at(2)));
    EXPECT_EQ(vMarks, (std::vector<std::string>{
                          "64,80 <- 0,224 64", "512,80 <- 64,224 64",    // attacker's and defender's badges
                          "288,4 <- 32,192 32", "320,4 <- 96,192 32",    // first marks: both won
                          "256,4 <- 0,192 32", "352,4 <- 96,192 32",
                          "224,4 <- 0,192 32", "384,4 <- 64,192 32",
                      }));
}

TEST_F(BattleFlowTest, TheSkipKeyEndsATrainingFromAnyState)
{
    VECTOR_CLASS<int32_t> lands(1, 0);
    BattleSetup.SetTrainingUnitEnemy(&m_ally, &m_enemy, &lands, 0, 3, 1);
    Start();
    Frame(0x08);
    EXPECT_EQ(m_scene.m_bTrainingEnd, 1);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_READY);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_FADE_OUT);
}

// ---------------------------------------------------------------------------
// State flow
// ---------------------------------------------------------------------------

TEST_F(BattleFlowTest, QuickCommandOncePerTurn)
{
    SoundRecorder sounds;
    Start();
    Enter(BATTLE_STATE_COMMAND, &A());
    // Row 2 is the quick command.
    GameCursor().GetCurrent()->nCellY = 2;
    A().m_bQuickUsed = 1;
    Frame(BUTTON_DECIDE);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_COMMAND);
    EXPECT_EQ(sounds.Numbers(), std::vector<int>{3});
    A().m_bQuickUsed = 0;
    Frame(BUTTON_DECIDE);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_QUICK);
    EXPECT_EQ(m_scene.m_bQuickMenu, 1);
    EXPECT_EQ(sounds.Numbers(), (std::vector<int>{3, 1}));
}

// The menu holds the battle's four commands: an entry past them in the
// settings is neither shown nor reached, and no row leads past the stock
// command (the fifth row wraps round to the first).
TEST_F(BattleFlowTest, ACommandListOfMoreThanFourEntriesOffersOnlyTheFourCommands)
{
    System.m_BattleCmd = {cCmd("攻撃"), cCmd("スキル"), cCmd("クイック"), cCmd("ストック"), cCmd("逃走")};
    const int anState[] = {BATTLE_STATE_ATTACK, BATTLE_STATE_SKILL, BATTLE_STATE_QUICK, BATTLE_STATE_STOCK,
                           BATTLE_STATE_ATTACK};
    for (int nRow = 0; nRow < 5; ++nRow) {
        Start();
        Enter(BATTLE_STATE_COMMAND, &A());
        GameCursor().GetCurrent()->nCellY = nRow;
        ClearDrawn();
        Frame();
        for (const std::string& strLine : TextLines(FONT_TEXT))
            EXPECT_EQ(strLine.find("逃走"), std::string::npos) << strLine;
        Frame(BUTTON_DECIDE);
        EXPECT_EQ(m_scene.m_nState, anState[nRow]) << "row " << nRow;
    }
}

// The stock command's list is the party's wide stock window at (64, 104):
// the piece counts stand inside it, and only the pieces that cannot be
// used from the stock in a battle are greyed.
TEST_F(BattleFlowTest, TheStockListHoldsItsCountsAndGreysWhatCannotBeUsed)
{
    CurrentParty().FixReferences();
    ASSERT_TRUE(CurrentParty().AddStockSkill(LIST_SWORD, 2, 2));
    ASSERT_TRUE(CurrentParty().AddStockSkill(LIST_SWORD, 4, 1));
    SkillAt(LIST_SWORD, 4).m_bBattleStock = 0;
    Start();
    Enter(BATTLE_STATE_STOCK, &A());
    Frame();
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_STOCK);
    ClearDrawn();
    Frame();
    const int nRight = WindowRightAt(64, 104);
    EXPECT_EQ(nRight, 64 + 272);
    const std::vector<int> counts = GlyphRights("コ");
    EXPECT_EQ(counts.size(), 2u);
    for (int nCountRight : counts)
        EXPECT_LE(nCountRight, nRight);
    // A row of the font that begins with the text (its cost and count follow).
    const auto shows = [](int nFont, const std::string& strStart) {
        const std::vector<std::string> lines = TextLines(nFont);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& str) { return str.starts_with(strStart); });
    };
    EXPECT_TRUE(shows(FONT_TEXT, "96,120:" + SkillAt(LIST_SWORD, 2).m_szName)) << testing::PrintToString(TextLines(FONT_TEXT));
    EXPECT_TRUE(shows(FONT_TEXT_GREY, "96,136:" + SkillAt(LIST_SWORD, 4).m_szName))
        << testing::PrintToString(TextLines(FONT_TEXT_GREY));
}

TEST_F(BattleFlowTest, SkillCommandWithoutSkillsIsRefused)
{
    SoundRecorder sounds;
    Start();
    for (auto& list : A().m_vecAcqSkill)
        for (cAcqSkill& entry : list)
            entry.m_nSkill = 0;
    Enter(BATTLE_STATE_COMMAND, &A());
    GameCursor().GetCurrent()->nCellY = 1;
    Frame(BUTTON_DECIDE);
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_SKILL);
    Frame();
    // No usable entry: the choice stays open on the list, or the command menu
    // comes back when no list is shown at all.
    Frame(BUTTON_DECIDE);
    EXPECT_EQ(sounds.Numbers().back(), 3);
    EXPECT_NE(m_scene.m_nState, BATTLE_STATE_ANNOUNCE);
}

// Sword skill 1 costs 5 SP of A's 20, skill 2 costs 50. The quick command
// shows the same list; its decision marks the quick command used.
TEST_F(BattleFlowTest, SkillAndQuickCommandsChooseAUsableEntryOnly)
{
    for (int nSkill : {1, 2}) {
        cSkill& skill = SkillAt(LIST_SWORD, nSkill);
        skill.m_bBattleSkill = 1;
        skill.m_bBattleQuick = 1;
        skill.m_nSP = nSkill == 1 ? 5 : 50;
        skill.m_nUseLimit = 0;
        skill.m_nTarget = 1;
    }
    for (cSkillList& list : SkillListTable)
        list.m_vecScene.assign(16, 0);
    ListAt(LIST_SWORD).m_vecScene[8] = 1;
    ListAt(LIST_SWORD).m_vecScene[9] = 1;
    const int nCheap = Give(m_ally, LIST_SWORD, 1);
    const int nDear = Give(m_ally, LIST_SWORD, 2);
    for (int bQuick : {0, 1}) {
        SoundRecorder sounds;
        Start();
        Enter(BATTLE_STATE_COMMAND, &A());
        GameCursor().GetCurrent()->nCellY = bQuick ? 2 : 1;
        Frame(BUTTON_DECIDE);
        ASSERT_EQ(m_scene.m_nState, bQuick ? BATTLE_STATE_QUICK : BATTLE_STATE_SKILL);
        Frame();
        ASSERT_EQ(m_scene.m_nSubState, 1);
        EXPECT_EQ(m_scene.m_nSkillList, LIST_SWORD);
        // The unaffordable entry is refused and the list stays open.
        m_scene.m_nSkillRow = nDear;
        Frame(BUTTON_DECIDE);
        EXPECT_EQ(sounds.Numbers().back(), 3);
        EXPECT_EQ(m_scene.m_nSubState, 1);
        m_scene.m_nSkillRow = nCheap;
        Frame(BUTTON_DECIDE);
        EXPECT_EQ(m_scene.m_nSubState, 2);
        EXPECT_EQ(m_scene.m_nSkill, 1);
        EXPECT_EQ(m_scene.m_lpAcqSkill, &A().m_vecAcqSkill[LIST_SWORD][static_cast<size_t>(nCheap)]);
        EXPECT_EQ(m_scene.m_nActKind, bQuick ? BATTLE_ACT_QUICK : BATTLE_ACT_SKILL);
        EXPECT_EQ(A().m_bQuickUsed, 0);
        // The window remembers where it was.
        EXPECT_EQ(bQuick ? m_ally.m_nQuickSkillEntry : m_ally.m_nBattleSkillEntry, nCheap);
        Frame(BUTTON_DECIDE);
        EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_ANNOUNCE);
        EXPECT_EQ(A().m_bQuickUsed, bQuick);
    }
}

// An item of the party's stock chosen after a skill of the unit (sword
// skill 1, 5 SP of A's 20) takes a piece of the stock: the skill chosen
// before costs nothing again.
TEST_F(BattleFlowTest, AStockItemChosenAfterASkillTakesAPieceAndNoSkillCost)
{
    cSkill& sword = SkillAt(LIST_SWORD, 1);
    sword.m_bBattleSkill = 1;
    sword.m_nSP = 5;
    sword.m_nUseLimit = 0;
    sword.m_nTarget = 1;
    cSkill& item = SkillAt(LIST_MAGIC, 1);
    item.m_bBattleStock = 1;
    item.m_bVanishFromStock = 1;
    item.m_nSP = 0;
    item.m_nTarget = 1;
    for (cSkillList& list : SkillListTable)
        list.m_vecScene.assign(16, 0);
    ListAt(LIST_MAGIC).m_vecScene[SKILL_SCENE_BATTLE_STOCK] = 1;
    ListAt(LIST_MAGIC).m_bStockAsLearn = 0;
    const int nSword = Give(m_ally, LIST_SWORD, 1);
    CurrentParty().AddStockSkill(LIST_MAGIC, 1, 3);
    Start();
    // The skill chosen in an earlier round of the battle.
    m_scene.m_lpAcqSkill = &A().m_vecAcqSkill[LIST_SWORD][static_cast<size_t>(nSword)];
    Enter(BATTLE_STATE_STOCK, &A());
    Frame();
    ASSERT_EQ(m_scene.m_nSubState, 1);
    ASSERT_EQ(m_scene.m_nSkillList, LIST_MAGIC);
    Frame(BUTTON_DECIDE);
    ASSERT_EQ(m_scene.m_nSubState, 2);
    Frame(BUTTON_DECIDE);
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_ANNOUNCE);
    m_scene.ExecuteAction();
    EXPECT_EQ(HasSkill_GetCount(CurrentParty().m_vecStock.At(LIST_MAGIC), 1), 2);
    EXPECT_EQ(A().m_Param[PARAM_SP].m_nCurrent, 20);
}

// Beside the skill list the next list shows the battle's own copy of the
// learned skills: a use spent in this battle shows there at once.
TEST_F(BattleFlowTest, TheNextListBesideTheSkillListShowsTheBattlesUses)
{
    System.m_bTwoSkillLists = 1;
    for (cSkillList& list : SkillListTable)
        list.m_vecScene.assign(16, 0);
    ListAt(LIST_SWORD).m_vecScene[8] = 1;
    ListAt(LIST_MAGIC).m_vecScene[8] = 1;
    Give(m_ally, LIST_SWORD, 1);
    const int nPos = Give(m_ally, LIST_MAGIC, 1);  // 5 uses of 5
    Start();
    A().m_vecAcqSkill[LIST_MAGIC][static_cast<size_t>(nPos)].m_nUses = 2;
    Enter(BATTLE_STATE_SKILL, &A());
    ClearDrawn();
    Frame();
    ASSERT_EQ(m_scene.m_nSkillList, LIST_SWORD);
    // The next list's window at (380, 104); its first row's uses over the limit.
    EXPECT_EQ(TextAt(FONT_SMALL, 546, 120, 2), " 2");
    EXPECT_EQ(m_ally.m_vecAcqSkill[LIST_MAGIC][static_cast<size_t>(nPos)].m_nUses, 5);
}

TEST_F(BattleFlowTest, AttackCommandForecastsAndAnnounces)
{
    Start();
    Enter(BATTLE_STATE_COMMAND, &A());
    GameCursor().GetCurrent()->nCellY = 0;
    Frame(BUTTON_DECIDE);
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_ATTACK);
    Frame();
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_ATTACK);
    EXPECT_EQ(m_scene.m_Calc.m_lpActor, &A());
    Frame(BUTTON_DECIDE);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_ANNOUNCE);
}

TEST_F(BattleFlowTest, AutomaticModeUsesTheMainSkillOrDoesNothing)
{
    System.m_nBattleMode = 1;
    const int nPos = Give(m_ally, LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL));
    m_ally.m_vecAcqSkill[LIST_SWORD][static_cast<size_t>(nPos)].m_bEquip = 1;
    SkillAt(LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL)).m_bBattleSkill = 1;
    SkillAt(LIST_SWORD, SkillOfKind(SKILL_KIND_PHYSICAL)).m_nSP = 0;
    Start();
    Enter(BATTLE_STATE_CHOOSE, &A());
    Frame();
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_SKILL);
    EXPECT_EQ(m_scene.m_nSkill, SkillOfKind(SKILL_KIND_PHYSICAL));
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_ANNOUNCE);

    for (auto& list : A().m_vecAcqSkill)
        for (cAcqSkill& entry : list)
            entry.m_bEquip = 0;
    Enter(BATTLE_STATE_CHOOSE, &A());
    Frame();
    EXPECT_EQ(m_scene.m_nActKind, BATTLE_ACT_NONE);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_STEP);
}

TEST_F(BattleFlowTest, AQuickActionAtTheEndOfTimeEndsTheBattle)
{
    Start();
    Enter(BATTLE_STATE_AFTER_ACTION, &A());
    m_scene.m_nActKind = BATTLE_ACT_QUICK;
    m_scene.m_nTick = m_scene.m_nTotalTicks;
    Frame();
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_END);
    // Time ran out with both standing: experience without the finishing blow.
    ASSERT_EQ(m_scene.m_ResultMsgs.m_vecText.size(), 1u);
    EXPECT_EQ(m_scene.m_ResultMsgs.m_vecText[0], "EX + 20");

    // Time left: the same chara chooses again.
    Enter(BATTLE_STATE_AFTER_ACTION, &A());
    m_scene.m_nActKind = BATTLE_ACT_QUICK;
    m_scene.m_nTick = 0;
    Frame();
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_COMMAND);
    Enter(BATTLE_STATE_AFTER_ACTION, &B());
    m_scene.m_nActKind = BATTLE_ACT_QUICK;
    Frame();
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_CHOOSE);
    Enter(BATTLE_STATE_AFTER_ACTION, &B());
    m_scene.m_nActKind = BATTLE_ACT_ATTACK;
    Frame();
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_STEP);
}

TEST_F(BattleFlowTest, ADefeatVanishesTheCharaAndEndsTheBattle)
{
    Start();
    Enter(BATTLE_STATE_DEFEAT, &A());
    B().m_nDefeated = BATTLE_DEFEATED;
    Frame();
    EXPECT_EQ(B().m_nDefeated, BATTLE_GONE);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_AFTER_ACTION);
    Frame();
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_END);
    EXPECT_EQ(m_scene.m_ResultMsgs.m_vecText.At(0), "ゴブリンを倒した！");
}

TEST_F(BattleFlowTest, FadeOutKeepsNothingOrRecreatesTheNextTraining)
{
    struct CASE
    {
        int bTraining, nNext, bKeepAfter, bRecreateAfter;
    } cases[] = {{0, SCENE_MAP, 0, 0}, {1, SCENE_BATTLE, 1, 1}, {1, SCENE_READY, 0, 0}};
    for (const CASE& c : cases) {
        BattleSetup.m_bTraining = c.bTraining;
        SceneManager.m_nNextType = c.nNext;
        SceneManager.m_bKeep = 1;
        SceneManager.m_bRecreate = 0;
        cBattleScene scene;
        scene.m_nState = BATTLE_STATE_FADE_OUT;
        for (int i = 0; i < 200 && scene.m_nState != -1; ++i)
            scene.FadeOut();
        EXPECT_EQ(scene.m_nState, -1);
        EXPECT_EQ(SceneManager.m_bKeep, c.bKeepAfter) << c.nNext;
        EXPECT_EQ(SceneManager.m_bRecreate, c.bRecreateAfter) << c.nNext;
        EXPECT_EQ(SceneManager.m_nCurrentType, c.nNext);
        EXPECT_EQ(SceneManager.m_nPrevType, SCENE_BATTLE);
    }
    SceneManager.m_bKeep = 0;
    SceneManager.m_bRecreate = 0;
}

// ---------------------------------------------------------------------------
// Turns played frame by frame
// ---------------------------------------------------------------------------

// Rows of the battle's command menu.
constexpr int ROW_ATTACK = 0;
constexpr int ROW_SKILL = 1;
constexpr int ROW_QUICK = 2;

// The battle as the game runs it: every frame through the scene's Run, a key
// held for one frame and let go the next. Simple turns, alternating, two
// actions a side: A acts on tick 1, B on tick 2 and A again on tick 3.
class BattleTurnPlay : public BattleFlowTest
{
protected:
    static constexpr int TICK_OF_A_AGAIN = 3;
    // Far more frames than one action and one step of time take.
    static constexpr int FRAME_LIMIT = 3000;

    void SetUp() override
    {
        BattleFlowTest::SetUp();
        System.m_nTurnMode = 1;
        System.m_nActOrderType = 0;
        System.m_anInitAction[0] = System.m_anInitAction[1] = 0;
        // Both have agility 10: no action more for either.
        System.m_anBaseActCount[0] = System.m_anBaseActCount[1] = 2;
        System.m_anAgiDiffPerAct[0] = System.m_anAgiDiffPerAct[1] = 10;
        System.m_anMaxActCount[0] = System.m_anMaxActCount[1] = 2;
    }

    // The battle set up, with HP enough on both sides that nobody falls.
    void Begin()
    {
        Start();
        for (cBattleChara* lpChara : {&A(), &B()}) {
            lpChara->m_Param[PARAM_HP].m_nValue = 999;
            lpChara->m_Param[PARAM_HP].m_nCurrent = 999;
        }
    }

    void Press(uint16_t wButton, uint16_t wDir = 0) { RunSceneFrames(m_scene, {{wDir, wButton}, {}}, 2); }

    // The command menu's cursor down to the row, and the command decided.
    void Command(int nRow)
    {
        for (int i = 0; i < nRow; ++i)
            Press(0, DIR_DOWN);
        Press(BUTTON_DECIDE);
    }

    // Frames with no key until A waits for its command; false when it never does.
    bool RunToCommandOfA()
    {
        for (int i = 0; i < FRAME_LIMIT; ++i) {
            ClearDrawn();
            RunSceneFrames(m_scene, {}, 1);
            if (m_scene.m_nState == BATTLE_STATE_COMMAND && m_scene.m_lpActor == &A())
                return true;
        }
        return false;
    }

    // A normal attack on B, played until A's command comes again.
    bool AttackAndRunToCommandOfA()
    {
        Command(ROW_ATTACK);
        Press(BUTTON_DECIDE);
        return RunToCommandOfA();
    }

    // The skill description drawn above the skill list (two rows above its
    // top, y 104), or "" when none was.
    static std::string DescriptionShown()
    {
        const std::string strAt = "," + std::to_string(104 - 32) + ":";
        for (const std::string& strLine : TextLines(FONT_TEXT))
            if (const size_t n = strLine.find(strAt); n != std::string::npos)
                return strLine.substr(n + strAt.size());
        return "";
    }

    // A battle-AI condition "own turn = n" of A.
    bool AiSeesTurnOfA(int nTurn)
    {
        cBattleAICond cond;
        cond.m_nSubject = BATTLEAI_SUBJECT_SELF;
        cond.m_nParam = BATTLEAI_ITEM_TURN;
        cond.m_nValue = nTurn;
        cond.m_nOperator = CMP_EQUAL;
        return m_scene.CheckAIConditions(&A(), VECTOR_CLASS<cBattleAICond>(1, cond), &B()) == 1;
    }
};

// A guards itself with a quick command (sword skill 4: amount 14, rate 80 %),
// then attacks; B acts; at A's next action its turn begins anew. The start
// of the battle counted as one turn, so the AI sees 2, then 3.
TEST_F(BattleTurnPlay, TheNextActionOfAUnitDropsItsGuardFreesItsQuickCommandAndCountsATurn)
{
    cSkill& guard = SkillAt(LIST_SWORD, SkillOfKind(SKILL_KIND_GUARD));
    guard.m_nTarget = 0;
    guard.m_nHitRate = 100;
    guard.m_nCritical = 0;
    guard.m_nEffectValue = 14;
    guard.m_nDamageRate = 80;
    guard.m_bBattleQuick = 1;
    Give(m_ally, LIST_SWORD, SkillOfKind(SKILL_KIND_GUARD));
    Begin();
    ASSERT_TRUE(RunToCommandOfA());
    EXPECT_TRUE(AiSeesTurnOfA(2));

    Command(ROW_QUICK);
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_QUICK);
    Press(BUTTON_DECIDE);
    Press(BUTTON_DECIDE);
    ASSERT_TRUE(RunToCommandOfA());
    // The same turn goes on after the quick command, guarded.
    ASSERT_EQ(m_scene.m_nTick, 1);
    EXPECT_EQ(A().m_bGuard, 1);
    EXPECT_EQ(A().m_nGuardAmount, 14);
    EXPECT_EQ(A().m_nGuardRate, 80);
    EXPECT_EQ(A().m_bQuickUsed, 1);
    EXPECT_TRUE(AiSeesTurnOfA(2));

    ASSERT_TRUE(AttackAndRunToCommandOfA());
    ASSERT_EQ(m_scene.m_nTick, TICK_OF_A_AGAIN);
    EXPECT_EQ(A().m_bGuard, 0);
    EXPECT_EQ(A().m_nGuardAmount, 0);
    EXPECT_EQ(A().m_nGuardRate, 100);
    EXPECT_TRUE(AiSeesTurnOfA(3));
    Command(ROW_QUICK);
    EXPECT_EQ(m_scene.m_nState, BATTLE_STATE_QUICK);
}

struct LIST_MEMORY_CASE
{
    const char* szName;
    int nRow;                  // of the command menu
    int nListState;            // the state that shows its list
    int bSameTurnGoesOn;       // a quick command leaves the turn open
};

void PrintTo(const LIST_MEMORY_CASE& c, std::ostream* os) { *os << c.szName; }

class SkillListMemory : public BattleTurnPlay, public ::testing::WithParamInterface<LIST_MEMORY_CASE>
{
};

// A holds sword skill 1 and, in the magic list, skills 1 and 3, each offered
// by both commands. Its first list opens at the sword list's first row; it
// uses the magic list's second row (skill 3). At its next turn the same
// command opens there again: its description stands above the list.
TEST_P(SkillListMemory, TheListOpensAgainAtTheListAndRowLastUsed)
{
    const LIST_MEMORY_CASE& c = GetParam();
    for (int nSkill : {1, 3})
        SkillAt(LIST_MAGIC, nSkill).m_bBattleQuick = 1;
    Give(m_ally, LIST_SWORD, 1);
    Give(m_ally, LIST_MAGIC, 1);
    const int nRow = Give(m_ally, LIST_MAGIC, 3);
    ASSERT_EQ(nRow, 1);
    Begin();
    ASSERT_TRUE(RunToCommandOfA());
    Command(c.nRow);
    ASSERT_EQ(m_scene.m_nState, c.nListState);
    ASSERT_EQ(m_scene.m_nSkillList, LIST_SWORD);
    ASSERT_EQ(m_scene.m_nSkillRow, 0);
    Press(BUTTON_LIST);
    Press(0, DIR_DOWN);
    Press(BUTTON_DECIDE);
    Press(BUTTON_DECIDE);
    ASSERT_EQ(m_scene.m_nState, BATTLE_STATE_ANNOUNCE);
    ASSERT_EQ(m_scene.m_nSkill, 3);
    ASSERT_TRUE(RunToCommandOfA());
    if (c.bSameTurnGoesOn) {
        ASSERT_TRUE(AttackAndRunToCommandOfA());
    }
    ASSERT_EQ(m_scene.m_nTick, TICK_OF_A_AGAIN);

    ClearDrawn();
    Command(c.nRow);
    ASSERT_EQ(m_scene.m_nState, c.nListState);
    EXPECT_EQ(m_scene.m_nSkillList, LIST_MAGIC);
    EXPECT_EQ(m_scene.m_nSkillRow, nRow);
    EXPECT_EQ(DescriptionShown(), SkillAt(LIST_MAGIC, 3).m_szText);
}

const LIST_MEMORY_CASE ListMemoryCases[] = {
    {"SkillCommand", ROW_SKILL, BATTLE_STATE_SKILL, 0},
    {"QuickCommand", ROW_QUICK, BATTLE_STATE_QUICK, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SkillListMemory, ::testing::ValuesIn(ListMemoryCases),
                         [](const ::testing::TestParamInfo<LIST_MEMORY_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// Numbers and texts
// ---------------------------------------------------------------------------

TEST_F(BattleFlowTest, NumbersTakeDigitCellsByResultRowAndRiseIntoPlace)
{
    Start();
    B().m_Number.m_bShow = 1;
    B().m_Number.m_nValue = 305;
    B().m_Number.m_nResult = BATTLE_RESULT_CRITICAL;
    ClearDrawn();
    ASSERT_EQ(m_scene.PrepareNumber(&B()), 1);
    EXPECT_EQ(B().m_Number.m_nDigits, 3);
    EXPECT_EQ(B().m_Number.m_anOffset[0], -40);
    EXPECT_EQ(B().m_Number.m_anOffset[1], -50);
    EXPECT_EQ(B().m_Number.m_anOffset[2], -60);
    // The digits 3, 0, 5 from the critical row (y 64), side by side.
    std::vector<std::string> vCells;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_NUMBER])
            vCells.push_back(std::to_string(call.vArgs.at(4)) + "," + std::to_string(call.vArgs.at(5)));
    EXPECT_EQ(vCells, (std::vector<std::string>{"48,64", "0,64", "80,64"}));
    EXPECT_EQ(m_scene.PrepareNumber(&A()), 0);

    // 2 pixels a frame: the leftmost digit shows from -32 on, after 4 frames.
    const int nLeft = B().CenterX() - 24;
    for (int nFrame = 1; nFrame <= 4; ++nFrame) {
        ClearDrawn();
        EXPECT_EQ(m_scene.DrawNumbers(), 0);
        int nDrawn = 0;
        for (const DD_STUB_CALL& call : DDStubCalls())
            if (call.lpSrc == &FixedSurfaces[SD_BATTLE_WORK]) {
                ++nDrawn;
                EXPECT_EQ(call.vArgs.at(0), nLeft);
                EXPECT_EQ(call.vArgs.at(1), B().m_rcHit.bottom - 32 - 32);
            }
        EXPECT_EQ(nDrawn, nFrame == 4 ? 1 : 0) << nFrame;
    }
    int nFrames = 4;
    while (!m_scene.DrawNumbers())
        ++nFrames;
    EXPECT_EQ(nFrames + 1, 60);
    EXPECT_EQ(B().m_Number.m_bShow, 0);
}

TEST_F(BattleFlowTest, AMissShowsTheThreeMissCellsAtOnce)
{
    Start();
    A().m_Number.m_bShow = 1;
    A().m_Number.m_nValue = 0;
    A().m_Number.m_nResult = BATTLE_RESULT_MISS;
    ClearDrawn();
    ASSERT_EQ(m_scene.PrepareNumber(&A()), 1);
    EXPECT_EQ(A().m_Number.m_nDigits, 3);
    std::vector<std::string> vCells;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_NUMBER])
            vCells.push_back(std::to_string(call.vArgs.at(4)) + "," + std::to_string(call.vArgs.at(5)) + " " +
                             std::to_string(call.vArgs.at(2)));
    EXPECT_EQ(vCells, std::vector<std::string>{"0,0 48"});
    ClearDrawn();
    m_scene.DrawNumbers();
    int nDrawn = 0;
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_BATTLE_WORK]) {
            EXPECT_EQ(call.vArgs.at(0), A().CenterX() - 24 + 16 * nDrawn);
            EXPECT_EQ(call.vArgs.at(1), A().m_rcHit.bottom - 32 - 38);
            ++nDrawn;
        }
    EXPECT_EQ(nDrawn, 3);
}

TEST_F(BattleFlowTest, ParameterMessagesStayOnTheScreen)
{
    Start();
    m_scene.m_Calc.m_lpAffected = &B();
    m_scene.m_ParamMsgs.m_vecText.push_back("攻撃 - 5");   // 6 cells
    m_scene.m_ParamMsgs.m_nCurrent = 0;
    struct CASE
    {
        int nLeft, nRight, nTop;
        const char* szAt;
    } cases[] = {
        {300, 347, 100, "276,64:攻撃 - 5"},   // centred over the box
        {600, 647, 20, "543,1:攻撃 - 5"},     // right and top edges
        {-40, 7, 600, "1,463:攻撃 - 5"},      // left and bottom edges
    };
    for (const CASE& c : cases) {
        B().m_rcHit = {c.nLeft, c.nTop, c.nRight, c.nTop + 40};
        ClearDrawn();
        m_scene.DrawParamMessage();
        EXPECT_EQ(TextLines(2), std::vector<std::string>{c.szAt});
    }
}

// ---------------------------------------------------------------------------
// Motions
// ---------------------------------------------------------------------------

// Where this frame copied the effects' work area to the screen, relative to
// a 64 x 64 box centred on the target, with the cell it showed ("3,0 cell 1").
void AppendEffectShownAt(const cBattleChara& target, std::vector<std::string>& vAt)
{
    for (const DD_STUB_CALL& call : DDStubCalls())
        if (call.lpSrc == &FixedSurfaces[SD_BATTLE_WORK] && call.lpDest == PlayWorld::Screen())
            vAt.push_back(std::to_string(call.vArgs.at(0) - (target.CenterX() - 32)) + "," +
                          std::to_string(call.vArgs.at(1) - (target.CenterY() - 32)) + " cell " +
                          std::to_string(call.vArgs.at(4) / 64));
}

// One step of a motion or effect pattern.
struct MOVE_STEP
{
    int32_t nFrame, nTime, nMoveX, nMoveY, bInstantMove;
};

template <class PATTERN>
void SetSteps(PATTERN& pat, std::initializer_list<MOVE_STEP> steps)
{
    pat.m_vecAnim.clear();
    for (const MOVE_STEP& s : steps) {
        pat.m_vecAnim.emplace_back();
        auto& step = pat.m_vecAnim.back();
        step.m_nFrame = s.nFrame;
        step.m_nTime = s.nTime;
        step.m_nMoveX = s.nMoveX;
        step.m_nMoveY = s.nMoveY;
        step.m_bInstantMove = s.bInstantMove;
    }
}

// Six frames of the motion the chara plays: its offset after each, "x,y".
std::vector<std::string> MotionOffsets(cBattleScene& scene, cBattleChara& chara)
{
    std::vector<std::string> vAt;
    for (int i = 0; i < 6; ++i) {
        scene.DrawChara(&chara);
        vAt.push_back(std::to_string(static_cast<int>(chara.m_dMotionX)) + "," +
                      std::to_string(static_cast<int>(chara.m_dMotionY)));
    }
    return vAt;
}

// Motion pattern 1 for the case, gone again however the case ends.
struct MOTION_PATTERN
{
    MOTION_PATTERN() { Database.m_vecCharaAnim.resize(2); }
    ~MOTION_PATTERN() { Database.m_vecCharaAnim.resize(1); }
    cCharaAnimPat& Pattern() { return Database.m_vecCharaAnim[1]; }
};

TEST_F(BattleFlowTest, MotionStepsWithADisplayTimeOfZeroCountAsOneFrame)
{
    Start();
    MOTION_PATTERN motion;
    // Moving 10 in 4 frames: 2 a frame; then 12 in what counts as 1 frame.
    SetSteps(motion.Pattern(), {{1, 4, 10, 0, 0}, {2, 0, 12, 0, 0}});
    motion.Pattern().m_vecAnim[1].m_bEffectStart = 1;
    m_scene.StartMotion(&B(), 1);
    EXPECT_EQ(B().m_nHitStep, 1);
    // Side 1 moves to the left; then the idle track again, offsets 0.
    EXPECT_EQ(MotionOffsets(m_scene, B()), (std::vector<std::string>{"-2,0", "-4,0", "-6,0", "-8,0", "-20,0", "0,0"}));
}

// A step marked as an instant move jumps by its whole move on its first
// frame and stays there for the rest of the step; the next step moves on
// from there. Side 1 moves to the left.
TEST_F(BattleFlowTest, AnInstantMoveOfAMotionJumpsOnceAtItsStepsFirstFrame)
{
    Start();
    MOTION_PATTERN motion;
    // Jumping 10 across and 4 down, standing 3 frames; then 6 in 2 frames.
    SetSteps(motion.Pattern(), {{1, 3, 10, 4, 1}, {2, 2, 6, 0, 0}});
    m_scene.StartMotion(&B(), 1);
    EXPECT_EQ(MotionOffsets(m_scene, B()),
              (std::vector<std::string>{"-10,4", "-10,4", "-10,4", "-13,4", "-16,4", "0,0"}));
}

// A normal attack of A plays the attack skill's effect, pattern 1 of these
// steps, centred on B: four frames, what StepEffect said after each and
// where the effect showed.
class EffectPlay : public BattleFlowTest
{
protected:
    void Play(std::initializer_list<MOVE_STEP> steps)
    {
        Start();
        Database.m_vecEffectAnim.resize(2);
        SetSteps(Database.m_vecEffectAnim[1], steps);
        cSkill& attack = SkillAt(LIST_SWORD, 1);
        attack.m_nEffectAnim = 1;
        attack.m_nScale = 100;
        attack.m_bWeaponEffect = 0;
        Enter(BATTLE_STATE_EFFECT, &A());
        m_scene.StartEffect(&A(), BATTLE_ACT_ATTACK, 0, 0, &B());
        m_nWidth = m_scene.m_Effect.m_nWidth;
        m_nDrawWidth = m_scene.m_Effect.m_nDrawWidth;
        for (int i = 0; i < 4; ++i) {
            ClearDrawn();
            m_vEnded.push_back(m_scene.StepEffect());
            AppendEffectShownAt(B(), m_vAt);
        }
    }
    void TearDown() override
    {
        Database.m_vecEffectAnim.resize(1);
        BattleFlowTest::TearDown();
    }

    int m_nWidth = 0;
    int m_nDrawWidth = 0;
    std::vector<int> m_vEnded;
    std::vector<std::string> m_vAt;
};

// A step of 2 frames moving 6 (3 a frame), then a step whose display time of
// 0 counts as one frame, then the end.
TEST_F(EffectPlay, CentredOnTheTargetItMovesAndEnds)
{
    Play({{0, 2, 6, 0, 0}, {1, 0, 0, 0, 0}});
    EXPECT_EQ(m_nWidth, 64);
    EXPECT_EQ(m_nDrawWidth, 64);
    EXPECT_EQ(m_vEnded, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(m_vAt, (std::vector<std::string>{"3,0 cell 0", "6,0 cell 0", "6,0 cell 1"}));
}

// An instant move of an effect's step: the picture jumps once, at the
// step's first frame.
TEST_F(EffectPlay, AnInstantMoveJumpsOnceAtItsStepsFirstFrame)
{
    Play({{0, 2, 8, 5, 1}, {1, 1, 0, 0, 0}});
    EXPECT_EQ(m_vEnded, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(m_vAt, (std::vector<std::string>{"8,5 cell 0", "8,5 cell 0", "8,5 cell 1"}));
}

// The effects' work area as the screen shows it: what was last copied into
// each 64 x 64 cell of its top row ("sheet 1 row 128 cell 2", from the effect
// sheets 52 on) and the tint a colour shift gave it since. The stand-in draws
// nothing, so the copies are read from the calls; a red probe pixel in every
// cell shows where a shift ran.
class EffectWorkArea
{
public:
    static constexpr int CELLS = 16;
    static constexpr uint32_t PROBE = 0xFFFF0000;

    // Sets the probes before a frame.
    bool Probe()
    {
        return ForEachProbe([](uint32_t& dwPixel, int) { dwPixel = PROBE; });
    }
    // Takes the frame's calls and the shifts; returns what each copy of the
    // work area to the screen showed.
    std::vector<std::string> Frame(const std::vector<DD_STUB_CALL>& calls)
    {
        const DD_SURFACE* lpWork = &FixedSurfaces[SD_BATTLE_WORK];
        for (const DD_STUB_CALL& call : calls) {
            if (call.lpDest != lpWork || call.vArgs.at(1) != 0)
                continue;
            const int nFirst = static_cast<int>(call.vArgs.at(0)) / 64;
            const int nLast = std::min<int>(CELLS, nFirst + static_cast<int>(call.vArgs.at(2)) / 64);
            for (int c = nFirst; c < nLast; ++c) {
                m_Cells[c] = Cell{"", ""};
                if (call.strName == "DDBltStretch")
                    m_Cells[c].strContent = Source(call);
            }
        }
        ForEachProbe([this](uint32_t& dwPixel, int c) {
            if (dwPixel != PROBE)
                m_Cells[c].strTint = Tint(dwPixel);
        });
        std::vector<std::string> shown;
        for (const DD_STUB_CALL& call : calls) {
            if (call.lpSrc != lpWork || call.lpDest != PlayWorld::Screen())
                continue;
            const Cell& cell = m_Cells[static_cast<int>(call.vArgs.at(4)) / 64];
            shown.push_back(cell.strContent + cell.strTint);
        }
        return shown;
    }

private:
    struct Cell
    {
        std::string strContent;
        std::string strTint;
    };
    static std::string Source(const DD_STUB_CALL& call)
    {
        for (int n = 0; n < 8; ++n)
            if (call.lpSrc == &FixedSurfaces[SD_EFFECT1 + n])
                return "sheet " + std::to_string(n) + " row " + std::to_string(call.vArgs.at(5)) + " cell " +
                       std::to_string(call.vArgs.at(4) / 64) + (call.vArgs.at(6) < 0 ? " mirrored" : "");
        return "another picture";
    }
    // Red shifted by a hue of 120 is green, by 240 blue.
    static std::string Tint(uint32_t dwPixel)
    {
        switch (dwPixel & 0x00FFFFFF) {
        case 0x00FF00: return " tinted 120";
        case 0x0000FF: return " tinted 240";
        default: return " tinted otherwise";
        }
    }
    template <class FN>
    static bool ForEachProbe(FN fn)
    {
        DD_LOCK lock = {};
        if (!DDLockTexture(&FixedSurfaces[SD_BATTLE_WORK], &lock))
            return false;
        const bool bRoom = lock.m_lpSD->nWidth >= CELLS * 64 && lock.m_lpSD->nHeight >= 64;
        if (bRoom)
            for (int c = 0; c < CELLS; ++c)
                fn(static_cast<uint32_t*>(lock.m_lpBits)[32 * lock.m_nPitch + c * 64 + 32], c);
        DDUnlockTexture(&lock);
        return bRoom;
    }

    Cell m_Cells[CELLS];
};

// The effect patterns as they were, put back however a case ends.
struct KEPT_EFFECT_ANIMS
{
    VECTOR_CLASS<cEffectAnimPat> vecKept = Database.m_vecEffectAnim;
    ~KEPT_EFFECT_ANIMS() { Database.m_vecEffectAnim = vecKept; }
};

// Two attacks one after the other, each with its own effect: the cells of
// the second (effect 18: sheet 1, row 128, tinted blue by a hue of 240) must
// show from its first frame on, each step's own frame tinted, whatever the
// first one (effect 0, tinted green) left in the work area. Its steps: frame 0
// for one frame, frame 2 for two, frame 1 for one.
TEST_F(BattleFlowTest, EveryFrameOfAnEffectShowsItsOwnCellTintedFromTheStepsFirstFrameOn)
{
    Start();
    KEPT_EFFECT_ANIMS kept;
    Database.m_vecEffectAnim.resize(3);
    Database.m_vecEffectAnim[1].m_vecAnim.resize(2);
    Database.m_vecEffectAnim[1].m_vecAnim[0].m_nFrame = 0;
    Database.m_vecEffectAnim[1].m_vecAnim[0].m_nTime = 2;
    Database.m_vecEffectAnim[1].m_vecAnim[1].m_nFrame = 1;
    Database.m_vecEffectAnim[1].m_vecAnim[1].m_nTime = 1;
    cEffectAnimPat& second = Database.m_vecEffectAnim[2];
    second.m_vecAnim.resize(3);
    const int anFrames[3][2] = {{0, 1}, {2, 2}, {1, 1}};
    for (int i = 0; i < 3; ++i) {
        second.m_vecAnim[i].m_nFrame = anFrames[i][0];
        second.m_vecAnim[i].m_nTime = anFrames[i][1];
    }
    cSkill& attack = SkillAt(LIST_SWORD, 1);
    attack.m_nScale = 100;
    attack.m_bWeaponEffect = 0;
    struct LOOK
    {
        int nGraphic, nPattern, nHue;
    };
    const LOOK looks[2] = {{0, 1, 120}, {18, 2, 240}};
    EffectWorkArea work;
    std::vector<std::string> vShown[2];
    for (int n = 0; n < 2; ++n) {
        attack.m_nEffectGraphic = looks[n].nGraphic;
        attack.m_nEffectAnim = looks[n].nPattern;
        attack.m_sHue = static_cast<int16_t>(looks[n].nHue);
        Enter(BATTLE_STATE_EFFECT, &A());
        m_scene.StartEffect(&A(), BATTLE_ACT_ATTACK, 0, 0, &B());
        for (int nFrame = 0; nFrame < 10; ++nFrame) {
            ASSERT_TRUE(work.Probe());
            ClearDrawn();
            const int bEnded = m_scene.StepEffect();
            for (const std::string& strShown : work.Frame(DDStubCalls()))
                vShown[n].push_back(strShown);
            if (bEnded)
                break;
        }
    }
    EXPECT_EQ(vShown[0], (std::vector<std::string>{"sheet 0 row 0 cell 0 tinted 120", "sheet 0 row 0 cell 0 tinted 120",
                                                   "sheet 0 row 0 cell 1 tinted 120"}));
    EXPECT_EQ(vShown[1], (std::vector<std::string>{"sheet 1 row 128 cell 0 tinted 240", "sheet 1 row 128 cell 2 tinted 240",
                                                   "sheet 1 row 128 cell 2 tinted 240",
                                                   "sheet 1 row 128 cell 1 tinted 240"}));
}

}  // namespace

}  // namespace battleflow_test
